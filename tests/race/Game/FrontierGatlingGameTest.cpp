// The town's gatlings: the square's big gun is manned from the start; the
// player's ride through the west gate gives it its mark, and it swings onto
// it, spins up and fires tracer bursts until its barrels glow; a quick save
// taken while it fires loads with the same spin, heat and rounds. The rules
// of its turning, bursts, seat, barrel and replication are read off the
// level's own guns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_gatling_test {
namespace {

using frontier_test::FrontierGameFixture;

class FrontierGatlingGameTest : public FrontierGameFixture {
 protected:
  void RideThroughTheWestGate() {
    levelSwitch = "-input=Data/Recordings/frontier_objectives.rec -play -level";
    BootFrontier();
  }
  static StationaryCannon* Square() { return Find<StationaryCannon>("SquareGatling"); }
  static StationaryCannon* Loft() { return Find<StationaryCannon>("StableLoftGatling"); }
  static CannonController* Gun(StationaryCannon* cannon) { return cannon ? cannon->GetCannonController() : nullptr; }
  bool FramesUntil(int limit, const std::function<bool()>& done) {
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  double Now() const { return Square() ? Square()->GetTime() : 0.0; }
};

TEST_F(FrontierGatlingGameTest, TheSquaresGunIsMannedFromTheStartAndTheLoftsStandsFree) {
  BootFrontier(2);
  ASSERT_NE(Square(), nullptr);
  ASSERT_NE(Loft(), nullptr);
  for (StationaryCannon* cannon : {Square(), Loft()}) {
    CannonController* gun = Gun(cannon);
    ASSERT_NE(gun, nullptr) << cannon->GetName();
    EXPECT_EQ(std::string(gun->GetName()), std::string("Controller_of_") + cannon->GetName());
    EXPECT_EQ(gun->GetParent(), static_cast<IControlObject*>(cannon));
    EXPECT_EQ(gun->GetCannon(), cannon);
    // The editor's limits and the free turning speeds came from the cannon.
    EXPECT_EQ(gun->GetMaxHAngle(), 45.0f);
    EXPECT_EQ(gun->GetMinVAngle(), -30.0f);
    EXPECT_EQ(gun->GetConeAngle(), 45.0f);
  }
  EXPECT_TRUE(Square()->IsOccupied());
  ASSERT_NE(Square()->GetOperator(), nullptr);
  EXPECT_STREQ(Square()->GetOperator()->GetName(), "SquareGunner");
  EXPECT_EQ(Gun(Square())->GetMode(), CannonController::kCannonAutomatic);
  EXPECT_EQ(Gun(Square())->GetRoundShots(), 10);
  EXPECT_FLOAT_EQ(Gun(Square())->GetFirePeriodValue(), 0.15f);
  EXPECT_EQ(Gun(Loft())->GetMode(), CannonController::kCannonIdle);
  EXPECT_FALSE(Loft()->IsOccupied());
  EXPECT_TRUE(Has(Lines("StationaryCannon")["SquareGatling"], "occupied=SquareGunner spin=0.0 ammo=50 hp=500.0"))
      << Lines("StationaryCannon")["SquareGatling"];
  EXPECT_TRUE(Has(Lines("StationaryCannon")["StableLoftGatling"], "free spin=0.0 ammo=50"));
  EXPECT_TRUE(Has(Lines("CannonController")["Controller_of_SquareGatling"], "mode=3 yaw=0.00 pitch=0.00 heat=0.00 "
                                                                          "burst=0/10 target=none"))
      << Lines("CannonController")["Controller_of_SquareGatling"];
  // Before the ride the square's mark is no one's target: it stands neutral.
  Frames(60 * 3);
  EXPECT_EQ(Gun(Square())->GetTarget(), nullptr);
  EXPECT_EQ(Gun(Square())->GetShotsLeftTheBarrel(), 0);
}

TEST_F(FrontierGatlingGameTest, TheRideThroughTheWestGateSwingsTheSquaresGunOntoItsMarkAndItFiresTracerBursts) {
  RideThroughTheWestGate();
  CannonController* gun = Gun(Square());
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(FramesUntil(60 * 30, [&] { return Square()->GetForcedTarget() != nullptr; }));
  EXPECT_STREQ(dynamic_cast<IGSObject*>(Square()->GetForcedTarget())->GetName(), "SquareGatlingMark");
  EXPECT_TRUE(Square()->GetForceShoot());
  ASSERT_TRUE(FramesUntil(60 * 2, [&] { return gun->GetShotsLeftTheBarrel() > 0; })) << Lines("CannonController")[gun->GetName()];
  EXPECT_EQ(dynamic_cast<IGSObject*>(gun->GetTarget()), dynamic_cast<IGSObject*>(Square()->GetForcedTarget()));
  // The mark lies 37 degrees off the gun's line and below its barrel.
  const int launched = gun->GetLaunched();
  float topSpin = 0.0f;
  int maxBurst = 0;
  bool paused = false;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    Frames(1);
    topSpin = std::max(topSpin, Square()->GetSpinSpeed());
    maxBurst = std::max(maxBurst, gun->GetShotsInBurst());
    paused = paused || (gun->GetShotsInBurst() == 0 && gun->GetShotsLeftTheBarrel() > 10);
  }
  EXPECT_NEAR(gun->GetYaw(), 38.56f, 0.05f);
  EXPECT_LE(std::fabs(gun->GetYaw()), 45.0f);
  EXPECT_LT(gun->GetPitch(), -2.0f);
  EXPECT_GT(gun->GetLaunched(), launched + 20) << "each round a tracer from the level's pool";
  EXPECT_EQ(topSpin, 1080.0f) << "the barrels spin up to their top speed and no faster";
  EXPECT_EQ(maxBurst, 10);
  EXPECT_TRUE(paused) << "the bursts pause between them";
  EXPECT_GT(gun->GetHeat(), 0.2f) << "the barrels warm faster than they cool";
  EXPECT_NE(gun->GetOverheatEffect(), 0);
  EXPECT_EQ(gun->GetAmmoCount(), 50) << "the gunner's rounds are the gun's own and never run short";
  const std::string line = Lines("CannonController")[gun->GetName()];
  EXPECT_TRUE(Has(line, "mode=3 yaw=38.56 pitch=-3.08")) << line;
  EXPECT_TRUE(Has(line, "target=SquareGatlingMark")) << line;
  EXPECT_TRUE(Has(Lines("StationaryCannon")["SquareGatling"], "occupied=SquareGunner spin=1080.0"));
}

// Twenty seconds after the gate the level takes the mark away: the gun fires
// on for its prolonged fire time where its aim left it, then, with nothing to
// aim at, its gunner's look-over swings it back along its rest line.
TEST_F(FrontierGatlingGameTest, WithTheMarkGoneTheSquaresGunFiresOnAWhileThenSwingsBackToRest) {
  RideThroughTheWestGate();
  CannonController* gun = Gun(Square());
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(FramesUntil(60 * 30, [&] { return Square()->GetForcedTarget() != nullptr; }));
  ASSERT_TRUE(FramesUntil(60 * 25, [&] { return Square()->GetForcedTarget() == nullptr; }));
  // The gun drops the mark at its next look for targets, at most 2.2 s on,
  // and its choice follows within 0.55 s.
  ASSERT_TRUE(FramesUntil(60 * 3, [&] { return gun->GetTarget() == nullptr; }))
      << Lines("CannonController")[gun->GetName()];
  EXPECT_NEAR(gun->GetYaw(), 38.56f, 0.05f) << "it was on the mark when the mark went";
  // Still busy: the look-over leaves a firing gun where it is.
  const int shots = gun->GetShotsLeftTheBarrel();
  Frames(60 * 2);
  EXPECT_NE(gun->GetFireMode(), 0);
  EXPECT_GT(gun->GetShotsLeftTheBarrel(), shots);
  EXPECT_NEAR(gun->GetYaw(), 38.56f, 0.05f);
  // Fire stops, and within one look-over (at most six seconds) and the swing
  // it comes back to rest and stays there.
  ASSERT_TRUE(FramesUntil(60 * 2, [&] { return gun->GetFireMode() == 0; }));
  const int last = gun->GetShotsLeftTheBarrel();
  ASSERT_TRUE(FramesUntil(60 * 9, [&] { return gun->GetYaw() == 0.0f && gun->GetPitch() == 0.0f; }))
      << Lines("CannonController")[gun->GetName()];
  Frames(60 * 4);
  EXPECT_EQ(gun->GetYaw(), 0.0f);
  EXPECT_EQ(gun->GetPitch(), 0.0f);
  EXPECT_EQ(gun->GetShotsLeftTheBarrel(), last);
  EXPECT_EQ(gun->GetMode(), CannonController::kCannonAutomatic);
  const std::string line = Lines("CannonController")[gun->GetName()];
  EXPECT_TRUE(Has(line, "mode=3 yaw=0.00 pitch=0.00")) << line;
  EXPECT_TRUE(Has(line, "target=none")) << line;
}

TEST_F(FrontierGatlingGameTest, AQuickSaveTakenWhileItFiresLoadsWithTheSameSpinHeatAndRounds) {
  RideThroughTheWestGate();
  ASSERT_TRUE(FramesUntil(60 * 30, [&] { return Gun(Square()) && Gun(Square())->GetShotsLeftTheBarrel() > 12; }));
  // The loft's gun is left spinning down with its own process-wide values,
  // and a reload is due: the spin rate and top speed saved with the last
  // cannon loaded are the ones that hold.
  Gun(Loft())->SetAmmoCount(0);
  Loft()->m_ReloadingOff = false;
  Gun(Loft())->StartReload();
  const float spin = Square()->GetSpinSpeed(), angle = Square()->GetSpinAngle(), heat = Gun(Square())->GetHeat();
  const float yaw = Gun(Square())->GetYaw();
  const int rounds = Gun(Square())->GetAmmoCount(), burst = Gun(Square())->GetShotsInBurst();
  ASSERT_GT(spin, 0.0f);
  const std::vector<uint8_t> bytes = SaveToBytes("gatling_firing");
  ASSERT_FALSE(bytes.empty());
  // A different top speed in this process does not outlive the load.
  StationaryCannon::s_MaxBarrelSpinSpeed = 500.0f;

  ASSERT_TRUE(LoadInFreshGame("gatling_firing", bytes));
  ASSERT_NE(Gun(Square()), nullptr);
  EXPECT_EQ(StationaryCannon::s_MaxBarrelSpinSpeed, 1080.0f);
  EXPECT_EQ(StationaryCannon::s_BarrelSpinAcceleration, 1550.0f);
  EXPECT_FLOAT_EQ(Square()->GetSpinSpeed(), spin);
  EXPECT_FLOAT_EQ(Square()->GetSpinAngle(), angle);
  EXPECT_FLOAT_EQ(Gun(Square())->GetHeat(), heat);
  EXPECT_FLOAT_EQ(Gun(Square())->GetYaw(), yaw);
  EXPECT_EQ(Gun(Square())->GetAmmoCount(), rounds);
  EXPECT_EQ(Gun(Square())->GetShotsInBurst(), burst);
  EXPECT_TRUE(Gun(Loft())->IsReloading());
  EXPECT_STREQ(Square()->GetOperator() ? Square()->GetOperator()->GetName() : "", "SquareGunner");
  EXPECT_STREQ(dynamic_cast<IGSObject*>(Square()->GetForcedTarget())->GetName(), "SquareGatlingMark");
  // It fires on, and the loft's drum comes back full.
  const int shots = Gun(Square())->GetShotsLeftTheBarrel();
  Frames(60 * 3);
  EXPECT_GT(Gun(Square())->GetShotsLeftTheBarrel(), shots);
  EXPECT_FALSE(Gun(Loft())->IsReloading());
  EXPECT_EQ(Gun(Loft())->GetAmmoCount(), 50);
}

// Five rounds 0.15 s apart, then the long delay: the sixth comes 2.1 s after
// the fifth. Parameters of -1 keep what the gun had.
TEST_F(FrontierGatlingGameTest, ABurstOfFiveAtFourHundredWithALongDelayOfTwoPausesAsTheGunsRulesSay) {
  // The level's scheduled calls wait for the race to run.
  BootFrontier(60 * 9);
  CannonController* gun = Gun(Loft());
  ASSERT_NE(gun, nullptr);
  gun->SetFireParams(5, 400.0f, 2.0f, -1.0f, -1.0f);
  const float range = gun->GetFireRangeValue(), damage = gun->GetFireDamageValue();
  gun->SetFireParams(-1, -1.0f, -1.0f, -1.0f, -1.0f);
  EXPECT_EQ(gun->GetRoundShots(), 5);
  EXPECT_FLOAT_EQ(gun->GetFirePeriodValue(), 0.15f);
  EXPECT_EQ(gun->GetLongDelay(), 2.0f);
  EXPECT_EQ(gun->GetFireRangeValue(), range);
  EXPECT_EQ(gun->GetFireDamageValue(), damage);

  gun->StartFire(WeaponOld::kModeAutomatic);
  std::vector<double> times;
  int seen = gun->GetShotsLeftTheBarrel();
  for (int frame = 0; frame < 60 * 3 && times.size() < 7; ++frame) {
    Frames(1);
    if (gun->GetShotsLeftTheBarrel() != seen) {
      seen = gun->GetShotsLeftTheBarrel();
      times.push_back(Now());
    }
  }
  ASSERT_GE(times.size(), 6u);
  const double frame = 1.0 / 60.0 + 1e-4;
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.15, frame) << i;
  EXPECT_NEAR(times[5] - times[4], 2.1, frame);
  EXPECT_GT(Loft()->GetSpinSpeed(), 0.0f);
  EXPECT_LE(Loft()->GetSpinSpeed(), 1080.0f);

  // Stopped, the barrels run down to rest, exactly.
  gun->StopFire();
  ASSERT_TRUE(FramesUntil(60 * 2, [&] { return Loft()->GetSpinAcceleration() == 0.0f; }));
  EXPECT_EQ(Loft()->GetSpinSpeed(), 0.0f);

  // Without the reload's wait an empty drum is full again at once.
  gun->SetAmmoCount(0);
  Loft()->m_ReloadingOff = true;
  gun->StartFire(WeaponOld::kModeAutomatic);
  EXPECT_EQ(gun->GetAmmoCount(), 50);
  EXPECT_FALSE(gun->IsReloading());
  gun->StopFire();
}

TEST_F(FrontierGatlingGameTest, TheGunsTurnWithinTheirLimitsAtTheirOperatorsOrTheirOwnSpeeds) {
  BootFrontier(2);
  CannonController* loft = Gun(Loft());
  ASSERT_NE(loft, nullptr);
  const vec3 at = Loft()->GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f);
  const struct {
    float limit;
    vec3 point;
    float lo, hi;
  } limits[] = {
      {45.0f, at + vec3(-1000.0f, 0.0f, 1000.0f), -45.0f, -44.99f},
      {45.0f, at + vec3(-1000.0f, 0.0f, -3000.0f), 44.99f, 45.0f},
      {45.0f, at + vec3(1000.0f, 0.0f, 10.0f), -45.0f, 45.0f},
      {180.0f, at + vec3(1000.0f, 0.0f, 10.0f), -180.0f, -179.0f},
      {180.0f, at + vec3(1000.0f, 0.0f, -10.0f), 179.0f, 180.0f},
  };
  for (const auto& l : limits) {
    SCOPED_TRACE(l.limit);
    loft->SetMaxHAngle(l.limit);
    loft->AimAt(l.point);
    EXPECT_GE(loft->GetTargetYawValue(), l.lo);
    EXPECT_LE(loft->GetTargetYawValue(), l.hi);
  }
  loft->SetMaxHAngle(45.0f);

  // The manned square gun turns at 30 degrees a second; the loft's, unmanned
  // and automatic, at the free 200.
  CannonController* square = Gun(Square());
  loft->StartAutomatic(3);
  const struct {
    CannonController* gun;
    float speed;
  } guns[] = {{square, 30.0f}, {loft, 200.0f}};
  for (const auto& g : guns) {
    SCOPED_TRACE(g.speed);
    EXPECT_EQ(g.gun->GetTurnSpeedH(), g.speed);
    g.gun->SetTargetYaw(0.0f, true);
    g.gun->SetTargetYaw(40.0f, false);
    g.gun->UpdateYaw(0.1f);
    EXPECT_NEAR(g.gun->GetYaw(), std::min(g.speed * 0.1f, 40.0f - 40.0f * std::pow(0.3f, 5.0f)), 1e-3f);
  }
  // With no time the damped step keeps all of the difference.
  square->SetTargetYaw(0.0f, true);
  square->SetTargetYaw(10.0f, false);
  square->UpdateYaw(0.0f);
  EXPECT_EQ(square->GetYaw(), 0.0f);
}

TEST_F(FrontierGatlingGameTest, TheSeatAndTheBarrelAnswerOnlyTheUsesTheyMayTake) {
  BootFrontier(2);
  StationaryCannon* big = Square();
  StationaryCannon* small = Loft();
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_FALSE(big->HandleUse(nullptr, StationaryCannon::kUseUnmount, true)) << "the big gun's barrel stays on";
  EXPECT_TRUE(small->HandleUse(nullptr, StationaryCannon::kUseUnmount, true));
  EXPECT_FALSE(small->HandleUse(nullptr, StationaryCannon::kUseRemount, true)) << "nothing to put back";
  ASSERT_TRUE(small->HandleUse(nullptr, StationaryCannon::kUseUnmount, false));
  EXPECT_TRUE(small->IsBarrelUnmounted());
  EXPECT_TRUE(small->IsMeshElementHidden("gatling_small"));
  EXPECT_FALSE(small->HandleUse(nullptr, StationaryCannon::kUseGetIn, true)) << "no gun to sit at";
  EXPECT_FALSE(small->HandleUse(nullptr, StationaryCannon::kUseUnmount, true));
  EXPECT_TRUE(Has(Lines("StationaryCannon")["StableLoftGatling"], "unmounted"));
  ASSERT_TRUE(small->HandleUse(nullptr, StationaryCannon::kUseRemount, false));
  EXPECT_FALSE(small->IsMeshElementHidden("gatling_small"));
  EXPECT_TRUE(small->HandleUse(nullptr, StationaryCannon::kUseGetIn, true));
  // A camera gun is never offered to a walking player.
  EXPECT_FALSE(small->IsUsableBy(nullptr));
}

// A machine that does not own the gun takes the replicated count only when
// it rose by fewer than 25 rounds or fell by more than 25.
TEST_F(FrontierGatlingGameTest, AClientKeepsItsRoundsAgainstACountFarAboveOrJustBelowIt) {
  BootFrontier(2);
  StationaryCannon* cannon = Loft();
  CannonController* gun = Gun(cannon);
  ASSERT_NE(gun, nullptr);
  cannon->repl_AmmoCount = 33;
  cannon->SyncAmmoFromReplication();
  EXPECT_EQ(gun->GetAmmoCount(), 33) << "the first replicated count is taken as it comes";
  const struct {
    int replicated, kept;
  } cases[] = {{40, 40}, {55, 30}, {60, 30}, {10, 30}, {5, 30}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replicated);
    gun->SetAmmoCount(30);
    cannon->repl_AmmoCount = c.replicated;
    ASSERT_TRUE(gun->IsReadyToFire());
    cannon->SyncAmmoFromReplication();
    EXPECT_EQ(gun->GetAmmoCount(), c.kept);
  }
  // Nothing is taken from a count not replicated yet.
  gun->SetAmmoCount(30);
  cannon->repl_AmmoCount = -1;
  cannon->SyncAmmoFromReplication();
  EXPECT_EQ(gun->GetAmmoCount(), 30);
}

TEST_F(FrontierGatlingGameTest, ADestroyedGunKillsItsGunnerAndFallsSilent) {
  BootFrontier(2);
  StationaryCannon* cannon = Square();
  ASSERT_NE(cannon, nullptr);
  Pawn* gunner = cannon->GetOperator();
  ASSERT_NE(gunner, nullptr);
  ASSERT_FALSE(gunner->IsDead());
  cannon->Die();
  EXPECT_TRUE(gunner->IsDead());
  EXPECT_FALSE(cannon->IsOccupied());
  EXPECT_EQ(cannon->GetOperator(), nullptr);
  EXPECT_FALSE(cannon->IsRenderingEnabled());
  EXPECT_FALSE(Gun(cannon)->IsEnabled());
  EXPECT_EQ(Gun(cannon)->GetMode(), CannonController::kCannonIdle);
  Frames(60 * 2);
  EXPECT_EQ(Gun(cannon)->GetShotsLeftTheBarrel(), 0);
  EXPECT_TRUE(Has(Lines("StationaryCannon")["SquareGatling"], "free spin=0.0 ammo=50 hp=")) ;
}

}  // namespace
}  // namespace frontier_gatling_test
