#pragma once
// Gates against the clock: within the time limit the player collects the
// track's gates; gates taken in quick succession form a combo whose
// multiplier grows, and a combo is banked when its time runs out. The last
// seconds of the limit run as the end-of-race countdown.

#include <string>
#include <vector>

#include "race/GameModes/GameModeKelvoSimpleRace.h"

// Read once per process from the gate challenge's settings file.
struct GateChallengeTuning {
  std::string countdownSound;
  std::string failSound;
  float countdownTime = 5.0f;
  int collectiblesPerComboLevel = 1;
  float comboModeTime = 0.0f;
  float timeToComboEndWhenHudFlashingStarts = 0.0f;
};

class GameModeKelvoGateChallenge : public GameModeKelvoSimpleRace {
 public:
  static constexpr int kClassId = 0x2811d;
  static constexpr int kModeType = 11;
  static CRTTIGameScript<GameModeKelvoGateChallenge> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoGateChallenge();

  void SetTimeLimit(float seconds) override;
  void SetupEventGates(int gates) override;
  void OnGateCollected() override;
  float GetRaceTimeAgain() const override { return m_GameInterval - GetRaceTime(); }
  void OnCreate() override;
  void GetResourcesUsed(std::vector<std::string>& resources) const override;
  void StartPreparing() override;
  void OnRaceStart() override;
  void ResetForRestart() override;
  void UpdateHUD() override;
  void OnRaceEnd() override;
  void SimulateAITimes() override;
  void OnPostUpdate() override;
  bool OnInputKey(int key, bool pressed) override;

  static const GateChallengeTuning& GetTuning();
  // Forgets the tuning read (a new process, for tests).
  static void ResetTuning();

  int GetTargetGates() const { return m_TargetGates; }
  int GetGatesPassed() const { return m_GatesPassed; }
  int GetScore() const { return m_Score; }
  int GetComboTotal() const { return m_ComboTotal; }
  float GetComboTimer() const { return m_ComboTimer; }
  int GetComboCount() const { return m_ComboCount; }
  int GetMultiplier() const { return m_Multiplier; }

 protected:
  float GetCountdownStartFactor() const override { return m_CountdownStartFactor; }

 private:
  void BankCombo();
  void UpdateScoreWidget();
  void PlayCountdownTick(float before);

  int m_TargetGates = 1;
  int m_GatesPassed = 0;
  int m_Score = 0;
  int m_ComboTotal = 0;
  float m_ComboTimer = -1.0f;
  int m_ComboCount = 0;
  int m_Multiplier = 1;
  float m_CountdownStartFactor = 0.9f;
};
