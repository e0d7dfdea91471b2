#pragma once
// The race game's main menu: the first screen the player can use and the one
// every front-end screen returns to. On the framework's main menu it routes
// its own buttons, shows the version line, tells a network error left from
// the last game once, moves a running custom tournament on, takes an
// invitation through its progress dialog and keeps one button focused.

#include <string>

#include "ui/Menus/MenuMain.h"

class IUIData;
class IUIText;

class KelvoMainMenu : public MenuMain {
 public:
  static constexpr int kClassId = 0x2808A;
  static CRTTIGameScript<KelvoMainMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDlgNotice = 63;
  static constexpr int kDlgNetworkError = 88;
  static constexpr int kDlgInvitation = 93;
  static constexpr int kProgressMpFromSp = 37;
  static constexpr int kNoNetworkError = -1;
  static constexpr float kInvitationCheckSeconds = 0.2f, kInvitationTimeOutSeconds = 10.0f;

  using MenuMain::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnPostUpdate() override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnProgressDialogTimeOut(int typeCode) override;
  void OnProgressDialogCancel(int typeCode) override;
  void OnAllDialogsClosing() override;
  bool HintButtonsCanFocus() const override { return !m_bSignInDashboardShown; }
  void ShowProfileDashboard() override { m_bSignInDashboardShown = true; }
  void OnProfileDashboardClosed() override;
  // The buttons' exit: the logo's entrance plays again first.
  void PlayButtonsTransOut(bool full) override;

  // Script method: the current race from the menus, loaded at once.
  virtual void LoadLevel();
  // The selected race from the front end, as every screen that starts a
  // single-player race starts it: through the race intro cutscene (its films,
  // the fade) when the menus have it, else straight into the level load.
  static void StartSelectedRace();
  // The level load of the selected race with the track number given.
  static void LoadSelectedRace(int trackNumber);
  virtual void EnsureButtonFocus();
  void RefreshUnlockQuadsButton(bool allowed);

  UIButton* m_pDlcButton = nullptr;
  UIButton* m_pSinglePlayerButton = nullptr;
  // The framework's own main menu, for a developer's configuration.
  UIButton* m_pFrameworkButton = nullptr;
  UIButton* m_pMultiplayerIdButton = nullptr;
  UIButton* m_pLeaderboardsButton = nullptr;
  UIButton* m_pAchievementsIdButton = nullptr;
  UIButton* m_pOptionsButton = nullptr;
  UIButton* m_pQuickEventButton = nullptr;
  UIButton* m_pTimeAttackButton = nullptr;
  UIButton* m_pUnlockQuadsButton = nullptr;
  UIButton* m_pQuitButton = nullptr;
  UIButton* m_pLivePartyButton = nullptr;
  IUIText* m_pVersionIdText = nullptr;
  int m_nNoticeDialog = 0;
  int m_nNoticeValue = 0;
  std::string m_sNoticeKey;
  bool m_bInvitationWanted = false;
  bool m_bSignInDashboardShown = false;

 private:
  void RefreshButtons();
  void ShowLastNetworkError();
  void AdvanceCustomTournamentOnShow();
  // False, with the data dropped, while the target's layout is not there.
  bool SwitchToScreen(int id, const char* layout, IUIData* data);
  void UnlockAllQuads();
  void CancelInvitation();
};

extern const CRTTIVoidMethod g_KelvoMainMenuLoadLevelMethod;
