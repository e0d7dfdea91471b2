#pragma once
// Where the player chooses LAN or online play. Online play needs a profile
// signed in online, the platform's multiplayer privilege and no rating or
// chat restriction; each refusal is explained in a dialog, a sign-in made
// from its dialog runs the check again, and the way ends on the online menu.
// The same sign-in check serves the leaderboards. The race game's own screen
// derives from it and takes "BtnLan".

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class UIButton;

class MenuMultiplayer : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<MenuMultiplayer> s_RTTI;
  static constexpr int kClassId = 0x22042;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Pending checks.
  static constexpr int kCheckNone = 0, kCheckOnline = 5, kCheckLeaderboards = 8;
  // Dialog type codes.
  static constexpr int kDlgSignInNeeded = 6667, kDlgNoPrivilege = 38, kDlgRatingRestriction = 39;
  static constexpr int kDlgChatRestriction = 40;
  static constexpr float kClearCheckDelay = 1.1f;
  static constexpr const char* kOnlineMenuLayout = "MenuMpl.xui";

  // Own operations, in slot order.
  virtual bool EnterOnline(bool checkSignIn);
  virtual void OnEnterOnlineHook() {}
  virtual void GoToOnlineMenu();
  virtual void ClearSignInUserStateChanged() { m_bSignInUserChanged = false; }
  virtual bool CheckSignedInFor(int type);
  virtual void SetPendingCheck(int type);
  virtual bool IsSignInChangedFor(int type) const;
  virtual void RerunCheck(int type);
  virtual void ClearCurrentCheckLoginMode() { SetPendingCheck(kCheckNone); }
  virtual bool CheckMultiplayerPrivilege();
  virtual bool CheckRestrictions(bool checkChat);
  virtual bool CheckRatingRestriction();
  virtual bool CheckChatRestriction();
  virtual void ShowNoPrivilegeDialog();
  virtual void ShowRatingRestrictionDialog();
  virtual void ShowChatRestrictionDialog();

  // The framework's.
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  virtual void ShowSignInUI(bool online);
  // Sign-in notices: the platform's signed-in user changed.
  virtual bool HandlesSignInChange(bool changed) const { return changed && m_nPendingCheck == kCheckOnline; }
  virtual void OnSignInChange();
  // The main menu module's notice to its current screen.
  virtual void OnMenuModuleSignInNotice();

  // The player counts as signed in online only with a profile name too.
  static bool IsSignedInOnline();

  int m_nPendingCheck = kCheckNone;
  bool m_bRerun = false;
  bool m_bContinueAfterSignIn = false;
  // The platform's signed-in user changed since the screen last looked.
  bool m_bSignInUserChanged = false;
};

extern const CRTTIVoidMethod g_MenuMultiplayerClearSignInUserStateChangedMethod;
extern const CRTTIVoidMethod g_MenuMultiplayerClearCurrentCheckLoginModeMethod;
