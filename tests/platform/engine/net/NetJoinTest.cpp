/*
 * Runs the join exchange between a server session and a client session inside one process and
 * checks who is let in, who is refused and what each side hears. Nothing moves until a session is
 * pumped: the server takes up the connection, the client answers, and a later server pump decides.
 * The tests use this to stop between steps and put raw frames on the links beneath the sessions.
 * Handlers append to lists, so order can be checked as well as content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/process_binding.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_message.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

// A server that asks for a join and one client, over in-process queues.
class NetJoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    serverLink = network.Listen("server");
    clientLink = network.Connect("server");
    ASSERT_TRUE(server.StartServer(serverLink.get()));
    ASSERT_TRUE(client.StartClient(clientLink.get()));
    // Both handlers are in place before the first pump, so no join or level can go by unheard.
    server.SetPeerHandler([this](int owner, bool joined) { peers.push_back({owner, joined}); });
    client.SetLevelHandler([this](const std::string& level, uint32_t checksum) {
      levels.push_back(level + " " + std::to_string(checksum));
    });
  }
  void TearDown() override { engine::ResetEngine(); }
  // The server goes first in each round. A challenged join needs at least two rounds: challenge
  // and answer in the first, decision and welcome in the second.
  void Pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) {
      server.Pump();
      client.Pump();
    }
  }

  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> clientLink;
  // The sessions are given raw pointers to the links, so they stand after them here and are
  // destroyed before them.
  CNetSession server;
  CNetSession client;
  std::vector<std::pair<int, bool>> peers;
  std::vector<std::string> levels;
};

TEST_F(NetJoinTest, AClientWithTheRightPasswordJoinsAndHearsTheLevel) {
  // The capture starts before the password is first used, so the search at the end covers the
  // whole exchange.
  fs::crashlog::Capture log;
  server.EnableJoinChallenge("OpenSesame");
  server.SetSessionLevel("Data/Maps/Quarry/Quarry.exp", 0xCAFE);
  client.SetJoinCredentials(net::kJoinVersion, "OpenSesame");
  server.Pump();
  EXPECT_TRUE(server.GetPeerOwnerIDs().empty()) << "not a peer before it joined";
  Pump();
  EXPECT_EQ(client.GetLocalOwnerID(), 1);
  EXPECT_EQ(peers, (std::vector<std::pair<int, bool>>{{1, true}}));
  // The fixture's handler writes the checksum in decimal: 0xCAFE is 51966.
  EXPECT_EQ(levels, (std::vector<std::string>{"Data/Maps/Quarry/Quarry.exp 51966"}));
  EXPECT_TRUE(client.GetRefusalReason().empty());
  // A new level reaches the clients already there.
  server.SetSessionLevel("Data/Maps/Oval/Oval.exp", 7);
  Pump();
  EXPECT_EQ(levels.back(), "Data/Maps/Oval/Oval.exp 7");
  EXPECT_EQ(log.text().find("OpenSesame"), std::string::npos);
}

TEST_F(NetJoinTest, AWrongPasswordOrVersionIsRefusedWithAReason) {
  // The last case has the right password, so the version alone must be enough to refuse it.
  const struct {
    int32_t version;
    const char* password;
    const char* reason;
  } cases[] = {{net::kJoinVersion, "guess", "wrong password"},
               {net::kJoinVersion, "", "wrong password"},
               {10000, "OpenSesame", "incompatible version"}};
  // Each case gets its own network and sessions, because a refusal closes the connection.
  for (const auto& c : cases) {
    CInProcessNetwork lan;
    auto hostLink = lan.Listen("host");
    auto guestLink = lan.Connect("host");
    CNetSession host;
    CNetSession guest;
    ASSERT_TRUE(host.StartServer(hostLink.get()));
    ASSERT_TRUE(guest.StartClient(guestLink.get()));
    host.EnableJoinChallenge("OpenSesame");
    guest.SetJoinCredentials(c.version, c.password);
    for (int i = 0; i < 4; ++i) {
      host.Pump();
      guest.Pump();
    }
    EXPECT_EQ(guest.GetRefusalReason(), c.reason) << c.password;
    EXPECT_EQ(guest.GetLocalOwnerID(), net::kNoOwner);
    EXPECT_FALSE(guest.IsConnectedToServer()) << "the server closed the connection";
    EXPECT_TRUE(host.GetPeerOwnerIDs().empty());
    host.Stop();
    guest.Stop();
  }
}

TEST_F(NetJoinTest, ANewConnectionIsHeardForItsJoinAlone) {
  server.EnableJoinChallenge("");
  client.SetJoinCredentials(net::kJoinVersion, "");
  // The client is not pumped here, so its own answer cannot get ahead of the forged frames.
  server.Pump();
  // Before the client answers, a forged welcome or object message from it is
  // dropped and lets nothing in.
  const uint8_t welcome[] = {2, 1, 0, 0, 0};
  const uint8_t shortJoin[] = {9, 0x11, 0x27};
  clientLink->Send(1, welcome, sizeof welcome);
  clientLink->Send(1, shortJoin, sizeof shortJoin);
  server.Pump();
  EXPECT_TRUE(server.GetPeerOwnerIDs().empty());
  EXPECT_GE(server.GetDroppedCount(), 1u);
  Pump();
  EXPECT_TRUE(server.GetPeerOwnerIDs().empty()) << "its real join comes too late";
  EXPECT_EQ(client.GetLocalOwnerID(), net::kNoOwner);
  EXPECT_FALSE(client.GetRefusalReason().empty()) << "a malformed join is refused";
}

TEST_F(NetJoinTest, StreamSetBReachesEveryJoinedClientBeforeTheLevel) {
  std::vector<std::string> heard;
  // Replaces the fixture's handler so that levels and data land in one list and their order shows.
  client.SetLevelHandler([&heard](const std::string& level, uint32_t) { heard.push_back("level " + level); });
  client.SetSessionDataHandler([&] {
    CNetMessageReader& in = client.GetSessionDataReader();
    int32_t value = 0;
    std::string text;
    in.ReadInt32(value);
    in.ReadText(text);
    // The suffix appears when a field could not be read or bytes were left over.
    heard.push_back("data " + std::to_string(value) + " " + text + (in.IsComplete() ? "" : " (short)"));
  });
  EXPECT_FALSE(server.SendSessionData()) << "nothing written";
  server.GetSessionDataWriter().WriteInt32(42);
  server.GetSessionDataWriter().WriteText("rules");
  ASSERT_TRUE(server.SendSessionData());
  // Neither session has been pumped yet, so data and level both wait in the server for the client
  // to join.
  server.SetSessionLevel("Data/Maps/Quarry/Quarry.exp", 1);
  Pump();
  EXPECT_EQ(heard, (std::vector<std::string>{"data 42 rules", "level Data/Maps/Quarry/Quarry.exp"}))
      << "a client that joins later hears what was sent before it came";
  EXPECT_FALSE(client.IsReadingSessionData()) << "readable only while the handler runs";

  // New data reaches the clients already there.
  server.GetSessionDataWriter().WriteInt32(43);
  server.GetSessionDataWriter().WriteText("more");
  ASSERT_TRUE(server.SendSessionData());
  Pump();
  EXPECT_EQ(heard.back(), "data 43 more");

  // A spoilt stream is never sent.
  const std::string tooLong(net::kMaxMessageSize, 'x');
  // The text alone fills the message limit, and the frame needs three bytes more for its type and
  // size.
  server.GetSessionDataWriter().WriteBytes(tooLong.data(), tooLong.size());
  EXPECT_FALSE(server.SendSessionData());
  server.GetSessionDataWriter().Clear();

  // A frame whose size does not match what follows is dropped whole.
  const size_t before = heard.size();
  const uint64_t dropped = client.GetDroppedCount();
  // After type byte 12 comes a two-byte little-endian size: here 5 with two bytes following, then
  // 1 with two following. The last frame's size of 0 does match, yet a frame without data is
  // dropped too.
  const uint8_t shortFrame[] = {12, 5, 0, 1, 2};
  const uint8_t longFrame[] = {12, 1, 0, 1, 2};
  const uint8_t emptyFrame[] = {12, 0, 0};
  for (const auto& frame : {std::vector<uint8_t>(std::begin(shortFrame), std::end(shortFrame)),
                            std::vector<uint8_t>(std::begin(longFrame), std::end(longFrame)),
                            std::vector<uint8_t>(std::begin(emptyFrame), std::end(emptyFrame))}) {
    serverLink->Send(1, frame.data(), frame.size());
  }
  Pump();
  EXPECT_EQ(heard.size(), before);
  EXPECT_EQ(client.GetDroppedCount(), dropped + 3);
}

TEST_F(NetJoinTest, AClientNotYetLetInTakesNoSessionData) {
  bool heard = false;
  client.SetSessionDataHandler([&heard] { heard = true; });
  server.EnableJoinChallenge("OpenSesame");
  client.SetJoinCredentials(net::kJoinVersion, "guess");
  server.Pump();
  // This frame is well formed, size 1 and one byte, so only the client's standing can be the
  // reason it is dropped.
  const uint8_t frame[] = {12, 1, 0, 7};
  serverLink->Send(1, frame, sizeof frame);
  Pump();
  EXPECT_FALSE(heard);
  EXPECT_GE(client.GetDroppedCount(), 1u);
}

TEST_F(NetJoinTest, TheProofIsTiedToPasswordAndChallenge) {
  uint8_t challenge[net::kChallengeSize] = {1, 2, 3};
  uint8_t first[net::kChallengeSize];
  uint8_t again[net::kChallengeSize];
  uint8_t otherPassword[net::kChallengeSize];
  net::ComputeJoinProof("pw", challenge, first);
  net::ComputeJoinProof("pw", challenge, again);
  net::ComputeJoinProof("pW", challenge, otherPassword);
  // Changing only the last of the 32 bytes shows that the proof covers the challenge to its end.
  challenge[31] = 9;
  uint8_t otherChallenge[net::kChallengeSize];
  net::ComputeJoinProof("pw", challenge, otherChallenge);
  EXPECT_EQ(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(again, again + 32));
  EXPECT_NE(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(otherPassword, otherPassword + 32));
  EXPECT_NE(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(otherChallenge, otherChallenge + 32));
}

}  // namespace
}  // namespace engine_test
