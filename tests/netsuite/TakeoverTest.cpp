// Lone racers moved online, each a process of the program in its own
// folder. Two sharing an online folder: the first finds nobody and hosts,
// the second finds its session and joins, both players take the offer with
// their ready key, and the host takes them both into one network race. A
// lone racer beside a dedicated server: it is offered the server's game and
// joins it only when its player takes the offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>

#include "tests/netsuite/NetSuite.h"

namespace netsuite {
namespace {

using namespace std::chrono_literals;

constexpr int kReadyKey = 36;  // J, the rider's ready key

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

// A player on the Oval who taps the ready key twice a second for a minute:
// whenever an offer comes, it is taken within half a second.
bool WriteReadyTapper(const ProcessFolder& folder) {
  std::ofstream out(folder.WriteDir() / "Ready.rec", std::ios::binary | std::ios::trunc);
  out << "Data/Maps/Oval/Oval_StartProp.scr\ngrain 60\n";
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (frame % 30 == 0) out << "event 0 -1 " << kReadyKey << " 0 0 1\n";
    if (frame % 30 == 2) out << "event 0 -1 " << kReadyKey << " 0 0 0\n";
    out << "frame\n";
  }
  return static_cast<bool>(out);
}

std::vector<std::string> LoneRacer(bool takesOffers, const std::string& online) {
  std::vector<std::string> args = {"-realtime", "-seconds", "60", "-online", online};
  if (takesOffers) args.push_back("-input=Ready.rec");
  if (takesOffers) args.push_back("-play");
  args.insert(args.end(), {"-level", "Oval"});
  return args;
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
    ASSERT_TRUE(WriteReadyTapper(*side));
  }
  ChildProcess host(GameCommand(hostFolder, LoneRacer(true, "Shared")));
  ASSERT_TRUE(host.WaitForLine(std::regex("^\\[MpFromSpManager\\] [A-Z_]* -> SERVER__WAITING_FOR_OTHER_PLAYERS$"),
                               In(40s)))
      << Joined(host.Lines());
  ChildProcess client(GameCommand(clientFolder, LoneRacer(true, "Shared")));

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
    EXPECT_TRUE(side->SawLine(std::regex("^\\[MpFromSpManager\\] offer: .*; open for 11 s$"))) << Joined(side->Lines());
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

// Two lone racers find the same dedicated server. One player never answers:
// its offer runs out, it never reaches the server and its race stays its
// own. The other takes the offer and rides the server's game.
TEST(TakeoverTest, ALoneRacerJoinsAFoundServerOnlyWhenItsPlayerTakesTheOffer) {
  DedicatedServer server("plain-server", {RunName("Plain"), ""});
  ASSERT_NE(server.Port(), 0) << server.Transcript();
  ProcessFolder idleFolder("idle-racer");
  ProcessFolder readyFolder("ready-racer");
  ASSERT_TRUE(idleFolder.Ready() && readyFolder.Ready() && WriteReadyTapper(readyFolder));
  ChildProcess idle(GameCommand(idleFolder, LoneRacer(false, "Online")));
  ChildProcess ready(GameCommand(readyFolder, LoneRacer(true, "Online")));

  const std::regex offered("^\\[MpFromSpManager\\] offer: .*; open for 11 s$");
  ASSERT_TRUE(ready.WaitForLine(offered, In(40s))) << Joined(ready.Lines());
  EXPECT_TRUE(ready.WaitForLine(std::regex("^\\[CNetSession::Join\\] joined the server as client [0-9]+$"), In(20s)))
      << Joined(ready.Lines());
  EXPECT_TRUE(ready.WaitForLine(std::regex("loading the server's level Data/Maps/Quarry/Quarry.exp$"), In(20s)))
      << Joined(ready.Lines());
  EXPECT_TRUE(server.Process().WaitForLine(std::regex("^joined: owner [0-9]+$"), In(10s))) << server.Transcript();

  ASSERT_TRUE(idle.WaitForLine(offered, In(40s))) << Joined(idle.Lines());
  // Unanswered, the offer runs out and the lone race goes on.
  EXPECT_TRUE(idle.WaitForLine(std::regex("^\\[MpFromSpManager\\] CLIENT__WAITING_FOR_DECISION -> NONE$"), In(20s)))
      << Joined(idle.Lines());
  EXPECT_TRUE(idle.WaitForLine(std::regex("^\\[MpFromSpManager\\] NONE -> SEARCHING_SERVERS_MULTI$"), In(40s)))
      << Joined(idle.Lines());
  for (const std::string& line : idle.Lines()) {
    EXPECT_EQ(line.find("joined the server"), std::string::npos) << line;
    EXPECT_EQ(line.find("loading the server's level"), std::string::npos) << line;
    EXPECT_EQ(line.find("Multiplayer Created!"), std::string::npos) << line;
  }
  const std::vector<std::string> serverLines = server.Process().Lines();
  EXPECT_EQ(std::count_if(serverLines.begin(), serverLines.end(),
                          [](const std::string& line) { return line.rfind("joined: owner", 0) == 0; }),
            1)
      << "only the player who took the offer reached the server\n"
      << server.Transcript();
  for (ChildProcess* racer : {&idle, &ready}) {
    racer->Signal(SIGTERM);
    racer->WaitExit(In(10s));
  }
  server.Process().CloseInput();
  server.Process().WaitExit(In(10s));
}

}  // namespace
}  // namespace netsuite
