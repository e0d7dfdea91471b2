/*
 * Brings the process-wide state that level loading touches back to empty before and after a test:
 * engine services, script cache, the single-list tree, the track group cache and the difficulty
 * tables. Tests derive from the class, write files with WriteDataFile and then load them by their
 * game path.
 */
#pragma once
// A fresh engine and a per-test data folder for the level-list tests, with a
// helper that writes a file the game reads by its path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "tests/support/TestDataDir.h"

namespace levels_test {

class LevelsFixture : public ::testing::Test {
 protected:
  // The engine is reset before the global pointers are taken from it, and the caches are emptied
  // before the new data folder is mounted, so no earlier test's script can answer.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    ClearScriptCache();
    ForgetLevelsSingleScriptTree();
    level_files::ReleaseTrackGroupCache();
    dir_ = test_support::MountTestDataDir("zx_levels", "data", 2);
  }
  void TearDown() override {
    // The tables are static, so a temporary manager is enough to clear them.
    LevelsManager().ClearDifficultyTables();
    ForgetLevelsSingleScriptTree();
    level_files::ReleaseTrackGroupCache();
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
  }

  // The path is taken below the mounted data folder: "Data/list.scr" ends up in
  // dir_/data/Data/list.scr. Parent folders are created, an existing file is overwritten, and
  // binary mode keeps "\n" as a single byte on Windows.
  void WriteDataFile(const std::string& path, const std::string& text) {
    const std::filesystem::path full = dir_ / "data" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }

  std::filesystem::path dir_;
};

}  // namespace levels_test
