// The player drives: keys go through the engine's devices and the game's
// input controller to the player's quad, the race mode and the level module,
// and the race is watched through the race camera. The game runs as the
// program runs it: the bundled data, the game's own classes, 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoost.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace player_drives_test {
namespace {

constexpr int kThrottleKey = 29;  // Left Ctrl
constexpr int kBoostKey = 42;     // Left Shift
constexpr int kLeftKey = 203;
constexpr int kEscapeKey = 1;
constexpr int kChangeCameraKey = 50;  // M
constexpr int kRecordedThrottleFrame = 150;

class PlayerDrivesGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }

  // From the command line as the program starts, or from the menu, whose
  // loading screen ends before the level runs.
  GameModeKelvo* Boot(bool fromMenu = false) {
    if (fromMenu) {
      BootSingle("Oval");
    } else {
      BootAsTheProgram();
    }
    mode = CurrentRaceMode();
    player = mode ? dynamic_cast<RaceCar*>(mode->GetLocalRacer()) : nullptr;
    return mode;
  }
  void Key(int key, bool down) {
    engine::Devices().InjectKey(key, down);
    Frames(1);
  }
  void RunUntilRacing() {
    RunToStart(mode);
  }
  // The heading of the quad in the ground plane, in radians.
  float Heading() const {
    const vec3 f = player->GetForwardVector();
    return std::atan2(f.x, f.z);
  }

  GameModeKelvo* mode = nullptr;
  RaceCar* player = nullptr;
};

// A recording that holds the throttle from frame 150, as a player on the
// throttle through the countdown: the quad is up to speed soon after the
// start and well away from its spot.
TEST_F(PlayerDrivesGameTest, ARecordedThrottleTakesThePlayersQuadOffAtTheStart) {
  std::string recording = "Data/Maps/Oval/Oval_StartProp.scr\ngrain 25\nvalue 0\nvalue 0\n";
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (frame == kRecordedThrottleFrame) recording += "event 0 -1 29 0 0 1\n";
    recording += "frame\n";
  }
  CopyBundledData();
  WriteDataFile("Data/Recordings/Throttle.rec", recording);
  levelSwitch = "-input=Data/Recordings/Throttle.rec -play -level";
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(player, nullptr);
  const vec3 spot = player->GetWorldPosition();
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());
  float top = 0.0f;
  for (int i = 0; i < 5 * 60; ++i) {
    Frames(1);
    top = std::max(top, player->GetSpeedKmh());
  }
  EXPECT_GT(top, 60.0f);
  EXPECT_GT((player->GetWorldPosition() - spot).Length(), 5000.0f);
}

// Keyboard preset 1 steers on the left stick and pad preset 1 has the
// throttle on the right trigger: a recording of the pad alone takes the quad
// off at the start and turns it left, as the keys do.
TEST_F(PlayerDrivesGameTest, ARecordedPadTriggerAndStickDriveAndSteerTheQuad) {
  // Three seconds into the race, the film's frames and the countdown before it.
  constexpr int kSteerFrom =
      static_cast<int>((test_support::kOvalFilmSeconds + test_support::kOvalStartSeconds + 3.0) * 60);
  constexpr int kSteerFrames = 60;
  constexpr const char* kRightTriggerFull = "event 4 0 5 1 0 0\n";
  constexpr const char* kLeftStickLeft = "event 4 0 0 -1 0 0\n";
  constexpr const char* kLeftStickCentre = "event 4 0 0 0 0 0\n";
  std::string recording = "Data/Maps/Oval/Oval_StartProp.scr\ngrain 25\nvalue 1\nvalue 1\n";
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (frame == kRecordedThrottleFrame) recording += kRightTriggerFull;
    if (frame == kSteerFrom) recording += kLeftStickLeft;
    if (frame == kSteerFrom + kSteerFrames) recording += kLeftStickCentre;
    recording += "frame\n";
  }
  CopyBundledData();
  WriteDataFile("Data/Recordings/Pad.rec", recording);
  levelSwitch = "-input=Data/Recordings/Pad.rec -play -level";
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(player, nullptr);
  const vec3 spot = player->GetWorldPosition();
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());
  ASSERT_LT(engine::capture::Capture().frames, kSteerFrom) << "the race starts before the steering";
  while (engine::capture::Capture().frames < kSteerFrom) Frames(1);
  EXPECT_GT(player->GetSpeedKmh(), 30.0f) << "the trigger is the throttle";
  EXPECT_GT((player->GetWorldPosition() - spot).Length(), 2000.0f);
  const vec3 leftSide = player->GetLeftVector();
  const vec3 before = player->GetForwardVector();
  while (engine::capture::Capture().frames < kSteerFrom + kSteerFrames) Frames(1);
  const vec3 after = player->GetForwardVector();
  EXPECT_GT(Dot(after - before, leftSide), 0.05f) << "the stick pushed left turns the quad to its left";
  ASSERT_NE(g_pGameInputController, nullptr);
  EXPECT_EQ(g_pGameInputController->GetLastDevice(), 0);
}

// The bundled recording rides the whole race; from the first racing frame
// the race is seen through the race camera following the player.
TEST_F(PlayerDrivesGameTest, TheBundledRecordingRidesTheRaceSeenThroughTheRaceCamera) {
  CopyBundledData();
  levelSwitch = "-input=Data/Recordings/OvalLap.rec -play -level";
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(player, nullptr);
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());
  auto* module = dynamic_cast<BrimelModule*>(g_RunningLevel.level);
  ASSERT_NE(module, nullptr);
  CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(module->GetMainCamera(), static_cast<IBaseCamera*>(race));
  EXPECT_EQ(race->GetTarget(), static_cast<IGSObject*>(player));
  for (int i = 0; i < 120 * 60 && !player->HasFinished(); ++i) Frames(1);
  EXPECT_TRUE(player->HasFinished());
  EXPECT_EQ(module->GetMainCamera(), static_cast<IBaseCamera*>(race));
  // The ride crosses the Oval's four boost gates on each of its three laps,
  // and every one of them counts.
  EXPECT_EQ(player->GetAirborneGateCount(), 12);
}

// Keys pressed live reach the quad, the race camera and the level module.
TEST_F(PlayerDrivesGameTest, KeysSteerBoostChangeTheViewAndAskForTheInGameMenu) {
  // The level is loaded from a menu, which Escape goes back to.
  names.names["KelvoMenu"] = &kelvo_test::TestMainMenu::s_RTTI;
  names.names["MainMenuModule"] = &kelvo_test::TestMainMenu::s_RTTI;
  CopyBundledData();
  ASSERT_NE(Boot(true), nullptr);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(g_RunningLevel.level, nullptr) << "the level module publishes its running level";
  ASSERT_NE(g_pGameInputController, nullptr);
  EXPECT_TRUE(g_pGameInputController->IsInputAllowed());

  // Held through the countdown, the throttle takes the quad off at the start.
  Key(kThrottleKey, true);
  RunUntilRacing();
  ASSERT_TRUE(mode->IsRacing());
  CarCameraOffRoad* race = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(race, nullptr);
  auto* module = dynamic_cast<BrimelModule*>(g_RunningLevel.level);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetMainCamera(), static_cast<IBaseCamera*>(race)) << "the race is seen through the race camera";
  EXPECT_EQ(race->GetTarget(), static_cast<IGSObject*>(player));
  for (int i = 0; i < 3 * 60; ++i) Frames(1);
  EXPECT_GT(player->GetSpeedKmh(), 30.0f);

  // Left turns the quad to its left: its heading turns toward its left side.
  const vec3 leftSide = player->GetLeftVector();
  const vec3 before = player->GetForwardVector();
  Key(kLeftKey, true);
  for (int i = 0; i < 60; ++i) Frames(1);
  Key(kLeftKey, false);
  const vec3 after = player->GetForwardVector();
  EXPECT_GT(Dot(after - before, leftSide), 0.05f);

  // The boost key spends boost (the rider is given a full tank: earning it
  // is the feats' business).
  player->m_Nitro = player->GetNitroCapacity();
  const float boost = player->GetNitro();
  ASSERT_GT(boost, 0.0f);
  Key(kBoostKey, true);
  for (int i = 0; i < 30; ++i) Frames(1);
  Key(kBoostKey, false);
  EXPECT_LT(player->GetNitro(), boost);

  // The change-camera key flips the race camera between its two race views.
  const int view = race->GetRaceView();
  Key(kChangeCameraKey, true);
  Key(kChangeCameraKey, false);
  EXPECT_NE(race->GetRaceView(), view);
  Key(kChangeCameraKey, true);
  Key(kChangeCameraKey, false);
  EXPECT_EQ(race->GetRaceView(), view);

  // Escape reaches the level module, which breaks off to the menu that
  // loaded the level.
  EXPECT_FALSE(module->IsBreakSet());
  Key(kEscapeKey, true);
  Key(kEscapeKey, false);
  EXPECT_TRUE(module->IsBreakSet());
}

// The bundled boost lap holds Left Shift from its 400th frame: the feats the
// player lands fill the tank, the held key spends it, and the plain lap's
// player never boosts. The two laps do not end alike.
TEST_F(PlayerDrivesGameTest, TheBoostLapFillsTheTankFromFeatsAndTheHeldKeySpendsIt) {
  struct Lap {
    bool filledWhileIdle = false;   // the tank rose with the boost off
    bool spentWhileBoosting = false;  // and fell with it on
    float finish = 0.0f;
  };
  const auto ride = [this](const char* recording) {
    Lap lap;
    CopyBundledData();
    levelSwitch = std::string("-input=") + recording + " -play -level";
    if (!Boot() || !player) return lap;
    float before = player->GetNitro();
    for (int i = 0; i < 80 * 60 && !player->HasFinished(); ++i) {
      Frames(1);
      const float now = player->GetNitro();
      if (now > before && !player->IsNitroActive()) lap.filledWhileIdle = true;
      if (now < before && player->IsNitroActive()) lap.spentWhileBoosting = true;
      before = now;
    }
    lap.finish = player->GetFinishTime();
    return lap;
  };
  const Lap plain = ride("Data/Recordings/OvalLap.rec");
  TearDown();
  SetUp();
  const Lap boosted = ride("Data/Recordings/OvalLapBoost.rec");

  EXPECT_FALSE(plain.spentWhileBoosting) << "no boost key, no boost";
  EXPECT_GT(plain.finish, 0.0f);
  EXPECT_TRUE(boosted.filledWhileIdle);
  EXPECT_TRUE(boosted.spentWhileBoosting);
  EXPECT_NE(boosted.finish, plain.finish);
}

// The boost gauge as the player sees it on the boost lap: shown while the
// race runs, it reads the tank the feats fill and the held key empties (the
// engine's global nitro value, 0.8333 for an empty tank and 0 for a full
// one), and the UI dump shows it so at the fullest moment.
TEST_F(PlayerDrivesGameTest, TheBoostGaugeShowsTheTankTheFeatsFillAndTheKeyEmpties) {
  CopyBundledData();
  levelSwitch = "-input=Data/Recordings/OvalLapBoost.rec -play -level";
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(player, nullptr);
  HUDManagerKelvo* hud = mode->GetHUDManager();
  HUDKelvoBoost* gauge = hud ? hud->GetBoost() : nullptr;
  ASSERT_NE(gauge, nullptr);
  RunUntilRacing();
  const float capacity = player->GetNitroCapacity();
  ASSERT_GT(capacity, 0.0f);
  int hiddenFrames = 0;
  float fullest = 0.0f;
  float worstMismatch = 0.0f;
  bool emptiedWhileBoosting = false;
  std::string fullestDump;
  for (int i = 0; i < 80 * 60 && !player->HasFinished() && mode->IsRacing(); ++i) {
    Frames(1);
    hiddenFrames += !gauge->IsVisible();
    const float level = engine::Tools().GetGlobalShaderFloat(HUDKelvoBoost::kLevelValue);
    const float shown = (1.0f - level) / 0.8333333f - 0.2f;
    worstMismatch = std::max(worstMismatch, std::fabs(shown - player->GetNitro() / capacity));
    if (shown > fullest) {
      fullest = shown;
      fullestDump = engine::ui::DumpUI();
    }
    if (fullest > 0.0f && shown < 0.5f * fullest && player->IsNitroActive()) emptiedWhileBoosting = true;
  }
  EXPECT_EQ(hiddenFrames, 0) << "the gauge showed all race";
  EXPECT_LT(worstMismatch, 0.02f) << "the gauge read the tank";
  EXPECT_GT(fullest, 0.02f) << "the feats filled the tank";
  EXPECT_TRUE(emptiedWhileBoosting) << "the held key emptied it";
  EXPECT_NE(fullestDump.find("HUDKelvoBoost \"HUDKelvoBoost\" visible=1"), std::string::npos) << fullestDump;
}

}  // namespace
}  // namespace player_drives_test
