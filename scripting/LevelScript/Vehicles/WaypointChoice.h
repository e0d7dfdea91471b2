#pragma once
// Which of a list of waypoints an AI character walks to when a script asks
// for the nearest, optionally one that does not send it back along a path.

#include <optional>
#include <span>

#include "foundation/Math/MathTypes.h"

struct WaypointSpot {
  vec3 at;
  // The next waypoint of its path; none when it has none or is its own.
  std::optional<vec3> next;
};

// Index of the nearest spot to `from`, the first listed among equals; -1 for
// an empty list. With `noBacktrack` only spots the walker stands behind, as
// seen along their path, count, unless none does.
int ChooseNearestWaypoint(const vec3& from, std::span<const WaypointSpot> spots, bool noBacktrack);
