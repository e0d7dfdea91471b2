/*
 * Checks a part that spins up, holds its speed and spins down, and the rotor built on it that
 * swaps between a slow and a fast model. Start and Stop choose the direction of change, and Update
 * then moves speed, angle and state by the time step it is given. The plain spinning tests need no
 * engine, while the rotor tests take their models from a level set up by the save fixture. Two of
 * them write a spin to a chunk and read it back into another rotor.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace {

using rorirur_test::SaveTest;

TEST(SpinningObjectTest, SpinDownNearZeroSnapsAndStopsInTheSameUpdate) {
  SpinningObject spin;
  spin.Start();
  // The speed is set directly to just above zero, so one short update is enough to finish the
  // spin-down.
  spin.SetSpeed(0.05f);
  spin.Stop();
  ASSERT_EQ(spin.GetSpinState(), SpinningObject::kSpinningDown);
  spin.Update(0.016f);
  EXPECT_FLOAT_EQ(spin.GetSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(spin.GetAppliedAccel(), 0.0f);
  EXPECT_EQ(spin.GetSpinState(), SpinningObject::kStopped);
}

TEST(SpinningObjectTest, LimitsAreStoredAsMagnitudesAndPullTheTargetIn) {
  SpinningObject spin;
  spin.SetTargetSpeed(500.0f);
  // Lowering the limit also cuts a target already set: 500 becomes 300. A later target of -900 is
  // cut to -300, so the limit bounds the size and the sign keeps the direction.
  spin.SetMaxSpeed(-300.0f);
  EXPECT_FLOAT_EQ(spin.GetMaxSpeed(), 300.0f);
  EXPECT_FLOAT_EQ(spin.GetTargetSpeed(), 300.0f);
  spin.SetTargetSpeed(-900.0f);
  EXPECT_FLOAT_EQ(spin.GetTargetSpeed(), -300.0f);
  spin.SetSpinAccel(-40.0f);
  // Acceleration is stored positive and deceleration negative, whatever sign is passed: -40 gives
  // 40 and 25 gives -25.
  spin.SetSpinDecel(25.0f);
  EXPECT_FLOAT_EQ(spin.GetSpinAccel(), 40.0f);
  EXPECT_FLOAT_EQ(spin.GetSpinDecel(), -25.0f);
}

TEST(SpinningObjectTest, SpinsUpToTheTargetThenHoldsAndStopsOnlyAtZero) {
  SpinningObject spin;
  spin.SetMaxSpeed(200.0f);
  spin.SetSpinAccel(100.0f);
  spin.SetSpinDecel(100.0f);
  spin.Update(0.5f);
  EXPECT_FLOAT_EQ(spin.GetSpeed(), 0.0f) << "a stopped part does not turn";
  // No target is set in this test. Once started, the part heads for its maximum of 200, at 100 per
  // second.
  spin.Start();
  spin.Update(1.0f);
  EXPECT_FLOAT_EQ(spin.GetSpeed(), 100.0f);
  EXPECT_EQ(spin.GetSpinState(), SpinningObject::kSpinningUp);
  spin.Update(1.0f);
  EXPECT_FLOAT_EQ(spin.GetSpeed(), 200.0f);
  EXPECT_EQ(spin.GetSpinState(), SpinningObject::kAtSpeed);
  spin.Update(1.0f);
  EXPECT_FLOAT_EQ(spin.GetSpeed(), 200.0f) << "the maximum caps the speed";
  spin.Stop();
  spin.Update(1.0f);
  EXPECT_FLOAT_EQ(spin.GetSpeed(), 100.0f);
  EXPECT_EQ(spin.GetSpinState(), SpinningObject::kSpinningDown);
  // 100 minus 100 times 1 s is exactly 0, and the state turns to stopped in the same update.
  spin.Update(1.0f);
  EXPECT_EQ(spin.GetSpinState(), SpinningObject::kStopped);
  // A zero time step must not disturb a stopped part.
  spin.Update(0.0f);
  EXPECT_EQ(spin.GetSpinState(), SpinningObject::kStopped);
}

TEST(SpinningObjectTest, AngleStaysInOneTurnForEitherDirection) {
  // At 1500 degrees per second a 1/60 s step turns 25 degrees, so the angle wraps many times,
  // below 0 for negative targets and past 360 for positive ones.
  for (float target : {-1500.0f, -37.0f, 800.0f}) {
    SpinningObject spin;
    spin.SetMaxSpeed(1500.0f);
    spin.SetSpinAccel(600.0f);
    spin.SetSpinDecel(600.0f);
    spin.Start();
    spin.SetTargetSpeed(target);
    for (int frame = 0; frame < 400; ++frame) {
      spin.Update(1.0f / 60.0f);
      ASSERT_GE(spin.GetAngle(), 0.0f) << target << " frame " << frame;
      ASSERT_LT(spin.GetAngle(), 360.0f) << target << " frame " << frame;
    }
    // One step changes the speed by at most 600/60 = 10, and -37 is not a multiple of that, so the
    // speed may sit up to one step away from the target.
    EXPECT_NEAR(spin.GetSpeed(), target, 600.0f / 60.0f + 0.01f) << "within one step's change of the target";
  }
}

class RotorTest : public SaveTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the level, then the models.
    SaveTest::SetUp();
    MakeLevel();
    slow = Make<ModelObject>("RotorSlow");
    fast = Make<ModelObject>("RotorFast");
  }
  ModelObject* slow = nullptr;
  ModelObject* fast = nullptr;
};

TEST_F(RotorTest, BuiltByItsOwnerShowsTheSlowModelAndHidesTheFastOne) {
  // Both models start in the opposite state to the one expected, so the constructor has to change
  // each of them.
  fast->EnableRendering(true);
  slow->EnableRendering(false);
  Rotor rotor(slow, fast, -1, -1);
  EXPECT_TRUE(slow->IsRenderingEnabled());
  EXPECT_FALSE(fast->IsRenderingEnabled());
  rotor.Hide(nullptr);
  EXPECT_FALSE(slow->IsRenderingEnabled());
  EXPECT_FALSE(fast->IsRenderingEnabled());
  // A target above the maximum is cut to it. Since no update runs, the rotor is still slow and
  // Show brings back only the slow model.
  rotor.SetTargetSpeed(5000.0f);
  rotor.Show(nullptr);
  EXPECT_TRUE(slow->IsRenderingEnabled());
  EXPECT_FALSE(fast->IsRenderingEnabled());
  EXPECT_FALSE(rotor.IsFast());
  EXPECT_EQ(rotor.GetModel(), static_cast<IModelObject*>(slow));
  EXPECT_FLOAT_EQ(rotor.GetTargetSpeed(), rotor.GetMaxSpeed());
}

TEST_F(RotorTest, SpeedFactorRunsFromThreeTenthsAtRestToOneAtFullSpeed) {
  Rotor rotor(slow, fast, -1, -1);
  rotor.SetMaxSpeed(1500.0f);
  EXPECT_FLOAT_EQ(rotor.GetSpeedFactor(), 0.3f);
  // The factor is 0.3 + 0.7 * |speed| / maximum, so the direction does not matter. For 750 of 1500
  // it is 0.3 + 0.35 = 0.65.
  rotor.SetSpeed(-1500.0f);
  EXPECT_FLOAT_EQ(rotor.GetSpeedFactor(), 1.0f);
  rotor.SetSpeed(750.0f);
  EXPECT_FLOAT_EQ(rotor.GetSpeedFactor(), 0.65f);
}

TEST_F(RotorTest, SaveAndLoadKeepTheSpin) {
  Rotor from(slow, fast, -1, -1);
  from.SetAxis(vec3(0.0f, 1.0f, 0.0f));
  from.SetMaxSpeed(1500.0f);
  from.SetSpinAccel(180.0f);
  from.Start();
  // 37 frames at 180 per second squared give a speed of about 111, well short of 1500, so the
  // rotor is saved while still spinning up.
  for (int frame = 0; frame < 37; ++frame) from.Update(1.0f / 60.0f);
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  from.Save(&file);
  ISGChunk* written = file.GetChunk();
  // Reading goes through a second root chunk opened on the bytes just written, with their size.
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  Rotor into;
  into.Load(&read);
  EXPECT_EQ(into.GetSpinState(), from.GetSpinState());
  EXPECT_FLOAT_EQ(into.GetSpeed(), from.GetSpeed());
  EXPECT_FLOAT_EQ(into.GetAngle(), from.GetAngle());
  EXPECT_FLOAT_EQ(into.GetMaxSpeed(), 1500.0f);
  EXPECT_FLOAT_EQ(into.GetTargetSpeed(), from.GetTargetSpeed());
  EXPECT_FLOAT_EQ(into.GetSpinAccel(), 180.0f);
  // One more equal step on both shows that the state driving the motion came back, not just the
  // values compared above.
  from.Update(0.1f);
  into.Update(0.1f);
  EXPECT_FLOAT_EQ(into.GetAngle(), from.GetAngle()) << "the loaded rotor turns on as the saved one";
}

TEST_F(RotorTest, LoadIgnoresAChunkOfAnotherClass) {
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  // The chunk holds the base class, not a Rotor. Loading it must leave the speed at 0 rather than
  // 99 and keep the models given to the constructor.
  SpinningObject plain;
  plain.SetSpeed(99.0f);
  plain.Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  Rotor into(slow, fast, -1, -1);
  into.Load(&read);
  EXPECT_FLOAT_EQ(into.GetSpeed(), 0.0f);
  EXPECT_EQ(into.GetFastModel(), fast);
}

}  // namespace
