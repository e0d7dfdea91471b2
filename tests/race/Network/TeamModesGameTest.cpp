// The team and individual games a level places or a server names, on the
// booted server and a joined client: how many rounds they play, who wins a
// round that ran out and the match, the switch of sides, and the hit rules
// of the wanted game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/Framework/NetEventsObject.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeIndividual.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeamModes.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Objectives/BrimelASPNetMission.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

class TeamModesGameTest : public NetFrameworkGameFixture {
 protected:
  void TearDown() override {
    NetFrameworkGameFixture::TearDown();
    g_BrimelGameState.gameModeName.clear();
  }
  // The level places the mode with short rounds; the server and the client
  // run what the level file gives.
  template <typename Mode>
  Mode* BootPlaced(const char* className, const std::string& fields) {
    clientsLoadLevelFile = true;
    extraLevelObjects += std::string("object(\"") + className + "\", \"ArenaGame\") {\n" + fields + "}\n";
    BootQuarry();
    auto* mode = dynamic_cast<Mode*>(CurrentGameMode());
    // The server's rules ask for two; one joined client plays here.
    if (mode) mode->m_PlayersToStart = 1;
    return mode;
  }
  template <typename Mode>
  Mode* CopyOn(Client& client) {
    return On(client, [] { return dynamic_cast<Mode*>(CurrentGameMode()); });
  }
  GameObject* PlayEventsMatch(double secondWinAfter);
  ILevel* ModeLevel() const {
    const GameMode* mode = CurrentGameMode();
    return mode ? dynamic_cast<ILevel*>(mode->GetLevel()) : nullptr;
  }
  // Runs into the next round's play, past its start countdown.
  void RunIntoRound(GameModeRounded* mode, int worldLoads) {
    RunUntil([&] { return mode->GetWorldLoads() >= worldLoads && mode->IsRoundInProgress(); }, 60 * 60);
    RunUntil([&] { return mode->m_fRoundStartTime != 0.0f && mode->m_fRoundStartTime <= mode->GetTime(); }, 60 * 10);
  }
};

// A server told to play a game by name plays it on a level that places
// another: the named one runs on both machines and the placed one is never
// set up. Team deathmatch plays its one round and ends the game.
TEST_F(TeamModesGameTest, ANamedGameTakesOverFromTheLevelsOwnOnServerAndClient) {
  clientsLoadLevelFile = true;
  // As the dedicated server's settings name it.
  g_BrimelGameState.gameModeName = "teamdeathmatch";
  extraLevelObjects = "object(\"GameModeTeam\", \"ArenaRounds\") {\n  float(\"fRoundInterval\", 2)\n"
                      "  float(\"fRoundPostInterval\", 3)\n  int(\"RoundsLeft\", 3)\n}\n";
  BootQuarry();
  auto* mode = dynamic_cast<GameModeTeamDeathmatch*>(CurrentGameMode());
  ASSERT_NE(mode, nullptr) << "the named game runs the level";
  auto* placed = dynamic_cast<GameModeTeam*>(ModeLevel()->GetObjectByName("ArenaRounds"));
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(static_cast<GameMode*>(placed), static_cast<GameMode*>(mode));
  EXPECT_EQ(mode->RoundsLeft, 1) << "team deathmatch plays one round";
  EXPECT_EQ(mode->nRoundsResultLimit, 1000);
  mode->fRoundInterval = mode->ConfiguredRoundInterval = 2.0f;
  Client& client = Join();
  Frames(5);
  ASSERT_NE(CopyOn<GameModeTeamDeathmatch>(client), nullptr) << "the client follows the named game";
  RunUntil([&] { return mode->m_State == game_mode::kPost; }, 60 * 40);
  EXPECT_EQ(mode->m_State, game_mode::kPost) << "one timed-out round ends the game";
  EXPECT_EQ(mode->RoundsLeft, 0);
  EXPECT_EQ(placed->m_State, game_mode::kPre) << "the placed game never ran";
  Frames(10);
  GameModeTeamDeathmatch* copy = CopyOn<GameModeTeamDeathmatch>(client);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_State, game_mode::kPost) << "the client sees the game end";
}

// Two rounds with the sides switched between them: the teams trade their
// counts, the second round starts however few players are ready, and a
// match of one round each goes to the faster win in whole seconds, or is a
// draw when those are equal. The first round is won after a second, the
// second after the given time; the match's winner comes back.
GameObject* TeamModesGameTest::PlayEventsMatch(double secondWinAfter) {
  auto* mode = BootPlaced<GameModeEvents>("GameModeEvents", "  float(\"fRoundInterval\", 30)\n"
                                                            "  float(\"fRoundPostInterval\", 3)\n");
  EXPECT_NE(mode, nullptr);
  if (!mode) return nullptr;
  EXPECT_EQ(mode->RoundsLeft, 2);
  Client& client = Join();
  NetTeam* blue = mode->GetTeamById(1);
  NetTeam* red = mode->GetTeamById(2);
  EXPECT_TRUE(blue && red);
  if (!blue || !red) return nullptr;
  RunIntoRound(mode, 0);
  EXPECT_TRUE(mode->IsRoundInProgress());
  Seconds(1.0);
  mode->SetRoundWinner(blue);
  mode->FinishRound();
  Frames(2);
  EXPECT_EQ(blue->m_nRoundsWon, 1);
  // The second round waits for nobody.
  mode->m_PlayersToStart = 8;
  RunUntil([&] { return mode->m_SwitchingTeamsState == 2; }, 60 * 30);
  EXPECT_EQ(red->m_nRoundsWon, 1) << "the first round's win went over with its side";
  EXPECT_EQ(blue->m_nRoundsWon, 0);
  Frames(5);
  GameModeEvents* copy = CopyOn<GameModeEvents>(client);
  EXPECT_TRUE(copy && copy->HaveTeamsSwitched()) << "the client saw the switch";
  RunIntoRound(mode, 1);
  EXPECT_TRUE(mode->IsRoundInProgress()) << "the second round starts short-handed";
  EXPECT_EQ(mode->m_SwitchingTeamsState, 0);
  Seconds(secondWinAfter);
  mode->SetRoundWinner(blue);
  mode->FinishRound();
  RunUntil([&] { return mode->m_State == game_mode::kPost; }, 60 * 30);
  EXPECT_EQ(mode->m_State, game_mode::kPost) << "two rounds, then the end";
  EXPECT_EQ(blue->m_nRoundsWon, 1);
  EXPECT_EQ(red->m_nRoundsWon, 1);
  return mode->m_GameWinner == red ? red : mode->m_GameWinner == blue ? static_cast<GameObject*>(blue) : nullptr;
}

TEST_F(TeamModesGameTest, EventsOfOneRoundEachGoToTheFasterWin) {
  GameObject* winner = PlayEventsMatch(2.0);
  ASSERT_NE(winner, nullptr);
  EXPECT_TRUE(dynamic_cast<NetTeam*>(winner)->IsRed()) << "red holds the first, faster win";
}

TEST_F(TeamModesGameTest, EventsOfOneRoundEachInEqualSecondsAreADraw) { EXPECT_EQ(PlayEventsMatch(1.0), nullptr); }

// A skirmish round that runs out goes to the team the level names, or to
// nobody.
TEST_F(TeamModesGameTest, ATimedOutSkirmishRoundGoesToTheNamedTeamOrToNobody) {
  auto* mode = BootPlaced<GameModeSkirmish>("GameModeSkirmish", "  float(\"fRoundInterval\", 2)\n"
                                                                "  float(\"fRoundPostInterval\", 3)\n");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->MoneyForTeamWinningRound, 500.0f);
  Join();
  NetTeam* red = mode->GetTeamById(2);
  NetTeam* blue = mode->GetTeamById(1);
  ASSERT_TRUE(red && blue);
  RunIntoRound(mode, 0);
  RunUntil([&] { return mode->IsRoundPost(); }, 60 * 10);
  ASSERT_TRUE(mode->IsRoundPost());
  EXPECT_EQ(mode->GetWinner(), nullptr) << "NONE names no winner";
  EXPECT_EQ(red->m_nRoundsWon + blue->m_nRoundsWon, 0);
  mode->eWinnerWhenRoundTimePasses = team_modes::kTeamRed;
  RunIntoRound(mode, 1);
  RunUntil([&] { return mode->IsRoundPost(); }, 60 * 10);
  ASSERT_TRUE(mode->IsRoundPost());
  EXPECT_EQ(mode->GetWinner(), red);
  EXPECT_EQ(red->m_nRoundsWon, 1);
  EXPECT_EQ(blue->m_nRoundsWon, 0);
}

// Taking one of the skirmish's warning objects raises the warning on the
// HUD of every machine; putting it down clears it.
TEST_F(TeamModesGameTest, ACarriedWarningObjectRaisesTheSkirmishWarning) {
  // The quarry's own file writes no text values: the keyword is declared first.
  extraLevelObjects = "!text(s, s)\nobject(\"BrimelASPNetMission\", \"Strongbox\") {\n  position([0, 20, 0])\n}\n"
                      "object(\"ControlObject\", \"Robber\") {\n  position([0, 0, 500])\n}\n";
  auto* mode = BootPlaced<GameModeSkirmish>("GameModeSkirmish", "  ref(\"aWarrningObjects\", \"Strongbox\")\n"
                                                                "  text(\"sWarnMessageOnCarry\", \"The strongbox is taken\")\n");
  ASSERT_NE(mode, nullptr);
  auto* box = dynamic_cast<BrimelASPNetMission*>(ModeLevel()->GetObjectByName("Strongbox"));
  IGSObject* robber = ModeLevel()->GetObjectByName("Robber");
  ASSERT_TRUE(box && robber);
  ASSERT_EQ(mode->aWarrningObjects.size(), 1u);
  Client& client = Join();
  RunIntoRound(mode, 0);
  mode->UpdateHud(nullptr);
  EXPECT_EQ(mode->GetWarningText(), "");
  ASSERT_TRUE(box->AttachToCarrier(robber));
  EXPECT_TRUE(mode->IsWarningObjectCarried());
  mode->UpdateHud(nullptr);
  EXPECT_EQ(mode->GetWarningText(), "The strongbox is taken");
  Frames(5);
  EXPECT_EQ(On(client, [&] {
              auto* copy = dynamic_cast<GameModeSkirmish*>(CurrentGameMode());
              if (!copy) return std::string("<no game>");
              copy->UpdateHud(nullptr);
              return copy->GetWarningText();
            }),
            "The strongbox is taken")
      << "the client's HUD warns too";
  box->DetachFromCarrier();
  EXPECT_FALSE(mode->IsWarningObjectCarried());
  mode->UpdateHud(nullptr);
  EXPECT_EQ(mode->GetWarningText(), "");
}

// Team wanted ends a round and the game once a team's points reach a limit
// above 0; with a limit of 0 or none, points never end it.
TEST_F(TeamModesGameTest, TeamWantedEndsOnPointsOnlyWithALimitAboveZero) {
  auto* mode = BootPlaced<GameModeTeamWanted>("GameModeTeamWanted", "  float(\"fRoundInterval\", -1)\n");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->RoundsLeft, -1);
  Join();
  NetTeam* red = mode->GetTeamById(2);
  ASSERT_NE(red, nullptr);
  RunIntoRound(mode, 0);
  ASSERT_TRUE(mode->IsRoundInProgress());
  red->m_nRoundsWon = 3;
  for (int limit : {0, -1}) {
    mode->nRoundsResultLimit = limit;
    Seconds(1.0);
    EXPECT_TRUE(mode->IsRoundInProgress()) << "limit " << limit;
    EXPECT_FALSE(mode->CheckTimeLimit()) << "limit " << limit;
  }
  mode->nRoundsResultLimit = 3;
  Frames(5);
  EXPECT_FALSE(mode->IsRoundInProgress()) << "the limit ends the round at once";
  RunUntil([&] { return mode->m_State == game_mode::kPost; }, 60 * 30);
  EXPECT_EQ(mode->m_State, game_mode::kPost) << "and the game";
  EXPECT_EQ(mode->m_GameWinner, red);
}

// The wanted game's hit rules, and the wanted player reaching the client.
TEST_F(TeamModesGameTest, WhileSomeoneIsWantedOnlyHitsOnHimOrByHimCount) {
  auto* mode = BootPlaced<GameModeWanted>("GameModeWanted", "  int(\"m_PlayersToStart\", 1)\n");
  ASSERT_NE(mode, nullptr);
  Client& client = Join();
  Join();
  RunUntil([&] { return mode->IsGameInProgress(); }, 60 * 10);
  ASSERT_TRUE(mode->IsGameInProgress());
  EXPECT_TRUE(mode->m_FriendlyFire);
  std::vector<NetPlayer*> players;
  for (INetPlayer* slot : session::GetSlotList()) {
    if (slot && slot->GetAcquisition() != 0) players.push_back(dynamic_cast<NetPlayer*>(slot));
  }
  ASSERT_GE(players.size(), 2u);
  NetPlayer* a = players[0];
  NetPlayer* b = players[1];
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(mode->IsDamageAllowed(a, b)) << "nobody wanted: all may hit all";
  EXPECT_TRUE(mode->IsDamageAllowed(b, a));
  // A third player is the wanted one.
  NetPlayer* wanted = players.size() > 2 ? players[2] : nullptr;
  if (!wanted) wanted = dynamic_cast<NetPlayer*>(ModeLevel()->CreateObject(&NetPlayer::s_RTTI, true, "Hunted"));
  ASSERT_NE(wanted, nullptr);
  mode->SetWanted(wanted);
  struct Case {
    NetPlayer* victim;
    NetPlayer* attacker;
    bool allowed;
  };
  for (const Case& c : {Case{a, b, false}, Case{b, a, false}, Case{wanted, a, true}, Case{a, wanted, true},
                        Case{a, nullptr, true}}) {
    EXPECT_EQ(mode->IsDamageAllowed(c.victim, c.attacker), c.allowed)
        << (c.victim == wanted ? "on the wanted" : "on another") << " by "
        << (c.attacker == wanted ? "the wanted" : c.attacker ? "another" : "no player");
  }
  mode->RemovePlayer(wanted);
  EXPECT_EQ(mode->GetWanted(), nullptr) << "a wanted player who leaves loses the status";
  EXPECT_TRUE(mode->IsDamageAllowed(a, b));
  mode->SetWanted(a);
  Frames(10);
  auto* copy = CopyOn<GameModeWanted>(client);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetWanted(), nullptr) << "the client follows the wanted player";
  EXPECT_EQ(On(client, [&] { return copy->GetWanted() ? copy->GetWanted()->GetNetID() : -1; }), a->GetNetID());
}

// What the individual game made goes when it finishes; what the level placed
// and what stood before the game stay.
TEST_F(TeamModesGameTest, TheObjectsOfAnIndividualGameGoAtItsEnd) {
  auto* mode = BootPlaced<GameModeDM>("GameModeDM", "  float(\"m_GameInterval\", 3)\n");
  ASSERT_NE(mode, nullptr);
  ILevel* level = ModeLevel();
  IGSObject* before = level->CreateObject(&NetEventsObject::s_RTTI, true, "BeforeTheGame");
  ASSERT_NE(before, nullptr);
  const int beforeId = before->GetID();
  Join();
  RunUntil([&] { return mode->IsGameInProgress(); }, 60 * 10);
  ASSERT_TRUE(mode->IsGameInProgress());
  IGSObject* made = level->CreateObject(&NetEventsObject::s_RTTI, true, "MadeInTheGame");
  ASSERT_NE(made, nullptr);
  const int madeId = made->GetID();
  EXPECT_TRUE(mode->IsGameObject(made));
  EXPECT_FALSE(mode->IsGameObject(before));
  EXPECT_FALSE(mode->IsGameObject(mode));
  RunUntil([&] { return mode->m_State == game_mode::kPost; }, 60 * 10);
  ASSERT_EQ(mode->m_State, game_mode::kPost) << "the game's length ends it";
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(madeId), nullptr) << "the game's own object went";
  EXPECT_NE(engine::ObjectManager().FindObjectByID(beforeId), nullptr) << "the older one stays";
  EXPECT_NE(level->GetObjectByName("ArenaGame"), nullptr);
}

}  // namespace
}  // namespace kelvo_test
