/*
 * Plays a car's sounds on top of the effects layer. OnCreate has the engine make two helper
 * objects; the frame and physics callbacks then drive them, while wheel-spin and water sounds are
 * attached to the car directly. The helpers can be missing, so calls to them check the pointer
 * first, and OnDestroy also checks their ids. Timers count in the physics clock read by
 * PhysicsTime. Save and Load run through one shared field list.
 */
#include "race/Vehicle/CarWithSounds.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/physics_world.h"
#include "race/Cameras/CarCamera.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Vehicle/CarSounds.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/VehicleSaveIO.h"
#include "race/Vehicle/Wheel.h"

CRTTIGameScript<CarWithSounds> CarWithSounds::s_RTTI("CarWithSounds", CarWithSounds::kClassId,
                                                     &CarWithSounds::RegisterFields, &CarWithFX::s_RTTI);
void CarWithSounds::RegisterFields() {}

namespace car_sounds {

// The camera the player looks through: the first view of the level that has one.
IBaseCamera* ActiveCamera(const ILevel* level) {
  if (!level) return nullptr;
  for (int view = 0; view < level->GetViewCount(); ++view) {
    if (IBaseCamera* camera = level->GetViewCamera(view)) return camera;
  }
  return nullptr;
}

}  // namespace car_sounds

CarWithSounds::CarWithSounds() = default;

// Without a physics manager the clock stands at 0, so frame steps come out as 0 and callers need
// no check of their own.
float CarWithSounds::PhysicsTime() const {
  const IOdeManagerBind* manager = OdeManagerBind();
  return manager ? static_cast<float>(manager->GetPhysicsTime()) : 0.0f;
}

// ---- life cycle ----

void CarWithSounds::OnCreate() {
  CarWithFX::OnCreate();
  // The cast leaves null if creation fails or yields another type, and the matching id then
  // becomes 0, which OnDestroy takes as nothing to release.
  m_pEngineSounds = dynamic_cast<EngineSoundsQX*>(CreateObject(&EngineSoundsQX::s_RTTI, true, nullptr));
  m_pCarSounds = dynamic_cast<CarSounds*>(CreateObject(&CarSounds::s_RTTI, true, nullptr));
  m_nEngineSoundsId = m_pEngineSounds ? m_pEngineSounds->GetID() : 0;
  m_nCarSoundsId = m_pCarSounds ? m_pCarSounds->GetID() : 0;
  // A new car starts with its engine suppressed. The remembered state also starts as true, so a
  // first Appear alone does not lift it.
  SetEngineSoundSuppressed(true);
}

void CarWithSounds::OnDestroy() {
  CarWithFX::OnDestroy();
  // Both objects belong to the engine; a level going away may have taken
  // them first, so each is trusted only while its id still finds it.
  auto& manager = engine::ObjectManager();
  // Compares the stored pointer with what the manager finds and does not follow it until they
  // match. An id that now belongs to a different object therefore fails the test too.
  auto live = [&manager](auto* object, int id) {
    return object && id > 0 && dynamic_cast<decltype(object)>(manager.FindObjectByID(id)) == object;
  };
  if (live(m_pEngineSounds, m_nEngineSoundsId)) manager.DeleteObject(m_pEngineSounds);
  m_pEngineSounds = nullptr;
  // Unlike the engine sounds, this object is detached and not deleted here; just the pointer is
  // dropped.
  if (live(m_pCarSounds, m_nCarSoundsId)) m_pCarSounds->DetachAll();
  m_pCarSounds = nullptr;
}

void CarWithSounds::OnActivateOnModule() {
  CarWithFX::OnActivateOnModule();
  RegisterFrameHandler(0x200000);
}

void CarWithSounds::OnFrame() {
  CarWithFX::OnFrame();
  const float t = PhysicsTime();
  // The value -1 marks that no frame has run yet. Without this, a car whose first frame comes at
  // clock 30 would get a step of 31 seconds; with it the first step is 0.
  if (m_fLastFrameTime == -1.0f) m_fLastFrameTime = t;
  const float dt = t - m_fLastFrameTime;
  m_fLastFrameTime = t;
  if (m_pEngineSounds) m_pEngineSounds->FrameUpdate(dt);
  if (GetLevel() && GetLevel()->IsTimerFreezed() && m_pCarSounds) m_pCarSounds->StopLoops();
}

void CarWithSounds::OnODEPostUpdate() {
  CarWithFX::OnODEPostUpdate();
  // In the editor, or without the car-sounds object, the fade counter stands still as well.
  if ((g_pGame && g_pGame->IsGameInEditor()) || !m_pCarSounds) return;
  m_pCarSounds->UpdateWheelSpinSounds(PhysicsTime());
  m_fFadeCounter += 0.02f;
  // The sine runs through three quarters of a turn while the counter goes from 0 to 0.5, which
  // takes 25 updates. The fade starts at 0.5, peaks at 1 near a counter of 0.056 and ends at 0,
  // where the min holds it. The counter starts at 2, past the end, so the fade stays 0 until the
  // counter is set back.
  const float fade = (std::sin(std::sqrt(std::min(2.0f * m_fFadeCounter, 1.0f)) * 4.712389f) + 1.0f) / 2.0f;
  m_pCarSounds->OnFadeValue(fade);
}

void CarWithSounds::Appear(IGSObject* reference) {
  // Calls the version in Car directly, as Disappear does, and handles the effects itself with the
  // next call.
  Car::Appear(reference);
  SetEffectsEnabled(true);
  SetEngineSoundSuppressed(m_bSuppressedBeforeHide);
}

void CarWithSounds::Disappear(IGSObject* reference) {
  Car::Disappear(reference);
  SetEffectsEnabled(false);
  RefreshWheelEffects();
  // Has to come before the suppression below, or it would store the forced true and Appear could
  // not bring back the earlier state.
  m_bSuppressedBeforeHide = m_bEngineSoundSuppressed;
  SetEngineSoundSuppressed(true);
  if (m_pEngineSounds) m_pEngineSounds->SilenceIfInactive();
}

// ---- forwarding ----

void CarWithSounds::LoadEngineSounds(const char* name, bool rereadFakeRPM) {
  if (m_pEngineSounds) m_pEngineSounds->LoadSoundSet(name, this, rereadFakeRPM);
}

void CarWithSounds::SetNitroSoundOn(bool on) {
  if (m_pCarSounds) m_pCarSounds->SetNitroSoundOn(on);
}

void CarWithSounds::SetAirSoundOn(bool on) {
  if (m_pCarSounds) m_pCarSounds->SetAirSoundOn(on);
}

// The same flag is what IsPlayerSoundSet reports, so switching it also changes whether this car
// counts as the player's.
void CarWithSounds::SetEngineSounds2D(bool on) {
  if (m_pEngineSounds) m_pEngineSounds->m_b2DSound = on;
}

bool CarWithSounds::IsPlayerSoundSet() const { return m_pEngineSounds && m_pEngineSounds->m_b2DSound; }

float CarWithSounds::GetEngineSoundRange() { return m_pEngineSounds ? m_pEngineSounds->m_fSoundRange : 0.0f; }

// ---- load and throttle levels ----

float CarWithSounds::Approach(float target, float current, float up, float down) {
  const float d = target - current;
  const float value = d > 0.0f ? current + std::min(d, up) : current - std::min(-d, down);
  return std::clamp(value, 0.0f, 1.0f);
}

// In gear the engine's own load is taken as it is. In neutral, or without a gearbox, the throttle
// stands in for it, eased so that a full rise takes about ten calls and a full fall twenty. Both
// paths write the same field, so easing after a shift to neutral starts from the last engine load.
float CarWithSounds::UpdateSoundLoad() {
  Gearbox* gearbox = GetGearbox();
  if (gearbox && gearbox->GetGear() != Gearbox::kNeutral) {
    m_fSoundLoad = m_pEngine ? m_pEngine->GetLoad() : 0.0f;
    return m_fSoundLoad;
  }
  const float target = GetDriveInput() == 0.0f ? 0.0f : GetThrottle();
  m_fSoundLoad = Approach(target, m_fSoundLoad, 0.1f, 0.05f);
  return m_fSoundLoad;
}

float CarWithSounds::UpdateThrottleSoundLevel() {
  float a = 0.0f;
  if (GetDriveInput() != 0.0f) {
    Gearbox* gearbox = GetGearbox();
    // In reverse with a non-manual gearbox the brake input is read in place of the throttle.
    const bool reversing = gearbox && gearbox->IsReverseGear() && !gearbox->IsManual();
    a = reversing ? GetBrake() : GetThrottle();
  }
  // Input below 0.7 counts as none, while higher input keeps its own value as the target: 0.6 aims
  // for 0 and 0.8 for 0.8.
  if (a < 0.7f) a = 0.0f;
  m_fThrottleSoundLevel = Approach(a, m_fThrottleSoundLevel, m_fThrottleSoundRise, m_fThrottleSoundFall);
  return m_fThrottleSoundLevel;
}

// ---- wheel slip ----

float CarWithSounds::GetMeanLateralSlip() {
  float sum = 0.0f;
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const Wheel* wheel = GetWheel(i);
    if (!wheel || !wheel->IsGrounded()) continue;
    sum += std::fabs(wheel->m_fLatSlipSpeed);
    ++count;
  }
  return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// Either slip direction is enough, its sign does not matter, and a slip equal to the limit does
// not count.
bool CarWithSounds::IsWheelSlipping(int wheel, float longLimit, float latLimit) {
  const Wheel* w = GetWheel(wheel);
  if (!w || !w->IsGrounded()) return false;
  return std::fabs(w->m_fLongSlipSpeed) > longLimit || std::fabs(w->m_fLatSlipSpeed) > latLimit;
}

void CarWithSounds::UpdateWheelEffects() {
  CarWithFX::UpdateWheelEffects();
  const float t = PhysicsTime();
  for (int i = 0; i < 4; ++i) {
    const Wheel* wheel = GetWheel(i);
    if (!wheel) continue;
    qrv::string file;
    float volume = 0.0f;
    if (IsWheelSpinning(i)) {
      const int surface = m_nForcedSurface >= 0 ? m_nForcedSurface : wheel->m_iSpinSoundSurface;
      // The threshold follows the wheel's own spin surface even when a forced
      // surface picks the sound.
      const float th = SurfaceSlipThreshold(wheel->m_iSpinSoundSurface);
      file = GetAccelSoundName(surface);
      // With a threshold of 2, a slip of 5 gives (5 - 2) / 6 = 0.5, and the cap of 0.8 is reached
      // at 6.8.
      volume = std::clamp((std::fabs(wheel->m_fLongSlipSpeed) - th) / (3.0f * th), 0.0f, 0.8f);
    }
    // The four wheels share one timer. Once a wheel starts a sound the timer moves past t, so
    // later wheels in this pass stay quiet. A wheel that is not spinning passes an empty name,
    // which the callee turns away without touching the timer.
    if (t > m_fWheelSpinSoundTime) PlayWheelSpinSound(i, file.c_str(), volume);
  }
}

void CarWithSounds::PlayWheelSpinSound(int wheel, const char* file, float volume) {
  if (!file || !*file || volume < 0.1f) return;
  if (AreCarSoundsBlocked() || !GetWheel(wheel)) return;
  AttachSound(file, false, volume, -1.0f, vec3(), 1.0f, 0);
  // Allows the next sound after half the length of this one, so sounds in a row overlap without a
  // gap: a sound of 1.2 seconds started at 10 frees the timer after 10.6.
  m_fWheelSpinSoundTime = PhysicsTime() + 0.5f * GetSoundDuration(file);
}

void CarWithSounds::PlayWaterWaveSound() {
  const vec3 v = HasPhysicsBind() ? OdePhysicsBind()->GetBodyLinearVelocity(m_hChassisBody) : vec3();
  const float speed = v.Length();
  // Loudness grows with the square of speed: full at about 950, and at the 0.2 cut-off below at
  // about 425. Without a physics bind the speed is 0 and nothing plays.
  const float volume = std::min(speed * speed * 1.1080332e-6f, 1.0f);
  if (volume < 0.2f || AreCarSoundsBlocked()) return;
  const float t = PhysicsTime();
  if (t <= m_fWaterWaveSoundTime + 0.22f) return;
  const qrv::string file = PickSoundVariant(kWaterWaveSound);
  if (!file.empty()) AttachSound(file.c_str(), false, volume, -1.0f, vec3(), 1.0f, 0);
  // The 0.22 second pause also starts when no variant was found, so the search is not repeated on
  // each call.
  m_fWaterWaveSoundTime = t;
}

// ---- hearing ----

bool CarWithSounds::IsWithinHearingRange() {
  // No camera means nobody is listening, so the answer is false. The distance is horizontal and
  // ignores height.
  const IBaseCamera* camera = car_sounds::ActiveCamera(GetLevel());
  if (!camera) return false;
  return vec3::DistanceXZ(GetWorldPosition(), camera->GetPosition()) < g_SoundSettings.NoSoundDist;
}

// Sets 0 for silent, 1 for reduced and 2 for full detail, and remembers the previous value. Unless
// asked to recompute, or when there is no camera, it returns the last result unchanged.
int CarWithSounds::GetSoundDetail(bool recompute) {
  IBaseCamera* camera = car_sounds::ActiveCamera(GetLevel());
  if (!recompute || !camera) return m_nSoundDetail;
  m_nPrevSoundDetail = m_nSoundDetail;
  const float d = vec3::DistanceXZ(GetWorldPosition(), camera->GetPosition());
  m_fCameraDistance = d;
  const float full = g_SoundSettings.FullSoundDist;
  const auto* chase = race_casts::LiveCast<const CarCamera>(camera);
  // Tested first, so even the car the camera follows goes silent at this distance. With limits of
  // 3000 and 10000, a car at 5000 gets 1, or 2 if the chase camera targets it. A negative full
  // distance gives 2 to any car nearer than the silent limit.
  if (d >= g_SoundSettings.NoSoundDist) {
    m_nSoundDetail = 0;
  } else if (d < full || full < 0.0f) {
    m_nSoundDetail = 2;
  } else if (chase && chase->GetTarget() == static_cast<IGSObject*>(this)) {
    m_nSoundDetail = 2;
  } else {
    m_nSoundDetail = 1;
  }
  return m_nSoundDetail;
}

// ---- save ----

template <typename IO>
bool CarWithSounds::TransferSoundFields(IO& io) {
  // Writer and reader both run through this list, so its order is the save layout: moving, adding
  // or removing a line changes how existing saves are read.
  io.R(m_pEngineSounds);
  io.R(m_pCarSounds);
  for (bool* b : {&m_bGearShiftSoundsOn, &m_bEngineSoundSuppressed, &m_bSuppressedBeforeHide, &m_bSoundsBlocked,
                  &m_bSoundsMuted})
    io.B(*b);
  for (float* f : {&m_fLastFrameTime, &m_fSoundLoad, &m_fThrottleSoundLevel, &m_fWheelSpinSoundTime,
                   &m_fWaterWaveSoundTime})
    io.F(*f);
  for (qrv::string* s : {&m_sNitroSound, &m_sAirSound, &m_sExplosionSound, &m_sLandingSound, &m_sSuspensionSound})
    io.S(*s);
  io.F(m_fFadeCounter);
  io.I(m_nSoundDetail);
  io.I(m_nPrevSoundDetail);
  io.F(m_fCameraDistance);
  return io.Ok();
}

void CarWithSounds::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The effects layer goes inside this chunk ahead of the fields here, and Load reads in the same
  // order. A chunk with another id makes Load return before it changes anything.
  CarWithFX::Save(&chunk);
  vehicle_save::Writer writer(chunk);
  TransferSoundFields(writer);
}

void CarWithSounds::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  CarWithFX::Load(&chunk);
  vehicle_save::Reader reader(chunk);
  TransferSoundFields(reader);
  // The ids are not part of the save, so they are taken again from the restored objects; OnDestroy
  // would otherwise compare against outdated ones.
  m_nEngineSoundsId = m_pEngineSounds ? m_pEngineSounds->GetID() : 0;
  m_nCarSoundsId = m_pCarSounds ? m_pCarSounds->GetID() : 0;
}
