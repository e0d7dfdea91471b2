#pragma once
// The menu module the game keeps for the whole run. It registers the menu
// packs and the framework's menu screens, keeps the sets of UI packs (and
// the resource packs that go with them) that the front end and the in-game
// states need, switches between menu screens with the background, the
// common screens and the cursor, decides what the menu does each time the
// game comes back to it (the entry mode), and deactivates itself only once
// the screens it hid have finished their exits.

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "platform/engine/core/scheduler.h"
#include "ui/Widgets/Controls/UIButton.h"

class FadeOutModule;
class FadeOutWindow;
class GameInputsConverter;
class GameUILoading;
class IUIData;
class MenuBackground;
class MenuYesNoDialogInfo;
class UIMainMenuScreen;

// The framework's menu screen ids, -1 until registered. They outlive every
// module instance; a later registration of the same row overwrites its id.
struct MainMenuScreenIds {
  int commonMenu = -1, animationTest = -1, credits = -1, naviHint = -1;
  int optionsAudio = -1, optionsDisplay = -1, optionsControls = -1, optionsKeyboard = -1;
  int loading = -1, savingWarning = -1, _UI_MAIN = -1, gamma = -1;
  int displayDevice = -1, startLevel = -1, multiplayerJoin = -1, menuMultiplayerJoin = -1;
  int playersSettings = -1, chooseMaps = -1, _UI_LAN_CREATE_GAME = -1, lanJoin = -1;
  int _UI_MPL = -1, _UI_MPL_CREATE_GAME = -1, mplCustomMatch = -1, customMatchJoin = -1;
  int mplChat = -1, lan = -1, achievements = -1, movieBackground = -1, frameworkMain = -1, frameworkOptions = -1;
  int frameworkOptionsGame = -1, frameworkOptionsInGame = -1;
  int aiDebug = -1, cheat = -1, actions = -1;
  int inGame = -1, missionEnd = -1, hint = -1, logs = -1, inGameDialog = -1;
  int objectives = -1;
  // The quick-load question, the objective pop-up and the level's map.
  int quickLoadWarning = -1, objectivePopup = -1, levelMap = -1;
  int menuTest = -1;
  // The notice of a newly found secret.
  int newSecret = -1;
  int storyMode = -1;
  // The shop of characters and weapons.
  int unlock = -1;
  // The single-player save and load screens.
  int saveGame = -1, loadGame = -1;
  // The framework's single-player hub and the difficulty choice it leads to.
  int singleplayerHub = -1, selectDifficulty = -1, loadEpisode = -1;
  // The campaign's map choice for story levels and for extra missions.
  int chooseMap = -1, chooseMapExtra = -1;
  // The extra missions' entry screen.
  int extraMissions = -1;
  // The screen after a finished campaign level.
  int episodeFinished = -1;
  // The campaign's closing slide show after its last level.
  int finalArtworks = -1;
  // The network match's map and objectives, of the network in-game pack.
  int netObjectivesMap = -1;
  int netSelectTeam = -1;
  int netLevelFinished = -1;
  // The match's results, hold and summary screens.
  int netRoundResults = -1, netRoundHold = -1, netCTFResults = -1, netCTFHold = -1;
  int netDMResults = -1, netDMHold = -1, netWanted = -1, netWantedHold = -1;
  int netLevelSummary = -1, netWantedSummary = -1, netTeamWantedSummary = -1, netFamousEventsSummary = -1;
  // The secrets gallery the hub opens, and its viewer of one card.
  int secrets = -1, secretViewer = -1;
  // Registered by the race game's module.
  int _UI_MENU_BACKGROUND = -1, _UI_MENU_FOREGROUND = -1;
};
extern MainMenuScreenIds g_MainMenuScreenIds;

// The front end's main menu, which may join an invitation on its next showing.
class IMenuMainJoinOnInvite {
 public:
  virtual ~IMenuMainJoinOnInvite() = default;
  virtual void SetJoinOnInviteOnNextShow(bool join) = 0;
};

// The urgent dialog's misuse is reported once a run; back to unreported.
void ResetUrgentDialogReport();

class MainMenuModule : public MenuModule,
                       public IMainMenuScreenHost,
                       public IMenuCurrentScreen,
                       public IModuleMenuHost,
                       public IUIMenuModeSource,
                       public IMenuOutputBuffer,
                       public IMenuBlockingScreens,
                       public IUIResourceSource,
                       public IMenuLeaveHost,
                       public IModuleMenuUi,
                       public IMenuPlatformDialogs,
                       public IMenuInputBlockTimeouts,
                       public ILevelLoadMenu,
                       public IModuleMainMenuState {
 public:
  static constexpr int kClassId = 0x2201C;
  static CRTTIGameScript<MainMenuModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // UI packs, by engine pack index.
  enum UIPack { kPackCommon = 0, kPackMain = 1, kPackInGame = 2, kPackLevel = 3, kPackSingle = 4, kPackNet = 5,
                kPackNetGameMode = 6 };
  static constexpr int kFirstRunMarker = 0xBABA;
  static constexpr const char* kFirstRunFile = "Out/FirstRun.scr";
  static constexpr const char* kCommonTextures = "data\\menu\\texturedefs\\CommonTextures.def";

  MainMenuModule();
  ~MainMenuModule() override;

  // Engine and Level operations.
  void OnCreate() override;
  void OnCreateEditor() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUIScreenShown(int screen) override;
  void OnUIScreenHidden(int screen) override;
  void InitUI() override;
  // Runs before the UI comes; nothing in the framework.
  virtual void OnBeforeInitUI() {}
  void RegisterUiElements() override;
  void BindUIScreens() override;
  void OnUIPackLoading() override;
  void LoadStartUIPack() override;
  void OnBeforeUIPackLoad(int pack) override;
  void OnAfterUIPackUnload(int pack) override;
  void OnUIUnloaded() override;
  int GetCursorLayer() const override { return 4; }
  int GetDialogLayer() const override { return 3; }
  void GetPasswordDialogLayout(std::string& out) const override { out = "MenuPasswordDialog.xui"; }
  int GetDialogFallbackScreenId() const override { return g_MainMenuScreenIds.commonMenu; }

  // Screen ids for code outside the menus; the race game's module answers.
  virtual int GetNetPrepareRaceScreenId() const { return -1; }
  virtual int GetOptionsScreenId() const { return -1; }
  virtual int GetNetInGameScreenId() const { return -1; }
  virtual int GetMainScreenId() const { return -1; }

  // Screens.
  virtual void HideMenuScreens(bool immediate);
  UIMainMenuScreen* GetMenuScreenOfClass(int id, bool force) const;
  virtual UIMainMenuScreen* GetMenuScreenById(int id) const { return GetMenuScreenOfClass(id, false); }
  // The background screen once it is loaded (it loads with its first show).
  MenuBackground* GetMenuBackground();
  // A screen a level shows (or one shown with the show flag) stops the
  // background's film and forbids new ones until a menu screen allows them.
  void AllowBackgroundFilms(bool allow);
  // True when the screen was shown and took the data.
  virtual bool ShowMenuScreenWith(int id, void* data, bool showFlag, int previousId);
  // A holder made for the screen: deleted when the screen is not shown, else
  // kept until the next such show (screens read it as they show, keep nothing).
  void ShowMenuScreenOwned(int id, IUIData* holder, bool showFlag, int previousId);
  virtual bool IsExclusiveScreen(int id) const;
  virtual void OnExclusiveScreenShown() {}
  virtual void BackToPreviousScreen();
  virtual void ShowBackgroundScreen(int transition);
  virtual void ShowCommonScreens(int transition);
  virtual void HideCommonScreens();
  virtual void ShowCursor();
  virtual bool AreNoBlockingScreensVisible() const;
  virtual bool IsGameOwnScreen(int id) const { return (void)id, false; }
  virtual void SetBackgroundState(int first, int second) { (void)first, (void)second; }
  virtual void SetBackgroundLayout(int layout) { (void)layout; }
  virtual void SetBackgroundImage(std::string name, int value) { (void)name, (void)value; }
  virtual void ClearBackgroundImage() {}
  virtual FadeOutWindow* GetFadeWindow(int kind) const;
  virtual FadeOutModule* GetFadeModule() const;

  // Coming back to the menu.
  virtual void OnMenuEntered();
  virtual void AfterFirstStart();
  // The start-up after the first start's gamma screen (or in place of it):
  // the main menu, shown when asked, comes in from the fade.
  virtual void ContinueFirstRun(bool showMain);
  virtual void ShowMainMenuAfterIntro(bool show);
  virtual void LeaveActiveGame(int reason);
  void DestroyActiveGameModule() { LeaveActiveGame(0); }
  virtual void MenuInGame_QuitFade();
  void SetEntryMode(int mode) { m_nEntryMode = mode; }
  // The main menu's first showing after start-up has happened.
  void ClearFirstShowFlag() { m_Flags &= ~2u; }
  int GetEntryMode() const { return m_nEntryMode; }

  // UI packs and resource packs.
  virtual void SwitchUIPacks(int state);
  virtual void SetResourcePackState(int pack, bool load);
  virtual void LoadUITextureDefinitions();
  void GatherUIResources(std::vector<std::string>& list, int kind) override;

  void SetMenuParam(float value) { m_fMenuParam = value; }
  float GetMenuParam() const { return m_fMenuParam; }
  int GetTransitionType() const { return m_nTransitionType; }
  void SetInGameMenuFlag() { m_bInGameMenuFlag = true; }
  void ClearInGameMenuFlag() { m_bInGameMenuFlag = false; }
  int GetPreviousScreenId() const { return m_nPreviousScreen; }
  int GetVisibleScreenCount() const { return m_nVisibleScreens; }
  bool IsDeactivationPending() const { return m_bDeactivateWhenHidden; }

  // The id when the screen's layout is in the data, else -1: a screen
  // registered ahead of its layout is offered to nobody.
  int IdIfShowable(int id, const char* layout) const;
  // The layout file of a screen known by name: the layout its table row
  // registers under that name (several screens share one layout), else the
  // name's own file.
  static std::string LayoutOfScreen(const std::string& name);

  // A screen stands steadily: visible, out of its transitions.
  static bool IsScreenShown(int id);
  static bool IsMenuActive();

  // The resource-pack registry: the full path each pack was loaded from.
  static bool IsResourcePackLoaded(const std::string& name);
  static const std::string* FindRegisteredPackPath(const std::string& name);
  static void SetLevelPackName(const std::string& name);
  // Every process-wide record back to its start (tests, a new game).
  static void ResetSharedState();
  static void ResetMenuState();

  // IMainMenuScreenHost: what the menu screens ask.
  void ShowMenuScreen(int id, void* data, bool flag, int previousId) override;
  void SetTransitionType(int type) override { m_nTransitionType = type; }
  IUIScreen* GetMenuScreen(int id, bool force) const override;
  void OnScreenSwitchStarts(int backgroundFill, bool sceneSwitch) override;
  bool MayShowBeforePreviousLeft(int id) const override { return (void)id, false; }
  bool IsInputBlocked() const override { return m_nInputBlock != 0; }
  int GetPackState() const override { return m_nPackState; }
  int GetMainMenuScreenId() const override { return g_MainMenuScreenIds._UI_MAIN; }
  void QuitIfRequested() override;
  void RevertResolutionChange() override;
  void CloseAllDialogs() override;
  // The dialogs and message windows open over the menus go, the current
  // screen told first.
  void CloseOverlays() { CloseMessageWindow(); }
  IUICursor* GetMenuCursor() const override;
  // IMenuCurrentScreen.
  IUIElementControl* GetCurrentMenuScreen(bool force) override;
  // IMenuLeaveHost: the game leaves for the main menu screen.
  void KeepLeaveFlag(bool flag) override;
  void LeaveForMainMenuScreen() override;
  void ShowMainMenuAfterQuit() override { SetInGameMenuFlag(); }
  void QuitLevelNow() override { MenuInGame_QuitFade(); }
  // IModuleMenuHost: what the level modules ask.
  bool IsMenuShown() const override;
  int GetMenuScreenId(const char* screenFile) const override;
  void ShowMenuScreen(int screen, int param) override;
  void ShowMenuScreenData(int screen, IUIData* data) override;
  void ShowMenuText(int screen, const std::string& text) override;
  void CloseMenu(bool flag) override;
  // The reason a level hands over to the menu is what the menu does on its
  // next entry (1: the in-game menu, 8: the screen it showed before).
  void SetMenuReason(int reason) override { m_nEntryMode = reason; }
  int GetMenuReason() const { return m_nEntryMode; }
  // IModuleMenuUi: the level module's in-game screens.
  void PrepareUiRequest(int request) override { (void)request; }
  void SetMenuMode(int mode) override { m_nMenuState = mode; }
  // 2 while the module shows a level's in-game screens.
  int GetMenuState() const { return m_nMenuState; }
  bool IsCurrentScreenVisible() const override;
  void HandRequestToCurrentScreen(int request) override;
  void ShowRequestScreen(int request) override;
  void HideAllScreens() override { HideAllUIScreens(-1); }
  bool IsScreenVisible(int screen) const override { return screen >= 0 && IsUIScreenVisible(screen); }
  bool IsScreenVisibleAndIdle(int screen) const override;
  int GetCurrentScreenId() const override { return m_nCurrentScreen; }
  bool IsCurrentScreenInTransition() const override;
  bool IsCurrentScreenResultScreen() const override { return false; }
  int GetControllerScreenId() const override { return -1; }
  void ShowScreenFromCurrent(int screen, int options, bool keep, bool animate) override;
  // IUIMenuModeSource, IMenuOutputBuffer, IMenuBlockingScreens.
  int GetMenuMode() const override { return m_nPackState; }
  void RestoreOutputBuffer() override;
  bool IsBlockingScreenShown() const override { return !AreNoBlockingScreensVisible(); }

  // ---- services (MainMenuModuleServices.cpp, MainMenuModuleUrgent.cpp,
  // MainMenuModuleResolution.cpp); the quoted names are script methods.
  // Input block modes.
  static constexpr int kInputFree = 0, kInputBlockedByDashboard = 1, kInputBlockedByScreen = 2;
  // Fade window kinds whose input block may time out.
  static constexpr int kFadeMenu = 0, kFadeGame = 1, kFadeSkippableMovie = 2;
  static constexpr int kDisplayChangeDialogType = 27;
  static constexpr int kDisplayChangeCountdownSeconds = 15;
  static constexpr float kUrgentRetrySeconds = 0.1f;
  static constexpr float kDashboardReleaseSeconds = 0.5f;
  static constexpr float kInputBlockGraceSeconds = 1.0f;
  static constexpr const char* kUrgentAssertion = "m_UrgentDialogInfo == NULL && m_YesNoDialogInfoToRestore == NULL";

  // Network-game events.
  virtual void ScheduleAfterNetworkGameDestroyed(const CRTTIVoidFunctor& call, float seconds);
  virtual void AfterNetworkGameDestroyedCallDelayedMethod();
  virtual void ClientDisconnected();
  virtual void ClientDisconnectedDelayed();
  virtual void ClientJoinNextLevel() {}
  virtual void ServerCreateNextLevel();
  virtual void LoadNextLevel();
  virtual void ScheduleForceDestroyNetworkGame(float seconds);
  virtual void DelayedForceDestroyNetworkGame();
  virtual void CancelForceDestroyNetworkGame();
  bool IsForceDestroyNetworkGamePending() const { return m_bForceDestroyNetworkGamePending; }

  // Resolution.
  void UpdateScreenSize() override;
  void OnChangeResolution() override;
  virtual int SaveVideoSetting();
  virtual bool SaveVideoFlag();
  virtual void SetResolution1024x768();
  virtual void SetResolution800x600();
  virtual void ShowPleaseWait();
  virtual void ShowDialogOnChangeResolutionOrRefresh();
  int GetSavedDisplayMode() const { return m_nSavedDisplayMode; }
  // Before a display change: what RevertResolutionChange goes back to.
  virtual void RecordDisplayState();

  // Quitting.
  virtual void SetQuitRequested(bool flag) { m_bQuitRequested = flag; }
  bool IsQuitRequested() const { return m_bQuitRequested; }
  virtual void QuitGame();
  virtual void ExitGame() { QuitGame(); }
  virtual void PrepareQuit() { OnBeforeQuit(); }
  virtual void OnBeforeQuit() {}

  // The urgent yes/no dialog; the module owns the info from here on.
  virtual void QueueUrgentYesNoDialog(MenuYesNoDialogInfo* info, const CRTTIVoidFunctor& onShown,
                                      const CRTTIVoidFunctor& onYes, const CRTTIVoidFunctor& onNo);
  virtual bool IsUrgentDialogPending() const { return m_bUrgentDialogPending; }
  virtual void TryToShowUrgentYesNoDialog();
  virtual void OnDelayedYesNoUrgentYesNoDialog();
  virtual void DeleteShownUrgentDialogInfo();
  virtual void OnReleaseUrgentYesNoDialog();
  virtual void CancelUrgentYesNoDialog();
  virtual void ClearUrgentPauseRequest() { m_bUrgentPauseRequested = false; }
  bool IsUrgentPauseRequested() const { return m_bUrgentPauseRequested; }
  const MenuYesNoDialogInfo* GetUrgentDialogInfo() const { return m_UrgentDialogInfo.get(); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;

  // Input blocking.
  virtual void BlockInput(bool byDashboard);
  virtual void UnblockInput();
  virtual void SetInputBlockMode(int mode);
  virtual void ScheduleInputRelease();
  virtual void ReleaseDashboardMode() { SetInputBlockMode(kInputFree); }
  virtual void UpdateInputEnable();
  virtual void EnableInputsUnlessBlocked();
  virtual void EnableInputs(bool flag);
  bool IsInputBlockedByDashboard() const { return m_nInputBlock == kInputBlockedByDashboard; }
  int GetInputBlockMode() const { return m_nInputBlock; }
  void StartInputBlockTimeout(int fadeType, float seconds) override;
  void CancelInputBlockTimeout(int fadeType) override;
  virtual void OnUnblockInputProcessingTimedOut_Menu() { OnInputBlockTimedOut(kFadeMenu); }
  virtual void OnUnblockInputProcessingTimedOut_Game() { OnInputBlockTimedOut(kFadeGame); }
  virtual void OnUnblockInputProcessingTimedOut_GameSkipMovie() { OnInputBlockTimedOut(kFadeSkippableMovie); }
  virtual void OnInputBlockTimedOut(int fadeType);

  // Dialog-wide actions.
  virtual void AnswerVisibleDialogsYes();
  virtual bool CurrentScreenWantsBack();
  virtual bool HandleNetworkErrorScreen(bool dropNetworkState);
  virtual bool ShowNetworkErrorOnScreen();

  // The background movie and the curtain.
  virtual void PlayBackgroundMovie(const std::string& name);
  virtual void StopBackgroundMovie();
  virtual void StopMovies() { StopBackgroundMovie(); }
  virtual void SetCurtainShown(bool flag);
  virtual void HideCurtain() { SetCurtainShown(false); }
  virtual void DelayedShowCurtain() { SetCurtainShown(true); }

  // ILevelLoadMenu and IModuleMainMenuState (MainMenuModuleLoading.cpp):
  // loading levels behind the loading screen and coming back from them.
  void OnLoadingProgress(float progress) override;
  void SetBackgroundMode(int mode) override { SetBackgroundState(mode, 0); }
  void RefreshMenu() override { Refresh(); }
  void OnGameModuleDestroyed() override;
  void SetReturnReason(int reason) override { SetMenuReason(reason); }
  void ShowInGameMenuScreen() override;
  void ShowLoadingScreen(IGameInitInfo* info) override;
  ILevelLoadingScreen* GetCurrentLoadingScreen() override;
  void FadeInMenu() override;
  bool TakesPartInLoading() const override;
  bool IsLoadingScreenVisible() const override;
  // The menu's in-game loading screen, null before the UI stands.
  GameUILoading* GetLoadingScreen() const;
  void BindLoadingScreenToBackgroundModule();

  // IMenuPlatformDialogs: the game's platform dialogs go through the menu.
  IGSObject* GetCurrentMenuScreen() const override;
  IGSObject* GetMainMenuScreen() const override;
  bool IsMessageWindowVisible() const override;
  void CloseMessageWindow() override;
  bool HasModalWindow() const override;
  bool IsProgressWindowVisible() const override;
  void Refresh() override;
  void SwitchToMainMenuScreen() override { LeaveForMainMenuScreen(); }
  bool ShowYesNoDialog(int type, const std::wstring& title, const std::wstring& text, IGSObject* owner,
                       const CRTTIVoidMethod* shown, const CRTTIVoidMethod* yes, const CRTTIVoidMethod* no) override;
  void CloseDialog() override;
  void ClearDialogState() override;
  void ShowPendingDialogAgain() override;
  // The main menu screen hears of a new user and of the overlay's closing.
  void RefreshProfile() override;
  void OnSystemUIClosed() override;
  // The main menu screen, when it exists and is the front end's own.
  IMenuMainScreen* GetMenuMainScreen() const;

 protected:
  void RunEntryMode(int mode);
  void ScheduleEntryMethod(const char* name);
  // The menu's pad converter follows the menu's activity.
  GameInputsConverter* InputsConverter() const;
  void LoadUIPackOnce(int pack, bool& loaded);
  void UnloadUIPackIfLoaded(int pack, bool& loaded);

  int m_nEntryMode = 9;
  int m_nCurrentScreen = -1;
  int m_nPreviousScreen = -2;
  bool m_bLastShowFlag = false;
  bool m_bDeactivateWhenHidden = false;
  int16_t m_nVisibleScreens = 0;
  bool m_bQuitRequested = false;
  MenuBackground* m_pBackground = nullptr;
  float m_fMenuParam = -1.0f;
  int m_nTransitionType = 0;
  int m_nInputBlock = 0;
  // Bit 0: the background may show; bit 1: first start pending; bit 2: first start done.
  uint32_t m_Flags = 1;
  int m_nPackState = 0;
  // The UI packs this module has loaded (5 and 6 go together).
  bool m_bPack0Loaded = false, m_bPack1Loaded = false, m_bPack2Loaded = false, m_bPack3Loaded = false;
  bool m_bPack4Loaded = false, m_bPack56Loaded = false;
  bool m_bInGameMenuFlag = false;
  bool m_bOutBufferOn = false;
  int m_nMenuState = 0;
  mutable std::map<std::string, bool> m_LayoutPresent;
  int m_nSavedDisplayMode = 0;
  int m_nSavedVideoSetting = 0;
  bool m_bSavedVideoFlag = false;
  CRTTIVoidFunctor m_DelayedNetworkCall;
  bool m_bUrgentDialogPending = false;
  bool m_bUrgentPauseRequested = false;
  std::unique_ptr<MenuYesNoDialogInfo> m_UrgentDialogInfo;
  std::unique_ptr<MenuYesNoDialogInfo> m_YesNoDialogInfoToRestore;
  CRTTIVoidFunctor m_OnUrgentShown, m_OnUrgentYes, m_OnUrgentNo;
  bool m_bForceDestroyNetworkGamePending = false;

 private:
  std::unique_ptr<IUIData> m_pShownHolder;
  // The screen of the current id as the platform dialogs see it.
  UIMainMenuScreen* CurrentMainMenuScreen(bool force) const { return GetMenuScreenOfClass(m_nCurrentScreen, force); }
  void ScheduleOnFrameEnd(const CRTTIVoidMethod& method);
};

// The module's script methods, in their registration order.
extern const CRTTIVoidMethod g_MainMenuModuleAfterNetworkGameDestroyedCallDelayedMethod;
extern const CRTTIVoidMethod g_MainMenuModuleClientDisconnectedMethod;
extern const CRTTIVoidMethod g_MainMenuModuleClientDisconnectedDelayedMethod;
extern const CRTTIVoidMethod g_MainMenuModuleClientJoinNextLevelMethod;
extern const CRTTIVoidMethod g_MainMenuModuleDelayedForceDestroyNetworkGameMethod;
extern const CRTTIVoidMethod g_MainMenuModuleDestroyActiveGameModuleMethod;
extern const CRTTIVoidMethod g_MainMenuModuleLoadNextLevelMethod;
extern const CRTTIVoidMethod g_MainMenuModuleMenuInGameQuitFadeMethod;
extern const CRTTIVoidMethod g_MainMenuModuleOnChangeResolutionMethod;
extern const CRTTIVoidMethod g_MainMenuModuleOnDelayedYesNoUrgentYesNoDialogMethod;
extern const CRTTIVoidMethod g_MainMenuModuleOnReleaseUrgentYesNoDialogMethod;
extern const CRTTIVoidMethod g_MainMenuModuleQuitGameMethod;
extern const CRTTIVoidMethod g_MainMenuModuleReleaseDashboardModeMethod;
extern const CRTTIVoidMethod g_MainMenuModuleRevertResolutionChangeMethod;
extern const CRTTIVoidMethod g_MainMenuModuleServerCreateNextLevelMethod;
extern const CRTTIVoidMethod g_MainMenuModuleShowDialogOnChangeResolutionOrRefreshMethod;
extern const CRTTIVoidMethod g_MainMenuModuleTryToShowUrgentYesNoDialogMethod;
extern const CRTTIVoidMethod g_MainMenuModuleUnblockTimedOutMenuMethod;
extern const CRTTIVoidMethod g_MainMenuModuleUnblockTimedOutGameMethod;
extern const CRTTIVoidMethod g_MainMenuModuleUnblockTimedOutGameSkipMovieMethod;
extern const CRTTIVoidMethod g_MainMenuModuleDelayedShowCurtainMethod;
