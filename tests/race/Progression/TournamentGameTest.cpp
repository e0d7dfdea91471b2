// A tournament race on the bundled Oval, raced by the game's own quads: the
// race definition started from a career event is linked by the game's
// tournament manager, the event's tournament multiplies the race's
// experience, the race's end hands the result to the event, and the
// progress comes back from the written profile in a new manager.

#include <gtest/gtest.h>

#include <memory>

#include "race/Game/KelvoGame.h"
#include "race/Progression/ExperienceManager.h"
#include "race/Progression/PendingAwards.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/TournamentManager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class TournamentGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names.erase("TournamentManager");
    names.names.erase("KelvoStatisticsManager");
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    PendingAwards::ResetForTests();
    OvalRaceFixture::TearDown();
  }
};

// The headless player's quad is not driven, so it comes home last: the
// event keeps no place, the finale stays closed, and the feat experience is
// paid at the tournament's multiplier.
TEST_F(TournamentGameTest, TheOvalStartedFromAnEventPaysItsTournamentsExperienceAndKeepsItsResultOverANewStart) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr) << "the game made the game's own manager";
  ExperienceManager* experience = GetExperienceManager();
  ASSERT_NE(experience, nullptr);
  ASSERT_EQ(tournaments->GetEventCount(true), 3) << "the bundled tournaments";
  TournamentEvent* event = tournaments->GetEvent(1, 1);
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(event->m_RaceName, "&Race_Oval&");
  ASSERT_FLOAT_EQ(event->GetTournamentExperienceMultiplier(), 1.5f);
  // What the tournament menu does when it starts the event: the event's
  // race, linked from the game logic, becomes the selected race.
  tournaments->LinkEventRaces();
  EXPECT_FALSE(tournaments->HasRaceLinkFailed()) << "every bundled event names a race of the logic";
  RaceInfo* race = event->m_Race;
  ASSERT_NE(race, nullptr) << "the logic's Oval race";
  race->m_FromEvent = 1;
  race->m_Event = event;
  g_KelvoLogic.currentRace = race;

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  IRaceModeRacer* player = mode->GetLocalRacer();
  mode->OnFeatScored(player, 0, 1.0f, 100);
  RunRace(mode, 400.0f);
  ASSERT_TRUE(player->HasFinished());
  ASSERT_GT(player->GetPlace(), 2) << "the undriven quad";
  ASSERT_TRUE(experience->IsRaceEvaluated());
  EXPECT_EQ(experience->GetRaceExperience(), 150) << "the feat's 100 at the tournament's 1.5";
  EXPECT_EQ(event->m_BestPlace, -1);
  EXPECT_FALSE(tournaments->GetEvent(1, 1)->m_Available);
  EXPECT_TRUE(tournaments->GetEvent(0, 0)->m_Available) << "the career's first event is always open";

  // The race's end wrote the profile: two tournaments of two events and a
  // challenge, three bytes each.
  ASSERT_EQ(engine::Tools().GetProfileValueBinarySize("tour"), 15);
  ASSERT_EQ(engine::Tools().GetProfileValueBinarySize("tourD"), 5);
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  auto fresh = std::make_unique<TournamentManager>();
  fresh->LoadProfileData(true);
  ASSERT_NE(fresh->GetEvent(1, 1), nullptr);
  EXPECT_EQ(fresh->GetEvent(1, 1)->m_BestPlace, -1);
  EXPECT_FALSE(fresh->GetTournament(1)->m_Unlocked) << "the second tournament waits for its points";
}

}  // namespace
}  // namespace ai_test
