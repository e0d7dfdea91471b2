// Players' pawns taken from the server's pool and put at the level's spawn
// points, on a booted race server that two clients joined, in-process and
// over UDP on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PawnController.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Network/SpawnPoint.h"
#include "platform/engine/net/net_session.h"
#include "tests/race/Network/PooledServerFixture.h"

namespace kelvo_test {
namespace {

// The player state machines' controller comes later; this one keeps what
// the mode hands it.
class RecordingSpawnController : public IPawnSpawnController {
 public:
  void SetSpawnData(int value) override {
    data = value;
    ++spawns;
  }
  void SetSpawnPoint(IGSObject* value) override { point = value; }
  int data = -1;
  int spawns = 0;
  IGSObject* point = nullptr;
};

// The race's per-player being with such a controller, served under the
// being's own class name; its network player is the one that holds it.
class ControlledPoolPawn : public PlayerBeingKelvo, public IControlledPawn {
 public:
  static CRTTIGameScript<ControlledPoolPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IPawnSpawnController* GetSpawnController() const override { return &controller; }
  IGSObject* GetPlayerInterface() const override {
    if (!IsAcquired()) return nullptr;
    return dynamic_cast<IGSObject*>(session::FindNetPlayerByOwnerID(engine::Network().GetOwner(this)));
  }
  mutable RecordingSpawnController controller;
};
CRTTIGameScript<ControlledPoolPawn> ControlledPoolPawn::s_RTTI("ControlledPoolPawn", 0x2FD41, &NoRTTIFields,
                                                               &PlayerBeingKelvo::s_RTTI);

class PawnSpawnFixture : public PooledServerFixture {
 protected:
  PawnSpawnFixture() : PooledServerFixture("Spawn") {}
  // The quarry with three spawn points; `controlled` gives the pool's
  // beings a controller.
  void Boot(bool controlled) {
    if (controlled) names.names["PlayerBeingKelvo"] = &ControlledPoolPawn::s_RTTI;
    extraLevelObjects = kThreeSpawnPoints;
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    a = &Join();
    b = &Join();
    pool = server->GetNetObjectManager();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->GetPawns().size(), 12u);
    playerA = session::FindNetPlayerByOwnerID(OwnerOf(*a));
    playerB = session::FindNetPlayerByOwnerID(OwnerOf(*b));
    ASSERT_NE(playerA, nullptr);
    ASSERT_NE(playerB, nullptr);
    std::vector<IGSObject*> list;
    server->GetSpawnPoints(list);
    for (IGSObject* point : list) points.push_back(dynamic_cast<SpawnPoint*>(point));
    ASSERT_EQ(points.size(), 3u);
  }
  int OwnerOf(Client& client) {
    return On(client, [] { return engine::Network().GetLocalOwnerID(); });
  }
  static ControlledPoolPawn* Controlled(Pawn* pawn) { return dynamic_cast<ControlledPoolPawn*>(pawn); }
  static IGSObject* PointOf(Pawn* pawn) { return Controlled(pawn) ? Controlled(pawn)->controller.point : nullptr; }
  // The client's copy of a server object, once it arrived taken.
  Actor* TakenCopyOn(Client& client, IGSObject* object) {
    const int netId = object->GetNetID();
    const auto copy = [&] { return On(client, [netId] { return dynamic_cast<Actor*>(engine::Network().FindObjectByNetID(netId)); }); };
    RunUntil([&] { return copy() && copy()->repl_nNetObjectAcquired != 0; }, 600);
    return copy();
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  Client* a = nullptr;
  Client* b = nullptr;
  NetObjectManager* pool = nullptr;
  INetPlayer* playerA = nullptr;
  INetPlayer* playerB = nullptr;
  std::vector<SpawnPoint*> points;
};

// What the clients see, over both transports.
class NetPawnSpawnGameTest : public PawnSpawnFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    overEnet = GetParam();
    PawnSpawnFixture::SetUp();
  }
};

// The server's rules, which no transport changes: in-process only.
class PawnSpawnRulesGameTest : public PawnSpawnFixture {};

TEST_P(NetPawnSpawnGameTest, EachPlayersPawnComesFromThePoolAtAPointOfItsOwnAndEveryClientSeesIt) {
  Boot(true);
  ASSERT_FALSE(HasFailure());
  // What the slot's last holder left: ammunition, and the pawn taken off the level.
  auto* first = dynamic_cast<PawnArmed*>(pool->GetPawns().front());
  first->AddAmmo(0, 30);
  first->DeactivateOnModule();

  Pawn* pawnA = server->SpawnPlayerPawn(0, 7, playerA);
  Pawn* pawnB = server->SpawnPlayerPawn(1, 8, playerB);
  ASSERT_NE(Controlled(pawnA), nullptr);
  ASSERT_NE(Controlled(pawnB), nullptr);
  EXPECT_STREQ(pawnA->GetName(), "PawnArmed00");
  EXPECT_STREQ(pawnB->GetName(), "PawnArmed01");
  EXPECT_EQ(engine::Network().GetOwner(pawnA), OwnerOf(*a));
  EXPECT_EQ(engine::Network().GetOwner(pawnB), OwnerOf(*b));
  EXPECT_EQ(Controlled(pawnA)->controller.data, 7);
  EXPECT_EQ(Controlled(pawnB)->controller.data, 8);
  ASSERT_NE(PointOf(pawnA), nullptr);
  ASSERT_NE(PointOf(pawnB), nullptr);
  EXPECT_NE(PointOf(pawnA), PointOf(pawnB)) << "two players in one second share a point";
  for (Pawn* pawn : {pawnA, pawnB}) {
    EXPECT_NE(std::find(points.begin(), points.end(), PointOf(pawn)), points.end()) << "a point of the level";
    EXPECT_TRUE(pawn->IsActiveOnModule());
  }
  EXPECT_EQ(first->GetAmmoCount(0), 0) << "the new holder starts without the last one's ammunition";

  for (Client* client : {a, b}) {
    for (Pawn* pawn : {pawnA, pawnB}) {
      Actor* copy = TakenCopyOn(*client, pawn);
      ASSERT_NE(copy, nullptr) << pawn->GetName();
      EXPECT_STREQ(copy->GetName(), pawn->GetName());
      const bool own = pawn == (client == a ? pawnA : pawnB);
      EXPECT_EQ(On(*client, [&] { return copy->GetNetIsOwner(); }), own) << pawn->GetName();
    }
  }
}

TEST_F(PawnSpawnRulesGameTest, APointJustUsedIsNotChosenAgainForFiveSeconds) {
  Boot(true);
  ASSERT_FALSE(HasFailure());
  Pawn* pawnA = server->SpawnPlayerPawn(0, 0, playerA);
  Pawn* pawnB = server->SpawnPlayerPawn(1, 0, playerB);
  ASSERT_NE(Controlled(pawnA), nullptr);
  ASSERT_NE(Controlled(pawnB), nullptr);
  IGSObject* usedA = PointOf(pawnA);
  IGSObject* usedB = PointOf(pawnB);

  // The same slot again 4.9 s later: only the third point is free.
  ASSERT_TRUE(pool->ReleasePawn(pawnA));
  Seconds(4.9);
  Pawn* again = server->SpawnPlayerPawn(0, 0, playerA);
  ASSERT_EQ(again, pawnA) << "the pool gives the slot it took back";
  IGSObject* third = PointOf(again);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, usedA);
  EXPECT_NE(third, usedB);
  EXPECT_EQ(Controlled(again)->controller.spawns, 2);

  // Past five seconds the first two are free again, the third is not.
  ASSERT_TRUE(pool->ReleasePawn(again));
  Seconds(0.3);
  Pawn* later = server->SpawnPlayerPawn(0, 0, playerA);
  ASSERT_NE(later, nullptr);
  EXPECT_NE(PointOf(later), third);
  EXPECT_TRUE(PointOf(later) == usedA || PointOf(later) == usedB);
}

// Three spawns in one frame, round after round once every point is free
// again: each goes to a point the others did not take. A draw that ignored
// the wait would share a point in nearly every round.
TEST_F(PawnSpawnRulesGameTest, SpawnsWithinFiveSecondsNeverShareAPoint) {
  Boot(true);
  ASSERT_FALSE(HasFailure());
  for (int round = 0; round < 4; ++round) {
    Seconds(5.1);
    std::set<IGSObject*> used;
    for (int i = 0; i < 3; ++i) {
      Pawn* pawn = server->SpawnPlayerPawn(i, 0, playerA);
      ASSERT_NE(PointOf(pawn), nullptr);
      used.insert(PointOf(pawn));
    }
    EXPECT_EQ(used.size(), 3u) << "round " << round;
    pool->ReleaseAll();
  }
}

TEST_F(PawnSpawnRulesGameTest, AnExhaustedPoolGivesNoPawnAndOnlyTheServerSpawns) {
  Boot(true);
  ASSERT_FALSE(HasFailure());
  std::set<Pawn*> taken;
  for (int i = 0; i < 12; ++i) taken.insert(server->SpawnPlayerPawn(i, i, i % 2 ? playerB : playerA));
  EXPECT_EQ(taken.size(), 12u);
  EXPECT_EQ(taken.count(nullptr), 0u);
  EXPECT_EQ(server->SpawnPlayerPawn(12, 0, playerA), nullptr) << "every slot is taken";
  Pawn* fifth = dynamic_cast<Pawn*>(pool->GetPawns()[4]);
  ASSERT_TRUE(pool->ReleasePawn(fifth));
  EXPECT_EQ(server->SpawnPlayerPawn(0, 0, playerB), fifth) << "a slot given back goes out again";
  EXPECT_EQ(server->SpawnPlayerPawn(0, 0, nullptr), nullptr) << "a pawn for nobody";

  // A client has no pool: its call takes nothing.
  ASSERT_TRUE(pool->ReleasePawn(fifth));
  EXPECT_EQ(On(*a, [] { return CurrentRaceMode()->SpawnPlayerPawn(0, 0, session::GetLocalPlayer()); }), nullptr);
  EXPECT_FALSE(fifth->IsAcquired());
}

// The race's own being has no controller: it is only taken for the player.
TEST_F(PawnSpawnRulesGameTest, TheRacesOwnBeingIsTakenForThePlayerAndLeftAsItIs) {
  Boot(false);
  ASSERT_FALSE(HasFailure());
  auto* first = dynamic_cast<PlayerBeingKelvo*>(pool->GetPawns().front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Controlled(first), nullptr);
  first->AddAmmo(0, 30);
  first->DeactivateOnModule();
  std::vector<float> lastUse;
  for (SpawnPoint* point : points) lastUse.push_back(point->m_LastUseTime);

  EXPECT_EQ(server->SpawnPlayerPawn(0, 5, playerA), first);
  EXPECT_EQ(engine::Network().GetOwner(first), OwnerOf(*a));
  EXPECT_EQ(first->GetAmmoCount(0), 30);
  EXPECT_FALSE(first->IsActiveOnModule());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i]->m_LastUseTime, lastUse[i]) << "no point used";
  Actor* copy = TakenCopyOn(*b, first);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(On(*b, [&] { return copy->GetNetIsOwner(); }));
}

INSTANTIATE_TEST_SUITE_P(Transports, NetPawnSpawnGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Enet" : "InProcess";
                         });

}  // namespace
}  // namespace kelvo_test
