#pragma once
// The booted race game at its main menu, for the dashboard's creation and
// main pages: profiles made the way the settings make them, the keys through
// the input devices, and the dashboard's pages, questions and files as the
// player and the write folder see them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuPasswordDialog.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/online_service.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/profile_store.h"
#include "platform/engine/services/tools.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace dashboard_pages_test {

inline constexpr int kKeyEnter = 28, kKeyEsc = 1, kKeyUp = 200, kKeyDown = 208, kKeyLeft = 203, kKeyRight = 205;

class DashboardPagesFixture : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    DashboardModule::ResetScreenIds();
  }
  void TearDown() override {
    MenuGameFixture::TearDown();
    DashboardModule::ResetScreenIds();
    g_bSettingsSaveSuspended = false;
    engine::Online().Reset();
  }
  bool Boot(const std::string& switches = "-nologos") {
    CopyBundledData();
    if (!StartGame(switches) || !StepUntilMenuRuns()) return false;
    Frames(60);
    return true;
  }
  void Tap(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // Moves the focus by the arrows onto the named control (bounded).
  void FocusByKeys(IUIElementControl* owner, const std::string& name, int key) {
    for (int i = 0; i < 8 && FocusName(owner) != name; ++i) Tap(key);
  }
  // A profile as the game makes one: selected and loaded, named and given
  // its password by the settings, saved.
  void MakeProfile(const char* file, const wchar_t* name, const char* password) {
    ASSERT_NE(g_pSettings, nullptr);
    g_pTools->SelectProfileFile(file);
    ASSERT_TRUE(g_pTools->LoadProfile(0));
    Frames(2);
    g_pSettings->m_GamerName = name;
    if (*password) g_pSettings->SetPassword(password);
    g_pSettings->m_Dirty = 1;
    g_pSettings->SaveSettings("");
    ASSERT_TRUE(std::filesystem::exists(dir_ / "Profiles" / file)) << file;
  }
  static DashboardPc* Dashboard() { return dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard); }
  // The dashboard's page of that role while it is on show; null otherwise.
  template <typename T>
  static T* Page(int index) {
    DashboardPc* dashboard = Dashboard();
    auto* page = dashboard ? dynamic_cast<T*>(dashboard->GetDashboardScreen(index, false)) : nullptr;
    return page && dashboard->IsUIScreenVisible(g_DashboardScreenIds[index]) ? page : nullptr;
  }
  static MenuPasswordDialog* PasswordDialog() {
    auto* dialog = Dashboard() ? dynamic_cast<MenuPasswordDialog*>(Dashboard()->GetPasswordDialog()) : nullptr;
    return dialog && dialog->IsVisible() ? dialog : nullptr;
  }
  static MenuYesNoDialog* Question(int typeCode) {
    for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
      MenuYesNoDialog* dialog = Dashboard() ? Dashboard()->GetYesNoDialog(entry) : nullptr;
      if (dialog && dialog->IsVisible() && dialog->m_nType == typeCode) return dialog;
    }
    return nullptr;
  }
  // Types into the password question and answers OK.
  void AnswerPassword(const char* password) {
    ui_.Type(password);
    Tap(kKeyEnter);
    Tap(kKeyEnter);
    Frames(40);
  }
  std::string ReadOut(const std::string& path) const {
    std::ifstream in(dir_ / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every file of the write folder that holds the text.
  std::string FilesHolding(const std::string& text) const {
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      if (!entry.is_regular_file()) continue;
      const std::string path = std::filesystem::relative(entry.path(), dir_).string();
      if (ReadOut(path).find(text) != std::string::npos) found += path + " ";
    }
    return found;
  }

  ui_driver::UIDriver ui_{[this](int frames) { Frames(frames); }};
};

}  // namespace dashboard_pages_test
