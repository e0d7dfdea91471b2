// The coach's case on its springs: one body held to the world by a soft
// two-axis joint whose rest is re-laid every physics step in the frame of
// the four wheels, so the case keeps only its own lean while the wagon
// drives on. Road bumps kick it at a random point now and then, the faster
// the more often, and the "bone_case" element shows its lean.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

constexpr float kWagonCaseMass = 200.0f;
constexpr float kWagonBumpMinSpeed = 100.0f;
constexpr float kWagonBumpSide = 200.0f;
constexpr float kWagonBumpLength = 150.0f;
constexpr float kWagonCaseDegreesPerRadian = 57.29578f;

vec3 WagonCaseUnit(vec3 v) {
  if (v.Length() > 0.000001f) v.Normalize();
  return v;
}

// A rotation from a forward and a lateral edge: the lateral points to the
// wagon's left, up is their cross product and the forward is made square to
// both.
mtx43 WagonWheelFrame(const vec3& forward, const vec3& lateral, const vec3& position) {
  const vec3 f = WagonCaseUnit(forward);
  const vec3 up = WagonCaseUnit(Cross(f, WagonCaseUnit(lateral)));
  const vec3 squared = WagonCaseUnit(Cross(WagonCaseUnit(lateral), up));
  mtx43 frame;
  frame.SetFromDirectionUp(squared, up, position);
  return frame;
}

}  // namespace

// Asked only of a wagon that has its binding already: asking makes none.
const IOdePhysicsBind* WagonCaseBind(const Wagon& wagon) {
  return wagon.HasPhysicsBind() ? const_cast<Wagon&>(wagon).OdePhysicsBind() : nullptr;
}

bool Wagon::HasCaseBody() const {
  const IOdePhysicsBind* bind = WagonCaseBind(*this);
  return m_CaseElement >= 0 && bind && bind->GetBodyCount() > 0 && bind->HasWorldJoint();
}

float Wagon::GetCaseTilt() const {
  if (!HasCaseBody()) return 0.0f;
  vec3 up = WagonCaseBind(*this)->GetBodyTransform(0).GetRow(1);
  up = WagonCaseUnit(up);
  const float cosine = std::clamp(Dot(up, GetUpVector()), -1.0f, 1.0f);
  return std::acos(cosine) * kWagonCaseDegreesPerRadian;
}

void Wagon::InitCaseBody() {
  if (m_CaseElement < 0) return;
  ChangePhysicsType(1);
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind) return;
  bind->CreateBody();
  if (bind->GetBodyCount() == 0) return;
  bind->SetMass(kWagonCaseMass);
  // Made where each step lays it, amid the wheels: made at the middle of
  // the case's box it would drop onto the joint's rest with its first step
  // and the case would rock hard on a standing coach.
  vec3 wheels[kWheelCount];
  vec3 sum;
  for (int i = 0; i < kWheelCount; ++i) {
    wheels[i] = m_WheelElements[i] >= 0 ? GetElementWorldPos(m_WheelElements[i]) : PointLocalToWorld(m_WheelLocal[i]);
    sum = sum + wheels[i];
  }
  const vec3 centre = sum * (1.0f / kWheelCount);
  bind->SetBodyTransform(0, WagonWheelFrame(wheels[0] - wheels[2], wheels[2] - wheels[3], centre));
  bind->SetBodyVelocity(0, vec3());
  bind->SetBodyAngularVelocity(0, vec3());
  SWorldJoint joint;
  joint.type = SWorldJoint::kUniversal;
  joint.anchor = centre;
  joint.axis = GetLeftVector();
  joint.axis2 = GetForwardVector();
  joint.low = joint.high = 0.0f;
  if (!bind->SetWorldJoint(joint)) return;
  bind->SetObjectFollowsBodies(false);
  bind->Enable(true);
  for (int axis : {0, IOdePhysicsBind::kJointAxis2}) {
    bind->SetWorldJointParam(IOdePhysicsBind::kJointLoStop + axis, 0.0f);
    bind->SetWorldJointParam(IOdePhysicsBind::kJointHiStop + axis, 0.0f);
    bind->SetWorldJointParam(IOdePhysicsBind::kJointStopCFM + axis, axis ? 0.0009f : 0.0004f);
    bind->SetWorldJointParam(IOdePhysicsBind::kJointStopERP + axis, 0.2f);
    bind->SetWorldJointParam(IOdePhysicsBind::kJointFMax + axis, 10.0f);
    bind->SetWorldJointParam(IOdePhysicsBind::kJointVel + axis, 0.0f);
  }
  m_BodyTransform = bind->GetBodyTransform(0);
}

void Wagon::AlignCaseBody(bool restore) {
  if (!HasCaseBody()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 sum;
  vec3 wheels[kWheelCount];
  for (int i = 0; i < kWheelCount; ++i) {
    wheels[i] = m_WheelElements[i] >= 0 ? GetElementWorldPos(m_WheelElements[i]) : PointLocalToWorld(m_WheelLocal[i]);
    sum = sum + wheels[i];
  }
  const vec3 centre = sum * (1.0f / kWheelCount);
  m_BodyTransform = bind->GetBodyTransform(0);
  // The joint's rest is laid with the body in the wheels' frame; the body
  // then goes back to where it swung, so the joint sees only its lean.
  bind->SetBodyTransform(0, WagonWheelFrame(wheels[1] - wheels[3], wheels[0] - wheels[1], centre));
  bind->SetWorldJointFrame(centre, GetLeftVector(), GetForwardVector());
  if (restore) bind->SetBodyTransform(0, m_BodyTransform);
}

void Wagon::ApplyCaseBodyToBone() {
  if (!HasCaseBody()) return;
  mtx43 world = OdePhysicsBind()->GetBodyTransform(0);
  world.SetRow(3, GetElementWorldPos(m_CaseElement));
  SetElementWorldMatrix(m_CaseElement, world);
}

void Wagon::UpdateBump() {
  if (!HasCaseBody()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  IOdeManagerBind* world = OdeManagerBind();
  const float now = world ? static_cast<float>(world->GetPhysicsTime()) : static_cast<float>(GetTime());
  if (!(now > m_fNextBump)) return;
  const float speed = bind->GetBodyVelocity(0).Length();
  m_vBumpForce = vec3();
  if (speed < kWagonBumpMinSpeed) return;
  const float side = m_BumpRandom.FloatInRange(-kWagonBumpSide, kWagonBumpSide);
  const float along = m_BumpRandom.FloatInRange(-kWagonBumpLength, kWagonBumpLength);
  m_vBumpOffset = GetLeftVector() * side + GetForwardVector() * along;
  const float step = world ? world->GetStepTime() : IOdePhysicsBind::kImpulseStepSeconds;
  const float k = step * bind->GetBodyMass(0) * m_fBumpForceFactor;
  m_vBumpForce = vec3(0.0f, m_BumpRandom.Float(k), 0.0f);
  m_fNextBump = now + m_fBumpIntervalFactor / speed;
}

void Wagon::ApplyBump() {
  if (!HasCaseBody()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->AddBodyForceAtPoint(0, m_vBumpForce, bind->GetBodyPosition(0) + m_vBumpOffset);
}

// The joint library keeps a joint's rest between steps; a re-laid joint
// wakes the body it holds, so the case never settles while the coach drives.
void Wagon::RefreshJoints() {
  if (!HasCaseBody()) return;
  OdePhysicsBind()->Wake();
}

void Wagon::OnODEPostUpdate() {
  ObjectMovedAlongSpline::OnODEPostUpdate();
  if (!m_bMoving || !HasCaseBody()) return;
  OdePhysicsBind()->SetObjectFollowsBodies(false);
  UpdateBump();
  ApplyBump();
  AlignCaseBody(true);
  ApplyCaseBodyToBone();
  RefreshJoints();
}
