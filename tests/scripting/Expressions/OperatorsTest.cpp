// The operators of the language as tables of (tree, expected value): each
// row is a tree built as the grammar builds it, evaluated without a context.

#include <climits>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {


// The rows of most tables below. A row holds a function that builds the tree and not the tree
// itself, so nodes exist only while that row is being checked and a failure in one row leaves the
// others unaffected.
template <class T>
struct Case {
  // The expression in script notation, printed when the row fails, since the loop gives no other
  // hint of which row it was.
  const char* text;
  std::function<node_exp*()> tree;
  // For string operators T is const char*, compared by content with the string the tree evaluates
  // to.
  T expected;
};

using OperatorsTest = ExpressionTest;

// Results that C++ leaves undefined for int have fixed values here. Overflow wraps: 65536 * 65537
// is 2^32 + 65536, which leaves 65536. INT_MIN has no positive counterpart, so negating it or
// taking abs gives INT_MIN back, and dividing it by -1 gives INT_MIN with remainder 0. Dividing by
// zero gives 0, and so does the remainder.
TEST_F(OperatorsTest, IntegerArithmeticWrapsAndDividesWithoutUndefinedResults) {
  // Division rounds toward zero and the remainder takes the sign of the left operand: -7 / 2 is
  // -3, and -7 - (-3 * 2) leaves -1. The int clamp goes from 0 to 255. Converting a float cuts off
  // the fraction; NaN and values outside the int range become INT_MIN. 2147483520 is the largest
  // float below 2^31, so it must still convert exactly.
  const Case<int32_t> cases[] = {
      {"2147483647 + 1", [] { return Op(kOpAdd, kInt, I(INT_MAX), I(1)); }, INT_MIN},
      {"-2147483648 - 1", [] { return Op(kOpSub, kInt, I(INT_MIN), I(1)); }, INT_MAX},
      {"65536 * 65537", [] { return Op(kOpMul, kInt, I(65536), I(65537)); }, 65536},
      {"-(-2147483648)", [] { return Op(kOpNeg, kInt, I(INT_MIN)); }, INT_MIN},
      {"abs(-2147483648)", [] { return Op(kOpAbs, kInt, I(INT_MIN)); }, INT_MIN},
      {"abs(-5)", [] { return Op(kOpAbs, kInt, I(-5)); }, 5},
      {"7 / -2", [] { return Op(kOpDiv, kInt, I(7), I(-2)); }, -3},
      {"7 % -2", [] { return Op(kOpMod, kInt, I(7), I(-2)); }, 1},
      {"-7 / 2", [] { return Op(kOpDiv, kInt, I(-7), I(2)); }, -3},
      {"-7 % 2", [] { return Op(kOpMod, kInt, I(-7), I(2)); }, -1},
      {"5 / 0", [] { return Op(kOpDiv, kInt, I(5), I(0)); }, 0},
      {"5 % 0", [] { return Op(kOpMod, kInt, I(5), I(0)); }, 0},
      {"-2147483648 / -1", [] { return Op(kOpDiv, kInt, I(INT_MIN), I(-1)); }, INT_MIN},
      {"-2147483648 % -1", [] { return Op(kOpMod, kInt, I(INT_MIN), I(-1)); }, 0},
      {"9 / -1", [] { return Op(kOpDiv, kInt, I(9), I(-1)); }, -9},
      {"6 | 3", [] { return Op(kOpOr, kInt, I(6), I(3)); }, 7},
      {"6 & 3", [] { return Op(kOpAnd, kInt, I(6), I(3)); }, 2},
      {"6 ^ 3", [] { return Op(kOpXor, kInt, I(6), I(3)); }, 5},
      {"~5", [] { return Op(kOpNot, kInt, I(5)); }, -6},
      {"min(3, -4)", [] { return Op(kOpMin, kInt, I(3), I(-4)); }, -4},
      {"max(3, -4)", [] { return Op(kOpMax, kInt, I(3), I(-4)); }, 3},
      {"clamp(300)", [] { return Op(kOpClamp, kInt, I(300)); }, 255},
      {"clamp(-5)", [] { return Op(kOpClamp, kInt, I(-5)); }, 0},
      {"clamp(128)", [] { return Op(kOpClamp, kInt, I(128)); }, 128},
      {"int(2.9)", [] { return Op(kOpInt, kInt, F(2.9f)); }, 2},
      {"int(-2.9)", [] { return Op(kOpInt, kInt, F(-2.9f)); }, -2},
      {"int(3.0e9)", [] { return Op(kOpInt, kInt, F(3.0e9f)); }, INT_MIN},
      {"int(-3.0e9)", [] { return Op(kOpInt, kInt, F(-3.0e9f)); }, INT_MIN},
      {"int(NaN)", [] { return Op(kOpInt, kInt, F(kNaN)); }, INT_MIN},
      {"int(-2147483648.0)", [] { return Op(kOpInt, kInt, F(-2147483648.0f)); }, INT_MIN},
      {"int(2147483520.0)", [] { return Op(kOpInt, kInt, F(2147483520.0f)); }, 2147483520},
      {"true ? 1 : 2", [] { return Sel(B(true), I(1), I(2)); }, 1},
      {"false ? 1 : 2", [] { return Sel(B(false), I(1), I(2)); }, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<int32_t>(c.tree()), c.expected) << c.text;
}

// An int operand is converted to float before the arithmetic. 16777217 is 2^24 + 1, which no float
// can hold, so it becomes 16777216, and adding 0.5 to 16777216 is rounded away as well.
TEST_F(OperatorsTest, FloatArithmeticAndMathFunctionsGiveIeeeResults) {
  struct Row {
    const char* text;
    std::function<node_exp*()> tree;
    float expected;
    // Zero asks for the exact value. Only a few results of the math library, such as ln, sin and
    // tan, are allowed a small difference.
    float tolerance;
  };
  // min and max give the right operand when the comparison fails, so the place of a NaN matters:
  // min(1, NaN) is NaN but min(NaN, 1) is 1. log is to base 10 and ln is natural; sin takes
  // radians, even for 90. mod keeps the sign of the left operand. The float clamp goes from 0 to 1
  // and lets NaN through. In a dot of vec3 and vec4 the missing component counts as 1, so
  // (1,2,3,4) with (1,1,1) gives 10, in either order.
  const Row cases[] = {
      {"16777217 + 0.0", [] { return Op(kOpAdd, kFloat, I(16777217), F(0.0f)); }, 16777216.0f, 0},
      {"0.5 + 16777216", [] { return Op(kOpAdd, kFloat, F(0.5f), I(16777216)); }, 16777216.0f, 0},
      {"7 / 2.0", [] { return Op(kOpDiv, kFloat, I(7), F(2.0f)); }, 3.5f, 0},
      {"1.5 * 3", [] { return Op(kOpMul, kFloat, F(1.5f), I(3)); }, 4.5f, 0},
      {"2 - 0.5", [] { return Op(kOpSub, kFloat, I(2), F(0.5f)); }, 1.5f, 0},
      {"-(2.5)", [] { return Op(kOpNeg, kFloat, F(2.5f)); }, -2.5f, 0},
      {"log(100)", [] { return Op(kOpLog, kFloat, F(100.0f)); }, 2.0f, 0},
      {"ln(e)", [] { return Op(kOpLn, kFloat, F(2.7182817f)); }, 1.0f, 1e-6f},
      {"exp(0)", [] { return Op(kOpExp, kFloat, F(0.0f)); }, 1.0f, 0},
      {"sin(90) in radians", [] { return Op(kOpSin, kFloat, F(90.0f)); }, 0.893997f, 1e-5f},
      {"cos(0)", [] { return Op(kOpCos, kFloat, F(0.0f)); }, 1.0f, 0},
      {"tan(0.5)", [] { return Op(kOpTan, kFloat, F(0.5f)); }, 0.546302f, 1e-5f},
      {"mod(5.5, 2)", [] { return Op(kOpMod, kFloat, F(5.5f), I(2)); }, 1.5f, 0},
      {"mod(-5.5, 2.0)", [] { return Op(kOpMod, kFloat, F(-5.5f), F(2.0f)); }, -1.5f, 0},
      {"mod(1.0, 0.0)", [] { return Op(kOpMod, kFloat, F(1.0f), F(0.0f)); }, kNaN, 0},
      {"min(1, NaN)", [] { return Op(kOpMin, kFloat, F(1.0f), F(kNaN)); }, kNaN, 0},
      {"min(NaN, 1)", [] { return Op(kOpMin, kFloat, F(kNaN), F(1.0f)); }, 1.0f, 0},
      {"max(1, NaN)", [] { return Op(kOpMax, kFloat, F(1.0f), F(kNaN)); }, kNaN, 0},
      {"max(NaN, 1)", [] { return Op(kOpMax, kFloat, F(kNaN), F(1.0f)); }, 1.0f, 0},
      {"min(2, -3)", [] { return Op(kOpMin, kFloat, F(2.0f), F(-3.0f)); }, -3.0f, 0},
      {"pow(2.0, 10.0)", [] { return Op(kOpPow, kFloat, F(2.0f), F(10.0f)); }, 1024.0f, 0},
      {"pow(2.0, 10)", [] { return Op(kOpPow, kFloat, F(2.0f), I(10)); }, 1024.0f, 0},
      {"pow(2, 10.0)", [] { return Op(kOpPow, kFloat, I(2), F(10.0f)); }, 1024.0f, 0},
      {"pow(-8.0, 0.5)", [] { return Op(kOpPow, kFloat, F(-8.0f), F(0.5f)); }, kNaN, 0},
      {"clamp(1.5)", [] { return Op(kOpClamp, kFloat, F(1.5f)); }, 1.0f, 0},
      {"clamp(-0.25)", [] { return Op(kOpClamp, kFloat, F(-0.25f)); }, 0.0f, 0},
      {"clamp(0.25)", [] { return Op(kOpClamp, kFloat, F(0.25f)); }, 0.25f, 0},
      {"clamp(NaN)", [] { return Op(kOpClamp, kFloat, F(kNaN)); }, kNaN, 0},
      {"abs(-0.75)", [] { return Op(kOpAbs, kFloat, F(-0.75f)); }, 0.75f, 0},
      {"floor(-2.5)", [] { return Op(kOpFloor, kFloat, F(-2.5f)); }, -3.0f, 0},
      {"ceil(-2.5)", [] { return Op(kOpCeil, kFloat, F(-2.5f)); }, -2.0f, 0},
      {"float(16777217)", [] { return Op(kOpFloat, kFloat, I(16777217)); }, 16777216.0f, 0},
      {"1.0 / 0.0", [] { return Op(kOpDiv, kFloat, F(1.0f), F(0.0f)); }, kInf, 0},
      {"0.0 / 0.0", [] { return Op(kOpDiv, kFloat, F(0.0f), F(0.0f)); }, kNaN, 0},
      {"-1.0 / 0", [] { return Op(kOpDiv, kFloat, F(-1.0f), I(0)); }, -kInf, 0},
      {"ln(0)", [] { return Op(kOpLn, kFloat, F(0.0f)); }, -kInf, 0},
      {"log(-1)", [] { return Op(kOpLog, kFloat, F(-1.0f)); }, kNaN, 0},
      {"NaN + 1 propagates", [] { return Op(kOpAdd, kFloat, F(kNaN), F(1.0f)); }, kNaN, 0},
      {"false ? 1.0 : 2.5", [] { return Sel(B(false), F(1.0f), F(2.5f)); }, 2.5f, 0},
      {"dot((1,2,3), (4,5,6))", [] { return Op(kOpDot, kFloat, V3(1, 2, 3), V3(4, 5, 6)); }, 32.0f, 0},
      {"dot(vec4 (1,2,3,4), (1,1,1))", [] { return Op(kOpDot, kFloat, V4(1, 2, 3, 4), V3(1, 1, 1)); }, 10.0f, 0},
      {"dot((1,1,1), vec4 (1,2,3,4))", [] { return Op(kOpDot, kFloat, V3(1, 1, 1), V4(1, 2, 3, 4)); }, 10.0f, 0},
      {"dot(vec4, vec4)", [] { return Op(kOpDot, kFloat, V4(1, 2, 3, 4), V4(1, 2, 3, 4)); }, 30.0f, 0},
      {"length((3,0,4))", [] { return Op(kOpLength, kFloat, V3(3, 0, 4)); }, 5.0f, 0},
      {"dist((1,2,3), (4,6,3))", [] { return Op(kOpDist, kFloat, V3(1, 2, 3), V3(4, 6, 3)); }, 5.0f, 0},
      {"dist2((1,2,3), (4,6,3))", [] { return Op(kOpDist2, kFloat, V3(1, 2, 3), V3(4, 6, 3)); }, 25.0f, 0},
      {"[1,2,3].y", [] { return make<node_extract<float, vec3>>(As<vec3>(V3(1, 2, 3)), 1); }, 2.0f, 0},
      {"[1,2,3,4].w", [] { return make<node_extract<float, vec4>>(As<vec4>(V4(1, 2, 3, 4)), 3); }, 4.0f, 0},
  };
  for (const auto& c : cases) {
    const float actual = Eval<float>(c.tree());
    // Rows that expect NaN rely on SameFloat taking two NaNs as the same, which a plain == would
    // not.
    EXPECT_TRUE(SameFloat(c.expected, actual, c.tolerance)) << c.text << ": " << actual;
  }
}

// Comparing a float with an int does not round the int as float arithmetic does: 16777216.0 and
// 16777217 are unequal here, though adding 0.0 to 16777217 gives 16777216. With a NaN on either
// side, != is true and the other comparisons are false.
TEST_F(OperatorsTest, LogicComparisonsAndStringTests) {
  // String equality ignores case for ASCII letters only. The bytes 0x81 and 0xA1 differ by 0x20,
  // just as 'A' and 'a' do, yet the accented letters stay different. substr looks for its second
  // operand in the first and does mind case; an empty second operand is found in any string, even
  // an empty one.
  const Case<bool> cases[] = {
      {"!5", [] { return Op(kOpNot, kBool, I(5)); }, false},
      {"!0", [] { return Op(kOpNot, kBool, I(0)); }, true},
      {"!false", [] { return Op(kOpNot, kBool, B(false)); }, true},
      {"true && false", [] { return Op(kOpAnd, kBool, B(true), B(false)); }, false},
      {"false || true", [] { return Op(kOpOr, kBool, B(false), B(true)); }, true},
      {"-1 < 1 (signed)", [] { return Op(kOpLess, kBool, I(-1), I(1)); }, true},
      {"3 >= 3", [] { return Op(kOpGEqual, kBool, I(3), I(3)); }, true},
      {"3 != 3", [] { return Op(kOpNotEqual, kBool, I(3), I(3)); }, false},
      {"16777216.0 == 16777217", [] { return Op(kOpEqual, kBool, F(16777216.0f), I(16777217)); }, false},
      {"16777216.0 < 16777217", [] { return Op(kOpLess, kBool, F(16777216.0f), I(16777217)); }, true},
      {"16777216.0 >= 16777217", [] { return Op(kOpGEqual, kBool, F(16777216.0f), I(16777217)); }, false},
      {"2.5 > 2", [] { return Op(kOpGreater, kBool, F(2.5f), I(2)); }, true},
      {"NaN == NaN", [] { return Op(kOpEqual, kBool, F(kNaN), F(kNaN)); }, false},
      {"NaN != 1.0", [] { return Op(kOpNotEqual, kBool, F(kNaN), F(1.0f)); }, true},
      {"NaN < 1.0", [] { return Op(kOpLess, kBool, F(kNaN), F(1.0f)); }, false},
      {"1.0 <= NaN", [] { return Op(kOpLEqual, kBool, F(1.0f), F(kNaN)); }, false},
      {"NaN >= 1", [] { return Op(kOpGEqual, kBool, F(kNaN), I(1)); }, false},
      {"NaN != 1", [] { return Op(kOpNotEqual, kBool, F(kNaN), I(1)); }, true},
      {"'Abc' == 'aBC'", [] { return Op(kOpEqual, kBool, S("Abc"), S("aBC")); }, true},
      {"'Abc' != 'aBC'", [] { return Op(kOpNotEqual, kBool, S("Abc"), S("aBC")); }, false},
      {"'a' == accented a", [] { return Op(kOpEqual, kBool, S("a"), S("\xC3\xA1")); }, false},
      {"capital and small accented a", [] { return Op(kOpEqual, kBool, S("\xC3\x81"), S("\xC3\xA1")); }, false},
      {"'ab' == 'abc'", [] { return Op(kOpEqual, kBool, S("ab"), S("abc")); }, false},
      {"'' == ''", [] { return Op(kOpEqual, kBool, S(""), S("")); }, true},
      {"substr('Abcdef', 'cd')", [] { return Op(kOpSubstr, kBool, S("Abcdef"), S("cd")); }, true},
      {"substr('Abcdef', 'CD')", [] { return Op(kOpSubstr, kBool, S("Abcdef"), S("CD")); }, false},
      {"substr('x', '')", [] { return Op(kOpSubstr, kBool, S("x"), S("")); }, true},
      {"substr('', '')", [] { return Op(kOpSubstr, kBool, S(""), S("")); }, true},
      {"substr('', 'a')", [] { return Op(kOpSubstr, kBool, S(""), S("a")); }, false},
      {"empty('')", [] { return Op(kOpEmpty, kBool, S("")); }, true},
      {"empty(' ')", [] { return Op(kOpEmpty, kBool, S(" ")); }, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<bool>(c.tree()), c.expected) << c.text;
}

// Skipping an operand does not show in the result, so the cases count how often the host value
// behind it is read.
TEST_F(OperatorsTest, ConnectivesAndSelectsEvaluateOnlyWhatDecides) {
  // Extern leaves read this object when the tree is evaluated, and each read adds to its counter.
  // It must outlive the trees, which the rows ensure by capturing it by reference.
  HostValue host;
  host.b = true;
  host.s = "unchosen";
  struct Row {
    const char* text;
    std::function<node_exp*()> tree;
    // How many reads of the host value the row expects: 0 when the first operand or the condition
    // already rules it out, 1 when it is needed.
    int reads;
  };
  const Row cases[] = {
      {"false && e", [&] { return Op(kOpAnd, kBool, B(false), Extern<bool>(host)); }, 0},
      {"true && e", [&] { return Op(kOpAnd, kBool, B(true), Extern<bool>(host)); }, 1},
      {"true || e", [&] { return Op(kOpOr, kBool, B(true), Extern<bool>(host)); }, 0},
      {"false || e", [&] { return Op(kOpOr, kBool, B(false), Extern<bool>(host)); }, 1},
      {"true ? 'a' : e", [&] { return Sel(B(true), S("a"), Extern<string>(host)); }, 0},
      {"false ? 'a' : e", [&] { return Sel(B(false), S("a"), Extern<string>(host)); }, 1},
  };
  for (const auto& c : cases) {
    // All rows share the one host value, so the count has to start again for each.
    host.reads = 0;
    node_exp* tree = c.tree();
    // The table mixes bool and string trees, and Eval must be given the type that the tree really
    // yields.
    if (tree->result_type() == kBool)
      Eval<bool>(tree);
    else
      Eval<string>(tree);
    EXPECT_EQ(host.reads, c.reads) << c.text;
  }
}

// Operators work component by component, and a float operand is applied to each component: (1,2,3)
// + 1.0 is (2,3,4).
TEST_F(OperatorsTest, VectorOperators) {
  struct Row {
    const char* text;
    std::function<node_exp*()> tree;
    vec4 expected;  // w unused for vec3 results
  };
  // A vector too short to normalise comes back unchanged, so (5e-7,0,0) is not stretched to length
  // 1 and the zero vector does not turn into NaN. Here min and max keep the left component when
  // the right one is NaN, the reverse of the float forms: the third component of min((1,5,3),
  // (2,4,NaN)) is 3. Division follows IEEE in each component, so 0/0 is NaN and 3/0 is infinite.
  // Index 4 of an extract stands for .xyz, where 0 to 3 pick a single component.
  const Row cases[] = {
      {"normalize((0,0,0))", [] { return Op(kOpNormalize, kVec3, V3(0, 0, 0)); }, {0, 0, 0, 0}},
      {"normalize((5e-7,0,0))", [] { return Op(kOpNormalize, kVec3, V3(5e-7f, 0, 0)); }, {5e-7f, 0, 0, 0}},
      {"normalize((3,0,4))", [] { return Op(kOpNormalize, kVec3, V3(3, 0, 4)); }, {0.6f, 0, 0.8f, 0}},
      {"clamp((-2,0.5,7))", [] { return Op(kOpClamp, kVec3, V3(-2, 0.5f, 7)); }, {0, 0.5f, 1, 0}},
      {"clamp((-2,0.5,7,0.25))", [] { return Op(kOpClamp, kVec4, V4(-2, 0.5f, 7, 0.25f)); }, {0, 0.5f, 1, 0.25f}},
      {"min((1,5,3), (2,4,NaN))", [] { return Op(kOpMin, kVec3, V3(1, 5, 3), V3(2, 4, kNaN)); }, {1, 4, 3, 0}},
      {"max((1,5,3), (2,4,NaN))", [] { return Op(kOpMax, kVec3, V3(1, 5, 3), V3(2, 4, kNaN)); }, {2, 5, 3, 0}},
      {"(1,-2,3) / 0.0", [] { return Op(kOpDiv, kVec3, V3(1, -2, 3), F(0.0f)); }, {kInf, -kInf, kInf, 0}},
      {"(0,1,2,3) / (0,0,2,0)", [] { return Op(kOpDiv, kVec4, V4(0, 1, 2, 3), V4(0, 0, 2, 0)); }, {kNaN, kInf, 1, kInf}},
      {"(1,2,3,4).y(9)", [] { return Op(kOpReplaceY, kVec4, V4(1, 2, 3, 4), F(9)); }, {1, 9, 3, 4}},
      {"(1,2,3,4).w(0)", [] { return Op(kOpReplaceW, kVec4, V4(1, 2, 3, 4), F(0)); }, {1, 2, 3, 0}},
      {"cross((1,0,0), (0,1,0))", [] { return Op(kOpCross, kVec3, V3(1, 0, 0), V3(0, 1, 0)); }, {0, 0, 1, 0}},
      {"(1,2,3) + 1.0", [] { return Op(kOpAdd, kVec3, V3(1, 2, 3), F(1)); }, {2, 3, 4, 0}},
      {"(1,2,3) - (3,2,1)", [] { return Op(kOpSub, kVec3, V3(1, 2, 3), V3(3, 2, 1)); }, {-2, 0, 2, 0}},
      {"(1,2,3,4) * (2,2,2,2)", [] { return Op(kOpMul, kVec4, V4(1, 2, 3, 4), V4(2, 2, 2, 2)); }, {2, 4, 6, 8}},
      {"(2,4,6,8) / 2.0", [] { return Op(kOpDiv, kVec4, V4(2, 4, 6, 8), F(2)); }, {1, 2, 3, 4}},
      {"pow((2,3,4), 2.0)", [] { return Op(kOpPow, kVec3, V3(2, 3, 4), F(2)); }, {4, 9, 16, 0}},
      {"pow((2,3,4), (1,2,0))", [] { return Op(kOpPow, kVec3, V3(2, 3, 4), V3(1, 2, 0)); }, {2, 9, 1, 0}},
      {"-(1,2,3,4)", [] { return Op(kOpNeg, kVec4, V4(1, 2, 3, 4)); }, {-1, -2, -3, -4}},
      {"abs((-1,2,-3))", [] { return Op(kOpAbs, kVec3, V3(-1, 2, -3)); }, {1, 2, 3, 0}},
      {"exp((0,0,0,0))", [] { return Op(kOpExp, kVec4, V4(0, 0, 0, 0)); }, {1, 1, 1, 1}},
      {"log((10,100,0))", [] { return Op(kOpLog, kVec3, V3(10, 100, 0)); }, {1, 2, -kInf, 0}},
      {"false ? (1,1,1) : (2,2,2)", [] { return Sel(B(false), V3(1, 1, 1), V3(2, 2, 2)); }, {2, 2, 2, 0}},
      {"[1, 2, 3]", [] { return make<node_vec3>(As<float>(F(1)), As<float>(F(2)), As<float>(F(3))); }, {1, 2, 3, 0}},
      {"[(1,2,3), 4]", [] { return make<node_vec4>(As<vec3>(V3(1, 2, 3)), As<float>(F(4))); }, {1, 2, 3, 4}},
      {"(5,6,7,8).xyz", [] { return make<node_extract<vec3, vec4>>(As<vec4>(V4(5, 6, 7, 8)), 4); }, {5, 6, 7, 0}},
  };
  for (const auto& c : cases) {
    node_exp* tree = c.tree();
    vec4 actual;
    // A vec3 result is widened with a fourth component of 0, so the loop below can compare four
    // components for both types. Rows with vec3 results therefore have 0 in that place.
    if (tree->result_type() == kVec3) {
      const vec3 v = Eval<vec3>(tree);
      actual = {v.x, v.y, v.z, 0};
    } else {
      actual = Eval<vec4>(tree);
    }
    const float* e = &c.expected.x;
    const float* a = &actual.x;
    // The tolerance covers results such as 0.6 and 0.8, which no float holds exactly; infinities
    // and NaN must match as such.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameFloat(e[i], a[i], 1e-6f)) << c.text << " component " << i << ": " << a[i];
  }
}

// An int is joined to a string in decimal, on whichever side it stands, and INT_MIN keeps all its
// digits. Changing case touches only the ASCII letters: 0xE9 and 0xC9, which are accented letters
// in Latin-1, pass through as they are.
TEST_F(OperatorsTest, StringOperatorsCopyEveryNonLetterByte) {
  // Bytes above 0x7F are written as escapes, so what is tested does not depend on the encoding of
  // the source.
  const Case<const char*> cases[] = {
      {"'a' + 7", [] { return Op(kOpAdd, kString, S("a"), I(7)); }, "a7"},
      {"-12 + 'x'", [] { return Op(kOpAdd, kString, I(-12), S("x")); }, "-12x"},
      {"'' + 0", [] { return Op(kOpAdd, kString, S(""), I(0)); }, "0"},
      {"-2147483648 + ''", [] { return Op(kOpAdd, kString, I(INT_MIN), S("")); }, "-2147483648"},
      {"'ab' + 'cd'", [] { return Op(kOpAdd, kString, S("ab"), S("cd")); }, "abcd"},
      {"lowercase('Ab1_Z')", [] { return Op(kOpLowercase, kString, S("Ab1_Z")); }, "ab1_z"},
      {"uppercase(a b 0xE9)", [] { return Op(kOpUppercase, kString, S("ab\xE9")); }, "AB\xE9"},
      {"lowercase(0xC9 Z)", [] { return Op(kOpLowercase, kString, S("\xC9Z")); }, "\xC9z"},
      {"true ? 'yes' : 'no'", [] { return Sel(B(true), S("yes"), S("no")); }, "yes"},
  };
  for (const auto& c : cases) {
    // The string is kept in a local, so the characters behind c_str() are still there when they
    // are compared.
    const string actual = Eval<string>(c.tree());
    EXPECT_STREQ(actual.c_str(), c.expected) << c.text;
  }
  // An empty result allocates nothing.
  EXPECT_EQ(Eval<string>(Op(kOpLowercase, kString, S(""))).data(), nullptr);
}

// An operator's id reads from the top as one hex digit for the kind, one for the result type, two
// for the operator, then one per operand type. 0x30262100 is thus kind 3 (two operands), result
// bool (0), operator 0x26, operands float (2) and int (1). Kinds 2 and 4 take one and three
// operands.
TEST_F(OperatorsTest, ClassIdsCarryKindResultOperatorAndOperandTypes) {
  // Operator codes are not unique: mulv and substr share 0x23 and are told apart by their types,
  // 53 for matrix and vec3 against 66 for two strings. Nodes that are not operators leave the
  // operator digits zero. A select has its type in the last digit, an extract has its result type
  // near the top and its source type last, so .xyz of a vec4 is 0x83000004, and a constant has
  // only its type.
  const Case<uint32_t> cases[] = {
      {"dot(vec3, vec3)", [] { return Op(kOpDot, kFloat, V3(0, 0, 0), V3(0, 0, 0)); }, 0x321F3300u},
      {"substr", [] { return Op(kOpSubstr, kBool, S(""), S("")); }, 0x30236600u},
      {"mulv shares substr's code", [] { return Op(kOpMulv, kVec3, Op(kOpScaling, kMtx44, F(1)), V3(0, 0, 0)); }, 0x33235300u},
      {"&&", [] { return Op(kOpAnd, kBool, B(true), B(true)); }, 0x301A0000u},
      {"! int", [] { return Op(kOpNot, kBool, I(1)); }, 0x20011000u},
      {"float < int", [] { return Op(kOpLess, kBool, F(1), I(1)); }, 0x30262100u},
      {"int(float)", [] { return Op(kOpInt, kInt, F(1)); }, 0x212F2000u},
      {"scale(x, y, z)", [] { return Op(kOpScaling, kMtx44, F(1), F(1), F(1)); }, 0x450D2220u},
      {"int + string", [] { return Op(kOpAdd, kString, I(1), S("")); }, 0x36141600u},
      {"select string", [] { return Sel(B(true), S(""), S("")); }, 0x90000006u},
      {"select vec4", [] { return Sel(B(true), V4(0, 0, 0, 0), V4(0, 0, 0, 0)); }, 0x90000004u},
      {"[a, b, c]", [] { return make<node_vec3>(As<float>(F(1)), As<float>(F(2)), As<float>(F(3))); }, 0x63000000u},
      {".x of vec3", [] { return make<node_extract<float, vec3>>(As<vec3>(V3(1, 2, 3)), 0); }, 0x82000003u},
      {".xyz of vec4", [] { return make<node_extract<vec3, vec4>>(As<vec4>(V4(1, 2, 3, 4)), 4); }, 0x83000004u},
      {"string constant", [] { return S("x"); }, 0x06000000u},
  };
  for (const auto& c : cases) {
    node_exp* tree = c.tree();
    EXPECT_EQ(tree->class_id(), c.expected) << c.text;
    // These trees are never handed to Eval, so the reference is given back here.
    tree->release();
  }
}

// A refusal is a null result, not an error raised. The rows keep no pointer to their operands, so
// MakeOperator is the only one that can release them when it refuses.
TEST_F(OperatorsTest, FormsTheLanguageLacksAreRefusedAndTheirOperandsReleased) {
  struct Row {
    const char* text;
    std::function<node_exp*()> tree;
  };
  // Mixed operands exist in one order only: float < int has a class, int < float has none. A
  // select works for strings and vec4 but not for bool. The last two rows name classes that do
  // exist and pass operands that do not fit, one of the wrong type and one too many, so the
  // operands must be checked against the id and not just the id looked up.
  const Row cases[] = {
      {"min(1, 2.0)", [] { return MakeOperator(OperatorClassId(3, kFloat, kOpMin, kInt, kFloat), I(1), F(2)); }},
      {"int < float", [] { return MakeOperator(OperatorClassId(3, kBool, kOpLess, kInt, kFloat), I(2), F(3)); }},
      {"bool select", [] { return MakeOperator(SelectClassId(kBool), B(true), B(true), B(false)); }},
      {"operator code 0x2C", [] { return MakeOperator(OperatorClassId(3, kInt, 0x2C, kInt, kInt), I(1), I(2)); }},
      {"int + int with a float operand", [] { return MakeOperator(OperatorClassId(3, kInt, kOpAdd, kInt, kInt), I(1), F(2)); }},
      {"a one-operand class given two", [] { return MakeOperator(OperatorClassId(2, kInt, kOpNeg, kInt), I(1), I(2)); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.tree(), nullptr) << c.text;
}

}  // namespace
}  // namespace parser::test
