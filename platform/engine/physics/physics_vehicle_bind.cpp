// The vehicle kind of the rigid-body binding (physics type 6): a chassis
// body made of boxes, four wheels hanging on it by hinge-2 joints whose
// first axis (the chassis's up) is the suspension and whose second (the
// chassis's left) is the axle, and a rider proxy fixed on top. The wheels
// do not steer in the physics: the car points its tyre forces itself.

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_guard.h"
#include "platform/engine/physics/physics_vehicle_rig.h"
#include "platform/engine/physics/physics_world.h"

namespace physics = engine::physics;

namespace {

vec3 RigVec3(const dReal* v) { return vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])); }

vec3 RigBoxCentre(const SVehicleBox& box) { return (box.boxMin + box.boxMax) * 0.5f; }

vec3 RigBoxSides(const SVehicleBox& box) { return box.boxMax - box.boxMin; }

float RigBoxVolume(const SVehicleBox& box) {
  const vec3 side = RigBoxSides(box);
  return side.x * side.y * side.z;
}

void RigSetSuspension(dJointID joint, float erp, float cfm) {
  if (!joint) return;
  dJointSetHinge2Param(joint, dParamSuspensionERP, erp);
  dJointSetHinge2Param(joint, dParamSuspensionCFM, cfm);
}

}  // namespace

// Loads before it touches any state, so a bad script leaves the present bodies as they are.
// Afterwards the wheels' own erp and cfm count, not the description's: the setters change them and
// JoinVehicleBodies reads them.
bool CPhysicsBind::CreateVehicle(const char* script) {
  SVehicleDescription desc;
  if (!engine::LoadVehicleDescription(script, desc)) return false;
  ragdoll_ = false;
  bones_.clear();
  vehicle_ = std::make_unique<SVehicleRig>();
  vehicle_->script = script ? script : "";
  vehicle_->chassisCentre = engine::VehicleChassisCentre(desc);
  for (SVehicleWheelRig& wheel : vehicle_->wheels) {
    wheel.erp = desc.suspensionErp;
    wheel.cfm = desc.suspensionCfm;
  }
  vehicle_->desc = std::move(desc);
  mass_ = vehicle_->desc.chassisMass;
  MakeVehicleBodies(vec3());
  return true;
}

// The bodies are cleared while the rig still exists, because the joints hold feedback pointers
// into it.
void CPhysicsBind::DropVehicle() {
  if (!vehicle_) return;
  ClearBodies();
  vehicle_.reset();
  mass_ = kDefaultMass;
  if (owner_) owner_->MarkShapeChanged();
}

// Builds the bodies from the description already held in vehicle_, after clearing the ones before.
// The order matters: the bodies are placed first, since the joints take their anchors and axes
// from where the bodies then stand.
void CPhysicsBind::MakeVehicleBodies(const vec3& velocity) {
  ClearBodies();
  CPhysicsWorld& world = engine::PhysicsWorld();
  madeStamp_ = world.NextMadeStamp();
  madeFrame_ = OwnerFrame();
  // Bodies the game made anew after a load stand as made.
  if (!makingFrame_) remakePending_ = false;
  const SVehicleDescription& desc = vehicle_->desc;
  // This order fixes the body indexes: chassis 0, then the wheels, then the rider. centreShift_
  // moves the chassis's origin alone; hubs and rider stay where the script puts them.
  std::vector<vec3> offsets{vehicle_->chassisCentre + centreShift_};
  for (const SVehicleWheelDesc& wheel : desc.wheels) offsets.push_back(wheel.hub);
  if (desc.hasRider) offsets.push_back(RigBoxCentre(desc.rider));
  for (const vec3& offset : offsets) {
    // bodies_, offsets_, bodyFlags_ and bodyParams_ run in parallel, the last with kBodyParamCount
    // floats per body, so they must grow together.
    bodies_.push_back(dBodyCreate(world.GetWorld()));
    offsets_.push_back(offset);
    bodyFlags_.push_back(0);
    bodyParams_.insert(bodyParams_.end(), kBodyParamCount, 0.0f);
    ++world.liveBodies_;
  }
  world.NoteLiveChange();
  PlaceBodiesAtOwner();
  // Without a usable velocity to carry over, the new bodies start at rest.
  const bool carry = physics::OdeAccepts("CPhysicsBind::MakeVehicleBodies", owner_, -1, physics::VectorFault({velocity}));
  for (dxBody* body : bodies_) {
    if (carry) dBodySetLinearVel(body, velocity.x, velocity.y, velocity.z);
    if (!enabled_) dBodyDisable(body);
  }
  SpreadVehicleMass();
  JoinVehicleBodies();
  world.EnsureFrameHook();
  if (owner_) owner_->MarkShapeChanged();
}

void CPhysicsBind::SpreadVehicleMass() {
  const SVehicleDescription& desc = vehicle_->desc;
  const auto setMass = [this](int body, const dMass& mass) {
    if (!physics::OdeAccepts("CPhysicsBind::SpreadVehicleMass", owner_, body, physics::MassFault(mass))) return;
    dBodySetMass(bodies_[static_cast<size_t>(body)], &mass);
  };
  // Each box weighs its share of the chassis by volume; ODE wants the centre
  // of mass at the body's origin, which sits at the boxes' centre (plus the
  // shift, which moves the body and so the centre with it).
  dMass chassis;
  dMassSetZero(&chassis);
  float volume = 0.0f;
  for (const SVehicleBox& box : desc.boxes) volume += RigBoxVolume(box);
  for (const SVehicleBox& box : desc.boxes) {
    dMass part;
    const vec3 side = RigBoxSides(box);
    // With 1000 kg and boxes of volume 2 and 6 the parts weigh 250 and 750.
    dMassSetBoxTotal(&part, mass_ * RigBoxVolume(box) / volume, side.x, side.y, side.z);
    // Measured from chassisCentre without the shift, so the inertia is about the boxes' own centre
    // wherever the body's origin sits.
    const vec3 at = RigBoxCentre(box) - vehicle_->chassisCentre;
    dMassTranslate(&part, at.x, at.y, at.z);
    dMassAdd(&chassis, &part);
  }
  // Takes out what rounding has left of the centre's offset, as dBodySetMass wants it at the
  // origin.
  dMassTranslate(&chassis, -chassis.c[0], -chassis.c[1], -chassis.c[2]);
  chassis.I[0] *= inertiaScale_.x;
  chassis.I[5] *= inertiaScale_.y;
  chassis.I[10] *= inertiaScale_.z;
  setMass(0, chassis);
  for (size_t i = 0; i < desc.wheels.size(); ++i) {
    dMass wheel;
    dMassSetSphereTotal(&wheel, desc.wheels[i].mass, desc.wheels[i].radius);
    setMass(SVehicleRig::kFirstWheelBody + static_cast<int>(i), wheel);
  }
  if (desc.hasRider) {
    dMass rider;
    const vec3 side = RigBoxSides(desc.rider);
    dMassSetBoxTotal(&rider, desc.riderMass, side.x, side.y, side.z);
    setMass(vehicle_->RiderBody(), rider);
  }
}

// Needs the bodies placed. Each wheel gets two joints to the chassis: the hinge-2 that carries it
// and a linear motor along the same up axis, which PrepareStep uses as a travel stop. Both are
// attached with the chassis first, which makes the feedback's f1 the force on the chassis.
void CPhysicsBind::JoinVehicleBodies() {
  dxWorld* world = engine::PhysicsWorld().GetWorld();
  const mtx43 frame = OwnerFrameFromBody();
  const vec3 up = frame.GetRow(1);
  const vec3 left = frame.GetRow(0);
  const dReal axis1[3] = {up.x, up.y, up.z};
  const dReal axis2[3] = {left.x, left.y, left.z};
  for (int i = 0; i < kVehicleWheelCount; ++i) {
    SVehicleWheelRig& wheel = vehicle_->wheels[i];
    dxBody* body = bodies_[static_cast<size_t>(SVehicleRig::kFirstWheelBody + i)];
    wheel.joint = dJointCreateHinge2(world, nullptr);
    dJointAttach(wheel.joint, bodies_[0], body);
    const vec3 hub = GetBodyPosition(SVehicleRig::kFirstWheelBody + i);
    dJointSetHinge2Anchor(wheel.joint, hub.x, hub.y, hub.z);
    dJointSetHinge2Axes(wheel.joint, axis1, axis2);
    // The wheel keeps straight: the suspension axis turns nothing.
    dJointSetHinge2Param(wheel.joint, dParamLoStop, 0);
    dJointSetHinge2Param(wheel.joint, dParamHiStop, 0);
    RigSetSuspension(wheel.joint, wheel.erp, wheel.cfm);
    // ODE writes the joint's forces through this pointer when it steps, so the rig must stay at
    // its address for as long as the joint lives.
    dJointSetFeedback(wheel.joint, &wheel.feedback);
    wheel.feedback = dJointFeedback{};
    joints_.push_back(wheel.joint);
    wheel.stop = dJointCreateLMotor(world, nullptr);
    dJointAttach(wheel.stop, bodies_[0], body);
    dJointSetLMotorNumAxes(wheel.stop, 1);
    // The 1 ties the axis to the first body, the chassis, so it turns along with it.
    dJointSetLMotorAxis(wheel.stop, 0, 1, up.x, up.y, up.z);
    // No force yet: the motor does nothing until PrepareStep finds the hub about to pass its stop.
    dJointSetLMotorParam(wheel.stop, dParamFMax, 0);
    dJointSetFeedback(wheel.stop, &wheel.stopFeedback);
    wheel.stopFeedback = dJointFeedback{};
    joints_.push_back(wheel.stop);
    // The broken state lives in the rig, not in the joint, so newly made joints have to be
    // switched off again.
    if (wheel.state == 1) {
      dJointDisable(wheel.joint);
      dJointDisable(wheel.stop);
    }
  }
  if (vehicle_->desc.hasRider) {
    vehicle_->riderJoint = dJointCreateFixed(world, nullptr);
    dJointAttach(vehicle_->riderJoint, bodies_[0], bodies_[static_cast<size_t>(vehicle_->RiderBody())]);
    // Fixes the rider at the offset it has now, which is why the bodies are placed beforehand.
    dJointSetFixed(vehicle_->riderJoint);
    joints_.push_back(vehicle_->riderJoint);
  }
}

// Forgets the contacts noted so far, so that NoteContact can pick the deepest point of a new
// round. Without it an old deep contact would keep out shallower new ones.
void CPhysicsBind::BeginContacts() {
  if (!vehicle_) return;
  for (SVehicleWheelRig& wheel : vehicle_->wheels) {
    wheel.touched = false;
    wheel.depth = 0.0f;
    wheel.contactPoint = vec3();
    wheel.contactNormal = vec3();
  }
}

// Depths 0.2, 0.5 and 0.3 in a row leave the 0.5 point. On a tie the first point stays. Bodies
// that are not wheels are ignored.
void CPhysicsBind::NoteContact(int body, const vec3& position, const vec3& normal, float depth) {
  const int wheel = body - SVehicleRig::kFirstWheelBody;
  if (!IsWheel(wheel)) return;
  SVehicleWheelRig& rig = vehicle_->wheels[wheel];
  // A broken wheel carries nothing; of several points the deepest speaks.
  if (rig.state == 1 || (rig.touched && !(depth > rig.depth))) return;
  rig.touched = true;
  rig.depth = depth;
  rig.contactPoint = position;
  rig.contactNormal = normal;
}

// Makes the geoms in a fixed order, chassis boxes, wheels, rider, which GetWheelGeom counts on.
// geomBodies records the body of each geom at the index it has in slots, for
// VehicleGeomsRideBodies to compare; slots is appended to, so it must come in empty for the two to
// match.
bool CPhysicsBind::MakeVehicleGeoms(CCollisionWorld& world, std::vector<std::unique_ptr<SGeomSlot>>& slots) {
  if (!vehicle_ || bodies_.empty()) return false;
  const SVehicleDescription& desc = vehicle_->desc;
  vehicle_->geomBodies.clear();
  const auto ride = [&](std::unique_ptr<SGeomSlot> slot, int body, const vec3& offset) {
    if (!slot) return;
    dGeomSetBody(slot->geom, bodies_[static_cast<size_t>(body)]);
    dGeomSetOffsetPosition(slot->geom, offset.x, offset.y, offset.z);
    engine::ode::NoteBodiesMoved();
    vehicle_->geomBodies.push_back(body);
    slots.push_back(std::move(slot));
  };
  // The tag takes the index the geom is about to get, so it has to be made before ride adds the
  // entry.
  const auto tag = [&]() { return SGeomTag{owner_, static_cast<int>(vehicle_->geomBodies.size()), 0}; };
  for (const SVehicleBox& box : desc.boxes) {
    // Relative to the body's origin, shift included, so the box stays where the script puts it: a
    // centre at x 30 with the origin at x 10 gives an offset of 20.
    ride(MakeBoxSlot(world, tag(), RigBoxSides(box)), 0, RigBoxCentre(box) - offsets_[0]);
  }
  for (int i = 0; i < kVehicleWheelCount; ++i) {
    auto slot = std::make_unique<SGeomSlot>();
    slot->tag = tag();
    engine::ode::Acquire();
    slot->geom = dCreateSphere(world.GetSpace(), desc.wheels[static_cast<size_t>(i)].radius);
    // Points into the heap-held slot, so the address stays good when the unique_ptr is moved into
    // slots.
    dGeomSetData(slot->geom, &slot->tag);
    ride(std::move(slot), SVehicleRig::kFirstWheelBody + i, vec3());
  }
  if (desc.hasRider) ride(MakeBoxSlot(world, tag(), RigBoxSides(desc.rider)), vehicle_->RiderBody(), vec3());
  return true;
}

// Tells whether the geoms still fit the present bodies: the same count, and each one on the body
// it was made for.
bool CPhysicsBind::VehicleGeomsRideBodies(const std::vector<std::unique_ptr<SGeomSlot>>& slots) const {
  if (!vehicle_ || bodies_.empty() || slots.size() != vehicle_->geomBodies.size()) return false;
  for (size_t i = 0; i < slots.size(); ++i) {
    const int body = vehicle_->geomBodies[i];
    if (!slots[i] || body < 0 || static_cast<size_t>(body) >= bodies_.size()) return false;
    // A body that goes takes itself off its geoms, so a new one never matches.
    if (dGeomGetBody(slots[i]->geom) != bodies_[static_cast<size_t>(body)]) return false;
  }
  return true;
}

// Looks one step ahead and arms the stop motor of a wheel whose hub would leave its travel. The
// step must be above zero, since it is divided by; a NaN fails that test too.
void CPhysicsBind::PrepareStep(float seconds) {
  KeepStepInputsSound();
  PrepareWalkStep();
  if (!vehicle_ || bodies_.empty() || !(seconds > 0.0f)) return;
  const float travel = vehicle_->desc.suspensionTravel;
  const mtx43 chassis = GetBodyTransform(0);
  const vec3 up = chassis.GetRow(1);
  for (int i = 0; i < kVehicleWheelCount; ++i) {
    SVehicleWheelRig& wheel = vehicle_->wheels[i];
    const int body = SVehicleRig::kFirstWheelBody + i;
    // Cleared even for a wheel that is then skipped, so GetWheelSuspensionForce does not add the
    // push of an earlier step.
    wheel.stopFeedback = dJointFeedback{};
    if (!wheel.stop || wheel.state == 1) continue;
    // The hub's place from the script, carried along by the chassis. Offsets are in the vehicle's
    // space, so the chassis's own is taken off first.
    const vec3 rest = chassis.TransformPoint(offsets_[static_cast<size_t>(body)] - offsets_[0]);
    const vec3 at = GetBodyPosition(body);
    // Rise: how far the hub is pressed up into the chassis; its rate, how fast.
    const float rise = Dot(at - rest, up);
    const float rate = Dot(GetBodyVelocity(body) - GetBodyPointVelocity(0, at), up);
    // With travel 20, rise 19, rate 300 and a step of 0.01 s, next is 22, so the stop engages with
    // target (20 - 19) / 0.01 = 100, the rate that ends the step right at the stop. A hub already
    // beyond, at 21 and still, gets -100, which leads back.
    const float next = rise + rate * seconds;
    float target = 0.0f;
    bool engage = false;
    if (next > travel) {
      engage = true;
      target = (travel - rise) / seconds;
    } else if (next < -travel) {
      engage = true;
      target = (-travel - rise) / seconds;
    }
    // The motor holds the speed of the chassis's centre minus the hub's
    // along the axis, with any force it takes: a hard stop whose push both
    // bodies feel. The chassis's turning adds to the hub's rate.
    const float turning = Dot(GetBodyPointVelocity(0, at) - GetBodyVelocity(0), up);
    dJointSetLMotorParam(wheel.stop, dParamFMax, engage ? dInfinity : 0);
    dJointSetLMotorParam(wheel.stop, dParamVel, turning - target);
  }
}

// Moves hubs that stand beyond their travel back directly, where PrepareStep only sets the motor
// for the coming step. Broken wheels are free and left alone.
void CPhysicsBind::LimitWheelTravel() {
  if (!vehicle_ || bodies_.empty()) return;
  const float travel = vehicle_->desc.suspensionTravel;
  const mtx43 chassis = GetBodyTransform(0);
  const vec3 up = chassis.GetRow(1);
  for (int i = 0; i < kVehicleWheelCount; ++i) {
    const int body = SVehicleRig::kFirstWheelBody + i;
    if (vehicle_->wheels[i].state == 1) continue;
    const vec3 rest = chassis.TransformPoint(offsets_[static_cast<size_t>(body)] - offsets_[0]);
    const vec3 at = GetBodyPosition(body);
    const float along = Dot(at - rest, up);
    // Within the travel, or a hub the solver has blown up: nothing to put back.
    if (!(std::fabs(along) > travel)) continue;
    // At the end of its travel the hub stops against the chassis: it goes
    // back to the stop and keeps only the chassis's motion along the axis.
    const float over = along - std::clamp(along, -travel, travel);
    SetBodyPosition(body, at - up * over);
    const vec3 v = GetBodyVelocity(body);
    // Taken at the old position, which does as well as the new one: the chassis's turning gives
    // points on one line along up the same speed in that direction.
    const vec3 carried = GetBodyPointVelocity(0, at);
    SetBodyVelocity(body, v - up * (Dot(v - carried, up)));
  }
}

vec3 CPhysicsBind::GetWheelContactPoint(int wheel) const {
  return IsWheel(wheel) ? vehicle_->wheels[wheel].contactPoint : vec3();
}

vec3 CPhysicsBind::GetWheelContactNormal(int wheel) const {
  return IsWheel(wheel) ? vehicle_->wheels[wheel].contactNormal : vec3();
}

// For a bad index, a broken wheel or a missing joint, force is left as it was, so the caller must
// set it beforehand. The result is the force on the chassis in world space.
void CPhysicsBind::GetWheelSuspensionForce(int wheel, vec3& force, int mode) const {
  (void)mode;  // the joint's feedback is all there is to tell
  if (!IsWheel(wheel) || vehicle_->wheels[wheel].state == 1 || !vehicle_->wheels[wheel].joint) return;
  // The spring's share and, at the end of the travel, the stop's.
  const SVehicleWheelRig& rig = vehicle_->wheels[wheel];
  force = RigVec3(rig.feedback.f1) + RigVec3(rig.stopFeedback.f1);
}

// Spin about the wheel's own axle, relative to the chassis while attached: 30 for the wheel and 2
// for the chassis give 28. A broken wheel tells its own spin alone.
float CPhysicsBind::GetWheelAngularVelocity(int wheel) const {
  if (!IsWheel(wheel)) return 0.0f;
  const int body = SVehicleRig::kFirstWheelBody + wheel;
  const vec3 axle = GetBodyTransform(body).GetRow(0);
  const vec3 spin = GetBodyAngularVelocity(body);
  if (vehicle_->wheels[wheel].state == 1) return Dot(spin, axle);
  return Dot(spin - GetBodyAngularVelocity(0), axle);
}

bool CPhysicsBind::SetWheelAngularVelocity(int wheel, float spin) {
  if (!IsWheel(wheel)) return false;
  const int body = SVehicleRig::kFirstWheelBody + wheel;
  if (!physics::OdeAccepts("CPhysicsBind::SetWheelAngularVelocity", owner_, body, physics::ScalarFault(spin))) return false;
  const vec3 axle = GetBodyTransform(body).GetRow(0);
  // Adds only the difference along the axle, so spin about other axes is kept: going from 28 to 50
  // adds 22. As GetWheelAngularVelocity takes the chassis's spin off an attached wheel, the value
  // asked for is relative to the chassis as well.
  return SetBodyAngularVelocity(body, GetBodyAngularVelocity(body) + axle * (spin - GetWheelAngularVelocity(wheel)));
}

bool CPhysicsBind::AddWheelTorque(int wheel, float torque) {
  if (!IsWheel(wheel)) return false;
  const int body = SVehicleRig::kFirstWheelBody + wheel;
  if (!physics::OdeAccepts("CPhysicsBind::AddWheelTorque", owner_, body, physics::ScalarFault(torque))) return false;
  const vec3 t = GetBodyTransform(body).GetRow(0) * torque;
  AddBodyTorque(body, t);
  // The drivetrain turns the wheel against the chassis; a broken-off wheel has nothing to push on.
  if (vehicle_->wheels[wheel].state != 1) AddBodyTorque(0, -t);
  return true;
}

// Takes (0, 1]; the negated comparison also turns down NaN. The value is kept in the rig as well
// as set on the joint, so joints made later get it too.
bool CPhysicsBind::SetWheelSuspensionERP(int wheel, float erp) {
  if (!IsWheel(wheel) || !(erp > 0.0f) || erp > 1.0f) return false;
  vehicle_->wheels[wheel].erp = erp;
  RigSetSuspension(vehicle_->wheels[wheel].joint, erp, vehicle_->wheels[wheel].cfm);
  return true;
}

bool CPhysicsBind::SetWheelSuspensionCFM(int wheel, float cfm) {
  // Zero is allowed and there is no upper limit, so infinity needs its own check.
  if (!IsWheel(wheel) || !(cfm >= 0.0f) || !std::isfinite(cfm)) return false;
  vehicle_->wheels[wheel].cfm = cfm;
  RigSetSuspension(vehicle_->wheels[wheel].joint, vehicle_->wheels[wheel].erp, cfm);
  return true;
}

// -1 lies outside the ranges the ERP and CFM setters accept, so it can only mean that there is no
// such wheel.
float CPhysicsBind::GetWheelSuspensionERP(int wheel) const { return IsWheel(wheel) ? vehicle_->wheels[wheel].erp : -1.0f; }

float CPhysicsBind::GetWheelSuspensionCFM(int wheel) const { return IsWheel(wheel) ? vehicle_->wheels[wheel].cfm : -1.0f; }

// 0 is attached, 1 broken off. Without a joint the state is only stored, and JoinVehicleBodies
// acts on it when it makes one.
bool CPhysicsBind::SetWheelState(int wheel, int state) {
  if (!IsWheel(wheel) || (state != 0 && state != 1)) return false;
  SVehicleWheelRig& rig = vehicle_->wheels[wheel];
  // Leaves early so that setting 0 on an attached wheel does not throw it back to its hub.
  if (rig.state == state) return true;
  rig.state = state;
  if (!rig.joint) return true;
  if (state == 1) {
    dJointDisable(rig.joint);
    if (rig.stop) dJointDisable(rig.stop);
    // NoteContact ignores the wheel from here on, so its last contact has to go now.
    rig.touched = false;
    rig.contactPoint = rig.contactNormal = vec3();
    return true;
  }
  // Back on its hub, moving with the chassis, before the joint holds it again.
  const int body = SVehicleRig::kFirstWheelBody + wheel;
  // The wheel takes the chassis's orientation too, which lines its axle up with the joint again.
  // The hub's position is worked out with the chassis's row 3 before that row is overwritten.
  mtx43 frame = GetBodyTransform(0);
  frame.SetRow(3, frame.TransformPoint(offsets_[static_cast<size_t>(body)] - offsets_[0]));
  SetBodyTransform(body, frame);
  SetBodyVelocity(body, GetBodyPointVelocity(0, frame.GetRow(3)));
  SetBodyAngularVelocity(body, GetBodyAngularVelocity(0));
  rig.feedback = dJointFeedback{};
  rig.stopFeedback = dJointFeedback{};
  dJointEnable(rig.joint);
  if (rig.stop) dJointEnable(rig.stop);
  return true;
}

int CPhysicsBind::GetWheelState(int wheel) const { return IsWheel(wheel) ? vehicle_->wheels[wheel].state : -1; }

// The car's code sets most of these every step: an existing entry takes the
// new values in place, and keys are built without the heap.
void CPhysicsBind::Keep(std::string_view key, std::initializer_list<float> values) {
  if (!vehicle_) return;
  if (auto it = vehicle_->values.find(key); it != vehicle_->values.end()) {
    it->second.assign(values);
    return;
  }
  vehicle_->values.emplace(std::string(key), std::vector<float>(values));
}

namespace {
// The values index kJointSetterNames and are passed to JointSlot, so enum and names must stay in
// the same order; the asserts below compare only the counts.
enum EJointSetter {
  kSetJointParamEnabled,
  kSetJointParamValue,
  kSetJointParamValue2,
  kSetJointParamLimitA,
  kSetJointParamLimitB,
  kSetJointParamMode,
  kSetJointParamErp,
  kSetJointParamCfm,
  kJointSetterCount
};
constexpr const char* kJointSetterNames[] = {"SetJointParamEnabled", "SetJointParamValue",  "SetJointParamValue2",
                                             "SetJointParamLimitA",  "SetJointParamLimitB", "SetJointParamMode",
                                             "SetJointParamErp",     "SetJointParamCfm"};
static_assert(std::size(kJointSetterNames) == kJointSetterCount);
static_assert(SVehicleRig::kJointSetters == kJointSetterCount);

void KeepJointValue(std::vector<float>& kept, float value) {
  if (kept.size() == 1) {
    kept[0] = value;
    return;
  }
  kept.assign({value});
}
}  // namespace

// Tries the quickest way to the stored vector first: a pointer cached in JointSlot's slot, then
// the jointValues map for a joint without a slot, then the text key in values. The first call for
// a joint goes through the text key and caches the pointer for later ones. These pointers lead
// into values, so its entries must neither move nor be erased while the rig lives.
void CPhysicsBind::KeepJointParam(int setter, int param, int joint, float value) {
  if (!vehicle_) return;
  std::vector<float>** slot = vehicle_->JointSlot(setter, param, joint);
  if (slot && *slot) {
    KeepJointValue(**slot, value);
    return;
  }
  const SJointParamKey id{setter, param, joint};
  const auto known = vehicle_->jointValues.find(id);
  if (known != vehicle_->jointValues.end()) {
    KeepJointValue(*known->second, value);
    return;
  }
  char key[96];
  // SetJointParamValue with param 3 and joint 1 is kept as "SetJointParamValue 3 1", the key under
  // which GetVehicleValue finds it.
  const int length = std::snprintf(key, sizeof(key), "%s %d %d", kJointSetterNames[setter], param, joint);
  // A key cut short could stand for another joint, so it is not used.
  if (length < 0 || static_cast<size_t>(length) >= sizeof(key)) return;
  Keep(std::string_view(key, static_cast<size_t>(length)), {value});
  std::vector<float>* kept = &vehicle_->values.find(std::string_view(key, static_cast<size_t>(length)))->second;
  if (slot) *slot = kept;
  else vehicle_->jointValues.emplace(id, kept);
}

void CPhysicsBind::SetJointParamEnabled(int param, int joint, int flag) {
  KeepJointParam(kSetJointParamEnabled, param, joint, static_cast<float>(flag));
}
void CPhysicsBind::SetJointParamValue(int param, int joint, float value) {
  KeepJointParam(kSetJointParamValue, param, joint, value);
}
void CPhysicsBind::SetJointParamValue2(int param, int joint, float value) {
  KeepJointParam(kSetJointParamValue2, param, joint, value);
}
void CPhysicsBind::SetJointParamLimitA(int param, int joint, float value) {
  KeepJointParam(kSetJointParamLimitA, param, joint, value);
}
void CPhysicsBind::SetJointParamLimitB(int param, int joint, float value) {
  KeepJointParam(kSetJointParamLimitB, param, joint, value);
}
// From here to SetupOptionB the values are kept under the setter's own name, each call replacing
// the last.
void CPhysicsBind::SetBuiltInControls(float a, float b, float c, float d) { Keep("SetBuiltInControls", {a, b, c, d}); }
void CPhysicsBind::SetVehicleTuning(float a, float b, float c) { Keep("SetVehicleTuning", {a, b, c}); }
void CPhysicsBind::SetStabilityDamping(float value) { Keep("SetStabilityDamping", {value}); }
void CPhysicsBind::SetRolloverDamping(float value) { Keep("SetRolloverDamping", {value}); }
void CPhysicsBind::SetAirborneDamping(float value) { Keep("SetAirborneDamping", {value}); }
void CPhysicsBind::SetVehicleSetting(float value) { Keep("SetVehicleSetting", {value}); }
void CPhysicsBind::SetupOptionA(int value) { Keep("SetupOptionA", {static_cast<float>(value)}); }
void CPhysicsBind::SetupOptionB(int value) { Keep("SetupOptionB", {static_cast<float>(value)}); }
void CPhysicsBind::SetJointParamMode(int param, int joint, int mode) {
  KeepJointParam(kSetJointParamMode, param, joint, static_cast<float>(mode));
}
void CPhysicsBind::SetJointParamErp(int param, int joint, float value) {
  KeepJointParam(kSetJointParamErp, param, joint, value);
}
void CPhysicsBind::SetJointParamCfm(int param, int joint, float value) {
  KeepJointParam(kSetJointParamCfm, param, joint, value);
}
bool CPhysicsBind::SetGeomCollideBits(int geom, int kind, uint32_t bits) {
  if (geom <= kNoGeom || !vehicle_) return false;
  Keep("SetGeomCollideBits " + std::to_string(geom) + " " + std::to_string(kind), {static_cast<float>(bits)});
  return true;
}

int CPhysicsBind::GetWheelGeom(int wheel) const {
  if (!IsWheel(wheel)) return kNoGeom;
  // Follows the order of MakeVehicleGeoms: with 3 boxes, wheel 2 is geom 5.
  return static_cast<int>(vehicle_->desc.boxes.size()) + wheel;
}

// A geom without flags of its own answers with category_.
uint32_t CPhysicsBind::GetGeomCollideFlags(int geom) const {
  const auto it = geomFlags_.find(geom);
  return it == geomFlags_.end() ? category_ : it->second;
}

bool CPhysicsBind::SetGeomCollideFlags(int geom, uint32_t flags) {
  if (geom <= kNoGeom) return false;
  geomFlags_[geom] = flags;
  return true;
}

// Gives a copy, empty when there is no vehicle or nothing was kept under the key.
std::vector<float> CPhysicsBind::GetVehicleValue(const std::string& key) const {
  if (!vehicle_) return {};
  const auto it = vehicle_->values.find(key);
  return it == vehicle_->values.end() ? std::vector<float>{} : it->second;
}

void CPhysicsBind::AppendDebugText(std::string& text) const {
  char line[160];
  if (!vehicle_) {
    std::snprintf(line, sizeof(line), "bodies %d mass %.1f", GetBodyCount(), mass_);
    text += line;
    if (boat_) AppendBoatDebugText(text);
    return;
  }
  int touching = 0;
  for (const SVehicleWheelRig& wheel : vehicle_->wheels) touching += wheel.touched ? 1 : 0;
  std::snprintf(line, sizeof(line), "vehicle %s\nbodies %d chassis %.1f kg wheels touching %d", vehicle_->script.c_str(),
                GetBodyCount(), mass_, touching);
  text += line;
  for (int i = 0; i < kVehicleWheelCount; ++i) {
    vec3 force;
    GetWheelSuspensionForce(i, force, 0);
    // The load is the part of the force along the chassis's up axis, positive when the wheel
    // pushes the chassis up.
    std::snprintf(line, sizeof(line), "\nwheel %d%s load %.0f", i, vehicle_->wheels[i].state == 1 ? " off" : "",
                  Dot(force, GetBodyUpAxis(0)));
    text += line;
  }
}
