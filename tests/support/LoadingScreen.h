#pragma once
// A level the game loads with its own menu module goes through the menu's
// in-game loading screen: the level loads at the end of a frame after the
// screen shows, the screen waits a second (or for a key), fades to black and
// hands the level over, and only then does the race start preparing. A test
// that goes on from a loaded level steps through that road here, by state,
// so a longer or shorter road is a change of nothing but this header.

#include <functional>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"

namespace test_support {

// No level takes longer than this many frames from its load to the end of
// the loading screen, at the slowest step the tests use, with room to spare.
constexpr int kLoadingScreenFrameLimit = 60 * 10;

// The game's own menu is loading a level or still shows its loading screen.
// A menu double, which a test ends the load of itself, never is.
inline bool IsOnLoadingScreen() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!menu) return false;
  return BrimelGame::GetLevelLoadState().loadInProgress || (menu->IsModuleActive() && menu->IsLoadingScreenVisible());
}

// Steps `frames(1)` until the loading screen's road has ended or `limit`
// frames have passed; answers the frames stepped (none when no level loads).
inline int RunThroughLoadingScreen(const std::function<void(int)>& frames, int limit = kLoadingScreenFrameLimit) {
  int stepped = 0;
  for (; stepped < limit && IsOnLoadingScreen(); ++stepped) frames(1);
  return stepped;
}

// Past the loading screen, window 0 still fades back in; only when the fade
// module lets go does the player's input reach the race undisturbed (its end
// releases every action held through the fade). Steps like the above.
inline int RunThroughFadeIn(const std::function<void(int)>& frames, int limit = kLoadingScreenFrameLimit) {
  auto* fade = dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule);
  int stepped = 0;
  for (; stepped < limit && fade && fade->IsModuleActive(); ++stepped) frames(1);
  return stepped;
}

}  // namespace test_support
