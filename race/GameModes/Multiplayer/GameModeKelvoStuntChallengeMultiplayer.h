#pragma once
// The network stunt race: the server keeps every racer's score and hands it
// to the clients through the network players' points; feats score their
// value rather than their whole points, and after the first finish the
// racers still driving bleed points on the server.

#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

class HUDKelvoSCScore;

class GameModeKelvoStuntChallengeMultiplayer : public GameModeKelvoSimpleRaceMultiplayer {
 public:
  static constexpr int kClassId = 0x2811f;
  static constexpr float kDefaultPointDrain = 5.0f;
  // A finisher without points still ranks as having scored.
  static constexpr float kLeastFinishScore = 0.001f;
  static CRTTIGameScript<GameModeKelvoStuntChallengeMultiplayer> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoStuntChallengeMultiplayer();

  void StartPreparing() override;
  void StartRace() override;
  void ResetForRestart() override;
  void UpdatePlaces(bool reset) override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void RelayBoostFeat(IRaceModeRacer* racer, int kind, float value, int points) override;
  void SimulateAITimes() override;
  void AfterLocalFinish() override;
  void OnRaceEnd() override;
  void OnRacerAdded(IRaceModeRacer* racer) override;
  void OnRacerRemoved(IRaceModeRacer* racer) override;
  void UpdateHUD() override;
  void OnPostUpdate() override;
  void OnCameraTargetChanged(IGSObject* car) override;

  // The viewed racer's points ahead of the best other racer (negative when behind).
  virtual float GetScoreLead() const;
  // The viewed racer's place by finish and race progress.
  virtual int GetViewedPlace();

  IRaceModeRacer* GetFirstFinisher() const { return m_FirstFinisher; }
  float GetPointDrain() const { return m_PointDrain; }
  // True when a goes before b: out-of-time racers last once the race is
  // over, then more points, then more race progress.
  bool ScoresBefore(IRaceModeRacer* a, IRaceModeRacer* b) const;

 protected:
  HUDKelvoSCScore* GetScoreWidget() const;
  void ShowViewedScore(int place);
  // Server: the racers still driving after the first finish lose points.
  void DrainScore(IRaceModeRacer* racer, float seconds);
  void SyncScores();

  IRaceModeRacer* m_FirstFinisher = nullptr;
  float m_PointDrain = kDefaultPointDrain;
};
