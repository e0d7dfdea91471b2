// The gearbox's rules: ratios and gear counts, which gears a shift may take,
// how long a shift holds the clutch, and what the rider's requests may do.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Assert.h"
#include "foundation/Random.h"

#include "tests/race/Vehicle/DrivetrainFixture.h"

namespace drivetrain_test {
namespace {

using GearboxTest = DrivetrainFixture;

// Drives a gearbox through shifts, modes and presets and checks the gear, ratio and clutch it ends
// up with. Gears run from -1 for reverse over 0 for neutral to 6, and the ratio table holds gear g
// at slot g + 1, so first gear is slot 2. Shift times are measured on the physics clock, which
// tests move with StepPhysics before they call Update. Tests that need a gearbox in its first
// state make a fresh one, because ratios and disabled gears stay as set.
std::vector<float> Ratios(const Gearbox& gearbox) {
  std::vector<float> ratios;
  for (int index = 0; index < Gearbox::kGearSlots; ++index) ratios.push_back(gearbox.GetRatio(index));
  return ratios;
}

// Shifts up until the gear stops changing; the gear it tops out at.
int TopOut(Gearbox& gearbox) {
  // Reverse to sixth takes seven shifts, so ten tries reach the top from any gear and the rest
  // must change nothing.
  for (int i = 0; i < 10; ++i) gearbox.ShiftUp(0.0f, 0.1f);
  return gearbox.GetGear();
}

TEST_F(GearboxTest, ANewGearboxIsInNeutralWithThreeForwardGears) {
  EXPECT_TRUE(gearbox->IsNeutral());
  EXPECT_EQ(gearbox->GetGearsNum(), 3);
  EXPECT_EQ(Ratios(*gearbox), (std::vector<float>{-4.0f, 0.0f, 3.304f, 1.988f, 1.355f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(gearbox->GetFinalDrive(), 6.5f);
  EXPECT_FALSE(gearbox->IsGearEnabled(6)) << "sixth gear is off until a car turns it on";
  EXPECT_TRUE(gearbox->IsGearEnabled(5));
  // The limit lies 10 rpm under the engine's maximum, which a gearbox without its car could not
  // know.
  EXPECT_EQ(gearbox->GetUpShiftRPM(1), 10000.0f - 10.0f) << "bound to the car's engine";
}

TEST_F(GearboxTest, TheGearCountCopiesItsPresetAndStaysWithinTheRatioTables) {
  struct Case {
    int asked;
    int count;
    std::vector<float> ratios;
  };
  const std::vector<float> three = {-4.0f, 0.0f, 3.304f, 1.988f, 1.355f, 0.0f, 0.0f, 0.0f};
  const std::vector<float> six = {-4.0f, 0.0f, 7.9948f, 4.8114f, 3.278f, 2.42f, 1.914f, 1.54f};
  const Case cases[] = {
      {6, 6, six},
      {4, 4, {-4.0f, 0.0f, 2.8f, 1.75f, 1.355f, 1.0f, 0.0f, 0.0f}},
      {2, 2, three},  // no preset: the ratios stay
      // Beyond the tables: the count is held to six forward gears, at least one.
      {7, 6, six},
      {40, 6, six},
      {0, 1, three},
      {-3, 1, three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // A gearbox for each case keeps an earlier preset out of the cases that expect the first
    // ratios unchanged.
    Gearbox fresh;
    fresh.SetCar(car.get());
    // Sixth starts disabled, and TopOut would stop at fifth without this.
    for (int gear = 1; gear <= 6; ++gear) fresh.SetGearEnabled(gear, true);
    fresh.SetGearsNum(c.asked);
    EXPECT_EQ(fresh.GetGearsNum(), c.count);
    EXPECT_EQ(Ratios(fresh), c.ratios);
    EXPECT_EQ(TopOut(fresh), c.count) << "shifting never runs past the tables";
  }
}

TEST_F(GearboxTest, ShiftingUpSkipsDisabledGearsButStopsBelowADisabledTopGear) {
  gearbox->SetGearsNum(6);
  EXPECT_EQ(TopOut(*gearbox), 5) << "gear 6 is off by default";
  // Starting from neutral, the first shift takes first gear and the second passes over the
  // disabled second to third.
  gearbox->SetGearDirect(0);
  gearbox->SetGearEnabled(2, false);
  gearbox->ShiftUp(0.0f, 0.1f);
  gearbox->ShiftUp(0.0f, 0.1f);
  EXPECT_EQ(gearbox->GetGear(), 3) << "second is skipped";
  // The quad's six gears with fourth and fifth off top out at third.
  gearbox->SetGearEnabled(4, false);
  gearbox->SetGearEnabled(5, false);
  EXPECT_EQ(TopOut(*gearbox), 3);
  gearbox->SetGearEnabled(6, true);
  // The gears between are still off, so one shift goes from third straight to sixth.
  EXPECT_EQ(TopOut(*gearbox), 6);
}

TEST_F(GearboxTest, ReverseAndNeutralCannotBeDisabledAndShiftingDownReachesThem) {
  gearbox->SetGearEnabled(-1, false);
  gearbox->SetGearEnabled(0, false);
  EXPECT_TRUE(gearbox->IsGearEnabled(-1));
  EXPECT_TRUE(gearbox->IsGearEnabled(0));
  gearbox->SetGearDirect(1);
  gearbox->ShiftDown(0.0f, 500.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(gearbox->IsNeutral());
  gearbox->ShiftDown(0.0f, 500.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(gearbox->IsReverseGear());
  gearbox->ShiftDown(0.0f, 500.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(gearbox->IsReverseGear()) << "nothing below reverse";
}

TEST_F(GearboxTest, TheGearRatioSettingScalesTheRatiosWithinZeroToOne) {
  gearbox->SetGearRatio(0.5f);
  gearbox->SelectGearForWheelSpeed(1.0f);
  ASSERT_EQ(gearbox->GetGear(), 1);
  // The setting 0.5 multiplies the ratio by 0.606 and not by 0.5, giving about 2.002.
  EXPECT_FLOAT_EQ(gearbox->GetEffectiveRatio(), 3.304f * 0.606f);
  EXPECT_FLOAT_EQ(gearbox->GetGearRatio(), 0.5f);
  gearbox->SetGearRatio(1.5f);
  gearbox->SetGearRatio(-0.1f);
  EXPECT_FLOAT_EQ(gearbox->GetGearRatio(), 0.5f) << "settings outside 0 .. 1 are ignored";
}

TEST_F(GearboxTest, AShiftHoldsTheClutchOpenThenClosesItOverThreeHundredthsOfASecond) {
  struct Case {
    const char* what;
    int from;
    bool up;
    float duration;
    float delay;
    std::vector<float> progress;  // after each 0.02 s step from the shift on
  };
  const Case cases[] = {
      {"an up-shift", 1, true, 0.05f, 0.02f, {0.0f, 0.0f, 2.0f / 3.0f, 1.0f}},
      {"a down-shift", 2, false, 0.01f, 0.0f, {0.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins 0.1 s further on, so the progress must be measured from the shift and not
    // from the start of the clock.
    StepPhysics(5);
    gearbox->SetGearDirect(c.from);
    if (c.up) {
      gearbox->ShiftUp(Now(), 1.0f);
    } else {
      gearbox->ShiftDownStep(Now());
    }
    EXPECT_FLOAT_EQ(gearbox->GetShiftDuration(), c.duration);
    EXPECT_FLOAT_EQ(gearbox->GetClutchDelay(), c.delay);
    EXPECT_FLOAT_EQ(gearbox->GetClutchCloseTime(), c.duration - c.delay);
    for (size_t i = 0; i < c.progress.size(); ++i) {
      gearbox->Update(car.get());
      // For the up-shift the clutch starts to close after 0.02 s and takes 0.05 - 0.02 = 0.03 s.
      // At 0.04 s that is (0.04 - 0.02) / 0.03 = 2/3, and at 0.06 s it is held at 1.
      EXPECT_NEAR(gearbox->GetShiftProgress(), c.progress[i], 1e-4f) << "step " << i;
      if (i == 0) {
        // A down-shift has no delay, so its clutch does not count as open even at the moment of
        // the shift.
        EXPECT_EQ(gearbox->IsClutchOpen(), c.delay > 0.0f);
      }
      // The clock moves after the check, so the first value is read with no time gone since the
      // shift.
      StepPhysics(1);
    }
    EXPECT_FALSE(gearbox->IsClutchOpen());
  }
}

TEST_F(GearboxTest, TheRidersRequestsWorkInTheSemiAutomaticAndManualModesOnly) {
  gearbox->SetShiftingEnabled(true);
  gearbox->SetGearDirect(1);
  car->engineSpeed = 2000.0f;  // far below the up-shift speed
  gearbox->RequestShiftUp(car.get());
  EXPECT_EQ(gearbox->GetGear(), 1) << "automatic: ignored";
  gearbox->SetMode(1);
  // The engine still turns at 2000 rpm, so this shift shows that a request does not wait for the
  // up-shift speed.
  gearbox->RequestShiftUp(car.get());
  EXPECT_EQ(gearbox->GetGear(), 2);
  EXPECT_FLOAT_EQ(gearbox->GetEffectiveRatio(), 1.988f);
  gearbox->SetMode(2);
  EXPECT_TRUE(gearbox->IsManual());
  gearbox->RequestShiftDown();
  EXPECT_EQ(gearbox->GetGear(), 1);
  gearbox->SetShiftingEnabled(false);
  gearbox->RequestShiftUp(car.get());
  EXPECT_EQ(gearbox->GetGear(), 1) << "nothing moves while shifting is off";
  // Mode 2 is still set, so a mode number that is not known must leave the gearbox manual.
  gearbox->SetMode(7);
  EXPECT_TRUE(gearbox->IsManual()) << "an unknown mode changes nothing";
}

TEST_F(GearboxTest, HeavyWheelSlipForcesOneGearDownAtATime) {
  gearbox->SetShiftingEnabled(true);
  gearbox->SetGearDirect(3);
  car->slipSum = 5000.0f;
  car->engineSpeed = 3000.0f;
  car->speedKmh = 80.0f;
  // Converts km/h to centimetres per second, 80 / 0.036 = 2222, so the wheel speed agrees with the
  // car's speed and the slip sum stands out as the reason to shift.
  car->wheelSpeed = 80.0f / 0.036f;
  StepPhysics(1);
  gearbox->Update(car.get());
  EXPECT_EQ(gearbox->GetGear(), 2);
  // A hundredth of a second is the down-shift's duration, so the forced change is timed like any
  // other.
  EXPECT_FLOAT_EQ(gearbox->GetShiftDuration(), 0.01f);
}

TEST_F(GearboxTest, TheManualGearboxReportsALabouringEngineOnceASecond) {
  gearbox->SetManual();
  gearbox->SetShiftingEnabled(true);
  gearbox->SetGearDirect(3);
  gearbox->SetEffectiveRatio(1.355f);
  engine->Reset();  // 0 RPM: far below 1500
  car->speedKmh = 0.0f;
  // Sixty steps of 0.02 s make 1.2 s: long enough for one report and too short for a second.
  for (int i = 0; i < 60; ++i) {
    StepPhysics(1);
    gearbox->Update(car.get());
  }
  EXPECT_EQ(car->luggingCalls, 1) << "1.2 s of labouring";
  car->speedKmh = 500.0f;
  StepPhysics(1);
  gearbox->Update(car.get());
  EXPECT_EQ(car->luggingCalls, 1);
}

TEST_F(GearboxTest, SelectingAGearTakesTheNextEnabledOneAndAFiveSpeedPresetNeedsSevenRatios) {
  gearbox->SetGearsNum(5);
  gearbox->SetGearEnabled(2, false);
  gearbox->SelectGear(2);
  EXPECT_EQ(gearbox->GetGear(), 3);
  gearbox->SelectGear(6);
  // The first refusal comes from the gear count of 5; the later one comes from fourth and fifth
  // being off, although 4 is within the count.
  EXPECT_EQ(gearbox->GetGear(), 3) << "beyond the gear count: nothing";
  gearbox->SetGearEnabled(4, false);
  gearbox->SetGearEnabled(5, false);
  gearbox->SelectGear(4);
  EXPECT_EQ(gearbox->GetGear(), 3) << "no enabled gear from there up: nothing";

  const float seven[7] = {-3.0f, 0.0f, 3.0f, 2.0f, 1.5f, 1.2f, 1.0f};
  // The report is recorded and the test runs on, so the refusal can be checked through the ratios.
  gearbox->SetFiveSpeedRatios(6, seven);
  EXPECT_NE(std::string(assertion::LastReport()).find("count == 7"), std::string::npos);
  // SetGearsNum copies the preset into the ratio table, so it has to be called again before a
  // stored preset can show.
  gearbox->SetGearsNum(5);
  EXPECT_EQ(gearbox->GetRatio(2), 3.304f) << "a short preset is refused";
  gearbox->SetFiveSpeedRatios(7, seven);
  gearbox->SetGearsNum(5);
  // Slot 6 holds fifth gear, the last of the seven values.
  EXPECT_EQ(gearbox->GetRatio(6), 1.0f);
}

TEST_F(GearboxTest, ARandomGearFromSecondToSixthIsDisabled) {
  std::set<int> drawn;
  for (int seed = 1; seed <= 40; ++seed) {
    Gearbox fresh;
    // With sixth left at its default the count below would find two disabled gears for most draws.
    for (int gear = 1; gear <= 6; ++gear) fresh.SetGearEnabled(gear, true);
    RandomSetSeed(seed);
    fresh.DisableRandomGear();
    int disabled = 0;
    for (int gear = 1; gear <= 6; ++gear) {
      if (fresh.IsGearEnabled(gear)) continue;
      ++disabled;
      drawn.insert(gear);
    }
    EXPECT_EQ(disabled, 1) << seed;
  }
  // Over forty seeds each gear from second to sixth turns up and first never does, so the car can
  // still pull away.
  EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace drivetrain_test
