#pragma once
// A location map over a picture of the level: the level's minimap texture
// stretched over the world between two corner objects, with a zoom. Its
// waypoint markers stand on the picture where their locations stand in the
// world, each frame.

#include <string>
#include <vector>

#include "ui/Widgets/Maps/UILocationMap.h"

class IUIImage;
class IUIImageAdvancedTexture;

class MapPresenter : public UILocationMap {
 public:
  static constexpr int kClassId = 0x22002;
  static CRTTIGameScript<MapPresenter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The level's area the minimap covers: its corner of least x, y, z and
  // its extent. One for the process, as there is one level on show.
  struct SWorldBounds {
    vec3 minimum;
    vec3 extent;
  };
  static const SWorldBounds& GetWorldBounds() { return s_WorldBounds; }
  static void ResetWorldBounds() { s_WorldBounds = SWorldBounds{}; }
  static constexpr const char* kMinimapTexture = "MinimapTexture";

  void OnInit() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  // The dump's "area=(x,z)-(x,z)": the level's stretch the picture covers.
  std::string GetDebugStateText() const override;

  // A negative shown size means the texture's; a negative world size the
  // terrain's.
  void SetMap(const std::string& textureName, float textureWidth, float textureHeight, float shownWidth,
              float shownHeight, float worldWidth, float worldDepth);
  virtual void SetZoom(float zoom);
  virtual void UpdateStaticView();

  // Only waypoint markers stand on the picture; other markers are kept
  // for their locations but not shown.
  void InsertMarker(UILocation* marker) override;
  void OnMarkerAdded(UILocation* marker) override { (void)marker; }
  void OnMarkerRemoved(UILocation* marker) override;
  void RemoveAllMarkers() override;
  void ForgetMarker(UILocation* marker) override;

  const std::vector<UILocation*>& GetPlacedMarkers() const { return m_MarkerList; }
  float GetZoom() const { return m_Zoom; }
  vec3 GetTerrainSize() const { return m_TerrainSize; }
  const std::string& GetTextureName() const { return m_TextureName; }
  float GetScaleX() const { return m_Scale[0]; }
  float GetScaleZ() const { return m_Scale[1]; }
  IUIImageAdvancedTexture* GetMapImage() const { return m_Map; }

 private:
  void ComputeWorldBounds();
  void PlaceMarkerStatic(UILocation& marker) const;

  static SWorldBounds s_WorldBounds;

  std::vector<UILocation*> m_MarkerList;
  float m_Zoom = 1.0f;
  IUIImageAdvancedTexture* m_Map = nullptr;
  IUIImage* m_Compass = nullptr;
  vec3 m_TerrainSize;
  float m_TextureSize[2] = {0.0f, 0.0f};
  float m_ShownTextureSize[2] = {0.0f, 0.0f};
  float m_WorldSize[2] = {0.0f, 0.0f};
  float m_ZoomedWorldSize[2] = {0.0f, 0.0f};
  float m_Scale[2] = {0.0f, 0.0f};
  std::string m_TextureName;
};
