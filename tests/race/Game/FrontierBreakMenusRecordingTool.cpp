// Makes the bundled recording Data/Recordings/FrontierBreakMenus.rec: the
// game records its own input while a rider at the keyboard rides the whole
// lap of the race's line, up Main Street past the saloon (the bartender's town
// line goes into the log), opens the log with its key (I, as the controls
// file ships it) and closes it again, turns off to the river's bank by the
// ford, answers the level's question there with
// Enter on No, pauses (Escape), asks for the quick load (F6) and answers
// No (Right, Enter), and rides on to the finish. It is disabled:
// run it by hand after a change that moves the player's quad or the
// level's questions, then check the recording with
// tests/launcher/frontier_break_menus_run.sh:
//   build/release/bin/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierBreakMenusRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/Campaign/LogsManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_break_menus_tool {
namespace {

constexpr float kTopSpeedKmh = 60.0f;
constexpr float kReachedCm = 900.0f;
// The race's path points round the lap, with a turn off the ford road to
// the river's bank north-west of the ford, then on over the finish line.
constexpr vec3 kTargets[] = {
    {30000.0f, 0.0f, 14500.0f}, {30000.0f, 0.0f, 59500.0f}, {28500.0f, 0.0f, 62598.1f}, {24000.0f, 0.0f, 63000.0f},
    {-3000.0f, 0.0f, 63000.0f}, {-6000.0f, 0.0f, 60000.0f}, {-6000.0f, 0.0f, 42000.0f}, {-10000.0f, 0.0f, 34000.0f},
    {-6000.0f, 0.0f, 26000.0f}, {-6000.0f, 0.0f, 10500.0f}, {-5598.1f, 0.0f, 6500.0f},
    {-1500.0f, 0.0f, 5000.0f},  {25500.0f, 0.0f, 5000.0f},  {29598.1f, 0.0f, 6500.0f},  {30000.0f, 0.0f, 9000.0f},
    {30000.0f, 0.0f, 20000.0f}};

constexpr int kKeyEnter = 28;
constexpr int kKeyI = 23;
constexpr int kKeyRight = 205;
constexpr int kKeyEscape = 1;
constexpr int kKeyF6 = 64;

class FrontierBreakMenusRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=FrontierBreakMenus.rec -record";
  }
  void Tap(int key, int waitAfter) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1 + waitAfter);
    frame_ += 2 + waitAfter;
  }
  int frame_ = 0;
};

TEST_F(FrontierBreakMenusRecordingTool, DISABLED_WritesTheRecordingOfTheLapThroughTheBreakMenus) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel());
  ASSERT_NE(module, nullptr);
  auto* logs = dynamic_cast<LogsManager*>(module->GetLogsManager());
  ASSERT_NE(logs, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  bool logsRead = false, answered = false, quickLoadAsked = false;
  int answeredAt = 0;
  const size_t logged = logs->GetItems().size();
  for (frame_ = 1; frame_ < 60 * 170 && !player->HasFinishTime();) {
    if (!logsRead && logs->GetItems().size() > logged) {
      keys.Release();
      Tap(kKeyI, 90);
      std::printf("frame %d logs open: %d\n", frame_, module->IsMenuShown() ? 1 : 0);
      Tap(kKeyI, 30);
      logsRead = true;
    } else if (!answered && module->IsYesNoDialogOpen()) {
      keys.Release();
      Frames(60);
      frame_ += 60;
      Tap(kKeyEnter, 30);
      std::printf("frame %d answered: %d\n", frame_, module->IsYesNoDialogOpen() ? 0 : 1);
      answered = true;
      answeredAt = frame_;
    } else if (answered && !quickLoadAsked && frame_ > answeredAt + 120) {
      keys.Release();
      Tap(kKeyEscape, 60);
      Tap(kKeyF6, 60);
      std::printf("frame %d quick load asked: %d\n", frame_, module->IsMenuShown() ? 1 : 0);
      Tap(kKeyRight, 20);
      Tap(kKeyEnter, 60);
      quickLoadAsked = true;
    }
    if (frame_ >= 150) keys.Steer(mode->IsRacing(), *player);
    if (frame_ % 120 == 0) {
      const vec3 at = player->GetWorldPosition();
      std::printf("frame %d at %.0f %.0f %.0f %.1f km/h\n", frame_, at.x, at.y, at.z, player->GetSpeedKmh());
    }
    Frames(1);
    ++frame_;
  }
  keys.Release();
  Frames(300);
  EXPECT_TRUE(logsRead);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(quickLoadAsked);
  EXPECT_TRUE(player->HasFinishTime()) << "the rider finished";
  std::printf("finished at frame %d\n", frame_);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "FrontierBreakMenus.rec"));
}

}  // namespace
}  // namespace frontier_break_menus_tool
