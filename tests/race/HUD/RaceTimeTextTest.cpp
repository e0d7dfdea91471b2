// Race times as text: every timer and table reads its times through this.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "race/HUD/RaceTimeText.h"

namespace {

std::wstring Text(float seconds, int mode) { return FormatRaceTime(seconds, mode).c_str(); }

TEST(FormatRaceTime, TruncatesAndPadsByMode) {
  const struct {
    float seconds;
    const wchar_t* padded;
    const wchar_t* plain;
  } cases[] = {
      {0.0f, L"00:00.00", L"0:00.00"},
      {83.456f, L"01:23.45", L"1:23.45"},
      {59.999f, L"00:59.99", L"0:59.99"},  // hundredths never carry
      {754.5f, L"12:34.50", L"12:34.50"},
      {3725.5f, L"01:02:05.50", L"01:02:05.50"},
      {-5.0f, L"-00:05.00", L"-0:05.00"},
      {0.29f, L"00:00.28", L"0:00.28"},  // the float lies just below 0.29
      {36000.0f, L"10:00:00.00", L"10:00:00.00"},
      {360000.0f, L"100:00:00.00", L"100:00:00.00"},
      {-65.0f, L"-01:05.00", L"-1:05.00"},
      // The forced finish's time still fits the millisecond count.
      {212400.0f, L"59:00:00.00", L"59:00:00.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.seconds, 2), c.padded) << c.seconds;
    EXPECT_EQ(Text(c.seconds, 1), c.plain) << c.seconds;
  }
}

TEST(FormatRaceTime, OutOfRangeClampsAndNaNReadsAsZero) {
  // The largest millisecond count is 596 h 31 min 23.647 s; the float just
  // below it still converts, the next one clamps.
  EXPECT_EQ(Text(2147483.5f, 2), L"596:31:23.50");
  EXPECT_EQ(Text(2147484.0f, 2), L"596:31:23.64");
  EXPECT_EQ(Text(1e30f, 2), L"596:31:23.64");
  EXPECT_EQ(Text(-1e30f, 2), L"-596:31:23.64");
  EXPECT_EQ(Text(std::numeric_limits<float>::infinity(), 2), L"596:31:23.64");
  EXPECT_EQ(Text(std::nanf(""), 2), L"00:00.00") << "NaN is not negative";
}

}  // namespace
