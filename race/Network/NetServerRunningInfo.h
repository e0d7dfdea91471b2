/*
 * Keeps the hosted server's rules and level as plain values that the INetServerRunningInfo getters
 * hand out. RefreshFromInitInfo copies level and mode from the init info, then the profile's rules
 * through UpdateFromServerSettings, which needs the mode already set to pick a time limit. Setup
 * belongs before a refresh, because the online flag decides which slot, loop and limit settings
 * are read. Slots and limits stay as last stored, while map names and the rotation index are read
 * live from the init info.
 */
#pragma once
// The server this process hosts: what it publishes about itself, the
// rotation it plays and the rules the game mode reads. At most one exists;
// the hosting code keeps it as the process's running server.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"

class MultiplayerServerSettings;
class NetGameInitInfo;

class NetServerRunningInfo : public CRTTIObject, public NetServerInfo, public INetServerRunningInfo {
 public:
  static constexpr int kClassId = 0x224A4;
  static CRTTINative<NetServerRunningInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NetServerRunningInfo();
  ~NetServerRunningInfo() override;
  // The destructor deletes the init info, so a copy going away would take it from the server it
  // was copied from.
  NetServerRunningInfo(const NetServerRunningInfo&) = delete;
  NetServerRunningInfo& operator=(const NetServerRunningInfo&) = delete;

  // Null once the game has deleted it.
  NetGameInitInfo* GetInitInfo() const;
  bool HasLevel() const;
  // Lasts until the next UpdateFromServerSettings, which sets the idle time again from the
  // settings.
  void SetAfk(bool on) { m_IdleTime = on ? 60 : -1; }
  void SetHostAddress(const std::string& address) { m_HostAddress = address; }
  void RefreshFromInitInfo();
  void UpdateFromServerSettings(const MultiplayerServerSettings& settings);
  // The join password peers must prove; never logged.
  std::string GetJoinPassword() const override { return m_Password; }
  int32_t GetBountyLimit() const { return m_BountyLimit; }

  // INetServerRunningInfo
  int GetPlayerLimit() const override { return m_Slots; }
  bool IsDedicated() const override { return m_Dedicated; }
  bool IsOnline() const override { return m_Internet; }
  bool IsAutoAim() const override { return m_AutoAim; }
  bool IsFriendlyFireOff() const override { return !m_FriendlyFire; }
  float GetAFKTime() const override { return static_cast<float>(m_IdleTime); }
  int GetTimeLimit() const override { return m_TimeLimit; }
  void SetRulesTimeLimit(int netMode, int seconds) override;
  int GetScoreLimit() const override { return m_PointsLimit; }
  int GetRespawnTime() const override { return kUnset; }
  int GetPlayersToStart() const override { return m_PlayersToStart; }
  std::string GetMapName() const override;
  bool HasNetLevel() const override { return HasLevel(); }
  std::string GetNextMapName() const override;
  void Setup(bool online, bool dedicated, const std::wstring& password) override;
  void SetSingleLevel(const std::string& levelName, int modeIndex) override;
  // Rereads the init info; the bytes kept by SetSessionDescription play no part in it.
  void RefreshFromDescription() override { RefreshFromInitInfo(); }
  // The result is the online flag, not whether the bytes were stored: they are stored either way.
  bool SetSessionDescription(const uint8_t* bytes, size_t size) override;
  std::string GetServerName() const override { return m_Name; }
  int GetCurrentLevelIndex() const override;
  std::string GetCurrentLevelName() const override { return GetMapName(); }
  int GetCurrentMapId() const override;
  bool MoveToNextLevel() override;
  int GetNetGameMode() const override { return m_GameType; }
  int GetTrackId() const override { return m_LevelId; }
  int GetSecondLevelValue() const override { return m_LevelRaceNumber; }
  int GetPlayerValue() const override { return m_Slots; }
  std::string GetLevelDisplayName() const override;
  IGSObject* GetGameInitInfo() const override;
  void GetLevelInfo(NetLevelInfo& out) const override;

 private:
  void TakeMenuRotation();
  std::string m_HostAddress;
  NetGameInitInfo* m_InitInfo = nullptr;
  // Kept beside m_InitInfo only to be compared with what m_InitInfoId finds; GetInitInfo returns
  // m_InitInfo when the two match.
  IGSObject* m_InitInfoObject = nullptr;
  int m_InitInfoId = 0;
  int32_t m_Reserved = 0;
  std::string m_Password;
  bool m_AutoAim = false;
  bool m_FriendlyFire = false;
  int32_t m_IdleTime = 60;
  int32_t m_PointsLimit = -1;
  int32_t m_BountyLimit = -1;
  int32_t m_TimeLimit = -1;
  // Seconds per net mode, 0 for no rule. With 600 here and a player's limit of 0 the mode plays
  // 600; with a player's limit of 300 it plays 300.
  std::array<int32_t, hosting::kNetGameModeCount> m_RulesTimeLimits{};
  int32_t m_PlayersToStart = 0;
  bool m_ShowDamageMessages = true;
  int32_t m_LastValue = 2;
  std::vector<uint8_t> m_SessionDescription;
};
