// A race hosted on the Frontier from the command line reads the weapon
// scripts into the game's process-wide table, once, as its level starts:
// the table the network menus read stands there for the race too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParamsObject.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "tests/race/Network/HostedFrontierFixture.h"

namespace net_weapons_table_test {
namespace {

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

using NetWeaponsTableGameTest = hosted_frontier_test::HostedFrontierFixture;

TEST_F(NetWeaponsTableGameTest, AFrontierHostedFromTheCommandLineReadsBothWeaponScriptsOnce) {
  IGame* created = Boot("--wd -server -level Frontier -port 0");
  ASSERT_NE(created, nullptr);
  for (int frame = 0; frame < 600 && !g_BrimelGameState.activeGameModule; ++frame) {
    engine::FrameLoop().RunFrame(created);
  }
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr) << "the Frontier was never hosted";
  engine::FrameLoop().RunFrames(120, created);

  EXPECT_EQ(Occurrences(log_, "[WeaponsParams] Traces.scr read, WeaponsParams.scr read"), 1u) << log_;
  // What the menus ask for is that very table, not one read again.
  auto* table = dynamic_cast<WeaponsParamsObject*>(NetWeaponParamsDatabase());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetTable(), nullptr);
  EXPECT_EQ(dynamic_cast<WeaponsParamsObject*>(NetWeaponParamsDatabase()), table);
  EXPECT_EQ(Occurrences(log_, "[WeaponsParams]"), 1u);
  // Our scripts' own names: a network rifle, the rifle's ammunition, the
  // knife's melee lines.
  const WeaponsParams& read = *table->GetTable();
  EXPECT_NE(read.FindWeapon("WeaponRifleWinchesterNet"), nullptr);
  EXPECT_NE(read.FindParam("AmmoRifle"), nullptr);
  EXPECT_FALSE(read.Traces().empty());
}

// The network menus ask the process-wide table for a weapon's statistics:
// the icon and three ratings of its look, and the accuracy of its two fire
// attacks, all from our weapon script.
TEST_F(NetWeaponsTableGameTest, TheMenusReadAWeaponsIconRatingsAndAttacksFromOurScript) {
  IGame* created = HostFrontier();
  ASSERT_NE(created, nullptr) << "the Frontier was never hosted";
  engine::FrameLoop().RunFrames(60, created);
  INetWeaponParamsDatabase* database = NetWeaponParamsDatabase();
  ASSERT_NE(database, nullptr);
  NetWeaponStats stats;
  ASSERT_TRUE(database->FindNetWeaponStats("WeaponRifleWinchesterNet", stats));
  EXPECT_EQ(stats.iconName, "Winchester");
  EXPECT_TRUE(stats.showsStatistics);
  // Fire power and rate of fire of the Winchester's own look, the range of the rifle's.
  EXPECT_EQ(stats.statistics[0], 55);
  EXPECT_EQ(stats.statistics[1], 70);
  EXPECT_EQ(stats.statistics[2], 70);
  EXPECT_TRUE(stats.hasAttack[0]);
  EXPECT_TRUE(stats.hasAttack[1]);
  EXPECT_FLOAT_EQ(stats.attackValue[0], 2.5f);
  EXPECT_FLOAT_EQ(stats.attackValue[1], 4.0f);
  NetWeapon::NetWeaponInfo winchester("WeaponRifleWinchesterNet", 1);
  std::string icon;
  winchester.GetHudIcon(icon);
  EXPECT_EQ(icon, "hud_icon_idle_Winchester");
  EXPECT_EQ(winchester.GetAttackRating(), 75);
  // The bow has one fire attack (accuracy 2); the missing one counts as 10.
  ASSERT_TRUE(database->FindNetWeaponStats("WeaponBowNet", stats));
  EXPECT_TRUE(stats.hasAttack[0]);
  EXPECT_FALSE(stats.hasAttack[1]);
  EXPECT_EQ(NetWeapon::NetWeaponInfo("WeaponBowNet", 1).GetAttackRating(), 80);
  EXPECT_FALSE(database->FindNetWeaponStats("WeaponNobodyMade", stats));
}

// The server's precache list names every network weapon's mesh with its
// skins, from the same table.
TEST_F(NetWeaponsTableGameTest, TheServersPrecacheListsTheWeaponMeshesWithTheirSkins) {
  IGame* created = HostFrontier();
  ASSERT_NE(created, nullptr) << "the Frontier was never hosted";
  engine::FrameLoop().RunFrames(60, created);
  auto* module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  ASSERT_NE(module, nullptr);
  std::vector<std::string> list;
  module->GetResourcesUsed(list);
  for (const char* line : {"frontier_rifle.msh;skins=Empty", "frontier_rifle.msh;skins=Loaded",
                           "frontier_rifle.msh;skins=default", "frontier_rifle.msh;skins=null",
                           "frontier_pistol.msh;skins=Default", "frontier_dynamite.msh;skins=null"}) {
    EXPECT_NE(std::find(list.begin(), list.end(), line), list.end()) << line;
  }
  EXPECT_EQ(std::count(list.begin(), list.end(), "frontier_pistol.msh;skins=default"), 0)
      << "the pistol's four skins are one";
}

}  // namespace
}  // namespace net_weapons_table_test
