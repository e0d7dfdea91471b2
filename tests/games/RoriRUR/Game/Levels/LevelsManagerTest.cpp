/*
 * Loads level-list scripts into a LevelsManager and checks the levels, the difficulty tables and
 * the queries around the current position. LoadList is the usual way in: it prefixes the keyword
 * declarations, writes the file, empties the script cache and replaces the list. Levels belong to
 * the manager, but the difficulty lists are reached statically, so they outlive one manager and
 * the fixture clears them. Some tests call Load directly to vary the append flag or the spelling
 * of the path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "tests/games/RoriRUR/Game/Levels/LevelsTestFixture.h"

namespace levels_test {
namespace {

// Declared argument types for the list keywords. CompassRadius is typed as an integer although its
// field is a float, and one test relies on that mismatch.
constexpr const char* kListDeclarations =
    "!Easy()\n!Normal()\n!Hard()\n!VeryEasy()\n!SingleGrenadeProbability(i)\n!MinSpareAmmoClips(f)\n"
    "!SpareAmmoBowProbability(i)\n!DeviationDiffMult(f)\n!TakeDamageMult(f)\n!DefineGlobalBoolVariable(i, s)\n"
    "!LevelMap(s)\n!MapTitle(s)\n!EpisodeName(s)\n!TransportPlayer(i, f)\n!TransportPlayer_dev(f, f, f, i, f)\n"
    "!LoadPlayerStateFromFile(s)\n!SavePlayerStateFromFile(s)\n!GameCharacter(s)\n!AddWeapon(s)\n!AddAmmo(s, i)\n"
    "!NoChatters()\n!CompassRadius(i)\n!Index(i)\n";

class LevelsManagerTest : public LevelsFixture {
 protected:
  // Loads without appending and with fixed race values: script "race.scr" and number 3, which the
  // levels then carry.
  void LoadList(const std::string& body) {
    WriteDataFile("Data/list.scr", kListDeclarations + body);
    ClearScriptCache();
    manager.Load("Data/list.scr", false, "race.scr", 3);
  }
  LevelsManager manager;
};

TEST_F(LevelsManagerTest, LevelMapBlocksBecomeLevelsWithTheListKeys) {
  LoadList(
      "LevelMap(\"data/maps/a/a.exp\") {\n  MapTitle(\"A\")\n  TransportPlayer(2, 7.5)\n"
      "  LoadPlayerStateFromFile(\"st\")\n  SavePlayerStateFromFile(\"out\")\n  NoChatters()\n"
      "  GameCharacter(\"Bob\") {\n    AddWeapon(\"rifle\")\n  }\n  AddAmmo(\"pistol\", 12)\n"
      "  CompassRadius(5)\n}\n"
      "LevelMap(\"data/maps/b/b.exp\") {\n  TransportPlayer_dev(1.0, 2.0, 3.0, 4, 9.0)\n  Index(4)\n}\n");
  ASSERT_EQ(manager.GetCount(), 2);
  const LevelContent& a = *manager.GetAt(0);
  EXPECT_EQ(a.GetTitle(), "A");
  EXPECT_EQ(a.m_RaceScriptPath, "race.scr");
  EXPECT_EQ(a.m_RaceNumber, 3);
  // The one number passed to Load fills both the race number and the net map number.
  EXPECT_EQ(a.m_NetMapNumber, 3);
  EXPECT_TRUE(a.HasBlackScreenStart());
  // TransportPlayer(2, 7.5) stores the id in the list and the value under that id, and leaves the
  // kDevTransport flag clear.
  EXPECT_EQ(a.m_TransportIds, std::vector<int32_t>{2});
  EXPECT_EQ(a.m_TransportValues.at(2), 7.5f);
  EXPECT_EQ(a.m_LevelFlags2 & LevelContent::kDevTransport, 0);
  EXPECT_TRUE(a.ShouldLoadPlayerState());
  EXPECT_EQ(a.m_LevelFlags3 & LevelContent::kNoChatters, LevelContent::kNoChatters);
  // GameCharacter("Bob") is found as "bob": names are stored in lower case, so lookups must use
  // lower case too.
  EXPECT_EQ(a.m_Characters.at("bob").weapons, std::vector<std::string>{"rifle"});
  // AddAmmo stands outside the GameCharacter block, so it goes to a separate entry and not to bob.
  EXPECT_EQ(a.m_Characters.at("").ammo.size(), 1u);
  // A float key written as an integer reads 0.
  EXPECT_EQ(a.m_CompassRadius, 0.0f);
  const LevelContent& b = *manager.GetAt(1);
  // The _dev form puts a position first: (1, 2, 3), then id 4 and value 9. It is marked by the
  // flag.
  EXPECT_EQ(b.m_LevelFlags2 & LevelContent::kDevTransport, LevelContent::kDevTransport);
  EXPECT_EQ(b.m_TransportPosition.y, 2.0f);
  EXPECT_EQ(b.m_TransportValues.at(4), 9.0f);
  EXPECT_EQ(b.m_Index, 4);

  std::string path;
  manager.GetLoadStatePath(path);
  EXPECT_EQ(path, "out/save/st.dat");
  manager.GetSaveStatePath(path);
  EXPECT_EQ(path, "out/save/out.dat");
  // The second level names no state file, so the path must come back empty and not keep the
  // previous level's text.
  manager.Advance();
  manager.GetSaveStatePath(path);
  EXPECT_EQ(path, "");
}

// For a difficulty, the first block fills the tables and a later block for the same one is
// ignored, so 99 and 9.0 never arrive. Values go to two places: modifier objects in a
// per-difficulty list, and plain multipliers in AIDifficultyTable.
TEST_F(LevelsManagerTest, FirstDifficultyBlockWinsUntilTheTablesAreCleared) {
  const std::string list =
      "Easy() {\n  SingleGrenadeProbability(40)\n  MinSpareAmmoClips(1.5)\n  SpareAmmoBowProbability(7)\n"
      "  DeviationDiffMult(2.5)\n  Unknown(1)\n}\n"
      "Easy() {\n  SingleGrenadeProbability(99)\n  DeviationDiffMult(9.0)\n}\n"
      "Hard() {\n  TakeDamageMult(3.0)\n}\nVeryEasy() {\n  SingleGrenadeProbability(1)\n}\n";
  LoadList("!Unknown(i)\n" + list);
  const AIParamsModList& easy = LevelsManager::GetDifficultyList(1);
  // Three entries from five keys: DeviationDiffMult goes to the table instead, and the unknown
  // keyword is skipped. Entries keep the order of the script.
  ASSERT_EQ(easy.size(), 3u);
  EXPECT_EQ(dynamic_cast<const AIModSingleGrenadeProbability&>(*easy[0]).m_Value, 40);
  EXPECT_EQ(dynamic_cast<const AIModMinSpareAmmoClips&>(*easy[1]).m_Value, 1.5f);
  // The keyword decides the weapon kind: the bow form gives 3 in the shared
  // AIModSpareAmmoProbability type.
  EXPECT_EQ(dynamic_cast<const AIModSpareAmmoProbability&>(*easy[2]).m_WeaponKind, 3);
  // The first index is the parameter and the second the difficulty column: Easy writes column 0
  // and Hard writes column 2.
  EXPECT_EQ(AIDifficultyTable[1][0], 2.5f);
  EXPECT_EQ(AIDifficultyTable[13][2], 3.0f);
  EXPECT_TRUE(LevelsManager::GetDifficultyList(0).empty());
  // Difficulty blocks alone make no levels.
  EXPECT_EQ(manager.GetCount(), 0);

  // Reload clears the tables first, so the file is read afresh.
  WriteDataFile("Data/list.scr", std::string(kListDeclarations) + "Easy() {\n  SingleGrenadeProbability(5)\n}\n");
  ClearScriptCache();
  manager.Reload("Data/list.scr", "", 0);
  ASSERT_EQ(LevelsManager::GetDifficultyList(1).size(), 1u);
  EXPECT_EQ(dynamic_cast<const AIModSingleGrenadeProbability&>(*LevelsManager::GetDifficultyList(1)[0]).m_Value, 5);
  EXPECT_TRUE(LevelsManager::GetDifficultyList(4).empty());
}

// Valid slots are 0 to 31. Both ends are written, then one index past each end, and the loop makes
// sure that nothing landed in the slots between.
TEST_F(LevelsManagerTest, GlobalSwitchNamesTakeOnlyTheThirtyTwoSlots) {
  LoadList(
      "DefineGlobalBoolVariable(0, \"First\")\nDefineGlobalBoolVariable(31, \"Last\")\n"
      "DefineGlobalBoolVariable(32, \"Beyond\")\nDefineGlobalBoolVariable(-1, \"Before\")\n");
  EXPECT_EQ(manager.GetGlobalSwitchName(0), "First");
  EXPECT_EQ(manager.GetGlobalSwitchName(31), "Last");
  for (int i = 1; i < 31; ++i) EXPECT_EQ(manager.GetGlobalSwitchName(i), "") << i;
}

// Four levels: a safe house, a film, an entry with an empty path and another safe house. The
// queries must skip or refuse the odd ones without leaving the list.
TEST_F(LevelsManagerTest, CursorQueriesStayInsideTheList) {
  LoadList(
      "LevelMap(\"data/maps/a/a.exp\") {\n  EpisodeName(\"&SafeHouse_Name&\")\n}\n"
      "LevelMap(\"data/maps/Film_intro/intro.exp\") {\n}\n"
      "LevelMap(\"\") {\n}\n"
      "LevelMap(\"data/maps/c/c.exp\") {\n  EpisodeName(\"&SafeHouse_Name&\")\n}\n");
  EXPECT_EQ(manager.GetAt(-1), nullptr);
  EXPECT_EQ(manager.GetAt(manager.GetCount()), nullptr);
  EXPECT_EQ(manager.GetPrevious(), nullptr);
  // A safe house shows the level that follows it.
  EXPECT_EQ(manager.GetCurrentForDisplay(), manager.GetAt(1));

  std::string text;
  // From index 0 the film at 1 and the empty path at 2 are passed over, so the answer is index 3.
  // The safe house there still counts as playable.
  manager.GetNextPlayableMapPath(text);
  EXPECT_EQ(text, "data/maps/c/c.exp");
  manager.GetNextPlayableMapBaseName(text);
  EXPECT_EQ(text, "c");
  manager.GetNextPlayableMapFolder(text);
  EXPECT_EQ(text, "data/maps/c");
  manager.FindPictureFromCurrent(text);
  // The current level is still the first: asking for the next one does not move the cursor.
  EXPECT_EQ(text, "a_ss.dds");

  EXPECT_EQ(manager.FindByMapPath("data/maps/c/c.exp"), 3);
  // The search by path is case-sensitive, and an empty path finds nothing even though level 2 has
  // one.
  EXPECT_EQ(manager.FindByMapPath("DATA/MAPS/C/C.EXP"), -1);
  EXPECT_EQ(manager.FindByMapPath(""), -1);

  manager.SetCurrentIndex(3);
  // The last level: no next one to show instead.
  EXPECT_EQ(manager.GetCurrentForDisplay(), manager.GetAt(3));
  // `text` still held a value from before; with no level left it has to be emptied.
  manager.GetNextPlayableMapPath(text);
  EXPECT_EQ(text, "");

  manager.RemoveAt(1);
  // An index past the end is ignored, so of the four levels only the one at index 1 is gone.
  manager.RemoveAt(7);
  EXPECT_EQ(manager.GetCount(), 3);
  // Throws away the whole list and makes the new level current. An empty path also drops the list
  // but adds nothing, so `single` must not be used after the call below.
  LevelContent* single = manager.MakeSingleLevelList("data/maps/z/z.exp");
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(manager.GetCount(), 1);
  EXPECT_EQ(manager.GetCurrent(), single);
  EXPECT_EQ(manager.MakeSingleLevelList(""), nullptr);
  EXPECT_EQ(manager.GetCount(), 0);
}

// Append adds to the list (1 + 1 = 2), and without it the list is replaced. A missing file leaves
// the levels alone, yet its name is still recorded as the manager's file name.
TEST_F(LevelsManagerTest, ReloadWithoutAppendDropsTheOldLevelsAndMissingFilesKeepTheList) {
  LoadList("LevelMap(\"a.exp\") {\n}\n");
  manager.Load("Data/list.scr", true, "", 0);
  EXPECT_EQ(manager.GetCount(), 2);
  manager.Load("Data/missing.scr", true, "", 0);
  EXPECT_EQ(manager.GetCount(), 2);
  EXPECT_EQ(manager.GetFileName(), "Data/missing.scr");
  manager.Load("Data/list.scr", false, "", 0);
  EXPECT_EQ(manager.GetCount(), 1);
}

TEST_F(LevelsManagerTest, TheSingleListFileIsParsedOnceForTheProcess) {
  WriteDataFile("Data/LevelsSingle.scr", std::string(kListDeclarations) + "LevelMap(\"one.exp\") {\n}\n");
  // Recognised in spite of its case and backslash; the second Load below uses the bare name and
  // must reach the same tree.
  manager.Load("data\\levelssingle.scr", false, "", 0);
  ASSERT_EQ(manager.GetCount(), 1);
  // The kept tree answers even after the file changed on disk.
  WriteDataFile("Data/LevelsSingle.scr", std::string(kListDeclarations) + "LevelMap(\"two.exp\") {\n}\n");
  // With the script cache empty and the file changed, "one.exp" can only come from the separately
  // kept tree. ForgetLevelsSingleScriptTree in the fixture drops it between tests.
  ClearScriptCache();
  manager.Load("LevelsSingle.scr", false, "", 0);
  ASSERT_EQ(manager.GetCount(), 1);
  EXPECT_EQ(manager.GetAt(0)->m_MapPath, "one.exp");
}

// Folders under Data/MapsExtra are found by their _StartProp.scr. The folder "n" has a title but
// no LevelMap, so it must not be counted.
TEST_F(LevelsManagerTest, ExtraLevelsComeFromTheirDescriptionsWithTheirTexts) {
  const std::string description =
      "!Title(s)\n!LevelMap(s)\nTitle(\"&Extra_Title&\")\nLevelMap(\"Data/MapsExtra/e/e.exp\") {\n}\n";
  WriteDataFile("Data/MapsExtra/e/e_StartProp.scr", description);
  WriteDataFile("Data/MapsExtra/e/e_strings_en.scr", "!text(s, s)\ntext(\"Extra_Title\", \"Extra\")\n");
  WriteDataFile("Data/MapsExtra/n/n_StartProp.scr", "!Title(s)\nTitle(\"no map\")\n");
  // Selects e_strings_en.scr, the string file next to the level. It has to be set before the
  // levels are collected.
  engine::Tools().SetLanguageCode("en");

  std::vector<std::unique_ptr<LevelContent>> levels;
  EXPECT_EQ(CollectExtraLevels(levels, true), 1);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]->GetMapBaseName(), "e");
  // Collecting the levels also loaded their string file, so the title key can now be translated.
  EXPECT_EQ(std::wstring(engine::Tools().TranslateText("&Extra_Title&").c_str()), L"Extra");

  // Known levels are compared by file name without regard to case: "E.EXP" covers
  // Data/MapsExtra/e/e.exp, while "other.exp" leaves it counted as new.
  EXPECT_EQ(CountNewExtraLevels({"E.EXP"}), 0);
  EXPECT_EQ(CountNewExtraLevels({"other.exp"}), 1);
}

}  // namespace
}  // namespace levels_test
