// Where a segment enters a box, as shot tracing asks it with a bound of 1.

#include <gtest/gtest.h>

#include "scripting/Expressions/SegmentBox.h"

namespace parser::test {
namespace {

TEST(SegmentBoxTest, ASegmentHitsTheBoxOnlyWhenItEntersItWithinItsLength) {
  const float box[6] = {0, 0, 0, 1, 1, 1};
  const struct Case {
    const char* what;
    float origin[3];
    float direction[3];
    bool hit;
    float t;
    float normal[3];
  } cases[] = {
      {"from the low side", {-2, 0.5f, 0.5f}, {4, 0, 0}, true, 0.5f, {-1, 0, 0}},
      {"from the high side", {3, 0.5f, 0.5f}, {-4, 0, 0}, true, 0.5f, {1, 0, 0}},
      {"from above along y", {0.5f, 3, 0.5f}, {0, -4, 0}, true, 0.5f, {0, 1, 0}},
      {"starting inside", {0.5f, 0.5f, 0.5f}, {4, 0, 0}, false, 0, {}},
      {"no direction, outside", {-2, 0.5f, 0.5f}, {0, 0, 0}, false, 0, {}},
      {"no direction, inside", {0.5f, 0.5f, 0.5f}, {0, 0, 0}, false, 0, {}},
      {"entering past its end", {-3, 0.5f, 0.5f}, {2, 0, 0}, false, 0, {}},
      {"passing beside", {-2, 2, 0.5f}, {4, 0, 0}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bound goes in as the whole length of the segment and comes out as the fraction of the
    // direction at which the box is entered. From x = -2 with direction 4 the face at 0 is reached
    // at 2 / 4 = 0.5; from -3 with direction 2 it would take 1.5, which lies past the bound.
    float bound = 1.0f;
    // No expected normal has a 9 in it, so a hit that leaves a component unwritten fails below.
    float normal[3] = {9, 9, 9};
    EXPECT_EQ(IntersectSegmentBox(c.direction, box, c.origin, bound, normal), c.hit);
    if (!c.hit) {
      EXPECT_FLOAT_EQ(bound, 1.0f) << "a miss leaves the bound";
      continue;
    }
    EXPECT_FLOAT_EQ(bound, c.t);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(normal[i], c.normal[i]) << i;
  }
}

}  // namespace
}  // namespace parser::test
