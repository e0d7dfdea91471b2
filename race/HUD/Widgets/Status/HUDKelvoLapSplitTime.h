#pragma once
// Two small read-outs of how the rider stands against a run of before: the
// flash of the difference to the previous lap at each split point of a
// free-race lap, and the gap to the ghost in the time attack.

#include "race/HUD/HUDComponent.h"

class HUDKelvoLapSplitTime : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2804B;
  static constexpr int kHudIndex = 87;
  static CRTTIGameScript<HUDKelvoLapSplitTime> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoLapSplitTime() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  // Seconds against the same point of the previous lap; below 0 is faster.
  void ShowSplit(float difference);

  IUIText* GetSplitText() const { return m_Split; }

 private:
  IUIText* m_Split = nullptr;
  IUIText* m_Label = nullptr;
  IUIImage* m_Background = nullptr;
  int m_ShowFrame = -1;
  int m_ShowEndFrame = -1;
};

class HUDKelvoCompetitorsGhost : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2806E;
  static constexpr int kHudIndex = 80;
  static CRTTIGameScript<HUDKelvoCompetitorsGhost> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoCompetitorsGhost() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  virtual void Show() override;
  void UpdateGhostGap();

  IUIText* GetGhostText() const { return m_GhostTime; }

 private:
  IUIImage* m_Background = nullptr;
  IUIText* m_GhostTime = nullptr;
};
