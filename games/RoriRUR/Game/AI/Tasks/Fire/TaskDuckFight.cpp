/*
 * Plans one turn of fighting from behind low cover and ends at once, leaving the clips and shots
 * as queued subtasks. Perform runs Plan inside the brain's fire plan random source; Plan weighs
 * distance and cover, then goes to FireFromDuck or Peek, with Peek also the way out when no pose
 * can fire. Poses come from tests of both hands, peek and pump clips from ChooseAmong. The mode
 * and the last clip live in the fight record, since the task ends with its plan, and the pose
 * table is shared with TaskFire.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskDuckFight.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnimWithOffset.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/control_object.h"

CRTTINative<TaskDuckFight> TaskDuckFight::s_RTTI("TaskDuckFight", kClassId, &NoRTTIFields, &Task::s_RTTI);

namespace {

constexpr float kDuckFarEnemySq = 1500.0f * 1500.0f;
constexpr float kAlwaysFire = 1000.0f, kFarTarget = 2500.0f;
constexpr float kSightReach = 200.0f;
const std::vector<int> kPeekSetA = {161, 162, 163, 164};
const std::vector<int> kPeekSetB = {165, 166, 167, 168};
const std::vector<int> kPumpSlots = {170, 171};

// Per peek slot, in the body's own frame: the point the body leans its
// shoulder to, and the point it looks from; zero needs no test.
struct PeekClearance {
  int slot;
  vec3 body, sight;
};
// A slot missing from this table counts as blocked, so a slot added to a peek set needs a row here
// too. 163 and 164 test only the view, 165 to 168 both points, 161 and 162 neither.
constexpr PeekClearance kClearance[] = {
    {161, {}, {}},
    {162, {}, {}},
    {163, {}, {-10, 130, 72}},
    {164, {}, {-10, 145, 72}},
    {165, {130, 50, 30}, {130, 50, 30}},
    {166, {-65, 50, 30}, {-65, 50, 30}},
    {167, {100, 50, 30}, {100, 50, 30}},
    {168, {-80, 50, 30}, {-80, 50, 30}},
};

FightNode* DuckNodeOf(const AIController& brain) {
  const FightData* fight = brain.GetFightData();
  return fight ? dynamic_cast<FightNode*>(fight->GetFightNode()) : nullptr;
}

float DuckNearestEnemySq(const AIController& brain) {
  const FightNode* node = DuckNodeOf(brain);
  // Without a fight node the distance counts as endless, so the callers' far test passes.
  return node ? node->GetNearestEnemyDistance2(&brain) : FLT_MAX;
}

bool InPeekSetB(int slot) { return std::find(kPeekSetB.begin(), kPeekSetB.end(), slot) != kPeekSetB.end(); }

}  // namespace

bool TaskDuckFight::HasSlot(int slot) { return m_Owner && m_Owner->HasAnimSlot(slot); }

void TaskDuckFight::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (brain && m_Owner) brain->FirePlanRandom().Run([&] { Plan(*brain); });
  FlushSubtasks(this);
  EndTask();
}

void TaskDuckFight::Plan(AIController& brain) {
  QueueSubtask(new TaskSetAnimMorphTime(0.4f));
  if (!m_Target.Get()) m_Target = brain.GetActiveEnemy();
  if (!m_Target.Get()) return fire_plan::QueueNoTargetFallback(*this, brain);
  QueueSubtask(new TaskSetAnimMorphTime(0.6f, true, true));
  QueueSubtask(new TaskMotionStateChange(fire_plan::kSpeedDuck, true, false, 0.1f, true));
  QueueKeptSubtask(new TaskSetAnimMorphTime(0.4f, true, false));
  const float d = (scenario_geometry::PositionOf(m_Target.Get()) - m_Owner->GetWorldPosition()).Length();
  const float fireChance = d > kFarTarget ? 70.0f : 90.0f;
  const float r = RandomFloat(100.0f);
  // Peeking by choice needs low cover, a target at least 1000 away and a draw that misses the fire
  // chance. At 3000 the chance is 70, so a draw of 80 peeks; at 2000 it is 90, and the same draw
  // fires.
  int mode = r < fireChance || d < kAlwaysFire || !brain.HasLowCoverToEnemy() ? kModeFire : kModePeek;
  if (mode == kModePeek) {
    mode = Peek(brain);
  } else if (FireFromDuck(brain) != kModeFire) {
    mode = Peek(brain);
  }
  if (FightData* fight = brain.GetFightData()) fight->m_DuckFightState = mode;
}

int TaskDuckFight::Peek(AIController& brain) {
  FightNode* node = DuckNodeOf(brain);
  if (node && node->HasHideout()) {
    vec3 toward = node->GetHideoutPoint() - m_Owner->GetWorldPosition();
    // Height is dropped before the direction is normalized, so the turn stays level.
    toward.y = 0.0f;
    toward.Normalize();
    QueueSubtask(new TaskTurnAtDir(toward, false, -1.0f, false, 30.0f));
  }
  const int slot = ChoosePeekAnim(brain);
  const float nearest = DuckNearestEnemySq(brain);
  // The clip plays only when the nearest enemy is beyond 1500 units; a nearer one, or no clear
  // slot, gives a short wait instead.
  if (slot < 0) {
    brain.AppendTask(new TaskWait(RandomFloatInRange(0.2f, 0.4f), 0, 0.2f));
  } else if (nearest > kDuckFarEnemySq) {
    QueueSubtask(new TaskPlayAnimWithOffset(slot, 1, 96, -1.0f, 1.0f));
  } else {
    brain.AppendTask(new TaskWait(0.25f, 0, 0.2f));
  }
  return kModePeek;
}

int TaskDuckFight::FireFromDuck(AIController& brain) {
  std::vector<int> candidates;
  for (int k = kFirstDuckPose; k <= kLastDuckPose; ++k)
    if (HasSlot(k + TaskFire::kFirstPose)) candidates.push_back(k);
  if (candidates.empty()) return 0;
  // True here means a pose was found, even if the plan behind it could only ready the weapon or
  // wait.
  if (ChooseDuckFirePose(candidates)) {
    const Weapon* weapon = m_Owner->GetHandWeapon(0);
    if (weapon && weapon->GetWeaponType() == fire_plan::kBowType) {
      if (const int pump = ChoosePumpAnim(brain); pump >= 0) QueueGuardedOffsetAnim(pump, 0);
    }
    return kModeFire;
  }
  if (brain.HasLowCoverToEnemy()) brain.MaybeScream();
  if (DuckNearestEnemySq(brain) > kDuckFarEnemySq) {
    if (const int slot = ChoosePeekAnim(brain); slot >= 0) QueueGuardedOffsetAnim(slot, 96);
  }
  if (FightData* fight = brain.GetFightData()) fight->SetFirePlanQueued(false);
  return 0;
}

void TaskDuckFight::QueueGuardedOffsetAnim(int slot, int flags) {
  QueueSubtask(new TaskConditionalAddTask(new TaskPlayAnimWithOffset(slot, 1, flags, -1.0f, 1.0f),
                                          TaskConditionalAddTask::kLowCover, false));
}

// Draws slots at random and removes each from the by-value list, so no slot is tested twice and
// the loop ends. With {170, 171} and 170 played last, a draw of 170 is only noted; 171 wins if it
// is clear, otherwise 170 is used again. The result, -1 included, replaces the remembered clip,
// and peek and pump clips share that one memory.
int TaskDuckFight::ChooseAmong(AIController& brain, std::vector<int> slots, bool (TaskDuckFight::*clear)(int)) {
  FightData* fight = brain.GetFightData();
  const int last = fight ? fight->m_DuckFightIndex : -1;
  bool lastClear = false;
  int chosen = -1;
  while (!slots.empty() && chosen < 0) {
    const size_t at = static_cast<size_t>(RandomInt(static_cast<int>(slots.size())));
    const int slot = slots[at];
    slots.erase(slots.begin() + static_cast<long>(at));
    if (!(this->*clear)(slot)) continue;
    if (slot == last) {
      lastClear = true;
      continue;
    }
    chosen = slot;
  }
  if (chosen < 0 && lastClear) chosen = last;
  if (fight) fight->m_DuckFightIndex = chosen;
  return chosen;
}

int TaskDuckFight::ChoosePeekAnim(AIController& brain) {
  const auto* human = dynamic_cast<const NewAIHuman*>(m_Owner);
  const NewAIHumanData* data = human ? human->GetHumanData() : nullptr;
  const int p = data ? data->PeekPercentage : 50;
  const FightData* fight = brain.GetFightData();
  const int last = fight ? fight->m_DuckFightIndex : -1;
  bool setB = RandomFloat(100.0f) <= static_cast<float>(p);
  // Below 50 percent, set B is not taken right after one of its own clips: at 30 a draw of 20
  // picks B, but after a B clip it picks A. The other set is not tried if the chosen one has no
  // clear slot.
  if (p < 50 && InPeekSetB(last)) setB = false;
  return ChooseAmong(brain, setB ? kPeekSetB : kPeekSetA, &TaskDuckFight::IsPeekAnimClear);
}

int TaskDuckFight::ChoosePumpAnim(AIController& brain) {
  return ChooseAmong(brain, kPumpSlots, &TaskDuckFight::HasSlot);
}

bool TaskDuckFight::IsPeekAnimClear(int slot) {
  if (!m_Owner || !HasSlot(slot)) return false;
  const PeekClearance* entry = nullptr;
  for (const PeekClearance& c : kClearance)
    if (c.slot == slot) entry = &c;
  if (!entry) return false;
  auto* target = dynamic_cast<IControlObject*>(m_Target.Get());
  std::vector<IControlObject*> ignored{m_Owner, target, m_Owner->GetHandWeapon(0)};
  const vec3 at = m_Owner->GetWorldPosition();
  if (!scenario_geometry::IsZero(entry->body)) {
    // The ray starts on the body's own axis at the height of the lean point, so it tests the
    // sideways reach: for slot 165 it runs from 50 above the body's position to the point (130,
    // 50, 30) turned into the world.
    const vec3 from = at + vec3(0.0f, entry->body.y, 0.0f);
    const vec3 to = at + m_Owner->VectorLocalToWorld(entry->body);
    if (RaytestIgnoringList(ignored, from, to, 0, 0)) return false;
  }
  if (scenario_geometry::IsZero(entry->sight)) return true;
  const vec3 sight = at + m_Owner->VectorLocalToWorld(entry->sight);
  vec3 toward = scenario_geometry::PositionOf(m_Target.Get()) - sight;
  toward.Normalize();
  // Only the first 200 units towards the target are tested, so a wall farther off does not rule
  // the peek out.
  return !RaytestIgnoringList(ignored, sight, sight + toward * kSightReach, 0, 0);
}

bool TaskDuckFight::ChooseDuckFirePose(std::vector<int> candidates) {
  AIController* brain = GetController();
  IGSObject* target = m_Target.Get();
  if (!brain || !target) return false;
  const vec3 targetPoint = fire_plan::TargetPointOf(target);
  const vec3 ownPoint = m_Owner->GetWorldPosition();
  // The pose table and the blocking objects may still hold an earlier plan's results, so both are
  // emptied before any pose is tested.
  fire_plan::ClearPoseTable();
  if (FightData* fight = brain->GetFightData()) fight->ClearBlockingObjects();
  while (!candidates.empty()) {
    const size_t at = static_cast<size_t>(RandomInt(static_cast<int>(candidates.size())));
    const int k = candidates[at];
    const fire_plan::PoseHands hands = fire_plan::TestPose(*m_Owner, k, target, targetPoint, ownPoint, m_CachedTest);
    if (hands.hand0 || hands.hand1) {
      if (!fire_plan::IsFarPoseRefused(*brain, k, targetPoint, ownPoint)) fire_plan::PoseTable()[k] = hands;
      BuildDuckFirePlan(target, k + TaskFire::kFirstPose);
      return true;
    }
    candidates.erase(candidates.begin() + static_cast<long>(at));
  }
  return false;
}

void TaskDuckFight::BuildDuckFirePlan(IGSObject* target, int pose) {
  AIController* brain = GetController();
  if (!brain || !fire_plan::QueueReadyOrWait(*this, *brain)) return;
  QueueSubtask(new TaskEnableUpdateMotionAnim(2, 6));
  if (target) QueueSubtask(new TaskTrackingStart(target, false, true));
  // Poses 88 and 89 shoot with a deviation multiplier of 3 and 2. It is set just before the clip
  // and put back to 1 just after it, so it does not carry over to later shots.
  const float deviation = pose == 88 ? 3.0f : pose == 89 ? 2.0f : 0.0f;
  if (deviation > 0.0f) QueueSubtask(new TaskSetShotDeviationMult(deviation));
  QueueSubtask(MakeFireSeqAnimTask(pose, m_ShotFlag, true));
  if (deviation > 0.0f) QueueKeptSubtask(new TaskSetShotDeviationMult(1.0f));
  QueueKeptSubtask(new TaskTrackingStop());
  QueueKeptSubtask(new TaskEnableUpdateMotionAnim(0, 6));
  if (FightData* fight = brain->GetFightData()) fight->SetFirePlanQueued(true);
}

// A target that vanishes before Perform is forgotten, and Plan then takes the brain's active
// enemy.
void TaskDuckFight::OnObjectGone(IGSObject* object) {
  if (object && m_Target.Get() == object) m_Target = nullptr;
}

void TaskDuckFight::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    out.WriteBool(m_ShotFlag);
    out.WriteBool(m_CachedTest);
  });
}

// Reads must follow the order of the writes in Save: target, shot flag, cached test.
void TaskDuckFight::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_ShotFlag = in.ReadBool();
    m_CachedTest = in.ReadBool();
  });
}
