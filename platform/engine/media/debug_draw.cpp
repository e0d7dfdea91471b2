/*
 * Provides the shared line recorder, built at first use, and a vector rotation that needs no
 * recorder.
 */
#include "platform/engine/media/debug_draw.h"

#include <cmath>

namespace engine {

CDebugDraw& DebugDraw() {
  static CDebugDraw draw;
  return draw;
}

}  // namespace engine

vec3 CDebugDraw::RotateVectorAxis(const vec3& vector, const vec3& axis, float degrees) {
  vec3 k = axis;
  // Written as a negation so that NaN from Normalize also returns the vector unturned.
  if (!(k.Normalize() > 1e-6f)) return vector;
  const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  // Rodrigues' rotation.
  return vector * c + Cross(k, vector) * s + k * (Dot(k, vector) * (1.0f - c));
}
