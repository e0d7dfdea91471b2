#pragma once
// The player's way to the leaderboard screens on the booted game: the main
// menu's Leaderboards opens the hub, whose buttons under its rows lead on.
// Every step goes through the keys and waits as a player waits.

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Online/Leaderboard.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace leaderboards_route {

constexpr int kRouteDown = 208, kRouteRight = 205, kRouteEnter = 28;

inline KelvoMenu* RouteMenu() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

inline int StatsBoardId() { return RouteMenu() ? RouteMenu()->GetMenuScreenId("GameMplStatsLeaderboard.xui") : -1; }

// Main menu, Down to Leaderboards, Enter: the hub stands.
inline bool OpenHub(ui_driver::UIDriver& ui) {
  for (int i = 0; i < 8 && ui.FocusPath() != "MenuMain/ID_BUTTONS/ID_LEADERBOARDS"; ++i) ui.Key(kRouteDown);
  if (ui.FocusPath() != "MenuMain/ID_BUTTONS/ID_LEADERBOARDS") return false;
  ui.Key(kRouteEnter);
  if (!ui.RunUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU); }, 300)) {
    return false;
  }
  // A screen just come in takes no press at once: the player looks first.
  ui.Tick(30);
  return true;
}

// On the hub: Down past the rows to the buttons, Right to `button`.
inline bool FocusHubButton(ui_driver::UIDriver& ui, const char* button) {
  const std::string first = "GameLeaderboardsMenu/ID_SELECT_LEADERBOARD";
  for (int i = 0; i < 14 && ui.FocusPath() != first; ++i) ui.Key(kRouteDown);
  const std::string wanted = std::string("GameLeaderboardsMenu/") + button;
  for (int i = 0; i < 6 && ui.FocusPath() != wanted; ++i) ui.Key(kRouteRight);
  return ui.FocusPath() == wanted;
}

// On the hub: the button's screen (by its layout) stands after Enter.
inline bool PressHubButton(ui_driver::UIDriver& ui, const char* button, const char* layout) {
  if (!FocusHubButton(ui, button)) return false;
  // Nor does a screen just come back.
  ui.Tick(30);
  ui.Key(kRouteEnter);
  KelvoMenu* menu = RouteMenu();
  const int id = menu ? menu->GetMenuScreenId(layout) : -1;
  return id >= 0 && ui.RunUntil([id] { return IsUIScreenVisibleAndIdle(id); }, 300);
}

// Main menu to the multiplayer statistics board through the hub.
inline bool OpenStatsBoard(ui_driver::UIDriver& ui) {
  return OpenHub(ui) && PressHubButton(ui, "ID_MPL_STATS", "GameMplStatsLeaderboard.xui");
}

// The leaderboard screens' tests: the menus booted with boards of the test's
// own, driven by keys; the boards go with the test.
class LeaderboardsFixture : public front_end_test::FrontEndFixture {
 protected:
  void TearDown() override {
    driver_.reset();
    FrontEndFixture::TearDown();
    Leaderboard::ClearDefinitions();
  }
  ui_driver::UIDriver& ui() {
    if (!driver_) driver_ = std::make_unique<ui_driver::UIDriver>([this](int frames) { Frames(frames); });
    return *driver_;
  }

 private:
  std::unique_ptr<ui_driver::UIDriver> driver_;
};

}  // namespace leaderboards_route
