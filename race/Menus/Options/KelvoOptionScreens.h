#pragma once
// The framework's audio, controls, display and brightness screens as the race
// menus show them: the race game's save, cancel and defaults buttons, the pad
// paths between the options list and those buttons (leaving the list downwards
// lands on the bottom button used last), the menu background's option panel,
// and the brightness screen's first-start calibration under the black overlay.
// Audio, display and brightness return to the settings hub, controls to the
// options hub.

#include <string>
#include <vector>

#include "platform/engine/ui/ui_timeline.h"
#include "ui/Menus/Options/MenuGamma.h"
#include "ui/Menus/Options/MenuOptionsAudio.h"
#include "ui/Menus/Options/MenuOptionsControls.h"
#include "ui/Menus/Options/MenuOptionsVideo.h"

class IUIElement;
class IUIElementControl;
class UIButton;

// The stored gamma of the display-device type the engine reports now; the
// default gamma without settings or for a type past the settings' three.
float GetCurrentGamma();

class KelvoAudioMenu : public MenuOptionsAudio {
 public:
  static constexpr int kClassId = 0x280A4;
  static CRTTIGameScript<KelvoAudioMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  KelvoAudioMenu();

  using MenuOptionsAudio::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void OnFocusSetChild(IUIElementControl* child) override;

  IUIElement* m_pConfirm = nullptr;
  IUIElement* m_pCancel = nullptr;
  IUIElement* m_pDefault = nullptr;
};

class KelvoControlsMenu : public MenuOptionsControls {
 public:
  static constexpr int kClassId = 0x280A6;
  static CRTTIGameScript<KelvoControlsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kTransInEndFrame = engine::ui::kNFEndTransIn;
  static constexpr int kTransOutEndFrame = engine::ui::kNFEndTransOut;

  KelvoControlsMenu();

  using MenuOptionsControls::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
  void OnTransOutEnd() override;
  void ForceFinishTransIn() override;
  // A forced end of the fly-out also ends the preset block.
  void ForceFinishTransOut() override { FinishTransOutNow(); }
  virtual void FinishTransOutNow();
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void OnFocusSetChild(IUIElementControl* child) override;

  UIButton* m_pBack = nullptr;
  UIButton* m_pConfirm = nullptr;

 private:
  void PlayBackgroundGroupFrame(const char* frame);
};

class KelvoDisplayMenu : public MenuOptionsVideo {
 public:
  static constexpr int kClassId = 0x280A5;
  static CRTTIGameScript<KelvoDisplayMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr const char* kStepSound = "menu_left_right_01.wav";

  KelvoDisplayMenu();

  using MenuOptionsVideo::Show;
  void Show(void* data) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
};

class KelvoGammaMenu : public MenuGamma {
 public:
  static constexpr int kClassId = 0x280A7;
  static CRTTIGameScript<KelvoGammaMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  KelvoGammaMenu();

  using MenuGamma::Show;
  void Show(void* data) override;
  void OnTransInStart() override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEnter() override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void OnSignInChanged() override;
};
