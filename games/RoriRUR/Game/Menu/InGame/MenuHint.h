#pragma once
// The screen a pause-game hint stands on while the level waits: its title
// when it asks for one, one of two frames (the plain one, or a black
// backdrop with its own frame), its text and the prompt naming the keys that
// go on. The hint system shows and takes it down; it hears no input itself.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIImage;
class IUIText;

class MenuHint : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22030;
  static CRTTIGameScript<MenuHint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuHint();

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;

  virtual void ShowKeyAfter(float seconds);
  // Script method "ShowKey": the prompt shows.
  virtual void ShowKey();

  IUIText* GetFrameTitle() const { return m_FrameTitle; }
  IUIText* GetHintText() const { return m_HintText; }
  IUIText* GetKeyText() const { return m_KeyText; }
  IUIImage* GetBackground() const { return m_Background; }
  IUIImage* GetFrameNormal() const { return m_FrameNormal; }
  IUIImage* GetFrameBackground() const { return m_FrameBackground; }

 private:
  IUIText* m_FrameTitle = nullptr;
  IUIText* m_HintText = nullptr;
  IUIText* m_KeyText = nullptr;
  IUIImage* m_Background = nullptr;
  IUIImage* m_FrameNormal = nullptr;
  IUIImage* m_FrameBackground = nullptr;
};

extern const CRTTIVoidMethod g_MenuHintShowKeyMethod;
