#pragma once
// The race game's multiplayer choice: LAN, online, the garage and the online
// leaderboards. LAN and online lead through the garage first, which is told
// by its value where to go on; online and the leaderboards ask the online
// checks of the framework's screen first.

#include "ui/Menus/Multiplayer/MenuMultiplayer.h"

class IUIGroup;

class MenuMultiplayerKelvo : public MenuMultiplayer {
 public:
  static CRTTIGameScript<MenuMultiplayerKelvo> s_RTTI;
  static constexpr int kClassId = 0x28032;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // What the garage is told: where the multiplayer way goes on after it.
  static constexpr int kGarageValue = 2, kGarageOnline = 7, kGarageLan = 11;
  static constexpr int kSwitchMode = 17;

  MenuMultiplayerKelvo();

  void OnInit() override;
  using MenuMultiplayer::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void ForceFinishTransIn() override;
  void ForceFinishTransOut() override;
  void GoToOnlineMenu() override { ContinueOnline(); }

  virtual void ContinueOnline();
  virtual void OpenLeaderboards();
  virtual bool RunOnlineChecks(int type, bool askSignIn, bool withChat);
  bool IsSignedOut() const { return !IsSignedInOnline(); }
  void HideMainMenuFramesEnd();

  // Read by the advanced filter screen: the player took the online way.
  static bool OnlinePathSelected();

  IUIGroup* m_pButtons = nullptr;
  UIButton* m_pOnlineButton = nullptr;
  UIButton* m_pLanButton = nullptr;
  UIButton* m_pLeaderboardsButton = nullptr;
  bool m_bOffline = false;
  bool m_bInvitation = false;

 private:
  void SwitchToGarage(int value);
  void JumpButtons(int frame);
};
