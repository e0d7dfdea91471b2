// The option hubs on the booted game: the main menu's options open the hub
// and Back returns there; the settings below it keep the
// single-to-multiplayer button and return to the hub; from a paused race the
// hub hides the profiles, blocks the rumble and returns to the pause menu;
// the dashboard's returns replay the buttons' fly-in once; a layout's invite
// buttons never show; the lobby captions whatever buttons its layout has.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoLobbyMenu.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace options_hubs_test {
namespace {

using namespace front_end_test;

// Hub() and Settings() come back null when the screen is absent or is of another class, so a test
// asserts on the result before it reads a member. The helpers hold no state of their own: each
// lookup asks the running menu again.
class KelvoOptionsHubsGameTest : public FrontEndFixture {
 protected:
  static KelvoOptionsMenu* Hub() {
    return dynamic_cast<KelvoOptionsMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, false));
  }
  static KelvoSettingsMenu* Settings() {
    return dynamic_cast<KelvoSettingsMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_SETTINGS_MENU, false));
  }
  static bool Stands(int id) { return IsUIScreenVisibleAndIdle(id); }
  // Down through the hub's column to the button and Enter.
  void PressInColumn(IUIElementControl* screen, const char* name) {
    // The name is tested before each press, so a button that already has the focus gets no Down.
    // The loop goes by the focused name and not by a count of presses, because a press soon after
    // a moved focus may not move it again. Eight tries end the search when the column has no such
    // button.
    for (int i = 0; i < 8 && FocusName(screen) != name; ++i) PressKey(kDown);
    // A failed assertion here leaves just this helper; the calling test runs on to its own next
    // check.
    ASSERT_EQ(FocusName(screen), name);
    PressKey(kEnter);
  }
  // Null stands for a failed boot, for options that did not open and for a hub of another class.
  // Fatal assertions need a void function, so the caller asserts on the pointer instead.
  KelvoOptionsMenu* OpenHubFromMainMenu() {
    KelvoMainMenu* main = BootToMainMenu();
    if (!main || !OpenOptions(main)) return nullptr;
    return Hub();
  }
};

TEST_F(KelvoOptionsHubsGameTest, FromTheMainMenuTheHubOffersTheProfilesAndBackReturnsThere) {
  KelvoOptionsMenu* hub = OpenHubFromMainMenu();
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(hub->m_bInGame);
  ASSERT_NE(hub->m_pProfilesButton, nullptr);
  EXPECT_TRUE(hub->m_pProfilesButton->IsVisible());
  ASSERT_NE(hub->m_pSocialCenterButton, nullptr);
  EXPECT_FALSE(hub->m_pSocialCenterButton->IsVisible());
  // Hidden alone is not enough: a hidden button that still took the focus would add a stop to the
  // walk below.
  EXPECT_FALSE(hub->m_pSocialCenterButton->CanFocus());
  EXPECT_EQ(FocusName(hub), "ID_HOW_TO_PLAY");
  // The social centre stays out of the walk round the column.
  std::string walk;
  // Five presses from ID_HOW_TO_PLAY visit the five other buttons, the last being ID_STATISTICS.
  // Each name is added with a trailing space, which the expected string has to carry as well.
  for (int i = 0; i < 5; ++i) {
    // A moved focus holds the keys back a quarter of a second.
    Frames(20);
    PressKey(kDown);
    walk += FocusName(hub) + " ";
  }
  EXPECT_EQ(walk, "ID_CONTROLS ID_SETTINGS ID_CREDITS ID_PROFILES ID_STATISTICS ");

  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return Stands(g_MainMenuScreenIds._UI_MAIN); }));
  // The pointer was fetched before Back, so this relies on the menu keeping the screen object once
  // it is closed.
  EXPECT_FALSE(hub->IsVisible());
}

TEST_F(KelvoOptionsHubsGameTest, TheSettingsKeepTheSingleToMultiplayerButtonAndReturnToTheHub) {
  KelvoOptionsMenu* hub = OpenHubFromMainMenu();
  ASSERT_NE(hub, nullptr);
  PressInColumn(hub, "ID_SETTINGS");
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }));
  KelvoSettingsMenu* settings = Settings();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->m_pMpFromSpButton, nullptr);
  EXPECT_TRUE(settings->m_pMpFromSpButton->IsVisible());
  EXPECT_TRUE(settings->m_pMpFromSpButton->IsEnabled());
  const std::string ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("class KelvoSettingsMenu"), std::string::npos) << ui;

  // Each of its buttons leads to its own screen by the registered id.
  PressInColumn(settings, "ID_AUDIO");
  EXPECT_TRUE(StepUntil([] { return Stands(g_MainMenuScreenIds.optionsAudio); }));
  // The settings are shown directly and not by leaving the audio screen, so the Escape that
  // follows tests their own way back, whatever the audio screen does on its return.
  Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_SETTINGS_MENU, nullptr, false, -1);
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }));

  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));
  // Catches a Back that falls through the hub to the main menu.
  EXPECT_FALSE(Stands(g_MainMenuScreenIds._UI_MAIN));
}

TEST_F(KelvoOptionsHubsGameTest, TheDashboardBlocksTheHintsAndItsReturnsReplayTheFlyInOnce) {
  KelvoOptionsMenu* hub = OpenHubFromMainMenu();
  ASSERT_NE(hub, nullptr);
  PressInColumn(hub, "ID_PROFILES");
  // No frames are stepped first: the dashboard must be marked open by the time the Enter press
  // returns.
  EXPECT_TRUE(hub->m_bDashboardOpen);
  EXPECT_FALSE(hub->HintButtonsCanFocus());
  IUIElement* back = hub->FindElement("ID_BACK", true);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->IsVisible());

  const int transIn = hub->GetNFIdByName("ButtonsTransIn");
  UIButton* first = hub->m_pHowToPlayButton;
  ASSERT_NE(first, nullptr);
  // Where the fly-in begins on the button's own animation. A replay is recognised by the animation
  // time standing at exactly this value again, a running fly-in by a later one.
  const double start = first->GetNamedFrameTime(transIn);
  ASSERT_GE(start, 0.0);
  hub->OnProfileDashboardClosed();
  EXPECT_TRUE(hub->HintButtonsCanFocus());
  EXPECT_TRUE(back->IsVisible());
  // Read before any frame passes, since a single step would already move the animation on from its
  // start.
  EXPECT_DOUBLE_EQ(first->GetAnimationTime(), start);
  Frames(3);
  const double flying = first->GetAnimationTime();
  EXPECT_GT(flying, start);
  // A second return inside the tenth of a second leaves the fly-in running.
  hub->OnProfileDashboardClosed();
  EXPECT_DOUBLE_EQ(first->GetAnimationTime(), flying);
  // With the three frames above, thirteen have passed since the first return, enough for the block
  // to lapse. The third return therefore rewinds the button, where the second left it at its
  // flying time.
  Frames(10);
  hub->OnProfileDashboardClosed();
  EXPECT_DOUBLE_EQ(first->GetAnimationTime(), start);

  // Hidden while the block stands, the hub must not skip its next return.
  hub->HideScreen(true);
  EXPECT_FALSE(hub->m_bDoubleTransInBlock);
}

TEST_F(KelvoOptionsHubsGameTest, ALayoutsInviteButtonsNeverShow) {
  constexpr const char* kLayout =
      "screen(\"KelvoOptionsMenu\")\n"
      "element(\"UIButton\", \"ID_SEND_INVITES\") {\n  size(200.0, 40.0)\n  focus()\n}\n"
      "element(\"UIButton\", \"ID_RECEIVE_INVITES\") {\n  pos(0.0, 50.0)\n  size(200.0, 40.0)\n}\n";
  auto* hub = dynamic_cast<KelvoOptionsMenu*>(ShowLayoutScreen(kLayout));
  ASSERT_NE(hub, nullptr);
  // The layout does have both buttons, as the lookup by name below shows, yet the hub keeps no
  // pointer to them. It has to hide them all the same.
  EXPECT_EQ(hub->m_pSendInvitesButton, nullptr);
  EXPECT_EQ(hub->m_pReceiveInvitesButton, nullptr);
  for (const char* name : {"ID_SEND_INVITES", "ID_RECEIVE_INVITES"}) {
    IUIElement* button = hub->FindElement(name, true);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->IsVisible()) << name;
  }
  // Both updates run here with null button pointers, so they must cope with that and must not
  // bring a button back.
  hub->UpdateSendInvitesButton();
  hub->UpdateReceiveInvitesButton();
  EXPECT_FALSE(hub->FindElement("ID_SEND_INVITES", true)->IsVisible());
}

TEST_F(KelvoOptionsHubsGameTest, TheLobbyCaptionsTheButtonsItsLayoutHas) {
  constexpr const char* kLayout =
      "screen(\"KelvoLobbyMenu\")\n"
      "element(\"UIButton\", \"ID_JOIN_TEAM\") {\n  size(200.0, 40.0)\n  focus()\n"
      "  element(\"IUIText\", \"Label\") { size(200.0, 40.0) }\n}\n"
      "element(\"UIButton\", \"ID_EDIT_GAME\") {\n  pos(0.0, 50.0)\n  size(200.0, 40.0)\n"
      "  element(\"IUIText\", \"Label\") { size(200.0, 40.0) }\n}\n";
  auto* lobby = dynamic_cast<KelvoLobbyMenu*>(ShowLayoutScreen(kLayout));
  ASSERT_NE(lobby, nullptr);
  // The layout leaves this button out, so the lobby must set itself up with a null pointer for it.
  EXPECT_EQ(lobby->m_pBeginRaceButton, nullptr);
  ASSERT_NE(lobby->m_pJoinTeamButton, nullptr);
  ASSERT_NE(lobby->m_pEditGameButton, nullptr);
  const std::string ui = engine::ui::DumpUI();
  // The labels in the layout carry no text, so a caption found in the dump was put there by the
  // lobby.
  EXPECT_NE(ui.find("Join a team"), std::string::npos) << ui;
  EXPECT_NE(ui.find("Edit the game"), std::string::npos) << ui;
}

// ---- inside a race -----------------------------------------------------------------------------

class KelvoOptionsHubsRaceGameTest : public KelvoOptionsHubsGameTest {
 protected:
  // Starts straight on the Oval without passing the main menu. The bundled data must be in place
  // before the game starts. Null means the game did not start, no race mode exists, or the race
  // was not running after the last sixty frames.
  GameModeKelvo* BootRacing() {
    CopyBundledData();
    if (!StartGame("-nologos -level Oval")) return nullptr;
    Frames(1);
    test_support::RunThroughLoadingScreen([this](int frames) { Frames(frames); });
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return nullptr;
    test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
    Frames(60);
    return mode->IsRacing() ? mode : nullptr;
  }
  IUIScreen* PauseMenu() { return Menu()->GetUIScreen(g_MainMenuScreenIds.inGame, false); }
};

TEST_F(KelvoOptionsHubsRaceGameTest, FromThePauseMenuTheHubBlocksTheRumbleAndBackReturnsToThePause) {
  ASSERT_NE(BootRacing(), nullptr);
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return Stands(g_MainMenuScreenIds.inGame); }, 1200));
  auto* pause = dynamic_cast<IUIElementControl*>(PauseMenu());
  ASSERT_NE(pause, nullptr);
  for (int i = 0; i < 8 && FocusName(pause) != "ID_OPTIONS"; ++i) PressKey(kDown);
  ASSERT_EQ(FocusName(pause), "ID_OPTIONS");
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));

  KelvoOptionsMenu* hub = Hub();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->m_bInGame);
  EXPECT_FALSE(hub->m_pProfilesButton->IsVisible());
  ForceFeedbackManagerBase* rumble = g_RunningLevel.forceFeedback;
  ASSERT_NE(rumble, nullptr);
  // Tests one bit of the mask, so other bits may be set at the same time: a mask of 3 passes,
  // since 3 & 2 is 2, while a mask of 1 fails.
  EXPECT_NE(rumble->GetPauseMask() & 2u, 0u);

  // The settings inside a single-player race still offer the system.
  PressInColumn(hub, "ID_SETTINGS");
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }));
  EXPECT_TRUE(Settings()->m_bInGame);
  EXPECT_TRUE(Settings()->m_pMpFromSpButton->IsVisible());
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));

  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return Stands(g_MainMenuScreenIds.inGame); }));
  // Going through the hub and back must leave the paused race loaded.
  EXPECT_NE(CurrentRaceMode(), nullptr);
}

}  // namespace
}  // namespace options_hubs_test
