#pragma once
// One received message on show: who sent it and what it says, and, for a
// friend request or a game invite, its accept and decline buttons with a
// status line that tells whether it can still be answered.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Menus/Dashboard/MenuDashboardMessageSender.h"

class IUIHtml;
class IUIText;
class UIButton;
class UIDataVoid;

class MenuDashboardMessage : public MenuDashboardMessageSender {
 public:
  static constexpr int kClassId = 0x220A6;
  static CRTTIGameScript<MenuDashboardMessage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardMessage() override;

  using MenuDashboardMessageSender::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void GoBack() override;
  void OnSent() override;

  virtual void UpdateStatus();
  virtual void Reply();
  virtual void Answer(int type);
  // The answer types of a kind: accept 3 / 6, decline 4 / 7, else 0.
  static int AcceptType(int kind);
  static int DeclineType(int kind);
  // The message's text as the HTML view shows it.
  static std::string BuildHtml(const std::string& sender, const std::wstring& text);

  // The shown message; null when it is gone from the module's list.
  DashboardMessage* GetMessage() const;

 private:
  DashboardOutgoingMessage MakeAnswer(int type) const;

  bool m_bHasMessage = false;
  uint32_t m_nIdLow = 0, m_nIdHigh = 0;
  IUIText* m_pTitle = nullptr;
  IUIHtml* m_pHtml = nullptr;
  IUIText* m_pStatus = nullptr;
  UIButton* m_pReply = nullptr;
  UIButton* m_pAccept = nullptr;
  UIButton* m_pDecline = nullptr;
  std::unique_ptr<UIDataVoid> m_pHolder;
  std::unique_ptr<DashboardOutgoingMessage> m_pComposed;
};
