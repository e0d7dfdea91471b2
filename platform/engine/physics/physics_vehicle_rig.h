#pragma once
// Engine-internal: what a vehicle binding keeps besides its bodies. Only the
// engine's own files include this.

#include <ode/ode.h>

#include <map>
#include <tuple>
#include <string>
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
  // The joint setters' entries of `values` by the setter's own name literal,
  // parameter and joint: a quad sets its wheel joints every step, and
  // printing the key each time cost more than setting the joint.
  std::map<std::tuple<const char*, int, int>, std::vector<float>*> jointValues;

  int RiderBody() const { return desc.hasRider ? kFirstWheelBody + IOdePhysicsBind::kVehicleWheelCount : -1; }
  int BodyCount() const { return kFirstWheelBody + IOdePhysicsBind::kVehicleWheelCount + (desc.hasRider ? 1 : 0); }
};
