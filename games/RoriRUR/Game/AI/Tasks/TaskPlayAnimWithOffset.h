#pragma once
// An animation that carries the AI by its own motion: every frame the move
// of the clip's "OffsetHelper" marker since the last frame is applied to the
// body, and a wanted end position or facing is reached by spreading what the
// clip lacks evenly over the windows its events 200-201 (moving) and 202-203
// (turning) mark.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"

class TaskPlayAnimWithOffset : public TaskPlayAnim {
 public:
  static constexpr int kClassId = 140593;
  static constexpr int kSaveChunkId = 1104;
  static CRTTINative<TaskPlayAnimWithOffset> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum WindowEvent : int { kMoveOpens = 200, kMoveCloses = 201, kTurnOpens = 202, kTurnCloses = 203 };
  static constexpr float kFrameInterval = 0.001f;
  static constexpr float kUnlimitedSpeed = 10000.0f;

  TaskPlayAnimWithOffset() = default;
  TaskPlayAnimWithOffset(int slot, int count, int flags, float length, float timeFactor, float scale = 1.0f,
                         bool offsetMode = true)
      : TaskPlayAnim(slot, count, flags, length, timeFactor), m_Scale(scale), m_OffsetMode(offsetMode) {}
  TaskPlayAnimWithOffset(const char* name, int count, int flags, float timeFactor, float scale = 1.0f,
                         bool offsetMode = true)
      : TaskPlayAnim(name, count, flags, timeFactor), m_Scale(scale), m_OffsetMode(offsetMode) {}
  // Looped until the stop object (a condition, an object gone) says so.
  TaskPlayAnimWithOffset(const char* name, IGSObject* stopObject, int flags, float scale = 1.0f,
                         bool offsetMode = true)
      : TaskPlayAnim(name, stopObject, flags), m_Scale(scale), m_OffsetMode(offsetMode) {}
  TaskPlayAnimWithOffset(int slot, IGSObject* stopObject, int flags, float scale = 1.0f, bool offsetMode = true)
      : TaskPlayAnim(slot, stopObject, flags), m_Scale(scale), m_OffsetMode(offsetMode) {}

  // Where the play is to end, from where the AI stands at its start (world).
  void SetTargetOffset(const vec3& offset);
  // Where the play is to end in the world, taken against wherever the AI
  // stands once the play starts: a sequence queues its plays before the
  // ones ahead have moved the AI.
  void SetTargetPosition(const vec3& position);
  void SetFinishOnStop(bool finish) { m_FinishOnStop = finish; }
  // The horizontal direction (x, z) the AI is to face at the end.
  void SetTargetDirection(float x, float z);
  void SetPhysicsTypeDuring(int type) {
    m_UseOwnPhysicsType = true;
    m_PhysicsType = type;
  }
  void SetAxisScale(const vec3& scale) { m_AxisScale = scale; }
  void SetScale(float scale) { m_Scale = scale; }

  void Perform() override;
  void Update() override;
  void Cancel(int reason) override;
  void Stop() override;
  bool OnAnimEvent(int animKey, float time, int event) override;
  void GetDescription(std::string& out) const override;
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  const vec3& GetTranslationCorrection() const { return m_TranslationCorrection; }
  float GetTurnCorrection() const { return m_TurnCorrection; }
  bool IsMoveWindowOpen() const { return m_MoveWindowStart >= 0.0f; }
  bool IsTurnWindowOpen() const { return m_TurnWindowStart >= 0.0f; }

 protected:
  void CopyOffsetFrom(const TaskPlayAnimWithOffset& from);

 private:
  // Frames at the clip's own rate where the play starts and ends.
  float StartFrame();
  float EndFrame();
  // Frames a second the clip plays at now.
  float PlayRate() const;
  void FindWindows();
  void ComputeCorrections();
  void ApplyMotion(float dt);
  void UpdateWindows(float frame, float now);
  // Whether the play switched the body off its physics and so holds its
  // rigid part still while the clip places it.
  bool HoldsBody() const { return m_UseOwnPhysicsType && m_PhysicsType == 0 && m_SavedPhysicsType != 0; }

  float m_Scale = 1.0f;
  vec3 m_AxisScale{1.0f, 1.0f, 1.0f};
  float m_TurnScale = 1.0f;
  // Per second of play, in the AI's own frame, while the window is open.
  vec3 m_TranslationCorrection;
  // Degrees per second of play while the turn window is open.
  float m_TurnCorrection = 0.0f;
  vec3 m_TargetOffset;
  int16_t m_SavedPhysicsType = -1;
  int16_t m_PhysicsType = -1;
  bool m_OffsetMode = true;
  bool m_UseOwnPhysicsType = false;
  bool m_TargetPositionPending = false;
  bool m_TargetTurnPending = false;
  bool m_TargetIsWorldPosition = false;
  bool m_FinishOnStop = true;
  bool m_Stopped = false;
  float m_LastUpdate = 0.0f;
  float m_EndTime = 0.0f;
  float m_StartTime = 0.0f;
  float m_MoveWindowStart = -1.0f;
  float m_TurnWindowStart = -1.0f;
  float m_TurnWindowEnd = -1.0f;
  // Frames of events 200/201 and 202/203; -1 for none.
  float m_MoveWindow[2] = {-1.0f, -1.0f};
  float m_TurnWindow[2] = {-1.0f, -1.0f};
};
