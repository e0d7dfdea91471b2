#include "ui/Menus/Dashboard/MenuDashboardEditProfile.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/tools.h"
#include "ui/Menus/Dashboard/MenuDashboardMessageSender.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardEditProfile> MenuDashboardEditProfile::s_RTTI("MenuDashboardEditProfile",
                                                                           MenuDashboardEditProfile::kClassId,
                                                                           &NoRTTIFields, &UIDashboardScreen::s_RTTI);
const CRTTIVoidMethod g_MenuDashboardEditProfileUpdateButtonsMethod(
    &MenuDashboardEditProfile::s_RTTI, "UpdateButtons",
    &ScriptMethod<MenuDashboardEditProfile, &MenuDashboardEditProfile::UpdateButtons>);

namespace {

using YesNo = MenuYesNoDialogInfo;

// The password and remember flags of the password dialog.
constexpr int EditFlagsRemember = 257, EditFlagsPlain = 1;

}  // namespace

MenuDashboardEditProfile::~MenuDashboardEditProfile() { engine::protection::Wipe(m_RememberedCopy); }

void MenuDashboardEditProfile::OnInit() {
  UIDashboardScreen::OnInit();
  m_pPlayerName = dynamic_cast<IUIText*>(FindElement("T_PlayerName", true));
  m_pPassword = dynamic_cast<UIEditBox*>(FindElement("E_Password", true));
  m_pEmail = dynamic_cast<UIEditBox*>(FindElement("E_Email", true));
  m_pPasswordInfo = dynamic_cast<IUIText*>(FindElement("T_PasswordInfo", true));
  m_pEmailInfo = dynamic_cast<IUIText*>(FindElement("T_EmailInfo", true));
  m_pApply = dynamic_cast<UIButton*>(FindElement("B_Apply", true));
  if (m_pPassword) {
    m_pPassword->SetPasswordEdit(true);
    m_pPassword->SetMaxChars(kPasswordMaxChars);
  }
  if (m_pEmail) {
    m_pEmail->SetAllowedChars(UIEditBox::EmailLocalChars() + "@" + UIEditBox::HostNameChars() + UIEditBox::Letters() +
                              UIEditBox::Digits());
    m_pEmail->SetMaxChars(kEmailMaxChars);
    m_pEmail->SetNavigationLink(6, "B_Apply");
  }
  SetControlStateFlag(m_pApply, true);
}

void MenuDashboardEditProfile::Show(void* data) {
  LayoutHintButtons();
  UIDashboardScreen::Show(data);
  const auto* name = dynamic_cast<UIDataString*>(static_cast<IUIData*>(data));
  m_PlayerName = name ? name->m_Value.c_str() : "";
  if (m_pPlayerName) m_pPlayerName->SetTextExplicit(dash_text::Wide(m_PlayerName).c_str());
  for (UIEditBox* box : {m_pPassword, m_pEmail}) {
    if (box) box->Clear();
  }
  if (m_pApply) m_pApply->SetEnable(true);
  if (m_pPassword) m_pPassword->SetFocus(true);
  // Only the password can be changed here; the update carries the empty address.
  if (m_pEmailInfo) m_pEmailInfo->Hide();
  if (m_pEmail) m_pEmail->Hide();
}

bool MenuDashboardEditProfile::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return UIDashboardScreen::ProcessMessage(message);
  const bool fromBox = (m_pPassword && m_pPassword->GetID() == message->senderId) ||
                       (m_pEmail && m_pEmail->GetID() == message->senderId);
  if (fromBox && (message->type == UIEditBox::kMsgClosed || message->type == UIEditBox::kMsgTextRefreshed)) {
    UpdateButtons();
  } else if (fromBox && message->type == UIEditBox::kMsgCancelled && message->value == UIEditBox::kEndEscape) {
    if (auto* back = dynamic_cast<IUIElementControl*>(m_pBackButton)) back->SetFocus(true);
    return true;
  }
  return UIDashboardScreen::ProcessMessage(message);
}

void MenuDashboardEditProfile::UpdateButtons() {
  if (m_pApply) m_pApply->SetEnable(true);
}

std::string MenuDashboardEditProfile::NewPassword() const {
  return m_pPassword ? dash_text::Narrow(m_pPassword->GetEditText()) : std::string();
}

void MenuDashboardEditProfile::Apply() {
  std::string typed = NewPassword();
  const bool empty = typed.empty();
  engine::protection::Wipe(typed);
  if (empty) {
    ShowYesNoDialog(kDlgNoNewPassword, YesNo::kOneButton, "&DashboardDlg_NoNewPassword_Title&",
                    "&DashboardDlg_NoNewPassword_Info&");
    return;
  }
  ShowPasswordDialogEx(kPasswordConfirm, EditFlagsRemember, "&DashboardDlg_ConfirmNewPassword_Info&", std::string(),
                       true, kPasswordMaxChars);
}

void MenuDashboardEditProfile::AskOldPassword() {
  std::string typed = NewPassword();
  const bool empty = typed.empty();
  engine::protection::Wipe(typed);
  if (empty) {
    ShowYesNoDialog(kDlgNoNewPassword, YesNo::kOneButton, "&DashboardDlg_NoNewPassword_Title&",
                    "&DashboardDlg_NoNewPassword_Info&");
    return;
  }
  ShowPasswordDialogEx(kPasswordOld, EditFlagsPlain, "&DashboardDlg_EnterOldPassword_Info&", std::string(), true,
                       kPasswordMaxChars);
}

void MenuDashboardEditProfile::OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) {
  HidePasswordDialog(true);
  if (dialogId == kPasswordOld) {
    SendUpdate(password);
    return;
  }
  if (dialogId != kPasswordConfirm) return;
  std::string typed = NewPassword();
  const bool same = typed == password;
  engine::protection::Wipe(typed);
  if (!same) {
    ShowYesNoDialog(kDlgPasswordsDiffer, YesNo::kOneButton, "", "&DashboardDlg_PasswordNotMatch_Info&");
    if (m_pPassword) m_pPassword->Clear();
    return;
  }
  m_bRemember = remember;
  engine::protection::Wipe(m_RememberedCopy);
  m_RememberedCopy = remember ? password : std::string();
  AskOldPassword();
}

void MenuDashboardEditProfile::SendUpdate(const std::string& oldPassword) {
  std::string next = NewPassword();
  if (next.empty()) {
    ShowYesNoDialog(kDlgNoNewPassword, YesNo::kOneButton, "&DashboardDlg_NoNewPassword_Title&",
                    "&DashboardDlg_NoNewPassword_Info&");
    return;
  }
  const std::string mail = m_pEmail ? dash_text::Narrow(m_pEmail->GetEditText()) : std::string();
  if (g_pTools) g_pTools->StartProfileUpdate(mail.c_str(), next.c_str(), oldPassword.c_str());
  engine::protection::Wipe(next);
  if (ShowProgressDialogEx(kProgressUpdate, "&DashboardProgress_UpdatingLiveProfile&", kCheckSeconds, kTimeOutSeconds,
                           kUpdateSeconds, kCheckDelay)) {
    DisableProgressDialogCancel();
  }
}

void MenuDashboardEditProfile::OnProgressDialogCheck(int typeCode) {
  if (typeCode != kProgressUpdate || !g_pTools) return;
  int detail = 0;
  const int status = g_pTools->GetProfileUpdateStatus(detail);
  if (status == engine::live::kUpdateRunning) return;
  HideProgressDialog(true);
  status == engine::live::kUpdateDone ? OnSuccess() : OnFailure(detail);
}

void MenuDashboardEditProfile::OnProgressDialogTimeOut(int typeCode) {
  (void)typeCode;
  HideProgressDialog(true);
  OnFailure(kFailureTimeOut);
}

void MenuDashboardEditProfile::OnSuccess() {
  // Not remembering clears a password remembered before.
  if (g_pSettings) g_pSettings->SetRememberedPassword(m_RememberedCopy);
  engine::protection::Wipe(m_RememberedCopy);
  ShowYesNoDialog(kDlgSuccess, YesNo::kOneButton, "&DashboardDlg_EditProfile_Success_Title&",
                  "&DashboardDlg_EditProfile_Success_Info&");
}

void MenuDashboardEditProfile::OnFailure(int code) {
  engine::protection::Wipe(m_RememberedCopy);
  ShowYesNoDialog(kDlgFailure, YesNo::kOneButton, "&DashboardDlg_EditProfile_Failed_Title&",
                  code == kFailureWrongOldPassword ? "&DashboardCreateProfile_PasswordNotMatch&"
                                                   : "&DashboardDlg_EditProfile_Failed_Info&");
}

void MenuDashboardEditProfile::BackToMain() {
  m_pIntHolder = std::make_unique<UIDataInt>(0);
  BackToScreen(DashboardScreenIds::kMain, static_cast<IUIData*>(m_pIntHolder.get()));
}

void MenuDashboardEditProfile::GoBack() { BackToMain(); }

void MenuDashboardEditProfile::OnButtonPressed(UIButton* button, int parameter) {
  if (button && button == m_pApply) {
    Apply();
    return;
  }
  UIDashboardScreen::OnButtonPressed(button, parameter);
}

void MenuDashboardEditProfile::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogYes(typeCode, dialog);
  if ((typeCode == kDlgNoNewPassword || typeCode == kDlgPasswordsDiffer) && m_pPassword) {
    m_pPassword->SetFocus(true);
  } else if ((typeCode == 2 || typeCode == 3) && m_pEmail) {
    m_pEmail->SetFocus(true);
  } else if (typeCode == kDlgSuccess) {
    BackToMain();
  }
}
