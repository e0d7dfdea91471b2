// The level-loading road on the booted game: a race started from the menu
// loads behind the menu's loading screen, the engine's progress reaches its
// bar, the screen waits, fades to black and hands over to the race; the
// background loading module's overlay follows the pause reasons it is given.
#include <gtest/gtest.h>


#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Loading/GameUILoading.h"
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"
#include "games/RoriRUR/Game/Menu/Modules/BackgroundLoadingModule.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Menus/Loading/LoadingHints.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/Text/UIProgressBar.h"

namespace loading_test {
namespace {

// The overlay with a count of its preparations.
class CountingLoadingScreen : public BackgroundLoadingScreen {
 public:
  // The class record is what GetRTTI returns, and it lets the layout text make this class by name.
  // Without it the layout could not name the screen and the cast in the pause reason test would
  // give null.
  static CRTTIGameScript<CountingLoadingScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Counts the calls with true and ignores those with false. The base version is not called, so
  // the IsPrepared checks in the tests rest on state that is kept outside this override.
  void UpdateLoading(bool prepared) override {
    if (prepared) ++preparations;
  }
  // Nothing in the class resets the count, so a test sets it to 0 just before the reasons it wants
  // to measure.
  int preparations = 0;
};
// The name given here must match the one kCountingLayout passes to screen(), and the parent record
// makes the class usable where a BackgroundLoadingScreen is expected.
CRTTIGameScript<CountingLoadingScreen> CountingLoadingScreen::s_RTTI("CountingLoadingScreen", 0x2E5A1, &NoRTTIFields,
                                                                     &BackgroundLoadingScreen::s_RTTI);

// T_Loading is the line whose visibility the test reads for each reason, and debugtext receives
// the name of the reason. The element names must stay as they are, since the test looks up both by
// name.
constexpr const char* kCountingLayout =
    "screen(\"CountingLoadingScreen\")\n"
    "element(\"IUIText\", \"T_Loading\") { size(360.0, 40.0) }\n"
    "element(\"IUIText\", \"debugtext\") { size(600.0, 24.0) }\n"
    "element(\"IUIText\", \"debugtext2\") { size(600.0, 24.0) }\n";

// The overlay with the race loading screen's hint chooser: hints 0 to 7 in
// turn, going round, skipping those a loaded slot holds.
class PickingLoadingScreen : public BackgroundLoadingScreen, public ILoadingHintPicker {
 public:
  static CRTTIGameScript<PickingLoadingScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Tries the eight numbers from next onwards and returns the first that no loaded slot holds.
  // With next at 5 and the slots holding 0, 1, 3 and 4, the first try, 5, is free and next becomes
  // 6.
  int PickLoadingHint(int kind, bool flag) override {
    (void)kind, (void)flag;
    for (int step = 0; step < 8; ++step) {
      const int hint = (next + step) % 8;
      bool held = false;
      // A slot without a file handle does not count as holding its number, so a hint whose picture
      // could not be loaded may be picked again.
      for (const LoadingBackgroundSlot& slot : LoadingBackgroundSlots()) held = held || (slot.m_hFile && slot.m_nHint == hint);
      if (held) continue;
      // This may store 8 after hint 7; the modulo above brings the next search back to 0, so the
      // value needs no wrapping here.
      next = hint + 1;
      return hint;
    }
    // Reached when loaded slots hold all eight hints; next keeps its value then.
    return -1;
  }
  // Gives the name without an extension. The picture files the test writes and the names it later
  // finds in the slots end in .dds, so the extension is added by the code that uses this name.
  std::string GetHintPictureName(int hint) const override { return "Data/LoadingPics/hint_" + std::to_string(hint); }
  // Kept between calls, so a refresh goes on where the last filling stopped instead of starting at
  // 0 again.
  int next = 0;
};
CRTTIGameScript<PickingLoadingScreen> PickingLoadingScreen::s_RTTI("PickingLoadingScreen", 0x2E5A2, &NoRTTIFields,
                                                                   &BackgroundLoadingScreen::s_RTTI);

// Start-up paths shared by the tests below. Each helper reports a failed step by nullptr or false
// instead of failing the test itself, so a caller has to assert on the result before using it.
class LoadingScreenGameTest : public menu_test::MenuGameFixture {
 protected:
  // The sink goes first: the crash log test installs one that writes to a local string, and an
  // assertion that leaves that test early would otherwise keep it installed after the string is
  // gone. The slots are reached through a free function and outlive a single test, so they are
  // emptied before the next one.
  void TearDown() override {
    fs::crashlog::set_sink(nullptr);
    LoadingBackgroundSlots().fill(LoadingBackgroundSlot{});
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data (a file the test wrote first stays its own).
  KelvoMenu* Boot(const std::string& switches) {
    // The data has to be in place before the game starts, since start-up reads the layouts and the
    // hints file from it.
    CopyBundledData();
    if (!StartGame(switches)) return nullptr;
    Frames(1);
    return Menu();
  }
  // The menu starts the Oval as a race chosen in it does: the race set up,
  // the game handed a start description of the level.
  bool StartOvalFromTheMenu() {
    if (!Boot("-nologos") || !StepUntilMenuRuns()) return false;
    // Both the running game and the class record are needed; if either is missing the start is
    // given up before any state is changed.
    auto* game = dynamic_cast<KelvoGame*>(g_pBrimelGame);
    CRTTI* record = FindGameClass("GameInitInfoSingle");
    if (!game || !record) return false;
    // The state is set before the start description is handed over, in the order the menu's own
    // race start is described to follow.
    game->SetMenuStartState(KelvoGame::kMenuStartStateRacePrepared);
    IGSObject* info = game->CreateObject(record, false, nullptr);
    // The object is created by its class record as a plain IGSObject, so the cast checks that it
    // offers the interface through which the level is set. The object itself, not the interface,
    // is what goes to the game.
    auto* description = dynamic_cast<IGameInitInfo*>(info);
    if (!description) return false;
    description->SetLevel("Data/Maps/Oval/Oval_StartProp.scr", "");
    game->StartGameWithInitInfo(info, nullptr);
    return true;
  }
  // The same, stepped until the level stands behind the screen.
  GameUILoading* BootOvalLoaded() {
    if (!StartOvalFromTheMenu()) return nullptr;
    // The load happens some frames after the request, so this steps until the level appears. Ten
    // frames are the limit, after which the helper returns nullptr.
    for (int frame = 0; frame < 10 && !g_BrimelGameState.activeGameModule; ++frame) Frames(1);
    return g_BrimelGameState.activeGameModule ? Menu()->GetLoadingScreen() : nullptr;
  }
  // Yields null both when the module is missing and when it is of another class, because
  // dynamic_cast passes a null pointer through.
  static BackgroundLoadingModule* Loading() {
    return dynamic_cast<BackgroundLoadingModule*>(g_GameMenuModules.backgroundLoadingModule);
  }
  static FadeOutWindow* MenuFade() {
    auto* fades = dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule);
    return fades ? fades->GetFadeWindow(0) : nullptr;
  }
  // A missing element or one that is not a text gives "(none)", so a comparison fails with a
  // readable value instead of a crash.
  static std::wstring Text(IUIElement* element) {
    auto* text = dynamic_cast<IUIText*>(element);
    return text ? text->GetShownText() : L"(none)";
  }
  // Gives -1 while no race mode exists, so it can be called at any point of the load.
  static int RaceState() {
    GameModeKelvo* mode = CurrentRaceMode();
    return mode ? mode->GetRaceState() : -1;
  }
};

// ---- the road ---------------------------------------------------------------------------------

TEST_F(LoadingScreenGameTest, TheOvalLoadsBehindTheLoadingScreenWhichThenFadesIntoTheRace) {
  ASSERT_TRUE(StartOvalFromTheMenu());
  GameUILoading* screen = Menu()->GetLoadingScreen();
  ASSERT_NE(screen, nullptr) << "MenuLoading.xui makes the game's loading screen";
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds.loading);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr) << "the load waits for the end of the screen's frame";
  // The check before this showed that no level existed right after the request; the loop lets the
  // deferred load happen, within ten frames.
  for (int frame = 0; frame < 10 && !g_BrimelGameState.activeGameModule; ++frame) Frames(1);
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_TRUE(Menu()->IsUIScreenVisible(g_MainMenuScreenIds.loading));
  ASSERT_NE(screen->GetProgressBar(), nullptr);
  EXPECT_TRUE(screen->GetProgressBar()->IsVisible());
  EXPECT_EQ(screen->GetProgressBar()->GetValue(), 100) << "the engine's progress reached the bar";
  EXPECT_EQ(Loading()->GetGameLoadingScreen(), screen) << "the menu handed its screen to the overlay module";

  // The finished reason is looked for one frame after the level has appeared, not in the same
  // frame.
  Frames(1);
  EXPECT_EQ(Loading()->GetLoadingReason(), _PAUSE_LOADING_FINISHED);
  EXPECT_TRUE(Loading()->IsModuleActivated());
  // The race's module starts on its own: no key to press, the screen says so.
  EXPECT_EQ(Text(screen->GetKeyHint()), L"Please wait...");
  EXPECT_TRUE(screen->GetKeyHint()->IsVisible());
  EXPECT_EQ(Loading()->GetLoadingScreen()->GetLoadingText(), L"Please wait...");
  EXPECT_TRUE(screen->IsWaitingForInput());
  EXPECT_TRUE(Menu()->IsActive());
  EXPECT_EQ(RaceState(), race_mode::kIdle) << "the race waits for the loading screen's end";

  bool fadedToBlack = false;
  // The limit of 600 frames turns a screen that does not end into a failed check below instead of
  // an endless loop.
  for (int frame = 0; frame < 600 && Menu()->IsActive(); ++frame) {
    Frames(1);
    // Looked at after each frame, because the fade is a passing state: by the time the menu is
    // inactive the window is already fading in, as the check at the end of the test expects.
    if (MenuFade() && MenuFade()->GetFadeState() == FadeOutWindow::kFadingOut) {
      fadedToBlack = true;
      EXPECT_EQ(RaceState(), race_mode::kIdle) << "the race prepares only once the picture is black";
    }
  }
  EXPECT_TRUE(fadedToBlack);
  EXPECT_FALSE(Menu()->IsActive()) << "the loading screen's end takes the menu down";
  EXPECT_FALSE(screen->IsWaitingForInput());
  EXPECT_FALSE(Loading()->IsModuleActivated());
  EXPECT_NE(RaceState(), race_mode::kIdle) << "the race prepares as the screen ends";
  ASSERT_NE(MenuFade(), nullptr);
  EXPECT_EQ(MenuFade()->GetFadeState(), FadeOutWindow::kFadingIn) << "the level fades in";
  EXPECT_EQ(screen->GetPending(), 0);
}

TEST_F(LoadingScreenGameTest, ALevelGivenAtStartUpStandsStillBehindTheLoadingScreenAndStartsAtItsEnd) {
  ASSERT_NE(Boot("-nologos -level Oval"), nullptr);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds.loading);
  for (int frame = 0; frame < 10 && !g_BrimelGameState.activeGameModule; ++frame) Frames(1);
  ILevel* level = g_BrimelGameState.activeGameModule;
  ASSERT_NE(level, nullptr);
  // The time right after the load is the reference. The loop compares for exact equality, so even
  // one small step of the level's clock behind the screen fails the test.
  const double loadedAt = level->GetLevelTime();
  // Counts the frames spent behind the screen. At 60 frames a second, the value above 60 expected
  // below means that the level stood still for longer than one second.
  int behindTheScreen = 0;
  for (; behindTheScreen < 600 && Menu()->IsActive(); ++behindTheScreen) {
    // An assertion rather than an expectation, as the following lines use the level pointer and a
    // replaced level would leave it pointing at the wrong object.
    ASSERT_EQ(g_BrimelGameState.activeGameModule, level);
    EXPECT_TRUE(level->StandsStill()) << "frame " << behindTheScreen;
    EXPECT_EQ(level->GetLevelTime(), loadedAt);
    EXPECT_FALSE(engine::FrameLoop().IsLogicHeld()) << "the intro film waits for the race";
    EXPECT_EQ(RaceState(), race_mode::kIdle);
    Frames(1);
  }
  // A second's wait and the fade to black.
  EXPECT_GT(behindTheScreen, 60);
  EXPECT_FALSE(Menu()->IsActive()) << "the loading screen's end takes the menu down";
  EXPECT_FALSE(level->StandsStill());
  EXPECT_NE(RaceState(), race_mode::kIdle);
  // The film is looked for after the level has been released, within ten frames; the loop above
  // has already checked in each frame that it did not hold the logic earlier.
  bool filmHeld = false;
  for (int frame = 0; frame < 10 && !filmHeld; ++frame) {
    Frames(1);
    filmHeld = engine::FrameLoop().IsLogicHeld();
  }
  EXPECT_TRUE(filmHeld) << "the level's script starts the intro film once the level runs";
}

TEST_F(LoadingScreenGameTest, OnlyTheKeysOfThePadPresetEndTheWaitAndTheBarTakesTheEnginesFraction) {
  GameUILoading* screen = BootOvalLoaded();
  ASSERT_NE(screen, nullptr);
  InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  ASSERT_NE(input, nullptr);
  struct Case {
    int preset;
    int key;
    bool ends;
  };
  // Each row is a preset, a key and whether the press ends the wait. Key 30 ends it under preset 0
  // but not under 1, 0xF00 does the reverse, and key 1 ends it under both.
  const Case cases[] = {
      {0, 30, true},    {0, 0xF00, false}, {0, 0xF0D, false}, {0, 1, true},   {1, 30, false},
      {1, 0xF00, true}, {1, 0xF07, true},  {1, 0xF01, false}, {1, 57, true},  {1, 1, true},
  };
  // Whether the press ends a fresh wait; the wait's own continuation after a
  // second (the race's module needs no key) is taken away first.
  const CRTTIVoidMethod* autoContinue = screen->GetRTTI()->FindMethod("OnUserInput");
  ASSERT_NE(autoContinue, nullptr);
  // Starts a new wait for every press, so the cases do not depend on one another. The scheduled
  // continuation is disabled after WaitForUserInput and before the press; left in place, it would
  // end the wait after a second and make every case look like a success.
  const auto ends = [&](int preset, const std::function<void()>& press) {
    input->SetPadPreset(preset);
    EXPECT_EQ(input->GetPadPreset(), preset);
    screen->WaitForUserInput();
    screen->DisableCallMethod(autoContinue);
    EXPECT_TRUE(screen->IsWaitingForInput());
    press();
    // The intro film holds the frames' end for a while.
    for (int frame = 0; frame < 400 && screen->IsWaitingForInput(); ++frame) Frames(1);
    // A press that is not accepted uses up all 400 frames before this gives false, so a false
    // result also shows that nothing else ended the wait meanwhile.
    return !screen->IsWaitingForInput();
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ends(c.preset, [&] { EXPECT_FALSE(screen->OnKeyPressed(c.key, 0)) << "never consumed"; }), c.ends)
        << "preset " << c.preset << " key " << c.key;
  }
  // The left button case has the same two outcomes as key 30: the wait ends under preset 0 and
  // goes on under preset 1.
  for (auto [preset, end] : {std::pair{0, true}, {1, false}}) {
    EXPECT_EQ(ends(preset, [&] { screen->OnInputMouseButton(0, true, 10.0f, 10.0f); }), end) << "mouse " << preset;
  }
  // The fraction becomes a percentage that is cut off, not rounded: 0.456 is 45.6 percent and the
  // bar must show 45, where rounding would give 46.
  screen->OnLoadingProgress(0.456f);
  EXPECT_EQ(screen->GetProgressBar()->GetValue(), 45);
}

TEST_F(LoadingScreenGameTest, TheEndingHintFollowsTheLevelFlagsAndAMusicFadeOfNoLengthStopsAtOnce) {
  GameUILoading* screen = BootOvalLoaded();
  ASSERT_NE(screen, nullptr);
  struct Case {
    uint8_t flags;
    const wchar_t* text;
  };
  for (const Case& c : {Case{LevelContent::kNoPressAnyKey, L"Please wait..."},
                        Case{LevelContent::kNoPressAnyKey | LevelContent::kDontShowEpisodeFinished, L""}}) {
    // A fresh content for each case keeps the flags of the first from reaching the second. With
    // both flags set the text is empty, yet the hint element is still made visible.
    LevelContent content;
    content.m_LevelFlags2 = c.flags;
    screen->PrepareFromLevel(static_cast<IUIData*>(&content));
    EXPECT_FALSE(screen->GetKeyHint()->IsVisible()) << "the hint shows the loading text hidden";
    screen->ShowProperEndingHintText();
    EXPECT_EQ(Text(screen->GetKeyHint()), c.text);
    EXPECT_TRUE(screen->GetKeyHint()->IsVisible());
    EXPECT_EQ(Loading()->GetLoadingScreen()->GetLoadingText(), c.text);
  }

  LevelContent content;
  content.m_DescriptionMusic = "Data/Sounds/Ambient/oval_infield_wind_loop.wav";
  // Stops what the loaded level may have left playing, so that the handle read after the
  // preparation belongs to this description's music.
  screen->StopLoadingSounds();
  screen->PrepareFromLevel(static_cast<IUIData*>(&content));
  const int music = screen->GetMusicHandle();
  ASSERT_NE(music, 0) << "the description's music plays while the level loads";
  EXPECT_TRUE(screen->IsWavePlaying(music));
  // With a fade length of zero a single update must stop the wave and clear both handles; no frame
  // is stepped in between.
  screen->SetFadeDuration(0.0f);
  screen->FadeMusicUpdate();
  EXPECT_EQ(screen->GetMusicHandle(), 0);
  EXPECT_EQ(screen->GetSpeechHandle(), 0);
  EXPECT_FALSE(screen->IsWavePlaying(music));
}

// ---- the overlay ------------------------------------------------------------------------------

TEST_F(LoadingScreenGameTest, ThePauseReasonsPrepareTheOverlayAndShowItsLoadingLineAsTheirTableSays) {
  // Written before Boot, because copying the bundled data leaves a file alone that the test has
  // already put there.
  WriteDataFile("Data/menu/scr/BackgroundLoading.xui", kCountingLayout);
  ASSERT_NE(Boot("-nologos"), nullptr);
  ASSERT_NE(StepUntilMenuRuns(), nullptr);
  BackgroundLoadingModule* module = Loading();
  ASSERT_NE(module, nullptr);
  auto* screen = dynamic_cast<CountingLoadingScreen*>(module->GetLoadingScreen());
  ASSERT_NE(screen, nullptr) << "the layout names the screen's class";
  IUIElement* line = screen->FindElement("T_Loading", true);
  IUIElement* debug = screen->FindElement("debugtext", true);
  ASSERT_NE(line, nullptr);

  // The loading line by reason, and the debug line's name.
  const bool shows[] = {true, false, true, false, false, false, false, true, false, false, true, false, true, false};
  // The table makes the line visible for the reasons 0, 2, 7, 10 and 12. The clear flag is set to
  // false before each reason, so finding it true shows that this very reason set it.
  for (int reason = 0; reason < 14; ++reason) {
    module->SpriteClearScreen(false);
    module->SetLoadingReason(reason);
    EXPECT_EQ(module->GetLoadingReason(), reason);
    EXPECT_EQ(line->IsVisible(), shows[reason]) << reason;
    EXPECT_TRUE(module->GetSpriteClearScreen()) << reason;
    const std::string name = BackgroundLoadingScreen::GetReasonName(reason);
    EXPECT_EQ(Text(debug), std::wstring(name.begin(), name.end())) << reason;
  }
  // A reason outside the table only unprepares and empties the debug line.
  module->SetLoadingReason(_PREPARE_LOADING_CUTSCENE);
  // The flag is lowered after a known reason so that it can show whether the next call touches it.
  // 14 is the first number past the fourteen entries.
  module->SpriteClearScreen(false);
  const bool lineBefore = line->IsVisible();
  module->SetLoadingReason(14);
  EXPECT_FALSE(screen->IsPrepared());
  EXPECT_EQ(Text(debug), L"");
  EXPECT_EQ(line->IsVisible(), lineBefore);
  EXPECT_FALSE(module->GetSpriteClearScreen());

  // 0 prepares once; 8 after it keeps it; 2 between unprepares.
  module->SetLoadingReason(_PAUSE_WAIT);
  // The wait reason before this left the overlay unprepared, so the count starts clean: reason 0
  // brings it to 1 and reason 8 adds nothing.
  screen->preparations = 0;
  module->SetLoadingReason(_PAUSE_LOADING_LEVEL);
  module->SetLoadingReason(_PAUSE_LOADING_FINISHED);
  EXPECT_TRUE(screen->IsPrepared());
  EXPECT_EQ(screen->preparations, 1);
  module->SetLoadingReason(_PAUSE_WAIT);
  EXPECT_FALSE(screen->IsPrepared());
  module->SetLoadingReason(_PAUSE_LOADING_FINISHED);
  EXPECT_FALSE(screen->IsPrepared()) << "8 keeps the state, it does not prepare";
  // 10 prepares each time.
  screen->preparations = 0;
  module->SetLoadingReason(_PREPARE_LOADING_CUTSCENE);
  module->SetLoadingReason(_PREPARE_LOADING_CUTSCENE);
  EXPECT_EQ(screen->preparations, 2);
  // 0 during a load begun while a level ran leaves the overlay unprepared.
  module->SetLoadingReason(_PAUSE_WAIT);
  // A reference to the game's own load state, not a copy. The two flags are changed directly and
  // therefore saved first and put back afterwards.
  BrimelGame::LevelLoadState& load = BrimelGame::GetLevelLoadState();
  const bool wasLoading = load.loadInProgress;
  const bool wasFromMenu = load.loadingFromMenu;
  load.loadInProgress = true;
  load.loadingFromMenu = false;
  module->SetLoadingReason(_PAUSE_LOADING_LEVEL);
  EXPECT_FALSE(screen->IsPrepared());
  // The load is still in progress; the one thing that differs from the case before is its origin
  // in the menu, and that alone lets reason 0 prepare the overlay.
  load.loadingFromMenu = true;
  module->SetLoadingReason(_PAUSE_LOADING_LEVEL);
  EXPECT_TRUE(screen->IsPrepared());
  load.loadInProgress = wasLoading;
  load.loadingFromMenu = wasFromMenu;
  // Hiding unprepares whatever the reason.
  for (int reason : {_PAUSE_LOADING_LEVEL, _PAUSE_LOADING_FINISHED, _PAUSE_LOADING_CUTSCENE_FINISHED}) {
    // Preparing first is needed because reason 8 keeps the state it finds and could not prepare
    // the overlay by itself.
    module->SetLoadingReason(_PREPARE_LOADING_CUTSCENE);
    module->SetLoadingReason(reason);
    ASSERT_TRUE(screen->IsPrepared()) << reason;
    screen->HideScreen(true);
    EXPECT_FALSE(screen->IsPrepared()) << reason;
    // Shown again so that the next reason in the loop also starts from a visible overlay.
    screen->Show(nullptr);
  }
}

TEST_F(LoadingScreenGameTest, TheHintsFileFilesItsHintsByNumberTheLaterWinning) {
  // Hint 3 is given twice to show that the later text replaces the earlier one, and Other(4) is a
  // declared call that must not be filed as a hint.
  WriteDataFile("Data/menu/LoadingHints.scr",
                "!Hint(i, s)\n!Other(i, s)\nHint(3, \"first\")\nOther(4, \"not a hint\")\nHint(3, \"second\")\n"
                "Hint(7, \"seventh\")\n");
  ASSERT_NE(Boot("-nologos"), nullptr);
  ASSERT_NE(Loading(), nullptr);
  const std::map<int, std::string> expected{{3, "second"}, {7, "seventh"}};
  EXPECT_EQ(Loading()->GetLoadingScreen()->GetHints(), expected);
}

TEST_F(LoadingScreenGameTest, WithoutAHintsFileTheCrashLogSaysSo) {
  // Boot is not used here: it would copy the hints file back. The file has to be removed after the
  // copying and before the game starts.
  CopyBundledData();
  std::filesystem::remove(dir_ / "data" / "Data/menu/LoadingHints.scr");
  std::string log;
  fs::crashlog::set_sink([&log](std::string_view text) { log += text; });
  ASSERT_TRUE(StartGame("-nologos"));
  Frames(1);
  // Detached as soon as the start-up text is gathered, since the sink holds a reference to the
  // local string.
  fs::crashlog::set_sink(nullptr);
  EXPECT_NE(log.find("[BackgroundLoadingScreen::LoadHintsScript] No file Data/Menu/LoadingHints.scr !\n"),
            std::string::npos);
  ASSERT_NE(Loading(), nullptr);
  EXPECT_TRUE(Loading()->GetLoadingScreen()->GetHints().empty());
}

TEST_F(LoadingScreenGameTest, TheFiveLoadingPicturesHoldFiveHintsAndARefreshEmptiesThemLastFirst) {
  WriteDataFile("Data/menu/scr/BackgroundLoading.xui", "screen(\"PickingLoadingScreen\")\n");
  // Hint 2 is left out on purpose, so that one slot ends up with a number but no file.
  for (int hint : {0, 1, 3, 4, 5, 6, 7}) WriteDataFile("Data/LoadingPics/hint_" + std::to_string(hint) + ".dds", "dds");
  ASSERT_NE(Boot("-nologos"), nullptr);
  auto* picker = dynamic_cast<PickingLoadingScreen*>(Loading()->GetLoadingScreen());
  ASSERT_NE(picker, nullptr);
  // The game's menu creation filled the slots; hint 2 has no picture file.
  const int first[] = {0, 1, 2, 3, 4};
  // The picker counts up from 0, so slot and hint numbers agree here. Slot 2 keeps the number 2
  // while its handle stays 0 and no texture is loaded for it.
  for (int slot = 0; slot < kLoadingBackgroundSlotCount; ++slot) {
    const LoadingBackgroundSlot& entry = LoadingBackgroundSlots()[slot];
    EXPECT_EQ(entry.m_nHint, first[slot]) << slot;
    EXPECT_EQ(entry.m_hFile != 0, first[slot] != 2) << slot;
    EXPECT_EQ(Loading()->IsUITextureLoaded(("bkg_load_tex_" + std::to_string(first[slot])).c_str()),
              first[slot] != 2)
        << slot;
  }
  // Copied before the refresh, which replaces the handles in the slots.
  std::vector<int> handles;
  for (const LoadingBackgroundSlot& entry : LoadingBackgroundSlots()) handles.push_back(entry.m_hFile);
  engine::HostCallLog().Clear();
  EXPECT_TRUE(RefreshLoadingBackgrounds(true));
  std::vector<std::string> released;
  for (const std::string& entry : engine::HostCallLog().Entries()) {
    // rfind with position 0 tests for the start of the entry, so other log lines that merely
    // contain the word are left out.
    if (entry.rfind("ReleaseFile ", 0) == 0) released.push_back(entry);
  }
  const std::vector<std::string> lastFirst{"ReleaseFile " + std::to_string(handles[4]),
                                           "ReleaseFile " + std::to_string(handles[3]),
                                           "ReleaseFile " + std::to_string(handles[1]),
                                           "ReleaseFile " + std::to_string(handles[0])};
  EXPECT_EQ(released, lastFirst) << "slot 2 held no file";
  // Five different hints with pictures, the empty slot given a new one.
  const int second[] = {5, 6, 7, 0, 1};
  // The first filling left the picker at 5. It gives 5, 6 and 7, then wraps to 0 and 1, which are
  // free again because the refresh emptied all slots before filling them.
  for (int slot = 0; slot < kLoadingBackgroundSlotCount; ++slot) {
    const LoadingBackgroundSlot& entry = LoadingBackgroundSlots()[slot];
    EXPECT_EQ(entry.m_nHint, second[slot]) << slot;
    EXPECT_NE(entry.m_hFile, 0) << slot;
    EXPECT_EQ(entry.m_sFile, "Data/LoadingPics/hint_" + std::to_string(second[slot]) + ".dds");
    EXPECT_TRUE(Loading()->IsUITextureLoaded(("bkg_load_tex_" + std::to_string(second[slot])).c_str())) << slot;
  }
  // Hints 3 and 4 lost their textures in the refresh and 2 had none; 0 and 1 were released too but
  // are loaded anew, as checked above.
  for (int gone : {2, 3, 4}) EXPECT_FALSE(Loading()->IsUITextureLoaded(("bkg_load_tex_" + std::to_string(gone)).c_str()));
}

// The bundled layout names the race's loading screen: it chooses the hints
// whose pictures the slots load.
TEST_F(LoadingScreenGameTest, TheRaceLoadingScreenFillsEverySlotWithAHintsPicture) {
  ASSERT_NE(Boot("-nologos"), nullptr);
  EXPECT_TRUE(RefreshLoadingBackgrounds(true));
  // No fixed hint numbers are expected here, as the choice belongs to the bundled screen's class;
  // the checks are that each slot has a file and that its name belongs to its hint.
  for (const LoadingBackgroundSlot& entry : LoadingBackgroundSlots()) {
    EXPECT_NE(entry.m_hFile, 0) << entry.m_sFile;
    EXPECT_GE(entry.m_nHint, 0);
    EXPECT_EQ(entry.m_sFile, GetHintPictureFile(entry.m_nHint));
  }
}

}  // namespace
}  // namespace loading_test
