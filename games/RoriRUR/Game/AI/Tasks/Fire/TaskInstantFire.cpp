/*
 * Aims one hand through the brain and pulls the trigger once. Perform settles the target, asks
 * whether the shot must miss, hands the brain an aim, then fires. It ends at once if the shot goes
 * off or no time was given; otherwise a timer runs and its notice ends the task. Cancelling also
 * ends the hand's shot.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"

#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<TaskInstantFire> TaskInstantFire::s_RTTI("TaskInstantFire", kClassId, &NoRTTIFields, &Task::s_RTTI);

TaskInstantFire::TaskInstantFire(IGSObject* target, IGSObject* alternative, bool directAim, int hand, bool firstFlag,
                                 bool secondFlag, float time)
    : m_Hand(hand == 1 ? 1 : 0),
      m_FirstFlag(firstFlag),
      m_SecondFlag(secondFlag),
      m_DirectAim(directAim),
      m_Time(time) {
  m_Target = target;
  m_Alternative = alternative;
}

void TaskInstantFire::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  // Aiming and firing both go through the brain, so without one the task ends with no shot.
  if (!brain) {
    EndTask();
    return;
  }
  if (!m_Target.Get()) m_Target = brain->GetActiveEnemy();
  IGSObject* target = m_Target.Get();
  // A shot that is to go wide hits the object it was given to hit instead
  // when the gun reaches it, else goes beside and above the target.
  const int stance = m_Owner ? m_Owner->GetWeaponStance() : 0;
  // Direct aim skips the miss test altogether, so such a shot is aimed straight at the target.
  const bool miss = !m_DirectAim && brain->ShouldMissShot(target, stance, m_SecondFlag);
  IGSObject* alternative = m_Alternative.Get();
  if (!miss)
    brain->SetTarget(target, 0);
  else if (alternative && brain->CanHitPoint(m_Hand, fire_plan::TargetPointOf(alternative)))
    brain->SetTarget(alternative, 0);
  else
    brain->SetTarget(target, 1);
  // With a time of 0 the task ends here whether or not the gun fired. With 0.5 a failed shot
  // leaves it waiting half a second; Perform does not try again.
  if (brain->FireWeapon(m_Hand, m_FirstFlag, m_SecondFlag) || m_Time <= 0.0f) {
    EndTask();
    return;
  }
  brain->SetTaskTimer(m_Time);
}

void TaskInstantFire::Cancel(int reason) {
  // The hand's shot is ended before the base class cancels the task.
  if (AIController* brain = GetController()) brain->EndShot(m_Hand);
  Task::Cancel(reason);
}

void TaskInstantFire::OnObjectGone(IGSObject* object) {
  // Both references are checked, since one object may be target and alternative at once.
  if (object && m_Target.Get() == object) m_Target = nullptr;
  if (object && m_Alternative.Get() == object) m_Alternative = nullptr;
}

void TaskInstantFire::GetDescription(std::string& out) const {
  char text[64];
  std::snprintf(text, sizeof text, "InstantFire(%d, %.2f)", m_Hand, static_cast<double>(m_Time));
  out = text;
}

Task* TaskInstantFire::Clone() const {
  // The constructor carries over the seven values of this class and CopyBaseFrom the state of
  // Task; a new field must be added here and in Save and Load.
  auto* copy = new TaskInstantFire(m_Target.Get(), m_Alternative.Get(), m_DirectAim, m_Hand, m_FirstFlag,
                                   m_SecondFlag, m_Time);
  if (!copy) return nullptr;
  copy->CopyBaseFrom(*this);
  return copy;
}

void TaskInstantFire::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    // The order is the file format: Load must read the same fields in the same sequence.
    out.WriteInt(m_Hand);
    out.WriteBool(m_FirstFlag);
    out.WriteBool(m_SecondFlag);
    out.WriteBool(m_DirectAim);
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Alternative.Get()));
    out.WriteFloat(m_Time);
  });
}

void TaskInstantFire::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    // Limits the hand to 0 or 1 as the constructors do, so a stored 2 becomes 0.
    m_Hand = in.ReadInt() == 1 ? 1 : 0;
    m_FirstFlag = in.ReadBool();
    m_SecondFlag = in.ReadBool();
    m_DirectAim = in.ReadBool();
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Alternative = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Time = in.ReadFloat();
  });
}
