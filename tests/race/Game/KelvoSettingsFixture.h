/*
 * Puts the engine, the game's globals and the test directory into a known state around each test.
 * SetUp resets first, then mounts the directory, binds the service pointers and loads profile 0;
 * TearDown unbinds those pointers last. Tests add their input files through WriteDataFile.
 */
#pragma once
// A fresh engine bound to the library's service pointers, a scratch write
// directory that is also mounted for reading, and a loaded player profile.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Settings/DefaultSettings.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "tests/support/TestDataDir.h"

namespace kelvo_test {

class KelvoSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    ResetGlobals();
    dir_ = test_support::MountTestDataDir("zx_kelvo_settings", "data", 2);
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &engine::rtti::ClassLookup();
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
  }
  void TearDown() override {
    ResetGlobals();
    engine::ResetEngine();
    test_support::UnmountTestDataDir(dir_);
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // Runs at both ends of a test, so nothing is inherited from an earlier one or left for a later
  // one. Clearing g_pSettings deletes nothing.
  static void ResetGlobals() {
    g_pSettings = nullptr;
    g_DeveloperOptions = DeveloperOptions{};
    g_RunningLevel = RunningLevelState{};
    g_SettingsAudioHooks = SettingsAudioHooks{};
    ResetDefaultSettings();
    ClearScriptCache();
  }

  // A file the game reads by its plain name.
  void WriteDataFile(const std::string& name, const std::string& text) {
    // The name is relative to the data folder. A std::ofstream makes no folders, so a subfolder in
    // the name must already exist; binary mode keeps line ends exactly as given.
    std::ofstream(dir_ / "data" / name, std::ios::binary) << text;
  }

  std::filesystem::path dir_;
};

}  // namespace kelvo_test
