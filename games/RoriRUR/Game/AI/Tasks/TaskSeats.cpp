/*
 * Puts a human AI onto a seat in one of two ways: hung on a stationary gun as its operator, or
 * slid in a straight line to the seat its brain names. The gun task does its placing in Perform,
 * looks for reasons to leave in Update and undoes the tie in Release, which Stop, Cancel,
 * OnDiscard and the leave notice share. The slide fixes its whole path in Perform, Update moves
 * the body along it by the brain's clock, and Stop sets the final place. A third task passes a
 * mark to the brain and ends. Each Save and Load pair must keep one field order.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskSeats.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonFaces.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "scripting/LevelScript/Condition.h"

CRTTINative<TaskOperateCannon> TaskOperateCannon::s_RTTI("TaskOperateCannon", kClassId, &NoRTTIFields,
                                                         &Task::s_RTTI);
CRTTINative<TaskSetInCannon> TaskSetInCannon::s_RTTI("TaskSetInCannon", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskGetInOut> TaskGetInOut::s_RTTI("TaskGetInOut", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

// A walking body again once off the gun; none while it hangs on it.
constexpr int kPhysicsNone = 0;
constexpr int kPhysicsWalking = 3;

NewAIHumanData* HumanData(NewAI* pawn) { return pawn ? dynamic_cast<NewAIHumanData*>(pawn->GetAIData()) : nullptr; }

}  // namespace

// m_HadTarget remembers that a watch was asked for, so a reference that is empty later can be told
// from a task that was never given a target.
TaskOperateCannon::TaskOperateCannon(StationaryCannon* cannon, float time, IGSObject* target) : m_Time(time) {
  m_Cannon = cannon;
  m_Target = target;
  m_HadTarget = target != nullptr;
  SetUpdateInterval(kUpdateInterval);
}

// Null both when the reference is empty and when it names some other kind of object, so callers
// test the result.
StationaryCannon* TaskOperateCannon::GetCannon() const { return dynamic_cast<StationaryCannon*>(m_Cannon.Get()); }

void TaskOperateCannon::Perform() {
  Task::Perform();
  StationaryCannon* cannon = GetCannon();
  AIController* brain = GetController();
  // Nothing is changed before the gun, the body and the brain are all known to be there.
  if (!cannon || !m_Owner || !brain) {
    EndTask();
    return;
  }
  NewAIHumanData* data = HumanData(m_Owner);
  if (data) {
    if (const ICannonController* aim = cannon->GetController()) data->CannonElevation = aim->GetElevation();
  }
  // A gun without an operator element leaves the body where it stands; the facing is taken from
  // the gun either way.
  const int seat = cannon->FindOperatorElement();
  if (seat >= 0) m_Owner->SetWorldPosition(cannon->GetElementWorldPos(seat));
  m_Owner->SetWorldDir(cannon->GetOperatorFacing());
  const bool turns = cannon->GetElementID(StationaryCannon::kTurnElement) >= 0;
  cannon->AttachChildAt(m_Owner, turns ? StationaryCannon::kTurnElement : "", true);
  cannon->SetOperator(m_Owner);
  m_Owner->GoToFinished(false);
  m_Owner->ChangePhysicsType(kPhysicsNone);
  // The walk's last clip would hang half played on a body that no longer
  // walks: at the gun he holds his pose instead.
  m_Owner->StopAnim();
  // A negative time means no limit: the default -1 sets the timer to 1000000, while 0 or 12.5 is
  // passed on as it is.
  brain->SetTaskTimer(m_Time < 0.0f ? kUnlimitedTime : m_Time);
}

// With a watch asked for, an empty reference counts as gone, then a Condition that holds, then a
// destroyed actor. A target of another kind ends the watch just by vanishing.
bool TaskOperateCannon::TargetGone() const {
  if (!m_HadTarget) return false;
  IGSObject* target = m_Target.Get();
  if (!target) return true;
  // An end condition stands for the watched object: it holding ends the watch.
  if (auto* condition = dynamic_cast<Condition*>(target)) return condition->Evaluate(m_Owner);
  if (const auto* actor = dynamic_cast<const BrimelActor*>(target)) return actor->IsDestroyed();
  return false;
}

void TaskOperateCannon::Update() {
  // Asked first, so a lost target ends the task even when the AI has no brain or no fight node.
  if (TargetGone()) {
    EndTask();
    return;
  }
  AIController* brain = GetController();
  FightData* fight = brain ? brain->GetFightData() : nullptr;
  const auto* node = fight ? dynamic_cast<const FightNode*>(fight->GetFightNode()) : nullptr;
  if (node && node->HasLeaveCannonMark()) EndTask();
}

// The leave notice lets go of the gun before it ends the task; other notices go to EndOnTimer, the
// way the timer set in Perform comes back.
void TaskOperateCannon::OnNotice(int notice) {
  if (notice == kNoticeLeaveGun) {
    Release();
    EndTask();
    return;
  }
  EndOnTimer(notice);
}

// m_HadTarget stays true, so the next Update finds the reference empty and ends the task.
void TaskOperateCannon::OnObjectGone(IGSObject* object) {
  if (object && object == m_Target.Get()) m_Target = nullptr;
}

void TaskOperateCannon::Cancel(int reason) {
  Task::Cancel(reason);
  Release();
}

void TaskOperateCannon::Stop() {
  Task::Stop();
  Release();
}

void TaskOperateCannon::OnDiscard() { Release(); }

// Several endings lead here, so it can run more than once for one task. A gun operated by another
// body keeps its operator, and this body's parent and physics stay untouched. OperatedGun is
// cleared outside that test, but not when it names a different gun by now.
void TaskOperateCannon::Release() {
  StationaryCannon* cannon = GetCannon();
  if (!cannon || !m_Owner) return;
  if (cannon->GetOperator() == m_Owner) {
    cannon->StopOperating();
    if (m_Owner->GetParent() == cannon) m_Owner->DetachFromParent();
    m_Owner->ChangePhysicsType(kPhysicsWalking);
  }
  NewAIHumanData* data = HumanData(m_Owner);
  if (data && data->OperatedGun == static_cast<IGSObject*>(cannon)) data->OperatedGun = nullptr;
}

// The constructor works m_HadTarget out from the live target; copying it afterwards keeps the
// watch of a task whose target is already lost.
Task* TaskOperateCannon::Clone() const {
  auto* copy = new TaskOperateCannon(GetCannon(), m_Time, m_Target.Get());
  if (copy) {
    copy->CopyBaseFrom(*this);
    copy->m_HadTarget = m_HadTarget;
  }
  return copy;
}

void TaskOperateCannon::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Cannon.Get()));
    out.WriteFloat(m_Time);
  });
}

// m_HadTarget is not in the record, so it is worked out again from the loaded reference.
void TaskOperateCannon::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_HadTarget = m_Target.Get() != nullptr;
    m_Cannon = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Time = in.ReadFloat();
  });
}

// Hands the mark over and ends in the same call, with or without a brain.
void TaskSetInCannon::Perform() {
  Task::Perform();
  if (AIController* brain = GetController()) brain->SetInCannon(m_InCannon);
  EndTask();
}

Task* TaskSetInCannon::Clone() const {
  auto* copy = new TaskSetInCannon(m_InCannon);
  if (copy) copy->CopyBaseFrom(*this);
  return copy;
}

void TaskSetInCannon::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(m_InCannon); });
}

void TaskSetInCannon::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_InCannon = in.ReadBool(); });
}

TaskGetInOut::TaskGetInOut() { SetUpdateInterval(kUpdateInterval); }

void TaskGetInOut::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  SeatInfo* seat = brain ? brain->GetVehicleSeat() : nullptr;
  if (!seat || !m_Owner) {
    EndTask();
    return;
  }
  m_Start = m_Owner->GetWorldPosition();
  m_Current = m_Start;
  m_Destination = seat->GetSeatPosition();
  IModelObject* vehicle = seat->GetOwner();
  m_ElementId = vehicle ? vehicle->GetElementID(m_ElementName) : -1;
  // The body's own seat point, not its origin, is what lands on the seat.
  if (m_ElementId != -1)
    m_Destination = m_Destination + (m_Start - m_Owner->GetElementWorldPos(m_ElementId));
  else
    m_Destination = m_Destination + vec3(0.0f, -kNoSeatPointDrop, 0.0f);
  m_Delta = m_Destination - m_Start;
  m_StartTime = BrainTime();
  // Taken before the clearing below, since Stop hands these very flags back.
  m_SavedFlags = m_Owner->GetFlags();
  if (!dynamic_cast<StationaryCannon*>(vehicle))
    m_Owner->ClearFlag(kClearedFlags);
  brain->SetTaskTimer(m_Duration);
}

void TaskGetInOut::Update() {
  // Without an element id there is no slide: the body stays at its start until Stop moves it.
  if (m_ElementId == -1 || !m_Owner) return;
  // With m_Duration 2 and 0.5 gone, f is 0.25 and the body stands a quarter of the way along
  // m_Delta. A late update is held at 1, so the body does not overshoot, and a duration of 0 goes
  // straight to the end instead of dividing by zero.
  float f = m_Duration > 0.0f ? (BrainTime() - m_StartTime) / m_Duration : 1.0f;
  if (f > 1.0f) f = 1.0f;
  m_Current = m_Start + m_Delta * f;
  m_Owner->SetWorldPosition(m_Current);
}

// The last place comes from m_Destination, not from the last update, so a slide cut short still
// ends there. A brain already inside the vehicle is not made to enter twice.
void TaskGetInOut::Stop() {
  Task::Stop();
  AIController* brain = GetController();
  if (!m_Owner || !brain) return;
  m_Owner->SetWorldPosition(m_Destination);
  m_Owner->SetFlags(m_SavedFlags);
  if (!brain->InsideVehicle()) brain->EnterVehicle();
}

Task* TaskGetInOut::Clone() const {
  auto* copy = new TaskGetInOut();
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  copy->m_Destination = m_Destination;
  copy->m_Current = m_Current;
  copy->m_Delta = m_Delta;
  copy->m_Animation = m_Animation;
  copy->m_SavedFlags = m_SavedFlags;
  copy->m_Duration = m_Duration;
  copy->m_StartTime = m_StartTime;
  copy->m_Start = m_Start;
  copy->m_ElementId = m_ElementId;
  return copy;
}

// The points go out as destination, start, current, delta, which is not the order of the members
// in the class; Load must follow this one.
void TaskGetInOut::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteInt(m_Animation);
    out.WriteFloat(m_Duration);
    for (const vec3& point : {m_Destination, m_Start, m_Current, m_Delta}) out.WriteVec3(point);
    out.WriteFloat(m_StartTime);
    out.WriteInt(static_cast<int32_t>(m_SavedFlags));
    out.WriteInt(m_ElementId);
  });
}

void TaskGetInOut::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Animation = in.ReadInt();
    m_Duration = in.ReadFloat();
    for (vec3* point : {&m_Destination, &m_Start, &m_Current, &m_Delta}) *point = in.ReadVec3();
    m_StartTime = in.ReadFloat();
    m_SavedFlags = static_cast<uint32_t>(in.ReadInt());
    m_ElementId = in.ReadInt();
  });
}
