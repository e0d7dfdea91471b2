#pragma once
// The two option hubs: the options (how to play, controls, the settings, the
// credits, the player's profiles) and the settings below them (display,
// audio, brightness, the single-to-multiplayer system). Both fly their
// buttons in and out with their own named frames while the menu background
// brings its logo in or takes it away, and both open from the main menu, a
// paused race or the network in-game menu.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class UIMenuScreen;

// Invites riders to the running network game: where the platform sends
// invitations itself the screen confirms it with a one-button dialog,
// elsewhere the platform's own invitation interface opens. False outside a
// network game or when nothing went out.
bool SendGameInvites(UIMenuScreen* screen);

// What the hubs share: their button group's frames, the background's logo,
// the dashboard's return and the invite buttons they never show.
class KelvoOptionsHubBase : public UIMainMenuScreen {
 public:
  static constexpr int kSwitchMode = 17;
  static constexpr float kDoubleTransInBlockSeconds = 0.1f;

  KelvoOptionsHubBase();

  void OnInit() override;
  void HideScreen(bool immediate) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override { (void)list; }
  void OnProfileDashboardClosed() override;

  void ForceFinishTransOut() override { UIMainMenuScreen::ForceFinishTransOut(); }
  // The frame on every direct child of the button group.
  virtual void PlayButtonsFrame(int frame, double time);
  // Script methods; the invite buttons are dropped at OnInit, so these find
  // nothing to update.
  virtual void UpdateSendInvitesButton();
  virtual void UpdateReceiveInvitesButton();
  void DoubleTransInBlockClbk() { m_bDoubleTransInBlock = false; }

  // The hub was opened from the pause menu (3) or the network in-game menu (4).
  static bool IsInGameMenuMode();
  static int MenuMode();
  // Rumble stops while an in-game hub shows.
  static void BlockForceFeedback();
  // Lifts that block when the hub hands back to the race's menu.
  static void ReleaseForceFeedback();
  // Switches the way both hubs open their targets: inside a race the race stays.
  void SwitchToTarget(int id);
  // The first visible button of the group takes the focus unless one holds it.
  void FocusFirstButtonIfNone();

  IUIGroup* m_pButtons = nullptr;
  bool m_bDoubleTransInBlock = false;
  bool m_bInGame = false;
  UIButton* m_pSendInvitesButton = nullptr;
  UIButton* m_pReceiveInvitesButton = nullptr;

 protected:
  UIButton* BindButton(const char* name);
  // The navigation background and back button the dashboard covers.
  void SetDashboardCoveredElementsVisible(bool visible);
};

class KelvoOptionsMenu : public KelvoOptionsHubBase {
 public:
  static constexpr int kClassId = 0x280AC;
  static CRTTIGameScript<KelvoOptionsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  KelvoOptionsMenu();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  void ShowProfileDashboard() override;
  void OnProfileDashboardClosed() override;
  bool HintButtonsCanFocus() const override { return CanFocusNaviHints(); }
  bool CanFocusNaviHints() const { return !m_bDashboardOpen; }

  UIButton* m_pHowToPlayButton = nullptr;
  UIButton* m_pControlsButton = nullptr;
  UIButton* m_pSettingsButton = nullptr;
  UIButton* m_pCreditsButton = nullptr;
  UIButton* m_pSocialCenterButton = nullptr;
  UIButton* m_pProfilesButton = nullptr;
  bool m_bDashboardOpen = false;

 private:
  void PrepareTournamentBrowser();
  void BackTo(int id);
};

class KelvoSettingsMenu : public KelvoOptionsHubBase {
 public:
  static constexpr int kClassId = 0x280AF;
  static CRTTIGameScript<KelvoSettingsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  KelvoSettingsMenu();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void ShowProfileDashboard() override;

  UIButton* m_pDisplayButton = nullptr;
  UIButton* m_pAudioButton = nullptr;
  UIButton* m_pGammaButton = nullptr;
  UIButton* m_pMpFromSpButton = nullptr;
};
