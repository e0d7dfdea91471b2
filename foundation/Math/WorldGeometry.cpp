/*
 * Builds box corners and convex ground-plane outlines, and finds the outline points that look
 * widest from a viewpoint. WrapConvexHullXZ runs three steps in a fixed order: GiftWrapXZ picks
 * the hull corners, MergeCloseXZ thins them, and InsetOutline moves what is left. The direction of
 * the wrap matters to the last step, because the edge normals must point outwards for the inset to
 * go inwards. Heights are carried along but do not affect the results.
 */
#include "foundation/Math/WorldGeometry.h"

#include <cmath>
#include <cstddef>

#include "foundation/Math/MathHelpers.h"

SExtents MakeExtents(const vec3& maximum, const vec3& minimum) { return SExtents{minimum, maximum}; }

// Corner i + 4 has the same x and z as corner i, so the pair forms one vertical edge.
std::array<vec3, 8> GetBoxCorners(const SExtents& e) {
  return {vec3(e.min.x, e.min.y, e.min.z), vec3(e.min.x, e.min.y, e.max.z), vec3(e.max.x, e.min.y, e.max.z),
          vec3(e.max.x, e.min.y, e.min.z), vec3(e.min.x, e.max.y, e.min.z), vec3(e.min.x, e.max.y, e.max.z),
          vec3(e.max.x, e.max.y, e.max.z), vec3(e.max.x, e.max.y, e.min.z)};
}

namespace {

size_t HullStartIndex(const std::vector<vec3>& points) {
  size_t start = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const vec3& p = points[i];
    const vec3& best = points[start];
    if (p.z < best.z || (p.z == best.z && p.x > best.x)) start = i;
  }
  return start;
}

// Gift wrapping by rising direction angle. Each step needs a strictly larger
// angle than the last, so the walk ends within one step per point.
std::vector<vec3> GiftWrapXZ(const std::vector<vec3>& points) {
  std::vector<vec3> wrapped;
  if (points.empty()) return wrapped;
  const size_t start = HullStartIndex(points);
  size_t current = start;
  // Starting below zero lets an edge at exactly 0 degrees be taken. The start point is appended
  // only when the walk comes back to it, so it ends up last in the list.
  float previousAngle = -1.0f;
  for (size_t step = 0; step <= points.size(); ++step) {
    size_t next = points.size();
    float nextAngle = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i == current) continue;
      const float angle = AngleXZDeg(points[i], points[current]);
      if (angle > previousAngle && (next == points.size() || angle < nextAngle)) {
        next = i;
        nextAngle = angle;
      }
    }
    if (next == points.size()) break;
    wrapped.push_back(points[next]);
    if (next == start) break;
    current = next;
    previousAngle = nextAngle;
  }
  return wrapped;
}

// The earlier point wins, and a point is compared with kept ones only: with radius 1 and x = 0,
// 0.8, 1.6 the second is dropped but the third stays, being 1.6 from the first. Radius 0 still
// removes exact duplicates.
std::vector<vec3> MergeCloseXZ(const std::vector<vec3>& points, float radius) {
  std::vector<vec3> kept;
  const double radiusSquared = static_cast<double>(radius) * radius;
  for (const vec3& p : points) {
    bool close = false;
    for (const vec3& k : kept) {
      const double dx = static_cast<double>(p.x) - k.x;
      const double dz = static_cast<double>(p.z) - k.z;
      if (dx * dx + dz * dz <= radiusSquared) {
        close = true;
        break;
      }
    }
    if (!close) kept.push_back(p);
  }
  return kept;
}

// Turns the edge a quarter turn in the ground plane: (1, 0, 0) gives (0, 0, -1).
vec3 EdgeNormalXZ(const vec3& edge) {
  vec3 normal(edge.z, 0.0f, -edge.x);
  normal.Normalize();
  return normal;
}

void InsetOutline(std::vector<vec3>& points, float inset) {
  const size_t count = points.size();
  std::vector<vec3> normals(count);
  std::vector<vec3> outgoing(count);
  if (count == 2) {
    outgoing[0] = normals[0] = EdgeNormalXZ(points[0] - points[1]);
    outgoing[1] = normals[1] = -normals[0];
  } else {
    // All normals are taken before any point moves; otherwise a shifted corner would tilt the
    // edges of its neighbours.
    for (size_t k = 0; k < count; ++k) outgoing[k] = EdgeNormalXZ(points[(k + 1) % count] - points[k]);
    for (size_t k = 0; k < count; ++k) {
      normals[k] = outgoing[(k + count - 1) % count] + outgoing[k];
      normals[k].Normalize();
    }
  }
  for (size_t k = 0; k < count; ++k) {
    // The cosine of half the turn at the corner. Dividing by it keeps the distance to both edges
    // equal to the inset: at a square corner facing is 0.7071, so an inset of 1 moves the point
    // 1.414 along the diagonal, 1 from each edge.
    const float facing = Dot(outgoing[k], normals[k]);
    // A corner whose edges fold back on each other has no inward direction;
    // dividing by its zero facing would throw the point to infinity.
    if (std::fabs(facing) <= 1e-6f) continue;
    points[k] -= normals[k] * (inset / facing);
  }
}

}  // namespace

// The hull is complete before out is assigned, so out may be the same vector as points. A negative
// inset grows the outline.
void WrapConvexHullXZ(const std::vector<vec3>& points, std::vector<vec3>& out, float inset, float mergeRadius) {
  out = MergeCloseXZ(GiftWrapXZ(points), mergeRadius);
  if (inset != 0.0f && out.size() >= 2) InsetOutline(out, inset);
}

namespace {

// The cosine between two ground-plane directions; 1 (never the widest) when
// either has no length.
float CosineXZ(float ax, float az, float bx, float bz) {
  const double lengths = std::sqrt(static_cast<double>(ax) * ax + static_cast<double>(az) * az) *
                         std::sqrt(static_cast<double>(bx) * bx + static_cast<double>(bz) * bz);
  if (!(lengths > 0.0)) return 1.0f;
  return static_cast<float>((static_cast<double>(ax) * bx + static_cast<double>(az) * bz) / lengths);
}

}  // namespace

void FindOutlineExtremes(const vec3& viewpoint, const std::vector<vec3>& outline, int& first, int& second) {
  first = -1;
  second = -1;
  if (outline.empty()) return;
  double sumX = 0.0;
  double sumZ = 0.0;
  for (const vec3& p : outline) {
    sumX += p.x;
    sumZ += p.z;
  }
  const float cx = static_cast<float>(sumX / static_cast<double>(outline.size())) - viewpoint.x;
  const float cz = static_cast<float>(sumZ / static_cast<double>(outline.size())) - viewpoint.z;
  // A wider angle has a smaller cosine, so the search starts at 1 and goes down. With the
  // viewpoint on the centre every cosine is 1 and both indices stay -1.
  float firstCosine = 1.0f;
  float secondCosine = 1.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const float px = outline[i].x - viewpoint.x;
    const float pz = outline[i].z - viewpoint.z;
    const float cosine = CosineXZ(cx, cz, px, pz);
    // The sign of the cross product tells the side: seen from the origin with the centre at (0,
    // 2), the point (1, 2) gives 1 * 2 - 2 * 0 = 2 and goes to first. Points exactly on the line
    // count for second.
    const bool onFirstSide = static_cast<double>(px) * cz - static_cast<double>(pz) * cx > 0.0;
    float& best = onFirstSide ? firstCosine : secondCosine;
    int& index = onFirstSide ? first : second;
    if (cosine < best) {
      best = cosine;
      index = static_cast<int>(i);
    }
  }
}
