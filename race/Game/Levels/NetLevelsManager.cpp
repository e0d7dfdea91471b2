/*
 * Scans the maps folder into one process-wide catalogue, answers lookups on it, and lets each
 * manager keep its own list of copied entries. A scan pairs every usable track group of a map with
 * every race script found beside it. Some calls scan when the catalogue is empty, while the plain
 * lookups work on whatever is there. Find functions return pointers into the catalogue, which stay
 * its property; the copying functions give the caller entries of its own. A manager's list can be
 * pruned against the catalogue and written out as a map list script.
 */
#include "race/Game/Levels/NetLevelsManager.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/World/TextWriter.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/NetGameModeNames.h"

namespace {

constexpr const char* kCatalogueMapsFolder = "data/maps/";
constexpr const char* kMapListFile = "Out/Profiles/Maps.scr";
constexpr int kDetonatorNetMode = 2;

struct CatalogueState {
  NetLevelList entries;
  std::vector<std::string> scannedPaths;
  std::vector<std::string> groupNames;
};

// A local static is built on the first call, so the catalogue does not depend on the start-up
// order of other globals.
CatalogueState& Catalogue() {
  static CatalogueState state;
  return state;
}

std::string CatalogueLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string CatalogueFileName(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The arena names the race definitions use, as the arena race scripts name them.
std::string CatalogueArenaScriptName(const std::string& arena) {
  // The match is exact, so the name must already be lower case. "arena_02" becomes
  // "arena_01_race_01"; a name outside the table comes back unchanged.
  static constexpr const char* kArenaScripts[][2] = {
      {"arena_01", "arena_01_race_00"}, {"arena_02", "arena_01_race_01"}, {"arena_05", "arena_05_race_00"},
      {"arena_03", "arena_05_race_01"}, {"arena_06", "arena_06_race_00"}, {"arena_04", "arena_06_race_01"},
      {"arena_13", "arena_13_race_00"}, {"arena_07", "arena_13_race_01"}};
  for (const auto& pair : kArenaScripts) {
    if (arena == pair[0]) return pair[1];
  }
  return arena;
}

// Text lines of the map list file: every line feed reaches the file as CR LF.
// A written line ends with its own line feed and one more.
void WriteMapListLine(STextWriter& out, const std::string& line) {
  WriteIndentedLine(out, line);
  WriteTextCRLF(out, 1, "\n");
}

}  // namespace

const NetLevelList& GetCatalogue() { return Catalogue().entries; }

std::vector<std::string> FindRaceScripts(const std::string& base) {
  std::vector<std::string> scripts;
  std::string name = base + "_race_00.scr";
  for (int race = 1; fs::exists(name); ++race) {
    scripts.push_back(name);
    // Cuts the last digit and ".scr", five characters, and puts the next number in: "_race_00.scr"
    // becomes "_race_01.scr". The first missing file ends the search, so scripts after a gap are
    // not found.
    name = name.substr(0, name.size() - 5) + std::to_string(race) + ".scr";
  }
  return scripts;
}

std::vector<std::string> ReadTrackGroupNames(const std::string& trackGroupFile) {
  std::vector<std::string> names;
  ScriptRef script = LoadScript(trackGroupFile.c_str());
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Group")) continue;
    // Copied into a string of its own, because the names outlive the script released below.
    const std::string name = keyword.GetString(0).c_str();
    const int mode = GetNetGameModeIndex(name);
    if (mode != kNetGameModeNone && mode != kDetonatorNetMode) names.push_back(name);
  }
  script.Release();
  Catalogue().groupNames = names;
  return names;
}

int ScanCatalogue(NetLevelList* outEntries, std::vector<std::string>* outNames) {
  // Both outputs are emptied before the search, so a scan that finds no maps leaves them empty and
  // returns 0.
  if (outEntries) outEntries->clear();
  if (outNames) outNames->clear();
  const std::vector<std::string> found = fs::search(kCatalogueMapsFolder, "*.exp", true);
  if (found.empty()) return 0;
  Catalogue().scannedPaths = found;
  int count = 0;
  for (const std::string& path : found) {
    const size_t dot = path.rfind('.');
    const std::string base = path.substr(0, dot);
    // A map without a track-group file is neither counted nor listed.
    if (!fs::exists(base + ".trk")) continue;
    ++count;
    if (outEntries) {
      // A map with 3 groups and 2 race scripts adds 6 entries but raises the count by 1. Race
      // numbers restart at 0 for each group. The resulting order of path, group and race decides
      // which entry the first-match lookups return.
      for (const std::string& group : ReadTrackGroupNames(base + ".trk")) {
        const int mode = GetNetGameModeIndex(group);
        int race = 0;
        for (const std::string& script : FindRaceScripts(base)) {
          outEntries->push_back(std::make_unique<NetLevelContent>(path, mode, race++, script));
        }
      }
    }
    if (outNames) outNames->push_back(CatalogueFileName(path));
  }
  return count;
}

// Destroys the entries, so pointers obtained from the Find functions must not be used afterwards.
// The next EnsureCatalogue scans again.
void ClearCatalogue() {
  Catalogue().entries.clear();
  level_files::ReleaseTrackGroupCache();
}

// Does not scan: before the first scan the answer is null. All three values must match.
NetLevelContent* FindCatalogueEntry(int32_t mapId, int32_t netGameMode, int32_t netMapNumber) {
  for (const auto& entry : Catalogue().entries) {
    if (entry->m_MapId == mapId && entry->m_NetGameMode == netGameMode && entry->m_NetMapNumber == netMapNumber) {
      return entry.get();
    }
  }
  return nullptr;
}

std::unique_ptr<NetLevelContent> CopyCatalogueEntry(int32_t mapId, int32_t netGameMode, int32_t netMapNumber) {
  const NetLevelContent* entry = FindCatalogueEntry(mapId, netGameMode, netMapNumber);
  return entry ? std::make_unique<NetLevelContent>(*entry) : nullptr;
}

// -1 when the catalogue is empty.
int32_t GetMaxMapId() {
  int32_t best = -1;
  for (const auto& entry : Catalogue().entries) best = std::max(best, entry->m_MapId);
  return best;
}

int32_t GetMinMapId() {
  // Stays 990000 when the catalogue is empty, so callers must not take that for a map's id.
  int32_t best = 990000;
  for (const auto& entry : Catalogue().entries) best = std::min(best, entry->m_MapId);
  return best;
}

int CountUnknownMaps(const std::vector<std::string>* knownNames) {
  std::vector<std::string> names;
  // Without an entry output the scan only collects names and leaves the catalogue entries alone.
  const int scanned = ScanCatalogue(nullptr, &names);
  if (!knownNames) return scanned;
  return static_cast<int>(std::count_if(names.begin(), names.end(), [knownNames](const std::string& name) {
    // Compares file names without folder and without regard to case. With "A.exp", "B.exp" and
    // "C.exp" on disk and "a.exp" and "b.exp" known, the result is 1.
    return std::none_of(knownNames->begin(), knownNames->end(),
                        [&name](const std::string& known) { return strcasecmp(known.c_str(), name.c_str()) == 0; });
  }));
}

NetLevelContent* FindCatalogueEntryForRace(const CatalogueRaceKey& race) {
  std::string track = CatalogueLower(race.trackName);
  if (track == "race_track") track = "tor";
  const std::string arena = CatalogueArenaScriptName(CatalogueLower(race.arenaName));
  // Tests for the prefix "arena". Such races are found by arena name alone, since the mapped name
  // already carries the race: "arena_02" looks for "arena_01_race_01" in the script path. Other
  // tracks need the race number as well.
  const bool arenaRace = track.rfind("arena", 0) == 0;
  // The game mode plays no part, so the first entry in scan order wins when several modes share a
  // script.
  for (const auto& entry : Catalogue().entries) {
    const std::string& script = entry->m_RaceScriptPath;
    if (arenaRace) {
      if (!arena.empty() && script.find(arena) != std::string::npos) return entry.get();
    } else if (!track.empty() && script.find(track) != std::string::npos && entry->m_RaceNumber == race.raceNumber) {
      return entry.get();
    }
  }
  return nullptr;
}

NetLevelContent* FindLevelContentForRace(const std::string& startScript) {
  if (startScript.empty()) return nullptr;
  if (Catalogue().entries.empty()) ScanCatalogue(&Catalogue().entries, nullptr);
  // Brings both sides to one form: "Data\Maps\Q_race_00.scr" and "data/maps/q_race_00.scr" give
  // the same key.
  const auto key = [](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return CatalogueLower(path);
  };
  const std::string wanted = key(startScript);
  for (const auto& entry : Catalogue().entries) {
    if (key(entry->m_RaceScriptPath) == wanted) return entry.get();
  }
  return nullptr;
}

void NetLevelsManager::EnsureCatalogue() {
  // An empty catalogue is the sign that no scan was made, so a scan that found nothing is repeated
  // on the next call.
  if (Catalogue().entries.empty()) ScanCatalogue(&Catalogue().entries, nullptr);
}

void NetLevelsManager::SetFromList(const std::vector<const NetLevelContent*>& list) {
  EnsureCatalogue();
  // Runs before the copying, so the pointers in the list should refer to entries held elsewhere,
  // such as the catalogue's, and not to this manager's own.
  Clear();
  for (const NetLevelContent* entry : list) {
    if (entry) Append(std::make_unique<NetLevelContent>(*entry));
  }
}

void NetLevelsManager::ClearList() {
  EnsureCatalogue();
  Clear();
}

// Does not scan first; call EnsureCatalogue before it if the catalogue may still be empty.
void NetLevelsManager::CopyCatalogueTo(NetLevelList& out) {
  out.clear();
  for (const auto& entry : Catalogue().entries) out.push_back(std::make_unique<NetLevelContent>(*entry));
}

void NetLevelsManager::CopyListTo(NetLevelList& out) const {
  out.clear();
  for (int i = 0; i < GetCount(); ++i) {
    // GetNetAt gives null for an item that is not a NetLevelContent; it is skipped, so the output
    // can be shorter than GetCount.
    if (const NetLevelContent* entry = GetNetAt(i)) out.push_back(std::make_unique<NetLevelContent>(*entry));
  }
}

bool NetLevelsManager::IsInCatalogue(const NetLevelContent* entry) const {
  const NetLevelList& entries = Catalogue().entries;
  // IsSameEntry decides, so path and game mode count, the race does not, and a null entry is never
  // found.
  return std::any_of(entries.begin(), entries.end(), [entry](const auto& known) { return known->IsSameEntry(entry); });
}

int NetLevelsManager::RemoveUnknown() {
  // Goes backwards so that a removal does not shift the items still to be checked. With an empty
  // catalogue every item goes. The result is the number left, not the number removed.
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (!IsInCatalogue(GetNetAt(i))) RemoveAt(i);
  }
  return GetCount();
}

void NetLevelsManager::WriteMapList() const {
  // With writing disabled or an empty list the file is not opened, so an earlier map list stays as
  // it was.
  if (!m_WriteMapList || GetCount() == 0) return;
  STextWriter out;
  if (!OpenTextFile(out, kMapListFile)) return;
  WriteMapListLine(out, "!include(\"Level.def\")");
  WriteMapListLine(out, "!LevelMapNet(s,s)");
  WriteTextCRLF(out, 1, "\n");
  for (int i = 0; i < GetCount(); ++i) {
    const NetLevelContent* entry = GetNetAt(i);
    if (!entry) continue;
    // Only the path and the mode name are written; the race number is not part of a line.
    WriteMapListLine(out, "LevelMapNet(\"" + entry->m_MapPath + "\",\"" + GetNetGameModeName(entry->m_NetGameMode) +
                              "\")");
  }
  WriteTextCRLF(out, 1, "\n");
  CloseTextFile(out);
}

void NetLevelsManager::SetFromListAndSave(const std::vector<const NetLevelContent*>& list) {
  SetFromList(list);
  SaveMapList();
}

void NetLevelsManager::GetMapTitleById(std::string& out, int32_t mapId) const {
  out.clear();
  for (const auto& entry : Catalogue().entries) {
    if (entry->m_MapId != mapId) continue;
    // The first entry with the id decides, whatever its mode. An unknown id leaves the text empty.
    entry->GetMapTitleText(out, true);
    return;
  }
}

void NetLevelsManager::GetBackgroundById(std::string& out, int32_t mapId) const {
  out.clear();
  for (const auto& entry : Catalogue().entries) {
    if (entry->m_MapId != mapId) continue;
    out = entry->GetNetBackgroundPicture();
    // Stops at the first entry with the id even if its picture name is empty.
    return;
  }
}

int32_t NetLevelsManager::FindMapIdByBackground(const std::string& name) const {
  for (const auto& entry : Catalogue().entries) {
    // The comparison is exact, including case, and the first entry with that picture gives the id.
    if (entry->GetNetBackgroundPicture() == name) return entry->m_MapId;
  }
  return -1;
}
