// The replay bar on the booted Oval: the race's own replay, brought up by the
// developer's playback key over a finished race, driven by its buttons
// through the UI and by the pad, and put away again by the race mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "race/Replay/Replay.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/HUDScreen.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "race/Menus/KelvoMenuInGameReplay.h"
#include "ui/Widgets/UIButton.h"

namespace replay_bar_test {
namespace {

std::string Element(const char* cls, const char* name, float x) {
  return std::string("element(\"") + cls + "\", \"" + name + "\") {\n pos(" + std::to_string(x) +
         ", 600.0)\n size(60.0, 40.0)\n}\n";
}

// The bar's layout as the menus register it.
std::string BarLayout() {
  std::string layout =
      "!screen(s)\n!element(s, s)\n!pos(f, f)\n!size(f, f)\n"
      "screen(\"KelvoMenuInGameReplay\")\n";
  layout += Element("IUIImage", "ID_ReplayInsideBar", 0.0f) + Element("IUIImage", "PlayIcon", 0.0f);
  float x = 100.0f;
  for (const char* button : {"KB_Pause", "KB_Back", "KB_Bwd", "KB_Fwd", "KB_SBwd", "KB_Fwd2"}) {
    layout += Element("UIButton", button, x);
    x += 80.0f;
  }
  for (const char* hint : {"ID_Pause", "ID_Back", "ID_Forward", "ID_Rewind"}) layout += Element("IUIGroup", hint, 0.0f);
  return layout;
}

constexpr int kKeyR = 0x13;
constexpr int kPadPause = 0xF02, kPadBack = 0xF01;
constexpr float kStep = 0.02f;

class ReplayBarGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.erase("Replay");
    UseGameRace();
    ownDataFiles.emplace_back("Data/menu/scr/GameMenuInGameReplay.xui", BarLayout());
    UIButton::ResetSharedState();
  }
  void TearDown() override {
    g_DeveloperOptions.EnableDebugKeys = false;
    g_DeveloperOptions.ForceGamepadInput = false;
    ui.reset();
    UIButton::ResetSharedState();
    OvalRaceFixture::TearDown();
  }
  // The Oval raced for two seconds with the bar's screen registered as the
  // menus register it; false when the game did not stand.
  bool Boot() {
    mode = BootGameOval(1);
    if (!mode || !Module()) return false;
    barId = Module()->RegisterUIScreen("data\\menu\\scr\\GameMenuInGameReplay.xui", 1, 0, "", -1);
    RunToStart(mode);
    replay = dynamic_cast<Replay*>(FindLiveObjectOfClass("Replay"));
    hud = mode->GetHUDManager();
    RunRace(mode, 4.0f);
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return replay && hud && hud->GetFirstHUDScreen() && mode->IsRacing();
  }
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  void Pad(int button) {
    engine::Devices().InjectJoyButton(0, button, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, button, false);
    Frames(1);
  }
  // The developer's R twice: the recording ends, then plays back paused
  // with the bar up (the rest of the field's times are made up, so the race
  // is over).
  KelvoMenuInGameReplay* PlayBackWithTheBar() {
    g_DeveloperOptions.EnableDebugKeys = true;
    Press(kKeyR);
    Press(kKeyR);
    return dynamic_cast<KelvoMenuInGameReplay*>(Module()->GetUIScreen(barId));
  }
  // The speed the mode picks in a frame reaches the replay the frame after.
  float SettledSpeed() {
    Frames(1);
    return Speed();
  }
  // The replay's step per frame over the playback speed.
  float Speed() {
    Frames(1);
    return replay->GetTimeStep() / kStep;
  }
  void Click(const char* button) {
    ASSERT_TRUE(ui->ClickElement((std::string("GameMenuInGameReplay/") + button).c_str())) << button;
  }
  static std::string Icon(KelvoMenuInGameReplay* bar) {
    auto* icon = dynamic_cast<IUIImage*>(bar->FindElement("PlayIcon", false));
    return icon ? icon->GetTexture() : "";
  }

  GameModeKelvo* mode = nullptr;
  Replay* replay = nullptr;
  HUDManagerKelvo* hud = nullptr;
  std::unique_ptr<ui_driver::UIDriver> ui;
  int barId = -1;
};

TEST_F(ReplayBarGameTest, ThePlaybackKeyBringsUpTheBarWhoseButtonsPickTheWayAndTheSpeed) {
  ASSERT_TRUE(Boot());
  mode->ToggleReplayMenu();
  EXPECT_FALSE(Module()->IsUIScreenVisible(barId)) << "not while the race runs";
  EXPECT_TRUE(hud->IsShown());
  KelvoMenuInGameReplay* bar = PlayBackWithTheBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(replay->GetReplayMode(), replay::kPlaying);
  EXPECT_TRUE(Module()->IsUIScreenVisible(barId));
  EXPECT_TRUE(mode->IsReplayMenuShown());
  EXPECT_FALSE(hud->IsShown());
  EXPECT_FALSE(hud->GetFirstHUDScreen()->IsVisible()) << "the bar takes the HUD's place at once";
  EXPECT_TRUE(replay->IsPaused()) << "the developer's playback waits";
  Frames(15);
  EXPECT_EQ(Icon(bar), KelvoMenuInGameReplay::kPlayIcon);

  // Fast forward from the pause resumes first; fast backward turns it round.
  Click("KB_Fwd");
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_NEAR(Speed(), 3.0f, 1e-3f);
  Frames(20);
  Click("KB_Bwd");
  EXPECT_NEAR(Speed(), -3.0f, 1e-3f);
  Click("KB_Fwd2");
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
  Click("KB_SBwd");
  EXPECT_NEAR(Speed(), -1.0f, 1e-3f);

  // Pause and resume flip the icon; resuming always plays forward at 1.
  Click("KB_Pause");
  EXPECT_TRUE(replay->IsPaused());
  Frames(15);
  EXPECT_EQ(Icon(bar), KelvoMenuInGameReplay::kPlayIcon);
  Click("KB_Pause");
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_EQ(Icon(bar), KelvoMenuInGameReplay::kPauseIcon);
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);

  // Played to its end the progress bar is full; the replay then starts over.
  auto* progress = dynamic_cast<IUIImage*>(bar->FindElement("ID_ReplayInsideBar", false));
  ASSERT_NE(progress, nullptr);
  float widest = 0.0f;
  for (int i = 0; i < 400 && replay->GetCurrentTime() > 0.0f; ++i) {
    Frames(1);
    widest = std::max(widest, progress->GetScale().x);
  }
  EXPECT_GT(widest, KelvoMenuInGameReplay::kBarScale * 0.9f);
  EXPECT_LE(widest, KelvoMenuInGameReplay::kBarScale + 1e-3f);

  // The race mode puts the bar away and gives the HUD back.
  ASSERT_TRUE(mode->IsRaceFinished());
  mode->ToggleReplayMenu();
  EXPECT_FALSE(Module()->IsUIScreenVisible(barId));
  EXPECT_FALSE(mode->IsReplayMenuShown());
  EXPECT_TRUE(hud->IsShown());
  mode->ToggleReplayMenu();
  EXPECT_TRUE(Module()->IsUIScreenVisible(barId)) << "and brings it up again";
  EXPECT_TRUE(mode->IsReplayMenuShown());
}

// With a pad only the pad's hints show and the buttons take no press; the
// pad pauses, its start/stop action presses pause, and back leaves the bar.
TEST_F(ReplayBarGameTest, WithAPadTheHintsShowAndThePadsButtonsPauseAndLeave) {
  ASSERT_TRUE(Boot());
  g_DeveloperOptions.ForceGamepadInput = true;
  KelvoMenuInGameReplay* bar = PlayBackWithTheBar();
  ASSERT_NE(bar, nullptr);
  for (const char* hint : {"ID_Pause", "ID_Back", "ID_Forward", "ID_Rewind"}) {
    IUIElement* shown = bar->FindElement(hint, false);
    ASSERT_NE(shown, nullptr) << hint;
    EXPECT_TRUE(shown->IsVisible()) << hint;
  }
  auto* fast = dynamic_cast<UIButton*>(bar->FindElement("KB_Fwd", false));
  ASSERT_NE(fast, nullptr);
  EXPECT_FALSE(fast->IsVisible());
  EXPECT_TRUE(fast->IsDisabled());
  ui->ClickElement("GameMenuInGameReplay/KB_Fwd");
  EXPECT_TRUE(replay->IsPaused()) << "a hidden button takes no press";

  Pad(kPadPause);
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
  mode->OnInputAction(16, 1.0f);
  EXPECT_TRUE(replay->IsPaused()) << "the start/stop action presses the pause button";
  mode->OnInputAction(16, 1.0f);
  EXPECT_FALSE(replay->IsPaused());

  Pad(kPadBack);
  EXPECT_FALSE(Module()->IsUIScreenVisible(barId));
  EXPECT_FALSE(mode->IsReplayMenuShown());
  EXPECT_FALSE(mode->IsReplaySpeedControlActive());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
}

// The held replay inputs: nothing under 0.2 moves the speed until an input
// took over once; then the fast pair gives three times its difference and
// the play input its sign.
TEST_F(ReplayBarGameTest, TheHeldReplayInputsPickTheSpeedOnceOneTookOver) {
  ASSERT_TRUE(Boot());
  ASSERT_NE(PlayBackWithTheBar(), nullptr);
  Module()->HideUIScreen(barId);
  replay->SetPaused(false);
  replay->SetPlaybackSpeed(1.0f);
  Frames(50);
  mode->SetReplayMenuShown(true);
  replay->SetPlaybackSpeed(2.0f);
  // The bar's own forward press is let go of: every input rests.
  mode->OnInputAction(12, 0.1f);
  mode->OnInputAction(13, 0.1f);
  EXPECT_NEAR(SettledSpeed(), 2.0f, 1e-3f) << "a resting stick";
  EXPECT_FALSE(mode->IsReplaySpeedControlActive());
  struct Case {
    int action;
    float value;
    float speed;
  };
  const Case cases[] = {{13, 0.5f, 1.5f}, {15, 0.5f, 1.5f}, {13, 0.0f, -1.5f}, {12, 0.1f, -1.5f},
                        {14, 0.7f, -1.0f}, {12, 0.3f, 1.0f}, {13, 0.1f, 1.0f}};
  for (const Case& c : cases) {
    mode->OnInputAction(c.action, c.value);
    EXPECT_NEAR(SettledSpeed(), c.speed, 1e-3f) << c.action << " " << c.value;
    EXPECT_TRUE(mode->IsReplaySpeedControlActive());
  }
}

}  // namespace
}  // namespace replay_bar_test
