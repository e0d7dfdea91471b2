#pragma once
// The booted menus for the multiplayer screens' tests: the main menu with or
// without the online service, a game-search range of this test process's own
// (no game of a test running beside it answers), a gamer name on the profile,
// a key driver, and the installed-content mask put back afterwards.

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/services/online_service.h"
#include "race/Progression/KelvoLogic.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/OwnSearchPorts.h"
#include "tests/support/ui/UIDriver.h"

namespace multiplayer_menus_test {

class MultiplayerMenusFixture : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    g_KelvoLogic.installedContentMask = savedMask_;
    MenuGameFixture::TearDown();
  }
  bool BootToMainMenu(bool online, const std::string& switches = "-nologos") {
    CopyBundledData();
    if (online) engine::Online().Enable(engine::online::kDefaultFolder);
    if (!StartGame(switches) || !StepUntilMenuRuns()) return false;
    Frames(60);
    KeepContentMask();
    engine::Discovery().SetPortRange(test_support::OwnSearchFirstPort(), 2);
    if (online && g_pSettings) g_pSettings->m_GamerName = L"Rider";
    return true;
  }
  // What the test may change of the installed content, put back at its end.
  void KeepContentMask() { savedMask_ = g_KelvoLogic.installedContentMask; }
  ui_driver::UIDriver& ui() {
    if (!driver_) driver_ = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return *driver_;
  }
  static UIMainMenuScreen* Screen(int id) { return Menu() ? Menu()->GetMenuScreenById(id) : nullptr; }

 private:
  std::unique_ptr<ui_driver::UIDriver> driver_;
  uint32_t savedMask_ = 0;
};

}  // namespace multiplayer_menus_test
