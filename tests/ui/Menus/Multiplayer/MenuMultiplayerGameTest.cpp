// The multiplayer choice and the online menu on the booted menus: the main
// menu's Multiplayer button leads to the choice, Online play asks in turn for
// the online sign-in (a profile name too), the privilege, the rating and the
// chat restriction, each refusal its dialog; past them and the garage the
// online menu keeps its invitation buttons in step with the platform while
// shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/platform_events.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Menus/Multiplayer/MenuMpl.h"
#include "ui/Menus/Multiplayer/MenuMultiplayer.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace multiplayer_choice_test {
namespace {

constexpr int kEnter = 28, kDown = 208, kEscape = 1, kLeft = 203;

// The race ships its own online hub in this layout; these tests follow the
// framework's online menu, so its copy of the data names that one.
constexpr const char* kFrameworkOnlineMenuLayout = R"(screen("MenuMpl")
frame("TransIn", 0.0)
stopframe("EndTransIn", 12.0)
frame("TransOut", 20.0)
stopframe("EndTransOut", 32.0)
key("opacity", 0.0, 0.0)
key("opacity", 12.0, 1.0)
key("opacity", 20.0, 1.0)
key("opacity", 32.0, 0.0)
element("IUIGroup", "G_Title") {
  pos(96.0, 96.0)
  size(640.0, 64.0)
  element("IUIImage", "I_Background") { size(640.0, 64.0) }
  element("IUIText", "T_Text") {
    size(640.0, 64.0)
    text("&MenuTitle_UI_MPL&")
    skin("MenuTitle")
  }
}
element("IUIGroup", "ID_BUTTONS") {
  pos(96.0, 200.0)
  size(400.0, 392.0)
  element("UIButton", "B_SendInvites") {
    pos(0.0, 0.0)
    size(400.0, 48.0)
    nav(0, "ID_BACK")
    nav(1, "ID_UNLOCK_CHARACTERS")
    focus()
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMpl_SendInvites&")
      skin("MenuButton")
    }
  }
  element("UIButton", "ID_UNLOCK_CHARACTERS") {
    pos(0.0, 56.0)
    size(400.0, 48.0)
    nav(0, "B_SendInvites")
    nav(1, "ID_BACK")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&MenuMpl_UnlockCharacters&")
      skin("MenuButton")
    }
  }
  element("UIButton", "ID_BACK") {
    pos(0.0, 112.0)
    size(400.0, 48.0)
    nav(0, "ID_UNLOCK_CHARACTERS")
    nav(1, "B_SendInvites")
    element("IUIText", "Label") {
      size(400.0, 48.0)
      text("&X_NaviHint_Back&")
      skin("MenuButton")
    }
  }
}
)";

class MenuMultiplayerGameTest : public menu_test::MenuGameFixture {
 protected:
  // Online: the online services on, as "-online" turns them on; the profile
  // loaded at start-up then counts as signed in online.
  bool BootToMainMenu(bool online) {
    CopyBundledData();
    WriteDataFile("Data/menu/scr/MenuMpl.xui", kFrameworkOnlineMenuLayout);
    if (online) engine::Online().Enable(engine::online::kDefaultFolder);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return false;
    Frames(60);
    // The profile's name, as a profile made by a player has one.
    if (online && g_pSettings) g_pSettings->m_GamerName = L"Rider";
    return true;
  }
  ui_driver::UIDriver& ui() {
    if (!driver_) driver_ = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return *driver_;
  }
  static MenuMultiplayer* Choice() {
    return Menu() ? dynamic_cast<MenuMultiplayer*>(Menu()->GetMenuScreenById(g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU))
                  : nullptr;
  }
  static MenuMpl* Online() {
    return Menu() ? dynamic_cast<MenuMpl*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MPL)) : nullptr;
  }
  static bool OnlineShown() { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MPL); }
  // The online way goes through the garage: its Continue opens the online menu.
  bool ReachOnlineMenu() {
    if (!ui().RunUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 300)) {
      return false;
    }
    ui().Tick(40);
    if (!Press("GameGarageMenu/ID_CONTINUE")) return false;
    return ui().RunUntil(OnlineShown, 300);
  }
  // Down to a button by its focus path, then Enter.
  bool Press(const std::string& path) {
    for (int i = 0; i < 12 && ui().FocusPath() != path; ++i) ui().Key(kDown);
    if (ui().FocusPath() != path) return false;
    ui().Key(kEnter);
    ui().Tick(20);
    return true;
  }
  // From the main menu to the choice screen, then its Online button.
  bool PressOnline() {
    if (!Press("MenuMain/ID_BUTTONS/ID_MULTIPLAYER")) return false;
    if (!ui().RunUntil([] { return Choice() && Choice()->IsActuallyVisible(); }, 300)) return false;
    ui().Tick(30);
    return Press("GameMultiplayerMenu/ID_BUTTONS/ID_ONLINE");
  }
  // Signed out, Online is disabled and the keys pass it by; the pad's
  // shortcut presses it all the same.
  bool PadPressOnline() {
    if (!Press("MenuMain/ID_BUTTONS/ID_MULTIPLAYER")) return false;
    if (!ui().RunUntil([] { return Choice() && Choice()->IsActuallyVisible(); }, 300)) return false;
    ui().Tick(30);
    auto* button = dynamic_cast<UIButton*>(Choice()->FindElement("ID_ONLINE", true));
    if (!button || button->IsEnabled()) return false;
    Choice()->OnButtonPressed(button, UIButton::kPressKeyboard);
    ui().Tick(20);
    return true;
  }
  static int DialogType() {
    MenuYesNoDialog* dialog = VisibleDialog();
    return dialog ? dialog->m_nType : -1;
  }

 private:
  std::unique_ptr<ui_driver::UIDriver> driver_;
};

TEST_F(MenuMultiplayerGameTest, WithoutTheOnlineServiceOnlinePlayAsksForTheSignInAndKeepsTheCheck) {
  ASSERT_TRUE(BootToMainMenu(false));
  ASSERT_TRUE(PadPressOnline()) << ui().FocusPath();
  ASSERT_EQ(DialogType(), MenuMultiplayer::kDlgSignInNeeded);
  EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide("&Online_LiveNeed&"));
  EXPECT_EQ(Choice()->m_nPendingCheck, MenuMultiplayer::kCheckOnline) << "a sign-in from the dialog runs it again";
  EXPECT_FALSE(OnlineShown());
  // Its first button opens the platform's online sign-in.
  engine::HostCallLog().Clear();
  for (int i = 0; i < 2 && ui().FocusPath() != "MenuYesNoDialog/DialogWindow/ButtonYes"; ++i) ui().Key(kLeft);
  ASSERT_EQ(ui().FocusPath(), "MenuYesNoDialog/DialogWindow/ButtonYes");
  ui().Key(kEnter);
  ui().Tick(20);
  const auto& log = engine::HostCallLog().Entries();
  EXPECT_NE(std::find(log.begin(), log.end(), "platform: sign-in ui online"), log.end());
}

TEST_F(MenuMultiplayerGameTest, SignedInOnlineWithoutAProfileNameCountsAsSignedOut) {
  ASSERT_TRUE(BootToMainMenu(true));
  EXPECT_EQ(engine::ProfileService().IsSignedIn(1), 1);
  EXPECT_TRUE(MenuMultiplayer::IsSignedInOnline());
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_GamerName.clear();
  EXPECT_FALSE(MenuMultiplayer::IsSignedInOnline());
  ASSERT_TRUE(PadPressOnline());
  EXPECT_EQ(DialogType(), MenuMultiplayer::kDlgSignInNeeded);
}

TEST_F(MenuMultiplayerGameTest, EachRefusalIsItsDialogAndLeavesNoPendingCheck) {
  struct Case {
    bool privilege, rating, chat;
    int dialog;
  };
  const Case cases[] = {{false, false, false, MenuMultiplayer::kDlgNoPrivilege},
                        {true, true, false, MenuMultiplayer::kDlgRatingRestriction},
                        {false, true, true, MenuMultiplayer::kDlgNoPrivilege},
                        {true, false, true, MenuMultiplayer::kDlgChatRestriction}};
  ASSERT_TRUE(BootToMainMenu(true));
  ASSERT_TRUE(Press("MenuMain/ID_BUTTONS/ID_MULTIPLAYER"));
  ASSERT_TRUE(ui().RunUntil([] { return Choice() && Choice()->IsActuallyVisible(); }, 300));
  ui().Tick(30);
  for (const Case& c : cases) {
    engine::Platform().SetMultiplayerPrivilege(c.privilege);
    engine::Platform().SetRatingRestricted(c.rating);
    engine::Platform().SetChatRestricted(c.chat);
    ASSERT_TRUE(Press("GameMultiplayerMenu/ID_BUTTONS/ID_ONLINE")) << ui().FocusPath();
    EXPECT_EQ(DialogType(), c.dialog);
    EXPECT_EQ(Choice()->m_nPendingCheck, MenuMultiplayer::kCheckNone);
    EXPECT_FALSE(OnlineShown());
    if (c.dialog == MenuMultiplayer::kDlgChatRestriction) break;
    ui().Key(kEnter);
    ui().Tick(30);
    ASSERT_EQ(VisibleDialog(), nullptr);
  }
  // A chat-restricted player goes on only through the dialog's button.
  ui().Key(kEnter);
  EXPECT_TRUE(ReachOnlineMenu());
}

TEST_F(MenuMultiplayerGameTest, TheOnlineMenuFollowsThePlatformsInvitations) {
  ASSERT_TRUE(BootToMainMenu(true));
  ASSERT_TRUE(PressOnline());
  ASSERT_TRUE(ReachOnlineMenu());
  MenuMpl* online = Online();
  ASSERT_NE(online, nullptr);
  EXPECT_EQ(online->m_nReceivedInvites, -1);
  EXPECT_EQ(online->m_pReceiveInvitesButton, nullptr) << "the race's menu binds it";
  ASSERT_NE(online->m_pSendInvitesButton, nullptr);
  EXPECT_TRUE(online->m_pSendInvitesButton->IsVisible());
  // The platform stops allowing invitations: the button goes within 0.1 s.
  engine::Platform().SetCanSendInvites(false);
  ui().Advance(0.12);
  EXPECT_FALSE(online->m_pSendInvitesButton->IsVisible());
  engine::Platform().SetCanSendInvites(true);
  ui().Advance(0.12);
  EXPECT_TRUE(online->m_pSendInvitesButton->IsVisible());
  // Pressed, it opens the platform's invitation sending.
  engine::HostCallLog().Clear();
  online->OnButtonPressed(online->m_pSendInvitesButton, UIButton::kPressKeyboard);
  const auto& log = engine::HostCallLog().Entries();
  EXPECT_NE(std::find(log.begin(), log.end(), "platform: send invitations ui 0 0 2"), log.end());

  // Left, the menu no longer follows the platform.
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil([&] { return !online->IsVisible(); }, 300));
  engine::Platform().SetCanSendInvites(false);
  ui().Advance(0.5);
  EXPECT_TRUE(online->m_pSendInvitesButton->IsVisible());
}

TEST_F(MenuMultiplayerGameTest, ReceivedInvitationsShowTheirButtonUnlessTheCountIsFixedAtZero) {
  ASSERT_TRUE(BootToMainMenu(true));
  ASSERT_TRUE(PressOnline());
  ASSERT_TRUE(ReachOnlineMenu());
  MenuMpl* online = Online();
  ASSERT_NE(online, nullptr);
  // The race's menu binds a received-invitations button; the upgrades button stands in for it.
  online->m_pReceiveInvitesButton = online->m_pUpgradesButton;
  ASSERT_NE(online->m_pReceiveInvitesButton, nullptr);
  online->HideScreen(true);
  online->Show(nullptr);
  ui().Tick(2);
  EXPECT_FALSE(online->m_pReceiveInvitesButton->IsVisible()) << "no invitation yet";
  engine::Platform().SetReceivedInviteCount(2);
  ui().Advance(0.12);
  EXPECT_TRUE(online->m_pReceiveInvitesButton->IsVisible());
  engine::Platform().SetReceivedInviteCount(0);
  ui().Advance(0.12);
  EXPECT_FALSE(online->m_pReceiveInvitesButton->IsVisible());
  online->m_nReceivedInvites = 0;
  engine::Platform().SetReceivedInviteCount(3);
  ui().Advance(0.5);
  EXPECT_FALSE(online->m_pReceiveInvitesButton->IsVisible());
}

TEST_F(MenuMultiplayerGameTest, WaitingProgressNewsComesOneByOneAndIsDroppedWhileNoProfileCanSave) {
  ASSERT_TRUE(BootToMainMenu(true));
  ASSERT_TRUE(PressOnline());
  ASSERT_TRUE(ReachOnlineMenu());
  MenuMpl* online = Online();
  ASSERT_NE(online, nullptr);
  online->m_bForceSaveCheck = true;
  online->m_bForcedSaveCheckResult = true;
  WaitingProgressMessages() = {L"first", L"second"};
  online->CheckNewProgressInfo();
  ASSERT_EQ(DialogType(), MenuMpl::kDlgProgressNews);
  EXPECT_EQ(VisibleDialog()->m_Question, L"first");
  // Answered, the next one follows.
  ui().Key(kEnter);
  ui().Tick(20);
  ASSERT_EQ(DialogType(), MenuMpl::kDlgProgressNews);
  EXPECT_EQ(VisibleDialog()->m_Question, L"second");
  ui().Key(kEnter);
  ui().Tick(20);
  EXPECT_EQ(VisibleDialog(), nullptr);

  online->m_bForcedSaveCheckResult = false;
  WaitingProgressMessages() = {L"third"};
  online->CheckNewProgressInfo();
  EXPECT_TRUE(WaitingProgressMessages().empty());
  EXPECT_EQ(VisibleDialog(), nullptr);
}

}  // namespace
}  // namespace multiplayer_choice_test
