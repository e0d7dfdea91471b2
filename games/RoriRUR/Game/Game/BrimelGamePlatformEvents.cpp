// Storage, profile and dashboard reports of the platform. Each handler only
// records what the next frame must show, so nothing opens a box from inside
// an engine callback.

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"

namespace {

// Registers the handler under the name that ForceProgressDialogTimeoutReset passes to
// DeferScriptMethod; the two strings must stay identical, and the compiler does not check that
// they do.
const CRTTIVoidMethod s_BrimelEventsProgressReset(
    &BrimelGame::s_RTTI, "HandleProgressDialogTimeoutReset",
    &ScriptMethod<BrimelGame, &BrimelGame::HandleProgressDialogTimeoutReset>);

// The content-corruption box of the main menu screen.
constexpr int kBadContentBoxKind = 99;
constexpr uint32_t kContentCorruptedRetryMs = 1000;

// Null when there is no main menu module or it does not implement the interface, so callers test
// the result before use.
IMenuPlatformDialogs* PlatformEventsMenu() {
  return dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule);
}

IMenuScreenPlatform* PlatformEventsMainScreen() {
  IMenuPlatformDialogs* menu = PlatformEventsMenu();
  return menu ? dynamic_cast<IMenuScreenPlatform*>(menu->GetMainMenuScreen()) : nullptr;
}

}  // namespace

// True once the event has been raised for delivery. False on the main thread, and also while the
// platform is delivering: a handler reached through a delivery would otherwise raise its own event
// again instead of doing the work.
bool BrimelGame::PostToMainThread(const engine::platform::Event& event) {
  CPlatformService& platform = engine::Platform();
  if (game_thread::IsMainThread() || platform.IsDelivering()) return false;
  platform.Raise(event);
  return true;
}

bool BrimelGame::OnSystemUiOpened(int userIndex) {
  // The flags are set before the base class runs, so code it calls already sees the dashboard as
  // open.
  m_DashboardOpen = true;
  m_DashboardPausePending = true;
  m_DashboardClosing = false;
  IMenuPlatformDialogs* menu = PlatformEventsMenu();
  if (menu && menu->IsMessageWindowVisible()) menu->CloseMessageWindow();
  const bool handled = GameWithMenu::OnSystemUiOpened(userIndex);
  // With background rendering or no active module the pause is not made here, and
  // m_DashboardPausePending stays true.
  if (!IsBackgroundRender() && g_BrimelGameState.activeGameModule) PauseForDashboard();
  return handled;
}

void BrimelGame::OnSystemUiClosed() {
  m_DashboardOpen = false;
  // Stays true only while the deferred dialogs and the base class run; the last line of the method
  // clears it.
  m_DashboardClosing = true;
  m_DashboardPausePending = false;
  ShowDeferredDialogs();
  GameWithMenu::OnSystemUiClosed();
  if (auto* module = dynamic_cast<IDashboardPausable*>(g_BrimelGameState.activeGameModule)) {
    module->FreezeVehicleCamera(false);
    IMenuPlatformDialogs* menu = PlatformEventsMenu();
    const bool modal = menu && menu->HasModalWindow();
    // Undoes only a pause that PauseForDashboard made. A modal menu window or a pending profile
    // change keeps the game paused, and since the flag below is cleared anyway, a later close of
    // the dashboard will not resume it either.
    if (m_PausedForDashboard && !modal && !m_ProfileChangePending) module->RequestPause(false);
  }
  m_PausedForDashboard = false;
  m_DashboardClosing = false;
}

void BrimelGame::PauseForDashboard() {
  if (auto* module = dynamic_cast<IDashboardPausable*>(g_BrimelGameState.activeGameModule)) {
    module->FreezeVehicleCamera(true);
    // The answer is stored because OnSystemUiClosed needs it to tell this pause from one made
    // elsewhere. The camera is frozen even when the pause is refused.
    m_PausedForDashboard = CanPauseForDashboard();
    if (m_PausedForDashboard) module->RequestPause(true);
  }
  // Cleared also when the active module cannot be paused, so the request does not linger.
  m_DashboardPausePending = false;
}

bool BrimelGame::CanPauseForDashboard() const {
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  // An active main menu, or a space check in progress (nonzero kind), rules the pause out.
  return menu && !menu->IsActive() && m_SpaceCheckKind == 0;
}

void BrimelGame::PrepareProfileSave(bool force) {
  // A forced save is marked for the device at once. Otherwise a retry is noted only for a
  // signed-in user whose profile storage is not ready; in the remaining cases both flags keep
  // their values.
  if (force) {
    m_ProfileSaveRetry = true;
    m_ProfileSaveToDevice = true;
    return;
  }
  CPlatformService& platform = engine::Platform();
  if (platform.IsSignedIn(0) && !platform.IsProfileStorageReady()) {
    m_ProfileSaveRetry = true;
    m_ProfileSaveToDevice = false;
  }
}

void BrimelGame::ShowSaveNotification(bool show, float time) {
  auto* notice = dynamic_cast<ISaveNotice*>(g_GameMenuModules.saveNotificationDashboard);
  if (!notice) return;
  notice->ShowSaveNotice(show, show ? time : 0.0f);
  m_SaveNotificationShown = true;
}

void BrimelGame::RefreshMenuProfile() {
  if (IMenuPlatformDialogs* menu = PlatformEventsMenu()) menu->RefreshProfile();
}

// Settings are written when no overlay, dashboard or box stands in the way;
// until then the request waits.
void BrimelGame::SaveSettingsWhenIdle() {
  // Returning here leaves m_SettingsSaveRequested as it was, so a waiting request survives for a
  // later call.
  if (IsPauseScreenShown() || m_DashboardOpen || engine::Platform().IsMessageBoxOpen()) return;
  // Cleared before the save, so a request made during the write is not lost.
  m_SettingsSaveRequested = false;
  SaveSettingsNow();
}

void BrimelGame::HandleProgressDialogTimeoutReset() {
  IMenuPlatformDialogs* menu = PlatformEventsMenu();
  // The call arrives deferred, so the progress window may have closed since it was requested.
  if (menu && menu->IsProgressWindowVisible()) menu->ResetProgressWindowTimeout();
}

void BrimelGame::ForceProgressDialogTimeoutReset() { DeferScriptMethod("HandleProgressDialogTimeoutReset"); }


// The stand-in's save manager reads its folder at every query, so there is
// nothing of it to refresh when the storage changes.
void BrimelGame::OnStorageDeviceChanged() {
  IMenuPlatformDialogs* menu = PlatformEventsMenu();
  // A save being loaded from the device that went is lost: the load is
  // abandoned for the in-game menu and the player is told.
  if (PauseActiveGame(true) == 1 && !GetLevelLoadState().survivingName.empty()) {
    auto* current = menu ? dynamic_cast<IMenuScreenPlatform*>(menu->GetCurrentMenuScreen()) : nullptr;
    // A current screen that accepts closing closes itself; with no such screen the in-game menu is
    // opened instead.
    if (current && current->AcceptsClose()) {
      current->CloseSelf();
    } else {
      ShowInGameMenu();
    }
    // Only the flag is set, and the return skips the device reselection below.
    m_SaveLoadErrorPending = true;
    return;
  }
  if (menu && !menu->GetCurrentMenuScreen()) menu->CloseMessageWindow();
  auto* listener = dynamic_cast<ISaveStateListener*>(m_SaveStateListener);
  const bool activeSave = listener && listener->HasActiveSave();
  // A new device is asked for only when no save is active and storage changes are not being
  // ignored; in either other case the removal is just recorded.
  if (!m_IgnoreStorageChange && !activeSave) {
    engine::Platform().ReselectStorageDevice();
    return;
  }
  m_StorageRemovedPending = true;
}

void BrimelGame::OnStorageDeviceSelectionCompleted(bool ok) {
  if (!ok) {
    m_NoStorageSelectedPending = true;
    return;
  }
  // A successful selection is passed to the save listener, if one is set.
  if (auto* listener = dynamic_cast<ISaveStateListener*>(m_SaveStateListener)) listener->SaveHeld();
}

void BrimelGame::OnReadErrorException() {
  m_LevelLoadErrorPending = true;
  SetLoadingScreenMode(0);
}

void BrimelGame::OnContentCorrupted() {
  IMenuScreenPlatform* screen = PlatformEventsMainScreen();
  // The last test keeps a repeated report from stacking a second box of the same kind.
  if (screen && screen->IsVisible() && !screen->IsShowingBox(kBadContentBoxKind)) {
    screen->ShowBox(kBadContentBoxKind, g_pTools ? std::wstring(g_pTools->TranslateText("&BAD_DLC_FOUND&").c_str())
                                                 : std::wstring(L"&BAD_DLC_FOUND&"));
    // Zero means no retry is waiting, as the box is now up.
    m_ContentCorruptedRetryTick = 0;
    return;
  }
  // Deadline in system ticks: a report at tick 5000 that finds no visible screen stores 6000.
  // Without the tools object the nonzero value 1 still marks the retry as wanted.
  m_ContentCorruptedRetryTick = g_pTools ? GetTickCount() + kContentCorruptedRetryMs : 1;
}

void BrimelGame::OnSignInResult() {
  if (IMenuPlatformDialogs* menu = PlatformEventsMenu()) menu->OnSignInResult(0);
}

void BrimelGame::OnReadProfileError(bool full) {
  // A network game is not paused, only the flag is recorded.
  if (!IsNetGame()) PauseActiveGame(false);
  m_ProfileFull = full;
}

void BrimelGame::OnBlockInputProcessing() {
  if (IMenuPlatformDialogs* menu = PlatformEventsMenu()) menu->ReleaseCursor();
  // The same module is reached through two interfaces, and each holds its own part of the mouse
  // state.
  if (ILevel* menu = g_GameMenuModules.mainMenuModule) menu->ClearUIMouseState();
}

void BrimelGame::OnLoadMultiplayerMap(int mapId, int track, int gameMode, int extra) {
  // The slot order is fixed: map, track, game mode, extra. A second request before the first is
  // consumed overwrites it.
  m_PendingMpMap[0] = mapId;
  m_PendingMpMap[1] = track;
  m_PendingMpMap[2] = gameMode;
  m_PendingMpMap[3] = extra;
}
