#pragma once
// The level's ambient sound vocabulary: weighted sets of one-shot and looping
// sound patterns, each heard only in its window of daylight and weather, read
// once from "AmbientSoundsSystem.scr". For every mesh kind of the level's
// static objects it works out which patterns may sound near that kind and how
// likely; the nature counts the kinds round the player, asks for candidates
// and plays what it draws. It plays nothing itself.

#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class Nature;

struct AmbientSoundEntry {
  int pattern = -1;
  float weight = 0.0f;
};

struct AmbientLoopEntry {
  int pattern = -1;
  float weight = 0.0f;
  float shortest = 0.0f, longest = 0.0f;
};

struct AmbientSoundSet {
  std::vector<AmbientSoundEntry> entries;
  std::string name;
  float minWeather = 0.0f, maxWeather = 0.0f;
  float minDaylight = 0.0f, maxDaylight = 0.0f;
};

struct AmbientLoopSoundSet {
  std::vector<AmbientLoopEntry> entries;
  std::string name;
  float minWeather = 0.0f, maxWeather = 0.0f;
  float minDaylight = 0.0f, maxDaylight = 0.0f;
};

// One of the nature's five playing loops.
struct AmbientLoopSlot {
  int handle = -1;
  float volume = 0.0f;
  float target = 0.0f;
  float rate = 0.0f;
  std::string name;
  int pattern = -1;
  float endTime = -1.0f;
};

class AmbientSoundsSystem : public GameObject {
 public:
  static constexpr int kClassId = 0x22497;
  static constexpr const char* kScriptPath = "AmbientSoundsSystem.scr";
  // Pattern names are sound names: bounded like the level's own names.
  static constexpr size_t kMaxPatternName = 127;
  static CRTTIGameScript<AmbientSoundsSystem> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetOwner(Nature* owner) { m_Owner = owner; }
  void LoadSets();
  void BuildKindTables();
  // The counts of static objects per kind near the listener, in; the
  // candidate patterns with their weights, out.
  void CollectSoundCandidates(std::vector<AmbientSoundEntry>& out, const std::vector<int>& counts) const;
  void CollectLoopCandidates(std::vector<AmbientLoopEntry>& out, const std::vector<int>& counts) const;
  std::string GetSoundPatternName(int index) const;
  std::string GetLoopPatternName(int index) const;
  float GetSoundPatternWeight(int pattern) const;
  float GetLoopPatternWeight(int pattern) const;
  template <class Set>
  static float GetWindowWeight(const Set& set, float weather, float daylight);
  int FindSoundPattern(const std::string& name) const;
  int FindLoopPattern(const std::string& name) const;
  static void ResetLoopSlot(AmbientLoopSlot& slot) { slot = AmbientLoopSlot(); }

  const std::vector<AmbientSoundSet>& GetSoundSets() const { return m_SoundSets; }
  const std::vector<AmbientLoopSoundSet>& GetLoopSets() const { return m_LoopSets; }
  const std::vector<std::vector<AmbientSoundEntry>>& GetSoundKindTables() const { return m_SoundKinds; }
  const std::vector<std::vector<AmbientLoopEntry>>& GetLoopKindTables() const { return m_LoopKinds; }
  // The name of the set of the window the pattern sounds in now (the first
  // with a factor above 0), for the dump; empty when none.
  std::string GetLoopSetNow(int pattern) const;
  void DescribeState(std::string& out) override;

 private:
  // The daylight and weather now; false without a level.
  bool Conditions(float& weather, float& daylight) const;

  std::vector<std::string> m_SoundPatterns;
  std::vector<AmbientSoundSet> m_SoundSets;
  std::vector<std::string> m_LoopPatterns;
  std::vector<AmbientLoopSoundSet> m_LoopSets;
  Nature* m_Owner = nullptr;
  std::vector<std::vector<AmbientSoundEntry>> m_SoundKinds;
  std::vector<std::vector<AmbientLoopEntry>> m_LoopKinds;
};

template <class Set>
float AmbientSoundsSystem::GetWindowWeight(const Set& set, float weather, float daylight) {
  if (weather < set.minWeather || weather > set.maxWeather) return 0.0f;
  if (daylight < set.minDaylight || daylight > set.maxDaylight) return 0.0f;
  const float mW = 0.15f * (set.maxWeather - set.minWeather);
  const float mD = 0.15f * (set.maxDaylight - set.minDaylight);
  float factor = 1.0f;
  if (weather <= set.minWeather + mW) factor *= SmoothStep(set.minWeather, set.minWeather + mW, weather);
  if (weather >= set.maxWeather - mW) factor *= 1.0f - SmoothStep(set.maxWeather - mW, set.maxWeather, weather);
  if (daylight <= set.minDaylight + mD) factor *= SmoothStep(set.minDaylight, set.minDaylight + mD, daylight);
  if (daylight >= set.maxDaylight - mD) {
    factor *= 1.0f - SmoothStep(set.maxDaylight - mD, set.maxDaylight, daylight);
  }
  return factor;
}
