#pragma once
// The gate challenge's running combo: its score with the "X" multiplier
// beside it, the bar of the time left in the combo window, the blink as
// the window is about to close, and the fly-up of the score it banks.

#include "race/HUD/HUDComponent.h"

class HUDKelvoGCCurrentScore : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28056;
  static constexpr int kHudIndex = 110;
  static CRTTIGameScript<HUDKelvoGCCurrentScore> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoGCCurrentScore() {
    SetHudComponentIndex(kHudIndex);
    Reset();
  }

  void OnInit() override;
  void Hide() override;
  virtual void UpdateScoreText();
  void Show() override;
  // Once a frame; the frame time is not used.
  virtual void UpdateBlink(float frameTime);
  void Reset() override;
  void SetCombo(int combo);
  void CommitScore();
  // The window's fraction left, or -1 for none.
  void SetWindowProgress(float fraction);

  // The race mode adds each gate's multiplier here.
  int& CurrentScore() { return m_CurrentScore; }
  int GetCurrentScore() const { return m_CurrentScore; }
  int GetCombo() const { return m_Combo; }
  float GetProgress() const { return m_Progress; }
  bool IsUpdating() const { return m_Updating; }
  bool IsBlinking() const { return m_Blinking; }
  void SetBlinking(bool blinking) { m_Blinking = blinking; }
  float GetBlinkStart() const { return m_BlinkStart; }
  void SetBlinkStart(float time) { m_BlinkStart = time; }
  IUIText* GetScoreText() const { return m_Score; }
  IUIText* GetUpdateText() const { return m_ScoreUpdate; }
  IUIText* GetComboText() const { return m_ComboText; }
  IUIElement* GetProgressMask() const { return m_ProgressMask; }

 private:
  void JumpAll(const char* frame);
  void JumpProgressGroup(const char* frame);
  void HideCombo();

  bool m_Updating = false;
  bool m_Blinking = false;
  float m_BlinkStart = 0.0f;
  IUIText* m_Score = nullptr;
  IUIText* m_ScoreUpdate = nullptr;
  IUIText* m_Label = nullptr;
  IUIText* m_ComboText = nullptr;
  IUIImage* m_Background = nullptr;
  IUIGroup* m_ProgressGroup = nullptr;
  IUIImage* m_ProgressBar = nullptr;
  IUIElement* m_ProgressMask = nullptr;
  int m_CurrentScore = 0;
  int m_Combo = 0;
  float m_Progress = -1.0f;
};
