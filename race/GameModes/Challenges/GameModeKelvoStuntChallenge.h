#pragma once
// The stunt race: boost feats score points and the ranking goes by points.
// Once the first racer is home every racer still driving bleeds points until
// it finishes, so getting home early protects the score.

#include "race/GameModes/GameModeKelvoSimpleRace.h"

class HUDKelvoSCScore;

class GameModeKelvoStuntChallenge : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x28114;
  static constexpr float kDefaultPointDrain = 5.0f;
  // The share of the drain a racer timed by the simulation loses.
  static constexpr float kSimulatedDrainShare = 0.3f;
  static CRTTIGameScript<GameModeKelvoStuntChallenge> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoStuntChallenge();

  void StartPreparing() override;
  void StartRace() override;
  void ResetForRestart() override;
  void UpdatePlaces(bool reset) override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void AddRaceTime(float seconds) override;
  void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) override;
  void SimulateAITimes() override;
  void AfterLocalFinish() override;
  void OnRaceEnd() override;
  void OnRacerAdded(IRaceModeRacer* racer) override;
  void OnRacerRemoved(IRaceModeRacer* racer) override;
  void UpdateHUD() override;
  void OnPostUpdate() override;

  // The viewed racer's points ahead of the best other racer (negative when behind).
  virtual float GetScoreLead() const;
  // The viewed racer's place by finish and race progress, the ranking of the
  // race left as this mode orders it.
  virtual int GetViewedPlace();

  IRaceModeRacer* GetFirstFinisher() const { return m_FirstFinisher; }
  float GetPointDrain() const { return m_PointDrain; }
  // True when a goes before b in this mode's ranking.
  bool ScoresBefore(IRaceModeRacer* a, IRaceModeRacer* b) const;

 protected:
  HUDKelvoSCScore* GetScoreWidget() const;
  // Every racer but the first finisher loses points while driving on.
  void DrainScores(float seconds);
  void ShowViewedScore();

  IRaceModeRacer* m_FirstFinisher = nullptr;
  float m_PointDrain = kDefaultPointDrain;
};
