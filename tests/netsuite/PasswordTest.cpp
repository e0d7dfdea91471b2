// A dedicated server with a join password: a client of the program that
// answers with a wrong one is refused, one with the right one joins. The
// password never reaches a log or the terminal on either side.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/netsuite/NetSuite.h"

namespace netsuite {
namespace {

using namespace std::chrono_literals;

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PasswordTest, AWrongPasswordIsRefusedAndTheRightOneJoins) {
  const std::string password = "Gravel" + std::to_string(::getpid());
  DedicatedServer server("server", {RunName("Locked"), password});
  ASSERT_NE(server.Port(), 0) << server.Transcript();

  struct Case {
    const char* name;
    std::string password;
    bool joins;
  };
  const Case cases[] = {{"wrong", password + "x", false}, {"none", "", false}, {"right", password, true}};
  for (const Case& c : cases) {
    ProcessFolder folder(c.name);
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
      EXPECT_TRUE(server.Process().WaitForLine(std::regex("^joined: owner [0-9]+$"), In(10s)));
    } else {
      EXPECT_FALSE(client.SawLine(std::regex("joined the server"))) << c.name;
    }
    client.Signal(SIGTERM);
    client.WaitExit(In(10s));
    for (const std::string& line : client.Lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(FileText(folder.CrashLog()).find(password), std::string::npos);
  }
  const std::vector<std::string> serverLines = server.Process().Lines();
  EXPECT_EQ(std::count(serverLines.begin(), serverLines.end(), "[CNetSession::Join] refused a join: wrong password"), 2)
      << server.Transcript();
  for (const std::string& line : serverLines) EXPECT_EQ(line.find(password), std::string::npos) << line;
  EXPECT_EQ(FileText(server.Folder().CrashLog()).find(password), std::string::npos);
}

}  // namespace
}  // namespace netsuite
