// The deputy in the shooting yard behind the stable, as the level places
// him: he sees the straw dummies over the yard's bales from his eyes, and
// his revolver's shots, leaving from the muzzle of the pose he leans out in,
// clear the bales and strike the near dummy. A save in the middle of his
// look round the bales loads into a game whose deputy plays every frame of
// it as the saving game does, through the clip's end into his next step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_shooting_yard_test {
namespace {

// The top of the yard's hay bales (frontier_hay_bales.mdesc).
constexpr float kBalesTop = 110.0f;

class FrontierShootingYardGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>("Controller_of_Deputy"); }
  static NewAIHuman* Body() { return Find<NewAIHuman>("Deputy"); }
  static WeaponBullet* Gun() { return Find<WeaponBullet>("DeputysRevolver"); }
  static std::string BodyLine() { return Lines("NewAIHuman")["Deputy"]; }
};

TEST_F(FrontierShootingYardGameTest, TheDeputySeesOverTheBalesAndHisShotsHitTheNearDummy) {
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body() && Gun());
  auto* nearDummy = Find<IGSObject>("YardDummyNear");
  ASSERT_NE(nearDummy, nullptr);

  const float feet = Body()->GetWorldPosition().y;
  EXPECT_GT(Body()->GetEyePosition().y - feet, 160.0f) << "he looks from his eyes, not his feet";

  // A minute of the level: each shot he fires in a fire pose leaves above
  // the bales, and each strikes the near dummy.
  int shots = 0, poseShots = 0;
  float lowestMuzzle = 1e9f;
  for (int f = 0; f < 60 * 60; ++f) {
    Frames(1);
    const int fired = Gun()->GetShotsFired();
    if (fired == shots) continue;
    shots = fired;
    const int slot = Body()->GetCurrentAnimIndex();
    if (slot >= NewAIHuman::kFirstFightPose && slot < NewAIHuman::kFirstFightPose + NewAIHuman::kFightPoses) {
      ++poseShots;
      lowestMuzzle = std::min(lowestMuzzle, Body()->GetHandPosition(0).y - feet);
    }
  }
  const std::string brain = Lines("AIControllerHuman")["Controller_of_Deputy"];
  EXPECT_TRUE(Has(brain, " fireline r:clear ")) << brain;
  ASSERT_GE(shots, 3) << brain;
  ASSERT_GT(poseShots, 0) << "he leans out and fires from a fire pose; " << brain;
  EXPECT_GT(lowestMuzzle, kBalesTop) << "a leaning shot leaves from the pose's muzzle, over the bales";
  EXPECT_EQ(Gun()->GetBulletHits(), shots) << "none of his shots is stopped by the bales";
  EXPECT_EQ(Gun()->GetLastHitObjectId(), static_cast<int>(nearDummy->GetID()));
}

TEST_F(FrontierShootingYardGameTest, ASaveMidLookLoadsIntoTheSameClipFrameForFrame) {
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body());
  // Into his look round the bales, a third of the way through the clip.
  const auto looking = [] {
    const std::string line = BodyLine();
    return Has(line, "animation U_P_W_LeanIdle1 phase 0.3");
  };
  int waited = 0;
  for (; waited < 60 * 60 && !looking(); ++waited) Frames(1);
  ASSERT_TRUE(looking()) << BodyLine();
  const std::vector<uint8_t> bytes = SaveToBytes("deputy_looking");
  ASSERT_FALSE(bytes.empty());
  // Through the clip's end and into the next step of his lean.
  std::vector<std::string> saving;
  bool ended = false;
  for (int f = 0; f < 90; ++f) {
    Frames(1);
    saving.push_back(BodyLine());
    ended = ended || !Has(saving.back(), "animation U_P_W_LeanIdle1 phase 0.");
  }
  ASSERT_TRUE(ended) << "the look ends within a second and a half";

  ASSERT_TRUE(LoadInFreshGame("deputy_looking", bytes));
  ASSERT_NE(Body(), nullptr);
  for (size_t f = 0; f < saving.size(); ++f) {
    Frames(1);
    ASSERT_EQ(BodyLine(), saving[f]) << "frame " << f + 1 << " after the load";
  }
}

// Saved in the last frame of a fire sequence, the game loads with his timer
// due in its first step: the look he takes up then starts at its first
// frame, as in the saving game, not a frame into it.
TEST_F(FrontierShootingYardGameTest, ASaveAsHisFireSequenceEndsLoadsIntoTheNextClipFromItsStart) {
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body());
  const auto firing = [] { return Has(Lines("AIControllerHuman")["Controller_of_Deputy"], " task TaskFireSeqAnim "); };
  int waited = 0;
  for (; waited < 60 * 60 && !firing(); ++waited) Frames(1);
  ASSERT_TRUE(firing()) << Lines("AIControllerHuman")["Controller_of_Deputy"];
  // A save each frame of the sequence: the one of its last frame is kept.
  std::vector<uint8_t> bytes;
  for (int f = 0; f < 60 * 10 && firing(); ++f) {
    bytes = SaveToBytes("deputy_firing");
    Frames(1);
  }
  ASSERT_FALSE(firing()) << "the sequence ends within ten seconds";
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> saving{BodyLine()};
  ASSERT_TRUE(Has(saving.front(), "animation U_P_W_LeanIdle1 phase 0.00 ")) << saving.front();
  for (int f = 0; f < 30; ++f) {
    Frames(1);
    saving.push_back(BodyLine());
  }

  ASSERT_TRUE(LoadInFreshGame("deputy_firing", bytes));
  ASSERT_NE(Body(), nullptr);
  for (size_t f = 0; f < saving.size(); ++f) {
    Frames(1);
    ASSERT_EQ(BodyLine(), saving[f]) << "frame " << f + 1 << " after the load";
  }
}

// His brain takes its shot decisions five times a second, on a phase of its
// own; a save carries that phase, so the loaded brain decides on the frames
// the saving one did, not on a phase counted afresh from the load.
TEST_F(FrontierShootingYardGameTest, ASaveKeepsHisShotDecisionsOnTheirPhase) {
  BootFrontier(1);
  ASSERT_TRUE(Brain());
  const CRTTIVoidMethod* decide = Brain()->GetRTTI()->FindMethod("UpdateShootDecision");
  ASSERT_NE(decide, nullptr);
  // The time to each pending decision call, and how many there are.
  const auto pending = [decide](AIControllerHuman* brain, std::vector<double>& left) {
    left.clear();
    for (const SScheduledCall& call : engine::Scheduler().GetCalls(brain))
      if (call.method == decide) left.push_back(call.due - CScheduler::ClockTime(call.clockLevelId, brain->GetTime()));
  };
  std::vector<double> saved;
  int waited = 0;
  for (; waited < 60 * 30 && saved.empty(); ++waited) {
    Frames(1);
    pending(Brain(), saved);
  }
  ASSERT_EQ(saved.size(), 1u) << "he decides once he may fire";
  // Off the phase a fresh start from here would take.
  Frames(7);
  pending(Brain(), saved);
  ASSERT_EQ(saved.size(), 1u);
  const std::vector<uint8_t> bytes = SaveToBytes("deputy_deciding");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("deputy_deciding", bytes));
  ASSERT_NE(Brain(), nullptr);
  std::vector<double> loaded;
  pending(Brain(), loaded);
  ASSERT_EQ(loaded.size(), 1u) << "one decision call, not a second beside the saved one";
  EXPECT_NEAR(loaded[0], saved[0], 1e-4) << "the next decision as far off as in the saving game";
}

// The cartridges the level gives him are his reserve: each lean batch tops
// his revolver up out of the box, so the rounds a shot takes come back and
// the box runs down by as many. Every shot writes its line in the log: who
// fired which gun and what the bullet struck.
TEST_F(FrontierShootingYardGameTest, HisShotsTakeRoundsTheBoxGivesBackAndEachShotIsLogged) {
  std::vector<std::string> log;
  fs::crashlog::set_sink([&log](std::string_view text) { log.emplace_back(text); });
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body());
  auto* box = Find<Ammo>("DeputysCartridges");
  ASSERT_NE(box, nullptr);
  int falls = 0, refills = 0;
  int boxStart = -1, magazineStart = -1, shotsStart = 0, magazine = -1;
  for (int f = 0; f < 60 * 60; ++f) {
    Frames(1);
    // From the moment the revolver is in his hand.
    if (!Gun() || Body()->GetHandWeapon(0) != Gun()) continue;
    if (boxStart < 0) {
      boxStart = box->GetAmount();
      magazine = magazineStart = Gun()->GetMagazine();
      shotsStart = Gun()->GetShotsFired();
      EXPECT_EQ(Body()->GetSpareAmmo(), boxStart) << "the box is all his reserve";
    }
    const int now = Gun()->GetMagazine();
    falls += now < magazine;
    refills += now > magazine;
    magazine = now;
  }
  fs::crashlog::set_sink(nullptr);
  ASSERT_GT(boxStart, 0) << "he holds his revolver, the box given";
  const int shots = Gun()->GetShotsFired() - shotsStart;
  ASSERT_GE(shots, 3);
  EXPECT_GT(falls, 0);
  EXPECT_GT(refills, 0) << "the shots' rounds are put back from the box";
  EXPECT_EQ(boxStart - box->GetAmount(), magazine - magazineStart + shots)
      << "every round put into the gun came out of the box, no more, no fewer";
  int lines = 0;
  for (const std::string& line : log)
    if (Has(line, "NewAIHuman \"Deputy\" fires WeaponBullet \"DeputysRevolver\" from (") &&
        Has(line, "strikes FakeTarget \"YardDummyNear\""))
      ++lines;
  EXPECT_EQ(lines, Gun()->GetShotsFired()) << "one line a shot, naming the dummy it struck";
}

// His revolver holds the six rounds the level gives it, not the classic
// firearm's sixty. A shot takes one; the reload his lean plan queues before
// a batch puts the spent round back from his box at once, and his brain's
// line counts the reloads carried out.
TEST_F(FrontierShootingYardGameTest, HisSixShooterFallsWithEachShotAndHisReloadPutsTheRoundBack) {
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body() && Gun());
  EXPECT_EQ(Gun()->GetMagazineCapacity(), 6) << "the level's nCapacity";
  EXPECT_EQ(Find<WeaponBullet>("SheriffsRevolver")->GetMagazineCapacity(), 60) << "a gun given none keeps 60";
  int magazine = -1, reloads = Brain()->GetTaskReloads(), lowest = 6;
  int reloadRefills = 0, reloadsSeen = 0;
  for (int f = 0; f < 60 * 60; ++f) {
    Frames(1);
    if (Body()->GetHandWeapon(0) != Gun()) continue;
    const int now = Gun()->GetMagazine();
    if (magazine >= 0) lowest = std::min(lowest, now);
    if (Brain()->GetTaskReloads() != reloads) {
      ++reloadsSeen;
      reloadRefills += magazine >= 0 && magazine < 6 && now == 6;
      reloads = Brain()->GetTaskReloads();
    }
    magazine = now;
  }
  EXPECT_LT(lowest, 6) << "his shots take rounds from the six";
  EXPECT_GT(reloadsSeen, 0) << "a reload comes within the minute";
  EXPECT_EQ(reloadRefills, reloadsSeen) << "each reload fills a spent cylinder up to six";
  const std::string line = Lines("AIControllerHuman")["Controller_of_Deputy"];
  EXPECT_TRUE(Has(line, (" reloads " + std::to_string(reloads)).c_str())) << line;
  EXPECT_TRUE(Has(Lines("WeaponBullet")["DeputysRevolver"], "/6 ")) << "the dump reads the six";
}

// A reload behind other work plays the reload clip and lets the task queue
// go on at once; the aim's yaw goes back to straight ahead, and the motion
// clips it holds are handed back when the body's own call fills the gun
// (else his walk and stand clips would wait for good).
TEST_F(FrontierShootingYardGameTest, AReloadBehindOtherWorkFillsTheGunOnItsCallAndLetsTheMotionClipsGo) {
  BootFrontier(1);
  ASSERT_TRUE(Brain() && Body() && Gun());
  for (int f = 0; f < 600 && Body()->GetHandWeapon(0) != Gun(); ++f) Frames(1);
  ASSERT_EQ(Body()->GetHandWeapon(0), Gun());
  Gun()->SetAmmo(1);
  Body()->SetAimYaw(30.0f);
  EXPECT_FLOAT_EQ(Body()->GetAimYawBlend(), 90.0f);
  Brain()->GetTasks().Clear();
  auto* reload = new TaskReload(0, false, true, false, -1);
  Brain()->AddTask(reload);
  bool held = false, played = false;
  for (int f = 0; f < 60 * 4; ++f) {
    Frames(1);
    played = played || std::string(Body()->GetAnimName()) == "U_P_W_Reload";
    const bool holding = Body()->IsMotionAnimHeldBy(NewAI::kReloadMotionHold);
    if (holding) {
      held = true;
      EXPECT_FLOAT_EQ(Body()->GetAimYawBlend(), NewAI::kNeutralAimYawBlend);
      EXPECT_NE(Brain()->GetCurrentTask(), static_cast<Task*>(reload)) << "the queue goes on at once";
    }
    if (held && !holding) break;
  }
  EXPECT_TRUE(played) << "the reload clip plays";
  EXPECT_TRUE(held) << "its motion clips are held while it plays";
  EXPECT_FALSE(Body()->IsMotionAnimHeldBy(NewAI::kReloadMotionHold)) << "and the call hands the clips back";
  EXPECT_EQ(Gun()->GetMagazine(), 6);
}

}  // namespace
}  // namespace frontier_shooting_yard_test
