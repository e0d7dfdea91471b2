#pragma once
// The dashboard's inbox and the page a message is written on. The inbox
// lists what the dashboard module received (sender and kind per row) and
// opens, deletes or starts a message; the compose page takes a prepared
// outgoing message (or a blank one), lets the player type the recipient and
// the text, and sends it.

#include <cstdint>
#include <memory>

#include "ui/Menus/Dashboard/MenuDashboardMessageSender.h"

class IUIImage;
class IUIText;
class UIButton;
class UIDataVoid;
class UIEditBox;
class UIListBox;
class UIOptionTextSelect;

class MenuDashboardMessages : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220A3;
  static constexpr int kDlgConfirmDelete = 1;
  static CRTTIGameScript<MenuDashboardMessages> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardMessages() override;

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  virtual void Fill();
  virtual void ReadSelected();
  virtual void NewMessage();
  virtual void DeleteSelected();
  virtual void DeleteConfirmed();
  virtual void UpdateButtons();

  // The message of the selected row; null without one.
  DashboardMessage* GetSelectedMessage() const;
  // A row's text: "[nick] (kind) ".
  static std::wstring RowText(const DashboardMessage& message);

 private:
  UIListBox* m_pList = nullptr;
  UIButton* m_pRead = nullptr;
  UIButton* m_pNew = nullptr;
  UIButton* m_pDelete = nullptr;
  bool m_bPreselect = false;
  uint64_t m_nPreselectedId = 0;
  // What this page hands to the pages it opens; they copy what they need.
  std::unique_ptr<UIDataVoid> m_pHolder;
  std::unique_ptr<DashboardOutgoingMessage> m_pNewMessage;
};

class MenuDashboardMessageCompose : public MenuDashboardMessageSender {
 public:
  static constexpr int kClassId = 0x220A7;
  static constexpr int kRecipientMaxChars = 15, kMessageMaxChars = 160;
  // The reason an edit ends with when its page goes away.
  static constexpr int kEndHidden = 6;
  static CRTTIGameScript<MenuDashboardMessageCompose> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The characters a recipient's nick may be typed with.
  static const std::string& RecipientChars();

  using MenuDashboardMessageSender::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnSent() override;

  virtual void SendComposed();
  bool IsFreeForm() const { return m_bFreeForm; }

 private:
  IUIText* m_pTitle = nullptr;
  IUIImage* m_pTitleBackground = nullptr;
  UIOptionTextSelect* m_pType = nullptr;
  UIEditBox* m_pRecipient = nullptr;
  UIEditBox* m_pMessage = nullptr;
  UIButton* m_pSend = nullptr;
  bool m_bFreeForm = false;
};
