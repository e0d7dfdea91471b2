// Makes the bundled recording Data/Recordings/boat.rec: the game records its
// own input while a player at the keyboard takes the physics room's dinghy
// out on the pond: a second in, the up arrow starts the engine; once the
// boat makes way the right arrow holds the rudder over for a second and a
// half, then the boat runs straight on for a second, and the engine stops.
// It is disabled: run it by hand after a change that moves the boat, then
// check the recording with `make run RUN_ARGS="-frames 600 -level PhysicsLab
// -input=Data/Recordings/boat.rec -play -dump-world-filter ODEBoat
// -dump-world-at 60,140,200,280,420"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='PhysicsLabBoatRecordingTool.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/RoriRUR/Game/World/ODEBoat.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/devices.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"

namespace boat_tool {
namespace {

constexpr int kUpKey = 200;
constexpr int kRightKey = 205;
// The boat makes way once it goes this fast (cm/s).
constexpr float kUnderWay = 150.0f;

class PhysicsLabBoatRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=boat.rec -record";
  }
  static ODEBoat* TheBoat() {
    ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<ODEBoat*>(level->GetObjectByName("Boat")) : nullptr;
  }
};

TEST_F(PhysicsLabBoatRecordingTool, DISABLED_WritesTheRecordingOfTheBoatTurningToStarboard) {
  CopyBundledData();
  BootWithLevel("PhysicsLab");
  ODEBoat* boat = TheBoat();
  ASSERT_NE(boat, nullptr);
  Frames(59);
  engine::Devices().InjectKey(kUpKey, true);
  int frames = 0;
  while (boat->OdePhysicsBind()->GetBodyVelocity(0).Length() < kUnderWay && frames < 600) Frames(1), ++frames;
  ASSERT_LT(frames, 600) << "the boat never made way";
  engine::Devices().InjectKey(kRightKey, true);
  Frames(90);
  engine::Devices().InjectKey(kRightKey, false);
  Frames(60);
  engine::Devices().InjectKey(kUpKey, false);
  Frames(120);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "boat.rec"));
}

}  // namespace
}  // namespace boat_tool
