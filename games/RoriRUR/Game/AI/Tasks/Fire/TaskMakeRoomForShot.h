#pragma once
// Kicks a light object out of the line of fire: one kick clip, one push at
// its first update well into the clip, then the clip ends the task. An
// object that is farther than a kick's reach is left where it stands.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskMakeRoomForShot : public Task {
 public:
  static constexpr int kClassId = 140604;
  static constexpr int kSaveChunkId = 1103;
  static constexpr float kReach = 230.0f;
  static constexpr int kKickSlot = 308;
  static CRTTINative<TaskMakeRoomForShot> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskMakeRoomForShot() = default;
  explicit TaskMakeRoomForShot(IGSObject* object) { m_Object = object; }

  void Perform() override;
  void Update() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void Cancel(int reason) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "MakeRoomForShot"; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  virtual void ApplyPush(IGSObject* object, const vec3& vector);

  IGSObject* GetObject() const { return m_Object.Get(); }
  bool IsPushed() const { return m_Pushed; }

 private:
  LiveObjectRef<IGSObject> m_Object;
  float m_StartTime = -1.0f;
  float m_Force = 85000.0f;
  vec3 m_PushVector;
  bool m_Pushed = false;
  bool m_KickBack = false;
};
