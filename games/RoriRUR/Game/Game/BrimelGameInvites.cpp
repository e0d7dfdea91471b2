// Invitations of other players: accepted on the platform, confirmed in a
// dialog when a level runs, then the invited user is signed in and the menu
// counts down to the join. The platform hands in the server description as
// bytes; only a record of the full size for a real user index gets this far.

#include <cstring>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"

namespace {

// The methods below are looked up by these strings, in DeferScriptMethod and FindMethod, so a
// renamed method needs its string changed here and at each place that names it.
const CRTTIVoidMethod s_BrimelInviteConfirmedFade(
    &BrimelGame::s_RTTI, "InvitationConfirmedFade", &ScriptMethod<BrimelGame, &BrimelGame::InvitationConfirmedFade>);
const CRTTIVoidMethod s_BrimelInviteShown(&BrimelGame::s_RTTI, "OnShowConfirmInvitationDialog",
                                          &ScriptMethod<BrimelGame, &BrimelGame::OnShowConfirmInvitationDialog>);
const CRTTIVoidMethod s_BrimelInviteYes(&BrimelGame::s_RTTI, "OnYesFromConfirmInvitationDialog",
                                        &ScriptMethod<BrimelGame, &BrimelGame::OnYesFromConfirmInvitationDialog>);
const CRTTIVoidMethod s_BrimelInviteNo(&BrimelGame::s_RTTI, "OnNoFromConfirmInvitationDialog",
                                       &ScriptMethod<BrimelGame, &BrimelGame::OnNoFromConfirmInvitationDialog>);
const CRTTIVoidMethod s_BrimelInviteContinue(
    &BrimelGame::s_RTTI, "ContinueInvitationAfterMpNotifcationShuttingDown",
    &ScriptMethod<BrimelGame, &BrimelGame::ContinueInvitationAfterMpNotifcationShuttingDown>);
const CRTTIVoidMethod s_BrimelInviteMpFromSpMsg(&BrimelGame::s_RTTI, "ShowMpFromSpDestructiveMsg",
                                                &ScriptMethod<BrimelGame, &BrimelGame::ShowMpFromSpDestructiveMsg>);

// Offset of the platform byte in the server description: non-zero for a
// session of the first console kind, whose texts carry the "X_" prefix.
constexpr size_t kInvitePlatformByte = 0;
// The invitation dialog is offered again at most this often.
constexpr double kInviteDialogRepeatSeconds = 1.5;
// Short enough that the join follows almost at once.
constexpr float kJoinCountdownSeconds = 0.01f;
constexpr int kYesNoDialogType = 1;

// Null when there is no main menu module and also when the module does not offer this interface,
// so callers need one check for both.
IMenuPlatformDialogs* InvitesMenu() { return dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule); }

IMenuScreenPlatform* InvitesMainScreen() {
  IMenuPlatformDialogs* menu = InvitesMenu();
  return menu ? dynamic_cast<IMenuScreenPlatform*>(menu->GetMainMenuScreen()) : nullptr;
}

// A null or empty key gives an empty text without a lookup; without the tools the key itself is
// shown.
std::wstring InvitesTranslate(const char* key) {
  if (!key || !*key) return {};
  if (!g_pTools) return std::wstring(key, key + std::strlen(key));
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str(), text.length());
}

// Missing tools count as yes, so invitations are handled unless the tools report the Xbox
// platform.
bool InvitesPlatformQuery119() { return !g_pTools || !g_pTools->IsXboxPlatform(); }

void StartMainScreenJoinCountdown() {
  if (IMenuScreenPlatform* screen = InvitesMainScreen()) screen->StartJoinCountdown(kJoinCountdownSeconds);
}

}  // namespace

// The caller's buffer must hold a whole session record, since its length is not passed and cannot
// be checked here. If PostToMainThread takes the event, this call changes no invitation state
// itself.
void BrimelGame::OnInviteAccepted(const uint8_t* session, int userIndex) {
  if (!session || userIndex < 0 || userIndex >= engine::platform::kUserCount) return;
  engine::platform::Event event;
  event.kind = engine::platform::EventKind::kInviteAccepted;
  event.a = userIndex;
  event.session.assign(session, session + engine::platform::kSessionRecordSize);
  if (PostToMainThread(event) || !InvitesPlatformQuery119()) return;
  // The record is copied because the dialog and the join use it long after the caller's buffer may
  // be gone. A newer invitation overwrites an older one that is still waiting.
  std::memcpy(m_InviteSession.data(), session, m_InviteSession.size());
  m_InviteUserIndex = userIndex;
  m_InvitePending = true;
  // Pending but not ready: AcceptInvitation sets this once the invited user is the current one.
  m_InviteReady = false;
  LoadGameTexts();
  // The player is asked only when there is a running game to lose. If the sign-in changed in this
  // frame the question is skipped and the invitation is accepted directly.
  if (g_BrimelGameState.activeGameModule && !m_SignInChanged) {
    ShowConfirmInvitationDialog();
    return;
  }
  m_SignInChanged = false;
  m_ConnectionLostPending = false;
  ResetNetworkErrorState(true);
  AcceptInvitation();
}

// Reason 2 has its own text for an invitation to the same session; other reasons share the general
// one.
void BrimelGame::OnInviteRejected(int reason) {
  if (!InvitesPlatformQuery119()) return;
  ShowMessageBox(1, 0, "&InviteError_Title&", reason == 2 ? "&InviteRejected_TheSameSession&" : "&InviteError_Unknown&",
                 1);
}

// Outside a network game one question fits; inside one, ranked and online choose between four
// warnings, each in two versions by the platform byte. A ranked game that is not online, with the
// byte set, gives the X_QuitInviteRankedGameWarning text.
void BrimelGame::ShowConfirmInvitationDialog() {
  if (!g_GameMenuModules.mainMenuModule) return;
  const bool x = m_InviteSession[kInvitePlatformByte] != 0;
  const char* text = x ? "&X_ConfirmInvitation_DlgQuestion&" : "&ConfirmInvitation_DlgInfo&";
  if (IsNetGame()) {
    const CPlatformService& platform = engine::Platform();
    const bool ranked = platform.IsRankedGame();
    const bool online = platform.IsOnline();
    if (ranked && online) {
      text = x ? "&X_CloseInviteRankedGameWarning_DlgInfo&" : "&CloseInviteRankedGameWarning_DlgInfo_$&";
    } else if (ranked) {
      text = x ? "&X_QuitInviteRankedGameWarning_DlgInfo&" : "&QuitInviteRankedGameWarning_DlgInfo_$&";
    } else if (online) {
      text = x ? "&X_CloseInviteMultiGameWarning_DlgInfo&" : "&CloseInviteMultiGameWarning_DlgInfo&";
    } else {
      text = x ? "&X_QuitInviteMultiGameWarning_DlgInfo&" : "&QuitInviteMultiGameWarning_DlgInfo&";
    }
  }
  OpenConfirmDialog(kYesNoDialogType, "", text);
}

// The menu reports back through the three methods looked up here, so their names must match the
// records at the top.
void BrimelGame::OpenConfirmDialog(int type, const char* titleKey, const char* textKey) {
  IMenuPlatformDialogs* menu = InvitesMenu();
  CRTTI* record = GetRTTI();
  const bool shown = menu && menu->ShowYesNoDialog(type, InvitesTranslate(titleKey), InvitesTranslate(textKey),
                                                   this, record->FindMethod("OnShowConfirmInvitationDialog"),
                                                   record->FindMethod("OnYesFromConfirmInvitationDialog"),
                                                   record->FindMethod("OnNoFromConfirmInvitationDialog"));
  // A menu that cannot ask leaves nobody to answer: the invitation goes.
  if (!shown) {
    DeclineInvitation();
    return;
  }
  // Set until the dialog reports that it was shown or gets an answer. While it is set, OnFrame
  // keeps calling RepeatConfirmInvitationDialog.
  m_ConfirmDialogOpen = true;
  m_ConfirmDialogTime = static_cast<float>(GetTime());
}

void BrimelGame::OnShowConfirmInvitationDialog() { m_ConfirmDialogOpen = false; }

// Called in each frame while the dialog waits to be shown, and limits itself by time. Asked at
// 10.0 seconds, it returns early until 11.5 and then waits for 13.0.
void BrimelGame::RepeatConfirmInvitationDialog() {
  const double now = GetTime();
  if (now - static_cast<double>(m_ConfirmDialogTime) < kInviteDialogRepeatSeconds) return;
  // The time moves on even if the menu cannot show the dialog now, so the next try is a full
  // interval away.
  m_ConfirmDialogTime = static_cast<float>(now);
  IMenuPlatformDialogs* menu = InvitesMenu();
  // The module can be used without its own check: a menu that is not null was cast from it.
  if (menu && menu->HasModalWindow() && !g_GameMenuModules.mainMenuModule->IsActive()) menu->ShowPendingDialogAgain();
}

// The dialog closes before the invitation goes on, because accepting may refresh the menu or leave
// the level.
void BrimelGame::OnYesFromConfirmInvitationDialog() {
  m_ConfirmDialogOpen = false;
  if (IMenuPlatformDialogs* menu = InvitesMenu()) menu->CloseDialog();
  ConfirmInvitation();
}

void BrimelGame::OnNoFromConfirmInvitationDialog() {
  m_ConfirmDialogOpen = false;
  DeclineInvitation();
}

void BrimelGame::ConfirmInvitation() {
  if (IMenuPlatformDialogs* menu = InvitesMenu()) menu->ClearDialogState();
  AcceptInvitation();
}

// Shared by the player's refusal, a menu that cannot ask and a failed sign-in, so it must also
// work when no dialog was ever open.
void BrimelGame::DeclineInvitation() {
  m_ConfirmDialogOpen = false;
  if (IMenuPlatformDialogs* menu = InvitesMenu()) menu->ClearDialogState();
  ClearPendingInvite();
}

// Makes the invited user current, marks the invitation ready and then takes one of three ways to
// the join: from the menu and from a network game through the deferred fade, from a local level by
// opening the in-game menu and starting the countdown at once.
void BrimelGame::AcceptInvitation() {
  CPlatformService& platform = engine::Platform();
  if (platform.GetCurrentUser() != m_InviteUserIndex) {
    // A failed sign-in drops the invitation before it is marked ready, so nothing joins for the
    // wrong user.
    if (!platform.SignInUser(m_InviteUserIndex)) {
      DeclineInvitation();
      SetLoadingScreenMode(0);
      return;
    }
    // A newly signed-in user has not settled on storage, so both storage prompts are raised; they
    // are skipped if that user was already current.
    m_StorageRemovedPending = true;
    m_NoStorageSelectedPending = true;
  }
  m_LastProfileUserIndex = m_InviteUserIndex;
  m_InviteReady = true;
  // The ready flag is already set here, so the invitation stays ready although the menu steps
  // below do not run.
  if (!platform.IsSignedIn(1)) return;
  IMenuPlatformDialogs* menu = InvitesMenu();
  if (menu) {
    menu->ClearDialogState();
    menu->Refresh();
  }
  if (!g_BrimelGameState.activeGameModule) {
    // Deferred, so the connection is closed and the network marked destroyed before the fade runs.
    DeferScriptMethod("InvitationConfirmedFade");
    platform.CloseConnection(true);
    platform.MarkNetworkDestroyed();
    return;
  }
  if (IsNetGame()) {
    // Nothing else may take the game back to the menu before the fade does.
    GetLevelLoadState().returningToMenu = true;
    DeferScriptMethod("InvitationConfirmedFade");
    return;
  }
  ShowInGameMenu();
  StartMainScreenJoinCountdown();
}

// Lifts the block that AcceptInvitation put on returning to the menu, which has to come before
// ReturnToMenu below.
void BrimelGame::InvitationConfirmedFade() {
  LevelLoadState& load = GetLevelLoadState();
  load.returningToMenu = load.menuFadePending = false;
  // Started on both paths, before the game leaves the level or the menu changes its screen.
  StartMainScreenJoinCountdown();
  if (g_BrimelGameState.activeGameModule) {
    ReturnToMenu(0);
    return;
  }
  IMenuPlatformDialogs* menu = InvitesMenu();
  if (!menu) return;
  menu->CloseMessageWindow();
  menu->SwitchToMainMenuScreen();
}

// Takes the same two steps as the local-level path of AcceptInvitation.
void BrimelGame::ContinueInvitationAfterMpNotifcationShuttingDown() {
  ShowInGameMenu();
  StartMainScreenJoinCountdown();
}

// Does nothing until the invitation is ready. The pending flag is cleared after the join request,
// while the ready flag is left as it is.
void BrimelGame::JoinInvitedSession() {
  if (!IsInviteReady()) return;
  CPlatformService& platform = engine::Platform();
  const std::vector<uint8_t> session(m_InviteSession.begin(), m_InviteSession.end());
  platform.JoinServer(session, true, 0);
  // The statistics and the ranking come with the online statistics service;
  // without it the session hears the nick name and zeros.
  platform.SetSessionProfile(g_pSettings ? g_pSettings->m_NetNick : std::wstring(), 0, 0, 0);
  m_InvitePending = false;
}

// The text of the second button comes first in this call and that of the first button last, as
// ShowMessageBox3 expects.
void BrimelGame::ShowMpFromSpDestructiveMsg() {
  ShowMessageBox3("&NO&", 13, "&MenuDlg_WarningTitle&", "&ConfirmInvitation_DlgInfo&", "&YES&");
}

// Opens the box through the deferred call and not inside the caller; the name has to match the
// record at the top.
void BrimelGame::QueueShowMpFromSpDestructiveMsg() { DeferScriptMethod("ShowMpFromSpDestructiveMsg"); }
