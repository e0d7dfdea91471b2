// Dead trees on a booted race level with the real quad: launched by where
// they stand relative to the vehicle that knocks them down, and knocked down
// by a quad that runs into one.
#include <gtest/gtest.h>

#include <string>

#include "race/Track/Props/TrackProps.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class DeadTreeGameTest : public QuadHarness {
 protected:
  static std::string Tree(const char* name, const vec3& offset) {
    const vec3 at = kHarnessSpot + offset;
    return std::string("object(\"DeadTree\", \"") + name +
           "\") {\n  text(\"m_sMeshName\", \"pine.msh\")\n  bool(\"m_bEnableOnStart\", 1)\n  position([" +
           std::to_string(at.x) + ", 0, " + std::to_string(at.z) + "])\n}\n";
  }
  DeadTree* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<DeadTree*>(object);
    }
    return nullptr;
  }
};

TEST_F(DeadTreeGameTest, ATreeAheadIsThrownUpOneBesideIsCarriedOnAndOneBehindStopsDead) {
  struct Case {
    const char* name;
    vec3 offset;
    vec3 expected;
  };
  const vec3 v(0.0f, 0.0f, 1000.0f);
  const Case cases[] = {
      {"Ahead", vec3(0, 0, 5000), vec3(0.6f * v.x, 0.6f * v.y + 300.0f, 0.6f * v.z)},
      {"Beside", vec3(5000, 0, 0), v * 1.2f},
      {"Behind", vec3(0, 0, -5000), vec3()},
  };
  std::string trees;
  for (const Case& c : cases) trees += Tree(c.name, c.offset);
  ASSERT_NE(BootQuad(trees), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeadTree* tree = Find(c.name);
    ASSERT_NE(tree, nullptr);
    tree->KnockDown(nullptr);
    EXPECT_FALSE(tree->IsFallen()) << "nothing to be knocked down by";
    Bind()->SetBodyVelocity(0, v);
    tree->KnockDown(harness);
    ASSERT_TRUE(tree->IsFallen());
    const vec3 got = tree->OdePhysicsBind()->GetBodyVelocity(0);
    EXPECT_NEAR((got - c.expected).Length(), 0.0f, 0.01f);
    EXPECT_NE(tree->GetEffect(), 0);
    // Knocked again, at another speed: it keeps its first launch.
    Bind()->SetBodyVelocity(0, v * 3.0f);
    tree->KnockDown(harness);
    EXPECT_EQ(tree->GetFallVelocity(), c.expected);
  }
}

TEST_F(DeadTreeGameTest, APlacedTreeTakesItsTrunksBoxNarrowedAcrossAsItsExtents) {
  ASSERT_NE(BootQuad(Tree("Dead", vec3(0, 0, 5000))), nullptr);
  DeadTree* tree = Find("Dead");
  ASSERT_NE(tree, nullptr);
  vec3 minimum, maximum;
  tree->GetMeshExtentsLocal(minimum, maximum);
  // The trunk element is 60 across and 800 tall; the mesh's own extents are the same box.
  EXPECT_EQ(minimum, vec3(-9.0f, 0.0f, -9.0f));
  EXPECT_EQ(maximum, vec3(9.0f, 800.0f, 9.0f));
  Frames(30);
  tree->GetMeshExtentsLocal(minimum, maximum);
  EXPECT_EQ(maximum, vec3(9.0f, 800.0f, 9.0f)) << "kept while it stands";
}

TEST_F(DeadTreeGameTest, AQuadThatRunsIntoADeadTreeKnocksItDown) {
  ASSERT_NE(BootAIQuad(), nullptr);
  harness->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), kHarnessSpot);
  Drive(90, 1.0f);
  // The narrowed trunk would pass between the wheels: it stands in one side's way.
  const vec3 ahead = harness->GetWorldPosition() + vec3(55.0f, 0.0f, 600.0f);
  auto* tree = dynamic_cast<DeadTree*>(Module()->CreateObjectUncreated(&DeadTree::s_RTTI, "Dead"));
  ASSERT_NE(tree, nullptr);
  tree->m_sMeshName = "pine.msh";
  tree->m_bEnableOnStart = true;
  tree->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(ahead.x, 0.0f, ahead.z));
  tree->CompleteCreation(true);
  for (int i = 0; i < 120 && !tree->IsFallen(); ++i) Drive(1, 1.0f);
  EXPECT_TRUE(tree->IsFallen());
}

}  // namespace
}  // namespace kelvo_test
