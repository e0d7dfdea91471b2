// The main-menu module's services besides screen switching: the network
// game's events, quitting, blocking and freeing input (with the safety
// time-outs of the fades), the dialog-wide actions, the background movie and
// the curtain.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/platform_events.h"

namespace {

constexpr float kServicesMenuFadeInSeconds = 0.2f;
// The pause screen's reason while the menu loads.
constexpr int kPauseReasonMenuLoading = 2;

// Null when there is no game or when it is of another class; callers check for it.
BrimelGame* Brimel() { return dynamic_cast<BrimelGame*>(g_pGame); }

// One method per fade type, so each time-out can be started and cancelled without touching the
// others. Null for other types makes both starting and cancelling do nothing.
const CRTTIVoidMethod* TimeoutMethod(int fadeType) {
  switch (fadeType) {
    case MainMenuModule::kFadeMenu: return &g_MainMenuModuleUnblockTimedOutMenuMethod;
    case MainMenuModule::kFadeGame: return &g_MainMenuModuleUnblockTimedOutGameMethod;
    case MainMenuModule::kFadeSkippableMovie: return &g_MainMenuModuleUnblockTimedOutGameSkipMovieMethod;
    default: return nullptr;
  }
}

}  // namespace

// Without a game there is no frame end to wait for, and the call is dropped.
void MainMenuModule::ScheduleOnFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
}

// ---- network-game events ---------------------------------------------------------------------

void MainMenuModule::ScheduleAfterNetworkGameDestroyed(const CRTTIVoidFunctor& call, float seconds) {
  // The timer carries only a method, so the call to make is kept in this member. There is a single
  // slot: a second request replaces the first one's call.
  m_DelayedNetworkCall = call;
  CallMethodIn(&g_MainMenuModuleAfterNetworkGameDestroyedCallDelayedMethod, seconds);
}

void MainMenuModule::AfterNetworkGameDestroyedCallDelayedMethod() {
  // When the delay is over the call still waits for the end of the frame; an invalid one is
  // dropped.
  if (m_DelayedNetworkCall.IsValid() && g_pGame) g_pGame->CallOnFrameEnd(m_DelayedNetworkCall);
}

// The game module goes first, then the connection it used. The menu is activated only at the
// frame's end, after both are gone.
void MainMenuModule::ClientDisconnected() {
  if (BrimelGame* game = Brimel()) game->DestroyActiveGameModule(false);
  engine::Platform().CloseConnection(true);
  ScheduleOnFrameEnd(g_MainMenuModuleClientDisconnectedDelayedMethod);
}

void MainMenuModule::ClientDisconnectedDelayed() { Activate(true); }

void MainMenuModule::ServerCreateNextLevel() {
  auto* info = dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  // Only a network game's information leads to hosting; without information nothing happens.
  if (info && info->IsNetGameInitInfo()) hosting::HostNextLevel();
}

void MainMenuModule::LoadNextLevel() {
  BrimelGame* game = Brimel();
  if (!game) return;
  // Two views of the same object: one to step to the next level, the other to ask about it. Either
  // may be null on its own.
  auto* record = dynamic_cast<GameInitInfo*>(g_BrimelGameState.currentInitInfo);
  auto* info = dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  // Has to come before the availability test, which is meant for the level after this one.
  if (record) record->NextLevel();
  const bool hasNext = info && info->IsLevelAvailable();
  // The pause screen covers the teardown, so both ways out below have to hide it again.
  game->ShowPauseScreenOnAnyThread(kPauseReasonMenuLoading);
  if (hasNext) {
    LeaveActiveGame(1);
    game->HidePauseScreenOnAnyThread();
    // The level loading takes the next level from the game information.
    BrimelGame::LoadLevel("", nullptr);
    return;
  }
  // No further level: the game is taken down and the player returns to the main menu, which then
  // fades in over 0.2 seconds.
  DestroyActiveGameModule();
  game->HidePauseScreenOnAnyThread();
  engine::Refresh();
  ShowMenuScreenWith(g_MainMenuScreenIds._UI_MAIN, nullptr, false, -1);
  if (FadeOutWindow* fade = GetFadeWindow(kFadeMenu)) fade->FadeIn(CRTTIVoidFunctor(), kServicesMenuFadeInSeconds, true);
}

void MainMenuModule::ScheduleForceDestroyNetworkGame(float seconds) {
  // Dropping an earlier request first leaves at most one pending.
  CancelForceDestroyNetworkGame();
  m_bForceDestroyNetworkGamePending = true;
  if (IsModuleActive()) {
    CallMethodIn(&g_MainMenuModuleDelayedForceDestroyNetworkGameMethod, seconds);
  } else {
    // For an inactive module the delay is not used; the call comes at the end of the frame.
    ScheduleOnFrameEnd(g_MainMenuModuleDelayedForceDestroyNetworkGameMethod);
  }
}

// The flag does not say which route was taken, so both the timer and the frame-end call are
// withdrawn.
void MainMenuModule::CancelForceDestroyNetworkGame() {
  if (!m_bForceDestroyNetworkGamePending) return;
  DisableCallMethod(&g_MainMenuModuleDelayedForceDestroyNetworkGameMethod);
  if (g_pGame) g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(this, &g_MainMenuModuleDelayedForceDestroyNetworkGameMethod));
  m_bForceDestroyNetworkGamePending = false;
}

void MainMenuModule::DelayedForceDestroyNetworkGame() {
  // Whichever way it came, no other call of it is left to run.
  CancelForceDestroyNetworkGame();
  // The pending flag is already cleared here, so a new request made while returning to the menu is
  // not mistaken for this one.
  if (BrimelGame* game = Brimel()) game->ReturnToMenu(0);
}

// ---- quitting --------------------------------------------------------------------------------

void MainMenuModule::QuitIfRequested() {
  // Without settings there is nothing to save and the quit is not scheduled either.
  if (!m_bQuitRequested || !g_pSettings) return;
  g_pSettings->SaveSettings("");
  ScheduleOnFrameEnd(g_MainMenuModuleQuitGameMethod);
}

void MainMenuModule::QuitGame() {
  PrepareQuit();
  if (g_pGame) g_pGame->ExitGame();
}

// ---- input blocking --------------------------------------------------------------------------

void MainMenuModule::BlockInput(bool byDashboard) {
  // The mode is set before the screen is told, so the screen finds input already blocked.
  SetInputBlockMode(byDashboard ? kInputBlockedByDashboard : kInputBlockedByScreen);
  if (UIMainMenuScreen* screen = CurrentMainMenuScreen(false)) screen->OnInputBlocked();
}

void MainMenuModule::UnblockInput() {
  // Calls without a block are ignored, so the screen and the film hear only of real releases.
  if (!IsInputBlocked()) return;
  BrimelGame* game = Brimel();
  // With the dashboard closed, or no game at all, input comes back at once. With it open the
  // release waits kDashboardReleaseSeconds, though the screen is told right away in both cases.
  if (!game || !game->IsDashboardOpen()) {
    ReleaseDashboardMode();
  } else {
    ScheduleInputRelease();
  }
  if (UIMainMenuScreen* screen = CurrentMainMenuScreen(false)) screen->OnInputUnblocked();
  // The background's film may start again now that input is back.
  if (MenuBackground* background = GetMenuBackground()) background->ResumeFilm();
}

void MainMenuModule::SetInputBlockMode(int mode) {
  m_nInputBlock = mode;
  // A release still waiting from an earlier unblock would otherwise lift the block set here.
  DisableCallMethod(&g_MainMenuModuleReleaseDashboardModeMethod);
  UpdateInputEnable();
}

void MainMenuModule::ScheduleInputRelease() {
  // Restarts the wait instead of adding a second one.
  DisableCallMethod(&g_MainMenuModuleReleaseDashboardModeMethod);
  CallMethodIn(&g_MainMenuModuleReleaseDashboardModeMethod, kDashboardReleaseSeconds);
}

void MainMenuModule::UpdateInputEnable() {
  EnableInputsUnlessBlocked();
  if (!IsInputBlocked()) return;
  // Reached only while blocked; freeing input leaves the converter as it is.
  if (GameInputsConverter* converter = InputsConverter()) converter->Reset();
}

void MainMenuModule::EnableInputsUnlessBlocked() { CLevelMedia::EnableInputs(m_nInputBlock == kInputFree); }

void MainMenuModule::EnableInputs(bool flag) {
  // The block mode has the last word: EnableInputs(true) during a block still ends with inputs
  // off, because the next line applies the mode again.
  CLevelMedia::EnableInputs(flag);
  EnableInputsUnlessBlocked();
}

void MainMenuModule::StartInputBlockTimeout(int fadeType, float seconds) {
  const CRTTIVoidMethod* method = TimeoutMethod(fadeType);
  if (!method) return;
  // A new fade of the same type restarts its time-out, so the old one cannot fire in the middle of
  // it.
  CancelInputBlockTimeout(fadeType);
  // The grace time is added to the fade's own length, leaving a fade that ends on time the chance
  // to cancel before this fires.
  CallMethodIn(method, seconds + kInputBlockGraceSeconds);
}

void MainMenuModule::CancelInputBlockTimeout(int fadeType) {
  if (const CRTTIVoidMethod* method = TimeoutMethod(fadeType)) DisableCallMethod(method);
}

void MainMenuModule::OnInputBlockTimedOut(int fadeType) {
  if (FadeOutModule* fades = GetFadeModule()) fades->OnInputBlockTimedOut(fadeType);
  CDevices& devices = engine::Devices();
  // The devices keep a block of their own beside m_nInputBlock; only theirs is lifted here.
  if (devices.IsInputBlocked()) devices.SetInputBlocked(false);
}

// ---- dialog-wide actions ---------------------------------------------------------------------

void MainMenuModule::CloseAllDialogs() {
  if (!IsModuleActive()) return;
  // The screen hears of it first, while its dialogs are still open.
  if (UIMainMenuScreen* screen = CurrentMainMenuScreen(true)) screen->OnAllDialogsClosing();
  MenuYesNoDialog* progress = GetProgressDialog();
  if (progress && progress->IsVisible()) {
    // Closing goes through the owning screen where there is one, and straight to the dialog
    // otherwise.
    if (auto* owner = dynamic_cast<UIMenuScreen*>(progress->m_pOwner)) {
      owner->UIMenuScreen::HideProgressDialog(true);
    } else {
      progress->HideScreen(true);
    }
  }
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
    MenuYesNoDialog* dialog = GetYesNoDialog(entry);
    if (!dialog) continue;
    if (dialog->m_pOwner) {
      // The owner closes all of its dialogs, whether or not this entry is visible. An owner with
      // several entries is simply asked again.
      dialog->m_pOwner->CloseAllYesNoDialogs(true);
    } else if (dialog->IsVisible()) {
      dialog->HideScreen(true);
    }
  }
}

void MainMenuModule::AnswerVisibleDialogsYes() {
  if (!IsModuleActive()) return;
  MenuYesNoDialog* progress = GetProgressDialog();
  // The progress dialog is hidden here and gets no answer; only the dialogs in the loop below
  // receive a yes.
  if (progress && progress->IsVisible()) {
    if (auto* owner = dynamic_cast<UIMenuScreen*>(progress->m_pOwner)) {
      owner->UIMenuScreen::HideProgressDialog(true);
    } else {
      progress->HideScreen(true);
    }
  }
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
    MenuYesNoDialog* dialog = GetYesNoDialog(entry);
    // Visibility is tested at each entry's turn, so a dialog that an earlier answer has closed is
    // not answered as well.
    if (dialog && dialog->IsVisible()) dialog->OnYes();
  }
}

bool MainMenuModule::CurrentScreenWantsBack() {
  if (!IsModuleActive()) return false;
  UIMainMenuScreen* screen = CurrentMainMenuScreen(false);
  return screen && screen->IsVisible() && screen->WantsBack();
}

// The result says whether there was a current screen to deal with the matter, not whether it had
// an error: a screen without one also returns true.
bool MainMenuModule::HandleNetworkErrorScreen(bool dropNetworkState) {
  UIMainMenuScreen* screen = IsModuleActive() ? CurrentMainMenuScreen(false) : nullptr;
  if (!screen) return false;
  // Comes before the error test, so that test sees the screen after its network state was dropped.
  if (dropNetworkState) screen->DropNetworkState();
  if (!screen->HasNetworkError()) return true;
  for (MenuYesNoDialog* dialog : screen->GetYesNoDialogs()) {
    if (dialog && dialog->m_nType == UIMainMenuScreen::kCodeDisconnected) {
      // Runs only if the disconnected message is among the dialogs. Leaving the loop right after
      // it means the list is not walked further once the handler has run.
      screen->OnDisconnectedMessageClosed();
      break;
    }
  }
  return true;
}

// False only when no current screen could take the message; true does not mean one was shown.
bool MainMenuModule::ShowNetworkErrorOnScreen() {
  UIMainMenuScreen* screen = IsModuleActive() ? CurrentMainMenuScreen(false) : nullptr;
  if (!screen) return false;
  if (screen->HasNetworkError()) screen->ShowDisconnectedMessage();
  return true;
}

// ---- the background movie and the curtain ----------------------------------------------------

void MainMenuModule::PlayBackgroundMovie(const std::string& name) {
  MenuBackground* background = GetMenuBackground();
  // A film already pending wins: the new request is dropped, not queued.
  if (!background || !background->GetFilmWindow() || background->GetPendingFilm().bActive) return;
  if (!background->AreFilmsEnabled()) return;
  // An empty name turns the first argument false, which makes this the same call as
  // StopBackgroundMovie.
  background->PlayFilm(!name.empty(), name, false, false);
}

void MainMenuModule::StopBackgroundMovie() {
  // Unlike playing, stopping does not depend on whether films are enabled or one is pending.
  if (MenuBackground* background = GetMenuBackground()) background->PlayFilm(false, std::string(), false, false);
}

void MainMenuModule::SetCurtainShown(bool flag) {
  (void)flag;
  // The framework has no curtain of its own: only a pending show is dropped.
  DisableCallMethod(&g_MainMenuModuleDelayedShowCurtainMethod);
}
