// The racer's current zone on the bundled Oval as the program runs it: the
// recorded ride takes the player's quad through the boost-feat gates, each
// of which is its current zone while the quad is inside it and no longer once
// it has left, and each zone names itself by its place among the level's.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/level/level.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/HUD/OvalHudFixture.h"

namespace current_zone_test {
namespace {

class CurrentZoneGameTest : public hud_test::OvalHudFixture {};

TEST_F(CurrentZoneGameTest, TheRecordedRideHoldsEachGateAsItsZoneOnlyWhileInsideIt) {
  levelSwitch = "-input=Data/Recordings/OvalLap.rec -play -level";
  ASSERT_TRUE(BootOvalHud());
  ASSERT_NE(player, nullptr);
  RunToStart(mode);
  ASSERT_EQ(player->GetCurrentSensor(), nullptr) << "no zone on the grid";

  std::set<sensor_Track*> held;
  int cleared = 0;
  sensor_Track* before = nullptr;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Frames(1);
    sensor_Track* now = player->GetCurrentSensor();
    if (now) {
      ASSERT_NE(dynamic_cast<sensor_BoostFeat*>(now), nullptr) << "only a boost-feat zone becomes current";
      held.insert(now);
    }
    if (before && !now) ++cleared;
    before = now;
  }
  EXPECT_GE(held.size(), 2u) << "the lap rides through more than one gate";
  // Leaving a gate leaves no zone current until the next; the last gate may
  // still hold the quad as the minute ends.
  EXPECT_GE(cleared + (before ? 1 : 0), static_cast<int>(held.size())) << "a gate stays current after it is left";

  // Each zone's index is its place among the level's boost-feat zones.
  const std::vector<IGSObject*> zones = mode->GetLevel()->GetObjectsOfClass(&sensor_BoostFeat::s_RTTI);
  std::set<int> indices;
  for (sensor_Track* zone : held) {
    const int index = dynamic_cast<sensor_BoostFeat*>(zone)->GetSensorIndex();
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<size_t>(index), zones.size());
    EXPECT_EQ(zones[static_cast<size_t>(index)], static_cast<IGSObject*>(zone));
    indices.insert(index);
  }
  EXPECT_EQ(indices.size(), held.size()) << "no two zones share an index";
}

}  // namespace
}  // namespace current_zone_test
