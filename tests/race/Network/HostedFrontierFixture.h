#pragma once
// A booted game that hosts the Frontier from its command line, as a player's
// listen server does: one process, no client, its own discovery ports.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace hosted_frontier_test {

class HostedFrontierFixture : public kelvo_test::KelvoGameFixture {
 protected:
  // A discovery range of this process, away from the program tests' servers.
  static int OwnDiscoveryPort() { return 37000 + (static_cast<int>(::getpid()) % 500) * 8; }

  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    engine::Discovery().SetPortRange(OwnDiscoveryPort(), 4);
    fs::crashlog::set_sink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    fs::crashlog::set_sink({});
    engine::CloseProgramNetwork();
    if (booted_) UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  IGame* Boot(const char* commandLine) {
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    booted_ = true;
    BindServices();
    IGame* created = CreateGame("KelvoGame", nullptr, 1, "");
    if (created) {
      EXPECT_EQ(created->Initialize(commandLine, 1, nullptr, 0, 0), 0);
    }
    return created;
  }
  IGame* HostFrontier() {
    IGame* created = Boot("--wd -server -level Frontier -port 0");
    if (!created) return nullptr;
    for (int frame = 0; frame < 600 && !g_BrimelGameState.activeGameModule; ++frame) {
      engine::FrameLoop().RunFrame(created);
    }
    return g_BrimelGameState.activeGameModule ? created : nullptr;
  }
  std::string log_;
  bool booted_ = false;
};

}  // namespace hosted_frontier_test
