// What the race car adds to the car's physics step: the air speed cap after
// a ground boost, forced steering, difficult surfaces, the tyre forces, the
// air control while it flies, lying on its back, accelerator zones, and the
// engine drive of the post-update.

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/CarAccelerator.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_step {
// Body velocities are in centimetres per second: 100 km/h is about 2778.
constexpr float kKmhToCms = 27.777779f;
constexpr float kDegreesPerRadian = 57.295776f;
// Replaces a step longer than one second, so a stall does not reach the physics as one huge step.
constexpr float kStallStep = 0.02f;
// Lying on the back counts whole physics steps, whatever their length.
constexpr float kUpsideDownStep = 0.02f;
// At 0.02 for each step this is reached after 150 steps in a row.
constexpr float kUpsideDownLimit = 3.0f;
constexpr float kSettleTime = 0.2f;
// The bit the engine's control code knows a quad's wheel by.
constexpr uint32_t kWheelMarkFlag = 0x8000;
// std::pow gives NaN for a negative base with a fractional exponent, so the magnitude is raised
// and the sign put back: SignedPow(-4, 0.5) is -2.
float SignedPow(float x, float e) { return x < 0.0f ? -std::pow(-x, e) : std::pow(x, e); }
}  // namespace race_car_step

// The owner's machine drives this car's wheels; here they meet only what the
// car's own mask lets through, and never as the engine's quad wheels.
void RaceCar::MaskReplicaWheelCollisions() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  for (int i = 0; i < 4; ++i) {
    const int geom = bind->GetWheelGeom(i);
    if (geom < 0) continue;
    // Bits are only taken away: flags 0x8005 with a mask of 0x8001 leave 0x0001. Running it again
    // on the result changes nothing.
    bind->SetGeomCollideFlags(geom, bind->GetGeomCollideFlags(geom) & bind->GetCollideMask() & ~race_car_step::kWheelMarkFlag);
  }
}

// Only stores the request; ApplyForcedSteering acts on it in the next simulated step. A positive
// amount steers left, a negative one right.
void RaceCar::ForceSteering(float time, float amount) {
  m_ForcedSteerTime = time;
  m_ForcedSteerAmount = amount;
}

// A car simulated elsewhere gets its surfaces, wheel masks and the base step, nothing more. For
// the others the corrections to speed and steering come before the base step, and the choice
// between air and ground after the contacts are updated, because it depends on them.
void RaceCar::OnODEPreStep(float dt) {
  if (!SimulatesPhysics()) {
    if (IsInPlay()) UpdateWheelSurfaces();
    // Masked before SaveWheelCollideFlags, so that call finds the reduced flags and not the full
    // ones.
    MaskReplicaWheelCollisions();
    SaveWheelCollideFlags();
    Car::OnODEPreStep(dt);
    return;
  }
  // Before this step moves anything, while the contacts of the last one
  // still say who landed on whom.
  CheckTakedown();
  ApplyAirSpeedCap();
  ApplyForcedSteering();
  if (dt > 1.0f) dt = race_car_step::kStallStep;
  if (m_PhysicsHeld) {
    // A held car gets fixed controls and skips the base step and all that follows, so its flight
    // and upside-down times stand still.
    if (HasPhysicsBind()) OdePhysicsBind()->SetBuiltInControls(0.0f, m_HeldControlB, m_HeldControlA, 1.0f);
    return;
  }
  if (IsInPlay()) UpdateWheelSurfaces();
  if (IsInPlay()) UpdateDifficultSurfaces(dt);
  Car::OnODEPreStep(dt);
  UpdateUpsideDown();
  // Settled means 0.2 seconds of physics time without a contact; a shorter gap between two bumps
  // does not count as flying.
  if (HasPhysicsBind() &&
      static_cast<float>(OdeManagerBind()->GetPhysicsTime()) - m_LastContactTime > race_car_step::kSettleTime) {
    m_ContactSettled = true;
  }
  UpdateWheelContacts(dt);
  // On the ground with flight time left over marks the landing step. It has to come before the
  // branch below clears m_FlightTime, which also keeps the rumble to one per landing.
  if (!m_bAirborne && m_FlightTime > 0.5f && IsLocalPlayerCar()) {
    if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
      feedback->PlayLandingRumble(15.0f);
    }
  }
  if (m_bAirborne && m_ContactSettled && !IsDead()) {
    m_FlightTime += dt;
    OnAirborneStepStart();
    UpdateAirControl(dt);
    OnAirborneStepMiddle();
    OnAirborneStepEnd();
  } else {
    // Kept only when there was a flight, so the ground steps that follow do not overwrite the last
    // flight time with zero.
    if (m_FlightTime > 0.0f) m_LastFlightTime = m_FlightTime;
    m_FlightTime = 0.0f;
    if (!IsDead()) OnGroundedStep();
    UpdateBodyAngles();
  }
  OnAfterContactStep();
  if (!IsDead()) ApplyGroundAdhesion();
  // Only the car the HUD shows needs to know what covers it.
  const GameModeKelvo* mode = GetRaceMode();
  if (mode && mode->IsViewedRacer(this) && mode->GetHUDManager()) UpdateCoverTest();
  ApplyAccelerator();
  if (!IsDead()) OnPreStepEnd();
}

// A boost on the ground must not fling the player's car over the track.
void RaceCar::ApplyAirSpeedCap() {
  if (IsDead() || !IsLocalPlayerCar() || !IsSteeringInvertible()) return;
  // The accelerator timer has to have run out below zero: a push from an accelerator zone sets it
  // to 3, and the cap must not eat that push.
  if (!(m_GroundBoostTimer > 0.0f) || !(m_AcceleratorTimer < 0.0f) || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float cap = m_AirSpeedCapKmh * race_car_step::kKmhToCms;
  const float speed = v.Length();
  if (!(speed > cap)) return;
  // Takes off a share of the excess per step: a cap of 5000, a speed of 6000 and a rate of 0.1
  // give 5900. The max keeps a large rate from slowing the car below the cap.
  const float slowed = std::max(cap, speed - (speed - cap) * m_AirSpeedCapRate);
  v.Normalize();
  bind->SetBodyLinearVelocity(m_hChassisBody, v * slowed);
}

void RaceCar::ApplyForcedSteering() {
  // Catches the one step in which the timer goes from positive to negative, since the previous
  // value is refreshed at the end of each call.
  if (m_ForcedSteerTimePrev > 0.0f && m_ForcedSteerTime < 0.0f) {
    // The forced steering is over: the rider's own steering takes over again.
    if (m_InputSteerLeft > 0.0f) {
      OnInputAction(4, m_InputSteerLeft);
    } else {
      // Sent even when the right input is zero, so a rider who is not steering gets the forced
      // deflection replaced by none.
      OnInputAction(5, m_InputSteerRight);
    }
  }
  if (m_ForcedSteerTime > 0.0f) {
    const float amount = std::fabs(m_ForcedSteerAmount);
    if (m_ForcedSteerAmount > 0.0f) {
      SteerLeft(amount);
    } else {
      SteerRight(amount);
    }
  }
  m_ForcedSteerTimePrev = m_ForcedSteerTime;
}

void RaceCar::UpdateUpsideDown() {
  // Once the contact has settled the car is really flying, so turning over in a jump does not add
  // to the time. One step the right way up starts the count again.
  const bool upsideDown = m_bAirborne && !m_ContactSettled && GetUpVector().y < 0.0f;
  if (!upsideDown) {
    m_UpsideDownTime = 0.0f;
    return;
  }
  m_UpsideDownTime += race_car_step::kUpsideDownStep;
  // Adding 0.02 over and over in floats can end just under 3; the small tolerance keeps that from
  // costing an extra step.
  if (m_UpsideDownTime + 1e-4f < race_car_step::kUpsideDownLimit) return;
  m_UpsideDownTime = 0.0f;
  Respawn(race_mode::kRespawnDamage, false, false);
  CreditTakedown();
}

void RaceCar::ApplyAccelerator() {
  // The level's accelerator zones push through their own objects; with none
  // near, the car gets no push.
  m_AcceleratorAccel = CarAccelerator::ComputeAcceleration(
      GetWorldPosition(), HasPhysicsBind() ? OdePhysicsBind()->GetBodyVelocity(m_hChassisBody) : vec3(0.0f, 0.0f, 0.0f),
      IsAI());
  const vec3 a = m_AcceleratorAccel;
  // The squared length exceeds 1 exactly when the length does. The 3 seconds set here hold off
  // ApplyAirSpeedCap.
  if (Dot(a, a) > 1.0f) m_AcceleratorTimer = 3.0f;
  if (HasPhysicsBind() && Dot(a, a) > 0.0f) {
    // Multiplied by the mass, so light and heavy cars gain the same speed from a zone.
    OdePhysicsBind()->AddBodyForce(m_hChassisBody, a * OdePhysicsBind()->GetBodyMass(m_hChassisBody));
  }
}

// ---- tyre forces ----

void RaceCar::UpdateWheels() {
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const mtx43 body = bind->GetBodyTransform(m_hChassisBody);
  const vec3 left = body.GetRow(0), up = body.GetRow(1), forward = body.GetRow(2);
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float chassisMass = bind->GetBodyMass(m_hChassisBody);
  const bool quad = m_VehicleType == EOffroadVehicleType_QUAD;
  int touching = 0;
  for (Wheel* wheel : m_apWheels) touching += wheel && wheel->m_bContactFlag ? 1 : 0;
  m_fAverageSlipSpeed = 0.0f;
  for (int i = 0; i < 4; ++i) {
    Wheel* wheel = m_apWheels[i];
    if (!wheel) continue;
    vec3 force;
    if (wheel->m_bContactFlag) {
      // A wheel without a usable heading falls back to the chassis direction; normalising a
      // near-zero vector would give nonsense.
      const vec3 dir = wheel->m_vHeading.Length() > 1e-6f ? wheel->m_vHeading : forward;
      vec3 side = Cross(up, dir);
      if (side.Length() > 1e-6f) side.Normalize();
      m_fAverageSlipSpeed += v.Length();
      const float w = wheel->GetRollingSpeed();
      // Positive when the wheel turns faster than the ground passes: rolling at 1200 over ground
      // at 1000 gives 200 and drives the car, while a locked wheel gives -1000 and brakes it.
      const float sL = w - Dot(v, dir);
      const float sT = -Dot(v, side);
      wheel->m_fLongSlipSpeed = sL;
      wheel->m_fLatSlipSpeed = sT;
      // The exponent below 1 lets grip grow more slowly than slip: a slip of 100 gives about 17.6,
      // a slip of 200 only about 28.6.
      const float fT = race_car_step::SignedPow(sT, 0.7f) * 0.7f;
      float fL = race_car_step::SignedPow(sL, 0.7f) * 1.5f;
      // Without the brake a wheel turning too slowly must not hold the car back, so it coasts
      // freely off the throttle.
      if (GetBrake() < 0.1f && fL < 0.0f) fL = 0.0f;
      m_LatSlipSmooth = 0.9f * m_LatSlipSmooth + 0.0002f * std::fabs(fT);
      const vec3 n = wheel->m_vContactNormal;
      force = dir * fL + side * fT;
      // First the part along the contact normal is removed, then the downforce is added along it.
      // The other way round the projection would wipe out the downforce.
      force -= n * Dot(force, n);
      force -= n * m_fDownForce;
      wheel->SetForceVector(force);
      // Each wheel carries its own mass and a quarter of the chassis: a wheel of 10 under a
      // chassis of 200 counts as 60.
      float m = bind->GetBodyMass(wheel->GetBody()) + 0.25f * chassisMass;
      const vec3 slide = quad ? forward * std::fabs(Dot(v, left)) : vec3();
      bind->AddBodyForce(wheel->GetBody(), slide * (m * m_SlideDriveGain));
      if (touching > 2) {
        if (quad) m *= i < 2 ? 1.05f : 0.95f;
        // Climbing help fades with speed: the full 1100 up to a chassis speed of 2000, 550 at 4000
        // and nothing at 6000.
        const float g = std::max(0.0f, (GetChassisSpeed() * 0.01f - 20.0f) * 0.025f);
        const float climb = (1.0f - g) * 1100.0f;
        // Level or nose-down gives no lift, and the max also keeps the square root away from
        // negative numbers. Braking turns the sign round.
        const float lift = m * std::sqrt(std::max(forward.y, 0.0f)) * (GetThrottle() - GetBrake()) * climb;
        bind->AddBodyForce(wheel->GetBody(), vec3(0.0f, lift, 0.0f));
      }
    } else {
      // Written for a wheel in the air too, so the force from its last contact does not linger.
      wheel->SetForceVector(force);
    }
    // The car's force step only pushes wheels whose averaged force is set.
    AccumulateWheelForce(i, wheel->GetForce());
  }
  if (m_iWheelsContactFlag > 0) m_fAverageSlipSpeed /= static_cast<float>(m_iWheelsContactFlag);
  if (m_bApplyForces) return;
  // Without the car's own force step the wheels are pushed along directly.
  for (Wheel* wheel : m_apWheels) {
    if (!wheel) continue;
    const float m = bind->GetBodyMass(wheel->GetBody()) + 0.25f * chassisMass;
    const vec3 f(forward.x - 0.5f * m_DriveSkew * left.x, 0.0f, forward.z - 0.5f * m_DriveSkew * left.z);
    bind->AddBodyForce(wheel->GetBody(), f * (m * 1000.0f * (GetThrottle() - GetBrake())));
  }
}

// ---- air control ----

float RaceCar::GetAirPitchFactor() {
  const float l = GetLeanInput();
  // Leaning this way is strongest just after take-off: a base of 5 is down to 3 after 0.2 seconds
  // and rests at 0.9 from 0.41 seconds on.
  if (l > 0.0f) return std::max(m_AirLeanDecayBase - m_FlightTime * 10.0f, 0.9f);
  // The bracket is 1 in level flight, 1 plus the gain with the nose straight down and 1 minus the
  // gain with it straight up.
  return std::pow(m_AirGravityPitchBase, 2.5f) * (Dot(GetForwardVector(), vec3(0.0f, -1.0f, 0.0f)) * m_AirNoseDownGain + 1.0f);
}

void RaceCar::UpdateAirControl(float dt) {
  (void)dt;
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const float s = GetSteerInput();
  const float l = GetLeanInput();
  // Control grows from nothing to full over the first third of a second of flight.
  const float ta = std::min(3.0f * m_FlightTime, 1.0f);
  mtx43 turn;
  turn.SetRotationY(-s);
  // Steering bends the flight path itself: the velocity is rotated, so its direction changes and
  // its length does not.
  bind->SetBodyLinearVelocity(m_hChassisBody, turn.TransformPoint(bind->GetBodyLinearVelocity(m_hChassisBody)));
  const float y = bind->GetBodyTurnRate(m_hChassisBody).y;
  // Steering against the turn rolls thirty times harder than with it.
  const float r = (y > 0.0f && s < 0.0f) || (y <= 0.0f && s > 0.0f) ? s * 0.15f : s * 0.005f;
  m_AirYawRate -= s * m_AirTurnRate * ta * 0.0825f;
  m_AirPitchRate += l * m_AirLeanGain * (GetAirPitchFactor() * m_AirPitchFactorGain + 1.0f) * ta * 0.2f;
  const vec3 v = bind->GetBodyVelocity(m_hChassisBody);
  const float d = Dot(GetForwardVector(), Cross(GetLeftVector(), v));
  m_AirRollStep = 1.0f;
  // Damping after the input makes the rate level off: a steady contribution of a per step settles
  // at 9a, and without input a tenth is lost each step.
  m_AirYawRate *= 0.9f;
  // The correcting term works fully without lean input and vanishes at full lean, so it does not
  // fight the rider.
  m_AirPitchRate = (m_AirPitchRate - ta * (1.0f - std::fabs(l)) * d * 0.000008f) * 0.9f;
  // Angles are read afresh from the body before this step's rates are added, so the additions do
  // not pile up over the flight.
  UpdateBodyAngles();
  m_BodyPitchDeg += m_AirPitchRate;
  m_BodyHeadingDeg += m_AirYawRate;
  m_AirRollSum += m_AirRollStep;
  const vec3 spin = VectorLocalToWorld(vec3(m_AirPitchRate, m_AirYawRate, r));
  bind->SetBodyAngularVelocity(m_hChassisBody, bind->GetBodyAngularVelocity(m_hChassisBody) + spin);
}

void RaceCar::UpdateBodyAngles() {
  const vec3 f = GetForwardVector();
  // Rounding can push the component past 1, where asin gives NaN, hence the clamp. Nose up is
  // negative: a y of 0.5 gives -30 degrees.
  m_BodyPitchDeg = -std::asin(std::clamp(f.y, -0.9999f, 0.9999f)) * race_car_step::kDegreesPerRadian;
  const float h = std::sqrt(f.x * f.x + f.z * f.z);
  // Pointing straight up or down has no heading, and the division below would be by almost zero.
  if (h < 0.0001f) {
    m_BodyHeadingDeg = 0.0f;
    return;
  }
  m_BodyHeadingDeg = std::acos(std::clamp(f.z / h, -0.9999f, 0.9999f)) * race_car_step::kDegreesPerRadian;
  // acos only covers 0 to 180 degrees, so the sign comes from x: facing along negative x gives
  // -90.
  if (f.x < 0.0f) m_BodyHeadingDeg = -m_BodyHeadingDeg;
}

void RaceCar::DampYawWhenStraight() {
  if (GetSteerInput() != 0.0f || !m_ContactSettled || CountWheelsOnGround() < 4 || IsAI() || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const mtx43 body = bind->GetBodyTransform(m_hChassisBody);
  const vec3 w = bind->GetBodyAngularVelocity(m_hChassisBody);
  const vec3 x = body.GetRow(0), z = body.GetRow(2);
  // Rebuilt from the parts about the car's left and forward axes, which drops the spin about its
  // up axis and leaves pitch and roll alone.
  bind->SetBodyAngularVelocity(m_hChassisBody, x * Dot(w, x) + z * Dot(w, z));
}

// ---- post-update ----

void RaceCar::OnODEPostUpdate() {
  CarWithSounds::OnODEPostUpdate();
  if (!SimulatesPhysics()) return;
  m_ModeMarkPrev = m_ModeMark;
  m_ModeMark = false;
  if (m_ImpactPending) UpdateImpactIntensity();
  ApplyEngineDrive();
  UpdateNitroGauge();
  CheckBoostManiac();
  // Rises from 0 to 1 in 17 steps of boost and takes 34 steps to fade again.
  m_ThrottleGlow = std::clamp(m_ThrottleGlow + (IsNitroActive() ? 0.06f : -0.03f), 0.0f, 1.0f);
  m_SpeedKmhDirty = true;
}

void RaceCar::ApplyEngineDrive() {
  const float x = m_DriveInput;
  if (IsDead()) {
    Accelerate(x, false);
    if (m_pEngine) m_pEngine->SetPower(0.0f);
  } else if (IsNitroActive() && x > 0.05f) {
    if (m_pEngine) m_pEngine->SetPower(Power);
    Accelerate(x, false);
    // From fourth gear on, boost raises the engine's limit. After it the branch below needs 150
    // steps to come back from 9000 to 7500.
    if (m_pEngine && m_pGearbox && m_pGearbox->GetCurrentGear() >= 4) m_pEngine->SetMaxRPM(9000.0f);
  } else {
    if (m_pEngine) m_pEngine->SetPower(Power);
    Accelerate(x, false);
    // After a boost the limit sinks back by 10 a step.
    if (m_pEngine && m_pEngine->GetMaxRPM() > 7500.0f) m_pEngine->SetMaxRPM(std::max(m_pEngine->GetMaxRPM() - 10.0f, 7500.0f));
  }
  OnDriveApplied(0);
}

void RaceCar::UpdateImpactIntensity() {
  if (!HasPhysicsBind()) return;
  const vec3 p = PointLocalToWorld(m_ImpactPoint);
  const vec3 d = OdePhysicsBind()->GetBodyPointVelocity(m_hChassisBody, p) - m_ImpactVelocity;
  // 0.036 turns centimetres per second into km/h, and a share of the previous value is carried
  // over: a change of 1000 with a decay of 0.5 and an old value of 20 gives 46.
  float value = d.Length() * 0.036f + m_ImpactDecay * m_ImpactValue;
  // Stored before the soft scaling, so the next impact carries over the full value.
  m_ImpactValue = value;
  if (m_ImpactSoft && value < 20.0f) value *= m_SoftImpactScale;
  OnImpactIntensity(p, value);
  m_ImpactPending = false;
}

void RaceCar::SetupSuspensionJoints() {
  static constexpr int kGroups[] = {0, 6, 2, 1, 3, 4};
  for (int joint : m_ahWheelJoint) {
    for (int group : kGroups) SetupJointGroup(group, joint, 0.0f, 0.0f);
  }
}

void RaceCar::SetupJointGroup(int group, int joint, float x, float value) {
  (void)value;
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // A negative x only enables the parameter. SetupSuspensionJoints passes 0 and so takes the path
  // below, which disables it and writes the fixed settings.
  if (x < 0.0f) {
    bind->SetJointParamEnabled(group, joint, 1);
    return;
  }
  bind->SetJointParamEnabled(group, joint, 0);
  bind->SetJointParamMode(group, joint, 408);
  bind->SetJointParamValue(group, joint, 0.0f);
  bind->SetJointParamLimitA(group, joint, 1e7f);
  bind->SetJointParamLimitB(group, joint, 1e7f);
  // These are the solver's usual pair: the share of joint error corrected per step, and a tiny
  // softness that keeps the joint stable.
  bind->SetJointParamErp(group, joint, 0.35f);
  bind->SetJointParamCfm(group, joint, 0.00001f);
}

// ---- contacts with other racers ----

void RaceCar::OnHitByRacer(RaceCar* other, int contact, vec3* point, float strength) {
  (void)contact;
  if (!SimulatesPhysics() || other == this) return;
  m_HitFlag = true;
  m_LastHitter = other;
  // Taken from the physics clock, the same one CreditTakedown compares against.
  m_HitTime = static_cast<float>(OdeManagerBind()->GetPhysicsTime());
  if (IsLocalPlayerCar()) {
    if (auto* feedback = dynamic_cast<KelvoForceFeedbackManager*>(GetForceFeedbackManager())) {
      feedback->PlayImpactRumble(strength * 0.036f * 0.1f);
    }
  }
  // A rider the player rams may push the player's steering aside.
  if (point && other && other->IsLocalPlayerCar() && !IsAI() && HasPhysicsBind() && other->HasPhysicsBind()) {
    const vec3 closing = other->OdePhysicsBind()->GetBodyVelocity(other->m_hChassisBody) -
                         OdePhysicsBind()->GetBodyVelocity(m_hChassisBody);
    OnHitByPlayer(other, *point - GetWorldPosition(), closing);
  }
}

void RaceCar::CreditTakedown() {
  if (!m_LastHitter) return;
  if (!(static_cast<float>(OdeManagerBind()->GetPhysicsTime()) - m_HitTime < m_TakedownWindow)) return;
  const GameModeKelvo* mode = GetRaceMode();
  // The hitter is called only while the mode still lists it as a racer; one that has left the race
  // gets no credit.
  if (!mode || !mode->HasRacer(m_LastHitter)) return;
  m_LastHitter->OnTakedownDone(this, 0);
  OnTakenDown(m_LastHitter, 0);
  // Moves the hit far into the past, so once the physics clock is beyond the window the same hit
  // is not credited twice.
  m_HitTime = 0.0f;
}
