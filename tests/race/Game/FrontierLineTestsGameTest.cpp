// The AI's way tests against the booted Frontier: a line from the street
// through the general store is blocked at the store's wall, and only nearer
// than the distance given; a line that stops short of the wall is free
// whatever the distance, and so is one along the open street.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "platform/engine/physics/collision_world.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_line_tests_test {
namespace {

class FrontierLineTestsGameTest : public frontier_test::FrontierGameFixture {};

TEST_F(FrontierLineTestsGameTest, AWayThroughTheStoreIsBlockedAtItsWallAndOnlyNearerThanTheDistanceGiven) {
  BootFrontier(30);
  auto* brain = Find<AIController>("Controller_of_Storekeeper");
  auto* store = Find<IControlObject>("GeneralStore");
  ASSERT_TRUE(brain && store && brain->GetPawn());
  const vec3 wall = store->GetWorldPosition();
  const vec3 from = wall + vec3(-1500, 0, 0);
  const vec3 through = wall + vec3(1500, 0, 0);
  SCollision hit{};
  float distance = -1.0f;
  ASSERT_TRUE(TestLineBlocked(brain, through, &hit, &distance, from, brain->GetPawn(), 100000.0f, 50.0f))
      << "the store's walls stand in the way";
  ASSERT_GT(distance, 0.0f);
  ASSERT_LT(distance, 1500.0f) << "the wall lies before the store's middle";
  EXPECT_TRUE(ai_lines::GetLastLineTest().blocked[1]) << "the middle trace meets the wall";
  // The hit must come nearer than the limit: at exactly its distance it does not block.
  EXPECT_FALSE(TestLineBlocked(brain, through, nullptr, nullptr, from, brain->GetPawn(), distance, 50.0f));
  EXPECT_TRUE(TestLineBlocked(brain, through, nullptr, nullptr, from, brain->GetPawn(), distance + 1.0f, 50.0f));
  // A line stopping short of the wall limits itself to its own length.
  const vec3 shortOfWall = from + vec3(distance - 100.0f, 0, 0);
  EXPECT_FALSE(TestLineBlocked(brain, shortOfWall, nullptr, nullptr, from, brain->GetPawn(), 100000.0f, 50.0f));
  EXPECT_FALSE(IsSegmentBlocked(shortOfWall, brain, from, 0.0f));
  EXPECT_TRUE(IsSegmentBlocked(through, brain, from, 0.0f)) << "0 stands for the full length";
  EXPECT_TRUE(IsLineBlockedWide(brain, through, from, 100000.0f));
  ASSERT_FALSE(ai_lines::GetLineIgnoreList().empty());
  EXPECT_EQ(ai_lines::GetLineIgnoreList().front(), static_cast<IControlObject*>(brain->GetPawn()));
}

}  // namespace
}  // namespace frontier_line_tests_test
