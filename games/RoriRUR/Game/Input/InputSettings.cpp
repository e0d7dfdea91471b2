// The binding set: presets, the player's own bindings and the input options.

#include "games/RoriRUR/Game/Input/InputSettings.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"

// Shared by all records: the last SetScaleLevel call on any of them decides it.
float g_InputEngineScale = 1.0f;

namespace {

// Forced gamepad input turns each preset, keyboard or pad, into 1.
int ForcedPreset(int preset) { return IsGamepadInputForced() ? 1 : preset; }

// The preset pair the developer options force, when they force one.
bool DeveloperForcedPresets(int& keyboard, int& pad) {
  // The default case leaves both arguments untouched, and ResetToDefaults relies on that to keep
  // its zeros.
  switch (g_DeveloperOptions.ForceControlsPreset) {
    case 0:
      keyboard = 0, pad = 0;
      return true;
    case 1:
      keyboard = 1, pad = 1;
      return true;
    case 2:
      keyboard = 1, pad = 5;
      return true;
    default:
      return false;
  }
}

void VibrationToLevel(bool on) {
  // With no manager in the running level the request is dropped; only the m_Vibration option
  // remembers it.
  ForceFeedbackManagerBase* manager = g_RunningLevel.forceFeedback;
  if (!manager) return;
  if (on) {
    manager->Resume(InputPresets::kVibrationPauseReason);
  } else {
    manager->Pause(InputPresets::kVibrationPauseReason);
  }
}

}  // namespace

bool IsGamepadInputForced() { return g_DeveloperOptions.ForceGamepadInput; }

int GetEffectiveControlPreset(const InputSettings* record) {
  if (IsGamepadInputForced()) return 1;
  return record ? record->m_KeyboardPreset : 0;
}

int GetEffectiveInputMode(const InputSettings* record) {
  if (IsGamepadInputForced()) return 1;
  return record ? record->m_PadPreset : 0;
}

// Builds a preset's binding on first request and keeps it, so the returned pointer stays valid
// while the cache holds it. Kind 0 is a keyboard preset, 1 a pad preset; the kind is in the key
// because both number their presets alike. A null result is cached too.
const InputSetting* InputSettings::CachedPresetBinding(int kind, int preset, int action) const {
  const auto key = std::make_pair(kind, std::make_pair(preset, action));
  auto found = m_PresetCache.find(key);
  if (found == m_PresetCache.end()) {
    InputSetting* made = kind == 0 ? GetKeyboardPresetBinding(preset, action) : GetPadPresetBinding(preset, action);
    found = m_PresetCache.emplace(key, std::unique_ptr<InputSetting>(made)).first;
  }
  return found->second.get();
}

const InputSetting* InputSettings::GetSetting(int mode, int action) const {
  if (action < 0 || action >= GetActionCount()) return nullptr;
  // The set's bindings follow its own presets; forced gamepad input reads
  // the pad preset whatever the set was built with.
  if (mode == m_PadPreset && !IsGamepadInputForced()) return GetBinding(action);
  // Custom bindings are read directly, not through the cache, where a clone would keep the old key
  // after SetCustomBinding.
  if (mode == InputPresets::kCustomPad) return GetCustomBinding(action);
  return CachedPresetBinding(1, mode, action);
}

const InputSetting* InputSettings::GetPresetSetting(int preset, int action) const {
  if (action < 0 || action >= GetActionCount()) return nullptr;
  if (preset == InputPresets::kCustomKeyboard) return GetCustomBinding(action);
  return CachedPresetBinding(0, preset, action);
}

InputSettings::~InputSettings() {
  ClearList(m_Bindings);
  ClearList(m_CustomBindings);
}

void InputSettings::ClearList(std::vector<InputSetting*>& list) {
  for (InputSetting* binding : list) delete binding;
  list.clear();
}

// Answers only for the custom preset, with a clone the caller owns; other presets give null, which
// sends CreateDefaultBinding on to its next source.
InputSetting* InputSettings::GetKeyboardPresetBinding(int preset, int action) const {
  if (preset != InputPresets::kCustomKeyboard) return nullptr;
  const InputSetting* custom = GetCustomBinding(action);
  return custom ? custom->Clone() : nullptr;
}

InputSetting* InputSettings::GetPadPresetBinding(int preset, int action) const {
  if (preset != InputPresets::kCustomPad) return nullptr;
  const InputSetting* custom = GetCustomBinding(action);
  return custom ? custom->Clone() : nullptr;
}

const InputSetting* InputSettings::GetBinding(int action) const {
  if (action < 0 || action >= static_cast<int>(m_Bindings.size())) return nullptr;
  return m_Bindings[static_cast<size_t>(action)];
}

const InputSetting* InputSettings::GetCustomBinding(int action) const {
  if (action < 0 || action >= static_cast<int>(m_CustomBindings.size())) return nullptr;
  return m_CustomBindings[static_cast<size_t>(action)];
}

// Takes ownership in every case: a binding for an action out of range is deleted. Pointers from
// GetBinding for this action become invalid, and the new binding must not be the one already in
// the slot.
void InputSettings::SetBinding(int action, InputSetting* binding) {
  if (action < 0 || action >= static_cast<int>(m_Bindings.size())) {
    delete binding;
    return;
  }
  delete m_Bindings[static_cast<size_t>(action)];
  m_Bindings[static_cast<size_t>(action)] = binding;
}

void InputSettings::SetCustomBinding(int action, InputSetting* binding) {
  if (action < 0 || action >= static_cast<int>(m_CustomBindings.size())) {
    delete binding;
    return;
  }
  delete m_CustomBindings[static_cast<size_t>(action)];
  m_CustomBindings[static_cast<size_t>(action)] = binding;
}

void InputSettings::Init() {
  ClearList(m_Bindings);
  ClearList(m_CustomBindings);
  const size_t count = static_cast<size_t>(std::max(0, GetActionCount()));
  // The lists get their full size before any binding is made, because SetBinding and
  // SetCustomBinding discard what falls outside them.
  m_Bindings.assign(count, nullptr);
  m_CustomBindings.assign(count, nullptr);
  // Level 10 gives a factor of 0.5 and an engine scale of 2. This reaches the shared scale and the
  // tools service, even when the record is only being prepared as a copy.
  SetScaleLevel(10);
  m_CopiedByte = 0;
  m_YAxisInverted = 0;
  m_AxisFactorLevel = 5;
  m_AxisFactor = 1.0f;
  m_Vibration = 1;
  m_AutoAiming = 1;
  m_OptionByte2 = 1;
  m_OptionByte3 = 0;
  m_PairSwapLock = 0;
  m_OptionByte4 = 1;
  m_OptionInt1 = 1;
  m_OptionInt2 = 1;
  VibrationToLevel(true);
  // Set before RestoreDefaults, which reads both presets in order to put them back.
  m_KeyboardPreset = 0;
  m_PadPreset = 0;
  RestoreDefaults();
}

void InputSettings::ResetToDefaults() {
  Init();
  int keyboard = 0;
  int pad = 0;
  DeveloperForcedPresets(keyboard, pad);
  SetPresets(keyboard, pad);
}

// Init first gives the lists their size and default contents. The setters are used where a value
// has a derived factor or an outside effect, so those follow the copied level.
void InputSettings::CopyFrom(const InputSettings& other) {
  Init();
  SetScaleLevel(other.m_ScaleLevel);
  m_CopiedByte = other.m_CopiedByte;
  SetAxisFactorLevel(other.m_AxisFactorLevel);
  m_YAxisInverted = other.m_YAxisInverted;
  SetVibration(other.m_Vibration != 0);
  m_AutoAiming = other.m_AutoAiming;
  m_OptionByte2 = other.m_OptionByte2;
  m_OptionByte3 = other.m_OptionByte3;
  // Must come before the bindings are copied: each preset change rebuilds the whole list and would
  // overwrite them.
  SetPresets(other.m_KeyboardPreset, other.m_PadPreset);
  for (size_t i = 0; i < other.m_Bindings.size() && i < m_Bindings.size(); ++i) {
    SetBinding(static_cast<int>(i), other.m_Bindings[i] ? other.m_Bindings[i]->Clone() : nullptr);
  }
  for (size_t i = 0; i < other.m_CustomBindings.size() && i < m_CustomBindings.size(); ++i) {
    // A missing custom binding in the source keeps the default that Init put in this slot.
    if (other.m_CustomBindings[i]) SetCustomBinding(static_cast<int>(i), other.m_CustomBindings[i]->Clone());
  }
}

void InputSettings::SetKeyboardPreset(int preset) {
  m_KeyboardPreset = ForcedPreset(preset);
  RebuildBindings();
}

void InputSettings::SetPadPreset(int preset) {
  m_PadPreset = ForcedPreset(preset);
  RebuildBindings();
}

// The list is rebuilt twice. The first pass still sees the old pad preset; only after the second
// do the bindings match both.
void InputSettings::SetPresets(int keyboard, int pad) {
  SetKeyboardPreset(keyboard);
  SetPadPreset(pad);
}

int InputSettings::GetKeyboardPreset() const { return ForcedPreset(m_KeyboardPreset); }
int InputSettings::GetPadPreset() const { return ForcedPreset(m_PadPreset); }

// The keyboard preset is asked first, so the pad preset only fills actions the keyboard one leaves
// open. The caller owns the result, which is never null.
InputSetting* InputSettings::CreateDefaultBinding(int action) const {
  if (InputSetting* binding = GetKeyboardPresetBinding(GetKeyboardPreset(), action)) return binding;
  if (InputSetting* binding = GetPadPresetBinding(GetPadPreset(), action)) return binding;
  // Every action keeps a binding: a keyboard one that names no key.
  auto* empty = new InputSettingDigital;
  empty->m_Device = InputDevices::kKeyboard;
  empty->m_Code = 0;
  empty->m_Mode = 1;
  return empty;
}

void InputSettings::RebuildBindings() {
  const int count = GetActionCount();
  for (int action = 0; action < count && action < static_cast<int>(m_Bindings.size()); ++action) {
    SetBinding(action, CreateDefaultBinding(action));
  }
}

// Makes the custom bindings a copy of preset 0. It switches to that preset, clones the bindings in
// force, then returns to the earlier presets; if those are the custom ones, the last rebuild
// already picks up the new copies.
void InputSettings::RestoreDefaults() {
  const int keyboard = m_KeyboardPreset;
  const int pad = m_PadPreset;
  SetKeyboardPreset(0);
  SetPadPreset(0);
  for (size_t i = 0; i < m_CustomBindings.size(); ++i) {
    const InputSetting* inForce = i < m_Bindings.size() ? m_Bindings[i] : nullptr;
    SetCustomBinding(static_cast<int>(i), inForce ? inForce->Clone() : nullptr);
  }
  SetKeyboardPreset(keyboard);
  SetPadPreset(pad);
}

void InputSettings::SelectCustomPresets(int choice) {
  // Choices below 2 all select the custom pair; a higher one is logged and changes nothing.
  if (choice >= 2) {
    CrashLog("Unknown keyboard preset!\n");
    return;
  }
  SetKeyboardPreset(InputPresets::kCustomKeyboard);
  SetPadPreset(InputPresets::kCustomPad);
}

// Derives two values from the clamped level. Level 3 gives a factor of 0.185 and a scale of 0.8,
// level 7 gives 0.365 and 1.4. The scale runs from 0.5 through 1 at level 5 to 2, with steeper
// steps above the middle.
void InputSettings::SetScaleLevel(int level) {
  m_ScaleLevel = std::clamp(level, 0, 10);
  m_ScaleFactor = static_cast<float>(m_ScaleLevel) * 0.045f + 0.05f;
  float scale = 1.0f;
  if (m_ScaleLevel < 5) scale = 1.0f - static_cast<float>(5 - m_ScaleLevel) * 0.1f;
  if (m_ScaleLevel > 5) scale = 1.0f + static_cast<float>(m_ScaleLevel - 5) * 0.2f;
  g_InputEngineScale = scale;
  if (g_pTools) g_pTools->SetInputScale(scale, scale, scale);
}

// Level 0 gives 0.25, level 5 gives 1 and level 10 gives 2.
void InputSettings::SetAxisFactorLevel(int level) {
  m_AxisFactorLevel = std::clamp(level, 0, 10);
  if (m_AxisFactorLevel < 5) {
    m_AxisFactor = 1.0f - static_cast<float>(5 - m_AxisFactorLevel) * 0.15f;
  } else {
    m_AxisFactor = 1.0f + static_cast<float>(m_AxisFactorLevel - 5) * 0.2f;
  }
}

void InputSettings::SetVibration(bool on) {
  m_Vibration = on ? 1 : 0;
  VibrationToLevel(on);
}

bool InputSettings::IsPairSwapped() const {
  const int preset = GetPadPreset();
  // On these two presets the player's lock decides; on the others the answer is fixed by the
  // preset.
  if (preset == 0 || preset == InputPresets::kCustomPad) return m_PairSwapLock == 0;
  return preset == 2 || preset == 6;
}

// The count goes first, then one tagged entry per action. Empty slots are written as well, so an
// entry's position remains its action id.
void InputSettings::SaveCustomBindings(fs::ifile& file) const {
  file.put_int(static_cast<int32_t>(m_CustomBindings.size()));
  for (const InputSetting* binding : m_CustomBindings) WriteInputSettingWithType(file, binding);
}

bool InputSettings::LoadCustomBindings(fs::ifile& file) {
  int32_t stored = 0;
  if (!file.get_int(stored) || stored < 0) return false;
  const int count = std::max(0, GetActionCount());
  // Loads into a separate list, so a broken stream leaves the current custom bindings as they
  // were. Slots beyond the stored count stay null, and stored entries beyond the action count are
  // left unread in the file.
  std::vector<InputSetting*> loaded(static_cast<size_t>(count), nullptr);
  bool good = true;
  for (int i = 0; i < std::min(stored, count) && good; ++i) {
    good = ReadInputSettingOfType(file, loaded[static_cast<size_t>(i)]);
  }
  if (!good) {
    // The entry that failed is null, so this frees just the ones read before it.
    ClearList(loaded);
    return false;
  }
  ClearList(m_CustomBindings);
  // The bindings in force are not rebuilt here; they take up the loaded ones at the next rebuild
  // under a custom preset.
  m_CustomBindings = std::move(loaded);
  return true;
}

// The mouse-and-keyboard schemes strike with the button the player did not
// give to firing; the pad schemes with the shoulder button of theirs.
int InputSettings::GetMeleeFireKind() const {
  const int scheme = GetPadPreset();
  // Init clears m_OptionByte3, so a fresh set on preset 0 answers 1.
  if (scheme == 0 || scheme == InputPresets::kCustomPad) return m_OptionByte3 ? 0 : 1;
  return scheme == 2 || scheme == 6 ? 1 : 0;
}
