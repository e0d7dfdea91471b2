/*
 * Keeps a car's current gear and turns gear changes into shifts that take time. On each step
 * Update reads the car's speed, slip and drive signal, advances the running shift and, once its
 * duration has passed, lets DecideShift pick a gear unless the box is manual. ShiftUp and the
 * down-shift methods set only the gear and the shift's timing; the code that calls them refreshes
 * the effective ratio. Init must run with an engine present, through SetCar or SetGearsNum,
 * because the RPM limits come from the engine's maximum. The down-shift tables and two timing
 * values are shared by all gearboxes.
 */
#include "race/Vehicle/Gearbox.h"

#include <cmath>

#include "foundation/Assert.h"
#include "foundation/Random.h"
#include "foundation/SharedHelpers.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/DrivetrainCar.h"
#include "race/Vehicle/Engine.h"

CRTTIGameScript<Gearbox> Gearbox::s_RTTI("Gearbox", Gearbox::kClassId, &NoRTTIFields, &GameObject::s_RTTI);

namespace gearbox_shared {

constexpr float kPi = 3.14159265358979323846f;
// One centimetre per second is 0.036 km/h, so wheel radii must be in centimetres for the road
// speeds to come out right.
constexpr float kKmhPerCmPerSecond = 0.036f;
constexpr float kLuggingRPM = 1500.0f;
constexpr float kSlowEnoughForReverseKmh = 15.0f;

// Shared by every gearbox; a loaded save replaces them.
float g_afDownShiftFactor[Gearbox::kGearSlots] = {0.125f, 0.0f, 0.125f, 0.6f, 0.53f, 0.55f, 0.6f, 0.6f};
// Both tables are indexed by gear + 1, so the first entry is reverse. The factors above are shares
// of the engine's maximum RPM, used with the accelerator down; these are plain RPM values, used
// otherwise.
float g_afDownShiftRPM[Gearbox::kGearSlots] = {4500.0f, 0.0f, 1000.0f, 3000.0f, 4500.0f, 999.0f, 999.0f, 999.0f};
float g_fClutchCloseTime = 0.03f;
float g_fLuggingInterval = 1.0f;

void WriteFloats(ISGChunk* chunk, const float* values, int count) {
  chunk->WriteInt(count);
  for (int i = 0; i < count; ++i) chunk->WriteFloat(values[i]);
}

}  // namespace gearbox_shared


Gearbox::Gearbox() {
  FillArray(m_afPreset5, 7, -4.0f, 0.0f, 3.304f, 1.988f, 1.355f, 1.0f, 0.791f);
  // Constructing any gearbox sets these two shared times back for all of them; the down-shift
  // tables are left as they are.
  gearbox_shared::g_fClutchCloseTime = 0.03f;
  gearbox_shared::g_fLuggingInterval = 1.0f;
}

float Gearbox::GetSharedDownShiftFactor(int gear) {
  return InTable(gear) ? gearbox_shared::g_afDownShiftFactor[Slot(gear)] : 0.0f;
}

float Gearbox::GetSharedDownShiftRPM(int gear) {
  return InTable(gear) ? gearbox_shared::g_afDownShiftRPM[Slot(gear)] : 0.0f;
}

void Gearbox::ResetSharedTables() {
  const float factors[kGearSlots] = {0.125f, 0.0f, 0.125f, 0.6f, 0.53f, 0.55f, 0.6f, 0.6f};
  const float rpms[kGearSlots] = {4500.0f, 0.0f, 1000.0f, 3000.0f, 4500.0f, 999.0f, 999.0f, 999.0f};
  for (int i = 0; i < kGearSlots; ++i) {
    gearbox_shared::g_afDownShiftFactor[i] = factors[i];
    gearbox_shared::g_afDownShiftRPM[i] = rpms[i];
  }
  gearbox_shared::g_fClutchCloseTime = 0.03f;
  gearbox_shared::g_fLuggingInterval = 1.0f;
}

double Gearbox::PhysicsTime() const { return OdeManagerBind()->GetPhysicsTime(); }

float Gearbox::GetUpShiftRPM(int gear) const { return InTable(gear) ? m_afUpShiftRPM[Slot(gear)] : 0.0f; }

void Gearbox::SetManual() {
  m_iMode = 2;
  // A shift progress of 1 means fully engaged, so switching to manual ends any partly closed
  // clutch at once.
  m_fShiftProgress = 1.0f;
}

void Gearbox::SetMode(int mode) {
  if (mode == 0) SetAutomatic();
  if (mode == 1) SetSemiAutomatic();
  if (mode == 2) SetManual();
}

void Gearbox::SetGearsNum(int count) {
  // The ratio tables hold six forward gears: a larger count would let the
  // shifting run past them, and none would leave nothing to drive with.
  if (count > kMaxForwardGears) count = kMaxForwardGears;
  if (count < 1) count = 1;
  m_iGearCount = count;
  const float* preset = nullptr;
  if (count == 3) preset = m_afPreset3;
  if (count == 4) preset = m_afPreset4;
  if (count == 5) preset = m_afPreset5;
  if (count == 6) preset = m_afPreset6;
  // A preset starts with reverse and neutral, hence count + 2 entries. Counts of 1 and 2 have no
  // preset and keep the ratios already in the table, as do the slots above the count.
  for (int i = 0; preset && i < count + 2; ++i) m_afRatios[i] = preset[i];
  Init();
}

bool Gearbox::MayShiftDownAutomatically(float accelerator) const {
  // Only the semi-automatic mode holds back: it keeps a gear above first while the accelerator is
  // down.
  return !(m_iMode == 1 && m_iGear > 1 && accelerator > 0.0f);
}

bool Gearbox::MayShiftUpAutomatically(float accelerator) const {
  // In semi-automatic mode a forward gear is not left upwards while the accelerator is at zero.
  // Neutral is exempt.
  return !(m_iMode == 1 && m_iGear > 0 && accelerator == 0.0f);
}

float Gearbox::EngineRpmAt(float omega, int gear) const {
  // Turns rad/s into RPM and multiplies by the gearing. At 20 rad/s, with a drive factor of 6.5
  // and a ratio of 3.304, the result is about 4100 RPM. Reverse has a negative ratio, so its
  // result is negative or zero.
  return RatioOf(gear) * GetDriveFactor() * std::fabs(omega * 30.0f / gearbox_shared::kPi);
}

float Gearbox::RoadSpeedAt(float rpm, float wheelRadius) const {
  const float factor = GetDriveFactor();
  if (factor == 0.0f || m_fEffectiveRatio == 0.0f) return 0.0f;
  // The reverse of EngineRpmAt, but through the effective ratio and on to km/h. 1500 RPM with a
  // factor of 6.5, a ratio of 3.304 and a 30 cm wheel gives about 7.9 km/h. The check above avoids
  // dividing by zero before the engine limits or ratio are set.
  return rpm * gearbox_shared::kPi / 30.0f / factor / m_fEffectiveRatio * gearbox_shared::kKmhPerCmPerSecond * wheelRadius;
}

bool Gearbox::CanLeaveFirstGear(float rpm, float speedKmh, float accelerator, float wheelRadius) {
  Engine* engine = m_pCar ? m_pCar->GetEngine() : nullptr;
  if (!engine) return false;
  const float high = engine->GetMaxRPM() * 0.9f;
  // High revs alone are not enough: the car must also be moving as fast as 90% of maximum RPM
  // would drive it. Spinning wheels at a standstill therefore do not cause this shift.
  return rpm > high && MayShiftUpAutomatically(accelerator) && !(RoadSpeedAt(high, wheelRadius) > speedKmh);
}

void Gearbox::SetFiveSpeedRatios(int count, const float* ratios) {
  ZX_ASSERT(count == 7, "a five-speed preset holds 7 ratios, not %d", count);
  if (count != 7 || !ratios) return;
  // Only the preset changes; the working ratios take it over when SetGearsNum(5) is next called.
  for (int i = 0; i < 7; ++i) m_afPreset5[i] = ratios[i];
}

float Gearbox::SelectGearForWheelSpeed(float omega) {
  // Neutral is the result if there is no engine or if every gear would reach maximum RPM.
  m_iGear = kNeutral;
  Engine* engine = m_pCar ? m_pCar->GetEngine() : nullptr;
  if (!engine) return 0.0f;
  for (int gear = 1; gear <= m_iGearCount; ++gear) {
    const float rpm = EngineRpmAt(omega, gear);
    // The search runs up from first, so it settles on the lowest gear that keeps the engine under
    // its maximum.
    if (rpm >= engine->GetMaxRPM()) continue;
    m_iGear = gear;
    m_fEffectiveRatio = RatioOf(gear) * m_fRatioScale;
    m_fShiftProgress = 1.0f;
    return rpm;
  }
  return 0.0f;
}

int Gearbox::FindGearForWheelSpeed(float omega, float rpm, float accelerator) {
  Engine* engine = m_pCar ? m_pCar->GetEngine() : nullptr;
  if (!engine) return 0;
  for (int gear = 1; gear <= m_iGearCount; ++gear) {
    if (EngineRpmAt(omega, gear) >= engine->GetMaxRPM()) continue;
    // Second is preferred to first while the engine still turns faster than second's own
    // down-shift limit. Otherwise the box would drop to first too early.
    if (gear == 1 && rpm > GetDownShiftRPM(accelerator, 2)) return 2;
    return gear;
  }
  return 0;
}

void Gearbox::ShiftUp(float t, float launchDuration) {
  const int from = m_iGear;
  // A gear set directly beyond the count has nowhere further up to go.
  if (from >= m_iGearCount) return;
  int to = from + 1;
  while (to < m_iGearCount && !IsGearEnabled(to)) ++to;
  // Disabled gears are passed over, but the loop stops at the top gear without testing it. In a
  // five-gear box with fifth disabled, a shift from fourth does nothing.
  if (to == m_iGearCount && !IsGearEnabled(to)) return;
  m_iGear = to;
  // Only neutral to first is a launch; its duration comes from the caller, and UpdateShiftProgress
  // closes the clutch evenly over all of it.
  m_bLaunchShift = from == 0 && to == 1;
  m_fShiftDuration = m_bLaunchShift ? launchDuration : m_fUpShiftTime;
  m_fShiftProgress = 0.0f;
  m_fShiftStart = t;
  m_fLastUpShift = t;
}

void Gearbox::ShiftDown(float t, float rpm, float omega, float accelerator, float slipSum) {
  const int from = m_iGear;
  if (from == kReverse) return;
  // Under power and above 3000 RPM the box stays in second, whatever asked for the shift.
  if (from == 2 && rpm > 3000.0f && accelerator > 0.0f) return;
  // A down-shift for slip goes one gear at a time; one for speed may skip.
  int to = from > 1 && slipSum == 0.0f ? FindGearForWheelSpeed(omega, rpm, accelerator) : from - 1;
  while (to >= 0 && !IsGearEnabled(to)) --to;
  if (to == kReverse && !IsGearEnabled(kReverse)) return;
  m_iGear = to;
  // The search may return the gear already engaged; then no shift is started and the timing stays
  // as it was.
  if (to == from) return;
  m_fShiftDuration = m_fDownShiftTime;
  m_fShiftProgress = 0.0f;
  m_fShiftStart = t;
}

void Gearbox::ShiftDownForSpeed(float t, float rpm, float omega, float accelerator) {
  ShiftDown(t, rpm, omega, accelerator, 0.0f);
}

// Goes down to the next enabled gear without looking at speed, RPM or slip. From neutral that is
// reverse.
void Gearbox::ShiftDownStep(float t) {
  const int from = m_iGear;
  if (from == kReverse) return;
  int to = from - 1;
  while (to >= 0 && !IsGearEnabled(to)) --to;
  if (to == kReverse && !IsGearEnabled(kReverse)) return;
  m_iGear = to;
  if (to == from) return;
  m_fShiftDuration = m_fDownShiftTime;
  m_fShiftProgress = 0.0f;
  m_fShiftStart = t;
}

float Gearbox::LaunchDuration(IDrivetrainCar* car) const {
  Engine* engine = car ? car->GetEngine() : nullptr;
  if (!engine || !m_pLaunchCurve) return 1.0f;
  return m_pLaunchCurve->GetValue(engine->GetLoadValue());
}

void Gearbox::RequestShiftUp(IDrivetrainCar* car) {
  if (IsAutomatic() || !m_bShiftingEnabled || m_iGear >= m_iGearCount) return;
  ShiftUp(static_cast<float>(PhysicsTime()), LaunchDuration(car));
  // Set here because in manual mode Update returns before DecideShift, so nothing there would
  // bring the ratio into line with the new gear.
  m_fEffectiveRatio = RatioOf(m_iGear) * m_fRatioScale;
}

void Gearbox::RequestShiftDown() {
  if (IsAutomatic() || !m_bShiftingEnabled || m_iGear == kReverse) return;
  ShiftDownStep(static_cast<float>(PhysicsTime()));
  m_fEffectiveRatio = RatioOf(m_iGear) * m_fRatioScale;
}

void Gearbox::SetShiftProgress(float progress) {
  m_fShiftProgress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

void Gearbox::Reset() {
  m_fEffectiveRatio = 0.0f;
  m_iGear = kNeutral;
  m_fShiftStart = 0.0f;
  m_fLastUpShift = 0.0f;
  // A manual box keeps its progress, so its clutch is not opened by a reset.
  if (!IsManual()) m_fShiftProgress = 0.0f;
}

void Gearbox::SetGearRatio(float setting) {
  if (setting < 0.0f || setting > 1.0f) return;
  // Maps a setting of 0 to 1 onto a falling scale. With a base of 0.6, 0 gives 1.206, 0.5 gives
  // 0.606 and 1 gives 0.006. Settings outside the range are ignored, and GetGearRatio undoes the
  // same formula.
  m_fRatioScale = m_fRatioSettingBase * 1.01f - m_fRatioSettingBase * (setting - 0.5f) * 2.0f;
}

float Gearbox::GetGearRatio() const {
  return ((m_fRatioSettingBase * 1.01f - m_fRatioScale) / m_fRatioSettingBase + 1.0f) * 0.5f;
}

void Gearbox::SetCar(IDrivetrainCar* car) {
  m_pCar = car;
  Init();
}

void Gearbox::Init() {
  Engine* engine = m_pCar ? m_pCar->GetEngine() : nullptr;
  if (!engine) return;
  const float maximum = engine->GetMaxRPM();
  // Only the forward slots are filled, so neutral keeps its own limit of 1001 RPM from the header.
  // With a maximum of 8000 the forward limit is 7990, the launch RPM 4000 and the RPM scale 1.
  for (int gear = 1; gear <= kMaxForwardGears; ++gear) m_afUpShiftRPM[Slot(gear)] = maximum - 10.0f;
  m_fLaunchRPM = maximum * 0.5f;
  m_fRpmScale = maximum * 0.000125f;
}

void Gearbox::SetGearEnabled(int gear, bool enabled) {
  // Reverse and neutral cannot be switched off here, which leaves the down-shift searches a gear
  // to stop at.
  if (gear < 1 || gear > kMaxForwardGears) return;
  m_abGearEnabled[Slot(gear)] = enabled;
}

bool Gearbox::IsGearEnabled(int gear) const { return InTable(gear) && m_abGearEnabled[Slot(gear)]; }

// First gear is never picked. Should the draw return the upper bound of 7, SetGearEnabled ignores
// it.
void Gearbox::DisableRandomGear() { SetGearEnabled(RaceRandom().IntInRange(2, kMaxForwardGears + 1), false); }

void Gearbox::SelectGear(int gear) {
  if (gear < kReverse || gear > m_iGearCount) return;
  // A disabled gear gives way to the next enabled one above it; if there is none, the current gear
  // stays. The effective ratio and shift timing are not touched.
  for (int candidate = gear; candidate <= m_iGearCount; ++candidate) {
    if (!IsGearEnabled(candidate)) continue;
    m_iGear = candidate;
    return;
  }
}

void Gearbox::SetRatio(int gear, float ratio) {
  if (gear < kReverse || gear > m_iGearCount) return;
  m_afRatios[Slot(gear)] = ratio;
}

float Gearbox::GetDownShiftRPM(float accelerator, int gear) const {
  if (accelerator > 0.0f) {
    Engine* engine = m_pCar ? m_pCar->GetEngine() : nullptr;
    // In second gear with a maximum of 8000 RPM, the factor 0.6 puts the limit at 4800 under
    // power; off the accelerator it is the table's 3000.
    return (engine ? engine->GetMaxRPM() : 0.0f) * GetSharedDownShiftFactor(gear);
  }
  return GetSharedDownShiftRPM(gear);
}

float Gearbox::GetClutchDelay() const {
  // The clutch closes during the last part of a shift. A 0.05 s up-shift with a closing time of
  // 0.03 stays open for 0.02 s; a 0.01 s down-shift has no open phase, and GetClutchCloseTime
  // shortens the closing to fit.
  const float delay = m_fShiftDuration - gearbox_shared::g_fClutchCloseTime;
  return delay > 0.0f ? delay : 0.0f;
}

float Gearbox::GetClutchCloseTime() const {
  return gearbox_shared::g_fClutchCloseTime < m_fShiftDuration ? gearbox_shared::g_fClutchCloseTime
                                                                : m_fShiftDuration;
}

float Gearbox::GetRatio(int index) const { return RatioOf(index - 1); }

float Gearbox::LowGearSpeed(IDrivetrainCar* car, float wheelRadius) const {
  float c = m_fEffectiveRatio == 0.0f ? 0.0f : RoadSpeedAt(gearbox_shared::kLuggingRPM, wheelRadius);
  if (car->GetDriveSplit() == 0.5f) {
    const float bias = car->GetCentreBias();
    // The larger side of the bias sets the scale, so 0.6 and 0.4 both raise the speed by 1.2, and
    // 0.5 leaves it unchanged.
    if (bias > 0.5f) c = c * bias * 2.0f;
    if (bias < 0.5f) c = c * (1.0f - bias) * 2.0f;
  }
  return c;
}

void Gearbox::UpdateLuggingCheck(IDrivetrainCar* car, float t, float speedKmh, float wheelRadius) {
  Engine* engine = car->GetEngine();
  const float rpm = engine ? engine->GetRPM() : car->GetEngineSpeed();
  const bool labouring = m_iGear > 2 && m_fEffectiveRatio != 0.0f &&
                         RoadSpeedAt(gearbox_shared::kLuggingRPM, wheelRadius) > speedKmh &&
                         rpm < gearbox_shared::kLuggingRPM;
  if (!labouring) {
    // The time is moved on whenever the engine is not labouring, so only an unbroken stretch
    // longer than the interval raises the event. If labouring goes on, it is raised again after
    // each further interval.
    m_fLastLuggingCheck = t;
    return;
  }
  if (t - m_fLastLuggingCheck <= gearbox_shared::g_fLuggingInterval) return;
  car->OnEngineLugging();
  m_fLastLuggingCheck = t;
}

void Gearbox::UpdateShiftProgress(float d) {
  if (d < m_fShiftDuration) {
    if (m_bLaunchShift) {
      m_fShiftProgress = d / m_fShiftDuration;
    } else {
      const float delay = GetClutchDelay();
      m_bClutchOpen = d < delay;
      // With a 0.05 s shift, 0.01 s in the clutch is open and progress is 0; at 0.035 s it is
      // 0.015 / 0.03, or half closed.
      m_fShiftProgress = m_bClutchOpen ? 0.0f : (d - delay) / GetClutchCloseTime();
    }
  }
  if (d >= m_fShiftDuration || m_fShiftProgress >= 1.0f) {
    m_fShiftProgress = 1.0f;
    m_bLaunchShift = false;
    m_bClutchOpen = false;
  }
}

void Gearbox::Update(IDrivetrainCar* car) {
  if (!car) return;
  Engine* engine = car->GetEngine();
  // With the engine off nothing advances, neither the shift progress nor the lugging time.
  if (engine && engine->IsOff()) return;
  const float accelerator = DriveSignal(car);
  const float slipSum = car->GetTotalLongSlip();
  const float speedKmh = car->GetSpeedKmh();
  const float wheelRadius = car->GetAverageWheelRadius();
  const float omega = wheelRadius != 0.0f ? car->GetWheelSpeed() / wheelRadius : 0.0f;
  const float t = static_cast<float>(PhysicsTime());
  if (IsManual()) UpdateLuggingCheck(car, t, speedKmh, wheelRadius);
  const float d = t - m_fShiftStart;
  // This must come before the return below, or a running shift would never progress. Once the
  // duration has passed it sets progress back to 1 on each step.
  UpdateShiftProgress(d);
  // No decision is taken while a shift is under way.
  if (d < m_fShiftDuration) return;
  const float rpm = car->GetEngineSpeed();
  if (IsManual()) {
    // A car in a low gear rolling slower than 1500 RPM would drive it has
    // its clutch opened, so it does not stall.
    if (m_iGear != 1 && m_iGear != 2 && m_iGear != kReverse) return;
    // The opening lasts for one step only, since UpdateShiftProgress closes the clutch again on
    // the next; it has to be repeated for as long as the car is this slow. Reverse gives a
    // negative speed, hence fabs.
    if (std::fabs(LowGearSpeed(car, wheelRadius)) > speedKmh && accelerator == 0.0f) m_fShiftProgress = 0.0f;
    return;
  }
  if (!m_bShiftingEnabled) return;
  DecideShift(car, t, rpm, omega, accelerator, slipSum, speedKmh, wheelRadius);
}

float Gearbox::DriveSignal(IDrivetrainCar* car) const { return car->GetDriveInput(); }

void Gearbox::DecideAutomatic(IDrivetrainCar* car, float t, float rpm, float omega, float accelerator,
                              float slipSum, float speedKmh, float wheelRadius) {
  const float launch = LaunchDuration(car);
  // The branches are in order of priority, and at most one shift starts per step. Heavy slip comes
  // first and forces a down-shift before any RPM rule is looked at.
  if (slipSum > m_fForcedDownShiftSlip && m_iGear > 1 && MayShiftDownAutomatically(accelerator)) {
    ShiftDown(t, rpm, omega, accelerator, slipSum);
  } else if (m_iGear == kNeutral && accelerator != 0.0f) {
    if (accelerator < 0.0f) {
      // A negative signal in neutral asks for reverse, which is granted only below 15 km/h.
      if (speedKmh < gearbox_shared::kSlowEnoughForReverseKmh) ShiftDownForSpeed(t, rpm, omega, accelerator);
    } else {
      // With the accelerator down first gear waits for half the engine's speed.
      if (rpm < m_fLaunchRPM) return;
      ShiftUp(t, launch);
    }
  } else if (m_iGear == kReverse && !(rpm > GetDownShiftRPM(accelerator, kReverse))) {
    if (speedKmh < gearbox_shared::kSlowEnoughForReverseKmh && (car->GetThrottle() > 0.0f || car->GetBrake() == 0.0f)) {
      ShiftUp(t, launch);
    }
  } else if (m_iGear == 1 && CanLeaveFirstGear(rpm, speedKmh, accelerator, wheelRadius)) {
    ShiftUp(t, launch);
  } else if (m_iGear > kReverse && m_iGear < m_iGearCount && rpm > GetUpShiftRPM(m_iGear) &&
             MayShiftUpAutomatically(accelerator)) {
    // Too much slip puts the up-shift off to a later step, because the engine speed then says
    // little about road speed.
    if (slipSum > m_fUpShiftBlockSlip) return;
    ShiftUp(t, launch);
  } else if (m_iGear >= kNeutral && MayShiftDownAutomatically(accelerator)) {
    if (LowGearSpeed(car, wheelRadius) > speedKmh && m_iGear > 1) {
      ShiftDownForSpeed(t, rpm, omega, accelerator);
    } else {
      float limit = GetDownShiftRPM(accelerator, m_iGear);
      // Lifts first gear's limit from 1000 to 1001, the RPM above which neutral shifts up, so the
      // two rules meet without a gap.
      if (accelerator == 0.0f && m_iGear == 1) limit += 1.0f;
      // Under power the box waits a second after an up-shift before dropping back, so that the
      // fall in RPM from the shift itself does not undo it.
      if (rpm <= limit && (accelerator <= 0.0f || t - m_fLastUpShift > 1.0f)) {
        ShiftDownForSpeed(t, rpm, omega, accelerator);
      }
    }
  }
  if (m_iGear < kReverse) m_iGear = kReverse;
  if (m_iGear > m_iGearCount) m_iGear = m_iGearCount;
  // The gear is clamped before this, so the ratio always belongs to a gear the box has.
  m_fEffectiveRatio = RatioOf(m_iGear) * m_fRatioScale * m_fRatioFactor2;
}

// LoadState reads these values in the same order, so a change here needs the same change there.
// The shared tables go into each gearbox's save as well.
void Gearbox::SaveState(ISGChunk* chunk) {
  using gearbox_shared::WriteFloats;
  chunk->WriteFloat(m_fFinalDrive);
  WriteFloats(chunk, m_afPreset3, 5);
  WriteFloats(chunk, m_afPreset4, 6);
  WriteFloats(chunk, m_afPreset5, 7);
  WriteFloats(chunk, m_afPreset6, 8);
  WriteFloats(chunk, m_afRatios, kGearSlots);
  chunk->WriteInt(kGearSlots);
  for (bool enabled : m_abGearEnabled) chunk->WriteByte(enabled ? 1 : 0);
  chunk->WriteFloat(m_fRatioSettingBase);
  WriteFloats(chunk, m_afUpShiftRPM, kGearSlots);
  WriteFloats(chunk, gearbox_shared::g_afDownShiftFactor, kGearSlots);
  WriteFloats(chunk, gearbox_shared::g_afDownShiftRPM, kGearSlots);
  chunk->WriteInt(m_iGear);
  for (float value : {m_fEffectiveRatio, m_fShiftStart, m_fLastUpShift, m_fShiftProgress, m_fUpShiftTime,
                      m_fDownShiftTime, m_fShiftDuration, m_fForcedDownShiftSlip, m_fUpShiftBlockSlip}) {
    chunk->WriteFloat(value);
  }
  chunk->WriteInt(m_iMode);
}

void Gearbox::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* data = chunk.GetChunk();
  SaveState(data);
  // The car is saved as an object reference, and Load casts it back; a car type that lacks either
  // interface comes out as null.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_pCar));
  data->WriteFloat(m_fLaunchRPM);
  data->WriteByte(m_bShiftingEnabled ? 1 : 0);
  data->WriteFloat(m_fSpareValue);
  data->WriteFloat(m_fRatioScale);
  data->WriteByte(m_bLaunchShift ? 1 : 0);
  data->WriteFloat(m_fRpmScale);
  data->WriteInt(m_iGearCount);
  data->WriteByte(m_bClutchOpen ? 1 : 0);
  data->WriteFloat(m_fLastLuggingCheck);
}

void Gearbox::LoadState(ISaveFile* file, ISGChunk* chunk) {
  m_fFinalDrive = chunk->ReadFloat();
  SgReadFloatArray(file, m_afPreset3, 5);
  SgReadFloatArray(file, m_afPreset4, 6);
  SgReadFloatArray(file, m_afPreset5, 7);
  SgReadFloatArray(file, m_afPreset6, 8);
  SgReadFloatArray(file, m_afRatios, kGearSlots);
  uint8_t enabled[kGearSlots] = {};
  // The enabled flags are replaced only if the stored array has exactly eight entries; otherwise
  // the present ones stay.
  if (SgReadByteArray(file, enabled, kGearSlots) == kGearSlots) {
    for (int i = 0; i < kGearSlots; ++i) m_abGearEnabled[i] = enabled[i] != 0;
  }
  m_fRatioSettingBase = chunk->ReadFloat();
  SgReadFloatArray(file, m_afUpShiftRPM, kGearSlots);
  // Loading one gearbox replaces the down-shift limits of all the others too.
  SgReadFloatArray(file, gearbox_shared::g_afDownShiftFactor, kGearSlots);
  SgReadFloatArray(file, gearbox_shared::g_afDownShiftRPM, kGearSlots);
  m_iGear = chunk->ReadInt();
  for (float* value : {&m_fEffectiveRatio, &m_fShiftStart, &m_fLastUpShift, &m_fShiftProgress, &m_fUpShiftTime,
                       &m_fDownShiftTime, &m_fShiftDuration, &m_fForcedDownShiftSlip, &m_fUpShiftBlockSlip}) {
    *value = chunk->ReadFloat();
  }
  m_iMode = chunk->ReadInt();
}

void Gearbox::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another ID leaves the gearbox as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* data = chunk.GetChunk();
  LoadState(&chunk, data);
  m_pCar = dynamic_cast<IDrivetrainCar*>(SgLoadObjectRef(&chunk));
  // The RPM limits are taken from the save and Init is not called, so they stay as saved until
  // SetCar or SetGearsNum works them out again.
  m_fLaunchRPM = data->ReadFloat();
  m_bShiftingEnabled = data->ReadByte() != 0;
  m_fSpareValue = data->ReadFloat();
  m_fRatioScale = data->ReadFloat();
  m_bLaunchShift = data->ReadByte() != 0;
  m_fRpmScale = data->ReadFloat();
  // A count beyond the ratio tables would let shifting run past them.
  const int count = data->ReadInt();
  m_iGearCount = count < 1 ? 1 : (count > kMaxForwardGears ? kMaxForwardGears : count);
  m_bClutchOpen = data->ReadByte() != 0;
  m_fLastLuggingCheck = data->ReadFloat();
}
