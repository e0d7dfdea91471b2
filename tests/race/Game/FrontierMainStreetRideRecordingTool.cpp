// Makes the bundled recording Data/Recordings/frontier_main_street_ride.rec:
// the game records its own input while a rider at the keyboard takes his
// quad from the grid north up Main Street, where the stable yard's gatling
// sees him across the yard, and, slowing, on to the stretch of the street
// that the stable hides from the gun, where he lets go of the keys and
// stands. He waits at the grid until the gun wakes with the race. It is disabled: run it by hand after a change that moves the
// player's quad, the stable or the yard's gun, then check the recording with
// `make run RUN_ARGS="-seconds 45 -level Frontier
// -input=Data/Recordings/frontier_main_street_ride.rec -play
// -dump-world-filter CannonController -dump-world-at 1300,1900"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='FrontierMainStreetRideRecordingTool.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "race/Quad/RaceCarQuad.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Game/FrontierKeyboardRider.h"

namespace frontier_main_street_ride_tool {
namespace {

constexpr float kTopSpeedKmh = 45.0f;
constexpr float kSlowSpeedKmh = 12.0f;
constexpr float kReachedCm = 600.0f;
// Up the street in the gun's sight, then slowly into the stable's shadow.
constexpr vec3 kUpTheStreet[] = {{30000.0f, 0.0f, 14000.0f}, {30000.0f, 0.0f, 19500.0f}};
constexpr vec3 kIntoTheShadow[] = {{30000.0f, 0.0f, 24000.0f}, {30000.0f, 0.0f, 26000.0f}};
constexpr float kStandZ = 23800.0f;

class FrontierMainStreetRideRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=frontier_main_street_ride.rec -record";
  }
  static bool YardGunAwake() {
    ILevel* level = engine::world::RunningLevel();
    auto* gun = dynamic_cast<StationaryCannon*>(level ? level->GetObjectByName("StableYardGatling") : nullptr);
    return gun && gun->GetCannonController() &&
           gun->GetCannonController()->GetMode() == CannonController::kCannonAutomatic;
  }
  static std::string Guns() {
    ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {&CannonController::s_RTTI}) : std::string();
  }
};

TEST_F(FrontierMainStreetRideRecordingTool, DISABLED_WritesTheRecordingOfTheRideUpMainStreetIntoTheStablesShadow) {
  CopyBundledData();
  BootWithLevel("Frontier");
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  frontier_tools::KeyboardRider fast({std::begin(kUpTheStreet), std::end(kUpTheStreet)}, kTopSpeedKmh, kReachedCm);
  frontier_tools::KeyboardRider slow({std::begin(kIntoTheShadow), std::end(kIntoTheShadow)}, kSlowSpeedKmh, 300.0f);
  bool slowing = false;
  bool awake = false;
  int frame = 1;
  for (; frame < 60 * 80; ++frame) {
    const vec3 at = player->GetWorldPosition();
    if (!slowing && at.z > kUpTheStreet[1].z - kReachedCm) {
      fast.Release();
      slowing = true;
    }
    // The rider waits at the grid until the yard's gun is awake.
    if (!awake) awake = YardGunAwake();
    if (awake) (slowing ? slow : fast).Steer(mode->IsRacing(), *player);
    if (frame % 60 == 0 && awake)
      std::printf("frame %d at %.0f %.0f %.0f %.1f km/h\n%s\n", frame, at.x, at.y, at.z, player->GetSpeedKmh(),
                  Guns().c_str());
    if (slowing && at.z > kStandZ) break;
    Frames(1);
  }
  slow.Release();
  Frames(600);
  const vec3 stood = player->GetWorldPosition();
  std::printf("stopped at frame %d, stands at %.0f %.0f\n%s\n", frame, stood.x, stood.z, Guns().c_str());
  ASSERT_GT(stood.z, 22500.0f);
  ASSERT_LT(stood.z, 25500.0f);

  std::filesystem::path made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == "frontier_main_street_ride.rec" &&
        entry.path().parent_path().filename() != "Recordings") {
      made = entry.path();
    }
  }
  ASSERT_FALSE(made.empty());
  const std::filesystem::path shipped =
      ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings/frontier_main_street_ride.rec";
  std::filesystem::copy_file(made, shipped, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace frontier_main_street_ride_tool
