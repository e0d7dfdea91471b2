// The network level module: its registration, life cycle, the closing of a
// network game and the end of the level.

#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemList.h"
#include "games/RoriRUR/Game/Network/PrecacheNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/utf8.h"

// The game mode's records of the two callback interfaces (it names them too).
extern CRTTIInterface g_ConnectionStatusManagerCallback;
extern CRTTIInterface g_NetTimeCompensatorCallback;

CRTTIGameScript<BrimelModuleNet> BrimelModuleNet::s_RTTI("BrimelModuleNet", BrimelModuleNet::kClassId,
                                                         &BrimelModuleNet::RegisterFields, &BrimelModule::s_RTTI);

// The module hands itself to its children as their callback: OnCreate passes it to the connection
// status manager, StartTimeCompensator to the time compensator. Both interfaces are therefore
// declared on its class record.
void BrimelModuleNet::RegisterFields() {
  RTTIFields<BrimelModuleNet> fields(s_RTTI);
  fields.Interface(g_NetTimeCompensatorCallback);
  fields.Interface(g_ConnectionStatusManagerCallback);
}

namespace {
// DestroyNetwork is static, while a scheduled method is called with an object. This adapter drops
// the object, so the shutdown uses nothing of the module that scheduled it.
void NetModuleDestroyNetwork(CRTTIObject*) { BrimelModuleNet::DestroyNetwork(); }
}  // namespace

// A const at namespace scope has internal linkage in C++, so the extern declaration before each
// definition is what lets other sources link to the record. The name serves both as identifier and
// as registered string, so renaming a method renames its script entry too.
#define NET_MODULE_METHOD(name)                                                                        \
  extern const CRTTIVoidMethod g_BrimelModuleNet##name##Method;                                        \
  const CRTTIVoidMethod g_BrimelModuleNet##name##Method(&BrimelModuleNet::s_RTTI, #name,               \
                                                        &ScriptMethod<BrimelModuleNet, &BrimelModuleNet::name>)
NET_MODULE_METHOD(LevelBreak);
NET_MODULE_METHOD(LevelEnd);
NET_MODULE_METHOD(LevelEndFade);
NET_MODULE_METHOD(OnPrecacheNetEnd);
NET_MODULE_METHOD(CloseNetGameWithErrorMessage);
NET_MODULE_METHOD(ApplyNetChangeTeam);
NET_MODULE_METHOD(ApplyNetChangeTeamDo);
NET_MODULE_METHOD(ShowLevelFinishedMenu);
NET_MODULE_METHOD(HideNewUpgradesInfo);
#undef NET_MODULE_METHOD
extern const CRTTIVoidMethod g_BrimelModuleNetDestroyNetworkMethod;
const CRTTIVoidMethod g_BrimelModuleNetDestroyNetworkMethod(&BrimelModuleNet::s_RTTI, "DestroyNetwork",
                                                            &NetModuleDestroyNetwork);

namespace {

constexpr const char* kPlayerNameEffect = "Data/Fx/Player/PlayerName.fx";
constexpr float kClientCompensationPeriod = 10.0f;
constexpr float kDeferredEndDelay = 1.0f;

// Modules alive at the moment, not effects loaded: the effect is loaded when the count leaves 0
// and released when it comes back to 0, so overlapping levels share one handle.
int g_NetModulesUsingNameEffect = 0;
int g_PlayerNameEffect = 0;
bool g_NetLevelRunning = false;
// Set by ReturnToMenuWithCode and cleared at the end of the next OnCreate, so it stays true for
// the whole stay in the menu.
bool g_ReturnedFromNetGame = false;

// Close codes by reason: 0 → 4, 1 → 5, 3..7 → 7, others 0.
// The change modes of the game mode's level change, and the close reasons
// they end the level with.
constexpr int kLevelChangeClient = 1;
constexpr int kLevelChangeGameOver = 2;
constexpr int kCloseForNextLevel = 0;
constexpr int kCloseGameOver = 2;

// Reason 2, the game over, falls through to 0. Code 4 is the one CloseNetGameWithText singles out
// for the server's status.
int CloseCodeOfReason(int reason) {
  if (reason == 0) return 4;
  if (reason == 1) return 5;
  if (reason >= 3 && reason <= 7) return 7;
  return 0;
}

// A std::wstring must not be built from a null pointer, so both missing tools and a translation
// without characters give an empty text.
std::wstring TranslatedNetText(const char* key) {
  if (!g_pTools) return {};
  const qrv::wstring text = g_pTools->TranslateText(key);
  return text.c_str() ? std::wstring(text.c_str()) : std::wstring();
}

// Reason 7 alone shows the caller's text; the fixed reasons ignore it. An empty result matters
// later: ReturnFromMenu brings up the finished screen only when there is a message.
std::wstring CloseMessageOfReason(int reason, const std::wstring& text) {
  switch (reason) {
    case 2:
      return TranslatedNetText("&NetMsg_GameOver_$&");
    case 4:
      return TranslatedNetText("&NetMsg_ServerHasBeenClosed&");
    case 5:
      return TranslatedNetText("&NetMsg_ServerHasBeenClosedRanked&");
    case 7:
      return text;
    default:
      return {};
  }
}

}  // namespace

BrimelModuleNet::BrimelModuleNet() = default;

BrimelModuleNet::~BrimelModuleNet() = default;

// ---- life cycle ----------------------------------------------------------------------

void BrimelModuleNet::OnCreate() {
  g_NetLevelRunning = true;
  g_bDeveloperSwitchedOnInMenu = false;
  // The level brings its own weapon definitions; the menus' copy goes.
  ResetNetWeaponParamsDatabase();
  BrimelModule::OnCreate();
  // The use and chat keys on foot are read from the campaign's controls file.
  ControlLoadSave::LoadControls(ControlLoadSave::kUserControlsFile);
  CreateWeaponsParams();
  CreateObjectivesManager();
  // Only a client follows the server's clock and watches the link. The server skips this block,
  // and the later Stop calls cope with children that do not exist because their casts give null.
  if (engine::Network().GetRole() == CNetSession::ERole::Client) {
    m_TimeCompensator = CreateChild("NetTimeCompensator", true);
    m_ConnectionStatus = CreateChild("ConnectionStatusManager", true);
    m_TimeCompensationPeriod = kClientCompensationPeriod;
    StartTimeCompensator();
    if (auto* status = dynamic_cast<IConnectionStatusManager*>(m_ConnectionStatus)) {
      // The listener goes in before the updates start, so no early finding is lost.
      status->SetListener(this);
      status->StartUpdates();
    }
  }
  RegisterKeyRequest(0);
  RegisterJoyButtonRequest(0);
  engine::Refresh();
  CreateWatchingCamera();
  PrecacheNetEffects();
  // The increment comes first in the condition, so the module is counted even when there are no
  // tools to load with. That keeps it paired with the decrement in OnDestroy.
  if (g_NetModulesUsingNameEffect++ == 0 && g_pTools) g_PlayerNameEffect = g_pTools->LoadEffectFile(kPlayerNameEffect);
  engine::SetRenderVector("v_highlight", vec4(1.0f, 1.0f, 0.0f, 1.0f));
  g_ReturnedFromNetGame = false;
}

void BrimelModuleNet::OnPostCreate() {
  BrimelModule::OnPostCreate();
  CreateWorldQueryObject();
  if ((m_PrecacheNet = CreateChild("PrecacheNet", true)) != nullptr) {
    m_PrecacheNet->ActivateOnModule();
    // Raised before the precaching work begins. OnPrecacheNetDestroyed lowers it and forgets the
    // child, which then leads to OnPrecacheNetEnd.
    m_PrecachingNet = true;
    if (auto* precache = dynamic_cast<IPrecacheNet*>(m_PrecacheNet)) {
      precache->PrecacheModels(this);
      precache->Finish();
    }
  }
  CreateAmbientSoundManager();
  if (IsServerSide()) ReportServerStatus(2);
}

void BrimelModuleNet::OnDestroy() {
  // Clamped at 0 so that an extra destroy cannot leave a negative count, which would make the next
  // OnCreate miss its load.
  if (--g_NetModulesUsingNameEffect <= 0) {
    g_NetModulesUsingNameEffect = 0;
    if (g_pTools && g_PlayerNameEffect) g_pTools->ReleaseEffectFile(g_PlayerNameEffect);
    g_PlayerNameEffect = 0;
  }
  g_NetLevelRunning = false;
  DeleteWorldQueryObject();
  BrimelModule::OnDestroy();
  // The children go after the base class has torn down its own part, which may still reach
  // FindParam or FindWeapon until then.
  DeleteChild(m_TimeCompensator);
  DeleteChild(m_ConnectionStatus);
  DeleteChild(m_PrecacheNet);
  PrecacheNet::ReleaseModelLists();
  DeleteChild(m_WeaponsParams);
  // The camera is found again by its id, so one that is already gone is simply not found and not
  // deleted twice.
  if (IGSObject* camera = m_WatchingCameraId ? engine::ObjectManager().FindObjectByID(m_WatchingCameraId) : nullptr) {
    DeleteChild(camera);
  }
  m_WatchingCameraId = 0;
  // Only forgotten here: the pointer is a shortcut to the mode and does not own it.
  m_NetGameMode = nullptr;
  DeleteUnlockItemList();
}

void BrimelModuleNet::OnFrame() {
  // With no main camera the view falls back to the spectator's, before the base class runs its
  // frame. If there is no spectator camera either, ResetCamera leaves things as they are.
  if (!GetMainCamera()) ResetCamera();
  BrimelModule::OnFrame();
}

bool BrimelModuleNet::OnInputKey(int key, bool pressed) {
  // Key 0 is turned away before the comparisons, so it cannot match a binding whose stored key is
  // 0. Returning false leaves the key to others.
  if (!pressed || key == 0) return false;
  GameMode* mode = CurrentGameMode();
  // The chat line being typed keeps its keys.
  if (!mode || mode->IsChatInputOpen()) return false;
  // The bindings are compared in order and the first match returns: if use and chat share a key,
  // use wins and the chat does not open.
  if (key == ControlLoadSave::GetKey(ControlLoadSave::kUse)) return mode->UseLocal(session::GetLocalPlayer());
  if (key == ControlLoadSave::GetKey(ControlLoadSave::kChat)) return mode->OpenChatLocal(session::GetLocalPlayer(), false);
  if (key == ControlLoadSave::GetKey(ControlLoadSave::kTeamChat)) {
    return mode->OpenChatLocal(session::GetLocalPlayer(), true);
  }
  return false;
}

void BrimelModuleNet::CreateGameModeObject() {
  // The level's object selections are loaded before the mode is initialised, so the mode finds
  // them in place.
  LoadModeObjects();
  InitGameModeObject();
}

void BrimelModuleNet::DestroyGameModeObject() {
  // On a client this does nothing, and m_NetGameMode keeps its value until OnDestroy.
  if (!IsServerSide()) return;
  BrimelModule::DestroyGameModeObject();
  m_NetGameMode = nullptr;
}

void BrimelModuleNet::CreateHUDManager() {
  // Safe to call repeatedly: an existing manager is kept. CreateWeaponsParams follows the same
  // rule.
  if (!m_HUDManager) m_HUDManager = CreateChild("HUDNetManager", true);
}

void BrimelModuleNet::CreateWeaponsParams() {
  if (m_WeaponsParams) return;
  m_WeaponsParams = CreateChild("WeaponsParams", true);
  if (auto* table = dynamic_cast<IModuleWeaponsParams*>(m_WeaponsParams)) table->LoadForModule(this);
}

WpnParam* BrimelModuleNet::FindParam(const char* name) {
  auto* table = dynamic_cast<IModuleWeaponsParams*>(m_WeaponsParams);
  return table ? table->FindParam(name) : nullptr;
}

const WeaponDefinition* BrimelModuleNet::FindWeapon(const char* name) {
  auto* table = dynamic_cast<IModuleWeaponsParams*>(m_WeaponsParams);
  return table ? table->FindWeapon(name) : nullptr;
}

void BrimelModuleNet::LoadModeObjects() {
  const LevelContent* level = GetNetLevelDescription();
  if (!level) return;
  std::vector<std::string> selections;
  level->GetResourceObjects(selections);
  for (const std::string& selection : selections) LoadObjectsSelection(selection.c_str());
}

const LevelContent* BrimelModuleNet::GetNetLevelDescription() const {
  // The same object is asked twice: the interface tells whether this is a network game, the
  // concrete class gives the levels manager. If either cast or the manager is missing there is no
  // level, and the getters below answer with an empty text or -1.
  const auto* kind = dynamic_cast<const IGameInitInfo*>(m_InitInfo);
  const auto* info = dynamic_cast<const GameInitInfo*>(m_InitInfo);
  if (!kind || !kind->IsNetGameInitInfo() || !info || !info->GetLevelsManager()) return nullptr;
  return info->GetLevelsManager()->GetCurrent();
}

std::string BrimelModuleNet::GetNetMapPath() const {
  const LevelContent* level = GetNetLevelDescription();
  return level ? level->m_MapPath : std::string();
}

std::wstring BrimelModuleNet::GetNetLevelDisplayName() const {
  const LevelContent* level = GetNetLevelDescription();
  return level ? fs::utf8::decode(level->GetDisplayName()) : std::wstring();
}

int BrimelModuleNet::GetNetMapId() const {
  const LevelContent* level = GetNetLevelDescription();
  return level ? level->GetMapId() : -1;
}

void BrimelModuleNet::SetGameMode(GameMode* mode) { m_NetGameMode = mode; }

GameMode* BrimelModuleNet::ActiveMode() const {
  // The mode set through SetGameMode comes first; the base class's object is the fallback while
  // none is set. Null means no mode at all, so callers must test it.
  return m_NetGameMode ? m_NetGameMode : dynamic_cast<GameMode*>(m_GameMode);
}

void BrimelModuleNet::ShowDebugText(const qrv::string& text) {
  GameMode* mode = ActiveMode();
  if (!mode || mode->AreNoticesBlocked()) return;
  // The notice is owned here and freed when the block ends, after it was sent by reference.
  if (std::unique_ptr<INetNotice> notice = mode->NetMessageSimple(fs::utf8::decode(text.c_str()))) {
    mode->SendNoticeToAll(*notice);
  }
}

bool BrimelModuleNet::IsServerSide() const { return engine::Network().GetRole() == CNetSession::ERole::Server; }

void BrimelModuleNet::ReportServerStatus(int kind) const {
  // One line of kind, map path and map id, parted by spaces. With no level, kind 2 gives "2", an
  // empty path and "-1", so two spaces stand next to each other.
  engine::Network().Host().ReportServerStatus(std::to_string(kind) + " " + GetNetMapPath() + " " +
                                              std::to_string(GetNetMapId()));
}

// ---- the spectator camera --------------------------------------------------------------

IBaseCamera* BrimelModuleNet::GetWatchingCamera() const {
  // An id is kept instead of a pointer, so a deleted camera shows up as null rather than as a
  // dangling pointer. Id 0 means none was created.
  IGSObject* camera = m_WatchingCameraId ? engine::ObjectManager().FindObjectByID(m_WatchingCameraId) : nullptr;
  return dynamic_cast<IBaseCamera*>(camera);
}

void BrimelModuleNet::CreateWatchingCamera() {
  IGSObject* created = CreateChild("SpectateCamera", true);
  auto* spectator = dynamic_cast<IBaseCamera*>(created);
  if (!spectator) return;
  m_WatchingCameraId = created->GetID();
  IControlObject* anchor = nullptr;
  bool raise = false;
  // The classes are tried in order of preference and the first that has objects settles the place,
  // using its first object. A spawn point lies at ground level for a viewer, hence the raise for
  // that class only.
  for (const char* className : {"SpectateCameraPositioner", "SpawnPoint"}) {
    CRTTI* record = FindGameClass(className);
    const std::vector<IGSObject*> found = record ? GetObjectsOfClass(record) : std::vector<IGSObject*>{};
    if (found.empty()) continue;
    anchor = dynamic_cast<IControlObject*>(found.front());
    raise = std::string(className) == "SpawnPoint";
    break;
  }
  if (anchor) {
    // Row 2 of the world matrix is taken as forward, row 1 as up and row 3 as position. Without an
    // anchor the vectors keep their earlier values and the camera starts from those.
    const mtx43 matrix = anchor->GetWorldMatrix();
    m_LastSpectatorVectors[0] = matrix.GetRow(2);
    m_LastSpectatorVectors[1] = matrix.GetRow(1);
    m_LastSpectatorVectors[2] = matrix.GetRow(3);
    if (raise) m_LastSpectatorVectors[2].y += kSpectatorRaise;
  }
  spectator->FromForwardUpPos(m_LastSpectatorVectors[0], m_LastSpectatorVectors[1], m_LastSpectatorVectors[2]);
  SetViewCamera(spectator);
}

void BrimelModuleNet::ResetCamera() {
  if (IBaseCamera* spectator = GetWatchingCamera()) SetViewCamera(spectator);
}

vec3 BrimelModuleNet::GetViewForward() const {
  IBaseCamera* spectator = GetWatchingCamera();
  // Without a spectator camera the view defaults to forward along +Z, and GetViewUp to +Y, which
  // keeps the two perpendicular.
  return spectator ? spectator->GetForwardVector() : vec3(0.0f, 0.0f, 1.0f);
}

vec3 BrimelModuleNet::GetViewUp() const {
  IBaseCamera* spectator = GetWatchingCamera();
  return spectator ? spectator->GetUpVector() : vec3(0.0f, 1.0f, 0.0f);
}

// ---- the network's state -------------------------------------------------------------------

void BrimelModuleNet::OnCriticalNetworkError(int kind) {
  CNetSession& net = engine::Network();
  // Once the return to the menu has begun, further errors are ignored, so one lost link does not
  // start several exits.
  if (!net.IsNetGame() || BrimelGame::GetLevelLoadState().returningToMenu) return;
  // A link that drops while the server still answered is the server saying
  // goodbye: nothing is left to watch, so the silence holds no player. One
  // that drops in a stall is the transport giving up on it; the watch,
  // already counting, leaves the game on its own time.
  if (net.GetRole() == CNetSession::ERole::Client && !net.IsConnectedToServer() && !HasConnectionProblem()) {
    OnNetworkClosed();
  }
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
    // Kind 1 is passed on as 13, anything else as 21. DisconnectForConnection calls with 0 and so
    // ends up with 21.
    game->OnNetworkError(kind == 1 ? 13 : 21, "[BrimelModuleNet::OnCriticalNetworkError]");
  }
}

void BrimelModuleNet::OnReplicationLocked() {
  if (auto* menu = dynamic_cast<IModuleNetMenuEvents*>(m_MenuModule)) menu->OnReplicationLocked();
}

void BrimelModuleNet::OnReplicationUnlocked() {
  if (auto* menu = dynamic_cast<IModuleNetMenuEvents*>(m_MenuModule)) menu->OnReplicationUnlocked();
}

void BrimelModuleNet::OnHostJoinGame(int ownerId) {
  if (auto* menu = dynamic_cast<IModuleNetMenuEvents*>(m_MenuModule)) menu->OnHostJoinGame(ownerId);
}

void BrimelModuleNet::OnHostLeftGame(int ownerId) {
  if (auto* menu = dynamic_cast<IModuleNetMenuEvents*>(m_MenuModule)) menu->OnHostLeftGame(ownerId);
}

void BrimelModuleNet::OnDisconnected(int value, bool close) {
  (void)value;
  m_StateA |= kDisconnected;
  m_StateA &= ~kOnline;
  // A delay of -1 fails the test in CloseNetGameWithText, so the close is recorded with code 7 but
  // no LevelEnd is scheduled from here.
  if (close) CloseNetGame(this, false, 3, -1.0f);
}

void BrimelModuleNet::OnNetworkEnded() {
  m_StateA |= kEnded;
  // The host hears of the end once: the first call clears kOnline and later ones stop here. After
  // OnDisconnected, which clears the same flag, no request is sent.
  if (!(m_StateA & kOnline)) return;
  m_StateA &= ~kOnline;
  engine::Network().Host().Request("GameEnded");
}

void BrimelModuleNet::OnNetworkClosed() {
  // The server reports and leaves at once. A client instead marks the end and stops both watchers,
  // which would otherwise go on judging a link that is gone.
  if (IsServerSide()) {
    ReportServerStatus(5);
    engine::Network().Host().Request("LeaveGame");
    return;
  }
  OnNetworkEnded();
  StopTimeCompensator();
  StopConnectionStatus();
}

void BrimelModuleNet::StopTimeCompensator() {
  if (auto* compensator = dynamic_cast<INetTimeCompensator*>(m_TimeCompensator)) compensator->Stop();
}

void BrimelModuleNet::StartTimeCompensator() {
  auto* compensator = dynamic_cast<INetTimeCompensator*>(m_TimeCompensator);
  if (!compensator) return;
  // The callback must be in place before Start, because the compensator's pings come back through
  // OnSendPing.
  compensator->SetCallback(this);
  compensator->Start();
}

void BrimelModuleNet::StopConnectionStatus() {
  if (auto* status = dynamic_cast<IConnectionStatusManager*>(m_ConnectionStatus)) status->StopUpdates();
  // The object is only put to rest; OnDestroy deletes it.
  if (m_ConnectionStatus) m_ConnectionStatus->DeactivateOnModule();
}

void BrimelModuleNet::OnSendPing() {
  // Nothing may be written unless MessageNew has opened the message, so its failure ends the ping.
  if (IsServerSide() || !MessageNew(kMsgTimeRequest)) return;
  engine::Network().GetMessageWriter().WriteFloat(static_cast<float>(engine::Tools().GetTime()));
  engine::Network().SendToServer();
}

void BrimelModuleNet::RequestConnectionReport(IConnectionStatusManager* manager) {
  if (!manager) return;
  CNetSession& net = engine::Network();
  // The value is scaled by 1000 and cut to a whole number: 0.25 is reported as 250.
  manager->SetMetric2(static_cast<int>(net.GetNetworkTime() * 1000.0));
  manager->SetMetric0(net.GetConnectionValue());
}

// The supervision's findings also reach the log, so an admin reading a
// client's terminal sees a stall come and go.
void BrimelModuleNet::OnConnectionLevelChanged(int level) {
  CrashLog("[BrimelModuleNet] connection level %d\n", level);
  if (GameMode* mode = ActiveMode()) mode->SetConnectionLevel(level);
}

void BrimelModuleNet::SetConnectionLocked(bool locked) {
  // Logged on a change only, so a repeated report does not fill the log.
  if (locked != m_ConnectionLocked) {
    CrashLog(locked ? "[BrimelModuleNet] the player is held: the connection is bad\n"
                    : "[BrimelModuleNet] the player is free again\n");
  }
  m_ConnectionLocked = locked;
}

void BrimelModuleNet::DisconnectForConnection() {
  CrashLog("[BrimelModuleNet] leaving the game: the connection stayed at its worst\n");
  // When the server has already been marked as not responding, this path skips OnNetworkClosed and
  // goes straight to the game's error handling.
  OnCriticalNetworkError(0);
}

void BrimelModuleNet::SetConnectionProblem(bool problem) {
  if (problem != HasConnectionProblem()) {
    CrashLog(problem ? "[BrimelModuleNet] the server is not responding\n" : "[BrimelModuleNet] the server responds again\n");
  }
  if (problem) {
    // m_StateB is a set of flags: bit 1 is the connection problem, bit 2 the closing set in
    // CloseNetGameWithText. Change them by mask, or one wipes out the other.
    m_StateB |= 1;
  } else {
    m_StateB &= ~1;
  }
}

// ---- closing ----------------------------------------------------------------------------------

void BrimelModuleNet::CloseNetGame(BrimelModuleNet* module, bool keep, int reason, float delay) {
  // The text is empty, so reason 7 given through this call closes without a message.
  CloseNetGameWithText(module, keep, reason, delay, std::wstring());
}

void BrimelModuleNet::CloseNetGameWithText(BrimelModuleNet* module, bool keep, int reason, float delay,
                                           const std::wstring& text) {
  if (!module) return;
  module->m_StateB |= 2;
  // The code, keep flag and message are stored now and read later by LevelEndFade and
  // ShowLevelFinishedMenu. A second close before that replaces them.
  module->m_CloseCode = CloseCodeOfReason(reason);
  module->m_CloseKeep = keep;
  // Code 4, the move to the next map, is reported as status 3; a close for good as 4.
  if (module->IsServerSide()) module->ReportServerStatus(module->m_CloseCode == 4 ? 3 : 4);
  module->m_CloseMessage = CloseMessageOfReason(reason, text);
  // A delay of 0 still schedules the end; -1 stores the close and leaves the ending to someone
  // else.
  if (delay > -1.0f) module->CallMethodIn(&g_BrimelModuleNetLevelEndMethod, delay);
}

void BrimelModuleNet::BeginLevelChange(bool hasNextMap, int mode, float delay, const std::string& mapName) {
  (void)mapName;
  // The first close wins: a level change that arrives during it would overwrite its reason and
  // message.
  if (IsClosing()) return;
  // Tested before the client's case, so a client also closes when no map follows. Reason 2 gives
  // code 0 and the game-over text.
  if (!hasNextMap || mode == kLevelChangeGameOver) {
    CrashLog("[BrimelModuleNet] the game is over: no map follows\n");
    CloseNetGame(this, false, kCloseGameOver, delay);
    return;
  }
  if (IsServerSide() && GameMode::IsServerShutdownScheduled()) {
    // The admin's shutdown comes first; the mode that scheduled it stays.
    CrashLog("[BrimelModuleNet] no next map: the server shuts down\n");
    return;
  }
  if (mode == kLevelChangeClient) {
    // The server names the next level when it loads it; the client's load
    // of that level replaces this one, so the results stay up till then.
    CrashLog("[BrimelModuleNet] the server moves to its next map\n");
    return;
  }
  CrashLog("[BrimelModuleNet] next map in %.1f s\n", static_cast<double>(delay));
  // Reason 0 returns to the menu with code 4, whose entry hosts the next
  // level; the network stays up for the players who wait for it.
  CloseNetGame(this, true, kCloseForNextLevel, delay);
}

void BrimelModuleNet::DestroyNetwork() {
  CNetHost& host = engine::Network().Host();
  // The host's network is stopped and shut down before the session itself stops.
  host.StopNetwork(1);
  host.ShutdownNetwork();
  engine::Network().Stop();
}

void BrimelModuleNet::CloseWithServerMessage(const std::wstring& text) {
  m_StateA |= kClosingWithServerMessage;
  // The server is about to fall silent on purpose; with the watch stopped, that silence is not
  // taken for a bad connection during the six seconds the notice stays up.
  StopConnectionStatus();
  ShowWideNotice(text);
  CloseNetGameWithText(this, false, 7, 6.0f, text);
}

void BrimelModuleNet::ShowLevelFinishedMenu() {
  // The network goes down shortly after this call instead of within it. When the close keeps the
  // network, as for the next map, it is left running.
  if (!m_CloseKeep) CallMethodIn(&g_BrimelModuleNetDestroyNetworkMethod, 0.1f);
  GameMode* mode = ActiveMode();
  if (!mode) {
    LevelEnd();
    return;
  }
  // While busy, the request is only noted; SetLevelFinishedBusy(false) brings it back.
  if (m_LevelFinishedBusy) {
    m_DeferredLevelFinished = 1;
    return;
  }
  ShowInGameUi(mode->GetExtraScreenId(), true, true);
}

void BrimelModuleNet::LevelEnd() {
  // A disconnected player does not wait for the busy state, since the end could otherwise hang on
  // it.
  if (m_LevelFinishedBusy && !IsDisconnected()) {
    m_DeferredLevelEnd = 1;
    return;
  }
  FadeToBlack(1.0f);
  // The delay equals the fade's length, so the menu comes when the screen is black. A close with
  // delay 6 thus reaches LevelEndFade after about 7 seconds, if nothing is busy.
  CallMethodIn(&g_BrimelModuleNetLevelEndFadeMethod, 1.0f);
}

void BrimelModuleNet::SetLevelFinishedBusy(bool busy) {
  m_LevelFinishedBusy = busy ? 1 : 0;
  if (busy) return;
  // Both requests may be pending, and each is replayed after a second. The flags are cleared below
  // so that a later release does not replay them again.
  if (m_DeferredLevelEnd) CallMethodIn(&g_BrimelModuleNetLevelEndMethod, kDeferredEndDelay);
  if (m_DeferredLevelFinished) CallMethodIn(&g_BrimelModuleNetShowLevelFinishedMenuMethod, kDeferredEndDelay);
  m_DeferredLevelEnd = m_DeferredLevelFinished = 0;
}

void BrimelModuleNet::LevelEndFade() {
  // A shutdown asked for while the level closed for the next map ends the
  // game instead of hosting that map.
  if (m_CloseKeep && IsServerSide() && GameMode::IsServerShutdownScheduled()) {
    GameMode::ShutDownServerNow();
    // Reason 2 becomes code 0 here, replacing the stored 4 that would have hosted the next map.
    ReturnToMenuWithCode(CloseCodeOfReason(kCloseGameOver));
    return;
  }
  ReturnToMenuWithCode(m_CloseCode);
}

void BrimelModuleNet::ReturnToMenuWithCode(int code) {
  m_ReturnedCode = code;
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
    game->ReturnToMenu(code);
    game->ShowPauseScreenOnAnyThread(_PAUSE_WAIT);
  }
  g_ReturnedFromNetGame = true;
}

void BrimelModuleNet::LevelBreak() {
  if (IsScoreboardShown()) SetScoreboardShown(false);
  // ReturnFromMenu undoes these steps: keys, rendering, sound and the in-game interface. A step
  // added here needs its counterpart there.
  UnregisterKeyRequest();
  engine::EnableRendering(false);
  MuteLevelSoundsAndStreams();
  if (IsInGameMenuShown()) HideInGameUi(true, false);
  m_Break = true;
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
}

void BrimelModuleNet::ReturnFromMenu() {
  m_Break = false;
  RegisterKeyRequest(0);
  engine::Refresh();
  RefreshControllerState();
  const INetServerRunningInfo* info = GetRunningServerInfo();
  // A dedicated server stays without picture and sound. Missing server information counts as not
  // dedicated, so a plain client gets both back.
  if (!info || !info->IsDedicated()) {
    engine::EnableRendering(true);
    UnMuteLevelSounds();
    UnMuteLevelStreams();
  }
  RestoreInGameUi();
  // If the game was closed while the menu covered it, the player sees the reason now. A close
  // without a message shows nothing here.
  if (IsClosing() && !m_CloseMessage.empty()) ShowLevelFinishedMenu();
}

void BrimelModuleNet::OnPrecacheNetDestroyed() {
  // The object is already going away, so the pointer is dropped to keep OnDestroy from deleting it
  // again.
  m_PrecacheNet = nullptr;
  m_PrecachingNet = false;
  // The end is put off to the close of the frame, so it does not run inside the precacher's own
  // destruction.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleNetOnPrecacheNetEndMethod));
}

void BrimelModuleNet::OnPrecacheNetEnd() {
  engine::HostCallLog().Add("engine::PrecacheEnded");
  // The level counts as ready only once precaching is over; the render hold and the interface
  // follow from there.
  m_Ready = true;
  HoldRender();
}

void BrimelModuleNet::HoldRender() {
  m_RenderHold = 1;
  RestoreInGameUi();
}
