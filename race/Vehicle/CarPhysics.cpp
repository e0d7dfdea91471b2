// The car's physics step: what runs before the engine integrates the rigid
// bodies (contacts, steering, drivetrain, tyre forces, drag, stability) and
// what it reads back after (suspension loads).

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/profiler.h"
#include "race/Vehicle/Car.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace car_physics {

constexpr float kLoadDivisor = 500000.0f;
constexpr float kMaxWheelLoad = 1.5e8f;
// The lower clamp leaves an unloaded wheel a little grip: 20000 / 500000 is a load factor of 0.04.
constexpr float kMinWheelLoad = 20000.0f;
// A share of kLoadDivisor per step, so a load changes by at most 10000 in each.
constexpr float kLoadChangeRate = 0.02f;
constexpr float kRollingThreshold = 1100.0f;
constexpr float kRollingBaseInGear = 10000.0f;
constexpr float kRollingBaseNeutral = 15000.0f;
constexpr float kGroundedAirTime = 0.3f;
constexpr float kEnginePeakFilter = 0.2f;
constexpr float kLandingGrace = 1.1f;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// Rolling resistance grows past the threshold on every known surface.
float RollingSlope(int surface) {
  if (surface < 0 || surface >= kSurfaceCount) return 1.0f;
  return surface == kSurfaceUnknown ? 0.0f : 1.0f;
}

struct Bump {
  float threshold;
  float strength;
};
// Per surface; a negative entry means the surface never bumps.
constexpr Bump kBumps[kSurfaceCount] = {{100, 5}, {-1, -1}, {100, 2}, {1, 7},   {300, 2}, {200, 8}, {-1, -1},
                                        {-1, -1}, {100, 5}, {1, 7},   {-1, -1}, {100, 5}, {1, 7}};

float Curve1(const Curve* curve, float x) { return curve ? curve->GetValue(x) : 1.0f; }

vec3 NormalisedIfLong(vec3 v) {
  if (v.Length() > 1e-6f) v.Normalize();
  return v;
}

// Zero stays zero, so a wheel at rest gets no rolling resistance.
float Sign(float x) { return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f); }

// Opens a profiler section for the length of a scope. Counter ids outlive
// the profiler's resets, so each caller registers its name once.
class Section {
 public:
  explicit Section(int id) : id_(id) { engine::Profiler().OpenSection(id_); }
  ~Section() { engine::Profiler().CloseSection(id_); }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

 private:
  int id_;
};

// Marks the wheels' ground velocities as taken for the rest of the step.
class GroundVelocitiesTaken {
 public:
  explicit GroundVelocitiesTaken(bool& flag) : flag_(flag) { flag_ = true; }
  ~GroundVelocitiesTaken() { flag_ = false; }
  GroundVelocitiesTaken(const GroundVelocitiesTaken&) = delete;
  GroundVelocitiesTaken& operator=(const GroundVelocitiesTaken&) = delete;

 private:
  bool& flag_;
};

}  // namespace car_physics

using car_physics::Curve1;
using car_physics::NormalisedIfLong;

bool Car::InEditor() { return g_pGame && g_pGame->IsGameInEditor(); }

float Car::PhysicsNow() { return static_cast<float>(OdeManagerBind()->GetPhysicsTime()); }

bool Car::FrontOnTarmac() const {
  return m_apWheels[0] && m_apWheels[1] &&
         (IsTarmacGroup(m_apWheels[0]->m_iSurface) || IsTarmacGroup(m_apWheels[1]->m_iSurface));
}

bool Car::WheelInContact(int i, float now) const {
  const Wheel* wheel = m_apWheels[i];
  if (!wheel) return false;
  // A contact from this moment is taken literally; an older one falls back on the grounded state,
  // which outlasts a short loss of contact.
  return wheel->IsContactCurrent(now) ? wheel->m_bContactFlag : wheel->IsGrounded();
}

// Runs the step in a fixed order. Contacts give the grounded state, headings follow, and ground
// speeds are measured along those headings. The drivetrain turns the wheels before UpdateWheels
// derives slip from their speed, and brakes and feedback come after the tyre forces. The gearbox
// updates late, so its new ratio shapes the inertia below.
void Car::OnODEPreStep(float dt) {
  if (!SimulatesPhysics()) {
    UpdateWheelContacts(dt);
    UpdateWheelDirections(dt);
    return;
  }
  if (IsDead()) {
    if (!m_bDeadHookDone) {
      m_bDeadHookDone = true;
      OnDeadPhysics();
    }
    return;
  }
  static const int counter = engine::Profiler().RegisterCounter("OnODEPreStep/Car::OnODEPreStep");
  car_physics::Section section(counter);
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (InEditor()) {
    bind->SetBuiltInControls(0, 0, 0, 1);
    m_fJointLock = 0.99f;
    LockWheelJoints();
    bind->SetVehicleTuning(15, 1, 1);
    return;
  }
  // From here on all four wheels exist, which BreakDamagedWheels, FeedWheelForcesBack,
  // ApplyRollingResistance and UpdateJointLock rely on without checking.
  for (Wheel* wheel : m_apWheels)
    if (!wheel) return;
  BreakDamagedWheels();
  ChooseDownForce();
  UpdateWheelContacts(dt);
  UpdateWheelDirections(dt);
  ApplyThrottle();
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    wheel->m_vGroundVelocity = GetWheelGroundVelocity(i);
    wheel->m_fForwardGroundSpeed = Dot(wheel->m_vGroundVelocity, wheel->m_vHeading);
  }
  // The object needs a name: an unnamed temporary would be destroyed at the end of this line and
  // drop the flag at once. It is made after the loop because the velocities are only complete
  // then.
  const car_physics::GroundVelocitiesTaken taken(m_bGroundVelocitiesTaken);
  UpdateDrivetrain(dt);
  UpdateWheelSpeeds();
  UpdateWheels();
  const bool braking = IsBraking() || m_bStoppedInNeutral || m_bInputBlocked;
  ApplyBrakes(braking);
  FeedWheelForcesBack(braking);
  ApplyAirDrag();
  vec3 v = GetChassisVelocity();
  const float speed = v.Length();
  if (speed > 1.0f) v.Normalize();
  ApplyWaterDrag(v, speed);
  ApplyRollingResistance();
  RecordEngineSpeed();
  if (m_pGearbox) m_pGearbox->Update(this);
  if (m_pEngine && m_pGearbox) {
    const float ratio = m_pGearbox->GetEffectiveRatio();
    float inertia = 0.0f;
    if (ratio != 0.0f) {
      for (int i = 0; i < 4; ++i)
        if (GetWheelDriveShare(i) > 0.0f) inertia += m_apWheels[i]->GetInertia();
      const float p = m_pGearbox->GetShiftProgress(), drive = m_pGearbox->GetDriveFactor();
      // Wheel inertia seen through the gearing: a sum of 8 with progress 1, drive factor 4 and
      // ratio 2 gives 1. With a ratio of 0 the engine carries none.
      inertia = drive != 0.0f ? std::fabs(inertia * p / drive / ratio) : 0.0f;
    }
    m_pEngine->SetDrivetrainInertia(inertia);
  }
  // Takes effect from the next step, where it counts as braking and holds a car in gear 0. With a
  // manual gearbox the speed must also be below 200, or the car would be braked while coasting.
  m_bStoppedInNeutral = GetGear() == 0 && (!m_pGearbox || !m_pGearbox->IsManual() || speed < 200.0f);
  UpdateJointLock();
  const float kmh = GetSpeedKmh();
  if (!m_bAirborne) ApplyYawHelp();
  UpdateStability();
  if (m_pEngine) m_pEngine->SetLoadSmoothing(kmh < 100.0f ? 1 : kmh < 200.0f ? 2 : kmh < 300.0f ? 3 : 4);
  // Comes after ApplyYawHelp so the limit also covers the spin added there.
  LimitYawAcceleration();
}

void Car::BreakDamagedWheels() {
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    // The flag keeps a wheel with full damage from having its mesh swapped again in every step.
    if (wheel->GetDamage() < 100.0f || m_abWheelBroken[i]) continue;
    OdePhysicsBind()->SetWheelState(i ^ 1, 1);
    ChangeMesh(m_sBrokenWheelMesh.c_str(), wheel);
    m_abWheelBroken[i] = true;
  }
}

void Car::ChooseDownForce() {
  if (m_bAllWheelsTouched) m_fDownForce = m_fDownForceAllWheels;
  else if (WantsExtraDownForce()) m_fDownForce = m_fDownForceSpecial;
  else if (m_iWheelsTouching < 2) m_fDownForce = m_fDownForceFewWheels;
  else m_fDownForce = m_fDownForceAllWheels;
  // Refreshed after the choice and before UpdateWheelContacts, so the down force follows the
  // contacts of earlier steps.
  m_bAllWheelsTouched = true;
  for (Wheel* wheel : m_apWheels) m_bAllWheelsTouched = m_bAllWheelsTouched && wheel->IsGrounded();
}

// The tyre forces go to the wheel bodies, and what the ground does to a
// driven wheel comes back to the engine as load.
void Car::FeedWheelForcesBack(bool braking) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const float now = PhysicsNow();
  const float dt = bind->GetStepTime();
  const float p = m_pGearbox ? m_pGearbox->GetShiftProgress() : 1.0f;
  const float drive = m_pGearbox ? m_pGearbox->GetDriveFactor() : 0.0f;
  const float ratio = m_pGearbox ? m_pGearbox->GetEffectiveRatio() : 0.0f;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    const vec3 average = GetWheelForceAverage(i);
    if (average == vec3() || !WheelInContact(i, now)) continue;
    ApplySurfaceBumps(i);
    const vec3 heading = wheel->m_vHeading;
    // The scale follows the step length: 30000 at dt 0.01 and 15000 at 0.02, so force times step
    // stays the same.
    vec3 force = dt > 0.0f ? average * (300.0f / dt) : vec3();
    float load = Dot(force, heading) * p * wheel->GetRadius() * 0.0001f;
    if (ratio != 0.0f) {
      // p is a factor of both load and product and so cancels out; it matters here only at 0,
      // where the load becomes 0 instead of a division by zero.
      const float product = p * drive * ratio;
      load = product != 0.0f ? load / product : 0.0f;
    }
    const float share = GetWheelDriveShare(i);
    if (ratio != 0.0f && share > 0.0f && p != 0.0f && (!braking || load > 0.0f)) {
      const float k = std::fabs(GetSteerInput()) > 0.8f ? m_fAccelFactor : 1.0f;
      if (m_pEngine) m_pEngine->AddWheelTorque(k * m_fEngineLoadScale * load);
    } else if (!((m_bHandbrake && i >= 2) || (braking && GetWheelBrakeShare(i) > 0.0f))) {
      // A wheel that reaches this branch rolls freely: it takes the ground speed, and the force
      // along its heading is reduced by the undriven share, all of it at share 0.
      wheel->SetRollingSpeed(Dot(GetWheelGroundVelocity(i), heading));
      force -= heading * ((1.0f - share) * Dot(force, heading));
    }
    if (ratio != 0.0f && share == 0.0f && m_pEngine) {
      if (IsPureDriveLayout() && braking) m_pEngine->AddWheelTorque(std::fabs(load));
      else if (m_bHandbrake) m_pEngine->AddWheelTorque(0.3f * std::fabs(load));
    }
    if (m_bApplyForces) bind->AddBodyForce(m_ahWheelBody[i], force);
    m_vChassisVelocity = GetChassisVelocity();
    const vec3 left = GetLeftVector();
    const vec3 correction = left * -Dot(m_vChassisVelocity, left);
    m_avWheelSideCorrection[i] = correction * 0.5f;
    // Each wheel adds a quarter of the correction, so four wheels in contact add up to one whole:
    // a sideways speed of 40 gives -10 per wheel.
    m_vSideCorrectionSum += correction * 0.25f;
    const vec3 at = bind->GetBodyPosition(m_ahWheelBody[i]);
    OdeManagerBind()->DrawDebugLine(at, at + force * 0.1f, car_physics::kRed, 1.0f);
  }
}

void Car::ApplyWaterDrag(const vec3& direction, float speed) {
  ILevel* level = GetLevel();
  const float water = level ? level->GetWaterLevel() : -1.0f;
  // -1 stands for no water, and a missing level is treated the same way.
  if (water == -1.0f) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  float lowest = 0.0f;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    const float bottom = bind->GetBodyPosition(m_ahWheelBody[i]).y - m_apWheels[i]->GetRadius();
    lowest = any ? std::min(lowest, bottom) : bottom;
    any = true;
  }
  if (!any || water <= lowest) {
    m_bInWater = false;
    return;
  }
  const float depth = water - lowest;
  OnWaterDepth(depth);
  m_bInWater = true;
  if (speed > 1.0f && m_bApplyForces) {
    // Grows with the square of both depth and speed: depth 20 at speed 1000 and scale 1 gives 400
    // * 1000000 * 0.0001 = 40000.
    const float drag = depth * depth * speed * speed * 0.0001f * m_fWaterDragScale;
    bind->AddBodyForce(m_hChassisBody, direction * -drag);
  }
}

void Car::ApplyRollingResistance() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  const float now = PhysicsNow();
  const bool neutral = m_pGearbox && m_pGearbox->IsNeutral();
  const float base = neutral ? car_physics::kRollingBaseNeutral : car_physics::kRollingBaseInGear;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    const float k = car_physics::RollingSlope(wheel->m_iSurface);
    const float fs = Dot(GetWheelGroundVelocity(i), wheel->m_vHeading);
    const float size = std::fabs(fs);
    // Flat up to 1100, then rising by 1 per unit of speed: 1500 in gear gives 10000 + 400 = 10400,
    // with the sign of the motion so that the negated force opposes it.
    float resistance = car_physics::Sign(fs) *
                       (size < car_physics::kRollingThreshold ? base : base + k * (size - car_physics::kRollingThreshold));
    resistance *= m_fRollingResistanceScale;
    if (WheelInContact(i, now) && m_bApplyForces) bind->AddBodyForce(m_hChassisBody, wheel->m_vHeading * -resistance);
  }
}

void Car::RecordEngineSpeed() {
  m_afEngineSpeedRing[m_iEngineSpeedRingIndex] = m_pEngine ? m_pEngine->GetRPM() : 0.0f;
  m_iEngineSpeedRingIndex = (m_iEngineSpeedRingIndex + 1) % 5;
  m_fEngineSpeedPeakPrev = m_fEngineSpeedPeak;
  // Moves a fifth of the way toward the ring's maximum: 5000 with a maximum of 6000 becomes 5200.
  m_fEngineSpeedPeak = m_fEngineSpeedPeakPrev +
                       (GetEngineSpeedRingMax() - m_fEngineSpeedPeakPrev) * car_physics::kEnginePeakFilter;
}

// A car standing still on four wheels is held by its joints so it does not
// creep down slopes; on one axle it must be free to tip back.
void Car::UpdateJointLock() {
  bool c[4];
  for (int i = 0; i < 4; ++i) c[i] = m_apWheels[i]->IsGrounded();
  const bool side = c[0] == c[2] && c[1] == c[3] && c[0] != c[1];
  const bool frontRear = c[0] == c[1] && c[2] == c[3] && c[0] != c[2];
  if (frontRear) {
    ReleaseWheelJoints();
    return;
  }
  const bool resting =
      m_iWheelsTouching > 3 && std::fabs(m_fAverageSlipSpeed) <= 50.0f && std::fabs(m_fWheelSpeed) <= 5.0f;
  if (resting || side) LockWheelJoints();
  else ReleaseWheelJoints();
}

// Index 0 is the front-left wheel, so a wheel counts by its body handle: a
// wheel without a body is the only one with nothing to report.
void Car::UpdateWheelContacts(float dt) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  // m_iWheelsContactFlag counts real contacts in this step, m_iWheelsTouching also those within
  // the grace time applied below.
  m_iWheelsContactFlag = m_iWheelsTouching = 0;
  const float st = bind->GetStepTime();
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel || m_ahWheelBody[i] == 0) continue;
    const vec3 n = bind->GetWheelContactNormal(i);
    // A normal with no vertical part is ignored and the last one kept, since UpdateWheels goes on
    // using it for a wheel still counted as grounded.
    if (n.y != 0.0f) wheel->m_vContactNormal = n;
    wheel->m_vContactPoint = bind->GetWheelContactPoint(i);
    wheel->m_bContactFlag = !(wheel->m_vContactPoint == vec3());
    if (wheel->m_bContactFlag) ++m_iWheelsContactFlag;
    if (wheel->m_bContactFlag) {
      wheel->m_fAirTime = 0.0f;
      wheel->SetContactTime(wheel->GetContactTime() < -0.1f ? 0.0f : wheel->GetContactTime() + dt);
    } else {
      wheel->m_fAirTime += st;
      wheel->SetContactTime(-1.0f);
    }
    // A wheel stays grounded for up to 0.3 of air time, so a short hop does not make the car
    // airborne.
    wheel->SetGrounded(wheel->m_fAirTime <= car_physics::kGroundedAirTime);
    if (wheel->IsGrounded()) ++m_iWheelsTouching;
  }
  UpdateContactState();
}

void Car::UpdateContactState() {
  const float now = PhysicsNow();
  if (m_iWheelsTouching > 0) {
    if (m_bAirborne) {
      // Stamped only on the change from air to ground; the landing checks in ApplyBrakes and
      // UpdateDrivetrain measure from it.
      m_fLandingTime = now;
      m_bAirborne = false;
    }
    return;
  }
  if (!m_bAirborne) {
    if (!m_bLiftOffPositionKnown) {
      m_vLiftOffPosition = GetWorldPosition();
      m_bLiftOffPositionKnown = true;
    }
    m_fLiftOffTime = now;
    m_vLiftOffForward = GetForwardVector();
  }
  m_bAirborne = m_bWasAirborne = true;
  m_fAirborneTime = now;
}

void Car::UpdateWheelDirections(float dt) {
  const vec3 forward = GetForwardVector();
  const vec3 left = GetLeftVector();
  vec3 out;
  // SteerStep runs once per step here, since it also advances m_fSteer; calling it per wheel would
  // steer faster.
  const vec3 steered = SteerStep(out, dt, forward, left);
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    m_apWheels[i]->m_vHeading = NormalisedIfLong(i <= 1 ? steered : GetForwardVector());
  }
}

// Builds each tyre's force from its slip velocity. The slip itself serves as the force and is
// capped by a limit made of grip, surface curves and wheel load, so a tyre below its limit pushes
// in proportion to slip and one above it slides at the limit.
void Car::UpdateWheels() {
  m_fAverageSlipSpeed = 0.0f;
  const vec3 up = GetUpVector();
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    vec3 force;
    if (wheel->IsGrounded()) {
      const vec3 h = wheel->m_vHeading;
      const vec3 d = NormalisedIfLong(Cross(up, h));
      const vec3 g = GetWheelGroundVelocity(i);
      m_fAverageSlipSpeed += g.Length();
      // Positive slip along the heading means the wheel turns faster than the ground passes: 1100
      // against 1000 gives 100 and a push forward.
      const vec3 e = h * wheel->GetRollingSpeed() - g;
      const float lon = Dot(e, h), lat = Dot(e, d);
      wheel->m_fLongSlipSpeed = lon;
      wheel->m_fLatSlipSpeed = lat;
      const int s = wheel->m_iSurface;
      const bool known = s >= 0 && s < kSurfaceCount;
      const float latRatio = known ? Curve1(g_apSlipLatCurves[s], std::fabs(lat)) : 1.0f;
      const float longRatio = known ? Curve1(g_apSlipLongCurves[s], std::fabs(lon)) : 1.0f;
      const bool tarmac = IsTarmacGroup(s);
      // Slip in one direction scales the grip in the other, so a spinning wheel also changes how
      // well it holds sideways.
      const float latByLong = Curve1(tarmac ? m_pCurveSlipLatByLongTarmac : m_pCurveSlipLatByLongLoose, std::fabs(lon));
      const float longByLat = Curve1(tarmac ? m_pCurveSlipLongByLatTarmac : m_pCurveSlipLongByLatLoose, std::fabs(lat));
      float a = latRatio * latByLong;
      const float b = longRatio * longByLat;
      const vec3 bodyVelocity = OdePhysicsBind()->GetBodyLinearVelocity(m_ahWheelBody[i]);
      a *= Curve1(tarmac ? m_pCurveSlipBySpeedTarmac : m_pCurveSlipBySpeedLoose, std::fabs(Dot(h, bodyVelocity)));
      const int k = wheel->GetTyreIndex();
      const float load = m_afWheelLoad[i] / car_physics::kLoadDivisor;
      const float latMax = LatGrip(m_bArcadeHandling, k, s, m_fLatGrip) * a * load;
      const float longMax = LongGrip(m_bArcadeHandling, k, s, m_fLongGrip) * b * load;
      // A slip of 80 with a limit of 50 gives 50; a slip of 30 stays 30. The sign is put back
      // because the comparison used magnitudes.
      const float latC = latMax < std::fabs(lat) ? car_physics::Sign(lat) * latMax : lat;
      const float longC = std::fabs(lon) > longMax ? car_physics::Sign(lon) * longMax : lon;
      const vec3 n = wheel->m_vContactNormal;
      force = h * longC + d * latC;
      // Removes the part along the contact normal so the tyre pushes along the ground only. The
      // down force is added after this, or it would be removed too.
      force -= n * Dot(force, n);
      // During the grace time a wheel is grounded without contact: it gives no tyre force but
      // still receives the down force.
      if (!wheel->m_bContactFlag) force = vec3();
      force -= n * m_fDownForce;
    }
    wheel->SetForceVector(force);
    AccumulateWheelForce(i, wheel->GetForce());
  }
  if (m_iWheelsTouching > 0) m_fAverageSlipSpeed /= static_cast<float>(m_iWheelsTouching);
}

// In an automatic the pedals swap roles in reverse, so there the throttle is what brakes.
bool Car::IsBraking() {
  if (!m_pGearbox) return false;
  if (m_pGearbox->IsManual()) return m_fBrake > 0.0f;
  return (m_pGearbox->IsNeutral() && m_fBrake > 0.0f && GetSpeedKmh() > 0.0f) ||
         (m_fBrake > 0.0f && m_pGearbox->IsForwardGear()) || (m_fThrottle > 0.0f && m_pGearbox->IsReverseGear());
}

void Car::ApplyBrakes(bool braking) {
  if (!braking && !m_bHandbrake) return;
  const float p = m_pGearbox ? m_pGearbox->GetShiftProgress() : 1.0f;
  if (m_pGearbox && p <= 0.0f) m_pGearbox->SetShiftProgress(0.0f);
  const bool manual = m_pGearbox && m_pGearbox->IsManual();
  const bool forward = m_pGearbox && m_pGearbox->IsForwardGear();
  float strength = 0.0f, hand = 0.0f;
  if (braking) {
    strength = m_pEngine && m_pEngine->GetThrottle() * m_fBrakeScale > 0.5f ? 1.0f : m_fBrakeBase;
    const float input = manual || forward ? m_fBrake : m_fThrottle;
    // A car held in neutral or with blocked input is braked at this strength without the curves,
    // because there may be no pedal input to read them at.
    if (!m_bStoppedInNeutral && !m_bInputBlocked) {
      strength *= Curve1(m_pCurveBrakeStrength, input);
      if (m_fBrakeKeyTime != -1.0f && !IgnoreBrakeKeyCurve())
        strength *= Curve1(m_pCurveBrakeKey, PhysicsNow() - m_fBrakeKeyTime);
    }
  }
  if (m_bHandbrake) hand = m_fBrakeBase * m_fBrakeScale * 5.0f;
  const float ratio = m_pGearbox ? m_pGearbox->GetEffectiveRatio() : 0.0f;
  // The engine is slowed along with the wheels because UpdateDrivetrain sets driven wheels from
  // engine speed and would otherwise undo the braking. A balance of 0.6 at strength 1 takes 1.2
  // for front drive and 0.8 for rear drive.
  if (ratio != 0.0f && m_pEngine) {
    float b = strength;
    if (m_fDriveSplit == 1.0f) b = m_fBrakeBalance * strength * 2.0f;
    else if (m_fDriveSplit == 0.0f) b = std::max((1.0f - m_fBrakeBalance) * strength * 2.0f, hand);
    else if (m_fDriveSplit == 0.5f) b = m_fBrakeBalance * strength * 2.0f;
    b *= p;
    m_pEngine->SetAngularSpeed(m_pEngine->GetAngularSpeed() - std::fabs(ratio) * m_pGearbox->GetDriveFactor() * b);
    if (!m_bHandbrake && !(IsPureDriveLayout() && braking)) m_pEngine->SetStarted(false);
  }
  const bool landing = PhysicsNow() - m_fLandingTime < car_physics::kLandingGrace;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    float b = braking ? GetWheelBrakeShare(i) * strength : 0.0f;
    if (i >= 2 && m_bHandbrake) b = std::max(b, hand);
    const float omega = wheel->GetAngularVelocity();
    // Capped at the wheel's own speed so braking ends at 0 and never turns it backward: 0.5
    // against a brake of 2 removes 0.5.
    b = std::min(b, std::fabs(omega));
    if (omega <= 0.0f) b = -b;
    // Shortly after a landing the wheels are matched to the chassis speed instead of braked, so
    // they do not skid locked.
    if (landing) wheel->SetRollingSpeed(GetChassisSpeed());
    else wheel->SetAngularVelocity(omega - b);
  }
}

float Car::GetWheelLoad(int i) const {
  return i >= 0 && i < 4 ? m_afWheelLoad[i] / car_physics::kLoadDivisor : 0.0f;
}

void Car::ApplyAirDrag() {
  const vec3 v = GetChassisVelocity();
  const float s = v.Length();
  if (s <= 1.0f || !m_bApplyForces) return;
  // Dividing by s makes v a unit direction, so the curve and the scale alone set the size; the
  // return for s <= 1 keeps the division away from 0.
  OdePhysicsBind()->AddBodyForce(m_hChassisBody, v * (-Curve1(m_pCurveAirResistance, s) * m_fAirDragScale / s));
}

void Car::ApplySurfaceBumps(int i) {
  Wheel* wheel = GetWheel(i);
  if (!wheel || wheel->m_vContactPoint == vec3()) return;
  const int s = wheel->m_iSurface;
  if (s < 0 || s >= kSurfaceCount) return;
  const car_physics::Bump bump = car_physics::kBumps[s];
  if (bump.threshold < 0.0f || bump.strength < 0.0f) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 v = GetChassisVelocity();
  const float speed = std::fabs(Dot(v, bind->GetBodyForwardAxis(m_hChassisBody)));
  if (speed <= 700.0f) return;
  const float d = speed * bind->GetStepTime();
  // Past the threshold a bump is certain; below it the chance is d / threshold, so with 100 a
  // distance of 25 per step bumps one time in four.
  if (d <= bump.threshold && !(RaceRandom().FloatInRange(0.0f, bump.threshold) < d)) return;
  const float g = RaceRandom().FloatInRange(bump.strength * 162.5f, bump.strength * 325.0f);
  if (m_bApplyForces) bind->AddBodyForce(m_ahWheelBody[i], bind->GetBodyUpAxis(m_hChassisBody) * (g * 400.0f));
}

// With one to three wheels down, the value in use is kept and only the timer restarts. Air values
// come in once no wheel has touched for 0.003. The last branch catches four wheels touching on a
// car tilted past the 0.7 limit, which gets the airborne values at once.
void Car::UpdateStability() {
  float v = m_fStabilityCurrent;
  const float t = PhysicsNow();
  const float upY = GetUpVector().y;
  if (upY > 0.7f && m_iWheelsTouching > 3) {
    v = m_fStabilityGrounded;
    m_fStabilityTimer = t;
    m_fYawAccelLimit = m_fYawAccelLimitGrounded;
    ClearAirborneDamping();
  } else if (m_iWheelsTouching >= 1 && m_iWheelsTouching <= 3) {
    m_fStabilityTimer = t;
  } else if (m_iWheelsTouching == 0) {
    if (m_fStabilityTimer != -1.0f && t - m_fStabilityTimer > 0.003f) {
      v = m_fStabilityAirborne;
      m_fYawAccelLimit = m_fYawAccelLimitAirborne;
    }
  } else {
    v = m_fStabilityAirborne;
    m_fYawAccelLimit = m_fYawAccelLimitAirborne;
    m_fStabilityTimer = t;
  }
  SetStability(UsesStabilityScale() ? GetStabilityScale() * v * 10.0f : v);
  if (upY < -0.97f) SetRolloverDampingOn();
  else SetRolloverDampingOff();
}

void Car::LimitYawAcceleration() {
  if (!FrontOnTarmac() || !OdePhysicsBind()->IsVehicle()) return;
  const float t = PhysicsNow();
  const float step = t - m_fYawCheckTime;
  const float y0 = m_vAngularVelocityDeg.y;
  m_vAngularVelocityDeg = OdePhysicsBind()->GetBodyAngularVelocity(m_hChassisBody) * 57.295776f;
  const float r = step != 0.0f ? (m_vAngularVelocityDeg.y - y0) / step : 0.0f;
  // Until a first stamp exists nothing is limited. With a limit of 1000, a step of 0.01 and a rise
  // from 10 to 40 degrees per second, the rate is 3000 and the spin is set to 10 + 10 = 20.
  if (m_fYawCheckTime != -1.0f && std::fabs(r) > m_fYawAccelLimit) {
    const float limited = r < 0.0f ? y0 - step * m_fYawAccelLimit : y0 + step * m_fYawAccelLimit;
    SetAngularVelocityAbout(GetUpVector(), limited * 0.0174533f);
  }
  m_fYawCheckTime = t;
}

void Car::ApplyYawHelp() {
  Wheel* fl = m_apWheels[0];
  Wheel* fr = m_apWheels[1];
  if (!fl || !fr || !fl->IsGrounded() || !fr->IsGrounded()) return;
  const float k = m_pGearbox && m_pGearbox->IsReverseGear() ? -0.5f : 1.0f;
  const vec3 up = GetUpVector();
  float a = 0.0f;
  // Nearly straight or easing off, the spin is scaled by m_fYawDamping; otherwise a steering term
  // is added to it. In reverse that term has half the size and the opposite sign.
  if (std::fabs(GetSteerInput()) < 0.05f || m_bSteerReversal) {
    a = GetAngularVelocityAbout(up) * m_fYawDamping;
  } else {
    a = GetSteerInput() * Curve1(m_pCurveArcadeTurnSpeed, GetChassisSpeed()) * m_fYawSteerGain * k +
        GetAngularVelocityAbout(up);
  }
  const bool digital = !ShapeLeftSteerInput() && !ShapeRightSteerInput();
  if (m_bYawLimitEnabled && !digital && FrontOnTarmac() && !m_bHandbrake)
    a = std::clamp(a, -m_fYawRateLimit, m_fYawRateLimit);
  SetAngularVelocityAbout(up, a);
}

void Car::UprightHelp() {
  const vec3 up = GetUpVector();
  if (up.y <= 0.0f) return;
  // Blends nine tenths of the current up vector with one tenth of world up: (0.6, 0.8, 0) becomes
  // (0.54, 0.82, 0) before normalising, so repeated calls right the car gradually.
  vec3 target(0.9f * up.x, 0.9f * up.y + 0.1f, 0.9f * up.z);
  target.Normalize();
  FromUpForwardPos(target, GetForwardVector(), GetWorldPosition());
  if (!m_bUprightDamping) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody);
  w.y *= 0.95f;
  bind->SetBodyAngularVelocity(m_hChassisBody, w);
}

void Car::LockWheelJoints() {
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (m_fJointLock < 1.0f) {
    // The lock builds from 0 to 1 over 0.3 seconds, so the joints stiffen gradually.
    m_fJointLock = std::min(1.0f, m_fJointLock + bind->GetStepTime() * 3.3333333f);
  }
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    if (InEditor()) m_fJointLock *= 10.0f;
    const float p = m_fJointLock;
    const int j = m_ahWheelJoint[i];
    // At p 0.5 the stiffness is 0.5 + 1000 = 1000.5. At p 0 these values equal the ones
    // ReleaseWheelJoints writes, so a lock starts without a jump in them.
    const float stiff = 1.0f - p + 2000.0f * p;
    for (int param : {0, 6, 2, 1, 3, 4}) {
      const float value = param == 3 ? (1.0f - p) * 50.0f + 500.0f * p : param == 4 ? -1.0f : stiff;
      bind->SetJointParamValue(param, j, value);
      bind->SetJointParamValue2(param, j, value);
      bind->SetJointParamLimitA(param, j, 0.0f);
      bind->SetJointParamLimitB(param, j, 0.0f);
    }
  }
}

void Car::ReleaseWheelJoints() {
  if (m_fJointLock <= 0.0f) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  for (int i = 0; i < 4; ++i) {
    if (!m_apWheels[i]) continue;
    const int j = m_ahWheelJoint[i];
    for (int param : {0, 6, 2, 1, 3, 4}) {
      const float value = param == 3 ? 50.0f : param == 4 ? -1.0f : 1.0f;
      bind->SetJointParamValue(param, j, value);
      bind->SetJointParamValue2(param, j, value);
      bind->SetJointParamLimitA(param, j, 10.0f);
      bind->SetJointParamLimitB(param, j, 10.0f);
    }
  }
  m_fJointLock = 0.0f;
}

void Car::OnODEPostUpdate() {
  if (!SimulatesPhysics() || InEditor()) return;
  static const int counter = engine::Profiler().RegisterCounter("OnODEPostUpdate/Car::OnODEPostUpdate");
  car_physics::Section section(counter);
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 forward = GetForwardVector();
  const float step = car_physics::kLoadChangeRate * car_physics::kLoadDivisor;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    vec3 force = m_avSuspensionQuery[i];
    bind->GetWheelSuspensionForce(i, force, 0);
    const float d = Dot(force, wheel->m_vContactNormal);
    s_vLastSuspensionDebug = wheel->m_vContactNormal * (d * 0.0003f);
    const vec3 at = bind->GetBodyPosition(m_ahWheelBody[i]);
    OdeManagerBind()->DrawDebugLine(at, at + s_vLastSuspensionDebug, car_physics::kMagenta, 1.0f);
    m_afWheelBodyForwardSpeed[i] = Dot(forward, bind->GetBodyLinearVelocity(m_ahWheelBody[i]));
    const float target = std::clamp(d, car_physics::kMinWheelLoad, car_physics::kMaxWheelLoad);
    // A load of 500000 with a target of 900000 becomes 510000, which keeps a hard landing from
    // raising the grip at once.
    m_afWheelLoad[i] += std::clamp(target - m_afWheelLoad[i], -step, step);
  }
}
