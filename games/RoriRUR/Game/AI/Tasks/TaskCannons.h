#pragma once
// A human AI at a stationary gun: manning it from where the gun's seat is,
// and the brain's mark that it sits in one.

#include <string>

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class StationaryCannon;

// Places the AI at the gun's operator place facing along the barrel, hangs
// it on the gun's turning element and makes it the gun's operator until the
// time runs out, notice 30 comes, the watched object is gone or the AI's
// fight node marks the gun to be left.
class TaskOperateCannon : public Task {
 public:
  static constexpr int kClassId = 139876;
  static constexpr int kSaveChunkId = 1122;
  static constexpr int kNoticeLeaveGun = 30;
  static constexpr float kUnlimitedTime = 1000000.0f;
  static constexpr float kUpdateInterval = 0.5f;
  static CRTTINative<TaskOperateCannon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskOperateCannon(StationaryCannon* cannon = nullptr, float time = -1.0f, IGSObject* target = nullptr);
  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  void OnObjectGone(IGSObject* object) override;
  void Stop() override;
  void OnDiscard() override;
  void GetDescription(std::string& out) const override { out = "TaskOperateCannon"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  StationaryCannon* GetCannon() const;
  float GetTime() const { return m_Time; }
  IGSObject* GetTarget() const { return m_Target.Get(); }

 private:
  // Lets the gun go, but only when this AI is the one operating it.
  void Release();
  bool TargetGone() const;

  LiveObjectRef<IGSObject> m_Cannon;
  float m_Time = -1.0f;
  LiveObjectRef<IGSObject> m_Target;
  // A target was given: once it is lost the task ends.
  bool m_HadTarget = false;
};

// Marks the brain as sitting in a stationary gun (or no longer).
class TaskSetInCannon : public Task {
 public:
  static constexpr int kClassId = 139883;
  static constexpr int kSaveChunkId = 1122;
  static CRTTINative<TaskSetInCannon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetInCannon(bool inCannon = true) : m_InCannon(inCannon) {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskSetInCannon"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool GetInCannon() const { return m_InCannon; }

 private:
  bool m_InCannon = true;
};
