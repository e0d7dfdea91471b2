/*
 * Stands in for a car around a real engine, gearbox and four wheels. OnPostCreate gives the parts
 * their curves and settings and attaches the wheels, which come back through AttachWheel for their
 * mesh elements. After that each physics step passes the throttle on, ties engine and wheel speed
 * together through the gears, and moves the wheels. The speed getters answer with a value set by a
 * test when it is zero or more, and otherwise ask the parts.
 */
#include "tests/race/Vehicle/DrivetrainTestCar.h"

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace drivetrain_test {

CRTTIGameScript<DrivetrainTestCar> DrivetrainTestCar::s_RTTI("DrivetrainTestCar", 0x2FA61,
                                                             &DrivetrainTestCar::RegisterFields, &ModelObject::s_RTTI);
void DrivetrainTestCar::RegisterFields() {
  RTTIFields<DrivetrainTestCar> fields(s_RTTI);
  fields.Pointer<Engine>(&DrivetrainTestCar::m_pTestEngine, Engine::s_RTTI, "m_pTestEngine", "f:EDIT;");
  fields.Pointer<Gearbox>(&DrivetrainTestCar::m_pTestGearbox, Gearbox::s_RTTI, "m_pTestGearbox", "f:EDIT;");
  fields.Pointers<qrv::vector<Wheel*>, Wheel>(&DrivetrainTestCar::m_apTestWheels, Wheel::s_RTTI, "m_apTestWheels",
                                              "f:EDIT;");
}

namespace {
constexpr float kPi = 3.14159265358979323846f;
Curve* Named(const char* name) { return CurveManager::Get()->GetCurve(name); }
}  // namespace

void DrivetrainTestCar::OnPostCreate() {
  ModelObject::OnPostCreate();
  if (!m_pTestEngine || !m_pTestGearbox || m_apTestWheels.size() != 4) return;
  OdePhysicsBind()->CreateBody();
  // A light quad engine: its own inertia is what the throttle spins up.
  m_pTestEngine->SetCar(this);
  m_pTestEngine->SetMass(2.0f);
  m_pTestEngine->SetTorqueCurves(Named("car_engine_torque_normal"), Named("car_engine_torque_sport"),
                                 Named("car_engine_torque_coeff"));
  m_pTestEngine->SetResistanceCurve(Named("engine_resistance_coeff"));
  m_pTestEngine->SetPressureCurves(Named("engine_max_pressure_curve"), Named("engine_pressure_increase_curve"));
  m_pTestEngine->SetLoadCurve(Named("engine_load_curve"));
  m_pTestEngine->SetPower(1000.0f);
  m_pTestGearbox->SetCar(this);
  m_pTestGearbox->SetLaunchCurve(Named("change_to_first_gear_time"));
  m_pTestGearbox->SetShiftingEnabled(true);
  // The index comes first, because AttachWheel picks the element names by it and ignores a wheel
  // outside 0 .. 3.
  for (uint32_t i = 0; i < 4; ++i) {
    m_apTestWheels[i]->SetIndex(static_cast<int>(i));
    m_apTestWheels[i]->AttachToCar(this);
  }
}

void DrivetrainTestCar::AttachWheel(Wheel* wheel) {
  const int i = wheel->GetIndex();
  if (i < 0 || i > 3) return;
  wheel->BindElements(kHooks[i], kDiscs[i], kBrakes[i]);
  wheel->SetSuspensionAnim(kSuspension[i], -4.0f, 20.0f, 4, 28);
  ++attachedWheels;
}

float DrivetrainTestCar::GetWheelSpeed() {
  if (wheelSpeed >= 0.0f) return wheelSpeed;
  return m_apTestWheels.size() == 4 ? m_apTestWheels[0]->GetRollingSpeed() : 0.0f;
}

float DrivetrainTestCar::GetSpeedKmh() { return speedKmh >= 0.0f ? speedKmh : GetWheelSpeed() * 0.036f; }

float DrivetrainTestCar::GetEngineSpeed() {
  if (engineSpeed >= 0.0f) return engineSpeed;
  return m_pTestEngine ? m_pTestEngine->GetRPM() : 0.0f;
}

void DrivetrainTestCar::OnODEPreStep(float step) {
  if (!m_pTestEngine || !m_pTestGearbox || m_apTestWheels.size() != 4) return;
  m_pTestEngine->SetThrottle(throttle);
  m_pTestEngine->SetPedal(throttle);
  float omega = m_apTestWheels[0]->GetAngularVelocity();
  const float total = m_pTestGearbox->GetEffectiveRatio() * m_pTestGearbox->GetDriveFactor();
  // The clutch holds the engine to the wheels' speed once engaged, and while
  // a shift between two forward gears slips it over; only a launch lets the
  // engine run ahead of wheels too slow to turn it at idle.
  const bool rolling = omega * total >= 1000.0f * kPi / 30.0f;
  // The check for a zero ratio also guards the division by it further down.
  const bool engaged = m_pTestGearbox->GetGear() != Gearbox::kNeutral && total != 0.0f &&
                       (m_pTestGearbox->GetShiftProgress() >= 1.0f || rolling);
  if (engaged) m_pTestEngine->SetAngularSpeed(omega * total);
  // Air drag on the wheels, felt by the engine through the gears.
  m_pTestEngine->AddWheelTorque(omega * omega * 2e-4f);
  m_pTestEngine->Update(step);
  if (engaged) {
    omega = m_pTestEngine->GetAngularSpeed() / total;
  } else if (total != 0.0f) {
    // While launching, the wheels close part of the gap to the engine: at a shift progress of 0.5
    // a quarter of it per step, at 0 none.
    omega += (m_pTestEngine->GetAngularSpeed() / total - omega) * m_pTestGearbox->GetShiftProgress() * 0.5f;
  }
  omega *= 0.999f;
  for (Wheel* wheel : m_apTestWheels) {
    wheel->SetAngularVelocity(omega);
    // The spin is kept in degrees: 10 rad/s over a step of 1/60 s adds about 9.5.
    wheel->AdvanceSpin(omega * step * 180.0f / kPi, false);
    wheel->UpdateVisual(wheel->GetSpinAngle(), 0.0f, 8.0f);
  }
  // Runs last, so the gearbox decides on this step's speeds and a new gear takes hold in the next
  // step.
  m_pTestGearbox->Update(this);
}

}  // namespace drivetrain_test
