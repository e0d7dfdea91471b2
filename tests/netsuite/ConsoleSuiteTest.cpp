// A dedicated server and two scripted players over ENet on loopback: the
// joins and their nicks, the console over the network (logins, rights,
// kicks, the hold after failed logins, no password on the wire) and the
// server's own terminal.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/netsuite/NetSuite.h"
#include "tests/netsuite/SuitePlayers.h"

namespace netsuite::players {
namespace {

// The console's other errors.
constexpr int kRightsTooLow = 11;
constexpr int kWrongLogin = 51;
constexpr int kNickTaken = 101;

const AdminAccount kBoss{"boss", "Gr1d-Keeper", 1};
const AdminAccount kClerk{"clerk", "Desk-Clerk7", 0};

class ConsoleSuiteTest : public ::testing::Test {
 protected:
  // A server with the accounts, and players A and B joined under the nicks.
  void StartSession(const std::string& scenario, const std::string& nickA, const std::string& nickB,
                    const std::vector<std::string>& environment = {}) {
    ServerOptions options;
    options.admins = {kBoss, kClerk};
    options.environment = environment;
    server = std::make_unique<SuiteServer>(scenario + "-server", options);
    ASSERT_NE(server->Port(), 0) << server->Transcript();
    a = std::make_unique<ScriptedPlayer>(scenario + "-a", environment);
    ASSERT_TRUE(a->Join(server->Port(), nickA)) << a->Transcript();
    b = std::make_unique<ScriptedPlayer>(scenario + "-b", environment);
    ASSERT_TRUE(b->Join(server->Port(), nickB)) << b->Transcript();
  }
  // The console's event for the player, with the error it carries.
  static std::string EventPattern(const ScriptedPlayer& player, int error) {
    return "^msg 0 " + std::to_string(player.ModeNetId()) + " " + std::to_string(kMsgConsoleEvent) +
           " [0-9a-f]{8}" + HexInt32(error);
  }
  std::string Transcripts() const {
    return "--- server\n" + server->Transcript() + "--- A\n" + a->Transcript() + "--- B\n" +
           (b ? b->Transcript() : std::string());
  }
  std::unique_ptr<SuiteServer> server;
  std::unique_ptr<ScriptedPlayer> a;
  std::unique_ptr<ScriptedPlayer> b;
};

TEST_F(ConsoleSuiteTest, TwoPlayersTakeTheFirstSlotsAndATakenNickIsMadeUnique) {
  ASSERT_NO_FATAL_FAILURE(StartSession("nicks", "Rider", "Rider"));
  const int slotA = a->PlayerNetIdOf(a->Owner());
  const int slotB = a->PlayerNetIdOf(b->Owner());
  ASSERT_GT(slotA, 0) << Transcripts();
  ASSERT_GT(slotB, 0) << Transcripts();
  // Both machines name both players alike: the slots in joining order, the
  // second nick made unique by the server.
  for (ScriptedPlayer* player : {a.get(), b.get()}) {
    EXPECT_TRUE(player->AwaitListed("^player " + std::to_string(slotA) + " owner " + std::to_string(a->Owner()) +
                                    " slot 0 nick Rider$"))
        << Transcripts();
    EXPECT_TRUE(player->AwaitListed("^player " + std::to_string(slotB) + " owner " + std::to_string(b->Owner()) +
                                    " slot 1 nick Rider2$"))
        << Transcripts();
  }
  // Taking a nick somebody has is refused, and the nick stays.
  b->Step("say /Nick Rider");
  EXPECT_TRUE(b->Await(EventPattern(*b, kNickTaken))) << Transcripts();
  EXPECT_TRUE(b->Await("^shown .*That nick is already taken")) << Transcripts();
  // Every process told of both joins.
  EXPECT_TRUE(server->Process().WaitForLine(std::regex("^Rider joined the game$"), In(kStepBound))) << Transcripts();
  EXPECT_TRUE(server->Process().WaitForLine(std::regex("^Rider2 joined the game$"), In(kStepBound)))
      << Transcripts();
  // The join line may come before the listing above, which waits past it.
  EXPECT_TRUE(a->SeesEver("^shown Rider2 joined the game$")) << Transcripts();
  // The newcomer hears of its own join too, while it still loads the level.
  EXPECT_TRUE(b->Saw("^notice 10 sender 0 players " + std::to_string(slotB) + " ")) << Transcripts();
  EXPECT_FALSE(b->Saw("^player [0-9]+ owner " + std::to_string(b->Owner()) + " slot 1 nick Rider$"))
      << Transcripts();
}

// The packets a process recorded, and whether any holds the text in the
// forms the game writes text in (UTF-8 and UTF-16LE).
struct PacketRecord {
  int lines = 0;
  bool holds = false;
};
PacketRecord ScanPackets(const std::filesystem::path& file, const std::string& text) {
  const std::string narrow = HexOf(text);
  std::string wide;
  for (const char c : text) wide += HexOf(std::string{c, '\0'});
  PacketRecord record;
  for (const std::string& line : ReadFileLines(file)) {
    ++record.lines;
    record.holds = record.holds || line.find(narrow) != std::string::npos || line.find(wide) != std::string::npos;
  }
  return record;
}

TEST_F(ConsoleSuiteTest, TheConsoleAnswersByRightsKicksAndHoldsOffGuessersWithoutAPasswordOnTheWire) {
  ASSERT_NO_FATAL_FAILURE(StartSession("console", "Alpha", "Bravo", {"ZX_NET_CAPTURE=packets.txt"}));
  // Nobody has logged in: an administrator's command is refused.
  a->Step("say /MapNext");
  EXPECT_TRUE(a->Await(EventPattern(*a, kNotAdmin))) << Transcripts();
  EXPECT_TRUE(a->Await("^shown .*You are not an administrator")) << Transcripts();
  a->Step("say /AdminLogin boss Wrong-Guess1");
  EXPECT_TRUE(a->Await(EventPattern(*a, kWrongLogin))) << Transcripts();
  EXPECT_TRUE(a->Await("^shown .*Incorrect login or password")) << Transcripts();

  // A standard administrator may not stop the server.
  b->Step("say /AdminLogin clerk Desk-Clerk7");
  EXPECT_TRUE(b->Await("^shown .*You are logged in as administrator")) << Transcripts();
  b->Step("say /ServerShutdown");
  EXPECT_TRUE(b->Await(EventPattern(*b, kRightsTooLow))) << Transcripts();
  EXPECT_FALSE(server->Process().SawLine(std::regex("server will be shut down"))) << Transcripts();

  // Three wrong logins in a row hold further tries off, the right one too.
  b->Step("say /AdminLogout");
  EXPECT_TRUE(b->Await("^shown .*You are logged out as administrator")) << Transcripts();
  for (int i = 0; i < 3; ++i) {
    b->Step("say /AdminLogin clerk Wrong-Guess" + std::to_string(i));
    EXPECT_TRUE(b->Await(EventPattern(*b, kWrongLogin))) << i << Transcripts();
  }
  b->Step("say /AdminLogin clerk Desk-Clerk7");
  EXPECT_TRUE(b->Await(EventPattern(*b, kWrongLogin))) << Transcripts();
  b->Step("say /ServerShutdown");
  EXPECT_TRUE(b->Await(EventPattern(*b, kNotAdmin))) << Transcripts();

  // The full administrator's command is accepted, and every machine says so.
  a->Step("say /AdminLogin boss Gr1d-Keeper");
  ASSERT_TRUE(a->Await("^shown .*You are logged in as administrator")) << Transcripts();
  a->Step("say /MapNext");
  for (ScriptedPlayer* player : {a.get(), b.get()}) {
    EXPECT_TRUE(player->Await("^shown Command accepted$")) << Transcripts();
  }
  EXPECT_TRUE(server->Process().WaitForLine(std::regex("^Command accepted$"), In(kStepBound)))
      << Transcripts();
  a->Step("say /Kick " + std::to_string(b->Owner()) + " flooding");
  EXPECT_TRUE(b->Await("^kicked .*flooding")) << Transcripts();
  // A player without a screen reads why on its terminal.
  EXPECT_TRUE(b->SeesEver("^log \\[GameMode\\] You have been kicked out \\(flooding\\)$")) << Transcripts();
  const Clock::time_point kicked = Clock::now();
  EXPECT_TRUE(b->Await("^disconnected$")) << Transcripts();
  // The kicked player keeps its link for about 2 s of the server's game to
  // read why, which pass at the suite's pace.
  const double held = GameSecondsSince(kicked);
  EXPECT_GE(held, 1.0) << Transcripts();
  EXPECT_LE(held, 4.0) << Transcripts();
  EXPECT_TRUE(a->Saw("^notice 20 sender 0 players " + std::to_string(a->PlayerNetIdOf(b->Owner())) +
                     " -1 value [0-9]+ text flooding$"))
      << Transcripts();
  EXPECT_TRUE(a->Await("^shown Bravo has been kicked out \\(flooding\\)$")) << Transcripts();


  for (ProcessFolder* folder : {&server->Folder(), &a->Folder(), &b->Folder()}) {
    for (const std::string& password : {kBoss.password, kClerk.password, std::string("Wrong-Guess1")}) {
      const PacketRecord record = ScanPackets(folder->WriteDir() / "packets.txt", password);
      EXPECT_GT(record.lines, 0) << folder->Folder();
      EXPECT_FALSE(record.holds) << password << " crossed the wire, seen in " << folder->Folder();
    }
  }
}

TEST_F(ConsoleSuiteTest, TheServersTerminalSpeaksToEveryPlayerBlanksAndAll) {
  ASSERT_NO_FATAL_FAILURE(StartSession("terminal", "Alpha", "Bravo"));
  ASSERT_TRUE(server->Process().WriteLine("/AdminSay hello  world"));
  EXPECT_TRUE(server->Process().WaitForLine(std::regex("^hello  world$"), In(kStepBound))) << Transcripts();
  for (ScriptedPlayer* player : {a.get(), b.get()}) {
    // The console's answer to all carries the text, both blanks kept, and
    // it shows as a server message: no player's name before it.
    EXPECT_TRUE(player->Await("^msg 0 " + std::to_string(player->ModeNetId()) + " " +
                              std::to_string(kMsgConsoleReply) + " [0-9a-f]*" + HexWText(L"hello  world")))
        << Transcripts();
    EXPECT_TRUE(player->Await("^shown hello  world$")) << Transcripts();
  }
}

}  // namespace
}  // namespace netsuite::players
