/*
 * Checks the scalar, angle, curve and line helpers against values that can be worked out by hand,
 * largely through small case tables. Attention goes to the edges: clamped input, empty ranges,
 * lines of no length, angles that cross 180 degrees. Exact comparisons mark results that must come
 * out of a special case or clamp unchanged, while computed results get a tolerance.
 */
#include "foundation/Math/MathHelpers.h"

#include "tests/foundation/Math/MathExpect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using zxtest::ExpectVec3Near;

namespace {

TEST(MathDamping, DampingPowCapsTheStepAndHandlesNoTime) {
  struct Case {
    float base, dt, expected;
  };
  // The exponent is 50 * dt, so 0.1 gives 5 and the cap of 0.5 gives 25. Zero or negative time
  // returns 1, no damping at all, except that a base of 0 stays 0 even then, where std::pow(0, 0)
  // would give 1.
  const Case cases[] = {
      {0.9f, 1.0f, std::pow(0.9f, 25.0f)},  // dt capped at 0.5
      {0.9f, 0.5f, std::pow(0.9f, 25.0f)},  {0.9f, 0.1f, std::pow(0.9f, 5.0f)},
      {0.9f, 0.0f, 1.0f},  {0.9f, -1.0f, 1.0f}, {0.0f, 0.0f, 0.0f},
      {0.0f, 0.2f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DampingPow(c.base, c.dt), c.expected, 1e-6f) << c.base << " " << c.dt;
  }
}

TEST(MathStepping, MoveTowardsStopsAtTheTarget) {
  struct Case {
    float current, target, rate, dt, expected;
  };
  // The step is rate * dt = 2. From 9 towards 10 it would overshoot to 11, so the target itself is
  // returned.
  const Case cases[] = {
      {0, 10, 4, 0.5f, 2},   {0, -10, 4, 0.5f, -2}, {9, 10, 4, 0.5f, 10},
      {-9, -10, 4, 0.5f, -10}, {3, 3, 100, 1, 3},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.rate, c.dt), c.expected);
}

TEST(MathStepping, MoveTowardsAsymmetricUsesTheRateOfItsDirection) {
  struct Case {
    float current, target, expected;
  };
  // Rising 2 per second, falling 8, over half a second.
  const Case cases[] = {{0, 10, 1}, {0, 0.5f, 0.5f}, {10, 0, 6}, {10, 7, 7}, {5, 5, 5}};
  // The steps are 1 up and 4 down: 10 falls to 6 on the way to 0 but stops at 7 when that is the
  // target.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MoveTowardsAsymmetric(c.current, c.target, 2, 8, 0.5f), c.expected) << c.current << "->" << c.target;
  }
}

TEST(MathAngles, NormalizeAngleWrapsIntoTheHalfOpenCircle) {
  struct Case {
    float angle, expected;
  };
  // The range is above -180 up to and including 180, so -180 and -540 both come out as 180. Code
  // that compares angles can rely on a single form for the half turn.
  const Case cases[] = {{180, 180},  {-180, 180}, {540, 180},     {-190, 170},      {370, 10},
                        {0, 0},      {720, 0},    {-179.5f, -179.5f}, {179.5f, 179.5f}, {-540, 180}};
  for (const Case& c : cases) EXPECT_NEAR(NormalizeAngleDeg(c.angle), c.expected, 1e-4f) << c.angle;
}

TEST(MathAngles, MoveTowardsAngleGoesTheShortWay) {
  struct Case {
    float current, target, step, expected;
  };
  // From 170 to -170 the short way is 20 degrees upwards: a step of 10 lands on 180, and a step of
  // 20 reaches 190, which wraps to -170. The result is normalised even when the input is not, so
  // 350 plus 5 gives -5.
  const Case cases[] = {
      {170, -170, 10, 180},  // across 180, wrapped
      {170, -170, 20, -170}, {-170, 170, 5, -175}, {-170, 170, 10, 180},
      {0, 90, 30, 30},       {10, 10, 0, 10},      {350, 10, 5, -5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MoveTowardsAngle(c.current, c.target, c.step, 1.0f), c.expected, 1e-4f)
        << c.current << "->" << c.target;
  }
}

TEST(MathRamps, SmoothAndLinearSteps) {
  EXPECT_EQ(SmoothStep(0, 10, -1), 0.0f);
  EXPECT_EQ(SmoothStep(0, 10, 10), 1.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 5), 0.5f);
  // At a quarter of the way 3t^2 - 2t^3 is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(SmoothStep(0, 10, 2.5f), 0.15625f);
  EXPECT_EQ(SmoothStep(3, 3, 3), 1.0f);

  struct Case {
    float e0, e1, x, expected;
  };
  // Edges may come in falling order: for 10 to 0, x = 7.5 gives (7.5 - 10) / (0 - 10) = 0.25.
  // Equal edges act as a switch, 1 at the edge and 0 below it, without dividing by zero.
  const Case cases[] = {
      {0, 10, -1, 0}, {0, 10, 10, 1},  {0, 10, 2.5f, 0.25f}, {10, 0, -1, 1}, {10, 0, 10, 0},
      {10, 0, 15, 0}, {10, 0, 7.5f, 0.25f}, {10, 0, 0, 1},   {4, 4, 4, 1},   {4, 4, 3, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(LinearStep(c.e0, c.e1, c.x), c.expected) << c.e0 << "," << c.e1 << " " << c.x;
}

TEST(MathRamps, MapRangeAndItsClampedForm) {
  // The output range comes first, then x, then the input range: 15 is halfway from 10 to 20, which
  // gives 50.
  EXPECT_FLOAT_EQ(MapRange(0, 100, 15, 10, 20), 50);
  EXPECT_FLOAT_EQ(MapRange(0, 100, 30, 10, 20), 200);  // unclamped
  // An empty input range answers the start of the output range, whatever x is.
  for (float x : {-5.0f, 3.0f, 1e6f}) EXPECT_EQ(MapRange(7, 9, x, 3, 3), 7.0f);

  struct Case {
    float x, d, e, expected;
  };
  // In the reversed rows 2.5 lies three quarters of the way from 10 to 0, hence 75. An empty range
  // gives the start of the output here too, unlike LinearStep, which gives 1 at equal edges.
  const Case cases[] = {
      {5, 0, 10, 50},  {-1, 0, 10, 0},  {11, 0, 10, 100},        // forward
      {12, 10, 0, 0},  {-1, 10, 0, 100}, {2.5f, 10, 0, 75},      // reversed
      {3, 3, 3, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MapRangeClamped(0, 100, c.x, c.d, c.e), c.expected) << c.x;
}

TEST(MathScalars, SafeAcosSignAndMin) {
  // std::acos gives NaN outside -1 to 1, which rounding in a dot product can cause, so the
  // argument is clamped first.
  EXPECT_EQ(SafeAcos(1.5f), 0.0f);
  EXPECT_FLOAT_EQ(SafeAcos(-2.0f), 3.14159265f);
  EXPECT_FLOAT_EQ(SafeAcos(0.0f), 1.57079633f);
  EXPECT_EQ(Sign(-0.001f), -1);
  EXPECT_EQ(Sign(0.0f), 0);
  // Negative zero counts as zero; a test of the sign bit would give -1.
  EXPECT_EQ(Sign(-0.0f), 0);
  EXPECT_EQ(Sign(42.0f), 1);
  EXPECT_EQ(Min(3, -2), -2);
  EXPECT_EQ(Min(-2, 3), -2);
}

TEST(MathCurves, CatmullRomRunsFromP1ToP2WithMatchingDerivatives) {
  const float p[4] = {2.0f, -1.0f, 4.0f, 0.5f};
  EXPECT_FLOAT_EQ(CatmullRom(0, p[0], p[1], p[2], p[3]), p[1]);
  EXPECT_FLOAT_EQ(CatmullRom(1, p[0], p[1], p[2], p[3]), p[2]);
  // Evenly spaced points give the straight line between them.
  EXPECT_FLOAT_EQ(CatmullRom(0.3f, 0, 1, 2, 3), 1.3f);
  // The three parts are the value, the first derivative and the second derivative. A straight line
  // has slope 1 and no curvature.
  ExpectVec3Near(CatmullRomWithDerivatives(0.3f, 0, 1, 2, 3), {1.3f, 1, 0});

  const float t = 0.37f;
  const float h = 1e-3f;
  const vec3 d = CatmullRomWithDerivatives(t, p[0], p[1], p[2], p[3]);
  const vec3 dPlus = CatmullRomWithDerivatives(t + h, p[0], p[1], p[2], p[3]);
  const vec3 dMinus = CatmullRomWithDerivatives(t - h, p[0], p[1], p[2], p[3]);
  // Each derivative is compared with the central difference of the part before it: y against the
  // change in x, z against the change in y. A much smaller h would let float rounding swamp the
  // difference.
  EXPECT_NEAR(d.y, (dPlus.x - dMinus.x) / (2 * h), 1e-2f);
  EXPECT_NEAR(d.z, (dPlus.y - dMinus.y) / (2 * h), 1e-2f);
  EXPECT_FLOAT_EQ(d.x, CatmullRom(t, p[0], p[1], p[2], p[3]));
  // Tangent at the start is half the chord P0 -> P2.
  EXPECT_FLOAT_EQ(CatmullRomWithDerivatives(0, p[0], p[1], p[2], p[3]).y, (p[2] - p[0]) / 2);
}

TEST(MathCurves, VectorFormsAreComponentWise) {
  const vec3 a{0, 2, 1}, b{1, -1, 3}, c{4, 0, 0}, d{2, 5, -2};
  const float t = 0.6f;
  vec3 value;
  vec3 first;
  vec3 second;
  CatmullRomVec3(t, a, b, c, d, &value, &first, &second);
  const vec3 ys = CatmullRomWithDerivatives(t, a.y, b.y, c.y, d.y);
  EXPECT_FLOAT_EQ(value.y, ys.x);
  EXPECT_FLOAT_EQ(first.y, ys.y);
  EXPECT_FLOAT_EQ(second.y, ys.z);
  EXPECT_EQ(CatmullRomPoint(t, a, b, c, d), value);
  CatmullRomVec3(t, a, b, c, d, nullptr, &first, nullptr);  // outputs are optional
  EXPECT_FLOAT_EQ(first.z, CatmullRomWithDerivatives(t, a.z, b.z, c.z, d.z).y);
}

TEST(MathDirections, PitchAndDirectionFromAngles) {
  EXPECT_EQ(vec3::GetPitchDeg({0, 3, 0}), 90.0f);
  EXPECT_EQ(vec3::GetPitchDeg({0, -3, 0}), -90.0f);
  // The zero vector shares the answer for straight down, so a pitch of -90 doesn't prove that
  // there was a direction.
  EXPECT_EQ(vec3::GetPitchDeg({0, 0, 0}), -90.0f);
  EXPECT_NEAR(vec3::GetPitchDeg({1, 1, 0}), 45.0f, 1e-4f);
  EXPECT_NEAR(vec3::GetPitchDeg({0, -1, -1}), -45.0f, 1e-4f);

  EXPECT_EQ(vec3::FromAnglesDeg(30, 90), vec3(0, 1, 0));
  // Pitch beyond 90 is held at straight up and doesn't tip over backwards; the yaw drops out.
  EXPECT_EQ(vec3::FromAnglesDeg(30, 120), vec3(0, 1, 0));
  EXPECT_EQ(vec3::FromAnglesDeg(30, -90), vec3(0, -1, 0));
  const vec3 almostUp = vec3::FromAnglesDeg(0, 89.999f);
  EXPECT_NEAR(almostUp.Length(), 1.0f, 1e-6f);
  EXPECT_GT(almostUp.y, 0.99999f);
  EXPECT_GT(almostUp.x, 0.0f);  // not the fixed straight-up vector
  // Yaw 0 points along +x and yaw 90 along +z.
  ExpectVec3Near(vec3::FromAnglesDeg(90, 0), {0, 0, 1});
  ExpectVec3Near(vec3::FromAnglesDeg(180, 45), {-std::sqrt(0.5f), std::sqrt(0.5f), 0});
  ExpectVec3Near(vec3::FromYawDeg(-90), {0, 0, -1});
  EXPECT_FLOAT_EQ(vec3::DistanceXZ({1, 100, 1}, {4, -7, 5}), 5.0f);
}

TEST(MathDirections, InterpolateDirectionTakesTheShortWayRound) {
  const vec3 from = vec3::FromAnglesDeg(170, 0);
  const vec3 to = vec3::FromAnglesDeg(-170, 20);
  // Yaw and pitch are blended as angles: halfway from 170 to -170 is 180, and from 0 to 20 is 10.
  // A plain average of the yaws would give 0, the opposite way.
  ExpectVec3Near(vec3::InterpolateDirection(from, to, 0.5f), vec3::FromAnglesDeg(180, 10));
  ExpectVec3Near(vec3::InterpolateDirection(from, to, 0.0f), from);
}

TEST(MathDirections, AngleXZCoversEachQuadrant) {
  struct Case {
    vec3 point;
    float expected;
  };
  // Zero lies along -x here and 90 along +z, so these angles don't match the yaw taken by
  // FromAnglesDeg. They run up past 180 to 315, and a point directly above the centre gives 0.
  const Case cases[] = {
      {{-1, 0, 1}, 45},   {{1, 0, 1}, 135}, {{1, 0, -1}, 225}, {{-1, 0, -1}, 315}, {{0, 0, 1}, 90},
      {{0, 0, -1}, 270},  {{-1, 0, 0}, 0},  {{1, 0, 0}, 180},  {{0, 9, 0}, 0},
  };
  // Moving point and centre together by 5 shows that only their offset counts.
  for (const Case& c : cases) EXPECT_NEAR(AngleXZDeg(c.point + vec3{5, 0, 5}, {5, 0, 5}), c.expected, 1e-4f);
  // The origin plus each axis times its weight: x is 1 + 2 * 1, y is 1 + 0.5 * 2, z is 1 - 1 * 3.
  const vec3 c = CombineAxes({1, 1, 1}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {2, 0.5f, -1});
  EXPECT_EQ(c, vec3(3, 2, -2));
}

TEST(MathLines, ProjectionAndDistanceToALine) {
  const vec3 s{1, 0, 0};
  const vec3 e{1, 0, 4};
  vec3 foot;
  EXPECT_FLOAT_EQ(ProjectPointOnLine({3, 0, 2}, s, e, &foot), 0.5f);
  EXPECT_EQ(foot, vec3(1, 0, 2));
  EXPECT_FLOAT_EQ(ProjectPointOnLine({0, 0, 8}, s, e), 2.0f);
  // The foot is (1, 0, -3), before S, and the offsets of 3 and 4 give 5.
  EXPECT_FLOAT_EQ(DistancePointToLine({4, 4, -3}, s, e), 5.0f);

  // A line of no length: t = 0, foot at S, distance 0.
  foot = vec3{9, 9, 9};
  EXPECT_EQ(ProjectPointOnLine({3, 4, 5}, s, s, &foot), 0.0f);
  EXPECT_EQ(foot, s);
  // The point is nowhere near S, so a distance of 0 from a line of no length must not be read as a
  // hit.
  EXPECT_EQ(DistancePointToLine({3, 4, 5}, s, s), 0.0f);
}

TEST(MathLines, ClosestPointOnSegmentClampsToTheEnds) {
  struct Case {
    vec3 p;
    vec3 point;
    float t;
  };
  const vec3 s{0, 0, 0};
  const vec3 e{10, 0, 0};
  const Case cases[] = {
      {{15, 3, 0}, e, 1.0f},   // beyond E
      {{-2, 0, 1}, s, 0.0f},   // before S
      {{5, 0, 3}, {5, 0, 0}, 0.5f},
      {{10, 1, 0}, e, 1.0f},   // foot exactly on E is still inside
  };
  for (const Case& c : cases) {
    vec3 out;
    EXPECT_FLOAT_EQ(ClosestPointOnSegment(c.p, s, e, out), c.t);
    // Compared exactly, because a clamped result must be the end point itself.
    EXPECT_EQ(out, c.point);
  }
}

TEST(MathLines, SideAndDistanceAlongAHeadingInTheGroundPlane) {
  // Facing along +z, left is +x. Heights are ignored, and a point on the line counts as not left.
  EXPECT_TRUE(IsLeftOfLineXZ({1, 0, 0}, {0, 0, 0}, {0, 5, 10}));
  EXPECT_FALSE(IsLeftOfLineXZ({-1, 0, 0}, {0, 0, 0}, {0, 5, 10}));
  EXPECT_FALSE(IsLeftOfLineXZ({0, 7, 4}, {0, 0, 0}, {0, 0, 10}));  // on the line

  // The straight ground distance divided by the size of the cosine, with heights dropped. The
  // heading needs no unit length, and the result stays positive even when it points away from the
  // target, as with (0, 0, -3) below.
  EXPECT_NEAR(DistanceAlongHeadingXZ({0, 0, 0}, {0, 9, 5}, {0, 1, 1}), 5.0f, 1e-5f);
  // 60 degrees off the heading: twice the straight distance.
  EXPECT_NEAR(DistanceAlongHeadingXZ({0, 0, 0}, {std::sqrt(3.0f), 0, 1}, {0, 0, -3}), 4.0f, 1e-5f);
  // Degenerate cases give numbers, not 0/0 or x/0.
  EXPECT_EQ(DistanceAlongHeadingXZ({2, 0, 2}, {2, 5, 2}, {1, 0, 0}), 0.0f);
  // A heading at right angles never gets there, and one that points straight up has no ground
  // direction; both give FLT_MAX, which callers must expect as an answer.
  EXPECT_EQ(DistanceAlongHeadingXZ({0, 0, 0}, {0, 0, 5}, {1, 0, 0}), FLT_MAX);
  EXPECT_EQ(DistanceAlongHeadingXZ({0, 0, 0}, {0, 0, 5}, {0, 1, 0}), FLT_MAX);
}

TEST(MathCurves, CatmullRomXZCurvesOverTheGroundAndClimbsStraight) {
  // Arguments come as p1, p2, p3, p0.
  const vec3 p0(0, 0, 0), p1(10, 100, 0), p2(20, 300, 10), p3(40, 0, 10);
  vec3 out;
  CatmullRomXZ(p1, p2, p3, p0, out, 0.0f);
  ExpectVec3Near(out, p1);
  CatmullRomXZ(p1, p2, p3, p0, out, 1.0f);
  ExpectVec3Near(out, p2);
  CatmullRomXZ(p1, p2, p3, p0, out, 0.5f);
  EXPECT_FLOAT_EQ(out.x, CatmullRom(0.5f, p0.x, p1.x, p2.x, p3.x));
  EXPECT_FLOAT_EQ(out.z, CatmullRom(0.5f, p0.z, p1.z, p2.z, p3.z));
  EXPECT_FLOAT_EQ(out.y, 200.0f) << "the height is linear, not the spline's overshoot";
  // The spline through these heights would give (9 * 100 + 9 * 300) / 16 = 225 at the middle, so
  // the points do tell the two rules apart.
  EXPECT_NE(CatmullRom(0.5f, p0.y, p1.y, p2.y, p3.y), 200.0f);
}

}  // namespace
