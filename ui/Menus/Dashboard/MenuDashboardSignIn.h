#pragma once
// The dashboard's sign-in page: the profiles the engine knows, signing in to
// one (asking its password when it has one), creating and deleting profiles,
// and the automatic sign-in after a profile was just made. The reconnect
// variant lists only the signed-in profile and signs it in again at once.

#include <optional>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"
#include "platform/engine/services/profile_accounts.h"

class IUIGroup;
class UIButton;
class UIListBox;

// Handed over by the creation page to the automatic sign-in.
extern std::string g_DashboardHandOverPassword;
extern bool g_bDashboardAutoSignIn;
extern bool g_bDashboardHandOverRemember;

class MenuDashboardSignIn : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x2209C;
  static constexpr int kDlgDelete = 1, kDlgLoginError = 2, kDlgQuit = 5, kDlgCantConnect = 6, kDlgBadDeletePassword = 7;
  static constexpr int kDlgPassword = 12001, kDlgDeletePassword = 12003;
  static constexpr int kProgressOnline = 1, kProgressLocal = 2;
  static constexpr int kPasswordMaxChars = 15;
  static constexpr float kCheckSeconds = 0.2f, kTimeOutSeconds = 20.0f, kAnimationSeconds = 0.3f;
  static CRTTIGameScript<MenuDashboardSignIn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardSignIn() override;

  virtual void UpdateButtons();
  virtual void SignInSelectedProfile();
  virtual void OpenCreateProfile();
  virtual void DeleteSelectedProfile();
  virtual void AutoSignIn();
  virtual void OnSignedIn();
  virtual void OnLoginErrorClosed() {}

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  IUIElementControl* GetDefaultFocusElement() const override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override { (void)listBox, UpdateButtons(); }
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override { OnBack(); }
  void OnBackKey() override { OnBack(); }
  void GoBack() override { OnBack(); }
  virtual void OnBack();
  bool CanReturnTo() const override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnTransOutEnd() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnPasswordDialogYes(int dialogId, const std::string& password, bool remember) override;
  void OnPasswordDialogCancel(int dialogId) override;
  void OnProgressDialogCheck(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnProgressDialogCancel(int typeCode) override;

  std::string GetSelectedProfileFile() const;
  std::string GetSelectedProfileName(bool keepExtension) const;
  // The first enumerated record of that file name, ignoring case.
  std::optional<engine::accounts::Record> FindProfile(const std::string& file) const;
  bool IsProfileProtected(const std::string& file) const;
  bool IsOnlineProfile(const std::string& file) const;
  std::string GetRememberedPassword(const std::string& file) const;
  void BeginSignIn(const std::string& password, const std::string& file, bool remember, bool askPassword);
  void StartSignIn(const std::string& file, const std::string& password, bool localOnly, bool report);
  void PollSignIn();
  void FinishSignIn(bool localOnly, bool report);
  void ShowLoginError(int state, int detail);
  void FillProfileList(const std::string& preselect);
  void RunDeleteFlow(const std::string& password, const std::string& file, bool askPassword);
  bool CheckProfilePassword(const std::string& file, const std::string& password);
  void RemoveProfile(const std::string& file);
  // The stem the profile store gives the name under "out/save/"; nothing is
  // removed when no safe stem remains.
  static bool RemoveProfileSaveFolder(const std::string& file);
  // The profile file the system user name gives.
  static std::string ProfileFileFromUserName(const char* userName);

  UIListBox* GetProfileList() const { return m_pProfiles; }
  bool IsReturningToMainMenu() const { return m_bReturnToMainMenu; }

 protected:
  void WipePasswords();
  void ReturnToMainMenu();

  UIListBox* m_pProfiles = nullptr;
  UIButton* m_pSignIn = nullptr;
  UIButton* m_pCreateProfile = nullptr;
  UIButton* m_pDeleteProfile = nullptr;
  bool m_bRemember = false;
  std::string m_RememberedPassword;
  std::string m_PendingPassword;
  bool m_bReconnect = false;
  bool m_bReturnToMainMenu = false;
};

class MenuDashboardReconnect : public MenuDashboardSignIn {
 public:
  static constexpr int kClassId = 0x2209D;
  static CRTTIGameScript<MenuDashboardReconnect> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuDashboardReconnect() { m_bReconnect = true; }
  void OnInit() override;
  void Show(void* data) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnPasswordDialogNo(int dialogId) override;
  void OnSignedIn() override;
  void OnLoginErrorClosed() override;

 private:
  void BackToDashboardMain();
  IUIGroup* m_pContent = nullptr;
};
