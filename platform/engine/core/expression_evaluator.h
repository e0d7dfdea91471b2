#pragma once
// The engine's expression evaluator, as the game library finds it: an
// exported function looked up by name at run time, so a game library keeps
// working with an engine build that carries no evaluator.

#pragma GCC visibility push(default)

struct SExpressionResult {
  // Kind of the result; only kNumber carries a value the caller reads.
  static constexpr int kNone = 0;
  static constexpr int kNumber = 1;
  int kind = kNone;
  float number = 0.0f;
};

// Evaluates the UTF-8 expression text into result; false when it does not parse.
using EvaluateExpressionFn = bool (*)(const char* text, SExpressionResult* result);
inline constexpr const char* kEvaluateExpressionExport = "EngineEvaluateExpression";

// Longest text and deepest nesting (brackets and prefix operators) it accepts.
inline constexpr int kExpressionMaxLength = 1024;
inline constexpr int kExpressionMaxDepth = 32;

// The evaluator itself. Level data hand their texts to it, so it knows
// numbers, brackets, arithmetic, comparisons and logic, and nothing that
// could name, call or reach anything else. A text it cannot read, a division
// by zero or a result that is not a finite number answers false.
extern "C" bool EngineEvaluateExpression(const char* text, SExpressionResult* result);

#pragma GCC visibility pop
