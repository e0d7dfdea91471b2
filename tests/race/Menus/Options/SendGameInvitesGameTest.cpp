// Game invitations from a served network race: a platform that sends them
// itself takes the game's text and the screen confirms with one button; a
// platform that does not opens its own invitation interface; a send the
// platform refuses is not confirmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/platform_events.h"
#include "race/Menus/Multiplayer/MenuNetInGame.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"
#include "tests/support/LoadingScreen.h"

namespace send_game_invites_test {
namespace {

class SendGameInvitesGameTest : public kelvo_test::NetPlayerKelvoFixture {
 protected:
  void TearDown() override {
    engine::Platform().Reset();
    kelvo_test::NetPlayerKelvoFixture::TearDown();
  }
  // The quarry served with the bundled menus and texts.
  bool Boot() {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr", dir_ / "data/Data/texts.scr",
                               std::filesystem::copy_options::overwrite_existing);
    if (!BootQuarry()) return false;
    test_support::RunThroughFadeIn([this](int frames) { Frames(frames); });
    return true;
  }
  static UIMenuScreen* NetPauseMenu() {
    auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
    const int id = menu ? menu->GetMenuScreenId(MenuNetInGame::kLayout) : -1;
    return menu && id >= 0 ? dynamic_cast<UIMenuScreen*>(menu->GetUIScreen(id, true)) : nullptr;
  }
  static bool Logged(const std::string& entry) {
    const auto& log = engine::HostCallLog().Entries();
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
  static bool LoggedStarting(const std::string& start) {
    const auto& log = engine::HostCallLog().Entries();
    return std::any_of(log.begin(), log.end(), [&start](const std::string& entry) { return entry.rfind(start, 0) == 0; });
  }
  static int ConfirmationsShown(UIMenuScreen* screen) {
    int shown = 0;
    for (const MenuYesNoDialog* dialog : screen->GetYesNoDialogs()) {
      if (dialog && dialog->m_nType == 63 && dialog->m_Question == L"Invitation sent.") ++shown;
    }
    return shown;
  }
};

TEST_F(SendGameInvitesGameTest, ThePlatformsOwnSendIsConfirmedAndOtherwiseItsInterfaceOpens) {
  ASSERT_TRUE(Boot());
  UIMenuScreen* screen = NetPauseMenu();
  ASSERT_NE(screen, nullptr);
  CPlatformService& platform = engine::Platform();

  // A PC: the platform's interface with the header, the text and kind 3.
  engine::HostCallLog().Clear();
  EXPECT_TRUE(SendGameInvites(screen));
  EXPECT_TRUE(Logged("platform: send invitations ui 13 22 3"));
  EXPECT_EQ(ConfirmationsShown(screen), 0);

  // Sent by the platform itself for the signed-in user: confirmed once.
  platform.SetCanSendInvitesDirectly(true);
  platform.SetCurrentUser(0);
  engine::HostCallLog().Clear();
  EXPECT_TRUE(SendGameInvites(screen));
  EXPECT_TRUE(Logged("platform: send invitations 0 22"));
  EXPECT_FALSE(LoggedStarting("platform: send invitations ui"));
  EXPECT_EQ(ConfirmationsShown(screen), 1);
  screen->CloseYesNoDialogsOfType(63, true);

  // Nobody the platform knows: nothing went out, so nothing is confirmed.
  platform.SetCurrentUser(-1);
  EXPECT_FALSE(SendGameInvites(screen));
  EXPECT_EQ(ConfirmationsShown(screen), 0);
}

}  // namespace
}  // namespace send_game_invites_test
