/*
 * Turns a short formula text into one finite float. The exported function checks the arguments and
 * the length, then runs a reader whose methods call each other from the loosest operator to the
 * tightest, each leaving its result in the value reference. They share one cursor that only moves
 * forward, and a failed operand ends the whole parse, so nothing is rewound.
 */
#include "platform/engine/core/expression_evaluator.h"

#include <cmath>
#include <cstring>

namespace {

// Recursive descent over the text, lowest precedence first:
//   or: and {"||" and}   and: equality {"&&" equality}
//   equality: relation {("==" | "!=") relation}
//   relation: sum {("<" | "<=" | ">" | ">=") sum}
//   sum: product {("+" | "-") product}   product: unary {("*" | "/" | "%") unary}
//   unary: ("-" | "+" | "!") unary | primary   primary: number | "(" or ")"
class ExpressionReader {
 public:
  explicit ExpressionReader(const char* text) : at_(text) {}

  bool ReadAll(double& value) {
    if (!ReadOr(value)) return false;
    SkipBlanks();
    return *at_ == '\0' && std::isfinite(value);
  }

 private:
  void SkipBlanks() {
    while (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n') ++at_;
  }
  bool Take(const char* token) {
    SkipBlanks();
    const size_t length = std::strlen(token);
    if (std::strncmp(at_, token, length) != 0) return false;
    at_ += length;
    return true;
  }
  // A one-character operator that is not the start of a two-character one.
  bool TakeSingle(char op, const char* notFollowedBy) {
    SkipBlanks();
    // strchr also finds the terminating zero, so an operator at the very end of the text needs the
    // separate check for '\0'.
    if (*at_ != op || (at_[1] != '\0' && std::strchr(notFollowedBy, at_[1]))) return false;
    ++at_;
    return true;
  }

  bool ReadOr(double& value) {
    if (!ReadAnd(value)) return false;
    // The right side is read and computed even when the left already decides, so 1 || 1/0 fails
    // instead of giving 1.
    while (Take("||")) {
      double right = 0;
      if (!ReadAnd(right)) return false;
      value = (value != 0.0 || right != 0.0) ? 1.0 : 0.0;
    }
    return true;
  }
  bool ReadAnd(double& value) {
    if (!ReadEquality(value)) return false;
    while (Take("&&")) {
      double right = 0;
      if (!ReadEquality(right)) return false;
      value = (value != 0.0 && right != 0.0) ? 1.0 : 0.0;
    }
    return true;
  }
  bool ReadEquality(double& value) {
    if (!ReadRelation(value)) return false;
    for (;;) {
      const bool equal = Take("==");
      if (!equal && !Take("!=")) return true;
      double right = 0;
      if (!ReadRelation(right)) return false;
      // For 1 != 2 both value == right and equal are false, so they match and the answer is 1.
      value = ((value == right) == equal) ? 1.0 : 0.0;
    }
  }
  bool ReadRelation(double& value) {
    if (!ReadSum(value)) return false;
    for (;;) {
      int op = 0;
      // Longer operators come first: taking < from 1 <= 2 would leave = for ReadSum, which cannot
      // read it.
      if (Take("<=")) op = 1;
      else if (Take(">=")) op = 2;
      else if (Take("<")) op = 3;
      else if (Take(">")) op = 4;
      if (op == 0) return true;
      double right = 0;
      if (!ReadSum(right)) return false;
      const bool holds = op == 1 ? value <= right : op == 2 ? value >= right : op == 3 ? value < right : value > right;
      value = holds ? 1.0 : 0.0;
    }
  }
  bool ReadSum(double& value) {
    if (!ReadProduct(value)) return false;
    for (;;) {
      const bool plus = TakeSingle('+', "");
      if (!plus && !TakeSingle('-', "")) return true;
      double right = 0;
      if (!ReadProduct(right)) return false;
      value = plus ? value + right : value - right;
      // Overflow must stop here, since a later comparison would turn an infinity into an ordinary
      // 1 or 0.
      if (!std::isfinite(value)) return false;
    }
  }
  bool ReadProduct(double& value) {
    if (!ReadUnary(value)) return false;
    for (;;) {
      char op = 0;
      if (TakeSingle('*', "")) op = '*';
      else if (TakeSingle('/', "")) op = '/';
      else if (TakeSingle('%', "")) op = '%';
      if (op == 0) return true;
      double right = 0;
      if (!ReadUnary(right)) return false;
      if (op != '*' && right == 0.0) return false;
      // fmod keeps fractions and the left side's sign: 5.5 % 2 is 1.5 and -7 % 3 is -1.
      value = op == '*' ? value * right : op == '/' ? value / right : std::fmod(value, right);
      if (!std::isfinite(value)) return false;
    }
  }
  bool ReadUnary(double& value) {
    // Brackets and prefix operators both come back through here, so this bounds the recursion. The
    // innermost operand takes a level too: 31 brackets around a number pass, 32 do not.
    if (++depth_ > kExpressionMaxDepth) return false;
    bool ok = false;
    if (TakeSingle('-', "")) {
      ok = ReadUnary(value);
      value = -value;
    } else if (TakeSingle('+', "")) {
      ok = ReadUnary(value);
    } else if (TakeSingle('!', "=")) {
      ok = ReadUnary(value);
      value = value == 0.0 ? 1.0 : 0.0;
    } else {
      ok = ReadPrimary(value);
    }
    --depth_;
    return ok;
  }
  bool ReadPrimary(double& value) {
    if (Take("(")) return ReadOr(value) && Take(")");
    return ReadNumber(value);
  }
  // Decimal digits with an optional fraction; no exponent, no sign.
  bool ReadNumber(double& value) {
    SkipBlanks();
    value = 0.0;
    bool digits = false;
    while (*at_ >= '0' && *at_ <= '9') {
      value = value * 10.0 + (*at_++ - '0');
      digits = true;
    }
    if (*at_ == '.') {
      ++at_;
      double scale = 0.1;
      while (*at_ >= '0' && *at_ <= '9') {
        value += (*at_++ - '0') * scale;
        scale *= 0.1;
        digits = true;
      }
    }
    // A lone dot has no digits and fails, while 5. and .5 pass; a very long run of digits can
    // overflow to infinity.
    return digits && std::isfinite(value);
  }

  const char* at_;
  int depth_ = 0;
};

}  // namespace

extern "C" bool EngineEvaluateExpression(const char* text, SExpressionResult* result) {
  // Cleared before the checks, so a failure leaves kNone and 0 in a given result.
  if (result) *result = SExpressionResult{};
  if (!text || !result) return false;
  // Looks at no more than 1025 bytes, so an overlong text is not scanned to its end; 1024 bytes
  // still pass.
  if (strnlen(text, kExpressionMaxLength + 1) > static_cast<size_t>(kExpressionMaxLength)) return false;
  double value = 0.0;
  if (!ExpressionReader(text).ReadAll(value)) return false;
  const auto number = static_cast<float>(value);
  if (!std::isfinite(number)) return false;
  result->kind = SExpressionResult::kNumber;
  result->number = number;
  return true;
}
