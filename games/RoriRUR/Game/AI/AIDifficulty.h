#pragma once
// What the single-player level list hands the AI for each difficulty: the
// parameter modifiers every AI being applies to itself, and the table of
// per-difficulty multipliers the AI reads (one value each for Easy, Normal
// and Hard).

#include <array>
#include <cstdint>
#include <vector>

// The settings of an AI character that the level's modifiers write; the AI
// character implements it. Spare-ammunition kinds: 0 rifle, 1 shotgun,
// 2 pistol, 3 bow, 4 dynamite.
class IAIParamsTarget {
 public:
  virtual ~IAIParamsTarget() = default;
  virtual void SetSingleGrenadeProbability(int32_t value) = 0;
  virtual void SetMaxGrenadesNumber(int32_t value) = 0;
  virtual void SetMinSpareAmmoClips(float value) = 0;
  virtual void SetMaxSpareAmmoClips(float value) = 0;
  virtual void SetSpareAmmoProbability(int32_t weaponKind, int32_t value) = 0;
  virtual void SetDuelShotDevMul(float value) = 0;
};

class AIParamsMod {
 public:
  virtual ~AIParamsMod() = default;
  // Copies the value as read into the one setting this modifier names.
  virtual void Apply(IAIParamsTarget& ai) const = 0;
};

class AIModSingleGrenadeProbability : public AIParamsMod {
 public:
  explicit AIModSingleGrenadeProbability(int32_t value) : m_Value(value) {}
  void Apply(IAIParamsTarget& ai) const override { ai.SetSingleGrenadeProbability(m_Value); }
  int32_t m_Value;
};

class AIModMaxGrenadesNumber : public AIParamsMod {
 public:
  explicit AIModMaxGrenadesNumber(int32_t value) : m_Value(value) {}
  void Apply(IAIParamsTarget& ai) const override { ai.SetMaxGrenadesNumber(m_Value); }
  int32_t m_Value;
};

class AIModMinSpareAmmoClips : public AIParamsMod {
 public:
  explicit AIModMinSpareAmmoClips(float value) : m_Value(value) {}
  void Apply(IAIParamsTarget& ai) const override { ai.SetMinSpareAmmoClips(m_Value); }
  float m_Value;
};

class AIModMaxSpareAmmoClips : public AIParamsMod {
 public:
  explicit AIModMaxSpareAmmoClips(float value) : m_Value(value) {}
  void Apply(IAIParamsTarget& ai) const override { ai.SetMaxSpareAmmoClips(m_Value); }
  float m_Value;
};

class AIModDuelShotDevMul : public AIParamsMod {
 public:
  explicit AIModDuelShotDevMul(float value) : m_Value(value) {}
  void Apply(IAIParamsTarget& ai) const override { ai.SetDuelShotDevMul(m_Value); }
  float m_Value;
};

// Weapon kinds: 0 rifle, 1 shotgun, 2 pistol, 3 bow, 4 dynamite.
class AIModSpareAmmoProbability : public AIParamsMod {
 public:
  AIModSpareAmmoProbability(int32_t value, int32_t weaponKind) : m_Value(value), m_WeaponKind(weaponKind) {}
  // A kind outside the five writes nothing.
  void Apply(IAIParamsTarget& ai) const override {
    if (m_WeaponKind >= 0 && m_WeaponKind <= 4) ai.SetSpareAmmoProbability(m_WeaponKind, m_Value);
  }
  int32_t m_Value;
  int32_t m_WeaponKind;
};

// The modifiers in force, in file order; not owned (the level list's
// difficulty lists own them).
extern std::vector<AIParamsMod*> AIParamModifiers;
// Appends to the modifiers in force.
void RegisterAIModifier(AIParamsMod* modifier);
// What an AI character runs once it is set up: every modifier in force, in order.
void ApplyAIParamModifiers(IAIParamsTarget& ai);

inline constexpr int kAIDifficultyTableRows = 14;
// Row r, difficulty d (0 Easy, 1 Normal, 2 Hard).
extern std::array<std::array<float, 3>, kAIDifficultyTableRows> AIDifficultyTable;
