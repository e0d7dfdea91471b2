// A dedicated server stopped by its pid while two clients of the program
// race on it in real time. Stopped for 3 s, the clients see the silence,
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

struct Client {
  explicit Client(const std::string& name, const std::string& address)
      : folder(name),
        process(GameCommand(folder, {"-realtime", "-seconds", "90", "-join", address})) {}
  ProcessFolder folder;
  ChildProcess process;
};

const std::regex kHeld("^\\[BrimelModuleNet\\] the player is held: the connection is bad$");
const std::regex kFree("^\\[BrimelModuleNet\\] the player is free again$");
const std::regex kWorst("^\\[BrimelModuleNet\\] connection level 3$");
const std::regex kCalm("^\\[BrimelModuleNet\\] connection level [01]$");
const std::regex kLeaving("^\\[BrimelModuleNet\\] leaving the game: the connection stayed at its worst$");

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

  // A short stall: seen within about a second and a half, held, then free.
  ASSERT_TRUE(server.Process().Signal(SIGSTOP));
  const Clock::time_point stopped = Clock::now();
  for (auto& client : clients) {
    EXPECT_TRUE(client->process.WaitForLine(kHeld, stopped + 2500ms)) << Joined(client->process.Lines());
  }
  const Clock::duration held = Clock::now() - stopped;
  // Stopped for 3 s in all, during which nobody gives up.
  for (auto& client : clients) EXPECT_FALSE(client->process.WaitForLine(kLeaving, stopped + 3s));
  ASSERT_TRUE(server.Process().Signal(SIGCONT));
  for (auto& client : clients) {
    EXPECT_TRUE(client->process.WaitForLine(kFree, In(5s))) << Joined(client->process.Lines());
    EXPECT_FALSE(client->process.SawLine(kLeaving));
  }
  EXPECT_LT(held, 2500ms);

  // A long one: the worst level, then each client leaves ten seconds on.
  ASSERT_TRUE(server.Process().Signal(SIGSTOP));
  std::vector<Clock::time_point> worst;
  for (auto& client : clients) {
    ASSERT_TRUE(client->process.WaitForLine(kWorst, In(5s))) << Joined(client->process.Lines());
    worst.push_back(Clock::now());
  }
  for (auto& client : clients) EXPECT_FALSE(client->process.WaitForLine(kLeaving, worst.front() + 8500ms));
  for (size_t i = 0; i < clients.size(); ++i) {
    EXPECT_TRUE(clients[i]->process.WaitForLine(kLeaving, worst[i] + 12s)) << Joined(clients[i]->process.Lines());
  }
  EXPECT_TRUE(server.Process().Signal(SIGCONT));
}

}  // namespace
}  // namespace netsuite
