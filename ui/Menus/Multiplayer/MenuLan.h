#pragma once
// The framework's LAN menu, find a game on this network or host one, and
// the multiplayer menus' chat screen, which is all layout: leaving it goes
// back to the multiplayer menu unless another screen opened it.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class MenuLan : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22036;
  static CRTTIGameScript<MenuLan> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The join screen's search mode for this network.
  static constexpr int kSearchLan = 1;

  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
};

class MenuMplChat : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2203E;
  static CRTTIGameScript<MenuMplChat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuMplChat();
};
