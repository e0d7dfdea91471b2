#pragma once
// A subtitle strip in screen coordinates: a text over a background, laid out
// along the bottom of the screen with insets and margins authored for
// 800 x 600 and scaled to the display.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class UiSubtitles : public IUIGroup {
 public:
  static constexpr int kClassId = 0x20070;
  static CRTTIGameScript<UiSubtitles> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  virtual void UpdateMetrics();
  // Lays the strip out round the key's text and shows it; an empty key
  // hides the strip.
  virtual void ShowSubtitle(const char* key);

  int GetScaledHorizontalInset() const { return m_nPadX; }
  int GetScaledVerticalInset() const { return m_nPadY; }
  int GetScaledBottomMargin() const { return m_nBottom; }
  int GetScaledSideMargin() const { return m_nSide; }
  IUIText* GetText() const { return m_pText; }
  IUIImage* GetBackground() const { return m_pBackground; }

 private:
  IUIText* m_pText = nullptr;
  IUIImage* m_pBackground = nullptr;
  int m_nHorizontalInset = 20;
  int m_nVerticalInset = 10;
  int m_nBottomMargin = 50;
  int m_nSideMargin = 20;
  int m_nPadX = 0;
  int m_nPadY = 0;
  int m_nBottom = 0;
  int m_nSide = 0;
};
