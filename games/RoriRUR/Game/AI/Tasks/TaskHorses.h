#pragma once
// The rider's steps: getting on or off a horse, the horse's pace-up time,
// and whom the rider chases. Each reaches the horse through its face and
// does nothing for a body that rides none.

#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class IHorse;

// With a horse: `assignOnly` makes the body only go for it, `assignAndMount`
// goes for it and gets on, neither gets on at once. Without one:
// `assignAndMount` gets off and steps aside, `assignOnly` lets the horse it
// left go, neither gets off where it stands.
class TaskMount : public Task {
 public:
  static constexpr int kClassId = 139874;
  static constexpr int kSaveChunkId = 1215;
  static CRTTINative<TaskMount> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TaskMount() = default;
  TaskMount(IHorse* horse, bool assignOnly, bool assignAndMount);
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  IHorse* GetHorse() const;
  LiveObjectRef<IGSObject> m_Horse;
  bool m_AssignOnly = false;
  bool m_AssignAndMount = false;
};

class TaskSetHorseAcc : public Task {
 public:
  static constexpr int kClassId = 139881;
  static constexpr int kSaveChunkId = 1146;
  static CRTTINative<TaskSetHorseAcc> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetHorseAcc(float time = -1.0f) : m_Time(time) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  float m_Time = -1.0f;
};

// The chased object and the near, wanted and far distances of the chase;
// a chase already running keeps its distances.
class TaskChaseObject : public Task {
 public:
  static constexpr int kClassId = 139861;
  static constexpr int kSaveChunkId = 1221;
  static CRTTINative<TaskChaseObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TaskChaseObject() = default;
  TaskChaseObject(IGSObject* target, float nearDistance, float wanted, float farDistance)
      : m_Near(nearDistance), m_Wanted(wanted), m_Far(farDistance) {
    m_Target = target;
  }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskChaseObject() {generic info}"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  LiveObjectRef<IGSObject> m_Target;
  float m_Near = 0.0f;
  float m_Wanted = 0.0f;
  float m_Far = 0.0f;
};
