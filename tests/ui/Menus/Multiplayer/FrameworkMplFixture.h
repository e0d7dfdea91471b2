#pragma once
// The race game booted with the developer keys and walked by keys from its
// main menu to the framework's main menu, on to the online hub and, right
// of its "back", to the framework's own multiplayer screens.

#include <string>

#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Menus/MenuMain.h"

namespace framework_mpl_test {

using namespace front_end_test;

inline constexpr int kRight = 205, kLeft = 203;

class FrameworkMplFixture : public FrontEndFixture {
 protected:
  static bool Stands(int id) {
    return IsUIScreenVisibleAndIdle(id) && Menu()->GetCurrentScreenId() == id;
  }
  bool WaitFor(int id) { return StepUntil([id] { return Stands(id); }); }
  // The screen of that id, once the module shows it.
  template <typename Screen>
  static Screen* ScreenOf(int id) {
    return dynamic_cast<Screen*>(Menu()->GetUIScreen(id, false));
  }
  // The key until the focus rests on that element of the screen.
  bool FocusBy(const IUIScreen* screen, int key, const std::string& name, int tries = 12) {
    for (int i = 0; i < tries && FocusName(screen) != name; ++i) PressKey(key);
    return FocusName(screen) == name;
  }
  // From boot to the online hub with "back" focused; false when a step fails.
  bool BootToOnlineHub(const std::string& switches = "-nologos") {
    WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
    if (!BootToMainMenu(switches)) return false;
    PressKey(kRight);
    PressKey(kEnter);
    const int framework = g_MainMenuScreenIds.frameworkMain;
    if (!WaitFor(framework)) return false;
    if (!FocusBy(Menu()->GetUIScreen(framework, false), kDown, "B_Multiplayer")) return false;
    PressKey(kEnter);
    const int hub = g_MainMenuScreenIds._UI_MPL;
    if (!WaitFor(hub)) return false;
    return FocusBy(Menu()->GetUIScreen(hub, false), kUp, "ID_BACK");
  }
  // Right of the hub's "back", down to that button and Enter.
  bool OpenFromHub(const std::string& button, int id) {
    const IUIScreen* hub = Menu()->GetUIScreen(g_MainMenuScreenIds._UI_MPL, false);
    PressKey(kRight);
    if (!FocusBy(hub, kDown, button, 4)) return false;
    PressKey(kEnter);
    return WaitFor(id);
  }
};

}  // namespace framework_mpl_test
