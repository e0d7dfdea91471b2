/*
 * Assembles a car from an engine, a gearbox and four wheels and passes its settings on to them and
 * to the physics binding. CreatePhysics sets up the physics and outside the editor calls Init,
 * which builds the parts once and otherwise only resets them. The car keeps a pointer and an
 * object id for each part, and OnDestroy needs both to hand the part back. Parts may be missing,
 * so most methods test for null first. The rest places the car on the ground, resets its state and
 * derives the values shown to the player.
 */
#include "race/Vehicle/Car.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

CRTTIGameScript<Car> Car::s_RTTI("Car", Car::kClassId, &Car::RegisterFields, &ODEVehicle::s_RTTI);
void Car::RegisterFields() {}

// Static, so a change through SetSharedSteerTuning reaches all cars at once.
float Car::s_afSharedSteerTuning[4] = {3.0f, 0.2f, 0.08f, 0.02f};
float Car::s_afSurfaceTable[13] = {};

namespace car_detail {
// This order is the wheel index used throughout: 0 and 1 are the front wheels, 1 and 3 the
// right-hand ones. UpdateWheelVisual depends on it.
constexpr const char* kCorners[4] = {"FL", "FR", "RL", "RR"};
// The control flag the actor part sets that a car does without.
constexpr uint32_t kCarClearedControlFlag = 4;
constexpr uint32_t kCarClearedCollFlag = 0x10000000u;
// Trace mask of the ground a car is placed on.
constexpr uint32_t kGroundTraceMask = 23;
}  // namespace car_detail

Car::Car() {
  m_sPhysicsScript = kCarPhysicsScript;
  // Gives names such as "Hook_Wheel_FL" and "Brake_Disc_RR". AttachWheel looks the hook up in the
  // car's mesh by this name.
  for (int i = 0; i < 4; ++i) {
    const std::string corner = car_detail::kCorners[i];
    m_asWheelHook[i] = ("Hook_Wheel_" + corner).c_str();
    m_asBrakeDisc[i] = ("Brake_Disc_" + corner).c_str();
    m_asBrake[i] = ("Brake_" + corner).c_str();
    m_asSuspension[i] = ("Suspense_" + corner).c_str();
  }
}

void Car::OnCreate() {
  ODEVehicle::OnCreate();
  ClearFlag(car_detail::kCarClearedControlFlag);
}

void Car::OnPostCreate() {
  ODEVehicle::OnPostCreate();
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetupOptionA(1);
  bind->SetupOptionB(0);
  ClearCollFlags(car_detail::kCarClearedCollFlag);
  bind->SetCollideMask(0xFFFFFFFFu);
}

void Car::OnDestroy() {
  ODEVehicle::OnDestroy();
  // The engine owns every object it created for us: hand them back to it.
  // A level going away may have deleted them first, so each is looked up by
  // the id it was created under rather than trusted by address.
  auto& manager = engine::ObjectManager();
  // Deletes an object only if its id still resolves to the same address and type. An id of 0,
  // stored when creation failed, is skipped. Ids 0 to 3 belong to the wheels, 4 to the engine and
  // 5 to the gearbox.
  auto release = [&manager](auto* object, int id) {
    IGSObject* live = id > 0 ? manager.FindObjectByID(id) : nullptr;
    if (object && live && dynamic_cast<decltype(object)>(live) == object) manager.DeleteObject(live);
  };
  release(m_pEngine, m_aiOwnedIds[4]);
  release(m_pGearbox, m_aiOwnedIds[5]);
  m_pEngine = nullptr;
  m_pGearbox = nullptr;
  for (int i = 0; i < 4; ++i) {
    release(m_apWheels[i], m_aiOwnedIds[i]);
    m_apWheels[i] = nullptr;
  }
  if (m_pCamera) {
    // The view is switched off while the camera still exists.
    DeactivateCarView();
    release(m_pCamera, m_iCameraId);
    m_pCamera = nullptr;
  }
}

// The handles are cached for later calls to the binding. A handle of 0 is treated as no body
// elsewhere in this file.
void Car::OnPhysicsCreated() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  m_hChassisBody = bind->GetChassisBody();
  for (int i = 0; i < 4; ++i) {
    m_ahWheelBody[i] = bind->GetWheelBody(i);
    m_ahWheelJoint[i] = bind->GetWheelJoint(i);
  }
}

void Car::CreatePhysics() {
  const bool editor = InEditor();
  SetPhysicsType(kPhysicsTypeVehicle, m_sPhysicsScript.c_str(), !editor);
  // Init creates the wheels whose positions are measured below. In the editor it is skipped, so a
  // car without wheels there keeps its previous wheelbase and track.
  if (!editor) Init();
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetJointParamEnabled(0, 0, 0);
  bind->SetJointParamEnabled(2, 0, 0);
  bind->SetJointParamEnabled(1, 0, 0);
  bind->SetBuiltInControls(0, 0, 0, 1);
  // Wheel 0 against wheel 2 gives the front-to-rear distance, wheel 1 against wheel 0 the
  // left-to-right one; the fourth wheel is not needed.
  if (m_apWheels[0] && m_apWheels[1] && m_apWheels[2]) {
    m_fWheelbase = std::fabs(m_apWheels[0]->GetWorldPosition().z - m_apWheels[2]->GetWorldPosition().z);
    m_fTrack = std::fabs(m_apWheels[1]->GetWorldPosition().x - m_apWheels[0]->GetWorldPosition().x);
  }
  if (m_hChassisBody == 0 && !bind->IsVehicle()) return;
  const vec3 p = bind->GetBodyPosition(m_hChassisBody);
  vec3 sum;
  for (Wheel* wheel : m_apWheels)
    if (wheel) sum += wheel->GetWorldPosition();
  const vec3 c = PointWorldToLocal(sum * 0.25f);
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const float h = hi.y - lo.y;
  // With a ratio of 0.5 the mesh height drops out of the formula. A ratio of 0.6 subtracts a tenth
  // of the height before the absolute value is taken.
  m_fRideHeight = std::fabs(p.y - (m_fRideHeightRatio - 0.5f) * h - c.y);
  if (m_apWheels[0]) m_fRideHeight += m_apWheels[0]->GetRadius();
}

qrv::string& Car::GetDebugInfo(qrv::string& text) {
  std::string bindText = text.c_str();
  OdePhysicsBind()->AppendDebugText(bindText);
  text = qrv::string(("ODE_Car\nname: " + std::string(GetName()) + "\n" + bindText).c_str());
  return text;
}

void Car::Init() {
  if (!m_bInitDone) {
    // Set before anything is built, so a nested or later Init goes straight to Reset and does not
    // create a second set of parts.
    m_bInitDone = true;
    SetName("Car");
    m_pGearbox = nullptr;
    m_pEngine = nullptr;
    CreateEngine();
    CreateWheels();
    CreateGearbox();
    LoadCurves();
    if (m_pEngine) {
      m_pEngine->SetPower(200.0f);
      SetShiftingEnabled(true);
    }
    SetStability(m_fStabilityGrounded);
    SetWheelsTyreIndex(9);
    if (!m_pGearbox) return;
  }
  Reset();
}

void Car::CreateEngine() { CreateEngineOf(&Engine::s_RTTI); }

void Car::CreateGearbox() { CreateGearboxOf(&Gearbox::s_RTTI); }

void Car::CreateWheels() { CreateWheelsOf(&Wheel::s_RTTI); }

// Derived cars pick their own engine, gearbox and wheel classes; the car
// still owns what is made here and hands it back in OnDestroy.
void Car::CreateEngineOf(CRTTI* engineClass) {
  m_pEngine = dynamic_cast<Engine*>(CreateObject(engineClass, true, nullptr));
  if (m_pEngine) m_pEngine->SetCar(this);
  m_aiOwnedIds[4] = m_pEngine ? m_pEngine->GetID() : 0;
}

void Car::CreateGearboxOf(CRTTI* gearboxClass) {
  m_pGearbox = dynamic_cast<Gearbox*>(CreateObject(gearboxClass, true, nullptr));
  if (m_pGearbox) m_pGearbox->SetCar(this);
  m_aiOwnedIds[5] = m_pGearbox ? m_pGearbox->GetID() : 0;
}

void Car::CreateWheelsOf(CRTTI* wheelClass) {
  for (int i = 0; i < 4; ++i) {
    auto* wheel = dynamic_cast<Wheel*>(CreateObject(wheelClass, false, nullptr));
    // A wheel that could not be created leaves its slot null, and the other wheels are still
    // built.
    if (!wheel) continue;
    wheel->SetMeshName(m_sWheelMesh.c_str());
    wheel->LoadMesh();
    // The index must be set before AttachToCar, since AttachWheel uses it to choose the hook and
    // the slot.
    wheel->SetIndex(i);
    wheel->InitObject(this);
    m_apWheels[i] = wheel;
    m_aiOwnedIds[i] = wheel->GetID();
    // Binding reads the wheel's size from its mesh and hangs it on its hook.
    wheel->AttachToCar(this);
  }
}

void Car::AttachWheel(Wheel* wheel) {
  const int i = wheel->GetIndex();
  if (i < 0 || i > 3) return;
  wheel->BindElements(m_asWheelHook[i].c_str(), m_asBrakeDisc[i].c_str(), m_asBrake[i].c_str());
  wheel->SetSuspensionAnim(m_asSuspension[i].c_str(), -4.0f, 20.0f, 4, 28);
  const int hook = GetElementID(m_asWheelHook[i].c_str());
  // Without the hook in the mesh the wheel keeps its own position and is not attached as a child;
  // the rest of the setup still runs.
  if (hook >= 0) {
    const mtx43 m = GetElementWorldMatrix(hook);
    vec3 up = m.GetRow(1), forward = m.GetRow(2);
    // Normalised so that any scale in the hook's matrix does not reach the wheel's orientation.
    up.Normalize();
    forward.Normalize();
    wheel->FromUpForwardPos(up, forward, m.GetRow(3));
    AttachChildToMeshElement(wheel, hook, true);
  }
  // The visual spin is taken off while the offset is measured; UpdateWheelVisual puts it back at
  // the end.
  if (m_bAttachSpinning) wheel->SetVisualRotation(vec3());
  // The point is the wheel mirrored through the car's origin, so its local position is the wheel's
  // with the sign turned. A wheel 0.4 below the origin gives an offset of +0.4 in y, the only part
  // kept.
  vec3 offset = PointWorldToLocal(GetWorldPosition() - wheel->GetWorldPosition() + GetWorldPosition());
  offset.x = offset.z = 0.0f;
  wheel->m_vOffset = offset;
  wheel->m_fHeadingVelocityLength = wheel->m_fCrossVelocityLength = 0.0f;
  m_apWheels[i] = wheel;
  if (m_bAttachSpinning) UpdateWheelVisual(i);
}

void Car::UpdateWheelVisuals() {
  for (int i = 0; i < 4; ++i) UpdateWheelVisual(i);
}

// Whole turns are dropped before the angle grows, so a wheel spinning just
// past a whole number of turns a second shows only the remainder.
void Car::UpdateWheelVisual(int i) {
  Wheel* wheel = GetWheel(i);
  if (!wheel) return;
  const float w = wheel->GetAngularVelocity();
  // At 750 degrees a second two whole turns are dropped and the angle grows by 30 degrees a
  // second. The next line keeps the sum between -360 and 360, so it does not lose precision over a
  // long race.
  float angle = wheel->m_fVisualAngle + GetTimeDelta() * (w - std::trunc(w / 360.0f) * 360.0f);
  angle -= std::trunc(angle / 360.0f) * 360.0f;
  wheel->m_fVisualAngle = angle;
  const bool right = i == 1 || i == 3;
  // Only the front wheels turn with the steering: a steer of 0.5 gives -15 degrees.
  const float steer = i <= 1 ? m_fSteer * -30.0f : 0.0f;
  wheel->SetVisualRotation(vec3(right ? -angle : angle, steer, 0.0f));
}

void Car::Appear(IGSObject* source) {
  GroupObject::Appear(source);
  EnableRendering(true);
  // The wheels are objects of their own, so they have to be activated together with the car.
  for (Wheel* wheel : m_apWheels)
    if (wheel) wheel->ActivateOnModule();
}

void Car::Disappear(IGSObject* source) {
  TriggerObject::Disappear(source);
  StopBurning();
  for (Wheel* wheel : m_apWheels)
    if (wheel) wheel->DeactivateOnModule();
}

void Car::Reset() {
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    wheel->SetAngularVelocity(0.0f);
    wheel->SetDriveTorque(0.0f);
    wheel->SetRollingSpeed(0.0f);
    wheel->SetGrounded(false);
    wheel->m_fAirTime = 0.0f;
    // Straight up serves as a valid unit direction until the wheel reports a new contact.
    wheel->m_vContactNormal = vec3(0.0f, 1.0f, 0.0f);
  }
  m_fWheelSpeed = 0.0f;
  if (m_pEngine) m_pEngine->Reset();
  for (Wheel* wheel : m_apWheels)
    if (wheel) wheel->Reset();
  ClearWheelForceAverages();
  if (m_pGearbox) m_pGearbox->Reset();
  // Fills the ring with the entry at the next write position, which is the oldest one. Afterwards
  // the newest entry and the ring's maximum are the same value.
  std::fill(std::begin(m_afEngineSpeedRing), std::end(m_afEngineSpeedRing),
            m_afEngineSpeedRing[m_iEngineSpeedRingIndex]);
  m_fEngineSpeedPeak = m_fEngineSpeedPeakPrev = 0.0f;
}

// Goes further than Reset: it also puts the gearbox directly into gear 0 and clears the wheels'
// heading and cross velocities, then finishes with Reset itself.
void Car::ResetDrivetrainState() {
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    wheel->SetRollingSpeed(0.0f);
    wheel->SetAngularVelocity(0.0f);
    wheel->SetDriveTorque(0.0f);
  }
  if (m_pGearbox) m_pGearbox->SetGearDirect(0);
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    wheel->m_vHeadingVelocity = wheel->m_vCrossVelocity = wheel->m_vHeading = vec3();
    wheel->m_fHeadingVelocityLength = wheel->m_fCrossVelocityLength = 0.0f;
  }
  Reset();
}

// Traces down from above the point; a hit on another car's part traces on
// below it, so cars stacked at a spawn point never stand on each other.
void Car::PlaceOnGround(const vec3& position, const vec3& forward) {
  vec3 start = position + vec3(0.0f, 200.0f, 0.0f);
  vec3 end = position - vec3(0.0f, 400.0f, 0.0f);
  ILevel* level = GetLevel();
  if (level) {
    const float h = level->TerrainHeight(position.x, position.z);
    // Widens the trace when the terrain lies outside it. For a position at height 0 the trace runs
    // from 200 to -400: terrain at 195 moves it to 395 down to -5, and terrain at -450 only lowers
    // the end to -550.
    if (h > start.y - 10.0f) {
      start.y = h + 200.0f;
      end.y = h - 200.0f;
    } else if (h < end.y) {
      end.y = h - 100.0f;
    }
  }
  const vec3 lowest = end;
  SCollision hit;
  vec3 to = end;
  bool found = level && level->Raytrace(0, &hit, start, to, car_detail::kGroundTraceMask, this, 0, 0);
  // Each pass starts one unit below the part that was hit. The guard limits this to 64 passes, and
  // the test against the lowest point ends it earlier at the bottom of the trace.
  for (int guard = 0; found && guard < 64; ++guard) {
    IControlObject* parent = hit.object ? hit.object->GetParent() : nullptr;
    if (!dynamic_cast<Car*>(parent)) break;
    const vec3 next = hit.position - vec3(0.0f, 1.0f, 0.0f);
    if (next.y <= lowest.y) break;
    to = lowest;
    SCollision again;
    if (!level->Raytrace(0, &again, next, to, car_detail::kGroundTraceMask, this, 0, 0)) {
      found = false;
      break;
    }
    hit = again;
  }
  // If nothing is hit the car is set upright at the end of the trace.
  const vec3 normal = found ? hit.normal : vec3(0.0f, 1.0f, 0.0f);
  const vec3 point = found ? hit.position : to;
  // The origin goes one unit plus the clearance above the ground along its normal: on flat ground
  // at height 10 with a clearance of 0.6 it ends up at 11.6.
  FromUpForwardPos(normal, forward, point + normal + normal * GetGroundClearance());
}

// Takes the wheel body farthest below the origin along the car's up vector and adds the radius of
// wheel 0, which stands for all four. Depths of 0.3 and 0.35 with a radius of 0.4 give 0.75.
// Bodies above the origin count as 0.
float Car::GetGroundClearance() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 up = GetUpVector();
  const vec3 at = GetWorldPosition();
  float largest = 0.0f;
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    largest = std::max(largest, Dot(at - bind->GetBodyPosition(m_ahWheelBody[i]), up));
  }
  return largest + (m_apWheels[0] ? m_apWheels[0]->GetRadius() : 0.0f);
}

// Modes other than -1 and 0 are stored but leave the axle bias range as it was.
void Car::SetDifferentialMode(int mode) {
  m_iDifferentialMode = mode;
  if (mode == -1) SetAxleBiasRange(0.5f);
  if (mode == 0) SetAxleBiasRange(0.3f);
}

void Car::SetVehicleSetting(float x) {
  m_fVehicleSetting = x;
  OdePhysicsBind()->SetVehicleSetting(x);
}

float Car::GetAverageWheelRadius() {
  float sum = 0.0f;
  for (Wheel* wheel : m_apWheels)
    if (wheel) sum += wheel->GetRadius();
  // Always divides by four, so a missing wheel counts as one with radius 0.
  return sum * 0.25f;
}

float Car::GetTotalLongSlip() {
  float sum = 0.0f;
  for (Wheel* wheel : m_apWheels)
    if (wheel) sum += wheel->m_fLongSlipSpeed;
  return sum;
}

void Car::SetBrakeStrengthSetting(float x) {
  // Maps 0, 0.5 and 1 to 0.75, 1.0 and 1.25. A value outside 0 to 1 is ignored, not clamped, and
  // the previous scale stays.
  if (x >= 0.0f && x <= 1.0f) m_fBrakeScale = (x - 0.5f) * 0.5f + 1.0f;
}

void Car::SetBrakeBalance(float x) {
  if (x >= 0.0f && x <= 1.0f) m_fBrakeBalance = x;
}

void Car::SetSteerSpeedSetting(float x) {
  // Maps 0, 0.5 and 1 to 0.7, 1.0 and 1.3; values outside that range are ignored.
  if (x >= 0.0f && x <= 1.0f) m_fSteerSpeedSetting = (x - 0.5f) * 0.6f + 1.0f;
}

void Car::SetDriveSplit(float x) {
  if (x >= 0.0f && x <= 1.0f) m_fDriveSplit = x;
}

void Car::SetShiftingEnabled(bool b) {
  if (m_pGearbox) m_pGearbox->SetShiftingEnabled(b);
}

void Car::SetWheelsTyreIndex(int x) {
  for (Wheel* wheel : m_apWheels)
    if (wheel) wheel->SetTyreIndex(x);
}

int Car::GetTyreIndex() { return m_apWheels[0] ? m_apWheels[0]->GetTyreIndex() : -1; }

// The comparisons are exact, so a split of 0.49 with a balance of 0 does not count as a pure
// layout.
bool Car::IsPureDriveLayout() {
  return (m_fDriveSplit == 1.0f && m_fBrakeBalance == 0.0f) || (m_fDriveSplit == 0.0f && m_fBrakeBalance == 1.0f) ||
         (m_fDriveSplit == 0.5f && m_fBrakeBalance == 0.0f);
}

void Car::SetWheelsMass(float x) {
  for (Wheel* wheel : m_apWheels)
    if (wheel) wheel->SetMass(x);
}

float Car::GetWheelMass(int i) {
  Wheel* wheel = GetWheel(i);
  return wheel ? wheel->GetMass() : -1.0f;
}

void Car::SetWheelsMassPart2(float x) {
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    // The part mass has to be set before InitFromMesh runs, so that the wheel is set up again with
    // the new value.
    wheel->SetMassPart2(x);
    wheel->InitFromMesh();
  }
}

void Car::SetWheelsMassPart1(float x) {
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    wheel->SetMassPart1(x);
    wheel->InitFromMesh();
  }
}

void Car::SetEngineMaxRPM(float x) {
  if (m_pEngine) m_pEngine->SetMaxRPM(x);
  if (m_pGearbox) m_pGearbox->Init();
}

void Car::SetEngineAuxRPM(float x) {
  if (m_pEngine) m_pEngine->SetAuxRPM(x);
}

// The table is static: one call fills all 13 entries for every car.
void Car::SetSurfaceTableValue(float x) { std::fill(std::begin(s_afSurfaceTable), std::end(s_afSurfaceTable), x); }

void Car::SetSharedSteerTuning(float a, float b, float c, float d) {
  s_afSharedSteerTuning[0] = a;
  s_afSharedSteerTuning[1] = b;
  s_afSharedSteerTuning[2] = c;
  s_afSharedSteerTuning[3] = d;
}

void Car::SetUpShiftTime(float x) {
  if (m_pGearbox) m_pGearbox->SetUpShiftTime(x);
}

void Car::DisableRandomGear() {
  if (m_pGearbox) m_pGearbox->DisableRandomGear();
}

void Car::SetSuspensionERP(float x) {
  for (int i = 0; i < 4; ++i) OdePhysicsBind()->SetWheelSuspensionERP(i, x);
}

void Car::SetSuspensionCFM(float x) {
  for (int i = 0; i < 4; ++i) OdePhysicsBind()->SetWheelSuspensionCFM(i, x);
}

void Car::ShiftUp() {
  if (!m_pGearbox) return;
  m_pGearbox->RequestShiftUp(this);
  // Selects whatever gear the gearbox reports after the request, so the car follows the gearbox's
  // decision and does not assume that the shift took place.
  SelectGear(m_pGearbox->GetGear());
}

void Car::ShiftDown() {
  if (!m_pGearbox) return;
  m_pGearbox->RequestShiftDown();
  SelectGear(m_pGearbox->GetGear());
}

void Car::SelectGear(int gear) {
  if (m_pGearbox) m_pGearbox->SelectGear(gear);
}


void Car::Park() {
  ReleaseThrottle(false);
  ReleaseBrake(false);
  ReleaseSteerLeft();
  ReleaseSteerRight();
  HandbrakeOn();
}

vec3 Car::GetChassisVelocity() { return OdePhysicsBind()->GetBodyLinearVelocity(m_hChassisBody); }

float Car::GetChassisSpeed() { return GetChassisVelocity().Length(); }

vec3& Car::GetVelocity(vec3& out) { return out = GetChassisVelocity(); }
vec3& Car::GetPosition(vec3& out) { return out = GetWorldPosition(); }
vec3& Car::GetPositionB(vec3& out) { return out = GetWorldPosition(); }
vec3& Car::GetForward(vec3& out) { return out = GetForwardVector(); }
vec3& Car::GetUp(vec3& out) { return out = GetUpVector(); }
vec3& Car::GetLeft(vec3& out) { return out = GetLeftVector(); }
qrv::string& Car::GetDisplayName(qrv::string& out) { return out = qrv::string(""); }

float Car::GetEngineSpeed() {
  // The newest entry is the one written last, just behind the next slot.
  return m_afEngineSpeedRing[(m_iEngineSpeedRingIndex + 4) % 5];
}

float Car::GetEngineSpeedRatio() {
  const float maximum = m_pEngine ? m_pEngine->GetMaxRPM() : 0.0f;
  // Without an engine, or with a maximum of 0, the ratio is 0. It is not limited to 1, so a speed
  // above the maximum gives a larger value.
  return maximum != 0.0f ? GetEngineSpeed() / maximum : 0.0f;
}

float Car::GetEngineSpeedPeakRatio() {
  const float maximum = m_pEngine ? m_pEngine->GetMaxRPM() : 0.0f;
  return maximum != 0.0f ? m_fEngineSpeedPeak / maximum : 0.0f;
}

float Car::GetEngineSpeedRingMax() {
  float largest = 0.0f;
  for (float value : m_afEngineSpeedRing) largest = std::max(largest, value);
  return largest;
}

void Car::SetStability(float x) {
  // An unchanged value is not sent to the binding again. Damping set there directly would
  // therefore go unnoticed here, so changes should pass through this method.
  if (x == m_fStabilityCurrent) return;
  m_fStabilityCurrent = x;
  OdePhysicsBind()->SetStabilityDamping(x);
}

float Car::GetAngularVelocityAbout(const vec3& axis) {
  return Dot(OdePhysicsBind()->GetBodyAngularVelocity(m_hChassisBody), axis);
}

void Car::SetAngularVelocityAbout(const vec3& axis, float w) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 omega = bind->GetBodyAngularVelocity(m_hChassisBody);
  // Replaces only the part of the spin about the axis, which must have unit length. With a spin of
  // (1, 2, 3), the y axis and w = 5 the result is (1, 5, 3).
  bind->SetBodyAngularVelocity(m_hChassisBody, omega - axis * Dot(omega, axis) + axis * w);
}

void Car::ClearAirborneDamping() { OdePhysicsBind()->SetAirborneDamping(0.0f); }
void Car::SetRolloverDampingOn() { OdePhysicsBind()->SetRolloverDamping(0.1f); }
void Car::SetRolloverDampingOff() { OdePhysicsBind()->SetRolloverDamping(0.0f); }

// 0.2588 is the cosine of 75 degrees, so the car counts as tipped over once its up vector leans
// more than 75 degrees from the vertical.
bool Car::IsTippedOver() { return Dot(GetUpVector(), vec3(0.0f, 1.0f, 0.0f)) < 0.2588f; }

void Car::AccumulateWheelForce(int i, const vec3& v) {
  // A running average in which each new value weighs one half: a steady 100 gives 50, 75, 87.5 and
  // so on. Indices outside 0 to 3 are ignored.
  if (i >= 0 && i < 4) m_avWheelForceAvg[i] = m_avWheelForceAvg[i] * 0.5f + v * 0.5f;
}

void Car::ClearWheelForceAverages() {
  for (vec3& v : m_avWheelForceAvg) v = vec3();
}

float Car::FilterValue(int i, float x) {
  if (i < 0 || i >= 4) return 0.0f;
  const float f = m_afFiltered[i], b = m_afDiffBias[7], s = m_afDiffBias[6];
  // Moves the stored value towards x by the share b, but by no more than s in one call. From 0
  // towards 1 with b = 0.5 and s = 0.1 it moves to 0.1, not 0.5. std::clamp requires that s is not
  // negative.
  m_afFiltered[i] += std::clamp((1.0f - b) * f + b * x - f, -s, s);
  return m_afFiltered[i];
}

vec3 Car::GetWheelGroundVelocity(int i) {
  // Once the ground velocities have been taken, the stored one is used. Otherwise it is worked out
  // from the wheel's body, with the part along the car's own up vector removed.
  if (m_bGroundVelocitiesTaken && i >= 0 && i < 4 && m_apWheels[i]) return m_apWheels[i]->m_vGroundVelocity;
  const int body = GetWheelBodyHandle(i);
  if (!GetWheel(i) || body == 0) return vec3();
  const vec3 v = OdePhysicsBind()->GetBodyLinearVelocity(body);
  const vec3 up = GetUpVector();
  return v - up * Dot(v, up);
}

int Car::GetGear() { return m_pGearbox ? m_pGearbox->GetGear() : Gearbox::kNeutral; }

// Returns the engine speed peak, except near the maximum, where the value bounces below it.
// Without the torque limiter this needs either 0.4 seconds at the limit or a gearbox that is
// manual or in neutral; with the limiter, only the gearbox condition counts. Calls change the
// stored state, so reading the value twice moves the bounce twice.
float Car::DisplayEngineSpeed() {
  const float r = m_fEngineSpeedPeak;
  if (!m_pEngine) return r;
  const bool limitGear = m_pGearbox && (m_pGearbox->IsManual() || m_pGearbox->IsNeutral());
  const float max = m_pEngine->GetMaxRPM();
  const bool nearMax = std::fabs(r - max) < 10.0f;
  if (!m_bTorqueLimiter) {
    const IOdeManagerBind* manager = OdeManagerBind();
    const float now = manager ? static_cast<float>(manager->GetPhysicsTime()) : 0.0f;
    if (nearMax) {
      // The time is noted only on arrival at the limit; noting it on later calls would keep the
      // 0.4 seconds from ever passing.
      if (!m_bAtLimit) m_fAtLimitSince = now;
      m_bAtLimit = true;
    } else {
      m_bAtLimit = false;
    }
    if (!(m_bAtLimit && now - m_fAtLimitSince > 0.4f) && !limitGear) return r;
  } else if (!limitGear) {
    return r;
  }
  if (!nearMax) return r;
  if (m_fLimiterBounceDir < 0.0f) {
    // The step is 70 per call whatever time has passed. With a maximum of 7000 and a range of 500
    // the value falls 6930, 6860 and so on to 6510, is then held at 6500 and climbs back to 7000,
    // where a new range is drawn.
    m_fLimiterBounceValue -= 70.0f;
    if (m_fLimiterBounceValue <= max - m_fLimiterBounceRange) {
      m_fLimiterBounceValue = max - m_fLimiterBounceRange;
      m_fLimiterBounceDir = 1.0f;
    }
  } else {
    m_fLimiterBounceValue += 70.0f;
    if (m_fLimiterBounceValue >= max) {
      m_fLimiterBounceValue = max;
      m_fLimiterBounceDir = -1.0f;
      m_fLimiterBounceRange = SoundRandom().FloatInRange(400.0f, 800.0f);
    }
  }
  return m_fLimiterBounceValue;
}

float Car::DisplayEngineSpeedScaled(float& load) {
  (void)load;
  const float a = DisplayEngineSpeed();
  if (!m_pEngine) return a;
  const float max = m_pEngine->GetMaxRPM();
  const float f = LinearStep(1000.0f, max, a);
  // The factor is 1 where f is 0 and GetAuxRPM() / max where f is 1. With a maximum of 7000 and an
  // auxiliary value of 8400 the latter is 1.2, which turns 7000 into 8400.
  return ((m_pEngine->GetAuxRPM() / max - 1.0f) * f + 1.0f) * a;
}
