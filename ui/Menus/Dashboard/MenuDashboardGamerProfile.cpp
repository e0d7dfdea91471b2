#include "ui/Menus/Dashboard/MenuDashboardGamerProfile.h"

#include <cstring>
#include <vector>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Menus/Dashboard/DashboardTextTables.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardGamerProfile> MenuDashboardGamerProfile::s_RTTI(
    "MenuDashboardGamerProfile", MenuDashboardGamerProfile::kClassId, &NoRTTIFields, &MenuDashboardMessageSender::s_RTTI);
const CRTTIVoidMethod g_MenuDashboardGamerProfileUpdateDataMethod(
    &MenuDashboardGamerProfile::s_RTTI, "UpdateData",
    &ScriptMethod<MenuDashboardGamerProfile, &MenuDashboardGamerProfile::UpdateData>);

namespace {

using YesNo = MenuYesNoDialogInfo;

// The friend list as the service has it now; empty when it does not answer.
std::vector<engine::live::Friend> GamerFriends() {
  std::vector<engine::live::Friend> records;
  if (!g_pTools) return records;
  int count = 0;
  int answer = g_pTools->GetFriendList(nullptr, count);
  if (answer == engine::live::kFriendsNeedBuffer && count > 0) {
    records.resize(static_cast<size_t>(count));
    answer = g_pTools->GetFriendList(records.data(), count);
  }
  if (answer != engine::live::kFriendsDone) return {};
  records.resize(std::min(records.size(), static_cast<size_t>(std::max(count, 0))));
  return records;
}

}  // namespace

MenuDashboardGamerProfile::~MenuDashboardGamerProfile() = default;

MenuDashboardGamerProfile::FriendAction MenuDashboardGamerProfile::FriendActionOf(int state) {
  switch (state) {
    case 1: return {"&DashboardGamerProfile_CancelFriendReq&", 10};
    case 2: return {"&DashboardGamerProfile_ReplyFriendReq&", 0};
    case 3: return {"&DashboardGamerProfile_RemoveFriend&", 9};
    default: return {"&DashboardGamerProfile_SendFriendRequest&", 2};
  }
}

std::pair<const char*, const char*> MenuDashboardGamerProfile::InviteRefusalKeys(int reason) {
  switch (reason) {
    case 1: return {"&DashboardDlg_CantInviteNoPrvSlots_T&", "&DashboardDlg_CantInviteNoPrvSlots_I&"};
    case 2: return {"&DashboardDlg_CantInviteNoFreePrvSlots_T&", "&DashboardDlg_CantInviteNoFreePrvSlots_I&"};
    case 3: return {"&DashboardDlg_CantInviteNoHost_T&", "&DashboardDlg_CantInviteNoHost_I&"};
    case 4: return {"&DashboardDlg_CantInviteNoSessionData_T&", "&DashboardDlg_CantInviteNoSessionData_I&"};
    default: return {"&DashboardDlg_CantInviteToGame_Title&", "&DashboardDlg_CantInviteToGame_Info&"};
  }
}

std::wstring MenuDashboardGamerProfile::BuildInfo(bool ok, int32_t first, uint32_t second) {
  const qrv::wstring firstText = ok ? qrv::wstring(std::to_wstring(first).c_str()) : qrv::wstring(L"?");
  const qrv::wstring secondText = ok ? FormatMoney(static_cast<float>(second)) : qrv::wstring(L"?");
  const qrv::wstring table(GetDashboardStatisticsTemplate().c_str());
  return std::wstring(ReplaceTextArgument(ReplaceTextArgument(table, firstText), secondText).c_str());
}

void MenuDashboardGamerProfile::OnInit() {
  MenuDashboardMessageSender::OnInit();
  m_pTitle = dynamic_cast<IUIText*>(FindElement("T_Title", true));
  m_pNickHtml = dynamic_cast<IUIHtml*>(FindElement("H_Nick", true));
  m_pInfo = dynamic_cast<IUIHtml*>(FindElement("H_Info", true));
  m_pSendMessage = dynamic_cast<UIButton*>(FindElement("B_SendMessage", true));
  m_pFriend = dynamic_cast<UIButton*>(FindElement("B_AddRemoveFriend", true));
  m_pInvite = dynamic_cast<UIButton*>(FindElement("B_InviteGame", true));
  m_pOk = dynamic_cast<UIButton*>(FindElement("B_Ok", true));
}

void MenuDashboardGamerProfile::Show(void* data) {
  MenuDashboardMessageSender::Show(data);
  // Without a text argument the page keeps the player it showed last.
  if (const auto* nick = dynamic_cast<UIDataString*>(static_cast<IUIData*>(data))) m_Nick = nick->m_Value.c_str();
  StartFetch();
  DashboardModule* dashboard = dash_text::Module();
  const bool returning = dashboard && dashboard->GetTransitionKind() == DashboardModule::kTransitionPop;
  if (!returning) FocusOk();
}

void MenuDashboardGamerProfile::HideScreen(bool immediate) {
  MenuDashboardMessageSender::HideScreen(immediate);
  StopFetch();
}

void MenuDashboardGamerProfile::FocusOk() {
  if (m_pOk) m_pOk->SetFocus(true);
}

void MenuDashboardGamerProfile::StartFetch() {
  Display(false);
  DisableCallMethod(&g_MenuDashboardGamerProfileUpdateDataMethod);
  CallMethodEvery(&g_MenuDashboardGamerProfileUpdateDataMethod, kFetchSeconds, kFetchSeconds);
  Fetch(true);
  UpdateData();
}

void MenuDashboardGamerProfile::StopFetch() {
  DisableCallMethod(&g_MenuDashboardGamerProfileUpdateDataMethod);
  FocusOk();
}

int MenuDashboardGamerProfile::Fetch(bool start) {
  if (!g_pTools) return engine::live::kFetchFailed;
  const int status = g_pTools->FetchUserProfile(m_Nick.c_str(), m_Record, kFetchTimeOutMs, start);
  if (status != engine::live::kFetchDone) return status;
  for (const engine::live::Friend& entry : GamerFriends()) {
    if (entry.name == m_Nick) m_Record.state = entry.state;
  }
  return status;
}

void MenuDashboardGamerProfile::UpdateData() {
  const int status = Fetch(false);
  if (status == engine::live::kFetchWaiting) return;
  Display(status == engine::live::kFetchDone);
  StopFetch();
}

void MenuDashboardGamerProfile::Display(bool ok) {
  if (ok && m_pFriend && m_Record.state >= 0 && m_Record.state <= 5) {
    m_pFriend->SetText(FriendActionOf(m_Record.state).key);
    m_pFriend->SetEnable(true);
  } else if (!ok && m_pFriend) {
    m_pFriend->SetText("&DashboardGamerProfile_SendFriendRequest&");
    m_pFriend->SetEnable(false);
  }
  const auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (m_pInvite) m_pInvite->SetEnable(ok && game && game->IsInviteAllowed());
  if (m_pTitle) m_pTitle->SetTextExplicit(dash_text::WithNick("&DashboardGamerProfile_PlayerProfile&", m_Nick).c_str());
  if (m_pNickHtml) m_pNickHtml->SetSourceString(("<p align=\"center\"><outline>" + m_Nick + "</outline></p>").c_str());
  if (m_pInfo) {
    const std::wstring info = BuildInfo(ok, m_Record.firstStatistic, m_Record.secondStatistic);
    m_pInfo->SetSourceString(dash_text::Narrow(info).c_str());
  }
}

void MenuDashboardGamerProfile::OpenCompose(const DashboardOutgoingMessage& message) {
  m_pComposed = std::make_unique<DashboardOutgoingMessage>(message);
  m_pHolder = std::make_unique<UIDataVoid>(m_pComposed.get(), false);
  PushDashboardScreen(DashboardScreenIds::kMessageCompose, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardGamerProfile::DoFriendAction() {
  DashboardOutgoingMessage message = DashboardOutgoingMessage::OfType(FriendActionOf(m_Record.state).type);
  message.recipient = m_Nick;
  if ((message.type >= 2 && message.type <= 7) || message.type == 10) {
    m_Outgoing = message;
    Send();
    return;
  }
  OpenCompose(message);
}

void MenuDashboardGamerProfile::Invite() {
  const int reason = g_pTools ? g_pTools->GetInviteAvailability(0) : engine::live::kInviteNoHost;
  if (reason == engine::live::kInviteAllowed) {
    m_Outgoing = DashboardOutgoingMessage::OfType(5);
    m_Outgoing.recipient = m_Nick;
    Send();
    return;
  }
  const auto [title, text] = InviteRefusalKeys(reason);
  ShowYesNoDialog(kDlgInviteRefused, YesNo::kOneButton, title, text);
}

void MenuDashboardGamerProfile::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_pOk) {
    GoBack();
  } else if (button == m_pSendMessage) {
    DashboardOutgoingMessage message = DashboardOutgoingMessage::OfType(1);
    message.recipient = m_Nick;
    OpenCompose(message);
  } else if (button == m_pFriend) {
    DoFriendAction();
  } else if (button == m_pInvite) {
    Invite();
  } else {
    MenuDashboardMessageSender::OnButtonPressed(button, parameter);
  }
}

void MenuDashboardGamerProfile::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuDashboardMessageSender::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgFriendAction) DoFriendAction();
}

void MenuDashboardGamerProfile::OnSent() {
  const bool invite = m_Outgoing.type == 5;
  MenuDashboardMessageSender::OnSent();
  FocusOk();
  StartFetch();
  if (invite) GoBack();
}

void MenuDashboardGamerProfile::OnSendFailed(int reason) {
  MenuDashboardMessageSender::OnSendFailed(reason);
  FocusOk();
  StartFetch();
}
