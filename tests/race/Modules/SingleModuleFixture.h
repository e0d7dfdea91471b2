#pragma once
// The race game booted with a single-player level whose module the menu
// module loads, as a game started from the menu does: the menu double
// serves as the game's "MainMenuModule", shows the loading screen, and the
// test ends its fade.

#include <filesystem>
#include <functional>
#include <string>

#include "SingleModuleTestClasses.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {

class SingleModuleFixture : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    SingleTestLog().clear();
    // The race game names its menu module "KelvoMenu", a main menu module.
    names.names["KelvoMenu"] = &TestMainMenu::s_RTTI;
    names.names["MainMenuModule"] = &TestMainMenu::s_RTTI;
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    LevelModuleFixture::TearDown();
  }

  // Boots the game on the level and lets the loading screen's fade end.
  BrimelModuleSingle* BootSingle(const std::string& name) {
    BootWithLevel(name);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    if (loadHook) loadHook();
    return EndLoadingScreen();
  }
  // The level loaded again in the same game, as a restart does.
  BrimelModuleSingle* RestartSingle() {
    BrimelGame::LoadLevel("", nullptr);
    Frames(1);
    RunThroughLoadingScreen();
    return EndLoadingScreen();
  }
  // The loading screen's fade-out ends by starting the level (the engine
  // loaded it as active already, so it is switched off and on).
  static BrimelModuleSingle* EndLoadingScreen() {
    FinishFade();
    if (BrimelModuleSingle* module = Single(); module && !module->IsActive()) {
      module->Activate(false);
      module->Activate(true);
    }
    return Single();
  }
  static TestMainMenu* Menu() { return dynamic_cast<TestMainMenu*>(g_GameMenuModules.mainMenuModule); }
  static BrimelModuleSingle* Single() { return dynamic_cast<BrimelModuleSingle*>(Module()); }
  // The menu's loading-screen fade is over: the load goes on.
  static void FinishFade() {
    TestMainMenu* menu = Menu();
    if (!menu || !menu->fadePending) return;
    menu->fadePending = false;
    BrimelGame::LoadLevelAfterFade();
  }
  // A single-player level of the given module class with a player in it.
  void WriteSingleLevel(const std::string& name, const std::string& moduleClass,
                        const std::string& moduleFields = "", const std::string& objects = "") {
    WriteLevel(name, moduleFields, "object(\"TestPlayerPawn\", \"Player\") {\n}\n" + objects, "", moduleClass);
  }
  static TestPlayerPawn* Player(ILevel* level) { return dynamic_cast<TestPlayerPawn*>(level->GetObjectByName("Player")); }
  // Runs once the game stands, before the loading screen's fade ends.
  std::function<void()> loadHook;
  // Copies the bundled game data into the test's data folder. A file the
  // test wrote there before the boot is its own and stays.
  void CopyBundledData() {
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix", dir_ / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }
};

}  // namespace kelvo_test
