/*
 * Starts walks for an AI body and watches how they go. A new walk records its target and the time
 * it was set; later checks hold the distance covered from an anchor point against what the body's
 * speed should have yielded, and a shortfall clears the progress flag in the fight data. Resetting
 * the tracking writes negative times, which the next walk or check takes as a sign to start
 * afresh. Separate helpers push the current walk's destination towards the queued one and probe
 * for a wall or a drop past a waypoint.
 */
#include "games/RoriRUR/Game/AI/Routines/ProgressChecks.h"

#include <algorithm>

#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"

namespace {

constexpr float kSameTargetTolerance = 1.0f;
// Past this expected distance the body is held to its full share of travel.
constexpr float kSlowStartDistance = 150.0f;
constexpr float kTravelShare = 0.4f;
constexpr float kFirstDeadlineLimit = 1.5f;
constexpr float kDeadlineMargin = 0.2f;
// A waypoint whose motion lets the body arrive farther out than this never
// makes it run past the waypoint.
constexpr float kRunOutArrivalLimit = 50.0f;
constexpr float kRunOutMargin = 5.0f;
constexpr float kRunOutHeight = 30.0f;
constexpr float kRunOutDrop = 60.0f;
constexpr float kStandingOnWaypointSq = 9.0f;
// The world query traces every kind of collision; no further filter.
constexpr uint32_t kAnyCollision = 0;

}  // namespace

void UpdateProgressCheck(AIController* controller, float timeLeft) {
  NewAI* body = controller ? controller->GetPawn() : nullptr;
  FightData* fight = controller ? controller->GetFightData() : nullptr;
  if (!body || !fight) return;
  NewAIData* data = body->GetAIData();
  // Standing still proves nothing in these states, so the flag goes back to true, and the negative
  // time makes the next ordinary check set a new anchor.
  if (!controller->CanBeInterrupted() || (data && data->HitReactionsDisabled())) {
    fight->m_bMakingProgress = true;
    fight->m_fLastProgressCheck = -1.0f;
    return;
  }
  const float now = Task::LevelTimeOf(*controller);
  float dt = now - fight->m_fLastProgressCheck;
  const float speed = body->GetKeptSpeed();
  // Expected travel is summed call by call, so after a long gap the anchor is dropped rather than
  // the pause counted as walking time.
  if (fight->m_fLastProgressCheck < 0.0f || dt > ai_progress::kMaxCheckGap) {
    dt = 0.0f;
    fight->m_fProgressAnchorTime = -1.0f;
  }
  const vec3 position = body->GetWorldPosition();
  if (fight->m_fProgressAnchorTime < 0.0f || now - fight->m_fProgressAnchorTime > ai_progress::kReanchorPeriod) {
    // Only a fresh start gets a new deadline; a periodic re-anchor keeps the old one, so the grace
    // period is not renewed. A timeLeft of 1 puts it 0.8 ahead, a timeLeft of 5 is capped at 1.5.
    if (fight->m_fProgressAnchorTime < 0.0f)
      fight->m_fStuckDeadline = now + std::min(timeLeft - kDeadlineMargin, kFirstDeadlineLimit);
    fight->m_fProgressAnchorTime = now;
    fight->m_vProgressAnchor = position;
    fight->m_fExpectedProgress = 0.0f;
  } else {
    // Compares with the travel expected up to the previous call, since this call's share is added
    // afterwards.
    if ((position - fight->m_vProgressAnchor).Length() < fight->m_fExpectedProgress && now > fight->m_fStuckDeadline)
      fight->m_bMakingProgress = false;
    const float k = fight->m_fExpectedProgress < kSlowStartDistance ? 0.5f : 1.0f;
    // At speed 200 and a dt of 0.1 this adds 4 while the expectation is below 150, and 8 from then
    // on.
    fight->m_fExpectedProgress += k * speed * dt * kTravelShare;
  }
  fight->m_fLastProgressCheck = now;
}

bool AdvanceApproachPoint(AIController* controller, const vec3& goToPoint) {
  if (!controller || !controller->GetPawn()) return false;
  TaskList& tasks = controller->GetTasks();
  int& step = controller->StepCount();
  // The bounds on step must hold before it indexes the fraction table below.
  if (tasks.Empty() || step >= ai_progress::kLastApproachStep || step < 0) return false;
  auto* running = dynamic_cast<TaskGoToPos*>(controller->GetCurrentTask());
  if (!running) return false;
  // A go-to-object task joins here once the game has one.
  auto* next = dynamic_cast<TaskGoToPos*>(tasks.At(0));
  if (!next) return false;
  const vec3 goal = next->GetDestination();
  // The fraction runs from goToPoint to the queued goal: at 0.25, with the two 400 apart, the
  // point lies 100 along.
  const vec3 point = goToPoint + (goal - goToPoint) * ai_progress::kApproachFractions[step];
  if (IsSegmentBlocked(point, controller, controller->GetPawn()->GetWorldPosition(), 0.0f)) return false;
  // This is the controller's own counter, and it moves only on success, so a blocked fraction is
  // tried again on the next call.
  ++step;
  running->SetDestination(point);
  return true;
}

void CheckRunOutBeyondWaypoint(IWaypoint* waypoint, NewAI* body) {
  NewAIData* data = body ? body->GetAIData() : nullptr;
  if (!data || !waypoint) return;
  // Cleared first, so each early return below leaves the waypoint marked as not blocked.
  data->m_bBlockedBeyondWaypoint = false;
  const auto* placed = dynamic_cast<const Waypoint*>(waypoint);
  const auto* motion = placed ? dynamic_cast<const MotionType*>(placed->cMotion) : nullptr;
  const float arrival = motion ? motion->GetRadius() : 0.0f;
  if (!motion || arrival <= 0.0f || arrival > kRunOutArrivalLimit) return;
  const vec3 at = waypoint->GetWaypointPosition();
  const vec3 from = body->GetWorldPosition();
  vec3 away(at.x - from.x, 0.0f, at.z - from.z);
  // Within 3 units horizontally the direction means little, and a zero vector could not be
  // normalized.
  if (away.x * away.x + away.z * away.z < kStandingOnWaypointSq) return;
  away.Normalize();
  const vec3 up(0.0f, kRunOutHeight, 0.0f);
  const vec3 start = at + up;
  // An arrival radius of 20 puts this point 25 past the waypoint, on the line the body approaches
  // along.
  const vec3 beyond = at + away * (arrival + kRunOutMargin) + up;
  if (RaytestIgnoring(body, start, beyond, kAnyCollision)) {
    data->m_bBlockedBeyondWaypoint = true;
    return;
  }
  // The ray runs from 30 above the waypoint's level to 30 below it; no hit means the ground falls
  // away there.
  if (!RaytestIgnoring(body, beyond, beyond - vec3(0.0f, kRunOutDrop, 0.0f), kAnyCollision))
    data->m_bBlockedBeyondWaypoint = true;
}

void ResetGoToTracking(NewAI* body) {
  if (!body) return;
  if (NewAIData* data = body->GetAIData()) data->m_fGoToTargetTime = -100.0f;
  AIController* brain = body->GetBrain();
  if (FightData* fight = brain ? brain->GetFightData() : nullptr) fight->m_fProgressAnchorTime = -1.0f;
}

void GoToAndTrackTarget(NewAI* body, const vec3& point, IGSObject* object, const vec3& look, const vec3& follow,
                        float radius, bool faceTheWay, bool stopAtDestination, bool thirdFlag) {
  if (!body) return;
  const float distance = body->GetHorizontalDistance(point);
  body->GoTo(point, look, follow, object, radius, faceTheWay, stopAtDestination, thirdFlag);
  // The walk has been issued even when the body is already within the radius, but there is nothing
  // left to track.
  if (radius > distance) {
    ResetGoToTracking(body);
    return;
  }
  NewAIData* data = body->GetAIData();
  if (!data || body->IsTurning() || body->IsMounted()) return;
  const float now = Task::LevelTimeOf(*body);
  // The time restarts for a new object or a jump of the point. The comparison is with the previous
  // call's point, which is replaced every time, so a target creeping 0.5 per call keeps its first
  // time however far it drifts.
  if (data->m_fGoToTargetTime < 0.0f || data->m_GoToObject != object ||
      !vec3::IsNearlyEqual(data->m_vGoToTarget, point, kSameTargetTolerance)) {
    data->m_fGoToTargetTime = now;
    data->m_GoToObject = object;
  }
  data->m_vGoToTarget = point;
}
