#pragma once
// The race's binding set: its 41 actions, their names, which listener group
// hears them, and what every keyboard and pad preset binds by default.

#include "games/RoriRUR/Game/Input/InputSettings.h"

class InputSettingsKelvo final : public InputSettings {
 public:
  static constexpr int kActionCount = 41;
  // The two in-game menu actions go to the menu's listener group.
  static constexpr int kMenuGroup = 2;
  static constexpr int kGameGroup = 1;

  // A new set with the defaults of presets 0.
  static InputSettingsKelvo* CreateWithDefaults();
  // A new set copied from another one; the defaults when there is none.
  static InputSettingsKelvo* CreateCopy(const InputSettings* source);

  InputSetting* GetKeyboardPresetBinding(int preset, int action) const override;
  InputSetting* GetPadPresetBinding(int preset, int action) const override;
  const char* GetActionName(int action) const override;
  int GetActionGroup(int action) const override;
  int GetActionCount() const override { return kActionCount; }

  // The dead zone a pad axis is given by default: sticks and triggers differ.
  static float DefaultDeadZone(int axis);
};
