/*
 * Compares vehicle setups, converts part colours between floats and bytes, and totals part
 * statistics. A stored colour keeps red above green above blue under an opaque alpha, while
 * PackPart reverses the channels to leave the lowest byte for the part index, and UnpackPart
 * undoes that. The statistics are a cached total: changing a part does not update them until
 * SumPartStatistics runs again.
 */
#include "race/Progression/Garage/VehicleSetup.h"

#include <algorithm>

#include "foundation/ScriptCache.h"
#include "race/Progression/Garage/GarageDataManager.h"

namespace {

uint8_t Channel(uint32_t color, int shift) { return static_cast<uint8_t>((color >> shift) & 0xFFu); }
// The colour bytes without alpha: red, green and blue.
uint32_t Rgb(uint32_t color) { return color & 0x00FFFFFFu; }

}  // namespace

void VehicleStatistics::Multiply(VehicleStatistics& block, const VehicleStatistics& other) {
  for (size_t i = 0; i < block.size(); ++i) block[i] *= other[i];
}

// Children are taken in script order and overwrite, so when a statistic is given twice the later
// value stands.
void ReadVehicleStatistics(const ScriptRef& keyword, VehicleStatistics& block) {
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    for (size_t i = 0; i < block.size(); ++i) {
      if (child.IsKeyword(VehicleStatistics::kKeywords[i])) block[i] = child.GetFloat(0);
    }
  }
}

uint32_t PackColor(float red, float green, float blue) {
  const auto channel = [](float value) -> uint32_t {
    // Truncated toward zero; NaN and the far ranges clamp like any other.
    const float scaled = value * 255.0f;
    // Written as a negated test so that NaN, which compares false, ends here too; casting NaN or a
    // negative to unsigned would be undefined. In range, 0.5 gives 127.5 and is cut to 127.
    if (!(scaled > 0.0f)) return 0u;
    if (scaled >= 255.0f) return 255u;
    return static_cast<uint32_t>(scaled);
  };
  return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

bool VehicleSetup::operator==(const VehicleSetup& other) const {
  // Equal sizes are settled first because the loop below indexes both lists with one counter.
  if (parts.size() != other.parts.size() || name != other.name || baseMeshId != other.baseMeshId ||
      paintJob != other.paintJob) {
    return false;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].partIndex != other.parts[i].partIndex || Rgb(parts[i].color) != Rgb(other.parts[i].color)) {
      return false;
    }
  }
  return true;
}

std::array<float, 3> VehicleSetup::GetPartColour(size_t i) const {
  if (i >= parts.size()) return {0.0f, 0.0f, 0.0f};
  const uint32_t c = parts[i].color;
  return {Channel(c, 16) / 255.0f, Channel(c, 8) / 255.0f, Channel(c, 0) / 255.0f};
}

void VehicleSetup::SetPartColour(size_t i, float red, float green, float blue) {
  if (i < parts.size()) parts[i].color = PackColor(red, green, blue);
}

// For example, part 5 with colour 0xFF102030 becomes 0x30201005. Alpha is dropped, and UnpackPart
// puts back 0xFF.
uint32_t VehicleSetup::PackPart(size_t i) const {
  if (i >= parts.size()) return 0;
  const PartEntry& entry = parts[i];
  return static_cast<uint32_t>(Channel(entry.color, 0)) << 24 | static_cast<uint32_t>(Channel(entry.color, 8)) << 16 |
         static_cast<uint32_t>(Channel(entry.color, 16)) << 8 | (static_cast<uint32_t>(entry.partIndex) & 0xFFu);
}

void VehicleSetup::UnpackPart(uint32_t code, size_t i) {
  if (i >= parts.size()) return;
  parts[i].partIndex = static_cast<int32_t>(code & 0xFFu);
  parts[i].color = 0xFF000000u | Channel(code, 8) << 16 | Channel(code, 16) << 8 | Channel(code, 24);
}

bool VehicleSetup::IsBuggy() const {
  const GarageDataManager* garage = GetGarageDataManager();
  // The empty check also guarantees that element 0 exists for the fallback below.
  if (!garage || garage->m_BaseMeshes.empty()) return false;
  const auto& meshes = garage->m_BaseMeshes;
  const bool inside = baseMeshId >= 0 && static_cast<size_t>(baseMeshId) < meshes.size();
  return meshes[inside ? static_cast<size_t>(baseMeshId) : 0].kind == 1;
}

void VehicleSetup::SumPartStatistics(const GarageDataManager& garage) {
  // Starting from zero keeps repeated calls from adding the same parts twice.
  statistics = VehicleStatistics{};
  const size_t slots = std::min(parts.size(), garage.m_Slots.size());
  for (size_t i = 0; i < slots; ++i) {
    const auto& slotParts = garage.m_Slots[i].parts;
    const int32_t index = parts[i].partIndex;
    // An index outside the slot's list, such as -1, adds nothing, and the remaining slots still
    // count.
    if (index < 0 || static_cast<size_t>(index) >= slotParts.size()) continue;
    const VehicleStatistics& add = slotParts[static_cast<size_t>(index)].statistics;
    for (size_t s = 0; s < statistics.size(); ++s) statistics[s] += add[s];
  }
}
