// The trolley's rider, what it runs into, its rolling sound, its save and
// what the world dump says of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Car/RailTrolley.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"

// OnODECollision and Ram post these two with PostAtFrameEnd, so the collision actions and the ram
// damage wait for the end of the frame instead of running inside the collision callback.
extern const CRTTIVoidMethod g_RailTrolleyInvokeActionsMethod;
extern const CRTTIVoidMethod g_RailTrolleyDelayedDamageMethod;

namespace {

constexpr float kTrolleyBoardingSpeed = 500.0f;
// Compared with the height part of the trolley's up vector: 1 is upright, and 0.8 is a tilt of
// about 37 degrees, past which UpdatePassenger throws the rider off.
constexpr float kTrolleyThrowUp = 0.8f;
constexpr float kTrolleyBumpInterval = 0.5f;
constexpr float kTrolleyRamSpeed = 50.0f;
// A floor for the ram impulse, which Ram uses whenever speed times m_fRamImpulseFactor comes out
// lower.
constexpr float kTrolleyMinRamImpulse = 2000000.0f;
constexpr uint8_t kTrolleyExitTraceKind = 23;

// A null object, or one without RTTI, is of no class and gives false.
bool TrolleyIsOfClass(const IGSObject* object, const char* className) {
  return object && object->GetRTTI() && object->GetRTTI()->FromClass(className);
}

// Where a rider may step off, in the trolley's own space: behind it first,
// then along either side, low and then a little higher.
void TrolleyExitCandidates(qrv::vector<vec3>& out) {
  // The order is a ranking, because FindExitPosition takes the first clear spot. There are 26 in
  // all: ten behind the trolley, then sixteen beside it.
  out.clear();
  for (float height : {70.0f, 100.0f}) {
    for (float x : {0.0f, -60.0f, 60.0f, -120.0f, 120.0f}) out.push_back(vec3(x, height, -170.0f));
  }
  // Here both heights of a spot come one after the other, while behind the trolley all five low
  // spots come before the first high one.
  for (float x : {-120.0f, 120.0f}) {
    for (float z : {0.0f, -85.0f, 85.0f, 160.0f}) {
      out.push_back(vec3(x, 70.0f, z));
      out.push_back(vec3(x, 100.0f, z));
    }
  }
}

}  // namespace

// ---- the rider ----

void RailTrolley::SetPassengerCollision(Actor* pawn, bool on) {
  // Only a pawn with walking physics has its contact response switched; for other physics types
  // GetIn and GetOut leave it as it was.
  if (pawn->GetPhysicsType() == kPhysicsTypeWalk) pawn->OdePhysicsBind()->SetContactResponse(on ? IOdePhysicsBind::kRespondAll : 0);
}

// Does nothing for a null pawn or when the trolley moves faster than the boarding speed in either
// direction. No result is returned, so a caller has to look at m_Passenger to learn whether the
// pawn got on.
void RailTrolley::GetIn(Actor* pawn) {
  if (!pawn || std::fabs(GetSpeed()) > kTrolleyBoardingSpeed) return;
  if (GetPhysicsType() != kPhysicsTypeVehicle) CreatePhysics();
  if (HasChassis()) Bind()->Wake();
  // The pawn leaves its former vehicle before anything here is changed, so that two vehicles do
  // not hold it at once. A pawn already on this trolley is not put off first.
  if (auto* other = dynamic_cast<IGetInOutVehicle*>(pawn->GetVehicle()); other && other != this) other->GetOut(pawn);
  // There is room for one rider: another one still alive is put off through GetOut, which gives
  // him back his physics and contacts before the fields are overwritten.
  if (IsLive(m_Passenger, m_PassengerId) && m_Passenger != pawn) GetOut(m_Passenger);
  m_Passenger = pawn;
  m_PassengerId = pawn->GetID();
  pawn->DetachFromParent();
  vec3 forward = GetForwardVector();
  // The forward vector is flattened so that the rider stands upright on a sloping trolley. If the
  // trolley points almost straight up or down nothing is left to normalize, and the world's z axis
  // is used.
  forward.y = 0.0f;
  if (forward.Normalize() <= 0.001f) forward = vec3(0.0f, 0.0f, 1.0f);
  pawn->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), forward, GetWorldPosition() + m_vPassengerOffset);
  AttachChild(pawn);
  pawn->SetVehicle(this);
  // The rider's own physics and contacts stay off while he is carried, since UpdatePassenger
  // places him by hand. GetOut undoes both.
  pawn->OdePhysicsBind()->Enable(false);
  SetPassengerCollision(pawn, false);
}

// Only the present rider can get out; a null or any other pawn is ignored.
void RailTrolley::GetOut(Actor* pawn) {
  if (!pawn || pawn != m_Passenger) return;
  // The rider is forgotten before the pawn is detached and its vehicle cleared, so a nested GetOut
  // for the same pawn returns at the check above.
  m_Passenger = nullptr;
  m_PassengerId = -1;
  const vec3 exit = FindExitPosition(pawn);
  pawn->DetachFromParent();
  pawn->ClearVehicle(this);
  IOdePhysicsBind* bind = pawn->OdePhysicsBind();
  bind->Enable(true);
  mtx43 placed = pawn->GetWorldMatrix();
  // Only the position row is replaced, so the pawn keeps the way it was facing.
  placed.SetRow(3, exit);
  pawn->SetWorldXform(placed);
  SetPassengerCollision(pawn, true);
  // Every body is stopped, so the pawn does not step off with speed left over from before or
  // during the ride.
  for (int body = 0; body < bind->GetBodyCount(); ++body) {
    bind->SetBodyVelocity(body, vec3());
    bind->SetBodyAngularVelocity(body, vec3());
  }
}

// Tests a box around the candidate by tracing lines through its centre, and one hit is enough to
// reject the spot. Without a level there is nothing to trace against and the spot counts as clear.
bool RailTrolley::ExitIsClear(const vec3& candidate, float radius, float height) const {
  const ILevel* level = GetLevel();
  if (!level) return true;
  // Each offset is half a line, mirrored through the candidate: one upright, two level and four
  // along the box's diagonals. With radius 30 and height 90 the box is 60 wide, 60 deep and 180
  // high.
  const vec3 offsets[] = {vec3(0.0f, height, 0.0f),      vec3(radius, 0.0f, 0.0f),       vec3(0.0f, 0.0f, radius),
                          vec3(radius, height, radius),  vec3(radius, height, -radius),  vec3(-radius, height, radius),
                          vec3(-radius, height, -radius)};
  const uint32_t flags = kTraceControlObjects | kTraceStatic;
  // Every line is traced from both ends, so a hit seen from either side rules the spot out.
  for (const vec3& o : offsets) {
    if (const_cast<ILevel*>(level)->Raytest(kTrolleyExitTraceKind, candidate + o, candidate - o, flags, this, 0, 0)) {
      return false;
    }
    if (const_cast<ILevel*>(level)->Raytest(kTrolleyExitTraceKind, candidate - o, candidate + o, flags, this, 0, 0)) {
      return false;
    }
  }
  return true;
}

// The candidate is the middle of the tested box and the result is its bottom, 90 lower along the
// world's up axis. On a level trolley a candidate 70 above the origin therefore gives an exit 20
// below it.
vec3 RailTrolley::FindExitPosition(Actor* pawn) {
  (void)pawn;
  const float radius = 30.0f, height = 90.0f;
  qrv::vector<vec3> candidates;
  TrolleyExitCandidates(candidates);
  // The debug rays keep the last search only: one upright line for each candidate tried, up to and
  // including the chosen one.
  m_DebugRayStarts.clear();
  m_DebugRayEnds.clear();
  for (const vec3& local : candidates) {
    const vec3 world = PointLocalToWorld(local);
    m_DebugRayStarts.push_back(world + vec3(0.0f, height, 0.0f));
    m_DebugRayEnds.push_back(world - vec3(0.0f, height, 0.0f));
    if (ExitIsClear(world, radius, height)) return world - vec3(0.0f, height, 0.0f);
  }
  // With every candidate blocked, the exit is 160 units behind the trolley at the height of its
  // origin, without a trace.
  return GetWorldPosition() - GetForwardVector() * 160.0f;
}

void RailTrolley::UpdatePassenger() {
  if (!m_Passenger) return;
  // A rider who died has left the trolley on his own (his vehicle cleared):
  // it holds him no more.
  if (!IsLive(m_Passenger, m_PassengerId) || m_Passenger->GetVehicle() != this) {
    m_Passenger = nullptr;
    m_PassengerId = -1;
    return;
  }
  // The rider is moved to the offset in world axes, and his rotation is kept. The offset does not
  // turn with the trolley, which matches the placing in GetIn.
  Actor* pawn = m_Passenger;
  mtx43 held = pawn->GetWorldMatrix();
  held.SetRow(3, GetWorldPosition() + m_vPassengerOffset);
  pawn->SetWorldXform(held);
  // A tipped trolley hurts its rider by a tenth of the chassis speed and then puts him off: at
  // speed 500 he takes 50. Without a chassis the velocity is zero, and he is put off with no
  // damage.
  if (GetUpVector().y < kTrolleyThrowUp) {
    const vec3 velocity = HasChassis() ? Bind()->GetBodyVelocity(ChassisBody()) : vec3();
    pawn->TakeDamage(0.1f * velocity.Length(), 1.0f, this, pawn->GetWorldPosition(), velocity, -1,
                     static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT));
    GetOut(pawn);
    return;
  }
  // While the trolley has been moving along the ground the rider's bodies are kept still, so that
  // they gather no speed of their own.
  if (pawn->IsPawn() && (m_vPrevVelocity.x != 0.0f || m_vPrevVelocity.z != 0.0f)) {
    IOdePhysicsBind* bind = pawn->OdePhysicsBind();
    for (int body = 0; body < bind->GetBodyCount(); ++body) {
      bind->SetBodyVelocity(body, vec3());
      bind->SetBodyAngularVelocity(body, vec3());
    }
  }
}

// ---- collisions ----

void RailTrolley::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                 int first, int second, int material, int third) {
  (void)speed, (void)first, (void)second, (void)material;
  // Hits whose last argument is 1 to 3 do not count as contact. The others set the flag that
  // ShouldPlayRollSound needs in the free and physics modes.
  if (third < 1 || third > 3) {
    m_bInContact = true;
    m_fLastContactTime = Now();
  }
  IGSObject* otherObject = other ? other->GetGSObject() : nullptr;
  // Without a cActionObject any object sets off the actions; with one, only that object does.
  if (!aCollisionActions.empty() && otherObject && (!cActionObject || otherObject == static_cast<IGSObject*>(cActionObject))) {
    PostAtFrameEnd(&g_RailTrolleyInvokeActionsMethod);
  }
  auto* actor = dynamic_cast<Actor*>(otherObject);
  if (!actor || actor->GetWorkingPhysicsType() == 0) return;
  // A trolley is an actor too, so it has to be picked out before Ram, which would push and damage
  // it like any other actor.
  if (auto* trolley = dynamic_cast<RailTrolley*>(actor)) {
    BumpTrolley(trolley, position, normal);
    return;
  }
  Ram(actor, position, normal);
}

// Changes this trolley only, and only when it is the faster one and runs towards the other. The
// slower trolley and an exact tie are left alone.
void RailTrolley::BumpTrolley(RailTrolley* other, const vec3& position, const vec3& normal) {
  const float now = Now();
  // A negative time means no bump yet. After a bump, further contacts are ignored for half a
  // second, so one touch lasting several frames counts once.
  if (m_fLastTrolleyHit >= 0.0f && now < m_fLastTrolleyHit + kTrolleyBumpInterval) return;
  const float mine = GetSignedSpeed() + m_fCollisionImpulse * m_fImpulseFactor * 0.0001f;
  const float theirs = other->GetSignedSpeed() + other->m_fCollisionImpulse * m_fImpulseFactor * 0.0001f;
  // Positive when the other trolley lies ahead along the path, negative when it lies behind.
  const float side = Dot(other->GetWorldPosition() - GetWorldPosition(), GetPathDirection());
  // The next line asks for mine to be the larger in size, so the sum has the sign of mine. With
  // mine 200, theirs -100 and the other 300 ahead, 100 * 300 is positive and they are closing.
  const bool closing = (mine + theirs) * side > 0.0f;
  if (!(std::fabs(mine) > std::fabs(theirs)) || !closing) return;
  // Effects need a forward speed above 30 and are held back within 0.02 of the last push.
  if (mine > 30.0f && !(m_fLastPushTime >= 0.0f && now - m_fLastPushTime <= 0.02f)) StartFx(position, normal);
  // This trolley goes on with the other's speed less 50, never past zero: 120 gives 70, -120 gives
  // -70, and 40 gives 0.
  const float passed = std::fabs(theirs) <= 50.0f ? 0.0f : theirs - std::copysign(50.0f, theirs);
  SetTargetSpeed(passed);
  // Target and motor speed are set alike and the push and impulse are dropped, or what is left of
  // them would drive this trolley into the other again.
  m_fMotorSpeed = passed;
  m_fPushSpeed = 0.0f;
  m_fCollisionImpulse = 0.0f;
  m_fLastTrolleyHit = now;
}

void RailTrolley::Ram(Actor* other, const vec3& position, const vec3& normal) {
  // The engine's normal points at this trolley; the ram goes the other way.
  const vec3 n = -normal;
  // Adds a random sideways part of up to half the forward one: with n = (1, 0, 0) and k = 0.5 the
  // push is (1, 0, -0.5). The push has no upward part.
  const float k = m_Rng.FloatInRange(-0.5f, 0.5f);
  const vec3 push = vec3(n.x, 0.0f, n.z) + vec3(n.z, 0.0f, -n.x) * k;
  const float speed = GetSpeed();
  // Needs a speed above 50 and a hit within about 60 degrees of the direction of travel, so an
  // actor brushing the side or running into the back is not rammed.
  if (!(Dot(m_vMoveDir, n) > 0.5f) || !(speed > kTrolleyRamSpeed)) return;
  const vec3 impulse = push * std::max(speed * m_fRamImpulseFactor, kTrolleyMinRamImpulse);
  m_bKillVictim = false;
  const bool ai = TrolleyIsOfClass(other, "NewAI");
  IOdePhysicsBind* bind = other->OdePhysicsBind();
  // A dead NewAI gets a tenth of the impulse and no damage, so the body is only nudged.
  if (ai && other->IsDead()) {
    bind->AddBodyImpulseAtPoint(0, impulse * 0.1f, position);
    return;
  }
  // DelayedDamage kills a living NewAI whatever the damage leaves him; other actors take the plain
  // damage.
  if (ai) m_bKillVictim = true;
  bind->AddBodyImpulseAtPoint(0, impulse, position);
  m_fPendingDamage = speed * m_fRamDamageFactor;
  m_vDamagePos = position;
  m_vDamageDir = normal;
  m_DamageVictim = other;
  // The id is kept beside the pointer, so that DelayedDamage can tell whether the victim still
  // exists at the end of the frame.
  m_DamageVictimId = other->GetID();
  PostAtFrameEnd(&g_RailTrolleyDelayedDamageMethod);
}

void RailTrolley::DelayedDamage() {
  Actor* victim = IsLive(m_DamageVictim, m_DamageVictimId) ? m_DamageVictim : nullptr;
  if (victim) {
    victim->TakeDamage(m_fPendingDamage, 0.0f, this, m_vDamagePos, m_vDamageDir, -1,
                       static_cast<int>(EDamageType::COLLISION_FROM_GAME_SCRIPT));
    // The kill applies only to a victim that outlived the damage, so Die is not called again on
    // one that is already dead.
    if (m_bKillVictim && !victim->IsDead()) {
      victim->Die();
      victim->fHealth = 0.0f;
    }
  }
  // Clearing the victim makes a second call posted in the same frame do nothing.
  m_DamageVictim = nullptr;
  m_DamageVictimId = -1;
  m_bKillVictim = false;
}

void RailTrolley::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  (void)attacker, (void)point, (void)direction, (void)element;
  if (CanBeDamagedBy(damageType)) ApplyDamage(amount);
}

// ---- rolling sound ----

bool RailTrolley::ShouldPlayRollSound(float speed) const {
  if (!(speed > 50.0f)) return false;
  // A trolley moved by position rolls without physical contact, so it needs only the speed. The
  // other modes from kFreeNoPath up must also be touching something.
  return m_eMode == kOnPathMotoredByPosition || (m_eMode >= kFreeNoPath && m_bInContact);
}

// Handle 0 means no sound, so this may be called when nothing is playing.
void RailTrolley::StopRollSound() {
  if (m_RollSoundHandle) DetachSound(m_RollSoundHandle);
  m_RollSoundHandle = 0;
}

void RailTrolley::UpdateSounds() {
  const float speed = m_vVelocity.Length();
  if (!ShouldPlayRollSound(speed)) {
    StopRollSound();
    return;
  }
  if (!m_RollSoundHandle) {
    m_RollSoundHandle = AttachSoundLooping(m_sRollSound.c_str(), true, 1.0f, -1.0f, vec3(), 1.0f, 0);
    if (m_RollSoundHandle) engine::Sound().SetMinDistance(m_RollSoundHandle, 900.0f);
    // The pitch factor is never below 0.6, so -1 forces the first pitch to be sent to a new sound.
    m_fRollSoundFactor = -1.0f;
  }
  // If the sound could not be attached, the next update tries again.
  if (!m_RollSoundHandle) return;
  // Speed 50 gives 0.6, 925 gives 0.9, and 1800 or more gives 1.2.
  const float factor = (std::clamp((speed - 50.0f) / 1750.0f, 0.0f, 1.0f) + 1.0f) * 0.6f;
  // Compared with the last pitch sent, not with the last frame's, so a slow change still gets
  // through once it adds up to more than 0.02.
  if (std::fabs(factor - m_fRollSoundFactor) > 0.02f) {
    engine::Sound().SetPitch(m_RollSoundHandle, factor);
    m_fRollSoundFactor = factor;
  }
}

// ---- save ----

void RailTrolley::Save(ISaveFile* file) {
  // The fields carry no names, so Load must read them in just this order and with the same types.
  // The path's length goes before its waypoints.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ODEVehicle::Save(&chunk);
  auto* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, m_NextWaypoint);
  out->WriteInt(m_iNextIndex);
  SgSaveObjectRef(&chunk, m_PrevWaypoint);
  out->WriteInt(m_iPrevIndex);
  out->WriteFloat(m_fTargetSpeed);
  out->WriteFloat(m_fPushSpeed);
  out->WriteInt(m_eMode);
  // A rider who no longer exists is saved as null rather than through a stale pointer.
  SgSaveObjectRef(&chunk, IsLive(m_Passenger, m_PassengerId) ? m_Passenger : nullptr);
  out->WriteFloat(m_fMotorSpeed);
  out->WriteFloat(m_fAccelRate);
  out->WriteFloat(m_fDerailTime);
  out->WriteInt(static_cast<int>(m_Path.size()));
  for (Waypoint* waypoint : m_Path) SgSaveObjectRef(&chunk, waypoint);
  out->WriteString(m_sRollSound.c_str());
  out->WriteFloat(m_fRollSoundFactor);
  out->WriteFloat(m_fReserved);
  out->WriteInt(m_iPassCooldownDir);
  out->WriteFloat(m_fPassCooldownUntil);
  out->WriteBool(m_bInContact);
  out->WriteFloat(m_fLastContactTime);
  out->WriteFloat(m_fCollisionImpulse);
  out->WriteFloat(m_fGravityCoeff);
  out->WriteBool(m_bForwardBlocked);
  out->WriteBool(m_bBackwardBlocked);
  out->WriteFloat(m_fLastTrolleyHit);
  out->WriteFloat(m_fLastPushTime);
}

void RailTrolley::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread and the trolley keeps its state.
  if (chunk.GetID() != kSaveChunkId) return;
  ODEVehicle::Load(&chunk);
  auto* in = chunk.GetChunk();
  m_NextWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  m_iNextIndex = in->ReadInt();
  m_PrevWaypoint = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
  m_iPrevIndex = in->ReadInt();
  m_fTargetSpeed = in->ReadFloat();
  m_fPushSpeed = in->ReadFloat();
  const int mode = in->ReadInt();
  // A mode outside the known range becomes kFreeNoPath, so later code does not meet an unknown
  // value.
  m_eMode = mode >= kStatic && mode <= kOnPathMotoredByPosition ? mode : kFreeNoPath;
  m_Passenger = dynamic_cast<Actor*>(SgLoadObjectRef(&chunk));
  // The id is not in the save; it is taken from the loaded rider so that IsLive can match the two.
  m_PassengerId = m_Passenger ? m_Passenger->GetID() : -1;
  m_fMotorSpeed = in->ReadFloat();
  m_fAccelRate = in->ReadFloat();
  m_fDerailTime = in->ReadFloat();
  m_Path.clear();
  const int count = in->ReadCount(ESGValue::Bool);
  // Stops as soon as a read fails, so a damaged count does not keep the loop going. A waypoint
  // that cannot be resolved is stored as null, which keeps the later indices in place.
  for (int i = 0; i < count && !in->Failed(); ++i) m_Path.push_back(dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk)));
  m_sRollSound = qrv::string(in->ReadString().c_str());
  m_fRollSoundFactor = in->ReadFloat();
  m_fReserved = in->ReadFloat();
  m_iPassCooldownDir = in->ReadInt();
  m_fPassCooldownUntil = in->ReadFloat();
  m_bInContact = in->ReadBool();
  m_fLastContactTime = in->ReadFloat();
  m_fCollisionImpulse = in->ReadFloat();
  m_fGravityCoeff = in->ReadFloat();
  m_bForwardBlocked = in->ReadBool();
  m_bBackwardBlocked = in->ReadBool();
  m_fLastTrolleyHit = in->ReadFloat();
  m_fLastPushTime = in->ReadFloat();
  // A damaged path says nothing of where the trolley stood on it.
  const int size = static_cast<int>(m_Path.size());
  // One bad index has both looked up again from their waypoints: with a path of 4, a saved index
  // of 4 is already out of range.
  if (in->Failed() || m_iNextIndex >= size || m_iPrevIndex >= size) {
    m_iNextIndex = PathIndexOf(m_NextWaypoint);
    m_iPrevIndex = PathIndexOf(m_PrevWaypoint);
  }
}

void RailTrolley::PostLoad() {
  ODEVehicle::PostLoad();
  if (HasPhysicsBind()) {
    // Holding a body stills it: the loaded motion is given back after.
    IOdePhysicsBind* bind = Bind();
    std::vector<vec3> linear, angular;
    for (int body = 0; body < bind->GetBodyCount(); ++body) {
      linear.push_back(bind->GetBodyVelocity(body));
      angular.push_back(bind->GetBodyAngularVelocity(body));
    }
    HoldBodies();
    for (int body = 0; body < static_cast<int>(linear.size()); ++body) {
      bind->SetBodyVelocity(body, linear[body]);
      bind->SetBodyAngularVelocity(body, angular[body]);
    }
  }
  m_vVelocity = vec3();
  m_vPrevVelocity = vec3();
  // The handle is dropped so that UpdateSounds starts the sound afresh, and its pitch with it.
  StopRollSound();
  m_BodiesBefore.clear();
  m_BodiesAfter.clear();
  m_LinearBefore.clear();
  m_AngularBefore.clear();
  // A ram still pending from before the load is dropped; its victim is not part of the save.
  m_DamageVictim = nullptr;
  m_DamageVictimId = -1;
}

void RailTrolley::DescribeState(std::string& out) {
  // Indexed by the mode's value, so the names must stay in the order of the modes.
  static constexpr const char* kModes[] = {"leave", "static", "free", "path-free", "path-physics", "path-position"};
  const char* mode = m_eMode >= 0 && m_eMode <= kOnPathMotoredByPosition ? kModes[m_eMode] : "?";
  auto name = [](const IGSObject* object) { return object && *object->GetName() ? object->GetName() : "none"; };
  char text[320];
  // The speed the trolley runs at, the ends of its path taken into account.
  float pace = m_fPushSpeed + m_fMotorSpeed;
  if ((m_bForwardBlocked && pace > 0.0f) ||
      (pace < 0.0f && (m_bBackwardBlocked || (m_NextWaypoint && !m_PrevWaypoint)))) {
    pace = 0.0f;
  }
  // A text longer than the buffer is cut at its end but still terminated, so long object names
  // cost the last fields.
  std::snprintf(text, sizeof text, "trolley=%s rails=%s next=%s prev=%s path=%d pace=%.1f target=%.1f passenger=%s%s",
                mode, IsOnRails() ? "on" : (m_fDerailTime >= 0.0f ? "derailed" : "off"), name(m_NextWaypoint),
                name(m_PrevWaypoint), static_cast<int>(m_Path.size()),
                static_cast<double>(pace),
                static_cast<double>(m_fTargetSpeed), IsLive(m_Passenger, m_PassengerId) ? name(m_Passenger) : "none",
                m_bForwardBlocked ? " end" : (m_bBackwardBlocked ? " start" : ""));
  out += text;
}
