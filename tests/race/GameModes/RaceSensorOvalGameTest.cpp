// The sensors hung on the Oval's racing line as the player's racer passes
// them: the race mode counts the landing zones among them, for the player
// alone.

#include <gtest/gtest.h>

#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceSensorOvalGameTest : public OvalRaceFixture {};

TEST_F(RaceSensorOvalGameTest, EachPassOfALandingZoneOnThePlayersLineCountsOnceAndOtherSensorsNot) {
  TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  auto* stats = dynamic_cast<kelvo_test::TestStatistics*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(stats, nullptr);
  TarskPathManager* path = Path(mode);
  ASSERT_NE(path, nullptr);
  ASSERT_GT(path->GetPathPointCount(), 6);
  // A landing zone and a gate on one point a little way round, a second
  // landing zone further on.
  const auto sensor = [&](int type) {
    auto* made = dynamic_cast<sensor_BoostFeat*>(Module()->CreateObject(&sensor_BoostFeat::s_RTTI, true, nullptr));
    made->m_SensorType = type;
    return made;
  };
  auto* near = dynamic_cast<TarskPathPoint*>(path->GetPathPoint(2));
  auto* far = dynamic_cast<TarskPathPoint*>(path->GetPathPoint(5));
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  near->m_AttachedSensors.push_back(sensor(sensor_BoostFeat::LANDING_ZONE));
  near->m_AttachedSensors.push_back(sensor(sensor_BoostFeat::GATE));
  far->m_AttachedSensors.push_back(sensor(sensor_BoostFeat::LANDING_ZONE));
  TestLineRacer* player = Racer(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  // The AI racer passes the same points unheard.
  player->cruise = 3000.0f;
  stats->values.clear();
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  float counted = 0.0f;
  for (int i = 0; i < 3000 && counted < 2.0f; ++i) {
    Frames(1);
    counted = stats->GetStatistic("LANDING_ZONE");
  }
  EXPECT_FLOAT_EQ(counted, 2.0f) << "both landing zones, each once";
  EXPECT_FLOAT_EQ(stats->GetStatistic("GATES"), 0.0f) << "a gate on the line is not a landing";
}

}  // namespace
}  // namespace ai_test
