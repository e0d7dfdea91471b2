#include "ui/Menus/Dashboard/MenuDashboardFriends.h"

#include <algorithm>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "platform/engine/services/profile_accounts.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardFriends> MenuDashboardFriends::s_RTTI("MenuDashboardFriends", MenuDashboardFriends::kClassId,
                                                                   &NoRTTIFields, &MenuDashboardMessageSender::s_RTTI);
CRTTIGameScript<MenuDashboardPlayers> MenuDashboardPlayers::s_RTTI("MenuDashboardPlayers", MenuDashboardPlayers::kClassId,
                                                                   &NoRTTIFields, &UIDashboardScreen::s_RTTI);

namespace {

using YesNo = MenuYesNoDialogInfo;

// The friend list, or nothing unless the service answers it whole.
bool FriendsRead(std::vector<engine::live::Friend>& records) {
  records.clear();
  if (!g_pTools) return false;
  int count = 0;
  int answer = g_pTools->GetFriendList(nullptr, count);
  if (answer == engine::live::kFriendsNeedBuffer && count > 0) {
    records.resize(static_cast<size_t>(count));
    answer = g_pTools->GetFriendList(records.data(), count);
  }
  if (answer != engine::live::kFriendsDone) return false;
  records.resize(std::min(records.size(), static_cast<size_t>(std::max(count, 0))));
  return true;
}

}  // namespace

// ---- friends ------------------------------------------------------------------------------------

MenuDashboardFriends::~MenuDashboardFriends() = default;

void MenuDashboardFriends::OnInit() {
  MenuDashboardMessageSender::OnInit();
  m_pList = dynamic_cast<UIListBox*>(FindElement("L_Friends", true));
  if (m_pList) {
    m_pList->SetFocusSetsSelection(false);
    m_pList->SetSelectOnPress(true);
  }
  m_pShow = dynamic_cast<UIButton*>(FindElement("B_ShowFriend", true));
  m_pAdd = dynamic_cast<UIButton*>(FindElement("B_AddFriend", true));
  m_pRemove = dynamic_cast<UIButton*>(FindElement("B_RemoveFriend", true));
  for (UIButton* button : {m_pShow, m_pAdd, m_pRemove}) SetControlStateFlag(button, true);
}

void MenuDashboardFriends::Show(void* data) {
  MenuDashboardMessageSender::Show(data);
  const auto* id = dynamic_cast<UIDataULongLong*>(static_cast<IUIData*>(data));
  Refresh(id ? id->m_Value : 0);
}

std::wstring MenuDashboardFriends::RowText(const std::string& nick, int state) {
  std::wstring text = dash_text::Wide(nick);
  if (state != 3) text += L" (" + DashboardModule::TranslateUserState(state) + L")";
  return text;
}

void MenuDashboardFriends::Refresh(uint64_t selectId) {
  std::vector<engine::live::Friend> records;
  if (FriendsRead(records) && m_pList) {
    m_pList->RemoveAllItems();
    for (const engine::live::Friend& entry : records) {
      if (entry.state == 0) continue;
      UIButton* row = m_pList->AddTextItem(RowText(entry.name, entry.state).c_str(), new UIDataString(entry.name.c_str()),
                                           UIListBox::kDefaultTemplate);
      if (row && selectId != 0 && entry.playerId == selectId) m_pList->SetSelected(m_pList->IndexOfItem(row), true);
    }
  }
  if (m_pList && (selectId != 0 || m_pList->GetCount() > 0)) {
    m_pList->SetFocus(true);
  } else if (m_pAdd) {
    m_pAdd->SetFocus(true);
  }
  UpdateButtons();
}

void MenuDashboardFriends::UpdateButtons() {
  const bool selected = !GetSelectedNick().empty();
  for (UIButton* button : {m_pShow, m_pRemove}) {
    if (button) button->SetEnable(selected);
  }
}

std::string MenuDashboardFriends::GetSelectedNick() const {
  const auto* nick = m_pList ? dynamic_cast<UIDataString*>(m_pList->GetSelectedData()) : nullptr;
  return nick ? std::string(nick->m_Value.c_str()) : std::string();
}

void MenuDashboardFriends::ShowFriend() {
  const std::string nick = GetSelectedNick();
  if (nick.empty()) return;
  m_pNickHolder = std::make_unique<UIDataString>(nick.c_str());
  PushDashboardScreen(DashboardScreenIds::kGamerProfile, static_cast<IUIData*>(m_pNickHolder.get()));
}

void MenuDashboardFriends::AddFriend() {
  m_pComposed = std::make_unique<DashboardOutgoingMessage>(DashboardOutgoingMessage::OfType(2));
  m_pHolder = std::make_unique<UIDataVoid>(m_pComposed.get(), false);
  PushDashboardScreen(DashboardScreenIds::kMessageCompose, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardFriends::RemoveFriend() {
  const std::string nick = GetSelectedNick();
  if (nick.empty()) return;
  ShowYesNoDialogExplicit(kDlgConfirmRemove, YesNo::kTwoButtons,
                          dash_text::Translated("&DashboardDlg_ConfirmRemoveFriend_Title&"),
                          dash_text::WithNick("&DashboardDlg_ConfirmRemoveFriend_Info&", nick), std::wstring(),
                          std::wstring(), "", std::wstring(), false);
}

void MenuDashboardFriends::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (m_pList && m_pList->IsListItem(button)) {
    UpdateButtons();
    if (parameter != 1) ShowFriend();
    return;
  }
  if (button == m_pAdd) {
    AddFriend();
  } else if (button == m_pRemove) {
    RemoveFriend();
  } else if (button == m_pShow) {
    ShowFriend();
  } else {
    MenuDashboardMessageSender::OnButtonPressed(button, parameter);
  }
}

void MenuDashboardFriends::OnButtonDoublePressed(UIButton* button, int parameter) {
  (void)parameter;
  if (m_pList && button && m_pList->IsListItem(button)) ShowFriend();
}

void MenuDashboardFriends::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuDashboardMessageSender::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode != kDlgConfirmRemove) return;
  m_Outgoing = DashboardOutgoingMessage::OfType(9);
  m_Outgoing.recipient = GetSelectedNick();
  Send();
}

void MenuDashboardFriends::OnSent() {
  MenuDashboardMessageSender::OnSent();
  Refresh(0);
}

// ---- players ------------------------------------------------------------------------------------

MenuDashboardPlayers::~MenuDashboardPlayers() = default;

void MenuDashboardPlayers::OnInit() {
  UIDashboardScreen::OnInit();
  m_pList = dynamic_cast<UIListBox*>(FindElement("PlayersList", true));
  if (m_pList) m_pList->SetFocusSetsSelection(false);
}

void MenuDashboardPlayers::Show(void* data) {
  LayoutHintButtons();
  UIDashboardScreen::Show(data);
  Fill(std::string());
  // A page without a focused control would leave the keys to nothing.
  if (m_pList && m_pList->GetCount() > 0) {
    m_pList->SetFocus(true);
  } else if (auto* back = dynamic_cast<IUIElementControl*>(m_pBackButton)) {
    back->SetFocus(true);
  }
}

void MenuDashboardPlayers::Fill(const std::string& selectNick) {
  if (!m_pList || !g_pTools) return;
  m_pList->RemoveAllItems();
  engine::accounts::Record record;
  for (bool more = g_pTools->EnumerateProfiles(record, true); more; more = g_pTools->EnumerateProfiles(record, false)) {
    engine::protection::Wipe(record.rememberedPassword);
    engine::protection::Wipe(record.mail);
    const uint64_t position = static_cast<uint64_t>(m_pList->GetCount()) + 1;
    UIButton* row = m_pList->AddTextItem(dash_text::Wide(record.displayName).c_str(), new UIDataULongLong(position),
                                         UIListBox::kDefaultTemplate);
    if (row && !selectNick.empty() && selectNick == record.displayName) {
      m_pList->SetSelected(m_pList->IndexOfItem(row), true);
    }
  }
}

void MenuDashboardPlayers::OpenSelected() {
  const auto* value = m_pList ? dynamic_cast<UIDataULongLong*>(m_pList->GetSelectedData()) : nullptr;
  if (!value) return;
  m_pHolder = std::make_unique<UIDataULongLong>(value->m_Value);
  PushDashboardScreen(DashboardScreenIds::kGamerProfile, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardPlayers::OnButtonPressed(UIButton* button, int parameter) {
  if (m_pList && button && m_pList->IsListItem(button)) {
    m_pList->SelectItemByButton(button);
    if (parameter != 1) OpenSelected();
    return;
  }
  UIDashboardScreen::OnButtonPressed(button, parameter);
}

void MenuDashboardPlayers::OnButtonDoublePressed(UIButton* button, int parameter) {
  (void)parameter;
  if (m_pList && button && m_pList->IsListItem(button)) OpenSelected();
}
