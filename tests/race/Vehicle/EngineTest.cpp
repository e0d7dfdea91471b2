// The engine: its speed limits, the wheel-load balance, the integration step
// with and without curves, the load the sounds hear and the boost pressure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/Random.h"

#include "tests/race/Vehicle/DrivetrainFixture.h"

namespace drivetrain_test {
namespace {

// Steps an engine by hand and checks its speed, torque, load, boost and temperature against worked
// numbers. Update does nothing until the engine has its curves, so tests that step it call
// GiveCurves first, while those on limits, balance, pressure and temperature do without. The flat
// curves make each result a short sum. The engine gets raw pointers and the fixture keeps the
// curves, so they outlast the test body. The car's flag, set through auxFlag, changes both torque
// and boost.
class EngineTest : public DrivetrainFixture {
 protected:
  // Flat curves: torque shape 1, resistance 0.1 of it, load curve 0.5.
  void GiveCurves() {
    engine->SetTorqueCurves(shape.get(), shape.get(), coefficient.get());
    engine->SetResistanceCurve(resistance.get());
    engine->SetLoadCurve(load.get());
  }
  std::unique_ptr<CurveSpline> shape = MakeCurve({{0.0f, 1.0f}, {1.0f, 1.0f}});
  std::unique_ptr<CurveSpline> coefficient = MakeCurve({{0.0f, 0.25f}, {1000.0f, 0.25f}});
  std::unique_ptr<CurveSpline> resistance = MakeCurve({{0.0f, 0.1f}, {1.0f, 0.1f}});
  std::unique_ptr<CurveSpline> load = MakeCurve({{0.0f, 0.5f}, {10.0f, 0.5f}});
};

TEST_F(EngineTest, ANewEngineIdlesAtAThousandAndSetRpmKeepsWithinIdleAndMaximum) {
  EXPECT_NEAR(engine->GetRPM(), 1000.0f, 1e-2f);
  EXPECT_FLOAT_EQ(engine->GetThrottle(), 0.1f) << "the shared minimum";
  const std::pair<float, float> cases[] = {{20000.0f, 10000.0f}, {500.0f, 1000.0f}, {4321.0f, 4321.0f}};
  for (const auto& [asked, got] : cases) {
    engine->SetRPM(asked);
    EXPECT_NEAR(engine->GetRPM(), got, 1e-2f) << asked;
  }
}

TEST_F(EngineTest, TheBalanceSetsTheWheelLoadFactorOnEitherSideOfTheMiddle) {
  const std::pair<float, float> cases[] = {{0.25f, 0.9f}, {0.0f, 0.8f}, {0.5f, 1.0f}, {1.0f, 1.1f}, {0.75f, 1.05f}};
  // Below the middle the factor rises by 0.4 per unit, above it by 0.2: 0.25 gives 0.8 + 0.1 = 0.9
  // and 0.75 gives 1 + 0.05 = 1.05. The last pair also sets the value the refused settings must
  // leave alone.
  for (const auto& [balance, factor] : cases) {
    engine->SetBalance(balance);
    EXPECT_FLOAT_EQ(engine->GetWheelLoadFactor(), factor) << balance;
  }
  engine->SetBalance(1.5f);
  engine->SetBalance(-0.5f);
  EXPECT_FLOAT_EQ(engine->GetWheelLoadFactor(), 1.05f) << "outside 0 .. 1 ignored";
}

TEST_F(EngineTest, WithoutItsCurvesTheEngineIsNotStepped) {
  engine->SetThrottle(1.0f);
  engine->AddWheelTorque(3.0f);
  // With a curve missing the step ends before it takes the wheel torque, so the 3 added above is
  // still there afterwards.
  engine->Update(0.02f);
  EXPECT_NEAR(engine->GetRPM(), 1000.0f, 1e-2f);
  EXPECT_EQ(engine->GetWheelTorque(), 3.0f) << "nothing consumed";
  EXPECT_EQ(engine->GetNetTorque(), 0.0f);
}

TEST_F(EngineTest, TheThrottleSpinsTheEngineUpAgainstItsResistanceAndTheWheels) {
  GiveCurves();
  engine->SetPower(200.0f);
  EXPECT_FLOAT_EQ(engine->GetTorqueMultiplier(), 2.0f) << "0.25 x 4 + 1";
  engine->SetThrottle(1.0f);
  engine->AddWheelTorque(0.5f);
  engine->Update(0.02f);
  // Drive 2 (0.9 of it without the car's flag would be 1.8), resistance 0.1,
  // wheels 0.5.
  EXPECT_FLOAT_EQ(engine->GetNetTorque(), 2.0f - 0.1f - 0.5f);
  EXPECT_EQ(engine->GetWheelTorque(), 0.0f) << "consumed by the step";
  // The start is 1000 rpm in radians per second. The net torque 1.4 over the inertia 0.1 gives 14,
  // and times 0.02 s adds 0.28.
  EXPECT_NEAR(engine->GetAngularSpeed(), 104.719757f + 1.4f / 0.1f * 0.02f, 1e-3f);
  car->auxFlag = false;
  engine->Update(0.02f);
  // The wheel torque was used up by the step before, so just the resistance is taken from 2 x 0.9
  // = 1.8.
  EXPECT_FLOAT_EQ(engine->GetNetTorque(), 1.8f - 0.1f) << "a tenth of the torque cut";
}

TEST_F(EngineTest, ASwitchedOffEngineDrivesNothingHearsNoLoadAndSpinsDown) {
  GiveCurves();
  engine->SetPedal(1.0f);
  engine->SetLoadSmoothing(1);
  engine->SwitchOff();
  // The minimum throttle belongs to the class and not to one engine; SwitchOn further down puts
  // the 0.1 back.
  EXPECT_EQ(Engine::GetSharedMinThrottle(), 0.0f);
  EXPECT_EQ(engine->GetPressure(), 0.0f);
  // At a net torque of -0.1 each step takes off 0.1 / 0.1 x 0.02 = 0.02 radians per second, so 200
  // steps take about 4, or 38 rpm.
  for (int i = 0; i < 200; ++i) engine->Update(0.02f);
  EXPECT_FLOAT_EQ(engine->GetNetTorque(), -0.1f) << "only its resistance is left";
  EXPECT_EQ(engine->GetLoad(), 0.0f) << "no drive: no load, and no division by it";
  EXPECT_TRUE(std::isfinite(engine->GetRPM()));
  EXPECT_LT(engine->GetRPM(), 1000.0f) << "idle is 0 while off";
  engine->SwitchOn();
  EXPECT_EQ(Engine::GetSharedMinThrottle(), 0.1f);
  EXPECT_EQ(engine->GetIdleRPM(), 1000.0f);
}

TEST_F(EngineTest, TheLoadRingFollowsEachNewValueByAFifth) {
  GiveCurves();
  engine->SetPedal(1.0f);
  engine->SetThrottle(1.0f);
  engine->SetLoadSmoothing(5);
  EXPECT_EQ(engine->GetLoadSmoothing(), 2) << "the ring holds four at most";
  engine->SetLoadSmoothing(1);
  float expected = 0.0f;
  for (int i = 0; i < 4; ++i) {
    // Setting the revs back before each step keeps the target load at 0.5.
    engine->SetRPM(1000.0f);
    engine->Update(0.02f);
    // The gap to 0.5 closes by a fifth each time: 0.1, 0.18, 0.244, 0.2952.
    expected += (0.5f - expected) * 0.2f;
    EXPECT_NEAR(engine->GetLoad(), expected, 1e-5f) << "step " << i;
  }
}

TEST_F(EngineTest, BoostPressureRisesWithRevsAndReportsItsReleaseAfterAPeak) {
  auto maximum = MakeCurve({{0.0f, 1.0f}, {1.0f, 1.0f}});
  auto increase = MakeCurve({{0.0f, 0.5f}, {10000.0f, 0.5f}});
  engine->SetPressureCurves(maximum.get(), increase.get());
  engine->SetRPM(5000.0f);
  for (int i = 0; i < 30; ++i) engine->UpdatePressure(1.0f);
  EXPECT_GT(engine->GetPressure(), 0.9f);
  EXPECT_FALSE(engine->IsPressureReleased());
  engine->SetRPM(1000.0f);  // below 1100 the target is 0
  for (int i = 0; i < 30; ++i) engine->UpdatePressure(1.0f);
  EXPECT_TRUE(engine->IsPressureReleased());
  // Taking the peak also clears it, so the release is reported once and a second call gives 0.
  EXPECT_GT(engine->TakePeakPressure(), 0.9f);
  EXPECT_FALSE(engine->IsPressureReleased());
  EXPECT_EQ(engine->TakePeakPressure(), 0.0f);
  car->auxFlag = false;
  // At 5000 rpm the pressure would move again, so an unchanged value shows that the missing flag
  // stops the update.
  engine->SetRPM(5000.0f);
  const float before = engine->GetPressure();
  engine->UpdatePressure(1.0f);
  EXPECT_EQ(engine->GetPressure(), before) << "idle without the car's flag";
}

TEST_F(EngineTest, TheJitteredSpeedDrawsFromTheRacesStreamWithinAThousandRpmAndTheLimits) {
  engine->SetRPM(5000.0f);
  // A known state goes into the shared stream so that any draw from it would show at the end.
  rnd::SetState(0x5EED);
  for (uint64_t state : {0x1234ULL, 0xBEEF0000ULL, 0xFFFFFFFFFFFFULL}) {
    RaceRandom() = RandomStream(state);
    // The same draw is worked out beside the engine from the same state, so both sides must agree
    // on the generator step and the shift.
    const auto r = static_cast<int>(rnd::Step(state) >> 17);
    engine->UpdateJitteredSpeed();
    // The remainder runs from 0 to 1999, which puts the speed between 4000 and 5999 here.
    const float expected = 5000.0f + static_cast<float>(r % 2000) - 1000.0f;
    EXPECT_NEAR(engine->GetJitteredSpeed() * 30.0f / 3.14159265f, expected, 0.05f) << state;
  }
  EXPECT_EQ(rnd::GetState(), 0x5EEDULL) << "the shared stream is left alone";
  // At the maximum any positive offset would go over the limit, so these draws test the upper
  // clamp.
  engine->SetRPM(10000.0f);
  for (int i = 0; i < 20; ++i) {
    engine->UpdateJitteredSpeed();
    EXPECT_LE(engine->GetJitteredSpeed(), engine->GetAngularSpeed() + 1e-3f);
  }
}

TEST_F(EngineTest, TheTemperatureRisesWithRevsAndFallsWithTheAirStream) {
  engine->SetRPM(10000.0f);
  engine->UpdateTemperature(60.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(engine->GetTemperature(), 40.0f) << "a minute at the maximum, no air";
  engine->SetRPM(1000.0f);
  engine->UpdateTemperature(60.0f, 0.0f, 500.0f);
  // The second minute starts from the 40 left by the first: idling adds 20 and the air takes its
  // full 10, giving 50.
  EXPECT_FLOAT_EQ(engine->GetTemperature(), 40.0f + 20.0f - 10.0f) << "the cooling is capped at 10";
}

}  // namespace
}  // namespace drivetrain_test
