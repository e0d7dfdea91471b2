#pragma once
// The base of every menu screen: a screen leaves itself for another screen
// or back to the previous one, through a fade to black when asked, and the
// menu module shows the next one once both the fade and the exit are over.
// It also holds the keys every menu shares, a short input block after an
// action, the standard named elements of a menu layout and the dialogs any
// menu may show (destructive-action warnings, lost connections, an
// unreadable save, a disconnected pad).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "platform/engine/services/online_service.h"
#include "ui/Widgets/UIData.h"

class FadeOutWindow;
class IMainMenuScreenHost;
class KelvoNaviHintButton;
class INetPlayer;
class UINaviButton;

class UIMainMenuScreen : public UIMenuScreen, public IMenuScreenPlatform, public engine::online::IStatsReadListener {
 public:
  static constexpr int kClassId = 0x2208C;
  static CRTTIGameScript<UIMainMenuScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kMenuButtonsFile = "Data/Menu/MenuButtons.scr";
  static constexpr const char* kTitleGroupName = "G_Title";
  static constexpr const char* kWhooshSound = "menu_whoosh_01.wav";
  static constexpr int kMenuSfxGroup = 3;
  // Switch mode bits.
  static constexpr int kModeFade = 0x01;
  static constexpr int kModeClearFade = 0x10;
  // Dialog type codes every menu answers.
  static constexpr int kCodeDisplayChange = 27;
  static constexpr int kCodeSaveWarning = 33;
  static constexpr int kCodeDestructive = 41;
  static constexpr int kCodeServerNotAvailable = 42;
  static constexpr int kCodeQuitGame = 48;
  static constexpr int kCodeNetworkError = 67;
  static constexpr int kCodeDisconnected = 69;
  static constexpr int kCodeLoadingSaveError = 76;
  static constexpr int kCodePadDisconnected = 96;

  UIMainMenuScreen();

  // Engine and base operations.
  using UIMenuScreen::Show;
  void Show(void* data) override;
  void OnInit() override;
  void OnDestroy() override;
  void HideScreen(bool immediate) override;
  void ShowScreenById(int id) override;
  void ResetScreenToShowOnHide() override;
  void ShowScreenToShowOnHide() override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
  void OnFocusElementChange(int reason) override;
  void OnHide() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnKeyEscape() override;
  void SetInputRequests(bool on, bool all) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override { OnButtonPressed(button, parameter); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;
  std::string GetDebugStateText() const override;
  void OnPostUpdate() override;
  // The rows of the leaderboards' first read (asked for in OnPostUpdate).
  void OnStatsRead(int readKind, const engine::online::StatsResults& results) override;

  // Own operations.
  virtual int GetUIID() const { return m_nUIID; }
  virtual void SetUIID(int id) { m_nUIID = id; }
  virtual bool IsScreenOptionSet() const { return m_bScreenOption; }
  virtual FadeOutWindow* GetFadeWindow(int index) const;
  // The fade-out module's window, which the screens fade through.
  FadeOutWindow* GetFadeOutWindow() const { return GetFadeWindow(0); }
  virtual void SetDialogsAlpha(float alpha) { (void)alpha; }
  virtual void DimFromYesNoDialog();
  virtual void DimFromProgressDialog();
  virtual void RequestProcessMouse();
  virtual void CancelProcessMouse();
  virtual void SetProcessMouse() { ProcessMouse(true, false); }
  virtual void ClearScreenFocus() { SetFocus(false, 0); }
  virtual void OnBack();
  virtual void OnTransitionHookA() { OnTransitionHookAEnd(); }
  virtual void OnTransitionHookB() { OnTransitionHookBEnd(); }
  virtual void OnTransitionHookAEnd() {}
  virtual void OnTransitionHookBEnd() {}
  virtual vec3 GetMenuTextColour(bool active, bool bright) const;
  virtual void OnBeforeShow() {}
  virtual void CallEnterKeyPressed();
  virtual void CallEnterKeyReleased();
  virtual void CallTabKeyPressed();
  virtual void CallTabKeyReleased();
  virtual void SetInGameMenuPreset();
  virtual void SetShowUIMode(int mode) { m_nShowUIMode = mode; }
  virtual IUIElementControl* GetRememberedFocus() const;
  virtual void ClearRememberedFocus();
  virtual void OnDestructiveActionConfirmed(bool flag) { (void)flag; }
  virtual void OnShowScreenFade();
  virtual void SwitchToUI(int id, void* data, int mode, bool nextFlag, bool sceneSwitch);
  // A switch with a value made for it: the holder stays with this screen
  // until its next such switch, as the screen it opens only reads it.
  void SwitchToUIOwned(int id, IUIData* data, int mode, bool nextFlag, bool sceneSwitch);
  virtual void SwitchToNextUI();
  virtual void BackToPreviousUI(int id, void* data, bool sceneSwitch);
  virtual void ShowPreviousUI(int id, void* data);
  virtual void SwitchToPreviousUI();
  virtual void SetActualPreviousUI(int id) { m_nActualPreviousUI = id; }
  virtual void SetNaviSwitchFlag(bool on) { m_bNaviSwitchFlag = on; }
  virtual bool GetNaviSwitchFlag() const { return m_bNaviSwitchFlag; }
  virtual void ShowDestructiveActionProgress(bool serverVariant);
  virtual void ShowDestructiveActionWarning(const char* levelName, bool newGame, bool load, bool newMission);
  virtual void ShowRestartWarning(const char* levelName) { ShowDestructiveActionWarning(levelName, false, true, false); }
  virtual void ShowServerNotAvailable(const std::wstring& reasonText, const char* reasonKey);
  virtual void ShowSaveProgressWarning(int buttons, const char* title, const char* question, int code);
  virtual void SaveSettings();
  // The player may save: signed in with a gamer name (or the forced answer).
  virtual bool CanSaveProgress(int player) const;
  // CanSaveProgress; a no with `warn` shows the warning (code 33 below 1).
  virtual bool CheckSaveProgress(int player, bool warn, int buttons, const char* title, const char* question,
                                 int code);
  virtual void DropNetworkState() { m_bNetworkStateDropped = true; }
  // Hooks of the menu module.
  virtual void OnInputBlocked() {}
  virtual void OnInputUnblocked() {}
  virtual void OnForwardedValue(int value) { (void)value; }
  virtual bool AcceptsUrgentDialogs() const { return true; }
  virtual bool WantsRoomForUrgentDialog() const { return false; }
  virtual void MakeRoomForUrgentDialog() {}
  virtual bool HasNetworkError() const { return false; }
  virtual void OnAllDialogsClosing() {}
  // The profile dashboard's sign-in screen came in over this screen, or left.
  virtual void ShowProfileDashboard() {}
  virtual void OnProfileDashboardClosed() {}
  // Developer switches.
  virtual void CheckKeyCombination(int key, bool force);
  virtual void OnKeyCombination() {}
  // The player asked to skip what the screen plays (a slide show, a film);
  // a screen with nothing to skip ignores it.
  virtual void OnSkipRequest() {}
  virtual void CheckGlobalHook(int value);
  virtual void OnGlobalHook(int value) { (void)value; }
  virtual void ShowDisconnectedMessage();
  virtual void OnDisconnectedMessageClosed();
  virtual void ShowLoadingSaveError(bool show);
  virtual bool HasLoadingSaveError() const;
  virtual void CloseLoadingSaveError();
  virtual void OnLoadingSaveErrorClosed();
  virtual void ShowPadDisconnected();
  // Whether the pad-disconnected dialog may open over this screen.
  virtual bool CanShowPadDisconnected() const { return true; }
  virtual bool WantsBack() const { return true; }
  virtual void ForceFinishTransIn();
  // Its twin for a running TransOut: straight to the end of the exit.
  virtual void ForceFinishTransOut();

  // ---- network errors and the storage device (UIMainMenuScreenNet.cpp) ----
  // A derived screen that deals with the error itself answers true.
  virtual bool IsNetworkErrorHandled() const { return false; }
  // Dialog 67 with the text over a network game, else the way out of it; a
  // screen in its transition keeps the error for OnNetworkErrorDelayed.
  virtual void OnNetworkError(int type, const std::string& text);
  // Script method.
  virtual void OnNetworkErrorDelayed();
  // Back to the main menu: the running level's way, else the session closes.
  virtual void LeaveNetworkGame();
  virtual bool CheckStorageDevice(bool force);
  // IMenuScreenPlatform: the game's network errors reach the screen here.
  void ShowNetworkError(int code, const std::string& textKey) override { OnNetworkError(code, textKey); }
  // A profile signed in or changed: the game tells the current menu screen.
  void OnProfileChanged(bool changed) override {
    (void)changed;
    OnSignInChanged();
  }
  virtual void OnSignInChanged() {}
  // A player of that sign-in kind is signed in and the settings are loaded.
  bool IsSignedIn(int index) const;

  // ---- what the menu looks and sounds like ----
  static constexpr int kMenuMusicGroup = 1;
  static constexpr float kDefaultMusicFade = 0.5f;
  // "&MenuTitle" + suffix + the current screen's title word + "&"; empty for
  // a screen without a title (or none current).
  virtual void GetMenuTitle(std::string& out, const char* suffix) const;
  void GetMenuTitleKey(std::string& out) const { GetMenuTitle(out, ""); }
  void GetInGameMenuTitleKey(std::string& out) const { GetMenuTitle(out, "_InGame"); }
  virtual void GetBackgroundMusic(std::string& out) const { out = "Intro.ogg"; }
  // The first of the names the screen holds as a hint button.
  KelvoNaviHintButton* FindNaviHintButton(const char* const* names, size_t count);
  KelvoNaviHintButton* FindAcceptHintButton();
  KelvoNaviHintButton* FindBackHintButton();
  KelvoNaviHintButton* FindHintButtonC();
  KelvoNaviHintButton* FindHintButtonD();
  KelvoNaviHintButton* FindHintButtonE();
  virtual bool HintButtonsCanFocus() const { return true; }
  // Links the visible controls one after another (null places skipped).
  virtual void ChainNavigation(const std::vector<IUIElementControl*>& controls);
  // A list above a row of buttons: up from any button is the list, the row's
  // ends close the tab ring around it, and down from the list is a button
  // that can take the focus when the one it led to cannot.
  static void ChainListAboveButtons(IUIElementControl* list, const std::vector<IUIElementControl*>& controls);
  // The hint bar at the foot of the menu.
  virtual void UpdateNavigationHints();
  // The visible menu buttons in one centred row.
  virtual void LayoutNaviButtons();
  // "PlayBackgroundMusic", "StopBackgroundMusic" and
  // "UpdateBackgroundMusicFade" are also script methods.
  virtual void PlayBackgroundMusic();
  virtual void StopBackgroundMusic();
  virtual void FadeOutBackgroundMusic(float seconds);
  void FadeOutBackgroundMusicDefault() { FadeOutBackgroundMusic(kDefaultMusicFade); }
  virtual void UpdateBackgroundMusicFade();
  bool IsBackgroundMusicPlaying() const { return m_BackgroundMusicId != 0; }
  bool IsBackgroundMusicFading() const { return IsBackgroundMusicPlaying() && m_BackgroundMusicFadeStartTime > -1.0f; }
  // The level's music fades out ("OnFadeMusicUpdate" is a script method).
  virtual void FadeOutGameMusic(float seconds);
  bool IsGameMusicFading() const { return m_fGameMusicFadeStartTime > -1.0f; }
  virtual void StopGameMusicFade();
  virtual void OnGameMusicFadeEnd() {}
  virtual void OnFadeMusicUpdate();
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  // What the in-game and result screens ask of every menu screen.
  // The dashboard's profile of a player (the id in two halves); nothing
  // without a dashboard that shows profiles.
  virtual void ShowGamerProfile(uint32_t idHigh, uint32_t idLow);
  // The profile dashboard from a menu screen: its sign-in (the menu parameter
  // reads 1 meanwhile), a player's gamer profile, its platform request.
  virtual void CallDashboard(int value);
  virtual void CallDashboardGamerProfile(uint32_t idLow, uint32_t idHigh);
  virtual void CallDashboardLast(int value);
  // The menu module shows its cursor while its current screen answers true.
  virtual bool ShowsMouseCursor() const { return m_bShowCursor; }
  virtual void SetOverlayScreenFlags(bool mouseCursor, bool overlayDisplay) {
    m_bShowCursor = mouseCursor;
    m_aModuleFlags[4] = overlayDisplay;
  }
  virtual void SetStoredScreenId(int id) { m_nStoredScreenId = id; }
  virtual int GetStoredScreenId() const { return m_nStoredScreenId; }
  // Bit 1 of the menu flags: handed to the level module with the screen.
  virtual bool GetShowFlag() const { return m_aMenuFlags[1]; }
  virtual void SetShowFlag(bool on) { m_aMenuFlags[1] = on; }
  virtual void OnMenuInputModeChanged() {}
  // The session lost a player while this screen was the menu's current one.
  virtual void OnPlayerLeftGame(INetPlayer* player) { (void)player; }

  // IMenuScreenPlatform: what the platform dialogs read of the screen.
  int GetScreenState() const override;
  bool IsVisible() const override { return IUIElement::IsVisible(); }

  // Input block after an action ("DisableInput" and "EnableInput" are also
  // script methods).
  void DisableInput();
  void EnableInput();
  int GetPreviousUI() const;
  // The first visible focusable direct button of the screen takes the focus
  // unless one already holds it.
  static void FocusFirstButton(UIMainMenuScreen* screen);
  // "Press <the host's continue key> to continue", or "press any key" when
  // the host names none (or the name is not wanted).
  static void BuildPressToContinueText(std::wstring& out, bool noKeyName);

  // Process-wide: one whoosh a screen change; buttons read the transition flag.
  static bool IsWhooshPlayed();
  static void ResetWhoosh();
  // A screen that played the switch's whoosh itself: the exit plays none.
  static void MarkWhooshPlayed();

  // Fields (see the layout record in Save/LoadObjectFields).
  int m_nUIID = -1;
  bool m_bCustomFlag = false;
  bool m_bScreenOption = true;
  bool m_bShowCursor = true;
  int m_BackgroundFill = 1;
  bool m_bAlternativeLook = false;
  bool m_aModuleFlags[7] = {true, true, true, true, false, false, false};
  bool m_aMenuFlags[3] = {false, false, false};
  int m_iActualChoose = 0;
  int m_iNumberOfItems = 0;
  int m_nShowUIMode = 0;
  IUIElementControl* m_pRememberedFocus = nullptr;
  IUIElementControl* m_pRememberedFocusAlt = nullptr;
  bool m_bWaitingForFade = false;
  bool m_bLeaving = false;
  int m_nNextUI = -1;
  void* m_pNextUIData = nullptr;
  std::unique_ptr<IUIData> m_pOwnedSwitchData;
  int m_eNextUIMode = 17;
  bool m_bNextUIFlag = false;
  bool m_bSceneSwitch = true;
  bool m_bNextUIPending = false;
  float m_fMenuKeyDelay = 0.0f;
  vec3 m_MenuButtonsPos, m_MenuButtonsStep, m_MenuButtonsInGamePos, m_MenuButtonsInGameStep;
  bool m_bSavedInputState = true;
  IUIElement* m_pSelectButton = nullptr;
  IUIElement* m_pBackButton = nullptr;
  IUIElement* m_pFocusedBackButton = nullptr;
  bool m_bHintButtonsVisible = true;
  bool m_bHintUnfocusedInput = true;
  bool m_bEnteredWithFade = false;
  int m_nPreviousUI = -1;
  void* m_pPreviousUIData = nullptr;
  bool m_bBackPending = false;
  bool m_bBackWithoutTarget = true;
  int m_nForcePreviousUI = -1;
  int m_nActualPreviousUI = -1;
  int m_nDefaultPreviousUI = -1;
  bool m_bBackByKey = false;
  bool m_bNaviSwitchFlag = false;
  bool m_bForceSaveCheck = false;
  bool m_bForcedSaveCheckResult = false;
  bool m_bNetworkStateDropped = false;
  std::vector<int> m_aKeyCombination{0xF0A, 0xF10, 0xF11};
  int m_BackgroundMusicId = 0;
  float m_BackgroundMusicFadeStartTime = -1.0f;
  float m_BackgroundMusicFadeTime = 0.0f;
  std::string m_BackgroundMusic;
  float m_fGameMusicFadeStartTime = -1.0f;
  float m_fGameMusicFadeTime = 0.0f;
  bool m_bInputRequestsOn = false;
  int m_BackgroundMode = 1;
  IUIElement* m_pTitleGroup = nullptr;
  IUIElement* m_pTitleText = nullptr;
  IUIElement* m_pTitleBackground = nullptr;
  std::vector<std::pair<float, UINaviButton*>> m_aNaviButtons;
  int m_nStoredScreenId = -1;
  // A network error kept while the screen was in its transition.
  std::string m_NetworkErrorText;
  int m_nNetworkErrorType = 0;
  // The "MenuNaviHint" text the screen keeps for its hints.
  IUIText* m_pNaviHintText = nullptr;

 private:
  // Bound once at OnInit: the bar's five places and the button row's group.
  KelvoNaviHintButton* m_aHintButtons[5] = {};
  IUIElement* m_pNaviButtonsGroup = nullptr;
  bool m_bHasQuitElement = false;
  // The post-update's host, cast again only when the screen's level changes.
  const ILevel* m_pHostLevel = nullptr;
  IMainMenuScreenHost* m_pHost = nullptr;

 protected:
  IMainMenuScreenHost* GetMainMenuHost() const;
  void SetMenuCursorIcon(int icon);
  // Dialog 48: leaves the running level (a network game its own way).
  void QuitGameLevel();
  void PlayWhoosh();
  void ReadMenuSettings();
  // The hint bar's places and the button row's group, once the layout stands.
  void BindPresentation();
  // The module steps of a switch towards the screen id.
  void PrepareSwitch(int id, bool sceneSwitch);
  void StartFadeToBlack();
  void ClearFade();
};

// "ForceFinishTransIn" and "ForceFinishTransOut" on a front-end screen's
// class: the menu background ends the screen's transition at once through
// them. A screen class registers them once, at static initialisation.
struct FrontEndTransitionMethods {
  explicit FrontEndTransitionMethods(CRTTI* record);
  const CRTTIVoidMethod forceFinishTransIn;
  const CRTTIVoidMethod forceFinishTransOut;
};

// The screen stands steadily: it exists, is visible and neither moves in nor
// out nor was hidden.
bool IsUIScreenVisibleAndIdle(int id);

extern const CRTTIVoidMethod g_UIMainMenuScreenEnableInputMethod;
extern const CRTTIVoidMethod g_UIMainMenuScreenPlayBackgroundMusicMethod;
extern const CRTTIVoidMethod g_UIMainMenuScreenStopBackgroundMusicMethod;
extern const CRTTIVoidMethod g_UIMainMenuScreenUpdateBackgroundMusicFadeMethod;
extern const CRTTIVoidMethod g_UIMainMenuScreenOnFadeMusicUpdateMethod;
extern const CRTTIVoidMethod g_UIMainMenuScreenOnShowScreenFadeMethod;
extern const CRTTIVoidMethod g_UIMainMenuScreenOnNetworkErrorDelayedMethod;
