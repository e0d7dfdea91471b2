#pragma once
// A human AI using an object in steps (a seat's get-in, a use the object
// runs itself), and putting its weapons away before a job that needs its
// hands.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class ExecutionInfo;
class TriggerObject;

// The object drives the use: between its steps it hands the body a step
// (kind, place, facing) through the brain, and this task stands the body
// there, turns it, plays the step's clip and then lets the object go on.
class TaskExecuteExtended : public Task {
 public:
  static constexpr int kClassId = 139866;
  static constexpr int kSaveChunkId = 1095;
  static constexpr int kNoticeTimePassed = 105;
  static constexpr int kNoticeUseStep = 108;
  // The step kinds the task knows; the others place the body and play nothing.
  static constexpr int kKindIdleA = 3;
  static constexpr int kKindPlaceOnly = 4;
  static constexpr int kKindTurn = 5;
  static constexpr int kKindBackToStart = 6;
  static constexpr int kKindOntoGround = 8;
  // The clips: two standing idles, and the turn's own.
  static constexpr int kIdleSlotA = 2;
  static constexpr int kIdleSlotB = 3;
  static constexpr int kTurnSlot = 30;
  // The ground under a kind-8 point: swept from this far above the body, this far down.
  static constexpr float kGroundSweepStart = 100.0f;
  static constexpr float kGroundSweepLength = 150.0f;
  static constexpr float kAboveGround = 5.0f;
  static CRTTINative<TaskExecuteExtended> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TaskExecuteExtended() = default;
  explicit TaskExecuteExtended(TriggerObject* trigger, bool instant = false);
  void Perform() override;
  void OnNotice(int notice) override;
  void GetDescription(std::string& out) const override { out = "TaskExecuteExtended"; }
  Task* Clone() const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // Stands the body as the brain's current step says (none: go on at once).
  virtual void PlaceForStep();
  // Hands the current step back to the object, which gives the next one;
  // without a step the use is over and the task ends.
  virtual void ContinueUse();

  TriggerObject* GetTrigger() const;
  bool IsInstant() const { return m_Instant; }
  bool HasStarted() const { return m_Started; }
  const vec3& GetStartPosition() const { return m_StartPosition; }

 private:
  void Finish();
  // The height 5 above the ground the sweep finds under `point`.
  float GroundHeightAt(const vec3& point) const;

  LiveObjectRef<IGSObject> m_Trigger;
  bool m_ReservedA = false;
  bool m_ReservedB = false;
  vec3 m_StartPosition;
  bool m_Instant = false;
  bool m_Started = false;
  // Set once the task has ended itself: a use that ran to its end inside
  // one call must not set the next task's timer.
  bool m_Finished = false;
};

// Puts the body's weapons away (its holster clip, then the guns hidden).
class TaskHolsterWeapons : public Task {
 public:
  static constexpr int kClassId = 139964;
  static CRTTINative<TaskHolsterWeapons> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform() override;
  void Stop() override;
  void GetDescription(std::string& out) const override { out = "TaskHolsterWeapons() {generic info}"; }
  Task* Clone() const override;
};
