#include "ui/Menus/Dashboard/MenuDashboardMessageSender.h"

#include "foundation/TextUtils.h"
#include "foundation/qrv_string.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/tools.h"
#include "ui/Menus/Dashboard/DashboardTextTables.h"

CRTTIGameScript<MenuDashboardMessageSender> MenuDashboardMessageSender::s_RTTI(
    "MenuDashboardMessageSender", MenuDashboardMessageSender::kClassId, &NoRTTIFields, &UIDashboardScreen::s_RTTI);

namespace dash_text {

std::wstring Translated(const char* key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring();
}

std::wstring WithNick(const char* key, const std::string& nick) {
  if (!g_pTools) return std::wstring();
  return std::wstring(ReplaceTextArgument(g_pTools->TranslateText(key), ToWideString(nick.c_str())).c_str());
}

std::wstring Wide(const std::string& narrow) { return std::wstring(ToWideString(narrow.c_str()).c_str()); }

std::string Narrow(const std::wstring& wide) {
  const qrv::string narrow = ToAnsiString(wide.c_str());
  return std::string(narrow.c_str(), narrow.length());
}

DashboardModule* Module() { return dynamic_cast<DashboardModule*>(g_GameMenuModules.dashboard); }

}  // namespace dash_text

namespace {

using YesNo = MenuYesNoDialogInfo;

// Where the recipient stands on the player's friend list counts as known
// for the states 1 to 3 (request pending, reply pending, friend).
bool SenderOnList(int state) { return state >= 1 && state <= 3; }

}  // namespace

DashboardOutgoingMessage DashboardOutgoingMessage::OfType(int type) {
  DashboardOutgoingMessage message;
  message.type = type;
  message.progressKey = GetDashboardProgressText(type);
  return message;
}

void DashboardOutgoingMessage::Answer(const DashboardMessage& message) {
  answers = true;
  answersIdLow = message.IdLow();
  answersIdHigh = message.IdHigh();
}

void MenuDashboardMessageSender::Show(void* data) {
  LayoutHintButtons();
  UIDashboardScreen::Show(data);
  m_Outgoing = DashboardOutgoingMessage();
}

void MenuDashboardMessageSender::Send() {
  const bool known = m_Outgoing.HasRecipientId() || !m_Outgoing.recipient.empty();
  if (known && m_Outgoing.type != 0) {
    if (!m_Outgoing.HasRecipientId() && g_pTools) {
      uint32_t low = 0, high = 0;
      g_pTools->LookUpUser(m_Outgoing.recipient.c_str(), low, high, kLookupTimeOutMs, true);
    }
    ShowProgressDialogEx(kProgressSend, m_Outgoing.progressKey.c_str(), kCheckSeconds, kTimeOutSeconds, kUpdateSeconds,
                         kCheckDelay);
    return;
  }
  ShowYesNoDialog(kDlgWrongData, YesNo::kOneButton, "&DashboardDlg_SendMessageWrongData_Title&",
                  known ? "&DashboardDlg_SendMessageWrongData_Info&" : "&Dashboard_Message_NoRecipient&");
}

void MenuDashboardMessageSender::ResolveRecipient() {
  uint32_t low = m_Outgoing.recipientIdLow, high = m_Outgoing.recipientIdHigh;
  int status = engine::live::kLookupFound;
  if (!m_Outgoing.HasRecipientId()) {
    status = g_pTools ? g_pTools->LookUpUser(m_Outgoing.recipient.c_str(), low, high, kLookupTimeOutMs, false)
                      : engine::live::kLookupFailed;
  }
  if (status == engine::live::kLookupRunning) return;
  HideProgressDialog(true);
  switch (status) {
    case engine::live::kLookupFound: SendTo(low, high); break;
    case engine::live::kLookupNoUser: OnSendFailed(kReasonNoUser); break;
    case engine::live::kLookupFailed: OnSendFailed(kReasonTimeOut); break;
    default: OnSendFailed(kReasonGeneric); break;
  }
}

int MenuDashboardMessageSender::CallService() const {
  if (!g_pTools) return engine::live::kSendRefused;
  const uint32_t low = m_Outgoing.recipientIdLow, high = m_Outgoing.recipientIdHigh;
  const wchar_t* body = m_Outgoing.body.c_str();
  switch (m_Outgoing.type) {
    case 1: return g_pTools->SendTextMessage(0, low, high, body);
    case 2: return g_pTools->SendFriendRequest(0, low, high, body);
    case 3: case 4: case 9: case 10: return g_pTools->SendFriendAnswer(0, low, high, body, m_Outgoing.type);
    case 5: return g_pTools->SendGameInvite(0, low, high, body);
    case 6: return g_pTools->SendInviteAnswer(0, low, high, body, 1);
    case 7: return g_pTools->SendInviteAnswer(0, low, high, body, 0);
    default: return engine::live::kSendRefused;
  }
}

void MenuDashboardMessageSender::SendTo(uint32_t idLow, uint32_t idHigh) {
  m_Outgoing.recipientIdLow = idLow;
  m_Outgoing.recipientIdHigh = idHigh;
  const int result = m_Outgoing.HasRecipientId() && m_Outgoing.type >= 1 && m_Outgoing.type <= 10
                         ? CallService()
                         : engine::live::kSendRefused;
  if (result == engine::live::kSendDone) {
    OnSent();
  } else {
    OnSendFailed(m_Outgoing.type == 5 && result == engine::live::kInviteInOnlineGame ? kReasonInGame : kReasonGeneric);
  }
}

void MenuDashboardMessageSender::OnSent() {
  HideProgressDialog(true);
  DashboardModule* dashboard = dash_text::Module();
  if (dashboard) dashboard->OnMessageSent(&m_Outgoing.type);
  if (!m_Outgoing.answers || !dashboard) return;
  DashboardMessage* answered = dashboard->FindMessage(m_Outgoing.answersIdLow, m_Outgoing.answersIdHigh);
  if (!answered) return;
  answered->SetReplied();
  if (g_pTools) {
    g_pTools->MarkMessageRead(answered->IdLow(), answered->IdHigh(), 1);
    g_pTools->MarkMessageReplied(answered->IdLow(), answered->IdHigh());
  }
}

void MenuDashboardMessageSender::OnSendCancelled() { HideProgressDialog(true); }

void MenuDashboardMessageSender::OnSendTimeOut() { OnSendFailed(kReasonTimeOut); }

std::wstring MenuDashboardMessageSender::FailureText(int reason) const {
  const std::string& nick = m_Outgoing.recipient;
  if (reason == kReasonTimeOut) return dash_text::Translated("&TimeOut&");
  if (reason == kReasonNoUser) return dash_text::WithNick("&Dashboard_Message_NonExistentNick&", nick);
  if (reason == kReasonInGame) return dash_text::WithNick("&Dashboard_PlayerAlreadyInSession&", nick);
  const std::wstring generic = dash_text::Translated("&DashboardDlg_SendMessageError_Info&");
  DashboardModule* dashboard = dash_text::Module();
  if (!dashboard) return generic;
  const int type = m_Outgoing.type;
  if (type == 5) return dash_text::Translated("&DashboardDlg_CantInviteToGame_Info&");
  if (type == 6 || type == 7) {
    const bool gone = g_pTools && !g_pTools->DoesInviterGameExist(m_Outgoing.recipientIdLow, m_Outgoing.recipientIdHigh);
    return gone ? dash_text::Translated("&NetMsg_ServerHasBeenClosed&") : generic;
  }
  if (type != 2 && type != 3 && type != 4 && type != 9 && type != 10) return generic;
  const bool onList = SenderOnList(dashboard->GetUserState(m_Outgoing.recipientIdLow, m_Outgoing.recipientIdHigh, nick));
  if ((type == 2 || type == 3) && onList) return dash_text::WithNick("&Dashboard_PlayerIsYourFriend&", nick);
  if (type != 2 && !onList) return dash_text::WithNick("&Dashboard_PlayerIsNotOnYourFriendList&", nick);
  return generic;
}

void MenuDashboardMessageSender::OnSendFailed(int reason) {
  const char* title = reason == kReasonInGame ? "&Dashboard_CantInviteToGame&" : "&DashboardDlg_SendMessageError_Title&";
  ShowYesNoDialogExplicit(kDlgSendError, YesNo::kOneButton, dash_text::Translated(title), FailureText(reason),
                          std::wstring(), std::wstring(), "", std::wstring(), false);
}

void MenuDashboardMessageSender::OnProgressDialogCheck(int typeCode) {
  if (typeCode == kProgressSend) ResolveRecipient();
}

void MenuDashboardMessageSender::OnProgressDialogCancel(int typeCode) {
  if (typeCode != kProgressSend) return UIDashboardScreen::OnProgressDialogCancel(typeCode);
  HideProgressDialog(true);
  OnSendCancelled();
}

void MenuDashboardMessageSender::OnProgressDialogTimeOut(int typeCode) {
  if (typeCode != kProgressSend) return UIDashboardScreen::OnProgressDialogTimeOut(typeCode);
  HideProgressDialog(true);
  OnSendTimeOut();
}

void MenuDashboardMessageSender::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIDashboardScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgSendError) OnErrorAcknowledged();
}
