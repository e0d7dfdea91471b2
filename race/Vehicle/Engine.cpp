/*
 * Steps the engine's speed from the tuning curves, the throttle and the load of the wheels. Update
 * reads the curves at the current speed, forms the net torque and moves m_fOmega by it, using up
 * the wheel torque gathered since the step before. The throttle limits live outside the object and
 * are shared, so switching one engine changes how the others clamp. Starting is spread over time:
 * the ignition sound plays first and a scheduled script call to SwitchOn follows. Save and Load
 * walk the same fields in the same order.
 */
#include "race/Vehicle/Engine.h"

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/DrivetrainCar.h"

CRTTIGameScript<Engine> Engine::s_RTTI("Engine", Engine::kClassId, &NoRTTIFields, &GameObject::s_RTTI);
// The delayed call made by PlayIgnition goes through this object, which runs SwitchOn.
const CRTTIVoidMethod g_EngineIgnitionMethod(&Engine::s_RTTI, "Ignition", &ScriptMethod<Engine, &Engine::SwitchOn>);

namespace engine_shared {

constexpr float kPi = 3.14159265358979323846f;
// Also the zero point of NormalisedSpeed, which stays here when SwitchOff sets an engine's own
// idle speed to 0.
constexpr float kIdleRPM = 1000.0f;
constexpr float kRunningMinThrottle = 0.1f;
constexpr float kBoostFactor = 1.3f;

// Shared by every engine: switching one off lowers the floor for all.
float g_fMinThrottle = kRunningMinThrottle;
float g_fMaxThrottle = 1.0f;

// 1000 RPM gives about 104.72 radians per second.
float RpmToOmega(float rpm) { return rpm * kPi / 30.0f; }

}  // namespace engine_shared


float Engine::GetSharedMinThrottle() { return engine_shared::g_fMinThrottle; }
float Engine::GetSharedMaxThrottle() { return engine_shared::g_fMaxThrottle; }
// Restores only the shared limits; the throttle stored in each engine stays as it is.
void Engine::ResetSharedThrottle() {
  engine_shared::g_fMinThrottle = engine_shared::kRunningMinThrottle;
  engine_shared::g_fMaxThrottle = 1.0f;
}

Engine::Engine() : m_fThrottle(engine_shared::g_fMinThrottle), m_fPedal(engine_shared::g_fMinThrottle) {}

float Engine::GetRPM() const { return m_fOmega * 30.0f / engine_shared::kPi; }

// Goes through SetRPM so that the idle and maximum limits hold for this path too.
void Engine::SetAngularSpeed(float omega) { SetRPM(omega * 30.0f / engine_shared::kPi); }

void Engine::SetRPM(float rpm) {
  if (rpm < m_fIdleRPM) rpm = m_fIdleRPM;
  if (rpm > m_fMaxRPM) rpm = m_fMaxRPM;
  m_fOmega = engine_shared::RpmToOmega(rpm);
}

// Caches the car's AI answer and returns it; a null car detaches the engine and gives false.
bool Engine::SetCar(IDrivetrainCar* car) {
  m_pCar = car;
  m_bCarIsAI = car && car->IsAI();
  return m_bCarIsAI;
}

// Clamps the power to 0 .. 1000 and reads the torque multiplier from the coefficient curve: a
// curve value of 0.25 gives 0.25 * 4 + 1 = 2. Without that curve the former multiplier stays, and
// SetTorqueCurves does not recompute it, so the curve has to be set before the power.
void Engine::ApplyPower(float power) {
  m_fPower = power < 0.0f ? 0.0f : (power > 1000.0f ? 1000.0f : power);
  if (m_pTorqueCoeff) m_fTorqueMultiplier = m_pTorqueCoeff->GetValue(m_fPower) * 4.0f + 1.0f;
}

void Engine::SetPower(float power) {
  if (m_bPowerLocked) return;
  ApplyPower(power);
}

// Once this has run, SetPower is ignored; a further call here still changes the power.
void Engine::SetPowerLocked(float power) {
  m_bPowerLocked = true;
  ApplyPower(power);
}

// The two boosts multiply: a power of 100 with the bonus and a turbo above 3000 RPM answers 169.
// m_fPower itself is not changed.
float Engine::GetLoadValue() const {
  float value = m_fPower;
  if (m_pCar && m_pCar->HasPowerBonus()) value *= engine_shared::kBoostFactor;
  if (m_bTurbo && GetRPM() > 3000.0f) value *= engine_shared::kBoostFactor;
  return value;
}

void Engine::SetMass(float mass) {
  m_fMass = mass;
  // Mass 20 and radius 10 give 20 * 10 * 10 * 0.00005 = 0.1. SetRadius repeats the formula, so the
  // two setters can be called in either order.
  m_fOwnInertia = m_fMass * m_fRadius * m_fRadius * 0.00005f;
}

void Engine::SetRadius(float radius) {
  m_fRadius = radius;
  m_fOwnInertia = m_fMass * m_fRadius * m_fRadius * 0.00005f;
}

// Maps 0 .. 1 to a factor on the wheel load, with 0.5 neutral. With the default ranges 0.25 gives
// 0.9 and 1 gives 1.1; a balance outside 0 .. 1 leaves the factor alone.
void Engine::SetBalance(float balance) {
  if (balance < 0.0f || balance > 1.0f) return;
  if (balance < 0.5f) {
    m_fWheelLoadFactor = (balance - 0.5f) * 2.0f * m_fBalanceRangeBelow + 1.0f;
  } else if (balance > 0.5f) {
    m_fWheelLoadFactor = (balance - 0.5f) * 2.0f * m_fBalanceRangeAbove + 1.0f;
  } else {
    m_fWheelLoadFactor = 1.0f;
  }
}

// Only the jittered copy is written, so the noise never enters the integration. Its floor is a
// fixed 1000 RPM, even for an engine whose idle speed is 0.
void Engine::UpdateJitteredSpeed() {
  float rpm = GetRPM() + static_cast<float>(RaceRandom().Int(2000)) - 1000.0f;
  if (rpm > m_fMaxRPM) rpm = m_fMaxRPM;
  m_fJitteredSpeed = engine_shared::RpmToOmega(rpm < 1000.0f ? 1000.0f : rpm);
}

// With a maximum of 10000 RPM, 1000 gives 0, 5500 gives 0.5 and 10000 gives 1. Speeds under 1000
// RPM give a negative value, which goes to the curves as it is. The maximum must differ from 1000.
float Engine::NormalisedSpeed() const {
  return (GetRPM() - engine_shared::kIdleRPM) / (m_fMaxRPM - engine_shared::kIdleRPM);
}

float Engine::TorqueShape() const {
  if (!m_pTorqueNormal || !m_pTorqueSport) return 0.0f;
  const float n = NormalisedSpeed();
  // A linear blend: curve values 0.8 and 1.0 at a mix of 0.5 give 0.9.
  return (1.0f - m_fSportMix) * m_pTorqueNormal->GetValue(n) + m_fSportMix * m_pTorqueSport->GetValue(n);
}

// The torque at full throttle. The one-tenth cut and the switched-off state do not show here, as
// Update applies them to its own value.
float Engine::GetTorque() const { return TorqueShape() * m_fTorqueMultiplier; }

// Clamps on use and leaves m_fThrottle alone, so a change of the shared limits acts at once on a
// throttle set earlier.
float Engine::ClampedThrottle() const {
  float t = m_fThrottle;
  if (t < engine_shared::g_fMinThrottle) t = engine_shared::g_fMinThrottle;
  if (t > engine_shared::g_fMaxThrottle) t = engine_shared::g_fMaxThrottle;
  return t;
}

float Engine::GetDriveTorque() const { return ClampedThrottle() * GetTorque(); }

void Engine::SetTorqueCurves(Curve* normal, Curve* sport, Curve* coefficient) {
  m_pTorqueNormal = normal;
  m_pTorqueSport = sport;
  m_pTorqueCoeff = coefficient;
}

// The coefficient curve is not required: without it the multiplier keeps its value.
bool Engine::HasCurves() const { return m_pTorqueNormal && m_pTorqueSport && m_pResistanceCurve && m_pLoadCurve; }

void Engine::PushLoadValue(float value) {
  if (m_iLoadRingLength <= 0) return;
  const float held = GetLoad();
  // Moves a fifth of the way from the largest held value, not from the slot being replaced. With
  // 0.5 and 0.3 held, a value of 1.0 stores 0.6.
  m_afLoadRing[m_iLoadRingPosition] = held + (value - held) * 0.2f;
  m_iLoadRingPosition = (m_iLoadRingPosition + 1) % m_iLoadRingLength;
}

void Engine::Update(float dt) {
  // The curves are the engine: until the car has handed them over there is
  // nothing to integrate.
  if (!HasCurves()) return;
  const float t = ClampedThrottle();
  const float n = NormalisedSpeed();
  const float shape = TorqueShape();
  float torque = shape * m_fTorqueMultiplier;
  // An engine without a car takes the cut as well.
  if (!(m_pCar && m_pCar->GetAuxFlag())) torque *= 0.9f;
  if (m_bSwitchedOff) torque = 0.0f;
  // Scaled by the shape without the multiplier, so more power does not raise the internal
  // resistance. It keeps acting when the engine is off, which is what slows it down.
  const float resistance = m_pResistanceCurve->GetValue(n) * shape;
  const float drive = torque * t;
  const float wheelLoad = m_fWheelLoadFactor * m_fWheelTorque;
  // With shape 0.8, multiplier 2, no cut and throttle 0.5 the drive is 0.8; a resistance value of
  // 0.25 takes 0.2 and a wheel load of 0.3 the rest, leaving 0.3.
  m_fNetTorque = drive - resistance - wheelLoad;
  // An engine that drives nothing (switched off, or no throttle at all)
  // carries no load worth hearing.
  const float load = drive != 0.0f ? m_pLoadCurve->GetValue((resistance + wheelLoad) / drive) * m_fPedal : 0.0f;
  PushLoadValue(load);
  // After SetStarted(false) one step works out torque and load but leaves the speed alone;
  // integration resumes with the next.
  if (m_bStarted) {
    const float inertia = m_fOwnInertia + m_fDrivetrainInertia;
    if (inertia > 0.0f) m_fOmega += m_fNetTorque / inertia * dt;
    const float idle = engine_shared::RpmToOmega(m_fIdleRPM);
    const float maximum = engine_shared::RpmToOmega(m_fMaxRPM);
    // The load cannot stall the engine below idle. SwitchOff sets idle to 0, so only then can the
    // speed run down to a stop.
    if (m_fOmega < idle) m_fOmega = idle;
    if (m_fOmega > maximum) m_fOmega = maximum;
  } else {
    m_bStarted = true;
  }
  // The wheels add their torque anew for each step; without this the load would pile up.
  m_fWheelTorque = 0.0f;
  // Comes last so that it overrides the integrated speed, still within idle and maximum.
  if (m_fForcedRPM > 0.0f) SetRPM(m_fForcedRPM);
}

// Leaves the speed below idle; a later Update that integrates lifts it back. The load ring, the
// pressure and the temperature are kept.
void Engine::Reset() {
  m_fThrottle = engine_shared::g_fMinThrottle;
  m_fOmega = 0.0f;
  m_fNetTorque = 0.0f;
  m_fWheelTorque = 0.0f;
  m_afDerived[1] = 0.0f;
  m_afDerived[2] = 0.0f;
}

// The answer is the peak of the slots in use, not their mean, so a rise shows at once and a fall
// only after the high slots are overwritten.
float Engine::GetLoad() const {
  if (m_iLoadRingLength <= 0) return 0.0f;
  float largest = m_afLoadRing[0];
  for (int i = 1; i < m_iLoadRingLength; ++i) {
    if (m_afLoadRing[i] > largest) largest = m_afLoadRing[i];
  }
  return largest;
}

void Engine::SetLoadSmoothing(int length) {
  if (length == m_iLoadRingLength || length > kLoadRingSize || length < 0) return;
  m_iLoadRingLength = length;
  // The old position may lie beyond a shorter ring. The slots keep their values.
  m_iLoadRingPosition = 0;
}

void Engine::SetPressureCurves(Curve* maximum, Curve* increase) {
  m_pMaxPressureCurve = maximum;
  m_pPressureIncreaseCurve = increase;
}

// The maximum curve is read at x, the increase curve at the RPM. Both limits and the smoothing
// count per call, not per second. If the car's flag is off or a curve is absent, the pressure
// stays where it was.
void Engine::UpdatePressure(float x) {
  if (!m_pCar || !m_pCar->GetAuxFlag() || !m_pMaxPressureCurve || !m_pPressureIncreaseCurve) return;
  const float rpm = GetRPM();
  float target = m_pMaxPressureCurve->GetValue(x);
  target = target < 0.0f ? 0.0f : (target > 1.0f ? 1.0f : target);
  if (rpm < 1100.0f) target = 0.0f;
  const float p = m_fPressure;
  if (p < target) {
    const float rise = p + m_pPressureIncreaseCurve->GetValue(rpm);
    if (rise < target) target = rise;
    if (target > 1.0f) target = 1.0f;
  } else if (p > target) {
    const float fall = p - m_fMaxPressureDrop;
    if (fall > target) target = fall;
    if (target < 0.0f) target = 0.0f;
  }
  // From 0.4 with a target of 1 and an increase of 0.2, the target is held to 0.6 and the pressure
  // becomes 0.43.
  m_fPressure = p + (target - p) * 0.15f;
  if (m_fPressure > 0.2f && m_fPressure > m_fPeakPressure) m_fPeakPressure = m_fPressure;
  // Stays true on further calls at low pressure until TakePeakPressure clears the peak.
  m_bPressureReleased = m_fPressure < 0.2f && m_fPeakPressure > 0.0f;
}

// Clears what it reads, so one release is reported once.
float Engine::TakePeakPressure() {
  const float peak = m_fPeakPressure;
  m_fPeakPressure = 0.0f;
  m_bPressureReleased = false;
  return peak;
}

void Engine::SwitchOff() {
  m_bSwitchedOff = true;
  engine_shared::g_fMinThrottle = 0.0f;
  m_fIdleRPM = 0.0f;
}

void Engine::SwitchOn() {
  m_bSwitchedOff = false;
  engine_shared::g_fMinThrottle = engine_shared::kRunningMinThrottle;
  // With idle back at 1000 RPM, the next integrating Update lifts a slower engine straight to that
  // speed.
  m_fIdleRPM = engine_shared::kIdleRPM;
}

void Engine::StartIgnition(bool quiet) {
  if (m_bSwitchedOff && !quiet) PlayIgnition();
}

float Engine::PlayIgnitionSound(const char* sound) {
  const float now = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
  float length = GetWaveDuration((std::string(sound) + ".wav").c_str());
  // A length that is zero, negative or not a number counts as one second.
  if (!(length > 0.0f)) length = 1.0f;
  // Both ignition sounds share this time stamp, so either holds back the other. After a start at
  // 10, a sound of length 2 is refused at 11 and plays at 12.
  if (now - m_fLastIgnitionSound < length) return 0.0f;
  m_fLastIgnitionSound = now;
  auto* placed = dynamic_cast<IControlObject*>(m_pCar);
  // The length is returned even when nothing is heard, so a silent car still gets its switch-on.
  if (placed && m_pCar->IsHandlingFlagSet()) placed->AttachSound(sound, false, 1.0f, -1.0f, vec3(), 1.0f, 0);
  return length;
}

void Engine::PlayIgnition() {
  const float length = PlayIgnitionSound(kIgnitionSound);
  // Zero means an earlier sound is still running; the switch-on it scheduled is left in place.
  if (length <= 0.0f) return;
  // The engine catches three quarters into the sound.
  DisableCallMethod(&g_EngineIgnitionMethod);
  CallMethodIn(&g_EngineIgnitionMethod, 0.75f * length);
}

// Sound only: no switch-on is scheduled.
void Engine::PlayIgnitionRetry() { PlayIgnitionSound(kIgnitionRetrySound); }

// Heat grows from idle to maximum speed, cooling with air speed up to a cap. With the default
// table, halfway up the range at air speed 50, heat 30 less cooling 5 adds 25 for each 60 of dt.
void Engine::UpdateTemperature(float dt, float extraCooling, float airSpeed) {
  const float span = m_fMaxRPM - m_fIdleRPM;
  const float share = span != 0.0f ? (GetRPM() - m_fIdleRPM) / span : 0.0f;
  const float heat = m_afHeat[3] + share * (m_afHeat[4] - m_afHeat[3]);
  float cooling = m_afHeat[2] != 0.0f ? m_afHeat[1] / m_afHeat[2] * airSpeed : m_afHeat[1];
  if (cooling > m_afHeat[1]) cooling = m_afHeat[1];
  m_fTemperature += (heat - cooling - extraCooling) * dt / 60.0f;
}

// The order of the writes is the format: a field added or moved here must be matched in Load. The
// curve pointers are not written, so a newly made engine needs its setters called before Update
// does anything.
void Engine::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* data = chunk.GetChunk();
  for (float value : {m_fIdleRPM, m_fMaxRPM, m_fAuxRPM, engine_shared::g_fMinThrottle, engine_shared::g_fMaxThrottle,
                      m_fMass, m_fRadius, m_fOwnInertia, m_fDrivetrainInertia, m_fThrottle, m_fPedal, m_fOmega,
                      m_fJitteredSpeed, m_fNetTorque, m_fWheelTorque, m_fPower, m_fSpareValue, m_fSportMix,
                      m_fTorqueMultiplier, m_fForcedRPM}) {
    data->WriteFloat(value);
  }
  for (bool flag : {m_bPowerLocked, m_bExtraFlag, m_bSwitchedOff, m_bStarted}) data->WriteByte(flag ? 1 : 0);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_pCar));
  for (float value : {m_fLastIgnitionSound, m_fWheelLoadFactor, m_fBalanceRangeBelow, m_fBalanceRangeAbove}) {
    data->WriteFloat(value);
  }
  // The whole ring is written, whatever length is in use.
  data->WriteInt(kLoadRingSize);
  for (float value : m_afLoadRing) data->WriteFloat(value);
  data->WriteInt(m_iLoadRingLength);
  data->WriteInt(m_iLoadRingPosition);
  data->WriteByte(m_UnsetByte);
  for (float value : {m_fPressureScale, m_fPressure, m_fMaxPressureDrop}) data->WriteFloat(value);
  data->WriteByte(m_bPressureReleased ? 1 : 0);
  data->WriteFloat(m_fPeakPressure);
  SaveRunState(&chunk);
}

void Engine::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind leaves the engine untouched.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* data = chunk.GetChunk();
  // The shared throttle limits are among these, so loading one engine sets them for all.
  for (float* value : {&m_fIdleRPM, &m_fMaxRPM, &m_fAuxRPM, &engine_shared::g_fMinThrottle,
                       &engine_shared::g_fMaxThrottle, &m_fMass, &m_fRadius, &m_fOwnInertia, &m_fDrivetrainInertia,
                       &m_fThrottle, &m_fPedal, &m_fOmega, &m_fJitteredSpeed, &m_fNetTorque, &m_fWheelTorque,
                       &m_fPower, &m_fSpareValue, &m_fSportMix, &m_fTorqueMultiplier, &m_fForcedRPM}) {
    *value = data->ReadFloat();
  }
  for (bool* flag : {&m_bPowerLocked, &m_bExtraFlag, &m_bSwitchedOff, &m_bStarted}) *flag = data->ReadByte() != 0;
  m_pCar = dynamic_cast<IDrivetrainCar*>(SgLoadObjectRef(&chunk));
  // Asked of the restored car rather than read from the record.
  m_bCarIsAI = m_pCar && m_pCar->IsAI();
  for (float* value : {&m_fLastIgnitionSound, &m_fWheelLoadFactor, &m_fBalanceRangeBelow, &m_fBalanceRangeAbove}) {
    *value = data->ReadFloat();
  }
  SgReadFloatArray(&chunk, m_afLoadRing, kLoadRingSize);
  // The ring is indexed by these two: a damaged save must not point past it.
  const int length = data->ReadInt();
  const int position = data->ReadInt();
  m_iLoadRingLength = length >= 0 && length <= kLoadRingSize ? length : 2;
  // A position equal to the length is already outside: length 3 with position 3 gives 0.
  m_iLoadRingPosition = position >= 0 && position < m_iLoadRingLength ? position : 0;
  m_UnsetByte = data->ReadByte();
  for (float* value : {&m_fPressureScale, &m_fPressure, &m_fMaxPressureDrop}) *value = data->ReadFloat();
  m_bPressureReleased = data->ReadByte() != 0;
  m_fPeakPressure = data->ReadFloat();
  LoadRunState(&chunk);
}
