#pragma once
// The quad's judgements of a hit and of a landing, kept apart from the quad
// so the rules read as one piece: how hard the quad was stopped (from its
// recent velocities), how hard it landed (from the landing's approach and
// tilt), and how much of one contact's strength counts.

#include "foundation/Math/MathTypes.h"
#include "race/Quad/QuadContact.h"
#include "race/RaceCar/RaceCarParams.h"

namespace quad_rating {

inline constexpr int kVelocityHistory = 5;
// 80 km/h: below it every hit keeps its direction.
inline constexpr float kCrashRatingSpeed = 2222.2222f;

// 0 (nothing) .. 4 (a crash) from the velocity history, oldest first.
int GetCrashRating(const vec3 (&history)[kVelocityHistory], bool strict);

// 0 perfect, 1 good, 2 hard, 3 a crash: approach a1 and tilt a2 (0 .. 1)
// against the three tilt thresholds.
int GetLandingRating(const float (&thresholds)[3], float a1, float a2);

// How much of the contact's strength counts, with the quad's up axis:
// head-on for a crash (the part not along the up axis) or for a landing.
float ImpactValue(const QuadContact& contact, const vec3& up, bool landing, EvaluationFn curve);

}  // namespace quad_rating
