// Makes the bundled recording Data/Recordings/FrontierFordBarrier.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid across the plain to the track north of the ford, rides
// down it the way the race runs and veers into the side barrier on the
// ford's upstream edge, which bumps him back. Heading north-west across the
// plain keeps the race's wrong-way check quiet, as riding back along the
// south road would not. It is disabled: run it by hand after
// a change that moves the player's quad or the barrier, then check the
// recording with `make run RUN_ARGS="-seconds 40 -level Frontier
// -input=Data/Recordings/FrontierFordBarrier.rec -play"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierFordBarrierRecordingTool.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/Actors/MaterialType.h"
#include "platform/engine/services/devices.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_barrier_tool {
namespace {

constexpr float kTopSpeedKmh = 70.0f;
constexpr float kReachedCm = 1000.0f;
// On the track 80 m north of the ford, then down it to 20 m short of the
// ford, then south-east through the barrier's line.
constexpr vec3 kTargets[] = {{-6000.0f, 0.0f, 36000.0f}, {-6000.0f, 0.0f, 30000.0f}, {-5000.0f, 0.0f, 27000.0f}};

class FrontierFordBarrierRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=FrontierFordBarrier.rec -record";
  }
};

TEST_F(FrontierFordBarrierRecordingTool, DISABLED_WritesTheRecordingOfTheRiderBumpedOffTheFordBarrier) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 90 && player->m_Contact.barrierMaterial < 0; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    Frames(1);
  }
  keys.Release();
  Frames(120);
  const vec3 end = player->GetWorldPosition();
  ASSERT_EQ(player->m_Contact.barrierMaterial, static_cast<int>(EMaterialType::WATER))
      << "no barrier met by frame " << frame << "; the quad stopped at " << end.x << ", " << end.z;
  std::printf("bumped at frame %d\n", frame);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "FrontierFordBarrier.rec"));
}

}  // namespace
}  // namespace frontier_barrier_tool
