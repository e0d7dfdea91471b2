// The leaderboards hub and the board choice on the booted game, opened from
// the main menu with the online service on: the hub shows ten rows of the
// chosen board a page, read from the service's files, pages with the
// shoulder / Page keys only while the rows hold the focus and only while
// there is a page, switches to the page around the player, takes the board
// the choice hands back, and stays empty without the service.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Leaderboards/KelvoLeaderboardMyBest.h"
#include "race/Menus/Leaderboards/KelvoLeaderboardsMenu.h"
#include "race/Menus/Leaderboards/KelvoLeaderboardsSelectMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/race/Menus/Leaderboards/LeaderboardsRoute.h"
#include "ui/Widgets/Lists/UIListBoxFixed.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_leaderboards_hub_test {
namespace {

using namespace front_end_test;

constexpr int kPageUp = 201, kPageDown = 209;

// Worldwide with two regions inside it, and one track board.
constexpr const char* kBoards =
    "!AddLeaderboard(s, s, i, i)\n"
    "!AddMapLeaderboard(s, i, i, s, i)\n"
    "AddLeaderboard(\"WORLDWIDE\", \"\", 0, 0)\n"
    "AddLeaderboard(\"EUROPE\", \"WORLDWIDE\", 0, 0)\n"
    "AddLeaderboard(\"ASIA\", \"WORLDWIDE\", 0, 0)\n"
    "AddMapLeaderboard(\"MAP_OVAL_TIME\", 0, 1, \"tropic_oval\", 0)\n";
constexpr int32_t kWorldwide = 1, kEurope = 2;

class KelvoLeaderboardsMenuGameTest : public leaderboards_route::LeaderboardsFixture {
 protected:
  bool Boot() {
    WriteDataFile("Data/Leaderboards.scr", kBoards);
    return BootToMainMenu("-nologos -online") != nullptr;
  }
  // `count` rows on a board, named "<board>-<rank>", the player at `playerRank` (none when 0).
  static void Seed(int32_t board, int count, int playerRank = 0, const std::string& oddName = "") {
    std::vector<engine::online::StatsRow> rows;
    for (int rank = 1; rank <= count; ++rank) {
      const bool player = rank == playerRank;
      std::string name = player ? "Rider" : std::to_string(board) + "-" + std::to_string(rank);
      if (rank == 2 && !oddName.empty()) name = oddName;
      rows.push_back({player ? engine::Online().GetLocalPlayerId() : 0x8000u + static_cast<uint64_t>(rank), name, 0,
                      5000 - 10 * rank, 0});
    }
    engine::online::store::RankRows(rows);
    ASSERT_TRUE(engine::online::store::SaveBoard(
        engine::online::store::BoardPath(engine::Online().GetFolder(), board), rows));
  }
  static KelvoLeaderboardsMenu* Hub() {
    return Menu() ? dynamic_cast<KelvoLeaderboardsMenu*>(
                        Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU, false))
                  : nullptr;
  }
  static KelvoLeaderboardsSelectMenu* Choice() {
    return Menu() ? dynamic_cast<KelvoLeaderboardsSelectMenu*>(
                        Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_LEADERBOARDS_SELECT_MENU, false))
                  : nullptr;
  }
  static bool HubSettled() {
    return Hub() && IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU) && !Hub()->IsReadPending();
  }
  bool OpenHub() { return leaderboards_route::OpenHub(ui()) && ui().RunUntil(HubSettled, 120); }
  // A press lands once its button's press has played: then its read goes out.
  bool Page(int key) {
    ui().Key(key);
    ui().Tick(30);
    return ui().RunUntil(HubSettled, 120);
  }
  // The ranks the list's records show, read back from their texts.
  static std::vector<int> ShownRanks() {
    std::vector<int> ranks;
    const UIListBoxFixed* list = Hub()->GetList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const std::wstring& text = list->GetRecord(i)->text;
      const size_t cell = text.find(L"<td width=\"10%\">");
      ranks.push_back(cell == std::wstring::npos ? -1 : std::stoi(text.substr(cell + 16)));
    }
    return ranks;
  }
  static std::vector<int> Ranks(int first, int last) {
    std::vector<int> out;
    for (int rank = first; rank <= last; ++rank) out.push_back(rank);
    return out;
  }
  static std::wstring NameText() {
    auto* text = Hub() ? dynamic_cast<IUIText*>(Hub()->FindElement("T_LeaderboardName", true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  // The focused row's record index; -1 when no row has the focus.
  static int FocusedRow() {
    const UIListBoxFixed* list = Hub()->GetList();
    const IUIElementControl* focus = Hub()->GetFocusElement();
    return list && focus && (focus == list || list->IsListItem(focus)) ? list->GetFocused() : -1;
  }
};

TEST_F(KelvoLeaderboardsMenuGameTest, TheChosenBoardShowsTenRowsAPageAndThePageKeysStopAtItsEnds) {
  ASSERT_TRUE(Boot());
  Seed(kWorldwide, 25, 0, "<b>&Quit&");
  ASSERT_TRUE(OpenHub()) << ui().FocusPath();
  KelvoLeaderboardsMenu* hub = Hub();
  // Nothing handed over: the settings' board, under the text "Default".
  EXPECT_EQ(NameText(), L"Default");
  ASSERT_NE(hub->GetBoard(), nullptr);
  EXPECT_EQ(hub->GetBoard()->onlineId, kWorldwide);
  EXPECT_EQ(ShownRanks(), Ranks(1, 10));
  // The bundled layout shows the whole page at once.
  EXPECT_GE(hub->GetList()->GetCapacity(), KelvoLeaderboardsMenu::kRowsPerPage);
  // The rows came in after the screen: the focus stands on them.
  EXPECT_EQ(ui().FocusPath(), "GameLeaderboardsMenu/L_Leaderboards");
  // One HTML table a row; the platform's name stays text, not markup or a key.
  EXPECT_EQ(hub->GetList()->GetRecord(1)->text,
            L"<table width=\"100%\" height=\"100%\"><tr><td width=\"10%\">2</td><td width=\"60%\">"
            L"&lt;b&gt;&amp;Quit&amp;</td><td width=\"30%\">4980</td></tr></table>");

  struct Step {
    int key;
    std::vector<int> ranks;
    int focused;  // record index the focus lands on
  };
  const Step steps[] = {
      {kPageDown, Ranks(11, 20), 9},
      {kPageDown, Ranks(21, 25), 4},
      {kPageDown, Ranks(21, 25), 4},  // the last page: nothing further
      {kPageUp, Ranks(11, 20), 0},
      {kPageUp, Ranks(1, 10), 0},
      {kPageUp, Ranks(1, 10), 0},  // the first page: nothing before it
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(Page(step.key));
    EXPECT_EQ(ShownRanks(), step.ranks) << "after key " << step.key << " first row " << hub->GetFirstRow();
    EXPECT_EQ(FocusedRow(), step.focused) << ui().FocusPath();
  }
  // The page buttons turn nothing while the rows do not hold the focus.
  ASSERT_TRUE(leaderboards_route::FocusHubButton(ui(), "ID_MY_BEST"));
  ASSERT_TRUE(Page(kPageDown));
  EXPECT_EQ(hub->GetFirstRow(), 0);
  EXPECT_EQ(ShownRanks(), Ranks(1, 10));
}

TEST_F(KelvoLeaderboardsMenuGameTest, TheSwitchGoesBetweenTheTopOfTheTableAndThePageAroundThePlayer) {
  ASSERT_TRUE(Boot());
  Seed(kWorldwide, 40, 27);
  ASSERT_TRUE(OpenHub());
  ASSERT_TRUE(leaderboards_route::FocusHubButton(ui(), "ID_SWITCH_LEAD"));
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil(HubSettled, 120));
  ASSERT_TRUE(Hub()->IsAroundPlayer());
  const std::vector<int> around = ShownRanks();
  ASSERT_FALSE(around.empty());
  EXPECT_LE(around.front(), 27);
  EXPECT_GE(around.back(), 27);
  EXPECT_EQ(Hub()->GetFirstRow(), around.front() - 1);
  bool playerShown = false;
  for (const KelvoLeaderboardsMenu::Row& row : Hub()->GetShownRows()) playerShown |= row.name == "Rider" && row.rank == 27;
  EXPECT_TRUE(playerShown);
  ui().Key(kEnter);
  ASSERT_TRUE(ui().RunUntil(HubSettled, 120));
  EXPECT_FALSE(Hub()->IsAroundPlayer());
  EXPECT_EQ(ShownRanks(), Ranks(1, 10));
  EXPECT_EQ(Hub()->GetFirstRow(), 0);
}

TEST_F(KelvoLeaderboardsMenuGameTest, TheChoiceHandsBackTheRegionPickedInItsTree) {
  ASSERT_TRUE(Boot());
  Seed(kWorldwide, 12);
  Seed(kEurope, 14);
  ASSERT_TRUE(OpenHub());
  ASSERT_TRUE(leaderboards_route::PressHubButton(ui(), "ID_SELECT_LEADERBOARD", "GameLeaderboardsSelectMenu.xui"));
  KelvoLeaderboardsSelectMenu* choice = Choice();
  ASSERT_NE(choice, nullptr);
  KelvoListBoxTree* tree = choice->GetTree();
  ASSERT_NE(tree, nullptr);
  // Worldwide stands on top, the track board by its title beside it; Enter opens Worldwide.
  ASSERT_GE(tree->GetCount(), 1);
  EXPECT_EQ(ui().FocusPath().find("GameLeaderboardsSelectMenu/L_LeaderboardsTree"), 0u) << ui().FocusPath();
  ui().Key(kEnter);
  ASSERT_NE(tree->GetCurrentNode(), nullptr) << ui().Dump();
  // "...", then Europe and Asia: Down to Europe, Enter picks it, Escape goes back.
  ASSERT_EQ(tree->GetCount(), 3);
  ui().Key(kDown);
  ui().Key(kEnter);
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil(HubSettled, 300)) << ui().FocusPath();
  ASSERT_NE(choice->GetHandedBack(), nullptr);
  EXPECT_EQ(std::string(choice->GetHandedBack()->m_Value.c_str()), "europe");
  EXPECT_EQ(NameText(), L"europe");
  ASSERT_NE(Hub()->GetBoard(), nullptr);
  EXPECT_EQ(Hub()->GetBoard()->onlineId, kEurope);
  EXPECT_EQ(Hub()->GetTotalRows(), 14);
  EXPECT_EQ(ShownRanks(), Ranks(1, 10));

  // The focused board is the pick: back again at once hands over the first row's.
  ASSERT_TRUE(leaderboards_route::PressHubButton(ui(), "ID_SELECT_LEADERBOARD", "GameLeaderboardsSelectMenu.xui"))
      << ui().FocusPath();
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil(HubSettled, 300)) << ui().FocusPath();
  ASSERT_NE(choice->GetHandedBack(), nullptr);
  EXPECT_EQ(std::string(choice->GetHandedBack()->m_Value.c_str()), "worldwide");
  EXPECT_EQ(Hub()->GetBoard()->onlineId, kWorldwide);
  EXPECT_EQ(Hub()->GetTotalRows(), 12);

  // Back from the hub is the main menu.
  ui().Key(kEscape);
  EXPECT_TRUE(ui().RunUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }, 300));
}

TEST_F(KelvoLeaderboardsMenuGameTest, ThePersonalBestOpensFromTheHubOnTheBoardsTheStatisticsFollow) {
  ASSERT_TRUE(Boot());
  Seed(kWorldwide, 12, 4);
  ASSERT_TRUE(OpenHub());
  ASSERT_TRUE(leaderboards_route::PressHubButton(ui(), "ID_MY_BEST", "GameLeaderboardMyBest.xui")) << ui().FocusPath();
  auto* myBest = dynamic_cast<KelvoLeaderboardMyBest*>(Menu()->GetUIScreen(Menu()->GetMenuScreenId("GameLeaderboardMyBest.xui"), false));
  ASSERT_NE(myBest, nullptr);
  // Worldwide, the settings' board, heads what the statistics follow from the start.
  ASSERT_NE(myBest->GetList(), nullptr);
  EXPECT_EQ(myBest->GetList()->GetCount(), 1);
  ASSERT_NE(KelvoLeaderboardStatistics(), nullptr);
  ASSERT_EQ(KelvoLeaderboardStatistics()->GetFollowed().size(), 1u);
  EXPECT_EQ(KelvoLeaderboardStatistics()->GetFollowed().front()->name, "worldwide");
}

TEST_F(KelvoLeaderboardsMenuGameTest, BackFromAChoiceWithNothingToPickHandsOverNothing) {
  // Every board needs a content pack this machine lacks: the tree stays empty.
  WriteDataFile("Data/Leaderboards.scr",
                "!AddLeaderboard(s, s, i, i)\nAddLeaderboard(\"WORLDWIDE\", \"\", 2, 0)\n");
  ASSERT_NE(BootToMainMenu("-nologos -online"), nullptr);
  Seed(kWorldwide, 3);
  ASSERT_TRUE(OpenHub());
  ASSERT_TRUE(leaderboards_route::PressHubButton(ui(), "ID_SELECT_LEADERBOARD", "GameLeaderboardsSelectMenu.xui"));
  ASSERT_NE(Choice()->GetTree(), nullptr);
  EXPECT_EQ(Choice()->GetTree()->GetCount(), 0);
  ui().Key(kEscape);
  ASSERT_TRUE(ui().RunUntil(HubSettled, 300)) << ui().FocusPath();
  EXPECT_EQ(Choice()->GetHandedBack(), nullptr);
  EXPECT_EQ(NameText(), L"Default");
  EXPECT_EQ(ShownRanks(), Ranks(1, 3));
}

TEST_F(KelvoLeaderboardsMenuGameTest, AHandedOverNameFindsABoardByItsNameItsTrackNameOrItsRace) {
  ASSERT_TRUE(Boot());
  struct Case {
    const char* name;
    const char* board;  // null: none
  };
  const Case cases[] = {
      {"EUROPE", "europe"},
      {"tropic_oval_00", "map_oval_time"},
      // A race hands its own name: its first board.
      {"tropic_oval", "map_oval_time"},
      {"no_such_race", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const Leaderboard* board = KelvoLeaderboardsMenu::ResolveBoard(c.name);
    if (!c.board) {
      EXPECT_EQ(board, nullptr) << c.name;
    } else {
      ASSERT_NE(board, nullptr) << c.name;
      EXPECT_EQ(board->name, c.board) << c.name;
    }
  }
}

TEST_F(KelvoLeaderboardsMenuGameTest, WithoutTheServiceTheListStaysEmpty) {
  ASSERT_TRUE(Boot());
  Seed(kWorldwide, 12);
  engine::Online().SetUnavailable(true);
  ASSERT_TRUE(OpenHub());
  ui().Tick(10);
  EXPECT_FALSE(Hub()->IsReadPending());
  EXPECT_EQ(Hub()->GetList()->GetCount(), 0);
  // Paging an empty table reads nothing either.
  ASSERT_TRUE(Page(kPageDown));
  EXPECT_EQ(Hub()->GetFirstRow(), 0);
  EXPECT_EQ(engine::Online().PendingCount(), 0u);
  engine::Online().SetUnavailable(false);
}

}  // namespace
}  // namespace kelvo_leaderboards_hub_test
