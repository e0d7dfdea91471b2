// Each network race mode raced to its results by a server and a client
// talking ENet over 127.0.0.1 rather than in-process queues. Packets take
// their own time over UDP, so every step waits on the race, not on a count
// of frames.

#include <gtest/gtest.h>

#include <algorithm>

#include "NetRaceFixture.h"
#include "race/GameModes/GameModeKelvoFreeRaceMultiplayer.h"

namespace kelvo_test {
namespace {

struct EnetModeCase {
  int netMode;
  const char* modeClass;
};

class NetRaceEnetTest : public NetRaceFixture, public ::testing::WithParamInterface<EnetModeCase> {
 protected:
  void SetUp() override {
    overEnet = true;
    NetRaceFixture::SetUp();
    netSource.netMode = GetParam().netMode;
  }
  // Compares whole entries, so "79 to 1" does not count "79 to 12".
  int Count(const std::vector<std::string>& log, const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

TEST_P(NetRaceEnetTest, AServerAndAClientRaceTheModeToItsResultsOverUdp) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  EXPECT_STREQ(server->GetRTTI()->GetClassNameA(), GetParam().modeClass);
  // The cast gives null for the other modes, so only the free race gets this limit.
  if (auto* free = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(server)) free->SetFreeRaceTimeLimit(60.0f);
  Client& a = Join();
  GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(a);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(LocalOf(a), nullptr);
  EXPECT_STREQ(client->GetRTTI()->GetClassNameA(), GetParam().modeClass);
  GiveRacersEverywhere(server, 0.0f);
  SetSpeed(1, 30000.0f);

  PrepareEverywhere(server);
  // Waits on the client, which learns of the countdown over the network; at least, not equal,
  // still holds if its state has already moved on.
  RunUntil([&] { return client->GetRaceState() >= race_mode::kFinalCountdown; }, 5000);
  ASSERT_EQ(server->GetRaceState(), race_mode::kFinalCountdown);
  EXPECT_EQ(Count(serverLog, "79 to 1"), 1);
  EXPECT_EQ(Count(serverLog, "107 to 1"), 1);
  server->StartRace();
  RunUntil([&] { return client->IsRacing(); }, 1000);
  ASSERT_TRUE(client->IsRacing());

  // Both ends must be done, since the server can finish before the client has heard of it.
  RunUntil([&] { return server->IsRaceFinished() && client->IsRaceFinished(); }, 12000);
  EXPECT_TRUE(server->IsRaceFinished());
  EXPECT_TRUE(client->IsRaceFinished()) << "the client reaches the results too";
  EXPECT_EQ(Count(serverLog, "82 to 1"), 1);
  EXPECT_TRUE(RacerOf(a, 1)->HasFinished());
}

const EnetModeCase kEnetModes[] = {
    {0, "GameModeKelvoSimpleRaceMultiplayer"},     {1, "GameModeKelvoStuntChallengeMultiplayer"},
    {2, "GameModeKelvoDetonatorMultiplayer"},      {3, "GameModeKelvoFreeRaceMultiplayer"},
    {6, "GameModeKelvoEliminatorMultiplayer"},
};
INSTANTIATE_TEST_SUITE_P(Modes, NetRaceEnetTest, ::testing::ValuesIn(kEnetModes),
                         [](const ::testing::TestParamInfo<EnetModeCase>& info) {
                           // Skips the 13 letters of "GameModeKelvo", so the first case is named
                           // "SimpleRaceMultiplayer"; a class name without that prefix would be
                           // cut wrongly.
                           return std::string(info.param.modeClass + 13);
                         });

}  // namespace
}  // namespace kelvo_test
