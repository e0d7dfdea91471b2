/*
 * Runs real sessions against each other over an in-process network and checks who a message counts
 * as coming from, which packets are dropped, and how long network ids and owner ids live. A
 * fixture joins one server and two clients and registers the same object on each side, so a test
 * can send from one copy and look at what another recorded. Data moves in two steps: a send only
 * queues a packet, and the receiving side handles it in its next Pump. Each test therefore depends
 * on the order of its sends and pumps. The last two tests use the engine's global session as a
 * further client.
 */
#include "platform/engine/net/net_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetProbe.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/core/process_binding.h"

namespace engine_test {
namespace {

// A server and two clients over in-process queues, all in this process. The
// server's object `trigger` has a copy on each client under the same id.
class NetSessionTest : public ::testing::Test {
 protected:
  // The clients connect before the server pumps, and one PumpAll completes both joins. Owner ids
  // follow the order of connecting, so the link made first gets 1 and the next gets 2; the tests
  // rely on these numbers.
  void SetUp() override {
    engine::ResetEngine();
    serverLink = network.Listen("server");
    linkA = network.Connect("server");
    linkB = network.Connect("server");
    ASSERT_TRUE(server.StartServer(serverLink.get()));
    ASSERT_TRUE(clientA.StartClient(linkA.get()));
    ASSERT_TRUE(clientB.StartClient(linkB.get()));
    // Set before the first pump, because the joins are reported during it and a later handler
    // would miss them.
    server.SetPeerHandler([this](int owner, bool joined) { peerLog.push_back({owner, joined}); });
    PumpAll();
    ASSERT_EQ(clientA.GetLocalOwnerID(), 1);
    ASSERT_EQ(clientB.GetLocalOwnerID(), 2);

    netId = server.AssignNetID(&trigger);
    ASSERT_GT(netId, 0);
    // A client does not make up the id: it registers its copy under the number the server
    // assigned, which is how one id finds an object on each side.
    ASSERT_TRUE(clientA.RegisterNetObject(&copyA, netId, net::kServerOwnerID));
    ASSERT_TRUE(clientB.RegisterNetObject(&copyB, netId, net::kServerOwnerID));
  }
  void TearDown() override { engine::ResetEngine(); }

  // The server goes first so that its answers to new connections are already queued when the
  // clients pump. With the clients first, their owner ids would take a second round.
  void PumpAll() {
    server.Pump();
    clientA.Pump();
    clientB.Pump();
  }

  // Transports first: the sessions close their connections as they go.
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> linkA;
  std::unique_ptr<CInProcessTransport> linkB;
  // For engine::Network(), which TearDown resets while this still stands.
  std::unique_ptr<CInProcessTransport> engineLink;
  CNetSession server;
  CNetSession clientA;
  CNetSession clientB;
  // Declared after the sessions and so destroyed before them. A probe's end also removes its id
  // from its session, which must still exist then.
  NetProbe trigger{server};
  NetProbe copyA{clientA};
  NetProbe copyB{clientB};
  int netId = 0;
  std::vector<std::pair<int, bool>> peerLog;
};

TEST_F(NetSessionTest, TheSenderIsTheOwnerOfTheConnectionItCameOn) {
  EXPECT_EQ(peerLog, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
  EXPECT_TRUE(server.IsServer());
  EXPECT_FALSE(clientA.IsServer());
  EXPECT_TRUE(clientA.IsNetGame());

  ASSERT_TRUE(SendInts(clientA, &copyA, 7, {42}));
  ASSERT_TRUE(SendInts(clientB, &copyB, 8, {43}));
  EXPECT_TRUE(trigger.received.empty()) << "nothing arrives before the server pumps";
  server.Pump();
  ASSERT_EQ(trigger.received.size(), 2u);
  EXPECT_EQ(trigger.received[0].type, 7);
  EXPECT_EQ(trigger.received[0].sender, 1);
  EXPECT_EQ(trigger.received[0].value, 42);
  EXPECT_TRUE(trigger.received[0].complete);
  EXPECT_EQ(trigger.received[1].sender, 2);

  // And back: everything from the server comes from owner 0.
  ASSERT_TRUE(server.MessageNew(&trigger, 9));
  server.GetMessageWriter().WriteInt32(5);
  ASSERT_TRUE(server.SendToAllBut(1));
  clientA.Pump();
  clientB.Pump();
  EXPECT_TRUE(copyA.received.empty());
  ASSERT_EQ(copyB.received.size(), 1u);
  EXPECT_EQ(copyB.received[0].sender, net::kServerOwnerID);
  EXPECT_EQ(copyB.received[0].value, 5);
}

TEST_F(NetSessionTest, APayloadClaimingAnotherSenderChangesNothing) {
  // An actor the server gave to client B; client A names it and claims to be
  // B, then the server itself, in the payload.
  NetProbe actor{server};
  const int actorId = server.AssignNetID(&actor, 2);
  ASSERT_GT(actorId, 0);
  EXPECT_EQ(server.GetOwner(&actor), 2);

  std::vector<std::pair<int, bool>> checks;
  // The probe passes on the first integer of the payload, here the actor's id, and the callback
  // reads the second itself. That claimed sender is read but takes no part in the check, which
  // asks the session alone.
  trigger.onRead = [&](CNetSession& session, int32_t namedId) {
    int32_t claimedSender = 0;
    session.GetMessageReader().ReadInt32(claimedSender);
    IGSObject* named = session.FindObjectByNetID(namedId);
    checks.push_back({session.GetMessageSender(), session.IsMessageFromOwnerOf(named)});
  };
  ASSERT_TRUE(SendInts(clientA, &copyA, 0, {actorId, 2}));
  ASSERT_TRUE(SendInts(clientA, &copyA, 0, {actorId, net::kServerOwnerID}));
  ASSERT_TRUE(SendInts(clientB, &copyB, 0, {actorId, 2}));
  server.Pump();
  ASSERT_EQ(checks.size(), 3u);
  // Client A is reported as 1 whether its payload says 2 or 0, and 1 does not own the actor. Only
  // the third message, which came on B's connection, matches owner 2.
  EXPECT_EQ(checks[0], std::make_pair(1, false));
  EXPECT_EQ(checks[1], std::make_pair(1, false));
  EXPECT_EQ(checks[2], std::make_pair(2, true));
  // Outside a message nobody is the sender.
  EXPECT_FALSE(server.IsMessageFromOwnerOf(&actor));
  EXPECT_EQ(server.GetMessageSender(), net::kNoOwner);
}

TEST_F(NetSessionTest, MalformedPacketsAreDroppedWhole) {
  // A raw endpoint writes packets by hand; the server gives it owner 3.
  std::unique_ptr<CInProcessTransport> raw = network.Connect("server");
  // This pump accepts the raw connection; owners 1 and 2 are taken, so it becomes 3.
  server.Pump();
  // The id is written as one low byte followed by three zeros, which holds only while netId is
  // below 256. The "unknown object" case likewise needs 99 to be unassigned.
  const uint8_t id0 = static_cast<uint8_t>(netId);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // A message packet is a kind byte, a four-byte object id, a four-byte type, a two-byte payload
  // size and then the payload, low bytes first. The header is thus 11 bytes, and the size must
  // match what follows exactly: a size of 4 with 2 or 5 bytes behind it is dropped.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"kind only", {1}},
      {"header cut short", {1, id0, 0, 0, 0, 7, 0}},
      {"payload shorter than its size", {1, id0, 0, 0, 0, 7, 0, 0, 0, 4, 0, 1, 2}},
      {"payload longer than its size", {1, id0, 0, 0, 0, 7, 0, 0, 0, 4, 0, 1, 2, 3, 4, 5}},
      {"unknown kind", {9, id0, 0, 0, 0, 7, 0, 0, 0, 0, 0}},
      {"welcome from a client", {2, 1, 0, 0, 0}},
      {"unknown object", {1, 99, 0, 0, 0, 7, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, so every packet has to raise the count by exactly one and a
    // failure points at its own case.
    const uint64_t droppedBefore = server.GetDroppedCount();
    ASSERT_TRUE(raw->Send(1, c.bytes.data(), c.bytes.size())) << c.name;
    server.Pump();
    EXPECT_TRUE(trigger.received.empty()) << c.name;
    EXPECT_EQ(server.GetDroppedCount(), droppedBefore + 1) << c.name;
  }
  // Oversized packets never leave.
  const std::vector<uint8_t> huge(net::kMaxMessageSize + 1, 1);
  EXPECT_FALSE(raw->Send(1, huge.data(), huge.size()));

  // The same hand-made form, well-formed, arrives as from owner 3.
  const std::vector<uint8_t> good = {1, id0, 0, 0, 0, 7, 0, 0, 0, 4, 0, 42, 0, 0, 0};
  ASSERT_TRUE(raw->Send(1, good.data(), good.size()));
  server.Pump();
  ASSERT_EQ(trigger.received.size(), 1u);
  EXPECT_EQ(trigger.received[0].sender, 3);
  EXPECT_EQ(trigger.received[0].value, 42);
}

TEST_F(NetSessionTest, AShortPayloadFailsItsReadAndTheEndOfTheRead) {
  // Two bytes where the reader expects an int32: the reader answers 0 and
  // the end of the read tells the object not to act.
  ASSERT_TRUE(clientA.MessageNew(&copyA, 1));
  clientA.GetMessageWriter().WriteUInt16(0x2A);
  ASSERT_TRUE(clientA.SendToServer());
  server.Pump();
  ASSERT_EQ(trigger.received.size(), 1u);
  EXPECT_EQ(trigger.received[0].value, 0);
  EXPECT_FALSE(trigger.received[0].complete);
}

TEST_F(NetSessionTest, AnOversizedMessageIsNotSent) {
  ASSERT_TRUE(clientA.MessageNew(&copyA, 1));
  const std::vector<uint8_t> payload(net::kMaxPayloadSize, 7);
  // The payload fills the limit exactly, so this write succeeds and the single byte after it does
  // not. The failed write spoils the whole message: the send refuses it instead of sending the
  // part that fitted, and closes it so that a new one can be opened.
  EXPECT_TRUE(clientA.GetMessageWriter().WriteBytes(payload.data(), payload.size()));
  EXPECT_FALSE(clientA.GetMessageWriter().WriteUInt8(0));
  EXPECT_FALSE(clientA.SendToServer());
  EXPECT_FALSE(clientA.IsMessageOpen());
  // The largest message that fits still goes.
  ASSERT_TRUE(clientA.MessageNew(&copyA, 2));
  EXPECT_TRUE(clientA.GetMessageWriter().WriteBytes(payload.data(), payload.size()));
  EXPECT_TRUE(clientA.SendToServer());
  server.Pump();
  ASSERT_EQ(trigger.received.size(), 1u);
  EXPECT_EQ(trigger.received[0].type, 2);
  // The refused message never reached the server, so it does not count as dropped there.
  EXPECT_EQ(server.GetDroppedCount(), 0u);
}

TEST_F(NetSessionTest, MessagesArriveInTheOrderSent) {
  for (int i = 0; i < 50; ++i) {
    // Even numbers go out from client A and odd ones from B, so message 3 has type 3, value 30 and
    // sender 2. All fifty wait for one pump, which must keep the order across both connections and
    // not just within each.
    ASSERT_TRUE(SendInts(i % 2 ? clientB : clientA, i % 2 ? &copyB : &copyA, i, {i * 10}));
  }
  server.Pump();
  ASSERT_EQ(trigger.received.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(trigger.received[i].type, i);
    EXPECT_EQ(trigger.received[i].value, i * 10);
    EXPECT_EQ(trigger.received[i].sender, i % 2 ? 2 : 1);
  }
}

TEST_F(NetSessionTest, ALeavingClientIsForgottenAndItsOwnerIdNeverReturns) {
  ASSERT_TRUE(SendInts(clientA, &copyA, 3, {1}));
  // Stopping leaves the message already queued in place. The next server pump delivers it first
  // and reports the departure afterwards.
  clientA.Stop();
  EXPECT_FALSE(clientA.IsNetGame());
  server.Pump();
  // What it sent before leaving still arrives, then it leaves.
  ASSERT_EQ(trigger.received.size(), 1u);
  EXPECT_EQ(peerLog.back(), std::make_pair(1, false));
  EXPECT_EQ(server.GetPeerOwnerIDs(), std::vector<int>{2});
  ASSERT_TRUE(server.MessageNew(&trigger, 4));
  EXPECT_FALSE(server.SendToClient(1));
  NetProbe orphan{server};
  EXPECT_EQ(server.AssignNetID(&orphan, 1), 0) << "no objects for a client that left";

  std::unique_ptr<CInProcessTransport> linkC = network.Connect("server");
  CNetSession clientC;
  ASSERT_TRUE(clientC.StartClient(linkC.get()));
  server.Pump();
  clientC.Pump();
  // The new client gets 3 although 1 is free again, so nothing still marked with owner 1 can pass
  // to a newcomer.
  EXPECT_EQ(clientC.GetLocalOwnerID(), 3);

  // The server going away leaves its clients offline from the net game.
  server.Stop();
  // The client learns that the server has gone only by pumping; after that it has no owner id and
  // its sends fail.
  clientB.Pump();
  EXPECT_FALSE(clientB.IsConnectedToServer());
  EXPECT_EQ(clientB.GetLocalOwnerID(), net::kNoOwner);
  EXPECT_FALSE(SendInts(clientB, &copyB, 1, {1}));
  clientC.Stop();
}

TEST_F(NetSessionTest, NetworkIdsFollowTheObjectsLife) {
  EXPECT_EQ(server.FindObjectByNetID(netId), &trigger);
  EXPECT_EQ(clientA.FindObjectByNetID(netId), &copyA);
  EXPECT_EQ(clientA.AssignNetID(&copyA), 0) << "only the server gives out ids";
  NetProbe other{clientA};
  EXPECT_FALSE(clientA.RegisterNetObject(&other, netId, 0)) << "id taken";
  EXPECT_FALSE(server.SetOwner(&trigger, 9)) << "no such client";
  EXPECT_TRUE(server.SetOwner(&trigger, 1));

  int gone = 0;
  {
    NetProbe shortLived{server};
    gone = server.AssignNetID(&shortLived);
    ASSERT_GT(gone, 0);
  }
  EXPECT_EQ(server.FindObjectByNetID(gone), nullptr);
  // The client may register an id the server has already forgotten, so its send succeeds. The
  // packet is dropped on arrival, where no object answers to that id.
  ASSERT_TRUE(clientA.RegisterNetObject(&other, gone, 0));
  const uint64_t dropped = server.GetDroppedCount();
  ASSERT_TRUE(SendInts(clientA, &other, 1, {1}));
  server.Pump();
  EXPECT_EQ(server.GetDroppedCount(), dropped + 1);
}

TEST_F(NetSessionTest, MessagesAreDeliveredInTheInputStageOfAFrame) {
  CFrameLoop& loop = engine::FrameLoop();
  std::vector<std::string> order;
  // Hooked in before the server attaches, yet in the second frame the message comes first: the
  // stage decides the order, not the order of registration.
  loop.AddStageHook(EFrameStage::PhysicsPreStep, [&] { order.push_back("physics"); });
  server.AttachToFrameLoop(loop);
  trigger.onRead = [&](CNetSession&, int32_t) { order.push_back("message"); };
  // The game's own call opens the message on the engine's session.
  CNetSession& engineSide = engine::Network();
  engineLink = network.Connect("server");
  ASSERT_TRUE(engineSide.StartClient(engineLink.get()));
  // The first frame lets the server accept the engine's session, and the Pump after it reads the
  // owner id. This frame logs only "physics", the first entry expected below.
  loop.RunFrame(nullptr);
  engineSide.Pump();
  NetProbe copy{engineSide};
  ASSERT_TRUE(engineSide.RegisterNetObject(&copy, netId, 0));
  ASSERT_TRUE(copy.MessageNew(11));
  engineSide.GetMessageWriter().WriteInt32(1);
  ASSERT_TRUE(engineSide.SendToServer());
  loop.RunFrame(nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"physics", "message", "physics"}));
  ASSERT_EQ(trigger.received.size(), 1u);
  EXPECT_EQ(trigger.received[0].sender, 3);
}

TEST_F(NetSessionTest, AnObjectIsOwnedHereWhenThisMachineOrNoPlayerOwnsIt) {
  CNetSession& engineSide = engine::Network();
  engineLink = network.Connect("server");
  ASSERT_TRUE(engineSide.StartClient(engineLink.get()));
  server.Pump();
  engineSide.Pump();
  const int local = engineSide.GetLocalOwnerID();
  ASSERT_EQ(local, 3);
  // Known by network id, the session's owner counts.
  NetProbe serverOwned{engineSide};
  ASSERT_TRUE(engineSide.RegisterNetObject(&serverOwned, netId, net::kServerOwnerID));
  EXPECT_EQ(serverOwned.GetNetOwnerID(), net::kServerOwnerID);
  EXPECT_FALSE(serverOwned.GetNetIsOwner());
  NetProbe mine{engineSide};
  // Any unused id will do on a client, so netId + 1 need not exist on the server.
  ASSERT_TRUE(engineSide.RegisterNetObject(&mine, netId + 1, local));
  EXPECT_EQ(mine.GetNetOwnerID(), local);
  EXPECT_TRUE(mine.GetNetIsOwner());
  // Without a network id the owner set on the object counts; none is here.
  NetProbe loose{engineSide};
  EXPECT_EQ(loose.GetNetOwnerID(), net::kNoOwner);
  // With no owner at all the object counts as owned here, even though this machine is owner 3.
  // Naming owner 1 ends that, and naming the local owner restores it.
  EXPECT_TRUE(loose.GetNetIsOwner());
  loose.ChangeNetOwner(1);
  EXPECT_EQ(loose.GetNetOwnerID(), 1);
  EXPECT_FALSE(loose.GetNetIsOwner());
  loose.ChangeNetOwner(local);
  EXPECT_TRUE(loose.GetNetIsOwner());
}

}  // namespace
}  // namespace engine_test
