/*
 * Checks the table of icon names entry by entry against the expected texts, including that length
 * and capacity both match the text exactly.
 */
#include "race/Quad/GameModeIconNames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GameModeIconNamesTest, EachIconHasItsTextureNameInItsOwnBuffer) {
  const char* const expected[kGameModeIconNameCount] = {
      "tour_ico_cupAndes_2_1",        "tour_ico_stundmaniaEl_2_2", "tour_ico_BombCup_2_7",
      "tour_ico_BombCup_2_7",         "icon_gamemode_stuntchallenge", "icon_gamemode_detonator",
      "icon_gamemode_freerace",       "icon_gamemode_simplerace",  "icon_gamemode_flagrun",
      "icon_gamemode_eliminator"};
  for (int i = 0; i < kGameModeIconNameCount; ++i) {
    const qrv::string& name = kGameModeIconNames[i];
    EXPECT_STREQ(name.c_str(), expected[i]) << i;
    EXPECT_EQ(name.length(), std::strlen(expected[i])) << i;
    EXPECT_EQ(name.capacity(), name.length()) << i;
  }
  // Entries 2 and 3 spell the same name, so only their addresses can tell a shared buffer from
  // two.
  EXPECT_NE(kGameModeIconNames[2].data(), kGameModeIconNames[3].data()) << "one picture, two strings";
  EXPECT_EQ(std::strncmp(kGameModeIconNames[kFirstGameModeIconName].c_str(), "icon_gamemode_", 14), 0);
  // Together with the line above this pins the boundary at 4: entry 3 is the last tour_ico_ name.
  EXPECT_EQ(std::strncmp(kGameModeIconNames[kFirstGameModeIconName - 1].c_str(), "tour_ico_", 9), 0);
}

}  // namespace
