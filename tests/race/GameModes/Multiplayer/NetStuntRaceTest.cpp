// The network stunt race on the quarry track: the server scores the feats
// the racers' own machines report, hands the points to the clients, drains
// the racers still driving after the first finish and ranks a racer that
// ran out of time last.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetRaceFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoStuntChallengeMultiplayer.h"

namespace kelvo_test {
namespace {

class NetStuntRaceTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    netSource.netMode = 1;
  }
  // The machine's own feat, as its feat manager reports it.
  void FeatOn(Client& client, int owner, float value, int kind = 3) {
    GameModeKelvoSimpleRaceMultiplayer* mode = ModeOf(client);
    TestRacer* racer = RacerOf(client, owner);
    On(client, [&] { mode->OnFeatScored(racer, kind, value, 7); });
    Frames(3);
  }
  TestRacer* ServerRacer(int owner) { return dynamic_cast<TestRacer*>(ServerRecordOf(owner)->vehicle); }
};

TEST_F(NetStuntRaceTest, TheServerScoresOwnFeatsDrainsTheDriversAndRanksTheOutOfTimeRacerLast) {
  auto* server = dynamic_cast<GameModeKelvoStuntChallengeMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->GetGameModeType(), 2);
  Client& a = Join();
  Client& b = Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());

  FeatOn(a, 1, 10.0f);
  EXPECT_FLOAT_EQ(ServerRacer(1)->score, 1000.0f) << "value x 100, not the feat's whole points";
  EXPECT_FLOAT_EQ(ServerRecordOf(1)->m_Points, 1000.0f);
  EXPECT_FLOAT_EQ(RacerOf(b, 1)->score, 1000.0f) << "another client reads the replicated points";
  // B speaks for A's racer: nobody scores.
  FeatOn(b, 1, 10.0f);
  EXPECT_FLOAT_EQ(ServerRacer(1)->score, 1000.0f);
  // A's own feat, but a value no feat can be worth: refused, so its score
  // stays on the server and on every other machine.
  for (float forged : {std::nanf(""), 1e30f, 1e38f, std::numeric_limits<float>::infinity(), -5.0f}) {
    FeatOn(a, 1, forged);
    EXPECT_FLOAT_EQ(ServerRacer(1)->score, 1000.0f) << forged;
    EXPECT_FLOAT_EQ(ServerRecordOf(1)->m_Points, 1000.0f) << forged;
    EXPECT_FLOAT_EQ(RacerOf(b, 1)->score, 1000.0f) << forged;
  }
  for (int kind : {-1, 21, 1 << 30}) {
    FeatOn(a, 1, 10.0f, kind);
    EXPECT_FLOAT_EQ(ServerRacer(1)->score, 1000.0f) << "no feat of kind " << kind;
  }

  SetSpeed(2, 30000.0f);
  RunUntil([&] { return server->IsFinishing(); });
  EXPECT_EQ(server->GetFirstFinisher(), ServerRacer(2));
  EXPECT_FLOAT_EQ(ServerRacer(2)->score, 0.001f) << "a finisher without points";
  const float finishedAt = server->GetRaceTime();
  Seconds(10.0);
  const float drained = 1000.0f - 5.0f * (server->GetRaceTime() - finishedAt);
  EXPECT_NEAR(ServerRacer(1)->score, drained, 0.2f);
  EXPECT_NEAR(RacerOf(a, 1)->score, drained, 0.5f);
  FeatOn(b, 2, 1.0f);
  EXPECT_FLOAT_EQ(ServerRacer(2)->score, 0.001f) << "a finished racer scores no more";

  RunUntil([&] { return server->IsRaceFinished(); }, 4000);
  ASSERT_TRUE(server->IsRaceFinished());
  EXPECT_TRUE(ServerRecordOf(1)->m_RanOutOfTime);
  EXPECT_GT(ServerRacer(1)->score, ServerRacer(2)->score);
  server->UpdatePlaces(false);
  EXPECT_EQ(ServerRacer(2)->place, 0);
  EXPECT_EQ(ServerRacer(1)->place, 1) << "out of time goes last whatever its points";
}

}  // namespace
}  // namespace kelvo_test
