/*
 * Grades impacts without keeping state: a crash takes the worse of its speed and direction grades,
 * a landing is looked up in a table, and ImpactValue weighs one contact's strength by its angles.
 */
#include "race/Quad/QuadRatings.h"

#include <algorithm>
#include <cmath>

namespace quad_rating {

namespace {

// w is the share of speed kept. Strict moves the limit of grade 4 alone: 0.5 rates 4 normally but
// 3 when strict.
int SpeedRating(float w, bool strict) {
  if (w < (strict ? 0.45f : 0.65f)) return 4;
  if (w < 0.7f) return 3;
  if (w < 0.8f) return 2;
  if (w < 0.9f) return 1;
  return 0;
}

int DirectionRating(float a, bool strict) {
  if (a < (strict ? 0.2f : 0.4f)) return 4;
  if (a < 0.5f) return 3;
  if (a < 0.6f) return 2;
  if (a < 0.7f) return 1;
  return 0;
}

constexpr int kLandingTable[4][4] = {{0, 1, 1, 3}, {1, 2, 2, 3}, {2, 2, 3, 3}, {2, 3, 3, 3}};

}  // namespace

int GetCrashRating(const vec3 (&history)[kVelocityHistory], bool strict) {
  const vec3& h0 = history[0];
  // The floor keeps the divisions below from dividing by zero at a standstill.
  const float L = std::max(h0.Length(), 0.0001f);
  float m = L;
  for (int i = 1; i < kVelocityHistory; ++i) m = std::min(m, history[i].Length());
  float a = 1.0f;
  float w = 1.0f;
  // Below the speed limit a and w stay 1, which both ladders grade 0.
  if (h0.Length() >= kCrashRatingSpeed) {
    for (int i = 1; i < kVelocityHistory; ++i) a = std::min(a, Dot(h0, history[i]) / (L * L));
    w = m / L;
  }
  return std::max(SpeedRating(w, strict), DirectionRating(a, strict));
}

int GetLandingRating(const float (&thresholds)[3], float a1, float a2) {
  // Rows are 0.35 wide: an a1 of 0.5 gives 1.43, so row 1.
  const int row = std::clamp(static_cast<int>(a1 * 2.857143f), 0, 3);
  int column = 0;
  for (float threshold : thresholds) column += a2 > threshold ? 1 : 0;
  return kLandingTable[row][column];
}

float ImpactValue(const QuadContact& contact, const vec3& up, bool landing, EvaluationFn curve) {
  const vec3& n = contact.normal;
  const float speed = contact.velocity.Length();
  const vec3 direction = speed > 0.0f ? contact.velocity * (1.0f / speed) : vec3();
  const float e = std::clamp(-Dot(up, n), 0.0f, 1.0f);
  const float g = std::clamp(Dot(n, direction), 0.0f, 1.0f);
  if (!landing && contact.slot == QuadContact::kChassisSlot && e > 0.70710677f) return 0.0f;
  const auto f = [curve](float x) { return curve ? curve(x) : x; };
  // With strength 10, g 1, e 0.25 and no curve, a landing counts 2.5 and a crash 7.5.
  return landing ? contact.strength * f(g) * f(e) : contact.strength * f(g) * (1.0f - f(e));
}

}  // namespace quad_rating
