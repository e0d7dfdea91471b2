#pragma once
// Bindings of the game actions to keys, mouse buttons, pad buttons, pad axes
// and pad hats, the player's own edited bindings, the keyboard and pad
// presets and the input options. The race game derives the action list and
// the presets' contents; the base does the bookkeeping and the storing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"

namespace fs {
class ifile;
}
class InputAction;

namespace InputDevices {
inline constexpr int kNone = -3;
inline constexpr int kMouse = -2;
inline constexpr int kKeyboard = -1;
inline constexpr int kMouseButtonBase = 0xF000;
inline constexpr int kPadButtonBase = 0xF00;
// A binding's code of a mouse button the engine names by code or by number.
constexpr int MouseButtonCode(int button) { return button >= kMouseButtonBase ? button : kMouseButtonBase + button; }
}  // namespace InputDevices

namespace InputPresets {
inline constexpr int kCustomKeyboard = 5;
inline constexpr int kCustomPad = 7;
// Pause reason of the force-feedback manager that the vibration option holds.
inline constexpr uint32_t kVibrationPauseReason = 16;
}  // namespace InputPresets

// Type numbers of the bindings in the custom-bindings stream; 0 is no binding.
enum InputSettingType : int32_t { kInputSettingNone = 0, kInputSettingAnalog = 1, kInputSettingDigital = 2,
                                  kInputSettingDigitalPOV = 3 };

class InputSetting {
 public:
  InputSetting() = default;
  InputSetting(const InputSetting&) = delete;
  InputSetting& operator=(const InputSetting&) = delete;
  virtual ~InputSetting();

  virtual int GetType() const = 0;
  virtual const char* GetClassName() const = 0;
  // The run-time action of this binding, with its modifiers' actions.
  virtual InputAction* CreateInputAction(int actionIndex) const = 0;
  virtual InputSetting* Clone() const = 0;
  virtual bool IsKeyboard() const { return false; }
  virtual bool IsMouse() const { return false; }
  virtual bool IsPad() const { return false; }
  virtual int GetCode() const { return -1; }
  // The binding's name for the player, then " + " and the modifier's.
  virtual qrv::wstring GetDisplayText() const;
  virtual std::string ToDebugString() const = 0;
  virtual void ReadFromScript(const ScriptRef& keyword) = 0;
  virtual bool Equals(const InputSetting& other) const;
  virtual void Write(fs::ifile& file) const;
  // False for a short or damaged stream.
  virtual bool Read(fs::ifile& file);

  uint8_t m_TransientFlag = 0;
  float m_TransientValue = 0.0f;
  int32_t m_Device = InputDevices::kNone;
  int32_t m_Mode = -1;
  // Must be held for the binding to count.
  InputSetting* m_Modifier = nullptr;
  // Silences the binding while held (the exclusion); no preset fills it.
  InputSetting* m_Modifier2 = nullptr;

 protected:
  virtual qrv::wstring GetOwnDisplayText() const = 0;
  // Device, mode, transient values and clones of the modifiers.
  void CopyBaseTo(InputSetting& copy) const;
  // The action of the modifier or the exclusion, made for the same action index (or null).
  InputAction* ModifierAction(const InputSetting* modifier, int actionIndex) const;
};

// A new binding of the type number with the factory's initial values; null
// for an unknown number.
InputSetting* CreateInputSettingOfType(int type);
// A binding and its modifiers from the stream: a type number, then fields.
// False for a short stream, an unknown type or modifiers nested too deep.
bool ReadInputSettingOfType(fs::ifile& file, InputSetting*& out);
void WriteInputSettingWithType(fs::ifile& file, const InputSetting* setting);

class InputSettingDigital final : public InputSetting {
 public:
  int GetType() const override { return kInputSettingDigital; }
  const char* GetClassName() const override { return "InputSettingDigital"; }
  InputAction* CreateInputAction(int actionIndex) const override;
  InputSetting* Clone() const override;
  bool IsKeyboard() const override { return m_Device == InputDevices::kKeyboard; }
  bool IsMouse() const override { return m_Device == InputDevices::kMouse; }
  bool IsPad() const override { return m_Device == 0 || m_Device == 1; }
  int GetCode() const override { return m_Code; }
  std::string ToDebugString() const override;
  void ReadFromScript(const ScriptRef& keyword) override;
  bool Equals(const InputSetting& other) const override;
  void Write(fs::ifile& file) const override;
  bool Read(fs::ifile& file) override;

  int32_t m_Code = -1;

 protected:
  qrv::wstring GetOwnDisplayText() const override;
};

class InputSettingAnalog final : public InputSetting {
 public:
  int GetType() const override { return kInputSettingAnalog; }
  const char* GetClassName() const override { return "InputSettingAnalog"; }
  InputAction* CreateInputAction(int actionIndex) const override;
  InputSetting* Clone() const override;
  std::string ToDebugString() const override;
  void ReadFromScript(const ScriptRef& keyword) override;
  bool Equals(const InputSetting& other) const override;
  void Write(fs::ifile& file) const override;
  bool Read(fs::ifile& file) override;

  int32_t m_Axis = -1;
  int32_t m_Direction = 0;
  int32_t m_Option = 0;
  float m_DefaultSaturation = -1.0f;
  float m_DefaultDeadZone = -1.0f;
  float m_Saturation = 1.0f;
  float m_DeadZone = 0.04f;

 protected:
  qrv::wstring GetOwnDisplayText() const override;
};

// A pad hat direction in degrees (0 up, 90 right, 180 down, 270 left).
class InputSettingDigitalPOV final : public InputSetting {
 public:
  int GetType() const override { return kInputSettingDigitalPOV; }
  const char* GetClassName() const override { return "InputSettingDigitalPOV"; }
  InputAction* CreateInputAction(int actionIndex) const override;
  InputSetting* Clone() const override;
  std::string ToDebugString() const override;
  void ReadFromScript(const ScriptRef& keyword) override;
  bool Equals(const InputSetting& other) const override;
  void Write(fs::ifile& file) const override;
  bool Read(fs::ifile& file) override;

  int32_t m_Hat = -1;
  int32_t m_HatDirection = -1;

 protected:
  qrv::wstring GetOwnDisplayText() const override;
};

class InputSettings {
 public:
  InputSettings() = default;
  InputSettings(const InputSettings&) = delete;
  InputSettings& operator=(const InputSettings&) = delete;
  virtual ~InputSettings();

  // A new binding for the action in that preset, or null; the base answers
  // the custom presets with a copy of the player's own binding.
  virtual InputSetting* GetKeyboardPresetBinding(int preset, int action) const;
  virtual InputSetting* GetPadPresetBinding(int preset, int action) const;
  virtual const char* GetActionName(int action) const = 0;
  // Listener group (1 or 2) of the action's events.
  virtual int GetActionGroup(int action) const = 0;
  virtual int GetActionCount() const = 0;

  // A new set: empty slots for every action, the initial options, presets 0
  // and the custom presets made from preset 0.
  void Init();
  void ResetToDefaults();
  void CopyFrom(const InputSettings& other);
  void SetPresets(int keyboard, int pad);
  void SetKeyboardPreset(int preset);
  void SetPadPreset(int preset);
  void RebuildBindings();
  InputSetting* CreateDefaultBinding(int action) const;
  void RestoreDefaults();
  void SelectCustomPresets(int choice);
  void SetScaleLevel(int level);
  void SetAxisFactorLevel(int level);
  void SetVibration(bool on);
  int GetKeyboardPreset() const;
  int GetPadPreset() const;
  // The fire kind (0 primary, 1 alternative) that strikes in melee under
  // the scheme in force.
  int GetMeleeFireKind() const;
  // The stored pad preset, whatever the developer options force.
  int GetStoredPadPreset() const { return m_PadPreset; }
  bool IsPairSwapped() const;
  void SaveCustomBindings(fs::ifile& file) const;
  // False (nothing changed) for a short or damaged stream.
  bool LoadCustomBindings(fs::ifile& file);

  const InputSetting* GetBinding(int action) const;
  const InputSetting* GetCustomBinding(int action) const;
  // Replaces the binding in force (the set takes ownership); out of range deletes it.
  void SetBinding(int action, InputSetting* binding);
  void SetCustomBinding(int action, InputSetting* binding);
  int GetBindingCount() const { return static_cast<int>(m_Bindings.size()); }
  // The binding of the action in an input mode (a pad preset number): the
  // binding in force when the mode is the set's own, the player's own in
  // mode 7, else the built-in one of that preset. Null when there is none.
  const InputSetting* GetSetting(int mode, int action) const;
  // The built-in binding of a keyboard preset (the player's own for preset 5).
  const InputSetting* GetPresetSetting(int preset, int action) const;

  std::vector<InputSetting*> m_Bindings;
  std::vector<InputSetting*> m_CustomBindings;
  uint8_t m_CopiedByte = 0;
  int32_t m_ScaleLevel = 10;
  uint8_t m_YAxisInverted = 0;
  int32_t m_AxisFactorLevel = 5;
  int32_t m_KeyboardPreset = 0;
  int32_t m_PadPreset = 0;
  uint8_t m_Vibration = 1;
  uint8_t m_AutoAiming = 1;
  uint8_t m_OptionByte2 = 1;
  uint8_t m_OptionByte3 = 0;
  float m_AxisFactor = 1.0f;
  float m_ScaleFactor = 0.5f;
  uint8_t m_PairSwapLock = 0;
  uint8_t m_OptionByte4 = 1;
  int32_t m_OptionInt1 = 1;
  int32_t m_OptionInt2 = 1;

 private:
  static void ClearList(std::vector<InputSetting*>& list);

  // Built-in preset bindings handed out by the two lookups above, made once
  // each: the presets never change. Keyed by (0 keyboard / 1 pad, preset, action).
  const InputSetting* CachedPresetBinding(int kind, int preset, int action) const;
  mutable std::map<std::pair<int, std::pair<int, int>>, std::unique_ptr<InputSetting>> m_PresetCache;
};

// True while the developer options force gamepad input: every preset reads 1.
bool IsGamepadInputForced();
// The control preset (keyboard preset) and input mode (pad preset) the HUD
// uses: 1 for both while gamepad input is forced, else the record's; 0 and
// 0 without a record.
int GetEffectiveControlPreset(const InputSettings* record);
int GetEffectiveInputMode(const InputSettings* record);
// The engine's input scale last handed on by SetScaleLevel.
extern float g_InputEngineScale;
