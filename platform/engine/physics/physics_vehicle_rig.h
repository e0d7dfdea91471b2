#pragma once
// Engine-internal: what a vehicle binding keeps besides its bodies. Only the
// engine's own files include this.

#include <ode/ode.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_vehicle.h"

struct SVehicleWheelRig {
  dJointID joint = nullptr;
  dJointFeedback feedback{};
  // The end of the travel: a motor along the suspension axis, engaged only
  // for the steps in which the hub would pass it.
  dJointID stop = nullptr;
  dJointFeedback stopFeedback{};
  int state = 0;  // 1 while broken off
  float erp = 0.0f;
  float cfm = 0.0f;
  bool touched = false;
  float depth = 0.0f;
  vec3 contactPoint;
  vec3 contactNormal;
};

// A joint setter's entry: which setter, its parameter and its joint.
struct SJointParamKey {
  int setter = 0;
  int param = 0;
  int joint = 0;
  bool operator==(const SJointParamKey&) const = default;
};

struct SJointParamKeyHash {
  size_t operator()(const SJointParamKey& key) const {
    const uint64_t mixed = (static_cast<uint64_t>(static_cast<uint32_t>(key.param)) << 32 |
                            static_cast<uint32_t>(key.joint)) ^
                           static_cast<uint64_t>(key.setter) << 56;
    return static_cast<size_t>(mixed * 0x9E3779B97F4A7C15ull >> 16);
  }
};

struct SVehicleRig {
  static constexpr int kFirstWheelBody = 1;

  SVehicleDescription desc;
  std::string script;
  // Where the chassis boxes put the chassis's centre of mass (object space),
  // before the binding's centre shift.
  vec3 chassisCentre;
  SVehicleWheelRig wheels[IOdePhysicsBind::kVehicleWheelCount];
  dJointID riderJoint = nullptr;
  // The body each geom rides on, by the geom's element number.
  std::vector<int> geomBodies;
  // Looked up by views too: the setters name their key in a buffer.
  std::map<std::string, std::vector<float>, std::less<>> values;
  // The joint setters' entries of `values` by setter, parameter and joint: a
  // quad sets its wheel joints every step, and printing the key each time
  // cost more than setting the joint. The wheel joints' usual parameters
  // have a slot of their own; any other entry is found by its key.
  static constexpr int kJointSetters = 8;
  static constexpr int kJointSlotParams = 8;
  std::vector<float>* jointSlots[kJointSetters][kJointSlotParams][IOdePhysicsBind::kVehicleWheelCount] = {};
  std::unordered_map<SJointParamKey, std::vector<float>*, SJointParamKeyHash> jointValues;

  std::vector<float>** JointSlot(int setter, int param, int joint) {
    const bool inRange = setter >= 0 && setter < kJointSetters && param >= 0 && param < kJointSlotParams &&
                         joint >= 0 && joint < IOdePhysicsBind::kVehicleWheelCount;
    return inRange ? &jointSlots[setter][param][joint] : nullptr;
  }

  int RiderBody() const { return desc.hasRider ? kFirstWheelBody + IOdePhysicsBind::kVehicleWheelCount : -1; }
  int BodyCount() const { return kFirstWheelBody + IOdePhysicsBind::kVehicleWheelCount + (desc.hasRider ? 1 : 0); }
};
