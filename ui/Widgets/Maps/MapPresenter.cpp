/*
 * Places waypoint markers over a minimap image by scaling world x and z into image coordinates.
 * SetMap loads the picture and, when its name changes, recomputes the static world area; each
 * post-update then crops the image and repositions the listed markers from their locations. The
 * marker list holds plain pointers beside what the base map keeps, so removal and destruction must
 * both reach it.
 */
#include "ui/Widgets/Maps/MapPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/ui/ui_advanced_image.h"
#include "ui/Widgets/Maps/UILocation.h"

CRTTIGameScript<MapPresenter> MapPresenter::s_RTTI("MapPresenter", MapPresenter::kClassId, &NoRTTIFields,
                                                   &UILocationMap::s_RTTI);

MapPresenter::SWorldBounds MapPresenter::s_WorldBounds;

namespace {

// A level without terrain is mapped as a cube of this side.
constexpr float kNoTerrainSize = 100.0f;
constexpr float kRadiansToDegrees = 57.29577951308232f;

// The level the map pictures: the game's level, also for a presenter on a
// menu's screen; its own level when no game level runs.
ILevel* MappedLevel(ILevel* own) {
  return g_BrimelGameState.activeGameModule ? g_BrimelGameState.activeGameModule : own;
}

// Locations of these icon types point somewhere: their icon turns with them.
bool IsHeadingIcon(int iconType) { return iconType >= 9 && iconType <= 12; }

}  // namespace

void MapPresenter::OnInit() {
  UILocationMap::OnInit();
  m_Map = dynamic_cast<IUIImageAdvancedTexture*>(FindElement("MAP", true));
  m_Compass = dynamic_cast<IUIImage*>(FindElement("MAP_COMPASS", true));
}

void MapPresenter::OnActivateOnModule() { RegisterFrameHandler(CFrameHandlers::kPostUpdateClass); }

void MapPresenter::SetMap(const std::string& textureName, float textureWidth, float textureHeight, float shownWidth,
                          float shownHeight, float worldWidth, float worldDepth) {
  const std::string name = textureName.empty() ? "empty.dds" : textureName;
  if (ILevel* level = GetLevel()) {
    const ILevel* mapped = MappedLevel(level);
    // Set before ComputeWorldBounds runs, which falls back on it as the far corner.
    m_TerrainSize = mapped->HasTerrain() ? mapped->GetTerrainSize() : vec3(kNoTerrainSize, kNoTerrainSize, kNoTerrainSize);
    if (name != m_TextureName) {
      // The image lets go of the texture before it is unloaded: every picture is loaded under the
      // same name and replaces the last.
      if (m_Map) m_Map->SetTexture("");
      level->UnloadUITexture(kMinimapTexture);
      level->LoadUITexture(kMinimapTexture, name.c_str(), static_cast<int>(textureWidth),
                           static_cast<int>(textureHeight));
      if (m_Map) m_Map->SetTexture(kMinimapTexture);
      ComputeWorldBounds();
    }
  }
  m_TextureName = name;
  m_TextureSize[0] = textureWidth;
  m_TextureSize[1] = textureHeight;
  m_ShownTextureSize[0] = shownWidth < 0.0f ? textureWidth : shownWidth;
  m_ShownTextureSize[1] = shownHeight < 0.0f ? textureHeight : shownHeight;
  m_WorldSize[0] = worldWidth < 0.0f ? m_TerrainSize.x : worldWidth;
  m_WorldSize[1] = worldDepth < 0.0f ? m_TerrainSize.z : worldDepth;
  // The zoomed size and scale depend on the sizes just stored, so they are derived again with the
  // zoom unchanged.
  SetZoom(m_Zoom);
}

void MapPresenter::ComputeWorldBounds() {
  // With fewer than two corner objects the area runs from the origin to the terrain size.
  vec3 first, second = m_TerrainSize;
  std::vector<IGSObject*> corners;
  if (CRTTI* record = FindGameClass("MinimapLocalizator"); record && GetLevel()) {
    corners = MappedLevel(GetLevel())->GetObjectsOfClass(record);
  }
  if (corners.size() >= 2) {
    const auto* a = dynamic_cast<const IControlObject*>(corners[0]);
    const auto* b = dynamic_cast<const IControlObject*>(corners[1]);
    first = a ? a->GetWorldPosition() : vec3();
    second = b ? b->GetWorldPosition() : vec3();
  }
  // The corners only mark the map; they take no part in the level.
  for (IGSObject* corner : corners) corner->DeactivateOnModule();
  // The corners may come in any order: (50, 0, -20) and (10, 5, 80) give minimum (10, 0, -20) and
  // extent (40, 5, 100).
  s_WorldBounds.minimum = vec3(std::min(first.x, second.x), std::min(first.y, second.y), std::min(first.z, second.z));
  s_WorldBounds.extent =
      vec3(std::fabs(first.x - second.x), std::fabs(first.y - second.y), std::fabs(first.z - second.z));
}

std::string MapPresenter::GetDebugStateText() const {
  const vec3& low = s_WorldBounds.minimum;
  const vec3 high = low + s_WorldBounds.extent;
  char text[96];
  // Prints x and z only: the minimum and extent of that example read "area=(10,-20)-(50,80)".
  std::snprintf(text, sizeof text, "area=(%.0f,%.0f)-(%.0f,%.0f)", static_cast<double>(low.x), static_cast<double>(low.z),
                static_cast<double>(high.x), static_cast<double>(high.z));
  return text;
}

void MapPresenter::SetZoom(float zoom) {
  m_Zoom = zoom;
  m_ZoomedWorldSize[0] = m_WorldSize[0] * zoom;
  m_ZoomedWorldSize[1] = m_WorldSize[1] * zoom;
  const float width = m_Map ? m_Map->GetWidth() : 0.0f;
  const float height = m_Map ? m_Map->GetHeight() : 0.0f;
  // Half the image's size per zoomed world unit: an image 512 wide over a world of 1024 at zoom 2
  // gives 512 / 2048 * 0.5 = 0.125. A zero size gives 0 instead of a division by zero. Marker
  // placement does not use this scale; it works from the world bounds.
  m_Scale[0] = m_ZoomedWorldSize[0] != 0.0f ? width / m_ZoomedWorldSize[0] * 0.5f : 0.0f;
  m_Scale[1] = m_ZoomedWorldSize[1] != 0.0f ? height / m_ZoomedWorldSize[1] * 0.5f : 0.0f;
}

void MapPresenter::UpdateStaticView() {
  if (!m_Map) return;
  // The crop is centred, with half of the hidden part on each side: a texture 1024 wide with 768
  // shown gives 0.125, so the coordinates run from 0.125 to 0.875.
  const float du = m_TextureSize[0] != 0.0f ? (m_TextureSize[0] - m_ShownTextureSize[0]) / m_TextureSize[0] * 0.5f : 0.0f;
  const float dv = m_TextureSize[1] != 0.0f ? (m_TextureSize[1] - m_ShownTextureSize[1]) / m_TextureSize[1] * 0.5f : 0.0f;
  m_Map->SetTextureCoords(du, dv, 1.0f - du, 1.0f - dv);
}

void MapPresenter::OnPostUpdate() {
  // Only the static view is driven: nothing gives the presenter an object
  // to follow.
  UpdateStaticView();
  for (UILocation* marker : m_MarkerList) PlaceMarkerStatic(*marker);
}

void MapPresenter::PlaceMarkerStatic(UILocation& marker) const {
  const IObjectiveLocation* location = marker.GetLocation();
  if (!location || !m_Map) return;
  const vec3& extent = s_WorldBounds.extent;
  const vec3 offset = location->GetLocationPosition() - s_WorldBounds.minimum;
  // World x runs along the picture's width and world z along its height. With minimum x 10, extent
  // 40 and an image 400 wide, a location at x 30 lands at 200; a marker 20 wide then starts at 190
  // to be centred there. Nothing is clamped, so a location outside the area falls outside the
  // picture.
  const float x = extent.x != 0.0f ? offset.x * (m_Map->GetWidth() / extent.x) : 0.0f;
  const float y = extent.z != 0.0f ? offset.z * (m_Map->GetHeight() / extent.z) : 0.0f;
  marker.SetRelativePos(vec3(x - marker.GetWidth() * 0.5f, y - marker.GetHeight() * 0.5f, 0.0f));
  marker.SetAtEdge(false);
  marker.SetPivot(vec3());
  if (IsHeadingIcon(location->GetLocationIconType()) && marker.GetIcon()) {
    const vec3 direction = location->GetLocationDirection();
    // The angle is measured from -z: (0, 0, -1) gives 0, (1, 0, 0) gives 90 and (-1, 0, 0) gives
    // -90 degrees. The clamp keeps a component rounded slightly past 1 from making acos return
    // NaN.
    float angle = std::acos(std::clamp(-direction.z, -1.0f, 1.0f)) * kRadiansToDegrees;
    if (direction.x < 0.0f) angle = -angle;
    marker.GetIcon()->SetRotation(angle);
  }
}

void MapPresenter::InsertMarker(UILocation* marker) {
  if (!dynamic_cast<MapWaypoint*>(marker)) return;
  InsertInLayerOrder(marker);
  // A marker inserted again is layered again but listed once, so it is not placed twice a frame.
  if (std::find(m_MarkerList.begin(), m_MarkerList.end(), marker) == m_MarkerList.end()) m_MarkerList.push_back(marker);
}

void MapPresenter::OnMarkerRemoved(UILocation* marker) { std::erase(m_MarkerList, marker); }

void MapPresenter::RemoveAllMarkers() {
  UILocationMap::RemoveAllMarkers();
  m_MarkerList.clear();
}

void MapPresenter::ForgetMarker(UILocation* marker) {
  UILocationMap::ForgetMarker(marker);
  // A marker's OnDestroy calls this on its owner map; a pointer left in the list would be
  // dereferenced by the next OnPostUpdate.
  std::erase(m_MarkerList, marker);
}
