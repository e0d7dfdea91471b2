// The race mode's rules, each shown in a race level booted through the game:
// the ranking, the start grid and placement, respawns, state changes.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "RaceModeFixture.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Object/Spawner.h"

namespace kelvo_test {
namespace {

// Boots a race level for each test, then calls the mode directly and checks what it decided and
// what the test racers recorded. BootRace returns with the racers placed and the race still
// preparing, so a test that needs a running race goes through RunToStart first. Race definitions,
// data files and command-line switches are set before the boot, because the mode takes them in
// while the level loads. The racers are test doubles with open fields: a test writes a distance,
// grid value or pose, calls one rule and reads the outcome, mostly without running a frame.
class RaceModeRulesTest : public RaceModeFixture {};

TEST_F(RaceModeRulesTest, TheRankingPutsRealFinishesFirstThenProgressAndKeepsEqualKeysInOrder) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  // A finish of 0 stands for a racer still under way, and progress is the share of the whole race,
  // from 0 to 1.
  struct Side {
    float finish;
    bool simulated, notCounted;
    float progress;
  };
  // Both directions are asked, because a sort needs a strict order: for equal racers neither may
  // rank before the other, so the last case expects false twice.
  struct Case {
    Side a, b;
    bool aFirst, bFirst;
  };
  const Side done100{100, false, false, 1.0f}, done120{120, false, false, 1.0f};
  const Side ahead{0, false, false, 0.6f}, behind{0, false, false, 0.5f};
  // Both have a finish time that must not count as a real finish. The simulated one loses to
  // done120 but beats ahead on 0.7 against 0.6; the uncounted one loses to behind on 0.4 against
  // 0.5, despite its time of 90.
  const Side simulatedAhead{212400, true, false, 0.7f}, notCountedBehind{90, false, true, 0.4f};
  const Case cases[] = {
      {done100, done120, true, false},         {done100, ahead, true, false},
      {ahead, behind, true, false},            {simulatedAhead, done120, false, true},
      {simulatedAhead, ahead, true, false},    {notCountedBehind, behind, false, true},
      {done100, done100, false, false},
  };
  TestRacer* a = Make<TestRacer>(Module());
  TestRacer* b = Make<TestRacer>(Module());
  const auto apply = [](TestRacer* racer, const Side& side) {
    racer->finishTime = side.finish;
    racer->simulated = side.simulated;
    racer->notCounted = side.notCounted;
    // The race is 3 laps of 100000 units, so a progress of 0.6 becomes a distance of 180000.
    racer->controller.distance = side.progress * 300000.0f;
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    apply(a, cases[i].a);
    apply(b, cases[i].b);
    EXPECT_EQ(GameModeKelvo::RanksBefore(a, b, mode), cases[i].aFirst) << i;
    EXPECT_EQ(GameModeKelvo::RanksBefore(b, a, mode), cases[i].bFirst) << i;
  }
  // Thirty-two racers on equal times keep the order they came in.
  std::vector<IRaceModeRacer*> racers;
  // Odd entries get the better time of 50 and even ones 60. Thirty-two is past the length that
  // common std::sort implementations leave to insertion sort, which would keep ties in order by
  // luck and hide an unstable sort.
  for (int i = 0; i < 32; ++i) {
    TestRacer* racer = Make<TestRacer>(Module());
    racer->finishTime = i % 2 ? 50.0f : 60.0f;
    racers.push_back(racer);
  }
  std::vector<IRaceModeRacer*> sorted = racers;
  GameModeKelvo::SortRacers(sorted, mode);
  // The 50s fill the first half and the 60s the second, each in order of arrival: sorted[0] is
  // racers[1], sorted[1] is racers[3], and sorted[16] is racers[0].
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(sorted[i], racers[2 * i + 1]) << i;
    EXPECT_EQ(sorted[16 + i], racers[2 * i]) << i;
  }
}

// Placement looks for ground at a test point beside the spawner. Spawner 2 has its point at x
// 1070, inside the terrain's 1075, while spawner 3 has it at 1080, outside.
TEST_F(RaceModeRulesTest, RacersStandOnTheGroundAboveTheirSpawnerOrHighAboveItWithoutGround) {
  // The ground reaches under spawners 0 to 2 only (their test points lie 50 units further out).
  GameModeKelvoSimpleRace* mode = BootRace(10, FlatTerrain(1075.0f));
  ASSERT_NE(mode, nullptr);
  TestRacer* player = Racer(mode->GetLocalRacer());
  TestRacer* first = AI(mode, 0);
  // The expected x below is worked out from spawner 1 (1010 plus 50), so the test stops here if
  // the grid puts this racer elsewhere.
  ASSERT_EQ(mode->GetRacerSpawner(first)->m_SpawnerID, 1);
  struct Case {
    float ride;
    float y;
  };
  // A ride height of zero or less falls back to 200 above the ground, while a ride height of 100
  // puts the racer at 150.
  for (const Case& c : {Case{0.0f, 200.0f}, Case{-5.0f, 200.0f}, Case{100.0f, 150.0f}}) {
    first->rideHeight = c.ride;
    mode->PlaceRacerAtSpawner(first);
    const vec3 at = first->GetWorldPosition();
    EXPECT_NEAR(at.y, c.y, 0.01f) << c.ride;
    EXPECT_NEAR(at.x, 1010.0f + 50.0f, 0.01f);
    EXPECT_NEAR(at.z, 1050.0f, 0.01f);
  }
  // The player's spawner 9 has no ground below: 800 above its test point.
  ASSERT_EQ(mode->GetRacerSpawner(player)->m_SpawnerID, 9);
  // The spawner stands at height 0 and its test point at 50, so 800 above that point is 850.
  EXPECT_NEAR(player->GetWorldPosition().y, 850.0f, 0.01f);
  EXPECT_NEAR(player->GetWorldPosition().x, 1090.0f + 50.0f, 0.01f);
}

// Twelve opponents are asked for but the level has only eight spawners. The field is cut to seven
// opponents, numbered 0 to 6, plus the player.
TEST_F(RaceModeRulesTest, OpponentsLeaveTheLastSpawnerToThePlayer) {
  source.race.opponents = 12;
  GameModeKelvoSimpleRace* mode = BootRace(8);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetRacerCount(), 8);
  EXPECT_EQ(AI(mode, 6) != nullptr, true);
  EXPECT_EQ(AI(mode, 7), nullptr);
}

TEST_F(RaceModeRulesTest, WithoutARaceTheCommandLinesOpponentsRaceOnThePlayersVehicle) {
  source.selected = false;
  // The switch's count stays with the process: it goes with this test.
  struct Forget {
    // A destructor does the reset because a failing ASSERT returns from the test at once and would
    // skip a plain statement at its end.
    ~Forget() { g_BrimelGameState.debug.AIOpponents = 0; }
  } forget;
  // The switches are appended straight after the level name, so the leading space is needed to
  // keep them apart. Three opponents and the player make the four racers.
  GameModeKelvoSimpleRace* mode = BootRace(10, "", " -ai 3");
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacerCount(), 4);
  for (int i = 0; i < 3; ++i) {
    TestRacer* ai = AI(mode, i);
    ASSERT_NE(ai, nullptr) << i;
    EXPECT_TRUE(ai->ai);
    EXPECT_EQ(ai->racerOption, 1);
  }
  EXPECT_EQ(Racer(mode->GetLocalRacer())->racerOption, 0);
}

TEST_F(RaceModeRulesTest, TheGridGivesNineToThePlayerAndNoTwoRacersOneSpawner) {
  source.race.opponents = 11;
  GameModeKelvoSimpleRace* mode = BootRace(13);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacerCount(), 12);
  // Grid values put the AI racers in reverse order and the player third.
  for (int i = 0; i < 11; ++i) AI(mode, i)->grid = static_cast<float>(i);
  // A higher grid value stands further forward. 8.5 falls between AI9 and AI8, which makes the
  // player third, at index 2.
  Racer(mode->GetLocalRacer())->grid = 8.5f;
  // The boot already gave out spawners, so the new grid values count only once the assignment runs
  // again.
  mode->AssignStartSpawners();
  EXPECT_EQ(mode->GetRacerSpawner(mode->GetLocalRacer())->m_SpawnerID, 9);
  // Grid order: AI10, AI9, player, AI8, ... AI0; index i takes spawner i,
  // the tenth (index 9) spawner 10, from the eleventh on i + 1.
  const std::pair<int, int> expected[] = {{10, 0}, {9, 1}, {8, 3}, {2, 9}, {1, 10}, {0, 11}};
  for (const auto& [ai, number] : expected) {
    const Spawner* spawner = mode->GetRacerSpawner(AI(mode, ai));
    ASSERT_NE(spawner, nullptr) << ai;
    // The player always gets spawner 9, so the others must step around it: AI2 at index 9 takes
    // 10, AI1 at index 10 takes 11 and AI0 at index 11 takes 12. Spawner 2, which the player's own
    // index would have given, stays empty.
    EXPECT_EQ(spawner->m_SpawnerID, number == 9 ? 10 : (number >= 10 ? number + 1 : number)) << ai;
  }
  std::vector<int> taken;
  for (IRaceModeRacer* racer : mode->GetRacers()) taken.push_back(mode->GetRacerSpawner(racer)->m_SpawnerID);
  // adjacent_find compares neighbours only, so the numbers have to be sorted before it can find a
  // duplicate.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end()) << "a spawner given twice";
  // Out-of-range requests give nothing instead of a stray spawner.
  mode->AssignSpawnerByIndex(AI(mode, 0), 13);
  EXPECT_EQ(mode->GetRacerSpawner(AI(mode, 0)), nullptr);
  // Here the index is the spawner's own number; the shift past 9 belongs to the grid assignment
  // alone.
  mode->AssignSpawnerByIndex(AI(mode, 0), 12);
  EXPECT_EQ(mode->GetRacerSpawner(AI(mode, 0))->m_SpawnerID, 12);
  // Twelve racers have the indices 0 to 11, and an index on either side gives null.
  EXPECT_EQ(mode->GetRacer(12), nullptr);
  EXPECT_EQ(mode->GetRacer(-1), nullptr);
  EXPECT_NE(mode->GetRacer(11), nullptr);
}

// The index comes from the digits in the spot's name less one, so Spot12 becomes 11 whatever the
// order of creation.
TEST_F(RaceModeRulesTest, ParkingSpotsAreNumberedByNameAndNeverChosenBehind) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  const auto spot = [](const char* name, const vec3& at) {
    auto* made = dynamic_cast<TestParkingSpot*>(Module()->CreateObject(&TestParkingSpot::s_RTTI, true, name));
    made->SetWorldPosition(at);
    return made;
  };
  TestParkingSpot* behind = spot("Spot12", vec3(0, 0, -100));
  TestParkingSpot* ahead = spot("Spot07", vec3(0, 0, 500));
  TestParkingSpot* aside = spot("Spot01", vec3(400, 0, 300));
  TestParkingSpot* near = spot("Spot02", vec3(0, 0, 50));
  // Spots get their index in this pass, so it has to run after they are created.
  mode->CollectParkingSpots();
  EXPECT_EQ(behind->index, 11);
  EXPECT_EQ(ahead->index, 6);
  TestRacer* car = Make<TestRacer>(Module());
  // The car stands at the origin facing +z, so a negative z lies behind it.
  car->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(0, 0, 0));
  // Straight ahead scores its whole distance; 53 degrees off (cos 0.6) a third of it.
  EXPECT_EQ(mode->FindParkingSpotAhead(car), ahead);
  EXPECT_EQ(mode->FindNearestFreeParkingSpot(0, 0, 0), near);
  ahead->taken = true;
  near->taken = true;
  EXPECT_EQ(mode->FindParkingSpotAhead(car), aside);
  aside->taken = true;
  EXPECT_EQ(mode->FindParkingSpotAhead(car), nullptr) << "the spot behind is never chosen";
  // The nearest-spot search ignores direction, so it may return the spot behind the car that the
  // search ahead refuses.
  EXPECT_EQ(mode->FindNearestFreeParkingSpot(0, 0, 0), behind);
}

// The estimate is the race time plus the gap between the two racers turned into seconds. A gap
// behind the leader is capped at the race time, while a negative gap is taken off in full.
TEST_F(RaceModeRulesTest, TheFinishEstimateAddsTheGapToTheLeaderEvenWhenItIsNegative) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  Seconds(10.0);
  // Front and back merely pick two different racers; the order of the arguments says who counts as
  // the leader.
  TestRacer* leader = Racer(mode->GetRacers().front());
  TestRacer* other = Racer(mode->GetRacers().back());
  leader->controller.distance = 0.5f * 300000.0f;
  other->controller.distance = 0.6f * 300000.0f;
  const float now = mode->GetRaceTime();
  // 0.1 of the race is 3 laps x 100000 units x 0.1 at 0.00036 s per unit.
  EXPECT_NEAR(mode->EstimateFinishTime(leader, other), now - 10.8f, 0.01f);
  other->controller.distance = 0.4f * 300000.0f;
  // About ten seconds have been raced, less than the 10.8 of the gap, so the cap decides and the
  // estimate is about twice the race time.
  EXPECT_NEAR(mode->EstimateFinishTime(leader, other), now + std::min(now, 10.8f), 0.01f);
  EXPECT_FLOAT_EQ(mode->EstimateFinishTime(nullptr, other), 7.0f);
}

// The racers are told of the end on a change of state, so setting the finished state again, or
// ending a finished race, must not tell them twice.
TEST_F(RaceModeRulesTest, AStateIsEnteredOnceAndTheRaceEndsOnce) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetGameModeType(), 0);
  TestRacer* player = Racer(mode->GetLocalRacer());
  RunToStart(mode);
  ASSERT_EQ(mode->GetRaceState(), race_mode::kRunning);
  EXPECT_FALSE(player->controlsFrozen);
  mode->SetRaceState(race_mode::kFinished);
  mode->SetRaceState(race_mode::kFinished);
  EXPECT_EQ(player->raceEnds, 1);
  mode->EndRace();
  mode->EndRace();
  EXPECT_EQ(player->raceEnds, 1) << "the state did not change";
  // Back to the preparation: controls freeze again.
  mode->SetRaceState(race_mode::kPreparing);
  EXPECT_TRUE(player->controlsFrozen);
}

TEST_F(RaceModeRulesTest, ALevelOutcomePausesTheRaceWhichHoldsRespawnsAndRumble) {
  GameModeKelvoSimpleRace* mode = BootRace();
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  IRaceModeRacer* player = mode->GetLocalRacer();
  const IRumbleHold* hold = mode;
  EXPECT_TRUE(mode->IsRespawnAllowedFor(player));
  EXPECT_FALSE(hold->IsRumbleHeld());
  // No frame runs between these calls: the outcome holds respawns and rumble at once, and
  // ResumeLevel allows respawns again just as directly.
  mode->FailLevel(0, 0.0f);
  EXPECT_TRUE(mode->IsLevelOver());
  EXPECT_FALSE(mode->IsRespawnAllowedFor(player));
  EXPECT_TRUE(hold->IsRumbleHeld());
  mode->ResumeLevel();
  EXPECT_FALSE(mode->IsLevelOver());
  EXPECT_TRUE(mode->IsRespawnAllowedFor(player));
}

class RaceModeRespawnTest : public RaceModeFixture {
 protected:
  // The road map is written before the boot so that the level finds it while loading. It is 8000
  // wide and the terrain only 4000, so a racer can be past the terrain and still on a respawn
  // cell. Returns null when the boot fails, which callers have to check.
  GameModeKelvoSimpleRace* BootRespawnRace(const std::string& switches = "") {
    // Road-map cells 1000 wide along x: off track, respawn area, overturn area, then respawn areas.
    WriteDataFile("Data/Maps/Track/Track_roadmap.srf",
                  "!valuemap(f, f, i, i)\n!row(s)\nvaluemap(8000.0, 8000.0, 8, 1) {\n  row(\"0 1 5 1 1 1 1 1\")\n}\n");
    GameModeKelvoSimpleRace* mode = BootRace(10, FlatTerrain(4000.0f), switches);
    if (mode) RunToStart(mode);
    return mode;
  }
  // Poses the racer and runs one respawn check by hand, so the result holds the requests of that
  // check alone. upY is the height of the racer's up vector: 1 is upright, and smaller values lean
  // it over.
  static std::vector<int> RespawnsAt(GameModeKelvo* mode, TestRacer* racer, const vec3& at, float upY = 1.0f,
                                     bool inAir = false) {
    racer->respawns.clear();
    racer->inAir = inAir;
    // Fills the up vector to length one, so an upY of 0.4 gives a side of about 0.92. The max
    // keeps rounding from putting a negative number under the root.
    const float side = std::sqrt(std::max(0.0f, 1.0f - upY * upY));
    racer->FromUpForwardPos(vec3(side, upY, 0.0f), vec3(0.0f, 0.0f, 1.0f), at);
    mode->UpdateRespawns();
    return racer->respawns;
  }
};

TEST_F(RaceModeRespawnTest, TheMapTheTerrainAndTheRacersPoseDecideRespawns) {
  GameModeKelvoSimpleRace* mode = BootRespawnRace();
  ASSERT_NE(mode, nullptr);
  // Without a loaded road map the cells would decide nothing and the cases below would lose their
  // meaning.
  ASSERT_NE(mode->GetRoadMapId(), 0);
  TestRacer* racer = Racer(mode->GetLocalRacer());
  // Each rule that fires adds one request of kind 6, so the length of the list tells how many
  // rules fired.
  const std::vector<int> none, once = {6}, twice = {6, 6};
  struct Case {
    vec3 at;
    float upY;
    bool inAir;
    std::vector<int> respawns;
    bool allowed;
  };
  // The cases come in pairs around each limit: x 4000 still counts as on the terrain and 4000.5
  // does not, and a height of -299 is kept while -301 is not. An overturned racer is sent back
  // only in the cell with value 5, and only on the ground.
  const Case cases[] = {
      {{500, 0, 500}, 1.0f, false, once, false},     // off the drivable area
      {{1500, 0, 500}, 1.0f, false, none, true},     // respawn area
      {{4000, 0, 500}, 1.0f, false, none, true},     // on the terrain's edge
      {{4000.5f, 0, 500}, 1.0f, false, once, true},  // past it
      {{1500, 0, 4001}, 1.0f, false, once, true},    // past its far side
      {{1500, -299, 500}, 1.0f, false, none, true},
      {{1500, -301, 500}, 1.0f, false, once, true},  // fallen through the ground
      {{2500, 0, 500}, 0.4f, false, once, false},    // overturned where that counts
      {{2500, 0, 500}, 0.4f, true, none, false},     // in the air
      {{1500, 0, 500}, 0.4f, false, none, true},     // overturned elsewhere
      {{500, -400, 500}, 1.0f, false, twice, false}, // two rules, two requests
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(RespawnsAt(mode, racer, cases[i].at, cases[i].upY, cases[i].inAir), cases[i].respawns) << i;
    EXPECT_EQ(racer->respawnAllowed, cases[i].allowed) << i;
  }
  // A racer that made no progress for too long may always ask.
  racer->noProgress = 1.0f;
  racer->noProgressThreshold = 2.0f;
  RespawnsAt(mode, racer, vec3(2500, 0, 500));
  EXPECT_TRUE(racer->respawnAllowed);
}

TEST_F(RaceModeRespawnTest, NoRespawnsStopsOnlyTheOffTrackRuleAndTheTuningFileIsRead) {
  // The lines with an exclamation mark declare the type of each key's argument. RespawnDelayAdd is
  // declared as an integer, so its 2 is not taken for the float setting. The mode reads the
  // penalty under the spelling repawnpenaltyperm, so the key must stay as it is.
  WriteDataFile("Respawns.scr",
                "!RespawnDelayAdd(i)\n!RespawnDelayMin(f)\n!repawnpenaltyperm(f)\n!EnableDeveloperRespawns()\n"
                "RespawnDelayAdd(2)\nRespawnDelayMin(1.5)\nrepawnpenaltyperm(0.25)\nEnableDeveloperRespawns()\n");
  GameModeKelvoSimpleRace* mode = BootRespawnRace(" -norespawns");
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->AreRespawnsEnabled());
  EXPECT_FLOAT_EQ(mode->GetRespawnTuning().delayAdd, 0.0f) << "an integer is no float";
  EXPECT_FLOAT_EQ(mode->GetRespawnTuning().delayMin, 1.5f);
  EXPECT_FLOAT_EQ(mode->GetRespawnPenaltyPerMetre(false), 0.25f);
  EXPECT_FLOAT_EQ(mode->GetRespawnTuning().delayMax, 3.0f) << "missing keys keep their defaults";
  EXPECT_TRUE(mode->AreDeveloperRespawnsOn());
  TestRacer* racer = Racer(mode->GetLocalRacer());
  EXPECT_TRUE(RespawnsAt(mode, racer, vec3(500, 0, 500)).empty());
  EXPECT_TRUE(racer->respawnAllowed) << "developer respawns";
  // The same x and height gave two requests with respawns on. The off-track one is gone and the
  // one for falling through the ground remains.
  EXPECT_EQ(RespawnsAt(mode, racer, vec3(500, -400, 500)), std::vector<int>{6});
  EXPECT_EQ(RespawnsAt(mode, racer, vec3(4100, 0, 500)), std::vector<int>{6});
  EXPECT_EQ(RespawnsAt(mode, racer, vec3(2500, 0, 500), 0.2f), std::vector<int>{6});
}

TEST_F(RaceModeRespawnTest, TheTimerChecksRacersOnlyWhileTheRaceRuns) {
  // A single cell of value 0 puts the whole map off track, so every check of a racer asks for a
  // respawn and the requests count the checks.
  WriteDataFile("Data/Maps/Track/Track_roadmap.srf",
                "!valuemap(f, f, i, i)\n!row(s)\nvaluemap(8000.0, 8000.0, 1, 1) {\n  row(\"0\")\n}\n");
  GameModeKelvoSimpleRace* mode = BootRace(10, FlatTerrain(4000.0f));
  ASSERT_NE(mode, nullptr);
  TestRacer* racer = Racer(mode->GetLocalRacer());
  // The preparation sent the racer to its start; the timer adds nothing to
  // that before the start.
  EXPECT_EQ(racer->respawns, std::vector<int>{race_mode::kRespawnReset});
  racer->respawns.clear();
  Frames(30);
  EXPECT_TRUE(racer->respawns.empty()) << "before the start";
  RunToStart(mode);
  // Cleared again so that only the 30 racing frames below are counted. They last about half a
  // second, which makes five checks, give or take one for where the timer stood.
  racer->respawns.clear();
  Frames(30);
  // Every 0.1 s while racing.
  EXPECT_GE(racer->respawns.size(), 4u);
  EXPECT_LE(racer->respawns.size(), 6u);
}

}  // namespace
}  // namespace kelvo_test
