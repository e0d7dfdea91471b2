// A shot's wake: a short-lived force along the segment the shot flew, which
// pushes the bodies it passes close by away from its line.
#include <algorithm>
#include <cmath>

#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

vec3 SegmentForceClosest(const vec3& from, const vec3& to, const vec3& point) {
  const vec3 span = to - from;
  const float length2 = span.x * span.x + span.y * span.y + span.z * span.z;
  if (!(length2 > 0.0f)) return from;
  const vec3 rel = point - from;
  const float t = std::clamp((rel.x * span.x + rel.y * span.y + rel.z * span.z) / length2, 0.0f, 1.0f);
  return from + span * t;
}

}  // namespace

void ILevel::CreateSegmentForceGenerator(const vec3& from, const vec3& to, float radius, float strength,
                                         float lifetime, int flags) {
  const double now = GetTime();
  segmentForces_.erase(std::remove_if(segmentForces_.begin(), segmentForces_.end(),
                                      [now](const SSegmentForce& force) { return force.endTime < now; }),
                       segmentForces_.end());
  SSegmentForce force;
  force.from = from;
  force.to = to;
  force.radius = radius;
  force.strength = strength;
  force.lifetime = lifetime;
  force.endTime = now + lifetime;
  force.flags = flags;
  segmentForces_.push_back(force);
  if (!(radius > 0.0f) || strength == 0.0f) return;
  // The bodies the segment passes within its radius take the push at once:
  // stronger the closer they are to the line.
  const vec3 middle = (from + to) * 0.5f;
  const float reach = (to - from).Length() * 0.5f + radius;
  for (IGSObject* object : FindObjectsInRadius(IControlObject::GetNativeClass(), middle, reach)) {
    auto* body = dynamic_cast<IControlObject*>(object);
    if (!body || !body->HasPhysicsBind()) continue;
    const vec3 where = body->GetWorldPosition();
    const vec3 away = where - SegmentForceClosest(from, to, where);
    const float distance = away.Length();
    if (distance > radius || !(distance > 0.0f)) continue;
    IOdePhysicsBind* bind = body->OdePhysicsBind();
    if (!bind || !bind->HasBody(0)) continue;
    bind->AddBodyForce(0, away * (strength * (1.0f - distance / radius) / distance));
  }
}
