/*
 * Checks how placed objects and models keep their transforms while they are attached, moved,
 * scaled, saved or given a mesh, along with flags, extents and damage. A world place is worked out
 * from the local matrix, the parent's world place and, for a child hung on a mesh element, that
 * element's pivot. The hierarchy tests therefore change one object and read the result on another
 * below it. The crate mesh used throughout has its lid as element 1, with the pivot at height 3.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/engine/WorldTestClasses.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/save_chunks.h"

namespace engine_test {
namespace {

// The tolerance is absolute on each axis and leaves room for the rounding of float rotations.
void ExpectNear(const vec3& a, const vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Objects declared in a test body are destroyed before TearDown runs, so they leave their parents
// and children while the engine they were made in still stands.
class ControlObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  }
  void TearDown() override { engine::ResetEngine(); }
};

TEST_F(ControlObjectTest, AttachAndDetachKeepTheWorldTransform) {
  TestPlaced parent, child;
  mtx43 turned;
  turned.SetRotationY(90.0f);
  turned.SetRow(3, vec3(10, 0, 0));
  parent.SetLocalMatrix(turned);
  child.SetLocalPosition(vec3(10, 0, 5));

  ASSERT_TRUE(parent.AttachChild(&child));
  EXPECT_EQ(child.GetParent(), &parent);
  ASSERT_EQ(parent.GetChildren().size(), 1u);
  ExpectNear(child.GetWorldPosition(), vec3(10, 0, 5));
  // The child now moves with its parent.
  parent.SetLocalPosition(vec3(20, 0, 0));
  // SetLocalPosition keeps the quarter turn, so the offset is still 5 along world z; an unturned
  // parent would have put the child at x 15 or 25.
  ExpectNear(child.GetWorldPosition(), vec3(20, 0, 5));
  const vec3 before = child.GetWorldPosition();
  child.DetachFromParent();
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_TRUE(parent.GetChildren().empty());
  ExpectNear(child.GetWorldPosition(), before);
}

// The second argument of DetachChild picks what survives: with true the world place stays and the
// local frame is rewritten, with false the local frame stays and the world place jumps.
TEST_F(ControlObjectTest, AParentLetsGoOnlyOfItsOwnChildKeepingItsPlaceOrItsLocalFrameAsAsked) {
  TestPlaced parent, child, stranger;
  parent.SetLocalPosition(vec3(100, 0, 0));
  child.SetLocalPosition(vec3(10, 0, 5));
  ASSERT_TRUE(parent.AttachChild(&child));
  EXPECT_FALSE(stranger.DetachChild(&child, true)) << "not its child";
  EXPECT_FALSE(parent.DetachChild(nullptr, true));
  EXPECT_EQ(child.GetParent(), &parent);
  const vec3 world = child.GetWorldPosition();
  ASSERT_TRUE(parent.DetachChild(&child, true));
  EXPECT_EQ(child.GetParent(), nullptr);
  EXPECT_TRUE(parent.GetChildren().empty());
  ExpectNear(child.GetWorldPosition(), world);

  ASSERT_TRUE(parent.AttachChild(&child));
  // Attaching kept the child at world (10, 0, 5) under a parent at x 100, so its local position is
  // (-90, 0, 5), and that is where the detach puts it.
  const vec3 local = child.GetLocalPosition();
  ASSERT_TRUE(parent.DetachChild(&child, false));
  ExpectNear(child.GetWorldPosition(), local);  // its local frame is its world frame now
}

TEST_F(ControlObjectTest, RefusesCyclesAndReparentsCleanly) {
  TestPlaced a, b, c;
  ASSERT_TRUE(a.AttachChild(&b));
  ASSERT_TRUE(b.AttachChild(&c));
  EXPECT_FALSE(c.AttachChild(&a));
  EXPECT_FALSE(a.AttachChild(&a));
  EXPECT_FALSE(a.AttachChild(nullptr));
  // c is already below a through b, so this is a move and not a cycle. It must also leave b's
  // list, or two parents would hold it.
  ASSERT_TRUE(a.AttachChild(&c));
  EXPECT_TRUE(b.GetChildren().empty());
  EXPECT_EQ(a.GetChildren().size(), 2u);
  {
    TestPlaced doomed;
    ASSERT_TRUE(doomed.AttachChild(&a));
    // Moved after the attach, so a's own local position is still zero; a child that fell back to
    // its local frame would end at height 0, not 7.
    doomed.SetLocalPosition(vec3(0, 7, 0));
  }
  // The parent went away; the child stays where it was in the world.
  EXPECT_EQ(a.GetParent(), nullptr);
  ExpectNear(a.GetWorldPosition(), vec3(0, 7, 0));
}

TEST_F(ControlObjectTest, AxesFlagsScaleAndExtents) {
  TestPlaced object;
  object.FromUpForwardPos(vec3(0, 1, 0), vec3(1, 0, 0), vec3(1, 2, 3));
  ExpectNear(object.GetForwardVector(), vec3(1, 0, 0));
  ExpectNear(object.GetUpVector(), vec3(0, 1, 0));
  ExpectNear(object.GetLeftVector(), Cross(vec3(0, 1, 0), vec3(1, 0, 0)));
  ExpectNear(object.PointLocalToWorld(vec3(0, 0, 2)), vec3(3, 2, 3));
  ExpectNear(object.PointWorldToLocal(vec3(3, 2, 3)), vec3(0, 0, 2));

  EXPECT_TRUE(object.IsFlagSet(kControlFlagCollision));
  object.SetFlag(0x40);
  object.ClearFlag(kControlFlagCollision);
  EXPECT_EQ(object.GetFlags(), 0x40u);
  // SetFlags replaces the whole set, so 0x40 is gone. IsFlagSet wants every bit of its mask: 0x41
  // shares 0x1 with 0x9 but still fails.
  object.SetFlags(0x9);
  EXPECT_TRUE(object.IsFlagSet(0x9));
  EXPECT_FALSE(object.IsFlagSet(0x41));

  // The high corner is passed first, yet the extents read back in order, low then high. The scale
  // widens x from -1..1 to -2..2.
  object.SetBoxExtents(vec3(1, 1, 1), vec3(-1, 0, -1));
  object.SetLocalScale(vec3(2, 1, 1));
  vec3 lo, hi;
  object.GetMeshExtentsLocal(lo, hi);
  ExpectNear(lo, vec3(-2, 0, -1));
  ExpectNear(hi, vec3(2, 1, 1));
  object.GetMeshExtentsInWorld(lo, hi);
  // Local x lies along world -z and local z along world x: x spans 1 - 1 to 1 + 1, y 2 to 3, z 3 -
  // 2 to 3 + 2.
  ExpectNear(lo, vec3(0, 2, 1));
  ExpectNear(hi, vec3(2, 3, 5));
}

TEST_F(ControlObjectTest, LocalMatrixSurvivesASaveChunkAndAFailedOneChangesNothing) {
  TestPlaced saved, restored;
  saved.FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, -1), vec3(4, 5, 6));
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  saved.SaveLocalMatrix(root.get());
  std::unique_ptr<ISGChunk> reader(
      engine::savechunks::OpenRootChunk(root->GetSize(), engine::savechunks::GetRootBytes(root.get())));
  restored.LoadLocalMatrix(reader.get());
  EXPECT_EQ(restored.GetLocalMatrix(), saved.GetLocalMatrix());

  // Twelve floats of a matrix take 48 bytes, so 20 end partway through. The place (1, 1, 1) is
  // neither the saved one nor the origin, so overwriting or clearing it would show.
  std::unique_ptr<ISGChunk> shortChunk(engine::savechunks::OpenRootChunk(20, engine::savechunks::GetRootBytes(root.get())));
  TestPlaced untouched;
  untouched.SetLocalPosition(vec3(1, 1, 1));
  untouched.LoadLocalMatrix(shortChunk.get());
  ExpectNear(untouched.GetWorldPosition(), vec3(1, 1, 1));
}

TEST_F(ControlObjectTest, ModelReadsItsMeshAndAttachesAtAnElementPivot) {
  TestModel model;
  model.SetMeshName("crate.msh");
  ASSERT_TRUE(model.LoadMesh());
  EXPECT_EQ(model.GetElementsNumber(), 2);
  EXPECT_STREQ(model.GetElementName(1), "lid");
  EXPECT_EQ(model.GetElementName(2), nullptr);
  EXPECT_EQ(model.GetElementID("lid"), 1);
  EXPECT_EQ(model.GetElementID("LID"), 1);
  // Case is ignored, but the whole name has to match: a longer name is not taken for the lid.
  EXPECT_EQ(model.GetElementID("lids"), -1);
  ASSERT_TRUE(model.HideMeshElement("Lid", true));
  EXPECT_TRUE(model.IsMeshElementHidden("LID"));
  ASSERT_TRUE(model.HideMeshElement("lID", false));
  EXPECT_FALSE(model.IsMeshElementHidden("lid"));
  EXPECT_FALSE(model.IsCollisionHullDefined());
  EXPECT_EQ(model.GetNumMeshFaces(), 1001);
  vec3 lo, hi;
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(hi, vec3(1, 3, 1));

  TestPlaced child;
  EXPECT_FALSE(model.AttachChildToMeshElement(&child, 5, false));
  ASSERT_TRUE(model.AttachChildToMeshElement(&child, 1, false));
  EXPECT_STREQ(child.GetParentMeshElementName(), "lid");
  // Without keeping the world place, the local matrix counts from the lid's pivot.
  ExpectNear(child.GetWorldPosition(), vec3(0, 3, 0));

  EXPECT_FALSE(model.SetMeshAttribute(IModelObject::kMeshAttributeCount, vec4(1, 1, 1, 1)));
  EXPECT_TRUE(model.SetMeshAttribute(0, vec4(0.5f, 0.25f, 1, 1)));
  EXPECT_EQ(model.GetMeshAttribute(0), vec4(0.5f, 0.25f, 1, 1));

  TestModel missing;
  missing.SetMeshName("nothing_here.msh");
  EXPECT_FALSE(missing.LoadMesh());
  EXPECT_EQ(missing.GetElementsNumber(), 0);
}

// A child's world place is kept between asks: every change above it, to a
// place, a scale, a mesh or a parent, must still reach it at once.
TEST_F(ControlObjectTest, AChildsWorldPlaceFollowsEveryChangeAboveIt) {
  TestModel crate;
  crate.SetMeshName("crate.msh");
  ASSERT_TRUE(crate.LoadMesh());
  TestPlaced arm, hand;
  ASSERT_TRUE(crate.AttachChildToMeshElement(&arm, 1, false));
  ASSERT_TRUE(arm.AttachChild(&hand));
  hand.SetLocalPosition(vec3(1, 0, 0));
  arm.SetLocalPosition(vec3(0, 0, 2));
  // The lid's pivot gives y 3, the arm z 2 and the hand x 1. Asking here also leaves a kept place
  // that the first step must overtake.
  ExpectNear(hand.GetWorldPosition(), vec3(1, 3, 2));

  // Static because the table holds plain function pointers: a lambda that converts to one cannot
  // capture, but may name a variable of static storage.
  static mtx43 turned;
  turned.SetRotationY(90.0f);
  turned.SetRow(3, vec3(10, 0, 0));
  struct SCase {
    const char* change;
    void (*apply)(TestModel& crate, TestPlaced& arm, TestPlaced& hand);
    vec3 handAt;
  };
  // The steps build on each other, each starting where the last left the three objects, so
  // reordering or dropping one changes the places expected after it.
  const SCase cases[] = {
      {"the crate moves", [](TestModel& c, TestPlaced&, TestPlaced&) { c.SetLocalPosition(vec3(10, 0, 0)); },
       vec3(11, 3, 2)},
      {"the crate turns", [](TestModel& c, TestPlaced&, TestPlaced&) { c.SetLocalMatrix(turned); },
       turned.TransformPoint(vec3(1, 3, 2))},
      {"the crate grows, and the lid's pivot with it",
       [](TestModel& c, TestPlaced&, TestPlaced&) {
         c.SetLocalMatrix(mtx43().SetIdentity());
         c.SetLocalScale(vec3(1, 2, 1));
       },
       vec3(1, 6, 2)},
      {"the crate takes a taller mesh",
       [](TestModel& c, TestPlaced&, TestPlaced&) {
         c.SetLocalScale(vec3(1, 1, 1));
         c.SetMeshName("crate_tall.msh");
         // The arm stays hung on the lid across the load, and the new pivot is at 5. A failed
         // ASSERT_TRUE leaves only the lambda, so the loop goes on.
         ASSERT_TRUE(c.LoadMesh());
       },
       vec3(1, 5, 2)},
      {"the arm is placed in the world", [](TestModel&, TestPlaced& a, TestPlaced&) {
         a.SetWorldPosition(vec3(0, 0, 0));
       },
       vec3(1, 0, 0)},
      {"the arm leaves the crate", [](TestModel& c, TestPlaced& a, TestPlaced&) {
         a.SetWorldPosition(vec3(0, 5, 0));
         a.DetachFromParent();
         // Moved once the arm is free: a hand still tied to the crate would show at x 51. The
         // later steps count on the crate staying at 50.
         c.SetLocalPosition(vec3(50, 0, 0));
       },
       vec3(1, 5, 0)},
      {"the hand moves on the arm", [](TestModel&, TestPlaced&, TestPlaced& h) { h.SetLocalPosition(vec3(0, 0, 3)); },
       vec3(0, 5, 3)},
      {"the hand is hung on the crate's body",
       [](TestModel& c, TestPlaced&, TestPlaced& h) { ASSERT_TRUE(c.AttachChildToMeshElement(&h, 0, false)); },
       vec3(50, 0, 3)},
      {"the hand moves to the crate's lid",
       [](TestModel& c, TestPlaced&, TestPlaced& h) { ASSERT_TRUE(c.AttachChildToMeshElement(&h, 1, false)); },
       vec3(50, 5, 3)},
      {"the hand is hung on the lid again", [](TestModel& c, TestPlaced&, TestPlaced& h) {
         // Same parent and same element: the pivot must count once, giving y 5 and not 10, with
         // the hand's local place kept.
         ASSERT_TRUE(c.AttachChildToMeshElement(&h, 1, false));
       },
       vec3(50, 5, 3)},
  };
  for (const SCase& step : cases) {
    SCOPED_TRACE(step.change);
    step.apply(crate, arm, hand);
    ExpectNear(hand.GetWorldPosition(), step.handAt);
    // The inverse is kept with the world matrix and must follow it.
    ExpectNear(hand.PointWorldToLocal(step.handAt), vec3(0, 0, 0));
  }
}

TEST_F(ControlObjectTest, AFlattenedObjectHasNoWorldInverseUntilItIsWholeAgain) {
  TestPlaced placed;
  mtx43 flat;
  flat.SetIdentity();
  // A zero row squashes the y axis, so the determinant is zero and no inverse exists, wherever the
  // object is moved.
  flat.SetRow(1, vec3(0, 0, 0));
  placed.SetLocalMatrix(flat);
  mtx43 inverse;
  EXPECT_FALSE(placed.GetWorldInverse(inverse));
  placed.SetLocalPosition(vec3(4, 0, 0));
  EXPECT_FALSE(placed.GetWorldInverse(inverse)) << "still flat";
  mtx43 whole;
  whole.SetIdentity();
  whole.SetRow(3, vec3(4, 5, 6));
  placed.SetLocalMatrix(whole);
  ASSERT_TRUE(placed.GetWorldInverse(inverse));
  ExpectNear(inverse.TransformPoint(vec3(4, 5, 6)), vec3(0, 0, 0));
}

// Extents the game sets hold over the described mesh's, for the bounds and
// for the box the object collides as.
TEST_F(ControlObjectTest, ExtentsTheGameSetsOutrankTheMeshDescription) {
  TestModel model;
  model.SetMeshName("crate.msh");
  ASSERT_TRUE(model.LoadMesh());
  vec3 lo, hi;
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(hi, vec3(1, 3, 1));
  model.SetBoxExtents(vec3(-200, -200, -200), vec3(200, 200, 200));
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(lo, vec3(-200, -200, -200));
  ExpectNear(hi, vec3(200, 200, 200));
}

// Fitted extents follow the elements as they are posed at the fit, and go
// when the mesh loads again; a mesh without elements keeps its own.
TEST_F(ControlObjectTest, ExtentsFitAroundTheElementsAsPosed) {
  TestModel model;
  model.SetMeshName("crate.msh");
  ASSERT_TRUE(model.LoadMesh());
  ASSERT_TRUE(model.FitExtentsToElements());
  vec3 lo, hi;
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(lo, vec3(-1, 0, -1));
  ExpectNear(hi, vec3(1, 3, 1));
  // The lid lifted by 7 and turned on its side: the fit takes it in only when asked.
  mtx43 lid;
  lid.SetFromDirectionUp(vec3(0, 1, 0), vec3(1, 0, 0), vec3(0, 10, 0));
  ASSERT_TRUE(model.SetElementLocalMatrix(1, lid));
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(hi, vec3(1, 3, 1));
  ASSERT_TRUE(model.FitExtentsToElements());
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(lo, vec3(-1, 0, -1));
  // The lid's pivot is now at 10. Before, the lid reached no higher than its pivot at 3, so
  // lifting alone would give 10; the turn adds the last 1.
  ExpectNear(hi, vec3(1, 11, 1));
  ASSERT_TRUE(model.LoadMesh());
  model.GetMeshExtentsLocal(lo, hi);
  ExpectNear(hi, vec3(1, 3, 1));

  TestModel plain;
  plain.SetMeshName("box40.msh");
  ASSERT_TRUE(plain.LoadMesh());
  vec3 before, after, unused;
  plain.GetMeshExtentsLocal(unused, before);
  // With no elements to fit around, the call answers false and must leave the extents as they
  // were.
  EXPECT_FALSE(plain.FitExtentsToElements());
  plain.GetMeshExtentsLocal(unused, after);
  ExpectNear(after, before);
}

TEST_F(ControlObjectTest, DamageReachesTheCallback) {
  TestPlaced object;
  object.TakeDamage(25.0f, 1, nullptr, vec3(), vec3(0, 0, 1), 3);
  EXPECT_FLOAT_EQ(object.lastDamage, 25.0f);
  EXPECT_EQ(object.lastElement, 3);
}

}  // namespace
}  // namespace engine_test
