/*
 * Leads an AI through using a trigger object step by step, and holds a second, one-call task that
 * puts weapons away. Perform halts the body, then the trigger's BeginSteps starts the use, either
 * directly or on the first timer notice. For each step notice PlaceForStep puts the body in place,
 * picks a clip and sets the timer, and when that runs out ContinueUse hands the step back to the
 * trigger. The current step lives in the brain, not in the task, and finding none there ends the
 * use. An instant use goes through the same steps without the timed waits.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskUse.h"

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<TaskExecuteExtended> TaskExecuteExtended::s_RTTI("TaskExecuteExtended", kClassId, &NoRTTIFields,
                                                             &Task::s_RTTI);
CRTTINative<TaskHolsterWeapons> TaskHolsterWeapons::s_RTTI("TaskHolsterWeapons", kClassId, &NoRTTIFields,
                                                           &Task::s_RTTI);

// ---- using an object in steps ----

TaskExecuteExtended::TaskExecuteExtended(TriggerObject* trigger, bool instant) : m_Instant(instant) {
  m_Trigger = trigger;
}

// Null when the reference is empty or holds another kind of object, so callers test the result.
TriggerObject* TaskExecuteExtended::GetTrigger() const { return dynamic_cast<TriggerObject*>(m_Trigger.Get()); }

void TaskExecuteExtended::Finish() {
  // Set before EndTask so that Perform can see that the use ended inside BeginSteps.
  m_Finished = true;
  EndTask();
}

void TaskExecuteExtended::Perform() {
  Task::Perform();
  m_Finished = false;
  AIController* brain = GetController();
  TriggerObject* trigger = GetTrigger();
  if (!m_Owner || !brain || !trigger) {
    Finish();
    return;
  }
  // Taken before any step moves the body; the step back to the start and the height of the first
  // idle kind depend on it.
  m_StartPosition = m_Owner->GetWorldPosition();
  // Nothing may break the use off halfway.
  if (IAIActivity* activity = AsActivity(brain->GetCurrActivity())) activity->SetCritical(true);
  m_Owner->FinishInterpolation(false);
  m_Owner->GoToFinished(true);
  m_Owner->StopTurning();
  m_Owner->StopTrackingObject();
  m_Owner->ApplyMotionState();
  // Set before BeginSteps, so that a timer notice arriving afterwards continues the use instead of
  // beginning it a second time.
  m_Started = m_Instant;
  if (m_Instant) trigger->BeginSteps(m_Owner);
  // A use already over must not start the timer, whose notice would then come after this task has
  // ended.
  if (!m_Finished) brain->SetTaskTimer(0.0f);
}

void TaskExecuteExtended::OnNotice(int notice) {
  if (notice == kNoticeTimePassed) {
    if (m_Started) {
      ContinueUse();
      return;
    }
    m_Started = true;
    if (TriggerObject* trigger = GetTrigger()) {
      trigger->BeginSteps(m_Owner);
    } else {
      Finish();
    }
    return;
  }
  if (notice == kNoticeUseStep) PlaceForStep();
}

void TaskExecuteExtended::ContinueUse() {
  AIController* brain = GetController();
  ExecutionInfo* step = brain ? brain->GetUseStep() : nullptr;
  TriggerObject* trigger = GetTrigger();
  if (trigger && step) trigger->ContinueSteps(m_Owner, step);
  // Tests the step fetched on entry, not what ContinueSteps may have left in the brain, so the use
  // ends only when there was no step to begin with.
  if (!step) Finish();
}

// Uses the body itself as the probe: it is lifted above its present height over the point, swept
// down, read, and put back. The point's own y is ignored. The owner must exist, which PlaceForStep
// has checked.
float TaskExecuteExtended::GroundHeightAt(const vec3& point) const {
  const vec3 kept = m_Owner->GetWorldPosition();
  m_Owner->SetWorldPosition(vec3(point.x, kept.y + kGroundSweepStart, point.z));
  m_Owner->MoveByEllipsoidPure(vec3(0.0f, -kGroundSweepLength, 0.0f));
  const float ground = m_Owner->GetWorldPosition().y;
  m_Owner->SetWorldPosition(kept);
  return ground + kAboveGround;
}

void TaskExecuteExtended::PlaceForStep() {
  AIController* brain = GetController();
  ExecutionInfo* step = brain ? brain->GetUseStep() : nullptr;
  TriggerObject* trigger = GetTrigger();
  if (!step || !trigger || !m_Owner) {
    ContinueUse();
    return;
  }
  // A step keeps its place in `pointB` and its facing in `pointA`, both in
  // the object's own frame; zero leaves either as it is.
  vec3 place = step->pointB;
  const bool turns = step->pointA != vec3();
  vec3 facing = turns ? trigger->VectorLocalToWorld(step->pointA) : vec3();
  if (turns) facing.Normalize();
  float wait = 0.0f;
  int slot = -1;
  switch (step->kind) {
    case kKindIdleA:
      slot = brain->ChoiceRandom().Int(2) == 0 ? kIdleSlotA : kIdleSlotB;
      break;
    // Needs neither clip nor wait, so it moves on to the next step in this same call, even when
    // the use is not instant.
    case kKindPlaceOnly:
      if (place != vec3()) m_Owner->SetWorldPosition(trigger->PointLocalToWorld(place));
      if (turns) m_Owner->SetWorldDir(facing);
      ContinueUse();
      return;
    case kKindTurn:
      slot = kTurnSlot;
      break;
    case kKindBackToStart:
      slot = brain->ChoiceRandom().Int(2) == 0 ? kIdleSlotA : kIdleSlotB;
      // Turned into the object's frame because the shared code below turns every place back into
      // world space.
      place = trigger->PointWorldToLocal(m_StartPosition);
      break;
    default:
      break;
  }
  if (turns) {
    if (m_Instant) {
      m_Owner->SetWorldDir(facing);
    } else if (step->kind == kKindTurn) {
      const float turning = m_Owner->TurnTo(facing, -1.0f, false);
      // A result of zero or more means the body is making the turn itself, so the wait is the
      // turn's length and the slot's clip is dropped. A negative one keeps the clip and a wait of
      // 0.
      if (turning >= 0.0f) {
        wait = turning;
        slot = -1;
      }
    } else {
      const float speed = m_Owner->GetTurnSpeed(m_Owner->RequestedMotion(), false);
      // Degrees divided by degrees per second: 90 degrees off at a speed of 180 waits half a
      // second. A speed of 0 would divide by zero, so the wait then stays 0.
      if (speed > 0.0f) wait = std::fabs(m_Owner->AngleTo(facing)) / speed;
    }
  }
  if (place != vec3()) {
    vec3 target = trigger->PointLocalToWorld(place);
    // Only the height is replaced, after the change to world space; x and z still come from the
    // step.
    if (step->kind == kKindOntoGround) target.y = GroundHeightAt(target);
    if (step->kind == kKindIdleA) target.y = m_StartPosition.y;
    m_Owner->SetWorldPosition(target);
  }
  // Every clip a step chooses is a looped one: it holds until the wait ends.
  if (!m_Instant) {
    if (slot >= 0) m_Owner->PlayLoopedByIndex(slot, 0.0f, -1, "");
    // A wait of 0 still goes through the timer, so the next step comes from OnNotice and not from
    // inside this call.
    brain->SetTaskTimer(wait);
    return;
  }
  if (slot >= 0) {
    // Shown as it ends, at once.
    m_Owner->PlayLoopedByIndex(slot, m_Owner->GetSlotAnimLength(slot), -1, "");
    m_Owner->StopCurrentAnimation(false);
  }
  ContinueUse();
}

Task* TaskExecuteExtended::Clone() const {
  auto* copy = new TaskExecuteExtended(GetTrigger(), m_Instant);
  if (copy) {
    copy->CopyBaseFrom(*this);
    // The constructor takes only the trigger and the instant flag, so progress is copied
    // separately.
    copy->m_StartPosition = m_StartPosition;
    copy->m_Started = m_Started;
  }
  return copy;
}

void TaskExecuteExtended::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Trigger.Get()));
    out.WriteBool(m_ReservedA);
    out.WriteBool(m_ReservedB);
    out.WriteVec3(m_StartPosition);
    out.WriteBool(m_Instant);
    out.WriteBool(m_Started);
  });
}

void TaskExecuteExtended::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    // Any IGSObject is accepted here; GetTrigger does the narrowing each time it is used.
    m_Trigger = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_ReservedA = in.ReadBool();
    m_ReservedB = in.ReadBool();
    m_StartPosition = in.ReadVec3();
    m_Instant = in.ReadBool();
    m_Started = in.ReadBool();
  });
}

// ---- holstering ----

void TaskHolsterWeapons::Perform() {
  Task::Perform();
  if (m_Owner) m_Owner->HolsterWeapons();
  // Ends in the same call, without waiting for anything the holstering may have started.
  EndTask();
}

void TaskHolsterWeapons::Stop() {
  Task::Stop();
  if (m_Owner) m_Owner->ApplyMotionState();
}

Task* TaskHolsterWeapons::Clone() const {
  auto* copy = new TaskHolsterWeapons();
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}
