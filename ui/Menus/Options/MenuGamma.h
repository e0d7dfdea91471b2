#pragma once
// The display gamma in eleven steps across the engine's range, applied live
// while the slider moves and stored per display device on accept. On the
// first start the menu module shows it with data: then it cannot be left
// but by accepting, which fades out and lets the module go on to the main
// menu.

#include <vector>

#include "ui/Menus/Options/MenuOptionsBase.h"
#include "ui/Menus/Options/OptionsShared.h"

class UIButton;
class UIOptionSlider;

class MenuGamma : public MenuOptionsBase {
 public:
  static constexpr int kClassId = 0x2202E;
  static CRTTIGameScript<MenuGamma> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using MenuOptionsBase::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnSliderChanged(UIOptionSlider* slider) override;
  void OnSelect() override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void Accept() override;
  void RestoreDefaults() override;
  void Close() override;
  // Script method "ShowScreenAfterFade": the end of the first start's fade.
  void ShowScreenAfterFade();
  // The slider's step as the gamma of the engine's current device, stored
  // in the settings (not saved) and applied.
  virtual void ApplyGamma();

  bool IsFirstRun() const { return m_bFirstRun; }
  bool IsClosing() const { return m_bClosing; }
  bool IsDefaultFocused() const { return m_bDefaultFocused; }
  // Set when the gamma was confirmed; a race game's screen clears it once
  // its hide went back.
  bool IsAccepted() const { return m_bAccepted; }
  int GetStep() const { return m_Step; }
  int GetShownStep() const { return m_ShownStep; }
  UIOptionSlider* GetSlider() const { return m_pSlider; }
  UIButton* GetBackButton() const { return m_pBack; }

 protected:
  // The settings' gamma of the engine's current device for the step, and the
  // engine's gamma from it; a device past the settings' three keeps both.
  void StoreStepGamma(int step);

  bool m_bClosing = false;
  bool m_bDefaultFocused = false;
  UIOptionSlider* m_pSlider = nullptr;
  std::vector<DisplayModeEntry> m_Devices;
  UIButton* m_pBack = nullptr;
  UIButton* m_pDefault = nullptr;
  UIButton* m_pOk = nullptr;
  bool m_bFirstRun = false;
  bool m_bAccepted = false;
  int m_Step = 0;
  int m_ShownStep = 0;
};

extern const CRTTIVoidMethod g_MenuGammaShowScreenAfterFadeMethod;
