/*
 * Turns script words into key bytes, and reported values into stored ones. The race scripts fill
 * one shared list whose positions serve as the map bytes of keys, and the masks are read against
 * that list, so LoadStatisticsRaceList has to run before LoadStatisticMasks for race names in
 * masks to resolve. For a report, DeriveStatisticKey gives the key a mask updates, and
 * AggregateStatistic combines the value stored with the one reported.
 */
#include "race/Progression/Stats/StatisticKeys.h"

#include <cctype>
#include <limits>

#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Progression/RaceInfo.h"

namespace {

struct StatisticInfo {
  const char* name;
  StatisticAggregation aggregation;
};

// Rows stand in the order of StatisticId, because a statistic's number is used directly as the
// index here. The array length is fixed, so dropping a row would still compile and leave a null
// name at the end.
constexpr StatisticInfo kStatistics[kStatisticCount] = {
    {"RANKING_POINTS", kAggregateLargest},
    {"BEST_TIME", kAggregateSmallestNonZero},
    {"MAX_POINTS", kAggregateLargest},
    {"RACES_WON", kAggregateSum},
    {"RACES_SECOND", kAggregateSum},
    {"RACES_THIRD", kAggregateSum},
    {"RACES_ENTERED", kAggregateSum},
    {"RACES_FINISHED", kAggregateSum},
    {"RACES_WON_IN_ROW", kAggregateReplace},
    {"RACES_WON_IN_ROW_BEST", kAggregateReplace},
    {"NET_RACES_WON_IN_ROW_WITHOUT_CRASH", kAggregateReplace},
    {"TIME_TOTAL", kAggregateSum},
    {"TIME_ON_GROUND", kAggregateSum},
    {"TIME_IN_AIR", kAggregateSum},
    {"TRAVELLED_DIST", kAggregateSum},
    {"TRAVELLED_DIST_ON_GROUND", kAggregateSum},
    {"TRAVELLED_DIST_IN_AIR", kAggregateSum},
    {"BOOSTFEATS", kAggregateSum},
    {"BEST_JUMP", kAggregateLargest},
    {"ACE_PLAYS", kAggregateSum},
    {"RECHARGE", kAggregateSum},
    {"STUNTS", kAggregateSum},
    {"STUNT_POINTS", kAggregateSum},
    {"GATES", kAggregateSum},
    {"LANDING_ZONE", kAggregateSum},
    {"PERFECT_LANDING", kAggregateSum},
    {"NET_RACES_WON", kAggregateSum},
    {"NET_RACES_WON_FROM_DLC", kAggregateSum},
};

constexpr const char* kMaskScript = "Data/Logic/Statistic_Masks.scr";
constexpr int kRaceScripts = 8;

// Created on first use and shared by the whole process. An entry's position is its map byte, so
// reordering the list changes what existing keys mean.
std::vector<StatisticsRaceEntry>& RaceList() {
  static std::vector<StatisticsRaceEntry> races;
  return races;
}

// Only the word is raised to upper case, so the letter passed in must be upper case already. The
// cast matters because toupper is undefined for negative char values.
bool IsMaskWord(const std::string& word, char letter) {
  return word.size() == 1 && std::toupper(static_cast<unsigned char>(word[0])) == letter;
}

// Positions 0 to 3 are statistic, map, mode and player kind. X and S are mask words from position
// 1 on. An unknown map or mode gives 255, the same byte as X, but an unknown player kind gives
// kAnyPlayer (2), which DeriveStatisticKey matches like an ordinary value.
uint8_t PatternByte(const std::string& word, int position) {
  if (position > 0 && IsMaskWord(word, 'X')) return kStatisticAll;
  if (position > 0 && IsMaskWord(word, 'S')) return kStatisticEach;
  switch (position) {
    case 0:
      return StatisticFromName(word);
    case 1:
      return FindStatisticMapIndex(word);
    case 2: {
      const int mode = GameModeFromName(word);
      return mode < 0 ? kStatisticAll : static_cast<uint8_t>(mode);
    }
    default:
      return PlayerKindFromName(word);
  }
}

bool SameStatisticName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t c = 0; c < a.size(); ++c) {
    if (std::tolower(static_cast<unsigned char>(a[c])) != std::tolower(static_cast<unsigned char>(b[c]))) return false;
  }
  return true;
}

// With duplicate names the first entry wins. The cast to one byte loses nothing because
// ReadRaceScript stops at 255 entries, making 254 the highest index.
uint8_t StatisticListedRaceIndex(const std::string& name) {
  const std::vector<StatisticsRaceEntry>& races = RaceList();
  for (size_t i = 0; i < races.size(); ++i) {
    if (SameStatisticName(races[i].name, name)) return static_cast<uint8_t>(i);
  }
  return kStatisticAll;
}

// "Data/Maps/Quarry/Quarry_race_00.scr" lies in "Quarry".
std::string StatisticStartScriptFolder(const std::string& path) {
  // In the example the last separator is at 16 and the one before it at 9, so six characters are
  // taken from 10. A path with no folder gives an empty string.
  const size_t end = path.find_last_of("/\\");
  if (end == std::string::npos || end == 0) return std::string();
  const size_t begin = path.find_last_of("/\\", end - 1);
  const size_t first = begin == std::string::npos ? 0 : begin + 1;
  return path.substr(first, end - first);
}

// Appends to the list without clearing it, so races are numbered on from the script read before.
// Only the first DLCMask of a race counts; without one the mask stays 0.
void ReadRaceScript(const std::string& path) {
  std::vector<StatisticsRaceEntry>& races = RaceList();
  ScriptRef root = LoadScript(path.c_str());
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Race")) continue;
    if (races.size() >= kMaxStatisticRaces) {
      // A map index is one byte, and 255 means no race.
      CrashLogWarning("[Statistics] %s: more than %zu races, the rest are left out\n", path.c_str(),
                      kMaxStatisticRaces);
      break;
    }
    StatisticsRaceEntry entry{keyword.GetString(0).c_str(), 0};
    for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
      if (!child.IsKeyword("DLCMask")) continue;
      entry.dlcMask = child.GetInt(0);
      break;
    }
    races.push_back(std::move(entry));
  }
  root.Release();
}

}  // namespace

std::string GetStatisticName(int statistic) {
  return statistic >= 0 && statistic < kStatisticCount ? kStatistics[statistic].name : "UNKNOWN";
}

uint8_t StatisticFromName(const std::string& name) {
  for (int i = 0; i < kStatisticCount; ++i) {
    if (name == kStatistics[i].name) return static_cast<uint8_t>(i);
  }
  return kStatisticAll;
}

// An unknown statistic falls under replace, so AggregateStatistic returns the reported value for
// it.
StatisticAggregation GetStatisticAggregation(int statistic) {
  return statistic >= 0 && statistic < kStatisticCount ? kStatistics[statistic].aggregation : kAggregateReplace;
}

uint32_t AggregateStatistic(int statistic, uint32_t stored, uint32_t reported) {
  switch (GetStatisticAggregation(statistic)) {
    case kAggregateReplace:
      return reported;
    case kAggregateSmallestNonZero:
      // A stored 0 means no value yet, and a reported 0 never displaces a real one: 0 then 5000
      // gives 5000, 5000 then 0 stays 5000, 5000 then 4800 gives 4800.
      return stored == 0 || (reported != 0 && reported < stored) ? reported : stored;
    case kAggregateLargest:
      return reported > stored ? reported : stored;
    case kAggregateSum:
      // Sums stop at the largest value instead of wrapping. Comparing with the room left avoids
      // the overflow itself: stored 4294967290 leaves room for 5, so a reported 10 gives
      // 4294967295.
      return reported > std::numeric_limits<uint32_t>::max() - stored ? std::numeric_limits<uint32_t>::max()
                                                                      : stored + reported;
  }
  return stored;
}

uint8_t PlayerKindFromName(const std::string& name) {
  if (name == "SPlayer") return kSinglePlayer;
  if (name == "MPlayer") return kMultiPlayer;
  return kAnyPlayer;
}

// Each byte is copied, widened to 255 or required to match. Pattern {3, 255, 254, 254} turns the
// reported key 0x00000703 (statistic 3, map 7) into 0x0000FF03, the total over all maps. A report
// of statistic 4 fails on the first byte, and derived is left untouched.
bool DeriveStatisticKey(const StatisticMask& mask, StatisticKey reported, StatisticKey& derived) {
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) {
    const uint8_t pattern = mask.pattern[i];
    const uint8_t value = StatisticKeyByte(reported, i);
    if (pattern == kStatisticEach) {
      bytes[i] = value;
    } else if (pattern == kStatisticAll) {
      bytes[i] = kStatisticAll;
    } else if (pattern == value) {
      bytes[i] = value;
    } else {
      return false;
    }
  }
  derived = MakeStatisticKey(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// ---- the race list ----

size_t LoadStatisticsRaceList() {
  // Clearing first keeps a second load from adding every race again. The fixed order of the
  // scripts, base races first, settles the numbering.
  RaceList().clear();
  for (int n = 0; n < kRaceScripts; ++n) {
    ReadRaceScript(n == 0 ? std::string("Races.scr") : "Races_DLC_" + std::to_string(n) + ".scr");
  }
  return RaceList().size();
}

const std::vector<StatisticsRaceEntry>& GetStatisticsRaceList() { return RaceList(); }

void MakeStatisticMapName(std::string& name) {
  for (char separator : {'/', '\\'}) {
    const size_t last = name.rfind(separator);
    if (last != std::string::npos) name.erase(0, last + 1);
  }
  // "mp_" + at least one letter + "_" + a two-digit number; anything shorter
  // has no name to rebuild.
  constexpr size_t kShortest = 7;
  if (name.size() < kShortest || name.compare(0, 2, "mp") != 0) return;
  std::string rebuilt(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[3]))));
  // Takes what lies between the first letter and the last three characters: "mp_quarry_03" has 12
  // characters, so 5 are taken from position 4, giving "Quarry 3". Below seven characters the
  // unsigned length would wrap round.
  rebuilt += name.substr(4, name.size() - 3 - 4);
  rebuilt += ' ';
  rebuilt += name.back();
  name = std::move(rebuilt);
}

void LowerStatisticMapName(std::string& name) {
  if (name == "ANY" || name == "S" || name == "X") return;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

uint8_t FindStatisticMapIndex(const std::string& name) {
  std::string wanted = name;
  MakeStatisticMapName(wanted);
  // A path ending in a separator leaves nothing. Without this return, an empty name would equal
  // the empty folder of a race whose start script has none.
  if (wanted.empty()) return kStatisticAll;
  const uint8_t listed = StatisticListedRaceIndex(wanted);
  if (listed != kStatisticAll) return listed;
  // A network race reports its map ("Quarry"), which the list holds under
  // the name of the race ridden on that map ("zambia_quarry"): the first
  // race of the game logics whose level lies in the map's folder.
  for (const IKelvoLogicRecord* logic : g_KelvoLogic.logic) {
    for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
      const RaceInfo* race = logic->GetRace(i);
      if (!race || !SameStatisticName(StatisticStartScriptFolder(race->m_StartScript), wanted)) continue;
      const uint8_t index = StatisticListedRaceIndex(race->GetName());
      // A race ridden on the map but absent from the list does not end the search; a later race in
      // the same folder may still be listed.
      if (index != kStatisticAll) return index;
    }
  }
  return kStatisticAll;
}

std::string GetStatisticMapName(int index) {
  const std::vector<StatisticsRaceEntry>& races = RaceList();
  return index >= 0 && static_cast<size_t>(index) < races.size() ? races[static_cast<size_t>(index)].name : "";
}

// ---- the masks ----

std::vector<StatisticMask> LoadStatisticMasks() {
  std::vector<StatisticMask> masks;
  ScriptRef root = LoadScript(kMaskScript);
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Statistic")) continue;
    StatisticMask mask;
    // The fourth word is not part of the key.
    constexpr int kWordOf[4] = {0, 1, 2, 4};
    // Words 0, 1, 2 and 4 fill the pattern and word 5 is the size: BEST_TIME, X, S, a skipped
    // word, SPlayer and 4 give {1, 255, 254, 0} with size 4.
    for (int i = 0; i < 4; ++i) mask.pattern[i] = PatternByte(keyword.GetString(kWordOf[i]).c_str(), i);
    const int32_t size = keyword.GetInt(5);
    if (size < 1 || size > 4) {
      // The store writes 1 to 4 bytes a value; any other width would shift
      // every value after it.
      CrashLogWarning("[Statistics] %s: mask of %s with size %d refused\n", kMaskScript, keyword.GetString(0).c_str(),
                      static_cast<int>(size));
      continue;
    }
    mask.size = static_cast<int16_t>(size);
    masks.push_back(mask);
  }
  root.Release();
  return masks;
}
