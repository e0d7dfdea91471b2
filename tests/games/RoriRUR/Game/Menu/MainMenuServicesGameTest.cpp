// The main-menu module's services on the booted race game: an invitation
// raised by the platform while the Oval race runs pauses the race into the
// in-game menu and asks over it; the urgent dialog's queue and the order of
// its answers; a change of the resolution that lands on the display options,
// counts down and reverts; input blocking with its releases and time-outs;
// the network game's forced end and the quit request.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Assert.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/RaceStart.h"

namespace main_menu_services_test {
namespace {

constexpr int kEnter = 28, kLeft = 203;

// Who asked an urgent question, and what the menu stood at as each answer came.
std::vector<std::string> g_askerEvents;
class UrgentAsker : public IGSObject {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  static void Note(const char* what) {
    auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
    g_askerEvents.push_back(std::string(what) + (menu && menu->GetUrgentDialogInfo() ? " held" : " released"));
  }
  void Shown() { Note("shown"); }
  void Yes() { Note("yes"); }
  void No() { Note("no"); }
};
CRTTI* UrgentAsker::GetNativeClass() {
  static CRTTI record("MainMenuServicesTestAsker", 0x2FF61, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(UrgentAsker)), nullptr);
  return &record;
}
void AskerShown(CRTTIObject* object) { static_cast<UrgentAsker*>(object)->Shown(); }
void AskerYes(CRTTIObject* object) { static_cast<UrgentAsker*>(object)->Yes(); }
void AskerNo(CRTTIObject* object) { static_cast<UrgentAsker*>(object)->No(); }
const CRTTIVoidMethod s_askerShown(UrgentAsker::GetNativeClass(), "Shown", &AskerShown);
const CRTTIVoidMethod s_askerYes(UrgentAsker::GetNativeClass(), "Yes", &AskerYes);
const CRTTIVoidMethod s_askerNo(UrgentAsker::GetNativeClass(), "No", &AskerNo);

class MainMenuServicesGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    g_askerEvents.clear();
  }
  void TearDown() override {
    g_bIntroStartScreenDone = false;
    asker.reset();
    MenuGameFixture::TearDown();
    g_askerEvents.clear();
  }
  static int LogCount(const std::string& entry) {
    int count = 0;
    for (const std::string& line : engine::HostCallLog().Entries()) count += line == entry ? 1 : 0;
    return count;
  }
  // An asker made once the game runs.
  UrgentAsker* Asker() {
    if (!asker) asker = std::make_unique<UrgentAsker>();
    return asker.get();
  }
  KelvoMenu* Boot(const std::string& switches) {
    CopyBundledData();
    if (!StartGame("-nologos " + switches)) return nullptr;
    Frames(1);
    RunThroughLoadingScreen();
    return Menu();
  }
  KelvoMenu* BootToMenu() { return Boot("") ? StepUntilMenuRuns() : nullptr; }
  void Settle() { Frames(60); }
  double Now() const { return g_pGame->GetTime(); }
  // Steps until the clock has moved on by `seconds` from `from`.
  void StepUntil(double from, double seconds) {
    for (int i = 0; i < 60 * 60 && Now() < from + seconds; ++i) Frames(1);
  }
  void PressKey(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  static bool Visible(int id) { return Menu() && id >= 0 && Menu()->IsUIScreenVisible(id); }
  // The first visible yes/no dialog of the menu, or null.
  static MenuYesNoDialogInfo* Question(int type) {
    auto* info = new MenuYesNoDialogInfo();
    info->m_nType = type;
    info->m_Title = L"Question";
    info->m_Question = L"Go on?";
    return info;
  }
  std::unique_ptr<UrgentAsker> asker;
};

// ---- the urgent dialog -----------------------------------------------------------------------

TEST_F(MainMenuServicesGameTest, AnInvitationDuringTheRacePausesIntoTheInGameMenuAndAsksOverIt) {
  ASSERT_NE(Boot("-level Oval"), nullptr);
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  ASSERT_TRUE(mode->IsRacing());
  KelvoMenu* menu = Menu();
  ASSERT_FALSE(menu->IsModuleActive());
  // A level given at start-up skips the intro: the player is taken to have
  // passed its start screen, as one who started the race from the menu has.
  g_bIntroStartScreenDone = true;

  CPlatformService& platform = engine::Platform();
  if (!platform.IsCurrentUserValid()) platform.SetCurrentUser(0);
  platform.RaiseInviteAccepted(std::vector<uint8_t>(engine::platform::kSessionRecordSize, 0),
                               platform.GetCurrentUser());
  Frames(1);
  EXPECT_TRUE(menu->IsUrgentDialogPending());
  // It waits for the pause, asking again every tenth of a second.
  for (int i = 0; i < 120 && menu->IsUrgentDialogPending(); ++i) Frames(1);
  ASSERT_FALSE(menu->IsUrgentDialogPending());
  EXPECT_TRUE(menu->IsModuleActive());
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds.inGame);
  EXPECT_TRUE(Visible(g_MainMenuScreenIds.inGame));
  MenuYesNoDialog* dialog = VisibleDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nType, 1);
  Settle();
  const std::string ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("Paused"), std::string::npos) << ui;
  EXPECT_NE(ui.find("Leave this race to ride online?"), std::string::npos) << ui;

  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->IsInviteReady());
  // The question offers "No" first; the player moves to "Yes" and takes it.
  EXPECT_EQ(dialog->GetFocusElement(), dialog->FindElement("ButtonNo", true));
  PressKey(kLeft);
  EXPECT_EQ(dialog->GetFocusElement(), dialog->FindElement("ButtonYes", true));
  PressKey(kEnter);
  Frames(2);
  // "Yes" took the invitation and the dialog is released.
  EXPECT_TRUE(game->IsInviteReady());
  EXPECT_EQ(menu->GetUrgentDialogInfo(), nullptr);
  Settle();
  EXPECT_EQ(VisibleDialog(), nullptr);
  g_bIntroStartScreenDone = false;
}

TEST_F(MainMenuServicesGameTest, AnswersRunTheAskersFunctorsOnEitherSideOfTheRelease) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  struct Case {
    bool yes;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {true, {"shown held", "yes held"}},
      {false, {"shown held", "no released"}},
  };
  for (const Case& test : cases) {
    g_askerEvents.clear();
    ASSERT_TRUE(menu->ShowYesNoDialog(40, L"Question", L"Go on?", Asker(), &s_askerShown, &s_askerYes, &s_askerNo));
    Frames(2);
    MenuYesNoDialog* dialog = VisibleDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pOwner, nullptr);
    if (test.yes) {
      dialog->m_pOwner->OnYesNoDialogYes(40, dialog);
    } else {
      dialog->m_pOwner->OnYesNoDialogNo(40, dialog);
    }
    Frames(2);
    EXPECT_EQ(g_askerEvents, test.events) << (test.yes ? "yes" : "no");
    EXPECT_EQ(menu->GetUrgentDialogInfo(), nullptr);
    EXPECT_FALSE(menu->IsUrgentDialogPending());
    Settle();
  }
}

TEST_F(MainMenuServicesGameTest, ASecondQueuedDialogReplacesTheFirstAfterOneAssertionReport) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  fs::crashlog::Capture capture;
  menu->QueueUrgentYesNoDialog(Question(41), {}, {}, {});
  EXPECT_EQ(capture.text().find("Assertion failed"), std::string::npos);
  menu->QueueUrgentYesNoDialog(Question(42), {}, {}, {});
  menu->QueueUrgentYesNoDialog(Question(43), {}, {}, {});
  const std::string log = capture.text();
  const size_t first = log.find("Assertion failed");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("Assertion failed", first + 1), std::string::npos) << log;
  EXPECT_NE(log.find(MainMenuModule::kUrgentAssertion), std::string::npos) << log;
  ASSERT_NE(menu->GetUrgentDialogInfo(), nullptr);
  EXPECT_EQ(menu->GetUrgentDialogInfo()->m_nType, 43);
  Frames(2);
  MenuYesNoDialog* dialog = VisibleDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nType, 43);
}

TEST_F(MainMenuServicesGameTest, CancellingAQueuedDialogReleasesItBeforeItShows) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  ASSERT_TRUE(menu->ShowYesNoDialog(44, L"Question", L"Go on?", Asker(), &s_askerShown, &s_askerYes, &s_askerNo));
  menu->CloseDialog();
  Frames(3);
  EXPECT_FALSE(menu->IsUrgentDialogPending());
  EXPECT_EQ(menu->GetUrgentDialogInfo(), nullptr);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_TRUE(g_askerEvents.empty());
}

// ---- the resolution --------------------------------------------------------------------------

TEST_F(MainMenuServicesGameTest, ANewResolutionLandsOnTheDisplayOptionsCountsDownAndReverts) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  const int start = engine::display::MakeMode(1280, 720);
  ASSERT_EQ(engine::display::GetDisplayMode(), start);
  EXPECT_EQ(menu->GetSavedDisplayMode(), start);
  const int drawn = engine::display::GetFramesDrawnNow();

  menu->SetResolution1024x768();
  Frames(1);
  EXPECT_EQ(g_pGame->GetScreenWidth(), 1024);
  EXPECT_EQ(g_pGame->GetScreenHeight(), 768);
  // The please-wait message was drawn before the reload.
  EXPECT_GT(engine::display::GetFramesDrawnNow(), drawn);
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds.optionsDisplay);
  EXPECT_EQ(menu->GetPreviousScreenId(), g_MainMenuScreenIds._UI_MAIN);
  MenuYesNoDialog* dialog = VisibleDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->m_nType, MainMenuModule::kDisplayChangeDialogType);
  const double shown = Now();
  std::string ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("Keep these display settings? They go back in 15"), std::string::npos) << ui;
  StepUntil(shown, 0.5);
  ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("Display"), std::string::npos) << ui;

  StepUntil(shown, 12.5);
  EXPECT_EQ(g_pGame->GetScreenWidth(), 1024);
  ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("They go back in 3"), std::string::npos) << ui;
  StepUntil(shown, 16.5);
  EXPECT_EQ(g_pGame->GetScreenWidth(), 1280);
  EXPECT_EQ(g_pGame->GetScreenHeight(), 720);
  EXPECT_EQ(engine::display::GetColourDepth(), 24);
  EXPECT_EQ(menu->GetSavedDisplayMode(), start);
  // Back on the display options of the old size, and nothing more to confirm.
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds.optionsDisplay);
  EXPECT_EQ(VisibleDialog(), nullptr);
}

TEST_F(MainMenuServicesGameTest, RevertingChoosesTheColourDepthTheDisplayOffers) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  struct Case {
    bool trueColour;
    int bits;
  };
  for (const Case& test : {Case{true, 24}, Case{false, 16}}) {
    engine::display::SetTrueColourDirect(test.trueColour);
    menu->SetResolution800x600();
    Frames(2);
    ASSERT_EQ(g_pGame->GetScreenWidth(), 800);
    // "No" on the question reverts at once.
    MenuYesNoDialog* dialog = VisibleDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pOwner, nullptr);
    dialog->m_pOwner->OnYesNoDialogNo(dialog->m_nType, dialog);
    Frames(2);
    EXPECT_EQ(g_pGame->GetScreenWidth(), 1280) << test.bits;
    EXPECT_EQ(engine::display::GetColourDepth(), test.bits);
    Settle();
  }
}

TEST_F(MainMenuServicesGameTest, AChangeBackToTheSavedModeAsksNothing) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  engine::display::RequestResolution(1280, 720);
  engine::display::ApplyVideoSettings();
  menu->OnChangeResolution();
  Frames(2);
  EXPECT_EQ(menu->GetCurrentScreenId(), g_MainMenuScreenIds.optionsDisplay);
  EXPECT_EQ(VisibleDialog(), nullptr);
}

// ---- input blocking --------------------------------------------------------------------------

TEST_F(MainMenuServicesGameTest, BlockedInputKeepsKeysFromTheMenuUntilItIsReleased) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  menu->BlockInput(false);
  EXPECT_EQ(menu->GetInputBlockMode(), MainMenuModule::kInputBlockedByScreen);
  EXPECT_FALSE(menu->AreInputsEnabled());
  // The release by its script name, as a screen schedules it.
  menu->CallMethodIn(menu->GetRTTI()->FindMethod("ReleaseDashboardMode"), 0.0f);
  Frames(1);
  EXPECT_EQ(menu->GetInputBlockMode(), MainMenuModule::kInputFree);
  EXPECT_TRUE(menu->AreInputsEnabled());

  // Blocked by the dashboard while it stays open: freed half a second later.
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  menu->BlockInput(true);
  ASSERT_TRUE(game->OnSystemUiOpened(0) || game->IsDashboardOpen());
  const double unblocked = Now();
  menu->UnblockInput();
  EXPECT_TRUE(menu->IsInputBlockedByDashboard());
  StepUntil(unblocked, 0.4);
  EXPECT_TRUE(menu->IsInputBlocked());
  StepUntil(unblocked, 0.6);
  EXPECT_FALSE(menu->IsInputBlocked());
}

TEST_F(MainMenuServicesGameTest, AnInputBlockTimeOutFreesTheHostOneSecondPastItsTimeAndRestarts) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  CDevices& devices = engine::Devices();
  for (int kind : {MainMenuModule::kFadeMenu, MainMenuModule::kFadeGame, MainMenuModule::kFadeSkippableMovie}) {
    devices.SetInputBlocked(true);
    const double start = Now();
    menu->StartInputBlockTimeout(kind, 2.0f);
    StepUntil(start, 1.5);
    // Started again: the wait counts from now.
    menu->StartInputBlockTimeout(kind, 2.0f);
    StepUntil(start, 3.2);
    EXPECT_TRUE(devices.IsInputBlocked()) << kind;
    StepUntil(start, 4.6);
    EXPECT_FALSE(devices.IsInputBlocked()) << kind;
  }
  // A cancelled one never fires; a kind without a fade window starts none.
  devices.SetInputBlocked(true);
  const double start = Now();
  menu->StartInputBlockTimeout(MainMenuModule::kFadeGame, 0.5f);
  menu->CancelInputBlockTimeout(MainMenuModule::kFadeGame);
  menu->StartInputBlockTimeout(3, 0.5f);
  StepUntil(start, 2.0);
  EXPECT_TRUE(devices.IsInputBlocked());
  devices.SetInputBlocked(false);
}

// ---- network games and quitting --------------------------------------------------------------

TEST_F(MainMenuServicesGameTest, AForcedEndOfTheNetworkGameWaitsItsDelayAndCanBeCancelled) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  engine::HostCallLog().Clear();
  menu->ScheduleForceDestroyNetworkGame(1.0f);
  EXPECT_TRUE(menu->IsForceDestroyNetworkGamePending());
  menu->CancelForceDestroyNetworkGame();
  const double start = Now();
  StepUntil(start, 1.5);
  EXPECT_FALSE(menu->IsForceDestroyNetworkGamePending());

  menu->ScheduleForceDestroyNetworkGame(1.0f);
  StepUntil(Now(), 0.5);
  EXPECT_TRUE(menu->IsForceDestroyNetworkGamePending());
  StepUntil(Now(), 0.7);
  EXPECT_FALSE(menu->IsForceDestroyNetworkGamePending());
}

TEST_F(MainMenuServicesGameTest, AQuitRequestSavesAndEndsTheGameAtTheFramesEnd) {
  KelvoMenu* menu = BootToMenu();
  ASSERT_NE(menu, nullptr);
  Settle();
  engine::HostCallLog().Clear();
  // Nothing asked: nothing ends.
  menu->QuitIfRequested();
  Frames(1);
  EXPECT_EQ(LogCount("IGame::ExitGame"), 0);
  // Away from the main menu the game's quit is kept as a request, which ends
  // the game once the player's answer says so.
  menu->HideMenuScreens(true);
  Frames(1);
  EXPECT_FALSE(g_pGame->TryQuit());
  EXPECT_TRUE(menu->IsQuitRequested());
  menu->QuitIfRequested();
  EXPECT_EQ(LogCount("IGame::ExitGame"), 0);
  Frames(1);
  EXPECT_EQ(LogCount("IGame::ExitGame"), 1);
}

}  // namespace
}  // namespace main_menu_services_test
