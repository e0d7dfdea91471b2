// The multiplayer choice and the LAN hub on the booted menus: LAN never asks
// for the online sign-in and goes on through the garage to the LAN hub;
// online is closed to a player signed out; the leaderboards' checks skip the
// privilege. On the hub a quick join keeps its query open between searches,
// ignores games whose content this installation lacks, keeps the first game
// reported, holds the scanning dialog for three seconds and refuses a game
// of another version.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/platform_events.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Multiplayer/KelvoLanMenu.h"
#include "race/Menus/Multiplayer/KelvoOnlineMenu.h"
#include "race/Menus/Multiplayer/MenuMultiplayerKelvo.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/race/Menus/Multiplayer/MultiplayerMenusFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace multiplayer_hubs_test {
namespace {

constexpr int kEnter = 28, kDown = 208;

class MultiplayerHubsGameTest : public multiplayer_menus_test::MultiplayerMenusFixture {
 protected:
  static MenuMultiplayerKelvo* Choice() {
    return dynamic_cast<MenuMultiplayerKelvo*>(Screen(g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU));
  }
  static KelvoLanMenu* Lan() { return dynamic_cast<KelvoLanMenu*>(Screen(g_KelvoMenuScreenIds._UI_LAN_MENU)); }
  static bool Shown(int id) { return MainMenuModule::IsScreenShown(id); }
  bool Press(const std::string& path) {
    for (int i = 0; i < 12 && ui().FocusPath() != path; ++i) ui().Key(kDown);
    if (ui().FocusPath() != path) return false;
    ui().Key(kEnter);
    ui().Tick(20);
    return true;
  }
  bool OpenChoice() {
    if (!Press("MenuMain/ID_BUTTONS/ID_MULTIPLAYER")) return false;
    if (!ui().RunUntil([] { return Choice() && Choice()->IsActuallyVisible(); }, 300)) return false;
    ui().Tick(30);
    return true;
  }
  // From the choice's LAN button through the garage's Continue to the hub.
  bool OpenLanHub() {
    if (!OpenChoice() || !Press("GameMultiplayerMenu/ID_BUTTONS/ID_LAN")) return false;
    if (!ui().RunUntil([] { return Shown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 300)) return false;
    ui().Tick(40);
    if (!Press("GameGarageMenu/ID_CONTINUE")) return false;
    if (!ui().RunUntil([] { return Lan() && Lan()->IsActuallyVisible(); }, 300)) return false;
    ui().Tick(40);
    return true;
  }
  static int DialogType() {
    MenuYesNoDialog* dialog = VisibleDialog();
    return dialog ? dialog->m_nType : -1;
  }
  static net::discovery::Record Server(int32_t version, uint32_t content, const std::string& name) {
    net::discovery::Record record{};
    net::discovery::PutInt32(record, net::discovery::kKindOffset, net::discovery::kPlainServerKind);
    net::discovery::PutInt32(record, net::discovery::kContentOffset, static_cast<int32_t>(content));
    net::discovery::PutInt32(record, net::discovery::kVersionOffset, version);
    net::discovery::PutText(record, net::discovery::kNameOffset, 64, name);
    return record;
  }
};

TEST_F(MultiplayerHubsGameTest, SignedOutTheLanWayStillLeadsThroughTheGarageToTheLanHub) {
  ASSERT_TRUE(BootToMainMenu(false));
  ASSERT_TRUE(OpenChoice());
  MenuMultiplayerKelvo* choice = Choice();
  ASSERT_NE(choice->m_pOnlineButton, nullptr);
  EXPECT_FALSE(choice->m_pOnlineButton->IsEnabled()) << "no online user";
  EXPECT_TRUE(choice->m_bOffline);
  ASSERT_NE(choice->m_pLeaderboardsButton, nullptr);
  EXPECT_FALSE(choice->m_pLeaderboardsButton->IsEnabled());
  // A pad's shortcut presses it anyway: the sign-in is asked for.
  choice->OnButtonPressed(choice->m_pOnlineButton, UIButton::kPressKeyboard);
  ASSERT_EQ(DialogType(), MenuMultiplayer::kDlgSignInNeeded);
  EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide("&Online_LiveNeed&"));
  EXPECT_FALSE(Shown(g_KelvoMenuScreenIds._UI_GARAGE_MENU));
  choice->CloseAllYesNoDialogs(true);
  ui().Tick(30);

  ASSERT_TRUE(Press("GameMultiplayerMenu/ID_BUTTONS/ID_LAN")) << ui().FocusPath();
  EXPECT_EQ(VisibleDialog(), nullptr) << "LAN play asks nothing";
  EXPECT_FALSE(MenuMultiplayerKelvo::OnlinePathSelected());
  ASSERT_TRUE(ui().RunUntil([] { return Shown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 300));
  EXPECT_FALSE(Shown(g_MainMenuScreenIds._UI_MPL));
  // The garage's Continue goes on to the LAN hub, not the online menu.
  ui().Tick(40);
  ASSERT_TRUE(Press("GameGarageMenu/ID_CONTINUE")) << ui().FocusPath();
  ASSERT_TRUE(ui().RunUntil([] { return Lan() && Lan()->IsActuallyVisible(); }, 300));
  EXPECT_FALSE(Shown(g_MainMenuScreenIds._UI_MPL));
}

TEST_F(MultiplayerHubsGameTest, TheLeaderboardsChecksSkipThePrivilegeButNotTheSignInOrTheRating) {
  ASSERT_TRUE(BootToMainMenu(true));
  ASSERT_TRUE(OpenChoice());
  MenuMultiplayerKelvo* choice = Choice();
  EXPECT_TRUE(choice->m_pOnlineButton->IsEnabled());
  engine::Platform().SetMultiplayerPrivilege(false);
  EXPECT_TRUE(choice->RunOnlineChecks(MenuMultiplayer::kCheckLeaderboards, true, false));
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_FALSE(choice->RunOnlineChecks(MenuMultiplayer::kCheckOnline, true, true));
  EXPECT_EQ(DialogType(), MenuMultiplayer::kDlgNoPrivilege);
  choice->CloseAllYesNoDialogs(true);
  engine::Platform().SetMultiplayerPrivilege(true);
  engine::Platform().SetRatingRestricted(true);
  EXPECT_FALSE(choice->RunOnlineChecks(MenuMultiplayer::kCheckLeaderboards, true, false));
  EXPECT_EQ(DialogType(), MenuMultiplayer::kDlgRatingRestriction);
  choice->CloseAllYesNoDialogs(true);
  engine::Platform().SetRatingRestricted(false);
  g_pSettings->m_GamerName.clear();
  EXPECT_FALSE(choice->RunOnlineChecks(MenuMultiplayer::kCheckLeaderboards, true, false));
  ASSERT_EQ(DialogType(), MenuMultiplayer::kDlgSignInNeeded);
  EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide("&Leaderboards_LiveNeed&"));
}

TEST_F(MultiplayerHubsGameTest, QuickJoinKeepsTheFirstGameItsContentAllowsAndRefusesAnotherVersion) {
  ASSERT_TRUE(BootToMainMenu(false));
  ASSERT_TRUE(OpenLanHub());
  KelvoLanMenu* hub = Lan();
  g_KelvoLogic.installedContentMask = 1u << 1;
  ASSERT_TRUE(Press("GameLanMenu/ID_BUTTONS/ID_JOIN_GAME")) << ui().FocusPath();
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateSearching);
  const int query = hub->m_nSearchHandle;
  ASSERT_GE(query, 0);
  EXPECT_EQ(hub->m_SearchFilter[7], 2) << "the installation's content goes into the filter";
  ASSERT_TRUE(hub->IsProgressDialogShown());

  // Pack 2 is not installed: that game is not seen at all.
  hub->OnServerFound(Server(kelvo_hub::kNetworkVersion, 1u << 2, "Needs pack two"));
  EXPECT_EQ(hub->m_pChosenServer, nullptr);
  hub->OnServerFound(Server(10000, 1u << 1, "Older first"));
  hub->OnServerFound(Server(kelvo_hub::kNetworkVersion, 0, "Current second"));
  ASSERT_NE(hub->m_pChosenServer, nullptr);
  EXPECT_EQ(net::discovery::GetText(*hub->m_pChosenServer, net::discovery::kNameOffset, 64), "Older first");

  // The search ended at once: the scanning dialog stays up to 3 s.
  hub->OnServerFoundEnd();
  ui().Advance(1.0);
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateSearching);
  EXPECT_TRUE(hub->IsProgressDialogShown());
  ui().Advance(2.5);
  // The first game runs an older version: refused, nothing joined.
  EXPECT_EQ(hub->m_nQuickMatchState, kelvo_hub::kStateIdle);
  ASSERT_EQ(DialogType(), kelvo_hub::kDlgVersionMismatch);
  EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide("&TU_Updated_Client_Cannot_Join_$&"));
  hub->CloseAllYesNoDialogs(true);
  ui().Tick(30);

  // Joining again reuses the query still open.
  ASSERT_TRUE(Press("GameLanMenu/ID_BUTTONS/ID_JOIN_GAME")) << ui().FocusPath();
  EXPECT_EQ(hub->m_nSearchHandle, query);
  EXPECT_EQ(hub->m_pChosenServer, nullptr);
  // A newer game is told apart from an older one.
  hub->OnServerFound(Server(10002, 0, "Newer"));
  ui().Advance(3.5);
  hub->OnServerFoundEnd();
  ui().Tick(2);
  ASSERT_EQ(DialogType(), kelvo_hub::kDlgVersionMismatch);
  EXPECT_EQ(VisibleDialog()->m_Question, TranslateKeyWide("&TU_NotUpdated_Client_Cannot_Join_$&"));
}

}  // namespace
}  // namespace multiplayer_hubs_test
