/*
 * Runs the options hub and the settings hub on one shared base, and sends game invitations. The
 * base binds the button group, keeps the invite buttons out of sight, plays the fly-in and fly-out
 * frames and asks the main menu module whether a race lies behind the menu. Each hub binds its own
 * buttons in OnInit, adapts them to the current mode in Show, and turns a press into a screen id
 * that ShowableScreen checks and SwitchToTarget opens. Showing a hub in a race blocks force
 * feedback, and the options hub's OnBack lifts that block on the way back to the race's menu, so
 * the two have to stay paired.
 */
#include "race/Menus/Options/KelvoOptionsHubs.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/net/net_host.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/platform_events.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

namespace {

// The menu states that mean a race lies behind the hub. OnBack also tells them apart, because each
// returns to a different screen.
constexpr int kMenuModePause = 3, kMenuModeNetInGame = 4;
// Passed to both Pause and Resume, so that the release names the same block that was set.
constexpr uint32_t kForceFeedbackMenuBlock = 2;
constexpr int kSendInvitesInterfaceKind = 3, kInviteSentDialog = 63;

// Null when the global module is unset or of another type, so callers test the result before using
// it.
MainMenuModule* OptionsMenuModule() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

// Takes the pointer by reference: the caller's member itself ends up null, and nothing can bring
// the button back through it.
void HideInviteButton(UIButton*& button) {
  if (!button) return;
  button->SetVisible(false);
  button->SetEnable(false);
  button = nullptr;
}

// The hubs' targets registered under the module's table; -1 for a layout the
// data does not ship.
int ShowableScreen(int id, const char* layout) {
  // A missing module gives the same -1 as a missing layout. SwitchToTarget and
  // PrepareTournamentBrowser both take a negative id as nothing to open.
  MainMenuModule* module = OptionsMenuModule();
  return module ? module->IdIfShowable(id, layout) : -1;
}

}  // namespace

bool SendGameInvites(UIMenuScreen* screen) {
  if (!g_pGame || !g_pGame->IsNetGame()) return false;
  CPlatformService& platform = engine::Platform();
  const std::wstring text = TranslateKeyWide("&PS3_INVITE_DEFAULT_TEXT&");
  // On this route true means that the platform's interface was asked for. Whether the player then
  // sent anything is not known here.
  if (!platform.CanSendInvitesDirectly()) {
    platform.ShowSendInvites(TranslateKeyWide("&PS3_INVITE_HEADER&"), text, kSendInvitesInterfaceKind);
    return true;
  }
  // Only an invitation that went out is confirmed.
  if (!platform.IsCurrentUserValid() || !platform.SendInvitation(platform.GetCurrentUser(), text)) return false;
  // Without a screen the invitation still counts as sent, there is just no dialog.
  if (screen) screen->ShowYesNoDialog(kInviteSentDialog, MenuYesNoDialogInfo::kOneButton, "", "&Dashboard_InviteSent&");
  return true;
}

// ---- registrations -----------------------------------------------------------------------------

CRTTIGameScript<KelvoOptionsMenu> KelvoOptionsMenu::s_RTTI("KelvoOptionsMenu", KelvoOptionsMenu::kClassId,
                                                           &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
static const FrontEndTransitionMethods g_KelvoOptionsMenuTransitions(&KelvoOptionsMenu::s_RTTI);
// HideScreen and OnProfileDashboardClosed look these methods up by name in the record that GetRTTI
// returns. The strings here and there must match: a name that is not found gives null, and the
// call is skipped without a sign.
static const CRTTIVoidMethod g_KelvoOptionsMenuUpdateSendInvites(
    &KelvoOptionsMenu::s_RTTI, "UpdateSendInvitesButton",
    &ScriptMethod<KelvoOptionsHubBase, &KelvoOptionsHubBase::UpdateSendInvitesButton>);
static const CRTTIVoidMethod g_KelvoOptionsMenuUpdateReceiveInvites(
    &KelvoOptionsMenu::s_RTTI, "UpdateReceiveInvitesButton",
    &ScriptMethod<KelvoOptionsHubBase, &KelvoOptionsHubBase::UpdateReceiveInvitesButton>);
// The target of the delayed call that OnProfileDashboardClosed sets up to end its block.
static const CRTTIVoidMethod g_KelvoOptionsMenuDoubleTransInBlock(
    &KelvoOptionsMenu::s_RTTI, "DoubleTransInBlockClbk",
    &ScriptMethod<KelvoOptionsHubBase, &KelvoOptionsHubBase::DoubleTransInBlockClbk>);

// The shared base has no record of its own, so the settings hub repeats the registrations on its
// record. A further hub would need its own set too.
CRTTIGameScript<KelvoSettingsMenu> KelvoSettingsMenu::s_RTTI("KelvoSettingsMenu", KelvoSettingsMenu::kClassId,
                                                             &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
static const FrontEndTransitionMethods g_KelvoSettingsMenuTransitions(&KelvoSettingsMenu::s_RTTI);
static const CRTTIVoidMethod g_KelvoSettingsMenuUpdateSendInvites(
    &KelvoSettingsMenu::s_RTTI, "UpdateSendInvitesButton",
    &ScriptMethod<KelvoOptionsHubBase, &KelvoOptionsHubBase::UpdateSendInvitesButton>);
static const CRTTIVoidMethod g_KelvoSettingsMenuUpdateReceiveInvites(
    &KelvoSettingsMenu::s_RTTI, "UpdateReceiveInvitesButton",
    &ScriptMethod<KelvoOptionsHubBase, &KelvoOptionsHubBase::UpdateReceiveInvitesButton>);
static const CRTTIVoidMethod g_KelvoSettingsMenuDoubleTransInBlock(
    &KelvoSettingsMenu::s_RTTI, "DoubleTransInBlockClbk",
    &ScriptMethod<KelvoOptionsHubBase, &KelvoOptionsHubBase::DoubleTransInBlockClbk>);

// ---- the shared hub ----------------------------------------------------------------------------

KelvoOptionsHubBase::KelvoOptionsHubBase() {
  // The background goes into its option look, not the plain front-end one.
  m_BackgroundMode = 1;
}

// Null when the layout lacks the element or it is not a button. The code that uses the bound
// members therefore checks them or compares them with a press that is not null.
UIButton* KelvoOptionsHubBase::BindButton(const char* name) {
  return dynamic_cast<UIButton*>(FindElement(name, true));
}

void KelvoOptionsHubBase::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pButtons = dynamic_cast<IUIGroup*>(FindElement("ID_BUTTONS", true));
  // Invitations are sent from the network menus; the hubs never offer them.
  m_pSendInvitesButton = BindButton("ID_SEND_INVITES");
  m_pReceiveInvitesButton = BindButton("ID_RECEIVE_INVITES");
  HideInviteButton(m_pSendInvitesButton);
  HideInviteButton(m_pReceiveInvitesButton);
}

static const CRTTIVoidMethod* FindHubMethod(const CRTTI* record, const char* name) { return record->FindMethod(name); }

// The calls are looked up through the concrete hub's record, so this one body serves both hubs.
// Cancelling them keeps a delayed call from landing on a hidden screen.
void KelvoOptionsHubBase::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  const CRTTI* record = GetRTTI();
  for (const char* name : {"UpdateSendInvitesButton", "UpdateReceiveInvitesButton", "DoubleTransInBlockClbk"}) {
    if (const CRTTIVoidMethod* method = FindHubMethod(record, name)) DisableCallMethod(method);
  }
  // The cancelled call would have lifted the block: lift it here, or every
  // later dashboard return would skip its TransIn for good.
  m_bDoubleTransInBlock = false;
}

// Children without a timeline are skipped. A layout without ID_BUTTONS flies nothing in or out,
// while the base class's transition still runs.
void KelvoOptionsHubBase::PlayButtonsFrame(int frame, double time) {
  if (!m_pButtons) return;
  for (IUIElement* child : m_pButtons->GetChildren()) {
    if (auto* timeline = dynamic_cast<IUIElementTimeLine*>(child)) timeline->JumpToNamedFrame(frame, time);
  }
}

// Falls back to the screen's own children when the layout has no button group.
void KelvoOptionsHubBase::FocusFirstButtonIfNone() {
  IUIElement* parent = m_pButtons ? static_cast<IUIElement*>(m_pButtons) : this;
  UIButton* first = nullptr;
  for (IUIElement* child : parent->GetChildren()) {
    auto* button = dynamic_cast<UIButton*>(child);
    // Hidden buttons are passed over before their focus is looked at, so focus left on a button
    // that has since been hidden does not count as held.
    if (!button || !button->IsVisible()) continue;
    // Ends the scan even if a candidate was noted before. With A hidden, B disabled and C and D
    // usable, C takes the focus, but if D already holds it nothing changes.
    if (button->IsFocus()) return;
    if (!first && button->CanFocus() && button->IsEnabled()) first = button;
  }
  if (first) FocusControl(first, true);
}

void KelvoOptionsHubBase::UpdateSendInvitesButton() {}
void KelvoOptionsHubBase::UpdateReceiveInvitesButton() {}

void KelvoOptionsHubBase::OnTransInStart() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    // I_Black belongs to the menu background and not to this hub, so it keeps the visibility an
    // earlier screen gave it until it is hidden here.
    if (IUIElement* black = background->FindElement("I_Black", true)) black->SetVisible(false);
    // The logo stays as it is when the player comes from the main menu. Without a module the
    // previous screen is unknown, and the logo runs in.
    MainMenuModule* module = OptionsMenuModule();
    if (!module || module->GetPreviousScreenId() != g_MainMenuScreenIds._UI_MAIN) KelvoMenuBackground::RunLogoIn();
  }
  PlayButtonsFrame(GetNFIdByName("ButtonsTransIn"), 0.0);
  UIMainMenuScreen::OnTransInStart();
}

void KelvoOptionsHubBase::OnTransOutStart() {
  PlayButtonsFrame(GetNFIdByName("ButtonsTransOut"), 0.0);
  // Mirrors the test in OnTransInStart: a return to the main menu leaves the logo in place, and so
  // does a fly-out with no next screen pending. The empty functor means that nothing here waits
  // for the logo to be gone.
  if (m_bNextUIPending && m_nNextUI != g_MainMenuScreenIds._UI_MAIN) KelvoMenuBackground::RunLogoOut(CRTTIVoidFunctor());
  UIMainMenuScreen::OnTransOutStart();
}

void KelvoOptionsHubBase::SetDashboardCoveredElementsVisible(bool visible) {
  for (const char* name : {"ID_NAVI_BACKGROUND", "ID_BACK"}) {
    if (IUIElement* element = FindElement(name, true)) element->SetVisible(visible);
  }
}

void KelvoOptionsHubBase::OnProfileDashboardClosed() {
  // The dashboard may report its close twice in a row; one fly-in is enough.
  if (m_bDoubleTransInBlock) return;
  // A first close sets the flag and plays the fly-in; a second one 0.05 seconds later returns
  // above. After kDoubleTransInBlockSeconds, 0.1 seconds, the callback clears the flag and the
  // next close plays again.
  m_bDoubleTransInBlock = true;
  PlayButtonsFrame(GetNFIdByName("ButtonsTransIn"), 0.0);
  if (const CRTTIVoidMethod* method = FindHubMethod(GetRTTI(), "DoubleTransInBlockClbk")) {
    CallMethodIn(method, kDoubleTransInBlockSeconds);
  }
  SetDashboardCoveredElementsVisible(true);
}

// Gives 0 without a module, which is neither of the two in-game states, so the hub then behaves as
// in the front end.
int KelvoOptionsHubBase::MenuMode() {
  MainMenuModule* module = OptionsMenuModule();
  return module ? module->GetMenuState() : 0;
}

bool KelvoOptionsHubBase::IsInGameMenuMode() {
  const int mode = MenuMode();
  return mode == kMenuModePause || mode == kMenuModeNetInGame;
}

// Does nothing in the front end, where no level runs, so callers need no check of their own.
void KelvoOptionsHubBase::BlockForceFeedback() {
  if (!IsLevelRunning() || !g_RunningLevel.forceFeedback) return;
  g_RunningLevel.forceFeedback->Pause(kForceFeedbackMenuBlock);
}

void KelvoOptionsHubBase::ReleaseForceFeedback() {
  if (!IsLevelRunning() || !g_RunningLevel.forceFeedback) return;
  g_RunningLevel.forceFeedback->Resume(kForceFeedbackMenuBlock);
}

// A negative id, as ShowableScreen gives for a layout that cannot be shown, ends here and the hub
// stays open. The fourth argument is true exactly while a race mode exists.
void KelvoOptionsHubBase::SwitchToTarget(int id) {
  if (id < 0) return;
  SwitchToUI(id, nullptr, kSwitchMode, CurrentRaceMode() != nullptr, true);
}

// ---- the options hub ---------------------------------------------------------------------------

KelvoOptionsMenu::KelvoOptionsMenu() { m_nForcePreviousUI = g_MainMenuScreenIds._UI_MAIN; }

void KelvoOptionsMenu::OnInit() {
  KelvoOptionsHubBase::OnInit();
  m_pHowToPlayButton = BindButton("ID_HOW_TO_PLAY");
  m_pControlsButton = BindButton("ID_CONTROLS");
  m_pSettingsButton = BindButton("ID_SETTINGS");
  m_pCreditsButton = BindButton("ID_CREDITS");
  m_pSocialCenterButton = BindButton("ID_SOCIAL_CENTER");
  m_pProfilesButton = BindButton("ID_PROFILES");
  // OnButtonPressed has no case for this button, so it is kept from being shown, pressed or
  // focused. Unlike the invite buttons, its pointer stays bound.
  if (m_pSocialCenterButton) {
    m_pSocialCenterButton->SetEnable(false);
    m_pSocialCenterButton->SetVisible(false);
    m_pSocialCenterButton->SetCanFocus(false);
  }
}

void KelvoOptionsMenu::Show(void* data) {
  // CanFocusNaviHints reads this flag, so a value left from an earlier visit would keep the
  // navigation hints out of reach.
  m_bDashboardOpen = false;
  UIMainMenuScreen::Show(data);
  m_bInGame = IsInGameMenuMode();
  // The profiles belong to the front end: a race keeps its player.
  if (m_pProfilesButton) m_pProfilesButton->SetVisible(!m_bInGame);
  if (m_bInGame) BlockForceFeedback();
  // Comes last because it skips hidden buttons, and the profiles button may just have been hidden.
  FocusFirstButtonIfNone();
}

// Readies the tournament screen without opening it. Whatever is missing on the way ends the
// preparation quietly, and the how-to-play screen opens all the same.
void KelvoOptionsMenu::PrepareTournamentBrowser() {
  MainMenuModule* module = OptionsMenuModule();
  const int id = ShowableScreen(g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU, "GameTournamentMenu.xui");
  if (!module || id < 0) return;
  auto* browser = dynamic_cast<IKelvoTournamentBrowser*>(module->GetUIScreen(id, true));
  if (!browser) return;
  browser->SetBrowserMode(KelvoKelvaraMenu::kBrowserEventCards);
  TournamentManager* manager = browser->GetBrowserTournamentManager();
  if (!manager) return;
  // The events mode and the group are chosen before the counters and unlocks are refreshed, so the
  // refresh works on the selection the player will see.
  manager->SetEventsMode(true);
  manager->SelectGroup(0);
  manager->UpdateCounters();
  manager->RefreshUnlocks(true);
}

void KelvoOptionsMenu::OnButtonPressed(UIButton* button, int parameter) {
  // Handled before the comparisons because a button the layout lacks is null too. Without this, a
  // null press would match the first unbound member and open its screen.
  if (!button) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
  if (button == m_pHowToPlayButton) {
    // Only the front end's how-to-play leads on into single events.
    if (!IsLevelRunning()) PrepareTournamentBrowser();
    SwitchToTarget(ShowableScreen(ids._UI_HOW_TO_PLAY_MENU, "GameHowToPlayMenu.xui"));
  } else if (button == m_pControlsButton) {
    SwitchToTarget(ShowableScreen(g_MainMenuScreenIds.optionsControls, "MenuOptionsControls.xui"));
  } else if (button == m_pSettingsButton) {
    SwitchToTarget(ShowableScreen(ids._UI_SETTINGS_MENU, "GameSettingsMenu.xui"));
  } else if (button == m_pCreditsButton) {
    SwitchToTarget(ShowableScreen(g_MainMenuScreenIds.credits, "GameCreditsMenu.xui"));
  } else if (button == m_pProfilesButton) {
    SetDashboardCoveredElementsVisible(false);
    ShowProfileDashboard();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

// m_nForcePreviousUI keeps this id after the call, so a later back from another mode has to set
// its own.
void KelvoOptionsMenu::BackTo(int id) {
  m_nForcePreviousUI = id;
  BackToPreviousUI(id, nullptr, true);
}

void KelvoOptionsMenu::OnBack() {
  MainMenuModule* module = OptionsMenuModule();
  const int mode = MenuMode();
  // Back on the race's own menu the option screens no longer hold the
  // rumble: else it stayed off for the rest of the race.
  if (mode == kMenuModePause) {
    ReleaseForceFeedback();
    BackTo(g_MainMenuScreenIds.inGame);
    return;
  }
  if (mode == kMenuModeNetInGame) {
    ReleaseForceFeedback();
    // MenuMode can report this state only through a module, so the -1 is just a fallback.
    BackTo(module ? module->GetNetInGameScreenId() : -1);
    return;
  }
  // An earlier back from a paused race left the in-game menu's id here. Without this line the base
  // class would aim a front-end back at that menu.
  m_nForcePreviousUI = g_MainMenuScreenIds._UI_MAIN;
  UIMainMenuScreen::OnBack();
}

void KelvoOptionsMenu::ShowProfileDashboard() {
  m_bDashboardOpen = true;
  auto* dashboard = dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard);
  if (!dashboard) return;
  // The dashboard only reads the holder, as a switched-to screen does.
  m_pOwnedSwitchData = std::make_unique<UIDataInt>(0);
  // The dashboard gets a bare pointer; the holder stays in m_pOwnedSwitchData and is replaced at
  // the next opening.
  dashboard->ShowMain(m_pOwnedSwitchData.get());
}

void KelvoOptionsMenu::OnProfileDashboardClosed() {
  // Cleared before the base class's check for a repeated close, which may return early.
  m_bDashboardOpen = false;
  KelvoOptionsHubBase::OnProfileDashboardClosed();
}

// ---- the settings hub --------------------------------------------------------------------------

KelvoSettingsMenu::KelvoSettingsMenu() { m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_OPTIONS_MENU; }

void KelvoSettingsMenu::OnInit() {
  KelvoOptionsHubBase::OnInit();
  m_pDisplayButton = BindButton("ID_DISPLAY");
  m_pAudioButton = BindButton("ID_AUDIO");
  m_pGammaButton = BindButton("ID_GAMMA");
  m_pMpFromSpButton = BindButton("ID_MPFROMSP");
}

void KelvoSettingsMenu::Show(void* data) {
  // The hub's id is known only once the module registered its screens.
  if (m_nForcePreviousUI < 0) m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
  UIMainMenuScreen::Show(data);
  m_bInGame = IsInGameMenuMode();
  // Stays false in the front end, where the button is offered. A paused single-player race without
  // an open session offers it too; a network race hides and disables it.
  bool hideMpFromSp = false;
  if (m_bInGame) {
    BlockForceFeedback();
    // The system turns a single-player race into a network game: not one
    // that already is one.
    hideMpFromSp = (g_pGame && g_pGame->IsNetGame()) || engine::Network().Host().IsSessionOpen();
  }
  if (m_pMpFromSpButton) {
    // Written both ways, so a button hidden during a network race comes back at the next Show that
    // allows it.
    m_pMpFromSpButton->SetEnable(!hideMpFromSp);
    m_pMpFromSpButton->SetVisible(!hideMpFromSp);
  }
  FocusFirstButtonIfNone();
}

void KelvoSettingsMenu::OnButtonPressed(UIButton* button, int parameter) {
  // Goes first for the same reason as in the options hub: an unbound button member would match a
  // null press.
  if (!button) {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  // Display, audio and brightness take their ids from the shared menu table, the multiplayer
  // screen from the race menus' own table.
  const MainMenuScreenIds& shared = g_MainMenuScreenIds;
  if (button == m_pDisplayButton) {
    SwitchToTarget(ShowableScreen(shared.optionsDisplay, "GameOptionsDisplayMenu.xui"));
  } else if (button == m_pAudioButton) {
    SwitchToTarget(ShowableScreen(shared.optionsAudio, "GameOptionsAudioMenu.xui"));
  } else if (button == m_pGammaButton) {
    SwitchToTarget(ShowableScreen(shared.gamma, "MenuGamma.xui"));
  } else if (button == m_pMpFromSpButton) {
    SwitchToTarget(ShowableScreen(g_KelvoMenuScreenIds._UI_MPFROMSP_MENU, "GameMpFromSpMenu.xui"));
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

// Unlike the options hub's version, this keeps no open flag and leaves the navigation background
// and back button showing.
void KelvoSettingsMenu::ShowProfileDashboard() {
  auto* dashboard = dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard);
  if (!dashboard) return;
  // The dashboard only reads the holder, as a switched-to screen does.
  m_pOwnedSwitchData = std::make_unique<UIDataInt>(0);
  dashboard->ShowMain(m_pOwnedSwitchData.get());
}
