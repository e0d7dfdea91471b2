// The corral's gun picks its own targets: on the bundled level its gunner
// gathers the hostile dummies in front of it, chooses the best one it can
// see, swings onto it and fires once he has held it; taken down, the dummies
// leave the gun silent. A quick save taken while it fires loads into a fresh
// game whose gun goes on choosing and firing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AutonomicAimingController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/WeaponHolder.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/TargetObjects.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_corral_gun_test {
namespace {

using frontier_test::FrontierGameFixture;

class FrontierCorralGunGameTest : public FrontierGameFixture {
 protected:
  static AutonomicAimingController* Gunner() { return Find<AutonomicAimingController>("CorralGunner"); }
  static WeaponStationary* Gun() { return Find<WeaponStationary>("CorralGun"); }
  static FakeTarget* Near() { return Find<FakeTarget>("CorralDummyNear"); }
  static FakeTarget* Far() { return Find<FakeTarget>("CorralDummyFar"); }
  std::string State() { return Lines("AutonomicAimingController")["CorralGunner"]; }
  // Frames until the gun launched more rounds than `launched`.
  bool FramesUntilLaunchedMore(int launched, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Gun() && Gun()->GetLaunched() > launched) return true;
      Frames(1);
    }
    return false;
  }
};

TEST_F(FrontierCorralGunGameTest, TheGunnerChoosesTheNearerDummySwingsOntoItAndFiresUntilTheDummiesAreTakenDown) {
  BootFrontier();
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Gun(), nullptr);
  ASSERT_NE(Near(), nullptr);
  ASSERT_NE(Far(), nullptr);
  EXPECT_EQ(Gun()->GetController(), static_cast<IWeaponController*>(Gunner()));
  EXPECT_EQ(Gunner()->GetCannon(), static_cast<GameObject*>(Find<WeaponHolder>("CorralGunMount")));
  EXPECT_EQ(Gunner()->GetOperatorSide(), static_cast<int>(EConflictSide::_PRO_PLAYER));
  EXPECT_EQ(Gunner()->GetMode(), AutonomicAimingController::kModeAuto);

  // Until the script sets the dummies out there is nothing to shoot at;
  // then both are listed (the gun's own hand is not) and the nearer,
  // straighter one is chosen.
  Frames(60);
  EXPECT_TRUE(Gunner()->GetTargets().empty()) << State();
  EXPECT_EQ(Gunner()->GetChosenTarget(), nullptr);
  for (int frame = 0; frame < 60 * 90 && Gunner()->GetChosenTarget() == nullptr; ++frame) Frames(1);
  Frames(6);
  ASSERT_EQ(Gunner()->GetTargets().size(), 2u) << State();
  EXPECT_EQ(Gunner()->GetChosenTarget(), static_cast<BrimelActor*>(Near())) << State();
  EXPECT_LT(Gunner()->ScoreTarget(Near()), Gunner()->ScoreTarget(Far()));
  EXPECT_TRUE(Has(State(), "target=CorralDummyNear")) << State();

  // He holds his fire a while with the fire scheduled, then fires on the
  // dummy with the barrel swung toward it.
  const int before = Gun()->GetLaunched();
  for (int frame = 0; frame < 60 * 10 && !Gunner()->IsFirePending(); ++frame) Frames(1);
  ASSERT_TRUE(Gunner()->IsFirePending()) << State();
  EXPECT_EQ(Gun()->GetLaunched(), before) << "the delayed fire waits";
  EXPECT_EQ(Gunner()->GetFireMode(), 0);
  ASSERT_TRUE(FramesUntilLaunchedMore(before + 1, 60 * 10)) << State();
  EXPECT_EQ(Gunner()->GetFireMode(), AutonomicAimingController::kFireModeAuto);
  vec3 to = Near()->GetWorldPosition() - Gunner()->GetBarrelOrigin();
  to.Normalize();
  EXPECT_GT(Dot(to, Gunner()->BarrelDirection()), 0.995f) << State();

  // Twelve seconds after they came out the dummies are taken down; five
  // seconds on the gun holds and stays silent.
  for (int frame = 0; frame < 60 * 50 && Gunner()->GetFireMode() != 0; ++frame) Frames(1);
  EXPECT_EQ(Gunner()->GetFireMode(), 0) << State();
  EXPECT_EQ(Gunner()->GetChosenTarget(), nullptr);
  Frames(60);
  const int silent = Gun()->GetLaunched();
  Frames(60 * 3);
  EXPECT_EQ(Gun()->GetLaunched(), silent) << State();
  EXPECT_TRUE(Gunner()->GetTargets().empty()) << State();
}

// Which of the level's actors the gun will shoot at, by side, life, switch
// and place: the gun's own hand and neutral folk are never targets.
TEST_F(FrontierCorralGunGameTest, OnlyLivingHostileSwitchedOnActorsInTheConeAreTargets) {
  BootFrontier();
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Near(), nullptr);
  Near()->Appear(nullptr);
  const vec3 home = Near()->GetWorldPosition();
  const vec3 gun = Gunner()->GetBarrelOrigin();
  const struct {
    const char* what;
    EConflictSide side;
    bool disabled;
    vec3 at;
    bool listed;
  } cases[] = {
      {"a hostile dummy in front", EConflictSide::_COUNTER_PLAYER, false, home, true},
      {"one of the gunner's own side", EConflictSide::_PRO_PLAYER, false, home, false},
      {"a neutral one", EConflictSide::_NEUTRAL, false, home, false},
      {"a hostile one switched off", EConflictSide::_COUNTER_PLAYER, true, home, false},
      {"a hostile one behind the gun", EConflictSide::_COUNTER_PLAYER, false, gun + vec3(0.0f, 0.0f, -3000.0f), false},
      {"a hostile one off to the side", EConflictSide::_COUNTER_PLAYER, false, gun + vec3(-3000.0f, 0.0f, 500.0f),
       false},
      {"a hostile one beyond the gun's reach", EConflictSide::_COUNTER_PLAYER, false,
       gun + vec3(0.0f, 0.0f, 12000.0f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Near()->SetConflictSide(static_cast<int>(c.side));
    c.disabled ? Near()->Disable() : Near()->Enable();
    Near()->SetWorldPosition(c.at);
    Gunner()->CollectTargets();
    const auto& targets = Gunner()->GetTargets();
    const bool listed = std::find(targets.begin(), targets.end(), Near()) != targets.end();
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(std::find(targets.begin(), targets.end(), Find<FakeTarget>("CorralGunHand")), targets.end());
  }
}

// The score: the straighter ahead and the nearer, the lower; a target right
// at the barrel scores nothing.
TEST_F(FrontierCorralGunGameTest, TheScoreFavoursTargetsAheadAndNear) {
  BootFrontier();
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Near(), nullptr);
  const vec3 gun = Gunner()->GetBarrelOrigin();
  Near()->Appear(nullptr);
  const vec3 ahead = Gunner()->GetCannonForward();
  Gunner()->SetTargetYaw(0.0f, true);
  Gunner()->SetTargetPitch(0.0f, true);
  ASSERT_GT(Dot(Gunner()->BarrelDirection(), ahead), 0.999f);
  const auto scoreAt = [&](const vec3& at) {
    Near()->SetWorldPosition(at);
    return Gunner()->ScoreTarget(Near());
  };
  // Straight ahead only the distance counts: 5 of 30 parts over the reach.
  EXPECT_NEAR(scoreAt(gun + ahead * 5000.0f), 5.0f * 0.5f / 30.0f, 1e-3f);
  EXPECT_LT(scoreAt(gun + ahead * 2000.0f), scoreAt(gun + ahead * 6000.0f));
  const vec3 side = Cross(vec3(0.0f, 1.0f, 0.0f), ahead);
  EXPECT_LT(scoreAt(gun + ahead * 5000.0f), scoreAt(gun + ahead * 5000.0f + side * 2000.0f));
  EXPECT_EQ(scoreAt(gun), 0.0f);
}

// The choice needs a clear line from the gun: a dummy sunk under the
// plain is passed over for the farther one it can see, and none is chosen
// when it sees neither.
TEST_F(FrontierCorralGunGameTest, ADummyTheGunCannotSeeIsPassedOverForOneItCan) {
  BootFrontier();
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Near(), nullptr);
  ASSERT_NE(Far(), nullptr);
  auto* mount = Find<WeaponHolder>("CorralGunMount");
  ASSERT_NE(mount, nullptr);
  Near()->Appear(nullptr);
  Far()->Appear(nullptr);
  const vec3 from = Gunner()->GetBarrelOrigin();
  const vec3 near = Near()->GetWorldPosition(), far = Far()->GetWorldPosition();
  const vec3 sunk(0.0f, -800.0f, 0.0f);
  EXPECT_TRUE(mount->RaytestToTarget(Near(), from, near, 255));
  EXPECT_FALSE(mount->RaytestToTarget(Near(), from, near + sunk, 255));
  EXPECT_FALSE(mount->RaytestToTarget(Near(), from, near, 0)) << "a test of nothing sees nothing";

  const struct {
    const char* what;
    vec3 nearAt, farAt;
    const FakeTarget* chosen;
  } cases[] = {
      {"both in sight: the nearer", near, far, Near()},
      {"the nearer sunk: the farther", near + sunk, far, Far()},
      {"both sunk: none", near + sunk, far + sunk, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Near()->SetWorldPosition(c.nearAt);
    Far()->SetWorldPosition(c.farAt);
    Gunner()->CollectTargets();
    ASSERT_EQ(Gunner()->GetTargets().size(), 2u);
    Gunner()->RecalculateTargets();
    EXPECT_EQ(Gunner()->GetChosenTarget(), static_cast<const BrimelActor*>(c.chosen)) << State();
  }
}

TEST_F(FrontierCorralGunGameTest, AQuickSaveTakenWhileTheGunFiresLoadsIntoAFreshGameWhoseGunChoosesAndFiresOn) {
  BootFrontier();
  ASSERT_NE(Gun(), nullptr);
  ASSERT_TRUE(FramesUntilLaunchedMore(0, 60 * 100)) << State();
  const float yaw = Gunner()->GetYaw(), pitch = Gunner()->GetPitch();
  const std::vector<uint8_t> bytes = SaveToBytes("corral_gun_firing");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("corral_gun_firing", bytes));
  ASSERT_NE(Gunner(), nullptr);
  ASSERT_NE(Gun(), nullptr);
  EXPECT_FLOAT_EQ(Gunner()->GetYaw(), yaw);
  EXPECT_FLOAT_EQ(Gunner()->GetPitch(), pitch);
  EXPECT_EQ(Gunner()->GetMode(), AutonomicAimingController::kModeAuto);
  EXPECT_EQ(Gunner()->GetChosenTarget(), static_cast<BrimelActor*>(Near()));
  EXPECT_EQ(Gunner()->GetTargets().size(), 2u);
  EXPECT_EQ(Gunner()->GetOperator(), static_cast<BrimelActor*>(Find<FakeTarget>("CorralGunHand")));
  EXPECT_EQ(Gun()->GetController(), static_cast<IWeaponController*>(Gunner()));
  EXPECT_TRUE(FramesUntilLaunchedMore(Gun()->GetLaunched() + 1, 60 * 3)) << State();
  // Its own waits came along: the dummies still go down and the gun holds.
  for (int frame = 0; frame < 60 * 50 && Gunner()->GetFireMode() != 0; ++frame) Frames(1);
  EXPECT_EQ(Gunner()->GetFireMode(), 0) << State();
}

}  // namespace
}  // namespace frontier_corral_gun_test
