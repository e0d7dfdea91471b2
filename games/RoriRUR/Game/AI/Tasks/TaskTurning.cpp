/*
 * Starts a turn of the AI's body toward a point, a direction or an object, and waits for a notice
 * to end the task. Perform works out a unit direction or takes the stored one, and hands it to
 * TurnTo, whose result is the turn's length in seconds. Zero means nothing is left to turn, so the
 * task finishes within Perform; otherwise it stays current until OnNotice hears that the angle is
 * reached. The object form also runs the brain's task timer and can play a named sequence. No task
 * follows its goal: the direction is settled once, in Perform.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"

#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<TaskTurnAtPos> TaskTurnAtPos::s_RTTI("TaskTurnAtPos", TaskTurnAtPos::kClassId, &NoRTTIFields,
                                                 &Task::s_RTTI);
CRTTINative<TaskTurnAtDir> TaskTurnAtDir::s_RTTI("TaskTurnAtDir", TaskTurnAtDir::kClassId, &NoRTTIFields,
                                                 &Task::s_RTTI);
CRTTINative<TaskTurnAtObject> TaskTurnAtObject::s_RTTI("TaskTurnAtObject", TaskTurnAtObject::kClassId, &NoRTTIFields,
                                                       &Task::s_RTTI);

namespace {

// Gives the zero vector when the two points coincide, since there is no length to divide by.
// Height is kept: from (0,0,0) to (3,4,0) the length is 5 and the result (0.6, 0.8, 0).
vec3 UnitToward(const vec3& from, const vec3& to) {
  vec3 direction = to - from;
  if (direction.Length() > 0.0f) direction.Normalize();
  return direction;
}

// Degrees between the AI's forward and `direction`, whatever the side.
float AngleOff(const NewAI& ai, const vec3& direction) { return std::fabs(ai.AngleTo(direction)); }

}  // namespace

// ---- TaskTurnAtPos ----

void TaskTurnAtPos::Perform() {
  Task::Perform();
  // The zero vector stands for "no position given", so a turn toward the exact world origin ends
  // at once without turning.
  if (!m_Owner || m_Position == vec3()) {
    EndTask();
    return;
  }
  const vec3 direction = UnitToward(m_Owner->GetWorldPosition(), m_Position);
  m_Owner->GoToFinished(false);
  // Any result other than zero, a negative one included, leaves the task waiting for the angle
  // notice.
  if (m_Owner->TurnTo(direction, m_Speed, m_EarlyFinish) != 0.0f) return;
  // Facing it already, the body ends its turn now and the turn's end ends
  // the task. Left for the next frame, that end would reach the task after
  // this one and its motion update would cut that task's clip (the blow at
  // a window the body already faced).
  if (!m_Owner->EndTurnNow()) EndTask();
}

void TaskTurnAtPos::Cancel(int reason) {
  (void)reason;
  // The turn belongs to the body and would outlive the task, as the noWait case of TaskTurnAtDir
  // shows, so it has to be stopped here before the task is.
  if (m_Owner) m_Owner->StopTurning();
  Stop();
}

void TaskTurnAtPos::OnNotice(int notice) {
  if (notice == AIController::kNoticeAngleReached) EndTask();
}

Task* TaskTurnAtPos::Clone() const {
  // The constructor carries this class's settings and CopyBaseFrom those of Task; a new field must
  // be added here as well as to Save and Load.
  auto* copy = new TaskTurnAtPos(m_Position, m_Speed, m_EarlyFinish);
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}

void TaskTurnAtPos::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteVec3(m_Position);
    out.WriteBool(m_EarlyFinish);
    out.WriteFloat(m_Speed);
  });
}

void TaskTurnAtPos::Load(ISaveFile* file) {
  // Values are read strictly in the order Save wrote them. Early finish comes before speed here,
  // but after it in TaskTurnAtDir, so the two bodies cannot be swapped.
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Position = in.ReadVec3();
    m_EarlyFinish = in.ReadBool();
    m_Speed = in.ReadFloat();
  });
}

// ---- TaskTurnAtDir ----

void TaskTurnAtDir::Perform() {
  Task::Perform();
  // A tolerance of 0 switches this test off. With a tolerance of 10, a body 4 degrees off ends
  // here without moving, while one exactly 10 degrees off still turns, because the comparison is
  // strict.
  if (!m_Owner || (m_Tolerance > 0.0f && AngleOff(*m_Owner, m_Direction) < m_Tolerance)) {
    EndTask();
    return;
  }
  // Tested before m_NoWait, so a body already facing the right way closes its turn in this call
  // whether or not the caller wanted to wait.
  if (m_Owner->TurnTo(m_Direction, m_Speed, m_EarlyFinish) == 0.0f) {
    if (!m_Owner->EndTurnNow()) EndTask();
    return;
  }
  // With noWait the body goes on turning while the next task runs.
  if (m_NoWait) EndTask();
}

void TaskTurnAtDir::Cancel(int reason) {
  (void)reason;
  if (m_Owner) m_Owner->StopTurning();
  Stop();
}

void TaskTurnAtDir::OnNotice(int notice) {
  if (notice == AIController::kNoticeAngleReached) EndTask();
}

Task* TaskTurnAtDir::Clone() const {
  auto* copy = new TaskTurnAtDir(m_Direction, m_NoWait, m_Speed, m_EarlyFinish, m_Tolerance);
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}

void TaskTurnAtDir::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteVec3(m_Direction);
    out.WriteBool(m_NoWait);
    out.WriteFloat(m_Speed);
    out.WriteBool(m_EarlyFinish);
    out.WriteFloat(m_Tolerance);
  });
}

void TaskTurnAtDir::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Direction = in.ReadVec3();
    m_NoWait = in.ReadBool();
    m_Speed = in.ReadFloat();
    m_EarlyFinish = in.ReadBool();
    m_Tolerance = in.ReadFloat();
  });
}

// ---- TaskTurnAtObject ----

void TaskTurnAtObject::Perform() {
  Task::Perform();
  // The reference holds a general IGSObject, and only an IControlObject is accepted as something
  // to turn to. An empty reference gives null as well and ends the task.
  auto* target = dynamic_cast<IControlObject*>(m_Target.Get());
  AIController* brain = GetController();
  if (!m_Owner || !target || !brain) {
    EndTask();
    return;
  }
  const vec3 direction = UnitToward(m_Owner->GetWorldPosition(), target->GetWorldPosition());
  if (m_Tolerance > 0.0f && AngleOff(*m_Owner, direction) < m_Tolerance) {
    EndTask();
    return;
  }
  m_Owner->GoToFinished(false);
  float seconds = m_Owner->TurnTo(direction, -1.0f, m_EarlyFinish);
  if (!m_sSeqName.empty()) {
    const float length = m_Owner->GetAnimLength(m_sSeqName.c_str());
    const int clip = m_Owner->GetAnimID(m_sSeqName.c_str());
    // An unknown name or an empty clip is no failure: the turn simply runs without a sequence.
    if (clip >= 0 && length > 0.0f) {
      m_Owner->PlayAnim(clip, 1, false, 0.0f, -1.0f);
      // The sequence lasts the whole turn; the task ends with the sequence.
      if (seconds > length) {
        m_Owner->SetAnimSpeed(clip, m_Owner->GetAnimFreq(clip) * length / seconds, true);
        seconds = length;
      }
    }
  }
  if (seconds == 0.0f) {
    if (!m_Owner->EndTurnNow()) EndTask();
    return;
  }
  brain->SetTaskTimer(seconds);
}

void TaskTurnAtObject::Cancel(int reason) {
  (void)reason;
  if (m_Owner) m_Owner->StopTurning();
  Stop();
}

void TaskTurnAtObject::OnNotice(int notice) {
  // The timer started in Perform and the body's own report both count, and whichever arrives first
  // ends the task.
  if (notice == AIController::kNoticeAngleReached || notice == AIController::kNoticeTaskTimePassed) EndTask();
}

void TaskTurnAtObject::Stop() { Task::Stop(); }

void TaskTurnAtObject::OnObjectGone(IGSObject* object) {
  // Only the reference is cleared. A turn under way goes on to its end, since its direction was
  // worked out in Perform and the object is not needed again.
  if (object == m_Target.Get()) m_Target = nullptr;
}

void TaskTurnAtObject::GetDescription(std::string& out) const {
  // The target may have gone, so its name is asked for only when it is there. A default-built task
  // reads "TaskTurnAtObject: null, m_eUpdateMotionAnim = 2, m_sSeqName = ".
  out = std::string("TaskTurnAtObject: ") + (m_Target.Get() ? m_Target.Get()->GetName() : "null") +
        ", m_eUpdateMotionAnim = " + std::to_string(m_eUpdateMotionAnim) + ", m_sSeqName = " + m_sSeqName;
}

Task* TaskTurnAtObject::Clone() const {
  auto* copy = new TaskTurnAtObject(m_Target.Get(), m_eUpdateMotionAnim, m_EarlyFinish, m_Tolerance);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  // Copied by hand, because the constructor used above does not take a sequence name.
  copy->m_sSeqName = m_sSeqName;
  return copy;
}

void TaskTurnAtObject::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    out.WriteString(m_sSeqName.c_str());
    out.WriteInt(m_eUpdateMotionAnim);
    out.WriteBool(m_EarlyFinish);
    out.WriteFloat(m_Tolerance);
  });
}

void TaskTurnAtObject::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    auto* target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    // Applies the same test as Perform, so a reference that loads as some other kind of object
    // becomes null and a later Perform ends at once.
    m_Target = dynamic_cast<IControlObject*>(target) ? target : nullptr;
    m_sSeqName = in.ReadString();
    m_eUpdateMotionAnim = in.ReadInt();
    m_EarlyFinish = in.ReadBool();
    m_Tolerance = in.ReadFloat();
  });
}
