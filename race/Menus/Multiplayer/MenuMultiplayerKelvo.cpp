/*
 * Turns a press on one of the choice buttons into a switch to the garage or the leaderboards, and
 * deals with an invitation that is waiting when the screen is shown. Show resets the online flags
 * and button states; OnButtonPressed then picks the way, with RunOnlineChecks standing before the
 * online ones. A yes to the chat question comes back through OnYesNoDialogYes and resumes in
 * ContinueOnline. The chosen way is kept in one file-wide flag, which OnlinePathSelected hands
 * out.
 */
#include "race/Menus/Multiplayer/MenuMultiplayerKelvo.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuMultiplayerKelvo> MenuMultiplayerKelvo::s_RTTI("MenuMultiplayerKelvo", MenuMultiplayerKelvo::kClassId,
                                                                   &NoRTTIFields, &MenuMultiplayer::s_RTTI);
namespace {
const FrontEndTransitionMethods g_MultiplayerKelvoTransitionMethods(&MenuMultiplayerKelvo::s_RTTI);
const CRTTIVoidMethod g_MultiplayerKelvoHideMainMenuFramesEndMethod(
    &MenuMultiplayerKelvo::s_RTTI, "HideMainMenuFramesEnd",
    &ScriptMethod<MenuMultiplayerKelvo, &MenuMultiplayerKelvo::HideMainMenuFramesEnd>);

constexpr const char* kChoiceMainMenuLayout = "MenuMain.xui";
constexpr const char* kChoiceGarageLayout = "GameGarageMenu.xui";
constexpr const char* kChoiceLeaderboardsLayout = "GameLeaderboardsMenu.xui";

// Outlives the screen object. The online button, ContinueOnline and OpenLeaderboards set it and
// the LAN button clears it; Show leaves it as it was.
bool g_OnlinePathSelected = false;

// A missing button or name becomes an empty string, so the strcmp chain in OnButtonPressed is
// never handed null.
const char* ChoiceButtonId(const UIButton* button) { return button && button->GetName() ? button->GetName() : ""; }

// Online chosen or not; the platform's own online state as it reports it.
void SetChoiceOnlineFlags(bool chosen) {
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
    game->SetOnlineGameRequested(chosen);
    // Needs both: with chosen true while the platform is offline, the game is marked as requested
    // online but its online mode stays false.
    game->SetOnlineMode(chosen && engine::Platform().IsOnline());
  }
}
}  // namespace

bool MenuMultiplayerKelvo::OnlinePathSelected() { return g_OnlinePathSelected; }

MenuMultiplayerKelvo::MenuMultiplayerKelvo() { m_nForcePreviousUI = g_MainMenuScreenIds._UI_MAIN; }

void MenuMultiplayerKelvo::OnInit() {
  MenuMultiplayer::OnInit();
  m_nForcePreviousUI = g_MainMenuScreenIds._UI_MAIN;
  // A cast yields null when the layout has another type under that id, so the code below tests
  // these pointers before using them.
  m_pButtons = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS", true));
  m_pOnlineButton = dynamic_cast<UIButton*>(FindElement("ID_ONLINE", true));
  m_pLanButton = dynamic_cast<UIButton*>(FindElement("ID_LAN", true));
  m_pLeaderboardsButton = dynamic_cast<UIButton*>(FindElement("ID_LEADERBORDS", true));
  m_bOffline = false;
}

void MenuMultiplayerKelvo::Show(void* data) {
  m_bInvitation = false;
  MenuMultiplayer::Show(data);
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  // A negative previous id means there is no earlier screen to come from, so the logo is run in
  // here; the return from the leaderboards is handled in OnTransInStart.
  if (module && module->GetPreviousScreenId() < 0) KelvoMenuBackground::RunLogoIn();
  const bool online = IsSignedInOnline();
  if (m_pOnlineButton) m_pOnlineButton->SetEnable(online);
  if (m_pLeaderboardsButton) m_pLeaderboardsButton->SetEnable(false);
  m_bOffline = !online;
  // Clears what an earlier online choice set on the game; ContinueOnline and OpenLeaderboards
  // raise the flags again.
  SetChoiceOnlineFlags(false);
  OnFocusElementChange(0);
  auto* game = dynamic_cast<KelvoGame*>(g_pGame);
  if (game && game->HasPendingInvitation()) {
    m_bInvitation = true;
    SetPendingCheck(kCheckNone);
    m_bRerun = false;
    // Failing the privilege or the rating check declines the invitation. A failed chat check
    // neither declines nor confirms it here; m_bInvitation then makes OnYesNoDialogYes pass a yes
    // to the base class.
    if (!CheckMultiplayerPrivilege() || !CheckRatingRestriction()) {
      game->DeclineInvitation();
    } else if (CheckChatRestriction()) {
      game->OnInvitationConfirmed();
    }
  }
}

void MenuMultiplayerKelvo::SwitchToGarage(int value) {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int id = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_GARAGE_MENU, kChoiceGarageLayout) : -1;
  // Returning before the new below means the value holder is made only when there is a garage
  // screen to receive it.
  if (id < 0) return;
  SwitchToUIOwned(id, new UIDataInt(value), kSwitchMode, false, true);
}

void MenuMultiplayerKelvo::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = ChoiceButtonId(button);
  if (std::strcmp(id, "ID_GARAGE") == 0) {
    SwitchToGarage(kGarageValue);
  } else if (std::strcmp(id, "ID_ONLINE") == 0) {
    // On false the flag and the screen stay as they are; a later yes to the chat question enters
    // through ContinueOnline instead.
    if (!RunOnlineChecks(kCheckOnline, true, true)) return;
    g_OnlinePathSelected = true;
    SwitchToGarage(kGarageOnline);
  } else if (std::strcmp(id, "ID_LAN") == 0) {
    g_OnlinePathSelected = false;
    SwitchToGarage(kGarageLan);
  } else if (std::strcmp(id, "ID_LEADERBORDS") == 0) {
    if (RunOnlineChecks(kCheckLeaderboards, true, false)) OpenLeaderboards();
  } else {
    MenuMultiplayer::OnButtonPressed(button, parameter);
  }
}

// Stops at the first check that fails: sign-in if asked for, then the multiplayer privilege, then
// the restrictions. The leaderboards button passes true and false, so sign-in is checked, the
// privilege is skipped and the restrictions are asked without chat.
bool MenuMultiplayerKelvo::RunOnlineChecks(int type, bool askSignIn, bool withChat) {
  if (askSignIn && !CheckSignedInFor(type)) return false;
  SetPendingCheck(kCheckNone);
  m_bRerun = false;
  if (type != kCheckLeaderboards && !CheckMultiplayerPrivilege()) return false;
  return CheckRestrictions(withChat);
}

void MenuMultiplayerKelvo::ContinueOnline() {
  SetChoiceOnlineFlags(true);
  g_OnlinePathSelected = true;
  SwitchToGarage(kGarageOnline);
}

void MenuMultiplayerKelvo::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  // The framework's chat-restriction answer goes on to the online way, here
  // through the garage; with an invitation pending the platform goes on.
  if (typeCode == kDlgChatRestriction && !m_bInvitation) {
    // Goes past MenuMultiplayer's handler to the one above it, since ContinueOnline supplies the
    // step that follows.
    UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
    ContinueOnline();
    return;
  }
  MenuMultiplayer::OnYesNoDialogYes(typeCode, dialog);
}

void MenuMultiplayerKelvo::OpenLeaderboards() {
  if (KelvoMenuBackground::Current()) {
    KelvoMenuBackground::RunLogoOut(CRTTIVoidFunctor(this, &g_MultiplayerKelvoTransitionMethods.forceFinishTransOut));
    JumpButtons(engine::ui::kNFTransOut);
    m_bLeaving = true;
  }
  SetChoiceOnlineFlags(true);
  g_OnlinePathSelected = true;
  HideMainMenuFramesEnd();
}

void MenuMultiplayerKelvo::HideMainMenuFramesEnd() {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int id = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU, kChoiceLeaderboardsLayout) : -1;
  if (id >= 0) SwitchToUI(id, nullptr, kSwitchMode, false, true);
}

void MenuMultiplayerKelvo::JumpButtons(int frame) {
  if (!m_pButtons) return;
  for (IUIElement* child : m_pButtons->GetChildren()) {
    if (child) child->JumpToNamedFrame(frame, 0.0);
  }
}

void MenuMultiplayerKelvo::OnTransInStart() {
  JumpButtons(engine::ui::kNFTransIn);
  // The second test guards against an unset id: if both were -1 they would compare equal and the
  // logo would run in without the leaderboards having been left.
  if (GetPreviousUI() == g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU && GetPreviousUI() >= 0) {
    KelvoMenuBackground::RunLogoIn();
  }
  MenuMultiplayer::OnTransInStart();
}

void MenuMultiplayerKelvo::OnTransOutStart() {
  // On the way to the leaderboards, OpenLeaderboards has already sent the buttons to this frame if
  // a background is up, so they are not restarted. The negative test keeps a next id of -1 from
  // matching a leaderboards id of -1.
  if (m_nNextUI < 0 || m_nNextUI != g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU) JumpButtons(engine::ui::kNFTransOut);
  MenuMultiplayer::OnTransOutStart();
}

void MenuMultiplayerKelvo::ForceFinishTransIn() {
  // Acts only during an entry; jumping to the entry's end frame during an exit would put the
  // buttons in the wrong state.
  if (!IsInTransition() || IsTransitionOut()) return;
  JumpButtons(engine::ui::kNFEndTransIn);
  MenuMultiplayer::ForceFinishTransIn();
}

void MenuMultiplayerKelvo::ForceFinishTransOut() {
  if (!IsInTransition() || !IsTransitionOut()) return;
  JumpButtons(engine::ui::kNFEndTransOut);
  MenuMultiplayer::ForceFinishTransOut();
}
