// The Frontier's small fixtures booted as the program boots them and read
// through the world dump: the stable's location, the saloon's stairs volume,
// the secret behind the chapel, the ramp, the ladder, the flag and the
// editor's placeholders, and what each does when the game asks it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/EditorPlaceholders.h"
#include "games/RoriRUR/Game/World/LevelFixtures.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs_file.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_fixtures_test {
namespace {

// Adds nothing to FrontierGameFixture; the derived class gives these tests a suite name of their
// own, while booting, lookup by name and dump reading come from the base.
class FrontierFixturesGameTest : public frontier_test::FrontierGameFixture {
 protected:
};

TEST_F(FrontierFixturesGameTest, TheDumpListsEachFixtureWithItsState) {
  BootFrontier(60);
  // Keyed by object name, one dump line each. The map is not const because the checks below read
  // it with operator[].
  std::map<std::string, std::string> lines =
      Lines({"EditorLocation", "StairsBox", "SecretItem", "Ramp", "Ladder", "Cloth", "HelperEditorObject"});
  // Fragments to be found in each object's dump line, not whole lines, so a field added to the
  // dump elsewhere does not break the test.
  const std::map<std::string, const char*> expected = {
      {"StableLocation", "location=1000000 layer=Default enabled=no"},
      {"SaloonStairs", "footprint=4 height=300.0"},
      {"ChurchSecret", "secret=101 taken=no active"},
      {"CorralRamp", "coll=1 drawn"},
      {"WaterTowerLadder", "coll=1 drawn"},
      {"TownFlag", "cloth physics=5 enabled wakeup=yes"},
      // The light placeholder alone is not drawn in the running game.
      {"ChurchDoorHelper", " drawn"},
      {"SaloonLamp", " hidden"},
      {"StableLamp", " drawn"},
      {"SheriffsLamp", " drawn"},
  };
  for (const auto& [name, state] : expected) {
    // Must come before the lookups: operator[] on a missing name would insert an empty line, and
    // the failure would then read as a wrong state instead of a missing object.
    ASSERT_EQ(lines.count(name), 1u) << name;
    EXPECT_TRUE(Has(lines[name], state)) << lines[name];
    EXPECT_TRUE(Has(lines[name], "parent=Town")) << lines[name];
  }
  auto* lamp = Find<LightEditorObject>("SaloonLamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->GetFlags() & 1u, 0u) << "the light placeholder clears its first flag";
  // Placeholders take no model creation steps: no model flag, no physics.
  for (const char* name : {"ChurchDoorHelper", "SaloonLamp", "StableLamp", "SheriffsLamp"}) {
    auto* helper = Find<HelperEditorObject>(name);
    ASSERT_NE(helper, nullptr) << name;
    EXPECT_EQ(helper->GetFlags() & ModelObject::kModelControlFlag, 0u) << name;
  }
  // The counter-check to the loop above: a model that does carry the flag shows that the zeros
  // found on the placeholders mean something.
  auto* ramp = Find<Ramp>("CorralRamp");
  ASSERT_NE(ramp, nullptr);
  EXPECT_NE(ramp->GetFlags() & ModelObject::kModelControlFlag, 0u) << "a ramp is a model like any other";
}

// The saloon's stairs: 2 m by 3 m at the foot of the porch, 3 m up.
TEST_F(FrontierFixturesGameTest, TheStairsVolumeHoldsPointsWithinItsOutlineAndTenUnitsOfGrace) {
  BootFrontier(60);
  auto* stairs = Find<StairsBox>("SaloonStairs");
  ASSERT_NE(stairs, nullptr);
  ASSERT_EQ(stairs->GetFootprint().size(), 4u);
  const vec3 c = stairs->GetWorldPosition();
  // Offsets are from the stairs' position, the middle of the outline at its foot. The half sizes
  // are 100 in x and 150 in z, so (99, 149) is in while points exactly on the sides x=100 and
  // z=-150 are already out. Height is more lenient: the volume runs from 0 to 300 with 10 more at
  // either end, both limits included, so -10 and 310 are in, -10.01 and 310.5 out.
  struct Case {
    vec3 offset;
    bool inside;
  } cases[] = {
      {{0, 150, 0}, true},       {{99, 150, 149}, true},     {{100, 150, 0}, false},   {{0, 150, -150}, false},
      {{0, -10, 0}, true},       {{0, -10.01f, 0}, false},  {{0, 310, 0}, true},      {{0, 310.5f, 0}, false},
      {{101, 150, 0}, false},    {{0, 150, 151}, false},
  };
  for (const Case& k : cases) {
    const vec3 p = c + k.offset;
    EXPECT_EQ(stairs->IsInside(p), k.inside) << k.offset.x << "," << k.offset.y << "," << k.offset.z;
  }
  auto* single = dynamic_cast<BrimelModuleSingle*>(Module());
  ASSERT_NE(single, nullptr);
  // Comparing whole vectors also proves that the list holds no second entry and no duplicate.
  EXPECT_EQ(single->GetStairsBoxes(), std::vector<IGSObject*>{stairs}) << "the module lists the level's stairs";
  // An outline of three or five corners holds nothing, even around the
  // centre; four corners around it do.
  const vec3 centre = c + vec3(0, 150, 0);
  // Both outlines surround the centre when seen from above, so a refusal can only come from the
  // number of corners, not from where the point lies.
  const std::vector<std::vector<vec3>> outlines = {
      {c + vec3(-100, 0, -150), c + vec3(-100, 0, 150), c + vec3(100, 0, 0)},
      {c + vec3(-100, 0, -150), c + vec3(-100, 0, 150), c + vec3(100, 0, 150), c + vec3(120, 0, 0),
       c + vec3(100, 0, -150)}};
  for (const std::vector<vec3>& outline : outlines) {
    qrv::vector<vec3> points;
    for (const vec3& p : outline) points.push_back(p);
    stairs->SetFootprint(points, 300.0f, centre, 1.0e6f);
    EXPECT_FALSE(stairs->IsInside(centre)) << outline.size() << " corners";
    // A refused outline is not kept, and it also drops the one held before: the first pass starts
    // with the four corners built at boot and ends with none.
    EXPECT_TRUE(stairs->GetFootprint().empty());
  }
  // The loop left the stairs without an outline; this rebuilds it from the object itself, and the
  // same centre counts as inside again.
  stairs->BuildFootprint();
  EXPECT_TRUE(stairs->IsInside(centre));
}

TEST_F(FrontierFixturesGameTest, TakingTheSecretHidesItOnceAndAQueryChangesNothing) {
  BootFrontier(60);
  auto* secret = Find<SecretItem>("ChurchSecret");
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->GetUseType(nullptr), SecretItem::kUseTypeTake);
  // The last argument marks a query: it answers whether the use would work and leaves the state
  // alone, as the next two checks confirm. Passing false performs the use.
  EXPECT_TRUE(secret->HandleUse(nullptr, SecretItem::kUseTypeTake, true)) << "not taken yet: a query says yes";
  EXPECT_FALSE(secret->IsTaken());
  EXPECT_TRUE(secret->IsActiveOnModule());
  EXPECT_TRUE(secret->HandleUse(nullptr, SecretItem::kUseTypeTake, false));
  EXPECT_TRUE(secret->IsTaken());
  EXPECT_FALSE(secret->IsActiveOnModule());
  EXPECT_EQ(secret->GetParent(), nullptr) << "a hidden secret leaves its group";
  EXPECT_FALSE(secret->IsUsableBy(nullptr));
  // Taken again: nothing more happens, so something that woke it since keeps it awake.
  secret->ActivateOnModule();
  // Setting the value it already has must return before the hiding step; running that step again
  // would put the secret back to sleep and fail the next check.
  secret->SetTaken(true);
  EXPECT_TRUE(secret->IsActiveOnModule());
  // Back to the hidden state, so that the checks after the query compare against a known start.
  secret->DeactivateOnModule();
  EXPECT_FALSE(secret->Take(nullptr, true)) << "a query on a taken secret says no";
  EXPECT_TRUE(secret->IsTaken());
  EXPECT_FALSE(secret->IsActiveOnModule());
  // Clearing the mark undoes the hiding as well: the secret wakes, and its dump line matches the
  // one from boot.
  secret->SetTaken(false);
  EXPECT_TRUE(secret->IsActiveOnModule());
  EXPECT_TRUE(Has(Lines({"SecretItem"})["ChurchSecret"], "secret=101 taken=no active"));
}

TEST_F(FrontierFixturesGameTest, ASaveWithTheSecretTakenLoadsItTakenIntoAFreshFrontier) {
  BootFrontier(60);
  auto* secret = Find<SecretItem>("ChurchSecret");
  ASSERT_NE(secret, nullptr);
  // Really taken, not queried, so the saved state differs from what a new level starts with;
  // otherwise the load could pass without restoring anything.
  ASSERT_TRUE(secret->Take(nullptr, false));
  const std::vector<uint8_t> save = SaveToBytes("secret");
  ASSERT_FALSE(save.empty());
  ASSERT_TRUE(LoadInFreshGame("secret", save));
  Frames(10);
  // Looked up again by name, because the earlier pointer belongs to the game that was running
  // before the load.
  auto* loaded = Find<SecretItem>("ChurchSecret");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsTaken());
  // Checks the activity along with the mark: a secret restored as taken but still awake would fail
  // here.
  EXPECT_TRUE(Has(Lines({"SecretItem"})["ChurchSecret"], "secret=101 taken=yes inactive"))
      << Lines({"SecretItem"})["ChurchSecret"];
}

// Whether the flag's cloth starts simulated: only when the level asks and
// it may wake at all.
TEST_F(FrontierFixturesGameTest, TheFlagStartsSimulatedOnlyWhenAskedAndAllowedToWake) {
  BootFrontier(60);
  auto* flag = Find<Cloth>("TownFlag");
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->IsClothPhysicsEnabled()) << "the level enables it on start";
  EXPECT_EQ(flag->GetPhysicsType(), Cloth::kPhysicsTypeCloth);
  EXPECT_EQ(flag->GetTraceCollType(), 3);
  // The kind of use and the permission are separate answers: with no user the flag still names
  // carrying as its use, yet refuses to be carried.
  EXPECT_EQ(flag->GetUseTypeFor(nullptr), Cloth::kUseTypeCarry);
  EXPECT_FALSE(flag->CanBeCarriedBy(nullptr));
  // All four combinations of the two switches; only both together start the cloth. The order
  // matters too: the second case follows an enabled one, so it also shows that the setup turns a
  // running simulation off.
  struct Case {
    bool enableOnStart, wakeUp, enabled;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const Case& k : cases) {
    flag->m_bEnableOnStart = k.enableOnStart;
    flag->m_bWakeUpEnabled = k.wakeUp;
    // The setup reads both fields anew on each call, so it can be repeated on the same flag
    // without another boot.
    flag->SetupClothPhysics();
    EXPECT_EQ(flag->IsClothPhysicsEnabled(), k.enabled) << k.enableOnStart << k.wakeUp;
  }
}

}  // namespace
}  // namespace frontier_fixtures_test
