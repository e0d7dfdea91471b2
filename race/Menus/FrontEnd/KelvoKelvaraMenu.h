#pragma once
// The single-player hub: quick event, time attack, the festival, downloaded
// and custom tournaments, and the garage. Before it opens the tournament
// browser it readies the tournament manager and the browser's mode, so that
// the browser opens on the right list; going back always leads to the main
// menu.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIData;
class IUIGroup;
class TournamentManager;

// What the hub sets on the tournament browser before it opens it; the
// browser's screen answers it (a screen without it leaves the hub's
// tournament buttons inert).
class IKelvoTournamentBrowser {
 public:
  virtual ~IKelvoTournamentBrowser() = default;
  // 0 lists the tournaments, 1 the event cards.
  virtual void SetBrowserMode(int mode) = 0;
  // The manager the browser lists from; null before the progression exists.
  virtual TournamentManager* GetBrowserTournamentManager() = 0;
};

class KelvoKelvaraMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x28097;
  static CRTTIGameScript<KelvoKelvaraMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDlgDlcSignIn = 63;
  static constexpr int kEventModeQuick = 0, kEventModeCustom = 1;
  static constexpr int kSwitchMode = 17, kSwitchModeFromFrames = 16;
  static constexpr int kBrowserTournaments = 0, kBrowserEventCards = 1;
  static constexpr uint32_t kSeenTournamentWelcome = 1;
  static constexpr int kDlcStoreItem = 2;

  KelvoKelvaraMenu();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnTransInStart() override;
  void OnTransOutStart() override { UIMainMenuScreen::OnTransOutStart(); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override { (void)list; }
  void ForceFinishTransOut() override { UIMainMenuScreen::ForceFinishTransOut(); }

  // Script method: the event set-up with the current event mode.
  virtual void HideMainMenuFramesEnd();
  virtual void ShowDlcSignInNotice();

  IUIGroup* m_pButtons = nullptr;
  UIButton* m_pTimeAttackButton = nullptr;
  UIButton* m_pQuickEventButton = nullptr;
  UIButton* m_pTournamentButton = nullptr;
  UIButton* m_pCustomTournamentButton = nullptr;
  UIButton* m_pDlcButton = nullptr;
  UIButton* m_pGarageButton = nullptr;
  // The custom tournament's own set-up: the event set-up in its tournament
  // mode, whose Continue leads to the map chooser.
  UIButton* m_pTournamentSetUpButton = nullptr;
  int m_nEventMode = kEventModeCustom;

 private:
  // False while no race definition can be chosen.
  static bool EnsureSelectedRace();
  // The browser, readied in the mode; null without one.
  IKelvoTournamentBrowser* PrepareBrowser(int mode);
  // The browser, or the tournament welcome while the player has not seen it.
  void OpenTournaments();
  void OpenDlc();
  void OpenQuickEvent();
  void OpenTournamentSetUp();
  // False, with the data dropped, while the target's layout is not there.
  bool SwitchToScreen(int id, const char* layout, IUIData* data, int mode = kSwitchMode);
  void EnsureChildButtonFocus();
};

extern const CRTTIVoidMethod g_KelvoKelvaraMenuHideMainMenuFramesEndMethod;
