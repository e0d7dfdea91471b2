#pragma once
// The base of every dashboard page that sends something to another player
// (compose, message, gamer profile, friends): it holds one outgoing message,
// finds the recipient's id from the nick when it has none, sends it with
// the service call of its kind under a progress dialog, and tells a failure
// with the text that fits the reason, the kind and where the recipient
// stands on the friend list.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

class DashboardModule;
struct DashboardMessage;

// A message on its way out; copied whole between pages.
struct DashboardOutgoingMessage {
  int type = 0;
  std::string recipient;
  uint32_t recipientIdLow = 0;
  uint32_t recipientIdHigh = 0;
  std::wstring body;
  std::string progressKey;
  // The received message this one answers, by its id: the module's list
  // may move its records while the message is on its way.
  bool answers = false;
  uint32_t answersIdLow = 0;
  uint32_t answersIdHigh = 0;

  // A message of a kind, with the kind's progress key.
  static DashboardOutgoingMessage OfType(int type);
  bool HasRecipientId() const { return recipientIdLow != 0 || recipientIdHigh != 0; }
  void Answer(const DashboardMessage& message);
};

// Texts the dashboard's message pages share.
namespace dash_text {
std::wstring Translated(const char* key);
// The translation with its first "%s" replaced by the nick.
std::wstring WithNick(const char* key, const std::string& nick);
std::wstring Wide(const std::string& narrow);
std::string Narrow(const std::wstring& wide);
DashboardModule* Module();
}  // namespace dash_text

class MenuDashboardMessageSender : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220A8;
  static constexpr int kProgressSend = 1;
  static constexpr int kDlgWrongData = 1, kDlgSendError = 2;
  static constexpr int kReasonGeneric = 0, kReasonTimeOut = 1, kReasonNoUser = 2, kReasonInGame = 3;
  static constexpr int kLookupTimeOutMs = 10000;
  static constexpr float kCheckSeconds = 0.2f, kTimeOutSeconds = 20.0f, kUpdateSeconds = 0.3f, kCheckDelay = 2.0f;
  static CRTTIGameScript<MenuDashboardMessageSender> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using UIDashboardScreen::Show;
  void Show(void* data) override;

  virtual void Send();
  virtual void ResolveRecipient();
  virtual void SendTo(uint32_t idLow, uint32_t idHigh);
  virtual void OnSendCancelled();
  virtual void OnSendTimeOut();
  virtual void OnSent();
  virtual void OnSendFailed(int reason);
  virtual void OnErrorAcknowledged() {}

  void OnProgressDialogCheck(int typeCode) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  DashboardOutgoingMessage& GetOutgoing() { return m_Outgoing; }
  const DashboardOutgoingMessage& GetOutgoing() const { return m_Outgoing; }
  // The failure text for a reason, as the error dialog shows it.
  std::wstring FailureText(int reason) const;

 protected:
  // The service call of the outgoing kind; 0 sent.
  int CallService() const;

  DashboardOutgoingMessage m_Outgoing;
};
