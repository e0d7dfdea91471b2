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
    server.SetPeerHandler([this](int owner, bool joined) { peers.push_back({owner, joined}); });
    client.SetLevelHandler([this](const std::string& level, uint32_t checksum) {
      levels.push_back(level + " " + std::to_string(checksum));
    });
  }
  void TearDown() override { engine::ResetEngine(); }
  void Pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) {
      server.Pump();
      client.Pump();
    }
  }

  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> clientLink;
  CNetSession server;
  CNetSession client;
  std::vector<std::pair<int, bool>> peers;
  std::vector<std::string> levels;
};

TEST_F(NetJoinTest, AClientWithTheRightPasswordJoinsAndHearsTheLevel) {
  fs::crashlog::Capture log;
  server.EnableJoinChallenge("OpenSesame");
  server.SetSessionLevel("Data/Maps/Quarry/Quarry.exp", 0xCAFE);
  client.SetJoinCredentials(net::kJoinVersion, "OpenSesame");
  server.Pump();
  EXPECT_TRUE(server.GetPeerOwnerIDs().empty()) << "not a peer before it joined";
  Pump();
  EXPECT_EQ(client.GetLocalOwnerID(), 1);
  EXPECT_EQ(peers, (std::vector<std::pair<int, bool>>{{1, true}}));
  EXPECT_EQ(levels, (std::vector<std::string>{"Data/Maps/Quarry/Quarry.exp 51966"}));
  EXPECT_TRUE(client.GetRefusalReason().empty());
  // A new level reaches the clients already there.
  server.SetSessionLevel("Data/Maps/Oval/Oval.exp", 7);
  Pump();
  EXPECT_EQ(levels.back(), "Data/Maps/Oval/Oval.exp 7");
  EXPECT_EQ(log.text().find("OpenSesame"), std::string::npos);
}

TEST_F(NetJoinTest, AWrongPasswordOrVersionIsRefusedWithAReason) {
  const struct {
    int32_t version;
    const char* password;
    const char* reason;
  } cases[] = {{net::kJoinVersion, "guess", "wrong password"},
               {net::kJoinVersion, "", "wrong password"},
               {10000, "OpenSesame", "incompatible version"}};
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

TEST_F(NetJoinTest, TheProofIsTiedToPasswordAndChallenge) {
  uint8_t challenge[net::kChallengeSize] = {1, 2, 3};
  uint8_t first[net::kChallengeSize];
  uint8_t again[net::kChallengeSize];
  uint8_t otherPassword[net::kChallengeSize];
  net::ComputeJoinProof("pw", challenge, first);
  net::ComputeJoinProof("pw", challenge, again);
  net::ComputeJoinProof("pW", challenge, otherPassword);
  challenge[31] = 9;
  uint8_t otherChallenge[net::kChallengeSize];
  net::ComputeJoinProof("pw", challenge, otherChallenge);
  EXPECT_EQ(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(again, again + 32));
  EXPECT_NE(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(otherPassword, otherPassword + 32));
  EXPECT_NE(std::vector<uint8_t>(first, first + 32), std::vector<uint8_t>(otherChallenge, otherChallenge + 32));
}

}  // namespace
}  // namespace engine_test
