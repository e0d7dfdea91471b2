#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "foundation/FixedPool.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeChoice.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/profiler.h"

bool FightNodeOrder::operator()(const FightNode* a, const FightNode* b) const { return a->GetID() < b->GetID(); }

namespace {

constexpr int kCandidateLevels = 4;
constexpr uint32_t kRecordsPerBlock = 100;
constexpr float kCoopPlayerKeepOffSq = 150.0f * 150.0f;
constexpr float kSteepHeight = 200.0f;
constexpr float kNearbyTargetSq = 100.0f * 100.0f;
constexpr float kFarTargetFactor = 0.4f;

// The component last built, with the level it was built in: a node of
// another level at a reused address never reads a stale set.
struct ConnectedCache {
  FightNodeSet nodes;
  const ILevel* level = nullptr;
};
ConnectedCache& Connected() {
  static ConnectedCache cache;
  return cache;
}

struct RouteRecord {
  FightNode* node;
  RouteRecord* parent;
  float g;
  float h;
};
FixedPool& RoutePool() {
  static FixedPool pool;
  return pool;
}

float Distance(const FightNode* a, const FightNode* b) {
  return (a->GetWorldPosition() - b->GetWorldPosition()).Length();
}

int FindNodesCounter() { return engine::Profiler().RegisterCounter("Find nodes neighbours"); }
int FindPathCounter() { return engine::Profiler().RegisterCounter("Find path"); }

void CollectPlainNodesBeyond(FightNode* node, int depth, FightNodeSet& visited, FightNodeSet& found) {
  if (depth > 1) return;
  visited.insert(node);
  if (node->IsPlainNode()) found.insert(node);
  for (FightNode* next : node->aNeighbours) {
    if (!next || visited.count(next)) continue;
    const int deeper = depth + (next->IsPlainNode() ? 1 : 0);
    if (deeper <= 1) CollectPlainNodesBeyond(next, deeper, visited, found);
  }
}

bool IsSteep(const vec3& pawn, const vec3& node) {
  const float rise = std::fabs(pawn.y - node.y);
  const float dx = pawn.x - node.x, dz = pawn.z - node.z;
  return rise > kSteepHeight && rise * rise > dx * dx + dz * dz;
}

// A node the level deleted since (a generated one handed back) is never
// read through the cache: the manager is asked before the set is compared.
bool AllAlive(const FightNodeSet& nodes) {
  return std::all_of(nodes.begin(), nodes.end(),
                     [](const FightNode* node) { return engine::ObjectManager().IsOwned(node); });
}

FightNode* RouteStart(AIController* controller) {
  FightData* data = controller->GetFightData();
  if (auto* held = data ? dynamic_cast<FightNode*>(data->GetFightNode()) : nullptr) return held;
  return FindNearestFightNode(controller->GetPawn(), 500.0f);
}

}  // namespace

float FlatDistanceSq(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

vec3 FightPositionOf(const IGSObject* object) {
  const auto* control = dynamic_cast<const IControlObject*>(object);
  return control ? control->GetWorldPosition() : vec3();
}

void ResetFightNodeSearches() {
  Connected().nodes.clear();
  Connected().level = nullptr;
}

const FightNodeSet* GetConnectedFightNodes(FightNode* node) {
  if (!node) return nullptr;
  ConnectedCache& cache = Connected();
  if (cache.level == node->GetLevel() && AllAlive(cache.nodes) && cache.nodes.count(node)) return &cache.nodes;
  ProfileScope profile(FindNodesCounter());
  cache.nodes.clear();
  cache.level = node->GetLevel();
  std::deque<FightNode*> queue{node};
  cache.nodes.insert(node);
  while (!queue.empty()) {
    FightNode* next = queue.front();
    queue.pop_front();
    for (FightNode* neighbour : next->aNeighbours) {
      if (neighbour && cache.nodes.insert(neighbour).second) queue.push_back(neighbour);
    }
  }
  return &cache.nodes;
}

void CollectCandidateFightNodes(FightNodeSet& out, FightNode* start) {
  ProfileScope profile(FindNodesCounter());
  out.clear();
  std::deque<FightNode*> queue;
  if (start && start->IsPlainNode()) {
    queue.push_back(start);
    out.insert(start);
  }
  FightNodeSet visited, found;
  int level = 1;
  size_t leftInLevel = queue.size();
  while (!queue.empty()) {
    if (leftInLevel == 0) {
      ++level;
      leftInLevel = queue.size();
    }
    if (level > kCandidateLevels) break;
    FightNode* node = queue.front();
    queue.pop_front();
    --leftInLevel;
    for (FightNode* next : node->aNeighbours) {
      if (!next || out.count(next)) continue;
      if (next->IsPlainNode()) {
        queue.push_back(next);
        out.insert(next);
        continue;
      }
      visited.clear();
      found.clear();
      visited.insert(next);
      for (FightNode* beyond : next->aNeighbours) {
        if (beyond && !visited.count(beyond)) CollectPlainNodesBeyond(beyond, beyond->IsPlainNode() ? 1 : 0, visited, found);
      }
      for (FightNode* plain : found) {
        if (out.insert(plain).second) queue.push_back(plain);
      }
    }
  }
}

bool IsRouteStepAllowed(const RouteFilter& filter, FightNode* node) {
  if (!node || !node->IsAvailableFor(filter.pawn, true)) return false;
  if (!filter.keepAway) return true;
  const auto* enemy = filter.controller ? dynamic_cast<const IControlObject*>(filter.controller->GetActiveEnemy())
                                        : nullptr;
  if (!enemy || !filter.pawn) return true;
  const float minSq = filter.pawn->GetMinOptimalDistToEnemySq();
  const vec3 at = node->GetWorldPosition();
  const float enemySq = SquaredLength(at - enemy->GetWorldPosition());
  const float targetSq = SquaredLength(at - filter.target);
  return targetSq > kNearbyTargetSq ? !(enemySq < minSq * kFarTargetFactor) : !(enemySq < minSq);
}

bool FindFightNodeRoute(FightNode* start, FightNode* goal, std::vector<IGSObject*>& route, const RouteFilter& filter) {
  route.clear();
  if (!start || !goal) return false;
  FixedPool& pool = RoutePool();
  auto make = [&pool](FightNode* node, RouteRecord* parent, float g, float h) {
    auto* record = static_cast<RouteRecord*>(pool.Allocate(sizeof(RouteRecord), kRecordsPerBlock));
    *record = RouteRecord{node, parent, g, h};
    return record;
  };
  std::vector<RouteRecord*> open{make(start, nullptr, 0.0f, Distance(start, goal))}, closed;
  auto take = [](std::vector<RouteRecord*>& list, FightNode* node) -> RouteRecord* {
    auto found = std::find_if(list.begin(), list.end(), [node](RouteRecord* r) { return r->node == node; });
    if (found == list.end()) return nullptr;
    RouteRecord* record = *found;
    list.erase(found);
    return record;
  };
  while (!open.empty()) {
    std::stable_sort(open.begin(), open.end(), [](RouteRecord* a, RouteRecord* b) { return a->g + a->h < b->g + b->h; });
    RouteRecord* best = open.front();
    open.erase(open.begin());
    closed.push_back(best);
    if (best->node == goal) {
      for (RouteRecord* step = best; step; step = step->parent) route.push_back(step->node);
      std::reverse(route.begin(), route.end());
      break;
    }
    for (FightNode* next : best->node->aNeighbours) {
      if (!next || !IsRouteStepAllowed(filter, next)) continue;
      const float cost = best->g + Distance(best->node, next);
      RouteRecord* record = take(open, next);
      std::vector<RouteRecord*>* home = &open;
      if (!record) record = take(closed, next), home = &closed;
      if (record && cost >= record->g) {
        home->push_back(record);
        continue;
      }
      if (!record) record = make(next, nullptr, 0.0f, 0.0f);
      *record = RouteRecord{next, best, cost, Distance(next, goal)};
      open.push_back(record);
    }
  }
  for (RouteRecord* record : open) pool.Free(record);
  for (RouteRecord* record : closed) pool.Free(record);
  return !route.empty();
}

void BuildRouteToPosition(AIController* controller, const vec3& position, std::vector<IGSObject*>& route,
                          bool keepAway) {
  ProfileScope profile(FindPathCounter());
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return route.clear();
  FightNode* start = RouteStart(controller);
  const FightNodeSet* nodes = GetConnectedFightNodes(start);
  if (!nodes || nodes->empty()) return route.clear();
  const float minSq = pawn->GetMinOptimalDistToEnemySq();
  FightNode* goal = nullptr;
  float goalSq = 0.0f;
  for (FightNode* node : *nodes) {
    if (!node->IsPlainNode() || !node->IsAvailableFor(pawn, true)) continue;
    const float distanceSq = SquaredLength(node->GetWorldPosition() - position);
    if (goal && !(distanceSq < goalSq && (!keepAway || distanceSq > minSq))) continue;
    goal = node, goalSq = distanceSq;
  }
  if (!goal) return route.clear();
  FindFightNodeRoute(start, goal, route, RouteFilter{pawn, position, keepAway ? 1 : 0, controller});
}

std::vector<IGSObject*>* GetRouteTowardPosition(AIController* controller, const vec3& position) {
  FightData* data = controller ? controller->GetFightData() : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!data || !pawn) return nullptr;
  if (!data->m_Route.empty()) return &data->m_Route;
  const BehaviorPreset* preset = pawn->GetBehaviorPreset();
  const int chance = std::clamp(static_cast<int>((preset ? preset->m_RunToPlayerProbMod : 1.0f) * 50.0f), 0, 100);
  if (!RandomChancePercent(chance)) return nullptr;
  const IGSObject* node = data->GetFightNode();
  if (!node || !(SquaredLength(FightPositionOf(node) - position) > pawn->GetMaxOptimalDistToEnemySq())) return nullptr;
  BuildRouteToPosition(controller, position, data->m_Route, true);
  ReserveRoute(controller, data->m_Route, true);
  return &data->m_Route;
}

void ReserveRoute(AIController* controller, const std::vector<IGSObject*>& route, bool reserve) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  for (IGSObject* step : route) {
    auto* node = dynamic_cast<FightNode*>(step);
    if (!node) continue;
    if (reserve) node->SetReservedFor(pawn);
    else if (node->GetReservedFor() == pawn) node->SetReservedFor(nullptr);
  }
}

void ReleaseReservedObjects(AIController* controller) {
  FightData* data = controller ? controller->GetFightData() : nullptr;
  if (!data) return;
  ReserveRoute(controller, data->m_Route, false);
  data->m_Route.clear();
}

FightNode* GetNextRouteNode(AIController* controller, FightNode* node) {
  FightData* data = controller ? controller->GetFightData() : nullptr;
  if (!data || data->m_Route.empty()) return nullptr;
  const std::vector<IGSObject*>& route = data->m_Route;
  auto at = std::find(route.begin(), route.end(), node);
  if (at == route.end() || at + 1 == route.end()) return dynamic_cast<FightNode*>(route.front());
  return dynamic_cast<FightNode*>(*(at + 1));
}

bool IsLastRouteNode(const AIController* controller, const FightNode* node) {
  const FightData* data = controller ? controller->GetFightData() : nullptr;
  return !data || data->m_Route.empty() || data->m_Route.back() == node;
}

FightNode* AdvanceToBestFightNode(AIController* controller, FightNode* node) {
  if (!node || node->aNeighbours.empty() || !controller || !controller->GetActiveEnemy()) return node;
  FightData* data = controller->GetFightData();
  FightNode* best = ChooseBestFightNode(controller, node);
  BuildRouteToPosition(controller, best->GetWorldPosition(), data->m_Route, false);
  ReserveRoute(controller, data->m_Route, true);
  std::vector<IGSObject*>& route = data->m_Route;
  // A route found from the node already begins with it. Listed twice, the
  // node would be its own next planned node: the body would pass from it to
  // itself batch after batch, never walking on, and the nodes further along
  // would stay reserved for it, shut to everyone else.
  if (!route.empty() && route.front() != node && !node->bIntermediate && node != data->m_MarkedNode &&
      !controller->GetFightDataFlag())
    route.insert(route.begin(), node);
  return route.empty() ? node : dynamic_cast<FightNode*>(route.front());
}

FightNode* FindNearestFreeFightNode(FightNode* from, NewAI* pawn) {
  const FightNodeSet* nodes = GetConnectedFightNodes(from);
  if (!nodes || !pawn) return nullptr;
  FightNode* nearest = nullptr;
  float best = 0.0f;
  for (FightNode* node : *nodes) {
    if (node->bJumpOver || node->bClimb || node->bJumpDown || !node->IsAvailableFor(pawn, true)) continue;
    const float distanceSq = SquaredLength(node->GetWorldPosition() - pawn->GetWorldPosition());
    if (!nearest || distanceSq < best) nearest = node, best = distanceSq;
  }
  return nearest;
}

FightNode* FindNearestFightNode(NewAI* pawn, float radius) {
  ILevel* level = pawn ? pawn->GetLevel() : nullptr;
  if (!level) return nullptr;
  const bool coop = pawn->IsCoopAI();
  const auto* brain = dynamic_cast<AIController*>(pawn->GetAIControllerObject());
  const IGSObject* player = coop && brain ? brain->GetPlayerReference() : nullptr;
  const vec3 at = pawn->GetWorldPosition();
  CRTTI* record = coop ? static_cast<CRTTI*>(&CoopFightNode::s_RTTI) : static_cast<CRTTI*>(&FightNode::s_RTTI);
  FightNode* nearest = nullptr;
  float best = 0.0f;
  for (IGSObject* object : level->FindObjectsInRadius(record, at, radius)) {
    auto* node = dynamic_cast<FightNode*>(object);
    if (!node || coop != (dynamic_cast<CoopFightNode*>(node) != nullptr)) continue;
    const vec3 spot = node->GetWorldPosition();
    if (!node->IsAvailableFor(pawn, false) || IsSteep(at, spot)) continue;
    if (player && FlatDistanceSq(spot, FightPositionOf(player)) < kCoopPlayerKeepOffSq) continue;
    const float distanceSq = SquaredLength(spot - at);
    if (distanceSq > radius * radius) continue;
    if (!nearest || distanceSq < best) nearest = node, best = distanceSq;
  }
  return nearest;
}
