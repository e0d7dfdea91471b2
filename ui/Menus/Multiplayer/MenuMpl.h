#pragma once
// The online multiplayer menu: besides its navigation buttons it offers
// sending invitations to friends and the invitations received, both kept in
// step with the platform every 0.1 s while shown, marks the character
// upgrades button when new upgrades are open and shows the progress news
// that waits. The race game's online menu derives from it and binds the
// received-invitations button.

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Menus/Multiplayer/MenuMplPaths.h"

class UIButton;

// The multiplayer character-upgrade manager, found by class name.
class IMultiplayerUpgradeManager {
 public:
  static constexpr const char* kClassName = "MultiplayerUpgradeManager";
  virtual ~IMultiplayerUpgradeManager() = default;
  virtual void UpdateUnlockedUpgrades(bool reset) = 0;
};

// Null while no such class is built, and while a level runs outside a
// network game (or in one whose network check fails); made on first use and
// kept for the life of the process.
IMultiplayerUpgradeManager* GetUpgradeManager();

class MenuMpl : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<MenuMpl> s_RTTI;
  static constexpr int kClassId = 0x2203D;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDlgProgressNews = 59;
  static constexpr float kInviteButtonsPeriod = 0.1f;
  static constexpr int kSendInvitesKind = 2;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  virtual void SendInvites();
  virtual void ShowReceivedInvites();
  virtual void RefreshUpgradesButton();
  virtual void UpdateSendInvitesButton();
  virtual void UpdateReceiveInvitesButton();
  void CheckNewProgressInfo();

  // A fixed count of received invitations; -1 asks the platform.
  int32_t m_nReceivedInvites = -1;
  UIButton* m_pSendInvitesButton = nullptr;
  UIButton* m_pReceiveInvitesButton = nullptr;
  UIButton* m_pUpgradesButton = nullptr;
};

extern const CRTTIVoidMethod g_MenuMplUpdateSendInvitesButtonMethod;
extern const CRTTIVoidMethod g_MenuMplUpdateReceiveInvitesButtonMethod;
extern const CRTTIVoidMethod g_MenuMplCheckNewProgressInfoMethod;
