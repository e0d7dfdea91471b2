// The developers' menu test screen on the booted game, reached as they reach
// it: the race's main menu, its developer button, the framework's main menu
// and the test button below "Quit" that only the developer keys show. The
// test button switches the options button and the help's sentence about
// it; the start question answered No starts nothing, Yes starts the test
// level; a key's name is echoed.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuTest.h"
#include "platform/engine/ui/ui_classes.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace menu_test_screen_test {
namespace {

using namespace front_end_test;

constexpr int kRight = 205, kLeft = 203, kKeyQ = 16;
constexpr const char* kTestSentence = "Press <i>Test </i>button to enable";

class MenuTestGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    g_DeveloperOptions = DeveloperOptions{};
    FrontEndFixture::TearDown();
  }
  static MenuTest* Screen() {
    const int id = g_MainMenuScreenIds.menuTest;
    return Menu() && id >= 0 ? dynamic_cast<MenuTest*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  // The framework's main menu, walked to as the hub's tests walk.
  bool WalkToFrameworkMenu(const std::string& debugconf) {
    WriteDataFile("debugconf.scr", debugconf);
    if (!BootToMainMenu()) return false;
    PressKey(kRight);
    PressKey(kEnter);
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.frameworkMain); })) return false;
    Frames(60);
    return true;
  }
  MenuTest* WalkToTestScreen() {
    if (!WalkToFrameworkMenu("!UseDeveloperKeys()\nUseDeveloperKeys()\n")) return nullptr;
    IUIElementControl* main = dynamic_cast<IUIElementControl*>(Menu()->GetUIScreen(g_MainMenuScreenIds.frameworkMain));
    PressKey(kUp);
    EXPECT_EQ(FocusName(main), "B_Quit") << "up from the first button still leads to Quit";
    PressKey(kDown);
    EXPECT_EQ(FocusName(main), "ButtonMenuTest");
    PressKey(kEnter);
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.menuTest); })) return nullptr;
    Frames(30);
    return Screen();
  }
  void FocusButton(MenuTest* screen, const char* name) {
    for (int i = 0; i < 6 && FocusName(screen) != name; ++i) PressKey(kDown);
    ASSERT_EQ(FocusName(screen), name);
  }
  // The start question on show, answered by the button of the name.
  void Answer(const char* button) {
    ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60)) << "the start question";
    Frames(30);
    for (int i = 0; i < 4 && FocusName(VisibleDialog()) != button; ++i) PressKey(i < 2 ? kRight : kLeft);
    ASSERT_EQ(FocusName(VisibleDialog()), button);
    CloseDialog();
  }
  static bool OptionsEnabled(MenuTest* screen) {
    auto* options = dynamic_cast<UIButton*>(screen->FindElement("ButtonOptions", true));
    return options && options->IsEnabled();
  }
  static std::string Help(MenuTest* screen) {
    auto* html = dynamic_cast<IUIHtml*>(screen->FindElement("HtmlInfo", true));
    return html ? html->GetSourceString() : std::string();
  }
};

// Without the developer keys the race's menu has no way there; the
// framework's menu shown all the same keeps its column as it was.
TEST_F(MenuTestGameTest, WithoutTheDeveloperKeysTheFrameworkMenuShowsNoTestButton) {
  WriteDataFile("debugconf.scr", "// nothing for developers\n");
  ASSERT_NE(BootToMainMenu(), nullptr);
  Menu()->ShowMenuScreen(g_MainMenuScreenIds.frameworkMain, nullptr, false, -1);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.frameworkMain); }));
  Frames(60);
  IUIElement* main = Menu()->GetUIScreen(g_MainMenuScreenIds.frameworkMain);
  IUIElement* button = main ? main->FindElement("ButtonMenuTest", true) : nullptr;
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsVisible());
  PressKey(kUp);
  PressKey(kDown);
  EXPECT_EQ(FocusName(dynamic_cast<IUIElementControl*>(main)), "B_Singleplayer") << "Quit leads round to the top";
}

TEST_F(MenuTestGameTest, TheTestButtonSwitchesTheOptionsButtonAndTheHelpFollows) {
  MenuTest* screen = WalkToTestScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(OptionsEnabled(screen)) << "the layout starts it disabled";
  EXPECT_NE(Help(screen).find(kTestSentence), std::string::npos);
  FocusButton(screen, "ButtonTest");
  PressKey(kEnter);
  EXPECT_TRUE(OptionsEnabled(screen));
  EXPECT_EQ(Help(screen).find(kTestSentence), std::string::npos) << Help(screen);
  EXPECT_EQ(screen->GetInfoText(), L"Button 'Test' pressed");
  PressKey(kEnter);
  EXPECT_FALSE(OptionsEnabled(screen));
  EXPECT_NE(Help(screen).find(kTestSentence), std::string::npos);
  PressKey(kKeyQ);
  EXPECT_EQ(screen->GetInfoText(), L"Key 'Q' pressed");
}

TEST_F(MenuTestGameTest, StartGameAnsweredNoStartsNothingAndYesStartsTheTestLevel) {
  MenuTest* screen = WalkToTestScreen();
  ASSERT_NE(screen, nullptr);
  FocusButton(screen, "ButtonStartGame");
  PressKey(kEnter);
  ASSERT_NO_FATAL_FAILURE(Answer("ButtonNo"));
  EXPECT_EQ(screen->GetInfoText(), L"Start game canceled");
  Frames(60);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);

  PressKey(kEnter);
  ASSERT_NO_FATAL_FAILURE(Answer("ButtonYes"));
  EXPECT_EQ(screen->GetInfoText(), L"Start game accepted");
  ASSERT_TRUE(StepUntil([] { return g_BrimelGameState.activeGameModule != nullptr; }, 1200));
  auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  ASSERT_NE(info, nullptr);
  const LevelContent* level = info->GetLevelsManager()->GetCurrent();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->m_MapPath, "Data/Maps/Frontier/Frontier.exp");
}

}  // namespace
}  // namespace menu_test_screen_test
