// The damped spring: its periods kept apart, its settling on the target and
// the still spring that stays still.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Weapons/Cannons/DampedSpring.h"

namespace damped_spring_test {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

TEST(DampedSpringTest, ADecayPeriodNotAboveTheOscillationPeriodMovesTheOscillationJustBelowIt) {
  const struct {
    float p, q;
  } cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    DampedSpring spring;
    spring.x = 10.0f;
    spring.Setup(c.p, c.q);
    const float p = c.q - DampedSpring::kSettled;
    const float omega0 = kTwoPi / p, gamma = kTwoPi / c.q;
    EXPECT_FLOAT_EQ(spring.gamma, gamma);
    EXPECT_NEAR(spring.omega, std::sqrt(omega0 * omega0 - gamma * gamma), 1e-2f);
    EXPECT_GT(spring.omega, 0.0f) << "the frequency stays real";
    EXPECT_TRUE(spring.IsActive());
  }
  // Periods far apart are kept as given.
  DampedSpring spring;
  spring.x = 1.0f;
  spring.Setup(0.5f, 2.0f);
  EXPECT_FLOAT_EQ(spring.gamma, kTwoPi / 2.0f);
  EXPECT_NEAR(spring.omega, std::sqrt(16.0f * 3.14159265f * 3.14159265f - 3.14159265f * 3.14159265f), 1e-3f);
}

TEST(DampedSpringTest, AfterTheDecayTimeTheSpringSettlesAndAValueStepsExactlyOntoItsTarget) {
  DampedSpring spring;
  spring.x = 25.0f;
  spring.v = -3.0f;
  spring.Setup(0.4f, 1.0f);
  ASSERT_TRUE(spring.IsActive());
  // At t = 0 the fit reproduces the offset and the velocity it was given.
  EXPECT_NEAR(spring.x, 25.0f, 1e-3f);
  EXPECT_NEAR(spring.v, -3.0f, 1e-2f);
  const float settle = std::log(10000.0f) / spring.gamma;
  spring.t = settle * 0.9f;
  spring.Evaluate();
  EXPECT_TRUE(spring.IsActive()) << "not yet settled at 90 % of ln(10000)/gamma";
  spring.t = settle * 1.01f;
  spring.Evaluate();
  EXPECT_FALSE(spring.IsActive());
  EXPECT_EQ(spring.x, 0.0f);
  EXPECT_EQ(spring.v, 0.0f);

  // A step longer than the settling time lands exactly on the target.
  DampedSpring step;
  float velocity = 4.0f;
  const float value = step.Step(3.0f, velocity, 40.0f, 0.4f, 1.0f, settle * 1.01f);
  EXPECT_EQ(value, 40.0f);
  EXPECT_EQ(velocity, 0.0f);
  // A short step moves toward it and overshoots nothing yet.
  velocity = 0.0f;
  const float moved = step.Step(0.0f, velocity, 10.0f, 0.4f, 1.0f, 0.02f);
  EXPECT_GT(moved, 0.0f);
  EXPECT_LT(moved, 10.0f);
}

TEST(DampedSpringTest, AStillSpringStaysInactiveAndAGivenAmplitudeClampsTheOffset) {
  DampedSpring still;
  still.Setup(0.4f, 1.0f);
  EXPECT_FALSE(still.IsActive());
  EXPECT_EQ(still.x, 0.0f);
  EXPECT_EQ(still.phi, 0.0f);

  // An amplitude given with the fit holds the offset within it; a negative
  // velocity takes the other branch of the phase.
  const uint64_t stream = rnd::GetState();
  DampedSpring held;
  held.A = -5.0f;
  held.x = 8.0f;
  held.v = -1.0f;
  held.Setup(0.4f, 1.0f);
  EXPECT_FLOAT_EQ(held.A, 5.0f);
  EXPECT_NEAR(held.phi, 0.78539816f - std::asin(1.0f), 1e-5f);
  EXPECT_EQ(rnd::GetState(), stream) << "a moving spring draws nothing";
  // A resting one with an amplitude draws one step of the shared stream.
  DampedSpring resting;
  resting.A = 5.0f;
  resting.x = 2.0f;
  resting.Setup(0.4f, 1.0f);
  EXPECT_EQ(rnd::GetState(), rnd::Step(stream));
  rnd::SetState(stream);
}

}  // namespace
}  // namespace damped_spring_test
