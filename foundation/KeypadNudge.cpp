/*
 * Moves a point by a step that all callers share, so a key that changes the step affects later
 * moves of other points too.
 */
#include "foundation/KeypadNudge.h"

namespace {
float g_nudgeStep = kDefaultNudgeStep;
}  // namespace

float GetNudgeStep() { return g_nudgeStep; }
void SetNudgeStep(float step) { g_nudgeStep = step; }

void NudgePoint(vec3* point, int key) {
  if (!point) return;
  switch (key) {
    case NudgeKeys::kPad7:
    case NudgeKeys::kPad4:
      point->z -= g_nudgeStep;
      break;
    case NudgeKeys::kPad8:
      point->y += g_nudgeStep;
      break;
    case NudgeKeys::kPad5:
      point->y -= g_nudgeStep;
      break;
    case NudgeKeys::kPad9:
    case NudgeKeys::kPad6:
      point->z += g_nudgeStep;
      break;
    case NudgeKeys::kPad1:
      // From the default, two presses go from 10 to 1 to about 0.1.
      g_nudgeStep *= 0.1f;
      break;
    case NudgeKeys::kPad2:
      g_nudgeStep = 1.0f;
      break;
    case NudgeKeys::kPad3:
      g_nudgeStep *= 10.0f;
      break;
    default:
      break;
  }
}
