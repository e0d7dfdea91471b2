// The race's pause menu on the booted game: Escape during the Oval race
// breaks into it and the race sleeps (its clock, its quads); resume by key
// wakes it; restart plays the countdown again and races; quit asks and ends
// on the main menu with no race left. The leaderboards answer by the
// player's online state; the entries a paused race has no use for stay out.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuQuickLoadWarning.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "race/Menus/InGame/MenuInGameKelvo.h"
#include "platform/engine/level/control_object.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "tests/support/ui/UIDriver.h"

namespace pause_menu_test {
namespace {

constexpr int kEscape = 1, kEnter = 28, kDown = 208, kLeft = 203, kRight = 205, kF6 = 64;
// Bound for the loops that wait one frame at a time: 60 * 20 is 1200 frames, about twenty seconds
// of play. Running out of steps is not an error by itself, so the awaited state has to be checked
// again after the loop.
constexpr int kStepLimit = 60 * 20;

// The helpers report failure by a null pointer or false rather than by an assertion, because an
// ASSERT inside them would only leave the helper. A test has to assert on the result before it
// goes on.
class PauseMenuGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    // The restriction sits on the engine's platform service, outside this fixture. Clearing it
    // here rather than at the end of the leaderboard test also covers a test that an ASSERT ended
    // early.
    engine::Platform().SetRatingRestricted(false);
    MenuGameFixture::TearDown();
  }
  // The Oval race booted and a second into its running.
  GameModeKelvo* BootRacing() {
    CopyBundledData();
    if (!StartGame("-nologos -level Oval")) return nullptr;
    Frames(1);
    RunThroughLoadingScreen();
    // The mode is looked up only after the loading screen has run through, when the level has had
    // its chance to set one up.
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return nullptr;
    test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
    Frames(60);
    // A race that did not start, or stopped running during the 60 frames, gives null too, so one
    // null check in the test covers the whole boot.
    return mode->IsRacing() ? mode : nullptr;
  }
  // The key is held for one frame and released for another, so two calls with the same key count
  // as two presses. The wait comes first because a key sent while the menus do not listen would be
  // lost.
  void PressKey(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  static MenuInGameKelvo* PauseScreen() {
    return Menu() ? dynamic_cast<MenuInGameKelvo*>(Menu()->GetUIScreen(g_MainMenuScreenIds.inGame, false)) : nullptr;
  }
  // Stricter than being visible: the menu module must be active and the screen idle, so a menu
  // that is still coming in does not count.
  static bool PauseShownSteadily() {
    MenuInGameKelvo* pause = PauseScreen();
    return Menu() && Menu()->IsModuleActive() && pause && IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.inGame);
  }
  // Escape through the devices, then steps until the pause menu stands.
  MenuInGameKelvo* Pause() {
    PressKey(kEscape);
    for (int i = 0; i < kStepLimit && !PauseShownSteadily(); ++i) Frames(1);
    return PauseShownSteadily() ? PauseScreen() : nullptr;
  }
  // Read anew at each use, because the active level can change or go away: after quitting to the
  // main menu this is null.
  static ILevel* RaceLevel() { return g_BrimelGameState.activeGameModule; }
  bool StepUntilRaceAwake() {
    for (int i = 0; i < kStepLimit && !(RaceLevel() && RaceLevel()->IsActive()); ++i) Frames(1);
    return RaceLevel() && RaceLevel()->IsActive();
  }
  MenuYesNoDialog* StepUntilDialog() {
    // Waits up to 120 frames for the question, then 30 more so that it can settle before keys are
    // sent to it. The dialog is looked up again at the end, so one that closed meanwhile gives
    // null.
    for (int i = 0; i < 120 && !VisibleDialog(); ++i) Frames(1);
    Frames(30);
    return VisibleDialog();
  }
  static float TimeScale() {
    const EngineVariable scale = engine::GetEngineVariable("TimeScale");
    // A variable that is not a float counts as 1, the normal pace.
    return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
  }
  // Where every racer's quad stands, one after another.
  static std::vector<float> RacerPlaces(const GameModeKelvo& mode) {
    std::vector<float> places;
    for (int i = 0; i < mode.GetRacerCount(); ++i) {
      // A racer that is no control object is left out, so the list holds three floats for each one
      // that is, in racer order. Two lists compare equal only if no quad moved on any axis.
      if (auto* quad = dynamic_cast<IControlObject*>(mode.GetRacer(i))) {
        const vec3 at = quad->GetWorldPosition();
        places.insert(places.end(), {at.x, at.y, at.z});
      }
    }
    return places;
  }
};

TEST_F(PauseMenuGameTest, EscapePutsTheRaceToSleepAndResumeByKeyLetsItRunOn) {
  GameModeKelvo* mode = BootRacing();
  ASSERT_NE(mode, nullptr);
  ILevel* race = RaceLevel();
  ASSERT_NE(race, nullptr);
  // A slowed game keeps its pace through the pause.
  g_pGame->SetEngineVariable("TimeScale", 0.5f);

  MenuInGameKelvo* pause = Pause();
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(race->IsActive());
  // The menu runs at full pace whatever the race's was: pausing puts the 0.5 aside as the saved
  // scale and sets 1, and resuming has to bring the 0.5 back.
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(pause->GetSavedTimeScale(), 0.5f);
  const std::string ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("class MenuInGameKelvo"), std::string::npos) << ui;
  EXPECT_NE(ui.find("Resume race"), std::string::npos) << ui;

  // Asleep: neither the race clock nor any quad moves.
  const float pausedAt = mode->GetRaceTime();
  const std::vector<float> parked = RacerPlaces(*mode);
  // With three floats per quad, more than three means at least two racers are being watched.
  ASSERT_GT(parked.size(), 3u);
  Frames(120);
  // Compared exactly, without a tolerance: a sleeping race must not advance at all, and a small
  // creep over these 120 frames has to show.
  EXPECT_EQ(mode->GetRaceTime(), pausedAt);
  EXPECT_EQ(RacerPlaces(*mode), parked);
  EXPECT_TRUE(PauseShownSteadily());

  // The menu opens on resume; Enter takes it.
  EXPECT_EQ(pause->GetFocusElement(), pause->FindElement("ID_RESUME", true));
  PressKey(kEnter);
  ASSERT_TRUE(StepUntilRaceAwake());
  EXPECT_FLOAT_EQ(TimeScale(), 0.5f);
  // Back to full pace before the clock is measured: at 0.5 the next 60 frames would add only about
  // half a second, right on the bound checked below, while at 1 they add about one.
  g_pGame->SetEngineVariable("TimeScale", 1.0f);
  Frames(60);
  EXPECT_GT(mode->GetRaceTime(), pausedAt + 0.5f);
  EXPECT_TRUE(mode->IsRacing());
  EXPECT_FALSE(Menu()->IsModuleActive());
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.inGame));
}

TEST_F(PauseMenuGameTest, EscapeOnThePauseMenuResumesOnlyOnceItsEntryHasPlayed) {
  GameModeKelvo* mode = BootRacing();
  ASSERT_NE(mode, nullptr);
  PressKey(kEscape);
  MenuInGameKelvo* pause = nullptr;
  // The comma expression fetches the screen anew at each step and then tests it, so the loop stops
  // on the first frame the menu is visible. Pause() would not do here, since it waits until the
  // entry has played.
  for (int i = 0; i < kStepLimit && !(pause = PauseScreen(), pause && pause->IsVisible()); ++i) Frames(1);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(pause->IsInTransition());
  // A second Escape while the menu still comes in is not a resume.
  PressKey(kEscape);
  for (int i = 0; i < kStepLimit && !PauseShownSteadily(); ++i) Frames(1);
  // Half a second more, so that a resume set off late by the early Escape would still be noticed.
  Frames(30);
  ASSERT_TRUE(PauseShownSteadily());
  EXPECT_FALSE(RaceLevel()->IsActive());
  // Once it stands, Escape resumes.
  PressKey(kEscape);
  ASSERT_TRUE(StepUntilRaceAwake());
  Frames(30);
  EXPECT_TRUE(mode->IsRacing());
}

TEST_F(PauseMenuGameTest, RestartFromThePausePlaysTheCountdownAndRacesAgain) {
  GameModeKelvo* mode = BootRacing();
  ASSERT_NE(mode, nullptr);
  Frames(120);
  const float before = mode->GetRaceTime();
  // The second run at boot and these 120 frames make about three, so the bound of two leaves
  // slack. The clock must have got this far for the later comparison to tell a restarted race from
  // one that merely went on.
  ASSERT_GT(before, 2.0f);
  MenuInGameKelvo* pause = Pause();
  ASSERT_NE(pause, nullptr);
  PressKey(kDown);
  EXPECT_EQ(pause->GetFocusElement(), pause->FindElement("ID_RESTARTRACE", true));
  PressKey(kEnter);
  MenuYesNoDialog* dialog = StepUntilDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nType, MenuInGame::kDialogRestart);
  // Left and then Enter confirms here, as in the quit question; the quick-load question is
  // confirmed by Enter alone.
  PressKey(kLeft);
  PressKey(kEnter);

  // The race goes back to its start: out of racing, behind the loading
  // screen, through the countdown.
  bool leftRacing = false;
  bool behindTheScreen = false;
  // Steps singly even when asked for many frames, so that a loading screen standing only part of
  // that time is still seen. The flag stays set once raised. The same function drives the
  // countdown below, so the watch covers the whole way back to racing.
  const auto step = [this, &behindTheScreen](int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      behindTheScreen = behindTheScreen || Menu()->IsLoadingScreenVisible();
    }
  };
  for (int i = 0; i < kStepLimit && !leftRacing; ++i) {
    step(1);
    // Asked for again at each frame because the restart may put another mode in place of the old
    // one. A frame without a mode does not count as having left the race.
    GameModeKelvo* now = CurrentRaceMode();
    leftRacing = now && !now->IsRacing();
  }
  ASSERT_TRUE(leftRacing);
  GameModeKelvo* again = CurrentRaceMode();
  ASSERT_NE(again, nullptr);
  test_support::RunUntilRacing(*again, step);
  ASSERT_TRUE(again->IsRacing());
  EXPECT_TRUE(behindTheScreen);
  EXPECT_FALSE(Menu()->IsLoadingScreenVisible());
  EXPECT_FALSE(Menu()->IsModuleActive()) << "the loading screen's end took the menu down";
  EXPECT_LT(again->GetRaceTime(), before);
  ASSERT_NE(RaceLevel(), nullptr);
  EXPECT_TRUE(RaceLevel()->IsActive());
  Frames(60);
  EXPECT_TRUE(again->IsRacing());
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.inGame));
}

// The quick-load key on the pause menu asks first; "No" goes back to the
// race where it stood, with nothing loaded.
TEST_F(PauseMenuGameTest, TheQuickLoadKeyOnThePauseAsksAndNoResumesTheRaceWhereItStood) {
  GameModeKelvo* mode = BootRacing();
  ASSERT_NE(mode, nullptr);
  Frames(120);
  ASSERT_NE(Pause(), nullptr);
  // Read once the menu stands, so it is the exact value the clock stopped at, and the check under
  // the question can ask for equality.
  const float paused = mode->GetRaceTime();
  PressKey(kF6);
  MenuYesNoDialog* dialog = StepUntilDialog();
  ASSERT_NE(dialog, nullptr) << "the quick-load key asks before it loads";
  EXPECT_EQ(dialog->m_nType, MenuQuickLoadWarning::kDialogCode);
  EXPECT_TRUE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.quickLoadWarning));
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.inGame)) << "the question takes the pause's place";
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("Load the last quick save?"), std::string::npos) << dump;
  EXPECT_EQ(mode->GetRaceTime(), paused) << "the race stands under the question";

  // The question opens on "Yes"; Right moves the focus to "No".
  PressKey(kRight);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntilRaceAwake());
  EXPECT_EQ(CurrentRaceMode(), mode) << "no load: the same race goes on";
  // The wait ends on the first frame the race is awake, so hardly any race time can have passed.
  // The 60 frames after it then add about one second, which the bound of 0.9 checks.
  EXPECT_LT(mode->GetRaceTime() - paused, 0.5f) << "it goes on from where it stopped";
  Frames(60);
  EXPECT_TRUE(mode->IsRacing());
  EXPECT_GT(mode->GetRaceTime(), paused + 0.9f);
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.quickLoadWarning));
}

// "Yes" wakes the race and then loads its saved state: the race goes back
// to the level's start and races again from there.
TEST_F(PauseMenuGameTest, YesToTheQuickLoadQuestionResumesAndLoadsTheSavedRace) {
  GameModeKelvo* mode = BootRacing();
  ASSERT_NE(mode, nullptr);
  Frames(180);
  const float before = mode->GetRaceTime();
  ASSERT_GT(before, 3.0f);
  ASSERT_NE(Pause(), nullptr);
  PressKey(kF6);
  ASSERT_NE(StepUntilDialog(), nullptr);
  PressKey(kEnter);  // the question's focus is on "Yes"
  // The lowest clock seen is kept, because the loaded race runs on and its time climbs again. With
  // about four seconds before the pause, the loop ends once a time below about three was seen;
  // frames without a mode are skipped.
  float lowest = before;
  for (int i = 0; i < kStepLimit && lowest >= before - 1.0f; ++i) {
    Frames(1);
    if (GameModeKelvo* now = CurrentRaceMode()) lowest = std::min(lowest, now->GetRaceTime());
  }
  EXPECT_LT(lowest, before - 1.0f) << "the quick load took the race back";
  ASSERT_TRUE(StepUntilRaceAwake());
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.quickLoadWarning));
}

// With nothing to go back to, the key
// leaves the pause menu as it is.
TEST_F(PauseMenuGameTest, TheQuickLoadKeyOnThePauseDoesNothingWithoutAStateToGoBackTo) {
  ASSERT_NE(BootRacing(), nullptr);
  MenuInGameKelvo* pause = Pause();
  ASSERT_NE(pause, nullptr);
  auto* level = dynamic_cast<BrimelModuleSingle*>(RaceLevel());
  ASSERT_NE(level, nullptr);
  // Makes sure there was a state to go back to, so that the missing question below can be put down
  // to freeing it.
  ASSERT_TRUE(level->HoldsStateToRestore());
  level->GetStartSaveMemory()->Free();
  PressKey(kF6);
  Frames(30);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_TRUE(PauseShownSteadily());
}

TEST_F(PauseMenuGameTest, QuitAsksAndEndsOnTheMainMenuWithNoRaceLeft) {
  ASSERT_NE(BootRacing(), nullptr);
  MenuInGameKelvo* pause = Pause();
  ASSERT_NE(pause, nullptr);
  // Counted from resume, where the menu opens: one Down is restart, three are the leaderboards and
  // four are quit. A new visible entry in between would shift these counts.
  for (int i = 0; i < 4; ++i) PressKey(kDown);
  ASSERT_EQ(pause->GetFocusElement(), pause->FindElement("ID_QUIT_GAME", true));
  PressKey(kEnter);
  MenuYesNoDialog* dialog = StepUntilDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nType, MenuInGame::kDialogQuitToMenu);
  EXPECT_NE(engine::ui::DumpUI().find("Leave this race for the main menu?"), std::string::npos);
  PressKey(kLeft);
  PressKey(kEnter);
  const int mainId = g_MainMenuScreenIds._UI_MAIN;
  for (int i = 0; i < kStepLimit && !IsUIScreenVisibleAndIdle(mainId); ++i) Frames(1);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(mainId));
  EXPECT_EQ(Menu()->GetCurrentScreenId(), mainId);
  // Both have to be gone: the level is unloaded and its race mode with it, not just covered by the
  // main menu.
  EXPECT_EQ(RaceLevel(), nullptr);
  EXPECT_EQ(CurrentRaceMode(), nullptr);
  EXPECT_FALSE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.inGame));
}

TEST_F(PauseMenuGameTest, LeaderboardsAnswerByTheOnlineStateAndUnusedEntriesStayOut) {
  ASSERT_NE(BootRacing(), nullptr);
  MenuInGameKelvo* pause = Pause();
  ASSERT_NE(pause, nullptr);
  // The two buttons exist in the layout, so they are found, but they must be both hidden and
  // disabled.
  for (UIButton* unused : {pause->GetAchievementsButton(), pause->GetKinectButton()}) {
    ASSERT_NE(unused, nullptr);
    EXPECT_FALSE(unused->IsVisible());
    EXPECT_FALSE(unused->IsEnabled());
  }
  ASSERT_NE(pause->GetRestartButton(), nullptr);
  EXPECT_TRUE(pause->GetRestartButton()->IsVisible());
  EXPECT_TRUE(pause->GetRestartButton()->IsEnabled());

  struct Case {
    bool restricted, signedIn;
    const char* question;
  };
  // The rating is decided before the sign-in: a restricted player who is also signed out gets the
  // rating's answer, not the request to sign in.
  const Case cases[] = {
      {false, false, "Sign in to the online service"},
      {true, true, "not allowed for this profile's content rating"},
      {true, false, "not allowed for this profile's content rating"},
  };
  CPlatformService& platform = engine::Platform();
  for (int i = 0; i < 3; ++i) PressKey(kDown);
  ASSERT_EQ(pause->GetFocusElement(), pause->FindElement("ID_LEADERBOARDS", true));
  for (const Case& test : cases) {
    platform.SetRatingRestricted(test.restricted);
    // The sign-in state is kept per user, so there has to be a current user before it can be set;
    // user 0 is taken if there is none.
    if (!platform.IsCurrentUserValid()) platform.SetCurrentUser(0);
    platform.SetSignedIn(platform.GetCurrentUser(), test.signedIn);
    PressKey(kEnter);
    MenuYesNoDialog* dialog = StepUntilDialog();
    ASSERT_NE(dialog, nullptr) << test.question;
    EXPECT_EQ(dialog->m_nType, MenuInGameKelvo::kDialogLeaderboards);
    const std::string ui = engine::ui::DumpUI();
    EXPECT_NE(ui.find(test.question), std::string::npos) << ui;
    // Its one button closes it; the pause menu is still there.
    PressKey(kEnter);
    // The dialog must be gone before the next case, or its Enter would go to the old question. The
    // focus is still on the leaderboards afterwards, so the next case presses Enter without
    // moving.
    for (int i = 0; i < 120 && VisibleDialog(); ++i) Frames(1);
    EXPECT_EQ(VisibleDialog(), nullptr);
    EXPECT_TRUE(PauseShownSteadily());
  }
  // Still hidden after every frame the menu stood.
  EXPECT_FALSE(pause->GetAchievementsButton()->IsVisible());
  EXPECT_FALSE(pause->GetKinectButton()->IsEnabled());
}

TEST_F(PauseMenuGameTest, ResumeIsRefusedWhileAQuestionIsOpen) {
  ASSERT_NE(BootRacing(), nullptr);
  MenuInGameKelvo* pause = Pause();
  ASSERT_NE(pause, nullptr);
  for (int i = 0; i < 4; ++i) PressKey(kDown);
  PressKey(kEnter);
  ASSERT_NE(StepUntilDialog(), nullptr);
  // Called directly, since a key would go to the open question instead of the menu. A result of -1
  // means the menu refused to leave; the frames after it show that the race does not wake later
  // either.
  EXPECT_EQ(pause->LeaveMenu(MenuInGameBase::kResumeNoFade, 0.01f), -1.0f);
  Frames(30);
  EXPECT_FALSE(RaceLevel()->IsActive());
}

TEST_F(PauseMenuGameTest, TheInRaceMultiplayerScreenRefusesANullMessage) {
  ASSERT_NE(BootRacing(), nullptr);
  auto* screen = dynamic_cast<MenuInGameMpFromSp*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_INGAME_MPFROMSP, true));
  ASSERT_NE(screen, nullptr);
  // Has to exist before the call, so that the log line written during it is caught.
  fs::crashlog::Capture capture;
  EXPECT_FALSE(screen->ProcessMessage(nullptr));
  EXPECT_NE(capture.text().find("[MenuInGameKelvo::ProcessMessage] "), std::string::npos) << capture.text();
  EXPECT_NE(capture.text().find(" not pMsg!"), std::string::npos) << capture.text();
}

// ---- what the pause menu tells a developer, and the level's name ------------------------------

TEST(PauseMenuLevelInfo, ShowsTheMonthInTwoDigitsAndTheDayAndHourWithout) {
  struct Case {
    int year, month, day, hour, minute, second;
    const wchar_t* when;
  };
  // The first case has one-digit values: day 5 and hour 9 stay as they are, while minute 3 and
  // second 7 become 03 and 07. The second has January, which becomes 01.
  const Case cases[] = {
      {2026, 10, 5, 9, 3, 7, L"2026-10-5      9:03:07"},
      {2025, 1, 31, 23, 59, 0, L"2025-01-31      23:59:00"},
  };
  for (const Case& test : cases) {
    std::tm modified{};
    // std::tm counts years from 1900 and months from 0, so October 2026 is stored as 126 and 9.
    modified.tm_year = test.year - 1900;
    modified.tm_mon = test.month - 1;
    modified.tm_mday = test.day;
    modified.tm_hour = test.hour;
    modified.tm_min = test.minute;
    modified.tm_sec = test.second;
    EXPECT_EQ(MenuInGame::FormatLevelInfo("Data/Maps/Oval/Oval.exp", modified),
              std::wstring(L"LEVEL FILE:\nData/Maps/Oval/Oval.exp\nLAST MODIFICATION:\n") + test.when);
  }
}

TEST(PauseMenuLevelName, SplitsRegionTrackAndRest) {
  struct Case {
    const char *name, *region, *track, *rest;
  };
  // A name without an underscore is all track, not region. Otherwise the first underscore ends the
  // region and the second ends the track; later ones stay in the rest, so Desert_Canyon_Night_B
  // leaves Night_B. An empty name gives three empty parts.
  const Case cases[] = {
      {"Oval", "", "Oval", ""},
      {"Desert_Canyon", "Desert", "Canyon", ""},
      {"Desert_Canyon_Night_B", "Desert", "Canyon", "Night_B"},
      {"", "", "", ""},
  };
  for (const Case& test : cases) {
    const LevelNameParts parts = SplitLevelName(test.name);
    EXPECT_EQ(parts.region, test.region) << test.name;
    EXPECT_EQ(parts.track, test.track) << test.name;
    EXPECT_EQ(parts.rest, test.rest) << test.name;
  }
}

}  // namespace
}  // namespace pause_menu_test
