#pragma once
// The game's own menu module on the bundled data, started as a player starts
// the program: the menu game tests share its boot and its clean slate.

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/race/Modules/SingleModuleFixture.h"

namespace menu_test {

class MenuGameFixture : public kelvo_test::SingleModuleFixture {
 protected:
  void SetUp() override {
    SingleModuleFixture::SetUp();
    // The game's own menu module, not the fixture's stand-in.
    names.names.erase("KelvoMenu");
    names.names.erase("MainMenuModule");
    ResetMenus();
  }
  void TearDown() override {
    SingleModuleFixture::TearDown();
    ResetMenus();
  }
  static void ResetMenus() {
    MainMenuModule::ResetSharedState();
    KelvoMenu::ResetScreenIds();
    ResetMenuSharedState();
  }
  // Creates the game and starts it with the switches, on the data the test
  // has copied; false when it does not start.
  bool StartGame(const std::string& switches) {
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    g_pClassLookup = &names;
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    if (!booted) return false;
    const int started = booted->Initialize(("--wd " + switches).c_str(), 1, nullptr, 0, 0);
    EXPECT_EQ(started, 0);
    return started == 0;
  }
  static KelvoMenu* Menu() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }
  // The menu module's question on show; null when none is.
  static MenuYesNoDialog* VisibleDialog() {
    for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
      MenuYesNoDialog* dialog = Menu()->GetYesNoDialog(entry);
      if (dialog && dialog->IsVisible()) return dialog;
    }
    return nullptr;
  }
  // The name of the control holding the screen's focus; empty when none does.
  static std::string FocusName(const IUIElementControl* screen) {
    const IUIElementControl* focus = screen ? screen->GetFocusElement() : nullptr;
    return focus && focus->GetName() ? focus->GetName() : "";
  }
  // Steps until the intro has handed over to the menu; null when it never does.
  KelvoMenu* StepUntilMenuRuns(int frames = 120) {
    for (int i = 0; i < frames && !(Menu() && Menu()->IsModuleActive()); ++i) Frames(1);
    return Menu() && Menu()->IsModuleActive() ? Menu() : nullptr;
  }
  // The menus started on the bundled data with the test's layout in place of
  // the display-device screen's, and that screen shown; null when the menus
  // do not stand.
  IUIScreen* ShowLayoutScreen(const std::string& layout) {
    CopyBundledData();
    WriteDataFile("Data/menu/scr/MenuDisplayDevice.xui", layout);
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    Frames(60);
    Menu()->ShowMenuScreen(g_MainMenuScreenIds.displayDevice, nullptr, false, -1);
    Frames(60);
    return Menu()->GetUIScreen(g_MainMenuScreenIds.displayDevice);
  }
};

}  // namespace menu_test
