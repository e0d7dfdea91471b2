// Makes the bundled recording Data/Recordings/OvalLap.rec: the game records
// its own input while the autopilot (OvalAutopilot.h) presses the keys a
// player would from frame 150. It is disabled: run it by hand after a change that
// moves the player's quad, then check the recording with `make run
// RUN_ARGS="-seconds 180 -level Oval -input=Data/Recordings/OvalLap.rec -play"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='OvalLapRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/core/frame_loop.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace oval_lap_tool {
namespace {

constexpr int kThrottleFrame = 150;

class OvalLapRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=OvalLap.rec -record";
  }
};

TEST_F(OvalLapRecordingTool, DISABLED_WritesTheRecordingOfTheRiderDrivingTheRace) {
  CopyBundledData();
  BootAsTheProgram();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(pilot.HasLine());
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);

  for (int frame = 1; frame < 60 * 180 && !player->HasFinished(); ++frame) {
    if (frame >= kThrottleFrame) pilot.Step(*mode, *player);
    Frames(1);
  }
  pilot.Release();
  Frames(1);
  EXPECT_TRUE(player->HasFinished()) << "the autopilot did not bring the rider home";
  std::printf("the rider finished in %.3f s\n", static_cast<double>(player->GetFinishTime()));

  // The game writes its recording into its write directory; the bundled one
  // was copied in with the data and stays as it was.
  std::filesystem::path made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == "OvalLap.rec" && entry.path().parent_path().filename() != "Recordings") {
      made = entry.path();
    }
  }
  ASSERT_FALSE(made.empty());
  const std::filesystem::path shipped = ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings/OvalLap.rec";
  std::filesystem::create_directories(shipped.parent_path());
  std::filesystem::copy_file(made, shipped, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace oval_lap_tool
