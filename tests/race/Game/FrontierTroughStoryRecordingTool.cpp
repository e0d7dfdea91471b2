// Makes the bundled recording Data/Recordings/FrontierTroughStory.rec: a
// player with the developer keys walks the menus as StoryNewGame.rec does,
// to the story screen's difficulty page and Enter on medium, and rides the
// campaign's Frontier from his spot on the grid up Main Street, turns west
// off it towards the corral, brakes to a stop by the water trough and
// presses the use key over the horseshoe lying there. The menus' part is
// StoryNewGame.rec's own, played by the game; the game records the ride
// from the frame that playback ends, and the two are joined. It is
// disabled: run it by hand after a change that moves the player's quad or
// the walk to the story screen, then check the recording with
// tests/launcher/frontier_trough_story_run.sh:
//   build/release/bin/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierTroughStoryRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/level/level.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/Game/FrontierKeyboardRider.h"
#include "tests/race/Game/MenusThenPlayRecordingTool.h"
#include "tests/race/Game/ShipMadeRecording.h"

namespace frontier_trough_story_tool {
namespace {

constexpr float kTopSpeedKmh = 40.0f;
constexpr float kReachedCm = 300.0f;
// Up the road into town and north along Main Street, then west off it past
// the barrel towards the trough's east end.
constexpr vec3 kTargets[] = {{28150.0f, 0.0f, 14900.0f}, {29500.0f, 0.0f, 21000.0f}, {30000.0f, 0.0f, 27000.0f},
                             {29000.0f, 0.0f, 31000.0f}, {25000.0f, 0.0f, 31000.0f}, {24300.0f, 0.0f, 31000.0f}};
// Where the rider lets go of the throttle and brakes.
constexpr float kBrakeAtX = 24900.0f;

class FrontierTroughStoryRecordingTool : public recording_tools::MenusThenPlayRecordingTool {
 protected:
  // Up Main Street and west off it until the brake point short of the
  // trough, the keys let go there; the frames ridden. The keys wait
  // `settle` frames first.
  int RideOffMainStreet(GameModeKelvo& mode, RaceCarQuad& player, int settle) {
    frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
    bool turned = false;
    int frame = 0;
    for (; frame < 60 * 60; ++frame) {
      const vec3 at = player.GetWorldPosition();
      if (at.z > 30000.0f) turned = true;
      if (turned && at.x < kBrakeAtX) break;
      if (frame >= settle) keys.Steer(mode.IsRacing(), player);
      Frames(1);
    }
    keys.Release();
    return frame;
  }
};

TEST_F(FrontierTroughStoryRecordingTool, DISABLED_WritesTheRecordingOfTheStoryRideToTheTrough) {
  // The menus' part: StoryNewGame.rec up to the press on medium.
  ASSERT_NO_FATAL_FAILURE(
      PlayMenusThenRecord("StoryNewGame.rec", "frame 58\n", "-nologos -debugconf=Data/debugconf_devkeys.scr"));
  GameModeKelvo* mode = WaitForRace();
  ASSERT_NE(mode, nullptr) << "the medium press started no race";
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* horseshoe = dynamic_cast<SecretItem*>(engine::world::RunningLevel()->GetObjectByName("TroughSecret"));
  ASSERT_NE(horseshoe, nullptr);
  const int ride = RideOffMainStreet(*mode, *player, 0);
  StopAndUse(*player);
  const vec3 at = player->GetWorldPosition();
  std::printf("stopped at %.0f, %.0f after %d frames of riding\n", at.x, at.z, ride);
  ASSERT_TRUE(horseshoe->IsTaken()) << "the quad stopped at " << at.x << ", " << at.z;
  ASSERT_NO_FATAL_FAILURE(ShipMenusAndPlay("FrontierTroughStory.rec"));
}

// Makes Data/Recordings/StoryTroughSave.rec, a recording of the Frontier
// without the developer keys, so that its saves are the story's as
// StorySave.rec's are: the same ride off Main Street, past the sensor short
// of the trough that saves the story there.
TEST_F(FrontierTroughStoryRecordingTool, DISABLED_WritesTheRecordingOfTheCampaignRideToTheTroughsAutosave) {
  CopyBundledData();
  levelSwitch = "-input=StoryTroughSave.rec -record";
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  RideOffMainStreet(*mode, *player, 150);
  Frames(60);
  bool saved = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    saved = saved || entry.path().filename() == "autosave_story.sav";
  }
  ASSERT_TRUE(saved) << "the ride wrote no story autosave";
  // The recording starts the campaign list, whose first level is this
  // Frontier, so that its saves name the story's episode; -record takes a
  // level's name only, so the line is written here.
  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "StoryTroughSave.rec"));
  const std::filesystem::path shipped =
      std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings") / "StoryTroughSave.rec";
  const std::string made = recording_tools::ReadText(shipped);
  ASSERT_EQ(made.rfind("Data/Maps/Frontier/Frontier_StartProp.scr\n", 0), 0u) << made.substr(0, 80);
  std::ofstream(shipped, std::ios::binary | std::ios::trunc) << "Data/LevelsSingle.scr" << made.substr(made.find('\n'));
}

}  // namespace
}  // namespace frontier_trough_story_tool
