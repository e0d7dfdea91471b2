// Element poses the game sets and reads back in world space every frame (the
// drawn suspension, the rider's arms): kept relative to the model, so that
// they ride along with it, and each product rounded as the matrix product
// rounds it, so that races replay bit for bit.
#include <gtest/gtest.h>

#include "foundation/Math/Matrix.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "tests/platform/engine/WorldTestClasses.h"

namespace engine_test {
namespace {

class ElementPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    crate.SetMeshName("crate.msh");
    ASSERT_TRUE(crate.LoadMesh());
    ASSERT_EQ(crate.GetElementsNumber(), 2);
    crate.FromUpForwardPos(vec3(0.3f, 0.9f, 0.1f), vec3(0.2f, -0.1f, 0.95f), vec3(12.5f, -3.25f, 40.0f));
    crate.SetLocalScale(vec3(1.5f, 1.5f, 1.5f));
  }
  void TearDown() override { engine::ResetEngine(); }

  static mtx43 Turned(float degrees, const vec3& at) {
    mtx43 m;
    m.SetRotationAxis(degrees, vec3(0.6f, 0.0f, 0.8f));
    m.SetRow(3, at);
    return m;
  }

  TestModel crate;
};

TEST_F(ElementPoseTest, AWorldPoseIsKeptAgainstTheModelAndReadBackThroughIt) {
  const int lid = 1, body = 0;
  EXPECT_EQ(crate.GetElementWorldPos(lid), crate.PointLocalToWorld(vec3(0, 4.5f, 0))) << "unposed: the scaled pivot";

  const mtx43 wanted = Turned(33.0f, vec3(15.0f, 2.0f, 41.0f));
  ASSERT_TRUE(crate.SetElementWorldMatrix(lid, wanted));
  mtx43 inverse;
  ASSERT_TRUE(crate.GetWorldInverse(inverse));
  mtx43 local = wanted;
  local *= inverse;
  EXPECT_EQ(crate.GetElementLocalMatrix(lid), local) << "world x inverse, rounded as the product rounds it";
  mtx43 world = local;
  world *= crate.GetWorldMatrix();
  EXPECT_EQ(crate.GetElementWorldMatrix(lid), world);
  EXPECT_EQ(crate.GetElementLocalMatrix(body).GetRow(3), vec3(0, 0, 0)) << "the other element keeps its rest";

  // The pose rides along when the model moves.
  crate.SetWorldPosition(vec3(-7.0f, 1.0f, 2.0f));
  world = local;
  world *= crate.GetWorldMatrix();
  EXPECT_EQ(crate.GetElementWorldMatrix(lid), world);
}

TEST_F(ElementPoseTest, PosesOfElementsSetInAnyOrderStayEachTheirOwn) {
  const mtx43 lidPose = Turned(10.0f, vec3(0, 3, 0)), bodyPose = Turned(-20.0f, vec3(1, 0, 0));
  ASSERT_TRUE(crate.SetElementLocalMatrix(1, lidPose));
  EXPECT_EQ(crate.GetElementLocalMatrix(0).GetRow(3), vec3(0, 0, 0)) << "a later element posed first leaves the earlier at rest";
  ASSERT_TRUE(crate.SetElementLocalMatrix(0, bodyPose));
  EXPECT_EQ(crate.GetElementLocalMatrix(1), lidPose);
  EXPECT_EQ(crate.GetElementLocalMatrix(0), bodyPose);

  // Elements the mesh lacks take no pose and change nothing.
  for (int element : {-1, 2, 1000}) {
    EXPECT_FALSE(crate.SetElementLocalMatrix(element, bodyPose)) << element;
    EXPECT_FALSE(crate.SetElementWorldMatrix(element, bodyPose)) << element;
    EXPECT_EQ(crate.GetElementLocalMatrix(element), mtx43()) << element;
    EXPECT_EQ(crate.GetElementWorldMatrix(element), crate.GetWorldMatrix()) << element;
  }
  EXPECT_EQ(crate.GetElementLocalMatrix(1), lidPose);
  EXPECT_EQ(crate.GetElementLocalMatrix(0), bodyPose);
}

}  // namespace
}  // namespace engine_test
