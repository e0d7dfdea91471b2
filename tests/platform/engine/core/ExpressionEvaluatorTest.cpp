/*
 * Checks the expression evaluator through its C-style entry point, which returns success and fills
 * a result. A table covers the accepted grammar and the refusals, a second test probes the limits
 * on nesting, length and range from both sides, and the last one looks the function up by name at
 * run time.
 */
#include "platform/engine/core/expression_evaluator.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// Level data reach the evaluator, so it answers numbers for arithmetic,
// comparisons and logic and refuses everything else.
TEST(ExpressionEvaluatorTest, AnswersNumbersAndRefusesAnythingElse) {
  // Two minus signs negate twice, so --1 gives 1, and !0 && 1 || 0 goes 1 && 1, then 1 || 0,
  // giving 1. A lone = or &, an exponent and a zero divisor are all refused.
  const struct Case {
    const char* text;
    bool ok;
    float number;
  } cases[] = {
      {"2>1", true, 1.0f},         {"1 >= 2", true, 0.0f},        {"1 + 2 * 3", true, 7.0f},
      {"(1 + 2) * 3", true, 9.0f}, {"-4 / 2", true, -2.0f},       {"7 % 4", true, 3.0f},
      {"0.5 + .25", true, 0.75f},  {"!0 && 1 || 0", true, 1.0f},  {"3 != 3 == 0", true, 1.0f},
      {"--1", true, 1.0f},         {" 12 ", true, 12.0f},         {"1 <= 1 && 2 < 3", true, 1.0f},
      {"", false, 0.0f},           {"abc", false, 0.0f},          {"x > 1", false, 0.0f},
      {"1 +", false, 0.0f},        {"(1", false, 0.0f},           {"1)", false, 0.0f},
      {"1 2", false, 0.0f},        {"1/0", false, 0.0f},          {"5 % 0", false, 0.0f},
      {"1e3", false, 0.0f},        {"f(1)", false, 0.0f},         {"a = 1", false, 0.0f},
      {"1 = 1", false, 0.0f},      {"1 & 1", false, 0.0f},        {"system(\"ls\")", false, 0.0f},
  };
  for (const Case& c : cases) {
    SExpressionResult result;
    EXPECT_EQ(EngineEvaluateExpression(c.text, &result), c.ok) << c.text;
    // A refusal must also leave the result without a kind, not just return false.
    EXPECT_EQ(result.kind, c.ok ? SExpressionResult::kNumber : SExpressionResult::kNone) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(result.number, c.number) << c.text;
    }
  }
  SExpressionResult result;
  EXPECT_FALSE(EngineEvaluateExpression(nullptr, &result));
  EXPECT_FALSE(EngineEvaluateExpression("1", nullptr));
}

TEST(ExpressionEvaluatorTest, LengthNestingAndRangeAreBounded) {
  SExpressionResult result;
  // Parentheses nested to the full depth constant are already too deep; one level fewer must pass.
  const std::string deep = std::string(kExpressionMaxDepth, '(') + "1" + std::string(kExpressionMaxDepth, ')');
  EXPECT_FALSE(EngineEvaluateExpression(deep.c_str(), &result));
  const std::string allowed =
      std::string(kExpressionMaxDepth - 1, '(') + "1" + std::string(kExpressionMaxDepth - 1, ')');
  EXPECT_TRUE(EngineEvaluateExpression(allowed.c_str(), &result));
  EXPECT_FALSE(EngineEvaluateExpression(std::string(10000, '-').append("1").c_str(), &result));

  // The text grows by two characters from one, so its length is odd and ends at the limit or one
  // below. With a limit of 10 it would stop at 9, and the next +1 would make 11.
  std::string longest = "1";
  while (longest.size() + 2 <= static_cast<size_t>(kExpressionMaxLength)) longest += "+1";
  EXPECT_TRUE(EngineEvaluateExpression(longest.c_str(), &result));
  EXPECT_FALSE(EngineEvaluateExpression((longest + "+1").c_str(), &result));

  // Nothing beyond a float's range comes back as a number.
  EXPECT_FALSE(EngineEvaluateExpression("99999999999999999999 * 99999999999999999999", &result));
  // Four hundred nines exceed even a double, whereas the product above, about 1e40, exceeds only a
  // float.
  EXPECT_FALSE(EngineEvaluateExpression(std::string(400, '9').c_str(), &result));
}

TEST(ExpressionEvaluatorTest, TheGameFindsItUnderItsExportedName) {
  // dlsym searches the symbols visible to the whole process, so this fails if the function isn't
  // exported under exactly that name.
  auto* found = reinterpret_cast<EvaluateExpressionFn>(dlsym(RTLD_DEFAULT, kEvaluateExpressionExport));
  ASSERT_NE(found, nullptr);
  SExpressionResult result;
  EXPECT_TRUE(found("6 / 4", &result));
  EXPECT_FLOAT_EQ(result.number, 1.5f);
}

}  // namespace
