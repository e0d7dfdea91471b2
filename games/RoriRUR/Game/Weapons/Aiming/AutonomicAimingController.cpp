/*
 * Lets a mounted gun find, follow and fire at actors opposed to its operator's side. Entering auto
 * mode starts three repeating calls: one rebuilds the candidate list, one picks the best visible
 * candidate from it, and a faster one aims at the choice and starts or holds fire. These calls
 * only set wanted angles and fire requests; the base class turns the mount in the per-frame update
 * and fires through the gun hand. Pending flags shared by the aim step and the delayed calls keep
 * a start or a hold from being scheduled twice. The cannon must be bound before an operator is
 * set, because binding puts the gun in idle mode.
 */
#include "games/RoriRUR/Game/Weapons/Aiming/AutonomicAimingController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/core/cached_cast.h"

CRTTIGameScript<AutonomicAimingController> AutonomicAimingController::s_RTTI(
    "AutonomicAimingController", AutonomicAimingController::kClassId, &AutonomicAimingController::RegisterFields,
    &AimingController::s_RTTI);

namespace autonomic_aiming {
using A = AutonomicAimingController;
// These descriptors are also the keys of the scheduler: a call is scheduled and cancelled by the
// address of the same object, so both sides must name the same descriptor.
const CRTTIVoidMethod g_AdjustOrientation(&A::s_RTTI, "AdjustOrientation", &ScriptMethod<A, &A::AdjustOrientation>);
const CRTTIVoidMethod g_StartFireModeAuto(&A::s_RTTI, "StartFireModeAuto", &ScriptMethod<A, &A::StartFireModeAuto>);
const CRTTIVoidMethod g_StopDelayedFire(&A::s_RTTI, "StopDelayedFire", &ScriptMethod<A, &A::StopDelayedFire>);
const CRTTIVoidMethod g_GetAllTargets(&A::s_RTTI, "GetAllTargets", &ScriptMethod<A, &A::GetAllTargets>);
const CRTTIVoidMethod g_RecalculateTargets(&A::s_RTTI, "RecalculateTargets", &ScriptMethod<A, &A::RecalculateTargets>);

// Radians in one degree: 90 * kDegrees is about 1.5708.
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kAimStep = 0.05f;
// Every ray of the line-of-sight test: the ground and every kind of object.
constexpr uint32_t kSightMask = 255;
// Lies above the 0 to 1 range of ScoreTarget, so even a target with the worst score, 1, beats
// having no target.
constexpr float kNoScore = 2.0f;

// Works on its own copy, so the caller's vector keeps its length.
vec3 AutonomicUnit(vec3 v) {
  v.Normalize();
  return v;
}
}  // namespace autonomic_aiming

// The angle limits are members of the base class; the casts turn their member pointers into ones
// of this class, which the field table is built for.
void AutonomicAimingController::RegisterFields() {
  using A = AutonomicAimingController;
  RTTIFields<A> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingController::m_fMaxHAngle), "m_fMaxHAngle",
                           "f:EDIT;c:AICannon;");
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingController::m_fMinVAngle), "m_fMinVAngle",
                           "f:EDIT;c:AICannon;");
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingController::m_fMaxVAngle), "m_fMaxVAngle",
                           "f:EDIT;c:AICannon;");
  // The level's way to man the gun: the gunner whose side it fights for.
  f.Pointer<BrimelActor>(&A::cOperator, BrimelActor::s_RTTI, "cOperator",
                         "f:EDIT;e:BROWSE_OBJECT;c:AICannon;d:The gunner whose side the gun fights for;");
}

AutonomicAimingController::AutonomicAimingController() {
  m_AimTolerance = 15.0f;
  // Both places that fill the list stop at kMaxTargets, so it does not reallocate after this.
  m_Targets.reserve(kMaxTargets);
  SetConeAngle(m_ConeAngle);
  // Must follow the default limit: 100 degrees gives about -0.17, so a target slightly behind the
  // gun's side still counts as within reach.
  m_MaxHCos = std::cos(m_fMaxHAngle * autonomic_aiming::kDegrees);
}

// The order matters. The base binds weapon and mount first, since SetCannon reads the holder's
// model and the barrel position; the operator comes last, since SetCannon ends in idle mode and
// would switch auto mode off again.
void AutonomicAimingController::Init(WeaponStationary* weapon, IWeaponHolder* holder, bool compute) {
  AimingController::Init(weapon, holder, compute);
  SetCannon(HolderModel());
  if (cOperator) SetOperator(cOperator);
}

void AutonomicAimingController::SetCannon(GameObject* cannon) {
  m_Cannon = cannon;
  if (auto* body = dynamic_cast<IControlObject*>(cannon)) body->SetFlag(kCannonControlFlag);
  // Set again to their own values so that both cosines match the angles, even if a limit was
  // changed without its setter.
  SetConeAngle(m_ConeAngle);
  SetMaxHAngle(m_fMaxHAngle);
  // Until it has a target the gun rests looking straight out of its mount,
  // not at whatever lies at the world's origin.
  m_TargetPoint = GetBarrelOrigin() + GetCannonForward() * m_SearchRadius;
  SetMode(kModeIdle);
}

// Copies the gunner's side at this moment; a later change of side is not noticed until the
// operator is set again. Without a gunner the side is neutral.
void AutonomicAimingController::SetOperator(BrimelActor* gunner) {
  m_Operator = gunner;
  m_OperatorSide = gunner ? gunner->GetConflictSide() : static_cast<int>(EConflictSide::_NEUTRAL);
  SetMode(kModeAuto);
}

void AutonomicAimingController::ClearOperator() {
  // Leaving auto mode cancels the search and aim calls but does not touch the gun's fire, so fire
  // is stopped separately.
  StopDelayedFire();
  m_Operator = nullptr;
  SetMode(kModeIdle);
}

// The angle is measured from the cone's axis to its edge, not across it. The cosine is kept so
// that the cone test needs just a dot product: 60 degrees gives 0.5, and a wider cone gives a
// smaller cosine.
void AutonomicAimingController::SetConeAngle(float degrees) {
  m_ConeAngle = degrees;
  m_ConeCos = std::cos(degrees * autonomic_aiming::kDegrees);
}

// Overridden to keep the cosine in step with the limit; AimStep tests the cosine, while the
// clamping of the yaw uses the angle.
void AutonomicAimingController::SetMaxHAngle(float degrees) {
  AimingController::SetMaxHAngle(degrees);
  m_MaxHCos = std::cos(degrees * autonomic_aiming::kDegrees);
}

vec3 AutonomicAimingController::GetTargetAimPoint(const BrimelActor* target) const {
  return target ? target->GetReferencePosition(false) : vec3();
}

// Takes the barrel's Z axis in the world and turns it by the rest yaw about the world's Y axis,
// then by the rest pitch about the barrel's X axis. Without a weapon or barrel element it falls
// back to the current barrel direction.
vec3 AutonomicAimingController::GetMuzzleRestDirection() const {
  if (!m_Weapon || m_BarrelElement < 0) return BarrelDirection();
  const mtx43 barrel = m_Weapon->GetElementWorldMatrix(m_BarrelElement);
  const vec3 z = autonomic_aiming::AutonomicUnit(barrel.GetRow(2));
  const vec3 side = autonomic_aiming::AutonomicUnit(barrel.GetRow(0));
  // Rotates v about an axis that must have unit length. Turning (0,0,1) by 90 degrees about Y
  // gives (1,0,0); 0 degrees returns v unchanged.
  const auto turn = [](const vec3& v, const vec3& axis, float degrees) {
    const float a = degrees * autonomic_aiming::kDegrees;
    return v * std::cos(a) + Cross(axis, v) * std::sin(a) + axis * (Dot(axis, v) * (1.0f - std::cos(a)));
  };
  return turn(turn(z, vec3(0.0f, 1.0f, 0.0f), m_MuzzleRestYaw), side, m_MuzzleRestPitch);
}

// The -X axis of the cannon object's own matrix, the same convention as the barrel's. Both the
// cone test and the score measure from this direction, not from where the barrel points now.
vec3 AutonomicAimingController::GetCannonForward() const {
  const auto* cannon = engine::CachedCast<const IControlObject>(m_Cannon);
  if (!cannon) return BarrelDirection();
  return autonomic_aiming::AutonomicUnit(cannon->GetWorldMatrix().GetRow(0) * -1.0f);
}

// ---- targets ----

bool AutonomicAimingController::IsLivingTarget(const BrimelActor* target) const {
  // One that has disappeared from the level is not there to shoot at.
  if (!target || target->IsDead() || !target->IsActiveOnModule()) return false;
  // A target a script has switched off (a fake target disabled) is no target.
  if (const auto* switchable = dynamic_cast<const iact_EnableDisable*>(target)) return switchable->IsEnabled();
  return true;
}

// Compares the angle off the cannon's forward direction in space, so height counts as well as
// side. With a cosine of 0.5, a target 45 degrees off (0.71) passes and one 70 degrees off (0.34)
// fails.
bool AutonomicAimingController::IsInCone(const BrimelActor* target, float cosine) const {
  const auto* cannon = engine::CachedCast<const IControlObject>(m_Cannon);
  if (!target || !cannon) return false;
  const vec3 to = target->GetWorldPosition() - cannon->GetWorldPosition();
  // A target exactly at the cannon's position has no direction to normalize.
  if (Dot(to, to) <= 0.0f) return false;
  return Dot(autonomic_aiming::AutonomicUnit(to), GetCannonForward()) > cosine;
}

// Lower is better. It is the weighted mean of three shares: angle off the cannon's forward, angle
// off the barrel, and distance over the search radius. With equal weights, a target dead ahead of
// the cannon, 90 degrees off the barrel and at half the radius scores (0 + 0.5 + 0.5) / 3, about
// 0.33.
float AutonomicAimingController::ScoreTarget(const BrimelActor* target) const {
  if (!target) return 1.0f;
  const vec3 to = GetTargetAimPoint(target) - GetBarrelOrigin();
  const float distance = to.Length();
  if (distance <= 0.0f) return 0.0f;
  const vec3 u = to * (1.0f / distance);
  const float forward = m_WeightForward * (1.0f - Dot(u, GetCannonForward())) * 0.5f;
  const float barrel = m_WeightBarrel * (1.0f - Dot(u, BarrelDirection())) * 0.5f;
  const float far = m_WeightDistance * distance / m_SearchRadius;
  const float total = m_WeightForward + m_WeightBarrel + m_WeightDistance;
  // A listed target may since have moved beyond the search radius, which makes its distance share
  // exceed its weight; the clamp keeps the score below kNoScore.
  return ClampFloat((forward + barrel + far) / total, 0.0f, 1.0f);
}

// Rebuilds the list from nothing, so without a level or cannon it ends up empty. The list keeps
// the order in which the level returns the objects, not the order of merit; RecalculateTargets
// does the ranking.
void AutonomicAimingController::CollectTargets() {
  m_Targets.clear();
  ILevel* level = GetLevel();
  const auto* cannon = engine::CachedCast<const IControlObject>(m_Cannon);
  if (!level || !cannon) return;
  // Around the gun itself: a gun anywhere but at the world's origin would
  // otherwise look for its targets far from where it stands.
  for (IGSObject* object : level->FindObjectsInRadius(&BrimelActor::s_RTTI, cannon->GetWorldPosition(), m_SearchRadius)) {
    auto* actor = engine::CachedCast<BrimelActor>(object);
    if (!IsLivingTarget(actor) || actor == m_Operator) continue;
    // Leaves out actors neutral to the operator's side as well as those on it.
    if (IsConflictNeutral(actor, m_OperatorSide) || actor->GetConflictSide() == m_OperatorSide) continue;
    if (!IsInCone(actor, m_ConeCos)) continue;
    m_Targets.push_back(actor);
    if (m_Targets.size() >= kMaxTargets) break;
  }
}

// Schedules its own next run: within 0.2 when nothing was found, after 2 to 2.2 when the list has
// entries.
void AutonomicAimingController::GetAllTargets() {
  CollectTargets();
  const float r = m_Random.FloatInRange(0.0f, 0.2f);
  CallMethodIn(&autonomic_aiming::g_GetAllTargets, m_Targets.empty() ? r : 2.0f + r);
}

// Chooses from the last collected list and schedules its own next run, after 0.5 to 0.55 with a
// target or within 0.05 without one. Life and cone are tested again because the list may be up to
// 2.2 old.
void AutonomicAimingController::RecalculateTargets() {
  BrimelActor* best = nullptr;
  float bestScore = autonomic_aiming::kNoScore;
  const auto* cannon = engine::CachedCast<const IControlObject>(m_Cannon);
  for (BrimelActor* target : m_Targets) {
    if (!IsLivingTarget(target) || !IsInCone(target, m_ConeCos)) continue;
    const float score = ScoreTarget(target);
    // Ties keep the earlier target. Testing the score first means a ray is cast only for a target
    // that would win.
    if (score >= bestScore) continue;
    if (!cannon || !cannon->RaytestToTarget(target, GetBarrelOrigin(), GetTargetAimPoint(target),
                                            autonomic_aiming::kSightMask))
      continue;
    best = target;
    bestScore = score;
  }
  m_Chosen = best;
  const float r = m_Random.FloatInRange(0.0f, 0.05f);
  CallMethodIn(&autonomic_aiming::g_RecalculateTargets, best ? r + 0.5f : r);
}

// ---- fire ----

void AutonomicAimingController::SetFireMode(int mode) {
  // A cannon of its own would take the fire mode itself; the mount's gun is
  // fired through the gun hand.
  AimingController::SetFireMode(mode);
}

// Cancels a waiting hold first, so that it cannot end the fire this call is about to start. The
// pending flag keeps AimStep, which runs every 0.05, from scheduling the start over and over.
void AutonomicAimingController::ScheduleDelayedFire() {
  DisableCallMethod(&autonomic_aiming::g_StopDelayedFire);
  m_StopPending = false;
  CallMethodIn(&autonomic_aiming::g_StartFireModeAuto, m_DelayedFireTime);
  m_FirePending = true;
}

void AutonomicAimingController::StartFireModeAuto() {
  m_FirePending = false;
  SetFireMode(kFireModeAuto);
}

// Runs both as the delayed call and directly. It also cancels a start that is not yet due, which
// would otherwise open fire again after the hold.
void AutonomicAimingController::StopDelayedFire() {
  m_StopPending = false;
  HoldFire();
  DisableCallMethod(&autonomic_aiming::g_StartFireModeAuto);
  m_FirePending = false;
}

// More than a query: asking an unarmed gun also makes it hold fire.
bool AutonomicAimingController::IsArmedActive() {
  if (m_Armed) return IsActiveOnModule();
  StopDelayedFire();
  return false;
}

// ---- modes and aim ----

void AutonomicAimingController::SetMode(int mode) {
  // Setting the current mode again leaves the remembered one alone: idle, auto, auto still
  // remembers idle. OnModeChanged runs regardless, so setting auto twice restarts the search.
  if (mode != m_Mode && m_Mode >= 0) m_RememberedMode = m_Mode;
  m_Mode = mode;
  OnModeChanged();
}

void AutonomicAimingController::StopAutoAimCalls() {
  for (const CRTTIVoidMethod* method : {&autonomic_aiming::g_AdjustOrientation, &autonomic_aiming::g_GetAllTargets,
                                        &autonomic_aiming::g_RecalculateTargets})
    DisableCallMethod(method);
  m_AutoAim = false;
}

void AutonomicAimingController::OnModeChanged() {
  if (m_Mode == kModeAuto) {
    StartAutoAim();
    return;
  }
  StopAutoAimCalls();
  m_Chosen = nullptr;
  m_Targets.clear();
}

void AutonomicAimingController::StartAutoAim() {
  // Started again, it starts afresh rather than running its waits twice.
  StopAutoAimCalls();
  CallMethodEvery(&autonomic_aiming::g_AdjustOrientation, autonomic_aiming::kAimStep, autonomic_aiming::kAimStep);
  // Must come before RecalculateTargets, which picks from the list this fills. Each of the two
  // also schedules its own repeats.
  GetAllTargets();
  RecalculateTargets();
  if (!m_Armed) StopDelayedFire();
  // Stays set when auto aim stops, so OnPostUpdate goes on turning the gun toward its last wanted
  // angles.
  SetActive(1);
  m_AutoAim = true;
}

void AutonomicAimingController::AdjustOrientation() {
  if (!m_AutoAim) return;
  // Operating mode 2 is a gunner's own aim: the gun is turned for him.
  if (m_Mode == kModeAuto) AimStep();
}

// Follows the chosen target and decides when fire starts and ends. It tests the horizontal limit's
// cosine rather than the search cone, but a target that has left the cone is dropped at the next
// choice.
void AutonomicAimingController::AimStep() {
  if (!m_Armed) {
    StopDelayedFire();
    return;
  }
  if (IsLivingTarget(m_Chosen) && IsInCone(m_Chosen, m_MaxHCos)) {
    SetTargetPoint(GetTargetAimPoint(m_Chosen) + GetAimOffsetVector());
    if (m_StopPending) {
      DisableCallMethod(&autonomic_aiming::g_StopDelayedFire);
      m_StopPending = false;
    }
    if (GetFireMode() == 0 && !m_FirePending) ScheduleDelayedFire();
    return;
  }
  // Nothing to shoot at: the gun fires on for the delayed-fire time, then
  // holds; a target found meanwhile cancels the hold.
  if (!m_StopPending && (GetFireMode() != 0 || m_FirePending)) {
    // Scheduled once, so later steps without a target do not push the hold back. With a delay of
    // 1, a target found at 0 and lost at 0.2 still has fire start at 1.0 and end at 1.2.
    CallMethodIn(&autonomic_aiming::g_StopDelayedFire, m_DelayedFireTime);
    m_StopPending = true;
  }
}

// The base works out the wanted angles from the point; the offsets are then added and the sums
// clamped again, as they can leave the range. With a limit of 100, a yaw of 95 plus an offset of
// 10 becomes 100. From 180 up the gun can turn all the way round, so its yaw is not clamped.
void AutonomicAimingController::SetTargetPoint(const vec3& point) {
  AimingController::SetTargetPoint(point);
  if (m_HorizontalAimOffset == 0.0f && m_VerticalAimOffset == 0.0f) return;
  float yaw = GetTargetYaw() + m_HorizontalAimOffset;
  if (m_fMaxHAngle < 180.0f) yaw = ClampFloat(yaw, -m_fMaxHAngle, m_fMaxHAngle);
  SetTargetYaw(yaw, false);
  SetTargetPitch(ClampFloat(GetTargetPitch() + m_VerticalAimOffset, m_fMinVAngle, m_fMaxVAngle), false);
}

// Refuses every gunner; an operator is given through SetOperator instead.
bool AutonomicAimingController::Mount(GameObject* gunner) {
  // Only a kind of object no class of the game is would be let on.
  (void)gunner;
  return false;
}

void AutonomicAimingController::Dismount() {
  m_Operator = nullptr;
  m_OperatorSide = static_cast<int>(EConflictSide::_NEUTRAL);
  // The mode is passed by value, so SetMode can overwrite m_RememberedMode with the mode being
  // left and still switch to the old one.
  SetMode(m_RememberedMode);
  ResetAim();
  HoldFire();
}

// ---- frame ----

void AutonomicAimingController::OnActivateOnModule() { AimingController::OnActivateOnModule(); }

// Turns the mount by the frame's time, so it moves smoothly between the aim steps that set its
// wanted angles.
void AutonomicAimingController::OnPostUpdate() {
  if (m_Active || m_AutoAim) UpdateRotation(GetTimeDelta());
}

void AutonomicAimingController::OnDestroy() {
  // The actors are not owned here; only the pointers to them are dropped.
  m_Targets.clear();
  m_Chosen = nullptr;
  m_Operator = nullptr;
  AimingController::OnDestroy();
}

// ---- save ----

void AutonomicAimingController::WriteChunk(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base record is nested inside this chunk. ReadChunk reads the same values in the same
  // order, so a change to one must be made in both.
  AimingController::WriteChunk(&chunk);
  ISGChunk* c = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Cannon));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Operator));
  c->WriteInt(m_OperatorSide);
  for (float v : {m_ConeAngle, m_SecondAngle, m_ConeCos, m_MaxHCos}) c->WriteFloat(v);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Chosen));
  c->WriteBool(m_Flag);
  for (float v : {m_YawSpeed, m_YawDamping, m_PitchSpeed, m_PitchDamping}) c->WriteFloat(v);
  for (const vec3& v : {m_WeaponForward, m_PitchAxis, m_YawAxis}) c->WriteVec3(v);
  c->WriteBool(m_Mounted);
  c->WriteFloat(m_DelayedFireTime);
  c->WriteBool(m_Armed);
  for (float v : {m_Yaw, m_TargetYaw, m_Pitch, m_TargetPitch, m_fMaxHAngle, m_fMinVAngle, m_fMaxVAngle,
                  m_WeightBarrel, m_WeightDistance, m_WeightForward, m_VerticalAimOffset, m_HorizontalAimOffset,
                  m_MuzzleRestYaw, m_MuzzleRestPitch})
    c->WriteFloat(v);
  c->WriteBool(m_AutoAim);
  c->WriteInt(m_Mode);
  c->WriteInt(m_RememberedMode);
  // Beyond the common record: the list the next choice is made from and
  // which waits stand scheduled, so a loaded gun chooses and fires as the
  // saved one would have.
  c->WriteInt(static_cast<int>(m_Targets.size()));
  // The count goes ahead of the references, as the reader needs it to know where the list ends.
  for (BrimelActor* target : m_Targets) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(target));
  c->WriteBool(m_FirePending);
  c->WriteBool(m_StopPending);
}

bool AutonomicAimingController::ReadChunk(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return false;
  if (!AimingController::ReadChunk(&chunk)) return false;
  ISGChunk* c = chunk.GetChunk();
  m_Cannon = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  // Runs before the saved axes are read, so the saved values replace whatever it computes for
  // them.
  RecomputeGeometry();
  m_Operator = dynamic_cast<BrimelActor*>(SgLoadObjectRef(&chunk));
  m_OperatorSide = c->ReadInt();
  // Angles and cosines are loaded straight into the fields without the setters, so both come from
  // the same save.
  for (float* v : {&m_ConeAngle, &m_SecondAngle, &m_ConeCos, &m_MaxHCos}) *v = c->ReadFloat();
  m_Chosen = dynamic_cast<BrimelActor*>(SgLoadObjectRef(&chunk));
  m_Flag = c->ReadBool();
  for (float* v : {&m_YawSpeed, &m_YawDamping, &m_PitchSpeed, &m_PitchDamping}) *v = c->ReadFloat();
  for (vec3* v : {&m_WeaponForward, &m_PitchAxis, &m_YawAxis}) *v = c->ReadVec3();
  m_Mounted = c->ReadBool();
  m_DelayedFireTime = c->ReadFloat();
  m_Armed = c->ReadBool();
  for (float* v : {&m_Yaw, &m_TargetYaw, &m_Pitch, &m_TargetPitch, &m_fMaxHAngle, &m_fMinVAngle, &m_fMaxVAngle,
                   &m_WeightBarrel, &m_WeightDistance, &m_WeightForward, &m_VerticalAimOffset, &m_HorizontalAimOffset,
                   &m_MuzzleRestYaw, &m_MuzzleRestPitch})
    *v = c->ReadFloat();
  m_AutoAim = c->ReadBool();
  m_Mode = c->ReadInt();
  m_RememberedMode = c->ReadInt();
  m_Targets.clear();
  const int count = c->ReadInt();
  // CollectTargets stops at the same maximum, so a list it filled is read in full and the flags
  // after it line up. A reference that does not resolve to an actor is still read, then left out.
  for (int i = 0; i < count && i < static_cast<int>(kMaxTargets); ++i) {
    if (auto* target = dynamic_cast<BrimelActor*>(SgLoadObjectRef(&chunk))) m_Targets.push_back(target);
  }
  m_FirePending = c->ReadBool();
  m_StopPending = c->ReadBool();
  return true;
}

void AutonomicAimingController::DescribeState(std::string& out) {
  char text[200];
  // Text beyond the buffer is cut off, so a very long target name can push out the last value.
  std::snprintf(text, sizeof text, "mode=auto op-mode=%d armed=%d auto-aim=%d targets=%zu target=%s fire-pending=%d ",
                m_Mode, m_Armed ? 1 : 0, m_AutoAim ? 1 : 0, m_Targets.size(), m_Chosen ? m_Chosen->GetName() : "none",
                m_FirePending ? 1 : 0);
  out += text;
  AppendAngles(out);
}
