#pragma once
// A fresh engine with world.lvl loaded (a flat floor at 0 that grows to 8
// towards +z), and boxes placed on it.

#include <gtest/gtest.h>

#include "tests/platform/engine/WorldTestClasses.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"

namespace engine_test {

class WorldLevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    level = engine::LoadLevel("RecorderLevel", ZX_TEST_DATA_DIR "/levels/world.lvl");
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override { engine::ResetEngine(); }
  // A box placed in the level, 2 x half wide around its position.
  void Place(TestPlaced& object, const vec3& position, float half = 1.0f) {
    object.SetLevel(level);
    object.SetBoxExtents(vec3(-half, -half, -half), vec3(half, half, half));
    object.SetLocalPosition(position);
  }

  ILevel* level = nullptr;
};

}  // namespace engine_test
