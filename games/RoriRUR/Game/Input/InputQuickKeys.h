#pragma once
// The game's input defaults of the keys its player's controls file names:
// the keys that quick save, quick load and the objectives and logs screens
// take in every preset the player has not made his own. The game sets them
// from that file; a key of 0 binds none.

class InputSetting;

namespace input_quick_keys {
inline constexpr int kQuickLoadAction = 36;
inline constexpr int kQuickSaveAction = 37;
inline constexpr int kShowObjectivesAction = 33;
inline constexpr int kShowLogsAction = 34;

void SetDefaults(int quickSaveKey, int quickLoadKey);
void SetShowDefaults(int objectivesKey, int logsKey);
// The key the action takes by default; 0 for none or another action.
int GetDefault(int action);
// True for the actions whose keys the controls file gives.
bool TakesControlsKey(int action);
// A new binding of the action's default key: a mouse button from the mouse
// codes on, else a keyboard key; null without a key.
InputSetting* MakeBinding(int action);
// The bindings in force and the input controller's actions of these keys
// follow the defaults from now on.
void Apply();
}  // namespace input_quick_keys
