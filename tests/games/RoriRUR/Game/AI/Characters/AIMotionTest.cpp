// The AI's move rules on their own: the view cone, the step direction
// while facing something else, the speed table and the shaping curves.
#include "games/RoriRUR/Game/AI/Characters/AIMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Dividing by kDegrees turns degrees into radians. The angle runs from +z towards +x: 0 gives (0,
// 0, 1) and 90 gives (1, 0, 0). The result is flat and of length 1, so a caller can multiply it by
// a distance.
vec3 AtDegrees(float degrees) { return vec3(std::sin(degrees / kDegrees), 0.0f, std::cos(degrees / kDegrees)); }

struct ConeCase {
  float distance;
  float degrees;
  bool inside;
};

TEST(AIMotionTest, TheViewConeIsNinetyEachSideNearAndFifteenFar) {
  // The rows bracket each limit from both sides: 89 and 91 degrees at 250 cm, 50 and 55 at 1150
  // cm, 14 and 16 at 2500 cm. The row at 9000 cm shows that 14 degrees still counts far beyond
  // that.
  const ConeCase cases[] = {{250, 80, true},  {250, 89, true},  {250, 91, false}, {1150, 50, true},
                            {1150, 55, false}, {2500, 14, true}, {2500, 16, false}, {9000, 14, true}};
  for (const ConeCase& c : cases)
    EXPECT_EQ(aimotion::IsInViewCone(vec3(0, 0, 1), AtDegrees(c.degrees) * c.distance), c.inside)
        << c.distance << " cm at " << c.degrees;
}

// The was-values are loaded into the state before the call and stand for the step already being
// made; side and forward are what the same two fields must hold afterwards.
struct StepCase {
  float degrees;
  int wasSide, wasForward;
  int side, forward;
};

TEST(AIMotionTest, AFacingAIStepsBackSideOrForwardAndHoldsAStepItAlreadyMakes) {
  const StepCase cases[] = {
      {120, 0, 1, 0, -1},  // well behind: backwards
      {80, 0, 1, 1, 0},    // across: a side-step to that side
      {-80, 0, 1, -1, 0},  // and to the other
      {60, 0, 1, 0, 1},    // ahead enough: forwards
      {60, 1, 0, 1, 0},    // ...unless it was side-stepping: held down to 57.5
      {55, 1, 0, 0, 1},    // past the hold
      {105, 0, -1, 1, 0},  // a side-step comes before holding a backwards step
      {150, 0, 1, 0, -1},
  };
  for (const StepCase& c : cases) {
    AIMotionState state;
    state.X = c.wasSide;
    state.Z = c.wasForward;
    // The state is both input and output: at 60 degrees an empty state becomes a forward step,
    // while one that holds X = 1 stays a side-step. The last argument says the AI faces something
    // other than its way.
    aimotion::ComputeStepDirection(state, vec3(0, 0, 1), AtDegrees(c.degrees), true);
    EXPECT_EQ(state.X, c.side) << c.degrees;
    EXPECT_EQ(state.Z, c.forward) << c.degrees;
  }
  AIMotionState plain;
  aimotion::ComputeStepDirection(plain, vec3(0, 0, 1), AtDegrees(120), false);
  EXPECT_EQ(plain.Z, 1) << "an AI facing its way walks forwards";
  AIMotionState still{4, 1, 0};
  // A zero direction has no angle to measure against the facing, so the result must be no step at
  // all, not one held over from before.
  aimotion::ComputeStepDirection(still, vec3(0, 0, 1), vec3(), true);
  EXPECT_EQ(still.X, 0);
  EXPECT_EQ(still.Z, 0) << "no move, no step";
}

TEST(AIMotionTest, SpeedTableRowsAndFactors) {
  AIMoveSpeeds speeds;
  // The row comes first and the motion type second. Type 3 is 80 in row 0 but 140 in rows 1 and 2.
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(0, 3), 80.0f);
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(1, 3), 140.0f);
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(2, 3), 140.0f);
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(2, 4), 160.0f);
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(0, 5), 500.0f);
  EXPECT_FLOAT_EQ(speeds.GetSideStepFactor(3), 0.8f);
  EXPECT_FLOAT_EQ(speeds.GetBackwardsFactor(6), 0.4f);
  EXPECT_FLOAT_EQ(speeds.GetTurnSpeed(4, false), 180.0f);
  EXPECT_FLOAT_EQ(speeds.GetTurnSpeed(9, true), 1.0f);
  EXPECT_TRUE(speeds.SetSpeedMultiplier(1, 4, 2.0f));
  // The multiplier applies to one cell: 160 * 2 = 320 in row 1, while row 0 keeps 160.
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(1, 4), 320.0f);
  EXPECT_FLOAT_EQ(speeds.GetMoveSpeed(0, 4), 160.0f) << "one row only";
  // Row 3 and type 14 lie outside the table. A write there is refused with false, and a read with
  // a bad row, as below, answers 0.
  EXPECT_FALSE(speeds.SetSpeedMultiplier(3, 4, 2.0f));
  EXPECT_FALSE(speeds.SetSpeedMultiplier(0, 14, 2.0f));
  EXPECT_FLOAT_EQ(speeds.GetBaseSpeed(-1, 4), 0.0f);
}

TEST(AIMotionTest, CornersSlowAReversalAndBrakingEasesWithSpeed) {
  EXPECT_NEAR(aimotion::CornerFactor(1.0f, false), 1.0f, 0.01f);
  EXPECT_NEAR(aimotion::CornerFactor(-1.0f, false), 0.57f, 0.01f);
  EXPECT_LT(aimotion::CornerFactor(-1.0f, true), aimotion::CornerFactor(-1.0f, false));
  EXPECT_NEAR(aimotion::SpeedFactorForAngle(1.0f), 1.0f, 0.001f);
  EXPECT_NEAR(aimotion::SpeedFactorForAngle(0.0f), 0.5f, 0.001f);
  // 0.6 to the fifth is about 0.078, so a full reversal comes out near 0.422, a little under the
  // 0.5 of a right angle.
  EXPECT_NEAR(aimotion::SpeedFactorForAngle(-1.0f), 0.5f - std::pow(0.6f, 5.0f), 0.001f);
  EXPECT_FLOAT_EQ(aimotion::BrakeRate(0.0f, false), 2000.0f);
  EXPECT_FLOAT_EQ(aimotion::AccelRate(0.0f, true), 480.0f);
  EXPECT_LT(aimotion::BrakeRate(400.0f, false), aimotion::BrakeRate(0.0f, false));
}

TEST(AIMotionTest, GaitsAndMotionTypesMapBothWays) {
  const int types[] = {0, 3, 4, 5, 6, 9, 10, 11, 12};
  const int gaits[] = {1, 2, 3, 4, 3, 2, 3, 4, 5};
  for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(aimotion::GaitOfMotionType(types[i]), gaits[i]) << types[i];
  // Only the way from gait to type and back is lossless. Types 4, 6 and 10 all give gait 3, so a
  // type turned into a gait can't be recovered from it.
  for (int gait = 1; gait <= 5; ++gait) EXPECT_EQ(aimotion::GaitOfMotionType(aimotion::MotionTypeOfGait(gait)), gait);
  // A gait outside 1 to 5 falls back to type 8, which counts as mounted.
  EXPECT_EQ(aimotion::MotionTypeOfGait(7), 8);
  EXPECT_TRUE(aimotion::IsMountedMotion(8));
  EXPECT_FALSE(aimotion::IsMountedMotion(5));
}

}  // namespace
