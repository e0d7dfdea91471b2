#pragma once
// The lap counter and the speed read-out of the race HUD. The lap counter
// counts gates in the gate challenge and targets in the arena; the speed
// read-out shows three digits and a nitro needle. Both are filled every frame
// by the race mode's HUD refresh, so they write a text only when it changed.

#include "foundation/qrv_string.h"
#include "race/HUD/HUDComponent.h"

class GameModeKelvo;
class GameModeKelvoGateChallenge;
class HUDManagerKelvo;

class HUDLapIndicator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28046;
  static constexpr int kHudIndex = 47;
  static CRTTIGameScript<HUDLapIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDLapIndicator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void ShowComponent() override;
  virtual void UpdateLaps();

  IUIText* GetLapsText() const { return m_Laps; }
  IUIText* GetTotalLapsText() const { return m_TotalLaps; }
  IUIText* GetArenaText() const { return m_ArenaText; }

 private:
  // The gate challenge behind the current mode, cast again only when the
  // mode changes.
  GameModeKelvoGateChallenge* GateChallenge(GameModeKelvo* mode);

  IUIText* m_Laps = nullptr;
  IUIText* m_TotalLaps = nullptr;
  IUIText* m_Title = nullptr;
  IUIImage* m_BadgeLevel = nullptr;
  IUIImage* m_Background = nullptr;
  IUIImage* m_ArenaBackground = nullptr;
  IUIText* m_ArenaText = nullptr;
  HUDManagerKelvo* m_Manager = nullptr;
  GameModeKelvo* m_CastMode = nullptr;
  GameModeKelvoGateChallenge* m_GateMode = nullptr;
  int m_FrameUp = -1;
  int m_FrameDown = -1;
};

class HUDOffroadSpeedometer : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28045;
  static constexpr int kHudIndex = 46;
  // Degrees of the needle at no nitro, and what a full tank adds.
  static constexpr float kNeedleEmpty = -23.0f;
  static constexpr float kNeedleSweep = 183.0f;
  static CRTTIGameScript<HUDOffroadSpeedometer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDOffroadSpeedometer() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  virtual void UpdateSpeedometer();

  // The read-out of a speed: at least three digits.
  static qrv::wstring SpeedText(int speed);

  IUIText* GetSpeedText() const { return m_Speed; }
  IUIImage* GetNitroPointer() const { return m_NitroPointer; }

 private:
  IUIText* m_Speed = nullptr;
  IUIImage* m_NitroPointer = nullptr;
  HUDManagerKelvo* m_Manager = nullptr;
};
