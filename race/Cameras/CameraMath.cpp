/*
 * Turns vectors through the engine's tools service and eases values by shrinking their distance to
 * the target.
 */
#include "race/Cameras/CameraMath.h"

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

namespace cam {

// Without the tools service the vector comes back unturned.
vec3 Rotate(const vec3& v, float degrees, const vec3& axis) {
  return g_pTools ? g_pTools->RotateVectorAroundAxis(v, degrees, axis) : v;
}

// A damping factor of 0.25 takes 10 towards 20 to 17.5.
vec3 Ease(const vec3& value, const vec3& target, float base, float dt) {
  return target + (value - target) * DampingPow(base, dt);
}

float Ease(float value, float target, float base, float dt) { return target + (value - target) * DampingPow(base, dt); }

}  // namespace cam
