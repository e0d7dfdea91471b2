#pragma once
// The single shots of the fights outside a fire plan: a few shots fired
// from the ground by a wounded body, the target the brain's shots aim at,
// and a hit dealt without a bullet.

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class AIController;

class TaskWoundedFire : public Task {
 public:
  static constexpr int kClassId = 139893;
  static constexpr int kSaveChunkId = 1109;
  static constexpr int kMaxShots = 6;
  static CRTTINative<TaskWoundedFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskWoundedFire(IGSObject* target = nullptr, bool firstFlag = true, bool secondFlag = false)
      : m_FirstFlag(firstFlag), m_SecondFlag(secondFlag) {
    m_Target = target;
  }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "Wounded Fire"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  virtual void QueueShots(bool hand0, bool hand1, int slot, IGSObject* target, IGSObject* fightNode);
  virtual void TryPose(int pose);

 private:
  LiveObjectRef<IGSObject> m_Target;
  bool m_FirstFlag = true;
  bool m_SecondFlag = false;
};

// The brain's shots aim at the target (flag: beside it) from the next shot on.
class TaskSetTarget : public Task {
 public:
  static constexpr int kClassId = 139887;
  static constexpr int kSaveChunkId = 1147;
  static CRTTINative<TaskSetTarget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskSetTarget(IGSObject* target = nullptr, bool flag = false) : m_Wide(flag) { m_Target = target; }
  void Perform() override;
  void Update() override { EndTask(); }
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  LiveObjectRef<IGSObject> m_Target;
  bool m_Wide = false;
};

// The first hand's gun hits the target without a bullet: its fire attack's
// effects where the shot lands, then the damage (a negative one kills).
class TaskFakeHit : public Task {
 public:
  static constexpr int kClassId = 139864;
  static constexpr int kSaveChunkId = 1092;
  static CRTTINative<TaskFakeHit> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskFakeHit(IGSObject* target = nullptr) { m_Target = target; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskFakeHit() {generic info}"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  LiveObjectRef<IGSObject> m_Target;
  float m_Damage = -1.0f;
};
