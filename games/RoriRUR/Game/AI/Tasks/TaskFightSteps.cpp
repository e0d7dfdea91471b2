/*
 * Small one-shot steps that change one setting of the body or its brain and end within the same
 * Perform. Without an owner or brain a step skips its effect but still ends, so the plan is not
 * held up. What a step has to remember goes into a nested save chunk, read back in the order it
 * was written. Blend, motion, tracking, spread and gun steps come first; two factories for the
 * longer animation tasks close the file.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"

#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"

// Descriptors of methods that the body can call later; the same descriptor is used to schedule a
// call and to disable it.
extern const CRTTIVoidMethod g_NewAIStopTrackingObjectMethod;
extern const CRTTIVoidMethod g_NewAIHumanStepDoneMethod;

CRTTINative<TaskSetAnimMorphTime> TaskSetAnimMorphTime::s_RTTI("TaskSetAnimMorphTime", kClassId, &NoRTTIFields,
                                                               &Task::s_RTTI);
CRTTINative<TaskEnableUpdateMotionAnim> TaskEnableUpdateMotionAnim::s_RTTI("TaskEnableUpdateMotionAnim", kClassId,
                                                                           &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskMeleeAttack> TaskMeleeAttack::s_RTTI("TaskMeleeAttack", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskTrackingStart> TaskTrackingStart::s_RTTI("TaskTrackingStart", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskTrackingStop> TaskTrackingStop::s_RTTI("TaskTrackingStop", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskSetShotDeviationMult> TaskSetShotDeviationMult::s_RTTI("TaskSetShotDeviationMult", kClassId,
                                                                       &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskDisableMorphTimeChange> TaskDisableMorphTimeChange::s_RTTI("TaskDisableMorphTimeChange", kClassId,
                                                                           &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskReadyWeapon> TaskReadyWeapon::s_RTTI("TaskReadyWeapon", kClassId, &NoRTTIFields, &Task::s_RTTI);

// ---- blend time ----

void TaskDisableMorphTimeChange::Perform() {
  Task::Perform();
  // The lock stays as set here after the task has ended, so a plan that locks needs a second step
  // with `false` to unlock.
  if (m_Owner) m_Owner->SetMorphTimeChangeLocked(m_Lock);
  EndTask();
}

void TaskDisableMorphTimeChange::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(m_Lock); });
}

void TaskDisableMorphTimeChange::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Lock = in.ReadBool(); });
}

void TaskSetAnimMorphTime::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (m_Owner) {
    // Remembered because the lock is lifted just below and must be put back if this step was not
    // asked to set it.
    const bool locked = m_Owner->IsMorphTimeChangeLocked();
    // The lock guards the blend time against changes, this one included, so it has to be off while
    // the new time is set.
    m_Owner->SetMorphTimeChangeLocked(false);
    // A missing brain or a scale of 0 or less counts as 1, which also keeps the division below
    // from dividing by zero. A time of 0.3 at scale 1.5 becomes 0.2.
    const float scale = brain && brain->GetTimeScale() > 0.0f ? brain->GetTimeScale() : 1.0f;
    if (auto* human = dynamic_cast<NewAIHuman*>(m_Owner)) human->SetAnimMorphTime(m_Time / scale);
    // Runs for a body that is not human too. With m_SetLock off, a body that was locked before is
    // locked again; with it on, m_Lock decides whatever the lock was before.
    m_Owner->SetMorphTimeChangeLocked(m_SetLock ? m_Lock : locked);
  }
  EndTask();
}

void TaskSetAnimMorphTime::GetDescription(std::string& out) const {
  char text[96];
  std::snprintf(text, sizeof text, "TaskSetAnimMorphTime(%.2f", static_cast<double>(m_Time));
  out = text;
  // The lock is shown only when the step sets it, which is why the closing bracket is added
  // separately.
  if (m_SetLock) out += std::string(", disable_change = ") + BoolText(m_Lock);
  out += ")";
}

void TaskSetAnimMorphTime::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteFloat(m_Time);
    out.WriteBool(m_SetLock);
    out.WriteBool(m_Lock);
  });
}

void TaskSetAnimMorphTime::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Time = in.ReadFloat();
    m_SetLock = in.ReadBool();
    m_Lock = in.ReadBool();
  });
}

// ---- motion clips held ----

void TaskEnableUpdateMotionAnim::Perform() {
  Task::Perform();
  if (m_Owner) {
    // Mode and index go to the body unchecked, so whoever builds the step must pass values it
    // knows.
    m_Owner->EnableUpdateMotionAnim(m_Mode, m_Index);
    // A held walk takes no step: its step call would sound a foot that stands.
    if (m_Mode == 2 && dynamic_cast<NewAIHuman*>(m_Owner)) m_Owner->DisableCallMethod(&g_NewAIHumanStepDoneMethod);
  }
  EndTask();
}

void TaskMeleeAttack::Perform() {
  Task::Perform();
  // The flag stays as set once the step has ended, so a blow takes one step to raise it and
  // another to lower it.
  if (AIController* brain = GetController()) brain->MeleeAttack(m_Attacking);
  EndTask();
}

void TaskEnableUpdateMotionAnim::GetDescription(std::string& out) const {
  out = "TaskEnableUpdateMotionAnim(" + std::to_string(m_Mode) + ", " + std::to_string(m_Index) + ")";
}

void TaskEnableUpdateMotionAnim::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteInt(m_Mode);
    out.WriteInt(m_Index);
  });
}

void TaskEnableUpdateMotionAnim::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Mode = in.ReadInt();
    m_Index = in.ReadInt();
  });
}

// ---- tracking ----

void TaskTrackingStart::Perform() {
  Task::Perform();
  if (m_Owner) {
    // An all-zero point stands for no point, so the exact world origin cannot be tracked as a
    // point.
    const bool zero = m_Point.x == 0.0f && m_Point.y == 0.0f && m_Point.z == 0.0f;
    // A live object wins over the point. If the object is gone by now, a non-zero point takes
    // over; with neither, TrackObject is called with null.
    if (m_Object.Get() || zero)
      m_Owner->TrackObject(m_Object.Get(), m_Kind ? 1 : 0, m_BodyToo, m_Interval, false);
    else
      m_Owner->SetTrackedPosition(m_Point, m_Kind ? 1 : 0, m_BodyToo, m_Interval);
  }
  EndTask();
}

void TaskTrackingStart::Cancel(int reason) {
  // Perform leaves the tracking running after the step ends, so a cancel has to stop it
  // explicitly.
  if (m_Owner) m_Owner->StopTrackingObject();
  Task::Cancel(reason);
}

void TaskTrackingStart::OnObjectGone(IGSObject* object) {
  // Only the object is dropped; the point stays, and a Perform that comes later can still fall
  // back on it.
  if (object && m_Object.Get() == object) m_Object = nullptr;
}

void TaskTrackingStart::GetDescription(std::string& out) const {
  char point[96];
  std::snprintf(point, sizeof point, "%.1f, %.1f, %.1f", static_cast<double>(m_Point.x), static_cast<double>(m_Point.y),
                static_cast<double>(m_Point.z));
  // The object may be gone by the time the text is made, so the name is read only through a
  // pointer that has been tested.
  const IGSObject* object = m_Object.Get();
  out = std::string("TrackingStart(obj: ") + (object ? object->GetName() : "<NULL>") + ", point: " + point + ")";
}

void TaskTrackingStart::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    // The reference is saved through the ISaveGame side of the object; one that lacks this
    // interface is saved as null and comes back without a target.
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Object.Get()));
    out.WriteFloat(m_Point.x);
    out.WriteFloat(m_Point.y);
    out.WriteFloat(m_Point.z);
    out.WriteBool(m_Kind);
    out.WriteBool(m_BodyToo);
    out.WriteFloat(m_Interval);
  });
}

void TaskTrackingStart::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    // The reference comes first in the chunk, ahead of the point and the settings, so it must be
    // read before them.
    m_Object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Point.x = in.ReadFloat();
    m_Point.y = in.ReadFloat();
    m_Point.z = in.ReadFloat();
    m_Kind = in.ReadBool();
    m_BodyToo = in.ReadBool();
    m_Interval = in.ReadFloat();
  });
}

void TaskTrackingStop::Perform() {
  Task::Perform();
  if (m_Owner) {
    if (m_Delayed) {
      // Disabled before it is scheduled, in this order, since the other way round would disable
      // the call just made. A second delayed stop 0.05 after the first thus starts the 0.1 wait
      // anew.
      m_Owner->DisableCallMethod(&g_NewAIStopTrackingObjectMethod);
      // The step ends at once; the body itself stops tracking later, when the call comes due.
      m_Owner->CallMethodIn(&g_NewAIStopTrackingObjectMethod, 0.1f);
    } else {
      m_Owner->StopTrackingObject();
    }
  }
  EndTask();
}

void TaskTrackingStop::GetDescription(std::string& out) const {
  out = std::string("TrackingStop(") + BoolText(m_Delayed) + ")";
}

void TaskTrackingStop::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(m_Delayed); });
}

void TaskTrackingStop::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Delayed = in.ReadBool(); });
}

// ---- spread and the gun ----

void TaskSetShotDeviationMult::Perform() {
  Task::Perform();
  // Passed on as it is, the default of -1 included.
  if (m_Owner) m_Owner->SetShotDeviationMult(m_Multiplier);
  EndTask();
}

void TaskSetShotDeviationMult::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteFloat(m_Multiplier); });
}

void TaskSetShotDeviationMult::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Multiplier = in.ReadFloat(); });
}

void TaskReadyWeapon::Perform() {
  Task::Perform();
  auto* human = dynamic_cast<NewAIHuman*>(m_Owner);
  // The check on `human` guards the GetBrain call, as the owner may be missing or of another kind.
  if (auto* brain = human ? dynamic_cast<AIControllerHuman*>(human->GetBrain()) : nullptr) {
    // The request reaches the brain whichever way the gun goes below, even if it is already drawn
    // and nothing else happens.
    brain->SetReadyWeaponRequest(m_Weapon);
  }
  // Three outcomes, judged by the first hand alone: drawn with toggle puts the guns away, not
  // drawn draws them with or without toggle, and drawn without toggle leaves them as they are.
  if (human && m_Toggle && human->IsWeaponDrawn(0)) {
    human->PutAwayWeapons();
  } else if (human && !human->IsWeaponDrawn(0)) {
    // The put-away state is cleared before the draw, so the body is not still marked as having its
    // guns away when ReadyWeapons runs.
    human->SetWeaponsPutAway(false);
    human->ReadyWeapons(m_Weapon);
  }
  EndTask();
}

void TaskReadyWeapon::Stop() {
  Task::Stop();
  // Comes after the base Stop, so the body's motion is set again once the step itself has been
  // stopped.
  if (m_Owner) m_Owner->ApplyMotionState();
}

void TaskReadyWeapon::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteInt(m_Weapon);
    out.WriteBool(m_Toggle);
  });
}

void TaskReadyWeapon::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Weapon = in.ReadInt();
    m_Toggle = in.ReadBool();
  });
}

// ---- animation tasks ----

Task* MakeAnimTask(int slot, int count, int flags, float length, float speed) {
  // Handed out as a plain Task, so plan code can queue clip steps without knowing their classes.
  // The caller owns the new task until it passes it on.
  return new TaskPlayAnim(slot, count, flags, length, speed);
}

// Ownership passes to the caller here as well; both flags go to the fire sequence unchanged.
Task* MakeFireSeqAnimTask(int slot, bool shotFlag, bool fastWalk) {
  return new TaskFireSeqAnim(slot, shotFlag, fastWalk);
}
