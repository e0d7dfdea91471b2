#pragma once
// The screen a pause-game hint stands on while the level waits: its title
// when it asks for one, a black backdrop when it asks for one, its text and
// the prompt naming the keys that go on.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class Hint;

class MenuHint : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x221F0;
  static CRTTIGameScript<MenuHint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  // The hint shown, null between showings.
  Hint* GetHint() const { return m_pHint; }

 private:
  void Fill();

  Hint* m_pHint = nullptr;
};
