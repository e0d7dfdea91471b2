/*
 * Plans shots fired by leaning out from a fight node, and the looks and peeks that stand in for
 * them. TaskLeanFire picks a side, then queues the lean, separate shots with their clips, and the
 * way back; TaskLeanLook reuses that choice through virtual hooks but queues a look clip.
 * TaskLeanFireSeq instead draws a pose from one side and lets a single sequence clip do the
 * firing. Their Perform stages the steps inside the brain's fire-plan random and then ends.
 * TaskCleanAfterLeaning clears the leaning state in the fight data and the motion source that
 * TaskLeanFire takes.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskLeanFire.h"

#include <algorithm>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

CRTTINative<TaskLeanFire> TaskLeanFire::s_RTTI("TaskLeanFire", kClassId, &NoRTTIFields, &Task::s_RTTI);
// The parent here is TaskLeanFire, matching the C++ base whose Perform and Plan it inherits.
CRTTINative<TaskLeanLook> TaskLeanLook::s_RTTI("TaskLeanLook", kClassId, &NoRTTIFields, &TaskLeanFire::s_RTTI);
CRTTINative<TaskLeanFireSeq> TaskLeanFireSeq::s_RTTI("TaskLeanFireSeq", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskCleanAfterLeaning> TaskCleanAfterLeaning::s_RTTI("TaskCleanAfterLeaning", kClassId, &NoRTTIFields,
                                                                 &Task::s_RTTI);

namespace {

// With this weapon stance a reload step follows each round, so the loaded rounds do not limit the
// burst.
constexpr int kReloadEachShotStance = 3;
// The lean poses of each side, as pose indices.
constexpr int kRightLeanFirst = 23, kLeftLeanFirst = 29, kLeanPosesPerSide = 6;
// The clips that lean out only to look, for the two lean poses.
constexpr int kLookLeft = 313, kLookRight = 314;
constexpr int kPeekFirst = 315, kPeekLast = 317;
// The motion-clip source a lean holds while it plays.
constexpr int kLeanClipSource = 12;
// Each mask joins both marks of one hand; it is the condition under which that hand's shot clip is
// played.
constexpr unsigned kLeanHand0Shot = TaskConditionalAddTask::kFirstMarkHand0 | TaskConditionalAddTask::kSecondMarkHand0;
constexpr unsigned kLeanHand1Shot = TaskConditionalAddTask::kFirstMarkHand1 | TaskConditionalAddTask::kSecondMarkHand1;

Task* LeanMorphTime(float time) { return new TaskSetAnimMorphTime(time, false, true); }

FightNode* LeanNodeOf(const AIController& brain) {
  // Null without fight data, without a node, or when the node is of another class; callers treat
  // these alike.
  const FightData* fight = brain.GetFightData();
  return fight ? dynamic_cast<FightNode*>(fight->GetFightNode()) : nullptr;
}

vec3 LeanFlatDirection(const vec3& from, const vec3& to) {
  vec3 d = to - from;
  // Height is dropped so that turns stay level: from (0, 0, 0) to (3, 5, 4) gives (0.6, 0, 0.8).
  d.y = 0.0f;
  d.Normalize();
  return d;
}

float LeanNow(const AIController& brain) { return static_cast<float>(brain.GetTime()); }

void NoteLeanFailed(AIController& brain) {
  // Withdraws the fire-plan flag and stamps the time of the failed lean; without fight data there
  // is nothing to note.
  if (FightData* fight = brain.GetFightData()) {
    fight->SetFirePlanQueued(false);
    fight->m_fLastLeanFailTime = LeanNow(brain);
  }
}

}  // namespace

// ---- shared steps ----

namespace lean_steps {

// Returns a new task for the caller to queue. With waitWhenNone false it can be null, so such
// callers must check.
Task* MakePeek(AIController& brain, bool waitWhenNone) {
  NewAI* pawn = brain.GetPawn();
  std::vector<int> peeks;
  for (int slot = kPeekFirst; slot <= kPeekLast; ++slot)
    if (pawn && pawn->HasAnimSlot(slot)) peeks.push_back(slot);
  // A body with none of the three peek clips gets a wait of 0.2 to 0.4 seconds, or nothing.
  if (peeks.empty()) return waitWhenNone ? new TaskWait(RandomFloatInRange(0.2f, 0.4f), 0, 0.2f) : nullptr;
  const FightNode* node = LeanNodeOf(brain);
  const int flags = node && node->bForceLean ? 0 : 64;
  const int slot = peeks[static_cast<size_t>(RandomInt(static_cast<int>(peeks.size())))];
  Task* clip = new TaskPlayAnimWithOffset(slot, 1, flags, -1.0f, 1.0f);
  // The wrapper puts the condition to the body when the step's turn comes, not now while planning.
  return new TaskConditionalAddTask(clip, TaskConditionalAddTask::kBurning, false);
}

void EndLeaning(AIController& brain) {
  // Gives back the motion source that TaskLeanFire::Plan takes with mode 2. That plan queues no
  // release of its own, so this has to run after the lean.
  if (NewAI* pawn = brain.GetPawn()) pawn->EnableUpdateMotionAnim(0, kLeanClipSource);
  if (FightData* fight = brain.GetFightData()) {
    fight->m_bLeaning = false;
    fight->m_fLeanStopTime = LeanNow(brain);
  }
}

}  // namespace lean_steps

// ---- TaskLeanFire ----

void TaskLeanFire::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (brain && m_Owner) brain->FirePlanRandom().Run([&] { Plan(*brain); });
  FlushSubtasks(this);
  EndTask();
}

void TaskLeanFire::Plan(AIController& brain) {
  IGSObject* enemy = brain.GetActiveEnemy();
  FightNode* node = LeanNodeOf(brain);
  // These three steps are queued before any check, so they also precede the fallbacks and the
  // plans of TaskLeanLook.
  QueueSubtask(new TaskDisableMorphTimeChange(true));
  QueueSubtask(LeanMorphTime(0.4f));
  QueueSubtask(new TaskEnableUpdateMotionAnim(2, kLeanClipSource));
  // The two fallbacks and PlanPose are the points a subclass replaces; the choice of pose is
  // shared.
  if (!enemy || !node) return PlanWithoutEnemyOrNode(brain);
  bool hand0 = false, hand1 = false;
  vec3 direction;
  const int pose = ChooseLeanPose(brain, enemy, *node, hand0, hand1, direction);
  // Zero stands for no usable pose; any other value is a clip slot, not an index.
  if (pose == 0) return PlanWithoutPose(brain);
  PlanPose(brain, enemy, *node, pose, hand0, hand1, direction);
}

int TaskLeanFire::ChooseLeanPose(AIController& brain, IGSObject* enemy, FightNode& node, bool& hand0, bool& hand1,
                                 vec3& direction) {
  const vec3 targetPoint = fire_plan::TargetPointOf(enemy);
  // Lines are tested from the node's cover point, so the answer does not depend on where the body
  // stands at this moment.
  const vec3 ownPoint = node.GetCoverPoint(&brain, true);
  direction = LeanFlatDirection(ownPoint, targetPoint);
  struct Usable {
    int pose;
    bool hand0, hand1;
  };
  std::vector<Usable> usable;
  // Each side is tested for each hand, and one hand with a line is enough to keep the side.
  for (int pose : {kLeftPose, kRightPose}) {
    const bool a = m_Owner->CanShootFromPose(0, pose, enemy, targetPoint, ownPoint, false);
    const bool b = m_Owner->CanShootFromPose(1, pose, enemy, targetPoint, ownPoint, false);
    if (a || b) usable.push_back({pose, a, b});
  }
  // The hand flags are left untouched on this path, while direction has already been written.
  if (usable.empty()) return 0;
  // With both sides usable the draw decides, so the body does not keep to one side.
  const Usable& chosen = usable[static_cast<size_t>(RandomInt(static_cast<int>(usable.size())))];
  hand0 = chosen.hand0;
  hand1 = chosen.hand1;
  return chosen.pose;
}

void TaskLeanFire::PlanPose(AIController& brain, IGSObject* enemy, FightNode& node, int pose, bool hand0, bool hand1,
                            const vec3& direction) {
  const FightData* fight = brain.GetFightData();
  const FightData::Lean* lean = fight ? fight->GetChosenLean() : nullptr;
  // The direction runs from cover to enemy and is reversed here, so (0.6, 0, 0.8) becomes (-0.6,
  // 0, -0.8) and the body turns its back to the enemy before leaning. The chosen lean, if there is
  // one, gives the direction to turn to afterwards.
  BuildLeanFirePlan(enemy, hand0, hand1, pose, &node, direction * -1.0f, lean ? &lean->second : nullptr);
}

void TaskLeanFire::PlanWithoutEnemyOrNode(AIController&) {
  QueueSubtask(new TaskWait(RandomFloatInRange(0.5f, 1.0f), 0, 0.2f));
}

// Adds no step: the plan then consists of the three opening ones, and the noted failure is what
// remains of it.
void TaskLeanFire::PlanWithoutPose(AIController& brain) { NoteLeanFailed(brain); }

int TaskLeanFire::CountShots(AIController& brain, FightNode* node) {
  // Counting has side effects in rapid fire: it queues a scream and reloads at once. Call it once
  // per plan, at the place where the scream belongs. The reloads come before the count, so the
  // rounds just loaded are included.
  if (m_Owner->WantsRapidFire()) {
    QueueSubtask(new TaskScream(23, false));
    brain.ReloadWeapon(0);
    if (m_Owner->GetHandWeapon(1)) brain.ReloadWeapon(1);
    return fire_plan::LoadedRounds(brain);
  }
  // A rifle held in both hands fires 3 rounds in 70 of 100 cases, else 4.
  if (m_Owner->GetWeaponStance() == fire_plan::kRifleStance) return RandomChancePercent(70) ? 3 : 4;
  // RandomInt(3) yields 0 to 2, so a burst at a node has 3 to 5 rounds.
  return node ? 3 + RandomInt(3) : 3;
}

void TaskLeanFire::BuildLeanFirePlan(IGSObject* enemy, bool hand0, bool hand1, int pose, FightNode* node,
                                     const vec3& direction, const vec3* returnDirection) {
  AIController* brain = GetController();
  // When the weapon is not ready, QueueReadyOrWait has queued what is needed and the lean is left
  // out.
  if (!brain || !m_Owner || !fire_plan::QueueReadyOrWait(*this, *brain)) return;
  const float exitSpeed = brain->GetPoseExitValue();
  QueueSubtask(LeanMorphTime(0.4f));
  QueueSubtask(new TaskTurnAtDir(direction, true, 90.0f, false, 0.0f));
  // Hit reactions stay off for the whole lean. No return lies between here and the last step,
  // which turns them on again.
  QueueSubtask(new TaskEnableHitReaction(false));
  QueueKeptSubtask(MakeAnimTask(pose, 1, 0, -1.0f, exitSpeed));
  QueueSubtask(LeanMorphTime(0.2f));
  const bool reloadEachShot = m_Owner->GetWeaponStance() == kReloadEachShotStance;
  int count = CountShots(*brain, node);
  // A count of zero is raised to one before the cap, and the cap may bring it back to zero.
  // Planned 4 with 2 loaded gives 2; an empty gun gives 0, and the body leans out and back without
  // a shot.
  if (count == 0) count = 1;
  if (!reloadEachShot) count = std::min(count, std::max(fire_plan::LoadedRounds(*brain), 0));
  const Weapon* weapon = m_Owner->GetHandWeapon(0);
  const bool bow = weapon && weapon->GetWeaponType() == fire_plan::kBowType;
  for (int shot = 0; shot < count; ++shot) {
    const bool last = shot + 1 == count;
    if (hand0) {
      // A time of 0 lets this step end at once even if the gun stays silent, so the plan moves on
      // to the conditional clip.
      QueueSubtask(new TaskInstantFire(enemy, nullptr, false, 0, false, true, 0.0f));
      // Flag 8 belongs on the closing clip of the burst. If hand 1 fires too, its clip comes later
      // and takes the flag: over 3 rounds hand 0 gets 0, 0, 0 and hand 1 gets 0, 0, 8. A bow in
      // hand 0 keeps 0 throughout.
      const int flags = last && !hand1 && !bow ? 8 : 0;
      Task* clip = MakeAnimTask(fire_plan::ShotAnimOf(pose, 0, false), 1, flags, -1.0f, 1.0f);
      QueueSubtask(new TaskConditionalAddTask(clip, kLeanHand0Shot, false));
    }
    if (hand1) {
      QueueSubtask(new TaskInstantFire(enemy, nullptr, false, 1, false, true, 0.0f));
      QueueSubtask(new TaskConditionalAddTask(
          MakeAnimTask(fire_plan::ShotAnimOf(pose, 1, false), 1, last ? 8 : 0, -1.0f, 1.0f), kLeanHand1Shot, false));
    }
    if (reloadEachShot) QueueSubtask(new TaskReload(0, true, true, true, 0));
  }
  // The deviation factor is put at 1 once the rounds are through, before the body leans back.
  QueueKeptSubtask(new TaskSetShotDeviationMult(1.0f));
  QueueKeptSubtask(LeanMorphTime(0.4f));
  // GetPoseExitAnim takes an index, so 70 comes off the slot. A negative result means there is no
  // exit clip, and the turn back is then skipped as well.
  if (const int exit = m_Owner->GetPoseExitAnim(pose - TaskFire::kFirstPose); exit >= 0) {
    QueueKeptSubtask(MakeAnimTask(exit, 1, 0, -1.0f, exitSpeed));
    if (returnDirection) QueueSubtask(new TaskTurnAtDir(*returnDirection, true, 90.0f, false, 0.0f));
  }
  QueueKeptSubtask(new TaskEnableHitReaction(true));
}

// ---- TaskLeanLook ----

void TaskLeanLook::PlanPose(AIController& brain, IGSObject*, FightNode&, int pose, bool, bool, const vec3&) {
  QueueSubtask(LeanMorphTime(0.4f));
  QueueSubtask(new TaskEnableHitReaction(false));
  QueueSubtask(LeanMorphTime(0.2f));
  // A side still needs a hand with a line to the enemy to be chosen, though nothing is fired. The
  // side decides the clip.
  QueueSubtask(MakeAnimTask(pose == kLeftPose ? kLookLeft : kLookRight, 1, 0, -1.0f, brain.GetPoseExitValue()));
  QueueSubtask(LeanMorphTime(0.4f));
  QueueKeptSubtask(new TaskEnableHitReaction(true));
}

void TaskLeanLook::PlanWithoutEnemyOrNode(AIController& brain) {
  // MakePeek is asked for no wait here, so a body without peek clips gets no further step.
  if (Task* idle = lean_steps::MakePeek(brain, false)) QueueSubtask(idle);
}

// ---- TaskLeanFireSeq ----

void TaskLeanFireSeq::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (brain && m_Owner) brain->FirePlanRandom().Run([&] { Plan(*brain); });
  FlushSubtasks(this);
  EndTask();
}

void TaskLeanFireSeq::Plan(AIController& brain) {
  IGSObject* enemy = brain.GetActiveEnemy();
  FightNode* node = LeanNodeOf(brain);
  // Both are needed: the enemy to aim at and the node for the cover point. The wait of half a
  // second to a second keeps the task from ending with an empty plan.
  if (!enemy || !node) {
    QueueSubtask(new TaskWait(RandomFloatInRange(0.5f, 1.0f), 0, 0.2f));
    return;
  }
  std::vector<int> candidates;
  // Indices 23 to 28 are the right side and 29 to 34 the left, which makes slots 93 to 98 and 99
  // to 104. Poses without a clip are left out.
  const int first = m_Side ? kRightLeanFirst : kLeftLeanFirst;
  for (int pose = first; pose < first + kLeanPosesPerSide; ++pose)
    if (m_Owner->HasAnimSlot(pose + TaskFire::kFirstPose)) candidates.push_back(pose);
  const vec3 cover = node->GetCoverPoint(&brain, true);
  const vec3 aim = fire_plan::TargetPointOf(enemy);
  const vec3 direction = LeanFlatDirection(cover, aim);
  // Clears what earlier plans left in the shared table and the fight data before the tests below.
  fire_plan::ClearPoseTable();
  FightData* fight = brain.GetFightData();
  if (fight) fight->ClearBlockingObjects();
  int chosen = -1;
  // A failed pose is removed before the next draw, so none is tested twice and the loop must end.
  while (!candidates.empty() && chosen < 0) {
    const size_t at = static_cast<size_t>(RandomInt(static_cast<int>(candidates.size())));
    // The test runs from the body's own position, whereas the direction for the turn was taken
    // from the cover point.
    const fire_plan::PoseHands hands =
        fire_plan::TestPose(*m_Owner, candidates[at], enemy, aim, m_Owner->GetWorldPosition(), false);
    if (hands.hand0 || hands.hand1) {
      fire_plan::PoseTable()[candidates[at]] = hands;
      chosen = candidates[at];
    } else {
      candidates.erase(candidates.begin() + static_cast<long>(at));
    }
  }
  if (chosen >= 0) return QueuePosePlan(brain, chosen, direction);
  // A body with no pose on the right side screams just behind low cover; on the left side the
  // cover is not asked about.
  if (!m_Side || brain.HasLowCoverToEnemy()) brain.MaybeScream();
  if (Task* idle = lean_steps::MakePeek(brain, true)) QueueSubtask(idle);
  NoteLeanFailed(brain);
}

void TaskLeanFireSeq::QueuePosePlan(AIController& brain, int pose, const vec3& direction) {
  // On false neither the lean nor the fire-plan flag is set; the queued readying or wait is the
  // whole plan.
  if (!fire_plan::QueueReadyOrWait(*this, brain)) return;
  QueueSubtask(new TaskTurnAtDir(direction * -1.0f, true, 90.0f, false, 0.0f));
  QueueSubtask(new TaskEnableHitReaction(false));
  auto* sequence = new TaskFireSeqAnim(pose + TaskFire::kFirstPose, true, false);
  // A zero vector means not given, for the offset and the direction alike, so the sequence keeps
  // its own values.
  if (sequence && !(m_FireOffset == vec3())) sequence->SetTargetOffset(m_FireOffset);
  // Passes x and z alone; a height in m_AimDirection has no effect on the shot direction.
  if (sequence && !(m_AimDirection == vec3())) sequence->SetTargetDirection(m_AimDirection.x, m_AimDirection.z);
  QueueSubtask(sequence);
  FightData* fight = brain.GetFightData();
  // The pose is still an index here, so nothing is subtracted, unlike in BuildLeanFirePlan.
  if (const int exit = m_Owner->GetPoseExitAnim(pose); exit >= 0) {
    QueueKeptSubtask(MakeAnimTask(exit, 1, 0, -1.0f, brain.GetPoseExitValue()));
    if (fight && fight->GetChosenLean())
      QueueSubtask(new TaskTurnAtDir(fight->GetChosenLean()->second * -1.0f, true, 90.0f, false, 0.0f));
  }
  QueueKeptSubtask(new TaskEnableHitReaction(true));
  // Set once the lean itself is queued; NoteLeanFailed clears the same flag when no pose was
  // found.
  if (fight) fight->SetFirePlanQueued(true);
  if (Task* idle = lean_steps::MakePeek(brain, true)) QueueSubtask(idle);
}

void TaskLeanFireSeq::Save(ISaveFile* file) {
  SaveInBaseChunk(file, [this](ISaveFile&, ISGChunk& out) {
    // Load must read side, offset and direction in this order. They go into the base chunk, as the
    // class has none of its own.
    out.WriteBool(m_Side);
    out.WriteVec3(m_FireOffset);
    out.WriteVec3(m_AimDirection);
  });
}

void TaskLeanFireSeq::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile&, ISGChunk& in) {
    m_Side = in.ReadBool();
    m_FireOffset = in.ReadVec3();
    m_AimDirection = in.ReadVec3();
  });
}

// ---- TaskCleanAfterLeaning ----

void TaskCleanAfterLeaning::Perform() {
  Task::Perform();
  // Acts directly and queues nothing, so the leaning state is already cleared when the task ends.
  if (AIController* brain = GetController()) lean_steps::EndLeaning(*brain);
  EndTask();
}
