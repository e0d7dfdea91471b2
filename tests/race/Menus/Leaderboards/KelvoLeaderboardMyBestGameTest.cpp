// The player's own standing on the booted game with the online service on:
// from the main menu through the leaderboard to the personal-best screen,
// whose list holds the followed boards the installed content offers and
// whose chosen board shows the best and current positions with the date;
// a read that never answers ends in a message that leads back; and the
// recent-changes screen shows how far the position moved in the period.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/online_store.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Leaderboards/KelvoLeaderboardMyBest.h"
#include "race/Menus/Leaderboards/MenuMplStatsLeaderboardKelvo.h"
#include "race/Menus/Leaderboards/KelvoLeaderboardRLCMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Progression/Online/LeaderboardStatistics.h"
#include "tests/race/Menus/Leaderboards/LeaderboardsRoute.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace kelvo_my_best_test {
namespace {

using namespace front_end_test;

// A chain the statistics follow up from Europe: Europe, a board of content
// pack 2 this machine lacks, then Worldwide.
constexpr const char* kBoards =
    "!AddLeaderboard(s, s, i, i)\n"
    "AddLeaderboard(\"WORLDWIDE\", \"\", 0, 0)\n"
    "AddLeaderboard(\"PACKTWO\", \"WORLDWIDE\", 2, 0)\n"
    "AddLeaderboard(\"EUROPE\", \"PACKTWO\", 0, 0)\n";
constexpr int32_t kWorldwide = 1, kPackTwo = 2, kEurope = 3;

class KelvoLeaderboardMyBestGameTest : public leaderboards_route::LeaderboardsFixture {
 protected:
  bool Boot() {
    WriteDataFile("Data/Leaderboards.scr", kBoards);
    std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr"));
    std::stringstream texts;
    texts << in.rdbuf() << "\ntext(\"packtwo\", \"Pack two\")\n";
    WriteDataFile("Data/texts.scr", texts.str());
    if (!BootToMainMenu("-nologos -online")) return false;
    engine::Online().SetDate(engine::online::Date{2026, 12, 19, 50});
    // The region the player picked when the profile was made.
    auto* settings = dynamic_cast<SettingsKelvo*>(g_pSettings);
    LeaderboardStatistics* statistics = KelvoLeaderboardStatistics();
    if (!settings || !statistics) return false;
    settings->OnRegionHook(kEurope);
    statistics->Reset();
    // The leaderboard opens on Worldwide: its rows stand before the buttons below them.
    PlacePlayer(kWorldwide, 9);
    return statistics->GetFollowed().size() == 3;
  }
  // The player at `rank` among rivals on a board.
  static void PlacePlayer(int32_t board, int rank) {
    std::vector<engine::online::StatsRow> rows;
    for (int i = 1; i <= 10; ++i) {
      const bool player = i == rank;
      rows.push_back({player ? engine::Online().GetLocalPlayerId() : 0x7000u + static_cast<uint64_t>(i),
                      player ? "Rider" : "Rival", 0, 1000 - i, 0});
    }
    engine::online::store::RankRows(rows);
    ASSERT_TRUE(engine::online::store::SaveBoard(
        engine::online::store::BoardPath(engine::Online().GetFolder(), board), rows));
  }
  static int ScreenId(const char* layout) { return Menu() ? Menu()->GetMenuScreenId(layout) : -1; }
  template <typename T>
  static T* ScreenOf(const char* layout) {
    const int id = ScreenId(layout);
    return id >= 0 ? dynamic_cast<T*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  static KelvoLeaderboardMyBest* MyBest() { return ScreenOf<KelvoLeaderboardMyBest>("GameLeaderboardMyBest.xui"); }
  static KelvoLeaderboardRLCMenu* Changes() { return ScreenOf<KelvoLeaderboardRLCMenu>("GameLeaderboardRLCMenu.xui"); }
  // Main menu, the leaderboards hub, then its `button` by the keys.
  bool OpenFromLeaderboard(const char* button, const char* layout) {
    if (!leaderboards_route::OpenHub(ui())) {
      ADD_FAILURE() << "no leaderboards: " << ui().FocusPath();
      return false;
    }
    if (!leaderboards_route::PressHubButton(ui(), button, layout)) {
      ADD_FAILURE() << "no " << button << ": " << ui().FocusPath();
      return false;
    }
    return true;
  }
  static std::wstring Shown(IUIElement* parent, const char* name) {
    auto* text = parent ? dynamic_cast<IUIText*>(parent->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"<none>";
  }
  static IUIText* TextOf(IUIElement* parent, const char* name) {
    return parent ? dynamic_cast<IUIText*>(parent->FindElement(name, true)) : nullptr;
  }
  // The text a row of the personal-best list shows, in whichever size it took.
  static std::wstring RowTitle(KelvoListBox* list, int index) {
    UIButton* row = list ? list->GetItem(index) : nullptr;
    if (!row) return L"<none>";
    const std::wstring big = Shown(row, "MyText_Big");
    return big.empty() ? Shown(row, "MyText") : big;
  }
  bool ReadDone() {
    return ui().RunUntil([] { return !KelvoLeaderboardStatistics()->IsReadPending(); }, 200);
  }
};

TEST_F(KelvoLeaderboardMyBestGameTest, TheChosenBoardShowsTheBestAndCurrentPositionsWithTheDate) {
  ASSERT_TRUE(Boot());
  PlacePlayer(kEurope, 5);
  ASSERT_TRUE(OpenFromLeaderboard("ID_MY_BEST", "GameLeaderboardMyBest.xui"));
  KelvoLeaderboardMyBest* screen = MyBest();
  ASSERT_NE(screen, nullptr);
  // The pack-two board of the chain is left out.
  ASSERT_EQ(screen->GetList()->GetCount(), 2);
  EXPECT_EQ(RowTitle(screen->GetList(), 0), L"Europe");
  EXPECT_EQ(RowTitle(screen->GetList(), 1), L"Worldwide");
  EXPECT_EQ(Shown(screen, "ID_Text_BR_val"), L"");

  struct Case {
    const char* board;
    const wchar_t* title;
    const wchar_t* position;
  };
  for (const Case& c : {Case{"europe", L"Europe", L"5"}, Case{"worldwide", L"Worldwide", L"9"}}) {
    if (c.board != std::string("europe")) ui().Key(kDown);
    ui().Key(kEnter);
    EXPECT_EQ(screen->GetSelectedLeaderboard(), c.board);
    ASSERT_TRUE(ReadDone()) << c.board;
    Frames(2);
    EXPECT_EQ(Shown(screen, "ID_Text_LEADERBOARD_val"), c.title);
    EXPECT_EQ(Shown(screen, "ID_Text_BR"), L"Best position");
    EXPECT_EQ(Shown(screen, "ID_Text_BR_val"), c.position) << c.board;
    EXPECT_EQ(Shown(screen, "ID_Text_CR_val"), c.position) << c.board;
    EXPECT_EQ(Shown(screen, "ID_Text_BR_DATE_val"), L"19 Dec 2026") << c.board;
  }
  // A later, better rank is the new best; the old one was on the same day.
  PlacePlayer(kWorldwide, 3);
  ui().Key(kEnter);
  ASSERT_TRUE(ReadDone());
  Frames(2);
  EXPECT_EQ(Shown(screen, "ID_Text_BR_val"), L"3");
  const LeaderboardRankEntry* entry = KelvoLeaderboardStatistics()->FindEntry(kWorldwide);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->bestRank, 3);
}

TEST_F(KelvoLeaderboardMyBestGameTest, ABoardNeverReadShowsNoResults) {
  ASSERT_TRUE(Boot());
  // Europe has no file: the service answers without the player's row.
  ASSERT_TRUE(OpenFromLeaderboard("ID_MY_BEST", "GameLeaderboardMyBest.xui"));
  ui().Key(kEnter);
  ASSERT_TRUE(ReadDone());
  Frames(2);
  for (const char* value : {"ID_Text_BR_val", "ID_Text_BR_DATE_val", "ID_Text_CR_val"}) {
    EXPECT_EQ(Shown(MyBest(), value), L"No results") << value;
  }
}

TEST_F(KelvoLeaderboardMyBestGameTest, TheTitleSitsFurtherBelowItsLabelInLanguagesOtherThanEnglishAndItalian) {
  ASSERT_TRUE(Boot());
  PlacePlayer(kEurope, 5);
  ASSERT_NE(g_pGame, nullptr);
  ASSERT_GE(g_pGame->GetScreenWidth(), 1280);
  ASSERT_TRUE(OpenFromLeaderboard("ID_MY_BEST", "GameLeaderboardMyBest.xui"));
  KelvoLeaderboardMyBest* screen = MyBest();
  IUIText* label = TextOf(screen, "ID_Text_LEADERBOARD");
  IUIText* value = TextOf(screen, "ID_Text_LEADERBOARD_val");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(value, nullptr);
  for (const auto& [language, gap] : {std::pair{"it", 32.0f}, std::pair{"de", 38.0f}, std::pair{"EN", 32.0f}}) {
    engine::Tools().SetLanguageCode(language);
    ui().Key(kEnter);
    ASSERT_TRUE(ReadDone());
    Frames(2);
    EXPECT_FLOAT_EQ(value->GetRelativePos().y - label->GetRelativePos().y, gap) << language;
  }
  engine::Tools().SetLanguageCode("en");
}

TEST_F(KelvoLeaderboardMyBestGameTest, AReadThatNeverAnswersEndsInAMessageThatLeadsBack) {
  ASSERT_TRUE(Boot());
  uint32_t clock = 1000;
  engine::Online().SetClock([&clock] { return clock; });
  ASSERT_TRUE(OpenFromLeaderboard("ID_MY_BEST", "GameLeaderboardMyBest.xui"));
  engine::Online().SetNeverAnswers(true);
  ui().Key(kEnter);
  Frames(5);
  ASSERT_TRUE(KelvoLeaderboardStatistics()->IsReadPending());
  EXPECT_EQ(VisibleDialog(), nullptr);
  clock += LeaderboardStatistics::kReadTimeoutMs + 1;
  ASSERT_TRUE(ui().RunUntil([] { return VisibleDialog() != nullptr; }, 120));
  EXPECT_EQ(VisibleDialog()->m_nType, KelvoLeaderboardMyBest::kDlgReadTimeout);
  EXPECT_EQ(VisibleDialog()->m_Title, L"The leaderboard could not be read. Try again later.");
  engine::Online().SetNeverAnswers(false);
  CloseDialog();
  EXPECT_TRUE(ui().RunUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU); }, 300));
  engine::Online().SetClock({});
}

TEST_F(KelvoLeaderboardMyBestGameTest, RecentChangesShowThePositionAndHowFarItMovedSinceTheWeekOrMonthStarted) {
  ASSERT_TRUE(Boot());
  // The first read marks the starts of the week and of the month.
  PlacePlayer(kEurope, 5);
  ASSERT_TRUE(OpenFromLeaderboard("ID_RLC", "GameLeaderboardRLCMenu.xui"));
  KelvoLeaderboardRLCMenu* screen = Changes();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Shown(screen, "T_HeadPosition"), L"Position");
  EXPECT_EQ(screen->GetList()->GetCount(), 0);
  auto rowText = [&](int row, const char* name) { return Shown(screen->GetList()->GetItem(row), name); };
  auto press = [&](const char* button) {
    ASSERT_TRUE(ui().ClickElement((std::string("GameLeaderboardRLCMenu/") + button).c_str())) << button;
    ASSERT_EQ(screen->GetPeriod(), std::string(button) == "ID_LAST_WEEK" ? 1 : 2) << ui().FocusPath();
    // Europe, the pack-two board and Worldwide, one after another.
    ASSERT_TRUE(ui().RunUntil([&] { return screen->GetReadIndex() == 3; }, 300)) << screen->GetReadIndex();
  };
  press("ID_LAST_WEEK");
  ASSERT_EQ(screen->GetList()->GetCount(), 2);
  EXPECT_EQ(rowText(0, "T_Name"), L"Europe");
  EXPECT_EQ(rowText(0, "T_Position"), L"5");
  EXPECT_EQ(rowText(0, "T_RLC"), L"0");
  EXPECT_EQ(rowText(1, "T_Name"), L"Worldwide");
  EXPECT_EQ(rowText(1, "T_Position"), L"9");
  // Europe fell from 5 to 9, Worldwide climbed from 9 to 5: both moved 4.
  PlacePlayer(kEurope, 9);
  PlacePlayer(kWorldwide, 5);
  for (const char* button : {"ID_LAST_MOUNTH", "ID_LAST_WEEK"}) {
    press(button);
    EXPECT_EQ(rowText(0, "T_Position"), L"9") << button;
    EXPECT_EQ(rowText(1, "T_Position"), L"5") << button;
    EXPECT_EQ(rowText(0, "T_RLC"), L" + 4") << button;
    EXPECT_EQ(rowText(1, "T_RLC"), L" + 4") << button;
  }
  EXPECT_EQ(KelvoLeaderboardStatistics()->FindEntry(kPackTwo)->lastRank, -1);
}

}  // namespace
}  // namespace kelvo_my_best_test
