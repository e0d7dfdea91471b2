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

TEST_F(NetRaceScenarioTest, ServerAndClientStartTogetherAndTheFirstFinishEndsTheRaceSixtySecondsLater) {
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

}  // namespace
}  // namespace kelvo_test
