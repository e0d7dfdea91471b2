// The statistics screen on the booted game: the options hub's button opens
// it, the group buttons along the top switch what the track and mode
// selectors offer and what the list shows, the list reads the statistics
// manager, and Escape returns to the hub. Then the value texts and the sizes
// the screen gives its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "race/Menus/Statistics/KelvoStatisticsMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_statistics_menu_test {
namespace {

using namespace front_end_test;

constexpr int kStatsRight = 205, kStatsLeft = 203;

// The lookups are static and ask the menu or the globals again on each call, so the captureless
// lambdas handed to StepUntil can use them while screens change. Their dynamic_cast gives null
// both for a missing object and for one of another type, so a test asserts or checks the pointer
// before it relies on it.
class KelvoStatisticsMenuGameTest : public FrontEndFixture {
 protected:
  // Two tests change the language code on the global tools object. It goes back to "en" before the
  // base fixture takes the game down, so number formats and frame widths do not carry over into
  // the next test. The null check covers a test that ends without a tools object.
  void TearDown() override {
    if (g_pTools) static_cast<CTools*>(g_pTools)->SetLanguageCode("en");
    FrontEndFixture::TearDown();
  }
  // This screen is found by the name of its layout file, where the options hub has an entry of its
  // own in g_KelvoMenuScreenIds.
  static int StatisticsId() { return Menu()->GetMenuScreenId("GameStatisticsMenu.xui"); }
  static KelvoStatisticsMenu* Statistics() {
    return dynamic_cast<KelvoStatisticsMenu*>(Menu()->GetUIScreen(StatisticsId(), false));
  }
  static KelvoOptionsMenu* Hub() {
    return dynamic_cast<KelvoOptionsMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, false));
  }
  static KelvoStatisticsManager* Manager() {
    return dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  }
  // The main menu's options, down the hub's column to the statistics and
  // Enter, as a player goes there; null when the screen never stands.
  KelvoStatisticsMenu* OpenStatistics() {
    KelvoMainMenu* main = BootToMainMenu();
    if (!main || !OpenOptions(main)) return nullptr;
    KelvoOptionsMenu* hub = Hub();
    // Eight presses at most, so a hub without the button ends the walk instead of looping for
    // good. The loop can stop on the bound as well as on the button, which is why the focus is
    // checked once more after it.
    for (int i = 0; hub && i < 8 && FocusName(hub) != "ID_STATISTICS"; ++i) PressKey(kDown);
    if (FocusName(hub) != "ID_STATISTICS") return nullptr;
    PressKey(kEnter);
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(StatisticsId()); })) return nullptr;
    // The menus' fade over the switch holds the keys until it has gone.
    if (!StepUntil([] {
          IUIElementControl* keys = engine::ui::KeyFocusControl(false);
          // No control may hold the keys yet, or one of another screen may still hold them.
          // Waiting for a control of this screen keeps a test's first key press from going
          // elsewhere.
          return keys && keys->GetScreen() == Statistics();
        })) {
      return nullptr;
    }
    return Statistics();
  }
  // Reads the internal string of each option, not the translated text the player sees, so the
  // lists compare with race and mode names in any language. A null selector gives an empty list.
  static std::vector<std::string> OptionData(const UIOptionTextSelect* selector) {
    std::vector<std::string> out;
    for (int i = 0; selector && i < selector->GetOptionCount(); ++i) out.push_back(selector->GetOptionInfo(i)->GetString());
    return out;
  }
  // A missing list, row or text element all come back as "<missing>", which keeps a failed lookup
  // apart from a text that is really empty and lets the comparison fail with a readable value.
  static std::wstring RowText(const KelvoStatisticsMenu* screen, int row, const char* name) {
    UIButton* item = screen->GetStatisticsList() ? screen->GetStatisticsList()->GetItem(row) : nullptr;
    auto* text = item ? dynamic_cast<IUIText*>(item->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"<missing>";
  }
  // The expected names come from the game logic and not from the screen, unfiltered and in the
  // logic's order. With no logic the result is empty, so a caller has to check for that, or two
  // empty lists would pass as equal.
  static std::vector<std::string> LogicRaceNames() {
    std::vector<std::string> names;
    const IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
    for (int i = 0; logic && i < logic->GetRaceCount(); ++i) names.push_back(logic->GetRace(i)->GetName());
    return names;
  }
};

TEST_F(KelvoStatisticsMenuGameTest, TheHubOpensTheScreenOnBestTimesOfTheLogicsRacesAndEscapeReturns) {
  KelvoStatisticsMenu* screen = OpenStatistics();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(FocusName(screen), "ID_BEST_TIMES_BTN");
  EXPECT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupBestTimes);
  ASSERT_NE(screen->GetTrackSelector(), nullptr);
  ASSERT_NE(screen->GetModeSelector(), nullptr);
  EXPECT_TRUE(screen->GetTrackSelector()->IsVisible());
  // Hidden under best times but filled all the same: its four modes are read below while it is out
  // of sight.
  EXPECT_FALSE(screen->GetModeSelector()->IsVisible());
  const std::vector<std::string> races = LogicRaceNames();
  // Stops the test before front() is called on an empty vector, which would be undefined.
  ASSERT_FALSE(races.empty());
  EXPECT_EQ(OptionData(screen->GetTrackSelector()), races);
  EXPECT_EQ(screen->GetSelectedTrack(), races.front());
  // The modes in their fixed order, by the names of the game-mode table.
  EXPECT_EQ(OptionData(screen->GetModeSelector()),
            (std::vector<std::string>{"SimpleRace", "FreeRace", "StuntChallenge", "Detonator"}));
  EXPECT_EQ(screen->GetModeSelector()->GetOptionInfo(0)->GetText(), TranslateKeyWide("&SIMPLERACE&"));
  // One row: the race's best time, none ridden yet.
  ASSERT_NE(screen->GetStatisticsList(), nullptr);
  // An assert, since the row's texts are read next.
  ASSERT_EQ(screen->GetStatisticsList()->GetCount(), 1);
  EXPECT_EQ(RowText(screen, 0, "T_Name"), TranslateKeyWide("&BEST_TIME&"));
  EXPECT_EQ(RowText(screen, 0, "T_Value"), L"--:--.--");
  // The group buttons carry their translated names on two lines.
  auto* rankingButton = dynamic_cast<UIButton*>(screen->FindElement("ID_RANKING_POINTS_BTN", true));
  ASSERT_NE(rankingButton, nullptr);
  auto* up = dynamic_cast<IUIText*>(rankingButton->FindElement("MyText_Up", true));
  auto* down = dynamic_cast<IUIText*>(rankingButton->FindElement("MyText_Down", true));
  ASSERT_TRUE(up && down);
  // The name may break at any word, so both lines are joined before the search and it does not
  // matter which of them holds "points".
  EXPECT_NE((up->GetShownText() + down->GetShownText()).find(L"points"), std::wstring::npos);

  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));
}

// Walks the groups with Right in the order best times, ranking points, multiplayer wins, other,
// and checks at each stop the type, the selectors' visibility and the rows. Each step starts from
// the focus the previous one left, so the key presses cannot be reordered.
TEST_F(KelvoStatisticsMenuGameTest, TheGroupButtonsSwitchSelectorsTrackListsAndRows) {
  KelvoStatisticsMenu* screen = OpenStatistics();
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* tracks = screen->GetTrackSelector();
  UIOptionTextSelect* modes = screen->GetModeSelector();
  ASSERT_TRUE(tracks && modes);
  const std::vector<std::string> races = LogicRaceNames();
  // The second race is picked below, so index 1 has to exist.
  ASSERT_GE(races.size(), 2u);
  // A race picked under best times stays picked under ranking points.
  PressKey(kDown);
  ASSERT_EQ(FocusName(screen), "ID_TRACK_SLD");
  PressKey(kStatsRight);
  EXPECT_EQ(screen->GetSelectedTrack(), races[1]);
  PressKey(kUp);
  ASSERT_EQ(FocusName(screen), "ID_BEST_TIMES_BTN");

  PressKey(kStatsRight);
  EXPECT_EQ(FocusName(screen), "ID_RANKING_POINTS_BTN");
  EXPECT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupRankingPoints);
  // Both groups offer the same races, so the index survives the switch and still names the same
  // race.
  EXPECT_EQ(tracks->GetSelectedIndex(), 1);
  EXPECT_EQ(screen->GetSelectedTrack(), races[1]);
  ASSERT_EQ(screen->GetStatisticsList()->GetCount(), 2);
  EXPECT_EQ(RowText(screen, 0, "T_Name"), TranslateKeyWide("&RANKING_POINTS&"));
  EXPECT_EQ(RowText(screen, 1, "T_Name"), TranslateKeyWide("&MAX_POINTS&"));
  EXPECT_FALSE(modes->IsVisible());
  // Up from the track selector returns to the group last focused.
  PressKey(kDown);
  PressKey(kUp);
  EXPECT_EQ(FocusName(screen), "ID_RANKING_POINTS_BTN");

  PressKey(kStatsRight);
  EXPECT_EQ(FocusName(screen), "ID_MULTIPLAYER_WINS_BTN");
  EXPECT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupMultiplayerWins);
  EXPECT_EQ(screen->GetTrackListKind(), KelvoStatisticsMenu::kGroupMultiplayerWins);
  EXPECT_TRUE(modes->IsVisible());
  EXPECT_TRUE(tracks->IsVisible());
  EXPECT_EQ(screen->GetSelectedMode(), "SimpleRace");
  // The multiplayer group fills the same selector with tracks of its own in place of the races.
  EXPECT_NE(OptionData(tracks), races);
  ASSERT_EQ(screen->GetStatisticsList()->GetCount(), 1);
  EXPECT_EQ(RowText(screen, 0, "T_Name"), TranslateKeyWide("&NET_RACES_WON&"));
  // A count of wins stands as a bare number, with no unit behind it.
  EXPECT_EQ(RowText(screen, 0, "T_Value"), L"0");

  PressKey(kStatsRight);
  EXPECT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupOther);
  EXPECT_FALSE(modes->IsVisible());
  EXPECT_FALSE(tracks->IsVisible());
  // Leaving the multiplayer wins brings the races back.
  EXPECT_EQ(OptionData(tracks), races);
  // One row for each key from STAT_RACES_WON to STAT_BEST_JUMP, both ends included, hence the + 1.
  // A key's row is therefore its distance from STAT_RACES_WON.
  EXPECT_EQ(screen->GetStatisticsList()->GetCount(), STAT_BEST_JUMP - STAT_RACES_WON + 1);
  EXPECT_EQ(RowText(screen, 0, "T_Name"), TranslateKeyWide("&RACES_WON&"));

  // And round again to the best times.
  PressKey(kStatsRight);
  EXPECT_EQ(FocusName(screen), "ID_BEST_TIMES_BTN");
  EXPECT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupBestTimes);
  PressKey(kStatsLeft);
  // Left wraps as well, from the first group to the last.
  EXPECT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupOther);
}

TEST_F(KelvoStatisticsMenuGameTest, TheRowsShowTheStatisticsManagersValues) {
  KelvoStatisticsMenu* screen = OpenStatistics();
  ASSERT_NE(screen, nullptr);
  KelvoStatisticsManager* manager = Manager();
  ASSERT_NE(manager, nullptr);
  const std::string race = screen->GetSelectedTrack();
  ASSERT_FALSE(race.empty());
  // Times are kept in hundredths of a second: 6150 is 61.50 seconds, shown below as 01:01.50.
  manager->UpdateMapStatistic(6150, STAT_BEST_TIME, race, kStatisticAll, kStatisticAll, false);
  manager->UpdateMapStatistic(340, STAT_RANKING_POINTS, race, kStatisticAll, kStatisticAll, false);
  manager->UpdateStatistic(7, STAT_RACES_ENTERED);
  // The screen reads the manager whenever a group is chosen.
  Frames(20);
  // The values were written while best times already stood on the screen. Going one group on and
  // back chooses it anew, which makes the list read them.
  PressKey(kStatsRight);
  PressKey(kStatsLeft);
  ASSERT_EQ(screen->GetStatisticsList()->GetCount(), 1);
  EXPECT_EQ(RowText(screen, 0, "T_Value"), L"01:01.50");
  PressKey(kStatsRight);
  EXPECT_EQ(RowText(screen, 0, "T_Value"), L"340 " + TranslateKeyWide("&points&"));
  // Two steps from ranking points, past the multiplayer wins, to the other statistics.
  PressKey(kStatsRight);
  PressKey(kStatsRight);
  ASSERT_EQ(screen->GetStatisticsType(), KelvoStatisticsMenu::kGroupOther);
  const int enteredRow = STAT_RACES_ENTERED - STAT_RACES_WON;
  EXPECT_EQ(RowText(screen, enteredRow, "T_Name"), TranslateKeyWide("&RACES_ENTERED&"));
  // This group's rows carry two numbers: T_Total over all kinds of play and T_Value for single
  // player alone. Each is compared with what the manager itself answers.
  EXPECT_EQ(RowText(screen, enteredRow, "T_Total"),
            std::to_wstring(manager->GetStatistic(STAT_RACES_ENTERED, kStatisticAll)));
  EXPECT_EQ(RowText(screen, enteredRow, "T_Value"),
            std::to_wstring(manager->GetStatistic(STAT_RACES_ENTERED, kSinglePlayer)));
  // Without this the row would also pass if the update had been lost and both sides read zero.
  EXPECT_GT(manager->GetStatistic(STAT_RACES_ENTERED, kStatisticAll), 0u);
}

TEST_F(KelvoStatisticsMenuGameTest, OnlyTheExactTutorialIsLeftOutAndAnIndexBeyondTheListSelectsNothing) {
  std::ifstream bundled(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Logic/Modes/SimpleRace/races.scr",
                        std::ios::binary);
  ASSERT_TRUE(bundled.good());
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::string races((std::istreambuf_iterator<char>(bundled)), std::istreambuf_iterator<char>());
  // Two names that differ in case alone: the first has to be left out of the selector, the second
  // has to stay.
  for (const char* name : {"Tutorial", "tutorial"}) {
    races += std::string("Race(\"") + name +
             "\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  GameMode(0)\n  Loops(3)\n"
             "  AICount(9)\n  Realm(\"Lowlands\")\n  ShowName(\"&Race_Oval&\")\n  TrackNum(9)\n  DLCMask(0)\n"
             "  IsUnlocked(1)\n}\n";
  }
  // Written before OpenStatistics boots the game, so the logic loads the bundled races with the
  // two added at the end.
  WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", races);
  KelvoStatisticsMenu* screen = OpenStatistics();
  ASSERT_NE(screen, nullptr);
  std::vector<std::string> expected;
  for (const std::string& name : LogicRaceNames()) {
    if (name != "Tutorial") expected.push_back(name);
  }
  // Shows that "Tutorial" did reach the logic. Had it not loaded, its absence from the selector
  // would prove nothing.
  ASSERT_NE(expected.size(), LogicRaceNames().size());
  const std::vector<std::string> offered = OptionData(screen->GetTrackSelector());
  EXPECT_EQ(offered, expected);
  EXPECT_NE(std::find(offered.begin(), offered.end(), "tutorial"), offered.end());

  // The last race picked, then the multiplayer tracks: fewer of them leave
  // nothing to pick again.
  UIOptionTextSelect* tracks = screen->GetTrackSelector();
  tracks->SelectOption(tracks->GetOptionCount() - 1);
  screen->FillTrackSelector(KelvoStatisticsMenu::kGroupMultiplayerWins, false);
  // The number of multiplayer tracks is not fixed here, so the check applies just when the old
  // index lies beyond the new list. With 12 races, for example, index 11 is picked, and a list of
  // 8 tracks has no such entry.
  if (tracks->GetOptionCount() < static_cast<int>(expected.size())) {
    EXPECT_NE(tracks->GetSelectedIndex(), static_cast<int>(expected.size()) - 1);
  }
  // Back to the races: the index is valid again and is picked.
  tracks->SelectOption(0);
  screen->FillTrackSelector(KelvoStatisticsMenu::kGroupRankingPoints, false);
  EXPECT_EQ(tracks->GetSelectedIndex(), 0);
  // Ranking points leave out the same race as best times do.
  EXPECT_EQ(OptionData(tracks), expected);
}

TEST_F(KelvoStatisticsMenuGameTest, TheSelectorFramesFollowTheLanguage) {
  KelvoStatisticsMenu* screen = OpenStatistics();
  ASSERT_NE(screen, nullptr);
  UIOptionTextSelect* tracks = screen->GetTrackSelector();
  EXPECT_FLOAT_EQ(tracks->GetFrameWidth(), tracks->GetSizeX() * 0.62f);
  // The mode selector's frame is measured against the track selector's width, not its own.
  EXPECT_FLOAT_EQ(screen->GetModeSelector()->GetFrameWidth(), tracks->GetSizeX() * 0.62f);
  static_cast<CTools*>(g_pTools)->SetLanguageCode("ES");
  // The language changes under a screen that is already open, so Show runs again before the new
  // widths are read.
  screen->Show(nullptr);
  EXPECT_FLOAT_EQ(tracks->GetFrameWidth(), tracks->GetSizeX() * 0.68f);
  EXPECT_FLOAT_EQ(screen->GetModeSelector()->GetFrameWidth(), tracks->GetSizeX() * 0.68f);
}

// These functions are static and need no screen, so the test does without the fixture and boots no
// game.
TEST(KelvoStatisticsSizes, ScaleForScreenWidthIsClamped) {
  struct Case {
    int width;
    float scale;
  };
  // Narrower screens get larger controls within limits: 1024 lies between them at 1.125, 640 stops
  // at 1.45, and 2560 stays at 1.0 like 1280.
  for (const Case& c : {Case{1280, 1.0f}, Case{640, 1.45f}, Case{2560, 1.0f}, Case{1024, 1.125f}}) {
    EXPECT_FLOAT_EQ(KelvoStatisticsMenu::ControlScaleForWidth(c.width), c.scale) << c.width;
  }
  // The language code is matched without regard to case. Any other code tried here, and null, gets
  // the ordinary share.
  EXPECT_FLOAT_EQ(KelvoStatisticsMenu::OptionFrameShare("es"), 0.68f);
  EXPECT_FLOAT_EQ(KelvoStatisticsMenu::OptionFrameShare("Es"), 0.68f);
  EXPECT_FLOAT_EQ(KelvoStatisticsMenu::OptionFrameShare("en"), 0.62f);
  EXPECT_FLOAT_EQ(KelvoStatisticsMenu::OptionFrameShare(nullptr), 0.62f);
}

TEST_F(KelvoStatisticsMenuGameTest, StatisticValuesByKindAndLanguage) {
  // A host that names no language: the game takes the one its texts are in,
  // so English distances read with a point.
  if (g_pTools) static_cast<CTools*>(g_pTools)->SetLanguageCode("");
  ASSERT_NE(BootToMainMenu(), nullptr);
  // Fetched after the boot, since before it the pointer may still be null.
  auto* tools = static_cast<CTools*>(g_pTools);
  EXPECT_STREQ(tools->GetLanguageCode(), "en");
  // Distances are kept in thousandths: 750 reads as 0.75, with two decimals.
  EXPECT_EQ(FormatStatisticValue(14, 750), L"0.75");
  tools->SetLanguageCode("en");
  struct Case {
    int statistic, value;
    std::wstring text;
  };
  const std::wstring points = TranslateKeyWide("&points&");
  // The table below spells the unit out in English, so the translation is pinned first.
  ASSERT_EQ(points, L"points");
  // The first number picks the kind. Times of zero or less show dashes, while zero points still
  // read "0 points". Statistic 18 is a distance, 12340 / 1000 = 12.34, statistic 20 gives an empty
  // text, and 6 and 17 are plain counts.
  for (const Case& c : {Case{1, 0, L"--:--.--"}, Case{13, -5, L"--:--.--"}, Case{11, 6150, L"01:01.50"},
                        Case{14, 750, L"0.75"}, Case{18, 12340, L"12.34"}, Case{20, 5, L""}, Case{0, 12, L"12 points"},
                        Case{2, 0, L"0 points"}, Case{6, 4, L"4"}, Case{17, 31, L"31"}}) {
    EXPECT_EQ(FormatStatisticValue(c.statistic, c.value), c.text) << c.statistic << " " << c.value;
  }
  tools->SetLanguageCode("DE");
  EXPECT_EQ(FormatStatisticValue(14, 750), L"0,75");
  // The comma replaces the decimal point, two decimals are kept, and the thousands are not
  // grouped.
  EXPECT_EQ(FormatDecimalLocalised(1234.5f), L"1234,50");
  tools->SetLanguageCode("EN");
  EXPECT_EQ(FormatDecimalLocalised(1234.5f), L"1234.50");
}

}  // namespace
}  // namespace kelvo_statistics_menu_test
