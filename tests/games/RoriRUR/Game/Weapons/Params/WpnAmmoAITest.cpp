#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {
namespace {

TEST_F(WeaponsParamsTest, AmmunitionTakesItsKindsDefaultsAndTheScriptsValues) {
  WriteDataFile("Data/Sounds/weapon/Sig550/Sig550_Reload.wav", "x");
  WriteDataFile("Data/Sounds/Shells/Shell_1.wav", "x");
  WriteDataFile("ReloadClick.ogg", "x");
  Load(R"(sub main() {
    Param("WpnAmmo", "Plain", "") { }
    Param("WpnAmmoRifle", "Rifle", "") { }
    Param("WpnAmmoStationary", "Gatling", "") { }
    Param("WpnAmmo", "Zero", "") { Capacity(0); Type(3); }
    Param("WpnAmmo", "Negative", "") { Capacity(-3); type(1); }
    Param("WpnAmmo", "Sounds", "") {
      SBReload("ReloadClick");
      SBUnload("Data/Sounds/Shells/Shell");
      SBReloadEnd("");
    }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  const struct Case {
    const char* name;
    int type;
    int capacity;
  } cases[] = {{"Plain", 5, 0}, {"Rifle", 0, 0}, {"Gatling", 8, 100}, {"Zero", 3, 0}, {"Negative", 5, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WpnAmmo* ammo = Component<WpnAmmo>(c.name);
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->GetAmmoType(), c.type);
    EXPECT_EQ(ammo->m_iCapacity, c.capacity);
  }
  // The stationary gun's reload starts with its own sound, played closer.
  const WpnAmmo* gatling = Component<WpnAmmo>("Gatling");
  EXPECT_EQ(gatling->m_cSBReloadBegin.GetDistance(), 150.0f);
  std::vector<std::string> files;
  gatling->m_cSBReloadBegin.AddFileNames(files);
  EXPECT_EQ(files, std::vector<std::string>{"Data/Sounds/weapon/Sig550/Sig550_Reload.wav"});
  EXPECT_TRUE(gatling->m_cSBReload.IsEmpty());
  // A path without a separator names a single file; an empty text keeps the set.
  const WpnAmmo* sounds = Component<WpnAmmo>("Sounds");
  files.clear();
  sounds->m_cSBReload.AddFileNames(files);
  sounds->m_cSBUnload.AddFileNames(files);
  EXPECT_EQ(files, (std::vector<std::string>{"ReloadClick.ogg", "Data/Sounds/Shells/Shell_1.wav"}));
  EXPECT_EQ(sounds->m_cSBReloadEnd.GetSet(), nullptr);
}

// The stationary type stands outside the named types: every table of them
// answers "none" for it and for anything else past the ends.
TEST(AmmoTypeNameTest, NamesOnlyTheNamedTypes) {
  const std::pair<int, const char*> cases[] = {{0, "_RifleBullet"}, {5, "_Unlimited"}, {7, "_Knife"},
                                               {kAmmoStationary, nullptr}, {-1, nullptr}, {1 << 20, nullptr}};
  for (const auto& [type, name] : cases) {
    SCOPED_TRACE(type);
    if (name) {
      EXPECT_STREQ(AmmoTypeName(type), name);
    } else {
      EXPECT_EQ(AmmoTypeName(type), nullptr);
    }
  }
}

TEST_F(WeaponsParamsTest, AIComponentsKeepTheirKindsDefaultsForKeysTheScriptLeavesOut) {
  Load(R"(sub main() {
    Param("WpnAI", "Plain", "") { }
    Param("WpnAIRifle", "Rifle", "") { Special(true); }
    Param("WpnAIStationary", "Gatling", "") { FiringDeviation(4.5); firingdeviation(9.0); }
    Param("WpnAI", "Typed", "") { MeleeDamage(30); DamageMult(); }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  const struct Case {
    const char* name;
    float values[7];
    bool special;
  } cases[] = {
      {"Plain", {0.0f, 0.0f, 0.0f, 0.7f, 1.0f, 1.0f, 2.0f}, false},
      {"Rifle", {135.0f, 75.0f, 450.0f, 0.7f, 1.0f, 1.0f, 7.0f}, true},
      // Only its own key is read; a key in other letter case is ignored.
      {"Gatling", {135.0f, 85.0f, 450.0f, 0.9f, 0.1f, 0.3f, 4.5f}, false},
      // An int where a float belongs, or no value at all, reads as 0.
      {"Typed", {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WpnAI* ai = Component<WpnAI>(c.name);
    ASSERT_NE(ai, nullptr);
    const float read[] = {ai->m_fMeleeAttackRange, ai->m_fMeleeDamage,           ai->m_fMeleeSpeed,
                          ai->m_fDamageMult,       ai->m_fSingleFireDelay,       ai->m_fRandomSingleFireDelay,
                          ai->m_fFiringDeviation};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(read[i], c.values[i]) << "value " << i;
    EXPECT_EQ(ai->m_Special, c.special);
  }
  EXPECT_NE(log_.find("[ERROR PARSER] Not a float param"), std::string::npos) << log_;
  EXPECT_NE(log_.find("get_float invalid param"), std::string::npos) << log_;
  // The stationary kind is registered under WpnAI, not under the rifle.
  EXPECT_EQ(WpnAIStationary::s_RTTI.GetBaseClass(), &WpnAI::s_RTTI);
  EXPECT_NE(dynamic_cast<WpnAIRifle*>(table->FindParam("Gatling")), nullptr);
}

}  // namespace
}  // namespace rorirur_test
