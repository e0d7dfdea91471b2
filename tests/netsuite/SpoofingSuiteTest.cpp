// A forging player against a dedicated server and another player, over ENet
// on loopback: every forged or malformed message is refused, and afterwards
// the server still runs and the forger is still connected.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "tests/netsuite/NetSuite.h"
#include "tests/netsuite/SuitePlayers.h"

namespace netsuite::players {
namespace {

// The notices forged here.
constexpr int kNoticeKicked = 19;
constexpr int kNoticeChat = 31;
// The console commands' ids: /AdminSay takes a text.
constexpr int kCommandAdminSay = 9;

class SpoofingSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The oval has a power-play zone.
    ServerOptions options;
    server = std::make_unique<SuiteServer>("spoof-server", options, "Oval");
    ASSERT_NE(server->Port(), 0) << server->Transcript();
    a = std::make_unique<ScriptedPlayer>("spoof-a");
    ASSERT_TRUE(a->Join(server->Port(), "Alpha")) << a->Transcript();
    b = std::make_unique<ScriptedPlayer>("spoof-b");
    ASSERT_TRUE(b->Join(server->Port(), "Bravo")) << b->Transcript();
    playerA = b->PlayerNetIdOf(a->Owner());
    playerB = b->PlayerNetIdOf(b->Owner());
    ASSERT_GT(playerA, 0) << Transcripts();
    ASSERT_GT(playerB, 0) << Transcripts();
  }
  void TearDown() override {
    if (!server || !a || !b) return;
    // Whatever was forged, the server runs on and nobody was dropped.
    EXPECT_TRUE(server->Process().Signal(0)) << Transcripts();
    EXPECT_FALSE(b->Saw("^disconnected$")) << Transcripts();
    EXPECT_FALSE(a->Saw("^disconnected$")) << Transcripts();
    EXPECT_FALSE(a->Saw("^kicked ")) << Transcripts();
  }
  // B chats a marker after what it forged; once A reads the marker, the
  // server has handled everything B sent before it (one ordered channel).
  void Settle() {
    const std::string marker = "marker" + std::to_string(++markers);
    b->Step("say " + marker);
    ASSERT_TRUE(a->Await("^shown <[^>]+> " + marker + "$")) << Transcripts();
    ASSERT_TRUE(b->Await("^shown <[^>]+> " + marker + "$")) << Transcripts();
  }
  void Raw(ScriptedPlayer& player, const std::string& target, int type, const std::string& hex) {
    player.Step("raw " + target + " " + std::to_string(type) + " " + hex);
    ASSERT_TRUE(player.Await("^sent ")) << Transcripts();
  }
  std::string Transcripts() const {
    return "--- server\n" + server->Transcript() + "--- A\n" + a->Transcript() + "--- B\n" + b->Transcript();
  }
  std::string Player(int netId) const { return std::to_string(netId); }

  // A rename and the chat after it reach a client in one frame when a
  // loaded machine lets its clock run ahead of its peers, and the chat may
  // then be shown under the old name: these scenarios read exact names, so
  // they keep to the wall clock's pace.
  WallClockPace pace;
  std::unique_ptr<SuiteServer> server;
  std::unique_ptr<ScriptedPlayer> a;
  std::unique_ptr<ScriptedPlayer> b;
  int playerA = 0;
  int playerB = 0;
  int markers = 0;
};

TEST_F(SpoofingSuiteTest, ForgedNamesAndNoticesSpeakOnlyForTheirSender) {
  // B renames itself by the same message: that is its right.
  Raw(*b, Player(playerB), kMsgNickFromClient, HexWText(L"Bravo9"));
  EXPECT_TRUE(a->AwaitListed("^player " + Player(playerB) + " owner [0-9]+ slot [0-9]+ nick Bravo9$"))
      << Transcripts();
  // A's player is A's to name.
  Raw(*b, Player(playerA), kMsgNickFromClient, HexWText(L"Hacked"));
  // A kick notice naming A, sent as chat.
  b->Step("notice " + std::to_string(kNoticeKicked) + " " + Player(playerA) + " -1 4 kick");
  // A chat line claiming to be A's, and one claiming to be the server's.
  b->Step("notice " + std::to_string(kNoticeChat) + " " + Player(playerA) + " -1 0 I am Alpha");
  b->Step("notice " + std::to_string(kNoticeChat) + " -1 -1 0 I am the server");
  Settle();

  for (ScriptedPlayer* player : {a.get(), b.get()}) {
    EXPECT_FALSE(player->Saw("nick Hacked")) << Transcripts();
    EXPECT_FALSE(player->Saw("^notice " + std::to_string(kNoticeKicked) + " ")) << Transcripts();
  }
  // The server passes the three lines on as chat, in the name of the
  // connection they came on.
  EXPECT_TRUE(a->Saw("^notice " + std::to_string(kNoticeChat) + " sender 0 players " + Player(playerB) +
                     " -1 value 0 text kick$"))
      << Transcripts();
  EXPECT_TRUE(a->Saw("^shown <Bravo9> kick$")) << Transcripts();
  EXPECT_TRUE(a->Saw("^notice " + std::to_string(kNoticeChat) + " sender 0 players " + Player(playerB) +
                     " -1 value 0 text I am Alpha$"))
      << Transcripts();
  EXPECT_TRUE(a->Saw("^notice " + std::to_string(kNoticeChat) + " sender 0 players " + Player(playerB) +
                     " -1 value 0 text I am the server$"))
      << Transcripts();
  EXPECT_TRUE(a->Saw("^shown <Bravo9> I am Alpha$")) << Transcripts();
  EXPECT_FALSE(a->Saw("^shown <Alpha> I am Alpha$")) << Transcripts();
  EXPECT_FALSE(a->Saw("^shown I am the server$")) << Transcripts();
  EXPECT_FALSE(server->Process().SawLine(std::regex("Hacked"))) << Transcripts();
  EXPECT_TRUE(a->AwaitListed("^player " + Player(playerA) + " owner [0-9]+ slot [0-9]+ nick Alpha$")) << Transcripts();
}

TEST_F(SpoofingSuiteTest, ForgedServerMessagesAndOthersEventsAreNeitherRunNorRelayed) {
  // A kick as only the server sends it, to the server's mode.
  Raw(*b, "mode", kMsgKick, HexInt32(0) + HexWText(L""));
  // A power play run by A, in A's name.
  b->Step("find sensor_PowerPlay");
  const std::optional<std::string> zone = b->Await("^object [0-9]+ sensor_PowerPlay$");
  ASSERT_TRUE(zone) << Transcripts();
  Raw(*b, std::to_string(GroupInt(*zone, "^object ([0-9]+) ")), kMsgPowerPlay, HexInt32(a->Owner()));
  // A's crash and finish time, from B. Its own go round once.
  Raw(*b, Player(playerA), kMsgCrash, "01");
  Raw(*b, Player(playerA), kMsgEndRaceTime, "00004841");
  Raw(*b, Player(playerB), kMsgCrash, "00");
  Raw(*b, Player(playerB), kMsgEndRaceTime, "00004841");
  Settle();

  EXPECT_FALSE(a->Saw("^msg [0-9]+ [0-9]+ " + std::to_string(kMsgPowerPlay) + " ")) << Transcripts();
  EXPECT_FALSE(a->Saw("^msg [0-9]+ " + Player(playerA) + " " + std::to_string(kMsgCrash) + " ")) << Transcripts();
  EXPECT_FALSE(a->Saw("^msg [0-9]+ " + Player(playerA) + " " + std::to_string(kMsgEndRaceTime) + " "))
      << Transcripts();
  // B's own crash reaches A once, from the server, and never comes back to B.
  const std::regex relayed("^msg 0 " + Player(playerB) + " " + std::to_string(kMsgCrash) + " 00$");
  const std::vector<std::string> lines = a->Process().Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_search(l, relayed); }), 1)
      << Transcripts();
  EXPECT_FALSE(b->Saw("^msg [0-9]+ " + Player(playerB) + " " + std::to_string(kMsgCrash) + " ")) << Transcripts();
  // Its own finish time, sent while its racer has not crossed the line by
  // the server's count, reaches nobody: the server's results stay its own.
  EXPECT_FALSE(a->Saw("^msg [0-9]+ " + Player(playerB) + " " + std::to_string(kMsgEndRaceTime) + " "))
      << Transcripts();
  // The server wrote why to its log before it answered the marker.
  const std::string refused = "owner " + std::to_string(b->Owner()) + " sent a finish time before its racer finished here";
  const std::vector<std::string> log = ReadFileLines(server->Folder().StderrFile());
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(refused) != std::string::npos; }))
      << Transcripts();
  EXPECT_FALSE(b->Saw("^kicked ")) << Transcripts();
}

TEST_F(SpoofingSuiteTest, MalformedAndAnswerOnlyConsoleRequestsGetNoAnswerAndRightsAreTheSenders) {
  const std::string answer = "^msg 0 " + std::to_string(b->ModeNetId()) + " (" + std::to_string(kMsgConsoleReply) +
                             "|" + std::to_string(kMsgConsoleEvent) + ") ";
  // A text that claims five characters and holds one.
  Raw(*b, "mode", kMsgConsoleCommand, HexInt32(kCommandAdminSay) + "0500" + "4100");
  // The id that carries answers only.
  Raw(*b, "mode", kMsgConsoleCommand, HexInt32(0) + HexWText(L""));
  Settle();
  EXPECT_FALSE(b->Saw(answer)) << Transcripts();

  // The same request whole is heard, and refused for B's rights.
  Raw(*b, "mode", kMsgConsoleCommand, HexInt32(kCommandAdminSay) + HexWText(L"A"));
  EXPECT_TRUE(b->Await("^msg 0 [0-9]+ " + std::to_string(kMsgConsoleEvent) + " " + HexInt32(kCommandAdminSay) +
                       HexInt32(kNotAdmin)))
      << Transcripts();
  b->Step("say /ServerShutdown");
  EXPECT_TRUE(b->Await("^msg 0 [0-9]+ " + std::to_string(kMsgConsoleEvent) + " [0-9a-f]{8}" + HexInt32(kNotAdmin)))
      << Transcripts();
  Settle();
  EXPECT_FALSE(server->Process().SawLine(std::regex("ServerWillBeShutdown"))) << Transcripts();
  EXPECT_FALSE(a->Saw("ServerWillBeShutdown")) << Transcripts();
}

}  // namespace
}  // namespace netsuite::players
