// The online leaderboard on the booted game: the main menu's Leaderboards
// button opens it on the first board, whose rows the online service keeps in
// the write directory; it shows ten rows a page with the player's own row
// marked, Page Down and Page Up turn the pages, the switch shows the rows
// around the player and paging from there goes on in the top table. Without
// the service the read times out into its dialog; an answer after the screen
// left is ignored; the friends' rows are paged without reading again; and in
// a race the lost online sign-in is told once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "tests/race/Menus/Leaderboards/LeaderboardsRoute.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"
#include "ui/Menus/Multiplayer/MenuMplStatsLeaderboard.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace stats_leaderboard_test {
namespace {

using namespace front_end_test;

constexpr int kPageUp = 201, kPageDown = 209;
constexpr const char* kLayout = "Data/menu/scr/GameMplStatsLeaderboard.xui";

// The leaderboard with a friends table as a derived screen offers it.
class FriendsLeaderboardProbe : public MenuMplStatsLeaderboard {
 public:
  static CRTTIGameScript<FriendsLeaderboardProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    MenuMplStatsLeaderboard::OnCreate();
    m_StatsType.entries = {{kTypeFriends, "&MenuMplStatsLeaderboard_StatsTypeTop&"}};
  }
};
CRTTIGameScript<FriendsLeaderboardProbe> FriendsLeaderboardProbe::s_RTTI("FriendsLeaderboardProbe", 0x30380,
                                                                         &NoRTTIFields,
                                                                         &MenuMplStatsLeaderboard::s_RTTI);

struct ShownRow {
  std::string rank;
  std::string name;
  bool marked = false;
};

class MenuMplStatsLeaderboardGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    engine::ProfileService().Reset();
    FrontEndFixture::TearDown();
    Leaderboard::ClearDefinitions();
  }
  // The main menu with the online service on ("-online" also signs the
  // platform's user in) and the profile loaded at start-up named as a player
  // names it.
  KelvoMainMenu* Boot(bool online) {
    KelvoMainMenu* menu = BootToMainMenu(online ? "-nologos -online" : "-nologos");
    if (menu && g_pSettings) g_pSettings->m_GamerName = L"Rider";
    // Without the service the platform may still have its user signed in.
    if (!online) engine::Platform().SetSignedIn(engine::Platform().GetCurrentUser(), true);
    return menu;
  }
  ui_driver::UIDriver& ui() {
    if (!driver_) driver_ = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return *driver_;
  }
  // The first board: `others` rivals worth 1000, 990, ... and the player
  // between them at `localRank` (none when 0), kept as earlier races left it.
  static void SeedFirstBoard(int others, int localRank, uint64_t localId) {
    std::vector<engine::online::StatsRow> rows;
    int value = 100000;
    for (int i = 1; i <= others + (localRank > 0 ? 1 : 0); ++i, value -= 10) {
      if (i == localRank) {
        rows.push_back({localId, "Rider", 0, value, 0});
      } else {
        rows.push_back({0x5000u + static_cast<uint64_t>(i), "Rival" + std::to_string(i), 0, value, 0});
      }
    }
    engine::online::store::RankRows(rows);
    ASSERT_TRUE(engine::online::store::SaveBoard(engine::online::store::BoardPath(engine::Online().GetFolder(), 1), rows));
  }
  static MenuMplStatsLeaderboard* Screen() {
    return Menu() ? dynamic_cast<MenuMplStatsLeaderboard*>(
                        Menu()->GetUIScreen(leaderboards_route::StatsBoardId(), false))
                  : nullptr;
  }
  static bool Settled() {
    MenuMplStatsLeaderboard* screen = Screen();
    return screen && IsUIScreenVisibleAndIdle(leaderboards_route::StatsBoardId()) &&
           !screen->IsRequestPending();
  }
  // Leaderboards on the main menu, then the hub's way to this board, until its rows stand.
  bool Open() {
    if (!leaderboards_route::OpenHub(ui()) || !leaderboards_route::FocusHubButton(ui(), "ID_MPL_STATS")) {
      ADD_FAILURE() << ui().FocusPath();
      return false;
    }
    ui().Key(kEnter);
    const bool settled = ui().RunUntil(Settled, 300);
    if (!settled) ADD_FAILURE() << engine::ui::DumpUI();
    return settled;
  }
  bool Turn(int key) {
    ui().Key(key);
    return ui().RunUntil(Settled, 120);
  }
  static std::vector<ShownRow> Rows() {
    std::vector<ShownRow> rows;
    auto* list = Screen() ? dynamic_cast<KelvoListBox*>(Screen()->FindElement("L_LeadStat", true)) : nullptr;
    if (!list) return rows;
    auto text = [](UIButton* row, const char* name) {
      auto* element = dynamic_cast<IUIText*>(row->FindElement(name, true));
      const std::wstring shown = element ? element->GetShownText() : L"";
      return std::string(shown.begin(), shown.end());
    };
    for (int i = 0; i < list->GetCount(); ++i) {
      auto* row = dynamic_cast<UIButtonListBoxKelvo*>(list->GetItem(i));
      if (row) rows.push_back({text(row, "T_Index"), text(row, "T_Name"), row->IsHighlighted()});
    }
    return rows;
  }
  static std::vector<std::string> Ranks() {
    std::vector<std::string> ranks;
    for (const ShownRow& row : Rows()) ranks.push_back(row.rank);
    return ranks;
  }
  static std::vector<std::string> RankRange(int first, int last) {
    std::vector<std::string> ranks;
    for (int rank = first; rank <= last; ++rank) ranks.push_back(std::to_string(rank));
    return ranks;
  }
  static bool Shown(const char* name) {
    IUIElement* element = Screen() ? Screen()->FindElement(name, true) : nullptr;
    return element && element->IsVisible();
  }

 private:
  std::unique_ptr<ui_driver::UIDriver> driver_;
};

TEST_F(MenuMplStatsLeaderboardGameTest, TenRowsAPageWithThePlayerMarkedPagesTurnByKeyAndTheSwitchShowsThePlayer) {
  ASSERT_NE(Boot(true), nullptr);
  const uint64_t local = engine::Online().GetLocalPlayerId();
  ASSERT_NE(local, 0u) << "the profile loaded at start-up has its online id";
  SeedFirstBoard(29, 15, local);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Screen()->GetLeaderboardName(), Leaderboard::FindById(1)->name);

  EXPECT_EQ(Ranks(), RankRange(1, 10));
  for (const ShownRow& row : Rows()) EXPECT_FALSE(row.marked) << row.rank;
  EXPECT_TRUE(Shown("B_NextPage"));
  EXPECT_FALSE(Shown("B_PrevPage"));
  EXPECT_FALSE(Shown("G_Loading"));
  auto* count = dynamic_cast<IUIText*>(Screen()->FindElement("T_PlayersCount", true));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetShownText(), L"Players: 30");

  ASSERT_TRUE(Turn(kPageDown));
  EXPECT_EQ(Ranks(), RankRange(11, 20));
  const std::vector<ShownRow> second = Rows();
  ASSERT_EQ(second.size(), 10u);
  for (const ShownRow& row : second) EXPECT_EQ(row.marked, row.rank == "15") << row.rank;
  EXPECT_EQ(second[4].name, "Rider");
  EXPECT_TRUE(Shown("B_PrevPage"));

  ASSERT_TRUE(Turn(kPageDown));
  EXPECT_EQ(Ranks(), RankRange(21, 30));
  EXPECT_FALSE(Shown("B_NextPage")) << "the last row is the table's last";
  // Page Down does nothing while there is no next page to go to.
  ui().Key(kPageDown);
  ui().Tick(5);
  EXPECT_FALSE(Screen()->IsRequestPending());
  EXPECT_EQ(Ranks(), RankRange(21, 30));

  ASSERT_TRUE(Turn(kPageUp));
  EXPECT_EQ(Ranks(), RankRange(11, 20));

  ASSERT_TRUE(ui().ClickElement("GameMplStatsLeaderboard/ID_SWITCH_LEAD"));
  ASSERT_TRUE(ui().RunUntil(Settled, 120));
  EXPECT_EQ(Screen()->GetStatsTypeSelector().Value(), MenuMplStatsLeaderboard::kTypeAroundPlayer);
  EXPECT_EQ(Ranks(), RankRange(10, 19));
  for (const ShownRow& row : Rows()) EXPECT_EQ(row.marked, row.rank == "15") << row.rank;
}

TEST_F(MenuMplStatsLeaderboardGameTest, PagingFromTheRowsAroundThePlayerGoesOnInTheTopTable) {
  ASSERT_NE(Boot(true), nullptr);
  const uint64_t local = engine::Online().GetLocalPlayerId();
  SeedFirstBoard(39, 1, local);
  ASSERT_TRUE(Open());
  // The player's rank puts the first row around him at 7 (previous asks
  // from the top) or at 25 (previous asks from 15). Each switch reads anew.
  struct Case {
    int localRank, firstAround, firstAfterPageUp;
  };
  for (const Case c : {Case{12, 7, 1}, Case{30, 25, 15}}) {
    SCOPED_TRACE(c.localRank);
    SeedFirstBoard(39, c.localRank, local);
    ASSERT_EQ(Screen()->GetStatsTypeSelector().Value(), MenuMplStatsLeaderboard::kTypeTop);
    ASSERT_TRUE(ui().ClickElement("GameMplStatsLeaderboard/ID_SWITCH_LEAD"));
    ASSERT_TRUE(ui().RunUntil(Settled, 120));
    ASSERT_EQ(Ranks(), RankRange(c.firstAround, c.firstAround + 9));
    ASSERT_TRUE(Shown("B_PrevPage"));
    ASSERT_TRUE(Turn(kPageUp));
    EXPECT_EQ(Screen()->GetStatsTypeSelector().Value(), MenuMplStatsLeaderboard::kTypeTop);
    EXPECT_EQ(Ranks(), RankRange(c.firstAfterPageUp, c.firstAfterPageUp + 9));
  }
}

TEST_F(MenuMplStatsLeaderboardGameTest, ThePlayersRowIsMarkedByNameWhenItsIdIsNotTheProfiles) {
  ASSERT_NE(Boot(true), nullptr);
  // The row was written under another id: a profile made anew on this machine.
  SeedFirstBoard(12, 4, 0x7777);
  ASSERT_NE(engine::Online().GetLocalPlayerId(), 0x7777u);
  ASSERT_TRUE(Open());
  const std::vector<ShownRow> rows = Rows();
  ASSERT_EQ(rows.size(), 10u);
  for (const ShownRow& row : rows) EXPECT_EQ(row.marked, row.name == "Rider") << row.rank;
  EXPECT_EQ(rows[3].name, "Rider");
}

TEST_F(MenuMplStatsLeaderboardGameTest, WithoutTheServiceTheReadTimesOutAfterFifteenSecondsIntoItsDialog) {
  ASSERT_NE(Boot(false), nullptr);
  ASSERT_TRUE(leaderboards_route::OpenHub(ui()));
  ASSERT_TRUE(leaderboards_route::FocusHubButton(ui(), "ID_MPL_STATS"));
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([] { return Screen() && Screen()->IsActuallyVisible(); }, 300));
  EXPECT_TRUE(Screen()->IsRequestPending());
  EXPECT_TRUE(Shown("G_Loading"));
  ui().Advance(12.0);
  EXPECT_EQ(VisibleDialog(), nullptr) << "still waiting";
  ASSERT_TRUE(ui().RunUntil([] { return VisibleDialog() != nullptr; }, 6 * 60));
  EXPECT_EQ(VisibleDialog()->m_nType, MenuMplStatsLeaderboard::kDlgReadTimeout);
  EXPECT_FALSE(Screen()->IsRequestPending());
  EXPECT_FALSE(Shown("G_Loading"));
  EXPECT_TRUE(Rows().empty());
  // Its one button goes back to the screen the board came from, the leaderboards hub.
  CloseDialog();
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU); }));
}

TEST_F(MenuMplStatsLeaderboardGameTest, AnAnswerThatArrivesAfterTheScreenLeftChangesNothing) {
  ASSERT_NE(Boot(true), nullptr);
  SeedFirstBoard(29, 15, engine::Online().GetLocalPlayerId());
  ASSERT_TRUE(Open());
  MenuMplStatsLeaderboard* screen = Screen();
  screen->RequestPage(MenuMplStatsLeaderboard::kPageNext);
  ASSERT_TRUE(screen->IsRequestPending());
  // The screen goes in the frame its read was sent: the answer comes later.
  screen->HideScreen(true);
  ui().Tick(3);
  EXPECT_EQ(engine::Online().PendingCount(), 0u) << "the service answered";
  ASSERT_EQ(screen->GetRows().size(), 10u);
  EXPECT_EQ(screen->GetRows().front()->rank, 1);
}

TEST_F(MenuMplStatsLeaderboardGameTest, TheFriendsTableOfTwentyThreeRowsIsPagedWithoutReadingAgain) {
  const std::string bundled = [] {
    std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + kLayout);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  const std::string from = "screen(\"MenuMplStatsLeaderboardKelvo\")";
  const size_t at = bundled.find(from);
  ASSERT_NE(at, std::string::npos);
  WriteDataFile(kLayout, std::string(bundled).replace(at, from.size(), "screen(\"FriendsLeaderboardProbe\")"));
  ASSERT_NE(Boot(true), nullptr);
  SeedFirstBoard(46, 0, 0);
  // Every other rival is a friend: 23 of them, ranks 1, 3, ... 45.
  std::vector<engine::live::Friend> friends;
  for (int i = 45; i >= 1; i -= 2) friends.push_back({0x5000u + static_cast<uint64_t>(i), "", 0});
  engine::ProfileService().SetFriends(friends);
  ASSERT_TRUE(Open());
  ASSERT_EQ(Screen()->GetRows().size(), 23u);
  auto oddRanks = [](int first, int count) {
    std::vector<std::string> ranks;
    for (int i = 0; i < count; ++i) ranks.push_back(std::to_string(first + 2 * i));
    return ranks;
  };
  EXPECT_EQ(Ranks(), oddRanks(1, 10));
  for (const auto& [first, count] : {std::pair{21, 10}, std::pair{41, 3}}) {
    ui().Key(kPageDown);
    EXPECT_FALSE(Screen()->IsRequestPending()) << "no read for a page of friends";
    EXPECT_EQ(engine::Online().PendingCount(), 0u);
    EXPECT_EQ(Ranks(), oddRanks(first, count));
  }
  EXPECT_FALSE(Shown("B_NextPage"));
  ui().Key(kPageUp);
  EXPECT_EQ(Ranks(), oddRanks(21, 10));
  EXPECT_EQ(Screen()->GetPageOffset(), 10);
}

TEST_F(MenuMplStatsLeaderboardGameTest, InARaceTheLostOnlineSignInIsToldOnceAShowing) {
  CopyBundledData();
  ASSERT_TRUE(StartGame("-nologos -online -level Oval"));
  Frames(1);
  RunThroughLoadingScreen();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  ASSERT_TRUE(mode->IsRacing());
  Frames(60);
  SeedFirstBoard(5, 2, engine::Online().GetLocalPlayerId());
  // The pause menu's Leaderboards, then the hub's way to this board.
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.inGame); }));
  for (int i = 0; i < 8 && ui().FocusPath().find("ID_LEADERBOARDS") == std::string::npos; ++i) ui().Key(kDown);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU); }, 300));
  ASSERT_TRUE(leaderboards_route::FocusHubButton(ui(), "ID_MPL_STATS")) << ui().FocusPath();
  ui().Tick(30);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil(Settled, 300));
  EXPECT_EQ(Ranks(), RankRange(1, 6));
  ui().Advance(2.0);
  EXPECT_EQ(VisibleDialog(), nullptr) << "signed in, nothing to tell";

  engine::Online().Disable();
  ASSERT_TRUE(ui().RunUntil([] { return VisibleDialog() != nullptr; }, 40));
  EXPECT_EQ(VisibleDialog()->m_nType, MenuMplStatsLeaderboard::kDlgConnectionLost);
  ui().Advance(2.0);
  int told = 0;
  for (MenuYesNoDialog* dialog : Screen()->GetYesNoDialogs()) told += dialog->m_nType == MenuMplStatsLeaderboard::kDlgConnectionLost;
  EXPECT_EQ(told, 1);
  // Its one button leaves the board for the screen it came from, the pause menu's leaderboards hub.
  CloseDialog();
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU); }));
}

}  // namespace
}  // namespace stats_leaderboard_test
