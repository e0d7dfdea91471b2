// The race car's side of a crash seen from the screen: the black screen of a
// respawn with the time that runs faster behind it, the camera shakes, the
// in-air effect objects, the places the car last stood on valid ground, and
// the collide flags the quad and remote cars keep aside.
#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_world.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Track/Sensors/TrackSensor.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_time {
// The sound that goes with the black screen; SetBlackScreen plays it at the moment the screen
// comes up, not while it stays up.
constexpr const char* kBlackScreenSound = "zephy_screen.wav";
constexpr float kBlackScreenFade = 0.5f;
constexpr float kShowExtra = 0.1f;
constexpr float kValidPosPeriod = 0.2f;
constexpr float kGroundCheckValue = 0.02f;
constexpr float kGroundReach = 300.0f;
// Takes the place of a distance when a ground probe finds nothing. It lies far beyond the 300
// units a probe reaches, so a real hit cannot be mistaken for it.
constexpr float kNoGround = 10000.0f;
constexpr uint8_t kAllGroups = 255;
constexpr uint32_t kGroundTraceMask = 41;
constexpr uint32_t kGroundTraceFlags = 768;
constexpr float kZoneSoundInterval = 5.0f;
constexpr float kZoneSoundVolume = 1.5f;
constexpr int kRaceOverState = 7;
constexpr int kZoneShortcut = 0;
constexpr int kZoneRecharge = 1;

// Turns a member method into a plain function that takes the base object, which is the form the
// method table below stores. Each method gets its own instance at compile time, and an object that
// the cast turns away is ignored.
template <void (RaceCar::*Method)()>
void Entry(CRTTIObject* object) {
  if (auto* car = race_casts::LiveCast<RaceCar>(object)) (car->*Method)();
}

// Null when the car has no camera or one of another class; both shake methods then do nothing.
CarCameraOffRoad* ChaseCamera(RaceCar* car) { return dynamic_cast<CarCameraOffRoad*>(car->GetCamera()); }
}  // namespace race_car_time

// Ties a text name to the method through its Entry instance. The text is separate from the C++
// identifier, so renaming the method in code does not change the name it is registered under.
const CRTTIVoidMethod g_RaceCarShowBlackScreenMethod(
    &RaceCar::s_RTTI, "ShowBlackScreenAndSpeedUpTime",
    &race_car_time::Entry<&RaceCar::ShowBlackScreenAndSpeedUpTime>);
const CRTTIVoidMethod g_RaceCarHideBlackScreenMethod(
    &RaceCar::s_RTTI, "HideBlackScreenAndSlowDownTime",
    &race_car_time::Entry<&RaceCar::HideBlackScreenAndSlowDownTime>);
const CRTTIVoidMethod g_RaceCarControlTimeMethod(&RaceCar::s_RTTI, "ControlTime",
                                                 &race_car_time::Entry<&RaceCar::ControlTime>);
const CRTTIVoidMethod g_RaceCarUpdateValidPosMethod(&RaceCar::s_RTTI, "UpdateValidPosOnGround",
                                                    &race_car_time::Entry<&RaceCar::UpdateValidPosOnGround>);

// ---- black screen and time ----

HUDKelvoBlackScreen* RaceCar::GetBlackScreenHud() const {
  // Each link may be missing, so a null mode or a null HUD manager ends in a null screen, and
  // callers have to test for it.
  const GameModeKelvo* mode = GetRaceMode();
  const HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  return hud ? hud->GetBlackScreen() : nullptr;
}

void RaceCar::ResetHudShake() const {
  const GameModeKelvo* mode = GetRaceMode();
  HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  if (HUDScreen* screen = hud ? hud->GetFirstHUDScreen() : nullptr) screen->ResetShake();
}

// Finds the racer's network record in two steps. The object's run-time type is first held against
// the net player class, which is looked up by name, and then the object is cast to the record
// interface. The result is null outside a network game, so callers test the pointer instead of
// asking about the game type.
IRacerNetRecord* RaceCar::GetNetRecord() {
  if (!race_car_net::InNetworkGame()) return nullptr;
  IGSObject* record = GetNetPlayer();
  CRTTI* netPlayer = FindGameClass(race_car_net::kNetPlayerClassName);
  if (!record || !netPlayer || !record->GetRTTI()->FromClass(netPlayer)) return nullptr;
  return dynamic_cast<IRacerNetRecord*>(record);
}

// Shows or hides the black screen for this car, but acts on changes only, so it may be called
// repeatedly with the same value. The car has to be the viewed racer, and also the player's
// vehicle unless the mode has a respawn override.
void RaceCar::SetBlackScreen(bool show, float timeScale, float extra) {
  (void)extra;
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsViewedRacer(this)) return;
  // A respawn hands its delay in here: the countdown shows that, whatever
  // becomes of the time scale.
  const float penaltySeconds = timeScale;
  if (GetVehicleParams().SlowMotionOnCrashTimeMult == 1.0f) timeScale = 1.0f;
  if (!mode->IsPlayerVehicle(this) && !mode->IsRespawnOverride()) return;
  HUDKelvoBlackScreen* screen = GetBlackScreenHud();
  ResetHudShake();
  // A delay of -1 switches the screen off for this vehicle; the network record further down is
  // still told about the show or hide.
  if (GetVehicleParams().RespawnScreenDelay != -1.0f) {
    // Testing IsShown keeps a repeated call from restarting the countdown and playing the sound
    // again while the screen is up.
    if (show && screen && !screen->IsShown()) {
      SoundPlaySound2D(this, race_car_time::kBlackScreenSound, false, 1.0f, SoundGroups::kEnvironmentSfx, 0);
      screen->StartCountdown(penaltySeconds, race_car_time::kBlackScreenFade);
      screen->Show();
      // Remembers that this car raised the screen. The hide branch asks for this flag, so a car
      // does not take down a screen it found already shown.
      m_BlackScreen = true;
    } else if (!show && m_BlackScreen) {
      // The flag is cleared below even when the HUD has gone in the meantime; otherwise the car
      // would go on counting as blacked out and OnSpecialZone would stay silent.
      if (screen && screen->IsShown()) screen->Hide();
      m_BlackScreen = false;
    }
  }
  // With a respawn override the call may concern a car that is not the player's, so the network
  // record is left alone.
  if (mode->IsRespawnOverride()) return;
  if (IRacerNetRecord* record = GetNetRecord()) record->SetBlackScreenShown(show);
}

// Copies six values into each array. The sizes in the signature are not checked by the compiler,
// so the caller has to provide room for six floats in both.
void RaceCar::GetCrashPostProcess(float glow[6], float motionBlur[6]) const {
  const VehicleParams& params = GetVehicleParams();
  std::copy(params.GlowPostProcess, params.GlowPostProcess + 6, glow);
  std::copy(params.MotionBlurPostProcess, params.MotionBlurPostProcess + 6, motionBlur);
}

void RaceCar::ShowBlackScreenAndSpeedUpTime() { SetBlackScreen(true, m_RespawnTimeScale, race_car_time::kShowExtra); }

// The two numbers have no effect when hiding, because the countdown is started in the show branch
// alone.
void RaceCar::HideBlackScreenAndSlowDownTime() { SetBlackScreen(false, 1.0f, 0.0f); }

// Hands the car's time scale to the engine variable, which acts on the game as a whole and not on
// this car alone. For that reason it is limited to the player's vehicle or a respawn override, and
// is left alone in a network game.
void RaceCar::ControlTime() {
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || race_car_net::InNetworkGame()) return;
  if (!mode->IsPlayerVehicle(this) && !mode->IsRespawnOverride()) return;
  // A car that has finished may still set the scale back to 1, but can no longer set another one.
  if (HasFinished() && m_RespawnTimeScale != 1.0f) return;
  if (g_pGame) g_pGame->SetEngineVariable("TimeScale", m_RespawnTimeScale);
}

// ---- valid ground ----

void RaceCar::UpdateValidPosOnGround() {
  // Fills the slots with the last valid ground position first, then puts the present position in
  // slot 2 while the car is alive. The order matters, as the loop would overwrite slot 2; a dead
  // car keeps the valid position there too.
  for (vec3& position : m_ValidGroundPositions) position = m_LastValidGroundPos;
  if (!IsDead()) m_ValidGroundPositions[2] = GetWorldPosition();
}

// ---- camera shakes ----

void RaceCar::StartCrashCameraShake(float strength, float duration, float spin) {
  CarCameraOffRoad* camera = race_car_time::ChaseCamera(this);
  if (!camera) return;
  // Clamped before use, since the strength becomes the length of the direction vector below and
  // also enters the weight.
  strength = std::clamp(strength, 0.0f, 1.0f);
  vec3 direction = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  // A standing car has no direction; the test avoids dividing by a zero length.
  if (direction.Length() > 0.0f) direction.Normalize();
  direction = direction * strength;
  // A positive duration picks the weighted shake, with one weight for the three axes. A strength
  // of 0.8 and a spin of 0.5 give 0.4, while a spin of 2 gives 1.6, which is cut to 1.
  if (duration > 0.0f) {
    const float weight = std::clamp(strength * spin, 0.0f, 1.0f);
    camera->AddImpactShakeWeighted(direction.x, direction.y, direction.z, vec3(weight, weight, weight), duration);
  } else {
    camera->AddLightImpactShake(direction.x, direction.y, direction.z);
  }
}

void RaceCar::StartBadLandingShake(float strength, const vec3& position) {
  if (CarCameraOffRoad* camera = race_car_time::ChaseCamera(this)) camera->AddOscillatingKick(strength, position);
}

// ---- ground below the car ----

void RaceCar::MeasureGroundDistances() {
  using namespace race_car_time;
  m_GroundCheckValue = kGroundCheckValue;
  ILevel* level = GetLevel();
  const vec3 down(0.0f, -1.0f, 0.0f);
  const auto probe = [&](int wheelIndex, SCollision& hit) {
    // A missing level, wheel or physics body counts the same as finding no ground, so the code
    // below needs no case of its own for it.
    if (!level || !GetWheel(wheelIndex) || !HasPhysicsBind()) return false;
    // The wheel objects ride along in the physics; its body is where the wheel is.
    const vec3 from = OdePhysicsBind()->GetBodyPosition(m_ahWheelBody[wheelIndex]);
    vec3 to = from + down * kGroundReach;
    return level->Raytrace(kAllGroups, &hit, from, to, kTraceControlObjects | kTraceStatic, this, kGroundTraceMask,
                           kGroundTraceFlags);
  };
  // Both probes share this record. Its fields are read just after the probe that filled them has
  // reported a hit, so nothing from wheel 0 ends up in wheel 2's result.
  SCollision hit;
  m_GroundDistances.first = probe(0, hit) ? hit.distance : kNoGround;
  if (probe(2, hit)) {
    m_GroundDistances.second = hit.distance;
    m_GroundDistances.hitPoint = hit.position;
  } else {
    m_GroundDistances.second = kNoGround;
    // Without a hit this is the downward direction (0, -1, 0) and not a place in the world; a
    // second distance of 10000 tells the two cases apart.
    m_GroundDistances.hitPoint = down;
  }
}

// ---- sensors and special zones ----

void RaceCar::SetCurrentSensor(sensor_Track* sensor) {
  GameModeKelvo* mode = GetRaceMode();
  if (mode && mode->IsPlayerVehicle(this)) {
    // The old sensor is told before the new one, and m_CurrentSensor changes after both calls, so
    // a sensor that asks the car during either call still gets the old one. Passing null leaves
    // without entering.
    if (auto* previous = dynamic_cast<IRaceCurrentSensor*>(m_CurrentSensor)) previous->OnCurrentSensorLeave(this);
    if (auto* next = dynamic_cast<IRaceCurrentSensor*>(sensor)) next->OnCurrentSensorEnter(this);
  }
  m_CurrentSensor = sensor;
  if (!IsInPlay()) return;
  IRacerNetRecord* record = GetNetRecord();
  const auto* indexed = dynamic_cast<IRaceCurrentSensor*>(sensor);
  // An index of -1 reports that the car is at no indexed sensor.
  if (record) record->SetCurrentSensorIndex(indexed ? indexed->GetSensorIndex() : -1);
}

// Announces a zone when the player's car comes into it from outside, and remembers the zone in
// every case. A null zone means the car has left, which makes the next entry count as new.
void RaceCar::OnSpecialZone(IGSObject* zone) {
  using namespace race_car_time;
  GameModeKelvo* mode = GetRaceMode();
  const float now = static_cast<float>(GetTime());
  const auto* special = dynamic_cast<const IRaceSpecialZone*>(zone);
  // Needs m_SpecialZone to be null, so passing straight from one zone into another stays silent.
  // After a sound at 12 seconds, an entry at 16 is silent and one at 17 is heard.
  if (special && !m_SpecialZone && mode && mode->IsPlayerVehicle(this) &&
      now - m_SpecialZoneSoundTime >= kZoneSoundInterval && mode->GetRaceState() != kRaceOverState &&
      !m_BlackScreen) {
    const int kind = special->GetZoneKind();
    if (kind == kZoneShortcut || kind == kZoneRecharge) {
      const bool shortcut = kind == kZoneShortcut;
      SoundPlaySound2D(this, shortcut ? "Shortcut.wav" : "Recharge.wav", false, kZoneSoundVolume,
                       SoundGroups::kEnvironmentSfx, 0);
      SoundPlayExclusive(shortcut ? "commentator_shortcut_available.wav" : "commentator_recharge_available.wav", this,
                         false);
      // Set for the two announced kinds alone, so a zone of another kind does not hold back the
      // next announcement.
      m_SpecialZoneSoundTime = now;
    }
  }
  // Stored even when no sound was played. A car waiting in the zone until the interval has passed
  // therefore hears nothing; it has to leave and come back.
  m_SpecialZone = zone;
}

// ---- collide flags ----

namespace race_car_time {
// Geometries are numbered chassis boxes first, then wheels: the first wheel
// geometry tells how many chassis boxes there are.
int ChassisGeomCount(const IOdePhysicsBind* bind) {
  for (int i = 0; i < 4; ++i) {
    // A wheel without a geometry gives a negative number and is skipped. If wheel 1 has geometry
    // 7, the chassis has 7 - 1 = 6 boxes, numbered 0 to 5.
    const int geom = bind->GetWheelGeom(i);
    if (geom >= 0) return geom - i;
  }
  // With no wheel geometry at all the count is 0, and saving or clearing then passes over the
  // chassis.
  return 0;
}
}  // namespace race_car_time

void RaceCar::SaveWheelCollideFlags() {
  if (!HasPhysicsBind()) return;
  const IOdePhysicsBind* bind = OdePhysicsBind();
  m_SavedWheelCollideFlags.resize(4);
  for (int i = 0; i < 4; ++i) {
    const int geom = bind->GetWheelGeom(i);
    // A missing wheel stores 0 to keep the places in step with the wheel numbers;
    // RestoreCollideFlags skips a wheel that has no geometry.
    m_SavedWheelCollideFlags[static_cast<size_t>(i)] = geom >= 0 ? bind->GetGeomCollideFlags(geom) : 0;
  }
}

// Keeps one set of flags and overwrites it on each call. It has to run before ClearCollideFlags,
// because saving afterwards would store the zeros.
void RaceCar::SaveCollideFlags() {
  if (!HasPhysicsBind()) return;
  const IOdePhysicsBind* bind = OdePhysicsBind();
  const int chassis = race_car_time::ChassisGeomCount(bind);
  m_SavedCollideFlags.resize(static_cast<size_t>(chassis));
  for (int geom = 0; geom < chassis; ++geom) m_SavedCollideFlags[static_cast<size_t>(geom)] = bind->GetGeomCollideFlags(geom);
  SaveWheelCollideFlags();
}

// Goes by the sizes of the saved lists, so it changes nothing when nothing was saved. Wheel
// geometries are looked up again rather than remembered.
void RaceCar::RestoreCollideFlags() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  for (size_t geom = 0; geom < m_SavedCollideFlags.size(); ++geom) {
    bind->SetGeomCollideFlags(static_cast<int>(geom), m_SavedCollideFlags[geom]);
  }
  for (size_t i = 0; i < m_SavedWheelCollideFlags.size() && i < 4; ++i) {
    const int geom = bind->GetWheelGeom(static_cast<int>(i));
    if (geom >= 0) bind->SetGeomCollideFlags(geom, m_SavedWheelCollideFlags[i]);
  }
}

// Sets the flags of chassis and wheels to 0 and leaves the saved lists as they are, so that
// RestoreCollideFlags can undo it.
void RaceCar::ClearCollideFlags() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const int chassis = race_car_time::ChassisGeomCount(bind);
  for (int geom = 0; geom < chassis; ++geom) bind->SetGeomCollideFlags(geom, 0);
  for (int i = 0; i < 4; ++i) {
    const int geom = bind->GetWheelGeom(i);
    if (geom >= 0) bind->SetGeomCollideFlags(geom, 0);
  }
}
