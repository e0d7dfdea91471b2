/*
 * Keeps one process-wide table of sound groups, indexed by scream event, and fills it from a
 * script for one level. BuildScreamTable makes the empty groups first, then reads the common block
 * and the matching level blocks in file order, so a later block overrides the parameters of an
 * earlier one. Lookups and listing work on that table until DestroyScreamTable drops it, after
 * which another level can be built.
 */
#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Sound/SoundsGroup.h"

namespace {

// The position in this array is the event number, so entries can't be reordered or removed without
// shifting the events callers ask for.
constexpr const char* kEventKeywords[kAIScreamEvents] = {
    nullptr,         "pain_enemy",   "death",     "enemy_spotted",  "info",           nullptr,    "confused",
    "terrified",     "inc_lo_noise", "inc_lo_vision", "inc_med",    "dec_hi",         "dec_med",  "burning",
    "cough",         "dynamite",     "walking",   "bite_enemy",     "zombie_running", "cover_me", "covering",
    "flank",         "roger",        "fury_roar", "critical_hit"};

using ScreamTable = std::array<std::unique_ptr<SoundsGroup>, kAIScreamEvents>;
std::unique_ptr<ScreamTable> g_Table;

std::string Lower(std::string text) {
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII letters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

int EventOfKeyword(const ScriptRef& keyword) {
  for (int event = 0; event < kAIScreamEvents; ++event)
    if (kEventKeywords[event] && keyword.IsKeyword(kEventKeywords[event])) return event;
  return -1;
}

// A later keyword of the same event replaces its three values and adds its
// sounds to the same group.
void ReadEvents(const ScriptRef& block) {
  for (ScriptRef keyword = block.Child(); keyword; keyword = keyword.Next()) {
    const int event = EventOfKeyword(keyword);
    if (event < 0) continue;
    // Event 5 has no group, but its null keyword keeps EventOfKeyword from returning it, so the
    // pointer followed here is set.
    SoundsGroup& group = *(*g_Table)[static_cast<size_t>(event)];
    group.SetParams(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2));
    group.Load(keyword);
  }
}

}  // namespace

std::string ScreamLevelName(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  // The folder goes before the extension, so a dot in a folder name can't cut the path short.
  // "maps/v1.2/town.old.lvl" becomes "town.old", as only the last dot counts.
  if (const size_t slash = path.find_last_of("/\\"); slash != std::string::npos) path.erase(0, slash + 1);
  if (const size_t dot = path.rfind('.'); dot != std::string::npos) path.erase(dot);
  return path;
}

void ListScreamTableSounds(std::vector<std::string>& list) {
  // Gathering has to come first, since destroying the table frees the groups the names are read
  // from.
  GatherScreamTableSounds(list);
  DestroyScreamTable();
}

void GatherScreamTableSounds(std::vector<std::string>& list) {
  if (!g_Table) return;
  for (const auto& group : *g_Table) {
    if (!group) continue;
    for (const auto& entry : group->GetSounds())
      for (const std::string& file : entry.second.GetAll()) list.push_back(file + ";type=sfx_local");
  }
}

const char* GetScreamEventKeyword(int event) {
  return event >= 0 && event < kAIScreamEvents ? kEventKeywords[event] : nullptr;
}

void BuildScreamTable(const std::string& levelName, const std::string& fileName) {
  if (g_Table) return;
  g_Table = std::make_unique<ScreamTable>();
  for (int event = 0; event < kAIScreamEvents; ++event)
    if (event != kAIScreamFileEvent) (*g_Table)[static_cast<size_t>(event)] = std::make_unique<SoundsGroup>();
  const std::string level = Lower(levelName);
  ScriptRef root = LoadScript(fileName.empty() ? "AIScreams.scr" : fileName.c_str());
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("CommonSounds")) {
      ReadEvents(keyword);
    } else if (keyword.IsKeyword("SoundsForLevel")) {
      const std::string match = Lower(keyword.GetString(0).c_str());
      // An empty text would be found in every name, so it is ruled out first. A block for "town"
      // also matches a level called "oldtown2".
      if (!match.empty() && level.find(match) != std::string::npos) ReadEvents(keyword);
    }
  }
  root.Release();
}

void DestroyScreamTable() {
  if (!g_Table) return;
  for (auto& group : *g_Table)
    if (group) group->Clear();
  g_Table.reset();
}

bool HasScreamTable() { return g_Table != nullptr; }

// The table owns the group, so the pointer must not be used after DestroyScreamTable.
SoundsGroup* GetScreamGroup(int event) {
  if (!g_Table || event < 0 || event >= kAIScreamEvents) return nullptr;
  return (*g_Table)[static_cast<size_t>(event)].get();
}
