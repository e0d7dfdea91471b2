// The nearest-waypoint choice, over plain positions: ties, paths that lead
// back, paths without a direction, and the fall-back to the plain nearest.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "scripting/LevelScript/Vehicles/ScreamDebugActions.h"
#include "scripting/LevelScript/Vehicles/WaypointChoice.h"

namespace {

// One row of the table. `expected` is an index into `spots`, or -1 when there is nothing to choose
// from. `name` is the only thing that tells the rows apart in a failure message.
struct ChoiceCase {
  const char* name;
  vec3 from;
  std::vector<WaypointSpot> spots;
  // False compares distances alone. True first leaves out the spots that lead back, and turns to
  // all of them again if none is left.
  bool noBacktrack;
  int expected;
};

TEST(WaypointChoiceTest, PicksTheNearestOrTheNearestLeadingOn) {
  const vec3 origin(0, 0, 0);
  const std::optional<vec3> none;
  // In the rejection rows the rejected spot is the nearer one, so a choice by distance alone would
  // answer 0: from the origin, -10 lies nearer than 50, yet 1 is expected. In the last two rows
  // spot 1 leads from 10 back to -10 and still wins, once as the fall-back and once because the
  // switch is off.
  const ChoiceCase cases[] = {
      {"empty list", origin, {}, false, -1},
      {"equal distances: first listed", origin, {{vec3(5, 0, 0), none}, {vec3(-5, 0, 0), none}}, false, 0},
      {"strictly nearer later one wins", origin, {{vec3(5, 0, 0), none}, {vec3(0, 4, 0), none}}, false, 1},
      {"between W and its next: rejected", origin,
       {{vec3(-10, 0, 0), vec3(10, 0, 0)}, {vec3(50, 0, 0), vec3(60, 0, 0)}}, true, 1},
      {"beyond its next: rejected", origin,
       {{vec3(-10, 0, 0), vec3(-5, 0, 0)}, {vec3(50, 0, 0), vec3(60, 0, 0)}}, true, 1},
      {"far side of W from its next: accepted", origin,
       {{vec3(50, 0, 0), vec3(60, 0, 0)}, {vec3(10, 0, 0), vec3(20, 0, 0)}}, true, 1},
      {"next within 0.00001: rejected", origin,
       {{vec3(10, 0, 0), vec3(10.000001f, 0, 0)}, {vec3(50, 0, 0), vec3(60, 0, 0)}}, true, 1},
      {"no next: accepted", origin, {{vec3(50, 0, 0), vec3(60, 0, 0)}, {vec3(10, 0, 0), none}}, true, 1},
      {"all rejected: plain nearest", origin,
       {{vec3(50, 0, 0), vec3(40, 0, 0)}, {vec3(10, 0, 0), vec3(-10, 0, 0)}}, true, 1},
      {"backtracking ignored without the switch", origin,
       {{vec3(50, 0, 0), vec3(60, 0, 0)}, {vec3(10, 0, 0), vec3(-10, 0, 0)}}, false, 1},
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(ChooseNearestWaypoint(c.from, c.spots, c.noBacktrack), c.expected) << c.name;
  }
}

// Converting a NaN or an out-of-range float to int is undefined in C++, so the text needs these
// held first: NaN reads as 0, and 1e20 as the largest int. -2.9 gives -2, where rounding down
// would give -3.
TEST(DebugActionTextTest, ValuesAreCutTowardsZeroAndHeldInsideInt) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{-2.9f, "a=-2"},
               {2.9f, "a=2"},
               {0.0f, "a=0"},
               {std::numeric_limits<float>::quiet_NaN(), "a=0"},
               {1e20f, "a=2147483647"},
               {std::numeric_limits<float>::infinity(), "a=2147483647"},
               {-1e20f, "a=-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(DebugExpressionText("a", c.value), c.text) << c.value;
}

// The first argument decides: 1 runs for everyone, 0 for nobody, -1 for developers only.
TEST(DebugActionTextTest, TheConfigurationGatesDevelopersToo) {
  EXPECT_TRUE(DebugActionsRun(1, false));
  EXPECT_FALSE(DebugActionsRun(0, true)) << "switched off: also for developers";
  EXPECT_TRUE(DebugActionsRun(-1, true));
  EXPECT_FALSE(DebugActionsRun(-1, false));
  // Being non-zero is not enough to switch the actions on for a player.
  EXPECT_FALSE(DebugActionsRun(7, false));
}

}  // namespace
