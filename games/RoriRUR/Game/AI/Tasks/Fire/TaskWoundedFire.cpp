/*
 * TaskWoundedFire works as a planner: it queues a blend time, a pose with its shots if there is a
 * line to the target, and a closing wait, then hands the queue over and ends itself. Each queued
 * shot is a TaskSetTarget followed by a TaskInstantFire and a pause. TaskSetTarget passes its
 * target to the brain and ends almost at once, and TaskFakeHit does its whole work in Perform. All
 * three drop their target in OnObjectGone, so their later steps must cope with null.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskWoundedFire.h"

#include <algorithm>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"

CRTTINative<TaskWoundedFire> TaskWoundedFire::s_RTTI("TaskWoundedFire", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskSetTarget> TaskSetTarget::s_RTTI("TaskSetTarget", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskFakeHit> TaskFakeHit::s_RTTI("TaskFakeHit", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

// A null target, or one that is not an ISaveGame, is written as an empty reference; LoadTarget
// then gives null back.
void SaveTarget(ISaveFile& chunk, IGSObject* target) { SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(target)); }
IGSObject* LoadTarget(ISaveFile& chunk) { return dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)); }

}  // namespace

// ---- TaskWoundedFire ----

void TaskWoundedFire::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  // A target given by the caller wins; the brain's active enemy only fills an empty one.
  if (brain && !m_Target.Get()) m_Target = brain->GetActiveEnemy();
  QueueSubtask(new TaskSetAnimMorphTime(0.4f, false, true));
  float wait = 1.0f;
  if (brain && m_Owner && m_Target.Get()) {
    brain->FirePlanRandom().Run([&] { TryPose(0); });
    // The closing wait is halved as soon as there is a target to try, even if TryPose finds no
    // line and queues no shots.
    wait = 0.5f;
  }
  QueueSubtask(new TaskWait(wait, 0, 0.2f));
  FlushSubtasks(this);
  EndTask();
}

void TaskWoundedFire::TryPose(int pose) {
  AIController* brain = GetController();
  IGSObject* target = m_Target.Get();
  if (!brain || !m_Owner || !target) return;
  // The pose is an index counted from kFirstPose, so 0 gives kFirstPose itself. An index outside 0
  // to kPoseCount - 1 falls back to that first pose too.
  const int slot = pose >= 0 && pose < TaskFire::kPoseCount ? pose + TaskFire::kFirstPose : TaskFire::kFirstPose;
  const vec3 aim = fire_plan::TargetPointOf(target);
  const vec3 from = m_Owner->GetWorldPosition();
  const bool a = m_Owner->CanShootFromPose(0, slot, target, aim, from, true);
  const bool b = m_Owner->CanShootFromPose(1, slot, target, aim, from, true);
  const FightData* fight = brain->GetFightData();
  // The hands' answers go on separately, because QueueShots fires with hand 0 only: a line for
  // hand 1 alone gets this far but queues nothing.
  if (a || b) QueueShots(a, b, slot, target, fight ? fight->GetFightNode() : nullptr);
}

void TaskWoundedFire::QueueShots(bool hand0, bool hand1, int slot, IGSObject* target, IGSObject* fightNode) {
  (void)hand1, (void)fightNode;
  AIController* brain = GetController();
  if (!brain) return;
  const int rounds = fire_plan::LoadedRounds(*brain);
  if (rounds <= 0 || !hand0) return;
  // Never more shots than loaded rounds: 9 rounds give 6 shots, 3 rounds give 3.
  const int shots = std::min(rounds, kMaxShots);
  // The pose goes into the queue ahead of the shots, since the line to the target was tested for
  // this slot.
  QueueSubtask(MakeAnimTask(slot, 1, 8, -1.0f, 1.0f));
  for (int shot = 0; shot < shots; ++shot) {
    // The target is set again for every shot, so each one aims by its own TaskSetTarget. Three
    // shots make nine subtasks after the pose.
    QueueSubtask(new TaskSetTarget(target, true));
    QueueSubtask(new TaskInstantFire(0, true));
    QueueSubtask(new TaskWait(RandomFloatInRange(0.4f, 0.8f), 0, 0.2f));
  }
}

void TaskWoundedFire::OnObjectGone(IGSObject* object) {
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskWoundedFire::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SaveTarget(chunk, m_Target.Get());
    out.WriteBool(m_FirstFlag);
    out.WriteBool(m_SecondFlag);
  });
}

void TaskWoundedFire::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = LoadTarget(chunk);
    m_FirstFlag = in.ReadBool();
    m_SecondFlag = in.ReadBool();
  });
}

// ---- TaskSetTarget ----

void TaskSetTarget::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (!brain) return EndTask();
  brain->SetTarget(m_Target.Get(), m_Wide ? 1 : 0);
  // A timer of zero ends the task through OnNotice at the earliest chance; Update ends it as well,
  // whichever comes first.
  brain->SetTaskTimer(0.0f);
}

void TaskSetTarget::OnObjectGone(IGSObject* object) {
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskSetTarget::GetDescription(std::string& out) const {
  const IGSObject* target = m_Target.Get();
  out = std::string("TaskSetTarget(target: ") + (target ? target->GetName() : "<NULL>") + ")";
}

void TaskSetTarget::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SaveTarget(chunk, m_Target.Get());
    out.WriteBool(m_Wide);
  });
}

void TaskSetTarget::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = LoadTarget(chunk);
    m_Wide = in.ReadBool();
  });
}

// ---- TaskFakeHit ----

void TaskFakeHit::Perform() {
  Task::Perform();
  auto* target = dynamic_cast<Actor*>(m_Target.Get());
  Weapon* weapon = m_Owner ? m_Owner->GetHandWeapon(0) : nullptr;
  // A dead target is passed over, so neither the effects nor the damage reach it twice.
  if (target && weapon && !target->IsDead()) {
    const vec3 from = m_Owner->GetMuzzlePosition(weapon);
    // The hit is placed 100 units above the target's position, and the shot's direction runs from
    // the muzzle to that point. The effects also get the reverse of it, pointing back at the gun.
    const vec3 centre = scenario_geometry::PositionOf(target) + vec3(0.0f, 100.0f, 0.0f);
    vec3 direction = centre - from;
    direction.Normalize();
    weapon->OnHitEffects(0, centre, direction * -1.0f, direction, target, -1, 0, nullptr, 0);
    // The sign chooses the case: the default of -1 kills outright, while 0 or more is dealt as
    // that amount.
    if (m_Damage < 0.0f)
      target->TakeDamageToKill();
    else
      target->ApplyDamage(m_Damage);
  }
  EndTask();
}

void TaskFakeHit::OnObjectGone(IGSObject* object) {
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskFakeHit::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk&) { SaveTarget(chunk, m_Target.Get()); });
}

void TaskFakeHit::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk&) { m_Target = LoadTarget(chunk); });
}
