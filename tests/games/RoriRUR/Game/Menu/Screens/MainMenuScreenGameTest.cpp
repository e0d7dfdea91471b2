// Menu screens on the booted game: a layout of class UIMainMenuScreen shown
// by the menu module, its back button and the dialogs every menu asks, the
// keys through the frame, the whoosh and the fade of the game's fade module;
// and, on a module that shows menu screens, the switches forward and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace main_menu_test {
namespace {

constexpr int kEnter = 28, kEscape = 1, kLeft = 203, kPadBack = 0xF01;

// A menu module that shows menu screens the way the main-menu module will:
// the current one hides, the next one shows; it writes down what it was asked.
class TestScreenHostModule : public MenuModule, public IMainMenuScreenHost {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  void ShowMenuScreen(int id, void* data, bool flag, int showMode) override {
    calls.push_back("show " + std::to_string(id) + (flag ? " flag" : ""));
    (void)showMode;
    if (current >= 0 && current != id) HideUIScreen(current);
    current = id;
    ShowUIScreen(id, data);
  }
  void SetTransitionType(int type) override { calls.push_back("transition " + std::to_string(type)); }
  IUIScreen* GetMenuScreen(int id, bool force) const override { return GetUIScreen(id, force); }
  void OnScreenSwitchStarts(int fill, bool scene) override {
    calls.push_back("switch fill " + std::to_string(fill) + (scene ? " scene" : ""));
  }
  bool MayShowBeforePreviousLeft(int id) const override { return (void)id, false; }
  bool IsInputBlocked() const override { return false; }
  int GetPackState() const override { return 2; }
  int GetMainMenuScreenId() const override { return mainId; }
  void QuitIfRequested() override { calls.push_back("quit?"); }
  void RevertResolutionChange() override { calls.push_back("revert"); }
  void CloseAllDialogs() override { calls.push_back("close dialogs"); }

  std::vector<std::string> calls;
  int current = -1;
  int mainId = -1;
};
CRTTIObject* CreateTestScreenHostModule() { return new TestScreenHostModule; }
CRTTI* TestScreenHostModule::GetNativeClass() {
  static CRTTI record("TestScreenHostModule", 0x2FF41, nullptr, &MenuModule::s_RTTI, nullptr, nullptr, false, false,
                      static_cast<int>(sizeof(TestScreenHostModule)), &CreateTestScreenHostModule);
  return &record;
}
[[maybe_unused]] const CRTTI* const kHostAtLoad = TestScreenHostModule::GetNativeClass();

constexpr const char* kMainLayout =
    "screen(\"UIMainMenuScreen\")\n"
    "frame(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\nframe(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
    "element(\"UINaviButton\", \"ButtonPlay\") {\n pos(100.0, 100.0)\n size(200.0, 40.0)\n"
    " prop(\"PressPath\", \"data\\\\menu\\\\scr\\\\TestOther.xui\")\n}\n"
    "element(\"UIButton\", \"HiddenUnfocusedButtonPlay\") {\n pos(100.0, 400.0)\n size(20.0, 20.0)\n}\n"
    "element(\"UIButton\", \"ID_BACK\") {\n pos(100.0, 200.0)\n size(200.0, 40.0)\n focus()\n}\n";
constexpr const char* kOtherLayout =
    "screen(\"UIMainMenuScreen\")\n"
    "frame(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 12.0)\nframe(\"TransOut\", 20.0)\nstopframe(\"EndTransOut\", 32.0)\n"
    "element(\"UIButton\", \"ID_BACK\") {\n pos(100.0, 200.0)\n size(200.0, 40.0)\n focus()\n}\n";

class MainMenuScreenGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    menu_test::ResetMenuSharedState();
  }
  void TearDown() override {
    ui.reset();
    menu_test::ResetMenuSharedState();
    OvalRaceFixture::TearDown();
  }
  // The Oval booted, then the module made by its registered class name with
  // the two menu screens of the run's data, the first one shown.
  MenuModule* Boot(const char* moduleClass) {
    ownDataFiles.emplace_back("Data/menu/scr/TestMain.xui", kMainLayout);
    ownDataFiles.emplace_back("Data/menu/scr/TestOther.xui", kOtherLayout);
    if (!BootOval(1, 1)) return nullptr;
    RunThroughIntroFilm();
    CRTTI* record = FindGameClass(moduleClass);
    if (!record) return nullptr;
    menu = dynamic_cast<MenuModule*>(engine::ObjectManager().CreateObject(record, nullptr));
    if (!menu) return nullptr;
    RegisterUINamedFrames(menu);
    menu->InitUI();
    menu->LoadDialogScreens();
    menu->BindUIScreens();
    mainId = menu->RegisterUIScreen("data\\menu\\scr\\TestMain.xui", 1, 0, "TestMain", -1);
    otherId = menu->RegisterUIScreen("data\\menu\\scr\\TestOther.xui", 1, 0, "TestOther", -1);
    menu->Activate(true);
    if (auto* host = dynamic_cast<TestScreenHostModule*>(menu)) {
      host->mainId = mainId;
      host->ShowMenuScreen(mainId, nullptr, false, -1);
      host->calls.clear();
    } else {
      menu->ShowUIScreen(mainId, nullptr);
    }
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    ui->Advance(1.0);
    engine::Sound().ClearLog();
    return menu;
  }
  UIMainMenuScreen* Screen(int id) const { return dynamic_cast<UIMainMenuScreen*>(menu->GetUIScreen(id)); }
  TestScreenHostModule* Host() const { return dynamic_cast<TestScreenHostModule*>(menu); }
  static int Whooshes() {
    int n = 0;
    for (const std::string& line : engine::Sound().GetLog()) n += line.find("menu_whoosh_01.wav") != std::string::npos;
    return n;
  }
  static FadeOutWindow* MenuFade() {
    auto* fades = dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule);
    return fades ? fades->GetFadeWindow(0) : nullptr;
  }

  MenuModule* menu = nullptr;
  int mainId = -1, otherId = -1;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(MainMenuScreenGameTest, TheBackButtonLeavesThroughTheFadeAndAWarningIsAnsweredByKeys) {
  ASSERT_NE(Boot("MenuModule"), nullptr);
  UIMainMenuScreen* screen = Screen(mainId);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetRTTI(), &UIMainMenuScreen::s_RTTI);
  EXPECT_TRUE(screen->IsShown());
  EXPECT_NE(screen->m_pBackButton, nullptr);
  EXPECT_EQ(screen->m_fMenuKeyDelay, 0.25f) << "read from the menu settings file of the game's data";
  EXPECT_EQ(screen->m_MenuButtonsStep.y, 56.0f);

  // A restart warning: Left moves to "Yes", Enter confirms; one whoosh.
  screen->ShowRestartWarning("");
  ui->Advance(0.5);
  ASSERT_TRUE(screen->HasModalDialog());
  std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("state=\"Shown type 41 buttons 1 owner " + std::to_string(mainId)), std::string::npos) << dump;
  EXPECT_NE(dump.find("Load the saved race? Unsaved progress will be lost."), std::string::npos) << dump;
  // Escape and the pad's back reach the dialog, never the screen's back.
  ui->Key(kLeft);
  ui->Key(kEnter);
  ui->Advance(0.8);
  EXPECT_FALSE(screen->HasModalDialog());
  EXPECT_EQ(Whooshes(), 1) << "yes to a destructive-action warning whooshes";
  EXPECT_FALSE(screen->m_bBackPending);

  // The screen was entered through a fade: back fades to black as it leaves.
  screen->m_bEnteredWithFade = true;
  screen->SetActualPreviousUI(otherId);
  engine::Sound().ClearLog();
  ui->Key(kEnter);  // on the focused "ID_BACK"
  ui->Tick(2);
  EXPECT_TRUE(screen->m_bBackPending);
  EXPECT_TRUE(screen->IsTransitionOut());
  ASSERT_NE(MenuFade(), nullptr);
  EXPECT_TRUE(MenuFade()->IsFading(false));
  EXPECT_EQ(Whooshes(), 1);
  dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class UIMainMenuScreen"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" back"), std::string::npos) << dump;
  EXPECT_NE(dump.find("class FadeOutWindow"), std::string::npos) << dump;
  ui->Advance(2.0);
  EXPECT_FALSE(screen->m_bBackPending) << "both the fade and the exit ended";
  EXPECT_FALSE(screen->m_bLeaving);
  EXPECT_FALSE(screen->m_bWaitingForFade);
}

TEST_F(MainMenuScreenGameTest, KeysGoToTheDialogWhileOneIsOpen) {
  ASSERT_NE(Boot("TestScreenHostModule"), nullptr);
  UIMainMenuScreen* screen = Screen(mainId);
  ASSERT_NE(screen, nullptr);
  screen->SetActualPreviousUI(otherId);
  for (const int key : {kEscape, kPadBack}) {
    SCOPED_TRACE(key);
    ASSERT_NE(screen->ShowYesNoDialog(33, MenuYesNoDialogInfo::kTwoButtons, "", "Sure?"), nullptr);
    ui->Advance(0.5);
    if (key == kPadBack) {
      ui->Pad(key);
    } else {
      ui->Key(key);
    }
    ui->Advance(0.8);
    EXPECT_FALSE(screen->m_bBackPending) << "the dialog took the key";
    EXPECT_FALSE(screen->HasModalDialog());
    EXPECT_TRUE(screen->IsShown());
  }
  // Without a dialog Escape goes back to the screen it came from.
  ui->Key(kEscape);
  ui->Advance(1.5);
  EXPECT_EQ(Host()->current, otherId);
  EXPECT_TRUE(Screen(otherId)->IsShown());
}

TEST_F(MainMenuScreenGameTest, AForwardSwitchWaitsForTheFadeAndTheExitAndTheNextScreenEntersWithTheFade) {
  ASSERT_NE(Boot("TestScreenHostModule"), nullptr);
  UIMainMenuScreen* screen = Screen(mainId);
  ASSERT_NE(screen, nullptr);
  // The hidden twin presses the navigation button: mode 17 to the other screen.
  auto* hidden = dynamic_cast<UIButton*>(screen->FindElement("HiddenUnfocusedButtonPlay"));
  ASSERT_NE(hidden, nullptr);
  screen->OnButtonPressed(hidden, UIButton::kPressKeyboard);
  ui->Tick(2);
  EXPECT_TRUE(screen->m_bNextUIPending);
  EXPECT_EQ(screen->m_nNextUI, otherId);
  EXPECT_TRUE(screen->m_bWaitingForFade);
  EXPECT_TRUE(screen->m_bLeaving);
  EXPECT_EQ(Host()->calls, (std::vector<std::string>{"switch fill 1 scene"}));
  // A second change before any screen shows plays no second whoosh.
  screen->SwitchToUI(otherId, nullptr, 17, false, true);
  ui->Tick(1);
  EXPECT_EQ(Whooshes(), 1);
  ui->Advance(2.5);
  EXPECT_EQ(Host()->current, otherId);
  ASSERT_NE(Screen(otherId), nullptr);
  EXPECT_TRUE(Screen(otherId)->m_bEnteredWithFade);
  EXPECT_FALSE(screen->m_bNextUIPending);
  EXPECT_FALSE(MenuFade()->IsFading(false)) << "mode bit 0x10 clears the fade once the next screen shows";

  // Mode 0: no fade, the end of the exit shows the screen through the id to show on hide.
  UIMainMenuScreen* other = Screen(otherId);
  ui->Advance(1.0);
  other->SwitchToUI(mainId, nullptr, 0, false, false);
  EXPECT_FALSE(other->m_bWaitingForFade);
  EXPECT_EQ(other->GetScreenToShowOnHide(), mainId);
  ui->Advance(1.5);
  EXPECT_EQ(Host()->current, mainId);
}

TEST_F(MainMenuScreenGameTest, BackWithoutAPreviousScreenGoesToTheFallbackOrLeavesTheFadeClear) {
  ASSERT_NE(Boot("TestScreenHostModule"), nullptr);
  UIMainMenuScreen* screen = Screen(mainId);
  // m_nPreviousUI -1, m_nActualPreviousUI the other screen: back goes there.
  EXPECT_EQ(screen->m_nPreviousUI, -1);
  screen->SetActualPreviousUI(otherId);
  screen->OnBack();
  ui->Advance(1.5);
  EXPECT_EQ(Host()->current, otherId);
  EXPECT_NE(std::find(Host()->calls.begin(), Host()->calls.end(), "transition 1"), Host()->calls.end());

  // Entered through a fade and nowhere to go back to: the fade's end still
  // finishes the back, which switches to the main menu through a fade of
  // its own that is not cut short, and the picture clears.
  UIMainMenuScreen* other = Screen(otherId);
  ASSERT_NE(other, nullptr);
  ui->Advance(1.0);
  other->m_bEnteredWithFade = true;
  other->OnBack();
  ui->Tick(1);
  EXPECT_FALSE(other->m_bLeaving) << "no exit started";
  ui->Advance(2.5);
  EXPECT_FALSE(other->m_bBackPending);
  EXPECT_EQ(Host()->current, mainId);
  EXPECT_FALSE(MenuFade()->IsFading(false));
}

TEST_F(MainMenuScreenGameTest, TheLayoutRecordRoundTripsAndTheInputBlockRestoresTheState) {
  ASSERT_NE(Boot("MenuModule"), nullptr);
  UIMainMenuScreen* screen = Screen(mainId);
  ASSERT_NE(screen, nullptr);
  UIMainMenuScreen written;
  written.m_nUIID = 7;
  written.m_BackgroundFill = 3;
  written.m_bScreenOption = false;
  written.m_aModuleFlags[2] = false;
  written.m_aModuleFlags[5] = true;
  written.m_aMenuFlags[1] = true;
  written.m_bEnteredWithFade = true;
  written.m_bBackWithoutTarget = false;
  written.m_nNextUI = 4;
  written.m_eNextUIMode = 0x11;
  written.m_nDefaultPreviousUI = 9;
  written.m_BackgroundMusic = "menu_theme";
  written.m_BackgroundMusicFadeTime = 1.5f;
  written.m_BackgroundMode = 2;
  IUIBinaryStream stream;
  written.SaveObjectFields(stream);
  UIMainMenuScreen read;
  IUIBinaryStream copy(stream.GetBytes());
  read.LoadObjectFields(copy);
  EXPECT_TRUE(copy.IsGood());
  EXPECT_EQ(copy.PeekName(), "");
  IUIBinaryStream again;
  read.SaveObjectFields(again);
  EXPECT_EQ(again.GetBytes(), stream.GetBytes());
  EXPECT_EQ(read.m_nUIID, 7);
  EXPECT_FALSE(read.m_bScreenOption);
  EXPECT_TRUE(read.m_aModuleFlags[5]);
  EXPECT_FALSE(read.m_aModuleFlags[2]);
  EXPECT_TRUE(read.m_aMenuFlags[1]);
  EXPECT_TRUE(read.m_bEnteredWithFade);
  EXPECT_FALSE(read.m_bBackWithoutTarget);
  EXPECT_EQ(read.m_eNextUIMode, 0x11);
  EXPECT_EQ(read.m_BackgroundMusic, "menu_theme");
  EXPECT_EQ(read.m_BackgroundMode, 2);

  // The input block lasts the key delay, then the state comes back.
  ASSERT_TRUE(screen->IsProcessingKb());
  screen->DisableInput();
  EXPECT_FALSE(screen->IsProcessingKb());
  ui->Advance(0.1);
  EXPECT_FALSE(screen->IsProcessingKb());
  ui->Advance(0.3);
  EXPECT_TRUE(screen->IsProcessingKb());
}

TEST_F(MainMenuScreenGameTest, EveryMenuShowsTheCommonDialogs) {
  ASSERT_NE(Boot("TestScreenHostModule"), nullptr);
  UIMainMenuScreen* screen = Screen(mainId);
  ASSERT_NE(screen, nullptr);
  // "%LEVEL" is filled in once.
  screen->ShowDestructiveActionWarning("Oval", false, true, false);
  ui->Advance(0.5);
  std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("Load Oval? Unsaved progress will be lost."), std::string::npos) << dump;
  screen->CloseAllYesNoDialogs(true);

  // The unreadable save: alpha 0.75 where the screen has none; once only.
  screen->ShowLoadingSaveError(true);
  ASSERT_TRUE(screen->HasLoadingSaveError());
  MenuYesNoDialog* error = screen->GetYesNoDialogs().front();
  ASSERT_NE(error->GetBackground(), nullptr);
  EXPECT_FLOAT_EQ(error->GetBackground()->GetAlpha(), 0.75f);
  screen->ShowLoadingSaveError(true);
  EXPECT_EQ(screen->GetYesNoDialogs().size(), 1u);
  screen->ShowLoadingSaveError(false);
  EXPECT_FALSE(screen->HasLoadingSaveError());

  // The pad dialog: refused while its flag is up or one is open.
  MenuYesNoDialog::SetPadDialogShown(true);
  screen->ShowPadDisconnected();
  EXPECT_TRUE(screen->GetYesNoDialogs().empty());
  MenuYesNoDialog::SetPadDialogShown(false);
  screen->ShowPadDisconnected();
  screen->ShowPadDisconnected();
  EXPECT_EQ(screen->GetYesNoDialogs().size(), 1u);
  screen->CloseAllYesNoDialogs(true);
  MenuYesNoDialog::SetPadDialogShown(false);

  // A lost connection: OK goes to the main menu screen through the module.
  screen->ShowDisconnectedMessage();
  ui->Advance(0.5);
  Host()->calls.clear();
  ui->Key(kEnter);
  ui->Advance(0.8);
  EXPECT_EQ(Host()->calls, (std::vector<std::string>{"close dialogs", "show " + std::to_string(mainId)}));

  // The display-settings question: yes asks the module to quit if asked, no reverts.
  for (const bool yes : {true, false}) {
    Host()->calls.clear();
    ASSERT_NE(screen->ShowYesNoDialog(27, MenuYesNoDialogInfo::kTwoButtons, "", "Keep?", "", "", "ButtonYes"), nullptr);
    ui->Advance(0.5);
    ui->Key(yes ? kEnter : kEscape);
    ui->Advance(0.8);
    EXPECT_EQ(Host()->calls, (std::vector<std::string>{yes ? "quit?" : "revert"}));
  }
}

}  // namespace
}  // namespace main_menu_test
