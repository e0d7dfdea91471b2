// The experience manager's badges as the player's racer rides the bundled
// Oval booted through the game: every sensor on the player's line, the
// track's badge events and the racer's events reach the badges, an
// opponent's never.

#include <gtest/gtest.h>

#include <algorithm>

#include "games/GameEngine/GameClassLookup.h"
#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/ModeWidgetTestClasses.h"

namespace ai_test {
namespace {

// Swaps a recording class in for the experience manager, so the tests read what the race mode
// passed on from plain counters and lists. Each test boots the Oval, finds the live recorder again
// by its class name and compares what it holds. The class registration has to be settled before
// the boot, and the last test removes it to run the same race code with no manager at all.
class RaceBadgesGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names["ExperienceManager"] = &kelvo_test::TestExperienceBadges::s_RTTI;
  }
  // Gives null while no such object is alive, so callers check the result before reading it.
  static kelvo_test::TestExperienceBadges* Badges() {
    return dynamic_cast<kelvo_test::TestExperienceBadges*>(FindLiveObjectOfClass("ExperienceManager"));
  }
};

TEST_F(RaceBadgesGameTest, TheSensorsOnThePlayersLineAndItsEventsReachTheBadges) {
  TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  TarskPathManager* path = Path(mode);
  ASSERT_NE(path, nullptr);
  ASSERT_GT(path->GetPathPointCount(), 6);
  auto* landing = dynamic_cast<sensor_BoostFeat*>(Module()->CreateObject(&sensor_BoostFeat::s_RTTI, true, nullptr));
  landing->m_SensorType = sensor_BoostFeat::LANDING_ZONE;
  auto* gate = dynamic_cast<sensor_BoostFeat*>(Module()->CreateObject(&sensor_BoostFeat::s_RTTI, true, nullptr));
  gate->m_SensorType = sensor_BoostFeat::GATE;
  auto* point = dynamic_cast<TarskPathPoint*>(path->GetPathPoint(3));
  ASSERT_NE(point, nullptr);
  // Attached before the race starts, so both sensors are in place when the player first comes to
  // point 3.
  point->m_AttachedSensors.push_back(landing);
  point->m_AttachedSensors.push_back(gate);
  TestLineRacer* player = Racer(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  player->cruise = 3000.0f;
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  kelvo_test::TestExperienceBadges* badges = Badges();
  ASSERT_NE(badges, nullptr) << "the race made the experience manager by its class";
  // Stops at the second recorded sensor; the 3000 frames only bound a run in which they never
  // arrive.
  for (int i = 0; i < 3000 && badges->sensors.size() < 2; ++i) Frames(1);
  // Each sensor once, though the opponent rides past the same point.
  ASSERT_EQ(badges->sensors.size(), 2u);
  // The size alone would also accept one sensor recorded twice; that would count 2 and 0 here.
  EXPECT_EQ(std::count(badges->sensors.begin(), badges->sensors.end(), landing), 1);
  EXPECT_EQ(std::count(badges->sensors.begin(), badges->sensors.end(), gate), 1);

  // A gate sensor's event and a racer event: the player's reach the badges.
  IRaceModeRacer* opponent = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (racer != mode->GetLocalRacer()) opponent = racer;
  }
  ASSERT_NE(opponent, nullptr);
  // Both racers send the same values, so an opponent's event getting through would leave {1, 1}
  // instead of {1}.
  for (IRaceModeRacer* racer : {opponent, mode->GetLocalRacer()}) {
    mode->OnRacerBadgeEvent(racer, 1);
    mode->OnRacerEvent(racer, 5);
  }
  EXPECT_EQ(badges->events, std::vector<int>{1});
  EXPECT_EQ(badges->racerEvents, std::vector<int>{5});
}

TEST_F(RaceBadgesGameTest, TheBadgesHearTheStartAndAreWeighedEveryFrameOfTheRaceOnly) {
  TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  TestLineRacer* player = Racer(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  player->cruise = 3000.0f;
  kelvo_test::TestExperienceBadges* before = Badges();
  // The manager may not exist yet at this point, in which case there is nothing to check.
  if (before) {
    EXPECT_EQ(before->updates, 0) << "nothing is weighed before the start";
  }
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  kelvo_test::TestExperienceBadges* badges = Badges();
  ASSERT_NE(badges, nullptr);
  EXPECT_EQ(badges->raceStarts, 1);
  // Updates may already have run by now, so the checks below use differences from these values.
  const int atStart = badges->updates;
  const float timeAtStart = badges->updatedTime;
  Frames(50);
  // Each weighing gets the frame's time.
  const int weighed = badges->updates - atStart;
  EXPECT_GE(weighed, 50);
  // Uses the counted updates, not the 50 frames: with a step of 0.02 s, 51 updates must add 1.02
  // s.
  EXPECT_NEAR(badges->updatedTime - timeAtStart, weighed * engine::FrameLoop().GetStep(), 1e-3);

  mode->EndRace();
  ASSERT_FALSE(mode->IsRacing());
  // Read after EndRace, so an update made while ending the race does not count against the ten
  // frames.
  const int atEnd = badges->updates;
  Frames(10);
  EXPECT_EQ(badges->updates, atEnd) << "a finished race weighs no badge";
}

TEST_F(RaceBadgesGameTest, AGameWithoutAnExperienceManagerStillCountsTheLandingZones) {
  names.names.erase("ExperienceManager");
  TestRecordingRace* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  auto* stats = dynamic_cast<kelvo_test::TestStatistics*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(stats, nullptr);
  auto* landing = dynamic_cast<sensor_BoostFeat*>(Module()->CreateObject(&sensor_BoostFeat::s_RTTI, true, nullptr));
  landing->m_SensorType = sensor_BoostFeat::LANDING_ZONE;
  // Drops whatever the boot counted, so the 1 below can only come from the single sensor call.
  stats->values.clear();
  mode->OnRacerSensor(mode->GetLocalRacer(), landing);
  EXPECT_EQ(Badges(), nullptr);
  EXPECT_FLOAT_EQ(stats->GetStatistic("LANDING_ZONE"), 1.0f);
}

}  // namespace
}  // namespace ai_test
