// Walking the designer's route under a plain move: each batch sets the pace,
// turns the body first when it stands facing away, queues one walk to the
// waypoint (or a free position of the move) and ends the activity once the
// body is there.
#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Object/Marker.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

ZX_SCENARIO_REGISTER(EditorMove, Scenario, 140191);

namespace editor_move {

constexpr int kSpeedRun = 5;
constexpr int kSpeedHideoutRun = 6;
// Closer than this the walk's current goal counts as the destination.
constexpr float kSameDestination = 1.0f;
// The motion clip sources the walk frees before it starts.
constexpr int kFreedMotionSources[] = {3, 2, 4, 0};

bool HasLiveTarget(IGSObject* target) {
  if (!target || !target->IsActiveOnModule()) return false;
  const auto* character = dynamic_cast<const NewAI*>(target);
  return !character || !character->IsDead();
}

// The waypoint a level script last sent the body to.
IGSObject* ScriptedTarget(const NewAI& pawn) {
  const NewAIData* data = pawn.GetAIData();
  return data ? data->MoveTargetObject : nullptr;
}

}  // namespace editor_move

using namespace editor_move;

IGSObject* EditorMove::ChooseDestination(mt_Move& move, NewAI& pawn, IGSObject* waypoint) {
  Marker* nearest = nullptr;
  float best = 0.0f;
  for (Marker* position : move.m_Positions) {
    if (!position || !move.IsPositionFree(position)) continue;
    const vec3 towards = position->GetWorldPosition() - pawn.GetWorldPosition();
    const float distance = Dot(towards, towards);
    if (nearest && distance >= best) continue;
    nearest = position;
    best = distance;
  }
  if (!nearest) return waypoint;
  move.HoldPosition(nearest, &pawn);
  return nearest;
}

int EditorMove::ChooseSpeedKind(const mt_Move& move, NewAI& pawn) {
  const int forced = pawn.GetForcedMoveSpeed();
  const int kind = forced != -1 ? forced : static_cast<int>(move.cSpeed);
  return kind < 0 || move.bJumpOver ? kSpeedHideoutRun : kind;
}

// A body standing with the goal well to its side turns on the spot first,
// unless it has a start-to-run clip of its own that makes the turn.
bool EditorMove::ShouldTurnFirst(AIController& controller, NewAI& pawn, const vec3& destination, bool stop,
                                 int speed) {
  if (controller.IsMoving() || controller.IsAtWaypoint()) return false;
  const float distance = pawn.GetHorizontalDistance(destination);
  if (distance <= 5.0f) return false;
  vec3 towards = destination - pawn.GetWorldPosition();
  towards.y = 0.0f;
  const float angle = std::fabs(pawn.AngleTo(towards));
  if (!(angle / distance > 0.15f || angle > 60.0f)) return false;
  return pawn.GetStartRunAnim(destination, stop, true, speed != editor_move::kSpeedRun) == -1;
}

void EditorMove::PerformInVehicle(AIController* controller) {
  Queue(controller, editor_scenarios::MakeTaskNamed("TaskTrackingStop"));
  Queue(controller, new TaskSetCanFire(false));
  Queue(controller, editor_scenarios::MakeTaskNamed("TaskDrive"));
  Keep(controller, new TaskDriveStop());
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

// Sent to its waypoint by a level script, the body is there once its walk
// is done: it rests a moment and the activity ends.
void EditorMove::PerformAtScriptedTarget(AIController* controller, NewAI& pawn, IGSObject* waypoint) {
  (void)pawn;
  (void)waypoint;
  // No body of ours leads a shared walk, so none halts for a follower here.
  Queue(controller, new TaskGoToFinished(false));
  Queue(controller, new TaskWait(0.2f, 0, 0.2f));
  editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

void EditorMove::QueueAiming(AIController* controller, IGSObject* target) {
  Queue(controller, new TaskTrackingStart(target, false, true));
  Queue(controller, new TaskSetCanFire(true));
  if (GetFewestLoadedRounds(*controller) != 0) return;
  // Our bodies stop to reload.
  Queue(controller, new TaskReload(0, false, false, true, 0));
  if (BothHandsArmed(*controller)) controller->ReloadWeapon(1);
}

void EditorMove::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* move = controller ? dynamic_cast<mt_Move*>(controller->GetCurrActivity()) : nullptr;
  IWaypoint* waypoint = pawn ? pawn->GetCurrentWaypoint() : nullptr;
  if (controller && controller->InsideVehicle()) return PerformInVehicle(controller);
  if (!pawn || !move || !waypoint) return Scenario::Perform(controller);
  auto* waypointObject = dynamic_cast<IGSObject*>(waypoint);
  const bool scripted = waypointObject && waypointObject == ScriptedTarget(*pawn);
  if (scripted) return PerformAtScriptedTarget(controller, *pawn, waypointObject);
  for (int source : kFreedMotionSources) Keep(controller, new TaskEnableUpdateMotionAnim(0, source));

  IGSObject* destination = ChooseDestination(*move, *pawn, waypointObject);
  const vec3 goal = destination == waypointObject ? waypoint->GetWaypointPosition()
                                                  : scenario_geometry::PositionOf(destination);
  IGSObject* target = move->cForcedTarget ? static_cast<IGSObject*>(move->cForcedTarget) : controller->GetActiveEnemy();
  if (!target || !move->bCanShoot) Queue(controller, editor_scenarios::MakeTaskNamed("TaskTrackingStop"));
  const int speed = ChooseSpeedKind(*move, *pawn);
  const float radius = controller->GetActivityRadius();

  const bool there = controller->IsAtWaypoint() || pawn->GetHorizontalDistance(goal) < radius;
  if (there && (pawn->GetDestination() - goal).Length() < kSameDestination) {
    Queue(controller, new TaskMotionStateChange(speed, false, false, -1.0f, true));
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  Queue(controller, new TaskMotionStateChange(speed, false, false, -1.0f, true));
  const bool stop = controller->ShouldStopAtWaypoint();
  const bool shoots = move->bCanShoot && HasLiveTarget(target);
  if (!shoots && ShouldTurnFirst(*controller, *pawn, goal, stop, speed))
    Queue(controller, new TaskTurnAtPos(goal, -1.0f, true));
  if (shoots) QueueAiming(controller, target);

  IWaypoint* afterNext = pawn->GetNextWaypoint();
  const vec3 beyond = afterNext ? afterNext->GetWaypointPosition() : vec3();
  // The body's own walk to a point: it arrives within its usual reach and
  // bends on towards the waypoint after next when it need not stop.
  auto* walk = new TaskGoToPos(vec3(), beyond, goal, 0.0f, 0.0f, false, stop, true, false, false);
  if (move->bJumpOver) {
    Keep(controller, editor_scenarios::MakeTaskNamed("TaskTrackingStop"));
    Keep(controller, walk);
  } else {
    Queue(controller, walk);
  }
  if (target && move->bCanShoot) {
    Keep(controller, editor_scenarios::MakeTaskNamed("TaskTrackingStop"));
    Keep(controller, new TaskSetCanFire(false));
  }
  if (move->bJumpOver || destination != waypointObject)
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  else
    editor_scenarios::KeepEndAtWaypoint(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

bool EditorMove::BlocksEvent(AIController* controller, int event) {
  if (event == _EV_SCENARIO_END || event == _EV_EDITOR_ACTIVITY || event == _EV_CRITICAL_HIT ||
      event == _EV_SHOULD_STOP_AND_WAIT)
    return false;
  const IAIActivity* activity = controller ? AsActivity(controller->GetCurrActivity()) : nullptr;
  if (activity && activity->IsCritical()) return true;
  return true;
}
