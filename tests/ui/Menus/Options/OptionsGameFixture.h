#pragma once
// The race game booted on the bundled data and walked by keys from the main
// menu to its options hub, where Down leads to the controls, and on to the
// game settings below it, whose column holds the display options, then the
// audio options, then the brightness. Sliders step while an arrow key is
// held, so a tap holds it for one frame.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/devices.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Menus/Options/OptionsShared.h"

namespace options_test {

inline constexpr int kUp = 200, kDown = 208, kEnter = 28, kRight = 205, kLeft = 203, kEscape = 1;

class OptionsGameFixture : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    ui.reset();
    MenuGameFixture::TearDown();
  }
  // The game on the bundled data with the menu standing; false when not.
  bool BootToMainMenu(const std::string& switches = "") {
    CopyBundledData();
    // The launcher mounts the game's "Data" folder as a source of its own,
    // where the device list is found by its bare name.
    std::filesystem::copy_file(dir_ / "data" / "Data" / kDisplayDeviceTypesFile, dir_ / "data" / kDisplayDeviceTypesFile,
                               std::filesystem::copy_options::overwrite_existing);
    if (!StartGame("-nologos -frames 100000 " + switches)) return false;
    ui = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    if (!ui->RunUntil([] { return Menu() && Menu()->IsModuleActive(); }, 200)) return false;
    ui->Tick(60);
    return true;
  }
  // From the main menu to the options hub (and for the display, audio and
  // brightness on to the game settings), then (after `onOptions`, when given)
  // the entry's keys from that screen's first button and Enter; true once
  // the screen of that id stands.
  bool OpenFromOptions(std::initializer_list<int> keys, int screenId, const std::function<void()>& onOptions = {}) {
    for (int i = 0; i < 12 && !ui->FocusPath().ends_with("/ID_OPTIONS"); ++i) ui->Key(kDown);
    if (!ui->FocusPath().ends_with("/ID_OPTIONS")) return false;
    ui->Key(kEnter);
    if (!ui->RunUntil([] { return Menu()->GetCurrentScreenId() == g_KelvoMenuScreenIds._UI_OPTIONS_MENU; }, 300)) {
      return false;
    }
    ui->Tick(60);
    optionsParent = g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
    const MainMenuScreenIds& ids = g_MainMenuScreenIds;
    if (screenId == ids.optionsDisplay || screenId == ids.optionsAudio || screenId == ids.gamma) {
      for (int i = 0; i < 4 && !ui->FocusPath().ends_with("/ID_SETTINGS"); ++i) ui->Key(kDown);
      if (!ui->FocusPath().ends_with("/ID_SETTINGS")) return false;
      ui->Key(kEnter);
      optionsParent = g_KelvoMenuScreenIds._UI_SETTINGS_MENU;
      if (!ui->RunUntil([] { return Menu()->GetCurrentScreenId() == g_KelvoMenuScreenIds._UI_SETTINGS_MENU; }, 300)) {
        return false;
      }
      ui->Tick(60);
    }
    if (onOptions) onOptions();
    for (int key : keys) ui->Key(key);
    ui->Key(kEnter);
    if (!ui->RunUntil([screenId] { return MainMenuModule::IsScreenShown(screenId); }, 300)) return false;
    // The screen's short input block after it came in.
    ui->Tick(30);
    return true;
  }
  // Back on the hub or settings screen the entry was opened from.
  bool BackOnOptions() const {
    const int parent = optionsParent;
    return ui->RunUntil([parent] { return MainMenuModule::IsScreenShown(parent); }, 300);
  }
  // The key held for one frame, as a player's quick tap, once the menus
  // listen again after a focus move.
  void Tap(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { ui->Tick(frames); });
    engine::Devices().InjectKey(key, true);
    ui->Tick();
    engine::Devices().InjectKey(key, false);
    ui->Tick();
  }
  static int VisibleDialogType() {
    MenuYesNoDialog* dialog = VisibleDialog();
    return dialog ? dialog->m_nType : -1;
  }
  // The dialog's focus moves along its buttons to the named one (bounded).
  void FocusDialogButton(const std::string& name) {
    for (int i = 0; i < 4 && VisibleDialog() && FocusName() != name; ++i) ui->Key(i < 2 ? kRight : kLeft);
  }
  using MenuGameFixture::FocusName;
  // The name of the control holding the visible dialog's focus.
  static std::string FocusName() {
    const IUIElementControl* focus = VisibleDialog() ? VisibleDialog()->GetFocusElement() : nullptr;
    return focus && focus->GetName() ? focus->GetName() : "";
  }
  // Escape, then the question's Yes (its first button) or No.
  void EscapeAndAnswer(bool yes) {
    ui->Key(kEscape);
    ui->RunUntil([] { return VisibleDialog() != nullptr; }, 60);
    ui->Tick(30);
    FocusDialogButton(yes ? "ButtonYes" : "ButtonNo");
    ui->Key(kEnter);
    ui->Tick(30);
  }
  static size_t CountHostCalls(const std::string& prefix) {
    size_t count = 0;
    for (const std::string& entry : engine::HostCallLog().Entries()) count += entry.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  std::unique_ptr<ui_driver::UIDriver> ui;
  int optionsParent = -1;
};

}  // namespace options_test
