// The race game's server browser on the booted menus: the LAN hub's
// developer join opens it in LAN mode over data/'s layout; it lists only the
// games this installation's content allows; online its filter panel leads to
// the advanced filter, whose choice narrows the next search and comes back
// with the browser's values; Back there keeps the filters as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/services/online_service.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Multiplayer/KelvoLanMenu.h"
#include "race/Menus/Multiplayer/KelvoMenuAdvFiltering.h"
#include "race/Menus/Multiplayer/KelvoMenuMultiplayerPlayersSettings.h"
#include "games/GameEngine/LocalisedText.h"
#include "race/Menus/Multiplayer/MenuMultiplayerJoinKelvo.h"
#include "race/Menus/Multiplayer/MenuMultiplayerKelvo.h"
#include "race/Progression/Online/Leaderboard.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/race/Menus/Multiplayer/MultiplayerMenusFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace server_browser_kelvo_test {
namespace {

// Drives the booted menus with simulated keys and checks what is on screen together with the state
// the screens expose. A test boots first, walks from the main menu through the multiplayer choice
// and the garage to a hub, and only then opens the browser, either by a button or by handing it a
// mode number directly. From the browser the path goes on to its side panel, the advanced filter
// and back, with the filter manager and the search filter showing what came through. A second
// fixture further down uses the same boot and hub route for the player limits screen.
constexpr int kEnter = 28, kDown = 208, kRight = 205, kEscape = 1;

// The helpers that walk the menus return false instead of asserting, so a test wraps them in
// ASSERT_TRUE and stops at the step that failed. Screens are looked up by id at each call; a
// missing menu or a screen of another class gives null.
class ServerBrowserKelvoGameTest : public multiplayer_menus_test::MultiplayerMenusFixture {
 protected:
  // The developer keys on, written beside the bundled data before the boot.
  bool Boot(bool online) {
    // The script has to be written before the game starts, so the data is copied here first.
    // BootToMainMenu makes the same copy again afterwards, and debugconf.scr has to survive that.
    CopyBundledData();
    WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
    return BootToMainMenu(online);
  }
  static KelvoLanMenu* Lan() { return dynamic_cast<KelvoLanMenu*>(Screen(g_KelvoMenuScreenIds._UI_LAN_MENU)); }
  static MenuMultiplayerJoinKelvo* Browser() {
    return dynamic_cast<MenuMultiplayerJoinKelvo*>(Screen(g_MainMenuScreenIds.multiplayerJoin));
  }
  static KelvoMenuAdvFiltering* Filter() {
    return dynamic_cast<KelvoMenuAdvFiltering*>(Screen(g_KelvoMenuScreenIds._UI_MPL_FILTER));
  }
  // Takes null, so a wait can poll it while the screen cannot be found yet.
  static bool Visible(UIMainMenuScreen* screen) { return screen && screen->IsActuallyVisible(); }
  // Down until the focus path ends with the name, then Enter.
  bool Press(const std::string& name) {
    // Matches the end of the path, so "ID_LAN" fits whatever stands in front of it. The size check
    // has to come first: with a path shorter than the name the unsigned subtraction would wrap
    // round.
    auto ends = [&] {
      const std::string path = ui().FocusPath();
      return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
    };
    // The focus is tested before each key, so a control that already has it gets no Down. Fourteen
    // keys is the limit, and the test after the loop tells a hit from running out.
    for (int i = 0; i < 14 && !ends(); ++i) ui().Key(kDown);
    if (!ends()) return false;
    ui().Key(kEnter);
    ui().Tick(20);
    return true;
  }
  // Needs the main menu in front. Each wait is followed by some extra frames before the next key,
  // since a screen that is visible need not take keys yet.
  bool OpenLanHub() {
    if (!Press("ID_MULTIPLAYER")) return false;
    if (!ui().RunUntil([] { return Visible(Screen(g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU)); }, 300)) return false;
    ui().Tick(30);
    if (!Press("ID_LAN")) return false;
    // The garage stands between the choice and the hub, and ID_CONTINUE leads on from it.
    if (!ui().RunUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 300)) {
      return false;
    }
    ui().Tick(40);
    if (!Press("ID_CONTINUE")) return false;
    if (!ui().RunUntil([] { return Visible(Lan()); }, 300)) return false;
    ui().Tick(40);
    return true;
  }
  bool OpenBrowserFromHub() {
    if (!Press("ID_DEBUG_JOIN")) return false;
    // Being visible is not enough: the browser must also be idle, so that a test which then sets
    // the state or feeds in servers by hand does not do so in the middle of a search.
    if (!ui().RunUntil([] { return Visible(Browser()) && Browser()->m_State == MenuMultiplayerJoin::kStateIdle; }, 600)) {
      return false;
    }
    ui().Tick(30);
    return true;
  }
  // The hub hands the browser a mode as the online hub does.
  bool OpenBrowserWithMode(int mode) {
    // Opens the LAN hub itself, so a test calls this straight after Boot. Even for an online mode
    // the player has come by ID_LAN, which leaves OnlinePathSelected() false; the filter test
    // below depends on that.
    if (!OpenLanHub()) return false;
    Lan()->SwitchToUIOwned(g_MainMenuScreenIds.multiplayerJoin, new UIDataInt(mode), 17, false, true);
    if (!ui().RunUntil([] { return Visible(Browser()) && Browser()->m_State == MenuMultiplayerJoin::kStateIdle; }, 600)) {
      return false;
    }
    ui().Tick(30);
    return true;
  }
  // Sends no key when no dialog is up, because Enter would then press whatever the browser has in
  // focus. The limit of three keeps a dialog that stays open from looping for ever.
  void CloseDialogs() {
    for (int i = 0; i < 3 && VisibleDialog(); ++i) {
      ui().Key(kEnter);
      ui().Tick(30);
    }
  }
  // The record starts zeroed, so fields not written here are 0. It carries the browser's own
  // network version, which leaves the content mask as the difference between the test's servers.
  // The cast only satisfies PutInt32's signed parameter; the mask's bits stay the same.
  static net::discovery::Record Server(const std::string& name, uint32_t content, int32_t gameType = 0) {
    net::discovery::Record record{};
    net::discovery::PutInt32(record, net::discovery::kKindOffset, net::discovery::kPlainServerKind);
    net::discovery::PutInt32(record, net::discovery::kContentOffset, static_cast<int32_t>(content));
    net::discovery::PutInt32(record, net::discovery::kVersionOffset, MenuMultiplayerJoin::kNetworkVersion);
    net::discovery::PutInt32(record, net::discovery::kGameTypeOffset, gameType);
    net::discovery::PutText(record, net::discovery::kNameOffset, 64, name);
    return record;
  }
  // Gives the names in list order. A row whose data is not a UIDataVoid is passed over, and
  // without a browser the result is empty.
  static std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    MenuMultiplayerJoinKelvo* browser = Browser();
    for (int i = 0; browser && i < browser->GetServerCount(); ++i) {
      auto* holder = dynamic_cast<UIDataVoid*>(browser->m_pServerList->GetItemData(i));
      // The pointer held by the row is untyped, so the cast is right only as long as the browser
      // stores its Record there; the compiler cannot check it.
      if (holder) names.push_back(static_cast<const MenuMultiplayerJoin::Record*>(holder->m_pData)->Name());
    }
    return names;
  }
  // Null when there is no browser, no element of that name, or the element is not a control.
  static IUIElementControl* Control(const char* name) {
    return Browser() ? dynamic_cast<IUIElementControl*>(Browser()->FindElement(name, true)) : nullptr;
  }
};

TEST_F(ServerBrowserKelvoGameTest, ALanBrowserHasNoRegionChoiceNorFiltersAndGoesBackToTheLanHub) {
  ASSERT_TRUE(Boot(false));
  ASSERT_TRUE(OpenBrowserWithMode(MenuMultiplayerJoin::kModeLan));
  CloseDialogs();
  MenuMultiplayerJoinKelvo* browser = Browser();
  ASSERT_NE(browser, nullptr) << "data/'s layout names the race browser";
  EXPECT_TRUE(browser->IsLanMode());
  EXPECT_FALSE(browser->IsRegionChoiceShown());
  ASSERT_NE(Control("B_World"), nullptr);
  EXPECT_FALSE(Control("B_World")->IsVisible()) << "no region choice on a LAN";
  ASSERT_NE(Control("B_Filters"), nullptr);
  EXPECT_FALSE(Control("B_Filters")->IsEnabled());
  EXPECT_FALSE(Control("B_Gamercard")->IsVisible());
  EXPECT_EQ(browser->GetCurrentRegionName(), "WORLDWIDE");
  // These three stand from the start, in this order. A region filter is not among them; it comes
  // as a fourth once a region is set.
  ASSERT_EQ(browser->GetFilterManager().GetCount(), 3u);
  EXPECT_EQ(browser->GetFilterManager().GetAt(0)->GetType(), KelvoNetServerFilter::kTrackNum);
  EXPECT_EQ(browser->GetFilterManager().GetAt(1)->GetType(), KelvoNetServerFilter::kGameMode);
  EXPECT_EQ(browser->GetFilterManager().GetAt(2)->GetType(), KelvoNetServerFilter::kMap);
  // With the LAN mode given, Back leads to the LAN hub. In the next test the browser is opened
  // without a mode and the same key leads to the multiplayer choice.
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Lan()); }, 300));
  EXPECT_FALSE(Visible(Browser()));
}

TEST_F(ServerBrowserKelvoGameTest, TheHubsDeveloperJoinOpensTheRaceBrowserWhichListsOnlyGamesTheContentAllows) {
  ASSERT_TRUE(Boot(false));
  ASSERT_TRUE(OpenLanHub());
  ASSERT_TRUE(OpenBrowserFromHub()) << ui().FocusPath();
  CloseDialogs();
  MenuMultiplayerJoinKelvo* browser = Browser();
  ASSERT_NE(browser, nullptr);
  // Without a mode it is neither a LAN nor an online list, and goes back to the choice.
  EXPECT_FALSE(browser->IsLanMode());
  EXPECT_FALSE(browser->IsOnlineMode());
  EXPECT_TRUE(browser->IsRegionChoiceShown());

  // The engine's search delivers these while the browser searches.
  g_KelvoLogic.installedContentMask = 0x2;
  // The state is set by hand in place of a real search and put back to idle after the last record,
  // so later frames find no search running.
  browser->m_State = MenuMultiplayerJoin::kStateRefreshing;
  // A game is listed only if all its content bits are in the installed mask 0x2. 0x8 lacks its bit
  // and is dropped, 0x2 fits, and 0x0 asks for nothing. 0xA is 0x8 plus 0x2: it shares one bit
  // with the mask but still misses 0x8, so it is dropped too.
  browser->OnServerFound(Server("Needs pack three", 0x8));
  browser->OnServerFound(Server("Needs pack one", 0x2));
  browser->OnServerFound(Server("Needs nothing", 0x0));
  browser->OnServerFound(Server("Needs one and three", 0xA));
  browser->m_State = MenuMultiplayerJoin::kStateIdle;
  // Comparing the whole vector checks the number of rows and their order as well, which is the
  // order the servers were found in.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Needs pack one", "Needs nothing"}));

  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Screen(g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU)); }, 300));
  EXPECT_FALSE(Visible(Browser()));
}

// Goes through the panel and the filter twice, first leaving with Escape and then with Enter, so
// the first pass also proves that the second starts from untouched filters.
TEST_F(ServerBrowserKelvoGameTest, OnlineThePanelLeadsToTheFilterWhoseChoiceNarrowsTheNextSearch) {
  ASSERT_TRUE(Boot(true));
  ASSERT_TRUE(OpenBrowserWithMode(MenuMultiplayerJoin::kModeOnline | MenuMultiplayerJoin::kModeFindGame));
  CloseDialogs();
  MenuMultiplayerJoinKelvo* browser = Browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsOnlineMode());
  EXPECT_TRUE(browser->IsRegionChoiceShown());
  ASSERT_NE(Control("B_Filters"), nullptr);
  ASSERT_TRUE(Control("B_Filters")->IsEnabled());
  EXPECT_FALSE(Control("B_Advanced")->IsEnabled()) << "the panel is not in";

  // The filter button slides the panel in: the list and its buttons rest.
  Control("B_Filters")->SetFocus(true);
  ui().Tick(20);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([&] { return browser->IsInfoPanelShown(); }, 120));
  ui().Tick(20);
  EXPECT_TRUE(Control("B_Advanced")->IsEnabled());
  EXPECT_FALSE(Control("B_Refresh")->IsEnabled());
  EXPECT_FALSE(Control("B_Play")->IsEnabled());
  EXPECT_FALSE(Control("Btn_Sort_Server")->IsEnabled());
  // Takes the part after the last slash; without a slash rfind gives npos, and adding 1 makes it
  // 0, so the whole path is compared. That the panel puts the focus on B_Advanced matters below,
  // where a bare Enter opens the advanced filter.
  EXPECT_EQ(ui().FocusPath().substr(ui().FocusPath().rfind('/') + 1), "B_Advanced");

  // Back with the panel in only closes it.
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil([&] { return !browser->IsInfoPanelShown(); }, 120));
  EXPECT_TRUE(Visible(browser));
  EXPECT_TRUE(Control("B_Refresh")->IsEnabled());
  ui().Tick(20);

  // Again, and on to the advanced filter.
  Control("B_Filters")->SetFocus(true);
  ui().Tick(20);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([&] { return browser->IsInfoPanelShown(); }, 120));
  ui().Tick(20);
  ui().Key(kEnter);
  // The screen is visible before its transition is over, so both are awaited before any key goes
  // to it.
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Filter()) && !Filter()->IsInTransition(); }, 300));
  ui().Tick(20);
  KelvoMenuAdvFiltering* filter = Filter();
  EXPECT_EQ(filter->GetBrowser(), browser);
  ASSERT_NE(filter->GetMapOption(), nullptr);
  // With a single option Right could not change the choice, and the steps below need a map to move
  // to.
  ASSERT_GT(filter->GetMapOption()->GetOptionCount(), 1) << "data/'s maps are offered";
  ASSERT_NE(filter->GetGameTypeOption(), nullptr);

  // Escape leaves the browser's filters alone.
  ui().Key(kRight);
  ui().Tick(20);
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil([&] { return Visible(browser) && !Visible(Filter()); }, 300));
  std::vector<int> values;
  // Read from the browser's filter manager, not from the filter screen, because the manager is
  // what a choice has to reach in order to count.
  browser->GetFilterManager().FindByType(KelvoNetServerFilter::kMap)->GetValues(values);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(browser->IsInfoPanelShown()) << "back without a record: the panel stays as it was";

  // Again: a map chosen and Enter on its row applies it. This player came
  // the LAN way, so the browser gets mode 1 back and no values, yet its
  // filter holds the map.
  ASSERT_TRUE(Control("B_Advanced")->IsEnabled());
  Control("B_Advanced")->SetFocus(true);
  ui().Tick(20);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Filter()) && !Filter()->IsInTransition(); }, 300));
  ui().Tick(20);
  // The pointer from the first visit is used again, so the same screen object has to serve both
  // visits.
  filter->GetMapOption()->SetFocus(true);
  ui().Tick(20);
  ui().Key(kRight);
  ui().Tick(20);
  // The id is read from the selected option before Enter leaves the screen. It depends on the maps
  // in the data, so the test compares with what was chosen and not with a fixed number.
  const auto* chosen = dynamic_cast<const UIDataInt*>(filter->GetMapOption()->GetSelectedData());
  ASSERT_NE(chosen, nullptr);
  const int mapId = chosen->m_Value;
  // The precondition for everything checked after Enter: the path flag, not the mode the browser
  // was opened with, decides which mode comes back.
  ASSERT_FALSE(MenuMultiplayerKelvo::OnlinePathSelected());
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([&] { return Visible(browser) && !Visible(Filter()); }, 300));
  ui().Tick(20);
  browser->GetFilterManager().FindByType(KelvoNetServerFilter::kMap)->GetValues(values);
  EXPECT_EQ(values, std::vector<int>{mapId});
  EXPECT_TRUE(browser->IsLanMode());
  ASSERT_NE(browser->m_pAdvFilter, nullptr);
  // The map travels two ways. The browser's filter object holds it, as just checked, while the
  // record handed back has -1 in the map's place.
  EXPECT_EQ(browser->m_pAdvFilter->m_FilterValues[0], -1);
  EXPECT_TRUE(browser->IsInfoPanelShown()) << "a record opens the panel at once";
  EXPECT_EQ(browser->m_SearchFilter[2], -1) << "a LAN search asks for no map";
}

// The counterpart of the test before: the same choice in the filter, but reached by ID_ONLINE, so
// the record comes back with the mode and the map in it.
TEST_F(ServerBrowserKelvoGameTest, OnlineTheChosenMapComesBackWithModeEighteenAndNarrowsTheSearch) {
  ASSERT_TRUE(Boot(true));
  ASSERT_TRUE(Press("ID_MULTIPLAYER"));
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Screen(g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU)); }, 300));
  ui().Tick(30);
  ASSERT_TRUE(Press("ID_ONLINE")) << ui().FocusPath();
  ASSERT_TRUE(ui().RunUntil([] { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_GARAGE_MENU); }, 300));
  ui().Tick(40);
  // The flag is already set in the garage, before any online hub has been opened.
  ASSERT_TRUE(MenuMultiplayerKelvo::OnlinePathSelected());
  // The online hub's developer join hands the browser 18.
  Screen(g_KelvoMenuScreenIds._UI_GARAGE_MENU)
      ->SwitchToUIOwned(g_MainMenuScreenIds.multiplayerJoin, new UIDataInt(18), 17, false, true);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Browser()) && Browser()->m_State == MenuMultiplayerJoin::kStateIdle; }, 600));
  ui().Tick(30);
  CloseDialogs();
  MenuMultiplayerJoinKelvo* browser = Browser();
  EXPECT_TRUE(browser->IsFindGameMode());
  Control("B_Filters")->SetFocus(true);
  ui().Tick(20);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([&] { return browser->IsInfoPanelShown(); }, 120));
  ui().Tick(20);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Filter()) && !Filter()->IsInTransition(); }, 300));
  ui().Tick(20);
  KelvoMenuAdvFiltering* filter = Filter();
  filter->GetMapOption()->SetFocus(true);
  ui().Tick(20);
  ui().Key(kRight);
  ui().Tick(20);
  const auto* chosen = dynamic_cast<const UIDataInt*>(filter->GetMapOption()->GetSelectedData());
  ASSERT_NE(chosen, nullptr);
  const int mapId = chosen->m_Value;
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([&] { return Visible(browser) && !Visible(Filter()); }, 300));
  // The record the filter made on Enter can still be read after the switch back to the browser.
  ASSERT_NE(filter->GetLastResult(), nullptr);
  EXPECT_EQ(filter->GetLastResult()->m_ModeFlags, 18);
  EXPECT_EQ(filter->GetLastResult()->m_FilterValues[0], mapId);
  EXPECT_EQ(filter->GetLastResult()->m_FilterValues[1], -1) << "game type on Any";
  EXPECT_EQ(filter->GetLastResult()->m_FilterValues[2], -1) << "track on Any";
  EXPECT_TRUE(browser->IsFindGameMode());
  // The map has a different index in each array: 0 in the record's m_FilterValues, where game type
  // is 1 and track 2, but 2 in the browser's m_SearchFilter.
  EXPECT_EQ(browser->m_SearchFilter[2], mapId) << "the next search asks for the map";
}

TEST_F(ServerBrowserKelvoGameTest, ARegionGroupFiltersByItsMembersAndOnlyShowResetsTheRegionLevel) {
  ASSERT_TRUE(Boot(true));
  ASSERT_TRUE(OpenBrowserWithMode(MenuMultiplayerJoin::kModeOnline | MenuMultiplayerJoin::kModeFindGame));
  CloseDialogs();
  MenuMultiplayerJoinKelvo* browser = Browser();
  ASSERT_NE(browser, nullptr);
  // A reference, so it shows each change SetRegion makes. The region filter itself is replaced by
  // those calls, so its pointer has to be fetched again after each one.
  const KelvoNetServerFilterManager& filters = browser->GetFilterManager();
  // data/'s chain: WORLDWIDE above EUROPE above EUROPE_NORTH. The top of a
  // chain is no region group, so it changes no filter.
  EXPECT_EQ(filters.FindByType(KelvoNetServerFilter::kRegion), nullptr);
  browser->SetRegion("EUROPE");
  EXPECT_EQ(browser->GetCurrentRegionName(), "EUROPE");
  auto* region = dynamic_cast<KelvoRegionNetServerFilter*>(filters.FindByType(KelvoNetServerFilter::kRegion));
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(region->GetNames().empty());
  // A group is stored as its members: EUROPE becomes "europe_north", in lower case, and its own
  // name does not appear. A region without members, as EUROPE_NORTH below, is stored under the
  // name it was given.
  EXPECT_EQ(region->GetSecondNames(), std::vector<std::string>{"europe_north"}) << "the group by its member";
  browser->SetRegion("EUROPE_NORTH");
  region = dynamic_cast<KelvoRegionNetServerFilter*>(filters.FindByType(KelvoNetServerFilter::kRegion));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->GetSecondNames(), std::vector<std::string>{"EUROPE_NORTH"}) << "rebuilt, not added to";
  // Three standing filters and one for the region. Had the second SetRegion added its filter
  // beside the first, the count would be 5.
  EXPECT_EQ(filters.GetCount(), 4u);
  EXPECT_FALSE(browser->AddRegionFilter("NO_SUCH_REGION"));
  EXPECT_FALSE(browser->AddRegionFilter("XPSINGLE")) << "a general board is no region";

  ASSERT_EQ(browser->GetRegionLevel(), MenuMultiplayerJoinKelvo::kRegionNone);
  // The level only rises here: none to world, world again without effect, then macro, where a
  // further SelectWorld does not bring it back down.
  browser->SelectWorld();
  browser->SelectWorld();
  EXPECT_EQ(browser->GetRegionLevel(), MenuMultiplayerJoinKelvo::kRegionWorld);
  browser->SelectMacroregion(2);
  browser->SelectWorld();
  EXPECT_EQ(browser->GetRegionLevel(), MenuMultiplayerJoinKelvo::kRegionMacro);
  EXPECT_EQ(browser->GetRegionFlagName(-1), "");
  // Flags are looked up by a board's online id, so the id is taken from the board found by name
  // and not written into the test.
  const Leaderboard* europe = Leaderboard::FindByName("EUROPE");
  ASSERT_NE(europe, nullptr);
  EXPECT_EQ(browser->GetRegionFlagName(europe->onlineId), "flag_europe");
}

// Needs no booted game, since the function is static and works from the width alone.
TEST(AdvFilteringLabelScale, FollowsTheScreenWidthWithinItsBounds) {
  // Narrow screens get larger labels, 1.35 at 640 and 1.55 at 512. From 1280 up the scale stays at
  // 1.0: at 3840 a plain ratio to 1280 would give about 0.33, and the lower bound prevents that.
  const struct {
    float width;
    float scale;
  } cases[] = {{1280.0f, 1.0f}, {512.0f, 1.55f}, {640.0f, 1.35f}, {3840.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(KelvoMenuAdvFiltering::LabelScaleForWidth(c.width), c.scale) << c.width;
}

}  // namespace
}  // namespace server_browser_kelvo_test

namespace server_browser_kelvo_test {
namespace {

// This reopens the same unnamed namespace, where kEnter, kDown, kRight and kEscape already exist,
// so these need names of their own.
constexpr int kLeftKey = 203, kRightKey = 205, kDownKey = 208, kEnterKey = 28, kEscapeKey = 1;

// Deriving brings in the boot, the key helpers and the way to the LAN hub. The tests of the base
// fixture are not run again for it.
class PlayersSettingsGameTest : public ServerBrowserKelvoGameTest {
 protected:
  static KelvoMenuMultiplayerPlayersSettings* Limits() {
    return dynamic_cast<KelvoMenuMultiplayerPlayersSettings*>(Screen(g_MainMenuScreenIds.playersSettings));
  }
  // Expects the LAN hub in front, whose ID_OPTIONS leads to the limits.
  bool OpenLimits() {
    if (!Press("ID_OPTIONS")) return false;
    if (!ui().RunUntil([] { return Visible(Limits()) && !Limits()->IsInTransition(); }, 300)) return false;
    ui().Tick(40);
    return true;
  }
  // A missing row or a selection without a number gives -1, so a comparison fails with a readable
  // value where a null pointer would crash.
  static int Value(const UIOptionTextSelect* row) {
    const auto* held = row ? dynamic_cast<const UIDataInt*>(row->GetSelectedData()) : nullptr;
    return held ? held->m_Value : -1;
  }
  void FocusRow(UIOptionTextSelect* row) {
    row->SetFocus(true);
    ui().Tick(20);
  }
};

TEST_F(PlayersSettingsGameTest, TheMaximumFollowsARaisedMinimumAndDiscardingLeavesTheSettingsAlone) {
  ASSERT_TRUE(Boot(false));
  ASSERT_TRUE(OpenLanHub());
  ASSERT_TRUE(OpenLimits()) << ui().FocusPath();
  KelvoMenuMultiplayerPlayersSettings* limits = Limits();
  ASSERT_NE(limits->GetMinPlayersOption(), nullptr);
  ASSERT_NE(limits->GetMaxPlayersOption(), nullptr);
  ASSERT_NE(limits->GetFreeRaceTimeOption(), nullptr);
  EXPECT_EQ(Value(limits->GetMinPlayersOption()), g_pSettings->m_MpMinPlayers);
  EXPECT_EQ(Value(limits->GetMaxPlayersOption()), g_pSettings->m_MpMaxPlayers);
  EXPECT_EQ(Value(limits->GetFreeRaceTimeOption()), g_pSettings->m_FreeRaceMinutes);
  EXPECT_FALSE(limits->HasChanges());

  // The maximum down to 6, then the minimum up to 8: the maximum follows.
  FocusRow(limits->GetMaxPlayersOption());
  // Four steps down from 10, one value to a key. The check after the loop catches a profile that
  // did not start at 10.
  for (int i = 0; i < 10 - 6; ++i) ui().Key(kLeftKey);
  ASSERT_EQ(Value(limits->GetMaxPlayersOption()), 6);
  FocusRow(limits->GetMinPlayersOption());
  // Six steps up from 2. Up to 6 the maximum can stay; at 7 and 8 the minimum would pass it, so it
  // is pushed along and both end at 8.
  for (int i = 0; i < 8 - 2; ++i) ui().Key(kRightKey);
  EXPECT_EQ(Value(limits->GetMinPlayersOption()), 8);
  EXPECT_EQ(Value(limits->GetMaxPlayersOption()), 8);
  // Lowering the minimum leaves the maximum where it is.
  ui().Key(kLeftKey);
  ui().Key(kLeftKey);
  EXPECT_EQ(Value(limits->GetMinPlayersOption()), 6);
  EXPECT_EQ(Value(limits->GetMaxPlayersOption()), 8);

  // Back with changes asks; yes leaves without storing.
  ui().Key(kEscapeKey);
  ui().Tick(20);
  MenuYesNoDialog* dialog = VisibleDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nType, KelvoMenuMultiplayerPlayersSettings::kDlgDiscardChanges);
  EXPECT_EQ(dialog->m_Question, TranslateKeyWide("&YesNoDlg_DiscardChanges&"));
  // The answer is given by calling the handler directly and not by a key, so the dialogs are
  // closed by a call of their own.
  limits->OnYesNoDialogYes(dialog->m_nType, dialog);
  limits->CloseAllYesNoDialogs(true);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Lan()); }, 300));
  // 2 and 10 are the values the key counts above started from, so neither the 6 nor the 8 on the
  // rows reached the settings.
  EXPECT_EQ(g_pSettings->m_MpMinPlayers, 2);
  EXPECT_EQ(g_pSettings->m_MpMaxPlayers, 10);
}

TEST_F(PlayersSettingsGameTest, EnterOnARowStoresTheLimitsInTheProfile) {
  ASSERT_TRUE(Boot(false));
  ASSERT_TRUE(OpenLanHub());
  ASSERT_TRUE(OpenLimits()) << ui().FocusPath();
  KelvoMenuMultiplayerPlayersSettings* limits = Limits();
  // Kept to show that storing the limits leaves this neighbouring setting alone.
  const int privateServer = g_pSettings->m_MpPrivateServer;
  FocusRow(limits->GetMinPlayersOption());
  for (int i = 0; i < 4 - 2; ++i) ui().Key(kRightKey);
  FocusRow(limits->GetMaxPlayersOption());
  for (int i = 0; i < 10 - 8; ++i) ui().Key(kLeftKey);
  FocusRow(limits->GetFreeRaceTimeOption());
  // The number of steps comes from the value shown: from 8 it is 3. A start at 5 or below gives no
  // steps, and the check after the loop then fails for anything but 5.
  const int stepsTo5 = Value(limits->GetFreeRaceTimeOption()) - 5;
  for (int i = 0; i < stepsTo5; ++i) ui().Key(kLeftKey);
  ASSERT_EQ(Value(limits->GetFreeRaceTimeOption()), 5);
  // The focus is on the free race row, yet all three values are stored, not just that row's.
  ui().Key(kEnterKey);
  ASSERT_TRUE(ui().RunUntil([] { return Visible(Lan()); }, 300));
  EXPECT_EQ(g_pSettings->m_MpMinPlayers, 4);
  EXPECT_EQ(g_pSettings->m_MpMaxPlayers, 8);
  EXPECT_EQ(g_pSettings->m_FreeRaceMinutes, 5);
  EXPECT_EQ(g_pSettings->m_MpPrivateServer, privateServer);

  // What the next start reads: the profile's settings block.
  g_pSettings->m_MpMinPlayers = 2;
  // The values in memory are changed first, so the 4, 8 and 5 checked below can only come from
  // what LoadSettings reads back.
  g_pSettings->m_MpMaxPlayers = 10;
  g_pSettings->m_FreeRaceMinutes = 8;
  g_pSettings->LoadSettings(true);
  EXPECT_EQ(g_pSettings->m_MpMinPlayers, 4);
  EXPECT_EQ(g_pSettings->m_MpMaxPlayers, 8);
  EXPECT_EQ(g_pSettings->m_FreeRaceMinutes, 5);
}

}  // namespace
}  // namespace server_browser_kelvo_test
