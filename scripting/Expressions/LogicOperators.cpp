// Operators with a bool result: connectives, comparisons, string tests.
#include "scripting/Expressions/OperatorNodes.h"
#include "scripting/Expressions/OperatorTables.h"

namespace parser {

namespace {

using I = int32_t;
using S = string;

// Works on byte values without the locale: 'Q' is 81 - 65 + 97 = 113, 'q'. Bytes outside A to Z
// pass unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal ignoring the case of A to Z only; every other byte must match.
bool SameText(const S& s, const S& t) {
  // Equal lengths let one index walk both texts, and the loop runs by length, so a zero byte
  // inside a text doesn't end the comparison.
  if (s.length() != t.length()) return false;
  const char* a = s.c_str();
  const char* b = t.c_str();
  for (uint32_t i = 0; i < s.length(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The float widened and the int exact: no rounding to single precision.
double Wide(float f) { return f; }
// A double holds every 32-bit int exactly. Compared as floats, 16777217 would round to 16777216
// and equal 16777216.0; widened, the two differ.
double Wide(I n) { return n; }

// The connectives' own evaluation and binding live in node_op2; these are
// what the rows name.
constexpr auto kAndFn = [](bool a, bool b) { return a && b; };
constexpr auto kOrFn = [](bool a, bool b) { return a || b; };

// Each row ties an operator to its result type, its operand types and the function that computes
// it. The mixed comparisons take the float on the left and the int on the right. With a NaN
// operand the float comparisons are false, except notequal, which is true. Text equality ignores
// ASCII case, but OP_substr searches for its second operand in the first with case respected; an
// empty second operand gives true before any search is made.
constexpr operator_entry kLogicRows[] = {
    row2<OP_and, bool, bool, bool, kAndFn>(),
    row2<OP_or, bool, bool, bool, kOrFn>(),
    row1<OP_not, bool, bool, [](bool a) { return !a; }>(),
    row1<OP_not, bool, I, [](I n) { return n == 0; }>(),

    row2<OP_equal, bool, I, I, [](I a, I b) { return a == b; }>(),
    row2<OP_notequal, bool, I, I, [](I a, I b) { return a != b; }>(),
    row2<OP_less, bool, I, I, [](I a, I b) { return (a < b); }>(),
    row2<OP_greater, bool, I, I, [](I a, I b) { return (a > b); }>(),
    row2<OP_lequal, bool, I, I, [](I a, I b) { return (a <= b); }>(),
    row2<OP_gequal, bool, I, I, [](I a, I b) { return (a >= b); }>(),

    row2<OP_equal, bool, float, float, [](float a, float b) { return a == b; }>(),
    row2<OP_notequal, bool, float, float, [](float a, float b) { return a != b; }>(),
    row2<OP_less, bool, float, float, [](float a, float b) { return (a < b); }>(),
    row2<OP_greater, bool, float, float, [](float a, float b) { return (a > b); }>(),
    row2<OP_lequal, bool, float, float, [](float a, float b) { return (a <= b); }>(),
    row2<OP_gequal, bool, float, float, [](float a, float b) { return (a >= b); }>(),

    row2<OP_equal, bool, float, I, [](float a, I b) { return Wide(a) == Wide(b); }>(),
    row2<OP_notequal, bool, float, I, [](float a, I b) { return Wide(a) != Wide(b); }>(),
    row2<OP_less, bool, float, I, [](float a, I b) { return (Wide(a) < Wide(b)); }>(),
    row2<OP_greater, bool, float, I, [](float a, I b) { return (Wide(a) > Wide(b)); }>(),
    row2<OP_lequal, bool, float, I, [](float a, I b) { return (Wide(a) <= Wide(b)); }>(),
    row2<OP_gequal, bool, float, I, [](float a, I b) { return (Wide(a) >= Wide(b)); }>(),

    row2<OP_equal, bool, S, S, [](const S& s, const S& t) { return SameText(s, t); }>(),
    row2<OP_notequal, bool, S, S, [](const S& s, const S& t) { return !SameText(s, t); }>(),
    row2<OP_substr, bool, S, S, [](const S& s, const S& t) { return t.empty() || s.find(t.c_str()) != qrv::npos; }>(),
    row1<OP_empty, bool, S, [](const S& s) { return s.empty(); }>(),

};

}  // namespace

// The span points at a constant table with static lifetime, so callers may keep it.
std::span<const operator_entry> LogicOperators() { return kLogicRows; }

}  // namespace parser
