// The framework's custom match, LAN and chat screens on the booted race
// game, each opened by keys from the online hub: the filter's "any" and
// "no limit" choices, the player limits that follow each other, the reset,
// the search modes handed to the join screen and the filter stored only by
// a search; the LAN menu's two ways on; the chat's way back.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/tools.h"
#include "tests/ui/Menus/Multiplayer/FrameworkMplFixture.h"
#include "ui/Menus/Multiplayer/MenuLan.h"
#include "ui/Menus/Multiplayer/MenuMplCustomMatch.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerJoin.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace custom_match_test {
namespace {

using namespace framework_mpl_test;
using CM = MenuMplCustomMatch;

// Null until the settings object and its multiplayer part exist. The tests use the result
// unchecked, so they call this only after OpenByKeys has succeeded.
const MultiplayerCustomMatchSettings* StoredFilter() {
  const MultiplayerSettings* choices = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  return choices ? choices->GetCustomMatchSettings() : nullptr;
}

class MenuMplCustomMatchGameTest : public FrameworkMplFixture {
 protected:

  // Boots to the hub and walks to the filter by keys. A failed boot or a screen that did not open
  // comes back as null, so each caller asserts the pointer before touching a row.
  CM* OpenByKeys() {
    if (!BootToOnlineHub() || !OpenFromHub("ID_CUSTOM_MATCH", g_MainMenuScreenIds.mplCustomMatch)) return nullptr;
    return ScreenOf<CM>(g_MainMenuScreenIds.mplCustomMatch);
  }
  // A row's change as the player makes it; its handlers run at frame end.
  void Choose(UIOptionTextSelect* row, int value) {
    // A failed assertion here leaves only Choose, not the test that called it. The test then goes
    // on with the row unchanged, and its later checks fail as well.
    ASSERT_TRUE(row->SelectOptionByValue(value));
    Frames(2);
  }
  MenuMultiplayerJoin* Join() { return ScreenOf<MenuMultiplayerJoin>(g_MainMenuScreenIds.multiplayerJoin); }
};

TEST_F(MenuMplCustomMatchGameTest, EveryFilterOffersAnyAndStartsThere) {
  CM* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  for (UIOptionTextSelect* row : {screen->GetGameTypeRow(), screen->GetMapRow()}) {
    ASSERT_NE(row, nullptr);
    // Must come before the next check, which reads index count - 1: an empty row would give index
    // -1.
    ASSERT_GT(row->GetOptionCount(), 0);
    EXPECT_EQ(row->GetOptionInfo(row->GetOptionCount() - 1)->GetValueInt(), CM::kAny);
    EXPECT_EQ(CM::SelectedValue(row), CM::kAny);
  }
  // No limit first for the fewest, last for the most; one to ten between.
  UIOptionTextSelect* min = screen->GetMinPlayersRow();
  UIOptionTextSelect* max = screen->GetMaxPlayersRow();
  // Ten player counts plus "no limit" make 11. The extra choice shifts the indexes of the two rows
  // against each other: in the minimum row index 1 is one player, while in the maximum row index 9
  // is ten players and index 10 is no limit.
  ASSERT_EQ(min->GetOptionCount(), 11);
  ASSERT_EQ(max->GetOptionCount(), 11);
  EXPECT_EQ(min->GetOptionInfo(0)->GetValueInt(), CM::kAny);
  EXPECT_EQ(min->GetOptionInfo(1)->GetText(), L"1");
  EXPECT_EQ(max->GetOptionInfo(9)->GetText(), L"10");
  EXPECT_EQ(max->GetOptionInfo(10)->GetText(), L"No limit");
  EXPECT_EQ(CM::SelectedValue(min), CM::kAny);
  EXPECT_EQ(CM::SelectedValue(max), CM::kAny);
}

TEST_F(MenuMplCustomMatchGameTest, PlayerLimitsFollowEachOtherUnlessOneHasNoLimit) {
  CM* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* min = screen->GetMinPlayersRow();
  UIOptionTextSelect* max = screen->GetMaxPlayersRow();
  // (row changed, its value, the other's value before) -> the other's after.
  struct Case {
    bool minimum;
    int value;
    int otherBefore;
    int otherAfter;
  };
  // Raising the minimum to 8 over a maximum of 4 pulls the maximum up to 8, and lowering the
  // maximum to 4 under a minimum of 8 pulls the minimum down to 4. With no limit on either side,
  // nothing is pulled. The last case, 3 under 6, is already in order, so 6 stays.
  const Case cases[] = {{true, 8, 4, 8}, {false, 4, 8, 4}, {true, 8, CM::kAny, CM::kAny},
                        {false, 4, CM::kAny, CM::kAny}, {true, CM::kAny, 4, 4}, {false, CM::kAny, 8, 8},
                        {true, 3, 6, 6}};
  for (const Case& c : cases) {
    UIOptionTextSelect* changed = c.minimum ? min : max;
    UIOptionTextSelect* other = c.minimum ? max : min;
    // The other row goes first, because the change under test may move it. The rows keep their
    // values from case to case, so this step can move the changed row too: in the sixth case the
    // minimum becomes 8 while the maximum is still 4 from the fifth, which lifts the maximum to 8.
    // Setting the changed row next overrides that.
    Choose(other, c.otherBefore);
    Choose(changed, c.value);
    EXPECT_EQ(CM::SelectedValue(other), c.otherAfter) << (c.minimum ? "min " : "max ") << c.value;
    EXPECT_EQ(CM::SelectedValue(changed), c.value);
  }
}

TEST_F(MenuMplCustomMatchGameTest, DefaultResetsTheRowsAndOnlyASearchStoresTheFilter) {
  CM* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* type = screen->GetGameTypeRow();
  // Two options are one real game type plus "any" at the end, so option 0 is sure to differ from
  // the value the reset must bring back.
  ASSERT_GE(type->GetOptionCount(), 2);
  const int firstType = type->GetOptionInfo(0)->GetValueInt();
  Choose(type, firstType);
  Choose(screen->GetMinPlayersRow(), 2);
  Choose(screen->GetMaxPlayersRow(), 6);
  // Escape stores nothing, and the rows stay as left for the next showing.
  PressKey(kEscape);
  ASSERT_TRUE(WaitFor(g_MainMenuScreenIds._UI_MPL));
  // The row was left on 6, so finding no limit here shows that neither the change nor leaving the
  // screen wrote to the settings.
  EXPECT_EQ(StoredFilter()->GetMaxPlrs(), CM::kAny);
  ASSERT_TRUE(OpenFromHub("ID_CUSTOM_MATCH", g_MainMenuScreenIds.mplCustomMatch));
  // Uses the pointer from the first opening: the screen object outlives its hiding, and its rows
  // with it.
  EXPECT_EQ(CM::SelectedValue(screen->GetMaxPlayersRow()), 6);

  ASSERT_TRUE(FocusBy(screen, kDown, "ButtonDefault", 10));
  PressKey(kEnter);
  Frames(2);
  // Game type and both player limits were moved off their defaults above, so these checks prove
  // the reset. The map and ranked rows were not touched and only have to stand at their defaults;
  // for ranked that is 0, not kAny.
  EXPECT_EQ(CM::SelectedValue(type), CM::kAny);
  EXPECT_EQ(CM::SelectedValue(screen->GetMapRow()), CM::kAny);
  EXPECT_EQ(CM::SelectedValue(screen->GetMinPlayersRow()), CM::kAny);
  EXPECT_EQ(CM::SelectedValue(screen->GetMaxPlayersRow()), CM::kAny);
  EXPECT_EQ(CM::SelectedValue(screen->GetRankedRow()), 0);

  // 5 is neither the default nor the 6 chosen earlier, so a stored 5 can only come from this
  // search.
  Choose(screen->GetMaxPlayersRow(), 5);
  ASSERT_TRUE(FocusBy(screen, kUp, "ButtonFindGame", 10));
  PressKey(kEnter);
  ASSERT_TRUE(WaitFor(g_MainMenuScreenIds.multiplayerJoin));
  ASSERT_NE(Join(), nullptr);
  EXPECT_EQ(Join()->m_ModeFlags, CM::kSearchCustom);
  EXPECT_EQ(StoredFilter()->GetMaxPlrs(), 5);
}

// (ranked row) -> the join screen's search mode.
class MenuMplCustomMatchQuickMatchTest : public MenuMplCustomMatchGameTest,
                                         public testing::WithParamInterface<std::pair<int, int>> {};

// Runs once with the ranked row on 1 and once on 0. Quick match has to do two things from that one
// row: choose the join screen's mode and store the filter, as the ordinary search does.
TEST_P(MenuMplCustomMatchQuickMatchTest, QuickMatchHandsTheRankedModeOnlyForARankedFilter) {
  const auto [ranked, mode] = GetParam();
  CM* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  Choose(screen->GetRankedRow(), ranked);
  ASSERT_TRUE(FocusBy(screen, kDown, "ButtonQuickMatch", 10));
  PressKey(kEnter);
  ASSERT_TRUE(WaitFor(g_MainMenuScreenIds.multiplayerJoin));
  // Compared as a whole value, not by mask, so an extra flag would fail too.
  EXPECT_EQ(Join()->m_ModeFlags, mode);
  EXPECT_EQ(StoredFilter()->GetRanked(), ranked);
}

INSTANTIATE_TEST_SUITE_P(RankedAndNot, MenuMplCustomMatchQuickMatchTest,
                         testing::Values(std::pair{1, CM::kSearchRankedQuickMatch}, std::pair{0, CM::kSearchQuickMatch}));

TEST_F(MenuMplCustomMatchGameTest, LanMenuFindsGamesOnThisNetwork) {
  ASSERT_TRUE(BootToOnlineHub());
  ASSERT_TRUE(OpenFromHub("ID_LAN", g_MainMenuScreenIds.lan));
  auto* lan = ScreenOf<MenuLan>(g_MainMenuScreenIds.lan);
  ASSERT_NE(lan, nullptr);
  // Find game has the focus on opening. Going down to create game and up again shows that both
  // buttons are reached by keys, and leaves find game focused for the Enter below.
  EXPECT_EQ(FocusName(lan), "ID_FIND_GAME");
  ASSERT_TRUE(FocusBy(lan, kDown, "ID_CREATE_GAME", 2));
  ASSERT_TRUE(FocusBy(lan, kUp, "ID_FIND_GAME", 2));
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Menu()->GetCurrentScreenId() == g_MainMenuScreenIds.multiplayerJoin; }))
      << Menu()->GetCurrentScreenId();
  EXPECT_EQ(Join()->m_ModeFlags, MenuLan::kSearchLan);
  EXPECT_TRUE(Join()->IsLanMode());

}

TEST_F(MenuMplCustomMatchGameTest, ChatGoesBackToTheHub) {
  ASSERT_TRUE(BootToOnlineHub());
  ASSERT_TRUE(OpenFromHub("ID_CHAT", g_MainMenuScreenIds.mplChat));
  // Checks the screen's class as well as its id before Escape, so the return to the hub is known
  // to start from the chat.
  ASSERT_NE(ScreenOf<MenuMplChat>(g_MainMenuScreenIds.mplChat), nullptr);
  PressKey(kEscape);
  EXPECT_TRUE(WaitFor(g_MainMenuScreenIds._UI_MPL));
}

// An online profile signed in as the dashboard's sign-in page does, then
// the online service goes away: the dashboard's periodic check hears the
// player drop off it, a lost connection.
class MenuMplCustomMatchConnectionTest : public MenuMplCustomMatchGameTest {
 protected:
  // Returns false at the first step that fails, and at the end gives the dashboard's own answer on
  // whether the user is signed in. Tests must assert it, since a connection that was never up
  // cannot be lost.
  bool BootSignedInOnline() {
    if (!BootToOnlineHub("-nologos -online")) return false;
    g_pTools->SelectProfileFile("Ann.pro");
    if (!g_pTools->LoadProfile(0)) return false;
    Frames(2);
    // The name and the online mark are set on the loaded profile and saved before the dashboard
    // signs that same file in. m_Dirty is raised by hand because the fields are assigned directly.
    g_pSettings->m_GamerName = L"Ann";
    g_pSettings->m_LiveProfile = 1;
    g_pSettings->m_Dirty = 1;
    g_pSettings->SaveSettings("");
    auto* dashboard = dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard);
    if (!dashboard) return false;
    dashboard->SignInProfile("", "Ann.pro", false);
    Frames(30);
    return dashboard->IsUserSignedIn();
  }
  // True as soon as some dialog shows, false when StepUntil gives up waiting. It does not tell
  // which dialog it was, so a caller that expects one checks its type.
  bool LoseConnection() {
    engine::Online().Disable();
    return StepUntil([] { return VisibleDialog() != nullptr; });
  }
};

TEST_F(MenuMplCustomMatchConnectionTest, ALostConnectionEndsTheSearchFilterWithTheMessageAndTheMainMenu) {
  ASSERT_TRUE(BootSignedInOnline());
  ASSERT_TRUE(OpenFromHub("ID_CUSTOM_MATCH", g_MainMenuScreenIds.mplCustomMatch));
  ASSERT_TRUE(LoseConnection()) << "the filter cannot search offline";
  MenuYesNoDialog* message = VisibleDialog();
  // Tells the lost connection's message apart from another dialog that would also have ended the
  // wait.
  EXPECT_EQ(message->m_nType, UIMainMenuScreen::kCodeDisconnected);
  PressKey(kEnter);
  // Confirming leads to the main menu, not one step back to the online hub as Escape does from
  // this screen.
  EXPECT_TRUE(StepUntil([] { return Menu()->GetCurrentScreenId() == Menu()->GetMainMenuScreenId(); }))
      << Menu()->GetCurrentScreenId();
}

TEST_F(MenuMplCustomMatchConnectionTest, AScreenThatNeedsNoConnectionStaysWhenItIsLost) {
  ASSERT_TRUE(BootSignedInOnline());
  ASSERT_TRUE(OpenFromHub("ID_LAN", g_MainMenuScreenIds.lan));
  // Here the wait has to run out: a dialog of whatever type fails the test. The check after it
  // shows that the LAN menu was not closed silently either.
  EXPECT_FALSE(LoseConnection()) << "a LAN game needs no online service";
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds.lan);
}

}  // namespace
}  // namespace custom_match_test
