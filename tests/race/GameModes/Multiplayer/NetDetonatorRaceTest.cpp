// The network bomb race on the quarry track with nine racers: the first
// bombs after the cooldown, the replant every four seconds until everybody
// carries one, fuses burning out on the server one a frame, and a bomb
// passed on by its owner's feat only.

#include <gtest/gtest.h>

#include <algorithm>

#include "NetRaceFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonatorMultiplayer.h"

namespace kelvo_test {
namespace {

// Nine racers, two of them owned by client machines, run the bomb race while the tests compare the
// server's carriers with what each client believes. Boot must come first, since it fills server, a
// and b, which the other helpers use unchecked. Server state is read directly, but client state is
// asked for inside On, after a few frames in which the messages can arrive.
class NetDetonatorRaceTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    netSource.netMode = 2;
  }
  // Two client machines; the rest of the nine are the server's own racers.
  GameModeKelvoDetonatorMultiplayer* Boot() {
    // The cast gives null if the quarry booted another mode, and the tests assert on the returned
    // pointer before going on.
    server = dynamic_cast<GameModeKelvoDetonatorMultiplayer*>(BootQuarry());
    if (!server) return nullptr;
    a = &Join();
    b = &Join();
    GiveRacersEverywhere(server, 0.0f);
    // The count is read once, after the clients' racers are in. Each added racer stands 100 units
    // along x from the one before, so no two of them share a spot.
    for (int i = server->GetRacerCount(); i < 9; ++i) {
      auto* racer = dynamic_cast<TestRacer*>(server->GetLevel()->CreateObject(racerClass, true, nullptr));
      racer->SetWorldPosition(vec3(static_cast<float>(i) * 100.0f, 0.0f, 2000.0f));
      server->AddRacer(racer);
    }
    StartRaceEverywhere(server);
    return server;
  }
  // The owner must have a record on the server, for it is dereferenced without a check.
  TestRacer* ServerRacer(int owner) { return dynamic_cast<TestRacer*>(ServerRecordOf(owner)->vehicle); }
  int Carriers() const { return static_cast<int>(server->GetCarriers().size()); }
  // A racer is a different object on each machine, so the client's own copy is looked up before
  // its mode is asked.
  bool ClientSeesBomb(Client& client, int owner) {
    auto* mode = dynamic_cast<GameModeKelvoDetonatorMultiplayer*>(ModeOf(client));
    TestRacer* racer = RacerOf(client, owner);
    return On(client, [&] { return mode->HasBomb(racer); });
  }
  GameModeKelvoDetonatorMultiplayer* server = nullptr;
  Client* a = nullptr;
  Client* b = nullptr;
};

TEST_F(NetDetonatorRaceTest, BombsComeAfterTheCooldownAreReplantedUntilAllCarryAndExplodeOneAFrame) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_EQ(server->GetRacerCount(), 9);
  EXPECT_EQ(server->GetBombsInPlay(), 3);
  RunUntil([&] { return Carriers() > 0; });
  EXPECT_NEAR(server->GetRaceTime(), 12.0f, 0.05f);
  // Three bombs a round: 3 + 3 = 6 at 12 s, then 3 more at 16 s make all nine racers carriers.
  EXPECT_EQ(Carriers(), 6) << "the cooldown's three and the first replant's three";
  RunUntil([&] { return Carriers() > 6; });
  EXPECT_NEAR(server->GetRaceTime(), 16.0f, 0.05f);
  EXPECT_EQ(Carriers(), 9);
  Frames(2);
  EXPECT_TRUE(ClientSeesBomb(*a, 1));
  EXPECT_TRUE(ClientSeesBomb(*b, 1)) << "every client hears of every player's bomb";

  // The first six fuses burn out eleven seconds after the first bombs.
  RunUntil([&] { return Carriers() < 9; });
  // The fuses lit at 12 s last 11 s, hence 23 s.
  EXPECT_NEAR(server->GetRaceTime(), 23.0f, 0.05f);
  EXPECT_EQ(Carriers(), 8) << "one explosion, and nobody free to take a new bomb";
  // The pass stops at the spent fuse, so the fuses after it burn a frame later.
  int frames = 0;
  // The loop's last expression stores the count before the next frame runs, so each check compares
  // neighbouring frames. The limit of 60 ends the loop if the explosions stop coming.
  for (int before = Carriers(); Carriers() > 3 && frames < 60; ++frames, before = Carriers()) {
    Frames(1);
    EXPECT_GE(Carriers(), before - 1) << "at most one explosion a frame";
  }
  // Going from 8 carriers to 3 at one a frame takes at least five frames.
  EXPECT_GE(frames, 5);
  EXPECT_EQ(Carriers(), 3) << "the rest explode in the frames after";
  const std::vector<IRaceModeRacer*> left = server->GetCarriers();
  int thrownBack = 0;
  for (IRaceModeRacer* racer : server->GetRacers()) {
    auto* test = dynamic_cast<TestRacer*>(racer);
    const bool exploded = std::count(test->respawns.begin(), test->respawns.end(), race_mode::kRespawnDetonation) == 1;
    thrownBack += exploded;
    // Exactly one must hold for each racer: it was thrown back once by a detonation, or it still
    // carries a bomb.
    EXPECT_NE(exploded, std::count(left.begin(), left.end(), racer) == 1);
  }
  EXPECT_EQ(thrownBack, 6);
  Frames(2);
  for (int owner : {1, 2}) {
    // Which owners are among the six is not fixed, so the server's answer sets what the client
    // must show.
    const bool exploded = !server->HasBomb(ServerRacer(owner));
    EXPECT_EQ(ClientSeesBomb(*a, owner), !exploded);
    const std::vector<int>& respawns = RacerOf(*a, owner)->respawns;
    EXPECT_EQ(std::count(respawns.begin(), respawns.end(), race_mode::kRespawnDetonation), exploded ? 1 : 0);
  }
}

TEST_F(NetDetonatorRaceTest, OnlyTheCarriersOwnFeatPassesItsBombToTheNearestFreeRacer) {
  ASSERT_NE(Boot(), nullptr);
  server->GiveBomb(ServerRacer(1));
  Frames(2);
  ASSERT_TRUE(ClientSeesBomb(*a, 1));
  // Reports the feat from the given client's machine, using that client's copy of the racer, then
  // leaves three frames for the answer to come back.
  const auto feat = [&](Client& client, int owner) {
    GameModeKelvoSimpleRaceMultiplayer* mode = ModeOf(client);
    TestRacer* racer = RacerOf(client, owner);
    On(client, [&] { mode->OnFeatScored(racer, 2, 0.5f, 5); });
    Frames(3);
  };
  feat(*b, 1);
  EXPECT_TRUE(server->HasBomb(ServerRacer(1))) << "B cannot strip A's bomb";
  feat(*a, 1);
  EXPECT_FALSE(server->HasBomb(ServerRacer(1)));
  ASSERT_EQ(Carriers(), 1);
  IRaceModeRacer* to = server->GetCarriers().front();
  const vec3 from = ServerRacer(1)->GetWorldPosition();
  for (IRaceModeRacer* racer : server->GetRacers()) {
    const float distance = (racer->GetRacerBody()->GetWorldPosition() - from).Length();
    // The distance limit leaves out the old carrier itself, which is at distance 0 and would
    // otherwise count as nearer than the receiver.
    if (racer != to && distance > 10.0f) {
      EXPECT_GE(distance, (to->GetRacerBody()->GetWorldPosition() - from).Length());
    }
  }
  EXPECT_FALSE(ClientSeesBomb(*a, 1));
}

TEST_F(NetDetonatorRaceTest, TwoInProcessRunsHandTheBombsToTheSameRacersWithTheSameMessages) {
  std::vector<std::vector<size_t>> carriers;
  std::vector<std::vector<std::string>> logs;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      // The second run needs a fresh fixture. The framework's own TearDown then closes this second
      // SetUp, so the calls stay paired.
      TearDown();
      SetUp();
    }
    ASSERT_NE(Boot(), nullptr);
    const std::vector<IRaceModeRacer*> racers = server->GetRacers();
    RunUntil([&] { return Carriers() > 0; });
    Frames(3);
    std::vector<size_t> indices;
    for (IRaceModeRacer* racer : server->GetCarriers()) {
      // Positions in the racer list are kept because pointers from one run mean nothing in the
      // next.
      indices.push_back(static_cast<size_t>(std::find(racers.begin(), racers.end(), racer) - racers.begin()));
    }
    // Sorting makes the comparison depend on who carries a bomb, not on the order of the carrier
    // list.
    std::sort(indices.begin(), indices.end());
    carriers.push_back(indices);
    logs.push_back(serverLog);
  }
  EXPECT_EQ(carriers[0].size(), 6u);
  EXPECT_EQ(carriers[0], carriers[1]);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace kelvo_test
