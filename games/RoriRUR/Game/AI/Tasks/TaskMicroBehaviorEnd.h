#pragma once
// The last task of every scripted step: while its step is still the brain's
// current one, it records the step as finished and tells the brain, which
// moves the sequence on.

#include <string>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class MicroBehavior;

class TaskMicroBehaviorEnd : public Task {
 public:
  static constexpr int kClassId = 140182;
  static CRTTINative<TaskMicroBehaviorEnd> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskMicroBehaviorEnd(MicroBehavior* micro = nullptr) { m_Micro = micro; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskMicroBehaviorEnd"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  MicroBehavior* GetMicroBehavior() const { return m_Micro.Get(); }

 private:
  LiveObjectRef<MicroBehavior> m_Micro;
};
