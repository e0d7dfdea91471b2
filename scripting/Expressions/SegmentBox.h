#pragma once
// Where a segment enters an axis-aligned box. Shot tracing transforms its
// trace into a model element's space and asks this with a bound of 1.

namespace parser {

// direction: end - start; box: minimum corner then maximum corner; origin:
// the start. bound is the largest parameter accepted and, on a hit, becomes
// the entry parameter; normal (optional) the outward normal of the face hit.
// A segment that starts inside the box or on it does not hit.
bool IntersectSegmentBox(const float direction[3], const float box[6], const float origin[3], float& bound,
                         float* normal = nullptr);

}  // namespace parser
