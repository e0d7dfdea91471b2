// What a placed prop asks of its body beyond falling: the joint that holds
// body 0 to the world, the round shape it rolls on and its rolling friction.

#include <ode/ode.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// ODE's stops of a turning joint work only inside a half turn each way; a
// limit at or past it means "no stop" on that side.
dReal TurnStop(float degrees, bool low) {
  if (low ? degrees <= -180.0f : degrees >= 180.0f) return low ? -dInfinity : dInfinity;
  return static_cast<dReal>(degrees * kDegToRad);
}

dReal SlideStop(float cm, bool low) {
  if (low ? cm <= -1.0e7f : cm >= 1.0e7f) return low ? -dInfinity : dInfinity;
  return static_cast<dReal>(cm);
}

// Springiness 10, the game's default, gives a firm stop; towards 0 the stop
// and a fixed joint give more and more.
dReal StopErp(float springiness) {
  const float s = std::max(0.0f, springiness);
  return static_cast<dReal>(std::clamp(s / (s + 1.0f), 0.1f, 0.9f));
}

// A unit vector across the axis, for the universal joint's second axis.
vec3 AcrossAxis(const vec3& axis) {
  const vec3 helper = std::fabs(axis.y) < 0.9f ? vec3(0.0f, 1.0f, 0.0f) : vec3(1.0f, 0.0f, 0.0f);
  vec3 across = Cross(axis, helper);
  across.Normalize();
  return across;
}

// True for axes along one line, or either of no length.
bool Parallel(const vec3& a, const vec3& b) {
  const float la = a.Length(), lb = b.Length();
  return la < 1e-6f || lb < 1e-6f || Cross(a, b).Length() < 1e-3f * la * lb;
}

// Each axis the joint is handed is measured against the other one it holds
// at that moment: an axis along the joint's standing second axis (its
// default at creation) would leave no rotation between them, so that case
// first turns the second axis out of the way. The joint ends with the same
// two axes either way.
void SetUniversalAxes(dJointID id, const vec3& axis1, const vec3& axis2) {
  dVector3 held1, held2;
  dJointGetUniversalAxis1(id, held1);
  dJointGetUniversalAxis2(id, held2);
  if (Parallel(axis1, vec3(held2[0], held2[1], held2[2]))) {
    vec3 out = Cross(axis1, vec3(held1[0], held1[1], held1[2]));
    out.Normalize();
    dJointSetUniversalAxis2(id, out.x, out.y, out.z);
  }
  dJointSetUniversalAxis1(id, axis1.x, axis1.y, axis1.z);
  dJointSetUniversalAxis2(id, axis2.x, axis2.y, axis2.z);
}

bool SoundJoint(const SWorldJoint& joint) {
  const float values[] = {joint.anchor.x, joint.anchor.y, joint.anchor.z, joint.axis.x,  joint.axis.y,
                          joint.axis.z,   joint.low,      joint.high,     joint.springiness, joint.motorVelocity,
                          joint.motorForce, joint.axis2.x, joint.axis2.y, joint.axis2.z};
  for (float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return joint.type >= SWorldJoint::kDigIn && joint.type <= SWorldJoint::kUniversal && joint.axis.Length() > 1e-6f;
}

// Stops, their firmness and the motor of one axis of a turning or sliding
// joint; `set` is dJointSetHingeParam or its kin, `offset` picks the axis.
template <typename Setter>
void SetAxisParams(Setter set, dJointID id, const SWorldJoint& joint, bool slide, int offset) {
  const float scale = slide ? 1.0f : kDegToRad;
  if (joint.low <= joint.high) {
    set(id, dParamLoStop + offset, slide ? SlideStop(joint.low, true) : TurnStop(joint.low, true));
    set(id, dParamHiStop + offset, slide ? SlideStop(joint.high, false) : TurnStop(joint.high, false));
  }
  set(id, dParamStopERP + offset, StopErp(joint.springiness));
  set(id, dParamBounce + offset, 0);
  if (joint.motorForce > 0.0f) {
    set(id, dParamVel + offset, static_cast<dReal>(joint.motorVelocity * scale));
    set(id, dParamFMax + offset, static_cast<dReal>(joint.motorForce));
  }
}

}  // namespace

bool CPhysicsBind::SetWorldJoint(const SWorldJoint& joint) {
  if (bodies_.empty() || !SoundJoint(joint)) return false;
  worldJointSpec_ = joint;
  worldJointSpec_.axis.Normalize();
  worldJointWanted_ = true;
  MakeWorldJoint();
  return true;
}

void CPhysicsBind::CreatePlant() {
  EnsureBody();
  if (bodies_.empty()) return;
  vec3 lo, hi;
  if (owner_) owner_->GetMeshExtentsInWorld(lo, hi);
  SWorldJoint root;
  root.type = SWorldJoint::kUniversal;
  root.anchor = owner_ ? vec3((lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f) : GetBodyPosition(0);
  root.axis = vec3(1.0f, 0.0f, 0.0f);
  root.low = -30.0f;
  root.high = 30.0f;
  // A stem gives way softly at its stops; the root's grip outweighs the
  // plant's own weight at any bend, so it stands until something pushes it.
  root.springiness = 2.0f;
  const float height = owner_ ? std::max(1.0f, hi.y - lo.y) : 100.0f;
  root.motorForce = 2.0f * GetMass() * engine::PhysicsWorld().GetGravity() * height;
  plant_ = SetWorldJoint(root);
  Enable(true);
}

void CPhysicsBind::DropPlant() {
  if (!plant_) return;
  plant_ = false;
  RemoveWorldJoint();
  Enable(false);
}

void CPhysicsBind::RemoveWorldJoint() {
  worldJointWanted_ = false;
  DropWorldJoint();
  for (dxBody* body : bodies_) dBodyEnable(body);
}

void CPhysicsBind::DropWorldJoint() {
  if (worldBrake_) dJointDestroy(worldBrake_);
  if (worldJoint_) dJointDestroy(worldJoint_);
  for (dxJoint* joint : worldJointBones_) dJointDestroy(joint);
  worldJointBones_.clear();
  worldBrake_ = worldJoint_ = nullptr;
}

void CPhysicsBind::MakeWorldJoint() {
  DropWorldJoint();
  if (!worldJointWanted_ || bodies_.empty()) return;
  dWorldID world = engine::PhysicsWorld().GetWorld();
  dBodyID body = bodies_[0];
  const SWorldJoint& j = worldJointSpec_;
  const vec3& a = j.anchor;
  const vec3& x = j.axis;
  dJointID id = nullptr;
  switch (j.type) {
    case SWorldJoint::kDigIn:
    case SWorldJoint::kBall:
      id = dJointCreateBall(world, nullptr);
      dJointAttach(id, body, nullptr);
      dJointSetBallAnchor(id, a.x, a.y, a.z);
      dJointSetBallParam(id, dParamERP, StopErp(j.springiness));
      for (size_t i = 1; ragdoll_ && j.type == SWorldJoint::kBall && i < bodies_.size(); ++i) {
        dJointID bone = dJointCreateBall(world, nullptr);
        dJointAttach(bone, bodies_[i], nullptr);
        dJointSetBallAnchor(bone, a.x, a.y, a.z);
        dJointSetBallParam(bone, dParamERP, StopErp(j.springiness));
        worldJointBones_.push_back(bone);
      }
      break;
    case SWorldJoint::kHinge:
      id = dJointCreateHinge(world, nullptr);
      dJointAttach(id, body, nullptr);
      dJointSetHingeAnchor(id, a.x, a.y, a.z);
      dJointSetHingeAxis(id, x.x, x.y, x.z);
      SetAxisParams(dJointSetHingeParam, id, j, false, 0);
      break;
    case SWorldJoint::kSlider:
      id = dJointCreateSlider(world, nullptr);
      dJointAttach(id, body, nullptr);
      dJointSetSliderAxis(id, x.x, x.y, x.z);
      SetAxisParams(dJointSetSliderParam, id, j, true, 0);
      break;
    case SWorldJoint::kFixed:
      id = dJointCreateFixed(world, nullptr);
      dJointAttach(id, body, nullptr);
      dJointSetFixed(id);
      dJointSetFixedParam(id, dParamERP, StopErp(j.springiness));
      break;
    case SWorldJoint::kUniversal: {
      vec3 y = j.axis2;
      if (Parallel(x, y)) y = AcrossAxis(x);
      y.Normalize();
      id = dJointCreateUniversal(world, nullptr);
      dJointAttach(id, body, nullptr);
      dJointSetUniversalAnchor(id, a.x, a.y, a.z);
      SetUniversalAxes(id, x, y);
      SetAxisParams(dJointSetUniversalParam, id, j, false, 0);
      SetAxisParams(dJointSetUniversalParam, id, j, false, dParamGroup2);
      break;
    }
    default:
      return;
  }
  worldJoint_ = id;
  if (j.type != SWorldJoint::kDigIn) return;
  // A post dug in turns about its foot only as far as the ground lets it:
  // a brake on all three turns, as strong as the motor force or, without
  // one, the springiness times the body's weight (at the usual gravity,
  // whatever the level's) over a metre.
  dMass mass;
  dBodyGetMass(body, &mass);
  const dReal brake = j.motorForce > 0.0f ? j.motorForce
                                          : std::max(0.0f, j.springiness) * mass.mass *
                                                CPhysicsWorld::kDefaultGravity * 100.0f;
  worldBrake_ = dJointCreateAMotor(world, nullptr);
  dJointAttach(worldBrake_, body, nullptr);
  dJointSetAMotorMode(worldBrake_, dAMotorUser);
  dJointSetAMotorNumAxes(worldBrake_, 3);
  dJointSetAMotorAxis(worldBrake_, 0, 0, 1, 0, 0);
  dJointSetAMotorAxis(worldBrake_, 1, 0, 0, 1, 0);
  dJointSetAMotorAxis(worldBrake_, 2, 0, 0, 0, 1);
  for (int axis = 0; axis < 3; ++axis) {
    dJointSetAMotorParam(worldBrake_, dParamVel + axis * dParamGroup, 0);
    dJointSetAMotorParam(worldBrake_, dParamFMax + axis * dParamGroup, brake);
  }
}

float CPhysicsBind::GetWorldJointPosition() const {
  if (!worldJoint_) return 0.0f;
  switch (worldJointSpec_.type) {
    case SWorldJoint::kHinge:
      return static_cast<float>(dJointGetHingeAngle(worldJoint_)) / kDegToRad;
    case SWorldJoint::kUniversal:
      return static_cast<float>(dJointGetUniversalAngle1(worldJoint_)) / kDegToRad;
    case SWorldJoint::kSlider:
      return static_cast<float>(dJointGetSliderPosition(worldJoint_));
    default:
      return 0.0f;
  }
}

bool CPhysicsBind::GetWorldJointAngles(float& first, float& second) const {
  if (!worldJoint_ || worldJointSpec_.type != SWorldJoint::kUniversal) return false;
  first = static_cast<float>(dJointGetUniversalAngle1(worldJoint_)) / kDegToRad;
  second = static_cast<float>(dJointGetUniversalAngle2(worldJoint_)) / kDegToRad;
  return true;
}

namespace {

// The parameter setter and getter of a joint kind that has stops and a
// motor on its first axis; null for the others.
using JointParamSetter = void (*)(dJointID, int, dReal);
using JointParamGetter = dReal (*)(dJointID, int);

JointParamSetter AxisSetter(int type) {
  switch (type) {
    case SWorldJoint::kHinge: return dJointSetHingeParam;
    case SWorldJoint::kUniversal: return dJointSetUniversalParam;
    case SWorldJoint::kSlider: return dJointSetSliderParam;
    default: return nullptr;
  }
}

JointParamGetter AxisGetter(int type) {
  switch (type) {
    case SWorldJoint::kHinge: return dJointGetHingeParam;
    case SWorldJoint::kUniversal: return dJointGetUniversalParam;
    case SWorldJoint::kSlider: return dJointGetSliderParam;
    default: return nullptr;
  }
}

float MotorScale(int type) { return type == SWorldJoint::kSlider ? 1.0f : kDegToRad; }

}  // namespace

bool CPhysicsBind::SetWorldJointLimits(float low, float high) {
  const JointParamSetter set = worldJoint_ ? AxisSetter(worldJointSpec_.type) : nullptr;
  if (!set || !std::isfinite(low) || !std::isfinite(high) || low > high) return false;
  worldJointSpec_.low = low;
  worldJointSpec_.high = high;
  const bool slide = worldJointSpec_.type == SWorldJoint::kSlider;
  // ODE refuses a low stop above the high one it holds: the stops go apart
  // first, then to their places.
  set(worldJoint_, dParamLoStop, -dInfinity);
  set(worldJoint_, dParamHiStop, dInfinity);
  set(worldJoint_, dParamLoStop, slide ? SlideStop(low, true) : TurnStop(low, true));
  set(worldJoint_, dParamHiStop, slide ? SlideStop(high, false) : TurnStop(high, false));
  if (worldJointSpec_.type == SWorldJoint::kUniversal) {
    set(worldJoint_, dParamLoStop2, -dInfinity);
    set(worldJoint_, dParamHiStop2, dInfinity);
    set(worldJoint_, dParamLoStop2, TurnStop(low, true));
    set(worldJoint_, dParamHiStop2, TurnStop(high, false));
  }
  for (dxBody* body : bodies_) dBodyEnable(body);
  return true;
}

bool CPhysicsBind::SetWorldJointMotor(float velocity, float force) {
  const JointParamSetter set = worldJoint_ ? AxisSetter(worldJointSpec_.type) : nullptr;
  if (!set || !std::isfinite(velocity) || !std::isfinite(force)) return false;
  worldJointSpec_.motorVelocity = velocity;
  worldJointSpec_.motorForce = std::max(0.0f, force);
  set(worldJoint_, dParamVel, static_cast<dReal>(velocity * MotorScale(worldJointSpec_.type)));
  set(worldJoint_, dParamFMax, static_cast<dReal>(worldJointSpec_.motorForce));
  return true;
}

float CPhysicsBind::GetWorldJointMotorVelocity() const {
  const JointParamGetter get = worldJoint_ ? AxisGetter(worldJointSpec_.type) : nullptr;
  if (!get) return 0.0f;
  return static_cast<float>(get(worldJoint_, dParamVel)) / MotorScale(worldJointSpec_.type);
}

bool CPhysicsBind::SetWorldJointMotorVelocity(float velocity) {
  const JointParamSetter set = worldJoint_ ? AxisSetter(worldJointSpec_.type) : nullptr;
  if (!set || !std::isfinite(velocity)) return false;
  worldJointSpec_.motorVelocity = velocity;
  set(worldJoint_, dParamVel, static_cast<dReal>(velocity * MotorScale(worldJointSpec_.type)));
  return true;
}

vec3 CPhysicsBind::GetWorldJointAxis() const {
  if (!worldJoint_) return vec3();
  dVector3 axis = {0, 0, 0, 0};
  switch (worldJointSpec_.type) {
    case SWorldJoint::kHinge: dJointGetHingeAxis(worldJoint_, axis); break;
    case SWorldJoint::kUniversal: dJointGetUniversalAxis1(worldJoint_, axis); break;
    case SWorldJoint::kSlider: dJointGetSliderAxis(worldJoint_, axis); break;
    default: return worldJointSpec_.axis;
  }
  return vec3(static_cast<float>(axis[0]), static_cast<float>(axis[1]), static_cast<float>(axis[2]));
}

void CPhysicsBind::SetVolumeType(int type) {
  if (type == volumeType_) return;
  volumeType_ = type;
  if (owner_) owner_->MarkShapeChanged();
}

bool CPhysicsBind::MakeVolumeGeoms(CCollisionWorld& world, const mtx43& frame,
                                   std::vector<std::unique_ptr<SGeomSlot>>& slots, bool& placed) const {
  placed = true;
  const bool round = volumeType_ == kVolumeSphere || volumeType_ == kVolumeCapsule ||
                     volumeType_ == kVolumeCylinder || volumeType_ == kVolumeBarrel;
  if (!round || !owner_ || vehicle_ || walk_ || ragdoll_) return false;
  vec3 lo, hi;
  owner_->GetMeshExtentsLocal(lo, hi);
  const vec3 half = (hi - lo) * 0.5f;
  if (!(half.x > 0.0f) || !(half.y > 0.0f) || !(half.z > 0.0f)) return false;
  auto slot = std::make_unique<SGeomSlot>();
  slot->tag.object = owner_;
  slot->centre = (lo + hi) * 0.5f;
  engine::ode::Acquire();
  const float radius = (half.x + half.y) * 0.5f;
  if (volumeType_ == kVolumeSphere) {
    slot->geom = dCreateSphere(world.GetSpace(), std::max({half.x, half.y, half.z}));
  } else if (volumeType_ == kVolumeCapsule) {
    slot->geom = dCreateCapsule(world.GetSpace(), radius, std::max(0.0f, 2.0f * (half.z - radius)));
  } else {
    slot->geom = dCreateCylinder(world.GetSpace(), radius, 2.0f * half.z);
  }
  dGeomSetData(slot->geom, &slot->tag);
  placed = PlaceGeom(slot->geom, frame.TransformPoint(slot->centre), GeomFrameOf(frame));
  slots.push_back(std::move(slot));
  if (!placed) DestroyGeomSlots(slots);
  return true;
}

namespace {

// Joint stops' softness and motor forces by number come as the library's
// tuning is written, in metres and newton metres; the world turns in
// centimetres, where a torque is 10^4 times the number and a stop's CFM
// (radians per newton metre second) 10^4 times smaller.
constexpr float kJointMetreTorque = 10000.0f;

float OdeJointValue(int param, float value) {
  switch (param % IOdePhysicsBind::kJointAxis2) {
    case IOdePhysicsBind::kJointStopCFM: return value / kJointMetreTorque;
    case IOdePhysicsBind::kJointFMax: return value * kJointMetreTorque;
    default: return value;
  }
}

float GameJointValue(int param, float value) {
  switch (param % IOdePhysicsBind::kJointAxis2) {
    case IOdePhysicsBind::kJointStopCFM: return value * kJointMetreTorque;
    case IOdePhysicsBind::kJointFMax: return value / kJointMetreTorque;
    default: return value;
  }
}

// The joint library's number of one of our parameter numbers; -1 for one it
// does not know.
int OdeJointParam(int param) {
  const int group = param >= IOdePhysicsBind::kJointAxis2 ? dParamGroup2 : 0;
  switch (param % IOdePhysicsBind::kJointAxis2) {
    case IOdePhysicsBind::kJointLoStop: return dParamLoStop + group;
    case IOdePhysicsBind::kJointHiStop: return dParamHiStop + group;
    case IOdePhysicsBind::kJointVel: return dParamVel + group;
    case IOdePhysicsBind::kJointFMax: return dParamFMax + group;
    case IOdePhysicsBind::kJointStopERP: return dParamStopERP + group;
    case IOdePhysicsBind::kJointStopCFM: return dParamStopCFM + group;
    default: return -1;
  }
}

}  // namespace

bool CPhysicsBind::SetWorldJointParam(int param, float value) {
  const JointParamSetter set = worldJoint_ ? AxisSetter(worldJointSpec_.type) : nullptr;
  const int ode = OdeJointParam(param);
  const bool second = param >= kJointAxis2;
  if (!set || ode < 0 || param < 0 || param >= 2 * kJointAxis2 || !std::isfinite(value)) return false;
  if (second && worldJointSpec_.type != SWorldJoint::kUniversal) return false;
  set(worldJoint_, ode, static_cast<dReal>(OdeJointValue(param, value)));
  for (dxBody* body : bodies_) dBodyEnable(body);
  return true;
}

float CPhysicsBind::GetWorldJointParam(int param) const {
  const JointParamGetter get = worldJoint_ ? AxisGetter(worldJointSpec_.type) : nullptr;
  const int ode = OdeJointParam(param);
  if (!get || ode < 0 || param < 0 || param >= 2 * kJointAxis2) return 0.0f;
  if (param >= kJointAxis2 && worldJointSpec_.type != SWorldJoint::kUniversal) return 0.0f;
  return GameJointValue(param, static_cast<float>(get(worldJoint_, ode)));
}

bool CPhysicsBind::SetWorldJointFrame(const vec3& anchor, const vec3& axis, const vec3& axis2) {
  if (!worldJoint_ || worldJointSpec_.type != SWorldJoint::kUniversal) return false;
  for (const vec3& v : {anchor, axis, axis2})
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  if (!(axis.Length() > 1e-6f) || !(axis2.Length() > 1e-6f)) return false;
  vec3 x = axis, y = axis2;
  x.Normalize();
  y.Normalize();
  // The library keeps the joint's rest as the bodies' turn when the axes
  // are given: the anchor first, then both axes.
  dJointSetUniversalAnchor(worldJoint_, anchor.x, anchor.y, anchor.z);
  SetUniversalAxes(worldJoint_, x, y);
  worldJointSpec_.anchor = anchor;
  worldJointSpec_.axis = x;
  worldJointSpec_.axis2 = y;
  return true;
}
