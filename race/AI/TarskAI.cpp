/*
 * Adapts the quad to a computer driver by wrapping its engine hooks and asking the AI controller
 * for the current state. While the controller has the racer parked without physics, the frame,
 * step and collision hooks skip the quad's work. Script modifiers set the racer's base handling,
 * and the modifier getters then add the catch-up boost or take over the player's values when the
 * two race close together. A crash goes through Vanish, which holds the bodies outside the
 * simulation; RestorePhysics enables them again and OnPostRespawn ends the vanished state.
 */
#include "race/AI/TarskAI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Save/RunState.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/fs.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskAIManager.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<TarskAI> TarskAI::s_RTTI("TarskAI", TarskAI::kClassId, &NoRTTIFields, &RaceCarQuad::s_RTTI);

namespace tarsk_ai_racer {

constexpr int kSaveChunkId = 1266;
constexpr float kNearDistance = 1000.0f;
// Kept squared so the range check needs no square root: 10000 units, which is 100 m.
constexpr float kDifficultSurfaceRangeSq = 1e8f;

// The developer keys of an AI racer.
constexpr int kKeyPark = 2, kKeyDebugLabels = 6, kKeyReloadSettings = 8, kKeyJumpShort = 9, kKeyJumpLong = 10,
              kKeyNameLabel = 50;

TarskAIManager* Manager(GameModeKelvo* mode) {
  return mode ? race_casts::LiveCast<TarskAIManager>(mode->GetAIManager()) : nullptr;
}

// The local player's quad, when the race has one.
RaceCarQuad* PlayerQuad(GameModeKelvo* mode) {
  return mode ? race_casts::LiveCast<RaceCarQuad>(mode->GetLocalRacer()) : nullptr;
}

}  // namespace tarsk_ai_racer

TarskAI::TarskAI() {
  m_RacerKind = kRacerKindAI;
  // The AI's nitro is used slowly and fills a whole tank.
  m_NitroRegeneration = 0.001f;
  m_NitroConsumption = 0.01f;
  m_NitroCapacity = 1.0f;
}

// Asks for the present controller on each call instead of using m_Controller. The result can be
// null, so callers test it.
TarskAIController* TarskAI::GetAIController() const {
  return race_casts::LiveCast<TarskAIController>(const_cast<TarskAI*>(this)->GetController());
}

// A racer without an AI controller counts as not parked, so its quad hooks keep running.
bool TarskAI::IsParked() const {
  TarskAIController* controller = GetAIController();
  return controller && controller->IsNoPhysics();
}

// ---- creation ----

void TarskAI::OnCreate() {
  RaceCarQuad::OnCreate();
  // Has to come before the label, because the script decides whether one is shown and sets the
  // difficulty it displays.
  ReadSettings();
  if (m_ShowDebugInfo) CreateNameLabel();
  if (m_VanishFX == 0) m_VanishFX = Effects().LoadTemplate(kVanishFXFile);
}

void TarskAI::OnDestroy() {
  // The manager drops its reference first, before the quad is torn down.
  if (TarskAIManager* manager = tarsk_ai_racer::Manager(GetRaceMode())) manager->ForgetRacer(this);
  RaceCarQuad::OnDestroy();
  IFXManager& fx = Effects();
  // The playing instance goes before the template it came from. Both ids are then zeroed so that
  // they can't be released twice.
  if (m_VanishFXInstance) fx.ReleaseAttached(m_VanishFXInstance);
  if (m_VanishFX) fx.ReleaseTemplate(m_VanishFX);
  m_VanishFXInstance = 0;
  m_VanishFX = 0;
  DestroyNameLabel();
  m_Controller = nullptr;
}

void TarskAI::ReadSettings() {
  // Without the file the current difficulty and debug flag stay as they are; a developer key can
  // run this again during a race.
  if (!fs::exists(kSettingsFile)) return;
  ScriptRef root = LoadScript(kSettingsFile);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("SetDifficulty")) m_Difficulty = key.GetFloat(0);
    if (key.IsKeyword("ShowDebugInfo")) m_ShowDebugInfo = key.GetInt(0) != 0;
  }
  root.Release();
}

void TarskAI::CreateVehicleController() {
  RaceCarQuad::CreateVehicleController();
  // Null when the quad built a controller of another kind.
  m_Controller = dynamic_cast<TarskAIController*>(m_VehicleController);
}

void TarskAI::PrepareForStart() {
  // Set again because ToggleAIFlag may have changed the kind since construction, and it must be
  // right before the quad prepares.
  m_RacerKind = kRacerKindAI;
  // The race car's preparation starts the AI controller.
  RaceCarQuad::PrepareForStart();
}

// ---- presets and skill ----

void TarskAI::SetDifficulty(float difficulty) { m_Difficulty = std::clamp(difficulty, 0.0f, 1.0f); }

// Picks the preset's values for the race's difficulty level. The speed limits reach the controller
// only if it already exists, so the call belongs after the controller's creation.
void TarskAI::ApplyPreset(const std::string& name) {
  m_PresetName = qrv::string(name.c_str());
  const TarskAIPreset& preset = TarskAIManager::FindPreset(name);
  // The race set-up's difficulty level; no set-up plays easy.
  const TarskAIManager* manager = tarsk_ai_racer::Manager(GetRaceMode());
  const auto level = static_cast<size_t>(manager ? manager->GetDifficultyLevel() : 0);
  SetDifficulty(preset.difficulty[level]);
  m_StuntSkill = preset.stuntSkill[level];
  if (TarskAIController* controller = GetAIController()) {
    controller->SetMaxSpeed(preset.maxSpeed);
    controller->SetMinSpeed(preset.minSpeed);
  }
  // A preset maximum of 100 gives 130 and 160 here, with or without a controller.
  m_AISpeedFactorA = preset.maxSpeed + 30.0f;
  m_AISpeedFactorB = preset.maxSpeed + 60.0f;
}

void TarskAI::JumpAhead(float distance) {
  if (TarskAIController* controller = GetAIController()) controller->JumpAhead(distance);
}

// ---- driving through the quad ----

float TarskAI::GetSpeed() const { return const_cast<TarskAI*>(this)->GetSpeedKmh(); }

vec3 TarskAI::GetLinearVelocity() const {
  auto* self = const_cast<TarskAI*>(this);
  // Without a physics bind there is no body to ask, and the velocity is zero.
  return self->HasPhysicsBind() ? self->OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3(0.0f, 0.0f, 0.0f);
}

void TarskAI::SetPhysicsEnabled(bool enabled) {
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(enabled);
}

void TarskAI::SetShown(bool shown) {
  m_Shown = shown;
  SetPartsVisible(shown);
}

// Brings a held or parked racer back in a fixed order: the physics type, then the simulation, then
// the motion. Only the chassis is given a velocity; the other bodies keep what they had, which is
// rest after HoldAtVanishPlace.
void TarskAI::RestorePhysics(int physicsType, const vec3& chassisVelocity) {
  // A parked quad kept its bodies under its own type; changing to that type
  // again would build the vehicle anew from a physics file, and a quad's
  // bodies come from its parameters, not from one.
  if (GetPhysicsType() != physicsType) ChangePhysicsType(physicsType);
  if (!HasPhysicsBind()) return;
  OdePhysicsBind()->Enable(true);
  OdePhysicsBind()->SetBodyVelocity(m_hChassisBody, chassisVelocity);
}

// ---- respawn ----

void TarskAI::Vanish() {
  m_Vanished = true;
  // Read before the racer is moved, so that the effect plays where it crashed and not at the
  // vanish place.
  const vec3 position = GetWorldPosition();
  if (m_VanishFX) {
    IFXManager& fx = Effects();
    // The older instance must be released before its id is overwritten, or nothing could release
    // it later.
    if (m_VanishFXInstance) fx.ReleaseAttached(m_VanishFXInstance);
    m_VanishFXInstance = fx.PlaySequenceAt(m_VanishFX, position);
    fx.EnableAttached(m_VanishFXInstance, true);
  }
  // Moves the racer to the world origin but keeps its orientation. This comes before
  // HoldAtVanishPlace, which passes the object's current matrix on to the bodies.
  FromUpForwardPos(GetUpVector(), GetForwardVector(), vec3(0.0f, 0.0f, 0.0f));
  HoldAtVanishPlace();
}

// The vanish may come from inside the physics step (a crash found by the
// contact handling): the bodies go to the vanish place at once, not at the
// next step, and stand there out of the simulation, so nothing carries them
// on, nothing meets them, and the respawn takes them from there.
void TarskAI::HoldAtVanishPlace() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  SetWorldXform(GetWorldMatrix());
  for (int body = 0; body < bind->GetBodyCount(); ++body) {
    // Both velocities are cleared on each body, so that no motion from the crash is left when the
    // bind is enabled again.
    bind->SetBodyVelocity(body, vec3());
    bind->SetBodyAngularVelocity(body, vec3());
  }
  bind->Enable(false);
}

void TarskAI::OnPostRespawn() {
  // Cleared before the quad's own respawn work, so whatever asks IsVanished during it already gets
  // false.
  m_Vanished = false;
  RaceCarQuad::OnPostRespawn();
  m_ForwardLean = false;
}

void TarskAI::OnRacerContact(RaceCar* other, const vec3& position, const vec3& normal, float strength) {
  RaceCarQuad::OnRacerContact(other, position, normal, strength);
  // The quad handles the hit first; then the controller gets the chance to steer away from the
  // other racer.
  if (TarskAIController* controller = GetAIController()) controller->AvoidContactRacer(normal, other, strength);
}

void TarskAI::EnterDifficultSurface(int index) {
  // Far from the player nobody sees the AI slowed by the surface.
  RaceCarQuad* player = tarsk_ai_racer::PlayerQuad(GetRaceMode());
  if (!player) return;
  const vec3 d = player->GetWorldPosition() - GetWorldPosition();
  // At 8000 units the squared distance is 6.4e7 and the surface applies; at 12000 it is 1.44e8 and
  // the surface is ignored. Without a local player it is ignored as well.
  if (Dot(d, d) < tarsk_ai_racer::kDifficultSurfaceRangeSq) RaceCarQuad::EnterDifficultSurface(index);
}

// ---- handling modifiers ----

void TarskAI::LoadVehicleParams() {
  ScriptRef root = LoadScript(kParamModsFile);
  // The tuning of the entry the AI set-up built for this racer.
  const auto* entry = m_SelectedCarInfoId > 0
                          ? dynamic_cast<const CarInfo*>(engine::ObjectManager().FindObjectByID(m_SelectedCarInfoId))
                          : nullptr;
  // Falls back to m_GarageStats when no id is set or the object found is not a CarInfo. Indices up
  // to 8 are read below, so either source needs at least nine values.
  const float* t = entry ? entry->m_Statistics.data() : m_GarageStats;
  for (ScriptRef key = root; key; key = key.Next()) {
    const float a = key.GetFloat(0), b = key.GetFloat(1);
    // Blends from 1 + a at tuning 0 to 1 + b at tuning 1. With a = -0.1, b = 0.2 and x = 0.5 the
    // modifier is 1 - 0.1 + 0.3 * 0.5 = 1.05.
    auto modifier = [&](float x) { return 1.0f + a + (b - a) * x; };
    if (key.IsKeyword("Acceleration")) m_Acceleration[0] = modifier(t[0]);
    else if (key.IsKeyword("NitroAcceleration")) m_NitroAcceleration[0] = modifier(t[1]);
    else if (key.IsKeyword("MaxSpeed")) m_MaxSpeed = modifier(t[2]);
    else if (key.IsKeyword("MaxNitroSpeed")) m_MaxNitroSpeed = modifier(t[3]);
    else if (key.IsKeyword("Traction")) m_Traction = modifier(t[4]);
    else if (key.IsKeyword("NitroCapacity")) {
      m_NitroCapacityModifier = modifier(t[5]);
      // Scaled like the gauge of the vehicle the player picked.
      const auto* levels = dynamic_cast<const IVehicleNitroLevels*>(KelvoGame::GetCurrentCarInfo());
      // The gauge grows linearly with the nitro level of the player's vehicle, or is 1 when that
      // vehicle has no such levels.
      const float gauge =
          levels ? m_NitroCapacityBase + m_NitroCapacityPerLevel * static_cast<float>(levels->GetNitroCapacityLevel())
                 : 1.0f;
      m_NitroCapacity = m_NitroCapacityModifier * gauge;
    } else if (key.IsKeyword("CrashDurability")) {
      // Uses the first parameter alone, so the racer's tuning has no influence on durability.
      m_CrashDurability = 1.0f + a;
    } else if (key.IsKeyword("AirTurn")) {
      m_AirTurn = modifier(t[7]);
    } else if (key.IsKeyword("TrickEffectiveness")) {
      m_TrickEffectiveness = modifier(t[8]);
    }
  }
  root.Release();
}

// Turns the difference in race progress into a distance and ignores its sign, so being ahead or
// behind counts alike. A true result also guarantees that the player's quad exists, which the
// modifier getters rely on when they use it unchecked.
bool TarskAI::IsNearPlayer() {
  GameModeKelvo* mode = GetRaceMode();
  TarskAIManager* manager = tarsk_ai_racer::Manager(mode);
  RaceCarQuad* player = tarsk_ai_racer::PlayerQuad(mode);
  // Excluding the racer itself matters: the getters call the player's getter when near, and would
  // otherwise call themselves without end.
  if (!manager || !player || player == this) return false;
  IRaceModeController* own = GetController();
  IRaceModeController* theirs = player->GetController();
  const float fraction = (own ? own->GetRaceProgress() : 0.0f) - (theirs ? theirs->GetRaceProgress() : 0.0f);
  return std::fabs(manager->FractionToDistance(fraction, this, player)) < tarsk_ai_racer::kNearDistance;
}

float TarskAI::GetAccelerationMod() {
  // Near the player the racer takes the player's value whole, without its own modifier or catch-up
  // boost.
  if (IsNearPlayer()) return tarsk_ai_racer::PlayerQuad(GetRaceMode())->GetAccelerationMod();
  TarskAIController* controller = GetAIController();
  // The boost is added on the ground only; in the air it counts as 0.
  const float boost = controller && !m_bAirborne ? controller->m_CatchUpBoost : 0.0f;
  return RaceCarQuad::GetAccelerationMod() + boost;
}

float TarskAI::GetTractionMod() {
  if (IsNearPlayer()) return tarsk_ai_racer::PlayerQuad(GetRaceMode())->GetTractionMod();
  TarskAIController* controller = GetAIController();
  const float boost = controller && !m_bAirborne ? controller->m_CatchUpBoost : 0.0f;
  const float g = MapRangeClamped(0.0f, 0.3f, boost, 0.0f, 3.0f);
  // The factor 0.036 turns units per second into km/h. At 4000 units per second that is 144 km/h,
  // which lies 14/30 of the way from 130 to 160 and adds about 0.23.
  const float h = MapRangeClamped(0.0f, 0.5f, GetLinearVelocity().Length() * 0.036f, 130.0f, 160.0f);
  // The larger of the two bonuses counts, not their sum, so at most 0.5 is added.
  return RaceCarQuad::GetTractionMod() + std::max(g, h);
}

float TarskAI::GetCrashDurabilityMod() {
  const float own = RaceCarQuad::GetCrashDurabilityMod();
  if (!GetLevel()) return own;
  const float since = static_cast<float>(GetTime()) - CarSoundsHelper::s_LastCarHitTime;
  // Durability is 0 until 0.5 after the last car hit, half its own value at 1.0 and full from 1.5
  // on. The hit time is a static member, so it is shared and not kept per racer.
  return own * MapRangeClamped(0.0f, 1.0f, since, 0.5f, 1.5f);
}

// ---- engine hooks: a parked racer stays out of the physics ----

void TarskAI::OnFrame() {
  if (!IsParked()) RaceCarQuad::OnFrame();
}

void TarskAI::OnPostUpdate() {
  if (!IsParked()) RaceCarQuad::OnPostUpdate();
  // Runs for a parked racer too, as the label then shows the speed the controller keeps for it.
  UpdateNameLabel();
}

void TarskAI::OnODEPreStep(float step) {
  if (!IsParked()) RaceCarQuad::OnODEPreStep(step);
}

void TarskAI::OnODEPostUpdate() {
  if (!IsParked()) RaceCarQuad::OnODEPostUpdate();
}

void TarskAI::OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other,
                             int reserved, int geometry, int material, int flags) {
  // A parked racer drops the contact entirely, so it sets off no crash or other reaction in the
  // quad.
  if (IsParked()) return;
  RaceCarQuad::OnODECollision(position, normal, strength, other, reserved, geometry, material, flags);
}

bool TarskAI::OnInputKey(int key, bool pressed) {
  // The quad sees the key first, and its answer is returned even when a developer key acts below.
  const bool handled = RaceCarQuad::OnInputKey(key, pressed);
  if (!pressed || !g_DeveloperOptions.UseDeveloperKeys) return handled;
  TarskAIController* controller = GetAIController();
  switch (key) {
    case tarsk_ai_racer::kKeyPark:
      // Works as a toggle: a parked racer returns to physics, another one leaves it.
      if (controller && controller->IsNoPhysics()) controller->LeaveNoPhysics(true);
      else if (controller) controller->EnterNoPhysics();
      break;
    case tarsk_ai_racer::kKeyDebugLabels:
      if (controller) controller->SetShowDebugInfo(!controller->m_ShowDebugInfo);
      break;
    case tarsk_ai_racer::kKeyReloadSettings:
      ReadSettings();
      break;
    case tarsk_ai_racer::kKeyJumpShort:
      JumpAhead(1000.0f);
      break;
    case tarsk_ai_racer::kKeyJumpLong:
      JumpAhead(10000.0f);
      break;
    case tarsk_ai_racer::kKeyNameLabel:
      m_ShowDebugInfo = !m_ShowDebugInfo;
      if (m_ShowDebugInfo) CreateNameLabel();
      else DestroyNameLabel();
      break;
    default:
      break;
  }
  return handled;
}

// ---- debug name label ----

void TarskAI::CreateNameLabel() {
  // Clears any earlier label first, so repeated calls don't leave effects or templates behind. It
  // also sets both ids to -1, which is what a failed template load leaves in m_NameLabel.
  DestroyNameLabel();
  IFXManager& fx = Effects();
  m_NameLabelFX = fx.LoadTemplate(kNameLabelFile);
  if (m_NameLabelFX < 1) return;
  m_NameLabel = fx.CreateEffect(m_NameLabelFX, GetID(), 0, 0, 0);
  fx.SetPosition(m_NameLabel, vec3(0.0f, 300.0f, 0.0f), GetID(), 0);
  const std::string text = FloatToString(m_Difficulty).c_str();
  // Widening the text character by character works because a formatted number holds only plain
  // ASCII.
  fx.SetText(m_NameLabel, std::wstring(text.begin(), text.end()).c_str());
  const float red = RaceRandom().Float(1.0f), green = RaceRandom().Float(1.0f), blue = RaceRandom().Float(1.0f);
  fx.SetColour(m_NameLabel, red, green, blue, 1.0f);
}

void TarskAI::DestroyNameLabel() {
  IFXManager& fx = Effects();
  // Effect ids count as valid from 0, template ids from 1. The effect is removed before its
  // template, and resetting both ids makes a second call do nothing.
  if (m_NameLabel >= 0) fx.RemoveEffect(m_NameLabel);
  if (m_NameLabelFX > 0) fx.ReleaseTemplate(m_NameLabelFX);
  m_NameLabel = -1;
  m_NameLabelFX = -1;
}

void TarskAI::UpdateNameLabel() {
  TarskAIController* controller = GetAIController();
  if (!m_ShowDebugInfo || m_NameLabel < 0 || !controller) return;
  // A parked racer's physics stand still, so the controller's own speed is shown instead.
  const float speed = controller->IsNoPhysics() ? controller->m_NoPhysicsSpeed : GetSpeedKmh();
  // The second number: how far (m) the racer rides off its line.
  vec3 off = GetWorldPosition() - controller->m_PathPosition;
  // Height is left out: 300 units one way and 400 the other give 500, shown as 5 m. Without a
  // target point there is no line to measure from and 0 is shown.
  off.y = 0.0f;
  const float offLine = controller->GetTargetPoint() ? off.Length() * 0.01f : 0.0f;
  const std::string text = std::string(FloatToString2(speed).c_str()) + "; " + FloatToString2(offLine).c_str();
  Effects().SetText(m_NameLabel, std::wstring(text.begin(), text.end()).c_str());
}

// ---- save game ----

void TarskAI::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, tarsk_ai_racer::kSaveChunkId));
  if (!chunk) return;
  // The quad's data and then the run state go inside this chunk; Load must read them in the same
  // order.
  RaceCarQuad::Save(&chunk);
  SgSaveRunState(&chunk, *this);
}

void TarskAI::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is not this racer's, and the current state is left untouched.
  if (chunk.GetID() != tarsk_ai_racer::kSaveChunkId) return;
  RaceCarQuad::Load(&chunk);
  SgLoadRunState(&chunk, *this);
}
