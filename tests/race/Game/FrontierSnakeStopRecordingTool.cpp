// Makes the bundled recording Data/Recordings/stop_by_snake.rec: the game
// records its own input while a rider at the keyboard, once the race is
// on, leaves his spot by the start, swings right round the meadow and
// lets the quad roll to a stop a metre and a half from the rattlesnake by
// the trail, then waits there with his hands off the keys. It is disabled:
// run it by hand after a change that moves the player's quad or the snake,
// then check the recording with `make run RUN_ARGS="-seconds 40 -level
// Frontier -input=Data/Recordings/stop_by_snake.rec -play -dump-world-at
// 1500,2100 -dump-world-filter Snake"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierSnakeStopRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>

#include "games/RoriRUR/Game/World/Fauna/Snake.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_snake_stop_tool {
namespace {

constexpr float kTopSpeedKmh = 7.0f;
constexpr float kReachedCm = 120.0f;
// North off the spot, then a right turn down onto the snake from its north-west.
constexpr vec3 kTargets[] = {{31560.0f, 0.0f, 7850.0f}, {31760.0f, 0.0f, 7560.0f}, {31950.0f, 0.0f, 7350.0f}};
// Let go once this near the snake: the quad rolls on a little.
constexpr float kLetGoCm = 300.0f;

class FrontierSnakeStopRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=stop_by_snake.rec -record";
  }
};

TEST_F(FrontierSnakeStopRecordingTool, DISABLED_WritesTheRecordingOfTheStopByTheRattlesnake) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  ILevel* level = engine::world::RunningLevel();
  auto* snake = level ? dynamic_cast<Snake*>(level->GetObjectByName("StartRattlesnake")) : nullptr;
  ASSERT_NE(snake, nullptr);
  const vec3 lies = snake->GetWorldPosition();
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 0;
  for (; frame < 60 * 40; ++frame) {
    const vec3 at = player->GetWorldPosition();
    if (mode->IsRacing()) {
      if (vec3(at.x - lies.x, 0.0f, at.z - lies.z).Length() < kLetGoCm) break;
      keys.Steer(true, *player);
    }
    Frames(1);
  }
  keys.Release();
  for (int i = 0; i < 10; ++i) {
    Frames(60);
    const vec3 at = player->GetWorldPosition();
    std::printf("%d: quad %.1f, %.1f  snake %.1f, %.1f  bites=%d\n", frame + 60 * (i + 1), at.x, at.z,
                snake->GetWorldPosition().x, snake->GetWorldPosition().z, snake->GetBites());
  }
  const vec3 d = player->GetWorldPosition() - lies;
  ASSERT_LT(d.Length(), 200.0f) << "the quad stopped out of the snake's reach";
  EXPECT_LT((snake->GetWorldPosition() - lies).Length(), 1.0f) << "the quad shoved the snake";

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "stop_by_snake.rec"));
}

}  // namespace
}  // namespace frontier_snake_stop_tool
