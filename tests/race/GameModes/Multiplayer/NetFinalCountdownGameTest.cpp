// The network race's final countdown on the bundled Oval booted through the
// game with real quads and the race camera, served as a network race: the
// camera follows the three best-ranked racers, the server starts the final
// countdown once its camera stands in its start state, and a local player
// whose vehicle request went unanswered starts its network step over.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "games/RoriRUR/Game/Network/Session.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"
#include "tests/race/GameModes/Multiplayer/NetRaceTestClasses.h"

namespace kelvo_test {
namespace {

class NetFinalCountdownGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    names.names["GameModeKelvoSimpleRace"] = &GameModeKelvoSimpleRaceMultiplayer::s_RTTI;
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
  }
  void TearDown() override {
    session::DestroyPlayerSlots();
    session::ResetAll();
    OvalRaceFixture::TearDown();
  }
  GameModeKelvoSimpleRaceMultiplayer* Boot(int opponents) {
    BootOval(1, opponents);
    return dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode());
  }
  // A network player for each racer, with the ranks given in racer order.
  std::vector<TestRaceNetPlayer*> SeatPlayers(GameModeKelvo* mode, const std::vector<int>& ranks) {
    const auto& racers = mode->GetRacers();
    session::CreatePlayerSlots(mode->GetLevel(), static_cast<int>(racers.size()), &TestRaceNetPlayer::s_RTTI);
    std::vector<TestRaceNetPlayer*> players;
    for (INetPlayer* slot : session::GetSlotList()) players.push_back(dynamic_cast<TestRaceNetPlayer*>(slot));
    for (size_t i = 0; i < players.size() && i < racers.size(); ++i) {
      players[i]->vehicle = racers[i];
      players[i]->m_ReplicatedRank = ranks[i];
      session::AddPlayer(players[i]);
    }
    return players;
  }
};

TEST_F(NetFinalCountdownGameTest, TheCameraFollowsTheThreeBestRankedRacersAndTheLocalOne) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(4);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacers().size(), 5u);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  // Unsigned ranks: a player without one (-1) counts as the highest.
  SeatPlayers(mode, {3, 7, -1, 5, 1});
  const auto& racers = mode->GetRacers();
  mode->StartFinalCountdown(true);
  // The server's start waits for the players' pings, two seconds at most.
  for (int i = 0; i < 150 && !mode->IsFinalCountdownStarted(); ++i) Frames(1);
  ASSERT_TRUE(mode->IsFinalCountdownStarted());
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinalCountdown);
  const std::vector<IGSObject*> expected = {racers[2]->GetRacerObject(), racers[1]->GetRacerObject(),
                                            racers[3]->GetRacerObject()};
  EXPECT_EQ(camera->GetFollowedRacers(), expected);
  EXPECT_EQ(camera->GetTarget(), mode->GetLocalRacer()->GetRacerObject());
}

TEST_F(NetFinalCountdownGameTest, TheServerStartsTheFinalCountdownOnceItsCameraStandsInItsStartState) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(1);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_LT(mode->GetRaceState(), race_mode::kFinalCountdown) << "the tutorial card still holds the countdown";
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  Frames(3);
  EXPECT_FALSE(mode->IsFinalCountdownStarted()) << "a camera not yet reset holds the start";
  camera->SetFollowedRacers({mode->GetLocalRacer()->GetRacerObject()});
  camera->StartIntro();
  ASSERT_EQ(camera->GetIntroState(), CarCameraOffRoad::kIntroStartState);
  Frames(1);
  EXPECT_TRUE(mode->IsFinalCountdownStarted());
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinalCountdown);
}

TEST_F(NetFinalCountdownGameTest, AVehicleRequestLeftUnansweredStartsThePlayersNetworkStepOver) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(1);
  ASSERT_NE(mode, nullptr);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  session::CreatePlayerSlots(mode->GetLevel(), 1, &TestRaceNetPlayer::s_RTTI);
  auto* local = dynamic_cast<TestRaceNetPlayer*>(session::GetSlotList().front());
  ASSERT_NE(local, nullptr);
  session::AddPlayer(local);
  ASSERT_EQ(session::GetLocalPlayer(), local);
  mode->SetRaceState(race_mode::kPreparing);
  local->selectedVehicle = 0;
  local->subState = 3;
  local->playerState = race_net::kStateChosen;
  Frames(2);
  EXPECT_EQ(local->subState, 0) << "the frame's player update found no vehicle for the request";
  EXPECT_EQ(local->playerState, race_net::kStateChosen);

  local->vehicle = mode->GetLocalRacer();
  local->subState = 3;
  Frames(1);
  EXPECT_EQ(local->playerState, race_net::kStateWaiting) << "an answered request moves the player on";
  EXPECT_EQ(local->subState, 3);
}

}  // namespace
}  // namespace kelvo_test

namespace kelvo_test {
namespace {

TEST_F(NetFinalCountdownGameTest, TheCountdownHandsTheLocalPlayerItsRankingPoints) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(1);
  ASSERT_NE(mode, nullptr);
  auto* statistics = dynamic_cast<TestStatistics*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(statistics, nullptr) << "the game made its statistics manager";
  statistics->values["RANKING_POINTS"] = 1234.0f;
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  session::CreatePlayerSlots(mode->GetLevel(), 1, &TestRaceNetPlayer::s_RTTI);
  auto* local = dynamic_cast<TestRaceNetPlayer*>(session::GetSlotList().front());
  ASSERT_NE(local, nullptr);
  session::AddPlayer(local);
  mode->SetRaceState(race_mode::kPreparing);
  EXPECT_FLOAT_EQ(local->rankingPoints, -1.0f);
  mode->StartCountdown();
  ASSERT_TRUE(mode->IsCountingDown()) << "the network countdown passed through state 2 on its way";
  EXPECT_FLOAT_EQ(local->rankingPoints, 1234.0f);
}

}  // namespace
}  // namespace kelvo_test

namespace kelvo_test {
namespace {

TEST_F(NetFinalCountdownGameTest, TheLobbyCountdownMethodAsksTheLocalPlayerToCountDown) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(1);
  ASSERT_NE(mode, nullptr);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  session::CreatePlayerSlots(mode->GetLevel(), 1, &TestRaceNetPlayer::s_RTTI);
  auto* local = dynamic_cast<TestRaceNetPlayer*>(session::GetSlotList().front());
  ASSERT_NE(local, nullptr);
  session::AddPlayer(local);
  const CRTTIVoidMethod* method = mode->GetRTTI()->FindMethod("StartLobbyCountdown");
  ASSERT_NE(method, nullptr);
  mode->CallMethodIn(method, 0.2f);
  Frames(20);
  EXPECT_EQ(local->lobbyCountdowns, 1);
}

}  // namespace
}  // namespace kelvo_test

namespace kelvo_test {
namespace {

TEST_F(NetFinalCountdownGameTest, AReadyServerLeavesTheStartToTheLobbyCountdownUntilItsHostStartsAtOnce) {
  WriteDataFile("alone_mp.scr", "");
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(1);
  ASSERT_NE(mode, nullptr);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  session::CreatePlayerSlots(mode->GetLevel(), 1, &TestRaceNetPlayer::s_RTTI);
  auto* local = dynamic_cast<TestRaceNetPlayer*>(session::GetSlotList().front());
  ASSERT_NE(local, nullptr);
  session::AddPlayer(local);
  local->startsAtOnce = false;
  mode->SetRaceState(race_mode::kPreparing);
  ASSERT_TRUE(mode->AreClientsReady());

  mode->NotifyOnPreparingEnd();
  EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing) << "no countdown before the lobby's";
  EXPECT_EQ(local->lobbyCountdowns, 0) << "the lobby's countdown follows a moment later";
  Frames(20);
  EXPECT_EQ(local->lobbyCountdowns, 1);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing);

  // The lobby's countdown ran out: the host starts now.
  local->startsAtOnce = true;
  mode->NotifyOnPreparingEnd();
  EXPECT_GE(mode->GetRaceState(), race_mode::kCountdown);
  Frames(20);
  EXPECT_EQ(local->lobbyCountdowns, 1);
}

}  // namespace
}  // namespace kelvo_test
