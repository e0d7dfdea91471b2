/*
 * Boots a level module against a test race source and a recording class-name table, then checks
 * which game mode it asks for and what laps, limits and mutators that mode receives. The source
 * and, for network cases, the session must be set up before BootWithLevel, because creating the
 * level already picks a mode. Several tests then change the source and call InitGameModeObject
 * again on the same module, clearing the recorded names first so that only the new choice counts.
 * A network client is the exception: it gets no mode.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LevelModuleFixture.h"
#include "foundation/Random.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"

namespace kelvo_test {

namespace {

class BrimelModuleGameModeTest : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    // The module race source is a pointer to this fixture's own member, so a test can change the
    // race between two InitGameModeObject calls and the next call sees it.
    SetModuleRaceSource(&source);
    WriteLevel("Track", "");
  }
  TestRaceSource source;
};

TEST_F(BrimelModuleGameModeTest, SinglePlayerRacesGetTheModeOfTheirNumber) {
  // 5 and 12 share the time attack, while 4, 13 and -1 have no mode of their own and end at the
  // simple race.
  const std::pair<int, const char*> cases[] = {
      {0, "GameModeKelvoSimpleRace"},    {1, "GameModeKelvoDetonator"},     {2, "GameModeKelvoStuntChallenge"},
      {3, "GameModeKelvoTimeChallenge"}, {5, "GameModeKelvoTimeAttack"},    {12, "GameModeKelvoTimeAttack"},
      {8, "GameModeKelvoArena"},         {9, "GameModeKelvoEliminator"},    {11, "GameModeKelvoGateChallenge"},
      {4, "GameModeKelvoSimpleRace"},    {13, "GameModeKelvoSimpleRace"},   {-1, "GameModeKelvoSimpleRace"}};
  ServeRaceModes();
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  for (const auto& [number, expected] : cases) {
    source.selected = true;
    source.race.mode = number;
    names.asked.clear();
    module->InitGameModeObject();
    EXPECT_EQ(names.FirstAskedWith("GameModeKelvo"), expected) << number;
  }
}

TEST_F(BrimelModuleGameModeTest, TheLevelsCreationMakesOneModeWithTheRacesLapsAndMutators) {
  ServeRaceModes();
  source.selected = true;
  source.race.mode = 4;
  source.race.loops = 5;
  source.race.mutators = {"NoBoost", "noboost", "Unknown", "ForceFPP"};
  ModuleTestLog().clear();
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  TestRaceMode* mode = Mode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->laps, 5);
  // Names match exactly: the lower-case one attaches nothing.
  EXPECT_EQ(mode->mutators.size(), 2u);
  // Four names go in and two class lookups come out: neither "noboost" nor "Unknown" gets as far
  // as asking for a Mutator class.
  EXPECT_EQ(names.AskedWith("Mutator"), (std::vector<std::string>{"MutatorNoBoost", "MutatorForceFPP"}));
  EXPECT_EQ(std::count(ModuleTestLog().begin(), ModuleTestLog().end(), "mode init"), 1);
}

TEST_F(BrimelModuleGameModeTest, AModeClassNotInTheGameFallsThroughToTheSimpleRace) {
  // The names are entered by hand here instead of through ServeRaceModes, so that the time attack
  // can be known by name yet have no class behind it.
  names.names["GameModeKelvoSimpleRace"] = &TestRaceMode::s_RTTI;
  names.names["GameModeKelvo"] = &TestRaceMode::s_RTTI;
  // A build without the time attack.
  names.names["GameModeKelvoTimeAttack"] = nullptr;
  source.selected = true;
  source.race.mode = 12;
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(Mode(), nullptr);
  const std::vector<std::string> asked = names.AskedWith("GameModeKelvo");
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0], "GameModeKelvoTimeAttack");
  EXPECT_EQ(asked[1], "GameModeKelvoSimpleRace");
}

TEST_F(BrimelModuleGameModeTest, TournamentGateChallengesGetTheirTimeAndGatesAndOthersGetTheirLapsBack) {
  ServeRaceModes();
  TestTournamentRace gates;
  gates.mode = 11;
  gates.minutes = 2;
  gates.seconds = 30;
  gates.gates = 40;
  source.selected = true;
  source.race.mode = 11;
  source.race.tournament = &gates;
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  TestRaceMode* mode = Mode();
  ASSERT_NE(mode, nullptr);
  // 2 minutes and 30 seconds become 2 * 60 + 30 = 150 seconds.
  EXPECT_FLOAT_EQ(mode->timeLimit, 150.0f);
  EXPECT_EQ(mode->gates, 40);
  EXPECT_EQ(mode->laps, 1000);
  EXPECT_EQ(source.race.loopsMax, 1000);

  // The source still carries loopsMax 1000 from the gate challenge, so this second call shows that
  // an ordinary race puts 3 back instead of inheriting it.
  TestTournamentRace plain;
  plain.mode = 0;
  source.race.mode = 0;
  source.race.tournament = &plain;
  module->InitGameModeObject();
  EXPECT_EQ(source.race.loops, 3);
  EXPECT_EQ(source.race.loopsMax, 3);
}

TEST_F(BrimelModuleGameModeTest, WithoutARaceTheStartUpNameChoosesArenaOrSimpleRace) {
  ServeRaceModes();
  g_BrimelGameState.gameModeName = "Arena";
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(names.FirstAskedWith("GameModeKelvo"), "GameModeKelvoArena");
  // The choice made from the name is also written back into the race, as the same number 8 that
  // selects the arena in single player.
  EXPECT_EQ(source.race.mode, 8);
  // The race read at the start was none: no laps are set.
  EXPECT_EQ(Mode()->laps, -1);
}

class NetworkGameModeTest : public BrimelModuleGameModeTest {
 protected:
  void TearDown() override {
    // The session was started with a raw pointer to serverLink, so it has to stop before the
    // fixture's members are destroyed.
    engine::Network().Stop();
    BrimelModuleGameModeTest::TearDown();
  }
  void StartServer() {
    serverLink = network.Listen("server");
    ASSERT_TRUE(engine::Network().StartServer(serverLink.get()));
  }
  CInProcessNetwork network;
  std::unique_ptr<CInProcessTransport> serverLink;
};

TEST_F(NetworkGameModeTest, ServersChooseByTheNetworkNumberAndDrawEachCandidateMutatorOnce) {
  ServeRaceModes();
  StartServer();
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  // Network numbers are a separate scale from the single-player ones: 1 is the stunt challenge
  // here but the detonator there, and 2 is the reverse.
  const std::pair<int, const char*> cases[] = {{1, "GameModeKelvoStuntChallengeMultiplayer"},
                                               {2, "GameModeKelvoDetonatorMultiplayer"},
                                               {3, "GameModeKelvoFreeRaceMultiplayer"},
                                               {4, "GameModeKelvoArenaMultiplayer"},
                                               {5, "GameModeKelvoFlag"},
                                               {6, "GameModeKelvoEliminatorMultiplayer"},
                                               {0, "GameModeKelvoSimpleRaceMultiplayer"},
                                               {7, "GameModeKelvoSimpleRaceMultiplayer"},
                                               {-1, "GameModeKelvoSimpleRaceMultiplayer"}};
  source.race.flagHoldTime = 45;
  for (const auto& [number, expected] : cases) {
    source.netMode = number;
    names.asked.clear();
    module->InitGameModeObject();
    EXPECT_EQ(names.FirstAskedWith("GameModeKelvo"), expected) << number;
  }
  // The flag mode copies the hold time; the candidate list draws once per name.
  source.netMode = 5;
  source.race.candidates = {"NoBoost", "Foo"};
  // A fixed state makes the draws repeatable. Two candidates must move it exactly two steps, so
  // "Foo" uses up a draw although no mutator class is asked for it.
  rnd::SetState(rnd::kLoadState);
  names.asked.clear();
  module->InitGameModeObject();
  EXPECT_EQ(rnd::GetState(), rnd::Step(rnd::Step(rnd::kLoadState)));
  EXPECT_EQ(names.AskedWith("Mutator"), std::vector<std::string>{"MutatorNoBoost"});
  // The module was initialised several times, so the last mode in its object list is taken as the
  // one from the latest call.
  TestRaceMode* newest = nullptr;
  for (IGSObject* object : module->GetObjects()) {
    if (auto* mode = dynamic_cast<TestRaceMode*>(object)) newest = mode;
  }
  ASSERT_NE(newest, nullptr);
  EXPECT_FLOAT_EQ(newest->holdTime, 45.0f);
  EXPECT_EQ(newest->mutators.size(), 1u);
}

TEST_F(NetworkGameModeTest, NetworkLapsComeFromTheTournamentRaceOfTheScriptName) {
  ServeRaceModes();
  StartServer();
  source.tournaments["race track 12"].loops = 7;
  source.tournaments["canyon_07"].loops = 4;
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  // The folder, with either slash, and the extension are dropped before the lookup:
  // "maps\canyon_east_race_07.scr" finds "canyon_07" and its 4 laps. The arena script gets 1 lap
  // with no tournament entry, and an unmatched name leaves the laps at -1.
  const struct {
    const char* script;
    int race;
    int laps;
  } cases[] = {{"levels/tor_12.scr", 12, 7},
               {"maps\\canyon_east_race_07.scr", 7, 4},
               {"ArenaBig_01.scr", 3, 1},
               {"levels/nothing_05.scr", 5, -1}};
  for (const auto& c : cases) {
    source.netScript = c.script;
    source.netRace = c.race;
    source.lookedUp.clear();
    module->InitGameModeObject();
    TestRaceMode* newest = nullptr;
    for (IGSObject* object : module->GetObjects()) {
      if (auto* mode = dynamic_cast<TestRaceMode*>(object)) newest = mode;
    }
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->laps, c.laps) << c.script;
  }
  // The list is cleared on each pass, so this sees only the last script's lookup.
  EXPECT_EQ(source.lookedUp, std::vector<std::string>{"nothing_05"});
}

TEST_F(NetworkGameModeTest, AClientCreatesNoModeAndReportsTheLevelLoadedAtTheFrameEnd) {
  ServeRaceModes();
  serverLink = network.Listen("server");
  // engine::Network() plays the client in this test, so the server needs a session of its own.
  CNetSession server;
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  auto clientLink = network.Connect("server");
  ASSERT_TRUE(engine::Network().StartClient(clientLink.get()));
  BrimelModule* module = BootWithLevel("Track");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Mode(), nullptr);
  EXPECT_FLOAT_EQ(module->GetReplicationFreqLow(), 12.5f);
  EXPECT_FLOAT_EQ(module->GetReplicationFreqHigh(), 50.0f);
  Frames(1);
  EXPECT_EQ(engine::LevelServices().netLevelLoadedCount, 1);
  // clientLink is a local that is gone before TearDown runs, so the client session must let go of
  // it here.
  engine::Network().Stop();
  server.Stop();
}

}  // namespace
}  // namespace kelvo_test
