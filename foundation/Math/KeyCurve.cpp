/*
 * Samples the curve behind a one-entry cache; changed keys or scale show only once time moves by
 * cacheTolerance.
 */
#include "foundation/Math/KeyCurve.h"

float KeyCurve::Evaluate(float time) {
  if (std::fabs(time - lastTime) < cacheTolerance) return lastValue;
  lastTime = time;
  if (keys_.empty()) {
    lastValue = defaultValue * scale;
  } else if (keys_.size() == 1) {
    lastValue = keys_[0].value * scale;
  } else {
    lastValue = key_curve::Sample(keys_, wrap, length, time) * scale;
  }
  return lastValue;
}
