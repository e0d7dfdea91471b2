// The cannon controller's fire: bursts and their pause, the scatter, the
// tracer rounds, the drum's reload, the heat, and the automatic mode's target
// choice.
#include <algorithm>
#include <cmath>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonMath.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"

// The timer calls find a pending call by these method objects, so a call has to be cancelled with
// the same object it was scheduled with.
extern const CRTTIVoidMethod g_CannonAdjustOrientation;
extern const CRTTIVoidMethod g_CannonAdjustPosition;
extern const CRTTIVoidMethod g_CannonStartFireModeAuto;
extern const CRTTIVoidMethod g_CannonStopDelayedFire;
extern const CRTTIVoidMethod g_CannonReloaded;
extern const CRTTIVoidMethod g_CannonGetAllTargets;
extern const CRTTIVoidMethod g_CannonRecalculateTargets;
extern const CRTTIVoidMethod g_CannonUpdateOverheat;
extern const CRTTIVoidMethod g_WeaponOldFireModeAutoMethod;
extern const CRTTIVoidMethod g_WeaponOldDelayedStartFireMethod;

namespace cannon_fire {
constexpr float kReadyShare = 0.75f;
constexpr float kDrumStep = 180.0f / 7.0f;
constexpr float kReloadExtra = 0.6f;
constexpr float kMaxHeat = 1.0f;
constexpr uint32_t kCannonTraceFlag = 8;
constexpr uint32_t kSightMask = 255;
// Lies above the highest score of 1, so the first visible target in the cone beats it whatever its
// own score.
constexpr float kStartScore = 2.0f;
}  // namespace cannon_fire

// ---- fire parameters ----

void CannonController::SetFireParams(int shots, float rate, float longDelay, float range, float damage) {
  // Exactly -1 leaves a value as it was, so a caller can change one parameter alone: -1, 600, -1,
  // -1, 10 sets the rate and the damage and keeps the rest.
  if (shots != -1) m_iShotsPerBurst = shots;
  if (rate != -1.0f) SetRateOfFire(rate);
  if (longDelay != -1.0f) m_LongDelay = longDelay;
  if (range != -1.0f) m_fRange = range;
  if (damage != -1.0f) {
    m_fDamage = damage;
    // The minimum follows the damage, so both ends of the range hold the same number.
    m_MinDamage = damage;
  }
}

void CannonController::SetRateOfFire(float shotsPerMinute) {
  m_fShotsPerMinute = shotsPerMinute;
  // 600 rounds a minute give a period of 0.1 seconds. Zero or a negative rate gives 0 instead of a
  // division by zero.
  m_FirePeriod = shotsPerMinute > 0.0f ? 60.0f / shotsPerMinute : 0.0f;
}

// The time is kept in the cannon, not here; with no cannon it reads as 0 and the setter drops the
// value.
float CannonController::GetProlongedFireTime() const { return m_Cannon ? m_Cannon->fProlongedFireTime : 0.0f; }
void CannonController::SetProlongedFireTime(float seconds) {
  if (m_Cannon) m_Cannon->fProlongedFireTime = seconds;
}

float CannonController::GetDamageAtDistance(const WpnAttackFire* attack, float distance) const {
  // Controller kind 1 gets the bullet weapon's own calculation; any other holder, or none, gets
  // the flat m_fDamage whatever the distance. GetAttackRange splits the same way.
  if (controller && controller->GetWeaponControllerKind() == 1) return WeaponBullet::GetDamageAtDistance(attack, distance);
  return m_fDamage;
}

float CannonController::GetAttackRange(const WpnAttackFire* attack) const {
  if (controller && controller->GetWeaponControllerKind() == 1) return WeaponBullet::GetAttackRange(attack);
  return m_fRange;
}

CRTTI* CannonController::GetDefaultAttackClass(int kind, int index) const {
  return kind == 0 && index == kGatlingAttackIndex ? engine::rtti::FindClassByName("WpnAttackGatlingFire") : nullptr;
}

// ---- the trigger ----

// Ready a quarter of a period early: a gatling's rounds follow each other at
// the rate the frames allow.
int CannonController::GetFireState() const {
  // Ammunition is tested first, so an empty gun reports empty even while it would still be
  // cooling.
  if (nAmmo <= 0) return kFireEmpty;
  const float since = static_cast<float>(GetTime()) - m_LastShotTime;
  // With a period of 0.1 seconds the gun is ready 0.075 seconds after its last shot. Without this
  // margin a timer tick arriving slightly early would be turned away and the round would wait a
  // whole period more.
  return since >= GetFirePeriod() * cannon_fire::kReadyShare ? kFireReady : kFireCooling;
}

void CannonController::StartFire(int mode) {
  if (nAmmo <= 0) {
    // The request is not remembered: once the drum is full again, someone has to call StartFire
    // anew.
    StartReload();
    return;
  }
  if (m_Reloading) return;
  if (m_Cannon) m_Cannon->StartBarrelSpin(mode);
  StartFireIfAllowed(mode);
  m_FireInput = true;
}

void CannonController::StartAltFire(int mode) {
  // The qualified call ends the base weapon's firing alone. The virtual StopFire would also stop
  // the barrel spin that StartFire has just begun.
  WeaponOld::StopFire();
  m_FireMode = mode;
  m_ShotsInBurst = 0;
  m_Firing = true;
  // Modes other than automatic ask for one round at most and start no repeating timer.
  if (mode != WeaponOld::kModeAutomatic) {
    if (GetFireState() == kFireReady) RequestShot();
    return;
  }
  // The first check happens now and the timer starts one period later, so pulling the trigger has
  // no added delay.
  FireModeAuto();
  CallMethodEvery(&g_WeaponOldFireModeAutoMethod, GetFirePeriod(), GetFirePeriod());
}

void CannonController::StopFire() {
  WeaponOld::StopFire();
  m_FireInput = false;
  m_FireInputBefore = false;
  if (m_Cannon) m_Cannon->StopBarrelSpin();
}

void CannonController::ResetFire() {
  WeaponOld::ResetFire();
  // A start still waiting in the base weapon's timer would otherwise bring the fire back after the
  // reset.
  DisableCallMethod(&g_WeaponOldDelayedStartFireMethod);
}

void CannonController::FireModeAuto() {
  // A tick that arrives after the mode has changed does nothing.
  if (m_FireMode != WeaponOld::kModeAutomatic) return;
  if (nAmmo <= 0) {
    StartReload();
    return;
  }
  // A burst size of zero or less switches the pause off and the gun fires on until it is empty.
  if (m_iShotsPerBurst > 0 && m_ShotsInBurst >= m_iShotsPerBurst) {
    // The burst's pause: the next round waits the long delay from here.
    m_LastShotTime += m_LongDelay - GetFirePeriod();
    // The shift puts the last shot in the future. With a period of 0.1, a long delay of 2 and a
    // last shot at 10.0, the stamp becomes 11.9 and the gun is ready again at 11.975.
    m_ShotsInBurst = 0;
    return;
  }
  if (GetFireState() == kFireReady) RequestShot();
}

void CannonController::Shoot() {
  FireAt(GetShotDirection());
  NotifyHolder(kEventShot);
  ++m_ShotsInBurst;
}

void CannonController::DrawRandomOffsets() {
  const float spread = m_AimValueH;
  // At a spread of 5 the widest draw gives atan(0.05), about 2.9 degrees. The deflection is drawn
  // before the roll, and swapping the two would change the scatter that a given random stream
  // produces.
  m_SpreadDeflection = std::atan(spread * m_Random.Float(1.0f) * 0.01f) / cannon_math::kDegrees;
  m_SpreadRoll = m_Random.Float(360.0f);
}

vec3 CannonController::GetSpreadDirection() {
  DrawRandomOffsets();
  const vec3 barrel = GetBarrelAxis();
  // Horizontal and at right angles to the barrel. It shrinks to nothing when the barrel points
  // straight up or down, so the X axis takes its place before the vector is normalised.
  vec3 side(-barrel.z, 0.0f, barrel.x);
  if (Dot(side, side) < 1e-6f) side = vec3(1.0f, 0.0f, 0.0f);
  // Tilts the direction off the barrel first; the roll that follows then carries it round the
  // barrel, so rounds spread in a cone and not along one line.
  const vec3 deflected = cannon_math::Rotate(barrel, cannon_math::Unit(side), m_SpreadDeflection);
  return cannon_math::Unit(cannon_math::Rotate(deflected, barrel, m_SpreadRoll));
}

vec3 CannonController::GetShotDirection() { return GetSpreadDirection(); }

void CannonController::FireAt(const vec3& direction) {
  const vec3 origin = GetMuzzlePosition();
  const vec3 along = cannon_math::Unit(direction);
  // A refused shot leaves before the time stamp, the total and the heat are touched, so none of
  // them counts it.
  if (m_Cannon && !m_Cannon->FireNetShot(origin, along)) return;
  m_LastShotTime = static_cast<float>(GetTime());
  ++m_ShotsTotal;
  AddHeat();
  // The gun's own collisions stay out of its rounds' way.
  const bool traced = m_Cannon && m_Cannon->IsFlagSet(cannon_fire::kCannonTraceFlag);
  // Cleared only if it was set, and put back after the launch. An early return added between the
  // two would leave the gun without the flag.
  if (traced) m_Cannon->ClearFlag(cannon_fire::kCannonTraceFlag);
  auto* attack = dynamic_cast<WpnAttackFire*>(GetAttack(false, kGatlingAttackIndex));
  if (attack) {
    PlayMuzzleEffects(attack->GetFireFX());
    LaunchProjectile(attack, origin, along, origin, along, false);
  } else {
    // Without the gatling attack the round goes out as a plain shot, and no muzzle effects are
    // played here.
    FireShot(origin, along);
  }
  if (traced) m_Cannon->SetFlag(cannon_fire::kCannonTraceFlag);
  if (!m_NoShotSound && !m_sShotSound.empty())
    AttachSound((m_sShotSound + ".wav").c_str(), false, 1.0f, m_fShotSoundDistance, vec3(), 1.0f, 0);
}

// ---- reload and heat ----

void CannonController::StartReload() {
  // With reloading switched off the drum fills at once: no pause, sound or timer, and the trigger
  // stays as it was.
  if (m_Cannon && m_Cannon->m_ReloadingOff) {
    Reloaded();
    return;
  }
  // Repeated requests during a reload are ignored, so they neither restart the wait nor play the
  // sound again.
  if (m_Reloading) return;
  if (m_Cannon && m_Elements[kDrum] >= 0) {
    SetMorphTimeOfRootElement(m_Cannon, m_ReloadDrumTime);
    m_Cannon->RotateElement(m_Elements[kDrum], vec3(1.0f, 0.0f, 0.0f), cannon_fire::kDrumStep);
  }
  StopFire();
  m_Reloading = true;
  // With the default reload time the gun is back after 0.5 + 0.6 = 1.1 seconds.
  CallMethodIn(&g_CannonReloaded, m_ReloadTime + cannon_fire::kReloadExtra);
  // The sound comes from the muzzle object if there is one, otherwise from the controller itself.
  IControlObject* on = m_MuzzleObject ? static_cast<IControlObject*>(m_MuzzleObject) : static_cast<IControlObject*>(this);
  on->AttachSound("Data/Sounds/Weapon/Gatling/Gatling_reload.wav", false, 1.0f, 2000.0f, vec3(), 1.0f, 0);
  if (controller) controller->OnWeaponAttack(2, 0);
}

void CannonController::Reloaded() {
  nAmmo = m_iCapacity;
  m_Reloading = false;
}

// Each round warms the barrels; they cool between bursts.
void CannonController::AddHeat() {
  // Read before the heat is added, so just the round that ends the cold state starts the cooling
  // timer and later rounds don't stack a second one.
  const bool cold = m_Heat <= 0.0f;
  m_Heat = std::min(cannon_fire::kMaxHeat, m_Heat + m_HeatStart);
  StartOverheatEffects();
  if (cold) CallMethodEvery(&g_CannonUpdateOverheat, 0.1f, 0.1f);
}

void CannonController::UpdateOverheat() {
  // The 0.1 is the timer's interval from AddHeat and has to change with it. By default each tick
  // removes 0.015, so full heat fades in 67 ticks, about 6.7 seconds.
  m_Heat -= 0.1f * m_HeatCooling;
  if (m_Heat <= 0.0f) {
    m_Heat = 0.0f;
    DisableCallMethod(&g_CannonUpdateOverheat);
    StopOverheatEffects();
  }
}

void CannonController::StartOverheatEffects() {
  if (m_EffectIds[4] == 0) m_EffectIds[4] = 1;
}

void CannonController::StopOverheatEffects() { m_EffectIds[4] = 0; }

// ---- death ----

void CannonController::Die() {
  // This also ends the cooling timer, which normally clears the overheat effect, so the effect is
  // stopped by hand below.
  DisableCallMethods();
  ResetFire();
  StopOverheatEffects();
  m_Enabled = false;
}

// ---- automatic mode ----

void CannonController::EnterAutomaticMode() {
  StartAdjustOrientation();
  // The list has to be filled before a target is chosen from it. Both calls also schedule their
  // own next run, which keeps the search going from here.
  GetAllTargets();
  RecalculateTargets();
  if (!m_Enabled) StopDelayedFire();
  SetBlastEffect("aishotblast");
  SetSmokeEffects("aishotsmoke");
  // Higher difficulty means tighter fire: 2 is at most about 1.1 degrees off the barrel, 5 about
  // 2.9.
  const float spread = g_Difficulty >= 2 ? 2.0f : (g_Difficulty == 1 ? 3.5f : 5.0f);
  SetAimValues(spread, 0.0f);
  if (m_Operator) m_Operator->OnGatlingHookA(this, static_cast<int>(-m_Yaw));
}

// One pending stop at a time: the aim step asks for it twenty times a second.
void CannonController::ScheduleStopFire() {
  if (m_StopPending) return;
  m_StopPending = true;
  // The gun keeps firing for the prolonged time after losing its target. The wait counts from the
  // first request, since repeats return above and don't extend it.
  CallMethodIn(&g_CannonStopDelayedFire, GetProlongedFireTime());
}

void CannonController::ScheduleFire() {
  // A stop still pending from an earlier loss of the target would cut off the fire that is about
  // to start.
  DisableCallMethod(&g_CannonStopDelayedFire);
  m_StopPending = false;
  CallMethodIn(&g_CannonStartFireModeAuto, m_ShootVisibleDelay);
}

void CannonController::StartFireModeAuto() { StartFire(WeaponOld::kModeAutomatic); }

void CannonController::StopDelayedFire() {
  DisableCallMethod(&g_CannonStopDelayedFire);
  m_StopPending = false;
  StopFire();
  // Cancels a start still waiting for its visible delay, which would otherwise set the gun firing
  // again after this stop.
  DisableCallMethod(&g_CannonStartFireModeAuto);
}

bool CannonController::IsInCone(const IControlObject* object, float cosine) const {
  if (!object || !m_Cannon) return false;
  const vec3 to = object->GetWorldPosition() - m_Cannon->GetWorldPosition();
  // An object exactly at the gun's position has no direction to normalise and counts as outside.
  if (Dot(to, to) <= 0.0f) return false;
  // The cone is fixed to the rest direction, not to the barrel, so turning the gun doesn't change
  // what it covers.
  const vec3 forward = cannon_math::Unit(m_Cannon->VectorLocalToWorld(m_RestDirection));
  return Dot(cannon_math::Unit(to), forward) > cosine;
}

float CannonController::ScoreTarget(const Actor* target, const vec3& forward, const vec3& barrel,
                                    const vec3& from) const {
  if (!target) return 1.0f;
  const vec3 to = target->GetReferencePosition(false) - from;
  const float d = to.Length();
  if (d <= 0.0f) return 0.0f;
  const vec3 u = to * (1.0f / d);
  // Each angle term maps straight ahead to 0 and straight behind to 1. With default weights, a
  // target on the rest direction, 90 degrees from the barrel and at half range, scores (0 + 2.5 +
  // 2.5) / 30, about 0.17.
  const float score = ((1.0f - Dot(u, forward)) * 0.5f * m_WeightForward +
                       (1.0f - Dot(u, barrel)) * 0.5f * m_WeightBarrel + d / std::max(m_fRange, 1.0f) * m_WeightDistance) /
                      (m_WeightForward + m_WeightBarrel + m_WeightDistance);
  // The distance share can exceed 1, because the search centre may lie ahead of the gun and a
  // forced target has no range test.
  return std::clamp(score, 0.0f, 1.0f);
}

// The player's quad has no side of its own: to a gun of any side it is
// neither neutral nor a friend.
bool CannonController::IsPlayerCandidate(const Actor* player) const {
  if (!player || player->IsDead() || player == static_cast<const Actor*>(m_Cannon)) return false;
  const auto* sided = dynamic_cast<const BrimelActor*>(player);
  if (!sided) return true;
  return !IsConflictNeutral(sided, m_ConflictSide) && sided->GetConflictSide() != m_ConflictSide;
}

void CannonController::CollectTargets() {
  // Emptied before the early return, so a gun without a module or cannon ends up with no targets
  // instead of old ones.
  m_Targets.clear();
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module || !m_Cannon) return;
  std::vector<Actor*> candidates;
  const auto within = [this](const Actor* actor) {
    return (actor->GetWorldPosition() - m_SearchCentre).Length() <= m_fRange;
  };
  auto* player = dynamic_cast<Actor*>(module->GetPlayer());
  // The player goes in first and so always falls within the tested candidates; the loop below
  // skips the same actor to avoid listing it twice.
  if (IsPlayerCandidate(player) && within(player)) candidates.push_back(player);
  for (IGSObject* object : module->GetEnabledAICharacters()) {
    auto* actor = dynamic_cast<BrimelActor*>(object);
    if (!actor || actor == player || actor->IsDead() || actor == static_cast<BrimelActor*>(m_Operator)) continue;
    // The gun's own side and the level's bystanders are no targets.
    if (IsConflictNeutral(actor, m_ConflictSide) || actor->GetConflictSide() == m_ConflictSide) continue;
    if (within(actor)) candidates.push_back(actor);
  }
  if (Actor* forced = m_Cannon->GetForcedTarget()) {
    // A forced target heads the list without any test of side, range or cone, and leaves the
    // candidates so that it can't appear twice.
    m_Targets.push_back(forced);
    candidates.erase(std::remove(candidates.begin(), candidates.end(), forced), candidates.end());
  }
  const size_t tested = std::min<size_t>(candidates.size(), kMaxTargets);
  for (size_t i = 0; i < tested; ++i)
    if (IsInCone(candidates[i], m_ConeCosine)) m_Targets.push_back(candidates[i]);
  for (Actor* listed : m_Targets) Guard(dynamic_cast<IGSObject*>(listed));
}

void CannonController::GetAllTargets() {
  const float half = m_fRange * 0.5f;
  float e = 2.0f;
  const vec3 p = GetWorldPosition();
  if (m_LastPosition == vec3()) m_LastPosition = p;
  float m = (m_LastPosition - p).Length();
  if (m > 1.0f) {
    m = std::min(m, m_fRange);
    // A moving gun searches sooner and further ahead. With a range of 1000 and 500 covered since
    // the last search, the base wait drops from 2 to 1.25 seconds and the centre moves 250 units
    // forward.
    e = (1.0f - m / m_fRange) * 1.5f + 0.5f;
    m_SearchCentre = p + cannon_math::Unit(p - m_LastPosition) * (half * m / m_fRange);
  } else {
    m_SearchCentre = p;
  }
  m_LastPosition = p;
  CollectTargets();
  // Drops any run already scheduled, so a direct call replaces the next search instead of starting
  // a second chain.
  DisableCallMethod(&g_CannonGetAllTargets);
  const float r = m_Random.Float(0.1f * e);
  // With nothing found the search repeats after the random part alone, at most 0.2 seconds for a
  // gun that stands still.
  CallMethodIn(&g_CannonGetAllTargets, m_Targets.empty() ? r : e + r);
}

void CannonController::RecalculateTargets() {
  Actor* choice = nullptr;
  if (!m_Targets.empty() && m_Cannon) {
    const vec3 barrel = GetBarrelAxis();
    const vec3 from = GetBarrelBasePosition();
    const vec3 forward = cannon_math::Unit(m_Cannon->VectorLocalToWorld(m_RestDirection));
    Actor* forced = m_Cannon->GetForcedTarget();
    // Forced shooting skips the cone, the score and the line of sight, but not the check that the
    // target is alive.
    if (forced && !forced->IsDead() && m_Cannon->GetForceShoot()) {
      choice = forced;
    } else {
      float best = cannon_fire::kStartScore;
      for (Actor* target : m_Targets) {
        if (!target || target->IsDead() || !IsInCone(target, m_ConeCosine)) continue;
        const float s = ScoreTarget(target, forward, barrel, from);
        // The score comes before the ray test, so a ray is cast just for a target that could still
        // win. A forced target gets its ray whatever its score.
        if ((s < best || target == forced) &&
            m_Cannon->RaytestToTarget(target, from, target->GetReferencePosition(false), cannon_fire::kSightMask)) {
          choice = target;
          best = s;
        }
        if (target == forced) break;
      }
    }
  }
  if (choice && choice != m_Target) Guard(dynamic_cast<IGSObject*>(choice));
  // Null when nothing qualifies; the aim step then schedules the stop of fire.
  m_Target = choice;
  DisableCallMethod(&g_CannonRecalculateTargets);
  const float r = m_Random.Float(0.05f);
  // A chosen target is kept for at least half a second before the next comparison; without one the
  // choice repeats within 0.05 seconds.
  CallMethodIn(&g_CannonRecalculateTargets, choice ? r + 0.5f : r);
}

namespace cannon_fire {
vec3 BodyVelocity(IControlObject* object) {
  // An object without a physics body counts as standing still.
  if (!object || !object->HasPhysicsBind()) return vec3();
  const IOdePhysicsBind* bind = object->OdePhysicsBind();
  return bind && bind->GetBodyCount() > 0 ? bind->GetBodyVelocity(0) : vec3();
}
}  // namespace cannon_fire

// Aim where the target will be when the round gets there.
vec3 CannonController::LeadTarget(Actor* target) const {
  if (!target) return vec3();
  vec3 aim = target->GetReferencePosition(false);
  const auto* attack = dynamic_cast<const WpnAttackFire*>(GetAttack(false, kGatlingAttackIndex));
  if (!attack || !attack->IsFireAttack() || attack->GetMissileSpeed() <= 0.0f) return aim;
  const float factor = attack->AsksForSlowMissiles() ? 0.2f : 1.0f;
  // At 300 units and a missile speed of 600 the flight takes 0.5 seconds; slow missiles fly at a
  // fifth of that speed and take 2.5.
  const float t = (aim - GetMuzzlePosition()).Length() / (factor * attack->GetMissileSpeed());
  // The gun's own velocity is subtracted, so a target keeping pace with it needs no lead. The
  // flight time comes from the present distance and is not refined for the predicted point.
  return aim + (cannon_fire::BodyVelocity(target) - cannon_fire::BodyVelocity(m_Cannon)) * t;
}

void CannonController::AutomaticAimStep() {
  if (!m_Target || m_Target->IsDead()) {
    ScheduleStopFire();
  } else if (IsInCone(m_Target, m_LimitCosine)) {
    AimAndFireCheck();
  } else {
    ScheduleStopFire();
  }
  // Comes last so that a disabled gun also cancels a start scheduled earlier in this same step.
  if (!m_Enabled) StopDelayedFire();
}

void CannonController::AimAndFireCheck() {
  if (!m_Target) {
    ScheduleStopFire();
    return;
  }
  AimAt(LeadTarget(m_Target));
  const float error = std::sqrt((m_TargetPitch - m_Pitch) * (m_TargetPitch - m_Pitch) +
                                (m_TargetYaw - m_Yaw) * (m_TargetYaw - m_Yaw));
  // Errors of 9 and 12 degrees combine to 15, which at the default tolerance is just too far to
  // fire.
  if (error < m_AimFireTolerance) {
    const bool forced = m_Cannon && m_Target == m_Cannon->GetForcedTarget() && m_Cannon->GetForceShoot();
    const bool clear = forced || (m_Cannon && m_Cannon->RaytestToTarget(m_Target, GetBarrelBasePosition(),
                                                                         m_Target->GetReferencePosition(false),
                                                                         cannon_fire::kSightMask));
    if (clear) {
      // Fire is scheduled only while the weapon is idle, so a burst under way isn't started over
      // at each aim step.
      if (m_FireMode == kModeNone) {
        ScheduleFire();
        m_AimedAndClear = true;
      }
      m_AimState = 1;
    } else {
      ScheduleStopFire();
      m_AimedAndClear = false;
      m_AimState = 2;
    }
    return;
  }
  // The barrel has fallen outside the tolerance while firing, so the fire runs out after the
  // prolonged time unless it is scheduled again.
  if (m_FireMode != kModeNone) {
    ScheduleStopFire();
    m_AimedAndClear = false;
  }
  m_AimState = 3;
}
