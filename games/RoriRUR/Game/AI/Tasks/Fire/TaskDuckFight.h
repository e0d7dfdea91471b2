#pragma once
// The plan of a body crouched behind low cover at its fight node: it fires
// over the cover from one of the duck fire poses, or peeks out round it,
// never with the same clip twice running, and hands back. The fight record
// keeps the last mode and the last clip between one plan and the next.

#include <vector>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class AIController;

class TaskDuckFight : public Task {
 public:
  static constexpr int kClassId = 140600;
  static constexpr int kSaveChunkId = 1109;
  static constexpr int kModePeek = 1, kModeFire = 3;
  static constexpr int kFirstDuckPose = 18, kLastDuckPose = 22;
  static CRTTINative<TaskDuckFight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskDuckFight(IGSObject* target = nullptr) { m_Target = target; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "DuckFight"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int Peek(AIController& brain);
  int FireFromDuck(AIController& brain);
  int ChoosePeekAnim(AIController& brain);
  int ChoosePumpAnim(AIController& brain);
  bool IsPeekAnimClear(int slot);
  bool ChooseDuckFirePose(std::vector<int> candidates);
  void BuildDuckFirePlan(IGSObject* target, int pose);

 private:
  void Plan(AIController& brain);
  // The random choice of a slot from `slots`, dropping those that fail
  // `clear` and the last one chosen unless it is the only one left.
  int ChooseAmong(AIController& brain, std::vector<int> slots, bool (TaskDuckFight::*clear)(int));
  bool HasSlot(int slot);
  void QueueGuardedOffsetAnim(int slot, int flags);

  LiveObjectRef<IGSObject> m_Target;
  bool m_ShotFlag = true;
  bool m_CachedTest = false;
};
