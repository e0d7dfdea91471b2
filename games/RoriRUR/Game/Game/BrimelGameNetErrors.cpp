// Network errors, a pulled cable, a lost online connection and sign-in
// changes. Network callbacks only record the error; the handling runs at the
// end of the frame on the main thread, picks the message and brings the
// player back to a screen that can show it.

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace {

// DeferScriptMethod finds its target by name, so the strings "HandleNetworkError" and
// "HandleXSignInUserStateChanged" must stay equal to the ones passed further down.
const CRTTIVoidMethod s_BrimelNetHandleError(&BrimelGame::s_RTTI, "HandleNetworkError",
                                             &ScriptMethod<BrimelGame, &BrimelGame::HandleNetworkError>);
const CRTTIVoidMethod s_BrimelNetSignInChanged(
    &BrimelGame::s_RTTI, "HandleXSignInUserStateChanged",
    &ScriptMethod<BrimelGame, &BrimelGame::HandleXSignInUserStateChanged>);
const CRTTIVoidMethod s_BrimelNetDestroyed(&BrimelGame::s_RTTI, "MarkNetworkDestroyed",
                                           &ScriptMethod<BrimelGame, &BrimelGame::MarkNetworkDestroyed>);
const CRTTIVoidMethod s_BrimelNetSwitchMenu(
    &BrimelGame::s_RTTI, "SwitchMenuOnUserStateChangedNoDialog",
    &ScriptMethod<BrimelGame, &BrimelGame::SwitchMenuOnUserStateChangedNoDialog>);

constexpr int kNetErrorCableUnplugged = 22;
// Not an idle value: HandleNetworkError sends code 23 to HandleConnectionChange, and a queued 23
// gives way to a later error. It has no row in the table below, so its text is the fallback key.
constexpr int kNetErrorNone = 23;
constexpr int kNetErrorNotEnoughPlayers = 4;
constexpr const char* kNetErrTitle = "&NetError_Title&";
constexpr const char* kProfileChangedKey = "&X_ProfileChanged_ReturnToMainMenu&";
constexpr const char* kConnectionLostKey = "&NetError_ConnToXboxLiveHasBeenLost&";
constexpr const char* kStatsLeaderboardClassName = "MenuMplStatsLeaderboard";

struct NetErrorKey {
  int code;
  const char* key;
};

// Scanned from the top until a code matches, so the row order is free as long as each code appears
// once. Codes may share a text: 7, 10 and 15 give the same key.
constexpr NetErrorKey kNetErrorKeys[] = {
    {0, "&NetError_Unknown_$&"},
    {1, "&NetError_Unknown_$&"},
    {2, "&NetError_NetworkConnectionProblem_$&"},
    {21, "&NetError_NetworkConnectionProblem_$&"},
    {3, "&NetError_MplConnectionProblem&"},
    {13, "&NetError_MplConnectionProblem&"},
    {4, "&NetError_ServerQuit_NotEnoughPlayers&"},
    {5, "&NetError_Client_JoinDenied&"},
    {6, "&NetError_Client_AddressNotFound_$&"},
    {7, "&NetMsg_CouldntConnectToServer&"},
    {10, "&NetMsg_CouldntConnectToServer&"},
    {15, "&NetMsg_CouldntConnectToServer&"},
    {8, "&NetError_Client_ServerTimeout&"},
    {9, "&NetError_Client_ServerTimeout&"},
    {11, "&ConnectingStatus_WrongMapVersion&"},
    {12, "&NetMsg_YouHaveBeenKickedOut&"},
    {14, "&NetError_Client_JoinDenied_ServerFull&"},
    {16, "&ConnectingStatus_ArbGameStarted&"},
    {17, "&NetError_LIVEConnect&"},
    {18, "&NetError_GameStarted&"},
    {19, "&X_ProfileChanged_ReturnToMainMenu&"},
    {20, "&NetMsg_ServerHasBeenClosed&"},
    {22, "&NetError_CableUnpluged&"},
};

// Null when there is no menu module or when it lacks this interface, so callers test the result
// before use.
IMenuPlatformDialogs* NetErrorsMenu() { return dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule); }

IMenuScreenPlatform* NetErrorsCurrentScreen() {
  IMenuPlatformDialogs* menu = NetErrorsMenu();
  return menu ? dynamic_cast<IMenuScreenPlatform*>(menu->GetCurrentMenuScreen()) : nullptr;
}

IMenuScreenPlatform* NetErrorsMainScreen() {
  IMenuPlatformDialogs* menu = NetErrorsMenu();
  return menu ? dynamic_cast<IMenuScreenPlatform*>(menu->GetMainMenuScreen()) : nullptr;
}

IFadeControl* NetErrorsFade() { return dynamic_cast<IFadeControl*>(g_GameMenuModules.fadeOutModule); }

// The active module when it is the network game module.
INetModuleErrors* NetErrorsNetModule() {
  // The class lookup by name can fail as well, and a missing class counts as "not a network game".
  // A derived interface alone is not enough: the module must pass the class test before the cast.
  ILevel* module = g_BrimelGameState.activeGameModule;
  CRTTI* netClass = engine::rtti::FindClassByName(kNetGameModuleClassName);
  if (!module || !netClass || !module->GetRTTI()->FromClass(netClass)) return nullptr;
  return dynamic_cast<INetModuleErrors*>(module);
}

void CloseVisibleMenuMessage() {
  IMenuPlatformDialogs* menu = NetErrorsMenu();
  if (menu && menu->IsMessageWindowVisible()) menu->CloseMessageWindow();
}

// The platform query that holds on every machine but the first console kind.
bool NetErrorsPlatformQuery122() { return !g_pTools || !g_pTools->IsXboxPlatform(); }

}  // namespace

// Always yields a usable key. Code 9 gives the server timeout text, while 23, which has no row,
// falls through to the server-not-available text.
const char* BrimelGame::NetworkErrorTextKey(int code) {
  for (const NetErrorKey& entry : kNetErrorKeys) {
    if (entry.code == code) return entry.key;
  }
  return "&X_ServerNotAvailable_DlgInfo&";
}

// Records the error and queues a single HandleNetworkError. The text travels only in the posted
// event; the message shown later is chosen from the code.
void BrimelGame::OnNetworkError(int code, const char* text) {
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kNetworkError;
  event.a = code;
  event.text = text ? text : "";
  if (PostToMainThread(event)) return;
  const bool scheduled = m_NetErrorBeingHandled;
  // The first real error wins until it is handled, except that codes 23 and 4 may be replaced.
  // With 8 queued, a following 22 is dropped; with 23 queued, a following 8 takes its place and no
  // second call is deferred.
  if (scheduled && m_NetErrorCode != kNetErrorNone && m_NetErrorCode != kNetErrorNotEnoughPlayers) return;
  m_NetErrorCode = code;
  m_NetErrorActive = true;
  m_NetErrorDialogPending = false;
  m_LiveWasConnected = false;
  m_NetErrorBeingHandled = true;
  m_NetErrorRaised = true;
  // A replaced error rides on the handling already queued.
  if (!scheduled) DeferScriptMethod("HandleNetworkError");
}

// True only while the changing bit is set and the settled bit is clear. With both bits set the
// screen counts as settled, and without a current screen there is no transition to wait for.
bool BrimelGame::IsMenuScreenInTransition() const {
  IMenuScreenPlatform* screen = NetErrorsCurrentScreen();
  if (!screen) return false;
  const int state = screen->GetScreenState();
  return (state & kScreenStateSettled) == 0 && (state & kScreenStateChanging) != 0;
}

void BrimelGame::HandleNetworkError() {
  // Nothing is deferred on this path: m_PendingNetErrorDialog remembers the error, and
  // m_NetErrorBeingHandled stays set, so OnNetworkError still treats the handling as outstanding.
  // The user-status case below instead tries again by deferring itself.
  if (IsMenuScreenInTransition()) {
    m_PendingNetErrorDialog = true;
    return;
  }
  if (engine::Platform().IsUserChangingStatus()) {
    DeferScriptMethod("HandleNetworkError");
    return;
  }
  m_PendingNetErrorDialog = false;
  // Must be read before the branches below. HandleConnectionChange can run
  // HandleXSignInUserStateChanged, which stores the new profile and zeroes the change count, after
  // which the same question would be answered with no.
  const bool changed = HasSignedInProfileChanged(true);
  if (IsPauseScreenShown()) HidePauseScreen();
  // Cleared before the dispatch, because HandleConnectionChange may set it again when it has to
  // queue another round.
  m_NetErrorBeingHandled = false;
  if (g_BrimelGameState.introFinished) {
    if (IFadeControl* fade = NetErrorsFade()) fade->StopFade();
  }
  if (m_NetErrorCode == kNetErrorCableUnplugged) {
    OnNetworkCableUnplugged();
    return;
  }
  if (m_NetErrorCode == kNetErrorNone) {
    HandleConnectionChange(changed);
    return;
  }
  HandleSessionError(changed);
}

// Settles the sign-in state first, then tears the session down, then looks for a place to show the
// error. Each of the first three branches can clear m_NetErrorActive; the teardown still runs in
// that case, but no error is shown.
void BrimelGame::HandleConnectionChange(bool changed) {
  CPlatformService& platform = engine::Platform();
  if (!platform.IsOnline()) {
    m_NetErrorActive = m_NetErrorDialogPending = false;
    MarkProfileUiState(false);
  } else if (HasSignedInProfileChanged(false)) {
    m_NetErrorActive = m_NetErrorDialogPending = false;
    HandleXSignInUserStateChanged();
  } else if (m_OnlineSession && m_WasSignedIn) {
    CheckSignInState();
    if (!platform.IsSignedIn(1)) m_NetErrorActive = m_NetErrorDialogPending = false;
  }
  m_NetErrorText = changed ? kProfileChangedKey : NetworkErrorTextKey(m_NetErrorCode);
  // Sampled before the connection is closed below. ShowDeferredDialogs uses it later to tell a
  // sign-in lost since then, which gets the connection-lost text, from an error that keeps its own
  // text.
  m_LiveWasConnected = platform.IsOnline();
  INetModuleErrors* netModule = NetErrorsNetModule();
  if (netModule) netModule->OnConnectionGone();
  platform.LeaveSession();
  platform.CloseConnection(true);
  if (!m_NetErrorActive) return;
  m_NetErrorDialogPending = false;
  if (netModule) {
    ShowPendingNetworkError(false);
    // The module learns through the second argument whether an invitation is waiting. The
    // invitation is confirmed only after the module has dealt with the error.
    netModule->OnNetworkError(m_NetErrorCode, !IsInviteWaiting());
    if (IsInviteWaiting()) ConfirmInvitation();
    return;
  }
  IMenuScreenPlatform* screen = NetErrorsCurrentScreen();
  // A changed profile bypasses the screen even if it accepts errors, so the handling goes round
  // again through the deferral at the end.
  if (!changed && screen && screen->AcceptsNetworkErrors()) {
    screen->ShowNetworkError(m_NetErrorCode, m_NetErrorText);
    if (IsInviteWaiting()) ConfirmInvitation();
    return;
  }
  // Without a menu no screen will ever take the error: waiting for one would
  // ask again every frame for ever, so the platform box shows it instead.
  if (!g_GameMenuModules.mainMenuModule) {
    ShowPendingNetworkError(true);
    return;
  }
  // HandleNetworkError has cleared this flag, and it must be set again together with the deferral.
  // Otherwise a new error arriving in between would queue a second call instead of replacing the
  // code.
  m_NetErrorBeingHandled = true;
  DeferScriptMethod("HandleNetworkError");
}

void BrimelGame::HandleSessionError(bool changed) {
  CPlatformService& platform = engine::Platform();
  if (INetModuleErrors* netModule = NetErrorsNetModule()) netModule->OnConnectionGone();
  // Clears m_OnlineSession before the session is closed, so that CheckSignInState returns at once
  // and does not report this deliberate teardown as a lost connection.
  MarkProfileUiState(false);
  platform.LeaveSession();
  platform.CloseConnection(true);
  m_NetErrorText = changed ? kProfileChangedKey : NetworkErrorTextKey(m_NetErrorCode);
  // The race game mode's in-game screen comes with the race modes; without
  // a current screen the error waits for the next dialog pass. A game without
  // any menu has no such pass, so the platform box shows the error now.
  IMenuScreenPlatform* screen = NetErrorsCurrentScreen();
  if (!screen && !g_GameMenuModules.mainMenuModule) {
    ShowPendingNetworkError(true);
    return;
  }
  if (!screen || changed) return;
  // Without a valid current user the error is not shown here but kept in the two last-unhandled
  // fields, and the screen is only told that there is one. The fields are filled before that call
  // so the screen can already read them.
  if (platform.IsCurrentUserValid()) {
    screen->ShowNetworkError(m_NetErrorCode, m_NetErrorText);
    return;
  }
  m_LastUnhandledNetError = m_NetErrorCode;
  m_LastUnhandledNetErrorText = m_NetErrorText;
  CrashLog("[BrimelGame::HandleNetworkError] Setting Last Unhandled Network Error %d %s\n", m_LastUnhandledNetError,
           m_LastUnhandledNetErrorText.c_str());
  screen->OnUnhandledNetworkError();
}

// Shows the stored text once: m_NetErrorActive drops before the box opens, so a later unforced
// call does nothing. Force ignores both that flag and m_SessionEnded, which otherwise keeps a
// second box away after a connection loss was already reported.
void BrimelGame::ShowPendingNetworkError(bool force) {
  m_NetErrorDialogPending = false;
  if (!force && (m_SessionEnded || !m_NetErrorActive)) return;
  m_NetErrorActive = false;
  m_NetErrorDialogOpen = true;
  if (!ShowMessageBox(1, 7, kNetErrTitle, m_NetErrorText.c_str(), 1)) m_NetErrorDialogOpen = false;
}

void BrimelGame::OnNetworkErrorDialogClosed() {
  m_NetErrorDialogOpen = false;
  // The race game mode's after-error step comes with the race modes.
  if (IFadeControl* fade = NetErrorsFade()) fade->FadeToMenu();
}

// Leaves the code, the text and m_NetErrorBeingHandled alone, so a handling already queued still
// runs. The result is false in every case.
bool BrimelGame::ResetNetworkErrorState(bool alsoDialog) {
  m_NetErrorActive = false;
  m_SessionEnded = false;
  if (alsoDialog) m_NetErrorDialogPending = false;
  return false;
}

void BrimelGame::ShowNetworkErrorDialog(const char* text) {
  if (IsInviteWaiting()) DeclineInvitation();
  ShowMessageBox(1, 0, kNetErrTitle, (text && *text) ? text : "&NetError_CablePleasePlug&", 1);
}

// Sets the baseline for CheckSignInState: the online flag comes from the caller, but the sign-in
// state is read from the platform now, so only a later sign-out counts as a loss.
void BrimelGame::MarkProfileUiState(bool online) {
  m_OnlineSession = online;
  m_WasSignedIn = engine::Platform().IsSignedIn(1);
}

void BrimelGame::MarkNetworkDestroyed() { engine::Platform().MarkNetworkDestroyed(); }

// Three situations are told apart: a running network game, a network session still in the menus,
// and the leaderboard screen. Elsewhere a pulled cable only updates the flags and shows nothing.
void BrimelGame::OnNetworkCableUnplugged() {
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kNetworkCableUnplugged;
  if (PostToMainThread(event)) return;
  CPlatformService& platform = engine::Platform();
  m_CableUnpluggedEvent = true;
  m_OnlineSession = false;
  m_WasSignedIn = platform.IsSignedIn(1);
  IMenuPlatformDialogs* menu = NetErrorsMenu();
  if (IsNetGame()) {
    platform.EndNetworkGame();
    m_NetErrorActive = m_NetErrorDialogPending = m_ConnectionLostPending = false;
    ReportConnectionLost(true, !platform.IsOfflineMode(), false);
    ReturnToMenu(0);
    // If a game module is still active after ReturnToMenu, the cleanup below is skipped. It is
    // meant for the case where the player is already back in the menus and no level remains to
    // leave.
    if (g_BrimelGameState.activeGameModule) return;
    ShowPauseScreen(_PAUSE_WAIT);
    platform.LeaveSession();
    platform.CloseConnection(true);
    platform.MarkNetworkDestroyed();
    if (menu) menu->SetBackgroundMode(2);
    HidePauseScreen();
    return;
  }
  if (m_InNetworkGame) {
    IMenuScreenPlatform* screen = NetErrorsCurrentScreen();
    // Asked before the menu is refreshed and switched to its main screen, since the answer picks
    // the message for the screen the player was on.
    const bool online = screen && screen->IsOnlineScreen();
    if (menu) menu->SetBackgroundMode(2);
    HidePauseScreen();
    if (g_GameMenuModules.backgroundLoadingModule) g_GameMenuModules.backgroundLoadingModule->Activate(false);
    if (menu) menu->Refresh();
    ReportConnectionLost(true, online, false);
    if (menu) menu->SwitchToMainMenuScreen();
    if (IFadeControl* fade = NetErrorsFade()) fade->ResetFade();
    return;
  }
  IGSObject* current = menu ? menu->GetCurrentMenuScreen() : nullptr;
  CRTTI* board = engine::rtti::FindClassByName(kStatsLeaderboardClassName);
  if (current && board && current->GetRTTI()->FromClass(board)) {
    ReportConnectionLost(false, false, true);
    if (auto* screen = dynamic_cast<IMenuScreenPlatform*>(current)) screen->CloseSelf();
  }
}

// Builds the text key from parts: online with return gives "&NetError_CableUnplugedOnlineRet&",
// and offline without return gives "&NetError_CableUnpluged&". The closing & is added with the
// suffix, so the two base strings are incomplete on their own. inGame replaces the key whatever
// the other two say.
void BrimelGame::ReportConnectionLost(bool withReturn, bool online, bool inGame) {
  if (IsInviteWaiting()) DeclineInvitation();
  std::string key = online ? "&NetError_CableUnplugedOnline" : "&NetError_CableUnpluged";
  if (inGame) {
    key = "&NetError_CableUnplugedOnlineRetInGame&";
  } else {
    key += withReturn ? "Ret&" : "&";
  }
  if (IMenuPlatformDialogs* menu = NetErrorsMenu()) menu->Refresh();
  // With the dashboard open the message is parked for ShowDeferredDialogs. There is one slot, so a
  // newer message overwrites an older one.
  if (m_DashboardOpen) {
    m_PendingNetMessage = key;
  } else {
    ShowMessageBox(1, 0, kNetErrTitle, key.c_str(), 1);
  }
  m_SessionEnded = true;
}

void BrimelGame::ShowConnectionLostMessage() {
  m_SessionEnded = true;
  m_ConnectionLostPending = false;
  m_ShowingConnectionLost = true;
  // Offline, no box appears, but the flags are reset all the same, so the loss counts as dealt
  // with. m_ConnectionLostDialogFailed then keeps its earlier value.
  if (engine::Platform().IsOnline()) {
    if (IsInviteWaiting()) DeclineInvitation();
    CloseVisibleMenuMessage();
    m_ConnectionLostDialogFailed = !ShowMessageBox(1, 0, kNetErrTitle, kConnectionLostKey, 1);
  }
  m_ShowingConnectionLost = m_NetErrorActive = m_NetErrorDialogPending = false;
}

// Handles one kind of message per pass, in the order connection loss, network error, parked text;
// the others keep their flags for a later pass. An error dialog waiting for the platform to be
// online therefore also holds back a parked text.
void BrimelGame::ShowDeferredDialogs() {
  if (!m_ConnectionLostPending && !m_ProfileChangePending && !m_NetErrorDialogPending && m_PendingNetMessage.empty()) {
    return;
  }
  CPlatformService& platform = engine::Platform();
  if (m_ConnectionLostPending) {
    CloseVisibleMenuMessage();
    IMenuScreenPlatform* mainScreen = NetErrorsMainScreen();
    // Both events at once become a single profile-change notice without the connection-lost box.
    // Clearing m_ProfileChangePending here also keeps the last line of the method from handling it
    // a second time.
    if (m_ProfileChangePending) {
      m_ConnectionLostPending = m_ProfileChangePending = false;
      if (IMenuPlatformDialogs* menu = NetErrorsMenu()) menu->Refresh();
      if (mainScreen) mainScreen->OnProfileChanged(true);
    } else {
      if (mainScreen) mainScreen->OnProfileChanged(false);
      ShowConnectionLostMessage();
    }
  } else if (m_NetErrorDialogPending) {
    if (platform.IsOnline()) {
      if (m_LiveWasConnected && !platform.IsSignedIn(1)) m_NetErrorText = kConnectionLostKey;
      ShowPendingNetworkError(true);
    }
  } else if (!m_PendingNetMessage.empty()) {
    ShowMessageBox(1, 0, kNetErrTitle, m_PendingNetMessage.c_str(), 1);
    m_PendingNetMessage.clear();
  }
  if (m_ProfileChangePending) HandleProfileChange(false);
}

// Reacts to the change, not to the state. With m_WasSignedIn true and the user now signed out, the
// loss is reported once; the stored value then becomes false and the next call finds nothing new.
// An armed recheck forces the same path without such a change.
void BrimelGame::CheckSignInState() {
  if (!m_OnlineSession) return;
  CPlatformService& platform = engine::Platform();
  const bool signedIn = platform.IsSignedIn(1);
  const bool recheck = m_SignInRecheck && m_SignInRecheckArmed;
  if ((!signedIn && m_WasSignedIn) || recheck) {
    if ((platform.IsSignedIn(0) || recheck) && !m_ProfileChangeDone) {
      platform.EndNetworkGame();
      // A waiting profile change is taken first, so that its flag is cleared before the connection
      // message and the return to the menu.
      if (m_ProfileChangePending) HandleProfileChange(true);
      ShowConnectionLostMessage();
      ReturnToMenuAfterConnectionLoss();
    }
  }
  m_WasSignedIn = signedIn;
  m_SignInRecheckArmed = false;
}

// From the menus it drops the session and goes to the main screen. In a level only a network game
// is left; a single-player level carries on.
void BrimelGame::ReturnToMenuAfterConnectionLoss() {
  if (!g_BrimelGameState.activeGameModule) {
    engine::Platform().LeaveSession();
    IMenuPlatformDialogs* menu = NetErrorsMenu();
    if (menu) menu->SetBackgroundMode(2);
    HidePauseScreen();
    if (g_GameMenuModules.backgroundLoadingModule) g_GameMenuModules.backgroundLoadingModule->Activate(false);
    if (menu) menu->SwitchToMainMenuScreen();
    if (IFadeControl* fade = NetErrorsFade()) fade->ResetFade();
    return;
  }
  if (!IsNetGame()) return;
  if (IsInviteWaiting()) ConfirmInvitation();
  ReturnToMenu(0);
}

// With g_pTools reporting the Xbox platform the answer is false whatever the profile. countForced
// adds the change noted during a level, which name and id no longer reveal once the new profile
// has been stored.
bool BrimelGame::HasSignedInProfileChanged(bool countForced) {
  if (!NetErrorsPlatformQuery122()) return false;
  const CPlatformService& platform = engine::Platform();
  const int user = platform.GetCurrentUser();
  if (platform.GetProfileName(user) != m_SignedInProfileName) return true;
  if (platform.GetProfileId(user) != m_SignedInProfileId) return true;
  // Catches a change that ends where it began: signing out and back in as the same profile leaves
  // name and id equal but counts two events.
  if (GetSignInChangeCount() >= 2) return true;
  return countForced && m_ProfileChangedDuringGame;
}

bool BrimelGame::IsInviteeSignedIn() const { return engine::Platform().IsSignedIn(m_InviteUserIndex); }

bool BrimelGame::IsInviteAllowed() const { return g_pTools && g_pTools->GetOnlineState() == 0; }

bool BrimelGame::IsProfileUiAvailable() const {
  IMenuPlatformDialogs* menu = NetErrorsMenu();
  return menu && menu->IsProfileUiAvailable() && m_OnlineSession;
}

void BrimelGame::OnXSignInUserStateChanged() {
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kSignInUserStateChanged;
  if (PostToMainThread(event) || !g_BrimelGameState.introFinished) return;
  m_SignInChanged = true;
  // Counts events until the deferred handler resets it, so several changes before that run are
  // still seen as more than one. Events before the intro has finished are dropped.
  ++m_SignInChangeCount;
  DeferScriptMethod("HandleXSignInUserStateChanged");
}

void BrimelGame::OnLiveConnectionChanged() {
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kLiveConnectionChanged;
  if (PostToMainThread(event) || !g_BrimelGameState.introFinished) return;
  CheckSignInState();
}

void BrimelGame::HandleXSignInUserStateChanged() {
  if (!g_BrimelGameState.introFinished) return;
  CPlatformService& platform = engine::Platform();
  // Cleared first: a switch to the menu that the handling below must put off
  // sets it again.
  m_SwitchMenuOnUserStateChange = false;
  if (HasSignedInProfileChanged(false)) {
    const int user = platform.GetCurrentUser();
    // The new profile becomes the reference before anything reacts to it; otherwise each later
    // check would report the same change again.
    m_SignedInProfileName = platform.GetProfileName(user);
    m_SignedInProfileId = platform.GetProfileId(user);
    platform.RetryProfileRead();
    // The return to the menu is skipped when the online session flag is off, or when the invited
    // user is signed in. The new name and id stay stored either way.
    if (IsProfileUiAvailable() && !IsInviteeSignedIn()) {
      if (IsNetGame()) platform.EndNetworkGame();
      m_SessionEnded = true;
      if (m_DashboardOpen) {
        m_ProfileChangePending = true;
      } else {
        HandleProfileChange(true);
      }
    }
  }
  if (IsInviteWaiting() && !IsInviteeSignedIn()) DeclineInvitation();
  // Reset only after the profile check above has used it. Zeroing it earlier would hide a sign-out
  // followed by a sign-in to the same profile.
  m_SignInChangeCount = 0;
  CheckSignInState();
}

void BrimelGame::HandleProfileChange(bool withDialog) {
  m_ProfileChangePending = false;
  m_HandlingProfileChange = true;
  if (g_BrimelGameState.activeGameModule) {
    // A network game pauses and lets the menu time out; a single-player level
    // tells the player why with the menu's own prompt, or shows the in-game
    // menu, from where the player goes back to the menu.
    m_ProfileChangedDuringGame = true;
    if (!IsNetGame()) {
      IMenuPlatformDialogs* menu = NetErrorsMenu();
      if (withDialog && menu && menu->ShowMenuBox(kProfileChangedMenuBox)) return;
      ShowInGameMenu();
      return;
    }
    if (auto* module = dynamic_cast<IDashboardPausable*>(g_BrimelGameState.activeGameModule)) module->RequestPause(true);
    return;
  }
  // Switching screens under an overlay or the dashboard is put off: the flag records that the
  // switch is still owed.
  if (IsPauseScreenShown() || m_DashboardOpen) {
    m_SwitchMenuOnUserStateChange = true;
    return;
  }
  m_ProfileChangedDuringGame = false;
  IMenuScreenPlatform* screen = NetErrorsCurrentScreen();
  if (screen && screen->HandlesProfileChange()) return;
  if (IMenuPlatformDialogs* menu = NetErrorsMenu()) menu->SwitchToMainMenuScreen();
}

// Adds the loading screen to the reasons for waiting. The flag is cleared before
// HandleProfileChange, which may set it again.
void BrimelGame::SwitchMenuOnUserStateChangedNoDialog() {
  auto* loadMenu = dynamic_cast<ILevelLoadMenu*>(g_GameMenuModules.mainMenuModule);
  const bool loadingScreenCurrent = loadMenu && loadMenu->GetCurrentLoadingScreen();
  if (IsPauseScreenShown() || m_DashboardOpen || loadingScreenCurrent) {
    m_SwitchMenuOnUserStateChange = true;
    return;
  }
  m_SwitchMenuOnUserStateChange = false;
  HandleProfileChange(false);
}

void BrimelGame::RefreshCachedSignInState() { m_WasSignedIn = engine::Platform().IsSignedIn(1); }
