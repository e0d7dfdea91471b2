#pragma once
// The rules object of a game in a level: its states and intervals, its
// players, pawns, chat and kicks, its network messages and notices. One runs
// per level: the server's (or a single-player game's) decides, the clients'
// copies follow the replicated fields and run each new state's entry action.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"

class Actor;
class CRTTIVoidMethod;
class IGameModeModule;
class NetDataContainer;
class Pawn;
class PawnArmed;
struct NetVoiceItem;

// Called by a dying pawn.
class IGameMode {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IGameMode() = default;
  virtual void OnBeingKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) = 0;
};

// The console commands act on the game through this face.
class IConsoleCommandCallback {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IConsoleCommandCallback() = default;
  virtual std::vector<INetPlayer*> GetPlayerList() = 0;
  virtual int GetAdminLevel(int ownerId) = 0;
  virtual bool IsServerStopping() = 0;
  virtual void SendConsoleReply(IConsoleCommand* command) = 0;
  virtual void SendConsoleEvent(IConsoleCommand* command) = 0;
  virtual void ShowTextNotice(const std::wstring& text) = 0;
  virtual void AdminSay(const std::wstring& text) = 0;
  virtual void ScheduleServerShutdown() = 0;
  virtual void KickWithReason(int ownerId, const std::wstring& text) = 0;
  virtual bool NextMap() = 0;
  virtual void ChangeNick(int ownerId, const std::wstring& nick) = 0;
  virtual void Kill(int ownerId) = 0;
  virtual void Kick(int ownerId, const std::wstring& text) = 0;
  // A login never sends the password: the server gives a one-time challenge
  // for the login, the client answers with a proof of it.
  virtual int AdminLoginChallenge(const std::wstring& login, int ownerId, NetDataContainer& challenge) = 0;
  virtual int AdminLogin(const std::wstring& login, const std::string& proof, int ownerId) = 0;
  virtual int AdminLogout(int ownerId) = 0;
  // Client: the command goes to the server.
  virtual void SendConsoleRequest(IConsoleCommand* command) = 0;
};

// A first-aid item as the mode uses it.
class INetFirstAid {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetFirstAid() = default;
  // Percent of the being's maximum health.
  virtual float GetAmount() const = 0;
  virtual bool CanBeUsedBy(Actor* being) const = 0;
  virtual bool IsUsed() const = 0;
  virtual void MarkUsed() = 0;
};

namespace game_mode {
// Game states (m_State).
inline constexpr int kUndefined = -1;
inline constexpr int kPre = 0;
inline constexpr int kInProgress = 1;
inline constexpr int kPost = 2;
inline constexpr int kFinished = 3;
inline constexpr int kRankedArbitration = 4;
inline constexpr int kRankedSession = 5;
inline constexpr int kRankedTeamBalancing = 6;

// Message ids of the mode's network messages.
enum EMessage : int {
  kMsgPingRequest = 60,
  kMsgGameOver,
  kMsgLevelChange,
  kMsgNotice,
  kMsgNoticeFromClient,
  kMsgConsoleCommand,
  kMsgConsoleReply,
  kMsgConsoleEvent,
  kMsgKick,
  kMsgTimeSyncRequest,
  kMsgTimeSyncAnswer,
  kMsgPingAnswer,
};

// Notice types the mode builds or handles.
inline constexpr int kNoticeText = 1;
inline constexpr int kNoticeGameText = 2;
inline constexpr int kNoticeJoined = 10;
inline constexpr int kNoticeLeft = 11;
inline constexpr int kNoticeNickChanged = 15;
inline constexpr int kNoticeDied = 16;
inline constexpr int kNoticeKicked = 19;
inline constexpr int kNoticeKickedReason = 20;
inline constexpr int kNoticeNextLevel = 22;
inline constexpr int kNoticeChat = 31;
inline constexpr int kNoticeVoice = 40;
inline constexpr int kNoticeGameFinished = 33;
inline constexpr int kNoticeFromServer = 51;
// What a client's chat line may carry: its text, cut to this length, and
// the team, dead and inactive bits of its mode.
inline constexpr size_t kMaxChatLength = 255;
// What one player may chat: a burst of lines, then this many a second.
inline constexpr float kChatBurstLines = 5.0f;
inline constexpr float kChatLinesPerSecond = 1.0f;
inline constexpr int kChatModeBits = 0x31;

// The kick reason text of a kick mode; mode 4 kicks a player as away.
inline constexpr int kKickModeIdle = 4;
const char* KickReasonKey(int mode);
// The network-warning text keys of the framework's name tables (24 entries,
// the last empty).
const std::vector<std::string>& NetWarningTextKeys();
}  // namespace game_mode

// The mode of the running level of this engine instance; null when none.
class GameMode;
class NetObjectManager;
GameMode* CurrentGameMode();

class GameMode : public GameObject,
                 public IGameMode,
                 public INetMessageManagerCallback,
                 public IConsoleCommandCallback,
                 public IModuleGameModeStart,
                 public IModuleGameModeFlow {
 public:
  static constexpr int kClassId = 0x2242D;
  static CRTTIGameScript<GameMode> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Classes of the framework objects the mode creates.
  struct Classes {
    std::string player = "NetPlayer";
    std::string observer = "GameObserver";
    std::string notice = "NetMessage";
    std::string noticeManager = "NetMessageManager";
    std::string consoleCommands = "ConsoleCommandsManager";
    std::string admins = "AdminsManager";
    std::string kicker = "NetPlayerKicker";
    std::string phantom = "NetPhantom";
    std::string objectManager = "NetObjectManager";
    std::string spawnPoints = "SpawnpointManager";
    std::string hints = "HintManager";
    // The pawn class of the server's pool; none in a game without one.
    std::string pooledPawn;
  };

  // What a new mode starts from; replicated copies take it too.
  static Classes& DefaultClasses();

  GameMode();
  ~GameMode() override;

  // ---- engine notifications ----
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void OnMessage() override;
  void OnHostLeftGame(int ownerId) override;
  void OnClientConnected(int ownerId) override;
  void SeatConnectedPlayers();
  bool RunsTheLevel() const;
  bool OnInputKey(int key, bool pressed) override;
  virtual void GetResourcesUsed(std::vector<std::string>& resources) const;

  // ---- creation (GameMode.cpp) ----
  virtual const char* GetGameStateName() const;
  virtual int GetSelectScreenId() const { return m_ScreenIds[0]; }
  virtual int GetResultsScreenId() const { return m_ScreenIds[1]; }
  virtual int GetInGameMenuScreenId() const { return m_ScreenIds[2]; }
  virtual int GetPrepareScreenId() const { return m_ScreenIds[3]; }
  virtual int GetResultInfoScreenId() const { return m_ScreenIds[4]; }
  virtual int GetExtraScreenId() const { return m_ScreenIds[6]; }
  virtual int GetFinalResultInfoScreenId() const;
  virtual bool HasFinalResultInfoScreen() const { return m_ScreenIds[5] != -1; }
  virtual void LoadModeScreens();
  virtual void BindLevelModule();
  void InitGameMode() override;
  virtual void NetLevelLoaded();
  virtual void InitObjectsManager();
  // The server's pool of pawns and weapons, one set per slot.
  virtual std::unique_ptr<NetObjectManager> CreateNetObjectManager(int slotCount);
  virtual bool InitServer();
  virtual void InitClient();
  virtual void CreateObserver();
  virtual void CreatePhantom();
  virtual void ApplyServerSettings();
  virtual void ScheduledGameStartActions();
  virtual void SetPlayersToStart(int players);
  virtual void SetTimeLimit(int seconds) { (void)seconds; }
  virtual void SetScoreLimit(int score) { (void)score; }
  virtual void SetRespawnTimeSetting(int seconds) { (void)seconds; }
  // The client's connection quality, 0 (good) to 3, as its watcher reports it.
  virtual void SetConnectionLevel(int level);
  int GetConnectionLevel() const { return m_ConnectionLevel; }

  // ---- game flow (GameModeFlow.cpp) ----
  void UpdateGame(double time, float delta) override;
  virtual void UpdateServerState();
  virtual void UpdateClientState();
  virtual void UpdatePlayers();
  virtual void UpdateLocalPlayer(INetPlayer* player) { (void)player; }
  virtual bool HasPreIntervalPassed();
  virtual bool HasPostIntervalPassed();
  virtual bool IsRankedStartInProgress() const { return m_State >= 4 && m_State <= 6; }
  virtual bool CheckTimeLimit();
  virtual void StartGame();
  virtual void OnGameStarted();
  virtual void FinishGame();
  virtual void AnnounceResult();
  virtual void ShowGameOver(bool nextLevel, const std::wstring& text);
  virtual void EndGame();
  virtual void CloseIngameScreen();
  virtual void AnnounceLevelChange();
  virtual void BeginLevelChange(bool hasNextMap, const std::string& mapName, float delay);
  virtual bool IsGameInProgress() const { return m_State == game_mode::kInProgress; }
  virtual bool IsGameRunning() const { return m_State == game_mode::kInProgress; }
  virtual bool IsGameNotOver() const { return m_State != game_mode::kPost && m_State != game_mode::kFinished; }
  // Whether the game is played in rounds.
  virtual bool IsRoundBased() const { return false; }
  virtual void CheckRankedStart();
  virtual void StartRankedGamePre();
  virtual bool HasArbitrationPassed();
  virtual void BeginRankedSession();
  virtual bool HasSessionStartPassed();
  virtual void BeginTeamBalancing();
  virtual float GetTeamBalancingDelay() { return -1.0f; }
  // Server: what a ranked start puts back besides the players (the teams'
  // session counts).
  virtual void ResetCompetitors() {}
  virtual void SetRankedWarning(bool on);
  virtual void UpdateRankedWarning();
  virtual std::wstring ShowLobbyStatus();
  virtual bool ForceStartGame();
  virtual bool CanForceStartGame() const;
  virtual int GetPlayersToStart() const { return m_PlayersToStart; }
  virtual int CountPlayers(bool readyOnly) const;
  virtual int CountReadyPlayers() const { return CountPlayers(true); }
  virtual bool IsPlayerReady(INetPlayer* player) const { return (void)player, false; }
  virtual void StartWaitingPlayers();
  virtual void StartWaitingPlayer(INetPlayer* player) { (void)player; }
  virtual void ScheduledShutdownServer();
  // An admin's shutdown outlives the level it was asked in: a change to the
  // next map must not swallow it.
  static bool IsServerShutdownScheduled();
  static void ShutDownServerNow();
  static inline bool s_ServerShutdownScheduled = false;
  virtual void GoToNextMap() {}
  virtual bool CanGoToNextMap() const;
  virtual int GetPointsLimit() const { return -1; }
  virtual std::wstring GetGameInfoText() const;
  virtual void UpdateCountdownSounds();
  virtual void WriteMatchLog(int mode);
  virtual IGSObject* GetDrawWinner() const { return nullptr; }

  // ---- pawn frames, spawning, damage, hints (GameModePawns.cpp) ----
  virtual void UpdatePawnsBeforeFrame();
  virtual void UpdatePawnsAfterFrame();
  virtual void UpdatePawnsNetwork(double now, float delta);
  // Gives the event to every pawn's network part but the cause's, last first.
  void BroadcastToPawns(int kind, Pawn* cause);
  virtual ISpawnPointManager* CreateSpawnPointManager();
  ISpawnPointManager* GetSpawnPointManager() const { return m_SpawnPoints; }
  virtual void GetSpawnPoints(std::vector<IGSObject*>& list) const;
  virtual IGSObject* GetSpawnPoint(int index) const;
  virtual int GetSpawnPointIndex(IGSObject* spawnPoint) const;
  virtual IGSObject* ChooseSpawnPoint(Pawn* pawn);
  // Whether the player may start at the point; the team modes add the team.
  virtual bool AcceptSpawnPoint(INetPlayer* player, IGSObject* point) const;
  virtual void RespawnPlayer(INetPlayer* player, int data) { (void)player, (void)data; }
  // Server: the pool's next pawn for the player, the index handed to it. A
  // pawn with a controller and an inventory starts afresh at a chosen spawn
  // point, active, and the hook below hears of it. Null when the pool is
  // empty, on a client and for no player.
  virtual Pawn* SpawnPlayerPawn(int index, int spawnData, INetPlayer* player);
  virtual void OnPlayerPawnSpawned(INetPlayer* player, Pawn* pawn) { (void)player, (void)pawn; }
  // The single-player pawn of the class: the level's own or a new one,
  // active, at the level's first spawn point (a new point where the pawn
  // stands when the level has none). Null unless the class is an armed pawn.
  virtual PawnArmed* CreateLocalPawn(const char* className);
  virtual bool UseNetItem(Actor* being, IGSObject* item, int data, bool checkOnly);
  virtual void OnDamage(Pawn* victim, IGSObject* attacker, float damage);
  virtual void OnPlayerDamaged(Pawn* victim, IGSObject* attacker, float damage);
  virtual void RecordDamage(int victimId, int attackerId, float percent) { (void)victimId, (void)attackerId, (void)percent; }
  virtual void NotifyWeaponHit(Pawn* pawn, IGSObject* object) { (void)pawn, (void)object; }
  virtual void RefreshObserver();
  virtual void RefreshInputController();
  virtual void QuietPlayerHook();
  virtual IHintManager* GetHintManager() const { return m_HintManager; }
  virtual void CreateHintManager() {}
  // The hint forwards; each does nothing without a hint manager.
  virtual void StartHints() {
    if (m_HintManager) m_HintManager->Start();
  }
  virtual void StopHints() {
    if (m_HintManager) m_HintManager->StopShowingHints();
  }
  virtual void HandHintEvent(int eventId) {
    if (m_HintManager) m_HintManager->HandGameEvent(eventId);
  }
  virtual void EnableHint(const std::string& name, act_HintWait* waitingAction) {
    if (m_HintManager) m_HintManager->EnableHintByName(name, waitingAction);
  }
  virtual void DeactivateCurrentHint() {
    if (m_HintManager) m_HintManager->DeactivateCurrentHint();
  }
  virtual IGSObject* GetHintQuery() const { return nullptr; }
  virtual void AddScore(int kind, IGSObject* competitor, float amount);
  virtual void ShowGameInfo(std::wstring& text) { text = ShowLobbyStatus(); }
  virtual bool ModuleShowsRespawnCountdown() const;
  virtual bool IsStartNotForced() const { return !m_StartForced; }
  virtual void ClearWinnerIfEquals(IGSObject* competitor);
  virtual bool IsNetSessionActive() const;
  virtual void CloseNetSession();
  static bool IsAtLeast(float value, float minimum) { return value >= minimum; }
  virtual bool CanShout(Pawn* pawn) const;
  // What the markers over a player ask: whether his pawn talks over voice
  // now (a network game whose players may shout, and the pawn says so), and
  // whether he writes a chat line (no mode of this game follows that).
  virtual bool IsPlayerTalking(IGSObject* pawn) const;
  virtual bool IsPlayerTyping(IGSObject* pawn) const { return (void)pawn, false; }
  // Ranked statistics: written by the platform when this game needs them,
  // else the listener hears at once that there is nothing to wait for.
  virtual void WriteRankedStats(IRankedStatsListener* listener);
  virtual void DoWriteRankedStats();
  // The platform finished writing them.
  virtual void OnStatsWritten();
  // The players sorted by their place value, best first.
  virtual std::vector<INetPlayer*> BuildRankedStatsList() const;
  float GetSpareTime() const { return m_SpareTime; }
  void SetSpareFlag(bool on) { m_SpareFlag = on; }

  // ---- players, pawns, chat, kicks (GameModePlayers.cpp) ----
  virtual float GetAFKTime() const { return m_AFKTime; }
  virtual void RemovePlayer(INetPlayer* player);
  virtual void AnnouncePlayerJoined(INetPlayer* player);
  virtual void AnnouncePlayerLeft(INetPlayer* player);
  virtual void ResetPlayers();
  virtual bool ShowSelectScreen(INetPlayer* player);
  virtual bool ShowSelectScreenForLocalPlayer() { return ShowSelectScreen(session::GetLocalPlayer()); }
  virtual bool IsJoinAllowed() const { return m_JoiningAllowed; }
  virtual bool HasPawn(Pawn* pawn) const;
  virtual void RegisterPawn(Pawn* pawn);
  virtual void OnPawnRegistered(Pawn* pawn) { (void)pawn; }
  virtual void DelayedNetOwnerShowPawnCamera();
  virtual void UnregisterPawn(Pawn* pawn);
  virtual Pawn* GetFirstPawn() const;
  virtual Pawn* GetNextPawn(Pawn* pawn) const;
  virtual Pawn* GetPreviousPawn(Pawn* pawn) const;
  virtual bool CanPlayerRespawn(INetPlayer* player) const;
  virtual float GetRespawnTime(INetPlayer* player) const { return (void)player, m_RespawnTime; }
  virtual int ShowRespawnCountdown(float deathTime, float wait);
  virtual float GetLocalRespawnWait() const;
  virtual bool IsRespawnCountdownShown() const;
  virtual std::wstring GetRespawnText() const;
  virtual bool UseFirstAid(Actor* being, INetFirstAid* firstAid, bool checkOnly);
  virtual float GetNetItemRespawnDelay(IGSObject* item) const;
  virtual float GetRandomRespawnDelay(float minimum, float maximum) const;
  void OnBeingKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags) override;
  virtual void OnPlayerKilled(Pawn* victim, IGSObject* killer, IGSObject* owner, IGSObject* weapon, int flags);
  virtual void AnnouncePlayerDied(int victimId, int killerId, const std::wstring& icon, bool flag, int count1,
                                  int count2);
  virtual void ChangePlayerNick(INetPlayer* player, const std::wstring& nick);
  // Whether floating nick labels show over the pawn; modes that want them say so.
  virtual bool ShowsPlayerNicks(const IGSObject* pawn) const {
    (void)pawn;
    return false;
  }
  virtual bool ApplyNick(INetPlayer* player, const std::wstring& nick, bool announce);
  virtual void AnnounceNickChange(INetPlayer* player, const std::wstring& oldNick);
  virtual void HandleChatLine(const std::wstring& text, bool flag);
  virtual void SendChat(const std::wstring& text, bool teamOnly);
  // The local player speaks the voice line; nothing without a local player.
  virtual void SendVoice(const NetVoiceItem& item);
  virtual void RelayNotice(const INetNotice& notice, int senderOwnerId, bool flag);
  virtual void RunConsoleCommandLine(const std::wstring& text);
  virtual void RunConsoleCommand(IConsoleCommand* command);
  virtual void OpenChatInput();
  virtual void CloseChatInput();
  virtual void KickPlayer(int ownerId, int mode, const std::wstring& text);
  virtual void KickPlayerWithReason(int ownerId, const std::wstring& text) { KickPlayer(ownerId, -1, text); }
  virtual void KickPlayerWithMode(int ownerId, int mode) { KickPlayer(ownerId, mode, std::wstring()); }
  virtual void KillPlayer(INetPlayer* player, bool quiet, bool a, bool b) { (void)player, (void)quiet, (void)a, (void)b; }
  INetPlayerKicker* GetPlayerKicker() const { return m_Kicker; }
  bool IsBeingKicked(int ownerId) const { return m_Kicker && m_Kicker->IsKickPending(ownerId); }

  // IConsoleCommandCallback
  std::vector<INetPlayer*> GetPlayerList() override;
  int GetAdminLevel(int ownerId) override;
  bool IsServerStopping() override { return m_NoNextMap; }
  void SendConsoleReply(IConsoleCommand* command) override;
  void SendConsoleEvent(IConsoleCommand* command) override;
  void ShowTextNotice(const std::wstring& text) override;
  void AdminSay(const std::wstring& text) override;
  void ScheduleServerShutdown() override;
  void KickWithReason(int ownerId, const std::wstring& text) override { KickPlayerWithReason(ownerId, text); }
  bool NextMap() override;
  void ChangeNick(int ownerId, const std::wstring& nick) override;
  void Kill(int ownerId) override;
  void Kick(int ownerId, const std::wstring& text) override;
  int AdminLoginChallenge(const std::wstring& login, int ownerId, NetDataContainer& challenge) override;
  int AdminLogin(const std::wstring& login, const std::string& proof, int ownerId) override;
  int AdminLogout(int ownerId) override;
  void SendConsoleRequest(IConsoleCommand* command) override { SendConsoleCommand(command); }

  // ---- messages and notices (GameModeMessages.cpp) ----
  std::unique_ptr<INetNotice> MakeNotice(int type) const;
  virtual void SendNotice(const INetNotice& notice, int ownerId, int team);
  void SendNoticeToAll(const INetNotice& notice) { SendNotice(notice, -1, -1); }
  void SendNoticeToPlayer(const INetNotice& notice, int ownerId) { SendNotice(notice, ownerId, -1); }
  void SendNoticeToTeam(const INetNotice& notice, int team) { SendNotice(notice, -1, team); }
  virtual void SendNoticeToServer(const INetNotice& notice, int flag);
  virtual void SendGameOver(bool nextLevel, const std::wstring& text);
  virtual void SendLevelChange(bool hasNextMap, const std::string& mapName, float delay);
  virtual void SendConsoleCommand(IConsoleCommand* command);
  virtual void SendKickMessage(int ownerId, int mode, const std::wstring& text);
  virtual void SendPingRequest();
  virtual void SendTimeSyncRequest();
  float GetPing() const { return m_Ping; }
  virtual void AnnounceNotice(const INetNotice& notice);
  // A plain text notice (type 1) of the mode's notice class; null when the
  // class cannot be made.
  std::unique_ptr<INetNotice> NetMessageSimple(const std::wstring& text) const;
  // Takes the notice over: announced to the players where the mode has the
  // authority and notices are not blocked, else let go.
  virtual void SendNetMessage(std::unique_ptr<INetNotice> notice);
  virtual bool ShowNotice(const INetNotice& notice);
  void ShowTextNoticeKey(const char* key);
  void SetNoticesBlocked(bool on) { m_NoticesBlocked = on; }
  bool AreNoticesBlocked() const { return m_NoticesBlocked; }
  virtual void SetNetWarning(int kind, int index);
  virtual void ClearNetWarnings();
  virtual std::wstring GetNetWarningText() const;
  virtual void AnnounceKillsWithoutDeath(INetPlayer* player, int count);
  virtual void AnnounceKillsInRow(INetPlayer* player, int count);
  virtual void ScheduleDisconnectTimeout(float seconds);
  virtual void CancelDisconnectTimeout();
  virtual void EnableDisconnectTimeout();

  // ---- the network HUD (GameModeHud.cpp) ----
  // The network HUD screen of the level's HUD manager, linked once it is
  // found and kept by id, so a screen unloaded since reads as none.
  INetHudScreen* GetNetHud();
  // The game-mode panel's fill, every frame: score, information line, the
  // mode's own part.
  virtual void UpdateHud(INetHudGameModePanel* panel);
  virtual void UpdateHudScore(INetHudGameModePanel* panel) { (void)panel; }
  virtual void UpdateHudInfo(INetHudGameModePanel* panel);
  virtual void UpdateHudMode(INetHudGameModePanel* panel) { (void)panel; }
  // Whole seconds left of the game's interval (at most its length), -1 when
  // no limit runs or it has passed; the panel shows them.
  virtual int UpdateRemainingTime(INetHudGameModePanel* panel);
  virtual void GetStatusText(std::wstring& text) const;
  // The text of a game waiting for players; false when nobody is missing.
  bool GetWaitingForPlayersText(std::wstring& text) const;
  virtual bool IsWanted(INetPlayer* player) const { return (void)player, false; }
  // ---- hit rules of the individual games (s24g) ----
  // Whether a hit by one player's pawn on another's counts; the players are
  // none for a pawn no player plays.
  virtual bool IsDamageAllowed(const IGSObject* victimPlayer, const IGSObject* attackerPlayer) const {
    return (void)victimPlayer, (void)attackerPlayer, true;
  }
  // ---- end s24g ----
  // ---- the side and class a player chose, the match's end screen (s25e) ----
  // Server: a player's packed choice of side and class (class in bits 0-3,
  // team in bits 4-5), as its machine sent it. Only the team modes take one.
  virtual bool TakeTeamChoice(INetPlayer* player, int packed) { return (void)player, (void)packed, false; }
  // The team screen asks whether the player may pick the side; only the team
  // modes have sides to pick.
  virtual bool CanSelectTeam(INetPlayer* player, int team) const { return (void)player, (void)team, false; }
  // Server: a player asked for a side; whether the mode consents.
  virtual bool OnTeamChangeRequested(INetPlayer* player, int team) { return (void)player, (void)team, false; }
  // The team screen, once it was shown, reads the rules again (a ranked
  // start may have closed the choice of sides).
  virtual void RefreshTeamSelection(bool onlyIfPrepared) { (void)onlyIfPrepared; }
  // ---- the players' pawns of an action match (GameModePlayerPawns.cpp) ----
  // Server, while the game runs: every player waiting to play who has no
  // live pawn gets one from the pool at a spawn point of the mode's choice,
  // once the mode lets him back in; a dead pawn lies until then.
  virtual void SpawnWaitingPlayers();
  // Whether a player would play now: the round modes wait for his side and
  // class, the individual ones only for his slot.
  virtual bool IsWaitingToPlay(const INetPlayer* player) const { return GetSpawnChoice(player) > 0; }
  // The class byte a player plays with; 0 while he chose nothing.
  virtual int GetSpawnChoice(const INetPlayer* player) const;
  // Seconds a killed player's pawn lies before he may come back.
  virtual float GetRespawnDelay(const INetPlayer* player) const { return (void)player, 0.0f; }
  // The pool's pawn a player holds; none while he holds none.
  Pawn* FindPlayerPawn(const INetPlayer* player) const;
  // Server: the one pawn of a player goes back to the pool (he changed sides).
  void ReleasePlayerPawn(const INetPlayer* player);

  // The pooled pawns' gun: what one shot deals, how far it carries and how
  // soon the next may follow.
  static constexpr float kShotDamage = 100.0f;
  static constexpr float kShotRange = 12000.0f;
  static constexpr float kShotInterval = 0.5f;
  // The fire action of the input controller (the throttle's key: on foot
  // there is nothing to drive).
  static constexpr int kFireAction = 0;
  // Server: a player's fire key reached the server; true when his pawn fired.
  // His pawn fires only while the game runs, it stands and its gun is ready;
  // the shot takes the nearest other player's live pawn within range, and
  // the mode's rules decide whether it hurts.
  virtual bool TakeShot(INetPlayer* shooter);
  // The pawn the shot of a pawn takes; none when nobody stands in range.
  Pawn* FindShotTarget(const Pawn* shooter) const;
  // Why the server turns down a player's fire or use request: no game runs,
  // his pawn is none or dead, or his last came less than the interval ago
  // (then the given reason); none when it may go ahead.
  const char* RefusalOfPawnRequest(const Pawn* pawn, float lastTime, float interval, const char* tooSoon) const;
  // The use key's reach on foot, as the campaign's (three metres), and how
  // soon a player's next use may follow his last.
  static constexpr float kUseReach = 300.0f;
  static constexpr float kUseInterval = 0.5f;
  // Server: a player's use key reached the server; true when his pawn used
  // something. His pawn uses only while the game runs and it stands, and it
  // takes the nearest thing in its reach it may work: an invoke object not
  // yet spent, or an explosive it may plant or defuse.
  virtual bool TakeUse(INetPlayer* user);
  // What the use of a pawn takes; none when nothing usable lies in reach.
  IGSObject* FindUseTarget(Pawn* user) const;
  // The local player's use key (the campaign's, from the controls file): a
  // press while his pawn stands asks the server.
  bool UseLocal(INetPlayer* player);
  // The local player's chat keys: while his pawn stands in a running game
  // the network HUD's chat line opens, for everybody or for his own side.
  bool OpenChatLocal(INetPlayer* player, bool teamOnly);
  // Whether a team line of the speaker reaches the listener: in a game
  // without sides, everybody hears it.
  virtual bool HearsTeamLine(const INetPlayer* listener, const INetPlayer* speaker) const {
    return (void)listener, (void)speaker, true;
  }
  // The player whose pawn an object is; none for anything else.
  static INetPlayer* PawnPlayer(const IGSObject* object);
  // A player's nick for the log; empty for none.
  static std::string PlayerNick(const INetPlayer* player);
  // The local player's fire key, heard once a frame while he holds a pawn.
  void UpdateLocalFire(INetPlayer* player);
  // The pawn this machine's player holds: the pool's on the server, the
  // level's copy of it on a client; none while he holds none.
  const Pawn* FindLocalPawn(const INetPlayer* player) const;
  // While the local player's pawn lies dead the hold screen is up; it goes
  // once he stands again.
  void UpdateLocalHold(INetPlayer* player);
  // The object id of team 1 (blue) or 2 (red) of a team game; -1 otherwise.
  virtual int GetTeamObjectId(int team) const { return (void)team, -1; }
  // What this machine shows as the match ends: the results screen, or the
  // level summary of a mode that has one.
  virtual int GetMatchEndScreenId() const { return HasFinalResultInfoScreen() ? m_ScreenIds[5] : m_ScreenIds[1]; }
  // Whether the results lists mark players, and which: no mode marks any yet.
  virtual bool MarksPlayers() const { return false; }
  virtual bool MarksPlayer(const INetPlayer* player) const { return (void)player, false; }
  // The menu module's id of a screen by name ("MenuNetRoundResults"); -1
  // without the module or the screen.
  static int MenuScreenId(const char* screen);
  // ---- end s25e ----
  virtual bool HidesNetHud() const { return false; }
  // The voice menu's messages of a group (0 to 4); none in the base.
  virtual void GetVoiceGroup(int group, std::vector<const NetVoiceItem*>& items) const { (void)group, items.clear(); }
  virtual void SendVoiceMessage(const NetVoiceItem& item) { SendVoice(item); }
  virtual void OnVoiceMenuClosed() {}
  void SetFixedStatusMessage(const std::wstring& text) { m_FixedStatusMessage = text; }

  // INetMessageManagerCallback. The three HUD lines go to the network HUD
  // screen, when there is one and HUD notices are on.
  void ShowLogMessage(const std::wstring& text, const NetColor& colour) override;
  void ShowUrgentMessage(const std::wstring& text, const NetColor& colour) override;
  void ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) override;
  void SetHudNoticesOn(bool on) { m_HudNoticesOn = on; }
  INetPlayer* FindPlayerInterface(int netId) override;
  double GetNoticeTime() const override { return GetTime(); }
  void OnNoticeShown(const std::wstring& text) override;
  // The texts of the last notices shown on this machine, oldest first.
  const std::vector<std::wstring>& GetShownNotices() const { return m_ShownNotices; }

  // ---- accessors ----
  IGameModeModule* GetLevelModule() const { return m_LevelModule; }
  Classes& GetClasses() { return m_Classes; }
  bool IsRanked() const { return m_Ranked; }
  float GetGameLength() const { return m_GameLength; }
  const std::wstring& GetCustomRespawnText() const { return m_CustomRespawnText; }
  const std::wstring& GetRankedWarningText() const { return m_WarningText; }
  bool IsLevelChangePending() const { return m_LevelChangePending; }
  bool IsGameFinishedFlag() const { return m_GameFinished; }
  bool IsNoNextMap() const { return m_NoNextMap; }
  bool IsChatInputOpen() const { return m_ChatInputOpen; }
  // What a kicked client was told.
  const std::wstring& GetKickedText() const { return m_KickedText; }
  // Server: chat lines dropped for coming faster than a player may chat.
  int GetChatLinesDropped() const { return m_ChatLinesDropped; }
  const std::vector<Pawn*>& GetPawns() const { return m_Pawns; }
  INetMessageManager* GetNoticeManager() const { return m_NoticeManager; }
  IConsoleCommandsManager* GetConsoleCommands() const { return m_ConsoleCommands; }
  IGameObserver* GetObserver() const { return m_Observer; }
  NetObjectManager* GetNetObjectManager() const { return m_NetObjects.get(); }
  // The server's phantom while it lives; null on a client and offline.
  INetPhantom* GetPhantom() const;
  // Sets m_State under the rule that a finished game is never reopened.
  void SetState(int state);

  // ---- registered fields ----
  float m_TimeToAnihilateThrownObjects = -1.0f;
  std::vector<GameObject*> aOnPlayerKilled;
  std::vector<GameObject*> aOnPlayerSuicide;
  std::vector<GameObject*> m_OnLevelStart;
  std::vector<GameObject*> m_OnLevelStart_NonNetworkActions;
  float m_GamePreInterval = 1.0f;
  float m_GameInterval = -1.0f;
  float m_GamePostInterval = 5.0f;
  float m_RespawnTime = 6.0f;
  bool m_FriendlyFire = false;
  int m_State = game_mode::kPre;
  float m_GameStartTime = 0.0f;
  GameObject* m_GameWinner = nullptr;
  bool m_ClientsMustWriteMatchStats = false;
  bool m_UseFirstAid = false;
  float m_MinFirstAidRespawnTime = 30.0f;
  float m_MaxFirstAidRespawnTime = 40.0f;
  bool m_RankingGameInProgress = false;
  bool m_RankedWarning = false;
  bool m_RankedWarningTerminate = false;
  bool bAutoAimAllowed = true;
  bool m_LockResultsCounting = false;
  float m_AFKTime = 0.0f;
  float m_RankedGameStartTime = 0.0f;
  int m_PlayersToStart = 1;
  // While 0, a level script's near-fire test answers no; the mode itself
  // never writes it.
  int m_FireCheckGate = -1;
  int m_NetWarningMsg = -1;
  int m_NetWarningMsgBlue = -1;
  int m_NetWarningMsgRed = -1;

 protected:
  int m_ConnectionLevel = 0;
  bool IsAuthority() const { return GetRole() >= kRoleAuthority; }
  // The server of a network game (or the single process of a local game).
  bool IsServerSide() const;
  bool IsNetworkGame() const;
  float Now() const { return static_cast<float>(GetTime()); }
  void CallScriptMethodIn(const char* name, float seconds);
  void CancelScriptMethod(const char* name);
  void AnswerPing();
  void OnGameOverMessage();
  void OnLevelChangeMessage();
  void OnNoticeMessage();
  void OnNoticeFromClient();
  bool TakeChatAllowance(int sender);
  void OnConsoleCommandMessage();
  void OnConsoleReplyMessage();
  void OnConsoleEventMessage();
  void ReadConsoleAnswer(bool event);
  void OnKickMessage();
  void OnTimeSyncRequestMessage();
  void OnPingAnswer();
  bool IsMainMenuVisible() const { return false; }
  void PlayCountdownSound(const char* sound);
  // The framework objects the mode made; deleted with it unless gone before.
  CRTTIObject* CreateAuxiliary(const std::string& className);
  void DeleteAuxiliaries();
  bool IsAuxiliaryLive(const CRTTIObject* object) const;
  struct Auxiliary {
    CRTTIObject* object;
    int id;
  };
  std::vector<Auxiliary> m_Auxiliaries;

  Classes m_Classes = DefaultClasses();
  bool m_Ranked = false;
  INetMessageManager* m_NoticeManager = nullptr;
  IConsoleCommandsManager* m_ConsoleCommands = nullptr;
  IAdminsManager* m_Admins = nullptr;
  INetPlayerKicker* m_Kicker = nullptr;
  IGameObserver* m_Observer = nullptr;
  IGSObject* m_Phantom = nullptr;
  INetPhantom* m_PhantomFace = nullptr;
  int m_PhantomId = 0;
  std::unique_ptr<NetObjectManager> m_NetObjects;
  bool m_FireKeyDown = false;
  static constexpr float kLocalPawnSearchPeriod = 0.5f;
  int m_LocalPawnId = 0;
  bool m_LocalPawnDown = false;
  float m_LocalPawnSearchTime = -1.0f;
  int m_LastAppliedState = -1;
  IGameModeModule* m_LevelModule = nullptr;
  std::vector<Pawn*> m_Pawns;
  bool m_Stopped = false;
  std::array<int, 7> m_ScreenIds{-1, -1, -1, -1, -1, -1, -1};
  float m_ReplicationRates[2] = {50.0f, 12.5f};
  float m_PreGameTimer = 0.0f;
  float m_PostGameTimer = 0.0f;
  float m_GameLength = -1.0f;
  float m_RankedStartTimer = 0.0f;
  float m_ArbitrationWait = 10.0f;
  float m_RankedStartingStamp = 0.0f;
  float m_RankedPreDelay = 2.0f;
  float m_ArbitrationFirstCall = 0.0f;
  float m_SessionFirstCall = 0.0f;
  bool m_GameFinished = false;
  bool m_LevelChangePending = false;
  bool m_NoNextMap = false;
  std::wstring m_CustomRespawnText;
  bool m_Initialised = false;
  Pawn* m_CameraPendingPawn = nullptr;
  bool m_SinglePlayer = false;
  float m_PawnUpdateInterval = 0.02f;
  float m_LastPawnUpdate = 0.0f;
  bool m_HudNoticesOn = true;
  int m_NetHudId = 0;
  std::wstring m_FixedStatusMessage;
  float m_Ping = 0.0f;
  bool m_NoticesBlocked = false;
  bool m_ChatInputOpen = false;
  bool m_SavedInputState = true;
  bool m_ShoutAllowed = true;
  std::unique_ptr<INetNotice> m_WelcomeNotice;
  std::vector<std::wstring> m_ShownNotices;
  struct ChatAllowance {
    float lines = game_mode::kChatBurstLines;
    float at = -1.0f;
  };
  std::map<int, ChatAllowance> m_ChatAllowances;
  int m_ChatLinesDropped = 0;
  bool m_StartForced = false;
  bool m_ForcedNoticeSent = false;
  float m_NotEnoughPlayersTimer = 0.0f;
  bool m_LastShownWarning = false;
  std::wstring m_WarningText;
  float m_CountdownClock = 0.0f;
  bool m_CountdownClockSet = false;
  int m_PlayingCountdownSound = 0;
  bool m_JoiningAllowed = true;
  int m_SelectionState = 0;
  std::array<std::string, 10> m_Sounds;
  std::wstring m_KickedText;
  ISpawnPointManager* m_SpawnPoints = nullptr;
  IRankedStatsListener* m_StatsListener = nullptr;
  bool m_StatsWritten = false;
  IHintManager* m_HintManager = nullptr;
  float m_SpareTime = 4.0f;
  bool m_SpareFlag = false;
};
