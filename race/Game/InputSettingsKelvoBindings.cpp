// What each preset of the race binds by default. Keyboard presets: 0 the
// keyboard, 1 and 2 steering on the left or right stick, 3 and 4 throttle on
// a stick, 5 the player's own. Pad presets: 0 the keyboard, 1 and 2 the two
// pad layouts, 7 the player's own.

#include <iterator>
#include <span>

#include "games/RoriRUR/Game/Input/InputQuickKeys.h"
#include "race/Game/InputSettingsKelvo.h"

namespace kelvo_preset_defaults {
namespace {

// Scan codes of the keys the presets use.
constexpr int kKeyEscape = 1;
constexpr int kKeyEquals = 13;
constexpr int kKeyBackspace = 14;
constexpr int kKeyR = 19;
constexpr int kKeyEnter = 28;
constexpr int kKeyLeftCtrl = 29;
constexpr int kKeyS = 31;
constexpr int kKeyF = 33;
constexpr int kKeyG = 34;
constexpr int kKeyJ = 36;
constexpr int kKeyLeftShift = 42;
constexpr int kKeyZ = 44;
constexpr int kKeyX = 45;
constexpr int kKeyV = 47;
constexpr int kKeyB = 48;
constexpr int kKeyM = 50;
constexpr int kKeyRightShift = 54;
constexpr int kKeyLeftAlt = 56;
constexpr int kKeySpace = 57;
// The arrow keys are extended keys, whose DirectInput codes lie 128 above their twins on the
// numeric pad: Up is 72 + 128 = 200.
constexpr int kKeyUp = 200;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyDown = 208;

// Pad buttons.
constexpr int kPadA = InputDevices::kPadButtonBase + 0;
constexpr int kPadB = InputDevices::kPadButtonBase + 1;
constexpr int kPadX = InputDevices::kPadButtonBase + 2;
constexpr int kPadY = InputDevices::kPadButtonBase + 3;
constexpr int kPadLB = InputDevices::kPadButtonBase + 4;
constexpr int kPadRB = InputDevices::kPadButtonBase + 5;
// Offsets 6, 8 and 9 are not named because no preset here binds them.
constexpr int kPadStart = InputDevices::kPadButtonBase + 7;
constexpr int kPadDpadUp = InputDevices::kPadButtonBase + 10;
constexpr int kPadDpadDown = InputDevices::kPadButtonBase + 11;
constexpr int kPadDpadLeft = InputDevices::kPadButtonBase + 12;
constexpr int kPadDpadRight = InputDevices::kPadButtonBase + 13;

// Pad axes.
constexpr int kLeftX = 0;
constexpr int kLeftY = 1;
constexpr int kLeftTrigger = 2;
constexpr int kRightX = 3;
constexpr int kRightY = 4;
constexpr int kRightTrigger = 5;

constexpr int kPad = 0;
constexpr int kKeyboard = InputDevices::kKeyboard;
// The in-game menu keys need two presses in the action's count.
constexpr int kMenuCount = 2;

// One digital default. The count ends up in the binding's m_Mode; entries that leave it out get 1.
struct KeyDefault {
  int action;
  int device;
  int code;
  int count = 1;
};

// One analog default. The direction picks the half of the axis that drives the action, so a stick
// axis can serve two opposite actions; trigger entries can rely on the default of 1.
struct AxisDefault {
  int action;
  int axis;
  int direction = 1;
};

// Only views of the tables, which must outlive it; the constexpr arrays here last as long as the
// process. Either list may be empty.
struct PresetDefaults {
  std::span<const KeyDefault> keys;
  std::span<const AxisDefault> axes;
};

// Keyboard presets.
constexpr KeyDefault kKeyboardKeys[] = {
    {0, kKeyboard, kKeyLeftCtrl}, {1, kKeyboard, kKeySpace}, {40, kKeyboard, kKeySpace},
    {2, kKeyboard, kKeyDown},     {3, kKeyboard, kKeyUp},    {4, kKeyboard, kKeyLeft},
    {5, kKeyboard, kKeyRight},    {18, kKeyboard, kKeyEnter}, {19, kKeyboard, kKeyEquals},
};
// One control may drive several actions: pushing the left stick left is both 4, turning, and 14, a
// replay action. Each action should still appear once, as FindDefault stops at its first entry.
constexpr AxisDefault kLeftStickSteering[] = {
    {2, kLeftY, -1}, {3, kLeftY, 1},  {4, kLeftX, -1},       {14, kLeftX, -1},
    {5, kLeftX, 1},  {12, kLeftX, 1}, {13, kRightTrigger, 1}, {15, kLeftTrigger, 1},
};
// Turning and pressure move to the right stick, while the replay actions 12 and 14 stay on the
// left one.
constexpr AxisDefault kRightStickSteering[] = {
    {2, kRightY, -1}, {3, kRightY, 1}, {4, kRightX, -1},       {5, kRightX, 1},
    {12, kLeftX, 1},  {14, kLeftX, -1}, {13, kRightTrigger, 1}, {15, kLeftTrigger, 1},
};
constexpr AxisDefault kLeftStickThrottle[] = {{0, kLeftY, 1}, {1, kLeftY, -1}};
constexpr AxisDefault kRightStickThrottle[] = {{0, kRightY, 1}, {1, kRightY, -1}};

// The position is the preset number. The player's own preset has no entry, since
// GetKeyboardPresetBinding hands it to the base class first.
constexpr PresetDefaults kKeyboardPresets[] = {
    {kKeyboardKeys, {}},
    {{}, kLeftStickSteering},
    {{}, kRightStickSteering},
    {{}, kLeftStickThrottle},
    {{}, kRightStickThrottle},
};

// Pad presets.
constexpr KeyDefault kPadKeyboardKeys[] = {
    {0, kKeyboard, kKeyRightShift}, {1, kKeyboard, kKeySpace},  {11, kKeyboard, kKeySpace},
    {40, kKeyboard, kKeySpace},     {2, kKeyboard, kKeyDown},   {3, kKeyboard, kKeyUp},
    {4, kKeyboard, kKeyLeft},       {5, kKeyboard, kKeyRight},  {6, kKeyboard, kKeyBackspace},
    {7, kKeyboard, kKeyLeftShift},  {9, kKeyboard, kKeyR},      {12, kKeyboard, kKeyF},
    {13, kKeyboard, kKeyG},         {14, kKeyboard, kKeyB},     {15, kKeyboard, kKeyV},
    {16, kKeyboard, kKeyS},         {17, kKeyboard, kKeyEscape, kMenuCount},
    {19, kKeyboard, kKeyEquals},    {21, kKeyboard, kKeyLeftAlt}, {22, kKeyboard, kKeyZ},
    {23, kKeyboard, kKeyX},         {24, kKeyboard, kKeyJ},     {25, kKeyboard, kKeyM},
};
// Shared by every pad layout.
constexpr KeyDefault kPadCommonButtons[] = {
    {10, kPad, kPadA},   {11, kPad, kPadA},         {18, kPad, kPadA},
    {16, kPad, kPadX},   {17, kPad, kPadStart, kMenuCount},
    {20, kKeyboard, kKeyEscape, kMenuCount},
    {25, kPad, kPadDpadLeft}, {38, kPad, kPadLB}, {39, kPad, kPadRB}, {40, kPad, kPadY},
};
// Only what differs between the layouts belongs here. An action also listed in kPadCommonButtons
// would never be reached, as the common table is searched first.
constexpr KeyDefault kPadLayout1Buttons[] = {
    {6, kPad, kPadDpadUp},  {7, kPad, kPadX},  {9, kPad, kPadB},  {19, kPad, kPadDpadRight},
    {21, kPad, kPadY},      {22, kPad, kPadA}, {24, kPad, kPadDpadLeft},
};
constexpr AxisDefault kPadLayout1Axes[] = {{0, kRightTrigger}, {1, kLeftTrigger}};
constexpr KeyDefault kPadLayout2Buttons[] = {
    {6, kPad, kPadY},           {7, kPad, kPadDpadLeft},  {9, kPad, kPadDpadRight}, {19, kPad, kPadX},
    {21, kPad, kPadDpadUp},     {22, kPad, kPadDpadDown}, {24, kPad, kPadB},
};
// The triggers are the reverse of layout 1: the left one drives forward and the right one
// backward.
constexpr AxisDefault kPadLayout2Axes[] = {{0, kLeftTrigger}, {1, kRightTrigger}};

// Starts with preset 1, so the index is the preset number minus one.
constexpr PresetDefaults kPadLayouts[] = {
    {kPadLayout1Buttons, kPadLayout1Axes},
    {kPadLayout2Buttons, kPadLayout2Axes},
};

// Dead zones as fractions of the full range: about 0.24 for the left stick, 0.27 for the right one
// and 0.12 for the triggers. An unknown axis gets a small one instead of an error.
float AxisDeadZone(int axis) {
  switch (axis) {
    case kLeftX:
    case kLeftY:
      return 7849.0f / 32768.0f;
    case kRightX:
    case kRightY:
      return 8689.0f / 32768.0f;
    case kLeftTrigger:
    case kRightTrigger:
      return 30.0f / 255.0f;
    default:
      return 0.04f;
  }
}

// Makes a new binding on every call, so callers never share one and each owner can change its own
// freely.
InputSetting* MakeKey(const KeyDefault& key) {
  auto* binding = new InputSettingDigital;
  binding->m_Device = key.device;
  binding->m_Code = key.code;
  binding->m_Mode = key.count;
  return binding;
}

// The device is always the pad, also for the keyboard presets that steer or accelerate with a
// stick. Current and default values are set together, so a new binding starts out at its defaults.
InputSetting* MakeAxis(const AxisDefault& axis) {
  auto* binding = new InputSettingAnalog;
  binding->m_Device = kPad;
  binding->m_Axis = axis.axis;
  binding->m_Direction = axis.direction;
  binding->m_Saturation = binding->m_DefaultSaturation = 1.0f;
  binding->m_DeadZone = binding->m_DefaultDeadZone = AxisDeadZone(axis.axis);
  return binding;
}

// Keys are searched before axes and the first match wins, so an action gets at most one binding
// from a preset. Null means the preset leaves the action unbound, and callers must expect it.
InputSetting* FindDefault(const PresetDefaults& preset, int action) {
  for (const KeyDefault& key : preset.keys) {
    if (key.action == action) return MakeKey(key);
  }
  for (const AxisDefault& axis : preset.axes) {
    if (axis.action == action) return MakeAxis(axis);
  }
  return nullptr;
}

}  // namespace
}  // namespace kelvo_preset_defaults


float InputSettingsKelvo::DefaultDeadZone(int axis) { return kelvo_preset_defaults::AxisDeadZone(axis); }

// Quick save, quick load and the objectives and logs screens take the game's
// keys in every built-in preset, a pad layout's too: the player's controls
// file names them.
InputSetting* InputSettingsKelvo::GetKeyboardPresetBinding(int preset, int action) const {
  // Has to come before the quick keys, or those would override what the player has bound in their
  // own preset.
  if (preset == InputPresets::kCustomKeyboard) return InputSettings::GetKeyboardPresetBinding(preset, action);
  if (input_quick_keys::TakesControlsKey(action)) return input_quick_keys::MakeBinding(action);
  // Checked only after the quick keys, so those actions get their binding even for a preset number
  // outside the table; any other action then gets null.
  if (preset < 0 || preset >= static_cast<int>(std::size(kelvo_preset_defaults::kKeyboardPresets))) return nullptr;
  return kelvo_preset_defaults::FindDefault(kelvo_preset_defaults::kKeyboardPresets[preset], action);
}

// Goes from the most general source to the most specific. For action 7, preset 1 finds nothing
// among the common buttons and takes X from layout 1, while preset 2 takes D-pad left from layout
// 2.
InputSetting* InputSettingsKelvo::GetPadPresetBinding(int preset, int action) const {
  if (preset == InputPresets::kCustomPad) return InputSettings::GetPadPresetBinding(preset, action);
  if (input_quick_keys::TakesControlsKey(action)) return input_quick_keys::MakeBinding(action);
  if (preset == 0) return kelvo_preset_defaults::FindDefault({kelvo_preset_defaults::kPadKeyboardKeys, {}}, action);
  // The common buttons also hold a keyboard entry: action 20 puts the in-game menu on Escape, so
  // with a pad layout the menu opens from Start, as action 17, and from the keyboard.
  if (InputSetting* common = kelvo_preset_defaults::FindDefault({kelvo_preset_defaults::kPadCommonButtons, {}}, action)) return common;
  if (preset == 1 || preset == 2) return kelvo_preset_defaults::FindDefault(kelvo_preset_defaults::kPadLayouts[preset - 1], action);
  return nullptr;
}
