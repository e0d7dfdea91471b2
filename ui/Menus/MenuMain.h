#pragma once
// The front end's main menu: its buttons and which of them may be pressed,
// the game's version line, the quit question, the sign-in question before a
// choice that keeps progress, the news of progress told one dialog at a
// time, the notice of content packs that came or went, the lost connection
// and the join of a game the player was invited to. The race game's main
// menu derives from it.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/FreeSpaceCheck.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "ui/Menus/MenuQuickLoadShortcut.h"

class IUIText;

// The progress news that waits for the main menu, oldest first. The
// settings fill it; the menu module refills it when the player leaves a game.
std::vector<std::wstring>& WaitingProgressMessages();

// Set as the main menu opens the single-player hub; the hub's next Show
// takes it (and then checks the save device once).
bool& SingleplayerHubEnteredFromMainMenu();

class MenuMain : public MenuQuickLoadShortcut,
                 public ICheckFreeSpaceOnHddCallback,
                 public IMenuMainJoinOnInvite,
                 public IMenuMainScreen {
 public:
  static constexpr int kClassId = 0x2203B;
  static CRTTIGameScript<MenuMain> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The F8 scan code: the quick-load key until a binding names another.
  static constexpr int kDefaultQuickLoadKey = 0x42;
  static constexpr int kVersion = 10001;
  static constexpr const char* kSingleLevelList = "data/LevelsSingle.scr";
  static constexpr const char* kSingleplayerHubLayout = "MenuSingleplayer.xui";
  // Dialog types of the main menu.
  static constexpr int kDlgExit = 0;
  static constexpr int kDlgSignIn = 33;
  static constexpr int kDlgJoining = 35;
  static constexpr int kDlgInviteSearch = 37;
  static constexpr int kDlgConnectionLost = 48;
  static constexpr int kDlgProgress = 59;
  static constexpr int kDlgContentChange = 94;
  // Waiting actions.
  static constexpr int kActionNone = 0, kActionSinglePlayer = 2, kActionMultiplayer = 3, kActionAchievements = 4;
  static constexpr int kNetErrorCouldntConnect = 15;
  static constexpr float kJoinOnInviteDelaySeconds = 2.0f;

  MenuMain();

  using MenuQuickLoadShortcut::Show;
  void OnInit() override;
  void ShowDeveloperButtons();
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void OnProgressDialogCancel(int typeCode) override;
  // IMenuMainScreen: what the menu module tells.
  void OnUserChanged() override;
  void OnSystemUIClosed() override;
  // ICheckFreeSpaceOnHddCallback: the main menu asks for no check.
  void OnCheckFreeSpaceOnHddResult(bool success, int32_t result) override { (void)success, (void)result; }

  virtual void OnSinglePlayer(bool checkSignIn, int padIndex);
  virtual void OnMultiplayer(bool checkSignIn, int padIndex);
  virtual void OnOptions() {}
  virtual void OnAchievements(bool checkSignIn, int padIndex);
  // The shop, listing characters (0) or weapons (1).
  virtual void OpenUnlock(int itemKind);
  void ShowExitDialog() override;
  // Script methods: a new single-player game from the level list.
  virtual void OnStartGameFade();
  virtual void OnQuickNewGameFade() { OnStartGameFade(); }
  // Script method: the menu module quits the game.
  virtual void Quit();
  // True when the action may go on now; false: it waits for a sign-in.
  virtual bool CheckSignedInFor(int action, int padIndex);
  void SetJoinOnInviteOnNextShow(bool join) override;
  // The join-on-invite request as it stands, without joining now.
  void SetJoinOnInviteAllowed(bool allowed) { m_bJoinOnInviteOnNextShow = allowed; }
  // Asks for the join of the pending invitation once, two seconds (or
  // `seconds`) from now; asked again, the wait starts afresh.
  void ScheduleJoinOnInvite() { ScheduleJoinOnInviteIn(kJoinOnInviteDelaySeconds); }
  void ScheduleJoinOnInviteIn(float seconds);
  virtual void TryToJoinOnInvite();
  virtual void UpdateButtonsDependedOnProfile();
  virtual void FitStartMenuTexts();
  virtual void PlayButtonsTransOut(bool full);
  virtual void OnButtonsTransOut(int frameId, float time) { (void)frameId, (void)time; }
  virtual void JoinInvitedGame();

  void CheckNewProgressInfo();
  void RefreshNewProgressInfo();
  void ShowConnectionLostDialog(bool show);
  void ShowContentChangeInfo(bool removed);
  void AnimTransInBlockClbk() { m_bTransInBlocked = false; }
  // Script-method wrapper of SetJoinOnInviteOnNextShow(true).
  void SetJoinOnInviteOnNextShowTrue() { SetJoinOnInviteOnNextShow(true); }

  // The start menu's text scale for a screen width.
  static float StartMenuTextScale(float screenWidth);
  bool HasDialogOfType(int typeCode) const;

  int m_nPendingAction = kActionNone;
  UIButton* m_pMultiplayerButton = nullptr;
  UIButton* m_pAchievementsButton = nullptr;
  IUIText* m_pVersionText = nullptr;
  bool m_bJoinOnInviteOnNextShow = false;
  bool m_bConnectionLostPending = false;
  bool m_bLoadingSaveErrorPending = false;
  bool m_bSignInDeclined = false;
  bool m_bTransInBlocked = false;

 private:
  void ShowVersionText();
  void ConsumeOnNextShowFlags();
  bool IsReadyToJoin() const;
  MainMenuModule* Module() const;
};

extern const CRTTIVoidMethod g_MenuMainQuitMethod;
extern const CRTTIVoidMethod g_MenuMainTryToJoinOnInviteMethod;
extern const CRTTIVoidMethod g_MenuMainCheckNewProgressInfoMethod;
extern const CRTTIVoidMethod g_MenuMainUpdateButtonsDependedOnProfileMethod;
extern const CRTTIVoidMethod g_MenuMainAnimTransInBlockClbkMethod;
extern const CRTTIVoidMethod g_MenuMainSetJoinOnInviteOnNextShowMethod;
