// The network arena race on the quarry track with seven gates: the seed the
// server draws and answers to each asking client alone, the same shuffled
// chain on every machine, and a client's racer counting its own gates until
// the server finishes it.

#include <gtest/gtest.h>

#include <algorithm>

#include "NetArenaGates.h"
#include "NetRaceFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArenaMultiplayer.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace kelvo_test {
namespace {

// Checks that a gate order derived from a seed agrees between a server and its clients, and that
// gates counted on a client reach the server. SetUp stores the level text and the hook that places
// gates of the same names on a client; tests then boot the server, and the network test joins
// clients, prepares all machines and steps frames so that messages can travel. On runs code as a
// given client, whose race mode is then the current one. Orders are compared as strings of names,
// since each machine has its own gate objects.
class NetArenaRaceTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first so that it cannot overwrite the settings below, which must be in
    // place before BootQuarry.
    NetRaceFixture::SetUp();
    netSource.netMode = 4;
    extraLevelObjects = ArenaGateLevelObjects();
    prepareClientLevel = [](Client& client) { MakeClientArenaGates(client.level); };
  }
  static std::string Order(const std::vector<sensor_ArenaGate*>& gates) {
    std::string order;
    // Names are single letters, so the joined string reads as the chain itself, such as FACBDEL.
    for (sensor_ArenaGate* gate : gates) order += gate->GetName();
    return order;
  }
  int Count(const std::vector<std::string>& log, const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

TEST_F(NetArenaRaceTest, ASeedShufflesOnlyTheMiddleOfTheChainAndEveryPeerGetsTheSameOrder) {
  auto* server = dynamic_cast<GameModeKelvoArenaMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  ASSERT_EQ(server->GetGateCount(), 7);
  // Another boot of the same server draws the same seed.
  const int32_t seed = server->GetSeed();
  TearDown();
  SetUp();
  server = dynamic_cast<GameModeKelvoArenaMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->GetSeed(), seed);
  std::vector<sensor_ArenaGate*> gates = server->GetGates();
  // The server's chain may come back shuffled by its own seed; sorting restores F A B C D E L, so
  // the result for seed 12345 has a known start.
  std::sort(gates.begin(), gates.end(), [](sensor_ArenaGate* x, sensor_ArenaGate* y) {
    const std::string order = "FABCDEL";
    return order.find(x->GetName()) < order.find(y->GetName());
  });
  std::vector<sensor_ArenaGate*> shuffled = gates;
  GameModeKelvoArenaMultiplayer::ShuffleGates(shuffled, 12345);
  EXPECT_EQ(Order(shuffled), "FACBDEL");
  const struct {
    size_t count;
    bool fixed;
  } lengths[] = {{4, true}, {5, false}};
  // With the first and the last two gates held, four gates leave one free, which has nowhere to
  // go, while five leave two that can swap.
  for (const auto& length : lengths) {
    std::vector<sensor_ArenaGate*> chain = {gates[0], gates[1], gates[2], gates[6]};
    // Goes in before L, giving F A B C L.
    if (length.count == 5) chain.insert(chain.begin() + 3, gates[3]);
    // Collected over 64 seeds, since a single seed may happen to leave the order as it was.
    bool moved = false;
    for (int32_t seed = 0; seed < 64; ++seed) {
      std::vector<sensor_ArenaGate*> copy = chain;
      GameModeKelvoArenaMultiplayer::ShuffleGates(copy, seed);
      EXPECT_EQ(copy.front(), chain.front());
      EXPECT_TRUE(std::equal(copy.end() - 2, copy.end(), chain.end() - 2)) << "the last two never move";
      moved |= copy != chain;
    }
    EXPECT_EQ(moved, !length.fixed) << length.count << " gates";
  }
}

TEST_F(NetArenaRaceTest, TheServerAnswersTheSeedToTheAskerAloneAndFinishesARacerWhenAllItsGatesArePassed) {
  auto* server = dynamic_cast<GameModeKelvoArenaMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  ASSERT_GE(server->GetSeed(), 0);
  Client& a = Join();
  Client& b = Join();
  auto* onA = dynamic_cast<GameModeKelvoArenaMultiplayer*>(ModeOf(a));
  ASSERT_NE(onA, nullptr);
  // -1 marks a seed not yet received, which is why the server's own must be 0 or more.
  EXPECT_EQ(onA->GetSeed(), -1);
  GiveRacersEverywhere(server, 0.0f);
  PrepareEverywhere(server);
  Frames(3);
  EXPECT_EQ(Count(serverLog, "72 to 1"), 1);
  EXPECT_EQ(Count(serverLog, "72 to 2"), 1);
  EXPECT_EQ(onA->GetSeed(), server->GetSeed());
  EXPECT_EQ(Order(onA->GetGates()), Order(server->GetGates()));
  // The index follows the position in the shuffled chain, counted from zero.
  EXPECT_EQ(onA->GetGates()[3]->m_GateIndex, 3);
  // B claims to ask for A: the answer goes to B all the same.
  On(b, [&] {
    ASSERT_TRUE(CurrentRaceMode()->OpenRaceMessage(GameModeKelvoArenaMultiplayer::kMsgGateSeed));
    // The second client writes the first one's number, so a server that trusted the message's
    // content would raise the count for 1 instead of 2.
    engine::Network().GetMessageWriter().WriteInt32(1);
    engine::Network().SendToServer();
  });
  Frames(3);
  EXPECT_EQ(Count(serverLog, "72 to 1"), 1);
  EXPECT_EQ(Count(serverLog, "72 to 2"), 2);
  // A machine that has its seed asks no more.
  On(a, [&] { onA->StartPreparing(); });
  Frames(3);
  EXPECT_EQ(Count(serverLog, "72 to 1"), 1);

  RunUntil([&] { return server->GetRaceState() == race_mode::kFinalCountdown; });
  Frames(2);
  server->StartRace();
  Frames(3);
  TestRacer* racer = RacerOf(a, 1);
  const std::vector<sensor_ArenaGate*> chain = onA->GetGates();
  ASSERT_EQ(On(a, [&] { return onA->GetRacerTargetGate(racer); }), chain.front());
  On(a, [&] { onA->OnArenaGatePassed(racer, chain[2]); });
  EXPECT_EQ(onA->GetRacerGateCount(racer), 0) << "a gate out of order counts for nothing";
  // Stops one short of the end: six of the seven gates are passed, so the count is 6 and the racer
  // is still running.
  for (size_t i = 0; i + 1 < chain.size(); ++i) On(a, [&] { onA->OnArenaGatePassed(racer, chain[i]); });
  Frames(3);
  EXPECT_EQ(ServerRecordOf(1)->m_PassedGates, 6) << "the owner's count reaches the server";
  EXPECT_EQ(ServerRecordOf(1)->m_CurrentGate, 6);
  EXPECT_FALSE(ServerRecordOf(1)->vehicle->HasFinished());
  On(a, [&] { onA->OnArenaGatePassed(racer, chain.back()); });
  // Visible at once on the owner's machine; the server's record is checked only after ten more
  // frames, which give the news time to arrive.
  EXPECT_TRUE(racer->controller.finished) << "the last gate tells the controller";
  Frames(10);
  EXPECT_TRUE(ServerRecordOf(1)->vehicle->HasFinished());
  // Places are refreshed before being read; 0 is first.
  server->UpdatePlaces(false);
  EXPECT_EQ(ServerRecordOf(1)->vehicle->GetPlace(), 0);
}

}  // namespace
}  // namespace kelvo_test
