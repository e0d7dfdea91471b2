/*
 * Turns a difficulty index into AI multipliers read from a script file. A request looks in a
 * static cache first and, on a miss, loads the file named for the skill and files the result, so
 * later requests get the same object. The cache owns its presets through two containers that must
 * stay in step: the buckets serve lookup, the ordered list serves deletion. Clearing deletes the
 * presets, so a reference handed out earlier must not be used after it.
 */
#include "games/RoriRUR/Game/AI/SkillPreset.h"

#include <utility>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"

namespace {
constexpr const char* kSkillPresetFile = "SkillPreset.scr";
constexpr std::array<const char*, 3> kSkillPresetNames = {"Normal", "Easy", "Hard"};

float SkillFloatOrZero(const ScriptRef& keyword) {
  const CWVPARSE_PARAM* param = keyword.Get()->Param(0);
  return param && param->kind == CWVPARSE_KIND_FLOAT ? keyword.GetFloat(0) : 0.0f;
}
}  // namespace

std::string SkillPreset::FileNameOf(int skill) {
  if (skill < 0 || skill >= static_cast<int>(kSkillPresetNames.size())) return kSkillPresetFile;
  return std::string(kSkillPresetNames[static_cast<size_t>(skill)]) + kSkillPresetFile;
}

void SkillPreset::Load(const std::string& fileName) {
  ScriptRef root = LoadScript(fileName.c_str());
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("ShotDeviationMod")) m_ShotDeviationMod = SkillFloatOrZero(keyword);
    if (keyword.IsKeyword("MovementSpeedMod")) m_MovementSpeedMod = SkillFloatOrZero(keyword);
  }
  root.Release();
}

const SkillPreset& SkillPreset::ForSkill(int skill) {
  SkillPresetCache& cache = GetSkillPresetCache();
  if (SkillPreset* kept = cache.Find(skill)) return *kept;
  auto* made = new SkillPreset;
  made->Load(FileNameOf(skill));
  cache.Insert(skill, made);
  return *made;
}

size_t SkillPresetCache::BucketOf(int skill) {
  const auto k = static_cast<uint32_t>(skill);
  // Adds the four bytes and keeps the low eight bits: skills 0 to 2 land in buckets 0 to 2, while
  // 256 gives 256 + 1 = 257 and lands in bucket 1.
  return (k + (k >> 8) + (k >> 16) + (k >> 24)) & 0xFFu;
}

SkillPreset* SkillPresetCache::Find(int skill) const {
  for (const Entry& entry : m_Buckets[BucketOf(skill)]) {
    if (entry.skill == skill) return entry.preset;
  }
  return nullptr;
}

void SkillPresetCache::Insert(int skill, SkillPreset* preset) {
  m_Buckets[BucketOf(skill)].push_back({skill, preset});
  m_Order.push_back({skill, preset});
}

void SkillPresetCache::Clear() {
  for (const Entry& entry : m_Order) delete entry.preset;
  m_Order.clear();
  for (auto& bucket : m_Buckets) bucket.clear();
}

SkillPresetCache& GetSkillPresetCache() {
  static auto* cache = new SkillPresetCache;
  return *cache;
}

void ClearSkillPresetCache() { GetSkillPresetCache().Clear(); }
