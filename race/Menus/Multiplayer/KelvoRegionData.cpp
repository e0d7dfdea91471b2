/*
 * Copies the map catalogue and the network game types into lists the caller owns, emptying and
 * refilling them on each call, so nothing is cached here.
 */
#include "race/Menus/Multiplayer/KelvoRegionData.h"

#include <algorithm>
#include <cctype>

#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Game/NetGameModeNames.h"

KelvoRegionData* KelvoRegionData::Get() {
  static KelvoRegionData s_Data;
  return g_pSettings ? &s_Data : nullptr;
}

void KelvoRegionData::GetMapList(int kind, std::vector<KelvoRegionMapEntry>& out) const {
  out.clear();
  if (kind != kCurrentGameTypeMaps) return;
  // An empty catalogue is scanned on demand, so the first caller pays for the scan; one that stays
  // empty is scanned again at the next call.
  if (GetCatalogue().empty()) ScanCatalogue(nullptr, nullptr);
  for (const auto& entry : GetCatalogue()) {
    KelvoRegionMapEntry map;
    entry->GetMapTitleText(map.name, true);
    map.mapId = entry->GetMapId();
    map.trackCount = entry->m_RaceNumber;
    map.fileName = entry->GetMapBaseName();
    // Taking each byte as unsigned keeps std::tolower defined for bytes above 127.
    std::transform(map.fileName.begin(), map.fileName.end(), map.fileName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    out.push_back(std::move(map));
  }
}

void KelvoRegionData::GetGameTypeList(std::vector<KelvoRegionGameType>& out) const {
  out.clear();
  for (int type = 0; type < kNetGameModeCount; ++type) out.push_back({GetNetGameModeTextKey(type), type});
}
