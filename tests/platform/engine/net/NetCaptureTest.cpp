// What a machine can learn of its traffic: the message observer sees each
// object message as it arrives, and the optional packet record writes every
// packet the ENet transport moves into the write directory.
#include "platform/engine/net/net_capture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetProbe.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/net/net_session.h"
#include "tests/platform/engine/ScratchWriteDir.h"

namespace engine_test {
namespace {

// Bounds the pump loops, so a message that never comes fails its test instead of hanging it.
constexpr int kMaxCapturePumps = 5000;

// One call of the observer, kept with its own copy of the payload so that it can be checked after
// pumping.
struct Observed {
  int sender;
  int netId;
  int type;
  std::vector<uint8_t> payload;
  // What the object had read when the observer saw it.
  size_t readBefore;
};

// A server and a client over ENet on loopback, with one object both know.
class NetCaptureTest : public ScratchWriteDirTest {
 protected:
  // Port 0 lets the system pick a free port, which the client then reads from the listening side.
  // The handshake must finish first: the client's copy of the object is registered only once the
  // client holds owner ID 1.
  void SetUp() override {
    ScratchWriteDirTest::SetUp();
    serverLink = CEnetTransport::Listen(0, 4);
    ASSERT_NE(serverLink, nullptr);
    clientLink = CEnetTransport::Connect(serverLink->GetPort());
    ASSERT_NE(clientLink, nullptr);
    ASSERT_TRUE(server.StartServer(serverLink.get()));
    ASSERT_TRUE(client.StartClient(clientLink.get()));
    ASSERT_TRUE(PumpUntil([&] { return client.GetLocalOwnerID() == 1; }));
    netId = server.AssignNetID(&onServer);
    ASSERT_TRUE(client.RegisterNetObject(&onClient, netId, net::kServerOwnerID));
  }
  void TearDown() override {
    // The variable belongs to the whole process, so left set it would carry over into later tests.
    unsetenv(net_capture::kCaptureVariable);
    client.Stop();
    server.Stop();
    ScratchWriteDirTest::TearDown();
  }
  // Checks the condition after both sides have pumped, so at least one round runs even if it
  // already holds.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxCapturePumps; ++i) {
      server.Pump();
      client.Pump();
      if (done()) return true;
    }
    return false;
  }
  // Splits the record at newlines; a last line without its newline is left out.
  std::vector<std::string> CaptureLines() const {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : ReadBytes(writeDir_ / "packets.txt")) {
      if (c != '\n') {
        line.push_back(c);
        continue;
      }
      lines.push_back(line);
      line.clear();
    }
    return lines;
  }

  // Members are destroyed in reverse order: the probes go before their sessions, and the sessions
  // before the transports whose raw pointers they were given.
  std::unique_ptr<CEnetTransport> serverLink;
  std::unique_ptr<CEnetTransport> clientLink;
  CNetSession server;
  CNetSession client;
  NetProbe onServer{server};
  NetProbe onClient{client};
  int netId = 0;
};

TEST_F(NetCaptureTest, TheObserverSeesEachObjectMessageBeforeItsObjectAndAResetForgetsIt) {
  std::vector<Observed> seen;
  // The lambda refers to locals of this body and must not be called after it returns; the reset at
  // the end removes it.
  server.SetMessageObserver([&](int sender, int id, int type, const std::vector<uint8_t>& payload) {
    seen.push_back({sender, id, type, payload, onServer.received.size()});
  });
  ASSERT_TRUE(SendInts(client, &onClient, 7, {0x01020304}));
  ASSERT_TRUE(PumpUntil([&] { return onServer.received.size() == 1; }));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].sender, 1) << "the connection names the sender";
  EXPECT_EQ(seen[0].netId, netId);
  EXPECT_EQ(seen[0].type, 7);
  // The integer travels lowest byte first, so 0x01020304 arrives as 04 03 02 01.
  EXPECT_EQ(seen[0].payload, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(seen[0].readBefore, 0u) << "seen before the object read it";
  EXPECT_EQ(onServer.received[0].value, 0x01020304) << "and the object still reads it whole";

  server.Reset();
  EXPECT_FALSE(server.HasMessageObserver());
}

TEST_F(NetCaptureTest, TheRecordHoldsEveryPacketOnlyWhileTheEnvironmentNamesAPlainFile) {
  // Set after the handshake, so the variable must take effect on links that are already open.
  ASSERT_EQ(setenv(net_capture::kCaptureVariable, "packets.txt", 1), 0);
  ASSERT_TRUE(SendInts(client, &onClient, 9, {0x0a0b0c0d}));
  ASSERT_TRUE(PumpUntil([&] { return onServer.received.size() == 1; }));
  const std::vector<std::string> lines = CaptureLines();
  int sent = 0, taken = 0;
  for (const std::string& line : lines) {
    // The value 0x0a0b0c0d appears as hex text, lowest byte first. Lines without it, such as other
    // ENet traffic, are not counted, and the prefix must stand at the very start of the line.
    const bool holds = line.find("0d0c0b0a") != std::string::npos;
    sent += holds && line.rfind("send ", 0) == 0;
    taken += holds && line.rfind("recv ", 0) == 0;
  }
  // Both ends of this process write the one file.
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(taken, 1);

  // Nothing was pumped since the lines were read, so an equal count below shows that the new name
  // ended the old record too, and the second check that nothing was written above the write
  // directory.
  ASSERT_EQ(setenv(net_capture::kCaptureVariable, "../escape.txt", 1), 0);
  ASSERT_TRUE(SendInts(client, &onClient, 9, {5}));
  ASSERT_TRUE(PumpUntil([&] { return onServer.received.size() == 2; }));
  EXPECT_EQ(CaptureLines().size(), lines.size()) << "a name with a path is no capture";
  EXPECT_FALSE(std::filesystem::exists(root_ / "escape.txt"));
}

TEST(NetCaptureNameTest, OnlyAPlainFileNameIsTaken) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {{"packets.txt", true}, {"run-2_b.log", true}, {"", false}, {".hidden", false},
               {"../up.txt", false},  {"a/b.txt", false},    {"/tmp/x", false}, {"sp ace", false}};
  for (const auto& entry : cases) EXPECT_EQ(net_capture::IsPlainFileName(entry.name), entry.plain) << entry.name;
  // The longest name taken has 64 characters; one more is refused.
  EXPECT_FALSE(net_capture::IsPlainFileName(std::string(65, 'a')));
  EXPECT_TRUE(net_capture::IsPlainFileName(std::string(64, 'a')));
}

}  // namespace
}  // namespace engine_test
