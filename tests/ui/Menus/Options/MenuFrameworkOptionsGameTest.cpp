// The framework's options on the booted race game, reached by the keys from
// the framework's main menu: the hub hides the storage device on a PC, its
// brightness button opens the display-device choice, whose buttons follow
// the devices of the data and stack about the middle of their group; Escape
// does not leave that choice, a device pressed reaches the renderer and the
// brightness follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/services/platform_events.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Menus/Options/MenuDisplayDevice.h"
#include "ui/Menus/Options/MenuOptions.h"
#include "ui/Menus/Options/MenuOptionsGame.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace menu_framework_options_test {
namespace {

using namespace front_end_test;

constexpr int kRight = 205;

class MenuFrameworkOptionsGameTest : public FrontEndFixture {
 protected:
  MenuOptions* OpenOptionsByKeys(bool storageDevices = false) {
    WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
    CopyBundledData();
    // The launcher mounts the game's "Data" folder as a source of its own,
    // where the device list is found by its bare name.
    std::filesystem::copy_file(dir_ / "data" / "Data" / kDisplayDeviceTypesFile, dir_ / "data" / kDisplayDeviceTypesFile,
                               std::filesystem::copy_options::skip_existing);
    if (!BootToMainMenu()) return nullptr;
    engine::Platform().SetSupportsStorageDevices(storageDevices);
    PressKey(kRight);
    PressKey(kEnter);
    const int framework = g_MainMenuScreenIds.frameworkMain;
    if (!StepUntil([framework] { return IsUIScreenVisibleAndIdle(framework); })) return nullptr;
    auto* menu = dynamic_cast<MenuMain*>(Menu()->GetUIScreen(framework, false));
    for (int i = 0; menu && i < 8 && FocusName(menu) != "ID_OPTIONS"; ++i) PressKey(kDown);
    EXPECT_EQ(FocusName(menu), "ID_OPTIONS");
    PressKey(kEnter);
    const int options = g_MainMenuScreenIds.frameworkOptions;
    if (!StepUntil([options] { return IsUIScreenVisibleAndIdle(options); })) return nullptr;
    return dynamic_cast<MenuOptions*>(Menu()->GetUIScreen(options, false));
  }
  MenuDisplayDevice* OpenDisplayDeviceByKeys() {
    MenuOptions* options = OpenOptionsByKeys();
    if (!options) return nullptr;
    for (int i = 0; i < 6 && FocusName(options) != "ButtonGamma"; ++i) PressKey(kDown);
    EXPECT_EQ(FocusName(options), "ButtonGamma");
    PressKey(kEnter);
    const int device = g_MainMenuScreenIds.displayDevice;
    if (!StepUntil([device] { return IsUIScreenVisibleAndIdle(device); })) return nullptr;
    return dynamic_cast<MenuDisplayDevice*>(Menu()->GetUIScreen(device, false));
  }
  MenuOptionsGame* OpenGameOptionsByKeys() {
    MenuOptions* options = OpenOptionsByKeys();
    if (!options) return nullptr;
    EXPECT_EQ(FocusName(options), "ButtonGame") << "the hub opens on its first page";
    // The hub's first key after it opens may go to its opening: step off the
    // page's button and back onto it.
    PressKey(kDown);
    for (int i = 0; i < 8 && FocusName(options) != "ButtonGame"; ++i) PressKey(kUp);
    EXPECT_EQ(FocusName(options), "ButtonGame");
    PressKey(kEnter);
    const int page = g_MainMenuScreenIds.frameworkOptionsGame;
    if (!StepUntil([page] { return IsUIScreenVisibleAndIdle(page); })) return nullptr;
    return dynamic_cast<MenuOptionsGame*>(Menu()->GetUIScreen(page, false));
  }
  static UIButton* Button(UIMainMenuScreen* screen, const char* name) {
    return dynamic_cast<UIButton*>(screen->FindElement(name, true));
  }
  static std::wstring Label(UIButton* button) {
    auto* label = button ? dynamic_cast<IUIText*>(button->FindElement("Label", true)) : nullptr;
    return label ? label->GetShownText() : L"";
  }
};

TEST_F(MenuFrameworkOptionsGameTest, TheHubHidesTheStorageDeviceOnAPc) {
  MenuOptions* options = OpenOptionsByKeys();
  ASSERT_NE(options, nullptr);
  UIButton* storage = Button(options, "B_StorageDevice");
  ASSERT_NE(storage, nullptr);
  EXPECT_FALSE(storage->IsVisible());
  EXPECT_FALSE(storage->IsEnabled());
}

TEST_F(MenuFrameworkOptionsGameTest, TheHubShowsTheStorageDeviceWhereThePlatformHasDevicesOutsideANetworkGame) {
  MenuOptions* options = OpenOptionsByKeys(true);
  ASSERT_NE(options, nullptr);
  ASSERT_FALSE(g_pGame->IsNetGame());
  EXPECT_TRUE(Button(options, "B_StorageDevice")->IsVisible());
  EXPECT_TRUE(Button(options, "B_StorageDevice")->IsEnabled());
}

// Yes to the storage-device question: the game asks the platform for its
// device selector on a later frame, once.
TEST_F(MenuFrameworkOptionsGameTest, YesToTheStorageDeviceQuestionOpensThePlatformsSelectorOnce) {
  MenuOptions* options = OpenOptionsByKeys(true);
  ASSERT_NE(options, nullptr);
  for (int i = 0; i < 6 && FocusName(options) != "B_StorageDevice"; ++i) PressKey(kUp);
  ASSERT_EQ(FocusName(options), "B_StorageDevice");
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }));
  EXPECT_EQ(VisibleDialog()->m_nType, MenuOptions::kStorageDeviceDialog);
  Frames(30);  // the dialog's fade-in, during which it takes no keys
  for (int i = 0; i < 4 && VisibleDialog() && FocusName(VisibleDialog()) != "ButtonYes"; ++i) PressKey(i < 2 ? 203 : kRight);  // left, then right
  ASSERT_EQ(FocusName(VisibleDialog()), "ButtonYes");
  engine::HostCallLog().Clear();
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  PressKey(kEnter);
  StepUntil([] { return VisibleDialog() == nullptr; });
  Frames(2);
  EXPECT_FALSE(game->IsStorageDeviceSelectionPending());
  const auto& log = engine::HostCallLog().Entries();
  EXPECT_EQ(std::count(log.begin(), log.end(), "platform: select storage device"), 1);
}

// Where the platform has no devices to offer, an unforced request waits and
// the next frame forgets it without asking again.
TEST_F(MenuFrameworkOptionsGameTest, ARequestOnAPlatformWithoutDevicesIsForgottenWithoutAsking) {
  ASSERT_NE(OpenOptionsByKeys(false), nullptr);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->CanSelectStorageDevice());
  engine::HostCallLog().Clear();
  EXPECT_FALSE(game->RequestStorageDeviceSelection(false));
  EXPECT_TRUE(game->IsStorageDeviceSelectionPending());
  Frames(2);
  EXPECT_FALSE(game->IsStorageDeviceSelectionPending());
  const auto& log = engine::HostCallLog().Entries();
  EXPECT_EQ(std::count(log.begin(), log.end(), "platform: select storage device"), 0);
}

TEST_F(MenuFrameworkOptionsGameTest, DeviceButtonsFollowTheDataStackAboutTheMiddleAndEscapeStays) {
  MenuDisplayDevice* screen = OpenDisplayDeviceByKeys();
  ASSERT_NE(screen, nullptr);
  // Two devices in the bundled data, four buttons in the layout.
  ASSERT_EQ(screen->GetDeviceButtons().size(), 2u);
  EXPECT_EQ(Label(Button(screen, "B_0")), L"Monitor");
  EXPECT_EQ(Label(Button(screen, "B_1")), L"Television");
  for (const char* name : {"B_2", "B_3"}) {
    EXPECT_FALSE(Button(screen, name)->IsVisible()) << name;
    EXPECT_FALSE(Button(screen, name)->IsEnabled()) << name;
  }
  // G_Menu is 320 high, the buttons 48: 160 - 48, then 1.5 heights on.
  EXPECT_FLOAT_EQ(Button(screen, "B_0")->GetY(), 112.0f);
  EXPECT_FLOAT_EQ(Button(screen, "B_1")->GetY(), 184.0f);
  EXPECT_EQ(FocusName(screen), "B_0");
  PressKey(kEscape);
  Frames(30);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.displayDevice));
  // The television, then the brightness screen as on a first start.
  PressKey(kDown);
  ASSERT_EQ(FocusName(screen), "B_1");
  PressKey(kEnter);
  const int gamma = Menu()->GetMenuScreenId("MenuGamma.xui");
  ASSERT_TRUE(StepUntil([gamma] { return IsUIScreenVisibleAndIdle(gamma); }));
  EXPECT_EQ(engine::video::GetDisplayDevice(), 1);
}

// Three devices against a layout of five buttons: the last two hide and
// give up their input, the three stack about the group's middle.
TEST_F(MenuFrameworkOptionsGameTest, ThreeDevicesOnFiveButtonsHideTheRestAndCentreTheThree) {
  WriteDataFile(kDisplayDeviceTypesFile,
                "!Device(s, f, f, f, f, s, f)\n"
                "Device(\"&DisplayDevice_Monitor&\", 0.0, 1.0, 1.0, 1.0, \"monitor\", 0.0)\n"
                "Device(\"&DisplayDevice_Television&\", 0.0, 0.9, 1.0, 1.0, \"television\", 0.1)\n"
                "Device(\"&DisplayDevice_Default&\", 0.0, 0.8, 1.0, 1.0, \"projector\", 0.2)\n");
  std::string layout = "screen(\"MenuDisplayDevice\")\nelement(\"IUIGroup\", \"G_Menu\") {\n  size(400.0, 600.0)\n";
  for (int i = 0; i < 5; ++i) {
    layout += "  element(\"UIButton\", \"B_" + std::to_string(i) + "\") {\n    pos(10.0, " + std::to_string(i * 40) +
              ".0)\n    size(300.0, 40.0)\n    element(\"IUIText\", \"Label\") { size(300.0, 40.0) }\n  }\n";
  }
  layout += "}\n";
  auto* screen = dynamic_cast<MenuDisplayDevice*>(ShowLayoutScreen(layout));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetDeviceButtons().size(), 3u);
  const float expectedY[] = {300.0f - 60.0f, 300.0f, 360.0f};
  for (int i = 0; i < 3; ++i) {
    UIButton* button = Button(screen, ("B_" + std::to_string(i)).c_str());
    EXPECT_TRUE(button->IsVisible() && button->IsEnabled()) << i;
    EXPECT_FLOAT_EQ(button->GetY(), expectedY[i]) << i;
    EXPECT_FLOAT_EQ(button->GetX(), 10.0f) << i;
  }
  for (const char* name : {"B_3", "B_4"}) {
    EXPECT_FALSE(Button(screen, name)->IsVisible()) << name;
    EXPECT_FALSE(Button(screen, name)->IsEnabled()) << name;
  }
}

// The game page by the keys: its subtitles row shows the setting; the arrow
// changes the row, OK stores it in the settings and in the profile, back on
// the hub; Escape and the defaults store nothing.
TEST_F(MenuFrameworkOptionsGameTest, TheGamePagesSubtitlesRowIsStoredByOkAndNeitherByEscapeNorByTheDefaults) {
  MenuOptionsGame* page = OpenGameOptionsByKeys();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  UIOptionTextSelect* subtitles = page->GetSubtitlesOption();
  ASSERT_NE(subtitles, nullptr);
  EXPECT_STREQ(subtitles->GetName(), MenuOptionsGame::kSubtitlesId);
  g_pSettings->m_Subtitles = 0;
  struct Case {
    const char* leave;
    bool defaults;
    uint8_t stored;
  };
  for (const Case& c : {Case{"Escape", false, 0}, Case{"ButtonOk", true, 0}, Case{"ButtonOk", false, 1}}) {
    SCOPED_TRACE(std::string(c.leave) + (c.defaults ? " after the defaults" : ""));
    // A screen just opened may let its first key go to its opening: each
    // step is pressed until it shows.
    const int id = g_MainMenuScreenIds.frameworkOptionsGame;
    for (int i = 0; i < 3 && !IsUIScreenVisibleAndIdle(id); ++i) {
      PressKey(kEnter);
      StepUntil([id] { return IsUIScreenVisibleAndIdle(id); }, 60);
    }
    ASSERT_TRUE(IsUIScreenVisibleAndIdle(id));
    EXPECT_EQ(subtitles->GetSelectedIndex(), g_pSettings->m_Subtitles ? 1 : 0) << "shown from the settings";
    ASSERT_EQ(FocusName(page), MenuOptionsGame::kSubtitlesId);
    for (int i = 0; i < 3 && subtitles->GetSelectedIndex() != 1; ++i) PressKey(kRight);
    EXPECT_EQ(subtitles->GetSelectedIndex(), 1);
    if (c.defaults) page->RestoreDefaults();
    if (std::string(c.leave) == "Escape") {
      PressKey(kEscape);
    } else {
      for (int i = 0; i < 4 && FocusName(page) != c.leave; ++i) PressKey(kDown);
      ASSERT_EQ(FocusName(page), c.leave);
      PressKey(kEnter);
    }
    const int hub = g_MainMenuScreenIds.frameworkOptions;
    ASSERT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) << "back on the hub";
    EXPECT_EQ(g_pSettings->m_Subtitles, c.stored);
  }
  // The choice lives in the profile: read back, it is there.
  g_pSettings->m_Subtitles = 0;
  g_pSettings->LoadSettings(true);
  EXPECT_EQ(g_pSettings->m_Subtitles, 1);
}

}  // namespace
}  // namespace menu_framework_options_test
