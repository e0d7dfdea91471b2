// Time attack on every bundled open track, chosen on the command line as the
// launcher does: the player rides the level's racing line from the keyboard,
// the table reports the run's own time, the run becomes the player's best
// ghost on disk, and the next game started in the same write directory
// races against it.
#include <gtest/gtest.h>

#include <string>

#include "platform/filesystem/fs.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/Game/RaceResultsReport.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Replay/GhostHelper.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/AI/OvalRaceFixture.h"


namespace time_attack_test {
namespace {

struct Track {
  const char* level;      // as the command line names it
  const char* levelFile;  // whose racing line the rider follows
};

class TimeAttackTracksGameTest : public ai_test::OvalRaceFixture, public ::testing::WithParamInterface<Track> {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  GameModeKelvoTimeAttack* Boot() {
    levelSwitch = "-gamemode TimeAttack -level";
    BootWithLevel(GetParam().level);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    auto* mode = dynamic_cast<GameModeKelvoTimeAttack*>(CurrentRaceMode());
    player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
    return player ? mode : nullptr;
  }
  // The game ends as the program's does, and the next one starts on a fresh
  // engine and process state: only the write directory carries over.
  void EndGame() {
    SgController::GetInstance().SetSaveManager(nullptr);
    UninitializeGameScript();
    booted = nullptr;
    delete g_pSettings;
    engine::ResetEngine();
    ResetProcessState();
    ResetQuadTables();
    BindServices();
    engine::FrameLoop().SetStep(1.0 / 60.0);
  }
  // Rides until the player is home or `seconds` of game time passed;
  // answers the race time of the frame the finish was seen in.
  float RideHome(GameModeKelvoTimeAttack* mode, float seconds) {
    test_support::OvalAutopilot pilot(BundledDataText(GetParam().levelFile));
    EXPECT_TRUE(pilot.HasLine());
    // On the throttle through the countdown, as a player is.
    for (int i = 0; i < 60 * 60 && !mode->IsRacing(); ++i) {
      pilot.Step(*mode, *player);
      Frames(1);
    }
    for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !player->HasFinished(); ++i) {
      pilot.Step(*mode, *player);
      Frames(1);
    }
    pilot.Release();
    return mode->GetRaceTime();
  }
  RaceCar* player = nullptr;
};

TEST_P(TimeAttackTracksGameTest, AFinishedRunReportsItsTimeAndIsTheGhostOfTheNextGame) {
  const std::string level = GetParam().level;
  CopyBundledData();
  GameModeKelvoTimeAttack* mode = Boot();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetGhostTime(), GameModeKelvoTimeAttack::kNoGhostTime) << "no ghost before the first run";
  const float seenAt = RideHome(mode, 400.0f);
  ASSERT_TRUE(player->HasFinishedOnTrack()) << level << ": the rider did not come home";
  EXPECT_FALSE(player->IsTimeSimulated());
  const float run = player->GetFinishTime();
  EXPECT_GT(run, 10.0f);
  EXPECT_NEAR(run, seenAt, 0.05f) << "the finish time is the race clock's at the line";
  Frames(60);
  const std::string table = race_results::FormatResults(*mode);
  char time[32];
  std::snprintf(time, sizeof(time), "%.3f", static_cast<double>(run));
  EXPECT_NE(table.find(time), std::string::npos) << table;
  const std::string ghostPath = mode->GetBestGhostPath();
  ASSERT_FALSE(ghostPath.empty()) << "the first run is the best";
  EXPECT_TRUE(fs::exists(ghostPath)) << ghostPath;
  EndGame();
  ASSERT_TRUE(fs::exists(ghostPath)) << "kept past the game's end";

  mode = Boot();
  ASSERT_NE(mode, nullptr);
  IRaceGhost* ghost = mode->GetGhostPlayer();
  ASSERT_NE(ghost, nullptr);
  EXPECT_GT(ghost->GetRunFrameCount(), 0) << "the best ghost was loaded";
  EXPECT_NEAR(mode->GetGhostTime(), run, 0.2f);
  RunToStart(mode);
  Frames(120);
  auto* ghostCar = dynamic_cast<RaceCar*>(ghost->GetGhostRacer());
  ASSERT_NE(ghostCar, nullptr);
  EXPECT_TRUE(ghostCar->IsGhostCar());
  EXPECT_EQ(ghost->GetGhostState(), race_challenge::kGhostPlaying);
  HUDKelvoCompetitorsGhost* panel = mode->GetHUDManager() ? mode->GetHUDManager()->GetCompetitorsGhost() : nullptr;
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsVisible()) << "the gap to the ghost is shown";
}

// The throttle goes down once in the countdown and stays down: the quad
// rolls off the line at "GO" on every track, as a player's would.
TEST_P(TimeAttackTracksGameTest, AThrottleHeldSinceTheCountdownDrivesTheQuadFromTheStart) {
  CopyBundledData();
  GameModeKelvoTimeAttack* mode = Boot();
  ASSERT_NE(mode, nullptr);
  for (int i = 0; i < 60 * 60 && mode->GetRaceState() < race_mode::kCountdown; ++i) Frames(1);
  ASSERT_GE(mode->GetRaceState(), race_mode::kCountdown);
  ASSERT_FALSE(mode->IsRacing()) << "pressed in the countdown";
  engine::Devices().InjectKey(test_support::OvalAutopilot::kThrottleKey, true);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  const vec3 start = player->GetWorldPosition();
  Frames(180);
  const float driven = (player->GetWorldPosition() - start).Length();
  engine::Devices().InjectKey(test_support::OvalAutopilot::kThrottleKey, false);
  EXPECT_GT(player->GetSpeedKmh(), 15.0f) << GetParam().level;
  EXPECT_GT(driven, 1000.0f) << GetParam().level << ": the quad stood at the start";
}

INSTANTIATE_TEST_SUITE_P(BundledTracks, TimeAttackTracksGameTest,
                         ::testing::Values(Track{"Oval", "Data/Maps/Oval/Oval.exp"},
                                           Track{"Meadow", "Data/Maps/Meadow/Meadow.exp"},
                                           Track{"Quarry", "Data/Maps/Quarry/Quarry_Single.exp"},
                                           Track{"Frontier", "Data/Maps/Frontier/Frontier.exp"}),
                         [](const ::testing::TestParamInfo<Track>& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace time_attack_test
