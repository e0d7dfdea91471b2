// World queries every game object may make: traces past one control object
// and the water surface of its level.

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"

namespace {

// The trace kind the game's object traces use; the world sees the same geometry for every kind.
constexpr uint8_t kGameObjectTraceKind = 23;

}  // namespace

bool GameObject::RaytraceIgnoring(const IControlObject* ignored, const vec3& from, const vec3& to,
                                  SCollision* record) const {
  ILevel* level = GetLevel();
  if (!level) return false;
  vec3 end = to;
  return level->Raytrace(kGameObjectTraceKind, record, from, end, kTraceControlObjects | kTraceStatic, ignored, 0,
                         0);
}

bool GameObject::ClipToWaterSurface(const IGSObject* object, vec3& lower, const vec3& upper, SCollision* record) {
  const ILevel* level = object ? object->GetLevel() : nullptr;
  if (!level || !level->HasWater()) return false;
  const float water = level->GetWaterLevel();
  if (!(upper.y > water) || !(lower.y <= water)) return false;
  // The denominator is below zero here: the upper end is strictly above the lower.
  const float t = (water - upper.y) / (lower.y - upper.y);
  const vec3 crossing = upper + (lower - upper) * t;
  lower = crossing;
  if (record) {
    *record = SCollision{};
    record->position = crossing;
    record->normal = vec3(0.0f, 1.0f, 0.0f);
    record->distance = (crossing - upper).Length();
    record->water = true;
  }
  return true;
}
