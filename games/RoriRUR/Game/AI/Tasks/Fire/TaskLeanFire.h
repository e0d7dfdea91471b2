#pragma once
// Leaning out of cover at the body's fight node. TaskLeanFire leans out at
// one of the two lean poses with a line to the enemy and fires a burst from
// there; TaskLeanLook leans out only to look; TaskLeanFireSeq leans out on
// one side and lets the lean's fire clip fire at its shot events. What a
// lean leaves set on the body, TaskCleanAfterLeaning (and the lean
// scenario, through lean_steps) puts back.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"

class AIController;
class FightNode;

class TaskLeanFire : public Task {
 public:
  static constexpr int kClassId = 140621;
  static constexpr int kLeftPose = 77, kRightPose = 78;
  static CRTTINative<TaskLeanFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Perform() override;
  void GetDescription(std::string& out) const override { out = "LeanFire"; }
  void BuildLeanFirePlan(IGSObject* enemy, bool hand0, bool hand1, int pose, FightNode* node, const vec3& direction,
                         const vec3* returnDirection);

 protected:
  // The lean pose (77 or 78) with a line from the node's cover point, its
  // hands' answers; 0 for none. Also hands back the direction the body
  // leans out in.
  int ChooseLeanPose(AIController& brain, IGSObject* enemy, FightNode& node, bool& hand0, bool& hand1,
                     vec3& direction);
  // The plan for the pose chosen; the lean look only looks.
  virtual void PlanPose(AIController& brain, IGSObject* enemy, FightNode& node, int pose, bool hand0, bool hand1,
                        const vec3& direction);
  virtual void PlanWithoutEnemyOrNode(AIController& brain);
  virtual void PlanWithoutPose(AIController& brain);

 private:
  void Plan(AIController& brain);
  int CountShots(AIController& brain, FightNode* node);
};

class TaskLeanLook : public TaskLeanFire {
 public:
  static constexpr int kClassId = 140623;
  static CRTTINative<TaskLeanLook> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void GetDescription(std::string& out) const override { out = "LeanLook"; }

 protected:
  void PlanPose(AIController& brain, IGSObject* enemy, FightNode& node, int pose, bool hand0, bool hand1,
                const vec3& direction) override;
  void PlanWithoutEnemyOrNode(AIController& brain) override;
  void PlanWithoutPose(AIController&) override {}
};

class TaskLeanFireSeq : public Task {
 public:
  static constexpr int kClassId = 140622;
  static CRTTINative<TaskLeanFireSeq> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskLeanFireSeq() = default;
  TaskLeanFireSeq(bool side, const vec3& fireOffset, const vec3& aimDirection)
      : m_Side(side), m_FireOffset(fireOffset), m_AimDirection(aimDirection) {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskLeanFireSeq"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool m_Side = false;
  vec3 m_FireOffset;
  vec3 m_AimDirection;

 private:
  void Plan(AIController& brain);
  void QueuePosePlan(AIController& brain, int pose, const vec3& direction);
};

class TaskCleanAfterLeaning : public Task {
 public:
  static constexpr int kClassId = 140618;
  static CRTTINative<TaskCleanAfterLeaning> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "CleanAfterLeaning"; }
};

// The steps of a lean the scenario and the tasks share.
namespace lean_steps {
// The lean's peek: one of the peek clips the body has, guarded against its
// catching fire; without any, a short wait when asked for, else null.
Task* MakePeek(AIController& brain, bool waitWhenNone);
// What a lean leaves set goes back: the motion clips freed, the leaning
// flag cleared and its end time now.
void EndLeaning(AIController& brain);
}  // namespace lean_steps
