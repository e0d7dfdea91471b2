// The storekeeper of the bundled Frontier with a revolver in her hand, as a
// level script hands one over: the store ride's recording rides the
// player's quad up Main Street past her store; she recognises it, is alarmed with it as her
// enemy, takes cover at the fight node by the store's door and fires from
// there, and a quick save taken while she fights loads into a fresh game
// that dumps her brain's line as the saving game did.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_storekeeper_fires_test {
namespace {

class FrontierStorekeeperFiresGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>("Controller_of_Storekeeper"); }
  static NewAIHuman* Body() { return Find<NewAIHuman>("Storekeeper"); }
  static std::string BrainLine() { return Lines("AIControllerHuman")["Controller_of_Storekeeper"]; }
  static int RevolverShots() {
    const auto* gun = Find<WeaponBullet>("KeepersRevolver");
    return gun ? gun->GetShotsFired() : -1;
  }
  // The level script's way of handing her a gun: a revolver placed at her
  // and added to her inventory, in her right hand.
  bool ArmTheStorekeeper() {
    return HandGunTo<WeaponBullet>(Body(), "KeepersRevolver", "KeeperTakesTheRevolver") != nullptr;
  }
  // Steps until the brain has pulled the trigger `shots` times; false when
  // it had not by `limit`.
  bool FramesUntilShots(int shots, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Brain() && Brain()->GetShotsFired() >= shots) return true;
      Frames(1);
    }
    return Brain() && Brain()->GetShotsFired() >= shots;
  }
  // Steps until she is alarmed with the player as her enemy; the frames
  // stepped, or -1 when she was not by `limit`.
  int FramesUntilAlarmedAtThePlayer(int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Brain()->GetAlarmLevel() == 2 && Brain()->GetActiveEnemy() == Module()->GetPlayer()) return frame;
      Frames(1);
    }
    return -1;
  }
  void RideTheLap() {
    levelSwitch = "-input=Data/Recordings/frontier_store_ride.rec -play -level";
    BootFrontier();
    ASSERT_NE(Brain(), nullptr);
    ASSERT_TRUE(ArmTheStorekeeper());
  }
  void ArmedAtTheStart() {
    BootFrontier(60);
    ASSERT_TRUE(Brain() && Body());
    ASSERT_TRUE(ArmTheStorekeeper());
  }
};

TEST_F(FrontierStorekeeperFiresGameTest, TheRideFindsHerCalmThenAlarmedThenFiringFromCoverByHerStore) {
  RideTheLap();
  Frames(900);
  const std::string calm = BrainLine();
  EXPECT_TRUE(Has(calm, "enemy none")) << calm;
  EXPECT_TRUE(Has(calm, " shots 0 ")) << calm;
  EXPECT_EQ(Brain()->GetShotsFired(), 0);

  // The quad rides up the street into her sight: she recognises it and is
  // alarmed with it as her enemy.
  ASSERT_GT(FramesUntilAlarmedAtThePlayer(1800), 0) << BrainLine();
  EXPECT_TRUE(Has(BrainLine(), "enemy PlayerQuad recognised")) << BrainLine();

  // Behind cover, firing: the brain pulls the trigger and the revolver fires.
  ASSERT_TRUE(FramesUntilShots(1, 60 * 10)) << BrainLine();
  const std::string firing = BrainLine();
  EXPECT_TRUE(Has(firing, " fightnode FightNode")) << firing;
  EXPECT_TRUE(Has(firing, "fireline r:")) << firing;
  EXPECT_TRUE(Has(firing, " shots 1 hand r next ")) << firing;
  EXPECT_GE(RevolverShots(), 1) << "the trigger pulled fires the gun in her hand";
  // Every shot sets the next decision after the weapon's pause, drawn anew.
  const float now = static_cast<float>(Brain()->GetTime());
  EXPECT_GE(Brain()->GetNextShootTime(), now);
  EXPECT_LE(Brain()->GetNextShootTime(), now + Brain()->GetShotDelay() + Brain()->GetShotDelayRandom());
}

// Her bullets fly where she aims, not along her heading: on the ride they
// strike the player's quad.
TEST_F(FrontierStorekeeperFiresGameTest, HerBulletsStrikeThePlayersQuadAsSheFiresOnTheRide) {
  RideTheLap();
  const auto* quad = Find<IGSObject>("PlayerQuad");
  ASSERT_NE(quad, nullptr);
  int hits = 0, onQuad = 0;
  for (int frame = 0; frame < 60 * 90 && onQuad < 1; ++frame) {
    Frames(1);
    const auto* gun = Find<WeaponBullet>("KeepersRevolver");
    ASSERT_NE(gun, nullptr);
    if (gun->GetBulletHits() == hits) continue;
    hits = gun->GetBulletHits();
    if (gun->GetLastHitObjectId() == quad->GetID()) ++onQuad;
  }
  EXPECT_GE(RevolverShots(), 1) << BrainLine();
  EXPECT_GE(onQuad, 1) << "of " << hits << " bullets that struck, " << RevolverShots() << " shots; " << BrainLine();
}

// A pull while the revolver cools fires nothing: over the ride the brain
// counts exactly the shots her gun fired, and an aimed single shot whose
// pull the cooling gun refused waits out its time instead of ending as fired.
TEST_F(FrontierStorekeeperFiresGameTest, TheBrainCountsOnlyTheShotsHerRevolverFired) {
  RideTheLap();
  ASSERT_TRUE(FramesUntilShots(2, 60 * 60)) << BrainLine();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Frames(1);
    ASSERT_EQ(Brain()->GetShotsFired(), RevolverShots()) << "frame " << frame << "; " << BrainLine();
  }
  const auto* gun = Find<WeaponBullet>("KeepersRevolver");
  ASSERT_NE(gun, nullptr);
  // Just after a shot the gun cools for its period.
  for (int frame = 0; frame < 60 * 10 && gun->IsReady(); ++frame) Frames(1);
  ASSERT_FALSE(gun->IsReady());
  const int shots = Brain()->GetShotsFired();
  EXPECT_FALSE(Brain()->FireWeapon(0, false, false)) << "the cooling gun takes no shot";
  Frames(1);
  EXPECT_EQ(Brain()->GetShotsFired(), shots);
  EXPECT_EQ(RevolverShots(), shots);
}

// Whether a shot must go wide, asked before each shot: never at nothing or
// at a thing that is neither the player nor an AI; at the player the first
// shot after a quiet spell, then none until its time between hits is up.
TEST_F(FrontierStorekeeperFiresGameTest, AShotMissesThePlayerFirstAfterAQuietSpellAndAgainUntilItsTimeBetweenHits) {
  ArmedAtTheStart();
  AIControllerHuman* brain = Brain();
  brain->UpdateWeaponParams();
  IGSObject* player = Module()->GetPlayer();
  IGSObject* drifter = Find<IGSObject>("Drifter");
  IGSObject* node = Find<IGSObject>("FightNodeTrough");
  ASSERT_TRUE(player && drifter && node);
  SAISharedState& shared = ai_shared::State();
  const float now = static_cast<float>(brain->GetTime());
  ASSERT_GT(AIController::GetTimeBetweenHits(*brain, player, 0, false, false), 0.0f);
  ASSERT_GT(AIController::GetTimeBetweenHits(*brain, drifter, 0, false, false), 0.0f);

  EXPECT_FALSE(brain->ShouldShotMiss(nullptr, 0, false));
  EXPECT_FALSE(brain->ShouldShotMiss(node, 0, false)) << "a fight node is neither player nor AI";

  // No AI has fired for ten seconds: the shot at the player misses and
  // stamps the player's last hit with a pistol now.
  shared.LastHostileEventTime = now - 10.0f;
  EXPECT_TRUE(brain->ShouldShotMiss(player, 0, false));
  EXPECT_FLOAT_EQ(ai_shared::GetEventTime(0, player), now);
  // An AI fired a moment ago: still within the pistol's time between hits.
  shared.LastHostileEventTime = now;
  EXPECT_TRUE(brain->ShouldShotMiss(player, 0, false));
  // A rifle's hits are kept apart from a pistol's: its time is long past.
  EXPECT_FALSE(brain->ShouldShotMiss(player, 1, false));
  ai_shared::SetPlayerEventTime(0, now - 1000.0f);
  EXPECT_FALSE(brain->ShouldShotMiss(player, 0, false));

  // An AI target may be hit. Only the two fighting sides keep a time: a
  // neutral drifter is never missed for it, one of the other side is
  // missed by the next shot with the same class.
  EXPECT_FALSE(brain->ShouldShotMiss(drifter, 0, false));
  EXPECT_FALSE(brain->ShouldShotMiss(drifter, 0, false));
  auto* side = dynamic_cast<BrimelActor*>(drifter);
  ASSERT_NE(side, nullptr);
  side->SetConflictSide(static_cast<int>(EConflictSide::_COUNTER_PLAYER));
  EXPECT_FALSE(brain->ShouldShotMiss(drifter, 0, false));
  EXPECT_FLOAT_EQ(ai_shared::GetEventTime(0, drifter), now);
  EXPECT_TRUE(brain->ShouldShotMiss(drifter, 0, false));
}

// Room around her for a weapon that needs it: none while a placed thing
// stands within reach, the gun she carries does not count, and each answer
// is kept half a second.
TEST_F(FrontierStorekeeperFiresGameTest, TheRoomAroundHerIsLookedAtAgainOnlyAfterHalfASecond) {
  ArmedAtTheStart();
  AIControllerHuman* brain = Brain();
  NewAIHuman* body = Body();
  auto* node = Find<IControlObject>("FightNodeTrough");
  ASSERT_NE(node, nullptr);
  const vec3 nodeHome = node->GetWorldPosition();
  // Lifted clear of the street, with only her revolver about her.
  const vec3 aloft = body->GetWorldPosition() + vec3(0, 5000, 0);
  body->SetWorldPosition(aloft);
  EXPECT_TRUE(brain->IsSurroundingClear()) << "nothing but herself and her gun up there";
  node->SetWorldPosition(aloft + vec3(200, 100, -200));
  EXPECT_TRUE(brain->IsSurroundingClear()) << "the answer is kept";
  const double asked = brain->GetTime();
  while (brain->GetTime() - asked <= 0.5) {
    Frames(1);
    body->SetWorldPosition(aloft);
  }
  EXPECT_FALSE(brain->IsSurroundingClear()) << "the node stands within reach";
  node->SetWorldPosition(aloft + vec3(260, 100, 0));
  for (const double again = brain->GetTime(); brain->GetTime() - again <= 0.5;) {
    Frames(1);
    body->SetWorldPosition(aloft);
  }
  EXPECT_TRUE(brain->IsSurroundingClear()) << "beyond 250 it is out of reach";
  node->SetWorldPosition(nodeHome);
}

// The brain's debug line names the task it runs.
TEST_F(FrontierStorekeeperFiresGameTest, TheDebugTextNamesTheCurrentTaskOrNull) {
  BootFrontier(60);
  AIControllerHuman* brain = Brain();
  ASSERT_NE(brain, nullptr);
  for (int frame = 0; frame < 600 && brain->GetCurrentTask(); ++frame) Frames(1);
  ASSERT_EQ(brain->GetCurrentTask(), nullptr) << "she stands idle behind her counter";
  EXPECT_EQ(brain->GetDebugText(), "<curr: <null>> ");
  Task* task = new TaskWait(5.0f, 0, 0.2f);
  brain->AppendTask(task);
  brain->PerformNextTask();
  ASSERT_EQ(brain->GetCurrentTask(), task);
  std::string description;
  task->GetDescription(description);
  EXPECT_EQ(brain->GetDebugText(), "<curr: " + description + "> ");
  EXPECT_NE(description.find("TaskWait"), std::string::npos) << description;
}

TEST_F(FrontierStorekeeperFiresGameTest, TheShotTimerWaitsTheWeaponsPauseAndOneSecondWithoutAWeapon) {
  BootFrontier(60);
  AIControllerHuman* brain = Brain();
  NewAIHuman* body = Body();
  ASSERT_TRUE(brain && body);
  ASSERT_EQ(body->GetHandWeapon(0), nullptr);
  brain->ResetShootTimer(0);
  EXPECT_FLOAT_EQ(brain->GetNextShootTime(), static_cast<float>(brain->GetTime()) + 1.0f)
      << "an empty hand waits one second";
  ASSERT_TRUE(ArmTheStorekeeper());
  const float now = static_cast<float>(brain->GetTime());
  brain->UpdateWeaponParams();
  ASSERT_GT(brain->GetShotDelay(), 0.0f);
  ASSERT_GT(brain->GetShotDelayRandom(), 0.0f);
  // The pause spreads over [delay, delay + random): a few draws stay inside
  // and are not all alike.
  float lowest = 1e9f, highest = -1e9f;
  for (int draw = 0; draw < 20; ++draw) {
    brain->ResetShootTimer(0);
    const float wait = brain->GetNextShootTime() - now;
    lowest = std::min(lowest, wait);
    highest = std::max(highest, wait);
  }
  EXPECT_GE(lowest, brain->GetShotDelay());
  EXPECT_LT(highest, brain->GetShotDelay() + brain->GetShotDelayRandom());
  EXPECT_GT(highest, lowest);
}

TEST_F(FrontierStorekeeperFiresGameTest, TheFireConeTakesTwentyDegreesAsideAndNarrowsUpAndDownWithTheDistance) {
  ArmedAtTheStart();
  AIControllerHuman* brain = Brain();
  NewAIHuman* body = Body();
  Weapon* gun = body->GetHandWeapon(0);
  ASSERT_NE(gun, nullptr);
  body->UpdateHandPosition(0);
  body->UpdateAimDirection(0);
  const vec3 muzzle = body->GetAttackOrigin(gun);
  vec3 ahead = body->GetAttackDirection(gun);
  ahead.y = 0.0f;
  ASSERT_GT(ahead.Normalize(), 0.0f);
  // A direction `degrees` to the side of the gun's, `rise` up per unit.
  auto point = [&](float degrees, float rise, float distance) {
    const float a = degrees * 3.14159265f / 180.0f;
    vec3 dir(ahead.x * std::cos(a) - ahead.z * std::sin(a), rise, ahead.x * std::sin(a) + ahead.z * std::cos(a));
    dir.Normalize();
    return muzzle + dir * distance;
  };
  const struct {
    float degrees, rise, distance;
    bool inside;
  } cases[] = {
      {25.0f, 0.0f, 301.0f, false}, {15.0f, 0.0f, 301.0f, true},  {-15.0f, 0.0f, 301.0f, true},
      {15.0f, 0.3f, 301.0f, true},  {0.0f, 0.5f, 1000.0f, false}, {0.0f, 0.5f, 50.0f, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(brain->IsInFireCone(0, point(c.degrees, c.rise, c.distance)), c.inside)
        << c.degrees << " degrees aside, rise " << c.rise << ", at " << c.distance;
  }
  EXPECT_FALSE(brain->IsInFireCone(1, point(0.0f, 0.0f, 301.0f))) << "no gun in the left hand";
}

// A hand's line of fire is traced again only once the target could have
// reacted to a shot; in between the brain answers what it found last.
TEST_F(FrontierStorekeeperFiresGameTest, AHandsLineOfFireIsKeptUntilTheTargetsReactionDelayHasPassed) {
  BootFrontier(60);
  AIControllerHuman* brain = Brain();
  NewAIHuman* body = Body();
  ASSERT_TRUE(brain && body);
  IGSObject* player = Module()->GetPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(brain->UpdateFireLine(0)) << "no line without an enemy";
  brain->SetActiveEnemy(player);
  EXPECT_FALSE(brain->UpdateFireLine(0)) << "no line without a gun in the hand";
  EXPECT_FLOAT_EQ(brain->m_FireLineCheckTime[0], -100.0f) << "nothing was traced";
  ASSERT_TRUE(ArmTheStorekeeper());
  const float delay = brain->GetShotReactionDelay(player);
  ASSERT_GT(delay, 0.05f);
  brain->UpdateFireLine(0);
  const float traced = brain->m_FireLineCheckTime[0];
  EXPECT_FLOAT_EQ(traced, static_cast<float>(brain->GetTime()));
  Frames(1);
  const bool kept = brain->m_FireLineClear[0];
  EXPECT_EQ(brain->UpdateFireLine(0), kept);
  EXPECT_FLOAT_EQ(brain->m_FireLineCheckTime[0], traced) << "traced again within the delay";
  for (int frame = 0; frame < 60 * 10 && brain->GetTime() <= traced + delay + 0.05; ++frame) Frames(1);
  brain->UpdateFireLine(0);
  EXPECT_GT(brain->m_FireLineCheckTime[0], traced) << "the delay passed: traced again";
  EXPECT_FALSE(brain->UpdateFireLine(1)) << "the left hand holds nothing";
}

TEST_F(FrontierStorekeeperFiresGameTest, AQuickSaveWhileSheFightsLoadsIntoAFreshFrontierWithTheSameBrainLine) {
  RideTheLap();
  Frames(900);
  ASSERT_GT(FramesUntilAlarmedAtThePlayer(1800), 0) << BrainLine();
  ASSERT_TRUE(FramesUntilShots(1, 60 * 10)) << BrainLine();
  // Saved while her gun reaches the quad.
  for (int frame = 0; frame < 60 * 5 && !Brain()->IsFireLineClear(0); ++frame) Frames(1);
  ASSERT_TRUE(Brain()->IsFireLineClear(0)) << BrainLine();
  const int shots = Brain()->GetShotsFired();
  const std::vector<uint8_t> bytes = SaveToBytes("keeper_fighting");
  ASSERT_FALSE(bytes.empty());
  Frames(1);
  const std::string saving = BrainLine();

  ASSERT_TRUE(LoadInFreshGame("keeper_fighting", bytes));
  ASSERT_NE(Brain(), nullptr);
  Frames(1);
  EXPECT_EQ(BrainLine(), saving);
  EXPECT_EQ(Brain()->GetShotsFired(), shots);
  EXPECT_TRUE(Brain()->IsFiringEnabled());
  // And the loaded fight goes on: she fires again from where she stood
  // (a shot each time her revolver's period is up, not at every pull).
  EXPECT_TRUE(FramesUntilShots(shots + 1, 60 * 20)) << BrainLine();
}

}  // namespace
}  // namespace frontier_storekeeper_fires_test
