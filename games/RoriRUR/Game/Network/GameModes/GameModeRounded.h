#pragma once
// A network game played in rounds. The generic mode's single running phase
// becomes a cycle of three states (before, during and after a round); the
// level is put back between rounds from an in-memory save taken when the
// mode was set up, and whatever a round created is deleted. The server
// moves the replicated state; clients run each new state's entry actions.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class NetCompetitor;

namespace game_mode {
inline constexpr int kRoundPre = 10;
inline constexpr int kRoundInProgress = 11;
inline constexpr int kRoundPost = 12;
}  // namespace game_mode

class GameModeRounded : public GameMode, public IGameModeRounded {
 public:
  static constexpr int kClassId = 140504;
  static CRTTIGameScript<GameModeRounded> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeRounded();
  ~GameModeRounded() override;

  // ---- the level's snapshot ----
  virtual void SaveWorldState();
  virtual void LoadWorldState();
  bool HasWorldSnapshot() const { return !WorldSnapshot.IsEmpty(); }
  int GetWorldLoads() const { return m_WorldLoads; }

  // ---- the round cycle ----
  virtual bool HasRoundPreIntervalPassed();
  virtual bool HasRoundPostIntervalPassed();
  virtual bool HasRoundTimePassed();
  bool IsRoundPre() const { return m_State == game_mode::kRoundPre; }
  bool IsRoundInProgress() const { return m_State == game_mode::kRoundInProgress; }
  bool IsRoundPost() const { return m_State == game_mode::kRoundPost; }
  virtual void StartRoundPre();
  virtual void StartRoundInProgress();
  float GetRoundStartDelay() const { return m_RoundStartDelay + 0.1f; }
  bool IsRoundStartCountdownRunning() const { return m_fRoundStartTime != 0.0f && m_fRoundStartTime > Now(); }
  virtual void EnableLocalPlayerMoveAndShooting() {}
  virtual void SetRoundStartReplicationFreq();
  virtual void DisableLowReplicationFreq();
  virtual void SetWinner(GameObject* winner) { m_cWinner = winner; }
  GameObject* GetWinner() const { return m_cWinner; }
  virtual void StartRoundPost();
  virtual void EndRoundDelayedDelete();
  virtual void EndRoundDelayedLoadWorldState();
  virtual void ReplicationUnlock();
  virtual void AwardRoundWinner();
  virtual void RestartRound();
  virtual void RestoreRoundInterval();
  virtual void ClearRoundEndFlags();
  // Whether a win ends the game before its rounds run out; the team modes say.
  virtual bool IsGameWinReached() const { return false; }
  // Whether a round may start with fewer players ready than the game needs.
  virtual bool MayStartRoundShortHanded() const { return false; }
  virtual void NextRoundOrFinish();
  bool IsLastRound() const;
  virtual void CloseRoundScreens();
  virtual void ShowRoundEndScreen();
  virtual void DeleteRoundObjects();
  // The reset at the start of every round but the first.
  virtual void ResetWorld();
  // Server: the round time grows, from the configured end or from now.
  void ExtendRoundTime(float seconds, bool fromConfiguredEnd);

  // Objects the level gives the mode as they come and go.
  virtual void OnObjectAdded(IGSObject* object);
  virtual void OnObjectRemoved(IGSObject* object);
  virtual void OnObjectDeleted(IGSObject* object);
  struct RoundObject {
    GameObject* object;
    int id;
  };
  const std::vector<RoundObject>& GetRoundObjects() const { return RoundObjects; }
  // What replication or a load has told the mode: the replication of the
  // level is locked, the snapshot can be loaded.
  virtual void OnReplicationLocked();

  // ---- the generic mode's operations ----
  const char* GetGameStateName() const override;
  void InitGameMode() override;
  void OnDestroy() override;
  void UpdateServerState() override;
  void UpdateClientState() override;
  // The game starts with its first round; it never enters the single
  // running state.
  void StartGame() override;
  void OnGameStarted() override;
  bool CheckTimeLimit() override { return false; }
  bool IsGameInProgress() const override { return IsRoundInProgress(); }
  bool IsGameRunning() const override { return IsRoundInProgress(); }
  bool IsGameNotOver() const override { return m_State < game_mode::kRoundPost; }
  bool IsMatchInProgress() const;
  bool IsPastPreGame() const { return m_State != game_mode::kPre && m_State != game_mode::kRoundPre; }
  bool IsGameplayActive() const { return IsRoundInProgress(); }
  bool IsRoundBased() const override { return true; }
  // The console's end of the current round.
  void EndRound() { FinishRound(); }
  bool CanPlayerRespawn(INetPlayer* player) const override;
  // A player is ready for a round once a participant holds its slot.
  bool IsPlayerReady(INetPlayer* player) const override { return player && player->GetAcquisition() != 0; }
  void AddScore(int kind, IGSObject* competitor, float amount) override;
  void UpdateLocalPlayer(INetPlayer* player) override;
  void GetStatusText(std::wstring& text) const override;
  std::wstring GetRoundCountdownText() const;
  std::wstring GetRoundsLimitText() const;
  void UpdateCountdownSounds() override;

  // ---- the players' pawns (GameModeRoundedPawns.cpp) ----
  // Server: every pawn goes back to the pool (a round starts again).
  void ReleasePlayerPawns();
  void OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) override;
  // The score of a kill: the killer's player gains a point unless he killed
  // himself; the team modes add their rules.
  virtual void CreditKill(INetPlayer* killer, INetPlayer* victim);
  // Server: the level's actions for a player killed by another or by
  // himself (or by no player); the team modes run the victim side's.
  virtual void RunDeathActions(INetPlayer* victim, bool suicide);
  // Runs a list of the level's actions.
  static void RunActions(const std::vector<GameObject*>& actions);

  // IGameModeRounded: the level's round actions.
  void SetRoundWinner(ITeamPoints* team) override;
  void FinishRound() override;
  float GetRoundStartTime() const override { return m_fRoundStartTime; }
  float GetRoundTimeLimit() const override { return fRoundInterval; }
  void SetRoundTimeLimit(float seconds) override { ExtendRoundTime(seconds, false); }
  bool RoundRanOutOfTime() const override { return RoundTimedOut; }

  // ---- registered fields ----
  int nRoundsResultLimit = -1;
  float fRoundPreInterval = 0.5f;
  float fRoundInterval = -1.0f;
  float fRoundPostInterval = 12.0f;
  float m_fRoundStartTime = 0.0f;
  GameObject* m_cWinner = nullptr;
  float MoneyForTeamWinningRound = 0.0f;
  bool m_NoTimeLimitFromMenu = false;

  int RoundsLeft = -1;
  float ConfiguredRoundInterval = 600.0f;

 protected:
  // Runs the named registered method at the end of this frame.
  void CallOnFrameEndByName(const char* name);
  // Every state change of the round cycle: the server's, and never out of a
  // finished game.
  void SetRoundState(int state);
  // What the level holds as a round starts: anything newer is the round's.
  void MarkRoundStart();

  SgMemory WorldSnapshot;
  int m_WorldLoads = 0;
  float m_RoundPreTimer = 0.0f;
  float m_RoundPostTimer = 0.0f;
  bool RoundTimedOut = false;
  bool RoundEndedByTime = false;
  float m_RoundStartDelay = 4.0f;
  float m_RoundStartRates[2] = {50.0f, 2.0f};
  float m_DeleteDelay = 2.0f;
  float m_ReloadDelay = 1.0f;
  float m_UnlockDelay = 2.0f;
  std::vector<RoundObject> RoundObjects;
  int m_RoundFirstId = 0;
  bool m_ReplicationLocked = false;
  int m_LastWatchedPlayerState = -1;
};
