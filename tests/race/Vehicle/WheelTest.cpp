// The wheel: its size from its mesh, its spin and rolling speed, the damage
// it takes and the state a reset leaves.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/model/mesh_description.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/Vehicle/DrivetrainFixture.h"

namespace drivetrain_test {
namespace {

// The wheel under test stands alone: it belongs to no car until a test calls AttachToCar. TearDown
// destroys it before the base fixture takes down what it was built on.
class WheelTest : public DrivetrainFixture {
 protected:
  void SetUp() override {
    DrivetrainFixture::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    wheel = std::make_unique<Wheel>();
  }
  void TearDown() override {
    wheel.reset();
    DrivetrainFixture::TearDown();
  }
  // Can be called again on the same wheel, whose size values then come from the new mesh. A failed
  // assert leaves only this helper, not the test that called it.
  void GiveMesh(const char* mesh) {
    wheel->SetMeshName(mesh);
    ASSERT_TRUE(wheel->LoadMesh());
    wheel->InitFromMesh();
  }
  std::unique_ptr<Wheel> wheel;
};

TEST_F(WheelTest, ItsSizeComesFromItsMeshAndAFlatMeshGetsTheStandardRadius) {
  GiveMesh("flatwheel.msh");
  EXPECT_EQ(wheel->GetRadius(), 45.0f);
  EXPECT_EQ(wheel->GetMass(), 12.0f) << "7 + 5";
  // Half the mass times the radius squared, with the radius in metres: 0.5 * 12 * 0.45 * 0.45 =
  // 1.215.
  EXPECT_FLOAT_EQ(wheel->GetInertia(), 1.215f);
  EXPECT_FLOAT_EQ(wheel->GetWidth(), 30.0f) << "the smaller of x and z";
  EXPECT_EQ(wheel->GetTyreElement(), -1);
  GiveMesh("wheel.msh");
  EXPECT_EQ(wheel->GetRadius(), 18.0f);
  EXPECT_FLOAT_EQ(wheel->GetWidth(), 22.0f);
  EXPECT_EQ(wheel->GetTyreElement(), 0);
  wheel->SetMassPart2(1.0f);
  // The mass is summed again from its two parts here: 7 + 1 = 8.
  wheel->InitFromMesh();
  EXPECT_EQ(wheel->GetMass(), 8.0f);
}

TEST_F(WheelTest, RollingSpeedAndAngularVelocityFollowEachOtherThroughTheRadius) {
  GiveMesh("flatwheel.msh");
  wheel->SetRollingSpeed(90.0f);
  // 90 over the radius 45 is 2 radians a second, and 2 * 60 / (2 * pi) gives the 19.0986 turns a
  // minute below.
  EXPECT_FLOAT_EQ(wheel->GetAngularVelocity(), 2.0f);
  EXPECT_NEAR(wheel->GetRPM(), 19.0986f, 1e-3f);
  wheel->SetDriveTorque(1.215f);
  // Adding must not replace the torque set before it: 2.43 / 1.215 * 0.5 adds 1 to the angular
  // velocity of 2, and 3 * 45 is the rolling speed of 135.
  wheel->AddDriveTorque(1.215f);
  wheel->Integrate(0.5f);
  EXPECT_FLOAT_EQ(wheel->GetAngularVelocity(), 3.0f) << "torque 2.43 over inertia 1.215 for half a second";
  EXPECT_FLOAT_EQ(wheel->GetRollingSpeed(), 135.0f);
}

TEST_F(WheelTest, TheSpinAngleStaysWithinAFullTurnEitherWay) {
  // Whole turns drop out and the sign stays: 725 - 2 * 360 = 5, and -400 leaves -40, not 320.
  // Exactly one turn counts as zero.
  const std::pair<float, float> cases[] = {{400.0f, 40.0f}, {-400.0f, -40.0f}, {360.0f, 0.0f}, {725.0f, 5.0f}};
  for (const auto& [angle, left] : cases) {
    Wheel fresh;
    fresh.AdvanceSpin(angle, false);
    EXPECT_FLOAT_EQ(fresh.GetSpinAngle(), left) << angle;
  }
}

TEST_F(WheelTest, OnlyDamageFartherThan37FromItsOriginCounts) {
  // The limit itself is still ignored: 37 takes nothing, 38 takes the full 5.
  const std::pair<float, float> cases[] = {{36.0f, 0.0f}, {37.0f, 0.0f}, {38.0f, 5.0f}};
  for (const auto& [distance, taken] : cases) {
    Wheel fresh;
    // Away from the world's origin, so that a distance measured from there would show: the first
    // hit, 36 from the wheel, is about 115 from the origin.
    fresh.SetWorldPosition(vec3(100.0f, 20.0f, 0.0f));
    fresh.TakeDamage(5.0f, 0, nullptr, vec3(100.0f, 20.0f + distance, 0.0f), vec3(), -1);
    EXPECT_EQ(fresh.GetDamage(), taken) << distance;
  }
  // Replication keeps the larger of the two copies on both sides.
  Wheel hit;
  hit.TakeDamage(5.0f, 0, nullptr, vec3(50.0f, 0.0f, 0.0f), vec3(), -1);
  // No other copy's value arrives between the two calls, so the wheel's own 5 must come through
  // unchanged.
  hit.OnReplicatePrepare();
  hit.OnReplicateResolve();
  EXPECT_EQ(hit.GetDamage(), 5.0f);
}

TEST_F(WheelTest, AContactIsCurrentOnlyBeforeItsTimeAndAResetClearsTheCarsValues) {
  EXPECT_FALSE(wheel->IsContactCurrent(-5.0f)) << "no contact time yet";
  wheel->SetContactTime(5.0f);
  EXPECT_TRUE(wheel->IsContactCurrent(4.0f));
  // The comparison is strict: at the contact time itself the contact is already over.
  EXPECT_FALSE(wheel->IsContactCurrent(5.0f));
  wheel->SetGrounded(true);
  wheel->SetForce(1.0f, 2.0f, 3.0f);
  wheel->m_fLongSlipSpeed = 4.0f;
  wheel->m_iContactMaterial = 6;
  wheel->SetAngularVelocity(3.0f);
  wheel->SetTyreIndex(9);
  // Every value set above differs from what is expected after the reset, so a field that Reset
  // skipped would show. The tyre index is the one that must survive.
  wheel->Reset();
  EXPECT_FALSE(wheel->IsGrounded());
  EXPECT_EQ(wheel->GetForce(), vec3());
  EXPECT_EQ(wheel->m_fLongSlipSpeed, 0.0f);
  EXPECT_EQ(wheel->m_iContactMaterial, 0);
  EXPECT_EQ(wheel->GetAngularVelocity(), 0.0f);
  EXPECT_EQ(wheel->m_iSurface, Wheel::kResetSurface);
  EXPECT_EQ(wheel->GetTyreIndex(), 9) << "the car's tyre choice stays";
}

TEST_F(WheelTest, WithoutACarNothingBindsAndTheWheelHasNoBody) {
  EXPECT_FALSE(wheel->BindElements("Hook_Wheel_FL", "Brake_Disc_FL", "Brake_FL"));
  EXPECT_EQ(wheel->GetHookElement(), -1);
  EXPECT_EQ(wheel->GetBody(), 0);
  EXPECT_FALSE(wheel->SetSuspensionAnim("", 0.0f, 1.0f, 0, 10));
  // GetBody looks up the car's list by the wheel's index, so entry 2 is filled and the index set
  // to 2 before the body is read.
  car->wheelBodies[2] = 7;
  wheel->SetIndex(2);
  wheel->AttachToCar(car.get());
  EXPECT_EQ(wheel->GetBody(), 7);
  EXPECT_EQ(car->attachedWheels, 1);
}

}  // namespace
}  // namespace drivetrain_test
