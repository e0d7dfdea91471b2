#pragma once
// How a walking AI gets round what stands in its way. The go-to tasks call
// UpdateObstacleAvoidance on every update: at a short interval it traces
// ahead, picks the nearest obstacle worth going round and, on the following
// calls, plans a way past it in ever coarser stages: round that object's
// outline, round everything near the walker, a sidestep. A closed door is
// walked to, opened and waited for instead. The plan goes into the brain's
// queue ahead of a copy of the interrupted walk.
#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Controllers/TaskList.h"

class AIController;
class IControlObject;
class ILevel;
class NewAI;
struct SCollision;

namespace ai_avoid {
// The results of the planners.
inline constexpr int kNothingPlanned = 0;
inline constexpr int kStillWaiting = 1;
inline constexpr int kTasksPlanned = 2;
inline constexpr int kDoorHandled = 3;
// The stages of m_AvoidanceStage.
inline constexpr int kStageNone = 0;
inline constexpr int kStageObject = 1;
inline constexpr int kStageNearby = 2;
inline constexpr int kStageSidestep = 3;
// The climb a body plays over something knee-high.
inline constexpr int kStepUpAnimation = 194;
inline constexpr float kMaxCheckInterval = 0.4f;
inline constexpr float kDetourRetryPeriod = 0.7f;
inline constexpr float kLargeObstacleWidth = 800.0f;
inline constexpr float kLightObjectMass = 20.0f;
}  // namespace ai_avoid

// True when detour tasks were queued in this call.
bool UpdateObstacleAvoidance(AIController* controller, const vec3& target, bool ignoreAI);
int ResolveBlockedPath(AIController* controller, const SCollision& hit, float obstacleDistance, const vec3& target,
                       bool retry, OwnedPtrVector& tasks);
// Without a task list only whether a way exists is answered.
int PlanDetourAroundObject(IControlObject* object, AIController* controller, const vec3& pawnPos, const vec3& target,
                           int simpleId, bool retry, OwnedPtrVector* tasks);
int PlanDetourAroundNearbyObstacles(AIController* controller, const vec3& pawnPos, const vec3& target, bool retry,
                                    OwnedPtrVector& tasks);
int PlanSidestep(const vec3& target, const vec3& start, AIController* controller, OwnedPtrVector& tasks);
bool FindSidestepPoint(const vec3& start, AIController* controller, const vec3& direction, const vec3& target,
                       vec3& out);
vec3& SnapToGround(vec3& out, const vec3& point, AIController* controller, const vec3& reference);

bool IsAvoidableHit(const SCollision& hit, ILevel* level);
bool IsAvoidableObject(const IControlObject* object);
bool HasObstacleAttribute(ILevel* level, int simpleId);
bool IsTargetInFront(AIController* controller, const vec3& point);
bool IsBehindPawn(const NewAI* pawn, const vec3& point);
bool IsLargeObstacle(const IControlObject* object, AIController* controller, int simpleId);
void InitObstacleShrinkTable();
float GetObstacleShrinkFactor(AIController* controller, int simpleId);
void GetSimpleObjectObstacleBox(vec3& minimum, vec3& maximum, AIController* controller, int simpleId);
