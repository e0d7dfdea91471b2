#pragma once
// The stunt challenge's score: the viewed racer's points, counted towards
// their target after a short wait with a pulse, and its place as a
// translated ordinal.

#include "race/HUD/HUDComponent.h"

class HUDKelvoSCScore : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28055;
  static constexpr int kHudIndex = 109;
  // Points counted per second.
  static constexpr float kCountRate = 35.0f;
  // How long a score stands still before a rise counts, and how long before
  // counting the rise is announced.
  static constexpr float kRiseWait = 1.5f;
  static constexpr float kRiseAnnounce = 0.3f;
  static CRTTIGameScript<HUDKelvoSCScore> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoSCScore() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  virtual void ShowScore();
  // Once a frame; the argument is not used.
  virtual void UpdateScore(float unused);
  // A place of -1 keeps the one shown.
  virtual void SetScore(int score, int place);
  virtual void UpdateScoreTexts();
  virtual void ResetScore();
  // Target and shown score at once, without counting.
  void JumpToScore(int score);

  int GetTargetScore() const { return m_TargetScore; }
  int GetShownScore() const { return m_ShownScore; }
  int GetPlace() const { return m_Place; }
  float GetPulse() const { return m_Pulse; }
  IUIText* GetScoreText() const { return m_Score; }
  IUIText* GetPlaceText() const { return m_PlaceText; }

 private:
  void JumpAll(const char* frame);

  IUIText* m_Score = nullptr;
  IUIText* m_PlaceText = nullptr;
  IUIImage* m_Background = nullptr;
  IUIImage* m_ScoreBackground = nullptr;
  int m_TargetScore = 0;
  int m_ShownScore = 0;
  int m_Place = -1;
  float m_CountTimer = 0.0f;
  float m_Pulse = 0.0f;
};
