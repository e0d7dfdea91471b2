// The level's static instances as the nature queries them: their matrix
// with its scale, their world box from the mesh's description, the radius
// and box searches, hiding, and the segment test against the box.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/level/simple_objects.h"
#include "platform/engine/model/mesh_description.h"

namespace {

// The tests address instances by index, counting from 1 in the order SetUp adds them, so index 2
// is the tall cube and 4 is the instance whose mesh has no description. Reordering the Add calls
// breaks those numbers.
class SimpleObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mesh library is shared by the whole process, so it is emptied before the folder changes
    // and put back on the default folder in TearDown.
    engine::MeshLibrary().Reset();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // Three 40 cm cubes in a row along x, the second twice as tall, the
    // third facing +x; and a mesh without a description.
    ASSERT_TRUE(objects.Add("box40.msh", "", 10, 0, vec3(0, 0, 0), vec3(0, 0, 1)));
    ASSERT_TRUE(objects.Add("box40.msh", "", 11, 0, vec3(100, 0, 0), vec3(0, 0, 1), vec3(1, 2, 1)));
    ASSERT_TRUE(objects.Add("box40.msh", "", 12, 0, vec3(200, 0, 0), vec3(1, 0, 0)));
    ASSERT_TRUE(objects.Add("no_such.msh", "", 13, 0, vec3(300, 0, 0), vec3(0, 0, 1)));
  }
  void TearDown() override {
    engine::MeshLibrary().Reset();
    engine::MeshLibrary().SetMeshFolder("Data/Meshes");
  }
  CSimpleObjects objects;
};

TEST_F(SimpleObjectsTest, MatricesCarryTheScaleAndBoxesFollowTheMesh) {
  mtx43 matrix;
  ASSERT_TRUE(objects.GetInstanceMatrix(2, matrix));
  EXPECT_EQ(matrix.GetScale(), vec3(1, 2, 1));
  EXPECT_EQ(matrix.GetRow(3), vec3(100, 0, 0));
  ASSERT_TRUE(objects.GetInstanceMatrix(3, matrix));
  EXPECT_EQ(matrix.GetRow(2), vec3(1, 0, 0)) << "forward is the third row";
  EXPECT_EQ(matrix.GetRow(1), vec3(0, 1, 0)) << "instances stand upright";
  // Four instances exist, so 5 is just past the end and 0 is below the first index.
  EXPECT_FALSE(objects.GetInstanceMatrix(5, matrix));
  EXPECT_FALSE(objects.GetInstanceMatrix(0, matrix));

  aabb box;
  ASSERT_TRUE(objects.GetInstanceBox(2, box));
  EXPECT_EQ(box.centre, vec3(100, 0, 0));
  // The cube's half size of 20 is multiplied by the scale per axis: 20 * 1, 20 * 2, 20 * 1.
  EXPECT_EQ(box.halfExtents, vec3(20, 40, 20));
  ASSERT_TRUE(objects.GetInstanceBox(4, box));
  EXPECT_EQ(box.halfExtents, vec3()) << "a mesh without a description is a point";
  const aabb made = aabb::FromExtents(vec3(-1, 2, 3), vec3(3, 4, 9));
  EXPECT_EQ(made.centre, vec3(1, 3, 6));
  EXPECT_EQ(made.halfExtents, vec3(2, 1, 3));
}

TEST_F(SimpleObjectsTest, SearchesKeepIndexOrderTheirLimitAndTheMeshFilter) {
  std::vector<int> found;
  // Instances 1 and 3 stand exactly 100 from the centre and instance 4 stands 200 away. The next
  // search stops at two and still lists 1 before 2, although 2 is at the centre.
  EXPECT_EQ(objects.FindInstancesInRadius(vec3(100, 0, 0), 100.0f, 10, found), 3);
  EXPECT_EQ(found, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(objects.FindInstancesInRadius(vec3(100, 0, 0), 100.0f, 2, found), 2);
  EXPECT_EQ(found, (std::vector<int>{1, 2}));
  // The filter holds mesh indices, not instance indices. The radius of 1000 reaches the whole row,
  // but just instance 4 uses this mesh.
  const std::vector<int> described{objects.GetMeshIndex("no_such.msh", "")};
  EXPECT_EQ(objects.FindInstancesInRadius(vec3(0, 0, 0), 1000.0f, 10, found, &described), 1);
  EXPECT_EQ(found, std::vector<int>{4});
  // Boxes meet boxes: the tall cube reaches 40 up, the others 20.
  EXPECT_EQ(objects.FindInstancesInBox(aabb{vec3(100, 50, 0), vec3(200, 15, 5)}, 64, found), 1);
  // The query box spans y from 35 to 65, which overlaps the cube reaching 40 and misses those
  // ending at 20.
  EXPECT_EQ(found, std::vector<int>{2});
  EXPECT_EQ(objects.FindInstancesInBox(aabb{vec3(0, 0, 0), vec3(1, 1, 1)}, 64, found), 1);
}

TEST_F(SimpleObjectsTest, HiddenInstancesAndTheSegmentTest) {
  EXPECT_TRUE(objects.IsInstanceShown(1));
  objects.ShowInstance(1, false);
  EXPECT_FALSE(objects.IsInstanceShown(1));
  objects.ShowInstance(1, true);
  EXPECT_TRUE(objects.IsInstanceShown(1));
  objects.ShowInstance(9, false);
  EXPECT_FALSE(objects.IsInstanceShown(9)) << "an unknown index is never shown";

  // Against the first cube, which ends at 20 on each axis: two segments enter through a face, one
  // stops at z = 30 short of it, and one passes over at y = 30.
  struct Case {
    vec3 from, to;
    bool hits;
    vec3 at, normal;
  } const cases[] = {
      {vec3(-100, 0, 0), vec3(100, 0, 0), true, vec3(-20, 0, 0), vec3(-1, 0, 0)},
      {vec3(0, 100, 0), vec3(0, -100, 0), true, vec3(0, 20, 0), vec3(0, 1, 0)},
      {vec3(0, 0, 50), vec3(0, 0, 30), false, vec3(), vec3()},
      {vec3(-100, 30, 0), vec3(100, 30, 0), false, vec3(), vec3()},
  };
  for (const Case& c : cases) {
    vec3 at, normal;
    EXPECT_EQ(objects.LineTest(1, c.from, c.to, at, normal), c.hits) << c.from.x << " " << c.from.y;
    if (!c.hits) continue;
    EXPECT_EQ(at, c.at);
    EXPECT_EQ(normal, c.normal);
  }
  vec3 at, normal;
  EXPECT_FALSE(objects.LineTest(0, vec3(), vec3(1, 1, 1), at, normal));
}

}  // namespace
