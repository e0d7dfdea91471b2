// The hill gun on its mount: the player's ride onto the ford makes its gunner
// swing it onto the ford and open fire through the gun hand, he stands down
// once the field is through, and a quick save taken while he fires loads into
// a fresh game whose gun fires on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/MissilesManager.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/WeaponHolder.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/core/frame_loop.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_hill_gun_test {
namespace {

using frontier_test::FrontierGameFixture;

class FrontierHillGunGameTest : public FrontierGameFixture {
 protected:
  void RideOntoTheFord() {
    levelSwitch = "-input=Data/Recordings/frontier_objectives.rec -play -level";
    BootFrontier();
  }
  static AdvancedAimingController* Gunner() { return Find<AdvancedAimingController>("HillGunner"); }
  static WeaponStationary* Gun() { return Find<WeaponStationary>("HillGun"); }
  static MissilesManager* Pool() {
    auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
    return module ? dynamic_cast<MissilesManager*>(module->GetMissilesManager()) : nullptr;
  }
  // Frames until the gunner has been told to shoot; false when he never was.
  bool FramesUntilShooting(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Gunner() && Gunner()->IsShootingEnabled()) return true;
      Frames(1);
    }
    return false;
  }
  // Frames until the gun launched more rounds than `launched`.
  bool FramesUntilLaunchedMore(int launched, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Gun() && Gun()->GetLaunched() > launched) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(FrontierHillGunGameTest, TheMountSeatsTheLevelsGunAndItsGunnerTakesIt) {
  BootFrontier();
  auto* mount = Find<WeaponHolder>("HillGunMount");
  ASSERT_NE(mount, nullptr);
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Gun(), nullptr);
  EXPECT_EQ(mount->m_pWeapon, Gun());
  EXPECT_EQ(mount->m_pController, Gunner());
  EXPECT_EQ(mount->GetAimingController(), static_cast<IAdvancedAimingController*>(Gunner()));
  EXPECT_EQ(Gun()->GetController(), static_cast<IWeaponController*>(Gunner()));
  EXPECT_EQ(Gun()->GetParent(), static_cast<IControlObject*>(mount));
  // The gun has no seat element: it stands on the mount's "GunHolder", 1 m
  // over the mount's foot, and fires along the mount's -X axis.
  const vec3 at = Gun()->GetWorldPosition();
  EXPECT_NEAR(at.y - mount->GetWorldPosition().y, 100.0f, 0.01f);
  EXPECT_NEAR(Gunner()->BarrelDirection().x, -1.0f, 1e-4f);
  ASSERT_NE(Gunner()->GetGunStateMashine(), nullptr);
  EXPECT_EQ(Gunner()->GetGunStateMashine()->GetStateId(), AimingController::kGunStateIdle);
  EXPECT_TRUE(Has(Lines("WeaponHolder")["HillGunMount"], "weapon=HillGun controller=HillGunner shown"));

  // Hiding the mount hides its gun.
  mount->Disappear(nullptr);
  EXPECT_FALSE(mount->IsRenderingEnabled());
  EXPECT_FALSE(Gun()->IsRenderingEnabled());
  mount->Appear(nullptr);
  EXPECT_TRUE(Gun()->IsRenderingEnabled());
}

TEST_F(FrontierHillGunGameTest, TheRideOntoTheFordSwingsTheGunOntoItAndItFiresUntilTheGunnerStandsDown) {
  RideOntoTheFord();
  ASSERT_TRUE(FramesUntilShooting(60 * 60)) << Lines("AdvancedAimingController")["HillGunner"];
  const int before = Gun()->GetLaunched();
  ASSERT_NE(Pool(), nullptr);
  // The rounds leave the mount clear and fly toward the ford.
  bool flew = false;
  for (int frame = 0; frame < 60 * 10 && Gun()->GetLaunched() < before + 2; ++frame) {
    Frames(1);
    flew = flew || Pool()->GetActiveCount() > 0;
  }
  ASSERT_GE(Gun()->GetLaunched(), before + 2) << Lines("AdvancedAimingController")["HillGunner"];
  EXPECT_TRUE(flew) << Lines("WeaponStationary")["HillGun"];
  // The ford's mark lies 35 m downstream of the gun's line, below it.
  EXPECT_GT(Gunner()->GetYaw(), 4.0f);
  EXPECT_LT(Gunner()->GetYaw(), 4.7f);
  EXPECT_GT(Gunner()->GetPitch(), 1.0f) << "the barrel tips down to the ford";
  const vec3 aim = Gunner()->BarrelDirection();
  EXPECT_GT(aim.z, 0.07f) << "turned toward the ford's downstream end";
  EXPECT_LT(aim.y, 0.0f);
  const std::string line = Lines("AdvancedAimingController")["HillGunner"];
  EXPECT_TRUE(Has(line, "mode=point")) << line;
  EXPECT_TRUE(Has(line, "shooting=1 in-range=1")) << line;

  // Twelve seconds on the gunner stands down and the gun falls silent.
  for (int frame = 0; frame < 60 * 14 && Gunner()->IsShootingEnabled(); ++frame) Frames(1);
  EXPECT_FALSE(Gunner()->IsShootingEnabled());
  EXPECT_EQ(Gunner()->GetActive(), 0);
  Frames(60 * 2);
  const int silent = Gun()->GetLaunched();
  Frames(60 * 3);
  EXPECT_EQ(Gun()->GetLaunched(), silent) << Lines("AdvancedAimingController")["HillGunner"];
}

TEST_F(FrontierHillGunGameTest, AQuickSaveTakenWhileTheGunFiresLoadsIntoAFreshGameWhoseGunFiresOn) {
  RideOntoTheFord();
  ASSERT_TRUE(FramesUntilShooting(60 * 60));
  ASSERT_TRUE(FramesUntilLaunchedMore(Gun()->GetLaunched(), 60 * 10));
  const float yaw = Gunner()->GetYaw(), pitch = Gunner()->GetPitch();
  const int rounds = Gun()->GetAmmo(0);
  const float nextShot = Gunner()->GetNextShotTime();
  const std::vector<uint8_t> bytes = SaveToBytes("hill_gun_firing");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("hill_gun_firing", bytes));
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Gun(), nullptr);
  EXPECT_FLOAT_EQ(Gunner()->GetYaw(), yaw);
  EXPECT_FLOAT_EQ(Gunner()->GetPitch(), pitch);
  EXPECT_FLOAT_EQ(Gunner()->GetNextShotTime(), nextShot);
  EXPECT_EQ(Gun()->GetAmmo(0), rounds);
  EXPECT_TRUE(Gunner()->IsShootingEnabled());
  EXPECT_EQ(Gun()->GetController(), static_cast<IWeaponController*>(Gunner()));
  ASSERT_NE(Gunner()->GetGunStateMashine(), nullptr) << "a loaded gunner has his gun hand";
  // The gun's round count is a run's own tally, not saved: the loaded gun
  // counts from nothing, and fires on.
  EXPECT_TRUE(FramesUntilLaunchedMore(Gun()->GetLaunched() + 1, 60 * 6))
      << Lines("AdvancedAimingController")["HillGunner"] << Lines("WeaponStationary")["HillGun"];
  EXPECT_LT(Gun()->GetAmmo(0), rounds);
}

// The turning rules, on the level's own gunner: the damped step against the
// speed limit, a frame of no time, and the yaw limit.
TEST_F(FrontierHillGunGameTest, TheTurningKeepsItsDampingItsSpeedLimitAndItsAngleLimits) {
  BootFrontier();
  AdvancedAimingController* gunner = Gunner();
  ASSERT_NE(gunner, nullptr);
  const struct {
    const char* what;
    float speed, dt, target, yaw;
  } steps[] = {
      {"the damping keeps 0.3 of the difference over 0.02 s", 10000.0f, 0.02f, 10.0f, 7.0f},
      {"the speed limit gives the smaller step", 60.0f, 0.02f, 10.0f, 1.2f},
      {"no time keeps the angle", 10000.0f, 0.0f, 10.0f, 0.0f},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    gunner->SetTargetYaw(0.0f, true);
    gunner->SetYawSpeed(s.speed);
    gunner->SetTargetYaw(s.target, false);
    gunner->UpdateYaw(s.dt);
    EXPECT_NEAR(gunner->GetYaw(), s.yaw, 1e-3f);
  }
  // The pitch keeps 0.15 of its difference.
  gunner->SetTargetPitch(0.0f, true);
  gunner->SetPitchSpeed(10000.0f);
  gunner->SetTargetPitch(10.0f, false);
  gunner->UpdatePitch(0.02f);
  EXPECT_NEAR(gunner->GetPitch(), 8.5f, 1e-3f);

  // Below 180 the wanted yaw stays within the limit; from 180 on it wraps.
  const vec3 gun = Gun()->GetWorldPosition();
  const struct {
    float limit;
    vec3 point;
    float lo, hi;
  } limits[] = {
      {100.0f, gun + vec3(3000.0f, 0.0f, 100.0f), 99.9f, 100.0f},
      {100.0f, gun + vec3(-3000.0f, 0.0f, 1000.0f), 18.0f, 19.0f},
      {180.0f, gun + vec3(3000.0f, 0.0f, 100.0f), 177.8f, 178.3f},
  };
  for (const auto& l : limits) {
    SCOPED_TRACE(l.limit);
    gunner->SetMaxHAngle(l.limit);
    gunner->SetTargetPoint(l.point);
    EXPECT_GE(gunner->GetTargetYaw(), l.lo);
    EXPECT_LE(gunner->GetTargetYaw(), l.hi);
  }
  // A target moved by less than the square root of 0.05 changes nothing.
  const float wanted = gunner->GetTargetYaw();
  gunner->SetTargetPoint(limits[2].point + vec3(0.0f, 0.0f, 0.2f));
  EXPECT_EQ(gunner->GetTargetYaw(), wanted);
  gunner->SetTargetPoint(limits[2].point + vec3(0.0f, 0.0f, 300.0f));
  EXPECT_NE(gunner->GetTargetYaw(), wanted);
}

}  // namespace
}  // namespace frontier_hill_gun_test
