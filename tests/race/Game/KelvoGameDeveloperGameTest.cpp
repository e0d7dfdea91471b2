// The developer's side of the race game on the bundled Oval, booted as the
// program boots it with a "debugconf.scr": the keys acting on the level
// played, the route recorded from the start line, and the track the engine
// is told is loading.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr int kNumDivide = 181;

class KelvoGameDeveloperGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  GameModeKelvo* Boot(const std::string& debugconf) {
    WriteDataFile("debugconf.scr", debugconf);
    return BootGameOval(1);
  }
  void Tap(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  static float TimeScale() {
    const EngineVariable scale = engine::GetEngineVariable("TimeScale");
    return scale.kind == EngineVariable::Kind::Float ? scale.floatValue : 1.0f;
  }
};

TEST_F(KelvoGameDeveloperGameTest, ADeveloperKeyActsOnTheLevelPlayedWithoutAnyoneHandingItTheFreeCamera) {
  ASSERT_NE(Boot("!UseDeveloperKeys()\n!EnableDebugKeys(i)\nUseDeveloperKeys()\nEnableDebugKeys(1)\n"), nullptr);
  auto* game = dynamic_cast<Game*>(g_pGame);
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->GetFreeCamera(), nullptr);
  EXPECT_EQ(g_GameDeveloperState.freeCameraLevel, Module());
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 10.0f);
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  // The level goes; the camera stays with the game, and the keys wait.
  IGSObject* camera = game->GetFreeCamera();
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(g_GameDeveloperState.freeCameraLevel, nullptr);
  EXPECT_EQ(game->GetFreeCamera(), camera);
  EXPECT_NE(engine::ObjectManager().FindObjectByID(camera->GetID()), nullptr);
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(KelvoGameDeveloperGameTest, WithoutEnableDebugKeysTheLevelKeepsItsViewAndTheKeysDoNothing) {
  ASSERT_NE(Boot("!UseDeveloperKeys()\nUseDeveloperKeys()\n"), nullptr);
  EXPECT_EQ(g_GameDeveloperState.freeCameraLevel, nullptr);
  Tap(kNumDivide);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(KelvoGameDeveloperGameTest, TheRouteIsRecordedFromTheRaceStartDrawnEachFrameAndWrittenWhenTheRaceGoes) {
  GameModeKelvo* mode = Boot("!UseDeveloperKeys()\n!RecordRoute()\nUseDeveloperKeys()\nRecordRoute()\n");
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(g_pKelvoGame, nullptr);
  EXPECT_FALSE(g_pKelvoGame->IsRecordingRoute()) << "not before the start";
  RunToStart(mode);
  EXPECT_TRUE(g_pKelvoGame->IsRecordingRoute());
  IControlObject* player = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (mode->IsPlayerVehicle(racer)) player = racer->GetRacerBody();
  }
  ASSERT_NE(player, nullptr);
  // Nobody rides the player's quad here: it is carried along the track.
  const vec3 start = player->GetWorldPosition();
  for (int step = 1; step <= 4; ++step) {
    player->SetWorldPosition(start + vec3(0.0f, 0.0f, 60.0f * static_cast<float>(step)));
    Frames(1);
  }
  const std::vector<vec3> route = g_pKelvoGame->GetRoute();
  ASSERT_GE(route.size(), 2u);
  for (size_t i = 1; i < route.size(); ++i) EXPECT_GT(KelvoGame::Distance(route[i - 1], route[i]), 100.0f);
  // The engine has the game draw it every frame.
  Frames(1);
  EXPECT_GE(engine::DebugDraw().GetLines().size(), route.size() - 1);

  EXPECT_FALSE(fs::exists(KelvoGame::kRoutePath));
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(2);
  EXPECT_FALSE(g_pKelvoGame->IsRecordingRoute());
  ASSERT_TRUE(fs::exists(KelvoGame::kRoutePath));
  g_pKelvoGame->ReadRoute();
  EXPECT_EQ(g_pKelvoGame->GetRoute().size(), route.size());
}

TEST_F(KelvoGameDeveloperGameTest, TheLoadingTrackIsTheRaceChosenToRunAndNoneWithoutOne) {
  GameModeKelvo* mode = Boot("");
  ASSERT_NE(mode, nullptr);
  auto* chosen = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  ASSERT_NE(chosen, nullptr);
  chosen->m_TrackNum = 7;
  EXPECT_EQ(g_pGame->GetCurrentlyLoadingTrack(), 7);

  // Another race definition chosen, as the menus choose one.
  auto* other = dynamic_cast<RaceInfo*>(g_pKelvoGame->CreateObject(&RaceInfo::s_RTTI, true, nullptr));
  ASSERT_NE(other, nullptr);
  other->m_TrackNum = 31;
  g_KelvoLogic.currentRace = other;
  EXPECT_EQ(g_pGame->GetCurrentlyLoadingTrack(), 31);

  g_KelvoLogic.currentRace = nullptr;
  EXPECT_NE(g_pKelvoGame->GetCurrentRaceInfo(), nullptr) << "the scratch definition is still there";
  EXPECT_EQ(g_pGame->GetCurrentlyLoadingTrack(), -1);
}

TEST_F(KelvoGameDeveloperGameTest, WithoutTheirFileThereAreNoDeveloperTimes) {
  ASSERT_NE(Boot(""), nullptr);
  EXPECT_TRUE(g_pKelvoGame->GetDevTimes().empty());
}

TEST_F(KelvoGameDeveloperGameTest, TheDeveloperTimesAreEveryAddTimeOfTheirFile) {
  ownDataFiles = {{KelvoGame::kDevTimesPath,
                   "!AddTime(s, s, s, s, f)\n!Other(s)\n"
                   "AddTime(\"Oval\", \"Simple\", \"Easy\", \"Dev\", 61.5)\n"
                   "Other(\"skipped\")\naddtime(\"Oval\", \"Simple\", \"Hard\", \"Dev\", 58.25)\n"}};
  ASSERT_NE(Boot(""), nullptr);
  const auto& times = g_pKelvoGame->GetDevTimes();
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0].texts[2], "Easy");
  EXPECT_EQ(times[0].texts[3], "Dev");
  EXPECT_FLOAT_EQ(times[0].time, 61.5f);
  EXPECT_EQ(times[1].texts[2], "Hard");
  EXPECT_FLOAT_EQ(times[1].time, 58.25f);
}

}  // namespace
}  // namespace ai_test
