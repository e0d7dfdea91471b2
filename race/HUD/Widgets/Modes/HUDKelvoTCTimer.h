#pragma once
// The time challenge's panel: the time left, and "+ MM:SS" when a
// checkpoint adds time.

#include "race/HUD/HUDComponent.h"

class HUDKelvoTCTimer : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28054;
  static constexpr int kHudIndex = 107;
  static CRTTIGameScript<HUDKelvoTCTimer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoTCTimer() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void ShowTimer();
  // White above ten seconds, reddening to seven, then red and white by the half second.
  virtual void SetTimeLeft(float seconds);
  virtual void ShowTimeAdded(float seconds);

  // "+ MM:SS" of whole seconds; hours are dropped.
  static std::wstring TimeAddedText(float seconds);

  IUIText* GetTimerText() const { return m_Timer; }
  IUIText* GetAddedText() const { return m_Added; }

 private:
  void JumpAll(const char* frame);

  IUIText* m_Timer = nullptr;
  IUIText* m_Added = nullptr;
  IUIText* m_Caption = nullptr;
  IUIImage* m_Background = nullptr;
};
