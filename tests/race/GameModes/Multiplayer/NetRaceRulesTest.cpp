// The network race's rules between machines: who may speak for a racer,
// the mutators and the map a client learns, the ping probing, the lobby's
// client list, the rotation flags, a silent server, players leaving and
// replicated states.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "NetRaceFixture.h"
#include "tests/race/Modules/SingleModuleTestClasses.h"
#include "platform/engine/media/sound_layer.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "tests/race/GameModes/ModeWidgetTestClasses.h"

namespace kelvo_test {
namespace {

// The tests share one pattern: boot the server into `server`, join clients, act on one machine and
// then look at the others or at serverLog. That log collects entries from SetUp onwards, so a test
// that counts messages from a certain point clears it there first.
class NetRaceRulesTest : public NetRaceFixture {
 protected:
  // Matches whole entries of the form "type to client", so "91 to 1" counts the messages of type
  // 91 sent to client 1.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(serverLog.begin(), serverLog.end(), entry));
  }
  // A client's message to the server through its copy of the mode.
  void SendFrom(Client& client, int type, std::initializer_list<int32_t> values) {
    // The values are written in the order given and nothing here compares them with the sender, so
    // a test can let a client name somebody else's racer. That leaves the refusal to the server's
    // handling of the message.
    On(client, [&] {
      GameModeKelvo* mode = CurrentRaceMode();
      ASSERT_TRUE(mode->OpenRaceMessage(type));
      CNetMessageWriter& out = engine::Network().GetMessageWriter();
      for (int32_t value : values) out.WriteInt32(value);
      // A feat carries its value and points after the owner and the kind.
      if (type == race_mode::kMsgBoostFeat) out.WriteFloat(12.5f), out.WriteInt32(100);
      engine::Network().SendToServer();
    });
    // The frames let the server take the message and pass it on before the caller reads the log or
    // the racers.
    Frames(2);
  }
  // Null when the owner has no record on the server, or has one without a vehicle.
  TestRacer* RacerOnServer(int owner) {
    TestRaceNetPlayer* record = ServerRecordOf(owner);
    return record ? dynamic_cast<TestRacer*>(record->vehicle) : nullptr;
  }
  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
};

TEST_F(NetRaceRulesTest, OnlyTheOwnerOfARacerSpeaksForItAndTheServerRelaysWhatItSaid) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  Client& b = Join();
  GiveRacersEverywhere(server, 0.0f);
  // Racer events (owner, event), feats (owner, kind, value, points) and
  // takedowns (first, second, flag) as A forges or tells them.
  const struct {
    int type;
    // In a takedown the first owner is the racer that struck and the second the one taken down.
    // {1, 2, 1} sent by A claims that A's racer took down B's, which is for B to say, so it is
    // dropped. {2, 1, 1} says that A's own racer was taken down, and B hears of it.
    std::initializer_list<int32_t> values;
    bool relayed;
  } cases[] = {
      {race_mode::kMsgRacerEvent, {2, 5}, false},
      {race_mode::kMsgRacerEvent, {1, 5}, true},
      {race_mode::kMsgBoostFeat, {2, 3}, false},
      {race_mode::kMsgBoostFeat, {1, 3}, true},
      // A takedown is told by the machine of the racer taken down.
      {race_mode::kMsgTakedown, {1, 2, 1}, false},
      {race_mode::kMsgTakedown, {2, 1, 1}, true},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the counts below are 1 or 0 and carry nothing over from the case
    // before.
    serverLog.clear();
    SendFrom(a, c.type, c.values);
    EXPECT_EQ(Count(std::to_string(c.type) + " to 2"), c.relayed ? 1 : 0) << c.type;
    EXPECT_EQ(Count(std::to_string(c.type) + " to 1"), 0) << "never back to the sender";
    // The refused takedown stands before the accepted one in the table because these checks want
    // racers without a mark; after the accepted one, A's racer on B has a crash pending.
    if (c.type == race_mode::kMsgTakedown && !c.relayed) {
      // A claimed B's racer was taken down by its own: nobody believed it.
      for (TestRacer* racer : {RacerOnServer(2), RacerOf(b, 2), RacerOnServer(1), RacerOf(b, 1)}) {
        ASSERT_NE(racer, nullptr);
        EXPECT_FALSE(racer->pendingCrash);
        EXPECT_TRUE(racer->takenDownBy.empty());
        EXPECT_TRUE(racer->tookDown.empty());
      }
    }
  }
  // The takedown A told of reached B: A's racer there was taken down by B's
  // and crashes, and B's racer knows it took it down.
  TestRacer* victim = RacerOf(b, 1);
  // Both racers are B's own copies, so the pointers compared below belong to the same machine.
  TestRacer* taker = RacerOf(b, 2);
  EXPECT_TRUE(victim->pendingCrash);
  EXPECT_EQ(victim->takenDownBy, (std::vector<IRaceModeRacer*>{taker}));
  EXPECT_EQ(taker->tookDown, (std::vector<IRaceModeRacer*>{victim}));
  EXPECT_FALSE(taker->pendingCrash);
}

TEST_F(NetRaceRulesTest, AClientMakesOnlyTheMutatorsAClientMayRunFromTheServersNames) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(a);
  const struct {
    const char* name;
    bool made;
  } cases[] = {{"FreeRace", false}, {"Base", false}, {"NoSuchThing", false}, {"", false},
               {"NoBoost", true}, {"ForceFPP", true}, {"NoBoost", false}};
  // Follows the number of mutators the client should have after each name: 0 through the first
  // four, 1 after NoBoost, 2 after ForceFPP, and still 2 after the second NoBoost, which it has
  // already.
  size_t expected = 0;
  for (const auto& c : cases) {
    // Opened outside On, so this is the server speaking, and the name goes to client 1 alone.
    ASSERT_TRUE(server->OpenRaceMessage(race_mode::kMsgMutator));
    engine::Network().GetMessageWriter().WriteText(c.name);
    engine::Network().SendToClient(1);
    Frames(2);
    expected += c.made ? 1 : 0;
    EXPECT_EQ(client->GetMutators().size(), expected) << c.name;
  }
  EXPECT_TRUE(On(a, [&] { return client->HasMutatorNamed("ForceFPP"); }));
  // Nothing of the refused names was left in the client's level either.
  EXPECT_EQ(a.level->GetObjectsOfClass(&MutatorBase::s_RTTI).size(), expected);
}

TEST_F(NetRaceRulesTest, AClientLearnsTheServersMutatorsInOrderOnceAndItsMap) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  for (CRTTI* record : std::initializer_list<CRTTI*>{&MutatorNoBoost::s_RTTI, &MutatorBoostMadness::s_RTTI,
                                                     &MutatorNoCollisions::s_RTTI}) {
    server->AddMutator(server->GetLevel()->CreateObject(record, true, nullptr));
  }
  Client& a = Join();
  GameModeKelvoSimpleRaceMultiplayer* client = ModeOf(a);
  // The client already has the second of the server's three mutators. It must keep its place at
  // the front, and the other two must follow in the server's order: BoostMadness, then NoBoost and
  // NoCollisions.
  On(a, [&] { client->AddMutator(a.level->CreateObject(&MutatorBoostMadness::s_RTTI, true, nullptr)); });
  // Cleared after the join, so the counts below cover just what StartPreparing brings about.
  serverLog.clear();
  On(a, [&] { client->StartPreparing(); });
  Frames(3);
  // Three messages for three mutators: the server sends BoostMadness as well, and it is the client
  // that drops the one it has.
  EXPECT_EQ(Count("91 to 1"), 3);
  EXPECT_EQ(Count("94 to 1"), 1);
  std::vector<std::string> names;
  for (MutatorBase* mutator : client->GetMutators()) names.push_back(mutator->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"BoostMadness", "NoBoost", "NoCollisions"}))
      << "the one it had is not made twice";
  EXPECT_EQ(client->GetMapPath(), server->GetMapPath());
}

TEST_F(NetRaceRulesTest, EventPointsGoByTheNetworkNameAndReachEveryClientFromTheServer) {
  // The points are kept once for the whole process and would otherwise carry over from an earlier
  // test.
  mutators::GetEventPoints() = mutators::EventPoints{};
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  server->AddMutator(server->GetLevel()->CreateObject(&MutatorEvent::s_RTTI, true, nullptr));
  Client& a = Join();
  Join();
  for (INetPlayer* player : session::GetPlayerList()) {
    // Named before the racers are handed out, because GiveRacers copies the nick into the racer.
    // The racers are renamed further down so that the two names differ and the test can tell which
    // one the points go by.
    Record(player)->nick = "rider" + std::to_string(session::OwnerOf(player));
  }
  Frames(3);
  GiveRacersEverywhere(server, 0.0f);
  // What the racers show differs from their players' names.
  for (IRaceModeRacer* racer : server->GetRacers()) racer->SetRacerName(L"shown " + racer->GetRacerName());
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  ASSERT_EQ(ModeOf(a)->GetMutators().size(), 1u) << "the client made the server's event mutator";
  EXPECT_FLOAT_EQ(server->GetNextLevelDelay(), 13.0f);
  EXPECT_FLOAT_EQ(ModeOf(a)->GetNextLevelDelay(), 13.0f);

  // Settles the places first, as the expected points are computed from them: place 0 gives 1000
  // and place 1 gives 900.
  server->UpdatePlaces(false);
  std::map<std::wstring, float> won;
  for (INetPlayer* player : session::GetPlayerList()) {
    if (IRaceModeRacer* vehicle = Record(player)->vehicle) {
      won[player->GetNick()] = 1000.0f - 100.0f * static_cast<float>(vehicle->GetPlace());
    }
  }
  ASSERT_EQ(won.size(), 2u) << "the two clients' players";
  serverLog.clear();
  server->EndRace();
  EXPECT_EQ(Count("100 to 1"), static_cast<int>(won.size())) << "one for each player with a vehicle";
  // Sorted because the order in which the names were entered does not matter here; the nicks they
  // are compared with come out of a std::map already in order.
  std::vector<std::wstring> keys = mutators::GetEventPoints().names;
  std::sort(keys.begin(), keys.end());
  std::vector<std::wstring> nicks;
  for (const auto& [nick, points] : won) nicks.push_back(nick);
  EXPECT_EQ(keys, nicks) << "keyed by the network players' names";
  // The points this process keeps are forgotten: what comes back is what the
  // clients took from the server's messages.
  mutators::GetEventPoints() = mutators::EventPoints{};
  // No frame has run since EndRace, so the messages were still on their way when the points were
  // cleared. What the client finds after these frames was put there by them.
  Frames(3);
  auto* event = dynamic_cast<MutatorEvent*>(ModeOf(a)->GetMutators().at(0));
  for (INetPlayer* player : session::GetPlayerList()) {
    if (!Record(player)->vehicle) continue;
    // The racer on A is a different object from the server's, and the owner id is what links the
    // two.
    TestRacer* onA = RacerOf(a, session::OwnerOf(player));
    ASSERT_NE(onA, nullptr);
    EXPECT_FLOAT_EQ(On(a, [&] { return event->GetTotalPoints(onA); }), won[player->GetNick()]);
    EXPECT_FLOAT_EQ(On(a, [&] { return event->GetStartPoints(onA); }), 0.0f);
  }
}

TEST(NetRaceMapNameTest, TheMapNameDropsEitherKindOfFolderAndOnlyARealExtension) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"Data\\Maps\\track_05.exp", "track_05"},
               {"Data/Maps/Quarry/track_05.lvl", "track_05"},
               {"unknown", "unknown"},
               {"Maps\\Dunes", "Dunes"}};
  for (const auto& c : cases) EXPECT_EQ(GameModeKelvoSimpleRaceMultiplayer::MapNameOfPath(c.path), c.name) << c.path;
}

TEST(NetRaceRotationTest, RotationIndicesGoIntoFiveBitGroupsWhereTheyFit) {
  std::vector<std::string> maps;
  // Forty names, so that some indices (32 to 39) do not fit into five bits, whose largest value is
  // 31.
  for (int i = 0; i < 40; ++i) maps.push_back("M" + std::to_string(i));
  const struct {
    std::vector<std::string> rotation;
    // The first map fills the lowest five bits and the next one the five above: M3 and M1 give 3 +
    // 1 * 32 = 35. A map that is skipped leaves no gap, so M2, M33, M4 give 2 + 4 * 32 = 130, and
    // a name not in the list is skipped in the same way. Eleven maps give 0 for the whole
    // rotation, not the first ten.
    uint64_t flags;
  } cases[] = {
      {{"M3", "M1"}, 3u | (1u << 5)},
      {{"M0", "M2"}, 2u},                       // index 0 is skipped, the next takes its place
      {{"M2", "M33", "M4"}, 2u | (4u << 5)},    // past five bits it would spill into the next group
      {{"Gone", "M31"}, 31u},
      {{"M1", "M1", "M1", "M1", "M1", "M1", "M1", "M1", "M1", "M1", "M1"}, 0u},  // eleven maps
  };
  for (const auto& c : cases) EXPECT_EQ(race_mode::EncodeMapRotation(c.rotation, maps), c.flags);
}

TEST_F(NetRaceRulesTest, TheServerSendsItsRotationFlagsToEveryClient) {
  g_pSettings = nullptr;
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_MultiplayerMaps = {"A", "Quarry", "Dunes", "Meadow"};
  g_pSettings->m_MapRotation = {"Meadow", "Quarry"};
  // Called once the lists are filled in, so that the flags come from them, and before the client
  // joins. Meadow has index 3 and Quarry index 1 in the map list, hence 3 + 32 = 35 on the client.
  server->InitServer();
  Client& a = Join();
  EXPECT_EQ(ModeOf(a)->m_ReplicatedMaplistFlags, 3u | (1u << 5));
}

TEST_F(NetRaceRulesTest, ProbingEndsOnGoodAnswersAndProbesAgainAfterSlowOrMissingOnesUntilSixtySeconds) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  // This client is pumped only when the test says.
  Client& a = Join(false);
  // With no frame loop to pump this client, its side of the join is done by hand: each Pump lets
  // it handle what has arrived, and the frames after it let the server answer.
  a.session.Pump();
  Frames(2);
  a.session.Pump();
  Frames(2);
  GiveRacersEverywhere(server, 0.0f);
  PrepareEverywhere(server);
  EXPECT_EQ(Count("105 to 1"), 1);
  // The answer comes 0.6 s later: too slow, probed again after 5 s.
  Seconds(0.6);
  a.session.Pump();
  // 0.6 s and 4.6 s make 5.2 s since the first probe, just past the 5 s at which the second one is
  // due.
  Seconds(4.6);
  EXPECT_EQ(Count("105 to 1"), 2);
  EXPECT_FALSE(server->IsPingProbingDone());
  // No answer at all: probed every 5 s, and given up at 60 s.
  Seconds(50.0);
  EXPECT_FALSE(server->IsPingProbingDone());
  EXPECT_GT(server->GetPingProbingTimeLeft(), 0);
  // The clock stood at 55.2 s, still short of the limit; ten seconds more take it to 65.2 s, past
  // the 60 s.
  Seconds(10.0);
  EXPECT_TRUE(server->IsPingProbingDone());
  // Probes go out at 0, 5, 10 and so on up to 55 s, which makes twelve; at 60 s the server gives
  // up and sends no further one.
  EXPECT_EQ(Count("105 to 1"), 12);
  EXPECT_EQ(server->GetPingProbingTimeLeft(), 0);
  EXPECT_GE(server->GetRaceState(), race_mode::kCountdown) << "the start went ahead";
}

TEST_F(NetRaceRulesTest, ClientsSeeTheServersProbingTimeLeftUntilProbingEnds) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  GiveRacersEverywhere(server, 0.0f);
  PrepareEverywhere(server);
  Seconds(1.0);
  // The client has had time to answer, but the answer is weighed at the next probe time, 5 s after
  // the first, so probing still counts as running after one second.
  ASSERT_FALSE(server->IsPingProbingDone());
  const int left = On(a, [&] { return ModeOf(a)->GetPingProbingTimeLeft(); });
  // About one of the 60 seconds is gone; the range allows for whole seconds and for the frames the
  // figure takes to arrive.
  EXPECT_GE(left, 57);
  EXPECT_LE(left, 59);
  // The client's figure is a replication behind at most.
  EXPECT_NEAR(left, server->GetPingProbingTimeLeft(), 1);
  // A quick answer ends probing at the next probe time.
  Seconds(6.0);
  ASSERT_TRUE(server->IsPingProbingDone());
  Frames(3);
  EXPECT_EQ(On(a, [&] { return ModeOf(a)->GetPingProbingTimeLeft(); }), 0);
}

TEST_F(NetRaceRulesTest, TheLobbyListReachesClientsWithTheHostLastAndEmptyRecordsSkipped) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  Join();
  // Player 1 gets a name and nothing else, so its entry shows what stands for missing values: -1
  // for the rank and the best time, 255 for the kind.
  ServerRecordOf(1)->nick = "Ann";
  ServerRecordOf(2)->nick = "Bob";
  ServerRecordOf(2)->m_ReplicatedRank = 3;
  ServerRecordOf(2)->bestOnMap = 41.5f;
  ServerRecordOf(2)->playerId = 0x100000002LL;
  // The test asks for nothing: the server has to send the list by itself within this time.
  Seconds(2.1);
  const std::vector<race_mode::ClientRecord>& list = ModeOf(a)->GetClientList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, L"Ann");
  EXPECT_EQ(list[0].rank, -1);
  EXPECT_EQ(list[0].bestTime, -1);
  EXPECT_EQ(list[0].kind, 255);
  EXPECT_EQ(list[1].name, L"Bob");
  EXPECT_EQ(list[1].rank, 3);
  // The best time travels in whole seconds with the fraction dropped, so 41.5 becomes 41.
  EXPECT_EQ(list[1].bestTime, 41);
  // This id needs 33 bits; cut to 32 it would arrive as 2.
  EXPECT_EQ(list[1].playerId, 0x100000002ULL);
}

TEST_F(NetRaceRulesTest, AClientWhoseServerFallsSilentForFiveSecondsReportsTheTimeOut) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Join();
  auto* game = dynamic_cast<BrimelGame*>(booted);
  ASSERT_NE(game, nullptr);
  // The code before the silence is kept for comparison, so the first check shows that 4.9 s change
  // nothing. With 0.3 s more the silence is 5.2 s long, past the five-second limit.
  const int before = game->GetNetErrorCode();
  // Whatever the server sends is lost on the way from now on.
  dynamic_cast<RecordingTransport*>(serverLink.get())->muted = true;
  Seconds(4.9);
  EXPECT_EQ(game->GetNetErrorCode(), before);
  Seconds(0.3);
  EXPECT_EQ(game->GetNetErrorCode(), 9);
}

TEST_F(NetRaceRulesTest, ARacerLeavingTheLastOneAloneEndsTheRaceUnlessTheLoneServerFileExists) {
  for (bool alone : {true, false}) {
    // The second pass needs a new game that boots without the file, so the fixture is taken down
    // and set up again within the test.
    if (!alone) {
      TearDown();
      SetUp();
    }
    if (alone) WriteDataFile("alone_mp.scr", "");
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    Join();
    // The reference stays good when the third player joins: the clients are held by pointer, so a
    // growing vector does not move them.
    Client& b = Join();
    // Given before the third player joins, who therefore has no vehicle and does not count as a
    // racer. When B leaves, one racer remains although two players are still connected.
    GiveRacersEverywhere(server, 0.0f);
    // A third player watches without a racer.
    Join();
    StartRaceEverywhere(server);
    ASSERT_TRUE(server->IsRacing());
    b.session.Stop();
    Frames(2);
    EXPECT_EQ(server->GetRacerCount(), 1);
    // With the file present the lone racer drives on. Without it the forced finish starts on B's
    // leaving, and half a second later the race is over.
    EXPECT_EQ(server->IsForcedFinishCountdownRunning(), !alone) << alone;
    Seconds(0.5);
    EXPECT_EQ(server->IsRaceFinished(), !alone) << alone;
    EXPECT_TRUE(race_mode::PlayersWhoLeft().empty()) << "only leavers before the start are listed";
  }
}

TEST_F(NetRaceRulesTest, APlayerLeavingBeforeTheStartWithTooFewLeftEndsTheGameAndIsListed) {
  // The list outlives a game, so names from an earlier test are removed before the exact
  // comparison below.
  race_mode::PlayersWhoLeft().clear();
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  // The menu module a server with a screen keeps.
  auto* menu = dynamic_cast<TestMainMenu*>(engine::ObjectManager().CreateObject(&TestMainMenu::s_RTTI, "Menu"));
  ASSERT_NE(menu, nullptr);
  // The module is reached through a global, which is cleared again at the end so that later tests
  // do not find this menu.
  g_GameMenuModules.mainMenuModule = menu;
  SingleTestLog().clear();
  Join();
  Client& b = Join();
  GiveRacersEverywhere(server, 0.0f);
  Record(session::FindNetPlayerByOwnerID(2))->nick = "leaver";
  Frames(2);
  // The case rests on the race not having started; in a running race a leaver is not listed and
  // the race ends instead of the game.
  ASSERT_EQ(server->GetRaceState(), race_mode::kPreparing);
  auto* module = dynamic_cast<BrimelModuleNet*>(server->GetLevel());
  ASSERT_NE(module, nullptr);
  ASSERT_FALSE(module->IsClosing());
  b.session.Stop();
  Frames(2);
  EXPECT_EQ(server->GetRacerCount(), 1);
  EXPECT_TRUE(module->IsClosing()) << "one racer left: the game ends";
  EXPECT_FALSE(server->IsNextLevelAllowed());
  EXPECT_EQ(race_mode::PlayersWhoLeft(), std::vector<std::wstring>{L"leaver"});
  const auto& log = SingleTestLog();
  // The double shows no menu screen, so there is nobody to tell; above all
  // no screen is opened by the dialog's number.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("menu: dialog ", 0) == 0; }),
            0)
      << "a server with no menu screen on show asks nothing";
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("menu: text ", 0) == 0; }),
            0)
      << "no screen is shown by the dialog's number";
  g_GameMenuModules.mainMenuModule = nullptr;
}

TEST_F(NetRaceRulesTest, AWaitingPlayerWhoIsReadyWithoutARacerWatchesAndOneNotReadyGoesBackToChoosing) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  Client& b = Join();
  for (Client* client : {&a, &b}) On(*client, [] { CurrentRaceMode()->StartPreparing(); });
  const std::pair<Client*, bool> waiting[] = {{&a, true}, {&b, false}};
  for (const auto& [client, ready] : waiting) {
    TestRaceNetPlayer* local = LocalOf(*client);
    ASSERT_NE(local, nullptr);
    // The waiting state is set by hand on the client's own record, and no racer is handed out in
    // this test. The two players then differ just in `ready`: A, who is ready, ends up as a
    // spectator, and B goes back to choosing.
    local->playerState = race_net::kStateWaiting;
    local->selectedVehicle = 0;
    local->ready = ready;
  }
  // What the base mode does with the local player in its game update.
  for (Client* client : {&a, &b}) On(*client, [&] { ModeOf(*client)->UpdateLocalPlayer(LocalOf(*client)); });
  ASSERT_EQ(ModeOf(a)->GetRaceState(), race_mode::kPreparing);
  EXPECT_EQ(LocalOf(a)->playerState, race_net::kStateSpectator);
  EXPECT_EQ(LocalOf(b)->playerState, race_net::kStateChosen);
}

TEST_F(NetRaceRulesTest, AFeatOneMachineShowsReachesTheMachinesWatchingThatRacerWithItsSound) {
  // The server's HUD has the pop-up; the client machines here carry no HUD.
  WriteDataFile(kFeatLooksPath, kFeatLooks);
  WriteDataFile(kFeatPanelHudPath, kFeatPanelHudLayout);
  // The HUD classes and files have to be in place before the boot, since the panel is asked for as
  // soon as the server is up.
  for (const auto& [name, record] : FeatPanelHudClasses()) names.names[name] = record;
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  HUDKelvoBoostFeat* panel = server->GetBoostFeatPanel();
  ASSERT_NE(panel, nullptr);
  const auto* points = dynamic_cast<IUIText*>(panel->FindElement("T_Boostfeat_Exp"));
  ASSERT_NE(points, nullptr);
  Client& a = Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  StartRaceEverywhere(server);
  // The server watches A's racer.
  TestRaceNetPlayer* record = Record(session::FindNetPlayerByOwnerID(1));
  ASSERT_TRUE(record && record->vehicle);
  // The pop-up follows the watched racer, so the server has to be watching A's for the notice to
  // show there.
  server->SetViewedRacer(dynamic_cast<IRaceModeRacer*>(record->vehicle));
  // Both logs are cleared after the start, so the single sound and the single relayed message
  // counted below come from this feat.
  engine::Sound().ClearLog();
  serverLog.clear();
  // A tells the others of its racer's feat as its pop-up shows it.
  On(a, [&] { ModeOf(a)->SendFeatShown(1, 3, 250, 0); });
  Seconds(0.5);
  EXPECT_EQ(Count("83 to 2"), 1) << "the server passed A's notice on to B";
  EXPECT_EQ(Count("83 to 1"), 0) << "and not back to A";
  EXPECT_EQ(points->GetShownText(), L"250") << "the server watches that racer";
  EXPECT_TRUE(panel->IsVisible());
  const auto& sounds = engine::Sound().GetLog();
  const auto played = std::count_if(sounds.begin(), sounds.end(),
                                    [](const std::string& line) { return line.find("feat3_end.wav") != std::string::npos; });
  EXPECT_EQ(played, 1) << "where it was shown";
}

TEST_F(NetRaceRulesTest, AWatchingPlayersSpectateActionFollowsTheRacersStillDrivingAndCyclesThem) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Join();
  Join();
  // Done before the watcher joins, so its machine gets no racers from this call; they are made by
  // hand below, leaving out its own player.
  GiveRacersEverywhere(server, 0.0f);
  Client& watcher = Join();
  GameModeKelvoSimpleRaceMultiplayer* mode = ModeOf(watcher);
  TestRaceNetPlayer* local = LocalOf(watcher);
  ASSERT_NE(local, nullptr);
  // The watcher's machine knows the two racers; its own player has none.
  On(watcher, [&] {
    for (INetPlayer* player : session::GetPlayerList()) {
      if (player == local) continue;
      auto* racer = dynamic_cast<TestRacer*>(watcher.level->CreateObject(racerClass, true, nullptr));
      Record(player)->vehicle = racer;
      mode->AddRacer(racer);
    }
  });
  StartRaceEverywhere(server);
  ASSERT_EQ(local->vehicle, nullptr);
  local->playerState = race_net::kStateSpectator;
  // Two racers are needed, or the next-racer action would have nobody else to move to.
  ASSERT_EQ(mode->GetRacerCount(), 2);
  constexpr int kActionSpectate = 40, kActionNext = 5;
  // The value tells a press (1) from a release (0), and a press toggles: the first starts
  // spectating, the release in between is ignored, and the second press ends it.
  On(watcher, [&] { mode->OnInputAction(kActionSpectate, 1.0f); });
  EXPECT_TRUE(mode->IsSpectating());
  IRaceModeRacer* first = On(watcher, [&] { return mode->GetViewedRacer(); });
  ASSERT_NE(first, nullptr) << "the camera follows a racer still driving";
  On(watcher, [&] { mode->OnInputAction(kActionNext, 1.0f); });
  IRaceModeRacer* second = On(watcher, [&] { return mode->GetViewedRacer(); });
  EXPECT_NE(second, first);
  EXPECT_NE(second, nullptr);
  On(watcher, [&] { mode->OnInputAction(kActionSpectate, 0.0f); });
  EXPECT_TRUE(mode->IsSpectating()) << "a release does nothing";
  On(watcher, [&] { mode->OnInputAction(kActionSpectate, 1.0f); });
  EXPECT_FALSE(mode->IsSpectating());
}

TEST_F(NetRaceRulesTest, AReplicatedStateEqualToTheClientsOwnRunsNothingAgain) {
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  // The racers drive this time, so the race comes to its end by itself within the 3000 frames
  // RunUntil allows.
  GiveRacersEverywhere(server, 20000.0f);
  StartRaceEverywhere(server);
  RunUntil([&] { return server->IsRaceFinished(); });
  Frames(3);
  TestRacer* own = RacerOf(a, 1);
  ASSERT_TRUE(ModeOf(a)->IsRaceFinished());
  const int ends = own->raceEnds;
  // The client has already run its end of the race. Resolving the same state again by hand stands
  // for a replication that brings no change, and the racer's count of race ends must stay where it
  // was.
  On(a, [&] { ModeOf(a)->OnReplicateResolve(); });
  Frames(5);
  EXPECT_EQ(own->raceEnds, ends);
}

}  // namespace
}  // namespace kelvo_test
