// The LAN create-game screen on the booted game, for what reaches the race
// beyond its map and mutators: a free race hosted with the minutes chosen on
// the screen runs that long (the player's own stored minutes stay as they
// were), custom maps open the browser at the list's first tournament, and
// while the screen stands it takes a lost connection itself.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/platform_events.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/MenuLanCreateGameKelvo.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_create_game_free_race_test {
namespace {

using namespace front_end_test;
constexpr int kFreeRaceRight = 205;
constexpr int kFreeRaceGameType = 3;
// The game's code for a change of the connection without a session error.
constexpr int kLostConnectionCode = 23;

class KelvoCreateGameFreeRaceGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    KelvoTournamentMenu::ResetSharedState();
  }
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    KelvoTournamentMenu::ResetSharedState();
    FrontEndFixture::TearDown();
  }
  MenuLanCreateGameKelvo* OpenLanScreen() {
    KelvoMainMenu* main = BootToMainMenu("-nologos -port 0");
    if (!main) return nullptr;
    main->SwitchToUI(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, nullptr, 0, false, true);
    if (!StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_LAN_CREATE_GAME); })) return nullptr;
    Frames(30);
    return dynamic_cast<MenuLanCreateGameKelvo*>(Menu()->GetUIScreen(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, false));
  }
  bool FocusFreeRaceRow(MenuLanCreateGameKelvo* screen, const char* row) {
    for (int i = 0; i < 14 && FocusName(screen) != row; ++i) PressKey(kDown);
    return FocusName(screen) == row;
  }
  // Right on the focused row until its value is the one wanted.
  bool StepRowTo(UIOptionTextSelect* row, int value) {
    for (int i = 0; i < 12 && MenuLanCreateGameKelvo::SelectedValue(row) != value; ++i) PressKey(kFreeRaceRight);
    return MenuLanCreateGameKelvo::SelectedValue(row) == value;
  }
  // Right on the map row until it names a map of the list.
  bool StepToAMap(MenuLanCreateGameKelvo* screen) {
    for (int i = 0; i < 8; ++i) {
      const int value = MenuLanCreateGameKelvo::SelectedValue(screen->GetMapRow());
      for (const MultiplayerMapEntry& entry : screen->GetMapEntries()) {
        if (entry.map == value && value >= 0) return true;
      }
      PressKey(kFreeRaceRight);
    }
    return false;
  }
};

TEST_F(KelvoCreateGameFreeRaceGameTest, AFreeRaceHostedWithTenChosenMinutesRunsTenMinutes) {
  MenuLanCreateGameKelvo* screen = OpenLanScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  const int storedMinutes = g_pSettings->m_FreeRaceMinutes;
  ASSERT_NE(storedMinutes, 10);

  ASSERT_TRUE(FocusFreeRaceRow(screen, "ID_GAME_TYPE"));
  ASSERT_TRUE(StepRowTo(screen->GetGameTypeRow(), kFreeRaceGameType));
  Frames(20);
  ASSERT_TRUE(FocusFreeRaceRow(screen, "ID_MAP_NAME"));
  ASSERT_TRUE(StepToAMap(screen));
  Frames(20);
  ASSERT_TRUE(FocusFreeRaceRow(screen, "ID_FREE_RACE_TIME"));
  ASSERT_TRUE(StepRowTo(screen->GetFreeRaceTimeRow(), 10));
  Frames(20);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil(
      [] { return engine::Network().IsNetGame() && dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(CurrentRaceMode()); },
      3000));

  auto* race = dynamic_cast<RaceInfo*>(static_cast<IGSObject*>(g_KelvoLogic.currentRace));
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GetGameMode(), 4);
  EXPECT_EQ(race->GetFreeRaceMinutes(), 10);
  auto* mode = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(CurrentRaceMode());
  ASSERT_NE(mode, nullptr);
  EXPECT_FLOAT_EQ(mode->GetFreeRaceTimeLimit(), 600.0f);
  EXPECT_EQ(g_pSettings->m_FreeRaceMinutes, storedMinutes) << "the player's own minutes are for online games";
}

TEST_F(KelvoCreateGameFreeRaceGameTest, CustomMapsOpenThePickingAtTheFirstTournamentOfTheList) {
  MenuLanCreateGameKelvo* screen = OpenLanScreen();
  ASSERT_NE(screen, nullptr);
  TournamentManager* manager = GetTournamentManager();
  ASSERT_NE(manager, nullptr);
  manager->SetEventsMode(true);
  manager->SetCurrentTournament(2);
  ASSERT_TRUE(FocusFreeRaceRow(screen, "ID_MAP_NAME"));
  ASSERT_TRUE(StepRowTo(screen->GetMapRow(), MenuLanCreateGameKelvo::kMapCustom));
  Frames(5);
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU); }));
  EXPECT_FALSE(manager->IsEventsMode());
  EXPECT_EQ(manager->GetCurrentTournament(), 0);
}

TEST_F(KelvoCreateGameFreeRaceGameTest, ALostConnectionWhileTheScreenStandsLeadsBackToTheMainMenu) {
  MenuLanCreateGameKelvo* screen = OpenLanScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(g_pBrimelGame, nullptr);
  EXPECT_EQ(screen->GetStartState(), MenuLanCreateGameKelvo::kStartIdle);
  EXPECT_TRUE(screen->HandlesNetworkErrors());
  // The connection changes while no session error is pending: the game
  // hands it to a screen that takes it, and this one does.
  engine::Platform().SetOnline(true);
  g_pBrimelGame->OnNetworkError(kLostConnectionCode, "");
  EXPECT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_MainMenuScreenIds._UI_MAIN); }, 600));
  EXPECT_FALSE(MainMenuModule::IsScreenShown(g_MainMenuScreenIds._UI_LAN_CREATE_GAME));
  EXPECT_FALSE(screen->HandlesNetworkErrors()) << "a hidden screen leaves errors to the game";
}

}  // namespace
}  // namespace kelvo_create_game_free_race_test
