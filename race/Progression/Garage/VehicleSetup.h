#pragma once
// One concrete quad: the part in each slot and its colour, the base mesh,
// the paint job and the vehicle's statistics. An empty setup has no parts,
// zero statistics and no base mesh or class. The menus edit it, the race car
// is built from it and the network sends it part by part.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ScriptRef;
class GarageDataManager;

// Acceleration, nitro acceleration, max speed, max nitro speed, traction,
// nitro capacity, crash durability, air turn, trick effectiveness.
struct VehicleStatistics : std::array<float, 9> {
  static constexpr const char* kKeywords[9] = {"Acceleration", "NitroAcceleration", "MaxSpeed",
                                               "MaxNitroSpeed", "Traction",          "NitroCapacity",
                                               "CrashDurability", "AirTurn",         "TrickEffectiveness"};
  // Channel by channel: the race car combines blocks this way.
  static void Multiply(VehicleStatistics& block, const VehicleStatistics& other);
};

// The keyword's statistic children (names ignoring case) set their values;
// a value written as anything but a float reads 0.0, one not given keeps
// what the block held.
void ReadVehicleStatistics(const ScriptRef& keyword, VehicleStatistics& block);

// Blue in byte 0, green 1, red 2 and an opaque alpha in byte 3; each channel
// scaled by 255, truncated and held within 0..255.
uint32_t PackColor(float red, float green, float blue);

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

  // The same quad to look at: parts with their colours (alpha aside), name,
  // base mesh and paint job. Statistics, class and flags do not count.
  bool operator==(const VehicleSetup& other) const;

  // Entry i's colour as 0..1 channels (red, green, blue).
  std::array<float, 3> GetPartColour(size_t i) const;
  void SetPartColour(size_t i, float red, float green, float blue);
  // Blue, green and red from the highest byte down, the part index in the
  // lowest (an index above 255 does not fit).
  uint32_t PackPart(size_t i) const;
  void UnpackPart(uint32_t code, size_t i);

  // Unlocked, and not in need of the first content pack unless it is there.
  bool IsAvailable() const;
  // Whether the setup's base mesh is of kind 1 (a buggy); an id outside the
  // list asks the first base mesh.
  bool IsBuggy() const;
  // Each slot's installed part adds its statistics.
  void SumPartStatistics(const GarageDataManager& garage);
};
