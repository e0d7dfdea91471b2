// The race car's side of boost feats and stunts: the feats it spots itself
// (snail, wheelie, boost maniac), who may earn a feat or use a skill, and the
// states of the flips and the whip that the quad's stunt physics moves.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/TrackSensor.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIInterface IBoostFeatClient::s_RTTI("IBoostFeatClient");
CRTTIInterface IBoostFeatClientEx::s_RTTI("IBoostFeatClientEx");

namespace race_car_feats {
// Radians, compared with the magnitude of the stunt's rotation, so the sign of the turn does not
// matter.
constexpr float kBackFlipAngle = 2.3561945f;   // 135 degrees
constexpr float kFrontFlipAngle = 2.8274333f;  // 162 degrees
constexpr float kStuntCountDelay = 0.5f;
constexpr float kFlightForFeats = 0.5f;
// Centimetres per second to km/h: 1000 cm/s is 10 m/s, which gives 36 km/h.
constexpr float kCmsToKmh = 0.036f;
}  // namespace race_car_feats

// ---- who may earn what ----

bool RaceCar::IsCareerEventPlayed() const {
  const GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsTournamentEventRace();
}

// Gives null when the game logic is missing or does not implement the interface, so callers test
// the result before use.
ICareerUnlocks* RaceCar::GetCareerUnlocks() { return dynamic_cast<ICareerUnlocks*>(KelvoGame::GetKelvoLogic()); }

// Unlocks bind only the local player's car in an offline career event; a null racer and the other
// cases pass freely. In a career event with no unlock data the answer is no.
bool IsBoostFeatAvailable(RaceCar* racer, int feat) {
  if (!racer || racer->IsNetworkRace() || !racer->IsLocalPlayerCar()) return true;
  if (!racer->IsCareerEventPlayed()) return true;
  const ICareerUnlocks* career = RaceCar::GetCareerUnlocks();
  return career && career->IsBoostFeatUnlocked(feat);
}

bool IsSkillAvailable(RaceCar* racer, int skill) {
  if (!racer || racer->IsNetworkRace() || !racer->IsLocalPlayerCar()) return true;
  if (!racer->IsCareerEventPlayed()) return true;
  const ICareerUnlocks* career = RaceCar::GetCareerUnlocks();
  return career && career->IsSkillUnlocked(skill);
}

// ---- the feats the car spots ----

bool RaceCar::AreFrontWheelsOnGround() {
  // A missing wheel counts as off the ground, and so does the pair when just one of the two
  // touches.
  return m_apWheels[0] && m_apWheels[1] && m_apWheels[0]->m_bContactFlag && m_apWheels[1]->m_bContactFlag;
}

bool RaceCar::AreRearWheelsOnGround() {
  return m_apWheels[2] && m_apWheels[3] && m_apWheels[2]->m_bContactFlag && m_apWheels[3]->m_bContactFlag;
}

bool RaceCar::IsBoostFeatClientActive() {
  const GameModeKelvo* mode = GetRaceMode();
  const bool racing = mode && mode->IsRacing();
  // The override wins over both conditions, so it keeps the client active even during a respawn or
  // outside racing.
  return (m_RespawnReason == kRespawnReason_NONE && racing) || m_FeatOverride;
}

void RaceCar::UpdateBoostFeats(IBoostFeatManagerCalls* manager, float timeStep) {
  DetectTouchFeats(manager, timeStep);
  DetectMoreTouchFeats(manager, timeStep);
}

void RaceCar::DetectTouchFeats(IBoostFeatManagerCalls* manager, float timeStep) {
  const GameModeKelvo* mode = GetRaceMode();
  if (IsDead() || !mode || !mode->IsRacing()) {
    m_GroundTime = m_AirTime = m_LastAirTime = 0.0f;
    return;
  }
  const int racers = mode->GetRacerCount();
  // Places count from zero: in a field of four, place 3 is last. A lone racer is never last.
  const bool last = racers > 1 && GetPlace() + 1 == racers;
  if (CountWheelsOnGround() == 0) {
    m_GroundTime = 0.0f;
    m_AirTime += timeStep;
  } else {
    // Must read the flight time before the next line clears it. A 0.8 s flight is stored; a 0.3 s
    // hop leaves the earlier value standing.
    if (m_AirTime > race_car_feats::kFlightForFeats) m_LastAirTime = m_AirTime;
    m_AirTime = 0.0f;
    m_GroundTime += timeStep;
    m_LastGroundPosition = GetWorldPosition();
  }
  // The air and ground clocks above run without a manager; the wheelie clock below does not.
  if (!manager) return;
  const int type = mode->GetGameModeType();
  if (type == 0 || type == 1) {
    const ICareerUnlocks* career = GetCareerUnlocks();
    const bool open = IsNetworkRace() || !IsLocalPlayerCar() || !IsCareerEventPlayed() ||
                      (career && career->IsBoostFeatUnlocked(SNAIL));
    // While the feat is open, the last-placed car touches it on each update, and any other place
    // restarts its repeat timer. While it is locked, neither call is made.
    if (open && last) manager->TouchFeat(this, SNAIL);
    if (open && !last) manager->RestartRepeatTimer(SNAIL);
  }
  if (AreRearWheelsOnGround() && !AreFrontWheelsOnGround() && GetSpeedKmh() > manager->GetFeatMinSpeed(WHEELIE)) {
    // The wheelie is timed even when the feat is locked; the unlock decides only whether the
    // manager hears of it.
    m_WheelieTime += timeStep;
    if (::IsBoostFeatAvailable(this, WHEELIE)) manager->TouchFeat(this, WHEELIE);
  } else {
    m_WheelieTime = 0.0f;
  }
}

void RaceCar::CheckBoostManiac() {
  const GameModeKelvo* mode = GetRaceMode();
  auto* manager = mode ? race_casts::LiveCast<IBoostFeatManagerCalls>(mode->GetBoostFeatManager()) : nullptr;
  if (!manager || manager->GetFeatTime(BOOST_MANIAC) > m_NitroHeldTime) return;
  // The held time is spent before the speed test, so a car that is too slow must hold the nitro
  // for the whole feat time again.
  m_NitroHeldTime = 0.0f;
  const vec3 velocity = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  const float speed = velocity.Length() * race_car_feats::kCmsToKmh;
  if (!(manager->GetFeatMaxSpeed(BOOST_MANIAC) < speed)) return;
  if (IsLocalPlayerCar() && !IsNetworkRace() && IsCareerEventPlayed()) {
    const ICareerUnlocks* career = GetCareerUnlocks();
    if (!career || !career->IsBoostFeatUnlocked(BOOST_MANIAC)) return;
  }
  manager->InvokeFeat(this, BOOST_MANIAC, -1.0f);
}

// ---- stunts ----

void RaceCar::ResetStunt() {
  // These two choices outlive the reset; everything else in the stunt's working data returns to
  // its defaults.
  const bool side = m_Stunt.side, variant = m_Stunt.variant;
  m_Stunt = StuntWork{};
  m_Stunt.side = side;
  m_Stunt.variant = variant;
}

void RaceCar::StartBackFlip() {
  // Turning from a front flip into a back flip drops the rotation gathered so far, while a
  // repeated call during a back flip keeps it.
  if (m_StuntState == 2) ResetStunt();
  m_StuntState = 1;
  if (IsNitroActive()) return;
  // Lifts the tank to at least 5% of capacity and never lowers it: with a capacity of 100, 2
  // becomes 5 and 40 stays 40.
  m_Nitro = std::max(m_Nitro, 0.05f * m_NitroCapacity);
  PlayBoostKick(0.01f);
  m_StuntBoosted = true;
}

void RaceCar::StartFrontFlip() {
  if (m_StuntState == 1) ResetStunt();
  m_StuntState = 2;
  if (IsNitroActive()) return;
  m_Nitro = std::max(m_Nitro, 0.05f * m_NitroCapacity);
  PlayBoostKick(0.01f);
  m_StuntBoosted = true;
}

void RaceCar::StartFreestyleFlip(bool variant) {
  m_Stunt.progress = 0.0f;
  m_StuntState = 3;
  vec3 along = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  along.y = 0.0f;
  // A car with almost no horizontal speed has no usable direction, and the guard avoids dividing
  // by a length near zero.
  if (along.Length() > 1e-6f) along.Normalize();
  m_Stunt.referenceA = along;
  m_Stunt.referenceB = HasPhysicsBind() ? OdePhysicsBind()->GetBodyAngularVelocity(m_hChassisBody) : vec3();
  m_Stunt.progressFlag = false;
  m_Stunt.variant = variant;
}

void RaceCar::StartWhip(bool side) {
  m_Stunt.side = side;
  m_StuntState = 4;
  // A contact flag left from an earlier stunt would make UpdateStunts respawn the rider on
  // landing.
  m_Stunt.progressFlag = m_Stunt.contactFlag = false;
  m_Stunt.progress = 0.0f;
  vec3 along = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
  along.y = 0.0f;
  if (along.Length() > 1e-6f) along.Normalize();
  m_Stunt.referenceA = along;
}

bool RaceCar::IsBackFlipDone() {
  return m_StuntState == 1 && m_Stunt.progressFlag && std::fabs(m_Stunt.rotation) > race_car_feats::kBackFlipAngle;
}

bool RaceCar::IsFrontFlipDone() {
  return m_StuntState == 2 && m_Stunt.progressFlag && std::fabs(m_Stunt.rotation) > race_car_feats::kFrontFlipAngle;
}

void RaceCar::CheckStuntCompletion() {
  // Records flips only. A whip, state 4, never becomes a completed stunt.
  if (IsBackFlipDone() || IsFrontFlipDone() || (m_StuntState == 3 && m_Stunt.progressFlag && m_Stunt.progress > 0.5f)) {
    m_CompletedStunt = m_StuntState;
  }
}

namespace race_car_feats {
// The statistic needs a race mode, but the counter and the reward do not. The working data is
// reset last, after the reward call.
void CountStunt(RaceCar& car, int& counter, int stunt) {
  ++counter;
  car.m_StuntState = 0;
  const GameModeKelvo* mode = car.GetRaceMode();
  if (IRaceStatistics* statistics = mode ? mode->GetRaceStatistics() : nullptr) statistics->AddStatistic("STUNTS", 1.0f);
  car.OnStuntReward(stunt);
  car.ResetStunt();
}
}  // namespace race_car_feats

void RaceCar::CompleteBackFlip() { race_car_feats::CountStunt(*this, m_BackFlipCount, 1); }
void RaceCar::CompleteFrontFlip() { race_car_feats::CountStunt(*this, m_FrontFlipCount, 2); }
void RaceCar::CompleteFreestyleFlip() { race_car_feats::CountStunt(*this, m_FreestyleFlipCount, 3); }

void RaceCar::UpdateStunts(float frameTime) {
  if (m_bAirborne) {
    // Leaving the ground again restarts the landing delay, but a stunt already completed stays
    // pending through the bounce unless another completed one replaces it.
    m_SinceLanding = 0.0f;
    if (m_StuntState != 0) m_Stunt.airTime += frameTime;
    return;
  }
  m_SinceLanding += frameTime;
  if (m_StuntState != 0) {
    // Has to run before the state and working data are cleared below, since it judges the flip by
    // them.
    CheckStuntCompletion();
    // A whip that touched down on its side throws the rider.
    if (m_StuntState == 4 && m_Stunt.contactFlag) Respawn(race_mode::kRespawnDamage, false, false);
    m_StuntState = 0;
    ResetStunt();
  }
  if (m_SinceLanding <= race_car_feats::kStuntCountDelay) return;
  // The stunt gets one chance: at the first grounded update past the delay all four wheels must
  // touch, otherwise the line after this block discards it uncounted.
  if (IsLocalPlayerCar() && CountWheelsOnGround() == 4) {
    if (m_CompletedStunt == 1) CompleteBackFlip();
    if (m_CompletedStunt == 2) CompleteFrontFlip();
    if (m_CompletedStunt == 3) CompleteFreestyleFlip();
  }
  m_CompletedStunt = 0;
}

// A sensor may take itself off the list (a gate once collected, a landing
// zone once granted), so the ids are read from a copy; one the level has
// deleted meanwhile is no longer found and is dropped.
void RaceCar::RunPendingSensors() {
  int held[4];
  std::copy(std::begin(m_PendingSensors), std::end(m_PendingSensors), held);
  for (int id : held) {
    if (id <= 0) continue;
    auto* sensor = dynamic_cast<sensor_Track*>(engine::ObjectManager().FindObjectByID(id));
    if (!sensor) {
      // The cast also fails for an object that is not a track sensor, so such an id is dropped
      // too. Every slot holding the id is cleared.
      std::replace(std::begin(m_PendingSensors), std::end(m_PendingSensors), id, 0);
      continue;
    }
    sensor->OnSensorHook(this);
  }
}
