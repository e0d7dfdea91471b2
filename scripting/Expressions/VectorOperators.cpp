// Operators on vec3 and vec4. Most are defined alike for both types: one
// generic rule instantiated twice. Products are summed in double, each
// component stored as a float.
#include <cmath>

#include "scripting/Expressions/OperatorNodes.h"
#include "scripting/Expressions/OperatorTables.h"

namespace parser {

namespace {

using V3 = vec3;
using V4 = vec4;
using F = float;

// Map and Zip are overloaded on the vector type, which is what lets one generic rule below serve
// both V3 and V4.
template <class Fn>
V3 Map(const V3& a, Fn fn) {
  return {fn(a.x), fn(a.y), fn(a.z)};
}
template <class Fn>
V4 Map(const V4& a, Fn fn) {
  return {fn(a.x), fn(a.y), fn(a.z), fn(a.w)};
}
// Combines matching components, x with x and so on, always passing a's component first;
// subtraction, division and powers depend on that order.
template <class Fn>
V3 Zip(const V3& a, const V3& b, Fn fn) {
  return {fn(a.x, b.x), fn(a.y, b.y), fn(a.z, b.z)};
}
template <class Fn>
V4 Zip(const V4& a, const V4& b, Fn fn) {
  return {fn(a.x, b.x), fn(a.y, b.y), fn(a.z, b.z), fn(a.w, b.w)};
}

// The power is computed in double and rounded to float once, on return.
F Pow(F a, F b) { return static_cast<F>(std::pow(double{a}, double{b})); }
// The pointer type selects the double overload of std::sin and its kin; a bare overloaded name
// could not be deduced by a template parameter such as Map's fn.
F Through(double (*fn)(double), F f) { return static_cast<F>(fn(double{f})); }

// The double parameters make each product a double. 4097 times 4097 is 16785409, which a float
// cannot hold exactly, so rounding waits until the caller converts the finished sum.
double Dot3(const V3& a, double bx, double by, double bz) { return a.x * bx + a.y * by + a.z * bz; }

// The squared distance, summed z first.
double Distance2(const V3& a, const V3& b) {
  // Widening before the subtraction keeps the difference from being rounded to float before it is
  // squared.
  const double dx = double{a.x} - b.x;
  const double dy = double{a.y} - b.y;
  const double dz = double{a.z} - b.z;
  // Floating-point addition is not associative, so another order could change the last bits. For
  // (1, 2, 3) and (4, 6, 3) the sum is 0 + 16 + 9 = 25, and OP_dist gives 5.
  return dz * dz + dy * dy + dx * dx;
}

// The vector is taken by value, so Normalize changes the copy and the operand keeps its
// components.
V3 UnitOrAsIs(V3 v) {
  v.Normalize();
  return v;
}

// The chained conditional yields the component itself, not a copy, so it can be assigned to.
// Replacing component 1 of (1, 2, 3, 4) by 9 gives (1, 9, 3, 4); any component other than 0 to 2
// means w.
V4 Replaced(V4 v, int component, F f) {
  (component == 0 ? v.x : component == 1 ? v.y : component == 2 ? v.z : v.w) = f;
  return v;
}

// These rules capture nothing, so they can be constants and be passed as template arguments in the
// rows below. The inner lambdas may capture f, as they are only handed to Map.
constexpr auto kAdd = [](const auto& a, const auto& b) { return Zip(a, b, [](F x, F y) { return x + y; }); };
constexpr auto kSub = [](const auto& a, const auto& b) { return Zip(a, b, [](F x, F y) { return x - y; }); };
constexpr auto kMul = [](const auto& a, const auto& b) { return Zip(a, b, [](F x, F y) { return x * y; }); };
constexpr auto kDiv = [](const auto& a, const auto& b) { return Zip(a, b, [](F x, F y) { return x / y; }); };
constexpr auto kAddF = [](const auto& a, F f) { return Map(a, [f](F x) { return x + f; }); };
constexpr auto kSubF = [](const auto& a, F f) { return Map(a, [f](F x) { return x - f; }); };
constexpr auto kMulF = [](const auto& a, F f) { return Map(a, [f](F x) { return x * f; }); };
constexpr auto kDivF = [](const auto& a, F f) {
  // Multiplying by one reciprocal rounds twice, so the last bit can differ from the component-wise
  // kDiv: dividing by 3 need not match dividing by (3, 3, 3) exactly. With f = 4, r is 0.25 and 10
  // becomes 2.5.
  const F r = 1.0f / f;
  return Map(a, [r](F x) { return x * r; });
};
constexpr auto kPow = [](const auto& a, const auto& b) { return Zip(a, b, Pow); };
constexpr auto kPowF = [](const auto& a, F f) { return Map(a, [f](F x) { return Pow(x, f); }); };
// When the comparison is false the first operand is kept, here and in kMax. That includes a NaN on
// either side, so swapping the operands can then change the result.
constexpr auto kMin = [](const auto& a, const auto& b) { return Zip(a, b, [](F x, F y) { return x > y ? y : x; }); };
constexpr auto kMax = [](const auto& a, const auto& b) { return Zip(a, b, [](F x, F y) { return x < y ? y : x; }); };
constexpr auto kSin = [](const auto& a) { return Map(a, [](F x) { return Through(std::sin, x); }); };
constexpr auto kCos = [](const auto& a) { return Map(a, [](F x) { return Through(std::cos, x); }); };
constexpr auto kTan = [](const auto& a) { return Map(a, [](F x) { return Through(std::tan, x); }); };
// This is the base 10 logarithm and kLn the natural one: for 100 they give 2 and about 4.605.
constexpr auto kLog = [](const auto& a) { return Map(a, [](F x) { return Through(std::log10, x); }); };
constexpr auto kLn = [](const auto& a) { return Map(a, [](F x) { return Through(std::log, x); }); };
constexpr auto kExp = [](const auto& a) { return Map(a, [](F x) { return Through(std::exp, x); }); };
constexpr auto kClamp = [](const auto& a) { return Map(a, ClampToUnit); };
constexpr auto kAbs = [](const auto& a) { return Map(a, [](F x) { return std::fabs(x); }); };
constexpr auto kNeg = [](const auto& a) { return Map(a, [](F x) { return -x; }); };

// Each row ties an operator and its operand types to a rule. In a dot product of mixed sizes the
// V3 counts as having w = 1: (1, 2, 3, 4) with (1, 1, 1) gives 6 + 4 = 10. Where a vector is
// combined with a float, the vector comes first; no row here takes the float first.
constexpr operator_entry kVectorRows[] = {
    row2<OP_dot, F, V3, V3, [](const V3& a, const V3& b) { return F(Dot3(a, b.x, b.y, b.z)); }>(),
    row2<OP_dot, F, V4, V4, [](const V4& a, const V4& b) { return F(Dot3({a.x, a.y, a.z}, b.x, b.y, b.z) + double{a.w} * b.w); }>(),
    row2<OP_dot, F, V4, V3, [](const V4& a, const V3& b) { return F(Dot3({a.x, a.y, a.z}, b.x, b.y, b.z) + a.w); }>(),
    row2<OP_dot, F, V3, V4, [](const V3& a, const V4& b) { return F(Dot3(a, b.x, b.y, b.z) + b.w); }>(),
    row1<OP_length, F, V3, [](const V3& a) { return a.Length(); }>(),
    row2<OP_dist, F, V3, V3, [](const V3& a, const V3& b) { return F(std::sqrt(Distance2(a, b))); }>(),
    row2<OP_dist2, F, V3, V3, [](const V3& a, const V3& b) { return F(Distance2(a, b)); }>(),

    row2<OP_add, V3, V3, V3, kAdd>(), row2<OP_add, V4, V4, V4, kAdd>(),
    row2<OP_sub, V3, V3, V3, kSub>(), row2<OP_sub, V4, V4, V4, kSub>(),
    row2<OP_mul, V3, V3, V3, kMul>(), row2<OP_mul, V4, V4, V4, kMul>(),
    row2<OP_div, V3, V3, V3, kDiv>(), row2<OP_div, V4, V4, V4, kDiv>(),
    row2<OP_add, V3, V3, F, kAddF>(), row2<OP_add, V4, V4, F, kAddF>(),
    row2<OP_sub, V3, V3, F, kSubF>(), row2<OP_sub, V4, V4, F, kSubF>(),
    row2<OP_mul, V3, V3, F, kMulF>(), row2<OP_mul, V4, V4, F, kMulF>(),
    row2<OP_div, V3, V3, F, kDivF>(), row2<OP_div, V4, V4, F, kDivF>(),
    row2<OP_pow, V3, V3, V3, kPow>(), row2<OP_pow, V4, V4, V4, kPow>(),
    row2<OP_pow, V3, V3, F, kPowF>(), row2<OP_pow, V4, V4, F, kPowF>(),
    row2<OP_min, V3, V3, V3, kMin>(), row2<OP_min, V4, V4, V4, kMin>(),
    row2<OP_max, V3, V3, V3, kMax>(), row2<OP_max, V4, V4, V4, kMax>(),
    row1<OP_sin, V3, V3, kSin>(), row1<OP_sin, V4, V4, kSin>(),
    row1<OP_cos, V3, V3, kCos>(), row1<OP_cos, V4, V4, kCos>(),
    row1<OP_tan, V3, V3, kTan>(), row1<OP_tan, V4, V4, kTan>(),
    row1<OP_log, V3, V3, kLog>(), row1<OP_log, V4, V4, kLog>(),
    row1<OP_ln, V3, V3, kLn>(), row1<OP_ln, V4, V4, kLn>(),
    row1<OP_exp, V3, V3, kExp>(), row1<OP_exp, V4, V4, kExp>(),
    row1<OP_clamp, V3, V3, kClamp>(), row1<OP_clamp, V4, V4, kClamp>(),
    row1<OP_abs, V3, V3, kAbs>(), row1<OP_abs, V4, V4, kAbs>(),
    row1<OP_neg, V3, V3, kNeg>(), row1<OP_neg, V4, V4, kNeg>(),
    select_row<V3>(), select_row<V4>(),

    row2<OP_cross, V3, V3, V3, [](const V3& a, const V3& b) { return Cross(a, b); }>(),
    row1<OP_normalize, V3, V3, [](const V3& a) { return UnitOrAsIs(a); }>(),
    row2<OP_replaceX, V4, V4, F, [](const V4& a, F f) { return Replaced(a, 0, f); }>(),
    row2<OP_replaceY, V4, V4, F, [](const V4& a, F f) { return Replaced(a, 1, f); }>(),
    row2<OP_replaceZ, V4, V4, F, [](const V4& a, F f) { return Replaced(a, 2, f); }>(),
    row2<OP_replaceW, V4, V4, F, [](const V4& a, F f) { return Replaced(a, 3, f); }>(),
};

}  // namespace

// The span points into a constant table with static storage, so it stays valid for the whole run
// and nothing has to be freed.
std::span<const operator_entry> VectorOperators() { return kVectorRows; }

}  // namespace parser
