#pragma once
// The hill indicator: arrows and a stick picture that tell the player the
// viewed quad rides up or down a hill zone, animating between the two with
// one frame per change; and the wind indicator, which only binds its image.

#include "race/HUD/HUDComponent.h"

class IUIImage;

class HUDKelvoHillIndicator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28068;
  static constexpr int kHudIndex = 73;
  static constexpr const char* kSound = "data/sounds/kelvo/air_to_high.wav";
  static constexpr int kSoundGroup = 6;
  enum State { kNoHill = 0, kUphill = 1, kDownhill = 2 };
  static CRTTIGameScript<HUDKelvoHillIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoHillIndicator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  virtual void UpdateHill();
  virtual void PlayHillSound();
  virtual void StopHillSound();

  int GetShownState() const { return m_ShownState; }
  int GetSoundHandle() const { return m_SoundHandle; }

 private:
  int m_NewState = kNoHill;
  int m_ShownState = kNoHill;
  IUIImage* m_Arrow1 = nullptr;
  IUIImage* m_Arrow = nullptr;
  IUIImage* m_Joy = nullptr;
  IUIImage* m_Background = nullptr;
  int m_SoundHandle = -1;
};

class HUDKelvoWindIndicator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28091;
  static constexpr int kHudIndex = 96;
  static CRTTIGameScript<HUDKelvoWindIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoWindIndicator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // The wind shows nothing yet: the race keeps the widget hidden.
  virtual void UpdateWind() {}
  IUIImage* GetImage() const { return m_Image; }

 private:
  IUIImage* m_Image = nullptr;
};
