// Stunt races with one player and three AI racers, booted through the engine:
// feats score points, the first finish starts the drain, and the ranking at
// the end goes by points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/race/GameModes/ModeScenarioFixture.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/frame_loop.h"
#include "race/GameModes/Challenges/GameModeKelvoStuntChallenge.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"
#include "tests/race/GameModes/Challenges/ChallengeTestClasses.h"

namespace kelvo_test {
namespace {


class StuntChallengeScenarioTest : public ModeScenarioFixture {
 protected:
  void TearDown() override {
    engine::FrameLoop().SetStep(1.0 / 60.0);
    ModeScenarioFixture::TearDown();
  }
  GameModeKelvoStuntChallenge* Boot() {
    WriteDataFile(kRankOnlyHudPath, kChallengeHudLayout);
    auto* mode = dynamic_cast<GameModeKelvoStuntChallenge*>(BootMode(2, 3));
    score = mode && mode->GetHUDManager() ? mode->GetHUDManager()->GetSCScore() : nullptr;
    return score ? mode : nullptr;
  }
  // AI 0 home first at 100 s, the player at 120 s; AI 1 and 2 far behind.
  void SetSpeeds(GameModeKelvo* mode) {
    Racer(mode->GetLocalRacer())->speed = 2500.0f;
    AI(mode, 0)->speed = 3000.0f;
    AI(mode, 1)->speed = 1000.0f;
    AI(mode, 2)->speed = 500.0f;
  }
  void Feat(GameModeKelvo* mode, IRaceModeRacer* racer, int points) {
    Feats(mode)->listener->OnFeatScored(racer, 4, 0.0f, points);
  }

  HUDKelvoSCScore* score = nullptr;
};

TEST_F(StuntChallengeScenarioTest, FeatsScoreTheFirstFinishDrainsTheRestAndPointsDecideThePlaces) {
  GameModeKelvoStuntChallenge* mode = Boot();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetGameModeType(), 2);
  EXPECT_FLOAT_EQ(mode->GetPointDrain(), 5.0f);
  SetSpeeds(mode);
  TestRacer* player = Racer(mode->GetLocalRacer());
  RunToStart(mode);
  EXPECT_TRUE(score->IsVisible());
  Frames(60 * 30);
  Feat(mode, player, 150);
  Feat(mode, AI(mode, 0), 200);
  Feat(mode, AI(mode, 1), 1000);
  Feat(mode, AI(mode, 2), 50);
  Frames(6);
  EXPECT_FLOAT_EQ(player->score, 150.0f);
  EXPECT_EQ(score->GetTargetScore(), 150);
  EXPECT_EQ(score->GetPlace(), 3) << "the place counted from 1";
  EXPECT_EQ(mode->GetScoreLead(), 150.0f - 1000.0f) << "behind the leader on points";
  EXPECT_EQ(mode->GetViewedPlace(), 1) << "second on the track";
  EXPECT_EQ(player->place, 2) << "third on points";

  // Nothing drains before the first finish.
  Frames(60 * 60);
  EXPECT_FLOAT_EQ(player->score, 150.0f);
  for (int i = 0; i < 60 * 30 && player->finishTime == 0.0f; ++i) Frames(1);
  ASSERT_GT(player->finishTime, 0.0f);
  EXPECT_EQ(mode->GetFirstFinisher(), AI(mode, 0));
  EXPECT_FLOAT_EQ(AI(mode, 0)->score, 200.0f) << "the first finisher keeps its points";
  EXPECT_NEAR(player->score, 150.0f - 5.0f * (player->finishTime - AI(mode, 0)->finishTime), 0.2f);
  EXPECT_NEAR(mode->GetPointsLost(), 100, 1);
  // Every whole point divisible by three that is lost is heard.
  EXPECT_NEAR(Heard("overtake_opponent.wav"), 34, 1);
  const float playerAtFinish = player->score;
  auto* stats = dynamic_cast<TestStatistics*>(FindLiveObjectOfClass("KelvoStatisticsManager"));
  ASSERT_NE(stats, nullptr);
  EXPECT_FLOAT_EQ(stats->mapValues["track_01/2/MAX_POINTS"], playerAtFinish);

  // The others are timed 6 s later, losing a share of the drain for the time they lacked.
  for (int i = 0; i < 60 * 10 && AI(mode, 1)->finishTime == 0.0f; ++i) {
    const float before = AI(mode, 1)->score;
    const float now = mode->GetRaceTime();
    Frames(1);
    if (AI(mode, 1)->finishTime == 0.0f) continue;
    EXPECT_NEAR(AI(mode, 1)->score, std::max(0.0f, before - (AI(mode, 1)->finishTime - now) * 5.0f * 0.3f), 1e-2f);
  }
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_FLOAT_EQ(player->score, playerAtFinish) << "a finished racer keeps its points";
  EXPECT_EQ(AI(mode, 2)->score, 0.0f) << "never below nothing";
  EXPECT_FALSE(score->IsVisible());
  const std::vector<TestRacer*> order = {AI(mode, 1), AI(mode, 0), player, AI(mode, 2)};
  for (int place = 0; place < 4; ++place) EXPECT_EQ(order[place]->place, place);

  // At the end equal points put the rider ahead of the AI, and a racer that
  // ran out of time goes last whatever its points.
  player->score = 200.0f;
  AI(mode, 2)->score = 5000.0f;
  AI(mode, 2)->simulated = true;
  mode->UpdatePlaces(false);
  EXPECT_EQ(player->place, 1);
  EXPECT_EQ(AI(mode, 0)->place, 2);
  EXPECT_EQ(AI(mode, 1)->place, 0);
  EXPECT_EQ(AI(mode, 2)->place, 3);
}

TEST_F(StuntChallengeScenarioTest, EachWholePointLostCountsAndEveryThirdIsHeard) {
  GameModeKelvoStuntChallenge* mode = Boot();
  ASSERT_NE(mode, nullptr);
  TestRacer* player = Racer(mode->GetLocalRacer());
  AI(mode, 0)->speed = 600000.0f;
  RunToStart(mode);
  Frames(60);
  ASSERT_TRUE(mode->IsFinishing());
  ASSERT_EQ(mode->GetFirstFinisher(), AI(mode, 0));
  ASSERT_TRUE(engine::FrameLoop().SetStep(0.1));
  struct Case {
    float from, to;
    int lost;
    long heard;
  };
  // A drain of 5 per second takes 0.5 a frame of 0.1 s.
  const Case cases[] = {{10.2f, 9.7f, 1, 0}, {9.1f, 8.6f, 1, 1}, {9.9f, 9.4f, 0, 0}, {0.3f, 0.0f, 0, 0}};
  for (const Case& c : cases) {
    const int lostBefore = mode->GetPointsLost();
    const long heardBefore = Heard("overtake_opponent.wav");
    player->score = c.from;
    Frames(1);
    EXPECT_NEAR(player->score, c.to, 1e-4f) << c.from;
    EXPECT_EQ(mode->GetPointsLost() - lostBefore, c.lost) << c.from;
    EXPECT_EQ(Heard("overtake_opponent.wav") - heardBefore, c.heard) << c.from;
  }
  // Time added to the clock drains without a floor until the next frame.
  player->score = 1.0f;
  mode->AddRaceTime(1.0f);
  EXPECT_FLOAT_EQ(player->score, -4.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(player->score, 0.0f);
  EXPECT_EQ(AI(mode, 0)->score, 0.0f);

  // A restart forgets the first finisher and every score.
  Feat(mode, AI(mode, 1), 40);
  mode->ResetForRestart();
  EXPECT_EQ(mode->GetFirstFinisher(), nullptr);
  EXPECT_EQ(AI(mode, 1)->score, 0.0f);
}

TEST_F(StuntChallengeScenarioTest, TheRaceDefinitionSetsTheDrain) {
  source.race.pointDrain = 2.5f;
  GameModeKelvoStuntChallenge* mode = Boot();
  ASSERT_NE(mode, nullptr);
  EXPECT_FLOAT_EQ(mode->GetPointDrain(), 2.5f);
  EXPECT_NEAR(mode->GetScoreLead(), 0.0f, 0.0f);
}

TEST_F(StuntChallengeScenarioTest, TwoRunsGiveTheSameEvents) {
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      first = RaceTestLog();
      TearDown();
      SetUp();
    }
    GameModeKelvoStuntChallenge* mode = Boot();
    ASSERT_NE(mode, nullptr);
    SetSpeeds(mode);
    RunToStart(mode);
    Frames(60 * 30);
    Feat(mode, mode->GetLocalRacer(), 150);
    Feat(mode, AI(mode, 1), 80);
    RunUntilFinished(mode, 200);
    ASSERT_TRUE(mode->IsRaceFinished());
    for (TestRacer* racer : AllRacers(mode)) {
      LogRaceEvent("score " + std::string(racer->name.begin(), racer->name.end()) + " " +
                   std::to_string(racer->score) + " place " + std::to_string(racer->place));
    }
  }
  EXPECT_GT(first.size(), 8u);
  EXPECT_EQ(RaceTestLog(), first);
}

// A rider left behind is told to hurry, once a second; when the leader is
// home the warning says so instead.
TEST_F(StuntChallengeScenarioTest, ARiderLeftBehindIsToldToHurryAndThatTheLeaderIsHome) {
  GameModeKelvoStuntChallenge* mode = Boot();
  ASSERT_NE(mode, nullptr);
  auto* hints = dynamic_cast<HUDKelvoHints*>(Module()->CreateObject(&HUDKelvoHints::s_RTTI, true, "HintBox"));
  ASSERT_NE(hints, nullptr);
  mode->GetHUDManager()->RegisterComponent(HUDKelvoHints::kHudIndex, hints);
  Racer(mode->GetLocalRacer())->speed = 1000.0f;
  AI(mode, 0)->speed = 3000.0f;
  AI(mode, 1)->speed = 500.0f;
  AI(mode, 2)->speed = 500.0f;
  RunToStart(mode);
  // Early in the race nobody is far enough ahead.
  Frames(60 * 5);
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintNone);
  std::vector<int> seen;
  for (int i = 0; i < 60 * 200 && !AI(mode, 0)->finishTime; ++i) {
    Frames(1);
    if (seen.empty() || seen.back() != hints->GetCurrentHint()) seen.push_back(hints->GetCurrentHint());
  }
  ASSERT_GT(AI(mode, 0)->finishTime, 0.0f);
  Frames(70);
  if (seen.empty() || seen.back() != hints->GetCurrentHint()) seen.push_back(hints->GetCurrentHint());
  EXPECT_EQ(seen, (std::vector<int>{kHudHintNone, kHudHintHurryUp, kHudHintHurryUpSomeoneFinished}));
}

}  // namespace
}  // namespace kelvo_test
