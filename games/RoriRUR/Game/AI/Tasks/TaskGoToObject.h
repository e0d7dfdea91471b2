#pragma once
// Walking or running to an object, re-aimed at it while it moves: a move
// command goes out again only when the goal moved more than a unit, so a
// target that stands still costs one command. In jump mode the AI runs at
// the object and, close enough, vaults it with a jump clip sped up or
// slowed so that the clip's own reach lands it there. The fight-node walk
// goes to the node's place for this AI, keeps the enemy in view, and may
// end its run with a dive.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class TaskGoToObject : public Task {
 public:
  static constexpr int kClassId = 140619;
  static constexpr int kSaveChunkId = 1097;
  static constexpr float kJumpMinDist = 30.0f;
  static constexpr float kJumpTimeLimit = 10.0f;
  static constexpr float kMinJumpFactor = 0.7f;
  static constexpr float kMaxJumpFactor = 2.5f;
  static CRTTINative<TaskGoToObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What the engine makes by class name (for a load).
  TaskGoToObject();
  TaskGoToObject(const vec3& offset, IGSObject* target, float endTime, float minDist, bool checkPath, float reserved,
                 bool smoothRun, bool stopWhenReached, bool updateMotionWhenReached, bool jumpMode, int jumpKind);

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  void OnObjectGone(IGSObject* object) override;
  void Stop() override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  virtual vec3 GetGoalPosition() const;
  virtual float GetDistance() const;

  // 0.5 - 0.5 w + 4 d / v: a quarter turn costs up to a second, and the
  // walk gets four times the straight run.
  static float ComputeEndTime(const vec3& forward, const vec3& toGoal, float distance, float speed);
  // The clip's reach over its speed, against the time the run needs for
  // the distance, held within 0.7 .. 2.5.
  static float JumpSpeedFactor(float reachDistance, float reachSpeed, float distance, float speed);
  // The measured reach of each jump clip; empty until the first Perform.
  struct JumpReach {
    float reachDistance = 0.0f;
    float reachSpeed = 0.0f;
    float fullDistance = 0.0f;
  };
  static const JumpReach* FindJumpReach(int slot);

  IGSObject* GetTarget() const { return m_Target.Get(); }
  float GetEndTime() const { return m_EndTime; }
  float GetMinDist() const { return m_MinDist; }
  int GetMoveCommands() const { return m_MoveCommands; }
  bool IsJumpStarted() const { return m_JumpStarted; }

 protected:
  void CopyGoToFrom(const TaskGoToObject& from);
  void MoveTo(const vec3& goal, float radius);
  void SaveGoTo(ISaveFile& chunk, ISGChunk& out) const;
  void LoadGoTo(ISaveFile& chunk, ISGChunk& in);
  static void BuildJumpTables(NewAI* model);

  LiveObjectRef<IGSObject> m_Target;
  float m_EndTime = 0.0f;
  float m_StartTime = -1.0f;
  float m_MinDist = 30.0f;
  vec3 m_LastGoal;
  bool m_LastGoalSet = false;
  bool m_JumpStarted = false;
  bool m_CheckPath = true;
  float m_Reserved = -1.0f;
  bool m_SmoothRun = false;
  bool m_StopWhenReached = true;
  bool m_UpdateMotionWhenReached = true;
  bool m_JumpMode = false;
  int m_JumpKind = 0;
  vec3 m_Goal;
  vec3 m_Offset;
  int m_JumpSlot = -1;
  // Not saved: how many move commands the walk sent.
  int m_MoveCommands = 0;

 private:
  void UpdateJump(const vec3& goal);
};

class TaskGoToFightNode : public TaskGoToObject {
 public:
  static constexpr int kClassId = 140620;
  static constexpr int kSaveChunkId = 1099;
  static constexpr int kDiveSlot = 296;
  static constexpr float kMinDiveLeft = 300.0f;
  static constexpr float kNoDiveEnemy2 = 360000.0f;
  static CRTTINative<TaskGoToFightNode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskGoToFightNode() = default;
  TaskGoToFightNode(const vec3& offset, IGSObject* node, float endTime, float minDist, bool checkPath, float reserved,
                    bool smoothRun, bool stopWhenReached, bool updateMotionWhenReached, bool jumpMode, int jumpKind,
                    bool runIn)
      : TaskGoToObject(offset, node, endTime, minDist, checkPath, reserved, smoothRun, stopWhenReached,
                       updateMotionWhenReached, jumpMode, jumpKind),
        m_RunIn(runIn) {}

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void OnNotice(int notice) override;
  void Stop() override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  vec3 GetGoalPosition() const override;
  float GetDistance() const override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Whether a run-in with `left` to go dives now: once, with more than 300
  // left, under the dive's reach, and no enemy within 6 m (-1: none).
  static bool ShouldDive(bool dove, float diveDistance, float left, float enemyDistance2);
  bool HasDived() const { return m_Dove; }
  float GetDiveEnd() const { return m_DiveEnd; }

 private:
  bool m_Dove = false;
  bool m_RunIn = false;
  float m_DiveEnd = -1.0f;
};
