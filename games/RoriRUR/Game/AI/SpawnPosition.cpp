#include "games/RoriRUR/Game/AI/SpawnPosition.h"

#include "foundation/Math/MathHelpers.h"

#include <cmath>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

namespace spawn_position {

// The trace words the AI's look-back test has always used: solid parts of
// trees only, both object layers, every kind.
constexpr uint32_t kViewTraceFlags = 64 | 768;
constexpr int kViewTraceWord = 239;

namespace {

vec3 ReferencePosition(IControlObject* observer) {
  if (const auto* control = dynamic_cast<const ControlObject*>(observer)) return control->GetReferencePosition(false);
  return observer->GetWorldPosition();
}

bool AnyModelNear(const IControlObject* observer, const vec3& point) {
  const auto* object = dynamic_cast<const IGSObject*>(observer);
  const ILevel* level = object ? object->GetLevel() : nullptr;
  if (!level) return false;
  // A hidden AI waiting for its turn is not in the world yet, so it keeps no
  // one from the place (the AI spawned at its own spot most of all).
  for (IGSObject* near : level->FindObjectsInRadius(&ModelObject::s_RTTI, point, kClearRadius)) {
    if (near && near->IsActiveOnModule()) return true;
  }
  return false;
}

}  // namespace
}  // namespace spawn_position

bool CheckSpawnPosition(IControlObject* observer, const vec3& point, float minimum, float maximum) {
  namespace sp = spawn_position;
  if (!observer) return true;
  const vec3 offset = point - observer->GetWorldPosition();
  const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  if (!(distance >= minimum && distance <= maximum)) return false;
  if (sp::AnyModelNear(observer, point)) return false;
  const vec3 above = point + vec3(0.0f, sp::kViewHeight, 0.0f);
  const vec3 reference = sp::ReferencePosition(observer);
  const float c = ::CosAngleXZ(above - reference, observer->GetForwardVector());
  if (c > sp::kBehind && c < sp::kInFront) return true;
  if (c >= sp::kInFront) return false;
  return RaytestIgnoring(observer, above, reference, sp::kViewTraceFlags);
}
