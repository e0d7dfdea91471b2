// Spawn points of a booted race server's level, chosen the way the mode
// chooses them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Network/Framework/SpawnArea.h"
#include "games/RoriRUR/Game/Network/SpawnPoint.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"
#include "tests/race/Network/PooledServerFixture.h"

namespace kelvo_test {
namespace {

// A pawn whose player the test names.
class SpawnTestPawn : public Pawn {
 public:
  // Lets CreateObject make this pawn from its RTTI in the server's level, as it would a game
  // class.
  static CRTTIGameScript<SpawnTestPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IGSObject* GetPlayerInterface() const override { return player; }
  // Null means a pawn without a player, which the mode refuses a spawn point.
  IGSObject* player = nullptr;
};
CRTTIGameScript<SpawnTestPawn> SpawnTestPawn::s_RTTI("SpawnTestPawn", 0x2FA41, &NoRTTIFields, &Pawn::s_RTTI);

class SpawnPointGameTest : public NetRaceFixture {
 protected:
  // Boots the server with three points, joins one client and makes two pawns. A failed ASSERT in
  // here leaves only this helper, so callers check HasFailure before they use the members.
  void BootWithPoints() {
    // Set before the boot, because the level is loaded from this text then.
    extraLevelObjects = kThreeSpawnPoints;
    server = BootQuarry();
    ASSERT_NE(server, nullptr);
    a = &Join();
    std::vector<IGSObject*> list;
    // The list keeps the order the server gives, so tests may index it but must not tie an index
    // to a name.
    server->GetSpawnPoints(list);
    for (IGSObject* point : list) points.push_back(dynamic_cast<SpawnPoint*>(point));
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 2; ++i) {
      pawns[i] = dynamic_cast<SpawnTestPawn*>(server->GetLevel()->CreateObject(&SpawnTestPawn::s_RTTI, true, nullptr));
      // Each pawn serves as its own player, which makes the two count as different players when
      // points are chosen.
      pawns[i]->player = pawns[i];
    }
  }
  // Gives null when the mode finds no point, since a dynamic_cast of null stays null.
  SpawnPoint* Choose(int pawn) { return dynamic_cast<SpawnPoint*>(server->ChooseSpawnPoint(pawns[pawn])); }
  double Now() const { return g_pGame->GetGameTime(); }

  // Set by BootWithPoints, or directly by the tests that boot a level of their own.
  GameModeKelvoSimpleRaceMultiplayer* server = nullptr;
  Client* a = nullptr;
  std::vector<SpawnPoint*> points;
  SpawnTestPawn* pawns[2] = {nullptr, nullptr};
};

TEST_F(SpawnPointGameTest, TheServerCollectsTheLevelsPointsAndAClientHasNone) {
  BootWithPoints();
  ASSERT_FALSE(HasFailure());
  // A set, because the order of collection does not matter. With the size already checked as 3,
  // three names here also mean no point was collected twice.
  std::set<std::string> names;
  for (SpawnPoint* point : points) names.insert(point->GetName());
  EXPECT_EQ(names, (std::set<std::string>{"SpawnA", "SpawnB", "SpawnC"}));
  // Runs the body as the client, so CurrentRaceMode gives the client's copy of the mode. The pawn
  // passed is a valid one with a player, so the null result comes from the client's side and not
  // from the pawn.
  On(*a, [&] {
    GameModeKelvo* mode = CurrentRaceMode();
    ASSERT_NE(mode, nullptr);
    std::vector<IGSObject*> list;
    mode->GetSpawnPoints(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(mode->ChooseSpawnPoint(pawns[0]), nullptr);
  });
}

// The server keeps the level's spawn areas and names the one nearest on the
// ground; height makes no difference, and nothing a million units away counts.
TEST_F(SpawnPointGameTest, TheServerFindsTheSpawnAreaNearestOnTheGround) {
  // West and Twin share one spot to force a tie, and East stands 900 high to show whether height
  // is counted.
  extraLevelObjects =
      "object(\"SpawnArea\", \"AreaWest\") {\n  position([-500, 0, 0])\n}\n"
      "object(\"SpawnArea\", \"AreaEast\") {\n  position([500, 900, 0])\n}\n"
      "object(\"SpawnArea\", \"AreaTwin\") {\n  position([-500, 0, 0])\n}\n";
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  auto* manager = dynamic_cast<SpawnpointManager*>(server->GetSpawnPointManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetSpawnAreaCount(), 3u);
  // Turns a null area into "none", so a miss can be compared like a name.
  const auto nearest = [&](float x, float y, float z) {
    IGSObject* area = manager->FindNearestSpawnArea(vec3(x, y, z));
    return area ? std::string(area->GetName()) : std::string("none");
  };
  // On the ground West is 100 away and East 900. With height counted, West would be about 5001
  // away and East about 4198, so East would win.
  EXPECT_EQ(nearest(-400, 5000, 0), "AreaWest") << "the first of two equally near";
  // On the ground East is 100 away and West 900. With height counted, East would be about 906 away
  // and lose to West.
  EXPECT_EQ(nearest(400, 0, 0), "AreaEast") << "its height is no distance";
  EXPECT_EQ(nearest(2000000, 0, 0), "none");
}

// The team modes' areas: each side's list gathers the points of the areas it
// names, skips empty entries, and an area linked to one without points has
// nothing for that side. Neither areas nor points show in the game.
TEST_F(SpawnPointGameTest, AnAreaGathersTheSpawnPointsOfTheAreasItNamesForEachSide) {
  // Street holds no points itself. Its defenders come through Bank (A and B) and Saloon (C), its
  // attackers through Empty, which has none. A repeated ref adds another entry to the same list.
  extraLevelObjects = std::string(kThreeSpawnPoints) +
                      "object(\"SpawnArea\", \"Bank\") {\n  position([0, 0, 40])\n  ref(\"m_SpawnPoints\", \"SpawnA\")\n"
                      "  ref(\"m_SpawnPoints\", \"SpawnB\")\n}\n"
                      "object(\"SpawnArea\", \"Saloon\") {\n  position([80, 0, 40])\n  ref(\"m_SpawnPoints\", \"SpawnC\")\n}\n"
                      "object(\"SpawnArea\", \"Empty\") {\n  position([0, 0, 400])\n}\n"
                      "object(\"SpawnArea\", \"Street\") {\n  position([40, 0, 40])\n"
                      "  ref(\"m_SpawnDefendersAt\", \"Bank\")\n  ref(\"m_SpawnDefendersAt\", \"Saloon\")\n"
                      "  ref(\"m_SpawnAttackersAt\", \"Empty\")\n}\n";
  server = BootQuarry();
  ASSERT_NE(server, nullptr);
  auto* level = dynamic_cast<ILevel*>(server->GetLevel());
  ASSERT_NE(level, nullptr);
  auto* street = dynamic_cast<SpawnArea*>(level->GetObjectByName("Street"));
  ASSERT_NE(street, nullptr);
  std::set<std::string> defenders;
  for (ISpawnPoint* point : street->GetDefendersSpawnPoints()) {
    defenders.insert(dynamic_cast<SpawnPoint*>(point)->GetName());
  }
  EXPECT_EQ(defenders, (std::set<std::string>{"SpawnA", "SpawnB", "SpawnC"}));
  // The attackers do not fall back on the defenders' points when their own linked area is empty.
  EXPECT_TRUE(street->GetAttackersSpawnPoints().empty()) << "the linked area holds no points";
  EXPECT_FLOAT_EQ(street->GetRadius(), 100.0f) << "an unscaled area";
  EXPECT_FALSE(street->IsRenderingEnabled());
  auto* point = dynamic_cast<SpawnPoint*>(level->GetObjectByName("SpawnA"));
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(point->IsRenderingEnabled());
  EXPECT_EQ(point->GetFlags() & 1u, 0u) << "a spawn point stands in nobody's way";
  EXPECT_EQ(street->GetFlags() & 1u, 0u);
}

// Force overrides both the age and the disabled state. Without it a point must be enabled and its
// last use more than five seconds old.
TEST_F(SpawnPointGameTest, APointIsFreeOnlyWhenEnabledAndUsedMoreThanFiveSecondsAgo) {
  BootWithPoints();
  ASSERT_FALSE(HasFailure());
  SpawnPoint* point = points[0];
  // 4.99 and 5.01 sit just on either side of the limit. The third case changes only the enabled
  // state of the second, and the fourth forces a point that fails on both counts.
  const struct {
    double usedAgo;
    bool enabled;
    bool force;
    bool free;
  } cases[] = {{4.99, true, false, false}, {5.01, true, false, true}, {5.01, false, false, false},
               {0.0, false, true, true},  {0.0, true, false, false}};
  for (const auto& c : cases) {
    // The subtraction is done in double and narrowed afterwards. Both the time and the enabled
    // state are set anew in each case, so no case depends on the one before.
    point->SetLastUseTime(static_cast<float>(Now() - c.usedAgo));
    c.enabled ? point->Enable() : point->Disable();
    EXPECT_EQ(point->IsFree(c.force), c.free) << c.usedAgo << " s ago, enabled " << c.enabled;
  }
}

TEST_F(SpawnPointGameTest, ADisabledPointIsNeverChosenAndTwoPlayersAtOnceGetDifferentPoints) {
  BootWithPoints();
  ASSERT_FALSE(HasFailure());
  // At 60 frames a second this is about 6.7 seconds, past the five a used point has to wait.
  Frames(400);  // every point free
  points[2]->Disable();
  // Being chosen marks a point as used. With one of three disabled, these two picks take both that
  // remain, and no frame runs between them to free the first again.
  SpawnPoint* first = Choose(0);
  SpawnPoint* second = Choose(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "two players in one second share a point";
  EXPECT_NE(first, points[2]);
  EXPECT_NE(second, points[2]);
  // Both used: only the forced tier is left, and the mode never accepts a
  // disabled point even there.
  for (int i = 0; i < 20; ++i) {
    SpawnPoint* again = Choose(i % 2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, points[2]);
  }
  // With all points disabled even the forced tier has nothing to offer, so the result is null.
  for (SpawnPoint* point : points) point->Disable();
  EXPECT_EQ(Choose(0), nullptr);
  // A pawn without a player gets no point.
  points[0]->Enable();
  // One point is enabled again first, so the missing player alone accounts for the null.
  pawns[0]->player = nullptr;
  EXPECT_EQ(Choose(0), nullptr);
}

}  // namespace
}  // namespace kelvo_test
