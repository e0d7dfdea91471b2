// The race mode's registration, creation, initialisation and destruction,
// its mutator list and its save chunk.
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCarServiceFaces.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoIndicators.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Track/Sound/SoundtrackManager.h"

CRTTIGameScript<GameModeKelvo> GameModeKelvo::s_RTTI("GameModeKelvo", GameModeKelvo::kClassId,
                                                     &GameModeKelvo::RegisterFields, &GameMode::s_RTTI);

void GameModeKelvo::RegisterFields() {
  RTTIFields<GameModeKelvo> f(s_RTTI);
  constexpr const char* kReplicate = "f:S_REPLICATE;";
  f.Value<CRTTIFieldUChar>(&GameModeKelvo::m_ReplicatedRaceState, "m_ReplicatedRaceState", kReplicate);
  f.Value<CRTTIFieldFloat>(&GameModeKelvo::m_AccumulatedRaceTime, "m_AccumulatedRaceTime", kReplicate);
  f.Value<CRTTIFieldFloat>(&GameModeKelvo::m_RaceStartTime, "m_RaceStartTime", kReplicate);
  f.Value<CRTTIFieldFloat>(&GameModeKelvo::m_RaceFinishTime, "m_RaceFinishTime", kReplicate);
  f.Value<CRTTIFieldFloat>(&GameModeKelvo::m_RaceEndTime, "m_RaceEndTime", kReplicate);
  f.Value<CRTTIFieldInt>(&GameModeKelvo::m_LoopsToFinish, "m_LoopsToFinish", kReplicate);
  f.Value<CRTTIFieldInt>(&GameModeKelvo::m_ReplicatedPingProbingTimeLeft, "m_ReplicatedPingProbingTimeLeft",
                         kReplicate);
  f.Value<CRTTIFieldUInt64>(&GameModeKelvo::m_ReplicatedMaplistFlags, "m_ReplicatedMaplistFlags", kReplicate);
}

namespace {
template <void (GameModeKelvo::*Method)()>
CRTTIVoidMethod KelvoMethod(const char* name) {
  return CRTTIVoidMethod(&GameModeKelvo::s_RTTI, name, &ScriptMethod<GameModeKelvo, Method>);
}

void GameModeKelvoNothing(CRTTIObject*) {}

// The most laps any mode sets (the eliminator runs until one racer is left).
constexpr int kMaxSavedLoops = 99;
}  // namespace

const CRTTIVoidMethod g_KelvoProcessFeatQueue = KelvoMethod<&GameModeKelvo::ProcessFeatQueue>("ProcessFeatQueue");
const CRTTIVoidMethod g_KelvoStartCountdown = KelvoMethod<&GameModeKelvo::StartCountdown>("StartCountdown");
const CRTTIVoidMethod g_KelvoHideBoostfeatEffect =
    KelvoMethod<&GameModeKelvo::HideBoostfeatEffect>("HideBoostfeatEffect");
const CRTTIVoidMethod g_KelvoShowTutorialPre =
    KelvoMethod<&GameModeKelvo::ShowTutorialPreCountdownInfo>("ShowTutorialPreCountdownInfo");
const CRTTIVoidMethod g_KelvoSimulateAITimes = KelvoMethod<&GameModeKelvo::SimulateAITimes>("SimulateAITimes");
const CRTTIVoidMethod g_KelvoNotifyOnCountdownEnd =
    KelvoMethod<&GameModeKelvo::NotifyOnCountdownEnd>("NotifyOnCountdownEnd");
const CRTTIVoidMethod g_KelvoNotifyOnPreparingEnd =
    KelvoMethod<&GameModeKelvo::NotifyOnPreparingEnd>("NotifyOnPreparingEnd");
const CRTTIVoidMethod g_KelvoFadeOutAndStartReplay =
    KelvoMethod<&GameModeKelvo::FadeOutAndStartReplayPlayback>("FadeOutAndStartReplayPlayback");
const CRTTIVoidMethod g_KelvoStartReplayPlayback =
    KelvoMethod<&GameModeKelvo::StartReplayPlayback>("StartReplayPlayback");
const CRTTIVoidMethod g_KelvoStopReplayRecording =
    KelvoMethod<&GameModeKelvo::StopReplayRecording>("StopReplayRecording");
const CRTTIVoidMethod g_KelvoUpdateRespawns = KelvoMethod<&GameModeKelvo::UpdateRespawns>("UpdateRespawns");
const CRTTIVoidMethod g_KelvoUpdatePlacesNoReset =
    KelvoMethod<&GameModeKelvo::UpdatePlacesNoReset>("UpdatePlacesNoReset");
const CRTTIVoidMethod g_KelvoPlayBoostfeatSound =
    KelvoMethod<&GameModeKelvo::PlayBoostfeatSound>("PlayBoostfeatSound");
const CRTTIVoidMethod g_KelvoOnActionTutorialOk =
    KelvoMethod<&GameModeKelvo::OnActionTutorialOk>("OnActionTutorialOk");
const CRTTIVoidMethod g_KelvoPlayCommentatorStart =
    KelvoMethod<&GameModeKelvo::PlayCommentatorStartSound>("PlayCommentatorStartSound");
const CRTTIVoidMethod g_KelvoPlayStartRaceHorns =
    KelvoMethod<&GameModeKelvo::PlayStartRaceHorns>("PlayStartRaceHorns");
// Network lobby and ping methods run only in network races; a single-player
// race has nothing for them to do.
const CRTTIVoidMethod g_KelvoCheckPing = KelvoMethod<&GameModeKelvo::CheckPing>("CheckPing");
const CRTTIVoidMethod g_KelvoUpdateClientsList = KelvoMethod<&GameModeKelvo::UpdateClientsList>("UpdateClientsList");
const CRTTIVoidMethod g_KelvoStartLobbyCountdown =
    KelvoMethod<&GameModeKelvo::StartLobbyCountdown>("StartLobbyCountdown");
const CRTTIVoidMethod g_KelvoCheckClients = KelvoMethod<&GameModeKelvo::CheckClients>("CheckClients");
const CRTTIVoidMethod g_KelvoCheckControllerConnection(&GameModeKelvo::s_RTTI, "CheckControllerConnection",
                                                       &GameModeKelvoNothing);
const CRTTIVoidMethod g_KelvoDefferedNextLevel(&GameModeKelvo::s_RTTI, "DefferedNextLevelAfterRaceEnd",
                                               &GameModeKelvoNothing);

namespace {
// Each engine instance of the process (a server and its in-process clients)
// runs its own race.
std::map<const CNetSession*, GameModeKelvo*>& RaceModesByInstance() {
  static auto* modes = new std::map<const CNetSession*, GameModeKelvo*>;
  return *modes;
}

// The racers ask for their mode many times a step, nearly always from the
// same instance: the last answer stands until the table changes.
struct LastRaceMode {
  const CNetSession* instance = nullptr;
  GameModeKelvo* mode = nullptr;
};
// Plain data, set up before any code runs and with nothing to tear down.
constinit LastRaceMode g_LastRaceMode{};
LastRaceMode& LastAnswer() { return g_LastRaceMode; }

void SetRaceMode(const CNetSession* instance, GameModeKelvo* mode) {
  RaceModesByInstance()[instance] = mode;
  LastAnswer() = LastRaceMode{};
}

void ForgetRaceMode(const GameModeKelvo* mode) {
  std::erase_if(RaceModesByInstance(), [mode](const auto& entry) { return entry.second == mode; });
  LastAnswer() = LastRaceMode{};
}

constexpr const char* kRaceStateNames[] = {"IDLE",    "PREPARING", "COUNTDOWN", "FINAL_COUNTDOWN_RACE_IN_PROGRESS",
                                           "FINAL COUNTDOWN", "RUNNING", "FINISHING", "FINISHED"};
// Classes of the level's zones, in the order the mode keeps their lists.
constexpr const char* kZoneClasses[] = {"HillCollider", "LandingField", "NoAutoPressure", "RaceCarSpecialParamsZone",
                                        "NoFallZone"};
}  // namespace

GameModeKelvo* CurrentRaceMode() {
  const CNetSession* instance = &engine::Network();
  LastRaceMode& last = LastAnswer();
  if (last.instance == instance) return last.mode;
  const auto& modes = RaceModesByInstance();
  const auto found = modes.find(instance);
  last = LastRaceMode{instance, found == modes.end() ? nullptr : found->second};
  return last.mode;
}

namespace race_mode {
const char* RaceStateName(int state) {
  return state >= 0 && state < static_cast<int>(std::size(kRaceStateNames)) ? kRaceStateNames[state] : "???";
}
}  // namespace race_mode

GameModeKelvo::RaceClasses& GameModeKelvo::DefaultRaceClasses() {
  static RaceClasses classes;
  return classes;
}

GameModeKelvo::GameModeKelvo() {
  m_Zones.resize(std::size(kZoneClasses));
  // A race's players carry the racer's setup and race record.
  GetClasses().player = race_car_net::kNetPlayerClassName;
}

GameModeKelvo::~GameModeKelvo() { ForgetRaceMode(this); }

void GameModeKelvo::OnCreate() {
  GameMode::OnCreate();
  if (g_pGameInputController) g_pGameInputController->AddListener(this);
  // Unlike the generic mode, a race goes into saves with its level.
  SetMarks(SaveMarks::kSaveable);
  m_TutorialPause = false;
  m_FinalCountdownByFade = false;
  m_CardWasVisible = false;
  m_FadeFrozen = false;
  CallMethodEvery(&g_KelvoUpdateRespawns, 0.1f, 0.1f);
  CallMethodEvery(&g_KelvoUpdatePlacesNoReset, 0.1f, 0.1f);
  CreatePathManager();
  // No race mode uses the evolution scale.
  if (HUDManagerKelvo* hud = GetHUDManager()) {
    if (HUDEvoIndicator* evo = hud->GetEvoIndicator()) evo->Hide();
  }
  // A mode made active with its level hears no separate activation notice.
  if (IsActiveOnModule()) StartModuleWork();
}

void GameModeKelvo::OnActivateOnModule() {
  GameMode::OnActivateOnModule();
  StartModuleWork();
}

void GameModeKelvo::StartModuleWork() {
  RegisterFrameHandler(0x2000000);
  // Scheduled afresh, so that an activation never runs it twice over.
  DisableCallMethod(&g_KelvoUpdateClientsList);
  CallMethodEvery(&g_KelvoUpdateClientsList, 2.0f, 2.0f);
  RegisterKeyRequest();
  RegisterJoyButtonRequest();
  RegisterJoyAxisRequest();
}

void GameModeKelvo::OnDeactivateOnModule() {
  GameMode::OnDeactivateOnModule();
  UnregisterFrameHandler();
  DisableCallMethod(&g_KelvoUpdateClientsList);
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
  UnregisterJoyAxisRequest();
}

std::unique_ptr<NetObjectManager> GameModeKelvo::CreateNetObjectManager(int slotCount) {
  return std::make_unique<NetObjectManagerKelvo>(slotCount, this, FindGameClass(GetClasses().pooledPawn.c_str()));
}

void GameModeKelvo::InitGameMode() {
  if (m_InitialisedRace) return;
  SetRaceMode(&engine::Network(), this);
  if (IsNetworkGame()) {
    GameMode::InitGameMode();
  } else {
    BindLevelModule();
    CreateObserver();
  }
  ReadTutorialTable();
  m_FeatManagerObject = dynamic_cast<IGSObject*>(CreateAuxiliary(m_RaceClasses.featManager));
  m_FeatManager = dynamic_cast<IRaceBoostFeatManager*>(m_FeatManagerObject);
  if (m_FeatManager) m_FeatManager->RegisterListener(this);
  ReadRespawnSettings();
  LoadRoadMap();
  LoadTrails();
  CollectZones();
  CollectSpawners();
  CollectParkingSpots();
  // The AI manager comes first: it builds the opponents' vehicles.
  if (!IsNetworkGame()) {
    m_AIManagerObject = dynamic_cast<IGSObject*>(CreateAuxiliary(m_RaceClasses.aiManager));
    m_AIManager = dynamic_cast<IRaceAIManager*>(m_AIManagerObject);
    if (m_AIManager) m_AIManager->SetUpFromRace(dynamic_cast<IGSObject*>(GetSelectedRace()));
  }
  InitVehicles();
  if (!IsNetworkGame()) {
    IModuleRaceInfo* race = GetSelectedRace();
    const auto& names = race ? race->GetMutators() : std::vector<std::string>{};
    if (std::find(names.begin(), names.end(), "NoCollisions") != names.end()) {
      for (IRaceModeRacer* racer : m_Racers) {
        if (!IsPlayerVehicle(racer)) racer->SetRacerCollisions(false);
      }
    }
  }
  m_NoPressureManagerObject = dynamic_cast<IGSObject*>(CreateAuxiliary("NoPressureSensorsManager"));
  m_BoostMadness = HasMutatorNamed("BoostMadness");
  m_InitialisedRace = true;
}

void GameModeKelvo::CollectZones() {
  ILevel* level = GetLevel();
  for (size_t i = 0; i < std::size(kZoneClasses); ++i) {
    m_Zones[i].clear();
    CRTTI* record = FindGameClass(kZoneClasses[i]);
    if (!level || !record) continue;
    m_Zones[i] = level->GetObjectsOfClass(record);
  }
}

void GameModeKelvo::OnDestroy() {
  if (g_pGameInputController) g_pGameInputController->RemoveListener(this);
  if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->Stop();
  // Managers the engine already deleted are forgotten, not called.
  if (!IsAuxiliaryLive(m_FeatManagerObject)) m_FeatManager = nullptr;
  if (!IsAuxiliaryLive(m_PathManagerObject)) m_PathManager = nullptr;
  if (!IsAuxiliaryLive(m_AIManagerObject)) m_AIManager = nullptr;
  const std::vector<MutatorBase*> mutators = m_Mutators;
  RemoveAllMutators();
  for (MutatorBase* mutator : mutators) engine::ObjectManager().DeleteObject(mutator);
  if (m_FeatManager) m_FeatManager->UnregisterListener(this);
  // Racers the level already took with it are dropped without a word.
  const auto gone = [this](IRaceModeRacer* racer) {
    const auto found = m_RacerObjects.find(racer);
    if (found == m_RacerObjects.end()) return true;
    const auto [object, id] = found->second;
    return engine::ObjectManager().FindObjectByID(id) != object;
  };
  std::erase_if(m_Racers, gone);
  std::erase_if(m_AllRacers, gone);
  if (m_LocalRacer && gone(m_LocalRacer)) m_LocalRacer = nullptr;
  RemoveAllRacers();
  RemovePlayerNameLabels();
  ReleaseRoadMap();
  UnregisterFrameHandler();
  UnregisterKeyRequest();
  UnregisterJoyButtonRequest();
  UnregisterJoyAxisRequest();
  GameMode::OnDestroy();
  m_FeatManager = nullptr;
  m_PathManager = nullptr;
  m_AIManager = nullptr;
  m_NoPressureManagerObject = nullptr;
  m_ScreenFade = 1.0f;
  ForgetRaceMode(this);
}

IGSObject* GameModeKelvo::GetNoPressureSensorsManager() const {
  return IsAuxiliaryLive(m_NoPressureManagerObject) ? m_NoPressureManagerObject : nullptr;
}

IGSObject* GameModeKelvo::FindOrCreate(const std::string& className) {
  if (IGSObject* found = FindLiveObjectOfClass(className.c_str())) return found;
  return dynamic_cast<IGSObject*>(CreateAuxiliary(className));
}

IModuleRaceInfo* GameModeKelvo::GetSelectedRace() const {
  IModuleRaceSource* source = GetModuleRaceSource();
  return source ? source->GetRaceInfo() : nullptr;
}

IRaceModeRaceInfo* GameModeKelvo::GetSelectedRaceDetails() const {
  return dynamic_cast<IRaceModeRaceInfo*>(GetSelectedRace());
}

IRaceStatistics* GameModeKelvo::GetStatistics() const {
  return dynamic_cast<IRaceStatistics*>(g_KelvoManagers.statisticsManager);
}

IRaceReplay* GameModeKelvo::GetReplay() const {
  return dynamic_cast<IRaceReplay*>(FindLiveObjectOfClass(m_RaceClasses.replay.c_str()));
}

IControlObject* GameModeKelvo::GetPlayerVehicle() const {
  return m_LocalRacer ? m_LocalRacer->GetRacerBody() : nullptr;
}

std::string GameModeKelvo::GetStatisticsMapName() const {
  if (IsNetworkGame()) return GetMapName();
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  return details ? details->GetRaceName() : std::string();
}

int GameModeKelvo::GetStatisticsModeByte() const {
  if (IsNetworkGame()) return GetGameModeType();
  IModuleRaceInfo* race = GetSelectedRace();
  return race ? race->GetGameMode() : GetGameModeType();
}

// ---- mutators ----

void GameModeKelvo::AddMutator(IGSObject* mutator) { AddMutatorObject(dynamic_cast<MutatorBase*>(mutator)); }

bool GameModeKelvo::AddMutatorObject(MutatorBase* mutator) {
  if (!mutator || IndexOfMutator(mutator) >= 0) return false;
  if (dynamic_cast<MutatorForceFPP*>(mutator)) m_ForceFPP = true;
  m_Mutators.push_back(mutator);
  // A race of an event ends on the event's standings.
  if (dynamic_cast<MutatorEvent*>(mutator) && m_GameModeType == 0) {
    const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
    UseOwnResultScreen(IsNetworkGame() ? ids._UI_NET_RESULT_EVENT : ids._UI_RESULT_EVENT, true);
  }
  mutator->OnAttached();
  return true;
}

void GameModeKelvo::RemoveMutator(MutatorBase* mutator) {
  const int index = IndexOfMutator(mutator);
  if (index < 0) return;
  mutator->OnDetached();
  m_Mutators[static_cast<size_t>(index)] = m_Mutators.back();
  m_Mutators.pop_back();
}

void GameModeKelvo::RemoveAllMutators() {
  for (MutatorBase* mutator : m_Mutators) mutator->OnDetached();
  m_Mutators.clear();
}

void GameModeKelvo::ActivateMutators() {
  for (MutatorBase* mutator : m_Mutators) {
    if (!mutator->IsActiveOnModule()) mutator->ActivateOnModule();
  }
}

bool GameModeKelvo::HasMutatorNamed(const char* name) const {
  if (!name) return false;
  return std::any_of(m_Mutators.begin(), m_Mutators.end(),
                     [name](const MutatorBase* mutator) { return mutator->GetName() == name; });
}

int GameModeKelvo::IndexOfMutator(const MutatorBase* mutator) const {
  const auto found = std::find(m_Mutators.begin(), m_Mutators.end(), mutator);
  return found == m_Mutators.end() ? -1 : static_cast<int>(found - m_Mutators.begin());
}

void GameModeKelvo::NotifyMutators(void (MutatorBase::*hook)()) {
  // A hook may change the list; the copy keeps the walk sound.
  const std::vector<MutatorBase*> mutators = m_Mutators;
  for (MutatorBase* mutator : mutators) (mutator->*hook)();
}

std::string GameModeKelvo::BuildMutatorKey() const {
  if (m_Mutators.empty()) return "None";
  std::vector<std::string> names;
  for (const MutatorBase* mutator : m_Mutators) names.push_back(mutator->GetName());
  std::sort(names.begin(), names.end());
  std::string key;
  for (const std::string& name : names) key += "M_" + name;
  return key;
}

// ---- save chunk ----

void GameModeKelvo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  WriteSavedRace(chunk);
}

void GameModeKelvo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  SavedRace race;
  // Saves made before the race's own block end with the fields.
  if (chunk.GetChunk()->DataRemaining() > 0 && !ReadSavedRace(chunk, race)) race = SavedRace{};
  // A level loaded again has made its own race mode with its racers; the
  // save's record goes to that one, and the copy the load made leaves.
  GameModeKelvo* target = CurrentRaceMode();
  if (!target || target == this || target->GetLevel() != GetLevel() || !target->m_InitialisedRace) {
    m_LoadedRace = race;
    RaceModeAfterLoad();
    return;
  }
  target->SetMarks(SaveMarks::kRestored);
  target->m_LoadedRace = race;
  target->RaceModeAfterLoad();
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_GameObjectDeleteMethod));
}

void GameModeKelvo::RaceModeAfterLoad() {
  for (IRaceModeRacer* racer : m_Racers) racer->OnAfterLoad();
  RegisterFrameHandler(0x2000000);
  RegisterKeyRequest();
  RegisterJoyButtonRequest();
  RegisterJoyAxisRequest();
  m_ReplayMenuShown = false;
  m_ReplaySpeedControl = false;
  FlushDistanceStatistics();
  m_ResumedFromSave = ResumeSavedRace(m_LoadedRace);
  m_LoadedRace = SavedRace{};
  if (m_ResumedFromSave) return;
  // A race saved before its preparation is prepared by the end of the load.
  SetRaceState(race_mode::kIdle);
  ResetRaceClocks();
}

void GameModeKelvo::WriteSavedRace(FileChunk& chunk) {
  ISGChunk* data = chunk.GetChunk();
  data->WriteInt(m_RaceState);
  for (float value : {m_AccumulatedRaceTime, m_UnscaledRaceTime, m_LocalReplayTime, m_FeatTickAccumulator,
                      m_AchievementTickAccumulator}) {
    data->WriteFloat(value);
  }
  data->WriteBool(m_CountdownStarted);
  data->WriteBool(m_Preparation);
  data->WriteBool(m_ForcedFinish);
  data->WriteInt(static_cast<int32_t>(m_Racers.size()));
  for (IRaceModeRacer* racer : m_Racers) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(racer->GetRacerObject()));
    data->WriteFloat(racer->GetFinishTime());
    data->WriteInt(racer->GetPlace());
    data->WriteBool(racer->IsFinishedMarked());
    data->WriteBool(racer->IsTimeSimulated());
    data->WriteFloat(racer->GetScore());
    data->WriteInt(racer->GetRespawnCount());
  }
  // A new program loading the save sets its race up with the default laps; every
  // racer's progress is a share of the whole race, so the laps go with the save.
  data->WriteInt(m_LoopsToFinish);
}

bool GameModeKelvo::ReadSavedRace(FileChunk& chunk, SavedRace& race) {
  ISGChunk* data = chunk.GetChunk();
  race.state = data->ReadInt();
  for (float* value : {&race.raceTime, &race.unscaledTime, &race.replayTime, &race.featTick, &race.achievementTick}) {
    *value = data->ReadFloat();
    if (!std::isfinite(*value)) return false;
  }
  race.countdownStarted = data->ReadBool();
  race.preparation = data->ReadBool();
  race.forcedFinish = data->ReadBool();
  // Each racer takes at least a reference flag and six values.
  const int count = data->ReadCount(ESGValue::Int);
  if (data->Failed() || race.state < race_mode::kIdle || race.state > race_mode::kFinished) return false;
  for (int i = 0; i < count && !data->Failed(); ++i) {
    SavedRacer racer;
    racer.object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    racer.finishTime = data->ReadFloat();
    racer.place = data->ReadInt();
    racer.finishedMark = data->ReadBool();
    racer.timeSimulated = data->ReadBool();
    racer.score = data->ReadFloat();
    racer.respawns = data->ReadInt();
    if (!std::isfinite(racer.finishTime) || !std::isfinite(racer.score) || racer.respawns < 0) return false;
    race.racers.push_back(racer);
  }
  if (!data->Failed() && data->DataRemaining() > 0) {
    race.loopsToFinish = data->ReadInt();
    if (race.loopsToFinish < 1 || race.loopsToFinish > kMaxSavedLoops) return false;
  }
  race.present = !data->Failed();
  return race.present;
}

bool GameModeKelvo::ResumeSavedRace(const SavedRace& race) {
  // An idle race has not begun: the end of the load prepares it as a level
  // start does. From its preparation on, the race goes on where it stood, the
  // level script's pending steps (saved with it) taking it through its start.
  const bool begun = race.state >= race_mode::kPreparing;
  if (!race.present || !begun || IsNetworkGame()) return false;
  // Straight in: what the states on the way ran before the save (the end of
  // the race among them) must not run again.
  m_RaceState = race.state;
  m_ReplicatedRaceState = static_cast<uint8_t>(race.state);
  m_AccumulatedRaceTime = race.raceTime;
  m_UnscaledRaceTime = race.unscaledTime;
  m_LocalReplayTime = race.replayTime;
  m_FeatTickAccumulator = race.featTick;
  m_AchievementTickAccumulator = race.achievementTick;
  m_CountdownStarted = race.countdownStarted;
  m_Preparation = race.preparation;
  m_ForcedFinish = race.forcedFinish;
  if (race.loopsToFinish > 0) m_LoopsToFinish = race.loopsToFinish;
  for (const SavedRacer& saved : race.racers) {
    for (IRaceModeRacer* racer : m_Racers) {
      if (!saved.object || racer->GetRacerObject() != saved.object) continue;
      racer->SetFinishTime(saved.finishTime);
      racer->SetPlace(saved.place);
      racer->SetFinishedMark(saved.finishedMark);
      racer->SetTimeSimulated(saved.timeSimulated);
      racer->SetScore(saved.score);
      racer->SetRespawnCount(saved.respawns);
    }
  }
  // Held before the start; the final countdown lets the riders rev.
  const bool frozen = IsBeforeStart() && race.state != race_mode::kFinalCountdown;
  for (IRaceModeRacer* racer : m_Racers) racer->SetControlsFrozen(frozen);
  // The load emptied the AI manager's field; it takes its racers again. The
  // start hands them over itself when the race is saved before it.
  const bool racing = race.state == race_mode::kRunning || race.state == race_mode::kFinishing;
  if (racing && m_AIManager) m_AIManager->ResumeAI();
  return true;
}
