// What the race car hands the engine's rigid-body binding when the race game
// makes it: sleep, update priority, the wheels' collide bits and the
// suspension joints' parameters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

class RaceCarPhysicsBindTest : public RaceCarFixture {};

// Builds the name under which the binding keeps a vehicle value: Key("joint", 6, 2) gives "joint 6
// 2". The spaces and the order must match the binding's own, or the lookup finds another entry or
// none.
std::string Key(const char* name, int a, int b) { return std::string(name) + " " + std::to_string(a) + " " + std::to_string(b); }

TEST_F(RaceCarPhysicsBindTest, TheRaceCarNeverSleepsRunsByItsKindAndSetsItsWheelsAndJoints) {
  GameModeKelvoSimpleRace* mode = Boot();
  ASSERT_NE(mode, nullptr);
  RaceCar* player = Player(mode);
  ASSERT_NE(player, nullptr);
  RaceCar* ai = nullptr;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    // The loop does not stop at a match, so the last AI racer is the one compared.
    if (racer->IsAIRacer()) ai = dynamic_cast<RaceCar*>(racer);
  }
  ASSERT_NE(ai, nullptr);
  IOdePhysicsBind* bind = player->OdePhysicsBind();
  ASSERT_TRUE(bind->IsVehicle());

  EXPECT_EQ(bind->GetSleepThresholds(), vec3(1e10f, 1e10f, 0.0f));
  EXPECT_EQ(bind->GetUpdatePriority(), 4096);
  // The priority follows the kind of racer: the AI car gets 8192, while the player's and the level
  // file's car share 4096.
  EXPECT_EQ(ai->OdePhysicsBind()->GetUpdatePriority(), 8192);
  ASSERT_NE(Yard(), nullptr);
  EXPECT_EQ(Yard()->OdePhysicsBind()->GetUpdatePriority(), 4096) << "a car of the level file";

  std::vector<int> geoms;
  for (int i = 0; i < 4; ++i) {
    const int geom = bind->GetWheelGeom(i);
    // This has to hold before going on, because the keys below are built from the geometry number.
    ASSERT_NE(geom, IOdePhysicsBind::kNoGeom) << i;
    geoms.push_back(geom);
    EXPECT_EQ(bind->GetVehicleValue(Key("SetGeomCollideBits", geom, 256)), std::vector<float>{1.0f}) << i;
    EXPECT_EQ(bind->GetVehicleValue(Key("SetGeomCollideBits", geom, 257)), std::vector<float>{2.0f}) << i;
  }
  // Wheels are numbered 0 to 3; the first index past them gives the no-geometry value.
  EXPECT_EQ(bind->GetWheelGeom(4), IOdePhysicsBind::kNoGeom);
  for (size_t i = 1; i < geoms.size(); ++i) EXPECT_NE(geoms[i], geoms[i - 1]);

  // The suspension joints of every group get the fixed mode and softness.
  player->SetupSuspensionJoints();
  for (int group : {0, 6, 2, 1, 3, 4}) {
    for (int joint = 0; joint < 4; ++joint) {
      // Six groups of four joints share these four checks, so a failure has to say which joint it
      // met.
      SCOPED_TRACE(Key("joint", group, joint));
      EXPECT_EQ(bind->GetVehicleValue(Key("SetJointParamMode", group, joint)), std::vector<float>{408.0f});
      // Exact comparison works here because the value is stored and handed back without
      // arithmetic.
      EXPECT_EQ(bind->GetVehicleValue(Key("SetJointParamErp", group, joint)), std::vector<float>{0.35f});
      EXPECT_EQ(bind->GetVehicleValue(Key("SetJointParamCfm", group, joint)), std::vector<float>{0.00001f});
      EXPECT_EQ(bind->GetVehicleValue(Key("SetJointParamEnabled", group, joint)), std::vector<float>{0.0f});
    }
  }
}

}  // namespace
}  // namespace kelvo_test
