/*
 * Puts an AI on a stationary cannon, keeps him there while there is reason to, and takes him off
 * again. Perform seats and attaches him and starts the timer; Update then looks for a lost target
 * or a node's leave mark. Cancel, Stop, a discard and the leave notice all go through Release,
 * which undoes the mounting. A second, smaller task only sets the brain's in-cannon state.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskCannons.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonFaces.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "scripting/LevelScript/Condition.h"

CRTTINative<TaskOperateCannon> TaskOperateCannon::s_RTTI("TaskOperateCannon", kClassId, &NoRTTIFields,
                                                         &Task::s_RTTI);
CRTTINative<TaskSetInCannon> TaskSetInCannon::s_RTTI("TaskSetInCannon", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

// A walking body again once off the gun; none while it hangs on it.
constexpr int kPhysicsNone = 0;
constexpr int kPhysicsWalking = 3;

// Gives null for a missing pawn as well as for one whose data is not of the human kind, so callers
// need a single test.
NewAIHumanData* HumanData(NewAI* pawn) { return pawn ? dynamic_cast<NewAIHumanData*>(pawn->GetAIData()) : nullptr; }

}  // namespace

TaskOperateCannon::TaskOperateCannon(StationaryCannon* cannon, float time, IGSObject* target) : m_Time(time) {
  m_Cannon = cannon;
  m_Target = target;
  // A null m_Target alone cannot tell "never had one" from "it has gone"; this flag keeps the two
  // apart.
  m_HadTarget = target != nullptr;
  // Set at construction, since the base Perform reads it to start the updates that watch the
  // target.
  SetUpdateInterval(kUpdateInterval);
}

StationaryCannon* TaskOperateCannon::GetCannon() const { return dynamic_cast<StationaryCannon*>(m_Cannon.Get()); }

void TaskOperateCannon::Perform() {
  Task::Perform();
  StationaryCannon* cannon = GetCannon();
  AIController* brain = GetController();
  if (!cannon || !m_Owner || !brain) {
    EndTask();
    return;
  }
  NewAIHumanData* data = HumanData(m_Owner);
  if (data) {
    // The owner's data takes the gun's present elevation before he mounts.
    if (const ICannonController* aim = cannon->GetController()) data->CannonElevation = aim->GetElevation();
  }
  const int seat = cannon->FindOperatorElement();
  // He is moved and turned before being attached below. A cannon without an operator element
  // leaves him at his own position.
  if (seat >= 0) m_Owner->SetWorldPosition(cannon->GetElementWorldPos(seat));
  m_Owner->SetWorldDir(cannon->GetOperatorFacing());
  const bool turns = cannon->GetElementID(StationaryCannon::kTurnElement) >= 0;
  cannon->AttachChildAt(m_Owner, turns ? StationaryCannon::kTurnElement : "", true);
  // Release compares against this operator to decide whether there is a mounting to undo.
  cannon->SetOperator(m_Owner);
  m_Owner->GoToFinished(false);
  m_Owner->ChangePhysicsType(kPhysicsNone);
  // The walk's last clip would hang half played on a body that no longer
  // walks: at the gun he holds his pose instead.
  m_Owner->StopAnim();
  // Any negative time means no limit: -1 becomes kUnlimitedTime, while 5 stays 5 and 0 stays 0.
  brain->SetTaskTimer(m_Time < 0.0f ? kUnlimitedTime : m_Time);
}

// A task made without a target never ends for this reason. Otherwise a vanished target, a
// condition that holds or a destroyed actor each count as gone.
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
  if (TargetGone()) {
    EndTask();
    return;
  }
  AIController* brain = GetController();
  FightData* fight = brain ? brain->GetFightData() : nullptr;
  const auto* node = fight ? dynamic_cast<const FightNode*>(fight->GetFightNode()) : nullptr;
  // The node is reached through the brain's fight data, and a gap anywhere on that path means no
  // leave mark.
  if (node && node->HasLeaveCannonMark()) EndTask();
}

void TaskOperateCannon::OnNotice(int notice) {
  if (notice == kNoticeLeaveGun) {
    // He is taken off the gun before the brain hears that the task is over.
    Release();
    EndTask();
    return;
  }
  EndOnTimer(notice);
}

void TaskOperateCannon::OnObjectGone(IGSObject* object) {
  // Only the reference is cleared. m_HadTarget stays set, so the next Update finds the target gone
  // and ends the task.
  if (object && object == m_Target.Get()) m_Target = nullptr;
}

void TaskOperateCannon::Cancel(int reason) {
  // The base Cancel already reaches Release through the virtual Stop, so Release has to tolerate
  // being called twice.
  Task::Cancel(reason);
  Release();
}

void TaskOperateCannon::Stop() {
  Task::Stop();
  Release();
}

void TaskOperateCannon::OnDiscard() { Release(); }

void TaskOperateCannon::Release() {
  StationaryCannon* cannon = GetCannon();
  if (!cannon || !m_Owner) return;
  // If somebody else operates the gun by now, neither that operator nor this owner's physics is
  // touched.
  if (cannon->GetOperator() == m_Owner) {
    cannon->StopOperating();
    // He may have been attached elsewhere since; only the tie to this cannon is cut.
    if (m_Owner->GetParent() == cannon) m_Owner->DetachFromParent();
    m_Owner->ChangePhysicsType(kPhysicsWalking);
  }
  NewAIHumanData* data = HumanData(m_Owner);
  // This lies outside the operator test, so a task dropped before it mounted also gives up the gun
  // noted in the data.
  if (data && data->OperatedGun == static_cast<IGSObject*>(cannon)) data->OperatedGun = nullptr;
}

Task* TaskOperateCannon::Clone() const {
  auto* copy = new TaskOperateCannon(GetCannon(), m_Time, m_Target.Get());
  if (copy) {
    copy->CopyBaseFrom(*this);
    // The constructor derives the flag from the current target. Copying it keeps a clone made
    // after the target vanished from passing as one that never had a target.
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

void TaskOperateCannon::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    // The flag is not saved but rebuilt from the reference, so a null target loads as a task with
    // nothing to watch.
    m_HadTarget = m_Target.Get() != nullptr;
    m_Cannon = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Time = in.ReadFloat();
  });
}

void TaskSetInCannon::Perform() {
  Task::Perform();
  // Sets the state on the brain, not the body; the task ends at once whether or not a brain was
  // found.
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
