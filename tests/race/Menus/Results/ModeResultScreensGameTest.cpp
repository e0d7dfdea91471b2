// The race modes' own result screens on the booted Oval: the mode chosen on
// the command line as the race settings choose it, the race run to its end
// through the frames, and the mode's screen current with its texts in the
// menus' dump: the eliminator's verdict, the time challenge's time-out and
// its question before leaving a protected race, the stunt challenge's points
// with the riders still out, and the event's standings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "foundation/TextUtils.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoEliminator.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/MenuInGameAcomplishments.h"
#include "race/Menus/Results/MenuInGameResultModes.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/Progression/RaceInfo.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/Menus/Results/ResultMenuFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace mode_result_screens_test {
namespace {

using Simple = MenuInGameResultSimpleRace;

// Boots the Oval under a chosen race mode, lets the idle player's race run out through real
// frames, and compares the result screen with the live race. A test calls Boot first, since the
// other helpers read the mode and menu it sets; it then waits for the mode's screen to be current,
// waits again for the state with the results up, and reads rows and texts. Waiting is by polling
// with a frame limit, so a screen that does not come ends the test instead of hanging it. The
// event points are shared state outside the race, so the event tests clear them before and after.
class ModeResultScreensGameTest : public result_menu_test::ResultMenuFixture {
 protected:
  // Boots the Oval with the command line's mode or mutator switches.
  bool Boot(const std::string& switches) {
    // The switches go in front of the level switch, so "-gamemode Eliminator" becomes "-gamemode
    // Eliminator -level". It has to be set before BootMenus starts the game.
    levelSwitch = switches + " -level";
    BootMenus();
    mode = CurrentRaceMode();
    return mode && menu;
  }
  // Null when the local racer is not a RaceCar, which is why callers assert on it before use.
  RaceCar* Local() const { return dynamic_cast<RaceCar*>(mode->GetLocalRacer()); }
  // A negative id never matches, even if the menu itself reports that same value.
  bool Current(int id) const { return id >= 0 && menu->GetCurrentScreenId() == id; }
  template <class T>
  T* ScreenOf(int id) const {
    // Null both for a screen that is not there and for one built as another class, so the callers'
    // null checks also prove the layout made the right type.
    return dynamic_cast<T*>(menu->GetUIScreen(id, false));
  }
  // The race runs to its end with the idle player; the info screen's steps,
  // where the mode keeps them, go on by themselves.
  bool RunUntilCurrent(int id, int maxFrames) {
    // The limit counts frames, not seconds: 60 * 240 is 14400 frames.
    return ui->RunUntil([&] { return Current(id); }, maxFrames);
  }
  // A screen shown at the player's finish waits with its drum until the
  // others' times are in.
  bool RunUntilState(const Simple& screen, int state) {
    // Gives up with false after 900 frames, so it is called once the screen is already current.
    return ui->RunUntil([&] { return screen.GetState() == state; }, 60 * 15);
  }
  static std::string Key(const IUIElement* element) {
    auto* text = dynamic_cast<const IUIText*>(element);
    return text ? text->GetText() : "<none>";
  }
  static std::wstring Shown(IUIText* text) { return text ? text->GetShownText() : L"<none>"; }
  static bool Visible(const IUIElement* element) { return element && element->IsVisible(); }
  static std::string Translated(const char* key) {
    // Narrowed one character at a time to be searched for in the dump, so it suits texts whose
    // letters each fit a single char.
    const std::wstring wide(g_pTools->TranslateText(key).c_str());
    return std::string(wide.begin(), wide.end());
  }
  static bool TableEmpty(const Simple& screen) {
    for (int row = 0; row < Simple::kRowCount; ++row) {
      const Simple::Row& shown = screen.GetRow(row);
      if (Shown(shown.name) != L"" || Shown(shown.time) != L"" || Visible(shown.background)) return false;
    }
    return true;
  }
  // Polls because leaving takes effect at a frame's end: right after the request the race is still
  // there.
  bool QuitsToTheMainMenu() {
    return ui->RunUntil([this] { return menu->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; }, 60 * 5);
  }

  // Not owned, and set by Boot. Once the quit has gone through it points at a race that has gone,
  // so the tests use it up to that moment and not after.
  GameModeKelvo* mode = nullptr;
};

// Both screen ids name the verdict, so the information step must not appear in between. The test
// watches for that on the way, checks the verdict and the empty table, then answers the quit
// dialog.
TEST_F(ModeResultScreensGameTest, AnEliminatedPlayerGoesStraightToTheEliminatorsVerdictAndItsYesQuits) {
  ASSERT_TRUE(Boot("-gamemode Eliminator"));
  auto* eliminator = dynamic_cast<GameModeKelvoEliminator*>(mode);
  ASSERT_NE(eliminator, nullptr) << "the command line chose the eliminator";
  const int own = g_KelvoMenuScreenIds._UI_RESULT_ELIMINATOR;
  ASSERT_GE(own, 0);
  EXPECT_EQ(mode->GetResultInfoScreenId(), own) << "the verdict stands in for the result information";
  EXPECT_EQ(mode->GetResultScreenId(), own);

  // The idle player is last when the first countdown runs out.
  bool infoShown = false;
  // The flag is gathered on every check, because a look after the wait would miss an information
  // screen that had come and gone.
  ASSERT_TRUE(ui->RunUntil(
      [&] {
        infoShown = infoShown || menu->IsUIScreenVisible(g_KelvoMenuScreenIds._UI_RESULT_INFO);
        return Current(own);
      },
      60 * 120));
  EXPECT_TRUE(eliminator->IsPlayerEliminated());
  EXPECT_FALSE(infoShown);
  auto* screen = ScreenOf<MenuInGameResultEliminator>(own);
  ASSERT_NE(screen, nullptr) << "the layout's screen built as the eliminator's class";
  IUIElement* verdict = screen->FindElement("SuccessFailure_Text");
  IUIElement* finished = screen->FindElement("FinishingTime_Text");
  ASSERT_NE(verdict, nullptr);
  // The wait may end with the results already up, and then there is no earlier moment left to
  // check.
  if (screen->GetState() != Simple::kStateResultsOnScreen) {
    EXPECT_FALSE(Visible(verdict)) << "before the results";
  }

  ASSERT_TRUE(RunUntilState(*screen, Simple::kStateResultsOnScreen));
  // The wait stops as soon as the state matches; one more frame gives the screen an update in that
  // state before its texts are read.
  ui->Tick(1);
  EXPECT_EQ(Key(verdict), "&MENUINGAME_ELIMINATED&");
  EXPECT_TRUE(Visible(verdict));
  EXPECT_FALSE(Visible(finished)) << "an eliminator's time says nothing";
  EXPECT_TRUE(TableEmpty(*screen));
  // Key compared the untranslated text; this shows that the translated one reaches the dump.
  EXPECT_NE(ui->Dump().find(Translated("&MENUINGAME_ELIMINATED&")), std::string::npos);

  // The dialog is opened and answered by direct calls, not clicks, so the same kDialogQuit id has
  // to go to both.
  ASSERT_NE(screen->ShowYesNoDialog(MenuInGameResultEliminator::kDialogQuit, 1, "&MenuInGame_DlgQuitQuestion&", ""),
            nullptr);
  const std::vector<MenuYesNoDialog*> dialogs = screen->GetYesNoDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  screen->OnYesNoDialogYes(MenuInGameResultEliminator::kDialogQuit, dialogs[0]);
  // No frame has run since the answer, so the race must still be the same object.
  EXPECT_EQ(CurrentRaceMode(), mode) << "the quit waits for the end of the frame";
  ASSERT_TRUE(QuitsToTheMainMenu());
}

TEST_F(ModeResultScreensGameTest, ATimeChallengeRunOutOfTimeSaysSoWithoutATimeAndAProtectedRaceAsksBeforeLeaving) {
  ASSERT_TRUE(Boot("-gamemode TimeChallenge"));
  ASSERT_EQ(mode->GetGameModeType(), race_mode::kModeTimeChallenge);
  const int own = g_KelvoMenuScreenIds._UI_RESULT_TIME_CHALLENGE;
  ASSERT_GE(own, 0);
  EXPECT_EQ(mode->GetResultScreenId(), own);
  EXPECT_NE(mode->GetResultInfoScreenId(), own) << "the information screen comes first";

  // The allowance runs out on the idle player; the information screen leads
  // on to the experience screen. The mode's own table is where the replay
  // bar's way back leads.
  bool infoShown = false;
  const int experience = g_KelvoMenuScreenIds._UI_ACOMPLISHMENTS;
  ASSERT_TRUE(ui->RunUntil(
      [&] {
        infoShown = infoShown || menu->IsUIScreenVisible(g_KelvoMenuScreenIds._UI_RESULT_INFO);
        return Current(experience);
      },
      60 * 200))
      << "current " << menu->GetCurrentScreenId() << " race state " << mode->GetRaceState();
  EXPECT_TRUE(infoShown);
  auto* cards = dynamic_cast<MenuInGameAcomplishments*>(menu->GetUIScreen(experience, false));
  ASSERT_NE(cards, nullptr);
  // The experience screen is left to reach its idle state before the test moves on from it.
  ASSERT_TRUE(ui->RunUntil([&] { return cards->GetState() == MenuInGameAcomplishments::kStateIdle; }, 60 * 30));
  ASSERT_EQ(mode->GetReturnScreenId(), own);
  ASSERT_TRUE(menu->ShowMenuScreenWith(mode->GetReturnScreenId(), nullptr, false, experience));
  ASSERT_TRUE(RunUntilCurrent(own, 60 * 5));
  EXPECT_LE(mode->GetRemainingTime(), 0.0f);
  auto* screen = ScreenOf<MenuInGameResultTimeChallenge>(own);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(RunUntilState(*screen, Simple::kStateResultsOnScreen));
  ui->Tick(1);
  IUIElement* verdict = screen->FindElement("SuccessFailure_Text");
  EXPECT_EQ(Key(verdict), "&MENUINGAME_TIMEISUP&");
  EXPECT_TRUE(Visible(verdict));
  EXPECT_FALSE(Visible(screen->FindElement("FinishingTime_Text")));
  EXPECT_TRUE(TableEmpty(*screen));
  EXPECT_NE(ui->Dump().find(Translated("&MENUINGAME_TIMEISUP&")), std::string::npos);

  // This flag is what makes the race a protected one, so it must be set before Continue is
  // clicked.
  RaceInfo* race = result_text::SelectedRaceInfo();
  ASSERT_NE(race, nullptr);
  race->SetRestartConfirmation(true);
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Continue"));
  const std::vector<MenuYesNoDialog*> dialogs = screen->GetYesNoDialogs();
  ASSERT_EQ(dialogs.size(), 1u) << "Continue asks first";
  EXPECT_EQ(dialogs[0]->m_nType, MenuInGameResultTimeChallenge::kDialogQuit);
  // Two frames with the dialog open would be enough for a quit at the frame's end to show.
  ui->Tick(2);
  EXPECT_EQ(CurrentRaceMode(), mode) << "nothing leaves before the answer";
  screen->OnYesNoDialogYes(MenuInGameResultTimeChallenge::kDialogQuit, dialogs[0]);
  // The flag belongs to the race's info and not to the mode, so it is put back by hand, before the
  // frames that carry out the quit.
  race->SetRestartConfirmation(false);
  ASSERT_TRUE(QuitsToTheMainMenu());
}

TEST_F(ModeResultScreensGameTest, TheStuntChallengeListsEveryRiderByStuntPointsStillOutOrNot) {
  ASSERT_TRUE(Boot("-gamemode StuntChallenge"));
  ASSERT_EQ(mode->GetGameModeType(), race_mode::kModeStuntChallenge);
  const int own = g_KelvoMenuScreenIds._UI_RESULT_STUNT_CHALLENGE;
  ASSERT_GE(own, 0);
  // The idle player finishes on the race's forced end, or when the field is in.
  ASSERT_TRUE(RunUntilCurrent(own, 60 * 240));
  auto* screen = ScreenOf<MenuInGameResultStuntChallenge>(own);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(RunUntilState(*screen, Simple::kStateResultsOnScreen));
  ui->Tick(1);
  const int shown = std::min(Simple::kRowCount, mode->GetRacerCount());
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  // Places count from zero. A player at place 7 falls outside the table: rows 0 to 3 then hold
  // places 1 to 4, row 4 the gap and row 5 the player. A player at place 2 simply stands in row 2,
  // and every shown row is compared.
  const bool beyond = local->GetPlace() >= Simple::kRowCount;
  for (int row = 0; row < (beyond ? 4 : shown); ++row) {
    SCOPED_TRACE(row);
    auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(row));
    ASSERT_NE(racer, nullptr);
    const Simple::Row& line = screen->GetRow(row);
    EXPECT_EQ(Shown(line.place), std::to_wstring(row + 1) + L". ");
    EXPECT_EQ(Shown(line.name), racer->GetRacerName());
    // The expected text comes from a general float formatter; the fixed 12.5 case below pins the
    // number of decimals.
    const std::string points = FloatToString(racer->GetScore()).c_str();
    EXPECT_EQ(Shown(line.time), std::wstring(points.begin(), points.end()));
  }
  EXPECT_EQ(screen->FormatStuntPoints(12.5f), L"12.5000");
  if (beyond) {
    EXPECT_EQ(Shown(screen->GetRow(4).name), L"...");
    EXPECT_EQ(Shown(screen->GetRow(5).name), local->GetRacerName());
  }
  // The near-white colour marks the player's own row, wherever the table has put it.
  EXPECT_EQ(screen->GetRow(beyond ? 5 : local->GetPlace()).name->GetTextColor(), vec4(0.92f, 0.92f, 0.92f, 1.0f));
  // The drum waits for riders still out; they are on the table meanwhile.
  const std::string dump = ui->Dump();
  auto* first = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(0));
  ASSERT_NE(first, nullptr);
  const std::wstring name = first->GetRacerName();
  EXPECT_NE(dump.find(std::string(name.begin(), name.end())), std::string::npos);
}

TEST_F(ModeResultScreensGameTest, AnEventRaceEndsOnTheEventStandingsAndContinueLeaves) {
  // The points are kept across races, so anything left from an earlier one would add to these
  // standings.
  mutators::GetEventPoints() = mutators::EventPoints{};
  ASSERT_TRUE(Boot("-mutator Event"));
  const int own = g_KelvoMenuScreenIds._UI_RESULT_EVENT;
  ASSERT_GE(own, 0);
  EXPECT_EQ(mode->GetResultInfoScreenId(), own);
  ASSERT_TRUE(RunUntilCurrent(own, 60 * 240));
  auto* screen = ScreenOf<MenuInGameResultEvent>(own);
  ASSERT_NE(screen, nullptr);
  // The screen can be up from the player's own finish, while others still ride and the race's
  // points are not yet final.
  ASSERT_TRUE(ui->RunUntil([&] { return mode->IsRaceOver(); }, 60 * 60));
  ASSERT_TRUE(RunUntilState(*screen, Simple::kStateResultsOnScreen));
  ui->Tick(1);

  // The race's points went to the event: the winner's row leads with them.
  const std::vector<MenuInGameResultEvent::Standing> standings =
      MenuInGameResultEvent::BuildStandings(*mode, false);
  ASSERT_GE(standings.size(), 2u);
  const std::vector<int> places = MenuInGameResultEvent::ShownPlaces(standings);
  EXPECT_EQ(places.front(), 1);
  EXPECT_GT(standings.front().eventPoints, 0.0f);
  // Riders must be sorted by falling points, and the place goes up by one just where the points
  // change: 10, 8, 8, 5 gives places 1, 2, 2, 3.
  for (size_t n = 1; n < standings.size(); ++n) {
    EXPECT_GE(standings[n - 1].eventPoints, standings[n].eventPoints);
    EXPECT_EQ(places[n], places[n - 1] + (standings[n].eventPoints != standings[n - 1].eventPoints ? 1 : 0));
  }
  const Simple::Row& top = screen->GetRow(0);
  EXPECT_EQ(Shown(top.name), std::wstring(standings[0].name.begin(), standings[0].name.end()));
  // The event total, then this race's share in brackets. Both are cut to whole numbers, so 7.9
  // would read 7.
  const std::wstring points = std::to_wstring(static_cast<int>(standings[0].eventPoints)) + L" ( +" +
                              std::to_wstring(static_cast<int>(standings[0].racePoints)) + L" )";
  EXPECT_EQ(Shown(top.time), points);
  const std::string dump = ui->Dump();
  EXPECT_NE(dump.find(std::string(points.begin(), points.end())), std::string::npos);
  auto* leaderboards = dynamic_cast<UIButton*>(screen->FindElement("KB_Leaderboards"));
  ASSERT_NE(leaderboards, nullptr);
  EXPECT_FALSE(leaderboards->IsEnabled()) << "an event keeps no leaderboards";

  // The idle rider ends last: row 4 is the gap, row 5 the rider's standing.
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  // Stays 0 if the player is not among the standings, and the assertion after the loop then fails.
  size_t ownIndex = 0;
  for (size_t n = 0; n < standings.size(); ++n) {
    if (standings[n].racer == local) ownIndex = n;
  }
  ASSERT_GE(ownIndex, static_cast<size_t>(Simple::kRowCount));
  EXPECT_EQ(Shown(screen->GetRow(4).name), L"...");
  EXPECT_EQ(Shown(screen->GetRow(4).time), L"");
  EXPECT_EQ(Shown(screen->GetRow(5).name), local->GetRacerName());
  // Taken from the places and not from the index: with one tied pair ahead, index 7 shows place 7,
  // not 8.
  EXPECT_EQ(Shown(screen->GetRow(5).place), std::to_wstring(places[ownIndex]) + L". ");
  EXPECT_EQ(screen->GetRow(5).name->GetTextColor(), vec4(0.92f, 0.92f, 0.92f, 1.0f));

  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Continue"));
  ASSERT_TRUE(QuitsToTheMainMenu());
  mutators::GetEventPoints() = mutators::EventPoints{};
}

TEST_F(ModeResultScreensGameTest, EqualEventPointsShareAPlaceThePlayerFirstAndTheNextPlaceFollowsWithoutAGap) {
  mutators::GetEventPoints() = mutators::EventPoints{};
  ASSERT_TRUE(Boot("-mutator Event"));
  const int own = g_KelvoMenuScreenIds._UI_RESULT_EVENT;
  ASSERT_TRUE(RunUntilCurrent(own, 60 * 240));
  // The table is replaced after the race is over, so that points the race itself hands out do not
  // mix with the ones written here.
  ASSERT_TRUE(ui->RunUntil([&] { return mode->IsRaceOver(); }, 60 * 60));
  auto* screen = ScreenOf<MenuInGameResultEvent>(own);
  ASSERT_NE(screen, nullptr);
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  ASSERT_GE(mode->GetRacerCount(), 4);
  // The series' table as an earlier race left it: the player level with the
  // leader, two riders level behind them.
  std::vector<RaceCar*> field;
  // The other riders in finishing order. The player is left out because the test scores that rider
  // separately.
  for (int place = 0; place < mode->GetRacerCount(); ++place) {
    auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(place));
    if (racer && racer != local) field.push_back(racer);
  }
  ASSERT_GE(field.size(), 3u);
  // A reference to the shared table, so what is written here is what the screen reads.
  mutators::EventPoints& points = mutators::GetEventPoints();
  points = mutators::EventPoints{};
  // The three lists run in parallel: one index is one rider, found by name. The race's share is
  // total minus start, so 7 after 5 shows "+2" and 7 after 7 shows "+0".
  auto score = [&](RaceCar* racer, float total, float before) {
    points.names.push_back(racer->GetRacerName());
    points.total.push_back(total);
    points.start.push_back(before);
  };
  // This rider is entered ahead of the player with the same total, so the player's lead in the tie
  // cannot come from the order of entry.
  score(field[0], 7.0f, 5.0f);
  score(local, 7.0f, 7.0f);
  score(field[1], 4.0f, 3.0f);
  score(field[2], 4.0f, 4.0f);
  // The screen is already up; these frames let it refill its rows from the new table.
  ui->Tick(2);

  const std::vector<MenuInGameResultEvent::Standing> standings = MenuInGameResultEvent::BuildStandings(*mode, false);
  ASSERT_GE(standings.size(), 4u);
  EXPECT_EQ(standings[0].racer, local) << "the player leads a tie in single player";
  EXPECT_EQ(standings[1].racer, field[0]);
  const std::vector<int> places = MenuInGameResultEvent::ShownPlaces(standings);
  EXPECT_EQ(places[0], 1);
  EXPECT_EQ(places[1], 1);
  EXPECT_EQ(places[2], 2) << "no gap after a shared place";
  EXPECT_EQ(places[3], 2);
  // A fifth rider has no entry in the table and ranks behind the 4-point pair, which makes the
  // next place 3.
  if (standings.size() > 4) {
    EXPECT_EQ(places[4], 3);
  }
  EXPECT_EQ(Shown(screen->GetRow(0).name), local->GetRacerName());
  EXPECT_EQ(Shown(screen->GetRow(0).place), L"1. ");
  EXPECT_EQ(Shown(screen->GetRow(0).time), L"7 ( +0 )");
  EXPECT_EQ(Shown(screen->GetRow(1).place), L"1. ");
  EXPECT_EQ(Shown(screen->GetRow(1).time), L"7 ( +2 )");
  EXPECT_EQ(Shown(screen->GetRow(2).place), L"2. ");
  EXPECT_EQ(screen->GetRow(0).name->GetTextColor(), vec4(0.92f, 0.92f, 0.92f, 1.0f));
  // Level on points but in the ordinary colour: the highlight follows the player, not the shared
  // place.
  EXPECT_EQ(screen->GetRow(1).name->GetTextColor(), vec4(0.92f, 0.75f, 0.06f, 1.0f));
  EXPECT_EQ(screen->GetRowPlayerIds()[0], 0u) << "single-player riders have no network player";
  points = mutators::EventPoints{};
}

TEST_F(ModeResultScreensGameTest, TheFreeRaceTableWithoutNetworkRecordsShowsNoLapsAndTheStuntTableStaysOutOfOtherModes) {
  ASSERT_TRUE(Boot(""));
  const int simple = g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE;
  ASSERT_TRUE(RunUntilCurrent(simple, 60 * 240)) << "a plain race keeps the simple table";
  ASSERT_TRUE(ui->RunUntil([&] { return mode->IsRaceOver(); }, 60 * 60));
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  // The checks on rows 4 and 5 below need a player who falls outside the table.
  ASSERT_GE(local->GetPlace(), Simple::kRowCount);

  // The free race's table on this race: no rider has a network record, so
  // no best lap is worth showing.
  const int freeRace = g_KelvoMenuScreenIds._UI_RESULT_FREE_RACE;
  ASSERT_TRUE(menu->ShowMenuScreenWith(freeRace, nullptr, false, simple));
  auto* laps = dynamic_cast<MenuInGameResultFreeRace*>(menu->GetUIScreen(freeRace, false));
  ASSERT_NE(laps, nullptr);
  ASSERT_TRUE(RunUntilState(*laps, Simple::kStateResultsOnScreen));
  for (int row = 0; row < Simple::kRowCount; ++row) {
    SCOPED_TRACE(row);
    // Row 4 is the gap before the player's row and has no lap to show.
    if (row == 4) continue;
    EXPECT_EQ(Shown(laps->GetRow(row).time), L"--:--:--");
  }
  EXPECT_EQ(Shown(laps->GetRow(4).name), L"...");
  EXPECT_EQ(Shown(laps->GetRow(5).place), std::to_wstring(local->GetPlace() + 1) + L". ");
  EXPECT_EQ(Shown(laps->GetRow(5).name), local->GetRacerName());
  EXPECT_EQ(laps->GetRow(5).time->GetTextColor(), vec4(0.92f, 0.92f, 0.92f, 1.0f));
  struct LapCase {
    float seconds;
    std::wstring shown;
  };
  // Dashes stand for the no-record value and also for a lap of 1800.5 seconds, just over half an
  // hour; 65.25 is an ordinary lap and reads as a race time.
  for (const LapCase& lap : {LapCase{MenuInGameResultFreeRace::kNoRecordLap, L"--:--:--"},
                             LapCase{1800.5f, L"--:--:--"}, LapCase{65.25f, result_text::RaceTime(65.25f)}}) {
    EXPECT_EQ(MenuInGameResultFreeRace::BestLapText(lap.seconds), lap.shown) << lap.seconds;
  }

  // The stunt challenge's table under a mode that is neither stunt mode.
  const int stunt = g_KelvoMenuScreenIds._UI_RESULT_STUNT_CHALLENGE;
  ASSERT_TRUE(menu->ShowMenuScreenWith(stunt, nullptr, false, freeRace));
  auto* points = dynamic_cast<MenuInGameResultStuntChallenge*>(menu->GetUIScreen(stunt, false));
  ASSERT_NE(points, nullptr);
  // Time is simply let pass here, since a wait for the results state would run to its limit: under
  // this mode the screen stays in its first state and fills no row.
  ui->Advance(3.0);
  EXPECT_EQ(points->GetState(), Simple::kStateToShow) << "no state step";
  EXPECT_TRUE(TableEmpty(*points));
}

}  // namespace
}  // namespace mode_result_screens_test
