#pragma once
// The race clock: three digit pairs under a caption (race time, lap time or
// the replay's), with an idle and a red look; and the compass panel, whose
// picture and distance the layout animates by itself.

#include "foundation/qrv_string.h"
#include "race/HUD/HUDComponent.h"

class HUDKelvoDragTimer : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28081;
  static constexpr int kHudIndex = 93;
  static CRTTIGameScript<HUDKelvoDragTimer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoDragTimer() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  virtual void SetCaption(const qrv::string& key);
  virtual void SetCaptionExplicit(const qrv::wstring& text);
  virtual void SetTime(float seconds);
  // The red look on or off; the children play it only on a change.
  bool SetRed(bool red);

  bool IsRed() const { return m_Red; }
  IUIText* GetDigits(int field) const { return field >= 0 && field < 3 ? m_Digits[field] : nullptr; }
  IUIText* GetCaption() const { return m_Caption; }

 private:
  IUIText* m_Digits[3] = {};
  IUIText* m_Colons[2] = {};
  IUIText* m_Caption = nullptr;
  bool m_Red = false;
  int m_IdleFrame = -1;
  int m_IdleRedFrame = -1;
};

class HUDKelvoCompass : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28072;
  static constexpr int kHudIndex = 83;
  static CRTTIGameScript<HUDKelvoCompass> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoCompass() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;

 private:
  IUIImage* m_Image = nullptr;
  IUIText* m_Distance = nullptr;
};
