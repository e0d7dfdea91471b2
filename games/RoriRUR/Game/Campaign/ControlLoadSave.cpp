/*
 * Keeps one process-wide set of default and current key codes, indexed by action, and fills the
 * current ones from the "ActionKey" entries of a controls script. Entry points that touch the
 * tables set them up on first use, so callers need no fixed order of calls. Loading remembers the
 * last file name and does nothing when the same name comes again in a row. The button preset names
 * at the end share nothing with these tables.
 */
#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"

CRTTIGameScript<ControlLoadSave> ControlLoadSave::s_RTTI("ControlLoadSave", ControlLoadSave::kClassId, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
CRTTIGameScript<Cheat> Cheat::s_RTTI("Cheat", Cheat::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// The position here is the action index, so the order must match kQuickSave to kTeamChat. A
// missing entry would be a null pointer, which LoadControls would hand to strcmp.
constexpr std::array<const char*, ControlLoadSave::kActionCount> kControlActionNames = {
    "QUICKSAVE", "QUICKLOAD", "OBJECTIVES", "LOGS", "USE", "CHAT", "TEAMCHAT"};
// The controls file writes the mouse's three buttons as these codes.
constexpr int kFileMouseFirst = 238;
constexpr int kFileMouseLast = 240;
constexpr int kStoredMouseFirst = 0xF000;

struct ControlTables {
  bool initialised = false;
  std::array<int32_t, ControlLoadSave::kActionCount> defaults{};
  std::array<int32_t, ControlLoadSave::kActionCount> current{};
  std::array<uint8_t, ControlLoadSave::kActionCount> set{};
  std::string lastFile;
};

// Built inside the function on the first call, so it is ready even for a caller that runs during
// static initialisation.
ControlTables& Controls() {
  static ControlTables tables;
  return tables;
}

void EnsureControls() {
  if (!Controls().initialised) ControlLoadSave::InitControls();
}

// Gives 0, no key, for a missing or non-integer parameter.
int32_t StoredKeyCode(const CWVPARSE_PARAM* param) {
  if (!param || param->kind != CWVPARSE_KIND_INT) return 0;
  const int32_t code = static_cast<const CWVPARSE_INT*>(param)->value;
  // The three file codes move to a range of their own: 238, 239 and 240 become 0xF000, 0xF001 and
  // 0xF002.
  if (code >= kFileMouseFirst && code <= kFileMouseLast) return kStoredMouseFirst + (code - kFileMouseFirst);
  return code;
}

// The text belongs to the parsed list and must not be used after that list is freed.
const char* ParamText(const CWVPARSE_PARAM* param) {
  if (!param || param->kind != CWVPARSE_KIND_STRING) return nullptr;
  return static_cast<const CWVPARSE_STRING*>(param)->ansi.c_str();
}

const std::array<qrv::string_base<char>, 7>& ButtonPresetNames() {
  static const std::array<qrv::string_base<char>, 7> names = {
      "&ButtonPreset_PC&",           "&ButtonPreset_XBOX_1&", "&ButtonPreset_XBOX_1_SOUTHPAW&",
      "&ButtonPreset_PS3_2&",        "&ButtonPreset_PS3_2_SOUTHPAW&", "&ButtonPreset_XBOX_2&",
      "&ButtonPreset_XBOX_2_SOUTHPAW&"};
  return names;
}

}  // namespace

void ControlLoadSave::InitControls() {
  ControlTables& tables = Controls();
  tables.defaults.fill(0);
  tables.current = tables.defaults;
  tables.set.fill(0);
  tables.lastFile.clear();
  tables.initialised = true;
}

// Only the flag drops here; the next use refills the tables through EnsureControls.
void ControlLoadSave::ForgetControls() { Controls().initialised = false; }

void ControlLoadSave::ResetControls() {
  EnsureControls();
  Controls().current = Controls().defaults;
}

void ControlLoadSave::LoadControls(const char* fileName) {
  EnsureControls();
  ControlTables& tables = Controls();
  const std::string name = fileName ? fileName : "";
  if (name == tables.lastFile) return;
  // Noted before parsing, so a file that gives nothing is not parsed again on the next call with
  // its name.
  tables.lastFile = name;
  const std::unique_ptr<CWVPARSE_KEYWORD> list = name.empty() ? nullptr : ParseScriptFileToList(name.c_str());
  if (!list) {
    ResetControls();
    return;
  }
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    // The keyword matches in any case, but the action name below must match exactly.
    if (strcasecmp(keyword->name, "ActionKey") != 0) continue;
    const char* action = ParamText(keyword->Param(0));
    if (!action) continue;
    for (int index = 0; index < kActionCount; ++index) {
      if (std::strcmp(action, kControlActionNames[static_cast<size_t>(index)]) != 0) continue;
      // A later line for the same action overwrites an earlier one.
      tables.current[static_cast<size_t>(index)] = StoredKeyCode(keyword->Param(1));
      tables.set[static_cast<size_t>(index)] = 1;
    }
  }
  // An action no file ever bound keeps its default; one an earlier file
  // bound keeps that file's key.
  for (size_t index = 0; index < tables.set.size(); ++index) {
    if (!tables.set[index]) tables.current[index] = tables.defaults[index];
  }
}

int32_t ControlLoadSave::GetKey(int index) {
  EnsureControls();
  if (index < 0 || index >= kActionCount) return 0;
  return Controls().current[static_cast<size_t>(index)];
}

int32_t ControlLoadSave::GetDefaultKey(int index) {
  EnsureControls();
  if (index < 0 || index >= kActionCount) return 0;
  return Controls().defaults[static_cast<size_t>(index)];
}

const char* ControlLoadSave::GetActionName(int index) {
  if (index < 0 || index >= kActionCount) return "";
  return kControlActionNames[static_cast<size_t>(index)];
}

qrv::string_base<char>* GetButtonPresetName(int32_t index) {
  const auto& names = ButtonPresetNames();
  // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one test covers
  // both ends. The caller owns the returned string in either case.
  if (static_cast<uint32_t>(index) >= names.size()) return new qrv::string_base<char>();
  return new qrv::string_base<char>(names[static_cast<size_t>(index)]);
}
