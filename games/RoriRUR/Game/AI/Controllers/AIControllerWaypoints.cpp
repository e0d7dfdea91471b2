// The body's waypoint chain as activities: each waypoint's motion type, then
// its behaviours one after another, each started once its condition holds.
// The Editor scenario an activity's mask names carries it out; while no such
// scenario is in the game, a started walking motion is walked by the brain
// itself: to the waypoint, then on to the next after turning to face it. One
// leg is queued at a time, so a path that loops never fills the queue.
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"

extern const CRTTIVoidMethod g_AICCheckCurrActivityCnd;

namespace {

constexpr int kWalkMotion = 4;  // _WALK
constexpr int kActivitiesChunkId = 1084;
// The body's own arrival radius when a go-to gives none.
constexpr float kDefaultArrival = 50.0f;
constexpr float kConditionPeriod = 0.1f;

// A waypoint the body walks: one of the level's paths, not the private one
// it was given where it stood.
bool IsPlacedPath(const NewAI& pawn, const IWaypoint* waypoint) {
  return waypoint && waypoint != pawn.GetReturnWaypoint();
}

Waypoint* Placed(IWaypoint* waypoint) { return dynamic_cast<Waypoint*>(waypoint); }

}  // namespace

GameObject* AIController::MotionOf(IWaypoint* waypoint, bool fromStart) {
  Waypoint* placed = Placed(waypoint);
  if (!placed) return nullptr;
  if (placed->cMotion) return placed->cMotion;
  auto* move = dynamic_cast<mt_Move*>(CreateObject(&mt_Move::s_RTTI, true, nullptr));
  if (!move) return nullptr;
  if (fromStart && m_Pawn) move->SetCritical(!m_Pawn->bCanEngageFight);
  move->m_MayNotFight = fromStart && m_Pawn && !m_Pawn->bCanEngageFight;
  placed->cMotion = move;
  return move;
}

GameObject* AIController::GetCurrentBehavior() const {
  const Waypoint* placed = m_Pawn ? Placed(m_Pawn->GetCurrentWaypoint()) : nullptr;
  if (!placed || !m_InActivityList || m_ActivityIndex <= 0) return nullptr;
  const uint32_t index = static_cast<uint32_t>(m_ActivityIndex - 1);
  return index < placed->aBehaviors.size() ? placed->aBehaviors[index] : nullptr;
}

GameObject* AIController::GetNextActivity() {
  Waypoint* placed = m_Pawn ? Placed(m_Pawn->GetCurrentWaypoint()) : nullptr;
  if (!placed) return nullptr;
  const int count = static_cast<int>(placed->aBehaviors.size());
  if (m_InActivityList && m_ActivityIndex < count) return placed->aBehaviors[static_cast<uint32_t>(m_ActivityIndex)];
  if (!m_InActivityList && count > 0) return placed->aBehaviors[0];
  return GetNextWaypointMotion();
}

GameObject* AIController::GetNextWaypointMotion() {
  Waypoint* placed = m_Pawn ? Placed(m_Pawn->GetCurrentWaypoint()) : nullptr;
  return placed && placed->cNext ? MotionOf(placed->cNext, false) : nullptr;
}

bool AIController::IsActivityDone() const { return m_Pawn && m_Pawn->GetCurrentWaypoint() && m_ActivityDone; }

void AIController::TakeActivity(GameObject* activity, Condition* condition) {
  m_CurrActivity = activity;
  m_ActivityCnd = condition;
}

bool AIController::PerformNextWaypointActivity() {
  if (!m_Pawn) return false;
  if (IAIActivity* current = AsActivity(m_CurrActivity)) current->End(this);
  m_ActivityDone = false;
  IWaypoint* waypoint = m_Pawn->GetCurrentWaypoint();
  // A body placed on a path starts its chain where the level put it.
  const bool starting = !waypoint || (!m_CurrActivity && !m_InActivityList && !m_ListWaypoint);
  if (starting) {
    IWaypoint* home = waypoint ? waypoint : m_Pawn->GetHomeWaypoint();
    // The private waypoint where a body stands is no chain to walk.
    if (!IsPlacedPath(*m_Pawn, home)) return false;
    if (!waypoint) m_Pawn->SetCurrentWaypoint(home);
    m_InActivityList = false;
    m_ActivityIndex = 0;
    waypoint = m_Pawn->GetCurrentWaypoint();
    Waypoint* placed = Placed(waypoint);
    if (!placed) return false;
    TakeActivity(MotionOf(placed, true), placed->cEnterCondition);
    IAIActivity* taken = AsActivity(m_CurrActivity);
    const ScenarioMask* mask = taken ? taken->GetScenarioMask() : nullptr;
    if (mask && m_CurrScenario >= 0 && mask->Test(m_CurrScenario)) m_ForceReselect = true;
  } else {
    if (waypoint == m_Pawn->GetForcedNextWaypoint()) m_Pawn->ForgetForcedNextWaypoint();
    Waypoint* placed = Placed(waypoint);
    const int count = placed ? static_cast<int>(placed->aBehaviors.size()) : 0;
    if ((!m_InActivityList && count > 0) || (m_InActivityList && m_ActivityIndex > 0 && m_ActivityIndex < count)) {
      if (!m_InActivityList) {
        m_InActivityList = true;
        m_ActivityIndex = 0;
        m_ListWaypoint = waypoint;
        RunActionChain(placed->aActions);
      }
      if (m_Pawn->GetCurrentWaypoint() == waypoint) {
        GameObject* behavior = placed->aBehaviors[static_cast<uint32_t>(m_ActivityIndex)];
        auto* asBehavior = dynamic_cast<Behavior*>(behavior);
        TakeActivity(behavior, asBehavior ? asBehavior->cCondition : nullptr);
        ++m_ActivityIndex;
      }
    } else {
      if (m_ListWaypoint != waypoint) {
        m_ListWaypoint = waypoint;
        if (placed) RunActionChain(placed->aActions);
      }
      if (m_Pawn->GetCurrentWaypoint() != waypoint) return false;
      const bool lastGetIn = !m_Pawn->GetNextWaypoint() && dynamic_cast<mt_GetIn*>(m_CurrActivity);
      if (!lastGetIn && !m_Pawn->TakeForcedNextWaypoint()) m_Pawn->SetCurrentWaypoint(waypoint->GetNextWaypoint());
      IWaypoint* next = m_Pawn->GetCurrentWaypoint();
      if (Waypoint* nextPlaced = Placed(next)) {
        m_InActivityList = false;
        m_ActivityIndex = 0;
        TakeActivity(MotionOf(nextPlaced, false), nextPlaced->cEnterCondition);
      } else {
        m_ActivityDone = false;
        TakeActivity(nullptr, nullptr);
      }
    }
  }
  DisableCallMethod(&g_AICCheckCurrActivityCnd);
  CallMethodEvery(&g_AICCheckCurrActivityCnd, kConditionPeriod, kConditionPeriod * SpreadFraction());
  CheckCurrActivityCnd();
  return m_ActivityStarted;
}

void AIController::CheckCurrActivityCnd() {
  m_ActivityStarted = false;
  if (!m_Pawn || !m_Pawn->GetCurrentWaypoint()) {
    DisableCallMethod(&g_AICCheckCurrActivityCnd);
    return;
  }
  if (m_ActivityDone) return;
  if (m_ActivityCnd && !m_ActivityCnd->Evaluate(m_Pawn)) {
    auto* behavior = dynamic_cast<Behavior*>(m_CurrActivity);
    if (behavior && behavior->bFailedConditionSkipsBehavior) PerformNextWaypointActivity();
    return;
  }
  m_ActivityDone = true;
  SetInCannon(false);
  if (IAIActivity* current = AsActivity(m_CurrActivity)) current->Start(this);
  if (m_Frozen) m_ActivityDoneWhileFrozen = true;
  RequestEvent(kEventEditorActivity, true);
  m_ActivityStarted = true;
  DisableCallMethod(&g_AICCheckCurrActivityCnd);
  // No scenario took the activity up and the brain stands idle: a walking
  // motion is walked by the brain itself.
  if (!m_CurrentTask && m_Tasks.Empty() && !m_InTaskStart && !m_Frozen && !m_Dead) {
    QueueWaypointLeg();
    if (!m_Tasks.Empty()) PerformNextTask();
  }
}

void AIController::StopCurrentBehavior() {
  ClearTasks(0);
  if (m_Pawn) m_Pawn->GoToFinished(false);
}

void AIController::RestartDefaultBehavior() {
  if (!m_Pawn) return;
  StopCurrentBehavior();
  PerformNextWaypointActivity();
  if (!m_CurrentTask && m_Tasks.Empty()) QueueWaypointLeg();
  if (!m_CurrentTask) PerformNextTask();
}

// An editor mount is a scenario of the riding activities.
bool AIController::RunsEditorMount() const {
  const IAIScenario* running = GetCurrScenario();
  const auto* object = dynamic_cast<const CRTTIObject*>(running);
  CRTTI* mount = FindGameClass("EditorMount");
  return object && mount && object->GetRTTI()->FromClass(mount);
}

void AIController::RemoveEditorActivityEnds() {
  CRTTI* record = FindGameClass("TaskEditorActivityEnd");
  if (!record) return;
  for (int i = 0; i < m_Tasks.Size();) {
    Task* task = m_Tasks.At(i);
    if (!task->GetRTTI()->FromClass(record)) {
      ++i;
      continue;
    }
    task->OnDiscard();
    m_Tasks.TakeAt(i);
    AddFinishedTask(task);
  }
}

void AIController::QueueWaypointLeg() {
  if (!m_Pawn || GetCurrScenario()) return;
  IWaypoint* waypoint = m_Pawn->GetCurrentWaypoint();
  if (!IsPlacedPath(*m_Pawn, waypoint)) return;
  // Only a started walking motion is walked; anything else waits for its
  // own scenario.
  auto* motion = dynamic_cast<MotionType*>(m_CurrActivity);
  if (!m_ActivityDone || !motion || m_InActivityList) return;
  // Standing still at a waypoint: the walk closes and the activity ends at once.
  if (dynamic_cast<mt_None*>(motion)) {
    AddKeptTask(new TaskGoToFinished(false));
    AddKeptTask(new TaskEditorActivityEnd(motion));
    return;
  }
  if (!motion->IsWalkingMotion()) return;
  IWaypoint* next = m_Pawn->GetNextWaypoint();
  const vec3 after = next ? next->GetWaypointPosition() : vec3();
  m_Pawn->RequestedMotion().SpeedKind = kWalkMotion;
  // The body stands when it turns, and a standing body has no turn rate of
  // its own: it turns at its walk's.
  AIMotionState walking;
  walking.SpeedKind = kWalkMotion;
  // A waypoint the designer lets the body walk through is passed without a
  // halt and without turning on the spot: the walk bends on to the next.
  const bool stop = ShouldStopAtWaypoint();
  AddTask(new TaskGoToPos(vec3(), after, waypoint->GetWaypointPosition(), 0.0f, 0.0f, false, stop, true, false,
                          false));
  const float radius = motion->GetRadius();
  AddTask(new TaskMTMoveEnd(dynamic_cast<IGSObject*>(waypoint), radius > kDefaultArrival ? radius : kDefaultArrival));
  if (stop) AddTask(new TaskTurnAtPos(after, m_Pawn->GetTurnSpeed(walking, false), false));
}

MotionType* AIController::GetCurrentMotion() const { return dynamic_cast<MotionType*>(m_CurrActivity); }

bool AIController::ShouldStopAtWaypoint() const {
  IWaypoint* waypoint = m_Pawn ? m_Pawn->GetCurrentWaypoint() : nullptr;
  if (!waypoint) return true;
  const Waypoint* placed = Placed(waypoint);
  const auto* move = placed ? dynamic_cast<const mt_Move*>(placed->cMotion) : nullptr;
  if (move && move->bForceDontStop) return false;
  if (move && move->bForceStop) return true;
  if (placed && !placed->aBehaviors.empty()) return true;
  const NewAIData* data = m_Pawn->GetAIData();
  if (data && data->MoveTargetObject && data->MoveTargetObject == dynamic_cast<IGSObject*>(waypoint)) return true;
  // Following the player, the body waits at a waypoint the player is near.
  if (m_Pawn->IsFollowingOnWaypoints() && data) {
    const float radius = move ? move->fRadius : Waypoint::kDefaultRadius;
    if (vec3::DistanceXZ(waypoint->GetWaypointPosition(), data->FollowPosition) < radius) return true;
  }
  IWaypoint* next = m_Pawn->GetNextWaypoint();
  if (next && next != waypoint) {
    const Waypoint* nextPlaced = Placed(next);
    const auto* motion = nextPlaced ? dynamic_cast<const MotionType*>(nextPlaced->cMotion) : nullptr;
    return motion && !motion->IsWalkingMotion();
  }
  return true;
}

bool AIController::AcceptsReturnPosition(const vec3& position) const {
  // The zero vector marks "nothing recorded"; a dead body is not moved.
  return !m_Dead && m_Pawn && position != vec3();
}

bool AIController::IsAtWaypoint() const {
  if (!m_Pawn) return false;
  const IWaypoint* waypoint = m_Pawn->GetCurrentWaypoint();
  if (!waypoint) return false;
  const auto* placed = dynamic_cast<const Waypoint*>(waypoint);
  const float radius = placed ? placed->GetRenderRadius() : Waypoint::kDefaultRadius;
  return m_Pawn->GetHorizontalDistance(waypoint->GetWaypointPosition()) <= radius;
}

bool AIController::IsAtDestination() const {
  if (!m_Pawn) return false;
  const vec3& destination = m_Pawn->GetDestination();
  return destination == vec3() || m_Pawn->GetHorizontalDistance(destination) <= kDefaultArrival;
}

// ---- the designer's targets ----

void AIController::RegisterEditorEnemy(IGSObject* enemy, bool editor) {
  if (!enemy) return;
  for (EditorTarget& target : m_EditorTargets) {
    if (target.id != enemy->GetID()) continue;
    target.editor = target.editor || editor;
    return;
  }
  m_EditorTargets.push_back({enemy->GetID(), editor});
}

void AIController::ForgetEditorTargets(bool editor) {
  for (EditorTarget& target : m_EditorTargets) target.editor = editor;
}

// ---- in a save ----

void AIController::SaveActivities(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kActivitiesChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteBool(m_BoxingMode);
  out->WriteInt(static_cast<int>(m_EditorTargets.size()));
  for (const EditorTarget& target : m_EditorTargets) {
    out->WriteInt(target.id);
    out->WriteBool(target.editor);
  }
}

void AIController::LoadActivities(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kActivitiesChunkId) return;
  m_BoxingMode = in->ReadBool();
  m_EditorTargets.clear();
  const int count = in->ReadInt();
  if (count < 0 || count > in->DataRemaining()) return;
  for (int i = 0; i < count && !in->Failed(); ++i) {
    const int id = in->ReadInt();
    m_EditorTargets.push_back({id, in->ReadBool()});
  }
}

// ---- sitting at a designer's waypoint ----

void AIController::SetSitting(bool sitting) {
  m_Sitting = sitting;
  if (m_Pawn && m_Pawn->GetAIData()) m_Pawn->GetAIData()->HitReactionsDisabled() = sitting;
}
