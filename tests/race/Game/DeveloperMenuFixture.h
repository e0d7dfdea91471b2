#pragma once
// The developers' break menus over the booted Frontier, opened as they open
// them: the developer keys on and the cheat action on the pad's right
// shoulder, as a pad player's controls have it (the keyboard's controls
// give the action no key); Alt held with it for the AI debug menu.

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "ui/Screens/UIScreen.h"

namespace frontier_test {

class DeveloperMenuFixture : public FrontierGameFixture {
 protected:
  static constexpr int kKeyEscape = 1;
  static constexpr int kKeyLeftAlt = 56;
  static constexpr int kPadRB = 0xF05;
  static constexpr int kCheatAction = 39;

  void TearDown() override {
    engine::Devices().InjectKey(kKeyLeftAlt, false);
    g_DeveloperOptions = DeveloperOptions{};
    FrontierGameFixture::TearDown();
  }
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(2);
  }
  template <typename T>
  static T* MenuScreen(int id) {
    auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
    return menu && id >= 0 ? dynamic_cast<T*>(menu->GetUIScreen(id)) : nullptr;
  }
  static void BindRightShoulder() {
    auto* key = new InputSettingDigital();
    key->m_Device = 0;
    key->m_Code = kPadRB;
    g_pSettings->GetInputSettings()->SetBinding(kCheatAction, key);
    g_pGameInputController->RefreshBindings();
  }
  // Booted into the race, the developer keys on and the shoulder bound.
  void BootWithDeveloperKeys() {
    BootFrontier(60 * 12);
    g_DeveloperOptions.UseDeveloperKeys = true;
    ASSERT_NE(g_pSettings, nullptr);
    ASSERT_NE(g_pGameInputController, nullptr);
    BindRightShoulder();
  }
  // The right shoulder pressed (with Alt held when asked); the screen must
  // come in, and presses reach its buttons once it has.
  template <typename ScreenOf>
  void PressShoulder(ScreenOf screen, bool alt, const char* what) {
    if (alt) engine::Devices().InjectKey(kKeyLeftAlt, true);
    engine::Devices().InjectJoyButton(0, kPadRB, true);
    Frames(1);
    engine::Devices().InjectJoyButton(0, kPadRB, false);
    if (alt) engine::Devices().InjectKey(kKeyLeftAlt, false);
    Frames(3);
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(screen()->IsActuallyVisible()) << what;
    for (int i = 0; i < 60 && screen()->IsInTransition(); ++i) Frames(1);
    ASSERT_FALSE(screen()->IsInTransition());
  }
  template <typename ScreenOf>
  void CloseByEscape(ScreenOf screen) {
    Press(kKeyEscape);
    for (int i = 0; i < 120 && screen()->IsActuallyVisible(); ++i) Frames(1);
    ASSERT_FALSE(screen()->IsActuallyVisible());
  }
};

}  // namespace frontier_test
