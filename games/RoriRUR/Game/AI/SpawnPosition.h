#pragma once
// Where an AI may come into play without the observer (the player) seeing it
// appear out of nothing.

#include "foundation/Math/MathTypes.h"

class IControlObject;

namespace spawn_position {
// Nothing placed this close to the point (a crate, a pawn) may stand in the way.
inline constexpr float kClearRadius = 70.0f;
// The view test looks at a head-high point above the candidate.
inline constexpr float kViewHeight = 150.0f;
// Horizontal cosines against the observer's facing: at or above kInFront the
// point is in plain view; at or below kBehind it is out of view unless the way
// back to the observer is open (the observer turns round to it).
inline constexpr float kInFront = 0.642f;
inline constexpr float kBehind = -0.707f;
}  // namespace spawn_position

// Accepts a point whose distance from the observer lies in [minimum, maximum],
// with no model object within the clear radius, that the observer is not
// looking at. Without an observer nobody can see the point: it is accepted.
bool CheckSpawnPosition(IControlObject* observer, const vec3& point, float minimum, float maximum);
