// The quad driven on the physics world of a booted race level: it settles on
// its wheels, speeds up, is held at its top speed, brakes, turns, and keeps
// still before the start.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class RaceCarQuadDriveTest : public QuadHarness {};

TEST_F(RaceCarQuadDriveTest, QuadsOfTheLevelAndTheRaceAreMadeByClassWithTheirPhysicsFiles) {
  ASSERT_NE(BootQuad(), nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(Player(mode));
  ASSERT_NE(player, nullptr);
  EXPECT_STREQ(harness->m_sPhysicsScript.c_str(), RaceCarQuad::kPlayerPhysicsFile);
  EXPECT_EQ(Bind()->GetCollisionCategory(), RaceCarQuad::kCategoryHuman);
  EXPECT_EQ(Bind()->GetCollisionMask(), ~RaceCarQuad::kMaskHuman);
  // Gears 4 and 5 are never used: the quad tops out in third.
  EXPECT_FALSE(harness->GetGearbox()->IsGearEnabled(4));
  EXPECT_FALSE(harness->GetGearbox()->IsGearEnabled(5));
  EXPECT_TRUE(harness->GetGearbox()->IsGearEnabled(3));

  harness->SetUpRacer(nullptr, -1, 0, 0);
  EXPECT_TRUE(harness->IsAI());
  EXPECT_STREQ(harness->m_sPhysicsScript.c_str(), RaceCarQuad::kAIPhysicsFile);
  EXPECT_EQ(Bind()->GetCollisionCategory(), RaceCarQuad::kCategoryAI);
  EXPECT_EQ(Bind()->GetCollisionMask(), ~RaceCarQuad::kMaskAI);
  EXPECT_NEAR(harness->GetWorldPosition().x, 50000.0f, 1.0f);
}

TEST_F(RaceCarQuadDriveTest, TheQuadSettlesOnItsFourWheels) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  EXPECT_EQ(Contacts(), 4);
  EXPECT_GT(harness->m_fJointLock, 0.0f);
  // The ground hold stops what creeps below 10 cm/s each step; what is left
  // is the suspension's own breathing.
  float sum = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Drive(1, 0.0f);
    sum += Velocity().Length();
  }
  EXPECT_LT(sum / 30.0f, 10.0f);
  float mass = 0.0f;
  for (int b = 0; b < Bind()->GetBodyCount(); ++b) mass += Bind()->GetBodyMass(b);
  const float share = mass * 2280.0f / 4.0f;
  for (int i = 0; i < 4; ++i) {
    vec3 force;
    Bind()->GetWheelSuspensionForce(i, force, 0);
    EXPECT_NEAR(force.Length(), share, share * 0.3f) << i;
  }
}

TEST_F(RaceCarQuadDriveTest, FullThrottleReachesAHundredInFiveAndAHalfSecondsAndIsHeldAtTheTopSpeed) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  ASSERT_EQ(harness->GetGearbox()->GetGear(), 0);
  Drive(30, 1.0f);
  EXPECT_GE(harness->GetGearbox()->GetGear(), 1);
  Drive(300, 1.0f);
  EXPECT_GT(SpeedKmh(), 100.0f);
  float highest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    Drive(1, 1.0f);
    highest = std::max(highest, SpeedKmh());
  }
  EXPECT_GT(SpeedKmh(), 120.0f);
  EXPECT_LT(highest, 135.0f);
  // Pushed well past the limit, the cap draws it back and it stays there.
  Bind()->SetBodyVelocity(harness->m_hChassisBody, harness->GetForwardVector() * (160.0f * kKmhToCms));
  Drive(60, 1.0f);
  EXPECT_NEAR(SpeedKmh(), 130.0f, 3.0f);
}

TEST_F(RaceCarQuadDriveTest, BrakingFromAHundredStopsWithinTwentyFiveMetres) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  for (int i = 0; i < 900 && SpeedKmh() < 100.0f; ++i) Drive(1, 1.0f);
  ASSERT_GE(SpeedKmh(), 100.0f);
  const vec3 start = harness->GetWorldPosition();
  const vec3 forward = harness->GetForwardVector();
  int frames = 0;
  while (frames < 600 && Dot(Velocity(), forward) > 10.0f) {
    Drive(1, 0.0f, 1.0f);
    ++frames;
  }
  EXPECT_LT(frames, 600);
  EXPECT_LT((harness->GetWorldPosition() - start).Length(), 2500.0f);
}

TEST_F(RaceCarQuadDriveTest, HalfSteeringTurnsTheQuadItsWayOnATightCircle) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  Drive(120, 1.0f);
  // Steering right (positive) turns clockwise seen from above: a negative
  // rate about the up axis.
  for (const float steer : {0.5f, -0.5f}) {
    Drive(90, 0.3f, 0.0f, steer);
    const float yaw = Dot(Bind()->GetBodyAngularVelocity(harness->m_hChassisBody), harness->GetUpVector());
    EXPECT_LT(yaw * steer, 0.0f) << steer;
    const float radius = Velocity().Length() / std::fabs(yaw);
    EXPECT_GT(radius, 300.0f) << steer;
    EXPECT_LT(radius, 2000.0f) << steer;
  }
}

TEST_F(RaceCarQuadDriveTest, BeforeTheStartTheQuadStaysInNeutralAndStill) {
  ASSERT_NE(BootAIQuad(race_mode::kFinalCountdownInProgress), nullptr);
  Drive(60, 0.0f);
  const vec3 start = harness->GetWorldPosition();
  Drive(120, 1.0f);
  EXPECT_EQ(harness->GetGearbox()->GetGear(), 0);
  EXPECT_LT(SpeedKmh(), 1.0f);
  EXPECT_LT((harness->GetWorldPosition() - start).Length(), 5.0f);
}

}  // namespace
}  // namespace kelvo_test
