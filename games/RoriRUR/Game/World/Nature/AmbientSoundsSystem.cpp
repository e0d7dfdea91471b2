/*
 * Turns the script's sets into weighted candidate lists in three stages. LoadSets reads the sets
 * and gives each pattern name an index; BuildKindTables combines their weights with the owner's
 * weights for each mesh kind; the Collect methods scale those by the object counts and the present
 * daylight and weather. The index ties the stages together, so SetOwner and LoadSets must come
 * before BuildKindTables, and the tables must be built again after the sets are reloaded. One-shot
 * sounds and loops run side by side with separate name lists, so an index from one means nothing
 * in the other.
 */
#include "games/RoriRUR/Game/World/Nature/AmbientSoundsSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/TimeAndWeatherController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/simple_objects.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<AmbientSoundsSystem> AmbientSoundsSystem::s_RTTI("AmbientSoundsSystem", AmbientSoundsSystem::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

namespace {

std::string AmbientLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string AmbientText(const ScriptRef& keyword, int n) { return std::string(keyword.GetString(n).c_str()); }

int AmbientFind(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The factor falls to 0 at both ends of a window, so a set meant for the
// clear sky or full daylight reaches a little past 0 or 1; a window beyond
// that margin, upside down or not a number is a broken entry: the set stays
// out, told once.
constexpr float kAmbientWindowLow = -0.5f, kAmbientWindowHigh = 1.5f;

template <class Set>
bool AmbientWindowFits(const Set& set) {
  // Both comparisons are false for a NaN, so this test also refuses windows that are not numbers.
  // A window whose two ends are equal passes.
  const auto inside = [](float v) { return v >= kAmbientWindowLow && v <= kAmbientWindowHigh; };
  return inside(set.minWeather) && inside(set.maxWeather) && inside(set.minDaylight) && inside(set.maxDaylight) &&
         set.minWeather <= set.maxWeather && set.minDaylight <= set.maxDaylight;
}

template <class Set>
bool AmbientReadSet(const ScriptRef& keyword, Set& set) {
  // Names are kept in lower case, and the owner is later asked for its weights under that
  // spelling.
  set.name = AmbientLower(AmbientText(keyword, 0));
  if (set.name.empty()) return false;
  // The script gives daylight first and weather second, the reverse of the order in the struct. On
  // false the set may be partly filled, so the caller has to drop it.
  set.minDaylight = keyword.GetFloat(1);
  set.maxDaylight = keyword.GetFloat(2);
  set.minWeather = keyword.GetFloat(3);
  set.maxWeather = keyword.GetFloat(4);
  if (!AmbientWindowFits(set)) {
    CrashLogWarning("[Ambient] %s: set %s has a window past [-0.5, 1.5] or upside down; left out\n", AmbientSoundsSystem::kScriptPath,
                    set.name.c_str());
    return false;
  }
  return true;
}

// The pattern's index in the names, added when new; -1 for a name refused.
template <class Find>
int AmbientPattern(std::vector<std::string>& names, const std::string& written, Find find) {
  if (written.size() > AmbientSoundsSystem::kMaxPatternName) {
    CrashLogWarning("[Ambient] %s: a pattern name of %zu characters is too long; entry left out\n",
                    AmbientSoundsSystem::kScriptPath, written.size());
    return -1;
  }
  const std::string name = AmbientLower(written);
  // The callback must search the same list that is passed as names; otherwise the index found and
  // the index added would belong to different lists.
  int index = find(name);
  if (index < 0) {
    names.push_back(name);
    index = static_cast<int>(names.size()) - 1;
  }
  return index;
}

// The pointer leads into the vector and is good only until the next push_back, so callers use it
// at once. A linear search also keeps each pattern to one entry per list.
template <class Entry>
Entry* AmbientEntryOf(std::vector<Entry>& list, int pattern) {
  for (Entry& entry : list) {
    if (entry.pattern == pattern) return &entry;
  }
  return nullptr;
}

}  // namespace

void AmbientSoundsSystem::LoadSets() {
  // Emptied before the script is opened, so a script that fails to load leaves no sets instead of
  // the old ones.
  m_SoundPatterns.clear();
  m_SoundSets.clear();
  m_LoopPatterns.clear();
  m_LoopSets.clear();
  ScriptRef root = LoadScript(kScriptPath);
  if (!root) return;
  // The root is itself the first keyword, and the walk goes on through its siblings.
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("AmbientSoundsSet")) {
      AmbientSoundSet set;
      // A refused set is skipped before its children are read, so its patterns do not enter the
      // name list on its account.
      if (!AmbientReadSet(keyword, set)) continue;
      for (ScriptRef sub = keyword.Child(); sub; sub = sub.Next()) {
        if (!sub.IsKeyword("AmbientSoundPattern")) continue;
        const std::string name = AmbientText(sub, 0);
        if (name.empty()) continue;
        const int pattern =
            AmbientPattern(m_SoundPatterns, name, [this](const std::string& n) { return FindSoundPattern(n); });
        // A refused name costs only its own entry; the set stays, even if it ends up with no
        // entries.
        if (pattern >= 0) set.entries.push_back({pattern, sub.GetFloat(1)});
      }
      m_SoundSets.push_back(std::move(set));
    } else if (keyword.IsKeyword("AmbientLoopSoundsSet")) {
      AmbientLoopSoundSet set;
      if (!AmbientReadSet(keyword, set)) continue;
      for (ScriptRef sub = keyword.Child(); sub; sub = sub.Next()) {
        if (!sub.IsKeyword("AmbientLoopSoundPattern")) continue;
        const std::string name = AmbientText(sub, 0);
        if (name.empty()) continue;
        const int pattern =
            AmbientPattern(m_LoopPatterns, name, [this](const std::string& n) { return FindLoopPattern(n); });
        // The values after the name are the weight, then the shortest and the longest time.
        if (pattern >= 0) set.entries.push_back({pattern, sub.GetFloat(1), sub.GetFloat(2), sub.GetFloat(3)});
      }
      m_LoopSets.push_back(std::move(set));
    }
  }
  // Names and numbers have been copied out by now, so nothing kept here refers to the script.
  root.Release();
}

void AmbientSoundsSystem::BuildKindTables() {
  const ILevel* level = GetLevel();
  const ISimpleObjects* objects = level ? level->GetSimpleObjects() : nullptr;
  const int kinds = objects ? objects->GetMeshCount() : 0;
  // One list per mesh kind, indexed by kind number; assign also throws away the tables of an
  // earlier build. Without a level or static objects there are no kinds and both tables are empty.
  m_SoundKinds.assign(static_cast<size_t>(kinds), {});
  m_LoopKinds.assign(static_cast<size_t>(kinds), {});
  // The tables already have their size here, so without an owner the Collect methods still run and
  // simply find no candidates.
  if (!m_Owner) return;
  for (int k = 0; k < kinds; ++k) {
    auto& sounds = m_SoundKinds[static_cast<size_t>(k)];
    for (const AmbientSoundSet& set : m_SoundSets) {
      const float w = m_Owner->GetTreeSoundSetWeight(k, set.name);
      if (w <= 0.0f) continue;
      for (const AmbientSoundEntry& entry : set.entries) {
        if (entry.weight <= 0.0f) continue;
        // Several sets may name the same pattern, and their shares add up in one entry. With a set
        // weight of 2 and an entry weight of 30 the share is 0.6; another set with 1 and 40 adds
        // 0.4, giving 1.0.
        const float value = w * entry.weight * 0.01f;
        if (AmbientSoundEntry* there = AmbientEntryOf(sounds, entry.pattern)) {
          there->weight += value;
        } else {
          sounds.push_back({entry.pattern, value});
        }
      }
    }
    auto& loops = m_LoopKinds[static_cast<size_t>(k)];
    for (const AmbientLoopSoundSet& set : m_LoopSets) {
      const float w = m_Owner->GetTreeLoopSoundSetWeight(k, set.name);
      if (w <= 0.0f) continue;
      for (const AmbientLoopEntry& entry : set.entries) {
        if (entry.weight <= 0.0f) continue;
        const float value = w * entry.weight * 0.1f;
        if (AmbientLoopEntry* there = AmbientEntryOf(loops, entry.pattern)) {
          there->weight += value;
          // Weights add up, but the times cannot be merged that way: the last set in script order
          // that names the pattern decides both.
          there->shortest = entry.shortest;
          there->longest = entry.longest;
        } else {
          loops.push_back({entry.pattern, value, entry.shortest, entry.longest});
        }
      }
    }
  }
}

void AmbientSoundsSystem::CollectSoundCandidates(std::vector<AmbientSoundEntry>& out,
                                                 const std::vector<int>& counts) const {
  out.clear();
  // The caller's counts may be shorter or longer than the table; kinds beyond the shorter one are
  // ignored.
  const size_t kinds = std::min(counts.size(), m_SoundKinds.size());
  for (size_t j = 0; j < kinds; ++j) {
    if (counts[j] <= 0) continue;
    for (const AmbientSoundEntry& entry : m_SoundKinds[j]) {
      if (AmbientSoundEntry* there = AmbientEntryOf(out, entry.pattern)) {
        there->weight += static_cast<float>(counts[j]) * entry.weight;
        continue;
      }
      // The window factor is worked out now, not when the tables are built, so candidates follow
      // the changing sky. Three objects with weight 0.2 at a factor of 0.5 give 0.3; at a factor
      // of 0 the pattern is not added.
      const float weight = static_cast<float>(counts[j]) * entry.weight * GetSoundPatternWeight(entry.pattern);
      if (weight > 0.0f) out.push_back({entry.pattern, weight});
    }
  }
}

void AmbientSoundsSystem::CollectLoopCandidates(std::vector<AmbientLoopEntry>& out,
                                                const std::vector<int>& counts) const {
  out.clear();
  const size_t kinds = std::min(counts.size(), m_LoopKinds.size());
  for (size_t j = 0; j < kinds; ++j) {
    if (counts[j] <= 0) continue;
    for (const AmbientLoopEntry& entry : m_LoopKinds[j]) {
      if (AmbientLoopEntry* there = AmbientEntryOf(out, entry.pattern)) {
        there->weight += static_cast<float>(counts[j]) * entry.weight;
        // As in BuildKindTables, the later entry's times win, here that of the highest kind number
        // present.
        there->shortest = entry.shortest;
        there->longest = entry.longest;
        continue;
      }
      const float weight = static_cast<float>(counts[j]) * entry.weight * GetLoopPatternWeight(entry.pattern);
      if (weight > 0.0f) out.push_back({entry.pattern, weight, entry.shortest, entry.longest});
    }
  }
}

std::string AmbientSoundsSystem::GetSoundPatternName(int index) const {
  // Any index out of range, including the -1 that the Find methods return, gives an empty name.
  return index >= 0 && index < static_cast<int>(m_SoundPatterns.size()) ? m_SoundPatterns[static_cast<size_t>(index)]
                                                                         : std::string();
}

std::string AmbientSoundsSystem::GetLoopPatternName(int index) const {
  return index >= 0 && index < static_cast<int>(m_LoopPatterns.size()) ? m_LoopPatterns[static_cast<size_t>(index)]
                                                                        : std::string();
}

bool AmbientSoundsSystem::Conditions(float& weather, float& daylight) const {
  // The cast also yields null when there is no level; both outputs then keep the caller's values.
  // A level without a weather controller still succeeds, with weather 0.
  const auto* level = dynamic_cast<const Level*>(GetLevel());
  if (!level) return false;
  daylight = GetDayLightAmount();
  const CTimeAndWeatherController* controller = level->GetTimeAndWeatherController();
  weather = controller ? controller->GetWeather() : 0.0f;
  return true;
}

namespace {

template <class Set>
float AmbientPatternWeight(const std::vector<Set>& sets, int pattern, float weather, float daylight) {
  // An average of the window factors, weighted by the script's own entry weights. A pattern with
  // weight 30 in a fully open set and 10 in a closed one gets 30 / 40 = 0.75.
  float written = 0.0f, windowed = 0.0f;
  for (const Set& set : sets) {
    for (const auto& entry : set.entries) {
      if (entry.pattern != pattern) continue;
      written += entry.weight;
      windowed += entry.weight * AmbientSoundsSystem::GetWindowWeight(set, weather, daylight);
    }
  }
  // The total is 0 for a pattern that no set names, and testing it first avoids dividing by zero.
  return written == 0.0f ? 0.0f : windowed / written;
}

}  // namespace

float AmbientSoundsSystem::GetSoundPatternWeight(int pattern) const {
  float weather = 0.0f, daylight = 0.0f;
  // Without a level there is no sky to judge by, so the neutral factor 1 leaves the weights as
  // they are.
  if (!Conditions(weather, daylight)) return 1.0f;
  return AmbientPatternWeight(m_SoundSets, pattern, weather, daylight);
}

float AmbientSoundsSystem::GetLoopPatternWeight(int pattern) const {
  float weather = 0.0f, daylight = 0.0f;
  if (!Conditions(weather, daylight)) return 1.0f;
  return AmbientPatternWeight(m_LoopSets, pattern, weather, daylight);
}

int AmbientSoundsSystem::FindSoundPattern(const std::string& name) const { return AmbientFind(m_SoundPatterns, name); }

int AmbientSoundsSystem::FindLoopPattern(const std::string& name) const { return AmbientFind(m_LoopPatterns, name); }

std::string AmbientSoundsSystem::GetLoopSetNow(int pattern) const {
  float weather = 0.0f, daylight = 0.0f;
  if (!Conditions(weather, daylight)) return std::string();
  for (const AmbientLoopSoundSet& set : m_LoopSets) {
    for (const AmbientLoopEntry& entry : set.entries) {
      // Windows may overlap, so the first match in script order is reported. A set at the very
      // edge of its window has factor 0 and does not count.
      if (entry.pattern == pattern && GetWindowWeight(set, weather, daylight) > 0.0f) return set.name;
    }
  }
  return std::string();
}

void AmbientSoundsSystem::DescribeState(std::string& out) {
  float weather = 0.0f, daylight = 0.0f;
  const bool known = Conditions(weather, daylight);
  char text[256];
  std::snprintf(text, sizeof text, "sound-sets=%zu loop-sets=%zu sound-patterns=%zu loop-patterns=%zu kinds=%zu",
                m_SoundSets.size(), m_LoopSets.size(), m_SoundPatterns.size(), m_LoopPatterns.size(),
                m_SoundKinds.size());
  out += text;
  // Daylight and weather are left out without a level, so the dump does not show the initial zeros
  // as real readings.
  if (known) {
    std::snprintf(text, sizeof text, " daylight=%.2f weather=%.2f", daylight, weather);
    out += text;
  }
}
