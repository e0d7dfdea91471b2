// The replay bar in the booted program on the Oval: the simple-race result
// screen's Replay, pressed by key once the race is over, brings the bar up
// over the track in the HUD's place and plays the race back; its buttons
// drive the replay and its Back (or Escape) returns to the result screen.
// The developer's playback key brings it up paused; a pad gets the hints
// and its own buttons; the race mode's held replay inputs pick the speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/devices.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/HUDScreen.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/InGame/KelvoMenuInGameReplay.h"
#include "race/Menus/Results/MenuInGameResultSimpleRace.h"
#include "race/Replay/Replay.h"
#include "tests/race/Menus/Results/ResultMenuFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "tests/support/ui/UIDriver.h"

namespace replay_bar_test {
namespace {

constexpr int kKeyR = 0x13;
constexpr int kEscape = 1, kEnter = 28, kRight = 205;
constexpr int kPadPause = 0xF02, kPadBack = 0xF01;
constexpr const char* kBar = "GameMenuInGameReplay/";

class ReplayBarGameTest : public result_menu_test::ResultMenuFixture {
 protected:
  void TearDown() override {
    g_DeveloperOptions.EnableDebugKeys = false;
    g_DeveloperOptions.ForceGamepadInput = false;
    ResultMenuFixture::TearDown();
  }
  // The program on the Oval, its race running.
  bool BootRacing() {
    BootMenus();
    mode = CurrentRaceMode();
    if (!mode || !menu) return false;
    replay = dynamic_cast<Replay*>(mode->GetRaceReplay());
    hud = mode->GetHUDManager();
    return replay && hud && ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 30);
  }
  // The player never rides off: the field finishes, the race's forced end
  // gives the player a made-up time, and the result table comes up with
  // its buttons.
  bool RunToResultTable() {
    if (!ui->RunUntil([this] { return mode->GetRaceState() >= race_mode::kFinished; }, 60 * 200)) return false;
    return ui->RunUntil([this] { return ReplayButtonReady(); }, 60 * 15);
  }
  bool ReplayButtonReady() const {
    const int table = g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE;
    auto* button = dynamic_cast<UIButton*>(ui->Find("MenuInGameResultSimpleRace/G_KBMenu/KB_Replay"));
    return IsUIScreenVisibleAndIdle(table) && button && button->IsActuallyVisible() && !button->IsDisabled();
  }
  static int BarId() { return g_KelvoMenuScreenIds._UI_INGAME_REPLAY; }
  KelvoMenuInGameReplay* Bar() const {
    return dynamic_cast<KelvoMenuInGameReplay*>(menu->GetUIScreen(BarId(), false));
  }
  bool BarUp() { return ui->RunUntil([] { return IsUIScreenVisibleAndIdle(BarId()); }, 60 * 3); }
  bool TableBack() {
    return ui->RunUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE); }, 60 * 3);
  }
  void Press(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  void Pad(int button) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectJoyButton(0, button, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, button, false);
    Frames(1);
  }
  void Click(const char* button) {
    ASSERT_TRUE(ui->ClickElement((std::string(kBar) + button).c_str())) << button;
  }
  // The replay's step per frame over the frame: its playback speed. The
  // speed the mode picks in a frame reaches the replay the frame after.
  float Speed() {
    Frames(2);
    return replay->GetTimeStep() / static_cast<float>(engine::FrameLoop().GetStep());
  }
  std::string Icon() const {
    auto* icon = dynamic_cast<IUIImage*>(Bar()->FindElement("PlayIcon", false));
    return icon ? icon->GetTexture() : "";
  }
  float Progress() const {
    auto* bar = dynamic_cast<IUIImage*>(Bar()->FindElement("ID_ReplayInsideBar", false));
    return bar ? bar->GetScale().x : -1.0f;
  }
  // Four seconds into the race, the developer's R twice: the recording
  // ends, then plays back paused with the bar up.
  bool PlayBackWithTheDeveloperKey() {
    ui->Advance(4.0);
    g_DeveloperOptions.EnableDebugKeys = true;
    Press(kKeyR);
    Press(kKeyR);
    return BarUp();
  }

  GameModeKelvo* mode = nullptr;
  Replay* replay = nullptr;
  HUDManagerKelvo* hud = nullptr;
};

TEST_F(ReplayBarGameTest, TheResultTablesReplayPlaysTheRaceUnderTheBarAndBackReturnsToTheTable) {
  ASSERT_TRUE(BootRacing());
  ASSERT_TRUE(RunToResultTable());
  EXPECT_NE(replay->GetReplayMode(), replay::kPlaying);

  // By key: the focus stands on Continue, Replay is its right neighbour.
  ASSERT_EQ(ui->FocusPath(), "MenuInGameResultSimpleRace/G_KBMenu/KB_Continue");
  Press(kRight);
  ASSERT_EQ(ui->FocusPath(), "MenuInGameResultSimpleRace/G_KBMenu/KB_Replay");
  Press(kEnter);
  ASSERT_TRUE(BarUp());
  KelvoMenuInGameReplay* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetLevel(), menu) << "the menu module shows it, from the data's layout";
  EXPECT_EQ(menu->GetCurrentScreenId(), BarId());
  EXPECT_FALSE(menu->IsUIScreenVisible(g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE));
  EXPECT_FALSE(menu->IsUIScreenVisible(g_MainMenuScreenIds._UI_MENU_BACKGROUND)) << "the track shows behind it";
  EXPECT_FALSE(hud->IsShown());
  EXPECT_TRUE(mode->IsReplayMenuShown());
  ASSERT_EQ(replay->GetReplayMode(), replay::kPlaying);
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);

  // The bar fills as the replay plays, a quarter second at a time.
  ui->Advance(0.5);
  const float early = Progress();
  ui->Advance(1.0);
  EXPECT_GT(early, 0.0f);
  EXPECT_GT(Progress(), early);
  EXPECT_NEAR(Progress(), replay->GetPlaybackTime() * KelvoMenuInGameReplay::kBarScale / replay->GetEndTime(), 0.5f);
  EXPECT_EQ(Icon(), KelvoMenuInGameReplay::kPauseIcon);

  // The buttons act on the replay: fast forward, pause, resume at 1.
  Click("KB_Fwd");
  EXPECT_NEAR(Speed(), 3.0f, 1e-3f);
  Click("KB_Pause");
  EXPECT_TRUE(replay->IsPaused());
  ui->Advance(0.3);
  EXPECT_EQ(Icon(), KelvoMenuInGameReplay::kPlayIcon);
  const float held = Progress();
  ui->Advance(0.5);
  EXPECT_FLOAT_EQ(Progress(), held) << "a paused replay stands";
  Click("KB_Pause");
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_EQ(Icon(), KelvoMenuInGameReplay::kPauseIcon);
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
  Click("KB_SBwd");
  EXPECT_NEAR(Speed(), -1.0f, 1e-3f);

  // Back shows the result table again; the replay goes on at its own pace.
  Click("KB_Back");
  ASSERT_TRUE(TableBack());
  EXPECT_FALSE(menu->IsUIScreenVisible(BarId()));
  EXPECT_EQ(menu->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE);
  EXPECT_FALSE(mode->IsReplayMenuShown());
  EXPECT_FALSE(mode->IsReplaySpeedControlActive());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
  // A hidden bar's back goes nowhere.
  bar->OnBack();
  ui->Tick(30);
  EXPECT_EQ(menu->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE);

  // Replay again, and Escape is the bar's back too.
  ASSERT_TRUE(ui->RunUntil([this] { return ReplayButtonReady(); }, 60 * 3));
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Replay"));
  ASSERT_TRUE(BarUp());
  EXPECT_TRUE(mode->IsReplayMenuShown());
  Press(kEscape);
  ASSERT_TRUE(TableBack());
  EXPECT_FALSE(menu->IsUIScreenVisible(BarId()));
  EXPECT_FALSE(mode->IsReplayMenuShown());
}

// The pad's panel of the result table has its own Replay: it too plays the
// race back under the bar.
TEST_F(ReplayBarGameTest, ThePadPanelsReplayPlaysTheRaceBackToo) {
  g_DeveloperOptions.ForceGamepadInput = true;
  ASSERT_TRUE(BootRacing());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->GetRaceState() >= race_mode::kFinished; }, 60 * 200));
  const char* replayButton = "MenuInGameResultSimpleRace/G_Menu/ButtonReplay";
  ASSERT_TRUE(ui->RunUntil(
      [&] {
        auto* button = dynamic_cast<UIButton*>(ui->Find(replayButton));
        return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE) && button &&
               button->IsActuallyVisible() && !button->IsDisabled();
      },
      60 * 15));
  ASSERT_NE(replay->GetReplayMode(), replay::kPlaying);
  ASSERT_TRUE(ui->ClickElement(replayButton));
  ASSERT_TRUE(BarUp());
  EXPECT_EQ(replay->GetReplayMode(), replay::kPlaying);
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
  EXPECT_TRUE(mode->IsReplayMenuShown());
  Pad(kPadBack);
  ASSERT_TRUE(TableBack());
  EXPECT_FALSE(mode->IsReplayMenuShown());
}

// R brings the bar up paused; played to its end the bar is full; the race
// mode puts the bar away and gives the HUD back, and brings it up again.
TEST_F(ReplayBarGameTest, TheDevelopersPlaybackKeyBringsUpAPausedBarThatFillsToItsEnd) {
  ASSERT_TRUE(BootRacing());
  mode->ToggleReplayMenu();
  ui->Tick(10);
  EXPECT_FALSE(menu->IsUIScreenVisible(BarId())) << "not while the race runs";
  ASSERT_TRUE(PlayBackWithTheDeveloperKey());
  KelvoMenuInGameReplay* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->ProcessMessage(nullptr));
  ASSERT_EQ(replay->GetReplayMode(), replay::kPlaying);
  EXPECT_TRUE(replay->IsPaused()) << "the developer's playback waits";
  EXPECT_FALSE(hud->IsShown());
  ui->Advance(0.3);
  EXPECT_EQ(Icon(), KelvoMenuInGameReplay::kPlayIcon);

  // Fast forward from the pause resumes first; fast backward turns it round.
  Click("KB_Fwd");
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_NEAR(Speed(), 3.0f, 1e-3f);
  Click("KB_Bwd");
  EXPECT_NEAR(Speed(), -3.0f, 1e-3f);
  Click("KB_Fwd2");
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);

  // Played to its end the progress bar is full; the replay then starts over.
  float widest = 0.0f;
  for (int i = 0; i < 60 * 20 && replay->GetCurrentTime() > 0.0f; ++i) {
    Frames(1);
    widest = std::max(widest, Progress());
  }
  EXPECT_GT(widest, KelvoMenuInGameReplay::kBarScale * 0.9f);
  EXPECT_LE(widest, KelvoMenuInGameReplay::kBarScale + 1e-3f);

  ASSERT_TRUE(mode->IsRaceFinished());
  mode->ToggleReplayMenu();
  ui->Tick(2);
  EXPECT_FALSE(menu->IsUIScreenVisible(BarId()));
  EXPECT_FALSE(mode->IsReplayMenuShown());
  EXPECT_TRUE(hud->IsShown());
  mode->ToggleReplayMenu();
  ASSERT_TRUE(BarUp()) << "and brings it up again";
  EXPECT_TRUE(mode->IsReplayMenuShown());
  EXPECT_FALSE(hud->IsShown());
}

// A recording of no length leaves the bar empty rather than dividing by it.
TEST_F(ReplayBarGameTest, AnEmptyRecordingLeavesTheBarEmpty) {
  ASSERT_TRUE(BootRacing());
  replay->StopRecording(0.0f);
  g_DeveloperOptions.EnableDebugKeys = true;
  Press(kKeyR);
  ASSERT_TRUE(BarUp());
  ASSERT_EQ(replay->GetEndTime(), 0.0f);
  ui->Advance(0.5);
  EXPECT_EQ(Progress(), 0.0f);
}

// With a pad only the pad's hints show and the buttons take no press; the
// pad pauses, its start/stop action presses pause, and back leaves the bar.
TEST_F(ReplayBarGameTest, WithAPadTheHintsShowAndThePadsButtonsPauseAndLeave) {
  ASSERT_TRUE(BootRacing());
  g_DeveloperOptions.ForceGamepadInput = true;
  ASSERT_TRUE(PlayBackWithTheDeveloperKey());
  KelvoMenuInGameReplay* bar = Bar();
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
  Frames(2);
  EXPECT_TRUE(replay->IsPaused()) << "a hidden button takes no press";

  Pad(kPadPause);
  EXPECT_FALSE(replay->IsPaused());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
  mode->OnInputAction(16, 1.0f);
  EXPECT_TRUE(replay->IsPaused()) << "the start/stop action presses the pause button";
  mode->OnInputAction(16, 1.0f);
  EXPECT_FALSE(replay->IsPaused());

  Pad(kPadBack);
  ASSERT_TRUE(ui->RunUntil([this] { return !menu->IsUIScreenVisible(BarId()); }, 60 * 3));
  EXPECT_FALSE(mode->IsReplayMenuShown());
  EXPECT_FALSE(mode->IsReplaySpeedControlActive());
  EXPECT_NEAR(Speed(), 1.0f, 1e-3f);
}

// The held replay inputs: nothing under 0.2 moves the speed until an input
// took over once; then the fast pair gives three times its difference and
// the play input its sign.
TEST_F(ReplayBarGameTest, TheHeldReplayInputsPickTheSpeedOnceOneTookOver) {
  ASSERT_TRUE(BootRacing());
  ASSERT_TRUE(PlayBackWithTheDeveloperKey());
  menu->HideUIScreen(BarId());
  replay->SetPaused(false);
  replay->SetPlaybackSpeed(1.0f);
  ui->Tick(50);
  mode->SetReplayMenuShown(true);
  replay->SetPlaybackSpeed(2.0f);
  // The bar's own forward press is let go of: every input rests.
  mode->OnInputAction(12, 0.1f);
  mode->OnInputAction(13, 0.1f);
  EXPECT_NEAR(Speed(), 2.0f, 1e-3f) << "a resting stick";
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
    EXPECT_NEAR(Speed(), c.speed, 1e-3f) << c.action << " " << c.value;
    EXPECT_TRUE(mode->IsReplaySpeedControlActive());
  }
}

}  // namespace
}  // namespace replay_bar_test
