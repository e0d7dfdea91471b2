#pragma once
// The AI debug menu's choices, kept in the player's profile between visits
// and across restarts: which AIs the switches apply to, the twelve switches
// and the one AI named for them.

#include <array>
#include <cstdint>
#include <string>

struct AIDebugSettings {
  static constexpr int kSwitchCount = 12;
  // The switches' places in the block.
  enum Switch {
    kWaypoint = 0, kFightNode, kCollisionAvoidance, kEnemy, kLog, kPlayingAnimation,
    kShooting, kTeleport, kPath, kShotDeviation, kEnemiesWeights, kFightNodesWeights
  };

  int32_t targetIndex = 0;
  std::array<uint8_t, kSwitchCount> switches{};
  std::string specificName;

  // From the loaded profile; a profile without the values keeps the defaults.
  void Read();
  void Write() const;
};
