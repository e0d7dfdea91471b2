// The video options on the booted race game: the player walks from the main
// menu to the options and on to the display screen, steps its rows with the
// arrow keys, and accepts with Enter. The preset row follows the quality
// values, texture quality asks for a restart and a Yes replaces the process
// (through a recording restarter) after the values were stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/fs.h"
#include "platform/os/fake_services.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/ui/Menus/Options/OptionsGameFixture.h"
#include "ui/Menus/Options/MenuOptionsVideo.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace video_options_test {
namespace {

using namespace options_test;
using V = MenuOptionsVideo;

class MenuOptionsVideoGameTest : public OptionsGameFixture {
 protected:
  void SetUp() override {
    OptionsGameFixture::SetUp();
    os::SetProgramRestart(&restart);
  }
  void TearDown() override {
    os::SetProgramRestart(nullptr);
    OptionsGameFixture::TearDown();
  }
  // The game on the bundled data, walked to the display options by keys.
  MenuOptionsVideo* BootToVideoOptions() {
    if (!BootToMainMenu()) return nullptr;
    return OpenFromOptions({}, g_MainMenuScreenIds.optionsDisplay, beforeDisplay) ? Screen() : nullptr;
  }
  static MenuOptionsVideo* Screen() {
    return dynamic_cast<MenuOptionsVideo*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.optionsDisplay));
  }
  // Walks the focus down the list to the row, as the player does, and steps
  // it with the arrow key.
  void Step(UIOptionTextSelect* row, int key) {
    ASSERT_NE(row, nullptr);
    const std::string id = std::string("/") + row->GetName();
    // The row the screen opens on is reached again from the one below it.
    if (ui->FocusPath().ends_with(id)) {
      ui->Key(kDown);
      ui->Key(kUp);
    }
    for (int i = 0; i < 30 && !ui->FocusPath().ends_with(id); ++i) ui->Key(kDown);
    ASSERT_TRUE(ui->FocusPath().ends_with(id)) << ui->FocusPath();
    ui->Key(key);
    ui->Tick(10);
  }
  static std::string SelectedText(const UIOptionTextSelect* row) {
    const OptionSelectOptionInfo* info = row ? row->GetSelectedOptionInfo() : nullptr;
    return info ? std::string(info->GetText().begin(), info->GetText().end()) : std::string("(none)");
  }
  static std::string StoredConfiguration() {
    std::ifstream in(fs::full_path(engine::video::kConfigurationFile));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::vector<std::string> VideoCalls() {
    std::vector<std::string> calls;
    for (const std::string& entry : engine::HostCallLog().Entries()) {
      if (entry.rfind("Video::", 0) == 0 || entry.rfind("Display::", 0) == 0) calls.push_back(entry);
    }
    return calls;
  }

  // Runs on the options screen, before the display screen shows.
  std::function<void()> beforeDisplay;
  os::FakeProgramRestart restart;
};

TEST_F(MenuOptionsVideoGameTest, TheScreenShowsTheEngineValuesInItsThirteenRows) {
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  for (int value = 0; value < V::kValueCount; ++value) {
    if (value == V::kGeometry) continue;
    ASSERT_NE(screen->GetControl(value), nullptr) << value;
  }
  EXPECT_EQ(screen->GetControl(V::kMode)->GetName(), std::string("ID_RESOLUTION"));
  EXPECT_EQ(SelectedText(screen->GetControl(V::kMode)), "1280x720");
  // Without the developer keys only modes from 1024 wide.
  EXPECT_EQ(std::wstring(screen->GetControl(V::kMode)->GetOptionInfo(0)->GetText()), L"1024x768");
  EXPECT_EQ(screen->GetDisplayDevices().size(), 2u);
  EXPECT_EQ(SelectedText(screen->GetPresetControl()), "Default");
  EXPECT_FLOAT_EQ(screen->GetControl(V::kMode)->GetFrameWidth(), 0.4f * 800.0f);
}

TEST_F(MenuOptionsVideoGameTest, FilteringAloneShowsCustomAndLowSetsItsRow) {
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  Step(screen->GetControl(V::kFiltering), kLeft);
  EXPECT_EQ(screen->GetCurrentValues()[V::kFiltering], 129);
  EXPECT_EQ(SelectedText(screen->GetPresetControl()), "Custom");
  EXPECT_NE(engine::ui::DumpUI().find("Custom"), std::string::npos);
  // Stepping the preset on from custom wraps to none: Low is its first option.
  UIOptionTextSelect* preset = screen->GetPresetControl();
  for (int i = 0; i < 30 && !ui->FocusPath().ends_with("/ID_PRESET"); ++i) ui->Key(kUp);
  for (int i = 0; i < 6 && SelectedText(preset) != "Low"; ++i) ui->Key(kLeft);
  ASSERT_EQ(SelectedText(preset), "Low");
  EXPECT_EQ(preset->GetOptionCount(), 4);
  const V::Values& now = screen->GetCurrentValues();
  const V::Values& low = V::PresetTable()[1].values;
  for (int value = V::kMaterial; value < V::kValueCount; ++value) EXPECT_EQ(now[value], low[value]) << value;
}

TEST_F(MenuOptionsVideoGameTest, ResolutionAloneAppliesWithoutTheQuestionAndInTheOrderOfTheEngine) {
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  engine::HostCallLog().Clear();
  Step(screen->GetControl(V::kMode), kLeft);
  ui->Key(kEnter);
  ui->Tick(2);
  EXPECT_NE(VisibleDialogType(), V::kRestartDialog);
  EXPECT_EQ(engine::display::ModeWidth(engine::display::GetDisplayMode()), 1024);
  EXPECT_EQ(engine::display::ModeHeight(engine::display::GetDisplayMode()), 768);
  const std::vector<std::string> expected = {
      "Display::SetDisplayMode 1024x768 24", "Video::SetVSync 0",          "Video::SetMaterialQuality 1",
      "Video::SetMaterialDetail 1",           "Video::SetTextureQuality 4", "Video::SetFoliageQuality 0",
      "Video::SetShadowQuality 2",            "Video::SetShadowMapSize 1024", "Video::SetTextureFiltering 130",
      "Video::SetGeometryDetail 2",           "Video::SetEffectsQuality 2"};
  std::vector<std::string> calls = VideoCalls();
  ASSERT_GE(calls.size(), expected.size());
  calls.resize(expected.size());
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(restart.replaced_path.empty());
  EXPECT_NE(StoredConfiguration().find("ScreenHeight 768"), std::string::npos);
}

TEST_F(MenuOptionsVideoGameTest, TextureQualityAsksAndYesStoresThenRestartsItself) {
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  Step(screen->GetControl(V::kTexture), kLeft);
  ASSERT_EQ(screen->GetCurrentValues()[V::kTexture], 3);
  ui->Key(kEnter);
  ui->Tick(30);
  ASSERT_EQ(VisibleDialogType(), V::kRestartDialog);
  EXPECT_EQ(engine::video::GetTextureQuality(), 4);
  ui->Key(kEnter);
  ui->Tick(2);
  EXPECT_EQ(engine::video::GetTextureQuality(), 3);
  EXPECT_NE(StoredConfiguration().find("TextureQuality 3"), std::string::npos);
  ASSERT_EQ(restart.replaced_path.size(), 1u);
  EXPECT_EQ(restart.replaced_path[0], "/opt/zephyrix/Zephyrix");
  const std::vector<std::string> arguments = {"-ami", "--wd", "-frames", "100000"};
  EXPECT_EQ(restart.replaced_arguments[0], arguments);
  // The fake's new run "started"; the quit at the frame's end still comes.
  EXPECT_NE(std::find(engine::HostCallLog().Entries().begin(), engine::HostCallLog().Entries().end(),
                      "IGame::ExitGame"),
            engine::HostCallLog().Entries().end());
}

TEST_F(MenuOptionsVideoGameTest, WithoutItsOwnPathTheGameEndsAtOnceAfterSaving) {
  restart.has_path = false;
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  Step(screen->GetControl(V::kShadows), kLeft);
  ui->Key(kEnter);
  ui->Tick(30);
  ASSERT_EQ(VisibleDialogType(), V::kRestartDialog);
  ui->Key(kEnter);
  EXPECT_TRUE(restart.replaced_path.empty());
  EXPECT_EQ(restart.ended_with, std::vector<int>{0});
  EXPECT_NE(StoredConfiguration().find("ShadowQuality 1"), std::string::npos);
}

TEST_F(MenuOptionsVideoGameTest, EscapeAsksBeforeDiscardingAndYesLeaves) {
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  Step(screen->GetControl(V::kEffects), kLeft);
  ui->Key(kEscape);
  ui->Tick(30);
  ASSERT_EQ(VisibleDialogType(), V::kDiscardDialog);
  FocusDialogButton("ButtonYes");
  ASSERT_EQ(FocusName(), "ButtonYes");
  ui->Key(kEnter);
  EXPECT_TRUE(ui->RunUntil([] { return Menu()->GetCurrentScreenId() == g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }, 300));
  EXPECT_EQ(engine::video::GetEffectsQuality(), 2);
}

TEST_F(MenuOptionsVideoGameTest, TheHintBarsBackLeavesWithoutTheQuestion) {
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  Step(screen->GetControl(V::kEffects), kLeft);
  ASSERT_NE(screen->GetCurrentValues(), screen->GetShownValues());
  // A click on the hint bar's back button.
  ASSERT_TRUE(ui->ClickElement("GameOptionsDisplayMenu/ID_BACK"));
  ui->Tick(2);
  EXPECT_EQ(VisibleDialogType(), -1);
  EXPECT_TRUE(ui->RunUntil([] { return Menu()->GetCurrentScreenId() == g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }, 300));
}

TEST_F(MenuOptionsVideoGameTest, AnEngineValueNoPresetHoldsAlwaysShowsCustom) {
  beforeDisplay = [] { engine::video::SetGeometryDetail(1); };
  MenuOptionsVideo* screen = BootToVideoOptions();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(SelectedText(screen->GetPresetControl()), "Custom");
  // Picking a preset keeps the value it does not show: still no match.
  Step(screen->GetControl(V::kFiltering), kLeft);
  EXPECT_EQ(SelectedText(screen->GetPresetControl()), "Custom");
  EXPECT_EQ(screen->GetCurrentValues()[V::kGeometry], 1);
}

}  // namespace
}  // namespace video_options_test
