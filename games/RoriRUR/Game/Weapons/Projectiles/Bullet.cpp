/*
 * Carries a projectile from the weapon that fires it to its blast. A launch registers the bullet,
 * exempts it from hitting its owners, places it and starts a timer that ends in Explode; that
 * plays the effects, lets the server deal the damage and leaves the hidden object to a delayed
 * delete. In a network game the owning machine launches locally and reports it, and the server
 * passes the launch on. Owners arriving as network ids are looked up by self-repeating timers. The
 * exploded flag ends the cycle, for a blast as for a plain removal.
 */
#include "games/RoriRUR/Game/Weapons/Projectiles/Bullet.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<Bullet> Bullet::s_RTTI("Bullet", Bullet::kClassId, &NoRTTIFields, &BrimelASP::s_RTTI);

// The server makes the projectiles of a network game and the clients copy
// them; both sides make copies only of the classes the network allows.
const bool g_BulletNetCreationAllowed = (net::AllowCreatedClass(&Bullet::s_RTTI), true);

// The scheduler is handed the address of one of these objects, both to start a delayed call and to
// cancel it. A call started with one object can therefore be stopped without touching the others.
const CRTTIVoidMethod g_BulletScheduledDeleteMethod(&Bullet::s_RTTI, "ScheduledDelete",
                                                    &ScriptMethod<Bullet, &Bullet::ScheduledDelete>);
const CRTTIVoidMethod g_BulletMakeDamageMethod(&Bullet::s_RTTI, "MakeDamage", &ScriptMethod<Bullet, &Bullet::MakeDamage>);
const CRTTIVoidMethod g_BulletExplodeMethod(&Bullet::s_RTTI, "Explode", &ScriptMethod<Bullet, &Bullet::Explode>);
const CRTTIVoidMethod g_BulletCheckOwnerWeaponMethod(&Bullet::s_RTTI, "CheckOwnerWeapon",
                                                     &ScriptMethod<Bullet, &Bullet::CheckOwnerWeapon>);
const CRTTIVoidMethod g_BulletCheckOwnerPawnMethod(&Bullet::s_RTTI, "CheckOwnerPawn",
                                                   &ScriptMethod<Bullet, &Bullet::CheckOwnerPawn>);
const CRTTIVoidMethod g_BulletCheckExtentsMethod(&Bullet::s_RTTI, "CheckExtents",
                                                 &ScriptMethod<Bullet, &Bullet::CheckExtents>);

// These names become part of the effect file names, and their order is the slot order of m_LandFx,
// m_WaterFx and m_LiveFx.
const char* const Bullet::kSubEffectNames[Bullet::kSubEffects] = {"Fire", "Smoke", "Dirt", "Ground"};

namespace {

constexpr int kBulletCollisionType = 1;
constexpr uint32_t kBulletClearedEngineFlags = 0xbb000u;
constexpr int kBulletLightType = 4;
// Used for the direct hit and for the radius blast, so a victim sees the same damage type from
// both.
constexpr int kBulletBlastKind = static_cast<int>(EDamageType::BLAST);
// The interaction flag that lets two objects pass through each other.
constexpr int kBulletPassThrough = 1;
// The biped joint a direct hit aims at.
constexpr int kBulletAimJoint = 2;
// The send mode of the server's launch: to every peer but the one it came from.
constexpr int kBulletNoSender = -1;

// Gives null when the bullet has no level or its level is no BrimelModule; callers then go without
// effects.
FXDefsManager* BulletFxDefs(IGSObject& bullet) {
  auto* module = dynamic_cast<BrimelModule*>(bullet.GetLevel());
  return module ? module->GetFXDefsManager() : nullptr;
}

}  // namespace

Bullet::Bullet() = default;

// ---- owners ----

void Bullet::SetOwnerWeapon(Weapon* weapon) {
  // A null weapon leaves the earlier owners and their ids as they were; it does not clear them.
  if (!weapon) return;
  m_OwnerWeapon = weapon;
  m_OwnerPawn = dynamic_cast<Pawn*>(weapon->GetCarrier());
  m_OwnerWeaponNetID = weapon->GetNetID();
  // The id -1 stands for no owner, and CheckOwnerPawn stops at once on it. A weapon that nobody
  // carries, or whose carrier is no Pawn, ends up here with -1.
  m_OwnerPawnNetID = m_OwnerPawn ? m_OwnerPawn->GetNetID() : -1;
  m_KeepOwnerCollision = false;
  if (!engine::Network().IsNetGame()) m_OwnerBit = true;
  // The exemption is set on both objects, the bullet and the weapon; the holder and the owner pawn
  // are handled in the same way.
  NativeModifyInteraction(weapon, kBulletPassThrough);
  weapon->NativeModifyInteraction(this, kBulletPassThrough);
}

// The holder is stored even when null, which forgets an earlier one, while a null weapon changes
// nothing.
void Bullet::SetOwners(Weapon* weapon, IControlObject* holder) {
  SetOwnerWeapon(weapon);
  m_Holder = holder;
  if (!holder) return;
  NativeModifyInteraction(holder, kBulletPassThrough);
  holder->NativeModifyInteraction(this, kBulletPassThrough);
}

// Asks the weapon again who carries it, since it may have changed hands after SetOwnerWeapon. If
// it now has no carrier, the pawn becomes null and no exemption is made. Without a weapon, as
// after a load or on a client that knows just the pawn, the stored pawn is used.
void Bullet::UpdateOwnerInteraction() {
  if (m_OwnerWeapon) m_OwnerPawn = dynamic_cast<Pawn*>(m_OwnerWeapon->GetCarrier());
  if (!m_OwnerPawn || m_KeepOwnerCollision) return;
  NativeModifyInteraction(m_OwnerPawn, kBulletPassThrough);
  m_OwnerPawn->NativeModifyInteraction(this, kBulletPassThrough);
  if (!engine::Network().IsNetGame()) m_OwnerBit = true;
}

// Moves the bullet into the module of the given object's level. It leaves the interaction map
// first, and its target is dropped. Without a level of its own or without an object nothing
// happens.
void Bullet::TransferToObjectModule(IGSObject* object) {
  if (!GetLevel() || !object) return;
  UnregisterInInteractionMap();
  if (ILevel* level = object->GetLevel()) level->AcquireObjectModule(this);
  m_Target = nullptr;
}

void Bullet::NotifyOwner(int first, int second, float value) {
  (void)first, (void)second, (void)value;
  // Pawns take no notification of their projectiles yet: the owner is only blamed.
}

Weapon* Bullet::FindWeaponByNetID(int netId) const {
  return dynamic_cast<Weapon*>(engine::Network().FindObjectByNetID(netId));
}

Pawn* Bullet::FindPawnByNetID(int netId) const {
  return dynamic_cast<Pawn*>(engine::Network().FindObjectByNetID(netId));
}

// A failed lookup books the same method again, so the search goes on until the object turns up or
// the id is set to -1. Until then m_OwnerWeapon keeps its old value.
void Bullet::CheckOwnerWeapon() {
  if (m_OwnerWeaponNetID == -1) return;
  if (Weapon* weapon = FindWeaponByNetID(m_OwnerWeaponNetID)) {
    m_OwnerWeapon = weapon;
    return;
  }
  CallMethodIn(&g_BulletCheckOwnerWeaponMethod, kOwnerRetry);
}

// Works like CheckOwnerWeapon but on its own timer, so one owner can be found while the other is
// still awaited.
void Bullet::CheckOwnerPawn() {
  if (m_OwnerPawnNetID == -1) return;
  if (Pawn* pawn = FindPawnByNetID(m_OwnerPawnNetID)) {
    m_OwnerPawn = pawn;
    return;
  }
  CallMethodIn(&g_BulletCheckOwnerPawnMethod, kOwnerRetry);
}

// ---- launch and fuse ----

void Bullet::PlaceForLaunch(const vec3& position, const vec3& direction) {
  // A local position makes sense only under a parent, so a bullet without one is placed in the
  // world whatever m_UseWorldPosition says.
  if (m_UseWorldPosition || !GetParent()) {
    SetWorldPosition(position);
  } else {
    SetLocalPosition(position);
  }
  // A direction of no length cannot be faced, so the bullet keeps its present facing.
  // ReceivePosition relies on this and passes a zero vector to move the bullet without turning it.
  if (direction.Length() > 1e-6f) SetWorldDir(direction);
}

// Registration comes first because it cancels the pending delete of an unregistered bullet. The
// owner exemption is made before the bullet is placed and activated, so it does not start out
// colliding with the one who launched it. Speed and time are not used at this level.
void Bullet::Launch(float speed, const vec3& position, const vec3& direction, double time) {
  (void)speed, (void)time;
  Register();
  m_OwnerBit = true;
  UpdateOwnerInteraction();
  PlaceForLaunch(position, direction);
  ActivateOnModule();
  StartFuse();
  AttachToOwnerCarrier();
  OnLaunched(true);
}

void Bullet::LaunchNow(float speed, const vec3& position, const vec3& direction) {
  Launch(speed, position, direction, GetTime());
}

// The explosion is booked m_FuseTime seconds ahead, 25 by default. Explode and Remove cancel the
// booking.
void Bullet::StartFuse() {
  m_FuseBurning = true;
  CallMethodIn(&g_BulletExplodeMethod, m_FuseTime);
}

// Takes the bullet off its parent, hands it to the level and calls off the delete that
// ScheduleDeleteIfUnregistered may have booked.
void Bullet::Register() {
  DetachFromParent();
  if (ILevel* level = GetLevel()) level->AcquireObjectModule(this);
  m_Registered = true;
  DisableCallMethod(&g_BulletScheduledDeleteMethod);
}

// A bullet that is made but not launched would otherwise stay around; it gets 6 seconds, and a
// Register within that time saves it.
void Bullet::ScheduleDeleteIfUnregistered() {
  if (!m_Registered) CallMethodIn(&g_BulletScheduledDeleteMethod, kUnregisteredLife);
}

void Bullet::ScheduledDelete() { engine::ObjectManager().DeleteObject(this); }

// The object outlives its blast by 5 seconds, so a damage call booked by ScheduleDamage can still
// run on it. A damage delay should therefore stay below kDeleteAfterExplosion.
void Bullet::HideAndScheduleDelete() {
  DetachFromParent();
  DeactivateOnModule();
  // Set for a removed bullet too, so HasExploded alone does not prove a blast; m_ExplosionCount
  // rises only in Explode.
  m_Exploded = true;
  m_FuseBurning = false;
  CallMethodIn(&g_GameObjectDeleteMethod, kDeleteAfterExplosion);
}

void Bullet::Remove() {
  UnregisterInInteractionMap();
  // All pending calls must be cancelled before the next line, which books the final delete. In the
  // opposite order that delete would be cancelled as well and the hidden bullet would remain.
  DisableCallMethods();
  HideAndScheduleDelete();
}

// ---- explosion ----

bool Bullet::IsPositionInWater(const vec3& position) const {
  const ILevel* level = GetLevel();
  return level && level->IsUnderWater(position);
}

// Reached from the fuse timer or by a direct call. Cancelling the timer keeps a bullet set off
// early from being called again, and the m_Exploded test stops a second blast in any case.
void Bullet::Explode() {
  UnregisterInInteractionMap();
  DisableCallMethod(&g_BulletExplodeMethod);
  if (m_Exploded) return;
  ++m_ExplosionCount;
  // Every blast says where it went off, so a run's log tells the chain.
  const vec3 at = GetWorldPosition();
  CrashLog("%s \"%s\" explodes at (%.0f, %.0f, %.0f): damage %.0f within %.0f\n", GetRTTI()->GetClassNameA(),
           GetName(), static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z),
           static_cast<double>(m_BlastDamage), static_cast<double>(m_BlastRadius));
  PlayExplosionEffects();
  // The noise is made through the owner pawn, so a bullet without one explodes unheard by the AI.
  if (m_OwnerPawn) m_OwnerPawn->MakeNoiseAt(GetWorldPosition(), m_NoiseRadius, kExplosionNoiseKind, this);
  // Clients show the blast but deal no damage; health is decided on the server alone.
  if (engine::Network().IsServer()) {
    vec3 blastAt = GetWorldPosition();
    // Lifts only the centre of the blast: a bullet at height 100 with an offset of 20 damages
    // around height 120, while its effects stay at 100.
    blastAt.y += m_BlastHeightOffset;
    ScheduleDamage(m_DamageDelay, blastAt);
  }
  HideAndScheduleDelete();
}

void Bullet::PlayExplosionEffects() {
  if (m_Light) {
    // Freed from the bullet, the light can flash at its own scale and be deleted on its own timer,
    // 0.1 seconds later by default, long before the bullet goes.
    m_Light->DetachFromParent();
    const float flying = m_LightScale != 0.0f ? 1.0f / m_LightScale : 1.0f;
    m_Light->SetLocalScale(vec3(flying, flying, flying));
    m_Light->SetLocalScale(vec3(m_LightFlashScale, m_LightFlashScale, m_LightFlashScale));
    m_Light->CallMethodIn(&g_GameObjectDeleteMethod, m_LightDeleteDelay);
  }
  SpawnExplosionFx();
  if (!m_ExplosionSound.empty()) {
    PlaySound3D(m_ExplosionSound.c_str(), GetWorldPosition(), m_ExplosionSoundDistance, m_ExplosionSoundVolume, 1.0f,
                1.0f, 0);
  }
}

void Bullet::ScheduleDamage(float delay, const vec3& position) {
  // The default m_DamageDelay of -1 takes this branch. A delay of 0 does not: it still goes
  // through the scheduler.
  if (delay < 0.0f) {
    ApplyDamageAt(position);
    return;
  }
  // Keeps the spot of the explosion, so later movement of the bullet does not shift the delayed
  // damage.
  m_DamagePosition = position;
  CallMethodIn(&g_BulletMakeDamageMethod, delay);
}

void Bullet::MakeDamage() { ApplyDamageAt(m_DamagePosition); }

// Deals two separate damages: m_DirectHitDamage to the target, if there is one, and then the blast
// around the position. The target is also passed to the blast.
void Bullet::ApplyDamageAt(const vec3& position) {
  ++m_DamageCount;
  m_LastDamagePosition = position;
  DamageTarget(dynamic_cast<IGSObject*>(m_Target));
  SpawnBlast(m_BlastDamage, m_BlastFactor, position, m_BlastRadius, true, dynamic_cast<Actor*>(m_Target),
             kBulletBlastKind);
}

void Bullet::DamageTarget(IGSObject* object) {
  auto* target = dynamic_cast<IControlObject*>(object);
  // Covers a null object too, so a bullet without a target skips the direct hit and leaves the
  // work to the blast.
  if (!target) return;
  vec3 aim = target->GetWorldPosition();
  if (auto* pawn = dynamic_cast<Pawn*>(object)) {
    aim = pawn->GetBoneJointPos(kBulletAimJoint);
  } else {
    vec3 lo;
    vec3 hi;
    target->GetMeshExtentsInWorld(lo, hi);
    // Anything but a pawn is hit at the middle of its height: with a mesh from y 20 to y 100 the
    // aim is at 60. Its x and z stay those of the object's position.
    aim.y = 0.5f * (lo.y + hi.y);
  }
  vec3 direction = aim - GetWorldPosition();
  // Scales the direction to length 1. When bullet and aim coincide it stays near zero, which
  // avoids a division by zero.
  if (direction.Length() > 1e-6f) direction = direction * (1.0f / direction.Length());
  target->TakeDamage(m_DirectHitDamage, 1.0f, m_OwnerPawn, aim, direction, -1, kBulletBlastKind);
}

void Bullet::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                          const vec3& direction, int element) {
  // Only a burning projectile can be destroyed, and only where the game is decided.
  if (!m_FuseBurning || !engine::Network().IsServer()) return;
  BrimelASP::OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

// ---- effects ----

void Bullet::CreateExplosionFx() {
  FXDefsManager* defs = BulletFxDefs(*this);
  if (!defs) return;
  const qrv::string* bases[2] = {&m_ExplosionFx, &m_WaterExplosionFx};
  SFxPair* sets[2] = {m_LandFx, m_WaterFx};
  for (int set = 0; set < 2; ++set) {
    if (bases[set]->empty()) continue;
    for (int i = 0; i < kSubEffects; ++i) {
      // A base name "Blast" gives "BlastFire_emiter.fx" and "BlastFire_particle.fx" for the first
      // slot. The spelling "emiter" is part of the file name and must match the files. An empty
      // base leaves its whole set at zero.
      const std::string name = std::string(bases[set]->c_str()) + kSubEffectNames[i];
      sets[set][i].emitter = defs->LoadEmitterDef(name + "_emiter.fx");
      sets[set][i].particle = defs->LoadParticleDef(name + "_particle.fx");
    }
  }
}

// Zero means no effect, both for live handles and for definitions, so a second call releases
// nothing twice.
void Bullet::ReleaseExplosionFx() {
  for (int i = 0; i < kSubEffects; ++i) {
    if (m_LiveFx[i] != 0) engine::FXManager().ReleaseAttached(m_LiveFx[i]);
    m_LiveFx[i] = 0;
    m_LandFx[i] = SFxPair();
    m_WaterFx[i] = SFxPair();
  }
}

void Bullet::SpawnExplosionFx() {
  const vec3 at = GetWorldPosition();
  // Water is tested once, at the moment of the blast, and the result picks the set for all four
  // slots and answers InWaterAtExplosion later.
  m_ExplodedInWater = IsPositionInWater(at);
  const SFxPair* set = m_ExplodedInWater ? m_WaterFx : m_LandFx;
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < kSubEffects; ++i) {
    // An effect needs both its definitions; a slot lacking one is skipped and the others still
    // play.
    if (set[i].emitter == 0 || set[i].particle == 0) continue;
    if (m_LiveFx[i] != 0) fx.ReleaseAttached(m_LiveFx[i]);
    m_LiveFx[i] = fx.CreateAttached(0, set[i].emitter, set[i].particle);
    fx.PlaceAttached(m_LiveFx[i], at, vec3(), vec3(0.0f, 1.0f, 0.0f));
  }
}

// ---- network ----

void Bullet::LaunchNetworked(Weapon* weapon, float speed, const vec3& position, const vec3& direction) {
  const float now = static_cast<float>(GetTime());
  CNetSession& session = engine::Network();
  // The owning machine launches at once without waiting for the server. The weapon is set before
  // the launch, so the pawn is known when collisions are exempted and when the server writes its
  // id into the message.
  if (GetNetIsOwner()) {
    m_LaunchDone = true;
    SetOwnerWeapon(weapon);
    Launch(speed, position, direction, now);
    if (session.IsServer()) {
      SendLaunchFromServer(speed, position, direction, now);
    } else {
      SendLaunch(speed, position, direction, now);
    }
    return;
  }
  // A server that does not own the bullet launches it only if the owner's launch has not already
  // arrived through ReceiveLaunch. It sends nothing from here.
  if (session.IsServer() && !m_LaunchDone) Launch(speed, position, direction, now);
}

void Bullet::SendLaunchFromServer(float speed, const vec3& position, const vec3& direction, float time) {
  SendLaunchWithOwner(speed, position, direction, time);
}

void Bullet::SendLaunchWithOwner(float speed, const vec3& position, const vec3& direction, float time) {
  CNetSession& session = engine::Network();
  // A launch a client asked for goes to every other peer; the asker has it.
  const int asker = session.IsReadingMessage() ? session.GetMessageSender() : kBulletNoSender;
  if (!MessageNew(kMessageLaunchWithOwner)) return;
  CNetMessageWriter& out = session.GetMessageWriter();
  // The order of these writes is the order in which ReceiveLaunchWithOwner reads; change both
  // together. The time goes out unconverted, as this runs on the server's own clock.
  out.WriteInt32(m_OwnerPawn ? m_OwnerPawn->GetNetID() : -1);
  out.WriteFloat(speed);
  out.WriteFloat(position.x), out.WriteFloat(position.y), out.WriteFloat(position.z);
  out.WriteFloat(direction.x), out.WriteFloat(direction.y), out.WriteFloat(direction.z);
  out.WriteFloat(time);
  if (asker != kBulletNoSender) {
    session.SendToAllBut(asker);
  } else {
    session.SendToAll();
  }
}

void Bullet::SendLaunch(float speed, const vec3& position, const vec3& direction, float time) {
  if (!MessageNew(kMessageLaunch)) return;
  CNetSession& session = engine::Network();
  CNetMessageWriter& out = session.GetMessageWriter();
  out.WriteFloat(speed);
  out.WriteFloat(position.x), out.WriteFloat(position.y), out.WriteFloat(position.z);
  out.WriteFloat(direction.x), out.WriteFloat(direction.y), out.WriteFloat(direction.z);
  // Converted here because the sender is a client; the server can then use the time as it stands.
  out.WriteFloat(LocalToServerTime(time));
  session.SendToServer();
}

void Bullet::SendOwnersIfOwner() {
  if (GetNetIsOwner()) SendOwners();
}

void Bullet::SendOwners() {
  if (!MessageNew(kMessageOwners)) return;
  CNetSession& session = engine::Network();
  // Sends the ids of the owners found so far, not the stored ids. An owner still being looked up
  // goes out as -1.
  session.GetMessageWriter().WriteInt32(m_OwnerWeapon ? m_OwnerWeapon->GetNetID() : -1);
  session.GetMessageWriter().WriteInt32(m_OwnerPawn ? m_OwnerPawn->GetNetID() : -1);
  if (session.IsServer()) {
    session.SendToAll();
  } else {
    session.SendToServer();
  }
}

void Bullet::SendCurrentPosition() { SendPosition(GetWorldPosition(), vec3(), static_cast<float>(GetTime())); }

void Bullet::SendPosition(const vec3& position, const vec3& second, float time) {
  if (!MessageNew(kMessagePosition)) return;
  CNetSession& session = engine::Network();
  CNetMessageWriter& out = session.GetMessageWriter();
  out.WriteFloat(position.x), out.WriteFloat(position.y), out.WriteFloat(position.z);
  out.WriteFloat(second.x), out.WriteFloat(second.y), out.WriteFloat(second.z);
  out.WriteFloat(time);
  if (session.IsServer()) {
    session.SendToAll();
  } else {
    session.SendToServer();
  }
}

// Launch times travel on the server's clock: a client that joined later runs
// its own clock seconds behind, and a stick launched on the server's time
// would burn its fuse that much longer there.
float Bullet::ServerToLocalTime(float serverTime) const {
  const double now = GetTime();
  // The bracket is how far the server's clock is ahead. With 10 on the local clock and 14
  // estimated on the server it is 4, so a server time of 13.5 becomes 9.5 here. LocalToServerTime
  // adds the same 4 back.
  return static_cast<float>(serverTime - (engine::Network().Time().EstimateServerTime(now) - now));
}

float Bullet::LocalToServerTime(float localTime) const {
  const double now = GetTime();
  return static_cast<float>(localTime + (engine::Network().Time().EstimateServerTime(now) - now));
}

namespace {

// Stops at the first float that cannot be read and leaves the remaining components as they were.
bool BulletReadVec3(CNetMessageReader& in, vec3& out) {
  return in.ReadFloat(out.x) && in.ReadFloat(out.y) && in.ReadFloat(out.z);
}

}  // namespace

void Bullet::OnMessage() {
  CNetSession& session = engine::Network();
  switch (session.GetMessageType()) {
    case kMessageOwners:
      ReceiveOwners();
      return;
    case kMessageLaunch:
      ReceiveLaunch();
      return;
    case kMessageLaunchWithOwner:
      ReceiveLaunchWithOwner();
      return;
    case kMessagePosition:
      ReceivePosition();
      return;
    default:
      BrimelASP::OnMessage();
      return;
  }
}

// Each reader takes the whole message or nothing: a short or long one, or
// one from a peer that has no say over the bullet, changes nothing.
void Bullet::ReceiveOwners() {
  CNetSession& session = engine::Network();
  int32_t weaponId = -1;
  int32_t pawnId = -1;
  session.GetMessageReader().ReadInt32(weaponId);
  session.GetMessageReader().ReadInt32(pawnId);
  if (!session.EndMessageRead()) return;
  if (!session.IsServer() && !session.IsMessageFromOwnerOf(this) && session.GetMessageSender() != net::kServerOwnerID)
    return;
  // The ids are stored before the lookups because the retries read them from these fields. An id
  // of -1 starts no search and leaves the present pointer alone.
  m_OwnerWeaponNetID = weaponId;
  m_OwnerPawnNetID = pawnId;
  CheckOwnerWeapon();
  CheckOwnerPawn();
}

void Bullet::ReceiveLaunch() {
  CNetSession& session = engine::Network();
  CNetMessageReader& in = session.GetMessageReader();
  float speed = 0.0f;
  vec3 position;
  vec3 direction;
  float time = 0.0f;
  in.ReadFloat(speed);
  BulletReadVec3(in, position);
  BulletReadVec3(in, direction);
  in.ReadFloat(time);
  if (!session.EndMessageRead()) return;
  // Only the server takes a client's launch, and only from the bullet's owner.
  if (!session.IsServer() || !session.IsMessageFromOwnerOf(this)) return;
  // Marked before launching, so that LaunchNetworked on the server does not launch the same bullet
  // a second time.
  m_LaunchDone = true;
  Launch(speed, position, direction, time);
  SendLaunchFromServer(speed, position, direction, time);
}

void Bullet::ReceiveLaunchWithOwner() {
  CNetSession& session = engine::Network();
  CNetMessageReader& in = session.GetMessageReader();
  int32_t pawnId = -1;
  float speed = 0.0f;
  vec3 position;
  vec3 direction;
  float time = 0.0f;
  in.ReadInt32(pawnId);
  in.ReadFloat(speed);
  BulletReadVec3(in, position);
  BulletReadVec3(in, direction);
  in.ReadFloat(time);
  if (!session.EndMessageRead()) return;
  // The server sends this message and has already launched, so it takes no such launch itself.
  if (session.IsServer()) return;
  m_OwnerPawnNetID = pawnId;
  CheckOwnerPawn();
  // Cancels the retry that a failed lookup has just booked: the pawn is looked up once here, and
  // the launch goes ahead with what was found.
  DisableCallMethod(&g_BulletCheckOwnerPawnMethod);
  Launch(speed, position, direction, ServerToLocalTime(time));
}

void Bullet::ReceivePosition() {
  CNetSession& session = engine::Network();
  CNetMessageReader& in = session.GetMessageReader();
  vec3 position;
  vec3 second;
  float time = 0.0f;
  BulletReadVec3(in, position);
  BulletReadVec3(in, second);
  in.ReadFloat(time);
  if (!session.EndMessageRead()) return;
  // Only the position is used; the second vector and the time are read so that the message is
  // taken in full.
  if (!session.IsServer() || session.IsMessageFromOwnerOf(this)) PlaceForLaunch(position, vec3());
}

// ---- life ----

void Bullet::OnCreate() {
  BrimelASP::OnCreate();
  m_OwnerBit = false;
  SetCollType(kBulletCollisionType);
  ClearFlag(kBulletClearedEngineFlags);
  // Off by default, since m_NoLight starts as true. The light becomes a child of the bullet and so
  // travels with it until the explosion detaches it.
  if (!m_NoLight && GetLevel()) {
    if (CRTTI* lightClass = engine::rtti::FindClassByName("LightObject")) {
      m_Light = dynamic_cast<LightObject*>(CreateObject(lightClass, true, ""));
      if (m_Light) {
        m_Light->SetLightType(kBulletLightType);
        m_Light->SetLocalScale(vec3(m_LightScale, m_LightScale, m_LightScale));
        m_Light->SetColor(m_LightColour);
        m_Light->SetWorldPosition(GetWorldPosition());
        AttachChild(m_Light);
      }
    }
  }
  CreateExplosionFx();
}

void Bullet::OnDestroy() {
  // The owners are only referred to, so the pointers are dropped and the objects left alone.
  m_OwnerPawn = nullptr;
  m_OwnerWeapon = nullptr;
  m_Holder = nullptr;
  OnLaunched(false);
  UnregisterInInteractionMap();
  ReleaseExplosionFx();
  NotifyHolder();
  StopPushSound();
  BrimelASP::OnDestroy();
}

// Load reads these values back in exactly this order; a field added or moved here must be added or
// moved there.
void Bullet::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  BrimelASP::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteFloat(m_FuseTime);
  c->WriteFloat(m_SavedValue);
  c->WriteBool(m_Exploded);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target));
  c->WriteBool(m_LaunchDone);
  c->WriteBool(m_Registered);
  c->WriteFloat(m_NoiseRadius);
  c->WriteBool(m_OwnerBit);
  // The pawn reference exists in the chunk only when the flag written before it is true. Load
  // tests the same flag, or everything after it would be read from the wrong place.
  if (m_OwnerBit) SgSaveObjectRef(&chunk, m_OwnerPawn);
  c->WriteBool(m_FuseBurning);
}

void Bullet::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind leaves the bullet unchanged, the base class part included.
  if (chunk.GetID() != kSaveChunkId) return;
  BrimelASP::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_FuseTime = c->ReadFloat();
  m_SavedValue = c->ReadFloat();
  m_Exploded = c->ReadBool();
  m_Target = dynamic_cast<IControlObject*>(SgLoadObjectRef(&chunk));
  m_LaunchDone = c->ReadBool();
  m_Registered = c->ReadBool();
  m_NoiseRadius = c->ReadFloat();
  m_OwnerBit = c->ReadBool();
  if (m_OwnerBit) m_OwnerPawn = dynamic_cast<Pawn*>(SgLoadObjectRef(&chunk));
  m_FuseBurning = c->ReadBool();
  // The weapon is not saved. With it null, UpdateOwnerInteraction keeps the pawn loaded above and
  // does not ask a weapon for its carrier.
  m_OwnerWeapon = nullptr;
}

void Bullet::DescribeState(std::string& out) {
  BrimelASP::DescribeState(out);
  char text[64];
  // A bullet that has exploded or been removed still reads "launched"; "idle" means that no fuse
  // was started.
  std::snprintf(text, sizeof text, " %s registered=%d", m_FuseBurning || m_Exploded ? "launched" : "idle",
                m_Registered ? 1 : 0);
  out += text;
}
