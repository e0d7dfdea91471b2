// The track's network zones between machines that load the same level file:
// the cut-scene zone the leading racer starts for everybody, the power play
// a client runs, and what a forging client's messages leave unchanged.

#include <gtest/gtest.h>

#include "NetRaceFixture.h"
#include "race/Track/Sensors/PowerPlaySensor.h"
#include "race/Track/Sensors/SmallSensors.h"

namespace kelvo_test {
namespace {

const vec3 kMovieSpot(0.0f, 0.0f, 0.0f);
const vec3 kShortcutSpot(20000.0f, 0.0f, 0.0f);
const vec3 kFarAway(-40000.0f, 0.0f, 0.0f);

class NetTrackZonesTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    clientsLoadLevelFile = true;
    extraLevelObjects =
        "\n!scale(v3)\n!ref(s, s)\n!float(s, f)\nobject(\"act_Wait\", \"Cut\")\nobject(\"act_Wait\", \"Show\")\n"
        "object(\"act_Wait\", \"After\")\n"
        "object(\"sensor_GlobalMovie\", \"Movie\") {\n  position([0, 0, 0])\n  scale([10, 10, 10])\n"
        "  ref(\"cOnEnter\", \"Cut\")\n  int(\"nOnEnterTimes\", 5)\n}\n"
        "object(\"sensor_PowerPlay\", \"Shortcut\") {\n  position([20000, 0, 0])\n  scale([10, 10, 10])\n"
        "  ref(\"m_PowerPlayActions\", \"Show\")\n  ref(\"m_PowerPlayPostActions\", \"After\")\n"
        "  float(\"m_CooldownTime\", 30)\n}\n";
  }

  // A server and two clients, every player with a racer far from the zones,
  // b's leading.
  void BootThreeMachines() {
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    a = &Join();
    b = &Join();
    ASSERT_NE(LocalOf(*a), nullptr);
    ASSERT_NE(LocalOf(*b), nullptr);
    GiveRacersEverywhere(server, 0.0f);
    SetProgress(OwnerOf(*a), 2000.0f);
    SetProgress(OwnerOf(*b), 3000.0f);
    for (int owner : {OwnerOf(*a), OwnerOf(*b)}) Place(owner, kFarAway);
  }
  int OwnerOf(Client& client) { return On(client, [] { return engine::Network().GetLocalOwnerID(); }); }
  // The owner's racer on every machine.
  template <typename F>
  void Everywhere(int owner, F&& f) {
    TestRaceNetPlayer* record = ServerRecordOf(owner);
    ASSERT_NE(record, nullptr);
    if (TestRacer* racer = dynamic_cast<TestRacer*>(record->vehicle)) f(racer);
    for (auto& client : clients) {
      if (TestRacer* racer = RacerOf(*client, owner)) On(*client, [&] { f(racer); });
    }
  }
  void SetProgress(int owner, float distance) {
    Everywhere(owner, [&](TestRacer* racer) { racer->controller.distance = distance; });
  }
  void Place(int owner, const vec3& spot) {
    Everywhere(owner, [&](TestRacer* racer) { racer->SetWorldPosition(spot); });
  }
  template <typename T>
  T* Named(const char* name) {
    return dynamic_cast<T*>(server->GetLevel()->GetObjectByName(name));
  }
  template <typename T>
  T* Named(Client& client, const char* name) {
    return dynamic_cast<T*>(client.level->GetObjectByName(name));
  }
  // Sends a message of the type on the client's copy of the zone, as a
  // client of our own could, with the owner id it likes.
  void Forge(Client& client, IGSObject* zone, int type, const int* owner) {
    On(client, [&] {
      ASSERT_TRUE(zone->MessageNew(type));
      if (owner) engine::Network().GetMessageWriter().WriteInt32(*owner);
      engine::Network().SendToServer();
    });
    Frames(3);
  }
  // The enter budget each machine's copy of the cut-scene zone has left.
  std::vector<int> MovieBudgets() {
    std::vector<int> left = {Named<sensor_GlobalMovie>("Movie")->nOnEnterTimes};
    for (auto& client : clients) left.push_back(Named<sensor_GlobalMovie>(*client, "Movie")->nOnEnterTimes);
    return left;
  }
  std::vector<int> RunCounts() {
    std::vector<int> runs = {Named<sensor_PowerPlay>("Shortcut")->GetRunCount()};
    for (auto& client : clients) runs.push_back(Named<sensor_PowerPlay>(*client, "Shortcut")->GetRunCount());
    return runs;
  }

  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  Client* a = nullptr;
  Client* b = nullptr;
};

TEST_F(NetTrackZonesTest, EveryMachineGivesTheLevelFilesZonesTheSameIds) {
  BootThreeMachines();
  for (const char* name : {"Movie", "Shortcut"}) {
    const int id = Named<IGSObject>(name)->GetNetID();
    EXPECT_GE(id, CNetSession::kLevelNetIdBase) << name;
    EXPECT_EQ(Named<IGSObject>(*a, name)->GetNetID(), id) << name;
    EXPECT_EQ(Named<IGSObject>(*b, name)->GetNetID(), id) << name;
  }
}

TEST_F(NetTrackZonesTest, TheLeadersEnterRunsTheCutSceneOnceOnEveryMachineAndForgeriesChangeNothing) {
  BootThreeMachines();
  auto* onServer = Named<sensor_GlobalMovie>("Movie");
  auto* onA = Named<sensor_GlobalMovie>(*a, "Movie");
  ASSERT_NE(onServer, nullptr);
  ASSERT_NE(onA, nullptr);
  // A client whose racer does not lead: its enter sends nothing, and the
  // same message forged reaches nobody.
  On(*a, [&] { onA->FireEnter(nullptr); });
  Frames(3);
  Forge(*a, onA, sensor_GlobalMovie::kMovieMessage, nullptr);
  EXPECT_EQ(MovieBudgets(), (std::vector<int>{5, 5, 5}));

  // Client a takes the lead: its enter runs the list there, the server
  // takes it from the owner of the leader and passes it on.
  SetProgress(OwnerOf(*a), 9000.0f);
  On(*a, [&] { onA->FireEnter(nullptr); });
  Frames(3);
  EXPECT_EQ(MovieBudgets(), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(onServer->GetReceivedCount(), 1);
  EXPECT_EQ(onA->GetReceivedCount(), 0) << "the sender's own message never comes back";

  // The players entering later run nothing again on their machines.
  onServer->FireEnter(nullptr);
  On(*b, [&] { Named<sensor_GlobalMovie>(*b, "Movie")->FireEnter(nullptr); });
  Frames(3);
  EXPECT_EQ(MovieBudgets(), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(onServer->GetReceivedCount(), 0);

  // The leader's machine repeating its message: each accepted one runs the
  // list, but no machine stores more than one enter to skip.
  Forge(*a, onA, sensor_GlobalMovie::kMovieMessage, nullptr);
  Forge(*a, onA, sensor_GlobalMovie::kMovieMessage, nullptr);
  EXPECT_EQ(onServer->GetReceivedCount(), 1);
  EXPECT_EQ(On(*b, [&] { return Named<sensor_GlobalMovie>(*b, "Movie")->GetReceivedCount(); }), 1);
}

TEST_F(NetTrackZonesTest, AClientsPowerPlayRunsOnEveryMachineOnlyForTheSenderStandingInTheFreeZone) {
  BootThreeMachines();
  auto* onServer = Named<sensor_PowerPlay>("Shortcut");
  auto* onA = Named<sensor_PowerPlay>(*a, "Shortcut");
  ASSERT_NE(onServer, nullptr);
  ASSERT_NE(onA, nullptr);
  const int ownerB = OwnerOf(*b);
  Place(ownerB, kShortcutSpot);
  // Client a, outside, claims to speak for b, who stands in the zone: the
  // server goes by the connection, and a's racer is not there.
  Forge(*a, onA, sensor_PowerPlay::kActivationMessage, &ownerB);
  const int server0 = 0;
  Forge(*a, onA, sensor_PowerPlay::kActivationMessage, &server0);
  EXPECT_EQ(RunCounts(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(onServer->IsEnabled());

  // a drives in and runs the power play: its message reaches the server and
  // b, each running the zone once.
  Place(OwnerOf(*a), kShortcutSpot);
  On(*a, [&] {
    onA->Activate(nullptr, false);
    onA->SendActivation();
  });
  Frames(3);
  EXPECT_EQ(RunCounts(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(onServer->GetRunState(), sensor_PowerPlay::kActionsRunning);
  EXPECT_FALSE(onServer->IsEnabled());

  // While the run goes on the zone is not free: b standing in it and
  // sending gets nothing run anywhere.
  On(*b, [&] { Named<sensor_PowerPlay>(*b, "Shortcut")->SendActivation(); });
  Frames(3);
  EXPECT_EQ(RunCounts(), (std::vector<int>{1, 1, 1}));
}

// The same machines over UDP on the loopback address.
class NetTrackZonesEnetTest : public NetTrackZonesTest {
 protected:
  NetTrackZonesEnetTest() { overEnet = true; }
};

TEST_F(NetTrackZonesEnetTest, OverUdpTheServerRunsThePowerPlayForTheSendersConnectionNotThePayloadsOwner) {
  BootThreeMachines();
  const int ownerB = OwnerOf(*b);
  Place(ownerB, kShortcutSpot);
  // a, outside, speaks for b; then b, inside, sends for itself without
  // running the zone at home. Had the server trusted a's payload, b's own
  // message would find the zone taken and a would hear of b's run.
  Forge(*a, Named<sensor_PowerPlay>(*a, "Shortcut"), sensor_PowerPlay::kActivationMessage, &ownerB);
  Frames(20);
  On(*b, [&] { Named<sensor_PowerPlay>(*b, "Shortcut")->SendActivation(); });
  RunUntil([&] { return RunCounts()[1] > 0 || RunCounts()[2] > 0; }, 3000);
  Frames(20);
  EXPECT_EQ(RunCounts(), (std::vector<int>{1, 1, 0}));
}

}  // namespace
}  // namespace kelvo_test
