// The quad in the air and on its rear wheels: the attitude it keeps while
// flying, the air steering, the four stunts a human rider can pull (back
// flip, front flip, freestyle flip, whip), the wheelie control, the report
// of finished stunts as boost feats, and the race set-up that hides what the
// player has not earned yet.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHillWind.h"
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/Game/KelvoGame.h"
#include "race/Cameras/CarCamera.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/Quad/QuadHudFaces.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Track/Script/RaceScriptFaces.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace quad_stunts {
constexpr float kDegreesPerRadian = 57.29578f;

// Returns the first view that has a camera, or null when there is no level or no view has one.
IBaseCamera* ViewCamera(const ILevel* level) {
  if (!level) return nullptr;
  for (int view = 0; view < level->GetViewCount(); ++view) {
    if (IBaseCamera* camera = level->GetViewCamera(view)) return camera;
  }
  return nullptr;
}
constexpr int kArenaModeType = 8;
constexpr int kPullBackTrickCode = 31;
// In km/h, as it is compared with GetSpeedKmh.
constexpr float kFastRunSpeed = 88.0f;
// In degrees, like the angle between nose and travel that UpdateWheelie compares it with.
constexpr float kWheelieTarget = 60.0f;
// Marks that there is no earlier error to compare with. UpdateWheelie takes any stored error above
// 1000 as this mark and uses a derivative of zero.
constexpr float kNoDerivative = 100000000.0f;
constexpr int kWhipAchievement = 21;
// Boost feat 8 opens the landing zones' lights.
constexpr int kLandingZoneFeat = 8;
constexpr const char* kWindEmitter = "wind2_emiter.fx";
constexpr const char* kWindParticle = "wind2_particle.fx";

// Maps x from [x0, x1] onto [y0, y1], clamped.
float MapClamped(float y0, float y1, float x, float x0, float x1) {
  // The output range comes first in the argument list and the input after it. An empty input range
  // returns y1 instead of dividing by zero.
  if (x1 == x0) return y1;
  return y0 + (y1 - y0) * std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
}

bool Finite(const vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A vector too short to have a direction is returned as it is, so callers can get a result that
// isn't of unit length.
vec3 Normalised(vec3 v) {
  if (v.Length() > 1e-6f) v.Normalize();
  return v;
}

// A vector pointing straight up or down has no horizontal part and gives zero. AngleBetween then
// sees a dot product of 0 and answers a quarter turn, about 1.57 radians.
vec3 Horizontal(const vec3& v) { return Normalised(vec3(v.x, 0.0f, v.z)); }

// Radians between two directions.
float AngleBetween(const vec3& a, const vec3& b) { return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f)); }

// Moves x into [lo, hi] by the given share of the gap below or the excess above.
float EaseInto(float x, float lo, float hi, float below, float above) {
  // For example, x = -0.95 with lo = 0.05 and a share of 0.06 moves up by 1.0 * 0.06 to -0.89.
  // Repeated calls approach the range without a jump.
  if (x < lo) return x + (lo - x) * below;
  if (x > hi) return x - (x - hi) * above;
  return x;
}
}  // namespace quad_stunts

// ---- stunt queries ----

bool RaceCarQuad::IsPushingForward() { return GetLeanInput() > 0.95f; }

// Needs the throttle as well as the lean or the trick code. IsPullingBackLight differs only in its
// lean limit: a lean of -0.8 passes there but not here.
bool RaceCarQuad::IsPullingBack() {
  return (GetLeanInput() < -0.9f || TrickSelection == quad_stunts::kPullBackTrickCode) && m_DriveInput > 0.75f;
}

bool RaceCarQuad::IsPullingBackLight() {
  return (GetLeanInput() < -0.75f || TrickSelection == quad_stunts::kPullBackTrickCode) && m_DriveInput > 0.75f;
}

bool RaceCarQuad::IsFastRun() {
  // The last test compares the height of the nose with cos(45), which equals sin(45), about 0.707.
  // The run therefore stops counting once the nose points 45 degrees or more above the horizon.
  return GetSpeedKmh() > quad_stunts::kFastRunSpeed && GetGroundTime() > 1.0f && AreRearWheelsOnGround() &&
         std::cos(45.0f / quad_stunts::kDegreesPerRadian) > GetForwardVector().y;
}

// The vehicle kind is tested first, so it rules out wheelies in network races too. After that only
// the local player outside a network race depends on the boost feat.
bool RaceCarQuad::IsWheelieAvailable() {
  if (m_VehicleKind) return false;
  if (IsNetworkRace() || !IsLocalPlayerCar()) return true;
  return ::IsBoostFeatAvailable(this, WHEELIE);
}

// The order of the tests matters: AI riders are refused even in a network race, while every other
// rider there is allowed before the vehicle kind is looked at.
bool RaceCarQuad::IsTrickAvailable(int feat) {
  if (IsAI()) return false;
  if (IsNetworkRace()) return true;
  if (IsLocalPlayerCar() && m_VehicleKind) return false;
  return ::IsBoostFeatAvailable(this, feat);
}

// ---- in the air ----

void RaceCarQuad::OnAirborneStepStart() { AirAttitude(); }

void RaceCarQuad::UpdateAirControl(float dt) { AirControl(dt); }

// Turns the body a little toward a level flying attitude on each call and writes the pose straight
// into the physics body. The rows of the transform are the axes: 0 left, 1 up, 2 forward.
void RaceCarQuad::AirAttitude() {
  RaceCarNet::OnAirborneStepStart();
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const mtx43 body = bind->GetBodyTransform(m_hChassisBody);
  vec3 left = body.GetRow(0), forward = body.GetRow(2);
  if (IsAI()) {
    forward.y = quad_stunts::EaseInto(forward.y, 0.05f, 0.3f, 0.06f, 0.02f);
    forward = quad_stunts::Normalised(forward);
  }
  // Levels the roll: the left axis loses 5 percent of its tilt beyond 0.1 per call, for AI and
  // human riders alike.
  left.y = quad_stunts::EaseInto(left.y, -0.1f, 0.1f, 0.05f, 0.05f);
  left = quad_stunts::Normalised(left);
  // During the flips and the whip the nose must be free to leave the normal range, so this easing
  // is left out.
  if (!IsAI() && (m_StuntState < 1 || m_StuntState > 3) && !IsWhipping()) {
    const vec3 v = quad_stunts::Normalised(bind->GetBodyVelocity(m_hChassisBody));
    float f = forward.y;
    // The nose follows 4 percent of the way toward the flight direction, held between 0.05 and
    // 0.3. With forward.y = 0.25 and a steep fall the target is 0.05, and the nose goes to 0.242.
    f += 0.04f * (quad_stunts::MapClamped(0.05f, 0.3f, v.y, 0.05f, 0.3f) - f);
    const float pressure = GetLeanInput();
    // Leaning back lifts the nose by up to 0.041 per call at full lean. Leaning forward adds
    // nothing here.
    if (pressure <= 0.0f) f += quad_stunts::MapClamped(0.041f, 0.0f, pressure, -1.0f, 0.0f);
    forward.y = quad_stunts::EaseInto(f, 0.05f, 0.3f, 0.06f, 0.06f);
    forward = quad_stunts::Normalised(forward);
  }
  // The eased axes are put square again before the body takes them: a
  // skewed rotation would shear the rigid body.
  const vec3 up = quad_stunts::Normalised(Cross(forward, left));
  // Left is derived again from up and forward, so the forward axis keeps its eased direction and
  // left gives way.
  left = quad_stunts::Normalised(Cross(up, forward));
  m_AirAttitudeAxes[0] = left;
  m_AirAttitudeAxes[1] = up;
  m_AirAttitudeAxes[2] = forward;
  mtx43 turned = body;
  turned.SetRow(0, left);
  turned.SetRow(1, up);
  turned.SetRow(2, forward);
  bind->SetBodyTransform(m_hChassisBody, turned);
  // Half of the spin goes on each call. In the first 0.2 seconds of flight the world y and z parts
  // are removed entirely, which leaves only the x part of the spin from take-off.
  vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody) * 0.5f;
  if (m_FlightTime > 0.0f && m_FlightTime < 0.2f) w.y = w.z = 0.0f;
  bind->SetBodyAngularVelocity(m_hChassisBody, w);
}

// Runs the stunts in a fixed order. Each step function returns early while another stunt is under
// way, and a stunt started by one of them blocks those called after it in the same step.
void RaceCarQuad::AirControl(float step) {
  if (!HasPhysicsBind()) return;
  const vec3 up = GetUpVector(), forward = GetForwardVector();
  // Remembers that the quad has been on its back. The check below needs this, so a flip that comes
  // level again without having been upside down isn't tested for completion.
  if (!m_VehicleKind && up.y < -0.75f) m_Stunt.progressFlag = true;
  if ((m_StuntState == 1 || m_StuntState == 2) && std::fabs(forward.y) < m_TrickLevelLimit && up.y > 0.0f &&
      m_Stunt.rotation > 0.5f && m_Stunt.progressFlag) {
    CheckStuntCompletion();
  }
  BackFlipStep(step);
  FrontFlipStep(step);
  FreestyleFlipStep(step);
  WhipStep(step);
  // States 3 and 4 steer the body themselves, so the ordinary air steering stays out of them.
  if (m_StuntState != 3 && m_StuntState != 4) AirSteer();
}

void RaceCarQuad::AirSteer() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  float r = GetSteerInput(), s = GetLeanInput();
  if (m_VehicleKind) r *= 0.6f, s *= 0.6f;
  const GameModeKelvo* mode = GetRaceMode();
  // The bonus counts only in the arena mode and is 0 elsewhere. At 0.5 it doubles the turn, since
  // the factor is 1 + 2 * 0.5.
  const float k = mode && mode->GetGameModeType() == quad_stunts::kArenaModeType ? m_ArenaTurnBonus : 0.0f;
  float turn = m_AirTurn * (1.0f + 2.0f * k) * m_AirSteerFactor * r * -1.3f;
  if (!IsAI()) {
    turn *= 1.2f;
    // Past 20 degrees of air yaw a further turn the same way comes ever harder.
    if (std::fabs(m_AirYaw) > 20.0f && turn * m_AirYaw > 0.0f) {
      // The divisor grows from 1 at 20 degrees to 3 at 50 degrees. At 35 degrees it is 2, so the
      // turn is halved. Steering back the other way is never slowed.
      turn /= quad_stunts::MapClamped(1.0f, 3.0f, std::fabs(m_AirYaw), 20.0f, 50.0f);
    }
  }
  m_AirYaw += turn;
  mtx43 rotation;
  rotation.SetRotationY(turn);
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  // This turns the direction of flight. The body's own turning is handled separately by the rates
  // below.
  bind->SetBodyVelocity(m_hChassisBody, rotation.TransformPoint(v));

  // The rider's influence on the rates grows with flight time and is full after a third of a
  // second.
  const float t = std::min(3.0f * m_FlightTime, 1.0f);
  m_AirYawRate -= r * m_AirYawFactor * t * 0.0825f;
  // The factor 0.91 keeps the rate bounded: with a constant input a per call it settles at a *
  // 0.91 / 0.09, about ten times a. It acts per call and isn't scaled by the step, so the feel
  // depends on the step rate.
  m_AirPitchRate = (m_AirPitchRate + (m_PitchBoost * GetAirPitchFactor() + 1.0f) * m_AirLeanGain * t * s * 0.2f) * 0.91f;
  m_AirYawRate *= 0.91f;
  m_AirRollStep = 0.0f;
  const vec3 f = GetForwardVector();
  // Past the level limit the rate is cleared only if it would carry the nose further out. Turning
  // back stays possible.
  if ((f.y > m_TrickLevelLimit && m_AirPitchRate < 0.0f) || (f.y < -m_TrickLevelLimit && m_AirPitchRate > 0.0f)) {
    m_AirPitchRate = 0.0f;
  }
  const vec3 hv = quad_stunts::Horizontal(v), hf = quad_stunts::Horizontal(f);
  // The signed angle in degrees from the flight direction to the nose, seen from above. Beyond 30
  // degrees either way, a yaw rate of the opposite sign is cleared.
  float n = quad_stunts::AngleBetween(hv, hf) * quad_stunts::kDegreesPerRadian;
  if (Cross(hv, hf).y < 0.0f) n = -n;
  if ((n > 30.0f && m_AirYawRate < 0.0f) || (n < -30.0f && m_AirYawRate > 0.0f)) m_AirYawRate = 0.0f;
  const vec3 spin(m_AirPitchRate, m_AirYawRate, m_AirRollStep);
  // A non-finite spin is dropped before it reaches the body angles or the physics body.
  if (!quad_stunts::Finite(spin)) return;
  UpdateBodyAngles();
  m_BodyPitchDeg += m_AirPitchRate;
  m_BodyHeadingDeg += m_AirYawRate;
  m_AirRollSum += m_AirRollStep;
  bind->SetBodyAngularVelocity(m_hChassisBody, bind->GetBodyAngularVelocity(m_hChassisBody) + VectorLocalToWorld(spin));
}

// ---- the four stunts ----

void RaceCarQuad::EndTrick() {
  m_StuntState = 0;
  ResetStunt();
}

// Spins the chassis about its own left axis at the trick's rate.
float RaceCarQuad::SetPitchRate(float rate) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 w = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
  // Only the turn about the left axis is replaced. The yaw and roll parts go back as they were
  // read.
  w.x = rate;
  bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(w));
  return w.x;
}

// State 1 is the back flip. Starting it takes the held button, a lean of -0.6 or less and the
// unlocked trick; once started it runs on without the button.
void RaceCarQuad::BackFlipStep(float step) {
  if (m_StuntState == 3 || m_StuntState == 2 || IsWhipping()) return;
  if (m_StuntState != 1) {
    if (!BackflipHeld || !(GetLeanInput() <= -0.6f) || !IsTrickAvailable(BACK_FLIP)) return;
    StartBackFlip();
  }
  // With an effectiveness of 1 and full back lean the target is -10. The rate moves toward it by 5
  // per second, so it takes about two seconds from rest.
  const float target = m_TrickEffectiveness * GetLeanInput() * 10.0f;
  const float rate = m_TrickEffectiveness * 5.0f * step;
  m_Stunt.turnRate += m_Stunt.turnRate < target ? rate : -rate;
  // A backward spin has a negative rate, so subtracting it makes the rotation grow. Leaning
  // forward long enough brings it below zero, which ends the trick.
  m_Stunt.rotation -= step * SetPitchRate(m_Stunt.turnRate);
  if (m_Stunt.rotation < 0.0f) EndTrick();
}

// State 2 is the front flip. Unlike the back flip, it measures its rotation from how far the up
// axis has really moved between steps.
void RaceCarQuad::FrontFlipStep(float step) {
  if (m_StuntState == 3 || m_StuntState == 1 || IsWhipping()) return;
  if (m_StuntState != 2) {
    if (!BackflipHeld || !(GetLeanInput() >= 0.6f) || !IsTrickAvailable(FRONT_FLIP)) return;
    StartFrontFlip();
    // Clearing the remembered axis keeps the first step out of the sum: its dot product is 0,
    // which gives 1.57 radians, and the limit of 1 below rejects that.
    m_FrontFlipUp = vec3();
  }
  // The flip turns by the rider's own lean: the front-flip hold on the
  // pressure answer would turn it back.
  const float target = m_TrickEffectiveness * GetRiderLeanInput() * -10.0f;
  const float rate = m_TrickEffectiveness * 8.0f * step;
  m_Stunt.turnRate += m_Stunt.turnRate < target ? rate : -rate;
  SetPitchRate(m_Stunt.turnRate);
  const vec3 up = GetUpVector();
  const float turned = std::acos(std::clamp(Dot(up, m_FrontFlipUp), -1.0f, 1.0f));
  // Adds the angle turned since the last step. A jump of one radian or more isn't counted as
  // rotation.
  if (turned > -1.0f && turned < 1.0f) m_Stunt.rotation += turned;
  m_FrontFlipUp = up;
  if (m_Stunt.rotation < 0.0f) EndTrick();
}

// State 3 is the freestyle flip. It runs on its own once started and ends when its progress
// reaches 1, whatever the rider does meanwhile.
void RaceCarQuad::FreestyleFlipStep(float step) {
  if (m_StuntState == 1 || m_StuntState == 2 || IsWhipping()) return;
  if (m_StuntState != 3) {
    // Either direction button works together with the flip button. The single freestyle button
    // needs a steer of at least 0.6 to choose a side, and right wins if both sides are held.
    const bool right = RightFreestyleFlipHeld && BackflipHeld, left = LeftFreestyleFlipHeld && BackflipHeld;
    if (!(right || left || FreestyleFlipHeld) || !IsTrickAvailable(FREESTYLE_FLIP)) return;
    const float s = GetSteerInput();
    if (right || (FreestyleFlipHeld && s >= 0.6f)) {
      StartFreestyleFlip(true);
    } else if (left || (FreestyleFlipHeld && s <= -0.6f)) {
      StartFreestyleFlip(false);
    } else {
      return;
    }
  }
  const float angle = quad_stunts::AngleBetween(quad_stunts::Horizontal(GetForwardVector()), m_Stunt.referenceA);
  // Set once the heading has swung a radian away from the reference, so the slowing below acts on
  // the way back and not at the start.
  if (angle >= 1.0f) m_Stunt.progressFlag = true;
  float target = m_TrickEffectiveness * 3.7f * (m_Stunt.variant ? 1.0f : -1.0f);
  // Slows the spin as the heading comes home: half a radian away, the target is multiplied by 0.3.
  if (m_Stunt.progressFlag && angle < 1.0f) target *= angle * 0.6f;
  const float rate = m_TrickEffectiveness * 10.0f * step;
  // The rate is held at the target, so it can't overshoot however large the step is.
  m_Stunt.turnRate = m_Stunt.turnRate < target ? std::min(m_Stunt.turnRate + rate, target)
                                                : std::max(m_Stunt.turnRate - rate, target);
  const vec3 roll = VectorLocalToWorld(vec3(0.0f, 0.0f, m_Stunt.turnRate)) -
                    quad_stunts::Normalised(m_Stunt.referenceB) * (0.95f * m_Stunt.turnRate);
  // Progress goes by calls, not by time: with an effectiveness of 1 it takes about 100 of them.
  m_Stunt.progress = std::clamp(m_Stunt.progress + 0.01f * m_TrickEffectiveness, 0.0f, 1.0f);
  OdePhysicsBind()->SetBodyAngularVelocity(m_hChassisBody, roll);
  if (m_Stunt.progress < 1.0f) return;
  // The count must rise before UpdateFlipFeats runs, since that function finds finished stunts by
  // comparing counts.
  ++m_FreestyleFlipCount;
  UpdateFlipFeats();
  m_Stunt.turnRate = 0.0f;
  m_Stunt.progressFlag = false;
  EndTrick();
}

// The whip swings the heading out to one side while the button and steer are held, then brings it
// back. It has no progress of its own to complete: it ends when the heading is home again.
void RaceCarQuad::WhipStep(float step) {
  if (m_StuntState == 1 || m_StuntState == 2 || m_StuntState == 3) return;
  const float s = GetSteerInput();
  if (!IsWhipping()) {
    if (!BackflipHeld || !IsTrickAvailable(WHIP)) return;
    if (s >= 0.6f) {
      StartWhip(true);
    } else if (s <= -0.6f) {
      StartWhip(false);
    } else {
      return;
    }
    m_WhipReturning = false;
    m_Stunt.time = 0.0f;
  }
  const float a = std::fabs(quad_stunts::AngleBetween(quad_stunts::Horizontal(GetForwardVector()), m_Stunt.referenceA));
  if (a >= 1.5f || m_WhipReturning) m_Stunt.progressFlag = true;
  m_WhipWide = a > 0.8f;
  // Letting go of the button or easing the steer below 0.6 starts the way back. Nothing in this
  // function clears the flag until the next whip starts.
  if (!m_WhipReturning && (std::fabs(s) < 0.6f || !BackflipHeld)) {
    m_WhipReturning = true;
    m_Stunt.time = 0.0f;
    m_WhipSpin = 0.0f;
  }
  // Within 0.1 radian of the reference heading the whip is over. The test needs the returning
  // flag, or the whip would end at its start, where the angle is also small.
  if (m_WhipReturning && a <= 0.1f) {
    m_WhipSpin = 0.0f;
    EndTrick();
    return;
  }
  // One report a whip: the timer stays spent once the whip has counted.
  if (!m_WhipReturning && m_Stunt.time >= 0.0f) {
    m_Stunt.time += step;
    // A whip counts after 0.75 seconds on the way out. One released earlier is never reported.
    if (m_Stunt.time >= 0.75f) {
      ++m_WhipCount;
      UpdateFlipFeats();
      m_Stunt.time = -1.0f;
    }
  }
  // The spin fades as the heading nears its goal, 1.5 radians out or 0 on return. With an
  // effectiveness of 1 it is 6 * sin(1), about 5.0, at the start, and on return from 1.5 radians
  // it is about -6.3.
  const float amplitude = m_WhipReturning ? 7.5f : 6.0f, start = m_WhipReturning ? 0.0f : 1.5f;
  const float spin = m_TrickEffectiveness * amplitude * std::sin((start - a) * 0.6666667f);
  m_WhipSpin = m_Stunt.side ? -spin : spin;
  // The whole angular velocity is replaced, so any pitch or roll left from before stops while the
  // whip lasts.
  OdePhysicsBind()->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(vec3(0.0f, m_WhipSpin, 0.0f)));
}

// ---- the report of finished stunts ----

void RaceCarQuad::OnStuntReward(int stunt) {
  (void)stunt;
  UpdateFlipFeats();
}

// Null when there is no race mode or its manager lacks this interface. Callers must test the
// result.
IBoostFeatManagerCalls* RaceCarQuad::GetFeatManager() const {
  const GameModeKelvo* mode = GetRaceMode();
  return mode ? dynamic_cast<IBoostFeatManagerCalls*>(mode->GetBoostFeatManager()) : nullptr;
}

// Compares each stunt's count with the one last reported and invokes at most one feat per call,
// the first in table order whose count has grown.
void RaceCarQuad::UpdateFlipFeats() {
  const int counts[4] = {m_FrontFlipCount, m_BackFlipCount, m_WhipCount, m_FreestyleFlipCount};
  static constexpr int kFeats[4] = {FRONT_FLIP, BACK_FLIP, WHIP, FREESTYLE_FLIP};
  int feat = kNoFeat;
  for (int i = 0; i < 4 && feat == kNoFeat; ++i) {
    if (counts[i] > m_ReportedTricks[i]) feat = kFeats[i];
  }
  // All four counts are marked as reported, so the same stunt isn't found again on the next call.
  for (int i = 0; i < 4; ++i) m_ReportedTricks[i] = counts[i];
  if (feat == WHIP) {
    if (auto* achievements = dynamic_cast<IQuadAchievements*>(g_KelvoManagers.achievementsManager)) {
      achievements->ReportAchievement(quad_stunts::kWhipAchievement);
    }
  }
  if (feat != kNoFeat) {
    if (IBoostFeatManagerCalls* manager = GetFeatManager()) manager->InvokeFeat(this, feat, -1.0f);
  }
  // Clearing the rotation keeps AirControl from testing the same flip for completion again until
  // more rotation has built up.
  m_Stunt.rotation = 0.0f;
}

// Chooses one feat for the whole flight, with the mixed combo tried before the plain ones.
void RaceCarQuad::ReportTrickCombo() {
  const int e = m_FrontFlipCount + m_BackFlipCount + m_WhipCount + m_FreestyleFlipCount;
  const int all[5] = {m_FrontFlipCount, m_BackFlipCount, m_WhipCount, m_FreestyleFlipCount, m_FifthTrickCount};
  // With five counts all below 2, a sum above 3 means at least four different tricks. Counts of 1,
  // 1, 1, 0, 1 qualify, while 2, 1, 1, 0, 0 don't and fall through to the plain combos.
  const bool eachOnce = std::all_of(std::begin(all), std::end(all), [](int n) { return n < 2; });
  int feat = kNoFeat;
  if (e + m_FifthTrickCount > 3 && eachOnce) {
    // The feat must be unlocked only for the local player outside a network race. If it is locked
    // there, the plain combos are still tried.
    const bool single = !IsNetworkRace() && IsLocalPlayerCar();
    if (!single || ::IsBoostFeatAvailable(this, MULTI_TRICK_COMBO)) feat = MULTI_TRICK_COMBO;
  }
  if (feat == kNoFeat) {
    if (e < 2 || !m_ComboOpen) return;
    // Three or more tricks all give the same feat. The fifth trick isn't part of this sum.
    feat = e == 2 ? TRICK_COMBO_X2 : TRICK_COMBO_X3;
  }
  if (IBoostFeatManagerCalls* manager = GetFeatManager()) manager->InvokeFeat(this, feat, -1.0f);
}

void RaceCarQuad::UpdateTrickCombo(float dt) {
  IBoostFeatManagerCalls* manager = IsLocalPlayerCar() ? GetFeatManager() : nullptr;
  if (!manager) return;
  const int wheels = CountWheelsOnGround();
  // The first wheel to touch down settles the combo, and the evaluated flag keeps later steps from
  // reporting it again.
  if (wheels > 0 && !manager->IsComboQueueEmpty() && !manager->IsComboEvaluated()) {
    ReportTrickCombo();
    manager->SetComboEvaluated(true);
  }
  // The combo closes only after more than half a second with all four wheels down without a break.
  // A single wheel lifting restarts the count.
  m_ComboGroundTime = wheels == 4 ? m_ComboGroundTime + dt : 0.0f;
  if (m_ComboGroundTime > 0.5f) manager->CloseCombo();
}

// ---- race set-up ----

void RaceCarQuad::PrepareForStart() {
  PrepareRaceFeatures();
  RaceCarNet::PrepareForStart();
}

void RaceCarQuad::PrepareRaceFeatures() {
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsPlayerVehicle(this)) return;
  ILevel* level = GetLevel();
  if (!level) return;
  // Loaded once for the quad's life: a restart keeps the handles it has.
  if (!IsAI()) {
    IFXManager& fx = Effects();
    // StartWindEffect loads a template only while its handle is 0, so the ones loaded here are
    // those the player's quad flies with.
    if (m_WindEmitterTemplate == 0) m_WindEmitterTemplate = fx.LoadTemplate(quad_stunts::kWindEmitter);
    if (m_WindParticleTemplate == 0) m_WindParticleTemplate = fx.LoadTemplate(quad_stunts::kWindParticle);
  }
  // The power-play rings stand only for a rider who can use them.
  if (!IsSkillAvailable(2) && !IsSkillAvailable(1)) {
    if (CRTTI* ring = FindGameClass("FireRing")) {
      for (IGSObject* object : level->GetObjectsOfClass(ring)) {
        if (auto* power = dynamic_cast<IQuadPowerPlayRing*>(object); power && power->GetRingSkinName() == "Power_Play") {
          power->SwitchRingOff();
        }
      }
    }
  }
  // Outside a career event there is no unlock list, and the landing zone lights are left as they
  // are.
  const ICareerUnlocks* career = IsCareerEventPlayed() ? GetCareerUnlocks() : nullptr;
  if (IsNetworkRace() || !career || career->IsBoostFeatUnlocked(quad_stunts::kLandingZoneFeat)) return;
  for (IGSObject* object : level->GetObjects()) {
    auto* light = dynamic_cast<LightObject*>(object);
    if (!light) continue;
    std::string name = object->GetName();
    // Lower case makes the name match in any spelling of capitals. The unsigned char parameter
    // matters, because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("landingzone") != std::string::npos) light->SetScaleFade(0.0f, 0.1f);
  }
}

// ---- the wheelie ----

void RaceCarQuad::ProbeGround() {
  // Sets the delay until the next probe, so a held wheelie casts its rays about every 0.02 seconds
  // instead of on each step.
  m_GroundProbeTimer = 0.02f;
  m_GroundNormal = vec3(0.0f, 1.0f, 0.0f);
  ILevel* level = GetLevel();
  // One front wheel and one rear wheel stand for their pairs.
  const int wheels[2] = {0, 2};
  for (int k = 0; k < 2; ++k) {
    // This value stays when the ray can't be cast or hits nothing. The normal likewise stays
    // straight up unless the rear wheel's ray hits.
    m_GroundProbeDistance[k] = 10000.0f;
    Wheel* wheel = m_apWheels[wheels[k]];
    if (!level || !wheel || !HasPhysicsBind()) continue;
    const vec3 from = OdePhysicsBind()->GetBodyPosition(wheel->GetBody());
    SCollision hit;
    vec3 to = from - vec3(0.0f, 300.0f, 0.0f);
    if (!level->Raytrace(&hit, from, to, 255u, this, 0u)) continue;
    m_GroundProbeDistance[k] = hit.distance;
    if (k == 1) m_GroundNormal = hit.normal;
  }
}

void RaceCarQuad::ResetWheelieController() {
  m_WheelieIntegral = 0.0f;
  m_WheelieError = quad_stunts::kNoDerivative;
}

void RaceCarQuad::UpdateWheelie(float dt) {
  // The negated comparison also rejects a dt that isn't a number. The derivative below divides by
  // dt, so zero must not get through.
  if (!HasPhysicsBind() || !(dt > 0.0f)) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // All parts below adjust c, the spin in the quad's own axes, and it is written back once at the
  // end. Their order matters, since a later part can replace what an earlier one added.
  const mtx43 body = bind->GetBodyTransform(m_hChassisBody);
  const vec3 left = body.GetRow(0), up = body.GetRow(1), forward = body.GetRow(2);
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const vec3 vd = quad_stunts::Normalised(v);
  vec3 c = VectorWorldToLocal(bind->GetBodyAngularVelocity(m_hChassisBody));
  if (!quad_stunts::Finite(c)) return;
  float s = quad_stunts::AngleBetween(forward, vd) * quad_stunts::kDegreesPerRadian;
  if (Dot(up, vd) < 0.0f) s = -s;
  // A missing wheel counts as not touching: it can help the front count as raised but can't make
  // the rear count as down.
  const bool frontUp = !(m_apWheels[0] && m_apWheels[0]->m_bContactFlag) && !(m_apWheels[1] && m_apWheels[1]->m_bContactFlag);
  const bool rearDown = (m_apWheels[2] && m_apWheels[2]->m_bContactFlag) || (m_apWheels[3] && m_apWheels[3]->m_bContactFlag);
  const float now = GetTime();
  // 1. Lift.
  const bool lifting = GetLeanInput() > 0.75f || TrickSelection == quad_stunts::kPullBackTrickCode || GetFinishTime() > 0.0f;
  if (lifting && !IsAirborne() && (up.y > 0.1f || forward.y > 0.1f) && frontUp && rearDown) {
    c.x = std::min(45.0f * dt + (c.x < 0.0f ? c.x * 0.5f : c.x), 45.0f);
  }
  // 2. The held wheelie.
  bool turnedDown = false;
  // Too slow a run clears the wheelie time but leaves the failed flag and reset time alone. Those
  // change only when the rider stops pulling back during a fast run.
  if (!IsFastRun()) {
    m_WheelieTime = 0.0f;
  } else if (IsPullingBack()) {
    m_GroundProbeTimer -= dt;
    if (m_GroundProbeTimer < 0.0f) ProbeGround();
    m_WheelieTime += dt;
    mtx43 turn;
    turn.SetRotationAxis(quad_stunts::kWheelieTarget - s, left * -1.0f);
    turnedDown = turn.TransformPoint(forward).y < 0.0f;
    const vec3 n = m_GroundNormal;
    // The cosine is that of 20 degrees: ground steeper than this with the nose pointing into it
    // fails the wheelie. The flag then lasts until the rider lets go.
    if ((n.y < std::cos(0.34906587f) && Dot(forward, n) < 0.0f) || turnedDown) m_WheelieFailed = true;
    if (now - m_WheelieResetTime > 0.2f && !m_WheelieFailed && m_WheelieTime > 0.5f) {
      const float e = (turnedDown ? 0.0f : quad_stunts::kWheelieTarget) - s;
      const float d = m_WheelieError > 1000.0f ? 0.0f : 0.05f * (e - m_WheelieError) / dt;
      const float p = -(e + 0.1f * m_WheelieIntegral + d);
      c.x += dt * (GetSpeedKmh() * 0.021428572f * p);
      if (s > 70.0f && c.x < 0.0f) c.x *= 0.5f;
      m_WheelieError = e;
      m_WheelieIntegral += dt * e;
      if (std::fabs(e) < 1.0f) m_WheelieIntegral = 0.0f;
    }
  } else {
    m_WheelieResetTime = now;
    m_WheelieTime = 0.0f;
    m_WheelieFailed = false;
  }
  // 3. Recovery.
  const float slope = std::fabs(std::asin(std::clamp(vd.y, -1.0f, 1.0f))) * quad_stunts::kDegreesPerRadian;
  if (GetSpeedKmh() > quad_stunts::kFastRunSpeed && GetGroundTime() > 1.0f && IsPullingBackLight() && m_DriveInput > 0.75f &&
      now - m_WheelieResetTime > 0.2f && !m_WheelieFailed && (m_StuntState < 1 || m_StuntState > 3) && !IsWhipping() &&
      !m_bAirborne && slope < 30.0f) {
    ResetWheelieController();
    // The rate is assigned, not added, so it replaces what the parts above gave c.x. At s = 40 it
    // is -4, and it shrinks to 0 as s reaches 60.
    c.x = (s - quad_stunts::kWheelieTarget) * 0.2f;
  } else {
    ResetWheelieController();
    if (s > quad_stunts::kWheelieTarget && !m_bAirborne && c.x < 0.0f) c.x = -c.x;
  }
  // 4. Forward push.
  if (IsPushingForward() && frontUp && rearDown) c.x += dt * 100.0f;
  // Checked again because the arithmetic above could have produced a bad value. The body keeps its
  // old spin in that case.
  if (!quad_stunts::Finite(c)) return;
  bind->SetBodyAngularVelocity(m_hChassisBody, VectorLocalToWorld(c));
}

// ---- the frame's post-update ----

void RaceCarQuad::OnPostUpdate() {
  // Whatever took the quad in or out of play since the last frame, the
  // race car's own update included, its models and bodies follow.
  RaceCarNet::OnPostUpdate();
  // Must come after the race car's update, or a change of control made there would be noticed only
  // a frame later.
  if (IsControlled() != m_WasControlled) OnControlChanged();
  // Quads out of play stop here, which saves the work below unless the debug option asks for it.
  if (!IsControlled() && !g_BrimelGameState.debug.NOAIOptimization) return;
  UpdateHudHints();
  UpdateFeatMeter();
  UpdateTrickCombo(GetTimeDelta());
  if (!IsDead() && IsControlled()) UpdateForceFallFromModelObjects();
  m_BodyTiltApplied = false;
  // Runs down past zero and stops at -0.35.
  m_CameraLiftTimer = std::max(m_CameraLiftTimer - GetTimeDelta(), -0.35f);
  UpdateCameraDistance();
  // An AI quad home makes no more start dust: what it left winds down.
  if (IsAI() && HasFinished()) {
    m_WheelSmoke.StopStartingWheelFx();
  } else {
    m_WheelSmoke.UpdateStartingWheelFx();
  }
}

void RaceCarQuad::UpdateHudHints() {
  GameModeKelvo* mode = GetRaceMode();
  HUDManagerKelvo* hud = mode && IsLocalPlayerCar() ? mode->GetHUDManager() : nullptr;
  if (!hud) return;
  HUDKelvoWrongWay* wrongWay = hud->GetWrongWay();
  // The widget is called only when the wanted and shown states differ, so the warning isn't
  // restarted on each frame.
  if (wrongWay && mode->GetGameModeType() != race_mode::kModeFlag && IsWrongWayShown() != wrongWay->IsWarningShown()) {
    IsWrongWayShown() ? wrongWay->ShowWarning() : wrongWay->HideWarning();
  }
  // Leaning hard drowns the hill's wind.
  HUDKelvoHillIndicator* hill = hud->GetKelvoHillIndicator();
  if (hill && std::fabs(GetLeanInput()) > 0.95f) hill->StopHillSound();
  auto* panels = dynamic_cast<IRaceHudQuadPanels*>(hud);
  bool visible = false;
  if (panels && mode->GetGameModeType() != race_mode::kModeFlag) {
    panels->ShowCompetitorPanel(m_ShowRacerPanel);
    visible = panels->IsCompetitorPanelVisible();
  }
  HUDKelvoHints* hints = hud->GetHints();
  if (!hints) return;
  const float now = static_cast<float>(GetTime());
  // The boost hint needs more than two thirds of the nitro capacity, 30 seconds without using it,
  // and display time left over.
  hints->SetHintActive(kHudHintBoost, m_Nitro > m_NitroCapacity * 0.666666f && now - m_LastNitroUse > 30.0f &&
                                          hints->GetBoostHintTime() < HUDKelvoHints::kBoostHintShowTime);
  const float speed = std::fabs(GetSpeedKmh());
  const HUDKelvoBoostFeatProgress* meter = hud->GetBoostFeatProgress();
  const bool featProgress = meter && meter->IsVisible();
  // Between 4 and 13.5 the hint keeps its state, so it doesn't flicker around a single limit. The
  // competitor panel or feat meter only prevents it from being switched on.
  if (speed > 13.5f && !visible && !featProgress) {
    hints->SetHintActive(kHudHintNarrowSlide, true);
  } else if (speed < 4.0f) {
    hints->SetHintActive(kHudHintNarrowSlide, false);
  }
}

void RaceCarQuad::UpdateCameraDistance() {
  const auto* camera = race_casts::LiveCast<const CarCamera>(quad_stunts::ViewCamera(GetLevel()));
  const auto* followed = camera ? race_casts::LiveCast<const IControlObject>(camera->GetTarget()) : nullptr;
  const bool netGame = IsNetworkRace();
  // With nothing to measure against, or with this quad in view, it counts as near and due for an
  // update on each call. Network races treat all quads this way.
  if (netGame || !followed || followed == this) {
    m_CameraDistance = 0.0f;
    m_CameraNear = m_CameraVeryNear = m_CameraUpdateDue = true;
    return;
  }
  const float d = (followed->GetWorldPosition() - GetWorldPosition()).Length();
  m_CameraDistance = d;
  m_CameraNear = d < 20000.0f;
  m_CameraVeryNear = d < 15000.0f;
  // Distant quads update less often: 30000 units away gives 2 seconds. The shortest interval, 0.25
  // seconds, holds up to 3750 units, and the longest, 10 seconds, from 150000.
  const double interval = std::clamp(d * 0.00006666667f, 0.25f, 10.0f);
  const double now = GetTime();
  m_CameraUpdateDue = now - m_CameraUpdateStamp > interval;
  // The stamp moves only when an update falls due, so the interval runs from the last one due.
  if (m_CameraUpdateDue) m_CameraUpdateStamp = now;
}
