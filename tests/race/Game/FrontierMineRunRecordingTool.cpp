// Makes the bundled recording Data/Recordings/mine_run.rec: the game records
// its own input while a rider at the keyboard heads from his spot on the
// grid north-west across the plain, clear of the track, to the stable's
// bend, and rides over the mine hidden there. It is disabled: run it by
// hand after a change that moves the player's quad or the mine, then check
// the recording with `make run RUN_ARGS="-seconds 60 -level Frontier
// -input=mine_run.rec -play -dump-world-at 1200,1260,1320"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierMineRunRecordingTool.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/Props/Explosives/Explosives.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/services/devices.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_mine_tool {
namespace {

constexpr float kTopSpeedKmh = 65.0f;
constexpr float kReachedCm = 200.0f;
// Lined up 25 m short of the mine, straight over it and on along the same
// line, so the quad crosses it square and clear of the kegs.
constexpr vec3 kTargets[] = {{26025.0f, 0.0f, 19225.0f}, {25000.0f, 0.0f, 21500.0f}, {24180.0f, 0.0f, 23320.0f}};

class FrontierMineRunRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=mine_run.rec -record";
  }
};

TEST_F(FrontierMineRunRecordingTool, DISABLED_WritesTheRecordingOfTheRiderOverTheStableMine) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  ILevel* level = engine::world::RunningLevel();
  auto* mine = level ? dynamic_cast<LandMine*>(level->GetObjectByName("StableMine")) : nullptr;
  ASSERT_NE(mine, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 40 && !mine->IsClicked(); ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    Frames(1);
  }
  keys.Release();
  Frames(120);
  const vec3 end = player->GetWorldPosition();
  ASSERT_TRUE(mine->IsClicked()) << "the mine never clicked; the quad stopped at " << end.x << ", " << end.z;
  std::printf("clicked at frame %d\n", frame);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "mine_run.rec"));
}

}  // namespace
}  // namespace frontier_mine_tool
