#pragma once
// Ground-plane geometry the world queries share: boxes as extents and corners,
// the convex outline of a set of obstacle points, and which outline points a
// viewer sees at the outline's two edges. Nothing here touches the level.

#include <array>
#include <vector>

#include "foundation/Math/MathTypes.h"

struct SExtents {
  vec3 min;
  vec3 max;
};

// Takes max first, as the callers hold them; stores min first.
SExtents MakeExtents(const vec3& maximum, const vec3& minimum);

// The bottom four corners (min.y) walking round the box, then the same four at max.y.
std::array<vec3, 8> GetBoxCorners(const SExtents& extents);

// The convex outline of the points in the ground plane, wrapped from the
// point with the smallest z, with points closer than `mergeRadius` to an
// earlier one merged away and, for a non-zero `inset`, every corner moved
// inwards by that distance from its edges. `out` is replaced; y is kept.
void WrapConvexHullXZ(const std::vector<vec3>& points, std::vector<vec3>& out, float inset, float mergeRadius);

// The outline points that bound the outline as seen from `viewpoint`: the
// widest on each side of the line to the outline's centre. An index stays -1
// when no point lies on that side.
void FindOutlineExtremes(const vec3& viewpoint, const std::vector<vec3>& outline, int& first, int& second);
