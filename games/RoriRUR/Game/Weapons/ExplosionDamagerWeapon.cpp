/*
 * Carries one weapon's blast through to its targets on a copy of the hit context taken at launch.
 * ExplodeFromWeapon stores the weapon, the context and the damage type, then starts the base
 * class's blast. DamageTarget lends the stored controller, holder and owner to the weapon for the
 * length of one hit. BeginTargetDamage and EndTargetDamage swap the stored context in and out of
 * the shared attack record, so they must be called in pairs. The weapon and the owner are guarded
 * while held, and OnGuardedObjectDestroy clears the pointers when one of them goes.
 */
#include "games/RoriRUR/Game/Weapons/ExplosionDamagerWeapon.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<ExplosionDamagerWeapon> ExplosionDamagerWeapon::s_RTTI("ExplosionDamagerWeapon",
                                                                       ExplosionDamagerWeapon::kClassId, &NoRTTIFields,
                                                                       &ExplosionDamager::s_RTTI);

namespace {
// Without a game object the answer is false, so saving and loading then take the single-player
// path.
bool DamagerWeaponInNetGame() { return g_pGame && g_pGame->IsNetGame(); }

// An item riding a platform with an owner is the platform's business.
bool DamagerSparesMounted(IControlObject* target) {
  auto* mounted = dynamic_cast<iact_PlatformMountedObject*>(target);
  auto* item = dynamic_cast<InvObject*>(target);
  // Three things must hold at once: a mounted item with no holder, or a mounted object that is no
  // InvObject, is still damaged.
  return mounted && item && item->GetHolder();
}
}  // namespace

void ExplosionDamagerWeapon::ReleaseGuards() {
  Unguard(m_Weapon);
  Unguard(m_BlastContext.owner);
}

void ExplosionDamagerWeapon::ExplodeFromWeapon(const SWeaponHitContext& context, float damage, float radius,
                                               float physicsRatio, float impulse, const vec3& position,
                                               float originHeight, float originRadius, int damageType) {
  // The guards must go before the members change, since ReleaseGuards finds the old weapon and
  // owner through those members.
  ReleaseGuards();
  m_DamageType = damageType;
  m_Weapon = context.weapon;
  m_BlastContext = context;
  m_TargetsDamaged = 0;
  Guard(m_Weapon);
  Guard(m_BlastContext.owner);
  StartBlast(position, damage, radius, impulse, physicsRatio, originHeight, originRadius);
}

void ExplosionDamagerWeapon::BeginTargetDamage() {
  SWeaponHitContext& current = GetCurrentAttackInfo();
  // There is one slot for the outer record, so a second Begin before End would overwrite it and
  // the first record would be lost.
  m_SavedContext = current;
  if (current.IsActive()) current.Clear();
  current.Set(m_BlastContext.kind, m_BlastContext.attack, m_BlastContext.weapon, m_BlastContext.controller,
              m_BlastContext.holder, m_BlastContext.owner);
}

void ExplosionDamagerWeapon::EndTargetDamage() {
  SWeaponHitContext& current = GetCurrentAttackInfo();
  current.Clear();
  // The whole outer record comes back, its killing mark with it.
  if (m_SavedContext.IsActive()) current = m_SavedContext;
  m_SavedContext.Clear();
}

void ExplosionDamagerWeapon::DamageTarget(float damage, const vec3& direction, const vec3& impulse,
                                          IControlObject* target, float physicsStrength, const vec3& centre) {
  (void)impulse;
  if (!m_Weapon || !target) return;
  if (DamagerSparesMounted(target)) return;
  if (m_Weapon->IsFriendlyHit(dynamic_cast<IGSObject*>(target), m_BlastContext.owner, 0)) return;
  Weapon* weapon = m_Weapon;
  // The weapon may have a different controller, carrier or instigator by now than when the blast
  // began. Its present three are kept here and put back after the hit.
  IWeaponController* controller = weapon->GetController();
  IWeaponHolder* carrier = weapon->GetCarrier();
  GameObject* owner = weapon->GetInstigator();
  weapon->SetController(m_BlastContext.controller);
  weapon->SetCarrier(m_BlastContext.holder);
  weapon->SetInstigator(m_BlastContext.owner);
  SWeaponHitContext& current = GetCurrentAttackInfo();
  // The record stays in place from one target to the next, so both marks are reset here; otherwise
  // a kill on one target would still show during the hit on the next.
  current.flag = false;
  current.killed = false;
  ++m_TargetsDamaged;
  weapon->ApplyHit(damage, physicsStrength, m_DamageType, target, -1, centre, direction, vec3(), 0, 0, nullptr, true,
                   false);
  // The hit may have destroyed the weapon: its guard cleared the reference.
  if (m_Weapon == weapon) {
    weapon->SetController(controller);
    weapon->SetCarrier(carrier);
    weapon->SetInstigator(owner);
  }
}

void ExplosionDamagerWeapon::FilterTargets(std::vector<ControlObject*>& list) {
  // No object answers either kind query a network game's blast targets
  // must answer, so a weapon's blast hurts nothing there.
  if (!DamagerWeaponInNetGame()) return;
  // Entries are nulled, not erased, so the list keeps its length while its owner is still working
  // with it.
  for (ControlObject*& entry : list) entry = nullptr;
}

void ExplosionDamagerWeapon::OnGuardedObjectDestroy(IGSObject* object) {
  ExplosionDamager::OnGuardedObjectDestroy(object);
  if (!object) return;
  if (m_Weapon && object == static_cast<IGSObject*>(m_Weapon)) {
    m_Weapon = nullptr;
    m_BlastContext.weapon = nullptr;
    // Without its weapon the blast can hurt nothing more, so the damager asks for its own deletion
    // through a call with zero delay instead of deleting itself inside this notification.
    CallMethodIn(&g_GameObjectDeleteMethod, 0.0f);
    return;
  }
  if (m_BlastContext.owner && object == static_cast<IGSObject*>(m_BlastContext.owner)) {
    m_BlastContext.owner = nullptr;
    if (m_Weapon) {
      m_BlastContext.controller = nullptr;
      m_BlastContext.holder = nullptr;
    }
  }
}

void ExplosionDamagerWeapon::Save(ISaveFile* file) {
  ExplosionDamager::Save(file);
  // Load makes the same test at the same point, after the base class's part, so both sides agree
  // on whether this chunk is there.
  if (DamagerWeaponInNetGame()) return;
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SgSaveObjectRef(&chunk, m_Weapon);
  chunk.GetChunk()->WriteInt(m_DamageType);
  m_BlastContext.Write(&chunk);
}

void ExplosionDamagerWeapon::Load(ISaveFile* file) {
  ExplosionDamager::Load(file);
  if (DamagerWeaponInNetGame()) return;
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ReleaseGuards();
  m_Weapon = dynamic_cast<Weapon*>(SgLoadObjectRef(&chunk));
  m_DamageType = chunk.GetChunk()->ReadInt();
  // The weapon has to be read first, because its module is what the context is read with; a weapon
  // that did not resolve gives a null module.
  m_BlastContext.Read(&chunk, m_Weapon ? m_Weapon->GetModule() : nullptr);
  Guard(m_Weapon);
  Guard(m_BlastContext.owner);
}

void ExplosionDamagerWeapon::DescribeState(std::string& out) {
  char text[128];
  std::snprintf(text, sizeof text, "blast r=%.1f targets=%d weapon=%s", static_cast<double>(GetBlastRadius()),
                m_TargetsDamaged, m_Weapon ? m_Weapon->GetName() : "none");
  // The text is appended, so what the caller already has in the string stays; a long weapon name
  // is cut to fit the buffer.
  out += text;
}
