/*
 * Drives the pause menu of a network race and the small vehicle choice screen. Button presses are
 * matched by element name; quitting and loading the next map are put off to the end of the frame,
 * while the other choices switch screens at once. The id of the opening screen is kept in
 * m_ReturnScreen from Show until Resume uses it or quitting drops it. Without such an id,
 * OnButtonBackPressed reads the race mode, the local player's state and their vehicle to choose
 * between the lobby, the results and the race.
 */
#include "race/Menus/Multiplayer/MenuNetInGame.h"

#include <cstring>
#include <ctime>
#include <string>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/services/platform_events.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/MenuBackgroundOverlay.h"
#include "race/Menus/Results/MenuInGameResultBase.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/Quad/RaceCarNet.h"
#include "ui/Menus/MenuInGame.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuNetInGame> MenuNetInGame::s_RTTI("MenuNetInGame", MenuNetInGame::kClassId, &NoRTTIFields,
                                                     &MenuNetBase::s_RTTI);
CRTTIGameScript<MenuNetSelectCar> MenuNetSelectCar::s_RTTI("MenuNetSelectCar", MenuNetSelectCar::kClassId,
                                                           &NoRTTIFields, &MenuNetBase::s_RTTI);

// OpenOptions builds functors from these two to take queued calls back off the frame end.
extern const CRTTIVoidMethod g_BrimelModuleNetApplyNetChangeTeamMethod;
extern const CRTTIVoidMethod g_BrimelModuleNetApplyNetChangeTeamDoMethod;

namespace {
using NetMenu = MenuNetInGame;
// These descriptors let timers and the frame-end queue call a member function later. A timer is
// stopped with the same descriptor that started it, as HideScreen does for the invite buttons.
const CRTTIVoidMethod kNetMenuQuitToMainMenu(&NetMenu::s_RTTI, "QuitToMainMenu",
                                             &ScriptMethod<NetMenu, &NetMenu::QuitToMainMenu>);
const CRTTIVoidMethod kNetMenuLoadNextMap(&NetMenu::s_RTTI, "LoadNextMap",
                                          &ScriptMethod<NetMenu, &NetMenu::LoadNextMap>);
const CRTTIVoidMethod kNetMenuReceiveInvites(&NetMenu::s_RTTI, "UpdateReceiveInvitesButton",
                                             &ScriptMethod<NetMenu, &NetMenu::UpdateReceiveInvitesButton>);
const CRTTIVoidMethod kNetMenuSendInvites(&NetMenu::s_RTTI, "UpdateSendInvitesButton",
                                          &ScriptMethod<NetMenu, &NetMenu::UpdateSendInvitesButton>);
const CRTTIVoidMethod kNetMenuTransitionEnd(&NetMenu::s_RTTI, "TransitionRunningClbk",
                                            &ScriptMethod<NetMenu, &NetMenu::TransitionRunningEnd>);

constexpr int kNetMenuSwitchMode = 17;
// The menu mode the options read to know they stand over a network game.
constexpr int kNetMenuOptionsMode = 4;
constexpr int kNetMenuSpectator = race_net::kStateSpectator;
constexpr int kNetMenuRacing = race_net::kStateRacing;
constexpr float kNetMenuSendInvitesPeriod = 0.5f;

UIButton* NetMenuButton(IUIElement* screen, const char* name) {
  return dynamic_cast<UIButton*>(screen->FindElement(name, true));
}

// A null id matches nothing, so a press without a button or a name falls through the name tests to
// the base class.
bool NetMenuIs(const char* id, const char* name) { return id && std::strcmp(id, name) == 0; }

bool NetMenuOnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }

bool NetMenuDeveloperKeys() { return g_DeveloperOptions.UseDeveloperKeys; }

MainMenuModule* NetMenuModule() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

// Gives -1 when there is no main menu module; otherwise the module decides whether the known id or
// the layout can be shown.
int NetMenuScreenId(int known, const char* layout) {
  MainMenuModule* menu = NetMenuModule();
  return menu ? menu->IdIfShowable(known, layout) : -1;
}

// A rating restriction rules the statistics out before sign-in is looked at, and the current user
// is tested for validity before being used in the sign-in query.
bool NetMenuOnlineStatsAvailable() {
  CPlatformService& platform = engine::Platform();
  if (platform.IsRatingRestricted()) return false;
  return platform.IsCurrentUserValid() && platform.IsSignedIn(platform.GetCurrentUser());
}
}  // namespace

MenuNetInGame::MenuNetInGame() { m_nShowUIMode = 1; }

// ---- set-up ----

void MenuNetInGame::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pNextLevel = NetMenuButton(this, "ID_MENU_NET_INGAME_NEXTLEVEL");
  m_pInvite = NetMenuButton(this, "ID_MENU_NET_INGAME_INVITE");
  m_pInviteSmaller = NetMenuButton(this, "ID_MENU_NET_INGAME_INVITE_SMALLER");
  m_pReceive = NetMenuButton(this, "ID_MENU_NET_INGAME_RECEIVE");
  m_pLeaderboards = NetMenuButton(this, "ID_MENU_NET_INGAME_LEADERBOARDS");
  m_pAchievements = NetMenuButton(this, "ID_MENU_NET_INGAME_ACHIEVEMENTS");
  m_pDeveloperMenu = NetMenuButton(this, "ID_DEVELOPER_MENU");
  // The invite and receive buttons start hidden. UpdateReceiveInvitesButton can bring the receive
  // button up when an invitation is pending.
  for (UIButton* button : {m_pInvite, m_pInviteSmaller, m_pReceive}) {
    if (button) SetControlVisible(button, false);
  }
  if (IUIElement* name = FindElement("ScreenName")) name->SetScale(vec3(0.6f, 0.6f, 1.0f));
  if (m_pAchievements) {
    SetControlVisible(m_pAchievements, false);
    SetControlEnabled(m_pAchievements, false);
  }
  // The developer button is only touched when developer keys are on; otherwise it keeps the state
  // the layout gave it.
  if (m_pDeveloperMenu && NetMenuDeveloperKeys()) {
    SetControlVisible(m_pDeveloperMenu, true);
    SetControlEnabled(m_pDeveloperMenu, true);
  }
}

void MenuNetInGame::Show(void* data) {
  SetStoredScreenId(NetMenuScreenId(g_KelvoMenuScreenIds._UI_NET_INGAME, kLayout));
  UIMainMenuScreen::Show(data);
  StartRefresh();
  // The void pointer must have been made from an IUIData pointer, because the cast back assumes
  // exactly that; OpenLeaderboards converts its holder the same way before handing it over.
  const auto* number = dynamic_cast<const UIDataInt*>(static_cast<IUIData*>(data));
  // Null data, another type of holder or a 0 leaves the earlier id in place. Opened with 12, the
  // menu stores 12, labels Resume as going back, and OnButtonBackPressed later returns to screen
  // 12.
  if (number && number->m_Value != 0) m_ReturnScreen = number->m_Value;
  if (m_pNextLevel) SetControlEnabled(m_pNextLevel, race_end_actions::ServerHasLevel());
  if (UIButton* resume = NetMenuButton(this, "ID_MENU_NET_INGAME_EXIT")) {
    FocusControl(resume, false);
    resume->SetText(m_ReturnScreen > 0 ? kResumeBackText : kResumeText);
  }
  // Run once at once and then on a half-second timer, so the two buttons are hidden again if
  // something else shows them.
  UpdateSendInvitesButton();
  CallMethodEvery(&kNetMenuSendInvites, kNetMenuSendInvitesPeriod, kNetMenuSendInvitesPeriod);
  ShowLevelInfo();
}

void MenuNetInGame::ShowLevelInfo() {
  // Only the group's visibility depends on the developer keys; the text below is filled in either
  // way.
  if (IUIElement* group = FindElement("LevelInfoGrp")) group->SetVisible(NetMenuDeveloperKeys());
  auto* info = dynamic_cast<IUIText*>(FindElement("LevelInfo"));
  ILevel* level = g_BrimelGameState.activeGameModule;
  if (!info || !level) return;
  const std::string file = level->GetLevelFileName();
  std::tm modified{};
  // Without a file name or a readable time, the date is reset to all zeros, so nothing
  // half-written reaches the formatter.
  if (file.empty() || !fs::modification_time(file, modified)) modified = std::tm{};
  info->SetTextExplicit(MenuInGame::FormatLevelInfo(file, modified).c_str());
}

void MenuNetInGame::HideScreen(bool immediate) {
  MenuNetBase::HideScreen(immediate);
  // The base class stops only the quarter-second refresh, so the timer started in this class's
  // Show has to be stopped here.
  DisableCallMethod(&kNetMenuSendInvites);
}

// ---- transitions ----

void MenuNetInGame::OnTransInStart() {
  // Holds the menu in transition for 0.8 seconds whatever the base screen reports. If the base
  // were done after 0.3 seconds, IsInTransition would still be true for another 0.5, and
  // OnButtonBackPressed would ignore presses until then.
  m_TransitionRunning = true;
  CallMethodIn(&kNetMenuTransitionEnd, kTransitionSeconds);
  ShowInGameMenuBackground();
  UIMainMenuScreen::OnTransInStart();
}

void MenuNetInGame::OnTransOutStart() {
  LeaveMenuBackgroundOverlay();
  UIMainMenuScreen::OnTransOutStart();
}

bool MenuNetInGame::IsInTransition() const { return m_TransitionRunning || UIScreen::IsInTransition(); }

// ---- buttons ----

void MenuNetInGame::OnButtonPressed(UIButton* button, int parameter) {
  // The quit, next-level and developer branches return at once; the other presses also go on to
  // the base class at the end.
  const char* id = button ? button->GetName() : nullptr;
  if (NetMenuIs(id, "ID_MENU_NET_INGAME_QUIT")) {
    AskQuit();
    return;
  }
  if (NetMenuIs(id, "ID_MENU_NET_INGAME_NEXTLEVEL")) {
    if (GameModeKelvo* mode = CurrentRaceMode()) mode->RequestNextLevel();
    // Loading waits for the end of the frame, so this handler has returned before the map is
    // changed under the menu. LoadNextMap then does nothing unless this machine is the server.
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &kNetMenuLoadNextMap));
    return;
  }
  if (NetMenuIs(id, "ID_DEVELOPER_MENU")) {
    // Tested again at the press, so the cheat menu stays shut without developer keys even if the
    // button can be reached.
    if (NetMenuDeveloperKeys()) {
      const IModuleMenuHost* host = NetMenuModule();
      SwitchToUI(host ? host->GetMenuScreenId("MenuCheat.xui") : -1, nullptr, kNetMenuSwitchMode, true, true);
    }
    return;
  }
  if (NetMenuIs(id, "ID_MENU_NET_INGAME_EXIT")) {
    OnButtonBackPressed();
  } else if (NetMenuIs(id, "ID_MENU_NET_INGAME_INVITE") || NetMenuIs(id, "ID_MENU_NET_INGAME_INVITE_SMALLER")) {
    SendGameInvites(this);
  } else if (NetMenuIs(id, "ButtonOptions")) {
    OpenOptions();
  } else if (NetMenuIs(id, "ID_MENU_NET_INGAME_LEADERBOARDS")) {
    OpenLeaderboards();
  } else if (NetMenuIs(id, "ID_MENU_NET_INGAME_ACHIEVEMENTS")) {
    SwitchToUI(NetMenuScreenId(g_KelvoMenuScreenIds._UI_ACHIEVEMENTS_MENU, "GameAchievementMenu.xui"), nullptr,
               kNetMenuSwitchMode, true, true);
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void MenuNetInGame::OpenLeaderboards() {
  if (!NetMenuOnlineStatsAvailable()) {
    // A notice with one button. Its dialog code has no branch of its own in OnYesNoDialogYes, so
    // confirming it only reaches the base class.
    ShowYesNoDialog(kDialogLeaderboards, MenuYesNoDialogInfo::kOneButton, "", "&Leaderboards_LiveNeed&");
    return;
  }
  const int screen = NetMenuScreenId(g_KelvoMenuScreenIds._UI_LEADERBOARDS_MENU, "GameLeaderboardsMenu.xui");
  // Without a race mode there is no track name, and the leaderboards are opened with null data.
  GameModeKelvo* mode = CurrentRaceMode();
  // The leaderboards screen owns the holder once it has it.
  void* data = mode ? static_cast<IUIData*>(new UIDataString(mode->GetLeaderboardTrackName().c_str())) : nullptr;
  SwitchToUI(screen, data, kNetMenuSwitchMode, true, true);
}

void MenuNetInGame::OpenOptions() {
  // A change of sides the module queued must not follow the player there.
  if (auto* level = dynamic_cast<IGSObject*>(g_BrimelGameState.activeGameModule); level && g_pGame) {
    g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(level, &g_BrimelModuleNetApplyNetChangeTeamMethod));
    g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(level, &g_BrimelModuleNetApplyNetChangeTeamDoMethod));
  }
  if (auto* module = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
    // Set before the switch, so the options screen finds the mode in place when it opens.
    module->SetMenuMode(kNetMenuOptionsMode);
  }
  const MainMenuModule* menu = NetMenuModule();
  SwitchToUI(menu ? menu->GetOptionsScreenId() : -1, nullptr, kNetMenuSwitchMode, true, true);
}

void MenuNetInGame::UpdateSendInvitesButton() {
  if (!m_pInvite || !m_pInviteSmaller) return;
  // Invitations go from the lobby's own button: these two stay away.
  if (m_pInvite->IsFocus() || m_pInviteSmaller->IsFocus()) FocusControl(GetDefaultFocusElement(), true);
  SetControlVisible(m_pInvite, false);
  SetControlVisible(m_pInviteSmaller, false);
}

void MenuNetInGame::UpdateReceiveInvitesButton() {
  if (!m_pReceive) return;
  const bool received = g_pBrimelGame && g_pBrimelGame->IsInvitePending();
  // Visibility is only set when it differs from the pending state, so repeated calls do not
  // disturb the button.
  if (m_pReceive->IsVisible() != received) SetControlVisible(m_pReceive, received);
}

// ---- leaving ----

void MenuNetInGame::AskQuit() {
  ShowYesNoDialog(kDialogQuit, MenuYesNoDialogInfo::kTwoButtons, "&MenuInGame_DlgQuitTitle&",
                  NetMenuOnServer() ? "&MenuInGame_DlgSrvQuitQuestion&" : "&MenuInGame_DlgQuitQuestion&");
  // The return screen is dropped when the question is asked, not when it is answered. After a no,
  // Resume therefore goes by the player's state unless Show is given an id again.
  m_ReturnScreen = -1;
}

void MenuNetInGame::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  engine::HostInterruptionNotice();
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // The base class has handled the dialog by now. The quit itself is queued for the end of the
  // frame, so the screen is not torn down while its own dialog callback is still running.
  if ((typeCode == kCodeDestructive || typeCode == kDialogQuit) && g_pGame) {
    g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &kNetMenuQuitToMainMenu));
  }
}

void MenuNetInGame::QuitToMainMenu() {
  QuitRaceToMainMenu();
  m_ReturnScreen = -1;
}

void MenuNetInGame::LoadNextMap() {
  if (!NetMenuOnServer()) return;
  race_end_actions::LoadNextMap();
}

void MenuNetInGame::OnButtonBackPressed() {
  // A press during the entry is dropped, which keeps a second screen switch from starting on top
  // of the first.
  if (IsInTransition()) return;
  if (m_ReturnScreen > 0) {
    // Copied before the field is cleared, so the id is used once and the next Resume goes by the
    // race state.
    const int target = m_ReturnScreen;
    m_ReturnScreen = -1;
    BackToPreviousUI(target, nullptr, true);
    return;
  }
  m_ReturnScreen = -1;
  // What follows sorts the player by three facts: whether the race is pending or running, whether
  // their vehicle has a finish time, and whether they are a spectator. The casts may give null,
  // and a player without a record counts as having no vehicle and no finish.
  GameModeKelvo* mode = CurrentRaceMode();
  const bool racing = mode && (mode->IsStartPending() || mode->IsRaceRunning());
  INetPlayer* local = session::GetLocalPlayer();
  auto* record = dynamic_cast<NetPlayerKelvo*>(local);
  RaceCarNet* vehicle = record ? record->GetCar() : nullptr;
  const bool finished = vehicle && vehicle->HasFinishTime();
  // A finish time outranks the rest. Without one, a player goes to the preparation screen if no
  // race is on, or if one is on and they are a spectator. A racer still under way passes this test
  // and reaches BackIntoRace.
  if (!finished && (!racing || (local && local->GetPlayerState() == kNetMenuSpectator))) {
    SwitchToUI(NetMenuScreenId(g_KelvoMenuScreenIds._UI_NET_PREP, GameModeKelvo::kPrepareRaceLayout), nullptr,
               kNetMenuSwitchMode, false, true);
    return;
  }
  // Only a finished player can get here without a mode, since a missing mode also makes racing
  // false and the branch above would have returned.
  if (!mode) return;
  if (finished) {
    BackFromFinishedRace();
    return;
  }
  BackIntoRace(vehicle != nullptr);
}

void MenuNetInGame::BackFromFinishedRace() {
  GameModeKelvo* mode = CurrentRaceMode();
  const int results = mode ? mode->GetResultScreenId() : -1;
  // With no result screen the menu stays open and only the log records it; the player's state is
  // left unchanged.
  if (results == -1) {
    CrashLog("[%s] Couldn't back from menu in game to result menu.\n", "MenuNetInGame::OnButtonBackPressed");
    return;
  }
  if (INetPlayer* local = session::GetLocalPlayer()) local->SetPlayerState(kNetMenuRacing);
  SwitchToUI(results, nullptr, kNetMenuSwitchMode, false, true);
}

// Needs a current race mode, which is used here without a test; OnButtonBackPressed returns first
// when there is none.
void MenuNetInGame::BackIntoRace(bool hasVehicle) {
  auto* module = dynamic_cast<BrimelModuleNet*>(CurrentRaceMode()->GetLevel());
  INetPlayer* local = session::GetLocalPlayer();
  if (!hasVehicle) {
    // Nothing to ride: the player watches the others.
    if (module && module->CanHideInGameMenu(true) && module->HideInGameMenu(true, true) && local) {
      local->SetPlayerState(kNetMenuSpectator);
    }
    return;
  }
  if (!module) {
    CrashLog("[%s] Couldn't back from menu in game.\n", "MenuNetInGame::OnButtonBackPressed");
    return;
  }
  if (!module->CanHideInGameMenu(true)) {
    CrashLog("[%s] We are in game (in race) & we are in MenuNetInGame, but CanHideInGameMenu sad no :/\n",
             "MenuNetInGame::OnButtonBackPressed");
    return;
  }
  module->HideInGameMenu(true, true);
  // The racing state is set only when a car is currently chosen; otherwise the player keeps the
  // state they had.
  if (local && KelvoGame::GetCurrentCarInfo()) local->SetPlayerState(kNetMenuRacing);
}

// ---- MenuNetSelectCar ----

void MenuNetSelectCar::OnInit() {
  if (IUIElement* background = FindElement("I_Background")) background->SetVisible(true);
  UIMainMenuScreen::OnInit();
}

void MenuNetSelectCar::Show(void* data) {
  UIMainMenuScreen::Show(data);
  StartRefresh();
}

// The menu key that opened the choice never reaches the race while a menu
// is up: back closes it through the same change of sides.
bool MenuNetSelectCar::CloseChoice() {
  auto* module = dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule);
  if (module) module->ApplyNetChangeTeamDo();
  // The result tells OnInputJoyButton whether the press was used: without a network module nothing
  // is closed and the press counts as unhandled.
  return module != nullptr;
}

void MenuNetSelectCar::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  // The vehicle is taken by the accept button, never by a click on one.
  if (NetMenuIs(id, "XuiButtonQuad") || NetMenuIs(id, "XuiButtonBuggy")) return;
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

bool MenuNetSelectCar::OnKeyPressed(int key, wchar_t character) {
  (void)character;
  constexpr int kKeyEscape = 1, kKeyA = 30, kKeyB = 48;
  if (key == kKeyEscape) {
    OnKeyEscape();
    return true;
  }
  // The letter keys stand in for the pad: B is passed on as back and A as accept, so both follow
  // the rules in OnInputJoyButton. The pad number 0 is only a filler, as that method ignores it.
  if (key == kKeyB) return OnInputJoyButton(0, kPadBack, true);
  if (key == kKeyA) return OnInputJoyButton(0, kPadAccept, true);
  return false;
}

bool MenuNetSelectCar::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // Releases and presses on a hidden screen are left unhandled, so one push of a button acts once.
  if (!IsVisible() || !pressed) return false;
  // Back is tested before the game and its logic, so the choice can be closed even when neither is
  // available.
  if (code == kPadBack) return CloseChoice();
  if (!dynamic_cast<KelvoGame*>(g_pGame) || code != kPadAccept) return false;
  IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic();
  if (!logic) return false;
  // Takes the first vehicle: with three in the list it is number 0, and with none the current car
  // becomes null. Either way the press counts as handled, and the screen is not closed here.
  g_KelvoLogic.currentCar = logic->GetCarCount() > 0 ? logic->GetCar(0) : nullptr;
  return true;
}
