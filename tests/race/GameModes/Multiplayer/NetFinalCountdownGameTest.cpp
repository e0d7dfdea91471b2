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
#include "platform/engine/core/frame_loop.h"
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
    // Two shots, each moving from its first keys to its second.
    WriteDataFile("IntroCamera.scr",
                  "!Camera()\n!PositionKey(f, f, f)\n!TargetKey(f, f, f)\n"
                  "Camera() {\n PositionKey(-300, 120, 400)\n PositionKey(300, 150, 400)\n"
                  " TargetKey(0, 80, 0)\n TargetKey(0, 100, 50)\n}\n"
                  "Camera() {\n PositionKey(0, 60, -500)\n PositionKey(0, 250, -350)\n"
                  " TargetKey(0, 90, 0)\n TargetKey(0, 90, 100)\n}\n");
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

// The intro's playing shot (its state 1) is not the camera's start state:
// the server's final countdown, once asked for, waits out the intro and
// starts when the camera is back in the race view.
TEST_F(NetFinalCountdownGameTest, TheServerHoldsItsFinalCountdownUntilItsIntroIsOver) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(1);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_LT(mode->GetRaceState(), race_mode::kFinalCountdown) << "the tutorial card still holds the countdown";
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  Frames(3);
  EXPECT_FALSE(mode->IsFinalCountdownStarted()) << "nobody asked for the final countdown";
  camera->SetFollowedRacers({mode->GetLocalRacer()->GetRacerObject()});
  camera->PlayIntro();
  ASSERT_EQ(camera->GetRaceView(), CarCameraOffRoad::kIntroView);
  ASSERT_EQ(camera->GetIntroState(), 1) << "a shot plays";
  EXPECT_NE(camera->GetStartState(), CarCameraOffRoad::kResetStartState);

  mode->StartFinalCountdown(true);
  EXPECT_TRUE(mode->IsFinalCountdownHeld());
  // Half the shot (1.25 s long) goes by: the start still waits.
  Frames(40);
  EXPECT_FALSE(mode->IsFinalCountdownStarted());
  EXPECT_LT(mode->GetRaceState(), race_mode::kFinalCountdown);
  EXPECT_EQ(camera->GetRaceView(), CarCameraOffRoad::kIntroView);

  int frames = 0;
  while (camera->GetRaceView() == CarCameraOffRoad::kIntroView && frames < 120) Frames(1), ++frames;
  EXPECT_GE(frames, 20) << "the shot played to its end first";
  ASSERT_NE(camera->GetRaceView(), CarCameraOffRoad::kIntroView) << "the intro's end gives back the race view";
  EXPECT_EQ(camera->GetStartState(), CarCameraOffRoad::kResetStartState);
  // The pings delay the start by two seconds at most.
  for (int i = 0; i < 150 && !mode->IsFinalCountdownStarted(); ++i) Frames(1);
  EXPECT_TRUE(mode->IsFinalCountdownStarted());
  for (int i = 0; i < 150 && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinalCountdown);
  EXPECT_FALSE(mode->IsFinalCountdownHeld());
}

// While the race prepares, the intro flies over the three best-ranked
// racers in turn, its shots moving the camera, pass after pass; once the
// race counts down, the camera is back in the race view and stays there.
TEST_F(NetFinalCountdownGameTest, ThePreparingRaceFliesTheIntroOverTheLeadingRacers) {
  GameModeKelvoSimpleRaceMultiplayer* mode = Boot(4);
  ASSERT_NE(mode, nullptr);
  CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  ASSERT_NE(camera, nullptr);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  mode->SetRaceState(race_mode::kPreparing);
  Frames(2);
  EXPECT_NE(camera->GetRaceView(), CarCameraOffRoad::kIntroView) << "no racer has a network player yet";
  SeatPlayers(mode, {3, 7, -1, 5, 1});
  Frames(1);
  ASSERT_EQ(camera->GetRaceView(), CarCameraOffRoad::kIntroView);
  const auto& racers = mode->GetRacers();
  const std::vector<IGSObject*> expected = {racers[2]->GetRacerObject(), racers[1]->GetRacerObject(),
                                            racers[3]->GetRacerObject()};
  EXPECT_EQ(camera->GetFollowedRacers(), expected);

  // Steps while the intro view lasts, up to `bound` frames or until the
  // racer shown comes back to the first: the racers shown, in turn.
  int moves = 0;
  int frames = 0;
  const auto play = [&](int bound) {
    std::vector<int> shown;
    vec3 last = camera->GetPosition();
    for (; camera->GetRaceView() == CarCameraOffRoad::kIntroView && frames < bound; ++frames) {
      const int racer = camera->m_IntroRacer;
      if (camera->GetIntroState() == 1 && (shown.empty() || shown.back() != racer)) {
        if (racer == 0 && !shown.empty()) break;
        shown.push_back(racer);
      }
      Frames(1);
      if ((camera->GetPosition() - last).Length() > 1.0f) ++moves;
      last = camera->GetPosition();
    }
    return shown;
  };
  EXPECT_EQ(play(600), (std::vector<int>{0, 1, 2})) << "each leading racer gets a shot, in rank order";
  // Three shots of 1.25 s each, two pause frames between.
  const double seconds = frames * engine::FrameLoop().GetStep();
  EXPECT_GE(seconds, 3 * 1.25);
  EXPECT_LT(seconds, 3 * 1.25 + 0.5);
  EXPECT_GE(moves, frames * 3 / 4) << "the shots' splines carry the camera along";
  ASSERT_EQ(camera->GetRaceView(), CarCameraOffRoad::kIntroView) << "a second pass while the race prepares";
  // The local quad's reset for the race puts its camera aside; the intro
  // takes it back.
  camera->ResetForRace();
  ASSERT_NE(camera->GetRaceView(), CarCameraOffRoad::kIntroView);
  Frames(1);
  EXPECT_EQ(camera->GetRaceView(), CarCameraOffRoad::kIntroView);

  mode->SetRaceState(race_mode::kCountdown);
  play(frames + 600);
  EXPECT_EQ(camera->GetRaceView(), 0) << "back in the race view";
  EXPECT_EQ(camera->GetStartState(), CarCameraOffRoad::kResetStartState);
  Frames(30);
  EXPECT_NE(camera->GetRaceView(), CarCameraOffRoad::kIntroView) << "no pass once the race counts down";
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
