// The team game's rounds on the booted server and a joined client: the
// round cycle on both machines, the level put back between rounds, what a
// round made deleted, and the teams' winners.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/Framework/NetEventsObject.h"
#include "games/RoriRUR/Game/Network/Framework/NetInvokeObject.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

// Boots the quarry level with a team game in short rounds, joins a client in the same process and
// steps both frame by frame, comparing the server's mode with the client's copy. Class names, data
// files and extra level objects have to be set before the boot, because the level is built from
// them. CurrentGameMode answers for the machine in whose context it is called, so client state is
// read inside On. GetWorldLoads counts how often the level was put back, which is how the tests
// tell the first round from the next one.
class TeamRoundsGameTest : public NetFrameworkGameFixture {
 protected:
  // The server of the quarry plays the team game in short rounds.
  GameModeTeam* BootTeamGame(float roundLength, int rounds) {
    // Registered before the boot, so that the level asking for its race mode by name gets a
    // GameModeTeam; the cast below depends on it.
    names.names["GameModeKelvoSimpleRaceMultiplayer"] = &GameModeTeam::s_RTTI;
    BootQuarry();
    auto* mode = dynamic_cast<GameModeTeam*>(CurrentGameMode());
    if (!mode) return nullptr;
    // Both length fields get the same value. Callers pass 2 or 3 seconds with a count of rounds,
    // or -1 for both where the test does not wait for a round to run out.
    mode->fRoundInterval = roundLength;
    mode->ConfiguredRoundInterval = roundLength;
    mode->fRoundPostInterval = 6.0f;
    mode->RoundsLeft = rounds;
    // One ready player is enough, so no test needs more than a single joined client to get a round
    // going.
    mode->m_PlayersToStart = 1;
    return mode;
  }
  // Null when there is no mode or its level is not an ILevel. The level is fetched anew on each
  // call, through the mode of the machine being asked.
  ILevel* ModeLevel() const {
    const GameMode* mode = CurrentGameMode();
    return mode ? dynamic_cast<ILevel*>(mode->GetLevel()) : nullptr;
  }
  // The states the mode stood in, frame by frame, without repeats.
  void Watch(const GameMode* mode, std::vector<int>& states) {
    // Only a change from the last entry is added, so Pre, Pre, InProgress gives two entries. A
    // state that comes back later is added again, which lets the cycle check see a second Pre.
    if (states.empty() || states.back() != mode->m_State) states.push_back(mode->m_State);
  }
};

TEST_F(TeamRoundsGameTest, RoundsCycleOnServerAndClientAndTheLevelComesBackBetweenThem) {
  // The effect file and the door must both exist before BootTeamGame builds the level.
  WriteDataFile("Data/Fx/Net/EventsObjectProgress.fx", "// progress\n");
  extraLevelObjects = "object(\"NetEventsObject\", \"BankDoor\") {\n  position([10, 0, 50])\n}\n";
  GameModeTeam* mode = BootTeamGame(3.0f, 3);
  ASSERT_NE(mode, nullptr);
  Client& client = Join();
  auto* door = dynamic_cast<NetEventsObject*>(ModeLevel()->GetObjectByName("BankDoor"));
  ASSERT_NE(door, nullptr);
  // The door has to start visible, or finding it visible after the restore would prove nothing.
  ASSERT_TRUE(door->m_Visible);

  std::vector<int> serverStates;
  std::vector<int> clientStates;
  bool doorShut = false;
  IGSObject* madeInRound = nullptr;
  int madeId = 0;
  bool madeDeletedBeforeRestore = false;
  // Runs one frame and samples both machines, so a state that lasts a single frame is still
  // recorded.
  const auto step = [&] {
    Frames(1);
    Watch(mode, serverStates);
    On(client, [&] {
      if (const GameMode* copy = CurrentGameMode()) Watch(copy, clientStates);
    });
    // Happens once, in the first round, while the level has not been put back yet: the door is
    // hidden and an extra object made, two changes the restore has to undo.
    if (mode->IsRoundInProgress() && !doorShut && mode->GetWorldLoads() == 0) {
      door->Disappear(nullptr);
      doorShut = true;
      madeInRound = ModeLevel()->CreateObject(&NetEventsObject::s_RTTI, true, "RoundLitter");
      // The ID is kept because the object is expected to be deleted, and its pointer must not be
      // used after that. If creation fails the ID stays 0, and the check for the deletion then
      // fails.
      madeId = madeInRound ? madeInRound->GetID() : 0;
    }
    // The object has to be gone while the count of level loads is still 0, which shows that it was
    // deleted ahead of the restore and not by it.
    if (madeId && mode->IsRoundPost() && mode->GetWorldLoads() == 0 && !engine::ObjectManager().FindObjectByID(madeId)) {
      madeDeletedBeforeRestore = true;
    }
  };
  // Stops in the second round, or after 2400 frames, which is 40 seconds at 60 frames a second.
  for (int i = 0; i < 60 * 40 && !(mode->GetWorldLoads() >= 1 && mode->IsRoundInProgress()); ++i) step();

  ASSERT_GE(serverStates.size(), 4u) << ::testing::PrintToString(serverStates);
  const std::vector<int> cycle{game_mode::kRoundPre, game_mode::kRoundInProgress, game_mode::kRoundPost,
                               game_mode::kRoundPre, game_mode::kRoundInProgress};
  // Compares the last five states only, so whatever the mode stood in beforehand does not matter.
  // With seven states seen, the comparison starts at the third. The size test comes first, because
  // stepping back five from the end of a shorter list would leave it.
  const auto endsWithCycle = [&](const std::vector<int>& seen) {
    return seen.size() >= cycle.size() && std::equal(cycle.begin(), cycle.end(), seen.end() - cycle.size());
  };
  EXPECT_TRUE(endsWithCycle(serverStates)) << "the server went through one whole round and into the next";
  // Half a second for the client to catch up, still through step so that its states are recorded.
  // That is well short of the 3 second round, so the second round does not end meanwhile.
  for (int i = 0; i < 30; ++i) step();
  EXPECT_TRUE(endsWithCycle(clientStates)) << "the client followed the server's states";
  EXPECT_TRUE(doorShut);
  EXPECT_TRUE(madeDeletedBeforeRestore) << "what the round made went with it";
  // Looked up again by name, since the restore may have put another object in place of the one
  // found at the start.
  auto* restored = dynamic_cast<NetEventsObject*>(ModeLevel()->GetObjectByName("BankDoor"));
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(restored->m_Visible) << "the second round starts with the level as it was";
  EXPECT_EQ(mode->RoundsLeft, 2);
}

// Putting the level back between rounds must not turn any machine's clock
// back: the round timers count against it, and the next round has to run
// out on time as the first did.
TEST_F(TeamRoundsGameTest, TheLevelPutBackLeavesTheClocksRunningAndTheNextRoundEndsOnTime) {
  constexpr float kRound = 3.0f;
  GameModeTeam* mode = BootTeamGame(kRound, 3);
  ASSERT_NE(mode, nullptr);
  Client& client = Join();
  // Gives -1 if the client has no mode. Losing the mode after the join would therefore count as
  // its clock going back.
  const auto clientTime = [&] {
    return On(client, [] { return CurrentGameMode() ? CurrentGameMode()->GetTime() : -1.0; });
  };
  double serverLast = mode->GetTime();
  double clientLast = clientTime();
  int serverBackwards = 0;
  int clientBackwards = 0;
  int secondRoundFrames = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    const double serverNow = mode->GetTime();
    const double clientNow = clientTime();
    // A strict comparison: a frame in which the time stands still is allowed, a smaller value is
    // not.
    if (serverNow < serverLast) ++serverBackwards;
    if (clientNow < clientLast) ++clientBackwards;
    serverLast = serverNow;
    clientLast = clientNow;
    // The clock checks above also cover the first round and the restore itself; only the frame
    // count below is limited to the second round.
    if (mode->GetWorldLoads() < 1) continue;
    if (mode->IsRoundInProgress()) ++secondRoundFrames;
    // The restore can be counted while the first round's post state still lasts. Asking for at
    // least one frame of the second round keeps the loop from stopping there.
    if (mode->IsRoundPost() && secondRoundFrames > 0) break;
  }
  EXPECT_EQ(serverBackwards, 0) << "the server's time went back";
  EXPECT_EQ(clientBackwards, 0) << "the client's time went back";
  ASSERT_TRUE(mode->IsRoundPost()) << "the second round never ran out; it ran " << secondRoundFrames << " frames";
  EXPECT_EQ(mode->GetWorldLoads(), 1);
  // The round's start delay comes before its length, a second at most more.
  const float ran = static_cast<float>(secondRoundFrames) / 60.0f;
  // A 3 second round is 180 frames, and exactly 180 would fail, because the start delay has to
  // show on top of the length.
  EXPECT_GT(ran, kRound);
  EXPECT_LT(ran, kRound + mode->GetRoundStartDelay() + 1.0f);
}

// A network level that places its own team game runs it with the rules the
// file gives, and the client's copy of the level follows it.
TEST_F(TeamRoundsGameTest, ALevelsPlacedTeamGameRunsItsOwnRoundsOnBothMachines) {
  // Set ahead of the boot and the join, so that the client builds its level from the file that
  // places the mode. BootTeamGame is not used here, as it would overwrite the values given by the
  // file.
  clientsLoadLevelFile = true;
  extraLevelObjects = "object(\"GameModeTeam\", \"ArenaRounds\") {\n  float(\"fRoundInterval\", 2)\n"
                      "  float(\"fRoundPostInterval\", 3)\n  int(\"RoundsLeft\", 3)\n  int(\"m_PlayersToStart\", 1)\n}\n";
  EXPECT_EQ(BootQuarry(), nullptr) << "no race mode besides the level's own";
  auto* mode = dynamic_cast<GameModeTeam*>(CurrentGameMode());
  ASSERT_NE(mode, nullptr) << "the placed mode runs the level";
  EXPECT_STREQ(mode->GetName(), "ArenaRounds");
  EXPECT_EQ(mode->RoundsLeft, 3);
  Client& client = Join();
  const auto copy = [&] { return On(client, [] { return dynamic_cast<GameModeTeam*>(CurrentGameMode()); }); };
  ASSERT_NE(copy(), nullptr);
  // Proves that On reads the client's own object; otherwise the checks below would compare the
  // server with itself.
  ASSERT_NE(copy(), mode);
  RunUntil([&] { return mode->GetWorldLoads() >= 1 && mode->IsRoundInProgress(); }, 60 * 30);
  ASSERT_TRUE(mode->IsRoundInProgress()) << "the second round";
  // Three rounds from the file less the one played, which also confirms that this is the second
  // round.
  EXPECT_EQ(mode->RoundsLeft, 2);
  // Ten frames for the new state and count to reach the client.
  Frames(10);
  EXPECT_TRUE(copy()->IsRoundInProgress());
  EXPECT_EQ(copy()->RoundsLeft, 2) << "the client shows the rounds left";
  const std::vector<std::wstring>& shown = mode->GetShownNotices();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), TranslateKeyWide("&NetMsg_GameStarted_$&")), 1)
      << "the game's start is announced once, not at every round";
}

TEST_F(TeamRoundsGameTest, TheLastTimedOutRoundEndsTheGameAndTheTeamsAreNamed) {
  GameModeTeam* mode = BootTeamGame(2.0f, 1);
  ASSERT_NE(mode, nullptr);
  Join();
  ASSERT_EQ(mode->GetTeams().size(), 2u) << "the server's two teams joined it";
  NetTeam* blue = mode->GetTeamById(1);
  NetTeam* red = mode->GetTeamById(2);
  ASSERT_NE(blue, nullptr);
  ASSERT_NE(red, nullptr);
  RunUntil([&] { return mode->IsRoundInProgress(); }, 600);
  ASSERT_TRUE(mode->IsRoundInProgress());
  // Nobody scores in this test, so the winner is set by hand while the round runs. The round still
  // ends by its 2 second limit, and red must then be credited with it exactly once.
  mode->SetRoundWinner(red);
  // 1800 frames are 30 seconds, ample for the 2 second round and the 6 second interval after it.
  RunUntil([&] { return mode->m_State == game_mode::kPost; }, 60 * 30);
  EXPECT_EQ(mode->m_State, game_mode::kPost) << "one round, then the end of the game";
  EXPECT_EQ(red->m_nRoundsWon, 1);
  EXPECT_EQ(mode->m_GameWinner, red);
}

TEST_F(TeamRoundsGameTest, WinnersOnEqualRoundsGoToTheFasterLastWin) {
  GameModeTeam* mode = BootTeamGame(-1.0f, -1);
  ASSERT_NE(mode, nullptr);
  Frames(2);
  NetTeam* blue = mode->GetTeamById(1);
  NetTeam* red = mode->GetTeamById(2);
  ASSERT_TRUE(blue && red);
  struct Case {
    int blueRounds, redRounds;
    float blueTime, redTime;
    NetTeam* winner;
  };
  // More rounds win whatever the times: 2:1 goes to blue although its 30 is slower than 10. On
  // equal rounds the lower time wins when the gap is 0.2, while a gap of 0.05 leaves no winner, as
  // do two teams without a win.
  const Case cases[] = {
      {2, 1, 30.0f, 10.0f, blue},  {1, 1, 12.4f, 12.6f, blue}, {1, 1, 12.6f, 12.4f, red},
      {1, 1, 12.4f, 12.45f, nullptr}, {0, 0, 0.0f, 0.0f, nullptr},
  };
  for (const Case& c : cases) {
    blue->m_nRoundsWon = c.blueRounds;
    red->m_nRoundsWon = c.redRounds;
    blue->m_LastRoundWonTime = c.blueTime;
    red->m_LastRoundWonTime = c.redTime;
    // The call needs these four arguments; only the team it returns is compared.
    int b = 0, r = 0;
    float bt = 0.0f, rt = 0.0f;
    EXPECT_EQ(mode->GetWinningTeam(b, r, bt, rt), c.winner) << c.blueRounds << ":" << c.redRounds << " "
                                                             << c.blueTime << "/" << c.redTime;
  }
  mode->nRoundsResultLimit = -1;
  blue->m_nRoundsWon = 50;
  EXPECT_FALSE(mode->HasReachedRoundLimit()) << "no limit is never reached";
  mode->nRoundsResultLimit = 2;
  EXPECT_TRUE(mode->HasReachedRoundLimit());
  // The lock outweighs the limit: blue still has 50 rounds against a limit of 2.
  mode->m_LockResultsCounting = true;
  EXPECT_FALSE(mode->HasReachedRoundLimit());
}

TEST_F(TeamRoundsGameTest, WaitingTextCountsTheMissingPlayers) {
  GameModeTeam* mode = BootTeamGame(-1.0f, -1);
  ASSERT_NE(mode, nullptr);
  Join();
  RunUntil([&] { return mode->IsRoundInProgress(); }, 600);
  ASSERT_TRUE(mode->IsRoundInProgress());
  // More players than are present, so the restarted round stays in its pre state and the waiting
  // text can be read.
  mode->m_PlayersToStart = 8;
  mode->RestartRound();
  ASSERT_TRUE(mode->IsRoundPre());
  // The targets below are set relative to this count, so the test does not depend on how many
  // players are ready. One missing takes the singular text, three the plural with the number
  // filled in.
  const int ready = mode->CountReadyPlayers();
  std::wstring text;
  mode->m_PlayersToStart = ready + 1;
  mode->GetStatusText(text);
  EXPECT_EQ(text, TranslateKeyWide("&MP_WaitingForPlayerToStartGame&"));
  mode->m_PlayersToStart = ready + 3;
  mode->GetStatusText(text);
  EXPECT_EQ(text, FillTextPlaceholders(TranslateKeyWide("&MP_WaitingForPlayersToStartGame&"), {L"3"}));
  mode->m_PlayersToStart = ready;
  mode->GetStatusText(text);
  EXPECT_NE(text, TranslateKeyWide("&MP_WaitingForPlayerToStartGame&")) << "nobody missing, no waiting text";
  // Raised again before time passes, since the value just set would let the round start.
  mode->m_PlayersToStart = ready + 1;
  Seconds(3.0);
  EXPECT_TRUE(mode->IsRoundPre()) << "no round starts while players are missing";
  mode->m_PlayersToStart = ready;
  // The same 3 seconds are now enough for a start, which shows that the wait before was long
  // enough to mean something.
  Seconds(3.0);
  EXPECT_TRUE(mode->IsRoundInProgress()) << "and one starts once they are there";
}


TEST_F(TeamRoundsGameTest, TheSwitchOfSidesReachesTheClientOnce) {
  GameModeTeam* mode = BootTeamGame(-1.0f, -1);
  ASSERT_NE(mode, nullptr);
  Client& client = Join();
  const auto copy = [&] { return On(client, [] { return dynamic_cast<GameModeTeam*>(CurrentGameMode()); }); };
  ASSERT_NE(copy(), nullptr);
  ASSERT_NE(copy(), mode);
  EXPECT_EQ(mode->GetSwitchingTeamsText(), "");
  mode->SetSwitchingTeamsState(1);
  // The state is set on the server alone; the frames carry it to the client's copy, which the test
  // does not write to.
  Frames(3);
  EXPECT_EQ(copy()->GetSwitchingTeamsText(), "&NET_REVENGE_MATCH_TEAMS_SWITCHING_$&");
  EXPECT_FALSE(copy()->HaveTeamsSwitched());
  mode->SetSwitchingTeamsState(2);
  Frames(3);
  EXPECT_TRUE(mode->HaveTeamsSwitched());
  EXPECT_TRUE(copy()->HaveTeamsSwitched()) << "the client follows the replicated state";
  EXPECT_EQ(copy()->GetSwitchingTeamsText(), "&NET_REVENGE_MATCH_TEAMS_SWITCHED_$&");
}

// The gate a player opened in one round is shut again for the next: the
// snapshot puts back its unperformed state on the server, the client's copy
// follows, and the round restart runs its clean-up actions.
TEST_F(TeamRoundsGameTest, AOneTimeGateOpenedInARoundIsFreshForTheNextOnBothMachines) {
  clientsLoadLevelFile = true;
  extraLevelObjects = "object(\"NetInvokeObject\", \"TownGate\") {\n}\n";
  GameModeTeam* mode = BootTeamGame(2.0f, 3);
  ASSERT_NE(mode, nullptr);
  Client& client = Join();
  // Finds the gate anew on each call, as the restore may replace it. Null if the level is no
  // ILevel or holds no such gate.
  const auto gateOn = [](IGSObject* level) {
    auto* typed = dynamic_cast<ILevel*>(level);
    return typed ? dynamic_cast<NetInvokeObject*>(typed->GetObjectByName("TownGate")) : nullptr;
  };
  ASSERT_NE(gateOn(ModeLevel()), nullptr);
  ASSERT_NE(gateOn(client.level), nullptr);
  RunUntil([&] { return mode->IsRoundInProgress(); }, 600);
  ASSERT_TRUE(mode->IsRoundInProgress());
  // Invoked on the server only, so the client's flag can change only through the network.
  gateOn(ModeLevel())->Invoke();
  Frames(5);
  EXPECT_TRUE(gateOn(ModeLevel())->WasPerformed());
  EXPECT_TRUE(gateOn(client.level)->WasPerformed()) << "the client saw the gate open";
  RunUntil([&] { return mode->GetWorldLoads() >= 1 && mode->IsRoundInProgress(); }, 60 * 40);
  ASSERT_TRUE(mode->IsRoundInProgress());
  Frames(5);
  NetInvokeObject* gate = gateOn(ModeLevel());
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->WasPerformed()) << "the second round starts with the gate shut";
  EXPECT_FALSE(gateOn(client.level)->WasPerformed());
  // Opening it a second time shows that the gate works again, beyond its flag being cleared.
  gate->Invoke();
  Frames(5);
  EXPECT_TRUE(gateOn(client.level)->WasPerformed()) << "and it opens again in the new round";
}


// A level's timer put back with the level counts from the restore as it
// counted from the game's start: the bell that opens the gate some seconds
// into the game waits as long again in the next round, rather than ringing
// at once with the time it had run before the snapshot.
TEST_F(TeamRoundsGameTest, ALevelTimerPutBackWithTheLevelWaitsItsIntervalAgainInTheNextRound) {
  // Must match the fInterval written in the level text below.
  constexpr float kBell = 5.0f;
  clientsLoadLevelFile = true;
  // The trigger tests BellTime every 0.25 seconds and, once it holds, runs OpenTownGate, which
  // invokes TownGate. The gate's performed flag thus tells when the bell rang.
  extraLevelObjects =
      "object(\"NetInvokeObject\", \"TownGate\") {\n}\n"
      "object(\"act_Invoke\", \"OpenTownGate\") {\n  ref(\"cTarget\", \"TownGate\")\n}\n"
      "object(\"cnd_TimePassed\", \"BellTime\") {\n  float(\"fInterval\", 5)\n}\n"
      "object(\"Trigger\", \"TownBell\") {\n  ref(\"cCondition\", \"BellTime\")\n"
      "  ref(\"aActions\", \"OpenTownGate\")\n  float(\"fCheckInterval\", 0.25)\n  int(\"nTimes\", -1)\n}\n";
  // The 2 second round and the 6 second interval after it outlast the 5 second bell, so it can
  // ring before the level is put back.
  GameModeTeam* mode = BootTeamGame(2.0f, 3);
  ASSERT_NE(mode, nullptr);
  Join();
  const auto gate = [&] { return dynamic_cast<NetInvokeObject*>(ModeLevel()->GetObjectByName("TownGate")); };
  ASSERT_NE(gate(), nullptr);
  RunUntil([&] { return gate()->WasPerformed(); }, 60 * 20);
  ASSERT_TRUE(gate()->WasPerformed()) << "the bell opens the gate in the first round";
  // Taken after the first ring, so the wait below ends at the next restore whatever the count is
  // by then.
  const int loadsBefore = mode->GetWorldLoads();
  RunUntil([&] { return mode->GetWorldLoads() > loadsBefore; }, 60 * 30);
  ASSERT_GT(mode->GetWorldLoads(), loadsBefore) << "the level is put back";
  const double restoredAt = mode->GetTime();
  ASSERT_FALSE(gate()->WasPerformed()) << "the restore shuts the gate";
  RunUntil([&] { return gate()->WasPerformed(); }, 60 * 20);
  ASSERT_TRUE(gate()->WasPerformed()) << "the bell rings again in the next round";
  // The ring has to come between 3.5 and 7.5 seconds after the restore. A timer that kept its old
  // time would be past its 5 seconds already and ring near 0.
  EXPECT_GT(mode->GetTime() - restoredAt, kBell - 1.5) << "it rang before its interval had run again";
  EXPECT_LT(mode->GetTime() - restoredAt, kBell + 2.5);
}

}  // namespace
}  // namespace kelvo_test
