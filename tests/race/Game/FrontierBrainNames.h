#pragma once
// What a townsman's brain is running, by the names the dumps print: its
// activity's class, its scenario's short name and its current task's class,
// empty when none.

#include <string>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"

namespace frontier_test {

inline std::string ActivityOf(const AIController& brain) {
  const GameObject* activity = brain.GetCurrActivity();
  return activity ? activity->GetRTTI()->GetClassNameA() : "";
}

inline std::string ScenarioOf(const AIController& brain) {
  const IAIScenario* scenario = brain.GetCurrScenario();
  return scenario ? scenario->GetShortName() : "";
}

inline std::string CurrentTaskOf(const AIController& brain) {
  const Task* task = brain.GetCurrentTask();
  return task ? task->GetRTTI()->GetClassNameA() : "";
}

}  // namespace frontier_test
