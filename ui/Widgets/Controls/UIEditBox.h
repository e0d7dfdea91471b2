#pragma once
// The one-line text entry of the menus: a button that, pressed or tabbed
// into, takes the keyboard, shows a blinking caret and a selection bar,
// scrolls its text inside its "Text" child, masks passwords, filters what
// may be typed and repeats held keys faster the longer they are held. The
// end of editing reaches the screen as messages 4103 (Enter) and 4104
// (cancelled); 4105 follows every refresh of the visible text.
// The history variant browses the texts it accepted with Up and Down; the
// multi-line variant turns Enter and Tab into line breaks.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Widgets/Controls/UIButton.h"

class IUIText;

class UIEditBox : public UIButton {
 public:
  static CRTTIGameScript<UIEditBox> s_RTTI;
  static constexpr int kClassId = 0x20055;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Messages and the end reasons of 4104.
  static constexpr int kMsgClosed = 4103;
  static constexpr int kMsgCancelled = 4104;
  static constexpr int kMsgTextRefreshed = 4105;
  enum EEndReason : int { kEndMouseOutside = 0, kEndEnter = 1, kEndTab = 2, kEndEscape = 3, kEndUp = 4,
                          kEndDown = 5, kEndShiftTab = 6 };
  // Flag bits.
  static constexpr uint8_t kMouseBtnOutAsEnter = 0x01, kMouseBtnOutAsEscape = 0x02, kCanScroll = 0x04,
                           kEditing = 0x08, kPasswordEdit = 0x20, kTabAsEnter = 0x40, kShiftHeld = 0x80;
  static constexpr uint8_t kOverwrite = 0x01, kSelectionShown = 0x04;
  // Key repeat: the first step after the delay, then the period halves on
  // every speed-up.
  static constexpr float kRepeatDelay = 0.5f, kRepeatPeriod = 0.085f, kSpeedUpDelay = 1.0f, kSpeedUpPeriod = 0.5f;

  // The character sets screens use as allowed characters. The letters keep
  // their leading space: the name fields take spaces through this set.
  static const std::string& Letters();
  static const std::string& Digits();
  static const std::string& EmailLocalChars();
  static const std::string& HostNameChars();
  static bool IsValidEmail(const std::string& text);

  UIEditBox();

  std::wstring MaskText(const std::wstring& text) const;
  void Clear();
  // Clear for a box that held a secret: the text's memory is overwritten too.
  void ClearSecret();
  void SetEditText(const wchar_t* text);
  const std::wstring& GetEditText() const { return m_sEditText; }
  void StopEditingSilently();
  void AutoRepeatKey();
  void AutoRepeatKeySpeedUp();

  virtual void ShowBox();
  virtual void SetTextPosFlags(int flags);
  virtual void SetFont(const char* font);
  virtual void SetFontScale(float scale);
  virtual void ShowCursor(bool show);
  virtual IUIText* GetTextPresenter() const;
  virtual void DisableScrolling() { m_Flags &= static_cast<uint8_t>(~kCanScroll); }
  virtual void NotifyTextChanged();
  virtual int GetMaxLength() const { return 1024; }
  virtual bool CanAcceptText(const std::wstring& text);
  virtual void StartEditing(bool toEnd, int caret);
  virtual void EndEditing(bool accept, int reason);
  virtual bool HandleEditKey(int key, wchar_t character);

  void SetPasswordEdit(bool on) { SetFlag(kPasswordEdit, on); }
  bool IsPasswordEdit() const { return (m_Flags & kPasswordEdit) != 0; }
  bool IsEditing() const { return (m_Flags & kEditing) != 0; }
  void SetMaxChars(int count) { m_nMaxChar = count; }
  int GetMaxChars() const { return m_nMaxChar; }
  void SetForbiddenChars(const std::string& chars) { m_ForbiddenChars = chars; }
  void SetAllowedChars(const std::string& chars) { m_AllowedChars = chars; }
  const std::string& GetForbiddenChars() const { return m_ForbiddenChars; }
  const std::string& GetAllowedChars() const { return m_AllowedChars; }
  uint8_t GetFlags() const { return m_Flags; }
  int GetCaret() const { return m_Caret; }
  int GetWindowStart() const { return m_WindowStart; }
  int GetWindowEnd() const { return m_WindowEnd; }
  bool IsOverwrite() const { return (m_EditFlags & kOverwrite) != 0; }
  bool IsSelectionShown() const { return (m_EditFlags & kSelectionShown) != 0; }
  int GetSelectionStart() const { return m_SelectionStart; }
  int GetSelectionEnd() const { return m_SelectionEnd; }
  float GetRepeatRate() const { return m_RepeatRate; }

  bool SetObjectProperty(const char* name, const char* value) override;
  void SetObjectProperties(const SProperties& properties) override;
  // Another box's limits, filters and mouse and Tab behaviour.
  void SetObjectProperties(const UIEditBox& other);
  void OnInit() override;
  void Hide() override;
  void ForceFocus() override;
  void OnLBDown(float x, float y) override;
  void OnRBDown(float x, float y) override;
  void OnLBDownOut(float x, float y) override;
  void OnRBDownOut(float x, float y) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnKeyReleased(int key, wchar_t character) override;
  bool OnKeyPressedUnfocused(int key, wchar_t character) override;
  bool OnKeyReleasedUnfocused(int key, wchar_t character) override { return OnKeyReleased(key, character); }
  void OnFocusSet(int reason) override;
  bool OnClickLB(float x, float y) override;
  bool OnClickRB(float x, float y) override { return (void)x, (void)y, false; }
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void PerformPress(int kind) override;
  std::string GetDebugStateText() const override;

  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

 protected:
  bool InsertChar(wchar_t character);
  void Backspace();
  void DeleteChar();
  void RefreshText();
  void PositionCursor();
  int FitWindowEnd(int start) const;
  int FitWindowStart(int end) const;
  void MoveCursor(bool right);
  void MoveCursorHome();
  void MoveCursorEnd();
  void SetSelection(bool shown, int end, int start);
  void StopKeyRepeat();
  void UpdateCapsLockIndicator();
  void SetFlag(uint8_t flag, bool on) {
    m_Flags = static_cast<uint8_t>(on ? (m_Flags | flag) : (m_Flags & ~flag));
  }
  bool TakesCharacter(wchar_t character) const;
  // The edit text as the player sees it: masked, from `from` to `to`.
  std::wstring Shown(int from, int to) const;
  float MeasureWidth(const std::wstring& text) const;
  int Length() const { return static_cast<int>(m_sEditText.size()); }
  void EditKeyLeftRight(bool right);

  std::wstring m_sEditText;
  std::wstring m_sPreviousText;
  std::string m_ForbiddenChars;
  std::string m_AllowedChars;
  IUIText* m_pTextPresenter = nullptr;
  int32_t m_nMaxChar = 0;
  int m_WindowStart = 0;
  int m_WindowEnd = -1;
  uint8_t m_Flags = kMouseBtnOutAsEnter | kCanScroll | kTabAsEnter;
  uint8_t m_EditFlags = 0;
  int m_SelectionStart = 0;
  int m_SelectionEnd = 0;
  IUIElement* m_pSelector = nullptr;
  int m_Caret = 0;
  IUIElement* m_pCursor = nullptr;
  IUIElement* m_pCapsLock = nullptr;
  int m_RepeatKey = -1;
  int m_RepeatChar = -1;
  bool m_bKeyHeld = false;
  float m_RepeatRate = 0.0f;
  bool m_bSpeedUpDue = false;
  // However fast the repeat grows, one step a frame.
  double m_LastRepeatTime = -1.0;
};

class UIEditBoxWithHistory : public UIEditBox {
 public:
  static CRTTIGameScript<UIEditBoxWithHistory> s_RTTI;
  static constexpr int kClassId = 0x20056;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  UIEditBoxWithHistory();
  void StartEditing(bool toEnd, int caret) override;
  void EndEditing(bool accept, int reason) override;
  bool HandleEditKey(int key, wchar_t character) override;
  const std::vector<std::wstring>& GetHistory() const { return m_History; }
  int GetHistoryPosition() const { return m_HistoryPosition; }

 private:
  std::vector<std::wstring> m_History;  // newest first
  int m_HistoryPosition = -1;
};

// Chat and descriptions: Enter and Tab break lines, Escape closes keeping the
// text, and the text may grow as long as it fits the height of "Text".
class UIEditBoxMultiline : public UIEditBox {
 public:
  static CRTTIGameScript<UIEditBoxMultiline> s_RTTI;
  static constexpr int kClassId = 0x22016;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  bool CanAcceptText(const std::wstring& text) override;
  bool HandleEditKey(int key, wchar_t character) override;
};
