#pragma once
// Walking and waiting: go to a point within a time limit, close a walk,
// use or kick a door, wait a while or until the fight changes.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskGoToPos : public Task {
 public:
  static constexpr int kClassId = 0x22549;
  static constexpr int kSaveChunkId = 1099;
  static CRTTINative<TaskGoToPos> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What the engine makes by class name (for a load).
  TaskGoToPos();
  TaskGoToPos(const vec3& direction, const vec3& offset, const vec3& destination, float timeLimit, float radius,
              bool smooth, bool stopWhenReached, bool useOwnMove, bool replan, bool updateMotionWhenReached);

  void Perform() override;
  void Update() override;
  void OnNotice(int notice) override;
  void Cancel(int reason) override;
  void Stop() override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  // The re-plan flag is not saved: a loaded task keeps the one it was built with.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // 0.5 - 0.5 c + 4 d / v: four times the straight walk, up to a second to turn.
  static float ComputeTimeLimit(const vec3& forward, const vec3& toDestination, float speed);
  const vec3& GetDestination() const { return m_Destination; }
  float GetTimeLimit() const { return m_TimeLimit; }
  bool GetReplan() const { return m_Replan; }
  void SetDestination(const vec3& destination) { m_Destination = destination; }

  // A detour leg is walked straight: no obstacle check of its own.
  bool m_AvoidanceOff = false;
  // A blocked leg is pulled step by step toward the next queued leg's goal.
  bool m_ApproachRetry = false;

 private:
  void IssueMove();
  // The walk's own checks on every update; true when it handed over to a detour.
  bool CheckTheWay();

  vec3 m_Destination;
  vec3 m_Offset;
  vec3 m_Direction;
  bool m_Smooth = false;
  bool m_StopWhenReached = true;
  bool m_UpdateMotionWhenReached = true;
  float m_TimeLimit = 0.0f;
  float m_StartTime = 0.0f;
  bool m_UseOwnMove = false;
  float m_Radius = -1.0f;
  bool m_Replan = true;
};

class TaskGoToFinished : public Task {
 public:
  static constexpr int kClassId = 0x2225d;
  static constexpr int kSaveChunkId = 1215;
  static CRTTINative<TaskGoToFinished> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskGoToFinished(bool updateMotion = false) : update_motion(updateMotion) {}
  void Perform() override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool update_motion = false;
};

class TaskOpenDoor : public Task {
 public:
  static constexpr int kClassId = 0x22263;
  static constexpr int kSaveChunkId = 1149;
  static CRTTINative<TaskOpenDoor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskOpenDoor(IGSObject* door = nullptr) { m_Door = door; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskOpenDoor"; }
  Task* Clone() const override;
  // The base chunk, then chunk 1149 beside it.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  LiveObjectRef<IGSObject> m_Door;
  int m_UseValue = 0;
  bool m_Kick = false;
};

// A kick of the pawn's that swings a shut door away from it.
class TaskKickDoorOut : public Task {
 public:
  static constexpr int kClassId = 139872;
  static constexpr int kSaveChunkId = 1148;
  static CRTTINative<TaskKickDoorOut> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskKickDoorOut(IGSObject* door = nullptr) { m_Door = door; }
  void Perform() override;
  void OnObjectGone(IGSObject* object) override;
  void GetDescription(std::string& out) const override { out = "TaskKickDoorOut"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  LiveObjectRef<IGSObject> m_Door;
};

class TaskWait : public Task {
 public:
  static constexpr int kClassId = 0x2252e;
  static constexpr int kSaveChunkId = 1118;
  // End conditions, tested each update.
  static constexpr int kEndWhenHurt = 1;
  static constexpr int kEndWhenEnemyInSight = 2;
  static constexpr int kEndWhenEnemyOutOfGun = 4;
  static CRTTINative<TaskWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  explicit TaskWait(float waitTime = 0.0f, int endConditions = 0, float updateInterval = 0.2f)
      : m_WaitTime(waitTime), m_EndConditions(endConditions), m_UpdateInterval(updateInterval) {}
  void Perform() override;
  void Update() override;
  void OnNotice(int notice) override { EndOnTimer(notice); }
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  float m_WaitTime = 0.0f;
  int m_EndConditions = 0;
  float m_UpdateInterval = 0.2f;
};
