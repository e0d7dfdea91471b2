/*
 * Clamps a level's number to its range and logs any change with the object's class, name and
 * field.
 */
#include "race/Track/Props/LevelValueChecks.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/crash_log.h"

namespace level_values {

// With the range [0, 10] and fallback 5, 12 gives 10 and NaN gives 5. The fallback itself is not
// clamped.
float Bounded(const IGSObject& object, const char* field, float value, float min, float max, float fallback) {
  const float bounded = std::isnan(value) ? fallback : std::clamp(value, min, max);
  // NaN equals nothing, so it is always logged.
  if (bounded == value) return value;
  CrashLogWarning("[%s] %s: %s %g is out of range [%g, %g]; using %g\n", object.GetRTTI()->GetClassNameA(),
                  object.GetName(), field, static_cast<double>(value), static_cast<double>(min),
                  static_cast<double>(max), static_cast<double>(bounded));
  return bounded;
}

}  // namespace level_values
