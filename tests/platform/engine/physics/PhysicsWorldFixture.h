#pragma once
// The physics tests' world: world.lvl with boxes that have live bodies.

#include <ode/ode.h>

#include <vector>

#include "tests/platform/engine/WorldLevelFixture.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/physics/physics_bind.h"

namespace engine_test {

// Everything ODE holds of a body, to the bit.
inline std::vector<double> BodyState(const CPhysicsBind& bind, int body) {
  dBodyID b = bind.GetBodyHandle(body);
  std::vector<double> state;
  const auto add = [&state](const dReal* values, int count) { state.insert(state.end(), values, values + count); };
  add(dBodyGetPosition(b), 3);
  add(dBodyGetRotation(b), 12);
  add(dBodyGetQuaternion(b), 4);
  add(dBodyGetLinearVel(b), 3);
  add(dBodyGetAngularVel(b), 3);
  add(dBodyGetForce(b), 3);
  add(dBodyGetTorque(b), 3);
  dMass mass;
  dBodyGetMass(b, &mass);
  state.push_back(mass.mass);
  add(mass.c, 3);
  add(mass.I, 12);
  return state;
}

class PhysicsWorldFixture : public WorldLevelFixture {
 protected:
  // A box with a live body, 2 x half wide.
  CPhysicsBind& Live(TestPlaced& object, const vec3& position, float half = 1.0f) {
    Place(object, position, half);
    auto& bind = static_cast<CPhysicsBind&>(*object.OdePhysicsBind());
    bind.CreateBody();
    return bind;
  }
  static void Frames(int count) { engine::FrameLoop().RunFrames(count, nullptr); }
};

}  // namespace engine_test
