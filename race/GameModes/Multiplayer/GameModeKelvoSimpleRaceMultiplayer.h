#pragma once
// The network race and the base of every network race mode: a final
// countdown the server times so that every machine starts together, the
// messages by which the machines learn of finishes, feats, racer events,
// takedowns, mutators and the map, the end-of-race countdown, a silent
// server, and the move to the next map.

#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvoSimpleRace.h"

class CarCameraOffRoad;

class GameModeKelvoSimpleRaceMultiplayer : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x2811e;
  static CRTTIGameScript<GameModeKelvoSimpleRaceMultiplayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoSimpleRaceMultiplayer();

  void OnPostCreate() override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void StartPreparing() override;
  void StartFinalCountdown(bool showCountdownHud) override;
  // The racers the camera follows through the final countdown: those of
  // network players, highest rank first, three at most.
  static constexpr size_t kFollowedRacers = 3;
  std::vector<IGSObject*> LeadingRacersByRank() const;
  void NetStartFinalCountdown(bool showCountdownHud) override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void OnRaceEnd() override;
  void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) override;
  void OnRacerEvent(IRaceModeRacer* racer, int event) override;
  std::string GetMapName() const override;
  std::string GetLeaderboardTrackName() const override { return GetMapName(); }
  void OnPostUpdate() override;
  // The server's held final countdown starts once its camera is back in its
  // start state, that is once the intro is over.
  void StartFinalCountdownOnCameraStart();
  // The intro of the network race: started on each machine while the race
  // prepares, ended (back to the race view) when the final countdown starts.
  void UpdateNetworkIntro();
  void EndNetworkIntro();
  // False when no racer has a network player and a rider yet.
  bool StartIntroPass(CarCameraOffRoad& camera);
  bool IsFinalCountdownHeld() const { return m_FinalCountdownHeld; }
  void OnMessage() override;
  // The finished race's standings, as the server's last word made them,
  // are what the run reports once the next map takes over.
  void BeginLevelChange(bool hasNextMap, const std::string& mapName, float delay) override;
  void DefferedNextLevelAfterRaceEnd();

  virtual void NextLevelAfterRaceEnd();
  virtual void DefferedStartFinalCountdown();
  virtual void RelayBoostFeat(IRaceModeRacer* racer, int kind, float value, int points);
  virtual void SetNextLevelDelay(float seconds) { m_NextLevelDelay = seconds; }
  virtual void RelayRacerEvent(IRaceModeRacer* racer, int event) { (void)racer, (void)event; }
  virtual void ReportTakedown(IRaceModeRacer* first, IRaceModeRacer* second, bool flag);
  virtual bool IsReadyForNextLevel() const;
  virtual bool IsFreeRaceSpectating() const { return false; }

  // The map name of a level path: the file name without folders and without
  // its extension.
  static std::string MapNameOfPath(const std::string& path);
  bool IsFinalCountdownStarted() const { return m_FinalCountdownStarted; }
  const std::string& GetMapPath() const { return m_MapPath; }
  float GetNextLevelDelay() const { return m_NextLevelDelay; }

 protected:
  // Server: the end-of-race countdown ran out; the racers still driving
  // finish out of time.
  void FinishRacersOutOfTime();
  void UpdateServerSilence();
  void UpdateEndOfRaceCountdown();
  void UpdateGameTimeLimit();
  void FinishRacersAtTimeLimit();
  // Messages by type; each reads its whole payload before it acts.
  bool HandleRaceMessage(int type);
  void OnRaceEndMessage();
  void OnOwnerMessage(int type);
  void OnMutatorMessage();
  void OnTakedownMessage();
  void SendMutatorsTo(int ownerId);
  void AddMutatorByName(const std::string& name);

  bool m_FinalCountdownStarted = false;
  // The server's final countdown waits for its intro's end.
  bool m_FinalCountdownHeld = false;
  // Asked of the server and not yet begun (the players' pings delay it).
  bool m_FinalCountdownPending = false;
  float m_NextLevelDelay = 8.0f;
  std::string m_MapPath = "unknown";
  float m_ServerSilence = 0.0f;
  bool m_ServerContact = false;
};
