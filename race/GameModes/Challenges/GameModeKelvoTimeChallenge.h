#pragma once
// The race against a time budget: the player starts with some seconds, each
// checkpoint reached adds more, and the race is over for the player when the
// budget runs out. The seconds left at the finish give one to three stars.

#include <map>
#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvoSimpleRace.h"

class GameModeKelvoTimeChallenge : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x28115;
  static constexpr float kDefaultStartTime = 60.0f;
  // The warning ticks while less than this is left.
  static constexpr float kWarningSeconds = 7.0f;
  static CRTTIGameScript<GameModeKelvoTimeChallenge> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoTimeChallenge();

  void OnDestroy() override;
  void StartPreparing() override;
  void StartRace() override;
  void OnRacerPathEvent(IRaceModeRacer* racer, IGSObject* checkpoint) override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void AddRaceTime(float seconds) override { (void)seconds; }
  void OnPostUpdate() override;
  void UpdateHUD() override;
  void BuildResults() override;
  void AfterLocalFinish() override;
  void OnRaceEnd() override;
  void ResetForRestart() override;
  // A paused race keeps the warning where it was.
  void EnterPause() override;
  void ResumeLevel() override;

  virtual void LoadCheckpointTimes();
  // The level module goes inactive and back: the warning stops and resumes.
  virtual void OnActivateModule();
  virtual void OnDeactivateModule();

  float GetTimeLeft() const { return m_TimeLeftToForcedRaceFinish; }
  // 1 to 3 by the seconds left; 0 once the budget ran out.
  int GetResultStars() const;
  float GetStartTime() const { return m_StartTime; }
  int GetDifficultyIndex() const { return m_DifficultyIndex; }
  // The column of the times the mode reads: 0 with boost madness, else 3.
  int GetTimeColumn() const { return m_DifficultyIndex < 3 ? 0 : 3; }
  float GetTwoStarThreshold() const { return m_TwoStarThreshold; }
  float GetThreeStarThreshold() const { return m_ThreeStarThreshold; }
  bool IsWarningSoundPlaying() const { return m_WarningSound >= 0; }
  int GetWarningSound() const { return m_WarningSound; }
  float GetSavedWarningPosition() const { return m_SavedWarningPosition; }
  bool IsSeriesBackupPending() const { return m_SeriesBackupPending; }
  double GetRaceEndMark() const { return m_RaceEndMark; }
  const std::map<std::string, float>& GetReachedCheckpoints() const { return m_ReachedCheckpoints; }
  const std::map<std::string, std::vector<float>>& GetCheckpointTimes() const { return m_CheckpointTimes; }

 private:
  std::string TimesFilePath() const;
  float TimeGainAt(IRaceModeRacer* racer, IGSObject* checkpoint) const;
  std::string StartPointName();
  void StartWarningSound();
  void StopWarningSound();
  void WriteCheckpointReport() const;
  void BackUpSeries();

  bool m_SeriesBackupPending = false;
  IRaceSeriesMemory::Snapshot m_SeriesBackup;
  float m_StartTime = kDefaultStartTime;
  int m_WarningSound = -1;
  float m_SavedWarningPosition = 0.0f;
  int m_DifficultyIndex = 0;
  std::map<std::string, float> m_ReachedCheckpoints;
  std::map<std::string, std::vector<float>> m_CheckpointTimes;
  float m_TwoStarThreshold = 0.0f;
  float m_ThreeStarThreshold = 0.0f;
  bool m_SavedTournamentEvent = false;
  double m_RaceEndMark = 0.0;
};
