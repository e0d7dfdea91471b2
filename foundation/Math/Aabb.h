#pragma once
// An axis-aligned box as a centre and half extents: what the world's box
// searches take.

#include "foundation/Math/MathTypes.h"

struct aabb {
  vec3 centre;
  vec3 halfExtents;

  // The caller gives the corners in order; the half extents are not made
  // positive, so a box given backwards stays backwards.
  static aabb FromExtents(const vec3& minimum, const vec3& maximum) {
    aabb box;
    box.centre = (minimum + maximum) * 0.5f;
    box.halfExtents = maximum - box.centre;
    return box;
  }
  vec3 Min() const { return centre - halfExtents; }
  vec3 Max() const { return centre + halfExtents; }
  bool Contains(const vec3& p) const {
    return p.x >= centre.x - halfExtents.x && p.x <= centre.x + halfExtents.x && p.z >= centre.z - halfExtents.z &&
           p.z <= centre.z + halfExtents.z && p.y >= centre.y - halfExtents.y && p.y <= centre.y + halfExtents.y;
  }
};
