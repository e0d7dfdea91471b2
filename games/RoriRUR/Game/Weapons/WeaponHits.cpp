// What a weapon's hit does: the attack's material tables, the damage handed
// to what was hit, the sounds and effects of the hit, and the weapon's blast.
#include <cmath>
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Weapons/ExplosionDamagerWeapon.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAI.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"

namespace {

constexpr int kHitsControllerAI = 2;
constexpr int kHitsBlastType = 3;
constexpr int kHitsBlastTypeOther = 4;
constexpr int kHitsPlayerSide = 1;
// A hit between 2500 and 3000 units from the listener is silent but can still show its effects.
constexpr float kHitsSoundRange = 2500.0f;
constexpr float kHitsEffectRange = 3000.0f;
// Effects of a held weapon's blast reach it at this share.
constexpr float kHitsHeldWeaponShare = 0.05f;

bool HitsSinglePlayer() { return !g_pGame || !g_pGame->IsNetGame(); }
bool HitsOnServer() { return engine::Network().IsServer(); }

// Hit effects shrink near the listener, so a shot at the camera's feet does
// not fill the screen.
float HitsEffectScale(float distance) {
  if (distance < 100.0f) return 0.1f;
  // Rises evenly from 0.1 at 100 to 1.0 at 200, so there is no jump at either end: a hit at 150
  // gets 0.1 + 50 * 0.01 * 0.9 = 0.55.
  if (distance <= 200.0f) return 0.1f + (distance - 100.0f) * 0.01f * 0.9f;
  return 1.0f;
}

}  // namespace

// ---- the attack's tables ----------------------------------------------------------

int Weapon::GetMaterialResponse(int hitType, const WpnParam* attack) {
  const auto* fire = dynamic_cast<const WpnAttackFire*>(attack);
  // An attack without fire parameters, null included, has no surface table, so the answer is a
  // stop for every hit type.
  if (!fire) return kShotStop;
  return fire->GetSurfaceReaction(hitType).reaction;
}

float Weapon::GetMaterialFactor(int hitType, const WpnParam* attack) {
  const auto* fire = dynamic_cast<const WpnAttackFire*>(attack);
  if (!fire) return 0.0f;
  return fire->GetSurfaceReaction(hitType).speedChange;
}

// The result is a share of the start speed, not a speed: ContinueShot multiplies the two, so a
// ratio of 0.2 on a start speed of 300 stops ricochets and slowed shots below 60.
float Weapon::GetMinSpeed(const WpnParam* attack) {
  const auto* fire = dynamic_cast<const WpnAttackFire*>(attack);
  return fire ? fire->GetMinSpeedToStartSpeedRatio() : 0.0f;
}

// ---- friendly hits ------------------------------------------------------------------

bool Weapon::IsFriendlyHit(IGSObject* target, GameObject* owner, int material) const {
  (void)material;
  // Nothing is friendly in a network game; the rest spares the player's side from the single
  // player's own hits, as ShotSparesAlly does while a shot is traced.
  if (!target || !HitsSinglePlayer()) return false;
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module || !owner || module->GetPlayer() != static_cast<IGSObject*>(owner)) return false;
  if (target == static_cast<IGSObject*>(owner)) return false;
  const auto* logic = dynamic_cast<const WpnLogic*>(GetLogicComponent());
  // A weapon without a logic component keeps the guard; m_bCanFireAlly is what lifts it.
  if (logic && logic->m_bCanFireAlly) return false;
  const auto* actor = dynamic_cast<const BrimelActor*>(target);
  return actor && actor->GetConflictSide() == kHitsPlayerSide;
}

// ---- damage -----------------------------------------------------------------------

void Weapon::ApplyHit(float damage, float impulse, int damageType, IControlObject* object, int part,
                      const vec3& position, const vec3& direction, const vec3& normal, int hitType, int flags,
                      WpnParam* effect, bool applyDamage, bool playEffects) {
  // A hit closes the shot report that ReportShot left pending for the traced segment.
  if (shotReportPending) CompleteShotReport();
  auto* pawn = dynamic_cast<Pawn*>(object);
  // The pawn scales what its body parts take itself; a part that takes
  // nothing at all gets neither damage nor push.
  if (pawn && part >= 0 && !(pawn->GetDamageMultiplier(part, damageType) > 0.0f)) {
    damage = 0.0f;
    impulse = 0.0f;
  }
  if (object && applyDamage && damage > 0.0f) {
    // A blast of 100 gives a held weapon 5, while a lying one takes it whole; the push is not
    // reduced here.
    if (damageType == kHitsBlastType || damageType == kHitsBlastTypeOther) {
      // A weapon in someone's hands only feels the edge of a blast.
      if (auto* held = dynamic_cast<Weapon*>(object); held && held->GetHolder()) damage *= kHitsHeldWeaponShare;
    }
    if (ControllerKind() == kHitsControllerAI) {
      // A negative override means none is set and the AI component's multiplier applies, or 1
      // without that component.
      float weight = damageMultiplierOverride;
      if (weight < 0.0f) {
        const auto* ai = dynamic_cast<const WpnAI*>(GetAIComponent());
        weight = ai ? ai->m_fDamageMult : 1.0f;
      }
      if (weight > 0.0f) {
        // Damage and push move opposite ways: at a weight of 0.5, damage 40 becomes 20 and impulse
        // 10 becomes 20.
        damage *= weight;
        impulse /= weight;
      } else {
        // A weight of zero would divide the impulse by zero, so both are dropped.
        damage = 0.0f;
        impulse = 0.0f;
      }
    }
    auto* actor = dynamic_cast<Actor*>(object);
    // Taken before the damage, so that hitting a body already dead does not count as a kill in the
    // current hit record.
    const bool wasAlive = actor && !actor->IsDead();
    // A zero direction is passed on as it is, since it has no length to divide by.
    const vec3 unit = direction.Length() > 0.0f ? direction * (1.0f / direction.Length()) : direction;
    IGSObject* attacker = instigator ? static_cast<IGSObject*>(instigator) : static_cast<IGSObject*>(this);
    // Tested again because the AI weight may have brought the damage to zero.
    if (damage > 0.0f) object->TakeDamage(damage, impulse, attacker, position, unit, part, damageType);
    // The target may be gone now: only the values taken before are used.
    if (wasAlive && actor->IsDead()) GetCurrentAttackInfo().killed = true;
  }
  // Effects do not depend on damage: a hit that dealt none still shows when the caller asks for
  // them.
  if (!playEffects) return;
  int type = hitType < 0 ? 0 : hitType;
  if (pawn && type != kShotHitSpecialElement) type = kShotHitFlesh;
  OnHitEffects(type, position, normal, direction, object, part, static_cast<uint32_t>(flags), effect, 0);
}

// ---- effects ------------------------------------------------------------------------

void Weapon::OnHitEffects(int hitType, const vec3& position, const vec3& normal, const vec3& direction,
                          IControlObject* object, int element, int flags, WpnParam* effect, int value) {
  (void)element, (void)flags, (void)value;
  // Counted before the effect record is checked, so DescribeState reports hits even when nothing
  // is shown or heard.
  ++hitEffects.hits;
  hitEffects.lastPosition = position;
  if (dynamic_cast<Pawn*>(object) && hitType != kShotHitSpecialElement) hitType = kShotHitFlesh;
  hitEffects.lastType = hitType;
  auto* record = dynamic_cast<WpnFXHit*>(effect);
  if (!record) return;
  // Without a module the distance stays 0, which passes both range tests and gives the smallest
  // effect scale, 0.1.
  float distance = 0.0f;
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) distance = (position - module->GetListenerPosition()).Length();
  if (distance <= kHitsSoundRange && !AreSoundsMuted()) {
    SoundFileSetRef& sound = record->GetRicochetSound(hitType);
    if (!sound.IsEmpty()) {
      const std::string file = sound.GetRandomFile();
      PlaySound3D(file.c_str(), position, sound.GetDistance(), sound.GetVolume(), 1.0f, 1.0f, 0);
      ++hitEffects.sounds;
    }
  }
  if (distance > kHitsEffectRange) return;
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (!manager) return;
  const float scale = HitsEffectScale(distance);
  const bool raining = level->GetRainStrength() > 0.0f;
  bool rainPlayed = false;
  const std::vector<FxPairList>& rain = record->GetHitFX(1);
  // hitType indexes the table, so a negative type or one past its end shows nothing here. An empty
  // rain entry leaves rainPlayed false, and the plain effect below plays instead.
  if (raining && hitType >= 0 && hitType < static_cast<int>(rain.size()) && !rain[hitType].IsEmpty()) {
    StartFxPairsScaled(manager, rain[hitType], position, normal, scale);
    hitEffects.effects += rain[hitType].Count();
    rainPlayed = true;
  }
  const std::vector<FxPairList>& plain = record->GetHitFX(0);
  if (!rainPlayed && hitType >= 0 && hitType < static_cast<int>(plain.size()) && !plain[hitType].IsEmpty()) {
    StartFxPairsScaled(manager, plain[hitType], position, normal, scale);
    hitEffects.effects += plain[hitType].Count();
  }
  (void)direction;
}

// Expects explosion parameters, unlike OnHitEffects, which takes hit parameters; another type
// leaves the blast without picture, sound or light.
void Weapon::PlayHitFX(const vec3& position, WpnParam* effect, int response) {
  auto* record = dynamic_cast<WpnFXExplosion*>(effect);
  if (!record) return;
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  (void)response;
  // A missing effect manager skips the picture alone; the sound and the light below do not depend
  // on it.
  if (manager) {
    FxPlacement where;
    where.position = position;
    where.direction = vec3(0.0f, 1.0f, 0.0f);
    // Water when the response says so, else the land's: the indoor variant
    // waits for the rooms to say where indoors is.
    const int which = response == kShotSlowDown ? 1 : 0;
    if (record->m_ExplosionFX[which] != 0 && StartFxSequence(record->m_ExplosionFX[which], manager, where) != 0) {
      ++hitEffects.effects;
    }
  }
  if (!AreSoundsMuted() && !record->m_cSBExplosion.IsEmpty()) {
    const std::string file = record->m_cSBExplosion.GetRandomFile();
    PlaySound3D(file.c_str(), position, record->m_cSBExplosion.GetDistance(), record->m_cSBExplosion.GetVolume(), 1.0f,
                1.0f, 0);
    ++hitEffects.sounds;
  }
  if (record->m_bUseDynLight) {
    ShowMuzzleLight(-1, record->m_fExplosionLightScale, record->m_vExplosionLightColor,
                    record->m_fExplosionLightDurationIn, record->m_fExplosionLightDurationOut);
  }
}

// ---- the weapon's blast -----------------------------------------------------------------

void Weapon::CreateExplosion(float radius, float damage, float physicsRatio, float impulse, GameObject* blastInstigator,
                             const vec3& position, WpnParam* effect, bool create, bool playEffects, int response) {
  // Comes before the server test, so clients show the blast too; the object that deals its damage
  // is created on the server alone.
  if (playEffects) PlayHitFX(position, effect, response);
  if (!HitsOnServer() || !create || !(radius > 0.0f) || !(damage > 0.0f)) return;
  IGSObject* object = CreateObject(&ExplosionDamagerWeapon::s_RTTI, true, "");
  auto* damager = dynamic_cast<ExplosionDamagerWeapon*>(object);
  if (!damager) return;
  // A copy, so the blast's changes leave the running hit's record alone. A blast set off inside a
  // hit keeps that hit's kind and attack; outside any hit it counts as an explosion.
  SWeaponHitContext context = GetCurrentAttackInfo();
  if (!context.IsActive()) context.kind = kWeaponHitExplosion;
  context.owner = blastInstigator ? blastInstigator : instigator;
  context.weapon = this;
  context.controller = controller;
  context.holder = carrier;
  ++hitEffects.blasts;
  damager->ExplodeFromWeapon(context, damage, radius, physicsRatio, impulse, position, explosionValueSecond,
                             explosionValueFirst, kHitsBlastType);
}
