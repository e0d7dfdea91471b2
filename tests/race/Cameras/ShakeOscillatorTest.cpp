// The shake channel: its swings across half periods, the long step that
// draws both ends afresh, and the bounds of its output.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Random.h"
#include "race/Cameras/CameraShake.h"

namespace {

TEST(ShakeOscillatorTest, StartsAtRestWithItsFirstEndOnTheSideItsFlagNames) {
  // Which way an oscillator starts is drawn at random, so sixteen of them are made to meet both
  // sides; the first end sits at a full -1 or 1.
  for (int i = 0; i < 16; ++i) {
    const ShakeOscillator oscillator;
    EXPECT_EQ(oscillator.m_Period, 0.1f);
    EXPECT_EQ(oscillator.m_HalfPeriod, 0.05f);
    EXPECT_EQ(oscillator.m_Output, 0.0f);
    EXPECT_EQ(oscillator.m_End, oscillator.m_HeadingDown ? -1.0f : 1.0f);
  }
}

// Each case: steps taken first (in half periods), then the step under test.
struct StepCase {
  const char* name;
  float before;
  float step;
};

class ShakeOscillatorStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(ShakeOscillatorStepTest, OneStepMovesAlongTheSwingAsItsBoundariesSay) {
  const StepCase& c = GetParam();
  ShakeOscillator o;
  o.SetPeriod(0.2f);
  o.m_Amplitude = 2.0f;
  if (c.before > 0.0f) o.Advance(c.before * o.m_HalfPeriod);
  const float oldEnd = o.m_End;
  const float oldOutput = o.m_Output;
  const bool oldFlag = o.m_HeadingDown;
  const float phase = o.m_Phase;
  const float out = o.Advance(c.step * o.m_HalfPeriod);
  // `m_Phase` is the share of the current half period already done, so the whole part of step plus
  // phase counts the ends reached: 0.2 + 0.5 gives 0, a fresh 2.5 gives 2.
  const int crossed = static_cast<int>(c.step + phase);
  EXPECT_EQ(out, o.m_Output);
  EXPECT_EQ(out, o.m_Start + (o.m_End - o.m_Start) * o.m_Phase);
  if (crossed == 0) {
    // Within one swing the output gains its share of the whole distance: from rest towards 1,
    // phase 0.2 to 0.7 takes it from 0.2 to 0.7. The amplitude of 2 does not enter yet, as the
    // first end was fixed before it was set.
    EXPECT_FLOAT_EQ(out, oldOutput + (oldEnd - o.m_Start) * (o.m_Phase - phase)) << c.name;
    EXPECT_EQ(o.m_HeadingDown, oldFlag);
  } else if (crossed == 1) {
    EXPECT_EQ(o.m_Start, oldEnd) << "the new swing starts where the old one ended";
    EXPECT_NE(o.m_HeadingDown, oldFlag);
    EXPECT_TRUE(oldFlag ? o.m_End >= 0.0f : o.m_End <= 0.0f) << "the next end lies on the other side";
  } else {
    // Each end reached flips the flag, so two leave it as it was and three turn it round.
    EXPECT_EQ(o.m_HeadingDown, crossed % 2 == 0 ? oldFlag : !oldFlag) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, ShakeOscillatorStepTest,
                         ::testing::Values(StepCase{"zero", 0.3f, 0.0f}, StepCase{"inside the swing", 0.2f, 0.5f},
                                           StepCase{"one half period", 0.0f, 1.0f},
                                           StepCase{"two and a half", 0.0f, 2.5f},
                                           StepCase{"three and a quarter", 0.0f, 3.25f}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names in GoogleTest may hold letters, digits and underscores
                           // alone, so the spaces have to go.
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

TEST(ShakeOscillatorTest, ZeroStepKeepsTheOutputAndExactlyOneHalfPeriodReturnsTheOldEnd) {
  ShakeOscillator o;
  const float before = o.Advance(0.3f * o.m_HalfPeriod);
  EXPECT_EQ(o.Advance(0.0f), before);
  ShakeOscillator fresh;
  const float end = fresh.m_End;
  // Landing exactly on the boundary already counts as the next swing: its start is the old end and
  // its phase is 0, so the output is that end.
  EXPECT_EQ(fresh.Advance(fresh.m_HalfPeriod), end);
  EXPECT_EQ(fresh.m_Phase, 0.0f);
}

TEST(ShakeOscillatorTest, TwoAndAHalfHalfPeriodsDrawBothEndsAndLandOnTheirMidpoint) {
  for (int i = 0; i < 8; ++i) {
    ShakeOscillator o;
    const bool flag = o.m_HeadingDown;
    const float oldEnd = o.m_End;
    const float out = o.Advance(2.5f * o.m_HalfPeriod);
    EXPECT_EQ(o.m_HeadingDown, flag) << "inverted twice";
    EXPECT_NE(o.m_Start, oldEnd) << "the start is drawn anew, not carried over";
    EXPECT_FLOAT_EQ(out, 0.5f * (o.m_Start + o.m_End));
    // The first inversion picks the sides of the fresh ends.
    EXPECT_TRUE(flag ? (o.m_Start <= 0.0f && o.m_End >= 0.0f) : (o.m_Start >= 0.0f && o.m_End <= 0.0f));
  }
}

TEST(ShakeOscillatorTest, AfterALongStepTheNextSwingEndsOnTheSameSide) {
  // Kept as the game has it: the long step leaves the flag pointing at the
  // side the swing already ends on.
  for (int i = 0; i < 8; ++i) {
    ShakeOscillator o;
    // Two whole half periods leave the phase at 0, so the single one after them crosses exactly
    // one end.
    o.Advance(2.0f * o.m_HalfPeriod);
    const float end = o.m_End;
    o.Advance(o.m_HalfPeriod);
    EXPECT_GE(end * o.m_End, 0.0f) << "both ends on one side of zero";
  }
}

TEST(ShakeOscillatorTest, OutputNeverLeavesTheAmplitude) {
  ShakeOscillator o;
  o.m_Amplitude = 3.0f;
  RandomStream steps(12345);
  for (int i = 0; i < 5000; ++i) {
    // Steps run up to 0.2, four half periods of the default 0.05, so short moves, single crossings
    // and long steps can all occur. The fixed seed repeats the step lengths on each run.
    const float out = o.Advance(steps.FloatInRange(0.0f, 0.2f));
    ASSERT_LE(std::fabs(out), 3.0f) << "step " << i;
  }
}

}  // namespace
