// The brain's side of a lean out of cover and of an aimed single shot: what
// the shots aim at, where beside the cover the body leans out, and whether
// the node it holds still serves.
#include <cmath>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/Routines/LeanPositions.h"

namespace {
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

namespace {
// The candidates of the last search; only the chosen one outlives it.
std::vector<LeanRecord>& LeanScratch() {
  static std::vector<LeanRecord> records;
  return records;
}
}  // namespace

const LeanSpot* AIController::UpdateLeanSpot(FightNode* node, const vec3& enemyPosition) {
  FightData* fight = GetFightData();
  if (!fight || !node || !m_Pawn) return nullptr;
  FindLeanPositions(this, node, enemyPosition, LeanScratch());
  fight->m_LeanSpotNode = node;
  fight->m_bHasLeanSpot = false;
  const FightData::Lean* lean = fight->GetChosenLean();
  if (!lean || fight->m_LeanNode != node) return nullptr;
  // The side is as the body sees it facing the enemy past the cover: 1 the
  // right of the line from the cover to the enemy.
  const vec3 cover = node->GetHideoutPoint();
  const vec3 toward(enemyPosition.x - cover.x, 0.0f, enemyPosition.z - cover.z);
  const vec3 right(toward.z, 0.0f, -toward.x);
  const vec3 offset = lean->first - cover;
  const int side = offset.x * right.x + offset.z * right.z > 0.0f ? 1 : 0;
  fight->m_LeanSpot = {lean->first, lean->second, side};
  fight->m_bHasLeanSpot = true;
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
