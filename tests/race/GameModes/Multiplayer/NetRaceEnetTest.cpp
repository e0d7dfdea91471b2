// Each network race mode raced to its results by a server and a client
// talking ENet over 127.0.0.1 rather than in-process queues. Packets take
// their own time over UDP, so every step waits on the race, not on a count
// of frames.

#include <gtest/gtest.h>

#include <algorithm>

#include "NetArenaGates.h"
#include "NetRaceFixture.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFlag.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/GameModes/Multiplayer/GameModeKelvoArenaMultiplayer.h"
#include "race/GameModes/Multiplayer/TarskFlag.h"

namespace kelvo_test {
namespace {

// One row pairs the number the server description gives with the class name the mode must then
// report, which the test checks on the server and on the client.
struct EnetModeCase {
  int netMode;
  const char* modeClass;
};

class NetRaceEnetTest : public NetRaceFixture, public ::testing::WithParamInterface<EnetModeCase> {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which picks the transport by this flag; netMode has to
    // come after it, because the base resets netSource.
    overEnet = true;
    NetRaceFixture::SetUp();
    netSource.netMode = GetParam().netMode;
  }
  int Count(const std::vector<std::string>& log, const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

TEST_P(NetRaceEnetTest, AServerAndAClientRaceTheModeToItsResultsOverUdp) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  EXPECT_STREQ(server->GetRTTI()->GetClassNameA(), GetParam().modeClass);
  // The free race ends by its time limit. One minute is 3600 frames at 60 a second, well inside
  // the 12000 allowed below; a limit of 480 s would take 28800.
  if (auto* free = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(server)) free->SetFreeRaceTimeLimit(60.0f);
  Client& a = Join();
  GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(a);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(LocalOf(a), nullptr);
  EXPECT_STREQ(client->GetRTTI()->GetClassNameA(), GetParam().modeClass);
  GiveRacersEverywhere(server, 0.0f);
  SetSpeed(1, 30000.0f);

  PrepareEverywhere(server);
  // The client hears of the countdown later than the server, so the wait is on the client. The
  // server holds in kFinalCountdown until StartRace is called, which is why its state can be
  // compared exactly afterwards.
  RunUntil([&] { return client->GetRaceState() >= race_mode::kFinalCountdown; }, 5000);
  ASSERT_EQ(server->GetRaceState(), race_mode::kFinalCountdown);
  EXPECT_EQ(Count(serverLog, "79 to 1"), 1);
  EXPECT_EQ(Count(serverLog, "107 to 1"), 1);
  server->StartRace();
  RunUntil([&] { return client->IsRacing(); }, 1000);
  ASSERT_TRUE(client->IsRacing());

  RunUntil([&] { return server->IsRaceFinished() && client->IsRaceFinished(); }, 12000);
  EXPECT_TRUE(server->IsRaceFinished());
  EXPECT_TRUE(client->IsRaceFinished()) << "the client reaches the results too";
  EXPECT_EQ(Count(serverLog, "82 to 1"), 1);
  EXPECT_TRUE(RacerOf(a, 1)->HasFinished());
}

// Modes 4 and 5 are absent here: they need gates or a flag in the level and have their own tests
// below.
const EnetModeCase kEnetModes[] = {
    {0, "GameModeKelvoSimpleRaceMultiplayer"},     {1, "GameModeKelvoStuntChallengeMultiplayer"},
    {2, "GameModeKelvoDetonatorMultiplayer"},      {3, "GameModeKelvoFreeRaceMultiplayer"},
    {6, "GameModeKelvoEliminatorMultiplayer"},
};
INSTANTIATE_TEST_SUITE_P(Modes, NetRaceEnetTest, ::testing::ValuesIn(kEnetModes),
                         [](const ::testing::TestParamInfo<EnetModeCase>& info) {
                           // Skips the 13 letters of "GameModeKelvo", so the first case is called
                           // SimpleRaceMultiplayer. GoogleTest wants unique names without
                           // punctuation here.
                           return std::string(info.param.modeClass + 13);
                         });

// The arena and flag races end by gates and by the flag rather than by laps.
class NetRaceEnetGoalTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    overEnet = true;
    NetRaceFixture::SetUp();
  }
  // Joins a client and brings both machines from the booted level to a running race. Returns null
  // when the client is not racing within the frame limits, so callers check the pointer before
  // they use it. The racers get speed 0.
  Client* StartOverUdp(GameModeKelvoSimpleRaceMultiplayer* server) {
    Client* a = &Join();
    GiveRacersEverywhere(server, 0.0f);
    PrepareEverywhere(server);
    GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(*a);
    RunUntil([&] { return client->GetRaceState() >= race_mode::kFinalCountdown; }, 5000);
    server->StartRace();
    RunUntil([&] { return client->IsRacing(); }, 1000);
    return client->IsRacing() ? a : nullptr;
  }
};

TEST_F(NetRaceEnetGoalTest, AClientDrivesTheArenaGatesInTheServersOrderToTheResults) {
  netSource.netMode = 4;
  // Set before boot and join: BootLevel appends the extra objects to the server's level file,
  // while the client's level starts empty and gets its gates from the callback that Join runs.
  extraLevelObjects = ArenaGateLevelObjects();
  prepareClientLevel = [](Client& client) { MakeClientArenaGates(client.level); };
  auto* server = dynamic_cast<GameModeKelvoArenaMultiplayer*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  Client* a = StartOverUdp(server);
  ASSERT_NE(a, nullptr);
  auto* client = dynamic_cast<GameModeKelvoArenaMultiplayer*>(ModeOf(*a));
  ASSERT_EQ(client->GetSeed(), server->GetSeed());
  TestRacer* racer = RacerOf(*a, 1);
  // A copy, so the loop walks the gates as they stood at the start, whatever the mode does with
  // its own list as they are passed.
  const std::vector<sensor_ArenaGate*> chain = client->GetGates();
  for (size_t i = 0; i < chain.size(); ++i) {
    // Compared by name, since the two machines have separate gate objects. The passes are told to
    // the client alone, so the server's finish below has to come over the network.
    EXPECT_EQ(chain[i]->GetName(), std::string(server->GetGates()[i]->GetName()));
    On(*a, [&] { client->OnArenaGatePassed(racer, chain[i]); });
  }
  RunUntil([&] { return ServerRecordOf(1)->vehicle->HasFinished(); }, 1000);
  EXPECT_TRUE(ServerRecordOf(1)->vehicle->HasFinished()) << "the server finishes the racer of all gates";
  RunUntil([&] { return server->IsRaceFinished() && client->IsRaceFinished(); }, 6000);
  EXPECT_TRUE(server->IsRaceFinished());
  EXPECT_TRUE(client->IsRaceFinished());
}

TEST_F(NetRaceEnetGoalTest, TheFlagCarrierHoldsItToTheWinOnBothMachines) {
  netSource.netMode = 5;
  // Set before the boot. 60 s of holding is about 3600 frames at 60 a second, which the 5000
  // frames of the last wait cover.
  netSource.race.flagHoldTime = 60;
  racerClass = &TestFlagRacer::s_RTTI;
  prepareClientLevel = [](Client& client) {
    dynamic_cast<TarskFlag*>(client.level->CreateObject(&TarskFlag::s_RTTI, true, "Flag"))->SetWorldPosition(vec3(0, 0, 600));
  };
  auto* server = dynamic_cast<GameModeKelvoFlag*>(BootQuarry());
  ASSERT_NE(server, nullptr);
  ASSERT_NE(server->GetFlag(), nullptr);
  Client* a = StartOverUdp(server);
  ASSERT_NE(a, nullptr);
  dynamic_cast<TestRacer*>(ServerRecordOf(1)->vehicle)->SetWorldPosition(server->GetFlag()->GetWorldPosition());
  // The client has its own copy of the racer, so both copies are put on the flag; with speed 0
  // they are not driven off it again.
  RacerOf(*a, 1)->SetWorldPosition(server->GetFlag()->GetWorldPosition());
  RunUntil([&] { return server->IsRaceFinished() && ModeOf(*a)->IsRaceFinished(); }, 5000);
  EXPECT_TRUE(server->IsFlagWon());
  // The counted time has to stop at the hold time itself and not run over by part of a frame.
  EXPECT_FLOAT_EQ(ServerRecordOf(1)->m_FlagTime, 60.0f);
  EXPECT_TRUE(ModeOf(*a)->IsRaceFinished());
  EXPECT_TRUE(dynamic_cast<GameModeKelvoFlag*>(ModeOf(*a))->IsFlagWon());
}

}  // namespace
}  // namespace kelvo_test
