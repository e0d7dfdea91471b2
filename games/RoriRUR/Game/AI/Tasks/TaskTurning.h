/*
 * Declares three turning tasks that differ in what they are given and in when they count as done.
 * Perform starts the turn, OnNotice ends the task, and Cancel stops the body as well as the task.
 * None overrides Update, so nothing is corrected while the turn runs. The settings are public
 * fields, and Clone, Save and Load carry them.
 */
#pragma once
// Turning an AI to face a point, a direction or an object (optionally while
// a named animation sequence plays). All three start the body's own turn
// and end when it reports the angle reached.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskTurnAtPos : public Task {
 public:
  static constexpr int kClassId = 140602;
  static constexpr int kSaveChunkId = 1117;
  static CRTTINative<TaskTurnAtPos> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Every argument has a default, so this also serves as the default constructor; the zero
  // position it then holds makes Perform end at once.
  explicit TaskTurnAtPos(const vec3& position = vec3(), float speed = -1.0f, bool earlyFinish = false)
      : m_Position(position), m_Speed(speed), m_EarlyFinish(earlyFinish) {}
  void Perform() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  vec3 m_Position;
  float m_Speed = -1.0f;
  bool m_EarlyFinish = false;
};

class TaskTurnAtDir : public Task {
 public:
  static constexpr int kClassId = 140616;
  static constexpr int kSaveChunkId = 1115;
  static CRTTINative<TaskTurnAtDir> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskTurnAtDir(const vec3& direction = vec3(), bool noWait = false, float speed = -1.0f,
                         bool earlyFinish = false, float tolerance = 0.0f)
      : m_Direction(direction), m_NoWait(noWait), m_Speed(speed), m_EarlyFinish(earlyFinish), m_Tolerance(tolerance) {}
  void Perform() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  vec3 m_Direction;
  // True lets the next task begin while the body is still turning.
  bool m_NoWait = false;
  float m_Speed = -1.0f;
  bool m_EarlyFinish = false;
  // In degrees; 0 means the turn is started however small the angle.
  float m_Tolerance = 0.0f;
};

class TaskTurnAtObject : public Task {
 public:
  static constexpr int kClassId = 140605;
  static constexpr int kSaveChunkId = 1116;
  static CRTTINative<TaskTurnAtObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskTurnAtObject() = default;
  TaskTurnAtObject(IGSObject* target, int updateMotionAnim, bool earlyFinish, float tolerance)
      : m_eUpdateMotionAnim(updateMotionAnim), m_EarlyFinish(earlyFinish), m_Tolerance(tolerance) {
    m_Target = target;
  }
  // A null name becomes an empty string, which Perform takes as no sequence. The other settings
  // keep their defaults, so with a tolerance of 0 the sequence is not skipped for a body that
  // already faces the target.
  TaskTurnAtObject(const char* sequenceName, IGSObject* target)
      : m_sSeqName(sequenceName ? sequenceName : "") {
    m_Target = target;
  }
  void Perform() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  void Stop() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  LiveObjectRef<IGSObject> m_Target;
  std::string m_sSeqName;
  int m_eUpdateMotionAnim = 2;
  bool m_EarlyFinish = false;
  float m_Tolerance = 0.0f;
};
