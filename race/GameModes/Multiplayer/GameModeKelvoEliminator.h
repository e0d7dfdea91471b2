/*
 * Declares the offline mode on top of the simple race, replacing its lap goal with a list of
 * intervals and a second list of racers who are out. The base callbacks drive it: the race start
 * fills the intervals, the update after each frame uses them up, and the result methods join both
 * racer lists again. The getters expose the state of the countdown without changing it.
 */
#pragma once
// The race without a finish line: after a warm-up, each countdown from the
// script eliminates the racer in last place, until one is left.

#include <vector>

#include "race/GameModes/GameModeKelvoSimpleRace.h"

class GameModeKelvoEliminator : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x2811b;
  static constexpr float kSurvivorBonus = 15.0f;
  // The warning sounds only when the player is the endangered racer and less than this is left.
  static constexpr float kWarningSeconds = 12.0f;
  static constexpr float kMaxWarmUpExtension = 10.0f;
  static CRTTIGameScript<GameModeKelvoEliminator> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoEliminator();

  void OnCreate() override;
  void OnDestroy() override;
  void OnRaceStart() override;
  void OnPostUpdate() override;
  void OnRaceEnd() override;
  void UpdateHUD() override;
  void UpdatePlaces(bool reset) override;
  bool IsMultiLap() const override { return true; }
  // Ignores the request, so a lap setting can't replace the value set in the constructor through
  // this call.
  void SetLoopsToFinish(int laps) override { (void)laps; }
  float GetRespawnMinDelay() const override { return 1.5f; }
  void SimulateAITimes() override;
  void BuildResults() override;
  void ResetForRestart() override;

  int GetRacerCount() const override;
  IRaceModeRacer* GetRacer(int index) const override;
  IRaceModeRacer* GetRacerOrNull(int index) const override;
  // Counts only the active racers, while GetRacerCount adds the eliminated ones.
  int GetRacerCountAgain() const override { return GameModeKelvo::GetRacerCount(); }
  bool IsEliminated(IRaceModeRacer* racer) const override;
  int GetEliminatedCount() const override { return static_cast<int>(m_EliminatedRacers.size()); }

  virtual void Eliminate(IRaceModeRacer* racer);

  const std::vector<float>& GetIntervals() const { return m_Intervals; }
  float GetWarmUpTimeLeft() const { return m_WarmUpTimeLeft; }
  float GetWarmUpExtension() const { return m_WarmUpExtension; }
  bool IsPlayerEliminated() const { return m_PlayerEliminated; }
  int GetPlayerEliminatedPlace() const { return m_PlayerEliminatedPlace; }
  bool IsWarningSoundPlaying() const { return m_WarningSound >= 0; }

 private:
  void ReadScript();
  bool RunWarmUp();
  void UpdateWarningSound(IRaceModeRacer* endangered, float left);
  void StopWarningSound();

  float m_WarmUpTimeLeft = 0.0f;
  float m_WarmUpExtension = 0.0f;
  // Seconds for each countdown still to run; the front one is current and is removed by Eliminate.
  std::vector<float> m_Intervals;
  // Race time at which the current countdown began, or 0 if it has yet to begin.
  float m_IntervalStart = 0.0f;
  // In order of elimination, oldest first. OnDestroy moves these racers back to m_Racers because
  // the base releases only that list.
  std::vector<IRaceModeRacer*> m_EliminatedRacers;
  bool m_PlayerEliminated = false;
  int m_PlayerEliminatedPlace = -1;
  // Handle of the playing warning sound; a negative value means none.
  int m_WarningSound = -1;
};
