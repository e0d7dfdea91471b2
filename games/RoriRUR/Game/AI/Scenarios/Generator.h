#pragma once
// The small judges a brain asks before it chooses: each looks at the AI's
// situation and leaves the scenarios it allows. A filter admits what a kind
// of AI may ever do; a check takes away the scenarios whose precondition
// does not hold, or leaves only its own one. The brain ANDs what they all
// leave and picks by priority.

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"

class AIController;

class Generator : public CRTTIObject, public IScenarioGenerator {
 public:
  static CRTTINative<Generator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit Generator(AIController* owner = nullptr) : m_Owner(owner) {}
  virtual void Evaluate() { m_Condition = false; }
  bool IsConditionMet() const { return m_Condition; }
  // The base leaves everything (and writes the debug line's head).
  virtual void Generate();
  const ScenarioSet& GetMask() const override { return m_Result; }
  const ScenarioSet& GetOwnMask() const { return m_Mask; }
  const char* GetGeneratorName() const override { return GetRTTI()->GetClassNameA(); }

  // The brain's side of the face.
  void Reset() final {
    if (m_Owner) Evaluate();
  }
  void Recalc() final { Generate(); }

 protected:
  // The shapes a check's result takes from its condition.
  void Gate() { m_Result = m_Condition ? Full() : m_Mask; }
  void Exclusive(int index) {
    if (!m_Condition) {
      m_Result = m_Mask;
      return;
    }
    m_Result.ClearAll();
    m_Result.Set(index);
  }
  static ScenarioSet Full() {
    ScenarioSet all;
    all.SetAll();
    return all;
  }
  // Starts a check: everything but the scenarios it governs.
  void Governs(std::initializer_list<const char*> classNames) {
    m_Mask.SetAll();
    for (const char* name : classNames) m_Mask.Clear(scenario_index::Take(name));
  }
  // Starts a filter: only the scenarios it admits.
  void Admits(std::initializer_list<const char*> classNames) {
    m_Mask.ClearAll();
    for (const char* name : classNames) m_Mask.Set(scenario_index::Take(name));
  }

  AIController* m_Owner = nullptr;
  ScenarioSet m_Mask;
  ScenarioSet m_Result;
  bool m_Condition = false;
};

// The generator lists of the animal and the aircraft brains, in order; the
// human brain's is its own (AIControllerHuman::kGeneratorClasses).
namespace scenario_generators {
inline constexpr const char* kAnimal[] = {"CanAttack_Animal", "PerformEditorActivity", "ScenariosFilterAnimal",
                                          "LookAroundAlarmedCheck_Animal"};
inline constexpr const char* kAircraft[] = {"ScenariosFilterAircraft", "PerformEditorActivity",
                                            "AvoidDangerousObjectCheck"};
}  // namespace scenario_generators

namespace scenario_generators {
// When any AI last threw a grenade (-100 before the first); a new level
// starts it over.
float& LastGrenadeTime();
}  // namespace scenario_generators
