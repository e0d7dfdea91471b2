// Time challenges booted through the engine on a level with racing-line
// checkpoints: the budget from the race's times file, the seconds each
// checkpoint adds, the warning, running out of time and the stars.
#include <gtest/gtest.h>

#include "race/HUD/Widgets/Status/HUDKelvoRank.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ChallengeTestClasses.h"
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Modes/HUDKelvoTCTimer.h"
#include "tests/race/GameModes/RaceModeFixture.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"

namespace kelvo_test {
namespace {

// Boot puts these declarations ahead of every non-empty times text, so the tests write only the
// calls. Checkpoint takes a name, a column and seconds; CheckpointExt takes a name and six times.
constexpr const char* kTimesHeader =
    "!Lap()\n!Checkpoint(s, i, f)\n!CheckpointExt(s, f, f, f, f, f, f)\n!TimeStars(f, f)\n";
// The start point and a checkpoint whose own gains differ per column.
constexpr const char* kCheckpoints =
    "object(\"TarskCheckPoint\", \"cp_start\") {\n  bool(\"m_StartPoint\", 1)\n}\n"
    "object(\"TarskCheckPoint\", \"cp_03\") {\n  float(\"m_TimeGain0\", 8.0)\n  float(\"m_TimeGain3\", 12.5)\n}\n";

// Tests with several cases call TearDown and SetUp between them, and each Boot fetches the widget
// pointers anew. Read timer, panel and rank only after the Boot of the same case.
class TimeChallengeScenarioTest : public RaceModeFixture {
 protected:
  void SetUp() override {
    RaceModeFixture::SetUp();
    // Both class names lead to the test HUD manager, so a lookup by either one finds it.
    const std::pair<const char*, CRTTI*> served[] = {{"HUDManagerKelvo", &TestHudManager::s_RTTI},
                                                     {"HUDManager", &TestHudManager::s_RTTI}};
    for (const auto& [name, record] : served) names.names[name] = record;
  }

  // The times file, when given, is the one the race's mode script names.
  GameModeKelvoTimeChallenge* Boot(const std::string& times, bool boostMadness, int laps = 3) {
    source.race.mode = 3;
    source.race.opponents = 0;
    source.race.loops = laps;
    source.race.raceName = "track_03.scr";
    source.race.modeScriptPath = "Data/Maps/Track/Track_race_00_tc.scr";
    // The list is rebuilt on each boot because it picks the time column: BoostMadness gives column
    // 0, an empty list column 3.
    source.race.mutators.clear();
    if (boostMadness) source.race.mutators = {"BoostMadness"};
    // The name is the mode script's with _times before the extension, so it must change together
    // with modeScriptPath. Empty text writes nothing, which is how a test asks for the default
    // budget of 60 s.
    if (!times.empty()) WriteDataFile("Data/Maps/Track/Track_race_00_tc_times.scr", kTimesHeader + times);
    WriteDataFile(kRankOnlyHudPath, kChallengeHudLayout);
    auto* mode = dynamic_cast<GameModeKelvoTimeChallenge*>(BootRace(10, kCheckpoints));
    if (!mode || !mode->GetHUDManager()) return nullptr;
    timer = mode->GetHUDManager()->GetTCTimer();
    panel = mode->GetHUDManager()->GetFETimeLeft();
    // A missing timer or panel fails the boot, so a test that got a mode can use both unchecked.
    // The rank may still be null and needs its own check.
    if (!timer || !panel) return nullptr;
    // The real rank, shown, so that the mode's hiding of it tells.
    rank = mode->GetHUDManager() ? mode->GetHUDManager()->GetRank() : nullptr;
    if (rank) rank->ShowComponent();
    return mode;
  }
  // Walks the level's objects by name and answers null for a name the level does not have.
  IGSObject* Checkpoint(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return object;
    }
    return nullptr;
  }
  // Raises the path event by hand, without moving the racer and without a frame passing. A test
  // can so reach a checkpoint twice at the same moment and compare the time left exactly.
  void Reach(GameModeKelvoTimeChallenge* mode, const char* name) {
    mode->OnRacerPathEvent(mode->GetLocalRacer(), Checkpoint(name));
  }

  HUDKelvoTCTimer* timer = nullptr;
  HUDKelvoFETimeLeft* panel = nullptr;
  HUDKelvoRank* rank = nullptr;
};

// The cp_start entries are the starting budget, 30 s in column 0 and 40 s in column 3. The first
// Lap block serves lap one and the second lap two, so cp_03 in column 0 gives 4.5 s and then 3 s.
const char* const kTwoLaps =
    "TimeStars(10.0, 20.0)\n"
    "Lap() {\n  Checkpoint(\"cp_03\", 0, 4.5)\n  Checkpoint(\"cp_start\", 0, 30.0)\n  Checkpoint(\"cp_start\", 3, 40.0)\n}\n"
    "Lap() {\n  Checkpoint(\"cp_03\", 0, 3.0)\n}\n";

TEST_F(TimeChallengeScenarioTest, CheckpointsAddTheirTimeOncePerLapFromTheColumnOfTheMutators) {
  struct Case {
    const char* times;
    bool boostMadness;
    // Seconds on the clock at the start, then what cp_03 adds on the first and on the second lap.
    float start, firstLap, secondLap;
  };
  const Case cases[] = {
      {kTwoLaps, true, 30.0f, 4.5f, 3.0f},
      // Column 3 has no key for cp_03: the checkpoint's own gain.
      {kTwoLaps, false, 40.0f, 12.5f, 12.5f},
      // One time serves every lap and every column.
      {"Lap() {\n  CheckpointExt(\"cp_03\", 6.0, 6.0, 6.0, 6.0, 6.0, 6.0)\n}\n", false, 60.0f, 6.0f, 6.0f},
      // No times file: the default budget and the checkpoint's gain.
      {"", true, 60.0f, 8.0f, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    GameModeKelvoTimeChallenge* mode = Boot(c.times, c.boostMadness);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetGameModeType(), 3);
    EXPECT_EQ(mode->GetTimeColumn(), c.boostMadness ? 0 : 3);
    // A lap is 100000 units long, so at this speed it takes 100 s and the player cannot finish
    // during the test.
    Racer(mode->GetLocalRacer())->speed = 1000.0f;
    RunToStart(mode);
    EXPECT_FLOAT_EQ(mode->GetTimeLeft(), c.start);
    EXPECT_TRUE(timer->IsVisible());
    Frames(60);
    // In the first case about 29 s are left here; cp_03 makes that 33.5 s and, on the second lap,
    // 36.5 s.
    const float before = mode->GetTimeLeft();
    Reach(mode, "cp_03");
    EXPECT_EQ(timer->GetAddedText()->GetShownText(), HUDKelvoTCTimer::TimeAddedText(c.firstLap));
    // The label is emptied so that a second award would show: if the repeated event added time
    // again, the text would be back.
    timer->GetAddedText()->SetTextExplicit(L"");
    Reach(mode, "cp_03");
    EXPECT_EQ(timer->GetAddedText()->GetShownText(), L"") << "a checkpoint adds once per lap";
    EXPECT_NEAR(mode->GetTimeLeft(), before + c.firstLap, 1e-4f);
    // The controller counts completed laps while the reached keys count from one, so laps = 1
    // files the next event under cp_03@2 and the checkpoint can add again.
    Racer(mode->GetLocalRacer())->controller.laps = 1;
    Reach(mode, "cp_03");
    Reach(mode, "cp_03");
    EXPECT_NEAR(mode->GetTimeLeft(), before + c.firstLap + c.secondLap, 1e-4f);
    EXPECT_EQ(timer->GetAddedText()->GetShownText(), HUDKelvoTCTimer::TimeAddedText(c.secondLap));
    EXPECT_EQ(mode->GetReachedCheckpoints().count("cp_03@1"), 1u);
    EXPECT_EQ(mode->GetReachedCheckpoints().count("cp_03@2"), 1u);
    // Time other parts add to the race clock does not count here.
    const float clock = mode->GetRaceTime();
    mode->AddRaceTime(10.0f);
    EXPECT_EQ(mode->GetRaceTime(), clock);
    // The panel shows the budget while racing; the rank has no place here.
    Frames(1);
    EXPECT_TRUE(panel->IsVisible());
    // The HUD draws before the frame's time is taken off.
    EXPECT_NEAR(panel->GetLastValue(), mode->GetTimeLeft(), 1.0f / 60.0f + 1e-4f);
    ASSERT_NE(rank, nullptr);
    EXPECT_FALSE(rank->IsVisible());
    TearDown();
    SetUp();
  }
}

TEST_F(TimeChallengeScenarioTest, NothingLeftIsNotOutButLessIsAndTheRaceEndsWithoutStars) {
  // A step of 1/64 s is exact in binary, so 64 steps take 1.0 down to exactly zero. With 1/60 the
  // rounding could leave the clock on either side of the limit.
  ASSERT_TRUE(engine::FrameLoop().SetStep(1.0 / 64.0));
  GameModeKelvoTimeChallenge* mode = Boot("Lap() {\n  Checkpoint(\"cp_start\", 0, 1.0)\n}\n", true);
  ASSERT_NE(mode, nullptr);
  Racer(mode->GetLocalRacer())->speed = 1000.0f;
  RunToStart(mode);
  Frames(64);
  EXPECT_EQ(mode->GetTimeLeft(), 0.0f);
  EXPECT_FALSE(mode->IsRaceFinished());
  // One more step leaves -1/64 s, the first value below zero, and that ends the race.
  Frames(1);
  EXPECT_LT(mode->GetTimeLeft(), 0.0f);
  EXPECT_TRUE(mode->IsRaceFinished());
  // The player was still far from the line, so the mode forces the finish, yet the racer gets a
  // finish time all the same.
  EXPECT_TRUE(mode->IsRaceFinishForced());
  EXPECT_GT(Racer(mode->GetLocalRacer())->finishTime, 0.0f);
  mode->BuildResults();
  EXPECT_EQ(mode->GetResults().stars, 0);
  // Out of time is no best time.
  auto* statistics = dynamic_cast<TestStatistics*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(statistics, nullptr);
  EXPECT_EQ(statistics->mapValues.count("track_03.scr/255/BEST_TIME"), 0u);
}

TEST_F(TimeChallengeScenarioTest, TheTimeLeftAtTheFinishGivesTheStarsAndTheFinishEndsTheRace) {
  struct Case {
    float ride;
    int stars;
  };
  for (const Case c : {Case{35.0f, 3}, Case{45.0f, 2}, Case{55.0f, 1}}) {
    SCOPED_TRACE(c.ride);
    source.race.opponents = 0;
    // No cp_start entry means the default 60 s. Rides of 35, 45 and 55 s leave 25, 15 and 5 s
    // against the thresholds 20 and 10, so they earn three, two and one stars, each well away from
    // a threshold.
    GameModeKelvoTimeChallenge* mode = Boot("TimeStars(10.0, 20.0)\n", true, 1);
    ASSERT_NE(mode, nullptr);
    EXPECT_FLOAT_EQ(mode->GetTwoStarThreshold(), 10.0f);
    EXPECT_FLOAT_EQ(mode->GetThreeStarThreshold(), 20.0f);
    Racer(mode->GetLocalRacer())->speed = 100000.0f / c.ride;
    RunToStart(mode);
    for (int i = 0; i < 60 * 60 && !mode->IsRaceFinished(); ++i) Frames(1);
    ASSERT_TRUE(mode->IsRaceFinished());
    EXPECT_FALSE(mode->IsRaceFinishForced());
    EXPECT_NEAR(mode->GetTimeLeft(), 60.0f - c.ride, 0.05f);
    mode->BuildResults();
    EXPECT_EQ(mode->GetResults().stars, c.stars);
    EXPECT_FALSE(timer->IsVisible()) << "the timer goes with the finish";
    TearDown();
    SetUp();
  }
}

TEST_F(TimeChallengeScenarioTest, TheWarningRunsBelowSevenSecondsAndAPauseResumesItWhereItStood) {
  // The warning starts 5 s into the sound and runs for at most about 7 s here, so it stays within
  // these 30 s.
  engine::Sound().SetSoundLength(30.0);
  GameModeKelvoTimeChallenge* mode = Boot("Lap() {\n  Checkpoint(\"cp_start\", 0, 10.0)\n}\n", true);
  ASSERT_NE(mode, nullptr);
  Racer(mode->GetLocalRacer())->speed = 1000.0f;
  RunToStart(mode);
  // Three of the ten seconds go, which leaves the clock at about seven, where the warning is still
  // silent. Ten more frames bring it to about 6.8.
  Frames(60 * 3);
  EXPECT_FALSE(mode->IsWarningSoundPlaying());
  Frames(10);
  ASSERT_TRUE(mode->IsWarningSoundPlaying());
  const auto* start = engine::Sound().GetStart(mode->GetWarningSound());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->name, "detonator_countdown.wav");
  EXPECT_FLOAT_EQ(start->startOffset, 5.0f);
  // cp_03 adds 8 s: back above seven, the warning stops.
  Reach(mode, "cp_03");
  Frames(1);
  EXPECT_FALSE(mode->IsWarningSoundPlaying());
  // The clock stood at about 14.8 s, so 8.5 s later some 6.3 s are left and the warning has been
  // back for about 0.7 s.
  Frames(60 * 8 + 30);
  ASSERT_TRUE(mode->IsWarningSoundPlaying());
  Frames(30);
  // The sound's position includes the 5 s it started at. The mode saves the played time without
  // that offset and adds it again on resuming.
  const float played = engine::Sound().GetPosition(mode->GetWarningSound()) - 5.0f;
  EXPECT_GT(played, 0.4f);
  mode->EnterPause();
  EXPECT_FALSE(mode->IsWarningSoundPlaying());
  EXPECT_NEAR(mode->GetSavedWarningPosition(), played, 1e-3f);
  mode->ResumeLevel();
  ASSERT_TRUE(mode->IsWarningSoundPlaying());
  EXPECT_NEAR(engine::Sound().GetStart(mode->GetWarningSound())->startOffset, played + 5.0f, 1e-3f);
  // The end of the race silences it.
  for (int i = 0; i < 60 * 10 && !mode->IsRaceFinished(); ++i) Frames(1);
  EXPECT_TRUE(mode->IsRaceFinished());
  EXPECT_FALSE(mode->IsWarningSoundPlaying());
}

TEST_F(TimeChallengeScenarioTest, RunningOutInATournamentEventEndsTheSeriesAndARestartPutsItBack) {
  source.race.tournamentEvent = true;
  GameModeKelvoTimeChallenge* mode = Boot("Lap() {\n  Checkpoint(\"cp_start\", 0, 2.0)\n}\n", true);
  ASSERT_NE(mode, nullptr);
  auto* series = dynamic_cast<TestSeriesMemory*>(FindLiveObjectOfClass("RaceSeriesMemory"));
  // A series memory that is already live is reused, so that no second one stands beside it.
  if (!series) series = Make<TestSeriesMemory>(Module());
  series->maps = {"track_03", "track_04"};
  series->seriesIndex = 1;
  Racer(mode->GetLocalRacer())->speed = 1000.0f;
  RunToStart(mode);
  // The budget is 2 s, so the time is out a second before these frames end, and the series is
  // filled by then.
  Frames(60 * 3);
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_TRUE(mode->IsSeriesBackupPending());
  EXPECT_GE(series->ended, 1);
  EXPECT_TRUE(series->maps.empty());
  // Whatever ended with the series comes back with the restart.
  source.race.tournamentEvent = false;
  // The tournament flag was just cleared by hand, so finding it set further down shows that the
  // restart brought it back.
  mode->ResetForRestart();
  // The restarted race prepares again.
  mode->StartPreparing();
  RunToStart(mode);
  EXPECT_FALSE(mode->IsSeriesBackupPending());
  EXPECT_EQ(series->restored, 1);
  EXPECT_EQ(series->maps, (std::vector<std::string>{"track_03", "track_04"}));
  EXPECT_EQ(series->seriesIndex, 1);
  EXPECT_TRUE(source.race.tournamentEvent);
  EXPECT_FLOAT_EQ(mode->GetTimeLeft(), 2.0f);
}

// Boots without Boot, which would replace the mode script path with the test track's. The widget
// pointers therefore stay null here.
TEST_F(TimeChallengeScenarioTest, TheQuarrysTimesFileGivesEveryLapItsTimes) {
  ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
  source.race.modeScriptPath = "Data/Maps/Quarry/Quarry_race_00_tc.scr";
  source.race.mode = 3;
  auto* mode = dynamic_cast<GameModeKelvoTimeChallenge*>(BootRace(10));
  ASSERT_NE(mode, nullptr);
  EXPECT_FLOAT_EQ(mode->GetTwoStarThreshold(), 8.0f);
  EXPECT_FLOAT_EQ(mode->GetThreeStarThreshold(), 16.0f);
  // The number after @ is the column here, not the lap as in the reached checkpoints. The vector
  // holds one time per lap: Checkpoint in column 3 gives 14, 12 and 11 s.
  const auto& times = mode->GetCheckpointTimes();
  ASSERT_EQ(times.count("Checkpoint@3"), 1u);
  EXPECT_EQ(times.at("Checkpoint@3"), (std::vector<float>{14.0f, 12.0f, 11.0f}));
  EXPECT_EQ(times.at("FinishGate@0"), (std::vector<float>{9.0f, 8.0f, 7.0f}));
  EXPECT_EQ(times.at("StartGate@0"), std::vector<float>{25.0f});
}

TEST_F(TimeChallengeScenarioTest, TheDevelopersCheckpointReportGoesToTheWriteDirectory) {
  g_DeveloperOptions.ExportCheckpointTimes = true;
  GameModeKelvoTimeChallenge* mode = Boot(kTwoLaps, true, 1);
  ASSERT_NE(mode, nullptr);
  // The lap takes 20 s, so the checkpoints reached after about 5 and 10 s both come before the
  // finish.
  Racer(mode->GetLocalRacer())->speed = 100000.0f / 20.0f;
  RunToStart(mode);
  Frames(60 * 5);
  Reach(mode, "cp_start");
  Frames(60 * 5);
  Reach(mode, "cp_03");
  for (int i = 0; i < 60 * 30 && !mode->IsRaceFinished(); ++i) Frames(1);
  ASSERT_TRUE(mode->IsRaceFinished());
  const std::vector<std::string> reports = fs::search("out", "TC_CP_Report_track_03_*.txt");
  ASSERT_EQ(reports.size(), 1u);
  const auto text = fs::load_wide_string(reports[0]);
  ASSERT_TRUE(text.has_value());
  // The report is wide text in plain ASCII, so its characters narrow one for one.
  const std::string report(text->begin(), text->end());
  char expected[256];
  // The times come from the mode itself, so the text must match to the fourth decimal whatever
  // frame the events fell on. dt is the time since the entry before, and zero for the first.
  std::snprintf(expected, sizeof expected,
                "Map: track_03.scr FileName: track_03_times.scr\ncp_start@1 t: %.4f dt: 0.0000\ncp_03@1 t: %.4f dt: %.4f\n",
                mode->GetReachedCheckpoints().at("cp_start@1"), mode->GetReachedCheckpoints().at("cp_03@1"),
                mode->GetReachedCheckpoints().at("cp_03@1") - mode->GetReachedCheckpoints().at("cp_start@1"));
  EXPECT_EQ(report, expected);
}

TEST_F(TimeChallengeScenarioTest, TwoRunsGiveTheSameEvents) {
  std::vector<std::string> logs[2];
  for (auto& log : logs) {
    GameModeKelvoTimeChallenge* mode = Boot(kTwoLaps, true, 2);
    ASSERT_NE(mode, nullptr);
    Racer(mode->GetLocalRacer())->speed = 100000.0f / 20.0f;
    RunToStart(mode);
    Frames(60 * 10);
    Reach(mode, "cp_03");
    for (int i = 0; i < 60 * 60 && !mode->IsRaceFinished(); ++i) Frames(1);
    // The remaining time joins the log, so a drift in the clock between the runs shows even when
    // the events agree.
    LogRaceEvent("time left " + std::to_string(mode->GetTimeLeft()));
    log = RaceTestLog();
    TearDown();
    SetUp();
  }
  // Two empty logs would be equal too, so the log must first hold something.
  EXPECT_GT(logs[0].size(), 3u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace kelvo_test
