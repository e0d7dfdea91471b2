// The race's state machine: preparation, countdowns, start, the race clock
// and the restart.
#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "race/Game/RaceResultsReport.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Status/HUDTimer.h"
#include "race/HUD/Widgets/Popups/HUDIntroCutScene.h"
#include "ui/Widgets/UIData.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Cameras/CamerasManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/Track/Sound/SoundtrackManager.h"

namespace {
// The fade's real-time step never jumps further than this.
constexpr float kMaxFadeStep = 0.1f;
// The boost-feat manager ticks at this rate.
constexpr float kFeatTickPeriod = 1.0f / 15.0f;
// Sound group of the race's own sounds.
constexpr int kRaceSoundGroup = 6;
}  // namespace

void GameModeKelvo::PlayRaceSound(const char* name) { PlaySound2D(name, false, 1.0f, 0.0f, 0.0f, kRaceSoundGroup); }

void GameModeKelvo::SetRaceState(int state) {
  if (state == m_RaceState) return;
  // One line a change: a run's log tells how its race went through the start.
  // The start and the end of the racing are what a terminal follows.
  const bool stage = state == race_mode::kRunning || state == race_mode::kFinished;
  (stage ? CrashLogStage : CrashLog)("Race state %s -> %s at %.2f s\n", race_mode::RaceStateName(m_RaceState),
                                     race_mode::RaceStateName(state), engine::Tools().GetTime());
  const bool wasPreparing = m_RaceState == race_mode::kPreparing;
  const bool wasCountingDown = IsCountingDown();
  m_RaceState = state;
  m_ReplicatedRaceState = static_cast<uint8_t>(state);
  if (state == race_mode::kCountdown && IsNetworkGame()) {
    CopyRankingPoints();
    LeaveLobbyForRace();
  }
  if (state == race_mode::kFinished) {
    OnRaceEnd();
    race_results::KeepFinishedRace(*this);
  }
  if (wasCountingDown == IsCountingDown() && wasPreparing == (state == race_mode::kPreparing)) return;
  const bool frozen = IsBeforeStart();
  if (IsNetworkGame()) {
    if (m_LocalRacer) m_LocalRacer->SetControlsFrozen(frozen);
    return;
  }
  for (IRaceModeRacer* racer : m_Racers) racer->SetControlsFrozen(frozen);
}

void GameModeKelvo::CopyRankingPoints() {
  IRaceNetPlayer* record = GetLocalNetRecord();
  const IRaceStatistics* statistics = GetStatistics();
  if (record && statistics) record->SetRankingPoints(statistics->GetStatistic("RANKING_POINTS"));
}

void GameModeKelvo::StartPreparing() {
  m_CountdownStarted = false;
  m_Preparation = true;
  SetRaceState(race_mode::kPreparing);
  HideTutorialWindow();
  // An offer left from the last race does not hang over the new one.
  HideSessionMessage(false);
  for (IRaceModeRacer* racer : m_Racers) racer->Respawn(race_mode::kRespawnReset, false, false);
  if (!IsNetworkGame() && AutoEndsPreparing()) NotifyOnPreparingEnd();
}

void GameModeKelvo::NotifyOnPreparingEnd() {
  if (m_RaceState != race_mode::kPreparing) return;
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    hud->UpdateSpeedometer();
    // The opening panel belongs to the preparation, server and client alike.
    if (HUDIntroCutScene* intro = hud->GetIntroCutScene()) intro->Hide();
  }
  // The menu's music ends with the preparation; the race's starts with it.
  if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->Stop();
  ActivateMutators();
  NotifyMutators(&MutatorBase::OnPreparingEnd);
  // A client waits for the server's word.
  if (IsNetworkGame() && !IsServerSide()) return;
  if (IsNetworkGame()) {
    if (!AreClientsReady()) {
      if (!m_CheckClientsRunning) CallScriptMethodEvery("CheckClients", 0.5f);
      m_CheckClientsRunning = true;
      return;
    }
    StopMethod("CheckClients");
    m_CheckClientsRunning = false;
    if (WaitsForLobbyCountdown()) {
      // The lobby counts down first; the host's start follows its end.
      StopMethod("StartLobbyCountdown");
      ScheduleMethod("StartLobbyCountdown", kLobbyCountdownDelay);
      return;
    }
    if (OpenRaceMessage(race_mode::kMsgStartCountdown)) engine::Network().SendToAll();
  }
  INetPlayer* local = session::GetLocalPlayer();
  auto* record = dynamic_cast<IRaceNetPlayer*>(local);
  if (record && local->GetPlayerState() == race_net::kStateWaiting && record->HasSelectedVehicle()) {
    local->SetPlayerState(race_net::kStateRacing);
  }
  StartCountdown();
}

bool GameModeKelvo::WaitsForLobbyCountdown() const {
  // A server without a player of its own has no lobby to count down in.
  const IRaceNetPlayer* local = GetLocalNetRecord();
  return local && !local->StartsRaceAtOnce() && !m_StartForced;
}

namespace {
// A race that opens (not one a restart left waiting) shows its panel over
// the countdown, filled from the race being played. Before it the HUD is
// hidden and a level's intro film holds the clock the panel's schedule
// runs on.
void ShowIntroPanel(HUDManagerKelvo& hud, IModuleRaceInfo* race) {
  HUDIntroCutScene* intro = hud.GetIntroCutScene();
  if (!intro) return;
  UIDataRTTIObject data(dynamic_cast<CRTTIObject*>(race));
  intro->ShowComponent(&data);
}
}  // namespace

void GameModeKelvo::StartCountdown() {
  m_CountdownStarted = true;
  StopMethod("CheckClients");
  m_CheckClientsRunning = false;
  SetRaceState(race_mode::kCountdown);
  HideTutorialWindow();
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    hud->ShowHud();
    hud->ResetComponents();
    if (!IsNetworkGame() && !m_Restarted) ShowIntroPanel(*hud, GetSelectedRace());
  }
  UpdatePlaces(false);
  NotifyOnCountdownEnd();
}

void GameModeKelvo::NotifyOnCountdownEnd() {
  NotifyMutators(&MutatorBase::OnCountdownEnd);
  if (!IsNetworkGame()) {
    IRaceReplay* replay = GetReplay();
    if (replay && replay->GetReplayMode() != 2) replay->StartRecording(m_LocalReplayTime);
    if (!m_Restarted) {
      // The first race of the level waits for the mode's tutorial card; the
      // fade that follows it starts the final countdown.
      ShowTutorialPreCountdownInfo();
      return;
    }
  }
  if (!IsNetworkGame() || IsServerSide()) StartFinalCountdown(true);
}

void GameModeKelvo::StartFinalCountdown(bool showCountdownHud) {
  if (IsNetworkGame() && IsServerSide() && m_DeferredStart) {
    NetStartFinalCountdown(showCountdownHud);
    return;
  }
  m_ResetPlayerDamage = true;
  SetRaceState(race_mode::kFinalCountdown);
  INetPlayer* local = session::GetLocalPlayer();
  auto* record = dynamic_cast<IRaceNetPlayer*>(local);
  if (record && record->HasSelectedVehicle() && local->GetPlayerState() != race_net::kStateSpectator) {
    local->SetPlayerState(race_net::kStateRacing);
  }
  // The countdown's "GO" starts the race from here on.
  if (showCountdownHud) {
    HUDManagerKelvo* hud = GetHUDManager();
    if (HUDTimer* timer = hud ? hud->GetTimer() : nullptr) timer->StartCountdown();
  }
  for (IRaceModeRacer* racer : m_Racers) racer->SetControlsEnabled(true);
  if (IRaceRegionSounds* sounds = GetRegionSounds(true)) sounds->StartRegionSounds();
  if (IsNetworkGame()) RebuildPlayerNameLabels();
}

IRaceRegionSounds* GameModeKelvo::GetRegionSounds(bool find) {
  // Kept by id: the level may take the manager with it.
  const bool alive = m_RegionSoundsObject && engine::ObjectManager().FindObjectByID(m_RegionSoundsId) == m_RegionSoundsObject;
  if (!alive) m_RegionSoundsObject = nullptr;
  if (!m_RegionSoundsObject && find) {
    m_RegionSoundsObject = FindLiveObjectOfClass("RegionSoundsManager");
    // The race keeps a manager of its own when the level brought none.
    CRTTI* record = m_RegionSoundsObject ? nullptr : FindGameClass("RegionSoundsManager");
    if (record) m_RegionSoundsObject = CreateObject(record, true, nullptr);
    m_RegionSoundsId = m_RegionSoundsObject ? m_RegionSoundsObject->GetID() : 0;
  }
  return dynamic_cast<IRaceRegionSounds*>(m_RegionSoundsObject);
}

void GameModeKelvo::StartRace() {
  // The countdown's "GO" and the level's start action may both ask (a race
  // loaded from a save made in its countdown too: the save carries both); a
  // second one would zero the running race's clock.
  if (!IsNetworkGame() && m_RaceState >= race_mode::kRunning) return;
  if (IsNetworkGame() && IsServerSide()) {
    if (m_RaceState != race_mode::kFinalCountdown) return;
    if (OpenRaceMessage(race_mode::kMsgStartRace)) engine::Network().SendToAll();
  }
  NotifyMutators(&MutatorBase::OnRaceStart);
  if (auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager)) {
    achievements->OnRaceStart();
  }
  if (!IsNetworkGame() || IsServerSide()) {
    SetRaceState(race_mode::kRunning);
    // The time limit is the race's: the lobby and the countdowns before the
    // start take nothing from it (the game's clock started with the level).
    if (IsNetworkGame()) {
      m_GameStartTime = Now();
      m_TimeLimitStart = Now();
    }
    m_AccumulatedRaceTime = 0.0f;
    m_LocalReplayTime = 0.0f;
    m_UnscaledRaceTime = 0.0f;
  }
  OnRaceStart();
  // The rank shows the grid place at once, and its sound waits from here.
  if (HUDManagerKelvo* hud = GetHUDManager()) hud->UpdateRank(true);
  if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->SetState(SoundtrackManager::kInGame);
  ResetDistanceStatistics();
  // The developer's route follows the player from the start line.
  if (g_pKelvoGame) g_pKelvoGame->StartRouteRecording();
}

void GameModeKelvo::OnRaceStart() {
  // Whatever showed the start, the race is ridden through the race camera.
  CamerasManagerKelvo::ShowRaceCamera();
  m_AllFinishedCheck = false;
  m_ResultsShown = false;
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    if (HUDScreen* first = hud->GetFirstHUDScreen()) first->ResetShake();
  }
  for (IRaceModeRacer* racer : m_Racers) racer->OnRaceStart();
  if (IRaceExperienceBadges* badges = GetExperienceBadges()) {
    badges->OnBadgesRaceStart();
    m_ExperienceManagerId = dynamic_cast<IGSObject*>(badges)->GetID();
  }
  m_FeatPointsTotal = 0;
  if (m_AIManager) m_AIManager->StartAI();
  if (m_FeatManager) m_FeatManager->StartFeats();
}

void GameModeKelvo::PlayCommentatorStartSound() {
  PlayRaceSound(m_CommentatorGetReady ? "commentator_get_ready.wav" : "commentator_start_ready.wav");
}

void GameModeKelvo::PlayStartRaceHorns() { PlayRaceSound("start_race_horns.wav"); }

void GameModeKelvo::OnFrame() {
  GameMode::OnFrame();
  if (!m_Spectating && m_FeatManager) {
    m_FeatTickAccumulator += GetTimeDelta();
    while (m_FeatTickAccumulator >= kFeatTickPeriod) {
      m_FeatTickAccumulator -= kFeatTickPeriod;
      m_FeatManager->Tick();
    }
  }
  if (IsRacing()) UpdateExperienceBadges();
  TickAchievements();
  if (m_Spectating) UpdateSpectatorBlackScreen();
  UpdateHUD();
  UpdateReplaySpeedControl();
  UpdateReplayPlayback();
}

void GameModeKelvo::TickAchievements() {
  // Progress is looked at once a second of the race, its finish included.
  if (m_RaceState < race_mode::kRunning || m_RaceState > race_mode::kFinished) return;
  auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager);
  if (!achievements) return;
  m_AchievementTickAccumulator += GetTimeDelta();
  while (m_AchievementTickAccumulator >= 1.0f) {
    m_AchievementTickAccumulator -= 1.0f;
    achievements->OnRaceSecond();
  }
}

void GameModeKelvo::UpdateExperienceBadges() {
  if (m_ExperienceManagerId == 0) return;
  // Found by id each frame: the manager goes when another profile loads.
  IGSObject* manager = engine::ObjectManager().FindObjectByID(m_ExperienceManagerId);
  if (auto* badges = dynamic_cast<IRaceExperienceBadges*>(manager)) {
    badges->UpdateBadges(GetTimeDelta());
  } else {
    m_ExperienceManagerId = 0;
  }
}

void GameModeKelvo::OnPostUpdate() {
  const float delta = GetTimeDelta();
  UpdateBoostScreenEffects(std::max(delta, 0.0f));
  MeasurePhysicsTimeDifference(delta);
  m_RaceStep = 0.0f;
  // Behind the pause menu the race level sleeps and its clock stands.
  const ILevel* level = GetLevel();
  const bool asleep = level && !level->IsActive();
  if (!asleep && (m_RaceState == 3 || IsRacing())) {
    // A single-player race keeps to the time its quads were simulated for.
    m_RaceStep = std::max(IsNetworkGame() ? delta : delta + m_PhysicsTimeDifference, 0.0f);
    m_AccumulatedRaceTime += m_RaceStep;
    m_UnscaledRaceTime += delta;
    if (!m_LocalRacer || !m_LocalRacer->HasFinished()) m_LocalReplayTime += m_RaceStep;
  }
  if (m_CardWasVisible || m_TutorialPause) UpdateScreenFade(std::min(delta, kMaxFadeStep));
  UpdateDistanceStatistics();
  ShowPendingAchievement();
  if (IsNetworkGame()) UpdatePlayerNameFx();
  if (IsRacing() && m_AIManager) m_AIManager->UpdateAI();
  if (IRaceRegionSounds* sounds = GetRegionSounds(false)) sounds->UpdateRegionSounds();
  if (m_AllFinishedCheck && IsFinishing() && (!IsNetworkGame() || IsServerSide())) {
    const bool allFinished =
        std::all_of(m_Racers.begin(), m_Racers.end(), [](IRaceModeRacer* racer) { return racer->HasFinished(); });
    if (allFinished) EndRace();
  }
}

void GameModeKelvo::MeasurePhysicsTimeDifference(float delta) {
  const IOdeManagerBind* physics = OdeManagerBind();
  const double now = physics && physics->IsStepping() ? physics->GetPhysicsTime() : -1.0;
  m_PhysicsTimeDifference = 0.0f;
  if (m_LastPhysicsTime < 0.0 || now < 0.0) {
    m_PhysicsLag = 0.0f;
  } else {
    // Physics runs whole steps, so it trails the frames by up to one step;
    // only what goes beyond that is a real difference between the clocks.
    m_PhysicsLag += delta - static_cast<float>(now - m_LastPhysicsTime);
    const float step = physics->GetStepTime();
    const float excess = m_PhysicsLag > step ? m_PhysicsLag - step : (m_PhysicsLag < -step ? m_PhysicsLag + step : 0.0f);
    m_PhysicsTimeDifference = -excess;
    m_PhysicsLag -= excess;
  }
  m_LastPhysicsTime = now;
}

void GameModeKelvo::ResetRaceClocks() {
  if (m_FeatManager) m_FeatManager->ResetFeats();
  m_AccumulatedRaceTime = 0.0f;
  m_UnscaledRaceTime = 0.0f;
  m_LocalReplayTime = 0.0f;
  m_RaceStartTime = 0.0f;
  m_RaceFinishTime = 0.0f;
  m_RaceEndTime = 0.0f;
  m_FeatTickAccumulator = 0.0f;
  m_AchievementTickAccumulator = 0.0f;
  for (IRaceModeRacer* racer : m_Racers) racer->SetFinishedMark(false);
  PlaceCameraAboveStart();
}

void GameModeKelvo::PlaceCameraAboveStart() {
  // Until it has a racer, the race is seen from above the start.
  CarCameraOffRoad* camera = GetOwnRaceCamera(false);
  const Spawner* spawner = m_Spawners.empty() ? nullptr : m_Spawners.front();
  if (!camera || !spawner) return;
  const vec3 up = spawner->GetUpVector();
  camera->FromForwardUpPos(spawner->GetForwardVector(), up, spawner->GetWorldPosition() + up * kCameraHeightAboveStart);
}

void GameModeKelvo::ResetForRestart() {
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    if (HUDTimer* timer = hud->GetTimer()) timer->StopCountdown();
    if (HUDKelvoHints* hints = hud->GetHints()) hints->Hide();
    if (HUDIntroCutScene* intro = hud->GetIntroCutScene()) intro->Hide();
    hud->DisableHud(false);
  }
  if (IRaceRegionSounds* sounds = GetRegionSounds(true)) sounds->StopRegionSounds();
  if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->Stop();
  m_ResetPlayerDamage = false;
  if (m_Restarted) return;
  m_Spectating = false;
  m_ExcludedFromBestTimes = false;
  m_RaceEntryReported = false;
  m_FeatQueue.clear();
  NotifyMutators(&MutatorBase::OnRestart);
  for (IRaceModeRacer* racer : m_Racers) {
    racer->SetScore(0.0f);
    racer->ClearLapTimer();
    racer->SetFinishedMark(false);
    racer->SetTimeSimulated(false);
    racer->SetFinishTime(0.0f);
    racer->SetRespawnCount(0);
    racer->OnRaceReset();
  }
  m_Preparation = true;
  m_Restarted = true;
  m_RaceEnded = false;
  m_ForcedFinish = false;
  for (const char* method : {"FadeOutAndStartReplayPlayback", "StopReplayRecording", "NotifyOnPreparingEnd",
                             "PlayCommentatorStartSound", "PlayStartRaceHorns", "SimulateAITimes"}) {
    StopMethod(method);
  }
  m_FadePending = false;
  ResetDistanceStatistics();
  if (m_AIManager) m_AIManager->ResetAI();
  if (m_PathManager) m_PathManager->ResetPath();
  for (IRaceModeRacer* racer : m_Racers) {
    if (IRaceModeController* controller = racer->GetController()) controller->ResetController();
  }
  m_TutorialPause = false;
  m_FinalCountdownByFade = false;
  m_CommentatorFeats.clear();
  m_CommentatorGetReady = true;
}
