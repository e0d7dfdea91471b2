// Makes the bundled recording Data/Recordings/frontier_scroll_ride.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid up the road into town and along the main street, turns
// up the side of the general store, brakes to a stop before the scroll
// lying under its steps and presses the use key; and Data/Recordings/
// StoryScrollRide.rec, the same ride after the story's menus. They are
// disabled: run them by hand after a change that moves the player's quad,
// then check the recordings with tests/launcher/frontier_scroll_ride_run.sh
// and tests/launcher/secrets_gallery_run.sh:
//   build/release/bin/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierScrollRideRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/level/level.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/Game/FrontierKeyboardRider.h"
#include "tests/race/Game/MenusThenPlayRecordingTool.h"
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

class FrontierScrollRideRecordingTool : public recording_tools::MenusThenPlayRecordingTool {
 protected:
  // The ride from the grid to the scroll, the keys waiting `settle` frames
  // first, the quad stopped there and the use key pressed over the scroll;
  // false when the scroll was not taken.
  bool RideToTheScrollAndTakeIt(int settle) {
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return false;
    auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
    auto* scroll = dynamic_cast<SecretItem*>(engine::world::RunningLevel()->GetObjectByName("StoreSecret"));
    if (!player || !scroll) return false;
    frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
    int frame = 1;
    for (; frame < 60 * 55 && player->GetWorldPosition().z < kBrakeAtZ; ++frame) {
      if (frame >= settle) keys.Steer(mode->IsRacing(), *player);
      Frames(1);
    }
    keys.Release();
    StopAndUse(*player);
    const vec3 at = player->GetWorldPosition();
    std::printf("stopped at %.0f, %.0f by frame %d, %.1f km/h\n", at.x, at.z, frame, player->GetSpeedKmh());
    return scroll->IsTaken();
  }
};

TEST_F(FrontierScrollRideRecordingTool, DISABLED_WritesTheRecordingOfTheRideToTheScroll) {
  levelSwitch = "-input=frontier_scroll_ride.rec -record";
  CopyBundledData();
  BootWithLevel("Frontier");
  ASSERT_TRUE(RideToTheScrollAndTakeIt(150));
  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "frontier_scroll_ride.rec"));
}

// Makes Data/Recordings/StoryScrollRide.rec: the same ride in the story's
// Frontier, after the walk of StoryNewGame.rec to the story screen and
// Enter on medium, so that the player's profile keeps the scroll found (a
// level's own recording plays on a profile of its own).
TEST_F(FrontierScrollRideRecordingTool, DISABLED_WritesTheRecordingOfTheStoryRideToTheScroll) {
  ASSERT_NO_FATAL_FAILURE(
      PlayMenusThenRecord("StoryNewGame.rec", "frame 58\n", "-nologos -debugconf=Data/debugconf_devkeys.scr"));
  ASSERT_NE(WaitForRace(), nullptr) << "the medium press started no race";
  ASSERT_TRUE(RideToTheScrollAndTakeIt(0));
  ASSERT_NO_FATAL_FAILURE(ShipMenusAndPlay("StoryScrollRide.rec"));
}

}  // namespace
}  // namespace frontier_scroll_ride_tool
