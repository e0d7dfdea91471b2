#include "race/Quad/Rider/RaceCarDriver.h"

#include <algorithm>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Menus/Debug/TarskAnimationTestScreen.h"
#include "race/Quad/Rider/DriverVehicle.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<RaceCarDriver> RaceCarDriver::s_RTTI("RaceCarDriver", RaceCarDriver::kClassId,
                                                     &RaceCarDriver::RegisterFields, &ModelObject::s_RTTI);

void RaceCarDriver::RegisterFields() {
  RTTIFields<RaceCarDriver> fields(s_RTTI);
  fields.Pointer<ModelObject>(&RaceCarDriver::m_Car, ModelObject::s_RTTI, "m_Car",
                              "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:OFFROAD;d:Race Car;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

namespace {

// The mesh attribute the rider's tint colours.
constexpr int kDriverTintAttribute = 3;
// The part of a pose that blends into the next one.
constexpr float kLandingBlendOut = 0.4f;
constexpr int kFirstPersonSoundDetail = 2;
// Seen from its own eyes the rider sits a little forward, clear of the view.
constexpr float kFirstPersonSeatShift = 16.0f;

}  // namespace

IDriverVehicle* RaceCarDriver::GetVehicle() const { return race_casts::LiveCast<IDriverVehicle>(m_Car); }

void RaceCarDriver::OnCreate() {
  // A rider made by its quad brings no mesh of its own: it wears the default.
  if (m_sMeshName.empty() && !*GetMeshName()) m_sMeshName = m_MeshName.c_str();
  // The model's own creation keeps a rider on a movie for the save and
  // drops its physics.
  ModelObject::OnCreate();
  // Only a vehicle a rider can ride is kept.
  if (!GetVehicle()) m_Car = nullptr;
  SetUpBody();
  RegisterKeyRequest();
  RegisterFrameHandler(kFrameHandlerMask);
  ClearFlag(kEngineFlag4);
  if (!m_AnimGraph) m_AnimGraph = std::make_unique<DriverAnimGraph>();
  m_AnimGraph->SetModel(this);
  m_AnimGraph->Clear();
  m_AnimGraph->Load(kAnimScript);
  m_Voice = std::make_unique<DriverSoundsHelper>();
  m_Voice->SetOwner(this);
  m_Voice->SetBaseName("player");
  m_Voice->Load();
  static constexpr const char* kArmBoneNames[6] = {"Bip001 R Forearm", "Bip001 R UpperArm", "Bip001 R Hand",
                                                   "Bip001 L Forearm", "Bip001 L UpperArm", "Bip001 L Hand"};
  for (int i = 0; i < 6; ++i) m_ArmBones[i] = GetElementID(kArmBoneNames[i]);
  SetUpForVehicle();
}

// The rider is drawn, not simulated: the model's creation left it without
// physics, and its binding stays off in a group of its own until it falls.
void RaceCarDriver::SetUpBody() {
  ClearAllVertexMorphs();
  if (IOdePhysicsBind* bind = OdePhysicsBind()) {
    bind->SetCollisionCategory(kSeatedPhysicsGroup);
    bind->Enable(false);
  }
  ApplyTint();
  SetFlag(kCreateSetFlags);
  SetTraceCollType(kRiderTraceCollType);
  SetCollType(0);
  ClearFlag(kCreateClearedFlags);
}

void RaceCarDriver::OnCreateEditor() {
  ModelObject::OnCreateEditor();
  ApplyTint();
}

// A rider its quad makes is handed the quad only after it was created: what
// depends on the vehicle waits for it, once.
void RaceCarDriver::OnPostCreate() {
  ModelObject::OnPostCreate();
  SetUpForVehicle();
}

void RaceCarDriver::SetUpForVehicle() {
  if (m_VehicleSetUp || !GetVehicle()) return;
  m_VehicleSetUp = true;
  SetUpShadowCaster();
  SetupLodDistances();
  CreateCameraPosition();
}

// A computer rider casts its shadow through a plain stand-in on the seat.
void RaceCarDriver::SetUpShadowCaster() {
  IDriverVehicle* vehicle = GetVehicle();
  if (!vehicle) return;
  if (!vehicle->IsAIDriven()) {
    SetFlag(kShownFlags);
    return;
  }
  ClearFlag(kAIClearedFlags);
  auto* shadow = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
  if (!shadow) return;
  m_ShadowCasterId = shadow->GetID();
  shadow->SetMeshName(kShadowCasterMesh);
  shadow->InitObject(nullptr);
  shadow->LoadMesh();
  shadow->ActivateOnModule();
  shadow->EnableRendering(true);
  shadow->SetFlag(kShownFlags);
  const int seat = m_Car->GetElementID(kSeatElement);
  if (seat < 0) {
    shadow->SetWorldMatrix(GetWorldMatrix());
    return;
  }
  SetPhysicsType(0, "", true);
  m_Car->AttachChildToMeshElement(shadow, seat, false);
  shadow->SetLocalMatrix(mtx43().SetIdentity());
}

ModelObject* RaceCarDriver::GetShadowCaster() const {
  IGSObject* live = m_ShadowCasterId > 0 ? engine::ObjectManager().FindObjectByID(m_ShadowCasterId) : nullptr;
  return dynamic_cast<ModelObject*>(live);
}

// Where a camera rides on the vehicle; it stays with the vehicle.
void RaceCarDriver::CreateCameraPosition() {
  if (!m_Car) return;
  auto* marker = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
  if (!marker) return;
  m_CameraPositionId = marker->GetID();
  marker->SetMeshName(kCameraPositionMesh);
  marker->InitObject(nullptr);
  marker->LoadMesh();
  marker->SetPhysicsType(0, "", true);
  marker->ActivateOnModule();
  m_Car->AttachChild(marker);
  marker->SetLocalMatrix(mtx43().SetIdentity());
}

ModelObject* RaceCarDriver::GetCameraPosition() const {
  IGSObject* live = m_CameraPositionId > 0 ? engine::ObjectManager().FindObjectByID(m_CameraPositionId) : nullptr;
  return dynamic_cast<ModelObject*>(live);
}

void RaceCarDriver::SetupLodDistances() {
  IDriverVehicle* vehicle = GetVehicle();
  if (!vehicle || !vehicle->HasRaceGameMode()) return;
  if (vehicle->IsLocalPlayerVehicle()) {
    SetLodDistance(0, kPlayerLodDistance);
    SetLodDistance(1, kPlayerLodDistance);
    return;
  }
  SetLodDistance(0, kLod0Distance);
  SetLodDistance(1, kLod1Distance);
  ScriptRef script = LoadScript(kLodDistancesScript);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("SetLodDistance")) continue;
    const CWVPARSE_PARAM* level = keyword.Get()->Param(1);
    SetLodDistance(level && level->kind == CWVPARSE_KIND_INT ? keyword.GetInt(1) : 0, keyword.GetFloat(0));
  }
  script.Release();
}

void RaceCarDriver::OnDestroy() {
  if (m_Voice) m_Voice->StopAllDefault();
  m_Voice.reset();
  if (m_AnimGraph) m_AnimGraph->Clear();
  m_AnimGraph.reset();
  if (ModelObject* shadow = GetShadowCaster()) engine::ObjectManager().DeleteObject(shadow);
  m_ShadowCasterId = 0;
  ModelObject::OnDestroy();
}

void RaceCarDriver::ApplyTint() { SetMeshAttribute(kDriverTintAttribute, m_Tint); }

void RaceCarDriver::AttachToVehicle() {
  if (!m_Car) return;
  m_Seated = true;
  const int seat = m_Car->GetElementID(kSeatElement);
  if (seat >= 0) {
    SetPhysicsType(0, "", true);
    m_Car->AttachChildToMeshElement(this, seat, false);
    SetLocalMatrix(mtx43().SetIdentity());
    PlaceForCameraView();
  }
  SetFlag(kSeatedCollisionFlag);
  ClearFlag(kEngineFlag4);
}

void RaceCarDriver::PlaceForCameraView() {
  auto* car = race_casts::LiveCast<RaceCar>(m_Car);
  const CarCameraOffRoad* camera = CamerasManagerKelvo::GetRaceCamera();
  if (!car || !camera || camera->GetTarget() != static_cast<IGSObject*>(car)) return;
  if (car->GetSoundDetail(false) != kFirstPersonSoundDetail) return;
  const bool firstPerson = camera->m_ReturnView == CarCameraOffRoad::kFirstPersonView;
  SetLocalPosition(vec3(0.0f, 0.0f, firstPerson ? kFirstPersonSeatShift : 0.0f));
}

void RaceCarDriver::OnFrame() {
  // A seated rider has no bodies and so no physics steps of its own: the
  // voice pause is counted here then.
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (!bind || bind->GetBodyCount() == 0) m_SoundTimer += GetTimeDelta();
  IDriverVehicle* vehicle = GetVehicle();
  if (!vehicle || !vehicle->IsVehicleActive()) return;
  if (!m_Seated) AttachToVehicle();
  // A rider left behind (no seat to sit on, or thrown off by a teleport)
  // tries again.
  const vec3 apart = GetWorldPosition() - m_Car->GetWorldPosition();
  if (!vehicle->IsVehicleDead() && Dot(apart, apart) > kReseatDistanceSq) AttachToVehicle();
  ClearFlag(kEngineFlag4);
}

void RaceCarDriver::RequestAnimState(int id, bool restart, bool immediate) {
  if (!m_AnimGraph) return;
  const DriverAnimState* current = m_AnimGraph->GetCurrentState();
  if (!current || current->m_Id != id || restart) {
    m_AnimGraph->SetState(id, immediate ? 2 : 3, restart);
    return;
  }
  // The current state is on its way to another one: ask for it again.
  if (current->m_CurrentGroup && current->m_CurrentGroup->m_TargetState != id) m_AnimGraph->SetState(id, 3, false);
}

void RaceCarDriver::PlayLandingAnim(int type) {
  const int id = type == 1 ? kStateBadLanding01 : type == 2 ? kStateBadLanding03 : kStateGoodLanding;
  const DriverAnimState* current = m_AnimGraph ? m_AnimGraph->GetCurrentState() : nullptr;
  // A state still on its way to another one is not where the rider is.
  const bool leaving = current && current->m_CurrentGroup && current->m_CurrentGroup->m_TargetState != current->m_Id;
  if (m_AnimGraph && (!current || current->m_Id != id || leaving)) m_AnimGraph->SetState(id, 3, false);
  m_LandingPoseEnd = GetTime() + GetRemainingStateTime();
}

float RaceCarDriver::GetRemainingStateTime() const {
  const DriverAnimState* current = m_AnimGraph ? m_AnimGraph->GetCurrentState() : nullptr;
  if (!current) return 0.0f;
  for (const auto& group : current->m_Groups) {
    if (group->m_TargetState != current->m_Id || group->m_Links.empty()) continue;
    const float length = GetAnimLength(group->m_Links.front()->m_Animation.c_str());
    return std::max(length - kLandingBlendOut, 0.0f);
  }
  return 0.0f;
}

int RaceCarDriver::GetAnimStateId() const {
  const DriverAnimState* current = m_AnimGraph ? m_AnimGraph->GetCurrentState() : nullptr;
  return current ? current->m_Id : kNoState;
}

bool RaceCarDriver::SelectCountdownPose() {
  IDriverVehicle* vehicle = GetVehicle();
  if (!vehicle || !vehicle->HasRaceGameMode()) return false;
  if (!vehicle->IsCountingDown()) {
    m_CountdownPoseStart = 0.0;
    return false;
  }
  const double now = GetTime();
  if (m_CountdownPoseStart == 0.0) m_CountdownPoseStart = now;
  const bool idle = now - m_CountdownPoseStart < vehicle->GetCountdownLength() - kStartPoseLead;
  RequestAnimState(idle ? kStateFrontIdle : kStatePrepareToStart, false, false);
  return true;
}

int RaceCarDriver::ElementOf(const IModelObject& model, const char* name, NamedElement& cache) {
  const SMeshDescription* mesh = model.GetMeshDescription();
  if (!cache.found || cache.mesh != mesh) cache = {mesh, model.GetElementID(name), true};
  return cache.id;
}

// Riders far from the camera pose themselves less often.
static int UpdateInterval(float cameraDistance) {
  if (cameraDistance > 4000.0f) return 30;
  if (cameraDistance > 2000.0f) return 20;
  if (cameraDistance > 1000.0f) return 10;
  return 1;
}

void RaceCarDriver::OnPostUpdate() {
  ++m_UpdateCounter;
  IDriverVehicle* vehicle = GetVehicle();
  if (!vehicle || !m_AnimGraph) return;
  const bool replay = IsReplayPlayingBack();
  m_VehicleActivePrev = m_VehicleActive;
  m_VehicleActive = vehicle->IsVehicleActive();
  auto* car = race_casts::LiveCast<RaceCar>(m_Car);
  if (!m_VehicleActive && !replay && !vehicle->IsBeforeRunning()) {
    if (!m_AnimGraph->IsPaused()) m_AnimGraph->Pause();
    return;
  }
  const int interval = car ? UpdateInterval(car->m_CameraDistance) : 1;
  if (m_UpdateCounter % interval != 0 && !replay && m_VehicleActivePrev) return;
  if (car && vehicle->IsAIDriven()) {
    if (car->m_CameraDistance < GetLodDistance(0)) ClearFlag(kEngineFlag4);
    else SetFlag(kEngineFlag4);
  }
  if (m_Seated && !vehicle->IsLocalPlayerVehicle()) {
    const int seat = ElementOf(*m_Car, kSeatElement, m_SeatElement);
    if (seat >= 0) {
      SetPhysicsType(0, "", true);
      m_Car->AttachChildToMeshElement(this, seat, false);
      SetLocalMatrix(mtx43().SetIdentity());
    }
  }
  m_ArmIKWeight = 1.0f;
  // Disconnected on the animation test screen, the graph is the screen's alone.
  const bool held = TarskAnimationTestScreen::HoldsRiderAnimations();
  if (!held && (vehicle->IsLocalPlayerVehicle() || !IsFlagSet(kEngineFlag4))) {
    m_AnimGraph->Resume();
    if (car) UpdateAnimation();
    else SelectCountdownPose();
  }
  // In playback the rider's poses run on the replay's clock: paused, slowed
  // or played backwards with it.
  if (!held) m_AnimGraph->UpdateAll(replay && car ? car->m_ReplayStep : GetTimeDelta());
  if (interval != 1) return;
  if (!vehicle->IsAIDriven()) SwaySpine();
  const IModelObject::ElementFrames self(this);
  AlignPelvis(self);
  UpdateArms(self);
}

void RaceCarDriver::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_PersistedA);
  out->WriteBool(m_PersistedB);
  out->WriteFloat(m_PersistedC);
  out->WriteBool(m_PersistedD);
  out->WriteFloat(m_PersistedE);
  for (float part : {m_Tint.x, m_Tint.y, m_Tint.z, m_Tint.w}) out->WriteFloat(part);
  out->WriteVec3(m_SmoothedSteer);
  out->WriteVec3(m_SmoothedPressure);
  out->WriteVec3(m_SmoothedThird);
  out->WriteInt(m_UpdateCounter);
}

void RaceCarDriver::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_PersistedA = in->ReadFloat();
  m_PersistedB = in->ReadBool();
  m_PersistedC = in->ReadFloat();
  m_PersistedD = in->ReadBool();
  m_PersistedE = in->ReadFloat();
  m_Tint.x = in->ReadFloat();
  m_Tint.y = in->ReadFloat();
  m_Tint.z = in->ReadFloat();
  m_Tint.w = in->ReadFloat();
  m_SmoothedSteer = in->ReadVec3();
  m_SmoothedPressure = in->ReadVec3();
  m_SmoothedThird = in->ReadVec3();
  m_UpdateCounter = in->ReadInt();
  ClearAllVertexMorphs();
  ApplyTint();
}
