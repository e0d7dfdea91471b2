#pragma once
// What a brain is doing, as the scenario tests read it: its scenario's
// short name and the classes of its tasks, the running one first.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"

namespace brain_queue {

inline std::string CurrentScenario(const AIController* brain) {
  const IAIScenario* scenario = brain ? brain->GetCurrScenario() : nullptr;
  return scenario ? scenario->GetShortName() : "NONE!";
}

inline std::vector<std::string> QueuedClasses(AIController* brain) {
  std::vector<std::string> names;
  if (brain->GetCurrentTask()) names.push_back(brain->GetCurrentTask()->GetRTTI()->GetClassNameA());
  for (int i = 0; i < brain->GetTasks().Size(); ++i) names.push_back(brain->GetTasks().At(i)->GetRTTI()->GetClassNameA());
  return names;
}

inline bool IsQueued(AIController* brain, const char* name) {
  for (const std::string& queued : QueuedClasses(brain))
    if (queued == name) return true;
  return false;
}

}  // namespace brain_queue
