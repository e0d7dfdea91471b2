// The door's leaf on its hinge: swinging, slowing near either end, coming to
// rest, the forced opening and breaking off the hinge.
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

// The share of its travel over which a swing slows, the speed it slows to,
// and how close to an end counts as there.
constexpr float kSlowDownShare = 0.4f;
// The factor falls from 1 to 0.02 over the slow-down stretch and never to 0. With a drop of 1 a
// closing leaf would creep ever slower and stay short of the angle that ends its swing.
constexpr float kSlowDownDrop = 0.98f;
constexpr float kEndShare = 0.01f;
// A leaf torn off the hinge: its mass, the blow that sends it off and the
// speed above which its knocks against the stops are heard.
constexpr float kBrokenOffMass = 50.0f;
constexpr float kBreakImpulse = 200000.0f;
constexpr float kBreakJitter = 0.2f;
constexpr float kLoudKnockSpeed = 100.0f;
constexpr float kBreakJointDelay = 0.2f;
// At the default opening speed of 2 radians a second, a forced swing runs at 8.
constexpr float kForcedSpeedFactor = 4.0f;

}  // namespace

// Null unless the physics is on and the one body hangs on a hinge joint, so the pre-step may use
// body 0 and the joint without further checks. A sleeping body still counts, and callers that care
// must ask IsAsleep themselves.
IOdePhysicsBind* DoorRequiredUse::RunningHinge() const {
  if (!HasPhysicsBind()) return nullptr;
  IOdePhysicsBind* bind = const_cast<DoorRequiredUse*>(this)->OdePhysicsBind();
  if (!bind->IsEnabled() || bind->GetBodyCount() != 1 || bind->GetWorldJointType() != SWorldJoint::kHinge) {
    return nullptr;
  }
  return bind;
}

bool DoorRequiredUse::IsBodySimulated() const {
  if (!HasPhysicsBind()) return false;
  const IOdePhysicsBind* bind = const_cast<DoorRequiredUse*>(this)->OdePhysicsBind();
  return bind->GetBodyCount() > 0 && bind->IsEnabled() && !bind->IsAsleep();
}

float DoorRequiredUse::GetHingeAngle() const {
  if (!HasPhysicsBind()) return 0.0f;
  const IOdePhysicsBind* bind = const_cast<DoorRequiredUse*>(this)->OdePhysicsBind();
  return bind->GetWorldJointType() == SWorldJoint::kHinge ? bind->GetWorldJointPosition() : 0.0f;
}

void DoorRequiredUse::SwitchPhysicsOff() {
  SetPhysicsType(0, "", true);
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
}

// The body and its hinge stay as made while the physics is off, so the
// hinge goes on measuring from the closed pose.
void DoorRequiredUse::SwitchPhysicsOn() {
  // The type is set first, then one of three cases applies. A binding without a body is built
  // anew, one that lost its joint while the door should have one gets it restored, and a complete
  // one is only enabled. BreakJoint relies on the second test: it clears the joint type beforehand
  // so that the hinge does not come back here.
  SetPhysicsType(kPhysicsTypeSingle, m_sPhysicsScript.c_str(), true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (bind->GetBodyCount() == 0) {
    CreatePhysics(true);
  } else if (!bind->HasWorldJoint() && m_eJointType != EODESingleJointType::NONE) {
    RestoreJointAfterLoad();
  }
  bind->Enable(true);
}

// The door's fields hold radians a second and the binding takes degrees, so a velocity of 2 is
// handed over as about 114.6. Changing the motor fields has no effect on the joint until this
// runs.
void DoorRequiredUse::HandMotorToBinding() {
  if (!HasPhysicsBind()) return;
  OdePhysicsBind()->SetWorldJointMotor(m_fJointMotorVelocity * kRadToDeg, m_fJointMotorForce);
}

// Opens the limits to the full travel both ways, which a swing out of the shut state needs because
// OnReachedClosed pinned both to 0. The motor force goes to 0 since the pre-step moves the leaf by
// setting the body's velocities. A caller that wants the leaf held must set the force after this
// call.
void DoorRequiredUse::RebuildHinge() {
  SwitchPhysicsOff();
  m_fJointLowLimit = -m_HingeLimit;
  m_fJointHighLimit = m_HingeLimit;
  m_fJointMotorForce = 0.0f;
  SwitchPhysicsOn();
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetWorldJointLimits(m_fJointLowLimit, m_fJointHighLimit);
  HandMotorToBinding();
  bind->Wake();
}

void DoorRequiredUse::StartSwing(int direction, float speed) {
  if (!bLocked) SetWakeUpEnabled(true);
  RebuildHinge();
  // Counter-clockwise is the positive turn of the hinge, and any other direction value swings it
  // the negative way. The sign set here must agree with the state, because SwingFactor looks for
  // the end on that side only.
  if (direction == static_cast<int>(EOpenDirection::COUNTER_CLOCKWISE)) {
    m_eDoorState = STATE_OPENING_CCW;
    m_fJointMotorVelocity = speed;
  } else {
    m_eDoorState = STATE_OPENING_CW;
    m_fJointMotorVelocity = -speed;
  }
  // The velocity chosen above reaches the joint only through this second call.
  RebuildHinge();
}

// Only asks for the closing. The state and the sign of the velocity are settled in the next
// pre-step from the angle the hinge has by then, so the old state stands until that moment. The
// hinge is rebuilt first because the pre-step drops the request when it finds no running hinge.
void DoorRequiredUse::StartClosing() {
  if (!bLocked) SetWakeUpEnabled(true);
  RebuildHinge();
  m_bCloseRequested = true;
}

void DoorRequiredUse::StopBody(IOdePhysicsBind* bind) {
  bind->SetBodyVelocity(0, vec3());
  bind->SetBodyAngularVelocity(0, vec3());
  bind->SetWorldJointMotorVelocity(0.0f);
  bind->Sleep();
}

// The velocities are cleared and the body put to sleep before the holding force is set, so the
// motor holds a leaf that already rests. Without exactly one body nothing changes, not even the
// state.
void DoorRequiredUse::OnReachedOpen() {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind || bind->GetBodyCount() != 1) return;
  StopBody(bind);
  m_fJointMotorVelocity = 0.0f;
  m_fJointMotorForce = kHoldingForce;
  m_fAppliedMotorVelocity = 0.0f;
  // An ordinary opening ends here with the physics still enabled and the body asleep. A forced one
  // goes on to the broken-off state, and if the leaf still has its joint by then, its physics is
  // switched off where it stands.
  if (!m_bForcedOpen) {
    SetWakeUpEnabled(false);
    m_eDoorState = STATE_OPEN;
    HandMotorToBinding();
    return;
  }
  HandMotorToBinding();
  m_eDoorState = STATE_BROKEN_OFF;
  RebuildHinge();
  if (m_eJointType != EODESingleJointType::NONE) {
    SetWakeUpEnabled(false);
    SwitchPhysicsOff();
  }
}

void DoorRequiredUse::OnReachedClosed() {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind || bind->GetBodyCount() != 1) return;
  bind->SetBodyVelocity(0, vec3());
  bind->SetBodyAngularVelocity(0, vec3());
  SetWakeUpEnabled(false);
  m_eDoorState = STATE_CLOSED;
  // Both limits at 0 pin the leaf to the closed pose. The members are set along with the joint, so
  // the two agree until RebuildHinge widens them again.
  m_fJointLowLimit = m_fJointHighLimit = 0.0f;
  bind->SetWorldJointLimits(0.0f, 0.0f);
  m_fJointMotorVelocity = 0.0f;
  m_fJointMotorForce = kHoldingForce;
  HandMotorToBinding();
  m_fAppliedMotorVelocity = 0.0f;
  PlayDoorSound(sDoorClosingSoundPart2);
  bind->Sleep();
  SwitchPhysicsOff();
}

// The slow-down factor d of the Part's table; `factor` stays 1 outside the
// last 40 % of the travel.
bool DoorRequiredUse::SwingFactor(float angle, float& factor) {
  const float low = m_fJointLowLimit;
  const float high = m_fJointHighLimit;
  factor = 1.0f;
  switch (m_eDoorState) {
    case STATE_OPENING_CW: {
      // Opening ends 1 % short of the limit, at -89.1 for a limit of -90, so the leaf need not
      // touch the stop to count as open.
      if (angle <= low + (-low * kEndShare)) return true;
      const float f = -low * kSlowDownShare;
      if (angle <= low + f) factor = 1.0f - ((low + f - angle) / f) * kSlowDownDrop;
      return false;
    }
    case STATE_OPENING_CCW: {
      if (angle >= high - high * kEndShare) return true;
      const float f = high * kSlowDownShare;
      if (angle >= high - f) {
        const float b = (angle - (high - f)) / f;
        factor = b < 0.0f ? 1.0f : b > 1.0f ? 1.0f - kSlowDownDrop : 1.0f - b * kSlowDownDrop;
      }
      return false;
    }
    case STATE_CLOSING_FROM_LOW: {
      // Closing has no such margin: the leaf must reach or pass 0, so it never rests slightly
      // ajar. From the low side the slow stretch runs from -36 to 0 with a limit of -90.
      if (angle >= 0.0f) return true;
      const float f = -low * kSlowDownShare;
      if (angle > -f) factor = 1.0f - ((angle + f) / f) * kSlowDownDrop;
      return false;
    }
    case STATE_CLOSING_FROM_HIGH: {
      if (angle <= 0.0f) return true;
      const float f = high * kSlowDownShare;
      if (angle < f) factor = 1.0f - ((f - angle) / f) * kSlowDownDrop;
      return false;
    }
    default: return false;
  }
}

void DoorRequiredUse::UpdateBrokenOffSound(IOdePhysicsBind* bind, float angle) {
  if (bind->GetBodyVelocity(0).Length() <= kLoudKnockSpeed) return;
  // Between its limits the leaf touches no stop, so only a fast leaf at or beyond one of them is
  // heard, and at most once a second.
  if (angle < m_fJointHighLimit && angle > m_fJointLowLimit) return;
  const float now = OdeManagerBind() ? static_cast<float>(OdeManagerBind()->GetPhysicsTime()) : 0.0f;
  if (now <= m_fNextBreakSoundTime) return;
  PlayBreakingOffSound3D();
  m_fNextBreakSoundTime = now + 1.0f;
}

void DoorRequiredUse::OnODEPreStep(float step) {
  BrimelASP::OnODEPreStep(step);
  IOdePhysicsBind* bind = RunningHinge();
  if (m_bCloseRequested) {
    m_bCloseRequested = false;
    if (!bind) return;  // nothing swings: the request is dropped
    // The leaf goes back the way it came, so the sign of the angle picks the direction. A leaf at
    // exactly 0 takes the other branch and is found closed in the next step.
    if (GetHingeAngle() > 0.0f) {
      m_eDoorState = STATE_CLOSING_FROM_HIGH;
      m_fJointMotorVelocity = -fOpeningSpeed;
    } else {
      m_eDoorState = STATE_CLOSING_FROM_LOW;
      m_fJointMotorVelocity = fOpeningSpeed;
    }
    RebuildHinge();
    // A lock asked for while the door was open takes effect on waking only now, once the closing
    // swing has been set up.
    if (m_bLockPending) SetWakeUpEnabled(false);
    m_bLockPending = false;
    return;
  }
  if (!bind) return;
  const float angle = GetHingeAngle();
  if (m_eDoorState == STATE_BROKEN_OFF) {
    UpdateBrokenOffSound(bind, angle);
    return;
  }
  // Lets through just the four swinging states, since SwingFactor knows no end for the others.
  if (m_eDoorState < STATE_OPENING_CW || m_eDoorState == STATE_OPEN || m_eDoorState > STATE_CLOSING_FROM_HIGH) return;
  float factor = 1.0f;
  if (SwingFactor(angle, factor)) {
    m_eDoorState == STATE_OPENING_CW || m_eDoorState == STATE_OPENING_CCW ? OnReachedOpen() : OnReachedClosed();
  } else if (factor != 1.0f) {
    // The factor is applied to the full speed each step and not to the last applied one, so the
    // slowing depends on the angle alone and does not build up. At a factor of 1 the joint keeps
    // the velocity RebuildHinge handed it.
    m_fAppliedMotorVelocity = factor * m_fJointMotorVelocity;
    bind->SetWorldJointMotorVelocity(m_fAppliedMotorVelocity * kRadToDeg);
  }
  // Only a leaf still on its hinge is driven; one that came to rest is left so.
  IOdePhysicsBind* still = RunningHinge();
  // The hinge is looked up again because reaching an end may have put the body to sleep or
  // switched the physics off. Setting velocities on it now would undo that rest.
  if (!still || still->IsAsleep()) return;
  const vec3 spin = still->GetWorldJointAxis() * (still->GetWorldJointMotorVelocity() / kRadToDeg);
  still->SetBodyAngularVelocity(0, spin);
  // The leaf's centre goes round the hinge with it: a spin alone the joint
  // would have to bring the heavy leaf's whole weight along to, step by
  // step, and the swing would crawl.
  still->SetBodyVelocity(0, Cross(spin, still->GetBodyPosition(0) - GetHingeAnchor()));
}

void DoorRequiredUse::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                     int first, int second, int material, int third) {
  BrimelASP::OnODECollision(position, normal, speed, other, first, second, material, third);
  if (pendingNoise > fNoiseRange) pendingNoise = fNoiseRange;
}

// ---- forced opening and breaking off ----

void DoorRequiredUse::OpenWithForce(int direction, bool push, bool twoDimensionalSound) {
  if (m_eJointType == EODESingleJointType::NONE) return;
  // StartSwing enables waking only for an unlocked door, so a locked one that gives way to force
  // needs it here.
  if (!bLocked || bCanBeOpenWithBigForce) SetWakeUpEnabled(true);
  StartSwing(direction, fOpeningSpeed * kForcedSpeedFactor);
  MakeDoorNoise();
  // Must be set before the swing ends, since OnReachedOpen reads it to tell a forced opening from
  // an ordinary one.
  m_bForcedOpen = true;
  bActiveTrigger = false;
  if (IsRenderable()) twoDimensionalSound ? PlayBreakingOffSound2D() : PlayBreakingOffSound3D();
  if (!push) return;
  switch (m_eJointPos) {
    case EODESingleJointPos::LEFT: m_vBreakPushDir = GetForwardVector() * -1.0f; break;
    case EODESingleJointPos::RIGHT: m_vBreakPushDir = GetForwardVector(); break;
    case EODESingleJointPos::BACK: m_vBreakPushDir = GetLeftVector() * -1.0f; break;
    case EODESingleJointPos::FRONT: m_vBreakPushDir = GetLeftVector(); break;
    default: m_vBreakPushDir = vec3(); break;
  }
  if (direction == 2) m_vBreakPushDir = m_vBreakPushDir * -1.0f;
  // The leaf swings on its hinge for 0.2 seconds before it is torn off. Without a push it is never
  // torn off here and ends its swing in OnReachedOpen.
  CallMethodIn(&g_DoorBreakJointMethod, kBreakJointDelay);
}

void DoorRequiredUse::BreakJoint() {
  SetWakeUpEnabled(true);
  m_fMass = kBrokenOffMass;
  // Has to precede SwitchPhysicsOn, which would otherwise restore a missing joint. It also makes
  // OpenWithForce return at once from now on, so a door is torn off only once.
  m_eJointType = EODESingleJointType::NONE;
  SwitchPhysicsOn();
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->RemoveWorldJoint();
  bind->SetMass(m_fMass);
  if (!bind->HasBody(0)) return;
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  vec3 direction = m_vBreakPushDir;
  vec3 local;
  PropRandom([&] {
    direction = direction + vec3(RandomFloatInRange(-kBreakJitter, kBreakJitter),
                                 RandomFloatInRange(-kBreakJitter, kBreakJitter),
                                 RandomFloatInRange(-kBreakJitter, kBreakJitter));
    // A weight of 0 gives the high corner of the mesh and 1 the low one. At -0.5 the point lies
    // half the leaf's size beyond the high side, so across x and z the blow may land off the leaf
    // and set it tumbling, while in y it stays near the middle.
    const float tx = RandomFloat(2.0f) - 0.5f;
    const float ty = RandomFloat(0.2f) + 0.4f;
    const float tz = RandomFloat(2.0f) - 0.5f;
    local = vec3((1.0f - tx) * hi.x + tx * lo.x, (1.0f - ty) * hi.y + ty * lo.y, (1.0f - tz) * hi.z + tz * lo.z);
  });
  // The push may be a zero vector, and the jitter can leave the sum close to zero, which has no
  // direction to normalise.
  if (direction.Length() > 1e-6f) direction.Normalize();
  bind->AddBodyImpulseAtPoint(0, direction * kBreakImpulse, PointLocalToWorld(local));
}
