/*
 * Flies a bird along a Catmull-Rom curve through linked waypoints and lets it strike what it
 * touches. After the base update, OnPostUpdate moves the bird with EagleFly and then picks its
 * animation from the resulting heading and speed. StartFlight lays out four path points, and
 * EagleFly shifts them along by one when a leg is finished; m_Legs and m_LastUpdate together mark
 * a flight as running. A collision only records a hit, which DelayedMakeDamage settles at the
 * frame's end. Path points, the current waypoint and the hit target are kept with their ids, so
 * EagleFly and DelayedMakeDamage can tell when one has left the level.
 */
#include "games/RoriRUR/Game/World/Fauna/Eagle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/SurfaceTables.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<Eagle> Eagle::s_RTTI("Eagle", Eagle::kClassId, &Eagle::RegisterFields, &Pawn::s_RTTI);

namespace {

// Describes the method to the script system so that OnODECollision can queue it by functor for the
// end of the frame.
const CRTTIVoidMethod g_EagleDelayedMakeDamageMethod(&Eagle::s_RTTI, "DelayedMakeDamage",
                                                     &ScriptMethod<Eagle, &Eagle::DelayedMakeDamage>);

// Indexed by the Anim enum, so the order must stay fly, glide, attack, catch; the glide plays
// "Eagle_Wing".
constexpr const char* kEagleAnims[] = {"Eagle_Fly", "Eagle_Wing", "Eagle_Attack", "Eagle_Catch"};
constexpr const char* kEagleAnimElement = "bip01";
constexpr const char* kEagleMesh = "Eagle.msh";
constexpr const char* kEagleRagdoll = "Data/Physics/Ragdoll/EagleRagdoll.phx";

vec3 EagleCross(const vec3& a, const vec3& b) {
  return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float EagleDot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A vector too short to normalise comes back unchanged, which avoids dividing by zero; callers may
// therefore get a near-zero vector instead of a unit one.
vec3 EagleUnit(const vec3& v) {
  const float length = v.Length();
  return length > 0.000001f ? v * (1.0f / length) : v;
}

}  // namespace

// ---- path points ----

void EaglePathPoint::Set(IGSObject* target) {
  object = target;
  objectId = target ? target->GetID() : -1;
  auto* placed = dynamic_cast<IControlObject*>(target);
  // Only an object hanging under a parent is followed live; for others the place read here is
  // final, even if they move later.
  followsObject = placed && placed->GetParent() != nullptr;
  position = placed ? placed->GetWorldPosition() : vec3();
}

void EaglePathPoint::SetFixed(const vec3& place) {
  object = nullptr;
  objectId = -1;
  followsObject = false;
  position = place;
}

vec3 EaglePathPoint::Get() const {
  // If the followed object is gone, the curve falls back to the place stored when the point was
  // set, not to the last place it was seen.
  if (followsObject && IsLive()) {
    if (auto* placed = dynamic_cast<IControlObject*>(object)) return placed->GetWorldPosition();
  }
  return position;
}

bool EaglePathPoint::IsLive() const {
  // The stored pointer is compared, never dereferenced, so this works even when the object has
  // been deleted.
  return object && engine::ObjectManager().FindObjectByID(objectId) == object;
}

// ---- fields ----

void Eagle::RegisterFields() {
  RTTIFields<Eagle> f(s_RTTI);
  f.Interface(iact_ChangeWaypoint::s_RTTI);
  f.Pointer(&Eagle::cWaypoint, Waypoint::s_RTTI, "cWaypoint", "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:EAGLE;d:First waypoint;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&Eagle::bDisappearOnStart, "bDisappearOnStart", "f:EDIT;e:CHECKBOX;c:EAGLE;")
      .Compress<bool>(4, false, true, 2, "bool");
  struct SFloat {
    float Eagle::*field;
    const char* name;
  };
  static const SFloat kFloats[] = {
      {&Eagle::fStartSpeed, "fStartSpeed"},       {&Eagle::fDestSpeed, "fDestSpeed"},
      {&Eagle::fAcceleration, "fAcceleration"},   {&Eagle::fDamageMin, "fDamageMin"},
      {&Eagle::fDamageMax, "fDamageMax"},         {&Eagle::fNextDamageDelay, "fNextDamageDelay"},
      {&Eagle::fPushForceMin, "fPushForceMin"},   {&Eagle::fPushForceMax, "fPushForceMax"},
      {&Eagle::fPushDuration, "fPushDuration"},
  };
  for (const SFloat& v : kFloats) f.Value<CRTTIFieldFloat>(v.field, v.name, "f:EDIT;e:EDIT;c:EAGLE;");
  constexpr const char* kSoundField = "f:EDIT;e:EDIT;c:EAGLE;";
  f.String<qrv::string, &Eagle::sWingBeatingSound>("sWingBeatingSound", kSoundField);
  f.String<qrv::string, &Eagle::sSqueakSound>("sSqueakSound", kSoundField);
  f.String<qrv::string, &Eagle::sAttackSound>("sAttackSound", kSoundField);
  f.String<qrv::string, &Eagle::sWoundedSound>("sWoundedSound", kSoundField);
  f.String<qrv::string, &Eagle::sFlyBySound>("sFlyBySound", kSoundField);
  f.Value<CRTTIFieldFloat>(&Eagle::fSoundsMin, "fSoundsMin", "f:EDIT;e:EDIT;c:EAGLE;");
}

Eagle::Eagle() {
  fDamageThreshold = 50.0f;
  m_sMeshName = kEagleMesh;
  m_sDeadPhysicsScript = qrv::string(kEagleRagdoll);
}

// ---- life ----

void Eagle::OnCreate() {
  // Each eagle draws from its own stream, seeded by its place in the level;
  // the actor's creation draws there too.
  m_Rng = RandomStream(GetStableSeed() * 0xD1B54A32D192ED03ULL + 0x122);
  // Seeded from the main stream's state without drawing from it, so the sound stream leaves the
  // flight's sequence of draws untouched.
  m_SoundRng = RandomStream(m_Rng.GetState() ^ 0x5A5A5A5AULL);
  m_Rng.Run([this] { Pawn::OnCreate(); });
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetCollFlags(0x10000000);
  SetTraceCollType(3);
  SetConflictSide(3);
  PrepareSoundPatterns();
  m_LastPosition = GetWorldPosition();
  m_Forward = EagleUnit(GetForwardVector());
  // A bird hidden at the start has no flight yet; Appear starts it.
  if (bDisappearOnStart)
    Disappear(nullptr);
  else
    StartFlight();
}

void Eagle::OnActivateOnModule() { Pawn::OnActivateOnModule(); }

void Eagle::Appear(IGSObject* reference) {
  GroupObject::Appear(reference);
  EnableRendering(true);
  PlayEagleSound(kSqueakSound, 1.0f);
  StartFlight();
}

void Eagle::OnEditorObjectAdd(IGSObject* added, bool flag) {
  Pawn::OnEditorObjectAdd(added, flag);
  if (auto* waypoint = dynamic_cast<Waypoint*>(added)) {
    cWaypoint = waypoint;
    EditorMarkAttributeToSave("cWaypoint");
  }
}

// Null when the level is no BrimelModuleSingle or has no player; SelectEagleAnim then stays with
// flapping and gliding.
IControlObject* Eagle::FindPlayer() const {
  auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
  return module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
}

Waypoint* Eagle::GetAfterWaypoint() const {
  return m_After.IsLive() ? dynamic_cast<Waypoint*>(m_After.object) : nullptr;
}

// StopFlight sets the id to -1, so a stopped eagle reports no current waypoint even while
// cWaypoint is still set.
Waypoint* Eagle::GetCurrentWaypoint() const {
  return cWaypoint && m_WaypointId >= 0 && engine::ObjectManager().FindObjectByID(m_WaypointId) == cWaypoint
             ? cWaypoint
             : nullptr;
}

// ---- sounds ----

const qrv::string& Eagle::SoundName(int pattern) const {
  // Static because the function returns a reference, which must outlive the call for an unknown
  // pattern too.
  static const qrv::string kNone;
  switch (pattern) {
    case kWingSound: return sWingBeatingSound;
    case kSqueakSound: return sSqueakSound;
    case kAttackSound: return sAttackSound;
    case kWoundedSound: return sWoundedSound;
    case kFlyBySound: return sFlyBySound;
    default: return kNone;
  }
}

void Eagle::PrepareSoundPatterns() {
  for (int i = 0; i < kSoundCount; ++i) {
    const qrv::string& name = SoundName(i);
    // Only a name holding "_XX" counts as a pattern with variants: "eagle_wings_XX.wav" is kept,
    // while a plain "eagle.wav" leaves the entry empty and PlayEagleSound uses the name as it is.
    // This has to run before the first sound is played.
    m_Patterns[i] = !name.empty() && std::strstr(name.c_str(), "_XX") ? name : qrv::string();
  }
}

void Eagle::PlayEagleSound(int pattern, float volume) {
  if (pattern < 0 || pattern >= kSoundCount) return;
  qrv::string name;
  if (!m_Patterns[pattern].empty()) {
    const char* text = m_Patterns[pattern].c_str();
    name = m_SoundRng.Run([text] { return PickSoundVariant(text); });
  } else {
    name = SoundName(pattern);
  }
  if (name.empty()) return;
  m_LastSound = name.c_str();
  AttachSound(name.c_str(), false, volume, fSoundsMin, vec3(), 1.0f, 0);
}

// ---- flight ----

void Eagle::SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) {
  (void)stopActivity;
  // A null waypoint, or one that is no Waypoint, arrives as null and so ends the flight under way.
  ChangeWaypoint(dynamic_cast<Waypoint*>(waypoint), instant);
}

void Eagle::ChangeWaypoint(Waypoint* waypoint, bool teleport) {
  if (IsDead()) return;
  cWaypoint = waypoint;
  // The line to the next waypoint gives the heading, so a waypoint without a successor cannot be
  // teleported to. The eagle is put kLeadIn before the waypoint: with the waypoint at the origin
  // and the next one along +x, it lands at x = -100 facing +x.
  if (teleport && waypoint && waypoint->cNext) {
    const vec3 at = waypoint->GetWorldPosition();
    const vec3 along = EagleUnit(waypoint->cNext->GetWorldPosition() - at);
    FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), along, at - along * kLeadIn);
    m_Forward = along;
    m_LastPosition = GetWorldPosition();
  }
  // The flight it was on ends here; a chain it cannot fly leaves it where it is.
  StopFlight();
  StartFlight();
}

float Eagle::Draw(float lo, float hi) { return m_Rng.FloatInRange(lo, hi); }

// Speed, bank and heading are left alone: Die still needs the speed and heading for the falling
// body.
void Eagle::StopFlight() {
  m_Legs = 0;
  m_LastUpdate = -1.0;
  m_WaypointId = -1;
}

void Eagle::StartFlight() {
  // The curve needs a point beyond the leg's end, so a lone waypoint starts no flight.
  if (!cWaypoint || !cWaypoint->cNext) return;
  m_WaypointId = cWaypoint->GetID();
  const vec3 here = GetWorldPosition();
  m_Forward = EagleUnit(GetForwardVector());
  m_LegStart.SetFixed(here);
  m_LegEnd.Set(cWaypoint);
  // The first leg has no earlier waypoint, so a point 100 units behind the bird stands in for it
  // and makes the curve leave roughly along the present heading.
  m_Before.SetFixed(here - m_Forward * kLeadIn);
  m_After.Set(cWaypoint->cNext);
  m_LegLength = (m_LegEnd.Get() - m_LegStart.Get()).Length();
  m_Progress = 0.0f;
  m_Speed = fStartSpeed;
  // The first step measures its time from here; a step taken at this same instant has dt 0 and
  // does nothing.
  m_LastUpdate = GetTime();
  m_LastPosition = here;
  m_Legs = 1;
}

void Eagle::EagleFly() {
  const double now = GetTime();
  const float dt = static_cast<float>(now - m_LastUpdate);
  // The IsFlying test matters because a stopped flight has m_LastUpdate at -1, which would make dt
  // look positive.
  if (!IsFlying() || dt <= 0.0f) return;
  // A waypoint of the leg or the one after taken from the level: the eagle
  // stays where it is rather than follow it.
  if (!GetCurrentWaypoint() || !GetAfterWaypoint()) {
    StopFlight();
    return;
  }
  if (std::fabs(fDestSpeed - m_Speed) > kSpeedTolerance)
    m_Speed = MoveTowards(m_Speed, fDestSpeed, fAcceleration, dt);
  const float step = m_Speed * dt;
  m_Progress += step;
  // At most one leg is finished per step. With waypoints A, B and C the legs run from the start to
  // A and from A to B; on reaching B the flight ends, since C has no successor and serves only to
  // shape the curve.
  if (m_Progress >= m_LegLength) {
    Waypoint* reached = cWaypoint;
    Waypoint* next = GetAfterWaypoint();
    cWaypoint = next;
    m_WaypointId = next->GetID();
    if (next->cNext) {
      m_Before = m_LegStart;
      m_LegStart = m_LegEnd;
      m_LegEnd = m_After;
      m_After.Set(next->cNext);
      // The overshoot is carried over: 1030 travelled on a leg of 1000 starts the next one at 30,
      // so the bird does not stutter at waypoints.
      m_Progress -= m_LegLength;
      m_LegLength = (m_LegEnd.Get() - m_LegStart.Get()).Length();
      ++m_Legs;
      // The points are already shifted when the actions run, so an action that sends the eagle
      // elsewhere has its new leg kept rather than overwritten.
      RunActionChain(reached->aActions);
    } else {
      StopFlight();
      RunActionChain(reached->aActions);
      Disappear(nullptr);
      return;
    }
  }
  // Two waypoints at one place would cause a division by zero below. Time still moves on, and the
  // next step passes to the following leg.
  if (m_LegLength <= 0.0f) {
    m_LastUpdate = now;
    return;
  }
  // Read anew each step because points under a parent may move; m_LegLength keeps the value
  // measured when the leg began.
  const vec3 p0 = m_Before.Get(), p1 = m_LegStart.Get(), p2 = m_LegEnd.Get(), p3 = m_After.Get();
  vec3 p, d, c;
  CatmullRomVec3(std::min(m_Progress / m_LegLength, 1.0f), p0, p1, p2, p3, &p, &d, &c);
  // One step along the curve, not along its parameter: the parameter runs
  // faster where the points stand far apart.
  const float v = (p - m_LastPosition).Length();
  if (v > kSpeedTolerance) {
    // If a step of 10 moved the bird 20 along the curve, progress changes by 10 * (10/20 - 1) =
    // -5, halving the advance. It is a single correction, so the pace is close to m_Speed rather
    // than exact; a tiny v is skipped because it is the divisor.
    m_Progress += step * (step / v - 1.0f);
    m_Progress = std::max(m_Progress, 0.0f);
    CatmullRomVec3(std::min(m_Progress / m_LegLength, 1.0f), p0, p1, p2, p3, &p, &d, &c);
  }
  d = EagleUnit(d);
  const vec3 side = EagleUnit(EagleCross(d, vec3(0.0f, 1.0f, 0.0f)));
  // Both vectors are normalised, so k lies between -1 and 1 and tells to which side the path
  // bends, not how sharply. In vertical flight side is zero and the bank target with it.
  const float k = EagleDot(side, EagleUnit(c));
  m_TargetBank = LinearStep(0.0f, 1.0f, std::fabs(k)) * (k < 0.0f ? -1.0f : k > 0.0f ? 1.0f : 0.0f) * kBankLimit;
  m_Bank = MoveTowards(m_Bank, m_TargetBank, kBankRate, dt);
  const vec3 up = engine::Tools().RotateVectorAroundAxis(vec3(0.0f, 1.0f, 0.0f), m_Bank, d);
  // In degrees: a frame of 0.02 seconds allows a turn of 3.6. Only the facing is held back; the
  // position stays on the curve.
  const float most = kMaxTurnRate * dt;
  const float angle = AngleBetweenDeg(m_Forward, d);
  if (angle > most) {
    vec3 axis = EagleCross(m_Forward, d);
    // Exactly opposite headings have no cross product to turn about, so the banked up vector
    // serves as the axis.
    if (axis.Length() < 0.000001f) axis = up;
    d = EagleUnit(engine::Tools().RotateVectorAroundAxis(m_Forward, most, EagleUnit(axis)));
  }
  FromUpForwardPos(up, d, p);
  m_LastPosition = p;
  m_Forward = d;
  m_LastUpdate = now;
}

void Eagle::SelectEagleAnim() {
  const double now = GetTime();
  // The way the bird faces now: a flight sets it each step, a script's
  // placing or a stopped flight leaves it as placed.
  const vec3 forward = EagleUnit(GetForwardVector());
  int index;
  const bool flapping = m_AnimIndex == kAnimFly;
  // The bird flaps whenever its nose is more than about 6 degrees up or it is below cruise speed.
  // Otherwise m_SwitchTime, an absolute time, ends the present phase: flapping drawn after a glide
  // lasts 1 to 3 seconds, a glide 2 to 5.
  if (forward.y > kClimbThreshold || m_Speed < fDestSpeed || (flapping && now < m_SwitchTime) ||
      (!flapping && now > m_SwitchTime)) {
    index = kAnimFly;
    if (m_AnimIndex == kAnimGlide) m_SwitchTime = now + Draw(1.0f, 3.0f);
  } else {
    index = kAnimGlide;
    if (m_AnimIndex != kAnimGlide) m_SwitchTime = now + Draw(2.0f, 5.0f);
  }
  if (const IControlObject* player = FindPlayer()) {
    const vec3 to = player->GetWorldPosition() - GetWorldPosition();
    const float r = to.Length();
    // Nearness overrides the choice above. Within 500 units the direction does not matter; up to
    // 900 the player must be within 30 degrees of straight ahead, so at 700 units an offset of 20
    // degrees attacks and one of 45 does not.
    if (r < kCatchDistance)
      index = kAnimCatch;
    else if (r < kAttackDistance && r > 0.0f && EagleDot(to * (1.0f / r), forward) > kAttackCos)
      index = kAnimAttack;
  }
  // Animations and cries start only on a change, so a long attack run does not restart them each
  // frame.
  if (index == m_AnimIndex) return;
  m_AnimIndex = index;
  const int id = GetAnimID(kEagleAnims[index]);
  if (id >= 0) PlayAnim(id, kEagleAnimElement, true, 0.0f, -1.0f);
  // The attack run has the fly-by sound; the attack sound belongs to the catch dive.
  if (index == kAnimAttack) PlayEagleSound(kFlyBySound, 1.0f);
  if (index == kAnimCatch) PlayEagleSound(kAttackSound, 1.0f);
}

void Eagle::OnPostUpdate() {
  Pawn::OnPostUpdate();
  // Nothing moves while time stands still, and a dead bird is left to its physics. Flying comes
  // before the animation choice so that the choice sees this frame's heading and speed.
  if (GetTimeDelta() == 0.0f || IsDead()) return;
  EagleFly();
  SelectEagleAnim();
}

void Eagle::OnAnimEvent(const char* animation, const char* event) {
  Pawn::OnAnimEvent(animation, event);
  // Event "0" counts as a wing beat only while flapping; the same event from another animation
  // stays silent.
  if (event && std::strcmp(event, "0") == 0 && m_AnimIndex == kAnimFly) PlayEagleSound(kWingSound, 1.0f);
}

// ---- strikes ----

void Eagle::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                           int second, int material, int third) {
  (void)speed, (void)first, (void)second, (void)third;
  if (!other) return;
  // This runs ahead of the filters below, so it is bound neither to armed pawns nor to the damage
  // delay.
  if (m_CollisionObj && other == static_cast<IControlObject*>(m_CollisionObj)) RunActionChain(aOnCollisionWithObj);
  auto* struck = dynamic_cast<GameObject*>(other);
  auto* object = dynamic_cast<IGSObject*>(other);
  if (!struck || !object || !object->GetRTTI()->FromClass("PawnArmed") || !struck->IsReservedKind4()) return;
  const double now = GetTime();
  // A strike at 10.0 with a delay of 2 shuts out contacts up to and including 12.0. As equality is
  // refused too, even a delay of 0 allows one hit per moment, so the single pending hit is not
  // overwritten.
  if (now <= m_NextDamageTime) return;
  m_HitTarget = object;
  m_HitTargetId = object->GetID();
  m_HitValue = material;
  m_HitPosition = position;
  m_HitNormal = normal;
  if (g_pGame) {
    const CRTTIVoidFunctor call(this, &g_EagleDelayedMakeDamageMethod);
    g_pGame->CallOnFrameEnd(call);
  }
  m_NextDamageTime = now + fNextDamageDelay;
}

void Eagle::DelayedMakeDamage() {
  // The struck object may have gone from the level before the frame ended.
  IGSObject* target = m_HitTarget && engine::ObjectManager().FindObjectByID(m_HitTargetId) == m_HitTarget
                          ? m_HitTarget
                          : nullptr;
  m_HitTarget = nullptr;
  m_HitTargetId = -1;
  auto* body = dynamic_cast<IControlObject*>(target);
  if (!body) return;
  // A maximum of zero or less switches the damage off; the push below has its own switch of the
  // same kind.
  if (fDamageMax > 0.0f) {
    body->TakeDamage(Draw(fDamageMin, fDamageMax), 1.0f, this, m_HitPosition, m_HitNormal, m_HitValue,
                     static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT));
  }
  if (fPushForceMax > 0.0f) {
    if (auto* pushable = dynamic_cast<IPushable*>(target))
      pushable->SetPush(m_Forward * Draw(fPushForceMin, fPushForceMax), fPushDuration);
  }
}

void Eagle::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                         int element) {
  const bool collision = damageType == static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT) ||
                         damageType == static_cast<int>(EDamageType::COLLISION_FROM_PHYSICS);
  const auto* from = dynamic_cast<const GameObject*>(attacker);
  // Collision damage from the kind of actor the eagle itself strikes is dropped, so ramming one
  // does not wound the bird. Shots and other collisions pass on to Pawn.
  if (collision && from && from->IsReservedKind4()) return;
  Pawn::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void Eagle::Die() {
  if (IsDead()) return;
  Pawn::Die();
  StopFlight();
  if (!HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Gives all ragdoll bodies the velocity of the flight, so the bird falls onward rather than
  // straight down.
  const vec3 momentum = m_Forward * m_Speed;
  for (int body = 0; body < bind->GetBodyCount(); ++body) bind->SetBodyVelocity(body, momentum);
}

// ---- save ----

void Eagle::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Pawn::Save(&chunk);
  auto* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, GetCurrentWaypoint());
  for (const EaglePathPoint* point : {&m_Before, &m_LegStart, &m_LegEnd, &m_After}) {
    out->WriteVec3(point->position);
    // An object gone from the level is saved as null; its stored position still lets Load rebuild
    // the point.
    SgSaveObjectRef(&chunk, point->IsLive() ? dynamic_cast<ISaveGame*>(point->object) : nullptr);
    out->WriteBool(point->followsObject);
  }
  for (float value : {m_LegLength, m_Progress, m_Speed, m_Bank, m_TargetBank}) out->WriteFloat(value);
  out->WriteFloat(static_cast<float>(m_LastUpdate));
  out->WriteVec3(m_LastPosition);
  out->WriteVec3(m_Forward);
  out->WriteFloat(static_cast<float>(m_SwitchTime));
  out->WriteInt(m_AnimIndex);
  out->WriteFloat(static_cast<float>(m_NextDamageTime));
  out->WriteInt(m_Legs);
  out->WriteInt64(static_cast<int64_t>(m_Rng.GetState()));
}

void Eagle::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Pawn::Load(&chunk);
  auto* in = chunk.GetChunk();
  cWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  m_WaypointId = cWaypoint ? cWaypoint->GetID() : -1;
  for (EaglePathPoint* point : {&m_Before, &m_LegStart, &m_LegEnd, &m_After}) {
    point->position = in->ReadVec3();
    point->object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    point->objectId = point->object ? point->object->GetID() : -1;
    // The read must stay on the left of the &&: were the object tested first, a null one would
    // skip the read and shift all values after it.
    point->followsObject = in->ReadBool() && point->object;
  }
  for (float* value : {&m_LegLength, &m_Progress, &m_Speed, &m_Bank, &m_TargetBank}) *value = in->ReadFloat();
  m_LastUpdate = in->ReadFloat();
  m_LastPosition = in->ReadVec3();
  m_Forward = in->ReadVec3();
  m_SwitchTime = in->ReadFloat();
  m_AnimIndex = in->ReadInt();
  m_NextDamageTime = in->ReadFloat();
  m_Legs = in->ReadInt();
  m_Rng = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  // Comes after the reads because it must override the m_Legs and m_LastUpdate just loaded.
  if (!cWaypoint) StopFlight();
  // The loaded model starts its animation afresh.
  if (m_AnimIndex >= 0) {
    // The mask keeps a loaded index within the four names, so 5 would become 1; -1, no animation
    // yet, is excluded above.
    const int id = GetAnimID(kEagleAnims[m_AnimIndex & 3]);
    if (id >= 0) PlayAnim(id, kEagleAnimElement, true, 0.0f, -1.0f);
  }
}

void Eagle::DescribeState(std::string& out) {
  static constexpr const char* kAnimNames[] = {"fly", "glide", "attack", "catch"};
  const Waypoint* waypoint = GetCurrentWaypoint();
  char text[240];
  // Text beyond 239 characters is cut off by snprintf, and a waypoint with an empty name is shown
  // as "none". Attack run and catch dive both count as attacking.
  std::snprintf(text, sizeof text, "eagle waypoint=%s speed=%.1f bank=%.1f anim=%s attacking=%s alive=%s",
                waypoint && *waypoint->GetName() ? waypoint->GetName() : "none", static_cast<double>(m_Speed),
                static_cast<double>(m_Bank), m_AnimIndex >= 0 ? kAnimNames[m_AnimIndex & 3] : "none",
                m_AnimIndex == kAnimAttack || m_AnimIndex == kAnimCatch ? "yes" : "no", IsDead() ? "no" : "yes");
  out += text;
}
