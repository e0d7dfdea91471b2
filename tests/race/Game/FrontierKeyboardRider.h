#pragma once
// The rider at the keyboard of the tools that make the Frontier's bundled
// recordings: full throttle through the countdown, then, once racing, the
// arrow keys steer for each point in turn (the next one once within reach
// of this one) under a top speed, the keys pressed through the devices so
// the game records them as a player's.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/services/devices.h"
#include "race/RaceCar/RaceCar.h"

namespace frontier_tools {

class KeyboardRider {
 public:
  KeyboardRider(std::vector<vec3> targets, float topSpeedKmh, float reachedCm)
      : targets_(std::move(targets)), topSpeedKmh_(topSpeedKmh), reachedCm_(reachedCm) {}

  void Steer(bool racing, RaceCar& player) {
    if (!racing) {
      Hold(kThrottleKey, true, throttle_);
      return;
    }
    const vec3 at = player.GetWorldPosition();
    const vec3 aim = targets_[target_];
    vec3 to(aim.x - at.x, 0.0f, aim.z - at.z);
    if (to.Length() < reachedCm_ && target_ + 1 < targets_.size()) ++target_;
    to.Normalize();
    const float side = Dot(to, player.GetLeftVector());
    const bool ahead = Dot(to, player.GetForwardVector()) > 0.0f;
    Hold(kThrottleKey, player.GetSpeedKmh() < topSpeedKmh_, throttle_);
    Hold(kLeftKey, side > kSteerDeadZone || (!ahead && side >= 0.0f), left_);
    Hold(kRightKey, side < -kSteerDeadZone || (!ahead && side < 0.0f), right_);
  }

  void Release() {
    Hold(kThrottleKey, false, throttle_);
    Hold(kLeftKey, false, left_);
    Hold(kRightKey, false, right_);
  }

 private:
  static constexpr int kThrottleKey = 29;  // Left Ctrl: forward in the first keyboard preset
  static constexpr int kLeftKey = 203;
  static constexpr int kRightKey = 205;
  static constexpr float kSteerDeadZone = 0.03f;

  static void Hold(int key, bool down, bool& held) {
    if (down == held) return;
    engine::Devices().InjectKey(key, down);
    held = down;
  }

  std::vector<vec3> targets_;
  float topSpeedKmh_;
  float reachedCm_;
  size_t target_ = 0;
  bool throttle_ = false, left_ = false, right_ = false;
};

}  // namespace frontier_tools
