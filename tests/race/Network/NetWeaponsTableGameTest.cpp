// A race hosted on the Frontier from the command line reads the weapon
// scripts into the game's process-wide table, once, as its level starts:
// the table the network menus read stands there for the race too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/Params/WeaponsParamsObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace net_weapons_table_test {
namespace {

using kelvo_test::KelvoGameFixture;

// A discovery range of this process, away from the program tests' servers.
int OwnDiscoveryPort() { return 37000 + (static_cast<int>(::getpid()) % 500) * 8; }

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class NetWeaponsTableGameTest : public KelvoGameFixture {
 protected:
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
  std::string log_;
  bool booted_ = false;
};

TEST_F(NetWeaponsTableGameTest, AFrontierHostedFromTheCommandLineReadsBothWeaponScriptsOnce) {
  IGame* created = Boot("--wd -server -level Frontier -port 0");
  ASSERT_NE(created, nullptr);
  for (int frame = 0; frame < 600 && !g_BrimelGameState.activeGameModule; ++frame) {
    engine::FrameLoop().RunFrame(created);
  }
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr) << "the Frontier was never hosted";
  engine::FrameLoop().RunFrames(120, created);

  EXPECT_EQ(Occurrences(log_, "[WeaponsParams] Traces.scr read, WeaponsParams.scr read"), 1u) << log_;
  // What the menus ask for is that very table, not one read again.
  auto* table = dynamic_cast<WeaponsParamsObject*>(NetWeaponParamsDatabase());
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->GetTable(), nullptr);
  EXPECT_EQ(dynamic_cast<WeaponsParamsObject*>(NetWeaponParamsDatabase()), table);
  EXPECT_EQ(Occurrences(log_, "[WeaponsParams]"), 1u);
  // Our scripts' own names: a network rifle, the rifle's ammunition, the
  // knife's melee lines.
  const WeaponsParams& read = *table->GetTable();
  EXPECT_NE(read.FindWeapon("WeaponRifleWinchesterNet"), nullptr);
  EXPECT_NE(read.FindParam("AmmoRifle"), nullptr);
  EXPECT_FALSE(read.Traces().empty());
}

}  // namespace
}  // namespace net_weapons_table_test
