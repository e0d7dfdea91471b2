/*
 * Declares the networked mode, in which both sides keep the same racer lists but only the server
 * advances time. A countdown on the server ends in Eliminate, which updates the lists and sends a
 * message; on a client, OnMessage passes that message to the same Eliminate. The panel state is
 * stored on each side and applied in OnPostUpdate.
 */
#pragma once
// The network eliminator: the server runs the warm-up and the countdowns
// from "EliminatorMP.scr", eliminates the racer in last place when one runs
// out and tells the clients whom it eliminated and who is in danger.

#include <vector>

#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

class HUDKelvoFETimeLeft;

class GameModeKelvoEliminatorMultiplayer : public GameModeKelvoSimpleRaceMultiplayer {
 public:
  static constexpr int kClassId = 0x2811c;
  // Carries one integer, the owner of the eliminated racer.
  static constexpr int kMsgEliminated = 112;
  // Carries the endangered racer's owner, then the seconds left as a float. It goes out on
  // countdown frames, not just when the endangered racer changes.
  static constexpr int kMsgEndangered = 113;
  static constexpr float kWarningSeconds = 12.0f;
  static constexpr const char* kScriptPath = "EliminatorMP.scr";
  static CRTTIGameScript<GameModeKelvoEliminatorMultiplayer> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoEliminatorMultiplayer();

  void OnCreate() override;
  void OnDestroy() override;
  void OnRaceStart() override;
  void OnPostUpdate() override;
  void UpdateHUD() override;
  void OnRaceEnd() override;
  void ResetForRestart() override;
  void OnMessage() override;

  int GetRacerCount() const override;
  IRaceModeRacer* GetRacer(int index) const override;
  IRaceModeRacer* GetRacerOrNull(int index) const override;
  // Active racers only; GetRacerCount also includes the eliminated.
  int GetRacerCountAgain() const override { return GameModeKelvo::GetRacerCount(); }
  bool IsEliminated(IRaceModeRacer* racer) const override;
  int GetEliminatedCount() const override { return static_cast<int>(m_EliminatedRacers.size()); }

  virtual void Eliminate(IRaceModeRacer* racer);

  const std::vector<float>& GetIntervals() const { return m_Intervals; }
  float GetWarmUpTimeLeft() const { return m_WarmUpTimeLeft; }
  bool IsPlayerEliminated() const { return m_PlayerEliminated; }
  bool IsTimerShown() const { return m_TimerShown; }
  float GetShownTimeLeft() const { return m_ShownTimeLeft; }
  bool IsWarningSoundPlaying() const { return m_WarningSound >= 0; }

 private:
  void ReadScript();
  // Server: one frame of the countdown.
  void RunCountdown();
  void ShowEndangered(IRaceModeRacer* endangered, float left);
  void UpdateWarningSound(IRaceModeRacer* endangered, float left);
  void StopWarningSound();
  HUDKelvoFETimeLeft* GetTimer() const;
  void OnEliminatedMessage();
  void OnEndangeredMessage();

  float m_WarmUpTimeLeft = 0.0f;
  std::vector<float> m_Intervals;
  // Race time when the current countdown began; 0 asks RunCountdown to set it.
  float m_IntervalStart = 0.0f;
  // Oldest elimination first. Racers here are no longer in m_Racers and must go back before the
  // base releases its list.
  std::vector<IRaceModeRacer*> m_EliminatedRacers;
  bool m_PlayerEliminated = false;
  int m_PlayerEliminatedPlace = -1;
  int m_WarningSound = -1;
  // Set by the countdown on the server and by the endangered message on a client.
  bool m_TimerShown = false;
  float m_ShownTimeLeft = 0.0f;
};
