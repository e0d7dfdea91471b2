// A townsman walking his round halts for the player standing in his way:
// near, ahead of him and close to his line towards the next waypoint. The
// sheriff walks his patrol in the bundled Frontier; the player's quad is set
// down round him and his brain's ten-a-second check judges each place.
#include <gtest/gtest.h>

#include <cmath>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "platform/engine/level/control_object.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_stop_and_wait_test {
namespace {

class FrontierStopAndWaitGameTest : public frontier_test::FrontierGameFixture {};

TEST_F(FrontierStopAndWaitGameTest, TheSheriffHaltsForAPlayerNearAheadAndCloseToHisLineOnly) {
  BootFrontier(300);
  auto* sheriff = Find<NewAIHuman>("Sheriff");
  auto* brain = Find<AIControllerHuman>("Controller_of_Sheriff");
  ASSERT_TRUE(sheriff && brain);
  auto* move = dynamic_cast<mt_Move*>(brain->GetCurrActivity());
  ASSERT_NE(move, nullptr) << "the sheriff walks his round";
  const auto* waypoint = dynamic_cast<const IControlObject*>(sheriff->GetCurrentWaypoint());
  auto* quad = dynamic_cast<IControlObject*>(Module()->GetPlayer());
  ASSERT_TRUE(waypoint && quad);
  const vec3 p = sheriff->GetWorldPosition();
  vec3 along(waypoint->GetWorldPosition().x - p.x, 0.0f, waypoint->GetWorldPosition().z - p.z);
  ASSERT_GT(along.Normalize(), 0.0f);
  const vec3 side(-along.z, 0.0f, along.x);
  auto judge = [&](float distance, float offLine, float direction) {
    const float ahead = direction * std::sqrt(distance * distance - offLine * offLine);
    quad->SetWorldPosition(p + along * ahead + side * offLine);
    brain->UpdateStopAndWait();
    return brain->ShouldStopAndWait();
  };

  EXPECT_FALSE(judge(240.0f, 90.0f, 1.0f)) << "a body not allowed to halt walks on";
  sheriff->bCanStopAndWait = true;
  move->bAvoidObstacles = false;
  // Just past the 100 beside his line: exactly at it, where he happens to
  // stand decides the rounding.
  const struct {
    float distance, offLine, direction;
    bool halts;
  } cases[] = {
      {240.0f, 90.0f, 1.0f, true},   {240.0f, -90.0f, 1.0f, true}, {260.0f, 90.0f, 1.0f, false},
      {240.0f, 90.0f, -1.0f, false}, {240.0f, 100.5f, 1.0f, false}, {120.0f, 0.0f, 1.0f, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(judge(c.distance, c.offLine, c.direction), c.halts)
        << c.distance << " away, " << c.offLine << " off his line, " << (c.direction > 0 ? "ahead" : "behind");
  }
  move->bJumpOver = true;
  EXPECT_FALSE(judge(240.0f, 90.0f, 1.0f)) << "a move that jumps over never halts";
  move->bJumpOver = false;
}

}  // namespace
}  // namespace frontier_stop_and_wait_test
