#pragma once
// The keys of the single-player game's actions of its own, quick save and
// quick load, of the keys that show the objectives and the logs, of the
// player's use of what is before him and of his chat lines on foot in a
// network match (to everybody, to his own side): a
// default and a current key for each, read from the player's controls file.
// The game takes the current keys as those actions' keys in its input
// presets. Also the names of the button-layout presets the control options
// offer.

#include <cstdint>
#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class ControlLoadSave : public GameObject {
 public:
  static constexpr int kClassId = 0x22317;
  static constexpr int kQuickSave = 0;
  static constexpr int kQuickLoad = 1;
  static constexpr int kShowObjectives = 2;
  static constexpr int kShowLogs = 3;
  static constexpr int kUse = 4;
  static constexpr int kChat = 5;
  static constexpr int kTeamChat = 6;
  static constexpr int kActionCount = 7;
  static constexpr const char* kUserControlsFile = "Data\\UserControls.scr";
  static CRTTIGameScript<ControlLoadSave> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static void InitControls();
  // Reads the controls file once per name; a file that gives nothing
  // leaves every key at its default.
  static void LoadControls(const char* fileName);
  static void ResetControls();
  // The current key of the action (0: none); 0 for an index outside the table.
  static int32_t GetKey(int index);
  static int32_t GetDefaultKey(int index);
  static const char* GetActionName(int index);
  // Forgets every file read and every key set, as at start: for a new
  // process's state within one (tests, a restarted game).
  static void ForgetControls();
};

// The localisation key of a button-layout preset; empty outside 0 to 6.
qrv::string_base<char>* GetButtonPresetName(int32_t index);

// The registered cheat object of the game: the game keeps one for as long
// as it runs.
class Cheat : public GameObject {
 public:
  static constexpr int kClassId = 0x2211B;
  static CRTTIGameScript<Cheat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
