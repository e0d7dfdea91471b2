#include "ui/Menus/Dashboard/MenuDashboardMessages.h"

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "ui/Menus/Dashboard/DashboardTextTables.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardMessages> MenuDashboardMessages::s_RTTI("MenuDashboardMessages",
                                                                     MenuDashboardMessages::kClassId, &NoRTTIFields,
                                                                     &UIDashboardScreen::s_RTTI);
CRTTIGameScript<MenuDashboardMessageCompose> MenuDashboardMessageCompose::s_RTTI(
    "MenuDashboardMessageCompose", MenuDashboardMessageCompose::kClassId, &NoRTTIFields,
    &MenuDashboardMessageSender::s_RTTI);

namespace {

using YesNo = MenuYesNoDialogInfo;

// A row keeps its message's id: the module's list moves its records.
uint64_t MsgsIdOf(const DashboardMessage& message) {
  return (static_cast<uint64_t>(message.IdHigh()) << 32) | message.IdLow();
}

DashboardMessage* MsgsFind(IUIData* data) {
  const auto* id = dynamic_cast<UIDataULongLong*>(data);
  DashboardModule* dashboard = dash_text::Module();
  if (!id || !dashboard) return nullptr;
  return dashboard->FindMessage(static_cast<uint32_t>(id->m_Value), static_cast<uint32_t>(id->m_Value >> 32));
}

void MsgsSetEnabled(UIButton* button, bool enabled) {
  if (button) button->SetEnable(enabled);
}

}  // namespace

// ---- the inbox ----------------------------------------------------------------------------------

MenuDashboardMessages::~MenuDashboardMessages() = default;

void MenuDashboardMessages::OnInit() {
  UIDashboardScreen::OnInit();
  m_pList = dynamic_cast<UIListBox*>(FindElement("L_Messages", true));
  if (m_pList) {
    m_pList->SetFocusSetsSelection(false);
    m_pList->SetSelectOnPress(true);
  }
  m_pRead = dynamic_cast<UIButton*>(FindElement("B_ReadMessage", true));
  m_pNew = dynamic_cast<UIButton*>(FindElement("B_NewMessage", true));
  m_pDelete = dynamic_cast<UIButton*>(FindElement("B_DeleteMessage", true));
  for (UIButton* button : {m_pRead, m_pNew, m_pDelete}) SetControlStateFlag(button, true);
}

void MenuDashboardMessages::Show(void* data) {
  LayoutHintButtons();
  UIDashboardScreen::Show(data);
  const auto* holder = dynamic_cast<UIDataVoid*>(static_cast<IUIData*>(data));
  const auto* given = holder ? static_cast<const DashboardMessage*>(holder->m_pData) : nullptr;
  m_bPreselect = given != nullptr;
  m_nPreselectedId = given ? MsgsIdOf(*given) : 0;
  if (!dash_text::Module()) return;
  Fill();
  const bool toList = m_pList && (m_bPreselect || m_pList->GetCount() > 0);
  if (toList) {
    m_pList->SetFocus(true);
  } else if (m_pNew) {
    m_pNew->SetFocus(true);
  }
  UpdateButtons();
}

std::wstring MenuDashboardMessages::RowText(const DashboardMessage& message) {
  return L"[" + dash_text::Wide(message.Sender()) + L"] (" +
         dash_text::Translated(DashboardModule::GetMessageKindShortKey(message.Type())) + L") ";
}

void MenuDashboardMessages::Fill() {
  DashboardModule* dashboard = dash_text::Module();
  if (!m_pList || !dashboard) return;
  m_pList->RemoveAllItems();
  for (const DashboardMessage& message : dashboard->GetMessages()) {
    UIButton* row = m_pList->AddTextItem(RowText(message).c_str(), new UIDataULongLong(MsgsIdOf(message)),
                                         UIListBox::kDefaultTemplate);
    const bool preselected = m_bPreselect && m_nPreselectedId == MsgsIdOf(message);
    if (row && preselected) m_pList->SetSelected(m_pList->IndexOfItem(row), true);
  }
}

DashboardMessage* MenuDashboardMessages::GetSelectedMessage() const {
  return m_pList ? MsgsFind(m_pList->GetSelectedData()) : nullptr;
}

void MenuDashboardMessages::UpdateButtons() {
  const bool selected = GetSelectedMessage() != nullptr;
  MsgsSetEnabled(m_pRead, selected);
  MsgsSetEnabled(m_pDelete, selected);
}

void MenuDashboardMessages::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (m_pList && m_pList->IsListItem(button)) {
    UpdateButtons();
    if (parameter != 1) ReadSelected();
    return;
  }
  if (button == m_pBackButton) {
    GoBack();
  } else if (button == m_pNew) {
    NewMessage();
  } else if (button == m_pRead) {
    ReadSelected();
  } else if (button == m_pDelete) {
    DeleteSelected();
  }
}

void MenuDashboardMessages::OnButtonDoublePressed(UIButton* button, int parameter) {
  (void)parameter;
  if (m_pList && button && m_pList->IsListItem(button)) ReadSelected();
}

void MenuDashboardMessages::ReadSelected() {
  DashboardMessage* message = GetSelectedMessage();
  if (!message) return;
  m_pHolder = std::make_unique<UIDataVoid>(message, false);
  PushDashboardScreen(DashboardScreenIds::kMessage, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardMessages::NewMessage() {
  m_pNewMessage = std::make_unique<DashboardOutgoingMessage>(DashboardOutgoingMessage::OfType(1));
  m_pHolder = std::make_unique<UIDataVoid>(m_pNewMessage.get(), false);
  PushDashboardScreen(DashboardScreenIds::kMessageCompose, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardMessages::DeleteSelected() {
  if (!GetSelectedMessage()) return;
  ShowYesNoDialog(kDlgConfirmDelete, YesNo::kTwoButtons, "&DashboardDlg_ConfirmDeleteMessage_Title&",
                  "&DashboardDlg_ConfirmDeleteMessage_Info&");
}

void MenuDashboardMessages::DeleteConfirmed() {
  DashboardModule* dashboard = dash_text::Module();
  DashboardMessage* message = GetSelectedMessage();
  if (!dashboard || !message || !m_pList) return;
  const int index = m_pList->GetSelected();
  m_pList->RemoveItem(index, true);
  const int count = m_pList->GetCount();
  if (count > 0) m_pList->SetSelected(index < count ? index : count - 1, true);
  dashboard->DeleteMessage(message);
  UpdateButtons();
}

void MenuDashboardMessages::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgConfirmDelete) DeleteConfirmed();
}

// ---- the compose page ---------------------------------------------------------------------------

const std::string& MenuDashboardMessageCompose::RecipientChars() {
  static const std::string chars =
      " abcdefghijklmnoprstquwvxyzABCDEFGHIJKLMNOPRSTQUWVXYZ0123456789_~!@#$^()-+={}[]";
  return chars;
}

void MenuDashboardMessageCompose::OnInit() {
  MenuDashboardMessageSender::OnInit();
  m_pTitle = dynamic_cast<IUIText*>(FindElement("T_Title", true));
  m_pTitleBackground = dynamic_cast<IUIImage*>(FindElement("I_TitleBackground", true));
  m_pType = dynamic_cast<UIOptionTextSelect*>(FindElement("S_Type", true));
  if (m_pType) {
    m_pType->ClearOptions();
    m_pType->AddOptionByKey("&Dashboard_Option_FriendAccept&", new UIDataInt(3));
    m_pType->AddOptionByKey("&Dashboard_Option_FriendDecline&", new UIDataInt(4));
    m_pType->SetText("&DashboardMessageCompose_Type&");
    m_pType->SetEnable(false);
    m_pType->Hide();
  }
  m_pRecipient = dynamic_cast<UIEditBox*>(FindElement("E_Recipient", true));
  if (m_pRecipient) {
    m_pRecipient->SetAllowedChars(RecipientChars());
    m_pRecipient->SetMaxChars(kRecipientMaxChars);
  }
  m_pMessage = dynamic_cast<UIEditBox*>(FindElement("E_Message", true));
  if (m_pMessage) {
    m_pMessage->SetMaxChars(kMessageMaxChars);
    m_pMessage->SetNavigationLink(6, "B_SendMessage");
  }
  m_pSend = dynamic_cast<UIButton*>(FindElement("B_SendMessage", true));
  SetControlStateFlag(m_pSend, true);
}

void MenuDashboardMessageCompose::Show(void* data) {
  MenuDashboardMessageSender::Show(data);
  const auto* holder = dynamic_cast<UIDataVoid*>(static_cast<IUIData*>(data));
  if (holder && holder->m_pData) m_Outgoing = *static_cast<const DashboardOutgoingMessage*>(holder->m_pData);
  m_bFreeForm = m_Outgoing.type == 0;
  if (m_pTitle) m_pTitle->SetVisible(!m_bFreeForm);
  if (m_pTitleBackground) m_pTitleBackground->SetVisible(!m_bFreeForm);
  if (m_pType) {
    m_pType->SetVisible(m_bFreeForm);
    m_pType->SetEnable(m_bFreeForm);
    if (m_pType->GetOptionCount() > 0) m_pType->SelectOption(0);
  }
  if (m_pTitle) m_pTitle->SetText("&DashboardMessageCompose_Title&");
  if (m_pRecipient) m_pRecipient->Clear();
  if (m_pMessage) m_pMessage->Clear();
  const char* titleKey = DashboardModule::GetMessageKindTitleKey(m_bFreeForm ? 1 : m_Outgoing.type);
  if (m_pTitle) m_pTitle->SetText(*titleKey ? titleKey : "&DashboardMessageCompose_Title&");
  if (m_pType) m_pType->SelectOptionByValue(m_Outgoing.type);
  if (m_pRecipient) m_pRecipient->SetEditText(dash_text::Wide(m_Outgoing.recipient).c_str());
  if (m_pMessage && !m_Outgoing.body.empty()) m_pMessage->SetEditText(m_Outgoing.body.c_str());
  if (m_bFreeForm && m_pType) {
    m_pType->SetFocus(true);
  } else if (!m_Outgoing.recipient.empty() && m_pMessage) {
    m_pMessage->SetFocus(true);
  } else if (m_pRecipient) {
    m_pRecipient->SetFocus(true);
  }
}

void MenuDashboardMessageCompose::HideScreen(bool immediate) {
  for (UIEditBox* box : {m_pRecipient, m_pMessage}) {
    if (box && box->IsEditing()) box->EndEditing(false, kEndHidden);
  }
  MenuDashboardMessageSender::HideScreen(immediate);
}

void MenuDashboardMessageCompose::SendComposed() {
  m_Outgoing.recipient = m_pRecipient ? dash_text::Narrow(m_pRecipient->GetEditText()) : std::string();
  m_Outgoing.body = m_pMessage ? m_pMessage->GetEditText() : std::wstring();
  const OptionSelectOptionInfo* option = m_pType && m_pType->IsEnabled() ? m_pType->GetSelectedOptionInfo() : nullptr;
  if (option && option->IsInt()) {
    m_Outgoing.type = option->GetInt();
    m_Outgoing.progressKey = GetDashboardProgressText(m_Outgoing.type);
  }
  Send();
}

void MenuDashboardMessageCompose::OnButtonPressed(UIButton* button, int parameter) {
  if (button && button == m_pSend) {
    SendComposed();
    return;
  }
  MenuDashboardMessageSender::OnButtonPressed(button, parameter);
}

void MenuDashboardMessageCompose::OnSent() {
  MenuDashboardMessageSender::OnSent();
  GoBack();
}
