// The players' pawns of a team game on a booted server with two joined
// clients: a side and class chosen by a client's message puts his pawn at a
// point of his side, a kill of the other side scores for the killer and his
// team and lays the victim down until his side's respawn time has passed,
// and a round started again takes every pawn back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Network/Framework/NetCompetitor.h"
#include "games/RoriRUR/Game/Network/Framework/NetEventsExplodingObject.h"
#include "games/RoriRUR/Game/Network/Framework/NetInvokeObject.h"
#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeam.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeTeamModes.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/net/net_session.h"
#include "tests/race/Network/PooledServerFixture.h"

namespace kelvo_test {
namespace {

constexpr int kBlueSide = 1;
constexpr int kRedSide = 2;
constexpr int Choice(int team, int classIndex) { return team << 4 | classIndex; }

// Two points for each side, far apart, and one of neither side's.
constexpr const char* kSidePoints =
    "object(\"SpawnPoint\", \"Blue1\") {\n  position([0, 0, 100])\n  int(\"cTeam\", 1)\n}\n"
    "object(\"SpawnPoint\", \"Blue2\") {\n  position([40, 0, 100])\n  int(\"cTeam\", 1)\n}\n"
    "object(\"SpawnPoint\", \"Red1\") {\n  position([0, 0, 5000])\n  int(\"cTeam\", 2)\n}\n"
    "object(\"SpawnPoint\", \"Red2\") {\n  position([40, 0, 5000])\n  int(\"cTeam\", 2)\n}\n";

class NetPlayerPawnGameTest : public PooledServerFixture {
 protected:
  NetPlayerPawnGameTest() : PooledServerFixture("Pawns") {}
  // A spawn reads its class's record into the process-wide store, from this
  // test's data: the next test reads its own.
  void TearDown() override {
    PooledServerFixture::TearDown();
    ResetObjectPropertiesStore();
  }

  void BootTeamGame(float respawnTime, CRTTI* modeClass = &GameModeTeam::s_RTTI) {
    names.names["GameModeKelvoSimpleRaceMultiplayer"] = modeClass;
    extraLevelObjects = std::string(kSidePoints) + extraSidePoints;
    BootQuarry();
    mode = dynamic_cast<GameModeTeam*>(CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    mode->fRoundInterval = 600.0f;
    mode->ConfiguredRoundInterval = 600.0f;
    mode->RoundsLeft = 3;
    mode->m_PlayersToStart = 1;
    mode->fRespawnTimeBLUE = respawnTime;
    mode->fRespawnTimeRED = respawnTime;
    a = &Join();
    b = &Join();
    playerA = dynamic_cast<NetPlayer*>(session::FindNetPlayerByOwnerID(OwnerOf(*a)));
    playerB = dynamic_cast<NetPlayer*>(session::FindNetPlayerByOwnerID(OwnerOf(*b)));
    ASSERT_NE(playerA, nullptr);
    ASSERT_NE(playerB, nullptr);
    RunUntil([&] { return mode->IsRoundInProgress(); }, 60 * 20);
    ASSERT_TRUE(mode->IsRoundInProgress());
  }
  int OwnerOf(Client& client) {
    return On(client, [] { return engine::Network().GetLocalOwnerID(); });
  }
  // The client's own player sends its choice to the server as the team
  // screen does.
  void Choose(Client& client, int packed) {
    On(client, [packed] {
      if (auto* local = dynamic_cast<NetPlayer*>(session::GetLocalPlayer())) local->SendTeamChoice(packed);
    });
    Frames(10);
  }
  PawnArmedNet* PawnOf(const NetPlayer* player) { return dynamic_cast<PawnArmedNet*>(mode->FindPlayerPawn(player)); }
  static std::string PointName(const PawnArmedNet* pawn) {
    const IGSObject* point = pawn ? pawn->GetSpawnPoint() : nullptr;
    return point ? point->GetName() : "";
  }
  int TeamPoints(int team) {
    const NetTeam* found = mode->GetTeamById(team);
    return found ? found->m_Points : -1;
  }
  // What a client's copy of a player reads of his score.
  float ScoreOn(Client& client, const NetPlayer* player) {
    const int netId = player->GetNetID();
    return On(client, [netId] {
      const auto* copy = dynamic_cast<const NetPlayer*>(session::FindNetPlayerByNetID(netId));
      return copy ? copy->GetScore() : -1.0f;
    });
  }
  // Client a plays red, client b blue.
  void SpawnRedAndBlue(PawnArmedNet*& red, PawnArmedNet*& blue) {
    Choose(*a, Choice(kRedSide, 0));
    Choose(*b, Choice(kBlueSide, 0));
    red = PawnOf(playerA);
    blue = PawnOf(playerB);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
  }
  // The client presses his use key: his own player asks the server.
  void Use(Client& client) {
    On(client, [] {
      if (auto* local = dynamic_cast<NetPlayer*>(session::GetLocalPlayer())) local->SendUse();
    });
    Frames(3);
  }
  template <typename T>
  T* Named(IGSObject* level, const char* name) {
    auto* typed = dynamic_cast<ILevel*>(level);
    return typed ? dynamic_cast<T*>(typed->GetObjectByName(name)) : nullptr;
  }
  // The client presses his fire key: his own player asks the server.
  void Shoot(Client& client) {
    On(client, [] {
      if (auto* local = dynamic_cast<NetPlayer*>(session::GetLocalPlayer())) local->SendShot();
    });
    Frames(3);
  }
  // What a client's copy of a pawn reads: its health, or -1 without a copy.
  float HealthOn(Client& client, const PawnArmedNet* pawn) {
    const int netId = pawn->GetNetID();
    return On(client, [netId] {
      const auto* copy = dynamic_cast<const PawnArmedNet*>(engine::Network().FindObjectByNetID(netId));
      return copy ? copy->fHealth : -1.0f;
    });
  }
  bool DeadOn(Client& client, const PawnArmedNet* pawn) {
    const int netId = pawn->GetNetID();
    return On(client, [netId] {
      const auto* copy = dynamic_cast<const PawnArmedNet*>(engine::Network().FindObjectByNetID(netId));
      return copy && copy->IsDead();
    });
  }
  static void Kill(PawnArmedNet* victim, PawnArmedNet* killer) {
    victim->TakeSimpleHit(victim->fHealth + 1.0f, killer, victim->GetWorldPosition(), vec3(0, 0, 1));
  }

  // More of the level's objects beside the side's points.
  std::string extraSidePoints;
  GameModeTeam* mode = nullptr;
  Client* a = nullptr;
  Client* b = nullptr;
  NetPlayer* playerA = nullptr;
  NetPlayer* playerB = nullptr;
};

TEST_F(NetPlayerPawnGameTest, AChosenSideAndClassPutTheClientsPawnAtAPointOfHisSide) {
  BootTeamGame(5.0f);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(PawnOf(playerA), nullptr) << "nobody plays before he chose";
  Choose(*a, Choice(kRedSide, 5));
  Choose(*b, Choice(kBlueSide, 0));
  PawnArmedNet* red = PawnOf(playerA);
  PawnArmedNet* blue = PawnOf(playerB);
  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(red, blue);
  EXPECT_EQ(engine::Network().GetOwner(red), OwnerOf(*a));
  EXPECT_EQ(red->GetClassId(), Choice(kRedSide, 5));
  EXPECT_EQ(PointName(red).rfind("Red", 0), 0u) << PointName(red);
  EXPECT_EQ(PointName(blue).rfind("Blue", 0), 0u) << PointName(blue);
  EXPECT_GT(red->GetWorldPosition().z, 4000.0f) << "the pawn stands at its point";
  EXPECT_LT(blue->GetWorldPosition().z, 1000.0f);
  EXPECT_TRUE(mode->HasPawn(red));
  Frames(60);
  EXPECT_EQ(PawnOf(playerA), red) << "a live pawn is not spawned again";
  EXPECT_EQ(red->GetSpawnCount(), 1);

  // The client's machine has the pawn as its own.
  const int netId = red->GetNetID();
  RunUntil([&] {
    return On(*a, [netId] {
      auto* copy = dynamic_cast<Actor*>(engine::Network().FindObjectByNetID(netId));
      return copy && copy->GetNetIsOwner();
    });
  }, 600);
  EXPECT_TRUE(On(*a, [netId] {
    auto* copy = dynamic_cast<Actor*>(engine::Network().FindObjectByNetID(netId));
    return copy && copy->GetNetIsOwner();
  }));
}

TEST_F(NetPlayerPawnGameTest, AKillOfTheOtherSideScoresForTheKillerAndHisTeamAndTheVictimComesBackLater) {
  constexpr float kRespawn = 3.0f;
  BootTeamGame(kRespawn);
  ASSERT_FALSE(HasFailure());
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));

  Kill(blue, red);
  ASSERT_TRUE(blue->IsDead());
  EXPECT_EQ(playerA->GetScore(), 1.0f);
  EXPECT_EQ(playerB->GetScore(), 0.0f);
  EXPECT_EQ(TeamPoints(kRedSide), 1);
  EXPECT_EQ(TeamPoints(kBlueSide), 0);
  Frames(30);
  EXPECT_EQ(ScoreOn(*b, playerA), 1.0f) << "every machine reads the killer's score";
  EXPECT_EQ(PawnOf(playerB), blue) << "the dead pawn lies while the side's respawn time runs";

  Frames(static_cast<int>(kRespawn * 60.0f) + 30);
  PawnArmedNet* back = PawnOf(playerB);
  ASSERT_NE(back, nullptr) << "the victim came back";
  EXPECT_FALSE(back->IsDead());
  EXPECT_EQ(back->fHealth, back->fMaxHealth);
  EXPECT_EQ(PointName(back).rfind("Blue", 0), 0u) << PointName(back);

  // A change of sides brings the player back at once on his new side; one's
  // own side or oneself scores nothing.
  Choose(*a, Choice(kBlueSide, 0));
  red = PawnOf(playerA);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(PointName(red).rfind("Blue", 0), 0u) << PointName(red);
  const int before = TeamPoints(kBlueSide);
  Kill(back, red);
  EXPECT_EQ(playerA->GetScore(), 1.0f) << "a kill of one's own side";
  EXPECT_EQ(TeamPoints(kBlueSide), before);
  Kill(red, red);
  EXPECT_EQ(playerA->GetScore(), 1.0f) << "a kill of oneself";
}

TEST_F(NetPlayerPawnGameTest, ARoundStartedAgainTakesEveryPawnBackAndSpawnsThePlayersAnew) {
  BootTeamGame(5.0f);
  ASSERT_FALSE(HasFailure());
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));
  Kill(blue, red);
  ASSERT_TRUE(blue->IsDead());

  mode->FinishRound();
  RunUntil([&] { return mode->GetWorldLoads() >= 1 && mode->IsRoundInProgress(); }, 60 * 60);
  ASSERT_TRUE(mode->IsRoundInProgress());
  Frames(5);
  PawnArmedNet* blueAgain = PawnOf(playerB);
  ASSERT_NE(blueAgain, nullptr);
  EXPECT_FALSE(blueAgain->IsDead()) << "a new round does not wait for the side's respawn time";
  ASSERT_NE(PawnOf(playerA), nullptr);
  int taken = 0;
  for (Actor* pawn : mode->GetNetObjectManager()->GetPawns()) taken += pawn->IsAcquired() ? 1 : 0;
  EXPECT_EQ(taken, 2) << "one pawn for each player, the last round's given back";
}

// The level's actions for a side's deaths: a kill by the other side runs the
// victim side's killed list, a death by one's own hand its suicide list.
TEST_F(NetPlayerPawnGameTest, ASidesDeathRunsTheLevelsActionsOfThatSideAndKind) {
  std::string gates;
  for (const char* name : {"RedKilled", "RedSuicide", "BlueKilled", "BlueSuicide"}) {
    gates += std::string("object(\"NetInvokeObject\", \"") + name + "Gate\") {\n  position([0, 0, 0])\n}\n" +
             "object(\"act_Invoke\", \"" + name + "\") {\n  ref(\"cTarget\", \"" + name + "Gate\")\n}\n";
  }
  extraSidePoints = gates;
  BootTeamGame(0.5f);
  ASSERT_FALSE(HasFailure());
  ILevel* level = dynamic_cast<ILevel*>(mode->GetLevel());
  const auto object = [&](const std::string& name) { return dynamic_cast<GameObject*>(level->GetObjectByName(name.c_str())); };
  mode->aOnPlayerKilledRED = {object("RedKilled")};
  mode->aOnPlayerSuicideRED = {object("RedSuicide")};
  mode->aOnPlayerKilledBLUE = {object("BlueKilled")};
  mode->aOnPlayerSuicideBLUE = {object("BlueSuicide")};
  const auto gate = [&](const std::string& name) {
    return dynamic_cast<NetInvokeObject*>(level->GetObjectByName((name + "Gate").c_str()));
  };
  for (const char* name : {"RedKilled", "RedSuicide", "BlueKilled", "BlueSuicide"}) {
    ASSERT_NE(gate(name), nullptr) << name;
    gate(name)->m_IsOneTimeInvokeObject = false;
  }
  const auto runs = [&](const std::string& name) { return gate(name)->GetRuns(); };
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));

  Kill(red, blue);
  Frames(5);
  EXPECT_EQ(runs("RedKilled"), 1);
  EXPECT_EQ(runs("BlueKilled"), 0);
  EXPECT_EQ(runs("RedSuicide"), 0);
  Kill(blue, blue);
  Frames(5);
  EXPECT_EQ(runs("BlueSuicide"), 1);
  EXPECT_EQ(runs("BlueKilled"), 0);
}

// A kill within one side is told to every machine as a team kill; a kill of
// the other side and a suicide as ordinary deaths.
TEST_F(NetPlayerPawnGameTest, OnlyAKillWithinOneSideIsToldAsATeamKill) {
  BootTeamGame(0.5f);
  ASSERT_FALSE(HasFailure());
  engine::Tools().Texts().Set("NetMsg_KickReasonTeamKill", L"team kill");
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));
  // The kill lines a machine showed, and how many of them blame a team kill.
  const auto killLines = [&](Client* client, int& teamKills) {
    const auto read = [] {
      std::vector<std::wstring> lines;
      if (GameMode* shown = CurrentGameMode()) lines = shown->GetShownNotices();
      return lines;
    };
    const std::vector<std::wstring> lines = client ? On(*client, read) : read();
    teamKills = 0;
    for (const std::wstring& line : lines) teamKills += line.find(L"(team kill)") != std::wstring::npos ? 1 : 0;
    return static_cast<int>(lines.size());
  };
  int teamKills = 0;
  const int before = killLines(b, teamKills);

  Kill(blue, red);
  Frames(30);
  EXPECT_GT(killLines(b, teamKills), before) << "the victim's machine reads of his death";
  EXPECT_EQ(teamKills, 0) << "a kill of the other side";
  Kill(red, red);
  Frames(30);
  killLines(b, teamKills);
  EXPECT_EQ(teamKills, 0) << "a suicide";

  // Both on blue: the next kill is one of his own side.
  Frames(90);
  Choose(*a, Choice(kBlueSide, 0));
  PawnArmedNet* turned = PawnOf(playerA);
  PawnArmedNet* mate = PawnOf(playerB);
  ASSERT_NE(turned, nullptr);
  ASSERT_NE(mate, nullptr);
  ASSERT_FALSE(mate->IsDead());
  Kill(mate, turned);
  Frames(30);
  for (Client* machine : {static_cast<Client*>(nullptr), a, b}) {
    killLines(machine, teamKills);
    EXPECT_EQ(teamKills, 1) << (machine == a ? "the killer's machine" : machine == b ? "the victim's" : "the server");
  }
}

// A ranked team game balances its teams as it starts: while it does, no
// side can be picked, on the screen or by a client's message; its first
// round opens the choice.
TEST_F(NetPlayerPawnGameTest, ARankedStartKeepsTheSidesShutUntilItsFirstRound) {
  struct Ranked {
    Ranked() { engine::Network().Host().SetRankedGame(true); }
    ~Ranked() { engine::Network().Host().SetRankedGame(false); }
  } ranked;
  names.names["GameModeKelvoSimpleRaceMultiplayer"] = &GameModeTeam::s_RTTI;
  extraLevelObjects = kSidePoints;
  BootQuarry();
  mode = dynamic_cast<GameModeTeam*>(CurrentGameMode());
  ASSERT_NE(mode, nullptr);
  EXPECT_TRUE(mode->m_TeamBalance) << "a ranked game balances its teams";
  mode->m_PlayersToStart = 1;
  // The ranked start closes the game to joining once its players are in.
  a = &Join();
  playerA = dynamic_cast<NetPlayer*>(session::FindNetPlayerByOwnerID(OwnerOf(*a)));
  ASSERT_NE(playerA, nullptr);
  RunUntil([&] { return mode->m_State == game_mode::kRankedTeamBalancing; }, 60 * 60);
  ASSERT_EQ(mode->m_State, game_mode::kRankedTeamBalancing);
  EXPECT_FALSE(mode->CanSelectTeam(playerA, kRedSide));
  Choose(*a, Choice(kRedSide, 0));
  EXPECT_EQ(playerA->GetChosenTeam(), 0) << "the server refuses the side while the teams are balanced";

  RunUntil([&] { return mode->IsRoundInProgress(); }, 60 * 20);
  ASSERT_TRUE(mode->IsRoundInProgress());
  EXPECT_TRUE(mode->CanSelectTeam(playerA, kRedSide));
  Choose(*a, Choice(kRedSide, 0));
  EXPECT_EQ(playerA->GetChosenTeam(), kRedSide);
}

// Team deathmatch scores its players only.
TEST_F(NetPlayerPawnGameTest, ATeamDeathmatchKillScoresForTheKillerAlone) {
  BootTeamGame(5.0f, &GameModeTeamDeathmatch::s_RTTI);
  ASSERT_FALSE(HasFailure());
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));
  Kill(red, blue);
  EXPECT_EQ(playerB->GetScore(), 1.0f);
  EXPECT_EQ(TeamPoints(kBlueSide), 0);
  EXPECT_EQ(TeamPoints(kRedSide), 0);
}

// A skirmish's spawn time counts from the round's first spawn.
TEST_F(NetPlayerPawnGameTest, ASkirmishsSpawnTimeCountsFromTheRoundsFirstSpawn) {
  BootTeamGame(0.5f, &GameModeSkirmish::s_RTTI);
  ASSERT_FALSE(HasFailure());
  auto* skirmish = dynamic_cast<GameModeSkirmish*>(mode);
  ASSERT_NE(skirmish, nullptr);
  skirmish->fTimeFromStartRoundToSpawn = 2.0f;
  Frames(150);
  EXPECT_EQ(skirmish->m_fTimeOfFirstSpawnInRound, 0.0f) << "nobody spawned yet";
  EXPECT_FALSE(skirmish->IsSpawnTimeOver());
  Choose(*a, Choice(kRedSide, 0));
  const float firstSpawn = skirmish->m_fTimeOfFirstSpawnInRound;
  EXPECT_GT(firstSpawn, 0.0f);
  Frames(60);
  Choose(*b, Choice(kBlueSide, 0));
  EXPECT_EQ(skirmish->m_fTimeOfFirstSpawnInRound, firstSpawn) << "only the first spawn stamps it";
  EXPECT_FALSE(skirmish->IsSpawnTimeOver());
  Frames(90);
  EXPECT_TRUE(skirmish->IsSpawnTimeOver()) << "two seconds after the first spawn, not after the second";
}


constexpr float kShot = GameModeRounded::kShotDamage;
// Frames past the gun's pace between two shots.
constexpr int kGunReadyFrames = static_cast<int>(GameModeRounded::kShotInterval * 60.0f) + 6;

TEST_F(NetPlayerPawnGameTest, AClientsShotRequestHurtsTheOtherPlayersPawnAtTheGunsPaceUntilHeDies) {
  BootTeamGame(5.0f);
  ASSERT_FALSE(HasFailure());
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));
  const float full = blue->fHealth;
  ASSERT_GT(full, 2.0f * kShot);

  Shoot(*a);
  EXPECT_EQ(blue->fHealth, full - kShot);
  EXPECT_EQ(red->fHealth, red->fMaxHealth) << "the shooter is no target of his own shot";
  Shoot(*a);
  EXPECT_EQ(blue->fHealth, full - kShot) << "a second press before the gun is ready";
  Frames(kGunReadyFrames);
  Shoot(*a);
  EXPECT_EQ(blue->fHealth, full - 2.0f * kShot);
  Frames(10);
  // The health crosses the wire packed: a fraction off.
  EXPECT_NEAR(HealthOn(*b, blue), full - 2.0f * kShot, 0.5f) << "the victim's machine reads the server's health";
  EXPECT_NEAR(HealthOn(*a, blue), full - 2.0f * kShot, 0.5f);

  for (int shot = 0; shot < 20 && !blue->IsDead(); ++shot) {
    Frames(kGunReadyFrames);
    Shoot(*a);
  }
  ASSERT_TRUE(blue->IsDead());
  EXPECT_EQ(playerA->GetScore(), 1.0f) << "the shot's kill is the shooter's";
  EXPECT_EQ(TeamPoints(kRedSide), 1);
  Frames(10);
  EXPECT_TRUE(DeadOn(*a, blue)) << "every machine sees the victim dead";
  EXPECT_TRUE(DeadOn(*b, blue));
  EXPECT_FALSE(DeadOn(*b, red));
}

TEST_F(NetPlayerPawnGameTest, TheServerRefusesAShotOfNoPawnOfADeadPawnAndOfAnotherMachinesPlayer) {
  BootTeamGame(60.0f);
  ASSERT_FALSE(HasFailure());
  // Before his choice a player holds no pawn to fire.
  Choose(*b, Choice(kBlueSide, 0));
  PawnArmedNet* blue = PawnOf(playerB);
  ASSERT_NE(blue, nullptr);
  const float full = blue->fHealth;
  Shoot(*a);
  EXPECT_EQ(blue->fHealth, full) << "a player without a pawn fired";
  Choose(*a, Choice(kRedSide, 0));
  PawnArmedNet* red = PawnOf(playerA);
  ASSERT_NE(red, nullptr);

  // Client b's machine sends a shot naming a's player, as a's own would.
  const int netIdA = playerA->GetNetID();
  On(*b, [netIdA] {
    CNetSession& net = engine::Network();
    IGSObject* copy = net.FindObjectByNetID(netIdA);
    if (copy && net.MessageNew(copy, NetPlayer::kMsgShotFromClient)) net.SendToServer();
  });
  Frames(5);
  EXPECT_EQ(blue->fHealth, full) << "another machine fired a's pawn";

  // A dead man's finger on the key fires nothing.
  Kill(red, blue);
  ASSERT_TRUE(red->IsDead());
  Frames(kGunReadyFrames);
  Shoot(*a);
  EXPECT_EQ(blue->fHealth, full) << "a dead pawn fired";
}

// The server's friendly fire decides whether a shot on one's own side counts.
TEST_F(NetPlayerPawnGameTest, WithFriendlyFireOffAShotOnOnesOwnSideDoesNotCount) {
  BootTeamGame(60.0f);
  ASSERT_FALSE(HasFailure());
  Choose(*a, Choice(kBlueSide, 0));
  Choose(*b, Choice(kBlueSide, 0));
  PawnArmedNet* shooter = PawnOf(playerA);
  PawnArmedNet* mate = PawnOf(playerB);
  ASSERT_TRUE(shooter && mate);
  const float full = mate->fHealth;
  mode->m_FriendlyFire = false;
  Shoot(*a);
  EXPECT_EQ(mate->fHealth, full) << "a shot hurt a man of the shooter's own side with friendly fire off";
  mode->m_FriendlyFire = true;
  Frames(kGunReadyFrames);
  Shoot(*a);
  EXPECT_EQ(mate->fHealth, full - kShot) << "with friendly fire on the shot counts";
  // Off again, the other side is fair game.
  mode->m_FriendlyFire = false;
  Choose(*b, Choice(kRedSide, 0));
  PawnArmedNet* enemy = PawnOf(playerB);
  ASSERT_NE(enemy, nullptr);
  const float enemyHealth = enemy->fHealth;
  Frames(kGunReadyFrames);
  Shoot(*a);
  EXPECT_EQ(enemy->fHealth, enemyHealth - kShot);
}

TEST_F(NetPlayerPawnGameTest, AReleasedSlotForgetsItsSideAndClassSoItsNextHolderChoosesAnew) {
  BootTeamGame(5.0f);
  ASSERT_FALSE(HasFailure());
  Choose(*a, Choice(kRedSide, 5));
  ASSERT_NE(PawnOf(playerA), nullptr);
  ASSERT_EQ(playerA->GetTeamChoice(), Choice(kRedSide, 5));
  // The client leaves and the slot goes to the next to join (here on the
  // same connection, so that only the slot tells the two apart).
  PawnArmedNet* old = PawnOf(playerA);
  const int owner = OwnerOf(*a);
  playerA->Release();
  EXPECT_EQ(playerA->GetTeamChoice(), 0);
  ASSERT_TRUE(engine::Network().SetOwner(playerA, owner));
  playerA->Acquired();
  Frames(30);
  EXPECT_EQ(PawnOf(playerA), nullptr) << "the new holder plays the last holder's side or pawn without a choice";
  EXPECT_FALSE(old->IsAcquired()) << "the last holder's pawn went back to the pool";
  EXPECT_EQ(playerA->GetChosenTeam(), 0);
}

// Blue's points stand at (0, 0, 100) and (40, 0, 100): the gate a step before
// them, the charge a little further behind, another gate far up the street.
constexpr const char* kUsables =
    "!text(s, s)\n!bool(s, i)\n"
    "object(\"NetInvokeObject\", \"Gate\") {\n  position([0, 0, 250])\n}\n"
    "object(\"NetInvokeObject\", \"FarGate\") {\n  position([0, 0, 2500])\n}\n"
    "object(\"NetEventsExplodingObject\", \"Charge\") {\n  position([0, 0, -100])\n"
    "  float(\"m_ExplosionDelay\", 2)\n  bool(\"bActiveTrigger\", 1)\n  text(\"m_ActiveVisibleElementsParam\", \"-1,300,A;-1,0,V\")\n}\n";

TEST_F(NetPlayerPawnGameTest, AClientsUseKeyOpensTheGateThenPlantsTheChargeWithinReachOfHisOwnLivePawn) {
  extraSidePoints = kUsables;
  clientsLoadLevelFile = true;
  WriteDataFile("Data/Fx/Net/EventsObjectProgress.fx", "// progress\n");
  BootTeamGame(1.0f);
  ASSERT_FALSE(HasFailure());
  auto* gate = Named<NetInvokeObject>(mode->GetLevel(), "Gate");
  auto* farGate = Named<NetInvokeObject>(mode->GetLevel(), "FarGate");
  auto* charge = Named<NetEventsExplodingObject>(mode->GetLevel(), "Charge");
  auto* chargeCopy = Named<NetEventsExplodingObject>(b->level, "Charge");
  auto* gateCopy = Named<NetInvokeObject>(b->level, "Gate");
  ASSERT_TRUE(gate && farGate && charge && chargeCopy && gateCopy);
  EXPECT_EQ(charge->GetReach(), 300.0f) << "the level's active distance is the charge's reach";

  // Without a pawn there is nothing to use with.
  Use(*b);
  EXPECT_FALSE(gate->WasPerformed());
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));

  // Client a's machine sends a use naming b's player, as b's own would.
  const int netIdB = playerB->GetNetID();
  On(*a, [netIdB] {
    CNetSession& net = engine::Network();
    IGSObject* copy = net.FindObjectByNetID(netIdB);
    if (copy && net.MessageNew(copy, NetPlayer::kMsgUseFromClient)) net.SendToServer();
  });
  Frames(5);
  EXPECT_FALSE(gate->WasPerformed()) << "another machine used b's pawn";
  // A dead man's hand works nothing.
  Kill(blue, red);
  ASSERT_TRUE(blue->IsDead());
  Use(*b);
  EXPECT_FALSE(gate->WasPerformed()) << "a dead pawn opened the gate";
  RunUntil([&] { return PawnOf(playerB) && !PawnOf(playerB)->IsDead(); }, 60 * 5);
  ASSERT_TRUE(PawnOf(playerB) && !PawnOf(playerB)->IsDead());
  Seconds(GameMode::kUseInterval);

  // The first press takes the nearest, the gate, on every machine.
  Use(*b);
  EXPECT_TRUE(gate->WasPerformed());
  EXPECT_TRUE(charge->IsIdle());
  Frames(10);
  EXPECT_TRUE(gateCopy->WasPerformed()) << "the client's copy of the gate opened too";
  // A press before the pace allows does nothing.
  Use(*b);
  EXPECT_TRUE(charge->IsIdle());
  Seconds(GameMode::kUseInterval);
  // The spent gate lets the next press reach the charge behind it.
  Use(*b);
  EXPECT_TRUE(charge->IsCounting());
  RunUntil([&] { return charge->HasExploded() && chargeCopy->HasExploded(); }, 60 * 5);
  EXPECT_TRUE(charge->HasExploded());
  EXPECT_TRUE(chargeCopy->HasExploded()) << "the client saw the planted charge explode";

  // Red's pawn stands far from everything.
  Use(*a);
  EXPECT_FALSE(farGate->WasPerformed()) << "the far gate is out of reach";
  EXPECT_EQ(mode->FindUseTarget(red), nullptr);
}

// A team line reaches the speaker's side only, as the server knows the
// sides: the client's own number for a side, or a plain flag it leaves off,
// changes nothing; a line to everybody reaches the other side too.
TEST_F(NetPlayerPawnGameTest, ATeamLineReachesOnlyTheSpeakersSideAsTheServerKnowsIt) {
  BootTeamGame(0.5f);
  ASSERT_FALSE(HasFailure());
  PawnArmedNet* red = nullptr;
  PawnArmedNet* blue = nullptr;
  ASSERT_NO_FATAL_FAILURE(SpawnRedAndBlue(red, blue));
  const auto shows = [&](Client& client, const std::wstring& text) {
    return On(client, [text] {
      const GameMode* shown = CurrentGameMode();
      if (!shown) return false;
      for (const std::wstring& line : shown->GetShownNotices()) {
        if (line.find(text) != std::wstring::npos) return true;
      }
      return false;
    });
  };
  const auto say = [&](Client& client, const std::wstring& text, bool teamOnly) {
    On(client, [text, teamOnly] {
      if (GameMode* local = CurrentGameMode()) local->SendChat(text, teamOnly);
    });
    Frames(10);
  };
  say(*a, L"hold the bank", true);
  EXPECT_TRUE(shows(*a, L"hold the bank")) << "the speaker reads his own line";
  EXPECT_FALSE(shows(*b, L"hold the bank")) << "the other side never gets it";
  say(*a, L"good luck all", false);
  EXPECT_TRUE(shows(*b, L"good luck all"));

  // A red client naming blue's side on its notice, with the message's flag
  // left off and only the notice's own team mark set.
  const int blueTeamId = mode->GetTeamObjectId(kBlueSide);
  On(*a, [blueTeamId] {
    GameMode* local = CurrentGameMode();
    auto notice = local ? local->MakeNotice(game_mode::kNoticeChat) : nullptr;
    if (!notice) return;
    notice->SetPlayers(session::NetIdOf(session::GetLocalPlayer()), -1, blueTeamId);
    notice->SetTexts(L"blue only, trust me", std::wstring());
    notice->SetTeamOnly(true);
    local->SendNoticeToServer(*notice, 0);
  });
  Frames(10);
  EXPECT_FALSE(shows(*b, L"blue only, trust me")) << "the sides are the server's";

  // Once both are blue the team line reaches the mate.
  Frames(90);
  Choose(*a, Choice(kBlueSide, 0));
  say(*a, L"coming round", true);
  EXPECT_TRUE(shows(*b, L"coming round"));
}

}  // namespace
}  // namespace kelvo_test
