/*
 * Plans bursts in which one clip does the shooting, and queues the steps around it. Perform runs
 * Plan inside the brain's fire-plan random, flushes the steps and ends, so the queued steps do the
 * work after it. Plan settles the target, CandidatePoses lists pose indices the body has clips
 * for, ChooseSeqPose tests them and BuildSeqPlan queues the winner. Lists and the pose table use
 * bare indices, while BuildSeqPlan takes the clip slot, which is the index plus 70. The fight
 * data's fire-plan flag tells whether a burst was staged. TaskCoveringFire merely wraps a new
 * TaskFireSeq or a wait.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFireSeq.h"

#include <algorithm>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskMakeRoomForShot.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<TaskFireSeq> TaskFireSeq::s_RTTI("TaskFireSeq", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskCoveringFire> TaskCoveringFire::s_RTTI("TaskCoveringFire", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

constexpr unsigned kLowCover = TaskConditionalAddTask::kLowCover;
// Used for the duck that follows a staged pose; the duck taken for want of a pose uses the plain
// low-cover mask.
constexpr unsigned kLowCoverAtNode = TaskConditionalAddTask::kLowCover | TaskConditionalAddTask::kKeepFightNode;

// Down behind the cover when it is low, each step asked again when its turn comes.
void QueueGuardedDuck(Task& task, unsigned mask) {
  task.QueueSubtask(new TaskConditionalAddTask(new TaskSetAnimMorphTime(0.6f, true, true), mask, false));
  task.QueueSubtask(
      new TaskConditionalAddTask(new TaskMotionStateChange(fire_plan::kSpeedDuck, true, false, 0.7f, true), mask, false));
  task.QueueKeptSubtask(new TaskConditionalAddTask(new TaskSetAnimMorphTime(0.4f, true, false), mask, true));
}

}  // namespace

void TaskFireSeq::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  // Without a brain or an owner nothing is planned, yet the task still flushes and ends, so a
  // sequence holding it is not stuck.
  if (brain && m_Owner) brain->FirePlanRandom().Run([&] { Plan(*brain); });
  FlushSubtasks(this);
  EndTask();
}

void TaskFireSeq::Plan(AIController& brain) {
  // A target given at construction wins; the active enemy fills in when there was none or it has
  // since gone.
  if (!m_Target.Get()) m_Target = brain.GetActiveEnemy();
  QueueSubtask(new TaskSetAnimMorphTime(0.4f));
  if (!m_Target.Get()) return fire_plan::QueueNoTargetFallback(*this, brain);
  // True means the steps are already queued, so everything below is the fallback: finish moving,
  // duck if the cover is low, wait.
  if (ChooseSeqPose(CandidatePoses(brain))) return;
  if (brain.HasLowCoverToEnemy()) brain.MaybeScream();
  QueueSubtask(new TaskGoToFinished(true));
  QueueGuardedDuck(*this, kLowCover);
  QueueSubtask(new TaskWait(0.25f, 0, 0.2f));
  // Clears the flag that BuildSeqPlan sets, so that an earlier burst does not count as staged
  // after this failure.
  if (FightData* fight = brain.GetFightData()) fight->SetFirePlanQueued(false);
}

std::vector<int> TaskFireSeq::CandidatePoses(AIController& brain) {
  std::vector<int> wanted;
  const FightData* fight = brain.GetFightData();
  const auto* node = fight ? dynamic_cast<const FightNode*>(fight->GetFightNode()) : nullptr;
  // A node used as the destination, a node with active hideouts or a standing order narrows the
  // choice to 15 and 16, and the rapid pose is then not offered at all.
  if ((node && (node->bUseFNAsAIDestPos || node->CountActiveHideouts() > 0)) || m_StandingFire) {
    wanted = {15, 16};
  } else {
    // Poses 12 to 14 are offered just when no low cover lies toward the enemy; 9 to 11 are offered
    // either way.
    if (!brain.HasLowCoverToEnemy()) wanted = {12, 13, 14};
    wanted.insert(wanted.end(), {9, 10, 11});
    if (m_Owner->WantsRapidFire() && m_Owner->HasAnimSlot(kRapidPose + TaskFire::kFirstPose)) wanted.push_back(kRapidPose);
  }
  // Drops poses the body has no clip for: index 15 stays if slot 85 exists. The list may end up
  // empty, which ChooseSeqPose answers with false.
  std::vector<int> candidates;
  for (int k : wanted)
    if (m_Owner->HasAnimSlot(k + TaskFire::kFirstPose)) candidates.push_back(k);
  return candidates;
}

bool TaskFireSeq::ChooseSeqPose(std::vector<int> candidates) {
  AIController* brain = GetController();
  IGSObject* target = m_Target.Get();
  if (candidates.empty() || !brain || !m_Owner || !target) return false;
  const vec3 targetPoint = fire_plan::TargetPointOf(target);
  const vec3 ownPoint = m_Owner->GetWorldPosition();
  // Table and blocking objects are emptied before the first test, so that results of an earlier
  // plan do not mix with this one.
  fire_plan::ClearPoseTable();
  FightData* fight = brain->GetFightData();
  if (fight) fight->ClearBlockingObjects();
  fire_plan::PoseHands* table = fire_plan::PoseTable();
  // Tests one pose index and records the hands that reach the target. One hand is enough for the
  // pose to count as usable.
  const auto test = [&](int k) {
    const fire_plan::PoseHands hands = fire_plan::TestPose(*m_Owner, k, target, targetPoint, ownPoint, m_CachedTest);
    const bool usable = hands.hand0 || hands.hand1;
    if (usable && !fire_plan::IsFarPoseRefused(*brain, k, targetPoint, ownPoint)) table[k] = hands;
    return usable;
  };
  const bool rapid = m_Owner->WantsRapidFire();
  // The rapid pose is tried before the random draw. When it works the method returns here, with no
  // look for a blocker and no duck afterwards.
  if (rapid && std::find(candidates.begin(), candidates.end(), kRapidPose) != candidates.end() && test(kRapidPose)) {
    BuildSeqPlan(target, kRapidPose + TaskFire::kFirstPose, true);
    return true;
  }
  int chosen = -1;
  // Draws at random and strikes out each pose that fails, so the loop ends at the first usable one
  // or with an empty list. From {9, 10, 11}, drawing position 1 tests pose 10; if that fails, {9,
  // 11} remain.
  while (!candidates.empty() && chosen < 0) {
    const size_t at = static_cast<size_t>(RandomInt(static_cast<int>(candidates.size())));
    if (test(candidates[at]))
      chosen = candidates[at];
    else
      candidates.erase(candidates.begin() + static_cast<long>(at));
  }
  // A blocker that can be kicked away takes precedence even over a usable pose: room is made
  // first, then the burst comes from the pose it was blocking. Having no usable pose is a failure
  // just when there is no such blocker either.
  if (const int blocked = fire_plan::FindPushableBlockerPose(*brain); blocked >= 0) {
    QueueSubtask(new TaskMakeRoomForShot(fight->m_ObjectSlots[static_cast<size_t>(blocked)]));
    QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedHideoutRun, false, false, 0.7f, false));
    chosen = blocked;
  } else if (chosen < 0) {
    return false;
  }
  BuildSeqPlan(target, chosen + TaskFire::kFirstPose, false);
  // Queued after the burst so the body drops once the clip is done. It is added, and true
  // returned, even if BuildSeqPlan queued no more than readying the weapon.
  QueueGuardedDuck(*this, kLowCoverAtNode);
  return true;
}

void TaskFireSeq::BuildSeqPlan(IGSObject* target, int pose, bool rapid) {
  AIController* brain = GetController();
  if (!brain || !m_Owner) return;
  // On false the readying or the wait is already queued and no burst follows; the fire-plan flag
  // keeps its value.
  if (!fire_plan::QueueReadyOrWait(*this, *brain)) return;
  if (!target) target = brain->GetActiveEnemy();
  // The slow blend covers the change of motion kind and is set back to 0.4 before the clip starts.
  QueueSubtask(new TaskSetAnimMorphTime(0.6f, true, true));
  QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedHideoutRun, true, false, 0.0f, true));
  QueueKeptSubtask(new TaskSetAnimMorphTime(0.4f, true, false));
  if (rapid) QueueSubtask(new TaskScream(23, false));
  // Mode 2 is set for source 6 before the clip and mode 0 for the same source after it; the two
  // steps must stay paired.
  QueueSubtask(new TaskEnableUpdateMotionAnim(2, 6));
  if (target) QueueSubtask(new TaskTrackingStart(target, false, true));
  QueueSubtask(new TaskSetCanFire(false));
  QueueSubtask(MakeFireSeqAnimTask(pose, m_ShotFlag, true));
  QueueKeptSubtask(new TaskEnableUpdateMotionAnim(0, 6));
  if (rapid) {
    // This reload waits for its turn behind the clip, while the call for the second gun below acts
    // at once, during planning.
    QueueSubtask(new TaskReload(0, true, false, false, 2));
    if (BothHandsArmed(*brain)) brain->ReloadWeapon(1);
  }
  if (FightData* fight = brain->GetFightData()) fight->SetFirePlanQueued(true);
}

void TaskFireSeq::OnObjectGone(IGSObject* object) {
  // A target that vanishes before Perform leaves the reference empty, and Plan then turns to the
  // active enemy.
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskFireSeq::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    // Load reads in this same order. A target that is not an ISaveGame is stored as a null
    // reference.
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    out.WriteBool(m_ShotFlag);
    out.WriteBool(m_CachedTest);
    out.WriteBool(m_StandingFire);
  });
}

void TaskFireSeq::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_ShotFlag = in.ReadBool();
    m_CachedTest = in.ReadBool();
    m_StandingFire = in.ReadBool();
  });
}

// ---- covering fire ----

void TaskCoveringFire::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (!m_Target.Get() && brain) m_Target = brain->GetActiveEnemy();
  // The new sequence has its standing flag off, so its poses follow from the fight node and the
  // cover.
  if (m_Target.Get())
    QueueSubtask(new TaskFireSeq(m_Target.Get()));
  else
    QueueSubtask(new TaskWait(1.0f, 0, 0.2f));
  FlushSubtasks(this);
  EndTask();
}

void TaskCoveringFire::OnObjectGone(IGSObject* object) {
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskCoveringFire::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk&) {
    // The target is the sole state here; the queued sequence saves its own.
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
  });
}

void TaskCoveringFire::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk&) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  });
}
