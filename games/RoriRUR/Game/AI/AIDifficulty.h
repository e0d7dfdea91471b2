#pragma once
// What the single-player level list hands the AI for each difficulty: the
// parameter modifiers every AI being applies to itself, and the table of
// per-difficulty multipliers the AI reads (one value each for Easy, Normal
// and Hard).

#include <array>
#include <cstdint>
#include <vector>

class AIParamsMod {
 public:
  virtual ~AIParamsMod() = default;
};

class AIModSingleGrenadeProbability : public AIParamsMod {
 public:
  explicit AIModSingleGrenadeProbability(int32_t value) : m_Value(value) {}
  int32_t m_Value;
};

class AIModMaxGrenadesNumber : public AIParamsMod {
 public:
  explicit AIModMaxGrenadesNumber(int32_t value) : m_Value(value) {}
  int32_t m_Value;
};

class AIModMinSpareAmmoClips : public AIParamsMod {
 public:
  explicit AIModMinSpareAmmoClips(float value) : m_Value(value) {}
  float m_Value;
};

class AIModMaxSpareAmmoClips : public AIParamsMod {
 public:
  explicit AIModMaxSpareAmmoClips(float value) : m_Value(value) {}
  float m_Value;
};

class AIModDuelShotDevMul : public AIParamsMod {
 public:
  explicit AIModDuelShotDevMul(float value) : m_Value(value) {}
  float m_Value;
};

// Weapon kinds: 0 rifle, 1 shotgun, 2 pistol, 3 bow, 4 dynamite.
class AIModSpareAmmoProbability : public AIParamsMod {
 public:
  AIModSpareAmmoProbability(int32_t value, int32_t weaponKind) : m_Value(value), m_WeaponKind(weaponKind) {}
  int32_t m_Value;
  int32_t m_WeaponKind;
};

// The modifiers in force, in file order; not owned (the level list's
// difficulty lists own them).
extern std::vector<AIParamsMod*> AIParamModifiers;

inline constexpr int kAIDifficultyTableRows = 14;
// Row r, difficulty d (0 Easy, 1 Normal, 2 Hard).
extern std::array<std::array<float, 3>, kAIDifficultyTableRows> AIDifficultyTable;
