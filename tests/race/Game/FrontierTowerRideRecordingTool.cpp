// Makes the bundled recording Data/Recordings/frontier_tower_ride.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid north-east across the plain, past the south side of the
// water tower some 11 m from its legs, and on east towards the hill, where
// he lets go of the keys once every vulture has left the tank's rim. It is
// disabled: run it by hand after a change that moves the player's quad or
// the tower's perches, then check the recording with `make run
// RUN_ARGS="-seconds 90 -level Frontier -input=Data/Recordings/frontier_tower_ride.rec -play
// -dump-world-at 900,1800,3600 -dump-world-filter SittingBirdBoid"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierTowerRideRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/World/Flocks/SittingBirds.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_tower_ride_tool {
namespace {

constexpr float kTopSpeedKmh = 50.0f;
constexpr float kReachedCm = 600.0f;
// North-east off the grid, then east along the tower's south side.
constexpr vec3 kTargets[] = {{36500.0f, 0.0f, 13500.0f}, {40000.0f, 0.0f, 16900.0f}, {47000.0f, 0.0f, 16900.0f}};
constexpr const char* kPerches[] = {"WaterTowerPerchNorth", "WaterTowerPerchEast", "WaterTowerPerchSouthWest"};

class FrontierTowerRideRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=frontier_tower_ride.rec -record";
  }
  static int PerchesScared() {
    ILevel* level = engine::world::RunningLevel();
    int scared = 0;
    for (const char* name : kPerches) {
      auto* perch = level ? dynamic_cast<SittingBirdBoidSpawner*>(level->GetObjectByName(name)) : nullptr;
      if (perch && perch->WasScaredOff()) ++scared;
    }
    return scared;
  }
};

TEST_F(FrontierTowerRideRecordingTool, DISABLED_WritesTheRecordingOfTheRidePastTheWaterTower) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 60 && PerchesScared() < 3; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    if (frame % 60 == 0) {
      const vec3 at = player->GetWorldPosition();
      std::printf("frame %d at %.0f %.0f %.0f %.1f km/h, %d perches scared\n", frame, at.x, at.y, at.z,
                  player->GetSpeedKmh(), PerchesScared());
    }
    Frames(1);
  }
  keys.Release();
  Frames(60);
  const vec3 end = player->GetWorldPosition();
  ASSERT_EQ(PerchesScared(), 3) << "the vultures stayed; the quad stopped at " << end.x << ", " << end.z;
  std::printf("all scared by frame %d\n", frame);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "frontier_tower_ride.rec"));
}

}  // namespace
}  // namespace frontier_tower_ride_tool
