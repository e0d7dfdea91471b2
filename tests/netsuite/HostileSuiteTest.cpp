// A dedicated server with a hostile peer beside its honest players: one
// that floods it at full speed through a race, and a crowd of connections
// that never join. The honest players' game goes on as if neither were
// there. The figures of each run are printed for the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/netsuite/NetSuite.h"
#include "tests/netsuite/SuitePlayers.h"

namespace netsuite::players {
namespace {

// Game seconds of the server's, as the hostile peer counts them.
constexpr int kFloodSeconds = 20;
constexpr int kRaceTimeLimit = kFloodSeconds + 6;
constexpr Clock::duration kRaceBound = 60s;

// Two things a flooded server promises hold for the game as it ships, not
// under the sanitizers: their allocator holds freed blocks back in a
// quarantine of hundreds of megabytes and returns nothing to the system, so
// the server's memory after a flood says nothing about what it released;
// and a sanitized server beside its sanitized peers on two cores runs
// slower than the pace it is held to. There the scenario checks the
// rest: the flood cut off, the honest race run to the same standings.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

ChildProcess::Options HostileCommand(const ProcessFolder& folder, const std::vector<std::string>& args) {
  ChildProcess::Options command = folder.Command(ZX_HOSTILE_PATH, args);
  return command;
}

// The resident memory of a process in kB, from the kernel; 0 when unknown.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The game time of the first "Race state ... -> <state> at <t> s" line.
std::optional<double> RaceStateTime(const std::vector<std::string>& lines, const std::string& state) {
  const std::regex row("Race state .* -> " + state + " at ([0-9.]+) s");
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, row)) return std::stod(match[1].str());
  }
  return std::nullopt;
}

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

bool LogHolds(const ProcessFolder& folder, const std::string& part) {
  const std::vector<std::string> lines = ReadFileLines(folder.StderrFile());
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(HostileSuiteTest, AFloodingPeerLeavesTheHonestPlayersRaceAsItWas) {
  ServerOptions options;
  options.timeLimit = kRaceTimeLimit;
  SuiteServer server("hostile-flood", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ScriptedPlayer a("hostile-a");
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  ScriptedPlayer b("hostile-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();
  // The race's start and end as the first player hears of them: the same
  // delay on both sides of the span, which the wall clock then measures to
  // within a frame or two at any pace.
  Clock::time_point running;
  for (ScriptedPlayer* player : {&a, &b}) {
    ASSERT_TRUE(player->Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << player->Transcript();
    if (player == &a) running = Clock::now();
    player->Step("hold throttle");
  }

  const long memoryBefore = ResidentKb(server.Process().Pid());
  ProcessFolder hostileFolder("hostile-flooder");
  ChildProcess flooder(HostileCommand(hostileFolder, {"flood", std::to_string(server.Port()),
                                                      std::to_string(kFloodSeconds)}));
  ASSERT_TRUE(flooder.WaitForLine(std::regex("^joined$"), In(kStepBound))) << "the flooder never got in";
  const std::optional<std::string> flooded = flooder.WaitForLine(std::regex("^flood sent "), In(kRaceBound));
  ASSERT_TRUE(flooded);
  const long memoryAfter = ResidentKb(server.Process().Pid());

  Clock::time_point finished;
  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state .* -> FINISHED ", kRaceBound)) << player->Transcript();
    if (player == &a) finished = Clock::now();
  }
  // An honest player never lost the server while it ran.
  for (ScriptedPlayer* player : {&a, &b}) EXPECT_FALSE(player->Saw("^disconnected$")) << player->Transcript();
  EndTheGame(server, {&a, &b});

  // The flood was cut off each time it came back.
  EXPECT_TRUE(LogHolds(server.Folder(), "stayed over its budget")) << *flooded;
  EXPECT_GT(GroupInt(*flooded, " closed ([0-9]+)$"), 0) << *flooded;
  // The server's clock kept its pace through the race: as many game seconds
  // went by as the wall clock's at the suite's pace.
  const std::vector<std::string> serverLog = ReadFileLines(server.Folder().StderrFile());
  const std::optional<double> started = RaceStateTime(serverLog, "RUNNING");
  const std::optional<double> ended = RaceStateTime(serverLog, "FINISHED");
  ASSERT_TRUE(started && ended) << server.Transcript();
  const double wall = std::chrono::duration<double>(finished - running).count();
  const double paced = wall * SuitePace();
  const double game = *ended - *started;
  std::printf("flood: %s; server game %.2f s against wall %.2f s (%.2f s at the pace); memory %ld -> %ld kB\n",
              flooded->c_str(), game, wall, paced, memoryBefore, memoryAfter);
  if (!kSanitizedBuild) {
    EXPECT_LT(std::fabs(paced - game), 1.0) << "the server's clock fell behind";
    EXPECT_LT(memoryAfter - memoryBefore, 10 * 1024) << "kB";
  }

  // Every machine ends with the same standings.
  const std::vector<std::string> table = Standings(server.Process());
  ASSERT_FALSE(table.empty()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(table[0], std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << table[0];
  EXPECT_EQ(Standings(a.Process()), table) << a.Transcript();
  EXPECT_EQ(Standings(b.Process()), table) << b.Transcript();
}

TEST(HostileSuiteTest, AServerHeldByTwoHundredSilentConnectionsStillLetsAPlayerIn) {
  constexpr int kSilent = 200;
  // Game seconds: long enough for the player's program to start and join
  // while the crowd still holds the server.
  constexpr int kSilentSeconds = 30;
  SuiteServer server("hostile-silent", ServerOptions{});
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ProcessFolder crowdFolder("hostile-crowd");
  ChildProcess crowd(HostileCommand(crowdFolder, {"silent", std::to_string(server.Port()), std::to_string(kSilent),
                                                  std::to_string(kSilentSeconds)}));
  ASSERT_TRUE(crowd.WaitForLine(std::regex("^silent [0-9]+ open$"), In(kStepBound)));
  const Clock::time_point crowded = Clock::now();
  // The player's program starting is no part of the join.
  ScriptedPlayer player("hostile-player");
  ASSERT_TRUE(player.Await("^ready$")) << player.Transcript();
  const Clock::time_point asked = Clock::now();
  player.Step("nick Alpha");
  player.Step("join 127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_TRUE(player.Await("^owner [0-9]+$", 5s)) << player.Transcript();
  const double took = std::chrono::duration<double>(Clock::now() - asked).count();
  // The crowd is still there, and keeps coming back as it is closed.
  EXPECT_FALSE(crowd.OutputEnded());
  const std::optional<std::string> closed = crowd.WaitForLine(std::regex("^silent closed [0-9]+$"), In(45s));
  ASSERT_TRUE(closed);
  std::printf("silent crowd: %s; the player joined %.2f s after asking, %.2f s into the crowd\n", closed->c_str(),
              took, std::chrono::duration<double>(asked - crowded).count() + took);
  // Past the deadline every silent connection was closed at least once.
  EXPECT_GE(GroupInt(*closed, "^silent closed ([0-9]+)$"), kSilent);
  EXPECT_FALSE(player.Saw("^disconnected$")) << player.Transcript();
  EXPECT_TRUE(LogHolds(server.Folder(), "no answer to the join challenge"));
}

// Eight connections from one address join and then say nothing, which once
// held every slot of the server for ever. One address now gets only a share
// of the slots, the idle ones are closed with a line once they have not
// loaded the level in time, and honest players join and race. Their leaving
// leaves the server too few to race, so it starts its level again; the
// players come whether it has yet or not.
TEST(HostileSuiteTest, EightIdleJoinedPeersAreClosedAndHonestPlayersJoinAndRace) {
  constexpr int kIdle = 8;
  ServerOptions options;
  options.timeLimit = 6;
  SuiteServer server("hostile-idle", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ProcessFolder crowdFolder("hostile-idlers");
  ChildProcess crowd(HostileCommand(crowdFolder, {"idle", std::to_string(server.Port()), std::to_string(kIdle), "90"}));
  const std::optional<std::string> in = crowd.WaitForLine(std::regex("^idle [0-9]+ joined$"), In(kStepBound));
  ASSERT_TRUE(in);
  const Clock::time_point crowded = Clock::now();
  const int joined = GroupInt(*in, "^idle ([0-9]+) joined$");
  EXPECT_LT(joined, kIdle) << "one address took every slot";
  ASSERT_GT(joined, 0) << "an idle peer is let in like any other at first";
  for (int i = 0; i < joined; ++i) {
    ASSERT_TRUE(crowd.WaitForLine(std::regex("^idle dropped$"), In(kRaceBound))) << server.Transcript();
  }
  const double heldFor = std::chrono::duration<double>(Clock::now() - crowded).count();
  EXPECT_EQ(AwaitLogCount(server.Folder(), "did not load the level in 20 s: disconnected", joined, kStepBound),
            static_cast<size_t>(joined))
      << server.Transcript();

  ScriptedPlayer a("hostile-idle-a");
  const Clock::time_point asked = Clock::now();
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  const double took = std::chrono::duration<double>(Clock::now() - asked).count();
  ScriptedPlayer b("hostile-idle-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();
  std::printf("idle crowd: %s, closed after %.2f s; a player's program joined %.2f s after it started\n",
              in->c_str(), heldFor, took);
  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << player->Transcript();
    EXPECT_TRUE(player->Await("^log Race state .* -> FINISHED ", kRaceBound)) << player->Transcript();
    EXPECT_FALSE(player->Saw("^disconnected$")) << player->Transcript();
  }
  EndTheGame(server, {&a, &b});
  const std::vector<std::string> table = Standings(server.Process());
  ASSERT_FALSE(table.empty()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(table[0], std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << table[0];
}

// A peer that keeps its link alive as a player does, probing the server's
// clock every second and telling it things about the players, but never
// gets ready, once held its player slot for ever: the engine hears from it,
// and the race starts without it. The away time of the server's settings
// closes it, and a player who comes later races.
TEST(HostileSuiteTest, APeerThatNeverGetsReadyIsKickedAfterTheServersAwayTime) {
  constexpr int kAway = 12;
  ServerOptions options;
  options.timeLimit = 6;
  options.awayTime = kAway;
  SuiteServer server("hostile-away", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ProcessFolder peerFolder("hostile-away-peer");
  ChildProcess peer(HostileCommand(peerFolder, {"forge", std::to_string(server.Port()), "120", "1.5"}));
  const std::optional<std::string> joined = peer.WaitForLine(std::regex("^forge joined [0-9]+$"), In(kStepBound));
  ASSERT_TRUE(joined) << server.Transcript();
  const Clock::time_point in = Clock::now();
  const std::string owner = std::to_string(GroupInt(*joined, "^forge joined ([0-9]+)$"));
  ASSERT_TRUE(peer.WaitForLine(std::regex("^forge dropped$"), In(kRaceBound))) << server.Transcript();
  const double heldFor = std::chrono::duration<double>(Clock::now() - in).count();
  // The server's own away time closed it, not the engine's guard of peers
  // that never load or fall silent.
  EXPECT_EQ(AwaitLogCount(server.Folder(),
                          "player " + owner + " was not ready in " + std::to_string(kAway) +
                              " s of the race's preparation: kicked as away",
                          1, kStepBound),
            1u)
      << server.Transcript();
  EXPECT_FALSE(LogHolds(server.Folder(), "did not load the level")) << server.Transcript();
  EXPECT_FALSE(LogHolds(server.Folder(), "said nothing in")) << server.Transcript();
  // Its leaving leaves the server without players, so it starts its level
  // again: the players come at once, during the change or after it.

  ScriptedPlayer a("hostile-away-a");
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  ScriptedPlayer b("hostile-away-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();
  std::printf("never-ready peer: closed %.2f s after it joined\n", heldFor);
  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << player->Transcript();
    player->Step("hold throttle");
  }
  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state .* -> FINISHED ", kRaceBound)) << player->Transcript();
    EXPECT_FALSE(player->Saw("^disconnected$")) << player->Transcript();
  }
  EndTheGame(server, {&a, &b});
  // The honest players were never counted as away.
  EXPECT_EQ(AwaitLogCount(server.Folder(), "kicked as away", 1, 0s), 1u) << server.Transcript();
  const std::vector<std::string> table = Standings(server.Process());
  ASSERT_FALSE(table.empty()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(table[0], std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << table[0];
}

// A peer that claims, for every player it hears of, that they finished in
// 1.5 s, through the race and past its end. The server decides finish times
// from its own race: every machine ends with the server's table, and no row
// of it holds the forged time.
TEST(HostileSuiteTest, FinishTimesAPeerForgesLeaveTheServersTableItsOwn) {
  ServerOptions options;
  options.timeLimit = 14;
  SuiteServer server("hostile-forge", options);
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ScriptedPlayer a("hostile-forge-a");
  ASSERT_TRUE(a.Join(server.Port(), "Alpha")) << a.Transcript();
  ScriptedPlayer b("hostile-forge-b");
  ASSERT_TRUE(b.Join(server.Port(), "Bravo")) << b.Transcript();
  for (ScriptedPlayer* player : {&a, &b}) {
    ASSERT_TRUE(player->Await("^log Race state FINAL COUNTDOWN -> RUNNING ", kRaceBound)) << player->Transcript();
    player->Step("hold throttle");
  }
  ProcessFolder forgerFolder("hostile-forger");
  ChildProcess forger(HostileCommand(forgerFolder, {"forge", std::to_string(server.Port()), "12", "1.5"}));
  const std::optional<std::string> joined = forger.WaitForLine(std::regex("^forge joined [0-9]+$"), In(kStepBound));
  ASSERT_TRUE(joined) << server.Transcript();
  for (ScriptedPlayer* player : {&a, &b}) {
    EXPECT_TRUE(player->Await("^log Race state .* -> FINISHED ", kRaceBound)) << player->Transcript();
  }
  // It forged on past the race's end.
  const std::optional<std::string> sent = forger.WaitForLine(std::regex("^forge sent [0-9]+ "), In(kRaceBound));
  ASSERT_TRUE(sent);
  EXPECT_GT(GroupInt(*sent, "^forge sent ([0-9]+) "), 0) << *sent;
  EndTheGame(server, {&a, &b});

  const std::string owner = std::to_string(GroupInt(*joined, "^forge joined ([0-9]+)$"));
  EXPECT_TRUE(LogHolds(server.Folder(), "owner " + owner + " sent a finish time before its racer finished here"))
      << server.Transcript();
  const std::vector<std::string> table = Standings(server.Process());
  ASSERT_FALSE(table.empty()) << server.Transcript();
  EXPECT_TRUE(std::regex_match(table[0], std::regex("^Race results: [0-9]+ laps, 2 racers$"))) << table[0];
  for (const std::string& row : table) EXPECT_EQ(row.find("1.500"), std::string::npos) << row;
  EXPECT_EQ(Standings(a.Process()), table) << a.Transcript();
  EXPECT_EQ(Standings(b.Process()), table) << b.Transcript();
}

// Crowds of every size, those that come back when closed and those that do
// not: whatever the number of silent connections, a player who asks is
// answered and joins within seconds.
struct SilentCrowd {
  int count;
  bool reconnecting;
};

class SilentCrowdTest : public ::testing::TestWithParam<SilentCrowd> {};

TEST_P(SilentCrowdTest, APlayerJoinsWithinFiveSecondsWhateverTheCrowd) {
  const SilentCrowd crowdCase = GetParam();
  const std::string name = "crowd-" + std::to_string(crowdCase.count) + (crowdCase.reconnecting ? "-back" : "-once");
  SuiteServer server(name, ServerOptions{});
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ProcessFolder crowdFolder(name + "-crowd");
  // Game seconds: the crowd outlasts the player's start and join.
  std::vector<std::string> args{"silent", std::to_string(server.Port()), std::to_string(crowdCase.count), "80"};
  if (!crowdCase.reconnecting) args.push_back("once");
  ChildProcess crowd(HostileCommand(crowdFolder, args));
  const std::optional<std::string> open = crowd.WaitForLine(std::regex("^silent [0-9]+ open$"), In(kStepBound));
  ASSERT_TRUE(open);
  ScriptedPlayer player(name + "-player");
  ASSERT_TRUE(player.Await("^ready$")) << player.Transcript();
  const Clock::time_point asked = Clock::now();
  player.Step("nick Alpha");
  player.Step("join 127.0.0.1:" + std::to_string(server.Port()));
  const bool joined = player.Await("^owner [0-9]+$", 5s).has_value();
  const double took = std::chrono::duration<double>(Clock::now() - asked).count();
  std::printf("silent crowd of %d (%s, %s): the player %s %.2f s after asking\n", crowdCase.count,
              crowdCase.reconnecting ? "reconnecting" : "not reconnecting", open->c_str(),
              joined ? "joined" : "was not answered", took);
  EXPECT_TRUE(joined) << player.Transcript();
  EXPECT_FALSE(player.Saw("^disconnected$")) << player.Transcript();
  EXPECT_FALSE(crowd.OutputEnded()) << "the crowd was still there";
}

INSTANTIATE_TEST_SUITE_P(Crowds, SilentCrowdTest,
                         ::testing::Values(SilentCrowd{200, true}, SilentCrowd{256, true}, SilentCrowd{280, true},
                                           SilentCrowd{300, true}, SilentCrowd{600, true}, SilentCrowd{200, false},
                                           SilentCrowd{256, false}, SilentCrowd{280, false},
                                           SilentCrowd{300, false}, SilentCrowd{600, false}),
                         [](const ::testing::TestParamInfo<SilentCrowd>& info) {
                           return std::to_string(info.param.count) +
                                  (info.param.reconnecting ? "Reconnecting" : "Once");
                         });

}  // namespace
}  // namespace netsuite::players
