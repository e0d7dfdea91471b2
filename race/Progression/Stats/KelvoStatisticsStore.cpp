// The statistics in the signed-in player's profile: the stored-key list the
// masks make, and the "St" and "StX" blobs written with it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_set>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"

namespace {

constexpr size_t kMaxPlayerNameChars = 256;

uint32_t WidthMaximum(int width) { return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1u; }

void AppendValue(std::vector<uint8_t>& bytes, uint32_t value, int width) {
  value = std::min(value, WidthMaximum(width));
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool IsAnyContentInstalled() { return (DLCManager::GetInstalledMask() >> 1) != 0; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Null when the profile has no value of that name.
bool ReadBlob(const char* name, std::vector<uint8_t>& bytes) {
  const int size = g_pTools ? g_pTools->GetProfileValueBinarySize(name) : -1;
  if (size < 0) return false;
  bytes.assign(static_cast<size_t>(size), 0);
  return size == 0 || g_pTools->GetProfileValueBinary(name, bytes.data(), size) == size;
}

}  // namespace

std::string KelvoStatisticsManager::CurrentPlayerName() {
  // The host's signed-in player is its current profile.
  const qrv::string path = g_pTools ? g_pTools->GetCurrentProfilePath() : qrv::string();
  std::string name = std::filesystem::path(std::string(path.c_str(), path.length())).stem().string();
  if (name.size() > kMaxPlayerNameChars) name.resize(kMaxPlayerNameChars);
  return name;
}

bool KelvoStatisticsManager::IsContentKey(StatisticKey key) {
  const std::vector<StatisticsRaceEntry>& races = GetStatisticsRaceList();
  const uint8_t map = StatisticKeyByte(key, 1);
  return map < races.size() && races[map].dlcMask > 0;
}

void KelvoStatisticsManager::BindToCurrentPlayer() {
  m_Values.clear();
  m_PlayerName = CurrentPlayerName();
  m_Bound = true;
  Load();
}

bool KelvoStatisticsManager::IsCurrentPlayer() const { return SameIgnoringCase(CurrentPlayerName(), m_PlayerName); }

void KelvoStatisticsManager::BuildKeyList() {
  const size_t before = GetStatisticsRaceList().size();
  const size_t races = LoadStatisticsRaceList();
  if (m_KeyListBuilt && races == before && races == m_KeyListRaceCount && !DLCManager::IsContentChanged()) return;
  m_KeyListBuilt = true;
  m_KeyListRaceCount = races;
  StatisticLayout layout = MakeLayout(races);
  m_StoredKeys = std::move(layout.keys);
  m_StoredSizes = std::move(layout.sizes);
}

// The stored keys the masks make for the first `races` races of the list.
// Every race's keys sit inside each statistic's run, so a list grown by a
// race gives another layout, never a longer copy of the old one.
KelvoStatisticsManager::StatisticLayout KelvoStatisticsManager::MakeLayout(size_t races, size_t masks) const {
  StatisticLayout layout;
  std::unordered_set<StatisticKey> seen;
  const size_t maskCount = std::min(masks, m_Masks.size());
  for (int s = 0; s < kStatisticCount; ++s) {
    for (size_t m = 0; m < races; ++m) {
      for (int g = 0; g < kGameModeTypeCount; ++g) {
        for (uint8_t k = 0; k <= kAnyPlayer; ++k) {
          const StatisticKey reported =
              MakeStatisticKey(static_cast<uint8_t>(s), static_cast<uint8_t>(m), static_cast<uint8_t>(g), k);
          for (size_t i = 0; i < maskCount; ++i) {
            StatisticKey key = 0;
            if (!DeriveStatisticKey(m_Masks[i], reported, key) || !seen.insert(key).second) continue;
            layout.keys.push_back(key);
            layout.sizes.push_back(m_Masks[i].size);
          }
        }
      }
    }
  }
  return layout;
}

// The bytes of one blob under the first `races` races of the layout's list:
// a shorter list makes the same keys less those of the races it lacks.
size_t KelvoStatisticsManager::BlobSize(const StatisticLayout& layout, bool content, size_t races) {
  size_t size = 0;
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    const uint8_t map = StatisticKeyByte(layout.keys[i], 1);
    if (map != kStatisticAll && map >= races) continue;
    if (IsContentKey(layout.keys[i]) == content) size += static_cast<size_t>(layout.sizes[i]);
  }
  return size;
}

// Under the masks of `all`, the race list that makes a blob of `bytes`.
bool KelvoStatisticsManager::FindLayoutOfRaces(const StatisticLayout& all, size_t masks, bool content, size_t bytes,
                                               StatisticLayout& layout) const {
  for (size_t races = m_KeyListRaceCount;; --races) {
    const size_t size = BlobSize(all, content, races);
    if (size == bytes) {
      layout = races == m_KeyListRaceCount ? all : MakeLayout(races, masks);
      return true;
    }
    // Fewer races never make a bigger blob.
    if (size < bytes || races <= 1) return false;
  }
}

// A blob of today's layout, else of the layout of a shorter race list or of
// fewer masks: the profile was saved before the list or the masks grew (both
// only ever grow at their end), and its races and statistics keep their
// places. False when no layout fits.
bool KelvoStatisticsManager::FindStoredLayout(bool content, size_t bytes, StatisticLayout& layout) const {
  const StatisticLayout today{m_StoredKeys, m_StoredSizes};
  if (FindLayoutOfRaces(today, SIZE_MAX, content, bytes, layout)) return true;
  for (size_t masks = m_Masks.size(); masks-- > 1;) {
    const StatisticLayout older = MakeLayout(m_KeyListRaceCount, masks);
    // Fewer masks never make a bigger blob either.
    if (BlobSize(older, content, m_KeyListRaceCount) < bytes) return false;
    if (FindLayoutOfRaces(older, masks, content, bytes, layout)) return true;
  }
  return false;
}

void KelvoStatisticsManager::ReadBlobValues(const StatisticLayout& layout, bool content,
                                            const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    const StatisticKey key = layout.keys[i];
    if (IsContentKey(key) != content) continue;
    uint32_t value = 0;
    for (int b = 0; b < layout.sizes[i]; ++b) value |= static_cast<uint32_t>(bytes[at++]) << (8 * b);
    const uint8_t map = StatisticKeyByte(key, 1);
    UpdateMapStatistic(value, StatisticKeyByte(key, 0), map == kStatisticAll ? "" : GetStatisticMapName(map),
                       StatisticKeyByte(key, 2), StatisticKeyByte(key, 3), false);
  }
}

void KelvoStatisticsManager::Load() {
  BuildKeyList();
  if (!m_Bound) {
    CrashLog("[KelvoStatisticsManager::Load] Player not signed in. Statistics will not be loaded.\n");
    return;
  }
  bool rewrite = false;
  for (const char* name : {kBaseBlob, kContentBlob}) {
    const bool content = name == kContentBlob;
    std::vector<uint8_t> bytes;
    if (!ReadBlob(name, bytes)) continue;
    if (content && !IsAnyContentInstalled()) {
      // Kept as it came, for the day the content is back.
      m_KeptContentBlob = std::move(bytes);
      continue;
    }
    StatisticLayout layout;
    if (!FindStoredLayout(content, bytes.size(), layout)) {
      KeepDamagedBlobAside(name, bytes);
      rewrite = true;
      continue;
    }
    ReadBlobValues(layout, content, bytes);
    // A blob of an older layout is written anew in today's at the next save.
    if (layout.keys.size() != m_StoredKeys.size()) rewrite = true;
  }
  // A damaged blob is written anew at the next save; its original is aside.
  m_Clean = !rewrite;
}

// A blob the key list does not fit is told once and kept aside under its
// own name in the profile; the statistics go on from the defaults.
void KelvoStatisticsManager::KeepDamagedBlobAside(const char* name, const std::vector<uint8_t>& bytes) {
  const std::string aside = std::string(name) + kDamagedBlobSuffix;
  const qrv::string profile = g_pTools ? g_pTools->GetCurrentProfilePath() : qrv::string();
  CrashLogWarning("KelvoStatisticsManager: the statistics \"%s\" of %s are damaged (%zu bytes); kept aside as \"%s\"\n",
                  name, profile.c_str(), bytes.size(), aside.c_str());
  if (g_pTools) g_pTools->SetProfileValueBinary(aside.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void KelvoStatisticsManager::Save() {
  if (m_StoredKeys.empty()) {
    CrashLog("KelvoStatisticsManager::Save: No statistics names, could not save data\n");
    return;
  }
  std::vector<uint8_t> base, content;
  for (size_t i = 0; i < m_StoredKeys.size(); ++i) {
    const auto found = m_Values.find(m_StoredKeys[i]);
    AppendValue(IsContentKey(m_StoredKeys[i]) ? content : base, found == m_Values.end() ? 0 : found->second,
                m_StoredSizes[i]);
  }
  if (g_pTools) {
    g_pTools->SetProfileValueBinary(kBaseBlob, base.data(), static_cast<int>(base.size()));
    const std::vector<uint8_t>& extra = content.empty() ? m_KeptContentBlob : content;
    if (!extra.empty()) g_pTools->SetProfileValueBinary(kContentBlob, extra.data(), static_cast<int>(extra.size()));
  }
  m_Clean = true;
}

void KelvoStatisticsManager::Commit() {
  if (!m_Bound) {
    CrashLog("KelvoStatisticsManager::Save: Gracz nie jest zalogowany, nie ma co zapisać \n");
    return;
  }
  if (m_Clean) return;
  // The race's end goes on to unlock achievements, badges and medals after
  // the statistics: the game writes the profile once, on its next frame,
  // with all of them. The settings hold it back while it cannot be written.
  if (g_pKelvoGame) g_pKelvoGame->RequestSettingsSave();
}

void KelvoStatisticsManager::LoadProfileData(bool hadProfile) {
  (void)hadProfile;
  BindToCurrentPlayer();
}

void KelvoStatisticsManager::SaveProfileData() { Save(); }
