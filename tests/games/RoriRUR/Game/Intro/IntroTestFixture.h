/*
 * Gives every intro test the same starting point and takes it down again afterwards. SetUp resets
 * the engine, points the game's global service pointers at it and puts the layout in place; a test
 * then sets the screen size and writes its movies before it calls MakeModule. The fixture keeps
 * only the module's id, and Module and Element search for the object anew on each call, so a
 * module that deleted itself shows up as null and not as a stale pointer.
 */
#pragma once
// A fresh engine, a file system over a temporary folder that holds the
// intro's screen layout, and helpers to drive the intro module's frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Intro/IntroModule.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/ui/ui_element.h"
#include "games/RoriRUR/Game/Intro/IntroMovieWindow.h"
#include "games/RoriRUR/Game/Intro/IntroTextWindow.h"
#include "platform/filesystem/fs.h"
#include "tests/support/TestDataDir.h"

namespace intro_test {

// The layout script: the lines with an exclamation mark declare the commands and their argument
// types, the rest create the elements. Class and name must fit what the tests ask of Element, or
// its cast gives null. Some numbers come back in the tests, such as the logo's width of 200 and
// the start frame 10.0 of KelvoStartText.
inline constexpr const char* kIntroLayout =
    "!element(s, s)\n!pos(f, f)\n!size(f, f)\n!frame(s, f)\n"
    "element(\"IUIImage\", \"InitialLogoBack\") { size(100.0, 100.0) }\n"
    "element(\"IUIImage\", \"BackgroundLogo\") { }\n"
    "element(\"IUIImage\", \"InitialLogo\") { size(200.0, 100.0) }\n"
    "element(\"IntroMovieWindow\", \"IntroMovieWindow\") { }\n"
    "element(\"IntroTextWindow\", \"IntroTextWindow\") { }\n"
    "element(\"IUIText\", \"IntroText\") { }\n"
    "element(\"IUIText\", \"InitialText\") { }\n"
    "element(\"IUIImage\", \"KelvoStartTextImg\") { }\n"
    "element(\"IUIImage\", \"KelvoStartTextBackground\") { }\n"
    "element(\"IUIText\", \"KelvoStartText\") { frame(\"anim_start\", 10.0) frame(\"anim_end\", 70.0) }\n"
    "element(\"IUIImage\", \"I_BACKGROUND\") { }\n"
    "element(\"IUIImage\", \"I_LOADING_WHEEL\") { }\n"
    "element(\"IUIText\", \"T_LOADING_INFO\") { }\n";

class IntroTest : public ::testing::Test {
 protected:
  // The engine is reset before the global pointers are set. The layout is written and the script
  // cache cleared before any module exists, because creating a module reads the layout.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &engine::rtti::ClassLookup();
    g_pGame = nullptr;
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    g_DeveloperOptions = DeveloperOptions{};
    g_IntroMovieNames = IntroMovieNames{};
    g_bIntroStartScreenDone = false;
    g_iMainMenuStartActionRequest = -1;
    dir_ = test_support::MountTestDataDir("zx_intro_test", "", 0);
    WriteFile("data/menu/scr/Intro.xui", kIntroLayout);
    ClearScriptCache();
  }
  // The engine is reset first, while the folder is still mounted and the global pointers are still
  // set, so that objects removed by the reset can still reach them.
  void TearDown() override {
    engine::ResetEngine();
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    g_DeveloperOptions = DeveloperOptions{};
    g_IntroMovieNames = IntroMovieNames{};
    SgController::GetInstance().SetSaveManager(nullptr);
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // Creates the parent folders as needed, so nested names work, and replaces an existing file. The
  // temporary stream closes at the end of its statement, so the text is on disk before the file
  // system is refreshed. A failed write is not reported.
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name) << text;
    fs::refresh();
  }
  template <typename T = IntroModule>
  T* MakeModule(CRTTI* record = &IntroModule::s_RTTI) {
    // Only the id is stored. A second call replaces it, after which Module and Element refer to
    // the newer object.
    moduleId = engine::ObjectManager().CreateObject(record, "Intro")->GetID();
    // Module() yields an IntroModule, so T must be that class or one derived from it; an object of
    // another class gives null.
    return dynamic_cast<T*>(Module());
  }
  // Null once the module deleted itself.
  IntroModule* Module() const {
    return dynamic_cast<IntroModule*>(engine::ObjectManager().FindObjectByID(moduleId));
  }
  template <typename T>
  T* Element(const char* name) const {
    // The module must still be alive, since the result of Module() is used unchecked. An element
    // of another class than T gives null.
    return dynamic_cast<T*>(Module()->GetElement(name));
  }
  static bool Logged(const std::string& entry) {
    // An entry matches only as a whole, so the argument must repeat the logged call with its
    // parameters.
    const auto& entries = engine::HostCallLog().Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  }
  static void RunFrames(int count) { engine::FrameLoop().RunFrames(count, nullptr); }

  std::filesystem::path dir_;
  int moduleId = 0;
};

}  // namespace intro_test
