/*
 * Checks how matrices break down into position, angles, quaternion and scale, and how quaternions
 * convert, blend and turn into an axis and angle. Most checks are round trips: a matrix or
 * quaternion is built from known parts, taken apart again and compared with those parts. Matrix
 * rotations take degrees and the quaternion functions take radians, so a test that uses both
 * converts through kPi. The special cases are pinned by inputs that reach them, such as mirrored
 * frames, gimbal lock, half turns, nearly equal quaternions and a w outside -1 to 1.
 */
#include "foundation/Math/Matrix.h"

#include "tests/foundation/Math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using zxtest::ExpectMatrixNear;
using zxtest::ExpectVec3Near;
using zxtest::ExpectVec4Near;
using zxtest::MatrixFromRows;

namespace {

constexpr float kPi = 3.14159265f;

struct EulerCase {
  vec3 angles;
  vec3 scale;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as EulerCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
  *os << "angles(" << c.angles.x << "," << c.angles.y << "," << c.angles.z << ") scale(" << c.scale.x << ","
      << c.scale.y << "," << c.scale.z << ")";
}

class DecomposeRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// SetScale sets row lengths, so it has to follow the rotation, which fills those rows. The cases
// keep y strictly between -90 and 90 degrees, where x and z can be told apart; the gimbal lock
// test covers the ends.
TEST_P(DecomposeRoundTrip, RecoversPositionAnglesAndScale) {
  const EulerCase& c = GetParam();
  mtx43 m;
  m.SetRotationEuler(c.angles.x, c.angles.y, c.angles.z);
  m.SetScale(c.scale);
  m.SetRow(3, {4, -5, 6});
  vec3 position;
  vec3 angles;
  vec3 scale;
  m.Decompose(&position, &angles, &scale);
  EXPECT_EQ(position, vec3(4, -5, 6));
  // The tolerance is in degrees, so it is wider than the default used for the scale.
  ExpectVec3Near(angles, c.angles, 1e-3f);
  ExpectVec3Near(scale, c.scale);
  m.Decompose(nullptr, nullptr, nullptr);  // every output is optional
}

INSTANTIATE_TEST_SUITE_P(Matrix, DecomposeRoundTrip,
                         ::testing::Values(EulerCase{{10, 20, 30}, {1, 1, 1}}, EulerCase{{-45, 60, 170}, {2, 3, 0.5f}},
                                           EulerCase{{120, -80, -15}, {1, 1, 1}},
                                           EulerCase{{0, 0, 0}, {0.25f, 1, 4}}));

// A negative determinant shows that the frame is mirrored but not along which axis, so the sign
// goes to all three scales. The rows divided by (-2, -1, -1) form a proper rotation again, with Y
// and Z reversed against the original one, so the angles are not 10, 20 and 30.
TEST(MatrixDecompose, OneNegativeScaleReportsAllThreeNegative) {
  mtx43 m;
  m.SetRotationEuler(10, 20, 30);
  m.SetScale(-2, 1, 1);
  vec3 angles;
  vec3 scale;
  m.Decompose(nullptr, &angles, &scale);
  ExpectVec3Near(scale, {-2, -1, -1});
  // The flipped frame with the negative scales still rebuilds the matrix.
  mtx43 rebuilt;
  rebuilt.SetRotationEuler(angles.x, angles.y, angles.z);
  rebuilt.SetScale(scale);
  ExpectMatrixNear(rebuilt, m, 1e-4f);
}

TEST(MatrixDecompose, GimbalLockPutsTheWholeTurnIntoX) {
  // These are the sine and cosine of 30 degrees, the free turn in both cases.
  const float s = 0.5f;
  const float c = std::sqrt(3.0f) / 2.0f;
  struct Case {
    mtx43 m;
    float y;
  };
  // Rows of Z(z) x Y(+-90) x X(x) with the free turn (x + z, or z - x) at 30 degrees.
  const Case cases[] = {
      {MatrixFromRows({0, s, -c}, {0, c, s}, {1, 0, 0}, {}), 90.0f},
      {MatrixFromRows({0, s, c}, {0, c, -s}, {-1, 0, 0}, {}), -90.0f},
  };
  for (const Case& k : cases) {
    vec3 angles;
    // At y = +-90 the X and Z turns share one axis and only their combination can be read from the
    // matrix, so z is reported as 0. Both cases have the same row0.y and row1.y, hence the same x:
    // -atan2(0.5, 0.866) is -30 degrees.
    k.m.Decompose(nullptr, &angles, nullptr);
    EXPECT_FLOAT_EQ(angles.y, k.y);
    EXPECT_EQ(angles.z, 0.0f);
    EXPECT_NEAR(angles.x, -30.0f, 1e-4f);  // -atan2(row0.y, row1.y)
  }
}

TEST(MatrixDecompose, QuaternionVariantNormalisesEachAxisOnItsOwn) {
  // The axis has unit length (0.36 + 0.64 = 1) and the angle is in radians. The quaternion is
  // therefore a unit one and can come back unchanged once the scale is divided out.
  const vec4 q = QuaternionFromAxisAngle({0, 0.6f, 0.8f}, 1.1f);
  mtx43 m;
  m.FromQuaternion(q);
  m.SetScale(3, 0.5f, 2);
  m.SetRow(3, {1, 2, 3});
  vec3 position;
  vec4 rotation;
  vec3 scale;
  m.DecomposeQuaternion(&position, &rotation, &scale);
  EXPECT_EQ(position, vec3(1, 2, 3));
  ExpectVec4Near(rotation, q);
  ExpectVec3Near(scale, {3, 0.5f, 2});
}

TEST(Quaternion, ToQuaternionTakesEachBranch) {
  struct Case {
    int axis;  // -1 for the identity
    vec4 expected;
  };
  // Half turns make w zero, so w cannot serve as the divisor for the other components and the
  // conversion has to start from x, y or z.
  const Case cases[] = {
      {-1, {0, 0, 0, 1}},  // w branch
      {0, {1, 0, 0, 0}},   // half turn about X: x branch
      {1, {0, 1, 0, 0}},   // half turn about Y: y branch
      {2, {0, 0, 1, 0}},   // half turn about Z: the fallback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    mtx43 m;
    if (c.axis == 0) m.SetRotationX(180);
    if (c.axis == 1) m.SetRotationY(180);
    if (c.axis == 2) m.SetRotationZ(180);
    ExpectVec4Near(m.ToQuaternion(), c.expected);
  }
}

TEST(Quaternion, ToQuaternionInvertsFromQuaternion) {
  const float h = std::sqrt(0.5f);
  const vec4 quaternions[] = {
      {0.1f, -0.3f, 0.5f, std::sqrt(1.0f - 0.35f)},
      {0.6f, 0.0f, -0.8f, 0.0f},  // w = 0: second branch with y and z
      {0.0f, h, -h, 0.0f},        // w = x = 0: third branch
  };
  // Each input has unit length, for example 0.01 + 0.09 + 0.25 + 0.65 = 1 for the first, because
  // the conversion back yields a unit quaternion.
  for (const vec4& q : quaternions) {
    mtx43 m;
    m.FromQuaternion(q);
    ExpectVec4Near(m.ToQuaternion(), q);
  }
}

// The two conventions turn in opposite directions for the same axis and angle. Code that swaps one
// form for the other has to negate the angle or transpose the matrix.
TEST(Quaternion, QuaternionTurnsOppositeToTheMatrixOfTheSameAxisAndAngle) {
  struct Case {
    vec3 axis;
    float degrees;
  };
  const Case cases[] = {{{0, 0, 1}, 90}, {{1, 0, 0}, -35}, {{0.48f, 0.6f, 0.64f}, 130}};
  for (const Case& c : cases) {
    mtx43 fromQ;
    fromQ.FromQuaternion(QuaternionFromAxisAngle(c.axis, c.degrees * kPi / 180.0f));
    mtx43 byAxis;
    byAxis.SetRotationAxis(c.degrees, c.axis);
    mtx43 transposed;
    // The transpose of a pure rotation is its inverse, the same turn backwards. No translation is
    // set, so nothing ends up in the fourth column.
    byAxis.GetTransposed(transposed);
    ExpectMatrixNear(fromQ, transposed);
  }
  mtx43 m;
  m.FromQuaternion(QuaternionFromAxisAngle({0, 0, 1}, kPi / 2));
  ExpectVec3Near(m.GetRow(0), {0, -1, 0});
  m.SetRotationZ(90);
  ExpectVec3Near(m.GetRow(0), {0, 1, 0});
}

TEST(Quaternion, SlerpEndsMidpointsAndSpecialCases) {
  const vec4 identity{0, 0, 0, 1};
  const vec4 quarter = QuaternionFromAxisAngle({0, 1, 0}, kPi / 2);
  ExpectVec4Near(QuaternionSlerp(identity, quarter, 0), identity);
  ExpectVec4Near(QuaternionSlerp(identity, quarter, 1), quarter);
  ExpectVec4Near(QuaternionSlerp(identity, quarter, 0.5f), QuaternionFromAxisAngle({0, 1, 0}, kPi / 4));

  // Opposite hemispheres: the blend runs towards -q1, the same rotation.
  const vec4 negated = -quarter;
  // At t = 1 the result is quarter and not the negated input, so a caller cannot count on getting
  // the second argument back component by component.
  ExpectVec4Near(QuaternionSlerp(identity, negated, 1), quarter);
  ExpectVec4Near(QuaternionSlerp(identity, negated, 0.5f), QuaternionFromAxisAngle({0, 1, 0}, kPi / 4));

  // Nearly equal: a plain linear blend, left unnormalised.
  // (A true slerp would keep unit length and sit 1.5e-6 away in w.)
  const vec4 near{0, 0.004f, 0, 0.999992f};
  // The blend is (0, 0.001, 0, 0.999998), while a unit quaternion with that y has w = 0.9999995.
  // The tolerance of 2e-7 is tight enough to tell the two apart.
  const vec4 blend = QuaternionSlerp(identity, near, 0.25f);
  ExpectVec4Near(blend, identity * 0.75f + near * 0.25f, 2e-7f);
}

TEST(Quaternion, AxisAngleRoundTripAndClamping) {
  const vec3 axis{0, 0.6f, -0.8f};
  vec4 q = QuaternionFromAxisAngle(axis, 2.0f);
  vec3 outAxis;
  float angle = 0;
  // The quaternion is passed by reference and its w may be clamped in place, so q cannot be const.
  QuaternionToAxisAngle(q, outAxis, angle);
  EXPECT_NEAR(angle, 2.0f, 1e-5f);
  ExpectVec3Near(outAxis, axis);

  vec4 identity{0, 0, 0, 1};
  QuaternionToAxisAngle(identity, outAxis, angle);
  EXPECT_EQ(angle, 0.0f);
  // Without any rotation there is no axis to recover. The answer is a zero vector, which a caller
  // must not use as a unit axis.
  EXPECT_EQ(outAxis, vec3(0, 0, 0));

  // The arc cosine of 1.2 would be NaN, so w is clamped to 1 first and the angle becomes 0. In the
  // same way -3 becomes -1, which gives 2 * acos(-1), a full turn.
  vec4 overshoot{0, 0, 0, 1.2f};
  QuaternionToAxisAngle(overshoot, outAxis, angle);
  EXPECT_EQ(overshoot.w, 1.0f);
  EXPECT_EQ(angle, 0.0f);
  vec4 undershoot{0, 0, 0, -3.0f};
  QuaternionToAxisAngle(undershoot, outAxis, angle);
  EXPECT_EQ(undershoot.w, -1.0f);
  EXPECT_NEAR(angle, 2 * kPi, 1e-5f);
}

}  // namespace
