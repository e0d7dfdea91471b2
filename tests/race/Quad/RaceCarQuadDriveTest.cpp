// The quad driven on the physics world of a booted race level: it settles on
// its wheels, speeds up, is held at its top speed, brakes, turns, and keeps
// still before the start.

#include <gtest/gtest.h>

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
  EXPECT_NEAR(harness->GetWorldPosition().x, 10000.0f, 1.0f);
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

}  // namespace
}  // namespace kelvo_test
