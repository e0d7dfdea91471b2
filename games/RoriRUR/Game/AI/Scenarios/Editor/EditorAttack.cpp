// The designer's attack from fight nodes: each batch looks at where the body
// stands against its node and queues the next step of the fight there: the
// run to the node, the stay with its shots, the move on along the planned
// nodes, a hideout pushed over, a cough in smoke. Without an enemy the body
// goes to its node and looks about. The attack's state is the fight data's.
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskMakeRoomForShot.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/Condition.h"

// Advances a fight on foot by one step per Perform call, with the state kept in FightData between
// calls. The phase time tells a run from a stay: at kNotBegun the stay has still to begin, and
// another value sends the batch at the node to HoldNode. EngageFromNode chooses between running
// up, passing on along the plan, beginning a stay and holding. A change of node leaves the old
// node, stores the new one and resets the phase time together, or the new node would inherit the
// old stay. Each path through Perform ends in Scenario::Perform.
ZX_SCENARIO_REGISTER(EditorAttack, Scenario, 140627);

namespace editor_attack {

constexpr int kSpeedDuck = 3;
constexpr int kSpeedHideoutRun = 6;
using namespace fight_node_state;
// Used just when there is an enemy and the fight data holds no fight node yet.
constexpr float kNearestNodeRadius = 1500.0f;
// A weapon of this kind is fired in short stays.
constexpr int kShortStayWeapon = 5;
constexpr float kShortStayShare = 0.33333334f;
// The way back to the node just left stays shut this long into a stay.
constexpr float kReturnBlocked = 2.0f;
constexpr int kCoughScream = 14, kCoughAnim = 37;
constexpr int kNodeIdleAnim = 0;
constexpr float kLookDistance = 1000.0f;

// Null for a null controller. Perform checks the result once, and the methods it calls then use
// the fight data unchecked, so they must not be entered without it.
FightData* FightOf(AIController* controller) { return controller ? controller->GetFightData() : nullptr; }
float Now(const AIController* controller) { return static_cast<float>(controller->GetTime()); }
// The gun in a hand, else the one the body carries to draw.
const Weapon* ActiveWeaponOf(const NewAI& pawn) {
  // Hand 0 wins over hand 1. A null result means no gun in either hand and none carried, which
  // Perform answers with TaskReadyWeapon.
  if (const Weapon* held = pawn.GetHandWeapon(0)) return held;
  if (const Weapon* held = pawn.GetHandWeapon(1)) return held;
  return pawn.GetCarriedWeapon();
}

// Callers pass the node's arrival distance as minDistance, the same measure EngageFromNode uses to
// decide whether the body is at its node.
void GoToNode(AIController* controller, FightNode* node, float minDistance, bool checkPath, float reserved,
              bool updateMotion) {
  controller->AppendTask(new TaskGoToFightNode(vec3(), node, -1.0f, minDistance, checkPath, reserved, false, true,
                                               updateMotion, false, 0, false));
}

}  // namespace editor_attack


bool EditorAttack::BlocksEvent(AIController* controller, int event) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  const NewAIData* data = pawn ? pawn->GetAIData() : nullptr;
  // While the body operates an object, all but these two events are blocked, so the activity can
  // still be changed or the scenario ended. Otherwise the list shared with the aircraft decides.
  if (data && data->OperatedObject) return event != _EV_EDITOR_ACTIVITY && event != _EV_SCENARIO_END;
  return editor_scenarios::BlocksNodeFightEvent(event);
}

// The order of the tests matters: the end comes before the fight, and the weapon before the node,
// so a finished or unarmed body claims no node in that batch.
void EditorAttack::Perform(AIController* controller) {
  auto* attack = controller ? dynamic_cast<bhv_EditorAttack*>(controller->GetCurrActivity()) : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  FightData* fight = editor_attack::FightOf(controller);
  if (!attack || !pawn || !fight) return Scenario::Perform(controller);
  Keep(controller, editor_scenarios::MakeTaskNamed("TaskEnableAnimTrackingObject"));
  Keep(controller, new TaskEnableUpdateMotionAnim(0, 22));
  NewAIData* data = pawn->GetAIData();
  // AttackFlag ends the attack even when the end condition does not hold. It is cleared as it is
  // used, so one setting ends one attack and not the next one too.
  if (editor_scenarios::EndConditionHolds(attack->cEndCondition, pawn) || (data && data->AttackFlag)) {
    if (data) data->AttackFlag = false;
    Keep(controller, new TaskGoToFinished(false));
    editor_scenarios::KeepEnd(controller, GetScenarioIndex());
    return Scenario::Perform(controller);
  }
  IGSObject* enemy = controller->GetActiveEnemy();
  // Null both when no node is set and when the stored object is not a FightNode; the two cases are
  // treated alike below.
  auto* node = dynamic_cast<FightNode*>(fight->GetFightNode());
  if (enemy && !editor_attack::ActiveWeaponOf(*pawn)) {
    Keep(controller, new TaskReadyWeapon());
    return Scenario::Perform(controller);
  }
  if (enemy) {
    // The node already held comes first, then the nearest within the radius, then a temporary one
    // from the behaviour. If all three give nothing, no fight step is queued in this batch.
    if (!node) node = FindNearestNode(pawn, editor_attack::kNearestNodeRadius);
    if (!node) node = attack->GetTemporaryNode(*pawn);
    if (node) {
      node->SetUser(pawn);
      fight->SetFightNode(node);
      EngageFromNode(controller, node, enemy);
    }
    return Scenario::Perform(controller);
  }
  // A missing node only skips the walk; the body still looks about and waits between 1.5 and 2.5.
  if (node) WalkToNodeCalm(controller, node);
  Queue(controller, new TaskGoToFinished(true));
  LookAroundAndWait(controller, 2.0f, 0.5f);
  Scenario::Perform(controller);
}

void EditorAttack::WalkToNodeCalm(AIController* controller, FightNode* node) {
  NewAI* pawn = controller->GetPawn();
  Queue(controller, new TaskSetAnimMorphTime(0.2f, true, true));
  // The turn on the spot is queued only if the node is not the marked one, the controller asks for
  // a turn, and no start-run animation fits (a negative result). With a fitting one the run itself
  // brings the body round.
  if (node != editor_attack::FightOf(controller)->m_MarkedNode && controller->NeedsTurnToNode(node) &&
      pawn->GetStartRunAnim(node->GetPositionFor(controller, true), true, true, false) < 0)
    Queue(controller, new TaskTurnAtPos(node->GetWorldPosition(), -1.0f, false));
  // Compared with the arrival distance in the motion change below: with an arrival of 50, a body
  // 30 away passes true there and one 80 away passes false.
  const float d = pawn->GetHorizontalDistance(node->GetPositionFor(controller, false));
  Queue(controller, new TaskSetAnimMorphTime(0.6f, true, true));
  Queue(controller, new TaskMotionStateChange(editor_attack::kSpeedHideoutRun, node->GetArrivalDistance(controller) > d, false, -1.0f,
                                              true));
  Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
  controller->AppendTask(
      new TaskGoToFightNode(vec3(), node, 0.0f, 30.0f, true, -1.0f, false, true, true, false, 0, false));
  Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
}

// Plans the route first, because NextPlannedNode below asks for the planned node after this one. A
// typical course is ApproachNode while away, BeginStay in the first batch at the node, then
// HoldNode in the following ones.
void EditorAttack::EngageFromNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = editor_attack::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  controller->PlanNodeRoute(FightPositionOf(enemy));
  const float d = pawn->GetHorizontalDistance(node->GetPositionFor(controller, false));
  const float arrival = node->GetArrivalDistance(controller);
  // The marked node is the one HoldNode last held. It counts as reached even if the body has
  // drifted beyond the arrival distance, so the stay goes on and HoldNode walks the body back
  // instead of starting a new approach.
  const bool atNode = arrival > d || node->bJumpOver || node == fight->m_MarkedNode;
  if (!atNode) {
    ApproachNode(controller, node, enemy);
  } else {
    // Settling only adds tasks ahead of the choice below; the batch still goes on to pass, begin
    // or hold.
    if (fight->GetFiringPosition()) SettleAtNode(controller, node, enemy);
    if (FightNode* next = NextPlannedNode(controller, node)) {
      // The old node is left before the fight data points to the next one. With the phase time
      // back at kNotBegun, arrival at the next node begins a fresh stay, and m_PreviousNode lets
      // NextPlannedNode hold back a quick return.
      node->Leave(pawn);
      fight->SetFightNode(next);
      fight->m_PreviousNode = node;
      fight->m_fPhaseTime = editor_attack::kNotBegun;
      fight->m_fLeaveTime = editor_attack::Now(controller);
      fight->m_bFreshFight = fight->m_bNodeChanged = true;
      // Passing a planned node is no stay: a man holding his first fire
      // still holds it on to the next.
      controller->FightFromNode(next, !HoldsFirstFire(controller, enemy));
    } else {
      ReleaseReservedObjects(controller);
      // BeginStay sets the phase time to now, so this test sends the first batch at the node there
      // and the later ones to HoldNode.
      if (fight->m_fPhaseTime == editor_attack::kNotBegun)
        BeginStay(controller, node, enemy);
      else
        HoldNode(controller, node, enemy);
    }
  }
  // Whichever branch ran, the batch closes with firing switched off, so leave to fire given for a
  // run does not outlast it.
  Keep(controller, new TaskSetCanFire(false));
  Keep(controller, new TaskDisableMorphTimeChange(false));
}

// Clears the firing position at once, so the same position does not make the body settle again in
// the next batch. Firing is allowed for the walk to the node and taken back by the last task.
void EditorAttack::SettleAtNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = editor_attack::FightOf(controller);
  fight->ClearFiringPosition();
  Queue(controller, new TaskSetAnimMorphTime(0.6f, true, true));
  if (controller->EnemySeenRecently(enemy)) Queue(controller, new TaskTrackingStart(enemy, false, true));
  Queue(controller, new TaskSetCanFire(true));
  editor_attack::GoToNode(controller, node, node->GetArrivalDistance(controller), node->bAvoidObstacles, -1.0f, false);
  Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
  using Cond = TaskConditionalAddTask;
  Queue(controller, new Cond(new TaskSetAnimMorphTime(0.6f, true, true), Cond::kLowCover, false));
  Keep(controller, new Cond(new TaskMotionStateChange(editor_attack::kSpeedDuck, true, false, 0.5f, true),
                            Cond::kLowCover | Cond::kKeepFightNode, true));
  Keep(controller, new Cond(new TaskSetAnimMorphTime(0.4f, true, false), Cond::kLowCover, true));
  Keep(controller, new TaskSetCanFire(false));
}

// Dates the stay and queues its first shots. Clearing m_bInitialFire means HoldsFirstFire is false
// from here on, so a ban on initial shooting no longer binds once the node is reached.
void EditorAttack::BeginStay(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = editor_attack::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  fight->m_FightPhase = editor_attack::kStaying;
  fight->m_bInitialFire = false;
  if (!fight->m_Route.empty()) ReleaseReservedObjects(controller);
  node->Occupy(pawn);
  // The length is drawn once per stay between the node's two limits. A draw of 9 with the
  // short-stay weapon becomes 3, so a stay begun at 100 gets the leave time 103.
  float stay = controller->ChoiceRandom().FloatInRange(node->GetStayTimeMin(controller), node->GetStayTimeMax(controller));
  const Weapon* weapon = editor_attack::ActiveWeaponOf(*pawn);
  if (weapon && weapon->GetWeaponType() == editor_attack::kShortStayWeapon) stay *= editor_attack::kShortStayShare;
  fight->m_fPhaseTime = editor_attack::Now(controller);
  fight->m_fLeaveTime = editor_attack::Now(controller) + stay;
  // A node that is not for combat is only passed through: another is sought at once and no shots
  // are queued. If none is found, the phase time is already set, so the next batch at the node
  // goes to HoldNode.
  if (!node->IsCombatNode()) {
    ChangeNode(controller);
    return;
  }
  Queue(controller, new TaskSetCanFire(false));
  fight->SetFirePlanQueued(true);
  // A manned gun at the node waits for the cannon-manning tasks; until they
  // come the body fights from the node like any other.
  if (node->ShouldOverthrowHideout()) OverthrowHideout(controller, node);
  controller->NoticeEnemyPresence(enemy);
  // The turn goes in ahead of the fire tasks, so the body faces the enemy before it shoots.
  Queue(controller, new TaskTurnAtObject(enemy, 2, false, 0.0f));
  FireFromNode(controller, node, enemy);
}

// Continues a stay already begun: it first tries to leave, then puts the body back in place or
// lets it idle, and then fires. Marking the node here makes EngageFromNode treat it as reached in
// later batches.
void EditorAttack::HoldNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = editor_attack::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  fight->m_MarkedNode = node;
  fight->m_FightPhase = editor_attack::kHolding;
  // A save keeps when the stay began but not when it is to end: after a load
  // the stay ends once the longest the node allows is over.
  if (fight->m_fLeaveTime <= editor_attack::kNotBegun && fight->m_fPhaseTime > editor_attack::kNotBegun)
    fight->m_fLeaveTime = fight->m_fPhaseTime + node->GetStayTimeMax(controller);
  // ChangeNode comes last because it alters the fight data; it must run only if there are
  // neighbours and the controller wants to leave. When it finds no other node, the hold carries on
  // below.
  if (!node->aNeighbours.empty() && controller->ShouldLeaveFightNode() && ChangeNode(controller)) return;
  if (fight->m_bHoldPosition && controller->ActiveEnemyVisibleFromGun()) fight->SetFirePlanQueued(true);
  // The pending position is computed only for a body holding its position, as the && stops early
  // otherwise.
  const bool moveOut = fight->m_bHoldPosition && node->ComputePendingPosition(controller);
  IGSObject* active = controller->GetActiveEnemy();
  if (controller->EnemySeenRecently(active))
    Queue(controller, new TaskTrackingStart(active, false, true));
  else
    Queue(controller, new TaskTrackingStop());
  const float arrival = node->GetArrivalDistance(controller);
  // The body has drifted outside the arrival distance and is sent back. The reload's result is
  // ignored here, since the walk is needed either way.
  if (arrival < pawn->GetHorizontalDistance(node->GetPositionFor(controller, true))) {
    Queue(controller, new TaskSetAnimMorphTime(0.6f, true, true));
    controller->TryReload(enemy);
    // Firing is allowed just for the length of this move: switched on before the walk and off
    // straight after it.
    if (moveOut) {
      Queue(controller, new TaskMotionStateChange(editor_attack::kSpeedHideoutRun, true, false, 0.1f, true));
      Queue(controller, new TaskSetCanFire(true));
    }
    editor_attack::GoToNode(controller, node, arrival, node->bAvoidObstacles, -1.0f, false);
    if (moveOut) Queue(controller, new TaskSetCanFire(false));
    Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
  } else if (!moveOut && fight->m_bHoldPosition && !fight->m_bLeaning) {
    Queue(controller, new TaskSetAnimMorphTime(0.6f, true, true));
    Queue(controller, new TaskPlayAnim(editor_attack::kNodeIdleAnim, 1, 8, -1.0f, 1.0f));
    Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
    LookAroundAndWait(controller, 0.9f, 0.3f);
  }
  FireFromNode(controller, node, enemy);
  if (IGSObject* object = controller->ChooseThrowObject()) controller->GrabAndThrow(object);
}

// Handles a body still on its way. Its first fire, when permitted, takes a whole batch of its own,
// and the run to the node starts with a later one.
void EditorAttack::ApproachNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  FightData* fight = editor_attack::FightOf(controller);
  fight->m_FightPhase = editor_attack::kAway;
  // Read before the flag is cleared below, because the answer depends on m_bInitialFire.
  const bool holdsFirstFire = HoldsFirstFire(controller, enemy);
  if (fight->m_bInitialFire && !holdsFirstFire) {
    fight->m_bInitialFire = false;
    FireFromNode(controller, node, enemy);
    return;
  }
  // If no other node is offered, a combat node still gets its shots queued, and the run to it
  // follows them.
  if (controller->ShouldLeaveFightNode() && node != fight->m_MarkedNode) {
    ReleaseReservedObjects(controller);
    if (ChangeNode(controller)) return;
    if (node->IsCombatNode()) FireFromNode(controller, node, enemy);
  }
  controller->FightFromNode(node, !holdsFirstFire);
}

// True while the first fire is still due but not permitted. Without an enemy MayOpenFire is false,
// so a due first fire is held then too.
bool EditorAttack::HoldsFirstFire(AIController* controller, IGSObject* enemy) {
  return editor_attack::FightOf(controller)->m_bInitialFire && !MayOpenFire(controller, enemy);
}

bool EditorAttack::MayOpenFire(AIController* controller, IGSObject* enemy) {
  if (!enemy) return false;
  auto* attack = dynamic_cast<bhv_EditorAttack*>(controller->GetCurrActivity());
  // The ban comes only from the behaviour's own setting; under another activity the cast gives
  // null and fire is allowed.
  return !attack || !attack->bNoInitialShooting;
}

// True means that a new node is set and the fight from it queued, so callers stop there. On false
// the node is unchanged, and the only trace may be the near-fire flag.
bool EditorAttack::ChangeNode(AIController* controller) {
  FightData* fight = editor_attack::FightOf(controller);
  auto* node = dynamic_cast<FightNode*>(fight->GetFightNode());
  FightNode* next = controller->ChooseNextFightNode(node);
  if (next && next != node) {
    SwitchToNode(controller, next);
    controller->FightFromNode(next, !HoldsFirstFire(controller, controller->GetActiveEnemy()));
    return true;
  }
  NewAIData* data = controller->GetPawn()->GetAIData();
  // Fire close to a node that cannot be exchanged is noted for the body; SwitchToNode clears the
  // note on the next change.
  if (node && data && node->HasFireNear(controller->GetPawn())) data->FireSmokeFlags[kNearFireFlag] = true;
  return false;
}

void EditorAttack::SwitchToNode(AIController* controller, FightNode* next) {
  FightData* fight = editor_attack::FightOf(controller);
  NewAI* pawn = controller->GetPawn();
  fight->m_bFreshFight = true;
  if (NewAIData* data = pawn->GetAIData()) data->FireSmokeFlags[kNearFireFlag] = false;
  fight->m_fPhaseTime = editor_attack::kNotBegun;
  // The old node is read before SetFightNode overwrites it, since it must still be left and
  // remembered as the previous one.
  auto* old = dynamic_cast<FightNode*>(fight->GetFightNode());
  if (old) old->Leave(pawn);
  next->SetUser(pawn);
  fight->SetFightNode(next);
  fight->m_PreviousNode = old;
  fight->m_fLeaveTime = editor_attack::Now(controller);
  fight->m_bNodeChanged = true;
}

// Gives the planned node to pass on to, or null to stay at this one. The last planned node yields
// null, so the body begins its stay there instead of running on.
FightNode* EditorAttack::NextPlannedNode(AIController* controller, FightNode* node) {
  FightData* fight = editor_attack::FightOf(controller);
  FightNode* next = controller->GetPlannedNodeAfter(node);
  if (!next) return nullptr;
  // With a phase time of 100, the way back is refused at 101.5 and open again at 102.5, which
  // keeps the body from swinging between two nodes.
  if (next == fight->m_PreviousNode && editor_attack::Now(controller) - fight->m_fPhaseTime <= editor_attack::kReturnBlocked) return nullptr;
  if (controller->IsRouteTowardsEnemy(node, next)) return nullptr;
  if (next->CanBeUsedBy(controller->GetPawn(), true) && !controller->IsLastPlannedNode(node)) return next;
  return nullptr;
}

// Works strictly in order: reach the node, turn to the attached object, then make room for the
// shot.
void EditorAttack::OverthrowHideout(AIController* controller, FightNode* node) {
  Queue(controller, new TaskSetAnimMorphTime(0.2f, true, true));
  editor_attack::GoToNode(controller, node, node->GetArrivalDistance(controller), node->bAvoidObstacles, 0.0f, true);
  Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
  Queue(controller, new TaskTurnAtPos(scenario_geometry::PositionOf(node->GetAttachedObject()), -1.0f, true));
  Queue(controller, new TaskMakeRoomForShot(node->GetAttachedObject()));
}

// Queues one fire step. A cough or a reload takes the place of the shots for this batch, while a
// thrown object does not.
void EditorAttack::FireFromNode(AIController* controller, FightNode* node, IGSObject* enemy) {
  NewAI* pawn = controller->GetPawn();
  NewAIData* data = pawn->GetAIData();
  Queue(controller, new TaskGoToFinished(true));
  const float now = editor_attack::Now(controller);
  // Coughing is limited per node. The first smoke at a node sets it off at once; a cough at 50
  // with a draw of 3 sets the time to 58, and until that has passed the body fights on from the
  // same node. At another node the wait does not apply.
  if (data && !pawn->IsBurning() && pawn->bCanCough && data->FireSmokeFlags[kSmokeFlag] &&
      (data->ControllerObjectC != node || now > data->ControllerTimeB)) {
    data->ControllerObjectC = node;
    data->ControllerTimeB = now + controller->ChoiceRandom().FloatInRange(2.0f, 4.0f) + 5.0f;
    Queue(controller, new TaskSetAnimMorphTime(0.6f, true, true));
    Keep(controller, new TaskMotionStateChange(editor_attack::kSpeedHideoutRun, true, false, 0.5f, true));
    Keep(controller, new TaskSetAnimMorphTime(0.4f, true, false));
    Queue(controller, new TaskScream(editor_attack::kCoughScream, false));
    Queue(controller, new TaskPlayAnim(editor_attack::kCoughAnim, 1, 6, -1.0f, 1.0f));
    return;
  }
  if (IGSObject* object = controller->ChooseThrowObject()) controller->GrabAndThrow(object);
  if (controller->TryReload(enemy)) return;
  Queue(controller, new TaskTurnAtObject(enemy, 0, false, 90.0f));
  controller->QueueNodeFire(enemy);
}

// Picks a point 1000 from the eyes, up to 60 degrees to either side of the body's facing, and
// tracks it as a bare point with no object. The wait is base plus or minus spread.
void EditorAttack::LookAroundAndWait(AIController* controller, float base, float spread) {
  NewAI* pawn = controller->GetPawn();
  RandomStream& stream = controller->ChoiceRandom();
  const vec3 look = scenario_geometry::TurnedAboutUp(pawn->GetForwardVector(), stream.FloatInRange(-60.0f, 60.0f));
  auto* tracking = new TaskTrackingStart(nullptr, true, false);
  tracking->m_Point = pawn->GetEyePosition() + look * editor_attack::kLookDistance;
  Queue(controller, tracking);
  Queue(controller, new TaskWait(base + stream.FloatInRange(-spread, spread), 2, 0.1f));
}
