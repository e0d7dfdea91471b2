// In-game menus, input and pause of the level module: the menus are screens
// of the menu module beside the level; the module opens and closes them,
// stops the level timer around them and turns a few input actions into menu
// and objectives requests.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/scheduler.h"
#include "ui/Widgets/UIData.h"

// Opens and closes the menu module's screens on behalf of the level, by two routes: the break
// menu, which may stop the level timer, and the in-game UI, which can be remembered and restored.
// Both routes work on g_GameMenuModules.mainMenuModule, asked for a different interface each time.
// m_UiShown tells whether the screen in view belongs to the in-game UI, and m_MenuStoppedTimer
// whether the break menu stopped the timer. Input actions are filtered first and then either set a
// request flag or queue a menu for the end of the frame.
#define BRIMEL_MENUS_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
// These objects bind a method to its name so that it can be passed by address to CallOnFrameEnd
// and CallMethodIn. They are globals, so the address stays valid while a call is pending.
BRIMEL_MENUS_METHOD(g_BrimelModuleHideInGameBreakMenuMethod, HideInGameBreakMenu);
BRIMEL_MENUS_METHOD(g_BrimelModuleShowCheatMenuMethod, ShowCheatMenu);
BRIMEL_MENUS_METHOD(g_BrimelModuleRefreshControllerStateMethod, RefreshControllerState);
#undef BRIMEL_MENUS_METHOD

namespace {

// Both numbers are compared with the action passed to HandleInputAction; other actions are ignored
// there.
constexpr int kActionObjectives = 33;
constexpr int kActionCheatMenu = 39;
constexpr const char* kCheatMenuScreen = "MenuCheat.xui";

// Looked up again on each call rather than cached, so a replaced module is picked up. The result
// is null without a module or without the interface, and callers must check it.
IModuleMenuHost* MenusHost() { return dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

bool BrimelModule::IsMenuShown() const {
  const IModuleMenuHost* menu = MenusHost();
  return menu && menu->IsMenuShown();
}

void BrimelModule::ShowInGameBreakMenu(int menu, int param) { OpenBreakMenu(menu, param, nullptr); }

void BrimelModule::ShowInGameBreakMenuData(int menu, IUIData* data) { OpenBreakMenu(menu, 0, data); }

// Takes over the data holder of a refused request: one marked auto-delete is freed here, so the
// caller must not touch it afterwards.
void BrimelModule::OpenBreakMenu(int menu, int param, IUIData* data) {
  IModuleMenuHost* host = MenusHost();
  // A menu already in view blocks the request unless it is the in-game UI, which the break menu
  // may replace.
  const bool refused = !host || (host->IsMenuShown() && !m_UiShown) || menu < 0;
  // A holder the menu would have owned goes with a refused request.
  if (refused && data && data->IsAutoDelete()) delete data;
  // A negative menu number isn't stopped here: the in-game UI is still closed below before the
  // call ends with a log line.
  if (!host || (host->IsMenuShown() && !m_UiShown)) return;
  // The break menu takes the place of whatever in-game UI is up.
  if (m_UiShown) HideInGameUi(false, true);
  if (menu < 0) {
    CrashLog("[BrimelModule::ShowInGameBreakMenu] no menu to show\n");
    return;
  }
  // A data holder takes precedence over the number; the entry point that passes data sends 0 as
  // the number.
  if (data) {
    host->ShowMenuScreenData(menu, data);
  } else {
    host->ShowMenuScreen(menu, param);
  }
  if (auto* link = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) link->SetMenuReason(-1);
  if (auto* level = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule)) level->Activate(true);
  // This module's own test whether a menu may stop the timer says no; the
  // derived modules decide for themselves.
  if (!IsTimerFreezed() && MayStopTimerForBreakMenu()) {
    // Set only when this call really stops the timer, so that closing the menu doesn't restart a
    // timer that was already frozen for another reason.
    m_MenuStoppedTimer = true;
    TimerStop();
  }
  if (auto* cameras = dynamic_cast<IModuleCamerasHooks*>(m_CamerasManager)) cameras->OnMenuOpened();
}

void BrimelModule::HideInGameBreakMenu() {
  IModuleMenuHost* host = MenusHost();
  if (!host) return;
  host->CloseMenu(false);
  // Counterpart of the stop in OpenBreakMenu: a timer that was frozen before the menu opened stays
  // frozen.
  if (m_MenuStoppedTimer && MayStopTimerForBreakMenu()) {
    TimerStart();
    m_MenuStoppedTimer = false;
  }
  if (auto* cameras = dynamic_cast<IModuleCamerasHooks*>(m_CamerasManager)) cameras->OnMenuClosed();
  RefreshControllerState();
}

void BrimelModule::ShowCheatMenu() {
  IModuleMenuHost* host = MenusHost();
  // Without a menu host the screen number is -1, the same value that MenuScreenOf gives.
  ShowInGameMenu(host ? host->GetMenuScreenId(kCheatMenuScreen) : -1);
}

// The stricter of two input tests. OnInputAction asks IsInputEnabled for every action, while this
// one also rules out requests made with a menu in view.
bool BrimelModule::CanProcessInput() const { return !m_InputBlocked && !IsMenuShown(); }

void BrimelModule::OnInputAction(int action, float value) {
  if (IsInputEnabled()) HandleInputAction(action, value);
}

// Resets the time together with the flag; -1.0 can't be taken for the moment of a real request.
void BrimelModule::OnInputReleased() {
  m_ObjectivesRequest = false;
  m_ObjectivesRequestTime = -1.0;
}

void BrimelModule::HandleInputAction(int action, float value) {
  // A value above 0.5 counts as pressed, so exactly 0.5 is still a release. The cheat menu also
  // needs the developer keys option.
  if (action == kActionCheatMenu && value > 0.5f && g_DeveloperOptions.UseDeveloperKeys) {
    if (CanProcessInput() && g_pGame) {
      // Queued for the end of the frame, so that the menu doesn't open in the middle of input
      // handling.
      g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleShowCheatMenuMethod));
      engine::Refresh();
    }
  } else if (action == kActionObjectives) {
    if (value > 0.5f) {
      ApplyObjectives();
    } else {
      // A release is accepted even with a menu in view, since CanProcessInput is only asked on a
      // press; otherwise the request could stay set. The time of the request is kept.
      m_ObjectivesRequest = false;
    }
  }
}

void BrimelModule::ApplyObjectives() {
  // A press that is turned away leaves the earlier request and its time as they were.
  if (!CanProcessInput()) return;
  m_ObjectivesRequestTime = GetLevelTime();
  m_ObjectivesRequest = true;
  engine::Refresh();
}

void BrimelModule::RefreshControllerState() {
  if (g_pGameInputController) g_pGameInputController->Reenable();
}

void BrimelModule::PauseForSystemUi() {
  IModuleMenuHost* host = MenusHost();
  // Recorded before the early return, so it is false when there is no host. ResumeFromSystemUi
  // uses it to decide whether a menu has to be closed.
  m_MenuBusyAtSystemUi = host && host->IsMenuShown();
  if (!host) return;
  MuteAllSounds();
  TimerStop();
}

void BrimelModule::ResumeFromSystemUi() {
  IModuleMenuHost* host = MenusHost();
  if (!host) return;
  // A menu that was already up at the pause stays open; one that appeared in the meantime is
  // closed.
  if (!m_MenuBusyAtSystemUi) host->CloseMenu(false);
  UnMuteAllSounds();
  TimerStart();
}

// ---- menu shortcuts -------------------------------------------------------------------

extern const CRTTIVoidMethod g_BrimelModuleShowAIDebugMenuMethod;
// A const object at namespace scope has internal linkage by default. Declaring it extern first
// gives the definition below external linkage, so other source files can refer to it.
extern const CRTTIVoidMethod g_BrimelModuleShowActionsMenuMethod;
extern const CRTTIVoidMethod g_BrimelModuleShowLogsMenuMethod;
extern const CRTTIVoidMethod g_BrimelModuleTryToApplyIngameMenuMethod;
extern const CRTTIVoidMethod g_BrimelModuleInventoryMenuMethod;
const CRTTIVoidMethod g_BrimelModuleShowAIDebugMenuMethod(
    &BrimelModule::s_RTTI, "ShowAIDebugMenu", &ScriptMethod<BrimelModule, &BrimelModule::ShowAIDebugMenu>);
const CRTTIVoidMethod g_BrimelModuleShowActionsMenuMethod(
    &BrimelModule::s_RTTI, "ShowActionsMenu", &ScriptMethod<BrimelModule, &BrimelModule::ShowActionsMenu>);
const CRTTIVoidMethod g_BrimelModuleShowLogsMenuMethod(&BrimelModule::s_RTTI, "ShowLogsMenu",
                                                       &ScriptMethod<BrimelModule, &BrimelModule::ShowLogsMenu>);
const CRTTIVoidMethod g_BrimelModuleTryToApplyIngameMenuMethod(
    &BrimelModule::s_RTTI, "TryToApplyIngameMenu", &ScriptMethod<BrimelModule, &BrimelModule::TryToApplyIngameMenu>);
const CRTTIVoidMethod g_BrimelModuleInventoryMenuMethod(&BrimelModule::s_RTTI, "InventoryMenu",
                                                        &ScriptMethod<BrimelModule, &BrimelModule::InventoryMenu>);
const CRTTIVoidMethod g_BrimelModuleTogglePDAMethod(&BrimelModule::s_RTTI, "TogglePDA",
                                                    &ScriptMethod<BrimelModule, &BrimelModule::TogglePDA>);
const CRTTIVoidMethod g_BrimelModuleReturnFromMenuMethod(&BrimelModule::s_RTTI, "ReturnFromMenu",
                                                         &ScriptMethod<BrimelModule, &BrimelModule::ReturnFromMenu>);
const CRTTIVoidMethod g_BrimelModuleUpdateBeltPosMethod(&BrimelModule::s_RTTI, "UpdateBeltPos",
                                                        &ScriptMethod<BrimelModule, &BrimelModule::UpdateBeltPos>);
const CRTTIVoidMethod g_BrimelModuleHideFadeOutWindowMethod(
    &BrimelModule::s_RTTI, "HideFadeOutWindow", &ScriptMethod<BrimelModule, &BrimelModule::HideFadeOutWindow>);

namespace {

// Gives -1 without a menu host, so the shortcuts below can pass the result on without checking for
// the host themselves.
int MenuScreenOf(const char* file) {
  const IModuleMenuHost* host = MenusHost();
  return host ? host->GetMenuScreenId(file) : -1;
}

// The same module as in MenusHost, seen through another interface; one can be null while the other
// is not.
IModuleMenuUi* MenusUi() { return dynamic_cast<IModuleMenuUi*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

void BrimelModule::ShowAIDebugMenu() { ShowInGameMenu(MenuScreenOf("MenuAIDebug.xui")); }
void BrimelModule::ShowActionsMenu() { ShowInGameMenu(MenuScreenOf("MenuActions.xui")); }
void BrimelModule::OnDialogLine(IGSObject* dialog) {
  if (auto* listener = dynamic_cast<IPlayerDialogListener*>(GetPlayer())) listener->OnDialogLine(dialog);
}

void BrimelModule::ShowIngameDialogMenu() { ShowInGameMenu(MenuScreenOf("MenuIngameDialog.xui")); }

void BrimelModule::ShowLogsMenu() {
  // The tip is cleared before the logs screen opens, and only when the member is exactly 1.
  if (m_TipLogs == 1) ClearTipLogs();
  ShowInGameMenu(MenuScreenOf("MenuLogs.xui"));
}

void BrimelModule::ApplyShowAIDebugMenu() {
  if (!CanProcessInput() || !g_pGame) return;
  g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleShowAIDebugMenuMethod));
  engine::Refresh();
}

// ---- the in-game UI ------------------------------------------------------------------------

void BrimelModule::ShowInGameUi(int request, bool fromObjectives, bool remember) {
  IModuleMenuUi* ui = MenusUi();
  if (ui) ui->PrepareUiRequest(request);
  // This call can only set the mark: a later request without it leaves it standing until
  // HideInGameUi clears it.
  if (fromObjectives) m_UiFromObjectives = true;
  if (!ui) return;
  // The stored request lets RestoreInGameUi bring the UI back after a hide that didn't ask to
  // forget it.
  if (remember) {
    m_UiRequest = request;
    m_UiRequestFromObjectives = fromObjectives;
  }
  ui->SetMenuMode(2);
  // A screen already in view receives the new request itself instead of being opened again.
  if (ui->IsCurrentScreenVisible()) {
    ui->HandRequestToCurrentScreen(request);
  } else {
    ui->ShowRequestScreen(request);
  }
  // The menu level is activated only on the change from hidden to shown, not for each further
  // request.
  if (!m_UiShown) {
    if (auto* level = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule)) level->Activate(true);
  }
  m_UiShown = true;
}

void BrimelModule::HideInGameUi(bool flag, bool forget) {
  m_MenuRequest = false;
  // Done before the early returns, so a remembered request is dropped even if nothing is in view.
  if (forget) m_UiRequest = -1;
  if (!m_UiShown) return;
  m_UiFromObjectives = false;
  IModuleMenuHost* host = MenusHost();
  if (!host) return;
  host->CloseMenu(flag);
  if (IModuleMenuUi* ui = MenusUi()) ui->HideAllScreens();
  m_UiShown = false;
  RefreshControllerState();
}

void BrimelModule::RestoreInGameUi() {
  // A negative number means that nothing is remembered. The same request is stored again, so it
  // can be restored repeatedly.
  if (m_UiRequest >= 0) ShowInGameUi(m_UiRequest, m_UiRequestFromObjectives, true);
}

bool BrimelModule::IsInGameMenuShown() const { return g_GameMenuModules.mainMenuModule && m_UiShown; }

bool BrimelModule::IsInGameMenuScreen(int screen) const {
  const IModuleMenuUi* ui = MenusUi();
  return IsInGameMenuShown() && ui && ui->GetCurrentScreenId() == screen;
}

bool BrimelModule::IsMenuScreenVisible(int screen) const {
  const IModuleMenuUi* ui = MenusUi();
  // Unlike IsInGameMenuScreen, this doesn't ask for m_UiShown, so it also answers for screens
  // opened as a break menu.
  return ui && ui->IsScreenVisible(screen);
}

bool BrimelModule::IsMenuScreenVisibleAndIdle(int screen) const {
  const IModuleMenuUi* ui = MenusUi();
  return ui && ui->IsScreenVisibleAndIdle(screen);
}

// ---- pads, menu requests and the inventory ----------------------------------------------------

void BrimelModule::OnInputLost(bool flag) {
  if (!flag && g_pGameInputController) g_pGameInputController->ResetAllActions();
}

IModulePadState* BrimelModule::GetPadState(int index) const {
  // The pads are reached through the fade-out module, which means that there are none when that
  // module is absent.
  auto* pads = dynamic_cast<IModulePadStates*>(g_GameMenuModules.fadeOutModule);
  return pads ? pads->GetPadState(index) : nullptr;
}

// Pad 1 is always asked and pad 0 only with bothPads, so passing false means pad 1 alone.
bool BrimelModule::IsPadButtonDown(bool bothPads, int button) const {
  const IModulePadState* second = GetPadState(1);
  if (second && second->IsButtonDown(button)) return true;
  const IModulePadState* first = bothPads ? GetPadState(0) : nullptr;
  return first && first->IsButtonDown(button);
}

void BrimelModule::SetControllersFlag(bool flag) {
  m_ControllersFlag = flag;
  for (int index : {0, 1}) {
    // A missing pad is skipped; the wish is still kept in m_ControllersFlag.
    if (IModulePadState* pad = GetPadState(index)) pad->SetControllersFlag(flag);
  }
}

void BrimelModule::TryToApplyIngameMenu() {
  // Any queued try is dropped first, so at most one is pending however often this is called.
  DisableCallMethod(&g_BrimelModuleTryToApplyIngameMenuMethod);
  // While button 1 is held, ClearMenuRequest isn't called at all. The method queues itself again
  // until the button is up and the request could be cleared.
  if (IsPadButtonDown(true, 1) || !ClearMenuRequest()) {
    m_MenuRetry = true;
    CallMethodIn(&g_BrimelModuleTryToApplyIngameMenuMethod, 0.0f);
  }
}

// With false it only cancels the retries; with true it starts over at once.
void BrimelModule::TryToApplyIngameMenuEx(bool apply) {
  m_MenuRetry = false;
  DisableCallMethod(&g_BrimelModuleTryToApplyIngameMenuMethod);
  if (apply) TryToApplyIngameMenu();
}

void BrimelModule::SetInventoryMenu(const std::string& name, bool flag) {
  m_InventoryMenu = name;
  m_InventoryMenuFlag = flag;
  // The name and flag are stored before the call is queued, so a second choice within the 0.02
  // delay replaces the first.
  CallMethodIn(&g_BrimelModuleInventoryMenuMethod, 0.02f);
}

void BrimelModule::ClearInventoryMenu() {
  // Uses the same delayed call with an empty name; m_InventoryMenuFlag keeps its old value.
  m_InventoryMenu.clear();
  CallMethodIn(&g_BrimelModuleInventoryMenuMethod, 0.02f);
}

// A controller came or went. Outside the race the player is asked to
// reconnect, unless a result screen is up or the player is done racing; in
// the race only a pending menu request is cleared.
void BrimelModule::OnControllerStateChanged(bool on) {
  IModuleMenuUi* ui = MenusUi();
  // Only the on signal is handled, and not while a screen is changing, since the current screen
  // isn't settled then.
  if (!on || !ui || ui->IsCurrentScreenInTransition()) return;
  const int current = ui->GetCurrentScreenId();
  if (!IsRaceCountdownOrRacing()) {
    // Nothing to do without a screen, or if the player is already being asked to reconnect.
    if (current < 0 || current == ui->GetControllerScreenId()) return;
    if (ui->IsCurrentScreenResultScreen()) {
      ClearMenuRequest();
    } else if (!HasLocalRacerFinished()) {
      ui->ShowScreenFromCurrent(ui->GetControllerScreenId(), 17, true, true);
    }
    return;
  }
  auto* host = dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  const int netInGame = host ? host->GetMenuScreenId("MenuNetInGame.xui") : -1;
  // The test for a non-negative screen matters: without a host netInGame is -1, which would equal
  // the -1 of having no screen.
  if (current >= 0 && current == netInGame) {
    if (!ui->IsScreenVisible(current)) ClearMenuRequest();
    return;
  }
  // Any other open screen is left alone during the race, and its request with it.
  if (current < 0 || ui->IsCurrentScreenResultScreen()) ClearMenuRequest();
}
