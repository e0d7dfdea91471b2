// The network free race. Lap reports reach the server from the machine of
// the player they name only; a client's word for another player's lap is
// not taken.
#include "race/Menus/KelvoMenu.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"

#include <algorithm>

#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeModule.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDIntroCutScene.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFreeRace.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "race/HUD/Widgets/Status/HUDTimer.h"
#include "games/GameEngine/EngineServices.h"
#include "race/GameModes/TimeLeftPanel.h"

CRTTIGameScript<GameModeKelvoFreeRaceMultiplayer> GameModeKelvoFreeRaceMultiplayer::s_RTTI(
    "GameModeKelvoFreeRaceMultiplayer", GameModeKelvoFreeRaceMultiplayer::kClassId,
    &GameModeKelvoFreeRaceMultiplayer::RegisterFields, &GameModeKelvoSimpleRaceMultiplayer::s_RTTI);

void GameModeKelvoFreeRaceMultiplayer::RegisterFields() {
  RTTIFields<GameModeKelvoFreeRaceMultiplayer> f(s_RTTI);
  // The flag is marked for replication, so clients receive the value the server works out in
  // StartRace.
  f.Value<CRTTIFieldBool>(&GameModeKelvoFreeRaceMultiplayer::m_RespawnOnFinish, "m_RespawnOnFinish",
                          "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
}

namespace {
using FreeRace = GameModeKelvoFreeRaceMultiplayer;
// These objects let CallMethodIn run the methods after a delay. AnnounceResult cancels them by the
// same name strings, so a renamed method has to be changed in both places.
const CRTTIVoidMethod g_FreeRaceDefferedStartRace(&FreeRace::s_RTTI, "DefferedStartRace",
                                                  &ScriptMethod<FreeRace, &FreeRace::DefferedStartRace>);
const CRTTIVoidMethod g_FreeRaceShowResultsOnLapEnd(&FreeRace::s_RTTI, "ShowResultsOnLapEnd",
                                                    &ScriptMethod<FreeRace, &FreeRace::ShowResultsOnLapEnd>);
const CRTTIVoidMethod g_FreeRaceSpawnCarOnStart(&FreeRace::s_RTTI, "SpawnCarOnStart",
                                                &ScriptMethod<FreeRace, &FreeRace::SpawnCarOnStart>);

// Start value for the search for the field's best lap, large enough that a real lap replaces it in
// std::min.
constexpr float kFieldWithoutLaps = 1e14f;
// Lower scores rank first, so a missing racer sorts behind those with a lap.
constexpr float kNoRacerScore = 1e17f;
// Once the time is up the limit is moved this far out, so that UpdateTimeLimit does not fire again
// on the next frame.
constexpr float kTimeLimitReached = 1e10f;
// The server drops a lap report that arrives within this many seconds of the lap's start.
constexpr float kShortestLap = 5.0f;
constexpr int kActionRestartLap = 6;
// The camera shows the lap's end from outside while the lap results come up.
constexpr int kLapEndView = 14;
constexpr int kActionJoinRace = 11;

CNetMessageWriter& FreeOut() { return engine::Network().GetMessageWriter(); }
bool FreeOnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }
}  // namespace

GameModeKelvoFreeRaceMultiplayer::GameModeKelvoFreeRaceMultiplayer() {
  CrashLog("GameModeKelvoFreeRaceMultiplayer Created!\n");
  m_GameModeType = race_mode::kModeFreeRace;
  m_TimeLeftPanel = false;
  UseOwnResultScreen(g_KelvoMenuScreenIds._UI_NET_RESULT_FREE_RACE, true);
  // Each lap's end shows the running results of the whole field.
  m_ScreenIds[1] = g_KelvoMenuScreenIds._UI_NET_RESULT_TWELVE_ROWS;
  SetTimeCaptions("&HUD_DragTimer_Label_LapTime&", GetReplayTimeCaption());
}

void GameModeKelvoFreeRaceMultiplayer::OnCreate() {
  GameModeKelvoSimpleRaceMultiplayer::OnCreate();
  // The host runs the minutes its game was set up with; a client learns the
  // server's from its answer to the state request.
  const IRaceModeRaceInfo* race = FreeOnServer() ? GetSelectedRaceDetails() : nullptr;
  const int chosen = race ? race->GetFreeRaceMinutes() : 0;
  // The minutes chosen for the game win if above zero, then the settings, then 8. With 8 minutes
  // the limit is 8 * 60 = 480 seconds. A client has no race details here and uses its settings
  // until the server's answer replaces them.
  const int minutes = chosen > 0 ? chosen : (g_pSettings ? g_pSettings->m_FreeRaceMinutes : 8);
  m_TimeLimit = static_cast<float>(minutes * 60);
  m_TimeOver = false;
}

void GameModeKelvoFreeRaceMultiplayer::StartPreparing() {
  GameModeKelvoSimpleRaceMultiplayer::StartPreparing();
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDIntroCutScene* intro = hud ? hud->GetIntroCutScene() : nullptr) intro->Hide();
  // The answer, kMsgFreeRaceState, brings the time limit and, if the server's race is already
  // under way, leads to Join.
  if (IsNetworkGame() && !IsServerSide() && OpenRaceMessage(race_mode::kMsgAskFreeRaceState)) {
    engine::Network().SendToServer();
  }
}

// ---- laps ----

void GameModeKelvoFreeRaceMultiplayer::TellServer(int type) {
  // The host writes straight into the server's own records, so only a client has anything to
  // report.
  if (!IsNetworkGame() || IsServerSide()) return;
  IRaceNetPlayer* local = GetLocalNetRecord();
  if (!local || !OpenRaceMessage(type)) return;
  // The message names the player but holds no time. OnLapMessage compares this owner with the
  // sender and measures the lap on the server's clock.
  FreeOut().WriteInt32(OwnerOfRecord(local));
  engine::Network().SendToServer();
}

// Takes one of three ways: the next lap of a player already in the race, the entry of a player
// whose own countdown has run out, or the common start through the base class. Only the last two
// reach the lap bookkeeping at the end.
void GameModeKelvoFreeRaceMultiplayer::StartRace() {
  if (m_WaitingForLapStart) {
    StartNextLap();
    return;
  }
  // The join step in OnPostUpdate leaves this state behind, so finding it here marks a player who
  // starts apart from the rest of the field.
  if (m_RaceState == race_mode::kFinalCountdownInProgress) m_Joining = true;
  // Read before SetLoopsToFinish(1) at the end of the method, so it reflects the loop count the
  // race came in with.
  m_RespawnOnFinish = m_LoopsToFinish == 1;
  if (m_Joining) {
    NotifyMutators(&MutatorBase::OnRaceStart);
    SetRaceState(race_mode::kRunning);
    ReportRaceEntered();
    OnRaceStart();
    ResetDistanceStatistics();
  } else {
    GameModeKelvoSimpleRaceMultiplayer::StartRace();
  }
  if (IRaceNetPlayer* local = GetLocalNetRecord()) {
    local->SetLastLapStartTime(GetRaceTime());
    TellServer(race_mode::kMsgLapStarted);
    if (m_Joining) {
      // A player who joins starts without a best lap, on this machine and on the server alike, so
      // an earlier time cannot rank it.
      local->SetBestTime(race_net::kNoBestLap);
      TellServer(race_mode::kMsgResetBestLap);
    }
  }
  SetLoopsToFinish(1);
}

void GameModeKelvoFreeRaceMultiplayer::StartNextLap() {
  IRaceNetPlayer* local = GetLocalNetRecord();
  // Without a car m_WaitingForLapStart stays set, so a later StartRace comes back here.
  if (!local || !local->GetRaceVehicle()) return;
  m_WaitingForLapStart = false;
  // Has to be true again before the race runs on: OnReplicatePrepare and OnReplicateResolve hold
  // back the server's running state while it is false.
  m_FinalCountdownStarted = true;
  SetRaceState(race_mode::kRunning);
  // The race clock runs on between laps and only the lap's start moves. Starting at 130 and
  // crossing the line at 192 gives a lap of 62 seconds.
  local->SetLastLapStartTime(GetRaceTime());
  TellServer(race_mode::kMsgLapStarted);
}

// Times the local player's lap, then begins the lap's end: controls frozen, outside camera, and a
// second later the return to the start and the results. EndLapResults closes that phase.
void GameModeKelvoFreeRaceMultiplayer::OnRacerLap(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerLap(racer);
  IRaceNetPlayer* record = GetNetRecord(racer);
  IRaceNetPlayer* local = GetLocalNetRecord();
  // Every machine times only its own player's laps.
  if (!record || !local || OwnerOfRecord(record) != OwnerOfRecord(local)) return;
  // A lap completed after the limit is not recorded, but the lap-end steps below still run for it.
  if (IsRacing() && GetRaceTime() < m_TimeLimit) {
    const float lap = GetRaceTime() - record->GetLastLapStartTime();
    if (lap < record->GetBestTime()) {
      if (IsPlayerVehicle(racer)) m_NewBestLap = true;
      record->SetBestTime(lap);
    }
    // Moved only after the lap has been worked out from the old value.
    record->SetLastLapStartTime(GetRaceTime());
    TellServer(race_mode::kMsgLapCompleted);
  }
  // The second's delay leaves the end of the lap in view. AnnounceResult cancels both calls if the
  // race ends meanwhile.
  CallMethodIn(&g_FreeRaceSpawnCarOnStart, 1.0f);
  CallMethodIn(&g_FreeRaceShowResultsOnLapEnd, 1.0f);
  if (CarCameraOffRoad* camera = GetOwnRaceCamera(false)) camera->SetView(kLapEndView);
  if (m_LocalRacer) m_LocalRacer->SetControlsFrozen(true);
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (auto* rumble = module ? dynamic_cast<ForceFeedbackManagerBase*>(module->GetForceFeedbackManager()) : nullptr) {
    rumble->Pause(race_mode::kRumbleLapEnd);
  }
  // While set, the lap clock and the restart hint stay hidden and the player is not counted as
  // being in the lobby.
  m_LapEnd = true;
  IRaceStatistics* statistics = GetStatistics();
  if (statistics && IsPlayerVehicle(racer)) {
    // The statistic is kept in hundredths of a second: a best lap of 62.34 is stored as 6234.
    statistics->SetMapStatistic(GetMapName(), race_mode::kModeFreeRace, "BEST_TIME", record->GetBestTime() * 100.0f);
  }
}

void GameModeKelvoFreeRaceMultiplayer::SpawnCarOnStart() {
  IRaceNetPlayer* local = GetLocalNetRecord();
  IRaceModeRacer* vehicle = local ? local->GetRaceVehicle() : nullptr;
  if (!vehicle) return;
  if (IRaceModeController* controller = vehicle->GetController()) controller->ResetController();
  vehicle->Respawn(race_mode::kRespawnReset, false, false);
  // The car waits at the start with its controls frozen until EndLapResults releases them, since
  // the results are about to cover the screen.
  vehicle->SetControlsFrozen(true);
}

void GameModeKelvoFreeRaceMultiplayer::ShowResultsOnLapEnd() {
  // Set before either way of showing is tried, because EndLapResults hides the level's in-game
  // screen only when this flag is set.
  m_LapResultsShown = true;
  IGameModeModule* module = GetLevelModule();
  if (module && module->ShowInGameScreen(GetResultsScreenId())) return;
  // A level module that keeps no in-game screens of the mode's own shows
  // the results as its in-game screen.
  if (auto* level = dynamic_cast<BrimelModule*>(GetLevel())) level->ShowInGameUi(GetResultsScreenId(), false, false);
}

void GameModeKelvoFreeRaceMultiplayer::EndLapResults() {
  if (!m_StartSpawningEnabled) return;
  if (IGameModeModule* module = GetLevelModule()) module->CloseInGameScreen();
  if (auto* level = dynamic_cast<BrimelModule*>(GetLevel()); level && m_LapResultsShown) level->HideInGameUi(false, false);
  m_LapResultsShown = false;
  m_LapEnd = false;
  if (m_LocalRacer) {
    // Cleared so that a replicated running state cannot cut short the countdown that starts below.
    m_FinalCountdownStarted = false;
    // Sends the next StartRace to StartNextLap. Without it the countdown state set below would be
    // taken for a join, and the player's best lap would be wiped.
    m_WaitingForLapStart = true;
    SetRaceState(race_mode::kFinalCountdownInProgress);
    m_LocalRacer->SetControlsFrozen(false);
  }
  RestartLapCountdown();
  INetPlayer* local = session::GetLocalPlayer();
  if (local && IsRacing()) local->SetPlayerState(race_net::kStateRacing);
}

// ---- input ----

void GameModeKelvoFreeRaceMultiplayer::RestartLap() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* rumble = module ? dynamic_cast<ForceFeedbackManagerBase*>(module->GetForceFeedbackManager()) : nullptr;
  // A lap end in progress puts the player back at the start anyway.
  if (rumble && (rumble->GetPauseMask() & race_mode::kRumbleLapEnd)) return;
  IRaceNetPlayer* local = GetLocalNetRecord();
  IRaceModeRacer* vehicle = local ? local->GetRaceVehicle() : nullptr;
  // A dead car or one out of the race is not brought back by the restart key.
  if (!vehicle || vehicle->IsDead() || vehicle->IsOutOfRace()) return;
  if (IRaceModeController* controller = vehicle->GetController()) controller->ResetController();
  vehicle->Respawn(race_mode::kRespawnReset, false, false);
  m_FinalCountdownStarted = false;
  // As after the lap results, this keeps the best lap: StartRace then starts another lap and does
  // not treat the player as a newcomer.
  m_WaitingForLapStart = true;
  SetRaceState(race_mode::kFinalCountdownInProgress);
  RestartLapCountdown();
}

bool GameModeKelvoFreeRaceMultiplayer::IsLocalPlayerRiding() const {
  // A lap that ended long ago is a finished ride.
  return IsRacing() && GetLocalNetRecord() && !(m_LocalRacer && m_LocalRacer->GetFinishTime() > 16.0f);
}

// Every rider races its own laps: the clock is the lap's, not the race's.
void GameModeKelvoFreeRaceMultiplayer::UpdateLapClock(HUDManagerKelvo* hud) {
  HUDKelvoDragTimer* clock = hud->GetDragTimer();
  if (!clock || (g_pGame && g_pGame->IsGameInEditor())) return;
  const IRaceNetPlayer* local = GetLocalNetRecord();
  // The clock also stays hidden from the finish line to the end of the lap results, when no lap is
  // being timed.
  if (!IsLocalPlayerRiding() || m_LapEnd || !local) {
    clock->Hide();
    return;
  }
  clock->SetCaption("&HUD_DragTimer_Label_LapTime&");
  // With a race time of 130 and a lap begun at 75 the clock shows 55 seconds.
  clock->SetTime(GetRaceTime() - local->GetLastLapStartTime());
  clock->ShowComponent();
}

void GameModeKelvoFreeRaceMultiplayer::UpdateTimeLeftPanel(HUDManagerKelvo* hud) {
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  if (!IsLocalPlayerRiding()) {
    time_left_panel::Hide(hud);
    return;
  }
  time_left_panel::Show(hud);
  time_left_panel::SetTime(hud, GetRemainingTime(), true);
}

void GameModeKelvoFreeRaceMultiplayer::RestartLapCountdown() {
  HUDManagerKelvo* hud = GetHUDManager();
  HUDTimer* timer = hud ? hud->GetTimer() : nullptr;
  if (!timer) return;
  // Stopped first, so that a countdown still running from an earlier restart begins anew.
  timer->StopCountdown();
  timer->ShowShortCountdown();
}

void GameModeKelvoFreeRaceMultiplayer::OnInputAction(int action, float value) {
  // Tested ahead of the base class and not passed on, so while racing a press of this action only
  // restarts the lap. The value has to be above zero, which leaves out the release.
  if (value > 0.0f && action == kActionRestartLap && IsRacing()) {
    RestartLap();
    return;
  }
  // Before the race the join action is handled here, while other actions and releases go to the
  // base class as usual.
  const bool waiting = m_RaceState == race_mode::kIdle || m_RaceState == race_mode::kPreparing;
  if (!waiting) {
    GameModeKelvoSimpleRaceMultiplayer::OnInputAction(action, value);
    return;
  }
  if (action != kActionJoinRace || value <= 0.0f) {
    GameModeKelvoSimpleRaceMultiplayer::OnInputAction(action, value);
    return;
  }
  IRaceNetPlayer* local = GetLocalNetRecord();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // The press is used up without effect while there is no car to ride or a menu is open.
  if (!local || !local->GetRaceVehicle() || (module && module->IsMenuShown())) return;
  SetRaceState(race_mode::kPreparing);
  NotifyOnPreparingEnd();
}

// ---- joining ----

void GameModeKelvoFreeRaceMultiplayer::Join() {
  m_Joining = true;
  IRaceNetPlayer* local = GetLocalNetRecord();
  if (local && local->GetRaceVehicle()) {
    // The frame's join step starts this player's own countdown.
    m_JoinPending = true;
    SetRaceState(race_mode::kPreparing);
    NotifyOnPreparingEnd();
    NotifyOnCountdownEnd();
    return;
  }
  // No car has been assigned yet, so the join is tried again in a tenth of a second.
  // DefferedStartRace calls Join, which schedules itself anew until the car is there.
  CallMethodIn(&g_FreeRaceDefferedStartRace, 0.1f);
}

void GameModeKelvoFreeRaceMultiplayer::DefferedStartRace() {
  // Ends the retries once the race state has moved on by another way; joining again would put a
  // running player back to preparing.
  if (m_RaceState == race_mode::kIdle || m_RaceState == race_mode::kPreparing) Join();
}

// ---- ranking ----

float GameModeKelvoFreeRaceMultiplayer::GetRacerModeScore(IRaceModeRacer* racer) const {
  if (!racer) return kNoRacerScore;
  const IRaceNetPlayer* record = GetNetRecord(racer);
  // A racer without a net record ranks like one who has not completed a lap.
  return record ? record->GetBestTime() : race_net::kNoBestLap;
}

bool GameModeKelvoFreeRaceMultiplayer::RanksBeforeInFreeRace(IRaceModeRacer* a, IRaceModeRacer* b) const {
  const float bestA = GetRacerModeScore(a);
  const float bestB = GetRacerModeScore(b);
  // The exact comparison works because kNoBestLap is assigned, not calculated. With no laps on
  // either side the one further along the track leads; otherwise the shorter time does, so 61.2
  // ranks before 63.0.
  if (bestA == race_net::kNoBestLap && bestB == race_net::kNoBestLap) return GetRacerProgress(a) > GetRacerProgress(b);
  return bestA < bestB;
}

void GameModeKelvoFreeRaceMultiplayer::UpdatePlaces(bool reset) {
  (void)reset;
  // Places stay as they were while the local racer is dead or another mode is the current one.
  if (CurrentRaceMode() != this || (m_LocalRacer && m_LocalRacer->IsDead())) return;
  std::vector<IRaceModeRacer*> order = m_Racers;
  std::stable_sort(order.begin(), order.end(),
                   [this](IRaceModeRacer* a, IRaceModeRacer* b) { return RanksBeforeInFreeRace(a, b); });
  // Places count from zero and are not shared: racers with equal laps keep their list order and
  // take consecutive places.
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetPlace(static_cast<int>(i));
  OnPlacesUpdated();
}

void GameModeKelvoFreeRaceMultiplayer::AssignSpawnerByIndex(IRaceModeRacer* racer, int index) {
  (void)index;
  // Whatever index is asked for, each racer gets spawner 0, so laps begin at the same point.
  // ShowRacer switches racer collisions off, which lets cars stand there together.
  GameModeKelvoSimpleRaceMultiplayer::AssignSpawnerByIndex(racer, 0);
}

// The other players ride through this one's lap as ghosts.
void GameModeKelvoFreeRaceMultiplayer::ShowRacer(IRaceModeRacer* racer) {
  if (!racer) return;
  racer->SetRacerCollisions(false);
  racer->ClearLapTimer();
  if (!IsPlayerVehicle(racer)) {
    racer->ShowGhostSkin();
    racer->SetGhostMark(true);
  }
  // A racer who appears in mid-race has its lap counted from now; otherwise its first lap would
  // include race time from before it came.
  if (IRaceNetPlayer* record = GetNetRecord(racer)) record->SetLastLapStartTime(GetRaceTime());
}

void GameModeKelvoFreeRaceMultiplayer::SetRacerDriver(int driver, IRaceModeRacer* racer) {
  GameModeKelvoSimpleRaceMultiplayer::SetRacerDriver(driver, racer);
  if (!racer || IsPlayerVehicle(racer)) return;
  // A marked ghost keeps its look against any skin; the new rider's own
  // dress goes on first, then the ghost over it.
  racer->SetGhostMark(false);
  racer->ShowGhostSkin();
  racer->SetGhostMark(true);
}

void GameModeKelvoFreeRaceMultiplayer::AfterLocalFinish() {
  if (m_LocalRacer) {
    UploadRaceStatistic(2);
    if (m_Preparation) UploadRaceStatistic(1);
  }
  GameModeKelvoSimpleRaceMultiplayer::AfterLocalFinish();
}

bool GameModeKelvoFreeRaceMultiplayer::IsLocalNetPlayerInLobby() const {
  // A player reading the lap results is still in the race, so the pause between laps must not
  // count as the lobby.
  return GameModeKelvoSimpleRaceMultiplayer::IsLocalNetPlayerInLobby() && !m_LapResultsShown && !m_LapEnd;
}

void GameModeKelvoFreeRaceMultiplayer::AnnounceResult() {
  // Must come first: a lap that ended within the last second still has calls pending, which would
  // bring the lap results up or respawn the car after the final result.
  for (const char* method : {"ShowResultsOnLapEnd", "SpawnCarOnStart", "DefferedStartRace"}) StopMethod(method);
  m_LapResultsShown = false;
  m_LapEnd = false;
  if (IGameModeModule* module = GetLevelModule()) module->CloseInGameScreen();
  GameModeKelvoSimpleRaceMultiplayer::AnnounceResult();
}

// ---- frame ----

void GameModeKelvoFreeRaceMultiplayer::UpdateTimeLimit() {
  if (GetRaceTime() <= m_TimeLimit) return;
  // This makes the block run once, as the race time does not reach the new limit.
  m_TimeLimit = kTimeLimitReached;
  m_TimeOver = true;
  // Finishing a racer may change m_Racers, so the loop works on a copy.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    if (!racer->HasFinished()) OnRacerFinished(racer, -1.0f);
  }
  // Clients finish their racers above but leave the ending to the server, and m_ServerEndSent
  // keeps it from being ordered twice.
  if (IsServerSide() && !IsRaceFinished() && !m_ServerEndSent) {
    m_ServerEndSent = true;
    EndRace();
  }
}

void GameModeKelvoFreeRaceMultiplayer::OnPostUpdate() {
  GameModeKelvoSimpleRaceMultiplayer::OnPostUpdate();
  // The field's best lap is searched for once a second and not each frame; the HUD shows the
  // stored value in between.
  m_SecondTimer -= GetTimeDelta();
  if (m_SecondTimer <= 0.0f) {
    m_SecondTimer = 1.0f;
    m_FieldBestLap = kFieldWithoutLaps;
    for (IRaceModeRacer* racer : m_Racers) {
      if (const IRaceNetPlayer* record = GetNetRecord(racer)) {
        m_FieldBestLap = std::min(m_FieldBestLap, record->GetBestTime());
      }
    }
  }
  UpdateTimeLimit();
  // Every lap is timed from its own start, so the splits follow each racer
  // whatever the others do.
  if (IsRacing()) {
    const float raceTime = GetRaceTime();
    for (IRaceModeRacer* racer : m_Racers) racer->UpdateSplitTimes(raceTime);
  }
  // The hint names the key that restarts the lap while one can be ridden.
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDKelvoHints* hints = hud ? hud->GetHints() : nullptr) {
    hints->SetHintActive(kHudHintFreeRace, IsRacing() && m_LocalRacer && !m_LapEnd);
  }
  IRaceNetPlayer* local = GetLocalNetRecord();
  // This is the join step that Join asks for through m_JoinPending. It waits for the player's car
  // and runs on clients only.
  if (IsNetworkGame() && !IsServerSide() && !m_FinalCountdownStarted && m_JoinPending && local &&
      local->GetRaceVehicle()) {
    if (IRaceModeController* controller = local->GetRaceVehicle()->GetController()) controller->ResetController();
    NotifyOnPreparingEnd();
    // Naming the class calls GameModeKelvo's own version directly and passes over overrides in the
    // classes between.
    GameModeKelvo::StartFinalCountdown(false);
    // Clearing the request and marking the countdown as started keep the step from running again
    // on the next frame.
    m_JoinPending = false;
    m_FinalCountdownStarted = true;
    // StartRace looks for this state to take the joining way when the countdown is over.
    SetRaceState(race_mode::kFinalCountdownInProgress);
    // A player who came in while the others rode never saw the race's own
    // countdown show the HUD; its own countdown runs there, and its "GO"
    // starts this player's race.
    if (HUDManagerKelvo* shown = GetHUDManager()) shown->ShowHud();
    RestartLapCountdown();
  }
}

// ---- the free race's HUD ----

void GameModeKelvoFreeRaceMultiplayer::OnRacerAdded(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerAdded(racer);
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDKelvoFRTimes* table = hud ? hud->GetFRTimes() : nullptr) table->AddRacer(racer);
}

void GameModeKelvoFreeRaceMultiplayer::OnRacerRemoved(IRaceModeRacer* racer) {
  GameModeKelvoSimpleRaceMultiplayer::OnRacerRemoved(racer);
  HUDManagerKelvo* hud = GetHUDManager();
  if (HUDKelvoFRTimes* table = hud ? hud->GetFRTimes() : nullptr) table->RemoveRacer(racer);
}

void GameModeKelvoFreeRaceMultiplayer::OnRacerSplitTime(IRaceModeRacer* racer, int mark, float best, float time) {
  (void)mark;
  // Only the rider at this machine sees its splits, and only against a lap
  // that reached the point.
  if (!IsPlayerVehicle(racer) || best <= 0.0f) return;
  HUDManagerKelvo* hud = GetHUDManager();
  // A negative difference means ahead: 30.2 seconds against a best of 31.0 shows -0.8.
  if (HUDKelvoLapSplitTime* split = hud ? hud->GetLapSplitTime() : nullptr) split->ShowSplit(time - best);
}

void GameModeKelvoFreeRaceMultiplayer::UpdateHUD() {
  GameModeKelvoSimpleRaceMultiplayer::UpdateHUD();
  HUDManagerKelvo* hud = GetHUDManager();
  if (!hud) return;
  // Comes after the base class's refresh so that the lap indicator is hidden last.
  HideLapIndicator();
  UpdateLapClock(hud);
  UpdateTimeLeftPanel(hud);
  HUDKelvoFRTimes* table = hud->GetFRTimes();
  HUDKelvoFreeRace* panel = hud->GetFreeRace();
  // The clock and the time panel above decide for themselves whether to hide, so they are updated
  // before this early return.
  if (!IsRacing()) {
    if (table) table->Hide();
    if (panel) panel->Hide();
    return;
  }
  // The best laps stand for the whole race: the field's under the clock,
  // the viewed rider's own and its place beside them.
  if (table) {
    table->Update(GetTimeDelta());
    table->ShowTable();
  }
  if (panel) {
    if (!panel->IsVisible()) panel->Show();
    panel->SetBestLap(m_FieldBestLap);
    panel->UpdateOwnLap(hud->GetRank());
  }
}

// ---- messages and replication ----

void GameModeKelvoFreeRaceMultiplayer::OnMessage() {
  CNetSession& net = engine::Network();
  const int type = net.GetMessageType();
  switch (type) {
    case race_mode::kMsgLapStarted:
    case race_mode::kMsgResetBestLap:
    case race_mode::kMsgLapCompleted:
      OnLapMessage(type);
      return;
    case race_mode::kMsgAskFreeRaceState:
      // Only the server answers, and the request carries nothing beyond its type.
      if (!net.EndMessageRead() || !FreeOnServer()) return;
      if (OpenRaceMessage(race_mode::kMsgFreeRaceState)) {
        FreeOut().WriteInt32(m_RaceState);
        // The limit travels in whole minutes, 480 seconds as 8. Even after the time is up, 1e10 /
        // 60 is about 167 million and fits the 32 bits.
        FreeOut().WriteInt32(static_cast<int32_t>(m_TimeLimit / 60.0f));
        net.SendToClient(net.GetMessageSender());
      }
      return;
    case race_mode::kMsgFreeRaceState: {
      int32_t state = 0, minutes = 0;
      // The order of the two reads has to match the writes in the request's answer: state first,
      // then minutes.
      net.GetMessageReader().ReadInt32(state), net.GetMessageReader().ReadInt32(minutes);
      const bool fromServer = !FreeOnServer() && net.GetMessageSender() == net::kServerOwnerID;
      if (!net.EndMessageRead() || !fromServer) return;
      m_TimeLimit = static_cast<float>(minutes) * 60.0f;
      // Joins only when the server's race is between its countdown and its finish. A client
      // already past kFinalCountdown is left alone, since joining would take it back to preparing.
      if (state >= race_mode::kFinalCountdown && state <= race_mode::kFinishing &&
          m_RaceState <= race_mode::kFinalCountdown) {
        Join();
      }
      return;
    }
    default:
      GameModeKelvoSimpleRaceMultiplayer::OnMessage();
  }
}

// Keeps the server's copy of a client's lap times. The report says only what happened, and the
// server takes the times from its own race clock.
void GameModeKelvoFreeRaceMultiplayer::OnLapMessage(int type) {
  CNetSession& net = engine::Network();
  int32_t owner = 0;
  net.GetMessageReader().ReadInt32(owner);
  // A machine reports its own player's laps only.
  if (!net.EndMessageRead() || !FreeOnServer() || owner != net.GetMessageSender()) return;
  auto* record = dynamic_cast<IRaceNetPlayer*>(session::FindNetPlayerByOwnerID(owner));
  if (!record) return;
  const float now = GetRaceTime();
  if (type == race_mode::kMsgLapStarted) {
    record->SetLastLapStartTime(now);
  } else if (type == race_mode::kMsgResetBestLap) {
    record->SetBestTime(race_net::kNoBestLap);
    // The lap start moves along with the reset, so the first lap after joining is measured from
    // here.
    record->SetLastLapStartTime(now);
  } else if (IsRacing() && now < m_TimeLimit) {
    const float lap = now - record->GetLastLapStartTime();
    // The lap start is left alone when a report is dropped. With a start at 100, a report at 103
    // is ignored and one at 162 still gives a lap of 62.
    if (lap <= kShortestLap) return;
    // The smaller time stays, so a slower lap moves the lap start but not the best.
    record->SetBestTime(std::min(record->GetBestTime(), lap));
    record->SetLastLapStartTime(now);
  }
}

void GameModeKelvoFreeRaceMultiplayer::OnReplicatePrepare() {
  GameModeKelvoSimpleRaceMultiplayer::OnReplicatePrepare();
  const bool client = IsNetworkGame() && !IsServerSide();
  // Before this player's own countdown has begun, a running state from the server is replaced by
  // the countdown state, which OnReplicateResolve then reads as no change.
  if (client && !m_FinalCountdownStarted &&
      (m_ReplicatedRaceState == race_mode::kRunning || m_ReplicatedRaceState == race_mode::kFinishing)) {
    m_ReplicatedRaceState = race_mode::kFinalCountdownInProgress;
  }
}

void GameModeKelvoFreeRaceMultiplayer::OnReplicateResolve() {
  // Calls the GameMode version by name, so the resolve steps of classes between do not set the
  // race state first.
  GameMode::OnReplicateResolve();
  int state = m_ReplicatedRaceState;
  // A joining player's own countdown is its own business.
  if (state == race_mode::kFinalCountdownInProgress) state = m_RaceState;
  // Holds a client back until its own countdown is over. If the server runs while this player
  // still counts down, running becomes the countdown state again, equals m_RaceState, and nothing
  // is set.
  const bool ownCountdownPending = !m_FinalCountdownStarted || m_RaceState == race_mode::kFinalCountdownInProgress;
  if (ownCountdownPending && (state == race_mode::kRunning || state == race_mode::kFinishing)) {
    state = race_mode::kFinalCountdownInProgress;
  }
  // Once the player rides, the server's state passes unchanged: running matches and does nothing,
  // while finishing is taken over.
  if (state != m_RaceState) SetRaceState(state);
}
