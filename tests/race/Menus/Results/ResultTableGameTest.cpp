// The result table on the booted Oval: the rows against the race's own
// order and times, the player's row kept in sight, the forced end's made-up
// finish, Continue back to the main menu through the keyboard, the second
// screen's state table, the restart with and without its question, and the
// position and leaderboard groups' rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/KelvoGame.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/MenuInGameResultSimpleRace.h"
#include "race/Progression/Online/LeaderboardHelper.h"
#include "race/Progression/RaceInfo.h"
#include "race/RaceCar/RaceCar.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/core/object_manager.h"
#include "race/GameModes/RaceModeFaces.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Menus/Results/ResultMenuFixture.h"
#include "tests/support/RaceStart.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Menus/EventSeries.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace result_table_test {
namespace {

using Screen = MenuInGameResultSimpleRace;

struct ModeAccess : GameModeKelvo {
  // Goes through a derived struct for access, while the pointer's type names GameModeKelvo, so it
  // can be applied to the mode the game created.
  static int GameModeKelvo::*Type() { return &ModeAccess::m_GameModeType; }
};

constexpr int kEnter = 28;
constexpr int kEscape = 1;

class ResultTableGameTest : public result_menu_test::ResultMenuFixture {
 protected:
  // The series setting is a global that one test turns on. Resetting it here also covers a test
  // that an ASSERT ended early, so the next test starts with no event.
  void TearDown() override {
    EventSeriesSetting = 0;
    ResultMenuFixture::TearDown();
  }
  bool Boot() {
    BootMenus();
    mode = CurrentRaceMode();
    return mode && menu;
  }
  // The default is for a table the race has already shown. A test that works on the table during
  // the race passes true to have it loaded first.
  Screen* Table(bool load = false) const {
    return dynamic_cast<Screen*>(menu->GetUIScreen(g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE, load));
  }
  bool TableVisible() const { return menu->IsUIScreenVisible(g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE); }
  RaceCar* Local() const { return dynamic_cast<RaceCar*>(mode->GetLocalRacer()); }
  // The idle rider never rides off: the field finishes, the race's forced
  // end gives the rider its made-up time, and the table follows the title.
  Screen* RunToTheTable() {
    // The two waits have their own limits, 12000 frames for the race and 600 for the title screen
    // and the step to the table. Null means one of them ran out, so callers check the pointer
    // before going on.
    if (!ui->RunUntil([this] { return mode->IsRaceOver(); }, 60 * 200)) return nullptr;
    if (!ui->RunUntil([this] { return TableVisible(); }, 60 * 10)) return nullptr;
    return Table();
  }
  bool RunUntilTableState(Screen& table, int state) {
    // Compared for equality, unlike a race state, because the table's states also go backwards:
    // Back leads from the second screen to the results.
    return ui->RunUntil([&] { return table.GetState() == state; }, 60 * 5);
  }
  static std::wstring Text(IUIText* text) { return text ? text->GetShownText() : L"<none>"; }
  static std::string Key(IUIText* text) { return text ? text->GetText() : "<none>"; }
  // Uses the game's own formatter with two decimals, so the tests check which time a row shows and
  // not how a time is written.
  static std::wstring RaceTime(float seconds) { return std::wstring(FormatRaceTime(seconds, 2).c_str()); }
  static std::wstring Translated(const char* key) { return std::wstring(g_pTools->TranslateText(key).c_str()); }
  // A restarted race counts down and runs again; it does not stand at its
  // start with the clock at zero.
  void ExpectRacingAgain() {
    // The caller must have read the mode again after the restart. A failed ASSERT here ends this
    // helper but not the test that called it.
    ASSERT_NE(mode, nullptr);
    test_support::RunUntilRacing(*mode, [this](int n) { ui->Tick(n); });
    EXPECT_TRUE(mode->IsRacing()) << "the restarted race stays in its preparation";
    // Thirty frames separate a running race from one that has just reached its start: by then its
    // clock must have moved past zero.
    ui->Tick(30);
    EXPECT_GT(mode->GetRaceTime(), 0.0f);
    EXPECT_FALSE(mode->IsRaceOver());
  }

  GameModeKelvo* mode = nullptr;
};

// Covers the layout for a rider placed below the rows: four riders from the top, a row of dots,
// then the rider's own row.
TEST_F(ResultTableGameTest, TheTableListsTheFieldsFirstFourTheGapAndTheRiderTheForcedEndFinishedThenContinueLeaves) {
  ASSERT_TRUE(Boot());
  Screen* table = RunToTheTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetLevel(), menu) << "the menu module shows it, from the data's layout";
  EXPECT_EQ(menu->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE);
  EXPECT_EQ(mode->GetResultScreen(), table) << "the race remembers its table for a restart";
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  ASSERT_TRUE(local->IsTimeSimulated());
  ASSERT_GE(mode->GetRacerCount(), 7);
  const int localPlace = local->GetPlace();
  // The checks on rows 4 and 5 hold only for a place past the last row. A better placed rider
  // would need no gap, so the test stops here instead of failing row by row.
  ASSERT_GE(localPlace, Screen::kRowCount);
  ASSERT_TRUE(ui->RunUntil([&] { return table->GetState() == Screen::kStateResultsOnScreen; }, 60 * 3));

  // The two colours have almost the same red, 0.9216 and 0.92; green and blue tell them apart.
  // They are compared exactly, so the digits must match the ones the table sets.
  const vec4 raceColour(0.92156863f, 0.7764706f, 0.05882353f, 1.0f);
  const vec4 localColour(0.92f, 0.92f, 0.92f, 1.0f);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(row));
    ASSERT_NE(racer, nullptr);
    const Screen::Row& shown = table->GetRow(row);
    // Places count from zero in the race and from one on screen, so place 0 reads "1. ", with the
    // space after the dot belonging to the text.
    EXPECT_EQ(Text(shown.place), std::to_wstring(row + 1) + L". ");
    EXPECT_EQ(Text(shown.name), racer->GetRacerName());
    EXPECT_EQ(Text(shown.time), RaceTime(racer->GetFinishTime()));
    EXPECT_EQ(shown.name->GetTextColor(), raceColour);
    ASSERT_NE(shown.background, nullptr);
    EXPECT_TRUE(shown.background->IsVisible());
  }
  // The gap row carries its dots in the name column; place and time must be cleared, not merely
  // left out.
  const Screen::Row& gap = table->GetRow(4);
  EXPECT_EQ(Text(gap.name), L"...");
  EXPECT_EQ(Text(gap.place), L"");
  EXPECT_EQ(Text(gap.time), L"");
  const Screen::Row& own = table->GetRow(5);
  // The own row shows the real place and not the row's number: a rider at place 7 reads "8. "
  // although this is the sixth row.
  EXPECT_EQ(Text(own.place), std::to_wstring(localPlace + 1) + L". ");
  EXPECT_EQ(Text(own.name), local->GetRacerName());
  EXPECT_EQ(Text(own.time), L"--:--:--") << "the forced end's stand-in time is no time of the rider's";
  EXPECT_EQ(own.name->GetTextColor(), localColour);
  EXPECT_EQ(own.time->GetTextColor(), localColour);
  // The position group names no place the rider never rode to.
  EXPECT_EQ(Key(dynamic_cast<IUIText*>(table->FindElement("POSITION_NUM"))), "&MENUINGAME_TIMEISUP&");

  // Enter on the focused Continue takes the rider to the main menu.
  EXPECT_EQ(table->GetMenuPanel().continueButton, table->FindElement("KB_Continue"));
  ui->Key(kEnter);
  // Leaving goes through frames and not inside the key press, so the main menu is waited for, for
  // up to 300 frames.
  ASSERT_TRUE(ui->RunUntil([this] { return menu->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; }, 60 * 5));
  EXPECT_EQ(CurrentRaceMode(), nullptr) << "the race's level went with the quit";
}

// Walks the table through its states in both directions, by mouse, keyboard and pad, and checks
// the buttons that belong to the results and to the second screen.
TEST_F(ResultTableGameTest, LeaderboardsPlaysTheSecondScreenAndBackReturnsToTheResults) {
  ASSERT_TRUE(Boot());
  Screen* table = RunToTheTable();
  ASSERT_NE(table, nullptr);
  // A reference into the table, so the buttons' state is read live at each check below.
  const Screen::MenuPanel& panel = table->GetMenuPanel();
  ASSERT_TRUE(panel.leaderboards && panel.back && panel.continueButton);
  ASSERT_TRUE(RunUntilTableState(*table, Screen::kStateResultsOnScreen));
  // The buttons are set by the table's update, so the state just reached needs one more frame
  // before they can be checked.
  ui->Tick(1);
  EXPECT_FALSE(panel.back->IsVisible() || panel.back->IsEnabled()) << "no way back from the results";

  // Back in state 2 leaves the results where they are.
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Leaderboards"));
  // The click changes the state at once, but the second screen is still to come: the table first
  // waits for its timeline to get there.
  EXPECT_EQ(table->GetState(), Screen::kStateWaitingForFrame);
  ASSERT_TRUE(RunUntilTableState(*table, Screen::kStateSecondScreenOn))
      << "the table's frames lead through the world rank and the time to advance";
  ui->Tick(2);
  EXPECT_EQ(table->GetState(), Screen::kStateSecondScreenOn);
  EXPECT_TRUE(panel.back->IsVisible() && panel.back->IsEnabled());
  EXPECT_FALSE(panel.leaderboards->IsVisible() || panel.leaderboards->IsEnabled());
  IUIElement* timeToBeat = table->FindElement("G_TIME_TO_BEAT_BEST");
  ASSERT_NE(timeToBeat, nullptr);
  // The time to advance gives way when ranks were gained, so the expected visibility comes from
  // the table's own comparison and not from a fixed value.
  EXPECT_EQ(table->FindElement("G_TIME_TO_ADV")->IsVisible(), !table->GetComparison().positionsGained);

  // Leaderboards outside state 2 only goes to the base's handling.
  table->OnButtonPressed(panel.leaderboards, 3);
  // The button is hidden on the second screen and cannot be clicked there, so the handler was
  // called directly. The state must not start over.
  EXPECT_EQ(table->GetState(), Screen::kStateSecondScreenOn);

  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Back"));
  // Checked with no frame in between: Back changes the state and brings the leaderboards button
  // back inside the click itself. Hiding Back again is left to the next updates.
  EXPECT_EQ(table->GetState(), Screen::kStateResultsOnScreen);
  EXPECT_TRUE(panel.leaderboards->IsVisible() && panel.leaderboards->IsEnabled());
  ui->Tick(2);
  EXPECT_FALSE(panel.back->IsVisible()) << "state 2 takes the way back away again";

  // Escape goes back from the second screen too; from the results it leads
  // nowhere and the table stays.
  ui->Key(kEscape);
  ui->Advance(0.5);
  EXPECT_EQ(table->GetState(), Screen::kStateResultsOnScreen);
  EXPECT_TRUE(TableVisible());
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Leaderboards"));
  ui->Advance(0.5);
  // Makes sure the table has really left the results; otherwise the Escape below would be pressed
  // where it does nothing and the check after it would prove nothing.
  ASSERT_NE(table->GetState(), Screen::kStateResultsOnScreen) << "on the way to the second screen";
  ui->Key(kEscape);
  EXPECT_EQ(table->GetState(), Screen::kStateResultsOnScreen);
  // The pad's back button, as the screen hears it, the same.
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Leaderboards"));
  ui->Advance(0.5);
  ASSERT_NE(table->GetState(), Screen::kStateResultsOnScreen);
  EXPECT_TRUE(table->OnInputJoyButton(0, Screen::kPadBackButton, true));
  EXPECT_EQ(table->GetState(), Screen::kStateResultsOnScreen);
  // A second press with the results already up is still reported as handled, and it changes
  // nothing.
  EXPECT_TRUE(table->OnInputJoyButton(0, Screen::kPadBackButton, true));
  EXPECT_EQ(table->GetState(), Screen::kStateResultsOnScreen);
  EXPECT_TRUE(TableVisible());

  // Hiding starts the table over.
  table->HideScreen(true);
  // The rows are emptied along with the state, so the next show cannot begin with the names of the
  // last race.
  EXPECT_EQ(table->GetState(), Screen::kStateToShow);
  EXPECT_EQ(Text(table->GetRow(0).name), L"");
}

// The race is still on, so the table is loaded without being shown and its handlers are called
// directly in place of clicks.
TEST_F(ResultTableGameTest, RestartDuringTheRaceAsksFirstAndItsYesRestarts) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 20));
  Screen* table = Table(true);
  ASSERT_NE(table, nullptr);
  auto* restart = dynamic_cast<UIButton*>(table->FindElement("KB_Restart"));
  ASSERT_NE(restart, nullptr);
  table->OnButtonPressed(restart, 3);
  const std::vector<MenuYesNoDialog*> dialogs = table->GetYesNoDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->m_nType, Screen::kDialogRestart);
  ui->Tick(2);
  EXPECT_TRUE(mode->IsRacing()) << "nothing restarts before the answer";
  // The answer is given while the dialog still exists, because the handler is passed the pointer.
  // Closing the dialogs comes after it.
  table->OnYesNoDialogYes(Screen::kDialogRestart, dialogs[0]);
  table->CloseAllYesNoDialogs(true);
  // The restart may replace the mode, so the pointer is read again on each check and can be null
  // in between. The old race was already running, so IsBeforeStart() can only be true of the
  // restarted one.
  ASSERT_TRUE(ui->RunUntil([this] { mode = CurrentRaceMode(); return mode && mode->IsBeforeStart(); }, 60 * 5));
  ExpectRacingAgain();
}

TEST_F(ResultTableGameTest, RestartAfterTheEndAsksOnlyWhenTheRaceAsksForIt) {
  ASSERT_TRUE(Boot());
  Screen* table = RunToTheTable();
  ASSERT_NE(table, nullptr);
  // The flag goes off once a show has worked out its comparison, so a second show of the same race
  // does not do it again. The restart at the end of this test must turn it back on.
  EXPECT_FALSE(table->IsFirstShowAfterRace()) << "the show worked out its comparison";
  ASSERT_TRUE(RunUntilTableState(*table, Screen::kStateResultsOnScreen));
  IModuleRaceSource* source = GetModuleRaceSource();
  auto* race = source ? dynamic_cast<RaceInfo*>(source->GetRaceInfo()) : nullptr;
  ASSERT_NE(race, nullptr);
  // After the end it is the race's own setting that decides on the question. The test presses the
  // same button with it on and then off.
  race->SetRestartConfirmation(true);
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Restart"));
  std::vector<MenuYesNoDialog*> dialogs = table->GetYesNoDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->m_nType, Screen::kDialogRestart);
  ui->Tick(2);
  // With the question open and unanswered, the finished race must stand as it was.
  EXPECT_TRUE(mode->IsRaceOver());
  table->CloseAllYesNoDialogs(true);
  // Two frames let the closed dialog go before the same button is pressed again.
  ui->Tick(2);

  race->SetRestartConfirmation(false);
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Restart"));
  // Checked right after the click: without the setting no question comes up, and the restart goes
  // ahead.
  EXPECT_TRUE(table->GetYesNoDialogs().empty());
  ASSERT_TRUE(ui->RunUntil([this] { mode = CurrentRaceMode(); return mode && mode->IsBeforeStart(); }, 60 * 5));
  EXPECT_TRUE(table->IsFirstShowAfterRace()) << "the race's restart readied the next show";
  EXPECT_FALSE(TableVisible());
  ExpectRacingAgain();
  // Looked at a second time once the new race runs, so a table that came back during the countdown
  // would be caught.
  EXPECT_FALSE(TableVisible());
}

// The race series the event screens remember: two races.
class TwoRaceSeries : public GameObject, public IRaceSeriesMemory {
 public:
  static CRTTIGameScript<TwoRaceSeries> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Nothing is kept: the answer of TakeSnapshot is fixed, and these two exist to fill the
  // interface.
  void Remember(int, const std::vector<std::string>&) override {}
  void EndSeries() override {}
  Snapshot TakeSnapshot() const override {
    Snapshot snapshot;
    // The event's race count is the number of maps here, so two names make GetEventRaceCount()
    // give 2.
    snapshot.maps = {"Oval", "Meadow"};
    return snapshot;
  }
};
CRTTIGameScript<TwoRaceSeries> TwoRaceSeries::s_RTTI("RaceSeriesMemory", 0x7E7301, &NoRTTIFields,
                                                     &GameObject::s_RTTI);

TEST_F(ResultTableGameTest, ContinueInAnEventOfSeveralRacesWaitsForTheEventsOwnScreen) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 20));
  EXPECT_EQ(GetEventRaceCount(), 0) << "no series remembered";
  // Created through the object manager and not on the stack, because the count finds the series
  // among the game's objects. It goes from 0 to 2 with no other step.
  IGSObject* series = engine::ObjectManager().CreateObject(&TwoRaceSeries::s_RTTI, "series");
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(GetEventRaceCount(), 2);
  IModuleRaceSource* source = GetModuleRaceSource();
  auto* race = source ? dynamic_cast<RaceInfo*>(source->GetRaceInfo()) : nullptr;
  ASSERT_NE(race, nullptr);
  // The mutator and the setting are put in place during the race, before the table is shown and
  // reads whether it belongs to an event. The assertion after them confirms that the mode sees the
  // event.
  race->m_Mutators.push_back("Event");
  EventSeriesSetting = 1;
  ASSERT_TRUE(mode->IsEventContinue());

  Screen* table = RunToTheTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->IsMultiRaceEvent());
  EXPECT_TRUE(table->GetMenuPanel().multiRaceEvent);
  ASSERT_TRUE(RunUntilTableState(*table, Screen::kStateResultsOnScreen));
  // In a single race this key leads to the main menu. Here a full second passes and both the table
  // and the race's mode must still be there.
  ui->Key(kEnter);
  ui->Advance(1.0);
  EXPECT_TRUE(TableVisible()) << "the event's own screen takes the rider on";
  EXPECT_EQ(CurrentRaceMode(), mode);
  // Takes off the one entry pushed above, so the race's data is as it was, and then the series
  // object is deleted by the test that made it.
  race->m_Mutators.pop_back();
  engine::ObjectManager().DeleteObject(series);
}

// A level music that keeps what it was asked.
class RecordingMusic : public GameObject, public IModuleMusic {
 public:
  static CRTTIGameScript<RecordingMusic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartMusic(int) override { playing = true; }
  void StopMusic() override { playing = false; }
  bool IsMusicPlaying() const override { return playing; }
  void SetMusicFadeTime(float seconds) override { fade = seconds; }
  float GetMusicVolume() const override { return 1.0f; }
  void ApplyMusicVolume(float) override {}
  // Starts as playing so that a stop can be seen; a false start value would pass without any call.
  bool playing = true;
  // A negative start value is no fade time, so it shows whether SetMusicFadeTime was called.
  float fade = -1.0f;
};
CRTTIGameScript<RecordingMusic> RecordingMusic::s_RTTI("ResultTableRecordingMusic", 0x7E7302, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

TEST_F(ResultTableGameTest, TheTableFadesTheLevelsMusicOut) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 20));
  auto* music = dynamic_cast<RecordingMusic*>(engine::ObjectManager().CreateObject(&RecordingMusic::s_RTTI, "music"));
  ASSERT_NE(music, nullptr);
  // Put in place while the race runs, so the table finds it as the level's music when it comes up.
  g_BrimelGameState.currentMusic = music;
  ASSERT_NE(RunToTheTable(), nullptr);
  // Both are needed: the fade time is handed over and the music is told to stop. The recorder
  // keeps the last values, so their order is not checked.
  EXPECT_FLOAT_EQ(music->fade, Screen::kMusicFadeSeconds);
  EXPECT_FALSE(music->IsMusicPlaying());
  // The global is cleared before the object is deleted, so it does not point at a deleted object
  // for the rest of the test or the teardown.
  g_BrimelGameState.currentMusic = nullptr;
  engine::ObjectManager().DeleteObject(music);
}

TEST_F(ResultTableGameTest, TheRaceFinishingTheOthersTakesTheWaitIndicatorAway) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 20));
  ui->Advance(3.0);
  // The player is in first; the others still ride.
  mode->OnRacerFinished(Local(), -1.0f);
  ASSERT_TRUE(ui->RunUntil([this] { return TableVisible(); }, 60 * 5));
  // The case needs a table that is up while others still ride. If the race were already over,
  // there would be nothing left to wait for.
  ASSERT_FALSE(mode->IsRaceOver());
  Screen* table = Table();
  ASSERT_NE(table, nullptr);
  IUIElement* drum = table->FindElement("GROUP_TIME_TO_START");
  ASSERT_NE(drum, nullptr);
  // Shown by hand, so that its going away can be tied to the race's end.
  table->ShowWaitIndicator();
  EXPECT_TRUE(drum->IsVisible());
  // Six seconds after the player's finish the race works out the others' times.
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRaceOver(); }, 60 * 8));
  // The indicator is gone in the same frame in which the race is seen to be over. The rows get one
  // more frame to take in the new times.
  EXPECT_FALSE(drum->IsVisible());
  ui->Tick(1);
  // The player is first, so the rows are simply the first places with no gap row. Times the race
  // worked out for the others are written as times; dashes were for the player's own made-up one.
  for (int row = 0; row < Screen::kRowCount; ++row) {
    auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(row));
    ASSERT_NE(racer, nullptr);
    EXPECT_EQ(Text(table->GetRow(row).time), RaceTime(racer->GetFinishTime())) << row;
  }
}

// The mode's type is changed under a table that is already up, so one race serves for the time
// attack, its failure and the arena.
TEST_F(ResultTableGameTest, TheModesTablesTimeAttacksShowTheirTextsAndArenasTheirGates) {
  ASSERT_TRUE(Boot());
  Screen* table = RunToTheTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(RunUntilTableState(*table, Screen::kStateResultsOnScreen));
  RaceCar* local = Local();
  // The forced end left the rider with a made-up time. Without clearing the mark he would not
  // count as finished and the success text could not appear.
  local->SetTimeSimulated(false);
  local->SetFinishTime(52.249f);
  auto* success = dynamic_cast<IUIText*>(table->FindElement("SuccessFailure_Text"));
  auto* finishing = dynamic_cast<IUIText*>(table->FindElement("FinishingTime_Text"));
  ASSERT_TRUE(success && finishing);

  // A time attack lists nobody; its two texts stand while the results do.
  mode->*ModeAccess::Type() = race_mode::kModeTimeAttack;
  // The table fills its rows and texts in its update, so a changed mode type shows after one
  // frame. The same holds for the failed flag below.
  ui->Tick(1);
  for (int row = 0; row < Screen::kRowCount; ++row) EXPECT_EQ(Text(table->GetRow(row).name), L"") << row;
  EXPECT_EQ(Key(success), "&MENUINGAME_SUCCESS&");
  EXPECT_TRUE(success->IsVisible());
  // The line is put together from the translated words, one space and the time, so it is compared
  // as shown text and not as a key.
  EXPECT_EQ(Text(finishing), Translated("&MENUINGAME_YOUHAVEFINISHEDIN&") + L" " + RaceTime(52.249f));
  EXPECT_TRUE(finishing->IsVisible());
  mode->SetFailed(true);
  ui->Tick(1);
  EXPECT_EQ(Key(success), "&MENUINGAME_TIMEISUP&");
  EXPECT_EQ(Text(finishing), L"");
  // Cleared again so that the hidden texts below are due to the change of state and not to the
  // failure.
  mode->SetFailed(false);
  ASSERT_TRUE(ui->ClickElement("MenuInGameResultSimpleRace/G_KBMenu/KB_Leaderboards"));
  ui->Tick(1);
  EXPECT_FALSE(success->IsVisible() || finishing->IsVisible()) << "only while the results are on screen";

  // An arena counts gates, not time.
  mode->*ModeAccess::Type() = race_mode::kModeArena;
  // The gate counts belong to the results, so the table is first brought back from the way to the
  // second screen.
  ASSERT_TRUE(table->OnInputJoyButton(0, Screen::kPadBackButton, true));
  ui->Tick(1);
  // Rows 0 to 3 hold the first four places whether or not a gap row follows, so these can be
  // compared directly with the race order.
  for (int row = 0; row < 4; ++row) {
    auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(row));
    ASSERT_NE(racer, nullptr);
    EXPECT_EQ(Text(table->GetRow(row).time), std::to_wstring(racer->GetGateCount())) << row;
  }
  // The mode gets a plain type back before the teardown runs over it.
  mode->*ModeAccess::Type() = 0;
}

// One case of the time-to-beat group: the comparison and what it shows.
struct TimeToBeatCase {
  const char* name;
  int modeType;
  // Zero means there is no earlier best, and the group then shows the finish itself.
  float storedBest;
  // The meaning of the sign depends on the mode. For times a positive difference is slower; for
  // stunt points it is better.
  float difference;
  bool shown;
  const char* value;  // null: the race time of `difference` (or the finish)
  const char* youWere;
  const char* slower;
  // Null leaves the unit unchecked, for the row whose group is hidden.
  const char* unit;
};

TEST_F(ResultTableGameTest, TheTimeToBeatGroupComparesWithThePersonalBest) {
  // The limit for times lies between two rows: 700 seconds slower is shown, 701 hides the group
  // and leaves dashes. It does not apply to points, where 900 worse is still shown.
  const TimeToBeatCase cases[] = {
      {"first run", 0, 0.0f, 0.0f, true, nullptr, "&MENUINGAME_DOWNHILL_TIME&", "&MENUINGAME_DOWNHILL_ISYOUR&",
       "&MENUINGAME_DOWNHILL_SECONDS&"},
      {"700 s slower", 0, 60.0f, 700.0f, true, nullptr, "&MENUINGAME_DOWNHILL_YWERE&", "&MENUINGAME_DOWNHILL_SLOWER&",
       "&MENUINGAME_DOWNHILL_SECONDS&"},
      {"701 s slower", 0, 60.0f, 701.0f, false, "--:--.--", "", "", nullptr},
      {"faster", 0, 60.0f, -2.5f, true, nullptr, "&MENUINGAME_DOWNHILL_YWERE&", "&MENUINGAME_DOWNHILL_FASTER&",
       "&MENUINGAME_DOWNHILL_SECONDS&"},
      {"stunts 5 better", 2, 100.0f, 5.0f, true, "5", "&MENUINGAME_DOWNHILL_YWERE&", "&MENUINGAME_DOWNHILL_BETTER&",
       "&MENUINGAME_DOWNHILL_POINTS&"},
      {"stunts 900 worse", 2, 1000.0f, -900.0f, true, "900", "&MENUINGAME_DOWNHILL_YWERE&",
       "&MENUINGAME_DOWNHILL_WORSE&", "&MENUINGAME_DOWNHILL_POINTS&"},
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 20));
  Screen* table = Table(true);
  ASSERT_NE(table, nullptr);
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  local->SetFinishTime(52.249f);
  IUIElement* group = table->FindElement("G_TIME_TO_BEAT_BEST");
  ASSERT_NE(group, nullptr);
  for (const TimeToBeatCase& row : cases) {
    SCOPED_TRACE(row.name);
    mode->*ModeAccess::Type() = row.modeType;
    Screen::Comparison& comparison = table->ComparisonForTest();
    // The reference leads to the table's own comparison. A fresh one is written first so that no
    // value of the row before is left in it.
    comparison = Screen::Comparison{};
    comparison.storedBest = row.storedBest;
    comparison.difference = row.difference;
    // Made visible before the update, so that in the 701 row the hiding must come from the update
    // itself.
    group->Show();
    table->UpdateTimeToBeatGroup();
    EXPECT_EQ(group->IsVisible(), row.shown);
    // The value is shown without its sign, since the word beside it says which way it went: -2.5
    // is shown as 2.5 seconds with FASTER. With no stored best the finish of 52.249 is expected.
    const float seconds = row.storedBest > 0.0f ? (row.difference < 0 ? -row.difference : row.difference) : 52.249f;
    const std::wstring value = row.value ? std::wstring(row.value, row.value + std::strlen(row.value)) : RaceTime(seconds);
    EXPECT_EQ(Text(dynamic_cast<IUIText*>(table->FindElement("TIME_TO_BEAT_BEST_TIME"))), value);
    EXPECT_EQ(Key(dynamic_cast<IUIText*>(table->FindElement("TIME_TO_BEAT_BEST_YWERE"))), row.youWere);
    EXPECT_EQ(Key(dynamic_cast<IUIText*>(table->FindElement("TIME_TO_BEAT_BEST_SLOWER"))), row.slower);
    if (row.unit) {
      EXPECT_EQ(Key(dynamic_cast<IUIText*>(table->FindElement("TIME_TO_BEAT_BEST_S"))), row.unit);
    }
  }
}

// One delivery of the rows around the player.
struct RanksCase {
  const char* name;
  // A value of -1 stands for no rank before; nothing can then have been gained.
  int previousRank;
  int newRank;
  int ownRow;  // the player's row among three
  bool gained;
  const char* positions;  // null: the group keeps its texts
  const wchar_t* gap;
};

// Feeds the table rows made up here in place of a delivery, then calls the two group updates by
// hand, so no frame or online answer is involved.
TEST_F(ResultTableGameTest, TheLeaderboardRowsGiveTheRanksGainedAndTheGapToTheRowAbove) {
  const RanksCase cases[] = {
      {"12 to 9", 12, 9, 1, true, "&MENUINGAME_DOWNHILL_POSITIONS&", L"250"},
      {"10 to 9", 10, 9, 1, true, "&MENUINGAME_DOWNHILL_POSITION&", L"250"},
      {"no rank before", -1, 9, 1, false, nullptr, L"250"},
      {"on top", 3, 1, 0, true, "&MENUINGAME_DOWNHILL_POSITIONS&", L"---"},
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(ui->RunUntil([this] { return mode->IsRacing(); }, 60 * 20));
  Screen* table = Table(true);
  ASSERT_NE(table, nullptr);
  for (const RanksCase& row : cases) {
    SCOPED_TRACE(row.name);
    LeaderboardRowList rows;
    for (int index = 0; index < 3; ++index) {
      auto info = std::make_unique<LeaderboardPlayerInfo>();
      // Negative for rows over the player, 0 for the player. For "12 to 9" the player is row 1, so
      // row 0 gets rank 8 and 10250 points, the player rank 9 and 10000, and row 2 rank 10 and
      // 9750. The gap to the row above is 10250 - 10000 = 250.
      const int above = index - row.ownRow;
      info->rank = row.newRank + above;
      info->value = 10000 - 250 * above;
      rows.rows.push_back(std::move(info));
    }
    // With the player in row 0 there is no row above to compare with, and the gap reads "---".
    rows.ownRow = row.ownRow;
    Screen::Comparison& comparison = table->ComparisonForTest();
    comparison = Screen::Comparison{};
    comparison.previousRank = row.previousRank;
    auto* positions = dynamic_cast<IUIText*>(table->FindElement("POSITIONS_UP_POSITIONS"));
    ASSERT_NE(positions, nullptr);
    // A marker text: if the group is left alone it is still there, while a group that was cleared
    // would read empty.
    positions->SetText("kept");
    table->ApplyLeaderboardRows(rows);
    EXPECT_EQ(comparison.newRank, row.newRank);
    EXPECT_EQ(comparison.positionsGained, row.gained);
    // From 12 to 9 is 3 ranks and takes the plural text, from 10 to 9 is 1 and takes the singular.
    // Without an earlier rank the result is 0 and not -1 - 9.
    EXPECT_EQ(comparison.gained, row.previousRank < 0 ? 0 : row.previousRank - row.newRank);
    table->UpdatePositionsUpGroup();
    table->UpdateTimeToAdvanceGroup();
    EXPECT_EQ(Key(positions), row.positions ? row.positions : "kept");
    EXPECT_EQ(Text(dynamic_cast<IUIText*>(table->FindElement("TIME_TO_ADV"))), row.gap);
  }
}

TEST_F(ResultTableGameTest, ThePositionGroupNamesTheFinishedPlaceWithItsSuffix) {
  ASSERT_TRUE(Boot());
  Screen* table = RunToTheTable();
  ASSERT_NE(table, nullptr);
  // The forced end marks the time as made up, and the group would then give the time's-up text
  // instead of a place.
  Local()->SetTimeSimulated(false);
  auto* main = dynamic_cast<IUIText*>(table->FindElement("POSITION_MAIN_TEXT"));
  auto* number = dynamic_cast<IUIText*>(table->FindElement("POSITION_NUM"));
  auto* suffix = dynamic_cast<IUIText*>(table->FindElement("POSITION_SUFFIX"));
  auto* exclamation = dynamic_cast<IUIText*>(table->FindElement("POSITION_EXCLAMATION"));
  ASSERT_TRUE(main && number && suffix && exclamation);
  // The place counts from zero: 2 is shown as "3", while the suffix key keeps the 2.
  table->UpdatePositionGroup(2, 0);
  EXPECT_EQ(Key(main), "&MENUINGAME_DOWNHILL_FINISH_TEXT&");
  EXPECT_EQ(Text(number), L"3");
  EXPECT_EQ(Key(suffix), "&MENUINGAME_DOWNHILL_FINISH_SUFF_2&");
  EXPECT_EQ(Text(exclamation), L"!");
  // The winner gets a sentence of his own in the number's element, so the main text and the suffix
  // must be emptied of what third place left there.
  table->UpdatePositionGroup(0, 0);
  EXPECT_EQ(Text(number), Translated("&MenuNetSummary_YouWon_$&"));
  EXPECT_EQ(Text(suffix), L"");
  EXPECT_EQ(Text(main), L"");
  // Failure goes before the place: the same call that gave "3" now gives the time's-up text and
  // clears the exclamation mark.
  mode->SetFailed(true);
  table->UpdatePositionGroup(2, 0);
  EXPECT_EQ(Key(number), "&MENUINGAME_TIMEISUP&");
  EXPECT_EQ(Text(exclamation), L"");
  mode->SetFailed(false);
}

}  // namespace
}  // namespace result_table_test
