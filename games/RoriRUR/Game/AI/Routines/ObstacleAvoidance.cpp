/*
 * Watches the way ahead of a walking pawn and, when something blocks it, queues go-to tasks that
 * lead round it. UpdateObstacleAvoidance traces ahead, stores the nearest blocking hit in the
 * controller and sets its stage; the following call then plans through RunStages and
 * ResolveBlockedPath. A stage that finds no way gives over to a coarser one: round the object
 * itself, round the nearby objects as one group, then a single sidestep. The planned tasks go in
 * behind the current task, with a clone of that task last to resume the walk. Static working lists
 * are reused between calls, so one call must not overlap another.
 */
#include "games/RoriRUR/Game/AI/Routines/ObstacleAvoidance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/AI/Routines/OutlinePath.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Props/Doors/DoorRequiredUse.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/simple_objects.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

using namespace ai_avoid;

constexpr float kMaxLookAhead = 200.0f;
constexpr float kSideTraceAngle = 20.0f;
constexpr float kSideTraceShare = 0.7f;
constexpr float kOverheadRise = 130.0f;
constexpr float kBumpMemory = 0.1f;
constexpr float kBeyondTargetMargin = 20.0f;
constexpr float kLowObstacleReach = 90.0f;
constexpr float kStepUpHeight = 55.0f;
// A body walking into a light object at this pace pushes it aside.
constexpr float kPushingPace = 50.0f;
constexpr float kOutlineMargin = 50.0f;
constexpr float kOutlineSpacing = 5.0f;
constexpr float kDoorHalfWidth = 50.0f;
constexpr float kDoorArrival = 100.0f;
constexpr float kDoorWait = 0.5f;
constexpr float kDetourArrival = 20.0f;
constexpr float kMountedDetourArrival = 300.0f;
constexpr float kSidestepArrival = 10.0f;
constexpr float kSidestepBackOff = 70.0f;
// The box round the walker whose corners lie this far from it.
constexpr float kNearbyReach = 400.0f;
constexpr uint32_t kNoAvoidanceFlag = 0x200;
constexpr uint32_t kObstacleAttribute = 0x4;
// The trace words the obstacle check hands the engine unchanged.
constexpr uint32_t kAvoidTraceFlags = 64;
constexpr int kAvoidTraceWord = 768;
constexpr uint8_t kAvoidTraceKind = 239;
constexpr float kGroundSnapReach = 30.0f;
constexpr std::array<float, 3> kSidestepRadii = {100.0f, 200.0f, 500.0f};
constexpr std::array<float, 6> kSidestepTurns = {135.0f, 90.0f, 45.0f, 0.0f, -45.0f, -90.0f};
constexpr float kSidestepLineHalfWidth = 20.0f;
constexpr float kSidestepLineReach = 400.0f;
constexpr float kSidestepNearHit = 200.0f;

// Refilled by FillIgnoreList before the traces of a check and read during that check. The pointers
// are not owned and must not be relied on afterwards.
std::vector<IControlObject*> g_AvoidIgnoreList;
// Mesh name to the share of its box that blocks the way; filled once.
std::map<std::string, float>& ObstacleShrinkTable() {
  static std::map<std::string, float> table;
  return table;
}

// False for null, for an object that is no IGSObject, and when the lookup knows no class of that
// name.
bool IsObjectOfClass(const IControlObject* object, const char* name) {
  const auto* placed = dynamic_cast<const IGSObject*>(object);
  CRTTI* record = placed ? FindGameClass(name) : nullptr;
  return record && placed->GetRTTI()->FromClass(record);
}

ILevel* AvoidLevelOf(AIController* controller) { return controller ? controller->GetLevel() : nullptr; }

// Unlike AvoidLevelOf this dereferences the controller, so callers must have tested it for null.
float AvoidClock(AIController* controller) { return Task::LevelTimeOf(*controller); }

// Leaves y as it is and turns x and z: (0, 0, 1) turned by 90 degrees becomes (1, 0, 0).
vec3 TurnedAboutY(const vec3& direction, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  return vec3(direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c);
}

vec3 NormalisedCopy(vec3 v) {
  v.Normalize();
  return v;
}

// A mass of 0 in the field means that none is set, so the physics body is asked instead; an actor
// with neither weighs 0.
float MassOf(const ActorSinglePhysics& actor) {
  if (actor.m_fMass != 0.0f) return actor.m_fMass;
  auto* bind = const_cast<ActorSinglePhysics&>(actor).OdePhysicsBind();
  return bind ? bind->GetMass() : 0.0f;
}

bool IsLightObject(const IControlObject* object) {
  const auto* actor = dynamic_cast<const ActorSinglePhysics*>(object);
  return actor && MassOf(*actor) <= kLightObjectMass;
}

// The walker's own body, its mount and the ControllerObject would otherwise stop the traces, which
// start at the walker's position.
void FillIgnoreList(NewAI* pawn) {
  g_AvoidIgnoreList.clear();
  g_AvoidIgnoreList.push_back(pawn);
  if (IHorse* horse = pawn->GetHorse())
    if (IControlObject* mount = horse->GetHorseControlObject()) g_AvoidIgnoreList.push_back(mount);
  const NewAIData* data = pawn->GetAIData();
  if (auto* carried = data ? dynamic_cast<IControlObject*>(data->ControllerObject) : nullptr)
    g_AvoidIgnoreList.push_back(carried);
}

TaskGoToPos* MakeGoTo(NewAI* pawn, const vec3& point, const vec3& following, float radius, bool smooth, bool stop,
                      bool retry) {
  auto* task = new TaskGoToPos(vec3(), following, point, -1.0f, radius, smooth, stop, false, false, true);
  task->SetOwner(pawn);
  task->m_AvoidanceOff = true;
  task->m_ApproachRetry = retry;
  return task;
}

// Each leg is also told the point that comes after it: for a path A, B and target T, the leg to A
// is followed by B and the leg to B by T. An empty path appends nothing.
void QueueAlongPath(NewAI* pawn, const std::vector<vec3>& path, const vec3& target, float radius, bool retry,
                    OwnedPtrVector& tasks) {
  for (size_t i = 0; i < path.size(); ++i) {
    const vec3& following = i + 1 < path.size() ? path[i + 1] : target;
    tasks.Append(MakeGoTo(pawn, path[i], following, radius, true, false, retry));
  }
}

// An open door is reported as handled and a locked one as planned, both with nothing appended.
// Neither result is kNothingPlanned, so SettleStage ends the avoidance there instead of going on
// to the next stage. Without a task list an unlocked door just gets its answer.
int PlanDoor(DoorRequiredUse& door, NewAI* pawn, OwnedPtrVector* tasks) {
  if (door.IsOpened()) return kDoorHandled;
  float halfWidth = kDoorHalfWidth;
  const int wing = door.GetElementID("door_wing");
  vec3 low, high;
  // The wider level side counts, whichever way the door is turned: a wing of 120 by 10 gives 60. A
  // door without a measurable wing keeps the default of 50.
  if (wing >= 0 && door.GetElementExtentsInWorld(wing, low, high))
    halfWidth = 0.5f * std::max(high.x - low.x, high.z - low.z);
  if (door.IsLocked()) return kTasksPlanned;
  if (!tasks) return kDoorHandled;
  // The pawn stops half a door's width from the door, on the side its forward vector points away
  // from.
  const vec3 approach = door.GetWorldPosition() - door.GetForwardVector() * halfWidth;
  tasks->Append(MakeGoTo(pawn, approach, approach, kDoorArrival, false, true, true));
  auto* finished = new TaskGoToFinished(true);
  auto* open = new TaskOpenDoor(&door);
  auto* wait = new TaskWait(kDoorWait, 0, 0.2f);
  // The tasks run in this order: the approach must have ended before the door is opened, and the
  // wait comes after the opening.
  for (Task* task : std::initializer_list<Task*>{finished, open, wait}) {
    task->SetOwner(pawn);
    tasks->Append(task);
  }
  return kDoorHandled;
}

// Builds a hull round the corners, widened by the margin and laid at the given height, and looks
// for a way along it. The outline list is static to reuse its memory, so it is cleared first.
// False means that no way round was found.
bool SearchOutline(NewAI* pawn, const std::vector<vec3>& corners, float margin, float height, const vec3& from,
                   const vec3& target, const std::vector<IControlObject*>& ignored, std::vector<vec3>& path) {
  static std::vector<vec3> outline;
  outline.clear();
  BuildConvexHullXZ(corners, outline, margin, kOutlineSpacing, true, height);
  return FindPathAroundOutline(pawn, from, target, outline, path, ignored);
}

}  // namespace

// ---- what counts as an obstacle ----

void InitObstacleShrinkTable() {
  std::map<std::string, float>& table = ObstacleShrinkTable();
  if (!table.empty()) return;
  table = {{"tree_fir_a.msh", 0.2f},     {"tree_fir_b.msh", 0.125f}, {"tree_double.msh", 0.125f},
                           {"treelinden.msh", 0.2f},     {"tree_spruce_c.msh", 0.2f}, {"oak.msh", 0.4f},
                           {"elm.msh", 0.125f},          {"well_a.msh", 0.25f},       {"well_b.msh", 0.25f}};
}

// The level's static box of that id: what its traces hit.
const SSimpleObject* FindSimpleBox(ILevel* level, int simpleId) {
  // Id 0 stands for no static box, here and in the other functions that take a simpleId.
  if (!level || simpleId == 0) return nullptr;
  for (const SSimpleObject& box : level->GetSimpleObjectBoxes())
    if (box.id == simpleId) return &box;
  return nullptr;
}

// Finds the box by its id, then the first placed instance whose position lies inside that box, and
// looks its mesh name up in the table. A missing box, no instance inside or a mesh without an
// entry gives 1, which leaves the box at full size.
float GetObstacleShrinkFactor(AIController* controller, int simpleId) {
  InitObstacleShrinkTable();
  ILevel* level = AvoidLevelOf(controller);
  const SSimpleObject* box = FindSimpleBox(level, simpleId);
  const ISimpleObjects* statics = level ? level->GetSimpleObjects() : nullptr;
  if (!box || !statics) return 1.0f;
  // The box stands for the placed mesh standing inside it.
  const vec3 middle = (box->boxMin + box->boxMax) * 0.5f;
  const vec3 half = (box->boxMax - box->boxMin) * 0.5f;
  // Instances are numbered from 1, so the count itself is the last valid number.
  for (int instance = 1; instance <= statics->GetInstanceCount(); ++instance) {
    vec3 position, forward;
    if (!statics->GetInstanceTransform(instance, position, forward)) continue;
    if (!vec3::IsWithinBox(position - middle, half)) continue;
    const char* mesh = statics->GetMeshName(statics->GetInstanceMeshIndex(instance));
    const std::map<std::string, float>& table = ObstacleShrinkTable();
    const auto found = mesh ? table.find(mesh) : table.end();
    // The first instance inside the box decides, even when its mesh has no entry; later instances
    // are not looked at.
    return found == table.end() ? 1.0f : found->second;
  }
  return 1.0f;
}

// An unknown id yields two zero vectors, a box without width, which IsLargeObstacle then takes as
// not large.
void GetSimpleObjectObstacleBox(vec3& minimum, vec3& maximum, AIController* controller, int simpleId) {
  const SSimpleObject* box = FindSimpleBox(AvoidLevelOf(controller), simpleId);
  if (!box) {
    minimum = maximum = vec3();
    return;
  }
  minimum = box->boxMin;
  maximum = box->boxMax;
  const float factor = GetObstacleShrinkFactor(controller, simpleId);
  if (factor == 1.0f) return;
  const vec3 middle = (minimum + maximum) * 0.5f;
  const float half = (maximum - middle).Length();
  // Both corners move toward the middle along the diagonal, so the proportions stay: half sizes of
  // (50, 100, 50) with a factor of 0.2 become (10, 20, 10).
  minimum = middle + NormalisedCopy(minimum - middle) * (half * factor);
  maximum = middle + NormalisedCopy(maximum - middle) * (half * factor);
}

bool HasObstacleAttribute(ILevel* level, int simpleId) {
  return level && simpleId != 0 && (level->GetSimpleObjectFlags(simpleId) & kObstacleAttribute) != 0;
}

// Horses, doors and trees with the obstacle attribute count, provided their collision flag is set;
// other objects do not start a detour. PlanDetourAroundNearbyObstacles picks its objects by a
// different test, so its outline can include things this one refuses.
bool IsAvoidableObject(const IControlObject* object) {
  if (!object || !object->IsFlagSet(kControlFlagCollision)) return false;
  if (dynamic_cast<const IHorse*>(object)) return true;
  // A door in the way is opened rather than walked round: it must count.
  if (dynamic_cast<const DoorRequiredUse*>(object)) return true;
  if (IsObjectOfClass(object, "AIVisBarrier") || IsObjectOfClass(object, "Barrier")) return false;
  const auto* tree = dynamic_cast<const PhysicsTree*>(object);
  return tree && (tree->GetTreeFlags() & kObstacleAttribute) != 0;
}

// When the hit names an object, that object alone decides; the static box's attribute is read just
// for hits without one.
bool IsAvoidableHit(const SCollision& hit, ILevel* level) {
  if (hit.object) return IsAvoidableObject(hit.object);
  return hit.simpleObjectId != 0 && HasObstacleAttribute(level, hit.simpleObjectId);
}

bool IsTargetInFront(AIController* controller, const vec3& point) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  return pawn && CosAngleXZ(point - pawn->GetWorldPosition(), pawn->GetForwardVector()) > 0.0f;
}

// A point exactly to the side has a cosine of 0 and is neither behind here nor in front for
// IsTargetInFront.
bool IsBehindPawn(const NewAI* pawn, const vec3& point) {
  return pawn && CosAngleXZ(point - pawn->GetWorldPosition(), pawn->GetForwardVector()) < 0.0f;
}

// Objects are measured by their local mesh extents, static boxes after shrinking: a box 800 wide
// with a factor of 0.125 counts as 100. Height plays no part, and with neither object nor id the
// answer is false.
bool IsLargeObstacle(const IControlObject* object, AIController* controller, int simpleId) {
  vec3 minimum, maximum;
  if (object) {
    object->GetMeshExtentsLocal(minimum, maximum);
  } else if (simpleId != 0) {
    GetSimpleObjectObstacleBox(minimum, maximum, controller, simpleId);
  } else {
    return false;
  }
  return maximum.x - minimum.x > kLargeObstacleWidth || maximum.z - minimum.z > kLargeObstacleWidth;
}

// ---- the planners ----

vec3& SnapToGround(vec3& out, const vec3& point, AIController* controller, const vec3& reference) {
  ILevel* level = AvoidLevelOf(controller);
  const float underReference = level ? level->TerrainHeight(reference.x, reference.z) : 0.0f;
  if (std::fabs(reference.y - underReference) <= kGroundSnapReach) {
    out = vec3(point.x, level ? level->TerrainHeight(point.x, point.z) : point.y, point.z);
  } else {
    out = vec3(point.x, reference.y, point.z);
  }
  return out;
}

// Doors go to PlanDoor; other objects and static boxes get an outline to walk along. The object
// takes precedence over simpleId. With a null task list the function appends nothing and just
// reports whether a way exists.
int PlanDetourAroundObject(IControlObject* object, AIController* controller, const vec3& pawnPos, const vec3& target,
                           int simpleId, bool retry, OwnedPtrVector* tasks) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return kNothingPlanned;
  if (auto* door = dynamic_cast<DoorRequiredUse*>(object)) return PlanDoor(*door, pawn, tasks);
  // Kept between calls to reuse their memory, so both must be emptied before use or an earlier
  // obstacle's points would join this one's.
  static std::vector<vec3> corners, path;
  corners.clear();
  path.clear();
  if (object) {
    const std::vector<IControlObject*> one = {object};
    CollectPawnBoxCorners(corners, one);
    // A horse's outline hugs it: it moves off on its own.
    const float margin = dynamic_cast<IHorse*>(object) ? -kOutlineMargin : kOutlineMargin;
    if (!SearchOutline(pawn, corners, margin, object->GetWorldPosition().y, pawnPos, target, one, path))
      return kNothingPlanned;
  } else if (simpleId != 0) {
    vec3 minimum, maximum;
    GetSimpleObjectObstacleBox(minimum, maximum, controller, simpleId);
    for (const vec3& corner : GetBoxCorners(MakeExtents(maximum, minimum))) corners.push_back(corner);
    // The outline lies on the ground the box stands on.
    if (!SearchOutline(pawn, corners, kOutlineMargin, minimum.y, pawnPos, target, {}, path)) return kNothingPlanned;
  } else {
    return kTasksPlanned;
  }
  if (!tasks) return kTasksPlanned;
  QueueAlongPath(pawn, path, target, kDetourArrival, retry, *tasks);
  return kTasksPlanned;
}

// Wraps one hull round the smaller blocking objects near the pawn, for when going round the single
// obstacle has failed. An empty selection returns kNothingPlanned, which sends ResolveBlockedPath
// on to the sidestep.
int PlanDetourAroundNearbyObstacles(AIController* controller, const vec3& pawnPos, const vec3& target, bool retry,
                                    OwnedPtrVector& tasks) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  ILevel* level = AvoidLevelOf(controller);
  CRTTI* models = FindGameClass("ModelObject");
  if (!pawn || !level || !models) return kNothingPlanned;
  // Dividing by the square root of 3 turns the distance to a cube's corner into half its side: 400
  // gives about 231.
  const float half = kNearbyReach / std::sqrt(3.0f);
  const vec3 reach(half, half, half);
  static std::vector<IControlObject*> kept;
  kept.clear();
  for (IGSObject* found : level->FindObjectsInExtents(models, pawnPos - reach, pawnPos + reach)) {
    auto* object = dynamic_cast<IControlObject*>(found);
    if (!object || object == pawn || (object->GetFlags() & kNoAvoidanceFlag) != 0) continue;
    // One outline encloses whatever is kept, so a single wide object would push it far out. Light
    // objects are left out too.
    if (IsLargeObstacle(object, controller, 0) || IsLightObject(object)) continue;
    if (!IsBlockingObject(object) || dynamic_cast<PhysicsTree*>(object) || IsObjectOfClass(object, "Barrier")) continue;
    kept.push_back(object);
  }
  if (kept.empty()) return kNothingPlanned;
  static std::vector<vec3> corners, path;
  corners.clear();
  path.clear();
  const float height = CollectPawnBoxCorners(corners, kept);
  if (!SearchOutline(pawn, corners, kOutlineMargin, height, pawnPos, target, kept, path)) return kNothingPlanned;
  QueueAlongPath(pawn, path, target, pawn->IsMounted() ? kMountedDetourArrival : kDetourArrival, retry, tasks);
  return kTasksPlanned;
}

// Tries six turns off the given direction on rings of 100, 200 and 500 round the start. A point
// with a clear line to the target is preferred to one without, and among equals the one nearer the
// target wins. `out` is written only when a point is found.
bool FindSidestepPoint(const vec3& start, AIController* controller, const vec3& direction, const vec3& target,
                       vec3& out) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return false;
  std::array<bool, kSidestepTurns.size()> enabled{};
  enabled.fill(true);
  bool found = false, bestBlocked = false;
  float bestDistance = -1.0f, bestRadius = 0.0f;
  vec3 best;
  const vec3 raised = start + vec3(0.0f, 5.0f, 0.0f);
  for (const float radius : kSidestepRadii) {
    // A wider ring is tried while the best point so far is not behind the pawn; once it is, the
    // search ends with that point.
    if (found && radius > bestRadius && IsBehindPawn(pawn, best)) break;
    for (size_t i = 0; i < kSidestepTurns.size(); ++i) {
      if (!enabled[i]) continue;
      vec3 candidate;
      SnapToGround(candidate, raised + TurnedAboutY(direction, kSidestepTurns[i]) * radius, controller, target);
      if (IsSegmentBlocked(candidate, controller, raised, 0.0f)) {
        // What blocks the way at one radius also lies on the longer way in the same direction, so
        // the turn is dropped for the wider rings: a wall 80 away at 45 degrees rules out 100, 200
        // and 500.
        enabled[i] = false;
        continue;
      }
      SCollision hit{};
      float hitDistance = -1.0f;
      const bool blocked = TestLineBlocked(controller, target, &hit, &hitDistance, candidate, pawn, kSidestepLineReach,
                                           kSidestepLineHalfWidth);
      // A hit at 200 or less rejects this point alone; the turn stays enabled, so a wider ring may
      // still use it.
      if (blocked && hitDistance <= kSidestepNearHit) continue;
      const float distance = Dot(target - candidate, target - candidate);
      const bool nearer = distance < bestDistance;
      // The first point is taken as it is. After that a nearer one wins unless it would trade a
      // clear line for a blocked one, and a farther one wins only by being clear where the best is
      // blocked. With squared distances, a clear point at 160000 replaces a blocked one at 90000,
      // but a blocked point at 40000 does not replace a clear one.
      const bool take = !found || (nearer && !(blocked && !bestBlocked)) || (!nearer && !blocked && bestBlocked);
      if (!take) continue;
      found = true;
      best = candidate;
      bestDistance = distance;
      bestBlocked = blocked;
      bestRadius = radius;
    }
  }
  if (found) out = best;
  return found;
}

// Plans one leg and no more; the cloned walk that RunStages queues behind it then heads for the
// target from the new spot.
int PlanSidestep(const vec3& target, const vec3& start, AIController* controller, OwnedPtrVector& tasks) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return kNothingPlanned;
  vec3 point;
  if (!FindSidestepPoint(start, controller, NormalisedCopy(target - start), target, point)) return kNothingPlanned;
  SnapToGround(point, point, controller, target);
  tasks.Append(MakeGoTo(pawn, point, target, kSidestepArrival, true, false, true));
  return kTasksPlanned;
}

namespace {

// A plan ends the avoidance and restarts the stuck measure; no way found
// falls through to the next, coarser stage.
int SettleStage(int result, int nextStage, FightData& fight, int& stage) {
  if (result == kNothingPlanned) {
    stage = nextStage;
  } else {
    fight.m_fProgressAnchorTime = -1.0f;
    stage = kStageNone;
  }
  return result;
}

}  // namespace

// Runs one stage per call. The controller must have a pawn and fight data, which
// UpdateObstacleAvoidance has tested before it gets here.
int ResolveBlockedPath(AIController* controller, const SCollision& hit, float obstacleDistance, const vec3& target,
                       bool retry, OwnedPtrVector& tasks) {
  NewAI* pawn = controller->GetPawn();
  FightData* fight = controller->GetFightData();
  const vec3 position = pawn->GetWorldPosition();
  // A reference, so what SettleStage writes stays in the controller and decides where the next
  // call continues.
  int& stage = controller->m_AvoidanceStage;
  if (stage == kStageObject) {
    // Too soon after the last detour the stage is left as it is, so the next call comes back here
    // with the same stored hit instead of tracing again.
    if (AvoidClock(controller) - fight->m_fLastDetourTime < kDetourRetryPeriod) return kStillWaiting;
    fight->m_fLastDetourTime = AvoidClock(controller);
    if (!hit.object && hit.simpleObjectId == 0) return kNothingPlanned;
    return SettleStage(PlanDetourAroundObject(hit.object, controller, position, target, hit.simpleObjectId, retry,
                                              &tasks),
                       kStageNearby, *fight, stage);
  }
  if (stage == kStageNearby)
    return SettleStage(PlanDetourAroundNearbyObstacles(controller, position, target, retry, tasks), kStageSidestep,
                       *fight, stage);
  // The sidestep is measured from 70 short of the obstacle on the line to the target. An obstacle
  // at 150 puts the start 80 ahead of the pawn; one at 40 puts it 30 behind.
  const vec3 start = position + NormalisedCopy(target - position) * (obstacleDistance - kSidestepBackOff);
  // This is the last stage, so it is cleared before planning: whatever the result, the next check
  // traces afresh.
  stage = kStageNone;
  return PlanSidestep(target, start, controller, tasks);
}

// ---- the check of the walking tasks ----

namespace {

// `hit` means the trace struck something, `counts` that the thing struck is worth avoiding. The
// distance runs from the trace's own start and is what the entries are compared by.
struct ObstacleEntry {
  bool hit = false;
  bool counts = false;
  float distance = 0.0f;
  SCollision record{};
};

bool RunStages(AIController* controller, const vec3& target) {
  static OwnedPtrVector planned;
  planned.m_bKeepItems = true;
  planned.Clear();
  ResolveBlockedPath(controller, controller->m_ObstacleHit, controller->m_ObstacleDistance, target,
                     controller->m_ObstacleRetry, planned);
  // The result code is not read. An empty list covers waiting, no way found and a door that needs
  // no tasks, and in those cases the earlier answer stands.
  if (planned.Empty()) return controller->m_Avoiding;
  std::vector<Task*> handed;
  while (Task* task = planned.PopFront()) handed.push_back(task);
  Task* current = controller->GetCurrentTask();
  // The walk must resume after the detour, so a copy of it goes last: with legs A and B the order
  // becomes current task, A, B, copy.
  if (Task* resumed = current ? current->Clone() : nullptr) {
    resumed->SetOwner(controller->GetPawn());
    handed.push_back(resumed);
  }
  controller->InsertTasksAfter(current, handed);
  if (!current) {
    for (Task* task : handed) controller->GetTasks().InsertAt(task, controller->GetTasks().Size());
  }
  controller->m_Avoiding = true;
  controller->OnNotice(AIController::kNoticeObstacleAvoiding);
  return true;
}

}  // namespace

// Returns whether the pawn is on a detour. The call that discovers an obstacle still returns
// false, since it stores the hit and leaves the planning to the next call.
bool UpdateObstacleAvoidance(AIController* controller, const vec3& target, bool ignoreAI) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn || !controller->GetFightData()) return false;
  ProfileScope profile(GetWorldQueryProfileCounter());
  if (!pawn->bCanAvoidObstacles || !pawn->CanMoveNow()) {
    controller->m_Avoiding = false;
    return false;
  }
  // A pending stage comes before the timer and the traces, so planning goes on with the stored hit
  // and is not delayed by the check interval.
  if (controller->m_AvoidanceStage != kStageNone) return RunStages(controller, target);
  const float speed = std::max(std::fabs(pawn->GetKeptSpeed()), 0.1f);
  // Checks are spaced by about 20 units of travel: a speed of 200 asks for one every 0.1 seconds.
  // The floor of 0.1 on the speed avoids a division by zero, and the cap keeps a nearly still pawn
  // checking.
  const float interval = std::min(20.0f / speed, kMaxCheckInterval);
  const float now = AvoidClock(controller);
  if (now - controller->m_LastAvoidanceCheck < interval) return controller->m_Avoiding;
  controller->m_LastAvoidanceCheck = now;
  // From here on the flag must be earned again: it stays true from a planned detour until the next
  // full check.
  controller->m_Avoiding = false;
  if (!pawn->OdePhysicsBind()) return false;
  FillIgnoreList(pawn);
  const vec3 position = pawn->GetWorldPosition();
  // A zero destination means that none is set, so the pawn looks where it faces.
  vec3 direction = pawn->GetDestination() == vec3() ? pawn->GetForwardVector() : target - position;
  direction.Normalize();
  // Nothing past the target matters: with the target 120 away the forward traces reach 120 and the
  // side ones 84.
  const float reach = std::min(kMaxLookAhead, vec3::DistanceXZ(position, target));
  const vec3 low = position + vec3(0.0f, 1.0f, 0.0f);
  const vec3 high = position + vec3(0.0f, 6.0f, 0.0f);
  // The order matters, because the first two are read again by index as `knee` and `chest`. The
  // side traces and the rising one just add candidates for the nearest obstacle.
  const std::array<std::pair<vec3, vec3>, 5> traces = {{
      {low, low + direction * reach},
      {high, high + direction * reach},
      {low, low + TurnedAboutY(direction, kSideTraceAngle) * (kSideTraceShare * reach)},
      {low, low + TurnedAboutY(direction, -kSideTraceAngle) * (kSideTraceShare * reach)},
      {low, low + direction * reach + vec3(0.0f, kOverheadRise, 0.0f)},
  }};
  // One slot for each of the five traces and a sixth for the reported bump.
  std::array<ObstacleEntry, 6> entries{};
  const std::span<IControlObject* const> ignored(g_AvoidIgnoreList);
  for (size_t i = 0; i < traces.size(); ++i) {
    vec3 end = traces[i].second;
    ObstacleEntry& entry = entries[i];
    entry.hit = RaytraceIgnoring(ignored, traces[i].first, end, kAvoidTraceFlags, &entry.record, kAvoidTraceWord,
                                 kAvoidTraceKind);
    if (entry.hit) entry.distance = (entry.record.position - traces[i].first).Length();
  }
  // A bump the walk itself reported a moment ago counts as a hit at the feet.
  const NewAIData* data = pawn->GetAIData();
  if (data && data->LastContact.other && now - data->LastContact.time <= kBumpMemory) {
    ObstacleEntry& bump = entries[5];
    bump.hit = true;
    bump.distance = 0.0f;
    bump.record.object = dynamic_cast<IControlObject*>(data->LastContact.other);
    bump.record.position = position;
    bump.record.normal = data->LastContact.normal;
  }
  ILevel* level = AvoidLevelOf(controller);
  bool anyHit = false, pawnInWay = false;
  for (ObstacleEntry& entry : entries) {
    anyHit = anyHit || entry.hit;
    entry.counts = entry.hit && IsAvoidableHit(entry.record, level);
    if (entry.counts && IsObjectOfClass(entry.record.object, "Pawn")) pawnInWay = true;
  }
  if (!anyHit) return false;
  const bool pushing = pawn->GetKeptSpeed() > kPushingPace;
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const ObstacleEntry& entry = entries[static_cast<size_t>(i)];
    if (!entry.counts) continue;
    const IControlObject* object = entry.record.object;
    if (ignoreAI && dynamic_cast<const NewAI*>(object)) continue;
    if (IsObjectOfClass(object, "Ramp")) continue;
    if (pushing && IsLightObject(object)) continue;
    // The comparison is strict, so the earlier entry keeps a tie. A counted bump has distance 0
    // and therefore beats traces that hit farther off.
    if (chosen < 0 || entry.distance < entries[static_cast<size_t>(chosen)].distance) chosen = i;
  }
  if (chosen < 0) return false;
  const ObstacleEntry& obstacle = entries[static_cast<size_t>(chosen)];
  const ObstacleEntry& knee = entries[0];
  const ObstacleEntry& chest = entries[1];
  const float toTarget = (target - position).Length();
  // An obstacle beyond the target, or less than 20 short of it, does not stop the pawn from
  // arriving: with the target at 100, a hit at 85 is ignored.
  if (toTarget - kBeyondTargetMargin < obstacle.distance) return false;
  if (!pawnInWay && knee.counts && knee.distance < kLowObstacleReach && knee.record.simpleObjectId == 0 &&
      !chest.counts && IsTargetInFront(controller, target)) {
    // Something knee-high: climbed over, never walked round.
    const vec3 over = low + vec3(0.0f, kStepUpHeight, 0.0f);
    // Looks 56 above the pawn's position and 50 past the hit, so a hit at 60 is checked out to
    // 110. The step-up plays when that line is free; with or without it, no detour starts.
    if (!RaytestIgnoringList(ignored, over, over + direction * (knee.distance + kOutlineMargin), 0, 0)) {
      pawn->PlayAnimByIndex(kStepUpAnimation, 1, true, -1, "", 0.0f, true, 1.0f);
      controller->GetFightData()->m_bNodeChanged = false;
    }
    return false;
  }
  // A low obstacle still more than 90 away is left for a later check, when the pawn is close
  // enough for the step-up test above.
  if (knee.counts && knee.distance > kLowObstacleReach && !chest.counts) return false;
  if (IsLargeObstacle(obstacle.record.object, controller, obstacle.record.simpleObjectId) ||
      controller->m_AvoidanceOff)
    return false;
  // Handed down to the detour legs as their m_ApproachRetry; it is false for a StationaryCannon
  // and true for other obstacles.
  controller->m_ObstacleRetry = !IsObjectOfClass(obstacle.record.object, "StationaryCannon");
  controller->m_ObstacleHit = obstacle.record;
  controller->m_ObstacleDistance = obstacle.distance;
  // Setting the stage is what makes the next call plan, so the hit, the distance and the retry
  // flag it works from are stored before it.
  controller->m_AvoidanceStage = kStageObject;
  return false;
}
