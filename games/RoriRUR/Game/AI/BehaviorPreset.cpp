/*
 * Fills a set of AI fight multipliers from script files and keeps what was read in two
 * process-wide maps, one for the base kind and one for aircraft. Load looks in the map of its own
 * kind, otherwise reads through a preset the factory makes, and then copies the values into the
 * asking object. The maps own their presets until ClearBehaviorPresetCache deletes them.
 */
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"

#include <array>
#include <utility>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"

namespace {
constexpr const char* kBehaviorPresetFile = "BehaviorPreset.scr";
constexpr std::array<const char*, 5> kPresetNames = {"Standard", "Rusher", "Defender", "Sniper", "Retreater"};

// Made on the first call and never destroyed, so no exit-time destructor can run ahead of a late
// caller.
BehaviorPreset::Cache& BaseCache() {
  static auto* cache = new BehaviorPreset::Cache;
  return *cache;
}

BehaviorPreset::Cache& AircraftCache() {
  static auto* cache = new BehaviorPreset::Cache;
  return *cache;
}

// A parameter of integer kind gives 0 too, and ReadFile then multiplies the member down to 0
// instead of leaving its default.
float FloatOrZero(const ScriptRef& keyword) {
  const CWVPARSE_PARAM* param = keyword.Get()->Param(0);
  return param && param->kind == CWVPARSE_KIND_FLOAT ? keyword.GetFloat(0) : 0.0f;
}

void Clear(BehaviorPreset::Cache& cache) {
  for (auto& [index, preset] : cache) delete preset;
  cache.clear();
}
}  // namespace

void BehaviorPreset::SetDefaults() {
  m_OptimalDistanceMod = m_FightNodeStayTimeMod = m_ShotsNumMod = m_RunToPlayerProbMod = 1.0f;
  m_FlankProbMod = m_SeekEnemyProbMod = m_EnemyTooFarDistMod = 1.0f;
  m_AllowDistanceFromInitialFightNode = false;
}

void AircraftBehaviorPreset::SetAircraftDefaults() {
  m_OptimalDistanceMod = 6.0f;
  m_FightNodeStayTimeMod = 1.0f;
  m_ShotsNumMod = 0.0f;
  m_RunToPlayerProbMod = 1.0f;
  m_FlankProbMod = 0.0f;
  m_SeekEnemyProbMod = 2.0f;
  m_EnemyTooFarDistMod = 5.0f;
  m_AllowDistanceFromInitialFightNode = false;
}

BehaviorPreset::Cache& BehaviorPreset::GetCache() const { return BaseCache(); }
BehaviorPreset::Cache& AircraftBehaviorPreset::GetCache() const { return AircraftCache(); }

// Index 1 gives "RusherBehaviorPreset.scr"; -1 and 5 give "BehaviorPreset.scr".
std::string BehaviorPreset::FileNameOf(int index) {
  if (index < 0 || index >= static_cast<int>(kPresetNames.size())) return kBehaviorPresetFile;
  return std::string(kPresetNames[static_cast<size_t>(index)]) + kBehaviorPresetFile;
}

void BehaviorPreset::CopyValues(const BehaviorPreset& other) {
  m_OptimalDistanceMod = other.m_OptimalDistanceMod;
  m_FightNodeStayTimeMod = other.m_FightNodeStayTimeMod;
  m_ShotsNumMod = other.m_ShotsNumMod;
  m_RunToPlayerProbMod = other.m_RunToPlayerProbMod;
  m_FlankProbMod = other.m_FlankProbMod;
  m_SeekEnemyProbMod = other.m_SeekEnemyProbMod;
  m_EnemyTooFarDistMod = other.m_EnemyTooFarDistMod;
  m_AllowDistanceFromInitialFightNode = other.m_AllowDistanceFromInitialFightNode;
}

void BehaviorPreset::ReadFile(const std::string& path) {
  ScriptRef root = LoadScript(path.c_str());
  const std::array<std::pair<const char*, float*>, 7> multipliers = {{
      {"OptimalDistanceMod", &m_OptimalDistanceMod},
      {"FightNodeStayTimeMod", &m_FightNodeStayTimeMod},
      {"ShotsNumMod", &m_ShotsNumMod},
      {"RunToPlayerProbMod", &m_RunToPlayerProbMod},
      {"FlankProbMod", &m_FlankProbMod},
      {"SeekEnemyProbMod", &m_SeekEnemyProbMod},
      {"EnemyTooFarDistMod", &m_EnemyTooFarDistMod},
  }};
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("AllowDistanceFromInitialFightNode")) {
      const CWVPARSE_PARAM* param = keyword.Get()->Param(0);
      m_AllowDistanceFromInitialFightNode = param && param->kind == CWVPARSE_KIND_INT && keyword.GetInt(0) == 1;
      continue;
    }
    for (const auto& [name, member] : multipliers) {
      // The file scales what the member already holds, so the defaults must be set first:
      // OptimalDistanceMod 0.5 gives 0.5 in a base preset but 6.0 * 0.5 = 3.0 in an aircraft one.
      if (keyword.IsKeyword(name)) *member *= FloatOrZero(keyword);
    }
  }
  root.Release();
}

void BehaviorPreset::Load(IBehaviorPresetFactory* owner, int index) {
  Cache& cache = GetCache();
  if (auto found = cache.find(index); found != cache.end()) {
    CopyValues(*found->second);
    return;
  }
  BehaviorPreset* made = owner ? owner->CreateBehaviorPreset() : nullptr;
  if (!made) {
    Init();
    ReadFile(FileNameOf(index));
    return;
  }
  // The made preset's kind decides which store keeps it.
  BehaviorPreset*& kept = made->GetCache()[index];
  // The search above used this object's own store, so a base preset loading for an aircraft owner
  // can miss there and still find the entry here. The new object is then surplus. For a new index,
  // operator[] has just inserted a null.
  if (kept) {
    delete made;
  } else {
    made->Init();
    made->ReadFile(FileNameOf(index));
    kept = made;
  }
  CopyValues(*kept);
}

void ClearBehaviorPresetCache() {
  Clear(BaseCache());
  Clear(AircraftCache());
}
