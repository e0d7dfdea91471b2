#pragma once
// A human AI taking a seat: sliding onto a vehicle's seat, manning a
// stationary gun from where the gun's seat is, and the brain's mark that it
// sits in a gun.

#include <string>

#include "foundation/Math/MathTypes.h"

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

// Slides the body onto the seat its brain was given, its control flags kept
// aside meanwhile (a gun's seat leaves them as they are), and at its end
// tells the brain that the body sits in the vehicle.
class TaskGetInOut : public Task {
 public:
  static constexpr int kClassId = 139960;
  static constexpr int kSaveChunkId = 1096;
  static constexpr float kUpdateInterval = 0.01f;
  // Without its own seat point the body's origin goes this far below the seat.
  static constexpr float kNoSeatPointDrop = 80.0f;
  // The control flags a move onto a vehicle's seat clears for its time.
  static constexpr uint32_t kClearedFlags = 1u | 8u | 16u;
  static CRTTINative<TaskGetInOut> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TaskGetInOut();
  void Perform() override;
  void Update() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void Stop() override;
  void GetDescription(std::string& out) const override { out = "TaskGetInOut"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  const vec3& GetDestination() const { return m_Destination; }
  uint32_t GetSavedFlags() const { return m_SavedFlags; }

 private:
  vec3 m_Destination;
  vec3 m_Current;
  vec3 m_Delta;
  int m_Animation = -1;
  uint32_t m_SavedFlags = 0;
  float m_Duration = 0.0f;
  float m_StartTime = 0.0f;
  vec3 m_Start;
  const char* m_ElementName = "Seat";
  int m_ElementId = -1;
};
