#pragma once
// What an AI body and the world dump ask of the brain the body carries,
// without knowing the brain's class: the notices the body's own walking and
// turning send, and a line of what the brain is doing.

#include <string>

class IAITaskBrain {
 public:
  virtual ~IAITaskBrain() = default;
  // A notice for the running task (100 ends it).
  virtual void OnNotice(int notice) = 0;
  // An animation event of the body for the running task; whether it took it.
  virtual bool OnAnimEvent(int animKey, float time, int event) = 0;
  // " task <description> queue <n>" (or " task none queue 0").
  virtual void DescribeTasks(std::string& out) const = 0;
  // The brain keeps the body's alarm level once it is awake.
  virtual int GetAlarmLevel() const = 0;
  // The body died: the brain's decisions stop.
  virtual void SetDead() = 0;
};

// Scenario kinds (their family's classes derive from "Scenario") answer
// this: the brain only reads these values and starts them.
class AIController;
class IAIScenario {
 public:
  virtual ~IAIScenario() = default;
  virtual float GetPriority() const = 0;
  virtual float GetWeight() const = 0;
  // True when the running scenario deals with the event itself.
  virtual bool HandlesEvent(AIController* controller, int event) = 0;
  virtual void Initialize() = 0;
  virtual void Start(AIController* controller) = 0;
  virtual int GetScenarioIndex() const = 0;
  virtual const char* GetShortName() const = 0;
  // The class name ("WaitForEnemyAction", "EditorAttack" ...).
  virtual const char* GetScenarioClassName() const = 0;
};

// A brain's narrowing of the scenarios allowed at the moment.
struct ScenarioMask;
class IScenarioGenerator {
 public:
  virtual ~IScenarioGenerator() = default;
  virtual void Reset() = 0;
  virtual void Recalc() = 0;
  virtual const ScenarioMask& GetMask() const = 0;
  virtual const char* GetGeneratorName() const = 0;
};
