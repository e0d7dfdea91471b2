// The one-value key curve and the small vector and chance helpers beside it.
#include "foundation/Math/KeyCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"

namespace {

// Builds the rise and fall the wrap tests share. The tolerance is 0 so that a nearby earlier
// evaluation can't answer for a later one, and Finalize runs after the last key because it works
// out the tangents and the length from the keys.
KeyCurve Ramp(int wrap, float length = 0.0f) {
  KeyCurve curve;
  curve.wrap = wrap;
  curve.length = length;
  curve.cacheTolerance = 0.0f;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(1.0f, 10.0f);
  curve.AddKey(2.0f, 0.0f);
  curve.Finalize();
  return curve;
}

TEST(KeyCurveTest, AKeyTooCloseToAnotherIsRefusedAndKeysStaySorted) {
  KeyCurve curve;
  // AddKey returns the index at which the key lands. The key at 0.5 also gets 0, because it goes
  // in front of the one at 1.0, and -1 reports the refusal of 1.0005, only 0.0005 away from an
  // existing key.
  EXPECT_EQ(curve.AddKey(1.0f, 5.0f), 0);
  EXPECT_EQ(curve.AddKey(0.5f, 2.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0005f, 9.0f), -1);
  EXPECT_EQ(curve.AddKey(2.0f, 1.0f), 2);
  ASSERT_EQ(curve.GetKeyCount(), 3);
  EXPECT_FLOAT_EQ(curve.GetKey(0).time, 0.5f);
  EXPECT_FLOAT_EQ(curve.GetKey(1).value, 5.0f);
  EXPECT_EQ(curve.GetKey(1).inType, 1);
  curve.Finalize();
  EXPECT_FLOAT_EQ(curve.length, 2.0f);
  // Smooth keys take the difference of both neighbours, shared by time.
  EXPECT_FLOAT_EQ(curve.GetKey(1).inTangent, (1.0f - 2.0f) * 0.5f / 1.5f);
  // The neighbours hold 2 and 1, a difference of -1. The gaps are 0.5 before the key and 1.0 after
  // it, 1.5 together, so the incoming tangent is -1/3 and the outgoing one -2/3.
  EXPECT_FLOAT_EQ(curve.GetKey(1).outTangent, (1.0f - 2.0f) * 1.0f / 1.5f);
}

TEST(KeyCurveTest, NoKeysGiveTheDefaultAndOneKeyItsValueScaledAtEveryTime) {
  KeyCurve empty;
  empty.defaultValue = 3.0f;
  empty.scale = 2.0f;
  // The scale applies to the default as well: 3 * 2 = 6. No Finalize is needed for a curve without
  // keys.
  EXPECT_FLOAT_EQ(empty.Evaluate(5.0f), 6.0f);
  KeyCurve one;
  one.scale = 0.5f;
  one.cacheTolerance = 0.0f;
  one.AddKey(1.0f, 8.0f);
  one.Finalize();
  for (float t : {-3.0f, 0.0f, 1.0f, 40.0f}) EXPECT_FLOAT_EQ(one.Evaluate(t), 4.0f) << t;
}

TEST(KeyCurveTest, EvaluationsWithinTheCacheToleranceAnswerThePreviousValue) {
  KeyCurve curve = Ramp(0);
  // Set after Ramp, which leaves it at 0. The two times lie 0.02 apart, inside 0.03, so the second
  // call returns the stored value; with a tolerance of 0 the same time is worked out afresh.
  curve.cacheTolerance = 0.03f;
  const float first = curve.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.52f), first);
  curve.cacheTolerance = 0.0f;
  EXPECT_NE(curve.Evaluate(0.52f), first);
}

TEST(KeyCurveTest, EvaluateFollowsEachWrapMode) {
  struct Case {
    int wrap;
    float length;
    float time;
    float value;
  };
  // Keys (0, 0), (1, 10), (2, 0): the peak at 1, zero at both ends.
  const Case cases[] = {
      {0, 0.0f, -1.0f, 0.0f},  {0, 0.0f, 1.0f, 10.0f}, {0, 0.0f, 7.0f, 0.0f},   // none: the end keys beyond
      {1, 0.0f, 3.0f, 10.0f},  {1, 0.0f, 4.0f, 0.0f},                           // repeat over the last key
      {2, 4.0f, 5.0f, 10.0f},  {2, 4.0f, 2.0f, 0.0f},                           // cycle over the length
      {3, 0.0f, 3.0f, 10.0f},  {3, 0.0f, 4.0f, 0.0f},  {3, 0.0f, 5.0f, 10.0f},  // ping-pong
      {4, 0.0f, 1.0f, 10.0f},  {4, 0.0f, 3.0f, 10.0f},                          // repeat beyond the last
  };
  // Traced for time 3: repeat takes 3 mod 2 = 1 and ping-pong runs back from 2 to 1, both reaching
  // the peak of 10. The cycle has a length of 4, so time 5 becomes 1, while time 2 stays on the
  // last key.
  for (const Case& c : cases) {
    KeyCurve curve = Ramp(c.wrap, c.length);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f) << "wrap " << c.wrap << " at " << c.time;
  }
  // The closing segment of a cycle runs from the last key back to the first.
  KeyCurve cycle = Ramp(2, 4.0f);
  // Time 3 is halfway between the key at 2 and the first key coming round again at 4. Both hold 0,
  // so only the tangents can bend the curve away from it; the test bounds that bend without fixing
  // an exact value.
  const float closing = cycle.Evaluate(3.0f);
  EXPECT_TRUE(std::isfinite(closing));
  EXPECT_NEAR(closing, 0.0f, 2.5f);
}

TEST(KeyCurveTest, AWrapOverAZeroTimeOrLengthTakesNoRemainder) {
  for (int wrap : {1, 2, 3, 4}) {
    KeyCurve curve;
    curve.wrap = wrap;
    curve.cacheTolerance = 0.0f;
    curve.AddKey(-1.0f, 4.0f);
    // With the last key at time 0 there is no span to wrap over, and a floating-point remainder by
    // 0 is NaN. That would spread into the result, hence the check for a finite value in each of
    // the four wrapping modes.
    curve.AddKey(0.0f, 2.0f);
    curve.Finalize();
    const float value = curve.Evaluate(3.0f);
    EXPECT_TRUE(std::isfinite(value)) << wrap;
  }
}

TEST(MathHelpersHudTest, ClampAnglesAndIntersections) {
  EXPECT_FLOAT_EQ(ClampFloat(-2.0f, -1.0f, 1.0f), -1.0f);
  EXPECT_FLOAT_EQ(ClampFloat(2.0f, -1.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(ClampFloat(0.25f, -1.0f, 1.0f), 0.25f);
  // A vector pointing straight up has no length in the ground plane, so the cosine is given as 0
  // and not as 0/0.
  EXPECT_FLOAT_EQ(CosAngleXZ(vec3(0, 5, 0), vec3(1, 0, 0)), 0.0f);
  EXPECT_NEAR(AngleBetweenXZDeg(vec3(1, 9, 0), vec3(0, -3, 2)), 90.0f, 1e-4f);
  EXPECT_NEAR(AngleBetweenDeg(vec3(1, 0, 0), vec3(-2, 0, 0)), 180.0f, 1e-3f);
  EXPECT_NEAR(AngleBetweenDeg(vec3(1, 1, 0), vec3(1, 0, 0)), 45.0f, 1e-3f);
  // A zero vector follows the same rule: cosine 0, thus 90 degrees.
  EXPECT_FLOAT_EQ(AngleBetweenDeg(vec3(), vec3(1, 0, 0)), 90.0f);

  // Filled with 7 so that an output left unwritten would show. The segment falls from y = 4 to y =
  // 0 and meets the plane y = 2 halfway.
  vec3 out(7, 7, 7);
  LinePlaneIntersection(vec3(0, 2, 0), vec3(0, 1, 0), out, vec3(1, 4, 1), vec3(1, 0, 1));
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 2.0f);
  EXPECT_FLOAT_EQ(out.z, 1.0f);
  // A segment parallel to the plane gives the zero vector.
  LinePlaneIntersection(vec3(0, 2, 0), vec3(0, 1, 0), out, vec3(1, 4, 1), vec3(5, 4, 3));
  EXPECT_FLOAT_EQ(out.x, 0.0f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
  EXPECT_FLOAT_EQ(out.z, 0.0f);
}

TEST(MathHelpersHudTest, RandomChancePercentDrawsOnceFromTheSharedStream) {
  RandomSetSeed(7);
  for (int i = 0; i < 200; ++i) {
    // The roll is a remainder below 100 compared with the percentage, so 0 can't pass and 100
    // can't fail.
    EXPECT_FALSE(RandomChancePercent(0));
    EXPECT_TRUE(RandomChancePercent(100));
  }
  // One draw per call, the count extraction modulo 100.
  RandomSetSeed(11);
  const uint64_t before = rnd::GetState();
  const bool drawn = RandomChancePercent(50);
  const uint64_t after = rnd::GetState();
  // Other code draws from the same stream, so a second draw inside the call would shift every
  // later number. Comparing with a single Step from the earlier state catches that.
  EXPECT_EQ(after, rnd::Step(before));
  EXPECT_EQ(drawn, static_cast<int32_t>(after >> 17) % 100 < 50);
}

}  // namespace
