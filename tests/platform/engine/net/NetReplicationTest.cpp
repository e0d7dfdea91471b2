/*
 * Checks that objects created on a server appear on its clients, keep their fields up to date
 * there and vanish again, with owners and field flags deciding who sends what to whom. The server
 * is the engine-wide session, while the clients are separate sessions in the same process, each
 * with its own level to hold its copies. Objects are matched across sessions by net id, since
 * every machine has its own pointer. Most tests change a server object, run a step and compare the
 * copies; two do without the fixture, one forging frames and one using real sockets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/platform/engine/TestClasses.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_enet.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"

namespace engine_test {

// A replicated player: the server's fields, one the owner does not get back,
// and one its owner decides.
class NetReplicated : public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The counters and lists below record which callbacks reached this one instance, so the server's
  // object and each copy can be checked separately.
  void OnReplicatePrepare() override { ++prepared; }
  void OnReplicateResolve() override { ++resolved; }
  void OnClientConnected(int ownerId) override { connected.push_back(ownerId); }
  void OnHostLeftGame(int ownerId) override { left.push_back(ownerId); }
  void OnMessage() override {
    ++messages;
    engine::Network().EndMessageRead();
  }

  float fScore = 0.0f;
  int nState = 0;
  bool bHidden = false;
  int nAim = 0;
  // Copies must not receive the sender's address: each side ends up pointing to its own copy of
  // the target.
  NetReplicated* pTarget = nullptr;
  vec3 vSpot;
  vec4 qTurn;
  int prepared = 0;
  int resolved = 0;
  int messages = 0;
  std::vector<int> connected;
  std::vector<int> left;
};

namespace {

// The caller names Base, the kind of field, and Member is deduced from the member pointer.
// Returning Base gives the caller the SetCompression that belongs to that kind.
template <typename Base, typename Member>
Base* AddReplicatedField(Member NetReplicated::*member, const char* name, const char* descriptor) {
  auto* field = new CRTTIFieldMember<NetReplicated, Member, Base>(member);
  if (field->Initialize(name, descriptor)) NetReplicated::s_RTTI.AddField(field);
  return field;
}

void RegisterNetReplicatedFields() {
  // 100 steps over 0 to 100 make one step 1.0, so 42.4 arrives as 42.
  AddReplicatedField<CRTTIFieldFloat>(&NetReplicated::fScore, "fScore", "f:S_REPLICATE;")
      ->SetCompression(ECompressedFieldType::FLOAT_RANGE, 0.0f, 100.0f, 100);
  // Values outside -1 to 20 are clamped, so 99 arrives as 20.
  AddReplicatedField<CRTTIFieldInt>(&NetReplicated::nState, "nState", "f:S_REPLICATE;")
      ->SetCompression(ECompressedFieldType::INT_RANGE, -1, 20);
  AddReplicatedField<CRTTIFieldBool>(&NetReplicated::bHidden, "bHidden", "f:S_NOTOWNER_REPLICATE;");
  // The two flags make a relay: the owning client sends the field up, and the server passes it on
  // to everyone but that owner.
  AddReplicatedField<CRTTIFieldInt>(&NetReplicated::nAim, "nAim", "f:C_OWNER_REPLICATE|S_NOTOWNER_REPLICATE;");
  // A place over a ground of its own extents in steps per axis, and a turn
  // clamped but sent whole.
  auto* spot = AddReplicatedField<CRTTIFieldVec3>(&NetReplicated::vSpot, "vSpot", "f:S_REPLICATE;");
  spot->SetCompression(ECompressedFieldType::VECTOR_RANGE, vec3(-100.0f, -100.0f, -100.0f),
                       vec3(150000.0f, 51000.0f, 150000.0f));
  // The step sizes follow from the extents: 150100 / 100000 = 1.501 units for x and z, and 51100 /
  // 50000 = 1.022 for y.
  spot->SetComponentSteps({100000, 50000, 100000, 0});
  AddReplicatedField<CRTTIFieldVec4>(&NetReplicated::qTurn, "qTurn", "f:S_REPLICATE;")
      ->SetCompression(ECompressedFieldType::QUATERNION_RANGE, vec4(-1.0f, -1.0f, -1.0f, -1.0f),
                       vec4(1.0f, 1.0f, 1.0f, 1.0f));
  // A pointer field also needs the type information of the class it points to, here the same
  // class.
  auto* target = new CRTTIFieldPtrMember<NetReplicated, NetReplicated>(&NetReplicated::pTarget, &NetReplicated::s_RTTI);
  if (target->Initialize("pTarget", "f:S_REPLICATE;")) NetReplicated::s_RTTI.AddField(target);
}

CRTTIObject* CreateNetReplicated() { return new NetReplicated; }

}  // namespace

// Defined between the two unnamed namespaces, because a static member has to be defined in a
// namespace that encloses its class, and after the functions whose addresses it takes. The name
// given here, not the C++ class name, is what creation frames carry.
CRTTI NetReplicated::s_RTTI("NetReplicatedProbe", 0x2F0A1, &RegisterNetReplicatedFields, nullptr,
                            IGSObject::GetNativeClass(), &ScriptManager(), false, false,
                            static_cast<int>(sizeof(NetReplicated)), &CreateNetReplicated);

namespace {

// Adds nothing to ILevel; it gives the server and each client a level of their own within one
// process.
class LevelProbe : public ILevel {};

// A server in engine::Network() on the frame loop and two clients that run
// their frames' network stages by hand, each in its own level.
class NetReplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    // Both ends go by this list: the server will not create an unlisted class for the network, and
    // a client will not copy one.
    net::AllowCreatedClass(&NetReplicated::s_RTTI);
    serverLink = network.Listen("server");
    ASSERT_TRUE(server().StartServer(serverLink.get()));
    // From here RunFrame drives the server's receiving and sending, so the tests do not pump it
    // themselves.
    server().AttachToFrameLoop(engine::FrameLoop());
    for (int i = 0; i < 2; ++i) Join(i);
  }
  void TearDown() override {
    // The levels are declared after the sessions that point to them and so are destroyed first;
    // the clients have to be stopped before that.
    for (auto& client : clients) client.Stop();
    engine::ResetEngine();
  }
  CNetSession& server() { return engine::Network(); }
  // Clients join one at a time, which fixes their owner ids: index 0 becomes owner 1 and index 1
  // becomes owner 2. While the first joins, Step also pumps the second, which has not been started
  // yet.
  void Join(int i) {
    links[i] = network.Connect("server");
    ASSERT_TRUE(clients[i].StartClient(links[i].get()));
    clients[i].SetReplicationLevel(&levels[i]);
    Step();
    ASSERT_EQ(clients[i].GetLocalOwnerID(), i + 1);
  }
  // One server frame, then each client hears and sends.
  void Step() {
    // What the server sends in its frame is heard by the clients within the same step. What a
    // client sends is heard by the server only in the next one.
    engine::FrameLoop().RunFrame(nullptr);
    for (auto& client : clients) {
      client.Pump();
      client.Replicate();
    }
  }
  // Null when that client knows no object by this id, or when the object is of another class.
  NetReplicated* CopyOn(int i, int netId) { return dynamic_cast<NetReplicated*>(clients[i].FindObjectByNetID(netId)); }

  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
  std::unique_ptr<CInProcessTransport> links[2];
  CNetSession clients[2];
  LevelProbe serverLevel;
  LevelProbe levels[2];
};

TEST_F(NetReplicationTest, ObjectsAppearEverywhereWithTheirIdOwnerAndFieldsAndLateJoinersGetThem) {
  auto* player = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 1, "Player"));
  auto* flag = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 0, "Flag"));
  // The clients would refuse a copy of a class the game does not list; the
  // server does not make one either.
  EXPECT_EQ(serverLevel.CreateObjectNet(&TestBase::s_RTTI, 0, "Unlisted"), nullptr);
  ASSERT_TRUE(player && flag);
  EXPECT_EQ(server().GetOwner(player), 1);
  player->fScore = 42.4f;
  player->nState = 99;  // beyond the registered range
  player->pTarget = flag;
  player->bHidden = true;
  Step();
  for (int i = 0; i < 2; ++i) {
    NetReplicated* copy = CopyOn(i, player->GetNetID());
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_STREQ(copy->GetName(), "Player");
    EXPECT_EQ(copy->GetLevel(), &levels[i]);
    EXPECT_EQ(clients[i].GetOwner(copy), 1);
    EXPECT_EQ(copy->GetRole(), i == 0 ? 3 : 2) << "the owner's copy sits one role higher";
    EXPECT_FLOAT_EQ(copy->fScore, 42.0f) << "a float range travels in its steps";
    EXPECT_EQ(copy->nState, 20) << "an int range is clamped";
    EXPECT_EQ(copy->pTarget, CopyOn(i, flag->GetNetID()));
    EXPECT_EQ(copy->bHidden, i == 1) << "S_NOTOWNER_REPLICATE skips the owner";
    EXPECT_GE(copy->resolved, 1);
  }
  EXPECT_GE(player->prepared, 1);

  // Owner changes reach everybody; a late joiner gets every live object.
  ASSERT_TRUE(server().SetOwner(flag, 2));
  std::unique_ptr<CInProcessTransport> lateLink = network.Connect("server");
  CNetSession late;
  LevelProbe lateLevel;
  // The level is set before the client starts, so the server's objects can be made as soon as they
  // are heard of.
  late.SetReplicationLevel(&lateLevel);
  ASSERT_TRUE(late.StartClient(lateLink.get()));
  Step();
  // Step pumps only the fixture's two clients, so this one is pumped by hand.
  late.Pump();
  EXPECT_EQ(clients[0].GetOwner(CopyOn(0, flag->GetNetID())), 2);
  EXPECT_EQ(CopyOn(1, flag->GetNetID())->GetRole(), 3);
  auto* lateCopy = dynamic_cast<NetReplicated*>(late.FindObjectByNetID(player->GetNetID()));
  ASSERT_NE(lateCopy, nullptr);
  EXPECT_FLOAT_EQ(lateCopy->fScore, 42.0f);
  EXPECT_EQ(late.GetOwner(late.FindObjectByNetID(flag->GetNetID())), 2);
  // Only the late client is listed: owners 1 and 2 had joined before the player was created.
  EXPECT_EQ(player->connected, (std::vector<int>{3}));

  // A deleted object goes on every machine.
  const int flagId = flag->GetNetID();
  // The pointer is cleared before its target is deleted, as the next step would otherwise
  // replicate a dangling one. The id was saved above for the same reason.
  player->pTarget = nullptr;
  engine::ObjectManager().DeleteObject(flag);
  Step();
  EXPECT_EQ(CopyOn(0, flagId), nullptr);
  late.Stop();
  // The server learns of the departure in its next frame.
  Step();
  EXPECT_EQ(player->left, (std::vector<int>{3}));
}

// A client that will load the server's level hears about the server's
// objects before that level exists: it keeps what it hears, and once the
// level is set takes it in, in the server's order, new news behind old.
TEST_F(NetReplicationTest, PackedVectorsTravelClampedPerComponentAndInTheirSteps) {
  auto* flag = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 0, "Flag"));
  ASSERT_NE(flag, nullptr);
  // x lies above its range, y below and z inside, so clamping and rounding can be told apart.
  flag->vSpot = vec3(200000.0f, -500.0f, 75000.4f);
  flag->qTurn = vec4(2.0f, -3.0f, 0.25f, 0.0f);
  Step();
  NetReplicated* copy = CopyOn(0, flag->GetNetID());
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->vSpot.x, 150000.0f);
  EXPECT_FLOAT_EQ(copy->vSpot.y, -100.0f);
  // One step of z is 1.501 units: the value lands on the nearest.
  EXPECT_NEAR(copy->vSpot.z, 75000.4f, 0.76f);
  // An exact match would mean that the steps had not been applied.
  EXPECT_NE(copy->vSpot.z, 75000.4f);
  EXPECT_FLOAT_EQ(copy->qTurn.x, 1.0f);
  EXPECT_FLOAT_EQ(copy->qTurn.y, -1.0f);
  EXPECT_FLOAT_EQ(copy->qTurn.z, 0.25f) << "without steps a component travels whole";
}

TEST_F(NetReplicationTest, AJoiningClientKeepsTheServersObjectsUntilItsLevelIsSetThenTakesThemInOrder) {
  auto* player = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 0, "Player"));
  ASSERT_NE(player, nullptr);
  player->fScore = 10.0f;
  Step();
  std::unique_ptr<CInProcessTransport> lateLink = network.Connect("server");
  CNetSession late;
  std::vector<std::string> heard;
  late.SetLevelHandler([&](const std::string& level, uint32_t) { heard.push_back(level); });
  server().SetSessionLevel("Data/Maps/Quarry/Quarry.exp", 7);
  // Started without a replication level, so from here on the news of objects has to be kept.
  ASSERT_TRUE(late.StartClient(lateLink.get()));
  Step();
  late.Pump();
  EXPECT_EQ(heard, std::vector<std::string>{"Data/Maps/Quarry/Quarry.exp"}) << "the level is heard at once";
  EXPECT_EQ(late.FindObjectByNetID(player->GetNetID()), nullptr) << "no copy without a level to hold it";
  // A second change while there is still no level, so more than one piece of news is waiting.
  player->fScore = 30.0f;
  Step();
  late.Pump();

  LevelProbe lateLevel;
  late.SetReplicationLevel(&lateLevel);
  // The kept news are taken before anything newer.
  player->fScore = 50.0f;
  Step();
  late.Pump();
  auto* copy = dynamic_cast<NetReplicated*>(late.FindObjectByNetID(player->GetNetID()));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetLevel(), &lateLevel);
  EXPECT_FLOAT_EQ(copy->fScore, 50.0f) << "the newest values win";
  // News that was held back does not count as dropped.
  EXPECT_EQ(late.GetDroppedCount(), 0u);
  // The level was declared after the session and goes out of scope first, so the session is
  // stopped here.
  late.Stop();
}

TEST_F(NetReplicationTest, OwnerFieldsComeOnlyFromTheOwnerAndTheServerRelaysThemToTheOthers) {
  auto* player = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 1, "Player"));
  Step();
  NetReplicated* own = CopyOn(0, player->GetNetID());
  NetReplicated* other = CopyOn(1, player->GetNetID());
  ASSERT_TRUE(own && other);

  // The second client is owner 2, while the player belongs to owner 1.
  other->nAim = 66;  // a forging client writes a field of someone else's player
  Step();
  EXPECT_EQ(player->nAim, 0);
  EXPECT_EQ(server().GetDroppedCount(), 0u) << "a client sends only the fields of what it owns";

  own->nAim = 7;
  Step();  // the owner sends at the end of its frame
  // In this step the server takes the value in and relays it within the same frame, so one more
  // step is enough for the other client.
  Step();
  EXPECT_EQ(player->nAim, 7);
  EXPECT_EQ(other->nAim, 7) << "relayed in the server's next send";
  EXPECT_EQ(own->nAim, 7);
}

TEST_F(NetReplicationTest, TheLevelsRateSpacesTheServersSendsAndHostServicesAnswerAsScripted) {
  serverLevel.SetReplicationFreq(10.0f, 10.0f);
  // At 0.02 s a frame, several frames fall between two sends at 10 per second.
  engine::FrameLoop().SetStep(0.02);
  auto* player = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 0, "Player"));
  Step();
  NetReplicated* copy = CopyOn(0, player->GetNetID());
  ASSERT_NE(copy, nullptr);
  player->nState = 5;
  Step();
  EXPECT_EQ(copy->nState, 0) << "0.1 s between sends at 10 per second";
  // Five more frames bring the time since the first send to 0.12 s, past the 0.1 s interval.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(copy->nState, 5);
  EXPECT_GE(clients[0].GetTimeSinceServerData(), 0.0);

  CNetHost& host = server().Host();
  EXPECT_FALSE(host.IsRankedGame());
  EXPECT_TRUE(host.OpenSession("Yard", 10001, ""));
  host.SetOpenSessionAnswer(false);
  EXPECT_FALSE(host.OpenSession("Yard", 10001, ""));
  host.SetSessionMap(1, "Quarry", 7);
  host.EndSession();
  // The refused OpenSession is recorded like the accepted one, while setting the answer and asking
  // for a ranked game leave no entry.
  EXPECT_EQ(host.GetCalls(), (std::vector<std::string>{"OpenSession Yard 10001", "OpenSession Yard 10001",
                                                       "SetSessionMap 1 Quarry 7", "EndSession"}));
  // A message to a set of owners reaches those and no others.
  ASSERT_TRUE(server().MessageNew(player, 9));
  // Owner 2 is the client at index 1.
  EXPECT_TRUE(server().SendToOwners({2}));
  Step();
  EXPECT_EQ(CopyOn(0, player->GetNetID())->messages, 0);
  EXPECT_EQ(CopyOn(1, player->GetNetID())->messages, 1);
}

// A hostile or broken server names the class of every copy; the client makes
// only what the game lists for network creation, and never a game.
TEST(NetReplicationForgeryTest, ACopyIsMadeOnlyOfAListedClassThatIsNotAGame) {
  engine::ResetEngine();
  net::AllowCreatedClass(&NetReplicated::s_RTTI);
  // The game class is put on the list on purpose: being listed must not be enough for it.
  net::AllowCreatedClass(&TestGame::s_RTTI);
  CInProcessNetwork network;
  // A bare transport plays the server, so the test writes the frames itself and can put any class
  // name in them.
  std::unique_ptr<CInProcessTransport> forger = network.Listen("forger");
  std::unique_ptr<CInProcessTransport> link = network.Connect("forger");
  CNetSession client;
  LevelProbe level;
  ASSERT_TRUE(client.StartClient(link.get()));
  client.SetReplicationLevel(&level);
  std::vector<SNetEvent> events;
  // The client's connection shows up as the first event, which gives the number to send to.
  forger->Poll(events);
  ASSERT_FALSE(events.empty());
  const int connection = events.front().connection;

  struct Case {
    const char* className;
    bool made;
  };
  const Case cases[] = {{"NetReplicatedProbe", true}, {"TestBase", false}, {"TestDerived", false},
                        {"TestGame", false},          {"NoSuchClass", false}, {"", false}};
  int netId = 10;
  for (const Case& c : cases) {
    CNetMessageWriter frame;
    frame.WriteUInt8(3);  // created
    // Each case takes a new id, 11 to 16, so a copy from an earlier case cannot be found by
    // mistake.
    frame.WriteInt32(++netId);
    frame.WriteInt32(0);
    frame.WriteText(c.className);
    frame.WriteText("Forged");
    ASSERT_TRUE(forger->Send(connection, frame.GetBytes().data(), frame.GetSize()));
    // The count also catches an object that was made but never registered under its net id.
    const size_t before = engine::ObjectManager().GetObjects().size();
    client.Pump();
    EXPECT_EQ(client.FindObjectByNetID(netId) != nullptr, c.made) << c.className;
    EXPECT_EQ(engine::ObjectManager().GetObjects().size(), before + (c.made ? 1 : 0)) << c.className;
  }
  client.Stop();
  engine::ResetEngine();
}

TEST(NetReplicationEnetTest, CreationAndFieldsCrossRealSockets) {
  engine::ResetEngine();
  net::AllowCreatedClass(&NetReplicated::s_RTTI);
  // Port 0 lets the system choose a free port, which the client then asks the transport for.
  std::unique_ptr<CEnetTransport> serverLink = CEnetTransport::Listen(0, 4);
  ASSERT_NE(serverLink, nullptr);
  std::unique_ptr<CEnetTransport> clientLink = CEnetTransport::Connect(serverLink->GetPort());
  ASSERT_NE(clientLink, nullptr);
  LevelProbe serverLevel;
  LevelProbe clientLevel;
  {
    CNetSession client;
    client.SetReplicationLevel(&clientLevel);
    ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
    ASSERT_TRUE(client.StartClient(clientLink.get()));
    // Real sockets deliver in their own time, so this repeats until the condition holds instead of
    // counting rounds. The limit of 5000 turns a lost message into a failure rather than a hang.
    const auto pumpUntil = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 5000; ++i) {
        engine::Network().Pump();
        // The server is not attached to the frame loop in this test, so sending needs its own
        // call.
        engine::Network().Replicate();
        client.Pump();
        if (done()) return true;
      }
      return false;
    };
    // Owner 1 has to exist before an object is created for it.
    ASSERT_TRUE(pumpUntil([&] { return client.GetLocalOwnerID() == 1; }));
    auto* player = dynamic_cast<NetReplicated*>(serverLevel.CreateObjectNet(&NetReplicated::s_RTTI, 1, "Player"));
    ASSERT_NE(player, nullptr);
    player->nState = 12;
    // The copy may exist before its fields arrive, so the wait is for the value as well. 12 lies
    // within the registered range and is not clamped.
    ASSERT_TRUE(pumpUntil([&] {
      auto* copy = dynamic_cast<NetReplicated*>(client.FindObjectByNetID(player->GetNetID()));
      return copy && copy->nState == 12;
    }));
    client.Stop();
  }
  engine::ResetEngine();
}

}  // namespace
}  // namespace engine_test
