#pragma once
// The race game's one game object. On top of the action framework's start-up
// it makes the race's own singletons (settings with the race bindings, the
// progression managers), brings up the race intro and the always-on module,
// hands the managers their per-profile data when the settings load and save,
// and owns the game-logic records every race subsystem reads its rules from.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Game/SettingsKelvo.h"

class ILevel;
class IControlObject;
class IMpFromSpManager;
struct SSaveDataUtilityContext;

// The process-wide objects the race game object creates. Every one is made
// by class name: a build without the class runs without it, so every user
// tests the pointer first.
struct KelvoGameManagers {
  IGSObject* achievementsManager = nullptr;
  IGSObject* statisticsManager = nullptr;
  IGSObject* leaderboardHelper = nullptr;
  IGSObject* leaderboardStatistics = nullptr;
  IGSObject* tournamentManager = nullptr;
  IGSObject* unlockSequence = nullptr;
  IGSObject* experienceManager = nullptr;
  IGSObject* garageDataManager = nullptr;
  IGSObject* pickLockManager = nullptr;
  ILevel* everlastingModule = nullptr;
};
extern KelvoGameManagers g_KelvoManagers;

// What the game-logic records and the content packs leave for everybody.
struct KelvoLogicState {
  std::vector<IKelvoLogicRecord*> logic;
  std::vector<IKelvoLogicRecord*> multiplayerLogic;
  int32_t currentLogicIndex = -1;
  CarInfo* currentCar = nullptr;
  RaceInfo* currentRace = nullptr;
  int32_t rememberedCarIndex = -1;
  // Bit n: content pack n is installed.
  uint32_t installedContentMask = 0;
  // Entries 0-3: the four features of group 1; 4-16: game modes 0-12. Each is
  // a mask of what provides it (bit 0 the base game, bit n pack n), 0 if none.
  uint32_t contentFeatures[17] = {};
  // Set by the content-pack manager when a pack came or went; the game
  // clears them once it has reacted.
  bool contentChanged = false;
  bool contentRemoved = false;
  bool contentAdded = false;
  bool contentInitialised = false;
};
extern KelvoLogicState g_KelvoLogic;

// A manager that keeps data in the player's profile. Each manager the game
// makes that has such data derives from it; the game calls them in a fixed
// order whenever the settings load or save.
class IKelvoProfileData {
 public:
  virtual ~IKelvoProfileData() = default;
  // hadProfile: the settings found stored data for this player.
  virtual void LoadProfileData(bool hadProfile) = 0;
  virtual void SaveProfileData() = 0;
};

// The menu module's entry mode, set before it is first activated.
class IMenuStartAction {
 public:
  virtual ~IMenuStartAction() = default;
  virtual void SetStartAction(int action) = 0;
};

// The menu module's own quit question (the game never quits directly).
class IMenuQuitQuestion {
 public:
  virtual ~IMenuQuitQuestion() = default;
  virtual void AskToQuit() = 0;
};

class ILiveSpaGameData;

class KelvoGame : public BrimelGame, public ISettingsGame, public ISettingsKelvoGame {
 public:
  static constexpr int kClassId = 163856;
  static constexpr const char* kMenuModuleClassName = "KelvoMenu";
  static constexpr const char* kIntroModuleClassName = "KelvoIntroModule";
  static constexpr const char* kEverlastingModuleClassName = "EverlastingModule";
  static constexpr const char* kLogicRecordClassName = "KelvoLogic";
  static constexpr const char* kGameModesPath = "Data\\Logic\\GameModes.scr";
  // The menu's entry mode when a level given at start-up runs first.
  static constexpr int kMenuStartActionCommandLineLevel = 10;
  // The menu's entry mode of the game's first start: the brightness comes
  // before the main menu.
  static constexpr int kMenuStartActionFirstStart = 9;
  // The main-menu start state while a level given at start-up runs.
  static constexpr int kMenuStartStateCommandLineLevel = 6;
  // The start state once the loading screen handed the race its preparation.
  static constexpr int kMenuStartStateRacePrepared = 7;
  static CRTTIGameScript<KelvoGame> s_RTTI;

  KelvoGame();
  ~KelvoGame() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // ---- Start-up, managers and modules.
  void LoadConfiguration(char** arguments, int count) override;
  void AutostartServer() override;
  void OnInitialize() override;
  const char* GetIntroModuleClassName() const override { return kIntroModuleClassName; }
  void CreateManagers() override;
  void RunLevelOrMenu() override;
  // The race game has no first-run screen: its menu opens on the main menu.
  void CreateMenuModules() override;
  void PrepareNewMenuModule(ILevel* menu);
  // The menus open on the game's first start: nobody ever signed in on this
  // machine and the profile never had its brightness confirmed.
  bool IsFirstStart() const;
  // The framework's resources, and the race's own being as the pooled pawn
  // of every network game mode made from now on.
  void LoadFrameworkResources() override;
  // Marks the menu for a level given at start-up before that level starts.
  void StartCommandLineLevel() override;
  // A race started from the menu or the command line begins its preparation
  // as the loading screen goes.
  void OnLoadingScreenFinished() override;
  const char* GetMenuModuleClassName() const override { return kMenuModuleClassName; }
  int GetLocalProfileSlotCount() const override { return 8; }
  bool IsOwnUIClassId(int classId) const override;
  bool TryQuit() override;
  // The menu module asks for a fresh start state.
  void ResetMenuStartState();
  int32_t GetMenuStartState() const { return m_MenuStartState; }
  void SetMenuStartState(int32_t state) { m_MenuStartState = state; }
  // The engine's sign-in notice: the profile may be another one now.
  void OnProfileSignedIn() override;
  void ReloadConfiguration(bool force) override;

  // Created on first use; null when the build lacks the class.
  static IGSObject* GetTournamentManager();
  static IGSObject* GetUnlockSequence();
  static IGSObject* GetExperienceManager();
  static IGSObject* GetGarageDataManager();

  // ---- Game logic and content.
  static void ReadLogic();
  // Deletes every record of both lists through the object manager.
  static void DeleteLogic();
  static IKelvoLogicRecord* GetKelvoLogic();
  static IKelvoLogicRecord* GetKelvoLogicAt(int index);
  static CarInfo* GetCurrentCarInfo();
  static bool IsContentInstalled(int pack);
  // The content-pack bit of a race (0 for the base game or an unknown race).
  static uint32_t GetRaceMaskBit(const char* trackName, int variant);
  virtual uint32_t GetInstalledContentMask() const { return g_KelvoLogic.installedContentMask; }
  virtual bool IsTrackAvailable(const char* trackName, int variant, int modeIndex) const;
  virtual bool IsTrackAvailableForMode(const char* trackName, int variant, int gameModeType) const;
  virtual bool IsContentFeatureAvailable(int group, int kind) const;
  // The menus' name for it: category 0 tracks, 1 mutators, 2 network game types.
  bool IsContentAvailable(int category, int index) const { return IsContentFeatureAvailable(category, index); }
  // The content packs the session being set up needs (bit n: pack n).
  virtual uint32_t GetRequiredContentMask();
  // IGame: what the running session plays, and the start-up's space check.
  int GetCurrentGameModeType() override;
  int GetCurrentlyLoadingTrack() override;
  void InitialCheckHddSpace() override { CheckFreeSpace(1, nullptr); }
  void OnShowLoadScreen() override {}

  // ISettingsGame: the map packages found, counted without filling the network level list.
  int CountExtraMapPackages() override;
  std::string GetSinglePlayerLevelFile() override { return SinglePlayerLevelFile(); }
  // ISettingsGame: the managers' per-profile data.
  void OnProfileLoaded(bool hadProfile) override;
  // A level starting: the tournament browser's next opening starts afresh.
  void OnLevelStateChanged() override;
  void SaveProfileData() override;
  // ISettingsGame: a change outside a level is saved by the game's frame; a
  // profile other than the signed-in one is never written.
  using BrimelGame::HasSignedInProfileChanged;
  bool HasSignedInProfileChanged() override { return BrimelGame::HasSignedInProfileChanged(false); }
  void SetSavePending(bool pending) override { SetSettingsSaveRequest(pending); }
  void SetSpeechLanguage(const char* code) override { BrimelGame::SetSpeechLanguage(code); }
  void MirrorDifficulty(int difficulty) override;
  // ISettingsKelvoGame.
  IIntroLogoGate* GetIntroLogoGate() override;
  bool DeferFullSettingsLoad() override;
  // The settings' chosen leaderboard, by the definition table.
  bool FindLeaderboardName(int id, std::string& name) override;
  int FindLeaderboardId(const std::string& name) override;
  // The player's region, into the profile's server settings.
  void SetMacroregion(int region) override;
  void SetMicroregion(int region) override;

  // GameObject part.
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

  // ---- Invitations, system dialogs and multiplayer hooks (KelvoGameInvites.cpp).
  static constexpr size_t kSessionRecordSize = 432;
  using SessionRecord = std::array<uint8_t, kSessionRecordSize>;
  // Record kind of a server a search found.
  static constexpr int32_t kServerFoundRecordKind = 10001;
  static constexpr int kInviteQuestionBoxKind = 11;
  static constexpr int kContentAddedBoxKind = 12;
  static constexpr int kMpFromSpDecisionBoxKind = 13;
  static constexpr int kChatRestrictionBoxKind = 14;
  static constexpr float kMpFromSpReloadDelaySeconds = 4.0f;
  void OnInviteAccepted(const uint8_t* session, int userIndex) override;
  virtual void OnServerFound(const uint8_t* session);
  void OnLoadMultiplayerMap(int mapId, int track, int gameMode, int extra) override;
  void OnServerLevel(const std::string& levelPath, uint32_t checksum) override;
  IGSObject* MakeJoinedGameInfo(const std::string& levelPath) override;
  void OnNetworkError(int code, const char* text) override;
  void OnMessageBoxResult(int boxKind, int result) override;
  void DeclineInvitation() override;
  void OnMakeMpFromSpDecision(int unused) override;
  virtual void OnMpFromSpServerReload();
  virtual void HandleMpFromSpNotEnoughPlayers();
  virtual void SetMpFromSpGameMode(int mode);
  virtual bool IsMpFromSpSystemStarted();
  virtual bool IsMpFromSpSystemInMPMode();
  // Created by class on first call; null when the build lacks the class.
  virtual IMpFromSpManager* GetMpFromSpManager();
  bool TakeNetworkErrorForMpFromSp(int type) override;
  // The manager when one exists; never makes one.
  IMpFromSpManager* FindMpFromSpManager() const;
  virtual int GetMpFromSpOption();
  virtual void ResumeMpFromSpDecision();
  virtual void ShowChatRestrictionMessage();
  virtual void RefreshCommonMenu();
  virtual void OnInvitationConfirmed();
  virtual bool HasPendingInvitation() const { return m_InvitationPending; }
  // The menus give an invitation up: the menu module's dialog state, the
  // pending invitation and both flags go.
  void CancelInvitation();
  // The player went to multiplayer from the main menu.
  void SetMultiplayerEntered(bool entered) { m_MultiplayerEntered = entered; }
  bool IsMultiplayerEntered() const { return m_MultiplayerEntered; }
  // Keeps its own copy; null forgets the description.
  void SetServerDescription(const uint8_t* session);
  const SessionRecord* GetServerDescription() const { return m_ServerDescription.get(); }
  IGSObject* GetServerSettings() const { return m_ServerSettings; }
  bool IsInvitationQuestionPending() const { return m_InvitationQuestionPending; }
  // Raised by a network error; the race mode reads it.
  bool HasNetworkErrorOccurred() const { return m_NetworkErrorRaised; }
  void ClearNetworkErrorOccurred() { m_NetworkErrorRaised = false; }
  // Script methods.
  void OnCreateInternetGame();
  void ShowParentalMessage();
  // Online play is open to the player: no rating restriction, and with
  // needChat no chat restriction either.
  bool HasOnlinePermission(bool needChat) const;
  void ForceReloadMpFromSpManager();

  // ---- Debug route, developer keys and preload list (KelvoGameDebug.cpp).
  static constexpr const char* kRoutePath = "/Data/Route.rt";
  // A new route point lies further than this from the last one.
  static constexpr float kRoutePointSpacing = 100.0f;
  virtual void WriteRoute();
  virtual void ReadRoute();
  void DrawRoute() override;
  // Script method "RecordRoute"; also run every frame while recording.
  void RecordRoute();
  // The race mode starts recording at race start.
  void StartRouteRecording();
  bool IsRecordingRoute() const { return m_RouteRecording; }
  const std::vector<vec3>& GetRoute() const { return m_Route; }
  bool OnInputKey(int key, bool pressed) override;
  // The developers' reference times, read once as the game is made.
  static constexpr const char* kDevTimesPath = "Data/Logic/Dev_Times.scr";
  struct DevTime {
    std::string texts[4];
    float time = 0.0f;
  };
  void LoadDevTimes();
  void ClearDevTimes() { m_DevTimes.clear(); }
  void AddDevTime(DevTime time) { m_DevTimes.push_back(std::move(time)); }
  const std::vector<DevTime>& GetDevTimes() const { return m_DevTimes; }
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& out) const;
  virtual void DeactivateTree(IControlObject* object);
  int32_t GetPresenceValue() const { return m_PresenceValue; }
  void SetPresenceValue(int32_t value) { m_PresenceValue = value; }
  // The level's content name up to its second "_" (all of it with fewer).
  static std::string GetTrackBaseName(const std::string& contentName);
  static float Distance(const vec3& a, const vec3& b);
  // Stable merge sort by value, descending; on equal values the pair met
  // first stays first. `scratch` holds as many pairs as the range.
  static void SortPairsByValue(std::pair<int32_t, int32_t>* first, std::pair<int32_t, int32_t>* last,
                               std::pair<int32_t, int32_t>* scratch);
  // Breaks a dialog text into lines of about `width` characters at spaces;
  // a run without a space stays whole.
  static void WrapMessageText(std::wstring& text, int width);

  // ---- Session report, presence, save-data dialog, gates, loading pictures
  // and movies (KelvoGamePresence.cpp).
  static constexpr int kPresenceContextMode = 0x8001;
  static constexpr int kPresenceContextGameType = 0x800B;
  static constexpr int kPresenceContextTrack = 4;
  static constexpr int kPresenceContextNetMode = 5;
  static constexpr int kPresenceContextSingleMode = 6;
  static constexpr int kPresenceContextValue = 9;
  void ReportSessionTelemetry() override;
  void GetSaveDataUtilityContext(SSaveDataUtilityContext& context) override;
  // 0 menus, 1 menus signed in, 2 single player, 3 network game, 4 a race
  // with its own presence.
  int GetPresenceMode() const;
  void UpdateRichPresence() override;
  void SetPresenceIdle() { SetPresenceModeContext(0); }
  void SetPresenceMenu() { SetPresenceModeContext(1); }
  void PrepareGatesAndShortcuts(const std::vector<IGSObject*>& objects) override;
  std::string FindLogicLevelName(const std::string& mapFile) override;
  void RefreshLoadingPictures(bool first, bool second) override;
  void PlaceMovieAtPlayer(const char* movie, const char* node) override;

 private:
  static void SetPresenceModeContext(int mode);
  int GetSinglePlayerPresenceValue() const;
  static void UpdateFrameManagers(IGSObject* manager);
  // The title's data the platform layer reads when it talks to the service.
  ILiveSpaGameData* GetLiveSpaData();

 private:
  void AskInvitationQuestion();
  void ReplayPendingInvitation();
  void StopMpFromSpManager(bool reload);
  // A multiplayer level is loading: the lone race is over, so its manager
  // lets go without shutting the session down.
  void ReleaseMpFromSpManagerForMultiplayer();

  std::unique_ptr<SessionRecord> m_ServerDescription;
  IGSObject* m_ServerSettings = nullptr;
  SessionRecord m_PendingInvite{};
  int32_t m_PendingInviteUser = 0;
  bool m_InvitationPending = false;
  bool m_MultiplayerEntered = false;
  IGSObject* m_MpFromSpManager = nullptr;
  bool m_InvitationQuestionPending = false;
  bool m_NetworkErrorRaised = false;
  int32_t m_PresenceValue = 0;
  std::vector<vec3> m_Route;
  bool m_RouteRecording = false;
  std::vector<DevTime> m_DevTimes;

 private:
  // Start-up's one optional library: the collector must exist before the
  // developer file names its host and port.
  void LoadTelemetryClient();
  // -gamemode and -mutator; an unknown name ends the run with the names known.
  void ReadRaceStartChoice(char** arguments, int count);
  static int FlagHoldTimeOfServerRules();
  void CreateMenuModuleForCommandLineLevel();
  static void DestroyManagers();

  int32_t m_MenuStartState = 0;
};

// The race game object (null before its construction).
extern KelvoGame* g_pKelvoGame;
