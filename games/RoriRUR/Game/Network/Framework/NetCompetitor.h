#pragma once
// The replicated score record of whatever can win a round or a match, and
// the team that stands for blue (1) or red (2). The server's team mode makes
// the two teams; they join it themselves, and every client gets them by
// replication.

#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class BrimelModule;
class INetPlayer;

class NetCompetitor : public GameObject, public INetInfo {
 public:
  static constexpr int kClassId = 140503;
  static CRTTIGameScript<NetCompetitor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The team mode tells every team of a world reset.
  virtual void OnWorldReset() {}
  // Server: the session's points and counters start again.
  virtual void ResetSession();
  // Server: the round's points, fires, shots and head shots start again.
  virtual void ResetRoundStatistics();
  virtual void OnRoundWon() {}

  qrv::string GetDebugName() const override;
  bool IsNetOwner() const override { return GetNetIsOwner(); }
  // A competitor of its own has no nick; a team's name is its display name.
  std::wstring GetNick() const override { return std::wstring(); }
  bool IsNickValid() const override { return false; }
  void OnDestroy() override;
  void OnReplicateResolve() override;

  int m_nTeamId = 0;
  int m_nMenuTeamId = 0;
  int m_Points = 0;
  int m_SessionKillsWithoutDeath = 0;
  int m_SessionMaxKillsWithoutDeath = 0;
  int m_nPlayerFires = 0;
  int m_nPlayerShots = 0;
  int m_nPlayerHeadShots = 0;
  int m_nPlayerKills = 0;
  int m_nPlayerTopStreak = 0;
  int m_nPlayerTopMultiple = 0;

 protected:
  static bool OnServer();
  int m_ResolvedTeamId = 0;
};

class NetTeam : public NetCompetitor, public INetTeam, public INetTeamScore, public ITeamPoints {
 public:
  static constexpr int kClassId = 139632;
  static constexpr int kMessageName = 1;
  static CRTTIGameScript<NetTeam> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ResetSession() override;
  // Server: the round-based mode names this team the round's winner.
  void OnRoundWon() override;

  // Server: the team takes its number and tells the clients its name.
  virtual void Init(int teamId);
  virtual void SetTeamId(int teamId);
  virtual bool IsRed() const { return m_nTeamId == 2; }
  virtual bool IsBlue() const { return m_nTeamId == 1; }
  // Script method: joins the level's team mode, trying again every 0.1 s
  // until the mode exists.
  virtual void RegisterInGameMode();
  virtual void SendName();
  virtual void ReceiveName();
  virtual void RefreshDisplayName();
  virtual void SetDisplayName(const std::string& name);
  // The level's network players that name this team; the second count only
  // those whose slot a participant holds (a pooled free slot may still name it).
  virtual int GetMemberCount() const;
  virtual int GetActiveMemberCount() const;
  virtual void GetMembers(std::vector<INetPlayer*>& members) const;

  std::string GetDisplayName() const override { return m_HasDisplayName ? m_DisplayName : std::string(); }
  bool HasDisplayName() const override { return m_HasDisplayName; }
  std::wstring GetNick() const override { return ScriptAnsiToWide(GetDisplayName()); }
  bool IsNickValid() const override { return m_HasDisplayName; }
  int GetTeamId() const override { return m_nTeamId; }
  void AddReward(float amount) override { m_Reward += amount; }
  void AddRoundsWon(int rounds) override { m_nRoundsWon += rounds; }
  // ITeamPoints: what the level's conditions read of the team.
  int GetPoints() const override { return m_Points; }

  qrv::string GetDebugName() const override;
  void OnCreate() override;
  void OnMessage() override;
  void OnReplicateResolve() override;

  int m_nRoundsWon = 0;
  float m_Reward = 0.0f;
  float m_LastRoundWonTime = 0.0f;

 private:
  BrimelModule* m_Module = nullptr;
  // The mode joined, by id: a retry or a script call never joins it twice.
  int m_RegisteredModeId = 0;
  std::string m_DisplayName;
  bool m_HasDisplayName = false;
};
