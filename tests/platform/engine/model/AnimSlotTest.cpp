// Animation slots and whole-mesh vertex offsets of a model: a destroyed slot
// answers nothing and its index is given out again, and the offset lives and
// dies with its model.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

namespace engine_test {
namespace {

class AnimSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    runner.SetMeshName("runner.msh");
    ASSERT_TRUE(runner.LoadMesh());
  }
  void TearDown() override { engine::ResetEngine(); }
  IModelObject runner;
};

TEST_F(AnimSlotTest, ADestroyedSlotAnswersNothingAndItsIndexIsGivenOutAgain) {
  const int clip = runner.GetAnimID("RUN");
  ASSERT_GE(clip, 0);
  const int first = runner.CreateAnimSlot(0, 1, 1, 1);
  const int second = runner.CreateAnimSlot(0, 1, 1, 1);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  ASSERT_TRUE(runner.SetAnimSlotWeight(first, 0, 40));

  EXPECT_TRUE(runner.DestroyAnimSlot(first));
  EXPECT_FALSE(runner.DestroyAnimSlot(first)) << "a slot goes once";
  EXPECT_FALSE(runner.DestroyAnimSlot(7));
  EXPECT_FALSE(runner.DestroyAnimSlot(-1));
  EXPECT_EQ(runner.GetAnimSlot(first), nullptr);
  EXPECT_FALSE(runner.PlayAnimInSlot(first, clip, 0.0f, -1.0f));
  EXPECT_FALSE(runner.SetAnimSlotWeight(first, 0, 10));
  EXPECT_TRUE(runner.PlayAnimInSlot(second, clip, 0.0f, -1.0f)) << "the other slot keeps playing";

  EXPECT_EQ(runner.CreateAnimSlot(0, 2, 2, 2), first);
  EXPECT_EQ(runner.GetAnimSlotCount(), 2);
  ASSERT_NE(runner.GetAnimSlot(first), nullptr);
  EXPECT_EQ(runner.GetAnimSlot(first)->plays, 0) << "a slot given out again starts fresh";
  EXPECT_EQ(runner.GetAnimSlotWeight(first, 0), 255);
}

TEST_F(AnimSlotTest, AVertexOffsetBelongsToItsModelAndZeroGivesTheShapeBack) {
  auto other = std::make_unique<IModelObject>();
  EXPECT_EQ(runner.GetAllVerticesMorph(), vec3());
  runner.ApplyMorphToAllVertices(vec3(1.0f, -2.0f, 3.0f));
  EXPECT_EQ(runner.GetAllVerticesMorph(), vec3(1.0f, -2.0f, 3.0f));
  EXPECT_EQ(other->GetAllVerticesMorph(), vec3());
  runner.ApplyMorphToAllVertices(vec3());
  EXPECT_EQ(runner.GetAllVerticesMorph(), vec3());

  // A model made where a moved one was freed starts in its own shape.
  other->ApplyMorphToAllVertices(vec3(5.0f, 5.0f, 5.0f));
  other.reset();
  auto again = std::make_unique<IModelObject>();
  EXPECT_EQ(again->GetAllVerticesMorph(), vec3());
}

}  // namespace
}  // namespace engine_test
