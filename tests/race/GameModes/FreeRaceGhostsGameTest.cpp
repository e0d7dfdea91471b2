// The network free race's ghosts on the bundled Oval booted through the game
// with real quads: the racers of the other players ride through this one's
// as ghosts that do not collide, keep that look when their rider changes,
// and start their lap timing as they appear; the player's own quad keeps its
// own look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/Session.h"
#include "race/Cameras/CamerasManager.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/GameModes/Multiplayer/InProcessServer.h"
#include "tests/race/GameModes/Multiplayer/NetRaceTestClasses.h"

namespace kelvo_test {
namespace {

// SetUp swaps class records before anything boots, so each test first calls Boot, then sets up
// players or garages, and then calls ShowRacer, which is the step that turns another player's
// racer into a ghost.
class FreeRaceGhostsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    // The level gets its mode by class name, so pointing the simple race's name at the free race's
    // record makes BootOval create the multiplayer mode. This has to happen before Boot, whose
    // cast gives null for another mode.
    names.names["GameModeKelvoSimpleRace"] = &GameModeKelvoFreeRaceMultiplayer::s_RTTI;
    names.names["CamerasManager"] = &CamerasManagerKelvo::s_RTTI;
  }
  void TearDown() override {
    // The slots keep pointers to the level's racers in their vehicle field, so they are dropped
    // before the base fixture takes the level down.
    session::DestroyPlayerSlots();
    session::ResetAll();
    OvalRaceFixture::TearDown();
  }
  GameModeKelvoFreeRaceMultiplayer* Boot() {
    BootOval(1, 1);
    return dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(CurrentRaceMode());
  }
  // Makes one slot per racer and pairs them by index, setting the vehicle before the player joins
  // the session. The returned pointers don't own the slots; TearDown destroys them.
  std::vector<TestRaceNetPlayer*> SeatPlayers(GameModeKelvo* mode) {
    const auto& racers = mode->GetRacers();
    session::CreatePlayerSlots(mode->GetLevel(), static_cast<int>(racers.size()), &TestRaceNetPlayer::s_RTTI);
    std::vector<TestRaceNetPlayer*> players;
    for (INetPlayer* slot : session::GetSlotList()) players.push_back(dynamic_cast<TestRaceNetPlayer*>(slot));
    for (size_t i = 0; i < players.size() && i < racers.size(); ++i) {
      players[i]->vehicle = racers[i];
      session::AddPlayer(players[i]);
    }
    return players;
  }
  // Gives 0 for a racer that is no RaceCar or has no physics bind. The test asserts a mask other
  // than 0 before showing the ghost, so that later differences mean a real change.
  static uint32_t CollisionMask(IRaceModeRacer* racer) {
    auto* car = dynamic_cast<RaceCar*>(racer->GetRacerObject());
    return car && car->HasPhysicsBind() ? car->OdePhysicsBind()->GetCollisionMask() : 0;
  }
  static std::string RiderSkin(IRaceModeRacer* racer) {
    IModelObject* rider = racer->GetDriverModel();
    return rider ? rider->GetSkinName() : std::string();
  }
};

TEST_F(FreeRaceGhostsGameTest, OtherPlayersRideThroughAsGhostsThatStartTheirLapAsTheyAppear) {
  GameModeKelvoFreeRaceMultiplayer* mode = Boot();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->GetRacers().size(), 2u);
  IRaceModeRacer* local = mode->GetLocalRacer();
  ASSERT_NE(local, nullptr);
  IRaceModeRacer* other = mode->GetRacers()[0] == local ? mode->GetRacers()[1] : mode->GetRacers()[0];
  InProcessServer server;
  ASSERT_TRUE(server.Started());
  std::vector<TestRaceNetPlayer*> players = SeatPlayers(mode);
  ASSERT_EQ(players.size(), 2u);
  Seconds(2.0);
  ASSERT_GT(mode->GetRaceTime(), -1.0f);

  // The baselines are read before ShowRacer, because the masks afterwards are judged against them.
  const uint32_t otherBefore = CollisionMask(other);
  const uint32_t localBefore = CollisionMask(local);
  ASSERT_NE(otherBefore, 0u);
  for (IRaceModeRacer* racer : {local, other}) mode->ShowRacer(racer);

  auto* ghost = dynamic_cast<RaceCar*>(other->GetRacerObject());
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(other->HasGhostMark());
  EXPECT_TRUE(ghost->IsGhostApplied());
  EXPECT_EQ(RiderSkin(other), "ghost");
  EXPECT_NE(CollisionMask(other), otherBefore) << "the ghost no longer meets the other quads";
  // The ghost may lose collision bits but gain none: from 0110, a new mask of 0010 passes, while
  // 1010 fails for its added top bit.
  EXPECT_EQ(CollisionMask(other) & ~otherBefore, 0u);
  EXPECT_NE(CollisionMask(local), localBefore) << "nor does the player's own quad";

  EXPECT_FALSE(local->HasGhostMark());
  EXPECT_FALSE(dynamic_cast<RaceCar*>(local->GetRacerObject())->IsGhostApplied());
  EXPECT_NE(RiderSkin(local), "ghost");
  for (TestRaceNetPlayer* player : players) {
    // No frame runs between ShowRacer and this check, so the lap start must equal the race time
    // exactly.
    EXPECT_FLOAT_EQ(player->m_LastLapStartTime, mode->GetRaceTime()) << "each lap is timed from its showing";
  }

  // Switching collisions back on in this mode changes nothing.
  const uint32_t ghostMask = CollisionMask(other);
  other->SetRacerCollisions(true);
  EXPECT_EQ(CollisionMask(other), ghostMask);
}

TEST_F(FreeRaceGhostsGameTest, ANewRiderIsDressedAsChosenAndAGhostStaysAGhost) {
  GameModeKelvoFreeRaceMultiplayer* mode = Boot();
  ASSERT_NE(mode, nullptr);
  IRaceModeRacer* local = mode->GetLocalRacer();
  ASSERT_NE(local, nullptr);
  IRaceModeRacer* other = mode->GetRacers()[0] == local ? mode->GetRacers()[1] : mode->GetRacers()[0];
  const std::vector<RaceCar::GarageDriver> garage = {{"rider_a", "rider_a_ai", "skin_a", "", "", true},
                                                     {"rider_b", "rider_b_ai", "skin_b", "", "", true}};
  // Both cars start with entry 0, so choosing driver 1 below is a real change to rider_b with
  // skin_b.
  for (IRaceModeRacer* racer : {local, other}) dynamic_cast<RaceCar*>(racer->GetRacerObject())->SetGarageDrivers(garage, 0);
  // Just the other racer is shown, and before the rider changes, so the test covers a ghost that
  // gets a new rider, not a rider that becomes a ghost.
  mode->ShowRacer(other);
  ASSERT_TRUE(other->HasGhostMark());

  mode->SetRacerDriver(1, local);
  mode->SetRacerDriver(1, other);
  // The rider models are read two frames after the change, so the test doesn't demand that the new
  // rider is there when SetRacerDriver returns.
  Frames(2);
  ASSERT_NE(local->GetDriverModel(), nullptr);
  EXPECT_STREQ(local->GetDriverModel()->GetMeshName(), "rider_b");
  EXPECT_EQ(RiderSkin(local), "skin_b");
  EXPECT_FALSE(local->HasGhostMark());
  EXPECT_TRUE(other->HasGhostMark());
  EXPECT_TRUE(dynamic_cast<RaceCar*>(other->GetRacerObject())->IsGhostApplied());
  EXPECT_EQ(RiderSkin(other), "ghost") << "the new rider wears the ghost's look";
}

}  // namespace
}  // namespace kelvo_test
