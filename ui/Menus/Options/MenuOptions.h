#pragma once
// The framework's options hub: its pages (game, controls, brightness, video,
// audio) are the layout's navigation buttons; beside them the choice of the
// storage device, offered where the platform has more than one and never
// during a network game.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class MenuOptions : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2206d;
  static CRTTIGameScript<MenuOptions> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kStorageDeviceDialog = 45;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnKeyEscape() override { OnBack(); }
  void OnBack() override { BackToPreviousUI(-1, nullptr, true); }

  virtual void SelectStorageDevice();

  UIButton* m_pStorageDeviceButton = nullptr;
};
