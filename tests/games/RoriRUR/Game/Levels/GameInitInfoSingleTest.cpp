/*
 * Checks how a level description chooses its list, loads the current level and is restored from a
 * save, and which list paths are accepted. The fixture writes a small level, its description and a
 * two-level list, and its tests then work through process-wide state: the running level and
 * current description in g_BrimelGameState, the chosen race, and the save controller. SetUp resets
 * that state before the game object is made, and TearDown releases level, description and game in
 * that order. The path test needs none of this and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"
#include "tests/games/RoriRUR/Game/Levels/LevelsTestFixture.h"
#include "tests/support/StandInClassLookup.h"

namespace levels_test {
namespace {

// Thing is the object the first test looks up by name to prove that the level's content was really
// read.
constexpr const char* kLevelFile = "!module(s)\n!object(s, s)\nmodule(\"BrimelModule\")\nobject(\"GameObject\", \"Thing\") {\n}\n";
constexpr const char* kDescription =
    "!Title(s)\n!LevelMap(s)\n!MapId(i)\nTitle(\"M\")\nLevelMap(\"Data/Maps/m/m.exp\") {\n  MapId(5)\n}\n";
// No file is written for the second entry, Data/Maps/n/n.exp. It serves only to give the list a
// count of 2 and an index to advance to.
constexpr const char* kSingleList =
    "!LevelMap(s)\n!EpisodeName(s)\nLevelMap(\"Data/Maps/m/m.exp\") {\n  EpisodeName(\"&Valley&\")\n}\n"
    "LevelMap(\"Data/Maps/n/n.exp\") {\n}\n";

// Active flag and script are set independently, so a test can offer a script from a race that is
// not running.
class RaceScriptDouble : public ISelectedRaceScript {
 public:
  bool IsRaceActive() const override { return active; }
  std::string GetOwnRaceScript() const override { return script; }
  bool active = false;
  std::string script;
};

class GameInitInfoSingleTest : public LevelsFixture {
 protected:
  void SetUp() override {
    LevelsFixture::SetUp();
    // The global points into the fixture itself, so TearDown has to clear it before the fixture
    // goes.
    g_pClassLookup = &lookup;
    g_GameMenuModules = GameMenuModules{};
    g_BrimelGameState = BrimelGameState{};
    BrimelGame::GetLevelLoadState() = BrimelGame::LevelLoadState{};
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    game_thread::RecordMainThread();
    WriteDataFile("Data/Maps/m/m.exp", kLevelFile);
    WriteDataFile("Data/Maps/m/m_StartProp.scr", kDescription);
    WriteDataFile("Data/LevelsSingle.scr", kSingleList);
    game = std::make_unique<BrimelGame>();
  }
  void TearDown() override {
    // The race double is a local of its test and already gone at this point, so the pointer is
    // dropped before anything else runs.
    g_pSelectedRaceScript = nullptr;
    if (ILevel* active = g_BrimelGameState.activeGameModule) engine::UnloadLevel(active);
    g_BrimelGameState.activeGameModule = nullptr;
    if (IGSObject* info = g_BrimelGameState.currentInitInfo) engine::ObjectManager().DeleteObject(info);
    g_BrimelGameState.currentInitInfo = nullptr;
    game.reset();
    SgController::GetInstance().SetSaveManager(nullptr);
    game_thread::ForgetMainThread();
    g_pClassLookup = nullptr;
    LevelsFixture::TearDown();
  }
  // A description made as the game makes it, then given its list.
  static GameInitInfoSingle* MakeInfo(const std::string& list) {
    auto* info =
        dynamic_cast<GameInitInfoSingle*>(engine::ObjectManager().CreateObject(&GameInitInfoSingle::s_RTTI, ""));
    if (info && list != "data/LevelsSingle.scr") info->SetLevel(list.c_str(), "");
    return info;
  }
  static bool Logged(const std::string& entry) {
    const auto& entries = engine::HostCallLog().Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  }
  static ILevel* Active() { return g_BrimelGameState.activeGameModule; }

  StandInClassLookup lookup;
  std::unique_ptr<BrimelGame> game;
};

TEST_F(GameInitInfoSingleTest, CommandLineLevelLoadsThroughTheDescriptionAndASaveLoadsBack) {
  g_BrimelGameState.levelName = "Data/Maps/m/m_StartProp.scr";
  game->StartCommandLineLevel();
  auto* started = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  ASSERT_NE(started, nullptr);
  ASSERT_NE(Active(), nullptr);
  // An entry holds path, race script and race number. The two spaces enclose an empty script,
  // since this description names no race.
  EXPECT_TRUE(Logged("IGame::LoadModule Data/Maps/m/m.exp  0"));
  EXPECT_EQ(started->GetLevel(), Active());
  EXPECT_NE(Active()->GetObjectByName("Thing"), nullptr);
  EXPECT_EQ(started->GetLevelContent()->GetMapId(), 5);
  // The list reads the level block only: the title is the map's name.
  EXPECT_EQ(started->GetLevelTitleKey(), "m");
  EXPECT_TRUE(started->IsLevelAvailable());
  EXPECT_TRUE(started->IsExpLevel());
  started->SetDifficulty(2);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Active(), "slot", nullptr, started, L"", nullptr), SgResult::kOk);

  // "Load game" from a fresh start: a new description, the level gone.
  engine::UnloadLevel(Active());
  // Cleared by hand after the unload, so a non-null level after LoadLevel can only be the newly
  // loaded one.
  g_BrimelGameState.activeGameModule = nullptr;
  GameInitInfoSingle* fresh = MakeInfo("data/LevelsSingle.scr");
  ASSERT_NE(fresh, nullptr);
  game->SetCurrentGameInitInfo(fresh);
  ASSERT_EQ(fresh->GetLevelsManager()->GetCount(), 2);
  // The fresh description starts with the two-level list. Reading the save swaps it for the
  // one-level list that was saved and sets difficulty 2, which was never set on this object.
  BrimelGame::LoadLevel("slot", nullptr);
  ASSERT_NE(Active(), nullptr);
  EXPECT_FALSE(BrimelGame::GetLevelLoadState().lastLoadFailed);
  EXPECT_EQ(fresh->GetLevel(), Active());
  EXPECT_EQ(fresh->GetLevelsManager()->GetFileName(), "Data/Maps/m/m_StartProp.scr");
  EXPECT_EQ(fresh->GetLevelsManager()->GetCount(), 1);
  EXPECT_EQ(fresh->GetDifficulty(), 2);
  EXPECT_TRUE(fresh->IsListReloaded());

  // The same list and level again: the loaded list stays.
  const LevelContent* kept = fresh->GetLevelsManager()->GetCurrent();
  // The counter is a marker: together with the unchanged current pointer below it shows that
  // neither records nor list were built anew.
  fresh->LevelRecords()[0].counter = 4;
  EXPECT_EQ(SgController::GetInstance().ReadSaveHeader(nullptr, "slot", fresh, nullptr), SgResult::kOk);
  EXPECT_FALSE(fresh->IsListReloaded());
  EXPECT_FALSE(fresh->IsFreshStart());
  EXPECT_EQ(fresh->GetLevelsManager()->GetCurrent(), kept);
  EXPECT_EQ(fresh->GetLevelRecords().at(0).counter, 4);
}

TEST_F(GameInitInfoSingleTest, ASaveNamingAMissingOrOutsideListChangesOnlyTheDifficulty) {
  WriteDataFile("Data/temp.scr", kSingleList);
  WriteDataFile("Data/outside.scr", kSingleList);
  GameInitInfoSingle* gone = MakeInfo("Data/temp.scr");
  // A path with a .. step counts as outside when it comes from a save, even though this one leads
  // to an existing file under Data. The description itself still takes it, which is how it gets
  // into the save.
  GameInitInfoSingle* outside = MakeInfo("Data/Maps/../outside.scr");
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(outside, nullptr);
  ASSERT_EQ(outside->GetLevelsManager()->GetCount(), 2);
  gone->SetDifficulty(2);
  outside->SetDifficulty(1);
  GameInitInfoSingle* target = MakeInfo("data/LevelsSingle.scr");
  ASSERT_NE(target, nullptr);
  // Moves the target off its first level and marks that record, so a list that was reset or read
  // again would show in the index or the name.
  target->GetLevelsManager()->Advance();
  target->LevelRecords()[1].first = "kept";
  ILevel* level = engine::LoadModule("Data/Maps/m/m.exp");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "gone", nullptr, gone, L"", nullptr), SgResult::kOk);
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "outside", nullptr, outside, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(level);
  // Removed only after saving, so the header names a list that existed then and is missing when it
  // is read.
  std::filesystem::remove(dir_ / "data/Data/temp.scr");

  for (const auto& [save, difficulty] : {std::pair{"gone", 2}, std::pair{"outside", 1}}) {
    SCOPED_TRACE(save);
    target->SetDifficulty(0);
    // The call fails, yet the saved difficulty is applied. A caller cannot take a failed result to
    // mean that the description is untouched.
    EXPECT_NE(SgController::GetInstance().ReadSaveHeader(nullptr, save, target, nullptr), SgResult::kOk);
    EXPECT_EQ(target->GetDifficulty(), difficulty);
    EXPECT_EQ(target->GetLevelsManager()->GetFileName(), "data/LevelsSingle.scr");
    EXPECT_EQ(target->GetLevelsManager()->GetCount(), 2);
    EXPECT_EQ(target->GetLevelsManager()->GetCurrentIndex(), 1);
    EXPECT_EQ(target->GetLevelRecords().at(1).first, "kept");
  }
}

TEST_F(GameInitInfoSingleTest, TheSelectedRacesOwnScriptReplacesTheLevelsWhenActive) {
  GameInitInfoSingle* info = MakeInfo("Data/Maps/m/m_StartProp.scr");
  ASSERT_NE(info, nullptr);
  LevelContent* level = info->GetLevelsManager()->GetCurrent();
  level->m_RaceScriptPath = "level_race.scr";
  level->m_RaceNumber = 1;
  RaceScriptDouble race;
  struct Case {
    bool selected;
    bool active;
    const char* own;
    const char* expected;
  };
  // The race's own script wins only in the last row, where a race is selected, active and names
  // one; the other rows keep level_race.scr.
  const Case cases[] = {{false, false, "", "level_race.scr"},
                        {true, false, "own.scr", "level_race.scr"},
                        {true, true, "", "level_race.scr"},
                        {true, true, "own.scr", "own.scr"}};
  for (const Case& c : cases) {
    // The first three cases expect the same entry, so without clearing the log an earlier load
    // could satisfy a later check.
    engine::HostCallLog().Clear();
    race.active = c.active;
    race.script = c.own;
    g_pSelectedRaceScript = c.selected ? &race : nullptr;
    ILevel* module = info->LoadLevel(nullptr);
    ASSERT_NE(module, nullptr);
    // The race number stays the level's 1 even when the script is replaced.
    EXPECT_TRUE(Logged(std::string("IGame::LoadModule Data/Maps/m/m.exp ") + c.expected + " 1")) << c.expected;
    EXPECT_EQ(info->GetLevel(), module);
    engine::UnloadLevel(module);
  }
  // A current level without a file loads nothing.
  info->GetLevelsManager()->Advance();
  EXPECT_EQ(info->LoadLevel(nullptr), nullptr);
  EXPECT_EQ(info->GetLevel(), nullptr);
  EXPECT_FALSE(info->IsExpLevel());
}

TEST(LevelListPathTest, OnlyPathsInsideTheGameAreTaken) {
  // Two dots count only as a whole path step, so a..b/list.scr passes and Data/Maps/.. does not.
  // Both slash styles separate steps, and a leading slash or a drive letter is refused.
  const std::pair<const char*, bool> cases[] = {
      {"data/LevelsSingle.scr", true}, {"Data\\Maps\\m\\m_StartProp.scr", true}, {"a..b/list.scr", true},
      {"", false},  {"/etc/list.scr", false}, {"\\share\\list.scr", false}, {"C:\\list.scr", false},
      {"../list.scr", false}, {"Data/..\\list.scr", false}, {"Data/Maps/..", false},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(IsLevelListPathInsideGame(path), inside) << path;
}

}  // namespace
}  // namespace levels_test
