#include "platform/engine/core/process_binding.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/TestClasses.h"
#include "platform/engine/core/engine_version.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

class ProcessBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    ScriptManager().Clear();
  }
  void TearDown() override {
    engine::ResetEngine();
    ScriptManager().Clear();
  }
};

TEST_F(ProcessBindingTest, BindsLinkedEntriesAndHandsOverTheServices) {
  EXPECT_EQ(GetEngineDllVersion(), 0x10001);
  ASSERT_TRUE(InitializeGameScriptFn(&InitializeTestScript, &ShutdownTestScript));
  const TestScriptManager& manager = ScriptManager();
  EXPECT_EQ(manager.initializations, 1);
  EXPECT_EQ(manager.tools, &engine::Tools());
  EXPECT_EQ(manager.objectManager, &engine::ObjectManager());
  ASSERT_NE(manager.classLookup, nullptr);
  EXPECT_EQ(manager.classLookup->FindClass("TestGame"), &TestGame::s_RTTI);
  EXPECT_FALSE(manager.skipSymbols);
  EXPECT_EQ(engine::GetScriptManager(), &ScriptManager());
  // A second binding is refused.
  EXPECT_FALSE(InitializeGameScriptFn(&InitializeTestScript, &ShutdownTestScript));
  EXPECT_EQ(manager.initializations, 1);
  EXPECT_FALSE(InitializeGameScriptFn(nullptr, &ShutdownTestScript));
}

TEST_F(ProcessBindingTest, CreatesAndDestroysTheGameInLauncherOrder) {
  fs::crashlog::Capture capture;
  EXPECT_EQ(CreateGame("TestGame", nullptr, 1, "Zephyrix"), nullptr);  // nothing bound yet
  ASSERT_TRUE(InitializeGameScriptFn(&InitializeTestScript, &ShutdownTestScript));
  EXPECT_EQ(CreateGame("TestBase", nullptr, 1, "Zephyrix"), nullptr);  // no game class
  EXPECT_EQ(CreateGame("NoSuchGame", nullptr, 1, "Zephyrix"), nullptr);
  EXPECT_NE(capture.text().find("[CreateGame] TestBase is no game class"), std::string::npos);

  engine::HostCallLog().Clear();
  IGame* game = CreateGame("TestGame", nullptr, 1, "Zephyrix");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetRTTI(), &TestGame::s_RTTI);
  EXPECT_EQ(ScriptManager().game, game);
  EXPECT_EQ(engine::GetGame(), game);
  EXPECT_EQ(engine::GetProductFolder(), "Zephyrix");
  EXPECT_EQ(CreateGame("TestGame", nullptr, 1, "Zephyrix"), nullptr);  // one game at a time

  engine::ObjectManager().CreateObjectByClassName("TestBase", "Leftover");
  DestroyGame();
  EXPECT_EQ(ScriptManager().game, nullptr);
  EXPECT_EQ(engine::GetGame(), nullptr);
  UninitializeGameScript();
  EXPECT_EQ(ScriptManager().shutdowns, 1);
  EXPECT_EQ(ScriptManager().destroyed.size(), 2u);  // the game and the leftover object
  EXPECT_EQ(engine::GetScriptManager(), nullptr);
  EXPECT_EQ(engine::HostCallLog().Entries(),
            (std::vector<std::string>{"CreateObject TestGame ", "CreateGame TestGame", "CreateObject TestBase Leftover",
                                      "DeleteObject TestGame ", "DestroyGame", "DeleteObject TestBase Leftover",
                                      "UninitializeGameScript"}));
}

TEST_F(ProcessBindingTest, LoadingANamedLibraryFailsCleanly) {
  fs::crashlog::Capture capture;
  EXPECT_FALSE(InitializeGameScript(nullptr, "", false));
  EXPECT_FALSE(InitializeGameScript(nullptr, "NoSuchGame_x86.dll", false));
  EXPECT_NE(capture.text().find("[InitializeGameScript] cannot load game library"), std::string::npos);
  EXPECT_NE(capture.text().find("libNoSuchGame_x86.so"), std::string::npos);
  // The file-system library sits beside the program but exports no entries.
  capture.clear();
  EXPECT_FALSE(InitializeGameScript(nullptr, "filesystem_x86.dll", true));
  EXPECT_NE(capture.text().find("exports no game script entries"), std::string::npos);
  EXPECT_EQ(engine::GetScriptManager(), nullptr);
}

TEST_F(ProcessBindingTest, AGameLibraryNamedWithAFolderIsRefusedUnloaded) {
  // The game library itself, named by a path: still refused, so where it lies does not matter.
  const std::string library = engine::ProgramFolder() + "/libZephyrix_x86.so";
  for (const std::string& name :
       {library, std::string("/tmp/x.so"), std::string("..\\x.dll"), std::string("sub/x.dll"), std::string(".."),
        std::string("x..so")}) {
    SCOPED_TRACE(name);
    fs::crashlog::Capture capture;
    EXPECT_FALSE(InitializeGameScript(nullptr, name.c_str(), true));
    EXPECT_NE(capture.text().find("[InitializeGameScript] refused game library " + name), std::string::npos);
    EXPECT_EQ(capture.text().find("cannot load"), std::string::npos) << "nothing was opened";
    EXPECT_EQ(engine::GetScriptManager(), nullptr);
  }
}

}  // namespace
}  // namespace engine_test
