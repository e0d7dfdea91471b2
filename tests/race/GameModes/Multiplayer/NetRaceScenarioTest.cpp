// A network race on the quarry track, a server and its clients in one
// process: the probing and the synchronised start, the finish, the
// end-of-race countdown, the race end everywhere and the next map.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "NetRaceFixture.h"
#include "platform/filesystem/crash_log.h"

namespace kelvo_test {
namespace {

class NetRaceScenarioTest : public NetRaceFixture {};

int CountOf(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

TEST_F(NetRaceScenarioTest, TheServersModuleRunsTheGameFlowAndAClientAppliesEachReplicatedState) {
  prepareClientLevel = [](Client& client) { client.level->DriveGameFlow(&client.session); };
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(a);
  ASSERT_NE(client, nullptr);
  // The server's network module moves its mode out of the pre-game state
  // by frames alone; the client runs the entry of the state it receives.
  RunUntil([&] { return On(a, [&] { return client->m_State == game_mode::kInProgress; }); });
  EXPECT_EQ(server->m_State, game_mode::kInProgress);
  EXPECT_EQ(On(a, [&] { return client->m_State; }), game_mode::kInProgress);
  EXPECT_FALSE(On(a, [&] { return client->IsGameFinishedFlag(); }));
  // The finish reaches the client as state 2, whose entry is the finish.
  server->FinishGame();
  RunUntil([&] { return On(a, [&] { return client->IsGameFinishedFlag(); }); }, 120);
  EXPECT_TRUE(On(a, [&] { return client->IsGameFinishedFlag(); }));
  EXPECT_EQ(On(a, [&] { return client->m_State; }), game_mode::kPost);
}

TEST_F(NetRaceScenarioTest, TheServerWaitsForTheProbeThenStartsTheFinalCountdownOnEveryMachine) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(engine::Network().IsServer());
  Client& a = Join();
  GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(a);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(LocalOf(a), nullptr);
  GiveRacersEverywhere(server, 0.0f);
  PrepareEverywhere(server);
  // The clients answer the probe at once; the probe is judged 5 s later.
  EXPECT_EQ(server->GetRaceState(), race_mode::kPreparing);
  RunUntil([&] { return client->GetRaceState() == race_mode::kFinalCountdown; });
  EXPECT_TRUE(server->IsPingProbingDone());
  EXPECT_EQ(server->GetRaceState(), race_mode::kFinalCountdown);
  EXPECT_EQ(CountOf(serverLog, "79 to 1"), 1);
  EXPECT_EQ(CountOf(serverLog, "107 to 1"), 1);
}

TEST_F(NetRaceScenarioTest, AtTheEndOfTheCountdownTheSlowRacerRunsOutOfTimeEverywhereAndTheNextMapWaitsForStatistics) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& fast = Join();
  Client& slow = Join();
  GiveRacersEverywhere(server, 0.0f);
  SetSpeed(1, 30000.0f);
  StartRaceEverywhere(server);
  ASSERT_EQ(server->GetRaceState(), race_mode::kRunning);
  EXPECT_EQ(CountOf(serverLog, "81 to 1"), 1);
  EXPECT_EQ(CountOf(serverLog, "81 to 2"), 1);
  EXPECT_EQ(ModeOf(slow)->GetRaceState(), race_mode::kRunning);

  RunUntil([&] { return server->GetRaceState() == race_mode::kFinishing; });
  const float firstFinish = server->GetRaceTime();
  EXPECT_NEAR(firstFinish, 10.0f, 0.1f);
  EXPECT_TRUE(server->IsForcedFinishCountdownRunning());
  Frames(2);
  EXPECT_TRUE(ModeOf(slow)->IsForcedFinishCountdownRunning()) << "the countdown is replicated";
  // A player still writes its statistics: the next map waits for it.
  ServerRecordOf(2)->writingStats = true;
  RunUntil([&] { return server->IsRaceFinished(); }, 4000);
  EXPECT_NEAR(server->GetRaceTime() - firstFinish, 60.0f, 0.1f);
  EXPECT_TRUE(ServerRecordOf(2)->m_RanOutOfTime);
  EXPECT_EQ(CountOf(serverLog, "82 to 2"), 1);
  Frames(2);
  TestRacer* slowOnItsMachine = RacerOf(slow, 2);
  EXPECT_FLOAT_EQ(slowOnItsMachine->finishTime, 3540.0f) << "forced finish on the client";
  EXPECT_TRUE(LocalOf(slow)->m_RanOutOfTime);
  EXPECT_TRUE(ModeOf(slow)->IsRaceFinished());
  EXPECT_TRUE(ModeOf(fast)->IsRaceFinished());
  EXPECT_FLOAT_EQ(RacerOf(fast, 1)->finishTime, firstFinish) << "the finisher keeps its own time";

  Seconds(9.0);
  EXPECT_FALSE(server->IsLevelChangeStarted());
  ServerRecordOf(2)->writingStats = false;
  Seconds(1.1);
  EXPECT_TRUE(server->IsLevelChangeStarted());
}

TEST_F(NetRaceScenarioTest, InProcessRunsSendTheSameMessages) {
  std::vector<std::vector<std::string>> logs;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      TearDown();
      SetUp();
    }
    GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
    ASSERT_NE(server, nullptr);
    Client& a = Join();
    Join();
    GiveRacersEverywhere(server, 0.0f);
    SetSpeed(1, 30000.0f);
    StartRaceEverywhere(server);
    RunUntil([&] { return server->IsRaceFinished(); }, 5000);
    std::vector<std::string> log = serverLog;
    log.insert(log.end(), a.log.begin(), a.log.end());
    logs.push_back(log);
  }
  EXPECT_GT(logs[0].size(), 10u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace kelvo_test
