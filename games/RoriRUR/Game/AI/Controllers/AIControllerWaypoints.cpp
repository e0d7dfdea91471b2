// The body's path as queued tasks. Until waypoint activities and their
// scenarios come, a brain walks a body placed on a path the way the body
// walked it alone: to each waypoint, then on to the next after turning to
// face it; at the end of the path it stands. One leg is queued at a time,
// so a path that loops never fills the queue.
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"

namespace {

constexpr int kWalkMotion = 4;  // _WALK
// The body's own arrival radius when a go-to gives none.
constexpr float kDefaultArrival = 50.0f;

// A waypoint the body walks: one of the level's paths, not the private one
// it was given where it stood.
bool IsPlacedPath(const NewAI& pawn, const IWaypoint* waypoint) {
  return waypoint && waypoint != pawn.GetReturnWaypoint();
}

}  // namespace

bool AIController::PerformNextWaypointActivity() {
  if (!m_Pawn) return false;
  if (!m_Pawn->GetCurrentWaypoint()) {
    IWaypoint* home = m_Pawn->GetHomeWaypoint();
    if (!IsPlacedPath(*m_Pawn, home)) return false;
    m_Pawn->SetCurrentWaypoint(home);
  }
  return true;
}

void AIController::StopCurrentBehavior() {
  ClearTasks(0);
  if (m_Pawn) m_Pawn->StopGoTo(false);
}

void AIController::RestartDefaultBehavior() {
  if (!m_Pawn) return;
  StopCurrentBehavior();
  PerformNextWaypointActivity();
  if (!m_CurrentTask && m_Tasks.Empty()) QueueWaypointLeg();
  if (!m_CurrentTask) PerformNextTask();
}

// An editor mount is a scenario of the riding activities; none runs here
// until those scenarios are in the game.
bool AIController::RunsEditorMount() const {
  const IAIScenario* running = GetCurrScenario();
  const auto* object = dynamic_cast<const IGSObject*>(running);
  CRTTI* mount = FindGameClass("scn_EditorMount");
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
  if (!m_Pawn) return;
  // A waypoint a script or the last leg made the next one is walked now.
  m_Pawn->TakeForcedNextWaypoint();
  IWaypoint* waypoint = m_Pawn->GetCurrentWaypoint();
  if (!IsPlacedPath(*m_Pawn, waypoint)) return;
  IWaypoint* next = waypoint->GetNextWaypoint();
  const vec3 after = next ? next->GetWaypointPosition() : vec3();
  m_Pawn->RequestedMotion().SpeedKind = kWalkMotion;
  // The body stands when it turns, and a standing body has no turn rate of
  // its own: it turns at its walk's.
  AIMotionState walking;
  walking.SpeedKind = kWalkMotion;
  AddTask(new TaskGoToPos(vec3(), after, waypoint->GetWaypointPosition(), 0.0f, 0.0f, false, true, true, false,
                          false));
  AddTask(new TaskChangeWaypoint(next, false, false));
  AddTask(new TaskTurnAtPos(after, m_Pawn->GetTurnSpeed(walking, false), false));
}

bool AIController::IsAtWaypoint() const {
  if (!m_Pawn) return false;
  const IWaypoint* waypoint = m_Pawn->GetCurrentWaypoint();
  if (!waypoint) return false;
  const auto* placed = dynamic_cast<const Waypoint*>(waypoint);
  const float radius = placed ? placed->GetRenderRadius() : Waypoint::kDefaultRadius;
  return m_Pawn->HorizontalDistanceTo(waypoint->GetWaypointPosition()) <= radius;
}

bool AIController::IsAtDestination() const {
  if (!m_Pawn) return false;
  const vec3& destination = m_Pawn->GetDestination();
  return destination == vec3() || m_Pawn->HorizontalDistanceTo(destination) <= kDefaultArrival;
}
