// Makes the bundled recording Data/Recordings/frontier_store_ride.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid up the road into town and on along the main street past
// the general store, where the storekeeper keeps watch. It is disabled: run
// it by hand after a change that moves the player's quad, then check the
// recording with `make run RUN_ARGS="-seconds 60 -level Frontier
// -input=Data/Recordings/frontier_store_ride.rec -play -dump-world-at 600,2100,2700
// -dump-world-filter AIController"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierStoreRideRecordingTool.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/engine/level/level.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_store_ride_tool {
namespace {

constexpr float kTopSpeedKmh = 60.0f;
constexpr float kReachedCm = 300.0f;
// Up the road into town, then north along the main street past the store.
constexpr vec3 kTargets[] = {{28150.0f, 0.0f, 14900.0f}, {29500.0f, 0.0f, 21000.0f}, {30000.0f, 0.0f, 27000.0f},
                             {30000.0f, 0.0f, 34000.0f}, {30000.0f, 0.0f, 40600.0f}, {30000.0f, 0.0f, 46000.0f}};
constexpr float kPastTheStoreZ = 44500.0f;

class FrontierStoreRideRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=frontier_store_ride.rec -record";
  }
};

TEST_F(FrontierStoreRideRecordingTool, DISABLED_WritesTheRecordingOfTheRidePastTheStore) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 55 && player->GetWorldPosition().z < kPastTheStoreZ; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    Frames(1);
  }
  keys.Release();
  Frames(60);
  const vec3 end = player->GetWorldPosition();
  ASSERT_GE(end.z, kPastTheStoreZ) << "the quad stopped at " << end.x << ", " << end.z;
  std::printf("past the store at frame %d\n", frame);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "frontier_store_ride.rec"));
}

}  // namespace
}  // namespace frontier_store_ride_tool
