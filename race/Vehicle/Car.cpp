#include "race/Vehicle/Car.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "foundation/MathHelpers.h"
#include "foundation/Random.h"
#include "platform/engine/object_manager.h"
#include "platform/engine/ode_physics_bind.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

CRTTIGameScript<Car> Car::s_RTTI("Car", Car::kClassId, &Car::RegisterFields, &ODEVehicle::s_RTTI);
void Car::RegisterFields() {}

namespace car_detail {
constexpr const char* kHooks[4] = {"Hook_Wheel_FL", "Hook_Wheel_FR", "Hook_Wheel_RL", "Hook_Wheel_RR"};
constexpr const char* kDiscs[4] = {"Brake_Disc_FL", "Brake_Disc_FR", "Brake_Disc_RL", "Brake_Disc_RR"};
constexpr const char* kBrakes[4] = {"Brake_FL", "Brake_FR", "", ""};
constexpr const char* kSuspension[4] = {"Suspense_FL", "Suspense_FR", "Suspense_RL", "Suspense_RR"};
}  // namespace car_detail

Car::Car() { m_sPhysicsScript = kCarPhysicsScript; }

void Car::OnPostCreate() {
  ODEVehicle::OnPostCreate();
  OdePhysicsBind()->SetCollideMask(0xFFFFFFFFu);
}

void Car::OnDestroy() {
  ODEVehicle::OnDestroy();
  // The engine owns every object it created for us: hand them back to it.
  // A level going away may have deleted them first, so each is looked up by
  // the id it was created under rather than trusted by address.
  auto& manager = engine::ObjectManager();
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
}

void Car::OnPhysicsCreated() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  m_hChassisBody = bind->GetChassisBody();
  for (int i = 0; i < 4; ++i) {
    m_ahWheelBody[i] = bind->GetWheelBody(i);
    m_ahWheelJoint[i] = bind->GetWheelJoint(i);
  }
}

void Car::CreatePhysics() {
  SetPhysicsType(kPhysicsTypeVehicle, m_sPhysicsScript.c_str(), false);
  Init();
}

void Car::OnODEPreStep(float step) {
  if (!SimulatesPhysics()) UpdateWheelContacts(step);
}

void Car::Init() {
  if (!m_bInitDone) {
    m_bInitDone = true;
    SetName("Car");
    m_pGearbox = nullptr;
    m_pEngine = nullptr;
    CreateEngine();
    CreateWheels();
    CreateGearbox();
    if (m_pEngine) {
      m_pEngine->SetPower(200.0f);
      SetShiftingEnabled(true);
    }
    SetWheelsTyreIndex(9);
    if (!m_pGearbox) return;
  }
  Reset();
}

void Car::CreateEngine() {
  m_pEngine = dynamic_cast<Engine*>(CreateObject(&Engine::s_RTTI, true, nullptr));
  if (m_pEngine) m_pEngine->SetCar(this);
  m_aiOwnedIds[4] = m_pEngine ? m_pEngine->GetID() : 0;
}

void Car::CreateGearbox() {
  m_pGearbox = dynamic_cast<Gearbox*>(CreateObject(&Gearbox::s_RTTI, true, nullptr));
  if (m_pGearbox) m_pGearbox->SetCar(this);
  m_aiOwnedIds[5] = m_pGearbox ? m_pGearbox->GetID() : 0;
}

void Car::CreateWheels() {
  for (int i = 0; i < 4; ++i) {
    auto* wheel = dynamic_cast<Wheel*>(CreateObject(&Wheel::s_RTTI, false, nullptr));
    if (!wheel) continue;
    wheel->SetMeshName(m_sWheelMesh.c_str());
    wheel->LoadMesh();
    wheel->SetIndex(i);
    wheel->InitObject(this);
    m_apWheels[i] = wheel;
    m_aiOwnedIds[i] = wheel->GetID();
  }
}

void Car::AttachWheel(Wheel* wheel) {
  const int i = wheel->GetIndex();
  if (i < 0 || i > 3) return;
  wheel->BindElements(car_detail::kHooks[i], car_detail::kDiscs[i], car_detail::kBrakes[i]);
  wheel->SetSuspensionAnim(car_detail::kSuspension[i], -4.0f, 20.0f, 4, 28);
  m_apWheels[i] = wheel;
}

void Car::Reset() {
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    wheel->SetAngularVelocity(0.0f);
    wheel->SetDriveTorque(0.0f);
    wheel->SetRollingSpeed(0.0f);
    wheel->SetGrounded(false);
    wheel->m_fAirTime = 0.0f;
    wheel->m_vContactNormal = vec3(0.0f, 1.0f, 0.0f);
  }
  m_fWheelSpeed = 0.0f;
  if (m_pEngine) m_pEngine->Reset();
  for (Wheel* wheel : m_apWheels)
    if (wheel) wheel->Reset();
  if (m_pGearbox) m_pGearbox->Reset();
  std::fill(std::begin(m_afEngineSpeedRing), std::end(m_afEngineSpeedRing),
            m_afEngineSpeedRing[m_iEngineSpeedRingIndex]);
  m_fEngineSpeedPeak = m_fEngineSpeedPeakPrev = 0.0f;
}

void Car::SetDifferentialMode(int mode) {
  m_iDifferentialMode = mode;
  if (mode == -1) SetAxleBiasRange(0.5f);
  if (mode == 0) SetAxleBiasRange(0.3f);
}

// Index 0 is the front-left wheel, so a wheel counts by its body handle: a
// wheel without a body is the only one with nothing to report.
void Car::UpdateWheelContacts(float dt) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  m_iWheelsTouching = 0;
  const float st = bind->GetStepTime();
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel || m_ahWheelBody[i] == 0) continue;
    const vec3 n = bind->GetWheelContactNormal(i);
    if (n.y != 0.0f) wheel->m_vContactNormal = n;
    const vec3 p = bind->GetWheelContactPoint(i);
    wheel->m_bContactFlag = !(p.x == 0.0f && p.y == 0.0f && p.z == 0.0f);
    if (wheel->m_bContactFlag) {
      wheel->m_fAirTime = 0.0f;
      wheel->SetContactTime(wheel->GetContactTime() < -0.1f ? 0.0f : wheel->GetContactTime() + dt);
    } else {
      wheel->m_fAirTime += st;
      wheel->SetContactTime(-1.0f);
    }
    wheel->SetGrounded(wheel->m_fAirTime <= 0.3f);
    if (wheel->m_bContactFlag) ++m_iWheelsTouching;
  }
}

float Car::GetAverageWheelRadius() {
  float sum = 0.0f;
  for (Wheel* wheel : m_apWheels)
    if (wheel) sum += wheel->GetRadius();
  return sum * 0.25f;
}

void Car::SetBrakeStrengthSetting(float x) {
  if (x >= 0.0f && x <= 1.0f) m_fBrakeScale = (x - 0.5f) * 0.5f + 1.0f;
}

void Car::SetBrakeBalance(float x) {
  if (x >= 0.0f && x <= 1.0f) m_fBrakeBalance = x;
}

void Car::SetSteerSpeedSetting(float x) {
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

bool Car::IsPureDriveLayout() {
  return (m_fDriveSplit == 1.0f && m_fBrakeBalance == 0.0f) || (m_fDriveSplit == 0.0f && m_fBrakeBalance == 1.0f) ||
         (m_fDriveSplit == 0.5f && m_fBrakeBalance == 0.0f);
}

void Car::Accelerate(float x, bool releaseBrake) {
  if (m_bInputBlocked || IsDead()) return;
  const float request = std::min(x, m_fMaxThrottle);
  m_fThrottle = request - request * m_fThrottleCut;
  if (releaseBrake) m_fBrake = 0.0f;
  OnBrakeStop();
}

void Car::ReleaseThrottle(bool releaseBrake) {
  m_fThrottle = 0.0f;
  if (releaseBrake) m_fBrake = 0.0f;
}

void Car::Brake(float x, bool releaseThrottle) {
  if (m_bInputBlocked || IsDead()) return;
  if (releaseThrottle) m_fThrottle = 0.0f;
  m_fBrake = std::min(x, m_fMaxBrake);
  OnBrakeStart();
  m_fBrakeKeyTime = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
}

void Car::ReleaseBrake(bool releaseThrottle) {
  if (releaseThrottle) m_fThrottle = 0.0f;
  m_fBrake = 0.0f;
  OnBrakeStop();
  m_fBrakeKeyTime = -1.0f;
}

float Car::GetChassisSpeed() {
  const vec3 v = OdePhysicsBind()->GetBodyLinearVelocity(m_hChassisBody);
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float Car::GetDriveInput() {
  if (!m_pGearbox) return m_fThrottle;
  const bool manual = m_pGearbox->IsManual();
  if (m_pGearbox->IsNeutral()) return !manual && m_fBrake > m_fThrottle ? -m_fBrake : m_fThrottle;
  if (m_pGearbox->IsReverseGear()) return manual ? m_fThrottle : -m_fBrake;
  return m_fThrottle;
}

// The bare file name of the mesh, lower case: "Data/Quads/Quad01.MSH" is "quad01".
qrv::string& Car::GetCarName(qrv::string& out) {
  std::string name = GetMeshName();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const auto ext = name.find(".msh");
  if (ext != std::string::npos) name.erase(ext);
  out = qrv::string(name.c_str());
  return out;
}

vec3 Car::GetWheelGroundVelocity(int i) {
  if (!GetWheel(i)) return vec3();
  const vec3 v = OdePhysicsBind()->GetBodyLinearVelocity(GetWheelBodyHandle(i));
  const vec3 up = GetUpVector();
  return v - up * Dot(v, up);
}

int Car::GetGear() { return m_pGearbox ? m_pGearbox->GetGear() : Gearbox::kNeutral; }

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
      m_fLimiterBounceRange = RandomFloatInRange(400.0f, 800.0f);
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
  return ((m_pEngine->GetAuxRPM() / max - 1.0f) * f + 1.0f) * a;
}
