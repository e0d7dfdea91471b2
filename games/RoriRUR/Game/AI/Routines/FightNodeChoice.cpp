#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"

#include <cmath>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"

namespace {

constexpr float kRefused = -10000.0f;
constexpr float kPlayerKeepOffSq = 150.0f * 150.0f;
constexpr float kNearPlayerSq = 300.0f * 300.0f;
constexpr float kCoverCheckPeriod = 0.2f;

vec3 FlatUnit(vec3 v) {
  v.y = 0.0f;
  if (v.Length() > 0.000001f) v.Normalize();
  return v;
}

IGSObject* CoopPlayer(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  return pawn && pawn->IsCoopAI() ? controller->GetPlayer() : nullptr;
}

// The band of distances the pawn likes to fight from: best at the near
// end, less towards the far one, and worse the farther it strays outside.
float DistanceBand(float g, float m, float far) {
  if (g < m) return -(2.0f - g / m) * 4.0f;
  if (g <= far) return 3.0f - 1.5f * (g - m) / (far - m);
  return -2.0f * ((g - far) / far + 1.0f);
}

}  // namespace

FightNode* ChooseBestFightNode(AIController* controller, FightNode* current) {
  FightNodeSet candidates;
  CollectCandidateFightNodes(candidates, current);
  FightNode* best = nullptr;
  float bestScore = -1000000.0f;
  for (FightNode* candidate : candidates) {
    const float score = ScoreFightNode(candidate, controller, current, bestScore);
    if (!best || score > bestScore) best = candidate, bestScore = score;
  }
  return best ? best : current;
}

float ScoreFightNode(FightNode* node, AIController* controller, FightNode* current, float bestSoFar) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!node || !pawn || !node->IsAvailableFor(pawn, true) || !node->IsPlainNode()) return kRefused;
  const vec3 at = node->GetWorldPosition();
  if (const IGSObject* player = controller->GetPlayerReference())
    if (FlatDistanceSq(at, FightPositionOf(player)) < kPlayerKeepOffSq) return kRefused;
  float s = 0.0f;
  if (node != current && controller->IsInFireLine(current, node)) s = -5.0f;
  const float g = std::sqrt(node->GetDistanceToNearest(controller->GetRankedEnemies()));
  const float m = pawn->GetMinOptimalDistToEnemy(), far = pawn->GetMaxOptimalDistToEnemy();
  ControlObject* cannonObject = node->GetUsableCannon();
  const bool cannon = cannonObject && cannonObject->IsActiveOnModule();
  s += PenaltyNearPlayer(controller, node);
  const float farPenalty = PenaltyFarFromPlayer(controller, node);
  if (!(cannon && !(farPenalty > 0.0f))) s += farPenalty;
  const auto* enemy = dynamic_cast<const IControlObject*>(controller->GetActiveEnemy());
  if (enemy) {
    const vec3 e = enemy->GetWorldPosition();
    if (CosAngleXZ(at - e, pawn->GetWorldPosition() - e) < 0.0f && !pawn->IsCoopAI()) return 0.0f;
  }
  s += DistanceBand(g, m, far);
  FightData* data = controller->GetFightData();
  const bool held = node == current && node == data->m_MarkedNode;
  if (!held) s += 2.5f;
  if (node == data->m_PreviousNode) s -= 1.5f;
  if (!held && current && (at - current->GetWorldPosition()).Length() < 900.0f) s += 0.8f;
  if (node->IsFireNearCached(pawn)) s -= 4.0f;
  s += static_cast<float>(node->eFightworthiness);
  if (node->HasHideouts()) s += 4.0f;
  if (cannon) s += 12.0f;
  if (!pawn->IsCoopAI()) s -= static_cast<float>(node->GetDeathCount());
  if (s > bestSoFar && !CanSeeEnemyFromNode(controller, node)) s -= 6.0f;
  return s;
}

float PenaltyNearPlayer(AIController* controller, FightNode* node) {
  IGSObject* player = CoopPlayer(controller);
  if (!player || !node) return 0.0f;
  const vec3 spot = node->GetDestination(controller, true);
  return FlatDistanceSq(spot, FightPositionOf(player)) < kNearPlayerSq ? -10.0f : 0.0f;
}

float PenaltyFarFromPlayer(AIController* controller, FightNode* node) {
  IGSObject* player = CoopPlayer(controller);
  if (!player || !node) return 0.0f;
  const float a = std::sqrt(FlatDistanceSq(node->GetDestination(controller, true), FightPositionOf(player)));
  if (a > 3000.0f) return (a - 3000.0f) * 0.0005f * -12.0f - 9.230769f;
  if (a > 1300.0f) return a * 0.00076923077f * -4.0f;
  return 0.0f;
}

bool CanSeeEnemyFromNode(AIController* controller, FightNode* node) {
  auto* enemy = controller ? dynamic_cast<ControlObject*>(controller->GetActiveEnemy()) : nullptr;
  if (!enemy || !node) return false;
  vec3 from = node->GetDestination(controller, false) + vec3(0.0f, 150.0f, 0.0f);
  const vec3 target = enemy->GetReferencePosition(false);
  vec3 toward = target - from;
  if (toward.Length() > 0.000001f) toward.Normalize();
  from = from + toward * (2.0f * node->GetHideoutRadius() + node->fRadius + 5.0f);
  return controller->IsLineOfFireClear(from, target, enemy, node->GetActiveHideouts());
}

bool FindFlankNode(AIController* controller) {
  static const float kCos45 = std::cos(3.14159265f / 4.0f);
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  const auto* enemy = controller ? dynamic_cast<const IControlObject*>(controller->GetActiveEnemy()) : nullptr;
  FightData* data = controller ? controller->GetFightData() : nullptr;
  auto* held = data ? dynamic_cast<FightNode*>(data->GetFightNode()) : nullptr;
  if (!pawn || !enemy || !held) return false;
  const float m = std::sqrt(pawn->GetMinOptimalDistToEnemySq()), far = pawn->GetMaxOptimalDistToEnemy();
  const vec3 e = enemy->GetWorldPosition();
  const vec3 c = FlatUnit(e - pawn->GetWorldPosition());
  FightNode* best = nullptr;
  float bestSq = 0.0f;
  const FightNodeSet* nodes = GetConnectedFightNodes(held);
  // The route builds reuse the component's cache: walk a copy.
  const std::vector<FightNode*> component(nodes->begin(), nodes->end());
  for (FightNode* n : component) {
    const vec3 at = n->GetWorldPosition();
    const float d = (at - e).Length();
    if (d < m || d > far || !n->IsAvailableFor(pawn, true) || !n->IsPlainNode()) continue;
    if (!(-Dot(c, FlatUnit(at - e)) < kCos45)) continue;
    BuildRouteToPosition(controller, at, data->m_Route, true);
    if (data->m_Route.empty()) continue;
    const float distanceSq = SquaredLength(at - e);
    if (!best || distanceSq < bestSq) best = n, bestSq = distanceSq;
  }
  if (!best) return false;
  BuildRouteToPosition(controller, best->GetWorldPosition(), data->m_Route, true);
  ReserveRoute(controller, data->m_Route, true);
  return true;
}

bool UpdateCoverCheck(AIController* controller) {
  FightData* data = controller ? controller->GetFightData() : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!data || !pawn) return false;
  const float now = static_cast<float>(controller->GetTime());
  if (!(now - data->m_fLastCoverCheck >= kCoverCheckPeriod)) return data->m_bCoverCheckResult;
  data->m_fLastCoverCheck = now;
  auto* enemy = dynamic_cast<IControlObject*>(controller->GetActiveEnemy());
  const auto* node = dynamic_cast<FightNode*>(data->GetFightNode());
  if (data->m_bLeaning || !enemy || !node || node->CountActiveHideouts() == 0)
    return data->m_bCoverCheckResult = false;
  const vec3 from = pawn->GetWorldPosition() + vec3(0.0f, 80.0f, 0.0f);
  vec3 toward;
  controller->GetDirectionToActiveEnemy(toward, true);
  std::vector<IControlObject*> ignored{pawn, enemy};
  return data->m_bCoverCheckResult = RaytestIgnoringList(ignored, from, from + toward * 200.0f, 0, 0);
}
