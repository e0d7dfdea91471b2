// The server's pool of player pawns on a booted race server that a client
// joined: one pawn per slot under its slot's name, handed out and taken back
// by the server only, in-process and over UDP on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_session.h"
#include "tests/race/Network/PooledServerFixture.h"

namespace kelvo_test {
namespace {

class NetObjectPoolGameTest : public PooledServerFixture, public ::testing::WithParamInterface<bool> {
 protected:
  NetObjectPoolGameTest() : PooledServerFixture("Pool") {}
  void SetUp() override {
    overEnet = GetParam();
    PooledServerFixture::SetUp();
  }
  // The copy of a server object on the client.
  Actor* CopyOn(Client& client, IGSObject* object) {
    const int netId = object->GetNetID();
    return On(client, [netId] { return dynamic_cast<Actor*>(engine::Network().FindObjectByNetID(netId)); });
  }
};

TEST_P(NetObjectPoolGameTest, EverySlotHasItsNamedPawnOnEveryMachine) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  NetObjectManager* pool = server->GetNetObjectManager();
  ASSERT_NE(pool, nullptr);
  EXPECT_NE(dynamic_cast<NetObjectManagerKelvo*>(pool), nullptr) << "the race's own pool";
  EXPECT_EQ(On(a, [] { return CurrentRaceMode()->GetNetObjectManager(); }), nullptr) << "only the server pools";
  ASSERT_EQ(pool->GetPawns().size(), 12u);
  std::vector<std::string> names;
  for (Actor* pawn : pool->GetPawns()) {
    names.push_back(pawn->GetName());
    EXPECT_NE(dynamic_cast<PlayerBeingKelvo*>(pawn), nullptr);
    EXPECT_FALSE(pawn->IsAcquired());
  }
  EXPECT_EQ(names.front(), "PawnArmed00");
  EXPECT_EQ(names[9], "PawnArmed09");
  EXPECT_EQ(names[10], "PawnArmed10");
  EXPECT_EQ(names.back(), "PawnArmed11");
  // This game has no network weapon classes, so the pool holds none.
  EXPECT_TRUE(pool->GetFireWeapons().empty());
  EXPECT_TRUE(pool->GetDynamiteSticks().empty());
  EXPECT_TRUE(pool->GetBows().empty());
  Frames(3);
  for (Actor* pawn : pool->GetPawns()) {
    Actor* copy = CopyOn(a, pawn);
    ASSERT_NE(copy, nullptr) << pawn->GetName();
    EXPECT_EQ(std::string(copy->GetName()), pawn->GetName());
  }
}

TEST_P(NetObjectPoolGameTest, OnlyTheServerHandsOutPawnsAndTakesThemBack) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootQuarry();
  ASSERT_NE(server, nullptr);
  Client& a = Join();
  NetObjectManager* pool = server->GetNetObjectManager();
  ASSERT_NE(pool, nullptr);
  const int ownerA = On(a, [] { return engine::Network().GetLocalOwnerID(); });
  auto* playerA = dynamic_cast<IGSObject*>(session::FindNetPlayerByOwnerID(ownerA));
  ASSERT_NE(playerA, nullptr);

  // A client's call hands out nothing and takes nothing back.
  Actor* first = pool->GetPawns().front();
  EXPECT_EQ(On(a, [&] { return pool->AcquirePawn(playerA, 0); }), nullptr);
  EXPECT_FALSE(On(a, [&] { return pool->ReleasePawn(first); }));
  EXPECT_FALSE(first->IsAcquired());

  // The server hands out the slots in order, to the owner of the object given.
  std::vector<IGSObject*> taken;
  for (int i = 0; i < 12; ++i) taken.push_back(pool->AcquirePawn(playerA, 0));
  EXPECT_EQ(taken.front(), first);
  EXPECT_EQ(std::string(taken.back()->GetName()), "PawnArmed11");
  EXPECT_EQ(engine::Network().GetOwner(first), ownerA);
  EXPECT_EQ(pool->AcquirePawn(playerA, 0), nullptr) << "an exhausted pool gives nothing";
  Frames(3);
  EXPECT_TRUE(CopyOn(a, first)->repl_nNetObjectAcquired != 0) << "the client sees the pawn taken";

  // Given back, it is the server's and idle again, and the next to go out.
  Actor* fifth = pool->GetPawns()[4];
  EXPECT_TRUE(pool->ReleasePawn(fifth));
  EXPECT_FALSE(fifth->IsAcquired());
  EXPECT_EQ(engine::Network().GetOwner(fifth), net::kServerOwnerID);
  Frames(3);
  EXPECT_EQ(CopyOn(a, fifth)->repl_nNetObjectAcquired, 0);
  EXPECT_EQ(pool->AcquirePawn(playerA, 0), fifth);
  EXPECT_NE(fifth->GetAcquired(), 1) << "a new acquisition takes a new number";

  // A pawn that never came from the pool is deleted when given back.
  IGSObject* stray = server->CreateObject(&PlayerBeingKelvo::s_RTTI, true, "Stray");
  ASSERT_NE(stray, nullptr);
  const int strayId = stray->GetID();
  EXPECT_TRUE(pool->ReleasePawn(stray));
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(strayId), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Transports, NetObjectPoolGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Enet" : "InProcess";
                         });

}  // namespace
}  // namespace kelvo_test
