// The brightness screen on the booted race game: reached from the options
// screen by keys, its slider changes the engine's gamma live, discarding puts
// the shown step back, accepting stores it with the display device; on the
// first start (entry mode 9 without the first-run marker) it cannot be left
// but by accepting, which fades over to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "ui/Menus/Options/MenuGamma.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"

namespace gamma_test {
namespace {

using namespace options_test;

class MenuGammaGameTest : public OptionsGameFixture {
 protected:
  MenuGamma* OpenGamma() {
    if (!BootToMainMenu()) return nullptr;
    return OpenFromOptions({kDown, kDown}, g_MainMenuScreenIds.gamma) ? Screen() : nullptr;
  }
  static MenuGamma* Screen() { return dynamic_cast<MenuGamma*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.gamma)); }
  static float EngineGamma() { return g_pTools->GetGamma(); }
  // Byte n of the options the profile store holds.
  static int StoredOption(int n) {
    uint8_t block[SettingsLayout::kOptionsSize] = {};
    g_pTools->GetProfileValueBinary(SettingsLayout::kOptionsName, block, sizeof(block));
    return block[n];
  }
};

TEST_F(MenuGammaGameTest, TheStoredGammaShowsItsStepAndTheSliderAppliesEachStepLive) {
  MenuGamma* screen = OpenGamma();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->GetSlider(), nullptr);
  EXPECT_FALSE(screen->IsFirstRun());
  EXPECT_TRUE(screen->GetBackButton()->IsVisible());
  EXPECT_FLOAT_EQ(g_pSettings->m_Gamma[0], 1.0f);
  EXPECT_EQ(screen->GetSlider()->GetMaxPosition(), 10);
  EXPECT_EQ(screen->GetSlider()->GetPosition(), 5);
  EXPECT_TRUE(ui->FocusPath().ends_with("/C_Slider")) << ui->FocusPath();
  // Enter no longer presses the slider; the pad's accept does.
  EXPECT_FALSE(screen->GetSlider()->IsPressKey(kEnter));
  EXPECT_TRUE(screen->GetSlider()->IsPressKey(0xF00));
  const struct {
    int key;
    int step;
    float gamma;
  } taps[] = {{kRight, 6, 1.1f}, {kRight, 7, 1.2f}, {kLeft, 6, 1.1f}, {kRight, 7, 1.2f}};
  for (const auto& tap : taps) {
    Tap(tap.key);
    EXPECT_EQ(screen->GetStep(), tap.step);
    EXPECT_NEAR(EngineGamma(), tap.gamma, 1e-5);
    EXPECT_NEAR(g_pSettings->m_Gamma[0], tap.gamma, 1e-5);
  }
  // Moved: Escape asks, and Yes puts the shown step's gamma back before leaving.
  EscapeAndAnswer(true);
  EXPECT_NEAR(EngineGamma(), 1.0f, 1e-5);
  EXPECT_NEAR(g_pSettings->m_Gamma[0], 1.0f, 1e-5);
  EXPECT_EQ(screen->GetSlider()->GetPosition(), 5);
  EXPECT_TRUE(BackOnOptions());
}

TEST_F(MenuGammaGameTest, NoWithTheQuestionStaysAndAnUnmovedSliderLeavesWithoutOne) {
  MenuGamma* screen = OpenGamma();
  ASSERT_NE(screen, nullptr);
  Tap(kLeft);
  EscapeAndAnswer(false);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_TRUE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma));
  EXPECT_NEAR(EngineGamma(), 0.9f, 1e-5);
  Tap(kRight);  // back on the shown step: nothing to discard
  ui->Key(kEscape);
  ui->Tick(5);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_TRUE(BackOnOptions());
}

// Accepting stores the step's gamma and the device's entry and saves; a
// device past the settings' three gammas (and past the device list) changes
// no gamma and hands the engine no device.
TEST_F(MenuGammaGameTest, AcceptSavesAndSetsTheDeviceAndADeviceOfThreeChangesNoGamma) {
  const struct {
    int device;
    int taps;
    std::vector<std::string> deviceCalls;
    float settingsGamma;
  } cases[] = {
      {0, 0, {"Video::SetDisplayDevice 0", "Video::SetDisplayDeviceName monitor"}, 1.0f},
      {0, 2, {"Video::SetDisplayDevice 0", "Video::SetDisplayDeviceName monitor"}, 1.2f},
      {3, 2, {}, 1.0f},
  };
  ASSERT_TRUE(BootToMainMenu());
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE("device " + std::to_string(c.device) + " taps " + std::to_string(c.taps));
    g_pSettings->m_Gamma.fill(1.0f);
    engine::video::SetDisplayDevice(c.device, 0.0f, 1.0f, 1.0f, 1.0f);
    if (first) {
      ASSERT_TRUE(OpenFromOptions({kDown, kDown}, g_MainMenuScreenIds.gamma));
    } else {
      // Back on the settings, their focus where the player left it.
      ASSERT_TRUE(ui->FocusPath().ends_with("/ID_GAMMA")) << ui->FocusPath();
      ui->Key(kEnter);
      ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma); }, 300));
      ui->Tick(30);
    }
    first = false;
    const float engineBefore = EngineGamma();
    for (int i = 0; i < c.taps; ++i) Tap(kRight);
    if (c.device == 3) {
      EXPECT_FLOAT_EQ(EngineGamma(), engineBefore);
    }
    engine::HostCallLog().Clear();
    ui->Key(kDown);
    ASSERT_TRUE(ui->FocusPath().ends_with("/B_Ok")) << ui->FocusPath();
    ui->Key(kEnter);
    std::vector<std::string> deviceCalls;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      if (entry.rfind("Video::SetDisplayDevice", 0) == 0) deviceCalls.push_back(entry);
    }
    EXPECT_EQ(deviceCalls, c.deviceCalls);
    EXPECT_EQ(CountHostCalls("SaveProfile"), 1u);
    EXPECT_NEAR(g_pSettings->m_Gamma[0], c.settingsGamma, 1e-5);
    EXPECT_NEAR(g_pSettings->m_Gamma[1], 1.0f, 1e-5);
    EXPECT_NEAR(g_pSettings->m_Gamma[2], 1.0f, 1e-5);
    EXPECT_EQ(StoredOption(19), static_cast<int>(c.settingsGamma * 100.0f + 0.5f));
    ASSERT_TRUE(BackOnOptions());
    ui->Tick(30);
  }
}

// A machine that never saw the game: its menus open on the first start's
// brightness, and no main menu stands under it.
TEST_F(MenuGammaGameTest, AFreshMachineOpensTheMenusOnTheFirstStartBrightness) {
  ForgetFirstStart();
  ASSERT_TRUE(BootToMainMenu());
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma); }, 300));
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Screen()->IsFirstRun());
  EXPECT_FALSE(Screen()->GetBackButton()->IsVisible());
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN));
  ui->Tick(120);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds.gamma) << "it waits for the player";
}

TEST_F(MenuGammaGameTest, TheFirstStartAsksForGammaAndOnlyAcceptingLeavesForTheMainMenu) {
  ASSERT_TRUE(BootToMainMenu());
  ForgetFirstStart();
  ASSERT_FALSE(fs::exists(MainMenuModule::kFirstRunFile));
  g_pSettings->m_Gamma[0] = 1.3f;  // the first start shows the default, not this
  Menu()->Deactivate();
  Menu()->SetEntryMode(9);
  Menu()->Activate(true);
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.gamma); }, 300));
  MenuGamma* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsFirstRun());
  EXPECT_FALSE(screen->GetBackButton()->IsVisible());
  EXPECT_EQ(screen->GetSlider()->GetPosition(), 5);
  EXPECT_NEAR(EngineGamma(), 1.0f, 1e-5);
  Tap(kRight);
  // Escape and the back key leave nothing, even with the slider moved.
  ui->Key(kEscape);
  ui->Tick(30);
  EXPECT_EQ(VisibleDialog(), nullptr);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds.gamma);
  screen->Cancel();
  ui->Key(kDown);
  ui->Key(kRight);  // the hidden back button takes no focus
  EXPECT_TRUE(ui->FocusPath().ends_with("/B_Ok")) << ui->FocusPath();
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds.gamma);
  ui->Key(kEnter);
  EXPECT_TRUE(screen->IsClosing());
  ASSERT_TRUE(ui->RunUntil([] { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_MAIN); }, 300));
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_EQ(g_pSettings->m_GammaConfirmed, 0);
  EXPECT_EQ(StoredOption(18), 0);
  EXPECT_NEAR(g_pSettings->m_Gamma[0], 1.1f, 1e-5);
  // The sign-in screen writes the marker, not this one.
  EXPECT_FALSE(fs::exists(MainMenuModule::kFirstRunFile));
}

}  // namespace
}  // namespace gamma_test
