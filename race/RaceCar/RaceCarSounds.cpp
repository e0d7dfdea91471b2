// What the race car plays on top of the driving: the simulated engine speed
// with its own gears, shifts and revs, the sound set, boost and destruction,
// wheel bumps and suspension, the rolling, turning and debris sounds of the
// surface, impacts and landings, the wind of a jump and the rider's cheers.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/RuntimeRand.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/level.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/CarSounds.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/Wheel.h"

// One flag for the whole class, not one per car. UpdateJumpSounds raises it when the local
// player's jump sounds start and lowers it at touchdown; it returns early for other cars, so they
// leave the flag alone.
bool RaceCar::s_JumpSoundPlaying = false;

namespace race_car_sounds {
// Both wind loops play in this group, so one SoundFadeGroup call swells or silences them together.
// The take-off sound goes to kVehicleSfx and keeps its own volume.
constexpr int kJumpWindGroup = SoundGroups::kSpecial;
constexpr const char* kJumpSound = "RaceCarQuad_jump.wav";
constexpr const char* kJumpWind = "air_02.wav";
constexpr const char* kAfterJumpWind = "RaceCarQuad_wind_after_jump.wav";
constexpr const char* kRevBlip = "quadengine_gearshift.wav";
constexpr const char* kGearShift = "gearshift.wav";
// Fake-RPM parameter ids of the engine-sound set.
enum : int { kMaxRPM, kMinRPM, kMaxRPMInAir, kRPMIncrease, kRPMDecrease, kUphill, kDownhill, kTurn, kSoftShort,
             // The ids count up from 0, so kSoftLong is 9 and kLandingDrop is 18. They go to
             // GetFakeRPMParam as plain numbers, and inserting or reordering a name shifts the
             // ones after it.
             kSoftLong, kGearMinRPM, kGearMaxRPM, kGearMinSpeed, kGearMaxSpeed, kGearRPMDiv, kMinTimeOnGear,
             kStartRevTime, kLoadChangeRatio, kLandingDrop };

// Compares identity: true just when the race camera's target is this very car, and false when
// there is no race camera.
bool IsRaceCameraOn(const RaceCar* car) {
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  return camera && camera->GetTarget() == static_cast<const IGSObject*>(car);
}
}  // namespace race_car_sounds

namespace race_car_methods {
// The method table passes a plain CRTTIObject, so the type is checked here; null or an object of
// another class is ignored.
void UpdateWheelSoundsEntry(CRTTIObject* object) {
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->UpdateWheelSounds();
}
// The start dust that outlived its stop is cleared once its time is up.
void CleanupStartingWheelFxEntry(CRTTIObject* object) {
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->m_WheelSmoke.CleanupStartingWheelFx(false);
}
}  // namespace race_car_methods

const CRTTIVoidMethod g_RaceCarUpdateWheelSoundsMethod(&RaceCar::s_RTTI, "UpdateWheelSounds",
                                                       &race_car_methods::UpdateWheelSoundsEntry);
const CRTTIVoidMethod g_RaceCarCleanupStartingWheelFxMethod(&RaceCar::s_RTTI, "CleanupStartingWheelFx",
                                                            &race_car_methods::CleanupStartingWheelFxEntry);

namespace race_car_methods {
void UpdateSoundFXEntry(CRTTIObject* object) {
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->UpdateSoundFX();
}
}  // namespace race_car_methods

// SetupSounds hands the address of this object to CallMethodEvery, so it has to outlive the
// repeating call; at namespace scope it does.
const CRTTIVoidMethod g_RaceCarUpdateSoundFXMethod(&RaceCar::s_RTTI, "UpdateSoundFX",
                                                   &race_car_methods::UpdateSoundFXEntry);

// ---- the simulated engine speed ----

float RaceCar::DisplayEngineSpeedScaled(float& load) {
  // Without an engine sound set there are no fake-RPM parameters to work from, so the base class
  // answers. On the simulated path load stays as the caller passed it.
  if (!GetEngineSounds()) return CarWithSounds::DisplayEngineSpeedScaled(load);
  return UpdateFakeRPM();
}

// Advances the simulation by one frame: pedal, speed, surface and ground time choose a target,
// m_FakeRPM moves towards it at a limited rate, and then the gear is decided. Each call moves the
// timers and the RPM on by GetTimeDelta, so a second call in a frame would run the engine at
// double speed.
float RaceCar::UpdateFakeRPM() {
  using namespace race_car_sounds;
  // Gears count from 1 and parameter rows from 0. P looks at m_FakeGear on each call, so after a
  // shift it already reads the new gear's row; PG takes the gear explicitly.
  const auto P = [this](int id) { return EngineSoundsQX::GetFakeRPMParam(m_FakeGear - 1, id); };
  const auto PG = [](int gear, int id) { return EngineSoundsQX::GetFakeRPMParam(gear - 1, id); };
  const float dt = GetTimeDelta();
  const float now = static_cast<float>(GetTime());
  const float throttle = GetThrottle();
  const float brake = GetBrake();
  float v = GetSpeedKmh();
  float pedal = std::fabs(throttle - brake);
  // A set without its gear divisor would turn the rates into infinities.
  const float div = P(kGearRPMDiv) > 0.0f ? P(kGearRPMDiv) : 1.0f;
  // Rates are RPM per second: an increase of 6000 with a divisor of 2 gives 3000. At 20 km/h and
  // below the fall rate is a fixed 5000 whatever the gear.
  float up = P(kRPMIncrease) / div;
  float down = v > 20.0f ? P(kRPMDecrease) / div : 5000.0f;
  const float turn = LinearStep(0.5f, 1.0f, std::fabs(GetSteerInput()));
  const GameModeKelvo* mode = GetRaceMode();
  const bool running = mode && mode->IsRacing();
  const bool player = IsLocalPlayerCar();
  // Holds the launch clock at the present while the car is slow or the race is not running, so
  // startRev below measures the time since the car really got going.
  if (v < 20.0f || !running) m_LastStillTime = now;
  // Fires on the frame the throttle crosses 0.9, not while it is held: 0.5 to 1.0 blips, 1.0 to
  // 1.0 does not. An ignition or blip that is still playing blocks a new one, so pumping the
  // throttle does not stack sounds.
  if (player && IsBeforeRunning() && throttle > 0.9f && m_PreviousThrottle < 0.9f &&
      !(GetEngineSounds() && GetEngineSounds()->IsIgnitionPlaying()) && !SoundIsPlaying(m_RevBlipSound)) {
    m_RevBlipSound = SoundPlaySound2D(this, kRevBlip, false, 1.0f, SoundGroups::kEngineSfx, 0);
  }
  const bool startRev = P(kStartRevTime) > now - m_LastStillTime && v < 50.0f && m_WheelsOnGround;
  const Wheel* rl = GetWheel(2);
  const Wheel* rr = GetWheel(3);
  const auto soft = [](const Wheel* w) { return w && (w->m_iSurface == 2 || w->m_iSurface == 3 || w->m_iSurface == 7); };
  // Both wheels have to be on a soft surface above 30 km/h; a single frame off it sets the time
  // back to zero.
  m_SoftSurfaceTime = v > 30.0f && soft(rl) && soft(rr) ? m_SoftSurfaceTime + dt : 0.0f;
  const bool brakeOver = brake > throttle;
  const bool reversing = brakeOver && Dot(GetVelocity(), GetForwardVector()) < 0.0f;
  // Braking while still rolling forward must not rev the engine: throttle 0 and brake 1 give a
  // pedal of 1 above, which is dropped here. In reverse the brake is the drive pedal and keeps its
  // value.
  if (brakeOver && !reversing) pedal = 0.0f;
  // During a launch the real speed is too low to give lively revs, so a made-up one replaces it.
  // For the player at full pedal it starts at 140 and has run down to 0 one second later; other
  // cars use a flat 20.
  if (startRev && !reversing) v = player ? LinearStep(0.0f, 1.0f, 1.0f - (now - m_LastStillTime)) * pedal * 140.0f : 20.0f;
  float upper = P(kMaxRPM);
  // AI cars waiting in the final countdown are held to 2000 RPM at most, unless their table puts
  // the minimum above the maximum; then the minimum is used.
  if (mode && mode->IsInFinalCountdown() && IsAI()) upper = P(kMinRPM) > P(kMaxRPM) ? P(kMinRPM) : std::min(upper, 2000.0f);
  float target = 0.0f;
  float slope = 1.0f;
  if (IsDead()) {
    // The target stays 0 and the clamping further down is skipped for a dead car, so the revs may
    // fall below the minimum: 8000 RPM are gone in 0.2 seconds.
    down = 40000.0f;
  } else if (pedal > 0.1f && m_WheelsOnGround) {
    const float pitch = -m_BodyPitchDeg;
    slope = pitch > 0.0f ? 1.0f + LinearStep(0.0f, 80.0f, pitch) * (P(kDownhill) - 1.0f)
                         : 1.0f - LinearStep(-45.0f, 0.0f, pitch) * (1.0f - P(kUphill));
    // In reverse the revs follow the pedal instead of the road speed, and hills have no influence.
    if (reversing) down = 5000.0f, up = 7000.0f, slope = 1.0f, v = pedal * 140.0f;
    // 1.57 is about a quarter turn, so the sine climbs steeply at first and flattens near the
    // gear's top speed. With 3000 to 9000 RPM, the middle of the speed range already gives about
    // 7240.
    const float g = P(kGearMinRPM) + std::max(0.0f, std::sin(LinearStep(P(kGearMinSpeed), P(kGearMaxSpeed), v) * 1.57f)) *
                                         (P(kGearMaxRPM) - P(kGearMinRPM));
    target = (g - (1.0f - P(kMaxRPM) * P(kTurn)) * turn) * pedal;
    // A landing has two stages. For 0.4 seconds the revs are pulled quickly to the value from
    // before the jump, capped below the air maximum by the landing drop; until one second has
    // passed they then climb back to that value.
    if (m_FrameGroundTime < 0.4f) {
      target = std::min(m_RPMBeforeLanding, P(kMaxRPMInAir) - P(kLandingDrop));
      up = down = 15000.0f;
    } else if (m_FrameGroundTime < 1.0f) {
      target = m_RPMBeforeLanding;
      up = 10000.0f;
    }
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow.
    target = std::clamp(target, P(kMinRPM), std::max(P(kMinRPM), upper));
    if (m_SoftSurfaceTime > 0.0f) {
      target *= m_SoftSurfaceTime < 0.5f ? P(kSoftShort) : P(kSoftLong);
      down = 6000.0f;
    }
  } else if (pedal > 0.1f) {
    target = LinearStep(0.0f, 1.0f, pedal) * P(kMaxRPMInAir);
    down = 8000.0f, up = 20000.0f;
  }
  if (!IsDead()) {
    if (IsNitroActive()) {
      // Added before the clamp below, so boost cannot pass the ceiling: on level terms 8000
      // becomes 9500 and is cut back to 9000 if that is the maximum.
      target += 1500.0f;
      if (m_WheelsOnGround && up == P(kRPMIncrease)) up *= 2.0f;
    }
    const float ceiling = m_WheelsOnGround ? P(kMaxRPM) : P(kMaxRPMInAir);
    target = std::clamp(target * slope, P(kMinRPM), std::max(P(kMinRPM), ceiling));
  }
  if (startRev && !reversing) up = 8000.0f;
  // Leaving reverse starts from idle at once instead of sinking there, since the reverse revs say
  // nothing about the forward speed.
  if (m_WasReversing && !reversing) m_FakeRPM = P(kMinRPM);
  // Moves at most one frame's worth and stops at the target: from 3000 towards 6000 at 4000 per
  // second, a frame of 0.02 seconds gives 3080.
  m_FakeRPM = target > m_FakeRPM ? std::min(target, m_FakeRPM + up * dt) : std::max(target, m_FakeRPM - down * dt);
  const int gearBefore = m_FakeGear;
  // A request for the current gear does nothing, so it makes no noise and keeps the time in gear.
  // The sound is asked for before the callers below rewrite m_FakeRPM, so its 1000 RPM threshold
  // judges the old gear's revs.
  const auto shiftTo = [&](int gear) {
    if (gear == m_FakeGear) return;
    m_FakeGear = gear;
    PlayGearShiftSound();
    m_TimeInGear = 0.0f;
  };
  if (running && (m_FrameGroundTime > 1.5f || v < 20.0f)) {
    if (reversing) {
      // Gear 0 is only a stepping stone: it makes shiftTo(1) see a change even from first gear, so
      // entering reverse is heard once and the following frames stay quiet.
      if (!m_WasReversing) m_FakeGear = 0;
      shiftTo(1);
    } else if (startRev) {
      shiftTo(1);
    } else if (m_TimeInGear > P(kMinTimeOnGear)) {
      // Shifting up needs the speed and the revs at the gear's top; 0.01 allows for rounding in
      // the RPM. Soft ground blocks it and fourth is the last gear. Afterwards the revs drop to
      // the new gear's minimum.
      if (v > P(kGearMaxSpeed) && m_FakeRPM + 0.01f > P(kGearMaxRPM) && m_SoftSurfaceTime <= 0.0f && m_FakeGear < 4) {
        shiftTo(m_FakeGear + 1);
        m_FakeRPM = PG(m_FakeGear, kGearMinRPM);
      } else if (v < P(kGearMinSpeed) && m_GroundTimeRun >= 1.0f && m_FakeGear > 1) {
        shiftTo(m_FakeGear - 1);
        // Without a pedal the revs stay where they are; with one they jump to the top of the lower
        // gear.
        if (pedal > 0.1f) m_FakeRPM = PG(m_FakeGear, kGearMaxRPM);
      }
    }
  } else if (reversing && !m_WasReversing) {
    m_FakeGear = 0;
    shiftTo(1);
  }
  if (m_FakeGear == gearBefore) m_TimeInGear += dt;
  m_WasReversing = reversing;
  m_PreviousThrottle = throttle;
  // Left untouched during the first second after touchdown, so the landing stages above recover to
  // the earlier revs rather than chase their own output.
  if (m_FrameGroundTime > 1.0f) m_RPMBeforeLanding = m_FakeRPM;
  return m_FakeRPM;
}

void RaceCar::PlayGearShiftSound() {
  // The sound is 2D and would seem equally near from any car, so apart from the player's only the
  // car the race camera follows, at full sound detail, may play it.
  const bool heard = IsLocalPlayerCar() || (GetSoundDetail(false) == 2 && race_car_sounds::IsRaceCameraOn(this));
  if (!heard || IsDead() || m_FakeRPM <= 1000.0f) return;
  SoundPlaySound2D(this, race_car_sounds::kGearShift, false, 1.0f, SoundGroups::kEngineSfx, 0);
}

// ---- sound set ----

void RaceCar::SetupSounds() {
  EngineSoundsQX* engineSounds = GetEngineSounds();
  // Saved on the first call only. The branch for other cars overwrites the name with "AI", and
  // saving again on a second call would lose the car's own set for good.
  if (!m_SoundsSetUp) m_OwnEngineSoundSet = m_sEngineSoundSet;
  m_SoundsSetUp = true;
  m_SoundsSetUpForPlayer = IsLocalPlayerCar();
  if (m_SoundsSetUpForPlayer) {
    if (engineSounds) engineSounds->SetVolume(1.0f);
    SetEngineSounds2D(true);
    SetEngineSoundPitchFactor(1.0f);
    // A car first set up as another's took the others' set: the player's
    // own comes back.
    m_sEngineSoundSet = m_OwnEngineSoundSet;
    // Runs UpdateSoundFX on a timer for the player's car alone, so the other cars do not search
    // the level for roadside objects.
    CallMethodEvery(&g_RaceCarUpdateSoundFXMethod, 0.1f, 0.1f);
  } else {
    // These cars share one sound set; a random pitch for each keeps a pack from sounding like a
    // single engine.
    SetEngineSoundPitchFactor(RaceRandom().FloatInRange(0.8f, 1.1f));
    if (engineSounds) engineSounds->SetVolume(1.0f);
    m_sEngineSoundSet = "AI";
  }
  LoadEngineSounds(m_sEngineSoundSet.c_str(), false);
  if (m_pCarSounds) m_pCarSounds->SetOwner(this);
  // A car is born muted; once its set is loaded the race has it on the
  // track, and from then on it is heard (hiding still suppresses it).
  SetSoundsEnabled(true);
}

// The race names its local racer after making the racers: the sounds and
// the parts' detail change over to the player's.
void RaceCar::OnLocalPlayerSetUp() {
  // Only a car already set up as another's has to be redone. One not yet set up asks
  // IsLocalPlayerCar itself when SetupSounds comes.
  if (m_SoundsSetUp && !m_SoundsSetUpForPlayer) SetupSounds();
  UpdatePartLodDistances();
}

// The roadside objects that play a fly-by; they come with the track's
// props and are found by class name.
void RaceCar::UpdateSoundFX() {
  if (GetSpeedKmh() < kFlyBySpeedKmh) return;
  CRTTI* record = FindGameClass(ISpeedSoundObject::kClassName);
  ILevel* level = GetLevel();
  if (!record || !level) return;
  for (IGSObject* object : level->FindObjectsInRadius(record, GetWorldPosition(), kFlyByReach)) {
    // Start is called again on every run while the object stays within reach, not once per pass.
    if (auto* target = dynamic_cast<ISpeedSoundObject*>(object)) target->Start(this);
  }
}

// ---- the wind of a jump ----

void RaceCar::UpdateJumpSounds() {
  using namespace race_car_sounds;
  if (!IsLocalPlayerCar() || IsReplayPlayingBack()) return;
  const float now = static_cast<float>(GetTime());
  if (GetAirTime() > 0.25f) {
    // m_JumpLanded works as an edge: the sounds start on the first frame past 0.25 seconds in the
    // air, and later frames of the same flight only refresh m_JumpTime. Shorter hops stay silent.
    if (m_JumpLanded) {
      SoundPlaySound2D(this, kJumpSound, false, 1.0f, SoundGroups::kVehicleSfx, 0);
      if (!SoundIsPlaying(m_JumpWindSound)) m_JumpWindSound = SoundPlaySound2D(this, kJumpWind, true, 1.0f, kJumpWindGroup, 0);
      if (!SoundIsPlaying(m_AfterJumpWindSound)) {
        m_AfterJumpWindSound = SoundPlaySound2D(this, kAfterJumpWind, true, 1.0f, kJumpWindGroup, 0);
      }
      // The wind swells in over two seconds of flight.
      SoundFadeGroup(kJumpWindGroup, 2.0f, 1.0f);
      s_JumpSoundPlaying = true;
      m_JumpLanded = false;
    }
    m_JumpTime = now;
    return;
  }
  // With fewer than two wheels down the landing is not decided yet, and the winds go on.
  if (CountWheelsOnGround() < 2) return;
  // The touchdown frame only starts the short fade. Stopping the loops here would cut them off
  // audibly, so a later call does it.
  if (!m_JumpLanded) {
    s_JumpSoundPlaying = false;
    SoundFadeGroup(kJumpWindGroup, 0.05f, 0.0f);
    m_JumpLanded = true;
    return;
  }
  // Waits until the 0.05 second fade is through: last in the air at 10.00, a call at 10.03 returns
  // and one at 10.06 stops both loops.
  if (now - m_JumpTime < 0.05f) return;
  for (int* handle : {&m_JumpWindSound, &m_AfterJumpWindSound}) {
    if (*handle == 0) continue;
    StopSound(*handle, 0.0f);
    DetachSound(*handle);
    *handle = 0;
  }
}

// ---- wheel bumps ----

void RaceCar::SetWheelSoundData(int count, const float* values, int* handles) {
  m_WheelSoundCount = std::clamp(count, 0, 4);
  // The arrays are kept by pointer, not copied: they must outlive their use here and hold at least
  // count entries. UpdateWheelSounds writes the sound handles back into the second one.
  m_WheelSoundValues = values;
  m_WheelSoundHandles = handles;
}

void RaceCar::UpdateWheelSounds() {
  const float speed = GetSpeedKmh();
  if (!m_WheelSoundHandles || !m_WheelSoundValues || m_bAirborne || IsDead() || speed < 20.0f || IsReplayPlayingBack()) {
    return;
  }
  const float s = LinearStep(0.0f, 100.0f, speed);
  const float now = static_cast<float>(GetTime());
  float sum = 0.0f;
  for (int i = 0; i < m_WheelSoundCount; ++i) {
    // A smaller reading is a harder bump: at 100 km/h a value of 20 gives 1, 40 gives 0.5 and 60
    // gives 0. Lower speed scales it down.
    const float b = LinearStep(-60.0f, -20.0f, -m_WheelSoundValues[i]) * s;
    // Added before the threshold, so bumps too weak for a wheel sound still count towards the
    // suspension sound.
    sum += b;
    if (b < 0.1f) continue;
    const float volume = std::clamp(b, 0.3f, 1.0f);
    int& handle = m_WheelSoundHandles[i];
    // A sound that is still running only follows the new volume. The camera shake below therefore
    // comes with the start of a bump sound, not on each frame of it.
    if (SoundIsPlaying(handle)) {
      SoundSetVolume(SoundGroups::kVehicleSfx, handle, volume);
      continue;
    }
    handle = m_SoundPlayer->PlayCategorySound(CSC_WHEEL, volume, false, true, SoundGroups::kVehicleSfx, now);
    CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
    if (camera && m_BumpShakeStrength > 0.0f && m_BumpShakeDuration > 0.0f) {
      const vec3 shake = GetUpVector() * (m_BumpShakeStrength * volume * 0.25f);
      camera->AddImpactShake(shake.x, shake.y, shake.z, m_BumpShakeDuration * 0.01f);
    }
  }
  // The mean over four wheels, even if fewer are set: one wheel at full strength gives 0.25, and a
  // sum of 0.4 or less stays silent.
  const float suspension = 0.25f * sum;
  if (suspension <= 0.1f) return;
  if (m_SoundPlayer->IsCategoryPlaying(CSC_SUSPENSION)) {
    m_SoundPlayer->SetCategoryVolume(CSC_SUSPENSION, suspension, SoundGroups::kVehicleSfx);
  } else {
    m_SoundPlayer->PlayCategorySound(CSC_SUSPENSION, suspension, false, true, SoundGroups::kVehicleSfx, now);
  }
}

// ---- boost, destruction, landing ----

void RaceCar::SetNitroSound(bool on) {
  const float now = static_cast<float>(GetTime());
  CarSoundsHelper& sounds = *m_SoundPlayer;
  if (IsLocalPlayerCar()) {
    if (!on) {
      // The cooldown needs m_NitroSoundOn, so it is heard once when the boost ends, while repeated
      // calls with false only stop sounds.
      if (m_NitroSoundOn) sounds.PlayCategorySound(CSC_NITRO_COOLDOWN, 1.0f, false, false, SoundGroups::kEngineSfx, now);
      sounds.StopCategorySound(CSC_NITRO, 0.3f);
      sounds.StopCategorySound(CSC_NITRO_LOOP, 0.3f);
      m_NitroSoundHandle = 0;
      m_NitroSoundOn = false;
      return;
    }
    // Fire-up and burst start once, but the calls with true have to go on during the boost: the
    // loop is started by a later call, when the burst is nearly over.
    if (!m_NitroSoundOn) {
      sounds.PlayCategorySound(CSC_NITRO_FIREUP, 1.0f, false, false, SoundGroups::kEngineSfx, now);
      m_NitroSoundHandle = sounds.PlayCategorySound(CSC_NITRO, 1.0f, false, false, SoundGroups::kEngineSfx, now);
      m_NitroSoundOn = true;
    }
    // The loop takes over before the burst runs out.
    const engine::sound::Start* burst = engine::Sound().GetStart(m_NitroSoundHandle);
    // A burst that can no longer be found counts as finished, with 0 left, and the loop starts at
    // once. A burst of 3 seconds hands over after 2.5.
    const float left = burst ? GetSoundDuration(burst->name.c_str()) - engine::Sound().GetPosition(m_NitroSoundHandle) : 0.0f;
    if (left < 0.5f) sounds.PlayCategorySound(CSC_NITRO_LOOP, 1.0f, true, true, SoundGroups::kEngineSfx, now);
    return;
  }
  if (!on) {
    sounds.StopCategorySound(CSC_NITRO_LOOP, 0.3f);
    m_NitroSoundOn = false;
    return;
  }
  m_NitroSoundOn = true;
  if (g_pGame && g_pGame->IsNetGame() && GetSoundDetail(false) != 0) {
    // Started silent and then raised to the boost strength, so another racer's loop does not come
    // in at full volume for a moment.
    const int handle = sounds.PlayCategorySound(CSC_NITRO_LOOP, 0.0f, true, true, SoundGroups::kEngineSfx, now);
    if (handle != 0) SoundSetVolume(SoundGroups::kVehicleSfx, handle, LinearStep(0.0f, 1.0f, m_BoostStrength));
  }
}

void RaceCar::SetDestroySound(bool on) {
  if (on) {
    m_SoundPlayer->PlayCategorySound(CSC_DESTROY, 1.0f, false, true, SoundGroups::kVehicleSfx,
                                     static_cast<float>(GetTime()));
  } else {
    m_SoundPlayer->StopCategorySound(CSC_DESTROY, 0.3f);
  }
}

// Plays at once, without the ground-time and repeat checks that PlayImpactSounds applies to its
// landing sounds.
void RaceCar::PlayLandSound() { m_SoundPlayer->PlayTypedSound(CSC_LAND, -1, -1, 1.0f, false, true); }
