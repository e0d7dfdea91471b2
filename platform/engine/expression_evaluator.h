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

#pragma GCC visibility pop
