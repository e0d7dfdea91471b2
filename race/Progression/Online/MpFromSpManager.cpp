/*
 * Looks for an online race while the player rides alone, and moves the game there when the offer
 * is taken. Update drives a state machine: StartSearching begins two searches, ChooseServer joins
 * what they found, and with no find the manager hosts a server itself. On the host an accepted
 * offer ends in StartGame, while refusals and time-outs wind the connection down through Stop and
 * can lead to a new search. Slow service calls run on StartJob's worker, which leaves its next
 * state in m_JobState under m_JobLock; FinishJob applies it, and until then Update takes no other
 * step.
 */
#include "race/Progression/Online/MpFromSpManager.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Network/HUDKelvoMpFromSp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/RuntimeRand.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_program.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/matchmaking.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"

CRTTIGameScript<MpFromSpManager> MpFromSpManager::s_RTTI("MpFromSpManager", MpFromSpManager::kClassId,
                                                         &MpFromSpManager::RegisterFields, &GameObject::s_RTTI);
const CRTTIVoidMethod g_MpFromSpUpdateFromMpMethod(&MpFromSpManager::s_RTTI, "UpdateFromMp",
                                                   &ScriptMethod<MpFromSpManager, &MpFromSpManager::UpdateFromMp>);

namespace {
namespace dsc = net::discovery;
using engine::matchmaking::Notice;

constexpr const char* kParamsFile = "MpFromSpParams.scr";
// Indexed by state number, so a name must stand at the place of its state constant. The assert
// below compares only the counts and would not notice two names swapped.
constexpr const char* kStateNames[] = {"NONE",
                                       "SEARCHING_SERVERS_MULTI",
                                       "SEARCHING_SERVERS_SINGLE",
                                       "SEARCHING_SERVERS_MULTI__END",
                                       "SEARCHING_SERVERS_SINGLE__END",
                                       "SERVER__WAITING_FOR_SERVER",
                                       "SERVER__WAITING_FOR_SESSION",
                                       "SERVER__WAITING_FOR_OTHER_PLAYERS",
                                       "SERVER__WAITING_FOR_DECISION",
                                       "SERVER__READY",
                                       "SERVER__WAITING_FOR_SESSION_END",
                                       "SERVER__WAITING_FOR_SESSION_DELETE",
                                       "SERVER__WAITING_FOR_SHUTTINGDOWN",
                                       "CLIENT__JOINING",
                                       "CLIENT__WAITING_FOR_DECISION",
                                       "CLIENT__DELAY_RELOAD",
                                       "CLIENT__DELETING",
                                       "CLIENT__DELETED",
                                       "CLIENT__WAITING_FOR_SESSION_DELETE",
                                       "RELOAD",
                                       "STOP_AND_RELOAD",
                                       "SERVER__FROM_MP",
                                       "CREATE_SERVER"};
static_assert(std::size(kStateNames) == MpFromSpManager::kStateCount);

// Join options a..g: the bit for a value of 1, then the one for 2 or more.
constexpr int kJoinOptionBits[7][2] = {{0x1, 0x80},  {0x2, 0x100}, {0x4, 0x200},  {0x20, 0x1000},
                                       {0x8, 0x400}, {0x10, 0x800}, {0x40, 0x2000}};

IMatchmaking& Service() { return engine::Matchmaking(); }
GameModeKelvo* RaceMode() { return CurrentRaceMode(); }
bool IsNetGame() { return engine::Network().IsNetGame(); }

std::string ServerName(const dsc::Record& record) { return dsc::GetText(record, dsc::kNameOffset, dsc::kNameSize); }

std::wstring TranslatedOfferText(const char* key) {
  if (g_pTools) return std::wstring(g_pTools->TranslateText(key).c_str());
  return std::wstring(key, key + std::strlen(key));
}

void AtFrameEnd(const char* method) {
  if (!g_pKelvoGame) return;
  // The method is looked up by its script name when called, so a name the game has not registered
  // does nothing.
  if (const CRTTIVoidMethod* found = g_pKelvoGame->GetRTTI()->FindMethod(method)) {
    g_pKelvoGame->CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(g_pKelvoGame), found));
  }
}

// Both sizes must agree because the records are filled as raw bytes and copied whole with memcpy
// below.
static_assert(mp_settings::kSessionRecordSize == engine::matchmaking::kHostRecordSize);
static_assert(mp_settings::kSearchRecordSize == engine::matchmaking::kSearchRecordSize);

// What a new session advertises: the hosted server's settings, its private
// slots counted among the public ones; none without settings.
engine::matchmaking::HostRecord SessionRecordOf(const MultiplayerServerSettings* settings) {
  engine::matchmaking::HostRecord record{};
  if (!settings) return record;
  uint8_t words[mp_settings::kSessionRecordSize];
  settings->FillSessionRecord(words, false);
  std::memcpy(record.data(), words, sizeof words);
  return record;
}

// The player's own custom-match criteria are what a search asks for.
engine::matchmaking::SearchRecord PlayersSearchRecord() {
  const MultiplayerSettings* multiplayer = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
  const MultiplayerCustomMatchSettings* criteria = multiplayer ? multiplayer->GetCustomMatchSettings() : nullptr;
  // Without settings or criteria the search is left open instead of being dropped.
  if (!criteria) return engine::matchmaking::AnySearch();
  uint8_t words[mp_settings::kSearchRecordSize];
  criteria->FillSearchRecord(words);
  engine::matchmaking::SearchRecord record{};
  std::memcpy(record.data(), words, sizeof words);
  return record;
}
}  // namespace

const char* MpFromSpManager::StateName(int state) {
  return state >= 0 && state < kStateCount ? kStateNames[state] : "";
}

MpFromSpManager::~MpFromSpManager() {
  Service().CancelSearch(this);
  if (m_Worker.joinable()) {
    // A worker that has not yet tested m_Idle skips its job, which shortens the join. The join
    // itself is required, as destroying a joinable std::thread ends the program.
    m_Idle = true;
    m_Worker.join();
  }
}

void MpFromSpManager::OnCreate() {
  GameObject::OnCreate();
  ReadParams();
}

void MpFromSpManager::OnDestroy() {
  Service().CancelSearch(this);
  // The worker is joined before the session is ended, so the two never use the service at the same
  // time.
  if (m_Worker.joinable()) FinishJob();
  EndHostedSessionAtExit();
  // GetServerSettings gives null once the object manager no longer knows the object, so settings
  // deleted elsewhere are not deleted twice.
  if (GetServerSettings()) engine::ObjectManager().DeleteObject(m_ServerSettings);
  m_ServerSettings = nullptr;
  m_ServerSettingsId = 0;
  GameObject::OnDestroy();
}

// The manager goes with the game, when the program ends: no frame is left
// to walk the host's shut-down states, so a session still hosted ends now
// and its file goes with it (others would keep finding a host that is gone).
void MpFromSpManager::EndHostedSessionAtExit() {
  IMatchmaking& service = Service();
  if (!service.HasSession()) return;
  // The three calls follow each other without waiting for IsSessionEnded, unlike the
  // SERVER__WAITING_FOR_SESSION_END state, which needs further updates.
  service.EndSession();
  service.Notify(Notice::kHostStop);
  service.DeleteSession();
}

void MpFromSpManager::ReadParams() {
  if (!fs::exists(kParamsFile)) return;
  ScriptRef script = LoadScript(kParamsFile);
  // Keywords are taken in file order, so the last of a repeated one wins, and a parameter without
  // a keyword keeps its value.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    // A parameter that is not an integer reads as 0.
    if (keyword.IsKeyword("SetMaxPlayers")) m_ParamMaxPlayers = keyword.GetInt(0);
    if (keyword.IsKeyword("SetMap")) m_ParamMap = keyword.GetInt(0);
    if (keyword.IsKeyword("SetRankedGame")) m_ParamRanked = keyword.GetInt(0);
  }
  script.Release();
}

void MpFromSpManager::SetState(int state) {
  // Setting the current state again must change nothing: m_PreviousState would otherwise become
  // equal to m_State, and SignOutJob chooses its outcome by the previous state.
  if (state == m_State) return;
  m_PreviousState = m_State;
  m_State = state;
  m_StateLog.push_back(state);
  CrashLog("[MpFromSpManager] %s -> %s\n", StateName(m_PreviousState), StateName(state));
}

bool MpFromSpManager::RaceAllows() const {
  const GameModeKelvo* mode = RaceMode();
  if (!mode) return false;
  const int race = mode->GetRaceState();
  return race == race_mode::kRunning || race == race_mode::kFinishing;
}

bool MpFromSpManager::IsBlocked() const {
  // Only an option that was set and is off counts as switched off; missing settings or an option
  // never set count as on here. StartSearching is stricter and needs the settings to exist.
  const bool switchOn = !g_pSettings || !g_pSettings->m_MpFromSpOptionSet || g_pSettings->m_MpFromSpOption;
  if (!switchOn || !RaceAllows()) return true;
  // A null vehicle, or one that is not a race mode racer, fails the cast and blocks the manager
  // just as a finished rider does.
  const auto* vehicle = dynamic_cast<const IRaceModeRacer*>(RaceMode()->GetPlayerVehicle());
  return !vehicle || vehicle->IsFinishedMarked();
}

int MpFromSpManager::PlayersPresent() const {
  // A lone racer's race has no other riders; those on this server count.
  return static_cast<int>(engine::Network().GetPeerOwnerIDs().size());
}

float MpFromSpManager::DrawTimeout() {
  // Dividing by one more than the largest random value keeps the fraction from reaching 1 by
  // design, so the wait runs from kMinWait towards kMaxWait; a fraction of 0.5 gives the midpoint.
  const float unit = static_cast<float>(RuntimeRand()) / static_cast<float>(kRuntimeRandMax + 1);
  return kMinWait + (kMaxWait - kMinWait) * unit;
}

HUDKelvoMpFromSp* MpFromSpManager::Panel() {
  const GameModeKelvo* mode = RaceMode();
  const HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  return hud ? hud->GetMpFromSp() : nullptr;
}

void MpFromSpManager::HidePanel() {
  // A negative end means no offer is running out, which turns off the time-out test in
  // UpdateState.
  m_OfferEnd = -1.0f;
  HUDKelvoMpFromSp* panel = Panel();
  if (panel && panel->CanLeave()) panel->PlayTransOut();
}

void MpFromSpManager::BlockWaitScreen(bool block) {
  if (g_pKelvoGame) g_pKelvoGame->BlockNetworkWaitScreen(block);
}

void MpFromSpManager::Update() {
  // The clock stands still without a race mode, so every time-out here measures time spent in a
  // race mode and not real time.
  if (RaceMode()) m_Clock += engine::Tools().GetTimeDelta();
  // A finished worker leaves m_Done set and m_Idle clear. The result is taken up here first, so
  // the rest of this call already works with the new state.
  if (m_Done.load() && !m_Idle.load()) FinishJob();
  // While a job runs the state machine rests; a step taken now could be overwritten by the job's
  // result.
  if (!m_Idle.load()) return;
  GameModeKelvo* mode = RaceMode();
  if (!mode) {
    // Without a race there is nothing to go back to, so the wish for a new search is dropped
    // before stopping.
    m_Reload = 0;
    Stop(true, false);
    return;
  }
  // The state is left as it is when the race has ended; CLIENT__DELAY_RELOAD counts on this and
  // goes on once a race is running again.
  if (mode->IsRaceEnded()) return;
  if (IsBlocked()) {
    static constexpr int kShuttingDown[] = {NONE, 10, 11, 12, 16, 18};
    if (std::find(std::begin(kShuttingDown), std::end(kShuttingDown), m_State) == std::end(kShuttingDown)) {
      m_Reload = 0;
      Stop(true, false);
      return;
    }
    // A session being ended or deleted still has to get there: switched off
    // on the way, the manager would otherwise never come back to idle.
  } else if (m_State == NONE) {
    // A pending invitation already names where the player is going, so no search may start beside
    // it.
    const bool invited = g_pKelvoGame && g_pKelvoGame->HasPendingInvitation();
    if (!invited && m_Clock >= m_NextSearchTime) StartSearching();
    return;
  }
  ForgetOldServers();
  UpdateState();
}

void MpFromSpManager::ForgetOldServers() {
  for (auto it = m_Tried.begin(); it != m_Tried.end(); ++it) {
    // Erasing invalidates the iterator, so the loop returns after one removal and leaves any other
    // old entry to a later call.
    if (m_Clock - it->second > kForgetTriedAfter) {
      m_Tried.erase(it);
      return;
    }
  }
}

void MpFromSpManager::UpdateState() {
  IMatchmaking& service = Service();
  // Only an offer made without the panel sets m_OfferEnd. This test comes before the switch, so an
  // offer that has run out is answered before the state's own step.
  if (m_OfferEnd >= 0.0f && m_Clock > m_OfferEnd && IsWaitingForDecision()) {
    OnDecision(kOfferRanOut);
    return;
  }
  switch (m_State) {
    case SEARCHING_SERVERS_MULTI__END:
      // The second search follows whether or not the first found a server; ChooseServer weighs the
      // two results afterwards.
      Search(2);
      break;
    case SEARCHING_SERVERS_SINGLE__END:
      ChooseServer();
      break;
    case CLIENT__JOINING:
      // Covers both uses of this state: waiting for the offer after connecting, and waiting for
      // the game to start after accepting. OnDecision restarts m_JoinTime for the second.
      if (m_Clock - m_JoinTime > m_Timeout) {
        m_Reload = 1;
        Stop(true, false);
      }
      break;
    case CLIENT__DELAY_RELOAD:
      if (!RaceMode()->IsRaceEnded()) {
        m_Reload = 1;
        Stop(true, false);
      }
      break;
    case CLIENT__DELETED:
      ShutDownOwnSession();
      break;
    case CLIENT__WAITING_FOR_SESSION_DELETE:
      if (service.IsSessionDeleted()) {
        // Passing through NONE matters: StartJob then records NONE as the previous state, so
        // SignOutJob ends in CLIENT__DELETED and not in CREATE_SERVER.
        SetState(NONE);
        StartJob(kSignOutJob, CLIENT__DELETING);
      }
      break;
    case RELOAD:
      SetState(STOP_AND_RELOAD);
      break;
    case STOP_AND_RELOAD:
      m_Reload = 1;
      Stop(true, false);
      break;
    case CREATE_SERVER:
      CreateServerIfOffline();
      break;
    default:
      UpdateHostStates();
      break;
  }
}

void MpFromSpManager::UpdateHostStates() {
  IMatchmaking& service = Service();
  // The limit counts the host too, which is why the tests below compare the others with minPlayers
  // - 1.
  const int minPlayers = g_pSettings ? g_pSettings->m_MpMinPlayers : 2;
  switch (m_State) {
    case SERVER__WAITING_FOR_SERVER:
      // Tried again on each update until the server is up and the session is accepted, as the
      // state moves on only when CreateSession succeeds.
      if (!service.HasSession() && service.IsServerUp() && service.CreateSession(SessionRecordOf(GetServerSettings()))) {
        SetState(SERVER__WAITING_FOR_SESSION);
      }
      break;
    case SERVER__WAITING_FOR_SESSION:
      if (service.HasSession() && service.IsSessionCreated()) {
        // With a minimum of 4 players the session waits for 3, the host being the fourth.
        service.SetPlayersToWaitFor(minPlayers - 1);
        service.SetSessionValue(kSessionValueId, 0);
        SetState(SERVER__WAITING_FOR_OTHER_PLAYERS);
        m_WaitStart = m_Clock;
        // The random wait is drawn once here; drawing it at each test would make the end of the
        // wait drift.
        m_Timeout = DrawTimeout();
      }
      break;
    case SERVER__WAITING_FOR_OTHER_PLAYERS:
      if (m_Clock - m_WaitStart > m_Timeout) {
        service.CloseForTakeover();
        m_Reload = 1;
        Stop(true, false);
        break;
      }
      service.RefreshMembers();
      // With a minimum of 2, one member and no peers gives 1 >= 1 and the offer opens. The second
      // test is needed because peers alone, or a minimum of 1, would satisfy the first with no
      // session member at all.
      if (service.GetMemberCount() + PlayersPresent() >= minPlayers - 1 && service.GetMemberCount() > 0) {
        SetState(SERVER__WAITING_FOR_DECISION);
        service.CloseForTakeover();
        ShowDecisionPrompt();
        // SERVER__READY measures kReadyTimeout from this moment, so the time the player takes to
        // answer is part of it.
        m_DecisionTime = m_Clock;
      }
      break;
    case SERVER__WAITING_FOR_DECISION:
      service.RefreshMembers();
      // Members may leave while the offer is open; below the number that opened it there is no
      // race left to offer.
      if (service.GetMemberCount() + PlayersPresent() < minPlayers - 1) StopAndReload();
      break;
    case SERVER__READY:
      service.RefreshMembers();
      // All expected players are in, so the move is requested and the manager goes back to NONE.
      // Otherwise the wait ends after kReadyTimeout.
      if (service.GetJoinedCount() >= service.GetExpectedCount()) {
        StartGame();
        SetState(NONE);
      } else if (m_Clock - m_DecisionTime > kReadyTimeout) {
        StopAndReload();
      }
      break;
    case SERVER__WAITING_FOR_SESSION_END:
      if (service.IsSessionEnded()) {
        service.DeleteSession();
        SetState(SERVER__WAITING_FOR_SESSION_DELETE);
      }
      break;
    case SERVER__WAITING_FOR_SESSION_DELETE:
      // The server is stopped only after its session is gone, and on the worker, since StopServer
      // may take time.
      if (service.IsSessionDeleted()) StartJob(kShutDownJob, SERVER__WAITING_FOR_SHUTTINGDOWN);
      break;
    default:
      break;
  }
}

void MpFromSpManager::ShutDownOwnSession() {
  IMatchmaking& service = Service();
  // A session has to be ended and deleted over several updates before the server can stop. A
  // server without a session goes straight to the shut-down job, and with neither the manager is
  // idle at once.
  if (service.HasSession()) {
    service.EndSession();
    SetState(SERVER__WAITING_FOR_SESSION_END);
    service.Notify(Notice::kHostStop);
  } else if (service.IsServerRunning()) {
    service.Notify(Notice::kHostStop);
    StartJob(kShutDownJob, SERVER__WAITING_FOR_SHUTTINGDOWN);
  } else {
    SetState(NONE);
  }
  service.ResetNetworkLayer();
  hosting::DestroyNetGameInitInfo();
  // The wait screen stays blocked while something is still winding down and is released only when
  // this call has reached NONE.
  if (m_State == NONE) BlockWaitScreen(false);
}

void MpFromSpManager::StartSearching() {
  IMatchmaking& service = Service();
  if (service.IsOnlineRestricted()) return;
  // A search may begin from NONE when no net game runs, or from RELOAD.
  if (!((!IsNetGame() && m_State == NONE) || m_State == RELOAD)) return;
  const bool switchOn = g_pSettings && (!g_pSettings->m_MpFromSpOptionSet || g_pSettings->m_MpFromSpOption);
  if (!switchOn || !RaceMode() || !service.IsServiceAvailable() || !RaceAllows()) return;
  BlockWaitScreen(true);
  // A server chosen in an earlier round must not survive, because ChooseServer falls back on
  // m_Chosen when the second search finds nothing.
  m_Chosen.reset();
  SetState(SEARCHING_SERVERS_MULTI);
  Search(1);
  // On a reload the clock runs on, so the times stored in m_Tried still tell how long ago a server
  // was tried.
  if (m_Reload == 0) m_Clock = 0.0f;
  m_Reload = 0;
  m_DecisionPending = false;
  // Counted from the start of this search, so rounds that fail quickly still do not follow each
  // other faster than kNextSearchDelay.
  m_NextSearchTime = m_Clock + kNextSearchDelay;
  m_WaitStart = m_JoinTime = m_DecisionTime = 0.0f;
}

void MpFromSpManager::Search(int kind) {
  // Kind 1 relies on the caller having set SEARCHING_SERVERS_MULTI. The state must be right before
  // StartJob, which picks its filter from it.
  if (kind == 2) SetState(SEARCHING_SERVERS_SINGLE);
  m_Found.clear();
  StartJob(kSearchJob, m_State);
}

void MpFromSpManager::OnServerFound(const dsc::Record& record) {
  // Takes the first usable server of a search and ignores the rest, as well as answers that come
  // after a stop and servers still listed in m_Tried.
  if (m_State == NONE || !m_Found.empty() || m_Tried.count(ServerName(record)) != 0) return;
  // Only a server on this machine is ever joined.
  if (static_cast<uint32_t>(dsc::GetInt32(record, dsc::kAddressOffset)) != dsc::kLoopbackAddress) return;
  m_Found.push_back(record);
  // Search clears m_Found but not m_Chosen, so a server from the first search is still known after
  // the second.
  m_Chosen = record;
}

void MpFromSpManager::OnServerFoundEnd() {
  // Only marks the search as ended; the next step is left to UpdateState. An answer arriving after
  // Stop matches neither state and changes nothing.
  if (m_State == SEARCHING_SERVERS_MULTI) SetState(SEARCHING_SERVERS_MULTI__END);
  else if (m_State == SEARCHING_SERVERS_SINGLE) SetState(SEARCHING_SERVERS_SINGLE__END);
}

void MpFromSpManager::ChooseServer() {
  // A find of the second search comes before one of the first. If only the first found a server,
  // m_Found is empty here and m_Chosen still holds it.
  if (!m_Found.empty()) m_Chosen = m_Found.front();
  if (m_Chosen) {
    JoinServer();
    return;
  }
  // Started from SEARCHING_SERVERS_SINGLE__END, so the job sees a previous state other than NONE
  // and ends in CREATE_SERVER: with nobody to join, this game hosts.
  StartJob(kSignOutJob, CLIENT__DELETING);
}

std::string MpFromSpManager::FormatAddress(uint32_t address) {
  char text[16];
  // The lowest byte is printed first. The buffer holds the longest result, fifteen characters and
  // the terminator.
  std::snprintf(text, sizeof(text), "%d.%d.%d.%d", static_cast<int>(address & 0xFF),
                static_cast<int>((address >> 8) & 0xFF), static_cast<int>((address >> 16) & 0xFF),
                static_cast<int>(address >> 24));
  return text;
}

void MpFromSpManager::JoinServer() {
  if (m_State != SEARCHING_SERVERS_SINGLE__END || !m_Chosen) return;
  IMatchmaking& service = Service();
  std::string nick;
  if (g_pSettings) {
    // The service takes a narrow nick, so a character outside ASCII becomes a question mark and
    // the length in characters stays the same.
    for (wchar_t c : g_pSettings->m_NetNick) nick.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  // Remembers that a connection was opened, so LeaveJoinedServer knows whether there is one to
  // close.
  m_JoinedServer = service.ConnectToServer(*m_Chosen, nick, 0, 0, 0, 1, m_JoinOptionMask);
  KeepRaceAlone();
  SetState(CLIENT__JOINING);
  CrashLog("[MpFromSpManager] joining %s\n",
           FormatAddress(static_cast<uint32_t>(dsc::GetInt32(*m_Chosen, dsc::kAddressOffset))).c_str());
  if (g_pKelvoGame) g_pKelvoGame->SetServerDescription(m_Chosen->data());
  // A server without a session waits for the player's answer as long as a
  // session's would: a time-out left from an earlier join would end this
  // one before anybody could be asked.
  m_JoinTime = m_Clock;
  m_Timeout = DrawTimeout();
  if (dsc::GetInt32(*m_Chosen, dsc::kKindOffset) == dsc::kMatchmakingSessionKind) {
    service.JoinSession(*m_Chosen, 0, 1);
    service.SetSessionValue(kSessionValueId, 0);
  }
  service.NetworkGameStarted();
}

void MpFromSpManager::CreateServerIfOffline() {
  // If either test fails the state does not change, so CREATE_SERVER simply asks again on the next
  // update.
  if (!IsNetGame() && RaceMode()) StartJob(kCreateServerJob, SERVER__WAITING_FOR_SERVER);
}

void MpFromSpManager::ShowDecisionPrompt() {
  // Without a service client this game is the host. A client may be asked only while joining, and
  // nobody is asked twice while a confirmation is pending.
  const bool hosting = !Service().HasClient();
  if (!RaceAllows() || m_DecisionPending || !(hosting || m_State == CLIENT__JOINING)) return;
  // Leaving CLIENT__JOINING also stops the join time-out, which would otherwise cut the player's
  // answer short. The host's state was already changed by UpdateHostStates.
  if (m_State == CLIENT__JOINING) SetState(CLIENT__WAITING_FOR_DECISION);
  HidePanel();
  const std::wstring text = TranslatedOfferText("&MPlayer&") + L" " + TranslatedOfferText("&MpFromSp_Info_01&") + L" ";
  // The race's own rules decide whether the panel may take it now; an offer
  // it could not show still needs its answer, so it runs out on the log.
  GameModeKelvo* mode = RaceMode();
  if (mode && mode->ShowSessionMessage(text)) {
    LogOffer(text);
    return;
  }
  OfferWithoutPanel(text);
}

// Nobody but the player answers an offer: a platform box would be answered
// by the headless platform itself. The rider's ready key takes it, as it
// does on the panel, and its confirmation box follows.
void MpFromSpManager::OfferWithoutPanel(const std::wstring& text) {
  LogOffer(text);
  // Once this time has passed, UpdateState answers with kOfferRanOut. The extra second is also
  // counted in the time LogOffer prints.
  m_OfferEnd = m_Clock + kPromptSeconds + 1.0f;
}

// A headless player reads the offer on the log, panel or not.
void MpFromSpManager::LogOffer(const std::wstring& text) {
  std::wstring key;
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  if (const InputSetting* binding = input ? input->GetBinding(kReadyAction) : nullptr) {
    key = binding->GetDisplayText().c_str();
  }
  std::string line;
  for (wchar_t c : text + L"(" + (key.empty() ? TranslatedOfferText("&ActionName_MpFromSpReady&") : key) + L")") {
    // The log takes plain printable characters, so accented letters and control characters show as
    // question marks.
    line.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  CrashLog("[MpFromSpManager] offer: %s; open for %.0f s\n", line.c_str(), kPromptSeconds + 1.0f);
}

void MpFromSpManager::OnDecision(int choice) {
  // A late or repeated answer finds the state already changed and is ignored.
  if (m_State != CLIENT__WAITING_FOR_DECISION && m_State != SERVER__WAITING_FOR_DECISION) return;
  HidePanel();
  if (choice == 4) {
    // Choice 4 asks for confirmation first. The state stays a decision state, so the answer that
    // follows is still accepted, and HidePanel has already stopped the offer from running out.
    m_DecisionPending = true;
    AtFrameEnd("ShowMpFromSpDestructiveMsg");
    return;
  }
  m_DecisionPending = false;
  const bool client = m_State == CLIENT__WAITING_FOR_DECISION;
  if (choice == 1) {
    // Only now does the game follow the level the server names.
    if (client && g_pKelvoGame) g_pKelvoGame->HearServerLevels();
    if (client) Service().Notify(Notice::kAccept);
    KeepRaceAlone();
    ShowWaitingTip();
    if (client) {
      SetState(CLIENT__JOINING);
      // Accepting starts a fresh wait of the same m_Timeout; the seconds spent connecting no
      // longer count.
      m_JoinTime = m_Clock;
    } else {
      SetState(SERVER__READY);
    }
    return;
  }
  if (client) {
    // Any other choice is a refusal. A client leaves at once, while a host goes through
    // StopAndReload, which also notifies the service if its server is running.
    m_Reload = 1;
    Stop(true, false);
  } else {
    StopAndReload();
  }
}

bool MpFromSpManager::ShowTopScreenBox(const char* textKey) {
  auto* menu = dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule);
  // False means only that there are no menus. With menus but no screen, or with this box already
  // open, the result is true, so the caller does not open a second box on the platform.
  if (!menu) return false;
  auto* screen = dynamic_cast<IMenuScreenPlatform*>(menu->GetCurrentMenuScreen());
  if (!screen) return true;
  screen->HideProgressDialog();
  if (screen->IsVisible() && !screen->IsShowingBox(kTimedOutBoxKind)) {
    screen->ShowBox(kTimedOutBoxKind, TranslatedOfferText(textKey));
  }
  return true;
}

void MpFromSpManager::ShowWaitingTip() {
  auto* menu = dynamic_cast<IMenuPlatformDialogs*>(g_GameMenuModules.mainMenuModule);
  auto* screen = dynamic_cast<IMenuScreenPlatform*>(menu ? menu->GetCurrentMenuScreen() : nullptr);
  if (!screen) return;
  screen->HideProgressDialog();
  screen->ShowTip(TranslatedOfferText("&TipWaitingForOtherPlayers&"));
}

void MpFromSpManager::ShowInviteTimedOutDialog() { ShowTopScreenBox("&InviteDlg_TimedOut&"); }

void MpFromSpManager::ShowNotEnoughPlayers() {
  // The message makes sense only to a player who is joining or has accepted; in other states
  // nothing was promised.
  if (m_State != CLIENT__JOINING && m_State != SERVER__READY) return;
  if (ShowTopScreenBox("&MpFromSp_NotEnoughPlayers&")) return;
  // A game without menus (headless) tells it with the platform's box.
  engine::Platform().OpenMessageBox(g_pKelvoGame, kTimedOutBoxKind, L"", L"&MpFromSp_NotEnoughPlayers&", L"&OK&",
                                    L"", 0);
}

void MpFromSpManager::StopAndReload() {
  HidePanel();
  // Must run before SetState below, because ShowNotEnoughPlayers reads the state. A player who has
  // not yet answered the offer is not told of missing players.
  if (m_State != CLIENT__WAITING_FOR_DECISION && m_State != SERVER__WAITING_FOR_DECISION) ShowNotEnoughPlayers();
  if (Service().IsServerRunning()) Service().Notify(Notice::kStopAndReload);
  // The teardown itself happens in a later update, when UpdateState sees this state and calls
  // Stop.
  SetState(STOP_AND_RELOAD);
}

void MpFromSpManager::Cancel() {
  if (m_State == NONE) return;
  HidePanel();
  Service().Notify(Notice::kCancel);
  m_Reload = 1;
  Stop(true, false);
}

void MpFromSpManager::KeepRaceAlone() {
  // Until the move, the race's results, statistics and profile are a lone
  // racer's, whoever is connected.
  engine::Network().SetStandby(true);
}

void MpFromSpManager::LeaveJoinedServer() {
  if (!m_JoinedServer) return;
  // Cleared before closing, so a second call does nothing.
  m_JoinedServer = false;
  // The server hears of it at once rather than holding a racer that never
  // comes; a game that hosts is the host's to close.
  if (engine::HasProgramNetwork() && !engine::Network().IsServer()) engine::CloseProgramNetwork();
}

void MpFromSpManager::RememberChosen() {
  // Keyed by server name: trying the same name again only renews its time, and OnServerFound
  // passes it over until ForgetOldServers drops it.
  if (m_Chosen) m_Tried[ServerName(*m_Chosen)] = m_Clock;
}

void MpFromSpManager::Stop(bool remember, bool clearReload) {
  HidePanel();
  if (m_State == NONE) return;
  IMatchmaking& service = Service();
  if (service.HasPendingSystemRequest()) service.CancelSystemRequest();
  // Callers that want a new search set m_Reload to 1 and pass false, so the value survives until
  // FinishJob reads it after the shut-down job.
  if (clearReload) m_Reload = 0;
  service.CancelSearch(this);
  // With remember false the connection is kept for the game: standby ends and the state is
  // cleared, but no session or server is closed.
  if (!remember) {
    // The game has taken the joined server over.
    m_JoinedServer = false;
    engine::Network().SetStandby(false);
    SetState(NONE);
    service.ResetNetworkLayer();
  } else {
    // Must be read before the state is cleared below. The range test relies on the two client
    // states standing next to each other in the state order.
    const bool client = m_State >= CLIENT__JOINING && m_State <= CLIENT__WAITING_FOR_DECISION;
    LeaveJoinedServer();
    RememberChosen();
    // Clearing the state first gives the jobs started below a previous state of NONE, which sends
    // SignOutJob to CLIENT__DELETED instead of hosting a server.
    SetState(NONE);
    if (client) {
      if (!service.HasClient()) {
        StartJob(kSignOutJob, CLIENT__DELETING);
      } else {
        // Leaving takes time, so the sign-out job waits in CLIENT__WAITING_FOR_SESSION_DELETE
        // until the service reports the session deleted.
        service.LeaveSession();
        SetState(CLIENT__WAITING_FOR_SESSION_DELETE);
      }
      // The wait screen stays blocked on this path; ShutDownOwnSession releases it when the
      // sign-out has ended in NONE.
      return;
    }
    if (service.HasSession()) {
      service.EndSession();
      SetState(SERVER__WAITING_FOR_SESSION_END);
      service.Notify(Notice::kHostStop);
    } else if (service.IsServerRunning()) {
      service.Notify(Notice::kHostStop);
      StartJob(kShutDownJob, SERVER__WAITING_FOR_SHUTTINGDOWN);
    }
  }
  if (m_State == NONE) BlockWaitScreen(false);
}

void MpFromSpManager::OnNetEvent(int event) {
  if ((event == kNetworkCableEvent && m_State == CLIENT__JOINING) || m_DecisionPending) {
    if (g_pKelvoGame) g_pKelvoGame->OnNetworkCableUnplugged();
  }
  // A network event during a search means no server can be joined this way, so hosting is tried
  // instead. The range covers the two searches and their two end states.
  if (m_State >= SEARCHING_SERVERS_MULTI && m_State <= SEARCHING_SERVERS_SINGLE__END) {
    CreateServerIfOffline();
    return;
  }
  // With the race over, the reload is put off until a race is running again.
  if (RaceMode() && RaceMode()->IsRaceEnded()) {
    SetState(CLIENT__DELAY_RELOAD);
    return;
  }
  RememberChosen();
  // The server is remembered as tried just above, so the search that follows the reload does not
  // pick it again at once.
  m_Reload = 1;
  SetState(STOP_AND_RELOAD);
}

void MpFromSpManager::StartGame() {
  // A menu left open over the lone race would stand over the session's
  // level once the game moves there.
  GameModeKelvo* mode = RaceMode();
  auto* module = mode ? dynamic_cast<BrimelModule*>(mode->GetLevel()) : nullptr;
  if (module && module->IsInGameMenuShown()) module->HideInGameUi(true, true);
  // Undoes KeepRaceAlone: from here the connected players count in the race.
  engine::Network().SetStandby(false);
  // The settings are copied before the move is requested, so the game starts with those of the
  // hosted session.
  HandSettingsToGame();
  AtFrameEnd("StartMpFromSpGame");
}

MultiplayerServerSettings* MpFromSpManager::GetServerSettings() const {
  // The pointer is only compared, not followed, until the object manager confirms that the id
  // still belongs to it; the object may have been deleted elsewhere.
  if (!m_ServerSettings || engine::ObjectManager().FindObjectByID(m_ServerSettingsId) != m_ServerSettings) {
    return nullptr;
  }
  return dynamic_cast<MultiplayerServerSettings*>(m_ServerSettings);
}

void MpFromSpManager::HandSettingsToGame() {
  MultiplayerServerSettings* settings = GetServerSettings();
  auto* game = g_pKelvoGame ? dynamic_cast<MultiplayerServerSettings*>(g_pKelvoGame->GetServerSettings()) : nullptr;
  // Nothing to copy when the game already uses this very object.
  if (settings && game && game != settings) game->CopyFrom(settings);
}

// What the hosted session offers: its race description, the tournament
// state its unlocks are read from, and the server's limits.
void MpFromSpManager::SetUpHostedServer() {
  RaceInfo* race = KelvoRaceSource::GetGameRace();
  // A level started without a race of the logic rides the game's own
  // description: renaming it would rename the race the player rides.
  if (race && race != g_KelvoLogic.currentRace) race->ResetToTrack(kHostedTrack);
  // The settings object is made once and used again by later sessions; a new one is created only
  // if none exists or the old one has been deleted.
  if (!GetServerSettings()) {
    m_ServerSettings = nullptr;
    if (CRTTI* record = FindGameClass(kelvo_hooks::kServerSettingsClassName)) {
      m_ServerSettings = CreateObject(record, false, nullptr);
    }
    m_ServerSettingsId = m_ServerSettings ? m_ServerSettings->GetID() : 0;
  }
  if (TournamentManager* tournaments = GetTournamentManager()) tournaments->SelectGroup(0);
  MultiplayerServerSettings* settings = GetServerSettings();
  if (!settings) return;
  settings->SetTrackNum(3);
  settings->SetMaxPlrs(10);
  settings->SetMinPlrs(0);
  settings->SetRanked(m_ParamRanked);
  settings->SetMap(-3);
  settings->MarkChanged();
  if (g_pSettings) {
    settings->SetTrackNum(3);
    // Zero or less keeps the value set above: a setting of 0 leaves the limit at 10, a setting of
    // 6 makes it 6.
    if (g_pSettings->m_MpMaxPlayers > 0) settings->SetMaxPlrs(g_pSettings->m_MpMaxPlayers);
    if (g_pSettings->m_MpMinPlayers > 0) settings->SetPlayersToStart(g_pSettings->m_MpMinPlayers);
    if (g_pSettings->m_MpPrivateServer > 0) settings->SetPrivateSlots(g_pSettings->m_MpMaxPlayers);
  }
  HandSettingsToGame();
}

void MpFromSpManager::UpdateFromMp() {
  // Scripts may call this as often as they like; sessions are refreshed only once more than
  // kRefreshInterval has passed on the manager's clock.
  if (m_Clock - m_LastRefresh <= kRefreshInterval) return;
  Service().RefreshSessions();
  m_LastRefresh = m_Clock;
}

int MpFromSpManager::JoinOptionMask(const int (&values)[7]) {
  int mask = 0;
  // Zero and negative values add no bit. For example values 1, 2, 0, 1, 0, 0, 0 give 0x1 | 0x100 |
  // 0x20 = 0x121.
  for (int i = 0; i < 7; ++i) {
    if (values[i] == 1) mask |= kJoinOptionBits[i][0];
    if (values[i] >= 2) mask |= kJoinOptionBits[i][1];
  }
  return mask;
}

void MpFromSpManager::SetMpFromSpJoinOptions(int a, int b, int c, int d, int e, int f, int g) {
  m_JoinOptionMask = JoinOptionMask({a, b, c, d, e, f, g});
}

// ---- workers ----

bool MpFromSpManager::StartJob(EJob job, int startState) {
  // One job at a time: while a worker runs, the request is refused and the state stays as it was.
  if (!m_Idle.load()) return false;
  // An earlier thread must be joined before m_Worker is assigned again, since assigning over a
  // joinable std::thread ends the program.
  if (m_Worker.joinable()) m_Worker.join();
  if (job == kSignOutJob || job == kShutDownJob) Service().Notify(Notice::kTakeoverStop);
  if (startState != m_State) SetState(startState);
  {
    std::lock_guard<std::mutex> hold(m_JobLock);
    m_StartSignalled = true;
    m_JobKind = job;
    // Copied after SetState above, so it holds the state the job was started from. The worker
    // reads this copy under the lock and not the live member.
    m_JobPreviousState = m_PreviousState;
    // -1 means no result yet; FinishJob then leaves the state alone.
    m_JobState = -1;
    m_JobReload = -1;
  }
  m_Idle = false;
  m_Done = false;
  if (job == kSearchJob) {
    // The search answers through the frame; its end ends the job.
    dsc::Filter filter = dsc::AnyFilter();
    filter[0] = 1;
    // The state set by the caller tells the two searches apart: 2 for SEARCHING_SERVERS_SINGLE, 1
    // otherwise.
    filter[6] = m_State == SEARCHING_SERVERS_SINGLE ? 2 : 1;
    filter[7] = static_cast<int32_t>(g_KelvoLogic.installedContentMask);
    if (!Service().HasClient()) Service().CreateClient(engine::matchmaking::kServiceId, 0, 0, 1);
    Service().StartSearch(this, 0, 5, filter, 0, PlayersSearchRecord());
    // No thread is started for a search, so the manager is idle again at once and Update keeps
    // running. The results come in through OnServerFound and OnServerFoundEnd.
    m_Idle = true;
    m_Done = false;
    return true;
  }
  m_Worker = std::thread([this, job] {
    std::unique_lock<std::mutex> hold(m_JobLock);
    // The flag was set before the thread began, so a signal given early is not lost and the wait
    // falls through.
    m_StartEvent.wait(hold, [this] { return m_StartSignalled; });
    m_StartSignalled = false;
    // The jobs lock m_JobLock themselves to store their result; holding it across RunJob would
    // deadlock, as std::mutex cannot be locked twice by one thread.
    hold.unlock();
    if (!m_Idle.load()) RunJob(job);
    hold.lock();
    // Set under the lock, so WaitForWorker cannot miss the notification between its test and its
    // wait.
    m_Done = true;
    m_DoneEvent.notify_all();
  });
  return true;
}

void MpFromSpManager::WaitForWorker() {
  // Waits for the job but does not apply its result; that is left to FinishJob.
  if (m_Idle.load()) return;
  std::unique_lock<std::mutex> hold(m_JobLock);
  m_DoneEvent.wait(hold, [this] { return m_Done.load(); });
}

void MpFromSpManager::RunJob(EJob job) {
  switch (job) {
    case kSignOutJob:
      SignOutJob();
      break;
    case kShutDownJob:
      ShutDownJob();
      break;
    case kCreateServerJob:
      CreateServerJob();
      break;
    default:
      break;
  }
}

void MpFromSpManager::SignOutJob() {
  IMatchmaking& service = Service();
  if (service.HasClient()) service.DestroyClient(0);
  service.ResetNetworkLayer();
  std::lock_guard<std::mutex> hold(m_JobLock);
  // From ChooseServer the previous state is SEARCHING_SERVERS_SINGLE__END, giving CREATE_SERVER.
  // From Stop it is NONE, giving CLIENT__DELETED and then ShutDownOwnSession.
  m_JobState = m_JobPreviousState != NONE ? CREATE_SERVER : CLIENT__DELETED;
}

void MpFromSpManager::ShutDownJob() {
  IMatchmaking& service = Service();
  if (service.IsServerRunning()) service.StopServer();
  service.ResetNetworkLayer();
  std::lock_guard<std::mutex> hold(m_JobLock);
  m_JobState = NONE;
}

void MpFromSpManager::CreateServerJob() {
  // Hosting touches the game's objects, which only the main thread may: the
  // worker only opens the service's client, and the main thread hosts.
  std::lock_guard<std::mutex> hold(m_JobLock);
  m_JobState = SERVER__WAITING_FOR_SERVER;
}

void MpFromSpManager::FinishJob() {
  // Kept in a local because the member is cleared just below, while the branches further down
  // still need to know which job ended.
  const EJob job = m_JobKind;
  {
    std::lock_guard<std::mutex> hold(m_JobLock);
    m_JobKind = kNoJob;
    m_StartSignalled = true;
  }
  m_StartEvent.notify_all();
  // Called from Update the job has already run. Called from OnDestroy it may not have begun; the
  // worker then skips it and m_JobState stays -1.
  m_Idle = true;
  if (m_Worker.joinable()) m_Worker.join();
  int state = -1;
  {
    std::lock_guard<std::mutex> hold(m_JobLock);
    state = m_JobState;
    m_StartSignalled = false;
  }
  const bool continueInvitation = g_pKelvoGame && g_pKelvoGame->HasPendingInvitation();
  if (job == kCreateServerJob) {
    // The settings come first, because the session created later advertises what they hold. This
    // branch does not use the state the job stored.
    SetUpHostedServer();
    const int maxPlayers = g_pSettings && g_pSettings->m_MpMaxPlayers > 0 ? g_pSettings->m_MpMaxPlayers : 10;
    if (!engine::Network().IsNetGame()) engine::ListenForPeers(0, maxPlayers);
    // The network rotation of this game starts empty and hosting names its
    // level: the session goes on with the race the player is riding.
    const std::string level = hosting::NetLevelFileOf(g_BrimelGameState.levelName);
    if (hosting::HostNetGame(level, true, false, 2, "simple")) {
      KeepRaceAlone();
      SetState(SERVER__WAITING_FOR_SERVER);
      Service().NetworkGameStarted();
    } else {
      // Hosting failed: whatever was opened is stopped and a new round is asked for.
      m_Reload = 1;
      Stop(true, false);
    }
    return;
  }
  if (state >= 0) SetState(state);
  if (job == kShutDownJob) {
    // An invitation waiting for the shut-down takes precedence over the reload, so no new search
    // is set off while the player is on the way to another session.
    if (continueInvitation) AtFrameEnd("ContinueInvitationAfterMpNotifcationShuttingDown");
    else if (m_Reload == 1) SetState(RELOAD);
    Service().ResetNetworkLayer();
    hosting::DestroyNetGameInitInfo();
    // The server this manager opened closes with it.
    engine::CloseProgramNetwork();
  }
}
