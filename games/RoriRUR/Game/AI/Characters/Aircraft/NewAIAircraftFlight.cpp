// How the aircraft flies: a velocity toward its destination, a heading it
// turns to at a turn speed that ramps up with a constant angular
// acceleration, a tilt of the mesh that follows its speed (or brings the
// turrets onto the enemy), and its rotors.
#include <algorithm>
#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAircraft.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"
#include "platform/engine/physics/ode_physics_bind.h"

// TurnTowards schedules both of these: the first once, for the moment the turn should be over, the
// second repeatedly, to raise the turn speed while the turn lasts. StopTurning cancels the second.
extern const CRTTIVoidMethod g_NewAITurnDoneMethod;
extern const CRTTIVoidMethod g_AircraftUpdateTurnSpeedMethod;

namespace {

constexpr float kAircraftDegrees = 57.295776f;
constexpr float kRotorAcceleration = 180.0f;
const vec3 kWorldUp(0.0f, 1.0f, 0.0f);

// The limit must not be negative, or std::clamp gets its bounds in the wrong order.
float ClampAbs(float value, float limit) { return std::clamp(value, -limit, limit); }

// Where the tilt reaches its target from `current` at `rate` over `step`;
// within 0.2 degrees it snaps.
float TiltToward(float current, float target, float rate, float step) {
  // With a rate of 7 and a step of 0.2 a tilt moves 1.4 degrees: from 0 toward 5 it gives 1.4,
  // while from 4.2 it would reach 5.6, which counts as passed and returns exactly 5. A tilt
  // already on its target steps below it, also counts as passed, and so stays put.
  const float moved = current + (target > current ? 1.0f : -1.0f) * step * rate;
  const bool passed = (target > current) != (target > moved);
  return passed || std::fabs(moved - target) < 0.2f ? target : moved;
}

vec3 Normalised(vec3 v) {
  NormalizeIfLong(v);
  return v;
}

}  // namespace

// A waypoint's own fly motion sets the speed. With no brain, no such waypoint or another kind of
// motion, the fight speed applies.
float NewAIAircraft::GetCurrentMoveSpeed() const {
  const AIController* brain = GetBrain();
  const auto* placed = brain ? dynamic_cast<const Waypoint*>(brain->GetCurrWaypoint()) : nullptr;
  if (const auto* fly = placed ? dynamic_cast<const mt_Fly*>(placed->cMotion) : nullptr) return fly->fFlyingSpeed;
  return fFightFlyingSpeed;
}

float NewAIAircraft::GetTurnSpeed(const AIMotionState& state, bool facingTheWay) const {
  (void)state, (void)facingTheWay;
  return fTurnSpeed;
}

void NewAIAircraft::GoTo(const vec3& destination, const vec3& nextPoint, const vec3& second,
                         IGSObject* destinationObject, float radius, bool faceTheWay, bool stopAtDestination,
                         bool thirdFlag) {
  NewAI::GoTo(destination, nextPoint, second, destinationObject, radius, faceTheWay, stopAtDestination, thirdFlag);
  // A new destination is flown toward at once, not at the next update.
  MoveTowardsDestination();
}

void NewAIAircraft::MoveTowardsDestination() {
  const vec3 destination = m_Walk.destination;
  // A zero vector stands for no destination, so the world origin itself can't be flown to.
  if (IsZeroVector(destination) || IsDestroyed() || m_Frozen) return;
  AIControllerAircraft* brain = GetAircraftBrain();
  vec3 facing = GetForwardVector();
  if (brain) brain->ComputeFacing(GetWorldPosition(), facing);
  vec3 move = destination - GetWorldPosition();
  // On top of its destination the direction has no usable length to normalise, so the aircraft
  // keeps moving along its nose.
  if (move.Length() > 0.001f) {
    move.Normalize();
  } else {
    move = GetForwardVector();
  }
  move = move * GetCurrentMoveSpeed();
  PushBody(VectorWorldToLocal(move));
  // While tracking holds the heading, only the velocity is renewed; turn speed and face direction
  // stay as they were.
  if (IsTracking() && GetTrackingFlag()) return;
  UpdateTurnSpeed(kFlightPeriod);
  const bool alarmed = brain && brain->GetAlarmLevel() >= 2;
  // From alarm level 2 the nose follows the brain's facing while the velocity still points at the
  // destination, so the aircraft can fly sideways or backwards. Dropping y keeps the heading level
  // even in a climb.
  m_BodyFaceDirection = Normalised(alarmed ? vec3(facing.x, 0.0f, facing.z) : vec3(move.x, 0.0f, move.z));
}

// The requested turn speed has no effect here, because the ramp decides the speed; the result is
// the expected duration in seconds.
float NewAIAircraft::TurnTo(const vec3& direction, float turnSpeed, bool finishTask) {
  (void)turnSpeed, (void)finishTask;
  return TurnTowards(direction);
}

float NewAIAircraft::TurnTowards(const vec3& direction) {
  const vec3 d = Normalised(direction);
  const vec3 local = VectorWorldToLocal(d);
  m_CurrentTurnSpeed = 0.0f;
  m_BodyTurnSpeed = 0.0f;
  m_BodyFaceDirection = Normalised(vec3(direction.x, 0.0f, direction.z));
  const float angle = std::fabs(std::atan2(local.x, local.z)) * kAircraftDegrees;
  // Starting from rest, angle = acceleration * t * t / 2, solved for t, plus a second of margin. A
  // 90 degree turn at acceleration 1 takes sqrt(180) + 1, about 14.4 seconds. The floor on the
  // acceleration prevents a division by zero.
  const float seconds = std::sqrt(2.0f * angle / std::max(fTurnAcceleration, 1e-6f)) + 1.0f;
  // Cancelled first, so that the end of an earlier turn can't cut this one short.
  DisableCallMethod(&g_NewAITurnDoneMethod);
  CallMethodIn(&g_NewAITurnDoneMethod, seconds);
  DisableCallMethod(&g_AircraftUpdateTurnSpeedMethod);
  CallMethodEvery(&g_AircraftUpdateTurnSpeedMethod, kTurnSpeedPeriod, 0.0f);
  return seconds;
}

void NewAIAircraft::UpdateTurnSpeed(float step) {
  m_CurrentTurnSpeed += step * fTurnAcceleration;
  // Only the body's speed is capped; the ramp value behind it goes on growing until a turn starts
  // or stops.
  m_BodyTurnSpeed = std::min(m_CurrentTurnSpeed, GetTurnSpeed(m_RequestedMotion, false));
}

void NewAIAircraft::StopTurning() {
  NewAI::StopTurning();
  m_CurrentTurnSpeed = 0.0f;
  DisableCallMethod(&g_AircraftUpdateTurnSpeedMethod);
}

void NewAIAircraft::SetFaceTarget(bool on) {
  m_FaceTarget = on;
  // Facing the enemy lifts the tighter pitch and yaw limits, leaving just the wider m_TiltLimitX
  // and m_TiltLimitZ.
  SetTiltLimited(!on);
}

void NewAIAircraft::SetHoldMode(bool on) {
  // Repeating the current mode must not overwrite a face-target or tilt-limit setting made
  // separately since.
  if (m_HoldMode == on) return;
  m_HoldMode = on;
  SetFaceTarget(on);
}

float NewAIAircraft::ApproachValue(float current, float target, float limit, float rateBelow, float rateAbove,
                                   float step) {
  // The rate is added as it is, so rateAbove has to be negative to come down: from 10 toward 4 at
  // -5 over 0.2 gives 9.
  const float v = ClampAbs(current + step * (current > target ? rateAbove : rateBelow), limit);
  return std::fabs(v - target) < 0.3f ? target : v;
}

void NewAIAircraft::UpdateTilt(float step) {
  // The targets use the physics step as the speed's time base, as the
  // designers' tilt scales were tuned against.
  const float physicsStep = IOdePhysicsBind::kImpulseStepSeconds;
  m_PreviousLocalVelocity = m_LocalVelocity;
  // The heading without the last frame's tilt: the tilt is the mesh's alone.
  const vec3 forward = Normalised(vec3(GetForwardVector().x, 0.0f, GetForwardVector().z));
  // Levelling comes before any conversion to local space; otherwise last frame's tilt would leak
  // into the local velocity and the new rotations would pile up on the old ones.
  if (!IsZeroVector(forward)) FromUpForwardPos(kWorldUp, forward, GetWorldPosition());
  m_LocalVelocity = VectorWorldToLocal(m_BodyVelocity);
  m_TargetTiltX = 0.0f;
  m_TargetTiltZ = 0.0f;
  AIControllerAircraft* brain = GetAircraftBrain();
  if (!m_FaceTarget || !brain) {
    // Tilt is proportional to speed: a forward speed of half m_ForwardTiltScale * physicsStep asks
    // for half of fMaxPitchAngle, 6.5 degrees by default.
    m_TargetTiltX = fMaxPitchAngle * m_LocalVelocity.z / (m_ForwardTiltScale * physicsStep);
    m_TargetTiltZ = -(fMaxYawAngle * m_LocalVelocity.x / (m_SideTiltScale * physicsStep));
  } else {
    vec3 enemy;
    brain->GetDirectionToActiveEnemy(enemy, true);
    vec3 aim = brain->GetTurretsAimDirection();
    aim.y = 0.0f;
    aim = Normalised(aim);
    const vec3 e = VectorWorldToLocal(enemy);
    const vec3 a = VectorWorldToLocal(aim);
    // Guns aiming mostly along the body are brought on by pitch, guns aiming mostly sideways by
    // roll; the other axis keeps its zero target.
    if (std::fabs(a.x) <= std::fabs(a.z)) {
      // Height is passed in the z slot so that the XZ helper measures an angle in the vertical
      // plane. The clamp keeps rounding from pushing acos outside its domain and yielding NaN.
      m_TargetTiltX = std::acos(std::clamp(CosAngleXZ(vec3(e.z, 0.0f, e.y), vec3(a.z, 0.0f, a.y)), -1.0f, 1.0f)) *
                      kAircraftDegrees;
    } else {
      const float angle =
          std::acos(std::clamp(CosAngleXZ(vec3(a.x, 0.0f, a.y), vec3(e.x, 0.0f, e.y)), -1.0f, 1.0f)) * kAircraftDegrees;
      // acos gives no sign, so the side the guns point to chooses the direction of the roll.
      m_TargetTiltZ = angle * (a.x < 0.0f ? 1.0f : -1.0f);
    }
  }
  if (m_TiltLimited) {
    m_TargetTiltX = ClampAbs(m_TargetTiltX, fMaxPitchAngle);
    m_TargetTiltZ = ClampAbs(m_TargetTiltZ, fMaxYawAngle);
  }
  m_TargetTiltX = ClampAbs(m_TargetTiltX, m_TiltLimitX);
  m_TargetTiltZ = ClampAbs(m_TargetTiltZ, m_TiltLimitZ);
  m_TiltX = TiltToward(m_TiltX, m_TargetTiltX, m_TiltRateX, step);
  m_TiltZ = TiltToward(m_TiltZ, m_TargetTiltZ, m_TiltRateZ, step);
  // The angles are absolute, applied afresh to the levelled frame. Pitch goes first, so the roll
  // turns about the already pitched axis.
  if (m_TiltX != 0.0f) RotateLocal(vec3(1.0f, 0.0f, 0.0f), m_TiltX);
  if (m_TiltZ != 0.0f) RotateLocal(vec3(0.0f, 0.0f, 1.0f), m_TiltZ);
}

// ---- rotors ----

void NewAIAircraft::CreateRotors() {
  // The aircraft owns its rotors, so calling this again replaces them instead of leaking them.
  for (Rotor* rotor : m_Rotors) delete rotor;
  m_Rotors.clear();
  if (aLowSpeedRotorsMeshes.empty() || aHighSpeedRotorsMeshes.empty()) return;
  // Meshes pair up by index and a surplus one gets no rotor: three low-speed and two high-speed
  // meshes make two rotors.
  const size_t pairs = std::min(aLowSpeedRotorsMeshes.size(), aHighSpeedRotorsMeshes.size());
  for (size_t i = 0; i < pairs; ++i) {
    auto* rotor = new Rotor(aLowSpeedRotorsMeshes[i], aHighSpeedRotorsMeshes[i], -1, -1);
    rotor->SetAxis(kWorldUp);
    rotor->SetSpinAccel(kRotorAcceleration);
    rotor->SetSpinDecel(-kRotorAcceleration);
    rotor->SetMaxSpeed(m_RotorSpeed);
    rotor->Start();
    m_Rotors.push_back(rotor);
  }
  // Current and target speed are set alike, so the rotors begin at full speed with no spin-up.
  SetRotorsSpeed(-m_RotorSpeed);
  SetRotorsTargetSpeed(-m_RotorSpeed);
}

void NewAIAircraft::SetRotorsTargetSpeed(float speed) {
  for (Rotor* rotor : m_Rotors) rotor->SetTargetSpeed(speed);
}

void NewAIAircraft::SetRotorsSpeed(float speed) {
  for (Rotor* rotor : m_Rotors) rotor->SetSpeed(speed);
}

void NewAIAircraft::UpdateRotors(float step) {
  // Index 0 counts as the main rotor, so the order of the mesh arrays matters.
  for (size_t i = 0; i < m_Rotors.size(); ++i) {
    // A main rotor thrown off the wreck turns on its own.
    if (i == 0 && IsDestroyed() && bDetachMainRotorOnDie) continue;
    m_Rotors[i]->Update(step);
  }
}
