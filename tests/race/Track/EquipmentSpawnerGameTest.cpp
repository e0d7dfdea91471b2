// Equipment spawners on a booted race level: an item at once, the next one
// an interval after the last was taken, the limit, the switch, and the class
// names that must create nothing.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"
#include "race/Track/EquipmentSpawner.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Each test writes one spawner block into the level text, boots it through BootSpawner, and moves
// game time on with Frames and Seconds. No car drives at the items: Take plays the pick-up, so a
// test decides exactly when an item goes.
class EquipmentSpawnerGameTest : public RaceCarFixture {
 protected:
  // The fields go verbatim inside the object block, so each must end in a newline before the
  // closing brace. Returns null when the boot fails or no spawner was made; callers assert on that
  // before use.
  EquipmentSpawner* BootSpawner(const std::string& fields) {
    const std::string level = "object(\"EquipmentSpawner\", \"Crate\") {\n  position([3000, 50, 3000])\n" + fields + "}\n";
    if (!BootRace(1, FlatTerrain(10000.0f) + level)) return nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* found = dynamic_cast<EquipmentSpawner*>(object)) return found;
    }
    return nullptr;
  }
  // The item is picked up: it tells its spawner as every pick-up does.
  static void Take(EquipmentSpawner* spawner) {
    // A failed ASSERT leaves only Take, not the test that called it.
    ASSERT_NE(spawner->GetCurrentItem(), nullptr);
    spawner->GetCurrentItem()->NotifySpawner();
  }
  static int CountItems() {
    int n = 0;
    for (IGSObject* object : Module()->GetObjects()) n += dynamic_cast<InvObject*>(object) ? 1 : 0;
    return n;
  }
};

// The level names neither interval nor limit, so this pins the defaults: 20 seconds and ten items.
// After the first take, 19.5 s is too early and 19.5 + 0.6 = 20.1 s is just enough.
TEST_F(EquipmentSpawnerGameTest, AnItemAtOnceTheNextAnIntervalAfterTheLastIsTakenAndNoneAfterTheTenth) {
  EquipmentSpawner* spawner = BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n");
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  ASSERT_NE(spawner->GetCurrentItem(), nullptr) << "the first at once";
  EXPECT_EQ(spawner->GetCurrentItem()->GetWorldPosition(), spawner->GetWorldPosition());
  EXPECT_FALSE(spawner->IsRenderingEnabled());
  Take(spawner);
  Seconds(19.5);
  EXPECT_EQ(spawner->GetCurrentItem(), nullptr);
  Seconds(0.6);
  ASSERT_NE(spawner->GetCurrentItem(), nullptr) << "20 s after the first was taken";
  EXPECT_EQ(spawner->GetSpawnedCount(), 2);
  Seconds(30.0);
  EXPECT_EQ(spawner->GetSpawnedCount(), 2) << "an item nobody takes blocks the next";
  // Two items are already counted, so eight rounds of take and wait bring the count to 10.
  for (int i = 2; i < 10; ++i) {
    Take(spawner);
    Seconds(20.1);
  }
  EXPECT_EQ(spawner->GetSpawnedCount(), 10);
  EXPECT_FALSE(spawner->IsEnabled());
  // The tenth item is still out although the spawner has switched itself off; taking it must not
  // start another wait.
  Take(spawner);
  Seconds(60.0);
  EXPECT_EQ(spawner->GetCurrentItem(), nullptr) << "none after the tenth";
}

TEST_F(EquipmentSpawnerGameTest, TheLimitIsTestedAfterTheCountGoesUpAndMinusOneNeverStops) {
  struct Case {
    int limit;
    int takes;
    int count;
    bool enabled;
  };
  // Limit 0 still gives one item: the count goes to 1 first and only then is compared, so 0 and 1
  // end alike. With -1, the first item plus one after each of 12 takes makes 13.
  const Case cases[] = {{0, 3, 1, false}, {1, 3, 1, false}, {-1, 12, 13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // The first case uses the level SetUp already prepared; later ones need a new fixture, torn
    // down before it is set up again.
    if (&c != cases) TearDown(), SetUp();
    EquipmentSpawner* spawner =
        BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n  float(\"m_SpawnInterval\", 2)\n  int(\"m_MaxSpawnedCount\", " +
                    std::to_string(c.limit) + ")\n");
    ASSERT_NE(spawner, nullptr);
    Frames(1);
    for (int i = 0; i < c.takes; ++i) {
      // Once the limit is reached there is no item out, and Take would fail on null.
      if (spawner->GetCurrentItem()) Take(spawner);
      Seconds(2.1);
    }
    EXPECT_EQ(spawner->GetSpawnedCount(), c.count);
    EXPECT_EQ(spawner->IsEnabled(), c.enabled);
  }
}

TEST_F(EquipmentSpawnerGameTest, DisabledAndThenTakenNothingComesUntilEnabledThenAnItemWithinASecond) {
  EquipmentSpawner* spawner = BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n");
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  spawner->Disable();
  Take(spawner);
  Seconds(45.0);
  EXPECT_EQ(spawner->GetCurrentItem(), nullptr);
  spawner->Enable();
  // Far less than the 20 s interval: the wait ran out while the spawner was off, so enabling it
  // does not start a new one.
  Seconds(1.05);
  EXPECT_NE(spawner->GetCurrentItem(), nullptr);
}

TEST_F(EquipmentSpawnerGameTest, CountSwitchAndTheItemOutComeBackInAFreshLevel) {
  EquipmentSpawner* spawner = BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n  float(\"m_SpawnInterval\", 2)\n");
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  Take(spawner);
  Seconds(2.1);
  ASSERT_EQ(spawner->GetSpawnedCount(), 2);
  // Switched off before saving, so that the loaded state differs from that of a newly made
  // spawner, which is enabled.
  spawner->Disable();
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  EquipmentSpawner* loaded = nullptr;
  // Searches the fresh level, not Module(), which the fixture booted.
  for (IGSObject* object : fresh->GetObjects()) {
    if (auto* found = dynamic_cast<EquipmentSpawner*>(object)) loaded = found;
  }
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSpawnedCount(), 2);
  EXPECT_FALSE(loaded->IsEnabled());
  ASSERT_NE(loaded->GetCurrentItem(), nullptr) << "the item out is its own again";
  loaded->GetCurrentItem()->NotifySpawner();
  EXPECT_EQ(loaded->GetCurrentItem(), nullptr) << "and tells it when taken";
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(EquipmentSpawnerGameTest, AClassNameThatIsNoInventoryItemCreatesNothingAtAll) {
  for (const char* name : {"ModelObject", "AmmoNoSuchClass", ""}) {
    SCOPED_TRACE(name);
    // The first name runs on the level from SetUp, the others on a new one.
    if (std::string(name) != "ModelObject") TearDown(), SetUp();
    EquipmentSpawner* spawner = BootSpawner(std::string("  text(\"m_ObjectClassName\", \"") + name + "\")\n");
    ASSERT_NE(spawner, nullptr);
    Frames(1);
    // Every object made takes the next id: none may be made for the name,
    // not even one thrown away at once.
    const int nextId = engine::ObjectManager().GetNextIDValue();
    // Longer than the default interval of 20 s, so a spawner that tried again later would be
    // caught too.
    Seconds(25.0);
    EXPECT_EQ(spawner->GetCurrentItem(), nullptr);
    EXPECT_EQ(spawner->GetSpawnedCount(), 0);
    EXPECT_EQ(CountItems(), 0);
    EXPECT_EQ(engine::ObjectManager().GetNextIDValue(), nextId) << "nothing was made on the level's say-so";
  }
}

}  // namespace
}  // namespace kelvo_test
