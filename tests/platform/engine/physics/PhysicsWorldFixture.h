#pragma once
// The physics tests' world: a fresh engine with world.lvl loaded (a flat
// floor at 0 that grows to 8 towards +z) and boxes with live bodies on it.

#include <gtest/gtest.h>

#include "tests/platform/engine/WorldTestClasses.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/physics_bind.h"

namespace engine_test {

class PhysicsWorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    level = engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/world.lvl");
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { engine::ResetEngine(); }
  // A box with a live body, 2 x half wide.
  CPhysicsBind& Live(TestPlaced& object, const vec3& position, float half = 1.0f) {
    object.SetLevel(level);
    object.SetBoxExtents(vec3(-half, -half, -half), vec3(half, half, half));
    object.SetLocalPosition(position);
    auto& bind = static_cast<CPhysicsBind&>(*object.OdePhysicsBind());
    bind.CreateBody();
    return bind;
  }
  static void Frames(int count) { engine::FrameLoop().RunFrames(count, nullptr); }

  ILevel* level = nullptr;
};

}  // namespace engine_test
