/*
 * Carries a race car through its life in a level: it is built and joined to the race mode, given a
 * racer kind, reset and started for each race, and taken apart again. OnCreate makes the nick,
 * physics, controller and detectors, and OnPostCreate starts the effects that need the finished
 * model. SetUpRacer may come later and replaces whatever depends on the car being AI or player.
 * Objects made in the level are remembered by id, and OnDestroy looks each one up again before
 * deleting it. Init is the separate handling setup, where constants come first and loaded
 * parameters after them.
 */
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/TrackSensor.h"

#include <algorithm>
#include <array>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/scheduler.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/AI/TarskVehicleController.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Quad/DrivetrainOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Quad/WheelOffRoad.h"
#include "race/Quad/Rider/DriverAnimGraph.h"
#include "race/RaceCar/Effects/FXCarNick.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/EngineSoundsQX.h"
#include "race/Vehicle/Wheel.h"
#include "race/RaceCar/RaceCarCasts.h"

// The parent record links this class to CarWithSounds. The method objects further down take the
// address of this record, and within one source file statics are constructed in order of
// definition, so it has to stay above them.
CRTTIGameScript<RaceCar> RaceCar::s_RTTI("RaceCar", RaceCar::kClassId, &RaceCar::RegisterFields, &CarWithSounds::s_RTTI);
CRTTIInterface IControllableVehicle::s_RTTI("IControllableVehicle");

void RaceCar::RegisterFields() {
  RTTIFields<RaceCar> fields(s_RTTI);
  fields.Interface(IControllableVehicle::s_RTTI);
  fields.EnumValue(&RaceCar::m_VehicleType, "m_VehicleType", "f:EDIT;c:VEHICLE TYPE;d:Vehicle type;",
                   {{EOffroadVehicleType_QUAD, "EOffroadVehicleType::QUAD", ""}});
  fields.Value<CRTTIFieldFloat>(&RaceCar::m_CrashDiffSpeed, "m_CrashDiffSpeed", "f:EDIT;");
}

namespace race_car_methods {
void DetachWheelsEntry(CRTTIObject* object) {
  // Method entries receive a plain CRTTIObject, so the cast picks out race cars and any other
  // object is ignored.
  if (auto* car = dynamic_cast<RaceCar*>(object)) car->DetachWheels();
}
// Keeps the camera-distance class fresh for cars the camera may turn to.
void UpdatePhysicsParamsEntry(CRTTIObject* object) {
  auto* car = dynamic_cast<RaceCar*>(object);
  // The call is made for what it refreshes inside the car; the distance it returns is dropped on
  // purpose.
  if (!car || car->m_IsGhostCar) return;
  (void)car->GetCameraDistance();
}
// A new model drops the rider's pose: put it back into the state it was in.
void RestoreAnimationEntry(CRTTIObject* object) {
  auto* car = dynamic_cast<RaceCar*>(object);
  auto* rider = car ? dynamic_cast<RaceCarDriver*>(car->GetDriver()) : nullptr;
  DriverAnimGraph* graph = rider ? rider->GetAnimGraph() : nullptr;
  if (!graph) return;
  const int state = rider->GetAnimStateId();
  // A rider that is in no state yet gets 0x47 instead, so the graph is always set to something
  // after a model change.
  graph->SetState(state != RaceCarDriver::kNoState ? state : 0x47, 2, true);
}
}  // namespace race_car_methods

const CRTTIVoidMethod g_RaceCarDetachWheelsMethod(&RaceCar::s_RTTI, "DetachWheels",
                                                  &race_car_methods::DetachWheelsEntry);
const CRTTIVoidMethod g_RaceCarUpdatePhysicsParamsMethod(&RaceCar::s_RTTI, "UpdatePhysicsParams",
                                                         &race_car_methods::UpdatePhysicsParamsEntry);
// A lookup by name has to match this string letter for letter, spelling included.
const CRTTIVoidMethod g_RaceCarRestoreAnimationMethod(&RaceCar::s_RTTI, "RestoreAimationAfterChangeModel",
                                                      &race_car_methods::RestoreAnimationEntry);

namespace race_car_names {
// Display names the AI racers ride under.
const std::array<const wchar_t*, 10> kAIDriverNames = {L"Marek Dziadosz", L"Tomas Wirth",    L"Lena Castell",
                                                       L"Pavel Okrent",   L"Iris Vandame",   L"Owen Hatterly",
                                                       L"Nina Sorvald",   L"Ruben Alcaide",  L"Greta Lindqvist",
                                                       L"Kazimir Ostrow"};
constexpr const char* kHiddenElements[] = {"Top", "Bottom", "GlassFront", "testbox"};
constexpr const char* kDupaElement = "dupa";
}  // namespace race_car_names

RaceCar::RaceCar() {
  m_fDownForce = 20.0f;
  m_fYawSteerGain = -0.03f;
  m_fYawDamping = 0.97f;
  m_fYawRateLimit = 1.2f;
  m_sPhysicsScript = kOffRoadPhysicsScript;
  m_HandlebarsLocal.SetIdentity();
  m_SoundPlayer = std::make_unique<CarSoundsHelper>();
  m_SoundPlayer->SetOwner(this);
  m_Cheer.car = this;
  BuildDisplayName();
  ApplyNitroDefaults();
}

RaceCar::~RaceCar() = default;

// Picks a name by the number of racers the mode already has. The local player's own name is taken
// out first, so no AI rides under it: if the player uses the third name, a count of 3 gives the
// fifth name of the full table. A count beyond the list, or no race mode, falls back to the first
// name left.
void RaceCar::BuildDisplayName() {
  std::vector<std::wstring> names(race_car_names::kAIDriverNames.begin(), race_car_names::kAIDriverNames.end());
  GameModeKelvo* mode = CurrentRaceMode();
  if (mode) {
    const auto own = std::find(names.begin(), names.end(), mode->GetLocalPlayerName());
    if (own != names.end()) names.erase(own);
  }
  m_RacerIndex = mode ? mode->GetRacerCount() : 0;
  const size_t index = m_RacerIndex >= 0 && static_cast<size_t>(m_RacerIndex) < names.size() ? m_RacerIndex : 0;
  SetDriverName(names[index]);
}

void RaceCar::SetDriverName(const std::wstring& name) {
  m_DriverDisplayName = name;
  // The constructor names the car before OnCreate has made the nick object. The name is kept in
  // the member until then, and OnCreate sends it again.
  if (!m_CarNick) return;
  const std::string narrow(name.begin(), name.end());
  m_CarNick->SetName(narrow.c_str());
}

GameModeKelvo* RaceCar::GetRaceMode() const { return CurrentRaceMode(); }

// Without a race mode no car counts as the local player's, so callers then take the branch for
// other cars.
bool RaceCar::IsLocalPlayerCar() const {
  const GameModeKelvo* mode = GetRaceMode();
  return mode && mode->IsPlayerVehicle(this);
}

void RaceCar::OnCreate() {
  m_Crashed = false;
  CarWithSounds::OnCreate();
  JoinAreaManager();
  // Made through CreateOwnedObject, so its id joins the list that OnDestroy deletes; m_CarNick
  // itself is just a view of it and may be null.
  m_CarNick = CreateOwnedObject(FindGameClass("FXCarNick"));
  if (auto* nick = dynamic_cast<FXCarNick*>(m_CarNick)) nick->SetCar(this);
  if (m_CarNick) SetDriverName(m_DriverDisplayName);
  // A race car never falls asleep, however still it stands.
  if (HasPhysicsBind()) OdePhysicsBind()->SetSleepThresholds(1e10f, 1e10f, 0.0f);
  m_BodyElement = GetElementID("body");
  if (m_BodyElement >= 0) {
    mtx43 worldInverse;
    GetWorldMatrix().GetInverse(worldInverse);
    m_BodyElementMatrix = GetElementWorldMatrix(m_BodyElement);
    // World matrix times the inverse of the car's world matrix leaves the body's pose relative to
    // the car, which stays the same wherever the car stands at creation.
    m_BodyElementMatrix *= worldInverse;
  }
  SetEngineSoundSuppressed(false);
  if (GetEngineSounds()) GetEngineSounds()->SetVolume(0.0f);
  CreatePhysics();
  // Paired with RemoveRacer in OnDestroy; the mode holds the car in between.
  if (GameModeKelvo* mode = GetRaceMode()) mode->AddRacer(this);
  RegisterKeyRequest(0);
  RegisterInput();
  CreateHeadlights();
  if (!IsAI()) CreateEerieLights();
  m_TestboxElement = GetElementID("testbox");
  // Chosen by the kind the car has now. SetUpRacer builds the controller again if the race mode
  // assigns a kind later.
  CreateVehicleController();
  CreateWheelTrails();
  LoadDifficultSurfaces();
  m_SlowMotion = std::make_unique<SlowMotionFX>(-1.0f, 10.0f, 0.001f, 0.001f, 5.0f,
                                                dynamic_cast<BrimelModule*>(GetLevel()), SoundGetFilterAmount());
  m_SlowMotion->SetOwner(this);
  StartCrashDetectors();
  // A racer the race mode makes is active from its creation and never hears
  // of an activation: it takes its frame updates here.
  if (IsActiveOnModule()) RegisterFrameHandler(0x2200000);
}

void RaceCar::OnPostCreate() {
  CarWithSounds::OnPostCreate();
  HideBodyElements();
  if (HasPhysicsBind()) OdePhysicsBind()->SetUpdatePriority(IsAI() ? 8192 : 4096);
  m_StartPosition = GetWorldPosition();
  // In a network game the local rider is the one this machine's player rides.
  IGSObject* netPlayer = IsNetworkRace() ? GetNetPlayer() : nullptr;
  // A network car without a net player is never local, even when it is not an AI. Outside a
  // network race, not being an AI is enough.
  const bool local = IsNetworkRace() ? netPlayer && dynamic_cast<INetPlayer*>(netPlayer) == session::GetLocalPlayer()
                                     : !IsAI();
  m_WheelSmoke.Init(this, local);
  m_LandingFX.car = this;
  m_LandingFX.carKind = local ? "quad_player" : "quad_ai";
  m_LandingFX.LoadTranslation();
  m_LandingFX.LoadSequences();
  // The position trackers begin at the spawn point, so the first comparison with them does not
  // measure from a stale or zero position.
  m_PreviousPosition = m_StartPosition;
  m_LastValidGroundPos = m_StartPosition;
  m_LastValidGroundForward = GetForwardVector();
}

void RaceCar::OnDestroy() {
  DestroyWheelTrails();
  m_WheelSmoke.Release();
  m_LandingFX.Release();
  UnregisterInput();
  UnregisterKeyRequest();
  // A car that goes while it is the local racer must not be handed actions.
  if (g_pGameInputController) g_pGameInputController->RemoveListener(this);
  // Objects the car made in the level go with it. Each is found by the id
  // it was made under: a level going away may have deleted it first.
  for (int id : m_OwnedObjectIds) DeleteOwnedObject(id);
  // DeleteOwnedObject does not touch this list, which is why the loop above can walk it; clearing
  // it afterwards keeps a second pass from looking up old ids.
  m_OwnedObjectIds.clear();
  DeleteOwnedObject(m_VehicleControllerId);
  m_VehicleControllerId = 0;
  DeleteOwnedObject(m_DriveControllerId);
  m_DriveControllerId = 0;
  m_DriveController = nullptr;
  // The nick was deleted through the id list and the controller through its own id, so these
  // pointers would dangle if they were not cleared.
  m_CarNick = nullptr;
  m_VehicleController = nullptr;
  m_EerieLightObjects.clear();
  // The helpers follow this car every frame: they cannot outlive it.
  DeleteAirHelpers();
  m_ShadowMesh = nullptr;
  m_RiderMesh = nullptr;
  if (m_SlowMotion) m_SlowMotion->Reset();
  // The line above calls the effect's own Reset while the object still exists; this one frees it.
  m_SlowMotion.reset();
  if (GameModeKelvo* mode = GetRaceMode()) mode->RemoveRacer(this);
  LeaveAreaManager();
  CarWithSounds::OnDestroy();
  StopOwnEffectsAndSounds();
  SetAmbientDebrisActive(false);
}

// Emitters and loops follow the car by its id: left running they would go on
// smoking and sounding where the car was.
void RaceCar::StopOwnEffectsAndSounds() {
  // Zero means no emitter or no sound. Each handle is zeroed once released, so calling this again
  // does nothing for it.
  IFXManager& fx = Effects();
  for (int* emitter : {&m_ExhaustEmitters[0], &m_ExhaustEmitters[1], &m_TrailEmitter}) {
    if (*emitter != 0) fx.ReleaseAttached(*emitter);
    *emitter = 0;
  }
  for (int* handle : {&m_JumpWindSound, &m_AfterJumpWindSound, &m_NitroSoundHandle, &m_RevBlipSound}) {
    if (*handle == 0) continue;
    StopSound(*handle, 0.0f);
    DetachSound(*handle);
    *handle = 0;
  }
  m_NitroSoundOn = false;
  // The player itself stays until the car is freed: the car's sound steps
  // take it for granted.
  if (m_SoundPlayer) m_SoundPlayer->StopAllSounds();
}

void RaceCar::JoinAreaManager() {
  CRTTI* record = FindGameClass(IAreaClientRegistry::kClassName);
  ILevel* level = GetLevel();
  if (!record || !level) return;
  for (IGSObject* object : level->GetObjectsOfClass(record)) {
    auto* registry = dynamic_cast<IAreaClientRegistry*>(object);
    if (!registry) continue;
    registry->RegisterAreaClient(this);
    // The id is kept rather than the pointer, so LeaveAreaManager can find out whether the
    // registry still exists. Only the first object that offers the interface is joined.
    m_AreaManagerId = object->GetID();
    return;
  }
}

void RaceCar::LeaveAreaManager() {
  IGSObject* object = m_AreaManagerId > 0 ? engine::ObjectManager().FindObjectByID(m_AreaManagerId) : nullptr;
  if (auto* registry = dynamic_cast<IAreaClientRegistry*>(object)) registry->UnregisterAreaClient(this);
  m_AreaManagerId = 0;
}

// Does nothing for an id of zero or below, or for an object that is already gone. The caller
// clears its own id and pointer.
void RaceCar::DeleteOwnedObject(int id) {
  auto& manager = engine::ObjectManager();
  if (IGSObject* object = id > 0 ? manager.FindObjectByID(id) : nullptr) manager.DeleteObject(object);
}

IGSObject* RaceCar::CreateOwnedObject(CRTTI* record) {
  IGSObject* object = record ? CreateObject(record, true, nullptr) : nullptr;
  if (object) m_OwnedObjectIds.push_back(object->GetID());
  return object;
}

void RaceCar::HideBodyElements() {
  for (const char* name : race_car_names::kHiddenElements) HideMeshElement(name, true);
  if (GetElementID(race_car_names::kDupaElement) >= 0) HideMeshElement(race_car_names::kDupaElement, true);
}

bool RaceCar::WasRespawnedRecently() {
  // A respawn time of zero means there was none. After a respawn at 40.0 this stays true until
  // just before 42.5.
  return m_RespawnTime > 0.0f && static_cast<float>(GetTime()) < m_RespawnTime + 2.5f;
}

void RaceCar::SetupHandlebars(const char* name) {
  m_HandlebarsElement = GetElementID(name);
  m_BodyElement = GetElementID("body");
  if (m_HandlebarsElement < 0) return;
  mtx43 bodyInverse;
  GetElementWorldMatrix(m_BodyElement).GetInverse(bodyInverse);
  m_HandlebarsLocal = GetElementWorldMatrix(m_HandlebarsElement);
  // The handlebars' pose is stored relative to the body. If the model has no such element, the
  // function has already returned and the previous matrix remains.
  m_HandlebarsLocal *= bodyInverse;
}

void RaceCar::SetArcadeHandling(bool on) {
  m_bArcadeHandling = on;
  m_fDownForce = on ? 40.0f : 20.0f;
  m_fStabilityCurrent = on ? 2.0f : 15.0f;
}

void RaceCar::CreateVehicleController() {
  // The old controller goes first, so this can be called again when the racer kind changes without
  // leaving two controllers driving one car.
  DeleteOwnedObject(m_VehicleControllerId);
  m_VehicleController = nullptr;
  m_VehicleControllerId = 0;
  const char* className = "TarskVehicleController";
  if (IsAI()) {
    const GameModeKelvo* mode = GetRaceMode();
    // Without a race mode the type is 0, which gives an AI car the general AI controller. A car
    // that is not an AI gets the same class in every mode.
    const int type = mode ? mode->GetGameModeType() : 0;
    className = type == 1   ? "TarskAIControllerDET"
                : type == 2 ? "TarskAIControllerSCH"
                : type == 8 ? "TarskAIControllerArena"
                            : "TarskAIController";
  }
  CRTTI* record = FindGameClass(className);
  m_VehicleController = record ? CreateObject(record, true, nullptr) : nullptr;
  if (!m_VehicleController) return;
  m_VehicleControllerId = m_VehicleController->GetID();
  m_VehicleController->ActivateOnModule();
  if (auto* controller = dynamic_cast<TarskVehicleController*>(m_VehicleController)) controller->SetVehicle(this);
}

IRaceModeController* RaceCar::GetController() {
  // A level going away may delete the controller before the race mode ranks
  // its racers for the last time: only a controller still alive is asked.
  IGSObject* live =
      m_VehicleControllerId > 0 ? engine::ObjectManager().FindObjectByID(m_VehicleControllerId) : nullptr;
  // Comparing with the stored pointer rejects a different object that now answers to the same id.
  // Callers have to cope with null.
  if (!live || live != static_cast<IGSObject*>(m_VehicleController)) return nullptr;
  return race_casts::LiveCast<IRaceModeController>(live);
}

void RaceCar::Init() {
  m_NitroAllowed = true;
  m_NitroRequested[0] = m_NitroRequested[1] = false;
  qrv::string name;
  GetCarName(name);
  m_sWheelMesh = qrv::string((std::string(name.c_str()) + "_wheel.msh").c_str());
  // This call leaves the down force at 40 and the stability at 2. The next line clears only the
  // flag, so both values stay; SetArcadeHandling(false) would put 20 and 15 back.
  SetArcadeHandling(true);
  m_bArcadeHandling = false;
  CurveManager::SetCurveFileName(kOffRoadCurveFile);
  Car::Init();
  SetupHandlebars(m_HandlebarsName.c_str());
  Reset();
  SetWheelsTyreIndex(20);
  if (m_pGearbox) {
    m_pGearbox->SetGearsNum(6);
    m_pGearbox->SetGearRatio(0.4f);
  }
  if (m_pEngine) {
    m_pEngine->SetMaxRPM(9000.0f);
    m_pEngine->SetPower(200.0f);
  }
  if (m_pGearbox) m_pGearbox->Init();
  m_fLongGrip = 1.5f;
  m_fLatGrip = 1.1f;
  SetDriveSplit(0.6f);
  m_fRollingResistanceScale = 10.0f;
  m_fYawSteerGain = -0.03f;
  if (HasPhysicsBind()) OdePhysicsBind()->SetVehicleSetting(30.0f);
  SetTractionTorqueMod(0.85f);
  // The loaders run after the constants above so that whatever they set wins. A constant moved
  // below them would overwrite loaded or tuned handling.
  ParseCarParams();
  LoadVehicleParams();
  ApplyTuningSetup();
  for (int i = 0; i < 4; ++i) {
    if (m_apWheels[i]) m_apWheels[i]->SetSuspensionAnim(m_SuspensionNames[0].c_str(), -4.0f, 20.0f, 4, 28);
  }
  if (HasPhysicsBind()) {
    for (int i = 0; i < 4; ++i) {
      // In ODE terms, ERP is the share of a joint's error corrected in each step and CFM is how
      // far the constraint may give; together they act as the suspension's spring and damping.
      OdePhysicsBind()->SetWheelSuspensionERP(i, SuspensionERP);
      OdePhysicsBind()->SetWheelSuspensionCFM(i, SuspensionCFM);
    }
    ApplyPhysicsFriction();
    for (int i = 0; i < 4; ++i) {
      const int geom = OdePhysicsBind()->GetWheelGeom(i);
      OdePhysicsBind()->SetGeomCollideBits(geom, 256, 1);
      OdePhysicsBind()->SetGeomCollideBits(geom, 257, 2);
    }
  }
}

void RaceCar::Reset() { Car::Reset(); }

// The record passed here and in the next two methods names the off-road class to build for the
// engine, gearbox and wheels.
void RaceCar::CreateEngine() { CreateEngineOf(&EngineOffRoad::s_RTTI); }

void RaceCar::CreateGearbox() { CreateGearboxOf(&GearboxOffRoad::s_RTTI); }

void RaceCar::CreateWheels() { CreateWheelsOf(&WheelOffRoad::s_RTTI); }

void RaceCar::AttachWheel(Wheel* wheel) { Car::AttachWheel(wheel); }

void RaceCar::CreatePhysics() {
  CarWithSounds::CreatePhysics();
  // Lowers the ride height the base call leaves behind, so it must follow that call.
  m_fRideHeight -= 140.0f;
}

void RaceCar::PrepareForStart() {
  m_HitTime = 0.0f;
  m_LastHitter = nullptr;
  // Only the car's own timer is started over: the detectors and the sound
  // checks scheduled at creation keep running through the start.
  const CRTTIVoidMethod* sounds = s_RTTI.FindMethod("UpdateWheelSounds");
  // The old timers are stopped before new ones are scheduled; otherwise each restart would leave
  // one more running. The local player's car then gets wheel sounds every 0.1 seconds, and other
  // cars the camera-distance refresh once a second.
  if (sounds) DisableCallMethod(sounds);
  DisableCallMethod(&g_RaceCarUpdatePhysicsParamsMethod);
  if (IsLocalPlayerCar()) {
    if (sounds) CallMethodEvery(sounds, 0.1f, 0.1f);
  } else {
    CallMethodEvery(&g_RaceCarUpdatePhysicsParamsMethod, 1.0f, 1.0f);
  }
  SetAmbientDebrisActive(true);
  m_Nitro = 0.0f;
  // The racing controller starts over from the line's start: without it a
  // player's car would count no progress and no laps.
  if (auto* controller = dynamic_cast<TarskVehicleController*>(GetController())) controller->Start();
  else if (IRaceModeController* other = GetController()) other->ResetController();
  if (IsLocalPlayerCar()) AddPowerPlayLevel(0, true);
  m_FinishTime = 0.0f;
}

// Lap entries are kept for the network host's results only.
void RaceCar::RecordLapEntry() {}


void RaceCar::SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) {
  (void)driver, (void)modeType;
  // Set before anything else, because the priority and the controller class below depend on the
  // kind. An index of 0 is already an AI; a negative one means a player.
  m_RacerKind = aiIndex >= 0 ? kRacerKindAI : kRacerKindPlayer;
  m_SelectedCarInfoId = carInfo ? carInfo->GetID() : 0;
  // The vehicle's entry arrives after the car was made: its handling follows it.
  if (carInfo) LoadVehicleParams();
  ApplyNitroDefaults();
  // The race mode makes its racers at run time, after any post-create: the
  // priority follows the kind it gives them.
  if (HasPhysicsBind()) OdePhysicsBind()->SetUpdatePriority(IsAI() ? 8192 : 4096);
  // Replaces the controller made in OnCreate, which was picked before this kind was known.
  CreateVehicleController();
}

void RaceCar::ResetForRace() {
  if (m_SoundZoneSensorId > 0) {
    auto* zone = dynamic_cast<sensor_Track*>(engine::ObjectManager().FindObjectByID(m_SoundZoneSensorId));
    // Cleared before the leave event fires, so code run by that event no longer sees the car
    // inside the zone.
    m_SoundZoneSensorId = 0;
    if (zone) zone->FireLeaveNoObject();
  }
  m_HitTime = 0.0f;
  m_LastHitter = nullptr;
  m_HitFlag = false;
  ApplyNitroDefaults();
  SetFinishTime(0.0f);
  SetRaceRecordIndex(0);
  // A ghost car is not respawned, though the rest of the reset still applies to it.
  if (!m_IsGhostCar) Respawn(race_mode::kRespawnReset, false, false);
  if (IsLocalPlayerCar()) {
    if (CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera()) {
      camera->ResetForRace();
      camera->m_NitroKick.enabled = false;
      camera->m_ImpactKick = CameraImpactKick{};
    }
    AddPowerPlayLevel(0, true);
  }
  ReattachParts();
  if (auto* rider = dynamic_cast<RaceCarDriver*>(m_Driver)) {
    rider->AttachToVehicle();
    // The colour preset is put back at the end of the frame, after the rider has been attached
    // again here.
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(rider, &RaceCarDriver::s_RestoreColorPreset));
  }
  std::fill(std::begin(m_SurfaceTimers), std::end(m_SurfaceTimers), 10.0f);
  std::fill(std::begin(m_ImpactTimers), std::end(m_ImpactTimers), 10.0f);
  // This only resets the controller; for a TarskVehicleController, Start is called in
  // PrepareForStart.
  if (IRaceModeController* controller = GetController()) controller->ResetController();
  CreateWheelTrails();
  m_InPlay = true;
  LoadVehicleParams();
  // The detectors start the new race without what the last one left them.
  m_StuckTimer = 0.0f;
  m_NoProgressTimer = 0.0f;
}
