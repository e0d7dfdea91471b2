// A tournament race on the bundled Oval, raced by the game's own quads: the
// race definition started from a career event is linked by the game's
// tournament manager, the event's tournament multiplies the race's
// experience, the race's end hands the result to the event, and the
// progress comes back from the written profile in a new manager.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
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

// The player rides home below the field's pace, so it comes home last: the
// event keeps no place, the finale stays closed, and the feat experience is
// paid at the tournament's multiplier.
// The tournaments take the open tracks of each realm from the bundled
// unlock sequence; a realm without an open track is left out.
TEST_F(TournamentGameTest, TheOpenTracksOfEachRealmComeFromTheUnlockSequence) {
  ASSERT_NE(BootGameOval(1), nullptr);
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  const std::vector<RealmTracks>& open = tournaments->GetOpenTracksByRealm();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].realmName, "Lowlands");
  EXPECT_EQ(open[0].trackIds, (std::vector<int32_t>{0, 1}));
}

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
  RunRaceDriven(mode, 400.0f);
  ASSERT_TRUE(player->HasFinishedOnTrack()) << "the player rode home";
  ASSERT_GT(player->GetPlace(), 2) << "below the field's pace";
  ASSERT_TRUE(experience->IsRaceEvaluated());
  EXPECT_EQ(experience->GetRaceExperience(), 150) << "the feat's 100 at the tournament's 1.5";
  EXPECT_EQ(event->m_BestPlace, -1);
  EXPECT_FALSE(tournaments->GetEvent(1, 1)->m_Available);
  EXPECT_TRUE(tournaments->GetEvent(0, 0)->m_Available) << "the career's first event is always open";

  // The race's end wrote the profile: two tournaments of two events and a
  // challenge, three bytes each.
  Frames(1);  // the one write of the race's end comes on the game's next frame
  ASSERT_EQ(engine::Tools().GetProfileValueBinarySize("tour"), 15);
  ASSERT_EQ(engine::Tools().GetProfileValueBinarySize("tourD"), 5);
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  auto fresh = std::make_unique<TournamentManager>();
  fresh->LoadProfileData(true);
  ASSERT_NE(fresh->GetEvent(1, 1), nullptr);
  EXPECT_EQ(fresh->GetEvent(1, 1)->m_BestPlace, -1);
  EXPECT_FALSE(fresh->GetTournament(1)->m_Unlocked) << "the second tournament waits for its points";
}

// The career as the menus run it: the tournament menu starts the first
// event, the Oval is raced on the game's quads, and the race's end opens the
// tournament's next event. An undriven player is finished by the race's
// closing countdown, which records no result, so the player rides a
// line-following quad against the game's AI quads. The first event is the career's tutorial: it opens
// the tournament whatever the place; a new load of the written profile
// finds the event played and the next one open.
TEST_F(TournamentGameTest, TheCareersFirstEventStartedFromTheMenuOpensTheNextEventOverANewLoad) {
  names.names["RaceCarQuad"] = &TestLineRacer::s_RTTI;
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  ASSERT_NE(g_pSettings, nullptr);
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  TournamentEvent* first = tournaments->GetEvent(0, 0);
  TournamentEvent* next = tournaments->GetEvent(0, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(first->m_Name, "rookie_oval");
  ASSERT_TRUE(first->m_Available);
  ASSERT_FALSE(next->m_Available);

  RaceInfo* const before = g_KelvoLogic.currentRace;
  EXPECT_EQ(tournaments->SelectEventRace(*next), nullptr) << "a closed event starts nothing";
  EXPECT_EQ(next->m_Played, 0);
  EXPECT_EQ(g_KelvoLogic.currentRace, before);
  RaceInfo* race = tournaments->SelectEventRace(*first);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->m_ShowName, "&Race_Oval&");
  EXPECT_EQ(g_KelvoLogic.currentRace, race);
  EXPECT_EQ(race->m_Event, first);
  EXPECT_EQ(race->m_FromEvent, 1);
  EXPECT_EQ(race->m_Tutorial, 1);
  EXPECT_EQ(first->m_Played, 1);

  IRaceModeRacer* player = mode->GetLocalRacer();
  ASSERT_NE(Racer(player), nullptr);
  Racer(player)->cruise = 1500.0f;
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRace(mode, 400.0f);
  ASSERT_TRUE(player->HasFinished());
  EXPECT_EQ(first->m_BestPlace, player->GetPlace() <= 2 ? player->GetPlace() : -1);
  EXPECT_NE(g_pSettings->m_SeenMask & 0x10u, 0u);
  EXPECT_TRUE(next->m_Available);
  EXPECT_FALSE(tournaments->GetTournament(1)->m_Unlocked) << "no points yet";

  // A new load of the profile the race's end wrote (on the game's next frame).
  Frames(1);
  g_pSettings->m_SeenMask = 0;
  first->m_Played = 0;
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  g_pSettings->LoadSettings(true);
  ASSERT_EQ(GetTournamentManager(), tournaments);
  EXPECT_NE(g_pSettings->m_SeenMask & 0x10u, 0u);
  EXPECT_EQ(tournaments->GetEvent(0, 0)->m_Played, 1);
  EXPECT_TRUE(tournaments->GetEvent(0, 1)->m_Available);
}

// The bundled career opens the shortcut skill with its challenge
// tournament, which is open from the start, and no boost-cut skill: the
// Oval's shortcuts are open and its blue gates closed.
TEST_F(TournamentGameTest, TheTracksShortcutsAndGatesFollowTheCareersSkills) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  tournaments->LinkEventRaces();
  const RaceInfo* oval = tournaments->GetEvent(0, 0)->m_Race;
  ASSERT_NE(oval, nullptr);
  const auto* unlocks = dynamic_cast<const IKelvoTournamentUnlocks*>(g_KelvoManagers.tournamentManager);
  ASSERT_NE(unlocks, nullptr) << "the game reaches the test through its manager slot";
  EXPECT_TRUE(unlocks->AreShortcutsUnlocked(oval));
  EXPECT_FALSE(unlocks->AreGatesUnlocked(oval));
  EXPECT_FALSE(unlocks->AreShortcutsUnlocked(nullptr));
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(logic, nullptr);
  logic->m_SpecialRaceFlags[2] = 1;
  EXPECT_TRUE(unlocks->AreGatesUnlocked(oval));
}

// Unlocks naming a skill or feat the game does not know (a misspelling in a
// script) open nothing and never reach past the career's flag tables.
TEST_F(TournamentGameTest, UnlocksOfUnknownSkillsAndFeatsChangeNoFlag) {
  ownDataFiles = {{"Tournament.scr",
                   "!Tournament(s, s, s, f, f, f, f)\n!RequiredPoints(i)\n!Event(s, s, s, i)\n"
                   "!UnlockedSkill(s, i, s, i)\n!UnlockedBoostFeat(s, i, i)\n"
                   "UnlockedSkill(\"NO_SUCH_SKILL\", 0, \"\", 0)\n"
                   "UnlockedBoostFeat(\"NO_SUCH_FEAT\", 0, 0)\n"
                   "UnlockedSkill(\"BOOST_CUT\", 0, \"\", 0)\n"
                   "Tournament(\"Rookie\", \"&T_Rookie&\", \"card\", 0.3, 0.7, 0.3, 1.0) {\n"
                   " RequiredPoints(0)\n Event(\"rookie_oval\", \"&Race_Oval&\", \"SimpleRace\", 0)\n}\n"}};
  ASSERT_NE(BootGameOval(1), nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  ASSERT_TRUE(tournaments->GetTournament(0) && tournaments->GetTournament(0)->m_Unlocked);
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  ASSERT_NE(logic, nullptr);
  logic->m_BoostFeatFlags.fill(0);
  logic->m_SpecialRaceFlags.fill(0);
  tournaments->SelectGroup(0);
  EXPECT_EQ(logic->m_SpecialRaceFlags, (std::array<uint8_t, KelvoLogic::kSpecialRaceCount>{0, 0, 1}))
      << "only the known skill opens";
  std::array<uint8_t, KelvoLogic::kBoostFeatCount> closed{};
  EXPECT_EQ(logic->m_BoostFeatFlags, closed);
}

// An event's level for a network session is the catalogue's entry of its
// race's script, its content kind by the event's mode.
TEST_F(TournamentGameTest, AnEventsNetworkLevelIsItsRacesCatalogueEntryOfTheEventsKind) {
  const std::string base = "data/maps/Quarry/Quarry";
  ownDataFiles = {{base + ".exp", "!module(s)\nmodule(\"Level\")\n"},
                  {base + ".trk", "!Group(s)\n!MapId(i)\nMapId(4)\nGroup(\"simple\")\n"},
                  {base + "_race_00.scr", "// race\n"}};
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  engine::Tools().SetProfileFileName("rider.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  TournamentManager* tournaments = GetTournamentManager();
  ASSERT_NE(tournaments, nullptr);
  TournamentEvent* quarry = tournaments->GetEvent(1, 0);
  ASSERT_NE(quarry, nullptr);
  ASSERT_EQ(quarry->m_RaceName, "&Race_Quarry&");
  EXPECT_EQ(tournaments->CreateLevelContent(nullptr), nullptr);
  EXPECT_EQ(tournaments->CreateLevelContent(tournaments->GetEvent(0, 0)), nullptr) << "the Oval is no catalogue map";

  struct Case {
    int gameMode;
    bool freeInMulti;
    int kind;
  };
  const Case cases[] = {{0, false, 0}, {2, false, 1}, {8, false, 4}, {4, false, 3}, {0, true, 3}, {9, false, 0}};
  for (const Case& c : cases) {
    quarry->m_GameMode = c.gameMode;
    quarry->m_IsFreeRaceInMulti = c.freeInMulti;
    std::unique_ptr<NetLevelContent> content = tournaments->CreateLevelContent(quarry);
    ASSERT_NE(content, nullptr) << c.gameMode;
    EXPECT_EQ(content->m_ContentKind, c.kind) << c.gameMode << " " << c.freeInMulti;
    EXPECT_EQ(content->m_RaceScriptPath, FindLevelContentForRace("Data/Maps/Quarry/Quarry_race_00.scr")->m_RaceScriptPath);
    EXPECT_NE(content.get(), FindLevelContentForRace("Data\\Maps\\Quarry\\Quarry_race_00.scr")) << "a copy";
  }
  ClearCatalogue();
}

}  // namespace
}  // namespace ai_test
