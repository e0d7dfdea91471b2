#pragma once
// The banner over the race while the local player, his own race over,
// watches the others: a title, a background and the line that names the
// control which changes the watched racer.

#include "race/HUD/HUDComponent.h"

class IUIImage;
class IUIText;

class HUDKelvoSpectator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2805B;
  static constexpr int kHudIndex = 116;
  static CRTTIGameScript<HUDKelvoSpectator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoSpectator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void ShowSpectator();

  IUIText* GetInfoText() const { return m_Info; }
  IUIText* GetTitleText() const { return m_Title; }

 private:
  IUIText* m_Info = nullptr;
  IUIText* m_Title = nullptr;
  IUIImage* m_Background = nullptr;
};
