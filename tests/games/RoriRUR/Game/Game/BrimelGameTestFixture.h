/*
 * Builds a throwaway world for each test of the game object and dismantles it again. SetUp resets
 * the process-wide state, points the engine globals at live objects and mounts a temporary data
 * directory. A test then writes its files, calls MakeGame, and passes arguments through Configure,
 * which needs the game to exist. TearDown undoes this with the game going first.
 */
#pragma once
// A fresh engine and file system for the framework's game object, front-end
// stand-ins served under the class names the game asks for, and a sleep that
// only counts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "tests/support/StandInClassLookup.h"

namespace brimel_test {

// The game with its members in reach of the tests.
class TestBrimelGame : public BrimelGame {
 public:
  using BrimelGame::m_AutostartClient;
  using BrimelGame::m_AutostartServer;
  using BrimelGame::m_Dedicated;
  using BrimelGame::m_JoinAddress;
  using BrimelGame::m_LoadingInfoChanged;
  using BrimelGame::m_PlayInput;
  using BrimelGame::m_RecordInput;
  using BrimelGame::m_WaitScreenFlags;
};

using BrimelClassLookup = StandInClassLookup;

// TearDown deletes g_pSettings, so an instance stored there must come from new and must not be
// deleted by the test as well.
class BrimelTestSettings : public Settings {
 public:
  InputSettings* CreateInputSettings(const InputSettings*) override { return nullptr; }
  InputSettings* CreateDefaultInputSettings() override { return nullptr; }
};

class BrimelGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    // The lookup is a fixture member, so TearDown has to clear this global before the fixture
    // dies.
    g_pClassLookup = &lookup;
    g_GameMenuModules = GameMenuModules{};
    g_GameDeveloperState = GameDeveloperState{};
    g_DeveloperOptions = DeveloperOptions{};
    g_BrimelGameState = BrimelGameState{};
    BrimelGame::ResetPauseQueue();
    game_thread::ForgetMainThread();
    sleeps.clear();
    // The lambda captures this fixture, so TearDown must replace it or a later sleep would write
    // into a destroyed vector.
    BrimelGame::SetSleepFunction([this](int milliseconds) { sleeps.push_back(milliseconds); });
    // With seed 0 and a test called Foo the directory is zx_brimel_test_0_Foo; anything an aborted
    // run left there is removed next.
    writeDir_ = std::filesystem::temp_directory_path() /
                ("zx_brimel_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(writeDir_);
    // A fatal failure here skips the test body, but TearDown still runs and has to cope with a
    // half-finished setup.
    ASSERT_TRUE(fs::init(writeDir_.string(), fs::kWriteModeEnabled, "out/cache", false, true));
    std::filesystem::create_directories(writeDir_ / "data");
    ASSERT_TRUE(fs::add_source((writeDir_ / "data").string(), 2));
    ClearScriptCache();
  }
  void TearDown() override {
    // The game is destroyed while the settings, file system and engine still exist, so its
    // destructor can use them.
    game.reset();
    delete g_pSettings;
    g_pSettings = nullptr;
    BrimelGame::SetSleepFunction(nullptr);
    BrimelGame::ResetPauseQueue();
    ClearScriptCache();
    fs::shutdown();
    std::filesystem::remove_all(writeDir_);
    engine::ResetEngine();
    g_GameMenuModules = GameMenuModules{};
    g_BrimelGameState = BrimelGameState{};
    game_thread::ForgetMainThread();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // A data file the game reads as installed (the developer files among them).
  void WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = writeDir_ / "data" / name;
    // The name may contain subdirectories, which are created on demand.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the game looks for it.
    std::ofstream(path, std::ios::binary) << text;
  }

  TestBrimelGame& MakeGame() {
    // The new game is constructed before the assignment destroys the old one, and references from
    // an earlier call then dangle.
    game = std::make_unique<TestBrimelGame>();
    return *game;
  }

  // Arguments as the engine hands them.
  void Configure(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    pointers_.clear();
    // Pointers are taken only once the strings rest in the member vector, since a short string's
    // characters may live inside the string object. They hold until the next Configure.
    for (std::string& argument : arguments_) pointers_.push_back(argument.data());
    game->LoadConfiguration(pointers_.data(), static_cast<int>(pointers_.size()));
  }

  BrimelClassLookup lookup;
  std::unique_ptr<TestBrimelGame> game;
  std::vector<int> sleeps;

 private:
  std::filesystem::path writeDir_;
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

}  // namespace brimel_test
