#pragma once
// The ordinary single-player race and the base of every other race mode: the
// end-of-race countdown that forces the last racers home, the results table
// with its tournament recording, and the player's feat counters.

#include <array>

#include "race/GameModes/GameModeKelvo.h"

class GameModeKelvoSimpleRace : public GameModeKelvo {
 public:
  static constexpr int kClassId = 0x28113;
  static constexpr int kFeatKinds = 21;
  static CRTTIGameScript<GameModeKelvoSimpleRace> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoSimpleRace();

  void StartPreparing() override;
  void StartCountdown() override;
  void OnRaceStart() override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void AfterLocalFinish() override;
  void OnRaceEnd() override;
  void OnPostUpdate() override;
  void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) override;
  void RaceModeAfterLoad() override;

  virtual void BuildResults();
  virtual bool IsAlternativeResultScreen() const { return false; }
  virtual int GetFeatCount(int kind) const;
  virtual int GetPointsLost() const { return m_PointsLost; }
  // The race series chosen in the map menu ends.
  virtual void EndRaceSeries();

  const RaceResults& GetResults() const { return m_Results; }
  const RaceResults& GetStoredResults() const { return m_StoredResults; }
  bool IsForcedFinishCountdownRunning() const { return m_ForcedRaceFinishCountdown; }
  float GetTimeLeftToForcedFinish() const { return m_TimeLeftToForcedRaceFinish; }
  bool WasLoadedFromSave() const { return m_LoadedFromSave; }
  // Stunt points per unit of a feat's value.
  float GetStuntPointsPerUnit() const { return m_StuntPointsPerUnit; }

 protected:
  // The share of the race's time interval after which the countdown starts.
  virtual float GetCountdownStartFactor() const { return 0.9f; }
  void UpdateForcedFinishCountdown();
  // The end-of-race countdown on the time-left panel, or the clock's red
  // look in the modes without the panel.
  void UpdateCountdownPanel();
  bool ShowsCountdownToViewer() const;
  // The stunt challenge tells a rider who falls behind to hurry.
  void UpdateHurryUpHints();

  bool m_LoadedFromSave = false;
  bool m_ResultsRecorded = false;
  bool m_TimeLeftPanel = true;
  RaceResults m_Results;
  RaceResults m_StoredResults;
  std::array<int, kFeatKinds> m_FeatCounts{};
  int m_PointsLost = 0;
  float m_StuntPointsPerUnit = 100.0f;
  float m_HurryUpTimer = 0.0f;
};
