// Weapon texts and ratings for the network menus, on the booted race server.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParamsObject.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "platform/engine/services/tools.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

// The weapon parameter database of a later area, as the menus would find it.
class WeaponParamsDouble : public GameObject, public INetWeaponParamsDatabase {
 public:
  static CRTTIGameScript<WeaponParamsDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Counts calls instead of reading anything, so the test can tell how often the menus made and
  // loaded a database.
  void LoadDefinitions() override { ++Loads(); }
  bool FindNetWeaponStats(const std::string& weaponClass, NetWeaponStats& out) override {
    // Any other class fails with the output untouched. The bow in the first test takes this path
    // and ends with rating 0 and its class name as the icon.
    if (weaponClass != "WeaponRifleSharpsNet") return false;
    out.iconName = "sharps";
    out.showsStatistics = true;
    // Index 1 stays unwritten, so the 0 expected of GetSecondStatistic rests on the stats arriving
    // zeroed.
    out.statistics[0] = 7;
    out.statistics[2] = 3;
    out.hasAttack[0] = out.hasAttack[1] = true;
    out.attackValue[0] = 2.5f;
    out.attackValue[1] = 4.0f;
    return true;
  }
  // Static, because the test never holds a pointer to the object the menus make.
  static int& Loads() {
    static int loads = 0;
    return loads;
  }
};
CRTTIGameScript<WeaponParamsDouble> WeaponParamsDouble::s_RTTI("TestNetWeaponParams", 0x2FB64, &NoRTTIFields,
                                                               &GameObject::s_RTTI);

namespace {

class NetWeaponInfoGameTest : public NetFrameworkGameFixture {
 protected:
  // The database is process-wide: one left standing would carry the double or the script table
  // into the next test.
  void TearDown() override {
    ResetNetWeaponParamsDatabase();
    NetFrameworkGameFixture::TearDown();
  }
};

TEST_F(NetWeaponInfoGameTest, WeaponTextsAndRatingsComeFromTheGamesTextsAndTheWeaponDatabase) {
  // The double registers as TestNetWeaponParams, so this entry is what leads a request for
  // WeaponsParams to it.
  names.names["WeaponsParams"] = &WeaponParamsDouble::s_RTTI;
  // The counter outlives a test, so it starts from 0 here to make the final count of 1 meaningful.
  WeaponParamsDouble::Loads() = 0;
  ASSERT_NE(BootQuarry(), nullptr);
  std::wstring text;
  NetWeapon::NetWeaponInfo sharps("WeaponRifleSharpsNet", 2);
  sharps.GetDisplayText(text);
  // The class name ends in Net but the text key does not. Asking the same translator keeps the
  // check independent of the wording.
  const qrv::wstring name = g_pTools->TranslateText("&Name_WeaponRifleSharps&");
  EXPECT_EQ(text, L"2 x " + std::wstring(name.c_str()));
  // The lower attack value gives the better rating: 100 - 10 * 2.5 = 75, while the 4.0 of the
  // other attack would give 60.
  EXPECT_EQ(sharps.GetAttackRating(), 75);
  std::string icon;
  sharps.GetHudIcon(icon);
  EXPECT_EQ(icon, "hud_icon_idle_sharps");
  EXPECT_TRUE(sharps.ShowsStatistics());
  EXPECT_EQ(sharps.GetFirstStatistic(), 7);
  EXPECT_EQ(sharps.GetSecondStatistic(), 0);
  EXPECT_EQ(sharps.GetThirdStatistic(), 3);
  NetWeapon::NetWeaponInfo bow("WeaponBowNet", 1);
  EXPECT_EQ(bow.GetAttackRating(), 0) << "no attacks known";
  bow.GetHudIcon(icon);
  EXPECT_EQ(icon, "WeaponBowNet");
  EXPECT_EQ(WeaponParamsDouble::Loads(), 1) << "made and loaded once for the menus";
}

// The race's network module keeps no weapons table, so the menus make the
// process-wide one from the bundled scripts, once, and the network level's
// start drops it.
TEST_F(NetWeaponInfoGameTest, TheMenusWeaponStatsReadTheProcessWideTableOfTheBundledScripts) {
  // The scripts must be in the test's data directory before the boot and the first request for the
  // table. A missing source or an existing target makes copy_file throw, which fails the test.
  for (const char* file : {"WeaponsParams.scr", "Traces.scr"}) {
    std::filesystem::copy_file(std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix") / file,
                               dir_ / "data" / file);
  }
  ASSERT_NE(BootQuarry(), nullptr);
  INetWeaponParamsDatabase* database = NetWeaponParamsDatabase();
  auto* table = dynamic_cast<WeaponsParamsObject*>(database);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetTable(), nullptr);
  EXPECT_EQ(NetWeaponParamsDatabase(), database) << "made once";
  const WeaponsParams& weapons = *table->GetTable();
  for (const char* name : {"WeaponRifleSharpsNet", "WeaponBowBetaNet", "WeaponPistolVolcanic", "WeaponGatling"}) {
    EXPECT_NE(weapons.FindWeapon(name), nullptr) << name;
  }
  const WeaponDefinition* sharps = weapons.FindWeapon("WeaponRifleSharpsScopeNet");
  ASSERT_NE(sharps, nullptr);
  ASSERT_NE(sharps->ai, nullptr);
  EXPECT_FLOAT_EQ(sharps->ai->m_fFiringDeviation, 3.0f) << "the scope's AI, over the rifle's";
  EXPECT_FLOAT_EQ(sharps->ai->m_fMeleeDamage, 75.0f) << "the rifle kind's default";
  const std::vector<TraceLine>* knife = weapons.FindTraces("AttackKnife");
  ASSERT_NE(knife, nullptr);
  EXPECT_EQ(knife->size(), 2u);
  // The statistics come from the Sharps' own look and the accuracy of its shots.
  NetWeapon::NetWeaponInfo info("WeaponRifleSharpsNet", 1);
  EXPECT_TRUE(info.ShowsStatistics());
  EXPECT_EQ(info.GetFirstStatistic(), 85);
  EXPECT_EQ(info.GetSecondStatistic(), 15);
  EXPECT_EQ(info.GetThirdStatistic(), 90);
  // By the same sum as for the double: 100 - 10 * 1.0 = 90.
  EXPECT_EQ(info.GetAttackRating(), 90) << "the rifle's aimed shot (1.0) is the better of its two";
  // The pointers taken above belong to the dropped table, so nothing reads them after this. The
  // next request must make a new one.
  ResetNetWeaponParamsDatabase();
  EXPECT_NE(NetWeaponParamsDatabase(), nullptr);
}

}  // namespace
}  // namespace kelvo_test
