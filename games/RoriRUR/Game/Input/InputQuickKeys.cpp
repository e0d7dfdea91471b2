/*
 * Holds four default key codes and turns them into bindings for the quick save, quick load,
 * objectives and logs actions. SetDefaults and SetShowDefaults only store codes in variables the
 * whole program shares; bindings already in force change when Apply runs, so it must follow them.
 * Apply replaces each action's binding in the settings record, then hands the controller an input
 * action made from it.
 */
#include "games/RoriRUR/Game/Input/InputQuickKeys.h"

#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

namespace input_quick_keys {
namespace {
int g_QuickSaveKey = 0;
int g_QuickLoadKey = 0;
int g_ObjectivesKey = 0;
int g_LogsKey = 0;
}  // namespace

void SetDefaults(int quickSaveKey, int quickLoadKey) {
  g_QuickSaveKey = quickSaveKey;
  g_QuickLoadKey = quickLoadKey;
}

void SetShowDefaults(int objectivesKey, int logsKey) {
  g_ObjectivesKey = objectivesKey;
  g_LogsKey = logsKey;
}

bool TakesControlsKey(int action) {
  return action == kQuickLoadAction || action == kQuickSaveAction || action == kShowObjectivesAction ||
         action == kShowLogsAction;
}

int GetDefault(int action) {
  if (action == kQuickSaveAction) return g_QuickSaveKey;
  if (action == kQuickLoadAction) return g_QuickLoadKey;
  if (action == kShowObjectivesAction) return g_ObjectivesKey;
  if (action == kShowLogsAction) return g_LogsKey;
  return 0;
}

InputSetting* MakeBinding(int action) {
  const int key = GetDefault(action);
  // Zero and negative codes both count as no key, so the caller gets null.
  if (key <= 0) return nullptr;
  auto* binding = new InputSettingDigital;
  binding->m_Device = key >= InputDevices::kMouseButtonBase ? InputDevices::kMouse : InputDevices::kKeyboard;
  binding->m_Code = key;
  binding->m_Mode = 1;
  return binding;
}

void Apply() {
  InputSettings* settings = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (!settings) return;
  for (const int action : {kQuickSaveAction, kQuickLoadAction, kShowObjectivesAction, kShowLogsAction}) {
    if (action >= settings->GetActionCount()) continue;
    settings->SetBinding(action, settings->CreateDefaultBinding(action));
    // Read back because SetBinding took ownership of the new binding; it is null when the record
    // has no slot for the action.
    const InputSetting* binding = settings->GetBinding(action);
    if (g_pGameInputController && binding) g_pGameInputController->SetAction(action, binding->CreateInputAction(action));
  }
}
}  // namespace input_quick_keys
