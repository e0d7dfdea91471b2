#pragma once
// The display-device choice the framework asks before the brightness: one
// button per device of "DisplayDeviceTypes.scr" (B_0, B_1, … in "G_Menu"),
// stacked about the group's middle; the one pressed goes to the renderer and
// the brightness screen follows. There is no way back from it.

#include <vector>

#include "ui/Menus/Options/MenuOptionsBase.h"
#include "ui/Menus/Options/OptionsShared.h"

class IUIGroup;

class MenuDisplayDevice : public MenuOptionsBase {
 public:
  static constexpr int kClassId = 0x2202f;
  static CRTTIGameScript<MenuDisplayDevice> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What the brightness screen is handed: it opens as on a first start.
  static constexpr int kGammaParameter = 47802;
  static constexpr int kSwitchMode = 17;

  using MenuOptionsBase::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  // The Accept slot: store the settings and go on to the brightness.
  void Accept() override { Continue(); }
  virtual void Continue();
  void OnBack() override {}
  void OnKeyEscape() override {}

  const std::vector<UIButton*>& GetDeviceButtons() const { return m_DeviceButtons; }

  int m_FocusIndex = 0;

 private:
  void StackButtons();

  IUIGroup* m_pMenuGroup = nullptr;
  std::vector<UIButton*> m_DeviceButtons;
  std::vector<DisplayModeEntry> m_Devices;
};
