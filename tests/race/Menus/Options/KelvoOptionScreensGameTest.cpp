// The race menus' option screens on the booted game, walked by keys: each is
// the race game's class with its confirm button reading "Save" and returns to
// the hub it belongs to; leaving an options list downwards lands on the
// bottom button used last; the brightness saves the gamma of the engine's
// current display type and returns to the settings, Enter does something
// only on its defaults button, and its first-start calibration keeps the
// black overlay up until accepted; a preset step while the controls fly out
// does not relabel the pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/BrimelGameMainMenuStart.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/input_capture.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/Options/KelvoOptionScreens.h"
#include "ui/Menus/Options/OptionsShared.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace option_screens_test {
namespace {

using namespace options_test;

KelvoMenu* OptionScreensMenu() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

IUIElementControl* OptionScreenControl(int screenId, const char* name) {
  IUIElement* screen = OptionScreensMenu() ? OptionScreensMenu()->GetMenuScreenById(screenId) : nullptr;
  return screen ? dynamic_cast<IUIElementControl*>(screen->FindElement(name, true)) : nullptr;
}

std::wstring OptionButtonLabel(int screenId, const char* name) {
  IUIElementControl* button = OptionScreenControl(screenId, name);
  IUIText* label = button ? button->FindTextPresenter(0, true) : nullptr;
  return label ? label->GetShownText() : L"<none>";
}

bool BlackOverlayShown() {
  KelvoMenuBackground* background = KelvoMenuBackground::Current();
  IUIElement* black = background ? background->FindElement("I_Black", true) : nullptr;
  return black && black->IsVisible();
}

class KelvoOptionScreensGameTest : public OptionsGameFixture {
 protected:
  static KelvoGammaMenu* Gamma() {
    return dynamic_cast<KelvoGammaMenu*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.gamma));
  }
  static KelvoControlsMenu* Controls() {
    return dynamic_cast<KelvoControlsMenu*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.optionsControls));
  }
  static bool Stands(int id) {
    return MainMenuModule::IsScreenShown(id) && Menu()->GetCurrentScreenId() == id;
  }
  void DownUntilFocus(const char* name) {
    const std::string tail = std::string("/") + name;
    for (int i = 0; i < 8 && !ui->FocusPath().ends_with(tail); ++i) ui->Key(kDown);
  }
  // Escape on a screen without changes, then the hub it returns to.
  bool EscapeBackTo(int parent) {
    ui->Key(kEscape);
    if (!ui->RunUntil([parent] { return Stands(parent); }, 300)) return false;
    ui->Tick(30);
    return true;
  }
  static std::vector<std::wstring> PadLabelTexts(const KelvoControlsMenu* screen) {
    std::vector<std::wstring> texts;
    for (const MenuOptionsControls::PadLabel& label : screen->GetPadLabels()) {
      texts.push_back(label.text->IsShown() ? label.text->GetShownText() : L"-");
    }
    return texts;
  }
};

// The settings hub's display, audio and brightness, then the options hub's
// controls: each of the race game's own class, each confirm "Save", and
// Back returns to the hub the screen was opened from.
TEST_F(KelvoOptionScreensGameTest, EachScreenIsTheRaceGamesOwnAndReturnsToItsHub) {
  ASSERT_TRUE(BootToMainMenu());
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  const struct {
    std::initializer_list<int> keys;
    int id;
    const char* className;
    const char* confirm;
    int parent;
  } cases[] = {
      {{}, ids.optionsDisplay, "KelvoDisplayMenu", nullptr, g_KelvoMenuScreenIds._UI_SETTINGS_MENU},
      {{kDown}, ids.optionsAudio, "KelvoAudioMenu", "ID_OKAY", g_KelvoMenuScreenIds._UI_SETTINGS_MENU},
      {{kDown, kDown}, ids.gamma, "KelvoGammaMenu", "B_Ok", g_KelvoMenuScreenIds._UI_SETTINGS_MENU},
      {{kDown}, ids.optionsControls, "KelvoControlsMenu", "ButtonOk", g_KelvoMenuScreenIds._UI_OPTIONS_MENU},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    if (c.id == ids.optionsControls) {
      // Up from the settings to the options hub first.
      ASSERT_TRUE(EscapeBackTo(g_KelvoMenuScreenIds._UI_OPTIONS_MENU));
      for (int i = 0; i < 6 && !ui->FocusPath().ends_with("/ID_HOW_TO_PLAY"); ++i) ui->Key(kUp);
      for (int key : c.keys) ui->Key(key);
      ui->Key(kEnter);
      ASSERT_TRUE(ui->RunUntil([&c] { return Stands(c.id); }, 300));
      ui->Tick(30);
    } else if (c.id == ids.optionsDisplay) {
      ASSERT_TRUE(OpenFromOptions(c.keys, c.id));
    } else {
      for (int i = 0; i < 6 && !ui->FocusPath().ends_with("/ID_DISPLAY"); ++i) ui->Key(kUp);
      for (int key : c.keys) ui->Key(key);
      ui->Key(kEnter);
      ASSERT_TRUE(ui->RunUntil([&c] { return Stands(c.id); }, 300));
      ui->Tick(30);
    }
    IUIElement* screen = Menu()->GetMenuScreenById(c.id);
    ASSERT_NE(screen, nullptr);
    EXPECT_STREQ(screen->GetRTTI()->GetClassNameA(), c.className);
    if (c.confirm) {
      EXPECT_EQ(OptionButtonLabel(c.id, c.confirm), L"Save");
    }
    if (c.id == ids.optionsAudio) {
      // The background's panel names the audio options.
      KelvoMenuBackground* background = KelvoMenuBackground::Current();
      ASSERT_NE(background, nullptr);
      auto* name = dynamic_cast<IUIText*>(background->FindElement("ScreenName", true));
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->GetShownText(), L"Audio options");
    }
    ASSERT_TRUE(EscapeBackTo(c.parent));
  }
}

// Leaving the list downwards goes back to whichever bottom button held the
// focus last, on the audio options and on the brightness.
TEST_F(KelvoOptionScreensGameTest, LeavingTheListDownwardsLandsOnTheBottomButtonUsedLast) {
  ASSERT_TRUE(BootToMainMenu());
  const MainMenuScreenIds& ids = g_MainMenuScreenIds;
  const struct {
    std::initializer_list<int> keys;
    int id;
    const char* list;
    const char* first;
    const char* other;
  } cases[] = {
      {{kDown}, ids.optionsAudio, "L_SoundsOptionsList", "ID_OKAY", "ID_CANCEL"},
      {{kDown, kDown}, ids.gamma, "C_Slider", "B_Ok", "B_Default"},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    if (first) {
      ASSERT_TRUE(OpenFromOptions(c.keys, c.id));
    } else {
      for (int i = 0; i < 6 && !ui->FocusPath().ends_with("/ID_DISPLAY"); ++i) ui->Key(kUp);
      for (int key : c.keys) ui->Key(key);
      ui->Key(kEnter);
      ASSERT_TRUE(ui->RunUntil([&c] { return Stands(c.id); }, 300));
      ui->Tick(30);
    }
    first = false;
    IUIElementControl* list = OptionScreenControl(c.id, c.list);
    ASSERT_NE(list, nullptr);
    DownUntilFocus(c.first);
    ASSERT_TRUE(ui->FocusPath().ends_with(std::string("/") + c.first)) << ui->FocusPath();
    const int sideways = std::string(c.other) == "B_Default" ? kLeft : kRight;
    ui->Key(sideways);
    ASSERT_TRUE(ui->FocusPath().ends_with(std::string("/") + c.other)) << ui->FocusPath();
    ui->Key(kUp);
    ASSERT_TRUE(list->IsFocus() || ui->FocusPath().find(std::string("/") + c.list + "/") != std::string::npos)
        << ui->FocusPath();
    DownUntilFocus(c.other);
    EXPECT_TRUE(ui->FocusPath().ends_with(std::string("/") + c.other)) << ui->FocusPath();
    // Back to the list, and out without changes.
    for (int i = 0; i < 6 && !list->IsFocus() && ui->FocusPath().find(c.list) == std::string::npos; ++i) {
      ui->Key(kUp);
    }
    ASSERT_TRUE(EscapeBackTo(g_KelvoMenuScreenIds._UI_SETTINGS_MENU));
  }
}

// The slider moved on display type 1 and saved: the settings hold the gamma
// for that type alone, it is the current gamma, and the screen is back on
// the settings with its accepted flag cleared.
TEST_F(KelvoOptionScreensGameTest, SavingTheGammaStoresItForTheCurrentDisplayTypeAndReturnsToTheSettings) {
  ASSERT_TRUE(BootToMainMenu());
  g_pSettings->m_Gamma.fill(1.0f);
  engine::video::SetDisplayDevice(1, 0.0f, 1.0f, 1.0f, 1.0f);
  ASSERT_EQ(g_pTools->GetDisplayDeviceType(), 1);
  ASSERT_TRUE(OpenFromOptions({kDown, kDown}, g_MainMenuScreenIds.gamma));
  KelvoGammaMenu* screen = Gamma();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(BlackOverlayShown());
  Tap(kRight);
  Tap(kRight);
  Tap(kRight);
  ui->Key(kDown);
  ASSERT_TRUE(ui->FocusPath().ends_with("/B_Ok")) << ui->FocusPath();
  ui->Key(kEnter);
  ASSERT_TRUE(ui->RunUntil([] { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }, 300));
  ui->Tick(30);
  EXPECT_NEAR(g_pSettings->m_Gamma[1], 1.3f, 1e-5);
  EXPECT_NEAR(g_pSettings->m_Gamma[0], 1.0f, 1e-5);
  EXPECT_NEAR(g_pSettings->m_Gamma[2], 1.0f, 1e-5);
  EXPECT_NEAR(GetCurrentGamma(), 1.3f, 1e-5);
  EXPECT_FALSE(screen->IsAccepted());
  EXPECT_FALSE(screen->IsVisible());
  // The hub takes the overlay away again.
  EXPECT_FALSE(BlackOverlayShown());
}

// The bundled recording walks from the main menu through the settings to
// the brightness, steps the slider three times and saves: the settings and
// the stored profile hold the new gamma, and the screen is back on the
// settings hub.
TEST_F(KelvoOptionScreensGameTest, TheBundledRecordingSavesThreeGammaStepsAndReturnsToTheSettings) {
  ASSERT_TRUE(BootToMainMenu("-input=Data/Recordings/GammaSave.rec -play"));
  ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kPlaying);
  ASSERT_NEAR(GetCurrentGamma(), 1.0f, 1e-5);
  bool gammaSeen = false;
  ASSERT_TRUE(ui->RunUntil(
      [&gammaSeen] {
        gammaSeen = gammaSeen || MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma);
        return engine::capture::Capture().mode == engine::capture::Mode::kNone;
      },
      2000));
  EXPECT_TRUE(gammaSeen);
  ASSERT_TRUE(ui->RunUntil([] { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }, 300));
  const int device = g_pTools->GetDisplayDeviceType();
  ASSERT_GE(device, 0);
  ASSERT_LT(device, 3);
  EXPECT_NEAR(g_pSettings->m_Gamma[static_cast<size_t>(device)], 1.3f, 1e-5);
  EXPECT_NEAR(GetCurrentGamma(), 1.3f, 1e-5);
  uint8_t block[SettingsLayout::kOptionsSize] = {};
  g_pTools->GetProfileValueBinary(SettingsLayout::kOptionsName, block, sizeof(block));
  EXPECT_EQ(block[19], 130);
  ASSERT_NE(Gamma(), nullptr);
  EXPECT_FALSE(Gamma()->IsAccepted());
}

// Enter on the slider neither accepts nor leaves; Enter on the defaults
// button puts the default back, applies it and marks the gamma accepted
// until the screen's next hide.
TEST_F(KelvoOptionScreensGameTest, EnterCountsOnlyOnTheDefaultsButton) {
  ASSERT_TRUE(BootToMainMenu());
  g_pSettings->m_Gamma.fill(1.0f);
  ASSERT_TRUE(OpenFromOptions({kDown, kDown}, g_MainMenuScreenIds.gamma));
  KelvoGammaMenu* screen = Gamma();
  ASSERT_NE(screen, nullptr);
  Tap(kLeft);
  Tap(kLeft);
  ASSERT_EQ(screen->GetStep(), 3);
  ui->Key(kEnter);
  ui->Tick(30);
  EXPECT_FALSE(screen->IsAccepted());
  EXPECT_TRUE(Stands(g_MainMenuScreenIds.gamma));
  EXPECT_EQ(screen->GetStep(), 3);

  ui->Key(kDown);
  ui->Key(kLeft);
  ASSERT_TRUE(ui->FocusPath().ends_with("/B_Default")) << ui->FocusPath();
  EXPECT_TRUE(screen->IsDefaultFocused());
  ui->Key(kEnter);
  ui->Tick(10);
  EXPECT_TRUE(screen->IsAccepted());
  EXPECT_EQ(screen->GetStep(), 5);
  EXPECT_NEAR(g_pSettings->m_Gamma[0], 1.0f, 1e-5);
  EXPECT_NEAR(g_pTools->GetGamma(), 1.0f, 1e-5);
  EXPECT_TRUE(Stands(g_MainMenuScreenIds.gamma));
  // Back on the shown step: Escape leaves without a question, and the hide
  // clears the mark.
  ASSERT_TRUE(EscapeBackTo(g_KelvoMenuScreenIds._UI_SETTINGS_MENU));
  EXPECT_FALSE(screen->IsAccepted());
}

// An accepted brightness hidden while the game brings up the main menu
// stops there: it neither turns back to the settings nor drops its mark;
// the same hide outside that sequence goes back to the settings. And the
// game's own return to the main menu from the brightness lands on the main
// menu, the sequence's flag down again once it has run.
TEST_F(KelvoOptionScreensGameTest, AHideWhileTheGameStartsTheMainMenuDoesNotTurnBackToTheSettings) {
  ASSERT_TRUE(BootToMainMenu());
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(brimel_main_menu_start::IsStartingMainMenu());
  const auto acceptDefaults = [this]() -> KelvoGammaMenu* {
    if (!OpenFromOptions({kDown, kDown}, g_MainMenuScreenIds.gamma)) return nullptr;
    ui->Key(kDown);
    ui->Key(kLeft);
    if (!ui->FocusPath().ends_with("/B_Default")) return nullptr;
    ui->Key(kEnter);
    ui->Tick(10);
    return Gamma();
  };
  KelvoGammaMenu* screen = acceptDefaults();
  ASSERT_NE(screen, nullptr) << ui->FocusPath();
  ASSERT_TRUE(screen->IsAccepted());
  {
    const brimel_main_menu_start::Scope starting;
    screen->HideScreen(false);
  }
  ui->Tick(60);
  EXPECT_TRUE(screen->IsAccepted());
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_SETTINGS_MENU));

  game->GoToMainMenu(BrimelGame::kReturnAfterFailedLoad);
  EXPECT_FALSE(brimel_main_menu_start::IsStartingMainMenu());
  ASSERT_TRUE(ui->RunUntil([] { return Stands(g_MainMenuScreenIds._UI_MAIN); }, 300));
  ui->Tick(60);
  EXPECT_TRUE(Stands(g_MainMenuScreenIds._UI_MAIN));
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_KelvoMenuScreenIds._UI_SETTINGS_MENU));
  EXPECT_FALSE(screen->IsVisible());

  // Outside the sequence the same hide goes back to the settings.
  screen = acceptDefaults();
  ASSERT_NE(screen, nullptr) << ui->FocusPath();
  ASSERT_TRUE(screen->IsAccepted());
  screen->HideScreen(false);
  EXPECT_FALSE(screen->IsAccepted());
  EXPECT_TRUE(ui->RunUntil([] { return Stands(g_KelvoMenuScreenIds._UI_SETTINGS_MENU); }, 300));
}

// The first start: no visible Back, the black overlay stays while the
// calibration runs and goes once it was accepted and the screen hid.
TEST_F(KelvoOptionScreensGameTest, TheFirstStartCalibrationKeepsTheBlackOverlayUntilAccepted) {
  ASSERT_TRUE(BootToMainMenu());
  ForgetFirstStart();
  ASSERT_FALSE(fs::exists(MainMenuModule::kFirstRunFile));
  Menu()->Deactivate();
  Menu()->SetEntryMode(9);
  Menu()->Activate(true);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma); }, 300));
  ui->Tick(30);
  KelvoGammaMenu* screen = Gamma();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsFirstRun());
  EXPECT_FALSE(screen->GetBackButton()->IsVisible());
  EXPECT_EQ(OptionButtonLabel(g_MainMenuScreenIds.gamma, "B_Ok"), L"Save");
  EXPECT_TRUE(BlackOverlayShown());
  Tap(kRight);
  ui->Tick(60);
  EXPECT_TRUE(BlackOverlayShown());
  ui->Key(kDown);
  ASSERT_TRUE(ui->FocusPath().ends_with("/B_Ok")) << ui->FocusPath();
  ui->Key(kEnter);
  EXPECT_TRUE(screen->IsAccepted());
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); }, 300));
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_FALSE(BlackOverlayShown());
  EXPECT_NEAR(g_pSettings->m_Gamma[0], 1.1f, 1e-5);
}

// A sign-in during the first-start calibration: a profile that has played
// before (its first-run file there) brings its stored gamma onto the
// slider; before that first run the slider stays where the player put it.
TEST_F(KelvoOptionScreensGameTest, ASignInDuringTheFirstStartCalibrationBringsTheStoredGamma) {
  ASSERT_TRUE(BootToMainMenu());
  ForgetFirstStart();
  ASSERT_FALSE(fs::exists(MainMenuModule::kFirstRunFile));
  Menu()->Deactivate();
  Menu()->SetEntryMode(9);
  Menu()->Activate(true);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma); }, 300));
  ui->Tick(30);
  KelvoGammaMenu* screen = Gamma();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsFirstRun());
  ASSERT_TRUE(screen->IsSignedIn(0));
  const int stored = StepFromGamma(GetCurrentGamma());
  Tap(kRight);
  Tap(kRight);
  ui->Tick(20);
  const int moved = screen->GetSlider()->GetPosition();
  ASSERT_NE(moved, stored);

  ASSERT_TRUE(g_pTools->SignInProfile("", false));
  ui->Tick(5);
  EXPECT_EQ(screen->GetSlider()->GetPosition(), moved) << "no first run yet: the player's setting stays";

  if (const fs::handle marker = fs::open(MainMenuModule::kFirstRunFile, 1)) fs::close(marker);
  ASSERT_TRUE(fs::exists(MainMenuModule::kFirstRunFile));
  ASSERT_TRUE(g_pTools->SignInProfile("", false));
  ui->Tick(5);
  EXPECT_EQ(screen->GetSlider()->GetPosition(), StepFromGamma(GetCurrentGamma()));
  EXPECT_EQ(screen->GetSlider()->GetPosition(), stored);
  EXPECT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma));
}

// A preset step relabels the pad while the screen stands, and not while it
// flies out.
TEST_F(KelvoOptionScreensGameTest, APresetStepWhileTheControlsFlyOutDoesNotApplyThePreset) {
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_NE(g_pSettings->GetInputSettings(), nullptr);
  g_pSettings->GetInputSettings()->m_PadPreset = 1;  // the pad view shows
  ASSERT_TRUE(OpenFromOptions({kDown}, g_MainMenuScreenIds.optionsControls));
  KelvoControlsMenu* screen = Controls();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsPresetTransitionBlocked());
  EXPECT_EQ(OptionButtonLabel(g_MainMenuScreenIds.optionsControls, "ButtonOk"), L"Save");
  UIOptionTextSelect* preset = screen->GetPadPresetControl();
  ASSERT_NE(preset, nullptr);
  const std::vector<std::wstring> shown = PadLabelTexts(screen);
  ASSERT_FALSE(shown.empty());
  preset->SelectNextOption();
  EXPECT_NE(PadLabelTexts(screen), shown);
  preset->SelectPreviousOption();
  ASSERT_EQ(PadLabelTexts(screen), shown);

  ui->Key(kEscape);
  ASSERT_TRUE(screen->IsInTransition() && screen->IsTransitionOut());
  EXPECT_TRUE(screen->IsPresetTransitionBlocked());
  preset->SelectNextOption();
  EXPECT_EQ(PadLabelTexts(screen), shown);
  ASSERT_TRUE(ui->RunUntil([] { return Stands(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }, 300));
  EXPECT_FALSE(screen->IsPresetTransitionBlocked());

  // In again: the fly-in blocks the preset too, and finishing it at once
  // lifts the block with it.
  ui->Tick(30);
  ASSERT_TRUE(ui->FocusPath().ends_with("/ID_CONTROLS")) << ui->FocusPath();
  ui->Key(kEnter);
  ASSERT_TRUE(ui->RunUntil([screen] { return screen->IsInTransition() && !screen->IsTransitionOut(); }, 120));
  EXPECT_TRUE(screen->IsPresetTransitionBlocked());
  screen->ForceFinishTransIn();
  EXPECT_FALSE(screen->IsInTransition());
  EXPECT_FALSE(screen->IsPresetTransitionBlocked());
}

}  // namespace
}  // namespace option_screens_test
