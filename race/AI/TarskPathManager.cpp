/*
 * Builds the track graph of a level: it gathers the racing line's and the averaged line's points,
 * links them both ways, closes the lap and stores on the points their distances, lap fractions and
 * side vectors. Init runs the steps in a fixed order, as each reads what an earlier one left:
 * searches need the links, fractions need the distances, branches need the predecessors. Power
 * play branches are stretches between a fork and a join, opened and closed through flags on their
 * points. Those flags steer only the open-route search; the shortest route and the stored
 * distances ignore them.
 */
#include "race/AI/TarskPathManager.h"

#include <algorithm>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "race/AI/PowerPlayArea.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskPathPointAverage.h"

CRTTIGameScript<TarskPathManager> TarskPathManager::s_RTTI("TarskPathManager", TarskPathManager::kClassId,
                                                           &NoRTTIFields, &GameObject::s_RTTI);

const CRTTIVoidMethod g_TarskPathManagerInitMethod(&TarskPathManager::s_RTTI, "Init",
                                                   &ScriptMethod<TarskPathManager, &TarskPathManager::Init>);

namespace tarsk_route {

template <typename Point>
float Distance(const Point* a, const Point* b) {
  return (a->GetWorldPosition() - b->GetWorldPosition()).Length();
}

float RouteLength(const std::vector<TarskPathPoint*>& route) {
  float length = 0.0f;
  for (size_t i = 1; i < route.size(); ++i) length += Distance(route[i - 1], route[i]);
  return length;
}

// Search record of one point: `cost` is the path length from the search's origin, and a null
// `parent` marks that origin, which is where ReadRoute stops.
template <typename Point>
struct Node {
  Point* parent = nullptr;
  float cost = 0.0f;
};

// Uniform-cost search over every point reachable from `from` (successors
// when forward, predecessors otherwise). `open` skips closed and AI-blocked
// points. Returns the settled cost of each reached point.
template <typename Point>
std::map<Point*, Node<Point>> Search(Point* from, bool forward, bool open) {
  std::map<Point*, Node<Point>> settled;
  std::vector<std::pair<Point*, Node<Point>>> frontier{{from, Node<Point>{}}};
  while (!frontier.empty()) {
    auto best = std::min_element(frontier.begin(), frontier.end(),
                                 [](const auto& a, const auto& b) { return a.second.cost < b.second.cost; });
    // Copied by value, because the erase on the next line invalidates `best`.
    const auto [point, node] = *best;
    frontier.erase(best);
    // A point can wait in the frontier several times, once for each way it was reached. The
    // cheapest entry comes out first, so later ones are stale and dropped.
    if (settled.count(point)) continue;
    settled[point] = node;
    for (Point* next : forward ? point->m_Next : point->m_Prev) {
      if (!next || settled.count(next)) continue;
      // Only the racing line's points are asked for these flags. The origin itself is never
      // tested, so a search from a closed point still starts.
      if constexpr (std::is_same_v<Point, TarskPathPoint>) {
        if (open && (next->m_Closed || next->m_BlockAI)) continue;
      }
      frontier.push_back({next, Node<Point>{point, node.cost + Distance(point, next)}});
    }
  }
  return settled;
}

// Follows the parents from `to` back to the origin, then reverses the list. It comes out empty
// when `to` was not reached.
std::vector<TarskPathPoint*> ReadRoute(const std::map<TarskPathPoint*, Node<TarskPathPoint>>& settled,
                                       TarskPathPoint* to) {
  std::vector<TarskPathPoint*> route;
  if (!settled.count(to)) return route;
  for (TarskPathPoint* point = to; point; point = settled.at(point).parent) route.push_back(point);
  std::reverse(route.begin(), route.end());
  return route;
}

// Derives predecessors from successors. The look-up before adding keeps a point from being listed
// twice, which matters because CollectBranch takes more than one predecessor as a join.
template <typename Point>
void LinkBack(std::vector<Point*>& points) {
  for (Point* point : points) {
    for (Point* next : point->m_Next) {
      if (next && std::find(next->m_Prev.begin(), next->m_Prev.end(), point) == next->m_Prev.end()) {
        next->m_Prev.push_back(point);
      }
    }
  }
}

// A lap always runs start -> ... -> finish -> start.
template <typename Point>
void CloseLoop(Point* start, Point* finish) {
  // Adds both directions by hand, since LinkBack has already run by then. A start that is also the
  // finish gets no link to itself.
  if (!start || !finish || start == finish) return;
  if (std::find(start->m_Prev.begin(), start->m_Prev.end(), finish) == start->m_Prev.end())
    start->m_Prev.push_back(finish);
  if (std::find(finish->m_Next.begin(), finish->m_Next.end(), start) == finish->m_Next.end())
    finish->m_Next.push_back(start);
}

// The last successor decides. The racing line lies flat; the averaged line
// turns about each point's own up vector.
template <typename Point>
void ComputeSide(Point* point, bool flat) {
  // Uses the chord from the first predecessor to the successor, so the side vector follows the
  // bend through the point. With the loop closed, the start can look back to the finish and the
  // finish ahead to the start. Directions too short to normalize are left as they are.
  for (Point* next : point->m_Next) {
    if (!next) continue;
    const Point* from = point->m_Prev.empty() ? point : point->m_Prev.front();
    vec3 direction = next->GetWorldPosition() - from->GetWorldPosition();
    if (direction.Length() > 1e-6f) direction.Normalize();
    vec3 side = Cross(direction, flat ? vec3(0.0f, 1.0f, 0.0f) : point->GetUpVector());
    if (flat) side.y = 0.0f;
    if (side.Length() > 1e-6f) side.Normalize();
    point->m_Side = side;
  }
}

}  // namespace tarsk_route

// Drops the manager's own lists and pointers only; values already written to the points stay
// there.
void TarskPathManager::Clear() {
  m_ShortestRouteLength = 0.0f;
  m_OpenRouteLength = 0.0f;
  m_AveragePoints.clear();
  m_PathPoints.clear();
  m_ShortestRoute.clear();
  m_OpenRoute.clear();
  m_Start = nullptr;
  m_Finish = nullptr;
  m_AverageStart = nullptr;
  m_AverageFinish = nullptr;
  m_PowerPlayBranches.clear();
  m_RenderMode = 0;
  m_LabelEffect = -1;
}

IGSObject* TarskPathManager::GetPathPoint(int index) const {
  return index >= 0 && index < GetPathPointCount() ? m_PathPoints[static_cast<size_t>(index)] : nullptr;
}

void TarskPathManager::InitAllPathPoints() {
  ILevel* level = GetLevel();
  if (!level) return;
  // Every point is traced before any moves: a moved object makes the next
  // trace sync the whole level again, which with many points made the load
  // quadratic. Points carry no collision, so no trace sees another point.
  std::vector<std::pair<TarskPathPoint*, vec3>> grounded;
  for (IGSObject* object : level->GetObjectsOfClass(&TarskPathPoint::s_RTTI)) {
    auto* point = dynamic_cast<TarskPathPoint*>(object);
    if (!point) continue;
    m_PathPoints.push_back(point);
    if (!point->m_CanRespawn) continue;
    const vec3 position = point->GetWorldPosition();
    vec3 end = position - vec3(0.0f, 300.0f, 0.0f);
    SCollision hit;
    // The engine's trace sees the ground only when asked for static geometry.
    const uint32_t flags = 41u | kTraceControlObjects | kTraceStatic;
    // Searches from 300 units above the point to 300 below it. On a hit, `end` is read back as the
    // ground position.
    if (level->Raytrace(255, &hit, position + vec3(0.0f, 300.0f, 0.0f), end, flags, point, 0, 768)) {
      grounded.emplace_back(point, end);
    } else {
      // A respawn point above no ground stays where the designer put it;
      // the log tells them which one.
      CrashLog("%s position error!\n", point->GetName());
    }
  }
  for (const auto& [point, ground] : grounded) point->SetWorldPosition(ground);
}

void TarskPathManager::InitPrevsPathPoints() {
  tarsk_route::LinkBack(m_PathPoints);
  tarsk_route::LinkBack(m_AveragePoints);
}

void TarskPathManager::InitAveragePoints() {
  ILevel* level = GetLevel();
  if (!level) return;
  float highest = -std::numeric_limits<float>::max();
  for (IGSObject* object : level->GetObjectsOfClass(&TarskPathPointAverage::s_RTTI)) {
    auto* point = dynamic_cast<TarskPathPointAverage*>(object);
    if (!point) continue;
    m_AveragePoints.push_back(point);
    highest = std::max(highest, point->GetWorldPosition().y);
  }
  // The averaged line is followed flat, at the height of its highest point.
  for (TarskPathPointAverage* point : m_AveragePoints) {
    vec3 position = point->GetWorldPosition();
    position.y = highest;
    point->SetWorldPosition(position);
  }
}

// Until both ends of a line are known, a later match replaces an earlier one; after that the scan
// stops.
void TarskPathManager::FindEnds() {
  for (TarskPathPoint* point : m_PathPoints) {
    if (point->IsStartPoint()) m_Start = point;
    if (point->IsFinishPoint()) m_Finish = point;
    if (m_Start && m_Finish) break;
  }
  for (TarskPathPointAverage* point : m_AveragePoints) {
    if (point->IsStartPoint()) m_AverageStart = point;
    if (point->IsFinishPoint()) m_AverageFinish = point;
    if (m_AverageStart && m_AverageFinish) break;
  }
}

void TarskPathManager::Init() {
  Clear();
  InitAveragePoints();
  InitAllPathPoints();
  InitPrevsPathPoints();
  FindEnds();
  tarsk_route::CloseLoop(m_Start, m_Finish);
  tarsk_route::CloseLoop(m_AverageStart, m_AverageFinish);
  // The route code dereferences both ends without a check, so a racing line lacking either leaves
  // the manager empty. The averaged line's ends may be missing.
  if (!m_Start || !m_Finish) {
    Clear();
    return;
  }
  ComputeRoutes();
  BuildPowerPlayBranches();
  ComputeSideVectors();
}

// Finds the whole side stretch around `inside`. With fork F, then A, B and join J, starting at B
// walks back over A to F, then forward again, giving points A and B. F and J are stored apart, so
// closing the branch leaves the main track open.
bool TarskPathManager::CollectBranch(TarskPathPoint* inside, TarskPowerPlayBranch& branch) const {
  branch.points.clear();
  if (inside->m_Next.size() != 1) return false;
  TarskPathPoint* first = nullptr;
  TarskPathPoint* current = inside;
  // Back to the fork: the first point that does not have exactly one successor.
  while (current->m_Next.size() == 1) {
    first = current;
    if (current->m_Prev.empty()) return false;
    current = current->m_Prev.front();
    // The points walked back over have a single successor each, so a walk that runs in a circle
    // must come round to `inside`.
    if (current == inside) return false;
  }
  branch.fork = current;
  branch.points.push_back(first);
  // On to the join: the first point with several predecessors.
  for (;;) {
    TarskPathPoint* last = branch.points.back();
    if (last->m_Prev.size() > 1) {
      branch.points.pop_back();
      branch.join = last;
      return true;
    }
    // The size test ends a forward walk that circles without meeting a join.
    if (last->m_Prev.empty() || last->m_Next.empty() || !last->m_Next.front() ||
        branch.points.size() > m_PathPoints.size()) {
      branch.points.clear();
      return false;
    }
    branch.points.push_back(last->m_Next.front());
  }
}

void TarskPathManager::BuildPowerPlayBranches() {
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&PowerPlayArea::s_RTTI)) {
    auto* area = dynamic_cast<PowerPlayArea*>(object);
    if (!area) continue;
    TarskPowerPlayBranch& branch = m_PowerPlayBranches[area];
    branch = TarskPowerPlayBranch{};
    for (TarskPathPoint* point : m_PathPoints) {
      // The first point in the area that yields a complete branch settles it. An area without one
      // keeps an empty entry, and closing or opening it then changes nothing.
      if (area->Contains(point->GetWorldPosition()) && CollectBranch(point, branch)) break;
    }
  }
  // Branches start out closed. Init computes the routes before this, so this closing does not
  // affect the open route found in the same run.
  for (auto& [area, branch] : m_PowerPlayBranches) SetAreaClosed(area, true);
}

void TarskPathManager::SetAreaClosed(PowerPlayArea* area, bool closed) {
  const auto found = m_PowerPlayBranches.find(area);
  if (found == m_PowerPlayBranches.end()) return;
  for (TarskPathPoint* point : found->second.points) {
    // The AI block is lifted whether the area opens or closes, leaving m_Closed alone to decide
    // for branch points.
    point->m_Closed = closed;
    point->m_BlockAI = false;
  }
}

void TarskPathManager::ResetPathBlocks() {
  // Restoring comes first: SetAreaClosed then clears the block on branch points, so these end
  // closed but unblocked whatever their saved value.
  for (TarskPathPoint* point : m_PathPoints) point->m_BlockAI = point->m_SavedBlockAI;
  for (auto& [area, branch] : m_PowerPlayBranches) SetAreaClosed(area, true);
}

// Besides the route, this stores a distance on each point reached: from the start when forward, to
// the finish when searching backward from it. Points not reached keep their old value.
void TarskPathManager::FindRoute(TarskPathPoint* from, TarskPathPoint* to, bool forward,
                                 std::vector<TarskPathPoint*>* route) {
  const auto settled = tarsk_route::Search(from, forward, false);
  for (const auto& [point, node] : settled) (forward ? point->m_DistFromStart : point->m_DistToFinish) = node.cost;
  if (route) *route = tarsk_route::ReadRoute(settled, to);
}

// Leaves the stored distances alone. The route is empty when closed or blocked points cut off
// `to`.
void TarskPathManager::FindOpenRoute(TarskPathPoint* from, TarskPathPoint* to, std::vector<TarskPathPoint*>& route) {
  route = tarsk_route::ReadRoute(tarsk_route::Search(from, true, true), to);
}

void TarskPathManager::ComputeRoutes() {
  FindRoute(m_Start, m_Finish, true, &m_ShortestRoute);
  m_ShortestRouteLength = tarsk_route::RouteLength(m_ShortestRoute);
  for (TarskPathPoint* point : m_ShortestRoute) point->m_OnShortestRoute = true;
  FindOpenRoute(m_Start, m_Finish, m_OpenRoute);
  m_OpenRouteLength = tarsk_route::RouteLength(m_OpenRoute);
  // Run only for the distances to the finish, which the path fractions divide by; its route would
  // come out in reverse.
  FindRoute(m_Finish, m_Start, false, nullptr);
  if (m_AverageStart && m_AverageFinish) {
    for (const auto& [point, node] : tarsk_route::Search(m_AverageStart, true, false))
      point->m_DistFromStart = node.cost;
    for (const auto& [point, node] : tarsk_route::Search(m_AverageFinish, false, false))
      point->m_DistToFinish = node.cost;
  }
  ComputePathFractions();
}

// Gives points their share of the lap, 0 at the start and 1 at the finish, so that places on
// branches of different length can be compared. Needs both distances from ComputeRoutes.
void TarskPathManager::ComputePathFractions() {
  m_Start->m_PathFraction = 0.0f;
  if (m_Finish != m_Start) m_Finish->m_PathFraction = 1.0f;
  std::vector<TarskPathPoint*> work;
  for (TarskPathPoint* next : m_Start->m_Next) {
    if (!next) continue;
    next->m_PathFraction = next->m_DistFromStart / (next->m_DistToFinish + next->m_DistFromStart);
    work.push_back(next);
  }
  while (!work.empty()) {
    // The point furthest along is handled first; the stable sort keeps equal ones in the order
    // they were added.
    std::stable_sort(work.begin(), work.end(),
                     [](const TarskPathPoint* a, const TarskPathPoint* b) { return a->m_PathFraction > b->m_PathFraction; });
    TarskPathPoint* point = work.front();
    work.erase(work.begin());
    // The finish links back to the start. Going on from here would raise the start's fraction from
    // 0 to 1.
    if (point == m_Finish) continue;
    for (TarskPathPoint* next : point->m_Next) {
      if (!next) continue;
      const float d = tarsk_route::Distance(point, next);
      // Advances by the step's share of what is left. From a point at 0.25, a step of 100 to a
      // point 200 short of the finish gives 0.25 + 0.75 * 100 / 300 = 0.5.
      const float c = point->m_PathFraction + (1.0f - point->m_PathFraction) * d / (d + next->m_DistToFinish);
      // Values only rise, so where branches meet the largest one stands, and a raised point is
      // queued again to pass it on.
      if (c > next->m_PathFraction) {
        next->m_PathFraction = c;
        work.push_back(next);
      }
    }
  }
}

void TarskPathManager::ComputeSideVectors() {
  for (TarskPathPoint* point : m_PathPoints) tarsk_route::ComputeSide(point, true);
  for (TarskPathPointAverage* point : m_AveragePoints) tarsk_route::ComputeSide(point, false);
}

// Straight-line distance over the racing line, closed points included. The first of equally near
// points wins; null when there are no points.
TarskPathPoint* TarskPathManager::FindNearestPathPoint(const vec3& position) const {
  TarskPathPoint* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (TarskPathPoint* point : m_PathPoints) {
    const float distance = (point->GetWorldPosition() - position).Length();
    if (distance < best) {
      best = distance;
      nearest = point;
    }
  }
  return nearest;
}
