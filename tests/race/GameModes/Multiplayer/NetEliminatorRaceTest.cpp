// The network eliminator on the quarry track: the server's warm-up and
// countdowns from "EliminatorMP.scr", the racer in last place eliminated on
// every machine, the countdown shown to the clients, and the survivor's win.

#include <gtest/gtest.h>

#include <algorithm>

#include "NetRaceFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoEliminatorMultiplayer.h"

namespace kelvo_test {
namespace {

// The server alone decides who is eliminated, and the tests follow that decision from its timers
// to every client. Speeds fix the running order, the server's message log shows what was sent to
// whom, and the clients' modes are asked for their own view after a few frames. The second test
// goes the other way and sends the server's two orders from a client, expecting no effect.
class NetEliminatorRaceTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    netSource.netMode = 6;
  }
  // Entries must match whole, so "112 to 1" does not also count "112 to 10".
  int Count(const std::vector<std::string>& log, const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  TestRacer* ServerRacer(int owner) { return dynamic_cast<TestRacer*>(ServerRecordOf(owner)->vehicle); }
};

TEST_F(NetEliminatorRaceTest, TheLastRacerGoesAtEachCountdownOnEveryMachineUntilOneIsLeft) {
  // Written before the boot so that the mode can read it. The three AddTime lines become the three
  // intervals, and the first elimination falls at 2 + 10 = 12 s.
  WriteDataFile("EliminatorMP.scr", "!WarmUpTime(f)\n!AddTime(f)\nWarmUpTime(2.0)\nAddTime(10.0)\nAddTime(10.0)\n"
                                    "AddTime(10.0)\n");
  auto* server = dynamic_cast<GameModeKelvoEliminatorMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  // The session's mode number 6 and the mode's own type number 10 belong to different numberings.
  EXPECT_EQ(server->GetGameModeType(), 10);
  Client& a = Join();
  Client& b = Join();
  GiveRacersEverywhere(server, 100.0f);
  // The large gap in speed keeps owner 2 behind owner 1, so the first elimination has a known
  // victim.
  SetSpeed(1, 300.0f);
  SetSpeed(2, 50.0f);
  const int racers = server->GetRacerCount();
  ASSERT_GE(racers, 2);
  StartRaceEverywhere(server);
  ASSERT_EQ(server->GetIntervals().size(), 3u);

  RunUntil([&] { return server->GetEliminatedCount() > 0; });
  EXPECT_NEAR(server->GetRaceTime(), 12.0f, 0.1f) << "the warm-up, then the first countdown";
  EXPECT_GT(Count(serverLog, "113 to 1"), 0) << "the clients see the countdown";
  const auto* clientMode = dynamic_cast<GameModeKelvoEliminatorMultiplayer*>(ModeOf(a));
  ASSERT_NE(clientMode, nullptr);
  EXPECT_TRUE(clientMode->IsTimerShown());
  EXPECT_TRUE(server->IsEliminated(ServerRacer(2))) << "the slowest is last";
  EXPECT_TRUE(ServerRacer(2)->HasFinished());
  // One order for each client, the eliminated player's machine included.
  EXPECT_EQ(Count(serverLog, "112 to 1"), 1);
  EXPECT_EQ(Count(serverLog, "112 to 2"), 1);
  Frames(2);
  TestRacer* onA = RacerOf(a, 2);
  TestRacer* onB = RacerOf(b, 2);
  EXPECT_TRUE(On(a, [&] { return clientMode->IsEliminated(onA); }));
  EXPECT_TRUE(On(b, [&] { return ModeOf(b)->IsEliminated(onB); })) << "its own machine too";
  EXPECT_EQ(clientMode->GetEliminatedCount(), 1);

  RunUntil([&] { return server->IsRaceFinished(); }, 3000);
  // The wait above is bounded, so this makes sure that it ended with a finished race before the
  // final counts are checked.
  ASSERT_TRUE(server->IsRaceFinished());
  EXPECT_EQ(server->GetEliminatedCount(), racers - 1);
  // The qualified call takes the base class's count whatever the derived modes override. With
  // racers - 1 eliminated, it has come down to the survivor.
  EXPECT_EQ(server->GameModeKelvo::GetRacerCount(), 1);
  server->UpdatePlaces(false);
  // Places count from 0, so 0 is the win.
  EXPECT_EQ(ServerRacer(1)->place, 0) << "the survivor wins";
  Frames(2);
  EXPECT_EQ(clientMode->GetEliminatedCount(), racers - 1);
  EXPECT_TRUE(clientMode->IsRaceFinished());
}

TEST_F(NetEliminatorRaceTest, AClientTakesEliminationsAndCountdownsFromTheServerOnly) {
  auto* server = dynamic_cast<GameModeKelvoEliminatorMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  // A client's word reaches the server only, which ignores both orders.
  On(a, [&] {
    for (int type : {GameModeKelvoEliminatorMultiplayer::kMsgEliminated, GameModeKelvoEliminatorMultiplayer::kMsgEndangered}) {
      // An ASSERT in here leaves the lambda only. The order of writing is the message's layout:
      // type, racer's owner, and for the countdown order also a float with the seconds.
      ASSERT_TRUE(CurrentRaceMode()->OpenRaceMessage(type));
      engine::Network().GetMessageWriter().WriteInt32(2);
      if (type == GameModeKelvoEliminatorMultiplayer::kMsgEndangered) engine::Network().GetMessageWriter().WriteFloat(3.0f);
      engine::Network().SendToServer();
    }
  });
  Frames(3);
  EXPECT_EQ(server->GetEliminatedCount(), 0);
  EXPECT_FALSE(server->IsTimerShown());
  // The server must not pass the order on to the other client either.
  EXPECT_EQ(Count(serverLog, "112 to 2"), 0);
}

}  // namespace
}  // namespace kelvo_test
