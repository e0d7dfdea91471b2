#pragma once
// The player's friends and friend requests as the online service lists
// them (open one's page, add one through the compose page, remove one), and
// the local profiles of this machine (open one's page).

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Menus/Dashboard/MenuDashboardMessageSender.h"

class UIButton;
class UIDataString;
class UIDataULongLong;
class UIDataVoid;
class UIListBox;

class MenuDashboardFriends : public MenuDashboardMessageSender {
 public:
  static constexpr int kClassId = 0x220A4;
  static constexpr int kDlgConfirmRemove = 1;
  static CRTTIGameScript<MenuDashboardFriends> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardFriends() override;

  using MenuDashboardMessageSender::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnSent() override;

  virtual void Refresh(uint64_t selectId);
  virtual void ShowFriend();
  virtual void AddFriend();
  virtual void RemoveFriend();
  // The nick of the selected row; empty without one.
  std::string GetSelectedNick() const;
  // A row's text: the bare nick for a friend, else the nick and the state.
  static std::wstring RowText(const std::string& nick, int state);

 private:
  void UpdateButtons();

  UIListBox* m_pList = nullptr;
  UIButton* m_pShow = nullptr;
  UIButton* m_pAdd = nullptr;
  UIButton* m_pRemove = nullptr;
  std::unique_ptr<UIDataString> m_pNickHolder;
  std::unique_ptr<UIDataVoid> m_pHolder;
  std::unique_ptr<DashboardOutgoingMessage> m_pComposed;
};

class MenuDashboardPlayers : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x220A5;
  static CRTTIGameScript<MenuDashboardPlayers> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardPlayers() override;

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnKeyEnter() override { OpenSelected(); }

  virtual void Fill(const std::string& selectNick);
  virtual void OpenSelected();

 private:
  UIListBox* m_pList = nullptr;
  std::unique_ptr<UIDataULongLong> m_pHolder;
};
