// The racers' set-up on the bundled Oval booted through the game: the level
// hands the effect manager its route's trail points, and in a network race
// under way only a player who may join late gets a racer, which keeps its
// network player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"
#include "tests/race/GameModes/Multiplayer/NetRaceTestClasses.h"

namespace kelvo_test {
namespace {

class RaceRacerSetupGameTest : public ai_test::OvalRaceFixture {
 protected:
  void TearDown() override {
    session::DestroyPlayerSlots();
    session::ResetAll();
    OvalRaceFixture::TearDown();
  }
};

TEST_F(RaceRacerSetupGameTest, TheLevelHandsTheEffectManagerItsRoutesTrailFile) {
  ownDataFiles.emplace_back("Data/Maps/Oval/Oval_00.trails", "// the Oval's trail points\n");
  ASSERT_NE(BootOval(1, 1), nullptr);
  const std::string path = engine::FXManager().GetTrailsPath();
  ASSERT_GE(path.size(), 14u);
  EXPECT_EQ(path.substr(path.size() - 14), "Oval_00.trails") << path;
  EXPECT_TRUE(engine::FXManager().AreTrailsLoaded());
}

TEST_F(RaceRacerSetupGameTest, AMissingTrailFileLoadsNothingAndTheRaceStillRuns) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(engine::FXManager().AreTrailsLoaded());
  RunToStart(mode);
  EXPECT_TRUE(mode->IsRacing());
}

TEST_F(RaceRacerSetupGameTest, ANetworkRaceUnderWayTakesOnlyPlayersWhoMayJoinLate) {
  UseGameRace();
  GameModeKelvo* mode = BootGameOval(7);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  IGSObject* carInfo = FindLiveObjectOfClass("CarInfo");
  ASSERT_NE(carInfo, nullptr);

  // A slot of this server is held here; a player object outside the session is not.
  session::CreatePlayerSlots(mode->GetLevel(), 1, &TestRaceNetPlayer::s_RTTI);
  auto* held = dynamic_cast<TestRaceNetPlayer*>(session::GetSlotList().front());
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(session::IsHeldHere(held));
  auto* remote = dynamic_cast<TestRaceNetPlayer*>(Module()->CreateObject(&TestRaceNetPlayer::s_RTTI, true, nullptr));
  ASSERT_NE(remote, nullptr);
  ASSERT_FALSE(session::IsHeldHere(remote));

  struct Case {
    TestRaceNetPlayer* player;
    int kind;
    bool created;
  } cases[] = {{held, 1, false}, {remote, 0, false}, {remote, 2, false}, {remote, 1, true}, {nullptr, 0, true}};
  for (const Case& c : cases) {
    if (c.player) c.player->kind = c.kind;
    IRaceModeRacer* racer = mode->CreateRacer(carInfo, -1, false, c.player, -1);
    EXPECT_EQ(racer != nullptr, c.created) << "held " << (c.player == held) << " kind " << c.kind;
    if (!racer) continue;
    auto* quad = dynamic_cast<RaceCarQuad*>(racer);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetNetPlayer(), static_cast<IGSObject*>(c.player)) << "the racer rides for its network player";
    engine::ObjectManager().DeleteObject(racer->GetRacerObject());
  }
}

// The racers the race makes go through their whole post-creation step, as a
// quad placed by a level file does: physics update order by rider, the
// landing and wheel-smoke effects of their kind, and a field that still
// meets itself on the track.
TEST_F(RaceRacerSetupGameTest, EveryRacerTheRaceMakesIsSetUpAfterItsCreation) {
  UseGameRace();
  GameModeKelvo* mode = BootGameOval(7);
  ASSERT_NE(mode, nullptr);
  ASSERT_GE(mode->GetRacerCount(), 3);
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    auto* quad = dynamic_cast<RaceCarQuad*>(mode->GetRacer(i));
    ASSERT_NE(quad, nullptr);
    SCOPED_TRACE(i);
    const bool ai = quad->IsAI();
    EXPECT_EQ(ai, quad != mode->GetLocalRacer());
    ASSERT_TRUE(quad->HasPhysicsBind());
    EXPECT_EQ(quad->OdePhysicsBind()->GetUpdatePriority(), ai ? 8192 : 4096);
    EXPECT_EQ(quad->m_LandingFX.car, quad);
    EXPECT_EQ(quad->m_LandingFX.carKind, ai ? "quad_ai" : "quad_player");
    EXPECT_EQ(quad->OdePhysicsBind()->GetCollisionMask(), RaceCarQuad::kRacerMeetMask);
  }
  // Two AI quads put on one spot in the race push each other apart instead
  // of riding on through each other.
  RunToStart(mode);
  Frames(30);
  auto* a = dynamic_cast<RaceCarQuad*>(mode->GetRacer(1));
  auto* b = dynamic_cast<RaceCarQuad*>(mode->GetRacer(2));
  ASSERT_TRUE(a && b && a->IsAI() && b->IsAI());
  b->SetWorldMatrix(a->GetWorldMatrix());
  // Riding through each other they stay within a few centimetres.
  Frames(8);
  EXPECT_GT((a->GetWorldPosition() - b->GetWorldPosition()).Length(), 30.0f);
}

// Racers made with the level are in its precache, each with its own list;
// a racer made after it (a player joining a network race under way) hands
// in the racers' list then, once for all later ones.
TEST_F(RaceRacerSetupGameTest, TheRacersResourcesArePrecachedWithTheLevelOrWhenMadeLater) {
  UseGameRace();
  GameModeKelvo* mode = BootGameOval(7);
  ASSERT_NE(mode, nullptr);
  const int racers = mode->GetRacerCount();
  ASSERT_GE(racers, 3);
  auto* quad = dynamic_cast<RaceCarQuad*>(mode->GetRacer(0));
  ASSERT_NE(quad, nullptr);
  qrv::vector<qrv::string> own;
  quad->GetResourcesUsed(own);
  ASSERT_FALSE(own.empty());
  const std::string flare = "redflare_small_particle.fx";
  ASSERT_EQ(std::count(own.begin(), own.end(), qrv::string(flare.c_str())), 1);
  const LevelServiceRecord& services = engine::LevelServices();
  const auto count = [&](const std::vector<std::string>& list) { return std::count(list.begin(), list.end(), flare); };
  EXPECT_EQ(count(services.lastPrecacheResources), racers) << "each racer of the level answers the precache";
  EXPECT_TRUE(services.addedPrecacheResources.empty());

  RunToStart(mode);
  IGSObject* carInfo = FindLiveObjectOfClass("CarInfo");
  ASSERT_NE(carInfo, nullptr);
  for (int late = 0; late < 2; ++late) ASSERT_NE(mode->CreateRacer(carInfo, -1, true, nullptr, 1), nullptr);
  ASSERT_EQ(services.addedPrecacheResources.size(), own.size()) << "one racer's list, not one a racer";
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(services.addedPrecacheResources[i], own[i].c_str()) << i;
}

}  // namespace
}  // namespace kelvo_test
