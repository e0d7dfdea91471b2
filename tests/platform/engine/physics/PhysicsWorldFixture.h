#pragma once
// The physics tests' world: world.lvl with boxes that have live bodies.

#include "tests/platform/engine/WorldLevelFixture.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/physics/physics_bind.h"

namespace engine_test {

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
