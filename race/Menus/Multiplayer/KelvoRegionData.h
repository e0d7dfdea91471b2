#pragma once
// What the server browser and its filters read of the multiplayer maps and
// game types: one entry per map and track of the multiplayer catalogue, the
// network game types, and the region the player narrowed the list to.
// It exists once the settings are loaded.

#include <cstdint>
#include <string>
#include <vector>

struct KelvoRegionMapEntry {
  std::string name;
  int32_t mapId = -1;
  int32_t trackCount = 0;
  // The map's file name without folder and extension, lower case: the
  // races' menu pictures are named after it.
  std::string fileName;
};

struct KelvoRegionGameType {
  std::string name;
  int32_t number = 0;
};

class KelvoRegionData {
 public:
  // The map list of the current game type: every catalogue entry.
  static constexpr int kCurrentGameTypeMaps = 9;
  static constexpr int kAnyRegion = -1;

  // Null before the settings are loaded.
  static KelvoRegionData* Get();

  // Other kinds hold nothing.
  void GetMapList(int kind, std::vector<KelvoRegionMapEntry>& out) const;
  void GetGameTypeList(std::vector<KelvoRegionGameType>& out) const;
  void SetMacroregion(int32_t region) { m_Macroregion = region; }
  void SetMicroregion(int32_t region) { m_Microregion = region; }
  int32_t GetMacroregion() const { return m_Macroregion; }
  int32_t GetMicroregion() const { return m_Microregion; }

 private:
  int32_t m_Macroregion = kAnyRegion;
  int32_t m_Microregion = kAnyRegion;
};
