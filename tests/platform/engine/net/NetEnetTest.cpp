#include "platform/engine/net/net_enet.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "NetProbe.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/process_binding.h"

namespace engine_test {
namespace {

// Loopback packets are in the far socket once sendto returns, so a bounded
// number of non-waiting services is enough; the bound only stops a broken
// build from spinning for ever.
constexpr int kMaxPumps = 5000;

bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done) {
  for (int i = 0; i < kMaxPumps; ++i) {
    pump();
    if (done()) return true;
  }
  return false;
}

TEST(NetEnetTest, ServerAndClientTalkOverLoopbackUdp) {
  engine::ResetEngine();
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 4);
  ASSERT_NE(serverLink, nullptr);
  ASSERT_NE(serverLink->GetPort(), 0) << "an ephemeral port was picked";
  std::unique_ptr<CEnetTransport> clientLink = CEnetTransport::Connect(serverLink->GetPort());
  ASSERT_NE(clientLink, nullptr);
  {
    CNetSession server;
    CNetSession client;
    ASSERT_TRUE(server.StartServer(serverLink.get()));
    ASSERT_TRUE(client.StartClient(clientLink.get()));
    const auto pumpBoth = [&] {
      server.Pump();
      client.Pump();
    };
    ASSERT_TRUE(PumpUntil(pumpBoth, [&] { return client.GetLocalOwnerID() == 1; }));

    NetProbe trigger{server};
    NetProbe copy{client};
    const int netId = server.AssignNetID(&trigger);
    ASSERT_TRUE(client.RegisterNetObject(&copy, netId, net::kServerOwnerID));

    for (int i = 0; i < 20; ++i) ASSERT_TRUE(SendInts(client, &copy, i, {i + 100, 0}));
    ASSERT_TRUE(PumpUntil(pumpBoth, [&] { return trigger.received.size() == 20; }));
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(trigger.received[i].type, i);
      EXPECT_EQ(trigger.received[i].value, i + 100);
      EXPECT_EQ(trigger.received[i].sender, 1);
      // Two ints were sent and one read: the rest is left, so not complete.
      EXPECT_FALSE(trigger.received[i].complete);
    }

    ASSERT_TRUE(server.MessageNew(&trigger, 50));
    server.GetMessageWriter().WriteInt32(-9);
    ASSERT_TRUE(server.SendToAll());
    ASSERT_TRUE(PumpUntil(pumpBoth, [&] { return copy.received.size() == 1; }));
    EXPECT_EQ(copy.received[0].sender, net::kServerOwnerID);
    EXPECT_EQ(copy.received[0].value, -9);
    EXPECT_TRUE(copy.received[0].complete);
    EXPECT_EQ(server.GetDroppedCount(), 0u);

    // The client leaves; the server hears of it.
    client.Stop();
    ASSERT_TRUE(PumpUntil(
        [&] {
          server.Pump();
          std::vector<SNetEvent> ignored;
          clientLink->Poll(ignored);
        },
        [&] { return server.GetPeerOwnerIDs().empty(); }));
  }
  engine::ResetEngine();
}

TEST(NetEnetTest, OversizedSendsAndUnknownConnectionsAreRefused) {
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 1);
  ASSERT_NE(serverLink, nullptr);
  const std::vector<uint8_t> bytes(net::kMaxMessageSize + 1, 0);
  EXPECT_FALSE(serverLink->Send(1, bytes.data(), 8)) << "no such connection";
  EXPECT_EQ(CEnetTransport::Listen(serverLink->GetPort(), 1), nullptr) << "port taken";
  EXPECT_EQ(CEnetTransport::Connect(0), nullptr);

  std::unique_ptr<CEnetTransport> clientLink = CEnetTransport::Connect(serverLink->GetPort());
  ASSERT_NE(clientLink, nullptr);
  std::vector<SNetEvent> serverEvents;
  std::vector<SNetEvent> clientEvents;
  ASSERT_TRUE(PumpUntil(
      [&] {
        serverLink->Poll(serverEvents);
        clientLink->Poll(clientEvents);
      },
      [&] { return !serverEvents.empty() && !clientEvents.empty(); }));
  EXPECT_EQ(clientEvents[0].kind, SNetEvent::EKind::Connected);
  EXPECT_FALSE(clientLink->Send(clientEvents[0].connection, bytes.data(), bytes.size()));
  EXPECT_TRUE(clientLink->Send(clientEvents[0].connection, bytes.data(), net::kMaxMessageSize));
}

// The link's patience is divided by the run's pace: a scale below 1 would
// stretch it past ENet's own, one past the bound or not a number would
// leave time-outs shorter than a frame.
TEST(NetEnetTest, TimeScalesOutsideOneToTheBoundAreRefusedOnBothSides) {
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 1);
  ASSERT_NE(serverLink, nullptr);
  const struct {
    double scale;
    bool taken;
  } cases[] = {{1.0, true},
               {CEnetTransport::kMaxTimeScale, true},
               {0.5, false},
               {0.0, false},
               {-4.0, false},
               {CEnetTransport::kMaxTimeScale + 1.0, false},
               {std::numeric_limits<double>::quiet_NaN(), false},
               {std::numeric_limits<double>::infinity(), false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CEnetTransport::Listen(0, 1, c.scale) != nullptr, c.taken) << c.scale;
    EXPECT_EQ(CEnetTransport::Connect(serverLink->GetPort(), c.scale) != nullptr, c.taken) << c.scale;
  }
}

// At the fastest pace the shortened patience still holds a loopback link
// that is serviced: both ends connect and a message crosses each way.
TEST(NetEnetTest, LinksAtTheFastestPaceConnectAndCarryMessages) {
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 1, CEnetTransport::kMaxTimeScale);
  ASSERT_NE(serverLink, nullptr);
  std::unique_ptr<CEnetTransport> clientLink =
      CEnetTransport::Connect(serverLink->GetPort(), CEnetTransport::kMaxTimeScale);
  ASSERT_NE(clientLink, nullptr);
  std::vector<SNetEvent> serverEvents;
  std::vector<SNetEvent> clientEvents;
  const auto pumpBoth = [&] {
    serverLink->Poll(serverEvents);
    clientLink->Poll(clientEvents);
  };
  ASSERT_TRUE(PumpUntil(pumpBoth, [&] { return !serverEvents.empty() && !clientEvents.empty(); }));
  ASSERT_EQ(serverEvents[0].kind, SNetEvent::EKind::Connected);
  ASSERT_EQ(clientEvents[0].kind, SNetEvent::EKind::Connected);
  const uint8_t ask[] = {1, 2, 3};
  const uint8_t answer[] = {9};
  ASSERT_TRUE(clientLink->Send(clientEvents[0].connection, ask, sizeof ask));
  clientLink->Flush();
  ASSERT_TRUE(PumpUntil(pumpBoth, [&] { return serverEvents.size() == 2; }));
  EXPECT_EQ(serverEvents[1].kind, SNetEvent::EKind::Received);
  EXPECT_EQ(serverEvents[1].bytes, std::vector<uint8_t>(ask, ask + sizeof ask));
  ASSERT_TRUE(serverLink->Send(serverEvents[0].connection, answer, sizeof answer));
  serverLink->Flush();
  ASSERT_TRUE(PumpUntil(pumpBoth, [&] { return clientEvents.size() == 2; }));
  EXPECT_EQ(clientEvents[1].kind, SNetEvent::EKind::Received);
  EXPECT_EQ(clientEvents[1].bytes, std::vector<uint8_t>(answer, answer + sizeof answer));
}

// A hostile peer straight on ENet: it sends what it likes, as fast as it
// likes, unreliably, and never reads what comes back beyond the handshake.
class RawFlooder {
 public:
  explicit RawFlooder(uint16_t port) : host_(enet_host_create(nullptr, 1, 1, 0, 0)) {
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = port;
    if (host_) peer_ = enet_host_connect(host_, &server, 1, 0);
  }
  ~RawFlooder() {
    if (host_) enet_host_destroy(host_);
  }
  RawFlooder(const RawFlooder&) = delete;
  RawFlooder& operator=(const RawFlooder&) = delete;

  bool Service() {
    ENetEvent event;
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) connected_ = false;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        // A refusal: its kind, then the answer state.
        if (event.packet->dataLength >= 2 && event.packet->data[0] == 10) refusal_ = event.packet->data[1];
        enet_packet_destroy(event.packet);
      }
    }
    return connected_;
  }
  int Refusal() const { return refusal_; }
  static constexpr size_t kProbeSize = 9;
  // Time probes, a datagram's worth at a time.
  void Burst(int packets) {
    const uint8_t probe[kProbeSize] = {12, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    for (int i = 0; i < packets; ++i) {
      ENetPacket* packet = enet_packet_create(probe, sizeof probe, 0);
      if (enet_peer_send(peer_, 0, packet) != 0) enet_packet_destroy(packet);
      if (i % 64 == 63) enet_host_flush(host_);
    }
    enet_host_flush(host_);
  }

 private:
  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  int refusal_ = 0;
};

// A flood the server cannot read as fast as it comes piles up in ENet only
// to the transport's bound, whatever the flooder sends.
TEST(NetEnetTest, AFloodThatOutrunsTheReaderWaitsOnlyUpToTheBacklogBound) {
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 2);
  ASSERT_NE(serverLink, nullptr);
  RawFlooder flooder(serverLink->GetPort());
  std::vector<SNetEvent> events;
  ASSERT_TRUE(PumpUntil(
      [&] {
        serverLink->Poll(events);
        flooder.Service();
      },
      [&] { return !events.empty() && flooder.Service(); }));
  ASSERT_EQ(events[0].kind, SNetEvent::EKind::Connected);
  const int connection = events[0].connection;

  size_t most = 0;
  size_t received = 0;
  constexpr int kRounds = 40;
  constexpr int kPerRound = 6000;
  for (int round = 0; round < kRounds; ++round) {
    flooder.Burst(kPerRound);
    events.clear();
    serverLink->Poll(events);
    received += static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const SNetEvent& event) {
      return event.kind == SNetEvent::EKind::Received;
    }));
    most = std::max(most, serverLink->GetWaitingBytes(connection));
    flooder.Service();
  }
  // ENet looks at the bound before it takes a packet, so one may pass it.
  EXPECT_LE(most, CEnetTransport::kMaxWaitingBytes + RawFlooder::kProbeSize) << "bytes waiting at the worst";
  EXPECT_GT(most, 0u) << "the flood never outran the reader";
  EXPECT_LT(received, static_cast<size_t>(kRounds) * kPerRound) << "what came beyond the bound was refused";
}

// A frame for several peers goes out as one packet they share: each linked
// peer gets it once and whole, a peer dropped before it left takes its share
// away without spoiling the others', and what Send refuses is refused to all.
TEST(NetEnetTest, AFrameSentToSeveralPeersReachesEachOnceWholeWhileOneIsDropped) {
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 3);
  ASSERT_NE(serverLink, nullptr);
  std::vector<std::unique_ptr<CEnetTransport>> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(CEnetTransport::Connect(serverLink->GetPort()));
  std::vector<int> connections;
  std::vector<std::vector<SNetEvent>> heard(clients.size());
  const auto pumpAll = [&] {
    std::vector<SNetEvent> events;
    serverLink->Poll(events);
    for (const SNetEvent& event : events) {
      if (event.kind == SNetEvent::EKind::Connected) connections.push_back(event.connection);
    }
    for (size_t i = 0; i < clients.size(); ++i) {
      clients[i]->Poll(heard[i]);
      clients[i]->Flush();
    }
    serverLink->Flush();
  };
  const auto received = [&](size_t client) {
    std::vector<std::vector<uint8_t>> frames;
    for (const SNetEvent& event : heard[client]) {
      if (event.kind == SNetEvent::EKind::Received) frames.push_back(event.bytes);
    }
    return frames;
  };
  ASSERT_TRUE(PumpUntil(pumpAll, [&] {
    return connections.size() == 3 && std::all_of(heard.begin(), heard.end(), [](const auto& h) { return !h.empty(); });
  }));

  const std::vector<uint8_t> frame{7, 1, 2, 3, 4, 5};
  const std::vector<uint8_t> oversized(net::kMaxMessageSize + 1, 9);
  EXPECT_EQ(serverLink->SendToEach(connections, oversized.data(), oversized.size()), 0u);
  std::vector<int> withUnknown = connections;
  withUnknown.push_back(connections.back() + 100);
  EXPECT_EQ(serverLink->SendToEach(withUnknown, frame.data(), frame.size()), 3u) << "the unknown one is skipped";
  // Which peer is which client is the server's to know: the one dropped is
  // whichever then hears nothing.
  serverLink->Drop(connections[1]);
  ASSERT_TRUE(PumpUntil(pumpAll, [&] { return received(0).size() + received(1).size() + received(2).size() >= 2; }));
  // Long enough for a third copy, or a second one, to show up.
  for (int i = 0; i < 50; ++i) pumpAll();
  size_t reached = 0;
  for (size_t i = 0; i < clients.size(); ++i) {
    const std::vector<std::vector<uint8_t>> frames = received(i);
    ASSERT_LE(frames.size(), 1u) << "client " << i;
    if (frames.empty()) continue;
    EXPECT_EQ(frames[0], frame) << "client " << i;
    ++reached;
  }
  EXPECT_EQ(reached, 2u);
}

// A flooder dropped by the server's guard, again and again as it comes back,
// leaves nothing behind: no peer of the host busy, no byte waiting, no
// record of its connection in the session. Back at once, it is refused
// until its hold is over, and that leaves nothing behind either.
TEST(NetEnetTest, AReconnectingFlooderLeavesNoBacklogOrRecordOnceDropped) {
  engine::ResetEngine();
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 2);
  ASSERT_NE(serverLink, nullptr);
  {
    CNetSession server;
    ASSERT_TRUE(server.StartServer(serverLink.get()));
    for (int visit = 0; visit < 3; ++visit) {
      SCOPED_TRACE(visit);
      RawFlooder flooder(serverLink->GetPort());
      ASSERT_TRUE(PumpUntil(
          [&] {
            server.Pump();
            flooder.Service();
          },
          [&] { return server.GetPeerOwnerIDs().size() == 1 && flooder.Service(); }));
      // The engine's clock stands still here, so the budget never refills:
      // the guard cuts the torrent off within a few thousand messages.
      ASSERT_TRUE(PumpUntil(
          [&] {
            flooder.Burst(500);
            server.Pump();
            flooder.Service();
          },
          [&] { return server.GetPeerOwnerIDs().empty(); }));
      server.Pump();
      EXPECT_EQ(server.GetKnownConnectionCount(), 0u);
      EXPECT_EQ(serverLink->GetBusyPeerCount(), 0u);
      EXPECT_EQ(serverLink->GetTotalWaitingBytes(), 0u);
      {
        RawFlooder early(serverLink->GetPort());
        ASSERT_TRUE(PumpUntil(
            [&] {
              server.Pump();
              early.Service();
            },
            [&] { return early.Refusal() == net::kRefusedHeldOff; }));
        EXPECT_TRUE(server.GetPeerOwnerIDs().empty());
        ASSERT_TRUE(PumpUntil(
            [&] {
              server.Pump();
              early.Service();
            },
            [&] { return serverLink->GetBusyPeerCount() == 0; }));
      }
      EXPECT_EQ(server.GetKnownConnectionCount(), 0u);
      engine::Tools().SetTime(engine::Tools().GetTime() + net::kLongestFloodHoldOff + 1.0);
    }
    EXPECT_GT(server.GetThrottledCount(), 0u);
  }
  engine::ResetEngine();
}

}  // namespace
}  // namespace engine_test
