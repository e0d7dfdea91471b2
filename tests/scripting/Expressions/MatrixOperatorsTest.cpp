// Matrix operators: element (row r, column c) at 4c + r, column vectors, so
// in a product the right-hand factor acts first.

#include <functional>
#include <limits>

#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {


// Offsets fill the fourth column, elements 12, 13 and 14 by the 4c + r rule. These helpers let the
// tables below read much like script expressions.
node_exp* Translate(float x, float y, float z) { return Op(kOpTranslation, kMtx44, F(x), F(y), F(z)); }
// The vec3 is taken as a point, with 1 as its fourth component, so a translation moves it:
// translate(1,2,3) takes the origin to (1,2,3).
node_exp* Mulp(node_exp* m, node_exp* p) { return Op(kOpMulp, kVec3, m, p); }
// The vec3 is taken as a direction, with 0 as its fourth component, so a translation has no effect
// on it.
node_exp* Mulv(node_exp* m, node_exp* v) { return Op(kOpMulv, kVec3, m, v); }
// Builds a view matrix from direction d and position p. It carries p to the origin, so looking
// along z from (1,2,3) equals translate(-1,-2,-3).
node_exp* Orient(node_exp* d, node_exp* p) { return Op(kOpOrientation, kMtx44, d, p); }

using MatrixOperatorsTest = ExpressionTest;

TEST_F(MatrixOperatorsTest, PointsAndDirectionsThroughMatrices) {
  struct Row {
    const char* text;
    std::function<node_exp*()> tree;
    vec3 expected;
  };
  // The two mixed products show the order. In scale(2) * translate(1,0,0) the origin first moves
  // to x = 1 and is then doubled to 2; the other way round it is scaled while still 0, then moved
  // to 1.
  const Row cases[] = {
      {"mulp(translate(1,2,3), 0)", [] { return Mulp(Translate(1, 2, 3), V3(0, 0, 0)); }, {1, 2, 3}},
      {"mulv(translate(1,2,3), 0)", [] { return Mulv(Translate(1, 2, 3), V3(0, 0, 0)); }, {0, 0, 0}},
      {"mulp(scale(2) * translate(1,0,0), 0): right factor first",
       [] { return Mulp(Op(kOpMul, kMtx44, Op(kOpScaling, kMtx44, F(2)), Translate(1, 0, 0)), V3(0, 0, 0)); },
       {2, 0, 0}},
      {"mulp(translate(1,0,0) * scale(2), 0)",
       [] { return Mulp(Op(kOpMul, kMtx44, Translate(1, 0, 0), Op(kOpScaling, kMtx44, F(2))), V3(0, 0, 0)); },
       {1, 0, 0}},
      {"mulv(rotate((0,0,1), 90), (1,0,0))",
       [] { return Mulv(Op(kOpRotation, kMtx44, V3(0, 0, 1), F(90)), V3(1, 0, 0)); }, {0, 1, 0}},
      {"mulv(rotate(90, 0, 0), (0,1,0))",
       [] { return Mulv(Op(kOpRotation, kMtx44, F(90), F(0), F(0)), V3(0, 1, 0)); }, {0, 0, 1}},
      {"mulv(rotate(0, 0, 90), (1,0,0))",
       [] { return Mulv(Op(kOpRotation, kMtx44, F(0), F(0), F(90)), V3(1, 0, 0)); }, {0, 1, 0}},
      {"rotate(a, b, c) turns about z first", [] {
         // About z, (1,0,0) turns to (0,1,0), and about x that turns to (0,0,1). With x first, the
         // vector would lie on the axis, stay as it is and end at (0,1,0).
         return Mulv(Op(kOpRotation, kMtx44, F(90), F(0), F(90)), V3(1, 0, 0));
       }, {0, 0, 1}},
      {"mulp of a projective matrix does not divide",
       [] { return Mulp(Op(kOpTranspose, kMtx44, Translate(1, 2, 3)), V3(1, 1, 1)); }, {1, 1, 1}},
      {"mulp(scale((1,2,3)), (1,1,1))", [] { return Mulp(Op(kOpScaling, kMtx44, V3(1, 2, 3)), V3(1, 1, 1)); }, {1, 2, 3}},
      {"mulp(translate((4,5,6)), (1,1,1))",
       [] { return Mulp(Op(kOpTranslation, kMtx44, V3(4, 5, 6)), V3(1, 1, 1)); }, {5, 6, 7}},
  };
  for (const auto& c : cases) {
    const vec3 v = Eval<vec3>(c.tree());
    EXPECT_TRUE(SameFloat(c.expected.x, v.x, 1e-6f) && SameFloat(c.expected.y, v.y, 1e-6f) &&
                SameFloat(c.expected.z, v.z, 1e-6f))
        << c.text << ": " << v.x << ", " << v.y << ", " << v.z;
  }
  // Transposing moves 1, 2, 3 from the last column to the bottom row, so the fourth component is 1
  // + 2 + 3 + 1 = 7. The vec3 form above drops that 7 and does not divide by it.
  const vec4 w = Eval<vec4>(Op(kOpMulp, kVec4, Op(kOpTranspose, kMtx44, Translate(1, 2, 3)), V4(1, 1, 1, 1)));
  EXPECT_EQ(w, vec4(1, 1, 1, 7)) << "mul(M, v) keeps the fourth component";
}

// Expected matrices are trees as well. Both sides are evaluated and compared element by element,
// so a row can state a law, such as an inverse, without listing sixteen numbers.
TEST_F(MatrixOperatorsTest, MatricesEqualTheirClosedForms) {
  HostValue zero;
  zero.m = mtx44{};
  // Each element is set by hand, so the case does not depend on what a default mtx44 holds.
  for (float& e : zero.m.m) e = 0;
  struct Row {
    const char* text;
    std::function<node_exp*()> tree;
    std::function<node_exp*()> expected;
  };
  // With a zero axis the terms built from the axis vanish and the cosine is left on the diagonal:
  // cos 60 degrees gives scale 0.5. The last row has no finite closed form, so its expected tree
  // is only a marker that the loop below expands.
  const Row cases[] = {
      {"translate(1,2,3) * translate(4,5,6)", [] { return Op(kOpMul, kMtx44, Translate(1, 2, 3), Translate(4, 5, 6)); },
       [] { return Translate(5, 7, 9); }},
      {"invert(translate(1,2,3))", [] { return Op(kOpInvert, kMtx44, Translate(1, 2, 3)); },
       [] { return Translate(-1, -2, -3); }},
      {"orient((0,0,1), 0) is the identity", [] { return Orient(V3(0, 0, 1), V3(0, 0, 0)); },
       [] { return Op(kOpScaling, kMtx44, F(1)); }},
      {"orient((0,0,1), (1,2,3))", [] { return Orient(V3(0, 0, 1), V3(1, 2, 3)); }, [] { return Translate(-1, -2, -3); }},
      {"transpose(transpose(M))",
       [] {
         // Unequal angles and an offset make this matrix differ from its own transpose, so a
         // transpose that did nothing to the inner matrix but something to the outer one would
         // show.
         node_exp* m = Op(kOpMul, kMtx44, Op(kOpRotation, kMtx44, F(30), F(40), F(50)), Translate(1, 2, 3));
         return Op(kOpTranspose, kMtx44, Op(kOpTranspose, kMtx44, m));
       },
       [] { return Op(kOpMul, kMtx44, Op(kOpRotation, kMtx44, F(30), F(40), F(50)), Translate(1, 2, 3)); }},
      {"rotate about a zero axis scales by cos", [] { return Op(kOpRotation, kMtx44, V3(0, 0, 0), F(60)); },
       [] { return Op(kOpScaling, kMtx44, F(0.5f), F(0.5f), F(0.5f)); }},
      {"invert(zero matrix) is all NaN", [&] { return Op(kOpInvert, kMtx44, Extern<mtx44>(zero)); },
       [] { return Op(kOpScaling, kMtx44, F(kNaN), F(kNaN), F(kNaN)); }},
  };
  for (const auto& c : cases) {
    const mtx44 actual = Eval<mtx44>(c.tree());
    mtx44 expected = Eval<mtx44>(c.expected());
    // Scaling by NaN puts NaN on the diagonal only, while the inverse of a zero matrix is NaN
    // throughout. A NaN in element 0 therefore stands for a whole matrix of them.
    if (std::isnan(expected.m[0])) {
      for (float& e : expected.m) e = kNaN;
    }
    for (int i = 0; i < 16; ++i)
      EXPECT_TRUE(SameFloat(expected.m[i], actual.m[i], 2e-6f)) << c.text << " element " << i << ": " << actual.m[i];
  }
}

// The right vector is the cross product of the chosen up vector and the direction, so a change of
// up vector shows as a change of its sign.
TEST_F(MatrixOperatorsTest, OrientChoosesItsUpVectorFromTheUnnormalisedY) {
  // With p at the origin the view is the transposed frame: its first row
  // (elements 0, 4, 8) is the right vector, the second the up vector.
  struct Row {
    const char* text;
    vec3 direction;
    vec3 right;
    vec3 up;
  };
  // For (0,2,1) the normalised y would be 0.894, yet the raw 2 decides. Up (0,0,1) crossed with
  // the direction gives (-2,0,0), hence right (-1,0,0). For (0,0.5,1) up stays (0,1,0) and right
  // is (1,0,0). The figures 0.447 and 0.894 are 1 and 2 over the square root of 5.
  const Row cases[] = {
      {"(0,2,1): y = 2 is read raw, up (0,0,1)", {0, 2, 1}, {-1, 0, 0}, {0, -0.4472136f, 0.8944272f}},
      {"(0,0.5,1): up (0,1,0)", {0, 0.5f, 1}, {1, 0, 0}, {0, 0.8944272f, -0.4472136f}},
      {"(0,1,0)", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    const mtx44 m = Eval<mtx44>(Orient(V3(c.direction.x, c.direction.y, c.direction.z), V3(0, 0, 0)));
    const float right[3] = {m.m[0], m.m[4], m.m[8]};
    const float up[3] = {m.m[1], m.m[5], m.m[9]};
    const float* want_r = &c.right.x;
    const float* want_u = &c.up.x;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(right[i], want_r[i], 1e-6f) << c.text << " right " << i;
      EXPECT_NEAR(up[i], want_u[i], 1e-6f) << c.text << " up " << i;
    }
  }
  // All sixteen elements are expected to be NaN, not just the rows that hold the frame.
  const mtx44 degenerate = Eval<mtx44>(Orient(V3(0, 0, 0), V3(1, 2, 3)));
  for (float e : degenerate.m) EXPECT_TRUE(std::isnan(e)) << "a zero direction leaves no frame";
}

}  // namespace
}  // namespace parser::test
