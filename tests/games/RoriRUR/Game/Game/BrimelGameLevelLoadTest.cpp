/*
 * Runs BrimelGame's level loading against a scratch write directory and checks what each load
 * leaves behind: the active module, the load state, the script cache and the calls made on module
 * and menu. The test module and test menu write the calls that matter into one global list, which
 * the tests search with Has. A menu decides the path: without one LoadLevel finishes within the
 * call, with one it stops at the loading screen until LoadLevelAfterFade runs. Calls made on a
 * worker thread take effect in the next RunFrame on the main thread.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"
#include "tests/support/StandInClassLookup.h"

namespace {

// Global because the engine creates the module from a level file, so a test has no chance to hand
// it a list of its own. SetUp empties it for each test.
std::vector<std::string> g_llEvents;

// A level module that reports what the game asked of it.
class LlModule : public Level, public IBrimelGameModule {
 public:
  static CRTTIGameScript<LlModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartModule() override { g_llEvents.push_back("module:start"); }
  void ResumeModule() override { g_llEvents.push_back("module:resume"); }
  void OnRestoreFailed(bool show) override { g_llEvents.push_back(std::string("module:restore-failed ") + (show ? "1" : "0")); }
  // The arguments become part of the event text: "module:shutdown 7 0" means how was 7 and flags
  // was 0.
  void ShutdownModule(int how, int flags) override {
    g_llEvents.push_back("module:shutdown " + std::to_string(how) + " " + std::to_string(flags));
  }
  void LeaveModule() override { g_llEvents.push_back("module:leave"); }
  void ApplyModuleSettings() override {}
  bool IsSinglePlayerModule() const override { return true; }
  void SetLoadedSave(const char* name) override { g_llEvents.push_back(std::string("module:loaded-save ") + name); }
  SgMemory* GetStartSaveMemory() override { return nullptr; }
};

// A menu whose loading screen fades in only when the test says so.
class LlMenu : public ILevel, public ILevelLoadMenu {
 public:
  static CRTTIGameScript<LlMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetBackgroundMode(int mode) override { g_llEvents.push_back("menu:background " + std::to_string(mode)); }
  void RefreshMenu() override {}
  void OnGameModuleDestroyed() override {}
  void SwitchToMainMenuScreen() override { g_llEvents.push_back("menu:main"); }
  void SetReturnReason(int) override {}
  void ShowInGameMenuScreen() override { g_llEvents.push_back("menu:in-game"); }
  void ShowLoadingScreen(IGameInitInfo*) override { g_llEvents.push_back("menu:loading-screen"); }
  // Null tells the game there is no screen to carry a failure notice, which is what sends a failed
  // restore to ShowInGameMenuScreen instead.
  ILevelLoadingScreen* GetCurrentLoadingScreen() override { return nullptr; }
  void FadeInMenu() override { g_llEvents.push_back("menu:fade-in"); }
};

// The level files written by the tests name their module by these strings, so a renamed class has
// to be changed in both places. The base record given here makes the module a Level, while the
// menu has none and counts only as an ILevel.
CRTTIGameScript<LlModule> LlModule::s_RTTI("LlTestModule", 0x2F6B1, &NoRTTIFields, &Level::s_RTTI,
                                           ILevel::GetNativeClass());
CRTTIGameScript<LlMenu> LlMenu::s_RTTI("LlTestMenu", 0x2F6B2, &NoRTTIFields, nullptr, ILevel::GetNativeClass());

using LlClassLookup = StandInClassLookup;

class BrimelGameLevelLoadTest : public ::testing::Test {
 protected:
  // Order matters: the engine is reset first, then the global pointers are set to its services,
  // then the files are mounted, and the game is built last, when all of it is in place.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup;
    g_GameMenuModules = GameMenuModules{};
    g_BrimelGameState = BrimelGameState{};
    // The load state is static and outlives the game object, so a failed or half-finished load of
    // one test would otherwise be seen by the next.
    BrimelGame::GetLevelLoadState() = BrimelGame::LevelLoadState{};
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    g_llEvents.clear();
    // The process id in the name keeps test programs running side by side out of each other's
    // files.
    writeDir = std::filesystem::temp_directory_path() / ("zx_levelload_" + std::to_string(::getpid()));
    ASSERT_TRUE(fs::init(writeDir.string(), fs::kWriteModeEnabled, "out/cache", false, true));
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    // The bundled levels run on the race game's modules, which this program
    // lacks: a level of the framework's own module stands beside them.
    WritePlainLevel();
    ASSERT_TRUE(fs::add_source((writeDir / "plain").string(), 2));
    // Must run on the test's own thread: the game compares callers with it to decide whether a
    // load runs now or waits for a frame.
    game_thread::RecordMainThread();
    game = std::make_unique<BrimelGame>();
  }
  // Takes things down in the reverse sense: the module goes while game, engine and files still
  // exist, the file system closes before its directory is deleted, and the global pointers are
  // cleared last.
  void TearDown() override {
    if (ILevel* active = g_BrimelGameState.activeGameModule) engine::UnloadLevel(active);
    g_BrimelGameState.activeGameModule = nullptr;
    game.reset();
    engine::ResetEngine();
    // A successful load leaves the script cache switched on, and its entries would otherwise carry
    // over into the next test.
    EnableScriptCache(false);
    ClearScriptCache();
    SgController::GetInstance().SetSaveManager(nullptr);
    g_GameMenuModules = GameMenuModules{};
    game_thread::ForgetMainThread();
    fs::shutdown();
    std::filesystem::remove_all(writeDir);
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // A level file of the test module in the write directory; the game's start
  // level points at it.
  void UseTestModuleLevel() {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // load reads it. It is written to the write directory's root and opened through the "out/"
    // prefix.
    std::ofstream(writeDir / "test_module.lvl") << "!module(s)\n!object(s, s)\nmodule(\"LlTestModule\")\n"
                                                   "object(\"GameObject\", \"Thing\") {\n}\n";
    g_BrimelGameState.levelName = "out/test_module.lvl";
    // The test module stands in for the game's module class.
    lookup.names["BrimelModule"] = &Level::s_RTTI;
    // The level file is loaded as it stands, as in a game without the
    // single-player start description.
    lookup.names["GameInitInfoSingle"] = nullptr;
  }
  // Call this before LoadLevel to get the path with a loading screen; SetUp leaves the menu empty,
  // so tests that skip it load in one call.
  void AddMenu() {
    g_GameMenuModules.mainMenuModule =
        dynamic_cast<ILevel*>(engine::ObjectManager().CreateObject(&LlMenu::s_RTTI, "Menu"));
  }
  static ILevel* Active() { return g_BrimelGameState.activeGameModule; }
  // Matches the whole text including its numbers, but says nothing about order or how often the
  // event came.
  static bool Has(const std::string& event) {
    return std::find(g_llEvents.begin(), g_llEvents.end(), event) != g_llEvents.end();
  }

  // Writes a level and the start description that points to it. Folder and file prefix must both
  // equal the name given to -level: "Plain" becomes Data/Maps/Plain/Plain_StartProp.scr. The lines
  // beginning with "!" declare a command and its argument types before it is used, as MapId(i)
  // does for MapId(1).
  void WritePlainLevel() const {
    const std::filesystem::path folder = writeDir / "plain" / "Data" / "Maps" / "Plain";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Plain.exp") << "!module(s)\n!object(s, s)\n!position(v3)\nmodule(\"BrimelModule\")\n"
                                           "object(\"ControlObject\", \"StartGate\") {\n  position([0, 0, 10])\n}\n"
                                           "object(\"ControlObject\", \"FinishGate\") {\n  position([0, 0, 250])\n}\n"
                                           "object(\"GameObject\", \"Marker\") {\n}\n";
    std::ofstream(folder / "Plain_StartProp.scr") << "!Title(s)\n!LevelMap(s)\n!MapId(i)\nTitle(\"Plain\")\n"
                                                     "LevelMap(\"Data/Maps/Plain/Plain.exp\") {\n  MapId(1)\n}\n";
  }

  LlClassLookup lookup;
  std::filesystem::path writeDir;
  std::unique_ptr<BrimelGame> game;
};

TEST_F(BrimelGameLevelLoadTest, CommandLineLevelLoadsTheSampleLevelHeadless) {
  // Writable arrays, since the argument list holds plain char pointers and a string literal does
  // not convert to one.
  char program[] = "Zephyrix";
  char level[] = "-level";
  char name[] = "Plain";
  char* arguments[] = {program, level, name};
  game->ParseCommandLine(arguments, 3);
  ASSERT_EQ(g_BrimelGameState.levelName, "Data/Maps/Plain/Plain_StartProp.scr");

  // With a level name set and no menu module, the load is over when this call returns; no frame
  // has to run.
  game->ActivateMenu();

  ILevel* module = Active();
  // The cast also yields null for a null module, so this one check guards the lookups through
  // module below.
  ASSERT_NE(dynamic_cast<Level*>(module), nullptr);
  EXPECT_NE(module->GetObjectByName("StartGate"), nullptr);
  EXPECT_NE(module->GetObjectByName("FinishGate"), nullptr);
  EXPECT_NE(module->GetObjectByName("Marker"), nullptr);
  const BrimelGame::LevelLoadState& load = BrimelGame::GetLevelLoadState();
  EXPECT_FALSE(load.lastLoadFailed);
  EXPECT_FALSE(load.loadInProgress);
  EXPECT_TRUE(IsScriptCacheEnabled());
  // Whatever the load added to the depth has to be taken off again, or the game would stay
  // non-interactive.
  EXPECT_EQ(engine::GameRequests().nonInteractiveDepth, 0);
}

TEST_F(BrimelGameLevelLoadTest, AFinishedLoadReportsItsSessionAndLoadOnlyWithTelemetryOn) {
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  char program[] = "Zephyrix";
  char level[] = "-level";
  char name[] = "Plain";
  char* arguments[] = {program, level, name};
  game->ParseCommandLine(arguments, 3);

  game->ActivateMenu();
  EXPECT_TRUE(collector.sessions.empty());
  EXPECT_TRUE(collector.sent.empty());

  g_DeveloperOptions.VardexSpyEnable = true;
  // Removes the first level so that the next load starts afresh. The level name from the command
  // line is still set and the empty first argument names no save, so the same level loads again.
  game->DestroyActiveGameModule(false);
  BrimelGame::LoadLevel("", nullptr);
  // Two loads have run, but the first one had telemetry off and must not be counted later.
  EXPECT_EQ(collector.sessions.size(), 1u);
  VardexSpy::SEventLoad load;
  ASSERT_TRUE(collector.Last(load));
  EXPECT_EQ(load.levelName, "unknown");  // the sample level has no map object
  EXPECT_EQ(load.reserved, 0);
  EXPECT_GE(load.loadTime, 0.0f);
  // The collector lives on this test's stack, so the global pointer to it has to go before the
  // test returns. The options are put back by hand because TearDown does not touch them.
  VardexSpy::SetDataCollector(nullptr);
  g_DeveloperOptions = DeveloperOptions{};
}

TEST_F(BrimelGameLevelLoadTest, AFileWithoutALevelModuleLoadsNothingAndLeavesNothing) {
  std::ofstream(writeDir / "menu_only.lvl") << "!module(s)\n!object(s, s)\nmodule(\"LlTestMenu\")\n"
                                               "object(\"GameObject\", \"Stray\") {\n}\n";
  std::ofstream(writeDir / "no_module.lvl") << "!object(s, s)\nobject(\"GameObject\", \"Stray\") {\n}\n";
  // Baseline for leaks: had a refused file left its "Stray" object or its module behind, the count
  // after the load would be higher.
  const size_t before = engine::ObjectManager().GetObjects().size();
  // Three ways to fail: a module that is an ILevel but no Level, a file without a module line, and
  // a file that does not exist.
  for (const char* path : {"out/menu_only.lvl", "out/no_module.lvl", "out/missing.lvl"}) {
    g_BrimelGameState.levelName = path;
    BrimelGame::LoadLevel("", nullptr);
    EXPECT_EQ(Active(), nullptr) << path;
    EXPECT_TRUE(BrimelGame::GetLevelLoadState().lastLoadFailed) << path;
    EXPECT_EQ(engine::ObjectManager().GetObjects().size(), before) << path;
  }
}

TEST_F(BrimelGameLevelLoadTest, WorkerCallsWaitWholeForTheMainThreadsNextFrame) {
  UseTestModuleLevel();
  // After join the call has surely returned, so the empty module pointer shows that the request
  // was put off, not that it is still running.
  std::thread([] { BrimelGame::LoadLevel("", nullptr); }).join();
  EXPECT_EQ(Active(), nullptr);
  engine::FrameLoop().RunFrame(game.get());
  ASSERT_NE(dynamic_cast<LlModule*>(Active()), nullptr);

  BrimelGame* raw = game.get();
  std::thread([raw] { raw->DestroyActiveGameModule(false); }).join();
  EXPECT_NE(Active(), nullptr);
  EXPECT_FALSE(Has("module:shutdown 7 0"));
  engine::FrameLoop().RunFrame(game.get());
  EXPECT_EQ(Active(), nullptr);
  EXPECT_TRUE(Has("module:shutdown 7 0"));

  AddMenu();
  // The state must not change halfway either: returningToMenu and the menu's screen both stay as
  // they were until the frame runs.
  std::thread([raw] { raw->ReturnToMenu(0); }).join();
  EXPECT_FALSE(BrimelGame::GetLevelLoadState().returningToMenu);
  EXPECT_FALSE(Has("menu:main"));
  engine::FrameLoop().RunFrame(game.get());
  EXPECT_TRUE(BrimelGame::GetLevelLoadState().returningToMenu);
  EXPECT_TRUE(Has("menu:main"));
  EXPECT_TRUE(Has("menu:fade-in"));
}

TEST_F(BrimelGameLevelLoadTest, TheLoadingScreensFadeDecidesWhenTheLevelLoads) {
  UseTestModuleLevel();
  AddMenu();
  BrimelGame::LoadLevel("", nullptr);
  EXPECT_TRUE(Has("menu:loading-screen"));
  EXPECT_EQ(Active(), nullptr);
  BrimelGame::LoadLevelAfterFade();
  EXPECT_NE(dynamic_cast<LlModule*>(Active()), nullptr);
  // The start of the next game drops what the load cached.
  game->StartGameWithInitInfo(nullptr, nullptr);
  EXPECT_FALSE(IsScriptCacheEnabled());
  EXPECT_EQ(GetScriptCacheEntryCount(), 0u);
}

TEST_F(BrimelGameLevelLoadTest, ASaveRestoresIntoTheFreshModuleAndStartsIt) {
  UseTestModuleLevel();
  BrimelGame::LoadLevel("", nullptr);
  ASSERT_NE(Active(), nullptr);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Active(), "slot1", nullptr, nullptr, L"Slot", nullptr),
            SgResult::kOk);
  // Unloaded directly, not through the game, so the pointer has to be cleared here as well;
  // otherwise the next load would start with a dead module marked active.
  engine::UnloadLevel(Active());
  g_BrimelGameState.activeGameModule = nullptr;
  // Drops the events of the first load, so a "module:start" found below can only come from the
  // load that restores the save.
  g_llEvents.clear();

  BrimelGame::LoadLevel("slot1", nullptr);
  ASSERT_NE(Active(), nullptr);
  EXPECT_TRUE(Has("module:start"));
  EXPECT_FALSE(Has("module:restore-failed 1"));
  // Empty after a restore that worked; after a failed one it keeps the save's name, as the next
  // test checks.
  EXPECT_TRUE(BrimelGame::GetLevelLoadState().survivingName.empty());
}

// The module that failed its restore stays for the failure notice; without a
// loading screen to give it, the way back to the menu opens from the level.
TEST_F(BrimelGameLevelLoadTest, AFailedRestoreKeepsTheModuleAndLeadsBackToTheMenu) {
  UseTestModuleLevel();
  AddMenu();
  // The way back to the main menu opens once the intro has handed over.
  g_BrimelGameState.introFinished = true;
  BrimelGame::LoadLevel("no_such_save", nullptr);
  BrimelGame::LoadLevelAfterFade();

  EXPECT_TRUE(Has("module:restore-failed 1"));
  EXPECT_FALSE(Has("module:start"));
  EXPECT_FALSE(Has("module:shutdown 7 0"));
  EXPECT_NE(dynamic_cast<LlModule*>(Active()), nullptr);
  EXPECT_TRUE(Has("menu:in-game"));
  EXPECT_EQ(BrimelGame::GetLevelLoadState().survivingName, "no_such_save");
  EXPECT_FALSE(BrimelGame::GetLevelLoadState().loadInProgress);
}

}  // namespace
