// The storekeeper of the bundled Frontier, armed at run time as a level
// script arms her, runs the two fire tasks a fire plan queues: the reload
// with its clip and its refill, and the single shot.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fire_tasks_test {
namespace {

class FrontierFireTasksGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>("Controller_of_Storekeeper"); }
  static NewAIHuman* Body() { return Find<NewAIHuman>("Storekeeper"); }
  static WeaponBullet* Gun() { return Find<WeaponBullet>("KeepersRevolver"); }
  void ArmHer() {
    BootFrontier(60);
    ASSERT_TRUE(Brain() && Body());
    ASSERT_NE((HandGunTo<WeaponBullet>(Body(), "KeepersRevolver", "KeeperTakesTheRevolver")), nullptr);
  }
  // The task started as the brain's current one.
  void Start(Task* task) {
    ASSERT_NE(task, nullptr);
    Brain()->AppendTask(task);
    Brain()->PerformNextTask();
  }
  bool Runs(const Task* task) const { return Brain()->GetCurrentTask() == task; }
  // Frames until the task is no longer the current one; the seconds it took,
  // or -1 when it still runs after `limit` frames.
  double SecondsUntilDone(const Task* task, int limit) {
    const double start = Brain()->GetTime();
    for (int frame = 0; frame < limit && Runs(task); ++frame) Frames(1);
    return Runs(task) ? -1.0 : Brain()->GetTime() - start;
  }
};

// Which reloads run and what each leaves in the gun and in her pouch.
TEST_F(FrontierFireTasksGameTest, AReloadRunsByTheRoundsLeftAndFillsTheGunOnlyAtItsEnd) {
  ArmHer();
  WeaponBullet* gun = Gun();
  const int full = gun->GetMagazineCapacity();
  ASSERT_GT(full, 3);
  const struct {
    const char* what;
    int loaded, pouch, minAmmo;
    bool ignoreEmpty, instant, reloads;
  } cases[] = {
      {"five loaded, three the least", 5, 200, 3, false, false, false},
      {"two loaded, three the least", 2, 200, 3, false, false, true},
      {"-1 reloads whatever is loaded", full - 1, 200, -1, false, false, true},
      {"an empty pouch", 1, 0, -1, false, false, false},
      {"instant", 1, 200, 3, false, true, true},
  };
  for (const auto& c : cases) {
    gun->SetAmmo(c.loaded);
    Body()->SetSpareAmmoPool(c.pouch);
    auto* reload = new TaskReload(0, c.ignoreEmpty, false, c.instant, c.minAmmo);
    Start(reload);
    if (!c.reloads || c.instant) {
      EXPECT_FALSE(Runs(reload)) << c.what << ": ends at once";
      EXPECT_EQ(gun->GetMagazine(), c.reloads ? full : c.loaded) << c.what;
      EXPECT_FALSE(Body()->IsReloading()) << c.what;
      continue;
    }
    EXPECT_TRUE(Runs(reload)) << c.what;
    EXPECT_TRUE(Body()->IsReloading()) << c.what;
    EXPECT_TRUE(Has(Lines("AIControllerHuman")["Controller_of_Storekeeper"], " reloading")) << c.what;
    EXPECT_EQ(gun->GetMagazine(), c.loaded) << c.what << ": nothing goes in before the clip's end";
    EXPECT_GE(SecondsUntilDone(reload, 60 * 10), 0.2) << c.what << ": the last step takes 0.2 s";
    EXPECT_EQ(gun->GetMagazine(), full) << c.what;
    EXPECT_EQ(Body()->GetSpareAmmo(), c.pouch - (full - c.loaded)) << c.what << ": the rounds come from her pouch";
    EXPECT_FALSE(Body()->IsReloading()) << c.what;
  }
}

// In the background the reload lets her go on at once; her own call fills
// the gun after the clip, and a cut-short one fills it there and then.
TEST_F(FrontierFireTasksGameTest, ABackgroundReloadEndsAtOnceAndFillsTheGunWhenItsCallComesOrItIsCutShort) {
  ArmHer();
  WeaponBullet* gun = Gun();
  const int full = gun->GetMagazineCapacity();
  gun->SetAmmo(1);
  Body()->SetSpareAmmoPool(200);
  auto* behind = new TaskReload(0, false, true, false, -1);
  Start(behind);
  EXPECT_FALSE(Runs(behind));
  EXPECT_EQ(gun->GetMagazine(), 1);
  EXPECT_TRUE(Body()->IsReloading());
  const float clip = Body()->GetSlotAnimLength(TaskReload::kReloadSlot);
  const double start = Brain()->GetTime();
  while (Brain()->GetTime() - start <= clip + 0.05) Frames(1);
  EXPECT_EQ(gun->GetMagazine(), full);
  EXPECT_FALSE(Body()->IsReloading());

  // Cut short before its call: filled at once, and the call does not come again.
  gun->SetAmmo(1);
  TaskReload cut(0, false, true, false, -1);
  cut.SetOwner(Body());
  cut.Perform();
  cut.Cancel(0);
  EXPECT_EQ(gun->GetMagazine(), full);
  gun->SetAmmo(2);
  for (const double at = Brain()->GetTime(); Brain()->GetTime() - at <= clip + 0.05;) Frames(1);
  EXPECT_EQ(gun->GetMagazine(), 2) << "the cancelled call is gone";
}

// One shot: at an enemy in her sights it goes off and the task ends; with
// nothing to shoot at it waits out its time and ends by the timer.
TEST_F(FrontierFireTasksGameTest, ASingleShotEndsWithTheShotOrByItsTimerWhenNoShotGoesOff) {
  ArmHer();
  AIControllerHuman* brain = Brain();
  auto* fails = new TaskInstantFire(nullptr, nullptr, false, 0, false, true, 0.5f);
  const int shots = Gun()->GetShotsFired();
  Start(fails);
  ASSERT_TRUE(Runs(fails)) << "no enemy: nothing went off";
  const double waited = SecondsUntilDone(fails, 60 * 5);
  EXPECT_GE(waited, 0.45);
  EXPECT_LE(waited, 0.6);
  EXPECT_EQ(Gun()->GetShotsFired(), shots);

  // Out on the open ground south of town, the drifter as her enemy 600 off.
  auto* drifter = Find<NewAI>("Drifter");
  ASSERT_NE(drifter, nullptr);
  const vec3 open(23000, Module()->TerrainHeight(23000, 30000), 30000);
  Body()->SetWorldPosition(open);
  drifter->SetWorldPosition(vec3(23000, Module()->TerrainHeight(23000, 30600), 30600));
  brain->SetActiveEnemy(drifter);
  Frames(2);
  // A new enemy has her choose a scenario, which queues its own tasks: the
  // shot is to run alone, as a fire plan would start it.
  brain->ClearTasks(0);
  auto* shot = new TaskInstantFire(0, false);
  Start(shot);
  EXPECT_FALSE(Runs(shot)) << "the shot went off: done at once";
  EXPECT_EQ(brain->GetShotsFired(), 1);
  EXPECT_FALSE(brain->IsShotBlocked(0));
  Frames(1);
  EXPECT_EQ(Gun()->GetShotsFired(), shots + 1) << "the gun fires in its frame";
}

}  // namespace
}  // namespace frontier_fire_tasks_test
