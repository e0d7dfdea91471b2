/*
 * Displaces a camera point by short kicks kept in two lists, one per kick kind. Apply visits each
 * kick in turn; Update adds the kick's offset to the same point, so simultaneous kicks sum, and a
 * false return has it erased at once.
 */
#include "race/Cameras/CameraKicks.h"

#include <cmath>

#include "foundation/Math/MathHelpers.h"

namespace {

constexpr float kKickTwoPi = 6.2831855f;
constexpr float kKickHalfPi = 1.5707964f;

// Only an exactly zero direction falls back. The fallback is read anew each update, so such a kick
// turns with the camera while a given direction stays fixed.
vec3 KickDirection(const vec3& direction, const vec3& fallbackForward) {
  return direction == vec3() ? -fallbackForward : direction;
}

}  // namespace

bool CameraPushKick::Update(const vec3& fallbackForward, vec3& point, float dt) {
  if (strength == 0.0f) return false;
  const vec3 d = KickDirection(direction, fallbackForward);
  if (rising) {
    level = DampingPow(riseDamping, dt) * (level - 1.0f) + 1.0f;
    // The approach closes a share of the gap and never quite reaches 1, so 0.99 counts as full and
    // starts the fall.
    if (level > 0.99f) rising = false;
  } else {
    level = DampingPow(fallDamping, dt) * level;
    // The ending update still adds its last, tiny offset below before returning false.
    if (level < 0.01f) finished = true;
  }
  offset = d * (strength * level);
  point += offset;
  return !finished;
}

void CameraOscillatingKick::Start(const vec3& kickDirection, float kickStrength) {
  strength = kickStrength;
  direction = kickDirection;
  total = 0.0f;
  duration = 0.6f;
  period = 0.6f;
  fadeFloor = 0.1f;
  repetitions = 2;
}

bool CameraOscillatingKick::Update(const vec3& fallbackForward, vec3& point, float dt) {
  if (strength == 0.0f || period <= 0.0f) return false;
  const vec3 d = KickDirection(direction, fallbackForward);
  elapsed += dt;
  // total does not yet include this dt: at 0.3 of 0.6 the step is given 0.5. A floor of 1 would
  // leave an empty range, so the fade is skipped.
  const float h = fadeFloor < 1.0f ? LinearStep(fadeFloor, 1.0f, 1.0f - total / duration) : 1.0f;
  // Only a period crossing can end the kick. With Start's values the first crossing leaves one
  // repetition and the second finishes.
  if (elapsed > period) {
    --repetitions;
    if (duration < total || repetitions <= 0) {
      finished = true;
      elapsed = 0.0f;
    } else {
      // Keeping the overshoot holds the rhythm: 0.65 of a 0.6 period continues at 0.05.
      elapsed -= period;
    }
  }
  // Runs 0, 1, 0 over a period, so pulses join without a jump, and a finished kick with elapsed 0
  // adds nothing.
  const float w = (std::sin(elapsed / period * kKickTwoPi - kKickHalfPi) + 1.0f) * 0.5f;
  offset = d * (h * strength * w);
  point += offset;
  total += dt;
  return !finished;
}

void CameraPushKickList::Add(const vec3& direction, float strength, float riseDamping, float fallDamping) {
  CameraPushKick& kick = m_Kicks.emplace_back();
  kick.direction = direction;
  kick.strength = strength;
  kick.riseDamping = riseDamping;
  kick.fallDamping = fallDamping;
}

void CameraPushKickList::Apply(vec3& point, const vec3& fallbackForward, float dt) {
  for (auto it = m_Kicks.begin(); it != m_Kicks.end();) {
    const bool keep = !it->finished && it->Update(fallbackForward, point, dt);
    it = keep ? std::next(it) : m_Kicks.erase(it);
  }
}

void CameraOscillatingKickList::Add(float strength, const vec3& direction) {
  m_Kicks.emplace_back().Start(direction, strength);
}

void CameraOscillatingKickList::Apply(vec3& point, const vec3& fallbackForward, float dt) {
  for (auto it = m_Kicks.begin(); it != m_Kicks.end();) {
    const bool keep = !it->finished && it->Update(fallbackForward, point, dt);
    it = keep ? std::next(it) : m_Kicks.erase(it);
  }
}
