// A model's own element boxes: the element of a skeleton bone, and sides of
// an element's box moved for one model without touching the shared mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

namespace engine_test {
namespace {

// Fixture with two models of the same mesh. The tests change man, while other shows whether a
// change has leaked into the mesh they share.
class ElementBoxSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    for (IModelObject* model : {&man, &other}) {
      model->SetMeshName("Man.msh");
      ASSERT_TRUE(model->LoadMesh());
    }
  }
  void TearDown() override { engine::ResetEngine(); }
  IModelObject man;
  IModelObject other;
};

TEST_F(ElementBoxSideTest, ABoneIdNamesTheElementThatIsThatBone) {
  const struct {
    int bone;
    // Bone ids and element indices agree only in part: bone 18 is element 11, while bone 11 has no
    // element although an element 11 exists. A lookup that returned the id itself, or the index
    // for any id in range, would fail here.
    int element;
  } cases[] = {{0, 0}, {4, 4}, {17, 17}, {18, 11}, {19, 12}, {11, -1}, {99, -1}, {-1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(man.GetMeshElemFromBoneID(c.bone), c.element) << "bone " << c.bone;
    // The way back is checked only for bones that were found, since -1 is not an element to ask
    // about.
    if (c.element >= 0) {
      EXPECT_EQ(man.GetBoneIDFromMeshElem(c.element), c.bone);
    }
  }
  IModelObject bare;
  EXPECT_EQ(bare.GetMeshElemFromBoneID(0), -1) << "a model without a mesh has no bones";
}

TEST_F(ElementBoxSideTest, EachSideMovesItsOwnFaceOfTheBoxForThisModelOnly) {
  // The head's box: [-10, 155, -10] to [10, 180, 10].
  const struct {
    // Sides 0, 1 and 2 are the minimum's x, y and z, sides 3, 4 and 5 the maximum's. The amount is
    // added along the axis, not outwards: -5 on side 0 widens the box from -10 to -15, while -3 on
    // side 4 lowers its top from 180 to 177.
    int side;
    float amount;
    vec3 minimum;
    vec3 maximum;
  } cases[] = {{0, -5, {-15, 155, -10}, {10, 180, 10}}, {1, 2, {-10, 157, -10}, {10, 180, 10}},
               {2, -1, {-10, 155, -11}, {10, 180, 10}}, {3, 5, {-10, 155, -10}, {15, 180, 10}},
               {4, -3, {-10, 155, -10}, {10, 177, 10}}, {5, 4, {-10, 155, -10}, {10, 180, 14}}};
  const int head = 4;
  for (const auto& c : cases) {
    // Loading the mesh again drops the move of the previous case, so each case starts from the
    // mesh's own box.
    ASSERT_TRUE(man.LoadMesh());
    ASSERT_TRUE(man.MoveElementBoxSide(head, c.side, c.amount)) << "side " << c.side;
    vec3 minimum, maximum;
    ASSERT_TRUE(man.GetElementBox(head, minimum, maximum));
    EXPECT_EQ(minimum, c.minimum) << "side " << c.side;
    EXPECT_EQ(maximum, c.maximum) << "side " << c.side;
    // Without a placed part the element's world box is its mesh box.
    ASSERT_TRUE(man.GetElementExtentsInWorld(head, minimum, maximum));
    EXPECT_EQ(minimum, c.minimum) << "side " << c.side;
    EXPECT_EQ(maximum, c.maximum) << "side " << c.side;
    ASSERT_TRUE(other.GetElementBox(head, minimum, maximum));
    EXPECT_EQ(minimum, vec3(-10, 155, -10)) << "another model of the mesh keeps the mesh's box";
    EXPECT_EQ(maximum, vec3(10, 180, 10));
  }
  // Moves add up, and a new mesh brings its own boxes back.
  ASSERT_TRUE(man.LoadMesh());
  ASSERT_TRUE(man.MoveElementBoxSide(head, 0, -5));
  ASSERT_TRUE(man.MoveElementBoxSide(head, 0, -5));
  vec3 minimum, maximum;
  ASSERT_TRUE(man.GetElementBox(head, minimum, maximum));
  EXPECT_EQ(minimum.x, -20.0f);
  ASSERT_TRUE(man.LoadMesh());
  ASSERT_TRUE(man.GetElementBox(head, minimum, maximum));
  EXPECT_EQ(minimum.x, -10.0f);
}

TEST_F(ElementBoxSideTest, AMoveThatCannotBeMadeChangesNothing) {
  // A check that the minimum stays below the maximum would not stop these two: every ordered
  // comparison with NaN is false, and an infinite maximum still lies above the minimum.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    int element;
    int side;
    // The last two cases would turn the box inside out by a little: -10 + 20.5 = 10.5 passes the
    // maximum x of 10, and 180 - 26 = 154 falls below the minimum y of 155.
    float amount;
  } cases[] = {{4, -1, 1}, {4, 6, 1}, {-1, 0, 1}, {18, 0, 1}, {4, 0, nan}, {4, 3, inf},
               {4, 0, 20.5f},  // the minimum past the maximum
               {4, 4, -26}};
  // The model is not loaded again between cases, so a change made by one refused move would also
  // show in the cases after it.
  for (const auto& c : cases) {
    EXPECT_FALSE(man.MoveElementBoxSide(c.element, c.side, c.amount)) << c.element << "/" << c.side;
    vec3 minimum, maximum;
    ASSERT_TRUE(man.GetElementBox(4, minimum, maximum));
    EXPECT_EQ(minimum, vec3(-10, 155, -10));
    EXPECT_EQ(maximum, vec3(10, 180, 10));
  }
  vec3 minimum, maximum;
  EXPECT_FALSE(man.GetElementBox(18, minimum, maximum));
}

}  // namespace
}  // namespace engine_test
