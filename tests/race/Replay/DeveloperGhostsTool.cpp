// Makes the bundled developer ghosts, Data/Replay/<race>.rpl, one for each
// track of the time attack: the game races time attack from the command
// line while the autopilot (OvalAutopilot.h) rides the level's racing line
// from the countdown on, and the best ghost the run leaves in the write
// directory is copied into the data. It is disabled: run it by hand after a
// change that moves the player's quad, then run the whole suite:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*DeveloperGhostsTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace developer_ghosts_tool {
namespace {

struct Track {
  const char* level;      // as the command line names it
  const char* levelFile;  // whose racing line the rider follows
};

class DeveloperGhostsTool : public ai_test::OvalRaceFixture, public ::testing::WithParamInterface<Track> {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-gamemode TimeAttack -level";
  }
};

TEST_P(DeveloperGhostsTool, DISABLED_WritesTheDeveloperGhostOfTheTrack) {
  CopyBundledData();
  BootWithLevel(GetParam().level);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  auto* mode = dynamic_cast<GameModeKelvoTimeAttack*>(CurrentRaceMode());
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  test_support::OvalAutopilot pilot(BundledDataText(GetParam().levelFile));
  ASSERT_TRUE(pilot.HasLine());
  for (int frame = 0; frame < 60 * 400 && !player->HasFinished(); ++frame) {
    pilot.Step(*mode, *player);
    Frames(1);
  }
  pilot.Release();
  Frames(60);
  ASSERT_TRUE(player->HasFinishedOnTrack()) << "the autopilot did not bring the rider home";
  const std::string written = mode->GetBestGhostPath();
  ASSERT_FALSE(written.empty());
  const std::string leaf = std::filesystem::path(written).filename().string();
  std::filesystem::path made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == leaf) made = entry.path();
  }
  ASSERT_FALSE(made.empty()) << written;
  // The best ghost's name is the race's behind the profile's: the same race
  // names the developer's ghost.
  const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  const std::string empty = GameModeKelvoTimeAttack::GhostFilePath(2, "", profile);
  const std::string extension = std::filesystem::path(empty).extension().string();
  const std::string prefix = empty.substr(0, empty.size() - extension.size());
  ASSERT_EQ(written.rfind(prefix, 0), 0u) << written;
  const std::string race = written.substr(prefix.size(), written.size() - prefix.size() - extension.size());
  ASSERT_FALSE(race.empty());
  const std::filesystem::path shipped =
      std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") / GameModeKelvoTimeAttack::GhostFilePath(0, race, "");
  std::filesystem::create_directories(shipped.parent_path());
  std::filesystem::copy_file(made, shipped, std::filesystem::copy_options::overwrite_existing);
  std::printf("%s: the rider finished in %.3f s; %s\n", GetParam().level, static_cast<double>(player->GetFinishTime()),
              shipped.lexically_normal().string().c_str());
}

INSTANTIATE_TEST_SUITE_P(BundledTracks, DeveloperGhostsTool,
                         ::testing::Values(Track{"Oval", "Data/Maps/Oval/Oval.exp"},
                                           Track{"Meadow", "Data/Maps/Meadow/Meadow.exp"},
                                           Track{"Quarry", "Data/Maps/Quarry/Quarry_Single.exp"},
                                           Track{"Frontier", "Data/Maps/Frontier/Frontier.exp"}),
                         [](const ::testing::TestParamInfo<Track>& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace developer_ghosts_tool
