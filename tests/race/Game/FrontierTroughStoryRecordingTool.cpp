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
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/input_capture.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierKeyboardRider.h"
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
constexpr int kBrakeKey = 57;  // Space: backward, the brake, in the first keyboard preset
constexpr const char* kMenusPart = "trough_story_menus.rec";
constexpr const char* kRidePart = "trough_story_ride.rec";
constexpr const char* kShipped = "FrontierTroughStory.rec";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FrontierTroughStoryRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  std::filesystem::path Out() const { return dir_ / "data" / "out"; }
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
  CopyBundledData();
  // The menus' part: StoryNewGame.rec up to the press on medium.
  const std::string walk = BundledDataText("Data/Recordings/StoryNewGame.rec");
  const size_t cut = walk.find("frame 58\n");
  ASSERT_NE(cut, std::string::npos) << "StoryNewGame.rec no longer waits 58 frames after medium";
  const std::string menus = walk.substr(0, cut);
  // Written where the game writes, which is where it reads the player's
  // own files from; the player saw the game's first start, so the menus
  // open on the main menu.
  for (const std::filesystem::path& out : {dir_, Out()}) {
    std::filesystem::create_directories(out);
    std::ofstream(out / kMenusPart, std::ios::binary) << menus;
    std::ofstream(out / "FirstRun.scr", std::ios::binary) << "";
  }
  levelSwitch = std::string("-nologos -debugconf=Data/debugconf_devkeys.scr -input=") + kMenusPart + " -play";
  BootWithLevel("");
  int frame = 0;
  while (engine::capture::Capture().mode != engine::capture::Mode::kPlaying && frame < 60 * 30) Frames(1), ++frame;
  ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kPlaying) << "the menus' part never played";
  while (engine::capture::Capture().mode == engine::capture::Mode::kPlaying && frame < 60 * 60) Frames(1), ++frame;
  ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kNone) << "the menus' part never ended";
  g_pGame->EnableInputRecording(kRidePart, g_GameDeveloperState.RecordingFrameRate, "");

  GameModeKelvo* mode = nullptr;
  for (int i = 0; i < 60 * 30 && !(mode && mode->GetLocalRacer()); ++i) {
    Frames(1);
    mode = CurrentRaceMode();
  }
  ASSERT_NE(mode, nullptr) << "the medium press started no race";
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* horseshoe = dynamic_cast<SecretItem*>(engine::world::RunningLevel()->GetObjectByName("TroughSecret"));
  ASSERT_NE(horseshoe, nullptr);
  const int ride = RideOffMainStreet(*mode, *player, 0);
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
  std::printf("stopped at %.0f, %.0f after %d frames of riding, %.1f km/h\n", at.x, at.z, ride,
              player->GetSpeedKmh());
  const int useKey = ControlLoadSave::GetKey(ControlLoadSave::kUse);
  engine::Devices().InjectKey(useKey, true);
  Frames(1);
  engine::Devices().InjectKey(useKey, false);
  Frames(120);
  ASSERT_TRUE(horseshoe->IsTaken()) << "the quad stopped at " << at.x << ", " << at.z;

  // The ride's frames follow the menus' part and the frame its playback
  // ended in; the ride's own header (its blank level line and grain) goes.
  std::string made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == kRidePart) made = ReadText(entry.path());
  }
  ASSERT_FALSE(made.empty()) << "the game wrote no " << kRidePart;
  const size_t body = made.find('\n', made.find('\n') + 1);
  ASSERT_NE(body, std::string::npos);
  const std::filesystem::path shipped =
      std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings") / kShipped;
  std::ofstream(shipped, std::ios::binary | std::ios::trunc) << menus << "frame\n" << made.substr(body + 1);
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
  const std::string made = ReadText(shipped);
  ASSERT_EQ(made.rfind("Data/Maps/Frontier/Frontier_StartProp.scr\n", 0), 0u) << made.substr(0, 80);
  std::ofstream(shipped, std::ios::binary | std::ios::trunc) << "Data/LevelsSingle.scr" << made.substr(made.find('\n'));
}

}  // namespace
}  // namespace frontier_trough_story_tool
