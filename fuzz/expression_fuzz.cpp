// Hands arbitrary text to the engine's expression evaluator, as level data
// do through their conditions. It must answer without crashing, hanging or
// reading past the text, and any number it gives must be finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/core/expression_evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SExpressionResult result;
  const bool ok = EngineEvaluateExpression(text.c_str(), &result);
  if (ok && (result.kind != SExpressionResult::kNumber || !std::isfinite(result.number))) std::abort();
  if (!ok && result.kind != SExpressionResult::kNone) std::abort();
  return 0;
}
