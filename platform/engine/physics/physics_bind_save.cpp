// The rigid-body binding in a save image: what the game set on the binding,
// then each body's place, orientation and velocities, so a body in motion
// goes on from where it was.

#include <ode/ode.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_guard.h"
#include "platform/engine/physics/physics_world.h"
#include "platform/engine/physics/physics_vehicle_rig.h"
#include "platform/engine/physics/physics_walk_rig.h"
#include "platform/engine/save/save_chunks.h"

namespace {

struct SSavedBody {
  vec3 position;
  vec4 orientation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z as the physics library keeps it
  vec3 linear;
  vec3 angular;
  vec3 offset;
  uint32_t flags = 0;
  float params[CPhysicsBind::kBodyParamCount] = {};
};

// The sub-chunk after the binding's state that carries each body exactly as
// the physics library holds it. The float fields above round the library's
// doubles, and a race that goes on from rounded bodies parts from the race
// that was saved within a frame. Saves written before it load rounded.
constexpr int kExactBodiesChunk = 1;
// Place, orientation (w, x, y, z), velocities and the force and torque
// gathered for the next step, per body.
constexpr int kExactValuesPerBody = 19;

void WriteExact(ISGChunk* chunk, const dReal* values, int count) {
  for (int i = 0; i < count; ++i) chunk->WriteInt64(std::bit_cast<int64_t>(static_cast<double>(values[i])));
}

void ReadExact(ISGChunk* chunk, dReal* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = static_cast<dReal>(std::bit_cast<double>(chunk->ReadInt64()));
}

// A body's rotation matrix is not always the one its quaternion gives: a
// place the game set (dBodySetRotation) keeps the matrix it was handed,
// orthogonalised, until a step derives it again, and the solver, the joints
// and the geoms work from the matrix. It travels in a sub-chunk after the
// making; saves without it take the matrix from the quaternion.
constexpr int kExactRotationChunk = 5;
// The three rows of ODE's matrix, without the unused fourth column.
constexpr int kRotationValues = 9;
// How far a saved matrix may stand from its quaternion's: an orthogonalised
// float frame stays far within it, a matrix of another orientation does not.
constexpr dReal kRotationFit = 1e-4;

struct SExactBody {
  dReal values[kExactValuesPerBody] = {};
  dReal rotation[kRotationValues] = {};
  bool hasRotation = false;
  const dReal* Position() const { return values; }
  const dReal* Orientation() const { return values + 3; }
  const dReal* Linear() const { return values + 7; }
  const dReal* Angular() const { return values + 10; }
  const dReal* Force() const { return values + 13; }
  const dReal* Torque() const { return values + 16; }
};

SExactBody ExactBodyOf(dxBody* body) {
  SExactBody exact;
  const auto copy = [](const dReal* from, dReal* to, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  };
  copy(dBodyGetPosition(body), exact.values, 3);
  copy(dBodyGetQuaternion(body), exact.values + 3, 4);
  copy(dBodyGetLinearVel(body), exact.values + 7, 3);
  copy(dBodyGetAngularVel(body), exact.values + 10, 3);
  copy(dBodyGetForce(body), exact.values + 13, 3);
  copy(dBodyGetTorque(body), exact.values + 16, 3);
  const dReal* r = dBodyGetRotation(body);
  for (int row = 0; row < 3; ++row) copy(r + row * 4, exact.rotation + row * 3, 3);
  exact.hasRotation = true;
  return exact;
}

void SaveExactBodies(ISGChunk* parent, const std::vector<dxBody*>& bodies) {
  std::unique_ptr<ISGChunk> chunk(parent->CreateChunk(kExactBodiesChunk));
  if (!chunk) return;
  chunk->WriteInt(static_cast<int32_t>(bodies.size()));
  for (dxBody* body : bodies) WriteExact(chunk.get(), ExactBodyOf(body).values, kExactValuesPerBody);
}

// The library's doubles as the floats the binding's setters take, so a saved
// body is checked as one the game sets: a double beyond a float's range
// becomes infinite (and is refused) rather than an undefined conversion.
vec3 GuardedVec3(const dReal* v) {
  const auto narrow = [](dReal d) {
    constexpr dReal kFloatMax = std::numeric_limits<float>::max();
    if (!(std::fabs(d) <= kFloatMax)) return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
  };
  return vec3(narrow(v[0]), narrow(v[1]), narrow(v[2]));
}

const char* ExactBodyFault(const SExactBody& body) {
  for (dReal value : body.values) {
    if (!std::isfinite(value)) return "a value that is not finite";
  }
  const char* fault = engine::physics::PositionFault({GuardedVec3(body.Position())});
  if (!fault) fault = engine::physics::QuaternionFault(body.Orientation());
  if (!fault) {
    fault = engine::physics::VectorFault({GuardedVec3(body.Linear()), GuardedVec3(body.Angular()),
                                          GuardedVec3(body.Force()), GuardedVec3(body.Torque())});
  }
  return fault;
}

// Empty and not present when the save has no exact block (an older save);
// false when it has one that is damaged or does not fit the bodies read before it.
bool ReadExactBodies(ISGChunk* parent, size_t bodyCount, std::vector<SExactBody>& exact, bool& present) {
  present = false;
  std::unique_ptr<ISGChunk> chunk(parent->OpenChunk());
  if (!chunk) return !parent->Failed();
  if (chunk->GetID() != kExactBodiesChunk) return false;
  present = true;
  const int count = chunk->ReadCount(ESGValue::Int64);
  if (chunk->Failed() || static_cast<size_t>(count) != bodyCount) return false;
  exact.resize(bodyCount);
  for (SExactBody& body : exact) ReadExact(chunk.get(), body.values, kExactValuesPerBody);
  return !chunk->Failed();
}

// ODE normalises a quaternion it is handed, which can move its last bits; the
// saved one already is the normalised one the last step left, so it goes
// back in unchanged, with the rotation ODE derives from it after a step.
void PutExactBody(dxBody* body, const SExactBody& from) {
  const dReal* p = from.Position();
  engine::ode::SetBodyPosition(body, p[0], p[1], p[2]);
  const dReal* saved = from.Orientation();
  engine::ode::SetBodyQuaternion(body, saved);
  // Only a quaternion of unit length may skip ODE's own normalising.
  const dReal square = saved[0] * saved[0] + saved[1] * saved[1] + saved[2] * saved[2] + saved[3] * saved[3];
  if (std::fabs(square - 1.0) < 1e-9) {
    auto* q = const_cast<dReal*>(dBodyGetQuaternion(body));
    for (int i = 0; i < 4; ++i) q[i] = saved[i];
    dQtoR(q, const_cast<dReal*>(dBodyGetRotation(body)));
  }
  if (from.hasRotation) {
    auto* r = const_cast<dReal*>(dBodyGetRotation(body));
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) r[row * 4 + col] = from.rotation[row * 3 + col];
    }
  }
  const dReal* v = from.Linear();
  dBodySetLinearVel(body, v[0], v[1], v[2]);
  const dReal* w = from.Angular();
  dBodySetAngularVel(body, w[0], w[1], w[2]);
  const dReal* f = from.Force();
  dBodySetForce(body, f[0], f[1], f[2]);
  const dReal* t = from.Torque();
  dBodySetTorque(body, t[0], t[1], t[2]);
}

// What the last step left on a vehicle's wheels for the next one to read:
// the contact each wheel found and the forces its joints carried. A
// sub-chunk after the exact bodies; older saves start the wheels clear.
constexpr int kWheelMemoryChunk = 3;
// Touched flag apart: depth, contact point, contact normal, then the two
// joints' feedback (force and torque on each body).
constexpr int kWheelMemoryValues = 7 + 2 * 12;

void PutFeedback(std::vector<dReal>& values, const dJointFeedback& feedback) {
  for (const dReal* v : {feedback.f1, feedback.t1, feedback.f2, feedback.t2}) values.insert(values.end(), v, v + 3);
}

void TakeFeedback(const dReal*& from, dJointFeedback& feedback) {
  for (dReal* v : {feedback.f1, feedback.t1, feedback.f2, feedback.t2}) {
    for (int i = 0; i < 3; ++i) v[i] = *from++;
  }
}

std::vector<dReal> WheelMemory(const SVehicleWheelRig& wheel) {
  std::vector<dReal> values{wheel.depth};
  for (const vec3& v : {wheel.contactPoint, wheel.contactNormal}) values.insert(values.end(), {v.x, v.y, v.z});
  PutFeedback(values, wheel.feedback);
  PutFeedback(values, wheel.stopFeedback);
  return values;
}

// The floats go back as the floats they were: the doubles they widen to hold them exactly.
void TakeWheelMemory(SVehicleWheelRig& wheel, bool touched, const dReal* from) {
  wheel.touched = touched;
  wheel.depth = static_cast<float>(*from++);
  for (vec3* v : {&wheel.contactPoint, &wheel.contactNormal}) {
    v->x = static_cast<float>(from[0]), v->y = static_cast<float>(from[1]), v->z = static_cast<float>(from[2]);
    from += 3;
  }
  TakeFeedback(from, wheel.feedback);
  TakeFeedback(from, wheel.stopFeedback);
}

struct SWheelMemory {
  bool touched = false;
  dReal values[kWheelMemoryValues] = {};
};

void SaveWheelMemory(ISGChunk* parent, const SVehicleRig& rig) {
  std::unique_ptr<ISGChunk> chunk(parent->CreateChunk(kWheelMemoryChunk));
  if (!chunk) return;
  for (const SVehicleWheelRig& wheel : rig.wheels) {
    chunk->WriteBool(wheel.touched);
    const std::vector<dReal> values = WheelMemory(wheel);
    WriteExact(chunk.get(), values.data(), static_cast<int>(values.size()));
  }
}

// Empty without the sub-chunk; false when it is damaged.
bool ReadWheelMemory(ISGChunk* parent, std::vector<SWheelMemory>& memory) {
  std::unique_ptr<ISGChunk> chunk(parent->OpenChunk());
  if (!chunk) return !parent->Failed();
  if (chunk->GetID() != kWheelMemoryChunk) return false;
  memory.resize(IOdePhysicsBind::kVehicleWheelCount);
  for (SWheelMemory& wheel : memory) {
    wheel.touched = chunk->ReadBool();
    ReadExact(chunk.get(), wheel.values, kWheelMemoryValues);
    for (dReal value : wheel.values) {
      if (!std::isfinite(value)) return false;
    }
  }
  return !chunk->Failed();
}

// When and where the binding made its bodies (physics_world.h): the world's
// count at the making, the frame they were made at, then each body's mass
// (mass, then the inertia's diagonal and its upper three).
constexpr int kMakingChunk = 4;

struct SMaking {
  uint64_t stamp = 0;
  mtx43 frame;
  std::vector<dMass> masses;
};

void SaveMaking(ISGChunk* parent, uint64_t stamp, const mtx43& frame, const std::vector<dxBody*>& bodies) {
  std::unique_ptr<ISGChunk> chunk(parent->CreateChunk(kMakingChunk));
  if (!chunk) return;
  chunk->WriteInt64(static_cast<int64_t>(stamp));
  for (int row = 0; row < 4; ++row) chunk->WriteVec3(frame.GetRow(row));
  chunk->WriteInt(static_cast<int32_t>(bodies.size()));
  for (dxBody* body : bodies) {
    dMass m;
    dBodyGetMass(body, &m);
    const dReal values[7] = {m.mass, m.I[0], m.I[5], m.I[10], m.I[1], m.I[2], m.I[6]};
    WriteExact(chunk.get(), values, 7);
  }
}

// False without the sub-chunk (an older save) or with a damaged one.
bool ReadMaking(ISGChunk* parent, const IControlObject* owner, size_t bodyCount, bool& damaged, SMaking& making) {
  std::unique_ptr<ISGChunk> chunk(parent->OpenChunk());
  damaged = parent->Failed();
  if (!chunk) return false;
  const int64_t made = chunk->ReadInt64();
  for (int row = 0; row < 4; ++row) making.frame.SetRow(row, chunk->ReadVec3());
  dMatrix3 rotation;
  engine::physics::OdeRotationOf(making.frame, rotation);
  const int count = chunk->ReadCount(ESGValue::Int64);
  damaged = chunk->GetID() != kMakingChunk || chunk->Failed() || made <= 0 || static_cast<size_t>(count) != bodyCount ||
            engine::physics::RotationFault(rotation) || engine::physics::VectorFault({making.frame.GetRow(3)});
  for (int i = 0; i < count && !damaged; ++i) {
    dReal v[7];
    ReadExact(chunk.get(), v, 7);
    dMass& m = making.masses.emplace_back();
    dMassSetParameters(&m, v[0], 0, 0, 0, v[1], v[2], v[3], v[4], v[5], v[6]);
    damaged = chunk->Failed() ||
              !engine::physics::OdeAccepts("CPhysicsBind::LoadState", owner, i, engine::physics::MassFault(m));
  }
  making.stamp = static_cast<uint64_t>(made);
  return !damaged;
}

// A walker's locks and alternate shapes close the rotation block, the
// binding's last: saves of other bindings, and older ones, end it after the
// rotations. The shapes are read again from their description at load.
void SaveWalk(ISGChunk* chunk, const SWalkRig& walk) {
  chunk->WriteBool(walk.lockPosition);
  chunk->WriteBool(walk.lockRotation);
  chunk->WriteBool(walk.alternateOn);
  chunk->WriteString(walk.alternateScript.c_str());
}

// Null when the block ends without a walker; false when it is damaged or its
// shapes cannot be read any more.
bool ReadWalk(ISGChunk* chunk, std::unique_ptr<SWalkRig>& walk) {
  if (chunk->DataRemaining() <= 0) return true;
  walk = std::make_unique<SWalkRig>();
  walk->lockPosition = chunk->ReadBool();
  walk->lockRotation = chunk->ReadBool();
  walk->alternateOn = chunk->ReadBool();
  walk->alternateScript = chunk->ReadString();
  if (chunk->Failed()) return false;
  return !walk->alternateOn || engine::LoadWalkShapes(walk->alternateScript.c_str(), walk->alternate);
}

void SaveExactRotations(ISGChunk* parent, const std::vector<dxBody*>& bodies, const SWalkRig* walk) {
  std::unique_ptr<ISGChunk> chunk(parent->CreateChunk(kExactRotationChunk));
  if (!chunk) return;
  chunk->WriteInt(static_cast<int32_t>(bodies.size()));
  for (dxBody* body : bodies) WriteExact(chunk.get(), ExactBodyOf(body).rotation, kRotationValues);
  if (walk) SaveWalk(chunk.get(), *walk);
}

// Whether a saved matrix is a rotation that goes with the saved quaternion.
bool RotationFits(const SExactBody& body) {
  dMatrix3 rotation{};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) rotation[row * 4 + col] = body.rotation[row * 3 + col];
  }
  if (engine::physics::RotationFault(rotation)) return false;
  dQuaternion q;
  for (int i = 0; i < 4; ++i) q[i] = body.Orientation()[i];
  dNormalize4(q);
  dMatrix3 derived;
  dQtoR(q, derived);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (!(std::fabs(rotation[row * 4 + col] - derived[row * 4 + col]) < kRotationFit)) return false;
    }
  }
  return true;
}

// Nothing when the save has no rotations (an older save); false when they
// are damaged or do not fit the bodies read before them.
bool ReadExactRotations(ISGChunk* parent, std::vector<SExactBody>& exact, std::unique_ptr<SWalkRig>& walk) {
  std::unique_ptr<ISGChunk> chunk(parent->OpenChunk());
  if (!chunk) return !parent->Failed();
  if (chunk->GetID() != kExactRotationChunk) return false;
  const int count = chunk->ReadCount(ESGValue::Int64);
  if (chunk->Failed() || static_cast<size_t>(count) != exact.size()) return false;
  for (SExactBody& body : exact) {
    ReadExact(chunk.get(), body.rotation, kRotationValues);
    if (chunk->Failed() || !RotationFits(body)) return false;
    body.hasRotation = true;
  }
  return ReadWalk(chunk.get(), walk);
}

// The vehicle part of a save, read whole before anything changes; a
// binding that was no vehicle leaves `rig` empty.
bool ReadSavedVehicle(ISGChunk* chunk, std::unique_ptr<SVehicleRig>& rig) {
  if (!chunk->ReadBool()) return !chunk->Failed();
  rig = std::make_unique<SVehicleRig>();
  rig->script = chunk->ReadString();
  for (SVehicleWheelRig& wheel : rig->wheels) {
    wheel.state = chunk->ReadInt();
    wheel.erp = chunk->ReadFloat();
    wheel.cfm = chunk->ReadFloat();
    if ((wheel.state != 0 && wheel.state != 1) || !(wheel.erp > 0.0f) || wheel.erp > 1.0f || !(wheel.cfm >= 0.0f) ||
        !std::isfinite(wheel.cfm)) {
      return false;
    }
  }
  if (chunk->Failed() || !engine::LoadVehicleDescription(rig->script.c_str(), rig->desc)) return false;
  rig->chassisCentre = engine::VehicleChassisCentre(rig->desc);
  return true;
}

}  // namespace

void CPhysicsBind::SaveState(ISGChunk* chunk) const {
  if (!chunk) return;
  chunk->WriteBool(enabled_);
  chunk->WriteFloat(mass_);
  chunk->WriteInt(static_cast<int32_t>(category_));
  chunk->WriteInt(static_cast<int32_t>(mask_));
  for (bool on : switches_) chunk->WriteBool(on);
  chunk->WriteInt(static_cast<int32_t>(state_));
  chunk->WriteVec3(vector_);
  chunk->WriteFloat(detailFar_);
  chunk->WriteFloat(detailOutside_);
  chunk->WriteFloat(detailThird_);
  chunk->WriteFloat(coefficients_[0]);
  chunk->WriteFloat(coefficients_[1]);
  chunk->WriteFloat(speedLimit_);
  chunk->WriteBool(ragdoll_);
  chunk->WriteInt(static_cast<int32_t>(bones_.size()));
  for (const std::string& bone : bones_) chunk->WriteString(bone.c_str());
  chunk->WriteInt(GetBodyCount());
  for (int i = 0; i < GetBodyCount(); ++i) {
    dxBody* body = bodies_[static_cast<size_t>(i)];
    const dReal* q = dBodyGetQuaternion(body);
    chunk->WriteVec3(GetBodyPosition(i));
    chunk->WriteFloat(static_cast<float>(q[0]));
    chunk->WriteVec3(vec3(static_cast<float>(q[1]), static_cast<float>(q[2]), static_cast<float>(q[3])));
    chunk->WriteVec3(GetBodyVelocity(i));
    chunk->WriteVec3(GetBodyAngularVelocity(i));
    chunk->WriteVec3(offsets_[static_cast<size_t>(i)]);
    chunk->WriteInt(static_cast<int32_t>(bodyFlags_[static_cast<size_t>(i)]));
    for (int p = 0; p < kBodyParamCount; ++p) chunk->WriteFloat(GetBodyParam(p, i));
  }
  SaveVehicleState(chunk);
  SaveExactBodies(chunk, bodies_);
  if (vehicle_) SaveWheelMemory(chunk, *vehicle_);
  SaveMaking(chunk, madeStamp_, madeFrame_, bodies_);
  SaveExactRotations(chunk, bodies_, walk_.get());
}

// A vehicle is built again from its description at load, so the save holds
// its name and what the game changed on the wheels since.
void CPhysicsBind::SaveVehicleState(ISGChunk* chunk) const {
  chunk->WriteBool(vehicle_ != nullptr);
  if (!vehicle_) return;
  chunk->WriteString(vehicle_->script.c_str());
  for (const SVehicleWheelRig& wheel : vehicle_->wheels) {
    chunk->WriteInt(wheel.state);
    chunk->WriteFloat(wheel.erp);
    chunk->WriteFloat(wheel.cfm);
  }
}

// A level loaded afresh built the same vehicle: its bodies and joints stay.
// Built again, they would stand elsewhere in the physics world's lists, and
// the solver, which visits them in that order, would step the loaded race
// apart from the saved one.
bool CPhysicsBind::IsSameVehicle(const SVehicleRig& rig, const vec3& centreShift) const {
  return vehicle_ && vehicle_->script == rig.script && GetBodyCount() == rig.BodyCount() &&
         centreShift == centreShift_ && joints_.size() > 0;
}

void CPhysicsBind::TakeWheelRigs(const SVehicleRig& rig) {
  for (int i = 0; i < kVehicleWheelCount; ++i) {
    SetWheelState(i, rig.wheels[i].state);
    SetWheelSuspensionERP(i, rig.wheels[i].erp);
    SetWheelSuspensionCFM(i, rig.wheels[i].cfm);
  }
}

bool CPhysicsBind::LoadState(ISGChunk* chunk) {
  if (!chunk) return false;
  const bool enabled = chunk->ReadBool();
  const float mass = chunk->ReadFloat();
  const auto category = static_cast<uint32_t>(chunk->ReadInt());
  const auto mask = static_cast<uint32_t>(chunk->ReadInt());
  bool switches[kSwitchCount] = {};
  for (bool& on : switches) on = chunk->ReadBool();
  const auto state = static_cast<uint32_t>(chunk->ReadInt());
  const vec3 vector = chunk->ReadVec3();
  const float detail[3] = {chunk->ReadFloat(), chunk->ReadFloat(), chunk->ReadFloat()};
  const float coefficients[2] = {chunk->ReadFloat(), chunk->ReadFloat()};
  const float speedLimit = chunk->ReadFloat();
  const bool ragdoll = chunk->ReadBool();
  std::vector<std::string> bones(static_cast<size_t>(chunk->ReadCount(ESGValue::String)));
  for (std::string& bone : bones) bone = chunk->ReadString();
  std::vector<SSavedBody> saved(static_cast<size_t>(chunk->ReadCount(ESGValue::Vec3)));
  for (size_t i = 0; i < saved.size(); ++i) {
    SSavedBody& body = saved[i];
    body.position = chunk->ReadVec3();
    body.orientation.x = chunk->ReadFloat();
    const vec3 xyz = chunk->ReadVec3();
    body.orientation = vec4(body.orientation.x, xyz.x, xyz.y, xyz.z);
    body.linear = chunk->ReadVec3();
    body.angular = chunk->ReadVec3();
    body.offset = chunk->ReadVec3();
    body.flags = static_cast<uint32_t>(chunk->ReadInt());
    for (float& param : body.params) param = chunk->ReadFloat();
    if (chunk->Failed()) return false;
    // What ODE will be handed below: a damaged body fails the load before anything changes.
    const dQuaternion q = {body.orientation.x, body.orientation.y, body.orientation.z, body.orientation.w};
    const char* fault = engine::physics::PositionFault({body.position});
    if (!fault) fault = engine::physics::VectorFault({body.linear, body.angular, body.offset});
    if (!fault) fault = engine::physics::QuaternionFault(q);
    if (!engine::physics::OdeAccepts("CPhysicsBind::LoadState", owner_, static_cast<int>(i), fault)) return false;
  }
  std::unique_ptr<SVehicleRig> rig;
  if (!ReadSavedVehicle(chunk, rig)) return false;
  std::vector<SExactBody> exact;
  bool exactPresent = false;
  if (!ReadExactBodies(chunk, saved.size(), exact, exactPresent)) return false;
  for (size_t i = 0; i < exact.size(); ++i) {
    const char* fault = ExactBodyFault(exact[i]);
    if (!engine::physics::OdeAccepts("CPhysicsBind::LoadState", owner_, static_cast<int>(i), fault)) return false;
  }
  std::unique_ptr<SWalkRig> walk;
  std::vector<SWheelMemory> wheelMemory;
  if (rig && !exact.empty() && !ReadWheelMemory(chunk, wheelMemory)) return false;
  bool makingDamaged = false;
  SMaking making;
  bool hasMaking = false;
  if (exactPresent && saved.empty()) {
    // A binding without bodies still wrote its making and rotation blocks,
    // with nothing in them to take: passed over, so what follows the binding
    // reads from its place.
    std::unique_ptr<ISGChunk> unused(chunk->OpenChunk());
    if (!ReadExactRotations(chunk, exact, walk)) return false;
  } else {
    hasMaking = !exact.empty() && ReadMaking(chunk, owner_, saved.size(), makingDamaged, making);
  }
  if (makingDamaged) return false;
  if (hasMaking && !ReadExactRotations(chunk, exact, walk)) return false;
  // A ragdoll has one body per bone, a vehicle the bodies its description
  // makes, anything else one body at most.
  bool shapeFits = ragdoll ? saved.size() == bones.size() && !bones.empty() : saved.size() <= 1;
  if (rig) shapeFits = !ragdoll && saved.size() == static_cast<size_t>(rig->BodyCount());
  if (chunk->Failed() || !(mass > 0.0f) || !std::isfinite(mass) || !std::isfinite(speedLimit) || !shapeFits) {
    return false;
  }

  if (enabled != enabled_) engine::PhysicsWorld().NoteLiveChange();
  enabled_ = enabled;
  mass_ = mass;
  category_ = category;
  mask_ = mask;
  for (int i = 0; i < kSwitchCount; ++i) switches_[i] = switches[i];
  state_ = state;
  vector_ = vector;
  SetDetailDistances(detail[0], detail[1], detail[2]);
  coefficients_[0] = coefficients[0];
  coefficients_[1] = coefficients[1];
  speedLimit_ = speedLimit;
  ragdoll_ = ragdoll;
  bones_ = std::move(bones);
  TakeWalk(std::move(walk));
  if (saved.empty()) {
    ClearBodies();
    vehicle_.reset();
    return true;
  }
  // The chassis's offset is its boxes' centre plus the shift, so the saved
  // offset gives the shift back.
  if (rig && IsSameVehicle(*rig, saved.front().offset - rig->chassisCentre)) {
    TakeWheelRigs(*rig);
  } else if (rig) {
    ClearBodies();
    vehicle_ = std::move(rig);
    centreShift_ = saved.front().offset - vehicle_->chassisCentre;
    MakeVehicleBodies(vec3());
  } else {
    vehicle_.reset();
    std::vector<vec3> offsets;
    for (const SSavedBody& from : saved) offsets.push_back(from.offset);
    MakeBodies(offsets, vec3());
  }
  for (size_t i = 0; i < saved.size(); ++i) {
    const SSavedBody& from = saved[i];
    dxBody* body = bodies_[i];
    engine::ode::SetBodyPosition(body, from.position.x, from.position.y, from.position.z);
    const dQuaternion q = {from.orientation.x, from.orientation.y, from.orientation.z, from.orientation.w};
    engine::ode::SetBodyQuaternion(body, q);
    dBodySetLinearVel(body, from.linear.x, from.linear.y, from.linear.z);
    dBodySetAngularVel(body, from.angular.x, from.angular.y, from.angular.z);
    if (!exact.empty()) PutExactBody(body, exact[i]);
    bodyFlags_[i] = from.flags;
    for (int p = 0; p < kBodyParamCount; ++p) bodyParams_[i * kBodyParamCount + static_cast<size_t>(p)] = from.params[p];
  }
  for (size_t w = 0; w < wheelMemory.size() && vehicle_; ++w) {
    TakeWheelMemory(vehicle_->wheels[w], wheelMemory[w].touched, wheelMemory[w].values);
  }
  if (hasMaking) {
    for (size_t i = 0; i < bodies_.size(); ++i) dBodySetMass(bodies_[i], &making.masses[i]);
    madeStamp_ = making.stamp;
    madeFrame_ = making.frame;
    remakePending_ = true;
    engine::PhysicsWorld().NoteSavedMaking(making.stamp);
  }
  return true;
}

// The walker's shapes change with the load only where they differ.
void CPhysicsBind::TakeWalk(std::unique_ptr<SWalkRig> walk) {
  const bool wasOn = AreAlternateCollisionsOn();
  const std::string wasScript = wasOn ? walk_->alternateScript : std::string();
  if (!walk) {
    DropWalk();
    return;
  }
  walk_ = std::move(walk);
  if (owner_ && (wasOn != walk_->alternateOn || wasScript != walk_->alternateScript)) owner_->MarkShapeChanged();
}

void CPhysicsBind::RemakeAsSaved() {
  remakePending_ = false;
  if (bodies_.empty()) return;
  // Everything the making resets, as the load left it.
  std::vector<SExactBody> states;
  std::vector<dMass> masses(bodies_.size());
  for (size_t i = 0; i < bodies_.size(); ++i) {
    states.push_back(ExactBodyOf(bodies_[i]));
    dBodyGetMass(bodies_[i], &masses[i]);
  }
  const std::vector<uint32_t> flags = bodyFlags_;
  const std::vector<float> params = bodyParams_;
  const std::vector<vec3> offsets = offsets_;
  std::vector<std::pair<bool, std::vector<dReal>>> wheels;
  if (vehicle_) {
    for (const SVehicleWheelRig& wheel : vehicle_->wheels) wheels.emplace_back(wheel.touched, WheelMemory(wheel));
  }
  const uint64_t stamp = madeStamp_;
  const mtx43 frame = madeFrame_;
  const bool moved = owner_ && owner_->TakeMovedByGame();
  makingFrame_ = &frame;
  if (vehicle_) MakeVehicleBodies(vec3());
  else MakeBodies(offsets, vec3());
  makingFrame_ = nullptr;
  madeStamp_ = stamp;
  bodyFlags_ = flags;
  bodyParams_ = params;
  for (size_t i = 0; i < bodies_.size() && i < states.size(); ++i) {
    dBodySetMass(bodies_[i], &masses[i]);
    PutExactBody(bodies_[i], states[i]);
  }
  for (size_t w = 0; w < wheels.size(); ++w) TakeWheelMemory(vehicle_->wheels[w], wheels[w].first, wheels[w].second.data());
  if (owner_) owner_->SetMovedByGame(moved);
}
