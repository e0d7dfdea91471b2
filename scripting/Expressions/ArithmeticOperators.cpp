// Operators with an int or float result. Integer arithmetic wraps modulo
// 2^32 (worked through unsigned, so it is never undefined); float results
// are IEEE singles, math functions worked in double.
#include <cmath>
#include <limits>

#include "scripting/Expressions/OperatorNodes.h"
#include "scripting/Expressions/OperatorTables.h"

namespace parser {

namespace {

using I = int32_t;
using U = uint32_t;
using F = float;

// Doubles as the result for floats that no int can hold.
constexpr I kMinInt = std::numeric_limits<I>::min();

// Keeps the bit pattern, so 0xFFFFFFFF becomes -1 and the largest int plus 1 becomes the smallest.
I Wrap(U v) { return static_cast<I>(v); }
// The smallest int has no positive counterpart and comes back unchanged, so OP_abs can return a
// negative number for that one input.
I Negate(I n) { return Wrap(0u - static_cast<U>(n)); }

// Scripts are outside input and evaluation has no error path: a zero divisor
// gives 0, and the one quotient that overflows keeps the smallest int.
I Quotient(I a, I b) {
  if (b == 0) return 0;
  // Dividing the smallest int by -1 overflows, which is undefined in C++, so this divisor goes
  // through the wrapping negation.
  if (b == -1) return Negate(a);
  return a / b;
}
I Remainder(I a, I b) {
  // Every remainder by -1 is 0, and answering early avoids the same overflow. Otherwise the sign
  // follows the dividend: -7 by 3 gives -1.
  if (b == 0 || b == -1) return 0;
  return a % b;
}

I Truncate(F f) {
  // Written as a negated range test so that NaN, which fails both comparisons, is caught too. The
  // upper bound is exclusive because 2^31 itself does not fit; in range, the cast drops the
  // fraction, so -2.7 gives -2.
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return kMinInt;
  return static_cast<I>(f);
}

F Round(double d) { return static_cast<F>(d); }

// Each row names the operator, the result type and the operand types in the order its lambda takes
// them. Mixed int and float rows work in double because a float cannot hold every int: 16777217 -
// 16777216.0f gives 1 this way, but 0 if the int were made a float first. Unlike the integer rows,
// float division by zero follows IEEE and gives an infinity or NaN. OP_clamp depends on the type:
// 0 to 255 for ints, 0 to 1 for floats.
constexpr operator_entry kArithmeticRows[] = {
    row1<OP_neg, I, I, [](I n) { return Negate(n); }>(),
    row2<OP_add, I, I, I, [](I a, I b) { return (Wrap(static_cast<U>(a) + static_cast<U>(b))); }>(),
    row2<OP_sub, I, I, I, [](I a, I b) { return (Wrap(static_cast<U>(a) - static_cast<U>(b))); }>(),
    row2<OP_mul, I, I, I, [](I a, I b) { return (Wrap(static_cast<U>(a) * static_cast<U>(b))); }>(),
    row2<OP_div, I, I, I, [](I a, I b) { return Quotient(a, b); }>(),
    row2<OP_mod, I, I, I, [](I a, I b) { return Remainder(a, b); }>(),
    row2<OP_or, I, I, I, [](I a, I b) { return a | b; }>(),
    row2<OP_and, I, I, I, [](I a, I b) { return a & b; }>(),
    row2<OP_xor, I, I, I, [](I a, I b) { return a ^ b; }>(),
    row1<OP_not, I, I, [](I n) { return ~n; }>(),
    row2<OP_min, I, I, I, [](I a, I b) { return (a < b ? a : b); }>(),
    row2<OP_max, I, I, I, [](I a, I b) { return (a > b ? a : b); }>(),
    row1<OP_clamp, I, I, [](I n) { return (n > 255 ? 255 : n < 0 ? 0 : n); }>(),
    row1<OP_abs, I, I, [](I n) { return (n < 0 ? Negate(n) : n); }>(),
    row1<OP_int, I, F, [](F f) { return Truncate(f); }>(),
    select_row<I>(),

    row1<OP_neg, F, F, [](F f) { return -f; }>(),
    row2<OP_add, F, F, F, [](F a, F b) { return a + b; }>(),
    row2<OP_sub, F, F, F, [](F a, F b) { return a - b; }>(),
    row2<OP_mul, F, F, F, [](F a, F b) { return a * b; }>(),
    row2<OP_div, F, F, F, [](F a, F b) { return a / b; }>(),
    row2<OP_add, F, F, I, [](F f, I n) { return Round(double{f} + n); }>(),
    row2<OP_sub, F, F, I, [](F f, I n) { return Round(double{f} - n); }>(),
    row2<OP_mul, F, F, I, [](F f, I n) { return Round(double{f} * n); }>(),
    row2<OP_div, F, F, I, [](F f, I n) { return Round(double{f} / n); }>(),
    row2<OP_add, F, I, F, [](I n, F f) { return Round(n + double{f}); }>(),
    row2<OP_sub, F, I, F, [](I n, F f) { return Round(n - double{f}); }>(),
    row2<OP_mul, F, I, F, [](I n, F f) { return Round(n * double{f}); }>(),
    row2<OP_div, F, I, F, [](I n, F f) { return Round(n / double{f}); }>(),
    row2<OP_pow, F, F, F, [](F a, F b) { return Round(std::pow(double{a}, double{b})); }>(),
    row2<OP_pow, F, F, I, [](F f, I n) { return Round(std::pow(double{f}, double(n))); }>(),
    row2<OP_pow, F, I, F, [](I n, F f) { return Round(std::pow(double(n), double{f})); }>(),
    row2<OP_mod, F, F, F, [](F a, F b) { return Round(std::fmod(double{a}, double{b})); }>(),
    row2<OP_mod, F, F, I, [](F f, I n) { return Round(std::fmod(double{f}, double(n))); }>(),
    row2<OP_min, F, F, F, [](F a, F b) { return (a < b ? a : b); }>(),
    row2<OP_max, F, F, F, [](F a, F b) { return (a > b ? a : b); }>(),
    row1<OP_sin, F, F, [](F f) { return Round(std::sin(double{f})); }>(),
    row1<OP_cos, F, F, [](F f) { return Round(std::cos(double{f})); }>(),
    row1<OP_tan, F, F, [](F f) { return Round(std::tan(double{f})); }>(),
    row1<OP_log, F, F, [](F f) { return Round(std::log10(double{f})); }>(),
    row1<OP_ln, F, F, [](F f) { return Round(std::log(double{f})); }>(),
    row1<OP_exp, F, F, [](F f) { return Round(std::exp(double{f})); }>(),
    row1<OP_clamp, F, F, [](F f) { return ClampToUnit(f); }>(),
    row1<OP_abs, F, F, [](F f) { return std::fabs(f); }>(),
    row1<OP_floor, F, F, [](F f) { return Round(std::floor(double{f})); }>(),
    row1<OP_ceil, F, F, [](F f) { return Round(std::ceil(double{f})); }>(),
    row1<OP_float, F, I, [](I n) { return (static_cast<F>(n)); }>(),
    select_row<F>(),
};

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const operator_entry> ArithmeticOperators() { return kArithmeticRows; }

float ClampToUnit(float f) {
  // Adding the absolute value cancels a negative input and doubles a positive one, so halving
  // gives 0 or f itself: -3 gives 0, 0.4 stays 0.4, and 2.5 is then cut to 1. NaN passes through,
  // since the comparison below is false for it.
  const float g = (f + std::fabs(f)) * 0.5f;
  return g > 1.0f ? 1.0f : g;
}

}  // namespace parser
