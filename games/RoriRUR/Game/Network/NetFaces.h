#pragma once
// What the game mode and the session use of the multiplayer framework's
// classes (network players, notices and their manager, console commands,
// administrators, kicker, observer, running server information). Those
// classes implement these faces; the mode creates them by class name and
// tests each for null, so a game without them runs with fewer services.

#include <cstdint>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"

class CNetMessageReader;
class CNetMessageWriter;
class IGSObject;
class act_HintWait;

// What notices and scores need of a player or a team they name: whether it
// is this machine's own, and its name once that is known.
class INetInfo {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetInfo() = default;
  virtual bool IsNetOwner() const = 0;
  virtual std::wstring GetNick() const = 0;
  virtual bool IsNickValid() const = 0;
};

// The network player: one player slot of the server, replicated to every
// client. Its owner id is the network owner of its object.
class INetPlayer : public INetInfo {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetPlayer() = default;

  virtual int GetSlotIndex() const = 0;
  virtual void SetSlotIndex(int index) = 0;
  // 0 while the slot is free.
  virtual int GetAcquisition() const = 0;
  virtual int GetUseCounter() const = 0;
  virtual void PrepareSlot() = 0;
  // Server: the slot was given to its owner.
  virtual void Acquired() = 0;
  // Server: free again, owned by the server, used once more.
  virtual void Release() = 0;

  std::wstring GetNick() const override = 0;
  virtual bool HasNick() const = 0;
  bool IsNickValid() const override { return HasNick(); }
  // The local machine's own player.
  bool IsNetOwner() const override;
  virtual void SetNick(const std::wstring& nick, bool announce) = 0;
  // 1 selecting; 4 and 6 are the player's own.
  virtual int GetPlayerState() const = 0;
  virtual void SetPlayerState(int state) = 0;
  // A marked player is neither announced as leaving nor kicked.
  virtual bool IsMarked() const = 0;
  virtual void SetMarker(bool on) { (void)on; }
  virtual bool IsRegisteredInArbitration() const = 0;
  virtual bool IsSessionStarted() const = 0;
  virtual void SetSessionStarted(bool started) = 0;
  virtual void RequestArbitration() = 0;
  // Seconds left before the player may respawn; 0 when over.
  virtual float GetRespawnWait() const = 0;
  virtual int GetPlaceValue() const = 0;
  virtual void ClientUpdate() = 0;
  virtual void SetTyping(bool typing) = 0;
  // The object id of the player's team; -1 outside team games.
  virtual int GetTeamId() const { return -1; }
};

// An on-screen notice of the network game: its type and its content. The
// first and second player and the team are object ids, -1 for none.
class INetNotice {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetNotice() = default;

  virtual int GetType() const = 0;
  virtual void SetType(int type) = 0;
  virtual int GetFirstPlayer() const = 0;
  virtual int GetSecondPlayer() const = 0;
  virtual int GetTeam() const = 0;
  virtual void SetPlayers(int first, int second, int team) = 0;
  // The text as the notice shows it (a double may answer its content).
  virtual std::wstring GetText() const = 0;
  // The text the notice carries, before any building.
  virtual std::wstring GetContentText() const { return GetText(); }
  virtual std::wstring GetSecondText() const = 0;
  virtual void SetTexts(const std::wstring& text, const std::wstring& second) = 0;
  // The kick mode, the died notice's flags word.
  virtual int GetValue() const = 0;
  virtual void SetValue(int value) = 0;
  virtual bool IsTeamOnly() const = 0;
  virtual void SetTeamOnly(bool teamOnly) = 0;
  // The text is shown as it is, never looked up as a translation key.
  virtual void SetTextIsLiteral(bool literal) { (void)literal; }
  virtual bool Write(CNetMessageWriter& out) const = 0;
  virtual bool Read(CNetMessageReader& in) = 0;
  // The text the notice shows once its ids are resolved; empty when it
  // cannot be resolved.
  virtual std::wstring Format(class INetMessageManagerCallback* callback) const = 0;
};

// Red, green and blue in 0..1.
struct NetColor {
  float r = 0.0f, g = 0.0f, b = 0.0f;
  bool operator==(const NetColor& other) const = default;
};

// The network HUD screen as the game mode keeps it: the chat log, the
// urgent line and the symbolic line (HTML with image tags) a notice shows
// on, the chat edit line and the connection-problems indicator.
class INetHudScreen {
 public:
  virtual ~INetHudScreen() = default;
  // Refreshes the network widgets and shows the screen unless the mode hides
  // the network HUD; the connection-problems state.
  virtual bool UpdateNet(IGSObject* gameMode) = 0;
  virtual void ShowChatMessage(const std::wstring& text, const NetColor& colour) = 0;
  virtual void ShowUrgentMessage(const std::wstring& text, const NetColor& colour) = 0;
  virtual void ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) = 0;
  virtual void OpenChatEdit(int mode) = 0;
  virtual void ShowConnectionProblems(int value) = 0;
  virtual bool IsNetHudVisible() const = 0;
  // The screen's own show, as a menu screen shows.
  virtual void ShowNetScreen() = 0;
  // The voice-command menu of the layout, when it has one and it is
  // closed; whether it opened.
  virtual bool OpenVoiceMenu() = 0;
};

// The network game's panel on the HUD, as the game mode fills it.
class INetHudGameModePanel {
 public:
  virtual ~INetHudGameModePanel() = default;
  virtual void SetPointsText(const std::wstring& text) = 0;
  virtual void SetTimeSeconds(int seconds) = 0;
  virtual void SetInfoText(const std::wstring& text) = 0;
  virtual void SetWarningText(const std::string& text) = 0;
  virtual void SetRankedWarningText(const std::wstring& text, bool blink, bool sound) = 0;
};

// A HUD manager with a network layout.
class INetHudManager {
 public:
  virtual ~INetHudManager() = default;
  // Null while no network layout is loaded.
  virtual INetHudScreen* GetNetHudScreen() const = 0;
};

// The mode's face towards the notice manager: the three HUD lines, the
// players and teams a notice names, the clock and the local player's
// relations.
class INetMessageManagerCallback {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetMessageManagerCallback() = default;
  virtual void ShowLogMessage(const std::wstring& text, const NetColor& colour) = 0;
  virtual void ShowUrgentMessage(const std::wstring& text, const NetColor& colour) = 0;
  virtual void ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) = 0;
  virtual INetPlayer* FindPlayerInterface(int netId) = 0;
  virtual INetInfo* GetTeamInfo(int netId) { return (void)netId, nullptr; }
  virtual double GetNoticeTime() const = 0;
  virtual bool IsTeammate(const INetInfo* info) const { return (void)info, false; }
  virtual bool IsEnemy(const INetInfo* info) const { return (void)info, false; }
  // Every notice one of this machine's HUD lines shows passes here once,
  // with its text, after the lines got it; a machine without a HUD can
  // print it.
  virtual void OnNoticeShown(const std::wstring& text) { (void)text; }
};

class INetMessageManager {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetMessageManager() = default;
  virtual void SetCallback(INetMessageManagerCallback* callback) = 0;
  // Takes a copy of the notice; true when it was shown at once.
  virtual bool QueueNotice(const INetNotice& notice) = 0;
};

// A console command: its id, where it runs and its data, reply and event.
class IConsoleCommand {
 public:
  virtual ~IConsoleCommand() = default;
  virtual int GetId() const = 0;
  virtual bool RunsOnServer() const = 0;
  virtual bool ReplyToAll() const = 0;
  // Owner id of the machine that issued it.
  virtual int GetIssuer() const = 0;
  virtual void SetIssuer(int ownerId) = 0;
  virtual bool WriteData(CNetMessageWriter& out) const = 0;
  virtual bool ReadData(CNetMessageReader& in) = 0;
  virtual bool WriteReply(CNetMessageWriter& out) const = 0;
  virtual bool ReadReply(CNetMessageReader& in) = 0;
  virtual bool WriteEvent(CNetMessageWriter& out) const = 0;
  virtual bool ReadEvent(CNetMessageReader& in) = 0;
  virtual void OnSent() = 0;
  virtual void ShowReply() = 0;
  virtual void ShowEvent() = 0;
};

class IConsoleCommandCallback;

class IConsoleCommandsManager {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IConsoleCommandsManager() = default;
  virtual void SetCallback(IConsoleCommandCallback* callback) = 0;
  // The manager keeps the commands; null when the line names none.
  virtual IConsoleCommand* Parse(const std::wstring& line) = 0;
  // The command of the id, or the fallback command when `fallback` is set.
  virtual IConsoleCommand* FindById(int id, bool fallback) = 0;
  virtual void ExecuteOnServer(IConsoleCommand* command) = 0;
  virtual void ExecuteLocally(IConsoleCommand* command) = 0;
  // Server: a client's request, its issuer taken from the connection.
  virtual void ExecuteReceived(IConsoleCommand* command) = 0;
};

class NetDataContainer;

class IAdminsManager {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IAdminsManager() = default;
  virtual int GetRights(int ownerId) = 0;
  // The first half of a login: a one-time challenge for the login goes into
  // `challenge`. 0, or the refusal (50 logged in already, 51).
  virtual int BeginLogin(const std::string& login, int ownerId, NetDataContainer& challenge) = 0;
  // The second half: the hex proof of the owner's last challenge. 0, 50, 51.
  virtual int Login(const std::string& login, const std::string& proof, int ownerId) = 0;
  // 0, or 52 when the owner was not logged in.
  virtual int Logout(int ownerId) = 0;
};

class INetPlayerKicker {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetPlayerKicker() = default;
  // The owner's connection is dropped 2 seconds from now.
  virtual void ScheduleKick(int ownerId) = 0;
  virtual bool IsKickPending(int ownerId) const = 0;
};

class IGameMode;

class IGameObserver {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IGameObserver() = default;
  virtual void SetGameMode(IGameMode* mode) = 0;
  virtual void ObserveFrame(double time, float delta) = 0;
  virtual void Refresh() = 0;
};

// A pawn's network part and its controller's frame steps, as the mode asks.
class INetPawnPart {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetPawnPart() = default;
  virtual bool NeedsNetUpdate(double now) = 0;
  virtual void NetUpdate(double now) = 0;
  // An event of another pawn; the part decides whether it concerns it.
  virtual void OnNetEvent(int kind, IGSObject* cause) = 0;
  virtual void BeforeFrame() {}
  virtual void AfterFrame() {}
};

// The invisible man model the server's game mode keeps in step with one
// object each frame.
class INetPhantom {
 public:
  virtual ~INetPhantom() = default;
  virtual void Follow(IGSObject* object) = 0;
  virtual IGSObject* GetFollowed() const = 0;
  virtual void Forget() = 0;
  virtual void UpdatePhantom() = 0;
};

// A pawn's state as the game observer moves it on (1, then 2).
class INetPawnState {
 public:
  virtual ~INetPawnState() = default;
  virtual int GetPawnState() const = 0;
  virtual void SetPawnState(int state) = 0;
};

// The level's spawn points as the mode chooses among them.
class ISpawnPointManager {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ISpawnPointManager() = default;
  virtual void Collect(IGSObject* level) = 0;
  virtual const std::vector<IGSObject*>& GetSpawnPoints() const = 0;
  virtual IGSObject* Choose(IGSObject* pawn) = 0;
};

// A team's scores (a team object of team games).
class INetTeamScore {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetTeamScore() = default;
  virtual void AddReward(float amount) = 0;
  virtual void AddRoundsWon(int rounds) = 0;
};

// A team of a team game: its number (0 none, 1 blue, 2 red) and the name
// it shows.
class INetTeam {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetTeam() = default;
  // Empty until a name is set.
  virtual std::string GetDisplayName() const = 0;
  virtual bool HasDisplayName() const = 0;
  virtual int GetTeamId() const = 0;
};

// A pawn that can shout to the others.
class INetShout {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~INetShout() = default;
  virtual bool MayShout() const = 0;
  // The pawn's player speaks over voice this moment.
  virtual bool IsTalking() const = 0;
};

// Told when the ranked statistics of a game were written (or need not be).
class IRankedStatsListener {
 public:
  virtual ~IRankedStatsListener() = default;
  virtual void OnRankedStatsWritten() = 0;
};

// The single-player hints.
class IHintManager {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IHintManager() = default;
  virtual void Start() = 0;
  virtual void StopShowingHints() = 0;
  // The hint shown now, null when none.
  virtual IGSObject* GetCurrentHint() const = 0;
  virtual void HandGameEvent(int eventId) = 0;
  // The action (may be null) resumes its chain when the hint is gone.
  virtual void EnableHintByName(const std::string& name, act_HintWait* waitingAction) = 0;
  virtual void DeactivateCurrentHint() = 0;
  // Only pause-game hints show while locked.
  virtual void LockHintsNow() = 0;
  virtual void UnlockHintsIn(float seconds) = 0;
};

// What a network level is, as a server tells others about it: its map, the
// race it plays and the network game mode. All zero for a level that is no
// network level.
struct NetLevelInfo {
  int32_t mapId = 0;
  int32_t raceNumber = 0;
  int32_t gameMode = 0;
};

// The running server's information, read by the game mode and the hosting.
class INetServerRunningInfo {
 public:
  static constexpr int kUnset = static_cast<int>(0x80000000u);
  virtual ~INetServerRunningInfo() = default;
  virtual int GetPlayerLimit() const = 0;
  virtual bool IsDedicated() const = 0;
  virtual bool IsOnline() const = 0;
  virtual bool IsAutoAim() const = 0;
  virtual bool IsFriendlyFireOff() const = 0;
  virtual float GetAFKTime() const = 0;
  // Each kUnset when the server leaves it to the mode.
  virtual int GetTimeLimit() const = 0;
  // The server rules' time limit of a network mode, in seconds (0: none):
  // a game whose player set no time limit plays to it.
  virtual void SetRulesTimeLimit(int netMode, int seconds) = 0;
  virtual int GetScoreLimit() const = 0;
  virtual int GetRespawnTime() const = 0;
  virtual int GetPlayersToStart() const = 0;
  // The network level description's map name; empty without one.
  virtual std::string GetMapName() const = 0;
  virtual bool HasNetLevel() const = 0;
  // The map the rotation moves to once this game is over; empty when the
  // rotation ends with it.
  virtual std::string GetNextMapName() const = 0;

  // Hosting: set up once created.
  virtual void Setup(bool online, bool dedicated, const std::wstring& password) = 0;
  // The description's level list becomes one level in one network mode.
  virtual void SetSingleLevel(const std::string& levelName, int modeIndex) = 0;
  virtual void RefreshFromDescription() = 0;
  // Takes the session description; answers the online flag.
  virtual bool SetSessionDescription(const uint8_t* bytes, size_t size) = 0;
  virtual std::string GetServerName() const = 0;
  // The current level of the description (-1 none), its name and map id.
  virtual int GetCurrentLevelIndex() const = 0;
  virtual std::string GetCurrentLevelName() const = 0;
  virtual int GetCurrentMapId() const = 0;
  virtual bool MoveToNextLevel() = 0;
  // What the session description carries of the description.
  virtual int GetNetGameMode() const = 0;
  virtual int GetTrackId() const = 0;
  virtual int GetSecondLevelValue() const = 0;
  virtual int GetPlayerValue() const = 0;
  virtual std::string GetLevelDisplayName() const = 0;
  // The rotation the game loads its network levels from; null without one.
  virtual IGSObject* GetGameInitInfo() const { return nullptr; }
  // The password a joining peer must prove; empty for an open server.
  virtual std::string GetJoinPassword() const { return std::string(); }
  // The current level's network information; zeros without a network level.
  virtual void GetLevelInfo(NetLevelInfo& out) const { out = NetLevelInfo{}; }
};

// A network game's rotation as the joining client sets it: the one level the
// server names.
class INetLevelRotation {
 public:
  virtual ~INetLevelRotation() = default;
  virtual void SetSingleNetLevel(const std::string& levelPath, int gameTypeIndex, int raceNumber) = 0;
};

// The server settings of a hosted game; their file belongs to the framework.
class INetServerSettings {
 public:
  virtual ~INetServerSettings() = default;
  virtual bool Load(const char* path) = 0;
  virtual bool Save(const char* path) = 0;
  virtual bool IsDedicated() const = 0;
  // Handed on unchanged; never logged or shown.
  virtual std::wstring GetPassword() const = 0;
};

// The running information of the network game this process hosts or joined.
INetServerRunningInfo* GetRunningServerInfo();
void SetRunningServerInfo(INetServerRunningInfo* info);

// Creates a reflected object of the named class: an engine object in the
// level of `creator`, else a plain one. Null for an unknown class.
CRTTIObject* CreateNetClassObject(const char* className, IGSObject* creator);
// Deletes what CreateNetClassObject made (engine objects through the object
// manager); null is fine.
void DeleteNetClassObject(CRTTIObject* object);
