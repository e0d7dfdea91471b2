#pragma once
// A fresh engine, file system and class lookup for the race game object, with
// test classes served under the class names the game asks for, and a sleep
// that never waits.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "tests/support/StandInClassLookup.h"
#include "tests/support/TestDataDir.h"

namespace kelvo_test {

using KelvoClassLookup = StandInClassLookup;

class KelvoGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetHostedServer();
    engine::ResetEngine();
    ResetProcessState();
    dir_ = test_support::MountTestDataDir("zx_kelvo_game", "data", 2);
    // This machine saw the game's first start: the menus open on the main
    // menu. A test of the first start forgets it.
    std::ofstream(dir_ / kFirstRunMarker).flush();
    BindServices();
    BrimelGame::SetSleepFunction([](int) {});
  }
  void TearDown() override {
    if (game) {
      game->OnDestroy();
      game.reset();
    }
    delete g_pSettings;
    BrimelGame::SetSleepFunction(nullptr);
    ResetProcessState();
    engine::ResetEngine();
    test_support::UnmountTestDataDir(dir_);
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  void BindServices() {
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup;
  }

  static void ResetProcessState() {
    g_pSettings = nullptr;
    g_GameMenuModules = GameMenuModules{};
    g_GameDeveloperState = GameDeveloperState{};
    g_BrimelGameState = BrimelGameState{};
    g_KelvoManagers = KelvoGameManagers{};
    g_KelvoLogic = KelvoLogicState{};
    g_DeveloperOptions = DeveloperOptions{};
    BrimelGame::ResetPauseQueue();
    game_thread::ForgetMainThread();
    ClearScriptCache();
    // Awards a test earned and never showed would pop up on the next one's
    // menus.
    PendingAwards::ResetForTests();
    // So would the network players a test saw leave before its race began.
    race_mode::PlayersWhoLeft().clear();
    // The engine clock starts again with each test; a thunder's masks would
    // deafen the next test's AI.
    MaskedNoiseManager::ResetGlobalMasks();
  }

  // A game hosted through its own menus keeps its running server's record
  // until it hosts again or leaves the network game, which a test ending in
  // a hosted race never does: the next test would race as that server (its
  // dedication, its rules). A record a test set up itself is unset by that
  // test's own tear-down, so whatever is left here is the game's.
  static void ForgetHostedServer() {
    INetServerRunningInfo* left = GetRunningServerInfo();
    if (!left) return;
    SetRunningServerInfo(nullptr);
    DeleteNetClassObject(dynamic_cast<CRTTIObject*>(left));
  }

  // The first-start marker the game keeps in its write directory.
  static constexpr const char* kFirstRunMarker = "FirstRun.scr";
  void ForgetFirstStart() { std::filesystem::remove(dir_ / kFirstRunMarker); }

  // A file the game reads by its path below the data folder.
  void WriteDataFile(const std::string& path, const std::string& text) {
    const std::filesystem::path full = dir_ / "data" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }

  KelvoGame& MakeGame() {
    game = std::make_unique<KelvoGame>();
    return *game;
  }

  KelvoClassLookup lookup;
  std::unique_ptr<KelvoGame> game;
  std::filesystem::path dir_;
};

}  // namespace kelvo_test
