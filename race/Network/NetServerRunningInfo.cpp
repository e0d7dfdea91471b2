#include "race/Network/NetServerRunningInfo.h"

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Game/NetGameModeNames.h"
#include "race/Network/NetGameInitInfo.h"

CRTTINative<NetServerRunningInfo> NetServerRunningInfo::s_RTTI("NetServerRunningInfo", NetServerRunningInfo::kClassId,
                                                               &NoRTTIFields, nullptr);

NetServerRunningInfo::NetServerRunningInfo() {
  m_HostAddress = "127.0.0.1";
  // An engine object: once it is the game's current init info the game may
  // replace and delete it like any other.
  m_InitInfoObject = g_pObjectManager->CreateObject(&NetGameInitInfo::s_RTTI, "");
  m_InitInfo = dynamic_cast<NetGameInitInfo*>(m_InitInfoObject);
  m_InitInfoId = m_InitInfo->GetID();
  if (const MultiplayerServerSettings* settings = ProfileServerSettings()) m_InitInfo->SetLoop(settings->GetLoopMaps(false));
  TakeMenuRotation();
  // The first load reads the level index from the level.
  m_InitInfo->SetLevelNumberCache(-1);
}

// A game set up in the menus plays the rotation its map selection built; a
// server that names its level replaces it later.
void NetServerRunningInfo::TakeMenuRotation() {
  const MultiplayerGameTypeSettings* maps = ProfileMapSelection();
  if (!maps || !maps->GetLevelsManager() || maps->GetLevelsManager()->GetCount() == 0) return;
  NetLevelList rotation;
  maps->GetLevelsManager()->CopyListTo(rotation);
  std::vector<const NetLevelContent*> levels;
  for (const auto& level : rotation) levels.push_back(level.get());
  m_InitInfo->GetNetLevels()->SetFromList(levels);
  m_InitInfo->GetNetLevels()->SetCurrentIndex(0);
}

NetServerRunningInfo::~NetServerRunningInfo() {
  NetGameInitInfo* info = GetInitInfo();
  if (!info) return;
  if (g_BrimelGameState.currentInitInfo == info) g_BrimelGameState.currentInitInfo = nullptr;
  g_pObjectManager->DeleteObject(info);
}

NetGameInitInfo* NetServerRunningInfo::GetInitInfo() const {
  // Compared as the engine part it was made as: converting a deleted entry
  // to that part would read the deleted object.
  if (!g_pObjectManager || g_pObjectManager->FindObjectByID(m_InitInfoId) != m_InitInfoObject) return nullptr;
  return m_InitInfo;
}

bool NetServerRunningInfo::HasLevel() const {
  const NetGameInitInfo* info = GetInitInfo();
  return info && info->GetCurrentNetLevel();
}

void NetServerRunningInfo::Setup(bool online, bool dedicated, const std::wstring& password) {
  m_Internet = online;
  m_Dedicated = dedicated;
  m_Password = ScriptWideToAnsi(password);
  m_PasswordFlag = !m_Password.empty();
}

void NetServerRunningInfo::SetSingleLevel(const std::string& levelName, int modeIndex) {
  NetGameInitInfo* info = GetInitInfo();
  if (!info) return;
  // A named level without a race of its own plays its first race.
  const int race = info->GetRaceNumber() < 0 ? 0 : info->GetRaceNumber();
  info->SetSingleLevelOfType(levelName, modeIndex, race);
  info->GetNetLevels()->DisableMapListWriting();
}

void NetServerRunningInfo::UpdateFromServerSettings(const MultiplayerServerSettings& settings) {
  const bool internet = m_Internet;
  const bool ranked = internet && settings.GetRanked() != 0;
  m_ShowDamageMessages = g_BrimelGameState.debug.ShowDamageMessages;
  m_Slots = settings.GetPrivateSlots(internet, internet) + settings.GetPublicSlots(internet, true);
  m_LoopMaps = settings.GetLoopMaps(internet);
  m_AutoAim = settings.GetAutoAiming();
  m_FriendlyFire = settings.GetFriendlyFire();
  m_IdleTime = settings.GetAfk() ? 60 : -1;
  m_PointsLimit = settings.GetPointsLimit(settings.GetGameType(), ranked);
  m_BountyLimit = settings.GetBountyLimit(settings.GetGameType(), ranked);
  m_TimeLimit = settings.GetTimeLimit(settings.GetGameType(), ranked);
  // The player's own limit (the create-game menu's) wins; without one the
  // hosted mode plays to the server rules' limit for it.
  if (m_TimeLimit <= 0 && m_GameType >= 0 && m_GameType < hosting::kNetGameModeCount &&
      m_RulesTimeLimits[static_cast<size_t>(m_GameType)] > 0) {
    m_TimeLimit = m_RulesTimeLimits[static_cast<size_t>(m_GameType)];
  }
  m_PlayersToStart = settings.GetPlayersToStart(internet);
}

void NetServerRunningInfo::SetRulesTimeLimit(int netMode, int seconds) {
  if (netMode < 0 || netMode >= hosting::kNetGameModeCount) return;
  m_RulesTimeLimits[static_cast<size_t>(netMode)] = std::max(seconds, 0);
}

void NetServerRunningInfo::RefreshFromInitInfo() {
  const NetGameInitInfo* info = GetInitInfo();
  m_LevelId = info ? info->GetMapId() : -1;
  m_LevelRaceNumber = info ? info->GetLevelRaceNumber() : -1;
  SetLevelPath(info ? info->GetLevelPath() : std::string());
  m_GameType = info ? info->GetGameTypeIndex() : kNetGameModeNone;
  // The rules the player chose are the profile's; the game's own server
  // settings object carries only an invitation's values.
  if (const MultiplayerServerSettings* settings = ProfileServerSettings()) UpdateFromServerSettings(*settings);
  UpdateChecksum();
}

bool NetServerRunningInfo::SetSessionDescription(const uint8_t* bytes, size_t size) {
  m_SessionDescription.assign(bytes, bytes + size);
  return m_Internet;
}

void NetServerRunningInfo::GetLevelInfo(NetLevelInfo& out) const {
  out = NetLevelInfo{};
  const NetGameInitInfo* info = GetInitInfo();
  const NetLevelContent* level = info ? info->GetCurrentNetLevel() : nullptr;
  if (!level) return;
  out.mapId = level->GetMapId();
  out.raceNumber = level->m_RaceNumber;
  out.gameMode = level->GetNetGameMode();
}

std::string NetServerRunningInfo::GetMapName() const {
  const NetGameInitInfo* info = GetInitInfo();
  return info ? info->GetLevelPath() : std::string();
}

std::string NetServerRunningInfo::GetNextMapName() const {
  const NetGameInitInfo* info = GetInitInfo();
  const NetLevelContent* next = info ? info->PeekNextLevel() : nullptr;
  return next ? next->m_MapPath : std::string();
}

int NetServerRunningInfo::GetCurrentLevelIndex() const {
  return HasLevel() ? GetInitInfo()->GetNetLevels()->GetCurrentIndex() : -1;
}

int NetServerRunningInfo::GetCurrentMapId() const {
  const NetGameInitInfo* info = GetInitInfo();
  return info ? info->GetMapId() : -1;
}

bool NetServerRunningInfo::MoveToNextLevel() {
  if (NetGameInitInfo* info = GetInitInfo()) info->AdvanceRotation();
  return HasLevel();
}

std::string NetServerRunningInfo::GetLevelDisplayName() const {
  const NetGameInitInfo* info = GetInitInfo();
  const NetLevelContent* level = info ? info->GetCurrentNetLevel() : nullptr;
  return level ? level->GetMapBaseName() : std::string();
}

IGSObject* NetServerRunningInfo::GetGameInitInfo() const { return GetInitInfo(); }
