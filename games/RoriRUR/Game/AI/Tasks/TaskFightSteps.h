#pragma once
// The small steps a fight plan is made of around its shots: the blend into
// the next clip, the motion clips held while a pose plays, what the body
// keeps its gun on, the spread of its shots and drawing the gun. Each ends
// in its own Perform; the restore steps of a plan are these same tasks
// queued as kept, so an interrupted plan still puts the body back.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

// The blend time into the next clip, scaled by the brain's animation speed;
// `setLock` also leaves the body's lock on blend changes as `lock`.
class TaskSetAnimMorphTime : public Task {
 public:
  static constexpr int kClassId = 140589;
  static constexpr int kSaveChunkId = 1205;
  static CRTTINative<TaskSetAnimMorphTime> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetAnimMorphTime(float time = -1.0f, bool setLock = false, bool lock = true)
      : m_Time(time), m_SetLock(setLock), m_Lock(lock) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  float m_Time = -1.0f;
  bool m_SetLock = false;
  bool m_Lock = true;
};

// Sets the lock that keeps a plan's blend time against other changes.
class TaskDisableMorphTimeChange : public Task {
 public:
  static constexpr int kClassId = 140601;
  static constexpr int kSaveChunkId = 1206;
  static CRTTINative<TaskDisableMorphTimeChange> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskDisableMorphTimeChange(bool lock = true) : m_Lock(lock) {}
  void Perform() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool m_Lock = true;
};

// Holds (mode 2) or frees (mode 0) one source of the body's motion clips.
class TaskEnableUpdateMotionAnim : public Task {
 public:
  static constexpr int kClassId = 140588;
  static constexpr int kSaveChunkId = 1114;
  static CRTTINative<TaskEnableUpdateMotionAnim> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskEnableUpdateMotionAnim(int mode = 0, int index = 0) : m_Mode(mode), m_Index(index) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_Mode = 0;
  int m_Index = 0;
};

// Raises or lowers the body's melee-attack flag through its brain; the flag
// is the blow's moment, so a loaded plan starts without it.
class TaskMeleeAttack : public Task {
 public:
  static constexpr int kClassId = 139873;
  static CRTTINative<TaskMeleeAttack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskMeleeAttack(bool attacking = false) : m_Attacking(attacking) {}
  void Perform() override;
  void GetDescription(std::string& out) const override { out = "TaskMeleeAttack() {generic info}"; }
  bool m_Attacking = false;
};

// The body keeps looking (and aiming) at an object, else at a point.
class TaskTrackingStart : public Task {
 public:
  static constexpr int kClassId = 140583;
  static constexpr int kSaveChunkId = 1114;
  static CRTTINative<TaskTrackingStart> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TaskTrackingStart() = default;
  TaskTrackingStart(IGSObject* object, bool kind, bool bodyToo) : m_Kind(kind), m_BodyToo(bodyToo) { m_Object = object; }
  void Perform() override;
  void Cancel(int reason) override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  IGSObject* GetObject() const { return m_Object.Get(); }
  LiveObjectRef<IGSObject> m_Object;
  vec3 m_Point;
  bool m_Kind = false;
  bool m_BodyToo = true;
  float m_Interval = 0.1f;
};

class TaskTrackingStop : public Task {
 public:
  static constexpr int kClassId = 140584;
  static constexpr int kSaveChunkId = 1118;
  static CRTTINative<TaskTrackingStop> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskTrackingStop(bool delayed = false) : m_Delayed(delayed) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  bool m_Delayed = false;
};

class TaskSetShotDeviationMult : public Task {
 public:
  static constexpr int kClassId = 139885;
  static constexpr int kSaveChunkId = 1150;
  static CRTTINative<TaskSetShotDeviationMult> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskSetShotDeviationMult(float multiplier = -1.0f) : m_Multiplier(multiplier) {}
  void Perform() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  float m_Multiplier = -1.0f;
};

// Draws the gun (index -1: the active ones) unless the first hand's is ready;
// a toggle puts a drawn gun away instead.
class TaskReadyWeapon : public Task {
 public:
  static constexpr int kClassId = 139968;
  static constexpr int kSaveChunkId = 1219;
  static CRTTINative<TaskReadyWeapon> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit TaskReadyWeapon(int weapon = -1, bool toggle = false) : m_Weapon(weapon), m_Toggle(toggle) {}
  void Perform() override;
  void Stop() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  int m_Weapon = -1;
  bool m_Toggle = false;
};

// The clip steps a fire plan stages: one animation played by slot, and the
// fire sequence's clip that fires at its shot events.
Task* MakeAnimTask(int slot, int count, int flags, float length, float speed);
Task* MakeFireSeqAnimTask(int slot, bool shotFlag, bool fastWalk);
