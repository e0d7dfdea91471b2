// The world queries as the game runs them: the level module makes their
// object when the level starts, so a trace sees the level, and takes it away
// with the level.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace world_queries_game_test {
namespace {

using WorldQueriesInTheGameTest = frontier_test::FrontierGameFixture;

TEST_F(WorldQueriesInTheGameTest, TheStartedLevelAnswersTracesAndItsEndTakesTheirObject) {
  BootFrontier();
  GameObject* object = GetWorldQueryObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetLevel(), engine::world::RunningLevel());
  EXPECT_FALSE(object->HasMarks(SaveMarks::kSaveable)) << "a load makes its own";
  // Down through the yard's ground, then along the open sky above it.
  EXPECT_TRUE(RaytestIgnoring(nullptr, vec3(15000.0f, 5000.0f, 30000.0f), vec3(15000.0f, -5000.0f, 30000.0f), 0));
  EXPECT_FALSE(RaytestIgnoring(nullptr, vec3(15000.0f, 5000.0f, 30000.0f), vec3(15100.0f, 5000.0f, 30000.0f), 0));
  vec3 end(15000.0f, -5000.0f, 30000.0f);
  SCollision hit;
  ASSERT_TRUE(RaytraceIgnoring({}, vec3(15000.0f, 5000.0f, 30000.0f), end, 0, &hit, 0, 255));
  EXPECT_LT(end.y, 5000.0f);
  EXPECT_GT(end.y, -5000.0f);

  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(GetWorldQueryObject(), nullptr);
}

}  // namespace
}  // namespace world_queries_game_test
