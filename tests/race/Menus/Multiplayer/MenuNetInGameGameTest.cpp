// The network pause menu on the booted quarry server: opened from the lobby
// it returns to the lobby; opened in the race it returns by the local
// player's state. The statistics screen is the result table without cursor
// or menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Menus/Results/MenuInGameResultModes.h"
#include "race/Menus/Multiplayer/MenuNetInGame.h"
#include "race/Menus/Multiplayer/MenuNetPrepareRace.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace kelvo_test {
namespace {

constexpr int kKeyEnter = 28, kKeyEscape = 1, kKeyA = 30, kKeyB = 48;

std::string NetMenuShown(IUIElement* parent, const char* name) {
  auto* button = parent ? dynamic_cast<UIButton*>(parent->FindElement(name, true)) : nullptr;
  IUIText* label = button ? button->FindTextPresenter(0, true) : nullptr;
  if (!label) return "<missing>";
  const std::wstring& text = label->GetShownText();
  return std::string(text.begin(), text.end());
}

class MenuNetInGameGameTest : public NetPlayerKelvoFixture {
 protected:
  void SetUp() override {
    NetPlayerKelvoFixture::SetUp();
    driver = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
  }
  // The quarry served with the bundled menus and a player of the server's own.
  // With the game's logic too when asked: its vehicles, races and regions.
  INetPlayer* Boot(bool withLogic = false) {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    if (withLogic) {
      std::filesystem::create_directories(dir_ / "data/Data/Logic");
      std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Logic", dir_ / "data/Data/Logic", options);
    }
    std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr", dir_ / "data/Data/texts.scr",
                               std::filesystem::copy_options::overwrite_existing);
    server = BootQuarry();
    if (!server) return nullptr;
    // The race comes up fading in, and the fade holds every key and click
    // until it lets go: a player's first press lands after it.
    test_support::RunThroughFadeIn([this](int frames) { Frames(frames); });
    if (!session::GetLocalPlayer()) {
      session::CreatePlayerSlots(server->GetLevel(), 1, &NetPlayerKelvo::s_RTTI);
      session::AddPlayer(session::GetSlotList().front());
    }
    return session::GetLocalPlayer();
  }
  static MainMenuModule* Menus() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }
  static UIScreen* Current() {
    MainMenuModule* menu = Menus();
    return menu ? menu->GetMenuScreenById(menu->GetCurrentScreenId()) : nullptr;
  }
  int ScreenId(const char* layout) const { return Menus() ? Menus()->GetMenuScreenId(layout) : -1; }
  static bool ScreenShown(int id) {
    UIScreen* screen = Menus() && id >= 0 ? Menus()->GetMenuScreenById(id) : nullptr;
    return screen && screen->IsVisible();
  }
  // Shown as the race mode shows its in-game screens.
  void ShowInGame(const char* layout) {
    if (auto* module = dynamic_cast<BrimelModule*>(server->GetLevel())) module->ShowInGameUi(ScreenId(layout), false, false);
    Frames(2);
  }
  bool StepUntilCurrent(const char* layout) {
    return driver->RunUntil([&] { return Menus() && Menus()->GetCurrentScreenId() == ScreenId(layout) &&
                                         IsUIScreenVisibleAndIdle(ScreenId(layout)); },
                            600);
  }

  GameModeKelvo* server = nullptr;
  std::unique_ptr<ui_driver::UIDriver> driver;
};

TEST_F(MenuNetInGameGameTest, OpenedFromTheLobbyItOffersTheWayBackAndReturnsThere) {
  INetPlayer* local = Boot();
  ASSERT_NE(local, nullptr);
  ASSERT_GE(ScreenId(MenuNetInGame::kLayout), 0) << "the pause menu's layout is registered";
  ShowInGame(GameModeKelvo::kPrepareRaceLayout);
  ASSERT_TRUE(StepUntilCurrent(GameModeKelvo::kPrepareRaceLayout));
  ASSERT_TRUE(driver->ClickElement("MenuNetInGamePrepareRace/B_MenuStatic"));
  ASSERT_TRUE(StepUntilCurrent(MenuNetInGame::kLayout));
  auto* menu = dynamic_cast<MenuNetInGame*>(Current());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetReturnScreen(), ScreenId(GameModeKelvo::kPrepareRaceLayout));
  EXPECT_EQ(NetMenuShown(menu, "ID_MENU_NET_INGAME_EXIT"), "Back");
  auto* nextMap = dynamic_cast<UIButton*>(menu->FindElement("ID_MENU_NET_INGAME_NEXTLEVEL", true));
  ASSERT_NE(nextMap, nullptr);
  EXPECT_FALSE(nextMap->IsEnabled()) << "no server level in this session";
  for (const char* hidden : {"ID_MENU_NET_INGAME_ACHIEVEMENTS", "ID_MENU_NET_INGAME_INVITE",
                             "ID_MENU_NET_INGAME_RECEIVE", "ID_DEVELOPER_MENU"}) {
    EXPECT_FALSE(menu->FindElement(hidden, true)->IsVisible()) << hidden;
  }
  driver->Key(kKeyEnter);
  EXPECT_TRUE(StepUntilCurrent(GameModeKelvo::kPrepareRaceLayout)) << "resume goes back to the lobby";
  EXPECT_EQ(menu->GetReturnScreen(), -1);
}

TEST_F(MenuNetInGameGameTest, ResumeLeadsByTheRaceAndThePlayersState) {
  INetPlayer* local = Boot();
  ASSERT_NE(local, nullptr);
  struct Case {
    int raceState;
    int playerState;
    const char* expected;  // the layout that ends current; null: none of the menus
  };
  const Case cases[] = {
      // Before the start the player waits in the lobby.
      {race_mode::kPreparing, race_net::kStateWaiting, GameModeKelvo::kPrepareRaceLayout},
      // A spectator watches from the lobby, not from the race.
      {race_mode::kRunning, race_net::kStateSpectator, GameModeKelvo::kPrepareRaceLayout},
  };
  for (const Case& test : cases) {
    server->SetRaceState(test.raceState);
    local->SetPlayerState(test.playerState);
    ShowInGame(MenuNetInGame::kLayout);
    ASSERT_TRUE(StepUntilCurrent(MenuNetInGame::kLayout)) << test.raceState;
    auto* menu = dynamic_cast<MenuNetInGame*>(Current());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(NetMenuShown(menu, "ID_MENU_NET_INGAME_EXIT"), "Resume race") << test.raceState;
    local->SetPlayerState(test.playerState);
    driver->Key(kKeyEnter);
    EXPECT_TRUE(StepUntilCurrent(test.expected)) << test.raceState << " " << test.playerState;
    if (auto* module = dynamic_cast<BrimelModule*>(server->GetLevel())) module->HideInGameUi(false, true);
    Frames(2);
  }
}

// A player watching a race under way presses the in-game menu key: the
// network module offers the vehicle choice, whose A takes the game's first
// vehicle as the player's car while a click on a vehicle button takes
// nothing; Escape on the choice closes it, and with the race on no lobby
// follows.
TEST_F(MenuNetInGameGameTest, TheMenuKeyOpensTheVehicleChoiceOfAWatcherAndAKeyTakesTheFirstVehicle) {
  INetPlayer* local = Boot(true);
  ASSERT_NE(local, nullptr);
  const int choice = ScreenId(GameModeKelvo::kSelectVehicleLayout);
  ASSERT_GE(choice, 0) << "the vehicle choice's layout is registered";
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  ASSERT_NE(logic, nullptr);
  ASSERT_GT(logic->GetCarCount(), 0);
  // A watcher of a race under way, with no screen up: spectating closes
  // the module's screens.
  server->SetRaceState(race_mode::kRunning);
  local->SetPlayerState(race_net::kStateSpectator);
  if (auto* module = dynamic_cast<BrimelModule*>(server->GetLevel())) module->HideInGameUi(false, true);
  Frames(2);
  driver->Key(kKeyEscape);
  ASSERT_TRUE(StepUntilCurrent(GameModeKelvo::kSelectVehicleLayout));
  EXPECT_EQ(local->GetPlayerState(), race_net::kStateSelecting);
  UIScreen* screen = Current();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->FindElement("I_Background", true)->IsVisible());
  EXPECT_EQ(NetMenuShown(screen, "XuiButtonQuad"), "Quad");
  EXPECT_EQ(NetMenuShown(screen, "XuiButtonBuggy"), "Buggy");

  g_KelvoLogic.currentCar = nullptr;
  ASSERT_TRUE(driver->ClickElement("MenuNetInGameSelectCar/XuiButtonBuggy"));
  Frames(2);
  EXPECT_EQ(KelvoGame::GetCurrentCarInfo(), nullptr) << "a vehicle button takes nothing";
  driver->Key(kKeyA);
  EXPECT_EQ(KelvoGame::GetCurrentCarInfo(), logic->GetCar(0));

  Frames(30);
  EXPECT_EQ(local->GetPlayerState(), race_net::kStateSelecting) << "the choice stays while it is open";

  driver->Key(kKeyEscape);
  ASSERT_TRUE(driver->RunUntil([&] { return !ScreenShown(choice); }, 600)) << "Escape closes the choice";
  EXPECT_FALSE(ScreenShown(ScreenId(GameModeKelvo::kPrepareRaceLayout))) << "the race is on: no lobby";
  EXPECT_EQ(local->GetPlayerState(), race_net::kStateSpectator) << "without a quad the player watches on";

  driver->Key(kKeyEscape);
  ASSERT_TRUE(StepUntilCurrent(GameModeKelvo::kSelectVehicleLayout)) << "open again";
  driver->Key(kKeyB);
  EXPECT_TRUE(driver->RunUntil([&] { return !ScreenShown(choice); }, 600)) << "B closes the choice too";
}

TEST_F(MenuNetInGameGameTest, TheStatisticsScreenIsTheResultTableWithoutCursorOrMenu) {
  auto* stats = dynamic_cast<MenuNetStats*>(engine::ObjectManager().CreateObject(FindGameClass("MenuNetStats"), "Stats"));
  ASSERT_NE(stats, nullptr) << "created by its registered name";
  EXPECT_FALSE(stats->ShowsMouseCursor());
  EXPECT_FALSE(stats->IsMenuShown());
  MenuInGameResultSimpleRace plain;
  EXPECT_TRUE(plain.ShowsMouseCursor()) << "unlike the simple-race result screen";
  engine::ObjectManager().DeleteObject(stats);
}

}  // namespace
}  // namespace kelvo_test
