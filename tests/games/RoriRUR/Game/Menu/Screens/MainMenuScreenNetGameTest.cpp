// Every menu screen's part in network errors and the storage device, on the
// booted game: an error that reaches the main menu while it still moves
// waits until it stands, and in the front end the way out closes the
// session and shows the main menu; the storage check marks the warning the
// game's frame shows.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/platform_events.h"
#include "race/Menus/KelvoMenu.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"

namespace main_menu_screen_net_test {
namespace {

class MainMenuScreenNetGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    engine::Platform().SetSignedIn(0, false);
    engine::Platform().SetProfileStorageReady(true);
    MenuGameFixture::TearDown();
  }
  KelvoMenu* BootToMenu() {
    CopyBundledData();
    if (!StartGame("-nologos")) return nullptr;
    return StepUntilMenuRuns();
  }
  static UIMainMenuScreen* MainScreen() { return Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN); }
  static int LogCount(const std::string& entry) {
    int count = 0;
    for (const std::string& line : engine::HostCallLog().Entries()) count += line == entry ? 1 : 0;
    return count;
  }
};

TEST_F(MainMenuScreenNetGameTest, AnErrorWhileTheMenuMovesWaitsAndThenLeavesTheSessionForTheMainMenu) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMainMenuScreen* main = MainScreen();
  ASSERT_NE(main, nullptr);
  // The main menu is still coming in when the game hands it the error.
  for (int i = 0; i < 120 && !main->IsInTransition(); ++i) Frames(1);
  ASSERT_TRUE(main->IsInTransition());
  engine::HostCallLog().Clear();
  main->ShowNetworkError(15, "&NetMsg_CouldntConnectToServer&");
  EXPECT_EQ(main->m_nNetworkErrorType, 15);
  EXPECT_EQ(main->m_NetworkErrorText, "&NetMsg_CouldntConnectToServer&");
  EXPECT_EQ(LogCount("platform: leave session"), 0) << "nothing happens while the screen moves";
  for (int i = 0; i < 300 && LogCount("platform: leave session") == 0; ++i) Frames(1);
  EXPECT_FALSE(main->IsInTransition());
  EXPECT_EQ(LogCount("platform: leave session"), 1);
  EXPECT_EQ(LogCount("platform: close connection 1"), 1);
  EXPECT_EQ(LogCount("platform: end network game"), 1);
  EXPECT_TRUE(main->m_NetworkErrorText.empty());
  Frames(60);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN);
  // No network game runs: no error dialog is left over the menu.
  EXPECT_TRUE(main->GetYesNoDialogs().empty());
  EXPECT_NE(main->m_pNaviHintText, nullptr);
}

TEST_F(MainMenuScreenNetGameTest, TheStorageCheckMarksTheWarningTheGameShows) {
  ASSERT_NE(BootToMenu(), nullptr);
  UIMainMenuScreen* main = MainScreen();
  ASSERT_NE(main, nullptr);
  const struct {
    bool force, signedIn, ready, answer, warned;
  } cases[] = {{false, false, true, false, false},
               {false, true, true, true, false},
               {false, true, false, false, true},
               {true, false, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.force) + std::to_string(c.signedIn) + std::to_string(c.ready));
    engine::Platform().SetSignedIn(0, c.signedIn);
    engine::Platform().SetProfileStorageReady(c.ready);
    const size_t boxesBefore = engine::Platform().GetMessageBoxes().size();
    EXPECT_EQ(main->CheckStorageDevice(c.force), c.answer);
    Frames(2);
    const auto& boxes = engine::Platform().GetMessageBoxes();
    const bool warned = boxes.size() > boxesBefore &&
                        boxes.back().text.find(L"storage") != std::wstring::npos;
    EXPECT_EQ(warned, c.warned);
    if (engine::Platform().IsMessageBoxOpen()) engine::Platform().AnswerMessageBox(0);
    Frames(2);
  }
}

}  // namespace
}  // namespace main_menu_screen_net_test
