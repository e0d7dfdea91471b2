#include "games/RoriRUR/Game/AI/Routines/LeanPositions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/Math/WorldGeometry.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/control_object.h"

namespace {

// A node's lean positions are worked out again at most this often.
constexpr float kLeanRecalcPeriod = 1.0f;
// Cover lower than a crouched body's eyes hides nothing; from this high a
// body stands behind it.
constexpr float kLeanLowestCover = 90.0f;
constexpr float kLeanHighCover = 190.0f;
constexpr float kLeanCrouchedEye = 90.0f, kLeanStandingEye = 160.0f;
// Where beside a corner the body stands: along the edge, and out from it.
constexpr float kLeanAlongEdge = 45.0f, kLeanOutFromEdge = 30.0f;
// How far the spot must be off the enemy's line past the corner, and at
// most for the spot behind the next edge.
constexpr float kLeanHiddenMargin = 20.0f, kLeanNextEdgeReach = 80.0f;
constexpr float kLeanOutlineSpacing = 10.0f;
constexpr float kLeanSolidHalfWidth = 30.0f;
constexpr float kLeanSolidHeight = 120.0f;
constexpr float kLeanBackTrace = 100.0f;
constexpr uint32_t kLeanTraceFlags = 64;
// The lean looks out this far and no wider, unless the node insists on it.
constexpr float kLeanRange = 2000.0f, kLeanHalfAngle = 30.0f;
constexpr float kForcedLeanRange = 800.0f, kForcedLeanHalfAngle = 90.0f;
constexpr float kLeanTooNearEnemy = 400.0f;

float LeanCrossXZ(const vec3& a, const vec3& b) { return a.x * b.z - a.z * b.x; }

vec3 LeanFlatUnit(const vec3& v) {
  vec3 flat(v.x, 0.0f, v.z);
  const float length = flat.Length();
  return length > 0.0f ? flat * (1.0f / length) : flat;
}

// The level distance of `point` from the line through `a` and `b`.
float LeanLineDistanceXZ(const vec3& point, const vec3& a, const vec3& b) {
  const vec3 along = LeanFlatUnit(b - a);
  if (along == vec3()) return std::hypot(point.x - a.x, point.z - a.z);
  return std::fabs(LeanCrossXZ(point - a, along));
}

// The kind of weapon the pawn holds (0 pistol, 1 rifle, 2 two pistols, 3
// bow, 4 gatling; -1 none): a human body's stance also counts the gun in its
// hand that no inventory slot holds, as a level script hands one over.
int LeanWeaponClassOf(const NewAI& pawn) { return pawn.GetWeaponStance(); }

// The world corners of the hideouts' boxes, with the lowest and highest height.
struct LeanCoverCorners {
  std::vector<vec3> points;
  float low = 1e8f, high = -1e8f;
};

void CollectLeanCoverCorners(const std::vector<ControlObject*>& hideouts, LeanCoverCorners& corners) {
  corners.points.clear();
  corners.low = 1e8f;
  corners.high = -1e8f;
  for (ControlObject* hideout : hideouts) {
    if (!hideout) continue;
    for (const vec3& corner : GetPawnBoxCornersWorld(hideout)) {
      corners.points.push_back(corner);
      corners.low = std::min(corners.low, corner.y);
      corners.high = std::max(corners.high, corner.y);
    }
  }
}

// The process-wide working lists the search reuses.
LeanCoverCorners& LeanScratchCorners() {
  static LeanCoverCorners corners;
  return corners;
}
std::vector<vec3>& LeanScratchOutline() {
  static std::vector<vec3> outline;
  return outline;
}

size_t LeanOutlineStep(size_t index, int step, size_t count) {
  const long n = static_cast<long>(count);
  return static_cast<size_t>(((static_cast<long>(index) + step) % n + n) % n);
}

struct LeanCornerContext {
  AIController* controller;
  vec3 enemy;
  vec3 centre;  // of the hideouts, for the wall test
  vec3 middle;  // of the outline
  float low;
  int stance;
  bool dummy;
};

struct LeanEdgeSpot {
  vec3 point;   // where the body would stand
  vec3 normal;  // out from the edge
};

// The spot beside the outline's edge from `from` to its neighbour `step`
// on: along the edge, and out from it on the open side.
LeanEdgeSpot LeanSpotBesideEdge(const LeanCornerContext& context, const std::vector<vec3>& outline, size_t from,
                                int step) {
  const vec3& v = outline[from];
  const vec3& w = outline[LeanOutlineStep(from, step, outline.size())];
  const vec3 f = LeanFlatUnit(w - v);
  vec3 p(f.z, 0.0f, -f.x);
  const vec3 edgeMiddle = (v + w) * 0.5f;
  if (p.x * (edgeMiddle.x - context.middle.x) + p.z * (edgeMiddle.z - context.middle.z) < 0.0f) p = p * -1.0f;
  return {v + f * kLeanAlongEdge + p * kLeanOutFromEdge, p};
}

// Behind the line from the enemy past the corner, on the cover's side of it.
bool IsInCornerShadow(const LeanCornerContext& context, const vec3& corner, const vec3& point) {
  const vec3 sight = corner - context.enemy;
  return LeanCrossXZ(point - corner, sight) * LeanCrossXZ(context.middle - corner, sight) > 0.0f;
}

bool IsLeanCornerSolid(const LeanCornerContext& context, const vec3& corner) {
  return !context.dummy ||
         IsCoverSolidBesideCorner(vec3(corner.x, context.low, corner.z), context.centre, context.controller,
                                  kLeanSolidHalfWidth);
}

LeanRecord MakeLeanRecord(const LeanCornerContext& context, const LeanEdgeSpot& spot) {
  LeanRecord record;
  record.Init(spot.point.x, context.low, spot.point.z, spot.normal.x, spot.normal.y, spot.normal.z);
  record.stance = context.stance;
  return record;
}

// The candidates at one silhouette corner, walking the outline away from the
// enemy: beside the corner's own edge when the enemy cannot see there (put
// first), else behind the next edge round, near the line past the corner
// (put last). Which way round the outline leads away from the enemy is
// asked of the outline itself, so its winding does not matter.
void AddLeanCornerSpots(const LeanCornerContext& context, const std::vector<vec3>& outline, size_t corner,
                        std::vector<LeanRecord>& out) {
  const size_t count = outline.size();
  const vec3& v = outline[corner];
  const auto away = [&](int step) {
    const vec3& w = outline[LeanOutlineStep(corner, step, count)];
    return std::hypot(w.x - context.enemy.x, w.z - context.enemy.z);
  };
  const int step = away(1) >= away(-1) ? 1 : -1;
  const LeanEdgeSpot first = LeanSpotBesideEdge(context, outline, corner, step);
  if (LeanLineDistanceXZ(first.point, context.enemy, v) >= kLeanHiddenMargin && IsInCornerShadow(context, v, first.point)) {
    if (IsLeanCornerSolid(context, v)) PushFrontLean(out, MakeLeanRecord(context, first));
    return;
  }
  const size_t next = LeanOutlineStep(corner, step, count);
  const LeanEdgeSpot second = LeanSpotBesideEdge(context, outline, next, step);
  const float off = LeanLineDistanceXZ(second.point, context.enemy, v);
  if (off < kLeanHiddenMargin || off > kLeanNextEdgeReach || !IsInCornerShadow(context, v, second.point)) return;
  if (IsLeanCornerSolid(context, outline[next])) PushBackLean(out, MakeLeanRecord(context, second));
}

// The first candidate with a wall at the body's back and no enemy against it.
void ChooseLeanRecord(AIController* controller, const FightNode& node, const std::vector<LeanRecord>& candidates) {
  FightData* fight = controller->GetFightData();
  NewAI* pawn = controller->GetPawn();
  const float range = node.bForceLean ? kForcedLeanRange : kLeanRange;
  const float angle = node.bForceLean ? kForcedLeanHalfAngle : kLeanHalfAngle;
  for (const LeanRecord& record : candidates) {
    const vec3 eye = record.position + vec3(0.0f, record.stance == 1 ? kLeanStandingEye : kLeanCrouchedEye, 0.0f);
    if (!RaytestIgnoring(pawn, eye, eye - record.direction * kLeanBackTrace, kLeanTraceFlags)) continue;
    if (!IsLeanSafeFromEnemies(record.direction, controller, record.position, range, angle)) continue;
    fight->SetChosenLean(record.position, record.direction, record.stance != 0);
    return;
  }
}

}  // namespace

void LeanRecord::Init(float x, float y, float z, float dx, float dy, float dz) {
  position = vec3(x, y, z);
  direction = vec3(dx, dy, dz);
  stance = 1;
}

void PushBackLean(std::vector<LeanRecord>& out, const LeanRecord& record) { out.push_back(record); }

void PushFrontLean(std::vector<LeanRecord>& out, const LeanRecord& record) { out.insert(out.begin(), record); }

void FindLeanPositions(AIController* controller, FightNode* node, const vec3& enemyPosition,
                       std::vector<LeanRecord>& out) {
  FightData* fight = controller ? controller->GetFightData() : nullptr;
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!fight || !pawn) return;
  fight->m_LeanRequestNode = node;
  if (!node || !controller->GetActiveEnemy()) {
    out.clear();
    return;
  }
  const float now = static_cast<float>(controller->GetTime());
  if (fight->m_LeanNode == node && now - fight->m_fLeanTime <= kLeanRecalcPeriod) return;
  fight->m_LeanNode = node;
  fight->m_fLeanTime = now;
  fight->ClearChosenLean();
  out.clear();
  if (!node->HasHideouts()) return;
  LeanCoverCorners& corners = LeanScratchCorners();
  CollectLeanCoverCorners(node->GetActiveHideouts(), corners);
  const int weapon = LeanWeaponClassOf(*pawn);
  if (corners.points.empty() || weapon < 0 || weapon > 2) return;
  const float height = corners.high - corners.low;
  if (height < kLeanLowestCover) return;
  const int stance = height >= kLeanHighCover ? 1 : 0;
  std::vector<vec3>& outline = LeanScratchOutline();
  BuildConvexHullXZ(corners.points, outline, 0.0f, kLeanOutlineSpacing, false, 0.0f);
  for (vec3& point : outline) point.y = corners.low;
  int first = -1, second = -1;
  FindOutlineExtremes(enemyPosition, outline, first, second);
  if (first < 0 || second < 0 || outline.size() < 2) return;
  vec3 middle;
  for (const vec3& point : outline) middle = middle + point;
  middle = middle * (1.0f / static_cast<float>(outline.size()));
  CRTTI* dummyClass = FindGameClass("HideoutDummy");
  const ControlObject* firstHideout = node->GetFirstHideout();
  const LeanCornerContext context{controller,   enemyPosition, node->GetHideoutsCentre(), middle, corners.low, stance,
                                  dummyClass && firstHideout && firstHideout->GetRTTI()->FromClass(dummyClass)};
  AddLeanCornerSpots(context, outline, static_cast<size_t>(first), out);
  AddLeanCornerSpots(context, outline, static_cast<size_t>(second), out);
  ChooseLeanRecord(controller, *node, out);
}

bool IsCoverSolidBesideCorner(const vec3& corner, const vec3& centre, AIController* controller, float halfWidth) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  const vec3 d = LeanFlatUnit(corner - centre);
  const vec3 aside = vec3(d.z, 0.0f, -d.x) * (1.42f * halfWidth);
  const vec3 raise(0.0f, kLeanSolidHeight, 0.0f);
  const vec3 inside(centre.x, corner.y + kLeanSolidHeight, centre.z);
  return RaytestIgnoring(pawn, corner + aside + raise, inside, kLeanTraceFlags) &&
         RaytestIgnoring(pawn, corner - aside + raise, inside, kLeanTraceFlags);
}

bool IsLeanSafeFromEnemies(const vec3& direction, AIController* controller, const vec3& position, float range,
                           float halfAngle) {
  if (!controller) return true;
  const float cosine = std::cos(halfAngle * 0.017453292f);
  const vec3 looking = direction * -1.0f;
  for (const EnemyInfo* enemy : controller->GetRankedEnemies()) {
    if (!enemy || !(enemy->m_fPriority > 0.0f)) break;
    const auto* body = dynamic_cast<const IControlObject*>(enemy->m_Reference);
    if (!body) continue;
    const vec3 at = body->GetWorldPosition();
    const vec3 toward(at.x - position.x, 0.0f, at.z - position.z);
    const float distance = toward.Length();
    if (distance > range) continue;
    if (distance < kLeanTooNearEnemy) return false;
    const vec3 unit = toward * (1.0f / distance);
    if (looking.x * unit.x + looking.z * unit.z < cosine) return false;
  }
  return true;
}
