#pragma once
// How well an AI aims and how fast it moves, as multipliers chosen by the
// difficulty: "<skill>SkillPreset.scr" for Normal (0), Easy (1) and Hard (2).
// Each file is read once and kept until the single-player level ends.

#include <array>
#include <string>
#include <vector>

class SkillPreset {
 public:
  virtual ~SkillPreset() = default;
  // Sets each multiplier its keyword names to the keyword's float (0 for any
  // other parameter). A multiplier the file leaves out stays 1, so a short
  // file changes only what it states.
  virtual void Load(const std::string& fileName);

  static std::string FileNameOf(int skill);
  // The kept preset of a skill, read on the first request.
  static const SkillPreset& ForSkill(int skill);

  float m_ShotDeviationMod = 1.0f;
  float m_MovementSpeedMod = 1.0f;
};

// Kept skill presets by skill index: 256 buckets, entries also chained in the
// order they were read so a clear walks them in that order.
class SkillPresetCache {
 public:
  SkillPreset* Find(int skill) const;
  // Takes ownership; the skill must not be kept yet.
  void Insert(int skill, SkillPreset* preset);
  void Clear();
  size_t Size() const { return m_Order.size(); }
  static size_t BucketOf(int skill);

 private:
  struct Entry {
    int skill;
    SkillPreset* preset;
  };
  std::array<std::vector<Entry>, 256> m_Buckets;
  std::vector<Entry> m_Order;
};

SkillPresetCache& GetSkillPresetCache();
// Deletes every kept skill preset; the next AI reads its file again.
void ClearSkillPresetCache();
