// The profile dashboard's screen base on the booted Oval: a module that is
// a dashboard hears the screen's back presses, its moves and its dialogs'
// answers; a leaving screen hears no message of its controls; the hint
// buttons stand by the common overlay's measures, or by the spacing alone
// without one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Menu/Screens/DashboardScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"
#include "platform/engine/core/object_manager.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace dashboard_screen_test {
namespace {

// Boots a race with a one-screen menu made from an in-memory layout, then drives that screen with
// keys and direct calls. What the screen reports goes through IDashboardScreenHost to the test
// module, which appends a short string to its calls list. Tests compare the whole list, so a
// missing, extra or reordered event fails. Each test calls Boot first, since it fills module,
// screenId and ui and empties the list.
constexpr int kEnter = 28, kEscape = 1;

class TestDashboardModule : public MenuModule, public IDashboardScreenHost {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void PushScreen(int id, IUIScreen*, void*) override { calls.push_back("push " + std::to_string(id)); }
  void PopScreen(int target, IUIScreen*, void*) override { calls.push_back("pop " + std::to_string(target)); }
  void OnScreenTransOutStart(IUIScreen*) override { calls.push_back("out start"); }
  void OnScreenTransOutEnd(IUIScreen*) override { calls.push_back("out end"); }
  void OnMessageBoxFirstButton(int code) override { calls.push_back("yes " + std::to_string(code)); }
  void OnMessageBoxSecondButton(int code) override { calls.push_back("no " + std::to_string(code)); }
  std::vector<std::string> calls;
};
CRTTIObject* CreateTestDashboardModule() { return new TestDashboardModule; }
CRTTI* TestDashboardModule::GetNativeClass() {
  // Being a function-local static, the record is built on the first call, whichever caller comes
  // first, and the same address is returned afterwards.
  static CRTTI record("TestDashboardModule", 0x2FE9A, nullptr, &MenuModule::s_RTTI, nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(TestDashboardModule)), &CreateTestDashboardModule);
  return &record;
}
[[maybe_unused]] const CRTTI* const kModuleAtLoad = TestDashboardModule::GetNativeClass();

// A dashboard screen whose hints are its back button, an empty place and a second button.
class HintedDashboardScreen : public UIDashboardScreen {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void GetHintButtons(std::vector<UIButton*>& list) override {
    // The list has three entries even when a cast or the element lookup yields null, so its size
    // says nothing about how many buttons were found.
    list = {dynamic_cast<UIButton*>(m_pBackButton), nullptr, dynamic_cast<UIButton*>(FindElement("B_Other"))};
  }
  void OnHintButtonsLaidOut(const std::vector<UIButton*>& list) override { laidOut = list.size(); }
  size_t laidOut = 0;
};
CRTTIObject* CreateHintedDashboardScreen() { return new HintedDashboardScreen; }
CRTTI* HintedDashboardScreen::GetNativeClass() {
  // The name here must match the one in the screen(...) line of kLayout, which refers to the class
  // by that string alone.
  static CRTTI record("TestHintedDashboardScreen", 0x2FE9B, nullptr, &UIDashboardScreen::s_RTTI, nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(HintedDashboardScreen)), &CreateHintedDashboardScreen);
  return &record;
}
// Builds the record during static initialization. Boot never calls this GetNativeClass itself, so
// without this line the record would not exist when the layout names the class.
[[maybe_unused]] const CRTTI* const kScreenAtLoad = HintedDashboardScreen::GetNativeClass();

// B_Back holds the focus, so a plain Enter presses it. Its width of 200 differs from B_Other's
// 150, which shows whose width moves the next hint.
constexpr const char* kLayout =
    "screen(\"TestHintedDashboardScreen\")\n"
    "frame(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\nframe(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
    "element(\"UIButton\", \"B_Back\") {\n size(200.0, 40.0)\n focus()\n}\n"
    "element(\"UIButton\", \"B_Other\") {\n pos(0.0, 100.0)\n size(150.0, 40.0)\n}\n";

class DashboardScreenGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    menu_test::ResetMenuSharedState();
  }
  void TearDown() override {
    // This global is reset here rather than at the end of the test that sets it, because a failed
    // ASSERT leaves the test body early while TearDown still runs.
    g_DeveloperOptions.ForceGamepadInput = false;
    // The driver's callback captures this fixture and runs its frames, so it is dropped before the
    // base fixture is torn down.
    ui.reset();
    menu_test::ResetMenuSharedState();
    OvalRaceFixture::TearDown();
  }
  // Returns null when the boot, the module's creation or the final cast fails, so callers assert
  // the result before using it or the fixture's members.
  HintedDashboardScreen* Boot() {
    ownDataFiles.emplace_back("Data/menu/scr/TestDashboard.xui", kLayout);
    if (!BootOval(1, 1)) return nullptr;
    RunThroughIntroFilm();
    module = dynamic_cast<TestDashboardModule*>(
        engine::ObjectManager().CreateObject(TestDashboardModule::GetNativeClass(), nullptr));
    if (!module) return nullptr;
    RegisterUINamedFrames(module);
    module->InitUI();
    module->LoadDialogScreens();
    module->BindUIScreens();
    screenId = module->RegisterUIScreen("data\\menu\\scr\\TestDashboard.xui", 1, 0, "TestDashboard", -1);
    module->Activate(true);
    module->ShowUIScreen(screenId, nullptr);
    // The dashboard takes the keys for the screen it shows.
    if (auto* screen = dynamic_cast<UIDashboardScreen*>(module->GetUIScreen(screenId))) screen->EnableInputRequests();
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    ui->Advance(1.0);
    // Drops whatever was recorded while the screen was being shown, so expected lists start from
    // the test's own first action.
    module->calls.clear();
    return dynamic_cast<HintedDashboardScreen*>(module->GetUIScreen(screenId));
  }

  TestDashboardModule* module = nullptr;
  int screenId = -1;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(DashboardScreenGameTest, BackPressesPopTheDashboardAndALeavingScreenHearsNoControl) {
  HintedDashboardScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsScaledToSafeArea());
  ASSERT_NE(screen->m_pBackButton, nullptr);
  ui->Key(kEnter);
  ui->Advance(0.2);
  EXPECT_EQ(module->calls, (std::vector<std::string>{"pop -1"})) << "B_Back";
  ui->Key(kEscape);
  ui->Advance(0.2);
  // The list is not cleared after Enter, so Escape has to add exactly one more entry.
  EXPECT_EQ(module->calls, (std::vector<std::string>{"pop -1", "pop -1"})) << "Escape";

  // Leaving: the moves are reported, and the back button's press goes nowhere.
  module->calls.clear();
  screen->RunTransOut();
  EXPECT_FALSE(screen->CanProcessMessage());
  // Pressed while the exit is still running; a press that got through would put a "pop -1" into
  // the list expected below.
  ui->Key(kEnter);
  ui->Advance(1.0);
  EXPECT_EQ(module->calls, (std::vector<std::string>{"out start", "out end"}));
}

TEST_F(DashboardScreenGameTest, DialogAnswersReachTheDashboardFirst) {
  HintedDashboardScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  MenuYesNoDialog* dialog = screen->ShowYesNoDialog(7, MenuYesNoDialogInfo::kTwoButtons, "", "");
  ASSERT_NE(dialog, nullptr);
  // The answer is given by a direct call with no frames run, and the different codes 7 and 8 tie
  // each answer to its own dialog.
  dialog->OnYes();
  MenuYesNoDialog* second = screen->ShowYesNoDialog(8, MenuYesNoDialogInfo::kTwoButtons, "", "");
  ASSERT_NE(second, nullptr);
  second->OnNo();
  EXPECT_EQ(module->calls, (std::vector<std::string>{"yes 7", "no 8"}));
}

TEST_F(DashboardScreenGameTest, HintsStandByTheirWidthsWithTheKeyboardAndAtTheSpacingAloneWithoutACommonScreen) {
  HintedDashboardScreen* screen = Boot();
  ASSERT_NE(screen, nullptr);
  auto* back = dynamic_cast<UIButton*>(screen->m_pBackButton);
  auto* other = dynamic_cast<UIButton*>(screen->FindElement("B_Other"));
  ASSERT_NE(other, nullptr);
  screen->LayoutHintButtons();
  // The null entry is counted too.
  EXPECT_EQ(screen->laidOut, 3u);
  EXPECT_FLOAT_EQ(back->GetX(), 96.0f);
  EXPECT_FLOAT_EQ(back->GetY(), 630.0f);
  // With a width of 200 this is 96 + 200 + 51.2 = 347.2; a spacing spent on the null entry would
  // give 398.4.
  EXPECT_FLOAT_EQ(other->GetX(), 96.0f + back->GetSizeX() + 51.2f) << "the empty place adds nothing";
  EXPECT_TRUE(other->CanFocus());

  // The Oval's menus have no common overlay: every measure is 0.
  g_DeveloperOptions.ForceGamepadInput = true;
  // A second layout of the same screen must start again from 96 and not add to the earlier
  // positions.
  screen->LayoutHintButtons();
  EXPECT_FLOAT_EQ(back->GetX(), 96.0f);
  // The button's own width no longer counts: 96 + 51.2 = 147.2.
  EXPECT_FLOAT_EQ(other->GetX(), 96.0f + 51.2f);
  EXPECT_FALSE(other->CanFocus());
}

}  // namespace
}  // namespace dashboard_screen_test
