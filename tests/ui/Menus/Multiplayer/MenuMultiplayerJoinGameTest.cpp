// The server browser on the booted menus: the developer file's client opens
// it from the main menu, the engine's search fills it with what servers of
// this machine answer (a private port range), the column orders and their
// tie-breaks, reports after the refresh, the Play button's states, the
// filter sent in LAN mode and quick match's choice of servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/filesystem/crash_log.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerJoin.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Race/KelvoServerIcon.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace browser_test {
namespace {

namespace dsc = net::discovery;
using Record = NetworkInfo::SERVER_JOIN_INFO;
using Column = ServerSortColumn;

struct ServerTraits {
  const char* name;
  int mode = 0;
  int slots = 8;
  int players = 1;
  float ping = 20.0f;
  int mapId = -1;
  int port = 1;
  const char* mapName = "Quarry";
};

dsc::Record MakeServer(const ServerTraits& traits) {
  dsc::Record record{};
  dsc::PutInt32(record, dsc::kKindOffset, dsc::kPlainServerKind);
  dsc::PutInt32(record, dsc::kAddressOffset, static_cast<int32_t>(dsc::kLoopbackAddress));
  dsc::PutInt32(record, dsc::kGamePortOffset, traits.port);
  dsc::PutText(record, dsc::kNameOffset, dsc::kBrowserNameSize, traits.name);
  dsc::PutText(record, dsc::kShortMapNameOffset, dsc::kShortMapNameSize, traits.mapName);
  std::memcpy(record.data() + dsc::kPingOffset, &traits.ping, sizeof(traits.ping));
  dsc::PutInt32(record, dsc::kVersionOffset, 10001);
  record[dsc::kPlayersOffset] = static_cast<uint8_t>(traits.players);
  record[dsc::kSlotsOffset] = static_cast<uint8_t>(traits.slots);
  dsc::PutInt32(record, dsc::kLevelIdOffset, traits.mapId);
  dsc::PutInt32(record, dsc::kGameTypeOffset, traits.mode);
  return record;
}

// Which maps this machine has: the one the test names.
class BrowserTestContent : public IMapContentService {
 public:
  explicit BrowserTestContent(int mapId) : mapId_(mapId) {}
  std::string GetTrackMapName(int) const override { return std::string(); }
  std::string GetMapName(int mapId) const override { return mapId == mapId_ ? "Quarry" : std::string(); }

 private:
  int mapId_;
};

class MenuMultiplayerJoinGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    engine::HostCallLog().Clear();
  }
  void TearDown() override {
    if (g_pSettings) g_pSettings->m_ContentService = nullptr;
    engine::Discovery().StopAnnouncing();
    MenuGameFixture::TearDown();
  }
  // The menus with the developer file's automatic client naming `server`:
  // the main menu opens the browser, whose search covers this test's ports.
  MenuMultiplayerJoin* BootIntoBrowser(const std::string& server) {
    CopyBundledData();
    WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\n!AutostartClient(s)\nUseDeveloperKeys()\nAutostartClient(\"" +
                                       server + "\")\n");
    engine::Discovery().SetPortRange(PortRange(), dsc::kDefaultPortCount);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    ui_until([] { return Browser() && Browser()->m_State != MenuMultiplayerJoin::kStateHidden; }, 600);
    return Browser() && Browser()->m_State != MenuMultiplayerJoin::kStateHidden ? Browser() : nullptr;
  }
  bool BootToMainMenu() {
    CopyBundledData();
    engine::Discovery().SetPortRange(PortRange(), dsc::kDefaultPortCount);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return false;
    Frames(60);
    return true;
  }
  // The browser shown by the menus with this holder, as the screens that lead to it do.
  MenuMultiplayerJoin* ShowBrowser(IUIData* holder) {
    Menu()->ShowMenuScreenOwned(g_MainMenuScreenIds.multiplayerJoin, holder, false, -1);
    Frames(30);
    return Browser();
  }
  static MenuMultiplayerJoin* Browser() {
    return Menu() ? dynamic_cast<MenuMultiplayerJoin*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.multiplayerJoin))
                  : nullptr;
  }
  static int PortRange() { return 24000 + static_cast<int>(getpid() % 500) * dsc::kDefaultPortCount; }
  static std::vector<std::string> RowNames(const MenuMultiplayerJoin& browser) {
    std::vector<std::string> names;
    for (int i = 0; i < browser.GetServerCount(); ++i) {
      auto* holder = dynamic_cast<UIDataVoid*>(browser.m_pServerList->GetItemData(i));
      auto* row = dynamic_cast<KelvoServerIcon*>(browser.m_pServerList->GetItem(i));
      const auto* record = holder ? static_cast<const Record*>(holder->m_pData) : nullptr;
      // The row shows the record it holds.
      const std::string name = record ? record->Name() : std::string();
      if (!record || !row || row->GetServerName() != std::wstring(name.begin(), name.end())) {
        names.push_back("(mismatch)");
        continue;
      }
      names.push_back(name);
    }
    return names;
  }
  // Reports as the engine's search hands them over, during a refresh.
  static void Report(MenuMultiplayerJoin& browser, const std::vector<ServerTraits>& servers) {
    for (const ServerTraits& traits : servers) browser.OnServerFound(MakeServer(traits));
  }
  bool ui_until(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
    return done();
  }
  static bool Logged(const std::string& prefix) {
    const auto& entries = engine::HostCallLog().Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
};

TEST_F(MenuMultiplayerJoinGameTest, TheDevelopersClientFindsTheAnnouncedServerAndJoinsItByName) {
  dsc::Record announced = MakeServer({"Beta Pit", 0, 6, 2, 0.0f, -1, 0});
  engine::Discovery().SetPortRange(PortRange(), dsc::kDefaultPortCount);
  ASSERT_TRUE(engine::Discovery().Announce(announced));
  MenuMultiplayerJoin* browser = BootIntoBrowser("Beta Pit");
  ASSERT_NE(browser, nullptr) << "the main menu opens the browser for the developer's client";
  EXPECT_EQ(browser->m_ModeFlags, MenuMultiplayerJoin::kModeLan);
  EXPECT_TRUE(Logged("network client: open 10001 lan 1 0"));
  EXPECT_TRUE(Logged("network client: search lan 5.000000 1 -1 -1 -1 -1 -1 1 "));
  // The search hears the server long before its window ends: the row is
  // there, selected, and still Play waits for the refresh to end.
  ASSERT_TRUE(ui_until([&] { return browser->GetServerCount() == 1; }, 120));
  EXPECT_EQ(browser->m_State, MenuMultiplayerJoin::kStateRefreshing);
  EXPECT_EQ(browser->m_pServerList->GetSelected(), 0);
  ASSERT_NE(browser->m_pPlayButton, nullptr);
  EXPECT_FALSE(browser->m_pPlayButton->IsEnabled());
  EXPECT_EQ(RowNames(*browser), std::vector<std::string>{"Beta Pit"});
  auto* row = dynamic_cast<KelvoServerIcon*>(browser->m_pServerList->GetItem(0));
  ASSERT_NE(row, nullptr);
  auto* players = dynamic_cast<IUIText*>(row->FindElement("Players"));
  auto* track = dynamic_cast<IUIText*>(row->FindElement("TrackName"));
  ASSERT_TRUE(players && track);
  EXPECT_EQ(players->GetShownText(), L"2/6");
  EXPECT_EQ(track->GetShownText(), L"Quarry") << "an unknown map shows the server's own map name";

  // The window ends after 5 s; the developer's server name is joined: its
  // record goes to the game, the player's profile and the join to the engine.
  ASSERT_TRUE(ui_until([&] { return browser->m_State == MenuMultiplayerJoin::kStateJoining; }, 60 * 7));
  EXPECT_FALSE(browser->m_pPlayButton->IsEnabled()) << "no Play while joining";
  EXPECT_TRUE(Logged("network client: profile "));
  EXPECT_TRUE(Logged("network client: join 0 0 0"));
  EXPECT_TRUE(Logged("network client: after join"));
  auto* kelvo = dynamic_cast<KelvoGame*>(g_pGame);
  ASSERT_NE(kelvo, nullptr);
  ASSERT_NE(kelvo->GetServerDescription(), nullptr);
  EXPECT_EQ(std::memcmp(kelvo->GetServerDescription()->data() + 76, "Beta Pit", 8), 0);
}

TEST_F(MenuMultiplayerJoinGameTest, EachColumnSortsWithItsTieBreaksAndTheSelectionStaysWithItsServer) {
  MenuMultiplayerJoin* browser = BootIntoBrowser("nobody");
  ASSERT_NE(browser, nullptr);
  ASSERT_EQ(browser->m_State, MenuMultiplayerJoin::kStateRefreshing);
  Report(*browser, {{"delta", 0, 8, 3, 50.0f, -1, 1},
                    {"Alpha", 1, 4, 4, -1.0f, -1, 2},
                    {"charlie", 0, 8, 1, 10.0f, -1, 3},
                    {"alpha", 1, 10, 2, 30.0f, -1, 4},
                    {"Bravo", 0, 4, 1, 5.0f, -1, 5}});
  // The refresh ends sorted by the Server column, A to Z without case; equal
  // names and modes: more slots first.
  ASSERT_TRUE(ui_until([&] { return browser->m_State == MenuMultiplayerJoin::kStateIdle; }, 60 * 7));
  EXPECT_EQ(RowNames(*browser), (std::vector<std::string>{"alpha", "Alpha", "Bravo", "charlie", "delta"}));
  browser->m_pServerList->SetSelected(2);  // Bravo

  struct Press {
    Column column;
    std::vector<std::string> order;
  };
  const Press presses[] = {
      // The same header again: Z to A.
      {Column::Server, {"delta", "charlie", "Bravo", "alpha", "Alpha"}},
      // Ping, lowest first; an unmeasured ping last.
      {Column::Ping, {"Bravo", "charlie", "alpha", "delta", "Alpha"}},
      {Column::Ping, {"Alpha", "delta", "alpha", "charlie", "Bravo"}},
      // Players: fewest slots first, then fewest players; equal: name in byte order.
      {Column::Players, {"Bravo", "Alpha", "charlie", "delta", "alpha"}},
      // Mutators only becomes the column.
      {Column::Mutators, {"Bravo", "Alpha", "charlie", "delta", "alpha"}},
      // Track: no map is in the catalogue, the tie-breaks alone: slots high
      // first, players high first, name in byte order.
      {Column::Track, {"alpha", "delta", "charlie", "Alpha", "Bravo"}},
  };
  for (const Press& press : presses) {
    browser->OnSortButton(press.column);
    EXPECT_EQ(RowNames(*browser), press.order) << "column " << static_cast<int>(press.column);
    EXPECT_EQ(browser->m_SortColumn, press.column);
    // The player's choice stays with the server, wherever it moved.
    ASSERT_NE(browser->m_pSelectedServer, nullptr);
    EXPECT_EQ(browser->m_pSelectedServer->Name(), "Bravo");
  }
  EXPECT_EQ(browser->m_nSortDirection, 1) << "another header starts with direction 1";

  // GameType: direction 1 is the mode titles Z to A; equal modes by name in byte order.
  browser->OnSortButton(Column::GameType);
  const std::vector<std::string> gameType = RowNames(*browser);
  const std::vector<int>& order = MenuMultiplayerJoin::ModeTitleOrder();
  ASSERT_EQ(order.size(), 7u);
  const bool raceFirst = order[0] < order[1];
  const std::vector<std::string> races = {"Bravo", "charlie", "delta"}, stunts = {"Alpha", "alpha"};
  std::vector<std::string> expected = raceFirst ? races : stunts;
  expected.insert(expected.end(), (raceFirst ? stunts : races).begin(), (raceFirst ? stunts : races).end());
  EXPECT_EQ(gameType, expected);
}

TEST_F(MenuMultiplayerJoinGameTest, ReportsAfterTheRefreshUpdateKnownServersOnlyAndABadModeIsDropped) {
  MenuMultiplayerJoin* browser = BootIntoBrowser("nobody");
  ASSERT_NE(browser, nullptr);
  fs::crashlog::Capture capture;
  Report(*browser, {{"one", 0, 8, 1, 40.0f, -1, 1}, {"two", 0, 8, 1, 30.0f, -1, 2}});
  Report(*browser, {{"one", 0, 8, 5, 40.0f, -1, 1}});
  Report(*browser, {{"seven", 7, 8, 1, 40.0f, -1, 9}});
  EXPECT_EQ(RowNames(*browser), (std::vector<std::string>{"one", "two"})) << "one identity, one row";
  const std::vector<std::string> lines = capture.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "[MenuMultiplayerJoin::OnServerFound] EGameMode >= _Cnt (7), server not added to the list!"),
            lines.end());

  ASSERT_TRUE(ui_until([&] { return browser->m_State == MenuMultiplayerJoin::kStateIdle; }, 60 * 7));
  browser->OnSortButton(Column::Ping);
  ASSERT_EQ(RowNames(*browser), (std::vector<std::string>{"two", "one"}));
  // After the refresh: a new server is not taken, a known one is updated and the list sorted again.
  Report(*browser, {{"three", 0, 8, 1, 1.0f, -1, 3}, {"one", 0, 8, 6, 5.0f, -1, 1}});
  EXPECT_EQ(RowNames(*browser), (std::vector<std::string>{"one", "two"}));
  auto* row = dynamic_cast<KelvoServerIcon*>(browser->m_pServerList->GetItem(0));
  auto* players = row ? dynamic_cast<IUIText*>(row->FindElement("Players")) : nullptr;
  ASSERT_NE(players, nullptr);
  EXPECT_EQ(players->GetShownText(), L"6/8");
}

TEST_F(MenuMultiplayerJoinGameTest, LanModeDisablesFiltersYetSendsTheAdvancedValues) {
  ASSERT_TRUE(BootToMainMenu());
  auto* filter = new AdvFilteringData;
  filter->m_ModeFlags = MenuMultiplayerJoin::kModeLan;
  filter->m_FilterValues[0] = 3;
  filter->m_FilterValues[1] = 5;
  filter->m_FilterValues[2] = 11;
  filter->SetAutoDelete(true);
  MenuMultiplayerJoin* browser = ShowBrowser(filter);
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(browser->m_pFiltersButton, nullptr);
  EXPECT_FALSE(browser->m_pFiltersButton->IsEnabled());
  // Entry 2 carries the first value; the race browser's game-type and
  // track filters, empty here, own entries 1 and 3.
  EXPECT_TRUE(Logged("network client: search lan 5.000000 1 -1 3 -1 -1 -1 1 "));
}

TEST_F(MenuMultiplayerJoinGameTest, QuickMatchTriesAtMostFiveServersNeverAFullOneOrAnUnknownMap) {
  ASSERT_TRUE(BootToMainMenu());
  const int map = 2;
  BrowserTestContent content(map);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_ContentService = &content;

  MenuMultiplayerJoin* browser = ShowBrowser(new UIDataInt(MenuMultiplayerJoin::kModeOnline | MenuMultiplayerJoin::kModeQuickMatch));
  ASSERT_NE(browser, nullptr);
  ASSERT_EQ(browser->m_State, MenuMultiplayerJoin::kStateRefreshing);
  Report(*browser, {{"full", 0, 4, 4, 1.0f, map, 1},
                    {"nomap", 0, 8, 1, 2.0f, 987654, 2},
                    {"s1", 0, 8, 1, 3.0f, map, 3},
                    {"s2", 0, 8, 1, 4.0f, map, 4},
                    {"s3", 0, 8, 1, 5.0f, map, 5},
                    {"s4", 0, 8, 1, 6.0f, map, 6},
                    {"s5", 0, 8, 1, 7.0f, map, 7},
                    {"s6", 0, 8, 1, 8.0f, map, 8}});
  // The first try comes once the refresh is over, lowest ping first; each
  // failed join moves on to the next.
  ASSERT_TRUE(ui_until([&] { return browser->m_State == MenuMultiplayerJoin::kStateJoining; }, 60 * 8));
  for (int i = 0; i < 8 && browser->m_State == MenuMultiplayerJoin::kStateJoining; ++i) {
    browser->ShowNetworkError(15, "&NetMsg_CouldntConnectToServer&");
  }
  EXPECT_EQ(browser->m_TriedServers, (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}));
  EXPECT_NE(VisibleDialog(), nullptr) << "no sixth try: the no-server notice";
  EXPECT_EQ(VisibleDialog() ? VisibleDialog()->m_nType : -1, MenuMultiplayerJoin::kDlgNoServer);
}

}  // namespace
}  // namespace browser_test
