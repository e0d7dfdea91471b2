#pragma once
// The network free race: for a set time every player drives laps of its
// own, each lap timed, and the best lap ranks the field. After a lap the
// player is put back at the start, sees its lap and starts the next one with
// a countdown of its own while the others drive on. Players may join at any
// time.

#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

class HUDManagerKelvo;

class GameModeKelvoFreeRaceMultiplayer : public GameModeKelvoSimpleRaceMultiplayer {
 public:
  static constexpr int kClassId = 0x28121;
  static CRTTIGameScript<GameModeKelvoFreeRaceMultiplayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoFreeRaceMultiplayer();

  void OnCreate() override;
  void StartPreparing() override;
  void StartRace() override;
  void OnRacerLap(IRaceModeRacer* racer) override;
  void UpdatePlaces(bool reset) override;
  float GetRacerModeScore(IRaceModeRacer* racer) const override;
  float GetRacerBestLapTime(IRaceModeRacer* racer) const override { return GetRacerModeScore(racer); }
  void AssignSpawnerByIndex(IRaceModeRacer* racer, int index) override;
  void ShowRacer(IRaceModeRacer* racer) override;
  void SetRacerDriver(int driver, IRaceModeRacer* racer) override;
  void AfterLocalFinish() override;
  float GetRaceTimeLimit() const override { return m_TimeLimit; }
  bool IsLocalNetPlayerInLobby() const override;
  void OnNotEnoughPlayers(bool value) override { m_StartSpawningEnabled = value; }
  void AnnounceResult() override;
  bool IsFreeRaceSpectating() const override { return m_LapResultsShown; }
  void OnPostUpdate() override;
  void OnRacerAdded(IRaceModeRacer* racer) override;
  void OnRacerRemoved(IRaceModeRacer* racer) override;
  void OnRacerSplitTime(IRaceModeRacer* racer, int mark, float best, float time) override;
  void UpdateHUD() override;
  void OnMessage() override;
  void OnInputAction(int action, float value) override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;

  virtual void DefferedStartRace();
  virtual void SetFreeRaceTimeLimit(float seconds) { m_TimeLimit = seconds; }
  virtual bool IsTimeOver() const { return m_TimeOver; }
  float GetRemainingTime() const { return m_TimeLimit - GetRaceTime(); }
  // The local rider's lap beat its best; the result information reports it once.
  bool IsLocalBestLap() const { return m_NewBestLap; }
  void ClearLocalBestLap() { m_NewBestLap = false; }
  virtual void EndLapResults();
  // The timed phase in which everyone drives laps of their own still runs.
  bool IsFreeRaceRunning() const { return !m_TimeOver; }
  float GetFreeRaceTimeLimit() const { return m_TimeLimit; }
  // Back from a lap's results to the next lap.
  void ContinueFreeRace() { EndLapResults(); }
  virtual void ShowResultsOnLapEnd();
  virtual void StartNextLap();
  void SpawnCarOnStart();

  // True when a ranks before b: the better best lap, or among players
  // without a lap the one further on.
  bool RanksBeforeInFreeRace(IRaceModeRacer* a, IRaceModeRacer* b) const;
  float GetFieldBestLap() const { return m_FieldBestLap; }
  bool IsJoining() const { return m_Joining; }
  bool IsWaitingForLapStart() const { return m_WaitingForLapStart; }
  bool IsLapEndPending() const { return m_LapEnd; }

  bool m_RespawnOnFinish = true;

 private:
  void Join();
  void OnLapMessage(int type);
  // A client tells the server about its own player's laps.
  void TellServer(int type);
  void UpdateTimeLimit();
  // The player drops its lap and waits at the start for a countdown of its own.
  void RestartLap();
  // The HUD counts the player in again: a short countdown, without the voice.
  void RestartLapCountdown();
  bool IsLocalPlayerRiding() const;
  // The lap's own time under the clock while the player rides.
  void UpdateLapClock(HUDManagerKelvo* hud);
  // The time left to the limit on the time-left panel while the player rides.
  void UpdateTimeLeftPanel(HUDManagerKelvo* hud);

  float m_FieldBestLap = 1e14f;
  float m_TimeLimit = 480.0f;
  float m_SecondTimer = 1.0f;
  bool m_TimeOver = false;
  bool m_Joining = false;
  bool m_LapResultsShown = false;
  bool m_LapEnd = false;
  bool m_StartSpawningEnabled = true;
  bool m_WaitingForLapStart = false;
  bool m_NewBestLap = false;
  bool m_ServerEndSent = false;
  int m_StateBeforeResolve = 0;
};
