/*
 * Describes a network game as a rotation of levels, each with its map path, game type, race number
 * and race script. The constructor makes an empty rotation, SetSingleLevelOfType fills it with one
 * entry, and the getters read whichever entry is current. AdvanceRotation moves that position on,
 * and LoadLevel loads the level found there.
 */
#include "race/Network/NetGameInitInfo.h"

#include <cstdio>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Game/NetGameModeNames.h"

CRTTIGameScript<NetGameInitInfo> NetGameInitInfo::s_RTTI("NetGameInitInfo", NetGameInitInfo::kClassId, &NoRTTIFields,
                                                         &GameInitInfo::s_RTTI);

NetGameInitInfo::NetGameInitInfo() { ReleaseLevels(); }

// m_Levels takes ownership, while m_NetLevels is a plain pointer to the same manager under its
// network type. Both must be replaced together, and the pointer is taken before the move empties
// the local one.
void NetGameInitInfo::ReleaseLevels() {
  auto levels = std::make_unique<NetLevelsManager>();
  m_NetLevels = levels.get();
  m_Levels = std::move(levels);
}

// Delegating first gives the object its empty manager; null settings leave m_Loop at its default.
NetGameInitInfo::NetGameInitInfo(const MultiplayerServerSettings* settings) : NetGameInitInfo() {
  // The per-game-type map selection is not part of this game, so the
  // rotation starts empty; hosting names its level.
  if (settings) m_Loop = settings->GetLoopMaps(false);
}

// Swaps everything from the last dot for the race suffix: "dune.lvl" with race 3 gives
// "dune_race_03.scr". Numbers above 99 simply take more digits.
std::string NetGameInitInfo::BuildRaceScriptPath(const std::string& levelName, int raceNumber) {
  const size_t dot = levelName.find_last_of('.');
  const std::string base = dot == std::string::npos ? levelName : levelName.substr(0, dot);
  char number[16];
  std::snprintf(number, sizeof number, "%02d", raceNumber);
  return base + "_race_" + number + ".scr";
}

NetGameInitInfo* NetGameInitInfo::FromSingleLevel(const std::string& levelName, int gameTypeIndex, int raceNumber) {
  // An engine object: made the game's current one, the game deletes it when
  // it takes the next.
  if (!g_pObjectManager) return nullptr;
  auto* info = dynamic_cast<NetGameInitInfo*>(g_pObjectManager->CreateObject(&s_RTTI, ""));
  if (!info) return nullptr;
  info->SetSingleLevelOfType(levelName, gameTypeIndex, raceNumber);
  info->m_NetLevels->DisableMapListWriting();
  return info;
}

void NetGameInitInfo::SetSingleLevel(NetGameInitInfo& info, const std::string& levelName, const std::string& modeName,
                                     int raceNumber) {
  info.SetSingleLevelOfType(levelName, GetNetGameModeIndex(modeName), raceNumber);
}

// Replaces the whole rotation, so afterwards the next level is this same one when looping and none
// otherwise.
void NetGameInitInfo::SetSingleLevelOfType(const std::string& levelName, int gameTypeIndex, int raceNumber) {
  m_NetLevels->Clear();
  m_NetLevels->Append(std::make_unique<NetLevelContent>(levelName, gameTypeIndex, raceNumber,
                                                        BuildRaceScriptPath(levelName, raceNumber)));
  m_NetLevels->SetCurrentIndex(0);
}

// The other getters go through here, and each turns a null into its own fallback: an empty path,
// kNetGameModeNone or -1.
NetLevelContent* NetGameInitInfo::GetCurrentNetLevel() const {
  return m_NetLevels ? dynamic_cast<NetLevelContent*>(m_NetLevels->GetCurrent()) : nullptr;
}

std::string NetGameInitInfo::GetLevelPath() const {
  const NetLevelContent* level = GetCurrentNetLevel();
  return level ? level->m_MapPath : std::string();
}

int NetGameInitInfo::GetGameTypeIndex() const {
  const NetLevelContent* level = GetCurrentNetLevel();
  return level ? level->GetNetGameMode() : kNetGameModeNone;
}

int NetGameInitInfo::GetMapId() const {
  const NetLevelContent* level = GetCurrentNetLevel();
  return level ? level->GetMapId() : -1;
}

int NetGameInitInfo::GetLevelRaceNumber() const {
  const NetLevelContent* level = GetCurrentNetLevel();
  return level ? level->m_RaceNumber : -1;
}

// Looks ahead without moving the current position. A null entry after the current one counts as
// the end, where a looping rotation offers entry 0.
NetLevelContent* NetGameInitInfo::PeekNextLevel() const {
  if (!m_NetLevels) return nullptr;
  if (auto* next = m_NetLevels->GetNetAt(m_NetLevels->GetCurrentIndex() + 1)) return next;
  return m_Loop ? m_NetLevels->GetNetAt(0) : nullptr;
}

// Returns the new level's index and remembers it in m_LevelNumberCache. When a rotation that does
// not loop runs out, it returns 0 and the cache keeps its earlier value.
int NetGameInitInfo::AdvanceRotation() {
  if (!m_NetLevels) return 0;
  m_NetLevels->Advance();
  if (!m_NetLevels->GetCurrent() && m_Loop) m_NetLevels->Rewind();
  const LevelContent* level = m_NetLevels->GetCurrent();
  if (!level) return 0;
  m_LevelNumberCache = level->m_Index;
  return level->m_Index;
}

bool NetGameInitInfo::IsLevelAvailable() const {
  const std::string path = GetLevelPath();
  return !path.empty() && fs::exists(path);
}

ILevel* NetGameInitInfo::LoadLevel(IGSObject* owner) {
  const NetLevelContent* level = GetCurrentNetLevel();
  if (!level || !g_pBrimelGame) return nullptr;
  // -1 means no number has been recorded yet; one set by AdvanceRotation is kept.
  if (m_LevelNumberCache == -1) m_LevelNumberCache = level->m_Index;
  ILevel* module = g_pBrimelGame->LoadModule(level->m_MapPath.c_str(), owner, level->m_RaceScriptPath.c_str(),
                                             level->m_RaceNumber);
  // A loaded module of another type is unloaded here, since the caller gets null and could not
  // release it. A null from LoadModule is passed on without the warning.
  if (module && !dynamic_cast<Level*>(module)) {
    CrashLogWarning("[NetGameInitInfo::LoadLevelModule] '%s' holds no level\n", level->m_MapPath.c_str());
    engine::UnloadLevel(module);
    return nullptr;
  }
  return module;
}
