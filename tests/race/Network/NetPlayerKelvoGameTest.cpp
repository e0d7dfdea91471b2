// The race game's own network players on a booted network race: the quarry
// track served by an in-process server, with client machines that join it.

#include <gtest/gtest.h>

#include "platform/filesystem/crash_log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "race/Game/RaceResultsReport.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Quad/RaceCarNet.h"
#include "race/RaceCar/RespawnReason.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "tests/race/Network/NetPlayerKelvoFixture.h"
#include "tests/race/Network/DedicatedRunningInfo.h"
#include "tests/race/Modules/ModuleTestClasses.h"

namespace kelvo_test {
namespace {

int CountOf(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class NetPlayerKelvoGameTest : public NetPlayerKelvoFixture {
 protected:
  static NetPlayerKelvo* Kelvo(INetPlayer* player) { return dynamic_cast<NetPlayerKelvo*>(player); }
  NetPlayerKelvo* PlayerOf(Client* machine, int owner) {
    const auto find = [owner] { return Kelvo(session::FindNetPlayerByOwnerID(owner)); };
    return machine ? On(*machine, find) : find();
  }
  // The lobby's default choice, made on the owner's machine.
  void ChooseVehicle(Client& owner) {
    On(owner, [] { CurrentRaceMode()->SelectDefaultVehicle(session::GetLocalPlayer()); });
  }
  // Two clients join the booted server, take the lobby's default quads and
  // the race starts on every machine; the clients in joining order.
  // Quarry booted as a server whose stored rules end the race after `limit`
  // seconds; null when the level does not boot.
  GameModeKelvoSimpleRaceMultiplayer* BootTimedQuarry(int limit) {
    timedRules.emplace(4, -1.0f, limit, "Quarry");
    SetRunningServerInfo(&*timedRules);
    return BootQuarry();
  }
  std::optional<DedicatedRunningInfo> timedRules;
  std::pair<Client*, Client*> RaceTwoClients(GameModeKelvoSimpleRaceMultiplayer* server) {
    Client& a = Join();
    Client& b = Join();
    ChooseVehicle(a);
    ChooseVehicle(b);
    Frames(10);
    StartRaceEverywhere(server);
    Frames(30);
    return {&a, &b};
  }
  // Sends a message on the player object from the machine, as a forging
  // peer could.
  void Forge(Client& from, NetPlayerKelvo* player, int type, float value) {
    On(from, [&] {
      CNetSession& net = engine::Network();
      ASSERT_TRUE(net.MessageNew(player, type));
      net.GetMessageWriter().WriteFloat(value);
      net.SendToServer();
    });
  }
};

TEST_F(NetPlayerKelvoGameTest, AClientsSetupBuildsTheCarOnTheServerThenOnTheOtherClient) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& a = Join();
  Client& b = Join();
  NetPlayerKelvo* local = PlayerOf(&a, 1);
  ASSERT_NE(local, nullptr) << "the race's players are the game's own";
  ChooseVehicle(a);
  Frames(10);

  NetPlayerKelvo* onServer = PlayerOf(nullptr, 1);
  ASSERT_NE(onServer, nullptr);
  EXPECT_EQ(onServer->m_CarCreationStatus, NetPlayerKelvo::kCarCreated);
  ASSERT_NE(onServer->GetCar(), nullptr);
  EXPECT_TRUE(CurrentRaceMode()->HasRacer(onServer->GetCar()));
  NetPlayerKelvo* onB = PlayerOf(&b, 1);
  ASSERT_NE(onB, nullptr);
  EXPECT_EQ(onB->m_CarCreationStatus, NetPlayerKelvo::kCarCreated);
  EXPECT_NE(onB->GetCar(), nullptr) << "the other client builds its copy once the server built the car";
  EXPECT_NE(local->GetCar(), nullptr);
  EXPECT_EQ(On(a, [] { return CurrentRaceMode()->GetLocalRacer(); }), local->GetCar());
  // The same quad on every machine.
  EXPECT_EQ(onB->m_CarInfo->m_Setup.parts.size(), onServer->m_CarInfo->m_Setup.parts.size());
  for (size_t i = 0; i < onServer->m_CarInfo->m_Setup.parts.size(); ++i) {
    EXPECT_EQ(onB->m_CarInfo->m_Setup.parts[i].partIndex, onServer->m_CarInfo->m_Setup.parts[i].partIndex) << i;
    EXPECT_EQ(onB->m_CarInfo->m_Setup.parts[i].color, onServer->m_CarInfo->m_Setup.parts[i].color) << i;
  }
}

// B joins once A's quad exists: the server's first word on A's player
// announces A's acquisition and the built car in the same values, and B
// takes both.
TEST_F(NetPlayerKelvoGameTest, ALateJoinerBuildsTheQuadOfAPlayerWhoseCarAlreadyExists) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& a = Join();
  ChooseVehicle(a);
  Frames(10);
  NetPlayerKelvo* onServer = PlayerOf(nullptr, 1);
  ASSERT_NE(onServer, nullptr);
  ASSERT_EQ(onServer->m_CarCreationStatus, NetPlayerKelvo::kCarCreated);

  Client& b = Join();
  Frames(10);
  NetPlayerKelvo* onB = PlayerOf(&b, 1);
  ASSERT_NE(onB, nullptr);
  EXPECT_EQ(onB->m_CarCreationStatus, NetPlayerKelvo::kCarCreated);
  EXPECT_EQ(onB->m_ReplSelectedCarType, onServer->m_ReplSelectedCarType);
  ASSERT_NE(onB->GetCar(), nullptr) << "the late joiner builds the earlier player's quad";
  EXPECT_TRUE(On(b, [&] { return CurrentRaceMode()->HasRacer(onB->GetCar()); }));
  // A's own machine is untouched by B's arrival.
  EXPECT_NE(PlayerOf(&a, 1)->GetCar(), nullptr);
}

// Nobody has chosen: once the races prepare, each waiting player gets the
// default quad, whether or not the menus offer the vehicle-select screen
// (which picks the player's car, not the race's vehicle: a lobby waiting
// for it would never start). The client waits for the server's answer to
// its choice instead of leaving, and a player with a racer stays in the
// race rather than watching.
class NetPlayerKelvoDefaultVehicleTest : public NetPlayerKelvoGameTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    g_GameMenuModules.mainMenuModule = nullptr;
    NetPlayerKelvoGameTest::TearDown();
  }
};

TEST_P(NetPlayerKelvoDefaultVehicleTest, EveryWaitingPlayerRacesTheDefaultQuadOnEveryMachine) {
  const bool screenOffered = GetParam();
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  if (screenOffered) {
    auto* menu = dynamic_cast<TestMenuLevel*>(engine::ObjectManager().CreateObject(&TestMenuLevel::s_RTTI, "Menu"));
    ASSERT_NE(menu, nullptr);
    menu->screens = {{GameModeKelvo::kSelectVehicleLayout, 36}};
    g_GameMenuModules.mainMenuModule = menu;
  }
  // The clients' modes run their game flow, which looks after the local player.
  prepareClientLevel = [](Client& client) { client.level->DriveGameFlow(&client.session); };
  Client& a = Join();
  Client& b = Join();
  PrepareEverywhere(server);
  Frames(60);
  ASSERT_NE(g_pBrimelGame, nullptr);
  EXPECT_NE(g_pBrimelGame->GetNetErrorCode(), 9) << "a client waiting for the server's answer has not timed out";
  for (auto [machine, owner] : {std::pair{&a, 1}, std::pair{&b, 2}}) {
    const int state = On(*machine, [] { return session::GetLocalPlayer()->GetPlayerState(); });
    EXPECT_EQ(state, race_net::kStateWaiting) << owner;
    for (Client* where : {static_cast<Client*>(nullptr), &a, &b}) {
      NetPlayerKelvo* player = PlayerOf(where, owner);
      ASSERT_NE(player, nullptr) << owner;
      EXPECT_NE(player->GetCar(), nullptr)
          << owner << " seen by " << (where ? "a client" : "the server") << (screenOffered ? ", screen offered" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, NetPlayerKelvoDefaultVehicleTest, ::testing::Bool());

TEST_F(NetPlayerKelvoGameTest, AShortSetupSendsZeroBeyondItsPartsAndTheServerChecksWhatItTakes) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& a = Join();
  NetPlayerKelvo* local = PlayerOf(&a, 1);
  ASSERT_NE(local, nullptr);
  CarInfo vehicle;
  vehicle.m_Setup.parts.resize(3);
  // Colours without alpha; a paint job the garage does not have.
  vehicle.m_Setup.parts[0] = {1, 0x00123456u};
  vehicle.m_Setup.parts[1] = {2, 0x00FF0000u};
  vehicle.m_Setup.parts[2] = {0, 0x000000FFu};
  vehicle.m_Setup.paintJob = 1000;
  On(a, [&] { local->SetVehicleSetup(&vehicle); });
  Frames(10);

  NetPlayerKelvo* onServer = PlayerOf(nullptr, 1);
  ASSERT_NE(onServer, nullptr);
  ASSERT_EQ(onServer->m_CarCreationStatus, NetPlayerKelvo::kCarCreated);
  for (int i = 3; i < NetPlayerKelvo::kPartFields; ++i) EXPECT_EQ(onServer->m_ReplicatedCarPart[i], 0) << i;
  VehicleSetup received;
  received.parts.resize(3);
  for (size_t i = 0; i < 3; ++i) received.UnpackPart(static_cast<uint32_t>(onServer->m_ReplicatedCarPart[i]), i);
  EXPECT_EQ(received.parts[0].color, 0xFF123456u) << "entries round-trip with an opaque alpha";
  EXPECT_EQ(received.parts[1].color, 0xFFFF0000u);
  EXPECT_EQ(received.parts[1].partIndex, 2);
  EXPECT_EQ(received.parts[2].color, 0xFF0000FFu);
  EXPECT_EQ(onServer->m_ReplicatedSkin, 1000);
  EXPECT_EQ(onServer->m_CarInfo->m_Setup.paintJob, 0) << "a paint job outside the garage's list builds the first";
}

TEST_F(NetPlayerKelvoGameTest, TheOwnersRaceEventsApplyOnceElsewhereNeverEchoAndForgeriesChangeNothing) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& a = Join();
  Client& b = Join();
  ChooseVehicle(a);
  Frames(10);
  NetPlayerKelvo* onA = PlayerOf(&a, 1);
  NetPlayerKelvo* onServer = PlayerOf(nullptr, 1);
  NetPlayerKelvo* onB = PlayerOf(&b, 1);
  ASSERT_TRUE(onA && onA->GetCar() && onServer && onServer->GetCar() && onB && onB->GetCar());
  serverLog.clear();
  a.log.clear();

  // A finish time the owner claims before the server has its racer through
  // the finish by its own count is ignored, and reaches nobody.
  fs::crashlog::Capture crashLog;
  On(a, [&] { onA->GetCar()->SetFinishTime(41.65f); });
  Frames(4);
  EXPECT_FLOAT_EQ(onServer->GetCar()->GetFinishTime(), 0.0f);
  EXPECT_FLOAT_EQ(On(b, [&] { return onB->GetCar()->GetFinishTime(); }), 0.0f);
  EXPECT_EQ(CountOf(serverLog, "78 to 2"), 0);
  EXPECT_NE(crashLog.text().find("owner 1 sent a finish time before its racer finished here"), std::string::npos)
      << crashLog.text();

  // Once the server has it finished, the time its own race gave the racer
  // stands: an owner's time half a second away is ignored with a line, the
  // server passes its own time on, and corrects the owner, so that every
  // table shows the server's time.
  onServer->GetCar()->SetFinishTime(42.0f);
  a.log.clear();
  On(a, [&] { onA->GetCar()->SetFinishTime(42.5f); });
  Frames(4);
  EXPECT_FLOAT_EQ(onServer->GetCar()->GetFinishTime(), 42.0f);
  EXPECT_FLOAT_EQ(On(b, [&] { return onB->GetCar()->GetFinishTime(); }), 42.0f);
  EXPECT_EQ(CountOf(a.log, "78 to 0") + CountOf(a.log, "78 to 1"), 1) << "the owner tells the server once";
  EXPECT_EQ(CountOf(serverLog, "78 to 2"), 1) << "the server passes it on to the other client";
  EXPECT_EQ(CountOf(serverLog, "78 to 1"), 1) << "and corrects the owner once";
  EXPECT_FLOAT_EQ(On(a, [&] { return onA->GetCar()->GetFinishTime(); }), 42.0f);
  EXPECT_NE(crashLog.text().find("owner 1 sent the finish time 42.500 s, the server saw 42.000 s: ignored"),
            std::string::npos)
      << crashLog.text();
  // A time a frame from the server's is an honest clock's: no line, and the
  // server's time still stands; the owner's own time, the server's, is
  // never echoed back to it.
  const size_t seen = crashLog.text().size();
  On(a, [&] { onA->GetCar()->SetFinishTime(42.02f); });
  Frames(4);
  EXPECT_FLOAT_EQ(onServer->GetCar()->GetFinishTime(), 42.0f);
  EXPECT_FLOAT_EQ(On(b, [&] { return onB->GetCar()->GetFinishTime(); }), 42.0f);
  EXPECT_FLOAT_EQ(On(a, [&] { return onA->GetCar()->GetFinishTime(); }), 42.0f);
  EXPECT_EQ(crashLog.text().find("sent the finish time", seen), std::string::npos) << crashLog.text();
  serverLog.clear();
  On(a, [&] { onA->GetCar()->SetFinishTime(42.0f); });
  Frames(4);
  EXPECT_EQ(CountOf(serverLog, "78 to 2"), 1);
  EXPECT_EQ(CountOf(serverLog, "78 to 1"), 0) << "the server's own time is not sent back to its owner";

  // Another client's word on this player, and a value that is no number,
  // are refused by the server and reach nobody.
  serverLog.clear();
  Forge(b, onB, NetPlayerKelvo::kMsgEndRaceTime, 1.0f);
  Forge(a, onA, NetPlayerKelvo::kMsgEndRaceTime, std::numeric_limits<float>::quiet_NaN());
  Frames(4);
  EXPECT_FLOAT_EQ(onServer->GetCar()->GetFinishTime(), 42.0f);
  EXPECT_FLOAT_EQ(On(b, [&] { return onB->GetCar()->GetFinishTime(); }), 42.0f);
  EXPECT_EQ(CountOf(serverLog, "78 to 2"), 0);
}

// Two clients choose their quads in the lobby and the race starts: every
// machine has both quads as racers, and each owner's boost gauge crosses.
// In a network race a car's boost getters read its record, so the owner's
// record must carry the car's own gauge or the owner could never boost.
TEST_F(NetPlayerKelvoGameTest, TwoClientsQuadsReachTheStartOnEveryMachineAndTheOwnersBoostGaugeCrosses) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  const auto clients = RaceTwoClients(server);
  Client& a = *clients.first;
  Client& b = *clients.second;
  Client* machines[] = {nullptr, &a, &b};
  for (Client* machine : machines) {
    const std::string where = machine ? "a client" : "the server";
    const bool racing = machine ? On(*machine, [] { return CurrentRaceMode()->IsRacing(); }) : server->IsRacing();
    EXPECT_TRUE(racing) << where;
    for (int owner : {1, 2}) {
      NetPlayerKelvo* player = PlayerOf(machine, owner);
      ASSERT_NE(player, nullptr) << where << " " << owner;
      RaceCarNet* car = player->GetCar();
      ASSERT_NE(car, nullptr) << where << " has the quad of " << owner;
      const bool racer = machine ? On(*machine, [&] { return CurrentRaceMode()->HasRacer(car); })
                                 : server->HasRacer(car);
      EXPECT_TRUE(racer) << where << " " << owner;
    }
  }

  NetPlayerKelvo* onA = PlayerOf(&a, 1);
  NetPlayerKelvo* onB = PlayerOf(&b, 1);
  RaceCarNet* own = onA->GetCar();
  ASSERT_TRUE(own->m_ReplicatePhysics) << "the race placed the owner's quad";
  On(a, [&] {
    own->m_NitroCapacity = 2.0f;
    own->m_Nitro = 0.8f;
    own->m_PowerPlayLevel = 2;
  });
  Frames(10);
  EXPECT_NEAR(On(a, [&] { return own->GetNitroCapacity(); }), 2.0f, 0.07f) << "the owner reads its own gauge back";
  EXPECT_GT(On(a, [&] { return own->GetNitro(); }), 0.5f);
  EXPECT_EQ(On(a, [&] { return own->GetPowerPlayLevel(); }), 2);
  EXPECT_NEAR(On(b, [&] { return onB->GetCar()->GetNitroCapacity(); }), 2.0f, 0.07f) << "the copy shows the owner's";
  EXPECT_EQ(On(b, [&] { return onB->GetCar()->GetPowerPlayLevel(); }), 2);
  EXPECT_TRUE(onB->GetCar()->m_ReplicatePhysics) << "the copy takes the owner's ready flag";
}

TEST_F(NetPlayerKelvoGameTest, ACopyAsksForTheDriverEachSecondUntilAnsweredAndKeepsTheFirstAnswer) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& a = Join();
  Client& b = Join();
  ChooseVehicle(a);
  Frames(10);
  NetPlayerKelvo* onServer = PlayerOf(nullptr, 1);
  NetPlayerKelvo* onB = PlayerOf(&b, 1);
  ASSERT_TRUE(onServer && onB && onB->GetCar());
  EXPECT_EQ(onB->GetDriverIndex(), onServer->GetDriverIndex()) << "the copy asked as it built the car";

  // While the server knows no driver it drops the inquiries, and the copy
  // keeps asking once a second.
  const int known = onServer->GetDriverIndex();
  onServer->m_DriverIndex = -1;
  onB->m_DriverIndex = -1;
  b.log.clear();
  On(b, [&] { onB->SendInquiryRepeatedly(); });
  Frames(3 * 60 + 30);
  EXPECT_EQ(onB->GetDriverIndex(), -1);
  EXPECT_EQ(CountOf(b.log, "102 to 1"), 4) << "at once, then after 1, 2 and 3 s";

  onServer->m_DriverIndex = known;
  Frames(70);
  EXPECT_EQ(onB->GetDriverIndex(), known);
  b.log.clear();
  Frames(3 * 60);
  EXPECT_EQ(CountOf(b.log, "102 to 1"), 0) << "an answered copy stops asking";

  // A later answer does not overwrite the known driver.
  CNetSession& net = engine::Network();
  ASSERT_TRUE(net.MessageNew(onServer, NetPlayerKelvo::kMsgDriverIndex));
  net.GetMessageWriter().WriteInt32(known + 1);
  net.SendToAll();
  onServer->m_DriverIndex = known + 1;
  Frames(4);
  EXPECT_EQ(onB->GetDriverIndex(), known);
  (void)a;
}

TEST_F(NetPlayerKelvoGameTest, TheServersLobbyCountdownRunsOnEveryMachineAndRunsOutAtFiveSeconds) {
  ASSERT_NE(BootQuarry(), nullptr);
  Client& a = Join();
  NetPlayerKelvo* onServer = PlayerOf(nullptr, 1);
  NetPlayerKelvo* onA = PlayerOf(&a, 1);
  ASSERT_TRUE(onServer && onA);
  EXPECT_FALSE(onServer->StartsRaceAtOnce()) << "the host's start waits for the lobby";
  onServer->StartLobbyCountdown();
  EXPECT_EQ(onServer->m_ShownCountdown, 6);
  std::vector<int> shown;
  std::vector<int> shownOnA;
  for (int frame = 1; frame <= 5 * 60 - 6; ++frame) {
    Frames(1);
    if (shown.empty() || shown.back() != onServer->m_ShownCountdown) shown.push_back(onServer->m_ShownCountdown);
    const int onClient = On(a, [&] { return onA->m_ShownCountdown; });
    if (shownOnA.empty() || shownOnA.back() != onClient) shownOnA.push_back(onClient);
  }
  EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_FALSE(onServer->StartsRaceAtOnce());
  EXPECT_TRUE(On(a, [&] { return onA->IsLobbyCountdownRunning(); })) << "the client follows the server's countdown";
  EXPECT_EQ(shownOnA.back(), 1);
  Frames(12);
  EXPECT_TRUE(onServer->StartsRaceAtOnce()) << "from 5 s the countdown has run out";
  EXPECT_EQ(onServer->m_ShownCountdown, 0);
  onServer->StopLobbyCountdown();
  Frames(3);
  EXPECT_FALSE(On(a, [&] { return onA->IsLobbyCountdownRunning(); }));
}

TEST(NetPlayerKelvoCountdownTest, TheLobbyShowsSixDownToOneAsTheSecondsPass) {
  const struct {
    float value;
    int shown;
  } cases[] = {{0.0f, 6}, {0.5f, 5}, {1.0f, 5}, {1.5f, 4}, {2.5f, 3}, {3.5f, 2}, {4.5f, 1}, {4.99f, 1}};
  for (const auto& c : cases) EXPECT_EQ(NetPlayerKelvo::CountdownNumber(c.value), c.shown) << c.value;
}

// A dedicated server has no player of its own whose lobby would end the
// preparation: it ends it itself once its players are ready, and the
// countdown reaches every machine without anybody calling for it.
TEST_F(NetPlayerKelvoGameTest, ADedicatedServerEndsThePreparationItselfOnceItsPlayersAreReady) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootTimedQuarry(INetServerRunningInfo::kUnset);
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  Client& b = Join();
  for (auto& client : clients) On(*client, [] { CurrentRaceMode()->StartPreparing(); });
  Frames(4 * 60);
  EXPECT_EQ(server->GetRaceState(), race_mode::kPreparing) << "nobody has chosen a quad yet";
  ChooseVehicle(a);
  ChooseVehicle(b);
  RunUntil([&] { return server->GetRaceState() >= race_mode::kFinalCountdown; }, 20 * 60);
  EXPECT_GE(server->GetRaceState(), race_mode::kFinalCountdown);
  Frames(30);
  for (Client* machine : {&a, &b}) {
    EXPECT_GE(On(*machine, [] { return CurrentRaceMode()->GetRaceState(); }), race_mode::kCountdown);
  }
}

// An owner putting its quad back on the track is one respawn in every
// machine's standings, though only the machine whose camera follows that
// quad puts the copy back itself.
TEST_F(NetPlayerKelvoGameTest, AnOwnersRespawnCountsOnceOnEveryMachine) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  const auto clients = RaceTwoClients(server);
  Client& a = *clients.first;
  Client& b = *clients.second;
  ASSERT_TRUE(server->IsRacing());
  RaceCarNet* own = PlayerOf(&a, 1)->GetCar();
  ASSERT_NE(own, nullptr);
  On(a, [&] { own->Respawn(kRespawnReason_USER, false, false); });
  Frames(3 * 60);
  Client* machines[] = {nullptr, &a, &b};
  for (Client* machine : machines) {
    const std::string where = machine ? "a client" : "the server";
    RaceCarNet* car = PlayerOf(machine, 1)->GetCar();
    ASSERT_NE(car, nullptr) << where;
    const int count = machine ? On(*machine, [&] { return car->GetRespawnCount(); }) : car->GetRespawnCount();
    EXPECT_EQ(count, 1) << where;
    RaceCarNet* other = PlayerOf(machine, 2)->GetCar();
    ASSERT_NE(other, nullptr) << where;
    const int others = machine ? On(*machine, [&] { return other->GetRespawnCount(); }) : other->GetRespawnCount();
    EXPECT_EQ(others, 0) << where << ": the other quad never went back";
  }
}

struct TimeLimitCase {
  int limit;
  bool ends;
};

class NetPlayerKelvoTimeLimitTest : public NetPlayerKelvoGameTest, public ::testing::WithParamInterface<TimeLimitCase> {};

// The server's time limit ends the race on every machine, nobody having
// finished a lap, and every machine shows the same standings with both
// players; the settings' own "not set" (one above the unset marker) must not
// end the race the moment it starts.
TEST_P(NetPlayerKelvoTimeLimitTest, TheServersTimeLimitEndsTheRaceAndEveryMachineShowsTheSameResults) {
  const auto [limit, ends] = GetParam();
  GameModeKelvoSimpleRaceMultiplayer* server = BootTimedQuarry(limit);
  ASSERT_NE(server, nullptr);
  const auto clients = RaceTwoClients(server);
  Client& a = *clients.first;
  Client& b = *clients.second;
  ASSERT_TRUE(server->IsRacing());
  // The limit counts from the start: the lobby before it takes nothing.
  const int raced = ends ? limit : 4;
  Frames((raced - 1) * 60);
  EXPECT_FALSE(server->IsRaceFinished()) << "a second before the limit";
  Frames(2 * 60);
  EXPECT_EQ(server->IsRaceFinished(), ends);
  if (!ends) return;
  Frames(30);
  const std::string onServer = race_results::FormatResults(*server);
  EXPECT_NE(onServer.find(", 2 racers\n"), std::string::npos) << onServer;
  for (int owner : {1, 2}) {
    const std::string nick = ScriptWideToAnsi(PlayerOf(nullptr, owner)->GetNick());
    EXPECT_NE(onServer.find(nick), std::string::npos) << nick << "\n" << onServer;
  }
  for (Client* machine : {&a, &b}) {
    EXPECT_TRUE(On(*machine, [] { return CurrentRaceMode()->IsRaceFinished(); }));
    EXPECT_EQ(On(*machine, [] { return race_results::FormatResults(*CurrentRaceMode()); }), onServer);
  }
}

// The limit is the race's own: a lobby that kept the players longer than it
// takes nothing from the race, which still runs its whole span.
TEST_F(NetPlayerKelvoGameTest, TheTimeLimitCountsFromTheRaceStartNotFromTheLevelsStart) {
  constexpr int kLimit = 4;
  GameModeKelvoSimpleRaceMultiplayer* server = BootTimedQuarry(kLimit);
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  Client& b = Join();
  Frames((kLimit + 2) * 60);
  ChooseVehicle(a);
  ChooseVehicle(b);
  Frames(10);
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  const double started = server->GetTime();
  RunUntil([&] { return server->IsRaceFinished(); }, (kLimit + 2) * 60);
  ASSERT_TRUE(server->IsRaceFinished());
  const double raced = server->GetTime() - started;
  EXPECT_GE(raced, kLimit - 0.05) << "the race ended early";
  EXPECT_LE(raced, kLimit + 0.5);
}

// A respawn the owner starts just before the limit ends the race lands after
// the end: it still counts once, and on every machine alike.
TEST_F(NetPlayerKelvoGameTest, ARespawnCutShortByTheTimeLimitCountsOnEveryMachine) {
  constexpr float kLimit = 9.0f;
  GameModeKelvoSimpleRaceMultiplayer* server = BootTimedQuarry(static_cast<int>(kLimit));
  ASSERT_NE(server, nullptr);
  const auto clients = RaceTwoClients(server);
  ASSERT_TRUE(server->IsRacing());
  const auto* started = dynamic_cast<const CRTTIFieldFloat*>(server->GetRTTI()->FindField("m_GameStartTime"));
  ASSERT_NE(started, nullptr);
  const auto timeLeft = [&] { return kLimit - (static_cast<float>(server->GetTime()) - started->GetValue(server)); };
  while (timeLeft() > 0.25f && !server->IsRaceFinished()) Frames(1);
  ASSERT_FALSE(server->IsRaceFinished());
  RaceCarNet* own = PlayerOf(clients.first, 1)->GetCar();
  ASSERT_NE(own, nullptr);
  On(*clients.first, [&] { own->Respawn(kRespawnReason_USER, false, false); });
  Frames(60);
  ASSERT_TRUE(server->IsRaceFinished());
  const std::string onServer = race_results::FormatResults(*server);
  EXPECT_EQ(PlayerOf(nullptr, 1)->GetCar()->GetRespawnCount(), 1) << onServer;
  for (Client* machine : {clients.first, clients.second}) {
    EXPECT_EQ(On(*machine, [] { return race_results::FormatResults(*CurrentRaceMode()); }), onServer);
  }
}

// Owners report their finish times by their own clocks, and two can be
// equal; every machine lists its racers in its own order, yet all must rank
// such a tie alike.
TEST_F(NetPlayerKelvoGameTest, EqualFinishTimesRankByOwnerOnEveryMachine) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootTimedQuarry(9);
  ASSERT_NE(server, nullptr);
  const auto clients = RaceTwoClients(server);
  for (int frames = 0; frames < 10 * 60 && !server->IsRaceFinished(); ++frames) Frames(1);
  ASSERT_TRUE(server->IsRaceFinished());
  Frames(30);
  Client* machines[] = {nullptr, clients.first, clients.second};
  std::vector<std::string> tables;
  for (size_t i = 0; i < std::size(machines); ++i) {
    Client* machine = machines[i];
    const auto tie = [&] {
      // Lists ranked differently a moment before, as clocks apart give.
      const float ahead = i % 2 ? 3.9f : 4.1f;
      PlayerOf(machine, 1)->GetCar()->SetFinishTimeLocal(ahead);
      PlayerOf(machine, 2)->GetCar()->SetFinishTimeLocal(4.0f);
      CurrentRaceMode()->UpdatePlaces(false);
      PlayerOf(machine, 1)->GetCar()->SetFinishTimeLocal(4.0f);
      CurrentRaceMode()->UpdatePlaces(false);
      return race_results::FormatResults(*CurrentRaceMode());
    };
    tables.push_back(machine ? On(*machine, tie) : tie());
  }
  const std::string first = ScriptWideToAnsi(PlayerOf(nullptr, 1)->GetNick());
  EXPECT_EQ(tables[0].find("    1  " + first), tables[0].find("    1  ")) << tables[0];
  EXPECT_EQ(tables[1], tables[0]);
  EXPECT_EQ(tables[2], tables[0]);
}

INSTANTIATE_TEST_SUITE_P(Limits, NetPlayerKelvoTimeLimitTest,
                         ::testing::Values(TimeLimitCase{9, true}, TimeLimitCase{INetServerRunningInfo::kUnset + 1, false}));
}  // namespace
}  // namespace kelvo_test
