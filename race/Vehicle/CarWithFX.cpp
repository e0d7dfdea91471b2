/*
 * Runs a car's attached effects: it decides which effect each wheel should show, places it in the
 * car's frame, and drives exhaust smoke, sparks and fire. Effect definitions sit in one
 * reference-counted set, while a car keeps handles to its own instances, where 0 means none. After
 * the physics update the wheel pass compares slip with a threshold per surface, asks a getter for
 * an instance and passes it, or 0, to a setter that switches the old one off and the new one on.
 * That pass also reads the front wheel speeds UpdateWheelSpeeds stored earlier. Teardown releases
 * instances before the definitions they were made from.
 */
#include "race/Vehicle/CarWithFX.h"

#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Cameras/CarCamera.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Wheel.h"

CRTTIGameScript<CarWithFX> CarWithFX::s_RTTI("CarWithFX", CarWithFX::kClassId, &CarWithFX::RegisterFields,
                                             &Car::s_RTTI);
void CarWithFX::RegisterFields() {}
// Handle through which ShowSparks schedules and cancels the delayed DisableSparks call; both must
// use this same object.
const CRTTIVoidMethod g_CarWithFXDisableSparksMethod(&CarWithFX::s_RTTI, "DisableSparks",
                                                     &ScriptMethod<CarWithFX, &CarWithFX::DisableSparks>);

namespace car_fx {

// The two definitions one effect needs. A 0 in either means it is not loaded, and exhaust smoke
// and the surface effects are then not created.
struct FXPair {
  int emitter = 0;
  int particle = 0;
};

// Shared by every car: loaded by the first, released by the last.
struct SharedDefs {
  FXPair exhaustSmoke;
  FXPair spare;
  FXPair sparks;
  FXPair blowFire;
  FXPair fire;
  FXPair blowSmoke;
  FXPair waterRings;
  FXPair bowWaves[4];
  FXPair splashes[2];
  // These tables are indexed by surface number, and an entry of 0 leaves that surface without the
  // effect.
  int rearSpeedEmitters[CarWithFX::kSurfaceCount] = {};
  int rearSpeedParticles[CarWithFX::kSurfaceCount] = {};
  int sideSlipEmitters[CarWithFX::kSurfaceCount] = {};
  int sideSlipParticles[CarWithFX::kSurfaceCount] = {};
  int wheelSpinEmitters[CarWithFX::kSurfaceCount] = {};
  int wheelSpinParticles[CarWithFX::kSurfaceCount] = {};
  // Counts InitFXDefs calls not yet matched by ReleaseSharedFXDefs, so the two have to stay paired
  // for every car.
  int users = 0;
  bool lowDetail = false;
  bool trackTexturesChecked = false;
};

SharedDefs& Shared() {
  // Built on first use, so code running during static initialisation does not depend on the order
  // of source files.
  static SharedDefs defs;
  return defs;
}

constexpr const char* kEffectNames[7] = {"ExhaustSmoke", "Spark",      "BlowCarFire",   "CarFire",
                                         "BlowCarSmoke", "WaterRings", "WaterWaveFront"};

// Indexed by surface number. A new surface needs its entry at the same position here and a range
// in SurfaceSlipThreshold.
constexpr const char* kTrackTextures[CarWithFX::kSurfaceCount] = {
    "t_trace_Unknown.dds", "t_trace_Asphalt.dds", "t_trace_Snow.dds", "t_trace_Snow.dds", "t_trace_Snow.dds",
    "t_trace_Snow.dds",    "t_trace_Unknown.dds", "t_trace_Asphalt.dds", "t_trace_Sand.dds", "t_trace_Snow.dds",
    "t_trace_Asphalt.dds", "t_trace_Snow.dds",    "t_trace_Gravel.dds"};

FXPair LoadPair(const char* name) { return {CarWithFX::GetEmitterFXDef(name), CarWithFX::GetParticleFXDef(name)}; }

void ReleaseDef(int& def) {
  // The handle is cleared even when the tools service is already gone, so a stale number is never
  // used again.
  if (def != 0 && g_pTools) g_pTools->ReleaseEffectFile(def);
  def = 0;
}

}  // namespace car_fx

CarWithFX::CarWithFX() = default;

// Surfaces 0 to 6 need the most slip, 10 to 12 the least. An unknown surface gets 10000, far above
// the real limits, which in practice keeps its effects off. Wheel spin uses the value as it is and
// side slip three times it: on surface 8 that is 140 and 420.
float CarWithFX::SurfaceSlipThreshold(int surface) {
  if (surface >= 0 && surface <= 6) return 180.0f;
  if (surface >= 7 && surface <= 9) return 140.0f;
  if (surface >= 10 && surface <= 12) return 100.0f;
  return 10000.0f;
}

const char* CarWithFXTrackTexture(int surface) {
  // A surface outside the table falls back to entry 0 rather than reading past the end.
  return car_fx::kTrackTextures[surface >= 0 && surface < CarWithFX::kSurfaceCount ? surface : 0];
}

IFXManager& CarWithFX::Effects() { return engine::FXManager(); }

vec3 CarWithFX::ToLocalPoint(const vec3& world) const { return PointWorldToLocal(world); }

vec3 CarWithFX::ToLocalDirection(const vec3& world) const {
  // The point conversion also subtracts the car's position, so the position is added first and
  // cancels out, leaving only the rotation. Passing the bare direction would mix the car's place
  // in the world into the result.
  return PointWorldToLocal(GetWorldPosition() + world);
}

void CarWithFX::ActivateEffect(int effect, bool on) {
  if (effect != 0) Effects().EnableAttached(effect, on);
}

// Takes the handle by reference and zeroes it, so a second call does nothing and the
// create-if-zero checks elsewhere work again.
void CarWithFX::DestroyEffect(int& effect) {
  if (effect != 0) Effects().ReleaseAttached(effect);
  effect = 0;
}

// ---- shared definitions ----

void CarWithFX::CreateSharedFXDefs() {
  car_fx::SharedDefs& defs = car_fx::Shared();
  // Cleared before the loads below, so they ask for the full-detail file names.
  defs.lowDetail = false;
  for (int i = 0; i < kSurfaceCount; ++i) {
    defs.rearSpeedEmitters[i] = defs.rearSpeedParticles[i] = 0;
    defs.sideSlipEmitters[i] = defs.sideSlipParticles[i] = 0;
    defs.wheelSpinEmitters[i] = defs.wheelSpinParticles[i] = 0;
  }
  defs.exhaustSmoke = car_fx::LoadPair("ExhaustSmoke");
  // Sparks are not loaded by name here; SetSparkFXDefs supplies them. A pair set before the first
  // car arrives is wiped by this line.
  defs.sparks = {};
  defs.blowFire = car_fx::LoadPair("BlowCarFire");
  defs.fire = car_fx::LoadPair("CarFire");
  defs.blowSmoke = car_fx::LoadPair("BlowCarSmoke");
}

void CarWithFX::ReleaseSharedFXDefs() {
  car_fx::SharedDefs& defs = car_fx::Shared();
  // Only the call that brings the count to 0 goes on to release. With three cars, the first two
  // calls return here.
  if (--defs.users > 0) return;
  for (car_fx::FXPair* pair : {&defs.exhaustSmoke, &defs.spare, &defs.sparks, &defs.blowFire, &defs.fire,
                               &defs.blowSmoke}) {
    car_fx::ReleaseDef(pair->emitter);
    car_fx::ReleaseDef(pair->particle);
  }
}

int CarWithFX::GetSharedFXDefUsers() { return car_fx::Shared().users; }

// Only stores the handles. The last car's release frees them with the other pairs, and a car that
// already has a spark instance keeps it.
void CarWithFX::SetSparkFXDefs(int emitter, int particle) { car_fx::Shared().sparks = {emitter, particle}; }

void CarWithFX::ResetSharedFXDefsForTests() {
  car_fx::Shared() = car_fx::SharedDefs();
  ResetTrackTexturesCheckForTests();
}

// Mode 1 asks for the low-detail file, mode 0 follows the shared setting and other modes take the
// full one. For CarFire with _emiter.fx, mode 1 tries CarFire_L_emiter.fx and falls back to
// CarFire_emiter.fx if that is not on disk. The full name is returned without checking that it
// exists, and an empty name or suffix gives an empty string.
qrv::string CarWithFX::GetFXFileName(const char* name, const char* suffix, int mode) {
  if (!name || !*name || !suffix || !*suffix) return qrv::string();
  if (mode == 1 || (mode == 0 && car_fx::Shared().lowDetail)) {
    qrv::string low(name);
    low += "_L";
    low += suffix;
    if (fs::exists(low.c_str())) return low;
  }
  qrv::string file(name);
  file += suffix;
  return file;
}

int CarWithFX::GetEmitterFXDef(const char* name) {
  const qrv::string file = GetFXFileName(name, "_emiter.fx", 0);
  // An empty name or a missing tools service yields 0, the same value as a definition that is not
  // loaded.
  return file.empty() || !g_pTools ? 0 : g_pTools->LoadEffectFile(file.c_str());
}

int CarWithFX::GetParticleFXDef(const char* name) {
  const qrv::string file = GetFXFileName(name, "_particle.fx", 0);
  return file.empty() || !g_pTools ? 0 : g_pTools->LoadEffectFile(file.c_str());
}

void CarWithFX::InitFXDefs() {
  // The count goes up before the test, so the first car sees 1 and loads, and later cars only add
  // themselves.
  if (++car_fx::Shared().users <= 1) CreateSharedFXDefs();
}

// ---- life cycle ----

void CarWithFX::OnCreate() {
  Car::OnCreate();
  ClearFlag(4);
  // Has to come before the exhaust smoke, which reads the shared pair; for the first car that pair
  // would still be 0 and no smoke would be made.
  InitFXDefs();
  CreateExhaustSmoke();
}

void CarWithFX::OnDestroy() {
  // Instances go first, while their definitions are still held, and the base class is torn down
  // last.
  ReleaseEffects();
  ReleaseSharedFXDefs();
  Car::OnDestroy();
}

void CarWithFX::OnActivateOnModule() {
  Car::OnActivateOnModule();
  RegisterFrameHandler(0x2000000);
  RegisterFrameHandler(0x2200000);
}

void CarWithFX::OnPostUpdate() {
  Car::OnPostUpdate();
  if (!IsInPlay()) return;
  // The editor skips the wheel visuals, but steering input is still updated there.
  if (!(g_pGame && g_pGame->IsGameInEditor())) UpdateWheelVisuals();
  UpdateSteerInput();
}

void CarWithFX::PlaceOnGround(const vec3& position, const vec3& forward) {
  Car::PlaceOnGround(position, forward);
  // RequestEffectsReset only sets this flag. The reset waits until the base class has put the car
  // in its new place, and the flag is cleared so that later placements leave the effects running.
  if (!m_bResetOnPlace) return;
  ResetEffects();
  UpdateWaterEffects();
  m_bResetOnPlace = false;
}

void CarWithFX::OnODEPostUpdate() {
  Car::OnODEPostUpdate();
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  RefreshWheelEffects();
}

void CarWithFX::Appear(IGSObject* reference) {
  Car::Appear(reference);
  SetEffectsEnabled(true);
}

void CarWithFX::Disappear(IGSObject* reference) {
  Car::Disappear(reference);
  SetEffectsEnabled(false);
  RefreshWheelEffects();
}

void CarWithFX::CreatePhysics() {
  Car::CreatePhysics();
  ScaleWaterEffects();
}

bool CarWithFX::SetEffectsEnabled(bool on) {
  // Sets flags only; effects already playing are not touched here. The flags take effect when the
  // wheel pass, sparks or smoke next run.
  m_bEffectsHidden = !on;
  m_bRearSpeedEffectsOn = m_bSideSlipEffectsOn = m_bWheelSpinEffectsOn = on;
  return on;
}

void CarWithFX::ReleaseEffects() {
  ReleaseExhaustSmoke();
  for (int* effect : {&m_hSparks, &m_hBlowFire, &m_hFire, &m_hBlowSmoke}) DestroyEffect(*effect);
}

void CarWithFX::ReleaseExhaustSmoke() {
  DestroyEffect(m_hExhaust1);
  DestroyEffect(m_hExhaust2);
}

void CarWithFX::ResetEffects() {
  for (int effect : {m_hExhaust1, m_hExhaust2, m_hSparks, m_hBlowFire, m_hFire, m_hBlowSmoke, m_hWaterRings}) {
    if (effect != 0) Effects().ResetAttached(effect);
  }
}

bool CarWithFX::AreEffectsVisible() {
  // With no camera, or one of another type, the cast gives null and the effects count as visible.
  const auto* camera = dynamic_cast<const CarCamera*>(GetCamera());
  return !camera || camera->ShowsExteriorEffects();
}

// ---- wheel speeds and wheel effects ----

void CarWithFX::UpdateWheelSpeeds() {
  float front = 0.0f;
  float side = 0.0f;
  float rolling = 0.0f;
  const vec3 forward = GetForwardVector();
  const vec3 left = GetLeftVector();
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = GetWheel(i);
    // A missing wheel adds nothing, yet the divisors below stay at 2 and 4, so it counts as
    // standing still.
    if (!wheel) continue;
    const vec3 v = GetWheelGroundVelocity(i);
    if (i < 2) {
      front += Dot(v, forward);
      // The absolute value keeps front wheels sliding in opposite directions from cancelling out;
      // the forward speed above keeps its sign.
      side += std::fabs(Dot(v, left));
    }
    const float speed = v.Length();
    // Avoids dividing by a speed near zero. Such a wheel keeps the split from its last moving
    // update.
    if (speed > 0.0001f) {
      const vec3 h = wheel->m_vHeading;
      wheel->m_vHeadingVelocity = h * (speed * Dot(v * (1.0f / speed), h));
      wheel->m_fHeadingVelocityLength = wheel->m_vHeadingVelocity.Length();
      wheel->m_vCrossVelocity = v - wheel->m_vHeadingVelocity;
      wheel->m_fCrossVelocityLength = wheel->m_vCrossVelocity.Length();
    }
    rolling += wheel->GetRollingSpeed();
  }
  m_fFrontWheelSpeed = front * 0.5f;
  m_fFrontWheelSideSpeed = side * 0.5f;
  m_fWheelSpeed = rolling * 0.25f;
}

void CarWithFX::UpdateWheelEffectsForVelocity(const vec3& v) {
  m_fFrontWheelSpeed = Dot(v, GetForwardVector());
  m_fFrontWheelSideSpeed = Dot(v, GetLeftVector());
  // Puts the counter past its limit, so the rear wheel part, normally run on every ninth call,
  // runs at once with the speeds just set.
  m_nEffectFrame = 9;
  UpdateWheelEffects();
}

namespace car_fx {

// A contact point of exactly zero counts as no contact, and contact with another material does not
// count as ground.
bool OnGround(const Wheel* wheel) {
  return wheel && wheel->IsGrounded() && !(wheel->m_vContactPoint == vec3()) &&
         wheel->m_iContactMaterial == CarWithFX::kGroundMaterial;
}

}  // namespace car_fx

bool CarWithFX::IsWheelSpinning(int wheel) {
  const Wheel* w = GetWheel(wheel);
  if (!w || !m_bWheelSpinEffectsOn || !car_fx::OnGround(w)) return false;
  return std::fabs(w->m_fLongSlipSpeed) > SurfaceSlipThreshold(w->m_iSurface);
}

void CarWithFX::UpdateWheelEffects() {
  if (m_bWheelEffectsOff) return;
  // A forced surface changes only which effect is chosen. The slip thresholds still use the
  // surface the wheel is really on.
  auto surfaceOf = [this](int w) { return m_nForcedSurface >= 0 ? m_nForcedSurface : GetWheel(w)->m_iSurface; };
  // Counts calls, so the rear speed effects are chosen and placed on one call in nine, while side
  // slip and wheel spin are handled every time.
  if (++m_nEffectFrame > 8) {
    m_nEffectFrame = 0;
    const float speed = std::sqrt(m_fFrontWheelSpeed * m_fFrontWheelSpeed +
                                  m_fFrontWheelSideSpeed * m_fFrontWheelSideSpeed);
    for (int w = 2; w < 4; ++w) {
      const Wheel* wheel = GetWheel(w);
      if (!wheel) continue;
      const bool on = speed > m_fRearEffectMinSpeed && m_bRearSpeedEffectsOn && car_fx::OnGround(wheel);
      // Passing 0 is how an effect is ended: the setter then switches off whatever the wheel had.
      SetRearSpeedEffect(w, on ? GetRearSpeedEffect(w, surfaceOf(w)) : 0);
    }
  }
  for (int w = 0; w < 4; ++w) {
    const Wheel* wheel = GetWheel(w);
    if (!wheel) continue;
    const bool on = m_bSideSlipEffectsOn && car_fx::OnGround(wheel) &&
                    std::fabs(wheel->m_fLatSlipSpeed) > 3.0f * SurfaceSlipThreshold(wheel->m_iSurface);
    SetSideSlipEffect(w, on ? GetSideSlipEffect(w, surfaceOf(w)) : 0);
  }
  if (!m_bWheelSpinEffectsOn) return;
  for (int w = 0; w < 4; ++w) {
    if (!GetWheel(w)) continue;
    SetWheelSpinEffect(w, IsWheelSpinning(w) ? GetWheelSpinEffect(w, surfaceOf(w)) : 0);
  }
}

int CarWithFX::GetRearSpeedEffect(int wheel, int surface) {
  const car_fx::SharedDefs& defs = car_fx::Shared();
  return GetSurfaceEffect(wheel, surface, m_aRearSpeedInstances, defs.rearSpeedEmitters, defs.rearSpeedParticles);
}

int CarWithFX::GetSideSlipEffect(int wheel, int surface) {
  const car_fx::SharedDefs& defs = car_fx::Shared();
  return GetSurfaceEffect(wheel, surface, m_aSideSlipInstances, defs.sideSlipEmitters, defs.sideSlipParticles);
}

int CarWithFX::GetWheelSpinEffect(int wheel, int surface) {
  const car_fx::SharedDefs& defs = car_fx::Shared();
  return GetSurfaceEffect(wheel, surface, m_aWheelSpinInstances, defs.wheelSpinEmitters, defs.wheelSpinParticles);
}

int CarWithFX::GetSurfaceEffect(int wheel, int surface, int* instances, const int* emitters, const int* particles) {
  // The tables are indexed by whatever the wheel keeps as its surface; a
  // value outside them has no effect.
  if (wheel < 0 || wheel > 3 || surface < 0 || surface >= kSurfaceCount) return 0;
  // Four entries for each surface: surface 8 and wheel 3 give index 35 of 52. The instance is
  // created on first need and kept, so going back to a surface reuses it. While a definition is 0
  // the entry stays 0 and is tried again on the next request.
  int& instance = instances[surface * 4 + wheel];
  if (instance == 0 && emitters[surface] != 0 && particles[surface] != 0) {
    instance = Effects().CreateAttached(GetID(), emitters[surface], particles[surface]);
  }
  return instance;
}

void CarWithFX::SetRearSpeedEffect(int wheel, int effect) { SetWheelEffect(wheel, effect, m_aRearSpeedCurrent, true); }

void CarWithFX::SetSideSlipEffect(int wheel, int effect) { SetWheelEffect(wheel, effect, m_aSideSlipCurrent, true); }

void CarWithFX::SetWheelSpinEffect(int wheel, int effect) {
  // Done before the visibility check, so an effect that has ended is switched off even when the
  // camera hides effects. It passes false because placement follows below, at the contact point.
  SetWheelEffect(wheel, effect, m_aWheelSpinCurrent, false);
  const Wheel* w = GetWheel(wheel);
  if (!w || effect == 0 || !AreEffectsVisible()) return;
  const float slip = w->m_fLongSlipSpeed;
  const float sign = slip > 0.0f ? 1.0f : (slip < 0.0f ? -1.0f : 0.0f);
  vec3 d = w->m_vHeading;
  // The tilt follows the sign of the slip, so after the multiplication by -slip the spray always
  // rises. With heading (0, 0, 1), a slip of 200 gives about (0, 57, -192), up and backwards; a
  // slip of -200 gives (0, 57, 192), up and forwards.
  d.y -= 0.3f * sign;
  d.Normalize();
  d = d * -slip;
  Effects().PlaceAttached(effect, ToLocalPoint(w->m_vContactPoint), ToLocalDirection(d),
                          ToLocalDirection(vec3(0.0f, -1.0f, 0.0f)));
  // With the default settings a slip of 350 lies halfway between 200 and 500, giving 0.1 + 0.5 *
  // 0.9 = 0.55.
  const float rate = m_fSpinRateMin + LinearStep(m_fSpinRateMinSlip, m_fSpinRateMaxSlip, std::fabs(slip)) *
                                          (m_fSpinRateMax - m_fSpinRateMin);
  Effects().SetAttachedEmissionRate(effect, rate);
}

void CarWithFX::SetWheelEffect(int wheel, int effect, int* current, bool place) {
  Wheel* w = GetWheel(wheel);
  if (!w) return;
  // The on and off calls are made only when the effect changes, so visibility is tested at that
  // moment, not on every pass. The old effect goes off before the table forgets it.
  if (effect != current[wheel]) {
    ActivateEffect(current[wheel], false);
    ActivateEffect(effect, AreEffectsVisible() && !m_bEffectsHidden);
    current[wheel] = effect;
  }
  if (place && effect != 0) {
    // Uses the wheel's own position, not its contact point, with fixed axes in the car's frame.
    Effects().PlaceAttached(effect, ToLocalPoint(w->GetWorldPosition()), vec3(0.0f, 0.0f, 1.0f),
                            vec3(0.0f, 1.0f, 0.0f));
  }
}

// ---- sparks, fire and smoke ----

void CarWithFX::ShowSparks(const vec3& point, const vec3& direction) {
  if (m_hSparks == 0) {
    const car_fx::FXPair& pair = car_fx::Shared().sparks;
    m_hSparks = Effects().CreateAttached(GetID(), pair.emitter, pair.particle);
  }
  // The pending switch-off is cancelled before a new one is set, so repeated contacts keep
  // extending the sparks. With a hold time of 0.2, contacts at 0 and 0.1 end them at 0.3.
  DisableCallMethod(&g_CarWithFXDisableSparksMethod);
  CallMethodIn(&g_CarWithFXDisableSparksMethod, m_fSparkHoldTime);
  if (m_hSparks == 0) return;
  ActivateEffect(m_hSparks, AreEffectsVisible() && !m_bEffectsHidden);
  Effects().PlaceAttached(m_hSparks, ToLocalPoint(point), ToLocalDirection(direction),
                          ToLocalDirection(vec3(0.0f, 1.0f, 0.0f)));
}

void CarWithFX::DisableSparks() { ActivateEffect(m_hSparks, false); }

// Creates only the instances that are missing, so calling it again during a fire does not leave
// extra ones behind. It does not switch them on itself.
void CarWithFX::StartFire() {
  const car_fx::SharedDefs& defs = car_fx::Shared();
  if (m_hBlowFire == 0) m_hBlowFire = Effects().CreateAttached(GetID(), defs.blowFire.emitter, defs.blowFire.particle);
  if (m_hFire == 0) m_hFire = Effects().CreateAttached(GetID(), defs.fire.emitter, defs.fire.particle);
  if (m_hBlowSmoke == 0) {
    m_hBlowSmoke = Effects().CreateAttached(GetID(), defs.blowSmoke.emitter, defs.blowSmoke.particle);
  }
  m_bFireOn = true;
}

void CarWithFX::StopFire() {
  for (int* effect : {&m_hBlowFire, &m_hFire, &m_hBlowSmoke}) DestroyEffect(*effect);
  m_bFireOn = false;
}

void CarWithFX::CreateExhaustSmoke() {
  // Lets the method run again without losing track of the earlier pair.
  ReleaseExhaustSmoke();
  m_nExhaustElement1 = GetElementID(kExhaustElement1);
  m_nExhaustElement2 = GetElementID(kExhaustElement2);
  const car_fx::FXPair& pair = car_fx::Shared().exhaustSmoke;
  if (pair.emitter == 0 || pair.particle == 0) return;
  for (auto [element, effect] : {std::pair{m_nExhaustElement1, &m_hExhaust1}, {m_nExhaustElement2, &m_hExhaust2}}) {
    // A car may lack one or both exhaust elements; that handle stays 0 and the update skips it.
    if (element < 0) continue;
    *effect = Effects().CreateAttachedOnElement(GetID(), element, pair.emitter, pair.particle);
    ActivateEffect(*effect, false);
    Effects().SetAttachedParameter(*effect, 100.0f);
  }
}

// Smoke shows only from 1000 rpm, below 10 km/h and with the pipe above water. Without an engine
// the rpm is 0 and the smoke goes off. At 4000 rpm t is 0.5.
void CarWithFX::UpdateExhaustSmoke() {
  const float rpm = m_pEngine ? m_pEngine->GetRPM() : 0.0f;
  const float water = GetLevel() ? GetLevel()->GetWaterLevel() : -1.0f;
  const float t = LinearStep(1000.0f, 7000.0f, rpm);
  const bool slow = GetSpeedKmh() < 10.0f;
  for (auto [element, effect] : {std::pair{m_nExhaustElement1, m_hExhaust1}, {m_nExhaustElement2, m_hExhaust2}}) {
    if (effect == 0) continue;
    const float y = GetElementWorldMatrix(element).GetRow(3).y;
    // A water level of exactly -1 stands for no water, so it must be tested before the height
    // comparison.
    if (rpm >= 1000.0f && (water == -1.0f || water < y) && slow) {
      SetSmoke(effect, t, 1.0f, false);
    } else {
      ActivateEffect(effect, false);
    }
  }
}

void CarWithFX::SetSmoke(int effect, float t, float strength, bool large) {
  ActivateEffect(effect, strength > 0.01f && !m_bEffectsHidden);
  // Strength scales the size but not the emission rate. Both keep a floor at t = 0, 0.15 and 0.1
  // at full strength; t = 0.5 gives 0.575 and 0.55.
  const float k = strength * (t * 0.85f + 0.15f);
  Effects().SetAttachedSizes(effect, k, k);
  Effects().SetAttachedEmissionRate(effect, t * 0.9f + 0.1f);
  Effects().SetAttachedScale(effect, large ? vec3(5.0f, 5.0f, 5.0f) : vec3(1.0f, 1.0f, 1.0f));
}

// Steps round a ring of 14 states, -1 for no forcing and then 0 to 12. Going forwards from 12
// gives -1, and backwards from -1 gives 12.
void CarWithFX::CycleForcedSurface(bool backwards) {
  m_nForcedSurface += backwards ? -1 : 1;
  if (m_nForcedSurface < -1) m_nForcedSurface = kSurfaceCount - 1;
  if (m_nForcedSurface >= kSurfaceCount) m_nForcedSurface = -1;
  auto* level = dynamic_cast<Level*>(GetLevel());
  if (!level) return;
  if (m_nForcedSurface < 0) {
    level->ShowDebugMessage("");
    return;
  }
  qrv::string text("(");
  text += GetSurfaceTableEntry(m_nForcedSurface, SurfaceSlideFX);
  text += ", ";
  text += GetSurfaceTableEntry(m_nForcedSurface, SurfaceAccelFX);
  text += ", ";
  text += GetSurfaceTableEntry(m_nForcedSurface, SurfaceQuadAccelFX);
  text += ")";
  level->ShowDebugMessage(text.c_str());
}
