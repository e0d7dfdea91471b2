// The please-wait dialog on the booted game: the menu module loads it from
// the bundled layout, a menu screen shows it, and its checks, time-out and
// Cancel reach the screen through the game's frames and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuProgressDialog.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace progress_dialog_test {
namespace {

// A screen that records the dialog's calls is put in place of a bundled one, and the tests show
// the dialog from it and compare the recorded calls with elapsed game time. BootWaiting has to
// write the replacement layout before the game starts; Advance then moves the clock by whole
// frames and Escape sends the key. The last test does without that screen and reads the order of
// events from the host call log.
constexpr int kEsc = 1;

// A screen that waits on an operation: it counts what the dialog tells it.
class WaitingScreen : public UIMainMenuScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // Records without calling the base class, so a check leaves the dialog standing, while the two
  // handlers below pass their call on.
  void OnProgressDialogCheck(int typeCode) override { checks.push_back(typeCode); }
  // The call is recorded first and then handed to the base class, whose default closes the dialog;
  // without that the checks would go on after the time-out.
  void OnProgressDialogTimeOut(int typeCode) override {
    timeOuts.push_back(typeCode);
    UIMainMenuScreen::OnProgressDialogTimeOut(typeCode);
  }
  void OnProgressDialogCancel(int typeCode) override {
    cancels.push_back(typeCode);
    UIMainMenuScreen::OnProgressDialogCancel(typeCode);
  }
  // Each entry is the type code given when the dialog was shown, so the vectors prove both how
  // often a call came and for which operation.
  std::vector<int> checks, timeOuts, cancels;
};
CRTTIObject* CreateWaitingScreen() { return new WaitingScreen; }
CRTTI* WaitingScreen::GetNativeClass() {
  static CRTTI record("ProgressTestWaitingScreen", 0x2FF62, nullptr, &UIMainMenuScreen::s_RTTI, nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(WaitingScreen)), &CreateWaitingScreen);
  return &record;
}
// Builds the class record at load, so the layout written by BootWaiting can name the screen.
[[maybe_unused]] const CRTTI* const kWaitingScreenAtLoad = WaitingScreen::GetNativeClass();

class MenuProgressDialogGameTest : public menu_test::MenuGameFixture {
 protected:
  // The menus with the waiting screen shown; null when they do not stand.
  WaitingScreen* BootWaiting() {
    // The bundled files go in first and the test layout second; the other way round the copy could
    // overwrite it.
    CopyBundledData();
    WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui",
                  "screen(\"ProgressTestWaitingScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\n"
                  "frame(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
                  "element(\"UIButton\", \"ID_BACK\") {\n size(200.0, 40.0)\n focus()\n}\n");
    // The menu is stepped only if the game started; either failure gives null, which the tests
    // assert on.
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    Frames(60);
    Menu()->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
    Frames(60);
    return dynamic_cast<WaitingScreen*>(Menu()->GetUIScreen(g_MainMenuScreenIds.displayDevice));
  }
  // Runs whole frames until the clock has moved on by the given seconds, so it can overshoot by
  // part of a frame. The tiny margin keeps rounding from costing an extra frame, and the guard
  // ends the loop if the clock stands still.
  void Advance(double seconds) {
    const double end = engine::Tools().GetTime() + seconds - 1e-9;
    for (int guard = 0; guard < 100000 && engine::Tools().GetTime() < end; ++guard) Frames(1);
  }
  // Press and release are both queued before the one frame that handles them.
  void Escape() {
    engine::Devices().InjectKey(kEsc, true);
    engine::Devices().InjectKey(kEsc, false);
    Frames(1);
  }
  // Looked up on each call, because a rebuild of the menus may replace the dialog.
  static MenuProgressDialog* Dialog() { return dynamic_cast<MenuProgressDialog*>(Menu()->GetProgressDialog()); }
};

TEST_F(MenuProgressDialogGameTest, ChecksComeEveryPeriodAndTheTimeOutOnceThenNothing) {
  WaitingScreen* screen = BootWaiting();
  ASSERT_NE(screen, nullptr);
  MenuProgressDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  // The sign-in's timings.
  EXPECT_EQ(screen->ShowProgressDialogWithTimes(7, "&MenuProgressDlg_PleaseWait&", 0.2f, 20.0f), dialog);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_EQ(dialog->m_Question, L"Please wait...");
  EXPECT_NE(engine::ui::DumpUI().find("\"ImageDrum\" visible=1 texture=\"menu_drum\" material=\"sprite_Rotate.mat\""),
            std::string::npos)
      << engine::ui::DumpUI();
  EXPECT_EQ(dialog->m_YesText, L"Cancel");
  EXPECT_EQ(dialog->m_pOwner, screen);
  // Times since the dialog was shown, with the checks expected by then. At one check per 0.2 s,
  // 1.1 s gives five and 19.9 s gives 99, the last at 19.8. Each time lies midway between two
  // checks, so a frame more or less does not change the count.
  const std::pair<double, size_t> kChecks[] = {{0.1, 0}, {0.3, 1}, {1.1, 5}, {19.9, 99}};
  double at = 0.0;
  for (const auto& [until, count] : kChecks) {
    Advance(until - at);
    at = until;
    EXPECT_EQ(screen->checks.size(), count) << until;
  }
  EXPECT_TRUE(screen->timeOuts.empty());
  // Moves from 19.9 to 20.1 s, just past the 20 s time-out.
  Advance(0.2);
  EXPECT_EQ(screen->timeOuts, (std::vector<int>{7}));
  // The check due with the time-out finds the dialog gone.
  EXPECT_EQ(screen->checks.size(), 99u);
  // The screen's default closes the dialog; nothing more reaches it.
  EXPECT_FALSE(screen->IsProgressDialogShown());
  // Long enough for fifteen more checks if the timer were still running.
  Advance(3.0);
  EXPECT_EQ(screen->checks.size(), 99u);
  EXPECT_EQ(screen->timeOuts.size(), 1u);
  EXPECT_TRUE(screen->cancels.empty());
}

TEST_F(MenuProgressDialogGameTest, EscapeCancelsOnlyAfterTheFirstSecondAndNotWhileTheOwnerHoldsCancelOff) {
  WaitingScreen* screen = BootWaiting();
  ASSERT_NE(screen, nullptr);
  MenuProgressDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  screen->ShowProgressDialog(8, "&MenuProgressDlg_PleaseWait&");
  Advance(0.5);
  Escape();
  EXPECT_TRUE(screen->cancels.empty());
  EXPECT_FALSE(dialog->IsCancelEnabled());
  EXPECT_FALSE(dialog->FindElement("ButtonCancel")->IsVisible());
  // Now about 1.1 s after showing, past the first second in which Cancel is held off.
  Advance(0.6);
  EXPECT_TRUE(dialog->IsCancelEnabled());
  EXPECT_TRUE(dialog->FindElement("ButtonCancel")->IsVisible());
  dialog->m_bSuppressCancel = true;
  Escape();
  EXPECT_TRUE(screen->cancels.empty());
  EXPECT_TRUE(screen->IsProgressDialogShown());
  Advance(1.0);
  // Holding Cancel off does not stop the checks.
  EXPECT_FALSE(screen->checks.empty());
  dialog->m_bSuppressCancel = false;
  Escape();
  // Exactly one cancel: the two earlier Escapes were dropped, not kept for later.
  EXPECT_EQ(screen->cancels, (std::vector<int>{8}));
  EXPECT_FALSE(screen->IsProgressDialogShown());
  const size_t checks = screen->checks.size();
  Advance(12.0);
  EXPECT_EQ(screen->checks.size(), checks);
  EXPECT_TRUE(screen->timeOuts.empty());
}

TEST_F(MenuProgressDialogGameTest, StarsGrowToTwentyOneAndALaterTimeOutReplacesThePendingOne) {
  WaitingScreen* screen = BootWaiting();
  ASSERT_NE(screen, nullptr);
  MenuProgressDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  // A check period of zero means no checks, as the last line confirms. The time-out is 1 s and a
  // star is added every 0.1 s.
  screen->ShowProgressDialogEx(9, "&MenuProgressDlg_PleaseWait&", 0.0f, 1.0f, 0.1f, 0.0f);
  Advance(0.55);
  // Five updates in 0.55 s on top of the star it starts with make six.
  EXPECT_EQ(dialog->GetProgressText(), L"******");
  dialog->SetTimeOut(2.0f);
  // Reaches 1.55 s, when the first time-out, due at 1 s, would already have come.
  Advance(1.0);
  EXPECT_TRUE(screen->timeOuts.empty());
  // Twenty updates show twenty-one stars, the twenty-first goes back to one.
  Advance(0.4);
  EXPECT_EQ(dialog->GetProgressText(), std::wstring(20, L'*'));
  Advance(0.2);
  // At about 2.15 s the twenty-first update has come, so the count restarts at step 0, which shows
  // one star.
  EXPECT_EQ(dialog->GetProgressText(), L"*");
  EXPECT_EQ(dialog->GetProgressSteps(), 0);
  EXPECT_EQ(dialog->m_Title, L"*");
  Advance(0.5);
  EXPECT_EQ(screen->timeOuts, (std::vector<int>{9}));
  EXPECT_TRUE(screen->checks.empty());
}

// A change of the display mode rebuilds the menus, which takes a while: the
// please-wait dialog stands on the main menu in the frame drawn before it.
TEST_F(MenuProgressDialogGameTest, AResolutionChangeShowsThePleaseWaitDialogBeforeTheRebuild) {
  // Boots without BootWaiting, so the bundled screens stay as they are.
  CopyBundledData();
  ASSERT_TRUE(StartGame("-nologos"));
  KelvoMenu* menu = StepUntilMenuRuns();
  ASSERT_NE(menu, nullptr);
  Frames(60);
  // Cleared once the menus have settled, so the first matches below belong to the resolution
  // change.
  engine::HostCallLog().Clear();
  menu->SetResolution1024x768();
  Frames(2);
  const std::vector<std::string>& log = engine::HostCallLog().Entries();
  // Gives the position of the first match, or the log's size if there is none, which is why both
  // results are checked against the size before they are compared.
  const auto at = [&](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  const auto shown = at("UI::Shown MenuProgressDialogGame");
  const auto drawn = at("Display::DrawFrameNow");
  ASSERT_LT(shown, static_cast<long>(log.size())) << "the please-wait dialog never showed";
  ASSERT_LT(drawn, static_cast<long>(log.size()));
  EXPECT_LT(shown, drawn);
  // The rebuilt menus run on, without the dialog.
  Frames(60);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_FALSE(Dialog()->IsVisible());
  EXPECT_TRUE(menu->IsModuleActive());
}

}  // namespace
}  // namespace progress_dialog_test
