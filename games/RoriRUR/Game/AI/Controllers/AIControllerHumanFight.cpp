// An alarmed, armed human takes the fight node nearest to it, picks the
// best node round it and walks the route of nodes there, one leg at a
// time, each leg on a refresh of its sight; at the last node it holds,
// stepping out beside the cover where it can fire. Calm again, it gives
// its nodes up and goes back to its own business.
#include <string>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskDuckFight.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"

namespace {
// How far an alarmed body looks for a node to fight from.
constexpr float kNodeSearchRadius = 1500.0f;
// Room round the spot the walk may stop short by.
constexpr float kArrivalSlack = 60.0f;
}  // namespace

void AIControllerHuman::UpdateFightNode() {
  if (IsDead() || IsFrozen() || !m_Pawn || !m_FightData) return;
  // The designer's attack runs the fight from nodes batch by batch itself.
  const IAIScenario* running = GetCurrScenario();
  if (running && running->GetScenarioIndex() == EditorScenarioIndex::kAttack) return;
  auto* held = dynamic_cast<FightNode*>(m_FightData->GetFightNode());
  if (GetAlarmLevel() == 0) {
    if (held || !m_FightData->m_Route.empty()) LeaveFightNodes();
    return;
  }
  if (GetAlarmLevel() < 2 || !GetActiveEnemy()) return;
  if (!m_Pawn->IsWeaponDrawn(0)) {
    // An armed body draws before it looks for cover; the node comes on the
    // refresh after the gun is in its hand.
    m_Pawn->DrawWeapons(-1);
    return;
  }
  if (!held) return TakeFightNode();
  // Leaning out, the body stands beside the cover's corner, off the node's
  // own spot: the lean's batches hold the node and say when to leave it.
  if (IsLeaningOut()) return;
  const float reach = held->GetArrivalRadius(this) + kArrivalSlack;
  if (m_Pawn->GetHorizontalDistance(held->GetDestination(this, true)) > reach) {
    if (!IsWalkingToFightNode()) MoveOnToFightNode(held);
    return;
  }
  if (!IsLastRouteNode(this, held)) {
    if (FightNode* next = GetNextRouteNode(this, held); next && next != held) return MoveOnToFightNode(next);
  }
  HoldFightNode(held);
}

void AIControllerHuman::TakeFightNode() {
  FightNode* nearest = FindNearestFightNode(m_Pawn, kNodeSearchRadius);
  if (!nearest) return;
  nearest->SetOccupant(m_Pawn);
  m_FightData->SetFightNode(nearest);
  if (!m_FightData->m_InitialNode) m_FightData->m_InitialNode = nearest;
  m_FightData->m_bFreshFight = true;
  // The route to the best node round it, the nearest first.
  AdvanceToBestFightNode(this, nearest);
  MoveOnToFightNode(nearest);
}

void AIControllerHuman::MoveOnToFightNode(FightNode* node) {
  auto* held = dynamic_cast<FightNode*>(m_FightData->GetFightNode());
  if (held != node) {
    // The node walked past is given up, its reservation with it: the route
    // keeps it reserved only ahead of the body, so a node it has moved on
    // from (the one link between others, it may be) is free to the rest.
    if (held) held->Release(m_Pawn);
    node->SetOccupant(m_Pawn);
    m_FightData->m_PreviousNode = held;
    m_FightData->SetFightNode(node);
    m_FightData->m_bMovedOn = true;
  }
  ClearTasks(0);
  PlanMoveToFightNode(node);
  PerformNextTask();
}

void AIControllerHuman::HoldFightNode(FightNode* node) {
  if (dynamic_cast<TaskWait*>(GetCurrentTask()) || IsLeaningOut()) return;
  // A node made for leaning out is left to the lean's own batches.
  if (node->bForceLean && m_Pawn->bCanLean && !m_FightData->m_bLeaning) {
    RequestEvent(kEventScenarioEnd, true);
    if (IsLeaningOut()) return;
  }
  ClearTasks(0);
  // Beside the cover, where the gun reaches the enemy; the walk there
  // comes with the next refresh.
  node->ChooseFiringPosition(this);
  vec3 aim;
  AddTask(new TaskTurnAtPos(GetAimPoint(aim), -1.0f, false));
  // Held, the node is where the body fires from, its eyes on the enemy.
  HeadTrackObject(GetActiveEnemy());
  AddTask(new TaskSetCanFire(true));
  // A gun low on rounds is reloaded first; else the burst is planned from
  // the node. The body stays its time there after either.
  // Behind low cover the body crouches and fires over it or peeks round it.
  if (!TryReload(GetActiveEnemy())) {
    if (HasLowCoverToEnemy())
      AddTask(new TaskDuckFight(GetActiveEnemy()));
    else
      AddTask(new TaskFire(GetActiveEnemy(), false, true, false, -1));
  }
  AddTask(new TaskWait(node->GetStayTimeMax(this)));
  PerformNextTask();
}

bool AIControllerHuman::IsLeaningOut() const {
  const IAIScenario* running = GetCurrScenario();
  return m_FightData && (m_FightData->m_bLeaning || (running && std::string(running->GetShortName()) == "LN"));
}

void AIControllerHuman::LeaveFightNodes() {
  ReleaseReservedObjects(this);
  if (auto* held = dynamic_cast<FightNode*>(m_FightData->GetFightNode())) {
    held->Release(m_Pawn);
    m_FightData->m_PreviousNode = held;
  }
  m_FightData->SetFightNode(nullptr);
  m_FightData->ClearFiringPosition();
  ClearTasks(0);
  PerformNextTask();
}

// The walk's own tasks, the pace and the fire switch before it included: a
// refresh that took any of them for a body standing idle would plan the
// walk anew, and a body made to turn and set off again at every refresh
// never gets to its node.
bool AIControllerHuman::IsWalkingToFightNode() const {
  Task* task = GetCurrentTask();
  if (dynamic_cast<TaskGoToPos*>(task) || dynamic_cast<TaskTurnAtPos*>(task) || dynamic_cast<TaskGoToFightNode*>(task))
    return true;
  for (int i = 0; i < m_Tasks.Size(); ++i) {
    if (dynamic_cast<TaskGoToFightNode*>(m_Tasks.At(i))) return true;
  }
  return false;
}

void AIControllerHuman::DescribeFightRoute(std::string& out) const {
  if (!m_FightData || m_FightData->m_Route.empty()) return;
  out += " route";
  for (const IGSObject* step : m_FightData->m_Route) {
    out += ' ';
    out += step && step->GetName()[0] ? step->GetName() : "(unnamed)";
  }
}
