/*
 * Looks up object property records by class name and compares them with the scripts in a test data
 * folder. The lookups go through one global store, which creates a record on the first request for
 * a class and returns the same one afterwards. The store, the script cache, the engine and
 * g_pTools are all shared state, so the fixture resets them around each test and mounts the folder
 * as a file source. Expected numbers mirror the scripts in that folder, so the two have to be
 * changed together.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

namespace {

// The macro has to expand to a string literal, since the two pieces are joined at compile time.
constexpr const char* kPropertiesFolder = ZX_TEST_DATA_DIR "/properties";

class PropertiesCacheTest : public ::testing::Test {
 protected:
  // The engine is reset before g_pTools is pointed at its tools, and the store is dropped so that
  // the test's first lookup creates it afresh. If the folder can't be mounted, the fatal assert
  // keeps the test body from running.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    ClearScriptCache();
    ResetObjectPropertiesStore();
    ASSERT_TRUE(fs::add_source(kPropertiesFolder, 2));
  }
  // The store and cache go while the engine and g_pTools are still in place; the global pointer is
  // cleared last.
  void TearDown() override {
    ResetObjectPropertiesStore();
    ClearScriptCache();
    fs::rem_source(kPropertiesFolder);
    engine::ResetEngine();
    g_pTools = nullptr;
  }

  // A fatal assert can't be used in a function that returns a value, so a missing record is
  // reported with EXPECT_NE. The static empty record then gives the caller something valid to
  // refer to, and the test goes on to its own comparisons instead of following a null pointer.
  ObjectProperties& Get(const char* className) {
    ObjectProperties* properties = GetObjectPropertiesStore().GetObjectProperties(className);
    EXPECT_NE(properties, nullptr) << className;
    static ObjectProperties empty;
    return properties ? *properties : empty;
  }
};

TEST_F(PropertiesCacheTest, ClassWithoutScriptKeepsDefaultsAndIsCached) {
  ObjectProperties& p = Get("Nobody");
  EXPECT_STREQ(p.m_ClassName.c_str(), "Nobody");
  EXPECT_FLOAT_EQ(p.m_MaxHealth, 500.0f);
  EXPECT_FLOAT_EQ(p.m_MoveSpeed, 250.0f);
  EXPECT_FLOAT_EQ(p.m_SprintMul, 1.33f);
  EXPECT_FLOAT_EQ(p.m_Cash, 1000.0f);
  EXPECT_FLOAT_EQ(p.m_HealthRecoveryStartTime, -1.0f);
  EXPECT_STREQ(p.m_SkinName.c_str(), "default");
  EXPECT_STREQ(p.m_PlayerIcon.c_str(), "Dace");
  EXPECT_TRUE(p.m_MeshFileName.empty());
  EXPECT_EQ(p.m_AlternateFire, 0);
  EXPECT_TRUE(p.m_Slots.empty());
  EXPECT_EQ(GetObjectPropertiesStore().GetClassCount(), 1u);
  // Comparing addresses, not contents, proves that the second lookup returned the cached record.
  EXPECT_EQ(&Get("Nobody"), &p);
}

TEST_F(PropertiesCacheTest, ScalarsFlagsAndTextsFromTheScript) {
  ObjectProperties& p = Get("Soldier");
  EXPECT_FLOAT_EQ(p.m_MaxHealth, 120.0f);
  EXPECT_FLOAT_EQ(p.m_MoveSpeed, 320.0f);  // the later of two spellings wins
  EXPECT_FLOAT_EQ(p.m_SprintMul, 1.5f);
  EXPECT_FLOAT_EQ(p.m_Cash, 250.0f);
  EXPECT_FLOAT_EQ(p.m_SmallSpeed, 200.0f);
  EXPECT_STREQ(p.m_SkinName.c_str(), "desert");
  EXPECT_STREQ(p.m_Name.c_str(), "Sergeant");
  EXPECT_STREQ(p.m_PlayerIcon.c_str(), "Dace");
  EXPECT_EQ(p.m_AlternateFire, 1);
  EXPECT_EQ(p.m_Spurs, 1);  // presence sets the flag whatever it carries
  EXPECT_EQ(p.m_CanKick, 0);
  EXPECT_EQ(p.m_CanSprint, 1);
  EXPECT_EQ(p.m_BulletTime, 0);
}

// The result is 0, not the whole part of the number and not the 500 that a class without a script
// gets.
TEST_F(PropertiesCacheTest, FractionalMaxHealthReadsAsZero) {
  EXPECT_FLOAT_EQ(Get("FloatHealth").m_MaxHealth, 0.0f);
}

TEST_F(PropertiesCacheTest, NetworkLoadout) {
  ObjectProperties& p = Get("Soldier");
  ASSERT_EQ(p.m_NetWeapons.size(), 2u);
  EXPECT_STREQ(p.m_NetWeapons[0].c_str(), "Rifle");
  EXPECT_STREQ(p.m_NetWeapons[1].c_str(), "Pistol");
  EXPECT_TRUE(p.m_NetDefaultWeaponL.empty());
  ASSERT_EQ(p.m_NetAmmo.size(), 2u);
  EXPECT_EQ(p.m_NetAmmo[0].kind, 1);
  EXPECT_EQ(p.m_NetAmmo[0].count, 12);
  EXPECT_EQ(p.m_NetAmmo[1].kind, 5);
  EXPECT_EQ(p.m_NetAmmo[1].count, 3);
}

TEST_F(PropertiesCacheTest, HealthRecoveryOutsideTheTableIsIgnored) {
  ObjectProperties& p = Get("Soldier");
  // The sum over the whole table equals the one expected cell, 2.5, so a value that had landed in
  // another cell would show up here.
  float sum = 0.0f;
  for (const auto& row : p.m_HealthRecoverySpeed) {
    for (float value : row) sum += value;
  }
  EXPECT_FLOAT_EQ(p.m_HealthRecoverySpeed[1][5], 2.5f);
  EXPECT_FLOAT_EQ(sum, 2.5f);
}

TEST_F(PropertiesCacheTest, ColoursFromFloatsAndBytes) {
  ObjectProperties& p = Get("Soldier");
  ASSERT_EQ(p.m_Colors.size(), 2u);
  const vec4 bytes = p.m_Colors.find(1)->value;
  EXPECT_FLOAT_EQ(bytes.x, 1.0f);
  // A byte of 128 gives 128 / 255 = 0.50196, hence the tolerance where the other channels compare
  // directly.
  EXPECT_NEAR(bytes.y, 0.502f, 0.001f);
  EXPECT_FLOAT_EQ(bytes.z, 0.0f);
  EXPECT_FLOAT_EQ(bytes.w, 1.0f);
  const vec4 floats = p.m_Colors.find(2)->value;
  EXPECT_FLOAT_EQ(floats.x, 0.25f);
  EXPECT_FLOAT_EQ(floats.y, 0.5f);
  EXPECT_FLOAT_EQ(floats.z, 0.75f);
  EXPECT_FLOAT_EQ(floats.w, 1.0f);
}

// Slot(2, 0) takes slot 2 out and closes the gap; Slot(9, 0) adds nothing;
// Slot(1, 6) changes slot 1 in place.
TEST_F(PropertiesCacheTest, SlotsAndAmmoCountersAddChangeAndRemove) {
  ObjectProperties& p = Get("Soldier");
  ASSERT_EQ(p.m_Slots.size(), 2u);
  EXPECT_EQ(p.m_Slots[0].slot, 1);
  EXPECT_EQ(p.m_Slots[0].value, 6);
  // Slot 3 sits at index 1: the list is packed, and an entry is known by its slot field, not by
  // its position.
  EXPECT_EQ(p.m_Slots[1].slot, 3);
  EXPECT_EQ(p.m_Slots[1].value, 5);

  ASSERT_EQ(p.m_AmmoCounters.size(), 2u);
  EXPECT_EQ(p.m_AmmoCounters[0].counter, 1);
  EXPECT_EQ(p.m_AmmoCounters[0].amount, 30);
  EXPECT_EQ(p.m_AmmoCounters[0].threshold, 5);
  EXPECT_EQ(p.m_AmmoCounters[1].counter, 3);
  EXPECT_EQ(p.m_AmmoCounters[1].threshold, 7);

  ASSERT_EQ(p.m_CanNotUseWeapon.size(), 2u);
  // 4 comes before 2, so the list is not sorted by number.
  EXPECT_EQ(p.m_CanNotUseWeapon[0], 4);
  EXPECT_EQ(p.m_CanNotUseWeapon[1], 2);
}

TEST_F(PropertiesCacheTest, ClassScriptStandsInForMissingOrBrokenPropertiesScript) {
  // Both speeds differ from the default of 250, which proves that a script was really read in each
  // case.
  EXPECT_FLOAT_EQ(Get("Ranger").m_MoveSpeed, 400.0f);
  EXPECT_FLOAT_EQ(Get("Broken").m_MoveSpeed, 99.0f);
}

TEST_F(PropertiesCacheTest, NamesDifferingInCaseShareTheFirstRecord) {
  ObjectProperties& first = Get("SOLDIER");
  ObjectProperties& second = Get("soldier");
  EXPECT_EQ(&first, &second);
  // The record keeps the spelling of the first request, and the later one doesn't rename it. The
  // health of 120 is the Soldier script's, so finding the script ignores case too.
  EXPECT_STREQ(second.m_ClassName.c_str(), "SOLDIER");
  EXPECT_FLOAT_EQ(second.m_MaxHealth, 120.0f);
  EXPECT_EQ(GetObjectPropertiesStore().GetClassCount(), 1u);
}

// A record is read once: a script emptied from the cache afterwards is not
// read again for the same class.
TEST_F(PropertiesCacheTest, RecordsAreNeverReloaded) {
  ObjectProperties& p = Get("Soldier");
  // The value is changed through the reference to mark the record. The script says 320, so a
  // second reading would bring that number back in place of 1.
  p.m_MoveSpeed = 1.0f;
  ClearScriptCache();
  EXPECT_FLOAT_EQ(Get("Soldier").m_MoveSpeed, 1.0f);
}

// Each of these would resolve to a readable script if it were glued into a path.
TEST_F(PropertiesCacheTest, NamesThatWouldLeaveTheFolderAreRefused) {
  ObjectPropertiesStore& store = GetObjectPropertiesStore();
  // The element type is spelled out because a list mixing string literals with nullptr can't be
  // deduced.
  for (const char* name : std::initializer_list<const char*>{"sub/Hidden", "sub\\Hidden", "sub/../Soldier", "..Soldier", "Soldier..", "", nullptr}) {
    EXPECT_EQ(store.GetObjectProperties(name), nullptr) << (name ? name : "(null)");
  }
  // A refused name leaves neither a record in the store nor an entry in the script cache. The
  // plain name afterwards shows that the store still works and that the refusals were due to the
  // names.
  EXPECT_EQ(store.GetClassCount(), 0u);
  EXPECT_EQ(GetScriptCacheEntryCount(), 0u);
  EXPECT_NE(store.GetObjectProperties("Soldier"), nullptr);
}

TEST_F(PropertiesCacheTest, CreationTellsTheEngineTheAnimationFolders) {
  // SetUp has dropped the store, so the first call below creates it and the second finds it.
  // Clearing the log just before leaves only what creation reports, which is why exactly one entry
  // is expected.
  engine::HostCallLog().Clear();
  GetObjectPropertiesStore();
  GetObjectPropertiesStore();
  ASSERT_EQ(engine::HostCallLog().Entries().size(), 1u);
  EXPECT_EQ(engine::HostCallLog().Entries()[0], "SetAnimationFolders data/player/ animations/");
  EXPECT_EQ(engine::Tools().GetPlayerDataFolder(), "data/player/");
  EXPECT_EQ(engine::Tools().GetAnimationFolder(), "animations/");
}

}  // namespace
