// Operators that build strings. Only ASCII letters change case; every
// other byte, those above 127 among them, is copied as it is.
#include <cstdio>

#include "scripting/Expressions/OperatorNodes.h"
#include "scripting/Expressions/OperatorTables.h"

namespace parser {

namespace {

using S = string;
using I = int32_t;

S Decimal(I n) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", static_cast<int>(n));
  return S(text);
}

S Cased(const S& s, char from, char to) {
  S out = s;
  for (uint32_t i = 0; i < out.length(); ++i) {
    const char c = out[i];
    if (c >= from && c <= static_cast<char>(from + 25)) out[i] = static_cast<char>(c - from + to);
  }
  return out;
}

constexpr operator_entry kStringRows[] = {
    row2<OP_add, S, S, S, [](const S& a, const S& b) { return a + b; }>(),
    row2<OP_add, S, S, I, [](const S& s, I n) { return s + Decimal(n); }>(),
    row2<OP_add, S, I, S, [](I n, const S& s) { return Decimal(n) + s; }>(),
    row1<OP_lowercase, S, S, [](const S& s) { return Cased(s, 'A', 'a'); }>(),
    row1<OP_uppercase, S, S, [](const S& s) { return Cased(s, 'a', 'A'); }>(),
    select_row<S>(),
};

}  // namespace

std::span<const operator_entry> StringOperators() { return kStringRows; }

}  // namespace parser
