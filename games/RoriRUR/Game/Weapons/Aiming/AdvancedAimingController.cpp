/*
 * Decides when a mounted gun opens fire, while the base class does the turning. Script calls and
 * sight events mostly set flags; UpdateCombat reads them, works out the range and passes to
 * TryFire once the gun states are idle and the wait is over. TryFire asks for the aim first and a
 * clear line second before it sets the fire mode. The wait after a blocked line and the one
 * between shots share m_NextShotTime. OnPostUpdate turns the gun before it runs combat, so the aim
 * test sees the pose of the same frame.
 */
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"

#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Being/BeingStates/PlayerStateMashine.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<AdvancedAimingController> AdvancedAimingController::s_RTTI(
    "AdvancedAimingController", AdvancedAimingController::kClassId, &AdvancedAimingController::RegisterFields,
    &AimingController::s_RTTI);
CRTTIAbstract<AimingControllerWithSound> AimingControllerWithSound::s_RTTI("AimingControllerWithSound",
                                                                           AimingControllerWithSound::kClassId,
                                                                           &NoRTTIFields,
                                                                           &AdvancedAimingController::s_RTTI);

namespace advanced_aiming {
constexpr const char* kDescriptor = "f:EDIT;e:EDIT;c:AdvancedAimingController;d:";
// A hit this close to the target point counts as reaching it: a point on the
// ground is met by the ground it lies on.
constexpr float kReachSlack = 50.0f;
}  // namespace advanced_aiming

void AdvancedAimingController::RegisterFields() {
  using A = AdvancedAimingController;
  RTTIFields<A> f(s_RTTI);
  f.Interface(IAdvancedAimingController::s_RTTI);
  const std::string d = advanced_aiming::kDescriptor;
  // Static, so the pointers handed to the field table stay valid until the program ends. The index
  // given with each field must match its place here.
  static const std::string descriptors[] = {
      d + "Min random amount of time required after seeing target before firing;",
      d + "Max random amount of time required after seeing target before firing;",
      d + "Min random amount of time Between Shots (s);",
      d + "Max random amount of time Between Shots (s);",
      d + "Min distance to target required to open fire (s);",
      d + "Max distance to target required to open fire (s);"};
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingTuning::m_fReactionTimeRandomMin), "m_fReactionTimeRandomMin",
                           descriptors[0].c_str());
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingTuning::m_fReactionTimeRandomMax), "m_fReactionTimeRandomMax",
                           descriptors[1].c_str());
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingTuning::m_fTimeBetweenShotsRandomMin),
                           "m_fTimeBetweenShotsRandomMin", descriptors[2].c_str());
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingTuning::m_fTimeBetweenShotsRandomMax),
                           "m_fTimeBetweenShotsRandomMax", descriptors[3].c_str());
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingTuning::m_fMinTargetDistance), "m_fMinTargetDistance",
                           descriptors[4].c_str());
  f.Value<CRTTIFieldFloat>(static_cast<float A::*>(&AimingTuning::m_fMaxTargetDistance), "m_fMaxTargetDistance",
                           descriptors[5].c_str());
}

AdvancedAimingController::AdvancedAimingController() {
  m_fReactionTimeRandomMin = 1.0f;
  m_fReactionTimeRandomMax = 2.0f;
  m_fTimeBetweenShotsRandomMin = 0.2f;
  m_fTimeBetweenShotsRandomMax = 1.0f;
  m_fMinTargetDistance = 250.0f;
  m_fMaxTargetDistance = 20000.0f;
  SetAimToleranceDegrees(4.0f);
}

// Keeps the cosine of the angle, so IsAimedAtTarget can compare it with a plain dot product. A
// wider tolerance gives a smaller number: 4 degrees is about 0.9976, 10 degrees about 0.9848.
void AdvancedAimingController::SetAimToleranceDegrees(float degrees) {
  m_AimTolerance = std::cos(degrees * 3.14159265358979f / 180.0f);
}

// A target object wins over the script's point, and its position is asked for on each call, so the
// aim follows it. UpdateAim in the base class also comes through here, so turning and shooting
// work on one target.
vec3 AdvancedAimingController::GetTargetPoint() const {
  return m_Target ? m_Target->GetReferencePosition(false) : m_TargetPoint;
}

// An object that is no ControlObject casts to null, as null itself does, and the gun falls back to
// m_TargetPoint.
void AdvancedAimingController::SetTarget(IGSObject* target) { m_Target = dynamic_cast<ControlObject*>(target); }

void AdvancedAimingController::SetActive(int value) {
  AimingController::SetActive(value);
  // UpdateCombat does not look at m_Active, so a request left standing here could still fire a gun
  // that was switched off.
  if (value == 0) CancelFire();
}

void AdvancedAimingController::Hide(bool hide) {
  AimingController::Hide(hide);
  m_Shown = !hide;
}

void AdvancedAimingController::Lock() {
  m_Locked = true;
  Deactivate();
}

void AdvancedAimingController::OnEnemySeen() {
  if (m_Shown) m_EnemySeen = true;
}

void AdvancedAimingController::OnEnemyLost() {
  if (!m_Shown) return;
  CancelFire();
  SetFireMode(0);
  Deactivate();
  m_EnemySeen = false;
}

void AdvancedAimingController::EnableShooting() {
  // The gun wakes as a locked gun that sees its enemy: the next combat step
  // activates it and opens fire once the target is in range.
  m_Locked = true;
  OnEnemySeen();
}

void AdvancedAimingController::RequestFire() {
  m_FireRequested = true;
  UpdateCombat();
}

void AdvancedAimingController::CancelFire() { m_FireRequested = false; }

void AdvancedAimingController::UpdateTargetInRange() {
  if (!m_Weapon) {
    m_InRange = false;
    return;
  }
  const vec3 to = GetTargetPoint() - m_Weapon->GetWorldPosition();
  const float distance = to.Length();
  // Both limits belong to the range: by default a target at 250 is in range and one at 249 is not.
  m_InRange = distance >= m_fMinTargetDistance && distance <= m_fMaxTargetDistance;
}

void AdvancedAimingController::UpdateCombat() {
  if (m_Weapon && m_Weapon->IsDead()) m_Shown = false;
  // Kept from before the update, so the second branch reacts only to a change: coming into range
  // requests fire once, and leaving it stops the gun. While the range state holds, a CancelFire
  // from elsewhere stands.
  const bool wasInRange = m_InRange;
  UpdateTargetInRange();
  if (m_Locked && m_EnemySeen) {
    Unlock();
    AimingController::SetActive(2);
    if (m_InRange) m_FireRequested = true;
  } else if (m_EnemySeen && wasInRange != m_InRange) {
    if (m_InRange) {
      m_FireRequested = true;
    } else {
      CancelFire();
      SetFireMode(0);
    }
  }
  // Nothing from here on clears the request, so it lasts through busy states and waits and can
  // lead to further shots until something cancels it.
  if (!m_FireRequested || !m_GunStates || m_GunStates->GetStateId() != kGunStateIdle) return;
  if (GetTime() > m_NextShotTime) TryFire();
}

bool AdvancedAimingController::IsAimedAtTarget() {
  vec3 to = GetTargetPoint() - GetBarrelOrigin();
  to.Normalize();
  return Dot(to, BarrelDirection()) > m_AimTolerance;
}

bool AdvancedAimingController::LineOfFireClear() {
  ILevel* level = GetLevel();
  if (!level) return true;
  const vec3 from = GetBarrelOrigin();
  const vec3 target = GetTargetPoint();
  vec3 to = target;
  SCollision hit;
  const auto* holder = dynamic_cast<const IControlObject*>(HolderModel());
  if (!level->Raytrace(2, &hit, from, to, kTraceControlObjects | kTraceStatic, holder, 0, 0)) return true;
  if ((target - to).Length() <= advanced_aiming::kReachSlack) return true;
  // The null tests matter: a hit that carries no object would otherwise equal an unset target and
  // pass as clear. Past these cases whatever was hit blocks the line, except an actor hostile to
  // the gun's side.
  if (hit.object && hit.object == static_cast<const IControlObject*>(m_Weapon)) return true;
  if (m_Exempt && hit.object == dynamic_cast<const IControlObject*>(m_Exempt)) return true;
  if (m_Target && hit.object == static_cast<IControlObject*>(m_Target)) return true;
  if (const auto* actor = dynamic_cast<const BrimelActor*>(hit.object)) {
    if (IsConflictEnemyOfSide(m_ConflictSide, actor)) return true;
  }
  return false;
}

bool AdvancedAimingController::TryFire() {
  // A gun still turning sets no wait, so the aim is tested again at the next combat step.
  if (!IsAimedAtTarget()) return false;
  if (!LineOfFireClear()) {
    ++m_BlockedTries;
    // A blocked line is tried again only after a reaction time, by default between 1 and 2
    // seconds: blocked at 10, the gun waits until some moment from 11 to 12.
    m_NextShotTime = GetTime() + m_Random.FloatInRange(m_fReactionTimeRandomMin, m_fReactionTimeRandomMax);
    return false;
  }
  StartFiring();
  return true;
}

void AdvancedAimingController::OnAttackStartLeft() {
  // Counted from the start of the attack: with the default 0.2 to 1.0, one begun at 10 holds the
  // next back until some time from 10.2 to 11.
  m_NextShotTime = GetTime() + m_Random.FloatInRange(m_fTimeBetweenShotsRandomMin, m_fTimeBetweenShotsRandomMax);
}

void AdvancedAimingController::OnPostUpdate() {
  if (m_Active) {
    // Turning toward the point: the script's direction point stands; engaging
    // follows the target object while one is set.
    UpdateRotation(GetTimeDelta());
  }
  // Not tied to m_Active, because this step is what activates a locked gun.
  if (m_Shown) UpdateCombat();
}

// The base record nests inside this chunk, and the values carry no names, so ReadChunk must take
// them in exactly this order and with the same types.
void AdvancedAimingController::WriteChunk(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  AimingController::WriteChunk(&chunk);
  ISGChunk* c = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Exempt));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target));
  for (bool v : {m_Locked, m_FireRequested, m_EnemySeen, m_Shown, m_InRange}) c->WriteBool(v);
  for (float v : {m_fTimeBetweenShotsRandomMin, m_fTimeBetweenShotsRandomMax, m_fReactionTimeRandomMin,
                  m_fReactionTimeRandomMax, m_NextShotTime})
    c->WriteFloat(v);
  c->WriteBool(m_ReloadWanted);
  c->WriteFloat(m_fMinTargetDistance);
  c->WriteFloat(m_fMaxTargetDistance);
  c->WriteBool(m_UsableByPlayer);
  c->WriteInt(m_ConflictSide);
  // Beyond the common record: how the script asked the gun to aim.
  c->WriteInt(m_AimMode);
  c->WriteInt(m_BlockedTries);
}

bool AdvancedAimingController::ReadChunk(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return false;
  // Both early returns come before any field of this class is assigned, so a record that does not
  // fit leaves them as they were.
  if (!AimingController::ReadChunk(&chunk)) return false;
  ISGChunk* c = chunk.GetChunk();
  m_Exempt = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  m_Target = dynamic_cast<ControlObject*>(SgLoadObjectRef(&chunk));
  for (bool* v : {&m_Locked, &m_FireRequested, &m_EnemySeen, &m_Shown, &m_InRange}) *v = c->ReadBool();
  for (float* v : {&m_fTimeBetweenShotsRandomMin, &m_fTimeBetweenShotsRandomMax, &m_fReactionTimeRandomMin,
                   &m_fReactionTimeRandomMax, &m_NextShotTime})
    *v = c->ReadFloat();
  m_ReloadWanted = c->ReadBool();
  m_fMinTargetDistance = c->ReadFloat();
  m_fMaxTargetDistance = c->ReadFloat();
  m_UsableByPlayer = c->ReadBool();
  m_ConflictSide = c->ReadInt();
  m_AimMode = c->ReadInt();
  m_BlockedTries = c->ReadInt();
  return true;
}

void AdvancedAimingController::DescribeState(std::string& out) {
  static const char* const kModes[] = {"idle", "point", "engage"};
  // The mode is set from outside and from saves without a check, so a value outside 0 to 2 is
  // shown as idle and never indexes the table.
  const char* mode = m_AimMode >= 0 && m_AimMode <= 2 ? kModes[m_AimMode] : "idle";
  char text[160];
  std::snprintf(text, sizeof text, "mode=%s target=%s shooting=%d in-range=%d next-shot=%.2f blocked=%d ", mode,
                m_Target ? m_Target->GetName() : "none", m_EnemySeen ? 1 : 0, m_InRange ? 1 : 0,
                static_cast<double>(m_NextShotTime), m_BlockedTries);
  out += text;
  AppendAngles(out);
}
