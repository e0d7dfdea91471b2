// The thrown explosive's handling as the weapon script gives it: a body with
// only its fuse length keeps the fuse noise's defaults, the keys are matched
// in their own letter case (another spelling goes to the plain logic's
// reader), and the slots and statistics type it has of its own.

#include <gtest/gtest.h>

#include <vector>

#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogicExplosive.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {

// A stick of the thrown explosives, as the explosive classes will make one.
class TestExplosive : public WeaponExplosive {
 public:
  static CRTTIGameScript<TestExplosive> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
// The record names the WeaponExplosive record as its parent and adds no fields of its own, so a
// stick counts as a WeaponExplosive wherever the type chain is walked.
CRTTIGameScript<TestExplosive> TestExplosive::s_RTTI("TestExplosive", 0x2F5EE, &NoRTTIFields,
                                                     &WeaponExplosive::s_RTTI);

namespace {

// Three logics are read from one script: one giving only its fuse length, one giving every fuse
// key, and one with a misspelt key and an unknown attack. Each is then checked field by field.
TEST_F(WeaponsParamsTest, AnExplosiveLogicReadsItsFuseKeysInTheirOwnCaseAndResolvesItsExplodeAttack) {
  Load(R"(sub main() {
    Param("WpnAttackExplode", "StickBlast", "") { }
    Param("WpnLogicExplosive", "FuseOnly", "") {
      ExplodeTime(4.5);
    }
    Param("WpnLogicExplosive", "Loud", "") {
      ExplodeTime(2.0);
      FuseFireNoise(600.0);
      FuseFireNoiseType(3);
      FuseFireNoiseUpdateTime(0.25);
      AttackExplodeClass("StickBlast");
    }
    Param("WpnLogicExplosive", "OtherCase", "") {
      explodetime(9.0);
      AttackExplodeClass("NoSuchAttack");
    }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  const auto* fuseOnly = Component<WpnLogicExplosive>("FuseOnly");
  ASSERT_NE(fuseOnly, nullptr);
  EXPECT_FLOAT_EQ(fuseOnly->m_fExplodeTime, 4.5f);
  // This and the next two values are the defaults 1000, 0.5 and 5. They must differ from the
  // numbers given in Loud, or the test could not tell a default from a value that was read.
  EXPECT_FLOAT_EQ(fuseOnly->m_fFuseFireNoise, 1000.0f);
  EXPECT_FLOAT_EQ(fuseOnly->m_fFuseFireNoiseUpdateTime, 0.5f);
  EXPECT_EQ(fuseOnly->m_iFuseFireNoiseType, 5);
  EXPECT_EQ(fuseOnly->m_eWeaponTypeForStat, kStatsExplosive);
  EXPECT_EQ(fuseOnly->m_InventorySlotsThatThisItemFits, (std::vector<int>{4, 10}));

  const auto* loud = Component<WpnLogicExplosive>("Loud");
  ASSERT_NE(loud, nullptr);
  EXPECT_FLOAT_EQ(loud->m_fExplodeTime, 2.0f);
  EXPECT_FLOAT_EQ(loud->m_fFuseFireNoise, 600.0f);
  EXPECT_EQ(loud->m_iFuseFireNoiseType, 3);
  EXPECT_FLOAT_EQ(loud->m_fFuseFireNoiseUpdateTime, 0.25f);
  // Comparing pointers shows that the name in AttackExplodeClass was resolved to the very attack
  // component the same script declares, not to a copy or a default.
  EXPECT_EQ(loud->GetExplodeAttack(), Component<WpnAttackExplode>("StickBlast"));
  EXPECT_EQ(loud->GetParamGroupName(), qrv::string("WpnLogicExplosive"));

  const auto* other = Component<WpnLogicExplosive>("OtherCase");
  ASSERT_NE(other, nullptr);
  // The script asked for 9.0 under the lower-case key, yet the default of 3.0 stands.
  EXPECT_FLOAT_EQ(other->m_fExplodeTime, 3.0f) << "explodetime is no fuse key";
  EXPECT_NE(other->GetExplodeAttack(), Component<WpnAttackExplode>("StickBlast"))
      << "a name of no attack falls back to the module's own";
}

class WeaponExplosiveTest : public WeaponsParamsTest {
 protected:
  // The settings are installed and initialised before the script is loaded, and the database
  // pointer is taken after it, so weapons made later find their definitions in the loaded table.
  void SetUp() override {
    WeaponsParamsTest::SetUp();
    g_pSettings = &settings;
    settings.Init();
    Load(R"(sub main() {
      Param("WpnLogicExplosive", "StickLogic", "") { ExplodeTime(3.0); }
      Param("WpnLogicFire", "PistolLogic", "") { }
      Weapon("", "Stick", "") { WpnLogicName("StickLogic"); }
      Weapon("", "Pistol", "") { WpnLogicName("PistolLogic"); }
    })");
    module->database = table.get();
  }
  // Both raw pointers are cleared before the base fixture tears down, because the settings object
  // and the table belong to this test and must not stay reachable after it.
  void TearDown() override {
    module->database = nullptr;
    g_pSettings = nullptr;
    WeaponsParamsTest::TearDown();
  }
  // The name is set before OnCreate, so that the weapon already knows which definition is its own
  // when it is created.
  TestExplosive* Explosive(const char* weaponName) {
    auto* weapon = Make<TestExplosive>(weaponName);
    weapon->SetWeaponName(weaponName);
    weapon->OnCreate();
    return weapon;
  }
  input_test::TestSettings settings;
};

TEST_F(WeaponExplosiveTest, TheTimeToExplosionIsSetOnlyWhileTheFuseBurnsAndWithinTheLogicsFuse) {
  TestExplosive* stick = Explosive("Stick");
  ASSERT_EQ(WeaponExplosive::GetExplosiveLogic(stick), Component<WpnLogicExplosive>("StickLogic"));
  // The time is written directly to the field to give a known start that the refused call must
  // leave alone.
  stick->m_TimeToExplosion = 1.5f;
  WeaponExplosive::SetTimeToExplosion(stick, 2.0f);
  EXPECT_FLOAT_EQ(stick->m_TimeToExplosion, 1.5f) << "an unlit fuse keeps its time";
  stick->m_ReplFuseState = WeaponExplosive::kFuseBurning;
  // With a fuse of 3.0 the time is clamped to the range 0 to 3: -2 is raised to 0, 99 is cut to 3,
  // and 1.25 passes unchanged.
  const struct Case {
    float asked;
    float kept;
  } cases[] = {{-2.0f, 0.0f}, {99.0f, 3.0f}, {1.25f, 1.25f}};
  for (const Case& c : cases) {
    WeaponExplosive::SetTimeToExplosion(stick, c.asked);
    EXPECT_FLOAT_EQ(stick->m_TimeToExplosion, c.kept) << c.asked;
  }
  TestExplosive* pistol = Explosive("Pistol");
  EXPECT_EQ(WeaponExplosive::GetExplosiveLogic(pistol), nullptr) << "a firearm's logic is no explosive's";
  pistol->m_ReplFuseState = WeaponExplosive::kFuseBurning;
  WeaponExplosive::SetTimeToExplosion(pistol, 2.0f);
  // The fuse burns and 2.0 was asked for, but without an explosive logic there is no fuse length
  // to measure against, so the time reads zero.
  EXPECT_FLOAT_EQ(pistol->m_TimeToExplosion, 0.0f);
}

}  // namespace
}  // namespace rorirur_test
