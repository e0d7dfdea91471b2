// Two-bone limb solving: in the plane, in the world, and posing the right arm
// of a rider model in a loaded level.

#include <gtest/gtest.h>

#include <cmath>

#include "race/Quad/Rider/RiderLimbSolver.h"
#include "tests/race/Quad/RiderLevelFixture.h"

namespace quad_test {
namespace {

void ExpectNear(const vec2& actual, const vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

void ExpectNear(const vec3& actual, const vec3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct TwoBoneCase {
  const char* name;
  vec2 target;
  float a, b;
  bool reachable;
  vec2 first, second;
};

class SolveTwoBones2DTest : public ::testing::TestWithParam<TwoBoneCase> {};

TEST_P(SolveTwoBones2DTest, BendsStretchesOrFoldsTheChain) {
  const TwoBoneCase& c = GetParam();
  const TwoBoneSolution out = SolveTwoBones2D(c.target, c.a, c.b);
  EXPECT_EQ(out.reachable, c.reachable);
  ExpectNear(out.first, c.first, "first");
  ExpectNear(out.second, c.second, "second");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SolveTwoBones2DTest,
    ::testing::Values(
        // Straight toward the target, the end short of it.
        TwoBoneCase{"Beyond", {0, 10}, 3, 4, false, {0, 3}, {0, 7}},
        TwoBoneCase{"ExactlyBothLengths", {7, 0}, 3, 4, false, {3, 0}, {7, 0}},
        // Folded onto the line: the end at A - B along it.
        TwoBoneCase{"CloserThanTheDifference", {0.5f, 0}, 3, 4, false, {3, 0}, {-1, 0}},
        // The 3-4-5 triangle: the middle 2.4 off the line, on either side.
        TwoBoneCase{"InReach", {5, 0}, 3, 4, true, {1.8f, -2.4f}, {1.8f, 2.4f}},
        TwoBoneCase{"OnTheRootWithEqualBones", {0, 0}, 2, 2, false, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HingeCase {
  const char* name;
  vec3 hint;
};

class SolveLimbInFrameTest : public ::testing::TestWithParam<HingeCase> {};

TEST_P(SolveLimbInFrameTest, TheMiddleJointLiesOnTheNormalCrossTargetSide) {
  // A straight chain of 3 and 4 along x, the target 5 up: the middle joint
  // bends away from the line on the n x f' side, whichever way the hinge
  // hint points.
  const vec3 root(0, 0, 0), middle(3, 0, 0), end(7, 0, 0), target(0, 5, 0);
  const LimbFrameSolution out = SolveLimbInFrame(root, middle, end, GetParam().hint, target);
  ASSERT_TRUE(out.reachable);
  ExpectNear(out.normal, GetParam().hint, 1e-5f, "normal");
  const vec3 side = Cross(out.normal, vec3(0, 1, 0));
  EXPECT_NEAR(Dot(out.second - root, side), 2.4f, 1e-4f);
  EXPECT_NEAR((out.second - root).Length(), 3.0f, 1e-4f);
  EXPECT_NEAR((target - out.second).Length(), 4.0f, 1e-4f);
  EXPECT_NEAR(Dot(out.first - root, side), -2.4f, 1e-4f) << "the mirrored point is only the other answer";
}

INSTANTIATE_TEST_SUITE_P(Hints, SolveLimbInFrameTest,
                         ::testing::Values(HingeCase{"Forward", {0, 0, 1}}, HingeCase{"Backward", {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolveLimbInFrameReachTest, ATargetOutOfReachGetsTheStraightChainPointingAtIt) {
  const LimbFrameSolution out = SolveLimbInFrame({0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {0, 0, 1}, {0, 20, 0});
  EXPECT_FALSE(out.reachable);
  ExpectNear(out.first, {0, 3, 0}, 1e-4f, "middle");
  ExpectNear(out.second, {0, 7, 0}, 1e-4f, "end");
}

using RiderLimbSolverTest = RiderLevelTest;

TEST_F(RiderLimbSolverTest, TheRightArmOfARiderReachesItsGripAndStaysPosedAsTheRiderMoves) {
  AnimGraphTestRider* rider = LoadRiderLevel("[100, 0, 50]");
  ASSERT_NE(rider, nullptr);
  const int shoulder = rider->GetElementID("Bip001 R UpperArm");
  const int elbow = rider->GetElementID("Bip001 R Forearm");
  const int hand = rider->GetElementID("Bip001 R Hand");
  ASSERT_TRUE(shoulder >= 0 && elbow >= 0 && hand >= 0);
  const vec3 root = rider->GetElementWorldPos(shoulder);
  const float upper = (rider->GetElementWorldPos(elbow) - root).Length();
  const float lower = (rider->GetElementWorldPos(hand) - rider->GetElementWorldPos(elbow)).Length();

  // The grip, in reach.
  const vec3 grip = rider->GetElementWorldPos(rider->GetElementID("RHD"));
  ASSERT_LT((grip - root).Length(), upper + lower);
  EXPECT_EQ(SolveLimb(IModelObject::ElementFrames(rider), shoulder, elbow, hand, grip, vec3(1, 1, 1)), grip);
  const vec3 joint = rider->GetElementWorldPos(elbow);
  EXPECT_NEAR((joint - root).Length(), upper, 0.05f);
  EXPECT_NEAR((grip - joint).Length(), lower, 0.05f);
  const mtx43 upperArm = rider->GetElementWorldMatrix(shoulder);
  ExpectNear(upperArm.GetRow(0), (joint - root) * (1.0f / upper), 1e-3f, "the upper arm points at the elbow");
  ExpectNear(rider->GetElementWorldMatrix(elbow).GetRow(0), (grip - joint) * (1.0f / lower), 1e-3f, "forearm");
  EXPECT_EQ(upperArm.GetRow(3), root) << "the shoulder stays where it was";

  // The posed arm moves with the rider.
  rider->SetWorldPosition(rider->GetWorldPosition() + vec3(0, 0, 200));
  ExpectNear(rider->GetElementWorldPos(elbow), joint + vec3(0, 0, 200), 1e-3f, "carried elbow");

  // Out of reach (the left arm, still in its rest pose): stretched toward
  // the target, the hand short of it.
  const int leftShoulder = rider->GetElementID("Bip001 L UpperArm");
  const int leftElbow = rider->GetElementID("Bip001 L Forearm");
  const vec3 leftRoot = rider->GetElementWorldPos(leftShoulder);
  const vec3 far = leftRoot + vec3(0, 0, 500);
  const vec3 reached = SolveLimb(IModelObject::ElementFrames(rider), leftShoulder, leftElbow,
                                 rider->GetElementID("Bip001 L Hand"), far, vec3(1, 1, 1));
  ExpectNear(reached, leftRoot + vec3(0, 0, upper + lower), 0.05f, "stretched hand");
  ExpectNear(rider->GetElementWorldPos(leftElbow), leftRoot + vec3(0, 0, upper), 0.05f, "stretched elbow");
}

}  // namespace
}  // namespace quad_test
