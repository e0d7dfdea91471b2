#pragma once
// A new objective over the stopped level: its text, then a press-any-key
// prompt; any key, a left click or the pad's accept button asks the level
// to take it down (at the frame's end, never inside the input call).

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIText;

class MenuObjective : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2206B;
  static CRTTIGameScript<MenuObjective> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kPadAccept = 0xF01;
  static constexpr int kPadAcceptSwapped = 0xF00;

  MenuObjective();

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnLBDown(float x, float y) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;

  virtual void ShowKeyAfter(float seconds);
  // Script method "ShowKey": the prompt shows and the screen hears keys.
  virtual void ShowKey();
  virtual void HideKey();

  IUIText* GetObjectiveText() const { return m_ObjectiveText; }
  IUIText* GetKeyText() const { return m_KeyText; }

 private:
  void AskToHide();

  IUIText* m_ObjectiveText = nullptr;
  IUIText* m_KeyText = nullptr;
};

extern const CRTTIVoidMethod g_MenuObjectiveShowKeyMethod;
