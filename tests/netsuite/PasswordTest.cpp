// A dedicated server with a join password: a client of the program that
// answers with a wrong one is refused, one with the right one joins. The
// password never reaches a log or the terminal on either side.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/netsuite/NetSuite.h"

namespace netsuite {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as empty text.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PasswordTest, AWrongPasswordIsRefusedAndTheRightOneJoins) {
  // The process id makes the text distinctive enough to search whole logs for.
  const std::string password = "Gravel" + std::to_string(::getpid());
  DedicatedServer server("server", {RunName("Locked"), password});
  ASSERT_NE(server.Port(), 0) << server.Transcript();

  struct Case {
    const char* name;
    std::string password;
    bool joins;
  };
  // The wrong password contains the right one, so searching for the right one also catches a leak
  // of the wrong one. All three cases run against the same server, which must still let the last
  // one in after two refusals.
  const Case cases[] = {{"wrong", password + "x", false}, {"none", "", false}, {"right", password, true}};
  for (const Case& c : cases) {
    ProcessFolder folder(c.name);
    // The client gets its answer from its own settings file; in the "none" case that file has no
    // password line.
    ASSERT_TRUE(WriteServerSettings(folder, {"Client", c.password}));
    ChildProcess client(GameCommand(folder, {"-realtime", "-seconds", "20", "-join", server.Address()}));
    // The refusal is only logged for an answer whose state is not an
    // accepted join's.
    const std::regex outcome(c.joins ? "^\\[CNetSession::Join\\] joined the server as client [0-9]+$"
                                     : "^\\[CNetSession::Join\\] the server refused the join: wrong password$");
    EXPECT_TRUE(client.WaitForLine(outcome, In(20s))) << c.name << "\n" << Joined(client.Lines());
    if (c.joins) {
      EXPECT_TRUE(client.WaitForLine(std::regex("loading the server's level Data/Maps/Quarry/Quarry.exp$"), In(20s)))
          << Joined(client.Lines());
      // The server's own word that the player is in, awaited before the client is stopped.
      EXPECT_TRUE(server.Process().WaitForLine(std::regex("^joined: owner [0-9]+$"), In(10s)));
      // The test ends this client itself, so its exit status is not checked, unlike a refused
      // one's.
      client.Signal(SIGTERM);
      client.WaitExit(In(10s));
    } else {
      EXPECT_FALSE(client.SawLine(std::regex("joined the server"))) << c.name;
      // A refused join from the command line says so and fails the run.
      EXPECT_TRUE(client.WaitForLine(std::regex("^\\[BrimelGame::AutostartClient\\] the server refused the join: wrong "
                                                "password$"),
                                     In(10s)))
          << Joined(client.Lines());
      EXPECT_EQ(client.WaitExit(In(10s)), 2) << Joined(client.Lines());
    }
    // Read after the wait for the client's exit, so that lines printed while it shuts down are
    // searched too.
    for (const std::string& line : client.Lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(FileText(folder.CrashLog()).find(password), std::string::npos);
  }
  const std::vector<std::string> serverLines = server.Process().Lines();
  // Two refusals, for "wrong" and "none". The second is the same text and may appear only as a
  // repeat note, which a plain count of lines would miss.
  EXPECT_EQ(CountWithRepeats(serverLines, "[CNetSession::Join] refused a join: wrong password"), 2)
      << server.Transcript();
  for (const std::string& line : serverLines) EXPECT_EQ(line.find(password), std::string::npos) << line;
  EXPECT_EQ(FileText(server.Folder().CrashLog()).find(password), std::string::npos);
}

// A dedicated server that takes one player only.
bool WriteOnePlayerServer(const ProcessFolder& folder) {
  // WriteServerSettings and WriteDedicatedSettings fix eight places, so this server's files are
  // written out here with one in both.
  const auto write = [](const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
  };
  return write(folder.ProfilesDir() / "ServerSettings.scr",
               "!ServerName(s)\r\n!MaxPlayers(i)\r\n\r\nServerName(\"" + RunName("Single") + "\")\r\nMaxPlayers(1)\r\n") &&
         write(folder.GameDir() / "Zephyrix" / "DedicatedServerSettings.scr",
               "!Map(s, s)\r\n!InternetServer(i)\r\n!PublicSlots(i)\r\n!PrivateSlots(i)\r\n!PlayersToStart(i)\r\n"
               "!LoopMaps(i)\r\n\r\nMap(\"Quarry\", \"simple\")\r\nInternetServer(0)\r\nPublicSlots(1)\r\n"
               "PrivateSlots(0)\r\nPlayersToStart(1)\r\nLoopMaps(1)\r\n");
}

TEST(PasswordTest, AJoinThatFindsNoServerOrAFullOneSaysWhyAndFails) {
  ProcessFolder serverFolder("full-server");
  // The settings must be in place before the server starts below.
  ASSERT_TRUE(serverFolder.Ready() && WriteOnePlayerServer(serverFolder));
  ChildProcess server(GameCommand(serverFolder, {"-dedicated", "-port", "0"}));
  const std::optional<std::uint16_t> port = WaitListeningPort(server, In(30s));
  ASSERT_TRUE(port) << Joined(server.Lines());
  const std::string address = "127.0.0.1:" + std::to_string(*port);
  ProcessFolder first("full-first");
  // This player holds the only place; its 40 seconds outlast the second player's attempt in a
  // normal run.
  ChildProcess joined(GameCommand(first, {"-seconds", "40", "-join", address}));
  ASSERT_TRUE(joined.WaitForLine(std::regex("loading the server's level"), In(20s))) << Joined(joined.Lines());
  // The second player starts only after the server has counted the first in; otherwise the two
  // could race for the one place.
  ASSERT_TRUE(server.WaitForLine(std::regex("^joined: owner 1$"), In(10s))) << Joined(server.Lines());

  ProcessFolder second("full-second");
  ChildProcess refused(GameCommand(second, {"-seconds", "40", "-join", address}));
  EXPECT_TRUE(refused.WaitForLine(std::regex("^\\[BrimelGame::AutostartClient\\] the server is full"), In(15s)))
      << Joined(refused.Lines()) << Joined(server.Lines());
  // Status 2 is also what a wrong password gives, so the line awaited above is what tells the
  // reasons apart.
  EXPECT_EQ(refused.WaitExit(In(10s)), 2) << Joined(refused.Lines());
  EXPECT_FALSE(server.SawLine(std::regex("^joined: owner 2$"))) << Joined(server.Lines());

  // Nothing listens on the last of this run's server-search ports.
  ProcessFolder lost("full-nothing");
  // The run has eight search ports, so the last is the first plus 7: from 20000 that is 20007.
  ChildProcess nowhere(GameCommand(lost, {"-seconds", "40", "-join", "127.0.0.1:" + std::to_string(DiscoveryFirstPort() + 7)}));
  EXPECT_TRUE(nowhere.WaitForLine(std::regex("^\\[BrimelGame::AutostartClient\\] no server answered at 127.0.0.1:"),
                                  In(15s)))
      << Joined(nowhere.Lines());
  EXPECT_EQ(nowhere.WaitExit(In(10s)), 2) << Joined(nowhere.Lines());
  // The first player is stopped only now, because the server had to stay full through the refusal
  // above.
  joined.Signal(SIGTERM);
  joined.WaitExit(In(10s));
  // The server is told to stop by the end of its input rather than by a signal.
  server.CloseInput();
  server.WaitExit(In(10s));
}

}  // namespace
}  // namespace netsuite
