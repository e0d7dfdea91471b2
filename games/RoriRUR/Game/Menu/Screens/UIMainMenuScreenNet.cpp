// What every menu screen does with a network error: the message over a
// network game, or the way out of it; an error that arrives while the screen
// moves waits until it stands. And the storage-device check of the game.
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "platform/engine/services/platform_events.h"

namespace {

// Takes a network error through a chain of early returns, so that one outcome applies: the game
// takes it, it is stored for later, a dialog shows it, or the network game is left.
// OnNetworkErrorDelayed repeats the wait once per interval and then feeds the stored error back
// through OnNetworkError.
constexpr float kNetworkErrorRetrySeconds = 1.0f;

BrimelGame* NetGame() { return dynamic_cast<BrimelGame*>(g_pGame); }

}  // namespace

void UIMainMenuScreen::OnNetworkError(int type, const std::string& text) {
  BrimelGame* game = NetGame();
  if (game && game->TakeNetworkErrorForMpFromSp(type)) return;
  UIMenuScreen::HideProgressDialog(false);
  if (IsInTransition()) {
    // There is room for one waiting error; a later one overwrites it.
    m_NetworkErrorText = text;
    m_nNetworkErrorType = type;
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_UIMainMenuScreenOnNetworkErrorDelayedMethod));
    return;
  }
  if (g_pGame && g_pGame->IsNetGame() && !text.empty()) {
    if (game) {
      // The pause screen is hidden directly only on the main thread; other threads queue the
      // request.
      if (game_thread::IsMainThread()) {
        game->HidePauseScreen();
      } else {
        game->QueueHidePauseScreen();
      }
      game->ShowNetworkWaitScreen(false);
    }
    ShowYesNoDialog(kCodeNetworkError, MenuYesNoDialogInfo::kOneButton, "", text.c_str());
    return;
  }
  LeaveNetworkGame();
}

void UIMainMenuScreen::OnNetworkErrorDelayed() {
  UIMenuScreen::HideProgressDialog(false);
  if (IsInTransition()) {
    CallMethodIn(&g_UIMainMenuScreenOnNetworkErrorDelayedMethod, kNetworkErrorRetrySeconds);
    return;
  }
  // Copied before the clear, because OnNetworkError takes the text by reference and may store it
  // in the same member again.
  const std::string text = m_NetworkErrorText;
  const int type = m_nNetworkErrorType;
  m_NetworkErrorText.clear();
  m_nNetworkErrorType = 0;
  OnNetworkError(type, text);
}

void UIMainMenuScreen::LeaveNetworkGame() {
  if (IsNetworkErrorHandled()) return;
  BrimelGame* game = NetGame();
  // With an active game module the return to the menu is left to the game, and the session calls
  // below are not made here.
  if (g_BrimelGameState.activeGameModule) {
    if (game) game->ReturnToMenu(0);
    return;
  }
  CPlatformService& platform = engine::Platform();
  platform.LeaveSession();
  platform.CloseConnection(true);
  platform.EndNetworkGame();
  if (IMainMenuScreenHost* host = GetMainMenuHost()) host->ShowMenuScreen(host->GetMainMenuScreenId(), nullptr, false, -1);
}

bool UIMainMenuScreen::CheckStorageDevice(bool force) {
  BrimelGame* game = NetGame();
  return game && game->CheckStorageDevice(force);
}
