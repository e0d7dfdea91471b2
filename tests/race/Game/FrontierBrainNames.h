#pragma once
// What a townsman's brain is running, by the names the dumps print: its
// activity's class and its scenario's short name, empty when none.

#include <string>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"

namespace frontier_test {

inline std::string ActivityOf(const AIController& brain) {
  const GameObject* activity = brain.GetCurrActivity();
  return activity ? activity->GetRTTI()->GetClassNameA() : "";
}

inline std::string ScenarioOf(const AIController& brain) {
  const IAIScenario* scenario = brain.GetCurrScenario();
  return scenario ? scenario->GetShortName() : "";
}

}  // namespace frontier_test
