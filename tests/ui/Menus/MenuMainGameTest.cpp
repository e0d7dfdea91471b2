// The front end's main menu on the booted game: the version line and the
// first button's focus, the keys through the frame (the options, the quit
// question), the sign-in question before single player, the progress news
// one dialog at a time, the content-pack notice, the start menu's text
// scale and the quick-load key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FrameworkMainMenuLayout.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "tests/support/ui/UIDriver.h"

namespace menu_main_test {
namespace {

// Key codes in the form that InjectKey takes. The quick-load test at the end compares key codes of
// a binding instead of pressing one.
constexpr int kEscape = 1, kEnter = 28, kUp = 200, kDown = 208, kLeft = 203, kRight = 205;

// Drives the booted menu through injected keys and stepped frames. The helpers that move the focus
// or wait are bounded and mostly give up silently, so a test asserts the focus, dialog or screen
// it needs before it goes on; otherwise an Enter could land on the wrong button.
class MenuMainGameTest : public menu_test::MenuGameFixture {
 protected:
  // The waiting messages are reached through a free function and outlive a single test, so news
  // left by an earlier one would open a dialog here and take the keys.
  void SetUp() override {
    MenuGameFixture::SetUp();
    WaitingProgressMessages().clear();
  }
  // The messages and the platform's sign-in state are reset before the base fixture takes the game
  // down, so the next test boots signed out and without news.
  void TearDown() override {
    WaitingProgressMessages().clear();
    engine::Platform().SetSignedIn(0, false);
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data as a player starts it, settled on the main menu.
  MenuMain* BootToMainMenu() {
    // The framework's menu on its own layout: the race game's names other buttons.
    WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
    CopyBundledData();
    if (!StartGame("-nologos")) return nullptr;
    // Null stands for a failed start as well as for menus that never run, so a caller needs one
    // null check before it touches the screen.
    if (!StepUntilMenuRuns()) return nullptr;
    // Extra frames after the menus run, so that the first key or focus check doesn't meet a menu
    // still on its way in.
    Frames(60);
    return Main();
  }
  static MenuMain* Main() {
    // Looked up afresh on each call. The result is null when there is no menu or when the screen
    // under that id is not a MenuMain.
    return Menu() ? dynamic_cast<MenuMain*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN)) : nullptr;
  }
  // One press is a frame with the key down and a frame with it up. The release needs its own
  // frame, or a second press of the same key, as in FocusButton's run of Downs, would look like
  // one key held. The wait comes first because a key sent while the menus don't listen would be
  // lost.
  void PressKey(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // Presses and lets the dialog's or screen's transition end.
  void Press(int key) {
    PressKey(key);
    Frames(30);
  }
  // With no dialog up this gives -1 instead of reading through null, so a comparison with an
  // expected type fails cleanly.
  static int VisibleDialogType() {
    MenuYesNoDialog* dialog = VisibleDialog();
    return dialog ? dialog->m_nType : -1;
  }
  // Counts entries equal to the whole text, not ones that merely contain it, and covers everything
  // logged since the last Clear.
  static int LogCount(const std::string& entry) {
    int count = 0;
    for (const std::string& line : engine::HostCallLog().Entries()) count += line == entry ? 1 : 0;
    return count;
  }
  // The player signs in with a profile the menus may save progress to.
  static void SignIn() {
    // Two things make up the profile: the platform's flag for user 0 and a gamer name in the
    // settings. SignOut takes both back.
    engine::Platform().SetSignedIn(0, true);
    if (g_pSettings) g_pSettings->m_GamerName = L"Rider";
  }
  static void SignOut() {
    engine::Platform().SetSignedIn(0, false);
    if (g_pSettings) g_pSettings->m_GamerName.clear();
  }
  // The arrows move the dialog's focus until it reaches the button (bounded).
  void FocusDialogButton(const std::string& name) {
    // Two presses right, then two left, so the button is found on either side of the starting
    // focus. The dialog is looked up again before each press, since it may have closed meanwhile.
    for (int i = 0; i < 4 && VisibleDialog() && FocusName(VisibleDialog()) != name; ++i) PressKey(i < 2 ? kRight : kLeft);
  }
  // The focus moves down the column until it reaches the button (bounded).
  template <typename Done>
  bool StepUntil(Done done, int limit = 600) {
    // The condition is tested before each frame, so one that already holds costs no frames. It is
    // tested once more for the result, so it must be free of side effects.
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  void FocusButton(MenuMain* menu, const std::string& name) {
    // Only Down is pressed, ten times at most, so a button above the current focus is reached only
    // if the column wraps round.
    for (int i = 0; i < 10 && FocusName(menu) != name; ++i) PressKey(kDown);
  }
  // The options screen and back by the keys: the main menu shows again.
  void ShowMainMenuAgain(MenuMain* menu) {
    FocusButton(menu, "ID_OPTIONS");
    Press(kEnter);
    // The main menu stays the current screen while the change is under way. An Escape sent too
    // early would reach it and raise the quit question instead of leading back from the options.
    for (int i = 0; i < 300 && Menu()->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; ++i) Frames(1);
    Frames(60);
    Press(kEscape);
    for (int i = 0; i < 300 && !MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); ++i) Frames(1);
  }
};

TEST_F(MenuMainGameTest, TheBootedMenuShowsTheMainMenuWithItsVersionLineAndTheFirstButtonFocused) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  const std::string dump = engine::ui::DumpUI();
  // One string pins the class, the layout file and the focus path together, so a menu built from
  // another layout fails here too.
  EXPECT_NE(dump.find("class MenuMain \"MenuMain\" layout \"data\\menu\\scr\\MenuMain.xui\" focus "
                      "\"MenuMain/ID_BUTTONS/B_Singleplayer\""),
            std::string::npos)
      << dump;
  ASSERT_NE(menu->m_pVersionText, nullptr);
  const std::wstring version = menu->m_pVersionText->GetShownText();
  EXPECT_EQ(version.rfind(L"Ver. 1.0.1.", 0), 0u) << "the translated short word, then 1.0.1.";
  // The prefix check above fixes the wording; this one ties the whole line, build part included,
  // to the function that makes it.
  EXPECT_EQ(version, std::wstring(GetGameVersionText(MenuMain::kVersion).c_str()));
  EXPECT_NE(menu->m_pMultiplayerButton, nullptr);
  // Signed out, the achievements wait for a profile; the refresh follows a sign-in.
  ASSERT_NE(menu->m_pAchievementsButton, nullptr);
  EXPECT_FALSE(menu->m_pAchievementsButton->IsEnabled());
  SignIn();
  Frames(70);
  EXPECT_TRUE(menu->m_pAchievementsButton->IsEnabled());
}

TEST_F(MenuMainGameTest, EscapeAsksToQuitNoStaysAndYesEndsTheGameAtTheFramesEnd) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  // Emptied once, before the first question. The counts below therefore span both: 0 after No,
  // then 1 after Yes, which shows that the exit came from Yes alone.
  engine::HostCallLog().Clear();
  Press(kEscape);
  ASSERT_EQ(VisibleDialogType(), MenuMain::kDlgExit);
  EXPECT_EQ(VisibleDialog()->m_Question, L"Do you really want to quit the game?");
  FocusDialogButton("ButtonNo");
  ASSERT_EQ(FocusName(VisibleDialog()), "ButtonNo");
  Press(kEnter);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_EQ(LogCount("IGame::ExitGame"), 0);

  // The engine's own quit request asks the same question on the main menu.
  EXPECT_FALSE(g_pGame->TryQuit());
  // TryQuit is called directly, without the settling frames that Press adds, so the dialog gets
  // them here.
  Frames(30);
  ASSERT_EQ(VisibleDialogType(), MenuMain::kDlgExit);
  // The refusal above and this flag belong together: asking the question must not yet count as a
  // request to quit.
  EXPECT_FALSE(Menu()->IsQuitRequested());
  FocusDialogButton("ButtonYes");
  ASSERT_EQ(FocusName(VisibleDialog()), "ButtonYes");
  // PressKey and two frames instead of Press: the exit is due at the end of the frame, and there
  // is no need to run a game that is ending for thirty more.
  PressKey(kEnter);
  Frames(2);
  EXPECT_EQ(LogCount("IGame::ExitGame"), 1);
}

TEST_F(MenuMainGameTest, TheOptionsButtonLeadsToTheOptionsScreen) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  FocusButton(menu, "ID_OPTIONS");
  ASSERT_EQ(FocusName(menu), "ID_OPTIONS");
  Press(kEnter);
  for (int i = 0; i < 300 && Menu()->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; ++i) Frames(1);
  Frames(60);
  // The current id and the shown state are checked separately, because a screen can be current
  // before it is on view.
  EXPECT_EQ(Menu()->GetCurrentScreenId(), Menu()->GetMenuScreenId("GameOptionsMenu.xui"));
  EXPECT_TRUE(MainMenuModule::IsScreenShown(Menu()->GetMenuScreenId("GameOptionsMenu.xui")));
}

TEST_F(MenuMainGameTest, TheProfileButtonOpensTheDashboardsSignInPage) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  // The dashboard is a module of its own beside the main menu, so its open state and its pages are
  // asked of it and not of Menu().
  auto* dashboard = dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard);
  ASSERT_NE(dashboard, nullptr);
  FocusButton(menu, "B_SelectProfile");
  ASSERT_EQ(FocusName(menu), "B_SelectProfile");
  EXPECT_FALSE(dashboard->IsOpen());
  Press(kEnter);
  Frames(60);
  EXPECT_TRUE(dashboard->IsOpen());
  // The id is used as a screen number next, so a negative one has to stop the test here.
  ASSERT_GE(g_DashboardScreenIds[DashboardScreenIds::kSignIn], 0);
  EXPECT_TRUE(dashboard->IsUIScreenVisible(g_DashboardScreenIds[DashboardScreenIds::kSignIn]));
  EXPECT_NE(dynamic_cast<MenuDashboardSignIn*>(dashboard->GetDashboardScreen(DashboardScreenIds::kSignIn, false)),
            nullptr);
}

TEST_F(MenuMainGameTest, SinglePlayerSignedOutAsksFirstAndNoGoesOnWithoutASignIn) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  SignOut();
  ASSERT_EQ(FocusName(menu), "B_Singleplayer");
  Press(kEnter);
  ASSERT_EQ(VisibleDialogType(), MenuMain::kDlgSignIn);
  // The choice is kept while the question is open, so that it can be run again after a sign-in. No
  // must clear it, or a later sign-in would start single player unasked.
  EXPECT_EQ(menu->m_nPendingAction, MenuMain::kActionSinglePlayer);
  FocusDialogButton("ButtonNo");
  ASSERT_EQ(FocusName(VisibleDialog()), "ButtonNo");
  Press(kEnter);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_EQ(menu->m_nPendingAction, MenuMain::kActionNone);
  // The refusal is remembered apart from the pending action: the action ends with the dialog, the
  // refusal lasts until the profile is refreshed.
  EXPECT_TRUE(menu->m_bSignInDeclined);
  // A new user starts without the refusal.
  Menu()->RefreshProfile();
  EXPECT_FALSE(menu->m_bSignInDeclined);
}

TEST_F(MenuMainGameTest, TheChoiceWaitsForTheSignInAndTheClosedOverlayRunsItAgain) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  SignOut();
  Press(kEnter);
  ASSERT_EQ(VisibleDialogType(), MenuMain::kDlgSignIn);
  // The player signs in on the platform's overlay instead of answering.
  menu->CloseAllYesNoDialogs(true);
  Frames(2);
  SignIn();
  // The pending action is taken up inside this call: no frame runs before the checks that it is
  // cleared and that the achievements button is enabled.
  g_pGame->OnSystemUIClosed();
  EXPECT_EQ(menu->m_nPendingAction, MenuMain::kActionNone);
  EXPECT_EQ(VisibleDialog(), nullptr) << "signed in, the choice goes on without asking";
  EXPECT_TRUE(menu->m_pAchievementsButton->IsEnabled());
  // Clearing the pending action alone would also fit a choice that was dropped, so the hub has to
  // appear as well.
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.singleplayerHub); }))
      << "the choice went on into the single-player hub";
}

TEST_F(MenuMainGameTest, MultiplayerNeverAsksForTheSignIn) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  // Multiplayer never asks, signed in or not.
  SignOut();
  FocusButton(menu, "B_Multiplayer");
  ASSERT_EQ(FocusName(menu), "B_Multiplayer");
  Press(kEnter);
  EXPECT_EQ(VisibleDialog(), nullptr);
  // Nothing may be left pending either, or closing the platform's overlay later would start the
  // choice a second time.
  EXPECT_EQ(menu->m_nPendingAction, MenuMain::kActionNone);
}

TEST_F(MenuMainGameTest, WaitingProgressNewsComesOneDialogAtATimeAndAKeyIsShownTranslated) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  SignIn();
  // The function returns the list itself, so assigning to it queues the news. Text between
  // ampersands is a translation key; the other two are plain and must come through unchanged.
  WaitingProgressMessages() = {L"&MenuEpisodeStatistics_NewSecret&", L"Second news", L"Third news"};
  // Scheduled with no delay, so the check runs in the frames that follow. The signed-out part
  // below calls the method directly.
  menu->CallMethodIn(&g_MenuMainCheckNewProgressInfoMethod, 0.0f);
  Frames(30);
  const std::vector<std::wstring> expected = {L"You found a new secret.", L"Second news", L"Third news"};
  for (const std::wstring& text : expected) {
    ASSERT_EQ(VisibleDialogType(), MenuMain::kDlgProgress) << "before " << std::string(text.begin(), text.end());
    EXPECT_EQ(VisibleDialog()->m_Question, text);
    // Enter closes this dialog, and the frames inside Press give the next one time to open before
    // the loop checks it.
    Press(kEnter);
  }
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_TRUE(WaitingProgressMessages().empty());

  // Signed out, the news goes unshown.
  SignOut();
  WaitingProgressMessages() = {L"Lost news"};
  menu->CheckNewProgressInfo();
  Frames(30);
  EXPECT_EQ(VisibleDialog(), nullptr);
  // The queue is emptied even though nothing was shown, so old news doesn't turn up after a later
  // sign-in.
  EXPECT_TRUE(WaitingProgressMessages().empty());
}

TEST_F(MenuMainGameTest, AContentNoticeThatChangesWhileTheConfigurationIsReadWaitsForTheNextShowing) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  // A pack went away; while the configuration is read again, another comes.
  game->SetContentChangeNotice(BrimelGame::kContentRemoved);
  WriteDataFile("DLC_1.scr", "\n");
  ShowMainMenuAgain(menu);
  ASSERT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_EQ(VisibleDialog(), nullptr) << "the older notice is not told";
  // The notice went from removed to added while the menu was coming back, so it is kept and not
  // cleared with the older one.
  EXPECT_EQ(game->GetContentChangeNotice(), BrimelGame::kContentAdded);
  // The next showing tells the newer one.
  ShowMainMenuAgain(menu);
  ASSERT_EQ(VisibleDialogType(), MenuMain::kDlgContentChange);
  EXPECT_EQ(VisibleDialog()->m_Question, L"New content is available.");
  // Telling the notice uses it up, so a third showing would have nothing to tell.
  EXPECT_EQ(game->GetContentChangeNotice(), BrimelGame::kContentUnchanged);
}

TEST_F(MenuMainGameTest, TheStartMenuTextScaleFollowsTheScreenWidth) {
  const struct {
    float width, scale;
  } cases[] = {{1280.0f, 1.0f}, {640.0f, 1.35f}, {400.0f, 1.55f}, {2560.0f, 1.0f}, {600.0f, 1.41f}};
  // The function is static and needs no booted game. Widths of 1280 and 2560 both give 1.0, so
  // wide screens don't shrink the text, while the narrower ones enlarge it, up to 1.55 at 400.
  for (const auto& c : cases) EXPECT_NEAR(MenuMain::StartMenuTextScale(c.width), c.scale, 0.01f) << c.width;
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  IUIElement* selector = menu->FindElement("START_MENU_DUMMY");
  ASSERT_NE(selector, nullptr);
  auto* text = dynamic_cast<IUIText*>(selector->FindElement("OptionName"));
  ASSERT_NE(text, nullptr);
  const float width = static_cast<float>(g_pGame->GetScreenWidth());
  // The label carries a further factor of 1.4 on top of the width's scale. At a width of 1280, for
  // example, it is 1.0 * 1.4 = 1.4. The width is read from the running game, so the check holds at
  // whatever size it starts.
  EXPECT_FLOAT_EQ(text->GetTextScale(), MenuMain::StartMenuTextScale(width) * 1.4f);
}

TEST_F(MenuMainGameTest, AQuickSaveCountsOnlyWhenItsDescriptionWasReadWhole) {
  // The first row is the one good description; each other row spoils a single condition: a read
  // error, a wrong first marker, a second marker that isn't zero, or a file that is no game save.
  const struct {
    bool gameSave, readError;
    uint32_t first, second;
    bool readable;
  } cases[] = {{true, false, 0xC3A4, 0, true},  {true, true, 0xC3A4, 0, false},  {true, false, 0xC3A5, 0, false},
               {true, false, 0xC3A4, 1, false}, {false, false, 0xC3A4, 0, false}};
  for (const auto& c : cases) {
    QuickSaveDescription description;
    description.bGameSave = c.gameSave;
    description.bReadError = c.readError;
    description.aMarkers[0] = c.first;
    description.aMarkers[1] = c.second;
    EXPECT_EQ(MenuQuickLoadShortcut::IsReadableQuickSave(description), c.readable) << c.first << " " << c.readError;
  }
}

TEST_F(MenuMainGameTest, TheMainMenuTakesTheQuickLoadKeyOfTheBindingAndFEightWithoutOne) {
  MenuMain* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // The index is checked against the count before the lookup. Missing settings or too short a list
  // give null, and the expectation below then falls back to the default key.
  const InputSetting* binding =
      input && input->GetBindingCount() > MenuQuickLoadShortcut::kQuickLoadBinding
          ? input->GetBinding(MenuQuickLoadShortcut::kQuickLoadBinding)
          : nullptr;
  EXPECT_EQ(menu->m_nQuickLoadKey, binding ? binding->GetCode() : MenuMain::kDefaultQuickLoadKey);
  // A plain quick-load screen has no key until a binding names one.
  MenuQuickLoadShortcut plain;
  EXPECT_EQ(plain.m_nQuickLoadKey, 0);
  // A menu that was never booted has read no binding, so this is the built-in key. The literal
  // pins the code itself, which a comparison with the constant would not.
  EXPECT_EQ(MenuMain().m_nQuickLoadKey, 0x42);
}

}  // namespace
}  // namespace menu_main_test
