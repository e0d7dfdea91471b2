#pragma once
// The options-screen slider: a button with a position from 0 to a maximum,
// shown by bar groups whose timelines are driven to it, stepped by arrows
// (repeating while held), the pad, the wheel and clicks on the bar or its
// step buttons. Every change tells the screen with message 4098.

#include <cstdint>
#include <string>

#include "ui/Widgets/Controls/UIButton.h"

class UIOptionSlider : public UIButton {
 public:
  static CRTTIGameScript<UIOptionSlider> s_RTTI;
  static constexpr int kClassId = 0x20069;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr uint8_t kArrowShown = 1;
  static constexpr uint8_t kArrowHovered = 2;
  // A held direction steps once a period.
  static constexpr float kRepeatPeriod = 0.1f;

  static void ResetHeldDirection();

  virtual void SetTextByValue(std::string key, int presenter) { SetText(key.c_str(), presenter); }
  virtual void SetLabelByValue(std::string key) { SetTextByValue(std::move(key), 0); }
  virtual void SetLabelFontScale(float scale);
  virtual void ClearArrowPress();
  virtual bool StartPress(int kind);

  void SetPosition(int position, bool notify);
  void ApplyPosition(bool notify);
  void SetMaxPosition(int maximum) { MaxPosition = maximum; }
  int GetPosition() const { return Position; }
  int GetMaxPosition() const { return MaxPosition; }
  float GetPositionFraction() const { return m_PositionFraction; }
  void SetPlaySoundOnChange(bool play) { PlaySoundOnChange = play; }
  uint8_t GetLeftArrowState() const { return m_LeftArrowState; }
  uint8_t GetRightArrowState() const { return m_RightArrowState; }

  void OnInit() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnMouseWheel(float delta) override;
  void OnLBDown(float x, float y) override;
  void OnRBDown(float x, float y) override { OnLBDown(x, y); }
  void OnMouseMove(float x, float y) override;
  void OnMouseEnter() override;
  bool OnClickLB(float x, float y) override;
  bool OnClickRB(float x, float y) override;
  void PerformPress(int kind) override;
  void PlayPressSound() override;
  void PlayFocusSound() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnKeyPressedUnfocused(int key, wchar_t character) override { return (void)key, (void)character, false; }
  void OnFocusSet(int reason) override;
  void OnFocusClear(int reason) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPostUpdate() override;
  int GetElementType() const override { return 3; }
  // The dump shows where the slider stands: "position=P/MAX".
  std::string GetDebugStateText() const override;
  int GetStateFrame(int frame) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnPressAnimationEnd() override { ClearArrowPress(); }

 private:
  struct SRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  };
  IUIElement* Child(int id) { return id ? GetElementByObjectId(id) : nullptr; }
  // Where a timeline stands for a position: 0..100 over the range, 0 without one.
  float TimeOf(float value) const;
  void DriveGroup(int id, float value);
  void RefreshBarMask(int barId);
  void MoveHoverMarker(float x, float y);
  void RepeatHeldDirection();
  void ReplayCurrentState();
  void EnableSlideButtons(bool enable);
  char ArrowLetter(bool pressed, uint8_t state) const;

  uint8_t m_LeftArrowState = kArrowShown;
  uint8_t m_RightArrowState = kArrowShown;
  int Position = 5;
  // Starts where the position does, so nobody hears of a change nobody made.
  int m_LastNotifiedPosition = 5;
  int MaxPosition = 20;
  float m_PositionFraction = 0.5f;
  int m_GroupId = 0;
  int m_GroupFId = 0;
  int m_FocusGroupId = 0;
  int m_BarId = 0;
  int m_BarFId = 0;
  int m_SlideLeftId = 0;
  int m_SlideRightId = 0;
  bool m_bRightPressed = false;
  bool m_bLeftPressed = false;
  bool m_bArrowsMeasured = false;
  SRect m_LeftRect;
  SRect m_RightRect;
  bool PlaySoundOnChange = true;
  float m_RepeatAccumulator = 0.0f;
};
