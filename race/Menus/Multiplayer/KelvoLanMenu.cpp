/*
 * Drives the LAN hub, whose buttons start a quick join, create a game or open a further screen.
 * Quick join runs on m_nQuickMatchState: StartQuickJoin sets it to searching, OnServerFound keeps
 * one record, and OnServerFoundEnd passes control, at once or delayed, to HandleServerFoundEnd,
 * which joins that record or creates a game. Cancelling or timing out sets the state to idle, so a
 * search end that arrives late is ignored.
 */
#include "race/Menus/Multiplayer/KelvoLanMenu.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/net/net_client.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/KelvoOnlineMenu.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerCreateGame.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoLanMenu> KelvoLanMenu::s_RTTI("KelvoLanMenu", KelvoLanMenu::kClassId, &NoRTTIFields,
                                                   &UIMainMenuScreen::s_RTTI);
// OnServerFoundEnd schedules HandleServerFoundEnd through this object, and DisableCallMethod is
// given the same one to drop a call still waiting.
const CRTTIVoidMethod g_KelvoLanMenuHandleServerFoundEndMethod(
    &KelvoLanMenu::s_RTTI, "HandleServerFoundEnd", &ScriptMethod<KelvoLanMenu, &KelvoLanMenu::HandleServerFoundEnd>);

namespace {
const FrontEndTransitionMethods g_KelvoLanMenuTransitionMethods(&KelvoLanMenu::s_RTTI);
constexpr const char* kLanJoinLayout = "GameMultiplayerJoin.xui";
constexpr const char* kLanPlayersSettingsLayout = "GameMenuMultiplayerPlayersSettings.xui";
constexpr const char* kLanCreateLayout = "GameEventMultiplayerMenu.xui";

// A null or nameless button becomes "", so the strcmp calls in OnButtonPressed get a valid string
// and fall through to the base class.
const char* LanButtonId(const UIButton* button) { return button && button->GetName() ? button->GetName() : ""; }

void LanShowDeveloperButton(IUIElement* element, bool on) {
  if (!element) return;
  element->SetVisible(on);
  if (auto* control = dynamic_cast<IUIElementControl*>(element)) control->SetEnable(on);
}
}  // namespace

KelvoLanMenu::KelvoLanMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU; }

KelvoLanMenu::~KelvoLanMenu() = default;

void KelvoLanMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU;
  m_pJoinButton = dynamic_cast<UIButton*>(FindElement("ID_JOIN_GAME", true));
  m_pCreateButton = dynamic_cast<UIButton*>(FindElement("ID_CREATE_GAME", true));
  m_pOptionsButton = dynamic_cast<UIButton*>(FindElement("ID_OPTIONS", true));
  m_pButtons = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS", true));
}

MenuMultiplayerCreateGame* KelvoLanMenu::CreateGameScreen(int id) const {
  return kelvo_hub::FindCreateGameScreen(*const_cast<KelvoLanMenu*>(this), id);
}

// Takes ownership of data: it is deleted here when the screen can't be shown, else handed to
// SwitchToUIOwned. Callers pass a new object or null and must not use it afterwards.
void KelvoLanMenu::SwitchToId(int id, const char* layout, IUIData* data) {
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  if (!module || module->IdIfShowable(id, layout) < 0) {
    delete data;
    return;
  }
  SwitchToUIOwned(id, data, kelvo_hub::kSwitchMode, false, true);
}

void KelvoLanMenu::Show(void* data) {
  UIMainMenuScreen::Show(data);
  // A negative handle tells StartQuickJoin to open a query on the first search of this visit.
  m_nSearchHandle = -1;
  engine::Platform().NotifyOnlineMenu();
  // Paired with the call in HideScreen that passes false; a way out that skipped HideScreen would
  // leave the wait screen blocked.
  if (g_pBrimelGame) g_pBrimelGame->BlockNetworkWaitScreen(true);
  const bool developer = g_DeveloperOptions.UseDeveloperKeys;
  LanShowDeveloperButton(FindElement("ID_DEBUG_CREATE", true), developer);
  LanShowDeveloperButton(FindElement("ID_DEBUG_JOIN", true), developer);
  // The debug button sets this flag on the create screen itself, where it would stick, so coming
  // back to the hub clears it for the ordinary ways of creating.
  if (MenuMultiplayerCreateGame* create = CreateGameScreen(g_MainMenuScreenIds._UI_LAN_CREATE_GAME)) {
    create->SetDebugCreate(false);
  }
  kelvo_hub::LayoutHubButtons(*this, m_pButtons, m_pOptionsButton);
}

void KelvoLanMenu::HideScreen(bool immediate) {
  // Outside the idle state the query and the record are kept: JoinChosenServer was given a raw
  // pointer to that record.
  if (m_nQuickMatchState == kelvo_hub::kStateIdle) {
    kelvo_hub::CloseQuery(m_nSearchHandle);
    m_pChosenServer.reset();
  }
  if (g_pBrimelGame) g_pBrimelGame->BlockNetworkWaitScreen(false);
  UIMainMenuScreen::HideScreen(immediate);
}

// Buttons are told apart by element name. A handled name does not reach the base class; an unknown
// one does.
void KelvoLanMenu::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = LanButtonId(button);
  if (std::strcmp(id, "ID_DEBUG_JOIN") == 0) {
    SwitchToId(g_MainMenuScreenIds.multiplayerJoin, kLanJoinLayout, nullptr);
  } else if (std::strcmp(id, "ID_DEBUG_CREATE") == 0) {
    if (MenuMultiplayerCreateGame* create = CreateGameScreen(g_MainMenuScreenIds._UI_LAN_CREATE_GAME)) {
      create->SetDebugCreate(true);
    }
    SwitchToId(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, kLanCreateLayout, nullptr);
  } else if (std::strcmp(id, "ID_JOIN_GAME") == 0) {
    StartQuickJoin();
  } else if (std::strcmp(id, "ID_OPTIONS") == 0) {
    SwitchToId(g_MainMenuScreenIds.playersSettings, kLanPlayersSettingsLayout, new UIDataInt(0));
  } else if (std::strcmp(id, "ID_CREATE_RANDOM") == 0) {
    CreateLanGame();
  } else if (std::strcmp(id, "ID_CREATE_CUSTOM") == 0 || std::strcmp(id, "ID_CREATE_CUSTOM_CORE") == 0) {
    kelvo_hub::OpenCustomTournament(*this, kBrowserModeLan, false);
  } else if (std::strcmp(id, "ID_CREATE_CUSTOM_DLC") == 0) {
    // Without the first pack the press is swallowed: nothing opens and the base class isn't
    // called.
    if (kelvo_hub::HasFirstPack()) kelvo_hub::OpenCustomTournament(*this, kBrowserModeLan, true);
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void KelvoLanMenu::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kelvo_hub::kDlgNoServerQuestion) {
    SwitchToId(g_MainMenuScreenIds._UI_LAN_CREATE_GAME, kLanCreateLayout, new UIDataInt(0));
  }
}

// ---- quick join --------------------------------------------------------------------------------

void KelvoLanMenu::StartQuickJoin() {
  // The query stays open between searches while the hub is shown.
  if (m_nSearchHandle < 0) m_nSearchHandle = engine::OpenNetworkClient(kelvo_hub::kNetworkVersion, true, 1, 0);
  // OnServerFound ignores new records while one is held, so a leftover from an earlier search
  // would be joined in place of a fresh find.
  m_pChosenServer.reset();
  m_SearchFilter = kelvo_hub::QuickSearchFilter();
  // Set before the search starts, because OnServerFound and HandleServerFoundEnd drop whatever
  // arrives in another state.
  m_nQuickMatchState = kelvo_hub::kStateSearching;
  // A delayed end still waiting from the previous search would otherwise finish this one early.
  DisableCallMethod(&g_KelvoLanMenuHandleServerFoundEndMethod);
  engine::SearchServers(this, true, kSearchSeconds, m_SearchFilter, 0);
  m_fSearchStartTime = static_cast<float>(GetTime());
  ShowProgressDialogWithTimes(kelvo_hub::kDlgScanning, "&X_MenuMultiplayerJoin_ScanningServers&",
                              kelvo_hub::kDialogPoll, kelvo_hub::kDialogTimeOut);
}

// Keeps the first game whose content is installed. If a server needs mask 5 (bits 1 and 4) and 1
// is installed, 4 remains and the server is passed over; if 7 is installed, nothing remains and it
// qualifies.
void KelvoLanMenu::OnServerFound(const net::discovery::Record& server) {
  // A game needing content this installation lacks is not offered at all.
  if ((kelvo_hub::ServerContentMask(server) & ~kelvo_hub::InstalledContentMask()) != 0) return;
  if (m_nQuickMatchState != kelvo_hub::kStateSearching || m_pChosenServer) return;
  // A copy is kept, since the reference is only sure to be valid during this call.
  m_pChosenServer = std::make_unique<net::discovery::Record>(server);
}

// Stretches a quick search to the least scan time, so the scanning dialog doesn't just flash up.
// Were the least time 2 s and the search over after 0.5 s, the result would be handled 1.5 s
// later.
void KelvoLanMenu::OnServerFoundEnd() {
  DisableCallMethod(&g_KelvoLanMenuHandleServerFoundEndMethod);
  const float elapsed = static_cast<float>(GetTime()) - m_fSearchStartTime;
  if (elapsed < kelvo_hub::kLeastScanSeconds) {
    CallMethodIn(&g_KelvoLanMenuHandleServerFoundEndMethod, kelvo_hub::kLeastScanSeconds - elapsed);
  } else {
    HandleServerFoundEnd();
  }
}

void KelvoLanMenu::HandleServerFoundEnd() {
  // The player may have cancelled, or the dialog timed out, during the delay; then neither a join
  // nor a new game may follow.
  if (m_nQuickMatchState != kelvo_hub::kStateSearching) return;
  if (m_pChosenServer) {
    UIMenuScreen::HideProgressDialog(false);
    // The helper answers the state to go on with, so a join that can't start need not leave the
    // hub in the joining state.
    m_nQuickMatchState = kelvo_hub::JoinChosenServer(*this, m_pChosenServer.get(), true);
    return;
  }
  m_nQuickMatchState = kelvo_hub::kStateIdle;
  // Nothing was found, so the query is closed before this machine sets up a game of its own.
  kelvo_hub::CloseQuery(m_nSearchHandle);
  UIMenuScreen::HideProgressDialog(false);
  CreateLanGame();
}

// Starts the game through the create screen's object without switching to that screen. The online
// flag is set to 0 first, so that StartCreate already runs with it. Without such a screen nothing
// happens.
void KelvoLanMenu::CreateLanGame() {
  MenuMultiplayerCreateGame* create = CreateGameScreen(g_MainMenuScreenIds._UI_MPL_CREATE_GAME);
  if (!create) return;
  create->SetOnlineFlag(0);
  create->StartCreate(true);
}

// The search itself isn't stopped here; its callbacks may still come and are ignored because the
// state is no longer searching.
void KelvoLanMenu::OnProgressDialogCancel(int typeCode) {
  kelvo_hub::CancelMpFromSpMove(typeCode);
  UIMenuScreen::HideProgressDialog(false);
  // A join under way goes on.
  if (m_nQuickMatchState != kelvo_hub::kStateJoining) m_nQuickMatchState = kelvo_hub::kStateIdle;
}

void KelvoLanMenu::OnProgressDialogTimeOut(int typeCode) {
  kelvo_hub::TellMpFromSpTimeOut(typeCode);
  UIMenuScreen::HideProgressDialog(false);
  // Only the scanning and joining dialogs reset the state and report an error; for other type
  // codes the dialog is just hidden.
  if (typeCode == kelvo_hub::kDlgScanning) {
    m_nQuickMatchState = kelvo_hub::kStateIdle;
    OnNetworkError(kelvo_hub::kNetErrorCreateFailed, "&X_NoServerFound_DlgInfo&");
  } else if (typeCode == kelvo_hub::kDlgJoining) {
    m_nQuickMatchState = kelvo_hub::kStateIdle;
    OnNetworkError(kelvo_hub::kNetErrorCouldNotConnect, "&NetMsg_CouldntConnectToServer&");
  }
}

// ---- transitions -------------------------------------------------------------------------------

void KelvoLanMenu::PlayButtonsFrame(int frame) {
  if (!m_pButtons) return;
  for (IUIElement* child : m_pButtons->GetChildren()) {
    if (child) child->JumpToNamedFrame(frame, 0.0);
  }
}

void KelvoLanMenu::OnTransInStart() {
  PlayButtonsFrame(engine::ui::kNFTransIn);
  // The logo stays put between this hub and the multiplayer choice: it isn't run in when coming
  // from there, nor run out in OnTransOutStart when Back is pending, as Back leads there.
  if (GetPreviousUI() != g_KelvoMenuScreenIds._UI_MULTIPLAYER_MENU) KelvoMenuBackground::RunLogoIn();
  UIMainMenuScreen::OnTransInStart();
}

void KelvoLanMenu::OnTransOutStart() {
  PlayButtonsFrame(engine::ui::kNFTransOut);
  if (!m_bBackPending) KelvoMenuBackground::RunLogoOut(CRTTIVoidFunctor());
  UIMainMenuScreen::OnTransOutStart();
}

void KelvoLanMenu::ForceFinishTransIn() {
  // Without a transition in under way the buttons must not jump to its end frame;
  // ForceFinishTransOut guards the other direction likewise.
  if (!IsInTransition() || IsTransitionOut()) return;
  PlayButtonsFrame(engine::ui::kNFEndTransIn);
  UIMainMenuScreen::ForceFinishTransIn();
}

void KelvoLanMenu::ForceFinishTransOut() {
  if (!IsInTransition() || !IsTransitionOut()) return;
  PlayButtonsFrame(engine::ui::kNFEndTransOut);
  UIMainMenuScreen::ForceFinishTransOut();
}
