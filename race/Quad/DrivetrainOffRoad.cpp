/*
 * Steps the quad's engine and picks its gear. The engine turns curves, throttle and slide factor
 * into a net torque, integrates it into m_fOmega, and then clears the wheel torque so that the
 * next step collects a fresh load. The gearbox walks a chain of cases in DecideShift, makes at
 * most one shift per pass and leaves the result in m_fEffectiveRatio. The two meet through the
 * car: the box reads the engine's revs and may raise them for a launch. Ratios live in a table by
 * slot, which SetGearsNum fills and the tweak values mirror.
 */
#include "race/Quad/DrivetrainOffRoad.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/RunState.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/DrivetrainCar.h"
#include "race/RaceCar/RaceCarCasts.h"

CRTTIGameScript<EngineOffRoad> EngineOffRoad::s_RTTI("EngineOffRoad", EngineOffRoad::kClassId, &NoRTTIFields,
                                                     &Engine::s_RTTI);
CRTTIInterface ICarPart::s_RTTI("ICarPart");
CRTTIGameScript<GearboxOffRoad> GearboxOffRoad::s_RTTI("GearboxOffRoad", GearboxOffRoad::kClassId, &NoRTTIFields,
                                                       &Gearbox::s_RTTI);

namespace offroad_drivetrain {
constexpr float kRpmPerRadian = 9.549296f;
// Curves and limits speak in RPM while m_fOmega is in radians per second: 1000 RPM is about 104.7.
constexpr float kRadianPerRpm = 0.10471976f;
constexpr float kEpsilon = 1e-6f;
// Indexed by slot, which is the gear plus one: slot 0 is reverse, slot 1 neutral with ratio zero,
// slot 2 first gear at 2.85.
constexpr float kSixGears[Gearbox::kGearSlots] = {-3.8f, 0.0f, 2.85f, 1.9f, 1.5675f, 1.2825f, 0.9975f, 0.637f};
constexpr const char* kTweakNames[Gearbox::kGearSlots] = {"Reverse", "Neutral", "Gear 1", "Gear 2",
                                                          "Gear 3",  "Gear 4",  "Gear 5", "Gear 6"};
RaceCar* RaceCarOf(IDrivetrainCar* car) { return race_casts::LiveCast<RaceCar>(car); }
}  // namespace offroad_drivetrain

// ---- EngineOffRoad ----

// The quad's curves are written for a quarter of the car's torque scale.
EngineOffRoad::EngineOffRoad() { m_fTorqueMultiplier = 0.5f; }

void EngineOffRoad::SaveRunState(ISaveFile* file) { SgSaveRunState(file, *this); }
bool EngineOffRoad::LoadRunState(ISaveFile* file) { return SgLoadRunState(file, *this); }

void EngineOffRoad::Update(float dt) {
  using offroad_drivetrain::kRadianPerRpm;
  // The curves are the engine: until the car has handed them over there is
  // nothing to integrate.
  if (!HasCurves()) return;
  const float t = ClampedThrottle();
  const float n = NormalisedSpeed();
  const float shape = TorqueShape();
  float drive = shape * m_fTorqueMultiplier;
  RaceCar* raceCar = offroad_drivetrain::RaceCarOf(m_pCar);
  // Nitro multiplies the drive alone; friction below is taken from the unboosted shape, so the
  // boost is not eaten by higher friction.
  if (raceCar && raceCar->IsNitroActive()) drive *= raceCar->GetNitroTorqueFactor();
  drive *= 0.9f;
  // Friction and wheel load still count with the drive gone, so the revs can fall until the idle
  // clamp below holds them.
  if (m_bSwitchedOff) drive = 0.0f;
  const float friction = m_pResistanceCurve->GetValue(n) * shape;
  // Must run before the power line, which reads this step's m_SlideFactor.
  UpdateSlideFactor();
  const float power = m_SlideFactor * drive * t;
  const float wheelLoad = m_fWheelLoadFactor * m_fWheelTorque;
  m_fNetTorque = power - friction - wheelLoad;
  // An engine that drives nothing carries no load worth hearing.
  PushLoadValue(power != 0.0f ? m_pLoadCurve->GetValue((friction + wheelLoad) / power) * m_fPedal : 0.0f);
  // The first update with curves just marks the engine as started; integration begins with the
  // second one.
  if (m_bStarted) {
    const float inertia = m_fOwnInertia + m_fDrivetrainInertia;
    if (inertia > 0.0f) m_fOmega += m_fNetTorque / inertia * dt;
    // The upper bound takes the larger of idle and maximum because std::clamp needs its bounds in
    // order, even if the maximum is set below idle.
    m_fOmega = std::clamp(m_fOmega, m_fIdleRPM * kRadianPerRpm, std::max(m_fIdleRPM, m_fMaxRPM) * kRadianPerRpm);
  } else {
    m_bStarted = true;
  }
  // The load has been used up; without this a step in which nobody writes a new one would be
  // braked by the old.
  m_fWheelTorque = 0.0f;
  // Comes last so that a forced speed wins over the integrated one.
  if (m_fForcedRPM > 0.0f) SetRPM(m_fForcedRPM);
}

// Blends between no effect (1) and the slide curve by throttle. With a curve value of 0.6 and a
// throttle of 0.15, f is 0.5 and the factor becomes 1 + (0.6 - 1) * 0.5 = 0.8. A crashed race car
// gets full torque; with no car, curve or physics body the last factor stands.
void EngineOffRoad::UpdateSlideFactor() {
  RaceCar* raceCar = offroad_drivetrain::RaceCarOf(m_pCar);
  if (raceCar && raceCar->IsCrashed()) {
    m_SlideFactor = 1.0f;
    return;
  }
  auto* car = race_casts::LiveCast<Car>(m_pCar);
  if (!car || !m_SlideCoeffCurve || !car->HasPhysicsBind()) return;
  IOdePhysicsBind* bind = car->OdePhysicsBind();
  vec3 v = bind->GetBodyVelocity(car->m_hChassisBody);
  // A resting quad has no direction to normalise; its tiny velocity then gives a slide close to
  // zero.
  if (v.Length() > offroad_drivetrain::kEpsilon) v.Normalize();
  const mtx43 body = bind->GetBodyTransform(car->m_hChassisBody);
  // Share of the motion along the body's sideways axis, whichever side: 0 is straight ahead, 0.5 a
  // 30 degree slide, 1 fully sideways.
  float c = std::clamp(std::fabs(Dot(v, body.GetRow(0))), 0.0f, 1.0f);
  Gearbox* gearbox = car->GetGearbox();
  // Rolling backwards in a driving gear is the worst slide there is.
  if (Dot(v, body.GetRow(2)) < 0.0f && gearbox && gearbox->GetGear() >= 2) c = 1.0f;
  const float throttle = car->GetThrottle();
  // The curve counts in full from a throttle of 0.3 and fades out linearly below it.
  const float f = throttle < 0.3f ? std::clamp(throttle * 3.3333333f, 0.0f, 1.0f) : 1.0f;
  m_SlideFactor = 1.0f + (m_SlideCoeffCurve->GetValue(c) - 1.0f) * f;
}

// ---- GearboxOffRoad ----

void GearboxOffRoad::OnCreate() {
  Gearbox::OnCreate();
  // Without tools the handles stay zero, which the other methods take as "no tweak value".
  if (!g_pTools) return;
  for (int slot = 0; slot < kGearSlots; ++slot) {
    m_TweakHandles[slot] = g_pTools->CreateTweakValue(kTweakGroup, offroad_drivetrain::kTweakNames[slot]);
  }
}

void GearboxOffRoad::OnDestroy() {
  for (int& handle : m_TweakHandles) {
    if (handle && g_pTools) g_pTools->ReleaseTweakValue(handle);
    // Cleared so that a second destroy does not release the same handle twice.
    handle = 0;
  }
  Gearbox::OnDestroy();
}

bool GearboxOffRoad::IsRaceDriving() {
  const GameModeKelvo* mode = CurrentRaceMode();
  // No race mode counts as not driving, so Update holds the box in neutral.
  if (!mode) return false;
  if (mode->IsRacing()) return true;
  // After the finish the quads still roll on, but not under a replay.
  return mode->IsRaceFinished() && !IsReplayPlayingBack();
}

int GearboxOffRoad::GetCurrentGear() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  // Narrower than IsRaceDriving: after the finish the box may still shift while the shown gear is
  // back at 1.
  return mode && mode->IsRacing() ? m_iGear : 1;
}

void GearboxOffRoad::PublishTweaks() {
  if (!g_pTools) return;
  for (int slot = 0; slot < kGearSlots; ++slot) {
    if (!m_TweakHandles[slot]) continue;
    const int gear = slot - 1;
    // Slots beyond the gear count show -1 instead of a leftover ratio: with four gears, slot 6 is
    // gear 5 and gets -1.
    g_pTools->SetTweakValue(m_TweakHandles[slot], gear > m_iGearCount ? -1.0f : m_afRatios[slot]);
  }
}

void GearboxOffRoad::SetGearsNum(int count) {
  std::copy(std::begin(offroad_drivetrain::kSixGears), std::end(offroad_drivetrain::kSixGears), m_QuadRatios);
  // The ratio tables end at six forward gears.
  m_iGearCount = std::clamp(count, 1, static_cast<int>(kMaxForwardGears));
  // Counts of 1 and 2 have no table, so for them m_afRatios keeps what it held.
  const float* table = nullptr;
  if (m_iGearCount == 3) table = m_afPreset3;
  if (m_iGearCount == 4) table = m_afPreset4;
  if (m_iGearCount == 5) table = m_afPreset5;
  if (m_iGearCount == 6) table = m_QuadRatios;
  // Two more than the gear count, for reverse and neutral: four gears copy slots 0 to 5.
  for (int i = 0; table && i < m_iGearCount + 2; ++i) m_afRatios[i] = table[i];
  Init();
  PublishTweaks();
}

void GearboxOffRoad::SetGearRatio(int gear, float ratio) {
  // Neutral is refused so that its table entry cannot be given a ratio.
  if (gear == kNeutral || !InTable(gear)) return;
  // Changes the working table and not m_QuadRatios, so a later SetGearsNum with 3 to 6 gears
  // overwrites it.
  m_afRatios[Slot(gear)] = ratio;
  if (g_pTools && m_TweakHandles[Slot(gear)]) g_pTools->SetTweakValue(m_TweakHandles[Slot(gear)], ratio);
}

float GearboxOffRoad::GetGearRatio(int gear) const {
  return gear == kNeutral || !InTable(gear) ? 0.0f : m_afRatios[Slot(gear)];
}

void GearboxOffRoad::Update(IDrivetrainCar* car) {
  if (!car) return;
  Engine* engine = car->GetEngine();
  // Tested before the race state, so a box behind a switched-off engine keeps its gear.
  if (engine && engine->IsOff()) return;
  if (!IsRaceDriving()) {
    m_iGear = kNeutral;
    return;
  }
  Gearbox::Update(car);
}

float GearboxOffRoad::DriveSignal(IDrivetrainCar* car) const {
  // A manual rider in gear brakes by pulling the box down, as an automatic does.
  if (!IsAutomatic() && m_iGear > 0 && car->GetThrottle() < car->GetBrake()) return -car->GetBrake();
  return car->GetDriveInput();
}

// The first case that matches wins, so the order matters: slip forces a downshift before launch,
// reverse, upshift and ordinary downshift are looked at.
void GearboxOffRoad::DecideShift(IDrivetrainCar* car, float t, float rpm, float omega, float signal,
                                   float slipSum, float speedKmh, float wheelRadius) {
  const float launch = LaunchDuration(car);
  Engine* engine = car->GetEngine();
  if (slipSum > m_fForcedDownShiftSlip && m_iGear > 1 && MayShiftDownAutomatically(signal)) {
    ShiftDown(t, rpm, omega, signal, slipSum);
  } else if ((m_iGear == kNeutral || m_iGear == 1) && signal != 0.0f) {
    if (signal < 0.0f) {
      if (speedKmh < kReverseSpeedKmh) ShiftDownForSpeed(t, rpm, omega, signal);
    } else {
      // The quad launches on a revved engine rather than waiting for one.
      if (engine && engine->GetRPM() < m_fLaunchRPM) engine->SetRPM(m_fLaunchRPM);
      ShiftUp(t, launch);
    }
  } else if (m_iGear == kReverse && !(rpm > GetDownShiftRPM(signal, kReverse))) {
    if (speedKmh < kReverseSpeedKmh && (car->GetThrottle() > 0.0f || car->GetBrake() == 0.0f)) ShiftUp(t, launch);
  } else if (m_iGear > kReverse && m_iGear < m_iGearCount && rpm > GetUpShiftRPM(m_iGear) &&
             MayShiftUpAutomatically(signal) && car->GetThrottle() > 0.0f) {
    // The gear is held while the wheels slip this much, and m_fEffectiveRatio stays as the last
    // full pass left it.
    if (slipSum > m_fUpShiftBlockSlip) return;
    ShiftUp(t, launch);
  } else if (m_iGear >= kNeutral && MayShiftDownAutomatically(signal)) {
    // Above first gear, too low a road speed shifts down whatever the revs are.
    if (LowGearSpeed(car, wheelRadius) > speedKmh && m_iGear > 1) {
      ShiftDownForSpeed(t, rpm, omega, signal);
    } else {
      float limit = GetDownShiftRPM(signal, m_iGear);
      // Coasting in first gets one RPM of slack, so revs resting just above the limit still drop
      // the gear: with a limit of 1000, 1000.5 is enough.
      if (signal == 0.0f && m_iGear == 1) limit += 1.0f;
      // Under drive a second must pass since the last upshift, which keeps the box from hunting
      // between two gears; braking or coasting need not wait.
      if (rpm <= limit && (signal <= 0.0f || t - m_fLastUpShift > 1.0f)) ShiftDownForSpeed(t, rpm, omega, signal);
    }
  }
  // Clamped before the ratio is looked up, so RatioOf gets a gear between reverse and the top one.
  m_iGear = std::clamp(m_iGear, static_cast<int>(kReverse), m_iGearCount);
  m_fEffectiveRatio = RatioOf(m_iGear) * m_fRatioScale * m_fRatioFactor2;
}
