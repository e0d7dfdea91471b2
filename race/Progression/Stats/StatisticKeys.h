#pragma once
// The statistics vocabulary: the 28 statistics and how each aggregates, the
// four-byte keys values are stored under, the masks that decide which keys a
// report updates, and the race list that numbers the maps.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kStatisticCount = 28;
// In a key: aggregated over every value of the byte; as a map index: no race.
inline constexpr uint8_t kStatisticAll = 255;
// In a mask: the derived key keeps the reported byte.
inline constexpr uint8_t kStatisticEach = 254;
inline constexpr size_t kMaxStatisticRaces = 255;

enum StatisticId : uint8_t {
  STAT_RANKING_POINTS = 0,
  STAT_BEST_TIME = 1,
  STAT_MAX_POINTS = 2,
  STAT_RACES_WON = 3,
  STAT_RACES_SECOND = 4,
  STAT_RACES_THIRD = 5,
  STAT_RACES_ENTERED = 6,
  STAT_RACES_FINISHED = 7,
  STAT_RACES_WON_IN_ROW = 8,
  STAT_RACES_WON_IN_ROW_BEST = 9,
  STAT_NET_RACES_WON_IN_ROW_WITHOUT_CRASH = 10,
  STAT_TIME_TOTAL = 11,
  STAT_TIME_ON_GROUND = 12,
  STAT_TIME_IN_AIR = 13,
  STAT_TRAVELLED_DIST = 14,
  STAT_TRAVELLED_DIST_ON_GROUND = 15,
  STAT_TRAVELLED_DIST_IN_AIR = 16,
  STAT_BOOSTFEATS = 17,
  STAT_BEST_JUMP = 18,
  STAT_ACE_PLAYS = 19,
  STAT_RECHARGE = 20,
  STAT_STUNTS = 21,
  STAT_STUNT_POINTS = 22,
  STAT_GATES = 23,
  STAT_LANDING_ZONE = 24,
  STAT_PERFECT_LANDING = 25,
  STAT_NET_RACES_WON = 26,
  STAT_NET_RACES_WON_FROM_DLC = 27,
};

enum StatisticPlayerKind : uint8_t { kSinglePlayer = 0, kMultiPlayer = 1, kAnyPlayer = 2 };

// The rule an update applies to a stored value.
enum StatisticAggregation : int8_t {
  kAggregateReplace = -1,
  kAggregateSmallestNonZero = 2,
  kAggregateLargest = 3,
  kAggregateSum = 4,
};

std::string GetStatisticName(int statistic);
// Exact; 255 when no statistic has the name.
uint8_t StatisticFromName(const std::string& name);
StatisticAggregation GetStatisticAggregation(int statistic);
uint32_t AggregateStatistic(int statistic, uint32_t stored, uint32_t reported);
// "SPlayer", "MPlayer", "SandMPlayer"; any other name is both.
uint8_t PlayerKindFromName(const std::string& name);

// Statistic, map index, game mode, player kind, low byte first.
using StatisticKey = uint32_t;
inline StatisticKey MakeStatisticKey(uint8_t statistic, uint8_t map, uint8_t mode, uint8_t kind) {
  return static_cast<uint32_t>(statistic) | static_cast<uint32_t>(map) << 8 | static_cast<uint32_t>(mode) << 16 |
         static_cast<uint32_t>(kind) << 24;
}
inline uint8_t StatisticKeyByte(StatisticKey key, int index) { return static_cast<uint8_t>(key >> (8 * index)); }

struct StatisticMask {
  uint8_t pattern[4] = {kStatisticAll, kStatisticAll, kStatisticAll, kStatisticAll};
  int16_t size = 0;  // bytes a stored value of its keys takes, 1 to 4
};

// The key the mask derives from a reported one; false when the mask does not
// apply to it.
bool DeriveStatisticKey(const StatisticMask& mask, StatisticKey reported, StatisticKey& derived);

// ---- the statistics race list ----

struct StatisticsRaceEntry {
  std::string name;
  int32_t dlcMask = 0;
};

// "Races.scr" and "Races_DLC_1.scr" to "Races_DLC_7.scr"; the count read.
size_t LoadStatisticsRaceList();
const std::vector<StatisticsRaceEntry>& GetStatisticsRaceList();
// A level path or map name as the race list spells it: the last path
// component; a multiplayer "mp_<name>_<nn>" becomes "<Name> <n>".
void MakeStatisticMapName(std::string& name);
// Lower case, except the mask words "ANY", "S" and "X".
void LowerStatisticMapName(std::string& name);
// The race list's number of a race or map name, ignoring case; a map the
// list does not name finds the race of the game logics ridden on it (whose
// level lies in the map's folder). 255 for none.
uint8_t FindStatisticMapIndex(const std::string& name);
std::string GetStatisticMapName(int index);

// "Data/Logic/Statistic_Masks.scr", in file order; masks of a size the store
// cannot write are refused.
std::vector<StatisticMask> LoadStatisticMasks();
