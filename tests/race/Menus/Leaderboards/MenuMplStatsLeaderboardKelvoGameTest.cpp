// The race game's online leaderboard on the booted game, opened from the
// main menu through the leaderboards hub with the online service on: the chooser offers the table's
// boards by their own texts and the two filters by theirs, choosing a board
// reads it and names the rating column after its kind, a sideways move on
// the rows turns the page only while there is one, and the rows take no
// input while their read is out.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Leaderboards/MenuMplStatsLeaderboardKelvo.h"
#include "race/Progression/Online/Leaderboard.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/race/Menus/Leaderboards/LeaderboardsRoute.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_stats_leaderboard_test {
namespace {

using namespace front_end_test;

constexpr int kLeft = 203, kRight = 205;

// Three boards of the test's own: stunt points (kind 3), a lap time (kind 7)
// and one of a content pack this machine lacks.
constexpr const char* kBoards =
    "!AddGeneralLeaderboard(s, s)\n!AddLeaderboard(s, s, i, i)\n"
    "AddGeneralLeaderboard(\"STUNT_POINTS\", \"SINGLE\")\n"
    "AddLeaderboard(\"LAPTIME\", \"\", 0, 7)\n"
    "AddLeaderboard(\"PACKTWO\", \"\", 2, 0)\n";

class MenuMplStatsLeaderboardKelvoGameTest : public leaderboards_route::LeaderboardsFixture {
 protected:
  // Boots on the test's boards, each holding `rows` rivals.
  bool Boot(int rows) {
    WriteDataFile("Data/Leaderboards.scr", kBoards);
    // Their names, as a table of boards comes with its texts.
    std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr"));
    std::stringstream texts;
    texts << in.rdbuf() << "\ntext(\"Leaderboard_stunt_pointssingle\", \"Stunt points - single player\")\n"
          << "text(\"Leaderboard_laptime\", \"Lap time\")\n";
    WriteDataFile("Data/texts.scr", texts.str());
    if (!BootToMainMenu("-nologos -online")) return false;
    if (g_pSettings) g_pSettings->m_GamerName = L"Rider";
    for (int32_t board = 1; board <= 3; ++board) {
      std::vector<engine::online::StatsRow> list;
      for (int i = 0; i < rows; ++i) list.push_back({0x6000u + static_cast<uint64_t>(i), "Rival", 0, 500 - i, 0});
      engine::online::store::RankRows(list);
      EXPECT_TRUE(engine::online::store::SaveBoard(
          engine::online::store::BoardPath(engine::Online().GetFolder(), board), list));
    }
    return true;
  }
  static MenuMplStatsLeaderboardKelvo* Screen() {
    return Menu() ? dynamic_cast<MenuMplStatsLeaderboardKelvo*>(
                        Menu()->GetUIScreen(leaderboards_route::StatsBoardId(), false))
                  : nullptr;
  }
  static bool Settled() {
    return Screen() && IsUIScreenVisibleAndIdle(leaderboards_route::StatsBoardId()) &&
           !Screen()->IsRequestPending();
  }
  bool Open(bool waitForRows = true) {
    if (!leaderboards_route::OpenHub(ui()) || !leaderboards_route::FocusHubButton(ui(), "ID_MPL_STATS")) return false;
    ui().Key(kEnter);
    if (!waitForRows) return ui().RunUntil([] { return Screen() && Screen()->IsActuallyVisible(); }, 300);
    return ui().RunUntil(Settled, 300);
  }
  static std::wstring Shown(IUIElement* parent, const char* name) {
    auto* text = parent ? dynamic_cast<IUIText*>(parent->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  static int FirstRank() {
    const auto& rows = Screen()->GetRows();
    return rows.empty() ? -1 : rows.front()->rank;
  }
};

TEST_F(MenuMplStatsLeaderboardKelvoGameTest, TheChooserOffersTheInstalledBoardsAndTheFiltersByTheirOwnTexts) {
  ASSERT_TRUE(Boot(12));
  ASSERT_TRUE(Open());
  MenuMplStatsLeaderboardKelvo* screen = Screen();
  UIOptionTextSelect* boards = screen->GetLeaderboardSelector();
  UIOptionTextSelect* filter = screen->GetFilterSelector();
  ASSERT_NE(boards, nullptr);
  ASSERT_NE(filter, nullptr);
  // The pack-two board stays out without its pack.
  ASSERT_EQ(boards->GetOptionCount(), 2);
  EXPECT_EQ(boards->GetOptionInfo(0)->GetText(), L"Stunt points - single player");
  EXPECT_EQ(boards->GetOptionInfo(1)->GetText(), L"Lap time");
  ASSERT_EQ(filter->GetOptionCount(), 2);
  EXPECT_EQ(filter->GetOptionInfo(0)->GetText(), L"Top of the table");
  EXPECT_EQ(filter->GetOptionInfo(1)->GetText(), L"Around me");
  EXPECT_EQ(Shown(screen, "T_HeadPlayerRating"), L"Stunt points");
}

TEST_F(MenuMplStatsLeaderboardKelvoGameTest, ChoosingABoardReadsItAndNamesTheRatingColumnByItsKind) {
  ASSERT_TRUE(Boot(12));
  ASSERT_TRUE(Open());
  MenuMplStatsLeaderboardKelvo* screen = Screen();
  ASSERT_NE(screen->GetLeaderboardSelector(), nullptr);
  // Up from the first row goes to the chooser, its filter and then its board.
  for (int i = 0; i < 12 && ui().FocusPath().find("OptionTextDummy_LBChange") == std::string::npos; ++i) ui().Key(kUp);
  ASSERT_NE(ui().FocusPath().find("OptionTextDummy_LBChange"), std::string::npos) << ui().FocusPath();
  struct Case {
    int key;
    const char* board;
    const wchar_t* header;
  };
  for (const Case& c : {Case{kRight, "laptime", L"Time"}, Case{kLeft, "stunt_pointssingle", L"Stunt points"}}) {
    ui().Key(c.key);
    ASSERT_TRUE(ui().RunUntil(Settled, 120)) << c.board;
    EXPECT_EQ(screen->GetLeaderboardName(), c.board);
    EXPECT_EQ(Shown(screen, "T_HeadPlayerRating"), c.header) << c.board;
    EXPECT_EQ(screen->GetRows().size(), 10u) << c.board;
  }
}

TEST_F(MenuMplStatsLeaderboardKelvoGameTest, ASidewaysMoveOnTheRowsTurnsThePageOnlyWhileThereIsOne) {
  ASSERT_TRUE(Boot(15));
  ASSERT_TRUE(Open());
  ASSERT_EQ(FirstRank(), 1);
  ASSERT_TRUE(Screen()->FindElement("B_NextPage", true)->IsVisible());
  ui().Key(kRight);
  ASSERT_TRUE(ui().RunUntil(Settled, 120));
  EXPECT_EQ(FirstRank(), 11) << ui().FocusPath();
  EXPECT_EQ(Screen()->GetRows().size(), 5u);
  // No next page: swallowed, nothing read, the rows keep their focus.
  ui().Key(kRight);
  EXPECT_FALSE(Screen()->IsRequestPending());
  EXPECT_EQ(FirstRank(), 11);
  EXPECT_NE(ui().FocusPath().find("L_LeadStat"), std::string::npos) << ui().FocusPath();
  ui().Key(kLeft);
  ASSERT_TRUE(ui().RunUntil(Settled, 120));
  EXPECT_EQ(FirstRank(), 1);
}

TEST_F(MenuMplStatsLeaderboardKelvoGameTest, TheRowsTakeNoInputWhileTheirReadIsOut) {
  ASSERT_TRUE(Boot(12));
  engine::Online().SetNeverAnswers(true);
  ASSERT_TRUE(Open(false));
  ui().Tick(5);
  auto* rows = dynamic_cast<KelvoListBox*>(Screen()->FindElement("L_LeadStat", true));
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(Screen()->FindElement("G_Loading", true)->IsVisible());
  EXPECT_TRUE(rows->IsDisabled());
  engine::Online().SetNeverAnswers(false);
  ASSERT_TRUE(ui().ClickElement("GameMplStatsLeaderboard/ID_SWITCH_LEAD"));
  ASSERT_TRUE(ui().RunUntil(Settled, 120));
  ui().Tick(2);
  EXPECT_FALSE(rows->IsDisabled());
}

// The rows keep the focus on this board: the buttons under them answer keys
// of their own.
TEST_F(MenuMplStatsLeaderboardKelvoGameTest, TheButtonsUnderTheRowsAnswerTheirKeysWhileTheRowsKeepTheFocus) {
  constexpr int kKeyS = 31, kKeyB = 48, kKeyR = 19;
  ASSERT_TRUE(Boot(12));
  ASSERT_TRUE(Open());
  ASSERT_NE(ui().FocusPath().find("L_LeadStat"), std::string::npos) << ui().FocusPath();
  // S: the filter goes to the rows around the player and reads again.
  const int before = Screen()->GetStatsTypeSelector().current;
  ui().Key(kKeyS);
  ASSERT_TRUE(ui().RunUntil(Settled, 120));
  EXPECT_NE(Screen()->GetStatsTypeSelector().current, before);
  const int myBest = Menu()->GetMenuScreenId("GameLeaderboardMyBest.xui");
  const int changes = Menu()->GetMenuScreenId("GameLeaderboardRLCMenu.xui");
  for (const auto& [key, screen] : {std::pair{kKeyB, myBest}, std::pair{kKeyR, changes}}) {
    ASSERT_GE(screen, 0);
    ui().Key(key);
    ASSERT_TRUE(ui().RunUntil([id = screen] { return IsUIScreenVisibleAndIdle(id); }, 300)) << key;
    ui().Key(kEscape);
    ASSERT_TRUE(ui().RunUntil(Settled, 300)) << key;
  }
}

}  // namespace
}  // namespace kelvo_stats_leaderboard_test
