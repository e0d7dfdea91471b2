/*
 * Implements the network interfaces over plain public fields, so a test sets an input by assigning
 * a member and reads the result from a counter or a list. Calls flow from TestModule, whose Tick
 * drives the mode, into the mode and back out through the player, notice, command and pawn
 * interfaces, where each double notes what reached it. The notice and the command also write and
 * read themselves as network messages. State belongs to the single object, except for the pawn
 * log, which is one static list for the whole process.
 */
#pragma once
// Stand-ins for the multiplayer framework's classes the game mode creates by
// class name (players, notices and their manager, console commands, kicker,
// running server information, server settings), and a level module that
// records what the mode asks of it. Each replicates or records just enough
// for the tests to see the mode's behaviour cross the wire.

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "platform/engine/level/level.h"

// A forward declaration is enough here, because TestModule holds only a pointer to the session.
class CNetSession;

namespace gamemode_test {

// Setters only store their value and requests only count, so nothing here reacts to a change by
// itself. A test can therefore tell a call made once from one made twice, and can set answers such
// as the respawn wait or arbitration state directly.
class TestNetPlayer : public GameObject, public INetPlayer {
 public:
  static CRTTIGameScript<TestNetPlayer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetSlotIndex() const override { return slotIndex; }
  void SetSlotIndex(int index) override { slotIndex = index; }
  int GetAcquisition() const override { return acquisition; }
  int GetUseCounter() const override { return useCounter; }
  void PrepareSlot() override { ++prepared; }
  void Acquired() override;
  void Release() override;
  // Widens one byte to one wide character, so ASCII nicks come through unchanged. A two-byte UTF-8
  // letter would come out as two characters, so keep test nicks to ASCII.
  std::wstring GetNick() const override { return std::wstring(nick.begin(), nick.end()); }
  bool HasNick() const override { return !nick.empty(); }
  void SetNick(const std::wstring& value, bool announce) override;
  int GetPlayerState() const override { return playerState; }
  void SetPlayerState(int state) override { playerState = state; }
  bool IsMarked() const override { return marked; }
  void SetMarker(bool on) override { marked = on; }
  bool IsRegisteredInArbitration() const override { return arbitrated; }
  bool IsSessionStarted() const override { return sessionStarted; }
  void SetSessionStarted(bool started) override { sessionStarted = started; }
  void RequestArbitration() override { ++arbitrationRequests; }
  float GetRespawnWait() const override { return respawnWait; }
  int GetPlaceValue() const override { return place; }
  void ClientUpdate() override { ++clientUpdates; }
  // The parameter hides the field of the same name, so the assignment needs the explicit this.
  void SetTyping(bool typing) override { this->typing = typing; }
  void OnReplicateResolve() override;
  void OnDestroy() override;

  // Minus one until SetSlotIndex is called, which keeps a player without a slot apart from the one
  // in slot 0.
  int slotIndex = -1;
  int acquisition = 0;
  int useCounter = 1;
  std::string nick;
  int playerState = 0;
  bool marked = false;
  bool arbitrated = false;
  bool sessionStarted = false;
  float respawnWait = 0.0f;
  // Counts the PrepareSlot calls; the call resets none of the other fields, so a test must not
  // expect a cleared player after it.
  int prepared = 0;
  int arbitrationRequests = 0;
  int clientUpdates = 0;
  bool typing = false;
  int place = 0;
};

// A plain value holder for one notice: SetPlayers and SetTexts replace their whole group at once,
// so no player, team or text of an earlier use is left behind when the object is filled again.
class TestNotice : public CRTTIObject, public INetNotice {
 public:
  static CRTTINative<TestNotice> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetType() const override { return type; }
  void SetType(int value) override { type = value; }
  int GetFirstPlayer() const override { return first; }
  int GetSecondPlayer() const override { return second; }
  int GetTeam() const override { return team; }
  void SetPlayers(int a, int b, int t) override { first = a, second = b, team = t; }
  std::wstring GetText() const override { return text; }
  std::wstring GetSecondText() const override { return text2; }
  void SetTexts(const std::wstring& a, const std::wstring& b) override { text = a, text2 = b; }
  int GetValue() const override { return value; }
  void SetValue(int v) override { value = v; }
  bool IsTeamOnly() const override { return teamOnly; }
  void SetTeamOnly(bool on) override { teamOnly = on; }
  bool Write(CNetMessageWriter& out) const override;
  // Must take the fields in the order in which Write puts them, so change the two together.
  bool Read(CNetMessageReader& in) override;
  std::wstring Format(INetMessageManagerCallback* callback) const override;

  // Players and team start at minus one, so a notice nobody filled in cannot pass for one about
  // index 0.
  int type = 0, first = -1, second = -1, team = -1, value = 0;
  bool teamOnly = false;
  std::wstring text, text2;
};

// One line per shown notice: "<type> <first> <second> <value> <text>".
class TestNoticeManager : public GameObject, public INetMessageManager {
 public:
  static CRTTIGameScript<TestNoticeManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetCallback(INetMessageManagerCallback* value) override { callback = value; }
  bool QueueNotice(const INetNotice& notice) override;
  // Borrowed, not owned: the class never deletes it, and it is null until SetCallback runs.
  INetMessageManagerCallback* callback = nullptr;
  std::vector<std::string> shown;
};

// Has no type record of its own, unlike its neighbours, because TestConsoleCommands holds its two
// commands by value instead of creating them by class name.
class TestCommand : public IConsoleCommand {
 public:
  int GetId() const override { return id; }
  bool RunsOnServer() const override { return onServer; }
  bool ReplyToAll() const override { return false; }
  int GetIssuer() const override { return issuer; }
  void SetIssuer(int owner) override { issuer = owner; }
  // The payload names an issuer, as a forging client's would.
  bool WriteData(CNetMessageWriter& out) const override;
  bool ReadData(CNetMessageReader& in) override;
  bool WriteReply(CNetMessageWriter& out) const override;
  bool ReadReply(CNetMessageReader& in) override;
  // The comma expression discards the unused stream and yields true, so an event counts as written
  // with no payload. ReadEvent mirrors it and consumes nothing, which keeps the two ends in step.
  bool WriteEvent(CNetMessageWriter& out) const override { return (void)out, true; }
  bool ReadEvent(CNetMessageReader& in) override { return (void)in, true; }
  void OnSent() override { ++sent; }
  void ShowReply() override { ++repliesShown; }
  void ShowEvent() override {}

  int id = 5;
  bool onServer = true;
  // Set through SetIssuer and kept apart from claimedIssuer, so a test can compare the owner the
  // receiver assigned with the one the payload named.
  int issuer = -1;
  int claimedIssuer = -1;
  int sent = 0;
  int repliesShown = 0;
  std::wstring reply;
};

// Keeps separate records for the two ways a command can run. Both commands live inside the object,
// so a pointer to either is valid only as long as the manager itself.
class TestConsoleCommands : public GameObject, public IConsoleCommandsManager {
 public:
  static CRTTIGameScript<TestConsoleCommands> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetCallback(IConsoleCommandCallback* value) override { callback = value; }
  IConsoleCommand* Parse(const std::wstring& line) override;
  IConsoleCommand* FindById(int id, bool fallback) override;
  void ExecuteOnServer(IConsoleCommand* command) override;
  // Records the command's id, whereas executedIssuers is meant for who issued it; the numbers in
  // the two lists are not comparable.
  void ExecuteLocally(IConsoleCommand* command) override { executedLocally.push_back(command->GetId()); }
  // Takes the same path as a command issued on the server itself, so both leave the same records.
  void ExecuteReceived(IConsoleCommand* command) override { ExecuteOnServer(command); }

  IConsoleCommandCallback* callback = nullptr;
  TestCommand say;
  TestCommand local;
  std::vector<std::string> lines;
  std::vector<int> executedIssuers;
  std::vector<int> executedLocally;
};

// Notes each kick at once instead of waiting for a delay. An owner scheduled twice appears twice
// in the list, which exposes repeated kicks.
class TestKicker : public GameObject, public INetPlayerKicker {
 public:
  static CRTTIGameScript<TestKicker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ScheduleKick(int ownerId) override { disconnected.push_back(ownerId); }
  // Always false, even for an owner already in the list, so the mode never sees a kick as
  // outstanding here.
  bool IsKickPending(int ownerId) const override { return (void)ownerId, false; }
  std::vector<int> disconnected;
};

// A game mode whose game ends by its time limit, as the race modes' do.
class TestTimedMode : public GameMode {
 public:
  static CRTTIGameScript<TestTimedMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  TestTimedMode();
  void UpdateServerState() override;
  // The count goes up before the base class runs, so code that the base calls from within already
  // sees the new number. FinishGame below keeps the same order.
  void StartGame() override { ++starts, GameMode::StartGame(); }
  void FinishGame() override { ++finishes, GameMode::FinishGame(); }
  // Whether the pawn stood on the level already when the mode heard of it.
  void OnPlayerPawnSpawned(INetPlayer* player, Pawn* pawn) override {
    // The null test comes first, so a missing pawn is still recorded, with active false, instead
    // of being dereferenced.
    spawned.push_back({player, pawn, pawn && pawn->IsActiveOnModule()});
  }
  int starts = 0;
  int finishes = 0;
  // The pointers are borrowed and may outlive their objects; compare them, but follow them only
  // while the player and pawn still exist.
  struct Spawned {
    INetPlayer* player;
    Pawn* pawn;
    // A snapshot from the moment of the call. Asking the pawn later could give another answer,
    // because it may have entered the level since.
    bool active;
  };
  std::vector<Spawned> spawned;
};

// The level module: keeps its mode, records screens and the level change,
// and runs the mode's frame in its own network instance.
class TestModule : public ILevel, public IGameModeModule {
 public:
  static CRTTIGameScript<TestModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetGameMode(GameMode* mode) override { gameMode = mode; }
  GameMode* GetGameMode() const override { return gameMode; }
  bool ShowInGameScreen(int id) override;
  void CloseInGameScreen() override { events.push_back("close screen"); }
  bool IsNetModule() const override { return true; }
  void BeginLevelChange(bool hasNextMap, int mode, float delay, const std::string& mapName) override;
  void ShowKickedText(const std::wstring& text) override { kickedText = text; }
  bool ShowsRespawnCountdown() const override { return true; }
  std::string GetCurrentNetMapName() const override { return "Quarry"; }
  Pawn* GetModulePlayerPawn() const override { return playerPawn; }
  // Counts the call and reports success, so a test can check that the end of the level ran exactly
  // once.
  bool RunEndOfLevel() override { return ++endings, true; }
  void OnPlayerDeath() override { events.push_back("death"); }
  void OnLevelFailed(const std::wstring& text, float delay) override;
  void OnLevelCompleted(const std::wstring& text, float delay) override;
  void ResumeLevel() override { events.push_back("resume"); }
  void ShowPawnCamera(Pawn* pawn) override { cameraPawns.push_back(pawn); }
  // The mode's per-frame call, as the level modules make it.
  void Tick();

  GameMode* gameMode = nullptr;
  // Null until a test assigns it. It must be set when the module is to run in a session other than
  // the default one.
  CNetSession* network = nullptr;
  // One list for different kinds of call, such as "close screen", "death" and "resume", so a test
  // can check their order and not just that they happened.
  std::vector<std::string> events;
  std::wstring kickedText;
  bool acceptScreens = true;
  Pawn* playerPawn = nullptr;
  int endings = 0;
  std::vector<Pawn*> cameraPawns;
};

// A pawn that a player controls when `human` is set.
class TestPlayerPawn : public Pawn {
 public:
  static CRTTIGameScript<TestPlayerPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The pawn serves as its own player interface, and null means that no player controls it. The
  // const_cast is needed because the method is const but must return a pointer to a mutable
  // object.
  IGSObject* GetPlayerInterface() const override { return human ? const_cast<TestPlayerPawn*>(this) : nullptr; }
  bool human = true;
};

// A pawn with a network part that records what the mode asks of it.
class TestNetPawn : public TestPlayerPawn, public INetPawnPart {
 public:
  static CRTTIGameScript<TestNetPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Ignores the time and always asks for an update, so whether NetUpdate runs depends on the mode
  // alone and not on a clock.
  bool NeedsNetUpdate(double now) override { return (void)now, true; }
  void NetUpdate(double now) override { (void)now, log().push_back(GetName()); }
  // Adds the kind to the pawn's name: a pawn named Guard that gets kind 3 logs "Guard event 3". An
  // update logs the bare name, so the two can be told apart.
  void OnNetEvent(int kind, IGSObject* cause) override {
    (void)cause, log().push_back(std::string(GetName()) + " event " + std::to_string(kind));
  }
  // Static inside the function, so it is built on first use and shared by all pawns of this class.
  // Entries survive the pawn and the test, so a test that compares the whole list must clear it
  // first.
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }
};

// Permission to shout is always given, which leaves the talking flag as the one thing a test
// varies.
class TestShoutPawn : public TestPlayerPawn, public INetShout {
 public:
  static CRTTIGameScript<TestShoutPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool MayShout() const override { return true; }
  bool IsTalking() const override { return talking; }
  bool talking = false;
};

class TestSpawnPoints : public GameObject, public ISpawnPointManager {
 public:
  static CRTTIGameScript<TestSpawnPoints> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Collect(IGSObject* level) override;
  const std::vector<IGSObject*>& GetSpawnPoints() const override { return points; }
  // Takes the last point so that the result is predictable: from points A, B and C it returns C.
  // An empty list gives null, which callers must handle.
  IGSObject* Choose(IGSObject* pawn) override { return (void)pawn, points.empty() ? nullptr : points.back(); }
  std::vector<IGSObject*> points;
};

// A bare interface object without a type record, so a test makes it directly. Once MarkUsed has
// run, nothing in the class sets it back to unused.
class TestFirstAid : public INetFirstAid {
 public:
  float GetAmount() const override { return amount; }
  // Says yes even after use; a caller has to ask IsUsed separately.
  bool CanBeUsedBy(Actor* being) const override { return (void)being, true; }
  bool IsUsed() const override { return used; }
  void MarkUsed() override { used = true; }
  float amount = 25.0f;
  bool used = false;
};

// Server settings kept in a file of lines; "!Dedicated()" makes a dedicated host.
class TestServerSettings : public CRTTIObject, public INetServerSettings {
 public:
  static CRTTINative<TestServerSettings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Load(const char* path) override;
  bool Save(const char* path) override;
  // Searches the whole text, so the mark counts wherever it stands, and an empty text means a host
  // that is not dedicated.
  bool IsDedicated() const override { return text.find("!Dedicated()") != std::string::npos; }
  // A fixed, recognisable word, so a test can follow it to its destination and search the log for
  // it.
  std::wstring GetPassword() const override { return L"hunter2"; }
  std::string text;
};

// Answers from a few settable fields and otherwise with constants. Map name, current level name
// and level index all derive from mapName, so they cannot disagree.
class TestRunningInfo : public CRTTIObject, public INetServerRunningInfo {
 public:
  static CRTTINative<TestRunningInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetPlayerLimit() const override { return playerLimit; }
  bool IsDedicated() const override { return dedicated; }
  bool IsOnline() const override { return online; }
  bool IsAutoAim() const override { return true; }
  bool IsFriendlyFireOff() const override { return false; }
  float GetAFKTime() const override { return 90.0f; }
  // The time, score and respawn limits all report kUnset, so this server states no rule of its own
  // for them.
  int GetTimeLimit() const override { return kUnset; }
  void SetRulesTimeLimit(int, int) override {}
  int GetScoreLimit() const override { return kUnset; }
  int GetRespawnTime() const override { return kUnset; }
  int GetPlayersToStart() const override { return playersToStart; }
  std::string GetMapName() const override { return mapName; }
  bool HasNetLevel() const override { return !mapName.empty(); }
  // One map, played again and again.
  std::string GetNextMapName() const override { return mapName; }
  void Setup(bool o, bool d, const std::wstring& p) override { online = o, dedicated = d, password = p; }
  void SetSingleLevel(const std::string& level, int mode) override { mapName = level, netGameMode = mode; }
  void RefreshFromDescription() override {}
  // Stores the bytes before answering, so a test can inspect the description even when the server
  // is offline and the answer is false.
  bool SetSessionDescription(const uint8_t* bytes, size_t size) override {
    description.assign(bytes, bytes + size);
    return online;
  }
  std::string GetServerName() const override { return "Yard"; }
  // An empty map name gives minus one, any other name gives 0, since there is just one level in
  // the list.
  int GetCurrentLevelIndex() const override { return mapName.empty() ? -1 : 0; }
  std::string GetCurrentLevelName() const override { return mapName; }
  // Reappears as the last number in the SetSessionMap calls that the hosting test expects, so the
  // two must change together.
  int GetCurrentMapId() const override { return 7; }
  // Reports success without changing anything, which fits a list whose next map is the current
  // one.
  bool MoveToNextLevel() override { return true; }
  int GetNetGameMode() const override { return netGameMode; }
  // This and the next value are fixed so that they can be found again: the hosting test expects 3
  // at offset 20 and 9 at offset 24 of the session description.
  int GetTrackId() const override { return 3; }
  int GetSecondLevelValue() const override { return 9; }
  int GetPlayerValue() const override { return 12; }
  std::string GetLevelDisplayName() const override { return displayName; }

  int playerLimit = 12;
  bool dedicated = false;
  bool online = false;
  int playersToStart = kUnset;
  std::string mapName;
  int netGameMode = 0;
  // Kept apart from mapName so that a test can give the session an overlong title without changing
  // the level to load.
  std::string displayName = "Quarry";
  std::wstring password;
  std::vector<uint8_t> description;
};

// Points the mode's framework classes at these stand-ins.
void UseTestClasses(GameMode::Classes& classes);

}  // namespace gamemode_test
