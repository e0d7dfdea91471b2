// Way tests, box corners and obstacle outlines of the world queries.
#include <cfloat>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

namespace {

constexpr uint8_t kWayTraceKind = 255;
constexpr float kWaySideOffset = 30.0f;
constexpr float kWayLift = 50.0f;
constexpr float kWayClearance = 150.0f;
constexpr float kPawnBoxSize = 70.0f;

// Judges what a ray struck: an object by IsBlockingObject, a simple object by its blocking flag. A
// hit that names neither always counts. The collision flags cleared for the trace are set again by
// the time this runs.
bool IsCountedWayHit(const SCollision& hit) {
  if (hit.object) return IsBlockingObject(hit.object);
  return hit.simpleObjectId == 0 || IsSimpleObjectBlocking(hit.simpleObjectId);
}

bool IsPawnObject(const IControlObject* object) {
  const auto* gameObject = dynamic_cast<const GameObject*>(object ? object->GetGSObject() : nullptr);
  return gameObject && gameObject->IsPawn();
}

// There is no fallback to the current level here, unlike in GetGroundPosition.
ILevel* HullLevel() {
  GameObject* object = GetWorldQueryObject();
  return object ? object->GetLevel() : nullptr;
}

}  // namespace

// Casts three parallel rays, 30 to either side and one in the middle, all lifted by 50, and keeps
// the shortest counted hit. The objects to ignore come from the shared list, so SetWayIgnoreList
// must run first.
float GetWayHitDistance(const vec3& start, const vec3& direction, float distance) {
  const std::vector<IControlObject*> ignored = GetWayIgnoreList();
  const vec3 side = Cross(direction, vec3(0.0f, 1.0f, 0.0f));
  const vec3 lift(0.0f, kWayLift, 0.0f);
  float result = -1.0f;
  bool counted = false;
  for (const float offset : {-kWaySideOffset, 0.0f, kWaySideOffset}) {
    const vec3 from = start + side * offset + lift;
    vec3 to = start + direction * distance + side * offset + lift;
    SCollision hit;
    if (!RaytraceIgnoring(ignored, from, to, 0, &hit, 512, kWayTraceKind)) continue;
    if (!IsCountedWayHit(hit)) continue;
    // A hit has moved `to` to the point struck, so this is the free length of the ray.
    const float hitDistance = (to - from).Length();
    // The first counted hit replaces the -1, which would otherwise win every comparison. With
    // counted hits at 80, 60 and 70 the result goes from 80 to 60 and stays there.
    if (!counted || (hitDistance < result && hitDistance < distance)) result = hitDistance;
    counted = true;
  }
  return result;
}

bool IsWayBlocked(const vec3& start, const vec3& target, IControlObject* ignored) {
  IControlObject* const list[1] = {ignored};
  // The shared list is replaced and stays set after the call. GetWayHitDistance reads it, so this
  // has to come before that call.
  SetWayIgnoreList(list);
  vec3 direction = target - start;
  const float distance = direction.Length();
  direction.Normalize();
  if (GetWayHitDistance(start, direction, distance) > 0.0f) return true;

  const float x = direction.x, y = direction.y, z = direction.z;
  const vec3 up = vec3(z * y - x * y, x * x + z * z, -z * y - x * y) * kWayClearance;
  const std::vector<IControlObject*> ignoredNow = GetWayIgnoreList();
  vec3 end = target + up;
  // One ray rises from the start to the raised target, and the next runs with both ends raised.
  // Both take any hit as blocking, without the IsCountedWayHit test.
  if (RaytraceIgnoring(ignoredNow, start, end, 0, nullptr, 256, kWayTraceKind)) return true;
  end = target + up;
  return RaytraceIgnoring(ignoredNow, start + up, end, 0, nullptr, 256, kWayTraceKind);
}

std::array<vec3, 8> GetPawnBoxCornersWorld(const IControlObject* object) {
  std::array<vec3, 8> corners{};
  if (!object) return corners;
  vec3 minimum, maximum;
  object->GetMeshExtentsLocal(minimum, maximum);
  if (IsPawnObject(object)) {
    // Pawns bend and crouch; a fixed footprint keeps their outline steady.
    for (vec3* extent : {&minimum, &maximum}) {
      // Height is dropped before the length is set, so both extents lie flat, 70 from the local
      // origin. An extent of (3, 180, 4) becomes (3, 0, 4), then (0.6, 0, 0.8), then (42, 0, 56).
      extent->y = 0.0f;
      extent->Normalize();
      *extent *= kPawnBoxSize;
    }
  }
  corners = GetBoxCorners(MakeExtents(maximum, minimum));
  for (vec3& corner : corners) corner = object->PointLocalToWorld(corner);
  return corners;
}

// Corners are added behind what `out` already holds, but the lowest height covers only those added
// by this call.
float CollectPawnBoxCorners(std::vector<vec3>& out, const std::vector<IControlObject*>& objects) {
  float lowest = FLT_MAX;
  for (const IControlObject* object : objects) {
    if (!object) continue;
    for (const vec3& corner : GetPawnBoxCornersWorld(object)) {
      out.push_back(corner);
      if (corner.y < lowest) lowest = corner.y;
    }
  }
  // FLT_MAX still standing means no corner was seen.
  return lowest == FLT_MAX ? 0.0f : lowest;
}

void BuildConvexHullXZ(const std::vector<vec3>& points, std::vector<vec3>& out, float inset, float mergeRadius,
                       bool snap, float referenceHeight) {
  WrapConvexHullXZ(points, out, inset, mergeRadius);
  if (!snap) return;
  ILevel* level = HullLevel();
  for (vec3& point : out) {
    // Without a world-query object the ground counts as 0.
    const float ground = level ? level->TerrainHeight(point.x, point.z) : 0.0f;
    // With ground at 100, a reference of 125 puts the point at 130, while one of 110 is too close
    // and gives 105.
    const bool referenceAbove = referenceHeight >= ground && referenceHeight - ground >= 20.0f;
    point.y = (referenceAbove ? referenceHeight : ground) + 5.0f;
  }
}
