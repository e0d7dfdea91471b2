// A townsman's brain weighing a throw of dynamite in the running Frontier
// at a second townsman standing in the open south of the start: only an
// enemy 10 to 25 m off who has stood still a second is a target, and the
// answer holds within the check period; the arc over open ground lands on
// him, one under the storm level's stable roof comes down under it, one
// into the ground is blocked; and a stick launched on the arc rises to
// about the arc's height, comes down near the mark, and its line goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/core/object_manager.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Open ground south of the start line, away from the town and the track.
const vec3 kThrowerSpot(30000.0f, 0.0f, 6000.0f);

class FrontierDynamiteThrowGameTest : public FrontierGameFixture {
 protected:
  NewAIHuman* Place(const char* name, const vec3& at) {
    auto* body = dynamic_cast<NewAIHuman*>(Module()->CreateObjectUncreated(&NewAIHuman::s_RTTI, name));
    if (!body) return nullptr;
    body->m_sMeshName = "frontier_townsman_human.msh";
    body->bDisappearOnStart = false;
    body->fTimeBTWDynamiteThrows = 3.0f;
    body->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, -1), at);
    body->CompleteCreation(true);
    body->Appear(nullptr);
    return body;
  }
  static AIControllerHuman* Brain(NewAI* body) { return body ? dynamic_cast<AIControllerHuman*>(body->GetBrain()) : nullptr; }
  // The brain sees the target chosen, then waits out its first sample.
  static void Choose(AIControllerHuman& brain, IGSObject* target) {
    brain.SetActiveEnemy(target);
    brain.GetFightData()->m_fNextGrenadeCheck = -1.0f;
  }
};

TEST_F(FrontierDynamiteThrowGameTest, OnlyAStillEnemyTenToTwentyFiveMetresOffIsATargetAndTheAnswerHolds) {
  BootFrontier(600);
  NewAIHuman* thrower = Place("Thrower", kThrowerSpot);
  NewAIHuman* target = Place("Target", kThrowerSpot - vec3(0, 0, 1500));
  Frames(10);
  AIControllerHuman* brain = Brain(thrower);
  ASSERT_TRUE(brain && target && brain->GetFightData());

  Choose(*brain, target);
  EXPECT_FALSE(brain->ShouldThrowGrenade()) << "the first sample of a new enemy counts as a move";
  EXPECT_NE(brain->GetFightData()->m_fNextGrenadeCheck, -1.0f) << "the timer is set from now";
  Frames(30);
  EXPECT_FALSE(brain->ShouldThrowGrenade()) << "within the second the sample stands";
  Frames(45);
  EXPECT_TRUE(brain->ShouldThrowGrenade()) << "still for over a second, 15 m off in the open";
  const std::string line = Lines("AIControllerHuman")["Controller_of_Thrower"];
  EXPECT_TRUE(Has(line, " throw=yes arc=500")) << "the dump tells a full 500 arc: " << line;

  struct Case {
    float distance;
    bool thrown;
  };
  for (const Case& c : {Case{1000.0f, false}, Case{1001.0f, true}, Case{2499.0f, true}, Case{2500.0f, false}}) {
    target->SetWorldPosition(kThrowerSpot - vec3(0, 0, c.distance));
    Choose(*brain, nullptr);
    brain->ShouldThrowGrenade();
    Choose(*brain, target);
    brain->ShouldThrowGrenade();
    Frames(75);
    EXPECT_EQ(brain->ShouldThrowGrenade(), c.thrown) << c.distance;
  }
  target->SetWorldPosition(kThrowerSpot - vec3(0, 0, 1500));
  Frames(75);
  EXPECT_FALSE(brain->ShouldThrowGrenade()) << "moved since the last sample";
  Frames(75);
  ASSERT_TRUE(brain->ShouldThrowGrenade());
  // Walking: more than 10 between the second's samples, never a target.
  for (int step = 0; step < 4; ++step) {
    target->SetWorldPosition(kThrowerSpot - vec3(0, 0, 1500 + 40.0f * (step + 1)));
    Frames(70);
    EXPECT_FALSE(brain->ShouldThrowGrenade()) << step;
  }
  brain->SetActiveEnemy(nullptr);
  EXPECT_FALSE(brain->ShouldThrowGrenade()) << "no enemy";
}

TEST_F(FrontierDynamiteThrowGameTest, AThrowerWithoutARhythmNeverThrowsAndTracesGoNowhereWithoutADirection) {
  BootFrontier(600);
  NewAIHuman* thrower = Place("Thrower", kThrowerSpot);
  NewAIHuman* target = Place("Target", kThrowerSpot - vec3(0, 0, 1500));
  thrower->fTimeBTWDynamiteThrows = 0.0f;
  Frames(10);
  AIControllerHuman* brain = Brain(thrower);
  ASSERT_TRUE(brain && target);
  Choose(*brain, target);
  for (int second = 0; second < 3; ++second) {
    EXPECT_FALSE(brain->ShouldThrowGrenade());
    Frames(70);
  }
  EXPECT_EQ(brain->GetFightData()->m_fNextGrenadeCheck, -1.0f) << "no rhythm, no timer";

  SCollision hit;
  vec3 to = kThrowerSpot + vec3(0, 100, 0);
  EXPECT_FALSE(brain->TraceTowards(hit, kThrowerSpot + vec3(0, 100, 0), to, 500.0f, thrower));
  EXPECT_FLOAT_EQ(to.z, kThrowerSpot.z) << "left where it was";
  to = kThrowerSpot + vec3(0, -50, 10);
  EXPECT_TRUE(brain->TraceTowards(hit, kThrowerSpot + vec3(0, 100, 0), to, 1000.0f, thrower)) << "into the ground";
  EXPECT_LT(to.y, 101.0f);
}

TEST_F(FrontierDynamiteThrowGameTest, TheFewestRoundsAreTheRightHandsWhileTheLeftIsEmpty) {
  BootFrontier(600);
  NewAIHuman* thrower = Place("Thrower", kThrowerSpot);
  Frames(10);
  AIControllerHuman* brain = Brain(thrower);
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(GetFewestLoadedRounds(*brain), -1) << "empty-handed";
  EXPECT_FALSE(BothHandsArmed(*brain));
  auto* gun = HandGunTo<WeaponStationary>(thrower, "ThrowersGun", "ThrowerTakesTheGun");
  ASSERT_NE(gun, nullptr);
  const int rounds = gun->GetTotalAmmo();
  ASSERT_GE(rounds, 0);
  EXPECT_EQ(GetFewestLoadedRounds(*brain), rounds) << "the empty left hand does not count";
  EXPECT_EQ(brain->HandHasLoadedWeapon(0), rounds > 0);
  EXPECT_FALSE(brain->HandHasLoadedWeapon(1));
  EXPECT_FALSE(BothHandsArmed(*brain));
}

TEST_F(FrontierDynamiteThrowGameTest, ALaunchedStickRisesToTheArcComesDownNearTheMarkAndItsLineGoes) {
  BootFrontier(600);
  NewAIHuman* thrower = Place("Thrower", kThrowerSpot);
  Frames(10);
  AIControllerHuman* brain = Brain(thrower);
  ASSERT_NE(brain, nullptr);
  auto* stick = dynamic_cast<BulletDynamiteStick*>(Module()->CreateObject(&BulletDynamiteStick::s_RTTI, true, "ThrownStick"));
  ASSERT_NE(stick, nullptr);
  stick->m_OwnerPawn = thrower;
  // Out of his hand, a little ahead of him.
  const vec3 start = kThrowerSpot + vec3(0, 150, -80);
  const vec3 mark = kThrowerSpot - vec3(0, 0, 1500);
  brain->LaunchThrownObject(stick, start, mark, 400.0f);
  const int id = stick->GetID();
  EXPECT_EQ(Lines("BulletDynamiteStick").count("ThrownStick"), 1u);
  float highest = start.y;
  vec3 landed = start;
  for (int frame = 0; frame < 240 && engine::ObjectManager().FindObjectByID(id); ++frame) {
    const vec3 at = stick->GetWorldPosition();
    highest = std::max(highest, at.y);
    landed = at;
    Frames(1);
    if (!engine::ObjectManager().FindObjectByID(id)) break;
  }
  EXPECT_GT(highest, start.y + 300.0f) << "about the arc's 400 above the start";
  EXPECT_LT(highest, start.y + 500.0f);
  EXPECT_LT(landed.z, mark.z + 300.0f) << "down near the mark";
  EXPECT_GT(landed.z, mark.z - 300.0f);
  EXPECT_LT(std::abs(landed.x - mark.x), 100.0f) << "straight at it";
  for (int frame = 0; frame < 900 && engine::ObjectManager().FindObjectByID(id); ++frame) Frames(1);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(id), nullptr) << "the fuse burns down and the stick goes";
  EXPECT_EQ(Lines("BulletDynamiteStick").count("ThrownStick"), 0u);
}

TEST_F(FrontierDynamiteThrowGameTest, ArcsOverOpenGroundUnderTheStableRoofAndIntoTheGround) {
  CopyBundledData();
  ASSERT_NE(BootWithLevel("FrontierStorm"), nullptr);
  Frames(30);
  NewAIHuman* thrower = Place("Thrower", vec3(9400, 0, 5200));
  Frames(10);
  AIControllerHuman* brain = Brain(thrower);
  ASSERT_NE(brain, nullptr);
  struct Case {
    const char* what;
    vec3 from, to;
    float height;
    bool blocked;
    float arcHeight;
    bool landsAtTarget;
  };
  // The roof's underside stops the arc where it meets it, and the arc
  // comes down under it; the ground blocks an arc dipping into it.
  // The roof's underside is 450 up over z 4900..7500, x 8600..10200.
  for (const Case& c : {Case{"open", vec3(6000, 150, 2000), vec3(6000, 0, 3500), 500, false, 500, true},
                        Case{"roof", vec3(9400, 150, 5200), vec3(9400, 0, 6800), 500, false, 300, false},
                        Case{"ground", vec3(6000, 150, 2000), vec3(6000, 0, 3500), -400, true, -400, false}}) {
    const TrajectoryInfo& arc = brain->ComputeThrowArc(c.from, c.to, c.height);
    EXPECT_EQ(arc.blocked, c.blocked) << c.what;
    EXPECT_NEAR(arc.arcHeight, c.arcHeight, 1.0f) << c.what;
    EXPECT_EQ((arc.point - c.to).Length() < 1.0f, c.landsAtTarget) << c.what;
  }
}

}  // namespace
}  // namespace frontier_test
