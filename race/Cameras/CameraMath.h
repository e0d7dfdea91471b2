#pragma once
// Vector steps the cameras share: normalising that leaves tiny vectors alone,
// turning about an axis through the engine's services, and easing.

#include "foundation/Math/MathTypes.h"

namespace cam {

// Unit length when longer than 1e-6, else unchanged.
inline vec3 Normalized(vec3 v) {
  v.Normalize();
  return v;
}
// Turned by degrees about the axis (right-handed), through the engine.
vec3 Rotate(const vec3& v, float degrees, const vec3& axis);
inline vec3 Lerp(const vec3& a, const vec3& b, float t) { return a * (1.0f - t) + b * t; }
// value eases toward target: target + (value - target) * DampingPow(base, dt).
vec3 Ease(const vec3& value, const vec3& target, float base, float dt);
float Ease(float value, float target, float base, float dt);
// Engine time of the object's level clock.
inline constexpr float kKmhToCms = 27.777779f;

}  // namespace cam
