#pragma once
// The way to the framework's single-player hub as a player takes it, for the
// booted tests of the hub and of the campaign screens it leads to.

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "ui/Menus/MenuMain.h"
#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "games/GameEngine/LocalisedText.h"
#include "platform/engine/save/save_manager.h"
#include "ui/Menus/Story/MenuChooseMap.h"
#include "ui/Menus/Story/MenuSaveScreens.h"
#include "ui/Menus/Story/MenuSelectDifficulty.h"
#include "ui/Menus/Story/MenuSingleplayer.h"
#include "ui/Menus/Story/MenuStartLevel.h"
#include "ui/Menus/Story/MenuStoryMode.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace singleplayer_hub_test {

using namespace front_end_test;

inline constexpr int kRight = 205, kLeftShift = 42;

class MenuSingleplayerGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    engine::Devices().InjectKey(kLeftShift, false);
    for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, false);
    g_DeveloperOptions = DeveloperOptions{};
    // A test's own campaign list must not outlive it in the script cache.
    ForgetLevelsSingleScriptTree();
    FrontEndFixture::TearDown();
  }
  template <typename T>
  static T* ScreenOf(int id) {
    return Menu() && id >= 0 ? dynamic_cast<T*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  static MenuSingleplayer* Hub() { return ScreenOf<MenuSingleplayer>(g_MainMenuScreenIds.singleplayerHub); }
  static MenuStartLevel* LevelStart() { return ScreenOf<MenuStartLevel>(g_MainMenuScreenIds.startLevel); }
  static MenuSelectDifficulty* Difficulty() {
    return ScreenOf<MenuSelectDifficulty>(g_MainMenuScreenIds.selectDifficulty);
  }
  static MenuChooseMap* ChooseMap() { return ScreenOf<MenuChooseMap>(g_MainMenuScreenIds.chooseMap); }
  static MenuChooseMapExtra* ChooseMapExtra() {
    return ScreenOf<MenuChooseMapExtra>(g_MainMenuScreenIds.chooseMapExtra);
  }
  // The player's answer to the visible question: Enter accepts; No is its
  // button's press.
  void AnswerDialog(bool yes) {
    MenuYesNoDialog* dialog = VisibleDialog();
    ASSERT_NE(dialog, nullptr);
    if (yes) {
      PressKey(kEnter);
    } else {
      dialog->OnButtonPressed(dynamic_cast<UIButton*>(dialog->GetButton(MenuYesNoDialog::kButtonNo)), 0);
    }
    ASSERT_TRUE(StepUntil([] { return VisibleDialog() == nullptr; })) << (yes ? "yes" : "no");
  }
  bool WaitForScreen(int id) {
    return StepUntil([id] { return IsUIScreenVisibleAndIdle(id); });
  }
  // The player's path with the developer keys: Right and Enter on the race's
  // main menu, Enter on the framework's single player, No to the sign-in
  // question; the hub once it stands.
  MenuSingleplayer* WalkToHub(const std::string& debugconf = "!UseDeveloperKeys()\nUseDeveloperKeys()\n",
                              const std::string& switches = "-nologos") {
    WriteDataFile("debugconf.scr", debugconf);
    KelvoMainMenu* main = BootToMainMenu(switches);
    if (!main) return Fail("no main menu");
    PressKey(kRight);
    PressKey(kEnter);
    if (!WaitForScreen(g_MainMenuScreenIds.frameworkMain)) return Fail("no framework main menu");
    // The menu's buttons come in before they take keys.
    Frames(60);
    PressKey(kEnter);
    // Signed out: the question whether to sign in first, answered No.
    bool seen = false;
    if (StepUntil([] { return VisibleDialog() != nullptr; }, 60)) {
      seen = true;
      Frames(30);
      for (int i = 0; i < 4 && FocusName(VisibleDialog()) != "ButtonNo"; ++i) PressKey(i < 2 ? kRight : 203);
      if (FocusName(VisibleDialog()) != "ButtonNo") return Fail("no No on the sign-in question");
      CloseDialog();
    }
    if (!WaitForScreen(g_MainMenuScreenIds.singleplayerHub)) return Fail(seen ? "no hub after No" : "no hub");
    Frames(60);
    return Hub();
  }
  static MenuSingleplayer* Fail(const char* why) {
    ADD_FAILURE() << why;
    return nullptr;
  }
  static bool Visible(UIMainMenuScreen* screen, const char* name) {
    IUIElement* element = screen ? screen->FindElement(name, true) : nullptr;
    return element && element->IsVisible();
  }
  static UIButton* ButtonIn(UIMainMenuScreen* screen, const char* group, const char* name) {
    IUIElement* page = screen ? screen->FindElement(group, true) : nullptr;
    return page ? dynamic_cast<UIButton*>(page->FindElement(name, true)) : nullptr;
  }
  static std::vector<std::string> Rows(MenuStartLevel* screen) {
    std::vector<std::string> titles;
    for (const auto& level : screen->GetLevels()) titles.push_back(level->GetTitle());
    return titles;
  }
  // The single-player start the game took, once its level runs.
  bool WaitForLevel() {
    return StepUntil([] { return g_BrimelGameState.activeGameModule != nullptr; }, 1200);
  }
  static GameInitInfoSingle* StartedInfo() {
    return dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  }
  static std::string StartedMap() {
    GameInitInfoSingle* info = StartedInfo();
    const LevelContent* level = info ? info->GetLevelsManager()->GetCurrent() : nullptr;
    return level ? level->m_MapPath : std::string();
  }
};

}  // namespace singleplayer_hub_test
