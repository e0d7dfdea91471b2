// In-game menus, input and pause of the level module: the menus are screens
// of the menu module beside the level; the module opens and closes them,
// stops the level timer around them and turns a few input actions into menu
// and objectives requests.

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/DeveloperOptions.h"
#include "games/RoriRUR/Game/GameInputController.h"
#include "games/RoriRUR/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/level_module_services.h"
#include "platform/engine/scheduler.h"

#define BRIMEL_MENUS_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
BRIMEL_MENUS_METHOD(g_BrimelModuleHideInGameBreakMenuMethod, HideInGameBreakMenu);
BRIMEL_MENUS_METHOD(g_BrimelModuleShowCheatMenuMethod, ShowCheatMenu);
BRIMEL_MENUS_METHOD(g_BrimelModuleRefreshControllerStateMethod, RefreshControllerState);
#undef BRIMEL_MENUS_METHOD

namespace {

constexpr int kActionObjectives = 33;
constexpr int kActionCheatMenu = 39;
constexpr const char* kCheatMenuScreen = "MenuCheat.xui";

IModuleMenuHost* MenusHost() { return dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

bool BrimelModule::IsMenuShown() const {
  const IModuleMenuHost* menu = MenusHost();
  return menu && menu->IsMenuShown();
}

void BrimelModule::ShowInGameBreakMenu(int menu, int param) {
  IModuleMenuHost* host = MenusHost();
  if (!host || (host->IsMenuShown() && !m_UiShown)) return;
  if (menu < 0) {
    CrashLog("[BrimelModule::ShowInGameBreakMenu] no menu to show\n");
    return;
  }
  host->ShowMenuScreen(menu, param);
  if (auto* link = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) link->SetMenuReason(-1);
  if (auto* level = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule)) level->Activate(true);
  // This module's own test whether a menu may stop the timer says no; the
  // derived modules decide for themselves.
}

void BrimelModule::HideInGameBreakMenu() {
  IModuleMenuHost* host = MenusHost();
  if (!host) return;
  host->CloseMenu(false);
  RefreshControllerState();
}

void BrimelModule::ShowCheatMenu() {
  IModuleMenuHost* host = MenusHost();
  ShowInGameMenu(host ? host->GetMenuScreenId(kCheatMenuScreen) : -1);
}

bool BrimelModule::CanProcessInput() const { return !m_InputBlocked && !IsMenuShown(); }

void BrimelModule::OnInputAction(int action, float value) {
  if (IsInputEnabled()) HandleInputAction(action, value);
}

void BrimelModule::OnInputReleased() {
  m_ObjectivesRequest = false;
  m_ObjectivesRequestTime = -1.0;
}

void BrimelModule::HandleInputAction(int action, float value) {
  if (action == kActionCheatMenu && value > 0.5f && g_DeveloperOptions.UseDeveloperKeys) {
    if (CanProcessInput() && g_pGame) {
      g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleShowCheatMenuMethod));
      engine::Refresh();
    }
  } else if (action == kActionObjectives) {
    if (value > 0.5f) {
      ApplyObjectives();
    } else {
      m_ObjectivesRequest = false;
    }
  }
}

void BrimelModule::ApplyObjectives() {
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
  m_MenuBusyAtSystemUi = host && host->IsMenuShown();
  if (!host) return;
  MuteAllSounds();
  TimerStop();
}

void BrimelModule::ResumeFromSystemUi() {
  IModuleMenuHost* host = MenusHost();
  if (!host) return;
  if (!m_MenuBusyAtSystemUi) host->CloseMenu(false);
  UnMuteAllSounds();
  TimerStart();
}
