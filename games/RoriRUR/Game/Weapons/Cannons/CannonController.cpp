/*
 * Turns a cannon's mesh elements towards a point and runs the modes that decide when it aims or
 * rests. Binding resolves the elements and measures their rest pivots; from then on AimAt turns a
 * world point into target yaw and pitch, and the post-update step moves the current angles towards
 * them and poses the mesh. Modes work through scheduled script methods, which dispatch on the
 * current mode and are cancelled on going idle. The cannon, operator, target and muzzle object are
 * guarded, so that these pointers are cleared when the objects go. Save and Load keep the state in
 * one chunk, and PostLoad rebuilds the element ids and pivots before it poses the gun.
 */
#include "games/RoriRUR/Game/Weapons/Cannons/CannonController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Cannons/CannonMath.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_chunks.h"

CRTTIInterface ICannonController::s_RTTI("ICannonController");
CRTTIInterface ICannonMesh::s_RTTI("ICannonMesh");
CRTTIInterface IControlableTurret::s_RTTI("IControlableTurret");

CRTTIGameScript<CannonController> CannonController::s_RTTI("CannonController", CannonController::kClassId,
                                                           &CannonController::RegisterFields, &WeaponBullet::s_RTTI);
CRTTIGameScript<CannonControllerOnWagon> CannonControllerOnWagon::s_RTTI("CannonControllerOnWagon",
                                                                         CannonControllerOnWagon::kClassId,
                                                                         &NoRTTIFields, &CannonController::s_RTTI);

// These descriptors are what the scheduler is given to name a method, as in CallMethodIn and
// DisableCallMethod below. A const object at namespace scope is private to its source file by
// default, so the extern is needed for other sources to refer to them.
extern const CRTTIVoidMethod g_CannonAdjustOrientation(&CannonController::s_RTTI, "AdjustOrientation",
                                                &ScriptMethod<CannonController, &CannonController::AdjustOrientation>);
extern const CRTTIVoidMethod g_CannonAdjustPosition(&CannonController::s_RTTI, "AdjustCannonPosition",
                                             &ScriptMethod<CannonController, &CannonController::AdjustCannonPosition>);
extern const CRTTIVoidMethod g_CannonStartFireModeAuto(&CannonController::s_RTTI, "StartFireModeAuto",
                                                &ScriptMethod<CannonController, &CannonController::StartFireModeAuto>);
extern const CRTTIVoidMethod g_CannonStopDelayedFire(&CannonController::s_RTTI, "StopDelayedFire",
                                              &ScriptMethod<CannonController, &CannonController::StopDelayedFire>);
extern const CRTTIVoidMethod g_CannonReloaded(&CannonController::s_RTTI, "Reloaded",
                                       &ScriptMethod<CannonController, &CannonController::Reloaded>);
extern const CRTTIVoidMethod g_CannonGetAllTargets(&CannonController::s_RTTI, "GetAllTargets",
                                            &ScriptMethod<CannonController, &CannonController::GetAllTargets>);
extern const CRTTIVoidMethod g_CannonRecalculateTargets(&CannonController::s_RTTI, "RecalculateTargets",
                                                 &ScriptMethod<CannonController, &CannonController::RecalculateTargets>);
extern const CRTTIVoidMethod g_CannonUpdateOverheat(&CannonController::s_RTTI, "UpdateOverheat",
                                             &ScriptMethod<CannonController, &CannonController::UpdateOverheat>);

void CannonController::RegisterFields() {
  RTTIFields<CannonController> f(s_RTTI);
  f.Interface(ICannonController::s_RTTI);
  f.Value<CRTTIFieldFloat>(&CannonController::m_fMaxHAngle, "m_fMaxHAngle", "f:EDIT;c:AICannon;");
  f.Value<CRTTIFieldFloat>(&CannonController::m_fMinVAngle, "m_fMinVAngle", "f:EDIT;c:AICannon;");
  f.Value<CRTTIFieldFloat>(&CannonController::m_fMaxVAngle, "m_fMaxVAngle", "f:EDIT;c:AICannon;");
}

namespace cannon_controller {
constexpr uint32_t kFrameHandlers = 0x2200000;
constexpr uint32_t kPostUpdateHandlers = 0x2000000;
constexpr uint32_t kCannonBoundFlag = 0x100000;
constexpr int kNotPickable = 8;
}  // namespace cannon_controller

CannonController::CannonController() {
  m_iCapacity = 50;
  nAmmo = 50;
  m_iAmmoType = 0;
  m_asMuzzleEffects[0] = "gatlingblast";
  m_asMuzzleEffects[1] = "gatlingsmoke";
  m_asMuzzleEffects[2] = "gatlingsmoke2";
  m_sBarrelElement = "DBarrel";
  m_sShotSound = "Data/Sounds/Weapon/Gatling/Gatling_01";
  m_fShotSoundDistance = 2000.0f;
  m_fShotsPerMinute = 10.0f;
  m_fRange = 11000.0f;
  m_FalloffStart = 11000.0f;
  m_FalloffEnd = 11000.0f;
  m_bLaserTrace = false;
  // Both cosines are derived from angles and have to change with them. Later changes should go
  // through SetConeAngle and SetMaxHAngle, which update the pair together.
  m_ConeCosine = std::cos(m_ConeAngle * cannon_math::kDegrees);
  m_LimitCosine = std::cos(m_fMaxHAngle * cannon_math::kDegrees);
}

void CannonController::OnCreate() {
  WeaponBullet::OnCreate();
  ClearGSOFlags(1);
  // m_MinDamage copies the damage here, again on binding and again after a load, so a changed
  // m_fDamage is picked up at each of these points.
  m_MinDamage = m_fDamage;
  // A gun's own scatter, apart from the race's stream.
  m_Random = RandomStream(GetStableSeed() * 2654435761ull + 11ull);
  LoadSounds();
  LoadEffects();
  SetMarks(SaveMarks::kSaveable);
}

void CannonController::OnActivateOnModule() {
  WeaponBullet::OnActivateOnModule();
  // Made inside its cannon's creation, the controller takes its frames
  // from its binding.
  RegisterFrameHandler(cannon_controller::kFrameHandlers);
}

// The muzzle object was made by SetCannon and hangs on the cannon's mesh, so it is detached before
// it is deleted. During a level shutdown it is left alone.
void CannonController::OnDestroy() {
  StopOverheatEffects();
  if (m_MuzzleObject && !IsLevelShutdown()) {
    ControlObject* muzzle = m_MuzzleObject;
    // Cleared before the deletion, so that a destroy notice for the muzzle object finds no pointer
    // here to match.
    m_MuzzleObject = nullptr;
    muzzle->DetachFromParent();
    muzzle->DeleteThis();
  }
  WeaponBullet::OnDestroy();
}

// The live object is cast, never the kept pointer: that one may be gone.
void CannonController::OnGuardedObjectDestroy(IGSObject* object) {
  if (!object) return WeaponBullet::OnGuardedObjectDestroy(object);
  if (m_Target && m_Target == dynamic_cast<Actor*>(object)) m_Target = nullptr;
  if (m_Operator && m_Operator == dynamic_cast<Pawn*>(object)) m_Operator = nullptr;
  if (m_MuzzleObject && m_MuzzleObject == dynamic_cast<ControlObject*>(object)) m_MuzzleObject = nullptr;
  if (m_Cannon && m_Cannon == dynamic_cast<StationaryCannon*>(object)) m_Cannon = nullptr;
  // A vanished target leaves a null in its place, so the list keeps its length and the other
  // entries their positions. Code that walks m_Targets has to skip nulls.
  if (auto* actor = dynamic_cast<Actor*>(object)) std::replace(m_Targets.begin(), m_Targets.end(), actor, static_cast<Actor*>(nullptr));
  WeaponBullet::OnGuardedObjectDestroy(object);
}

// Accepts null, which lets callers pass optional objects unchecked. A pointer this class keeps to
// another object should be guarded when it is set and cleared in OnGuardedObjectDestroy.
void CannonController::Guard(IGSObject* object) {
  if (object && GetScriptManager()) GetScriptManager()->AddGuardedPair(object, this);
}

void CannonController::LoadSounds() {
  m_SoundSets[0] = "Data/Sounds/Weapon/Gatling/Gatling";
  m_SoundSets[1] = "Data/Sounds/Weapon/Gatling/Gatling_st";
}

void CannonController::LoadEffects() {
  // The overheat emitter and particle; the second pair's name is empty.
  m_EffectIds[0] = 1;
  m_EffectIds[1] = 1;
}

// ---- binding ----

void CannonController::SetCannon(StationaryCannon* cannon) {
  // Passing null only drops the binding. Otherwise the order below matters: elements are resolved
  // before their pivots are read, the pivots and rest direction are known before anything is
  // posed, and posing comes last.
  m_Cannon = cannon;
  if (!cannon) return;
  Guard(cannon);
  cannon->SetFlag(cannon_controller::kCannonBoundFlag);
  RegisterFrameHandler(cannon_controller::kFrameHandlers);
  SetWorldMatrix(cannon->GetWorldMatrix());
  cannon->AttachChild(this);
  EnableRendering(false);
  ClearFlag(1 | 32);
  ResolveElements();
  m_VertPivot = cannon_math::RestPivot(cannon, m_Elements[kVert]);
  m_HorizPivot = cannon_math::RestPivot(cannon, m_Elements[kHoriz]);
  // The stand-in's elements hang on their model's axes: at rest the barrel
  // points along the gun's -X.
  m_RestDirection = cannon_math::Unit(cannon->GetElementLocalMatrix(m_Elements[kBarrel]).GetRow(0) * -1.0f);
  // A unit vector has a squared length of 1, so a value under 0.5 means the barrel gave no usable
  // axis, and the -X direction is used instead.
  if (Dot(m_RestDirection, m_RestDirection) < 0.5f) m_RestDirection = vec3(-1.0f, 0.0f, 0.0f);
  const vec3 barrel = cannon_math::RestPivot(cannon, m_Elements[kBarrel]);
  // AimAt measures yaw and pitch from the pivots shifted by these offsets, one along X and one in
  // height, so that the angles start nearer the barrel than the bare pivots.
  m_BarrelOffsetH = barrel.x - m_HorizPivot.x;
  m_BarrelOffsetV = barrel.y - m_VertPivot.y;
  SetMorphTimeOfRootElement(cannon, 0.5f);
  SetConeAngle(55.0f);
  SetMaxHAngle(m_fMaxHAngle);
  SetMode(kCannonIdle);
  // The aim point is kept in the cannon's local space, so it moves with the cannon. It starts 1000
  // units ahead of the muzzle.
  m_AimPoint = cannon->PointWorldToLocal(GetMuzzlePosition() + GetBarrelAxis() * 1000.0f);
  m_MinDamage = m_fDamage;
  // Binding again keeps the existing muzzle object, so there is at most one for each controller.
  if (!m_MuzzleObject) {
    m_MuzzleObject = dynamic_cast<ControlObject*>(CreateObject(&ControlObject::s_RTTI, true, ""));
    Guard(m_MuzzleObject);
    if (m_MuzzleObject && m_Elements[kMuzzle] >= 0)
      cannon->AttachChildToMeshElement(m_MuzzleObject, m_Elements[kMuzzle], false);
  }
  PoseElements();
}

void CannonController::ResolveElements() {
  if (!m_Cannon) return;
  for (int i = 0; i < kElements; ++i) m_Elements[i] = m_Cannon->GetElementID(m_ElementNames[i].c_str());
  // Models name the turning element in one of two ways; the alternative is used when the first is
  // absent. A negative id means the element does not exist.
  if (m_Elements[kHoriz] < 0) m_Elements[kHoriz] = m_Elements[kHorizAlt];
}

// Degrades in steps: a missing element gives the cannon's position, and with no cannon the
// controller's own position is returned, so callers get a point in each case.
vec3 CannonController::ElementWorldPos(int element) const {
  if (!m_Cannon) return GetWorldPosition();
  return element >= 0 ? m_Cannon->GetElementWorldPos(element) : m_Cannon->GetWorldPosition();
}

vec3 CannonController::GetMuzzlePosition() const { return ElementWorldPos(m_Elements[kMuzzle]); }
vec3 CannonController::GetVerticalPivotPosition() const { return ElementWorldPos(m_Elements[kVert]); }
vec3 CannonController::GetBarrelBasePosition() const { return ElementWorldPos(m_Elements[kBarrel]); }

// Prefers the muzzle element's axis and falls back to the barrel's. The X row is negated because
// the barrel points along -X, and with no cannon that default direction is returned.
vec3 CannonController::GetBarrelAxis() const {
  if (!m_Cannon) return vec3(-1.0f, 0.0f, 0.0f);
  const int element = m_Elements[kMuzzle] >= 0 ? m_Elements[kMuzzle] : m_Elements[kBarrel];
  return cannon_math::Unit(m_Cannon->GetElementWorldMatrix(element).GetRow(0) * -1.0f);
}

// The vertical element and everything it carries tips by the pitch and turns
// with the horizontal one; the spinning barrel turns on its own axis too.
void CannonController::PoseElements() {
  // Each pose starts from the rest frames instead of the last pose, so calling this repeatedly
  // adds no drift and the result depends only on the current yaw, pitch and spin.
  if (!m_Cannon) return;
  const vec3 up(0.0f, 1.0f, 0.0f);
  // The axis lies level and square to the resting barrel. For a rest direction of (-1, 0, 0) it is
  // (0, 0, -1).
  const vec3 pitchAxis = cannon_math::Unit(Cross(m_RestDirection, up));
  // AimAt measures yaw with atan2(z, x), which runs the opposite way from a turn about the up
  // axis, hence the sign: a yaw of -45 turns the elements by +45.
  const float yaw = -m_Yaw;
  if (m_Elements[kHoriz] >= 0)
    m_Cannon->SetElementLocalMatrix(
        m_Elements[kHoriz],
        cannon_math::RotateFrame(cannon_math::RestFrame(m_Cannon, m_Elements[kHoriz]), m_HorizPivot, up, yaw));
  const int carried[] = {m_Elements[kVert], m_Elements[kBarrel], m_Elements[kDrum], m_Elements[kRotBarrel],
                         m_Elements[kHandGrip]};
  const int spinning = m_Cannon->GetBarrelElement();
  for (int element : carried) {
    // A model may use one element for both turning and tipping. It was posed above with yaw alone,
    // and tipping it here would overwrite that.
    if (element < 0 || element == m_Elements[kHoriz]) continue;
    mtx43 rest = cannon_math::RestFrame(m_Cannon, element);
    if (element == spinning)
      rest = cannon_math::RotateFrame(rest, rest.GetRow(3), m_RestDirection, m_Cannon->GetSpinAngle());
    // Spin comes first, then pitch, then yaw. The pitch axis and pivot are given for the unturned
    // gun, so yawing first would tip the barrel about the wrong axis.
    const mtx43 pitched = cannon_math::RotateFrame(rest, m_VertPivot, pitchAxis, m_Pitch);
    m_Cannon->SetElementLocalMatrix(element, cannon_math::RotateFrame(pitched, m_HorizPivot, up, yaw));
  }
}

// ---- turning ----

void CannonController::SetConeAngle(float degrees) {
  m_ConeAngle = degrees;
  m_ConeCosine = std::cos(degrees * cannon_math::kDegrees);
}

void CannonController::SetMaxHAngle(float degrees) {
  m_fMaxHAngle = degrees;
  // The cap keeps the cosine falling as the limit grows. A limit of 360 is taken as 180 and gives
  // -1, where cos(360) would give 1, the same as no freedom to turn.
  m_LimitCosine = std::cos(std::min(degrees, 180.0f) * cannon_math::kDegrees);
}

// Sets targets only; the gun gets there over the following post-updates. The yaw is the point's
// bearing less the rest bearing.
void CannonController::AimAt(const vec3& point) {
  if (!m_Cannon) return;
  const vec3 local = m_Cannon->PointWorldToLocal(point);
  const vec3 fromH = local - (m_HorizPivot + vec3(m_BarrelOffsetH, 0.0f, 0.0f));
  const float restYaw = std::atan2(m_RestDirection.z, m_RestDirection.x) / cannon_math::kDegrees;
  // With the barrel resting along -X the rest bearing is 180. A point 100 units along -X and 100
  // along +Z has a bearing of 135, so the yaw is -45; with a horizontal limit of 30 it is then
  // clamped to -30. A limit of 180 or more means a full circle and no clamp.
  float yaw = NormalizeAngleDeg(std::atan2(fromH.z, fromH.x) / cannon_math::kDegrees - restYaw);
  if (m_fMaxHAngle < 180.0f) yaw = ClampFloat(yaw, -m_fMaxHAngle, m_fMaxHAngle);
  const vec3 fromV = local - (m_VertPivot + vec3(0.0f, m_BarrelOffsetV, 0.0f));
  const float flat = std::sqrt(fromV.x * fromV.x + fromV.z * fromV.z);
  const float restPitch = std::atan2(m_RestDirection.y, std::sqrt(m_RestDirection.x * m_RestDirection.x +
                                                                   m_RestDirection.z * m_RestDirection.z)) /
                          cannon_math::kDegrees;
  // Elevation is measured against the level distance, whatever the bearing. A point 100 units up
  // and 100 away gives 45 degrees, less the elevation the barrel has at rest.
  const float pitch = NormalizeAngleDeg(std::atan2(fromV.y, flat) / cannon_math::kDegrees - restPitch);
  m_AimPoint = local;
  SetTargetYaw(yaw, false);
  SetTargetPitch(pitch, false);
}

// Without immediate only the target changes and UpdateYaw closes the gap over time. With it the
// gun jumps and is posed at once. The zero-time update then moves nothing further, though for a
// gun that turns full circle it brings the angle back into range.
void CannonController::SetTargetYaw(float degrees, bool immediate) {
  if (m_Operator) m_Operator->OnGatlingHookA(this, static_cast<int>(-m_Yaw));
  m_TargetYaw = degrees;
  if (!immediate) return;
  m_Yaw = degrees;
  UpdateYaw(0.0f);
  PoseElements();
}

void CannonController::SetTargetPitch(float degrees, bool immediate) {
  if (m_Operator) m_Operator->OnGatlingHookB(this, static_cast<int>(-degrees));
  m_TargetPitch = degrees;
  if (!immediate) return;
  m_Pitch = degrees;
  UpdatePitch(0.0f);
  PoseElements();
}

// Works out a damped step and a constant-speed step and takes the shorter. Far from the target the
// speed limit rules, near it the damping eases the gun in. From 0 to 10 with base 0.9, speed 30
// and dt 0.02, damping would reach 1 and speed 0.6, so the result is 0.6. From 9 the damped step
// to 9.1 is the shorter one.
float CannonController::DampedStep(float current, float target, float base, float speed, float dt, bool wraps) const {
  float k = 1.0f;
  // The exponent counts fiftieths of a second, so base is the share of the gap left after 0.02
  // seconds, whatever the frame rate. A frame longer than half a second counts as half a second
  // here, and zero time leaves the angle as it is.
  if (dt > 0.0f) k = std::pow(base, 50.0f * std::min(dt, 0.5f));
  // On a full circle the gap is taken the short way round: from 170 to -170 it is 20 degrees
  // forward, not 340 back.
  const float difference = wraps ? NormalizeAngleDeg(current - target) : current - target;
  const float damped = target + k * difference;
  const float towards = -difference;
  // The step never exceeds the gap, so the gun does not overshoot, and a negative speed counts as
  // none.
  const float step = std::min(std::fabs(towards), std::max(0.0f, speed * dt));
  const float linear = current + (towards < 0.0f ? -step : step);
  const float movedDamped = std::fabs(damped - current);
  const float next = std::fabs(linear - current) <= movedDamped ? linear : damped;
  return wraps ? NormalizeAngleDeg(next) : next;
}

void CannonController::UpdateYaw(float dt) {
  const float before = m_Yaw;
  // Wrapping is allowed only for a gun that can turn full circle. With a smaller limit the short
  // way round could lead through the directions it may not face.
  m_Yaw = DampedStep(m_Yaw, m_TargetYaw, m_DampingH * 0.6f, GetTurnSpeedH(), dt, m_fMaxHAngle >= 180.0f);
  // The offset gathers the movement made, not the target, and UpdatePitch does the same for its
  // own angle.
  m_AimOffsetYaw += m_Yaw - before;
}

void CannonController::UpdatePitch(float dt) {
  const float before = m_Pitch;
  m_Pitch = DampedStep(m_Pitch, m_TargetPitch, m_DampingV * 0.3f, GetTurnSpeedV(), dt, false);
  m_AimOffsetPitch += m_Pitch - before;
}

void CannonController::UpdateRotation(float dt) {
  const float yaw = m_Yaw, pitch = m_Pitch;
  UpdateYaw(dt);
  UpdatePitch(dt);
  // Posing rewrites several element matrices, so it is skipped on frames in which neither angle
  // moved.
  if (yaw != m_Yaw || pitch != m_Pitch) PoseElements();
}

// Keeps the present bearing but levels the barrel, so a gun going idle does not swing round.
void CannonController::HoldPosition() {
  SetTargetYaw(m_Yaw, false);
  SetTargetPitch(0.0f, false);
}

void CannonController::OnPostUpdate() {
  // While the cannon is inactive nothing turns, and a requested shot stays pending until it is
  // active again.
  if (!m_Cannon || !m_Cannon->IsActiveOnModule()) return;
  if (m_ShotRequested) {
    // Cleared before the shot, so that a request raised during Shoot is kept for the next frame.
    // Shooting comes before turning, so the shot uses the pose the gun already has.
    m_ShotRequested = false;
    Shoot();
  }
  m_AutomaticRunning = false;
  UpdateRotation(GetTimeDelta());
  if (m_Operator) {
    m_Operator->OnGatlingHookA(this, static_cast<int>(-m_Yaw));
    m_Operator->OnGatlingHookB(this, static_cast<int>(-m_Pitch));
  }
}

// ---- modes ----

void CannonController::SetMode(int mode) {
  m_Mode = mode;
  ApplyMode();
}

void CannonController::ApplyMode() {
  if (m_Mode == kCannonIdle) EnterIdleMode();
  else if (m_Mode == kCannonAutomatic) EnterAutomaticMode();
}

void CannonController::EnterIdleMode() {
  // AdjustCannonPosition keeps itself going by scheduling its next call, so leaving it pending
  // would carry it on into a later mode. The aiming and target search calls are dropped with it.
  for (const CRTTIVoidMethod* method : {&g_CannonAdjustOrientation, &g_CannonAdjustPosition, &g_CannonGetAllTargets,
                                        &g_CannonRecalculateTargets})
    DisableCallMethod(method);
  HoldPosition();
  SetAimValues(2.0f, 0.0f);
}

// The operator and side are set before the mode, so they are in place when automatic mode is
// entered. A pawn that is not a BrimelActor leaves the previous side unchanged.
void CannonController::MountAI(Pawn* pawn) {
  m_Operator = pawn;
  Guard(pawn);
  if (auto* actor = dynamic_cast<BrimelActor*>(pawn)) m_ConflictSide = actor->GetConflictSide();
  SetMode(kCannonAutomatic);
}

// Runs the gun with no one at it: the side comes from the caller instead of an operator.
void CannonController::StartAutomatic(int side) {
  m_ConflictSide = side;
  m_Operator = nullptr;
  SetMode(kCannonAutomatic);
}

// Operator and target are dropped first, so the stop and idle steps run without them. The effect
// names return to the constructor's defaults.
void CannonController::DismountAI() {
  m_Operator = nullptr;
  m_Target = nullptr;
  StopDelayedFire();
  SetMode(kCannonIdle);
  SetBlastEffect("gatlingblast");
  SetSmokeEffects("gatlingsmoke");
}

void CannonController::SetBlastEffect(const char* name) { m_asMuzzleEffects[0] = name ? name : ""; }

// One name sets both smoke effects: "gatlingsmoke" also selects "gatlingsmoke2".
void CannonController::SetSmokeEffects(const char* name) {
  const std::string smoke = name ? name : "";
  m_asMuzzleEffects[1] = smoke;
  m_asMuzzleEffects[2] = smoke + "2";
}

// The scheduler knows one method, and the mode picks what it does. In idle mode a late call falls
// through and does nothing.
void CannonController::AdjustOrientation() {
  if (m_Mode == kCannonAutomatic) AutomaticAimStep();
  else if (m_Mode == kCannonTargeted) AimAndFireCheck();
}

// The steps called here schedule the next call themselves, so in a mode other than these two the
// chain ends.
void CannonController::AdjustCannonPosition() {
  if (m_Mode == kCannonAutomatic) AutomaticIdleStep();
  else if (m_Mode == kCannonTargeted) IdleAdjust();
}

void CannonController::ReturnToRest() {
  SetTargetYaw(0.0f, false);
  SetTargetPitch(0.0f, false);
}

void CannonController::AutomaticIdleStep() {
  // While it fires the gun stays where its aim holds it; once fire has
  // stopped, with nothing to aim at, it swings back along its rest line.
  if (m_FireMode != kModeNone) OnIdlePitch(35.0f + m_Random.Float(20.0f));
  else ReturnToRest();
  // The random part keeps the steps from falling into a fixed rhythm: a draw of 0.5 gives 3 + 1.5
  // = 4.5 seconds.
  CallMethodIn(&g_CannonAdjustPosition, 3.0f + 3.0f * m_Random.Float(1.0f));
}

void CannonController::IdleAdjust() {
  // A gun aimed by its own checks goes back to rest once it has no target.
  if (!m_Target) ReturnToRest();
  CallMethodIn(&g_CannonAdjustPosition, 3.0f + 3.0f * m_Random.Float(1.0f));
}

// The first call comes after 0.05 seconds and then repeats at that interval, 20 times a second,
// until it is disabled.
void CannonController::StartAdjustOrientation() { CallMethodEvery(&g_CannonAdjustOrientation, 0.05f, 0.05f); }

// ---- save ----

void CannonController::Save(ISaveFile* file) {
  WeaponBullet::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* c = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Cannon));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Operator));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target));
  c->WriteObjectRef(m_MuzzleObject);
  for (float v : {m_Yaw, m_TargetYaw, m_Pitch, m_TargetPitch, m_AimOffsetYaw, m_AimOffsetPitch, m_ConeAngle,
                  m_fMaxHAngle, m_fMinVAngle, m_fMaxVAngle, m_FreeSpeedH, m_FreeSpeedV, m_OperatorSpeedH,
                  m_OperatorSpeedV, m_WeightBarrel, m_WeightDistance, m_WeightForward, m_SpreadDeflection,
                  m_SpreadRoll, m_AimValueH, m_AimValueV, m_Heat, m_ReloadDrumTime, m_ReloadTime, m_LongDelay,
                  m_ShootVisibleDelay, m_fDamage, m_fRange, m_FirePeriod, m_fShotsPerMinute, m_LastShotTime})
    c->WriteFloat(v);
  for (bool v : {m_Enabled, m_ControllerFlag, m_AimedAndClear, m_Reloading, m_FireInput, m_FireInputBefore,
                 m_Firing, m_ShotRequested, m_StopPending})
    c->WriteBool(v);
  for (int v : {m_ConflictSide, m_AimState, m_Mode, m_SavedMode, m_iShotsPerBurst, m_ShotsInBurst, m_FireMode,
                nAmmo, m_ShotsTotal})
    c->WriteInt(v);
  c->WriteVec3(m_SearchCentre);
  c->WriteVec3(m_LastPosition);
  c->WriteVec3(m_AimPoint);
  c->WriteInt64(static_cast<int64_t>(m_Random.GetState()));
  // The targets of the last search: the next choice is made among them.
  c->WriteInt(static_cast<int>(m_Targets.size()));
  // Null entries are written as well, so the number of references matches the count before them.
  for (Actor* listed : m_Targets) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(listed));
}

void CannonController::Load(ISaveFile* file) {
  WeaponBullet::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and this class's fields then keep the values they had.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* c = chunk.GetChunk();
  m_Cannon = dynamic_cast<StationaryCannon*>(SgLoadObjectRef(&chunk));
  m_Operator = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_Target = dynamic_cast<Actor*>(SgLoadObjectRef(&chunk));
  m_MuzzleObject = dynamic_cast<ControlObject*>(c->ReadObjectRef());
  for (float* v : {&m_Yaw, &m_TargetYaw, &m_Pitch, &m_TargetPitch, &m_AimOffsetYaw, &m_AimOffsetPitch, &m_ConeAngle,
                   &m_fMaxHAngle, &m_fMinVAngle, &m_fMaxVAngle, &m_FreeSpeedH, &m_FreeSpeedV, &m_OperatorSpeedH,
                   &m_OperatorSpeedV, &m_WeightBarrel, &m_WeightDistance, &m_WeightForward, &m_SpreadDeflection,
                   &m_SpreadRoll, &m_AimValueH, &m_AimValueV, &m_Heat, &m_ReloadDrumTime, &m_ReloadTime,
                   &m_LongDelay, &m_ShootVisibleDelay, &m_fDamage, &m_fRange, &m_FirePeriod, &m_fShotsPerMinute,
                   &m_LastShotTime})
    *v = c->ReadFloat();
  for (bool* v : {&m_Enabled, &m_ControllerFlag, &m_AimedAndClear, &m_Reloading, &m_FireInput, &m_FireInputBefore,
                  &m_Firing, &m_ShotRequested, &m_StopPending})
    *v = c->ReadBool();
  for (int* v : {&m_ConflictSide, &m_AimState, &m_Mode, &m_SavedMode, &m_iShotsPerBurst, &m_ShotsInBurst,
                 &m_FireMode, &nAmmo, &m_ShotsTotal})
    *v = c->ReadInt();
  m_SearchCentre = c->ReadVec3();
  m_LastPosition = c->ReadVec3();
  m_AimPoint = c->ReadVec3();
  m_Random = RandomStream(static_cast<uint64_t>(c->ReadInt64()));
  m_Targets.clear();
  // The target list is the chunk's last part and may be absent, in which case the list stays
  // empty. The count is clamped, so a damaged one cannot make the list grow without bound.
  if (c->DataRemaining() > 0) {
    const int listed = std::clamp(c->ReadInt(), 0, kMaxTargets + 1);
    for (int i = 0; i < listed; ++i) m_Targets.push_back(dynamic_cast<Actor*>(SgLoadObjectRef(&chunk)));
    for (Actor* target : m_Targets) Guard(dynamic_cast<IGSObject*>(target));
  }
  // Guards are not part of the chunk, so they are set up again for the restored pointers; null
  // ones are skipped by Guard.
  for (IGSObject* kept : {dynamic_cast<IGSObject*>(m_Cannon), dynamic_cast<IGSObject*>(m_Operator),
                          dynamic_cast<IGSObject*>(m_Target), static_cast<IGSObject*>(m_MuzzleObject)})
    Guard(kept);
  m_MinDamage = m_fDamage;
  // Only the angles are saved. Passing them through their own setters brings the cosines back in
  // line.
  SetConeAngle(m_ConeAngle);
  SetMaxHAngle(m_fMaxHAngle);
}

void CannonController::PostLoad() {
  WeaponBullet::PostLoad();
  // Element ids and pivots are looked up again from the cannon's model, not loaded. This must come
  // before PoseElements, which uses both with the restored angles.
  ResolveElements();
  if (m_Cannon) {
    m_VertPivot = cannon_math::RestPivot(m_Cannon, m_Elements[kVert]);
    m_HorizPivot = cannon_math::RestPivot(m_Cannon, m_Elements[kHoriz]);
    const vec3 barrel = cannon_math::RestPivot(m_Cannon, m_Elements[kBarrel]);
    m_BarrelOffsetH = barrel.x - m_HorizPivot.x;
    m_BarrelOffsetV = barrel.y - m_VertPivot.y;
  }
  // Stopping first means that a gun still hot from the save does not end up with two sets of
  // effects.
  StopOverheatEffects();
  if (m_Heat > 0.0f) StartOverheatEffects();
  PoseElements();
  // Every mode other than automatic, idle included, takes the second path.
  if (m_Mode == kCannonAutomatic) ResumeAutomatic();
  else ResumePlayer();
}

void CannonController::ResumePlayer() {
  // If the trigger was not held when saving, firing is ended. The qualified call runs the
  // WeaponOld version directly and bypasses any override.
  if (!m_FireInput) WeaponOld::StopFire();
}

void CannonController::ResumeAutomatic() {
  // The scheduled steps come back with the object's pending calls.
  if (!m_Enabled) StopDelayedFire();
}

void CannonController::DescribeState(std::string& out) {
  char text[256];
  // Actor is cast to reach GetName. The text is built in two passes through one buffer, and
  // snprintf cuts an overlong name short instead of running past the end.
  const IGSObject* target = dynamic_cast<const IGSObject*>(m_Target);
  std::snprintf(text, sizeof text, "mode=%d yaw=%.2f pitch=%.2f heat=%.2f burst=%d/%d target=%s ammo=%d shots=%d%s",
                m_Mode, static_cast<double>(m_Yaw), static_cast<double>(m_Pitch), static_cast<double>(m_Heat),
                m_ShotsInBurst, m_iShotsPerBurst, target ? target->GetName() : "none", nAmmo, m_ShotsTotal,
                m_Reloading ? " reloading" : "");
  out += text;
  std::snprintf(text, sizeof text, " cand=%d chosen=%s aim=%d fire=%d", static_cast<int>(m_Targets.size()),
                target ? target->GetName() : "none", m_AimState, m_FireMode != kModeNone ? 1 : 0);
  out += text;
}
