#pragma once
// A rider at the keyboard for the Oval: it presses the keys a player would,
// through the engine's devices, holding the throttle through the countdown
// and steering for a point a little way ahead on the level's racing line,
// kept below the field's pace. Tests whose player must finish the race on
// its own wheels ride with it; the bundled recording was made with it.

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/services/devices.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"

namespace test_support {

class OvalAutopilot {
 public:
  static constexpr int kThrottleKey = 29;  // Left Ctrl: forward in the first keyboard preset
  static constexpr int kLeftKey = 203;
  static constexpr int kRightKey = 205;
  static constexpr float kLookAhead = 1500.0f;    // how far ahead on the line the rider aims, in cm
  static constexpr float kSteerDeadZone = 0.04f;  // sine of the heading error the rider lets stand
  static constexpr float kTopSpeedKmh = 60.0f;    // below the field's pace, so the field never comes back to him

  struct Point2 {
    float x = 0.0f, z = 0.0f;
  };

  // `levelText`: the level file, whose racing-line points come in lap order.
  explicit OvalAutopilot(const std::string& levelText) : m_Line(RacingLine(levelText)) {}
  bool HasLine() const { return m_Line.size() >= 3; }

  // The keys of one frame, pressed before the frame runs.
  void Step(const GameModeKelvo& mode, RaceCar& player) {
    if (!mode.IsRacing()) {
      // On the throttle through the countdown, as a player is.
      Hold(kThrottleKey, true, m_Throttle);
      return;
    }
    const vec3 at = player.GetWorldPosition();
    const Point2 aim = AimPoint({at.x, at.z});
    vec3 to(aim.x - at.x, 0.0f, aim.z - at.z);
    to.Normalize();
    const float side = Dot(to, player.GetLeftVector());
    Hold(kThrottleKey, player.GetSpeedKmh() < kTopSpeedKmh, m_Throttle);
    Hold(kLeftKey, side > kSteerDeadZone, m_Left);
    Hold(kRightKey, side < -kSteerDeadZone, m_Right);
  }
  // Lets go of every key.
  void Release() {
    Hold(kThrottleKey, false, m_Throttle);
    Hold(kLeftKey, false, m_Left);
    Hold(kRightKey, false, m_Right);
  }

 private:
  static std::vector<Point2> RacingLine(const std::string& levelText) {
    std::vector<Point2> line;
    const std::regex point(
        R"rx(object\("Tarsk(Check|Path)Point"[^{]*\{\s*position\(\[([-0-9.]+), [-0-9.]+, ([-0-9.]+)\]\))rx");
    for (std::sregex_iterator it(levelText.begin(), levelText.end(), point), end; it != end; ++it) {
      line.push_back({std::stof((*it)[2]), std::stof((*it)[3])});
    }
    return line;
  }

  // The point kLookAhead along the closed line from the point of it nearest `at`.
  Point2 AimPoint(Point2 at) const {
    const std::vector<Point2>& line = m_Line;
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

  static void Hold(int key, bool down, bool& held) {
    if (down == held) return;
    engine::Devices().InjectKey(key, down);
    held = down;
  }

  std::vector<Point2> m_Line;
  bool m_Throttle = false, m_Left = false, m_Right = false;
};

}  // namespace test_support
