#pragma once
// The base of the option screens (video, controls, audio, gamma and the race
// game's own): the accept, cancel and defaults buttons every option layout
// names, the way out, the discard-changes question and the gamma steps the
// gamma screens set. It has no layout of its own.

#include <cstdint>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class MenuOptionsBase : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2206F;
  static CRTTIGameScript<MenuOptionsBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDiscardChangesDialog = 1;
  static constexpr const char* kDiscardChangesTitle = "&YesNoDlg_DiscardChanges&";
  // The settings keep one gamma per display device.
  static constexpr int kGammaDevices = 3;

  MenuOptionsBase();

  // Store and apply the screen's values, then leave.
  virtual void Accept() {}
  // The screen's controls back to their defaults.
  virtual void RestoreDefaults() {}
  // Leave without storing.
  virtual void Cancel() { Close(); }
  virtual void Close();
  virtual void SetGammaStepForDevice(int step, int device);
  virtual void SetGammaStep(int step);

  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override { Close(); }
  virtual void OnSelect() {}

  // The discard-changes question under the screen's own dialog id.
  void AskDiscardChanges(int dialogId);

  uint8_t m_DefaultDisplayDevice = 0;
};
