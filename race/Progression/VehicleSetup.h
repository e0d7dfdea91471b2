#pragma once
// One concrete quad: the part in each slot and its colour, the base mesh,
// the paint job and the vehicle's statistics. An empty setup has no parts,
// zero statistics and no base mesh or class.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Acceleration, nitro acceleration, max speed, max nitro speed, traction,
// nitro capacity, crash durability, air turn, trick effectiveness.
using VehicleStatistics = std::array<float, 9>;

struct VehicleSetup {
  struct PartEntry {
    int32_t partIndex = 0;
    // Blue in byte 0, green 1, red 2, alpha 3.
    uint32_t color = 0;
  };
  // Entry i belongs to slot i; the index counts within that slot's parts.
  std::vector<PartEntry> parts;
  VehicleStatistics statistics{};
  int32_t baseMeshId = -1;
  int32_t classId = -1;
  int32_t unlockOrder = 0;
  int32_t paintJob = 0;
  int32_t defaultPaintJob = 0;
  std::string name;
  // Is unlocked, force not available, is multiplayer, DLC required.
  std::array<uint8_t, 4> flags{};
};
