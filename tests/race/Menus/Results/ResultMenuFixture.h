#pragma once
// The program's own game booted on the bundled Oval with the race's menu
// module and a UI driver: the result screens' tests share this boot and its
// clean slate.

#include <memory>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace result_menu_test {

class ResultMenuFixture : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    menu_test::ResetMenuSharedState();
    UseTheProgramsGame();
  }
  void TearDown() override {
    ui.reset();
    menu_test::ResetMenuSharedState();
    OvalRaceFixture::TearDown();
  }
  // Starts the program on the data the test copied and wrote; takes its
  // menu module and a driver over its frames.
  void BootMenus() {
    CopyBundledData();
    WriteOwnDataFiles();
    BootAsTheProgram();
    menu = dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule);
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
  }

  KelvoMenu* menu = nullptr;
  std::unique_ptr<ui_driver::UIDriver> ui;
};

}  // namespace result_menu_test
