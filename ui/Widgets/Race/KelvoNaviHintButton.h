#pragma once
// A hint-bar button that shows the pad glyph of the key pressing it; with
// keyboard and mouse it shows its label alone and is clicked instead.

#include <string>
#include <vector>

#include "ui/Widgets/Controls/UIButton.h"

class KelvoNaviHintButton : public UINaviButton {
 public:
  static CRTTIGameScript<KelvoNaviHintButton> s_RTTI;
  static constexpr int kClassId = 0x280BE;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Hint modes: one pad key, the pair of triggers, the pair of shoulder buttons.
  static constexpr int kHintSingleKey = 0;
  static constexpr int kHintTriggers = 1;
  static constexpr int kHintShoulders = 2;

  // The glyph key the table gives the mode and press keys; empty when none.
  static const char* FindGlyph(int mode, const IUIElementControl& control);
  // The player sees keyboard-and-mouse hints (no pad preset forced).
  static bool IsKeyboardMode();

  void OnInit() override;
  void OnShow() override;
  // The layout's "PressKey" (an engine key code) names a pad key that
  // presses the button in place of the accept button (Enter still does);
  // "HintMode" picks the mode.
  bool SetObjectProperty(const char* name, const char* value) override;
  bool IsPressKey(int key) const override;
  void UpdateGlyph();

  bool HasNavigationIcon() const { return m_bHasNaviIcon; }
  int GetHintMode() const { return m_nHintMode; }
  void SetHintMode(int mode) { m_nHintMode = mode; }
  void AddPressKey(int key) { m_aPressKeys.push_back(key); }

 private:
  bool m_bHasNaviIcon = false;
  int m_nHintMode = kHintSingleKey;
  std::vector<int> m_aPressKeys;
};
