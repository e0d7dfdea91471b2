#pragma once
// Decides, when its turn comes, which of the tasks it carries run next: a
// mask of independent tests on the AI and its brain picks the then-tasks
// (or the single task) or the else-tasks. The fire plans use it to skip a
// step that no longer makes sense by the time it would run.

#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"

class TaskConditionalAddTask : public Task {
 public:
  static constexpr int kClassId = 140595;
  static constexpr int kSaveChunkId = 1208;
  // Condition bits; each set bit can only make the condition false.
  enum : unsigned {
    kBurning = 0x1,
    kCalm = 0x2,
    kAtWaypoint = 0x8,
    kEnemyUnarmed = 0x10,
    kNearFightNode = 0x20,
    kSecondMarkHand1 = 0x40,
    kSecondMarkHand0 = 0x80,
    kRiding = 0x100,
    kNotRiding = 0x200,
    kNotHurt = 0x400,
    kNoActiveEnemy = 0x800,
    kDangerAwayOrNone = 0x1000,
    kLowCover = 0x2000,
    kWaypointInProcess = 0x4000,
    kFirstMarkHand1 = 0x8000,
    kFirstMarkHand0 = 0x10000,
    kInFrustum = 0x20000,
    kHorseInView = 0x40000,
    kLeadingHorse = 0x80000,
    kKeepFightNode = 0x100000,
    kAtDestination = 0x200000,
  };
  static CRTTINative<TaskConditionalAddTask> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskConditionalAddTask() = default;
  TaskConditionalAddTask(Task* task, unsigned mask, bool markDone) : m_Mask(mask), m_Task(task), m_MarkDone(markDone) {}
  explicit TaskConditionalAddTask(const std::vector<Task*>& thenTasks)
      : m_Mask(kAtWaypoint), m_ThenTasks(thenTasks), m_MarkDone(true) {}
  TaskConditionalAddTask(const std::vector<Task*>& thenTasks, const std::vector<Task*>& elseTasks, unsigned mask,
                         bool markDone)
      : m_Mask(mask), m_ThenTasks(thenTasks), m_ElseTasks(elseTasks), m_MarkDone(markDone) {}
  // The carried tasks it never handed on go with it.
  ~TaskConditionalAddTask() override;

  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  virtual bool Evaluate() const;

  unsigned m_Mask = 0;
  Task* m_Task = nullptr;
  std::vector<Task*> m_ThenTasks;
  std::vector<Task*> m_ElseTasks;
  bool m_MarkDone = false;
  bool m_Negate = false;

 private:
  // Each goes in at the front, last first, so they run in list order.
  void InsertFirst(std::vector<Task*>& tasks);
};
