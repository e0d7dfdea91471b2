// Makes the bundled recording Data/Recordings/OvalLap.rec: the game records
// its own input while an autopilot presses the keys a player would, holding
// the throttle from frame 150 and steering for a point a little way ahead on
// the Oval's racing line. It is disabled: run it by hand after a change that
// moves the player's quad, then check the recording with `make run
// RUN_ARGS="-seconds 180 -level Oval -input=Data/Recordings/OvalLap.rec -play"`:
//   build/release/tests/race_tests --gtest_also_run_disabled_tests
//     --gtest_filter='OvalLapRecordingTool.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/services/devices.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace oval_lap_tool {
namespace {

constexpr int kThrottleKey = 29;  // Left Ctrl: forward in the first keyboard preset
constexpr int kLeftKey = 203;
constexpr int kRightKey = 205;
constexpr int kThrottleFrame = 150;
constexpr float kLookAhead = 1500.0f;      // how far ahead on the line the rider aims, in cm
constexpr float kSteerDeadZone = 0.04f;    // sine of the heading error the rider lets stand
constexpr float kTopSpeedKmh = 60.0f;      // kept below the field's pace, so the field never comes back to him

struct Point2 {
  float x = 0.0f, z = 0.0f;
};

// The racing line as the level file lists it: its points come in lap order.
std::vector<Point2> RacingLine(const std::string& levelText) {
  std::vector<Point2> line;
  const std::regex point(R"rx(object\("Tarsk(Check|Path)Point"[^{]*\{\s*position\(\[([-0-9.]+), [-0-9.]+, ([-0-9.]+)\]\))rx");
  for (std::sregex_iterator it(levelText.begin(), levelText.end(), point), end; it != end; ++it) {
    line.push_back({std::stof((*it)[2]), std::stof((*it)[3])});
  }
  return line;
}

// The point kLookAhead along the closed line from the point of it nearest `at`.
Point2 AimPoint(const std::vector<Point2>& line, Point2 at) {
  size_t best = 0;
  float bestT = 0.0f, bestD = 1e30f;
  for (size_t i = 0; i < line.size(); ++i) {
    const Point2 a = line[i], b = line[(i + 1) % line.size()];
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    const float t = std::clamp(((at.x - a.x) * dx + (at.z - a.z) * dz) / len2, 0.0f, 1.0f);
    const float px = a.x + dx * t - at.x, pz = a.z + dz * t - at.z;
    if (px * px + pz * pz < bestD) bestD = px * px + pz * pz, best = i, bestT = t;
  }
  float left = kLookAhead;
  size_t i = best;
  float t = bestT;
  for (;;) {
    const Point2 a = line[i], b = line[(i + 1) % line.size()];
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    const float rest = (1.0f - t) * len;
    if (rest >= left) {
      const float u = t + left / len;
      return {a.x + (b.x - a.x) * u, a.z + (b.z - a.z) * u};
    }
    left -= rest;
    i = (i + 1) % line.size();
    t = 0.0f;
  }
}

class OvalLapRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    levelSwitch = "-input=OvalLap.rec -record";
  }

  void Hold(int key, bool down, bool& held) {
    if (down == held) return;
    engine::Devices().InjectKey(key, down);
    held = down;
  }
};

TEST_F(OvalLapRecordingTool, DISABLED_WritesTheRecordingOfTheRiderDrivingTheRace) {
  CopyBundledData();
  BootAsTheProgram();
  GameModeKelvo* mode = CurrentRaceMode();
  ASSERT_NE(mode, nullptr);
  const std::vector<Point2> line = RacingLine(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_GE(line.size(), 3u);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);

  bool throttle = false, left = false, right = false;
  for (int frame = 1; frame < 60 * 180 && !player->HasFinished(); ++frame) {
    if (frame >= kThrottleFrame && mode->IsRacing()) {
      const vec3 at = player->GetWorldPosition();
      const Point2 aim = AimPoint(line, {at.x, at.z});
      vec3 to(aim.x - at.x, 0.0f, aim.z - at.z);
      to.Normalize();
      const float side = Dot(to, player->GetLeftVector());
      Hold(kThrottleKey, player->GetSpeedKmh() < kTopSpeedKmh, throttle);
      Hold(kLeftKey, side > kSteerDeadZone, left);
      Hold(kRightKey, side < -kSteerDeadZone, right);
    } else if (frame >= kThrottleFrame) {
      // On the throttle through the countdown, as a player is.
      Hold(kThrottleKey, true, throttle);
    }
    Frames(1);
  }
  Hold(kThrottleKey, false, throttle);
  Hold(kLeftKey, false, left);
  Hold(kRightKey, false, right);
  Frames(1);
  EXPECT_TRUE(player->HasFinished()) << "the autopilot did not bring the rider home";
  std::printf("the rider finished in %.3f s\n", static_cast<double>(player->GetFinishTime()));

  // The game writes its recording into its write directory; the bundled one
  // was copied in with the data and stays as it was.
  std::filesystem::path made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == "OvalLap.rec" && entry.path().parent_path().filename() != "Recordings") {
      made = entry.path();
    }
  }
  ASSERT_FALSE(made.empty());
  const std::filesystem::path shipped = ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings/OvalLap.rec";
  std::filesystem::create_directories(shipped.parent_path());
  std::filesystem::copy_file(made, shipped, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace oval_lap_tool
