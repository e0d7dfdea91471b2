/*
 * Finds a way round an obstacle by searching the ring of corners that outlines it. Each corner is
 * first tested for standing room, for a clear line from the start and for sight of the target, and
 * neighbouring corners for a walkable edge between them. With those answers stored, the search
 * tries every reachable corner as an entry and follows the ring both ways without tracing again.
 * The tables live in one static scratch object, so one search must finish before another begins.
 */
#include "games/RoriRUR/Game/AI/Routines/OutlinePath.h"

#include <algorithm>
#include <cstdint>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"

namespace {

// What a standing walker needs: its height free above the feet, ground no
// deeper than a step below them, and a body's width free at its knees.
constexpr float kFootLift = 20.0f;
constexpr float kHeadroom = 170.0f;
constexpr float kGroundDepth = 60.0f;
constexpr float kBodyRadius = 25.0f;

// Reused by every search: the outlines have a few dozen corners at most.
struct OutlineScratch {
  // The first three hold one flag per corner; edges is an n by n table stored flat, indexed as
  // from * n + to.
  std::vector<uint8_t> standable, reachable, seesTarget, edges;
  std::vector<IControlObject*> ignored;
  std::vector<vec3> walk;
};
OutlineScratch& OutlineScratchOnce() {
  static OutlineScratch scratch;
  return scratch;
}

float OutlineSquaredLength(const vec3& v) { return Dot(v, v); }

}  // namespace

// A hit rules the point out in the headroom and body-width rays, whereas the ground ray has to hit
// something.
bool IsPointStandable(AIController* controller, const vec3& point, const std::vector<IControlObject*>& ignored) {
  (void)controller;
  const std::span<IControlObject* const> list(ignored);
  // Starting 20 above the point keeps a floor that lies slightly higher, say by 10, out of the
  // headroom ray and still lets the downward ray find it.
  const vec3 feet = point + vec3(0.0f, kFootLift, 0.0f);
  if (RaytestIgnoringList(list, feet, point + vec3(0.0f, kHeadroom, 0.0f), 0, 0)) return false;
  if (!RaytestIgnoringList(list, feet, point - vec3(0.0f, kGroundDepth, 0.0f), 0, 0)) return false;
  const vec3 knee = point + vec3(0.0f, ai_lines::kTraceHeight, 0.0f);
  const vec3 across[2] = {vec3(kBodyRadius, 0.0f, 0.0f), vec3(0.0f, 0.0f, kBodyRadius)};
  for (const vec3& side : across)
    if (RaytestIgnoringList(list, knee - side, knee + side, 0, 0)) return false;
  return true;
}

bool FindPathAroundOutline(NewAI* pawn, const vec3& start, const vec3& target, const std::vector<vec3>& outline,
                           std::vector<vec3>& path, const std::vector<IControlObject*>& ignored) {
  const int n = static_cast<int>(outline.size());
  if (n == 0) return false;
  AIController* controller = pawn ? pawn->GetBrain() : nullptr;
  OutlineScratch& s = OutlineScratchOnce();
  s.standable.assign(static_cast<size_t>(n), 0);
  s.reachable.assign(static_cast<size_t>(n), 0);
  s.seesTarget.assign(static_cast<size_t>(n), 0);
  s.edges.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
  // Copied so that the walker can be added without changing the caller's list.
  s.ignored = ignored;
  if (pawn) s.ignored.push_back(pawn);
  // Wraps an index into the ring, negative ones too, because % keeps the sign of its left operand:
  // with four corners, -1 becomes (-1 + 4) % 4 = 3.
  const auto at = [n](int i) { return static_cast<size_t>(((i % n) + n) % n); };
  const float size = (outline[at(n / 2)] - outline[0]).Length();
  for (int i = 0; i < n; ++i) {
    const vec3& corner = outline[at(i)];
    const bool standable = IsPointStandable(controller, corner, s.ignored);
    s.standable[at(i)] = standable;
    s.reachable[at(i)] = standable && !IsSegmentBlocked(corner, controller, start, 0.0f);
    // Only what stands near the corner hides the target from it.
    const float reach = std::max(size, 0.5f * (target - corner).Length());
    // With an outline 300 across and the target 1000 away, reach is 500; at 400 away the 300 wins
    // over 200.
    s.seesTarget[at(i)] = standable && !IsSegmentBlocked(target, controller, corner, reach);
  }
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const bool walkable = s.standable[at(i)] && s.standable[at(j)] &&
                          !IsSegmentBlocked(outline[at(j)], controller, outline[at(i)], 0.0f) &&
                          !IsSegmentBlocked(outline[at(i)], controller, outline[at(j)], 0.0f);
    s.edges[at(i) * static_cast<size_t>(n) + at(j)] = walkable;
    s.edges[at(j) * static_cast<size_t>(n) + at(i)] = walkable;
  }
  float best = -1.0f;
  // A best of -1 means no way yet, and on a tie the earlier way stays. The caller's path is
  // written only here, so a failed search leaves it as it was.
  const auto offer = [&](float cost) {
    if (best >= 0.0f && cost >= best) return;
    best = cost;
    path = s.walk;
  };
  const auto walkAlong = [&](int k, int direction, float startCost) {
    s.walk.assign(1, outline[at(k)]);
    float cost = startCost;
    int previous = k;
    // At most n - 1 steps, so the walk never returns to its entry corner; a missing edge drops it
    // without an offer.
    for (int step = 1; step < n; ++step) {
      const int m = k + direction * step;
      if (!s.edges[at(previous) * static_cast<size_t>(n) + at(m)]) return;
      s.walk.push_back(outline[at(m)]);
      // Squaring favours several short legs over one long one: two of 100 cost 20000, a single one
      // of 200 costs 40000.
      cost += OutlineSquaredLength(outline[at(m)] - outline[at(previous)]);
      if (s.seesTarget[at(m)]) {
        offer(cost + OutlineSquaredLength(target - outline[at(m)]));
        return;
      }
      previous = m;
    }
  };
  for (int k = 0; k < n; ++k) {
    if (!s.reachable[at(k)]) continue;
    const float entry = OutlineSquaredLength(outline[at(k)] - start);
    if (s.seesTarget[at(k)]) {
      s.walk.assign(1, outline[at(k)]);
      offer(entry + OutlineSquaredLength(target - outline[at(k)]));
      continue;
    }
    if (n < 2) continue;
    walkAlong(k, 1, entry);
    walkAlong(k, -1, entry);
  }
  return best > 0.0f;
}

bool FindPathAroundOutlineIgnoring(NewAI* pawn, const vec3& start, const vec3& target,
                                   const std::vector<vec3>& outline, std::vector<vec3>& path,
                                   IControlObject* ignored) {
  static std::vector<IControlObject*> list;
  list.assign(1, ignored);
  return FindPathAroundOutline(pawn, start, target, outline, path, list);
}
