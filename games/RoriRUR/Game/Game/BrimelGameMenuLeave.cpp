// Leaving for the main menu screen: from a running level (a network game by
// its own return, a single-player level through the menu's quit fade) or
// from any screen of the menus.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/platform_events.h"

namespace {

IMenuLeaveHost* LeaveHost() { return dynamic_cast<IMenuLeaveHost*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

void BrimelGame::LeaveToMainMenu(bool flag) {
  if (!g_BrimelGameState.introFinished) return;
  IMenuLeaveHost* menu = LeaveHost();
  if (menu) menu->KeepLeaveFlag(flag);
  if (g_BrimelGameState.activeGameModule) {
    HidePauseScreenOnAnyThread();
    if (IsNetGame()) {
      ReturnToMenu(0);
    } else {
      QuitSinglePlayerGame();
    }
    return;
  }
  engine::Platform().LeaveSession();
  HidePauseScreenOnAnyThread();
  if (ILevel* background = g_GameMenuModules.backgroundLoadingModule) background->Activate(false);
  if (menu) menu->LeaveForMainMenuScreen();
}

void BrimelGame::QuitSinglePlayerGame() {
  if (!g_BrimelGameState.activeGameModule) return;
  SetQuitToMenu(true);
  IMenuLeaveHost* menu = LeaveHost();
  if (menu) menu->ShowMainMenuAfterQuit();
  if (auto* fade = dynamic_cast<IFadeControl*>(g_GameMenuModules.fadeOutModule)) {
    fade->FadeToMenu();
  } else if (menu) {
    menu->QuitLevelNow();
  }
}
