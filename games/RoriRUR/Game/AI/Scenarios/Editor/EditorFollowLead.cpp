// Following an object, leading one along the route and flying to the
// waypoint: the motions of the move family that keep to another object or
// to the air.
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

// Each Perform reads the controller's current activity and the pawn afresh and builds one batch of
// tasks, so a long motion is carried by a chain of short batches. Leading is the one that keeps
// state between batches: a timed search of the route in m_Cache, and a flag on the controller that
// tells whether the look actions may still run. A batch that follows another scenario resets both
// before anything reads them. Leading and flying add an end task once the waypoint is reached;
// following adds none.
ZX_SCENARIO_REGISTER(EditorFollow, Scenario, 139983);
ZX_SCENARIO_REGISTER(EditorLead, Scenario, 140198);
ZX_SCENARIO_REGISTER(EditorFly, Scenario, 139777);

namespace editor_lead {

constexpr int kSpeedWalk = 4;
constexpr int kSpeedRun = 5;
// A search of the led object's place along the route serves this long.
constexpr float kCacheLife = 2.0f;
constexpr int kMaxRouteSteps = 1024;

// Squared to spare the root, so a limit compared with it has to be squared too: a distance of 500
// is tested against 250000.
float SquaredDistance(const vec3& a, const vec3& b) { return Dot(a - b, a - b); }

float Now(const AIController& controller) { return static_cast<float>(controller.GetTime()); }

}  // namespace editor_lead

using namespace editor_lead;

// ---- following ----

void EditorFollow::Perform(AIController* controller) {
  auto* follow = controller ? dynamic_cast<mt_Follow*>(controller->GetCurrActivity()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!follow || !follow->cObject || !pawn) return Scenario::Perform(controller);
  controller->SetActiveEnemy(nullptr);
  Queue(controller, new TaskMotionStateChange(static_cast<int>(follow->cSpeed), true, false, -1.0f, true));
  // The object's place is read once for the batch, so a moving object is caught up with over
  // several batches.
  const vec3 at = follow->cObject->GetWorldPosition();
  const float distance = (at - pawn->GetWorldPosition()).Length();
  // Setting off takes twice the distance at which the walk stops, which keeps the body from
  // starting and stopping at one boundary. With fStopDistance 200 it leaves when the object is
  // more than 400 away, walks up to 200, and in between just waits and measures again.
  if (distance > 2.0f * follow->fStopDistance)
    Queue(controller, new TaskGoToPos(vec3(), vec3(), at, 1.0f, follow->fStopDistance, false, true, false, true, true));
  else
    Queue(controller, new TaskWait(1.0f, 0, 0.2f));
  Scenario::Perform(controller);
}

// ---- leading ----

EditorLead::~EditorLead() { delete m_Cache; }

void EditorLead::Initialize() {
  // The pointer is cleared after the delete because both the destructor and the next search delete
  // it again.
  delete m_Cache;
  m_Cache = nullptr;
  m_CacheTime = 0.0f;
}

void EditorLead::Perform(AIController* controller) {
  auto* lead = controller ? dynamic_cast<mt_Lead*>(controller->GetCurrActivity()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  IWaypoint* waypoint = pawn ? pawn->GetCurrentWaypoint() : nullptr;
  if (!lead || !lead->cObject || !pawn || !waypoint) return Scenario::Perform(controller);
  // The cache does not record which object or route it was made for, so a fresh run has to drop
  // it, or the first answer could come from the previous lead.
  if (!editor_scenarios::IsRepeatedBatch(controller, GetScenarioIndex())) {
    Initialize();
    controller->SetLeadAction(true);
  }
  IGSObject* led = lead->cObject;
  const vec3 from = pawn->GetWorldPosition();
  const float maxDistance = lead->fMaxDistance;
  // The cheap distance test comes first, so the route is searched just when the led object is too
  // far off. A distant object that is ahead on the route does not make the pawn wait.
  const bool waits = SquaredDistance(lead->cObject->GetWorldPosition(), from) > maxDistance * maxDistance &&
                     IsLedObjectBehind(controller, led);
  auto* actor = dynamic_cast<BrimelActor*>(led);
  const bool looks = waits && lead->bLookAtObjectWhileWaiting && actor;
  if (!waits) Queue(controller, new TaskMotionStateChange(static_cast<int>(lead->cSpeed), true, false, -1.0f, true));

  IGSObject* enemy = controller->GetActiveEnemy();
  const vec3 goal = waypoint->GetWaypointPosition();
  if (enemy && lead->bCanShoot) {
    Queue(controller, new TaskSetCanFire(true));
  } else if (looks) {
    // This comes after the speed change above in the source, but that one is skipped while
    // waiting, so a running lead gets the walk speed alone: 5 becomes 4.
    if (static_cast<int>(lead->cSpeed) == kSpeedRun)
      Queue(controller, new TaskMotionStateChange(kSpeedWalk, true, false, -1.0f, true));
    // The designer's actions for the look run once per wait.
    if (!lead->aOnLookAtObject.empty() && controller->GetLeadAction()) {
      controller->SetLeadAction(false);
      RunActionChain(lead->aOnLookAtObject);
    }
    Queue(controller, new TaskHeadTrack(static_cast<IGSObject*>(actor)));
  } else {
    vec3 direction = goal - from;
    const float length = direction.Length();
    // Standing exactly on the goal gives length 0, and the test keeps that from being divided by.
    if (length > 0.0f) direction = direction * (1.0f / length);
    if (!waits && editor_scenarios::kFacingThreshold > Dot(pawn->GetForwardVector(), direction))
      Queue(controller, new TaskTurnAtDir(direction, false, -1.0f, false, 0.0f));
  }
  if (waits) {
    Queue(controller, new TaskWait(1.0f, 0, 0.2f));
  } else {
    // Moving on arms the look actions again, so the next wait may run them once more.
    controller->SetLeadAction(true);
    // The margin lets a body that stopped just outside fRadius count as arrived. With a radius of
    // 50 it walks while more than 55 away and otherwise ends the activity.
    const float reach = lead->fRadius + 5.0f;
    if (SquaredDistance(from, goal) > reach * reach)
      Queue(controller, new TaskGoToPos(vec3(), vec3(), goal, -1.0f, lead->fRadius, false, true, false, true, true));
    else
      Queue(controller, TaskEditorActivityEnd::ForScenario(GetScenarioIndex()));
  }
  Keep(controller, editor_scenarios::MakeTaskNamed("TaskTrackingStop"));
  Keep(controller, new TaskSetCanFire(false));
  Scenario::Perform(controller);
}

bool EditorLead::IsLedObjectBehind(AIController* controller, IGSObject* ledObject) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return false;
  const float now = Now(*controller);
  // A search made at 10.0 serves up to 12.0, and the first call after that replaces it.
  if (!m_Cache || now - m_CacheTime > kCacheLife) {
    delete m_Cache;
    m_Cache = new PathPosInfo();
    m_CacheTime = now;
    FindPathPosition(m_Cache, ledObject, pawn->GetCurrentWaypoint(), pawn->GetNextWaypoint());
  }
  if (m_Cache->m_Behind) return true;
  // When the led object's nearest waypoint is the pawn's current one, the order along the route
  // decides nothing, so the two distances to it do: the object is behind if the pawn is nearer.
  // The pawn's distance is measured now, the object's may be as old as the cache. At the last
  // waypoint of a route the answer is false.
  IWaypoint* current = pawn->GetCurrentWaypoint();
  return current && current == m_Cache->m_NearestWaypoint && current->GetNextWaypoint() &&
         SquaredDistance(pawn->GetWorldPosition(), current->GetWaypointPosition()) < m_Cache->m_SquaredDistance;
}

bool EditorLead::FindPathPosition(PathPosInfo* info, IGSObject* ledObject, IWaypoint* currentWaypoint,
                                  IWaypoint* firstWaypoint) {
  if (!info) return false;
  const vec3 led = scenario_geometry::PositionOf(ledObject);
  IWaypoint* best = nullptr;
  float bestDistance = 0.0f;
  bool bestBehind = false;
  bool passedCurrent = false;
  // A route that loops is walked once round; one that loops further on
  // stops at the bound.
  int steps = 0;
  // Take a walk over A, B, C with B as currentWaypoint. An object nearest to A is behind, because
  // B had not been met yet; one nearest to B or C is not. Equal distances keep the earlier
  // waypoint, and an empty route leaves no waypoint, distance 0 and not behind.
  for (IWaypoint* at = firstWaypoint; at && steps < kMaxRouteSteps; at = at->GetNextWaypoint(), ++steps) {
    if (at == currentWaypoint) passedCurrent = true;
    const float distance = SquaredDistance(at->GetWaypointPosition(), led);
    if (!best || distance < bestDistance) {
      best = at;
      bestDistance = distance;
      bestBehind = !passedCurrent;
    }
    if (at->GetNextWaypoint() == firstWaypoint) break;
  }
  info->m_NearestWaypoint = best;
  info->m_SquaredDistance = bestDistance;
  info->m_Behind = bestBehind;
  return true;
}

// ---- flying ----

void EditorFly::Perform(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  IWaypoint* waypoint = pawn ? pawn->GetCurrentWaypoint() : nullptr;
  auto* fly = controller ? dynamic_cast<mt_Fly*>(controller->GetCurrActivity()) : nullptr;
  // A waypoint is found just when controller and pawn exist, so this test covers those two as
  // well.
  if (!fly || !waypoint) return Scenario::Perform(controller);
  if (controller->IsAtWaypoint()) {
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  Queue(controller, new TaskGoToPos(vec3(), vec3(), waypoint->GetWaypointPosition(), -1.0f, fly->fRadius,
                                    fly->bSmoothRun, true, false, true, true));
  // A body that cannot move would otherwise go straight on to building the same flight again; the
  // first batch after another scenario gets no such pause.
  if (editor_scenarios::IsRepeatedBatch(controller, GetScenarioIndex()) && !controller->CanMove())
    Queue(controller, new TaskWait(1.0f, 1, 0.2f));
  Keep(controller, editor_scenarios::MakeTaskNamed("TaskTrackingStop"));
  editor_scenarios::KeepEndAtWaypoint(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}
