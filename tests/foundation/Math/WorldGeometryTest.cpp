#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/KeypadNudge.h"
#include "foundation/Math/WorldGeometry.h"

namespace {

std::vector<vec3> UnitSquareXZ() { return {vec3(0, 0, 0), vec3(1, 0, 0), vec3(1, 0, 1), vec3(0, 0, 1)}; }

TEST(WorldGeometryTest, ExtentsStoreMinFirstAndCornersWalkTheBottomThenTheTop) {
  const SExtents e = MakeExtents(vec3(4, 5, 6), vec3(1, 2, 3));
  EXPECT_EQ(e.min, vec3(1, 2, 3));
  const std::array<vec3, 8> c = GetBoxCorners(e);
  const std::array<vec3, 8> expected = {vec3(1, 2, 3), vec3(1, 2, 6), vec3(4, 2, 6), vec3(4, 2, 3),
                                        vec3(1, 5, 3), vec3(1, 5, 6), vec3(4, 5, 6), vec3(4, 5, 3)};
  EXPECT_EQ(c, expected);
}

TEST(WorldGeometryTest, HullOfASquareStartsAfterTheLowestRightCornerAndEndsWithIt) {
  std::vector<vec3> hull;
  WrapConvexHullXZ(UnitSquareXZ(), hull, 0.0f, 0.0f);
  const std::vector<vec3> expected = {vec3(0, 0, 0), vec3(0, 0, 1), vec3(1, 0, 1), vec3(1, 0, 0)};
  EXPECT_EQ(hull, expected);

  // Inner points and duplicates drop out.
  std::vector<vec3> points = UnitSquareXZ();
  points.push_back(vec3(0.5f, 0, 0.5f));
  points.push_back(vec3(1, 0, 1));
  WrapConvexHullXZ(points, hull, 0.0f, 0.0f);
  EXPECT_EQ(hull, expected);

  WrapConvexHullXZ(UnitSquareXZ(), hull, 0.0f, 1.5f);
  EXPECT_EQ(hull, std::vector<vec3>{vec3(0, 0, 0)});
  WrapConvexHullXZ({}, hull, 1.0f, 0.0f);
  EXPECT_TRUE(hull.empty());
}

TEST(WorldGeometryTest, InsetMovesCornersAlongTheirNormalsByTheGivenDistance) {
  std::vector<vec3> hull;
  const std::vector<vec3> square = {vec3(0, 0, 0), vec3(4, 0, 0), vec3(4, 0, 4), vec3(0, 0, 4)};
  WrapConvexHullXZ(square, hull, 1.0f, 0.0f);
  ASSERT_EQ(hull.size(), 4u);
  // The wrap runs (0, 0), (0, 4), (4, 4), (4, 0); its edge normals face the
  // centre, and a corner moves against them by the inset over its facing.
  const std::vector<vec3> expected = {vec3(-1, 0, -1), vec3(-1, 0, 5), vec3(5, 0, 5), vec3(5, 0, -1)};
  for (size_t i = 0; i < hull.size(); ++i) {
    EXPECT_NEAR(hull[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(hull[i].z, expected[i].z, 1e-4f) << i;
  }

  // Two points: each moves along the normal of the segment, in opposite ways.
  WrapConvexHullXZ({vec3(0, 0, 0), vec3(2, 0, 0)}, hull, 1.0f, 0.0f);
  ASSERT_EQ(hull.size(), 2u);
  EXPECT_NEAR(hull[0].z, -hull[1].z, 1e-5f);
  EXPECT_NEAR(std::fabs(hull[0].z), 1.0f, 1e-5f);
}

TEST(WorldGeometryTest, OutlineExtremesAreTheWidestPointOnEachSide) {
  int first = 7, second = 7;
  FindOutlineExtremes(vec3(0, 0, 0), {}, first, second);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);

  // Seen from the origin, the wall across z = 10 spans x = -5..5.
  const std::vector<vec3> wall = {vec3(-5, 0, 10), vec3(-1, 0, 10), vec3(2, 0, 10), vec3(5, 0, 10)};
  // (p.x - V.x)(c.z - V.z) - (p.z - V.z)(c.x - V.x) > 0 holds for the +x end.
  FindOutlineExtremes(vec3(0, 0, 0), wall, first, second);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);

  // A point straight on the line to the centre has cosine 1 and never counts.
  FindOutlineExtremes(vec3(0, 0, 0), {vec3(0, 0, 10)}, first, second);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
}

TEST(KeypadNudgeTest, KeysMoveYAndZOrChangeTheStep) {
  SetNudgeStep(kDefaultNudgeStep);
  struct Case {
    int key;
    vec3 moved;
  };
  const Case cases[] = {{71, vec3(0, 0, -10)}, {75, vec3(0, 0, -10)}, {72, vec3(0, 10, 0)},
                        {76, vec3(0, -10, 0)}, {73, vec3(0, 0, 10)},  {77, vec3(0, 0, 10)},
                        {74, vec3(0, 0, 0)},   {78, vec3(0, 0, 0)}};
  for (const Case& c : cases) {
    vec3 p;
    NudgePoint(&p, c.key);
    EXPECT_EQ(p, c.moved) << "key " << c.key;
  }
  NudgePoint(nullptr, NudgeKeys::kPad3);
  EXPECT_FLOAT_EQ(GetNudgeStep(), 10.0f);
  vec3 p;
  for (int i = 0; i < 3; ++i) NudgePoint(&p, NudgeKeys::kPad3);
  EXPECT_FLOAT_EQ(GetNudgeStep(), 10000.0f);
  NudgePoint(&p, NudgeKeys::kPad1);
  EXPECT_FLOAT_EQ(GetNudgeStep(), 1000.0f);
  NudgePoint(&p, NudgeKeys::kPad2);
  EXPECT_FLOAT_EQ(GetNudgeStep(), 1.0f);
  EXPECT_EQ(p, vec3());
  SetNudgeStep(kDefaultNudgeStep);
}

}  // namespace
