// The race game's main menu on the booted game: it stands over the race's
// background with its version line and single player focused; the
// developer's buttons only with a developer's configuration; a button
// hands its screen the right data; leaderboards answer by the player's
// online state; a network error left from the last game is told once; a
// running custom tournament moves on as the menu shows; the focus never
// stays on a hidden button; and the race chosen starts through "LoadLevel".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Tournaments/CustomTournamentState.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"
#include "ui/Menus/EventSeries.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace kelvo_main_menu_test {
namespace {

using namespace front_end_test;

// The screen a button opens, standing in for screens of later work: it keeps
// what the switch handed it.
class DataProbeScreen : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<DataProbeScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Keeps the value and the bare fact that data came. Both are needed, because received is -1 for
  // null data as well as for data that is no integer.
  void Show(void* data) override {
    ++shows;
    auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
    received = value ? value->m_Value : -1;
    // True for any non-null pointer, even one that is not a UIDataInt.
    gotData = data != nullptr;
    UIMainMenuScreen::Show(nullptr);
  }
  int shows = 0;
  // Also -1 before the first show, so a test has to wait for shows to rise before it reads this.
  int received = -1;
  bool gotData = false;
};
CRTTIGameScript<DataProbeScreen> DataProbeScreen::s_RTTI("FrontEndDataProbeScreen", 0x2FF8A, &NoRTTIFields,
                                                         &UIMainMenuScreen::s_RTTI);

// The screen name has to match the one registered just above. The layout needs no more than one
// focusable button to stand as a screen.
constexpr const char* kProbeLayout =
    "screen(\"FrontEndDataProbeScreen\")\n"
    "element(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n  focus()\n}\n";

class KelvoMainMenuGameTest : public FrontEndFixture {
 protected:
  // Both records are globals that outlive a test. Without the reset, developer options or a
  // running tournament would carry over into the next test in the same process.
  void TearDown() override {
    g_DeveloperOptions = DeveloperOptions{};
    CustomTournamentState() = CustomTournamentRecord{};
    FrontEndFixture::TearDown();
  }
  // Null when the name is missing or the element is no button, so tests assert on it where the
  // button itself is in question.
  static UIButton* Button(KelvoMainMenu* menu, const char* name) {
    return dynamic_cast<UIButton*>(menu->FindElement(name, true));
  }
  // An empty string stands for a missing label as well as for an empty one. Comparing with the
  // expected text catches both.
  static std::wstring Label(UIButton* button) {
    auto* label = dynamic_cast<IUIText*>(button->FindElement("Label", true));
    return label ? label->GetShownText() : L"";
  }
  // Goes straight to the handler, so neither focus nor the enabled state plays a part. Tests about
  // the player's own path use PressKey instead.
  static void Press(KelvoMainMenu* menu, const char* name) { menu->OnButtonPressed(Button(menu, name), 0); }
  // Counts log entries that contain the name, starting at a log size the caller noted earlier.
  // With 10 entries noted and 12 now, just the last two are looked at.
  static int SoundsPlayed(const char* name, size_t from) {
    int count = 0;
    const auto& log = engine::Sound().GetLog();
    for (size_t i = from; i < log.size(); ++i) count += log[i].find(name) != std::string::npos ? 1 : 0;
    return count;
  }
  static DataProbeScreen* Probe(const char* layout) {
    return dynamic_cast<DataProbeScreen*>(Menu()->GetUIScreen(Menu()->GetMenuScreenId(layout), false));
  }
};

TEST_F(KelvoMainMenuGameTest, TheLauncherBootsIntoTheRaceMainMenuOverItsBackgroundWithTheVersionAndSinglePlayerFocused) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoMainMenu \"MenuMain\" layout \"data\\menu\\scr\\MenuMain.xui\" focus "
                      "\"MenuMain/ID_BUTTONS/ID_SINGLEPLAYER\""),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("class KelvoMenuBackground"), std::string::npos) << dump;
  ASSERT_NE(menu->m_pVersionIdText, nullptr);
  // Both sides are compared as wide strings by content, so the expected text follows the version
  // constant and needs no change when that does.
  EXPECT_EQ(menu->m_pVersionIdText->GetShownText(), std::wstring(GetGameVersionText(MenuMain::kVersion).c_str()));
  // Without a developer's configuration the developer's buttons stay out.
  for (const char* name : {"ID_QUICKEVENT", "ID_TIMEATTACK", "ID_UNLOCKQUADS", "ID_LIVEPARTY", "ID_DLC"}) {
    ASSERT_NE(Button(menu, name), nullptr) << name;
    EXPECT_FALSE(Button(menu, name)->IsVisible()) << name;
    EXPECT_FALSE(Button(menu, name)->IsEnabled()) << name;
  }
  for (const char* name : {"ID_SINGLEPLAYER", "ID_MULTIPLAYER", "ID_LEADERBOARDS", "ID_ACHIEVEMENTS", "ID_OPTIONS"}) {
    EXPECT_TRUE(Button(menu, name)->IsVisible() && Button(menu, name)->IsEnabled()) << name;
  }
  // The logo's entrance played on the background's frames.
  KelvoMenuBackground* background = Background();
  ASSERT_NE(background, nullptr);
  IUIElement* top = background->FindElement("BKG_FRAME_TOP", true);
  ASSERT_NE(top, nullptr);
  // A threshold instead of exactly 1, so the check does not depend on the very last step of the
  // entrance.
  EXPECT_GT(top->GetOpacity(), 0.9f);
  EXPECT_TRUE(background->FindElement("MenuTarskLogo", true)->IsVisible());
}

// Follows the keyboard path in both directions and takes a fresh log mark for each, so a sound
// missing one way cannot be hidden by a double one the other way.
TEST_F(KelvoMainMenuGameTest, DownToOptionsEnterAndBackComeBackWithOneWhooshEachWay) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  const size_t from = engine::Sound().GetLog().size();
  // Five buttons are shown without a developer's configuration, with the focus on the first. Four
  // steps therefore reach the last, provided no hidden button takes a step.
  for (int i = 0; i < 4; ++i) PressKey(kDown);
  ASSERT_EQ(FocusName(menu), "ID_OPTIONS") << "the hidden developer's buttons are stepped over";
  PressKey(kEnter);
  const int options = Menu()->GetMenuScreenId("GameOptionsMenu.xui");
  ASSERT_TRUE(StepUntil([options] { return IsUIScreenVisibleAndIdle(options); }));
  EXPECT_EQ(SoundsPlayed(UIMainMenuScreen::kWhooshSound, from), 1);
  const size_t back = engine::Sound().GetLog().size();
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }));
  EXPECT_EQ(SoundsPlayed(UIMainMenuScreen::kWhooshSound, back), 1);
  // The menu has to remember the button the player left from instead of going back to its default,
  // single player.
  EXPECT_EQ(FocusName(menu), "ID_OPTIONS");
}

// The same walk as the test before, but driven by recorded input, so no key is pressed from here
// and the test can only wait for each stage.
TEST_F(KelvoMainMenuGameTest, TheBundledRecordingWalksToOptionsAndBackWithAWhooshEachWay) {
  // Its waits are "frame N" lines: N frames from one line.
  const size_t from = engine::Sound().GetLog().size();
  KelvoMainMenu* menu = BootToMainMenu("-nologos -input=Data/Recordings/MenuOptionsBack.rec -play");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kPlaying);
  const int options = Menu()->GetMenuScreenId("GameOptionsMenu.xui");
  ASSERT_TRUE(StepUntil([options] { return IsUIScreenVisibleAndIdle(options); }));
  EXPECT_EQ(SoundsPlayed(UIMainMenuScreen::kWhooshSound, from), 1);
  // The capture mode falls back to kNone when the recording runs out. Waiting for that first means
  // the return to the menu is checked after the last recorded input.
  ASSERT_TRUE(StepUntil([] { return engine::capture::Capture().mode == engine::capture::Mode::kNone; }));
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }));
  // Counted from the same mark as before, so the 2 is the way there plus the way back.
  EXPECT_EQ(SoundsPlayed(UIMainMenuScreen::kWhooshSound, from), 2);
  EXPECT_EQ(FocusName(menu), "ID_OPTIONS");
}

// The ask works as a timer that ends by setting a flag. The test steps around the two-second limit
// from both asks, then checks that the flag can be cleared and set by hand.
TEST_F(KelvoMainMenuGameTest, AJoinOnInviteAskedForWhileTheMenuIsAwayStandsTwoSecondsLaterAndTheLastAskCounts) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(OpenOptions(menu));
  const int options = Menu()->GetMenuScreenId("GameOptionsMenu.xui");
  ASSERT_FALSE(menu->IsVisible());
  // Lets the test wait in seconds while the fixture still runs the game frame by frame.
  ui_driver::UIDriver ui([this](int frames) { Frames(frames); });
  menu->ScheduleJoinOnInvite();
  // 1.5 seconds is short of the two-second limit, so the flag must still be clear.
  ui.Advance(1.5);
  EXPECT_FALSE(menu->m_bJoinOnInviteOnNextShow);
  // Asked again: two seconds from now, not from the first ask.
  menu->ScheduleJoinOnInvite();
  // Now 2.5 seconds after the first ask but 1.0 after the second. A timer that had not been
  // restarted would have set the flag by now.
  ui.Advance(1.0);
  EXPECT_FALSE(menu->m_bJoinOnInviteOnNextShow) << "the first ask no longer counts";
  // 2.1 seconds after the second ask, just past the limit.
  ui.Advance(1.1);
  EXPECT_TRUE(menu->m_bJoinOnInviteOnNextShow);
  // Cleared, it stays clear: the ask came once.
  menu->SetJoinOnInviteAllowed(false);
  EXPECT_FALSE(menu->m_bJoinOnInviteOnNextShow);
  // Longer than the full delay, so an ask that was still pending or repeating would set the flag
  // again in this time.
  ui.Advance(3.0);
  EXPECT_FALSE(menu->m_bJoinOnInviteOnNextShow);
  // Allowed again, the flag only stands: nothing joins from here.
  menu->SetJoinOnInviteAllowed(true);
  EXPECT_TRUE(menu->m_bJoinOnInviteOnNextShow);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(options));
}

TEST_F(KelvoMainMenuGameTest, QuickEventHandsTheEventScreenZeroAndTimeAttackNothing) {
  // Written before the boot, because the buttons are expected to be there as soon as the menu
  // stands.
  WriteDataFile("debugconf.scr",
                "!UseDeveloperKeys()\nUseDeveloperKeys()\n!EnableQuickEventButton(i)\n!EnableTimeAttackButton(i)\nEnableQuickEventButton(1)\n"
                "EnableTimeAttackButton(1)\n");
  WriteDataFile("Data/menu/scr/GameEventMenu.xui", kProbeLayout);
  WriteDataFile("Data/menu/scr/GameTimeAttackMenu.xui", kProbeLayout);
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Button(menu, "ID_QUICKEVENT")->IsVisible());
  ASSERT_TRUE(Button(menu, "ID_TIMEATTACK")->IsEnabled());
  Press(menu, "ID_QUICKEVENT");
  // The probe may not exist until the switch makes it, so the lookup is tested before the counter
  // is read.
  ASSERT_TRUE(StepUntil([] { return Probe("GameEventMenu.xui") && Probe("GameEventMenu.xui")->shows > 0; }));
  EXPECT_TRUE(Probe("GameEventMenu.xui")->gotData);
  // Zero is a real value here: missing data would have left -1.
  EXPECT_EQ(Probe("GameEventMenu.xui")->received, 0);
  Menu()->ShowMenuScreen(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }));
  Press(menu, "ID_TIMEATTACK");
  ASSERT_TRUE(StepUntil([] { return Probe("GameTimeAttackMenu.xui") && Probe("GameTimeAttackMenu.xui")->shows > 0; }));
  // False is also the starting value, but the wait above has proved that Show ran, so it means
  // that null was handed over.
  EXPECT_FALSE(Probe("GameTimeAttackMenu.xui")->gotData);
}

// Goes from the race's menu to the framework's own and on to the online hub. Two different screens
// are in play, each with its own id, so the test checks that one replaced the other.
TEST_F(KelvoMainMenuGameTest, TheFrameworksMainMenuOpensFromItsDeveloperButtonAndLeadsToTheOnlineHub) {
  constexpr int kRight = 205;
  WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  UIButton* framework = Button(menu, "ID_FRAMEWORK");
  ASSERT_NE(framework, nullptr);
  EXPECT_TRUE(framework->IsVisible() && framework->IsEnabled());
  EXPECT_EQ(Label(framework), L"Framework menus");
  // The player's path: right of single player, then Enter.
  ASSERT_EQ(FocusName(menu), "ID_SINGLEPLAYER");
  PressKey(kRight);
  ASSERT_EQ(FocusName(menu), "ID_FRAMEWORK");
  PressKey(kEnter);
  // Read after the boot, and captured by value in the wait below.
  const int frameworkMain = g_MainMenuScreenIds.frameworkMain;
  ASSERT_GE(frameworkMain, 0);
  ASSERT_TRUE(StepUntil([frameworkMain] { return IsUIScreenVisibleAndIdle(frameworkMain); }));
  // The race's menu must have given way, not just been covered.
  EXPECT_FALSE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN));
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuMain \"FrameworkMenuMain\" layout \"data\\menu\\scr\\FrameworkMenuMain.xui\""),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("text=\"Framework menus\""), std::string::npos) << dump;
  // Its multiplayer button opens the framework's online hub.
  auto* frameworkMenu = dynamic_cast<MenuMain*>(Menu()->GetUIScreen(frameworkMain, false));
  ASSERT_NE(frameworkMenu, nullptr);
  // Pressed through the handler, as the button's place in the focus order does not matter here.
  frameworkMenu->OnButtonPressed(dynamic_cast<UIButton*>(frameworkMenu->FindElement("B_Multiplayer", true)), 0);
  const int online = g_MainMenuScreenIds._UI_MPL;
  EXPECT_TRUE(StepUntil([online] { return IsUIScreenVisibleAndIdle(online); }));
}

TEST_F(KelvoMainMenuGameTest, WithoutTheDeveloperKeysTheFrameworksButtonStaysHiddenAndRightLeadsNowhere) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  UIButton* framework = Button(menu, "ID_FRAMEWORK");
  ASSERT_NE(framework, nullptr);
  EXPECT_FALSE(framework->IsVisible());
  EXPECT_FALSE(framework->IsEnabled());
  ASSERT_EQ(FocusName(menu), "ID_SINGLEPLAYER");
  // The same key that reaches the framework's button when the developer keys are on. With the
  // button hidden, the focus has to stay where it is.
  PressKey(205);
  EXPECT_EQ(FocusName(menu), "ID_SINGLEPLAYER");
}

TEST_F(KelvoMainMenuGameTest, UnlockAllQuadsUnlocksEveryVehicleInListOrderAndStaysVisibleButDisabled) {
  WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n!EnableUnlockAllQuadsButton(i)\nEnableUnlockAllQuadsButton(1)\n");
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  UIButton* unlock = Button(menu, "ID_UNLOCKQUADS");
  ASSERT_TRUE(unlock->IsVisible() && unlock->IsEnabled());
  EXPECT_EQ(Label(unlock), L"Unlock all quads");
  GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_FALSE(garage->m_Vehicles.empty());
  // Gives each vehicle a known locked state, so what is read later comes from the press. The third
  // vehicle, for example, goes from flag 0 and order 99 to flag 1 and order 2.
  for (VehicleSetup& vehicle : garage->m_Vehicles) vehicle.flags[0] = 0, vehicle.unlockOrder = 99;
  Press(menu, "ID_UNLOCKQUADS");
  Frames(2);
  for (size_t i = 0; i < garage->m_Vehicles.size(); ++i) {
    EXPECT_EQ(garage->m_Vehicles[i].flags[0], 1) << i;
    EXPECT_EQ(garage->m_Vehicles[i].unlockOrder, static_cast<int>(i)) << i;
  }
  EXPECT_TRUE(unlock->IsVisible());
  // The button works once: it stays in view with a new label that tells the result, but can no
  // longer be chosen.
  EXPECT_FALSE(unlock->IsEnabled());
  EXPECT_EQ(Label(unlock), L"All quads unlocked");
}

TEST_F(KelvoMainMenuGameTest, LeaderboardsRestrictedOrSignedOutTellWhyAndStayOnTheMenu) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  struct Case {
    bool restricted, signedIn;
    const char* key;
  };
  // Each case sets both conditions, so nothing carries over from the one before. The first player
  // is signed in but restricted, the second unrestricted but signed out, so each text has a single
  // cause.
  for (const Case& c : {Case{true, true, "&Dlg_RatingRestriction_Info&"}, Case{false, false, "&Leaderboards_LiveNeed&"}}) {
    engine::Platform().SetRatingRestricted(c.restricted);
    engine::Platform().SetSignedIn(engine::Platform().GetCurrentUser(), c.signedIn);
    Press(menu, "ID_LEADERBOARDS");
    ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; })) << c.key;
    EXPECT_EQ(VisibleDialog()->m_nType, KelvoMainMenu::kDlgNotice);
    // The expected text goes through the same translation as the dialog's, so the check holds in
    // whichever language the game runs.
    EXPECT_EQ(VisibleDialog()->m_Question, std::wstring(g_pTools->TranslateText(c.key).c_str())) << c.key;
    // Closed before the next round, or its wait would be met by the old dialog.
    CloseDialog();
    EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  }
}

// Follows an error from its arrival, through the time it waits in the game, to the dialog that
// uses it up. The value -1 means that no error is waiting.
TEST_F(KelvoMainMenuGameTest, ANetworkErrorLeftFromTheLastGameIsToldOnceWithItsOwnTextForCodesFourAndTen) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  struct Case {
    int code;
    std::string key;
  };
  // Codes 4 and 10 have keys of their own. Code 7 stands for the rest, whose key comes from the
  // general lookup.
  const Case cases[] = {{4, "&NotEnoughPlayers&"},
                        {10, "&NetError_Client_ServerClosed_Sold&"},
                        {7, BrimelGame::NetworkErrorTextKey(7)}};
  for (const Case& c : cases) {
    // Nobody signed in: the error waits for the main menu's next showing.
    engine::Platform().SetCurrentUser(-1);
    game->OnNetworkError(c.code, "");
    // The result is not checked here, because the assertion on the next line reports a timeout
    // together with the code actually found.
    StepUntil([game] { return game->GetLastUnhandledNetError() != -1; }, 120);
    ASSERT_EQ(game->GetLastUnhandledNetError(), c.code);
    // The player has to be back before the menu is shown again, since that showing is the one that
    // tells the error.
    engine::Platform().SetCurrentUser(0);
    LeaveAndComeBack(menu);
    ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; })) << c.code;
    EXPECT_EQ(VisibleDialog()->m_nType, KelvoMainMenu::kDlgNetworkError);
    EXPECT_EQ(VisibleDialog()->m_Question, std::wstring(g_pTools->TranslateText(c.key.c_str()).c_str())) << c.code;
    EXPECT_EQ(game->GetLastUnhandledNetError(), -1) << "told once";
    CloseDialog();
  }
  // Nothing left: the next showing tells nothing.
  LeaveAndComeBack(menu);
  // Allows a dialog that should not come some time to appear.
  Frames(30);
  EXPECT_EQ(VisibleDialog(), nullptr);
}

TEST_F(KelvoMainMenuGameTest, AHiddenFocusedButtonHandsTheFocusToSinglePlayerAndTheDashboardKeepsTheHintsUnfocusable) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  PressKey(kDown);
  ASSERT_EQ(FocusName(menu), "ID_MULTIPLAYER");
  // Hides the button behind the menu's back while it holds the focus, which is the state the menu
  // has to repair.
  Button(menu, "ID_MULTIPLAYER")->SetVisible(false);
  // A single frame is enough, so the repair belongs to the menu's regular update and needs no new
  // showing.
  Frames(1);
  EXPECT_EQ(FocusName(menu), "ID_SINGLEPLAYER");
  // Over the sign-in dashboard the hint bar takes no focus, until it closes.
  EXPECT_TRUE(menu->HintButtonsCanFocus());
  menu->ShowProfileDashboard();
  EXPECT_FALSE(menu->HintButtonsCanFocus());
  menu->OnProfileDashboardClosed();
  EXPECT_TRUE(menu->HintButtonsCanFocus());
}

// Calls the step function directly with a race count of its own, so the rules for moving on are
// tested without booting the menu.
TEST_F(KelvoMainMenuGameTest, ARunningCustomTournamentMovesOnAndEndsAfterItsLastRace) {
  CustomTournamentRecord& state = CustomTournamentState();
  // A marker that is only compared. It points at no real vehicle, so nothing may read through it.
  CarInfo* const remembered = reinterpret_cast<CarInfo*>(&state);
  // Rebuilds the whole record for each case, so none depends on the one before. The current
  // vehicle is cleared so that bringing back the remembered one can be seen.
  auto start = [&state, remembered](int race) {
    state = CustomTournamentRecord{};
    state.active = true;
    state.currentRace = race;
    state.races = {{"Data/Maps/Oval/Oval_StartProp.scr", 0}};
    state.mutators = {"NoCollisions"};
    state.rememberedCar = remembered;
    g_KelvoLogic.currentCar = nullptr;
  };
  // Before the last race: the next one, and the lost vehicle comes back.
  start(0);
  // From race 0 of 3 the next is 1, which is still below 3, so the tournament goes on and keeps
  // its choices. The count comes from the argument, not from the single entry in races.
  AdvanceCustomTournament(3);
  EXPECT_EQ(state.currentRace, 1);
  EXPECT_EQ(state.races.size(), 1u);
  EXPECT_EQ(g_KelvoLogic.currentCar, remembered);
  // After the last: back to the first with nothing chosen, the vehicle as it is.
  start(2);
  // From race 2 of 3 the next would be 3, which equals the count, so the tournament is over and
  // the index returns to 0.
  AdvanceCustomTournament(3);
  EXPECT_EQ(state.currentRace, 0);
  EXPECT_TRUE(state.races.empty());
  EXPECT_TRUE(state.mutators.empty());
  // A remembered vehicle was there, but the end of the tournament does not bring it back.
  EXPECT_EQ(g_KelvoLogic.currentCar, nullptr);
  // Not running: nothing moves.
  start(1);
  state.active = false;
  AdvanceCustomTournament(3);
  // The index would have become 2 had the tournament been running.
  EXPECT_EQ(state.currentRace, 1);
  EXPECT_EQ(g_KelvoLogic.currentCar, nullptr);
}

// Checks that showing the menu is what triggers the step, using whatever race count the game
// reports at that moment.
TEST_F(KelvoMainMenuGameTest, TheMainMenuMovesTheRunningTournamentOnEachTimeItShows) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  CustomTournamentRecord& state = CustomTournamentState();
  state.active = true;
  state.currentRace = 0;
  state.races = {{"Data/Maps/Oval/Oval_StartProp.scr", 0}, {"Data/Maps/Oval/Oval_StartProp.scr", 1}};
  // Taken before the menu is left, so the expectations below follow the count in force when the
  // menu shows again.
  const int races = GetEventRaceCount();
  LeaveAndComeBack(menu);
  // The menu has no series remembered outside a race: one race is the end.
  EXPECT_EQ(state.currentRace, races > 1 ? 1 : 0);
  // An index of 0 looks the same as one never moved. The emptied list tells a finished tournament
  // from an untouched one.
  EXPECT_EQ(state.races.empty(), races <= 1);
}

TEST_F(KelvoMainMenuGameTest, AScreenWhoseLayoutIsMissingAndARaceWhoseMapIsMissingLeaveThePlayerOnTheMenu) {
  // The achievements screen taken out of the data: the menu stays, nothing
  // leaves it.
  CopyBundledData();
  // Removed from the test's own copy before the game starts, which is why the usual boot helper is
  // not used. remove returns false when the file is not there, so a changed layout name fails here
  // instead of passing unnoticed.
  ASSERT_TRUE(std::filesystem::remove(dir_ / "data/Data/menu/scr/GameAchievementMenu.xui"));
  ASSERT_TRUE(StartGame("-nologos") && StepUntilMenuRuns());
  // A timeout is not reported at this point. The checks after the press would show that the menu
  // does not stand.
  StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
  KelvoMainMenu* menu = Main();
  ASSERT_NE(menu, nullptr);
  Press(menu, "ID_ACHIEVEMENTS");
  // Long enough for a switch to have begun, had the press started one.
  Frames(60);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN));
  // A race whose start script is not there is refused before any load.
  RaceInfo missing;
  missing.m_StartScript = "Data/Maps/Nowhere/Nowhere_StartProp.scr";
  // Points at a local object, so it is set back to null right after the call, before further
  // frames run and before the object goes out of scope.
  g_KelvoLogic.currentRace = &missing;
  menu->LoadLevel();
  g_KelvoLogic.currentRace = nullptr;
  Frames(30);
  // No module and no race mode: the refusal came before either was made, so there is nothing to
  // undo.
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_EQ(CurrentRaceMode(), nullptr);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
}

// Covers the whole way from a chosen race to a running one. The race has to be in place before
// LoadLevel is invoked, because the call itself takes no argument.
TEST_F(KelvoMainMenuGameTest, TheRaceChosenStartsThroughLoadLevelByNameAndTheOvalRaces) {
  KelvoMainMenu* menu = BootToMainMenu();
  ASSERT_NE(menu, nullptr);
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  ASSERT_NE(logic, nullptr);
  RaceInfo* oval = nullptr;
  // Stops at the first match. Races are found by script name, so the test does not depend on their
  // order in the record.
  for (int i = 0; i < logic->GetRaceCount() && !oval; ++i) {
    RaceInfo* race = logic->GetRace(i);
    if (race && race->m_StartScript.find("Oval_StartProp") != std::string::npos) oval = race;
  }
  ASSERT_NE(oval, nullptr);
  g_KelvoLogic.currentRace = oval;
  // Looked up by its name in the class's RTTI instead of called as a C++ method, so a missing
  // registration fails here.
  const CRTTIVoidMethod* load = menu->GetRTTI()->FindMethod("LoadLevel");
  ASSERT_NE(load, nullptr);
  load->Invoke(menu);
  GameModeKelvo* mode = nullptr;
  // The wait stores the mode it finds, so the lines after it use the same pointer that ended the
  // wait. Loading a race takes longer than a menu switch, hence the separate frame limit.
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit));
  // The mode exists before the race has begun, so frames go on running until the racing state is
  // reached.
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  EXPECT_TRUE(mode->IsRacing());
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  // Confirms that the level loaded belongs to the race chosen, and not merely that some race
  // started.
  EXPECT_NE(std::string(g_BrimelGameState.activeGameModule->GetLevelFileName()).find("Oval"), std::string::npos);
}

}  // namespace
}  // namespace kelvo_main_menu_test
