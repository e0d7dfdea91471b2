#pragma once
// One shot of one hand at the enemy: the brain decides whether it must go
// wide, aims and fires once. A shot that does not go off is given `time`
// seconds before the task gives up; with no time it gives up at once.

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskInstantFire : public Task {
 public:
  static constexpr int kClassId = 140624;
  static constexpr int kSaveChunkId = 1102;
  static CRTTINative<TaskInstantFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskInstantFire() = default;
  TaskInstantFire(int hand, bool firstFlag) : m_Hand(hand == 1 ? 1 : 0), m_FirstFlag(firstFlag) {}
  TaskInstantFire(IGSObject* target, IGSObject* alternative, bool directAim, int hand, bool firstFlag,
                  bool secondFlag, float time);

  void Perform() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetHand() const { return m_Hand; }
  float GetTime() const { return m_Time; }
  IGSObject* GetTarget() const { return m_Target.Get(); }

 private:
  int m_Hand = 0;
  bool m_FirstFlag = false;
  bool m_SecondFlag = false;
  LiveObjectRef<IGSObject> m_Target;
  LiveObjectRef<IGSObject> m_Alternative;
  bool m_DirectAim = false;
  float m_Time = 0.0f;
};
