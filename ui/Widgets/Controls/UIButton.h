#pragma once
// The pressable widget of every menu: presses by mouse, key and pad become
// message 1 for the screen (2 for a quick second click), arrows and Tab
// become navigation messages, focus and press play their sounds, and the
// button can fit itself to its text. The Left, Right and Center variants are
// the same button under other names; a navigation button names the screen
// its press leads to.

#include <cstdint>
#include <string>

#include "ui/Widgets/Controls/UIElementStateControl.h"

namespace EUIButtonState {
enum TYPE : uint8_t {
  PressNormal = 15,
  Press = 16,
  PressNormalDisable = 17,
  PressDisable = 18,
};
}  // namespace EUIButtonState

// The menu module answers which menu it runs; the buttons' alternate texts
// follow its in-game modes.
class IUIMenuModeSource {
 public:
  virtual ~IUIMenuModeSource() = default;
  virtual int GetMenuMode() const = 0;
};

class UIButton : public UIElementStateControl {
 public:
  static CRTTIGameScript<UIButton> s_RTTI;
  static constexpr int kClassId = 0x2004E;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Press kinds, the value of messages 1 and 2.
  static constexpr int kPressMouse = 1;
  static constexpr int kPressKeyboard = 2;
  static constexpr int kPressGamepad = 3;
  // m_eSoundBehaviour bits.
  static constexpr uint8_t kFocusSoundOn = 0x1;
  static constexpr uint8_t kPressSoundOn = 0x2;
  static constexpr uint8_t kSupressDefaultClick = 0x8;
  // A second click sooner than this after the first, in level ticks, is a double press.
  static constexpr double kDoublePressTicks = 400.0;
  static constexpr double kPressSoundSpacing = 0.1;

  UIButton();

  // Process-wide values every button shares. While the menu-transition flag
  // is up no button plays a sound.
  static void SetMenuTransition(bool raised);
  static bool IsMenuTransition();
  static bool IsDoublePressMarked();
  static double GetLastPressSoundTime();
  static void SetLastPressSoundTime(double time);
  static void ResetSharedState();

  const char* GetStateName(int state) const override;
  void PlayCurrentState() override;
  void PlayCurrentStateSelected() override;
  int GetAlternateTextIndex(int index) const override;
  void AdjustTextPresenters(int index, int alternate) override;
  void SetText(const char* text, int presenter = 0) override;
  void SetTextExplicit(const wchar_t* text, int presenter = 0) override;

  virtual bool IsBusy() const { return false; }
  virtual void PerformPress(int kind);
  virtual void PlayFocusSound();
  virtual void PlayPressSound();
  virtual void OnPressAnimationEnd() {}
  virtual void RefreshContent() {}
  virtual int GetUserValue() const { return m_UserValue; }
  virtual void SetUserValue(int value) { m_UserValue = value; }
  virtual void AutoAdjustSize(const wchar_t* text = nullptr);
  virtual void PlayPressNormal();
  virtual void PlayPress();
  virtual void PlayPressNormalDisable();
  virtual void PlayPressDisable();
  virtual void PlayPressNormalSelected();
  virtual void PlayPressSelected();
  virtual void PlayPressNormalDisableSelected();
  virtual void PlayPressDisableSelected();
  virtual bool IsFocusSoundSuppressed() const { return false; }

  // Starts a press of the kind; false when the button takes no presses.
  bool StartPress(int kind);
  void RequestFocusSound() { FocusSoundRequested = true; }
  void SetPressable(bool pressable) { Pressable = pressable; }
  bool IsPressable() const { return Pressable; }
  uint8_t GetWidthAdjust() const { return m_WidthAdjust; }
  uint8_t GetHeightAdjust() const { return m_HeightAdjust; }
  uint8_t GetOpacityChange() const { return m_OpacityChange; }
  // A list shades its rows by their place and makes presses pick a row.
  void SetOpacityChange(uint8_t percent) { m_OpacityChange = percent; }
  void SetPressSelects(bool on) { PressSelects = on; }
  bool IsPressSelects() const { return PressSelects; }
  uint8_t GetSoundBehaviour() const { return m_eSoundBehaviour; }
  void SetSoundBehaviour(uint8_t bits) { m_eSoundBehaviour = bits; }
  const std::string& GetFocusSound() const { return m_sFocusSound; }
  const std::string& GetPressSound() const { return m_sPressSound; }
  const std::string& GetLockedPressSound() const { return m_sLockedPressSound; }
  bool IsFocusLostInPress() const { return FocusLostInPress; }

  void OnCreate() override;
  void OnInit() override;
  void OnPostUpdate() override;
  bool SetObjectProperty(const char* name, const char* value) override;
  void SetObjectProperties(const SProperties& properties) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnFocusSet(int reason) override;
  void OnFocusClear(int reason) override;
  void OnEnable() override;
  void OnDisable() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnKeyPressedUnfocused(int key, wchar_t character) override;
  bool OnClickLB(float x, float y) override;
  bool OnClickRB(float x, float y) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  int GetElementType() const override { return 1; }

  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 protected:
  // The navigation message an arrow, pad direction or Tab stands for; 0 for other keys.
  static int NavigationMessageOf(int key);
  static int PressKindOf(int key);
  void CheckDoublePress();
  static void ClearDoublePress();
  // The state-control and press-state half of gaining the focus, and message 12.
  void OnButtonFocusSet(int reason);
  void ClearFocusSoundRequest() { FocusSoundRequested = false; }
  // Buttons that must never take the focus from their screen turn this off.
  void SetClickSetsFocus(bool on) { ClickSetsFocus = on; }
  bool IsClickSetsFocus() const { return ClickSetsFocus; }
  bool SupressesDefaultClick() const { return (m_eSoundBehaviour & kSupressDefaultClick) != 0; }
  bool m_bPressSoundPlayed = false;
  bool m_bFocusSoundPlayed = false;

 private:
  bool SetButtonProperty(const char* name, const char* value, bool fromTemplate);
  bool PlayPressFrame(int frame);
  uint32_t PackFlags() const;
  void UnpackFlags(uint32_t flags);

  int32_t m_UserValue = 0;
  uint32_t m_LastClickTick = 0;
  bool ClickSetsFocus = true;
  bool PressSelects = false;
  bool PressSoundAllowed = true;
  bool FocusSoundRequested = false;
  bool FocusLostInPress = false;
  bool m_bAutoAdjustWidth = false;
  bool m_bAutoAdjustHeight = false;
  bool m_bAdjustToLeft = false;
  bool m_bAdjustToRight = false;
  bool Pressable = true;
  bool m_bAllowAlternateTextDataAssociation = false;
  uint8_t m_WidthAdjust = 10;
  uint8_t m_HeightAdjust = 5;
  uint8_t m_OpacityChange = 100;
  std::string m_sFocusSound = "data\\sounds\\menu\\highlight";
  std::string m_sPressSound = "data\\sounds\\menu\\click";
  std::string m_sLockedPressSound = "data\\sounds\\menu\\locked_click_menu";
  std::string m_sClickRBSound = "data\\sounds\\menu\\click";
  uint8_t m_eSoundBehaviour = 7;
};

class UIButtonLeft : public UIButton {
 public:
  static CRTTIGameScript<UIButtonLeft> s_RTTI;
  static constexpr int kClassId = 0x20050;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class UIButtonRight : public UIButton {
 public:
  static CRTTIGameScript<UIButtonRight> s_RTTI;
  static constexpr int kClassId = 0x20051;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class UIButtonCenter : public UIButton {
 public:
  static CRTTIGameScript<UIButtonCenter> s_RTTI;
  static constexpr int kClassId = 0x20052;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class UINaviButton : public UIButton {
 public:
  static CRTTIGameScript<UINaviButton> s_RTTI;
  static constexpr int kClassId = 0x2005E;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The file name of a layout path, without its folders and extension.
  static std::string ScreenNameOfPath(const std::string& path);

  void PerformPress(int kind) override;
  bool SetObjectProperty(const char* name, const char* value) override;
  const std::string& GetScreenToShow() const { return m_sScreenToShow; }
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 private:
  std::string m_sScreenToShow;
};
