// The racing line of levels loaded through the game: linking, the ends, the
// routes and fractions, the respawn search and its penalty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "race/AI/PowerPlayArea.h"
#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskPathPointAverage.h"
#include "tests/race/Track/TrackSensorFixture.h"

namespace {

// One point of a level file: class, name, position, successors, extra lines.
std::string PathPointText(const char* cls, const char* name, float x, float z, std::vector<const char*> next,
                          const std::string& extra = "  bool(\"m_CanRespawn\", 0)\n") {
  // The height is fixed at 0 and std::to_string writes six decimals, so x 300 and z 400 give
  // position([300.000000, 0, 400.000000]). An empty extra leaves the respawn flag out of the text,
  // and the tests below count on such a point being a respawn point.
  std::string text = std::string("object(\"") + cls + "\", \"" + name + "\") {\n  position([" + std::to_string(x) +
                     ", 0, " + std::to_string(z) + "])\n" + extra;
  // Each entry gets its own line in the given order, so a name listed twice is written twice and
  // an empty list gives a point without successors.
  for (const char* target : next) text += std::string("  ref(\"m_Next\", \"") + target + "\")\n";
  return text + "}\n";
}

// These texts replace the default extra lines instead of adding to them, so they must repeat the
// respawn flag to keep it off.
constexpr const char* kStart = "  bool(\"m_CanRespawn\", 0)\n  bool(\"m_StartPoint\", 1)\n";
constexpr const char* kFinish = "  bool(\"m_CanRespawn\", 0)\n  bool(\"m_FinishPoint\", 1)\n";

class RacingLineTest : public track_test::TrackSensorFixture {
 protected:
  // The points come first in the level text and the manager last. A failed boot or a missing
  // manager gives null, so a test has to assert the result before it uses any point.
  TarskPathManager* BootLine(const std::string& points) {
    if (!BootTrack("Line", points + "object(\"TarskPathManager\", \"Path\")\n")) return nullptr;
    auto* manager = Find<TarskPathManager>("Path");
    if (manager) manager->Init();
    return manager;
  }
  static TarskPathPoint* Point(const char* name) { return Find<TarskPathPoint>(name); }
  // Routes are compared by name, so a failed check prints readable names in route order instead of
  // addresses.
  static std::vector<std::string> Names(const std::vector<TarskPathPoint*>& route) {
    std::vector<std::string> names;
    for (const TarskPathPoint* point : route) names.emplace_back(point->GetName());
    return names;
  }
};

TEST_F(RacingLineTest, CircuitOfThreePointsClosesTheLoopAndSpreadsTheLap) {
  // The legs are picked for round lengths: Start to A is a 300/400/500 triangle and A to Finish
  // runs 600 along z, 1100 in all.
  TarskPathManager* manager =
      BootLine(PathPointText("TarskCheckPoint", "Start", 0, 0, {"A", "A"}, kStart) +
               PathPointText("TarskPathPoint", "A", 300, 400, {"Finish"}) +
               PathPointText("TarskCheckPoint", "Finish", 300, 1000, {}, kFinish));
  ASSERT_NE(manager, nullptr);
  TarskPathPoint* start = Point("Start");
  TarskPathPoint* a = Point("A");
  TarskPathPoint* finish = Point("Finish");
  ASSERT_TRUE(start && a && finish);
  EXPECT_EQ(manager->m_Start, start);
  EXPECT_EQ(manager->m_Finish, finish);
  // The level text gives Finish no successor, so this link comes from the manager. It closes the
  // circuit, yet its length is not part of the 1100 lap.
  EXPECT_EQ(finish->m_Next, std::vector<TarskPathPoint*>{start});
  EXPECT_EQ(start->m_Prev, std::vector<TarskPathPoint*>{finish});
  // Listed twice as a successor, still one predecessor entry.
  EXPECT_EQ(a->m_Prev, std::vector<TarskPathPoint*>{start});
  EXPECT_FLOAT_EQ(start->m_PathFraction, 0.0f);
  EXPECT_NEAR(a->m_PathFraction, 500.0f / 1100.0f, 1e-5f);
  EXPECT_FLOAT_EQ(finish->m_PathFraction, 1.0f);
  EXPECT_NEAR(manager->GetLapLength(), 1100.0f, 1e-2f);
  EXPECT_EQ(manager->GetPathPointCount(), 3);
  // The probe is about 51 units from A, but over 500 from both Start and Finish.
  EXPECT_EQ(manager->FindNearestPathPoint(vec3(290, 0, 450)), a);
  // The side vector lies flat across the line.
  EXPECT_NEAR(a->m_Side.y, 0.0f, 1e-6f);
  EXPECT_NEAR(a->m_Side.Length(), 1.0f, 1e-5f);
}

TEST_F(RacingLineTest, ForkJoinTakesTheLargerFractionAndRoutesPickTheirBranches) {
  TarskPathManager* manager = BootLine(
      PathPointText("TarskCheckPoint", "Start", 0, 0, {"Fork"}, kStart) +
      PathPointText("TarskPathPoint", "Fork", 1000, 0, {"Short", "Long"}) +
      PathPointText("TarskPathPoint", "Short", 2000, 0, {"Join"},
                    "  bool(\"m_CanRespawn\", 0)\n  bool(\"m_BlockAI\", 1)\n") +
      PathPointText("TarskPathPoint", "Long", 2000, 2000, {"Join"}) +
      PathPointText("TarskPathPoint", "Join", 3000, 0, {"Finish"}) +
      PathPointText("TarskCheckPoint", "Finish", 4000, 0, {}, kFinish));
  // Start, Fork, Short, Join and Finish lie 1000 apart on the x axis. Long is off to the side,
  // which makes its branch the longer one.
  ASSERT_NE(manager, nullptr);
  const float diagonal = std::sqrt(1000.0f * 1000.0f + 2000.0f * 2000.0f);
  // A point's fraction is that of its predecessor plus a share of what is left, the share being
  // the step's length over the length still to go. Fork gets 1000 / 4000 = 0.25, Short 0.5, and
  // Join through Short 0.5 + 0.5 * 1000 / 2000 = 0.75.
  const float viaShort = 0.5f + 0.5f * 0.5f;
  // Both legs of the long branch measure about 2236. Long gets 0.25 + 0.75 * 2236 / 5472, about
  // 0.556, and Join through Long then about 0.863.
  const float atLong = 0.25f + 0.75f * diagonal / (diagonal + diagonal + 1000.0f);
  const float viaLong = atLong + (1.0f - atLong) * diagonal / (diagonal + 1000.0f);
  // Guards the check that follows: it can only show that the larger fraction is kept if the two
  // branches really differ in this direction.
  ASSERT_GT(viaLong, viaShort);
  EXPECT_NEAR(Point("Join")->m_PathFraction, viaLong, 1e-5f);
  // The shortest route goes by length alone and runs through Short in spite of its AI block. The
  // open route avoids the blocked point and goes round by Long.
  EXPECT_EQ(Names(manager->m_ShortestRoute),
            (std::vector<std::string>{"Start", "Fork", "Short", "Join", "Finish"}));
  EXPECT_EQ(Names(manager->m_OpenRoute), (std::vector<std::string>{"Start", "Fork", "Long", "Join", "Finish"}));
  EXPECT_NEAR(manager->m_ShortestRouteLength, 4000.0f, 1e-2f);
  // The lap is measured along the open route, 2000 + 2 * 2236 or about 6472, and not along the
  // shortest route of 4000.
  EXPECT_NEAR(manager->GetLapLength(), 2000.0f + 2.0f * diagonal, 1e-2f);
  EXPECT_TRUE(Point("Short")->m_OnShortestRoute);
  EXPECT_FALSE(Point("Long")->m_OnShortestRoute);
  // Without a vehicle only a closed point is blocked.
  EXPECT_FALSE(Point("Short")->IsBlockedFor(nullptr));
  EXPECT_EQ(Point("Fork")->GetShortestRouteSuccessor(nullptr), Point("Short"));
  // The flag is set without building the line again, so both successor queries must read it at the
  // time of the call. The shortest-route query gives null here and does not fall back to Long.
  Point("Short")->m_Closed = true;
  EXPECT_EQ(Point("Fork")->GetShortestRouteSuccessor(nullptr), nullptr);
  // Asked twenty times, since a single answer of Long could also come from a lucky choice between
  // both branches.
  for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(Point("Fork")->GetNextPathPoint(nullptr, false), Point("Long"));
}

TEST_F(RacingLineTest, LaterOfTwoStartFlagsWinsAndAMissingFinishClearsTheLine) {
  TarskPathManager* manager = BootLine(PathPointText("TarskCheckPoint", "First", 0, 0, {"Second"}, kStart) +
                                       PathPointText("TarskCheckPoint", "Second", 500, 0, {"Finish"}, kStart) +
                                       PathPointText("TarskCheckPoint", "Finish", 1000, 0, {}, kFinish));
  ASSERT_NE(manager, nullptr);
  // First and Second both carry the start flag. The one that stands later in the level text is
  // kept.
  EXPECT_EQ(manager->m_Start, Point("Second"));
  // Second still has its start flag, so the null start after the next Init shows that a line
  // without a finish is dropped whole, including what the earlier Init had found.
  Point("Finish")->m_FinishPoint = false;
  manager->Init();
  EXPECT_EQ(manager->m_Start, nullptr);
  EXPECT_EQ(manager->GetPathPointCount(), 0);
  EXPECT_FLOAT_EQ(manager->GetLapLength(), 0.0f);
}

TEST_F(RacingLineTest, RespawnSearchTakesTheNearestRespawnAndEndsOnALoopWithout) {
  fs::crashlog::Capture log;
  // N1 sees R2 at once (value 0) and R behind N2 (value 1000): the smaller
  // value wins, measured straight from N1. C1..C3 loop with no respawn point
  // and no finish anywhere on it.
  TarskPathManager* manager =
      BootLine(PathPointText("TarskPathPoint", "N1", 0, 0, {"R2", "N2"}) +
               PathPointText("TarskPathPoint", "N2", 1000, 0, {"R"}) +
               PathPointText("TarskPathPoint", "R", 2000, 0, {}, "") +
               PathPointText("TarskPathPoint", "R2", 0, 5000, {}, "") +
               PathPointText("TarskPathPoint", "C1", 0, -3000, {"C2"}) +
               PathPointText("TarskPathPoint", "C2", 1000, -3000, {"C3"}) +
               PathPointText("TarskPathPoint", "C3", 500, -4000, {"C1"}));
  ASSERT_NE(manager, nullptr);
  // Begins at a value no search can give, so the check below proves that the call wrote the
  // distance.
  float distance = -5.0f;
  // R is just 2000 from N1 in a straight line, yet R2 at 5000 is chosen, because the search ranks
  // by its own value. The distance handed back is the straight one to the chosen point.
  EXPECT_EQ(Point("N1")->FindRespawnPoint(distance), Point("R2"));
  EXPECT_NEAR(distance, 5000.0f, 1e-2f);
  EXPECT_EQ(Point("N2")->FindRespawnPoint(distance), Point("R"));
  EXPECT_NEAR(distance, 1000.0f, 1e-2f);
  // A point that can respawn answers with itself at distance 0.
  EXPECT_EQ(Point("R")->FindRespawnPoint(distance), Point("R"));
  EXPECT_FLOAT_EQ(distance, 0.0f);
  // Reaching this result at all shows that the search stops on a closed loop instead of going
  // round it for ever.
  EXPECT_EQ(Point("C1")->FindRespawnPoint(distance), nullptr);
  // Over no ground the respawn points stay where they were placed and say so,
  // once for each time the line is built.
  log.clear();
  manager->Init();
  EXPECT_NEAR(Point("R")->GetWorldPosition().x, 2000.0f, 1e-3f);
  EXPECT_NEAR(Point("R")->GetWorldPosition().y, 0.0f, 1e-3f);
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R position error!"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "R2 position error!"), 1);
  // N1 has its respawn flag off, so it is not placed on the ground and reports nothing.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "N1 position error!"), 0);
}

TEST_F(RacingLineTest, RespawnPenaltyFollowsRespawnsScript) {
  // The minimum is written in lower case although it is declared in mixed case. The 3 second case
  // below depends on its being read all the same.
  WriteDataFile("Respawns.scr",
                "!RespawnDelayAdd(f)\n!RespawnDelayMin(f)\n!RespawnDelayMax(f)\n!RepawnPenaltyPerM(f)\n"
                "RespawnDelayAdd(2.0)\nrespawndelaymin(3.0)\nRespawnDelayMax(5.0)\nRepawnPenaltyPerM(0.01)\n");
  // The settings are reached through free functions and can outlast a single test. They are
  // dropped before the boot so that the file just written counts, and again at the end so that
  // later tests do not inherit it.
  ResetRespawnPenaltySettings();
  TarskPathManager* manager = BootLine(PathPointText("TarskPathPoint", "Far", 0, 0, {"Spot"}) +
                                       PathPointText("TarskPathPoint", "Spot", 30000, 0, {}, ""));
  ASSERT_NE(manager, nullptr);
  struct Case {
    float metres, seconds;
  };
  // The distance part is capped first, then the fixed part is added, then the minimum applies. 50
  // m gives 0.5 + 2 = 2.5, raised to 3; 300 m gives 3 + 2 = 5; 1000 m gives 10, capped to 5, and 5
  // + 2 = 7, which is above the maximum on its own.
  for (const Case& c : {Case{50, 3}, Case{300, 5}, Case{1000, 7}}) {
    // The function takes world units, 100 to the metre.
    EXPECT_NEAR(GetRespawnPenalty(c.metres * 100.0f), c.seconds, 1e-4f) << c.metres;
  }
  qrv::string text;
  // Spot can respawn itself and so has nothing to report. Far writes the whole text below: 30000
  // units to Spot are 300 m, which costs 5 seconds.
  EXPECT_FALSE(Point("Spot")->LogInfoOnMapSave(text));
  ASSERT_TRUE(Point("Far")->LogInfoOnMapSave(text));
  EXPECT_EQ(std::string(text.c_str()),
            "[TarskPathPoint] Respawn penalty for point: Far World position [0.0000 0.0000 0.0000] distance: "
            "300.00[m] time: 5.00[s];");
  ResetRespawnPenaltySettings();
}

TEST_F(RacingLineTest, PowerPlayAreaClosesItsBranchUntilOpenedAndResetClosesItAgain) {
  TarskPathManager* manager = BootLine(
      PathPointText("TarskCheckPoint", "Start", 0, 0, {"Fork"}, kStart) +
      PathPointText("TarskPathPoint", "Fork", 1000, 0, {"Long", "Cut1"}) +
      PathPointText("TarskPathPoint", "Cut1", 2000, 0, {"Cut2"},
                    "  bool(\"m_CanRespawn\", 0)\n  bool(\"m_BlockAI\", 1)\n") +
      PathPointText("TarskPathPoint", "Cut2", 2500, 0, {"Join"}) +
      PathPointText("TarskPathPoint", "Long", 2000, 2000, {"Join"},
                    "  bool(\"m_CanRespawn\", 0)\n  bool(\"m_BlockAI\", 1)\n") +
      PathPointText("TarskPathPoint", "Join", 3000, 0, {"Finish"}) +
      PathPointText("TarskCheckPoint", "Finish", 4000, 0, {}, kFinish) +
      "object(\"PowerPlayArea\", \"Shortcut\") {\n  position([2000, 0, 0])\n}\n"
      "object(\"PowerPlayArea\", \"Empty\") {\n  position([9000, 0, 9000])\n}\n");
  ASSERT_NE(manager, nullptr);
  auto* area = Find<PowerPlayArea>("Shortcut");
  ASSERT_NE(area, nullptr);
  // Reads the flags anew on each call, in the order Fork, Cut1, Cut2, Join, Long.
  const auto closed = [] {
    return std::vector<bool>{Point("Fork")->m_Closed, Point("Cut1")->m_Closed, Point("Cut2")->m_Closed,
                             Point("Join")->m_Closed, Point("Long")->m_Closed};
  };
  // The area stands at Cut1, but the whole branch between fork and join is closed with it. The
  // fork and the join stay open because the long way uses them too.
  EXPECT_EQ(closed(), (std::vector<bool>{false, true, true, false, false}));
  // Looking up with at() throws for an area without an entry, so a missing branch fails the test
  // instead of being added as an empty one.
  EXPECT_EQ(manager->m_PowerPlayBranches.at(area).fork, Point("Fork"));
  EXPECT_EQ(manager->m_PowerPlayBranches.at(area).join, Point("Join"));
  EXPECT_TRUE(manager->m_PowerPlayBranches.at(Find<PowerPlayArea>("Empty")).points.empty());
  // Closed for everyone: a racer is sent down the long way.
  for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(Point("Fork")->GetNextPathPoint(nullptr, false), Point("Long"));
  // Cut1 was loaded with its AI block on. On a branch that belongs to an area the closed flag
  // takes over, so the block is cleared and stays cleared once the area opens.
  EXPECT_FALSE(Point("Cut1")->m_BlockAI);
  manager->SetAreaClosed(area, false);
  EXPECT_EQ(closed(), (std::vector<bool>(5, false)));
  EXPECT_FALSE(Point("Cut1")->m_BlockAI);
  // An area without points can be closed without touching the branch of another area.
  manager->SetAreaClosed(Find<PowerPlayArea>("Empty"), true);
  EXPECT_FALSE(Point("Cut1")->m_Closed);
  // A reset restores the loaded AI blocks off the branches; closing the
  // branch again clears them on it.
  Point("Long")->m_BlockAI = false;
  // Before the reset the shortcut is open and Long has lost its block, so both have to change back
  // here.
  manager->ResetPath();
  EXPECT_EQ(closed(), (std::vector<bool>{false, true, true, false, false}));
  EXPECT_TRUE(Point("Long")->m_BlockAI);
  EXPECT_FALSE(Point("Cut1")->m_BlockAI);
}

TEST_F(RacingLineTest, AveragedLineLiesFlatClosesItsLoopAndKnowsItsLaps) {
  // These points vary in height and keep z at 0, unlike those of PathPointText. A null successor
  // leaves the link out, as the last point needs.
  const auto averaged = [](const char* name, float x, float y, const char* next, const std::string& extra) {
    std::string text = std::string("object(\"TarskPathPointAverage\", \"") + name + "\") {\n  position([" +
                       std::to_string(x) + ", " + std::to_string(y) + ", 0])\n" + extra;
    if (next) text += std::string("  ref(\"m_Next\", \"") + next + "\")\n";
    return text + "}\n";
  };
  TarskPathManager* manager =
      BootLine(PathPointText("TarskCheckPoint", "Start", 0, 0, {"A"}, kStart) +
               PathPointText("TarskPathPoint", "A", 500, 0, {"Finish"}) +
               PathPointText("TarskCheckPoint", "Finish", 1000, 0, {}, kFinish) +
               averaged("AvStart", 0, 0, "AvMid", "  bool(\"m_StartPoint\", 1)\n") +
               averaged("AvMid", 500, 200, "AvFinish", "  bool(\"m_Loop2\", 0)\n") +
               averaged("AvFinish", 1000, 100, nullptr, "  bool(\"m_FinishPoint\", 1)\n"));
  ASSERT_NE(manager, nullptr);
  auto* start = Find<TarskPathPointAverage>("AvStart");
  auto* mid = Find<TarskPathPointAverage>("AvMid");
  auto* finish = Find<TarskPathPointAverage>("AvFinish");
  ASSERT_TRUE(start && mid && finish);
  EXPECT_EQ(manager->m_AveragePoints.size(), 3u);
  EXPECT_EQ(manager->m_AverageStart, start);
  EXPECT_EQ(manager->m_AverageFinish, finish);
  // The loaded heights are 0, 200 and 100, so two of the three points had to be lifted.
  for (const TarskPathPointAverage* point : {start, mid, finish}) {
    EXPECT_FLOAT_EQ(point->GetWorldPosition().y, 200.0f) << point->GetName() << " at the highest point's height";
  }
  EXPECT_EQ(finish->m_Next, std::vector<TarskPathPointAverage*>{start});
  EXPECT_EQ(start->m_Prev, std::vector<TarskPathPointAverage*>{finish});
  // Measured after the points were levelled: with the loaded heights the first leg would be about
  // 538.5 and the second about 509.9.
  EXPECT_NEAR(mid->m_DistFromStart, 500.0f, 1e-2f);
  EXPECT_NEAR(mid->m_DistToFinish, 500.0f, 1e-2f);
  // The line runs along x, so its side points along z. The sign is left open.
  EXPECT_NEAR(std::fabs(mid->m_Side.z), 1.0f, 1e-5f) << "across the averaged line";
  // AvMid switches off its second loop and no other, so lap 1 stays allowed while lap 2 is
  // refused.
  EXPECT_TRUE(mid->IsOnLap(1));
  EXPECT_FALSE(mid->IsOnLap(2));
  EXPECT_FALSE(mid->IsOnLap(6)) << "no lap past the fifth";
}

}  // namespace
