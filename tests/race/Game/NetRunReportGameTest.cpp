// The run's report of a network game that moved on to its next map: until
// the next race is under way, the standings told are those of the race the
// players rode.
#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"

namespace kelvo_test {
namespace {

class NetRunReportGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    names.names["GameModeKelvoSimpleRace"] = &GameModeKelvoSimpleRaceMultiplayer::s_RTTI;
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
    names.names["CForceFeedbackManager"] = &KelvoForceFeedbackManager::s_RTTI;
    race_results::ForgetFinishedRace();
  }
  void TearDown() override {
    race_results::ForgetFinishedRace();
    session::ResetAll();
    OvalRaceFixture::TearDown();
  }
};

constexpr const char* kNotOver = "(race not over)";

TEST_F(NetRunReportGameTest, TheNextMapsPreparationReportsTheRaceThePlayersRode) {
  BootOval(1, 1);
  auto* mode = dynamic_cast<GameModeKelvoSimpleRaceMultiplayer*>(CurrentRaceMode());
  ASSERT_NE(mode, nullptr);
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  ASSERT_TRUE(engine::Network().IsNetGame());
  EXPECT_NE(race_results::ReportCurrentRace().find(kNotOver), std::string::npos) << "nothing has finished yet";

  mode->SetRaceState(race_mode::kFinished);
  const std::string finished = race_results::ReportCurrentRace();
  ASSERT_EQ(finished.find(kNotOver), std::string::npos) << finished;

  // The next map's race prepares and counts down: the finished one stands.
  for (int state : {race_mode::kPreparing, race_mode::kCountdown, race_mode::kFinalCountdown}) {
    mode->SetRaceState(state);
    EXPECT_EQ(race_results::ReportCurrentRace(), finished) << "state " << state;
  }
  // Under way, the new race is the one to tell.
  mode->SetRaceState(race_mode::kRunning);
  EXPECT_NE(race_results::ReportCurrentRace().find(kNotOver), std::string::npos);
}

}  // namespace
}  // namespace kelvo_test
