// Input of a single-player level: the game actions the module takes, the
// player's use key, the developer's function keys, and the in-game menus,
// logs, cheat menus and yes/no dialog those actions open.

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/TransportSystem.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Action.h"

extern const CRTTIVoidMethod g_BrimelModuleSingleApplyIngameMenuOnFrameEndMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleApplyForcedIngameMenuOnFrameEndMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleShowLogsMenuOnFrameEndMethod;

namespace {

// The game's action numbers the module takes.
constexpr int kActionIngameMenu = 17;
constexpr int kActionIngameMenuAlternate = 20;
constexpr int kActionLogs = 34;
constexpr int kActionQuickLoad = 36;
constexpr int kActionQuickSave = 37;
constexpr int kActionCheat = 39;
constexpr int kActionSkipMovie = 56;
constexpr int kActionMissionContinue = 57;
constexpr int kActionMissionEnd = 58;
constexpr int kActionMissionRestart = 59;

constexpr int kKeyF1 = 59;
constexpr int kKeyF10 = 68;
constexpr int kKeyF11 = 87;
constexpr int kKeyF12 = 88;

// The player's reach: three metres straight ahead of his vehicle or his
// feet, a hand above the ground there, where things lie to be picked up,
// across the width of his front, looked along every ten centimetres from
// the middle out.
constexpr float kUseReach = 300.0f;
constexpr float kUseHeight = 5.0f;
constexpr float kUseSpacing = 10.0f;
// How far above and below his front the ground is looked for.
constexpr float kGroundProbe = 200.0f;

bool SingleKeyDown(int code) { return g_pTools && g_pTools->IsKeyDown(code); }
bool SingleCtrlHeld() { return SingleKeyDown(29) || SingleKeyDown(157); }
bool SingleAltHeld() { return SingleKeyDown(56) || SingleKeyDown(184); }
bool SingleShiftHeld() { return SingleKeyDown(42) || SingleKeyDown(54); }

void QueueOnFrameEnd(BrimelModuleSingle* module, const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(module, &method));
}

}  // namespace

// ---- actions ------------------------------------------------------------------------

void BrimelModuleSingle::HandleInputAction(int action, float value) {
  const bool pressed = value > 0.5f;
  switch (action) {
    case kActionIngameMenu:
    case kActionIngameMenuAlternate: {
      IModuleSingleGameMode* mode = SingleGameMode();
      if (!pressed || !mode || !mode->MayOpenIngameMenu()) return;
      const ILevel* mainMenu = g_GameMenuModules.mainMenuModule;
      if (mode->IngameMenuNeedsMainMenuInactive() && mainMenu && mainMenu->IsActive()) return;
      ClearMenuRequestEx(false);
      return;
    }
    case kActionLogs:
      if (pressed) ApplyLogs();
      return;
    case kActionQuickLoad:
      if (pressed && !m_FadeBusy) OnQuickLoadAction();
      return;
    case kActionQuickSave:
      if (pressed && !m_FadeBusy) OnQuickSaveAction();
      return;
    case kActionCheat:
      if (!pressed || !g_DeveloperOptions.UseDeveloperKeys) return;
      if (SingleAltHeld()) {
        ApplyShowAIDebugMenu();
      } else if (SingleCtrlHeld() && g_DeveloperOptions.UseDeveloperCheats) {
        ApplyActionsMenu();
      } else {
        ApplyCheatMenu();
      }
      return;
    case kActionSkipMovie:
      if (!pressed) return;
      // The same key skips a ride the player sits out in a transport.
      if (auto* transports = dynamic_cast<TransportSystem*>(m_TransportSystem); transports && transports->IsSkipPossible()) {
        transports->SkipTransport();
        return;
      }
      OnSkipMovieAction();
      return;
    case kActionMissionContinue:
      if (pressed) OnMissionContinueAction();
      return;
    case kActionMissionEnd:
      if (pressed) OnMissionEndAction();
      return;
    case kActionMissionRestart:
      if (pressed) OnMissionRestartAction();
      return;
    default:
      BrimelModule::HandleInputAction(action, value);
  }
}

// ---- keys -----------------------------------------------------------------------------

bool BrimelModuleSingle::OnInputKey(int key, bool pressed) {
  const int useKey = ControlLoadSave::GetKey(ControlLoadSave::kUse);
  if (useKey != 0 && key == useKey && pressed && !m_FadeBusy && UseBeforePlayer()) return true;
  IGSObject* freeCamera = GetFreeCamera();
  if (key == kKeyF1 && pressed && freeCamera && GetMainCamera() == dynamic_cast<IBaseCamera*>(freeCamera) &&
      (SingleCtrlHeld() || !g_DeveloperOptions.UseFKeysWithCtrl)) {
    if (IModulePlayerPawn* player = PlayerPawn()) {
      vec3 forward = GetViewDirection();
      forward = vec3(-forward.x, 0.0f, -forward.z);
      if (forward.Length() > 0.0f) forward = forward * (1.0f / forward.Length());
      player->PlaceAt(GetViewPosition(), forward);
    }
    return true;
  }
  if (!g_DeveloperOptions.EnableDebugKeys) return false;
  if (HandleDebugFunctionKey(key, pressed)) return true;
  return IsDebugKeyAllowed(pressed);
}

bool BrimelModuleSingle::UseBeforePlayer() {
  auto* player = dynamic_cast<Actor*>(GetPlayer());
  if (!player) return false;
  vec3 ahead = player->GetForwardVector();
  ahead.y = 0.0f;
  if (ahead.Length() <= 0.0f) return false;
  ahead = ahead * (1.0f / ahead.Length());
  // The reach starts at his front, so that his own body does not stop it.
  vec3 low, high;
  player->GetMeshExtentsLocal(low, high);
  vec3 from = player->GetWorldPosition() + ahead * std::max(high.z, 0.0f);
  from.y += low.y;
  if (ILevel* level = player->GetLevel()) {
    SCollision ground;
    vec3 below = from - vec3(0.0f, kGroundProbe, 0.0f);
    if (level->Raytrace(2, &ground, from + vec3(0.0f, kGroundProbe, 0.0f), below, kTraceStatic, player, 0, 0)) {
      from.y = ground.position.y;
    }
  }
  from.y += kUseHeight;
  const vec3 side(ahead.z, 0.0f, -ahead.x);
  const float halfWidth = std::max(0.5f * (high.x - low.x), 0.0f);
  TriggerObject* trigger = nullptr;
  for (float offset = 0.0f; !trigger && offset <= halfWidth; offset += kUseSpacing) {
    trigger = player->FindUsableTriggerForUse(from + side * offset, ahead, kUseReach);
    if (!trigger && offset > 0.0f) trigger = player->FindUsableTriggerForUse(from - side * offset, ahead, kUseReach);
  }
  if (!trigger) return false;
  trigger->UseDefault(player);
  return true;
}

bool BrimelModuleSingle::IsDebugKeyAllowed(bool pressed) const { return pressed && g_DeveloperOptions.UseDeveloperKeys; }

bool BrimelModuleSingle::HandleDebugFunctionKey(int key, bool pressed) {
  if (!pressed || !SingleShiftHeld() || !g_DeveloperOptions.UseDeveloperCheats) return false;
  if (g_DeveloperOptions.UseFKeysWithCtrl && !SingleCtrlHeld()) return false;
  int index = -1;
  if (key >= kKeyF1 && key <= kKeyF10) index = key - kKeyF1;
  if (key == kKeyF11) index = 10;
  if (key == kKeyF12) index = 11;
  if (index < 0) return false;
  RunFunctionKeyActions(index);
  return true;
}

void BrimelModuleSingle::RunFunctionKeyActions(int index) {
  ActionList* lists[] = {&aOnF1, &aOnF2, &aOnF3, &aOnF4,  &aOnF5,  &aOnF6,
                         &aOnF7, &aOnF8, &aOnF9, &aOnF10, &aOnF11, &aOnF12};
  if (index >= 0 && index < 12) RunActionChain(*lists[index]);
}

// ---- the in-game menu -----------------------------------------------------------------

bool BrimelModuleSingle::CanOpenIngameMenu(bool force) const {
  if (IsGameplayBlocked() || IsMissionEndScreenVisible() || IsHintScreenVisible()) return false;
  if (IsMovieBackgroundShown() || IsSkippableMoviePlaying()) return false;
  if (!force && IsPadButtonDown(true, 0)) return false;
  return m_QuickRequest == kRequestNone;
}

bool BrimelModuleSingle::ClearMenuRequestEx(bool force) {
  if (!CanProcessInput() && !force) return false;
  if (CanOpenIngameMenu(force)) {
    QueueOnFrameEnd(this, force ? g_BrimelModuleSingleApplyForcedIngameMenuOnFrameEndMethod
                                : g_BrimelModuleSingleApplyIngameMenuOnFrameEndMethod);
  } else if (force) {
    QueueOnFrameEnd(this, g_BrimelModuleSingleApplyForcedIngameMenuOnFrameEndMethod);
  }
  m_MenuRequest = true;
  m_ObjectivesRequestTime = -1.0;
  m_ObjectivesRequest = false;
  m_UiShown = false;
  return true;
}

void BrimelModuleSingle::ApplyIngameMenuOnFrameEnd() {
  m_MenuRequest = false;
  if (m_QuickRequest != kRequestNone) return;
  if (CanOpenIngameMenu(false)) {
    LevelBreak();
    return;
  }
  auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
  if (menu && menu->IsInOverlayState()) {
    menu->LeaveOverlayState();
    if (IsSkippableMoviePlaying()) RequestMovieSkip();
  }
}

void BrimelModuleSingle::ApplyForcedIngameMenuOnFrameEnd() {
  ApplyIngameMenuOnFrameEnd();
  m_MenuRequest = false;
}

void BrimelModuleSingle::ReturnFromMenu() {
  m_ReturnFromMenu = true;
  RegisterKeyRequest(0);
  RefreshControllerState();
  BrimelModule::ReturnFromMenu();
}

void BrimelModuleSingle::RestoreInGameUi() {
  if (m_YesNoDialogOpen) {
    if (m_TimerStopOnDialog) TimerStop();
    ShowIngameDialogMenu();
    return;
  }
  BrimelModule::RestoreInGameUi();
}

// ---- logs, objectives and cheat menus ----------------------------------------------------

void BrimelModuleSingle::ApplyLogs() {
  if (!CanProcessInput() || IsGameplayBlocked() || IsMovieBackgroundBusy() || IsMovieBackgroundShown()) return;
  if (IsSkippableMoviePlaying() || m_QuickRequest != kRequestNone) return;
  QueueOnFrameEnd(this, g_BrimelModuleSingleShowLogsMenuOnFrameEndMethod);
  engine::HostInterruptionNotice();
}

void BrimelModuleSingle::ShowLogsMenuOnFrameEnd() {
  if (m_QuickRequest == kRequestNone) ShowLogsMenu();
}

void BrimelModuleSingle::ApplyObjectives() {
  if (!CanProcessInput() || IsGameplayBlocked() || IsMovieBackgroundBusy() || IsMovieBackgroundShown()) return;
  if (IsSkippableMoviePlaying() || m_QuickRequest != kRequestNone) return;
  m_ObjectivesRequestTime = GetLevelTime();
  m_ObjectivesRequest = true;
  // The key opens the objectives' break menu once the frame is over.
  if (const CRTTIVoidMethod* show = GetRTTI()->FindMethod("ShowObjectivesMenu")) QueueOnFrameEnd(this, *show);
  engine::HostInterruptionNotice();
}

void BrimelModuleSingle::ShowObjectivesMenu() {
  if (GetTipObjectives() == 1) ClearTipObjectives();
  IModuleMenuHost* host = dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  ShowInGameMenu(host ? host->GetMenuScreenId("MenuObjectives.xui") : -1);
}

void BrimelModuleSingle::ApplyCheatMenu() {
  if (!CanProcessInput() || IsGameplayBlocked()) return;
  ShowCheatMenu();
  engine::HostInterruptionNotice();
}

void BrimelModuleSingle::ApplyActionsMenu() {
  if (!CanProcessInput() || IsGameplayBlocked()) return;
  ShowActionsMenu();
  engine::HostInterruptionNotice();
}

// ---- the yes/no dialog ----------------------------------------------------------------------

void BrimelModuleSingle::OpenYesNoDialog(IGSObject* dialog) {
  m_YesNoDialog = dialog;
  ShowIngameDialogMenu();
  m_YesNoDialogOpen = true;
}

void BrimelModuleSingle::OnYesFromYesNoDialog() {
  if (auto* dialog = dynamic_cast<IModuleYesNoDialog*>(m_YesNoDialog)) dialog->OnYes();
  m_YesNoDialogOpen = false;
  m_YesNoDialog = nullptr;
}

void BrimelModuleSingle::OnNoFromYesNoDialog() {
  if (auto* dialog = dynamic_cast<IModuleYesNoDialog*>(m_YesNoDialog)) dialog->OnNo();
  m_YesNoDialogOpen = false;
  m_YesNoDialog = nullptr;
}

void BrimelModuleSingle::OnEscFromYesNoDialog() { ClearMenuRequestEx(false); }
