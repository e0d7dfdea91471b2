#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = rnd::GetState(); }
  void TearDown() override {
    rnd::SetState(saved_);
    rnd::SetTimeSource(nullptr);
  }
  uint64_t saved_ = 0;
};

TEST_F(RandomTest, SeedingSetsTheExclusiveOrOfTheMultiplier) {
  RandomSetSeed(0);
  EXPECT_EQ(rnd::GetState(), 0x5DEECE66DULL);
  RandomSetSeed(1);
  EXPECT_EQ(rnd::GetState(), 0x5DEECE66CULL);
  RandomSetSeed(-1);  // a negative tick count keeps its high bits in the 48
  EXPECT_EQ(rnd::GetState() >> 32, 0xFFFAULL);
  EXPECT_EQ(rnd::Step(rnd::kLoadState), 0xBB1AD5732407ULL);
}

TEST_F(RandomTest, DrawsFromTheLoadStateMatchTheKnownValues) {
  rnd::SetState(rnd::kLoadState);
  EXPECT_EQ(RandomInt(100), 85);
  rnd::SetState(rnd::kLoadState);
  EXPECT_EQ(RandomIntInRange(0, 100), 23);
  rnd::SetState(rnd::kLoadState);
  EXPECT_FLOAT_EQ(RandomFloat(1.0f), static_cast<float>(0xBB1AD5 / 16777216.0));
}

TEST_F(RandomTest, DegenerateArgumentsDoNotStep) {
  struct Case { int32_t got; int32_t want; };
  rnd::SetState(rnd::kLoadState);
  const std::vector<Case> cases = {
      {RandomInt(0), 0}, {RandomInt(-5), -1}, {RandomIntInRange(7, 7), 7}};
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(rnd::GetState(), rnd::kLoadState);

  EXPECT_EQ(RandomFloatInRange(2.0f, 2.0f), 2.0f);
  EXPECT_NE(rnd::GetState(), rnd::kLoadState);  // the float range still steps
}

TEST_F(RandomTest, FloatsStayBelowTheirBound) {
  rnd::SetState(rnd::kMask);  // the largest state gives the largest fraction next
  for (int i = 0; i < 10000; ++i) {
    const float f = RandomFloat(1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

TEST_F(RandomTest, WideRangesStayInsideWithoutOverflow) {
  RandomSetSeed(12345);
  constexpr int32_t lo = std::numeric_limits<int32_t>::min();
  constexpr int32_t hi = std::numeric_limits<int32_t>::max();
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = RandomIntInRange(lo, hi);
    ASSERT_LT(v, hi);
  }
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = RandomIntInRange(-1000000000, 2000000000);
    ASSERT_GE(v, -1000000000);
    ASSERT_LT(v, 2000000000);
  }
}

TEST_F(RandomTest, SameSeedSameSequence) {
  auto draw = [] {
    RandomSetSeed(77);
    std::vector<float> out;
    for (int i = 0; i < 5; ++i) {
      out.push_back(static_cast<float>(RandomInt(1000)));
      out.push_back(static_cast<float>(RandomIntInRange(1, 1000)));
      out.push_back(RandomFloatInRange(-3.0f, 3.0f));
    }
    return out;
  };
  EXPECT_EQ(draw(), draw());
}

double g_clock = 0.0;
double TestClock() { return g_clock; }

TEST_F(RandomTest, SeedFromClockTruncatesAndSaturates) {
  rnd::SetTimeSource(&TestClock);
  struct Case { double clock; int64_t seed; };
  const Case cases[] = {
      {12.9, 12},
      {-3.7, -3},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<int64_t>::max()},
      {-1e300, std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) {
    g_clock = c.clock;
    RandomSeed();
    EXPECT_EQ(rnd::GetState(), rnd::SeedState(c.seed)) << c.clock;
  }
}

// A stream of its own draws the shared stream's values from the same state,
// and drawing from it leaves the shared stream where it was.
TEST_F(RandomTest, AStreamOfItsOwnDrawsTheSameValuesWithoutMovingTheSharedOne) {
  RandomSetSeed(77);
  RandomStream own(rnd::GetState());
  const uint64_t shared = rnd::GetState();
  std::vector<float> fromOwn;
  for (int i = 0; i < 4; ++i) fromOwn.push_back(own.FloatInRange(400.0f, 800.0f));
  EXPECT_EQ(rnd::GetState(), shared);
  EXPECT_EQ(own.GetState(), rnd::Step(rnd::Step(rnd::Step(rnd::Step(shared)))));
  for (float value : fromOwn) EXPECT_EQ(RandomFloatInRange(400.0f, 800.0f), value);
  EXPECT_EQ(RandomStream(rnd::kMask + 5).GetState(), 4u) << "a state keeps its 48 bits";
}

// Code written against the shared stream's draws, run on a stream of its own,
// goes on from where its last run left off, even through a throw, and the
// shared stream never moves.
TEST_F(RandomTest, DrawsRunOnAStreamOfItsOwnGoOnThereAndLeaveTheSharedOneWhereItWas) {
  RandomSetSeed(5);
  RandomStream own(rnd::GetState());
  RandomSetSeed(9);
  const uint64_t shared = rnd::GetState();
  const int32_t first = own.Run([] { return RandomInt(1000); });
  EXPECT_THROW(own.Run([]() -> int { RandomInt(1000); throw 1; }), int);
  const int32_t third = own.Run([] { return RandomInt(1000); });
  EXPECT_EQ(rnd::GetState(), shared);
  RandomSetSeed(5);
  EXPECT_EQ(RandomInt(1000), first);
  RandomInt(1000);
  EXPECT_EQ(RandomInt(1000), third) << "the thrown run's draw still counts";
  EXPECT_EQ(own.GetState(), rnd::GetState());
}

// The view's draws are the shared stream's, bit for bit, whatever the bound:
// an effect moved onto it looks as it looked, only the race no longer sees it.
TEST_F(RandomTest, AStreamOfItsOwnDrawsTheSharedCountsAndScaledFloats) {
  const int32_t bounds[] = {1, 2, 5, 360, 0x7fff, 0, -3};
  RandomSetSeed(2026);
  RandomStream own(rnd::GetState());
  for (int32_t n : bounds) {
    EXPECT_EQ(own.Int(n), RandomInt(n)) << n;
    EXPECT_EQ(own.Float(static_cast<float>(n)), RandomFloat(static_cast<float>(n))) << n;
    EXPECT_EQ(own.GetState(), rnd::GetState()) << n;
  }
  EXPECT_EQ(own.Step(), rnd::Step(rnd::GetState()));
}

}  // namespace
