// A dedicated server stopped by its pid while two clients of the program
// race on it in real time, at the suite's pace: the clients count the
// silence on their game clocks, so every span below is in game seconds,
// waited for as the wall time they take at that pace. Stopped for a few seconds, the clients see the silence,
// hold their players, and let them go once the server runs again; stopped
// for longer, they leave the game 10 s after their connection reached its
// worst level. The clients are the program itself, joined with -join; what
// their supervision finds reaches their log.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <regex>

#include "tests/netsuite/NetSuite.h"

namespace netsuite {
namespace {

using namespace std::chrono_literals;

// A client's run ends by itself long after the scenario at any pace: only a
// client the suite lost track of ever reaches its limit.
struct Client {
  explicit Client(const std::string& name, const std::string& address)
      : folder(name),
        process(GameCommand(folder, {"-realtime", "-seconds", "300", "-join", address})) {}
  ProcessFolder folder;
  ChildProcess process;
};

const std::regex kHeld("^\\[BrimelModuleNet\\] the player is held: the connection is bad$");
const std::regex kFree("^\\[BrimelModuleNet\\] the player is free again$");
const std::regex kWorst("^\\[BrimelModuleNet\\] connection level 3$");
const std::regex kCalm("^\\[BrimelModuleNet\\] connection level [01]$");
const std::regex kLeaving("^\\[BrimelModuleNet\\] leaving the game: the connection stayed at its worst$");
// The transport's own patience with a silent link can run out before the
// watch's: the link is closed under the client, which then gives the player
// the lost-connection error as the watch would have.
const std::regex kGaveUp(
    "^\\[BrimelModuleNet\\] leaving the game: the connection stayed at its worst$|"
    "^\\[CNetSession\\] the server closed the connection$");

TEST(StallTest, ClientsHoldTheirPlayersThroughAStallAndLeaveAServerThatStaysStopped) {
  DedicatedServer server("server", {RunName("Stall"), ""});
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  std::vector<std::unique_ptr<Client>> clients;
  for (const char* name : {"a", "b"}) clients.push_back(std::make_unique<Client>(name, server.Address()));
  for (auto& client : clients) {
    ASSERT_TRUE(client->process.WaitForLine(std::regex("loading the server's level Data/Maps/Quarry/Quarry.exp$"),
                                            In(30s)))
        << Joined(client->process.Lines());
    // The supervision runs from the level's first frames on.
    ASSERT_TRUE(client->process.WaitForLine(std::regex("^Race state IDLE -> PREPARING"), In(30s)))
        << Joined(client->process.Lines());
  }

  // A short stall: the clients hold their players, nobody gives up, and
  // once the server runs again they are let go. A client counts silence
  // from a second on as the worst level and leaves ten seconds after that,
  // so the stall ends long before either could: the wait for the hold is
  // bounded well inside it, and a slow machine only makes the hold come
  // later.
  ASSERT_TRUE(server.Process().Signal(SIGSTOP));
  const Clock::time_point stopped = Clock::now();
  for (auto& client : clients) {
    EXPECT_TRUE(client->process.WaitForLine(kHeld, stopped + WallTimeOf(8))) << Joined(client->process.Lines());
  }
  // Stopped for at least 3 s in all, during which nobody gives up.
  for (auto& client : clients) EXPECT_FALSE(client->process.WaitForLine(kLeaving, stopped + WallTimeOf(3)));
  for (auto& client : clients) EXPECT_FALSE(client->process.SawLine(kLeaving)) << Joined(client->process.Lines());
  ASSERT_TRUE(server.Process().Signal(SIGCONT));
  for (auto& client : clients) {
    EXPECT_TRUE(client->process.WaitForLine(kFree, In(30s))) << Joined(client->process.Lines());
    EXPECT_FALSE(client->process.SawLine(kLeaving));
  }

  // A long one: the worst level, then each client leaves ten seconds on.
  // The worst level needs a second of silence, so no client may be seen
  // leaving before ten seconds from the stop: a line is only ever seen
  // after it was written, so a loaded machine cannot make it seem early.
  ASSERT_TRUE(server.Process().Signal(SIGSTOP));
  const Clock::time_point stoppedAgain = Clock::now();
  for (auto& client : clients) {
    ASSERT_TRUE(client->process.WaitForLine(kWorst, In(30s))) << Joined(client->process.Lines());
  }
  for (auto& client : clients) EXPECT_FALSE(client->process.WaitForLine(kLeaving, stoppedAgain + WallTimeOf(10)));
  for (auto& client : clients) {
    EXPECT_TRUE(client->process.SawLine(kGaveUp) || client->process.WaitForLine(kGaveUp, In(60s)))
        << Joined(client->process.Lines());
  }
  EXPECT_TRUE(server.Process().Signal(SIGCONT));
}

}  // namespace
}  // namespace netsuite
