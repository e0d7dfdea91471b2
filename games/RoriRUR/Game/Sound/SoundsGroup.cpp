/*
 * Fills a map from sound name to recorded variants out of a script keyword's child lines, then
 * hands out one variant per request. Load adds to what the map already holds, so Clear comes first
 * when a set is to be replaced.
 */
#include "games/RoriRUR/Game/Sound/SoundsGroup.h"

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "platform/filesystem/fs.h"

void SoundsGroup::SetParams(float first, float low, float high) {
  m_Params[0] = first;
  m_Params[1] = low;
  m_Params[2] = high;
}

void SoundsGroup::Load(const ScriptRef& keyword) {
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (!child.IsKeyword("sound")) continue;
    const std::string name = child.GetString(0).c_str();
    const std::string stem = child.GetString(1).c_str();
    // The first line for a name creates its group; further lines with that name add variants to
    // it.
    RandomStringsGroup& variants = m_Sounds[name];
    const std::string ogg = stem + ".ogg";
    variants.Add(fs::exists(ogg) ? ogg : stem + ".wav");
  }
}

void SoundsGroup::Clear() {
  for (auto& [name, variants] : m_Sounds) variants.Clear();
  m_Sounds.clear();
}

std::string SoundsGroup::GetSound(const std::string& name) {
  auto found = m_Sounds.find(name);
  return found == m_Sounds.end() ? std::string() : found->second.Pick();
}

float SoundsGroup::GetRandomValue() const { return RandomFloatInRange(m_Params[1], m_Params[2]); }
