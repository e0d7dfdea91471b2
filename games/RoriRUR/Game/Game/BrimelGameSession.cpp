// The session report to the telemetry collector, the session counter, and
// the game object's answers about the level in play (map names, the save
// description, map and mode numbers, the keyboard layout).

#include <cctype>
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

namespace {

constexpr const char* kSessionStatisticsClassName = "KelvoStatisticsManager";
// Network mode indices 0..6 as the game-mode numbers the platform knows.
constexpr int kSessionNetModeNumbers[] = {0, 1, 0, 2, 3, 0, 0};
// Pad presets that stand for the keyboard layout.
constexpr int kKeyboardPadPresets[] = {0, 7};

// Arenas that another race of the same event plays under another name.
struct ArenaRename {
  const char* first;
  const char* other;
};
constexpr ArenaRename kArenaRenames[] = {
    {"arena_01", "arena_02"}, {"arena_05", "arena_03"}, {"arena_06", "arena_04"}, {"arena_13", "arena_07"}};

bool SessionEqualsNoCase(const std::string& a, const char* b) {
  const std::string other(b);
  if (a.size() != other.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i]))) {
      return false;
    }
  }
  return true;
}

std::wstring SessionTranslate(const std::string& key) {
  if (!g_pTools) return std::wstring(key.begin(), key.end());
  const qrv::wstring text = g_pTools->TranslateText(key.c_str());
  return std::wstring(text.c_str(), text.length());
}

const IStatisticsScore* FindStatisticsScore() {
  CRTTI* record = g_pClassLookup ? g_pClassLookup->FindClass(kSessionStatisticsClassName)
                                 : engine::rtti::FindClassByName(kSessionStatisticsClassName);
  if (!record) return nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (!object->GetRTTI()->FromClass(record)) continue;
    if (const auto* score = dynamic_cast<const IStatisticsScore*>(object)) return score;
  }
  return nullptr;
}

const ILevelContent* CurrentLevelContent() {
  const auto* info = dynamic_cast<const IInitInfoLevelContent*>(g_BrimelGameState.currentInitInfo);
  return info ? info->GetLevelContent() : nullptr;
}

}  // namespace

std::string BrimelGame::FormatBuildText(uint32_t packedBuild, const std::string& engineVersion) {
  if (packedBuild == 0) return engineVersion;
  char text[32];
  std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (packedBuild >> 24) & 0xFFu, (packedBuild >> 16) & 0xFFu,
                (packedBuild >> 8) & 0xFFu, packedBuild & 0xFFu);
  return text;
}

void BrimelGame::ReportSessionTelemetry() {
  // Through the gate only: a loaded collector hears nothing unless the
  // developer file switched telemetry on. The session names no player.
  VardexSpy::IDataCollector* collector = VardexSpy::GetDataCollector();
  if (!collector) return;
  ILevel* module = g_BrimelGameState.activeGameModule;
  std::string mapName;
  if (const auto* map = dynamic_cast<const IModuleMapObject*>(module); map && map->HasMapObject()) {
    mapName = map->GetMapName();
  }
  const int32_t counter = g_pSettings ? g_pSettings->m_SessionCounter : 0;
  const float hostTime = g_pTools ? static_cast<float>(g_pTools->GetTime()) : 0.0f;
  const float levelTime = module ? static_cast<float>(module->GetTime()) : 0.0f;
  const std::string build = FormatBuildText(GetBuildNumber(), GetBuildVersion());
  collector->SetSession(counter, hostTime, levelTime, build.c_str(), mapName.c_str());
}

void BrimelGame::ReportLoadTelemetry() {
  ILevel* module = g_BrimelGameState.activeGameModule;
  VardexSpy::IDataCollector* collector = VardexSpy::GetCollectorFor(VardexSpy::kEventLoad);
  if (!collector || !module) return;
  std::string mapName = "unknown";
  if (const auto* map = dynamic_cast<const IModuleMapObject*>(module); map && map->HasMapObject()) {
    mapName = map->GetMapName();
  }
  static VardexSpy::SEventLoad event;
  event.Stamp(module);
  event.levelName = mapName;
  // Unsigned, so a tick that wrapped during the load still gives its length.
  event.loadTime = static_cast<float>(GetTickCount() - GetLevelLoadState().startTick) * 0.001f;
  VardexSpy::SendNow(*collector, event);
}

void BrimelGame::AddSettingsCounter(int value) {
  if (!g_pSettings) return;
  const IStatisticsScore* statistics = FindStatisticsScore();
  if (!statistics) return;
  // The counter is a history: every session shifts it one place and adds its
  // score, so a long-lived profile runs it past 32 bits. Unsigned arithmetic
  // wraps there (the oldest sessions drop off the top) where a signed int
  // would overflow; saturating instead would freeze the history for good.
  const uint32_t old = static_cast<uint32_t>(g_pSettings->m_SessionCounter);
  const uint32_t next = 2u * old + static_cast<uint32_t>(statistics->GetScore(value));
  g_pSettings->m_SessionCounter = static_cast<int32_t>(next);
}

std::string BrimelGame::AdjustTrackMapName(const std::string& name, int raceIndex) {
  if (name.size() <= 2) return name;
  if (name.find("arena") != std::string::npos) {
    for (const ArenaRename& rename : kArenaRenames) {
      if (SessionEqualsNoCase(name, rename.first)) return raceIndex != 0 ? rename.other : rename.first;
    }
    return name;
  }
  std::string adjusted = name;
  if (adjusted == "mexico_panama") {
    adjusted = "mexico_00";
  } else if (adjusted == "tor_01") {
    adjusted = "race track 00";
  }
  // The last two characters hold the race number, tens first.
  const int race = ((raceIndex % 100) + 100) % 100;
  adjusted[adjusted.size() - 2] = static_cast<char>('0' + race / 10);
  adjusted[adjusted.size() - 1] = static_cast<char>('0' + race % 10);
  return adjusted;
}

std::string BrimelGame::GetTrackMapName(int track, int raceIndex) const {
  if (!g_pSettings || !g_pSettings->m_ContentService) return {};
  return AdjustTrackMapName(g_pSettings->m_ContentService->GetTrackMapName(track), raceIndex);
}

std::wstring BrimelGame::BuildSaveDescription() const {
  const auto* info = dynamic_cast<const IInitInfoLevelContent*>(g_BrimelGameState.currentInitInfo);
  if (!info) return {};
  return SessionTranslate(info->GetLocationNameKey(g_Difficulty)) + L", " +
         SessionTranslate(info->GetLevelTitleKey());
}

int BrimelGame::GetCurrentNetMapModeNumber() const {
  const ILevelContent* content = CurrentLevelContent();
  if (!content) return -1;
  const int mode = content->GetNetModeIndex();
  if (mode < 0 || mode >= static_cast<int>(std::size(kSessionNetModeNumbers))) return -1;
  return kSessionNetModeNumbers[mode];
}

int BrimelGame::GetCurrentLevelMapId() const {
  const ILevelContent* content = CurrentLevelContent();
  return content ? content->GetMapId() : -1;
}

int BrimelGame::GetCurrentLevelSortKey() const {
  const ILevelContent* content = CurrentLevelContent();
  return content ? content->GetSubMapId() + 10 * content->GetMapId() : -1;
}

bool BrimelGame::IsKeyboardLayoutUsed() const {
  if (!g_pSettings || !g_pSettings->GetInputSettings() || g_DeveloperOptions.ForceGamepadInput) return false;
  const int preset = g_pSettings->GetInputSettings()->m_PadPreset;
  for (int keyboard : kKeyboardPadPresets) {
    if (preset == keyboard) return true;
  }
  return false;
}
