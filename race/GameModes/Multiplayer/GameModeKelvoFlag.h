#pragma once
// The flag race: one flag lies in the level; a racer who gets close takes
// it, others may take it over (never within three seconds of the last
// change), and the first whose time with the flag reaches the hold time wins.
// The server decides every change of carrier; clients follow its messages.

#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

class HUDManagerKelvo;
class TarskFlag;

class GameModeKelvoFlag : public GameModeKelvoSimpleRaceMultiplayer {
 public:
  static constexpr int kClassId = 0x2811a;
  static CRTTIGameScript<GameModeKelvoFlag> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameModeKelvoFlag();

  void OnCreate() override;
  void OnPostUpdate() override;
  void OnMessage() override;
  void StartPreparing() override;
  void UpdateHUD() override;
  void OnRaceStart() override;
  void OnRaceEnd() override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void UpdatePlaces(bool reset) override;
  void OnRacerRespawn(IRaceModeRacer* racer, bool flag) override;
  void SetHoldTimeToWin(float seconds) override { m_HoldTimeToWin = seconds; }

  virtual void UpdateFlag();
  virtual void UpdateFlagTime();
  virtual void GiveFlag(IRaceModeRacer* racer);
  virtual void DropFlag();
  // The hold time in whole seconds, halves up.
  virtual int GetHoldTimeToWin() const;
  // The points the HUD shows as the race's target.
  float GetScoreTarget() const { return m_HoldTimeToWin; }

  TarskFlag* GetFlag() const { return m_Flag; }
  IRaceModeRacer* GetCarrier() const { return m_Carrier; }
  IControlObject* GetRibbon() const { return m_Ribbon; }
  bool IsFlagWon() const { return m_FlagWon; }
  float GetLastFlagChange() const { return m_LastFlagChange; }

 private:
  float FlagTimeOf(IRaceModeRacer* racer) const;
  // The widgets as the preparation leaves them: the score, the pointer, and
  // nothing of the clock, the laps or the power play.
  void ShowPreparedHud(HUDManagerKelvo& hud);
  // The HUD pointer at the flag, or at the nearest rival while carrying it.
  void UpdateFlagPointer(HUDManagerKelvo& hud);
  vec3 NearestRivalPosition(const vec3& from, const vec3& otherwise) const;

  TarskFlag* m_Flag = nullptr;
  IRaceModeRacer* m_Carrier = nullptr;
  IControlObject* m_Ribbon = nullptr;
  float m_HoldTimeToWin = 60.0f;
  float m_LastFlagChange = -3.0f;
  bool m_FlagWon = false;
  // The race state the HUD refresh saw last.
  int m_HudRaceState = race_mode::kIdle;
  float m_PickUpDistance = 300.0f;
};
