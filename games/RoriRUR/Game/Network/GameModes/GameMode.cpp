// The game mode's registration, creation and destruction.
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"

#include <map>

#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"

CRTTIInterface IGameMode::s_RTTI("IGameMode");
CRTTIInterface IConsoleCommandCallback::s_RTTI("IConsoleCommandCallback");
CRTTIInterface INetFirstAid::s_RTTI("INetFirstAid");
CRTTIInterface IGameModeModule::s_RTTI("IGameModeModule");

// Faces the connection-status manager and the time compensator call back
// through; the network level module implements them.
CRTTIInterface g_ConnectionStatusManagerCallback("IConnectionStatusManagerCallback");
CRTTIInterface g_NetTimeCompensatorCallback("INetTimeCompensatorCallback");

namespace {

// The map is allocated once and never freed, so a mode destroyed during static destruction can
// still erase itself from it. The key is the address of a network session, which lets several
// engine instances in one process each have a current mode.
std::map<const CNetSession*, GameMode*>& GameModesByInstance() {
  static auto* modes = new std::map<const CNetSession*, GameMode*>;
  return *modes;
}

// Indexed directly by m_State, so the order must follow the state constants from kPre (0) to
// kRankedTeamBalancing (6). A new state needs an entry here and a wider range check in
// GetGameStateName.
constexpr const char* kGameModeStateNames[] = {
    "_GAME_PRE",
    "_GAME_INPROGRESS",
    "_GAME_POST",
    "_GAME_FINISHED",
    "_GAME_RANKED_WAITING_FOR_START_ARBITRATION",
    "_GAME_RANKED_WAITING_FOR_START_SESSION",
    "_GAME_RANKED_TEAM_BALANCING",
};

// The screen-group kind of a mode's screens.
constexpr int kModeScreenGroup = 6;
constexpr const char* kResultInfoLayout = "MenuInGameResultInfo.xui";
constexpr const char* kObjectivesMapLayout = "MenuNetObjectivesMap.xui";
// The key that ends the session when the debug keys are on.
constexpr int kEndSessionDebugKey = 18;
// The network voice action of the input map.
constexpr int kVoiceMenuAction = 47;
}  // namespace

CRTTIGameScript<GameMode> GameMode::s_RTTI("GameMode", GameMode::kClassId, &GameMode::RegisterFields,
                                           &GameObject::s_RTTI);

namespace {
// The server makes a network game's mode and its player slots, and every
// client copies them: the only game classes a peer may name for a copy.
const bool kModeAndSlotsCreatedOverTheNetwork = [] {
  // Runs during static initialisation; the constant exists only to trigger the calls.
  // GameMode::s_RTTI is defined earlier in this same file, so it is constructed before its address
  // is handed over.
  net::AllowCreatedClass(&GameMode::s_RTTI);
  net::AllowCreatedClass(&INetPlayer::s_RTTI);
  return true;
}();
}  // namespace

// The flags in each description string separate what a designer edits (EDIT) from what the
// server's copy sends to the clients (S_REPLICATE). Some fields carry both, such as
// m_GameInterval, while m_GamePreInterval and m_GamePostInterval are edited but not replicated, so
// a client cannot count on the server's values for them.
void GameMode::RegisterFields() {
  RTTIFields<GameMode> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(&GameMode::m_TimeToAnihilateThrownObjects, "m_TimeToAnihilateThrownObjects",
                           "f:EDIT;c:GAMEMODE;d:time to anihilate object after it's thrown,-1 -> no anihilation of "
                           "objects;");
  f.Pointers<std::vector<GameObject*>, GameObject>(&GameMode::aOnPlayerKilled, GameObject::s_RTTI, "aOnPlayerKilled",
                                                   "f:EDIT;e:EXPANDABLE;c:GAMEMODE;");
  f.Pointers<std::vector<GameObject*>, GameObject>(&GameMode::aOnPlayerSuicide, GameObject::s_RTTI,
                                                   "aOnPlayerSuicide", "f:EDIT;e:EXPANDABLE;c:GAMEMODE;");
  f.Pointers<std::vector<GameObject*>, GameObject>(&GameMode::m_OnLevelStart, GameObject::s_RTTI, "m_OnLevelStart",
                                                   "f:EDIT;e:EXPANDABLE;c:GAMEMODE;d:use for actions that work well in "
                                                   "multiplayer;");
  f.Pointers<std::vector<GameObject*>, GameObject>(
      &GameMode::m_OnLevelStart_NonNetworkActions, GameObject::s_RTTI, "m_OnLevelStart_NonNetworkActions",
      "f:EDIT;e:EXPANDABLE;c:GAMEMODE;d:use for actions that work in a single player work and no networking is "
      "involved for them;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_GamePreInterval, "m_GamePreInterval", "f:EDIT;c:GAMEMODE;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_GameInterval, "m_GameInterval", "f:EDIT|S_REPLICATE;c:GAMEMODE;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_GamePostInterval, "m_GamePostInterval", "f:EDIT;c:GAMEMODE;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_RespawnTime, "m_RespawnTime",
                           "f:EDIT|S_REPLICATE;c:GAMEMODE;d:time that has to pass after player death to spawn, -1 -> "
                           "no limit;");
  f.Value<CRTTIFieldBool>(&GameMode::m_FriendlyFire, "m_FriendlyFire", "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
  // The range -1 to 20 has to contain every state value: kUndefined is -1 and the highest state is
  // 6, so there is room for more before the bounds must change.
  f.Value<CRTTIFieldInt>(&GameMode::m_State, "m_State", "f:S_REPLICATE;").Compress<int>(1, -1, 20, 0, "int");
  // Registered twice under one name, as the mode always was.
  f.Value<CRTTIFieldFloat>(&GameMode::m_GameStartTime, "m_GameStartTime", "f:S_REPLICATE;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_GameStartTime, "m_GameStartTime", "f:S_REPLICATE;");
  f.Pointer<GameObject>(&GameMode::m_GameWinner, GameObject::s_RTTI, "m_GameWinner", "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&GameMode::m_ClientsMustWriteMatchStats, "m_ClientsMustWriteMatchStats", "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldBool>(&GameMode::m_UseFirstAid, "m_UseFirstAid",
                          "f:EDIT;c:GAMEMODE;d:enables/disables firstaid objects on level;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_MinFirstAidRespawnTime, "m_MinFirstAidRespawnTime",
                           "f:EDIT;c:GAMEMODE;d:min time to respawn FirstAid, -1 -> no auto respawn;");
  f.Value<CRTTIFieldFloat>(&GameMode::m_MaxFirstAidRespawnTime, "m_MaxFirstAidRespawnTime",
                           "f:EDIT;c:GAMEMODE;d:max time to respawn FirstAid;");
  // Shared registration for the replicated flags below, so that they all get the same description
  // and the same compression settings.
  const auto flag = [&f](bool GameMode::*member, const char* name) {
    f.Value<CRTTIFieldBool>(member, name, "f:S_REPLICATE;").Compress<bool>(4, false, true, 2, "bool");
  };
  flag(&GameMode::m_RankingGameInProgress, "m_RankingGameInProgress");
  flag(&GameMode::m_RankedWarning, "m_RankedWarning");
  flag(&GameMode::m_RankedWarningTerminate, "m_RankedWarningTerminate");
  flag(&GameMode::bAutoAimAllowed, "bAutoAimAllowed");
  flag(&GameMode::m_LockResultsCounting, "m_LockResultsCounting");
  f.Value<CRTTIFieldFloat>(&GameMode::m_AFKTime, "m_AFKTime", "f:S_REPLICATE;")
      .Compress<float>(5, -1.0f, 1000.0f, 32000, "float");
  f.Value<CRTTIFieldFloat>(&GameMode::m_RankedGameStartTime, "m_RankedGameStartTime", "f:S_REPLICATE;");
  f.Value<CRTTIFieldInt>(&GameMode::m_PlayersToStart, "m_PlayersToStart", "f:S_REPLICATE;")
      .Compress<int>(1, -1, 32, 0, "int");
  // The three warning fields share one range: -1 is their initial value, and 0 to 22 covers the
  // indices of the 24 warning keys except the empty last one at 23.
  for (auto [member, name] : {std::pair{&GameMode::m_NetWarningMsg, "m_NetWarningMsg"},
                              std::pair{&GameMode::m_NetWarningMsgBlue, "m_NetWarningMsgBlue"},
                              std::pair{&GameMode::m_NetWarningMsgRed, "m_NetWarningMsgRed"}}) {
    f.Value<CRTTIFieldInt>(member, name, "f:S_REPLICATE;").Compress<int>(1, -1, 22, 0, "int");
  }
  f.Interface(IGameMode::s_RTTI);
  f.Interface(INetMessageManagerCallback::s_RTTI);
  f.Interface(IConsoleCommandCallback::s_RTTI);
  s_RTTI.SetFlags(0x10);
}

// These objects make methods callable by name. CallScriptMethodIn, CancelScriptMethod and
// InitGameMode look them up by the same strings, and a name that is not found makes the first two
// do nothing without a message, so rename a string here and at its callers together.
const CRTTIVoidMethod g_GameModeStartGame(&GameMode::s_RTTI, "StartGame", &ScriptMethod<GameMode, &GameMode::StartGame>);
const CRTTIVoidMethod g_GameModeShutdown(&GameMode::s_RTTI, "ScheduledShutdownServer",
                                         &ScriptMethod<GameMode, &GameMode::ScheduledShutdownServer>);
const CRTTIVoidMethod g_GameModeInitObjects(&GameMode::s_RTTI, "InitObjectsManager",
                                            &ScriptMethod<GameMode, &GameMode::InitObjectsManager>);
const CRTTIVoidMethod g_GameModeDisconnect(&GameMode::s_RTTI, "EnableDisconnectTimeout",
                                           &ScriptMethod<GameMode, &GameMode::EnableDisconnectTimeout>);
const CRTTIVoidMethod g_GameModeCamera(&GameMode::s_RTTI, "DelayedNetOwnerShowPawnCamera",
                                       &ScriptMethod<GameMode, &GameMode::DelayedNetOwnerShowPawnCamera>);
const CRTTIVoidMethod g_GameModeRankedPre(&GameMode::s_RTTI, "StartRankedGamePre",
                                          &ScriptMethod<GameMode, &GameMode::StartRankedGamePre>);
const CRTTIVoidMethod g_GameModeLevelLoaded(&GameMode::s_RTTI, "NetLevelLoaded",
                                            &ScriptMethod<GameMode, &GameMode::NetLevelLoaded>);
const CRTTIVoidMethod g_GameModeStartActions(&GameMode::s_RTTI, "ScheduledGameStartActions",
                                             &ScriptMethod<GameMode, &GameMode::ScheduledGameStartActions>);

// Null until BindLevelModule has entered a mode for this session. The entry then stays through
// OnDestroy and goes only with the destructor, or when another mode binds to the same session and
// replaces it.
GameMode* CurrentGameMode() {
  const auto& modes = GameModesByInstance();
  const auto found = modes.find(&engine::Network());
  return found == modes.end() ? nullptr : found->second;
}

namespace game_mode {
const std::vector<std::string>& NetWarningTextKeys() { return framework_names::Tables().netWarningKeys; }

// Any mode without a case gets the general text. That includes the -1 that KickPlayerWithReason
// passes along with a text of its own.
const char* KickReasonKey(int mode) {
  switch (mode) {
    case 1:
      return "&NetMsg_KickReasonIncompatibleData&";
    case 2:
    case 3:
      return "&NetMsg_KickReasonCheating&";
    case 4:
      return "&NetMsg_KickReasonIdle&";
    case 5:
      return "&NetMsg_KickReasonLag&";
    case 6:
      return "&NetMsg_KickReasonTeamKill&";
    default:
      return "&NetMsg_KickNoReason&";
  }
}
}  // namespace game_mode

// The one shared, changeable set of class names. Each mode copies it into m_Classes while it is
// constructed, so a change here affects modes made afterwards and leaves existing ones as they
// are.
GameMode::Classes& GameMode::DefaultClasses() {
  static Classes classes;
  return classes;
}

GameMode::GameMode() {
  // A game mode is rebuilt by its level, never restored from a save.
  ClearMarks(SaveMarks::kSaveable);
  m_Sounds = {"Data/Sounds/Net/MP_Info_10.ogg", "Data/Sounds/Net/MP_Info_12.ogg", "Data/Sounds/Net/MP_Info_13.ogg",
              "MP_SEInfo_02.ogg", "MP_SEInfo_03.ogg", "MP_SEInfo_04.ogg", "MP_SEInfo_05.ogg",
              "MP_SEInfo_06.ogg", "MP_SEInfo_07.ogg", "MP_SEInfo_08.ogg"};
  // The result information screen is every mode's first word on its result;
  // modes with a screen of their own replace it.
  if (const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule)) {
    // Without a menu module, or with one that lacks the IModuleMenuHost interface, the cast gives
    // null and both slots keep their -1, which stands for no screen.
    m_ScreenIds[4] = menus->GetMenuScreenId(kResultInfoLayout);
    // The game mode's menu is the match's map with its objectives until a
    // mode brings a menu of its own.
    m_ScreenIds[2] = menus->GetMenuScreenId(kObjectivesMapLayout);
  }
}

// Searches by mode rather than by the current session, so the entry is found whichever engine
// instance is active now. An entry that a later mode has taken over no longer points here and is
// left alone. The loop takes the iterator that erase returns, because the erased one is invalid.
GameMode::~GameMode() {
  for (auto it = GameModesByInstance().begin(); it != GameModesByInstance().end();) {
    it = it->second == this ? GameModesByInstance().erase(it) : std::next(it);
  }
}

// A session held open in the background for a lone race is no network game
// for its mode: the race keeps a lone racer's rules (its own end, its forced
// finish) until the game takes the session over.
bool GameMode::IsNetworkGame() const { return engine::Network().IsNetGame() && !engine::Network().IsStandby(); }

bool GameMode::IsServerSide() const { return engine::Network().IsServer(); }

// Schedules a registered script method after the given seconds; GameMode uses it where a call
// should not happen at once. CancelScriptMethod withdraws such a call by the same name.
void GameMode::CallScriptMethodIn(const char* name, float seconds) {
  if (const CRTTIVoidMethod* method = FindMethod(name)) CallMethodIn(method, seconds);
}

void GameMode::CancelScriptMethod(const char* name) {
  if (const CRTTIVoidMethod* method = FindMethod(name)) DisableCallMethod(method);
}

const char* GameMode::GetGameStateName() const {
  if (m_State == game_mode::kUndefined) return "_GAME_UNDEF";
  if (m_State < 0 || m_State > 6) return "???";
  return kGameModeStateNames[m_State];
}

int GameMode::MenuScreenId(const char* screen) {
  const auto* menus = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  return menus ? menus->GetMenuScreenId(screen) : -1;
}

// Slot 5 is optional. When it is -1 the ordinary result information screen is used instead,
// through the virtual getter, so a mode that overrides that getter changes this fallback as well.
int GameMode::GetFinalResultInfoScreenId() const {
  return m_ScreenIds[5] == -1 ? GetResultInfoScreenId() : m_ScreenIds[5];
}

void GameMode::OnCreate() {
  // Must be read before InitGameMode below, since BindLevelModule chooses the platform session
  // request by m_Ranked. The results lock and the ranked warning start out equal to it.
  m_Ranked = engine::Network().Host().IsRankedGame();
  m_LockResultsCounting = m_Ranked;
  m_RankedWarning = m_Ranked;
  m_RankedWarningTerminate = false;
  // Only a copy without authority initialises itself here. On the authority InitGameMode has to be
  // called from outside this method, so the steps below must not assume that the mode is already
  // bound to its level.
  if (!IsAuthority()) InitGameMode();
  m_NotEnoughPlayersTimer = 0.0f;
  m_SinglePlayer = !IsNetworkGame();
  LoadModeScreens();
  CreatePhantom();
}

void GameMode::LoadModeScreens() {
  // On the authority this can run before BindLevelModule has set the module, hence the lookup of
  // its own. A level that does not implement IGameModeModule loads no mode screens.
  if (!m_LevelModule) m_LevelModule = dynamic_cast<IGameModeModule*>(GetLevel());
  if (!m_LevelModule) return;
  std::vector<int> ids(m_ScreenIds.begin(), m_ScreenIds.begin() + 5);
  // The list holds slots 0 to 4, then slot 5 only if it is set, then slot 6. That makes six or
  // seven ids, and unset slots other than 5 are passed on as -1.
  if (m_ScreenIds[5] != -1) ids.push_back(m_ScreenIds[5]);
  ids.push_back(m_ScreenIds[6]);
  (void)kModeScreenGroup;
  m_LevelModule->LoadModeScreens(ids.data(), static_cast<int>(ids.size()));
}

// Runs on the server of a network game only. A second call while a phantom is recorded writes to
// the crash log and keeps the first one.
void GameMode::CreatePhantom() {
  if (!IsNetworkGame() || engine::Network().GetRole() != CNetSession::ERole::Server) return;
  if (m_Phantom) {
    CrashLog("Assertion failed: m_Phantom == NULL\n");
    return;
  }
  m_Phantom = dynamic_cast<IGSObject*>(CreateAuxiliary(m_Classes.phantom));
  m_PhantomFace = dynamic_cast<INetPhantom*>(m_Phantom);
  // The id is stored beside the pointer so that GetPhantom can tell whether the object still
  // exists, because the level may delete it before the mode does.
  m_PhantomId = m_Phantom ? m_Phantom->GetID() : 0;
}

INetPhantom* GameMode::GetPhantom() const {
  // The stored pointer is only compared, not followed, until the object manager confirms that the
  // id still belongs to this very object. A deleted phantom, or an id now used by another object,
  // therefore reads as null.
  if (!m_Phantom || engine::ObjectManager().FindObjectByID(m_PhantomId) != m_Phantom) return nullptr;
  return m_PhantomFace;
}

// Makes the mode reachable from the session map, the level's BrimelModule and its game mode
// module. The platform request comes first and only with a platform session: a ranked game
// prepares a ranked one, and any other game starts a session unless one is already open.
void GameMode::BindLevelModule() {
  CNetHost& host = engine::Network().Host();
  if (host.HasPlatformSession()) {
    if (m_Ranked) {
      host.Request("PrepareRankedSession");
    } else if (!host.IsSessionOpen()) {
      host.Request("StartSession");
    }
  }
  GameModesByInstance()[&engine::Network()] = this;
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->SetCurrentGameMode(this);
  m_LevelModule = dynamic_cast<IGameModeModule*>(GetLevel());
  if (m_LevelModule) m_LevelModule->SetGameMode(this);
}

void GameMode::InitGameMode() {
  // The flag is set before any work, so a repeated or nested call returns at once and cannot
  // create a second set of slots and helper objects.
  if (m_Initialised) return;
  m_Initialised = true;
  BindLevelModule();
  INetServerRunningInfo* info = GetRunningServerInfo();
  if (IsNetworkGame() && engine::Network().GetRole() == CNetSession::ERole::Server) {
    // Without running server information the limit is 12 slots. The slots are made before
    // InitServer, which assigns one to the server's own player, and before SeatConnectedPlayers.
    const int limit = info ? info->GetPlayerLimit() : 12;
    session::CreatePlayerSlots(this, limit, FindGameClass(m_Classes.player.c_str()));
    if (info) m_AFKTime = info->GetAFKTime();
    CreateSpawnPointManager();
  }
  m_NoticeManager = dynamic_cast<INetMessageManager*>(CreateAuxiliary(m_Classes.noticeManager));
  // The managers keep a pointer back to this mode. DeleteAuxiliaries clears the notice manager's
  // before deleting it, so nothing calls into a mode that is being taken down.
  if (m_NoticeManager) m_NoticeManager->SetCallback(this);
  m_ConsoleCommands =
      dynamic_cast<IConsoleCommandsManager*>(CreateAuxiliary(m_Classes.consoleCommands));
  if (m_ConsoleCommands) m_ConsoleCommands->SetCallback(this);
  if (IsAuthority()) {
    InitServer();
    SeatConnectedPlayers();
  } else {
    InitClient();
  }
  if (ILevel* level = dynamic_cast<ILevel*>(GetLevel())) {
    // Done after InitServer or InitClient, as both may set the rates. The level takes the lower
    // rate first whatever their order in the array: 50 and 12.5 are passed as 12.5 and 50.
    level->SetReplicationFreq(std::min(m_ReplicationRates[0], m_ReplicationRates[1]),
                              std::max(m_ReplicationRates[0], m_ReplicationRates[1]));
  }
  RegisterKeyRequest();
  if (g_pGame) {
    // With a game object the call waits for the end of the frame, so the rest of this frame's
    // creation is finished before the host hears that the level is loaded. Without one there is no
    // frame end to wait for and it is called directly.
    if (const CRTTIVoidMethod* loaded = FindMethod("NetLevelLoaded")) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, loaded));
  } else {
    NetLevelLoaded();
  }
}

bool GameMode::InitServer() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  // A game without running server information, such as a local one, stops here: it gets no admins
  // manager, observer or kicker, and keeps its friendly fire setting.
  if (!info) return m_FriendlyFire;
  m_Admins = dynamic_cast<IAdminsManager*>(CreateAuxiliary(m_Classes.admins));
  ApplyServerSettings();
  CreateObserver();
  InitObjectsManager();
  // A dedicated server has no player of its own, so it takes none of the slots.
  if (!info->IsDedicated()) session::AssignPlayerSlot(net::kServerOwnerID);
  m_WelcomeNotice.reset();
  m_Kicker = dynamic_cast<INetPlayerKicker*>(CreateAuxiliary(m_Classes.kicker));
  // Online games send less often than LAN games.
  const float online[2] = {50.0f, 12.5f};
  const float lan[2] = {50.0f, 12.5f};
  const float* rates = info->IsOnline() ? online : lan;
  m_ReplicationRates[0] = rates[0];
  m_ReplicationRates[1] = rates[1];
  // The setting says whether friendly fire is off, so it is inverted here. Clients receive the
  // result through the replicated field.
  m_FriendlyFire = !info->IsFriendlyFireOff();
  return m_FriendlyFire;
}

void GameMode::InitClient() {
  // A fresh mode starts in kPre, but a client does not know the server's state yet. It holds -1,
  // the same value m_LastAppliedState starts with, until replication delivers the real one.
  m_State = game_mode::kUndefined;
  const bool lan = engine::Network().Host().IsLanGame();
  m_ReplicationRates[0] = lan ? 50.0f : 50.0f;
  m_ReplicationRates[1] = 12.5f;
}

// Each limit is passed on only when the server has set it; an unset one leaves the mode's own
// value in place. The setters are virtual, and the base versions for time, score and respawn
// ignore the value, so a mode must override those it supports.
void GameMode::ApplyServerSettings() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  if (!info) return;
  bAutoAimAllowed = info->IsAutoAim();
  // The settings' own "not set" (one above the unset marker) and any other
  // limit of no time would end every game the moment it starts.
  if (info->GetTimeLimit() != INetServerRunningInfo::kUnset && info->GetTimeLimit() > 0) {
    SetTimeLimit(info->GetTimeLimit());
  }
  if (info->GetScoreLimit() != INetServerRunningInfo::kUnset) SetScoreLimit(info->GetScoreLimit());
  if (info->GetRespawnTime() != INetServerRunningInfo::kUnset) SetRespawnTimeSetting(info->GetRespawnTime());
  if (info->GetPlayersToStart() != INetServerRunningInfo::kUnset) SetPlayersToStart(info->GetPlayersToStart());
}

// A server setting of 1 becomes 2 and 20 becomes 12. The field's initial value of 1 does not pass
// through here, so it remains when the server leaves the setting unset.
void GameMode::SetPlayersToStart(int players) { m_PlayersToStart = std::clamp(players, 2, 12); }

void GameMode::CreateObserver() {
  CRTTI* record = FindGameClass(m_Classes.observer.c_str());
  CRTTI* base = FindGameClass("GameObserver");
  // Only an observer class derived from the framework's observer is taken.
  const char* className = record && base && record->FromClassOrInterface(base) ? m_Classes.observer.c_str()
                                                                               : "GameObserver";
  // When the framework's own observer class is not registered there is nothing to derive from, so
  // a class that implements IGameObserver is accepted instead. In the remaining cases the name
  // falls back to "GameObserver".
  if (!base && record && record->IsImplementingInterface(&IGameObserver::s_RTTI)) className = m_Classes.observer.c_str();
  m_Observer = dynamic_cast<IGameObserver*>(CreateAuxiliary(className));
  if (m_Observer) m_Observer->SetGameMode(this);
}

void GameMode::InitObjectsManager() {
  INetServerRunningInfo* info = GetRunningServerInfo();
  // Safe to repeat: an existing pool is kept. It also does nothing on a client or in a local game,
  // which matters because the method can be called by name as a script method.
  if (!info || m_NetObjects || !IsNetworkGame() || engine::Network().GetRole() != CNetSession::ERole::Server) return;
  m_NetObjects = CreateNetObjectManager(info->GetPlayerLimit());
}

std::unique_ptr<NetObjectManager> GameMode::CreateNetObjectManager(int slotCount) {
  return std::make_unique<NetObjectManager>(slotCount, this, FindGameClass(m_Classes.pooledPawn.c_str()));
}

void GameMode::NetLevelLoaded() { engine::Network().Host().Request("LevelLoaded"); }

void GameMode::OnPostCreate() {
  // The authority runs the start actions at once. A client puts them off through the scheduler
  // with a delay of zero, so they do not run inside its own creation.
  if (IsAuthority()) {
    ScheduledGameStartActions();
  } else {
    CallScriptMethodIn("ScheduledGameStartActions", 0.0f);
  }
}

void GameMode::ScheduledGameStartActions() {
  const auto run = [](const std::vector<GameObject*>& actions) {
    for (GameObject* action : actions) {
      if (!action) continue;
      // An action is any game object with a script method named "Invoke"; empty entries and
      // objects without that method are passed over.
      if (const CRTTIVoidMethod* invoke = action->FindMethod("Invoke")) invoke->Invoke(action);
    }
  };
  // These run on every machine, the server first among its own two lists. The m_OnLevelStart
  // actions run only where the mode has authority, so a client does not repeat them.
  run(m_OnLevelStart_NonNetworkActions);
  if (IsAuthority()) run(m_OnLevelStart);
}

void GameMode::OnFrame() {
  // Tried again each frame for as long as a pawn is pending.
  if (m_CameraPendingPawn) DelayedNetOwnerShowPawnCamera();
  if (INetHudScreen* hud = GetNetHud()) hud->UpdateNet(this);
  // Last in the frame, so the phantom stands where its object ended up.
  if (INetPhantom* phantom = GetPhantom()) phantom->UpdatePhantom();
}

void GameMode::OnReplicatePrepare() {
  if (m_Observer) m_Observer->Refresh();
}

void GameMode::OnReplicateResolve() {}

bool GameMode::OnInputKey(int key, bool pressed) {
  // The voice action's key opens the voice menu; the open menu hears the
  // same key as its close.
  const InputAction* voice = g_pGameInputController ? g_pGameInputController->GetAction(kVoiceMenuAction) : nullptr;
  // The HUD is looked up only for a press that matches the voice action. If there is none, or its
  // menu does not open, the key goes on to the debug check below.
  INetHudScreen* hud = pressed && voice && voice->MatchesKey(-1, key, pressed) ? GetNetHud() : nullptr;
  if (hud && hud->OpenVoiceMenu()) return true;
  if (!pressed || key != kEndSessionDebugKey) return false;
  if (!g_DeveloperOptions.EnableDebugKeys) return false;
  engine::Network().Host().EndSession();
  return true;
}

void GameMode::GetResourcesUsed(std::vector<std::string>& resources) const {
  for (const std::string& sound : m_Sounds) {
    if (!sound.empty()) resources.push_back(sound);
  }
}

// Creates a helper object by class name and records it for deletion with the mode. Callers cast
// the result to the interface they need; if the class lacks it their pointer is null, yet the
// object is still recorded and still deleted. Null is returned when the object cannot be made.
CRTTIObject* GameMode::CreateAuxiliary(const std::string& className) {
  CRTTIObject* object = CreateNetClassObject(className.c_str(), this);
  if (!object) return nullptr;
  const auto* engineObject = dynamic_cast<IGSObject*>(object);
  m_Auxiliaries.push_back(Auxiliary{object, engineObject ? engineObject->GetID() : 0});
  return object;
}

void GameMode::DeleteAuxiliaries() {
  // The level may have taken some with it already (it unloads newest first):
  // only the live ones are touched.
  for (const Auxiliary& auxiliary : m_Auxiliaries) {
    // Liveness must be checked before the cast on the next line, since a dynamic_cast on a deleted
    // object is undefined behaviour.
    if (!IsAuxiliaryLive(auxiliary.object)) continue;
    if (auto* manager = dynamic_cast<INetMessageManager*>(auxiliary.object)) manager->SetCallback(nullptr);
    DeleteNetClassObject(auxiliary.object);
  }
  m_Auxiliaries.clear();
  // These are plain pointers into the objects just deleted, so all are cleared together; the
  // accessors then return null. A new helper pointer made through CreateAuxiliary belongs in this
  // list too.
  m_NoticeManager = nullptr;
  m_ConsoleCommands = nullptr;
  m_Admins = nullptr;
  m_Observer = nullptr;
  m_Kicker = nullptr;
  m_Phantom = nullptr;
  m_PhantomFace = nullptr;
  m_PhantomId = 0;
  m_SpawnPoints = nullptr;
  m_HintManager = nullptr;
}

bool GameMode::IsAuxiliaryLive(const CRTTIObject* object) const {
  for (const Auxiliary& auxiliary : m_Auxiliaries) {
    if (auxiliary.object != object) continue;
    // An object that is not an engine object was recorded with id 0 and cannot be looked up, so it
    // counts as live until the mode deletes it. For the others, the id must still lead to the same
    // address.
    return auxiliary.id == 0 || engine::ObjectManager().FindObjectByID(auxiliary.id) == object;
  }
  return false;
}

// Undoes what InitGameMode and BindLevelModule set up. The scheduled shutdown call is cancelled
// before the helper objects go.
void GameMode::OnDestroy() {
  session::DestroyPlayerSlots();
  CancelScriptMethod("ScheduledShutdownServer");
  s_ServerShutdownScheduled = false;
  DeleteAuxiliaries();
  m_NetObjects.reset();
  // The links are cleared only while they still point at this mode. If another mode has bound
  // itself to the level in the meantime, its registration must survive this one's destruction.
  if (m_LevelModule && m_LevelModule->GetGameMode() == this) m_LevelModule->SetGameMode(nullptr);
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel()); module && module->GetCurrentGameMode() == this) {
    module->SetCurrentGameMode(nullptr);
  }
  m_LevelModule = nullptr;
  m_GameWinner = nullptr;
  if (m_ChatInputOpen) CloseChatInput();
  UnregisterKeyRequest();
}
