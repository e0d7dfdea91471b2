// Races between real processes over ENet on loopback: a dedicated server
// with two scripted players, then a listen server with one. Both run to the
// server's time limit, and every process ends with the same standings.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "tests/netsuite/SuitePlayers.h"

namespace netsuite::players {
namespace {

// The race's span from the start of the preparation: a dedicated server
// starts once its players are ready, a listen server after its lobby's
// countdown, and either race then runs for some seconds.
constexpr int kDedicatedTimeLimit = 14;
constexpr int kListenTimeLimit = 10;
// The listen server's run: its lobby and countdowns (some 15 s) before the
// race, then the race's limit, then a little while for its standings.
constexpr int kListenRunSeconds = kListenTimeLimit + 22;
constexpr Clock::duration kRaceBound = 45s;

// The standings a process printed at its end.
std::vector<std::string> Standings(const ChildProcess& process) {
  std::vector<std::string> table;
  bool inside = false;
  for (const std::string& line : process.Lines()) {
    if (line.rfind("Race results: ", 0) == 0) inside = true;
    if (line.rfind("Zephyrix run ended", 0) == 0) inside = false;
    if (inside) table.push_back(line);
  }
  return table;
}

struct Position {
  double x = 0, y = 0, z = 0;
};
// Where the player's quad stands as the player sees it, from a "cars" step.
std::optional<Position> CarOf(ScriptedPlayer& player, int netId) {
  player.Step("cars");
  std::optional<Position> found;
  const std::regex row("^car " + std::to_string(netId) + " owner [0-9]+ at (\\S+) (\\S+) (\\S+)$");
  for (;;) {
    const std::optional<std::string> line = player.Await("^(car|cars) ");
    if (!line) return std::nullopt;
    std::smatch match;
    if (std::regex_search(*line, match, row)) {
      found = Position{std::stod(match[1].str()), std::stod(match[2].str()), std::stod(match[3].str())};
    }
    if (line->rfind("cars ", 0) == 0) return found;
  }
}

double Distance(const Position& a, const Position& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A player stays until the server has printed its standings: a player who
// left is no longer among them.
void QuitAfterTheServer(ScriptedPlayer& player) {
  player.Step("quit");
  EXPECT_EQ(player.Process().WaitExit(In(kStepBound)), 0) << player.Transcript();
}

std::string Lines(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  return out.str();
}

TEST(RaceSuiteTest, ADedicatedServersRaceRunsToItsTimeLimitAlikeOnEveryMachine) {
  ServerOptions options;
  options.timeLimit = kDedicatedTimeLimit;
  SuiteServer server("race-dedicated", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ScriptedPlayer a("race-a");
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  ScriptedPlayer b("race-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();
  const int carB = a.PlayerNetIdOf(b.Owner());
  ASSERT_GT(carB, 0) << a.Transcript();
  const int carA = b.PlayerNetIdOf(a.Owner());
  ASSERT_GT(carA, 0) << b.Transcript();

  // The server counts down and starts the race on both machines.
  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state PREPARING -> COUNTDOWN ", kRaceBound)) << player->Transcript();
    EXPECT_TRUE(player->Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << player->Transcript();
  }
  // B joined after A's quad was made, and has made its copy.
  EXPECT_TRUE(CarOf(b, carA)) << b.Transcript();
  // B's throttle moves its quad as A sees it, from the server's word.
  const std::optional<Position> before = CarOf(a, carB);
  ASSERT_TRUE(before) << a.Transcript();
  b.Step("hold throttle");
  b.Step("wait 2 ^never$");
  ASSERT_TRUE(b.Await("^timeout ")) << b.Transcript();
  const std::optional<Position> after = CarOf(a, carB);
  ASSERT_TRUE(after) << a.Transcript();
  EXPECT_GT(Distance(*before, *after), 1.0) << a.Transcript();

  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state .* -> FINISHED ", kRaceBound)) << player->Transcript();
  }
  EndTheGame(server, {&a, &b});
  const std::vector<std::string> table = Standings(server.Process());
  ASSERT_FALSE(table.empty()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(table[0], std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << Lines(table);
  EXPECT_EQ(Standings(a.Process()), table) << Lines(table) << a.Transcript();
  // B joined after A's quad was made, and lists it all the same.
  EXPECT_EQ(Standings(b.Process()), table) << Lines(table) << b.Transcript();
}

TEST(RaceSuiteTest, AListenServersRaceWithOneClientRunsToItsTimeLimitAlikeOnBoth) {
  ServerOptions options;
  options.timeLimit = kListenTimeLimit;
  options.mode = {"-server", "-level", "Quarry", "-seconds", std::to_string(kListenRunSeconds)};
  SuiteServer server("race-listen", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ScriptedPlayer b("race-client");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();
  EXPECT_TRUE(b.Await("^log Race state PREPARING -> COUNTDOWN ", kRaceBound)) << b.Transcript();
  EXPECT_TRUE(b.Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << b.Transcript();
  b.Step("hold throttle");
  EXPECT_TRUE(b.Await("^log Race state .* -> FINISHED ", kRaceBound)) << b.Transcript();
  EXPECT_EQ(server.Process().WaitExit(In(kRaceBound)), 0) << server.Transcript();
  QuitAfterTheServer(b);
  const std::vector<std::string> table = Standings(server.Process());
  ASSERT_FALSE(table.empty()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(table[0], std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << Lines(table);
  EXPECT_EQ(Standings(b.Process()), table) << Lines(table) << b.Transcript();
}

// A free race lets players in at any moment: one who joins while the host
// already rides gets a quad of its own, counts down on its own and rides.
TEST(RaceSuiteTest, APlayerJoiningAFreeRaceAlreadyRunningGetsItsQuadAndRides) {
  ServerOptions options;
  // Long enough for the newcomer to join and ride, short enough for a
  // sanitizer build to reach the end within the suite's bound.
  options.mode = {"-server", "-level", "Quarry", "-gamemode", "freerace", "-seconds", "60"};
  SuiteServer server("race-free-host", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ScriptedPlayer first("race-free-first");
  ASSERT_TRUE(first.Join(server.Port(), "Alpha")) << first.Transcript();
  ASSERT_TRUE(first.Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << first.Transcript();

  ScriptedPlayer late("race-free-late");
  ASSERT_TRUE(late.Join(server.Port(), "Bravo")) << late.Transcript();
  EXPECT_TRUE(late.SeesEver("^log Race state .* -> FINAL_COUNTDOWN_RACE_IN_PROGRESS ", kRaceBound)) << late.Transcript();
  ASSERT_TRUE(late.Await("^log Race state FINAL_COUNTDOWN_RACE_IN_PROGRESS -> RUNNING ", kRaceBound))
      << late.Transcript();
  const int own = late.PlayerNetIdOf(late.Owner());
  ASSERT_GT(own, 0) << late.Transcript();
  const std::optional<Position> before = CarOf(late, own);
  ASSERT_TRUE(before) << "no quad of its own: " << late.Transcript();
  late.Step("hold throttle");
  late.Step("wait 3 ^never$");
  ASSERT_TRUE(late.Await("^timeout ")) << late.Transcript();
  const std::optional<Position> after = CarOf(late, own);
  ASSERT_TRUE(after) << late.Transcript();
  EXPECT_GT(Distance(*before, *after), 1.0) << late.Transcript();
  // The first player races beside the newcomer's quad.
  const int seen = first.PlayerNetIdOf(late.Owner());
  ASSERT_GT(seen, 0) << first.Transcript();
  EXPECT_TRUE(CarOf(first, seen)) << first.Transcript();
  EXPECT_EQ(server.Process().WaitExit(In(kRaceBound)), 0) << server.Transcript();
  QuitAfterTheServer(first);
  QuitAfterTheServer(late);
}

}  // namespace
}  // namespace netsuite::players
