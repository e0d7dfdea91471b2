// The player's aim assistance sees the Frontier's townspeople themselves: each
// is in the level module's list once while it is in the level, offers its
// pelvis and head, and only the storekeeper, the player's enemy, may be chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Modules/AutoAiming.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Each test boots the level afresh, finds people by name and checks them from two sides: how often
// the module's list holds them, and what they answer when asked for aim points, sizes and whether
// they may be aimed at. Damage and hiding go through the game, so frames run before the result is
// read, while cleared bone indices are read back at once. The load test carries a death through
// saved bytes into a fresh game and looks everyone up again by name there.
class FrontierHumanAimingGameTest : public FrontierGameFixture {
 protected:
  // Compares addresses, so the human is first cast to the list's element type. 0 means not listed,
  // 2 or more a duplicate.
  long Entries(const NewAIHuman* human) const {
    const std::vector<IGSObject*>& list = Module()->GetAutoAimingBinders();
    return std::count(list.begin(), list.end(), static_cast<const IGSObject*>(human));
  }
  // The faces count as inside. The box lies along the world axes, so the point must be in world
  // space too.
  static bool Inside(const vec3& point, const vec3& minimum, const vec3& maximum) {
    return point.x >= minimum.x && point.x <= maximum.x && point.y >= minimum.y && point.y <= maximum.y &&
           point.z >= minimum.z && point.z <= maximum.z;
  }
};

// The names must match the level's objects: one that isn't found ends the test at its assertion,
// leaving the names after it unchecked.
constexpr const char* kAimedTownspeople[] = {"Sheriff",     "Bartender",  "Courier",    "Banker",
                                   "Storekeeper", "StableHand", "PosseDeputy"};

TEST_F(FrontierHumanAimingGameTest, EveryTownspersonIsListedOnceAimedAtPelvisAndHeadAndOnlyTheEnemyIsChosen) {
  BootFrontier(600);
  for (const char* name : kAimedTownspeople) {
    NewAIHuman* human = Find<NewAIHuman>(name);
    ASSERT_NE(human, nullptr) << name;
    EXPECT_EQ(Entries(human), 1) << name << ": its own entry, no binder besides";
    EXPECT_EQ(human->GetAimObject(), human) << name;
    EXPECT_TRUE(human->IsAimable()) << name << ": alive and shown, it stays aimed at";
    // The storekeeper is the level's one townsperson against the player.
    EXPECT_EQ(human->IsAimableStrict(), std::string(name) == "Storekeeper") << name;
    vec3 minimum, maximum;
    human->GetMeshExtentsInWorld(minimum, maximum);
    const vec3 pelvis = human->GetAimPoint(), head = human->GetSecondaryAimPoint();
    EXPECT_TRUE(Inside(pelvis, minimum, maximum)) << name << ": the pelvis is in the body";
    EXPECT_GT(head.y - pelvis.y, 30.0f) << name << ": the head is well above the pelvis";
    EXPECT_LT(human->GetAimSizeNear2(), human->GetAimSizeNear()) << name << ": the head is the smaller mark";
    // From afar the order turns round: the head's size is the larger of the two.
    EXPECT_GT(human->GetAimSizeFar2(), human->GetAimSizeFar()) << name;
  }
  // Adding again keeps the one entry.
  NewAIHuman* storekeeper = Find<NewAIHuman>("Storekeeper");
  // The loop has already found one entry for him, so an add that merely appended would make the
  // count 2.
  Module()->AddAutoAimingBinder(storekeeper);
  EXPECT_EQ(Entries(storekeeper), 1);
}

TEST_F(FrontierHumanAimingGameTest, ASkeletonWithoutPelvisOrHeadIsAimedAtTheMeshCentre) {
  BootFrontier(120);
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  ASSERT_NE(banker, nullptr);
  ASSERT_NE(banker->GetHumanData(), nullptr);
  // Read before the bones are cleared, because afterwards the same calls give the mesh centre.
  const vec3 pelvis = banker->GetAimPoint(), head = banker->GetSecondaryAimPoint();
  int* bones = banker->GetHumanData()->BoneElements;
  bones[5] = bones[10] = -1;  // a mesh whose skeleton lacks both bones
  vec3 minimum, maximum;
  banker->GetMeshExtentsInWorld(minimum, maximum);
  const vec3 centre = (minimum + maximum) * 0.5f;
  for (const vec3& aim : {banker->GetAimPoint(), banker->GetSecondaryAimPoint()})
    EXPECT_LT((aim - centre).Length(), 0.01f);
  // Without this difference the loop above would pass even if the bones were never used.
  EXPECT_GT((head - centre).Length(), 1.0f) << "with the bones it aims elsewhere";
  EXPECT_GT((head - pelvis).Length(), 1.0f);
}

TEST_F(FrontierHumanAimingGameTest, ADeadOrHiddenTownspersonIsNoTargetAndAHiddenOneLeavesTheList) {
  BootFrontier(300);
  NewAIHuman* storekeeper = Find<NewAIHuman>("Storekeeper");
  NewAIHuman* banker = Find<NewAIHuman>("Banker");
  ASSERT_TRUE(storekeeper && banker);
  // He must be a valid target first, or the refusal after his death would prove nothing.
  ASSERT_TRUE(storekeeper->IsAimableStrict());
  storekeeper->TakeDamage(100000.0f, 0, Module()->GetPlayer(), storekeeper->GetAimPoint(), vec3(1, 0, 0), -1);
  Frames(2);
  ASSERT_TRUE(storekeeper->IsDead());
  EXPECT_FALSE(storekeeper->IsAimableStrict());
  EXPECT_FALSE(storekeeper->IsAimable());

  banker->Disappear(nullptr);
  Frames(2);
  EXPECT_FALSE(banker->IsAimable()) << "hidden";
  // Hiding may or may not take him out of the level, so the expected count follows his own answer.
  EXPECT_EQ(Entries(banker), banker->IsActiveOnModule() ? 1 : 0) << "listed exactly while in the level";
  banker->Appear(nullptr);
  Frames(2);
  EXPECT_TRUE(banker->IsAimable()) << "shown again";
  EXPECT_EQ(Entries(banker), 1);
}

TEST_F(FrontierHumanAimingGameTest, AfterAQuickLoadTheTownspeopleAreListedOnceAndTheDeadOneIsNoTarget) {
  BootFrontier(300);
  NewAIHuman* storekeeper = Find<NewAIHuman>("Storekeeper");
  ASSERT_NE(storekeeper, nullptr);
  storekeeper->TakeDamage(100000.0f, 0, Module()->GetPlayer(), storekeeper->GetAimPoint(), vec3(1, 0, 0), -1);
  Frames(2);
  ASSERT_TRUE(storekeeper->IsDead());
  const std::vector<uint8_t> bytes = SaveToBytes("aiming");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("aiming", bytes));
  Frames(1);
  for (const char* name : kAimedTownspeople) {
    NewAIHuman* human = Find<NewAIHuman>(name);
    ASSERT_NE(human, nullptr) << name;
    EXPECT_EQ(Entries(human), human->IsActiveOnModule() ? 1 : 0) << name;
    // For the others this holds even without a death; only the storekeeper's answer depends on his
    // death being restored.
    EXPECT_FALSE(human->IsAimableStrict()) << name << ": the one enemy was dead when saved";
  }
  EXPECT_TRUE(Find<NewAIHuman>("Storekeeper")->IsDead());
  // A living person is still aimable, so the load has not simply switched aiming off for everyone.
  EXPECT_TRUE(Find<NewAIHuman>("Banker")->IsAimable());
}

}  // namespace
}  // namespace frontier_test
