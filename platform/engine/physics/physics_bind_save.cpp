// The rigid-body binding in a save image: what the game set on the binding,
// then each body's place, orientation and velocities, so a body in motion
// goes on from where it was.

#include <ode/ode.h>

#include <cmath>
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
    bodyFlags_[i] = from.flags;
    for (int p = 0; p < kBodyParamCount; ++p) bodyParams_[i * kBodyParamCount + static_cast<size_t>(p)] = from.params[p];
  }
  return true;
}
