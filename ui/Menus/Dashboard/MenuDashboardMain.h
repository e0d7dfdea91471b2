#pragma once
// The dashboard's first page once a profile is signed in: the player's name
// and a panel of statistics, and the ways on: edit the profile (online) or
// make it an online one (local), connect to the online service again, sign
// out, close. While shown it asks the engine for the profile's online data
// and shows the name again when the data comes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"

class IUIText;
class UIButton;
class UIDataInt;
class UIDataString;

class MenuDashboardMain : public UIDashboardScreen {
 public:
  static constexpr int kClassId = 0x2209B;
  static constexpr int kDlgSignOut = 1;
  static constexpr int kProgressSignOut = 1;
  static constexpr int kMaxStatistics = 20;
  static constexpr int kProfileDataBytes = 36, kProfileDataNameOffset = 8;
  static constexpr int kDataTimeOutMs = 10000;
  static constexpr float kUpdateSeconds = 0.05f;
  static constexpr float kCheckSeconds = 0.2f, kTimeOutSeconds = 20.0f, kAnimationSeconds = 0.3f;
  static CRTTIGameScript<MenuDashboardMain> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardMain() override;

  virtual void AskSignOut();
  virtual void OpenReconnect();
  virtual void OpenEditProfile();
  virtual void CloseDashboard() { OnBack(); }
  virtual void StartUpdateData();
  virtual void StopUpdates();
  virtual void UpdateData();
  virtual void UpdateStatistics() {}
  virtual void UpdateButtons();
  virtual void UpdatePlayerName();
  virtual void OpenUpgrade();

  using UIDashboardScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  virtual void RefreshDashboard();
  // The page stays when the online sign-in is lost.
  bool StaysOnSignOut() const override { return true; }
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override { GoBack(); }
  void OnBackKey() override { GoBack(); }
  void GoBack() override { OnBack(); }
  virtual void OnBack();
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void OnProgressDialogCheck(int typeCode) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnProgressDialogCancel(int typeCode) override;

  int RequestData(bool start);
  void SignOutProfile();
  void PollSignOut();
  void FinishSignOut();
  // The text the engine put from byte 8 of the profile data, ended by its
  // terminator or by the buffer's end.
  std::string GetProfileDataText() const;

  int GetEntryMode() const { return m_nEntryMode; }
  bool WasBackPressed() const { return m_bBackPressed; }
  bool IsLiveProfile() const { return m_bLiveProfile; }
  bool IsOnlineSignedIn() const { return m_bOnlineSignedIn; }
  const std::vector<IUIText*>& GetStatNames() const { return m_StatNames; }
  const std::vector<IUIText*>& GetStatValues() const { return m_StatValues; }
  const std::string& GetSignedOutName() const { return m_SignedOutName; }
  std::array<uint8_t, kProfileDataBytes>& GetProfileData() { return m_ProfileData; }

 protected:
  std::string m_SignedOutName;
  int m_nEntryMode = 2;
  IUIText* m_pTitle = nullptr;
  IUIText* m_pPlayerName = nullptr;
  std::vector<IUIText*> m_StatNames;
  std::vector<IUIText*> m_StatValues;
  UIButton* m_pConnect = nullptr;
  UIButton* m_pSignOut = nullptr;
  UIButton* m_pOk = nullptr;
  UIButton* m_pEditProfile = nullptr;
  // The ways to the online pages: the inbox, the friends, the local players.
  UIButton* m_pMessages = nullptr;
  UIButton* m_pFriends = nullptr;
  UIButton* m_pPlayers = nullptr;
  std::array<uint8_t, kProfileDataBytes> m_ProfileData{};
  bool m_bLiveProfile = false;
  bool m_bOnlineSignedIn = false;
  bool m_bBackPressed = false;
  // What this page hands to the pages it opens; they only read it.
  std::unique_ptr<UIDataString> m_pStringHolder;
  std::unique_ptr<UIDataInt> m_pIntHolder;
};
