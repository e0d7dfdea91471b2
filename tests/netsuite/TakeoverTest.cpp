// Two lone racers on the Oval, each a process of the program in its own
// folder, share one online folder: the first finds nobody and hosts, the
// second finds its session and joins, both accept, and the host takes them
// both into one network race.

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "tests/netsuite/NetSuite.h"

namespace netsuite {
namespace {

using namespace std::chrono_literals;

// The states one side's manager went through, in order.
std::string States(const ChildProcess& process) {
  static const std::regex change("^\\[MpFromSpManager\\] [A-Z_]* -> ([A-Z_]*)$");
  std::string states;
  for (const std::string& line : process.Lines()) {
    std::smatch match;
    if (std::regex_match(line, match, change)) states += match[1].str() + " ";
  }
  return states;
}

TEST(TakeoverTest, TwoLoneRacersSharingAnOnlineFolderEndInOneSession) {
  ProcessFolder hostFolder("host");
  ProcessFolder clientFolder("client");
  ASSERT_TRUE(hostFolder.Ready() && clientFolder.Ready());
  // One folder for both: each write directory reaches it by the same name.
  const std::filesystem::path shared = hostFolder.Folder() / "online";
  std::filesystem::create_directory(shared);
  for (const ProcessFolder* side : {&hostFolder, &clientFolder}) {
    std::filesystem::create_directory_symlink(shared, side->WriteDir() / "Shared");
  }
  const std::vector<std::string> args = {"-realtime", "-seconds", "60", "-online", "Shared", "-level", "Oval"};
  ChildProcess host(GameCommand(hostFolder, args));
  ASSERT_TRUE(host.WaitForLine(std::regex("^\\[MpFromSpManager\\] [A-Z_]* -> SERVER__WAITING_FOR_OTHER_PLAYERS$"),
                               In(40s)))
      << Joined(host.Lines());
  ChildProcess client(GameCommand(clientFolder, args));

  const std::regex hostMoves("^\\[hosting::StartNetGameLevel\\] loading Data/Maps/Oval/Oval.exp$");
  const std::regex clientMoves("^\\[BrimelGame::AutostartClient\\] loading the server's level Data/Maps/Oval/Oval.exp$");
  const std::regex netRace("^GameModeKelvoSimpleRaceMultiplayer Created!$");
  const std::regex preparing("^Race state IDLE -> PREPARING");
  ASSERT_TRUE(client.WaitForLine(clientMoves, In(40s))) << Joined(client.Lines());
  ASSERT_TRUE(host.WaitForLine(hostMoves, In(10s))) << Joined(host.Lines());
  // After the move each side's network race takes over and prepares.
  for (ChildProcess* side : {&host, &client}) {
    EXPECT_TRUE(side->WaitForLine(netRace, In(20s))) << Joined(side->Lines());
    EXPECT_TRUE(side->WaitForLine(preparing, In(20s))) << Joined(side->Lines());
  }
  EXPECT_TRUE(host.SawLine(std::regex("^\\[CNetSession::Join\\] client 1 joined$")));
  EXPECT_TRUE(client.SawLine(std::regex("^\\[CNetSession::Join\\] joined the server as client 1$")));
  EXPECT_EQ(States(host),
            "SEARCHING_SERVERS_MULTI SEARCHING_SERVERS_MULTI__END SEARCHING_SERVERS_SINGLE "
            "SEARCHING_SERVERS_SINGLE__END CLIENT__DELETING CREATE_SERVER SERVER__WAITING_FOR_SERVER "
            "SERVER__WAITING_FOR_SESSION SERVER__WAITING_FOR_OTHER_PLAYERS SERVER__WAITING_FOR_DECISION "
            "SERVER__READY NONE ");
  EXPECT_EQ(States(client),
            "SEARCHING_SERVERS_MULTI SEARCHING_SERVERS_MULTI__END SEARCHING_SERVERS_SINGLE "
            "SEARCHING_SERVERS_SINGLE__END CLIENT__JOINING CLIENT__WAITING_FOR_DECISION CLIENT__JOINING NONE ");
}

}  // namespace
}  // namespace netsuite
