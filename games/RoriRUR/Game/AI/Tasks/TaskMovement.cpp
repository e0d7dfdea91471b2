/*
 * Runs the walking, door and waiting tasks. A walk starts in Perform, which issues the move and
 * sets the brain's task timer; Update then checks the way and issues the move again if the body
 * lost it, until a notice ends the task. The step count, the timer and the avoidance stage live in
 * the brain and are shared with other tasks, so Stop resets the count and the stage. A wait uses
 * the same timer but can end sooner on its condition bits. The door tasks and the one that closes
 * a walk finish inside Perform.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/ObstacleAvoidance.h"
#include "games/RoriRUR/Game/AI/Routines/ProgressChecks.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/scheduler.h"
#include "scripting/LevelScript/Instants/ObjectStateInstants.h"

CRTTINative<TaskGoToPos> TaskGoToPos::s_RTTI("TaskGoToPos", TaskGoToPos::kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskGoToFinished> TaskGoToFinished::s_RTTI("TaskGoToFinished", TaskGoToFinished::kClassId, &NoRTTIFields,
                                                       &Task::s_RTTI);
CRTTINative<TaskOpenDoor> TaskOpenDoor::s_RTTI("TaskOpenDoor", TaskOpenDoor::kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskKickDoorOut> TaskKickDoorOut::s_RTTI("TaskKickDoorOut", TaskKickDoorOut::kClassId, &NoRTTIFields,
                                                     &Task::s_RTTI);
CRTTINative<TaskWait> TaskWait::s_RTTI("TaskWait", TaskWait::kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

constexpr float kGoToUpdateInterval = 0.1f;
// Tolerance for taking the body's destination as the task's own; within it Update leaves the walk
// alone.
constexpr float kSameTarget = 1.0f;



}  // namespace

// ---- TaskGoToPos ----

TaskGoToPos::TaskGoToPos() { SetFollowUp(kGoToUpdateInterval); }

TaskGoToPos::TaskGoToPos(const vec3& direction, const vec3& offset, const vec3& destination, float timeLimit,
                         float radius, bool smooth, bool stopWhenReached, bool useOwnMove, bool replan,
                         bool updateMotionWhenReached)
    : m_Destination(destination),
      m_Offset(offset),
      m_Direction(direction),
      m_Smooth(smooth),
      m_StopWhenReached(stopWhenReached),
      m_UpdateMotionWhenReached(updateMotionWhenReached),
      m_TimeLimit(timeLimit),
      m_UseOwnMove(useOwnMove),
      m_Radius(radius),
      m_Replan(replan) {
  SetFollowUp(kGoToUpdateInterval);
}

float TaskGoToPos::ComputeTimeLimit(const vec3& forward, const vec3& toDestination, float speed) {
  const vec3 a(forward.x, 0.0f, forward.z);
  const vec3 b(toDestination.x, 0.0f, toDestination.z);
  const float lengths = a.Length() * b.Length();
  // A zero-length vector gives cosine 0 instead of a division by zero, and the clamp takes off
  // what rounding adds beyond 1.
  const float cosine = lengths > 0.0f ? std::clamp((a.x * b.x + a.z * b.z) / lengths, -1.0f, 1.0f) : 0.0f;
  // The floor of 0.1 keeps the limit finite for a body at rest: 10 units away, straight to the
  // side, gives 0.5 + 40 / 0.1 = 400.5.
  const float v = std::max(std::fabs(speed), 0.1f);
  // Facing the goal adds nothing and facing away adds 1. For 10 units straight ahead at speed 2
  // the limit is 0 + 40 / 2 = 20.
  return 0.5f - 0.5f * cosine + 4.0f * b.Length() / v;
}

// Uses m_Owner without a test; Perform and Update both check it before they get here.
void TaskGoToPos::IssueMove() {
  // Both ways of moving end in the body's own walk until paths come; a walk
  // that checks its way also keeps track of since when it heads there.
  if (m_AvoidanceOff) {
    m_Owner->GoTo(m_Destination, m_Offset, m_Direction, nullptr, m_Radius, m_Smooth, m_StopWhenReached,
                  m_UpdateMotionWhenReached);
    return;
  }
  GoToAndTrackTarget(m_Owner, m_Destination, nullptr, m_Offset, m_Direction, m_Radius, m_Smooth, m_StopWhenReached,
                     m_UpdateMotionWhenReached);
}

bool TaskGoToPos::CheckTheWay() {
  AIController* brain = GetController();
  if (!brain) return false;
  // A walk built to re-plan, or a detour leg that retries its approach,
  // takes the way on toward the next queued leg's goal while it is clear.
  if ((m_Replan || m_ApproachRetry) && AdvanceApproachPoint(brain, m_Destination)) {
    // At the last approach step the brain gets the end notice, and returning true keeps Update
    // from issuing another move.
    if (brain->StepCount() >= ai_progress::kLastApproachStep) {
      brain->OnNotice(AIController::kNoticeEndTask);
      return true;
    }
    m_TimeLimit = ComputeTimeLimit(m_Owner->GetForwardVector(), m_Destination - m_Owner->GetWorldPosition(),
                                   m_Owner->GetMotionSpeed(m_Owner->RequestedMotion()));
    // The clock restarts together with the new limit, otherwise the time already walked would be
    // taken off it.
    m_StartTime = Task::LevelTimeOf(*brain);
    brain->SetTaskTimer(m_TimeLimit);
  }
  // The second argument is the time left: a walk started at 12 with a limit of 20 has 12 + 20 - 15
  // = 17 left when the level clock shows 15. This check also runs with avoidance off; only the
  // obstacle check is skipped then.
  UpdateProgressCheck(brain, m_StartTime + m_TimeLimit - Task::LevelTimeOf(*brain));
  return !m_AvoidanceOff && UpdateObstacleAvoidance(brain, m_Destination, false);
}

void TaskGoToPos::Perform() {
  AIController* brain = GetController();
  if (!m_Owner || !brain) {
    Task::Perform();
    EndTask();
    return;
  }
  m_StartTime = Task::LevelTimeOf(*brain);
  brain->SetUseOwnMove(m_UseOwnMove);
  brain->m_AvoidanceOff = m_AvoidanceOff;
  Task::Perform();
  const float distance = m_Owner->GetHorizontalDistance(m_Destination);
  // Already inside the radius, so no move is issued and no timer set. A negative radius, such as
  // the default -1, can't exceed a distance, so that walk is issued even at the goal.
  if (m_Radius > distance) {
    EndTask();
    return;
  }
  IssueMove();
  // A limit of zero or less asks for a computed one. The result replaces the field, so a clone or
  // a save made later carries the computed value.
  if (m_TimeLimit <= 0.0f)
    m_TimeLimit = ComputeTimeLimit(m_Owner->GetForwardVector(), m_Destination - m_Owner->GetWorldPosition(),
                                   m_Owner->GetMotionSpeed(m_Owner->RequestedMotion()));
  // The count belongs to the brain and may hold steps from an earlier walk, which would bring this
  // one to its last approach step too soon.
  brain->StepCount() = 0;
  brain->SetTaskTimer(m_TimeLimit);
}

void TaskGoToPos::Update() {
  if (!m_Owner) return;
  // True means the walk has been ended or handed to a detour, and a move issued now would work
  // against that.
  if (CheckTheWay()) return;
  // A walk the body is still on needs nothing; one it lost (a stop, an
  // arrival outside the radius) is asked again.
  if (vec3::IsNearlyEqual(m_Owner->GetDestination(), m_Destination, kSameTarget)) return;
  IssueMove();
}

void TaskGoToPos::OnNotice(int notice) {
  switch (notice) {
    case AIController::kNoticeDestPos:
      EndTask();
      break;
    case AIController::kNoticeTaskTimePassed:
      // Out of time the body may still be walking, so its walk is closed before the task ends. The
      // arrival and avoidance cases end the task without this call.
      if (m_Owner) m_Owner->GoToFinished(true);
      EndTask();
      break;
    case AIController::kNoticeObstacleAvoiding:
      EndTask();
      break;
    default:
      break;
  }
}

void TaskGoToPos::Cancel(int reason) {
  (void)reason;
  // Closes the body's walk first, then goes through Stop so that the brain's walking state is
  // reset as well.
  if (m_Owner) m_Owner->GoToFinished(true);
  Stop();
}

void TaskGoToPos::Stop() {
  Task::Stop();
  if (AIController* brain = GetController()) {
    brain->StepCount() = 0;
    // A stage left over from this walk would otherwise be seen by the next one.
    brain->m_AvoidanceStage = ai_avoid::kStageNone;
  }
}

void TaskGoToPos::GetDescription(std::string& out) const {
  char text[96];
  std::snprintf(text, sizeof text, "GoToPos(%.2f,%.1f,%s)", static_cast<double>(m_TimeLimit),
                static_cast<double>(m_Radius), BoolText(m_UseOwnMove));
  out = text;
}

Task* TaskGoToPos::Clone() const {
  auto* copy = new TaskGoToPos(m_Direction, m_Offset, m_Destination, m_TimeLimit, m_Radius, m_Smooth,
                               m_StopWhenReached, m_UseOwnMove, m_Replan, m_UpdateMotionWhenReached);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  // The constructor doesn't take these three, so they are copied by hand; a new field of that kind
  // needs its own line here.
  copy->m_StartTime = m_StartTime;
  copy->m_AvoidanceOff = m_AvoidanceOff;
  copy->m_ApproachRetry = m_ApproachRetry;
  return copy;
}

void TaskGoToPos::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    // This order is the save layout and Load reads it row by row. A new field belongs at the end,
    // behind a test for remaining data.
    out.WriteVec3(m_Destination);
    out.WriteVec3(m_Direction);
    out.WriteFloat(m_TimeLimit);
    out.WriteFloat(m_StartTime);
    out.WriteBool(m_UseOwnMove);
    out.WriteFloat(m_Radius);
    out.WriteVec3(m_Offset);
    out.WriteBool(m_StopWhenReached);
    out.WriteBool(m_UpdateMotionWhenReached);
    out.WriteBool(m_Smooth);
    out.WriteBool(m_AvoidanceOff);
    out.WriteBool(m_ApproachRetry);
  });
}

void TaskGoToPos::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Destination = in.ReadVec3();
    m_Direction = in.ReadVec3();
    m_TimeLimit = in.ReadFloat();
    m_StartTime = in.ReadFloat();
    m_UseOwnMove = in.ReadBool();
    m_Radius = in.ReadFloat();
    m_Offset = in.ReadVec3();
    m_StopWhenReached = in.ReadBool();
    m_UpdateMotionWhenReached = in.ReadBool();
    m_Smooth = in.ReadBool();
    // A chunk that ends before these two flags leaves them as they were, which is false on a newly
    // built task.
    if (in.DataRemaining() > 0) {
      m_AvoidanceOff = in.ReadBool();
      m_ApproachRetry = in.ReadBool();
    }
  });
}

// ---- TaskGoToFinished ----

void TaskGoToFinished::Perform() {
  Task::Perform();
  // Closes the body's walk only; the brain's step count and avoidance stage are left alone.
  if (m_Owner) m_Owner->GoToFinished(update_motion);
  EndTask();
}

void TaskGoToFinished::GetDescription(std::string& out) const {
  out = std::string("TaskGoToFinished(update_motion: ") + BoolText(update_motion) + ")";
}

Task* TaskGoToFinished::Clone() const {
  auto* copy = new TaskGoToFinished(update_motion);
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}

void TaskGoToFinished::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(update_motion); });
}

void TaskGoToFinished::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { update_motion = in.ReadBool(); });
}

// ---- TaskOpenDoor ----

void TaskOpenDoor::Perform() {
  Task::Perform();
  if (m_Kick) {
    // A kick passes m_UseValue on as it is, while a plain opening clamps it to 0..3 first, so 7
    // becomes 3 and -1 becomes 0. A door without the matching face is left alone and the task
    // still ends.
    if (auto* door = dynamic_cast<IKickableDoor*>(m_Door.Get())) door->KickOpen(m_UseValue, false, false);
  } else if (auto* door = dynamic_cast<iact_OpenClose*>(m_Door.Get())) {
    door->Open(static_cast<EOpenDirection>(std::clamp(m_UseValue, 0, 3)));
  }
  EndTask();
}

void TaskOpenDoor::OnObjectGone(IGSObject* object) {
  if (object == m_Door.Get()) m_Door = nullptr;
}

Task* TaskOpenDoor::Clone() const {
  auto* copy = new TaskOpenDoor(m_Door.Get());
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  copy->m_UseValue = m_UseValue;
  copy->m_Kick = m_Kick;
  return copy;
}

void TaskOpenDoor::Save(ISaveFile* file) {
  Task::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Door.Get()));
  chunk.GetChunk()->WriteInt(m_UseValue);
  chunk.GetChunk()->WriteByte(m_Kick ? 1 : 0);
}

void TaskOpenDoor::Load(ISaveFile* file) {
  Task::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // Another chunk id leaves the door, the value and the kick flag as they were built; the base
  // part has been read by then.
  if (chunk.GetID() != kSaveChunkId) return;
  auto* door = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  // The || binds tighter than ?:, so the object is kept if it has either door face and dropped to
  // null otherwise.
  m_Door = dynamic_cast<IKickableDoor*>(door) || dynamic_cast<iact_OpenClose*>(door) ? door : nullptr;
  m_UseValue = chunk.GetChunk()->ReadInt();
  m_Kick = chunk.GetChunk()->ReadByte() != 0;
}

// ---- TaskKickDoorOut ----

void TaskKickDoorOut::Perform() {
  Task::Perform();
  // The direction is asked of the door for this pawn at the moment of the kick, so nothing about
  // it has to be stored or saved.
  if (auto* door = dynamic_cast<DoorRequiredUse*>(m_Door.Get()))
    door->KickOpen(door->GetOpenDirectionFor(dynamic_cast<IUsingActor*>(GetOwner())), false, false);
  EndTask();
}

void TaskKickDoorOut::OnObjectGone(IGSObject* object) {
  if (object == m_Door.Get()) m_Door = nullptr;
}

Task* TaskKickDoorOut::Clone() const {
  auto* copy = new TaskKickDoorOut(m_Door.Get());
  copy->CopyBaseFrom(*this);
  return copy;
}

void TaskKickDoorOut::Save(ISaveFile* file) {
  Task::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Door.Get()));
}

void TaskKickDoorOut::Load(ISaveFile* file) {
  Task::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  auto* door = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  // Keeps only the class that Perform can kick, a narrower test than the one in TaskOpenDoor.
  m_Door = dynamic_cast<DoorRequiredUse*>(door) ? door : nullptr;
}

// ---- TaskWait ----

void TaskWait::Perform() {
  // Updates serve only to test the end conditions; a plain wait is ended by the timer.
  if (m_EndConditions != 0) SetFollowUp(m_UpdateInterval);
  Task::Perform();
  if (AIController* brain = GetController()) {
    brain->SetTaskTimer(m_WaitTime);
  } else {
    // Without a brain there is no timer to end the wait, so it ends at once.
    EndTask();
  }
}

void TaskWait::Update() {
  const AIController* brain = GetController();
  if (!brain) return;
  const bool hurt = (m_EndConditions & kEndWhenHurt) && brain->WasHurtRecently();
  const bool outOfGun = (m_EndConditions & kEndWhenEnemyOutOfGun) && !brain->ActiveEnemyVisibleFromGun();
  // Met as soon as there is an active enemy; the view from the gun is asked only when there is
  // none. Bits combine and one met is enough: 3 ends the wait on being hurt or on this test.
  const bool inSight = (m_EndConditions & kEndWhenEnemyInSight) &&
                       (brain->GetActiveEnemy() != nullptr || brain->ActiveEnemyVisibleFromGun());
  if (hurt || outOfGun || inSight) EndTask();
}

void TaskWait::GetDescription(std::string& out) const {
  char text[48];
  std::snprintf(text, sizeof text, "TaskWait(%.2f)", static_cast<double>(m_WaitTime));
  out = text;
}

Task* TaskWait::Clone() const {
  auto* copy = new TaskWait(m_WaitTime, m_EndConditions, m_UpdateInterval);
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}

void TaskWait::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    // Writes the whole wait, not the time left, which is no field of this task.
    out.WriteFloat(m_WaitTime);
    out.WriteInt(m_EndConditions);
    out.WriteFloat(m_UpdateInterval);
  });
}

void TaskWait::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_WaitTime = in.ReadFloat();
    m_EndConditions = in.ReadInt();
    m_UpdateInterval = in.ReadFloat();
  });
}
