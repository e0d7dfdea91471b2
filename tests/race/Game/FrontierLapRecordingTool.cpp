// Makes the bundled recording Data/Recordings/FrontierLap.rec: the game
// records its own input while a rider at the keyboard sets off from his
// spot on the grid along the race's own line, north up Main Street past the
// store and the townspeople, round the north-east bend and west along the
// railway. It is disabled: run it by hand after a change that moves the
// player's quad, then check the recording with `make run
// RUN_ARGS="-seconds 60 -level Frontier -input=Data/Recordings/FrontierLap.rec -play
// -dump-world-at 900,1800 -dump-world-filter ObjectsSense"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierLapRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/engine/level/level.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_lap_tool {
namespace {

// A steady pace: the quad rides by the store half a minute in.
constexpr float kTopSpeedKmh = 58.0f;
constexpr float kReachedCm = 600.0f;
// The race's path points along Main Street, the north-east bend and the railway.
constexpr vec3 kTargets[] = {{30000.0f, 0.0f, 14500.0f}, {30000.0f, 0.0f, 56500.0f}, {28500.0f, 0.0f, 62598.1f},
                             {21000.0f, 0.0f, 63000.0f}, {-1500.0f, 0.0f, 63000.0f}};

class FrontierLapRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=FrontierLap.rec -record";
  }
};

TEST_F(FrontierLapRecordingTool, DISABLED_WritesTheRecordingOfTheRideUpMainStreet) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  for (int frame = 1; frame < 60 * 58; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    if (frame % 60 == 0) {
      const vec3 at = player->GetWorldPosition();
      std::printf("frame %d at %.0f %.0f %.0f %.1f km/h\n", frame, at.x, at.y, at.z, player->GetSpeedKmh());
    }
    Frames(1);
  }
  keys.Release();
  Frames(60);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "FrontierLap.rec"));
}

}  // namespace
}  // namespace frontier_lap_tool
