/*
 * Implements three kinds of placed level object: numbered map locations, invisible boxes around
 * stairs, and secrets that can be taken. Locations without a number draw one from a counter shared
 * by the whole program and keep it in saves. A stairs box turns its mesh extents into a flat
 * four-point footprint at creation, and IsInside later tests points against that. A secret's use
 * goes through HandleUse to Take, which changes the taken state and then tells the game.
 */
#include "games/RoriRUR/Game/World/LevelLocations.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIGameScript<EditorLocation> EditorLocation::s_RTTI("EditorLocation", EditorLocation::kClassId,
                                                       &EditorLocation::RegisterFields,
                                                       &EditorRenderableObject::s_RTTI);
CRTTIGameScript<StairsBox> StairsBox::s_RTTI("StairsBox", StairsBox::kClassId, &StairsBox::RegisterFields,
                                             &ModelObject::s_RTTI);
// Levels place secrets of their own; the campaign's scroll derives from it.
CRTTIGameScript<SecretItem> SecretItem::s_RTTI("SecretItem", SecretItem::kClassId, &SecretItem::RegisterFields,
                                               &TriggerObject::s_RTTI);

namespace locations {
namespace {

constexpr int kFirstPlacedObjectNumber = 1000000;
int g_NextPlacedObjectNumber = kFirstPlacedObjectNumber;

// StarSilver comes before StarGolden in the table the editor lists.
const std::vector<RTTIEnumValue>& IconValues() {
  // Built once, on the first call, and shared by later ones. A name's position in the array
  // becomes its enum value, so a name inserted in the middle would renumber those after it.
  static const std::vector<RTTIEnumValue> values = [] {
    const char* names[] = {"Default", "Red", "Green", "Blue", "Yellow", "GoldSack", "RedFlag", "BlueFlag",
                           "Horse", "RedPlayer", "BluePlayer", "RedLocalPlayer", "BlueLocalPlayer", "Transparent",
                           "Dynamite", "Friendly", "Gold", "Guns", "Hat", "Keys", "Spawn", "StarGolden",
                           "StarSilver", "CoopBrother", "Stables", "Lasso", "NetStarGolden", "NetStarSilver",
                           "RedPlayer_TeamWanted", "BluePlayer_TeamWanted", "Shield", "Shop"};
    // Static so that the c_str() pointers handed to the list outlive this lambda.
    static std::vector<std::string> texts;
    // Reserving up front keeps the strings from moving as the vector grows, which could invalidate
    // pointers into them.
    texts.reserve(std::size(names));
    for (const char* name : names) texts.push_back(std::string("ELocationIcon::") + name);
    std::vector<RTTIEnumValue> list;
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) list.push_back({i, texts[i].c_str(), ""});
    // Only the listing order changes, as the values travel with their names: position 21 now holds
    // value 22, StarSilver, and position 22 holds value 21, StarGolden.
    std::swap(list[21], list[22]);
    return list;
  }();
  return values;
}

void FlagField(RTTIFields<EditorLocation>& fields, bool EditorLocation::*member, const char* name, const char* text) {
  // The temporary string lives until the end of the whole chained statement, so its c_str() stays
  // valid throughout the registration.
  fields.Value<CRTTIFieldBool>(member, name, (std::string("f:EDIT;e:CHECKBOX;c:EDITORLOCATION;d:") + text + ";").c_str())
      .Compress<bool>(4, false, true, 2, "bool");
}

// The stairs box's control flags at run time and in the editor.
constexpr uint32_t kStairsFlagsSet = 0x08100004u;
constexpr uint32_t kStairsEditorFlagsSet = 0x08000004u;
constexpr uint32_t kStairsFlagsCleared = 0x400BB029u;
constexpr float kStairsGrace = 10.0f;

}  // namespace
}  // namespace locations

// After a reset the counter repeats numbers it gave out before, so they are unique only between
// resets.
void ResetPlacedObjectNumbers() { locations::g_NextPlacedObjectNumber = locations::kFirstPlacedObjectNumber; }
// Post-increment: the first caller gets 1000000 itself, the next 1000001.
int TakePlacedObjectNumber() { return locations::g_NextPlacedObjectNumber++; }

// ---- EditorLocation ------------------------------------------------------------------

void EditorLocation::RegisterFields() {
  RTTIFields<EditorLocation> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Interface(iact_Accomplish::s_RTTI);
  fields.String<qrv::string, &EditorLocation::sTipID>(
      "sTipID", "f:EDIT;e:EDIT;c:EDITORLOCATION;d:Location tip - identifier from localized strings;");
  locations::FlagField(fields, &EditorLocation::bShowObjectiveId, "bShowObjectiveId",
                       "Should objective id be displayed");
  fields.Pointer<ControlObject>(&EditorLocation::cTrackedObject, ControlObject::s_RTTI, "cTrackedObject",
                                "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:EDITORLOCATION;d:Tracked object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  locations::FlagField(fields, &EditorLocation::bTrackDynamic, "bTrackDynamic",
                       "Should location be updated (moving object)");
  fields.Value<CRTTIFieldFloat>(&EditorLocation::m_TrackedPosYCorrection, "m_TrackedPosYCorrection",
                                "f:EDIT;c:EDITORLOCATION;d:Tracked object Y position correction added after acquiring "
                                "object position to move location to head or other better suiting place;");
  locations::FlagField(fields, &EditorLocation::bEnableOnStart, "bEnableOnStart",
                       "Should location be enabled on mission start");
  fields.EnumValue<ELocationIcon>(&EditorLocation::eColor, "eColor",
                                  "f:EDIT;e:COMBO;c:EDITORLOCATION;d:Icon sprite used on the map displays;",
                                  locations::IconValues());
  fields.EnumValue<ELocationLayer>(&EditorLocation::m_Layer, "m_Layer", "f:EDIT;e:COMBO;c:EDITORLOCATION;d:Layer of icon;",
                                   {{0, "ELocationLayer::Default", ""}, {1, "ELocationLayer::InvisibleOnHUD", ""}});
  fields.EnumValue<ELocation3dMapMode>(&EditorLocation::m_3dMapMode, "m_3dMapMode",
                                       "f:EDIT|S_REPLICATE;e:COMBO;c:EDITORLOCATION;d:Layer of icon;",
                                       {{0, "ELocation3dMapMode::NotVisible", ""},
                                        {1, "ELocation3dMapMode::VisibleOnlyOnEdge", ""},
                                        {2, "ELocation3dMapMode::HideWhenOnScreen", ""},
                                        {3, "ELocation3dMapMode::AlwaysVisible", ""}});
  fields.Value<CRTTIFieldFloat>(&EditorLocation::m_3dMapNearDistance, "m_3dMapNearDistance",
                                "f:EDIT;c:EDITORLOCATION;d:Min distance to show this location on 3dmap screen;");
}

EditorLocation::EditorLocation() { editorMeshName = qrv::string("waypoint.msh"); }

void EditorLocation::OnPostCreate() {
  EditorRenderableObject::OnPostCreate();
  // -1 marks a location without a number. One that already has a number keeps it and uses up none
  // from the counter.
  if (m_LocationNumber == -1) m_LocationNumber = TakePlacedObjectNumber();
}

void EditorLocation::Save(ISaveFile* file) {
  EditorRenderableObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteInt(m_LocationNumber);
}

void EditorLocation::Load(ISaveFile* file) {
  EditorRenderableObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // With another chunk id the location keeps the number it has.
  if (chunk.GetID() != kSaveChunkId) return;
  m_LocationNumber = chunk.GetChunk()->ReadInt();
}

void EditorLocation::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "location=%d layer=%s enabled=%s", m_LocationNumber,
                m_Layer == ELocationLayer::InvisibleOnHUD ? "InvisibleOnHUD" : "Default", IsEnabled() ? "yes" : "no");
  out += text;
}

// ---- StairsBox -----------------------------------------------------------------------

void StairsBox::OnCreate() {
  ModelObject::OnCreate();
  EnableRendering(false);
  SetFlag(locations::kStairsFlagsSet);
  ClearFlag(locations::kStairsFlagsCleared);
  // The footprint is in world space and worked out from the transform at this moment, so a box
  // moved afterwards needs BuildFootprint again before IsInside follows it.
  BuildFootprint();
}

void StairsBox::OnCreateEditor() {
  EnableHierarchySerialization(false);
  SetFlag(locations::kStairsEditorFlagsSet);
  ClearFlag(locations::kStairsFlagsCleared);
}

// Takes the eight corners of the mesh box to world space, reduces them to a hull in the xz plane
// and lays that flat at the lowest corner's height. For extents (-1,0,-2) to (1,2,2), unrotated at
// the origin, the centre is (0,1,0), the height 2 and the squared radius 1+1+4 = 6.
void StairsBox::BuildFootprint() {
  vec3 m, M;
  GetMeshExtentsLocal(m, M);
  const vec3 local[8] = {{m.x, m.y, m.z}, {m.x, m.y, M.z}, {M.x, m.y, M.z}, {M.x, m.y, m.z},
                         {m.x, M.y, m.z}, {m.x, M.y, M.z}, {M.x, M.y, M.z}, {M.x, M.y, m.z}};
  const vec3 origin = GetWorldPosition(), left = GetLeftVector(), up = GetUpVector(), forward = GetForwardVector();
  std::vector<vec3> corners;
  vec3 centre;
  for (const vec3& c : local) {
    corners.push_back(origin + left * c.x + up * c.y + forward * c.z);
    centre = centre + corners.back();
  }
  centre = centre * (1.0f / 8.0f);
  float lowest = corners[0].y, highest = corners[0].y;
  for (const vec3& c : corners) lowest = std::min(lowest, c.y), highest = std::max(highest, c.y);
  std::vector<vec3> hull;
  BuildConvexHullXZ(corners, hull, 0.0f, 10.0f, false, 0.0f);
  qrv::vector<vec3> footprint;
  for (vec3 p : hull) footprint.push_back(vec3(p.x, lowest, p.z));
  // One corner is enough for the radius, since the corners of a box lie equally far from its
  // centre.
  SetFootprint(footprint, highest - lowest, centre, Dot(corners[0] - centre, corners[0] - centre));
}

// Anything but four points leaves the footprint empty, and IsInside then answers false for every
// point. The argument must not be m_Footprint itself, because that is cleared before the points
// are read.
void StairsBox::SetFootprint(const qrv::vector<vec3>& points, float height, const vec3& centre, float radiusSquared) {
  m_Footprint.clear();
  if (points.size() == 4) m_Footprint = points;
  m_Height = height;
  m_Centre = centre;
  m_RadiusSquared = radiusSquared;
}

bool StairsBox::IsInside(const vec3& p) const {
  if (m_Footprint.size() != 4) return false;
  // A cheap sphere test comes first, and it also limits the vertical grace further down: with a
  // squared radius of 6, a point 3 from the centre is already out, as 9 > 6.
  if (Dot(p - m_Centre, p - m_Centre) > m_RadiusSquared) return false;
  for (size_t i = 0; i < m_Footprint.size(); ++i) {
    // The first point pairs with the last, which closes the outline.
    const vec3& a = m_Footprint[i == 0 ? m_Footprint.size() - 1 : i - 1];
    const vec3& b = m_Footprint[i];
    // The point must lie strictly on the same side of each edge, so one exactly on an edge is
    // outside. This relies on the winding of the points: (0,0), (0,1), (1,1), (1,0) in x and z
    // accept (0.5,0.5), while the reverse order would reject it.
    if (!((p.x - a.x) * (b.z - a.z) - (p.z - a.z) * (b.x - a.x) > 0.0f)) return false;
  }
  const float bottom = m_Footprint[0].y;
  // With the bottom at 0 and a height of 2, heights from -10 to 12 pass, both ends included.
  return !(bottom - p.y > locations::kStairsGrace || bottom + m_Height + locations::kStairsGrace < p.y);
}

void StairsBox::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "footprint=%d height=%.1f", static_cast<int>(m_Footprint.size()), static_cast<double>(m_Height));
  out += text;
}

// ---- SecretItem ----------------------------------------------------------------------

void SecretItem::RegisterFields() {
  RTTIFields<SecretItem> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&SecretItem::m_Id, "m_Id", "f:EDIT;e:EDIT;c:SECRET;d:100,101,102... 200,201,202;");
}

void SecretItem::OnCreate() {
  TriggerObject::OnCreate();
  // Found or not, the secret goes into saves.
  SetMarks(SaveMarks::kSaveable);
}

// Taking is handled here, with queryOnly passed on so that a mere question changes nothing; other
// use types go to the base class.
bool SecretItem::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  if (type == kUseTypeTake) return Take(player, queryOnly);
  return TriggerObject::HandleUse(player, type, queryOnly);
}

bool SecretItem::IsUsableBy(IUsingActor* player) { return !m_Taken && TriggerObject::IsUsableBy(player); }

// Writes m_Taken directly, so unlike SetTaken it neither activates nor deactivates the object.
void SecretItem::ResetSecret() {
  m_Id = 0;
  m_HideWhenTaken = true;
  m_Taken = false;
}

void SecretItem::SetTaken(bool taken) {
  // Repeating the present state does nothing, so the steps below run on a real change only.
  if (taken == m_Taken) return;
  m_Taken = taken;
  // Giving a secret back activates it whatever m_HideWhenTaken says.
  if (!taken) {
    ActivateOnModule();
    return;
  }
  // Without hiding, a taken secret stays active and keeps its parent; m_Taken alone then stops
  // further use, through IsUsableBy.
  if (!m_HideWhenTaken) return;
  if (GetParent()) DetachFromParent();
  DeactivateOnModule();
}

bool SecretItem::Take(IUsingActor* player, bool queryOnly) {
  (void)player;
  if (queryOnly) return !m_Taken;
  // The state changes before the manager hears of it, so OnSecretFound sees a secret that is
  // already taken. When the game is no ISecretsManager, nobody is told and the take still
  // succeeds.
  SetTaken(true);
  if (auto* manager = dynamic_cast<ISecretsManager*>(g_pGame)) manager->OnSecretFound(this);
  return true;
}

void SecretItem::Save(ISaveFile* file) {
  TriggerObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(m_Taken);
}

void SecretItem::Load(ISaveFile* file) {
  TriggerObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // Set directly and not through SetTaken, so this step neither detaches the secret nor reports it
  // as found again.
  m_Taken = chunk.GetChunk()->ReadBool();
}

void SecretItem::DescribeState(std::string& out) {
  char text[64];
  // A hidden find with id 101 reads "secret=101 taken=yes inactive".
  std::snprintf(text, sizeof text, "secret=%d taken=%s %s", m_Id, m_Taken ? "yes" : "no",
                IsActiveOnModule() ? "active" : "inactive");
  out += text;
}
