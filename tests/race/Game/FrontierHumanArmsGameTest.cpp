// The Frontier's human bodies with their arms: the level's scripts put the
// sheriff's gun onto the holder at his hip, into his hand and back, bring the
// posse's deputy out by the corral with a lit torch, and strike the bartender
// from the front; a shooting line
// from the street through the saloon's walls is blocked, one along the
// street is clear, and a line checked twice within the second is traced once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/scheduler.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Boots the level to a chosen frame, when its scripts have put the bodies into a known state, then
// reads that state both from each body's dump line and from its getters, steps on with Frames and
// reads it again. Sixty frames make one second, so each frame count is a point on the scripts'
// clock and cannot be shifted freely. The arms fixture adds a lookup of one dump line. The fixture
// derived from it starts with the gun already drawn and follows a single scheduled call on that
// gun through hits and death.
class FrontierHumanArmsGameTest : public FrontierGameFixture {
 protected:
  // The line is a copy of one moment and has to be fetched again after stepping frames. A name the
  // dump lacks makes at() throw, so a missing body fails the test instead of matching nothing.
  std::string Line(const char* name) { return Lines("NewAIHuman").at(name); }
};

TEST_F(FrontierHumanArmsGameTest, TheSheriffHolstersDrawsAndHolstersAgainTheDeputysTorchBurnsAndTheBartenderReels) {
  // The three looks at the scene come at 600, 900 and 1500 frames, or 10, 15 and 25 seconds, one
  // in each phase of the script: holstered, drawn, holstered again.
  BootFrontier(600);
  NewAIHuman* sheriff = Find<NewAIHuman>("Sheriff");
  NewAIHuman* deputy = Find<NewAIHuman>("PosseDeputy");
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(sheriff, nullptr) << "the sheriff has the human body";
  ASSERT_NE(deputy, nullptr);
  ASSERT_NE(bartender, nullptr);
  Weapon* gun = Find<Weapon>("SheriffsGun");
  ASSERT_NE(gun, nullptr);
  std::string line = Line("Sheriff");
  EXPECT_TRUE(Has(line, " weapon=holstered")) << line;
  // The closing space is part of the pattern, so the whole value has to match and not just its
  // beginning.
  EXPECT_TRUE(Has(line, " right=none ")) << line;
  EXPECT_EQ(gun->GetHolderModel(), static_cast<ModelObject*>(sheriff)) << "still his, on the holder";
  // The hand slot keeps the gun while it hangs at the hip, so the slot alone does not tell whether
  // it is drawn; the in-hand check below does.
  EXPECT_EQ(sheriff->GetHandSlotWeapon(0), gun);
  EXPECT_FALSE(sheriff->IsWeaponInHand(0));
  line = Line("PosseDeputy");
  EXPECT_TRUE(Has(line, " torch=on")) << line;
  EXPECT_FALSE(Has(line, " frozen ")) << "out by the corral, and let go as the posse rides: " << line;
  EXPECT_FALSE(Has(line, " hidden ")) << line;
  EXPECT_TRUE(deputy->IsTorchLit());
  ASSERT_NE(deputy->GetHeldObject(), nullptr) << "the torch in his hand";
  EXPECT_EQ(Lines("NewAIHuman").count("PosseLeader"), 0u) << "the rest of the posse keeps the plain body";
  line = Line("Bartender");
  EXPECT_TRUE(Has(line, " hit=A_TAKE_HIT_TORSO_FRONT1 ")) << "a front blow: " << line;
  EXPECT_EQ(bartender->GetLastHitReaction(), 225);
  // From 100, a blow of 30 leaves 70. The checks take a range because healing may already have
  // added something by this frame.
  const float struck = bartender->fHealth;
  EXPECT_GE(struck, 70.0f) << "a blow of 30";
  EXPECT_LT(struck, 100.0f);
  const vec3 corral = deputy->GetWorldPosition();

  Frames(300);
  line = Line("Sheriff");
  EXPECT_TRUE(Has(line, " weapon=drawn")) << line;
  EXPECT_TRUE(Has(line, " right=SheriffsGun ")) << line;
  EXPECT_TRUE(sheriff->IsWeaponInHand(0));
  EXPECT_TRUE(Has(Line("PosseDeputy"), " torch=on")) << Line("PosseDeputy");
  EXPECT_GT(deputy->GetWorldPosition().x, corral.x + 300.0f)
      << "on his way down to the saloon's door, torch and all (FrontierPosseGameTest)";
  EXPECT_GT(bartender->fHealth, struck) << "four seconds unhurt, he heals";
  EXPECT_LT(bartender->fHealth, 100.0f) << "three hundredths of his health a second";

  // At about three points a second these ten seconds give back 30, the whole blow, so even a
  // bartender still at 70 would be full again.
  Frames(600);
  line = Line("Sheriff");
  EXPECT_TRUE(Has(line, " weapon=holstered")) << line;
  EXPECT_FALSE(sheriff->IsWeaponInHand(0));
  EXPECT_EQ(sheriff->GetHandSlotWeapon(0), gun);
  EXPECT_TRUE(deputy->IsTorchLit()) << "the torch burns on";
  EXPECT_FLOAT_EQ(bartender->fHealth, 100.0f) << "healed back to what he had, and no further";
}

TEST_F(FrontierHumanArmsGameTest, ShootingLinesThroughTheSaloonWallsAreBlockedAndAlongTheStreetClear) {
  BootFrontier(900);
  NewAIHuman* sheriff = Find<NewAIHuman>("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  ASSERT_NE(sheriff->GetHandWeapon(0), nullptr) << "drawn at 900";
  ASSERT_GE(sheriff->GetWeaponStance(), 0);
  // Every line starts from this fixed point, not from where the sheriff happens to stand. The
  // clear line is 6000 units long and the blocked one about 3500, so it is the walls that decide
  // and not the distance.
  const vec3 street(36000.0f, 0.0f, 18000.0f);
  const vec3 behindTheSaloon(39500.0f, 150.0f, 18000.0f);
  const vec3 downTheStreet(36000.0f, 150.0f, 12000.0f);
  struct Case {
    const char* what;
    int side;
    int pose;
    vec3 target;
    bool clear;
  };
  // The two refused poses aim at the target that is clear for pose 70, so the refusal can come
  // from the pose alone. The clear case has to stay last, since the flag read after the loop is
  // the one it leaves behind.
  const Case cases[] = {
      {"pose 69 is no fight pose", 0, 69, downTheStreet, false},
      {"pose 105 is no fight pose", 0, 105, downTheStreet, false},
      {"through the saloon's walls", 0, 70, behindTheSaloon, false},
      {"along the street", 0, 70, downTheStreet, true},
  };
  NewAIHumanData* data = sheriff->GetHumanData();
  ASSERT_NE(data, nullptr);
  for (const Case& c : cases) {
    const bool before = data->ShootingLineTable[0];
    EXPECT_EQ(sheriff->CheckShootingLine(c.side, c.pose, nullptr, c.target, street, false), c.clear) << c.what;
    // Pose 70 on side 0 may rewrite the stored flag, so the comparison is left out for it.
    if (c.pose != 70 || c.side != 0) {
      EXPECT_EQ(data->ShootingLineTable[0], before) << c.what << " stores nothing";
    }
  }
  EXPECT_TRUE(sheriff->GetShootingLineFlag(70, 0)) << "the last check was clear";
  // Side 1 is the two-pistol side: the sheriff's gun and his revolver make
  // it; the yard's deputy with his one revolver has none.
  EXPECT_EQ(sheriff->GetWeaponStance(), 2);
  EXPECT_TRUE(sheriff->CheckShootingLine(1, 70, nullptr, downTheStreet, street, false));
  NewAIHuman* deputy = Find<NewAIHuman>("Deputy");
  ASSERT_NE(deputy, nullptr);
  ASSERT_NE(deputy->GetHandSlotWeapon(0), nullptr) << "armed at 2 s";
  EXPECT_NE(deputy->GetWeaponStance(), 2);
  // Pose, target and start are the same as in the sheriff's clear check on side 1, which leaves
  // the deputy's arms as the reason for the refusal.
  EXPECT_FALSE(deputy->CheckShootingLine(1, 70, nullptr, downTheStreet, street, false));
  EXPECT_EQ(sheriff->GetShootingLineObstacle(70), nullptr) << "a wall that is no physics object leaves no obstacle";
  EXPECT_FALSE(sheriff->CheckShootingLine(0, 70, nullptr, behindTheSaloon, street, false));
  EXPECT_EQ(sheriff->GetShootingLineObstacle(70), nullptr);
  // No frame has been stepped since the boot, so both segments were traced at this same game time
  // and are still fresh.
  const long long traced = sheriff->GetShootingLineTraces();
  EXPECT_FALSE(sheriff->CheckShootingLine(0, 70, nullptr, behindTheSaloon, street, false));
  // The check just before was for the other target, so the cache has to hold more than the latest
  // segment to answer this one without a trace.
  EXPECT_TRUE(sheriff->CheckShootingLine(0, 70, nullptr, downTheStreet, street, false));
  EXPECT_EQ(sheriff->GetShootingLineTraces(), traced) << "both segments come from the cache within the second";
  // 70 frames are 1.17 seconds, just past the second for which a result is kept.
  Frames(70);
  EXPECT_TRUE(sheriff->CheckShootingLine(0, 70, nullptr, downTheStreet, street, false));
  EXPECT_GT(sheriff->GetShootingLineTraces(), traced) << "after a second the line is traced again";
  EXPECT_EQ(sheriff->GetCoverPoseTableEntry(0), 1) << "the aim poses' values of the level's table";
  EXPECT_EQ(sheriff->GetCoverPoseTableEntry(9), -1);

  // A clear line at his brain's enemy is noted there with where the enemy stood.
  auto* brain = dynamic_cast<AIController*>(sheriff->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  auto* player = dynamic_cast<IControlObject*>(Module()->GetPlayer());
  ASSERT_NE(player, nullptr);
  const float before = brain->GetClearShotTime();
  EXPECT_TRUE(sheriff->CheckShootingLine(0, 70, Module()->GetPlayer(), downTheStreet, street, false));
  EXPECT_EQ(brain->GetClearShotTime(), before) << "the quad is no enemy of his yet";
  brain->SetActiveEnemy(Module()->GetPlayer());
  // This outlasts the cached result and moves the clock on, so a newly noted time cannot be
  // mistaken for an older one.
  Frames(70);
  EXPECT_TRUE(sheriff->CheckShootingLine(0, 70, Module()->GetPlayer(), downTheStreet, street, false));
  EXPECT_FLOAT_EQ(brain->GetClearShotTime(), static_cast<float>(sheriff->GetTime()));
  // The noted place is the player's own position, although the line was aimed at a different point
  // down the street.
  EXPECT_EQ(brain->GetClearShotPosition(), player->GetWorldPosition());
  const float noted = brain->GetClearShotTime();
  // Ten frames move the clock by a sixth of a second, enough for a wrongly renewed note to show.
  Frames(10);
  EXPECT_FALSE(sheriff->CheckShootingLine(0, 70, Module()->GetPlayer(), behindTheSaloon, street, false));
  EXPECT_FLOAT_EQ(brain->GetClearShotTime(), noted) << "a blocked line notes nothing new";
}

class FrontierSheriffHitGameTest : public FrontierHumanArmsGameTest {
 protected:
  void SetUp() override {
    FrontierHumanArmsGameTest::SetUp();
    BootFrontier(900);  // the gun in his hand
    sheriff = Find<NewAIHuman>("Sheriff");
    gun = Find<Weapon>("SheriffsGun");
    // A fatal failure in SetUp keeps the test body from running, so the tests may use both
    // pointers unchecked.
    ASSERT_TRUE(sheriff && gun);
    ASSERT_EQ(sheriff->GetHandWeapon(0), gun);
    // This call serves as a marker: the tests look at whether it is pending, held or gone, and not
    // at what it does to the gun.
    later = gun->GetRTTI()->FindMethod("SetCannotStick");
    ASSERT_NE(later, nullptr);
  }
  // 0 none pending, 1 pending and running, 2 pending and held.
  int Pending() const {
    // The first pending call of this method decides the answer, so a test should queue no more
    // than one at a time.
    for (const SScheduledCall& call : engine::Scheduler().GetCalls(gun))
      if (call.method == later) return call.frozen ? 2 : 1;
    return 0;
  }
  void Strike() {
    const vec3 chest = sheriff->GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f);
    // The blow travels against his forward vector and so lands on his front. One point of damage
    // starts the reaction without killing him.
    sheriff->TakeDamage(1.0f, 13, nullptr, chest, sheriff->GetForwardVector() * -1.0f, -1);
  }
  NewAIHuman* sheriff = nullptr;
  Weapon* gun = nullptr;
  const CRTTIVoidMethod* later = nullptr;
};

TEST_F(FrontierSheriffHitGameTest, AHitHoldsTheTimersOfTheGunInHisHandTillHeRecovers) {
  // Queued before the blow, so that there is a running timer for the reaction to hold.
  gun->CallMethodIn(later, 2.0f);
  Strike();
  ASSERT_EQ(Pending(), 2) << "held with the reaction";
  int held = 0;
  while (Pending() == 2 && held < 600) Frames(1), ++held;
  ASSERT_LT(held, 110) << "the reaction ends well within the two seconds";
  EXPECT_EQ(Pending(), 1) << "and the call counts down again";
  // Two seconds are 120 frames: 110 after the reaction the call must still wait, and the 20 that
  // follow bring it to 130, past its time.
  Frames(110);
  EXPECT_EQ(Pending(), 1) << "its two seconds count from the end of the reaction";
  Frames(20);
  EXPECT_EQ(Pending(), 0) << "then it ran";
}

TEST_F(FrontierSheriffHitGameTest, KilledInHisReactionHeLetsHisGunsTimersRunAndLiesStaringAhead) {
  // Five seconds are 300 frames, so the call cannot have run out by itself in the few frames this
  // test steps.
  gun->CallMethodIn(later, 5.0f);
  Strike();
  ASSERT_EQ(Pending(), 2);
  sheriff->TakeDamageToKill();
  Frames(2);
  EXPECT_TRUE(sheriff->IsDead());
  EXPECT_EQ(Pending(), 1) << "the gun's timers run on once its holder is dead";
  const std::string line = Line("Sheriff");
  EXPECT_TRUE(Has(line, " eyes=ahead")) << line;
  EXPECT_FLOAT_EQ(sheriff->GetEllipsoidRadius(), sheriff->fEllipsoidRadius);
  EXPECT_FLOAT_EQ(sheriff->GetEllipsoidHeight(), NewAIHuman::kDeadBodyRadius) << "the lying body's ellipsoid";
  EXPECT_FLOAT_EQ(sheriff->GetEllipsoidCentre(), 0.5f * NewAIHuman::kDeadBodyRadius);
}

TEST_F(FrontierHumanArmsGameTest, RepeatedPunchesArmTheirKindForTwoSecondsAndHitsReactBySide) {
  BootFrontier(200);
  NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  const vec3 forward = bartender->GetForwardVector();
  const vec3 left = bartender->GetLeftVector();
  // The angle is where the blow comes from, measured from his forward vector towards his left. The
  // result is negated because a hit is described by its direction of travel: 0 degrees gives a
  // vector pointing into his front.
  auto from = [&](float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return (forward * std::cos(r) + left * std::sin(r)) * -1.0f;  // the way the blow travels
  };
  struct Side {
    float degrees;
    int directionClass;
  };
  // Class 0 is the front, 1 the back, 2 the left and 3 the right. A blow 30 degrees off still
  // counts as frontal, while one 60 degrees off belongs to the side.
  for (const Side& side : {Side{0.0f, 0}, Side{30.0f, 0}, Side{60.0f, 2}, Side{-60.0f, 3}, Side{180.0f, 1}})
    EXPECT_EQ(bartender->GetHitDirectionClass(from(side.degrees)), side.directionClass) << side.degrees;
  EXPECT_EQ(bartender->GetHitDirectionClass(vec3()), 0) << "no direction counts as the front";

  const vec3 middle = bartender->GetWorldPosition() + vec3(0.0f, 100.0f, 0.0f);
  auto punch = [&](int type) { bartender->TakeDamage(1.0f, type, nullptr, middle, from(0.0f), -1); };
  punch(13);
  EXPECT_FALSE(bartender->IsPunchArmed(1)) << "one punch arms nothing";
  const float firstScream = bartender->GetLastPainScreamTime();
  Frames(48);  // 0.8 s
  punch(13);
  EXPECT_TRUE(bartender->IsPunchArmed(1)) << "the same punch again within the second";
  EXPECT_EQ(bartender->GetLastPainScreamTime(), firstScream) << "no second pain scream within 5 s";
  Frames(150);  // 2.5 s
  EXPECT_FALSE(bartender->IsPunchArmed(1)) << "two seconds after its last hit the kind is disarmed";
  punch(13);
  EXPECT_FALSE(bartender->IsPunchArmed(1)) << "2.5 s after the last one is no repeat";
  // With the punch just before, the types run 13, 12, 14, 12, 14: five hits in 80 frames, or 1.33
  // seconds, none of the same type as the one before it. The last is a 14, so slot 2 is the one
  // asked about. The earlier 13 lies 230 frames before that last hit, outside the three seconds.
  for (int type : {12, 14, 12, 14}) {
    Frames(20);
    punch(type);
  }
  EXPECT_TRUE(bartender->IsPunchArmed(2)) << "the fifth hit within 3 s arms its own kind";
  EXPECT_EQ(NewAIHuman::GetPunchSlot(11), -1);
  // The fifth hit came 278 frames, or 4.6 seconds, after the first scream, still inside the five
  // quiet seconds. These 200 frames make it 478, nearly eight seconds, so the next punch may
  // scream again.
  Frames(200);
  punch(2);
  EXPECT_GT(bartender->GetLastPainScreamTime(), firstScream) << "past 5 s the next hurt screams";
}

}  // namespace
}  // namespace frontier_test
