#pragma once
// The page on which a signed-in player changes the online profile's
// password: the new one typed and confirmed, the old one asked for, the
// change handed to the online service and watched under a progress dialog
// that cannot be cancelled, the outcome told.

#include <memory>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

class IUIText;
class UIButton;
class UIDataInt;
class UIEditBox;

class MenuDashboardEditProfile : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x2209F;
  static constexpr int kDlgNoNewPassword = 1, kDlgPasswordsDiffer = 4, kDlgSuccess = 6, kDlgFailure = 7;
  static constexpr int kPasswordConfirm = 12062, kPasswordOld = 12061;
  static constexpr int kProgressUpdate = 1;
  static constexpr int kPasswordMaxChars = 15, kEmailMaxChars = 128;
  static constexpr int kFailureTimeOut = 43, kFailureWrongOldPassword = 30;
  static constexpr float kCheckSeconds = 0.2f, kTimeOutSeconds = 20.0f, kUpdateSeconds = 0.3f, kCheckDelay = 2.0f;
  static CRTTIGameScript<MenuDashboardEditProfile> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardEditProfile() override;

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void GoBack() override;
  void OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) override;
  void OnProgressDialogCheck(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  // Script method: "B_Apply" becomes usable.
  void UpdateButtons();
  virtual void Apply();
  virtual void AskOldPassword();
  virtual void SendUpdate(const std::string& oldPassword);
  virtual void OnSuccess();
  virtual void OnFailure(int code);

  const std::string& GetPlayerName() const { return m_PlayerName; }
  bool GetRemember() const { return m_bRemember; }

 private:
  std::string NewPassword() const;
  void BackToMain();

  IUIText* m_pPlayerName = nullptr;
  UIEditBox* m_pPassword = nullptr;
  UIEditBox* m_pEmail = nullptr;
  IUIText* m_pPasswordInfo = nullptr;
  IUIText* m_pEmailInfo = nullptr;
  UIButton* m_pApply = nullptr;
  std::string m_PlayerName;
  bool m_bRemember = false;
  std::string m_RememberedCopy;
  std::unique_ptr<UIDataInt> m_pIntHolder;
};
