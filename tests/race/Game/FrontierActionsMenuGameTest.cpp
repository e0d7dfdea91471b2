// The developers' level-stages menu over the running Frontier, booted as the
// program boots it: with the developer keys and cheats on, the cheat action
// with Control held stops the race under the list of the level's stages; picking the
// Frontier's saloon-kick stage and "Run" kicks the saloon's door in as lap
// two would, and the race goes on. Without the cheats the stages stay shut.
// The race's own controls put its right freestyle flip on the cheat action's
// index, in the quad's group, so the action is handed to the level module as
// its input listener hears it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuActions.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuCheat.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace frontier_actions_menu_test {
namespace {

constexpr int kKeyCtrl = 29;
constexpr int kKeyDown = 208;
constexpr int kCheatAction = 39;

class FrontierActionsMenuGameTest : public frontier_test::FrontierGameFixture {
 protected:
  void SetUp() override {
    FrontierGameFixture::SetUp();
    g_DeveloperOptions = DeveloperOptions{};
  }
  void TearDown() override {
    FrontierGameFixture::TearDown();
    g_DeveloperOptions = DeveloperOptions{};
  }
  // Booted with the developer settings and well into the race.
  void BootAndRace(const char* debugconf) {
    CopyBundledData();
    WriteDataFile("debugconf.scr", debugconf);
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    Frames(60 * 14);
    ASSERT_NE(Module(), nullptr);
  }
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(2);
  }
  // The cheat action pressed and let go with Control held down.
  void CtrlCheatAction() {
    engine::Devices().InjectKey(kKeyCtrl, true);
    Frames(1);
    Module()->HandleInputAction(kCheatAction, 1.0f);
    Module()->HandleInputAction(kCheatAction, 0.0f);
    Frames(2);
    engine::Devices().InjectKey(kKeyCtrl, false);
    Frames(1);
  }
  static BrimelModuleSingle* Module() { return dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel()); }
  static double LevelTime() { return Module() ? Module()->GetLevelTime() : -1.0; }
  template <typename T>
  static T* Screen(int id) {
    auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
    return menu && id >= 0 ? dynamic_cast<T*>(menu->GetUIScreen(id)) : nullptr;
  }
  static MenuActions* ActionsScreen() { return Screen<MenuActions>(g_MainMenuScreenIds.actions); }
  static std::vector<std::wstring> Rows(const UIListBox* list) {
    std::vector<std::wstring> rows;
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const IUIText* text = list->GetItem(i) ? list->GetItem(i)->FindTextPresenter(0, true) : nullptr;
      rows.push_back(text ? text->GetShownText() : L"<no text>");
    }
    return rows;
  }
  void UntilHidden(const IUIElement* screen) {
    for (int i = 0; i < 120 && screen && screen->IsActuallyVisible(); ++i) Frames(1);
  }
};

TEST_F(FrontierActionsMenuGameTest, TheCheatActionWithControlListsTheStagesAndRunningOneKicksTheSaloonDoorIn) {
  ASSERT_NO_FATAL_FAILURE(BootAndRace("!UseDeveloperKeys()\n!UseDeveloperCheats()\nUseDeveloperKeys()\nUseDeveloperCheats()\n"));
  auto* saloon = Find<DoorRequiredUse>("SaloonDoor");
  ASSERT_NE(saloon, nullptr);
  ASSERT_FALSE(saloon->IsOpenOrOpening()) << "lap one: the saloon is shut";

  CtrlCheatAction();
  MenuActions* screen = ActionsScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsActuallyVisible()) << "the cheat action with Control opens the stages";
  EXPECT_EQ(Rows(screen->GetActionsList()), std::vector<std::wstring>{L"The saloon's door kicked in"});
  ASSERT_NE(screen->GetInvokeButton(), nullptr);
  ASSERT_EQ(screen->GetActionsList()->GetSelected(), 0) << "the list takes the focus on its first stage";
  EXPECT_TRUE(screen->GetInvokeButton()->IsEnabled()) << "a stage picked: Run is on";
  const double stopped = LevelTime();
  Frames(60);
  EXPECT_EQ(LevelTime(), stopped) << "the race stands under the menu";

  Press(kKeyDown);
  ASSERT_TRUE(screen->GetInvokeButton()->IsFocus()) << "Down goes from the list to Run";
  // Clicked: the button's own press, its message to the screen.
  screen->GetInvokeButton()->OnClickLB(0.0f, 0.0f);
  Frames(2);
  EXPECT_TRUE(saloon->IsOpenOrOpening()) << "the stage kicked the saloon's door in";
  UntilHidden(screen);
  EXPECT_FALSE(screen->IsActuallyVisible()) << "running a stage closes the menu";
  const double resumed = LevelTime();
  Frames(60);
  EXPECT_GT(LevelTime(), resumed + 0.9) << "the race goes on";
}

TEST_F(FrontierActionsMenuGameTest, WithoutTheCheatsTheCheatActionWithControlLeavesTheStagesShut) {
  ASSERT_NO_FATAL_FAILURE(BootAndRace("!UseDeveloperKeys()\nUseDeveloperKeys()\n"));
  CtrlCheatAction();
  const MenuActions* screen = ActionsScreen();
  EXPECT_FALSE(screen && screen->IsActuallyVisible()) << "the stages are the cheats' own";
  // Without the cheats the action with Control is the cheat action alone.
  const MenuCheat* cheat = Screen<MenuCheat>(g_MainMenuScreenIds.cheat);
  ASSERT_NE(cheat, nullptr);
  EXPECT_TRUE(cheat->IsActuallyVisible()) << "the developer keys' own menu opens instead";
}

}  // namespace
}  // namespace frontier_actions_menu_test
