#pragma once
// The lean hint: how to steer the quad in the air, with the stick glyph and
// arrows for a pad (or its flip and jump variants), or with the keys bound
// to the lean actions for the keyboard; and the hill indicator, up or down
// with a looping wind while the viewed quad is on a hill. The layouts reach
// both; no race code shows the lean hint or updates the indicator.

#include "race/HUD/HUDComponent.h"

class IUIImage;
class IUIText;

class HUDKelvoVerticalSteering : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28092;
  static constexpr int kHudIndex = 97;
  static CRTTIGameScript<HUDKelvoVerticalSteering> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoVerticalSteering() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // The frames of its groups are looks only.
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override { (void)frame, (void)timeline; }
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void Hide() override;

  // 0 left-right, 1 up-down, 2 flip, 3 jump; any other the plain hint.
  virtual void ShowSteeringHint(int kind);
  virtual bool IsFlipHintShown() const { return m_FlipShown; }
  bool IsHintShown() const { return m_Shown; }
  bool IsJumpHintShown() const { return m_JumpShown; }

 private:
  void FillKeyboardTexts();

  IUIText* m_TextAC = nullptr;
  IUIText* m_Arrow1 = nullptr;
  IUIText* m_Arrow2 = nullptr;
  IUIText* m_Thumb = nullptr;
  IUIText* m_Arrow3 = nullptr;
  IUIText* m_Arrow4 = nullptr;
  IUIText* m_Text1 = nullptr;
  IUIText* m_Text2 = nullptr;
  IUIText* m_Text34 = nullptr;
  IUIText* m_ThumbF = nullptr;
  IUIText* m_TextPlusA = nullptr;
  IUIElement* m_SteeringGrp = nullptr;
  IUIElement* m_FlipGrp = nullptr;
  IUIElement* m_JumpGrp = nullptr;
  bool m_Shown = false;
  bool m_FlipShown = false;
  bool m_JumpShown = false;
};

class HUDHillIndicator : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28067;
  static constexpr int kHudIndex = 57;
  static constexpr const char* kSound = "data/sounds/kelvo/air_to_high.wav";
  static constexpr int kSoundGroup = 6;
  static CRTTIGameScript<HUDHillIndicator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDHillIndicator() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  virtual void UpdateHillIndicator();
  virtual void StartHillSound();
  virtual bool StopHillSound();
  int GetSoundHandle() const { return m_SoundHandle; }

 private:
  void PlayAll(int frame);

  IUIImage* m_Up = nullptr;
  IUIImage* m_Down = nullptr;
  IUIImage* m_Background = nullptr;
  int m_SoundHandle = -1;
  int m_ShowUpFrame = -1;
  int m_ShowDownFrame = -1;
  int m_HideFrame = -1;
};
