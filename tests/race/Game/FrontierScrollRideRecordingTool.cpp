// Makes the bundled recording Data/Recordings/frontier_scroll_ride.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid up the road into town and along the main street, turns
// up the side of the general store, brakes to a stop before the scroll
// lying under its steps and presses the use key. It is disabled: run it by
// hand after a change that moves the player's quad, then check the
// recording with `make run RUN_ARGS="-seconds 60 -level Frontier
// -input=Data/Recordings/frontier_scroll_ride.rec -play -dump-world-filter SecretItem -dump-world-at 3000"`:
//   build/release/bin/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierScrollRideRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierKeyboardRider.h"
#include "tests/race/Game/ShipMadeRecording.h"

namespace frontier_scroll_ride_tool {
namespace {

constexpr float kTopSpeedKmh = 40.0f;
constexpr float kReachedCm = 300.0f;
// Up the road into town, north along the main street, then east and north
// again up the store's side to just short of the scroll.
constexpr vec3 kTargets[] = {{28150.0f, 0.0f, 14900.0f}, {29500.0f, 0.0f, 21000.0f}, {30000.0f, 0.0f, 27000.0f},
                             {30000.0f, 0.0f, 34000.0f}, {34500.0f, 0.0f, 37000.0f}, {36600.0f, 0.0f, 38500.0f},
                             {36600.0f, 0.0f, 41600.0f}};
// Where the rider lets go of the throttle and brakes.
constexpr float kBrakeAtZ = 41000.0f;
constexpr int kBrakeKey = 57;  // Space: backward, the brake, in the first keyboard preset

class FrontierScrollRideRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=frontier_scroll_ride.rec -record";
  }
};

TEST_F(FrontierScrollRideRecordingTool, DISABLED_WritesTheRecordingOfTheRideToTheScroll) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* scroll = dynamic_cast<SecretItem*>(engine::world::RunningLevel()->GetObjectByName("StoreSecret"));
  ASSERT_NE(scroll, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 55 && player->GetWorldPosition().z < kBrakeAtZ; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    Frames(1);
  }
  keys.Release();
  engine::Devices().InjectKey(kBrakeKey, true);
  // Held on once the quad stands, the brake would back it away.
  float last = player->GetSpeedKmh();
  for (int i = 0; i < 60 * 5 && player->GetSpeedKmh() > 3.0f && player->GetSpeedKmh() <= last + 0.1f; ++i) {
    last = player->GetSpeedKmh();
    Frames(1);
  }
  engine::Devices().InjectKey(kBrakeKey, false);
  Frames(30);
  const vec3 at = player->GetWorldPosition();
  std::printf("stopped at %.0f, %.0f by frame %d, %.1f km/h\n", at.x, at.z, frame, player->GetSpeedKmh());
  const int useKey = ControlLoadSave::GetKey(ControlLoadSave::kUse);
  engine::Devices().InjectKey(useKey, true);
  Frames(1);
  engine::Devices().InjectKey(useKey, false);
  Frames(120);
  ASSERT_TRUE(scroll->IsTaken()) << "the quad stopped at " << at.x << ", " << at.z;

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "frontier_scroll_ride.rec"));
}

}  // namespace
}  // namespace frontier_scroll_ride_tool
