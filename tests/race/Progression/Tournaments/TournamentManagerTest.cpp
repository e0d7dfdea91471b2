// Tournaments: the scripts' keywords and defaults, the reload after a
// profile change, the profile's progress values, how race results enter an
// event and what the points and places open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "race/Game/SettingsKelvo.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace tournament_test {

// Load puts these keyword declarations before each test's body, so a body holds only the entries
// themselves. Tournament and Cup both make a tournament: Tournament carries four floats after its
// three strings, Cup stops at the strings and leaves the float values at their defaults.
constexpr const char* kDeclarations =
    "!Tournament(s, s, s, f, f, f, f)\n!Cup(s, s, s)\n!RequiredPoints(i)\n!DLC(i)\n!Event(s, s, s, i)\n"
    "!ChallengeEvent(s, s, s, i)\n!FirstPlaceTime(f, f, s, f, i)\n!ReferenceTimeMult(f, f, f)\n"
    "!Time(i, i)\n!Gates(i)\n!Loops(i)\n!UnlockedSpecialQuad(s)\n!IsTutorial()\n!ForceBlocked()\n";

// Two tournaments of two events; the second opens on five points.
constexpr const char* kTwoByTwo =
    "Tournament(\"Rookie\", \"&T_Rookie&\", \"icon_rookie\", 0.1, 0.2, 0.3, 1.5) {\n"
    " RequiredPoints(0)\n Event(\"r1\", \"&Race_A&\", \"SimpleRace\", 0)\n Event(\"r2\", \"&Race_B&\", \"SimpleRace\", 0)\n}\n"
    "Cup(\"Pro\", \"&T_Pro&\", \"icon_pro\") {\n"
    " RequiredPoints(5)\n Event(\"p1\", \"&Race_C&\", \"SimpleRace\", 0)\n Event(\"p2\", \"&Race_D&\", \"GhostChallenge\", 0)\n}\n";

// Shared ground for the tests: Load builds a manager from script text, Finish makes a race result
// to apply to it, and Store and Stored reach the raw profile values behind LoadProgress and
// SaveProgress. The profile, the pending awards and the manager slots outlive a single manager,
// which is what lets a test make a second one and see what survived.
class TournamentManagerTest : public KelvoGameFixture {
 protected:
  // The base fixture comes first, then the profile, since the progress tests read and write its
  // binary values. The pending awards are static, so notices left by an earlier test would
  // otherwise enter the counts here.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    engine::Tools().SetProfileFileName("rider.pro");
    ASSERT_TRUE(engine::Tools().LoadProfile(0));
    PendingAwards::ResetForTests();
  }
  void TearDown() override {
    PendingAwards::ResetForTests();
    KelvoGameFixture::TearDown();
  }
  // The order matters: the script is on disk and the cached scripts are dropped before the
  // constructor runs, because the constructor already reads the tournaments. It does not bring in
  // the profile's progress; a test that wants it calls LoadProgress afterwards.
  std::unique_ptr<TournamentManager> Load(const std::string& body) {
    WriteDataFile("Tournament.scr", std::string(kDeclarations) + body);
    ClearScriptCache();
    return std::make_unique<TournamentManager>();
  }
  // Writes a progress value as raw bytes, well formed or not. An empty vector stores a value of
  // size zero, which the pack test uses to blank what it stored before.
  static void Store(const std::string& name, const std::vector<uint8_t>& bytes) {
    engine::Tools().SetProfileValueBinary(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  static std::vector<uint8_t> Stored(const std::string& name) {
    const int size = engine::Tools().GetProfileValueBinarySize(name.c_str());
    // A size of zero or below gives an empty vector, so the caller sees no difference between a
    // value that is missing and one that is empty.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size > 0) engine::Tools().GetProfileValueBinary(name.c_str(), bytes.data(), size);
    return bytes;
  }
  // Places count from zero, so Finish(0) is a win and Finish(2) a third place. The other racer
  // takes 0 unless the rider has it, then 1. The rider stands second in the entries and is tied to
  // the player by localName, not by position. The rating travels in difficulty and the medal in
  // stars.
  static RaceResults Finish(int place, int rating = 0, int medal = 0) {
    RaceResults results;
    results.localName = "rider";
    results.entries = {{"other", place == 0 ? 1 : 0}, {"rider", place}};
    results.difficulty = rating;
    results.stars = medal;
    return results;
  }
};

TEST_F(TournamentManagerTest, EventKeywordsFollowTheirKindAndModeWithTheDefaultsOfTheScript) {
  auto manager = Load(
      "Cup(\"T\", \"&T&\", \"icon\") {\n"
      " ChallengeEvent(\"c\", \"&Race_A&\", \"SimpleRace\", 12)\n"
      " Event(\"seven\", \"&Race_A&\", \"SimpleRace\", 7)\n"
      " Event(\"gate\", \"&Race_A&\", \"GateChallenge\", 2) {\n"
      "  ReferenceTimeMult(2.0, 2.0, 2.0)\n  Time(1, 30)\n  Gates(12)\n }\n"
      " Event(\"simple\", \"&Race_A&\", \"SimpleRace\", 1) {\n"
      "  Time(1, 30)\n  FirstPlaceTime(80.0, 75.0, \"x\", 0.5, 2)\n  Loops(5)\n }\n"
      " Event(\"nomode\", \"&Race_A&\", \"NoSuchMode\", 0)\n"
      "}\n");
  // GetEventCount counts tournaments, not events: this one Cup with five events gives 1.
  ASSERT_EQ(manager->GetEventCount(true), 1);
  const Tournament& tournament = *manager->GetTournament(0);
  ASSERT_EQ(tournament.m_Events.size(), 5u);
  const TournamentEvent& challenge = *tournament.m_Events[0];
  EXPECT_EQ(challenge.m_Kind, TournamentEvent::kChallenge);
  // The fourth argument means different things: for ChallengeEvent it is the requirement, here 12,
  // while for Event it is the kind. That is why the plain event below, given 7, keeps a
  // requirement of -1.
  EXPECT_EQ(challenge.m_ChallengeRequirement, 12);
  EXPECT_EQ(tournament.m_Events[1]->m_Kind, TournamentEvent::kOpen) << "a kind past 3";
  EXPECT_EQ(tournament.m_Events[1]->m_ChallengeRequirement, -1);

  const TournamentEvent& gate = *tournament.m_Events[2];
  EXPECT_EQ(gate.m_Kind, TournamentEvent::kFinale);
  EXPECT_EQ(gate.m_ReferenceTimeMult, (std::array<float, 3>{1.0f, 1.0f, 1.0f})) << "not read for gates";
  EXPECT_EQ(gate.GetTimeMinutes(), 1);
  EXPECT_EQ(gate.GetTimeSeconds(), 30);
  EXPECT_EQ(gate.GetGates(), 12);

  const TournamentEvent& simple = *tournament.m_Events[3];
  // This event has the same Time(1, 30) line as the gate challenge above, so the -1 shows that the
  // mode decides whether the line is taken, not its presence.
  EXPECT_EQ(simple.m_GateTime, -1) << "a gate time belongs to the gate challenge";
  EXPECT_EQ(simple.m_Gates, -1);
  // The string in third position costs only its own value, which becomes 0. The two parameters
  // after it are still read, as the 0.5 and the 2 below show.
  EXPECT_EQ(simple.m_FirstPlaceTime, (std::array<float, 3>{80.0f, 75.0f, 0.0f})) << "a third that is no float";
  EXPECT_FLOAT_EQ(simple.m_FirstPlaceTimeExtra, 0.5f);
  EXPECT_EQ(simple.m_FirstPlaceTimeCount, 2);
  EXPECT_EQ(simple.GetLoops(), 5);
  EXPECT_EQ(simple.GetAIRecord().fixedReferenceTime, (std::array<float, 3>{80.0f, 75.0f, 0.0f}));
  // An unknown mode does not drop the event. It stays fifth in the list with mode -1 and is linked
  // to its tournament, so the positions of a script's events do not shift.
  EXPECT_EQ(tournament.m_Events[4]->m_GameMode, -1);
  EXPECT_EQ(tournament.m_Events[4]->m_Tournament, &tournament);
  // Parameters count from zero, so 6 is the seventh, the 1.5 of the Tournament line in kTwoByTwo.
  // A Cup has only three, and its multiplier is therefore 0, not a neutral 1.
  EXPECT_FLOAT_EQ(tournament.m_ExperienceMultiplier, 0.0f) << "parameter 6 missing";
}

TEST_F(TournamentManagerTest, AGroupNumberOutsideThePacksStaysInItsFilesGroupWithALogLine) {
  // The capture must exist before Load, since the refused group numbers are logged while the
  // constructor reads the script.
  fs::crashlog::Capture log;
  auto manager = Load(
      "Cup(\"Far\", \"&T&\", \"icon\") {\n DLC(4000)\n Event(\"a\", \"&Race_A&\", \"SimpleRace\", 0)\n}\n"
      "Cup(\"Below\", \"&T&\", \"icon\") {\n DLC(-3)\n}\n"
      "Cup(\"Pack\", \"&T&\", \"icon\") {\n DLC(2)\n}\n");
  // DLC(2) needs groups 0, 1 and 2, hence 3. Had 4000 been accepted, the table would have needed
  // 4001 entries.
  ASSERT_EQ(manager->GetGroupCount(), 3) << "the table grew to the pack only";
  ASSERT_NE(manager->GetGroup(0), nullptr);
  // Far and Below keep their script order in group 0; Pack has left it for group 2.
  ASSERT_EQ(manager->GetGroup(0)->size(), 2u);
  EXPECT_EQ((*manager->GetGroup(0))[0]->m_Group, 0);
  EXPECT_EQ((*manager->GetGroup(0))[1]->m_Name, "Below");
  EXPECT_EQ((*manager->GetGroup(2))[0]->m_Name, "Pack");
  EXPECT_NE(log.text().find("Far"), std::string::npos);
  EXPECT_NE(log.text().find("Below"), std::string::npos);
}

TEST_F(TournamentManagerTest, ReadingAgainAfterAProfileChangeReadsNoFileTwiceAndClearsItsProgress) {
  auto manager = Load(kTwoByTwo);
  // The reference is held across the reload on purpose: the address is compared afterwards to show
  // that the event objects are kept and only their results are cleared.
  TournamentEvent& first = *manager->GetEvent(0, 0);
  manager->ApplyRaceResult(Finish(0, 2, 3), first);
  ASSERT_EQ(first.m_BestPlace, 0);
  ASSERT_TRUE(manager->GetEvent(0, 1)->m_Available);
  // The file changes on disk; the group already read keeps its events.
  WriteDataFile("Tournament.scr", std::string(kDeclarations) + "Cup(\"Other\", \"&T&\", \"icon\")\n");
  // With the cache dropped, a second read would find the new text. Rookie still being there thus
  // proves that the group was not read again, not merely that old text was cached.
  ClearScriptCache();
  manager->LoadTournaments(true);
  ASSERT_EQ(manager->GetEventCount(true), 2);
  EXPECT_EQ(manager->GetTournament(0)->m_Name, "Rookie");
  EXPECT_EQ(&first, manager->GetEvent(0, 0)) << "the same events";
  EXPECT_EQ(first.m_BestPlace, -1);
  EXPECT_EQ(first.m_Medal, 0);
  EXPECT_EQ(first.m_Rating, 0);
  // Availability is worked out from the results, so clearing the first event's win closes the
  // second event again.
  EXPECT_FALSE(manager->GetEvent(0, 1)->m_Available);
  EXPECT_FALSE(manager->GetTournament(1)->m_Unlocked);
}

TEST_F(TournamentManagerTest, TheBaseGroupsProgressIsThreeBytesAnEventAndOneForItsRating) {
  auto manager = Load(kTwoByTwo);
  TournamentEvent& won = *manager->GetEvent(0, 0);
  won.m_Played = 1;  // the menus mark an event played when it starts
  manager->ApplyRaceResult(Finish(0, 1, 2), won);
  manager->SaveProgress();
  // Each event takes three bytes in script order: the best place plus one, the played flag, the
  // medal. The win at place 0 with medal 2 gives 1, 1, 2, and an event without a place starts with
  // 0. Four events make twelve bytes.
  EXPECT_EQ(Stored("tour"), (std::vector<uint8_t>{1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The ratings have a value of their own, one byte an event, so the two sizes must always agree
  // on the number of events.
  EXPECT_EQ(Stored("tourD"), (std::vector<uint8_t>{1, 0, 0, 0}));

  // A second manager from the same script starts without results, so whatever it holds after
  // LoadProgress came through the profile.
  auto restarted = Load(kTwoByTwo);
  restarted->LoadProgress();
  EXPECT_EQ(restarted->GetEvent(0, 0)->m_BestPlace, 0);
  EXPECT_EQ(restarted->GetEvent(0, 0)->m_Played, 1);
  EXPECT_EQ(restarted->GetEvent(0, 0)->m_Medal, 2);
  EXPECT_EQ(restarted->GetEvent(0, 0)->m_Rating, 1);
  EXPECT_TRUE(restarted->GetEvent(0, 1)->m_Available) << "the refresh after loading";
}

// The two values are read as a pair, all or nothing. In each case the first event's bytes are
// good, yet its win must not remain, even where the fault lies in the last event or only in the
// ratings.
TEST_F(TournamentManagerTest, ABadProgressValueClearsAllProgress) {
  struct Case {
    const char* what;
    std::vector<uint8_t> tour;
    std::vector<uint8_t> ratings;
  };
  // Four events need 12 and 4 bytes, so 11 and 13 both fail. A place byte runs from 0 for none to
  // 3 for third, which makes 4 too high, and a rating ends at 2.
  const Case cases[] = {
      {"one byte short", {1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0}},
      {"a byte left over", {1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0}},
      {"a place out of range", {1, 1, 2, 0, 0, 0, 0, 0, 0, 4, 0, 0}, {1, 0, 0, 0}},
      {"a bad rating", {1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    Store("tour", c.tour);
    Store("tourD", c.ratings);
    auto manager = Load(kTwoByTwo);
    manager->LoadProgress();
    EXPECT_EQ(manager->GetEvent(0, 0)->m_BestPlace, -1) << c.what;
    EXPECT_EQ(manager->GetEvent(0, 0)->m_Medal, 0) << c.what;
    EXPECT_EQ(manager->GetEvent(0, 0)->m_Rating, 0) << c.what;
    EXPECT_FALSE(manager->GetEvent(0, 1)->m_Available) << c.what;
  }
  // The same bytes without a fault, as the counterproof: the refusals above come from the faults
  // and not from the values as such.
  Store("tourD", {1, 0, 0, 0});
  Store("tour", {1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  auto good = Load(kTwoByTwo);
  good->LoadProgress();
  EXPECT_EQ(good->GetEvent(0, 0)->m_BestPlace, 0) << "the well-formed pair reads";
}

TEST_F(TournamentManagerTest, APlaceEntersTheEventByItsModeAndTheRatingAndMedalKeepTheirBest) {
  auto manager = Load(kTwoByTwo);
  // The last event of kTwoByTwo is its only ghost challenge, and its mode decides which places may
  // enter.
  TournamentEvent& ghost = *manager->GetEvent(1, 1);
  ASSERT_EQ(ghost.m_GameMode, 12);
  // Place 2 would count in an ordinary race but does not enter here. The rating and the medal are
  // still taken, since they do not depend on the place having entered.
  manager->ApplyRaceResult(Finish(2, 2, 1), ghost);
  EXPECT_EQ(ghost.m_BestPlace, -1) << "third in a ghost challenge";
  EXPECT_EQ(ghost.m_Rating, 2);
  EXPECT_EQ(ghost.m_Medal, 1);
  // The win comes with rating 0 and medal 0, which must not lower the 2 and the 1 already earned:
  // each of the three values keeps its own best.
  manager->ApplyRaceResult(Finish(0, 0, 0), ghost);
  EXPECT_EQ(ghost.m_BestPlace, 0);
  EXPECT_EQ(ghost.m_Rating, 2);
  EXPECT_EQ(ghost.m_Medal, 1);

  TournamentEvent& race = *manager->GetEvent(1, 0);
  manager->ApplyRaceResult(Finish(2), race);
  EXPECT_EQ(race.m_BestPlace, 2);
  manager->ApplyRaceResult(Finish(1), race);
  EXPECT_EQ(race.m_BestPlace, 1);
  manager->ApplyRaceResult(Finish(2), race);
  EXPECT_EQ(race.m_BestPlace, 1) << "the best place stays";
  // Place 5 is sixth, off the podium. The rating of 2 is refused and stays at the 0 of the earlier
  // results, while the medal goes from 0 to 2.
  manager->ApplyRaceResult(Finish(5, 2, 2), race);
  EXPECT_EQ(race.m_BestPlace, 1);
  EXPECT_EQ(race.m_Rating, 0) << "no rating off the podium";
  EXPECT_EQ(race.m_Medal, 2) << "the medal counts off the podium too";

  manager->ResetEventResult(race);
  EXPECT_EQ(race.m_BestPlace, -1);
  EXPECT_EQ(race.m_Medal, 0);
}

TEST_F(TournamentManagerTest, TheNextTournamentOpensOnFivePointsWithOneNoticeAnEvent) {
  auto manager = Load(kTwoByTwo);
  ASSERT_FALSE(manager->GetTournament(1)->m_Unlocked);
  manager->ApplyRaceResult(Finish(0), *manager->GetEvent(0, 0));
  EXPECT_FALSE(manager->GetTournament(1)->m_Unlocked) << "three points";
  EXPECT_EQ(PendingAwards::HasAwards(1, -1), 0);
  // Second place adds 2 to the win's 3, which meets RequiredPoints(5) exactly, so reaching the
  // number is enough.
  manager->ApplyRaceResult(Finish(1), *manager->GetEvent(0, 1));
  EXPECT_EQ(GetTournamentPoints(*manager->GetTournament(0)), 5);
  EXPECT_TRUE(manager->GetTournament(1)->m_Unlocked);
  EXPECT_TRUE(manager->GetTournament(1)->m_New);
  // Complete does not mean won throughout: a first and a second place suffice here.
  EXPECT_TRUE(manager->GetTournament(0)->m_Completed);
  const std::vector<PendingAward> opened = PendingAwards::TakeAwards(1, 0, "", -1);
  // Pro has two events, so its opening leaves two notices, each with the icon from the Cup line.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].icon, "icon_pro");
  EXPECT_EQ(manager->GetTotals().basePodiums, 2);
  EXPECT_EQ(manager->GetTotals().baseWins, 1);
}

TEST_F(TournamentManagerTest, AnAbsentPacksProgressIsWrittenBackByteForByte) {
  // The pack's script lies on disk, yet Load alone does not bring the pack in, so its progress has
  // no events to belong to and is kept as it is.
  WriteDataFile("Tournament_DLC_2.scr", std::string(kDeclarations) +
                                            "Cup(\"Pack\", \"&T&\", \"icon\") {\n DLC(2)\n"
                                            " Event(\"a\", \"&Race_A&\", \"SimpleRace\", 0)\n}\n");
  // These bytes could not be read as progress: five is no multiple of three, and 9 and 7 are past
  // the ranges. They must come back unchanged all the same, so kept values are carried without
  // being checked.
  const std::vector<uint8_t> places{1, 1, 3, 9, 9};
  const std::vector<uint8_t> ratings{2, 7};
  Store("tourDLC2", places);
  Store("tourDLCD2", ratings);
  auto manager = Load(kTwoByTwo);
  manager->LoadProgress();
  EXPECT_EQ(manager->GetKeptBlobCount(), 2u);
  // The stored values are blanked after loading, so what SaveProgress leaves there can only come
  // from the manager's kept copies.
  Store("tourDLC2", {});
  Store("tourDLCD2", {});
  manager->SaveProgress();
  EXPECT_EQ(Stored("tourDLC2"), places);
  EXPECT_EQ(Stored("tourDLCD2"), ratings);
}

// Forty events of one tournament: wins, seconds and thirds in the counts
// given fill the three rating counters (capped at 40, 20 and 10).
TEST_F(TournamentManagerTest, BronzeNeedsSixtyFourOfTheSeventyRatingPoints) {
  std::string body = "Cup(\"Long\", \"&T&\", \"icon\") {\n";
  // Forty events, because the widest counter runs to 40 and could not be filled with fewer.
  for (int i = 0; i < 40; ++i) body += " Event(\"e" + std::to_string(i) + "\", \"&Race_A&\", \"SimpleRace\", 0)\n";
  body += "}\n";
  struct Case {
    int wins, seconds, thirds;
    int rating;
  };
  // The counters overlap: podiums count up to 40, first and second places up to 20, wins up to 10.
  // So 4/16/20 gives 40 + 20 + 4 = 64 and just earns rating 1, while 4/15/21 gives 40 + 19 + 4 =
  // 63 and falls to 2. Forty wins fill all three counters for 70, and no podium at all gives 100.
  const Case cases[] = {{10, 10, 20, 1}, {4, 16, 20, 1}, {4, 15, 21, 2}, {0, 0, 0, 100}, {40, 0, 0, 1}};
  for (const Case& c : cases) {
    auto manager = Load(body);
    const Tournament& tournament = *manager->GetTournament(0);
    // The index runs on through the three loops so that no event is given two places. A case may
    // therefore not add up to more than the forty events. The places are set directly, without a
    // race result, so GetRating has to count them when asked.
    int e = 0;
    for (int i = 0; i < c.wins; ++i) tournament.m_Events[static_cast<size_t>(e++)]->m_BestPlace = 0;
    for (int i = 0; i < c.seconds; ++i) tournament.m_Events[static_cast<size_t>(e++)]->m_BestPlace = 1;
    for (int i = 0; i < c.thirds; ++i) tournament.m_Events[static_cast<size_t>(e++)]->m_BestPlace = 2;
    EXPECT_EQ(manager->GetRating(), c.rating) << c.wins << "/" << c.seconds << "/" << c.thirds;
    EXPECT_EQ(manager->IsMedalEarned(0), c.rating == 1);
  }
}

TEST_F(TournamentManagerTest, PointsFollowThePlaceAndATimeChallengeItsMedal) {
  TournamentEvent event;
  event.m_GameMode = 0;
  // Indexed by place + 1, so the first entry stands for -1, no place.
  const int placePoints[] = {0, 3, 2, 1};
  for (int place = -1; place <= 2; ++place) {
    event.m_BestPlace = place;
    EXPECT_EQ(GetEventPoints(event), placePoints[place + 1]) << place;
  }
  // In this mode the win would be worth 3 by its place; the 2 shows that the medal alone counts.
  event.m_GameMode = 3;
  event.m_BestPlace = 0;
  event.m_Medal = 2;
  EXPECT_EQ(GetEventPoints(event), 2);
  // The flag picks the longer scale, which falls from 12 for the win to 1 for place 11 and then to
  // nothing. The short scale ends after place 2.
  EXPECT_EQ(GetPlacePoints(0, true), 12);
  EXPECT_EQ(GetPlacePoints(11, true), 1);
  EXPECT_EQ(GetPlacePoints(12, true), 0);
  EXPECT_EQ(GetPlacePoints(1, false), 2);
  EXPECT_EQ(GetPlacePoints(3, false), 0);
}

// A special quad is the reward of the challenge event at the reward's own
// place; a reward past the events earns nothing.
TEST_F(TournamentManagerTest, AChallengeWonOpensTheSpecialQuadAtItsPlaceOnly) {
  // Written before the garage is made, which reads it. Only the start vehicle is unlocked, so a
  // flag set on the other two must come from a reward.
  WriteDataFile(GarageDataManager::kVehiclesPath,
                "!Vehicle(s)\n!IsUnlocked(i)\nVehicle(\"start\") {\n IsUnlocked(1)\n}\n"
                "Vehicle(\"single02\")\nVehicle(\"single03\")\n");
  auto garage = std::make_unique<GarageDataManager>();
  // The slot holds a plain pointer and the test keeps ownership, so the slot is emptied at the
  // end, before the garage goes.
  g_KelvoManagers.garageDataManager = garage.get();
  // Rewards pair with events by position: the first quad belongs to the only event, and the second
  // has no partner.
  auto manager = Load(
      "Cup(\"C\", \"&T&\", \"icon\") {\n ChallengeEvent(\"c\", \"&Race_A&\", \"SimpleRace\", 0)\n"
      " UnlockedSpecialQuad(\"single02\")\n UnlockedSpecialQuad(\"single03\")\n}\n");
  ASSERT_NE(garage->FindVehicle("single02"), nullptr);
  manager->ApplyRaceResult(Finish(1), *manager->GetEvent(0, 0));
  EXPECT_EQ(garage->FindVehicle("single02")->flags[0], 0) << "second place earns nothing";
  manager->ApplyRaceResult(Finish(0), *manager->GetEvent(0, 0));
  EXPECT_NE(garage->FindVehicle("single02")->flags[0], 0);
  EXPECT_EQ(garage->FindVehicle("single03")->flags[0], 0) << "no event at the second reward's place";
  const std::vector<PendingAward> quads = PendingAwards::TakeAwards(7, 0, "", -1);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].icon, "icon_rewards_single02");
  g_KelvoManagers.garageDataManager = nullptr;
}

// The achievements manager as the tournament progress reaches it.
class CountingAchievements : public IGSObject, public IRaceAchievements {
 public:
  void OnGhostBeaten(int) override {}
  void OnRaceStart() override {}
  void OnRaceSecond() override {}
  // Counts the calls and ignores the values, so a test can see how often the tournaments ask for a
  // check. The other methods do nothing.
  void CheckProgress(int, int, float, float) override { ++checks; }
  void OnJump(float, float) override {}
  int checks = 0;
};

// The base-game events of four modes in the third tournament, where no rule
// of the first two tournaments or of the career's last event applies: the
// ordinary and the blocked events are closed, the others open.
constexpr const char* kCardEvents =
    "Cup(\"A\", \"&T&\", \"icon\")\nCup(\"B\", \"&T&\", \"icon\")\n"
    "Cup(\"T\", \"&T&\", \"icon\") {\n"
    " Event(\"blocked\", \"&Race_A&\", \"SimpleRace\", 1)\n"
    " Event(\"open\", \"&Race_B&\", \"SimpleRace\", 0)\n"
    " Event(\"stunt\", \"&Race_C&\", \"StuntChallenge\", 0) {\n  ForceBlocked()\n }\n"
    " Event(\"ghost\", \"&Race_D&\", \"GhostChallenge\", 0)\n"
    " Event(\"arena\", \"&Race_E&\", \"Arena\", 0)\n"
    "}\n"
    "Cup(\"Tail\", \"&T&\", \"icon\")\n";

TEST_F(TournamentManagerTest, EventCardsGatherTheBaseEventsOfEachModeAvailableFirst) {
  WriteDataFile(TournamentManager::kCardColorsPath,
                "!Color(s, f, f, f)\nColor(\"simplerace\", 0.1, 0.2, 0.3)\nColor(\"simplerace\", 0.9, 0.9, 0.9)\n"
                "Color(\"SimpleRace\", 0.5, 0.5, 0.5)\n");
  // Detonator occurs in no base event, so if packs were gathered too, it would show as a fifth
  // card.
  WriteDataFile("Tournament_DLC_1.scr", std::string(kDeclarations) + "Cup(\"Pack\", \"&T&\", \"icon\") {\n DLC(1)\n"
                                                                      " Event(\"p\", \"&Race_A&\", \"Detonator\", 0)\n}\n");
  auto manager = Load(kCardEvents);
  manager->ReloadAll();
  const auto& cards = manager->GetEventCards();
  ASSERT_EQ(cards.size(), 4u) << "simple race, stunt, arena and ghost: no pack event makes a card";
  struct Expected {
    const char* name;
    const char* icon;
    bool unlocked;
  };
  // The cards follow an order of their own: arena comes before ghost although the script has them
  // the other way round. One available event unlocks a card, so the simple race card is open
  // despite its blocked event, while the stunt card has nothing else to offer.
  const Expected expected[] = {{"simplerace", "card_event_simple_race", true},
                               {"stuntchallenge", "card_event_stunt_challenge", false},
                               {"arena", "card_event_arena_race", true},
                               {"ghostchallenge", "card_event_ghost_race", true}};
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i]->m_Name, expected[i].name);
    EXPECT_EQ(cards[i]->m_DisplayText, expected[i].name);
    EXPECT_EQ(cards[i]->m_Icon, expected[i].icon) << expected[i].name;
    EXPECT_EQ(cards[i]->m_Unlocked, expected[i].unlocked) << expected[i].name;
    EXPECT_FLOAT_EQ(cards[i]->m_ExperienceMultiplier, 1.0f);
    // A card holds copies whose m_Tournament is the card itself; the way back to the career's
    // event is m_CardSource.
    for (const auto& event : cards[i]->m_Events) EXPECT_EQ(event->m_Tournament, cards[i].get());
  }
  const Tournament& simple = *cards[0];
  ASSERT_EQ(simple.m_Events.size(), 2u);
  EXPECT_EQ(simple.m_Events[0]->m_Name, "open") << "the available event comes first";
  EXPECT_EQ(simple.m_Events[0]->m_CardSource, manager->GetEvent(2, 1));
  EXPECT_EQ(simple.m_CardColor, (std::array<float, 3>{0.1f, 0.2f, 0.3f})) << "the first colour of the exact name";
  EXPECT_EQ(cards[1]->m_CardColor, (std::array<float, 3>{0.0f, 0.0f, 0.0f})) << "a card the file leaves out is black";
  EXPECT_EQ(manager->GetCardColor("stuntchallenge"), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));

  EXPECT_TRUE(manager->IsGameModeCardUnlocked(0));
  EXPECT_FALSE(manager->IsGameModeCardUnlocked(2)) << "its only event is blocked";
  // A mode without a card counts as unlocked, so asking about it does not close anything.
  EXPECT_TRUE(manager->IsGameModeCardUnlocked(1)) << "no Detonator card";

  // In events mode the same getters serve the cards instead of the tournaments, and an index past
  // the last card gives null.
  manager->SetEventsMode(true);
  EXPECT_EQ(manager->GetEventCount(false), 4);
  EXPECT_EQ(manager->GetTournament(3), cards[3].get());
  EXPECT_EQ(manager->GetEvent(0, 0), simple.m_Events[0].get());
  EXPECT_EQ(manager->GetTournament(4), nullptr);
  manager->SetEventsMode(false);
  EXPECT_EQ(manager->GetEventCount(true), 4);
}

// The cards are made anew after every result; a race started from one of
// their copies follows the copy of the same event instead of keeping a
// pointer to the card that is gone.
TEST_F(TournamentManagerTest, ARaceStartedFromACardFollowsItsEventAcrossTheCardsRebuild) {
  auto manager = Load(kCardEvents);
  manager->BuildEventCards();
  TournamentEvent* copy = manager->GetEventCards()[0]->m_Events[0].get();
  ASSERT_EQ(copy->m_Name, "open");
  RaceInfo race;
  race.m_FromEvent = 1;
  race.m_Event = copy;
  // The race must be the current one, as that is where the manager finds the event pointer to move
  // over to the new card.
  g_KelvoLogic.currentRace = &race;
  // The rebuild happens inside this call and takes the old card with it, so copy must not be used
  // after this line; the new copy is fetched again.
  manager->ApplyRaceResult(Finish(0, 1, 1), *copy);
  TournamentEvent* now = manager->GetEventCards()[0]->m_Events[0].get();
  EXPECT_EQ(race.m_Event, now);
  EXPECT_EQ(now->m_CardSource, manager->GetEvent(2, 1));
  EXPECT_EQ(race.m_FromEvent, 1);
  // The race lives on this test's stack, so the global pointer must be cleared before it goes.
  g_KelvoLogic.currentRace = nullptr;
}

TEST_F(TournamentManagerTest, ATutorialEventOpensItsTournamentInFullWhateverThePlace) {
  const std::string body =
      "Cup(\"First\", \"&T&\", \"icon\") {\n"
      " Event(\"t0\", \"&Race_A&\", \"SimpleRace\", 1) {\n  IsTutorial()\n }\n"
      " Event(\"a\", \"&Race_B&\", \"SimpleRace\", 1)\n}\n"
      "Cup(\"Second\", \"&T&\", \"icon\") {\n"
      " Event(\"t1\", \"&Race_A&\", \"SimpleRace\", 1) {\n  IsTutorial()\n }\n"
      " Event(\"b\", \"&Race_B&\", \"SimpleRace\", 1)\n}\n"
      "Cup(\"Third\", \"&T&\", \"icon\") {\n"
      " Event(\"t2\", \"&Race_A&\", \"SimpleRace\", 0) {\n  IsTutorial()\n }\n}\n";
  // The tutorial marks are kept in the settings, which therefore have to exist before the first
  // result is applied.
  g_pSettings = new SettingsKelvo();
  auto manager = Load(body);
  ASSERT_FALSE(manager->GetEvent(0, 1)->m_Available);
  ASSERT_FALSE(manager->GetEvent(1, 1)->m_Available);
  // The third tournament goes first, while the mask is still empty, so that a mark set by mistake
  // would show.
  manager->ApplyRaceResult(Finish(7), *manager->GetEvent(2, 0));
  EXPECT_EQ(g_pSettings->m_SeenMask, 0u) << "only the first two tournaments have the mark";
  manager->ApplyRaceResult(Finish(7), *manager->GetEvent(0, 0));
  EXPECT_EQ(g_pSettings->m_SeenMask, 0x10u);
  EXPECT_TRUE(manager->GetEvent(0, 1)->m_Available) << "last place, yet the tournament is open";
  EXPECT_FALSE(manager->GetEvent(1, 1)->m_Available);
  manager->ApplyRaceResult(Finish(7), *manager->GetEvent(1, 0));
  // Each of the two tournaments has its own bit, 0x10 for the first and 0x20 for the second,
  // together 0x30. Neither opens the other.
  EXPECT_EQ(g_pSettings->m_SeenMask, 0x30u);
  EXPECT_TRUE(manager->GetEvent(1, 1)->m_Available);

  // The marks are the settings', so a manager made anew, with no event
  // placed, still finds both tournaments open.
  auto restarted = Load(body);
  restarted->LoadProgress();
  EXPECT_TRUE(restarted->GetEvent(0, 1)->m_Available);
  EXPECT_TRUE(restarted->GetEvent(1, 1)->m_Available);
}

TEST_F(TournamentManagerTest, CompletingTheGroupWinsEveryEventOpensWhatFollowsAndChecksTheAchievements) {
  CountingAchievements achievements;
  g_KelvoManagers.achievementsManager = &achievements;
  // A third tournament with a single challenge event, opening on six points, is added so that
  // completing the group must open a chain of two.
  auto manager = Load(kTwoByTwo +
                      std::string("Cup(\"Last\", \"&T&\", \"icon\") {\n RequiredPoints(6)\n"
                                  " ChallengeEvent(\"c\", \"&Race_A&\", \"SimpleRace\", 0)\n}\n"));
  manager->ApplyRaceResult(Finish(4), *manager->GetEvent(0, 0));
  EXPECT_EQ(achievements.checks, 1) << "a race result checks the career achievements";
  EXPECT_EQ(manager->CountBaseEventsWon(), 0);
  EXPECT_FALSE(manager->IsCurrentGroupCompleted());
  // Sets place 0, rating 2 and medal 3 on all five events, yet asks for just one more achievement
  // check, not one for each event.
  manager->CompleteCurrentGroup();
  EXPECT_TRUE(manager->IsCurrentGroupCompleted());
  EXPECT_EQ(achievements.checks, 2);
  for (int t = 0; t < 3; ++t) {
    for (const auto& event : manager->GetTournament(t)->m_Events) {
      EXPECT_EQ(event->m_BestPlace, 0) << event->m_Name;
      EXPECT_EQ(event->m_Rating, 2) << event->m_Name;
      EXPECT_EQ(event->m_Medal, 3) << event->m_Name;
    }
  }
  EXPECT_TRUE(manager->GetTournament(1)->m_Unlocked);
  EXPECT_TRUE(manager->GetTournament(2)->m_Unlocked);
  // Pro brings two notices and Last one, which makes 3.
  EXPECT_EQ(PendingAwards::TakeAwards(1, 0, "", -1).size(), 3u) << "the two tournaments' opening notices, one an event";
  EXPECT_TRUE(manager->HasMedalFlag(2)) << "gold: every counted event won";
  // Even five wins would put only 5 on each of the three counters, 15 in all, far from the 64 that
  // bronze needs.
  EXPECT_EQ(PendingAwards::TakeAwards(0, 0, "", -1).size(), 2u) << "silver and gold; bronze needs more wins than four";
  // The challenge event is part of the 5 and is counted once more on its own below.
  EXPECT_EQ(manager->CountBaseEvents(), 5);
  EXPECT_EQ(manager->CountBaseEventsWon(), 5);
  EXPECT_EQ(manager->CountChallengeEvents(), 1);
  EXPECT_EQ(manager->CountChallengeEventsWon(), 1);
  // The achievements object is local to this test, so its slot is emptied before it is destroyed.
  g_KelvoManagers.achievementsManager = nullptr;
}

}  // namespace tournament_test
}  // namespace kelvo_test
