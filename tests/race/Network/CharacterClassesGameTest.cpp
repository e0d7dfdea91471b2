// The shop of network character classes on the booted race server.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemList.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

using CharacterClassesGameTest = NetFrameworkGameFixture;

// Boots a hosted quarry level with a few class property scripts copied in, then checks two things
// that rest on them: the icon precache counts kept on the level, and the shop list that sells
// classes into the profile. Both tests put the scripts in the data directory before the boot. The
// shop test follows one purchase from the list, through the cash in the settings, to the owned
// mask saved in the profile.
TEST_F(CharacterClassesGameTest, EveryTeamsClassIconsStayLoadedOnTheLevelUntilEachPrecacheIsReleased) {
  for (const char* name : {"Gunslinger", "Aristocrat", "Thief"}) {
    const std::string file = std::string("Net_") + name + "_up0Properties.scr";
    std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/" + file, dir_ / "data" / file);
  }
  // The blue thief wears its own icon; its upgraded class never counts.
  WriteDataFile("Net_Thief_Blue_up0Properties.scr", "!SkinIcon(s)\nSkinIcon(\"skin_net_thief_blue\")\n");
  // The precache has to pass over this script although it is present: its icon is expected at 0
  // below.
  WriteDataFile("Net_Miner_up1Properties.scr", "!SkinIcon(s)\nSkinIcon(\"skin_net_miner_up\")\n");
  ASSERT_NE(BootQuarry(), nullptr);
  ILevel* level = ServerLevel();
  ASSERT_NE(level, nullptr);
  const char* icons[] = {"skin_net_gunslinger", "skin_net_aristocrat", "skin_net_thief", "skin_net_thief_blue"};
  PrecacheCharacterClassIcons(level);
  // Precaches are counted, not just noted: two calls give 2, so one release leaves 1 and the icon
  // stays loaded for the other holder.
  PrecacheCharacterClassIcons(level);
  for (const char* icon : icons) EXPECT_EQ(level->GetUITexturePrecacheCount(icon), 2) << icon;
  EXPECT_EQ(level->GetUITexturePrecacheCount("skin_net_miner_up"), 0);
  EXPECT_EQ(level->GetUITexturePrecacheCount(""), 0);
  ReleaseCharacterClassIcons(level);
  for (const char* icon : icons) EXPECT_EQ(level->GetUITexturePrecacheCount(icon), 1) << icon;
  ReleaseCharacterClassIcons(level);
  // This release has no precache to match. The count must stop at 0, since at -1 the next precache
  // would only bring it back to 0.
  ReleaseCharacterClassIcons(level);
  for (const char* icon : icons) EXPECT_EQ(level->GetUITexturePrecacheCount(icon), 0) << "a release too many stays at 0";
  // Nothing is checked afterwards: the call only has to return when there is no level.
  PrecacheCharacterClassIcons(nullptr);
}

TEST_F(CharacterClassesGameTest, TheShopOfTheNetworkLevelSellsTheBundledClassesIntoTheProfile) {
  for (const char* name : {"Gunslinger", "Aristocrat", "Thief"}) {
    const std::string file = std::string("Net_") + name + "_up0Properties.scr";
    std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/" + file, dir_ / "data" / file);
  }
  ASSERT_NE(BootQuarry(), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  // Exactly the price of the thief, as buying it below leaves 0.
  g_pSettings->m_Cash = 300;
  g_pSettings->m_OwnedClassMask = 0;
  UnlockItemList* list = GetUnlockItemList();
  ASSERT_NE(list, nullptr) << "a network level sells classes";
  list->Update(true);
  ASSERT_EQ(list->CountOwned(UnlockItemList::kAllItems) + list->CountAffordable(UnlockItemList::kAllItems), 3);
  IUnlockItemInfo* thief = nullptr;
  for (int i = 0; IUnlockItemInfo* item = list->GetItem(i, UnlockItemList::kCharacterItems); ++i) {
    if (item->GetName() == "Net_Thief_up0") thief = item;
  }
  ASSERT_NE(thief, nullptr);
  EXPECT_EQ(thief->GetTitle(), GetCharacterClassTitle(9));
  EXPECT_FALSE(thief->GetTitle().empty());
  ASSERT_TRUE(list->Buy(thief));
  EXPECT_EQ(g_pSettings->m_Cash, 0);
  // The mask is read back from the profile and not from the settings object, so it has to be saved
  // first.
  g_pSettings->SaveSettings("");
  int owned = 0;
  ASSERT_TRUE(g_pTools->GetProfileValueInt("ClassesOwned", owned));
  // The class number is the bit index: the thief is class 9, so the mask is 512.
  EXPECT_EQ(owned, 1 << 9);
  engine::Network().Stop();
  EXPECT_EQ(GetUnlockItemList(), nullptr) << "a level that is no network game sells nothing";
}

}  // namespace
}  // namespace kelvo_test
