// The race loading screen on the booted game: a race started from the menus
// loads behind it with the race's region and track and the first hint's
// page and picture; a load held long steps the hints every 9.5 seconds; the
// hint list's rules, read from a hints file of the test's own; the track
// descriptions of network and single-player races.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Loading/GameUILoading.h"
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Loading/KelvoBackgroundLoadingScreen.h"
#include "race/Menus/Loading/LoadingHints.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"

namespace kelvo_background_loading_screen_test {
namespace {

using namespace front_end_test;

// The helpers find the live objects again on each call and answer null when something is missing
// or of another class, so a test asserts on the result before it uses it.
class KelvoBackgroundLoadingScreenGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    // The current race, the loading mode and the hint list are globals that outlive a test. They
    // are reset before the base teardown, so the next test starts without this one's race, mode or
    // hints file.
    g_KelvoLogic.currentRace = nullptr;
    LoadingGameModeType() = -1;
    ClearLoadingHints();
    FrontEndFixture::TearDown();
  }
  // Both casts must succeed: the module has to be the background loading one and its screen the
  // race's own class. A layout that names another screen therefore gives null, and asserting on
  // Screen() checks the layout as well.
  static KelvoBackgroundLoadingScreen* Screen() {
    auto* module = dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
    return module ? dynamic_cast<KelvoBackgroundLoadingScreen*>(module->GetLoadingScreen()) : nullptr;
  }
  static RaceInfo* FirstRace() {
    auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
    return logic && logic->GetRaceCount() > 0 ? logic->GetRace(0) : nullptr;
  }
  static std::string TextOf(IUIText* text) { return text ? text->GetText() : "<none>"; }
  // A missing screen, a missing group and a hidden group all count as not shown.
  static bool GroupShown(const char* name) {
    IUIElement* group = Screen() ? Screen()->FindElement(name, true) : nullptr;
    return group && group->IsVisible();
  }
};

TEST_F(KelvoBackgroundLoadingScreenGameTest, ARaceFromTheMenusLoadsBehindItsRegionTrackAndFirstHint) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoBackgroundLoadingScreen* screen = Screen();
  ASSERT_NE(screen, nullptr) << "the bundled layout names the race's loading screen";
  ASSERT_FALSE(LoadingHints().empty());
  // The hub was left once: the slots hold their pictures.
  ASSERT_NE(LoadingBackgroundSlots()[0].m_hFile, 0);
  // The hint is remembered before the race starts, because the picture's name further down is
  // worked out from it: hint 7 would expect "bkg_load_tex_7".
  const int firstHint = LoadingBackgroundSlots()[0].m_nHint;
  StepUntil([] { return g_pGame->GetGameTime() > 2.5; });
  g_pSettings->m_IntroHintFlags[0] = 1;
  RaceInfo* race = FirstRace();
  ASSERT_NE(race, nullptr);
  // StartSelectedRace takes no argument, so the race has to stand in the global before the call.
  g_KelvoLogic.currentRace = race;
  KelvoMainMenu::StartSelectedRace();
  ASSERT_TRUE(StepUntil([screen] { return screen->IsRaceLoading(); }, 300)) << "the cutscene tells the screen";
  // A filled region text is the sign that the race's description has reached the screen, so the
  // track name and the mode are compared only after this wait.
  ASSERT_TRUE(StepUntil([screen] { return TextOf(screen->GetRegionText()) != ""; }, test_support::kRaceStartFrameLimit));
  // The screen is given a text key between ampersands, not a finished name: a race named
  // "tropic_oval" has the stem "Tropic" and would show "&Region_Tropic&".
  EXPECT_EQ(TextOf(screen->GetRegionText()), "&Region_" + RegionKeyStem(race->GetName()) + "&");
  EXPECT_EQ(TextOf(screen->GetTrackText()), race->m_ShowName);
  EXPECT_EQ(LoadingGameModeType(), race->GetGameMode());
  // The texts can stand before the level itself loads. The slot, the groups and the picture are
  // checked only once the loading reason says that the level is being loaded.
  ASSERT_TRUE(StepUntil([screen] { return screen->GetLoadingReason() == _PAUSE_LOADING_LEVEL; },
                        test_support::kRaceStartFrameLimit));
  EXPECT_EQ(screen->GetCurrentHintSlot(), 0);
  EXPECT_TRUE(GroupShown("G_SCREENS"));
  EXPECT_TRUE(GroupShown("G_MAP_NAME"));
  EXPECT_STREQ(screen->GetBackground()->GetTexture(), ("bkg_load_tex_" + std::to_string(firstHint)).c_str());
  ASSERT_TRUE(StepUntil([] { return CurrentRaceMode() != nullptr; }, test_support::kRaceStartFrameLimit));
  EXPECT_TRUE(StepUntil([screen] { return !screen->IsRaceLoading(); }, 600)) << "the load's end clears the flag";
}

// A race of one of the list's last two tournaments names its track by its
// alternative name, as the tournament browser does (a race of no tournament
// keeps its plain name: the test above).
TEST_F(KelvoBackgroundLoadingScreenGameTest, ARaceOfALateTournamentIsNamedByItsAlternativeName) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoBackgroundLoadingScreen* screen = Screen();
  TournamentManager* manager = GetTournamentManager();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(manager, nullptr);
  // The count serves here as the length of the tournament list, so the last tournament is at count
  // - 1. An empty list gives null and ends the test at the assertion instead of asking for index
  // -1.
  const int count = manager->GetEventCount(false);
  Tournament* last = count > 0 ? manager->GetTournament(count - 1) : nullptr;
  ASSERT_NE(last, nullptr);
  ASSERT_FALSE(last->m_Events.empty());
  StepUntil([] { return g_pGame->GetGameTime() > 2.5; });
  g_pSettings->m_IntroHintFlags[0] = 1;
  RaceInfo* race = FirstRace();
  ASSERT_NE(race, nullptr);
  // The race only borrows the event: the tournament's list keeps owning it, and get() hands out a
  // plain pointer. The pointer and the tournament flag are set together, before the start reads
  // the race.
  race->m_Event = last->m_Events.front().get();
  race->SetTournamentEvent(true);
  race->m_AlternativeShowName = "Race_Night";
  g_KelvoLogic.currentRace = race;
  KelvoMainMenu::StartSelectedRace();
  ASSERT_TRUE(StepUntil([screen] { return TextOf(screen->GetRegionText()) != ""; }, test_support::kRaceStartFrameLimit));
  // The alternative name is stored bare and shown as a text key, so "Race_Night" becomes
  // "&Race_Night&".
  EXPECT_EQ(TextOf(screen->GetTrackText()), "&Race_Night&");
}

// The race's load plays the first loading track named for Laos, not the
// first loading track of the list.
TEST_F(KelvoBackgroundLoadingScreenGameTest, ARaceLoadPlaysTheLoadingTrackNamedForLaos) {
  // The Laos track is second on purpose: a choice by order would take loading_theme and fail both
  // checks at the end. The menu track carries other tags, so it is no candidate for a load.
  WriteDataFile("Data/Music/soundtrack.scr",
                "!SimpleTrack(s, s)\n!Track(s, s, s, s)\n"
                "SimpleTrack(\"Data/Music/loading_theme\", \"LOADING\")\n"
                "SimpleTrack(\"Data/Music/loading_Laos\", \"LOADING\")\n"
                "Track(\"Zephyrix Band\", \"Data/Music/menu_theme\", \"Main Theme\", \"MENU|GARAGE\")\n");
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoBackgroundLoadingScreen* screen = Screen();
  ASSERT_NE(screen, nullptr);
  StepUntil([] { return g_pGame->GetGameTime() > 2.5; });
  g_pSettings->m_IntroHintFlags[0] = 1;
  g_KelvoLogic.currentRace = FirstRace();
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  // The boot may already have logged tracks of its own, so the log's length is noted here and only
  // lines added after it count.
  const size_t before = engine::Sound().GetLog().size();
  KelvoMainMenu::StartSelectedRace();
  ASSERT_TRUE(StepUntil([screen] { return TextOf(screen->GetRegionText()) != ""; }, test_support::kRaceStartFrameLimit));
  const std::vector<std::string>& log = engine::Sound().GetLog();
  const auto named = [&](const char* track) {
    // The min keeps the start of the search inside the log even if it has become shorter than the
    // noted length; an iterator past the end would be undefined.
    return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(before, log.size())), log.end(),
                       [track](const std::string& line) { return line.find(track) != std::string::npos; });
  };
  // The list names its tracks without an extension, while the log is searched for the name with
  // ".ogg" added.
  EXPECT_TRUE(named("Data/Music/loading_Laos.ogg"));
  EXPECT_FALSE(named("Data/Music/loading_theme.ogg"));
}

TEST_F(KelvoBackgroundLoadingScreenGameTest, AHeldLoadStepsTheHintsEveryNineAndAHalfSecondsUpToTheLastSlot) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoBackgroundLoadingScreen* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // The flag and the pause screen are set by hand, with no race started, so no finished load can
  // end the display while the hints are being timed.
  screen->SetRaceLoading(true);
  g_pBrimelGame->ShowPauseScreen(_PAUSE_LOADING_LEVEL);
  Frames(1);
  ASSERT_EQ(screen->GetCurrentHintSlot(), 0);
  // Only changes of slot are recorded, so a skipped slot, a step back or a wrap to the first slot
  // would show up in the list.
  std::vector<int> seen{0};
  // At 60 frames a second this is 50 s. Steps fall at 9.5, 19, 28.5 and 38 s; a fifth would be due
  // at 47.5 s, so the loop runs long enough to show that it does not come.
  for (int frame = 0; frame < 60 * 50; ++frame) {
    Frames(1);
    if (screen->GetCurrentHintSlot() != seen.back()) seen.push_back(screen->GetCurrentHintSlot());
    // By 30 s three steps are done, at 9.5, 19 and 28.5 s, which puts the screen on slot 3.
    if (frame == 60 * 30) {
      EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "30 s of engine time";
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4})) << "forward stepping stops at the last slot";

  // With both step flags clear on the first slot nothing steps back: the
  // menus' refresh as the main menu is left chooses without stepping forward.
  screen->SetRaceLoading(false);
  RefreshLoadingBackgrounds(false);
  ASSERT_FALSE(LoadingHintStepForward());
  // The first half left the screen on slot 4, so it is put back on the first slot and the clock
  // set to zero. The 12 s that follow are longer than one 9.5 s interval, so a step would be seen
  // if one were due.
  screen->ShowHintPage(0);
  LoadingHintClock() = 0.0f;
  Frames(60 * 12);
  EXPECT_EQ(screen->GetCurrentHintSlot(), 0);
}

// A held load keeps the picture coming: the screen asks the engine for a
// refresh on every step it gets, from the first to the last.
TEST_F(KelvoBackgroundLoadingScreenGameTest, AHeldLoadRefreshesTheScreenEveryStep) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  KelvoBackgroundLoadingScreen* screen = Screen();
  ASSERT_NE(screen, nullptr);
  screen->SetRaceLoading(true);
  g_pBrimelGame->ShowPauseScreen(_PAUSE_LOADING_LEVEL);
  Frames(1);
  ASSERT_TRUE(screen->IsVisible());
  for (int second = 0; second < 3; ++second) {
    // The counter is a running total, so each second is measured by its own difference. A refresh
    // that stopped after the first second would fail in the later ones. More than 60 is accepted,
    // since others may ask for a refresh too.
    const int before = engine::LevelServices().refreshCount;
    Frames(60);
    EXPECT_GE(engine::LevelServices().refreshCount - before, 60) << "second " << second << " of the load";
  }
}

// A hints file of the test's own: both keywords in either case, another
// keyword, an unknown feat and an unknown mode.
constexpr const char* kTestHints =
    "!Screen(i, s, s, s, i)\n!ScreenEx(i, s, s, s, i)\n!Other(i)\n"
    "Screen(0, \"SimpleRace\", \"loading_simple_race\", \"SimpleRace\", 1)\n"
    "screenex(1, \"BACK_FLIP\", \"loading_back_flip\", \"BackFlip\", 1)\n"
    "Screen(1, \"NoSuchFeat\", \"loading_x\", \"X\", 0)\n"
    "Other(3)\n"
    "Screen(0, \"NoSuchMode\", \"\", \"\", 0)\n";

TEST_F(KelvoBackgroundLoadingScreenGameTest, TheHintsFileGivesOneRecordEachHintLineAndMarksUnknownNames) {
  WriteDataFile("loading_hints.scr", kTestHints);
  ASSERT_NE(BootToMainMenu(), nullptr);
  // The cache is emptied first so that the list is read from the test's file and not from a script
  // parsed earlier.
  ClearScriptCache();
  ReadLoadingHints();
  const std::vector<LoadingHint>& hints = LoadingHints();
  // Five calls give four records: Other is skipped, while lines with an unknown feat or mode keep
  // their place, so the indices below follow the order of the hint lines.
  ASSERT_EQ(hints.size(), 4u);
  EXPECT_EQ(hints[0].subKind, 0);
  EXPECT_FALSE(hints[0].showButtons);
  EXPECT_TRUE(hints[0].inRotation);
  EXPECT_TRUE(hints[1].showButtons) << "keyword case does not matter";
  EXPECT_EQ(hints[1].kind, 1);
  // An unknown feat and an unknown mode are marked differently: the feat by its own constant, the
  // mode by -1.
  EXPECT_EQ(hints[2].subKind, kUnknownBoostFeatHint);
  EXPECT_EQ(hints[3].subKind, -1) << "an unknown game mode";
  EXPECT_FALSE(hints[3].inRotation);
  EXPECT_EQ(GetHintPictureFile(1), "loading_back_flip.dds");
  // Index 4 is one past the last of the four records. Like -1 it gives an empty name, so an index
  // outside the list is allowed here.
  EXPECT_EQ(GetHintPictureFile(4), "");
  EXPECT_EQ(GetHintPictureFile(-1), "");
}

TEST_F(KelvoBackgroundLoadingScreenGameTest, TheModesHintIsTakenOncePerProfileAndANewlyUnlockedFeatFirst) {
  WriteDataFile("loading_hints.scr",
                "!Screen(i, s, s, s, i)\nScreen(2, \"\", \"loading_terrain\", \"Terrain\", 0)\n"
                "Screen(0, \"SimpleRace\", \"loading_simple_race\", \"SimpleRace\", 1)\n"
                "Screen(1, \"WHIP\", \"loading_back_flip\", \"Whip\", 1)\n");
  ASSERT_NE(BootToMainMenu(), nullptr);
  ClearScriptCache();
  ReadLoadingHints();
  for (LoadingBackgroundSlot& slot : LoadingBackgroundSlots()) slot.m_hFile = 0;
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(logic, nullptr);
  const int whip = LoadingHints()[2].subKind;
  // The feat's number indexes the flag array below. A negative marker for an unknown name would
  // turn into a huge index once cast to size_t.
  ASSERT_GE(whip, 0);
  // Cast to a byte, -1 is stored as 255, the mark of a newly unlocked feat. Choosing its hint
  // turns the mark into 1, as checked below, so the feat goes first only once.
  logic->m_BoostFeatFlags[static_cast<size_t>(whip)] = static_cast<uint8_t>(-1);
  g_pSettings->m_IntroHintFlags[0] = 0;
  LoadingGameModeType() = 0;
  EXPECT_EQ(ChooseLoadingHint(true, false), 1) << "the simple race loads: its hint first";
  // Taking the mode's hint sets bit 1 in the profile's flags, which were 0 before. That bit is why
  // the same call with the same mode gives another hint next time.
  EXPECT_NE(g_pSettings->m_IntroHintFlags[0] & 2, 0);
  EXPECT_EQ(ChooseLoadingHint(true, false), 2) << "then the newly unlocked feat";
  EXPECT_EQ(logic->m_BoostFeatFlags[static_cast<size_t>(whip)], 1);
  // Now only the feat weighs: the mode's hint has been seen and the
  // terrain page is out of the rotation.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ChooseLoadingHint(true, false), 2);
  logic->m_BoostFeatFlags[static_cast<size_t>(whip)] = 0;
  // The terrain page at index 0 is out of the rotation and is still the answer: the fallback goes
  // by position alone.
  EXPECT_EQ(ChooseLoadingHint(true, false), 0) << "with every weight 0 the first hint";

  WriteDataFile("loading_hints.scr", "// none\n");
  ClearScriptCache();
  ClearLoadingHints();
  // An empty list has no first hint to fall back on, so the answer is -1 and not 0. A caller has
  // to test for it before indexing the list.
  EXPECT_EQ(ChooseLoadingHint(true, false), -1);
}

TEST_F(KelvoBackgroundLoadingScreenGameTest, TheRacesLevelLoadingScreenNeverOpensThePadDialog) {
  ASSERT_NE(BootToMainMenu(), nullptr);
  auto* loading = dynamic_cast<GameUILoading*>(Menu()->GetUIScreen(g_MainMenuScreenIds.loading, true));
  ASSERT_NE(loading, nullptr);
  // The cast above would also accept the framework's own loading screen, so the class name is what
  // proves that the race's class was created.
  EXPECT_STREQ(loading->GetRTTI()->GetClassNameA(), "KelvoGameUILoading") << "the bundled layout names it";
  loading->ShowPadDisconnected();
  Frames(2);
  EXPECT_EQ(VisibleDialog(), nullptr);
  // The same call on the main menu is the counter-check: it shows that a dialog can open here, so
  // the null above comes from the loading screen itself.
  Main()->ShowPadDisconnected();
  Frames(2);
  EXPECT_NE(VisibleDialog(), nullptr) << "other screens still open it";
}

TEST(KelvoTrackDescription, ServerMapsAndRegionStems) {
  const struct Case {
    const char* map;
    int track;
    const char* region;
    const char* trackText;
  } cases[] = {
      {"race_xyz", 3, "Race_track", "RACE TRACK 03"},
      {"tor_ring", 12, "Tor", "RACE TRACK 12"},
      {"arena_2", 1, "Arena", "arena_2"},
      {"laos_desert", 7, "Laos", "Laos_07"},
      {"QUARRY", 2, "Quarry", "Quarry02"},
  };
  for (const Case& c : cases) {
    // The map's name decides the form of the track text. Race and tor maps give "RACE TRACK" and
    // the number in two digits, so 3 becomes 03 and 12 stays; laos and quarry put the number after
    // the region, with and without an underscore; arena_2 keeps its map name.
    const TrackDescription description = DescribeServerTrack(c.map, c.track);
    EXPECT_EQ(description.region, c.region) << c.map;
    EXPECT_EQ(description.track, c.trackText) << c.map;
    // The level stays exactly as the server sent it, so "QUARRY" keeps its capitals although its
    // region reads "Quarry".
    EXPECT_EQ(description.level, c.map);
  }
  // The stem is the part before the underscore with a capital first letter. RaceTrack is an
  // exception and gives "Race_track", the region that race_xyz has above.
  EXPECT_EQ(RegionKeyStem("tropic_oval"), "Tropic");
  EXPECT_EQ(RegionKeyStem("RaceTrack_5"), "Race_track");
}

}  // namespace
}  // namespace kelvo_background_loading_screen_test
