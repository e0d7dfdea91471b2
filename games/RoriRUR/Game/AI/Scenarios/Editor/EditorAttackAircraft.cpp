// The designer's attack from fight nodes, flown: the aircraft flies to its
// node, circles it leg by leg for the node's stay while the enemy keeps its
// distance, and moves on along the planned nodes when the stay is over, the
// node cannot be used or the enemy comes too close. The state is the fight
// data's, as the attack on foot keeps it.
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "scripting/LevelScript/Condition.h"

// Flies the node fight as a cycle of approach, stay and departure, one step per Perform call.
// EngageFromNode reads the phase time and the orbiting flag to pick the step; StayAtNode queues
// one leg round the node and FlyToNode the flight to it. The phase time and leave time live in
// FightData, hold mode and orbiting in the aircraft, so a step that changes node has to keep both
// in line. Distances to the enemy are compared as squares on the horizontal plane.
ZX_SCENARIO_REGISTER(EditorAttackAircraft, Scenario, 139982);

namespace attack_aircraft {

using namespace fight_node_state;
// Farther than this from its node at the first arrival, it flies there first.
constexpr float kArrival = 250.0f;
constexpr float kReturnBlocked = 2.0f;
constexpr float kLegTime = 2.0f;
constexpr float kNodeRun = 3.0f;
constexpr float kNodeRunReserved = 120.0f;
constexpr float kNoEnemyWait = 2.0f;

// What one fly-round hands the next task: each task copies its own.
struct Scratch {
  vec3 legDirection;
  vec3 approachDirection;
  vec3 nodePoint;
};
// One instance serves all aircraft, so its values are good only until the next leg or flight is
// worked out. Fill in the fields a task needs directly before building that task.
Scratch& Shared() {
  static Scratch scratch;
  return scratch;
}

float Now(const AIController* controller) { return static_cast<float>(controller->GetTime()); }
FightData* FightOf(AIController* controller) { return controller ? controller->GetFightData() : nullptr; }
NewAIAircraft* AircraftOf(AIController* controller) {
  return controller ? dynamic_cast<NewAIAircraft*>(controller->GetPawn()) : nullptr;
}
// Height is ignored and no root is taken: offsets of 300 and 400 give 250000, which equals a fight
// distance of 500 squared by FightDistance2. Compare it only with squared distances.
float Horizontal2(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}
// A null object, or one that is not an IControlObject, gives a default vec3 rather than an error.
vec3 PositionOf(const IGSObject* object) {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}
float FightDistance2(AIController* controller) {
  const NewAI* pawn = controller->GetPawn();
  const float d = pawn ? pawn->GetFightDistance() : 0.0f;
  return d * d;
}
// The scenario accepts either the flown or the foot behaviour as its source; null if the current
// one is neither.
Condition* EndConditionOf(AIController* controller) {
  if (auto* flown = editor_scenarios::BehaviorOf<bhv_EditorAttackAircraft>(controller)) return flown->cEndCondition;
  if (auto* onFoot = editor_scenarios::BehaviorOf<bhv_EditorAttack>(controller)) return onFoot->cEndCondition;
  return nullptr;
}

}  // namespace attack_aircraft


// Defined here but used by both attacks, so a change to the list alters the fight on foot as well.
// Noises, pain and the gun's view of the enemy are held off because the batches look at the
// situation themselves.
bool editor_scenarios::BlocksNodeFightEvent(int event) {
  switch (event) {
    case _EV_START:
    case _EV_NOISE_BULLET_HIT:
    case _EV_PAIN:
    case _EV_NOISE_ENEMY_SHOT:
    case _EV_NOISE_FRIEND_SHOT:
    case _EV_NOISE_STEPS:
    case _EV_NOISE_PASSAGE:
    case _EV_ACTIVE_ENEMY_VISIBLE_FROM_GUN_CHANGE:
    case _EV_NOISE_EXPLOSION:
      return true;
    default:
      return false;
  }
}

bool EditorAttackAircraft::BlocksEvent(AIController* controller, int event) {
  (void)controller;
  return editor_scenarios::BlocksNodeFightEvent(event);
}

// Unlike the attack on foot, this one does not look for a node: if the fight data has none, the
// scenario ends.
void EditorAttackAircraft::Perform(AIController* controller) {
  FightData* fight = attack_aircraft::FightOf(controller);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!fight || !pawn) return Scenario::Perform(controller);
  if (editor_scenarios::EndConditionHolds(attack_aircraft::EndConditionOf(controller), pawn)) {
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  IGSObject* enemy = controller->GetActiveEnemy();
  // Only a wait is queued and the node is kept. The leave time is a point in time, so a stay
  // already begun keeps running out meanwhile.
  if (!enemy) {
    Queue(controller, new TaskWait(attack_aircraft::kNoEnemyWait, 0, 0.2f));
    return Scenario::Perform(controller);
  }
  if (auto* node = dynamic_cast<FightNode*>(fight->GetFightNode()))
    EngageFromNode(controller, node, enemy);
  else
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
  Scenario::Perform(controller);
}

void EditorAttackAircraft::EngageFromNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = attack_aircraft::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  NewAIAircraft* aircraft = attack_aircraft::AircraftOf(controller);
  controller->PlanNodeRoute(attack_aircraft::PositionOf(enemy));
  const float d = pawn->GetHorizontalDistance(node->GetPositionFor(controller, true));
  // An aircraft already orbiting is not sent to approach again, since its legs lie fRadius from
  // the node and may take it beyond 250. Distance therefore counts only before the circling and
  // the stay have begun.
  if (fight->m_fPhaseTime == attack_aircraft::kNotBegun && !(aircraft && aircraft->IsOrbiting()) && d >= attack_aircraft::kArrival) {
    ApproachNode(controller, node, enemy);
    return;
  }
  // Passing on along the plan comes before both beginning and holding a stay. The old node is left
  // first, and m_bNodeChanged must be set before FlyToNode, which reads it.
  if (FightNode* next = NextPlannedNode(controller, node, enemy)) {
    node->Leave(pawn);
    fight->SetFightNode(next);
    fight->m_PreviousNode = node;
    fight->m_fPhaseTime = attack_aircraft::kNotBegun;
    fight->m_fLeaveTime = attack_aircraft::Now(controller);
    fight->m_bFreshFight = fight->m_bNodeChanged = true;
    FlyToNode(controller, next, enemy);
    return;
  }
  if (fight->m_fPhaseTime != attack_aircraft::kNotBegun)
    HoldNode(controller, node, enemy, attack_aircraft::Now(controller));
  else
    BeginStay(controller, node, enemy, attack_aircraft::Now(controller));
}

// Dates the stay and flies the first leg only if the enemy is beyond the fight distance. With a
// fight distance of 800 and the enemy at 600, 360000 is not above 640000, so no leg is queued, and
// HoldNode will find the enemy too close in a later batch.
void EditorAttackAircraft::BeginStay(AIController* controller, FightNode* node, IGSObject* enemy, float now) {
  FightData* fight = attack_aircraft::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  fight->m_FightPhase = attack_aircraft::kStaying;
  if (!fight->m_Route.empty()) ReleaseReservedObjects(controller);
  // FlyToNode may have set the pawn as user on the way; that is cleared before the node is
  // occupied.
  node->SetUser(nullptr);
  node->Occupy(pawn);
  fight->m_fLeaveTime =
      now + controller->ChoiceRandom().FloatInRange(node->GetStayTimeMin(controller), node->GetStayTimeMax(controller));
  fight->m_fPhaseTime = now;
  if (attack_aircraft::Horizontal2(attack_aircraft::PositionOf(enemy), pawn->GetWorldPosition()) > attack_aircraft::FightDistance2(controller))
    StayAtNode(controller, node, enemy);
}

// Flies another leg as long as the node is usable, the enemy keeps away and the time lasts; if one
// of these fails, the node is given up.
void EditorAttackAircraft::HoldNode(AIController* controller, FightNode* node, IGSObject* enemy, float now) {
  FightData* fight = attack_aircraft::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  fight->m_FightPhase = attack_aircraft::kHolding;
  // Switched off first and on again by the next leg. When the aircraft leaves instead, it stays
  // off, so a distant new node can be approached.
  if (NewAIAircraft* aircraft = attack_aircraft::AircraftOf(controller)) aircraft->SetOrbiting(false);
  const float g = attack_aircraft::Horizontal2(attack_aircraft::PositionOf(enemy), pawn->GetWorldPosition());
  const bool unusable = !node->CanBeUsedBy(pawn, true);
  // A distance of exactly zero does not count as too close.
  const bool tooClose = g > 0.0f && g < attack_aircraft::FightDistance2(controller);
  // A leave time equal to now already ends the stay.
  const bool over = !(fight->m_fLeaveTime > now);
  if (!unusable && !tooClose && !over) {
    StayAtNode(controller, node, enemy);
    return;
  }
  if (AIDebugSwitch::IsGlobalOn()) {
    // The reasons are tested in a fixed order, so when several hold the text names just the first.
    const char* reason = unusable              ? "node unusable"
                         : tooClose            ? "enemy too close"
                         : over                ? "stay time over"
                         : node->HasFireNear(pawn) ? "fire near node"
                                               : "leaving node";
    AppendAIDebugText(nullptr, (std::string("\n") + pawn->GetName() + " leaves " + node->GetName() + ": " + reason).c_str());
  }
  LeaveNode(controller, node, enemy, now);
}

void EditorAttackAircraft::ApproachNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  attack_aircraft::FightOf(controller)->m_FightPhase = attack_aircraft::kAway;
  FlyToNode(controller, node, enemy);
}

// The leg ends on a circle round the node: with the node at x 1000, a direction along x and a
// radius of 400, the target is x 1400. The approach direction is worked out from that target, so
// it has to come second.
void EditorAttackAircraft::FlyLegAroundNode(AIControllerAircraft* controller, FightNode* node) {
  attack_aircraft::Scratch& shared = attack_aircraft::Shared();
  shared.legDirection = controller->GetLegDirection(node);
  const vec3 leg = node->GetWorldPosition() + shared.legDirection * node->fRadius;
  shared.approachDirection = controller->GetApproachDirection(leg);
  if (NewAIAircraft* aircraft = attack_aircraft::AircraftOf(controller)) aircraft->SetOrbiting(true);
  Queue(controller, new TaskGoToPos(shared.approachDirection, vec3(), leg, attack_aircraft::kLegTime, -1.0f, false, true, false, true,
                                    true));
}

void EditorAttackAircraft::StayAtNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  (void)enemy;
  if (NewAIAircraft* aircraft = attack_aircraft::AircraftOf(controller)) aircraft->SetHoldMode(true);
  // Without an aircraft controller no leg is queued; only the hold mode is set.
  if (auto* flown = dynamic_cast<AIControllerAircraft*>(controller)) FlyLegAroundNode(flown, node);
}

// Ends hold mode and queues the flight to the node. It serves a first approach, a planned pass and
// a departure alike; m_bNodeChanged tells the last two from the first.
void EditorAttackAircraft::FlyToNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = attack_aircraft::FightOf(controller);
  if (NewAIAircraft* aircraft = attack_aircraft::AircraftOf(controller)) aircraft->SetHoldMode(false);
  attack_aircraft::Scratch& shared = attack_aircraft::Shared();
  shared.nodePoint = node->GetPositionFor(controller, true);
  auto* flown = dynamic_cast<AIControllerAircraft*>(controller);
  // A controller that is not an aircraft's falls back on the way the body faces.
  shared.approachDirection = flown ? flown->GetApproachDirectionFromHere() : controller->GetPawn()->GetForwardVector();
  // A node without forced strafing drops the tracking; one with it tracks the enemy. With strafing
  // but no enemy, the tracking stays as it was.
  if (!node->bForceStrafe)
    Queue(controller, new TaskTrackingStop());
  else if (enemy)
    Queue(controller, new TaskTrackingStart(enemy, false, true));
  // After a change of node the aircraft first flies to the node's point, to within 250, and then
  // starts the run to the node itself.
  if (fight->m_bNodeChanged && fight->m_PreviousNode) {
    node->SetUser(controller->GetPawn());
    Queue(controller, new TaskGoToPos(shared.approachDirection, vec3(), shared.nodePoint, -1.0f, attack_aircraft::kArrival, false, true,
                                      false, true, true));
  }
  Queue(controller, new TaskGoToFightNode(vec3(), node, attack_aircraft::kNodeRun, attack_aircraft::kArrival, true, attack_aircraft::kNodeRunReserved, false, true, true,
                                          false, 0, false));
  Keep(controller, new TaskTeamMsg(0));
  // Cleared after its use above, so a repeated approach to the same node does not add the extra
  // flight again.
  fight->m_bNodeChanged = false;
}

// Null keeps the aircraft at its node. The next one must be usable and at least the fight distance
// from the enemy, equality included, so the plan does not lead it in too close.
FightNode* EditorAttackAircraft::NextPlannedNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = attack_aircraft::FightOf(controller);
  FightNode* next = controller->GetPlannedNodeAfter(node);
  if (!next) return nullptr;
  if (next == fight->m_PreviousNode && attack_aircraft::Now(controller) - fight->m_fPhaseTime <= attack_aircraft::kReturnBlocked) return nullptr;
  if (!next->CanBeUsedBy(controller->GetPawn(), true) || controller->IsLastPlannedNode(node)) return nullptr;
  if (attack_aircraft::Horizontal2(attack_aircraft::PositionOf(enemy), next->GetWorldPosition()) >= attack_aircraft::FightDistance2(controller)) return next;
  return nullptr;
}

// Gives up the current stay. The phase time is reset before the choice of node, so whether the
// aircraft goes or stays, the following batch sees a stay not yet begun.
void EditorAttackAircraft::LeaveNode(AIController* controller, FightNode* node, IGSObject* enemy, float now) {
  FightData* fight = attack_aircraft::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  NewAIData* data = pawn->GetAIData();
  fight->m_bFreshFight = false;
  if (data) data->FireSmokeFlags[EditorAttack::kNearFireFlag] = false;
  fight->m_fPhaseTime = attack_aircraft::kNotBegun;
  FightNode* next = controller->ChooseNextFightNode(node);
  // The near-fire flag, cleared above, is set again only when the aircraft has to remain beside
  // the fire.
  if (!next || next == node) {
    // No other node is offered: the stay here is renewed.
    if (data && node->HasFireNear(pawn)) data->FireSmokeFlags[EditorAttack::kNearFireFlag] = true;
    fight->m_fLeaveTime =
        now + controller->ChoiceRandom().FloatInRange(node->GetStayTimeMin(controller), node->GetStayTimeMax(controller));
    StayAtNode(controller, node, enemy);
    return;
  }
  // Leave the old node, store the new one, then raise m_bNodeChanged: FlyToNode needs both the
  // flag and the previous node to add its extra flight.
  node->Leave(pawn);
  fight->SetFightNode(next);
  fight->m_PreviousNode = node;
  fight->m_fLeaveTime = now;
  fight->m_bNodeChanged = true;
  FlyToNode(controller, next, enemy);
}

