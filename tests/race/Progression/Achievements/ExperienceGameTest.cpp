// Experience on the bundled Oval, raced by the game's own quads: the feats
// the race mode is told of become the race's experience at its end, the
// level it reaches opens its garage reward, and the total comes back from
// the written profile into a new manager.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Achievements/Badges.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class ExperienceGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names.erase("KelvoStatisticsManager");
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    PendingAwards::ResetForTests();
    OvalRaceFixture::TearDown();
  }
};

TEST_F(ExperienceGameTest, ARaceEndAddsItsFeatExperienceOpensTheLevelRewardAndSurvivesANewStart) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr) << "the game made the game's own manager";
  ASSERT_FALSE(experience->GetThresholds().empty()) << "the bundled settings";
  const int32_t firstLevel = experience->GetThresholds()[0];
  ASSERT_EQ(experience->GetSingleLevel(), 0);
  GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_NE(garage->FindVehicle("single01"), nullptr);
  ASSERT_EQ(garage->FindVehicle("single01")->flags[0], 0);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // What the feat manager reports for the player's quad.
  mode->OnFeatScored(mode->GetLocalRacer(), 0, 1.0f, firstLevel + 5);
  RunRaceDriven(mode, 400.0f);
  ASSERT_TRUE(mode->GetLocalRacer()->HasFinishedOnTrack()) << "the player rode home";
  EXPECT_TRUE(experience->IsRaceEvaluated());
  // The race place is the one badge that pays into the race.
  const KelvoBadgeBase* place = experience->FindRacePlaceBadge();
  ASSERT_NE(place, nullptr) << "the bundled settings";
  const int32_t earned = firstLevel + 5 + place->GetReward();
  EXPECT_EQ(place->HasBadge(), mode->GetLocalRacer()->GetPlace() <= 2);
  EXPECT_EQ(experience->GetRaceExperience(), earned);
  EXPECT_EQ(experience->GetSingleExperience(), earned);
  EXPECT_EQ(experience->GetMultiExperience(), 0);
  EXPECT_EQ(experience->GetSingleLevel(), 1);
  EXPECT_NE(garage->FindVehicle("single01")->flags[0], 0) << "the first level's reward vehicle";
  const std::vector<PendingAward> levels = PendingAwards::TakeAwards(6, 0, "", -1);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].title, qrv::wstring(L"1"));
  EXPECT_EQ(PendingAwards::HasAwards(8, -1), 1);

  // The race's end wrote the profile; a new start's manager reads it back.
  Frames(1);  // the one write of the race's end comes on the game's next frame
  ASSERT_GT(engine::Tools().GetProfileValueBinarySize(ExperienceManager::kProfileRecord), 0);
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  auto fresh = std::make_unique<ExperienceManager>();
  fresh->LoadProfileData(true);
  EXPECT_EQ(fresh->GetSingleExperience(), earned);
  EXPECT_EQ(fresh->GetSingleLevel(), 1);
}

// A player who never rides is listed DNF at the race's forced end: the
// feats it scored pay nothing, no place badge, and no finished race counted.
TEST_F(ExperienceGameTest, AnIdlePlayerListedDnfEarnsNoFinishCredit) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  auto* statistics = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  ASSERT_NE(statistics, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  IRaceModeRacer* player = mode->GetLocalRacer();
  mode->OnFeatScored(player, 0, 1.0f, 50);
  RunRace(mode, 400.0f);
  ASSERT_TRUE(mode->IsRaceFinished());
  ASSERT_TRUE(player->IsTimeSimulated()) << "the table's DNF";
  EXPECT_FALSE(player->HasFinishedOnTrack());
  EXPECT_TRUE(experience->IsRaceEvaluated());
  EXPECT_EQ(experience->GetRaceExperience(), 0);
  EXPECT_EQ(experience->GetSingleExperience(), 0);
  EXPECT_EQ(statistics->GetStatistic(STAT_RACES_FINISHED, kStatisticAll), 0u);
  EXPECT_EQ(statistics->GetStatistic(STAT_RACES_SECOND, kStatisticAll) +
                statistics->GetStatistic(STAT_RACES_THIRD, kStatisticAll),
            0u);
}

// A respawn for leaving the track, asked of the player's own quad the way
// the track's edge asks it, reaches the flawless lap as a fault.
TEST_F(ExperienceGameTest, ARespawnOffTheTrackSpoilsTheFlawlessLapOfTheRace) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  const KelvoBadgeBase* flawless = nullptr;
  for (const auto& badge : experience->GetBadges()) {
    if (badge->GetType() == badge::kFlawlessLap) flawless = badge.get();
  }
  ASSERT_NE(flawless, nullptr) << "the bundled settings";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  IRaceModeRacer* player = mode->GetLocalRacer();
  Frames(100);
  player->Respawn(race_mode::kRespawnOutOfTrack, false, false);
  for (int i = 0; i < 600 && player->IsInRespawnState(); ++i) Frames(1);
  ASSERT_FALSE(player->IsInRespawnState()) << "the respawn completed";
  RunRace(mode, 400.0f);
  ASSERT_TRUE(player->HasFinished());
  ASSERT_TRUE(experience->IsRaceEvaluated());
  EXPECT_FALSE(flawless->HasBadge());
  for (const ExperienceManager::RaceResult& result : experience->GetRaceResults()) {
    EXPECT_NE(result.title, qrv::wstring()) << "every listed badge has its title";
  }
}

class BadgeLapsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    PendingAwards::ResetForTests();
    OvalRaceFixture::TearDown();
  }
};

// The player's laps come from its racing controller at the Oval's finish: a
// crash before the first lap spoils it, the second is clean, and the race's
// end lists every earned badge with the race place's pay in the race.
TEST_F(BadgeLapsGameTest, ACrashBeforeTheFirstLapLeavesACleanSecondLapForFlawlessSilver) {
  GameModeKelvo* mode = BootOval(2, 3);
  ASSERT_NE(mode, nullptr);
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  // What the detonator race tells of a player blown up.
  experience->OnPlayerBombed();
  IRaceModeRacer* player = mode->GetLocalRacer();
  TarskVehicleController* controller = Racer(player) ? Racer(player)->Tarsk() : nullptr;
  ASSERT_NE(controller, nullptr);
  // The player's quad reaches the finish line at the end of each lap.
  for (const float progress : {0.5f, 0.98f}) {
    controller->m_Progress = progress;
    controller->SetTargetPoint(Path(mode)->m_Finish);
    controller->OnTargetPointReached();
  }
  ASSERT_EQ(controller->m_LapsDone, 2);
  RunRace(mode, 400.0f);
  ASSERT_TRUE(player->HasFinished());
  ASSERT_TRUE(experience->IsRaceEvaluated());

  std::vector<int> earned;
  const KelvoBadgeBase* flawless = nullptr;
  const KelvoBadgeBase* place = experience->FindRacePlaceBadge();
  for (const auto& badge : experience->GetBadges()) {
    if (badge->GetType() == badge::kFlawlessLap) flawless = badge.get();
    if (badge->HasBadge()) earned.push_back(badge->GetLevel());
  }
  ASSERT_NE(flawless, nullptr);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(flawless->GetLevel(), badge::kSilver);
  const int expectedPlace = player->GetPlace() <= 2 ? badge::kGold - player->GetPlace() : badge::kNone;
  EXPECT_EQ(place->GetLevel(), expectedPlace);
  std::vector<int> listed;
  for (const ExperienceManager::RaceResult& result : experience->GetRaceResults()) listed.push_back(result.level);
  EXPECT_EQ(listed, earned);
  EXPECT_EQ(experience->GetRaceExperience(), place->GetReward()) << "no feats were scored";

  // A new race starts every badge afresh.
  experience->ResetRace();
  EXPECT_FALSE(flawless->HasBadge());
  EXPECT_TRUE(experience->GetRaceResults().empty());
}

}  // namespace
}  // namespace ai_test
