/*
 * Checks the affine matrix type and its free helpers against results that can be worked out by
 * hand. Points are row vectors, so rows 0 to 2 hold the images of the axes, row 3 holds the
 * translation, and a product l x r applies l first. Rotation and SkewedAffine supply many of the
 * inputs, and a default-constructed matrix serves as the identity. Some comparisons allow a
 * tolerance; the exact ones mark results in which no rounding difference is accepted. One fixture
 * swaps an entry of the global product table and must put it back, because the other tests
 * multiply through the same table.
 */
#include "foundation/Math/Matrix.h"

#include "tests/foundation/Math/MathExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

using zxtest::ExpectMatrixNear;
using zxtest::ExpectVec3Near;
using zxtest::MatrixFromRows;

namespace {

// The angle is in degrees. An axis outside 0 to 2 matches none of the branches and gives the
// default matrix, the identity.
mtx43 Rotation(int axis, float angle) {
  mtx43 r;
  if (axis == 0) r.SetRotationX(angle);
  if (axis == 1) r.SetRotationY(angle);
  if (axis == 2) r.SetRotationZ(angle);
  return r;
}

// A skewed, scaled, translated affine matrix: nothing about it is special.
mtx43 SkewedAffine() {
  // The determinant of the upper 3x3 part is 8.72 - 0.59 - 0.165 = 7.965, well away from zero, so
  // the inverse tests can use this matrix too.
  return MatrixFromRows({2.0f, 0.5f, -0.25f}, {0.3f, 1.5f, 0.7f}, {-0.4f, 0.2f, 3.0f}, {5.0f, -2.0f, 7.5f});
}

TEST(MatrixConstruction, EulerWithOneAngleEqualsThatAxisRotation) {
  struct Case {
    float x, y, z;
    int axis;
    float angle;
  };
  const Case cases[] = {{37.0f, 0, 0, 0, 37.0f}, {0, -63.0f, 0, 1, -63.0f}, {0, 0, 121.0f, 2, 121.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    mtx43 euler;
    euler.SetRotationEuler(c.x, c.y, c.z);
    // This compares exactly, so multiplying by the two zero-angle rotations must not disturb a
    // single element of the third.
    EXPECT_EQ(euler, Rotation(c.axis, c.angle));
  }
}

TEST(MatrixConstruction, AxisRotationsTurnTheOtherAxesTheGameWay) {
  // Row vectors: the image of a point is p * M, so row0 is where +X goes.
  ExpectVec3Near(Rotation(1, 90.0f).TransformPoint({1, 0, 0}), {0, 0, -1});
  // Each quarter turn pins the sign of one axis: X takes +Y to +Z, Z takes +X to +Y, and Y takes
  // +X to -Z.
  ExpectVec3Near(Rotation(0, 90.0f).TransformPoint({0, 1, 0}), {0, 0, 1});
  ExpectVec3Near(Rotation(2, 90.0f).TransformPoint({1, 0, 0}), {0, 1, 0});
}

TEST(MatrixConstruction, RotationAboutAUnitAxisMatchesTheAxisRotations) {
  const vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    mtx43 r;
    r.SetRotationAxis(33.0f, axes[axis]);
    ExpectMatrixNear(r, Rotation(axis, 33.0f));
  }
  mtx43 diagonal;
  // The factor gives the diagonal axis unit length, since 3 * k * k = 1.
  const float k = 1.0f / std::sqrt(3.0f);
  diagonal.SetRotationAxis(120.0f, {k, k, k});  // cycles the axes
  ExpectVec3Near(diagonal.TransformPoint({1, 0, 0}), {0, 1, 0});
}

TEST(MatrixConstruction, DirectionUpFrameAndItsParallelFallback) {
  mtx43 frame;
  // The direction has length 5, yet the expected Z row is (0, 0, 1), so the direction has to be
  // normalised on the way in.
  frame.SetFromDirectionUp({0, 0, 5}, {0, 1, 0}, {1, 2, 3});
  ExpectMatrixNear(frame, MatrixFromRows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}));
  // Looking straight up: up x Z vanishes, so X comes from (1, 0, 0) x Z.
  frame.SetFromDirectionUp({0, 2, 0}, {0, 1, 0}, {});
  // With Z = (0, 1, 0), X = (1, 0, 0) x Z = (0, 0, 1) and Y = Z x X = (1, 0, 0).
  ExpectMatrixNear(frame, MatrixFromRows({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {}));
}

TEST(MatrixConstruction, LookAtViewPutsTheEyeAtTheOriginFacingMinusZ) {
  mtx43 view;
  const vec3 eye{3, 4, -2};
  const vec3 target{3, 4, 8};
  // The target comes first and the eye second. The target lies 10 units ahead of the eye, so it
  // lands at z = -10 in view space.
  view.SetLookAtView(target, eye);
  ExpectVec3Near(view.TransformPoint(eye), {0, 0, 0});
  ExpectVec3Near(view.TransformPoint(target), {0, 0, -10}, 1e-4f);
  ExpectVec3Near(view.TransformPoint(eye + vec3{0, 1, 0}), {0, 1, 0});
}

TEST(MatrixModification, OwnAxisRotationsKeepTheTranslation) {
  mtx43 m = SkewedAffine();
  const mtx43 before = m;
  // The rotation is multiplied on the left. Its own translation row is zero, so row 3 of the
  // matrix comes through as it was.
  m.RotateX(90.0f);
  ExpectVec3Near(m.GetRow(3), before.GetRow(3));
  // R x M: the new Y axis is the old Z axis, the new Z the old -Y.
  ExpectVec3Near(m.GetRow(1), before.GetRow(2));
  ExpectVec3Near(m.GetRow(2), -before.GetRow(1));
  ExpectVec3Near(m.GetRow(0), before.GetRow(0));

  mtx43 n = SkewedAffine();
  n.RotateAxis({0, 0, 1}, 90.0f);
  ExpectVec3Near(n.GetRow(0), before.GetRow(1));
  ExpectVec3Near(n.GetRow(3), before.GetRow(3));
}

TEST(MatrixModification, WorldAxisRotationTurnsTheTranslation) {
  mtx43 m;
  m.SetRow(3, {1, 0, 0});
  // Here the rotation is multiplied on the right, so it acts after the matrix and carries the
  // translation around the world origin: (1, 0, 0) goes to (0, 0, -1).
  m.RotateAxisWorld({0, 1, 0}, 90.0f);
  ExpectVec3Near(m.GetRow(3), Rotation(1, 90.0f).TransformPoint({1, 0, 0}));
  ExpectVec3Near(m.GetRow(3), {0, 0, -1});

  mtx43 h = SkewedAffine();
  h.RotateHalfTurnY();
  const mtx43 s = SkewedAffine();
  for (int row = 0; row < 4; ++row) {
    const vec3 r = s.GetRow(row);
    // The half turn negates x and z in all four rows, so the translation (5, -2, 7.5) becomes (-5,
    // -2, -7.5). Exact equality leaves no room for the small residue that a float sine of 180
    // degrees would add.
    EXPECT_EQ(h.GetRow(row), vec3(-r.x, r.y, -r.z));
  }
}

TEST(MatrixModification, ProductAppliesTheRightFactorAfterThisOne) {
  mtx43 m = SkewedAffine();
  mtx43 p;
  p.SetRotationAxis(40.0f, {0.6f, 0.8f, 0.0f});
  p.SetRow(3, {-1, 2, 0.5f});
  const vec3 point{0.7f, -1.1f, 2.3f};
  // The expected point has to be computed before the product, because m *= p overwrites m.
  const vec3 expected = p.TransformPoint(m.TransformPoint(point));
  m *= p;
  ExpectVec3Near(m.TransformPoint(point), expected, 1e-4f);
  mtx43 self = SkewedAffine();
  self *= self;  // the factor may be the matrix itself
  mtx43 square;
  MatrixMultiplyAffine(square, SkewedAffine(), SkewedAffine());
  // The in-place square must equal the one written to a separate output exactly, so no element may
  // be overwritten while it is still needed as input.
  EXPECT_EQ(self, square);
}

TEST(MatrixModification, TranslateAndScaleRows) {
  mtx43 m = SkewedAffine();
  m.TranslateLocal({1, 2, 3});
  const mtx43 s = SkewedAffine();
  // A local offset passes through the matrix before it is added: x becomes 2 + 2 * 0.3 + 3 * -0.4
  // + 5 = 6.4.
  ExpectVec3Near(m.GetRow(3), s.TransformPoint({1, 2, 3}));
  m = s;
  m.TranslateLocalXY(-1, 0.5f);
  ExpectVec3Near(m.GetRow(3), s.TransformPoint({-1, 0.5f, 0}));

  // SetScale sets the row lengths and does not multiply them. That is why the uniform scale of 0.5
  // below gives lengths of 0.5 and not 1, 1.5 and 2.
  m.SetScale(2, 3, 4);
  EXPECT_NEAR(m.GetRow(0).Length(), 2.0f, 1e-5f);
  EXPECT_NEAR(m.GetRow(1).Length(), 3.0f, 1e-5f);
  EXPECT_NEAR(m.GetRow(2).Length(), 4.0f, 1e-5f);
  m.SetUniformScale(0.5f);
  for (int row = 0; row < 3; ++row) EXPECT_NEAR(m.GetRow(row).Length(), 0.5f, 1e-6f);

  m = s;
  // World scaling multiplies the columns, translation included: (5, -2, 7.5) becomes (10, 2,
  // 3.75). The factors are powers of two in size, so the results are exact.
  m.ScaleWorld({2, -1, 0.5f});
  EXPECT_EQ(m.GetRow(3), vec3(10.0f, 2.0f, 3.75f));
  EXPECT_EQ(m.GetRow(0), vec3(4.0f, -0.5f, -0.125f));
}

TEST(MatrixModification, MirrorNegateTransposeAndOrthonormalize) {
  mtx43 m = SkewedAffine();
  // The mirror also negates the x of the translation, so 5 becomes -5, whereas NegateAxes below
  // leaves the translation alone.
  m.MirrorX();
  EXPECT_EQ(m.GetRow(3), vec3(-5.0f, -2.0f, 7.5f));
  m = SkewedAffine();
  m.NegateAxes();
  EXPECT_EQ(m.GetRow(1), vec3(-0.3f, -1.5f, -0.7f));
  EXPECT_EQ(m.GetRow(3), SkewedAffine().GetRow(3));

  m = SkewedAffine();
  // The transpose covers the full 4x4 array: the translation moves into the fourth column and the
  // old fourth column into row 3. Transposing once more therefore restores the start exactly.
  m.Transpose();
  EXPECT_EQ(m.m[0][3], 5.0f);
  EXPECT_EQ(m.m[3][0], 0.0f);
  mtx43 back;
  m.GetTransposed(back);
  EXPECT_EQ(back, SkewedAffine());

  m = SkewedAffine();
  m.Orthonormalize();
  const mtx43 s = SkewedAffine();
  // Row 1 is the reference and stays exactly as it was. The other two rows are turned
  // perpendicular to it and to each other but keep their old lengths, about 2.08 and 3.03, so the
  // result is not a pure rotation.
  EXPECT_EQ(m.GetRow(1), s.GetRow(1));
  EXPECT_NEAR(Dot(m.GetRow(0), m.GetRow(1)), 0.0f, 1e-5f);
  EXPECT_NEAR(Dot(m.GetRow(2), m.GetRow(1)), 0.0f, 1e-5f);
  EXPECT_NEAR(Dot(m.GetRow(0), m.GetRow(2)), 0.0f, 1e-5f);
  EXPECT_NEAR(m.GetRow(0).Length(), s.GetRow(0).Length(), 1e-5f);
  EXPECT_NEAR(m.GetRow(2).Length(), s.GetRow(2).Length(), 1e-5f);
}

TEST(MatrixProducts, AffineProductResetsTheFourthColumnGeneralKeepsIt) {
  mtx43 l = SkewedAffine();
  l.m[0][3] = 0.5f;
  mtx43 r = SkewedAffine();
  r.m[3][3] = 2.0f;
  mtx43 affine;
  mtx43 general;
  // The arguments are output, right factor, left factor, so this computes l x r.
  MatrixMultiplyAffine(affine, r, l);
  MatrixMultiplyGeneral(general, r, l);
  EXPECT_EQ(affine.m[0][3], 0.0f);
  EXPECT_EQ(affine.m[3][3], 1.0f);
  // general row 0, column 3 = l.row0 . r.column3 = 0.5 * 2
  EXPECT_FLOAT_EQ(general.m[0][3], 1.0f);
  EXPECT_FLOAT_EQ(general.m[3][3], 2.0f);
  // Row 1 of l has 0 in its fourth column, so both products sum the same terms there. In row 0 the
  // 0.5 would add half of r's row 3 to the general product.
  EXPECT_FLOAT_EQ(general.m[1][2], affine.m[1][2]);
}

// Races replay bit for bit only while every product rounds the same sums
// the same way: each element is ((l0 * r0 + l1 * r1) + l2 * r2) [+ r3],
// in double, rounded to float once.
float AffineElementByHand(const mtx43& r, const mtx43& l, int i, int j) {
  // Casting one operand makes the multiplication run in double. The product of two 24-bit floats
  // fits in a double's 53 bits, so rounding happens in the additions and in the final cast.
  double sum = static_cast<double>(l.m[i][0]) * r.m[0][j] + static_cast<double>(l.m[i][1]) * r.m[1][j];
  sum += static_cast<double>(l.m[i][2]) * r.m[2][j];
  // The left factor's fourth column is never read: it counts as 1 in row 3 and as 0 elsewhere.
  if (i == 3) sum += r.m[3][j];
  return static_cast<float>(sum);
}

// Wide exponents and signs, so that sums cancel and the rounding shows.
mtx43 ScatteredMatrix(unsigned& seed) {
  mtx43 m;
  // All 16 elements are filled, the fourth column included, which shows that the affine product
  // ignores it. The seed is taken by reference, so the next matrix continues the stream.
  for (auto& row : m.m) {
    for (float& v : row) {
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits convert to float exactly and give a value from -0.5 up to but not
      // including 0.5.
      const float mantissa = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
      // The exponent runs from -20 to 20. From seed 12345 the first step gives 87628868: the
      // mantissa is about -0.4796, 87628868 % 41 = 19 makes the exponent -1, and v is about
      // -0.2398.
      v = std::ldexp(mantissa, static_cast<int>(seed % 41u) - 20);
    }
  }
  return m;
}

TEST(MatrixProducts, AffineProductRoundsEachElementsDoubleSumOnceInOrder) {
  unsigned seed = 12345u;
  // Counts how many of the 18000 elements in rows 0 to 2 (2000 trials of 9) would come out
  // different if summed in float.
  int floatWouldDiffer = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    // Initialisers in one declaration run from left to right, so r draws its 16 values before l
    // does. As two arguments of one call their order would be unspecified.
    const mtx43 r = ScatteredMatrix(seed), l = ScatteredMatrix(seed);
    mtx43 product, intoR = r, intoL = l;
    MatrixMultiplyAffine(product, r, l);
    // The output may be either factor, so each aliasing case is tried and compared with the
    // separate output below.
    MatrixMultiplyAffine(intoR, intoR, l);
    MatrixMultiplyAffine(intoL, r, intoL);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 3; ++j) {
        const float expected = AffineElementByHand(r, l, i, j);
        // Comparing the bits also tells +0 from -0, which == on floats treats as equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(product.m[i][j]), std::bit_cast<uint32_t>(expected))
            << "trial " << trial << " element " << i << "," << j;
        const float inFloat = l.m[i][0] * r.m[0][j] + l.m[i][1] * r.m[1][j] + l.m[i][2] * r.m[2][j];
        if (i < 3 && inFloat != expected) ++floatWouldDiffer;
      }
      EXPECT_EQ(product.m[i][3], i == 3 ? 1.0f : 0.0f);
    }
    ASSERT_EQ(intoR, product) << "trial " << trial;
    ASSERT_EQ(intoL, product) << "trial " << trial;
  }
  // The cases are only worth something if sums kept in float would round differently.
  EXPECT_GT(floatWouldDiffer, 1000);
}

// Replaces the affine entry of the global product table with a counting wrapper for the length of
// one test. The counter and the wrapper are static because the table stores a plain function
// pointer, which carries no object.
class MatrixProductTableTest : public ::testing::Test {
 protected:
  static void Counting(mtx43& out, const mtx43& r, const mtx43& l) {
    ++calls_;
    // The wrapper calls the function by name. Going through the table would lead back to Counting
    // and recurse without end.
    MatrixMultiplyAffine(out, r, l);
  }
  void SetUp() override {
    // Saving has to come before the swap, or TearDown would restore the wrapper. The counter is
    // static and would otherwise keep its value from an earlier test.
    saved_ = g_MatrixProducts;
    calls_ = 0;
    g_MatrixProducts.affine = &Counting;
  }
  void TearDown() override { g_MatrixProducts = saved_; }
  MatrixProductTable saved_{};
  static inline int calls_ = 0;
};

TEST_F(MatrixProductTableTest, EveryMultiplyingOperationUsesTheAffineEntry) {
  // The default entries are checked through saved_, since SetUp has already replaced the live
  // affine entry.
  EXPECT_EQ(saved_.affine, &MatrixMultiplyAffine);
  EXPECT_EQ(saved_.general, &MatrixMultiplyGeneral);
  mtx43 m = SkewedAffine();
  m.SetRotationEuler(1, 2, 3);
  // Three axis rotations are joined by two products. The seven operations below add one each,
  // which makes 9.
  EXPECT_EQ(calls_, 2);
  m.RotateX(5);
  m.RotateY(5);
  m.RotateZ(5);
  m.RotateAxis({0, 1, 0}, 5);
  m.RotateAxisWorld({0, 1, 0}, 5);
  m.RotateHalfTurnY();
  m *= SkewedAffine();
  EXPECT_EQ(calls_, 9);
}

TEST(MatrixInverse, AffineAndGeneralInversesUndoTheMatrix) {
  const mtx43 m = SkewedAffine();
  mtx43 inv;
  ASSERT_TRUE(m.GetInverse(inv));
  mtx43 product;
  // The inverse is passed as the right factor, so this is m x inv.
  MatrixMultiplyAffine(product, inv, m);
  ExpectMatrixNear(product, mtx43{});
  mtx43 inPlace = m;
  ASSERT_TRUE(inPlace.Invert());
  EXPECT_EQ(inPlace, inv);

  mtx43 projective = m;
  // A filled fourth column makes the matrix projective, which is the case InvertGeneral has to
  // handle. The check therefore uses the general product, as the affine one would reset that
  // column.
  projective.m[0][3] = 0.25f;
  projective.m[1][3] = 0.125f;
  projective.m[2][3] = -0.5f;
  projective.m[3][3] = 3.0f;
  mtx43 general = projective;
  ASSERT_TRUE(general.InvertGeneral());
  MatrixMultiplyGeneral(product, general, projective);
  ExpectMatrixNear(product, mtx43{});
}

TEST(MatrixInverse, SingularMatricesGiveTheIdentityInsteadOfInfinities) {
  const mtx43 flat = MatrixFromRows({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {4, 5, 6});
  // The output starts as something other than the identity, so the comparison below proves that
  // the failed inversion wrote to it.
  mtx43 inv = SkewedAffine();
  EXPECT_FALSE(flat.GetInverse(inv));
  EXPECT_EQ(inv, mtx43{});
  mtx43 general = flat;
  general.m[3][3] = 0.0f;
  EXPECT_FALSE(general.InvertGeneral());
  // A failed in-place inversion also leaves the identity, so the original matrix is lost and the
  // caller has to look at the return value.
  EXPECT_EQ(general, mtx43{});
}

// The helper takes the axis e of the smallest component and removes its part along a. Size counts
// without sign: in {h, 0, -h} the zero wins although -h is the lower number. For the last input y
// = 0.48 is smallest, so the result's y is 1 - 0.48 * 0.48 = 0.7696.
TEST(MatrixHelpers, PerpendicularUsesTheSmallestComponentsAxis) {
  struct Case {
    vec3 a;
    vec3 expected;
  };
  // This value makes the diagonal inputs unit length, which e - a (a . e) needs in order to be
  // perpendicular to a.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 1, 0}, {1, 0, 0}},   // x and z tie at 0: x wins
      {{h, 0, h}, {0, 1, 0}},   // y alone smallest
      {{h, h, 0}, {0, 0, 1}},   // z strictly smallest
      {{0, 0, 1}, {1, 0, 0}},   // x and y tie: x
      {{h, 0, -h}, {0, 1, 0}},  // y and z tie: y
  };
  for (const Case& c : cases) {
    const vec3 p = GetPerpendicular(c.a);
    ExpectVec3Near(p, c.expected);
    EXPECT_NEAR(Dot(p, c.a), 0.0f, 1e-6f);
  }
  // Not normalised: e - a (a . e).
  ExpectVec3Near(GetPerpendicular({0.6f, 0.48f, 0.64f}), {-0.288f, 0.7696f, -0.3072f});
}

// Unlike SetLookAtView, this takes a direction instead of a target and puts what lies ahead on +Z:
// a point 4 units along the direction lands at z = 4.
TEST(MatrixHelpers, LookAtMatrixViewsAlongTheDirection) {
  const vec3 position{2, 1, -3};
  mtx43 view = LookAtMatrix({1, 0, 0}, position);
  ExpectVec3Near(view.TransformPoint(position), {0, 0, 0});
  ExpectVec3Near(view.TransformPoint(position + vec3{4, 0, 0}), {0, 0, 4});
  ExpectVec3Near(view.TransformPoint(position + vec3{0, 1, 0}), {0, 1, 0});
  // Straight up the up vector switches to +Z, so +Z becomes the view's up.
  view = LookAtMatrix({0, 1, 0}, position);
  ExpectVec3Near(view.TransformPoint(position + vec3{0, 4, 0}), {0, 0, 4});
  ExpectVec3Near(view.TransformPoint(position + vec3{0, 0, 1}), {0, 1, 0});
}

}  // namespace
