/*
 * Runs the gate between the multiplayer menu and the online menu. A press on the online button
 * goes through sign-in, multiplayer privilege, rating and chat checks in that order, and the first
 * one that fails stops the entry and shows its dialog. The check in progress is kept in
 * m_nPendingCheck, so that a sign-in completed later can run the entry again without another
 * press. Sign-in events and dialog answers both act on that pending value, and delayed calls clear
 * it when no rerun follows.
 */
#include "ui/Menus/Multiplayer/MenuMultiplayer.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/profile_service.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuMultiplayer> MenuMultiplayer::s_RTTI("MenuMultiplayer", MenuMultiplayer::kClassId, &NoRTTIFields,
                                                         &UIMainMenuScreen::s_RTTI);
// These descriptors let the two clearing methods be called after a delay. DisableCallMethod takes
// the same object as CallMethodIn, which is how a waiting call is found and cancelled.
const CRTTIVoidMethod g_MenuMultiplayerClearSignInUserStateChangedMethod(
    &MenuMultiplayer::s_RTTI, "ClearSignInUserStateChanged",
    &ScriptMethod<MenuMultiplayer, &MenuMultiplayer::ClearSignInUserStateChanged>);
const CRTTIVoidMethod g_MenuMultiplayerClearCurrentCheckLoginModeMethod(
    &MenuMultiplayer::s_RTTI, "ClearCurrentCheckLoginMode",
    &ScriptMethod<MenuMultiplayer, &MenuMultiplayer::ClearCurrentCheckLoginMode>);

namespace {
constexpr int kOnlineMenuSwitchMode = 17;
// Gives an empty string for a null button or a missing name, so the strcmp calls never receive
// null.
const char* ButtonId(const UIButton* button) { return button && button->GetName() ? button->GetName() : ""; }
BrimelGame* ChoiceGame() { return dynamic_cast<BrimelGame*>(g_pGame); }
}  // namespace

// Needs both a sign-in reported by the profile service and a non-empty gamer name in the settings;
// missing settings count as signed out.
bool MenuMultiplayer::IsSignedInOnline() {
  if (engine::ProfileService().IsSignedIn(1) == 0) return false;
  return g_pSettings && !g_pSettings->m_GamerName.empty();
}

void MenuMultiplayer::Show(void* data) {
  m_bContinueAfterSignIn = false;
  UIMainMenuScreen::Show(data);
  // A network game still described from before ends here.
  hosting::DestroyNetGameInitInfo();
  if (BrimelGame* game = ChoiceGame()) {
    game->SetMultiplayerMenuContext(true);
    game->SetOnlineMode(false);
    game->RefreshCachedSignInState();
  }
  ClearFade();
}

void MenuMultiplayer::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = ButtonId(button);
  // LAN play is the derived screens' to take.
  if (std::strcmp(id, "BtnLan") == 0) return;
  if (std::strcmp(id, "BtnMpl") == 0) {
    EnterOnline(true);
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

// True means only that every check passed: GoToOnlineMenu may still stay on this screen. The
// pending check is dropped once sign-in is settled, so a later sign-in change does not start the
// entry again.
bool MenuMultiplayer::EnterOnline(bool checkSignIn) {
  if (checkSignIn && !CheckSignedInFor(kCheckOnline)) return false;
  SetPendingCheck(kCheckNone);
  m_bRerun = false;
  if (!CheckMultiplayerPrivilege() || !CheckRestrictions(true)) return false;
  GoToOnlineMenu();
  return true;
}

// On success the pending check is still set, and the caller has to clear it as EnterOnline does.
// Types other than online and leaderboards pass at once with nothing pending.
bool MenuMultiplayer::CheckSignedInFor(int type) {
  SetPendingCheck(kCheckNone);
  if (type != kCheckOnline && type != kCheckLeaderboards) return true;
  SetPendingCheck(type);
  if (IsSignedInOnline()) return true;
  // The pending check stays: a sign-in made from the dialog runs it again.
  ShowYesNoDialog(kDlgSignInNeeded, MenuYesNoDialogInfo::kTwoButtons, "&MenuDlg_UserNotLoggedInLiveTitle_$&",
                  type == kCheckOnline ? "&Online_LiveNeed&" : "&Leaderboards_LiveNeed&", "&MenuButton_OK&",
                  "&MenuButton_Cancel&");
  return false;
}

void MenuMultiplayer::SetPendingCheck(int type) {
  // A delayed clear left from an earlier notice would otherwise wipe the check being set here.
  DisableCallMethod(&g_MenuMultiplayerClearCurrentCheckLoginModeMethod);
  m_nPendingCheck = type;
}

bool MenuMultiplayer::CheckMultiplayerPrivilege() {
  if (engine::Platform().HasMultiplayerPrivilege()) return true;
  ShowNoPrivilegeDialog();
  return false;
}

// Rating comes first and ends the test on failure, so at most one of the two dialogs opens.
bool MenuMultiplayer::CheckRestrictions(bool checkChat) {
  if (!CheckRatingRestriction()) return false;
  return !checkChat || CheckChatRestriction();
}

bool MenuMultiplayer::CheckRatingRestriction() {
  if (!engine::Platform().IsRatingRestricted()) return true;
  ShowRatingRestrictionDialog();
  return false;
}

bool MenuMultiplayer::CheckChatRestriction() {
  if (!engine::Platform().IsChatRestricted()) return true;
  ShowChatRestrictionDialog();
  return false;
}

void MenuMultiplayer::ShowNoPrivilegeDialog() {
  ShowYesNoDialog(kDlgNoPrivilege, MenuYesNoDialogInfo::kOneButton, "&X_NoMultiplayerPrivilege_DlgTitle&",
                  "&X_NoMultiplayerPrivilege_DlgInfo&");
}

void MenuMultiplayer::ShowRatingRestrictionDialog() {
  ShowYesNoDialog(kDlgRatingRestriction, MenuYesNoDialogInfo::kOneButton, "", "&Dlg_RatingRestriction_Info&");
}

void MenuMultiplayer::ShowChatRestrictionDialog() {
  ShowYesNoDialog(kDlgChatRestriction, MenuYesNoDialogInfo::kOneButton, "", "&Dlg_ChatRestriction_Info&");
}

void MenuMultiplayer::GoToOnlineMenu() {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  // Outside the main menu module the id is -1, and the screen stays where it is.
  const int id = module ? module->IdIfShowable(g_MainMenuScreenIds._UI_MPL, kOnlineMenuLayout) : -1;
  if (id < 0) return;
  SwitchToUI(id, nullptr, kOnlineMenuSwitchMode, false, true);
}

void MenuMultiplayer::ShowSignInUI(bool online) {
  engine::Platform().ShowSignInUI(online);
  ClearSignInUserStateChanged();
}

void MenuMultiplayer::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgSignInNeeded) {
    engine::Platform().ShowSignInUI(true);
  } else if (typeCode == kCodeSaveWarning) {
    m_bRerun = false;
    ShowSignInUI(m_nPendingCheck == kCheckOnline);
  } else if (typeCode == kDlgChatRestriction) {
    // The chat restriction only informs: OK leads on to the online menu. Chat is the last check in
    // EnterOnline, so privilege and rating have already passed by then.
    if (!m_bContinueAfterSignIn) {
      GoToOnlineMenu();
      return;
    }
    m_bContinueAfterSignIn = false;
    engine::Platform().ContinueAfterSignIn(1);
    if (BrimelGame* game = ChoiceGame()) game->CheckSignInState();
  }
}

void MenuMultiplayer::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  if (typeCode == kCodeSaveWarning) {
    m_bRerun = false;
    SetPendingCheck(kCheckNone);
  } else if (typeCode == kCodeDisplayChange) {
    if (auto* module = dynamic_cast<MainMenuModule*>(GetLevel())) module->RevertResolutionChange();
  }
}

// A change counts only while this screen is visible and an online check is pending; a pending
// leaderboards check gives false.
bool MenuMultiplayer::IsSignInChangedFor(int type) const {
  return IsVisible() && type == kCheckOnline && m_bSignInUserChanged;
}

// The type arrives by value, so clearing the pending check first does not lose it. EnterOnline
// then sets the check anew and repeats every test, sign-in included.
void MenuMultiplayer::RerunCheck(int type) {
  ClearCurrentCheckLoginMode();
  ClearSignInUserStateChanged();
  if (type != kCheckOnline) return;
  m_bRerun = true;
  EnterOnline(true);
}

void MenuMultiplayer::OnSignInChange() {
  m_bSignInUserChanged = true;
  if (IsSignInChangedFor(m_nPendingCheck)) RerunCheck(m_nPendingCheck);
}

void MenuMultiplayer::OnMenuModuleSignInNotice() {
  if (IsSignInChangedFor(m_nPendingCheck)) {
    RerunCheck(m_nPendingCheck);
    return;
  }
  // With nothing to rerun yet, the state is kept for kClearCheckDelay, so a sign-in change that
  // comes shortly after this notice can still find its pending check.
  CallMethodIn(&g_MenuMultiplayerClearSignInUserStateChangedMethod, kClearCheckDelay);
  CallMethodIn(&g_MenuMultiplayerClearCurrentCheckLoginModeMethod, kClearCheckDelay);
}
