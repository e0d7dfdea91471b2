/*
 * These tests pin down lookup functions that turn numbers into names and names into numbers,
 * mostly by walking tables of inputs and expected results. The cases sit on the edges of ranges
 * and just outside them, so a shifted limit or a changed fallback shows up at once. File and level
 * lookups also depend on the disk and on a global developer option, which the tests set up and put
 * back themselves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameActionNames.h"

namespace {

// Copies the text so that gtest compares contents and prints a readable value on failure.
std::string Text(const qrv::string& text) { return text.c_str(); }

TEST(ActionFrameworkNamesTest, LookupTables) {
  struct IntCase {
    int in;
    int out;
  };
  // The first entry names its type so that the bare braces after it can be read as the same type.
  // From 18 to 23 even bones give 3 and odd ones 4. An input of -1 stays -1, while -2 and 24 fall
  // back to 7.
  for (const IntCase& c : {IntCase{-1, -1}, {0, 0}, {3, 0}, {4, 2}, {6, 2}, {7, 1}, {8, 7}, {9, 7}, {10, 5}, {13, 5},
                           {14, 6}, {17, 6}, {18, 3}, {20, 3}, {22, 3}, {19, 4}, {21, 4}, {23, 4}, {24, 7}, {-2, 7}}) {
    EXPECT_EQ(GetBodyPartFromBoneType(c.in), c.out) << c.in;
  }
  struct TextCase {
    int in;
    const char* out;
  };
  // The icon changes at 80 and 220: 79 is the last "d", 80 the first "c", 219 the last "c" and 220
  // the first "b". A negative ping has no icon.
  for (const TextCase& c : {TextCase{-5, ""}, {0, "hud_ping_d"}, {79, "hud_ping_d"}, {80, "hud_ping_c"},
                            {219, "hud_ping_c"}, {220, "hud_ping_b"}, {5000, "hud_ping_b"}}) {
    EXPECT_EQ(Text(GetPingIcon(c.in)), c.out) << c.in;
  }
  // These are the names for the numbers returned by the bone lookup above: bone 14 gives 6, which
  // is "ARM_RIGHT".
  for (const TextCase& c : {TextCase{0, "TORSO"}, {1, "HEAD"}, {6, "ARM_RIGHT"}, {7, "OTHER"}, {8, "UNKNOWN"},
                            {-1, "UNKNOWN"}}) {
    EXPECT_EQ(Text(GetBodyPartName(c.in)), c.out) << c.in;
  }
  for (const TextCase& c : {TextCase{0, "&DifficultyLevelSG_Easy&"}, {1, "&DifficultyLevelSG_Medium&"},
                            {2, "&DifficultyLevelSG_Hard&"}, {3, ""}, {-1, ""}}) {
    EXPECT_EQ(Text(GetDifficultyLevelKey(c.in)), c.out) << c.in;
  }
  // Pads to at least two digits and doesn't cut longer numbers, so 7 gives "_07" and 123 gives
  // "_123".
  for (const TextCase& c : {TextCase{7, "_07"}, {12, "_12"}, {0, "_00"}, {123, "_123"}}) {
    EXPECT_EQ(Text(GetSlotSuffix(c.in)), c.out) << c.in;
  }
  EXPECT_EQ(AmmoTypeFromName("AmmoShotgun"), 1);
  EXPECT_EQ(AmmoTypeFromName("AmmoArrows"), 3);
  EXPECT_EQ(AmmoTypeFromName("ammorifle"), 5);
  EXPECT_EQ(AmmoTypeFromName(nullptr), 5);
}

TEST(ActionFrameworkNamesTest, SaveFileNamesAndLevelKinds) {
  // A slot of -1 leaves the suffix out, while slot 0 still gets "_00". A kind outside the known
  // ones, such as 9, uses "unknown".
  EXPECT_EQ(Text(GetSaveSlotFileName(2, -1)), "extra.sav");
  EXPECT_EQ(Text(GetSaveSlotFileName(1, 3)), "story_03.sav");
  EXPECT_EQ(Text(GetSaveSlotFileName(9, 0)), "unknown_00.sav");
  EXPECT_EQ(Text(GetAutosaveName(3)), "autosave_developer.sav");

  // The option is global, so its value is saved here and restored at the end for the tests that
  // follow.
  const bool developerKeys = g_DeveloperOptions.UseDeveloperKeys;
  g_DeveloperOptions.UseDeveloperKeys = false;
  EXPECT_EQ(GetLevelKind("Data/Maps/Test.exp"), 1);
  g_DeveloperOptions.UseDeveloperKeys = true;
  EXPECT_EQ(GetLevelKind("Data/MapsExtra/Battle.exp"), 2);
  // A story name whose file is missing is a developer level.
  EXPECT_EQ(GetLevelKind("Data/Maps/Battle.exp"), 3);
  g_DeveloperOptions.UseDeveloperKeys = developerKeys;
}

TEST(ActionFrameworkNamesTest, FindFileNameInListNeedsAnExistingFileAndIgnoresCase) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const std::string folder = ::testing::TempDir() + "/zx_names_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string battle = folder + "/BATTLE.exp";
  // The temporary stream closes at the end of this statement, so the file exists before the first
  // search.
  std::ofstream(battle) << "level";
  // The last two names differ only in case, so an index of 1 and not 2 proves that the first match
  // wins.
  constexpr const char* kNames[] = {"Intro.exp", "Battle.exp", "battle.exp"};
  struct Case {
    std::string path;
    int count;
    int index;
  };
  for (const Case& c : {Case{battle, 3, 1},                 // first match wins, case ignored
                        {folder + "\\BATTLE.exp", 3, 1},   // a Windows separator ends the folder too
                        {battle, 1, -1},                    // the count bounds the search
                        {folder + "/Intro.exp", 3, -1},     // listed, but the file is missing
                        {folder + "/Other.exp", 3, -1},
                        {"", 3, -1}}) {
    EXPECT_EQ(FindFileNameInList(c.path.c_str(), kNames, c.count), c.index) << c.path << " " << c.count;
  }
  EXPECT_EQ(FindFileNameInList(nullptr, kNames, 3), -1);

  // Developer levels: a story level's existing file makes it a story level.
  const bool developerKeys = g_DeveloperOptions.UseDeveloperKeys;
  g_DeveloperOptions.UseDeveloperKeys = true;
  // The file exists and its name is a story level's, so it counts as one even with developer keys
  // on; Other.exp gives 3.
  EXPECT_EQ(GetLevelKind(battle.c_str()), 1);
  EXPECT_EQ(GetLevelKind((folder + "/Other.exp").c_str()), 3);
  g_DeveloperOptions.UseDeveloperKeys = developerKeys;
  std::filesystem::remove_all(folder);
}

TEST(GameActionNamesTest, TheTableIsSearchedByExactNameInOrder) {
  struct Case {
    const char* name;
    int action;
  };
  // Several names may share an action: 30 belongs to three of these. "_UNDEF" is in the table with
  // the value -1, so its result looks the same as a name that isn't found. Case matters, as
  // "_action_forward" shows.
  for (const Case& c : {Case{"_ACTION_KINECT_FIRST", 30}, {"_ACTION_KINECT_FRONT_FLIP", 30},
                        {"_ACTION_KINECT_BACK_FLIP", 31}, {"_ACTION_KINECT_WHEELIE", 31},
                        {"_ACTION_KINECT_NO_FLIP", 36}, {"_ACTION_KINECT_LAST", 36}, {"_ACTION_WEAPON_HANDS", 30},
                        {"_ACTION_FORWARD", 0}, {"_GAME_ACTIONS", 41}, {"_ACTION_SELECT_LONG_WEAPON", 90},
                        {"_ACTION_DEFAULT_ZOOM_HAND", 108}, {"_action_forward", -1}, {"_UNDEF", -1},
                        {"", -1}}) {
    EXPECT_EQ(FindInputActionId(c.name), c.action) << c.name;
  }
  EXPECT_EQ(FindInputActionId(nullptr), -1);
  EXPECT_EQ(std::string(g_GameActionNames[0].name.c_str()), "_UNDEF");
  // Checking the first and last entries ties the count to the real end of the table.
  EXPECT_EQ(std::string(g_GameActionNames[kGameActionNameCount - 1].name.c_str()), "_ACTION_DEFAULT_ZOOM_HAND");
  std::set<std::string> names;
  // A set drops repeats, so its size matches the table's only when no name occurs twice.
  for (const GameActionName& entry : g_GameActionNames) names.insert(entry.name.c_str());
  EXPECT_EQ(names.size(), kGameActionNameCount);  // no name listed twice
}

}  // namespace
