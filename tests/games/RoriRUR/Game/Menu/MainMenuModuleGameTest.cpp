// The race game booted without a level opens its menu module on the main
// menu: a recording walks to the options and back through the fades; the
// module's screen switch, its deferred deactivation, its entry modes, its
// packs and the race module's own rules, each on the booted game and the
// layouts of the game's data; and a level given at start-up leaves the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/fs.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/devices.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/MenuNetBase.h"
#include "race/Progression/Online/Leaderboard.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FrameworkMainMenuLayout.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace main_menu_module_test {
namespace {

// The same key numbers serve the event lines of the recording and the calls to InjectKey, so both
// ways of pressing a key stay in step.
constexpr int kUp = 200, kEnter = 28, kSpace = 57, kEscape = 1;

// A menu screen that keeps what it was shown with.
class DataScreen : public UIMainMenuScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // The pointer is noted before the base class handles it. It is kept as a bare value and not read
  // through, because the first-run case passes a marker number in place of an object.
  void Show(void* data) override {
    shownWith.push_back(data);
    UIMainMenuScreen::Show(data);
  }
  // One entry for each Show in order, so a test can check both how often the screen was shown and
  // with what.
  std::vector<void*> shownWith;
};
// The class record below holds this function as its way to make a screen when a layout names the
// class.
CRTTIObject* CreateDataScreen() { return new DataScreen; }
// The record is a static inside the function, so it is built on the first call and does not depend
// on the order in which other files set up their globals. Its name is the one the gamma layout of
// the entry mode test uses.
CRTTI* DataScreen::GetNativeClass() {
  static CRTTI record("MainMenuTestDataScreen", 0x2FF51, nullptr, &UIMainMenuScreen::s_RTTI, nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(DataScreen)), &CreateDataScreen);
  return &record;
}
// Calling the function while the program loads registers the class before any layout can name it.
// Nothing reads the constant, hence the attribute.
[[maybe_unused]] const CRTTI* const kDataScreenAtLoad = DataScreen::GetNativeClass();

// A holder that tells when it goes.
int g_holdersDeleted = 0;
// Used to prove that a data holder is really deleted: the destructor raises the counter, also when
// the object is deleted through its base class.
class CountedData : public UIDataInt {
 public:
  explicit CountedData(int value) : UIDataInt(value) {}
  ~CountedData() override { ++g_holdersDeleted; }
};

// Builds a small layout for the given class. Its entry and exit each span 12 on the timeline, from
// 0 to 12 and from 20 to 32, so a screen made from it takes several frames to leave, and the
// focused button gives key input a target.
std::string ScreenLayout(const char* screenClass) {
  return std::string("screen(\"") + screenClass +
         "\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\nframe(\"TransOut\", 20.0)\n"
         "stopframe(\"EndTransOut\", 32.0)\nelement(\"UIButton\", \"ID_BACK\") {\n size(200.0, 40.0)\n focus()\n}\n";
}

class MainMenuModuleGameTest : public menu_test::MenuGameFixture {
 protected:
  // The counter is a global shared by the tests. It is cleared here and again after the base
  // TearDown, which may still delete holders while the game goes down.
  void SetUp() override {
    MenuGameFixture::SetUp();
    g_holdersDeleted = 0;
  }
  void TearDown() override {
    MenuGameFixture::TearDown();
    g_holdersDeleted = 0;
  }

  // The game on the bundled data, started with the switches as a player would.
  KelvoMenu* Boot(const std::string& switches) {
    // The framework's main menu, on the layout its buttons are named in.
    WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
    // Copied after the test's own files are written, since the copying keeps a file that is
    // already there.
    CopyBundledData();
    if (!StartGame(switches)) return nullptr;
    Frames(1);
    RunThroughLoadingScreen();
    return Menu();
  }
  // Steps until the intro has handed over to the menu (its film left out).
  KelvoMenu* BootToMenu(const std::string& switches = "") {
    // The given switches are added after -nologos. A failed start gives nullptr without stepping
    // any further.
    return Boot("-nologos " + switches) ? StepUntilMenuRuns() : nullptr;
  }
  // Time enough for any screen transition to end.
  void Settle() { Frames(60); }

  // Keeps the log entries that begin with "UI::" and cuts off those four characters, so "UI::Shown
  // MenuFadeOut" becomes "Shown MenuFadeOut". The order of the log is kept, which the order checks
  // rely on.
  static std::vector<std::string> UITrace() {
    std::vector<std::string> trace;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      if (entry.rfind("UI::", 0) == 0) trace.push_back(entry.substr(4));
    }
    return trace;
  }
  // Looks for the text anywhere inside an entry. When from is itself npos the loop does not run
  // and npos comes back, so a failed search can be passed on as the start of the next one.
  static size_t IndexOf(const std::vector<std::string>& entries, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < entries.size(); ++i) {
      if (entries[i].find(text) != std::string::npos) return i;
    }
    return std::string::npos;
  }
  // A negative id stands for a screen that is not registered; it counts as not visible and the
  // menu is not asked about it.
  static bool Visible(int id) { return Menu() && id >= 0 && Menu()->IsUIScreenVisible(id); }
  // Counts the visible screens of layer 1 only, so a fade window or cursor on another layer does
  // not disturb the number.
  static int LayerOneVisible() {
    std::vector<int> visible;
    Menu()->GetVisibleUIScreens(visible, 1);
    return static_cast<int>(visible.size());
  }
  // Compares whole entries, unlike IndexOf, so the text must be given exactly as it was logged,
  // prefix included.
  static int CountEntries(const std::string& text) {
    return static_cast<int>(std::count_if(engine::HostCallLog().Entries().begin(), engine::HostCallLog().Entries().end(),
                                          [&](const std::string& entry) { return entry == text; }));
  }
};

// ---- the player's walk ------------------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, RecordingWithoutLevelWalksToTheOptionsAndBackThroughTheFades) {
  // The recording is plain text: a heading with the grain, then one "frame" line for each of 400
  // frames, with the events of a frame written before its line.
  std::string recording = "\ngrain 60\n";
  for (int frame = 0; frame < 400; ++frame) {
    // Up three times from the first button: round the column to the options,
    // each press once the menu listens again after the last focus move; then
    // Back.
    for (auto [at, key] : {std::pair{100, kUp}, {120, kUp}, {140, kUp}, {160, kEnter}, {300, kEscape}}) {
      // Press and release go into the same frame and differ in the last number. At frame 100 this
      // writes "event 0 -1 200 0 0 1" followed by "event 0 -1 200 0 0 0".
      if (frame == at) recording += "event 0 -1 " + std::to_string(key) + " 0 0 1\nevent 0 -1 " +
                                    std::to_string(key) + " 0 0 0\n";
    }
    recording += "frame\n";
  }
  WriteDataFile("menu.rec", recording);
  ASSERT_NE(Boot("-nologos -input=menu.rec -play"), nullptr);
  // Together with the frame in Boot this reaches about frame 60, before the first key at 100, so
  // the dump shows the menu with its starting focus.
  Frames(59);
  const std::string atStart = engine::ui::DumpUI();
  EXPECT_NE(atStart.find("class MenuMain \"MenuMain\" layout \"data\\menu\\scr\\MenuMain.xui\" focus "
                         "\"MenuMain/ID_BUTTONS/B_Singleplayer\""),
            std::string::npos)
      << atStart;
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  // Now at about frame 250: the confirming key at 160 has had its effect and the transition is
  // over, while the way back at 300 is still to come.
  Frames(190);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  EXPECT_TRUE(Visible(g_KelvoMenuScreenIds._UI_OPTIONS_MENU));
  EXPECT_FALSE(Visible(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_TRUE(MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_OPTIONS_MENU));
  const std::vector<std::string> trace = UITrace();
  // The press is the anchor for the searches below. Starting from it keeps an earlier hiding or
  // showing of the same screens from being taken for the one the press caused.
  const size_t pressed = IndexOf(trace, "Message 1 MenuMain/ID_BUTTONS/ID_OPTIONS -> MenuMain");
  ASSERT_NE(pressed, std::string::npos);
  const size_t fade = IndexOf(trace, "Shown MenuFadeOut");
  const size_t hidden = IndexOf(trace, "Hidden MenuMain", pressed);
  const size_t shown = IndexOf(trace, "Shown GameOptionsMenu", pressed);
  const size_t faded = IndexOf(trace, "Hidden MenuFadeOut", shown);
  ASSERT_NE(fade, std::string::npos);
  // The order matters to the player: the fade window appears first, the old screen is hidden
  // behind it, and the new one is shown after that.
  EXPECT_LT(fade, hidden);
  EXPECT_LT(hidden, shown);
  EXPECT_NE(faded, std::string::npos);
  // Runs to about frame 400, the end of the recording, with the key at 300 having led back to the
  // main menu.
  Frames(150);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_FALSE(Visible(g_KelvoMenuScreenIds._UI_OPTIONS_MENU));
}

TEST_F(MainMenuModuleGameTest, LevelGivenAtStartUpTakesTheMenuDown) {
  ASSERT_NE(Boot("-level Oval"), nullptr);
  // Two seconds of frames, after which the level must still stand and the menu must not have come
  // back by itself.
  Frames(120);
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_FALSE(Menu()->IsActive());
  EXPECT_FALSE(Visible(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_FALSE(MainMenuModule::IsMenuActive());
}

// ---- the intro ---------------------------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, TheIntroFilmShowsItsLinesAndHandsOverToTheMenuWhenItEnds) {
  ASSERT_NE(Boot(""), nullptr);
  // About half a second into the film, while its first text line is still on the screen.
  Frames(29);
  const std::string early = engine::ui::DumpUI();
  EXPECT_NE(early.find("class IUIScreen \"Intro\" layout \"data\\menu\\scr\\Intro.xui\""), std::string::npos) << early;
  EXPECT_NE(early.find("IntroMovieWindow \"IntroMovieWindow\" visible=1"), std::string::npos) << early;
  EXPECT_NE(early.find("state=\"playing Data/Menu/Movies/attract.wmv\""), std::string::npos) << early;
  EXPECT_NE(early.find("IUIText \"IntroText\" visible=1 text=\"Zephyrix\""), std::string::npos) << early;
  // The module counts as inactive for as long as the intro is on, which is what the later loops
  // use to see when the menu takes over.
  EXPECT_FALSE(Menu()->IsModuleActive());
  // The second line, still over the film.
  Frames(150);
  const std::string later = engine::ui::DumpUI();
  EXPECT_NE(later.find("IUIText \"IntroText\" visible=1 text=\"Off-road quad racing\""), std::string::npos) << later;
  EXPECT_FALSE(Menu()->IsModuleActive());
  int frames = 0;
  // Waits for the film to end by itself; the bound of 600 frames lets the assertion below report a
  // film that does not end.
  for (; frames < 600 && !Menu()->IsModuleActive(); ++frames) Frames(1);
  ASSERT_TRUE(Menu()->IsModuleActive());
  Settle();
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_TRUE(Visible(g_MainMenuScreenIds._UI_MAIN));
  // Nobody pressed anything: no click.
  for (const std::string& line : engine::Sound().GetLog()) EXPECT_EQ(line.find("click.wav"), std::string::npos) << line;
}

// The film window shows the film's still picture until the first frame comes,
// and the timed-text window stands idle with its default times.
TEST_F(MainMenuModuleGameTest, TheIntroFilmShowsItsStillUntilItsFirstFrameThroughTheGamesWindows) {
  ASSERT_NE(Boot(""), nullptr);
  const std::string still = "texture=\"Data/Menu/Movies/attract\"";
  std::string dump;
  int frames = 0;
  // The text searched for has no closing quote, because the state may go on with the name of the
  // still picture. The wait is limited to 120 frames.
  for (; frames < 120 && dump.find("state=\"playing Data/Menu/Movies/attract.wmv") == std::string::npos; ++frames) {
    Frames(1);
    dump = engine::ui::DumpUI();
  }
  ASSERT_LT(frames, 120) << dump;
  Frames(1);  // the window's first frame with the film
  dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("IntroMovieWindow \"IntroMovieWindow\" visible=1 " + still), std::string::npos) << dump;
  EXPECT_NE(dump.find("attract.wmv still Data/Menu/Movies/attract\""), std::string::npos) << dump;
  // The still is loaded as a texture for the time it is needed; the last check of this test
  // expects it to be freed again once the film has a frame of its own.
  EXPECT_TRUE(Menu()->IsUITextureLoaded("Data/Menu/Movies/attract"));
  EXPECT_NE(dump.find("IntroTextWindow \"IntroTextWindow\" visible=0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("state=\"idle show 1.0 hold 3.0+1.5 fade 1.0\""), std::string::npos) << dump;
  Frames(12);  // 0.2 s: the film's first frame is long there
  dump = engine::ui::DumpUI();
  EXPECT_EQ(dump.find(still), std::string::npos) << dump;
  // Here the closing quote is part of the search, so the state must end after the film's name and
  // no longer mention a still.
  EXPECT_NE(dump.find("state=\"playing Data/Menu/Movies/attract.wmv\""), std::string::npos) << dump;
  EXPECT_FALSE(Menu()->IsUITextureLoaded("Data/Menu/Movies/attract"));
}

TEST_F(MainMenuModuleGameTest, AKeyReleasedDuringTheIntroFilmSkipsItWithAClick) {
  ASSERT_NE(Boot(""), nullptr);
  Frames(59);
  // The key is held down for one frame and released after the checks, which separates the effect
  // of the press from that of the release.
  engine::Devices().InjectKey(kSpace, true);
  Frames(1);
  EXPECT_NE(engine::ui::DumpUI().find("state=\"playing Data/Menu/Movies/attract.wmv\""), std::string::npos);
  EXPECT_FALSE(Menu()->IsModuleActive());  // a skip acts on the release
  engine::Devices().InjectKey(kSpace, false);
  // After two frames the film is gone from the dump, although the menu module is not yet active;
  // that follows after the short fade.
  Frames(2);
  EXPECT_EQ(engine::ui::DumpUI().find("attract.wmv"), std::string::npos);
  bool clicked = false;
  for (const std::string& line : engine::Sound().GetLog()) clicked |= line.find("click.wav") != std::string::npos;
  EXPECT_TRUE(clicked);
  // The fade to the menu is short; the film would have run for seconds more.
  Frames(40);
  EXPECT_TRUE(Menu()->IsModuleActive());
  Settle();
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
}

// ---- switching screens ------------------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, ScreenSwitchHidesOthersOnlyForExclusiveScreens) {
  // The display device screen gets a layout made by the test, with the plain menu screen class and
  // timed transitions.
  WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", ScreenLayout("UIMainMenuScreen"));
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  const int main = g_MainMenuScreenIds._UI_MAIN;
  const int options = g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
  const int display = g_MainMenuScreenIds.displayDevice;
  // The log is emptied right before the call, so an empty trace shows that asking for the current
  // screen caused no UI activity at all.
  engine::HostCallLog().Clear();
  // The current screen again: nothing at all.
  menu->ShowMenuScreen(main, nullptr, false, -1);
  EXPECT_TRUE(UITrace().empty());
  // Options and the display device keep the others; the main menu does not.
  menu->ShowMenuScreen(options, nullptr, false, -1);
  Settle();
  EXPECT_TRUE(Visible(main));
  EXPECT_TRUE(Visible(options));
  // The screen that was current before the switch is remembered even though it stays visible.
  EXPECT_EQ(menu->GetPreviousScreenId(), main);
  menu->ShowMenuScreen(display, nullptr, false, -1);
  Settle();
  // The main menu, the options and the display device all stand on the layer together, as neither
  // of the last two switches hid anything.
  EXPECT_EQ(LayerOneVisible(), 3);
  engine::HostCallLog().Clear();
  menu->ShowMenuScreen(main, nullptr, false, -1);
  EXPECT_EQ(menu->GetTransitionType(), 0);
  Settle();
  // The way back is the opposite case: showing the main menu must clear away both screens that
  // were opened over it.
  EXPECT_TRUE(MainMenuModule::IsScreenShown(main));
  EXPECT_FALSE(Visible(options));
  EXPECT_FALSE(Visible(display));
}

// ShowMenuScreenOwned takes over the holder it is given. When the switch does not take place there
// is no screen to pass it to, so the call has to delete it or it would leak.
TEST_F(MainMenuModuleGameTest, HolderTheSwitchCannotHandOverIsDeleted) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  // The current screen, and a registered screen without a layout.
  menu->ShowMenuScreenOwned(g_MainMenuScreenIds._UI_MAIN, new CountedData(1), false, -1);
  menu->ShowMenuScreenOwned(g_KelvoMenuScreenIds._UI_PICK_LOCK_MENU, new CountedData(3), false, -1);
  // No frame is stepped between the calls and this check, so both holders must be deleted before
  // the calls return.
  EXPECT_EQ(g_holdersDeleted, 2);
  // The refused switch to the screen without a layout must leave the current screen as it was.
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
}

TEST_F(MainMenuModuleGameTest, ThreeExitingScreensDeactivateTheModuleWhenTheThirdHides) {
  WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", ScreenLayout("UIMainMenuScreen"));
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  // Both screens leave the others standing, so the main menu, the options and the display device
  // are visible when the menu is closed.
  menu->ShowMenuScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, nullptr, false, -1);
  menu->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
  Settle();
  ASSERT_EQ(LayerOneVisible(), 3);
  // Closing starts the exits and notes the wish to deactivate; the module stays active until the
  // last of the three screens is hidden.
  menu->CloseMenu(false);
  EXPECT_TRUE(menu->IsDeactivationPending());
  int framesActive = 0;
  for (; framesActive < 120 && menu->IsActive(); ++framesActive) {
    // Active exactly as long as one of the three still plays its exit.
    EXPECT_GT(LayerOneVisible(), 0);
    Frames(1);
  }
  EXPECT_FALSE(menu->IsActive());
  EXPECT_EQ(LayerOneVisible(), 0);
  // More than one active frame shows that the deactivation really waited for the exit transitions
  // and did not happen at once.
  EXPECT_GT(framesActive, 1);
}

// ---- coming back to the menu ------------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, EntryModesChooseWhatTheMenuShowsOnItsNextEntry) {
  // The gamma screen is made from the recording class, so the test can see later what the menu
  // passed to it.
  WriteDataFile("Data/menu/scr/MenuGamma.xui", ScreenLayout("MainMenuTestDataScreen"));
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  // The refresh count is compared with this earlier value and not with a fixed number, since the
  // start-up has already made refreshes of its own.
  const int refreshes = engine::LevelServices().refreshCount;
  // Mode 2: nothing shown, the refresh still made.
  menu->Deactivate();
  // The mode is set while the menu is inactive and takes effect on the next Activate, so each case
  // goes through Deactivate, SetEntryMode and Activate in this order.
  menu->SetEntryMode(2);
  menu->Activate(true);
  EXPECT_EQ(menu->GetCurrentScreenId(), -1);
  EXPECT_EQ(LayerOneVisible(), 0);
  EXPECT_GT(engine::LevelServices().refreshCount, refreshes);
  // Mode 3 only schedules its method (named once, as this build has none).
  menu->Deactivate();
  menu->SetEntryMode(3);
  // Taken anew because the mode 2 case has raised the count; mode 3 must leave it alone.
  const int before3 = engine::LevelServices().refreshCount;
  menu->Activate(true);
  EXPECT_EQ(engine::LevelServices().refreshCount, before3);
  // A second activation while active runs no mode.
  menu->SetEntryMode(10);
  menu->Activate(true);
  EXPECT_EQ(menu->GetCurrentScreenId(), -1);
  // The mode is still 10, so an activation that changes nothing does not use up the stored mode
  // either.
  EXPECT_EQ(menu->GetEntryMode(), 10);
  // Mode 9 on a first run: the gamma screen with its marker.
  menu->Deactivate();
  // The mode depends on whether the first-run file exists. It is removed here and the next line
  // checks that it is gone, as otherwise another screen could be chosen.
  ForgetFirstStart();
  ASSERT_FALSE(fs::exists(MainMenuModule::kFirstRunFile));
  menu->SetEntryMode(9);
  menu->Activate(true);
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds.gamma);
  auto* gamma = dynamic_cast<DataScreen*>(menu->GetUIScreen(g_MainMenuScreenIds.gamma));
  ASSERT_NE(gamma, nullptr);
  ASSERT_EQ(gamma->shownWith.size(), 1u);
  // The marker travels in the pointer argument as a number, so it is compared as an integer and
  // must not be treated as an address.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(gamma->shownWith[0]), static_cast<uintptr_t>(MainMenuModule::kFirstRunMarker));
  // Mode 10: the main menu.
  menu->Deactivate();
  menu->SetEntryMode(10);
  menu->Activate(true);
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
}

TEST_F(MainMenuModuleGameTest, LeavingARaceForTheMenuLandsOnTheMainMenu) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  // Runs the way back once with the in-game menu flag set and once without setting it; both must
  // end on the main menu.
  for (bool inGameMenu : {true, false}) {
    // The options are made current first. If leaving the race did not choose a screen, the options
    // would still be current and the check below would fail.
    menu->ShowMenuScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, nullptr, false, -1);
    menu->Deactivate();
    if (inGameMenu) menu->SetInGameMenuFlag();
    // The fade window's completion call, by its registered name.
    const CRTTIVoidMethod* quit = menu->GetRTTI()->FindMethod("MenuInGame_QuitFade");
    ASSERT_NE(quit, nullptr);
    // Calls the completion method directly, so the menu is expected to be active at once, without
    // a frame for a fade.
    CRTTIVoidFunctor(menu, quit).Invoke();
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN) << inGameMenu;
    Settle();
    EXPECT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN));
  }
}

// ---- packs ------------------------------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, PackStatesLoadAndUnloadTheirUIPacksInOrder) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetPackState(), 2);
  // State 4 is entered first and its log thrown away, so that the list below holds just the steps
  // from state 4 to state 3.
  menu->SwitchUIPacks(4);
  engine::HostCallLog().Clear();
  menu->SwitchUIPacks(3);
  std::vector<std::string> packs;
  for (const std::string& entry : engine::HostCallLog().Entries()) {
    for (const char* prefix : {"ILevel::LoadUIPack ", "ILevel::UnloadUIPack "}) {
      // Cuts off the eight characters of "ILevel::", which turns "ILevel::LoadUIPack 3" into
      // "LoadUIPack 3".
      if (entry.rfind(prefix, 0) == 0) packs.push_back(entry.substr(8));
    }
  }
  // All unloading comes before any loading. Packs 2 and 3 belong to both steps: they are unloaded
  // and then loaded again, while 5 and 6 stay out.
  const std::vector<std::string> expected = {"UnloadUIPack 6", "UnloadUIPack 5", "UnloadUIPack 2", "UnloadUIPack 3",
                                             "LoadUIPack 3",   "LoadUIPack 2",   "LoadUIPack 4"};
  EXPECT_EQ(packs, expected);
  const std::vector<int>& loaded = menu->GetLoadedUIPacks();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), 6), 0);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), 5), 0);
  // The current state again changes nothing.
  engine::HostCallLog().Clear();
  menu->SwitchUIPacks(3);
  EXPECT_EQ(IndexOf(engine::HostCallLog().Entries(), "UIPack"), std::string::npos);
}

TEST_F(MainMenuModuleGameTest, ResourcePackRemovedAfterLoadingIsFreedByItsRecordedPath) {
  // The content does not matter to this test; the file has to exist so that the pack can be found
  // and registered.
  WriteDataFile("menu_ingame_single.rpack", "pack");
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  // Resolved while the file still exists and kept for the comparison at the end, when the name can
  // no longer be found on disk.
  const std::string path = fs::full_path("menu_ingame_single.rpack");
  ASSERT_FALSE(path.empty());
  menu->SetResourcePackState(MainMenuModule::kPackSingle, true);
  EXPECT_TRUE(MainMenuModule::IsResourcePackLoaded("menu_ingame_single.rpack"));
  ASSERT_NE(MainMenuModule::FindRegisteredPackPath("menu_ingame_single.rpack"), nullptr);
  // With the file gone, looking up the path again would find nothing. The pack can still be freed
  // because its full path was recorded when it was loaded.
  std::filesystem::remove(dir_ / "data" / "menu_ingame_single.rpack");
  ASSERT_FALSE(fs::exists("menu_ingame_single.rpack"));
  menu->SetResourcePackState(MainMenuModule::kPackSingle, false);
  // Exactly one entry with the full path is expected: none would mean the pack stayed loaded, and
  // two that it was freed twice.
  EXPECT_EQ(CountEntries("IGame::FreePack " + path), 1);
  EXPECT_EQ(MainMenuModule::FindRegisteredPackPath("menu_ingame_single.rpack"), nullptr);
  EXPECT_FALSE(MainMenuModule::IsResourcePackLoaded("menu_ingame_single.rpack"));
  // A pack with no file at all is neither loaded nor remembered.
  menu->SetResourcePackState(MainMenuModule::kPackNet, true);
  EXPECT_EQ(MainMenuModule::FindRegisteredPackPath("menu_ingame_net.rpack"), nullptr);
}

// ---- the race game's module -------------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, RaceModuleRegistersItsOwnCreateGameScreensAndOwnScreens) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  // The framework's own create-game screens are looked up by name, to show that they are still
  // registered beside the race's screens.
  const int frameworkLan = menu->GetUIScreenIdByScriptName("MenuLanCreateGame");
  const int frameworkMpl = menu->GetUIScreenIdByScriptName("MenuMplCreateGame");
  ASSERT_GE(frameworkLan, 0);
  // The shared ids must lead to the race's screens and not to the framework's, since code that
  // opens a create-game screen goes by these ids.
  EXPECT_NE(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, frameworkLan);
  EXPECT_NE(g_MainMenuScreenIds._UI_MPL_CREATE_GAME, frameworkMpl);
  EXPECT_EQ(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, menu->GetUIScreenIdByScriptName("MenuLanCreateGameKelvo"));
  EXPECT_EQ(g_MainMenuScreenIds._UI_MPL_CREATE_GAME, menu->GetUIScreenIdByScriptName("MenuMplCreateGameKelvo"));
  EXPECT_NE(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, g_MainMenuScreenIds._UI_MPL_CREATE_GAME);
  EXPECT_EQ(menu->GetOptionsScreenId(), g_KelvoMenuScreenIds._UI_OPTIONS_MENU);
  // The lobby's and the vehicle choice's layouts are in the data.
  EXPECT_GE(g_KelvoMenuScreenIds._UI_NET_PREP, 0);
  EXPECT_EQ(menu->GetNetPrepareRaceScreenId(), g_KelvoMenuScreenIds._UI_NET_PREP);
  EXPECT_GE(g_KelvoMenuScreenIds._UI_NET_SELECT_CAR, 0);
  EXPECT_EQ(menu->GetMenuScreenId("MenuNetInGameSelectCar.xui"), g_KelvoMenuScreenIds._UI_NET_SELECT_CAR);
  EXPECT_EQ(menu->GetMenuScreenId("MenuMain.xui"), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_EQ(menu->GetMainScreenId(), g_MainMenuScreenIds._UI_MAIN);
  // The main menu belongs to the framework and is not the game's own, whereas the create-game
  // screens count as own once their ids point to the race's versions. The id -1 belongs to no
  // screen.
  EXPECT_FALSE(menu->IsGameOwnScreen(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_TRUE(menu->IsGameOwnScreen(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU));
  EXPECT_TRUE(menu->IsGameOwnScreen(g_MainMenuScreenIds._UI_MPL_CREATE_GAME));
  EXPECT_FALSE(menu->IsGameOwnScreen(-1));
  // The race's textures come after the framework's.
  const std::vector<std::string>& textures = menu->GetUITextureDefinitions();
  const auto common = std::find(textures.begin(), textures.end(), MainMenuModule::kCommonTextures);
  const auto race = std::find(textures.begin(), textures.end(), KelvoMenu::kMenuTextures);
  // Both entries must be found before they are compared; an end iterator would otherwise make the
  // order check meaningless.
  ASSERT_NE(common, textures.end());
  ASSERT_NE(race, textures.end());
  EXPECT_LT(common, race);
}

// The network hold screen comes from the bundled layout of the name the
// screen table gives, as the class that layout names.
TEST_F(MainMenuModuleGameTest, TheNetworkHoldScreenLoadsFromItsBundledLayout) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  // A negative id would mean that the screen was not registered, and the lookups below would have
  // nothing to work on.
  ASSERT_GE(g_KelvoMenuScreenIds._UI_NET_HOLD, 0);
  EXPECT_EQ(menu->GetMenuScreenId("MenuNetInGameHold.xui"), g_KelvoMenuScreenIds._UI_NET_HOLD);
  IUIScreen* hold = menu->GetUIScreen(g_KelvoMenuScreenIds._UI_NET_HOLD, true);
  ASSERT_NE(hold, nullptr);
  // The cast shows that the layout produced the special class and not just a general screen; on
  // failure the message gives the class that was made.
  EXPECT_NE(dynamic_cast<MenuNetHold*>(hold), nullptr) << hold->GetRTTI()->GetClassNameA();
  EXPECT_EQ(std::string(hold->GetLayoutFile()), "data\\menu\\scr\\MenuNetInGameHold.xui");
}

TEST_F(MainMenuModuleGameTest, OnlyTheInGameKindsGatherTheRaceHudResources) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  // Counts the logged entries that mention the off-road HUD layout; each comparison adds 0 or 1.
  // It reads the whole log, so the log is cleared before every gathering.
  auto hudLayouts = [] {
    int n = 0;
    for (const std::string& entry : engine::HostCallLog().Entries()) n += entry.find("HUD_OFFROAD") != std::string::npos;
    return n;
  };
  // Kinds 0 and 1 must not touch the HUD layouts at all, while kind 3 below must ask for both the
  // off-road and the network ones.
  for (int kind : {0, 1}) {
    engine::HostCallLog().Clear();
    std::vector<std::string> list;
    menu->GatherUIResources(list, kind);
    EXPECT_EQ(hudLayouts(), 0) << kind;
  }
  engine::HostCallLog().Clear();
  std::vector<std::string> list;
  menu->GatherUIResources(list, 3);
  EXPECT_GT(hudLayouts(), 0);
  bool netLayout = false;
  for (const std::string& entry : engine::HostCallLog().Entries()) netLayout |= entry.find("HUD_Net") != std::string::npos;
  EXPECT_TRUE(netLayout);
}

// ---- back to the main menu screen -------------------------------------------------------------

TEST_F(MainMenuModuleGameTest, TheUnreadableSaveAnsweredOnAnotherScreenLeadsBackToTheMainMenu) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  const int options = g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
  // The error has to be answered on a screen other than the main menu, because the main menu has
  // nowhere to go back to; that case follows at the end.
  menu->ShowMenuScreen(options, nullptr, false, -1);
  Settle();
  ASSERT_EQ(menu->GetCurrentScreenId(), options);
  auto* screen = dynamic_cast<UIMainMenuScreen*>(menu->GetUIScreen(options, false));
  ASSERT_NE(screen, nullptr);
  // What the loading screen shows when a save cannot be read.
  screen->ShowLoadingSaveError(true);
  Settle();
  ASSERT_TRUE(screen->HasLoadingSaveError());
  engine::HostCallLog().Clear();
  // Press and release lie in different frames, so the dialog sees a complete key stroke.
  engine::Devices().InjectKey(kEnter, true);
  Frames(1);
  engine::Devices().InjectKey(kEnter, false);
  // Waits twice, as two things follow each other: the dialog closes, and then the screens change.
  Settle();
  Settle();
  EXPECT_FALSE(screen->HasLoadingSaveError());
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_TRUE(Visible(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_FALSE(Visible(options));
  // The way back also restores the pack state that the menu had after booting, and the session is
  // left exactly once.
  EXPECT_EQ(menu->GetPackState(), 2);
  EXPECT_EQ(CountEntries("platform: leave session"), 1);

  // On the main menu itself it stays where it is.
  screen = dynamic_cast<UIMainMenuScreen*>(menu->GetUIScreen(g_MainMenuScreenIds._UI_MAIN, false));
  ASSERT_NE(screen, nullptr);
  engine::HostCallLog().Clear();
  // Called directly this time, with no dialog answered by key. The log was cleared before, so a
  // hiding of the main menu could only come from this call.
  screen->CloseLoadingSaveError();
  Settle();
  EXPECT_EQ(IndexOf(UITrace(), "Hidden MenuMain"), std::string::npos);
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
}

TEST_F(MainMenuModuleGameTest, LeavingForTheMainMenuDuringARaceQuitsTheLevelThroughTheFade) {
  ASSERT_NE(Boot("-level Oval"), nullptr);
  // The loading screen's fade into the race is over first.
  FadeOutWindow* fade = Menu()->GetFadeWindow(0);
  ASSERT_NE(fade, nullptr);
  // The loading screen uses the same fade window, so its fade must be over first; otherwise the
  // fade looked for below could be the old one. The wait is limited to 240 frames.
  for (int i = 0; i < 240 && fade->IsFading(true); ++i) Frames(1);
  ASSERT_FALSE(fade->IsFading(true));
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  // Cleared after the old fade has ended, so that a "Shown MenuFadeOut" in the log belongs to the
  // leaving.
  engine::HostCallLog().Clear();
  game->LeaveToMainMenu(false);
  // The level stands until the fade is black.
  Frames(1);
  EXPECT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_NE(IndexOf(UITrace(), "Shown MenuFadeOut"), std::string::npos);
  // The level goes away some frames after the request, when the fade has covered the picture; the
  // check above made sure that it was still there one frame in.
  for (int i = 0; i < 240 && g_BrimelGameState.activeGameModule; ++i) Frames(1);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);
  Settle();
  EXPECT_TRUE(Menu()->IsModuleActive());
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_TRUE(Visible(g_MainMenuScreenIds._UI_MAIN));
}

TEST_F(MainMenuModuleGameTest, TheFrontEndReadsThePlayersRowsOfEveryBoardOnce) {
  // The reading needs the online switch; the test after this one starts without it and expects
  // every flag to stay false.
  KelvoMenu* menu = BootToMenu("-online");
  ASSERT_NE(menu, nullptr);
  const std::vector<Leaderboard*>& boards = Leaderboard::GetDefinitions();
  ASSERT_FALSE(boards.empty());
  // Allows three frames for each board and 60 more, so the time grows with the number of boards:
  // ten boards would get 90 frames.
  for (int i = 0; i < static_cast<int>(boards.size()) * 3 + 60; ++i) Frames(1);
  for (const Leaderboard* board : boards) EXPECT_TRUE(board->readFlag) << board->name;
}

TEST_F(MainMenuModuleGameTest, WithoutTheOnlineServiceNoBoardIsRead) {
  // Two seconds without the service are given to show that no reading starts later on by itself.
  ASSERT_NE(BootToMenu(), nullptr);
  Frames(120);
  for (const Leaderboard* board : Leaderboard::GetDefinitions()) EXPECT_FALSE(board->readFlag) << board->name;
}

TEST_F(MainMenuModuleGameTest, ThePressToContinueTextNamesTheHostsContinueKey) {
  ASSERT_NE(BootToMenu(), nullptr);
  // The same string is used for both calls, so the second check also shows that the text is
  // replaced and not appended.
  std::wstring text;
  UIMainMenuScreen::BuildPressToContinueText(text, false);
  EXPECT_EQ(text, L"Press Enter to continue");
  UIMainMenuScreen::BuildPressToContinueText(text, true);
  EXPECT_EQ(text, L"Press any key to continue");
}

TEST_F(MainMenuModuleGameTest, TheCursorShowsItsBusyIconWhileAScreenMovesInAndTheArrowOnceItStands) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  // Cuts the cursor's line out of the dump, from its name to the end of the line. It gives an
  // empty string when there is no cursor, which makes the searches below fail in an orderly way.
  auto cursorLine = [] {
    const std::string dump = engine::ui::DumpUI();
    const size_t at = dump.find("IUICursor \"Cursor\"");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_NE(cursorLine().find("state=\"icon 0\""), std::string::npos) << cursorLine();
  menu->ShowMenuScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, nullptr, false, -1);
  // One frame after the switch the new screen is still moving in, so the busy icon must be seen
  // now; after Settle it has to be gone.
  Frames(1);
  EXPECT_NE(cursorLine().find("state=\"icon 4\""), std::string::npos) << cursorLine();
  Settle();
  EXPECT_NE(cursorLine().find("state=\"icon 0\""), std::string::npos) << cursorLine();
}

TEST_F(MainMenuModuleGameTest, SavingProgressNeedsASignedInPlayerWithAGamerNameAndOtherwiseWarns) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  auto* screen = dynamic_cast<UIMainMenuScreen*>(menu->GetUIScreen(g_MainMenuScreenIds._UI_MAIN, false));
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  // The first two fields describe the player, forced and forcedResult replace the real check, and
  // can is the answer expected.
  struct Case {
    bool signedIn;
    const wchar_t* gamerName;
    bool forced, forcedResult;
    bool can;
  };
  // The first three rows show that both a sign-in and a name are needed. In the last two the
  // forced result decides alone: a signed-in rider is refused, and a signed-out player without a
  // name is accepted.
  for (const Case& c : {Case{false, L"rider", false, false, false}, Case{true, L"", false, false, false},
                        Case{true, L"rider", false, false, true}, Case{true, L"rider", true, false, false},
                        Case{false, L"", true, true, true}}) {
    engine::Platform().SetSignedIn(0, c.signedIn);
    g_pSettings->m_GamerName = c.gamerName;
    screen->m_bForceSaveCheck = c.forced;
    screen->m_bForcedSaveCheckResult = c.forcedResult;
    EXPECT_EQ(screen->CheckSaveProgress(0, true, MenuYesNoDialogInfo::kOneButton, "", "&MenuYes&", 0), c.can)
        << c.signedIn << c.forced;
    const std::vector<MenuYesNoDialog*>& open = screen->GetYesNoDialogs();
    // A refusal opens one dialog, the save warning, and an acceptance opens none. The size is
    // asserted first because front() on an empty list would be undefined.
    ASSERT_EQ(open.size(), c.can ? 0u : 1u) << c.signedIn << c.forced;
    if (!c.can) {
      EXPECT_EQ(open.front()->m_nType, UIMainMenuScreen::kCodeSaveWarning);
    }
    // Closes the warning and waits for it to go, so that the next row counts its dialogs from
    // zero.
    screen->CloseAllYesNoDialogs(true);
    Settle();
  }
  // Without the warning asked for, a no shows nothing.
  screen->m_bForceSaveCheck = false;
  // The forced check is switched off again above, so the refusal below comes from the missing
  // sign-in. The second argument is false this time, and the list of dialogs has to stay empty.
  engine::Platform().SetSignedIn(0, false);
  EXPECT_FALSE(screen->CheckSaveProgress(0, false, MenuYesNoDialogInfo::kOneButton, "", "&MenuYes&", 0));
  EXPECT_TRUE(screen->GetYesNoDialogs().empty());
}

}  // namespace
}  // namespace main_menu_module_test
