#pragma once
// The game's input defaults of its quick keys: the keys that quick save and
// quick load take in every preset the player has not made his own. The
// game sets them from the player's controls file; a key of 0 binds none.

class InputSetting;

namespace input_quick_keys {
inline constexpr int kQuickLoadAction = 36;
inline constexpr int kQuickSaveAction = 37;

void SetDefaults(int quickSaveKey, int quickLoadKey);
// The key the action takes by default; 0 for none or another action.
int GetDefault(int action);
bool IsQuickAction(int action);
// A new binding of the action's default key: a mouse button from the mouse
// codes on, else a keyboard key; null without a key.
InputSetting* MakeBinding(int action);
// The bindings in force and the input controller's actions of both quick
// keys follow the defaults from now on.
void Apply();
}  // namespace input_quick_keys
