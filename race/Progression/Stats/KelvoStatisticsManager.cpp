/*
 * Keeps the player's counters in one map whose keys pack statistic, map, mode and player kind. A
 * report by name becomes a statistic byte, race results also take the running race's map, mode and
 * kind, and UpdateMapStatistic then lets each matching mask derive a key whose value is
 * aggregated. The masks must be loaded before reports arrive, since a masked report without them
 * stores nothing. A stored report clears m_Clean, which lets a later Commit request the save.
 */
#include "race/Progression/Stats/KelvoStatisticsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "race/Track/Script/TrackRaceFaces.h"

CRTTIGameScript<KelvoStatisticsManager> KelvoStatisticsManager::s_RTTI("KelvoStatisticsManager",
                                                                       KelvoStatisticsManager::kClassId,
                                                                       &NoRTTIFields, &GameObject::s_RTTI);

namespace {

constexpr const char* kRankingPointsScript = "Data/Logic/RankingPointsRef.scr";

// What a race reports at its end belongs to its map, mode and kind of play;
// what happens during it counts towards the totals only.
bool IsRaceResult(int statistic) {
  switch (statistic) {
    case STAT_BOOSTFEATS:
    case STAT_ACE_PLAYS:
    case STAT_RECHARGE:
    case STAT_STUNTS:
    case STAT_STUNT_POINTS:
    case STAT_GATES:
    case STAT_LANDING_ZONE:
    case STAT_PERFECT_LANDING:
      return false;
    // A statistic not listed above is treated as a race result, so a new in-race counter has to be
    // added to the list.
    default:
      return true;
  }
}

uint32_t ToValue(float value) {
  // The negated test also catches NaN, which fails every ordered comparison. Fractions are dropped
  // further down, so 2.9 becomes 2.
  if (!(value > 0.0f)) return 0;
  // As a float this limit rounds to 4294967296; casting a value that large to 32 bits would be
  // undefined.
  if (value >= 4294967295.0f) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

// The kind of play of the race running now.
uint8_t CurrentPlayerKind() { return g_pGame && g_pGame->IsNetGame() ? kMultiPlayer : kSinglePlayer; }

// The race's name, else its level's file name without folder or extension.
std::string RaceMapName(const GameModeKelvo& mode) {
  std::string name = mode.GetStatisticsMapName();
  const ILevel* level = name.empty() ? mode.GetLevel() : nullptr;
  if (level && level->GetLevelFileName()) {
    name = level->GetLevelFileName();
    MakeStatisticMapName(name);
    // Only the last extension goes. Without a dot, rfind returns npos and substr keeps the whole
    // name.
    name = name.substr(0, name.rfind('.'));
  }
  return name;
}

// An out-of-range mode becomes kStatisticAll because a plain cast would pass for a real mode: 256
// would turn into 0.
uint8_t ModeByte(int mode) { return mode < 0 || mode > 255 ? kStatisticAll : static_cast<uint8_t>(mode); }

}  // namespace

void KelvoStatisticsManager::OnCreate() {
  GameObject::OnCreate();
  m_Values.clear();
  m_StoredKeys.clear();
  m_StoredSizes.clear();
  LoadMasks();
  LoadRankingPointsReference();
}

void KelvoStatisticsManager::OnDestroy() {
  m_Masks.clear();
  GameObject::OnDestroy();
}

void KelvoStatisticsManager::LoadMasks() { m_Masks = LoadStatisticMasks(); }

void KelvoStatisticsManager::LoadRankingPointsReference() {
  m_RankingPoints.clear();
  ScriptRef root = LoadScript(kRankingPointsScript);
  for (ScriptRef map = root; map; map = map.Next()) {
    if (!map.IsKeyword("Map")) continue;
    for (ScriptRef mode = map.Child(); mode; mode = mode.Next()) {
      if (!mode.IsKeyword("Mode")) continue;
      for (ScriptRef mutator = mode.Child(); mutator; mutator = mutator.Next()) {
        if (!mutator.IsKeyword("Mutator")) continue;
        // Flattens the three script levels into one row per mutator, repeating the map and mode
        // names; a mode without mutators adds no row. The rows hold their own strings, so they
        // outlast the release of the script.
        m_RankingPoints.push_back(RankingPointsReference{map.GetString(0).c_str(), mode.GetString(0).c_str(),
                                                         mutator.GetString(0).c_str(), mutator.GetInt(1)});
      }
    }
  }
  root.Release();
}

// ---- values ----

uint32_t KelvoStatisticsManager::GetMapStatistic(int statistic, const std::string& map, uint8_t mode,
                                                 uint8_t kind) const {
  std::string name = map;
  LowerStatisticMapName(name);
  MakeStatisticMapName(name);
  const StatisticKey key = MakeStatisticKey(static_cast<uint8_t>(statistic), FindStatisticMapIndex(name), mode, kind);
  const auto found = m_Values.find(key);
  // A key that was never stored reads as 0, the same as one stored with 0.
  return found == m_Values.end() ? 0 : found->second;
}

// Answers from the exact total where one is asked for or the statistic does not sum, then from a
// stored total of the kind, and only then by adding up the detailed values.
uint32_t KelvoStatisticsManager::GetStatistic(int statistic, uint8_t kind) const {
  const auto id = static_cast<uint8_t>(statistic);
  const StatisticKey total = MakeStatisticKey(id, kStatisticAll, kStatisticAll, kind);
  if (kind == kStatisticAll || GetStatisticAggregation(statistic) != kAggregateSum) {
    return GetMapStatistic(statistic, "", kStatisticAll, kind);
  }
  if (const auto kept = m_Values.find(total); kept != m_Values.end()) return kept->second;
  // A counter whose masks keep no total of one player kind (races finished
  // are kept per race, mode and kind) is the sum of what they do keep for
  // that kind; adding a total mask instead would change the stored layout.
  const StatisticKey sample = MakeStatisticKey(id, 0, 0, kind);
  // If a mask would produce this total, its absence from the map means nothing was reported yet,
  // so the answer is 0 and no sum is made.
  for (const StatisticMask& mask : m_Masks) {
    StatisticKey derived = 0;
    if (DeriveStatisticKey(mask, sample, derived) && derived == total) return 0;
  }
  uint32_t sum = 0;
  for (const auto& [key, value] : m_Values) {
    if (StatisticKeyByte(key, 0) != id || StatisticKeyByte(key, 3) != kind) continue;
    // Collapsed keys are subtotals of detailed ones. With 5 and 3 stored for two modes of a map
    // and 8 for the map itself, adding all of them would give 16 instead of 8.
    if (StatisticKeyByte(key, 1) == kStatisticAll || StatisticKeyByte(key, 2) == kStatisticAll) continue;
    sum += value;
  }
  return sum;
}

// Loading comes back into this method with useMasks false for the stored keys it reads.
// BindToCurrentPlayer sets m_PlayerName before it loads, so the player check passes then and
// binding does not start over.
void KelvoStatisticsManager::UpdateMapStatistic(uint32_t value, int statistic, const std::string& map, uint8_t mode,
                                                uint8_t kind, bool useMasks) {
  // Playback holds back what the replayed race reports, never a load.
  if (useMasks && CurrentRaceMode() && IsReplayPlayingBack()) return;
  // Bound first: the binding's load reads the race list the map is found in.
  if (!IsCurrentPlayer()) BindToCurrentPlayer();
  std::string name = map;
  MakeStatisticMapName(name);
  const StatisticKey reported =
      MakeStatisticKey(static_cast<uint8_t>(statistic), FindStatisticMapIndex(name), mode, kind);
  if (!useMasks) {
    // Stored keys have already been through the masks, so the value is set without aggregation,
    // hooks or marking the statistics as changed.
    m_Values[reported] = value;
    return;
  }
  for (size_t i = 0; i < m_Masks.size(); ++i) {
    StatisticKey derived = 0;
    if (!DeriveStatisticKey(m_Masks[i], reported, derived)) continue;
    const auto found = m_Values.find(derived);
    if (found == m_Values.end()) {
      // The first value is stored as reported, there being no earlier one to combine it with.
      m_Values.emplace(derived, value);
    } else {
      found->second = AggregateStatistic(statistic, found->second, value);
    }
    // Runs after the value is stored, so the achievement checks it sets off can see the new count.
    RunStatisticHook(statistic);
    m_Clean = false;
  }
}

void KelvoStatisticsManager::UpdateModeStatistic(uint32_t value, int statistic, uint8_t mode, uint8_t kind) {
  UpdateMapStatistic(value, statistic, "", mode, kind, true);
}

void KelvoStatisticsManager::UpdateStatistic(uint32_t value, int statistic) {
  UpdateMapStatistic(value, statistic, "", kStatisticAll, kAnyPlayer, true);
}

void KelvoStatisticsManager::RunStatisticHook(int statistic) {
  // Gates, landing zones and perfect landings are stunts too.
  if (statistic == STAT_GATES || statistic == STAT_LANDING_ZONE || statistic == STAT_PERFECT_LANDING) {
    // This re-enters the update and hook, but only one level deep, since STAT_STUNTS is not among
    // the three. The stunt achievements are thus told before those of the gate or landing.
    UpdateStatistic(1, STAT_STUNTS);
  }
  // The cast also gives null when there is no manager, and statistics then count without
  // achievements.
  auto* achievements = dynamic_cast<CAchievementsManager*>(g_KelvoManagers.achievementsManager);
  if (!achievements) return;
  switch (statistic) {
    case STAT_ACE_PLAYS: achievements->OnAcePlaysChanged(); break;
    case STAT_RECHARGE: achievements->OnRechargesChanged(); break;
    case STAT_STUNTS: achievements->OnStuntsChanged(); break;
    case STAT_GATES: achievements->OnGatesChanged(); break;
    case STAT_LANDING_ZONE: achievements->OnLandingZonesChanged(); break;
    case STAT_PERFECT_LANDING: achievements->OnPerfectLandingsChanged(); break;
    default: break;
  }
}

// ---- the race modes' reports ----

void KelvoStatisticsManager::ReportByName(const char* name, uint32_t value) {
  const uint8_t statistic = StatisticFromName(name ? name : "");
  // A name the table does not know changes nothing.
  if (statistic == kStatisticAll) return;
  const GameModeKelvo* mode = CurrentRaceMode();
  // Outside a race there is no map or mode to file a result under, so even a race result goes to
  // the totals.
  if (!mode || !IsRaceResult(statistic)) {
    UpdateStatistic(value, statistic);
    return;
  }
  UpdateMapStatistic(value, statistic, RaceMapName(*mode), ModeByte(mode->GetStatisticsModeByte()), CurrentPlayerKind(),
                     true);
}

float KelvoStatisticsManager::GetStatistic(const char* name) const {
  const uint8_t statistic = StatisticFromName(name ? name : "");
  if (statistic == kStatisticAll) return 0.0f;
  // A float holds whole numbers exactly only up to 16777216; larger counters may come back
  // rounded.
  return static_cast<float>(GetStatistic(statistic, kStatisticAll));
}

void KelvoStatisticsManager::AddStatistic(const char* name, float amount) {
  const uint8_t statistic = StatisticFromName(name ? name : "");
  if (statistic == kStatisticAll) return;
  // A counter that replaces its value (the winning streaks) adds by writing
  // its total plus the amount.
  if (GetStatisticAggregation(statistic) == kAggregateReplace) {
    // With 4 stored, adding 1 reports 5, which replaces the 4. A negative amount lowers the value,
    // but not below 0.
    ReportByName(name, ToValue(static_cast<float>(GetStatistic(statistic, kStatisticAll)) + amount));
    return;
  }
  // Only the amount is reported, as the aggregation combines it with the stored value: for a sum,
  // reporting 4 + 1 on top of 4 would make 9. A negative amount is reported as 0.
  ReportByName(name, ToValue(amount));
}

// The value is still a report and follows the statistic's aggregation: for a summing one, 5 stored
// and 3 set make 8.
void KelvoStatisticsManager::SetStatistic(const char* name, float value) { ReportByName(name, ToValue(value)); }

void KelvoStatisticsManager::SetMapStatistic(const std::string& map, int mode, const char* name, float value) {
  const uint8_t statistic = StatisticFromName(name ? name : "");
  if (statistic == kStatisticAll) return;
  // Map and mode come from the caller, but the kind of play is that of the game running now.
  UpdateMapStatistic(ToValue(value), statistic, map, ModeByte(mode), CurrentPlayerKind(), true);
}

void KelvoStatisticsManager::AddMutatorMapStatistic(const std::string& map, int mode, const std::string& mutatorKey,
                                                    const char* name, float amount) {
  // A key has no byte for the mutators: the race counts under its map.
  (void)mutatorKey;
  SetMapStatistic(map, mode, name, amount);
}

float KelvoStatisticsManager::GetMapStatistic(const std::string& map, int mode, const char* name) const {
  const uint8_t statistic = StatisticFromName(name ? name : "");
  if (statistic == kStatisticAll) return 0.0f;
  // Asks for the key with the kind collapsed, so values stored only under single or multiplayer
  // are not found here.
  return static_cast<float>(GetMapStatistic(statistic, map, ModeByte(mode), kStatisticAll));
}
