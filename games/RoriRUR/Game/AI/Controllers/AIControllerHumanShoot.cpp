// When a human brain pulls the trigger: five times a second it looks
// whether a shot is due, picks the hand whose gun reaches the enemy, tops
// the gun up and tries the shot; a shot needs the aim inside the gun's
// cone and nothing solid short of the aim point. The pause between shots
// comes from the weapon's AI parameters, drawn on the brain's own stream
// so that a gunfight in town never moves the race's shared one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponOld.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/World/Glass/BreakableGlass.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"

extern const CRTTIVoidMethod g_AICHUpdateShootDecision(
    &AIControllerHuman::s_RTTI, "UpdateShootDecision",
    &ScriptMethod<AIControllerHuman, &AIControllerHuman::UpdateShootDecision>);
extern const CRTTIVoidMethod g_AICHUpdateShootDecisionOnce(
    &AIControllerHuman::s_RTTI, "UpdateShootDecisionOnce",
    &ScriptMethod<AIControllerHuman, &AIControllerHuman::UpdateShootDecisionOnce>);

namespace {

constexpr float kDecisionPeriod = 0.2f;
constexpr float kClearCheckAge = 0.5f;
constexpr float kAimPointReach = 1.0f;
constexpr float kClearReach = 250.0f, kClearFloor = 15.0f, kClearCeiling = 200.0f;
constexpr float kUnarmedWait = 1.0f;
constexpr int kBowType = 5;
constexpr int kNoticeWeaponStateChanged = 109;
constexpr int kEventNoAmmo = 9;
constexpr int kPlayerSide = 1;
constexpr float kMovingTargetSpeed = 100.0f;
// The rows of the difficulty table the deviations read.
constexpr int kDeviationRow = 1, kLeaningDeviationRow = 2, kMovingDeviationRow = 3;
constexpr float kNpcDeviationFactor = 0.6f;
constexpr int kShotTraceWord = 0;
constexpr uint8_t kShotTraceKind = 0;

// The optimal distances to the enemy by weapon type; -1 leaves the body's own.
struct OptimalDistances {
  float minimum, maximum;
};
constexpr OptimalDistances kOptimalByType[] = {{1, 200},     {1, 2000},    {800, 3000},  {1300, 4500},
                                               {1000, 2000}, {1000, 3500}, {1, 200},     {200, 2500},
                                               {1, 4500},    {200, 1500},  {1, 200},     {500, 2800}};

// The class a shot's hit times are kept under: rifles 1, bows 3, mounted
// guns 4, anything else (pistols) its own.
int HitClassOf(const Weapon* weapon) {
  if (!weapon) return 0;
  if (weapon->GetWeaponType() == kBowType) return 3;
  const WpnParam* params = weapon->GetAIComponent();
  if (dynamic_cast<const WpnAIStationary*>(params)) return 4;
  if (dynamic_cast<const WpnAIRifle*>(params)) return 1;
  return 0;
}

float ShootDifficultyValue(int row) {
  const int difficulty = g_pSettings ? std::clamp(g_pSettings->GetDifficulty(), 0, 2) : 1;
  return AIDifficultyTable[static_cast<size_t>(row)][static_cast<size_t>(difficulty)];
}

}  // namespace

NewAIHuman* AIControllerHuman::HumanBody() const { return dynamic_cast<NewAIHuman*>(m_Pawn); }

Weapon* AIControllerHuman::HandWeapon(int hand) const {
  return m_Pawn && hand >= 0 && hand < 2 ? m_Pawn->GetHandWeapon(hand) : nullptr;
}

void AIControllerHuman::EnableFiring(bool enable) {
  AIController::EnableFiring(enable);
  if (!enable) {
    DisableCallMethod(&g_AICHUpdateShootDecision);
    ResetShootTimer(0);
    ResetShootTimer(1);
    return;
  }
  m_ShootingBusy = false;
  SetShootFlag(false);
  UpdateWeaponParams();
  UpdateShootDecision();
  DisableCallMethod(&g_AICHUpdateShootDecision);
  CallMethodEvery(&g_AICHUpdateShootDecision, kDecisionPeriod, kDecisionPeriod * SpreadFraction());
}

void AIControllerHuman::UpdateShootDecisionOnce() {
  m_ShootingBusy = false;
  SetShootFlag(false);
  if (!m_Pawn || !m_Pawn->IsOnHorse()) m_NextShootTime = 0.0f;
  UpdateShootDecision();
}

void AIControllerHuman::UpdateShootDecision() {
  if (IsDead()) {
    for (int hand = 0; hand < 2; ++hand) StopFiring(HandWeapon(hand));
    return;
  }
  if (m_ShootingBusy || !m_Pawn) return;
  Weapon* right = HandWeapon(0);
  const bool bow = right && right->GetWeaponType() == kBowType;
  const bool single = IsSingleShotWeapon(*this);
  const float now = static_cast<float>(GetTime());
  // The bow's shots come from its animations, which the bow's body plays
  // when it has them; without them a bow shoots as any gun.
  IGSObject* tracked = m_Pawn->GetTrackedObject();
  if (!tracked) tracked = GetHeadTrackObject();
  if (!tracked || !(m_NextShootTime < now)) return;
  // The shot goes at the enemy itself, or, when it must miss, beside and
  // above it.
  m_Target = nullptr;
  m_TargetMiss = false;
  const bool miss = DecideMiss(GetActiveEnemy());
  if (miss) SetScatterOffset(DrawAimScatter());
  SetScatterAim(miss);
  if (NewAIHuman* body = HumanBody()) {
    for (int hand = 0; hand < 2; ++hand) {
      body->UpdateHandPosition(hand);
      body->UpdateAimDirection(hand);
    }
  }
  vec3 aim;
  if (GetAimPoint(aim) == vec3() || !CanAttackTarget()) return;
  const bool line0 = UpdateThrowLine(0), line1 = UpdateThrowLine(1);
  if ((m_ShootHand == 0 || !line0) && HandWeapon(1) && line1) {
    m_ShootHand = 1;
  } else if ((m_ShootHand == 1 || !line1) && HandWeapon(0) && line0) {
    m_ShootHand = 0;
  }
  if (m_Pawn->IsOnHorse()) {
    Weapon* weapon = HandWeapon(m_ShootHand);
    if (weapon && weapon->GetTotalAmmo() == 0) m_Pawn->RefillWeapon(m_ShootHand, 1);
  } else if (!bow && !single) {
    m_Pawn->RefillWeapon(m_ShootHand, -1);
  }
  TryShoot(m_ShootHand, false, true);
}

vec3 AIControllerHuman::DrawAimScatter() {
  const float x = m_ShotRandom.FloatInRange(50.0f, 100.0f) * (m_ShotRandom.Int(2) ? 1.0f : -1.0f);
  const float z = m_ShotRandom.FloatInRange(50.0f, 100.0f) * (m_ShotRandom.Int(2) ? 1.0f : -1.0f);
  return vec3(x, m_ShotRandom.FloatInRange(50.0f, 80.0f), z);
}

bool AIControllerHuman::DecideMiss(IGSObject* target) { return ShouldShotMiss(target, HitClassOf(HandWeapon(0)), false); }

bool AIControllerHuman::FireWeapon(int hand, bool directAim) {
  m_Target = nullptr;
  m_TargetMiss = false;
  const bool miss = !directAim && DecideMiss(GetActiveEnemy());
  if (miss) SetScatterOffset(DrawAimScatter());
  SetScatterAim(miss);
  return ShootOnce(hand);
}

bool AIControllerHuman::ShootOnce(int hand) {
  const bool shot = TryShoot(hand, false, true);
  m_ShootingBusy = true;
  return shot;
}

bool AIControllerHuman::TryShoot(int hand, bool force, bool checkFireLine) {
  Weapon* weapon = HandWeapon(hand);
  if (!weapon) return false;
  NewAIHuman* body = HumanBody();
  if (body) {
    body->UpdateHandPosition(hand);
    body->UpdateAimDirection(hand);
  }
  m_ShotBlocked[hand] = false;
  m_OutOfFireCone[hand] = false;
  if (!force) m_ReservedBool = false;
  vec3 aim;
  GetAimPoint(aim);
  const bool hasAim = !(aim == vec3());
  if (hasAim && !IsInFireCone(hand, aim)) {
    m_OutOfFireCone[hand] = true;
    if (!force) return false;
  }
  if (!hasAim && !force) return false;
  m_ReservedBool = false;
  if (checkFireLine && !IsShotLineClear(weapon, aim, hasAim)) {
    m_ShotBlocked[hand] = true;
    return false;
  }
  // A pull the gun refuses (cooling, empty) fires nothing and is no shot.
  if (!StartFiring(weapon)) return false;
  const float now = static_cast<float>(GetTime());
  if (m_Pawn->GetConflictSide() != kPlayerSide) ai_shared::State().LastHostileEventTime = now;
  ++m_ShotsFired;
  NoteShot(now);
  ResetShootTimer(hand);
  return true;
}

bool AIControllerHuman::IsShotLineClear(Weapon* weapon, const vec3& aim, bool hasAim) {
  NewAIHuman* body = HumanBody();
  const vec3 muzzle = body ? body->GetAttackOrigin(weapon) : m_Pawn->GetMuzzlePosition(weapon);
  if (!hasAim) return true;
  const float maxDistance = (aim - muzzle).Length();
  IGSObject* target = GetTarget();
  std::vector<IControlObject*> ignored{m_Pawn, dynamic_cast<IControlObject*>(target), weapon};
  vec3 end = aim;
  SCollision hit;
  if (!::RaytraceIgnoring(std::span<IControlObject* const>(ignored), muzzle, end, 0, &hit, kShotTraceWord, kShotTraceKind)) return true;
  IGSObject* struck = dynamic_cast<IGSObject*>(hit.object);
  if (struck && struck == target) return true;
  if (dynamic_cast<BreakableGlass*>(hit.object)) return true;
  const auto* self = dynamic_cast<const BrimelActor*>(static_cast<IGSObject*>(m_Pawn));
  const auto* actor = dynamic_cast<const BrimelActor*>(struck);
  if (self && actor && AreConflictEnemies(self, actor)) return true;
  // A hit at the aim point itself stops nothing short of it.
  return (hit.position - muzzle).Length() > maxDistance - kAimPointReach;
}

bool AIControllerHuman::IsInFireCone(int hand, const vec3& point) const {
  Weapon* right = HandWeapon(0);
  if (right && right->GetWeaponType() == kBowType && m_Pawn && GetActiveEnemy() &&
      m_Pawn->GetTrackedObject() == GetActiveEnemy())
    return true;
  Weapon* weapon = HandWeapon(hand);
  NewAIHuman* body = HumanBody();
  if (!weapon) return false;
  const vec3 muzzle = body ? body->GetAttackOrigin(weapon) : m_Pawn->GetMuzzlePosition(weapon);
  vec3 dir = point - muzzle;
  const float distance = dir.Normalize();
  const float tolerance = m_MinVerticalTolerance +
                          (1.0f - LinearStep(0.0f, m_ToleranceDistance, distance)) * (2.0f - m_MinVerticalTolerance);
  vec3 aimDir = body ? body->GetAttackDirection(weapon) : m_Pawn->GetMuzzleDirection();
  if (aimDir == vec3()) return false;
  aimDir.Normalize();
  return CosAngleXZ(dir, aimDir) > m_CosHalfFireAngle && std::fabs(aimDir.y - dir.y) < tolerance;
}

bool AIControllerHuman::IsSurroundingClear() {
  const float now = static_cast<float>(GetTime());
  if (now - m_LastClearCheckTime <= kClearCheckAge) return m_SurroundingClear;
  m_LastClearCheckTime = now;
  ILevel* level = GetLevel();
  if (!m_Pawn || !level) return m_SurroundingClear = false;
  const vec3 at = m_Pawn->GetWorldPosition();
  const vec3 low(at.x - kClearReach, at.y + kClearFloor, at.z - kClearReach);
  const vec3 high(at.x + kClearReach, at.y + kClearCeiling, at.z + kClearReach);
  m_SurroundingClear = !level->AreTerrainFacesInExtents(low, high);
  for (IGSObject* object : level->FindObjectsInExtents(&ControlObject::s_RTTI, low, high)) {
    if (!m_SurroundingClear) break;
    const auto* game = dynamic_cast<const GameObject*>(object);
    m_SurroundingClear = object == static_cast<IGSObject*>(m_Pawn) || (game && game->IsInvObject());
  }
  return m_SurroundingClear;
}

void AIControllerHuman::ResetShootTimer(int hand) {
  float wait = kUnarmedWait;
  if (Weapon* weapon = HandWeapon(hand)) {
    StopFiring(weapon);
    wait = m_ShotDelay + m_ShotRandom.Float(m_ShotDelayRandom);
  }
  m_ReservedInt = 0;
  m_ShootingBusy = false;
  SetScatterAim(false);
  m_ReservedBool = false;
  m_NextShootTime = static_cast<float>(GetTime()) + wait;
}

void AIControllerHuman::UpdateWeaponParams() {
  // The gun in the right hand, else the one the body would draw there.
  Weapon* right = HandWeapon(0) ? HandWeapon(0) : (m_Pawn ? m_Pawn->GetActiveRightWeapon() : nullptr);
  const auto* params = right ? dynamic_cast<const WpnAI*>(right->GetAIParams()) : nullptr;
  if (!params) return;
  m_ShotDelay = params->m_fSingleFireDelay;
  m_ShotDelayRandom = params->m_fRandomSingleFireDelay;
  m_FiringDeviation = params->m_fFiringDeviation;
  const int type = right->GetWeaponType();
  if (type < 0 || type >= static_cast<int>(std::size(kOptimalByType))) return;
  const OptimalDistances& best = kOptimalByType[type];
  if (best.minimum >= 0.0f) m_Pawn->fMinOptimalDistToEnemy = best.minimum;
  if (best.maximum >= 0.0f) m_Pawn->fMaxOptimalDistToEnemy = best.maximum;
}

void AIControllerHuman::ReloadHand(int hand) {
  AIController::ReloadHand(hand);
  m_ShootingBusy = false;
}

void AIControllerHuman::OnWeaponNotify(int ignored, uint8_t flags) {
  (void)ignored;
  if (!(flags & 4)) return;
  if (HandWeapon(0)) OnNotice(kNoticeWeaponStateChanged);
  RequestEvent(kEventNoAmmo, false);
}

float AIControllerHuman::GetShotDeviation(const IGSObject* target) const {
  if (!m_Pawn) return m_FiringDeviation;
  const SkillPreset* skill = m_Pawn->GetSkillPreset();
  const float skillMod = skill ? skill->m_ShotDeviationMod : 1.0f;
  return GetDeviationDifficultyFactor(target) * skillMod * m_Pawn->fShotDeviation *
         m_Pawn->GetShotDeviationMultiplier() * m_FiringDeviation;
}

float AIControllerHuman::GetDeviationDifficultyFactor(const IGSObject* target) const {
  return IsLevelPlayer(target) ? ShootDifficultyValue(kDeviationRow) : kNpcDeviationFactor;
}

float AIControllerHuman::GetTargetDeviationFactor(const IGSObject* target) const {
  if (!IsLevelPlayer(target)) return 1.0f;
  const float moving = IsMovingFast(target) ? ShootDifficultyValue(kMovingDeviationRow) : 1.0f;
  // A human brain measures no lean of its target: the lean factor is its lowest.
  const float leaning = MapRangeClamped(1.0f, ShootDifficultyValue(kLeaningDeviationRow), 0.0f, 0.0f, 1.0f);
  return moving * leaning;
}

bool AIControllerHuman::StartFiring(Weapon* weapon) {
  if (auto* old = dynamic_cast<WeaponOld*>(weapon)) {
    // A single pull fires only a ready gun, and a second pull in the frame
    // of the first joins its shot; the pull still reaches the gun, so an
    // empty one clicks dry and its holder hears of it.
    const bool ready = old->IsReady() && !old->IsShotRequested();
    old->StartFire(WeaponOld::kModeSingle);
    return ready;
  }
  if (!weapon) return false;
  weapon->AttackNow();
  return true;
}

void AIControllerHuman::StopFiring(Weapon* weapon) {
  if (auto* old = dynamic_cast<WeaponOld*>(weapon)) old->StopFire();
}

void AIControllerHuman::DescribeShooting(std::string& out) const {
  if (!HandWeapon(0) && !HandWeapon(1) && m_ShotsFired == 0) return;
  const auto* gun = dynamic_cast<const WeaponOld*>(HandWeapon(m_ShootHand));
  char text[96];
  std::snprintf(text, sizeof text, " shots %d hand %s next %.2f%s", m_ShotsFired, m_ShootHand == 0 ? "r" : "l",
                m_NextShootTime, gun && gun->GetFireState() == WeaponOld::kFireEmpty ? " dry" : "");
  out += text;
  if (m_TaskReloads > 0) out += " reloads " + std::to_string(m_TaskReloads);
  if (m_Pawn && m_Pawn->IsReloading()) out += " reloading";
}

void AIControllerHuman::SaveShooting(ISGChunk& out) const {
  out.WriteInt(m_ShotsFired);
  out.WriteInt(m_ShootHand);
  out.WriteBool(IsFiringEnabled());
  out.WriteFloat(m_ShotDelay);
  out.WriteFloat(m_ShotDelayRandom);
  out.WriteFloat(m_FiringDeviation);
  out.WriteInt64(static_cast<int64_t>(m_ShotRandom.GetState()));
  out.WriteInt(m_TaskReloads);
}

void AIControllerHuman::LoadShooting(ISGChunk& in) {
  m_ShotsFired = in.ReadInt();
  m_ShootHand = in.ReadInt() == 1 ? 1 : 0;
  AIController::EnableFiring(in.ReadBool());
  m_ShotDelay = in.ReadFloat();
  m_ShotDelayRandom = in.ReadFloat();
  m_FiringDeviation = in.ReadFloat();
  m_ShotRandom = RandomStream(static_cast<uint64_t>(in.ReadInt64()));
  // A save from before the reload count reads none.
  m_TaskReloads = in.DataRemaining() > 0 ? in.ReadInt() : 0;
  // The decisions' call came back with the record at its saved phase; armed
  // afresh it would decide on other frames than the saving run, and a gun
  // refused in one run would fire in the other. A record without it still
  // goes on deciding.
  if (IsFiringEnabled() && !IsCallPending(&g_AICHUpdateShootDecision))
    CallMethodEvery(&g_AICHUpdateShootDecision, kDecisionPeriod, kDecisionPeriod * SpreadFraction());
}

// ---- the aimed single shot ----

bool AIControllerHuman::ShouldMissShot(IGSObject* target, int stance, bool weaponFlag) {
  (void)stance;
  return ShouldShotMiss(target, HitClassOf(HandWeapon(0)), weaponFlag);
}

void AIControllerHuman::SetTarget(IGSObject* target, int mode) {
  AIController::SetTarget(target, mode);
  if (mode == 1) SetScatterOffset(DrawAimScatter());
}

bool AIControllerHuman::CanHitPoint(int hand, const vec3& point) {
  Weapon* weapon = HandWeapon(hand);
  return weapon && IsShotLineClear(weapon, point, true);
}

bool AIControllerHuman::FireWeapon(int hand, bool firstFlag, bool secondFlag) {
  (void)firstFlag, (void)secondFlag;
  return ShootOnce(hand);
}
