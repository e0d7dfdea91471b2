// Makes the bundled recording Data/Recordings/frontier_hill_ride.rec: the
// game records its own input while a rider at the keyboard heads from his
// spot on the grid north-east past the south of the town, up the hill's
// south-west slope and, slowly, north along the pine at the south-west of
// its top that the blast wakes, a few metres east of its trunk, so the
// camera's spider search takes in its bark; he lets go of the keys once a
// spider is out. The pine's spiders come out on the face of its trunk
// towards the south slope, so the ride passes it going north; a quad
// braking by the trunk glances off it, so the ride keeps beside it.
// It is disabled: run it by hand after a change that moves the player's
// quad or the hill's pines, then check the recording with `make run
// RUN_ARGS="-seconds 40 -level Frontier -input=Data/Recordings/frontier_hill_ride.rec
// -play -dump-world-at 2400 -dump-world-filter TreeBeetle"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierHillRideRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/World/Nature/TreeBeetle.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/ShipMadeRecording.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_hill_ride_tool {
namespace {

constexpr float kTopSpeedKmh = 70.0f;
constexpr float kSlowSpeedKmh = 14.0f;
constexpr float kReachedCm = 800.0f;
// South of the saloon and the water tower, then north-east to the foot of
// the hill's south-west slope.
constexpr vec3 kApproach[] = {{44000.0f, 0.0f, 17000.0f}, {47500.0f, 0.0f, 18500.0f}};
// Up the slope to 4 m east of the pine's trunk, north along it, then on.
constexpr vec3 kPast[] = {{50400.0f, 0.0f, 19800.0f}, {50400.0f, 0.0f, 25000.0f}};
constexpr float kPineZ = 22000.0f;

class FrontierHillRideRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=frontier_hill_ride.rec -record";
  }
  static std::string Beetles() {
    ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {&TreeBeetle::s_RTTI}) : std::string();
  }
};

TEST_F(FrontierHillRideRecordingTool, DISABLED_WritesTheRecordingOfTheRideUpTheHillPastTheWokenPine) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider fast({std::begin(kApproach), std::end(kApproach)}, kTopSpeedKmh, kReachedCm);
  frontier_tools::KeyboardRider slow({std::begin(kPast), std::end(kPast)}, kSlowSpeedKmh, 300.0f);
  bool slowing = false;
  int frame = 1;
  for (; frame < 60 * 70; ++frame) {
    const vec3 at = player->GetWorldPosition();
    if (!slowing && vec3(at.x - kApproach[1].x, 0.0f, at.z - kApproach[1].z).Length() < kReachedCm) {
      fast.Release();
      slowing = true;
    }
    if (frame >= 150) (slowing ? slow : fast).Steer(mode->IsRacing(), *player);
    if (frame % 60 == 0)
      std::printf("frame %d at %.0f %.0f %.0f %.1f km/h %s\n", frame, at.x, at.y, at.z, player->GetSpeedKmh(),
                  Beetles().c_str());
    if (slowing && (at.z > kPineZ + 1500.0f || Beetles().find("in-use=1 tree=101") != std::string::npos)) break;
    Frames(1);
  }
  slow.Release();
  Frames(30);
  const std::string beetles = Beetles();
  std::printf("stopped at frame %d\n%s\n", frame, beetles.c_str());
  ASSERT_NE(beetles.find("in-use=1 tree=101"), std::string::npos) << "no spider on the pine; the quad stopped at "
                                                          << player->GetWorldPosition().x << ", "
                                                          << player->GetWorldPosition().z;

  ASSERT_NO_FATAL_FAILURE(recording_tools::ShipMadeRecording(dir_, "frontier_hill_ride.rec"));
}

}  // namespace
}  // namespace frontier_hill_ride_tool
