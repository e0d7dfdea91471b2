/*
 * Shows one received message and lets the player reply to it, accept it or decline it. Show keeps
 * the message's id rather than its pointer, and GetMessage looks it up again for each later use.
 * UpdateStatus turns the message's kind and the sender's current state into a status text and
 * button states, and runs again after a send. Answers to requests go out directly through the
 * sender base class, while a free reply opens the compose page with a prefilled message owned by
 * this page.
 */
#include "ui/Menus/Dashboard/MenuDashboardMessage.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDashboardMessage> MenuDashboardMessage::s_RTTI("MenuDashboardMessage", MenuDashboardMessage::kClassId,
                                                                   &NoRTTIFields, &MenuDashboardMessageSender::s_RTTI);

namespace {

// These are the kinds for which AcceptType and DeclineType give a non-zero answer: 2 is a friend
// request and 5 a game invitation. A new answerable kind has to be added in all three places.
bool MsgViewAnswerable(int kind) { return kind == 2 || kind == 5; }

void MsgViewEnable(UIButton* button, bool enabled) {
  if (button) button->SetEnable(enabled);
}

}  // namespace

MenuDashboardMessage::~MenuDashboardMessage() = default;

void MenuDashboardMessage::OnInit() {
  MenuDashboardMessageSender::OnInit();
  m_pTitle = dynamic_cast<IUIText*>(FindElement("T_Title", true));
  m_pHtml = dynamic_cast<IUIHtml*>(FindElement("H_Message", true));
  m_pStatus = dynamic_cast<IUIText*>(FindElement("T_Status", true));
  m_pReply = dynamic_cast<UIButton*>(FindElement("B_Reply", true));
  m_pAccept = dynamic_cast<UIButton*>(FindElement("B_Accept", true));
  m_pDecline = dynamic_cast<UIButton*>(FindElement("B_Decline", true));
  for (UIButton* button : {m_pReply, m_pAccept, m_pDecline}) SetControlStateFlag(button, true);
}

// Returns null when the page was shown without a message or when the module no longer finds the
// id, so callers test the result each time.
DashboardMessage* MenuDashboardMessage::GetMessage() const {
  DashboardModule* dashboard = dash_text::Module();
  return m_bHasMessage && dashboard ? dashboard->FindMessage(m_nIdLow, m_nIdHigh) : nullptr;
}

std::string MenuDashboardMessage::BuildHtml(const std::string& sender, const std::wstring& text) {
  const std::wstring html = L"<outline><font color=\"white\"><p align=\"center\">" +
                            dash_text::Translated("&MenuDashboardMessage_From&") + L" " + dash_text::Wide(sender) +
                            L"</p></font><p><font color=\"yellow\">" + text + L"</font></p></outline>";
  return dash_text::Narrow(html);
}

void MenuDashboardMessage::Show(void* data) {
  MenuDashboardMessageSender::Show(data);
  const auto* holder = dynamic_cast<UIDataVoid*>(static_cast<IUIData*>(data));
  // The holder carries an untyped pointer, so this cast is unchecked: whoever opens the page must
  // put a DashboardMessage in it.
  const auto* given = holder ? static_cast<const DashboardMessage*>(holder->m_pData) : nullptr;
  m_bHasMessage = given != nullptr;
  // With nothing given, the old texts stay as they are, and the buttons find no message to act on.
  if (!given) return;
  // The id must be stored before UpdateStatus, which reaches the message through GetMessage.
  m_nIdLow = given->IdLow();
  m_nIdHigh = given->IdHigh();
  const char* titleKey = DashboardModule::GetMessageKindTitleKey(given->Type());
  // A kind without a title of its own returns an empty key and gets the general title.
  if (m_pTitle) m_pTitle->SetText(*titleKey ? titleKey : "&DashboardMessage_Title&");
  UpdateStatus();
  // A page without a focused control would leave the keys to nothing.
  if (m_pReply) m_pReply->SetFocus(true);
  if (m_pHtml) m_pHtml->SetSourceString(BuildHtml(given->Sender(), given->Text()).c_str());
  DashboardModule* dashboard = dash_text::Module();
  if (dashboard) dashboard->MarkMessageRead(dashboard->FindMessage(m_nIdLow, m_nIdHigh));
}

void MenuDashboardMessage::UpdateStatus() {
  const DashboardMessage* message = GetMessage();
  if (!message) return;
  const int kind = message->Type();
  if (!MsgViewAnswerable(kind)) {
    // Other kinds cannot be accepted or declined, so both buttons are hidden as well as disabled.
    for (UIButton* button : {m_pAccept, m_pDecline}) {
      if (button) button->Hide(), button->SetEnable(false);
    }
    if (m_pStatus) m_pStatus->SetTextExplicit(L"");
    return;
  }
  const std::string sender = message->Sender();
  const bool open = !message->IsReplied();
  std::wstring status;
  // A message already replied to starts out disabled; the checks below can also disable an open
  // one but do not enable a replied one.
  bool enabled = open;
  DashboardModule* dashboard = dash_text::Module();
  if (kind == 5) {
    // An invitation expires when the inviter's game is gone. Without the tools this cannot be
    // checked, and the invitation is treated as still valid.
    if (g_pTools && !g_pTools->DoesInviterGameExist(message->SenderIdLow(), message->SenderIdHigh())) {
      status = dash_text::Translated("(&Dashboard_Message_Expired&)");
      enabled = false;
    } else {
      status = dash_text::WithNick("&Dashboard_PlayerWantsToPlayGame&", sender);
      if (!open) status += dash_text::Translated("\n(&Dashboard_Message_Replied&)");
    }
  } else if (dashboard) {
    // State 2 leaves the request open for an answer and 3 means the two are already friends. The
    // remaining values from 0 to 5 (0, 1, 4 and 5) count as expired. A value outside that range
    // gives an empty status and leaves the buttons to the replied flag.
    const int state = dashboard->GetUserState(message->SenderIdLow(), message->SenderIdHigh(), sender);
    if (state == 2) {
      status = dash_text::WithNick("&Dashboard_PlayerWantsToBeYourFriend&", sender);
    } else if (state == 3) {
      status = dash_text::WithNick("&Dashboard_PlayerIsYourFriend&", sender);
      enabled = false;
    } else if (state >= 0 && state <= 5) {
      status = dash_text::Translated("(&Dashboard_Message_Expired&)");
      enabled = false;
    }
  }
  for (UIButton* button : {m_pAccept, m_pDecline}) {
    // An earlier message of another kind may have hidden the buttons, so they are shown again even
    // when they end up disabled.
    if (button) button->Show();
    MsgViewEnable(button, enabled);
  }
  if (m_pStatus) m_pStatus->SetTextExplicit(status.c_str());
}

// A friend request (2) is accepted with type 3 and declined with 4; an invitation (5) with 6 and
// 7. Other kinds give 0.
int MenuDashboardMessage::AcceptType(int kind) { return kind == 2 ? 3 : kind == 5 ? 6 : 0; }

int MenuDashboardMessage::DeclineType(int kind) { return kind == 2 ? 4 : kind == 5 ? 7 : 0; }

// If the message is gone, the answer carries just its type, with no recipient or quoted text from
// here.
DashboardOutgoingMessage MenuDashboardMessage::MakeAnswer(int type) const {
  DashboardOutgoingMessage answer = DashboardOutgoingMessage::OfType(type);
  if (const DashboardMessage* message = GetMessage()) {
    answer.recipient = message->Sender();
    answer.body = dash_text::Translated("&DashboardMessage_ReplyPrefix&") + L" " + message->Text();
  }
  return answer;
}

void MenuDashboardMessage::Reply() {
  if (!GetMessage()) return;
  // Both the composed message and its holder are members, since the compose page receives pointers
  // to them and outlasts this call.
  m_pComposed = std::make_unique<DashboardOutgoingMessage>(MakeAnswer(1));
  m_pHolder = std::make_unique<UIDataVoid>(m_pComposed.get(), false);
  PushDashboardScreen(DashboardScreenIds::kMessageCompose, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardMessage::Answer(int type) {
  const DashboardMessage* message = GetMessage();
  if (!message) return;
  DashboardOutgoingMessage answer = MakeAnswer(type);
  answer.Answer(*message);
  // Types 2 to 7 need no text from the player and are sent at once, so declining a friend request
  // sends type 4 from this page. Anything else goes to the compose page to be written.
  if (type >= 2 && type <= 7) {
    m_Outgoing = answer;
    Send();
    return;
  }
  m_pComposed = std::make_unique<DashboardOutgoingMessage>(answer);
  m_pHolder = std::make_unique<UIDataVoid>(m_pComposed.get(), false);
  PushDashboardScreen(DashboardScreenIds::kMessageCompose, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardMessage::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  const DashboardMessage* message = GetMessage();
  // Kind 0 stands for no message; Answer then returns before it uses the type.
  const int kind = message ? message->Type() : 0;
  if (button == m_pReply) {
    Reply();
  } else if (button == m_pAccept) {
    Answer(AcceptType(kind));
  } else if (button == m_pDecline) {
    Answer(DeclineType(kind));
  } else {
    MenuDashboardMessageSender::OnButtonPressed(button, parameter);
  }
}

void MenuDashboardMessage::GoBack() {
  // The previous page gets the message that was open, or a holder with a null pointer if it can no
  // longer be found. The holder is a member so that it is still there when that page reads it.
  m_pHolder = std::make_unique<UIDataVoid>(GetMessage(), false);
  PopDashboardScreen(-1, static_cast<IUIData*>(m_pHolder.get()));
}

void MenuDashboardMessage::OnSent() {
  MenuDashboardMessageSender::OnSent();
  // Sending can change whether the message counts as replied, so the status text and buttons are
  // worked out again.
  UpdateStatus();
}
