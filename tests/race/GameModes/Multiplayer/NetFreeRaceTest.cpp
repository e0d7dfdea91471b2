// The network free race on the quarry track: lap reports to the server,
// the ranking by best lap, the time limit from the settings and the end at
// the limit, and a player joining a running race.

#include <gtest/gtest.h>

#include "NetRaceFixture.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/GameModes/Mutators/Mutators.h"

namespace kelvo_test {
namespace {

// The tests run against a server in network mode 3 and keep it in `server`, which is null until
// Boot has run, so a test calls Boot before it uses the mode. Boot returns null both when no game
// comes up and when the mode is of another class, so one check covers the two.
class NetFreeRaceTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    // Set after the base SetUp, which assigns a fresh NetModeSource with netMode -1 and would wipe
    // an earlier value.
    netSource.netMode = 3;
  }
  GameModeKelvoFreeRaceMultiplayer* Boot() {
    server = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(BootQuarry());
    return server;
  }
  // A client tells the server that a lap of the owner's player started (93)
  // or was completed (98).
  void Report(Client& client, int type, int owner) {
    // On makes the client's session the current network for the lambda, so the message leaves from
    // that machine whatever owner is written into it. A failed ASSERT in here leaves only the
    // lambda, and the test goes on.
    On(client, [&] {
      ASSERT_TRUE(CurrentRaceMode()->OpenRaceMessage(type));
      engine::Network().GetMessageWriter().WriteInt32(owner);
      engine::Network().SendToServer();
    });
    Frames(2);
  }
  GameModeKelvoFreeRaceMultiplayer* server = nullptr;
};

TEST_F(NetFreeRaceTest, OnlyLapsLongerThanFiveSecondsFromTheirOwnMachineCount) {
  ASSERT_NE(Boot(), nullptr);
  Client& a = Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  TestRaceNetPlayer* record = ServerRecordOf(1);
  EXPECT_FLOAT_EQ(record->m_BestTime, race_net::kNoBestLap);
  Report(a, race_mode::kMsgLapStarted, 1);
  const float start = record->m_LastLapStartTime;
  // Two frames are taken off because Report runs two of its own: 4.9 s less 2/60 s is about 4.87
  // s, and the lap is still under five seconds when the report is taken.
  Seconds(4.9 - 2.0 / 60.0);
  Report(a, race_mode::kMsgLapCompleted, 1);
  EXPECT_FLOAT_EQ(record->m_BestTime, race_net::kNoBestLap) << "a 4.9 s lap counts nothing";
  // A refused lap must leave the start time alone. The next lap is then measured from the same
  // start: about 4.9 s, plus 25 s, plus the frames of the reports, which gives the 30 s expected
  // below.
  EXPECT_FLOAT_EQ(record->m_LastLapStartTime, start);
  Seconds(25.0);
  Report(a, race_mode::kMsgLapCompleted, 1);
  // Each report takes a frame or two to arrive.
  EXPECT_NEAR(record->m_BestTime, 30.0f, 0.1f);
  EXPECT_NEAR(record->m_LastLapStartTime, server->GetRaceTime(), 0.1f);
  // A's word for B's lap is not taken.
  Seconds(10.0);
  // The sender is client 1 but the owner written is 2, so the record of player 2 has to keep
  // kNoBestLap.
  Report(a, race_mode::kMsgLapCompleted, 2);
  EXPECT_FLOAT_EQ(ServerRecordOf(2)->m_BestTime, race_net::kNoBestLap);
  Frames(2);
  EXPECT_FLOAT_EQ(LocalOf(a)->m_BestTime, record->m_BestTime) << "the record is replicated";
}

TEST_F(NetFreeRaceTest, BestLapRanksTheFieldAndPlayersWithoutALapGoByProgress) {
  ASSERT_NE(Boot(), nullptr);
  Join();
  Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  auto racer = [&](int owner) { return dynamic_cast<TestRacer*>(ServerRecordOf(owner)->vehicle); };
  // The time is written straight into the server's record and no race is started, so the ranking
  // is tested by itself. Player 2 has a lap but no distance set here and must come first; players
  // 3 and 1 have no lap and follow by 60000 against 20000. Places count from 0.
  ServerRecordOf(2)->m_BestTime = 41.0f;
  racer(1)->controller.distance = 20000.0f;
  racer(3)->controller.distance = 60000.0f;
  server->UpdatePlaces(false);
  EXPECT_EQ(racer(2)->GetPlace(), 0);
  EXPECT_EQ(racer(3)->GetPlace(), 1);
  EXPECT_EQ(racer(1)->GetPlace(), 2);
}

TEST_F(NetFreeRaceTest, TheLimitComesFromTheSettingsReachesClientsInWholeMinutesAndEndsTheRace) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  EXPECT_FLOAT_EQ(server->GetRaceTimeLimit(), g_pSettings->m_FreeRaceMinutes * 60.0f);
  EXPECT_FLOAT_EQ(server->GetRaceTimeLimit(), 480.0f);
  server->SetFreeRaceTimeLimit(150.0f);
  Client& a = Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  // 150 / 60 is 2.5, and the half minute is lost on the way to the client: 2 * 60 = 120 s. The
  // client's figure is 30 s short of the server's, yet the race has to end at the server's 150 s.
  EXPECT_FLOAT_EQ(ModeOf(a)->GetRaceTimeLimit(), 120.0f) << "two whole minutes";
  Seconds(140.0);
  EXPECT_FALSE(server->IsForcedFinishCountdownRunning() && server->IsRaceFinished());
  // About 10 s remain, some 600 frames at 60 a second, so 1000 leave room. The wait stops on the
  // first finished frame, which lets the race clock be compared with 150 s.
  RunUntil([&] { return server->IsRaceFinished(); }, 1000);
  EXPECT_TRUE(server->IsRaceFinished()) << "nobody drove a lap";
  EXPECT_TRUE(server->IsTimeOver());
  EXPECT_NEAR(server->GetRaceTime(), 150.0f, 0.1f);
  for (int owner : {1, 2}) EXPECT_TRUE(ServerRecordOf(owner)->vehicle->HasFinished());
  // A log entry is the message type and the client it went to; a second message 82 to client 1
  // would make the count 2.
  EXPECT_EQ(std::count(serverLog.begin(), serverLog.end(), "82 to 1"), 1);
  Frames(2);
  EXPECT_TRUE(ModeOf(a)->IsRaceFinished());
  EXPECT_FALSE(LocalOf(a)->m_RanOutOfTime) << "the free race never forces the end";
}

TEST_F(NetFreeRaceTest, APlayerJoiningARunningRaceCountsDownOnItsOwnWhileTheServerRacesOn) {
  ASSERT_NE(Boot(), nullptr);
  Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  Seconds(3.0);
  ASSERT_EQ(server->GetRaceState(), race_mode::kRunning);
  Client& late = Join();
  auto* client = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(ModeOf(late));
  ASSERT_NE(client, nullptr);
  // GiveRacers skips a player who already has a vehicle, so on the machines already racing this
  // second call adds a racer for the newcomer alone.
  GiveRacersEverywhere(server, 0.0f);
  On(late, [&] { client->StartPreparing(); });
  Frames(3);
  EXPECT_EQ(client->GetRaceState(), race_mode::kFinalCountdownInProgress);
  EXPECT_TRUE(client->IsJoining());
  EXPECT_EQ(server->GetRaceState(), race_mode::kRunning);
  auto* stats = dynamic_cast<TestStatistics*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(stats, nullptr);
  On(late, [&] {
    // These go in before StartRace, since the statistics entry checked at the end is named after
    // the mutators the race runs with. NoBoost is added first, yet the entry names BoostMadness
    // first.
    for (const char* name : {"NoBoost", "BoostMadness"}) {
      client->AddMutatorObject(mutators::CreateMutatorByName(client->GetLevel(), name));
    }
  });
  // The joiner's own countdown ends with the level's start action.
  On(late, [&] { client->StartRace(); });
  Frames(3);
  EXPECT_EQ(client->GetRaceState(), race_mode::kRunning);
  EXPECT_EQ(server->GetRaceState(), race_mode::kRunning);
  EXPECT_FLOAT_EQ(ServerRecordOf(2)->m_BestTime, race_net::kNoBestLap);
  // The joined race counts once, apart for the mutators it runs with.
  const std::string entered = client->GetStatisticsMapName() + "/" + std::to_string(client->GetStatisticsModeByte()) +
                              "/M_BoostMadnessM_NoBoost/RACES_ENTERED";
  EXPECT_FLOAT_EQ(stats->mapValues[entered], 1.0f);
}

TEST_F(NetFreeRaceTest, TheRestartLapActionPutsOnlyThatPlayerBackToItsOwnCountdown) {
  ASSERT_NE(Boot(), nullptr);
  Client& a = Join();
  auto* client = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(ModeOf(a));
  ASSERT_NE(client, nullptr);
  GiveRacersEverywhere(server, 0.0f);
  // Action 11 before the race: the player asks to race.
  On(a, [&] { client->OnInputAction(11, 1.0f); });
  EXPECT_EQ(client->GetRaceState(), race_mode::kPreparing);
  StartRaceEverywhere(server);
  ASSERT_EQ(client->GetRaceState(), race_mode::kRunning);
  Seconds(2.0);
  TestRacer* racer = RacerOf(a, 1);
  racer->controller.distance = 500.0f;
  On(a, [&] { client->OnInputAction(6, 0.0f); });
  EXPECT_EQ(client->GetRaceState(), race_mode::kRunning) << "a release does nothing";
  // Counted after the release and before the press, so the one extra respawn belongs to the press.
  const size_t respawnsBefore = racer->respawns.size();
  On(a, [&] { client->OnInputAction(6, 1.0f); });
  EXPECT_EQ(client->GetRaceState(), race_mode::kFinalCountdownInProgress);
  EXPECT_TRUE(client->IsWaitingForLapStart());
  ASSERT_EQ(racer->respawns.size(), respawnsBefore + 1);
  EXPECT_EQ(racer->respawns.back(), race_mode::kRespawnReset);
  EXPECT_FLOAT_EQ(racer->controller.distance, 0.0f);
  Frames(2);
  EXPECT_EQ(server->GetRaceState(), race_mode::kRunning) << "the others drive on";
  // The level's start action ends the player's own countdown: a new lap.
  On(a, [&] { client->StartRace(); });
  Frames(3);
  EXPECT_EQ(client->GetRaceState(), race_mode::kRunning);
  // StartRace ran on the client alone, so the server's record can learn of the new lap only over
  // the network.
  EXPECT_NEAR(ServerRecordOf(1)->m_LastLapStartTime, server->GetRaceTime(), 0.1f);
}

TEST_F(NetFreeRaceTest, EachMachineKeepsTheSplitsOfItsRacersEveryFrameOfTheRaceOnly) {
  ASSERT_NE(Boot(), nullptr);
  Client& a = Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  auto* mine = dynamic_cast<TestRacer*>(ServerRecordOf(1)->vehicle);
  auto* theirs = dynamic_cast<TestRacer*>(ServerRecordOf(2)->vehicle);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  Frames(5);
  EXPECT_EQ(mine->splitUpdates, 0) << "no splits before the race runs";
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  // StartRaceEverywhere has already run frames of the race, so the thirty frames are measured as a
  // difference from here.
  const int before = mine->splitUpdates;
  Frames(30);
  for (TestRacer* racer : {mine, theirs}) {
    EXPECT_EQ(racer->splitUpdates - before, 30) << "once a frame";
    EXPECT_FLOAT_EQ(racer->splitRaceTime, server->GetRaceTime()) << "timed by the race clock";
  }
  TestRacer* clientOwn = RacerOf(a, 1);
  ASSERT_NE(clientOwn, nullptr);
  EXPECT_GT(clientOwn->splitUpdates, 0) << "the client keeps its own";
}

}  // namespace
}  // namespace kelvo_test
