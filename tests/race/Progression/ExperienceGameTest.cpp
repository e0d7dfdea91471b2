// Experience on the bundled Oval, raced by the game's own quads: the feats
// the race mode is told of become the race's experience at its end, the
// level it reaches opens its garage reward, and the total comes back from
// the written profile into a new manager.

#include <gtest/gtest.h>

#include <memory>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/ExperienceManager.h"
#include "race/Progression/GarageDataManager.h"
#include "race/Progression/PendingAwards.h"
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
  RunRace(mode, 400.0f);
  ASSERT_TRUE(mode->GetLocalRacer()->HasFinished());
  EXPECT_TRUE(experience->IsRaceEvaluated());
  EXPECT_EQ(experience->GetRaceExperience(), firstLevel + 5);
  EXPECT_EQ(experience->GetSingleExperience(), firstLevel + 5);
  EXPECT_EQ(experience->GetMultiExperience(), 0);
  EXPECT_EQ(experience->GetSingleLevel(), 1);
  EXPECT_NE(garage->FindVehicle("single01")->flags[0], 0) << "the first level's reward vehicle";
  const std::vector<PendingAward> levels = PendingAwards::TakeAwards(6, 0, "", -1);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].title, qrv::wstring(L"1"));
  EXPECT_EQ(PendingAwards::HasAwards(8, -1), 1);

  // The race's end wrote the profile; a new start's manager reads it back.
  ASSERT_GT(engine::Tools().GetProfileValueBinarySize(ExperienceManager::kProfileRecord), 0);
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  auto fresh = std::make_unique<ExperienceManager>();
  fresh->LoadProfileData(true);
  EXPECT_EQ(fresh->GetSingleExperience(), firstLevel + 5);
  EXPECT_EQ(fresh->GetSingleLevel(), 1);
}

}  // namespace
}  // namespace ai_test
