/*
 * Sets up the placed water volumes and river models, answers whether a point is under water, and
 * keeps the handles of three water effects. A query finds the object's level, compares the point
 * with the level's plane, and only then asks the level's volume module for candidates, whose
 * oriented boxes are tested one by one. The effect pairs sit in one static array that
 * LoadWaterEffectDefs fills, the accessors hand out by reference and ClearWaterEffectHandles
 * zeroes. A pair therefore reads as not loaded before a load and after a clear.
 */
#include "games/RoriRUR/Game/World/Water.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/RememberedCast.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<WaterCurrent> WaterCurrent::s_RTTI("WaterCurrent", WaterCurrent::kClassId,
                                                   &WaterCurrent::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<River> River::s_RTTI("River", River::kClassId, &River::RegisterFields, &ModelObject::s_RTTI);

namespace water {
namespace {

// The order is the index order of g_Pairs: the accessors return entries 0, 1 and 2 by number, so
// swapping two names here would swap the effects behind them.
constexpr const char* kEffectNames[] = {"WaterRings", "OneWaterRing", "HorseWater"};
// The volume's flags: out of collisions and the game's picks, and water to
// the engine's physics (kControlFlagWaterVolume).
constexpr uint32_t kVolumeFlagsSet[] = {0x80000000u, 0x08000004u};
constexpr uint32_t kVolumeFlagsCleared = 0x141BB029u;
// Each of these bits is also in kVolumeFlagsCleared, so a river sets what a WaterCurrent takes
// away.
constexpr uint32_t kRiverFlags = 0x100029u;
constexpr uint32_t kRiverCollFlags[] = {1u, 0x10000000u};

// Builds the editor descriptor around the text; the speed field gets
// "f:EDIT;e:EDIT;c:WATER;d:Water speed [cm/s];".
void FloatField(RTTIFields<WaterCurrent>& fields, float WaterCurrent::*member, const char* name, const char* text) {
  fields.Value<CRTTIFieldFloat>(member, name, (std::string("f:EDIT;e:EDIT;c:WATER;d:") + text + ";").c_str());
}

void FlagField(RTTIFields<WaterCurrent>& fields, bool WaterCurrent::*member, const char* name, const char* text) {
  fields.Value<CRTTIFieldBool>(member, name, (std::string("f:EDIT;e:CHECKBOX;c:WATER;d:") + text + ";").c_str())
      .Compress<bool>(4, false, true, 2, "bool");
}

WaterEffectPair g_Pairs[3];

}  // namespace
}  // namespace water

void WaterCurrent::RegisterFields() {
  RTTIFields<WaterCurrent> fields(s_RTTI);
  water::FloatField(fields, &WaterCurrent::m_fSpeed, "m_fSpeed", "Water speed [cm/s]");
  water::FloatField(fields, &WaterCurrent::m_fTorpidity, "m_fTorpidity",
                    "Player movment torpidity in water (0.f - no torpor, 1.f - defalut, >>1.f - grater)");
  water::FloatField(fields, &WaterCurrent::m_fLeftCoeff, "m_fLeftCoeff",
                    "Water speed coefficient for left edge (0.0 - 1.0)");
  water::FloatField(fields, &WaterCurrent::m_fCenterCoeff, "m_fCenterCoeff",
                    "Water speed coefficient for center (0.0 - 1.0)");
  water::FloatField(fields, &WaterCurrent::m_fRightCoeff, "m_fRightCoeff",
                    "Water speed coefficient for right edge (0.0 - 1.0)");
  water::FloatField(fields, &WaterCurrent::m_fFrontCoeff, "m_fFrontCoeff",
                    "Water speed coefficient for front edge (0.0 - 1.0)");
  water::FloatField(fields, &WaterCurrent::m_fBackCoeff, "m_fBackCoeff",
                    "Water speed coefficient for back edge (0.0 - 1.0)");
  water::FlagField(fields, &WaterCurrent::m_bEnableFXRings, "m_bEnableFXRings",
                   "Enables/disables fx rings on water current");
  water::FlagField(fields, &WaterCurrent::m_bEnableFXSplashes, "m_bEnableFXSplashes",
                   "Enables/disables fx splashes on water current");
}

// Runs after the base class's create step in both create paths, so these flags have the last word.
// The set and cleared masks share no bit, which makes their order irrelevant; a bit put in both
// would end up cleared. Without a game object the volume is hidden, as it is outside the editor.
void WaterCurrent::SetUpVolume() {
  for (uint32_t bits : water::kVolumeFlagsSet) SetFlag(bits);
  ClearFlag(water::kVolumeFlagsCleared);
  EnableRendering(g_pGame && g_pGame->IsGameInEditor());
}

void WaterCurrent::OnCreate() {
  ModelObject::OnCreate();
  SetUpVolume();
}

void WaterCurrent::OnCreateEditor() {
  ModelObject::OnCreateEditor();
  SetUpVolume();
}

void WaterCurrent::Appear(IGSObject* reference) {
  (void)reference;
  ActivateOnModule();
}

void WaterCurrent::Disappear(IGSObject* reference) {
  (void)reference;
  DeactivateOnModule();
}

// Projects the offset from the volume's origin on its three axes, which gives distances comparable
// with the extents as long as the axes have unit length. `height` is written only when the point
// is inside.
bool WaterCurrent::HoldsPoint(const vec3& point, float& height) const {
  vec3 low, high;
  GetMeshExtentsLocal(low, high);
  const vec3 d = point - GetWorldPosition();
  const vec3 left = GetLeftVector(), up = GetUpVector(), forward = GetForwardVector();
  const float x = Dot(d, left), y = Dot(d, up), z = Dot(d, forward);
  if (x < low.x || x > high.x || y < low.y || y > high.y || z < low.z || z > high.z) return false;
  // Keeps the point's left and forward offsets and moves it along the up axis to the top face. For
  // an upright volume at y 100 with high.y 50, a point at y 120 gives 150; in a tilted one the
  // result changes with the position.
  height = (GetWorldPosition() + left * x + up * high.y + forward * z).y;
  return true;
}

void WaterCurrent::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "current=%.1f %s", static_cast<double>(m_fSpeed),
                IsActiveOnModule() ? "flowing" : "gone");
  out += text;
}

namespace water {
namespace {
// The object's level; a level is its own.
const ILevel* LevelOf(const IGSObject* object) {
  if (!object) return nullptr;
  if (const ILevel* level = object->GetLevel()) return level;
  // Reached when the object names no level: a level passed in resolves to itself, anything else to
  // null.
  return dynamic_cast<const ILevel*>(object);
}
}  // namespace
}  // namespace water

const WaterCurrent* WaterCurrentAt(const vec3& point, const IGSObject* object, float* height) {
  const auto* volumes = remembered_cast::Cast<IModuleWaterVolumes>(water::LevelOf(object));
  if (!volumes) return nullptr;
  std::vector<IGSObject*> near;
  // The box only gathers candidates and HoldsPoint decides: a point at (10, 5, 3) asks for (9, 4,
  // 2) to (11, 6, 4).
  const vec3 reach(1.0f, 1.0f, 1.0f);
  if (!volumes->GetWaterVolumes(point - reach, point + reach, near)) return nullptr;
  for (IGSObject* candidate : near) {
    const auto* volume = remembered_cast::Cast<WaterCurrent>(static_cast<const IGSObject*>(candidate));
    // A local, so the caller's `height` stays untouched unless a volume is hit.
    float top = 0.0f;
    if (!volume || !volume->HoldsPoint(point, top)) continue;
    if (height) *height = top;
    return volume;
  }
  return nullptr;
}

bool IsPointInWater(const vec3& point, const IGSObject* object, float* height) {
  const ILevel* level = water::LevelOf(object);
  if (!level) return false;
  const float plane = level->GetWaterLevel();
  // A negative level means there is no plane. The plane wins over volumes: with the plane at 200,
  // a point at 150 inside a volume topping at 300 still reports 200.
  if (plane >= 0.0f && plane >= point.y) {
    if (height) *height = plane;
    return true;
  }
  return WaterCurrentAt(point, object, height) != nullptr;
}

void River::OnCreate() {
  ModelObject::OnCreate();
  SetupWaterCollision();
}

void River::OnCreateEditor() {
  ModelObject::OnCreateEditor();
  SetupWaterCollision();
}

// Virtual and called from the create hooks rather than a constructor, so a derived river's
// override takes effect.
void River::SetupWaterCollision() {
  SetFlag(water::kRiverFlags);
  SetTraceCollType(IModelObject::kTraceCollWater);
  for (uint32_t bits : water::kRiverCollFlags) SetCollFlags(bits);
}

WaterEffectPair& WaterRingsFX() { return water::g_Pairs[0]; }
WaterEffectPair& OneWaterRingFX() { return water::g_Pairs[1]; }
WaterEffectPair& WaterSplashFX() { return water::g_Pairs[2]; }

// Without a manager the pairs keep what they held.
void LoadWaterEffectDefs(FXDefsManager* manager) {
  if (!manager) return;
  for (int i = 0; i < 3; ++i) {
    water::g_Pairs[i].emitter = manager->LoadEmitterDef(GetEmiterFxName(water::kEffectNames[i]));
    water::g_Pairs[i].particle = manager->LoadParticleDef(GetParticleFxName(water::kEffectNames[i]));
  }
}

// Appends to the list without clearing it, and builds the names with the same helpers as the
// loading, so both name the same files.
void ListWaterEffectFiles(std::vector<std::string>& list) {
  for (const char* name : water::kEffectNames) {
    list.push_back(GetEmiterFxName(name));
    list.push_back(GetParticleFxName(name));
  }
}

void ClearWaterEffectHandles() {
  for (WaterEffectPair& pair : water::g_Pairs) pair = WaterEffectPair{};
}
