#pragma once
// The menus' please-wait dialog: a spinning drum, a question and a Cancel
// button usable one second after the dialog shows. While it is up it asks
// its owner screen to check on the operation every period, tells it when the
// time-out runs out and passes Cancel on; hiding stops every timer, so no
// call reaches an owner after the dialog is gone.

#include <string>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

class IUIImage;
class UIButton;

class MenuProgressDialog : public MenuYesNoDialog, public IMenuProgressDialog {
 public:
  static constexpr int kClassId = 0x22005;
  static CRTTIGameScript<MenuProgressDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The progress text goes back to one star past this many.
  static constexpr int kMaxProgressSteps = 20;
  static constexpr float kCancelDelay = 1.0f;

  virtual void Setup(int typeCode, const char* questionKey, float checkPeriod, float timeOut, float updatePeriod,
                     float checkDelay);
  using MenuYesNoDialog::Setup;
  virtual void ResetProgressText();
  virtual void DisableCancelButton();
  virtual void EnableCancelButton();
  virtual void ProgressUpdate();
  virtual void ProgressCheck();
  virtual void ProgressTimeOut();
  virtual void CancelProgress();
  virtual void StopTimers();
  virtual void SetTimeOut(float seconds);
  virtual void RestartTimeOut() { SetTimeOut(m_fTimeOut); }

  void SetupProgress(int typeCode, const char* textKey, float checkPeriod, float timeOut, float updatePeriod,
                     float checkDelay) override {
    Setup(typeCode, textKey, checkPeriod, timeOut, updatePeriod, checkDelay);
  }
  void DisableCancel() override { DisableCancelButton(); }

  using MenuYesNoDialog::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnInit() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYes() override {}
  void OnNo() override { CancelProgress(); }
  void OnKeyEscape() override;
  void OnPadBack() override;
  void OnPadAccept() override {}
  std::string GetDebugStateText() const override;

  bool IsCancelEnabled() const { return m_bCancelEnabled; }
  const std::wstring& GetProgressText() const { return m_ProgressText; }
  int GetProgressSteps() const { return m_nProgressSteps; }
  float GetTimeOut() const { return m_fTimeOut; }

  // An owner may hold any of the steps off on the shown dialog; Setup clears them.
  bool m_bSuppressUpdate = false;
  bool m_bSuppressCheck = false;
  bool m_bSuppressCancel = false;
  bool m_bSuppressTimeOut = false;

 private:
  bool m_bCancelEnabled = false;
  std::wstring m_ProgressText = L"*";
  int m_nProgressSteps = 0;
  IUIImage* m_pDrumImage = nullptr;
  UIButton* m_pCancelButton = nullptr;
  UIButton* m_pCancelHint = nullptr;
  float m_fTimeOut = 0.0f;
};
