// The rider's pose from what its quad does: the animation state it asks its
// graph for, the spine's sway from pushes on the quad, the pelvis against
// the quad's roll and the hands on the bars.

#include <algorithm>
#include <cmath>

#include "foundation/RuntimeRand.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/DriverVehicle.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/Rider/RiderLimbSolver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace rider_anim {

// One km/h is 100000 cm / 3600 s = 27.78 cm/s, so the speeds compared in this file are in cm/s: a
// recorded 36 km/h becomes 1000.
constexpr float kCmsPerKmh = 27.777779f;
// Frame steps longer than this are taken as this for the smoothing.
constexpr float kMaxStep = 0.05f;
// The edges differ: a lean of exactly -0.25 still counts as straight, while exactly 0.25 already
// counts as right.
constexpr float kLeanDeadZone = 0.25f;
constexpr float kHardLeanTime = 0.6f;
constexpr float kHardLeanSpeed = 1000.0f;
constexpr float kBackwardSpeed = -150.0f;
constexpr float kSwayStartTime = 0.75f;
constexpr float kMinPush = 100.0f;
constexpr float kReplayPush = 200.0f;

// The numbers are the ids passed to the graph, so they must match its states. The first three
// double as the lean code that ByLean reads: 0 straight, 1 right, 2 left.
enum State : int {
  kFront = 0,
  kRight = 1,
  kLeft = 2,
  kRightHard = 3,
  kLeftHard = 4,
  kRightHardBalance = 5,
  kLeftHardBalance = 6,
  kAirFront = 7,
  kAirRight = 8,
  kAirLeft = 9,
  kFrontFlip = 10,
  kBackFlip = 11,
  kAirPushFront = 12,
  kAirPullFront = 13,
  kBoostStart = 18,
  kBoostLeft = 19,
  kBoostFront = 20,
  kBoostRight = 21,
  kBrakeLeft = 22,
  kBrakeFront = 23,
  kBrakeRight = 24,
  kBackwardLeft = 25,
  kBackwardFront = 26,
  kBackwardRight = 27,
  kPushFront = 28,
  kPullFront = 29,
  kWheelie = 30,
  kWheeliePush = 31,
  kOvertakingRight = 32,
  kOvertakingLeft = 33,
  kFrontIdle = 35,
  kWin = 36,
  kLose = 37,
  kFppFront = 43,
  kBuggyFront = 44,
  kTrickFreshAir = 45,
  kTrickWhipLeft = 46,
  kTrickWhipRight = 47,
  kPowerJumpPrepare = 48,
  kPowerJumpPose = 49,
  kPowerJumpTakeOff = 50,
};

constexpr const char* kPowerJumpVoice = "player_power_jump_voice.wav";

RaceCar* CarOf(ModelObject* car) { return race_casts::LiveCast<RaceCar>(car); }

constexpr int kFullSoundDetail = 2;

// The race camera follows this car from its rider's eyes and goes back to
// that view, and is not showing a boost.
bool IsFirstPersonReturnView(RaceCar* car) {
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  return camera && camera->m_ReturnView == CarCameraOffRoad::kFirstPersonView && !camera->m_TargetBoosting &&
         camera->GetTarget() == static_cast<IGSObject*>(car) && car->GetSoundDetail(false) == kFullSoundDetail;
}

// The vehicle's set-up picks the other kind of rider.
bool RidesKindOne(RaceCar* car) {
  const auto* quad = race_casts::LiveCast<const RaceCarQuad>(car);
  return quad && quad->GetVehicleKind();
}

bool Touches(RaceCar* car, int wheel) {
  // A missing wheel counts as not touching, so it can make the front look free but can't make the
  // rear look loaded.
  Wheel* w = car->GetWheel(wheel);
  return w && w->m_bContactFlag;
}

// By lean code 1 (right), 2 (left), 0 (straight).
int ByLean(int leanCode, int right, int left, int straight) {
  // Codes other than 1 and 2 fall to straight. A base of kPushFront (28) while braking therefore
  // gives kBrakeFront.
  return leanCode == 1 ? right : leanCode == 2 ? left : straight;
}

// Above 300 only half of the excess counts.
float Soften(float x) {
  // The sign is kept: 500 becomes 400 and -500 becomes -400. An input of 1000, the side limit of
  // the sway, becomes 650.
  const float size = std::fabs(x);
  if (size <= 300.0f) return x;
  return std::copysign(300.0f + (size - 300.0f) * 0.5f, x);
}

}  // namespace rider_anim

using namespace rider_anim;

void RaceCarDriver::UpdateAnimation() {
  RaceCar* car = CarOf(m_Car);
  if (!car) return;
  const bool inAir = car->IsAirborne();
  // Brake pressure alone isn't enough: the car must be on the ground, in a gear above 0 and moving
  // faster than 100. Replay playback replaces this result with the recorded flag.
  bool braking = !inAir && car->GetGear() > 0 && car->GetChassisSpeed() > 100.0f && car->GetBrake() > 0.3f;
  bool boosting = car->IsNitroActive();
  float speed = 0.0f;
  float step = GetTimeDelta();
  // In playback the motion comes from the recording, not from the physics body. With neither a
  // replay nor a physics bind, speed stays 0.
  if (IsReplayPlayingBack()) {
    speed = car->m_RecordedSpeedKmh * kCmsPerKmh;
    if (car->m_RecordedReversing) speed = -speed;
    braking = car->m_RecordedBraking;
    boosting = car->m_RecordedBoosting;
    step = car->m_ReplayStep;
  } else if (car->HasPhysicsBind()) {
    const vec3 v = car->OdePhysicsBind()->GetBodyVelocity(car->m_hChassisBody);
    speed = v.Length();
    // The size is the full velocity length and the direction along the quad gives just the sign,
    // so a sideways slide still counts at full speed.
    if (Dot(v, car->GetForwardVector()) < 0.0f) speed = -speed;
  }
  // The cap reaches just the smoothing in UpdateLeanInputs. The timers in the selection methods
  // read GetTimeDelta themselves and count the whole frame.
  step = std::min(step, kMaxStep);
  // This must run before SelectAnimState, which reads the m_Lean and m_SmoothedPressure written
  // here.
  UpdateLeanInputs(car->GetSteerInput(), car->PressureInput, step);
  SelectAnimState(inAir, braking, boosting, speed);
}

void RaceCarDriver::UpdateLeanInputs(float steer, float pressure, float step) {
  RaceCar* car = CarOf(m_Car);
  GameModeKelvo* mode = car ? car->GetRaceMode() : nullptr;
  const bool player = mode && mode->IsPlayerVehicle(car);
  // Steering saturates early: the player's quad reaches full target at 0.2 of steer, others at
  // 0.1.
  const float target = std::clamp((player ? 5.0f : 10.0f) * steer, -1.0f, 1.0f);
  // A step of 0.05 gives a rate of 0.3, so the smoothed values close 30% of the gap and don't
  // overshoot.
  const float rate = std::fabs(step) * 6.0f;
  m_SmoothedSteer.x += rate * (target - m_SmoothedSteer.x);
  // Pressure below 0.4 is treated as none. The pose tests need 0.5 after smoothing, so a steady
  // 0.45 gets through here but doesn't bring a push or pull pose.
  const float wanted = std::fabs(pressure) >= 0.4f ? pressure : 0.0f;
  m_SmoothedPressure.x += rate * (wanted - m_SmoothedPressure.x);
  // NaN would feed back into itself through the smoothing on every later frame, so it is cleared
  // here.
  if (std::isnan(m_SmoothedPressure.x)) m_SmoothedPressure.x = 0.0f;
  m_SmoothedThird.x += rate * (0.0f - m_SmoothedThird.x);
  const bool ai = car && car->IsAIDriven();
  // Positive is right. The lean is not smoothed: an AI rider uses the saturated steer target,
  // others the difference of the two steer inputs.
  m_Lean = ai ? target : m_SteerRightInput - m_SteerLeftInput;
}

// The cases that decide the state before the vehicle's motion does; true
// when the choice is over.
bool RaceCarDriver::SelectEarlyState() {
  // The car is used without a null test here and in the helpers below; SelectAnimState returns
  // before calling them when there is no car or race mode.
  RaceCar* car = CarOf(m_Car);
  // For 0.2 s after a respawn the choice counts as made though no state is asked for, so the
  // current pose stays.
  if (GetTime() - car->m_RespawnTime < 0.2) return true;
  if (m_AnimGraph && m_AnimGraph->UsesFppAnim() && IsFirstPersonReturnView(car)) {
    RequestAnimState(kFppFront, false, true);
    return true;
  }
  if (RidesKindOne(car)) {
    RequestAnimState(kBuggyFront, false, true);
    return true;
  }
  if (SelectPowerJump(car)) return true;
  const int trick = car->m_StuntState;
  if (trick == 3) {
    RequestAnimState(kTrickFreshAir, false, false);
    return true;
  }
  if (trick == 4 && car->IsWhipWithFlag()) {
    RequestAnimState(car->m_Stunt.side ? kTrickWhipRight : kTrickWhipLeft, false, false);
    // Set again on each frame of the whip, so it runs out 0.5 s after the last one. Until then
    // SelectAirBase shows the straight air pose in place of a side lean.
    m_PoseHoldTimer = 0.5f;
    return true;
  }
  return false;
}

// The player's power jump: crouch (48) while the rider pulls back at speed,
// hold the pose (49) until the quad leaves the ground, then take off (50).
bool RaceCarDriver::SelectPowerJump(RaceCar* car) {
  GameModeKelvo* mode = car->GetRaceMode();
  auto* quad = race_casts::LiveCast<RaceCarQuad>(car);
  if (!mode || !quad || !mode->IsPlayerVehicle(car)) return false;
  // Without a graph this stays 0, so the default case below can't start a power jump.
  const float inState = m_AnimGraph ? m_AnimGraph->GetTimeInState() : 0.0f;
  bool loaded = true;
  for (int i = 0; i < 4; ++i) {
    // All four wheels must exist and carry load, the front pair above 0.05 and the rear above
    // 0.03. The negated comparison also counts a NaN load as unloaded.
    if (!car->GetWheel(i) || !(car->GetWheelLoad(i) > (i < 2 ? 0.05f : 0.03f))) loaded = false;
  }
  const bool wheelieTest = quad->IsSlidingOnRearWheels();
  m_WheelieTime = wheelieTest ? m_WheelieTime + GetTimeDelta() : 0.0f;
  // Once the rear-wheel slide has lasted 0.2 s the power jump is given up in whichever phase it
  // is.
  if (!(m_WheelieTime < 0.2f)) return false;
  const bool possible = !quad->IsFastRun() && !car->IsAirborne() && !wheelieTest && car->GetLeanInput() < -0.5f &&
                        car->GetSpeedKmh() > 40.0f;
  switch (GetAnimStateId()) {
    case kPowerJumpPrepare:
      // Letting go of the lean, slowing to 40 km/h or leaving the ground during the crouch hands
      // the choice back to the normal states.
      if (!possible) return false;
      if (inState > 0.2f) {
        SoundAttachToModelObject(kPowerJumpVoice, this, false, -1.0f);
        RequestAnimState(kPowerJumpPose, false, true);
      }
      return true;
    case kPowerJumpPose:
      // Take-off needs air time under 0.3 s plus either cut drag or load on all wheels. Failing
      // that, the pose is kept until 1.5 s, after which false lets the normal choice run.
      if (inState > 0.02f && (quad->IsDragCut() || loaded) && car->GetAirTime() < 0.3f) {
        RequestAnimState(kPowerJumpTakeOff, false, true);
        return true;
      }
      return inState < 1.5f;
    case kPowerJumpTakeOff:
      // Ends at 0.416 s, or earlier if a wheel loses its load, except that hopping keeps the state
      // for as long as it lasts.
      return (inState < 0.416f && loaded) || car->IsHopping();
    default:
      if (possible && inState > 0.05f) {
        RequestAnimState(kPowerJumpPrepare, false, true);
        return true;
      }
      return false;
  }
}

int RaceCarDriver::SelectAirBase() {
  RaceCar* car = CarOf(m_Car);
  const double now = GetTime();
  // The time is refreshed while the flip lasts, so the flip pose outlives it by 0.1 s and short
  // gaps in the stunt state don't break it.
  if (car->m_StuntState == 2) m_LastFrontFlip = now;
  if (car->m_StuntState == 1) m_LastBackFlip = now;
  // The upper bound drops a stored time far ahead of the clock: with t = 50 and now = 2, 50 < 3
  // fails and no flip is shown.
  auto recent = [now](double t) { return t > now - 0.1 && t < now + 1.0; };
  // The order is the priority: flips, then push or pull, then the held straight pose, and the side
  // lean last.
  if (recent(m_LastFrontFlip)) return kFrontFlip;
  if (recent(m_LastBackFlip)) return kBackFlip;
  if (m_SmoothedPressure.x >= 0.5f) return kAirPushFront;
  if (m_SmoothedPressure.x <= -0.5f) return kAirPullFront;
  if (m_PoseHoldTimer > 0.0f) return kAirFront;
  if (m_Lean < -kLeanDeadZone) return kAirLeft;
  if (m_Lean < kLeanDeadZone) return kAirFront;
  return kAirRight;
}

// The lean code on the ground (the base state), with the lean timer kept.
int RaceCarDriver::SelectGroundBase() {
  const float dt = GetTimeDelta();
  if (m_Lean < -kLeanDeadZone) {
    // The timer's sign is the side, negative for left, so a switch from right to left starts again
    // from zero.
    if (m_LeanTimer > 0.0f) m_LeanTimer = 0.0f;
    m_LeanTimer -= dt;
    // A lean that isn't nearly full is held at -0.2: 1 s at -0.5 leaves -0.2, while 0.7 s at -1
    // gives -0.7 and passes the 0.6 for a hard lean. Easing off brings -0.7 back to -0.2 at once.
    // The right side mirrors this.
    if (m_Lean >= -0.85f) m_LeanTimer = std::max(m_LeanTimer, -0.2f);
    return kLeft;
  }
  if (m_Lean < kLeanDeadZone) {
    m_LeanTimer = 0.0f;
    return kFront;
  }
  if (m_LeanTimer < 0.0f) m_LeanTimer = 0.0f;
  m_LeanTimer += dt;
  if (m_Lean <= 0.85f) m_LeanTimer = std::min(m_LeanTimer, 0.2f);
  return kRight;
}

// The racer just overtaken, when near: the pose that looks at it, else -1.
int RaceCarDriver::FindOvertakingCandidate() {
  RaceCar* car = CarOf(m_Car);
  GameModeKelvo* mode = car->GetRaceMode();
  const int place = car->GetPlace();
  const int current = GetAnimStateId();
  // A smaller place is better, so only a gain since the last stored place goes on, and then one
  // draw in five.
  if (!mode || place < 0 || place >= m_PreviousPlace || current == kOvertakingLeft || current == kOvertakingRight) {
    return -1;
  }
  // A pose choice: it draws from the presentation's stream, so whether a
  // rider is drawn in detail never shifts the racers' own draws.
  if (RuntimeRand() % 5 != 0) return -1;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* other = race_casts::LiveCast<RaceCar>(racer);
    // The racer that now holds this car's old place is the one looked at: after moving from 3 to
    // 2, that is the racer now on 3.
    if (!other || other == car || other->GetPlace() != m_PreviousPlace) continue;
    vec3 to = other->GetWorldPosition() - GetWorldPosition();
    if (to.Length() >= 1000.0f) return -1;
    // Two racers at the same spot would give a zero vector, which has no direction; the dot
    // product is then 0 and the right-hand pose is taken.
    if (to.Length() > 1e-6f) to.Normalize();
    return Dot(to, GetLeftVector()) > 0.0f ? kOvertakingLeft : kOvertakingRight;
  }
  return -1;
}

// On the ground the base state stands in for the lean code: a push, pull or
// wheelie pose rides straight through the braking and boost choices.
int RaceCarDriver::SelectRacingState(bool inAir, bool braking, bool boosting, float speed, int base) {
  // The return comes before the overtaking test, and the caller still stores the new place, so a
  // place gained in the air brings no look at the other racer.
  if (inAir) return base;
  int leanCode = base;
  RaceCar* car = CarOf(m_Car);
  const double now = GetTime();
  // An end more than 5 s ahead is taken as stale and ignored, so a clock that has gone back can't
  // freeze the pose.
  const auto holding = [now](double end) { return now < end && end - now < 5.0; };
  // -1 tells SelectAnimState to ask for nothing, which lets the landing or balance pose play out.
  if (holding(m_LandingPoseEnd) || holding(m_BalancePoseEnd)) return -1;
  const int candidate = FindOvertakingCandidate();
  if (braking) return ByLean(leanCode, kBrakeRight, kBrakeLeft, kBrakeFront);
  if (boosting) {
    if (car->m_NitroHeldTime < 1.5f) return kBoostStart;
    return ByLean(leanCode, kBoostRight, kBoostLeft, kBoostFront);
  }
  // Between -50 and 500 (18 km/h) a quad idles whatever the base is, push, pull and wheelie
  // included; braking and boost were decided above.
  if (car->m_VehicleType == EOffroadVehicleType_QUAD && speed > -50.0f && speed < 500.0f) return kFrontIdle;
  if (leanCode == 0 && candidate >= 0) return candidate;
  // A lean shorter than 0.2 s is shown as straight, so a tap on the steering doesn't flick the
  // rider over. A partial lean held at exactly 0.2 passes, since the test is strict.
  if (std::fabs(m_LeanTimer) < 0.2f && (leanCode == kRight || leanCode == kLeft)) leanCode = kFront;
  if (leanCode == 1 && m_LeanTimer > kHardLeanTime && speed > kHardLeanSpeed) return kRightHard;
  if (leanCode == 2 && m_LeanTimer < -kHardLeanTime && speed > kHardLeanSpeed) return kLeftHard;
  // Driving backward shows the idle pose for the first 0.3 s and the backward poses after it. The
  // timer moves only when no earlier return was taken.
  m_BackwardTimer = speed < kBackwardSpeed ? m_BackwardTimer + GetTimeDelta() : 0.0f;
  if (m_BackwardTimer > 0.3f) return ByLean(leanCode, kBackwardRight, kBackwardLeft, kBackwardFront);
  if (m_BackwardTimer > 0.0f) return kFrontIdle;
  return leanCode;
}

int RaceCarDriver::SelectFinishState() const {
  RaceCar* car = CarOf(m_Car);
  GameModeKelvo* mode = car->GetRaceMode();
  const int type = mode->GetGameModeType();
  const int place = car->GetPlace();
  // Places count from 0. For these two types only first place wins; the others below accept the
  // first three, provided the racer has finished.
  if (type == 12 || type == 5) return place == 0 ? kWin : kLose;
  if (place > 2 || !IsRacerFinished(car)) return kLose;
  if (type == 3) {
    const auto* challenge = dynamic_cast<const GameModeKelvoTimeChallenge*>(mode);
    return challenge && challenge->GetTimeLeft() <= 0.0f ? kLose : kWin;
  }
  if (type == 9 || type == 10) return kWin;
  return mode->m_LossFlag ? kLose : kWin;
}

void RaceCarDriver::SelectAnimState(bool inAir, bool braking, bool boosting, float speed) {
  RaceCar* car = CarOf(m_Car);
  GameModeKelvo* mode = car ? car->GetRaceMode() : nullptr;
  if (!mode) return;
  const float dt = GetTimeDelta();
  // Counted down before the early states, so a whip chosen this frame sets its full 0.5 s
  // afterwards.
  m_PoseHoldTimer -= dt;
  // An early state skips the rest, including the rear contact time and the stored place, which
  // keep their old values until a normal frame.
  if (SelectEarlyState()) return;

  const vec3 forward = car->GetForwardVector();
  // The height of the unit forward vector is the sine of the nose's pitch: 0.55 is about 33
  // degrees, and cos(45°) = 0.707 is also sin(45°), so a wheelie means the nose is over 45 degrees
  // up.
  const float up = forward.y;
  const bool rearLoaded = Touches(car, 2) && Touches(car, 3);
  const bool frontFree = !Touches(car, 0) && !Touches(car, 1);
  // OnVehicleCollision reads this and ignores pushes until the rear wheels have been down for 0.75
  // s, so the landing itself doesn't sway the rider.
  m_RearContactTime = rearLoaded ? m_RearContactTime + dt : 0.0f;
  const bool wheelie = rearLoaded && frontFree && up > std::cos(0.7853982f);
  const bool pushDown = rearLoaded && !frontFree && up > 0.55f;
  const bool pullUp = rearLoaded && !frontFree && up < -0.55f;

  int base = 0;
  if (inAir) {
    base = SelectAirBase();
  } else if (m_SmoothedPressure.x >= 0.5f || pushDown) {
    base = kPushFront;
  } else if (m_SmoothedPressure.x <= -0.5f || pullUp) {
    base = kPullFront;
  } else {
    // Reached only with no push or pull on the ground, so the lean timer stands still during those
    // and in the air.
    base = SelectGroundBase();
  }
  if (wheelie) base = m_SmoothedPressure.x >= 0.5f ? kWheeliePush : kWheelie;

  if (SelectCountdownPose()) {
    // The countdown pose is all there is before the start.
  } else if (!car->m_Finished || IsReplayPlayingBack()) {
    // Read before the request, because the test below needs the state that is being left.
    const int before = GetAnimStateId();
    const int state = SelectRacingState(inAir, braking, boosting, speed, base);
    if (state >= 0) {
      RequestAnimState(state, false, false);
      const int now = GetAnimStateId();
      if ((before == kRightHard || before == kLeftHard) && now != before) {
        // Leaving a hard lean goes through the balance pose of the same side, replacing the state
        // just requested. The end time then makes SelectRacingState return -1 until the pose is
        // over.
        RequestAnimState(before == kLeftHard ? kLeftHardBalance : kRightHardBalance, false, false);
        m_BalancePoseEnd = GetTime() + GetRemainingStateTime();
      }
    }
  } else {
    RequestAnimState(SelectFinishState(), false, false);
  }
  // Stored last, since FindOvertakingCandidate compares this frame's place with the previous one.
  m_PreviousPlace = car->GetPlace();
}

void RaceCarDriver::RefreshAnimation() {
  UpdateAnimation();
  const int current = GetAnimStateId();
  if (current != kNoState) RequestAnimState(current, true, true);
}

void RaceCarDriver::ResetPose() {
  m_SwayAccumulator = vec3();
  m_SmoothedSway = vec3();
  // Already past the 0.3 s wait, so a quad still rolling backward after the reset goes straight to
  // a backward pose.
  m_BackwardTimer = 1.0f;
  if (RidesKindOne(CarOf(m_Car))) {
    RequestAnimState(kBuggyFront, false, true);
    return;
  }
  if (m_AnimGraph) m_AnimGraph->SetState(kFrontIdle, 2, true);
}

// ---- sway ----

void RaceCarDriver::OnVehicleCollision(const vec3& impulse, float scale) {
  if (m_RearContactTime < kSwayStartTime || !m_Car) return;
  const float lateral = Dot(impulse, m_Car->GetLeftVector());
  const float longitudinal = Dot(impulse, m_Car->GetForwardVector());
  if (lateral + longitudinal < Dot(impulse, m_Car->GetUpVector())) return;
  // From here x is the push along the quad's left and z the push along its forward; the vertical
  // part is dropped.
  const vec3 push = vec3(lateral, 0.0f, longitudinal) * scale;
  if (push.Length() < kMinPush) return;
  // The replay keeps the strong pushes of human riders, to sway them again.
  IDriverVehicle* vehicle = GetVehicle();
  if (vehicle && !vehicle->IsAIDriven() && scale * push.Length() > kReplayPush) {
    if (auto* replay = dynamic_cast<ITrackReplay*>(FindLiveObjectOfClass(track_faces::kReplayClassName))) {
      replay->RecordRiderImpulse(push, this);
    }
  }
  // Pushes add up here and SwaySpine limits the sum, while the replay receives the push before the
  // 0.7.
  m_SwayAccumulator += push * 0.7f;
}

void RaceCarDriver::SwaySpine() {
  const int spine = GetElementID("Bip001 Spine");
  if (spine < 0) return;
  const int spine1 = GetElementID("Bip001 Spine1");
  const float dt = GetTimeDelta();
  // With no time passing or a paused graph the sway values freeze, but the rotations below are
  // still applied, so the rider keeps its lean.
  const bool animating = dt > 0.0f && !(m_AnimGraph && m_AnimGraph->IsPaused());
  vec3& a = m_SwayAccumulator;
  if (animating) a -= a * (dt * 5.0f);
  // Small rests are cleared, which also keeps the length at 1 or more for the division below.
  if (a.Length() < 1.0f) {
    a = vec3();
  } else {
    a.x = std::clamp(a.x, -1000.0f, 1000.0f);
    a.y = std::clamp(a.y, -1.0f, 1.0f);
    a.z = std::clamp(a.z, -700.0f, 700.0f);
    if (animating) {
      const float length = a.Length();
      // A constant loss on top of the proportional one: 300 at dt 0.02 drops by 10% to 270, then
      // by 1 to 269. The z part loses 7.5 times as much.
      a.x -= a.x / length * 50.0f * dt;
      a.y -= a.y / length * 50.0f * dt;
      a.z -= a.z / length * 50.0f * dt * 7.5f;
    }
  }
  vec3& s = m_SmoothedSway;
  if (animating) {
    // The shown sway follows the accumulator by this share, 0.09 at dt 0.02, so a push bends the
    // spine gradually.
    const float g = std::min(4.5f * dt, 0.3f);
    const int state = GetAnimStateId();
    // A hard right lean sheds its side sway at once; a hard left one slowly.
    if (state == kLeftHard && a.x < 0.0f) s.x -= 0.75f * dt * s.x;
    else if (state == kRightHard && a.x > 0.0f) s.x -= 0.75f * s.x;
    else s.x = (1.0f - g) * s.x + g * a.x;
    s.y = (1.0f - g) * s.y + g * a.y;
    s.z = (1.0f - g) * s.z + g * a.z;
  }
  // This clears the stored value, not just the shown one: from rest at dt 0.02, the accumulator
  // must reach about 111 before a sway starts.
  if (s.Length() < 10.0f) s = vec3();
  const float side = std::clamp(Soften(s.x), -650.0f, 650.0f);
  if (std::fabs(side) > 0.001f) {
    RotateElement(spine, vec3(0.0f, 0.0f, 1.0f), side * 0.08f);
    RotateElement(spine, vec3(1.0f, 0.0f, 0.0f), side * 0.07f);
    if (spine1 >= 0) RotateElement(spine1, vec3(1.0f, 0.0f, 0.0f), side * -0.05f);
  }
  // Side sway uses up the forward room: a side of 400 leaves at most 100. The negative direction
  // has no such limit and reaches Soften(-700) = -500.
  const float forward = std::min(Soften(s.z), 500.0f - std::fabs(side));
  if (std::fabs(forward) > 0.001f) {
    RotateElement(spine, vec3(0.0f, 1.0f, 0.0f), forward * 0.07f);
    if (spine1 >= 0) RotateElement(spine1, vec3(0.0f, 1.0f, 0.0f), forward * 0.05f);
  }
}

void RaceCarDriver::AlignPelvis(const IModelObject::ElementFrames& self) {
  const int pelvis = ElementOf(*this, "Bip01", m_PelvisElement);
  if (pelvis < 0 || !m_Car) return;
  // The vertical part of the left vector is the sine of the roll. At 30 degrees it is 0.5, so r is
  // 0.15 and the pelvis turns back about 8.6 degrees.
  const float r = 0.3f * Dot(m_Car->GetLeftVector(), vec3(0.0f, 1.0f, 0.0f));
  const float degrees = -std::asin(std::clamp(r, -1.0f, 1.0f)) * 57.295776f;
  const vec3 axis = m_Car->GetForwardVector();
  mtx43 world = self.World(pelvis);
  // The position is saved and put back so that the world rotation changes the bone's orientation
  // without moving it.
  const vec3 position = world.GetRow(3);
  world.RotateAxisWorld(axis, degrees);
  world.SetRow(3, position);
  self.Set(pelvis, world);
}

// ---- arms ----

void RaceCarDriver::UpdateArms(const IModelObject::ElementFrames& self) {
  if (!m_AnimGraph) return;
  // Each side's three entries are stored as forearm, upper arm, hand, so the first two are swapped
  // for SolveArmIK.
  if (m_AnimGraph->AllowsRight()) SolveArmIK(self, m_ArmBones[1], m_ArmBones[0], m_ArmBones[2], 0);
  if (m_AnimGraph->AllowsLeft()) SolveArmIK(self, m_ArmBones[4], m_ArmBones[3], m_ArmBones[5], 1);
}

void RaceCarDriver::SolveArmIK(int upperArm, int forearm, int hand, int side) {
  SolveArmIK(IModelObject::ElementFrames(this), upperArm, forearm, hand, side);
}

void RaceCarDriver::SolveArmIK(const IModelObject::ElementFrames& self, int upperArm, int forearm, int hand,
                               int side) {
  const bool& enabled = side == 0 ? m_RightArmIK : m_LeftArmIK;
  if (!enabled || !m_Car || upperArm < 0 || forearm < 0 || hand < 0) return;
  const int grip = ElementOf(*m_Car, side == 0 ? "RHD" : "LHD", m_GripElements[side == 0 ? 0 : 1]);
  if (grip < 0) return;
  const mtx43 target = m_Car->GetElementWorldMatrix(grip);
  const vec3 reached = SolveLimb(self, upperArm, forearm, hand, target.GetRow(3), vec3(1.0f, 1.0f, 1.0f));
  // The arm is solved whatever the weight; above 0.5 the hand also takes the grip's orientation.
  if (hand <= 0 || m_ArmIKWeight <= 0.5f || !enabled) return;
  mtx43 pose = target;
  vec3 axes[3] = {target.GetRow(0), target.GetRow(1), target.GetRow(2)};
  for (int i = 0; i < 3; ++i) {
    // Unit rows keep any scale in the grip's matrix out of the hand.
    if (axes[i].Length() > 1e-6f) axes[i].Normalize();
    pose.SetRow(i, axes[i]);
  }
  // The point returned by the limb solver is used, not the grip's own, so the hand stays on the
  // arm.
  pose.SetRow(3, reached);
  self.Set(hand, pose);
}

void RaceCarDriver::SolveArmIKByName(const char* upperArm, const char* forearm, const char* hand, int side) {
  // A name that resolves to a negative id makes SolveArmIK return without touching the pose.
  SolveArmIK(GetElementID(upperArm), GetElementID(forearm), GetElementID(hand), side);
}
