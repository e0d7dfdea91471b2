// The quad's no-collision mode on the real race level: the harness quad
// switched to it through the flag its frame update reads, what the switch
// does to its bodies and to the ground under it, and the refusal while it
// overlaps another racer.

#include <gtest/gtest.h>

#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

class RaceCarQuadNoCollisionTest : public QuadHarness {
 protected:
  // Booted, the race running, settled for more than the first second.
  bool BootSettled() {
    if (!BootQuad()) return false;
    mode->SetRaceState(race_mode::kRunning);
    Drive(70, 0.0f);
    return harness->GetLevel()->GetLevelTime() > 1.0 && Contacts() == 4;
  }
  void MoveHarnessTo(const vec3& position) {
    mtx43 m = harness->GetWorldMatrix();
    m.SetRow(3, position);
    harness->SetWorldMatrix(m);
  }
  float ChassisY() const { return Bind()->GetBodyPosition(harness->m_hChassisBody).y; }
  int RiderGeom() const { return Bind()->GetWheelGeom(3) + 1; }
};

TEST_F(RaceCarQuadNoCollisionTest, ThePendingRequestSwitchesTheQuadToPassThroughRacersAndKeepsItOnTheGround) {
  ASSERT_TRUE(BootSettled());
  const float restY = ChassisY();
  ASSERT_NE(Bind()->GetCollisionMask() & RaceCarQuad::kNoCollisionFlags, 0u);
  harness->m_PendingNoCollision = true;
  Frames(1);
  EXPECT_FALSE(harness->m_PendingNoCollision);
  EXPECT_EQ(Bind()->GetCollisionMask() & RaceCarQuad::kNoCollisionFlags, 0u);
  EXPECT_EQ(Bind()->GetGeomCollideFlags(RiderGeom()), RaceCarQuad::kRiderCategories);
  // The harness quad no longer meets the player's quad.
  EXPECT_EQ(Player(mode)->OdePhysicsBind()->GetCollisionCategory() & Bind()->GetCollisionMask(), 0u);
  // Still on its four wheels where it stood, not through the ground.
  Drive(60, 0.0f);
  EXPECT_EQ(Contacts(), 4);
  EXPECT_NEAR(ChassisY(), restY, 5.0f);
  // Switched off, it meets the racers again, and they it.
  EXPECT_TRUE(harness->SetNoCollisionMode(false));
  EXPECT_EQ(Bind()->GetCollisionMask() & RaceCarQuad::kNoCollisionFlags, RaceCarQuad::kNoCollisionFlags);
  EXPECT_EQ(harness->m_NoCollisionFlags, 0u);
  EXPECT_NE(Bind()->GetGeomCollideFlags(0) & RaceCarQuad::kQuadCategories, 0u);
  EXPECT_NE(Bind()->GetGeomCollideFlags(Bind()->GetWheelGeom(0)) & RaceCarQuad::kQuadCategories, 0u);
}

TEST_F(RaceCarQuadNoCollisionTest, TheRaceSwitchingRacerCollisionsOffAsksForTheModeUntilTheFirstSecondIsPast) {
  ASSERT_TRUE(BootQuad());
  mode->SetRaceState(race_mode::kRunning);
  ASSERT_LT(harness->GetLevel()->GetLevelTime(), 1.0);
  // What the "NoCollisions" mutator does when it is attached.
  mode->SetRacerCollisions(false, true);
  EXPECT_TRUE(harness->m_PendingNoCollision);
  EXPECT_EQ(harness->m_NoCollisionFlags, 0u) << "not before the first second";
  Drive(70, 0.0f);
  ASSERT_GT(harness->GetLevel()->GetLevelTime(), 1.0);
  EXPECT_FALSE(harness->m_PendingNoCollision);
  EXPECT_EQ(harness->m_NoCollisionFlags, RaceCarQuad::kNoCollisionFlags);
  EXPECT_EQ(Player(mode)->OdePhysicsBind()->GetCollisionCategory() & Bind()->GetCollisionMask(), 0u);
  EXPECT_EQ(Contacts(), 4);
  // Switched on again, the quad leaves the mode and asks nothing more.
  mode->SetRacerCollisions(true, true);
  EXPECT_FALSE(harness->m_PendingNoCollision);
  EXPECT_EQ(harness->m_NoCollisionFlags, 0u);
  EXPECT_NE(Bind()->GetGeomCollideFlags(0) & RaceCarQuad::kQuadCategories, 0u);
  Drive(5, 0.0f);
  EXPECT_EQ(harness->m_NoCollisionFlags, 0u);
}

TEST_F(RaceCarQuadNoCollisionTest, ARacerOverlappingAnotherIsRefusedAndAskedAgainUntilItIsClear) {
  ASSERT_TRUE(BootSettled());
  const vec3 player = Player(mode)->GetWorldPosition();
  const vec3 away = harness->GetWorldPosition();
  MoveHarnessTo(player + vec3(150.0f, 0.0f, 0.0f));
  const uint32_t mask = Bind()->GetCollisionMask();
  EXPECT_FALSE(harness->SetNoCollisionMode(true));
  EXPECT_EQ(Bind()->GetCollisionMask(), mask);
  harness->m_PendingNoCollision = true;
  Frames(3);
  EXPECT_TRUE(harness->m_PendingNoCollision);
  EXPECT_EQ(Bind()->GetCollisionMask() & RaceCarQuad::kNoCollisionFlags, mask & RaceCarQuad::kNoCollisionFlags);
  MoveHarnessTo(away);
  Frames(1);
  EXPECT_FALSE(harness->m_PendingNoCollision);
  EXPECT_EQ(Bind()->GetCollisionMask() & RaceCarQuad::kNoCollisionFlags, 0u);
}

}  // namespace
}  // namespace kelvo_test
