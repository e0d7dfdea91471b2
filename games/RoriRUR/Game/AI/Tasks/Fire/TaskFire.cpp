/*
 * Plans one burst from cover or in the open and ends at once, leaving the steps queued as
 * subtasks. Plan finds a target, ChooseFirePose tests a range of poses for both hands and picks
 * one, BuildFirePlan queues the steps around the burst, and QueueShots adds the shots. The helpers
 * in fire_plan also serve the duck plan; they share one static pose table, which has to be cleared
 * and refilled in each plan. States changed for the burst, such as the morph lock, are changed
 * back by steps queued later in the same plan, so their order matters.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskMakeRoomForShot.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"

CRTTINative<TaskFire> TaskFire::s_RTTI("TaskFire", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

constexpr int kBowType = 5, kGatlingType = 12;
constexpr int kRifleStance = 1;
constexpr float kFarPose = 1200.0f;
constexpr int kFarPoseIndex = 4;
constexpr float kChestHeight = 100.0f;
constexpr unsigned kHand0Shot = TaskConditionalAddTask::kFirstMarkHand0 | TaskConditionalAddTask::kSecondMarkHand0;
constexpr unsigned kHand1Shot = TaskConditionalAddTask::kFirstMarkHand1 | TaskConditionalAddTask::kSecondMarkHand1;

bool IsCrouchPose(int index) { return index == 5 || index == 6; }
// A pose outside the 35 accepted ones becomes index 0. Pose 75 gives 5, the first crouch index.
int PoseIndexOf(int pose) { return pose >= TaskFire::kFirstPose && pose < TaskFire::kFirstPose + 35 ? pose - 70 : 0; }

Task* MorphTime(float time, bool setLock = false, bool lock = true) { return new TaskSetAnimMorphTime(time, setLock, lock); }
Task* Wait(float seconds) { return new TaskWait(seconds, 0, 0.2f); }

Weapon* HandWeapon(const AIController& brain, int hand) {
  NewAI* pawn = brain.GetPawn();
  return pawn ? pawn->GetHandWeapon(hand) : nullptr;
}

int WeaponType(const AIController& brain) {
  const Weapon* weapon = HandWeapon(brain, 0);
  return weapon ? weapon->GetWeaponType() : -1;
}

bool IsSingleShot(const AIController& brain) {
  const Weapon* weapon = HandWeapon(brain, 0);
  return weapon && weapon->GetTotalMaxAmmo() == 1 && weapon->GetWeaponType() != kBowType;
}

}  // namespace

// ---- shared by the plans ----

namespace fire_plan {

// Each pose owns four consecutive slots: hand 0, hand 1, then the same two for rapid fire. Pose 70
// gives 106 and 107, rapid 108 and 109; pose 71 starts at 110.
int ShotAnimOf(int pose, int hand, bool rapid) { return 4 * pose + hand - (rapid ? 172 : 174); }

// The morph time is locked at 0.6 for the way down and unlocked at 0.4 after it, so the first and
// last step belong together. keepLast only changes how the unlocking step is queued.
void QueueDuck(Task& task, bool keepLast) {
  task.QueueSubtask(MorphTime(0.6f, true, true));
  task.QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedDuck, true, false, 0.7f, true));
  Task* back = MorphTime(0.4f, true, false);
  if (keepLast)
    task.QueueKeptSubtask(back);
  else
    task.QueueSubtask(back);
}

PoseHands TestPose(NewAI& pawn, int k, IGSObject* target, const vec3& targetPoint, const vec3& ownPoint,
                   bool cachedTest) {
  const int pose = k >= 0 && k < TaskFire::kPoseCount ? k + TaskFire::kFirstPose : TaskFire::kFirstPose;
  return {pawn.CanShootFromPose(0, pose, target, targetPoint, ownPoint, cachedTest),
          pawn.CanShootFromPose(1, pose, target, targetPoint, ownPoint, cachedTest)};
}

bool IsFarPoseRefused(const AIController& brain, int k, const vec3& targetPoint, const vec3& ownPoint) {
  vec3 flat = targetPoint - ownPoint;
  flat.y = 0.0f;
  // Only pose index 4 is ever refused: beyond 1200 units measured level, or with fewer than three
  // rounds loaded. A target 900 away is accepted with 3 rounds and refused with 2.
  return k == kFarPoseIndex && (flat.Length() > kFarPose || LoadedRounds(brain) < 3);
}

PoseHands* PoseTable() {
  static std::array<PoseHands, TaskFire::kPoseCount> table{};
  return table.data();
}

void ClearPoseTable() { std::fill(PoseTable(), PoseTable() + TaskFire::kPoseCount, PoseHands{}); }

vec3 TargetPointOf(const IGSObject* target) {
  // A character is shot at where the eyes find it; one whose eyes are not
  // known (no skeleton loaded) at the chest, never at the ground it stands on.
  if (const auto* ai = dynamic_cast<const NewAI*>(target)) {
    const vec3 eyes = AIController::SightPointOf(target);
    return eyes == ai->GetWorldPosition() ? eyes + vec3(0.0f, kChestHeight, 0.0f) : eyes;
  }
  const auto* control = dynamic_cast<const ControlObject*>(target);
  if (!control) return scenario_geometry::PositionOf(target);
  const vec3 point = control->GetReferencePosition(true);
  if (!(point == vec3())) return point;
  return control->GetReferencePosition(false);
}

float EnemyMemoryTime(int difficulty) {
  static constexpr float kMemory[] = {11.0f, 11.0f, 14.0f, 16.0f, 18.0f};
  return kMemory[std::clamp(difficulty, 0, 4)];
}

void QueueNoTargetFallback(Task& task, AIController& brain) {
  task.QueueKeptSubtask(new TaskMotionStateChange(fire_plan::kSpeedHideoutRun, false, false, -1.0f, false));
  const vec3 suspect = brain.GetLastSuspectPos();
  const int difficulty = g_pSettings ? g_pSettings->GetDifficulty() : 1;
  const float since = static_cast<float>(brain.GetTime()) - brain.GetLastSuspectPosTime();
  // The turn needs a remembered place, with the zero vector meaning none, that is still fresh. At
  // difficulty 2 a place noted 13 ago is turned to, one noted 14 ago is not; the wait follows in
  // both cases.
  if (!(suspect == vec3()) && since < EnemyMemoryTime(difficulty)) task.QueueSubtask(new TaskTurnAtPos(suspect, -1.0f, false));
  task.QueueSubtask(Wait(1.0f));
}

// Finds a pose blocked by something light and small enough to be pushed away: mass above 0 and up
// to 30, nearer than 300, scaled diagonal under 150. A diagonal of 100 at scale 1.2 gives 120 and
// passes; at scale 1.6 it gives 160 and does not. The object slots are read by pose index; the
// list skips 5 to 8, the first match in it wins, and -1 means none.
int FindPushableBlockerPose(AIController& brain) {
  static constexpr int kOrder[] = {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15};
  FightData* fight = brain.GetFightData();
  NewAI* pawn = brain.GetPawn();
  if (!fight || !pawn) return -1;
  for (int index : kOrder) {
    auto* body = dynamic_cast<ActorSinglePhysics*>(fight->m_ObjectSlots[static_cast<size_t>(index)]);
    if (!body) continue;
    const float mass = body->GetMass();
    if (!(mass > 0.0f && mass <= 30.0f)) continue;
    if (!((body->GetWorldPosition() - pawn->GetWorldPosition()).Length() < 300.0f)) continue;
    const auto* model = dynamic_cast<const IModelObject*>(static_cast<IGSObject*>(body));
    vec3 low, high;
    if (!model || !model->GetFittedExtents(low, high)) continue;
    const vec3 scale = static_cast<const IControlObject*>(body)->GetLocalScale();
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if ((high - low).Length() * largest < 150.0f) return index;
  }
  return -1;
}

int LoadedRounds(const AIController& brain) {
  // The hand with fewer rounds sets the limit, as both fire in each round of a burst: 6 and 2 give
  // 2. A negative second count leaves that hand out.
  const int first = brain.GetWeaponAmmo(0);
  const int second = brain.GetWeaponAmmo(1);
  return second >= 0 ? std::min(first, second) : first;
}

// Returns true only with a weapon in hand 0. Otherwise it queues a single step, readying or a
// short wait, and the caller has to stop there.
bool QueueReadyOrWait(Task& task, AIController& brain) {
  NewAI* pawn = brain.GetPawn();
  if (pawn && pawn->GetHandWeapon(0)) return true;
  if (pawn && pawn->GetCarriedWeapon() && !pawn->AreWeaponsPutAway())
    task.QueueSubtask(new TaskReadyWeapon());
  else
    task.QueueSubtask(Wait(0.1f));
  return false;
}

}  // namespace fire_plan

// ---- the task ----

void TaskFire::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (brain && m_Owner) brain->FirePlanRandom().Run([&] { Plan(*brain); });
  FlushSubtasks(this);
  EndTask();
}

void TaskFire::Plan(AIController& brain) {
  if (!m_Target.Get()) m_Target = brain.GetActiveEnemy();
  QueueSubtask(MorphTime(0.4f));
  if (!m_Target.Get()) return fire_plan::QueueNoTargetFallback(*this, brain);
  const bool lowCover = brain.HasLowCoverToEnemy();
  // The crouch poses 5 and 6 are tried only behind low cover; in the open the range ends at 4.
  if (ChooseFirePose(0, lowCover ? 6 : kFarPoseIndex)) return;
  if (lowCover) {
    brain.MaybeScream();
    fire_plan::QueueDuck(*this, true);
    QueueSubtask(Wait(RandomFloatInRange(0.2f, 0.5f)));
  } else {
    QueueSubtask(Wait(0.1f));
  }
  if (FightData* fight = brain.GetFightData()) fight->SetFirePlanQueued(false);
}

bool TaskFire::ChooseFirePose(int first, int last) {
  AIController* brain = GetController();
  IGSObject* target = m_Target.Get();
  if (!brain || !m_Owner || !target) return false;
  const vec3 targetPoint = fire_plan::TargetPointOf(target);
  const vec3 ownPoint = m_Owner->GetWorldPosition();
  fire_plan::ClearPoseTable();
  FightData* fight = brain->GetFightData();
  if (fight) fight->ClearBlockingObjects();
  IGSObject* node = fight ? fight->GetFightNode() : nullptr;
  fire_plan::PoseHands* table = fire_plan::PoseTable();
  std::vector<int> accepted;
  for (int index = first; index <= last; ++index) {
    const fire_plan::PoseHands hands = fire_plan::TestPose(*m_Owner, index, target, targetPoint, ownPoint, m_CachedTest);
    if (!hands.hand0 && !hands.hand1) continue;
    if (fire_plan::IsFarPoseRefused(*brain, index, targetPoint, ownPoint)) continue;
    table[index] = hands;
    accepted.push_back(index);
  }
  if (m_Owner->WantsRapidFire() && (table[first].hand0 || table[first].hand1)) {
    BuildFirePlan(table[first].hand0, table[first].hand1, first + kFirstPose, target, node, true);
    return false;
  }
  const bool lowCover = brain->HasLowCoverToEnemy();
  // A light blocker takes precedence over poses that are already clear. An index is found only
  // when there is a fight record, so fight is not null inside.
  if (const int blocked = fire_plan::FindPushableBlockerPose(*brain); blocked >= 0) {
    QueueSubtask(new TaskMakeRoomForShot(fight->m_ObjectSlots[static_cast<size_t>(blocked)]));
    QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedHideoutRun, false, false, 0.7f, false));
    BuildFirePlan(table[blocked].hand0, table[blocked].hand1, blocked + kFirstPose, target, node, false);
    if (lowCover) fire_plan::QueueDuck(*this, false);
    return true;
  }
  if (accepted.empty()) return false;
  const int chosen = accepted[static_cast<size_t>(RandomInt(static_cast<int>(accepted.size())))];
  BuildFirePlan(table[chosen].hand0, table[chosen].hand1, chosen + kFirstPose, target, node, false);
  if (lowCover) {
    fire_plan::QueueDuck(*this, false);
    QueueSubtask(Wait(1.0f + 1.5f * RandomFloat(1.0f)));
  }
  return true;
}

// Does more than count: for rapid fire it queues steps and reloads the guns before the loaded
// rounds are read. The number is per hand, so a pair of guns gets one less: at a fight node 3 to 5
// becomes 2 to 4 rounds of two shots. The rifle stance gives 3, or 4 in three cases of ten, and a
// bow 1 or 2.
int TaskFire::CountShots(AIController& brain, bool hand0, bool hand1, IGSObject* fightNode, bool rapid) {
  int count = 0;
  const int type = WeaponType(brain);
  if (rapid) {
    QueueSubtask(new TaskScream(23, false));
    QueueSubtask(new TaskEnableHitReaction(false));
    brain.ReloadWeapon(0);
    if (BothHandsArmed(brain)) brain.ReloadWeapon(1);
    count = fire_plan::LoadedRounds(brain);
  } else if (m_Owner->GetWeaponStance() == kRifleStance) {
    count = RandomChancePercent(70) ? 3 : 4;
  } else if (type == kBowType) {
    count = 1 + RandomInt(2);
  } else {
    count = fightNode ? 3 + RandomInt(3) : 3;
    if (hand0 && hand1 && count >= 2) --count;
  }
  // These two come last to override the choices above: type 12 fires 15 unless rapid, and a
  // single-shot gun fires at most one in either mode.
  if (!rapid && type == kGatlingType) count = 15;
  if (IsSingleShot(brain)) count = std::min(count, 1);
  return count;
}

void TaskFire::BuildFirePlan(bool hand0, bool hand1, int pose, IGSObject* target, IGSObject* fightNode, bool rapid) {
  AIController* brain = GetController();
  if (!brain || !m_Owner) return;
  if (!fire_plan::QueueReadyOrWait(*this, *brain)) return;
  const int index = PoseIndexOf(pose);
  const int w = index + kFirstPose;
  const bool crouch = IsCrouchPose(index);
  const bool lowCover = brain->HasLowCoverToEnemy();
  const int wanted = m_Owner->RequestedMotion().SpeedKind;
  // A body already asked to walk or run keeps that motion, except that a crouch pose behind low
  // cover first ducks. With any other motion, a pose that is not a crouch gets the hideout run
  // motion.
  if (wanted == fire_plan::kSpeedWalk || wanted == fire_plan::kSpeedRun || wanted == fire_plan::kSpeedHideoutRun) {
    if (lowCover && crouch) fire_plan::QueueDuck(*this, false);
  } else if (!crouch) {
    QueueSubtask(MorphTime(0.6f, true, true));
    QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedHideoutRun, true, false, 0.3f, false));
    QueueSubtask(MorphTime(0.4f, true, false));
  }
  // Noted before the target is filled in, because afterwards nothing tells that the caller gave
  // none.
  const bool followsEnemy = !target;
  if (!target) target = brain->GetActiveEnemy();
  QueueSubtask(new TaskEnableUpdateMotionAnim(2, 6));
  QueueSubtask(new TaskTrackingStart(target, false, true));
  const bool exposedPose = w >= 75 && w <= 78;
  if (exposedPose) QueueSubtask(new TaskEnableHitReaction(false));
  // Must come before the limit by loaded rounds below, as rapid fire reloads in here.
  int count = CountShots(*brain, hand0, hand1, fightNode, rapid);
  if (m_Owner->GetCurrentAnimIndex() != w) QueueSubtask(MakeAnimTask(w, 1, 0, -1.0f, 1.0f));
  if (IsSingleShot(*brain)) QueueSubtask(Wait(0.7f + RandomFloatInRange(-0.3f, 0.3f)));
  const bool rifleStance = m_Owner->GetWeaponStance() == kRifleStance;
  // A speed below 1 also tells QueueShots to use the rapid clips.
  const float speed = rapid ? (rifleStance ? 0.5f : 0.75f) : 1.0f;
  // Bursts from anything but a bow are held to the loaded rounds: 4 wanted with 2 loaded gives 2,
  // and an empty gun gives 0, so no shots are queued. A positive override replaces the result,
  // whatever is loaded.
  if (count == 0) count = 1;
  if (WeaponType(*brain) != kBowType) count = std::min(count, std::max(fire_plan::LoadedRounds(*brain), 0));
  if (m_BurstOverride > 0) count = m_BurstOverride;
  QueueSubtask(MorphTime(0.2f, true, true));
  brain->ClearShotMarkers();
  QueueShots(*brain, hand0, hand1, w, target, followsEnemy, count, speed);
  QueueKeptSubtask(new TaskSetShotDeviationMult(1.0f));
  QueueKeptSubtask(MorphTime(0.4f, true, false));
  // Tracking is started again before the exit clip for other poses, and after it for crouch poses.
  if (!crouch) QueueSubtask(new TaskTrackingStart(target, false, true));
  if (const int exit = m_Owner->GetPoseExitAnim(index); exit >= 0 && m_Owner->HasAnimSlot(exit))
    QueueSubtask(MakeAnimTask(exit, 1, 0, -1.0f, 1.0f));
  if (exposedPose || rapid) QueueKeptSubtask(new TaskEnableHitReaction(true));
  QueueKeptSubtask(new TaskEnableUpdateMotionAnim(0, 6));
  if (crouch) QueueSubtask(new TaskTrackingStart(target, false, true));
  if (lowCover) {
    brain->MaybeScream();
    QueueSubtask(MorphTime(0.6f, true, true));
    QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedDuck, true, true, 0.7f, false));
    QueueSubtask(MorphTime(0.4f, true, false));
  }
  if (FightData* fight = brain->GetFightData()) fight->SetFirePlanQueued(true);
}

void TaskFire::QueueShots(AIController& brain, bool hand0, bool hand1, int pose, IGSObject* target,
                          bool followsEnemy, int count, float speed) {
  const auto* human = dynamic_cast<const AIControllerHuman*>(&brain);
  const float pause = human ? human->GetShotDelay() : 0.5f;
  const float spread = human ? human->GetShotDelayRandom() : 0.0f;
  const int type = WeaponType(brain);
  // Two guns alternate: each pause is a third to about the whole shot pause.
  const auto pairedPause = [pause] { return 0.68f * pause * RandomFloat(1.0f) + 0.33f * pause; };
  for (int shot = 0; shot < count; ++shot) {
    IGSObject* aimed = followsEnemy ? brain.GetActiveEnemy() : target;
    if (hand0) {
      // Shot and clip are queued as two tasks under the same hand marks, so the one condition
      // governs both.
      QueueSubtask(new TaskConditionalAddTask(new TaskInstantFire(aimed, nullptr, m_DirectAim, 0, false, m_ShotFlag, 0.5f),
                                              kHand0Shot, false));
      // With two arrows the first uses the ordinary shot clip and the second the last-shot clip;
      // type 12 gets no clip for hand 0 at all.
      if (type != kGatlingType) {
        const bool lastArrow = type == kBowType && shot == count - 1;
        const int clip = lastArrow ? NewAI::GetLastShotAnim(pose - kFirstPose)
                                   : fire_plan::ShotAnimOf(pose, 0, speed < 1.0f);
        if (Task* anim = MakeAnimTask(clip, 1, 0, -1.0f, speed))
          QueueSubtask(new TaskConditionalAddTask(anim, kHand0Shot, false));
      }
      // A single gun waits the full pause plus up to the random spread: 0.5 and 0.2 give 0.5 to
      // 0.7. With two guns, each round holds two shorter pauses, on average 0.67 of the full one
      // each.
      QueueSubtask(Wait(hand1 ? pairedPause() : pause + RandomFloat(1.0f) * spread));
    }
    if (hand1) {
      QueueSubtask(new TaskConditionalAddTask(new TaskInstantFire(aimed, nullptr, m_DirectAim, 1, false, m_ShotFlag, 0.5f),
                                              kHand1Shot, false));
      if (Task* anim = MakeAnimTask(fire_plan::ShotAnimOf(pose, 1, speed < 1.0f), 1, 0, -1.0f, speed))
        QueueSubtask(new TaskConditionalAddTask(anim, kHand1Shot, false));
      QueueSubtask(Wait(pairedPause()));
    }
  }
}

void TaskFire::OnObjectGone(IGSObject* object) {
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskFire::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    out.WriteBool(m_ShotFlag);
    out.WriteBool(m_CachedTest);
    out.WriteBool(m_DirectAim);
  });
}

// The fields come back in the order Save wrote them, with the target reference first and
// m_DirectAim last.
void TaskFire::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_ShotFlag = in.ReadBool();
    m_CachedTest = in.ReadBool();
    m_DirectAim = in.ReadBool();
  });
}
