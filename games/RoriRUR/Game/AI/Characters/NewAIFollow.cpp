// Waypoints a level script gives an AI, the path ahead of it, keeping level
// with the player it escorts along that path, and the queries a horse chase
// makes of its road. A change that reaches an AI still away waits until it
// appears; one that reaches it in the level either sends it there at once
// or makes the waypoint the next one it walks to.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"

// A const object at namespace scope has internal linkage by default; this extern declaration is
// what lets other files link to the definition below.
extern const CRTTIVoidMethod g_NewAIUpdateFollowOnWaypointsMethod;  // used by other files
const CRTTIVoidMethod g_NewAIUpdateFollowOnWaypointsMethod(&NewAI::s_RTTI, "UpdateFollowOnWaypoints",
                                                           &ScriptMethod<NewAI, &NewAI::UpdateFollowOnWaypoints>);

namespace {

constexpr float kFollowPeriod = 0.2f;
// How far a new follow target must lie from the kept one to replace it.
constexpr float kFollowRetarget = 250.0f;
// Within this distance of the path's last waypoint a new follow target is taken even if it has
// barely moved.
constexpr float kFollowEndSnap = 10.0f;
// Shared limit of the nearest-point searches, counted in steps along the waypoints or the road.
constexpr int kNearestScan = 10;
// Rise over horizontal distance: a waypoint 100 units away may lie about 57 units higher before
// the search stops at it.
constexpr float kSteepSlope = 0.577f;

// A null waypoint, one without a motion, and a class name that is not found all give false, so
// callers need no checks of their own.
bool FollowIsMotionOf(const IWaypoint* waypoint, const char* className) {
  const auto* placed = dynamic_cast<const Waypoint*>(waypoint);
  CRTTI* record = FindGameClass(className);
  return placed && placed->cMotion && record && placed->cMotion->GetRTTI()->FromClass(record);
}

bool FollowHasMotion(const IWaypoint* waypoint) {
  const auto* placed = dynamic_cast<const Waypoint*>(waypoint);
  return placed && placed->cMotion;
}

// A motion that leaves the AI walking on: none, or a plain move.
bool FollowIsPlainMove(const IWaypoint* waypoint) { return !FollowHasMotion(waypoint) || FollowIsMotionOf(waypoint, "mt_Move"); }

vec3 FollowHorizontal(const vec3& v) { return vec3(v.x, 0.0f, v.z); }

float FollowLength(const vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Two waypoints on the same spot give a zero vector here instead of a division by zero.
vec3 FollowNormalised(const vec3& v) {
  const float length = FollowLength(v);
  return length > 0.0f ? vec3(v.x / length, v.y / length, v.z / length) : vec3();
}

float FollowDot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float FollowDistanceXZ(const vec3& a, const vec3& b) { return vec3::DistanceXZ(a, b); }

float FollowDistance(const vec3& a, const vec3& b) { return FollowLength(vec3(a.x - b.x, a.y - b.y, a.z - b.z)); }

float FollowDistanceSquared(const vec3& a, const vec3& b) {
  const vec3 d(a.x - b.x, a.y - b.y, a.z - b.z);
  return FollowDot(d, d);
}

// An object that is null or has no place in the world reads as the origin.
vec3 FollowPositionOf(const IGSObject* object) {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  return placed ? placed->GetWorldPosition() : vec3();
}

IWaypoint* FollowAsWaypoint(IGSObject* object) { return dynamic_cast<IWaypoint*>(object); }

// Looks the road up by name on each call and keeps no pointer to it. Null means no name is set, no
// level is running or the level has no such road.
const CLevelWorld::SRoad* FollowRoadOf(const NewAIData* data) {
  if (!data || data->ChaseNodeName.empty()) return nullptr;
  auto* level = engine::world::RunningLevel();
  return level ? const_cast<ILevel*>(level)->GetRoadByName(data->ChaseNodeName.c_str()) : nullptr;
}

}  // namespace

// ---- the waypoint a script gives ----

void NewAI::ChangeWaypoint(IWaypoint* waypoint, bool resetBehavior, bool immediate) {
  // Giving the AI the waypoint it already has changes nothing, not even a forced next waypoint
  // that is still waiting.
  if (waypoint == cWaypoint) return;
  // While the AI is away just the latest change is kept, as each one overwrites the last. A
  // waypoint with an mt_Appear motion also brings the AI in right away.
  if (!m_AIDataActive) {
    m_PendingChange = PendingWaypointChange{waypoint, resetBehavior, immediate};
    if (FollowIsMotionOf(waypoint, "mt_Appear")) Appear(nullptr);
    return;
  }
  // The test comes before GoToFinished, so a refused waypoint leaves the current walk undisturbed.
  if (!CanUseWaypoint(waypoint)) return;
  GoToFinished(false);
  auto* brain = dynamic_cast<AIController*>(m_AIController.Get());
  if (!immediate) {
    // The path's own next waypoint does not displace one a script asked for.
    if (m_UseForcedNext && m_ForcedNextWaypoint && cWaypoint && waypoint == cWaypoint->GetNextWaypoint()) return;
    // A null waypoint is stored as well: with m_UseForcedNext set, GetNextWaypoint then returns
    // null instead of the path's own next one.
    m_ForcedNextWaypoint = waypoint;
    m_UseForcedNext = true;
    m_AIData->MoveTargetObject = dynamic_cast<IGSObject*>(waypoint);
    return;
  }
  // The home is set before the brain stops or restarts anything, because a default behavior
  // restarted below begins from it.
  m_HomeWaypoint = waypoint;
  if (brain) brain->StopCurrentBehavior();
  if (!cWaypoint) {
    m_UseForcedNext = false;
    if (brain) brain->RestartDefaultBehavior();
  } else if (resetBehavior && !(brain && brain->RunsEditorMount())) {
    // The current waypoint is cleared while the forced one is dropped too, so the restarted
    // behavior is not led by either; the old one stays in m_PreviousWaypoint.
    SetCurrentWaypoint(nullptr);
    m_UseForcedNext = false;
    if (brain) {
      brain->RemoveEditorActivityEnds();
      if (!brain->RestartsOnItsOwn()) {
        brain->RequestEvent(AIController::kEventEditorActivity, true);
      } else if (!brain->GetCurrentTask()) {
        // The stop above took the scenario's batch away, and with it the
        // end that would have led it on: it starts again from the new home.
        brain->RestartDefaultBehavior();
      }
    }
  } else {
    // Without a reset, or while the brain runs an editor mount, the current waypoint stays and the
    // new one follows it.
    m_ForcedNextWaypoint = waypoint;
    m_UseForcedNext = true;
  }
}

void NewAI::SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) {
  ChangeWaypoint(waypoint, stopActivity, instant);
}

// The pointer changes even while the AI is away, but the path list and the brain are touched only
// when its data is active.
void NewAI::SetCurrentWaypoint(IWaypoint* waypoint) {
  const IWaypoint* before = cWaypoint;
  // A null waypoint is not remembered: going from A to null to B leaves A as the previous one.
  if (cWaypoint) m_PreviousWaypoint = cWaypoint;
  cWaypoint = waypoint;
  if (!m_AIDataActive) return;
  // A waypoint off the known path makes the list stale, so it is rebuilt from there. The return
  // waypoint is exempt, since BuildPathList starts no path at it.
  if (m_FollowOnWaypoints && waypoint && waypoint != m_ReturnWaypoint && IndexOnPath(waypoint) < 0) {
    m_AIData->FollowWaypoints.clear();
    BuildPathList();
  }
  // The brain hears of real changes only; setting the same waypoint again is silent.
  if (before != cWaypoint)
    if (auto* brain = dynamic_cast<AIController*>(m_AIController.Get())) brain->OnWaypointChanged();
}

bool NewAI::CanUseWaypoint(IWaypoint* waypoint) const {
  if (!waypoint || !cHorse) return true;
  // A get-in motion for the vehicle the AI already sits in leads nowhere.
  if (!FollowIsMotionOf(waypoint, "mt_GetIn")) return true;
  // Neither the waypoint nor its motion can be null here, as FollowIsMotionOf has just found both.
  const auto* placed = dynamic_cast<const Waypoint*>(waypoint);
  // The vehicle is read through the motion's runtime type information, by field name. If the field
  // is absent or is no object pointer, vehicle stays null.
  const auto* seat = placed->cMotion->GetRTTI()->FindField("cVehicle");
  const auto* reference = dynamic_cast<const CRTTIFieldPtr*>(seat);
  const CRTTIObject* vehicle = reference ? reference->GetObject(placed->cMotion) : nullptr;
  // Both sides are compared as CRTTIObject, because pointers to different bases of one object need
  // not hold the same address.
  return vehicle != dynamic_cast<const CRTTIObject*>(cHorse);
}

// A forced waypoint wins over the path's own, even when it is null.
IWaypoint* NewAI::GetNextWaypoint() const {
  if (m_UseForcedNext) return m_ForcedNextWaypoint;
  return cWaypoint ? cWaypoint->GetNextWaypoint() : nullptr;
}

// Makes the forced waypoint current and returns true, or returns false and leaves everything as it
// was.
bool NewAI::TakeForcedNextWaypoint() {
  if (!m_UseForcedNext) return false;
  IWaypoint* next = m_ForcedNextWaypoint;
  // The request is cleared first because SetCurrentWaypoint notifies the brain, which must not
  // find the same waypoint still waiting as the next one.
  m_UseForcedNext = false;
  m_ForcedNextWaypoint = nullptr;
  SetCurrentWaypoint(next);
  return true;
}

// ---- the path ahead ----

void NewAI::BuildPathList() {
  // A path that already holds the current waypoint is kept, including the waypoints behind it. A
  // caller that needs a fresh list must empty it first.
  if (!m_AIDataActive || !cWaypoint || cWaypoint == m_ReturnWaypoint || IndexOnPath(cWaypoint) >= 0) return;
  qrv::vector<IGSObject*>& path = m_AIData->FollowWaypoints;
  path.clear();
  for (IWaypoint* at = cWaypoint; at;) {
    // A chain A, B, C that leads back to B is stored as A, B, C.
    path.push_back(dynamic_cast<IGSObject*>(at));
    IWaypoint* next = at->GetNextWaypoint();
    if (next == at) break;
    // A loop ends where it comes round to a waypoint already on the path.
    if (next && IndexOnPath(next) >= 0) break;
    at = next;
  }
}

// Returns -1 for a null waypoint, for missing data and for a waypoint not on the path. The list
// holds IGSObject pointers, so each is cast back before comparing.
int NewAI::IndexOnPath(const IWaypoint* waypoint) const {
  if (!m_AIData || !waypoint) return -1;
  const qrv::vector<IGSObject*>& path = m_AIData->FollowWaypoints;
  for (size_t i = 0; i < path.size(); ++i)
    if (FollowAsWaypoint(path[i]) == waypoint) return static_cast<int>(i);
  return -1;
}

// Null unless following is switched on and the level is a BrimelModule; UpdateFollowOnWaypoints
// then clears its target.
IGSObject* NewAI::GetFollowedObject() const {
  if (!m_FollowOnWaypoints) return nullptr;
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  return module ? module->GetPlayer() : nullptr;
}

void NewAI::SetFollowPlayer(bool followPlayerOnWaypoints, bool smoothFollow, bool runOnlyFollow) {
  m_FollowOnWaypoints = followPlayerOnWaypoints;
  m_FollowInsideSegments = smoothFollow;
  m_FollowThirdFlag = runOnlyFollow;
}

// Projects the player onto the path's segments, picks the closest one and shifts the point along
// the path by m_FollowOffset. The result is a pair: MoveTargetObject, the waypoint walked towards,
// and FollowPosition, the point itself. The old pair is saved first because the end of the method
// may put it back.
void NewAI::UpdateFollowOnWaypoints() {
  auto* brain = dynamic_cast<AIController*>(m_AIController.Get());
  if (!brain || brain->GetCurrScenario() || !m_AIDataActive) return;
  NewAIData& data = *m_AIData;
  const vec3 savedPosition = data.FollowPosition;
  IGSObject* savedTarget = data.MoveTargetObject;
  IGSObject* followed = GetFollowedObject();
  if (!followed || !cWaypoint) {
    data.MoveTargetObject = nullptr;
    data.FollowPosition = vec3();
    return;
  }
  if (data.FollowWaypoints.empty()) BuildPathList();
  const qrv::vector<IGSObject*>& path = data.FollowWaypoints;
  // A forced waypoint that lies on the path overrides the player's position.
  if (m_UseForcedNext && m_ForcedNextWaypoint && IndexOnPath(m_ForcedNextWaypoint) >= 0) {
    data.MoveTargetObject = dynamic_cast<IGSObject*>(m_ForcedNextWaypoint);
    data.FollowPosition = m_ForcedNextWaypoint->GetWaypointPosition();
    return;
  }
  // The return waypoint is not part of the path, so the waypoint after it serves as the start.
  IWaypoint* start = cWaypoint == m_ReturnWaypoint ? cWaypoint->GetNextWaypoint() : cWaypoint;
  if (!start) return;
  const int s = IndexOnPath(start);
  data.MoveTargetObject = dynamic_cast<IGSObject*>(start);
  // Fallback in case no segment gives a better goal: an AI that came from the waypoint before
  // start keeps its own position, any other heads for start itself.
  const bool arrivesFromBehind = m_PreviousWaypoint && m_PreviousWaypoint->GetNextWaypoint() == start;
  data.FollowPosition = arrivesFromBehind ? GetWorldPosition() : start->GetWaypointPosition();
  const vec3 followedAt = FollowPositionOf(followed);
  const int count = static_cast<int>(path.size());
  if (count > 2 && s >= 0) {
    // The search covers at most 16 segments, from four before the start. With start 6 on a path of
    // 30 waypoints it runs from 2 to 17. The cap of count - 2 keeps i + 1 inside the list.
    const int first = std::max(s - 4, 0);
    const int last = std::min(count - 2, first + 15);
    float best = -1.0f;
    auto positionOf = [&path](int index) { return FollowAsWaypoint(path[static_cast<size_t>(index)])->GetWaypointPosition(); };
    for (int i = first; i <= last; ++i) {
      const vec3 a = positionOf(i);
      const vec3 b = positionOf(i + 1);
      const float length = FollowDistance(a, b);
      const vec3 direction = FollowNormalised(vec3(b.x - a.x, b.y - a.y, b.z - a.z));
      const vec3 flat = FollowNormalised(FollowHorizontal(direction));
      // How far along the segment the player stands, measured from a. The flat direction has no
      // height, so a player above or below the path gives the same value.
      float n = FollowDot(vec3(followedAt.x - a.x, followedAt.y - a.y, followedAt.z - a.z), flat);
      float distance = 0.0f;
      bool stopped = false;
      // In this mode a segment counts only if the player's projection falls within it, and the
      // sideways distance decides. A player beyond the end of the last segment searched stops the
      // loop.
      if (m_FollowInsideSegments) {
        if (i == last && n > length) stopped = true;
        if (!stopped && (n < 0.0f || n > length)) continue;
        if (!stopped) {
          const vec3 candidate(a.x + direction.x * n, a.y + direction.y * n, a.z + direction.z * n);
          distance = FollowDistanceXZ(candidate, followedAt);
        }
      } else {
        // In this mode each segment counts, with the projection clamped to its ends, and the
        // distance to the segment's first waypoint decides.
        if (i == last && best >= 0.0f && FollowDistance(b, followedAt) < best) stopped = true;
        n = std::clamp(n, 0.0f, length);
        distance = FollowDistance(followedAt, a);
      }
      if (stopped) {
        // Only the projected point moves to the segment's end; the target and position found by an
        // earlier segment stay.
        m_ProjectedPoint = b;
        break;
      }
      if (best >= 0.0f && distance >= best) continue;
      best = distance;
      m_ProjectedPoint = vec3(a.x + direction.x * n, a.y + direction.y * n, a.z + direction.z * n);
      int segment = i;
      // The wanted distance from the start of the segment. Offset 300 and n 150 give 450; if this
      // segment is 200 long, the loop below moves on with 250 left for the next.
      float q = m_FollowOffset + n;
      if (m_FollowOffset > 0.0f) {
        while (segment < count - 2 && q > FollowDistance(positionOf(segment), positionOf(segment + 1))) {
          q -= FollowDistance(positionOf(segment), positionOf(segment + 1));
          ++segment;
        }
      } else if (m_FollowOffset < 0.0f) {
        // Going back adds the length of each earlier segment: offset -300 and n 100 give -200, and
        // a previous segment of 250 leaves 50. At the path's first waypoint the rest is cut to 0.
        while (q < 0.0f && segment > 0) {
          --segment;
          q += FollowDistance(positionOf(segment), positionOf(segment + 1));
        }
        q = std::max(q, 0.0f);
      }
      // With no offset the target and position set before the loop remain, and the search updates
      // just the projected point.
      if (m_FollowOffset != 0.0f) {
        const vec3 from = positionOf(segment);
        const vec3 to = positionOf(segment + 1);
        const float span = FollowDistance(from, to);
        const vec3 along = FollowNormalised(vec3(to.x - from.x, to.y - from.y, to.z - from.z));
        data.MoveTargetObject = path[static_cast<size_t>(segment + 1)];
        // Past the end of the last segment the position is held at its final waypoint.
        data.FollowPosition = q > span ? to : vec3(from.x + along.x * q, from.y + along.y * q, from.z + along.z * q);
      }
    }
  }
  int m = IndexOnPath(FollowAsWaypoint(data.MoveTargetObject));
  // A waypoint whose motion is more than a plain move is passed over in favour of a later one, at
  // most up to the end of the path.
  while (m >= 0 && m < count - 1 && !FollowIsPlainMove(FollowAsWaypoint(data.MoveTargetObject))) {
    ++m;
    data.MoveTargetObject = path[static_cast<size_t>(m)];
    data.FollowPosition = FollowAsWaypoint(data.MoveTargetObject)->GetWaypointPosition();
  }
  // The goal lies behind the start, so the AI stays where it is and its walk ends rather than
  // turning back.
  if (m < s) {
    data.MoveTargetObject = dynamic_cast<IGSObject*>(start);
    data.FollowPosition = GetWorldPosition();
    GoToFinished();
    return;
  }
  // There is no earlier goal to weigh against, so the new one stands.
  if (!savedTarget) return;
  const vec3 savedAt = FollowPositionOf(savedTarget);
  // Ahead means a later waypoint than start, or start itself with a position no farther from the
  // saved target than the old one.
  const bool ahead = m > s || (m == s && !(FollowDistanceSquared(savedPosition, savedAt) <
                                          FollowDistanceSquared(data.FollowPosition, savedAt)));
  const bool moved = FollowDistance(data.FollowPosition, savedPosition) >= kFollowRetarget;
  const bool atEnd = m == count - 1 && FollowDistance(data.FollowPosition, FollowPositionOf(data.MoveTargetObject)) <= kFollowEndSnap;
  // The new pair is kept if it is ahead and at least 250 units from the old, or at the path's end.
  // A shift of 100 units in mid-path therefore restores the saved pair, which keeps the goal from
  // changing with each small step of the player.
  if ((ahead && moved) || atEnd) return;
  data.MoveTargetObject = savedTarget;
  data.FollowPosition = savedPosition;
}

// Picks up the path again from where the AI stands: it finds a good waypoint ahead, goes no
// further than the waypoints on the way allow, and updates the follow target from there.
void NewAI::SelectNearestPathWaypoint() {
  if (!m_AIDataActive || !cWaypoint || !cWaypoint->GetNextWaypoint()) return;
  IWaypoint* start = cWaypoint == m_ReturnWaypoint ? cWaypoint->GetNextWaypoint() : cWaypoint;
  if (m_AIData->FollowWaypoints.empty() || IndexOnPath(start) < 0) {
    m_AIData->FollowWaypoints.clear();
    IWaypoint* keep = cWaypoint;
    // BuildPathList begins at cWaypoint, so start is put there for the call. It is assigned
    // directly because SetCurrentWaypoint would change the previous waypoint and notify the brain.
    cWaypoint = start;
    BuildPathList();
    cWaypoint = keep;
  }
  const qrv::vector<IGSObject*>& path = m_AIData->FollowWaypoints;
  const int from = std::max(IndexOnPath(start), 0);
  const vec3 self = GetWorldPosition();
  IWaypoint* candidate = nullptr;
  float candidateDistance = 0.0f, candidateHeading = 0.0f;
  for (int i = from; i < static_cast<int>(path.size()) && i < from + kNearestScan; ++i) {
    IWaypoint* waypoint = FollowAsWaypoint(path[static_cast<size_t>(i)]);
    const vec3 at = waypoint->GetWaypointPosition();
    const float across = FollowDistanceXZ(at, self);
    // A climb too steep ends the search, as waypoints beyond it are not considered either. The
    // test on across avoids dividing by zero.
    if (across > 0.0f && (at.y - self.y) / across > kSteepSlope) break;
    const float distance = FollowDistanceSquared(at, self);
    float heading = 1.0f;
    if (i + 1 < static_cast<int>(path.size())) {
      const vec3 next = FollowAsWaypoint(path[static_cast<size_t>(i + 1)])->GetWaypointPosition();
      // Positive when the leg after this waypoint carries on in the direction the AI would arrive
      // from, negative when the AI would have to double back.
      heading = FollowDot(FollowNormalised(vec3(next.x - at.x, next.y - at.y, next.z - at.z)),
                    FollowNormalised(vec3(at.x - self.x, at.y - self.y, at.z - self.z)));
    }
    if (!candidate || distance < candidateDistance || heading > candidateHeading) {
      candidate = waypoint;
      candidateDistance = distance;
      candidateHeading = heading;
    }
    // With the AI at 50 between waypoints at 0 and 100 and the next at 200, the first scores -1
    // and the search goes on; the second scores 1 and is chosen.
    if (candidateHeading >= 0.0f) break;
  }
  IWaypoint* reached = start;
  for (IWaypoint* at = start; candidate && at && at != candidate;) {
    const auto* placed = dynamic_cast<const Waypoint*>(at);
    const auto* switched = dynamic_cast<const iact_EnableDisable*>(at);
    // A waypoint that is disabled, has actions or behaviors, or has a motion beyond a plain move
    // must not be skipped. Behaviors on start itself do not count.
    const bool busy = placed && ((switched && !switched->IsEnabled()) || !placed->aActions.empty() ||
                                 (!placed->aBehaviors.empty() && at != start) || !FollowIsPlainMove(at));
    // The AI gets the last waypoint before the busy one: with A free, B busy and C the candidate,
    // it gets A.
    if (busy) break;
    reached = at;
    at = at->GetNextWaypoint();
    if (at == candidate) reached = candidate;
  }
  if (cWaypoint == m_ReturnWaypoint && reached == start) reached = m_ReturnWaypoint->GetNextWaypoint();
  SetCurrentWaypoint(reached);
  // This comes after the change of waypoint because it reads both the current and the previous
  // one.
  UpdateFollowOnWaypoints();
}

// Looks at the current waypoint and up to ten after it, stopping where the path ends or returns to
// the current one. The earlier of two equally near waypoints wins; without a current waypoint the
// result is null.
IWaypoint* NewAI::NearestNextWaypoint(const vec3& position) const {
  IWaypoint* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  IWaypoint* at = cWaypoint;
  for (int i = 0; at && i <= kNearestScan; ++i) {
    const float distance = FollowDistanceSquared(at->GetWaypointPosition(), position);
    if (distance < best) {
      best = distance;
      nearest = at;
    }
    IWaypoint* next = at->GetNextWaypoint();
    if (next == cWaypoint || next == at) break;
    at = next;
  }
  return nearest;
}

IWaypoint* NewAI::NearestNextWaypointToChaseTarget() const {
  IGSObject* target = GetChaseTarget();
  return target ? NearestNextWaypoint(FollowPositionOf(target)) : nullptr;
}

// Adds the way to the current waypoint and the legs from there: 50 to A, 100 from A to B and 200
// from B to C make 350 to C. A null waypoint gives the straight distance to the current one.
float NewAI::PathDistanceTo(const IWaypoint* waypoint) const {
  if (!cWaypoint) return 0.0f;
  const vec3 self = GetWorldPosition();
  if (!waypoint) return FollowDistance(self, cWaypoint->GetWaypointPosition());
  float total = FollowDistance(cWaypoint->GetWaypointPosition(), self);
  for (IWaypoint* at = cWaypoint; at && at != waypoint;) {
    IWaypoint* next = at->GetNextWaypoint();
    if (!next || next == cWaypoint || next == at) break;
    total += FollowDistance(at->GetWaypointPosition(), next->GetWaypointPosition());
    at = next;
  }
  return total;
}

// ---- the chase's road ----

void NewAI::SetChaseRoute(const char* roadName, int direction) {
  // A null name is stored as an empty one, which means no road; ChasePositionCheck then goes by
  // waypoints.
  if (!m_AIData) return;
  m_AIData->ChaseNodeName = roadName ? roadName : "";
  m_AIData->ChaseDirection = direction;
  // The road is the level's: it is found by name whenever it is used.
  m_AIData->ChaseRoute = nullptr;
}

bool NewAI::HasChaseRoute() const { return FollowRoadOf(m_AIData) != nullptr; }

IGSObject* NewAI::GetChaseTarget() const { return m_AIData ? m_AIData->ChaseTarget : nullptr; }

// Returns -1 without a road, but 0 for a road that has no points, so a caller must rule out an
// empty road before using the index.
int NewAI::NearestRoutePointIndex(const vec3& position) const {
  const CLevelWorld::SRoad* road = FollowRoadOf(m_AIData);
  if (!road) return -1;
  int nearest = 0;
  for (size_t i = 1; i < road->points.size(); ++i)
    if (FollowDistanceSquared(road->points[i], position) < FollowDistanceSquared(road->points[static_cast<size_t>(nearest)], position))
      nearest = static_cast<int>(i);
  return nearest;
}

bool NewAI::NearestRoutePointAhead(vec3& out) {
  const CLevelWorld::SRoad* road = FollowRoadOf(m_AIData);
  IGSObject* target = GetChaseTarget();
  if (!road || road->points.empty() || !target) return false;
  const vec3 at = FollowPositionOf(target);
  const int count = static_cast<int>(road->points.size());
  // A negative index means the AI's place on the road is unknown and the search starts from the
  // first point. Otherwise it covers that point and up to ten after it: index 95 on a road of 100
  // points searches 95 to 99.
  const int index = m_AIData->ChasePointIndex;
  const int first = index < 0 ? 0 : std::min(index, count - 1);
  const int last = index < 0 ? std::min(count, 100000) - 1 : std::min(first + kNearestScan, count - 1);
  int nearest = first;
  for (int i = first + 1; i <= last; ++i)
    if (FollowDistanceSquared(road->points[static_cast<size_t>(i)], at) <
        FollowDistanceSquared(road->points[static_cast<size_t>(nearest)], at))
      nearest = i;
  out = road->points[static_cast<size_t>(nearest)];
  return true;
}

// Measures from the AI to its nearest road point and then along the road to the point nearest the
// position. Without a usable road it is the straight distance.
float NewAI::RouteDistanceTo(const vec3& position) const {
  const CLevelWorld::SRoad* road = FollowRoadOf(m_AIData);
  const vec3 self = GetWorldPosition();
  if (!road || road->points.empty()) return FollowDistance(self, position);
  const int from = NearestRoutePointIndex(self);
  const int to = NearestRoutePointIndex(position);
  float total = FollowDistance(self, road->points[static_cast<size_t>(from)]);
  // Taking the lower index first makes the sum the same whichever way along the road the position
  // lies.
  for (int i = std::min(from, to); i < std::max(from, to); ++i)
    total += FollowDistance(road->points[static_cast<size_t>(i)], road->points[static_cast<size_t>(i + 1)]);
  return total;
}

bool NewAI::IsRouteAhead() const {
  const CLevelWorld::SRoad* road = FollowRoadOf(m_AIData);
  if (!road || road->points.empty()) return false;
  const int count = static_cast<int>(road->points.size());
  const int n = NearestRoutePointIndex(GetWorldPosition());
  // From point 5 this picks 6 when the direction is 1 or more and 4 otherwise. At the ends it
  // stays on the last point or falls to point 0.
  int next = 0;
  if (m_AIData->ChaseDirection >= 1) next = std::min(n + 1, count - 1);
  else if (n >= 2) next = n - 1;
  const vec3 point = road->points[static_cast<size_t>(next)];
  const vec3 self = GetWorldPosition();
  const vec3 forward = GetForwardVector();
  // The road counts as ahead if a step of 100 units forward brings the AI closer. A point straight
  // ahead must be more than 50 units off, since the step otherwise overshoots it by as much or
  // more.
  const vec3 stepped(self.x + forward.x * 100.0f, self.y + forward.y * 100.0f, self.z + forward.z * 100.0f);
  return FollowDistanceXZ(stepped, point) < FollowDistanceXZ(self, point);
}

// With a road, the order of the AI and its target along it decides, or the angle if they are
// close. Without one, the chase waypoint must lie on the path ahead. Missing AI data passes the
// check.
bool NewAI::ChasePositionCheck(const vec3& direction, const vec3& towards, float threshold, float time) {
  if (!m_AIData) return true;
  if (const CLevelWorld::SRoad* road = FollowRoadOf(m_AIData); road && !road->points.empty()) {
    // The AI's own road index is refreshed at most about once a second, as the search runs over
    // the whole road. NearestRoutePointAhead starts from this stored index.
    if (time >= m_ChaseRefreshTime) {
      m_AIData->ChasePointIndex = NearestRoutePointIndex(GetWorldPosition());
      m_ChaseRefreshTime = time + RandomFloatInRange(1.0f, 1.2f);
    }
    IGSObject* target = GetChaseTarget();
    // Without a target the AI's own index stands in, so the difference is 0 and the angle decides.
    const int targetIndex = target ? NearestRoutePointIndex(FollowPositionOf(target)) : m_AIData->ChasePointIndex;
    // More than one point apart, the order is enough: own 10 and target 14 pass with direction 1
    // and fail with direction 0.
    if (std::abs(targetIndex - m_AIData->ChasePointIndex) > 1)
      return m_AIData->ChaseDirection >= 1 ? targetIndex > m_AIData->ChasePointIndex
                                           : targetIndex < m_AIData->ChasePointIndex;
  } else {
    // This branch returns on every way out, so the angle test at the end is reached only with a
    // road.
    IWaypoint* chase = FollowAsWaypoint(m_AIData->ChaseWaypoint);
    if (!chase) return true;
    for (IWaypoint* at = cWaypoint; at;) {
      if (at == chase) return true;
      IWaypoint* next = at->GetNextWaypoint();
      if (next == cWaypoint || next == at) break;
      at = next;
    }
    return false;
  }
  // For unit vectors this is the cosine of the angle between them, so a higher threshold demands a
  // closer match.
  return FollowDot(direction, towards) >= threshold;
}

float NewAI::GetChaseMinDistance() { return m_AIData ? m_AIData->ChaseDistances[0] : 0.0f; }

float NewAI::GetChaseMaxDistance() { return m_AIData ? m_AIData->ChaseDistances[1] : 0.0f; }

void NewAI::DescribeFollow(std::string& out) const {
  const IGSObject* followed = GetFollowedObject();
  // The move target is read only while the AI data is active; a missing target or one with an
  // empty name is shown as none.
  const IGSObject* target = m_AIData && m_AIDataActive ? m_AIData->MoveTargetObject : nullptr;
  char text[200];
  std::snprintf(text, sizeof text, " follow %s offset=%.0f target %s", followed ? followed->GetName() : "none",
                static_cast<double>(m_FollowOffset), target && *target->GetName() ? target->GetName() : "none");
  out += text;
}
