/*
 * Picks the closest living enemy from a ranked list and puts a point beside a node on the ground.
 * The two functions keep no state of their own.
 */
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutines.h"

#include <cmath>

#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "platform/engine/level/level.h"

namespace {
constexpr float kOnTerrainTolerance = 30.0f;
}  // namespace

IGSObject* FindNearestEnemyOfList(const vec3& point, const std::vector<EnemyInfo*>& ranked) {
  IGSObject* nearest = nullptr;
  float best = 0.0f;
  for (const EnemyInfo* info : ranked) {
    if (!info) continue;
    if (info->m_fPriority == 0.0f) break;
    auto* pawn = dynamic_cast<Actor*>(info->m_Reference);
    if (!pawn || pawn->IsDead() || !pawn->IsActiveOnModule()) continue;
    const vec3 apart = pawn->GetWorldPosition() - point;
    // The distance stays squared, which orders the enemies the same way without a square root.
    const float distance = Dot(apart, apart);
    if (!nearest || distance < best) nearest = pawn, best = distance;
  }
  return nearest;
}

vec3 SnapNodePointToGround(const FightNode& node, const vec3& point) {
  ILevel* level = node.GetLevel();
  vec3 snapped = point;
  snapped.y = node.GetHeight();
  if (!level) return snapped;
  const vec3 at = node.GetWorldPosition();
  // A node at height 130 over terrain at 100 counts as standing on it; at 131 the point keeps the
  // node's height.
  if (std::fabs(at.y - level->TerrainHeight(at.x, at.z)) <= kOnTerrainTolerance)
    snapped.y = level->TerrainHeight(point.x, point.z);
  return snapped;
}
