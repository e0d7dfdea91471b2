// The statistics on the bundled Oval, raced by the game's own quads: the
// race mode reports through the game's statistics manager and its masks,
// the values go out with the player's profile and come back into the
// manager a new start makes, and a replay played back reports nothing. The
// level's objects find the replay again as it comes and goes.

#include <gtest/gtest.h>

#include <memory>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// The race's replay, also as the level's objects ask it whether it plays.
class TestTrackReplay : public kelvo_test::TestReplay, public ITrackReplay {
 public:
  static CRTTIGameScript<TestTrackReplay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayingBack() const override { return mode == 2; }
  void RegisterArenaGate(sensor_ArenaGate*) override {}
  bool IsRecording() const override { return mode == 1; }
  float GetCurrentTime() const override { return current; }
  void RecordSimpleMovement(IGSObject*, const vec3&, const vec3&, float, float) override {}
  void RecordAnimationBlend(const STrackAnimationBlend&) override {}
  void RecordRiderImpulse(const vec3&, IGSObject*) override {}
};
CRTTIGameScript<TestTrackReplay> TestTrackReplay::s_RTTI("TestTrackReplay", 0x2FE61, &NoRTTIFields,
                                                         &kelvo_test::TestReplay::s_RTTI);

class StatisticsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names.erase("KelvoStatisticsManager");
    names.names["Replay"] = &TestTrackReplay::s_RTTI;
  }
  static KelvoStatisticsManager* Statistics() {
    return dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  }
  static uint32_t Value(const KelvoStatisticsManager& stats, StatisticKey key) {
    const auto found = stats.GetValues().find(key);
    return found == stats.GetValues().end() ? 0 : found->second;
  }
};

TEST_F(StatisticsGameTest, ARaceOfRealQuadsReportsThroughTheMasksAndTheValuesSurviveANewStart) {
  // Signed in before the race, as a player is: a profile loaded later reads
  // the logic afresh and the race would run without its definition.
  engine::Tools().SetProfileFileName("rider.pro");
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  KelvoStatisticsManager* stats = Statistics();
  ASSERT_NE(stats, nullptr) << "the game object made the game's own manager";

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRaceDriven(mode, 400.0f);
  ASSERT_TRUE(mode->GetLocalRacer()->HasFinishedOnTrack()) << "the player rode home";
  EXPECT_TRUE(stats->IsCurrentPlayer()) << "the first report bound the signed-in player";
  const uint8_t oval = FindStatisticMapIndex("tropic_oval");
  ASSERT_EQ(oval, 0);
  // The bundled masks: the finish counts in the total and under the Oval's
  // single-player simple race; the distance in the total only.
  EXPECT_EQ(Value(*stats, MakeStatisticKey(STAT_RACES_FINISHED, 255, 255, 255)), 1u);
  EXPECT_EQ(Value(*stats, MakeStatisticKey(STAT_RACES_FINISHED, oval, 0, kSinglePlayer)), 1u);
  EXPECT_EQ(Value(*stats, MakeStatisticKey(STAT_RACES_FINISHED, oval, 0, kAnyPlayer)), 0u);
  // The race's end enters it once, in the total and under single play, which
  // the statistics screen's two columns read.
  EXPECT_EQ(stats->GetStatistic(STAT_RACES_ENTERED, kStatisticAll), 1u);
  EXPECT_EQ(stats->GetStatistic(STAT_RACES_ENTERED, kSinglePlayer), 1u);
  const uint32_t distance = stats->GetStatistic(STAT_TRAVELLED_DIST, 255);
  EXPECT_GT(stats->GetStatistic(STAT_TIME_TOTAL, 255), 0u);
  const auto before = stats->GetValues();

  // A replay of the race played back reports nothing.
  auto* replay = dynamic_cast<TestTrackReplay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  replay->StartPlayback();
  ASSERT_TRUE(IsReplayPlayingBack());
  stats->AddStatistic("RACES_FINISHED", 1.0f);
  stats->AddStatistic("GATES", 1.0f);
  EXPECT_EQ(stats->GetValues(), before);

  // The profile write takes the values; a new start's manager reads them,
  // even while a replay plays, and is clean, so they are not written over.
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->SaveSettings("");
  ASSERT_GT(engine::Tools().GetProfileValueBinarySize(KelvoStatisticsManager::kBaseBlob), 0);
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  auto fresh = std::make_unique<KelvoStatisticsManager>();
  fresh->OnCreate();
  fresh->LoadProfileData(true);
  EXPECT_EQ(fresh->GetStatistic(STAT_RACES_FINISHED, 255), 1u);
  EXPECT_EQ(fresh->GetStatistic(STAT_TRAVELLED_DIST, 255), distance);
  EXPECT_EQ(fresh->GetMapStatistic(STAT_RACES_FINISHED, "tropic_oval", 0, kSinglePlayer), 1u);
  fresh->OnDestroy();
}

// A network race reports the name of its map, the plain races the names of
// their region and track: a map whose race was renamed finds the race ridden
// on it, so its results stay where profiles have kept them.
TEST_F(StatisticsGameTest, ANetworkRacesMapFindsTheBundledRaceRiddenOnIt) {
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_NE(BootGameOval(1), nullptr);
  KelvoStatisticsManager* stats = Statistics();
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(LoadStatisticsRaceList(), 5u) << "the bundled list";
  const struct {
    const char* map;
    uint8_t index;
  } cases[] = {{"Quarry", 2}, {"meadow", 1}, {"Oval", 0}, {"Data\\Maps\\Quarry", 2},
               {"Dunes", 3}, {"zambia_quarry", 2}, {"Frontier", 4}, {"tropic_frontier", 4},
               {"Nowhere", 255}, {"", 255}};
  for (const auto& c : cases) EXPECT_EQ(FindStatisticMapIndex(c.map), c.index) << c.map;

  // As the network race reports its win and the result screen reads it.
  stats->UpdateMapStatistic(1, STAT_RACES_WON, "Quarry", 0, kMultiPlayer, true);
  EXPECT_EQ(Value(*stats, MakeStatisticKey(STAT_RACES_WON, 2, 0, kMultiPlayer)), 1u);
  EXPECT_EQ(stats->GetMapStatistic(STAT_RACES_WON, "Quarry", 0, kMultiPlayer), 1u);
  EXPECT_EQ(stats->GetMapStatistic(STAT_RACES_WON, "zambia_quarry", 0, kMultiPlayer), 1u);
}

// Every racer asks whether a replay plays several times a frame, and the
// answer follows the replay object: its playback is asked live, a deleted
// replay is never asked again, and one made later is found.
TEST_F(StatisticsGameTest, WhetherAReplayPlaysFollowsTheReplayObjectAsItComesAndGoes) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  auto* replay = dynamic_cast<TestTrackReplay*>(FindLiveObjectOfClass("Replay"));
  ASSERT_NE(replay, nullptr);
  EXPECT_FALSE(IsReplayPlayingBack());

  replay->StartPlayback();
  EXPECT_TRUE(IsReplayPlayingBack()) << "a playback begun with the object set unchanged";
  Frames(3);
  replay->mode = 0;
  EXPECT_FALSE(IsReplayPlayingBack()) << "and one that ended";

  replay->StartPlayback();
  Frames(3);
  engine::ObjectManager().DeleteObject(replay);
  EXPECT_FALSE(IsReplayPlayingBack()) << "the deleted replay is not asked";
  Frames(3);

  auto* later = dynamic_cast<TestTrackReplay*>(Module()->CreateObject(&TestTrackReplay::s_RTTI, true, "Replay"));
  ASSERT_NE(later, nullptr);
  EXPECT_FALSE(IsReplayPlayingBack());
  later->StartPlayback();
  EXPECT_TRUE(IsReplayPlayingBack()) << "a replay made after the first ask";
  Frames(3);
  EXPECT_TRUE(IsReplayPlayingBack());
}

}  // namespace
}  // namespace ai_test
