/*
 * Clips the segment against the box's three pairs of planes in turn, narrowing the parameter
 * interval inside all of them until it is empty or its start is the entry point.
 */
#include "scripting/Expressions/SegmentBox.h"

#include <cmath>
#include <utility>

namespace parser {

bool IntersectSegmentBox(const float direction[3], const float box[6], const float origin[3], float& bound,
                         float* normal) {
  float near = 0.0f;
  float far = bound;
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    const float low = box[i];
    const float high = box[i + 3];
    if (std::fabs(direction[i]) < 1e-5f) {
      if (origin[i] < low || origin[i] > high) return false;
      continue;
    }
    float t1 = (low - origin[i]) / direction[i];
    float t2 = (high - origin[i]) / direction[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t2 < far) far = t2;
    if (t1 > near) {
      near = t1;
      axis = i;
    }
    if (near > far) return false;
  }
  if (near == 0.0f) return false;
  bound = near;
  if (normal) {
    normal[0] = normal[1] = normal[2] = 0.0f;
    // Entering through the high face means starting beyond it: box 0 to 1, start 3, gives +1.
    normal[axis] = box[axis + 3] < origin[axis] ? 1.0f : -1.0f;
  }
  return true;
}

}  // namespace parser
