/*
 * Builds a quad out of its physics file, garage parts, rider and effect objects, takes it down
 * again, and loads the numbers its handling works with. Creation runs in OnCreate, and SetUpRacer
 * repeats the physics part of it when the race changes the kind of rider, because the physics file
 * and the collision categories both depend on IsAI(). The rest pose is recorded after each of
 * these builds. Parameter files overwrite defaults already held in the members, so a missing file
 * or key leaves the earlier value standing. The rider and the effect objects are remembered by id
 * as well, and teardown finds them again through those ids.
 */
#include "race/Quad/RaceCarQuad.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"

#include <algorithm>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/RaceCarParams.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace {
void RegisterQuadFields() {
  RTTIFields<RaceCarQuad> fields(RaceCarQuad::s_RTTI);
  fields.Interface(IChaseTarget::s_RTTI);
}
}  // namespace

CRTTIGameScript<RaceCarQuad> RaceCarQuad::s_RTTI("RaceCarQuad", RaceCarQuad::kClassId, &RegisterQuadFields,
                                                 &RaceCarNet::s_RTTI);

namespace quad_no_collision {
int ChassisGeomCount(const IOdePhysicsBind* bind);
}

namespace race_car_quad {
// The quad's wheels stand out of the model's own box; they keep a box big
// enough for any wheel.
constexpr float kWheelExtent = 200.0f;
// Gears the quad never shifts into.
constexpr int kLockedGears[] = {4, 5};

// The method is registered by name on the quad's type and receives a plain CRTTIObject, so the
// cast decides: an object that is not a quad is left alone.
void StopStartingWheelFxEntry(CRTTIObject* object) {
  if (auto* quad = dynamic_cast<RaceCarQuad*>(object)) quad->SetAmbientDebrisActive(false);
}

// 1 + lo + (hi - lo) x: a handling modifier from a garage statistic.
float Modifier(ScriptRef key, float x) {
  // With -0.1 and 0.2 in the file, a statistic of 0.5 gives 1 - 0.1 + 0.3 * 0.5 = 1.05. The
  // statistic is not clamped, so values outside 0 to 1 extend the same line.
  const float lo = key.GetFloat(0), hi = key.GetFloat(1);
  return 1.0f + lo + (hi - lo) * x;
}
}  // namespace race_car_quad

const CRTTIVoidMethod g_RaceCarQuadCleanupStartingWheelFx(&RaceCarQuad::s_RTTI, "CleanupStartingWheelFx",
                                                          &race_car_quad::StopStartingWheelFxEntry);

RaceCarQuad::RaceCarQuad() { m_VehicleType = EOffroadVehicleType_QUAD; }

qrv::string& RaceCarQuad::GetCarName(qrv::string& out) {
  out = qrv::string("quad");
  return out;
}

// ---- creation ----

void RaceCarQuad::CreatePhysics() {
  // The file name has to be set before the base call. IsAI() is asked again on each call, which
  // lets SetUpRacer switch files simply by creating the physics once more.
  m_sPhysicsScript = IsAI() ? kAIPhysicsFile : kPlayerPhysicsFile;
  RaceCar::CreatePhysics();
}

void RaceCarQuad::OnPhysicsCreated() {
  RaceCarNet::OnPhysicsCreated();
  ApplyCollisionCategories();
  SetupContactSurfaces();
}

void RaceCarQuad::ApplyCollisionCategories() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetCollisionCategory(IsAI() ? kCategoryAI : kCategoryHuman);
  // The rider proxy, the body after the chassis and the wheels, is met as a
  // rider rather than as a quad.
  if (bind->GetBodyCount() <= 1 + IOdePhysicsBind::kVehicleWheelCount) return;
  // Bodies and geometries are counted differently: the chassis is one body but may have several
  // geometries. The test above therefore counts the chassis as 1, while this index skips all its
  // geometries and then the wheels. With three chassis geometries and four wheels the rider is
  // geometry 7.
  bind->SetGeomCollideFlags(quad_no_collision::ChassisGeomCount(bind) + IOdePhysicsBind::kVehicleWheelCount,
                            IsAI() ? kRiderCategoryAI : kRiderCategoryHuman);
}

void RaceCarQuad::OnCreate() {
  m_CameraLift = 100.0f;
  m_CameraLiftTimer = -0.35f;
  m_BodyOffset = vec3();
  m_SteerResponse = 1.1f;
  m_PressurePush = 0.0035f;
  InstallGarageParts();
  RaceCarNet::OnCreate();
  // The shadow rides on the body, which the race car's creation has built.
  CreateShadowMesh();
  m_LeanForce = 1.0f;
  m_DownforceValue = 1750.0f;
  m_AirYawFactor = 1.0f;
  CreateDriver();
  // The id outlives the pointer: DeleteEffectHelpers looks the rider up by it, and 0 stands for no
  // rider.
  m_RiderId = GetDriver() ? GetDriver()->GetID() : 0;
  for (Wheel* wheel : m_apWheels) {
    // The box reaches from -200 to 200 on each axis, 400 units a side.
    if (wheel) wheel->SetBoxExtents(vec3(-1.0f, -1.0f, -1.0f) * race_car_quad::kWheelExtent,
                                    vec3(1.0f, 1.0f, 1.0f) * race_car_quad::kWheelExtent);
  }
  m_ObstacleSpeedFactor = 0.5f;
  m_ObstacleSpeedLimit = 140.0f;
  if (Gearbox* gearbox = GetGearbox()) {
    for (int gear : race_car_quad::kLockedGears) gearbox->SetGearEnabled(gear, false);
  }
  m_BodyTiltApplied = false;
  SetFlag(kControlFlags);
  // Has to come after the race car's creation, which supplies the bodies, and before anything
  // moves them, since later code takes this pose as rest.
  SnapshotRestPose();
  CreateEffectHelpers();
  if (g_DeveloperOptions.DebugVisualiseMatrices) CreateDebugGizmos();
  SetupSounds();
  if (CarSoundsHelper* sounds = GetSoundPlayer()) {
    sounds->SetBaseName("RaceCarQuad_");
    sounds->LoadSoundLists();
  }
  m_StartTime = static_cast<float>(GetTime());
  // Every quad starts driven by its rider through a normal controller.
  ResetVehicleController();
}

// Axis markers a developer places on the quad's transforms; the race car
// deletes them with the quad.
void RaceCarQuad::CreateDebugGizmos() {
  for (int i = 0; i < kDebugGizmoCount; ++i) {
    auto* gizmo = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr));
    // The first failure ends the loop, so the list may hold fewer than kDebugGizmoCount entries.
    // Those made before it stay registered for deletion.
    if (!gizmo) return;
    m_OwnedObjectIds.push_back(gizmo->GetID());
    m_DebugGizmos.push_back(gizmo);
    gizmo->SetMeshName(kDebugGizmoMesh);
    gizmo->InitObject(nullptr);
    gizmo->LoadMesh();
    gizmo->ActivateOnModule();
    gizmo->ClearFlag(32u | 8u | 1u | kControlFlags);
    gizmo->SetWorldPosition(vec3());
  }
}

// Without a physics bind the earlier snapshot stays as it was. A missing wheel likewise keeps its
// old entries while the other wheels are refreshed.
void RaceCarQuad::SnapshotRestPose() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  m_ChassisRestPosition = bind->GetBodyPosition(m_hChassisBody);
  m_ChassisRestTransform = bind->GetBodyTransform(m_hChassisBody);
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    m_WheelRestPosition[i] = bind->GetBodyPosition(m_ahWheelBody[i]);
    m_WheelRestTransform[i] = bind->GetBodyTransform(m_ahWheelBody[i]);
    // The height is measured in the quad's own frame, so its world matrix must already be right.
    // For an upright quad at height 100 with a hub at height 60 the value is -40.
    m_WheelRestValue[i] = PointWorldToLocal(m_WheelRestPosition[i]).y;
  }
  m_SnapshotScale = 20.0f;
}

void RaceCarQuad::OnPostCreate() {
  RaceCarNet::OnPostCreate();
  if (HasPhysicsBind()) OdePhysicsBind()->SetCollisionMask(kRacerMeetMask);
}

void RaceCarQuad::Init() {
  RaceCarNet::Init();
  // The quad puts far less of its wheel spin into traction than other cars.
  SetTractionTorqueMod(0.2f);
}

void RaceCarQuad::SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) {
  // Read before the base call, which may change the kind of rider; the comparisons below need the
  // old answer.
  const bool wasAI = IsAI();
  RaceCarNet::SetUpRacer(carInfo, driver, modeType, aiIndex);
  TakeEntryParts(carInfo, wasAI != IsAI());
  if (wasAI == IsAI() || !HasPhysicsBind()) return;
  // The race hands out who rides the quad after its creation: the other
  // kind of rider gets its own physics file and collision categories.
  const mtx43 placed = GetWorldMatrix();
  CreatePhysics();
  // The new bodies are moved back to where the quad stood before the rebuild. This comes before
  // the snapshot, which converts wheel positions through the world matrix.
  SetWorldMatrix(placed);
  // OnPostCreate set this mask on the earlier physics, so the rebuilt one is given it again.
  OdePhysicsBind()->SetCollisionMask(kRacerMeetMask);
  SnapshotRestPose();
}

void RaceCarQuad::OnFrame() {
  if (IsControlled()) {
    if (auto* fx = dynamic_cast<CarCollisionFXHelper*>(m_CollisionFX)) fx->Update();
  }
  RaceCarNet::OnFrame();
  UpdateSuspensionVisuals();
  UpdateBodyBounce();
  UpdateHandlebar();
  if (IsAI()) TrackAISteeringHardness();
  // Counts down in seconds and stops at -0.35, the value it is created with. Set to 0.5, it would
  // reach that floor after 0.85 seconds.
  m_CameraLiftTimer = std::max(m_CameraLiftTimer - static_cast<float>(GetTimeDelta()), -0.35f);
  if (IsControlled()) UpdatePendingNoCollision();
}

void RaceCarQuad::OnDestroy() {
  DeleteEffectHelpers();
  m_SteerHistory.clear();
  // Drops just the pointers; the gizmos themselves are deleted through m_OwnedObjectIds.
  m_DebugGizmos.clear();
  RaceCarNet::OnDestroy();
}

// The collision effects serve every quad, the wind only a rider's own quad.
void RaceCarQuad::CreateEffectHelpers() {
  // The helper classes are looked up by name. If one is not found its pointer stays null and its
  // id 0, and the quad is created without that effect.
  CRTTI* collision = FindGameClass("CarCollisionFXHelper");
  m_CollisionFX = collision ? CreateObject(collision, true, nullptr) : nullptr;
  if (auto* fx = dynamic_cast<CarCollisionFXHelper*>(m_CollisionFX)) {
    fx->m_Car = this;
    fx->Reset();
    fx->Init(kCollisionFXPrefix);
  }
  CRTTI* wind = IsAI() ? nullptr : FindGameClass("CarWindFXHelper");
  m_WindFX = wind ? CreateObject(wind, true, nullptr) : nullptr;
  if (auto* helper = dynamic_cast<CarWindFXHelper*>(m_WindFX)) helper->m_Quad = this;
  m_CollisionFXId = m_CollisionFX ? m_CollisionFX->GetID() : 0;
  m_WindFXId = m_WindFX ? m_WindFX->GetID() : 0;
}

void RaceCarQuad::DeleteEffectHelpers() {
  StopWindEffect();
  auto& manager = engine::ObjectManager();
  // The level may have taken them away first: each goes only while alive.
  auto release = [&manager](IGSObject* object) {
    // The id is read through the pointer, so callers must pass an object that a lookup has just
    // returned, not a remembered pointer that may have gone stale.
    if (IGSObject* live = object ? manager.FindObjectByID(object->GetID()) : nullptr) manager.DeleteObject(live);
  };
  release(m_RiderId > 0 ? manager.FindObjectByID(m_RiderId) : nullptr);
  m_Driver = nullptr;
  m_RiderId = 0;
  // The collision helper is shut down while it still exists; the loop below then deletes it
  // together with the wind helper.
  if (auto* fx = m_CollisionFXId > 0 ? dynamic_cast<CarCollisionFXHelper*>(manager.FindObjectByID(m_CollisionFXId))
                                     : nullptr) {
    fx->Shutdown();
  }
  for (int id : {m_CollisionFXId, m_WindFXId}) release(id > 0 ? manager.FindObjectByID(id) : nullptr);
  m_CollisionFX = m_WindFX = nullptr;
  m_CollisionFXId = m_WindFXId = 0;
}

// Null while the quad is alive, and also when a dead quad has no driver usable as a control
// object. The camera queries below then fall back to the quad itself.
IControlObject* RaceCarQuad::DeadRider() {
  return IsDead() ? dynamic_cast<IControlObject*>(GetDriver()) : nullptr;
}

vec3& RaceCarQuad::GetForward(vec3& out) {
  IControlObject* rider = DeadRider();
  return out = rider ? rider->GetForwardVector() : GetForwardVector();
}

vec3& RaceCarQuad::GetUp(vec3& out) {
  IControlObject* rider = DeadRider();
  return out = rider ? rider->GetUpVector() : GetUpVector();
}

vec3& RaceCarQuad::GetLeft(vec3& out) {
  IControlObject* rider = DeadRider();
  return out = rider ? rider->GetLeftVector() : GetLeftVector();
}

vec3& RaceCarQuad::GetVelocity(vec3& out) {
  // A wreck followed through its rider reports no speed, although its position and axes are the
  // rider's. A dead quad without a rider still reports the chassis velocity.
  if (DeadRider()) return out = vec3();
  return out = HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3();
}

vec3& RaceCarQuad::GetPositionB(vec3& out) {
  IControlObject* rider = DeadRider();
  return out = rider ? rider->GetWorldPosition() : GetWorldPosition();
}

// A chaser matches the chassis's pace; a quad without its body stands.
void RaceCarQuad::GetChaseVelocity(vec3& out) const {
  // OdePhysicsBind() cannot be called on a const quad, hence the cast; the bind is used here just
  // to read the velocity.
  const IOdePhysicsBind* bind = HasPhysicsBind() ? const_cast<RaceCarQuad*>(this)->OdePhysicsBind() : nullptr;
  out = bind ? bind->GetBodyVelocity(m_hChassisBody) : vec3();
}

// ---- parameter files ----

void RaceCarQuad::ParseCarParams() {
  // The three falling values are reset on each parse before the file is read. The sliding and
  // slider times are not, so without their keys they keep what they last held.
  m_FallHeight = 125.0f;
  m_FallTime = 2.0f;
  m_FallTilt = 0.6f;
  ReadQuadParams();
  RaceCarNet::ParseCarParams();
  ParseCollisionParams(kCollisionsFile);
  ReadTestMods();
}

void RaceCarQuad::ReadQuadParams() {
  ScriptRef root = LoadScript(kParamsFile);
  for (ScriptRef top = root; top; top = top.Next()) {
    // Keys count only inside a Car block. When a key appears more than once, the last one read
    // wins.
    if (!top.IsKeyword("Car")) continue;
    for (ScriptRef key = top.Child(); key; key = key.Next()) {
      if (key.IsKeyword("UpdateFalling")) {
        m_FallHeight = key.GetFloat(0);
        m_FallTime = key.GetFloat(1);
        m_FallTilt = key.GetFloat(2);
      } else if (key.IsKeyword("SlidingTime")) {
        m_SlidingTime = key.GetFloat(0);
      } else if (key.IsKeyword("SliderTime")) {
        m_SliderTime = key.GetFloat(0);
      } else if (key.IsKeyword("SliderCooldown")) {
        m_SliderCooldown = key.GetFloat(0);
      } else if (key.IsKeyword("SliderMinAngle")) {
        m_SliderMinAngle = key.GetFloat(0);
      }
    }
  }
  root.Release();
}

void RaceCarQuad::ReadTestMods() {
  ScriptRef root = LoadScript(kTestModsFile);
  // A loaded script is enough to switch the test modifiers on, whatever keys it holds.
  // LoadVehicleParams checks this flag, so the file must be read first for the speed factor to
  // count.
  m_TestMods = static_cast<bool>(root);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("SpeedMul")) m_SpeedMul = key.GetFloat(0);
    if (key.IsKeyword("FovMinSpeed")) m_FovMinSpeed = key.GetFloat(0);
    if (key.IsKeyword("FovMidSpeed")) m_FovMidSpeed = key.GetFloat(0);
    if (key.IsKeyword("FovMaxSpeed")) m_FovMaxSpeed = key.GetFloat(0);
  }
  root.Release();
}

void RaceCarQuad::ParseCollisionParams(const char* fileName) { ReadVehicleParamsFile(fileName); }

void RaceCarQuad::SetGarageStats(const float stats[kGarageStatCount], bool vehicleKind) {
  // The caller's array must hold at least kGarageStatCount values; they are copied, so it need not
  // outlive the call.
  std::copy(stats, stats + kGarageStatCount, m_GarageStats);
  m_HasGarageStats = true;
  m_VehicleKind = vehicleKind;
}

// The garage's record of the vehicle the racer was given: its statistics
// drive the handling modifiers and its kind the quad's own handling.
void RaceCarQuad::TakeGarageRecord() {
  const auto* entry = m_SelectedCarInfoId > 0
                          ? dynamic_cast<const CarInfo*>(engine::ObjectManager().FindObjectByID(m_SelectedCarInfoId))
                          : nullptr;
  // Without a matching entry the statistics stay as they were: 0.5 each from the start, or
  // whatever was handed over last.
  if (entry) SetGarageStats(entry->m_Setup.statistics.data(), entry->m_Setup.IsBuggy());
}

void RaceCarQuad::LoadVehicleParams() {
  TakeGarageRecord();
  ScriptRef root = LoadScript(kParamModsFile);
  // Leaving here keeps all modifiers unchanged and skips the test factor as well.
  if (!root) return;
  const float* s = m_GarageStats;
  using race_car_quad::Modifier;
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("Acceleration") || key.IsKeyword("NitroAcceleration")) {
      const float x = key.IsKeyword("Acceleration") ? s[0] : s[1];
      float* out = key.IsKeyword("Acceleration") ? m_Acceleration : m_NitroAcceleration;
      out[0] = Modifier(key, x);
      // The three slots hold the modifier at the statistic, at the low end and at the high end.
      // With -0.1 and 0.2 in the file and a statistic of 0.5 they become 1.05, 0.9 and 1.2. A
      // statistic above 1 raises the third slot with it, and one below 0 lowers the second.
      out[1] = Modifier(key, std::min(x, 0.0f));
      out[2] = Modifier(key, std::max(x, 1.0f));
    } else if (key.IsKeyword("MaxSpeed")) {
      m_MaxSpeed = Modifier(key, s[2]);
    } else if (key.IsKeyword("MaxNitroSpeed")) {
      m_MaxNitroSpeed = Modifier(key, s[3]);
    } else if (key.IsKeyword("Traction")) {
      m_Traction = Modifier(key, s[4]);
    } else if (key.IsKeyword("NitroCapacity")) {
      m_NitroCapacityModifier = Modifier(key, s[5]);
      // The game's settings hold no boost capacity of their own: the base is 1.
      m_NitroCapacity = GetNitroCapacityModifier();
    } else if (key.IsKeyword("AirTurn")) {
      m_AirTurn = Modifier(key, s[7]);
    } else if (key.IsKeyword("TrickEffectiveness")) {
      m_TrickEffectiveness = Modifier(key, s[8]);
    } else if (key.IsKeyword("CrashDurability")) {
      // Takes no garage statistic: a file value of 0.25 gives 1.25 for every quad.
      m_CrashDurability = 1.0f + key.GetFloat(0);
    }
  }
  root.Release();
  // Applied after the loop because the loop assigns these fields outright and would overwrite an
  // earlier factor. The nitro speed and nitro acceleration are not scaled.
  if (m_TestMods) {
    m_MaxSpeed *= m_SpeedMul;
    m_Acceleration[0] *= m_SpeedMul;
  }
}
