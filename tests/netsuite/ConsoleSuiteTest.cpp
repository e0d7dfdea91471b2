// A dedicated server and two scripted players over ENet on loopback: the
// joins and their nicks, the console over the network (logins, rights,
// kicks, the hold after failed logins, no password on the wire) and the
// server's own terminal.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/netsuite/SuitePlayers.h"

namespace netsuite::players {
namespace {

// Error numbers of the console's answers, as their event carries them.
constexpr int kNotAdmin = 10;
constexpr int kRightsTooLow = 11;
constexpr int kWrongLogin = 51;
constexpr int kNickTaken = 101;
// The mode's console messages.
constexpr int kMsgConsoleReply = 66;
constexpr int kMsgConsoleEvent = 67;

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
  StartSession("nicks", "Rider", "Rider");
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
  EXPECT_TRUE(b->Await("^shown .*NickAlreadyExists")) << Transcripts();
  // Every process told of both joins.
  EXPECT_TRUE(server->Process().WaitForLine(std::regex("^Rider joined the game$"), In(kStepBound))) << Transcripts();
  EXPECT_TRUE(server->Process().WaitForLine(std::regex("^Rider2 joined the game$"), In(kStepBound)))
      << Transcripts();
  EXPECT_TRUE(a->Await("^shown Rider2 joined the game$")) << Transcripts();
  // The newcomer hears of its own join too, while it still loads the level.
  EXPECT_TRUE(b->Saw("^notice 10 sender 0 players " + std::to_string(slotB) + " ")) << Transcripts();
  EXPECT_FALSE(b->Saw("^player [0-9]+ owner " + std::to_string(b->Owner()) + " slot 1 nick Rider$"))
      << Transcripts();
}

}  // namespace
}  // namespace netsuite::players
