/*
 * Carries one placed object's motion into ODE: makes and destroys its bodies, hands them
 * velocities, forces and places, puts them to rest, and damps and limits them. EnsureBody, Reset
 * and the ragdoll switches lead to MakeBodies, which clears the old set, places the new one at the
 * owner's frame, joins it and spreads the mass; a vehicle goes through MakeVehicleBodies instead.
 * Offsets, flags and parameters run parallel to bodies_, so they must grow and empty together.
 * Velocities, forces, places and masses from callers are put to physics::OdeAccepts before ODE
 * sees them, and setters that change motion then call Wake.
 */
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/body_moves.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/physics_guard.h"
#include "platform/engine/physics/physics_vehicle_rig.h"
#include "platform/engine/physics/physics_boat_rig.h"
#include "platform/engine/physics/physics_walk_rig.h"
#include "platform/engine/physics/physics_world.h"

// The interface's step length and the world's must be the same number, or the build stops here.
// GetStepTime answers with the world's one.
static_assert(IOdePhysicsBind::kImpulseStepSeconds == CPhysicsWorld::kStepSeconds);

namespace physics = engine::physics;

namespace {

// Reads three elements and narrows them to float, so the pointer must come from an ODE vector of
// at least that length.
vec3 BindVec3(const dReal* v) {
  return vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

// A body too small to have extents of its own gets this cube (cm).
constexpr float kBindFallbackSide = 20.0f;

}  // namespace

CPhysicsBind::CPhysicsBind(IControlObject* owner) : owner_(owner) {}

// The ODE bodies and joints are held by raw pointer, so nothing else here would free them. The
// world is still used at this point, to keep its count of live bodies right.
CPhysicsBind::~CPhysicsBind() { ClearBodies(); }

// The object's class (live or fixed) stands on it, and nothing else tells.
void CPhysicsBind::SetObjectFollowsBodies(bool follows) {
  // The world hears of real changes only; setting the same value again costs nothing.
  if (follows != objectFollows_) engine::PhysicsWorld().NoteQuietClassChange();
  objectFollows_ = follows;
}

void CPhysicsBind::Enable(bool enable) {
  if (enable != enabled_) engine::PhysicsWorld().NoteLiveChange();
  enabled_ = enable;
  // A binding switched off holds its bodies still; they keep their motion for later.
  for (dxBody* body : bodies_) {
    if (enable) {
      dBodyEnable(body);
    } else {
      dBodyDisable(body);
    }
  }
}

void CPhysicsBind::SetUpdatePriority(int priority) {
  if (priority != updatePriority_) engine::PhysicsWorld().NoteLiveChange();
  updatePriority_ = priority;
}

// A binding that is switched off or has no bodies does not count as asleep, and one awake body is
// enough to make the whole binding awake.
bool CPhysicsBind::IsAsleep() const {
  if (!enabled_ || bodies_.empty()) return false;
  return std::none_of(bodies_.begin(), bodies_.end(), [](dxBody* body) { return dBodyIsEnabled(body) != 0; });
}

void CPhysicsBind::Sleep() {
  if (!enabled_) return;
  // The count starts over here, so a caller that wants to keep one has to write it after Sleep, as
  // TakeRestState does.
  restSteps_ = 0;
  // Resting means no motion left over to carry into the moment it wakes.
  for (dxBody* body : bodies_) {
    dBodySetLinearVel(body, 0, 0, 0);
    dBodySetAngularVel(body, 0, 0, 0);
    dBodySetForce(body, 0, 0, 0);
    dBodySetTorque(body, 0, 0, 0);
    dBodyDisable(body);
  }
}

void CPhysicsBind::Wake() {
  if (!enabled_) return;
  for (dxBody* body : bodies_) {
    // A body already awake must leave the count alone. ApplyDampingAndLimits writes velocities
    // through setters that call Wake, and a reset each time would keep loose things from ever
    // reaching kRestSteps.
    if (dBodyIsEnabled(body)) continue;
    dBodyEnable(body);
    restSteps_ = 0;
  }
}

void CPhysicsBind::TakeRestState(bool asleep, int stillSteps) {
  // Sleep zeroes the count, so the saved one goes in after it.
  if (asleep) Sleep();
  restSteps_ = stillSteps;
}

void CPhysicsBind::CountTowardsRest() {
  // Loose things (props, crates, debris, ragdolls) rest by this test; a
  // vehicle or a walker is driven every step by the game, which decides for
  // itself when it rests (a quad, say). ODE's own test would do the same,
  // but its counts live inside the library where no save can reach them.
  // The game keeps the count of its own (NoteStillStep).
  if (vehicle_ || walk_) return;
  if (grabbed_ || bodies_.empty()) {
    restSteps_ = 0;
    return;
  }
  for (dxBody* body : bodies_) {
    // Both speeds of every body have to be under the limits. One ragdoll bone drifting at 3 cm/s
    // sets the count back to zero for all of them.
    if (BindVec3(dBodyGetLinearVel(body)).Length() > kRestLinearSpeed ||
        BindVec3(dBodyGetAngularVel(body)).Length() > kRestAngularSpeed) {
      restSteps_ = 0;
      return;
    }
  }
  // With kRestSteps at 15, the fourteenth still step returns here and the fifteenth falls through
  // to Sleep.
  if (++restSteps_ < kRestSteps) return;
  Sleep();
}

// Takes the binding back to no bodies. Joints go first: ODE does not destroy a joint along with
// its body but leaves it detached, and it would then linger in the world.
void CPhysicsBind::ClearBodies() {
  CPhysicsWorld& world = engine::PhysicsWorld();
  DropWorldJoint();
  DropBodyJoints();
  ReleaseJointHolders();
  for (dxJoint* joint : joints_) dJointDestroy(joint);
  joints_.clear();
  if (vehicle_) {
    // The rig keeps its own pointers to these joints. They are nulled so that later tests of
    // wheel.joint do not read a destroyed one.
    for (SVehicleWheelRig& wheel : vehicle_->wheels) wheel.joint = wheel.stop = nullptr;
    vehicle_->riderJoint = nullptr;
  }
  if (!bodies_.empty()) world.NoteLiveChange();
  for (dxBody* body : bodies_) {
    dBodyDestroy(body);
    // Pairs with the increment in MakeBodies; the world's count drifts if either is left out.
    --world.liveBodies_;
  }
  // What is stored per body goes with the bodies. Held bodies, contact parameters and surface
  // frictions are keyed by body index and stay, so they apply again to the bodies made next.
  bodies_.clear();
  soundStates_.clear();
  offsets_.clear();
  bodyFlags_.clear();
  bodyParams_.clear();
}

// The frame bodies are made and placed at. Orthonormalize takes the object's scale out, which is
// why RagdollOffsets multiplies the scale in itself.
mtx43 CPhysicsBind::OwnerFrame() const {
  if (makingFrame_) return *makingFrame_;
  mtx43 frame = owner_ ? owner_->GetWorldMatrix() : mtx43{};
  frame.Orthonormalize();
  return frame;
}

// Replaces all bodies with one per offset, in the same order. A velocity to carry over must be
// read by the caller beforehand, since the old bodies are destroyed first.
void CPhysicsBind::MakeBodies(const std::vector<vec3>& offsets, const vec3& velocity) {
  ClearBodies();
  CPhysicsWorld& world = engine::PhysicsWorld();
  madeStamp_ = world.NextMadeStamp();
  madeFrame_ = OwnerFrame();
  // Bodies the game made anew after a load stand as made.
  if (!makingFrame_) remakePending_ = false;
  for (size_t i = 0; i < offsets.size(); ++i) {
    bodies_.push_back(dBodyCreate(world.GetWorld()));
    offsets_.push_back(offsets[i]);
    bodyFlags_.push_back(0);
    // One flat array holds kBodyParamCount values per body, found at body * kBodyParamCount +
    // param, so each new body adds a full row of zeros.
    bodyParams_.insert(bodyParams_.end(), kBodyParamCount, 0.0f);
    ++world.liveBodies_;
  }
  world.NoteLiveChange();
  // Placing comes before joining, because the fixed joints below record where the bodies stand
  // relative to each other.
  PlaceBodiesAtOwner();
  // Without a usable velocity to carry over, the new bodies start at rest.
  const bool carry = physics::OdeAccepts("CPhysicsBind::MakeBodies", owner_, -1, physics::VectorFault({velocity}));
  for (dxBody* body : bodies_) {
    if (carry) dBodySetLinearVel(body, velocity.x, velocity.y, velocity.z);
    // ODE creates bodies enabled, so those of a binding switched off have to be stopped one by
    // one.
    if (!enabled_) dBodyDisable(body);
  }
  // A ragdoll without a skeleton description holds its bones where they are:
  // every bone is fixed to the first, so the body falls and tumbles as one.
  for (size_t i = 1; i < bodies_.size(); ++i) {
    dxJoint* joint = dJointCreateFixed(world.GetWorld(), nullptr);
    dJointAttach(joint, bodies_[0], bodies_[i]);
    // Freezes the present relative place and turn of the two bodies. Three bones make two joints:
    // 0 with 1 and 0 with 2.
    dJointSetFixed(joint);
    joints_.push_back(joint);
  }
  world.EnsureFrameHook();
  SpreadMass();
  MakeWorldJoint();
}

// Divides the mass evenly and gives each body the inertia of the whole object's box: 30 over three
// bones is 10 each, whatever a bone's own size.
void CPhysicsBind::SpreadMass() {
  if (bodies_.empty()) return;
  if (vehicle_) return SpreadVehicleMass();
  vec3 lo, hi;
  if (owner_) owner_->GetMeshExtentsLocal(lo, hi);
  vec3 side = hi - lo;
  // One side that is not above zero replaces all three, so 50 by 0 by 50 becomes a cube of 20. The
  // negated test also catches a NaN, which a plain comparison with zero would let through.
  if (!(side.x > 0.0f) || !(side.y > 0.0f) || !(side.z > 0.0f)) side = vec3(kBindFallbackSide, kBindFallbackSide, kBindFallbackSide);
  dMass mass;
  dMassSetBoxTotal(&mass, mass_ / static_cast<float>(bodies_.size()), side.x, side.y, side.z);
  // ODE keeps the inertia as rows of four, so 0, 5 and 10 are the diagonal.
  mass.I[0] *= inertiaScale_.x;
  mass.I[5] *= inertiaScale_.y;
  mass.I[10] *= inertiaScale_.z;
  if (!physics::OdeAccepts("CPhysicsBind::SpreadMass", owner_, -1, physics::MassFault(mass))) return;
  for (dxBody* body : bodies_) dBodySetMass(body, &mass);
  // Setting a mass makes a kinematic body dynamic again in ODE, so the held ones must be held
  // anew.
  ApplyHeld();
}

void CPhysicsBind::ApplyHeld() {
  for (int body : held_) {
    if (!HasBody(body)) continue;
    // A kinematic body ignores forces but still travels at its velocity, so the motion is taken
    // away before it is held. Indices beyond the present bodies are skipped and stay in the set.
    dBodySetLinearVel(bodies_[body], 0, 0, 0);
    dBodySetAngularVel(bodies_[body], 0, 0, 0);
    dBodySetKinematic(bodies_[body]);
  }
}

bool CPhysicsBind::SetBodyHeld(int body, bool held) {
  if (!HasBody(body)) return false;
  if (held) {
    held_.insert(body);
    ApplyHeld();
    return true;
  }
  // Only a body that was really held is released. Holding leaves its stored mass in place, and
  // dBodySetDynamic brings that back into use.
  if (held_.erase(body) != 0) dBodySetDynamic(bodies_[body]);
  return true;
}

// Makes the body on first need at rest, and does nothing when bodies exist.
void CPhysicsBind::EnsureBody() {
  if (!bodies_.empty()) return;
  if (vehicle_) return MakeVehicleBodies(vec3());
  MakeBodies({centreShift_}, vec3());
}

void CPhysicsBind::PlaceBodiesAtOwner() {
  const mtx43 frame = OwnerFrame();
  dMatrix3 rotation;
  physics::OdeRotationOf(frame, rotation);
  // The owner's place reaches every body or none.
  const char* fault = physics::RotationFault(rotation);
  // All places are tried before any body is written, and the first fault ends the loop, so one bad
  // offset cannot tear a jointed set apart.
  for (size_t i = 0; i < offsets_.size() && !fault; ++i) fault = physics::PositionFault({frame.TransformPoint(offsets_[i])});
  if (!physics::OdeAccepts("CPhysicsBind::PlaceBodiesAtOwner", owner_, -1, fault)) return;
  Wake();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    // A wheel broken off the vehicle lies where it fell.
    const int wheel = static_cast<int>(i) - SVehicleRig::kFirstWheelBody;
    // A loose wheel with no joint pointer, as ClearBodies leaves it, is still placed. Other
    // bodies, the chassis among them, fail IsWheel and are placed too.
    if (IsWheel(wheel) && vehicle_->wheels[wheel].state == 1 && vehicle_->wheels[wheel].joint) continue;
    const vec3 p = frame.TransformPoint(offsets_[i]);
    engine::ode::SetBodyPosition(bodies_[i], p.x, p.y, p.z);
    engine::ode::SetBodyRotation(bodies_[i], rotation);
  }
}

// Undoes for body 0 what PlaceBodiesAtOwner did: the offset, turned along the body's axes, is
// taken off its position. An unturned body at (100, 50, 0) with offset (0, 10, 0) gives an origin
// of (100, 40, 0). The result carries no scale.
mtx43 CPhysicsBind::OwnerFrameFromBody() const {
  mtx43 frame = GetBodyTransform(0);
  const vec3 shift = offsets_.empty() ? vec3() : offsets_[0];
  const vec3 origin = frame.GetRow(3) - (frame.GetRow(0) * shift.x + frame.GetRow(1) * shift.y + frame.GetRow(2) * shift.z);
  frame.SetRow(3, origin);
  return frame;
}

int CPhysicsBind::BodyOfElement(int element) const {
  if (bodies_.empty()) return -1;
  if (vehicle_) {
    const bool known = element >= 0 && element < static_cast<int>(vehicle_->geomBodies.size());
    // An element the vehicle does not know rides on the chassis, body 0.
    return known ? vehicle_->geomBodies[static_cast<size_t>(element)] : 0;
  }
  if (!ragdoll_ || element < 0 || !owner_) return 0;
  const auto* model = dynamic_cast<const IModelObject*>(owner_);
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  if (!mesh || element >= static_cast<int>(mesh->elements.size())) return 0;
  // Bodies were made in the order of bones_, so the place of the name in that list is the body's
  // index. An element named like the third bone gets body 2; one that matches no bone gets body 0.
  const auto it = std::find(bones_.begin(), bones_.end(), mesh->elements[element].name);
  return it == bones_.end() ? 0 : static_cast<int>(it - bones_.begin());
}

// Gives one offset per bone, in order, so that bone and body indices agree. A bone missing from
// the mesh takes the centre shift rather than being left out.
std::vector<vec3> CPhysicsBind::RagdollOffsets(const std::vector<std::string>& bones) const {
  const auto* model = dynamic_cast<const IModelObject*>(owner_);
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  const vec3 scale = owner_ ? owner_->GetLocalScale() : vec3(1.0f, 1.0f, 1.0f);
  std::vector<vec3> offsets;
  for (const std::string& bone : bones) {
    vec3 offset = centreShift_;
    const int element = mesh ? model->GetElementID(bone.c_str()) : -1;
    if (element >= 0) {
      const SMeshElement& e = mesh->elements[element];
      const vec3 centre = (e.boxMin + e.boxMax) * 0.5f;
      // A box from (0, 0, 0) to (10, 20, 30) has its centre at (5, 10, 15); at scale 2 the offset
      // is (10, 20, 30).
      offset = vec3(centre.x * scale.x, centre.y * scale.y, centre.z * scale.z);
    }
    offsets.push_back(offset);
  }
  return offsets;
}

vec3 CPhysicsBind::GetBodyVelocity(int body) const {
  if (!HasBody(body)) return vec3();
  return BindVec3(dBodyGetLinearVel(bodies_[body]));
}

// The value is checked before Wake, so a refused one leaves a resting body asleep. The other
// motion setters keep the same order.
bool CPhysicsBind::SetBodyVelocity(int body, const vec3& velocity) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::SetBodyVelocity", owner_, body, physics::VectorFault({velocity}))) return false;
  Wake();
  dBodySetLinearVel(bodies_[body], velocity.x, velocity.y, velocity.z);
  return true;
}

bool CPhysicsBind::AddBodyVelocity(int body, const vec3& velocity) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::AddBodyVelocity", owner_, body, physics::VectorFault({velocity}))) return false;
  // The increment has passed its own check above; the sum is checked again in SetBodyVelocity,
  // since two usable values can add up to an unusable one.
  return SetBodyVelocity(body, GetBodyVelocity(body) + velocity);
}

vec3 CPhysicsBind::GetBodyAngularVelocity(int body) const {
  if (!HasBody(body)) return vec3();
  return BindVec3(dBodyGetAngularVel(bodies_[body]));
}

bool CPhysicsBind::SetBodyAngularVelocity(int body, const vec3& velocity) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::SetBodyAngularVelocity", owner_, body, physics::VectorFault({velocity}))) {
    return false;
  }
  Wake();
  dBodySetAngularVel(bodies_[body], velocity.x, velocity.y, velocity.z);
  return true;
}

// The point is in world space, and spin counts: a body turning at 2 rad/s about z moves a point 10
// cm along x from its centre at 20 cm/s along y.
vec3 CPhysicsBind::GetBodyPointVelocity(int body, const vec3& point) const {
  if (!HasBody(body)) return vec3();
  dVector3 v;
  dBodyGetPointVel(bodies_[body], point.x, point.y, point.z, v);
  return BindVec3(v);
}

// A plain mean over the bodies, not weighted by their mass. DisableRagdoll hands it to the single
// body that replaces the bones.
vec3 CPhysicsBind::GetAverageVelocity() const {
  if (bodies_.empty()) return vec3();
  vec3 sum;
  for (int i = 0; i < GetBodyCount(); ++i) sum = sum + GetBodyVelocity(i);
  return sum * (1.0f / static_cast<float>(bodies_.size()));
}

void CPhysicsBind::AddVelocityToAll(const vec3& velocity) {
  if (bodies_.empty()) return;
  // One check up front refuses a bad vector once instead of once for each body.
  if (!physics::OdeAccepts("CPhysicsBind::AddVelocityToAll", owner_, -1, physics::VectorFault({velocity}))) return;
  for (int i = 0; i < GetBodyCount(); ++i) AddBodyVelocity(i, velocity);
}

vec3 CPhysicsBind::GetBodyPosition(int body) const {
  if (!HasBody(body)) return vec3();
  return BindVec3(dBodyGetPosition(bodies_[body]));
}

bool CPhysicsBind::SetBodyPosition(int body, const vec3& position) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::SetBodyPosition", owner_, body, physics::PositionFault({position}))) return false;
  Wake();
  engine::ode::SetBodyPosition(bodies_[body], position.x, position.y, position.z);
  return true;
}

mtx43 CPhysicsBind::GetBodyTransform(int body) const {
  mtx43 frame;
  if (!HasBody(body)) return frame;
  // ODE turns column vectors: its columns are our axis rows.
  const dReal* r = dBodyGetRotation(bodies_[body]);
  for (int i = 0; i < 3; ++i) {
    // ODE pads its rows to four, hence i * 4. Element 4, row 1 and column 0, becomes the second
    // component of our first axis.
    for (int j = 0; j < 3; ++j) frame.m[j][i] = static_cast<float>(r[i * 4 + j]);
  }
  frame.SetRow(3, GetBodyPosition(body));
  return frame;
}

// Takes the body's own frame, not the object's, so no offset is applied. Scale is dropped from the
// axes, and both turn and position must pass before either is written.
bool CPhysicsBind::SetBodyTransform(int body, const mtx43& transform) {
  if (!HasBody(body)) return false;
  mtx43 axes = transform;
  axes.Orthonormalize();
  dMatrix3 rotation;
  physics::OdeRotationOf(axes, rotation);
  const vec3 position = transform.GetRow(3);
  const char* fault = physics::RotationFault(rotation);
  if (!fault) fault = physics::PositionFault({position});
  if (!physics::OdeAccepts("CPhysicsBind::SetBodyTransform", owner_, body, fault)) return false;
  Wake();
  engine::ode::SetBodyRotation(bodies_[body], rotation);
  engine::ode::SetBodyPosition(bodies_[body], position.x, position.y, position.z);
  return true;
}

bool CPhysicsBind::AddBodyForce(int body, const vec3& force) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::AddBodyForce", owner_, body, physics::VectorFault({force}))) return false;
  Wake();
  // ODE gathers forces until the next step and then clears them, so a lasting push has to be added
  // for every step.
  dBodyAddForce(bodies_[body], force.x, force.y, force.z);
  return true;
}

vec3 CPhysicsBind::GetBodyForce(int body) const {
  if (!HasBody(body)) return vec3();
  const dReal* f = dBodyGetForce(bodies_[body]);
  return vec3(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]));
}

bool CPhysicsBind::AddBodyForceAtPoint(int body, const vec3& force, const vec3& point) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::AddBodyForceAtPoint", owner_, body, physics::VectorFault({force, point}))) {
    return false;
  }
  Wake();
  // The point is in world space; away from the body's centre the force adds a torque as well.
  dBodyAddForceAtPos(bodies_[body], force.x, force.y, force.z, point.x, point.y, point.z);
  return true;
}

bool CPhysicsBind::AddBodyTorque(int body, const vec3& torque) {
  if (!HasBody(body)) return false;
  if (!physics::OdeAccepts("CPhysicsBind::AddBodyTorque", owner_, body, physics::VectorFault({torque}))) return false;
  Wake();
  dBodyAddTorque(bodies_[body], torque.x, torque.y, torque.z);
  return true;
}

bool CPhysicsBind::SetMass(float mass) {
  if (!physics::OdeAccepts("CPhysicsBind::SetMass", owner_, -1, physics::MassFault(mass, inertiaScale_))) return false;
  // The mass is kept even when there are no bodies yet, and MakeBodies spreads it once they exist.
  mass_ = mass;
  SpreadMass();
  return true;
}

// Changes mass, inertia scale and centre together. All three are checked before any is stored.
bool CPhysicsBind::SetMass(float mass, const vec3& inertiaScale, const vec3& centreShift) {
  const char* fault = physics::MassFault(mass, inertiaScale);
  if (!fault) fault = physics::VectorFault({centreShift});
  if (!physics::OdeAccepts("CPhysicsBind::SetMass", owner_, -1, fault)) return false;
  inertiaScale_ = inertiaScale;
  if (vehicle_ && !bodies_.empty()) {
    // The joints hold the chassis where it was built: a new centre builds the
    // vehicle again where the object stands, moving on as it moved.
    const vec3 velocity = GetBodyVelocity(0);
    // A move the world has not yet handed to the bodies wins over them.
    if (owner_ && owner_->TakeMovedByGame()) PlaceBodiesAtOwner();
    // The object must take its place from body 0 while the old offset still stands, since the
    // vehicle is then built anew from the owner's frame.
    if (owner_) owner_->SetWorldMatrix(OwnerFrameFromBody());
    centreShift_ = centreShift;
    mass_ = mass;
    MakeVehicleBodies(velocity);
    return true;
  }
  // The object stays put: only its own body moves to the new centre.
  if (!ragdoll_ && !offsets_.empty()) {
    // The frame has to be read before the offset changes, or the object would shift with its
    // centre. For an unturned object at the origin, a new shift of (0, -10, 0) puts the body at y
    // = -10 and leaves the object at 0.
    const mtx43 frame = OwnerFrameFromBody();
    offsets_[0] = centreShift;
    const vec3 p = frame.TransformPoint(centreShift);
    engine::ode::SetBodyPosition(bodies_[0], p.x, p.y, p.z);
  }
  // A ragdoll's bodies keep their bone offsets; the new centre matters to it once bodies are made
  // again.
  centreShift_ = centreShift;
  return SetMass(mass);
}

float CPhysicsBind::GetBodyMass(int body) const {
  if (!HasBody(body)) return -1.0f;
  dMass mass;
  dBodyGetMass(bodies_[body], &mass);
  return static_cast<float>(mass.mass);
}

// Swaps the object's own body for one per bone, all starting at the velocity body 0 had. An empty
// list or a vehicle is refused with nothing changed.
bool CPhysicsBind::EnableRagdoll(const std::vector<std::string>& bones) {
  if (bones.empty() || vehicle_) return false;
  EnsureBody();
  const vec3 velocity = GetBodyVelocity(0);
  const std::vector<vec3> offsets = RagdollOffsets(bones);
  bones_ = bones;
  ragdoll_ = true;
  MakeBodies(offsets, velocity);
  return true;
}

void CPhysicsBind::DisableRagdoll() {
  if (!ragdoll_) return;
  // Read now, because MakeBodies destroys the bones that carry it.
  const vec3 velocity = GetAverageVelocity();
  ragdoll_ = false;
  bones_.clear();
  MakeBodies({centreShift_}, velocity);
}

bool CPhysicsBind::SetContactParams(int surface, int body, const SContactParams& params) {
  if (!HasBody(body)) return false;
  SContactParams& kept = contacts_[{surface, body}];
  // What the body meets changes: a resting body looks again.
  if (!(kept == params)) Wake();
  kept = params;
  return true;
}

bool CPhysicsBind::GetContactParams(int surface, int body, SContactParams& out) const {
  const auto it = contacts_.find({surface, body});
  if (it == contacts_.end()) return false;
  out = it->second;
  return true;
}

bool CPhysicsBind::SetSurfaceFriction(int surface, int body, float friction) {
  // Written as a negated test so that a NaN is refused along with negative values.
  if (!HasBody(body) || !(friction >= 0.0f)) return false;
  // A new entry starts at -1, which no accepted friction equals, so the first setting wakes the
  // body even when it is 1.0, the answer for an unset pair.
  float& kept = surfaceFriction_.try_emplace({surface, body}, -1.0f).first->second;
  if (kept != friction) Wake();
  kept = friction;
  return true;
}

float CPhysicsBind::GetSurfaceFriction(int surface, int body) const {
  if (surfaceFriction_.empty()) return 1.0f;
  const auto it = surfaceFriction_.find({surface, body});
  return it == surfaceFriction_.end() ? 1.0f : it->second;
}

bool CPhysicsBind::GetSwitch(int index) const { return index >= 0 && index < kSwitchCount && switches_[index]; }

void CPhysicsBind::SetSwitch(int index, bool on) {
  if (index >= 0 && index < kSwitchCount) switches_[index] = on;
}

bool CPhysicsBind::GetBodyFlag(int flag, int body) const {
  // The flags are the bits of one 32-bit word per body, and the range check keeps the shift
  // defined. Flag 5 is the mask 32.
  if (!HasBody(body) || flag < 0 || flag >= 32) return false;
  return (bodyFlags_[body] & (1u << flag)) != 0;
}

bool CPhysicsBind::SetBodyFlag(int flag, int body, bool on) {
  if (!HasBody(body) || flag < 0 || flag >= 32) return false;
  if (on) {
    bodyFlags_[body] |= 1u << flag;
  } else {
    bodyFlags_[body] &= ~(1u << flag);
  }
  return true;
}

// Goes back to fresh bodies at rest at the owner's place. Mass, contact tables and collision bits
// are not touched here.
void CPhysicsBind::Reset() {
  ragdoll_ = false;
  bones_.clear();
  if (vehicle_) {
    // Wheel states are cleared before the vehicle is rebuilt, so that it is not built with wheels
    // still marked as broken off.
    for (SVehicleWheelRig& wheel : vehicle_->wheels) wheel.state = 0;
    MakeVehicleBodies(vec3());
  } else {
    MakeBodies({centreShift_}, vec3());
  }
  for (bool& on : switches_) on = false;
  for (int body : held_) {
    // MakeBodies ends its mass step by holding these bodies again, so they must be freed before
    // the set is emptied.
    if (HasBody(body)) dBodySetDynamic(bodies_[body]);
  }
  held_.clear();
  contactResponse_ = kRespondAll;
  state_ = 0;
  vector_ = vec3();
  if (walk_) {
    walk_->lockPosition = walk_->lockRotation = false;
    SetAlternateCollisions(false, nullptr);
  }
}

void CPhysicsBind::SetDetailDistances(float far, float outside, float third) {
  detailFar_ = far;
  detailOutside_ = outside;
  detailThird_ = third;
}

int CPhysicsBind::GetDetailLevel() const {
  IControlObject* source = owner_ ? owner_->GetPLODSourceObject() : nullptr;
  const IGSObject* object = source ? source->GetGSObject() : nullptr;
  const ILevel* level = object ? object->GetLevel() : nullptr;
  if (!level) return 0;
  const float distance2 = level->GetViewerDistance2(source->GetWorldPosition());
  // Drawn for no one, the simulation is all there is: full detail.
  if (distance2 == std::numeric_limits<float>::max() || distance2 <= detailFar_ * detailFar_) return 0;
  // Squared distances are compared, which spares a root. With distances of 1000 and 3000, a viewer
  // at 2000 gives 4,000,000, past the first square and within the second: level 1. Without an
  // owner, source or level the answer is 0.
  return distance2 <= detailOutside_ * detailOutside_ ? 1 : 2;
}

float CPhysicsBind::GetBodyParam(int param, int body) const {
  if (!HasBody(body) || param < 0 || param >= kBodyParamCount) return -1.0f;
  return bodyParams_[static_cast<size_t>(body * kBodyParamCount + param)];
}

bool CPhysicsBind::SetBodyParam(int param, int body, float value) {
  if (!HasBody(body) || param < 0 || param >= kBodyParamCount) return false;
  bodyParams_[static_cast<size_t>(body * kBodyParamCount + param)] = value;
  return true;
}

float CPhysicsBind::GetStepTime() const { return CPhysicsWorld::kStepSeconds; }

void CPhysicsBind::ApplyDampingAndLimits(float seconds, float defaultLinearLimit, float angularCap) {
  KeepBodiesSound();
  // At rest there is nothing to damp, and writing the motion back would wake it.
  if (IsAsleep()) return;
  // The binding's own limit wins when above zero. If the default is not above zero either, speed
  // is left unlimited.
  const float limit = speedLimit_ > 0.0f ? speedLimit_ : defaultLinearLimit;
  LimitWheelTravel();
  for (int i = 0; i < GetBodyCount(); ++i) {
    if (!dBodyIsEnabled(bodies_[i])) continue;
    // 1 / (1 + d t) stays stable for any damping, so a huge value simply holds the body.
    const float linearDamping = std::max(0.0f, GetBodyParam(0, i));
    const float angularDamping = std::max(0.0f, GetBodyParam(2, i));
    // With damping 2 and a step of 0.02 s the factor is 1 / 1.04, so about 96% of the speed
    // remains. Negative damping counts as none and cannot speed a body up.
    vec3 v = GetBodyVelocity(i) * (1.0f / (1.0f + linearDamping * seconds));
    vec3 w = GetBodyAngularVelocity(i) * (1.0f / (1.0f + angularDamping * seconds));
    // Rolling friction takes spin away at a steady rate, down to none.
    const float spinNow = w.Length();
    if (rollingFriction_ > 0.0f && spinNow > 0.0f) {
      // Scaling keeps the spin axis. A friction of 50 over 0.02 s takes off 0.01 rad/s, so 3
      // becomes 2.99, and the floor at zero stops a slow spin from reversing.
      w = w * (std::max(0.0f, spinNow - rollingFriction_ * 0.01f * seconds) / spinNow);
    }
    // A body the solver has already blown up keeps what it has: writing it
    // back would change nothing, and refusing it every step would bury the log.
    if (physics::VectorFault({v, w})) continue;
    const float speed = v.Length();
    // Shortens the vector without turning it: 500 against a limit of 400 is multiplied by 0.8.
    if (limit > 0.0f && speed > limit) v = v * (limit / speed);
    const float spin = w.Length();
    // Wheels spin faster than anything tumbles: the cap is for tumbling.
    const bool wheel = IsWheel(i - SVehicleRig::kFirstWheelBody);
    if (angularCap > 0.0f && spin > angularCap && !wheel) w = w * (angularCap / spin);
    // The setters go through Wake, which enables all bodies of the binding, so a partly resting
    // one comes fully awake here.
    SetBodyVelocity(i, v);
    SetBodyAngularVelocity(i, w);
  }
  // Comes after the last velocity is written, so the locks work on the damped and limited motion.
  // A sleeping binding returned earlier and does not get here.
  HoldWalkLocks();
}
