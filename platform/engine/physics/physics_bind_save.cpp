// The rigid-body binding in a save image: what the game set on the binding,
// then each body's place, orientation and velocities, so a body in motion
// goes on from where it was.

#include <ode/ode.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_guard.h"
#include "platform/engine/physics/physics_vehicle_rig.h"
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

struct SExactBody {
  dReal values[kExactValuesPerBody] = {};
  const dReal* Position() const { return values; }
  const dReal* Orientation() const { return values + 3; }
  const dReal* Linear() const { return values + 7; }
  const dReal* Angular() const { return values + 10; }
  const dReal* Force() const { return values + 13; }
  const dReal* Torque() const { return values + 16; }
};

void SaveExactBodies(ISGChunk* parent, const std::vector<dxBody*>& bodies) {
  std::unique_ptr<ISGChunk> chunk(parent->CreateChunk(kExactBodiesChunk));
  if (!chunk) return;
  chunk->WriteInt(static_cast<int32_t>(bodies.size()));
  for (dxBody* body : bodies) {
    WriteExact(chunk.get(), dBodyGetPosition(body), 3);
    WriteExact(chunk.get(), dBodyGetQuaternion(body), 4);
    WriteExact(chunk.get(), dBodyGetLinearVel(body), 3);
    WriteExact(chunk.get(), dBodyGetAngularVel(body), 3);
    WriteExact(chunk.get(), dBodyGetForce(body), 3);
    WriteExact(chunk.get(), dBodyGetTorque(body), 3);
  }
}

// Empty when the save has no exact block (an older save); false when it has
// one that is damaged or does not fit the bodies read before it.
bool ReadExactBodies(ISGChunk* parent, size_t bodyCount, std::vector<SExactBody>& exact) {
  std::unique_ptr<ISGChunk> chunk(parent->OpenChunk());
  if (!chunk) return !parent->Failed();
  if (chunk->GetID() != kExactBodiesChunk) return false;
  const int count = chunk->ReadCount(ESGValue::Int64);
  if (chunk->Failed() || static_cast<size_t>(count) != bodyCount) return false;
  exact.resize(bodyCount);
  for (SExactBody& body : exact) {
    ReadExact(chunk.get(), body.values, kExactValuesPerBody);
    for (dReal value : body.values) {
      if (!std::isfinite(value)) return false;
    }
  }
  return !chunk->Failed();
}

// ODE normalises a quaternion it is handed, which can move its last bits; the
// saved one already is the normalised one the last step left, so it goes
// back in unchanged, with the rotation ODE derives from it after a step.
void PutExactBody(dxBody* body, const SExactBody& from) {
  const dReal* p = from.Position();
  dBodySetPosition(body, p[0], p[1], p[2]);
  const dReal* saved = from.Orientation();
  dBodySetQuaternion(body, saved);
  // Only a quaternion of unit length may skip ODE's own normalising.
  const dReal square = saved[0] * saved[0] + saved[1] * saved[1] + saved[2] * saved[2] + saved[3] * saved[3];
  if (std::fabs(square - 1.0) < 1e-9) {
    auto* q = const_cast<dReal*>(dBodyGetQuaternion(body));
    for (int i = 0; i < 4; ++i) q[i] = saved[i];
    dQtoR(q, const_cast<dReal*>(dBodyGetRotation(body)));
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
    const char* fault = engine::physics::VectorFault({body.position, body.linear, body.angular, body.offset});
    if (!fault) fault = engine::physics::QuaternionFault(q);
    if (!engine::physics::OdeAccepts("CPhysicsBind::LoadState", owner_, static_cast<int>(i), fault)) return false;
  }
  std::unique_ptr<SVehicleRig> rig;
  if (!ReadSavedVehicle(chunk, rig)) return false;
  std::vector<SExactBody> exact;
  if (!ReadExactBodies(chunk, saved.size(), exact)) return false;
  for (size_t i = 0; i < exact.size(); ++i) {
    const char* fault = engine::physics::QuaternionFault(exact[i].Orientation());
    if (!engine::physics::OdeAccepts("CPhysicsBind::LoadState", owner_, static_cast<int>(i), fault)) return false;
  }
  // A ragdoll has one body per bone, a vehicle the bodies its description
  // makes, anything else one body at most.
  bool shapeFits = ragdoll ? saved.size() == bones.size() && !bones.empty() : saved.size() <= 1;
  if (rig) shapeFits = !ragdoll && saved.size() == static_cast<size_t>(rig->BodyCount());
  if (chunk->Failed() || !(mass > 0.0f) || !std::isfinite(mass) || !std::isfinite(speedLimit) || !shapeFits) {
    return false;
  }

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
  if (saved.empty()) {
    ClearBodies();
    vehicle_.reset();
    return true;
  }
  if (rig) {
    ClearBodies();
    vehicle_ = std::move(rig);
    // The chassis's offset is its boxes' centre plus the shift, so the saved
    // offset gives the shift back.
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
    dBodySetPosition(body, from.position.x, from.position.y, from.position.z);
    const dQuaternion q = {from.orientation.x, from.orientation.y, from.orientation.z, from.orientation.w};
    dBodySetQuaternion(body, q);
    dBodySetLinearVel(body, from.linear.x, from.linear.y, from.linear.z);
    dBodySetAngularVel(body, from.angular.x, from.angular.y, from.angular.z);
    if (!exact.empty()) PutExactBody(body, exact[i]);
    bodyFlags_[i] = from.flags;
    for (int p = 0; p < kBodyParamCount; ++p) bodyParams_[i * kBodyParamCount + static_cast<size_t>(p)] = from.params[p];
  }
  return true;
}
