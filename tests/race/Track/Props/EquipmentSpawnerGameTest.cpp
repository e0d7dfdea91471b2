// Equipment spawners on a booted race level: an item at once, the next one
// an interval after the last was taken, the limit, the switch, the class
// names that must create nothing, the level's precache of the item class,
// and riding a moving platform with the items put out on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/save/save_manager.h"
#include "race/Track/Props/EquipmentSpawner.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// A moving platform as the action framework's wagons and boats will be: it
// keeps its riders and, as it moves, tells each to follow.
class TestWagon : public ModelObject, public iact_Platform {
 public:
  static CRTTIGameScript<TestWagon> s_RTTI;
  // The platform interface is registered with the class, so the wagon is known as a platform and
  // not just as a model.
  static void RegisterFields() {
    RTTIFields<TestWagon> fields(s_RTTI);
    fields.Interface(iact_Platform::s_RTTI);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Any earlier entry is removed before the new one is added. A rider mounted twice is therefore
  // listed once, at the end, and detaching one that is not aboard changes nothing.
  void SetMounted(iact_PlatformMountedObject* mounted, bool attach, bool updateFromPlatform) override {
    (void)updateFromPlatform;
    riders.erase(std::remove(riders.begin(), riders.end(), mounted), riders.end());
    if (attach) riders.push_back(mounted);
  }
  ModelObject* GetModel() override { return this; }
  IGSObject* GetPlatformObject() override { return this; }
  void GetVelocity(vec3& out) const override { out = vec3(); }
  bool AreAllMounted(const std::vector<iact_PlatformMountedObject*>& objects) const override {
    return objects.empty();
  }
  // The wagon moves first and then tells its riders, since they work out their place from where it
  // is now. A rider must not mount or leave during UpdateOnPlatform: that would change the list
  // while it is being walked.
  void MoveTo(const vec3& position, const vec3& forward) {
    FromUpForwardPos(vec3(0, 1, 0), forward, position);
    for (iact_PlatformMountedObject* rider : riders) rider->UpdateOnPlatform();
  }
  // The pointers are not owned. A rider has to be detached through SetMounted before it goes away,
  // or the next MoveTo would call into a dead object.
  std::vector<iact_PlatformMountedObject*> riders;
};
// Level texts create the wagon by this name, and its parent class is ModelObject.
CRTTIGameScript<TestWagon> TestWagon::s_RTTI("TestWagon", 0x2FB20, &TestWagon::RegisterFields, &ModelObject::s_RTTI);

// Boots a flat level with one spawner called Crate and lets the tests take its items. Fields that
// a test does not give keep the spawner's defaults, which the first test relies on for the 20 s
// interval and the limit of ten.
class EquipmentSpawnerGameTest : public RaceCarFixture {
 protected:
  // The first string goes inside the spawner's braces as its fields, the second after them as
  // further objects. Null means that the boot failed or the level holds no spawner.
  EquipmentSpawner* BootSpawner(const std::string& fields, const std::string& extra = "") {
    const std::string level =
        "object(\"EquipmentSpawner\", \"Crate\") {\n  position([3000, 50, 3000])\n" + fields + "}\n" + extra;
    if (!BootRace(1, FlatTerrain(10000.0f) + level)) return nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      if (auto* found = dynamic_cast<EquipmentSpawner*>(object)) return found;
    }
    return nullptr;
  }
  // The item is picked up: it tells its spawner as every pick-up does.
  static void Take(EquipmentSpawner* spawner) {
    // An ASSERT in a helper only leaves the helper. If no item is out, the failure is recorded and
    // the calling test goes on.
    ASSERT_NE(spawner->GetCurrentItem(), nullptr);
    spawner->GetCurrentItem()->ReleaseFromSpawner();
  }
  // Counts each inventory item in the level, whoever made it, so an item left behind by a resource
  // query shows up here.
  static int CountItems() {
    int n = 0;
    for (IGSObject* object : Module()->GetObjects()) n += dynamic_cast<InvObject*>(object) ? 1 : 0;
    return n;
  }
};

TEST_F(EquipmentSpawnerGameTest, AnItemAtOnceTheNextAnIntervalAfterTheLastIsTakenAndNoneAfterTheTenth) {
  EquipmentSpawner* spawner = BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n");
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  ASSERT_NE(spawner->GetCurrentItem(), nullptr) << "the first at once";
  EXPECT_EQ(spawner->GetCurrentItem()->GetWorldPosition(), spawner->GetWorldPosition());
  EXPECT_FALSE(spawner->IsRenderingEnabled());
  Take(spawner);
  // 19.5 s and then 0.6 s more bracket the 20 s interval, which runs from the moment the item was
  // taken.
  Seconds(19.5);
  EXPECT_EQ(spawner->GetCurrentItem(), nullptr);
  Seconds(0.6);
  ASSERT_NE(spawner->GetCurrentItem(), nullptr) << "20 s after the first was taken";
  EXPECT_EQ(spawner->GetSpawnedCount(), 2);
  // Longer than an interval, yet nothing comes: the wait for the next item does not begin while
  // the last one is still out.
  Seconds(30.0);
  EXPECT_EQ(spawner->GetSpawnedCount(), 2) << "an item nobody takes blocks the next";
  // Two items have been put out so far, and eight rounds of taking and waiting bring the count to
  // ten.
  for (int i = 2; i < 10; ++i) {
    Take(spawner);
    Seconds(20.1);
  }
  EXPECT_EQ(spawner->GetSpawnedCount(), 10);
  // The spawner switches itself off as the tenth item comes out, while that item is still there to
  // be taken.
  EXPECT_FALSE(spawner->IsEnabled());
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
  // With a limit of 0 the first item still comes, since the count is already 1 when it is
  // compared; a limit of 1 therefore ends the same way. With -1 the first item and one after each
  // of 12 takes make 13.
  const Case cases[] = {{0, 3, 1, false}, {1, 3, 1, false}, {-1, 12, 13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // The first case uses the level set-up the framework already did. Each later one tears the
    // fixture down and sets it up again, so no count carries over.
    if (&c != cases) TearDown(), SetUp();
    EquipmentSpawner* spawner =
        BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n  float(\"m_SpawnInterval\", 2)\n  int(\"m_MaxSpawnedCount\", " +
                    std::to_string(c.limit) + ")\n");
    ASSERT_NE(spawner, nullptr);
    Frames(1);
    for (int i = 0; i < c.takes; ++i) {
      // Once a limited spawner has stopped there is nothing left to take, and the remaining rounds
      // only let time pass.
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
  // Switched off while the item is still out, so the taking and the whole wait fall into the
  // disabled time.
  spawner->Disable();
  Take(spawner);
  Seconds(45.0);
  EXPECT_EQ(spawner->GetCurrentItem(), nullptr);
  spawner->Enable();
  // The 20 s since the taking have long passed, so enabling does not start a new interval: the
  // item comes within about a second.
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
  // The saved state thus differs from a fresh spawner in all three respects: a count of 2,
  // switched off, and an item out.
  spawner->Disable();
  SgMemory image;
  // The fresh level is only filled with the saved state by LoadGame below, so the spawner is
  // looked up after that.
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  EquipmentSpawner* loaded = nullptr;
  for (IGSObject* object : fresh->GetObjects()) {
    if (auto* found = dynamic_cast<EquipmentSpawner*>(object)) loaded = found;
  }
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetSpawnedCount(), 2);
  EXPECT_FALSE(loaded->IsEnabled());
  ASSERT_NE(loaded->GetCurrentItem(), nullptr) << "the item out is its own again";
  // Taking the loaded item checks the link in the other direction: the item must know its spawner
  // again, not only the spawner its item.
  loaded->GetCurrentItem()->ReleaseFromSpawner();
  EXPECT_EQ(loaded->GetCurrentItem(), nullptr) << "and tells it when taken";
  // The controller outlives this test, so the save manager is taken out of it before the level is
  // unloaded.
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(EquipmentSpawnerGameTest, AClassNameThatIsNoInventoryItemCreatesNothingAtAll) {
  // A real class that is no inventory item, a name that belongs to no class though it begins like
  // a valid one, and no name at all.
  for (const char* name : {"ModelObject", "AmmoNoSuchClass", ""}) {
    SCOPED_TRACE(name);
    // ModelObject comes first and uses the fixture as it was set up; the other names start again
    // from a new one.
    if (std::string(name) != "ModelObject") TearDown(), SetUp();
    EquipmentSpawner* spawner = BootSpawner(std::string("  text(\"m_ObjectClassName\", \"") + name + "\")\n");
    ASSERT_NE(spawner, nullptr);
    Frames(1);
    // Every object made takes the next id: none may be made for the name,
    // not even one thrown away at once.
    const int nextId = engine::ObjectManager().GetNextIDValue();
    // Longer than the 20 s interval, so both an attempt at the start and one after an interval
    // would have shown.
    Seconds(25.0);
    EXPECT_EQ(spawner->GetCurrentItem(), nullptr);
    EXPECT_EQ(spawner->GetSpawnedCount(), 0);
    EXPECT_EQ(CountItems(), 0);
    EXPECT_EQ(engine::ObjectManager().GetNextIDValue(), nextId) << "nothing was made on the level's say-so";
  }
}

TEST_F(EquipmentSpawnerGameTest, TheLevelsPrecacheListsTheItemClassAndEachQueryLeavesNoListingItemBehind) {
  EquipmentSpawner* spawner = BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n");
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  ASSERT_GE(engine::LevelServices().levelPrecaches, 1);
  const std::vector<std::string>& precached = engine::LevelServices().lastPrecacheResources;
  EXPECT_NE(std::find(precached.begin(), precached.end(), "Data/Sounds/PickupAmmo.wav"), precached.end())
      << "an ammunition pick-up's sound comes with the level";
  // Only the skin suffix is looked for, so the test does not depend on the mesh's file name.
  EXPECT_TRUE(std::any_of(precached.begin(), precached.end(),
                          [](const std::string& entry) { return entry.find(";skins=default,open") != std::string::npos; }))
      << "and its mesh with both skins";
  EXPECT_EQ(CountItems(), 1) << "only the item put out";
  // Repeated, because an item made to answer a query and left in the level would add one to the
  // count each time.
  for (int query = 0; query < 3; ++query) {
    qrv::vector<qrv::string> resources;
    spawner->GetResourcesUsed(resources);
    EXPECT_FALSE(resources.empty());
  }
  EXPECT_EQ(CountItems(), 1) << "three queries, no item more";
  // A class that is no inventory item is never made to be asked.
  spawner->m_ObjectClassName = "ModelObject";
  // An unchanged next id shows that not even a short-lived object was made, which counting the
  // items alone would miss.
  const int nextId = engine::ObjectManager().GetNextIDValue();
  qrv::vector<qrv::string> resources;
  spawner->GetResourcesUsed(resources);
  EXPECT_TRUE(resources.empty());
  EXPECT_EQ(engine::ObjectManager().GetNextIDValue(), nextId);
}

TEST_F(EquipmentSpawnerGameTest, AMountedSpawnerRidesItsPlatformElementAndMountsEachItemThereAtItsPlace) {
  const std::string wagon =
      "object(\"TestWagon\", \"Wagon\") {\n  text(\"m_sMeshName\", \"wagon.msh\")\n  position([2000, 0, 3000])\n}\n";
  EquipmentSpawner* spawner =
      BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n  float(\"m_SpawnInterval\", 2)\n", wagon);
  ASSERT_NE(spawner, nullptr);
  auto* platform = dynamic_cast<TestWagon*>(Module()->GetObjectByName("Wagon"));
  ASSERT_NE(platform, nullptr);
  Frames(1);
  // The first item came out before the mounting. It is taken so that the next one is made while
  // the spawner is on the deck.
  Take(spawner);
  spawner->MountOnPlatform(platform, "deck", true, true);
  EXPECT_EQ(spawner->GetPlatform(), platform);
  EXPECT_EQ(spawner->GetMountedObject(), spawner);
  EXPECT_EQ(platform->riders, std::vector<iact_PlatformMountedObject*>{spawner});
  // The spawner leaves its own place at (3000, 50, 3000). With the wagon at (2000, 0, 3000), the
  // deck lies 100 above it and 300 ahead.
  EXPECT_NEAR((spawner->GetWorldPosition() - vec3(2000, 100, 3300)).Length(), 0.0f, 0.01f) << "stood on the deck";
  Seconds(2.1);
  InvObject* item = spawner->GetCurrentItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->HasSpawnedMark());
  EXPECT_EQ(item->GetPlatform(), platform) << "the item rides the same wagon";
  ASSERT_EQ(platform->riders.size(), 2u);
  // The wagon rolls on and turns a quarter: both stay on the deck, facing its way.
  platform->MoveTo(vec3(6000, 0, 3000), vec3(1, 0, 0));
  // Computed from the wagon's element after the turn, and kept as a copy, so it still holds this
  // place when the wagon has moved on.
  const vec3 deck = platform->GetElementWorldPos(platform->GetElementID("deck"));
  // Both are viewed as ControlObject, so one loop can check the place and the direction of spawner
  // and item alike.
  for (ControlObject* rider : {static_cast<ControlObject*>(spawner), static_cast<ControlObject*>(item)}) {
    EXPECT_NEAR((rider->GetWorldPosition() - deck).Length(), 0.0f, 0.05f);
    EXPECT_NEAR((rider->GetForwardVector() - vec3(1, 0, 0)).Length(), 0.0f, 0.001f);
  }
  // Mounted on nothing, the spawner leaves the wagon and stays where it was.
  spawner->MountOnPlatform(nullptr, "", true, false);
  EXPECT_EQ(spawner->GetPlatform(), nullptr);
  // Only the spawner has left; the item it put out is mounted in its own right and stays aboard.
  EXPECT_EQ(platform->riders, std::vector<iact_PlatformMountedObject*>{item});
  platform->MoveTo(vec3(9000, 0, 3000), vec3(1, 0, 0));
  // The wagon has gone another 3000 along x, and the spawner must still be where the deck was
  // before.
  EXPECT_NEAR((spawner->GetWorldPosition() - deck).Length(), 0.0f, 0.05f);
}

TEST_F(EquipmentSpawnerGameTest, ThePlatformMountingComesBackInAFreshLevel) {
  const std::string wagon =
      "object(\"TestWagon\", \"Wagon\") {\n  text(\"m_sMeshName\", \"wagon.msh\")\n  position([2000, 0, 3000])\n}\n";
  EquipmentSpawner* spawner = BootSpawner("  text(\"m_ObjectClassName\", \"Ammo\")\n", wagon);
  ASSERT_NE(spawner, nullptr);
  Frames(1);
  spawner->MountOnPlatform(dynamic_cast<TestWagon*>(Module()->GetObjectByName("Wagon")), "deck", true, true);
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<EquipmentSpawner*>(fresh->GetObjectByName("Crate"));
  auto* platform = dynamic_cast<TestWagon*>(fresh->GetObjectByName("Wagon"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(platform, nullptr);
  // It must be the wagon of the fresh level, found again in the load, and not the one that was
  // saved.
  EXPECT_EQ(loaded->GetPlatform(), platform);
  // It follows the loaded wagon from the place it kept.
  platform->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(2500, 0, 3000));
  loaded->UpdateOnPlatform();
  EXPECT_NEAR((loaded->GetWorldPosition() - vec3(2500, 100, 3300)).Length(), 0.0f, 0.05f);
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
