// Makes the bundled recording Data/Recordings/frontier_bank_ride.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid up the road into town and along the track past the bank,
// through the box that starts the bank's shooter and the hill's lamp
// thrower. It is disabled: run it by hand after a change that moves the
// player's quad or the box, then check the recording with `make run
// RUN_ARGS="-seconds 60 -level Frontier -input=Data/Recordings/frontier_bank_ride.rec -play
// -dump-world-at 600,1500 -dump-world-filter Lamp -dump-world-filter OilSpill -dump-world-filter Shooter"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierBankRideRecordingTool.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/Props/Fire/Shooter.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/services/devices.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_bank_ride_tool {
namespace {

constexpr float kTopSpeedKmh = 65.0f;
constexpr float kReachedCm = 300.0f;
// Up the road into town, then north along the track past the bank.
constexpr vec3 kTargets[] = {{28150.0f, 0.0f, 14900.0f}, {29500.0f, 0.0f, 21000.0f}, {30000.0f, 0.0f, 27000.0f},
                             {30000.0f, 0.0f, 32000.0f}};

class FrontierBankRideRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=frontier_bank_ride.rec -record";
  }
};

TEST_F(FrontierBankRideRecordingTool, DISABLED_WritesTheRecordingOfTheRidePastTheBank) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  ILevel* level = engine::world::RunningLevel();
  auto* shooter = level ? dynamic_cast<Shooter*>(level->GetObjectByName("BankWindowShooter")) : nullptr;
  ASSERT_NE(shooter, nullptr);
  frontier_tools::KeyboardRider keys({std::begin(kTargets), std::end(kTargets)}, kTopSpeedKmh, kReachedCm);
  int frame = 1;
  for (; frame < 60 * 40 && !shooter->m_Started; ++frame) {
    if (frame >= 150) keys.Steer(mode->IsRacing(), *player);
    Frames(1);
  }
  keys.Release();
  Frames(60);
  const vec3 end = player->GetWorldPosition();
  ASSERT_TRUE(shooter->m_Started) << "the box never saw the quad; it stopped at " << end.x << ", " << end.z;
  std::printf("started at frame %d\n", frame);

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "frontier_bank_ride.rec"));
}

}  // namespace
}  // namespace frontier_bank_ride_tool
