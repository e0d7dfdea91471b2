#pragma once
// The race menus' text buttons: a profile row with its lock and online
// marks, an edit box that also takes the console keyboard's text and narrow
// text, a button that breaks its label into two balanced lines and one
// whose label grows on small screens.

#include <string>

#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIEditBox.h"

class KelvoProfileListButton : public UIButton {
 public:
  static CRTTIGameScript<KelvoProfileListButton> s_RTTI;
  static constexpr int kClassId = 0x20065;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnDeselect() override;
  void PlayKillFocus() override;
  virtual void ShowRow() { IUIElement::Show(); }
  virtual void SetProfileName(const wchar_t* text);
  virtual void SetProfileMarks(bool locked, bool online);
  bool IsDeselectedMarked() const { return m_bDeselected; }

 private:
  bool m_bDeselected = false;
};

class EditBoxKelvo : public UIEditBox {
 public:
  static CRTTIGameScript<EditBoxKelvo> s_RTTI;
  static constexpr int kClassId = 0x20057;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetKeyboardCaption(const char* text) { m_KeyboardCaption = text ? text : ""; }
  void SetKeyboardLimit(int limit) { m_KeyboardLimit = limit; }
  const std::string& GetKeyboardCaption() const { return m_KeyboardCaption; }
  int GetKeyboardLimit() const { return m_KeyboardLimit; }
  void SetEditTextNarrow(const char* text);
  void OnKeyboardClosed(const wchar_t* result) override;

 private:
  // Names typed here become file names and script lines: text from
  // anywhere passes the same filters as typed text.
  void SetFilteredText(const std::wstring& text);
  std::string m_KeyboardCaption;
  int m_KeyboardLimit = -1;
};

class ButtonMultilineKelvo : public UIButton {
 public:
  static CRTTIGameScript<ButtonMultilineKelvo> s_RTTI;
  static constexpr int kClassId = 0x20058;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Where a label splits: the first of its first eleven spaces nearest
  // its middle, 0 when none is nearer than the start.
  static size_t SplitPosition(const std::wstring& text);

  virtual void SetTextSplit(const wchar_t* text);
  virtual std::wstring GetTextSplit() const { return m_FirstLine + m_SecondLine; }

 private:
  std::wstring m_FirstLine;
  std::wstring m_SecondLine;
};

class ButtonTextKelvo : public UIButton {
 public:
  static CRTTIGameScript<ButtonTextKelvo> s_RTTI;
  static constexpr int kClassId = 0x20059;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static float FontScaleForWidth(int screenWidth);
  virtual void SetTextScaled(const wchar_t* text, int presenter);
};
