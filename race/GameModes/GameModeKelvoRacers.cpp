// The racers: the path manager, the player's vehicle and the AI opponents,
// the start grid and the racer list.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/model/model_object.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/Progression/Garage/GarageFaces.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "scripting/LevelScript/Action.h"

namespace {
constexpr int kPlayerSpawnerNumber = 9;
constexpr int kTenthRacerSpawnerNumber = 10;
// Placement above the ground at a spawner.
constexpr float kDefaultRideHeight = 150.0f;
constexpr float kPlacementLift = 50.0f;
constexpr float kPlacementTraceUp = 250.0f;
constexpr float kPlacementTraceDown = 15000.0f;
constexpr float kPlacementMissLift = 800.0f;
// Another racer closer than this keeps collisions off.
constexpr float kNearRacerDistance = 250.0f;
constexpr float kLocalDriverLodDistance = 10000.0f;

// The body the garage builds the entry's vehicle on.
std::string RacerMeshName(IGSObject* carInfo) {
  auto* garage = dynamic_cast<IGarageVehicleMeshes*>(KelvoGame::GetGarageDataManager());
  return garage ? garage->GetVehicleMeshName(carInfo) : std::string();
}

// A name of its own in the level for each racer: the vehicle calls itself
// "Car" as it is made, and a level's names are unique. The AI racers go by
// their place in the field, the local player's quad by its role, a network
// racer by its object id (its seat may change hands).
std::string RacerObjectName(const IGSObject& racer, bool isAI, int aiIndex, bool local) {
  if (isAI) {
    const int number = aiIndex + 1;
    return std::string(number < 10 ? "AIQuad_0" : "AIQuad_") + std::to_string(number);
  }
  return local ? std::string("PlayerQuad") : "PlayerQuad_" + std::to_string(racer.GetID());
}
}  // namespace

IRacePathManager* GameModeKelvo::CreatePathManager() {
  m_PathManagerObject = dynamic_cast<IGSObject*>(CreateAuxiliary(m_RaceClasses.pathManager));
  m_PathManager = dynamic_cast<IRacePathManager*>(m_PathManagerObject);
  if (m_PathManager) m_PathManager->LinkPathPoints();
  return m_PathManager;
}

IRacePathManager* GameModeKelvo::GetPathManager() { return m_PathManager ? m_PathManager : CreatePathManager(); }

bool GameModeKelvo::JoinsFromTheStartOnly(IGSObject* netPlayer) {
  auto* player = dynamic_cast<INetPlayer*>(netPlayer);
  auto* record = dynamic_cast<IRaceNetPlayer*>(netPlayer);
  if (!player || !record) return false;
  const int kind = record->GetPlayerKind();
  return session::IsHeldHere(player) || kind == 0 || kind == 2;
}

void GameModeKelvo::SetRacerDriver(int driver, IRaceModeRacer* racer) {
  if (racer) racer->SetDriverRecord(driver);
}

IRaceModeRacer* GameModeKelvo::CreateRacer(IGSObject* carInfo, int driver, bool isAI, IGSObject* netPlayer,
                                           int aiIndex) {
  if (!carInfo) return nullptr;
  if (IsNetworkGame() && !IsBeforeStart() && m_GameModeType != race_mode::kModeFreeRace &&
      JoinsFromTheStartOnly(netPlayer)) {
    return nullptr;
  }
  CRTTI* record = FindGameClass((isAI ? m_RaceClasses.aiRacer : m_RaceClasses.playerRacer).c_str());
  IGSObject* object = record ? CreateObjectUncreated(record, nullptr) : nullptr;
  if (!object) return nullptr;
  // The racer seats its rider and hangs its parts and shadow on its body
  // while it is created, so the body comes first, as a level file's would.
  const std::string mesh = RacerMeshName(carInfo);
  if (auto* model = dynamic_cast<ModelObject*>(object); model && !mesh.empty()) model->m_sMeshName = mesh.c_str();
  object->CompleteCreation(false);
  auto* racer = dynamic_cast<IRaceModeRacer*>(object);
  if (!racer) return nullptr;
  racer->SetNetPlayer(netPlayer);
  racer->SetUpRacer(carInfo, driver, m_GameModeType, isAI ? aiIndex : -1);
  // Its post-creation step runs once it knows who rides it and for whom:
  // the update priority, the local racer's effects and its start position.
  object->InitObject(nullptr);
  object->SetName(RacerObjectName(*object, isAI, aiIndex, !netPlayer).c_str());
  // Activated once set up, so the racer hears of it and joins the frame
  // updates; made active at once it would never be told.
  object->ActivateOnModule();
  ListRacerResources(object);
  return racer;
}

// Racers made with the level are listed by its precache; one made after it
// (a player joining a network race) hands in what a racer may load. Every
// racer lists the same, so the first such racer does it for all.
void GameModeKelvo::ListRacerResources(IGSObject* racer) {
  const auto* user = dynamic_cast<const IResourceUser*>(racer);
  const ILevel* level = racer ? racer->GetLevel() : nullptr;
  if (m_RacerResourcesListed || !user || !level || !level->IsPrecached()) return;
  m_RacerResourcesListed = true;
  qrv::vector<qrv::string> resources;
  user->GetResourcesUsed(resources);
  std::vector<std::string> list;
  list.reserve(resources.size());
  for (const qrv::string& name : resources) list.emplace_back(name.c_str());
  engine::PrecacheResources(list);
}

void GameModeKelvo::InitVehicles() {
  if (IsNetworkGame()) return;
  IGSObject* carInfo = FindOrCreate(m_RaceClasses.carInfo);
  if (IRaceModeRacer* player = CreateRacer(carInfo, 0, false, nullptr, -1)) {
    AddRacer(player);
    SetLocalRacer(player);
    player->SetRacerName(GetLocalPlayerName());
  }
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  if (details) {
    const int spawners = static_cast<int>(m_Spawners.size());
    const int opponents = GetOpponentsToStart(*details);
    for (int i = 0; i < opponents && i + 1 < spawners; ++i) {
      IGSObject* vehicle = m_AIManager ? m_AIManager->BuildOpponentCarInfo(i) : carInfo;
      if (IRaceModeRacer* ai = CreateRacer(vehicle ? vehicle : carInfo, -1, true, nullptr, i)) AddRacer(ai);
    }
  } else {
    // A level started for testing races the opponents the command line asks
    // for, on the player's own vehicle.
    for (int i = 0; i < g_BrimelGameState.debug.AIOpponents; ++i) {
      IRaceModeRacer* ai = CreateRacer(carInfo, -1, true, nullptr, i);
      if (!ai) continue;
      ai->SetRacerOption(1);
      AddRacer(ai);
    }
  }
  AssignStartSpawners();
  for (IRaceModeRacer* racer : m_Racers) {
    PlaceRacerAtSpawner(racer);
    racer->OnPlaced();
  }
}

void GameModeKelvo::AddRacer(IRaceModeRacer* racer) {
  if (!racer || HasRacer(racer)) return;
  racer->SetScore(0.0f);
  racer->ClearLapTimer();
  racer->SetFinishedMark(false);
  racer->SetRespawnCount(0);
  racer->SetPlace(-1);
  m_Racers.push_back(racer);
  m_AllRacers.push_back(racer);
  IGSObject* object = racer->GetRacerObject();
  m_RacerObjects[racer] = {object, object ? object->GetID() : 0};
  OnRacerAdded(racer);
}

void GameModeKelvo::OnRacerAdded(IRaceModeRacer* racer) {
  const std::vector<MutatorBase*> mutators = m_Mutators;
  for (MutatorBase* mutator : mutators) mutator->OnRacerAdded(racer);
  if (m_FeatManager) m_FeatManager->AddRacer(racer);
}

void GameModeKelvo::OnRacerRemoved(IRaceModeRacer* racer) {
  const std::vector<MutatorBase*> mutators = m_Mutators;
  for (MutatorBase* mutator : mutators) mutator->OnRacerRemoved(racer);
  if (m_FeatManager) m_FeatManager->RemoveRacer(racer);
  if (m_ViewedRacer == racer) m_ViewedRacer = nullptr;
}

void GameModeKelvo::RemoveRacer(IRaceModeRacer* racer) {
  if (!HasRacer(racer)) return;
  OnRacerRemoved(racer);
  OnRacerRemovedHook(racer);
  if (racer == m_LocalRacer) SetLocalRacer(nullptr);
  // A racer that leaves is often deleted next: no camera may keep it.
  for (bool second : {false, true}) {
    CarCameraOffRoad* camera = GetOwnRaceCamera(second);
    if (camera && camera->GetTarget() && camera->GetTarget() == racer->GetRacerObject()) camera->SetTarget(nullptr);
  }
  for (auto* list : {&m_Racers, &m_AllRacers}) {
    const auto found = std::find(list->begin(), list->end(), racer);
    if (found == list->end()) continue;
    *found = list->back();
    list->pop_back();
  }
  std::erase_if(m_RacerSpawners, [racer](const auto& entry) { return entry.first == racer; });
  m_RacerObjects.erase(racer);
  RemovePlayerNameLabel(racer);
  UpdatePlaces(true);
}

void GameModeKelvo::RemoveAllRacers() {
  while (!m_Racers.empty()) RemoveRacer(m_Racers.back());
  m_AllRacers.clear();
}

bool GameModeKelvo::HasRacer(const IRaceModeRacer* racer) const {
  return racer && std::find(m_Racers.begin(), m_Racers.end(), racer) != m_Racers.end();
}

IRaceModeRacer* GameModeKelvo::GetRacerOrNull(int index) const {
  if (index < 0 || index >= static_cast<int>(m_Racers.size())) return nullptr;
  return m_Racers[static_cast<size_t>(index)];
}

IRaceModeRacer* GameModeKelvo::GetRacerInAddOrder(int index) const {
  if (index < 0 || index >= static_cast<int>(m_AllRacers.size())) return nullptr;
  return m_AllRacers[static_cast<size_t>(index)];
}

void GameModeKelvo::ClearPowerPlaySensor(IGSObject* sensor) {
  for (IRaceModeRacer* racer : m_AllRacers) {
    if (auto* track = racer ? dynamic_cast<ITrackRacer*>(racer->GetRacerObject()) : nullptr) {
      track->UnlinkPowerPlaySensor(sensor);
    }
  }
}

namespace {
IInputTarget* RacerInputTarget(IRaceModeRacer* racer) {
  return racer ? dynamic_cast<IInputTarget*>(racer->GetRacerObject()) : nullptr;
}
// The level scripts reach the player through the single-player module: the
// player they move, stop or hide is the quad the local racer rides.
void TellModuleThePlayer(ILevel* level, IGSObject* vehicle) {
  if (auto* single = dynamic_cast<BrimelModuleSingle*>(level)) single->SetPlayer(vehicle);
}
}  // namespace

void GameModeKelvo::SetLocalRacer(IRaceModeRacer* racer) {
  // The player's actions go to whoever is the local racer now, and no longer
  // to the one before.
  if (g_pGameInputController) {
    if (IInputTarget* old = RacerInputTarget(m_LocalRacer); old && racer != m_LocalRacer) {
      g_pGameInputController->RemoveListener(old);
    }
    if (IInputTarget* target = RacerInputTarget(racer); target && HasRacer(racer)) g_pGameInputController->AddListener(target);
  }
  if (racer == m_LocalRacer) return;
  if (m_LocalRacer) m_LocalRacer->UnregisterRacerInput();
  m_LocalRacer = nullptr;
  TellModuleThePlayer(GetLevel(), nullptr);
  if (!racer || !HasRacer(racer)) return;
  m_LocalRacer = racer;
  TellModuleThePlayer(GetLevel(), racer->GetRacerObject());
  racer->RegisterRacerInput();
  SetCameraTarget(racer);
  if (CarCameraOffRoad* second = GetOwnRaceCamera(true)) second->SetTarget(racer->GetRacerObject());
  // The player's own rider is always drawn in full, however far the camera.
  if (IModelObject* driver = racer->GetDriverModel()) {
    driver->SetLodDistance(0, kLocalDriverLodDistance);
    driver->SetLodDistance(1, kLocalDriverLodDistance);
  }
  racer->OnLocalPlayerSetUp();
}

std::wstring GameModeKelvo::GetLocalPlayerName() {
  if (g_pSettings) {
    const std::wstring profile = g_pSettings->GetProfileNameW();
    if (!profile.empty()) return profile;
    if (!g_pSettings->m_NetNick.empty()) return g_pSettings->m_NetNick;
  }
  if (const char* user = std::getenv("USER"); user && *user) {
    std::string name = user;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    if (!name.empty()) return std::wstring(name.begin(), name.end());
  }
  return L"&YOU&";
}

// ---- spawners and parking spots ----

void GameModeKelvo::CollectSpawners() {
  m_Spawners.clear();
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&Spawner::s_RTTI)) {
    if (auto* spawner = dynamic_cast<Spawner*>(object)) m_Spawners.push_back(spawner);
  }
}

Spawner* GameModeKelvo::GetSpawnerByNumber(int number) const {
  for (Spawner* spawner : m_Spawners) {
    if (spawner->m_SpawnerID == number) return spawner;
  }
  return nullptr;
}

Spawner* GameModeKelvo::GetRacerSpawner(const IRaceModeRacer* racer) const {
  for (const auto& [owner, spawner] : m_RacerSpawners) {
    if (owner == racer) return spawner;
  }
  return nullptr;
}

void GameModeKelvo::AssignSpawnerByIndex(IRaceModeRacer* racer, int index) {
  // An index outside the list gives no spawner rather than a wild one.
  Spawner* spawner =
      index >= 0 && index < static_cast<int>(m_Spawners.size()) ? m_Spawners[static_cast<size_t>(index)] : nullptr;
  std::erase_if(m_RacerSpawners, [racer](const auto& entry) { return entry.first == racer; });
  if (spawner) m_RacerSpawners.emplace_back(racer, spawner);
}

namespace {
// The spawner number of the racer at `index` in grid order: 9 is the
// player's; from the eleventh racer on each takes the number after its
// index, so no two racers share spawner 10.
int GridSpawnerNumber(bool player, int index) {
  if (player) return kPlayerSpawnerNumber;
  if (index == 9) return kTenthRacerSpawnerNumber;
  return index > 9 ? index + 1 : index;
}
}  // namespace

void GameModeKelvo::AssignStartSpawners() {
  std::vector<IRaceModeRacer*> grid = m_Racers;
  std::stable_sort(grid.begin(), grid.end(),
                   [](IRaceModeRacer* a, IRaceModeRacer* b) { return a->GetGridValue() > b->GetGridValue(); });
  m_RacerSpawners.clear();
  struct Unplaced {
    IRaceModeRacer* racer;
    int place;
    int number;
  };
  std::vector<Unplaced> unplaced;
  for (size_t i = 0; i < grid.size(); ++i) {
    const int index = static_cast<int>(i);
    const int number = GridSpawnerNumber(IsPlayerVehicle(grid[i]), index);
    Spawner* spawner = GetSpawnerByNumber(number);
    if (!spawner && grid.size() == 1) spawner = GetSpawnerByNumber(index);
    if (spawner) {
      m_RacerSpawners.emplace_back(grid[i], spawner);
    } else {
      unplaced.push_back({grid[i], index + 1, number});
    }
  }
  // A racer whose spawner the level lacks would start where it was made, at
  // the world's origin: it takes a spawner nobody was given instead, or does
  // not race at all. Those go out only once every other racer has its own,
  // so none is taken from a racer it is due to.
  for (const Unplaced& entry : unplaced) {
    if (Spawner* spare = FindFreeSpawner()) {
      m_RacerSpawners.emplace_back(entry.racer, spare);
      CrashLogWarning("Start grid: no spawner %d in the level for grid place %d; it starts on spawner %d\n",
                      entry.number, entry.place, spare->m_SpawnerID);
      continue;
    }
    CrashLogWarning("Start grid: no spawner %d in the level for grid place %d and none is free; it leaves the race\n",
                    entry.number, entry.place);
    IGSObject* object = entry.racer->GetRacerObject();
    RemoveRacer(entry.racer);
    if (object) engine::ObjectManager().DeleteObject(object);
  }
}

Spawner* GameModeKelvo::FindFreeSpawner() const {
  Spawner* best = nullptr;
  for (Spawner* spawner : m_Spawners) {
    const bool taken = std::any_of(m_RacerSpawners.begin(), m_RacerSpawners.end(),
                                   [spawner](const auto& entry) { return entry.second == spawner; });
    if (!taken && (!best || spawner->m_SpawnerID < best->m_SpawnerID)) best = spawner;
  }
  return best;
}

void GameModeKelvo::PlaceRacerAtSpawner(IRaceModeRacer* racer) {
  Spawner* spawner = GetRacerSpawner(racer);
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  if (!spawner || !body) return;
  const float ride = racer->GetRideHeight();
  const float height = (ride > 0.0f ? ride : kDefaultRideHeight) + kPlacementLift;
  const vec3 start = spawner->GetWorldPosition() + vec3(kPlacementLift, kPlacementLift, kPlacementLift);
  const vec3 up = spawner->GetUpVector();
  vec3 position = start + up * kPlacementMissLift;
  if (ILevel* level = GetLevel()) {
    vec3 to = start - up * kPlacementTraceDown;
    if (level->Raytrace(0, nullptr, start + up * kPlacementTraceUp, to, kTraceControlObjects | kTraceStatic, body, 0,
                        0)) {
      position = to + up * height;
    }
  }
  mtx43 world = spawner->GetWorldMatrix();
  world.SetRow(3, position);
  body->SetWorldMatrix(world);
  RunActionChainWithParam(spawner->GetOnSpawnActions(), dynamic_cast<GameObject*>(racer->GetRacerObject()));
}

void GameModeKelvo::CollectParkingSpots() {
  m_ParkingSpots.clear();
  CRTTI* record = FindGameClass(m_RaceClasses.parkingSpot.c_str());
  if (!GetLevel() || !record) return;
  for (IGSObject* spot : GetLevel()->GetObjectsOfClass(record)) {
    m_ParkingSpots.push_back(spot);
    auto* parking = dynamic_cast<IRaceParkingSpot*>(spot);
    const std::string name = spot->GetName();
    if (!parking || name.size() < 2) continue;
    // Spots are numbered from 1 by the last two characters of their name.
    parking->SetSpotIndex(std::atoi(name.substr(name.size() - 2).c_str()) - 1);
  }
}

namespace {
bool IsSpotFree(IGSObject* spot) {
  auto* parking = dynamic_cast<IRaceParkingSpot*>(spot);
  return parking && !parking->IsTaken();
}
}  // namespace

IGSObject* GameModeKelvo::FindNearestFreeParkingSpot(float x, float y, float z) const {
  IGSObject* best = nullptr;
  float bestDistance = 3.4028235e38f;
  for (IGSObject* spot : m_ParkingSpots) {
    auto* body = dynamic_cast<IControlObject*>(spot);
    if (!body || !IsSpotFree(spot)) continue;
    const float distance = (body->GetWorldPosition() - vec3(x, y, z)).Length();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = spot;
    }
  }
  return best;
}

IGSObject* GameModeKelvo::FindParkingSpotAhead(IControlObject* object) const {
  if (!object) return nullptr;
  IGSObject* best = nullptr;
  float bestScore = 0.0f;
  const vec3 from = object->GetWorldPosition();
  const vec3 forward = object->GetForwardVector();
  for (IGSObject* spot : m_ParkingSpots) {
    auto* body = dynamic_cast<IControlObject*>(spot);
    if (!body || !IsSpotFree(spot)) continue;
    vec3 direction = body->GetWorldPosition() - from;
    const float distance = direction.Length();
    if (distance > 0.000001f) direction = direction * (1.0f / distance);
    const float cosine = forward.x * direction.x + forward.y * direction.y + forward.z * direction.z;
    const float f = std::clamp((0.8f - cosine) / 0.3f, 0.0f, 1.0f);
    const float score = distance * (1.0f - f);
    if (score > bestScore) {
      bestScore = score;
      best = spot;
    }
  }
  return best;
}

// ---- collisions between racers ----

void GameModeKelvo::SetRacerCollisions(bool enabled, bool force) {
  const bool changed = enabled != m_RacerCollisions;
  m_RacerCollisions = enabled;
  if (!changed && !force) return;
  for (IRaceModeRacer* racer : m_Racers) racer->SetRacerCollisions(enabled);
}

bool GameModeKelvo::IsNearOtherRacer(IRaceModeRacer* racer) const {
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  if (!body) return false;
  for (IRaceModeRacer* other : m_Racers) {
    IControlObject* otherBody = other == racer ? nullptr : other->GetRacerBody();
    if (otherBody && (otherBody->GetWorldPosition() - body->GetWorldPosition()).Length() < kNearRacerDistance) {
      return true;
    }
  }
  return false;
}

std::string GameModeKelvo::GetTrailsPath() const {
  ILevel* level = GetLevel();
  if (!level) return std::string();
  std::string base = level->GetLevelFileName();
  // The level's extension goes: "Oval.exp" has the trails "Oval_00.trails".
  base.erase(base.size() - std::min<size_t>(base.size(), 4));
  int route = 0;
  if (IsNetworkGame()) {
    const auto* settings =
        dynamic_cast<const IRaceServerRoute*>(FindLiveObjectOfClass(kelvo_hooks::kServerSettingsClassName));
    if (settings) route = settings->GetRouteIndex();
  } else if (const IRaceModeRaceInfo* details = GetSelectedRaceDetails()) {
    route = details->GetRouteIndex();
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "_%02d.trails", route);
  return base + suffix;
}

void GameModeKelvo::LoadTrails() {
  const std::string path = GetTrailsPath();
  if (!path.empty()) engine::FXManager().LoadTrails(path.c_str());
}
