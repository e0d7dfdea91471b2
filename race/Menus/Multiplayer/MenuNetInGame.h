#pragma once
// The pause menu of a network race. The race goes on underneath: leaving
// the menu returns to the race, to the lobby or to the result screen by the
// local player's state, and the screen that opened it (the lobby, the
// experience screen) hands its own id along to be returned to.

#include "race/Menus/Multiplayer/MenuNetBase.h"

class IUIText;
class UIButton;

class MenuNetInGame : public MenuNetBase {
 public:
  static constexpr int kClassId = 0x2802F;
  static constexpr int kDialogQuit = 315;
  static constexpr int kDialogLeaderboards = 63;
  static constexpr const char* kLayout = "MenuNetInGame.xui";
  static constexpr const char* kResumeText = "&MenuInGame_BtnResume&";
  static constexpr const char* kResumeBackText = "&MenuInGame_BtnResumeBack&";
  static constexpr float kTransitionSeconds = 0.8f;
  static CRTTIGameScript<MenuNetInGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuNetInGame();

  void OnInit() override;
  using MenuNetBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  bool IsInTransition() const override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override { OnButtonBackPressed(); }

  // Resume: back to the screen that opened the menu, else to wherever the
  // local player's state belongs.
  virtual void OnButtonBackPressed();
  virtual void QuitToMainMenu();
  virtual void LoadNextMap();
  virtual void AskQuit();
  virtual void UpdateReceiveInvitesButton();
  virtual void UpdateSendInvitesButton();
  virtual void OpenOptions();
  void TransitionRunningEnd() { m_TransitionRunning = false; }

  int GetReturnScreen() const { return m_ReturnScreen; }

 private:
  void OpenLeaderboards();
  void ShowLevelInfo();
  void BackFromFinishedRace();
  void BackIntoRace(bool hasVehicle);

  UIButton* m_pNextLevel = nullptr;
  UIButton* m_pInvite = nullptr;
  UIButton* m_pInviteSmaller = nullptr;
  UIButton* m_pReceive = nullptr;
  UIButton* m_pLeaderboards = nullptr;
  UIButton* m_pAchievements = nullptr;
  UIButton* m_pDeveloperMenu = nullptr;
  int m_ReturnScreen = -1;
  bool m_TransitionRunning = false;
};

// The vehicle choice of network games: A takes the current logic's first
// vehicle; the vehicle buttons themselves do nothing; B (or Escape) closes
// the choice as the menu key opened it.
class MenuNetSelectCar : public MenuNetBase {
 public:
  static constexpr int kClassId = 0x28031;
  static constexpr int kPadAccept = 0xF00;
  static constexpr int kPadBack = 0xF01;
  static CRTTIGameScript<MenuNetSelectCar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using MenuNetBase::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void OnBack() override { CloseChoice(); }

 private:
  bool CloseChoice();
};
