// A process runs the Frontier after a network game has run in it, as the
// test processes that take many games one after another do: the earlier
// game ended, and nothing it read or left behind changes how the player's
// quad rides, so the recorded ride up the hill follows the very path it
// follows in a process that runs nothing before it.
#include <gtest/gtest.h>

#include <vector>

#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCarParams.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"

namespace frontier_after_network_test {
namespace {

// A network race on the quarry whose data folder holds only the level and
// the menus: a client picks its quad, which sets its quad up from that
// folder, and the game ends.
class NetworkGameBefore : public kelvo_test::NetPlayerKelvoFixture {
 public:
  void TestBody() override {}
  void Run() {
    SetUp();
    if (!HasFatalFailure()) {
      GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
      EXPECT_NE(server, nullptr);
      if (server) {
        Client& client = Join();
        On(client, [] { CurrentRaceMode()->SelectDefaultVehicle(session::GetLocalPlayer()); });
        Frames(10);
        EXPECT_NE(On(client, [] { return CurrentRaceMode()->GetLocalRacer(); }), nullptr)
            << "the client's quad was set up";
      }
    }
    TearDown();
  }
};

class FrontierAfterNetworkGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // The player's quad on the hill ride, every 300 frames to frame 2100.
  std::vector<vec3> RideUpTheHill() {
    levelSwitch = "-input=Data/Recordings/frontier_hill_ride.rec -play -level";
    BootFrontier();
    std::vector<vec3> path;
    GameModeKelvo* mode = CurrentRaceMode();
    auto* player = mode ? dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer()) : nullptr;
    EXPECT_NE(player, nullptr);
    if (!player) return path;
    for (int frame = 300; frame <= 2100; frame += 300) {
      Frames(300);
      path.push_back(player->GetWorldPosition());
    }
    return path;
  }
  // The game over, and the next one on a new engine, in this process.
  void NextGame() {
    TearDown();
    SetUp();
  }
};

TEST_F(FrontierAfterNetworkGameTest, TheHillRideAfterANetworkGameFollowsThePathOfAFreshProcess) {
  // The network game takes the process alone, between this fixture's games.
  TearDown();
  {
    NetworkGameBefore network;
    network.Run();
  }
  SetUp();
  ASSERT_FALSE(HasFailure()) << "the network game ran";
  const std::vector<vec3> after = RideUpTheHill();
  ASSERT_EQ(after.size(), 7u);

  // What the process read for the earlier game, forgotten by hand, stands
  // in for a new process.
  NextGame();
  ResetVehicleParams();
  const std::vector<vec3> fresh = RideUpTheHill();
  ASSERT_EQ(fresh.size(), 7u);
  for (size_t i = 0; i < fresh.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << 300 * (i + 1));
    EXPECT_FLOAT_EQ(after[i].x, fresh[i].x);
    EXPECT_FLOAT_EQ(after[i].y, fresh[i].y);
    EXPECT_FLOAT_EQ(after[i].z, fresh[i].z);
  }
  // The ride has climbed the hill by then: the comparison is of a path, not
  // of a quad standing at the start.
  EXPECT_GT(fresh.back().y, 2000.0f);
  EXPECT_GT((fresh.back() - fresh.front()).Length(), 10000.0f);
}

}  // namespace
}  // namespace frontier_after_network_test
