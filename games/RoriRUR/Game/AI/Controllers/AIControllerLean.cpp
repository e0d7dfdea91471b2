// The brain's side of a lean out of cover and of an aimed single shot: what
// the shots aim at, where beside the cover the body leans out, and whether
// the node it holds still serves.
#include <cmath>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"

namespace {
// A spot is worked out again at most this often for the same node.
constexpr float kLeanSpotPeriod = 1.0f;
// How far aside the lean clips carry the body from where it stands behind
// the cover, and the heights of the line it needs from there: its
// shoulders to the enemy's chest.
constexpr float kLeanReach = 20.0f;
constexpr float kLeanEyeHeight = 150.0f;
constexpr float kTargetChestHeight = 100.0f;
// An enemy this near makes any node a bad one to stay at.
constexpr float kTooCloseSq = 400.0f * 400.0f;
}  // namespace

bool AIController::ShouldMissShot(IGSObject* target, int stance, bool weaponFlag) {
  return ShouldShotMiss(target, stance, weaponFlag);
}

void AIController::SetTarget(IGSObject* target, int mode) {
  m_Target = target;
  m_TargetMiss = target && mode == 1;
  SetScatterAim(m_TargetMiss);
}

IGSObject* AIController::GetTarget() const {
  IGSObject* set = m_Target.Get();
  return set ? set : GetActiveEnemy();
}

const LeanSpot* AIController::UpdateLeanSpot(FightNode* node, const vec3& enemyPosition) {
  FightData* fight = GetFightData();
  if (!fight || !node || !m_Pawn) return nullptr;
  const float now = static_cast<float>(GetTime());
  if (fight->m_LeanSpotNode == node && now - fight->m_fLeanSpotTime < kLeanSpotPeriod) return fight->GetLeanSpot();
  fight->m_LeanSpotNode = node;
  fight->m_fLeanSpotTime = now;
  fight->m_bHasLeanSpot = false;
  const vec3 cover = node->GetHideoutPoint();
  vec3 toward = enemyPosition - cover;
  toward.y = 0.0f;
  if (toward.Normalize() < 1e-3f) return nullptr;
  const vec3 right(toward.z, 0.0f, -toward.x);
  const vec3 stand = node->GetCoverPoint(this, false);
  const vec3 aim = enemyPosition + vec3(0.0f, kTargetChestHeight, 0.0f);
  IGSObject* enemy = GetActiveEnemy();
  // The right side first: a body holding its gun in the right hand leans
  // out there with the least of itself showing.
  for (int side : {1, 0}) {
    const vec3 spot = stand + right * (side == 1 ? kLeanReach : -kLeanReach);
    if (!IsLineOfFireClear(spot + vec3(0.0f, kLeanEyeHeight, 0.0f), aim, enemy, {})) continue;
    fight->m_LeanSpot = {spot, toward * -1.0f, side};
    fight->m_bHasLeanSpot = true;
    break;
  }
  return fight->GetLeanSpot();
}

bool AIController::ShouldLeaveFightNode() const {
  const FightData* fight = GetFightData();
  auto* node = fight ? dynamic_cast<FightNode*>(fight->GetFightNode()) : nullptr;
  if (!node) return false;
  const float now = static_cast<float>(GetTime());
  if (fight->m_fLeaveTime > -100.0f && now >= fight->m_fLeaveTime) return true;
  return node->GetNearestEnemyDistance2(this) < kTooCloseSq;
}

FightNode* AIController::ChooseBestFightNode() {
  FightData* fight = GetFightData();
  if (!fight) return nullptr;
  for (auto it = fight->m_Route.rbegin(); it != fight->m_Route.rend(); ++it)
    if (auto* node = dynamic_cast<FightNode*>(*it)) return node;
  return dynamic_cast<FightNode*>(fight->GetFightNode());
}

FightNode* AIController::ChooseNextFightNode() {
  FightData* fight = GetFightData();
  auto* held = fight ? dynamic_cast<FightNode*>(fight->GetFightNode()) : nullptr;
  if (!held) return nullptr;
  FightNode* next = GetNextRouteNode(this, held);
  return next != held ? next : nullptr;
}

void AIController::SwitchToFightNode(FightNode* node) {
  FightData* fight = GetFightData();
  if (!fight || !node || !m_Pawn) return;
  auto* held = dynamic_cast<FightNode*>(fight->GetFightNode());
  if (held) held->Release(m_Pawn);
  fight->m_PreviousNode = held;
  fight->SetFightNode(node);
  fight->m_fNodeChangeTime = static_cast<float>(GetTime());
  fight->m_bMovedOn = true;
  PlanMoveToFightNode(node);
}
