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

// A pass over many elements takes the model's frames once: what it reads and
// sets is what the single calls would, each element's pose read as it stands
// at the time, whatever the pass set before.
TEST_F(ElementPoseTest, APassOverManyElementsReadsAndPosesEachAsItStandsThen) {
  const int lid = 1, body = 0;
  const IModelObject::ElementFrames frames(&crate);
  ASSERT_EQ(frames.Model(), &crate);
  mtx43 inverse;
  ASSERT_TRUE(crate.GetWorldInverse(inverse));
  const mtx43 world = crate.GetWorldMatrix();
  EXPECT_EQ(frames.World(lid).GetRow(3), crate.PointLocalToWorld(vec3(0, 4.5f, 0))) << "unposed: the scaled pivot";
  EXPECT_EQ(frames.World(lid).GetRow(0), world.GetRow(0));

  const mtx43 wanted[2] = {Turned(-12.0f, vec3(11.0f, -4.0f, 39.0f)), Turned(33.0f, vec3(15.0f, 2.0f, 41.0f))};
  for (int element : {lid, body}) {
    ASSERT_TRUE(frames.Set(element, wanted[element])) << element;
    mtx43 local = wanted[element];
    local *= inverse;
    EXPECT_EQ(crate.GetElementLocalMatrix(element), local) << element;
    mtx43 back = local;
    back *= world;
    EXPECT_EQ(frames.World(element), back) << element << ": the pose just set, not the one before";
    EXPECT_EQ(crate.GetElementWorldMatrix(element), back) << element;
  }
  // A pose set around the pass is read by it too.
  const mtx43 local = Turned(5.0f, vec3(0, 2, 0));
  ASSERT_TRUE(crate.SetElementLocalMatrix(lid, local));
  mtx43 back = local;
  back *= world;
  EXPECT_EQ(frames.World(lid), back);
  for (int element : {-1, 2, 1000}) {
    EXPECT_FALSE(frames.Set(element, wanted[0])) << element;
    EXPECT_EQ(frames.World(element), world) << element;
  }
}

// A model whose frame has no inverse takes no world pose, in a pass as alone,
// and keeps the pose it had; an empty pass answers the identity.
TEST_F(ElementPoseTest, AFlatModelTakesNoWorldPoseAndAnEmptyPassNone) {
  const mtx43 kept = Turned(10.0f, vec3(0, 3, 0));
  ASSERT_TRUE(crate.SetElementLocalMatrix(1, kept));
  mtx43 flat = crate.GetWorldMatrix();
  flat.SetRow(1, vec3(0, 0, 0));
  crate.SetLocalMatrix(flat);
  const IModelObject::ElementFrames frames(&crate);
  EXPECT_FALSE(frames.Set(1, Turned(33.0f, vec3(1, 2, 3))));
  EXPECT_FALSE(crate.SetElementWorldMatrix(1, Turned(33.0f, vec3(1, 2, 3))));
  EXPECT_EQ(crate.GetElementLocalMatrix(1), kept);

  const IModelObject::ElementFrames none(nullptr);
  EXPECT_EQ(none.Model(), nullptr);
  EXPECT_FALSE(none.Set(0, kept));
  EXPECT_EQ(none.World(0), mtx43());
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// An arm of six elements (arm.mdesc): the forearm, the hand on it, the
// finger and the grip on the hand, the tip on the finger, the pad on the forearm.
class ElementDescendantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    arm.SetMeshName("arm.msh");
    ASSERT_TRUE(arm.LoadMesh());
    ASSERT_EQ(arm.GetElementsNumber(), 6);
  }
  void TearDown() override { engine::ResetEngine(); }
  TestModel arm;
};

TEST_F(ElementDescendantsTest, AResetBelowAnElementClearsThePosesAndTurnsOfEverythingHangingOnIt) {
  const int forearm = 0, hand = 1, finger = 2, tip = 3, grip = 4, pad = 5;
  mtx43 bent;
  bent.SetRotationAxis(30.0f, vec3(1.0f, 0.0f, 0.0f));
  for (int element = 0; element < 6; ++element) {
    bent.SetRow(3, vec3(0.0f, static_cast<float>(element), 1.0f));
    ASSERT_TRUE(arm.SetElementLocalMatrix(element, bent));
    arm.ElementRotate(element, vec3(0.0f, 1.0f, 0.0f), 15.0f);
  }
  EXPECT_EQ(arm.GetElementParent(tip), finger);
  EXPECT_EQ(arm.GetElementParent(forearm), -1);
  EXPECT_EQ(arm.GetElementParent(99), -1);

  arm.ResetElementsDescendantsToReferenceFrame(hand);
  for (int element : {finger, tip, grip}) {
    EXPECT_EQ(arm.GetElementLocalMatrix(element).GetRow(3), arm.GetMeshDescription()->elements[element].pivot)
        << element;
    EXPECT_EQ(arm.GetElementRotation(element, vec3(0.0f, 1.0f, 0.0f)), 0.0f) << element;
  }
  for (int element : {forearm, hand, pad}) {
    EXPECT_EQ(arm.GetElementLocalMatrix(element).GetRow(3), vec3(0.0f, static_cast<float>(element), 1.0f)) << element;
    EXPECT_EQ(arm.GetElementRotation(element, vec3(0.0f, 1.0f, 0.0f)), 15.0f) << element;
  }
  arm.ResetElementsDescendantsToReferenceFrame(-1);  // no such element: nothing moves
  EXPECT_EQ(arm.GetElementRotation(hand, vec3(0.0f, 1.0f, 0.0f)), 15.0f);
}

TEST_F(ElementDescendantsTest, AnEllipsoidWithExtentsBoxesTheModelAroundItAndOneWithoutLeavesTheBox) {
  arm.SetEllipsoid(30.0f, 100.0f, 60.0f);
  vec3 low, high;
  arm.GetMeshExtentsLocal(low, high);
  EXPECT_EQ(low, vec3(-30.0f, 10.0f, -30.0f));
  EXPECT_EQ(high, vec3(30.0f, 110.0f, 30.0f));
  arm.SetEllipsoidNoExtents(5.0f, 6.0f, 7.0f);
  EXPECT_EQ(arm.GetEllipsoidRadius(), 5.0f);
  EXPECT_EQ(arm.GetEllipsoidHeight(), 6.0f);
  EXPECT_EQ(arm.GetEllipsoidCentre(), 7.0f);
  arm.GetMeshExtentsLocal(low, high);
  EXPECT_EQ(high, vec3(30.0f, 110.0f, 30.0f)) << "the box stays";
}

}  // namespace
}  // namespace engine_test
