// The network race. A peer's message is taken only from whoever may say it:
// the server's orders only from the server, a racer's event, feat or lap
// only from the machine that owns that racer (or the server relaying it), a
// takedown only from the owner of the racer taken down. The server relays
// the owners' messages to the other clients, since clients reach each other
// only through it.
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/Mutators/Mutators.h"

// Runs a lap race across machines: the server decides the start, the forced end and the change of
// level, while each machine reports what its own racer does. The start passes from a countdown
// held for the server's intro, through a delay taken from the ping, to one order per client.
// OnPostUpdate moves the intro, the held start and the time limits on each frame. OnMessage is the
// way in for peers: it tries the race's own messages, then the mutators, then the base mode. The
// flags for the held, pending and started countdown are shared by the timer, message and frame
// paths, so each path tests them before it acts.
CRTTIGameScript<GameModeKelvoSimpleRaceMultiplayer> GameModeKelvoSimpleRaceMultiplayer::s_RTTI(
    "GameModeKelvoSimpleRaceMultiplayer", GameModeKelvoSimpleRaceMultiplayer::kClassId, &NoRTTIFields,
    &GameModeKelvoSimpleRace::s_RTTI);

namespace {
using SRMP = GameModeKelvoSimpleRaceMultiplayer;
// These three objects name methods for delayed calls through CallMethodIn and CallOnFrameEnd. They
// stand after s_RTTI because objects in one source file are constructed in the order of their
// definition, and these take its address.
const CRTTIVoidMethod g_SrmpDefferedStartFinalCountdown(
    &SRMP::s_RTTI, "DefferedStartFinalCountdown", &ScriptMethod<SRMP, &SRMP::DefferedStartFinalCountdown>);
const CRTTIVoidMethod g_SrmpNextLevelAfterRaceEnd(&SRMP::s_RTTI, "NextLevelAfterRaceEnd",
                                                  &ScriptMethod<SRMP, &SRMP::NextLevelAfterRaceEnd>);
const CRTTIVoidMethod g_SrmpDefferedNextLevel(&SRMP::s_RTTI, "DefferedNextLevelAfterRaceEnd",
                                              &ScriptMethod<SRMP, &SRMP::DefferedNextLevelAfterRaceEnd>);

// Seconds of delay per unit of ping: a highest ping of 100 gives 0.8 s, and from 250 on the cap of
// 2 s below takes over.
constexpr float kPingToStartDelay = 0.008f;
constexpr float kMaxStartDelay = 2.0f;
constexpr float kServerSilenceLimit = 5.0f;
// Finish time in seconds, 59 minutes, given to a client's own racer that was still driving when
// the server reported a forced end.
constexpr float kOutOfTimeFinish = 3540.0f;
// The last stretch before the time limit, in seconds: with a limit of 600 the countdown flag goes
// up at 540.
constexpr float kEndOfRaceCountdown = 60.0f;
constexpr int kNetErrorServerTimeout = 9;
constexpr int kButtonCameraPrevious = 0xF0C;
constexpr int kButtonCameraNext = 0xF0D;
// The most one feat can be worth. A peer's feat beyond it, or one whose
// value is no number at all, is a forged score and goes nowhere.
constexpr float kMaxFeatValue = 1000.0f;
constexpr int kMaxFeatPoints = 100000;

// Each use follows a successful OpenRaceMessage, and the message is sent before the next one is
// opened. The order of the writes is the wire format, so a change here needs the same change in
// the matching reads.
CNetMessageWriter& SrmpOut() { return engine::Network().GetMessageWriter(); }
// Handlers read the fields in the order they were written, then act on them only if EndMessageRead
// returns true.
CNetMessageReader& SrmpIn() { return engine::Network().GetMessageReader(); }

bool SrmpOnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }
int SrmpSender() { return engine::Network().GetMessageSender(); }

// Both limits are inclusive: a value of exactly 1000 passes, and so does a feat worth 0 points.
bool IsPlausibleFeat(int kind, float value, int points) {
  if (kind < 0 || kind >= GameModeKelvoSimpleRace::kFeatKinds) return false;
  // The test for a finite number is needed beside the range: NaN compares false with both bounds
  // and would otherwise pass.
  if (!std::isfinite(value) || value < 0.0f || value > kMaxFeatValue) return false;
  return points >= 0 && points <= kMaxFeatPoints;
}

// The server's orders to its clients.
bool IsServerOrder(int type) {
  // A type not listed counts as no order, and OnMessage hands it on whoever sent it. A new message
  // that only the server may send therefore has to be added here.
  switch (type) {
    case 72: case 79: case 80: case 81: case 82: case 84: case 86: case 87: case 88: case 91: case 94: case 96:
    case 99: case 100: case 103: case 105: case 107: case 109: case 110: case 112: case 113:
      return true;
    default:
      return false;
  }
}
}  // namespace

// The start counts as deferred from creation, so a network server's StartFinalCountdown can wait
// for the intro until DefferedStartFinalCountdown clears the flag.
GameModeKelvoSimpleRaceMultiplayer::GameModeKelvoSimpleRaceMultiplayer() {
  CrashLog("GameModeKelvoSimpleRaceMultiplayer Created!\n");
  m_DeferredStart = true;
}

// The base step may leave the race initialised already; the setup and the clock reset run only
// when it did not, so they are not done twice.
void GameModeKelvoSimpleRaceMultiplayer::OnPostCreate() {
  GameModeKelvoSimpleRace::OnPostCreate();
  if (m_InitialisedRace) return;
  InitGameMode();
  ResetRaceClocks();
}

// While spectating, every press is swallowed, including buttons that do nothing here, so none
// reaches the base mode. Releases still go to the base.
bool GameModeKelvoSimpleRaceMultiplayer::OnInputJoyButton(int pad, int code, bool pressed) {
  if (!pressed || !m_Spectating) return GameModeKelvoSimpleRace::OnInputJoyButton(pad, code, pressed);
  if (code == kButtonCameraPrevious) CycleCameraTargetPrevious();
  if (code == kButtonCameraNext) CycleCameraTargetNext();
  return true;
}

std::string GameModeKelvoSimpleRaceMultiplayer::MapNameOfPath(const std::string& path) {
  // Paths come with either separator; statistics keys must not carry folders.
  const size_t slash = path.find_last_of("/\\");
  // The folder goes before the extension, so a dot in a folder name cuts nothing:
  // "maps/v1.2/north" gives "north". Only the last dot counts: "north.day.map" gives "north.day".
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string GameModeKelvoSimpleRaceMultiplayer::GetMapName() const { return MapNameOfPath(m_MapPath); }

// ---- start ----

void GameModeKelvoSimpleRaceMultiplayer::StartPreparing() {
  // Returns the start to its held form with nothing pending, so that the server can wait for an
  // intro again and NetStartFinalCountdown accepts a new request.
  m_DeferredStart = true;
  m_FinalCountdownHeld = m_FinalCountdownPending = false;
  GameModeKelvoSimpleRace::StartPreparing();
  if (!IsNetworkGame()) return;
  // A client only asks here. The answers come later as kMsgMutator, one for each mutator, and
  // kMsgMapPath, so until then m_MapPath keeps what it had.
  if (!IsServerSide()) {
    for (int type : {race_mode::kMsgAskMutators, race_mode::kMsgAskMapPath}) {
      if (OpenRaceMessage(type)) engine::Network().SendToServer();
    }
    return;
  }
  INetServerRunningInfo* info = GetRunningServerInfo();
  // An empty level name leaves the known path in place.
  if (info && !info->GetCurrentLevelName().empty()) m_MapPath = info->GetCurrentLevelName();
}

// Turns the highest ping into a wait before DefferedStartFinalCountdown: ping 0 starts it at once,
// 100 after 0.8 s, and 500 would give 4 s but is cut to 2 s.
void GameModeKelvoSimpleRaceMultiplayer::NetStartFinalCountdown(bool showCountdownHud) {
  (void)showCountdownHud;
  // Asked once: the held start and the countdown's own end may both ask.
  if (m_FinalCountdownPending) return;
  // Set before the start is called, because with no delay DefferedStartFinalCountdown runs inside
  // this method and clears the flag. Set afterwards, it would stay up and block later requests.
  m_FinalCountdownPending = true;
  CrashLog("<NetStartFinalCountdown@Server>\n");
  const uint32_t maxPing = GetMaxPing();
  CrashLog("Max Ping %d\n", static_cast<int>(maxPing));
  const float now = Now();
  const float start = now + static_cast<float>(maxPing) * kPingToStartDelay;
  CrashLog("Current time %f, scheduled start time %f\n", now, start);
  const float delay = start - now;
  if (delay <= 0.0f) {
    DefferedStartFinalCountdown();
  } else {
    CallMethodIn(&g_SrmpDefferedStartFinalCountdown, std::min(delay, kMaxStartDelay));
  }
  CrashLog("Scheduling DefferedStartFinalCountdown in %f\n", delay);
  CrashLog("</NetStartFinalCountdown@Server>\n");
}

// Reached on the server by the timer or directly, and on a client by kMsgStartFinalCountdown. Both
// ends run the same steps, but only a network server passes the order on.
void GameModeKelvoSimpleRaceMultiplayer::DefferedStartFinalCountdown() {
  CrashLog("DefferedStartFinalCountdown\n");
  // Cleared before StartFinalCountdown below, which would otherwise take this for a deferred start
  // again and could hold it for the intro.
  m_DeferredStart = false;
  m_FinalCountdownPending = false;
  INetPlayer* local = session::GetLocalPlayer();
  if (local && local->GetPlayerState() == race_net::kStateSpectator) return;
  // The countdown state has to come before the final countdown; this catches a machine that has
  // not entered it yet.
  if (!m_CountdownStarted) StartCountdown();
  if (IsServerSide() && IsNetworkGame()) {
    for (INetPlayer* player : session::GetPlayerList()) {
      // The local player is left out, since this machine starts its own countdown below. A message
      // that cannot be opened costs only that one player its order.
      if (player == local || !OpenRaceMessage(race_mode::kMsgStartFinalCountdown)) continue;
      const int owner = session::OwnerOf(player);
      // The order carries the receiver's own owner id, and the client acts only if it matches its
      // local player.
      SrmpOut().WriteInt32(owner);
      engine::Network().SendToClient(owner);
    }
  }
  StartFinalCountdown(true);
  m_FinalCountdownStarted = true;
}

void GameModeKelvoSimpleRaceMultiplayer::StartFinalCountdown(bool showCountdownHud) {
  // The server's countdown follows the end of its own intro: its camera's
  // reset into the race view lets the held start go.
  const bool deferredOnServer = m_DeferredStart && IsNetworkGame() && IsServerSide();
  // Called in one of three situations: a deferred server with its intro playing only notes the
  // hold, a deferred server without one runs just the base countdown, and all other calls go
  // through to the screen, rumble and camera steps.
  const CarCameraOffRoad* own = GetOwnRaceCamera(false);
  if (deferredOnServer && own && own->IsIntroPlaying()) {
    if (!m_FinalCountdownHeld) CrashLog("[GameModeKelvoSimpleRaceMultiplayer] the final countdown waits for the intro\n");
    // StartFinalCountdownOnCameraStart releases the hold from the frame update. The log line above
    // is written only on the first of repeated calls.
    m_FinalCountdownHeld = true;
    return;
  }
  GameModeKelvoSimpleRace::StartFinalCountdown(showCountdownHud);
  // While the start is deferred, the remaining steps are left to the later call from
  // DefferedStartFinalCountdown, which has cleared the flag by then.
  if (deferredOnServer) return;
  if (IGameModeModule* levelModule = GetLevelModule()) levelModule->CloseInGameScreen();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (m_LocalRacer && module) {
    if (auto* rumble = dynamic_cast<ForceFeedbackManagerBase*>(module->GetForceFeedbackManager())) {
      rumble->Resume(race_mode::kRumbleLapEnd);
    }
  }
  // The intro has to be closed before the camera gets its racers and target for the race, or they
  // would be set on a camera still in the intro view.
  EndNetworkIntro();
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  if (!camera) return;
  camera->SetFollowedRacers(LeadingRacersByRank());
  if (m_LocalRacer) camera->SetTarget(m_LocalRacer->GetRacerObject());
  camera->ReapplyView();
}

// Each machine's intro flies over the leading racers while the race
// prepares, from the moment the first of them has its network player and its
// rider; pass after pass, so that players who come later are shown too, and
// again after a reset of the racers took the camera away. Once the race
// counts down, the pass under way is the last.
void GameModeKelvoSimpleRaceMultiplayer::UpdateNetworkIntro() {
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  if (!camera || !IsNetworkGame()) return;
  // A held countdown ends the preparing phase as far as the intro is concerned, so no further pass
  // delays the start.
  const bool preparing = GetRaceState() == race_mode::kPreparing && !m_FinalCountdownHeld;
  if (camera->GetRaceView() == CarCameraOffRoad::kIntroView) {
    if (!camera->IsIntroDone()) return;
    // StartIntroPass returns false when no racer with a rider is left to show; the camera then
    // goes back to the race view instead of staying in a finished intro.
    if (!preparing || !StartIntroPass(*camera)) camera->ReturnToRaceView();
    return;
  }
  // Nobody watches a dedicated server's camera; a spectator watches others.
  if (!preparing || !m_LocalRacer || m_Spectating || m_FinalCountdownStarted) return;
  StartIntroPass(*camera);
}

// Returns false before it touches the camera when there is no local racer or nobody to show, so
// the caller may simply try again on a later frame.
bool GameModeKelvoSimpleRaceMultiplayer::StartIntroPass(CarCameraOffRoad& camera) {
  if (!m_LocalRacer) return false;
  std::vector<IGSObject*> followed = LeadingRacersByRank();
  // A quad without its rider yet has nothing to show.
  std::erase_if(followed, [](IGSObject* racer) {
    const ICameraTarget* target = camera_hooks::AsCameraTarget(racer);
    return !target || !target->HasRider();
  });
  if (followed.empty()) return false;
  // The racers and the target are set before PlayIntro, so that the pass starts with the current
  // field.
  camera.SetFollowedRacers(followed);
  if (camera.GetTarget() != m_LocalRacer->GetRacerObject()) camera.SetTarget(m_LocalRacer->GetRacerObject());
  // From one pass to the next the camera stays in the intro.
  if (camera.GetRaceView() != CarCameraOffRoad::kIntroView) camera.ReturnToRaceView();
  // The race camera steps only while it is the level's view: the preparing
  // network level shows its spectator camera until then.
  CamerasManagerKelvo::ShowRaceCamera();
  camera.PlayIntro();
  CrashLog("[GameModeKelvoSimpleRaceMultiplayer] the intro shows %d racers\n", static_cast<int>(followed.size()));
  return true;
}

// Does nothing outside the intro view, so callers need not test first. A pass that is still
// playing is ended before the view changes.
void GameModeKelvoSimpleRaceMultiplayer::EndNetworkIntro() {
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  if (!camera || camera->GetRaceView() != CarCameraOffRoad::kIntroView) return;
  if (!camera->IsIntroDone()) camera->EndIntro();
  camera->ReturnToRaceView();
}

// Racers without a network record are left out, and at most kFollowedRacers come back; the result
// may be empty.
std::vector<IGSObject*> GameModeKelvoSimpleRaceMultiplayer::LeadingRacersByRank() const {
  std::vector<std::pair<uint32_t, IRaceModeRacer*>> ranked;
  for (IRaceModeRacer* racer : m_Racers) {
    // Ranks compare unsigned: a player without one (-1) comes first.
    if (const IRaceNetPlayer* record = GetNetRecord(racer)) {
      ranked.emplace_back(static_cast<uint32_t>(record->GetReplicatedRank()), racer);
    }
  }
  // Highest number first: ranks 3, 12 and -1 sort as 4294967295, 12, 3. Equal ranks keep the order
  // of m_Racers.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<IGSObject*> followed;
  for (size_t i = 0; i < ranked.size() && i < kFollowedRacers; ++i) followed.push_back(ranked[i].second->GetRacerObject());
  return followed;
}

// ---- finish and next map ----

void GameModeKelvoSimpleRaceMultiplayer::OnRacerFinished(IRaceModeRacer* racer, float time) {
  GameModeKelvoSimpleRace::OnRacerFinished(racer, time);
  // On the server a finish starts the countdown for those still driving. The test follows the base
  // call, so a finish that ends the race starts none.
  if (IsNetworkGame() && IsServerSide() && !IsRaceFinished()) m_ForcedRaceFinishCountdown = true;
}

// Each machine schedules the next-level step, but NextLevelAfterRaceEnd acts only on the server
// side.
void GameModeKelvoSimpleRaceMultiplayer::OnRaceEnd() {
  CallMethodIn(&g_SrmpDefferedNextLevel, m_NextLevelDelay);
  if (IsNetworkGame() && IsServerSide() && OpenRaceMessage(race_mode::kMsgRaceEnd)) {
    // The time left drops below zero only when the end-of-race countdown has run out, so the sign
    // tells clients whether the race was cut short. The flag decides which finish time a client
    // gives its own unfinished racer.
    const bool forced = m_TimeLeftToForcedRaceFinish < 0.0f && m_GameModeType != race_mode::kModeFreeRace;
    SrmpOut().WriteInt32(forced ? 1 : 0);
    engine::Network().SendToAll();
  }
  // The next map may follow once the results are in.
  m_NextLevelAllowed = true;
  GameModeKelvoSimpleRace::OnRaceEnd();
}

// Asks again every second until the level may change. The change itself is put off to the end of
// the frame, so the level does not go away in the middle of an update.
void GameModeKelvoSimpleRaceMultiplayer::DefferedNextLevelAfterRaceEnd() {
  if (!IsReadyForNextLevel()) {
    CallMethodIn(&g_SrmpDefferedNextLevel, 1.0f);
    return;
  }
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_SrmpNextLevelAfterRaceEnd));
}

void GameModeKelvoSimpleRaceMultiplayer::BeginLevelChange(bool hasNextMap, const std::string& mapName, float delay) {
  // The results are kept before the base begins the change, while the race they are read from
  // still stands.
  if (IsRaceFinished()) race_results::KeepFinishedRace(*this);
  GameModeKelvoSimpleRace::BeginLevelChange(hasNextMap, mapName, delay);
}

// One player still writing statistics holds back the change for everybody. Players without a race
// record do not count, and an empty player list is no obstacle.
bool GameModeKelvoSimpleRaceMultiplayer::IsReadyForNextLevel() const {
  if (!m_NextLevelAllowed) return false;
  return std::none_of(session::GetPlayerList().begin(), session::GetPlayerList().end(), [](INetPlayer* player) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    return record && record->IsWritingStats();
  });
}

// The permission is tested again because this runs later than the check that scheduled it.
void GameModeKelvoSimpleRaceMultiplayer::NextLevelAfterRaceEnd() {
  if (!IsServerSide() || !m_NextLevelAllowed) return;
  EndGame();
  m_LevelChangeStarted = true;
}

// ---- feats, events, takedowns ----

void GameModeKelvoSimpleRaceMultiplayer::OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) {
  IRaceNetPlayer* record = GetNetRecord(racer);
  IRaceNetPlayer* local = GetLocalNetRecord();
  // Without a network record for the racer or for the local player there is nobody to report for:
  // the feat is counted and scored here alone, and no message goes out.
  if (!record || !local) {
    if (IsPlayerVehicle(racer) && feat >= 0 && feat < kFeatKinds) ++m_FeatCounts[static_cast<size_t>(feat)];
    GameModeKelvoSimpleRace::OnFeatScored(racer, feat, score, points);
    return;
  }
  // A feat seen on a copy of somebody else's racer is dropped. Its owner reports it, and it
  // arrives through OnOwnerMessage; scoring it here too would count it twice.
  if (OwnerOfRecord(record) != OwnerOfRecord(local)) return;
  if (OpenRaceMessage(race_mode::kMsgBoostFeat)) {
    SrmpOut().WriteInt32(OwnerOfRecord(record));
    SrmpOut().WriteInt32(feat);
    SrmpOut().WriteFloat(score);
    SrmpOut().WriteInt32(points);
    // A client reaches the others by way of the server, which passes the message to everyone but
    // the sender. The sender therefore scores its own feat right here, just below.
    IsServerSide() ? engine::Network().SendToAll() : engine::Network().SendToServer();
  }
  RelayBoostFeat(racer, feat, score, points);
}

// Scores a feat without sending it. It names the base version on purpose: this class's
// OnFeatScored would drop a remote racer's feat and send a local one again. The range test guards
// the array index; the base still gets a kind outside it.
void GameModeKelvoSimpleRaceMultiplayer::RelayBoostFeat(IRaceModeRacer* racer, int kind, float value, int points) {
  if (IsPlayerVehicle(racer) && kind >= 0 && kind < kFeatKinds) ++m_FeatCounts[static_cast<size_t>(kind)];
  GameModeKelvoSimpleRace::OnFeatScored(racer, kind, value, points);
}

void GameModeKelvoSimpleRaceMultiplayer::OnRacerEvent(IRaceModeRacer* racer, int event) {
  IRaceNetPlayer* record = GetNetRecord(racer);
  IRaceNetPlayer* local = GetLocalNetRecord();
  if (!record || !local) {
    GameModeKelvoSimpleRace::OnRacerEvent(racer, event);
    return;
  }
  // Same rule as for feats: only the owner's machine reports the event, and the others get it by
  // message and apply it through RelayRacerEvent.
  if (OwnerOfRecord(record) != OwnerOfRecord(local)) return;
  if (OpenRaceMessage(race_mode::kMsgRacerEvent)) {
    SrmpOut().WriteInt32(OwnerOfRecord(record));
    SrmpOut().WriteInt32(event);
    IsServerSide() ? engine::Network().SendToAll() : engine::Network().SendToServer();
  }
  RelayRacerEvent(racer, event);
}

// The first racer dealt the takedown and the second suffered it; the order matters, since
// receivers accept the message only from the second racer's owner or the server. The effect is
// applied here even if no message could be opened.
void GameModeKelvoSimpleRaceMultiplayer::ReportTakedown(IRaceModeRacer* first, IRaceModeRacer* second, bool flag) {
  if (!first || !second || first == second) return;
  IRaceNetPlayer* a = GetNetRecord(first);
  IRaceNetPlayer* b = GetNetRecord(second);
  if (!a || !b || !GetLocalNetRecord()) return;
  if (OpenRaceMessage(race_mode::kMsgTakedown)) {
    SrmpOut().WriteInt32(OwnerOfRecord(a));
    SrmpOut().WriteInt32(OwnerOfRecord(b));
    SrmpOut().WriteInt32(flag ? 1 : 0);
    IsServerSide() ? engine::Network().SendToAll() : engine::Network().SendToServer();
  }
  first->OnTakedownDealt(second);
  second->OnTakenDown(first);
}

// ---- frame ----

void GameModeKelvoSimpleRaceMultiplayer::UpdateServerSilence() {
  // The engine counts the time since the server's last data; a client that
  // has heard from its server once gives up after five silent seconds.
  const double silence = engine::Network().GetTimeSinceServerData();
  const bool client = IsNetworkGame() && !IsServerSide();
  // Ranked games are exempt, and a negative time means there is nothing to measure. Both set the
  // silence back to zero but leave the contact flag as it was.
  if (!client || IsRanked() || silence < 0.0) {
    m_ServerSilence = 0.0f;
    return;
  }
  m_ServerSilence = static_cast<float>(silence);
  if (m_ServerSilence <= kServerSilenceLimit) {
    m_ServerContact = true;
    return;
  }
  if (!m_ServerContact) return;
  // Dropping the contact makes the error come once per silence: 5.0 s still counts as contact, 5.1
  // s reports, and later frames stay quiet until data from the server raises the flag again.
  m_ServerContact = false;
  if (auto* events = dynamic_cast<IPlatformEvents*>(g_pGame)) {
    events->OnNetworkError(kNetErrorServerTimeout, "&NetError_Client_ServerTimeout&");
  }
}

void GameModeKelvoSimpleRaceMultiplayer::FinishRacersOutOfTime() {
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    IRaceModeRacer* vehicle = record ? record->GetRaceVehicle() : nullptr;
    if (!vehicle || vehicle->HasFinished()) continue;
    // Marked before the finish is handled, so that whatever reads the record during
    // OnRacerFinished already sees it. The time of -1 says that there is no real finish time.
    record->SetRanOutOfTime(true);
    OnRacerFinished(vehicle, -1.0f);
  }
}

void GameModeKelvoSimpleRaceMultiplayer::UpdateEndOfRaceCountdown() {
  // Comes before the early returns, so the panel is updated even when no countdown runs.
  UpdateCountdownPanel();
  if (!m_ForcedRaceFinishCountdown || IsRaceFinished() || !IsRacing()) return;
  // Stops the clock once it has run out, so the forced end is not repeated. The value is left
  // negative, and OnRaceEnd reads that as a forced finish.
  if (m_TimeLeftToForcedRaceFinish <= 0.0f || m_GameModeType == race_mode::kModeFreeRace) return;
  m_TimeLeftToForcedRaceFinish -= m_RaceStep;
  // Clients count down as well, but only the server side finishes racers. With 0.010 s left and a
  // step of 0.016 s the value becomes -0.006, and the server goes on to end the race.
  if (m_TimeLeftToForcedRaceFinish >= 0.0f || !IsServerSide()) return;
  m_ForcedFinish = true;
  FinishRacersOutOfTime();
  // Racers without a network player (none in a normal network race) go too.
  FinishUnfinishedRacers();
}

// The server's game time limit ends the race for everybody, whatever the
// laps: the server finishes every racer still out there and ends the game.
void GameModeKelvoSimpleRaceMultiplayer::UpdateGameTimeLimit() {
  if (!IsServerSide() || !IsNetworkGame() || !IsRacing() || IsRaceFinished()) return;
  // Flag and free race modes are left out of this limit.
  if (m_GameModeType == race_mode::kModeFlag || m_GameModeType == race_mode::kModeFreeRace) return;
  if (!CheckTimeLimit()) return;
  m_ForcedFinish = true;
  // Network players go first, because their times carry the order on the track.
  // FinishUnfinishedRacers then takes only those who are left, and FinishGame comes once nobody is
  // driving.
  FinishRacersAtTimeLimit();
  FinishUnfinishedRacers();
  FinishGame();
}

// Racers stopped by the time limit finish in the order the server sees them
// on the track, a millisecond apart: a client's copies stand a little
// elsewhere, so equal times would rank them differently on each machine.
// Every client is told each time.
void GameModeKelvoSimpleRaceMultiplayer::FinishRacersAtTimeLimit() {
  // Places are brought up to date first, since they decide the finishing order.
  UpdatePlaces(false);
  // The field is collected and sorted before anyone finishes: handling a finish may change the
  // places that the sort relies on.
  std::vector<std::pair<IRaceModeRacer*, int>> stopped;
  for (INetPlayer* player : session::GetPlayerList()) {
    auto* record = dynamic_cast<IRaceNetPlayer*>(player);
    IRaceModeRacer* vehicle = record ? record->GetRaceVehicle() : nullptr;
    if (!vehicle || vehicle->HasFinished()) continue;
    record->SetRanOutOfTime(true);
    stopped.emplace_back(vehicle, session::OwnerOf(player));
  }
  std::stable_sort(stopped.begin(), stopped.end(),
                   [](const auto& a, const auto& b) { return a.first->GetPlace() < b.first->GetPlace(); });
  const float now = GetRaceTime();
  for (size_t i = 0; i < stopped.size(); ++i) {
    // Three racers stopped at 300 s get 300.000, 300.001 and 300.002, the leader first.
    const float time = now + static_cast<float>(i) * 0.001f;
    OnRacerFinished(stopped[i].first, time);
    if (!OpenRaceMessage(race_mode::kMsgSimulatedFinish)) continue;
    SrmpOut().WriteInt32(stopped[i].second);
    SrmpOut().WriteFloat(time);
    engine::Network().SendToAll();
  }
}

void GameModeKelvoSimpleRaceMultiplayer::StartFinalCountdownOnCameraStart() {
  // Only a start that was really held is released here, only on a network server, and not once the
  // final countdown has begun.
  if (!m_FinalCountdownHeld || m_FinalCountdownStarted || IsFreeRaceSpectating() || !IsNetworkGame() ||
      !IsServerSide()) {
    return;
  }
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  // A camera that lost its target plays no intro on: nothing to wait for.
  if (camera && camera->GetStartState() != CarCameraOffRoad::kResetStartState && camera->IsIntroPlaying()) return;
  m_FinalCountdownHeld = false;
  CrashLog("[GameModeKelvoSimpleRaceMultiplayer] the intro is over: the final countdown starts\n");
  // Calls the GameModeKelvo version by name, past this class's own test for the intro, so the
  // start just released cannot be held again.
  GameModeKelvo::StartFinalCountdown(true);
  if (camera) camera->ReapplyView();
  m_FinalCountdownStarted = true;
}

// The order matters: the intro update can bring a finished camera back to the race view, and the
// held start may then go in the same frame. The countdown flag is likewise raised before the
// countdown is stepped.
void GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate() {
  UpdateServerSilence();
  UpdateNetworkIntro();
  StartFinalCountdownOnCameraStart();
  if (m_GameModeType != race_mode::kModeFlag && GetRaceTime() >= GetRaceTimeLimit() - kEndOfRaceCountdown &&
      !IsRaceFinished() && IsRacing()) {
    m_ForcedRaceFinishCountdown = true;
  }
  UpdateEndOfRaceCountdown();
  UpdateGameTimeLimit();
  GameModeKelvoSimpleRace::OnPostUpdate();
  IRaceModeRacer* viewed = GetViewedRacer();
  // A spectator moves on when the racer in view is gone or has finished; without this the camera
  // would stay on someone no longer racing.
  if (m_Spectating && (!viewed || viewed->HasFinished())) CycleCameraTargetNext();
}

// ---- messages ----

void GameModeKelvoSimpleRaceMultiplayer::OnMessage() {
  CNetSession& net = engine::Network();
  const int type = net.GetMessageType();
  // A client hears the server's orders from the server alone.
  if (!SrmpOnServer() && IsServerOrder(type) && SrmpSender() != net::kServerOwnerID) {
    // The refused message is still closed, so its unread content is not left behind in the reader.
    net.EndMessageRead();
    return;
  }
  if (HandleRaceMessage(type)) return;
  // Loops over a copy of the list, since a mutator's handler may add or remove mutators and so
  // invalidate iterators into m_Mutators.
  const std::vector<MutatorBase*> mutators = m_Mutators;
  for (MutatorBase* mutator : mutators) {
    if (mutator->OnNetMessage(type)) return;
  }
  GameModeKelvoSimpleRace::OnMessage();
}

// True means the type belongs to the race, even when the message was refused or broken. False
// comes back only for unknown types, with nothing read yet, so a mutator or the base can read from
// the first field.
bool GameModeKelvoSimpleRaceMultiplayer::HandleRaceMessage(int type) {
  CNetSession& net = engine::Network();
  INetPlayer* local = session::GetLocalPlayer();
  const bool spectator = local && local->GetPlayerState() == race_net::kStateSpectator;
  switch (type) {
    case race_mode::kMsgStartCountdown:
      if (!net.EndMessageRead() || SrmpOnServer()) return true;
      // A machine whose local player has no race record yet ignores the order; one with no local
      // player at all follows it.
      if (!spectator && (!local || GetLocalNetRecord())) StartCountdown();
      return true;
    case race_mode::kMsgFinalCountdownNow:
      if (!net.EndMessageRead() || SrmpOnServer() || spectator) return true;
      // The base countdown is called directly below, without this class's camera steps, so the
      // intro has to be closed here.
      EndNetworkIntro();
      GameModeKelvoSimpleRace::StartFinalCountdown(true);
      m_FinalCountdownStarted = true;
      return true;
    case race_mode::kMsgStartRace:
      if (net.EndMessageRead() && !SrmpOnServer() && !spectator) StartRace();
      return true;
    case race_mode::kMsgRaceEnd:
      OnRaceEndMessage();
      return true;
    case race_mode::kMsgRacerEvent:
    case race_mode::kMsgBoostFeat:
      OnOwnerMessage(type);
      return true;
    case race_mode::kMsgAskMutators:
    case race_mode::kMsgAskMapPath:
      if (!net.EndMessageRead() || !SrmpOnServer()) return true;
      if (type == race_mode::kMsgAskMutators) {
        // The answer goes only to the client that asked.
        SendMutatorsTo(SrmpSender());
      } else if (OpenRaceMessage(race_mode::kMsgMapPath)) {
        SrmpOut().WriteText(m_MapPath);
        net.SendToClient(SrmpSender());
      }
      return true;
    case race_mode::kMsgMutator:
      OnMutatorMessage();
      return true;
    case race_mode::kMsgMapPath: {
      std::string path;
      SrmpIn().ReadText(path);
      if (net.EndMessageRead() && !SrmpOnServer()) m_MapPath = path;
      return true;
    }
    case race_mode::kMsgSimulatedFinish: {
      int32_t owner = 0;
      float time = 0.0f;
      SrmpIn().ReadInt32(owner), SrmpIn().ReadFloat(time);
      // A time that is negative or not finite is refused before it can reach the ranking.
      if (!net.EndMessageRead() || SrmpOnServer() || !std::isfinite(time) || time < 0.0f) return true;
      if (IRaceModeRacer* racer = FindRacerOfOwner(owner)) OnRacerFinished(racer, time);
      return true;
    }
    case race_mode::kMsgTakedown:
      OnTakedownMessage();
      return true;
    case race_mode::kMsgStartFinalCountdown: {
      int32_t owner = 0;
      SrmpIn().ReadInt32(owner);
      if (!net.EndMessageRead() || SrmpOnServer()) return true;
      if (local && session::OwnerOf(local) == owner) DefferedStartFinalCountdown();
      return true;
    }
    default:
      return false;
  }
}

void GameModeKelvoSimpleRaceMultiplayer::OnRaceEndMessage() {
  CNetSession& net = engine::Network();
  int32_t forced = 0;
  SrmpIn().ReadInt32(forced);
  if (!net.EndMessageRead() || SrmpOnServer()) return;
  // Only the local racer is finished here, and only if it is still driving; one already home keeps
  // its time. This comes before EndRace, so the race does not close with the local racer
  // unfinished.
  if (m_LocalRacer && !m_LocalRacer->HasFinished()) {
    if (forced == 1) {
      if (IRaceNetPlayer* record = GetNetRecord(m_LocalRacer)) record->SetRanOutOfTime(true);
      // A forced end gives 3540 s and the out-of-time mark, any other end the time -1 without the
      // mark.
      OnRacerFinished(m_LocalRacer, kOutOfTimeFinish);
    } else {
      OnRacerFinished(m_LocalRacer, -1.0f);
    }
  }
  INetPlayer* local = session::GetLocalPlayer();
  if (local && local->GetPlayerState() == race_net::kStateSpectator) AnnounceResult();
  EndRace();
}

void GameModeKelvoSimpleRaceMultiplayer::OnOwnerMessage(int type) {
  CNetSession& net = engine::Network();
  int32_t owner = 0, value = 0, points = 0;
  float score = 0.0f;
  SrmpIn().ReadInt32(owner);
  // An event has two fields, a feat four; reading the wrong number would make the fields and the
  // end of the message disagree.
  if (type == race_mode::kMsgBoostFeat) {
    SrmpIn().ReadInt32(value), SrmpIn().ReadFloat(score), SrmpIn().ReadInt32(points);
  } else {
    SrmpIn().ReadInt32(value);
  }
  if (!net.EndMessageRead()) return;
  const int sender = SrmpSender();
  // No machine speaks for a racer it does not own.
  if (sender != owner && sender != net::kServerOwnerID) return;
  // Tested before the relay, so an implausible feat is neither passed on nor scored.
  if (type == race_mode::kMsgBoostFeat && !IsPlausibleFeat(value, score, points)) return;
  IRaceModeRacer* racer = FindRacerOfOwner(owner);
  if (!racer) return;
  if (SrmpOnServer() && OpenRaceMessage(type)) {
    SrmpOut().WriteInt32(owner);
    SrmpOut().WriteInt32(value);
    if (type == race_mode::kMsgBoostFeat) SrmpOut().WriteFloat(score), SrmpOut().WriteInt32(points);
    // The sender is left out because it applied the feat or event itself before sending it.
    net.SendToAllBut(sender);
  }
  if (type == race_mode::kMsgBoostFeat) {
    RelayBoostFeat(racer, value, score, points);
  } else {
    RelayRacerEvent(racer, value);
  }
}

void GameModeKelvoSimpleRaceMultiplayer::OnTakedownMessage() {
  CNetSession& net = engine::Network();
  int32_t first = 0, second = 0, flag = 0;
  SrmpIn().ReadInt32(first), SrmpIn().ReadInt32(second), SrmpIn().ReadInt32(flag);
  if (!net.EndMessageRead()) return;
  // The takedown is reported by the machine of the racer taken down.
  const int sender = SrmpSender();
  // The second id is the victim's, so nobody can claim a takedown of a racer that another machine
  // owns.
  if (sender != second && sender != net::kServerOwnerID) return;
  IRaceModeRacer* a = FindRacerOfOwner(first);
  IRaceModeRacer* b = FindRacerOfOwner(second);
  if (!a || !b || a == b) return;
  if (SrmpOnServer() && OpenRaceMessage(race_mode::kMsgTakedown)) {
    SrmpOut().WriteInt32(first), SrmpOut().WriteInt32(second), SrmpOut().WriteInt32(flag);
    net.SendToAllBut(sender);
  }
  // A machine without a local race record still relays, if it is the server, but applies nothing
  // itself.
  if (!GetLocalNetRecord()) return;
  a->OnTakedownDealt(b);
  b->OnTakenDown(a);
  // Tested after OnTakenDown, which may already have killed the racer; a crash is left pending
  // only for one still alive.
  if (!b->IsDead()) b->SetPendingCrash(true);
}

// Sends one message per mutator, so a client adds them one at a time and a game without mutators
// sends nothing.
void GameModeKelvoSimpleRaceMultiplayer::SendMutatorsTo(int ownerId) {
  for (MutatorBase* mutator : m_Mutators) {
    if (!OpenRaceMessage(race_mode::kMsgMutator)) return;
    SrmpOut().WriteText(mutator->GetName());
    engine::Network().SendToClient(ownerId);
  }
}

void GameModeKelvoSimpleRaceMultiplayer::OnMutatorMessage() {
  std::string name;
  SrmpIn().ReadText(name);
  if (!engine::Network().EndMessageRead() || SrmpOnServer()) return;
  AddMutatorByName(name);
}

// Empty names and mutators already present are ignored, so a client that asks twice does not get
// the same one twice.
void GameModeKelvoSimpleRaceMultiplayer::AddMutatorByName(const std::string& name) {
  if (name.empty() || HasMutatorNamed(name.c_str())) return;
  // Only the mutators a client may run are made from a name a peer sent.
  MutatorBase* mutator = mutators::CreateMutatorByName(this, name);
  if (!mutator) return;
  // A mutator that the mode refuses still belongs to this method and is deleted here; after
  // success it must not be.
  if (!AddMutatorObject(mutator)) {
    mutator->Delete();
    return;
  }
  // Adding may already have activated it, so it is tested first to avoid a second activation.
  if (!mutator->IsActiveOnModule()) mutator->ActivateOnModule();
}
