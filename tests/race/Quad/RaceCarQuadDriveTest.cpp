// The quad driven on the physics world of a booted race level: it settles on
// its wheels, speeds up, is held at its top speed, brakes, turns, and keeps
// still before the start.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"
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
  EXPECT_EQ(Bind()->GetCollisionMask(), RaceCarQuad::kRacerMeetMask);
  // Gears 4 and 5 are never used: the quad tops out in third.
  EXPECT_FALSE(harness->GetGearbox()->IsGearEnabled(4));
  EXPECT_FALSE(harness->GetGearbox()->IsGearEnabled(5));
  EXPECT_TRUE(harness->GetGearbox()->IsGearEnabled(3));

  harness->SetUpRacer(nullptr, -1, 0, 0);
  EXPECT_TRUE(harness->IsAI());
  EXPECT_STREQ(harness->m_sPhysicsScript.c_str(), RaceCarQuad::kAIPhysicsFile);
  EXPECT_EQ(Bind()->GetCollisionCategory(), RaceCarQuad::kCategoryAI);
  EXPECT_EQ(Bind()->GetCollisionMask(), RaceCarQuad::kRacerMeetMask);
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

// The engine is tied to the driven wheels through the box: once a gear is
// fully in, it turns at wheel speed x ratio x drive factor. A rider fast
// enough to reach the end of second goes on into third and no further.
TEST_F(RaceCarQuadDriveTest, InGearTheEngineTurnsWithTheWheelsAndAFastRiderShiftsUpToThird) {
  ASSERT_NE(BootAIQuad(), nullptr);
  Drive(60, 0.0f);
  harness->m_AISpeedFactorA = 200.0f;
  Gearbox* gearbox = harness->GetGearbox();
  Engine* engine = harness->GetEngine();
  std::vector<int> gears{gearbox->GetGear()};
  int checked = 0;
  for (int i = 0; i < 900; ++i) {
    Drive(1, 1.0f);
    if (gearbox->GetGear() != gears.back()) gears.push_back(gearbox->GetGear());
    if (gearbox->GetGear() < 2 || gearbox->GetShiftProgress() < 1.0f || i % 50 != 0) continue;
    const float wheel = 0.5f * (harness->GetWheel(2)->GetAngularVelocity() + harness->GetWheel(3)->GetAngularVelocity());
    const float follows = wheel * gearbox->GetEffectiveRatio() * gearbox->GetDriveFactor() * 9.549296f;
    EXPECT_NEAR(engine->GetRPM(), follows, 0.05f * follows) << "frame " << i << " gear " << gearbox->GetGear();
    ++checked;
  }
  EXPECT_GT(checked, 5);
  // Second may drop back to first once as the launch's spin settles; the
  // box still climbs through both to third and stays there.
  ASSERT_GE(gears.size(), 4u);
  EXPECT_EQ(std::vector<int>(gears.begin(), gears.begin() + 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gears.back(), 3);
  EXPECT_EQ(*std::max_element(gears.begin(), gears.end()), 3);
  EXPECT_GT(SpeedKmh(), 160.0f);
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

TEST_F(RaceCarQuadDriveTest, BeforeTheStartTheRidersThrottleIsHeldAndTheQuadStaysInNeutralAndStill) {
  ASSERT_NE(BootAIQuad(race_mode::kFinalCountdownInProgress), nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(Player(mode));
  ASSERT_NE(player, nullptr);
  // The grid drops the rider onto its springs; let it settle first.
  Frames(150);
  const vec3 start = player->GetWorldPosition();
  // The rider holds the throttle through the count, as an eager one does.
  for (int i = 0; i < 120; ++i) {
    player->OnInputAction(0, 1.0f);
    Frames(1);
  }
  EXPECT_EQ(player->GetGearbox()->GetGear(), 0);
  EXPECT_EQ(player->GetThrottle(), 0.0f);
  EXPECT_LT(player->OdePhysicsBind()->GetBodyVelocity(player->m_hChassisBody).Length() * 0.036f, 1.0f);
  EXPECT_LT((player->GetWorldPosition() - start).Length(), 5.0f);
}

}  // namespace
}  // namespace kelvo_test
