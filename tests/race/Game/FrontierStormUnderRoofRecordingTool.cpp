// Makes the bundled recording Data/Recordings/under_roof.rec: on the
// FrontierStorm, the rider at the keyboard waits out the countdown on his
// spot east of the street, in the rain, then rides 20 m north in under the
// stable's roof and lets the quad roll to a stop there. It is disabled: run
// it by hand after a change that moves the player's quad or the roof, then
// check the recording with `make run RUN_ARGS="-seconds 40 -level
// FrontierStorm -input=Data/Recordings/under_roof.rec -play -dump-world-at 300,900
// -dump-world-filter RainSoundSystem"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierStormUnderRoofRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/engine/level/level.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_storm_tool {
namespace {

constexpr float kTopSpeedKmh = 20.0f;
constexpr float kReachedCm = 200.0f;
// Straight north from the spot into the middle of the yard under the roof.
constexpr float kStopNorthOf = 5400.0f;

class FrontierStormUnderRoofRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=under_roof.rec -record";
  }
};

TEST_F(FrontierStormUnderRoofRecordingTool, DISABLED_WritesTheRecordingOfTheRideUnderTheStableRoof) {
  CopyBundledData();
  BootWithLevel("FrontierStorm");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  const vec3 start = player->GetWorldPosition();
  frontier_tools::KeyboardRider keys({vec3(start.x, 0.0f, 6400.0f)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 30 && player->GetWorldPosition().z < kStopNorthOf; ++frame) {
    if (frame >= 150 && mode->IsRacing()) keys.Steer(true, *player);
    Frames(1);
  }
  keys.Release();
  Frames(60 * 20 - frame);
  const vec3 end = player->GetWorldPosition();
  std::printf("released at frame %d, stopped at %.0f, %.0f\n", frame, end.x, end.z);
  ASSERT_GT(end.z, 5200.0f);
  ASSERT_LT(end.z, 7200.0f);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "under_roof.rec"));
}

}  // namespace
}  // namespace frontier_storm_tool
