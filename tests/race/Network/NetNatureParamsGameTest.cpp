// A network race on a level that places no nature parameters: its nature
// takes the network preset's, not the single-player one's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "tests/race/Game/KelvoGameFixture.h"

// Hosts the Oval as a network game through the game's own script entry points and reads back which
// parameter class its nature chose. The order matters: the data source and discovery range come
// first, then the script entry points, the services, the game and its command line, and last the
// frames in which the level module appears.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace net_nature_params_test {
namespace {

using kelvo_test::KelvoGameFixture;

// A discovery range of this process, away from the program tests' servers.
int NatureDiscoveryPort() { return 39000 + (static_cast<int>(::getpid()) % 500) * 8; }

class NetNatureParamsGameTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    // The base port steps by 8 per process id and the range asks for 4, so neighbouring bases do
    // not overlap: id 1234 leaves 234, and 39000 + 234 * 8 = 40872.
    engine::Discovery().SetPortRange(NatureDiscoveryPort(), 4);
  }
  void TearDown() override {
    // The network closes before the game script goes, and the fixture's own teardown comes last.
    engine::CloseProgramNetwork();
    // A test that stopped before initializing the script has nothing to undo here.
    if (booted_) UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  bool booted_ = false;
};

TEST_F(NetNatureParamsGameTest, TheHostedOvalWithoutParametersGetsTheNetworkPreset) {
  EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
  booted_ = true;
  BindServices();
  IGame* created = CreateGame("KelvoGame", nullptr, 1, "");
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->Initialize("--wd -server -level Oval -port 0", 1, nullptr, 0, 0), 0);
  // Ends as soon as a module is active, or after 600 frames, so a level that never loads fails at
  // the assert below instead of hanging.
  for (int frame = 0; frame < 600 && !g_BrimelGameState.activeGameModule; ++frame) {
    engine::FrameLoop().RunFrame(created);
  }
  auto* module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  ASSERT_NE(module, nullptr) << "the Oval was never hosted";
  engine::FrameLoop().RunFrames(30, created);
  auto* nature = dynamic_cast<Nature*>(module->GetNature());
  ASSERT_NE(nature, nullptr);
  // Null means the level supplied no parameter object, the precondition for reading the class name
  // below as the preset's.
  EXPECT_EQ(module->cNatureParams, nullptr);
  EXPECT_EQ(nature->GetParamsClass(), "NatureParamsNet");
  EXPECT_EQ(nature->m_MaxFishesPerforming, 1) << "one fish performs at a time";
  EXPECT_FALSE(nature->m_HenFlocks || nature->m_GoatFlocks);
  EXPECT_EQ(nature->GetAppliedMapEntry(), "") << "no map entry applies in a network game";
}

}  // namespace
}  // namespace net_nature_params_test
