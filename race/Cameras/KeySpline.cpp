/*
 * Evaluates the path at a given time from none, one or several keys, and keeps the scaled result
 * so that nearby times can reuse it.
 */
#include "race/Cameras/KeySpline.h"

#include <cmath>

namespace {

vec3 KeySplineMul(const vec3& a, const vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

void KeySpline::Evaluate(float time, vec3& out) {
  // cachedTime moves only on a recompute, so small steps add up: with tolerance 0.03, the times
  // 1.00, 1.02 and 1.04 sample, reuse and sample.
  if (std::fabs(time - cachedTime) < tolerance) {
    out = cachedValue;
    return;
  }
  cachedTime = time;
  if (keys_.empty()) {
    cachedValue = KeySplineMul(defaultValue, scale);
  } else if (keys_.size() == 1) {
    cachedValue = KeySplineMul(keys_[0].value, scale);
  } else {
    cachedValue = KeySplineMul(key_curve::Sample(keys_, type, length, time), scale);
  }
  out = cachedValue;
}
