#pragma once
// The race game booted on the bundled data and settled on its main menu, as
// a player starts it: the front-end tests share the boot, the keys and the
// look-ups of the main menu, its background and the dialogs.

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/platform_events.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace front_end_test {

constexpr int kEscape = 1, kEnter = 28, kUp = 200, kDown = 208;
constexpr int kFrameLimit = 600;

class FrontEndFixture : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    engine::Platform().Reset();
    MenuGameFixture::TearDown();
  }
  // The game as a player starts it, settled on the main menu; null when the
  // main menu never stands.
  KelvoMainMenu* BootToMainMenu(const std::string& switches = "-nologos") {
    CopyBundledData();
    if (!StartGame(switches) || !StepUntilMenuRuns()) return nullptr;
    StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
    return Main();
  }
  static KelvoMainMenu* Main() {
    return Menu() ? dynamic_cast<KelvoMainMenu*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN)) : nullptr;
  }
  static KelvoMenuBackground* Background() { return KelvoMenuBackground::Current(); }
  template <typename Done>
  bool StepUntil(Done done, int limit = kFrameLimit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  void PressKey(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // Enter on the dialog's only button, then its exit.
  void CloseDialog() {
    PressKey(kEnter);
    StepUntil([] { return VisibleDialog() == nullptr; });
  }
  // Down to the options and Enter: whether the options screen stands.
  bool OpenOptions(KelvoMainMenu* menu) {
    for (int i = 0; i < 12 && FocusName(menu) != "ID_OPTIONS"; ++i) PressKey(kDown);
    PressKey(kEnter);
    return StepUntil([] { return IsUIScreenVisibleAndIdle(Menu()->GetMenuScreenId("GameOptionsMenu.xui")); });
  }
  // From the settled main menu by the keys: Enter into the hub, Down to the
  // tournaments (their welcome already seen) and Enter; the browser once it
  // stands, or null.
  KelvoTournamentMenu* EnterTournamentsByKeys() {
    PressKey(kEnter);
    const int hubId = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([hubId] { return IsUIScreenVisibleAndIdle(hubId); })) return nullptr;
    if (g_pSettings) g_pSettings->m_SeenMask |= KelvoKelvaraMenu::kSeenTournamentWelcome;
    auto* hub = dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(hubId, false));
    for (int i = 0; hub && i < 6 && FocusName(hub) != "ID_TOURNAMENT"; ++i) PressKey(kDown);
    if (!hub || FocusName(hub) != "ID_TOURNAMENT") return nullptr;
    Frames(30);
    PressKey(kEnter);
    const int browserId = g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU;
    if (!StepUntil([browserId] { return IsUIScreenVisibleAndIdle(browserId); })) return nullptr;
    return dynamic_cast<KelvoTournamentMenu*>(Menu()->GetUIScreen(browserId, false));
  }
  // The options screen and back by the keys: the main menu shows again.
  void LeaveAndComeBack(KelvoMainMenu* menu) {
    OpenOptions(menu);
    PressKey(kEscape);
    StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); });
  }
};

}  // namespace front_end_test
