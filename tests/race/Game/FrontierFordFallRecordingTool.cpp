// Makes the bundled recording Data/Recordings/FrontierFordFall.rec: the game
// records its own input while a rider at the keyboard heads from his spot
// on the grid straight across the plain for the ford and off its west edge
// into the river's fall zone. It is disabled: run it by hand after a change
// that moves the player's quad or the zone, then check the recording with
// `make run RUN_ARGS="-seconds 60 -level Frontier
// -input=Data/Recordings/FrontierFordFall.rec -play"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierFordFallRecordingTool.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/services/devices.h"
#include "platform/filesystem/crash_log.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_ford_tool {
namespace {

constexpr float kTopSpeedKmh = 55.0f;
// The fall zone's middle (the level's "FordFallZone"), aimed at from the start.
constexpr float kZoneX = -7600.0f, kZoneZ = 28000.0f;

class FrontierFordFallRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=FrontierFordFall.rec -record";
    fs::crashlog::set_sink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    fs::crashlog::set_sink({});
    OvalRaceFixture::TearDown();
  }
  std::string log_;
};

TEST_F(FrontierFordFallRecordingTool, DISABLED_WritesTheRecordingOfTheRiderLeavingTheFordForTheZone) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider keys({vec3(kZoneX, 0.0f, kZoneZ)}, kTopSpeedKmh, 0.0f);
  bool hurt = false;
  for (int frame = 1; frame < 60 * 120 && !hurt; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    Frames(1);
    hurt = log_.find("hurt: damage 100000 of type 7") != std::string::npos;
  }
  keys.Release();
  Frames(60);
  const vec3 end = player->GetWorldPosition();
  ASSERT_TRUE(hurt) << "the rider never reached the zone; he stopped at " << end.x << ", " << end.z;

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "FrontierFordFall.rec"));
}

}  // namespace
}  // namespace frontier_ford_tool
