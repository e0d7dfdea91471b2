/*
 * Writes small map folders, scans them into the shared catalogue of network levels and checks the
 * entries, lookups and saved map list built from it. The catalogue is global, so both fixtures
 * clear it before and after each test. The last tests use the bundled data instead: one boots the
 * game with a level named on the command line, the other scans the sample maps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Game/NetGameModeNames.h"
#include "race/Game/SettingsKelvo.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

// WriteMap puts these lines ahead of the groups in a .trk file. Each declares a command and its
// argument types, and the groups use no command that is not declared here.
constexpr const char* kTrackGroupDeclarations =
    "!Group(s)\n!MapId(i)\n!MapTitle(s)\n!ShortMapTitle(s)\n!ModeName(s)\n!BackgroundPicture(s)\n"
    "!InGameMap(s, i, i, i, i, f, f)\n!CompassRadius(f)\n!Objects(s)\n";

class LevelCatalogueTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ClearCatalogue();
    engine::Tools().SetLanguageCode("en");
  }
  void TearDown() override {
    // Entries go before the base fixture takes the engine down, so none is left for the next test.
    ClearCatalogue();
    KelvoGameFixture::TearDown();
  }
  // A map folder "data/maps/<name>/" with its level file, track groups and
  // the given race scripts.
  void WriteMap(const std::string& name, const std::string& groups, int raceScripts) {
    const std::string base = "data/maps/" + name + "/" + name;
    WriteDataFile(base + ".exp", "!module(s)\nmodule(\"Level\")\n");
    // Without group text no .trk file is written. The scan then leaves the map out, which the
    // "untracked" maps below rely on.
    if (!groups.empty()) WriteDataFile(base + ".trk", kTrackGroupDeclarations + groups);
    for (int race = 0; race < raceScripts; ++race) {
      // The tenth script and on keep the leading "0": "_race_010".
      WriteDataFile(base + "_race_0" + std::to_string(race) + ".scr", "// race\n");
    }
  }
  // The path starts at the test directory itself, not at its data folder. A missing file reads as
  // an empty string.
  std::string ReadOutFile(const std::string& path) {
    std::ifstream in(dir_ / path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The settings' news of new map packages count them by name only: the
// network level list the menus show stays as it was.
TEST_F(LevelCatalogueTest, NewMapPackagesAreNewsOnceAndTheCountLeavesTheListAlone) {
  WriteMap("a", "Group(\"simple\") {\n}\n", 1);
  WriteMap("b", "Group(\"simple\") {\n}\n", 1);
  WriteMap("untracked", "", 1);
  KelvoGame& made = MakeGame();
  SettingsKelvo settings;
  settings.SetGame(&made);
  std::vector<std::wstring> news;
  EXPECT_FALSE(settings.CollectNewProgress(news, true, 1)) << "flag 1 alone asks nothing of the packages";
  // The second argument decides whether the news is stored. With false the news is reported but
  // m_DlcCount stays 0; the call with true below stores 2, for the two maps with a .trk file, and
  // after that there is nothing new to tell.
  ASSERT_TRUE(settings.CollectNewProgress(news, false, 2));
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(settings.m_DlcCount, 0) << "not committed";
  EXPECT_TRUE(GetCatalogue().empty());
  ASSERT_TRUE(settings.CollectNewProgress(news, true, 2));
  EXPECT_EQ(settings.m_DlcCount, 2);
  EXPECT_FALSE(settings.CollectNewProgress(news, true, 2)) << "news once";
  EXPECT_TRUE(news.empty());
  EXPECT_TRUE(GetCatalogue().empty());
}

TEST_F(LevelCatalogueTest, TheGameGoingTakesTheNetworkLevelListWithIt) {
  WriteMap("bare", "Group(\"simple\") {\n}\n", 1);
  KelvoGame& made = MakeGame();
  // The manager is a temporary and gone after this line, but the catalogue it filled is shared and
  // stays until the game is destroyed.
  NetLevelsManager().EnsureCatalogue();
  ASSERT_FALSE(GetCatalogue().empty());
  made.OnDestroy();
  game.reset();
  EXPECT_TRUE(GetCatalogue().empty());
}

TEST_F(LevelCatalogueTest, NetModeNamesAndKeysByNumberAndName) {
  EXPECT_EQ(GetNetGameModeName(4), "arena");
  EXPECT_EQ(GetNetGameModeTextKey(4), "&MP_MODE_arena&");
  // Names are matched without regard to case.
  EXPECT_EQ(GetNetGameModeIndex("ELIMINATOR"), 6);
  EXPECT_EQ(GetNetGameModeIndex("duel"), 8);
  // The numbers have a gap: 6 and 8 have names but 7 has none. Such a number, like one below zero,
  // gives an empty string.
  EXPECT_EQ(GetNetGameModeName(7), "");
  EXPECT_EQ(GetNetGameModeTextKey(-1), "");
}

TEST_F(LevelCatalogueTest, ScanMakesOneEntryPerModeGroupAndRaceScript) {
  WriteMap("x", "MapId(7)\nGroup(\"simple\") {\n  MapTitle(\"X\")\n}\nGroup(\"detonator\") {\n}\n"
                "Group(\"duel\") {\n}\nGroup(\"FreeRace\") {\n}\n", 11);
  WriteMap("bare", "Group(\"simple\") {\n}\n", 0);
  WriteMap("untracked", "", 2);
  NetLevelList entries;
  std::vector<std::string> names;
  EXPECT_EQ(ScanCatalogue(&entries, &names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"bare.exp", "x.exp"}));
  // Map x has 11 race scripts and two groups that count, simple and FreeRace, so 2 * 11 = 22
  // entries; detonator and duel add none. Map bare has no script and adds no entry, yet it is
  // counted among the two maps.
  ASSERT_EQ(entries.size(), 22u);
  EXPECT_EQ(entries[0]->m_RaceScriptPath, "data/maps/x/x_race_00.scr");
  EXPECT_EQ(entries[9]->m_RaceScriptPath, "data/maps/x/x_race_09.scr");
  // After race 9 the next name keeps the "0": race 10 is "_race_010".
  EXPECT_EQ(entries[10]->m_RaceScriptPath, "data/maps/x/x_race_010.scr");
  EXPECT_EQ(entries[10]->m_RaceNumber, 10);
  EXPECT_EQ(entries[10]->m_NetMapNumber, 10);
  EXPECT_EQ(entries[10]->GetNetGameMode(), 0);
  // Entries are grouped by mode: 0 to 10 are the simple races, and 11 starts the next mode with
  // its race number back at 0.
  EXPECT_EQ(entries[11]->GetNetGameMode(), 3);
  EXPECT_EQ(entries[11]->m_RaceNumber, 0);
  EXPECT_EQ(entries[0]->m_MapId, 7);
  EXPECT_EQ(entries[0]->GetDisplayName(), "X [simple]");
  // The FreeRace group sets no title, so the map's own name stands in. The mode is shown in lower
  // case here, while ReadTrackGroupNames keeps the spelling of the file.
  EXPECT_EQ(entries[11]->GetDisplayName(), "x [freerace]");
  EXPECT_EQ(ReadTrackGroupNames("data/maps/x/x.trk"), (std::vector<std::string>{"simple", "FreeRace"}));
  // With no list of known maps, both count as unknown. "X.EXP" then matches x.exp despite its
  // case, which leaves bare.exp.
  EXPECT_EQ(CountUnknownMaps(nullptr), 2);
  const std::vector<std::string> known = {"X.EXP"};
  EXPECT_EQ(CountUnknownMaps(&known), 1);
}

TEST_F(LevelCatalogueTest, EntryReadsItsTextsAndModeKeysAndCopiesWhole) {
  WriteMap("y", "", 1);
  // The in-game map given with its texture alone.
  WriteDataFile("data/maps/y/y.trk",
                "!Group(s)\n!MapTitle(s)\n!ShortMapTitle(s)\n!BackgroundPicture(s)\n!InGameMap(s)\n"
                "!CompassRadius(f)\n!Objects(s)\n"
                "Group(\"arena\") {\n  MapTitle(\"&Map_Y&\")\n  ShortMapTitle(\"Y\")\n  BackgroundPicture(\"bg.dds\")\n"
                "  InGameMap(\"map.dds\")\n  CompassRadius(300.0)\n  Objects(\"gate\")\n}\n");
  // The "en" in the file name is the language code that SetUp chose.
  WriteDataFile("data/maps/y/y_strings_en.scr", "!text(s, s)\ntext(\"Map_Y\", \"Yard\")\n");
  const NetLevelContent entry("data/maps/y/y.exp", 4, 0, "data/maps/y/y_race_00.scr");
  EXPECT_EQ(std::wstring(engine::Tools().TranslateText("&Map_Y&").c_str()), L"Yard");
  EXPECT_EQ(entry.GetDescriptionBackground(), "bg.dds");
  EXPECT_EQ(entry.GetInGameMapTexture(), "map.dds");
  // InGameMap was given its texture and nothing more, so the four numbers and the extent read as
  // 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(entry.GetInGameMapNumber(i), 0) << i;
  EXPECT_EQ(entry.GetInGameMapExtent(0), 0.0f);
  EXPECT_EQ(entry.m_CompassRadius, 300.0f);
  EXPECT_EQ(entry.GetShortDisplayName(), "Y [arena]");
  EXPECT_EQ(entry.GetNetModeIndex(), 4);

  const NetLevelContent copy(entry);
  // Two entries are the same by what they describe, not by address: the copy matches, while the
  // same map in mode 3 does not.
  EXPECT_TRUE(copy.IsSameEntry(&entry));
  EXPECT_EQ(copy.GetDisplayName(), entry.GetDisplayName());
  EXPECT_EQ(copy.m_ResourceObjects, std::vector<std::string>{"gate"});
  const NetLevelContent otherMode("data/maps/y/y.exp", 3, 0, "");
  EXPECT_FALSE(otherMode.IsSameEntry(&entry));
  EXPECT_FALSE(entry.IsSameEntry(nullptr));
}

TEST_F(LevelCatalogueTest, MapListFileIsWrittenLineByLineWithCarriageReturns) {
  WriteMap("a", "Group(\"simple\") {\n}\nGroup(\"freerace\") {\n}\n", 1);
  NetLevelsManager rotation;
  // An empty selection writes nothing; an old file stays.
  WriteDataFile("../Profiles/Maps.scr", "old");
  // The name above steps out of the data folder with "..", which is why the file is read back from
  // Profiles. Nothing is selected yet, so saving must leave its old text alone.
  rotation.SaveMapList();
  EXPECT_EQ(ReadOutFile("Profiles/Maps.scr"), "old");

  rotation.EnsureCatalogue();
  ASSERT_EQ(GetCatalogue().size(), 2u);
  // The two entries are passed in reverse of the catalogue's order, and the file lists them as
  // passed: freerace first, then simple.
  rotation.SetFromListAndSave({GetCatalogue()[1].get(), GetCatalogue()[0].get()});
  EXPECT_EQ(ReadOutFile("Profiles/Maps.scr"),
            "!include(\"Level.def\")\r\n\r\n!LevelMapNet(s,s)\r\n\r\n\r\n"
            "LevelMapNet(\"data/maps/a/a.exp\",\"freerace\")\r\n\r\n"
            "LevelMapNet(\"data/maps/a/a.exp\",\"simple\")\r\n\r\n\r\n");
  // The rotation keeps its own copies, so its entries are not the catalogue's objects.
  EXPECT_NE(rotation.GetAt(0), GetCatalogue()[1].get());

  // A selection that no longer matches the catalogue loses the stale entry.
  NetLevelContent stale("data/maps/gone/gone.exp", 0, 0, "");
  rotation.SetFromList({&stale, GetCatalogue()[0].get()});
  EXPECT_EQ(rotation.RemoveUnknown(), 1);
  // Writing is switched off before the list is cleared, so that this last change is not meant to
  // reach the map list file.
  rotation.DisableMapListWriting();
  rotation.ClearList();
  EXPECT_EQ(rotation.GetCount(), 0);
}

TEST_F(LevelCatalogueTest, CatalogueLookupsByIdAndRace) {
  // With an empty catalogue the smallest ID is 990000 and the largest is -1. The smallest being
  // above the largest tells a caller that there are no maps.
  EXPECT_EQ(GetMinMapId(), 990000);
  EXPECT_EQ(GetMaxMapId(), -1);
  WriteMap("tor", "MapId(3)\nGroup(\"simple\") {\n  BackgroundPicture(\"tor.dds\")\n  MapTitle(\"Tor\")\n}\n", 2);
  WriteMap("arena_05", "MapId(9)\nGroup(\"arena\") {\n}\n", 2);
  NetLevelsManager list;
  list.EnsureCatalogue();
  EXPECT_EQ(GetMinMapId(), 3);
  EXPECT_EQ(GetMaxMapId(), 9);
  std::string text;
  list.GetMapTitleById(text, 3);
  EXPECT_EQ(text, "Tor");
  list.GetBackgroundById(text, 3);
  EXPECT_EQ(text, "tor.dds");
  EXPECT_EQ(list.FindMapIdByBackground("tor.dds"), 3);
  // Unlike mode and map file names, a background is matched with its exact case; -1 means that no
  // map has it.
  EXPECT_EQ(list.FindMapIdByBackground("TOR.dds"), -1);

  // The arguments are the map ID, the mode and the race number, so this is the second race of map
  // 3 in mode 0.
  const NetLevelContent* second = FindCatalogueEntry(3, 0, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FindCatalogueEntryForRace({"Race_Track", "", 1}), second);
  // The map has races 0 and 1, so race 5 finds nothing.
  EXPECT_EQ(FindCatalogueEntryForRace({"race_track", "", 5}), nullptr);
  // Arena races find their script by the arena's mapped name.
  const NetLevelContent* arena = FindCatalogueEntryForRace({"arena", "ARENA_03", 0});
  ASSERT_NE(arena, nullptr);
  // Neither value is used as it stands: ARENA_03 with race 0 leads to the second script of
  // arena_05. Without an arena name, as below, there is nothing to map and the result is null.
  EXPECT_EQ(arena->m_RaceScriptPath, "data/maps/arena_05/arena_05_race_01.scr");
  EXPECT_EQ(FindCatalogueEntryForRace({"arena", "", 0}), nullptr);
  // The copy is a new object owned by the caller, so it does not depend on the catalogue's entry.
  // A mode that the map lacks gives null.
  std::unique_ptr<NetLevelContent> copy = CopyCatalogueEntry(9, 4, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), FindCatalogueEntry(9, 4, 0));
  EXPECT_EQ(CopyCatalogueEntry(9, 0, 0), nullptr);
}

// The bundled data, as the game ships it.
class SampleDataTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ClearCatalogue();
    ForgetLevelsSingleScriptTree();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
  }
  void TearDown() override {
    ClearCatalogue();
    ForgetLevelsSingleScriptTree();
    // Just one of the tests starts the script library. It sets booted right after the start
    // succeeds, so the library is shut down even if a later ASSERT ends that test early.
    if (booted) UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  bool booted = false;
};

TEST_F(SampleDataTest, CommandLineLevelRunsThroughTheSinglePlayerDescription) {
  ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
  booted = true;
  BindServices();
  IGame* created = CreateGame("KelvoGame", nullptr, 1, "");
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->Initialize("--wd -frames 30 -level Meadow", 1, nullptr, 0, 0), 0);
  engine::FrameLoop().RunFrames(30, created);

  auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  ASSERT_NE(info, nullptr);
  const LevelContent* level = info->GetLevelsManager()->GetCurrent();
  ASSERT_NE(level, nullptr);
  // The bare name from the command line has become the full path of the map.
  EXPECT_EQ(level->m_MapPath, "Data/Maps/Meadow/Meadow.exp");
  EXPECT_EQ(level->GetMapId(), 1);
  EXPECT_EQ(info->GetLevelName(), "Data/Maps/Meadow/Meadow.exp");
  ILevel* module = g_BrimelGameState.activeGameModule;
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(info->GetLevel(), module);
  EXPECT_NE(module->GetObjectByName("FinishGate"), nullptr);
  // The list's difficulty table and switch names came with the list.
  EXPECT_EQ(AIDifficultyTable[1][0], 1.5f);
  ASSERT_NE(g_pSettings, nullptr);
  // Each switch is one bit, in the order of the list's names. The value 2 is binary 10, so
  // MeadowFinished reads 0 and QuarryFinished reads 1.
  g_pSettings->m_GlobalSwitches = 2;
  ApplyGlobalSwitches(*info->GetLevelsManager());
  EXPECT_EQ(engine::GetEngineVariable("MeadowFinished").intValue, 0);
  EXPECT_EQ(engine::GetEngineVariable("QuarryFinished").intValue, 1);
  engine::SetEngineVariableDirect("MeadowFinished", EngineVariable{EngineVariable::Kind::Int, 1, 0.0f});
  StoreGlobalSwitches(*info->GetLevelsManager());
  // With MeadowFinished set to 1 as well, both bits are on: 1 + 2 = 3.
  EXPECT_EQ(g_pSettings->m_GlobalSwitches, 3u);
}

TEST_F(SampleDataTest, CatalogueListsTheSampleMaps) {
  engine::Tools().SetLanguageCode("en");
  NetLevelList entries;
  std::vector<std::string> names;
  EXPECT_EQ(ScanCatalogue(&entries, &names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Quarry.exp"});
  // The one map has two modes with two races each, which makes four entries.
  ASSERT_EQ(entries.size(), 4u);
  std::vector<std::string> shown;
  for (const auto& entry : entries) shown.push_back(std::to_string(entry->m_RaceNumber) + " " + entry->GetDisplayName());
  // Display names keep the text key as it is; the word "Quarry" comes from the separate
  // TranslateText call below.
  EXPECT_EQ(shown, (std::vector<std::string>{"0 &Map_Quarry& [simple]", "1 &Map_Quarry& [simple]",
                                             "0 &Map_Quarry& [freerace]", "1 &Map_Quarry& [freerace]"}));
  EXPECT_EQ(std::wstring(engine::Tools().TranslateText("&Map_Quarry&").c_str()), L"Quarry");
  EXPECT_EQ(entries[0]->GetInGameMapExtent(1), 32000.0f);

  std::vector<std::unique_ptr<LevelContent>> extra;
  ASSERT_EQ(CollectExtraLevels(extra, true), 1);
  EXPECT_EQ(extra[0]->GetTitle(), "FrontierDusk");
}

}  // namespace
}  // namespace kelvo_test
