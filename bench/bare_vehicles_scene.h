#pragma once
// The physics library on its own, as a yardstick for the race benches:
// four-wheeled vehicles (a box chassis, sphere wheels on hinge-2 joints with
// suspension, front wheels steered, rear wheels driven) circling on a flat
// heightfield in one hash space, stepped by quickstep at 0.02 s. Nothing of
// the engine or the game runs. The race-against-bare program and the bare
// bench share it.
#include <ode/ode.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace bench {

constexpr dReal kStep = 0.02;
constexpr int kMaxContacts = 8;

// Metres and kilograms, roughly a quad bike with its rider.
constexpr dReal kChassisLength = 1.8, kChassisWidth = 1.0, kChassisHeight = 0.5;
constexpr dReal kChassisMass = 250.0;
constexpr dReal kWheelRadius = 0.3, kWheelMass = 10.0;
constexpr dReal kRideHeight = 0.6;
constexpr dReal kWheelSpeed = 25.0;  // rad/s, about 27 km/h
constexpr dReal kSteer = 0.12;       // rad, circles of about 15 m

struct SVehicle {
  dBodyID chassis = nullptr;
  std::array<dBodyID, 4> wheels{};
  std::array<dJointID, 4> joints{};
};

struct SBareScene {
  dWorldID world = nullptr;
  dSpaceID space = nullptr;
  dJointGroupID contacts = nullptr;
  dHeightfieldDataID heights = nullptr;
  int maxContacts = 4;
  std::vector<SVehicle> vehicles;
  std::vector<dReal> samples;

  SBareScene(int iterations, int contactsPerPair, int vehicleCount = 8) : maxContacts(contactsPerPair) {
    world = dWorldCreate();
    space = dHashSpaceCreate(nullptr);
    contacts = dJointGroupCreate(0);
    dWorldSetGravity(world, 0, -9.81, 0);
    dWorldSetERP(world, 0.2);
    dWorldSetCFM(world, 1e-5);
    dWorldSetContactSurfaceLayer(world, 0.001);
    dWorldSetContactMaxCorrectingVel(world, 2.0);
    dWorldSetQuickStepNumIterations(world, iterations);
    constexpr int kSamples = 65;
    samples.assign(kSamples * kSamples, 0.0);
    heights = dGeomHeightfieldDataCreate();
    // A field past eight vehicles needs more ground for its further rows.
    const dReal side = vehicleCount > 8 ? 800.0 : 400.0;
    dGeomHeightfieldDataBuildDouble(heights, samples.data(), 0, side, side, kSamples, kSamples, 1.0, 0.0, 1.0, 0);
    dGeomHeightfieldDataSetBounds(heights, -1.0, 1.0);
    dCreateHeightfield(space, heights, 1);
    // Rows of four, 60 m apart: each circle of about 15 m stays clear of the others.
    for (int n = 0; n < vehicleCount; ++n) {
      vehicles.push_back(MakeVehicle(-60.0 + 40.0 * (n % 4), -30.0 + 60.0 * (n / 4) - 30.0 * ((vehicleCount - 1) / 4 - 1)));
    }
  }
  SBareScene(const SBareScene&) = delete;
  SBareScene& operator=(const SBareScene&) = delete;

  ~SBareScene() {
    dJointGroupDestroy(contacts);
    dSpaceDestroy(space);
    dGeomHeightfieldDataDestroy(heights);
    dWorldDestroy(world);
  }

  SVehicle MakeVehicle(dReal x, dReal z) {
    SVehicle v;
    dMass mass;
    v.chassis = dBodyCreate(world);
    dBodySetPosition(v.chassis, x, kRideHeight, z);
    dMassSetBoxTotal(&mass, kChassisMass, kChassisLength, kChassisHeight, kChassisWidth);
    dBodySetMass(v.chassis, &mass);
    dGeomID box = dCreateBox(space, kChassisLength, kChassisHeight, kChassisWidth);
    dGeomSetBody(box, v.chassis);
    for (int w = 0; w < 4; ++w) {
      const dReal wx = x + (w < 2 ? 0.65 : -0.65);
      const dReal wz = z + (w % 2 == 0 ? 0.55 : -0.55);
      dBodyID wheel = dBodyCreate(world);
      dBodySetPosition(wheel, wx, kWheelRadius, wz);
      dMassSetSphereTotal(&mass, kWheelMass, kWheelRadius);
      dBodySetMass(wheel, &mass);
      dGeomID sphere = dCreateSphere(space, kWheelRadius);
      dGeomSetBody(sphere, wheel);
      dJointID joint = dJointCreateHinge2(world, nullptr);
      dJointAttach(joint, v.chassis, wheel);
      dJointSetHinge2Anchor(joint, wx, kWheelRadius, wz);
      const dReal up[3] = {0, 1, 0}, side[3] = {0, 0, 1};
      dJointSetHinge2Axes(joint, up, side);
      dJointSetHinge2Param(joint, dParamSuspensionERP, 0.4);
      dJointSetHinge2Param(joint, dParamSuspensionCFM, 0.8);
      dJointSetHinge2Param(joint, dParamFMax2, 200.0);
      dJointSetHinge2Param(joint, dParamFMax, 500.0);
      v.wheels[w] = wheel;
      v.joints[w] = joint;
    }
    return v;
  }

  static void Near(void* data, dGeomID a, dGeomID b) {
    auto& scene = *static_cast<SBareScene*>(data);
    dBodyID bodyA = dGeomGetBody(a), bodyB = dGeomGetBody(b);
    if (bodyA && bodyB && dAreConnectedExcluding(bodyA, bodyB, dJointTypeContact)) return;
    dContactGeom geoms[kMaxContacts];
    const int count = dCollide(a, b, scene.maxContacts, geoms, sizeof(dContactGeom));
    for (int i = 0; i < count; ++i) {
      dContact contact{};
      contact.surface.mode = dContactSlip1 | dContactSlip2 | dContactSoftERP | dContactSoftCFM | dContactApprox1;
      contact.surface.mu = 1.2;
      contact.surface.slip1 = contact.surface.slip2 = 0.001;
      contact.surface.soft_erp = 0.5;
      contact.surface.soft_cfm = 0.0003;
      contact.geom = geoms[i];
      dJointAttach(dJointCreateContact(scene.world, scene.contacts, &contact), bodyA, bodyB);
    }
  }

  void Step() {
    for (SVehicle& v : vehicles) {
      for (int w = 0; w < 4; ++w) {
        // Front wheels steer towards a fixed angle, rear wheels drive.
        const dReal steerError = (w < 2 ? kSteer : 0.0) - dJointGetHinge2Angle1(v.joints[w]);
        dJointSetHinge2Param(v.joints[w], dParamVel, 10.0 * steerError);
        dJointSetHinge2Param(v.joints[w], dParamVel2, w < 2 ? 0.0 : -kWheelSpeed);
        dJointSetHinge2Param(v.joints[w], dParamFMax2, w < 2 ? 0.0 : 200.0);
      }
    }
    dSpaceCollide(space, this, &Near);
    dWorldQuickStep(world, kStep);
    dJointGroupEmpty(contacts);
  }
};

}  // namespace bench
