// The storekeeper of the booted Frontier with a revolver a level script
// hands her: her fight draws the gun again after it was put away, and her
// brain queues her reloads as her gun, her rounds, her burning and her
// reload clip allow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_brain_weapon_steps_test {
namespace {

class FrontierBrainWeaponStepsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static AIControllerHuman* Brain() { return Find<AIControllerHuman>("Controller_of_Storekeeper"); }
  static NewAIHuman* Body() { return Find<NewAIHuman>("Storekeeper"); }
  static std::string BodyLine() { return Lines("NewAIHuman")["Storekeeper"]; }
  WeaponBullet* Arm() { return HandGunTo<WeaponBullet>(Body(), "KeepersRevolver", "KeeperTakesTheRevolver"); }
  // The queue's tasks from `from` on, by their descriptions.
  static std::vector<std::string> Queue(int from = 0) {
    std::vector<std::string> names;
    for (int i = from; i < Brain()->GetTasks().Size(); ++i) {
      std::string name;
      Brain()->GetTasks().At(i)->GetDescription(name);
      names.push_back(name);
    }
    return names;
  }
  static bool Holds(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
      if (n.rfind(name, 0) == 0) return true;
    return false;
  }
  // Booted and armed, her brain frozen so that nothing runs what it queues.
  WeaponBullet* ArmedAndFrozen() {
    BootFrontier(60);
    if (!Brain() || !Body()) return nullptr;
    WeaponBullet* revolver = Arm();
    Brain()->Freeze();
    return revolver;
  }
  // Steps until the brain's level is `level`; the frames stepped, -1 past the limit.
  int FramesUntilLevel(int level, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      if (Brain()->GetAlarmLevel() == level) return frame;
      Frames(1);
    }
    return -1;
  }
};

TEST_F(FrontierBrainWeaponStepsGameTest, AGunAScriptHandedHerComesOutAgainForTheFightAfterItWasPutAway) {
  // The store ride brings the quad up the street into her sight.
  levelSwitch = "-input=Data/Recordings/frontier_store_ride.rec -play -level";
  BootFrontier();
  ASSERT_TRUE(Brain() && Body());
  WeaponBullet* revolver = Arm();
  ASSERT_NE(revolver, nullptr);
  Body()->HolsterWeapons();
  // The holster clip plays once the race is under way.
  for (int frame = 0; frame < 900 && Body()->GetHandWeapon(0); ++frame) Frames(1);
  ASSERT_EQ(Body()->GetHandWeapon(0), nullptr) << BodyLine();
  ASSERT_TRUE(Has(BodyLine(), "weapon=holstered")) << BodyLine();

  ASSERT_GE(FramesUntilLevel(2, 2400), 0) << "the quad never alarms her: " << BodyLine();
  int frames = 0;
  for (; frames < 300 && Body()->GetHandWeapon(0) != revolver; ++frames) Frames(1);
  EXPECT_EQ(Body()->GetHandWeapon(0), revolver) << "alarmed, the same gun comes out: " << BodyLine();
  Frames(60);
  EXPECT_TRUE(Has(BodyLine(), "weapon=drawn")) << BodyLine();
}

// What StartReload queues.
TEST_F(FrontierBrainWeaponStepsGameTest, TheReloadIsQueuedOnlyForAGunThatIsNotFullWithRoundsToPutIn) {
  WeaponBullet* revolver = ArmedAndFrozen();
  ASSERT_NE(revolver, nullptr);
  AIControllerHuman* brain = Brain();
  NewAIHuman* body = Body();
  const int full = revolver->GetMagazineCapacity();
  ASSERT_GT(full, 1);
  struct Case {
    const char* what;
    int spare;
    int spent;
    bool burning;
    bool clip;
    bool reloads;
    std::vector<std::string> queued;
  };
  const std::vector<Case> cases = {
      {"no rounds to put in", 0, 1, false, false, false, {}},
      {"a full gun", 12, 0, false, false, false, {}},
      {"one round spent, no clip", 12, 1, false, false, true, {"TaskGoToFinished", "Reload"}},
      {"an empty gun, no clip", 12, full, false, false, true, {"TaskGoToFinished", "Reload"}},
      {"burning", 12, 1, true, false, false, {"TaskWait"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    revolver->nAmmo = full - c.spent;
    body->SetSpareAmmoPool(c.spare);
    body->bPlayReloadAnim = c.clip;
    if (c.burning) body->Ignite(1);
    ASSERT_EQ(body->IsBurning(), c.burning);
    // A reload queued before is kept through a clear: only what comes after it counts.
    brain->ClearTasks(0);
    const int before = brain->GetTasks().Size();
    EXPECT_EQ(brain->CanReload(0), c.spare > 0 && c.spent > 0);
    EXPECT_FALSE(brain->CanReload(1)) << "nothing in her left hand";
    EXPECT_EQ(brain->StartReload(nullptr), c.reloads);
    const std::vector<std::string> queued = Queue(before);
    std::string all;
    for (const std::string& name : queued) all += name + "; ";
    ASSERT_EQ(queued.size(), c.queued.size()) << all;
    for (const std::string& name : c.queued) EXPECT_TRUE(Holds(queued, name)) << name;
    if (c.burning) body->Extinguish(false);
  }
}

TEST_F(FrontierBrainWeaponStepsGameTest, WithHerReloadClipSheTakesNoHitsWhileReloadingAndCallsForCoverInTheOpen) {
  WeaponBullet* revolver = ArmedAndFrozen();
  ASSERT_NE(revolver, nullptr);
  AIControllerHuman* brain = Brain();
  NewAIHuman* body = Body();
  body->SetSpareAmmoPool(12);
  revolver->nAmmo = revolver->GetMagazineCapacity() - 1;
  body->bPlayReloadAnim = true;
  brain->ClearTasks(0);
  ASSERT_FALSE(brain->HasCoverFromEnemy()) << "no node, no enemy: she stands in the open";
  ASSERT_TRUE(brain->StartReload(Find<IGSObject>("Sheriff")));
  const std::vector<std::string> queued = Queue();
  for (const char* name : {"TaskGoToFinished", "Reload", "TrackingStart", "TeamMsg"})
    EXPECT_TRUE(Holds(queued, name)) << name;
  int hitReactions = 0;
  for (const std::string& name : queued) hitReactions += name.rfind("EnableHitReaction", 0) == 0;
  EXPECT_EQ(hitReactions, 2) << "off before the reload, on again after it";
}

}  // namespace
}  // namespace frontier_brain_weapon_steps_test
