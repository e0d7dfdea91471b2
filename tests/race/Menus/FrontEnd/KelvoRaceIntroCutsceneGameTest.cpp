// The race intro cutscene on the booted game: the hub's quick event by keys
// plays the simple race's film with its timed subtitles, saves it as seen
// and loads the race; a mode seen before goes straight to the fade; the
// mutators' films play in the race's order; a film marked not skippable
// ignores Escape; a film that cannot start is passed over; the closing film
// leads to the credits after the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_movie_window.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoCreditsMenu.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/FrontEnd/KelvoRaceIntroCutscene.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_race_intro_cutscene_test {
namespace {

using namespace front_end_test;

constexpr const char* kIntroFilm = "Data/menu/movies/intro_simplerace.wmv";

// One simple race on the Oval, alone in its region, so the quick event's
// Enter on the tracks row starts it.
std::string IntroRace(const char* name, const std::string& mutators) {
  return std::string("Race(\"") + name + "\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  GameMode(0)\n" +
         "  AICount(3)\n  Realm(\"Lowlands\")\n  ShowName(\"&Race_Oval&\")\n  TrackNum(0)\n  DLCMask(0)\n" +
         "  IsUnlocked(1)\n" + mutators + "}\n";
}

// Simple races on the Oval: the first alone in its region, so the quick
// event's Enter on the tracks row starts it; then one with both mutators in
// the order the film test needs, and one with the no-collisions mutator.
const std::string kIntroRaces =
    "!Race(s)\n!StartScript(s)\n!GameMode(i)\n!Mutator(s)\n!AICount(i)\n!Realm(s)\n!ShowName(s)\n!TrackNum(i)\n"
    "!DLCMask(i)\n!IsUnlocked(i)\n" +
    IntroRace("tropic_oval", "") + IntroRace("zambia_1", "  Mutator(\"BoostMadness\")\n  Mutator(\"NoCollisions\")\n") +
    IntroRace("zambia_2", "  Mutator(\"NoCollisions\")\n");

class KelvoRaceIntroCutsceneGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    FrontEndFixture::TearDown();
  }
  KelvoMainMenu* Boot() {
    WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", kIntroRaces);
    KelvoMainMenu* main = BootToMainMenu();
    // A film check within the game's first two seconds is taken for one
    // made already; a player is never that quick.
    StepUntil([] { return g_pGame->GetGameTime() > 2.5; });
    return main;
  }
  static KelvoRaceIntroCutscene* Cutscene() {
    const int id = g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE;
    return id >= 0 ? dynamic_cast<KelvoRaceIntroCutscene*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  static bool CutsceneShown() { return MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE); }
  static RaceInfo* RaceAt(int index) {
    auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
    return logic && logic->GetRaceCount() > index ? logic->GetRace(index) : nullptr;
  }
  static RaceInfo* FirstRace() { return RaceAt(0); }
  static std::string Playing() {
    KelvoRaceIntroCutscene* cutscene = Cutscene();
    IUIMovieWindow* window = cutscene ? cutscene->GetMovieWindow() : nullptr;
    return window && window->Player().IsPlaying() ? window->Player().GetFile() : std::string();
  }
  static std::string Subtitle() {
    KelvoRaceIntroCutscene* cutscene = Cutscene();
    return cutscene && cutscene->GetSubtitleText() ? cutscene->GetSubtitleText()->GetText() : "<none>";
  }
  // The selected race started from the main menu as the garage starts it.
  // The films asked for are read from the engine's call log.
  KelvoRaceIntroCutscene* StartRace(RaceInfo* race) {
    g_KelvoLogic.currentRace = race;
    engine::HostCallLog().Clear();
    KelvoMainMenu::StartSelectedRace();
    // The menu's own exit plays first; a cutscene with nothing to play
    // goes on at once.
    StepUntil([] { return CutsceneShown() || CurrentRaceMode(); }, test_support::kRaceStartFrameLimit);
    Frames(2);
    return Cutscene();
  }
  static std::vector<std::string> FilmsAskedFor() {
    std::vector<std::string> films;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      if (entry.rfind("PlayMovie Data/menu/movies/", 0) == 0) films.push_back(entry.substr(10));
    }
    return films;
  }
  GameModeKelvo* StepUntilRaceMode() {
    GameModeKelvo* mode = nullptr;
    StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit);
    return mode;
  }
};

TEST_F(KelvoRaceIntroCutsceneGameTest, TheQuickEventByKeysPlaysTheModesFilmWithTimedSubtitlesThenLoadsTheRace) {
  KelvoMainMenu* main = Boot();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  EXPECT_EQ(g_pSettings->m_IntroHintFlags[0] & 1, 0);
  PressKey(kEnter);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  ASSERT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
  Frames(30);
  PressKey(kEnter);
  const int event = g_KelvoMenuScreenIds._UI_EVENT_MENU;
  ASSERT_TRUE(StepUntil([event] { return IsUIScreenVisibleAndIdle(event); }));
  Frames(30);
  PressKey(kEnter);
  // The garage's own Continue takes the first quad into the race.
  const int garage = g_KelvoMenuScreenIds._UI_GARAGE_MENU;
  ASSERT_TRUE(StepUntil([garage] { return IsUIScreenVisibleAndIdle(garage); }));
  Frames(30);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil(CutsceneShown));
  KelvoRaceIntroCutscene* cutscene = Cutscene();
  ASSERT_NE(cutscene, nullptr);
  Frames(2);
  EXPECT_EQ(Playing(), kIntroFilm);
  EXPECT_EQ(g_pSettings->m_IntroHintFlags[0] & 1, 1) << "seen, and saved at once";
  ASSERT_EQ(cutscene->GetSubtitles().size(), 3u);
  EXPECT_TRUE(cutscene->GetSkipButton()->IsVisible());

  // The lines by the film's clock: the first has no length of its own and
  // stays until the second starts at 2.0 s; the second lasts 1.5 s.
  const int outputBefore = static_cast<CTools*>(g_pTools)->GetOutputTextCount();
  const struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0.3, ""},  {0.6, "&IntroFilm_SimpleRace_1&"}, {1.9, "&IntroFilm_SimpleRace_1&"},
               {2.1, "&IntroFilm_SimpleRace_2&"}, {3.6, ""}, {3.9, "&IntroFilm_SimpleRace_3&"}};
  for (const Case& c : cases) {
    StepUntil([&] { return g_pGame->GetGameTime() - cutscene->GetMovieStart() >= c.seconds; });
    EXPECT_EQ(Subtitle(), c.text) << "at " << c.seconds << " s";
  }
  EXPECT_GT(static_cast<CTools*>(g_pTools)->GetOutputTextCount(), outputBefore) << "the film's time is drawn";

  // The film's end fades out and loads the race, which runs.
  GameModeKelvo* mode = StepUntilRaceMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Playing(), "");
  EXPECT_NE(std::string(g_BrimelGameState.activeGameModule->GetLevelFileName()).find("Oval"), std::string::npos);
}

TEST_F(KelvoRaceIntroCutsceneGameTest, AModeSeenBeforePlaysNoFilmAndGoesStraightToTheFadeAndTheRace) {
  ASSERT_NE(Boot(), nullptr);
  g_pSettings->m_IntroHintFlags[0] = 1;
  ASSERT_NE(StartRace(FirstRace()), nullptr);
  ASSERT_NE(StepUntilRaceMode(), nullptr);
  EXPECT_TRUE(FilmsAskedFor().empty());
}

TEST_F(KelvoRaceIntroCutsceneGameTest, TheMutatorsFilmsPlayInTheRacesOrderEachOnceAndEscapeSkipsToTheNext) {
  WriteDataFile("TournamentIntroMovies.scr",
                "!SetMovie(i, s)\nSetMovie(0, \"Data/menu/movies/intro_simplerace.wmv\")\n"
                "SetMovie(9, \"Data/menu/movies/boost.wmv\")\nSetMovie(10, \"Data/menu/movies/nocoll.wmv\")\n"
                "SetMovie(14, \"Data/menu/movies/outside.wmv\")\n");
  WriteDataFile("Data/menu/movies/boost.wmv", "");
  WriteDataFile("Data/menu/movies/nocoll.wmv", "");
  ASSERT_NE(Boot(), nullptr);
  g_pSettings->m_IntroHintFlags[0] = 1;
  RaceInfo* race = RaceAt(1);
  ASSERT_NE(race, nullptr);
  ASSERT_EQ(race->GetMutators(), (std::vector<std::string>{"BoostMadness", "NoCollisions"}));
  KelvoRaceIntroCutscene* cutscene = StartRace(race);
  ASSERT_NE(cutscene, nullptr);
  EXPECT_EQ(cutscene->GetMovieNames()[13], "") << "a slot past the table is left out";
  EXPECT_EQ(Playing(), "Data/menu/movies/boost.wmv");
  EXPECT_EQ(g_pSettings->m_SeenMask & (KelvoRaceIntroCutscene::kSeenBoostMadness |
                                       KelvoRaceIntroCutscene::kSeenNoCollisions),
            KelvoRaceIntroCutscene::kSeenBoostMadness | KelvoRaceIntroCutscene::kSeenNoCollisions);
  // A skip within two seconds of the start is one the film's own end may
  // have made already: it waits.
  PressKey(kEscape);
  EXPECT_EQ(Playing(), "Data/menu/movies/boost.wmv");
  Frames(150);
  PressKey(kEscape);
  EXPECT_EQ(Playing(), "Data/menu/movies/nocoll.wmv");
  ASSERT_NE(StepUntilRaceMode(), nullptr);
  EXPECT_EQ(FilmsAskedFor(), (std::vector<std::string>{"Data/menu/movies/boost.wmv", "Data/menu/movies/nocoll.wmv"}));

  // Back in the menus the next race of the same set-up plays nothing.
  static_cast<KelvoMenu*>(Menu())->MenuInGame_QuitFade();
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }));
  Frames(150);
  ASSERT_NE(StartRace(race), nullptr);
  ASSERT_NE(StepUntilRaceMode(), nullptr);
  EXPECT_TRUE(FilmsAskedFor().empty());
}

TEST_F(KelvoRaceIntroCutsceneGameTest, AFilmNotSkippableIgnoresEscapeHidesTheSkipAndAFilmThatCannotStartIsPassedOver) {
  WriteDataFile("TournamentIntroMovies.scr",
                "!SetMovie(i, s)\nSetMovie(0, \"Data/menu/movies/missing.wmv\")\n"
                "SetMovie(10, \"Data/menu/movies/nocoll.wmv\")\n");
  WriteDataFile("Data/menu/movies/nocoll.wmv", "");
  WriteDataFile("Data/menu/movies/nocoll_sub.scr",
                "!Sub(f, f, s)\n!Skippable(i)\n!Font(s)\nFont(\"Tahoma 14\")\nSkippable(0)\nSub(0.0, 0.0, \"&X&\")\n");
  ASSERT_NE(Boot(), nullptr);
  RaceInfo* race = RaceAt(2);
  ASSERT_NE(race, nullptr);
  ASSERT_EQ(race->GetMutators(), (std::vector<std::string>{"NoCollisions"}));
  KelvoRaceIntroCutscene* cutscene = StartRace(race);
  ASSERT_NE(cutscene, nullptr);
  EXPECT_EQ(Playing(), "Data/menu/movies/nocoll.wmv") << "the mode's film has no file: the next one plays";
  EXPECT_FALSE(cutscene->IsSkippable());
  EXPECT_FALSE(cutscene->GetSkipButton()->IsVisible());
  EXPECT_STREQ(cutscene->GetSubtitleText()->GetFont(), "Tahoma 14");
  Frames(150);
  PressKey(kEscape);
  EXPECT_EQ(Playing(), "Data/menu/movies/nocoll.wmv");
  EXPECT_EQ(g_pSettings->m_IntroHintFlags[0] & 1, 1);
}

TEST_F(KelvoRaceIntroCutsceneGameTest, TheClosingFilmLeadsToTheCreditsOfTheGamesEnd) {
  WriteDataFile("TournamentIntroMovies.scr", "!SetMovie(i, s)\nSetMovie(12, \"Data/menu/movies/closing.wmv\")\n");
  WriteDataFile("Data/menu/movies/closing.wmv", "");
  ASSERT_NE(Boot(), nullptr);
  UIDataInt closing(KelvoRaceIntroCutscene::kModeClosingFilm);
  Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE, static_cast<IUIData*>(&closing), false, -1);
  ASSERT_TRUE(StepUntil(CutsceneShown));
  Frames(2);
  EXPECT_EQ(Playing(), "Data/menu/movies/closing.wmv");
  EXPECT_NE(g_pSettings->m_SeenMask & KelvoRaceIntroCutscene::kSeenClosingFilm, 0u);
  ASSERT_TRUE(StepUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.credits); }));
  auto* credits = dynamic_cast<KelvoCreditsMenu*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.credits));
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->m_nMode, MenuCredits::kModeGameEnd);
}

TEST_F(KelvoRaceIntroCutsceneGameTest, TheTournamentWelcomeWaitsForContinue) {
  ASSERT_NE(Boot(), nullptr);
  UIDataInt welcome(KelvoRaceIntroCutscene::kModeTournamentWelcome);
  Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE, static_cast<IUIData*>(&welcome), false, -1);
  ASSERT_TRUE(StepUntil(CutsceneShown));
  KelvoRaceIntroCutscene* cutscene = Cutscene();
  EXPECT_NE(g_pSettings->m_SeenMask & KelvoRaceIntroCutscene::kSeenWelcome, 0u);
  ASSERT_NE(cutscene->GetSkipButton()->FindTextPresenter(0), nullptr);
  EXPECT_EQ(cutscene->GetSkipButton()->FindTextPresenter(0)->GetShownText(), L"Continue");
  Frames(600);
  EXPECT_TRUE(CutsceneShown()) << "no film ends the welcome";
  EXPECT_EQ(Playing(), "");
  EXPECT_EQ(CurrentRaceMode(), nullptr);
}

TEST(KelvoRaceIntroCutsceneRules, FilmSlotsByGameModeAndSubtitleScriptNames) {
  const int slots[] = {0, 1, 2, 3, -1, 5, -1, -1, 6, 7, -1, 8, 4, -1};
  for (int mode = 0; mode < 14; ++mode) EXPECT_EQ(KelvoRaceIntroCutscene::MovieSlotOfGameMode(mode), slots[mode]) << mode;
  EXPECT_EQ(KelvoRaceIntroCutscene::MovieSlotOfGameMode(-1), -1);
  EXPECT_EQ(KelvoRaceIntroCutscene::SubtitleScriptOf("Data/m.v/film.wmv"), "Data/m.v/film_sub.scr");
  EXPECT_EQ(KelvoRaceIntroCutscene::SubtitleScriptOf("film"), "film_sub.scr");
}

}  // namespace
}  // namespace kelvo_race_intro_cutscene_test
