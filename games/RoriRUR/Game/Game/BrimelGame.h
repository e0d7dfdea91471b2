#pragma once
// The action framework's game object: start-up from the configuration and the
// command line to the first screen, the pause and loading overlays that any
// thread may ask for, and the process-wide state the framework's other game
// code shares with it. The race game's object derives from it.
//
// Operations of further areas (level loading, per-frame work, network errors,
// free-space checks, capture) live in their own BrimelGame*.cpp files and
// are declared in the marked blocks below as they are built.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Save/SgController.h"  // the load state owns a save image
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/services/platform_events.h"

class ILevel;
class IIntroLogoGate;
class SaveGameDescGenerator;
class ICheckFreeSpaceOnHddCallback;
class NetServerInfo;

// The overlay the loading module shows; values outside the list go on as
// they are and the loading module decides what they show.
enum PauseReason : int32_t {
  _PAUSE_LOADING_LEVEL = 0,
  _PAUSE_LOADING = 1,
  _PAUSE_WAIT = 2,
  _PAUSE_SAVEGAME = 3,
  _PAUSE_SAVEGAME_SIMPLE = 4,
  _PAUSE_MENU = 5,
  _PAUSE_BLACK = 6,
  _PAUSE_LOADING_LEVEL_CONTINUATION = 7,
  _PAUSE_LOADING_FINISHED = 8,
  _PAUSE_LOADING_CUTSCENE_FINISHED = 9,
  _PREPARE_LOADING_CUTSCENE = 10,
  _PAUSE_LOADING_MENU = 12,
  _PAUSE_PLEASE_WAIT = 13,
};

// Switches of the developer file and the command line that the framework's
// game code reads by name.
struct BrimelDebugFlags {
  bool AutostartServer = false;
  bool EnableLevelSelection = false;
  bool ShowSubLevels = false;
  bool UnlockAllMaps = false;
  bool UnlockAllParts = false;
  bool NOAIOptimization = false;
  bool UnlockAllModes = false;
  bool UnlockAllDrivers = false;
  bool EditPredefinedQuads = false;
  bool DisableAIManager = false;
  bool DisableOptionsMenu = false;
  int CallCheatActionOnLevelStart = 0;
  bool LoadCheatMenuParamsOnLevelStart = false;
  bool ShowIntroScreens = false;
  bool NoPrecacheUI = false;
  bool EnableEasyAchievements = false;
  bool EnableAllDuels = false;
  bool EnableTestDuels = false;
  bool ShowAllStoryMaps = false;
  bool ShowAllExtraMaps = false;
  bool VoiceChatTalkWithEveryone = false;
  bool ShowDamageMessages = false;
  bool SkipFadeOutIn = false;
  bool SkipPressAnyKeyOnStart = false;
  bool SaveGPAInfo = false;
  float SaveGPAInfoParams[2] = {0.0f, 0.0f};
  bool Autoplayer = false;
  int AutoplayerTeam = 1;  // 1 blue, 2 red
  float AutoDumpUsedFilesInterval = 0.0f;
  bool AutoCodec = false;
  bool NoTrees = false;
  bool TelemetryRun = false;
  int ForcedMaxPlayers[2] = {0, 0};
  int AIOpponents = 0;
  std::string ScreenshotSeriesPrefix = "SSCapture";
};

// What "DedicatedServerSettings.scr" asks of the server it starts.
struct DedicatedServerSettings {
  int PublicSlots = 0;
  int PrivateSlots = 0;
  int PlayersToStart = 0;
  int Limits[3] = {0, 0, 0};  // time, bounty, points
  bool LoopMaps = false;
  bool AutoAiming = false;
  bool FriendlyFire = false;
};

// Process-wide state the game object owns; the framework's other game code
// reads and writes it. Every pointer is null until its owner is created.
struct BrimelGameState {
  // Modules besides the menu set of GameWithMenu.
  ILevel* activeGameModule = nullptr;
  ILevel* introModule = nullptr;
  ILevel* menuScene3DModule = nullptr;
  IGSObject* currentInitInfo = nullptr;
  // The level music playing now (a "Music" sets itself here as it starts);
  // the level module that goes clears it.
  IGSObject* currentMusic = nullptr;
  // Start values.
  std::string levelName;
  // A save of the write directory the command line starts from (-load).
  std::string loadName;
  std::string gameModeName;
  std::string levelSelection;
  std::string profileNameOverride;
  bool InternetServer = false;
  DedicatedServerSettings serverSettings;
  BrimelDebugFlags debug;
  // German text in the language service's regional edition; the framework's
  // content that differs in that edition reads it.
  bool germanRegionalEdition = false;
  // Start-up has begun (OnInitialize) and the intro has handed over to the menu.
  bool startupBegun = false;
  bool introFinished = false;
  // The overlay state (pause and loading requests).
  bool pauseShown = false;
  bool outputBufferForced = false;
};

extern BrimelGameState g_BrimelGameState;

// A queued overlay request of one thread.
struct PauseRequest {
  int32_t reason = 0;
  std::thread::id threadId;
  bool shown = false;
  bool hideRequested = false;
};

class BrimelGame : public GameWithMenu,
                   public IPlatformEvents,
                   public IMessageBoxOwner,
                   public ISecretsManager,
                   public IModuleSecretsService {
 public:
  static constexpr int kClassId = 0x22134;
  static constexpr int kFirstOwnUIClassId = 0x22001;
  static constexpr int kLastOwnUIClassId = 0x22108;
  static constexpr const char* kDefaultLoadingText = "&LOADING_TEXT&";
  // What the game options restore: the speech heard and whether movies are
  // subtitled.
  static const char* GetDefaultSpeechName() { return "En"; }
  static bool GetDefaultSubtitles() { return false; }
  static constexpr const char* kDevTimesPath = "Data/Logic/Dev_Times.scr";
  static constexpr const char* kDedicatedServerFile = "DedicatedServerSettings.scr";
  // How long start-up waits for the profile store before it goes on anyway.
  static constexpr int kProfileWaitLimitMs = 5000;
  static CRTTIGameScript<BrimelGame> s_RTTI;

  // Start-up blocks in a few places (the logo, the profile store); tests
  // replace the pause so that nothing sleeps.
  using SleepFunction = std::function<void(int milliseconds)>;
  static void SetSleepFunction(SleepFunction sleep);
  static void Sleep(int milliseconds);

  BrimelGame();
  ~BrimelGame() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // ---- Start-up and command line.
  void LoadConfiguration(char** arguments, int count) override;
  void OnInitialize() override;
  void OnRendererInitialized() override;
  // The intro the renderer's start shows; the race game names its own.
  virtual const char* GetIntroModuleClassName() const { return "IntroModule"; }
  void ParseCommandLine(char** arguments, int count) override;
  // The level an input recording's first line names: a level's start file,
  // or a level's name as -level takes it. Empty when it names no level.
  std::string RecordingLevelPath(const std::string& line) const;
  bool ReadDebugConfig(const ScriptRef& keyword) override;
  // One keyword of the developer file: the framework's options first, then
  // the game's and the engine's.
  virtual bool ReadDebugOptions(const ScriptRef& keyword);
  void ActivateMenu() override;
  virtual bool IsOwnUIClassId(int classId) const;
  bool IsReservedUIClassId(int classId) override { return IsOwnUIClassId(classId); }
  virtual const char* GetSaveGamePrefix() const { return "Brimel_0"; }
  // The profile's file name from the override or the system user name.
  virtual std::string MakeProfileFileName(const char* systemUserName) const;
  virtual void ReadDedicatedServerSettings();
  virtual void LoadGameTexts();
  virtual void LoadAnimationPack();

  virtual bool HasPendingMultiplayerMap() const { return m_PendingMpMap[0] != -1; }
  virtual bool IsInvitePending() const { return m_InvitePending; }
  virtual bool IsInviteReady() const { return m_InvitePending && m_InviteReady; }
  virtual bool IsInviteWaiting() const { return m_InvitePending && !m_InviteReady; }
  virtual void ClearPendingInvite() { m_InvitePending = false; }
  virtual const char* GetHUDScriptPath() const { return "data/menu/hud/X_hud.scr"; }
  virtual const char* GetHUDMapScriptPath() const { return "data/menu/hud/HUDMap.scr"; }
  virtual const char* GetUITexturesDefinitionPath() const { return "data/menu/uidef/Textures.def"; }
  virtual int GetLocalProfileSlotCount() const { return 13; }
  virtual bool IsSessionActive() const { return !m_SessionEnded; }
  virtual bool IsNetErrorDialogOpen() const { return m_NetErrorDialogOpen; }
  virtual void CreateManagers();
  virtual void RunLevelOrMenu();
  virtual void RunLevelOrMenuStartIntro();
  // Script methods: host the start level, host an internet game, join the
  // server of -join (on this machine only).
  virtual void AutostartServer();
  virtual void AutostartServerInternet();
  void TakeStoredServerRules();
  // The rules of the dedicated server's file alone, without its map.
  void ReadDedicatedServerRules();
  virtual void AutostartClient();
  // What any join needs before it is asked for: the password this player
  // keeps for servers, the server's settings and levels when they arrive,
  // and the end of a join that never got in.
  void PrepareClientJoin();
  // The level a joined server names is loaded when it arrives, whoever
  // joined: the command line or a lone race moving online.
  void HearServerLevels();
  // A join from the command line that was refused or never answered says
  // why, raises the network error and ends the run with a failure code.
  void OnJoinLinkClosed();
  void PaceToWallClock();
  virtual void OnServerLevel(const std::string& levelPath, uint32_t checksum) { JoinServerLevel(levelPath, checksum); }
  // The game a joined client plays: the one level its server names, or null
  // when this game has no network levels.
  virtual IGSObject* MakeJoinedGameInfo(const std::string& levelPath);
  // Start-up's hook before the logo; the race game prepares its intro here.
  virtual void PrepareIntro(bool first, bool second) { (void)first, (void)second; }
  // "Data/Maps/<level>/<level>_StartProp.scr", or the test-map folder's when
  // only that exists; empty for an empty level.
  virtual std::string GetLevelPath(const std::string& level) const;
  virtual const char* GetTempSaveName() const { return "tempsave"; }
  virtual void SetSavingAllowed(bool allowed) { m_SavingAllowed = allowed; }
  virtual int GetSignInChangeCount() const { return m_SignInChangeCount; }
  virtual bool IsSignInChangePending() const { return m_ProfileChangePending; }
  virtual bool IsHandlingSignInChange() const { return m_HandlingProfileChange; }
  virtual void SetIgnoreStorageChange(bool ignore) { m_IgnoreStorageChange = ignore; }
  virtual void LoadFrameworkResources();
  virtual void CreateSecretsManager();
  virtual IGSObject* GetSecretsManager(bool create);
  // A placed secret picked up in a level: the secrets manager records it.
  void OnSecretFound(SecretItem* secret) override;
  // A level that starts or is loaded hands over its secret items: the ones
  // the profile found lie taken there.
  void SetLevelSecrets(const std::vector<IGSObject*>& secrets) override;
  virtual void CreateDuelChallengeManager();
  virtual IGSObject* GetDuelChallengeManager(bool create);
  virtual bool AllowsSecretsManager() const { return true; }
  // Where saves can go: the hard disk always, a memory unit never on a PC.
  virtual bool CanSaveToHardDisk() const { return true; }
  virtual bool CanSaveToMemoryUnit() const { return false; }
  virtual int CountSaveTargets() const { return (CanSaveToHardDisk() ? 1 : 0) + (CanSaveToMemoryUnit() ? 1 : 0); }
  virtual bool AllowsDuelChallengeManager() const { return true; }
  virtual uint32_t GetLastFrameTick() const { return m_LastFrameTickMs; }
  virtual uint32_t GetFrameTimeMs() const { return m_FrameTimeMs; }
  virtual float GetFrameTime() const { return static_cast<float>(m_FrameTimeMs) * 0.001f; }

  // ---- Pause and loading overlays.
  // Main thread only.
  virtual void ShowPauseScreen(int reason);
  void HidePauseScreen() override;
  // Any thread.
  void QueueShowPauseScreen(int reason) override;
  void QueueHidePauseScreen() override;
  // Main thread, first thing of every frame.
  virtual void ProcessPauseQueue();
  virtual void ShowPauseScreenOnAnyThread(int reason);
  virtual void HidePauseScreenOnAnyThread();
  virtual void ShowPauseWait();
  virtual void HidePauseWait();
  virtual void ShowNetworkWaitScreen(bool show);
  virtual void BlockNetworkWaitScreen(bool block) { m_BlockNetworkWaitScreen = block; }
  static bool IsPauseScreenShown();
  virtual void SetLoadingScreenMode(int mode);
  virtual void SetLoadingInfo(int kind);
  virtual void ClearLoadingInfo();
  virtual void RefreshLoadingInfo();
  virtual void GetLoadingInfoText(std::string& out);
  bool HasLoadingInfoChanged();
  // Test and tool view of the request queue, oldest first.
  static std::vector<PauseRequest> GetPauseQueueSnapshot();
  // Empties the queue (a fresh engine in tests).
  static void ResetPauseQueue();

  // GameObject part.
  void OnCreate() override;
  void OnDestroy() override;

  // What the pawns read of the game: the corpse trace delay and the
  // no-bleeding-after-death switch.
  float GetCorpseTraceDelay() const { return m_CorpseTraceDelay; }
  bool IsNoBleedingAfterDeath() const { return m_NoBleedingAfterDeath; }

 protected:
  void MarkLoadingFromMenu() override;
  // -play and its kin: the recording of m_InputFile must play whole, and its
  // level must exist; otherwise the run ends with the reason. The level it
  // names, empty for a walk through the menus.
  std::string TakePlaybackRecording();
  // The played recording's level becomes the run's; false, ending the run,
  // when -level (levelSwitch, null when not given) names another.
  bool SettlePlaybackLevel(const std::string& played, const std::string* levelSwitch);

  // Members, in the order the framework keeps them.
  NetServerInfo* m_NetGame = nullptr;
  int32_t m_PendingMpMap[4] = {-1, -1, -1, -1};
  int32_t m_LastUnhandledNetError = -1;
  std::string m_LastUnhandledNetErrorText;
  IGSObject* m_SaveStateListener = nullptr;
  // Registered with the engine's save manager for the life of the game.
  std::unique_ptr<SaveGameDescGenerator> m_SaveDescGenerator;
  bool m_InvitePending = false;
  bool m_InviteReady = false;
  std::array<uint8_t, 432> m_InviteSession{};
  int32_t m_InviteUserIndex = 0;
  bool m_AnimationPackLoaded = false;
  bool m_GameTextsLoaded = false;
  int32_t m_NetErrorCode = 23;
  bool m_NetErrorActive = false;
  bool m_NetErrorDialogPending = false;
  bool m_NetErrorRaised = false;
  bool m_LiveWasConnected = false;
  bool m_NetErrorBeingHandled = false;
  std::string m_NetErrorText;
  bool m_SessionEnded = false;
  bool m_NetErrorDialogOpen = false;
  IGSObject* m_Cheat = nullptr;
  bool m_SavingAllowed = true;
  bool m_QuitToMenu = false;
  std::string m_SignedInProfileName;
  uint64_t m_SignedInProfileId = 0;
  bool m_WasSignedIn = false;
  bool m_RecordSound = false;
  bool m_RecordInput = false;
  bool m_PlayInput = false;
  bool m_MenuPlayback = false;
  bool m_MenuPlaybackStarted = false;
  bool m_PlayToAvi = false;
  bool m_PlayToScreenshots = false;
  bool m_AutostartServer = false;
  bool m_Dedicated = false;
  bool m_InternetServer = false;
  bool m_NoLocalPlayer = false;
  bool m_AutostartClient = false;
  bool m_AutostartClientXbox = false;
  std::string m_JoinAddress;
  bool m_JoinSwitchGiven = false;
  bool m_MultiplayerMenuContext = false;
  bool m_OnlineMode = false;
  bool m_ProfileSaveRetry = false;
  bool m_StorageRemovedPending = false;
  bool m_NoStorageSelectedPending = false;
  bool m_ProfileMissingPending = false;
  bool m_ProfileReadErrorPending = false;
  bool m_SaveLoadErrorPending = false;
  bool m_LevelLoadErrorPending = false;
  bool m_ProfileSaveToDevice = false;
  bool m_NoDevicePending = false;
  bool m_DeviceSelectionPending = false;
  bool m_ProfileFull = false;
  bool m_ProfileDamaged = false;
  bool m_ProfileWritten = true;
  int32_t m_LastProfileUserIndex = -1;
  bool m_InNetworkGame = false;
  bool m_OnlineSession = false;
  std::string m_InputFile = "demo.rec";
  std::string m_AviFile = "output.avi";
  std::string m_WavFile = "output.wav";
  bool m_SignInChanged = false;
  int32_t m_SignInChangeCount = 0;
  bool m_ProfileChangePending = false;
  bool m_HandlingProfileChange = false;
  bool m_ProfileChangeDone = false;
  bool m_ShowingConnectionLost = false;
  bool m_ConnectionLostPending = false;
  std::string m_PendingNetMessage;
  bool m_DashboardOpen = false;
  bool m_DashboardPausePending = false;
  bool m_DashboardClosing = false;
  bool m_SaveNotificationShown = false;
  bool m_PausedForDashboard = false;
  bool m_IgnoreStorageChange = false;
  bool m_ConfirmDialogOpen = false;
  float m_ConfirmDialogTime = -1.0f;
  bool m_CableUnpluggedEvent = false;
  bool m_SettingsSaveRequested = false;
  IGSObject* m_SecretsManager = nullptr;
  IGSObject* m_DuelChallengeManager = nullptr;
  int32_t m_SpaceCheckKind = 0;
  ICheckFreeSpaceOnHddCallback* m_SpaceCheckCallback = nullptr;
  bool m_SpaceCheckRetry = false;
  uint8_t m_WaitScreenFlags = 0;
  bool m_BlockNetworkWaitScreen = false;
  std::unique_ptr<std::vector<float>> m_DevTimes;
  uint32_t m_LastFrameTickMs = 0;
  uint32_t m_FrameTimeMs = 0;
  std::string m_LoadingInfoText = kDefaultLoadingText;
  std::mutex m_LoadingInfoLock;
  bool m_LoadingInfoChanged = false;
  bool m_SignInRecheck = false;
  bool m_SignInRecheckArmed = false;
  bool m_PendingNetErrorDialog = false;
  bool m_ConnectionLostDialogFailed = false;
  // Read by the pawns; no code of the game changes them.
  float m_CorpseTraceDelay = 0.0f;
  bool m_NoBleedingAfterDeath = false;

 private:
  // Bit of m_WaitScreenFlags: the wait screen came from a background render.
  static constexpr uint8_t kWaitScreenFromBackgroundRender = 0x04;

  bool ReadDebugOptionFirstGroup(const ScriptRef& keyword);
  bool ReadDebugOptionSecondGroup(const ScriptRef& keyword);
  void ReadAutostartLevel(const ScriptRef& keyword);
  void WaitForProfile();
  void WaitForLogo(IIntroLogoGate& gate);
  void DeferAutostart();
  // BrimelGameAutostart.cpp
  void HostFromCommandLine(const std::string& level, bool online, const std::string& mode);
  void JoinServerLevel(const std::string& levelPath, uint32_t checksum);
  void DeferScriptMethod(const char* name);
  void StoreLoadingInfo(const char* text);
  bool IsAfterIntro() const;
  // ---- Per-frame work, platform events and message boxes.
 public:
  void OnFrame() override;
  // Message boxes; texts are text keys, translated before the box opens.
  // Button sets: 0 yes/no, 2 OK/cancel, 3 none, any other OK.
  virtual bool ShowMessageBox(int flag, int boxKind, const char* titleKey, const char* textKey, int buttonSet);
  virtual bool ShowMessageBoxTexts(int buttonSet, int boxKind, const std::wstring& title, const std::wstring& text,
                                   int flag);
  virtual bool ShowMessageBox3(const char* secondKey, int boxKind, const char* titleKey, const char* textKey,
                               const char* firstKey);
  virtual bool OpenMessageBox(int flag, const std::wstring& second, int boxKind, const std::wstring& title,
                              const std::wstring& text, const std::wstring& first);
  void OnMessageBoxClosed(int boxKind, int result) override;
  void OnMessageBoxResult(int boxKind, int result) override;
  bool OnSystemUiOpened(int userIndex) override;
  bool IsDashboardOpen() const { return m_DashboardOpen; }
  // The game itself is telling the player of a lost connection or network error.
  bool IsReportingConnectionLoss() const { return m_NetErrorActive || m_ConnectionLostPending; }
  void OnSystemUiClosed() override;
  virtual void PrepareProfileSave(bool force);
  virtual void ShowSaveNotification(bool show, float time);
  virtual void PauseForDashboard();
  virtual bool CanPauseForDashboard() const;
  virtual void RefreshMenuProfile();
  virtual void SaveSettingsWhenIdle();
  virtual void RequestSettingsSave() { m_SettingsSaveRequested = true; }
  virtual void CancelSettingsSave() { m_SettingsSaveRequested = false; }
  virtual void SetSettingsSaveRequest(bool request) { m_SettingsSaveRequested = request; }
  virtual void HandleProgressDialogTimeoutReset();
  // Speech packs of the language: "Speech<code>.pak" and the folder
  // "Speech<code>/Data" in the data directory replace the previous ones.
  virtual void SetSpeechLanguage(const char* code);
  virtual bool IsSavingAllowed() const;
  // The UI files of the front end of a kind (0-3), each once.
  virtual void GatherUIResources(std::vector<std::string>& list, int kind);
  // Profile and configuration events of the platform.
  void ReloadConfigurationAndNotify() override;
  void OnProfileChangedReload() override;
  // "out/saves/<profile>/": every profile keeps its saves apart.
  std::string ProfileSaveFolder() const;
  void OnProfileSignedIn() override;
  // Multiplayer from single player: the session is asked for, then started
  // once its parameters are set.
  void StartMpFromSpGame();
  void OnMpFromSpsessionParamsModified() override;
  virtual void StartMpFromSpGameAfterParamsModified();
  // Told before a network game starts (true) or after it failed to; the race
  // game prepares its online state here.
  virtual void OnNetworkGameStarting(bool starting) { (void)starting; }
  // The race game's manager of multiplayer from single player takes its
  // restart; the framework has none.
  virtual void RestartMpFromSpManager() {}
  // Mode index of a requested game-mode number; 8 for a number outside the table.
  static int MpModeIndexOfGameMode(int gameMode);
  virtual std::string LookUpMapName(int mapId) const;
  // IPlatformEvents: storage, profile and dashboard reports.
  void OnStorageDeviceChanged() override;
  void OnStorageDeviceSelectionCompleted(bool ok) override;
  void OnReadErrorException() override;
  void OnContentCorrupted() override;
  void OnSignInResult() override;
  void OnReadProfileError(bool full) override;
  void OnWriteProfileSuccess() override { m_ProfileWritten = true; }
  void OnBlockInputProcessing() override;
  void OnDeleteSaveGameUtilityFinished() override;
  void ForceProgressDialogTimeoutReset() override;
  void OnLoadMultiplayerMap(int mapId, int track, int gameMode, int extra) override;
  void OnProfileMissing() override { m_ProfileMissingPending = true; }
  void OnNoStorageDevice() override { m_NoDevicePending = true; }
  void OnProfileStorageFull() override { m_ProfileFull = m_ProfileMissingPending = true; }
  void OnProfileDamaged() override { m_ProfileDamaged = m_ProfileMissingPending = true; }
  bool IsProfileWritten() const { return m_ProfileWritten; }

 protected:
  uint32_t m_ContentCorruptedRetryTick = 0;
  // A full settings load waits here while the logo plays; the frame runs it.
  bool m_FullSettingsLoadPending = false;
  // A profile was loaded since start-up (a later change reloads the settings).
  bool m_ProfileLoaded = false;
  std::string m_SpeechPack;
  bool m_ProfileResetDone = false;
  // The platform event reached a handler off the main thread: it is queued
  // again for the main thread and the handler must return.
  bool PostToMainThread(const engine::platform::Event& event);

 private:
  void ShowStoragePrompts();
  void ShowProfilePrompts();
  void StartRequestedMultiplayerMap();
  bool IsInNetworkGame() const;
  static bool IsLevelRunning();

  // ---- Network errors, sign-in changes and invitations.
 public:
  static const char* NetworkErrorTextKey(int code);
  // The menu's prompt that the signed-in profile changed during a level.
  static constexpr int kProfileChangedMenuBox = 48;
  void OnNetworkError(int code, const char* text) override;
  virtual void HandleNetworkError();
  virtual bool ResetNetworkErrorState(bool alsoDialog);
  virtual void ShowPendingNetworkError(bool force);
  virtual void ShowNetworkErrorDialog(const char* text);
  virtual void ReportConnectionLost(bool withReturn, bool online, bool inGame);
  virtual void MarkProfileUiState(bool online);
  void OnNetworkCableUnplugged() override;
  void OnXSignInUserStateChanged() override;
  void OnLiveConnectionChanged() override;
  virtual void HandleXSignInUserStateChanged();
  virtual void SwitchMenuOnUserStateChangedNoDialog();
  virtual void MarkNetworkDestroyed();
  virtual void HandleProfileChange(bool withDialog);
  virtual void CheckSignInState();
  virtual void ReturnToMenuAfterConnectionLoss();
  virtual void ShowConnectionLostMessage();
  virtual void ShowDeferredDialogs();
  virtual bool HasSignedInProfileChanged(bool countForced);
  virtual bool IsInviteeSignedIn() const;
  // Whether a game invite may go out now: the host's online state is 0.
  virtual bool IsInviteAllowed() const;
  virtual bool IsProfileUiAvailable() const;
  int GetLastUnhandledNetError() const { return m_LastUnhandledNetError; }
  const std::string& GetLastUnhandledNetErrorText() const { return m_LastUnhandledNetErrorText; }
  // The main menu has told it: nothing is left to tell.
  void ClearLastUnhandledNetError() { m_LastUnhandledNetError = -1; }
  // No network notice pending: the next error is taken whatever it is.
  void ResetNetworkNotice() {
    m_NetErrorCode = 23;
    m_NetErrorBeingHandled = false;
  }
  int GetNetErrorCode() const { return m_NetErrorCode; }
  const std::string& GetNetErrorText() const { return m_NetErrorText; }
  void OnInviteAccepted(const uint8_t* session, int userIndex) override;
  void OnInviteRejected(int reason) override;
  virtual void ShowConfirmInvitationDialog();
  virtual void OpenConfirmDialog(int type, const char* titleKey, const char* textKey);
  virtual void RepeatConfirmInvitationDialog();
  virtual void OnShowConfirmInvitationDialog();
  virtual void OnYesFromConfirmInvitationDialog();
  virtual void OnNoFromConfirmInvitationDialog();
  virtual void ConfirmInvitation();
  virtual void DeclineInvitation();
  virtual void AcceptInvitation();
  virtual void InvitationConfirmedFade();
  virtual void ContinueInvitationAfterMpNotifcationShuttingDown();
  virtual void JoinInvitedSession();
  virtual void ShowMpFromSpDestructiveMsg();
  virtual void QueueShowMpFromSpDestructiveMsg();

 protected:
  // Process-wide in spirit, kept with the one game object.
  bool m_SwitchMenuOnUserStateChange = false;
  bool m_ProfileChangedDuringGame = false;

 private:
  void HandleConnectionChange(bool changed);
  void HandleSessionError(bool changed);
  void OnNetworkErrorDialogClosed();
  bool IsMenuScreenInTransition() const;

  // ---- What the main menu reads and writes of the game (BrimelGameMainMenu.cpp).
 public:
  // Content packs came or went while the configuration was read again.
  static constexpr int kContentUnchanged = 0, kContentAdded = 1, kContentRemoved = 2;
  // Drops the pending network-error state (and the dialog's with `alsoReconnect`); always false.
  bool ClearNetworkError(bool alsoReconnect) { return ResetNetworkErrorState(alsoReconnect); }
  bool IsNetworkErrorShown() const { return m_NetErrorDialogOpen; }
  // 0 lets a storage change through at once; the main menu stores 0.
  void SetStorageChangeDeferral(int value) { m_IgnoreStorageChange = value != 0; }
  bool HasPendingInvitation() const { return IsInviteReady(); }
  // Joins the accepted invitation's game and forgets the invitation.
  void JoinInvitedGame() { JoinInvitedSession(); }
  // The online menus' flag goes with the sign-in state seen now.
  void SetOnlineMultiplayerMenus(bool on) { MarkProfileUiState(on); }
  bool IsOnlineMultiplayerMenus() const { return m_OnlineSession; }
  void SetOnlineGameRequested(bool on) { m_OnlineGameRequested = on; }
  bool IsOnlineGameRequested() const { return m_OnlineGameRequested; }
  bool GetCachedSignInState() const { return m_WasSignedIn; }
  void RefreshCachedSignInState();
  // The multiplayer choice screen is where the menus stand; the online
  // branch of the menus is taken.
  void SetMultiplayerMenuContext(bool on) { m_MultiplayerMenuContext = on; }
  bool IsMultiplayerMenuContext() const { return m_MultiplayerMenuContext; }
  void SetOnlineMode(bool on) { m_OnlineMode = on; }
  bool IsOnlineMode() const { return m_OnlineMode; }
  void ClearReturnedAfterProfileChange() { m_ProfileChangedDuringGame = false; }
  bool HasReturnedAfterProfileChange() const { return m_ProfileChangedDuringGame; }
  int GetContentChangeNotice() const { return m_ContentChangeNotice; }
  void SetContentChangeNotice(int notice) { m_ContentChangeNotice = notice; }
  void SetConfigurationReloadPending(bool pending) { m_ConfigurationReloadPending = pending; }
  bool IsConfigurationReloadPending() const { return m_ConfigurationReloadPending; }
  // A level loads or its loading screen still stands.
  static bool IsLevelLoading();
  // A network error the manager that moves a lone race online takes instead
  // of the menus; the framework has no such manager.
  virtual bool TakeNetworkErrorForMpFromSp(int type) { return (void)type, false; }
  // Whether a storage device can take the profile; the warning is marked
  // when none can (and always with `force`).
  virtual bool CheckStorageDevice(bool force);
  // Whether the platform lets the player choose where saves go.
  bool CanSelectStorageDevice() const;
  // Forced, the choice waits for the next frame's prompts (a dialog asking
  // for it is still closing); otherwise the platform's selector opens now,
  // and the choice waits when it cannot.
  bool RequestStorageDeviceSelection(bool force);
  bool IsStorageDeviceSelectionPending() const { return m_DeviceSelectionPending; }
  // The developer file asks the menu to open the server browser at once (the
  // "-join" switch joins without it).
  bool IsAutostartClientRequested() const { return (m_AutostartClient && !m_JoinSwitchGiven) || m_AutostartClientXbox; }
  // The server the browser joins by itself: the name the developer file gives.
  const std::string& GetAutostartServerName() const { return m_JoinAddress; }

 protected:
  bool m_OnlineGameRequested = false;
  int m_ContentChangeNotice = kContentUnchanged;
  bool m_ConfigurationReloadPending = false;

  // ---- Level loading (BrimelGameLevelLoad.cpp).
 public:
  // Process-wide state of the load in progress and the way back to the menu.
  struct LevelLoadState {
    std::string loadingName;
    std::string loadingNameAfterFade;
    std::string survivingName;
    std::unique_ptr<SgMemory> loadingImage;
    bool loadingFromMenu = false;
    bool netLoad = false;
    bool newLevel = false;
    bool restartFromMenu = false;
    bool loadInProgress = false;
    bool returningToMenu = false;
    bool menuFadePending = false;
    bool lastLoadFailed = false;
    bool loadingScreenActive = false;
    int difficulty = 1;
    // The engine tick the load began at (the load report's duration).
    uint32_t startTick = 0;
    // The engine's clock as a restored save left it, kept until the level
    // goes on (every game object times itself by that clock).
    bool restoredClockPending = false;
    double restoredClockBase = 0.0;
    uint64_t restoredClockFrames = 0;
  };
  static LevelLoadState& GetLevelLoadState();
  // The command line records or plays back the input of this run.
  bool IsCommandLineInputCapture() const { return m_RecordInput || m_PlayInput; }
  // A level's recording is made and played on a profile of its own, so it
  // plays the same whatever the player's stored profile holds. A walk through
  // the menus keeps the player's profile: its screens are about it.
  bool RacesOnScratchProfile() const { return m_RecordInput || (m_PlayInput && !m_MenuPlayback); }
  // Any thread: off the main thread each call goes whole to the main thread
  // and runs at the end of its next frame.
  static void LoadLevel(const char* name, const SgMemory* memory);
  static void LoadLevelAfterFade();
  // A level restored from a save stood still behind the loading screen; the
  // frames the screen took are put back on the engine's clock as the level
  // goes on, so that it goes on from the moment it was saved.
  static void ResumeRestoredClock();
  virtual void StartGameWithInitInfo(IGSObject* info, NetServerInfo* netGame);
  void SetCurrentGameInitInfo(IGSObject* info);
  void LoadLevelFromCurrentInitInfo() { LoadLevel("", nullptr); }
  void SetActiveGameModule(ILevel* module);
  void DestroyActiveGameModule(bool keepMenuState);
  void ReturnToMenu(int reason);
  // Back to the main menu screen from wherever the player stands (once the
  // intro has been passed): a running level is left, the menus switch over.
  virtual void LeaveToMainMenu(bool flag);
  // A running single-player level quits through the menu's fade.
  virtual void QuitSinglePlayerGame();
  // The player left a level for the menu of their own will; the menus then
  // skip what follows a finished level. Cleared when the main menu shows.
  void SetQuitToMenu(bool quit) { m_QuitToMenu = quit; }
  bool IsQuitToMenu() const { return m_QuitToMenu; }
  // The reason the main menu is told why the player is back (1: a level
  // could not be restored).
  static constexpr int kReturnAfterFailedLoad = 1;
  virtual void GoToMainMenu(int reason);
  void ShowInGameMenu();
  bool FadeInEndAfterNetworkGameDestroyed();
  virtual void StartCommandLineLevel();
  void StartCommandLineSave();
  // Whether the command line names a level or a save to start with.
  static bool HasCommandLineStart();
  // The level cannot start: the message box that names the map it needs,
  // and the main menu.
  void RefuseUnavailableLevel(const std::string& mapName);
  void ShowRequiredMapMessage(const std::string& mapName);
  // "Meadow" of "Data/Maps/Meadow/Meadow_StartProp.scr".
  static std::string LevelNameOfStartPath(const std::string& path);
  void SaveSettingsNow();
  // The level file of the single-player level that runs; empty outside one
  // and in the editor.
  std::string SinglePlayerLevelFile() const;
  // Script method: runs what other threads handed to the main thread.
  void RunPostedLevelCalls();
  // Told whenever the loading state or the active module changes.
  virtual void OnLevelStateChanged() {}
  // The loading screen has gone and the level plays. A load without a
  // loading screen (no menu) ends here, right after the level is ready.
  virtual void OnLoadingScreenFinished() {}
  // The race being set up ("RaceInfo", made on the game on first use); null
  // when the build has no such record.
  IGSObject* GetCurrentRaceInfo();
  // The menu's 3D background: loaded on demand behind the wait overlay, and
  // never while a level given at start-up runs.
  ILevel* EnsureMenuSceneModule();
  void LoadMenuSceneModule();

  // ---- Level files and random skins (BrimelGameLevelFiles.cpp).
  // A mesh of the level and the skins one of them is dressed in at random.
  struct RandomSkinEntry {
    std::string mesh;
    std::vector<std::string> skins;
  };
  // Every "*_StartProp.scr" under the folder goes into the current level list.
  virtual void AddLevelsFromFolder(const char* folder);
  // A "<name>.map" becomes the level "<name>_StartProp.scr" of a new
  // single-player description.
  virtual void PrepareLevelFromMapFile(const char* file);
  // "data/LevelsSingle.scr", parsed on the first call and kept until OnDestroy.
  const ScriptRef& GetDebugLevelList();
  void ReadRandomSkins(const char* file, const std::string& mapName, bool ignoreSuffix);
  void ApplyRandomSkins();
  const std::vector<RandomSkinEntry>& GetRandomSkins() const { return m_RandomSkins; }
  // The game-logic name of the level whose start file the path names; empty
  // when the logic has none.
  std::string GetLevelMapName(const std::string& path);
  // The level object of the game logic whose map file is that (lower case,
  // without ".scr"); the framework keeps no game logic.
  virtual std::string FindLogicLevelName(const std::string& mapFile) { return (void)mapFile, std::string(); }
  // Told after random skins dressed the level's objects; the race game
  // builds its gate markers from the same list.
  virtual void OnLevelObjectsDressed(const std::vector<IGSObject*>& objects) { (void)objects; }

 private:
  void PostToMainThread(std::function<void()> call);
  void BeginLevelLoad(const std::string& name, const SgMemory* memory);
  void PrepareNewLevel(const std::string& name, std::unique_ptr<SgMemory>& image);
  void ShowLoadingScreenForLevel();
  ILevel* LoadModuleOfInitInfo();
  bool RestoreIntoModule(const std::string& name, SgMemory* image, const SgMemory& local);
  void FinishLevelLoad(bool profileChanged, bool moduleFailed, bool restoreFailed);
  void LeaveFailedLevelLoad(bool moduleFailed, bool restoreFailed, bool failureHandled);
  void NetworkAfterModuleDestroyed(bool keepMenuState);
  // No level left: the menu's main screen, refreshed, with the overlays down.
  void ShowMainMenuScreen();
  void DressLevelWithRandomSkins();
  std::vector<RandomSkinEntry> m_RandomSkins;
  IGSObject* m_CurrentRaceInfo = nullptr;
  ScriptRef m_DebugLevelList;
  bool m_DebugLevelListRead = false;
  std::mutex m_PostedLevelCallsLock;
  std::vector<std::function<void()>> m_PostedLevelCalls;

  // ---- Free-space checks (BrimelGameFreeSpace.cpp). Room is counted in bytes.
 public:
  static constexpr int kSpaceCheckBoxKind = 6;
  virtual bool GetFreeSpaceInfo(int kind, uint64_t& free, uint64_t& needed, bool& partial);
  virtual void RunFreeSpaceCheck();
  // A request replaces one in progress; the replaced receiver hears (false, 3).
  virtual void CheckFreeSpace(int kind, ICheckFreeSpaceOnHddCallback* receiver);
  virtual bool IsSpaceCheckRequired(int kind) const { return kind == 4; }
  virtual void FinishFreeSpaceCheck(int result);
  virtual void ShowInsufficientSpaceDialog(int kind, uint64_t free, uint64_t needed, bool partial);
  virtual void OnInsufficientSpaceDialogResult(int result);
  virtual void ShowDeleteSavegameUtility();
  virtual void OnHideDeleteSavegameUtility();
  virtual uint64_t GetFreeSpace();
  virtual uint64_t GetRequiredSpace(int mask, bool& partial);
  virtual uint64_t GetRequiredSpaceForKind(int kind, bool& partial);
  virtual uint64_t GetSaveGameSpace();
  virtual uint64_t GetUserSpace(int userIndex) { return (void)userIndex, 0; }
  virtual uint64_t GetProfileSpace();
  // Whether the profile's save fits: 1 yes, 0 no, -1 without a signed-in
  // player. The write directory is the only device on a PC.
  int32_t ProfileSpaceCheck(bool toDevice);
  // The two factors of the save-game room; a game with save slots gives them.
  virtual uint64_t GetSaveGameSlotBytes() { return 0; }
  virtual uint64_t GetSaveGameSlotCount() { return 0; }
  // Script methods, so that both steps can wait for the frame end by name.
  void CallShowDeleteSavegameUtility() { ShowDeleteSavegameUtility(); }
  void CallOnHideDeleteSavegameUtility() { OnHideDeleteSavegameUtility(); }
  // The text of the last insufficient-space dialog.
  const std::wstring& GetSpaceCheckDialogText() const { return m_SpaceCheckDialogText; }

 private:
  std::wstring m_SpaceCheckDialogText;

  // ---- Input capture, camera positions and cheat parameters (BrimelGameCapture.cpp).
 public:
  virtual void EnableCaptureTiming();
  virtual void StartInputCapture();
  // A recording without a level plays from the player's first sight of the
  // menu; once it runs, no level start plays it again.
  void StartMenuInputPlayback();
  virtual void StartSoundCapture();
  void WriteCameraPosition(const char* name) override;
  void ToggleFreeCamera() override;
  void OnInputRecord() override;
  void OnInputPlay() override;
  void ApplyCheatMenuParams();
  // 0 without a level; 2 when the menu is missing or inactive (the level
  // pauses); 1 when the loading screen is current; 3 otherwise.
  int PauseActiveGame(bool fromMenu);

  // ---- Session telemetry, level queries and presentation hooks (BrimelGameSession.cpp).
 public:
  virtual void ReportSessionTelemetry();
  virtual void AddSettingsCounter(int value);
  // The finished load's report: map, build and times to the collector, and
  // a load event with its duration.
  void ReportLoadTelemetry();
  // The packed build number dotted, highest byte first; the engine's build
  // version when the number is 0.
  static std::string FormatBuildText(uint32_t packedBuild, const std::string& engineVersion);
  // A content map name as the track lists show it for a race index.
  static std::string AdjustTrackMapName(const std::string& name, int raceIndex);
  virtual std::string GetTrackMapName(int track, int raceIndex) const;
  virtual std::wstring BuildSaveDescription() const;
  virtual int GetCurrentNetMapModeNumber() const;
  virtual int GetCurrentLevelMapId() const;
  virtual int GetCurrentLevelSortKey() const;
  virtual bool IsKeyboardLayoutUsed() const;
  // Hooks the race game answers; the framework itself reports no presence,
  // has no gates, keeps no loading pictures and places no movies.
  virtual void UpdateRichPresence() {}
  virtual void PrepareGatesAndShortcuts(const std::vector<IGSObject*>& objects) { (void)objects; }
  virtual void RefreshLoadingPictures(bool first, bool second) { (void)first, (void)second; }
  virtual void PlaceMovieAtPlayer(const char* movie, const char* node) { (void)movie, (void)node; }
};

extern BrimelGame* g_pBrimelGame;
