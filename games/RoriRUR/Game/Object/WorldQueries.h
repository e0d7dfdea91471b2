#pragma once
// The questions AI, vehicles and level objects ask the world: traces that
// ignore some objects, the ground and the water surface under a point, whether
// the way between two points is blocked, the corners of an object's box and
// the convex outline of obstacles. Every trace goes through the level's
// world-query object; without one, traces hit nothing.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/Math/WorldGeometry.h"
#include "platform/engine/physics/collision_world.h"

class GameObject;
class IControlObject;
class ILevel;

// What the blocking test needs of a physics tree (a world object): its flag
// word and the mesh elements that stay solid when the rest of it bends.
class IPhysicsTreeSolidity {
 public:
  static constexpr uint32_t kFlagSolid = 0x4;
  virtual ~IPhysicsTreeSolidity() = default;
  virtual uint32_t GetTreeFlags() const = 0;
  virtual bool IsSolidElement(int element) const = 0;
};

namespace WorldQuery {
// Trace flag: a hit on a bending part of a physics tree counts as no hit.
inline constexpr uint32_t kTraceSolidTreesOnly = 0x40;
// Simple-object flag: the box blocks the way.
inline constexpr uint32_t kSimpleObjectBlocking = 0x4;
// Objects an ignore list can hold; further entries are not ignored.
inline constexpr size_t kMaxIgnoredObjects = 256;
// Steps of 50 units the water-surface search climbs at most.
inline constexpr int kMaxWaterSteps = 4096;
}  // namespace WorldQuery

// Opens an engine profiler section for its lifetime.
class ProfileScope {
 public:
  explicit ProfileScope(int counter);
  ~ProfileScope();
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  int counter_;
};

// The engine's profiler counter of the world queries.
int GetWorldQueryProfileCounter();

// The level module sets the object when a level starts and clears it when the
// level ends. Kept by engine id, so a deleted object reads as none.
void SetWorldQueryObject(GameObject* object);
GameObject* GetWorldQueryObject();

// The ignore list of the way tests; IsWayBlocked sets it. Kept by engine id.
void SetWayIgnoreList(std::span<IControlObject* const> objects);
std::vector<IControlObject*> GetWayIgnoreList();

bool RaytraceIgnoring(std::span<IControlObject* const> ignored, const vec3& from, vec3& to, uint32_t flags,
                      SCollision* out, int trailingWord, uint8_t leadingByte);
bool RaytestIgnoring(IControlObject* ignored, const vec3& from, const vec3& to, uint32_t flags);
bool RaytestIgnoringList(std::span<IControlObject* const> ignored, const vec3& from, const vec3& to,
                         uint32_t flags, int lastWord);

bool IsBlockingObject(const IControlObject* object);
bool IsSimpleObjectBlocking(int simpleObjectId);
bool HasTimeElapsed(float start, float duration);

vec3 GetGroundPosition(const vec3& point);
float GetWaterSurfaceHeight(const vec3& point);
// The distance to the nearest blocking hit along the way, -1 when none.
float GetWayHitDistance(const vec3& start, const vec3& direction, float distance);
bool IsWayBlocked(const vec3& start, const vec3& target, IControlObject* ignored);

std::array<vec3, 8> GetPawnBoxCornersWorld(const IControlObject* object);
// Appends every object's world corners; the smallest corner height, 0 when
// no corner was added.
float CollectPawnBoxCorners(std::vector<vec3>& out, const std::vector<IControlObject*>& objects);
// The outline of WrapConvexHullXZ; with `snap` every point is put on the
// ground (or at `referenceHeight` when that stands 20 or more above it) and
// raised by 5.
void BuildConvexHullXZ(const std::vector<vec3>& points, std::vector<vec3>& out, float inset, float mergeRadius,
                       bool snap, float referenceHeight);
