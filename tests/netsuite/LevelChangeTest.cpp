// A dedicated server moves to the next level of its rotation: when a race
// has ended with its players still there, and when too few are left to
// race. A player whose join comes in while it does is seated in the level
// the server loads next and races there, beside the players who stayed
// through the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/netsuite/SuitePlayers.h"

namespace netsuite::players {
namespace {

constexpr int kTimeLimit = 6;
constexpr Clock::duration kRaceBound = 60s;
constexpr const char* kChangeBegan = "[GameModeKelvo] too few players to race: the game ends";
constexpr const char* kNextMapComing = "[BrimelModuleNet] next map in ";
constexpr const char* kLevelLoads = "[hosting::StartNetGameLevel] loading ";

// The index of the first log line from `from` on that holds the text, or
// the line count when none does.
size_t FindLine(const std::vector<std::string>& lines, const std::string& part, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].find(part) != std::string::npos) return i;
  }
  return lines.size();
}

void RaceToTheEnd(const std::vector<ScriptedPlayer*>& players) {
  for (ScriptedPlayer* player : players) {
    ASSERT_TRUE(player->Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << player->Transcript();
    player->Step("hold throttle");
  }
  for (ScriptedPlayer* player : players) {
    ASSERT_TRUE(player->Await("^log Race state .* -> FINISHED ", kRaceBound)) << player->Transcript();
  }
}

TEST(LevelChangeTest, APlayerWhoJoinsWhileTheServerStartsItsLevelAgainRacesInIt) {
  ServerOptions options;
  options.timeLimit = kTimeLimit;
  SuiteServer server("change-dedicated", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  // Up and waiting before the change, so that its join comes at once.
  ScriptedPlayer late("change-late");
  ASSERT_TRUE(late.Prepare("Charlie")) << late.Transcript();
  ScriptedPlayer a("change-a");
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  ScriptedPlayer b("change-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();

  // The admin kicks one of the two: too few are left, and the level starts
  // again; the late player joins the moment the server says so.
  ASSERT_TRUE(server.Process().WriteLine("/Kick " + std::to_string(b.Owner()) + " away"));
  ASSERT_EQ(AwaitLogCount(server.Folder(), kChangeBegan, 1, kStepBound), 1u) << server.Transcript();
  ASSERT_TRUE(late.JoinNow(server.Port())) << late.Transcript();
  ASSERT_EQ(AwaitLogCount(server.Folder(), kLevelLoads, 2, kStepBound), 2u) << server.Transcript();
  // The join came in between the change's start and the next level's load,
  // or this run did not test a join during the change.
  const std::vector<std::string> log = ReadFileLines(server.Folder().StderrFile());
  const size_t began = FindLine(log, kChangeBegan);
  const size_t joined = FindLine(log, "[CNetSession::Join] client " + std::to_string(late.Owner()) + " joined", began);
  const size_t loaded = FindLine(log, kLevelLoads, FindLine(log, kLevelLoads) + 1);
  ASSERT_LT(joined, loaded) << server.Transcript();

  RaceToTheEnd({&a, &late});
  for (ScriptedPlayer* player : {&a, &late}) {
    EXPECT_FALSE(player->Saw("^disconnected$")) << player->Transcript();
  }
  EXPECT_EQ(AwaitLogCount(server.Folder(), "did not load the level", 1, 0s), 0u) << server.Transcript();
  EndTheGame(server, {&a, &late});
  const std::vector<std::string> lines = server.Process().Lines();
  const auto table = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Race results: ", 0) == 0;
  });
  ASSERT_NE(table, lines.end()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(*table, std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << *table;
}

// The race ends by the server's time limit with both players in it; after
// the results the server hosts its next map (the bundled rotation loops its
// one map), both follow, and a player who joins the finished race is seated
// in the next one.
TEST(LevelChangeTest, AfterItsRaceEndsTheServerLoadsTheNextLevelAndItsPlayersRaceIt) {
  ServerOptions options;
  options.timeLimit = kTimeLimit;
  SuiteServer server("next-level-dedicated", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ScriptedPlayer late("next-level-late");
  ASSERT_TRUE(late.Prepare("Charlie")) << late.Transcript();
  ScriptedPlayer a("next-level-a");
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  ScriptedPlayer b("next-level-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();

  RaceToTheEnd({&a, &b});
  ASSERT_TRUE(late.JoinNow(server.Port())) << late.Transcript();
  ASSERT_EQ(AwaitLogCount(server.Folder(), kNextMapComing, 1, kStepBound), 1u) << server.Transcript();
  ASSERT_EQ(AwaitLogCount(server.Folder(), kLevelLoads, 2, kStepBound), 2u) << server.Transcript();
  const std::vector<std::string> log = ReadFileLines(server.Folder().StderrFile());
  const size_t joined = FindLine(log, "[CNetSession::Join] client " + std::to_string(late.Owner()) + " joined");
  const size_t loaded = FindLine(log, kLevelLoads, FindLine(log, kLevelLoads) + 1);
  ASSERT_LT(joined, loaded) << "the join came into the finished race\n" << server.Transcript();
  EXPECT_EQ(AwaitLogCount(server.Folder(), kChangeBegan, 1, 0s), 0u) << "nobody left: the race's end moved on";

  // The same players race the next level, the late one with them.
  RaceToTheEnd({&a, &b, &late});
  for (ScriptedPlayer* player : {&a, &b, &late}) {
    EXPECT_FALSE(player->Saw("^disconnected$")) << player->Transcript();
  }
  EndTheGame(server, {&a, &b, &late});
  const std::vector<std::string> lines = server.Process().Lines();
  const auto table = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Race results: ", 0) == 0;
  });
  ASSERT_NE(table, lines.end()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(*table, std::regex("^Race results: [0-9]+ laps, 3 racers$"))) << *table;
}

}  // namespace
}  // namespace netsuite::players
