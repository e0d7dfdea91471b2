#pragma once
// Whether a walking AI gets anywhere: the go-to tasks ask these on every
// update. A body that covers far less ground than its speed promises is
// flagged as stuck; a blocked intermediate go-to point is pulled step by step
// toward the next task's goal; the ground just past a waypoint is checked
// before the body runs out beyond it; and every walk order remembers since
// when the body has been heading for the same target.
#include "foundation/Math/MathTypes.h"

class AIController;
class IGSObject;
class IWaypoint;
class NewAI;

namespace ai_progress {
// The fractions of the way to the next goal an approach retry tries, by step.
inline constexpr float kApproachFractions[4] = {0.25f, 0.5f, 0.75f, 1.0f};
inline constexpr int kLastApproachStep = 4;
// A pause between two checks longer than this restarts the measure.
inline constexpr float kMaxCheckGap = 0.3f;
inline constexpr float kReanchorPeriod = 3.0f;
}  // namespace ai_progress

// `timeLeft`: the seconds the calling task has before its limit runs out.
void UpdateProgressCheck(AIController* controller, float timeLeft);
// True when the running go-to task was given a nearer point on the way to
// the goal of the next queued task.
bool AdvanceApproachPoint(AIController* controller, const vec3& goToPoint);
void CheckRunOutBeyondWaypoint(IWaypoint* waypoint, NewAI* body);
// The walk order, with the bookkeeping of since when the target holds.
void GoToAndTrackTarget(NewAI* body, const vec3& point, IGSObject* object, const vec3& look, const vec3& follow,
                        float radius, bool faceTheWay, bool stopAtDestination, bool thirdFlag);
// A go-to task's move: the walk order with the task's goal, target, offset,
// direction and radius.
inline void MoveAITo(NewAI* body, const vec3& goal, IGSObject* target, const vec3& offset, const vec3& direction,
                     float radius, bool smoothRun, bool stopWhenReached, bool updateMotionWhenReached) {
  GoToAndTrackTarget(body, goal, target, offset, direction, radius, smoothRun, stopWhenReached,
                     updateMotionWhenReached);
}
// The body reached its target: the next order starts a new tracking and a
// new stuck measure.
void ResetGoToTracking(NewAI* body);
