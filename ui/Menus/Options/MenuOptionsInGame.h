#pragma once
// The options hub over a running level: beside the pages, invitations to the
// session (sent through the platform's friends service where it has one,
// else its own invitation interface), the received invitations and the
// profile choice. With no screen to go back to, Back fades into the level.

#include "ui/Menus/Options/MenuOptions.h"

class MenuOptionsInGame : public MenuOptions {
 public:
  static constexpr int kClassId = 0x22078;
  static CRTTIGameScript<MenuOptionsInGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kInviteSentDialog = 63;
  // The platform's invitation interface: the game's own text, its own title.
  static constexpr int kInviteDialogKind = 3;
  static constexpr float kReceiveInvitesPeriod = 0.1f;
  static constexpr float kBackFadeSeconds = 0.2f;

  MenuOptionsInGame();

  using MenuOptions::Show;
  void OnInit() override;
  void InitScreenElements() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;

  virtual void SelectProfile();
  virtual void SendInvites();
  virtual void ReceiveInvites();
  virtual void OnBackFade();
  virtual void UpdateSendInvitesButton();
  virtual void UpdateReceiveInvitesButton();

  UIButton* m_pSendInvitesButton = nullptr;
  UIButton* m_pReceiveInvitesButton = nullptr;
  UIButton* m_pSelectProfileButton = nullptr;
};
