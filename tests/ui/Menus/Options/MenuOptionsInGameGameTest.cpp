// The framework's options over a running race, walked by keys: Escape
// pauses the race, the pause menu's options button opens the in-game
// options in its place, whose invitation and profile buttons answer the
// platform and the game, and whose Back fades into the race again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/RaceStart.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Menus/Options/MenuOptionsInGame.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace options_in_game_test {
namespace {

constexpr int kEscape = 1, kEnter = 28, kDown = 208, kUp = 200;
constexpr int kStepLimit = 60 * 20;

class MenuOptionsInGameGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    engine::Network().Stop();
    ui.reset();
    MenuGameFixture::TearDown();
  }
  // The level booted and racing a second.
  GameModeKelvo* BootRacing(const std::string& level) {
    CopyBundledData();
    // The framework's options are the developers': the pause menu opens them
    // with the developer keys on.
    if (!StartGame("-nologos -debugconf=Data/debugconf_devkeys.scr -level " + level)) return nullptr;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    Frames(1);
    RunThroughLoadingScreen();
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return nullptr;
    test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
    Frames(60);
    return mode->IsRacing() ? mode : nullptr;
  }
  static ILevel* RaceLevel() { return g_BrimelGameState.activeGameModule; }
  static float TimeScale() {
    const EngineVariable scale = engine::GetEngineVariable("TimeScale");
    return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
  }
  static MenuOptionsInGame* Options() {
    const int id = g_MainMenuScreenIds.frameworkOptionsInGame;
    return Menu() ? dynamic_cast<MenuOptionsInGame*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  // Escape into the pause menu, down to its options button and Enter.
  MenuOptionsInGame* OpenOptions() {
    ui->Key(kEscape);
    if (!ui->RunUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.inGame); }, kStepLimit)) return nullptr;
    ui->Tick(30);
    for (int i = 0; i < 6 && !ui->FocusPath().ends_with("/ID_OPTIONS"); ++i) ui->Key(kDown);
    if (!ui->FocusPath().ends_with("/ID_OPTIONS")) return nullptr;
    ui->Key(kEnter);
    const int id = g_MainMenuScreenIds.frameworkOptionsInGame;
    if (!ui->RunUntil([id] { return IsUIScreenVisibleAndIdle(id); }, kStepLimit)) return nullptr;
    ui->Tick(30);
    return Options();
  }
  // The focus moved onto the named button of the options (bounded).
  bool FocusButton(const std::string& name) {
    for (int i = 0; i < 12 && !ui->FocusPath().ends_with("/" + name); ++i) ui->Key(kUp);
    return ui->FocusPath().ends_with("/" + name);
  }
  static bool Shown(MenuOptionsInGame* options, const char* name) {
    IUIElement* element = options->FindElement(name, true);
    return element && element->IsVisible();
  }
  static int LogCount(const std::string& entry) {
    const auto& entries = engine::HostCallLog().Entries();
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
  }
  static bool LogHas(const std::string& prefix) {
    const auto& entries = engine::HostCallLog().Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return e.starts_with(prefix); });
  }
  std::unique_ptr<ui_driver::UIDriver> ui;
};

// A single-player race on either bundled kind of level: the options stand
// over the sleeping race, Back fades out, the race wakes and hears of its
// return, the menu sleeps and the fade opens again.
class OptionsOverEachLevel : public MenuOptionsInGameGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OptionsOverEachLevel, PauseMenuOptionsOpenOverTheRaceAndBackFadesIntoIt) {
  GameModeKelvo* mode = BootRacing(GetParam());
  ASSERT_NE(mode, nullptr);
  // A slowed game keeps its pace through the options as through the pause.
  g_pGame->SetEngineVariable("TimeScale", 0.5f);
  MenuOptionsInGame* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_NE(RaceLevel(), nullptr);
  EXPECT_FALSE(RaceLevel()->IsActive());
  EXPECT_TRUE(Menu()->IsModuleActive());
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.inGame));
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuOptionsInGame"), std::string::npos) << dump;
  // Out of a network game nothing invites; no profile signed in to switch.
  EXPECT_FALSE(Shown(options, "B_SendInvites"));
  EXPECT_FALSE(Shown(options, "B_ReceiveInvites"));
  EXPECT_FALSE(Shown(options, "B_SelectProfile"));
  EXPECT_TRUE(Shown(options, "ButtonGame"));
  const float pausedAt = mode->GetRaceTime();

  ui->Key(kEscape);
  FadeOutWindow* fade = options->GetFadeWindow(0);
  ASSERT_NE(fade, nullptr);
  // Within the 0.2 s fade the race still sleeps.
  Frames(6);
  EXPECT_FALSE(RaceLevel()->IsActive());
  ASSERT_TRUE(ui->RunUntil([] { return RaceLevel() && RaceLevel()->IsActive(); }, 60));
  EXPECT_FALSE(Menu()->IsModuleActive());
  EXPECT_FLOAT_EQ(TimeScale(), 0.5f);
  g_pGame->SetEngineVariable("TimeScale", 1.0f);
  Frames(60);
  EXPECT_GT(mode->GetRaceTime(), pausedAt + 0.5f);
  EXPECT_TRUE(mode->IsRacing());
}

INSTANTIATE_TEST_SUITE_P(Levels, OptionsOverEachLevel, ::testing::Values("Oval", "Frontier"));

TEST_F(MenuOptionsInGameGameTest, ReceivedInvitationsShowTheButtonWithinATenthOfASecondAndOpenTheView) {
  ASSERT_NE(BootRacing("Oval"), nullptr);
  MenuOptionsInGame* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_FALSE(Shown(options, "B_ReceiveInvites"));
  engine::Platform().SetReceivedInviteCount(2);
  Frames(7);
  ASSERT_TRUE(Shown(options, "B_ReceiveInvites"));
  ASSERT_TRUE(FocusButton("B_ReceiveInvites"));
  engine::HostCallLog().Clear();
  ui->Key(kEnter);
  EXPECT_EQ(LogCount("platform: received invitations ui"), 1);
  ASSERT_TRUE(FocusButton("ButtonGame"));
  engine::Platform().SetReceivedInviteCount(0);
  Frames(7);
  EXPECT_FALSE(Shown(options, "B_ReceiveInvites"));

  // Hidden behind its game page the screen asks no more: a count arriving
  // meanwhile shows nothing until it is shown again.
  ui->Key(kEnter);
  const int page = g_MainMenuScreenIds.frameworkOptionsGame;
  ASSERT_TRUE(ui->RunUntil([page] { return IsUIScreenVisibleAndIdle(page); }, kStepLimit));
  ASSERT_FALSE(options->IsVisible());
  ASSERT_TRUE(Menu()->IsModuleActive());
  engine::Platform().SetReceivedInviteCount(3);
  Frames(30);
  EXPECT_FALSE(Shown(options, "B_ReceiveInvites"));
  ui->Key(kEscape);
  const int id = g_MainMenuScreenIds.frameworkOptionsInGame;
  ASSERT_TRUE(ui->RunUntil([id] { return IsUIScreenVisibleAndIdle(id); }, kStepLimit));
  EXPECT_TRUE(Shown(options, "B_ReceiveInvites"));
  // Back from a page keeps the way into the race: Escape fades into it.
  ui->Key(kEscape);
  EXPECT_TRUE(ui->RunUntil([] { return RaceLevel() && RaceLevel()->IsActive(); }, 60));
  EXPECT_FALSE(Menu()->IsModuleActive());
}

// The focused button that hides itself hands the focus to a shown one, so
// the arrows go on working without an Escape.
TEST_F(MenuOptionsInGameGameTest, AFocusedButtonThatHidesLeavesTheFocusOnAShownButton) {
  ASSERT_NE(BootRacing("Oval"), nullptr);
  MenuOptionsInGame* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  engine::Platform().SetReceivedInviteCount(1);
  Frames(7);
  ASSERT_TRUE(FocusButton("B_ReceiveInvites"));
  engine::Platform().SetReceivedInviteCount(0);
  Frames(7);
  ASSERT_FALSE(Shown(options, "B_ReceiveInvites"));
  const std::string focus = ui->FocusPath();
  ASSERT_FALSE(focus.empty());
  const std::string focused = focus.substr(focus.rfind('/') + 1);
  EXPECT_NE(focused, "B_ReceiveInvites");
  EXPECT_TRUE(Shown(options, focused.c_str())) << focus;
  // The arrows reach every shown button again.
  EXPECT_TRUE(FocusButton("ButtonGame"));
}

// In a network game the platform is asked to invite: through its friends
// service with our text and the sent notice, else its invitation interface.
TEST_F(MenuOptionsInGameGameTest, InvitationsInANetworkGameGoThroughTheFriendsServiceOrTheInterface) {
  ASSERT_NE(BootRacing("Oval"), nullptr);
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> link = network.Listen("host");
  ASSERT_TRUE(engine::Network().StartServer(link.get()));
  ASSERT_TRUE(g_pGame->IsNetGame());
  MenuOptionsInGame* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(Shown(options, "B_SendInvites"));

  struct Case {
    bool friendsService;
    const char* logged;
    int dialog;
  };
  const Case cases[] = {
      {false, "platform: send invitations ui ", -1},
      {true, "platform: send invitations ", MenuOptionsInGame::kInviteSentDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friendsService);
    engine::Platform().SetCanSendInvitesDirectly(c.friendsService);
    ASSERT_TRUE(FocusButton("B_SendInvites"));
    engine::HostCallLog().Clear();
    ui->Key(kEnter);
    EXPECT_TRUE(LogHas(c.logged));
    if (c.dialog < 0) {
      // The header and the text translated: "Invite riders", "Come and race with me.".
      EXPECT_EQ(LogCount("platform: send invitations ui 13 22 3"), 1);
      EXPECT_EQ(VisibleDialog(), nullptr);
      continue;
    }
    EXPECT_EQ(LogCount("platform: send invitations 0 22"), 1);
    for (int i = 0; i < 60 && !VisibleDialog(); ++i) Frames(1);
    MenuYesNoDialog* dialog = VisibleDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_nType, MenuOptionsInGame::kInviteSentDialog);
    const std::string dump = engine::ui::DumpUI();
    EXPECT_NE(dump.find("Invitation sent."), std::string::npos) << dump;
  }
}

TEST_F(MenuOptionsInGameGameTest, NetworkGameWithoutInvitePermissionKeepsTheSendButtonHidden) {
  ASSERT_NE(BootRacing("Oval"), nullptr);
  engine::Platform().SetCanSendInvites(false);
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> link = network.Listen("host");
  ASSERT_TRUE(engine::Network().StartServer(link.get()));
  engine::Platform().SetSupportsStorageDevices(true);
  MenuOptionsInGame* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(Shown(options, "B_SendInvites"));
  // Nor may the saves move during a network game.
  EXPECT_FALSE(Shown(options, "B_StorageDevice"));
  engine::Platform().SetSupportsStorageDevices(false);
}

TEST_F(MenuOptionsInGameGameTest, SignedInProfileShowsTheProfileChoiceWhichOpensTheDashboard) {
  ASSERT_NE(BootRacing("Oval"), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_LiveProfile = 1;
  MenuOptionsInGame* options = OpenOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(Shown(options, "B_SelectProfile"));
  auto* dashboard = dynamic_cast<DashboardModule*>(g_GameMenuModules.fullInternalDashboard);
  ASSERT_NE(dashboard, nullptr);
  ASSERT_TRUE(FocusButton("B_SelectProfile"));
  ui->Key(kEnter);
  const int main = g_DashboardScreenIds[DashboardScreenIds::kMain];
  const int signIn = g_DashboardScreenIds[DashboardScreenIds::kSignIn];
  EXPECT_TRUE((main >= 0 && dashboard->IsUIScreenVisible(main)) || (signIn >= 0 && dashboard->IsUIScreenVisible(signIn)));
}

}  // namespace
}  // namespace options_in_game_test
