/*
 * Turns a pulled trigger into a dry click, a jam or a shot, and the shot into pooled missiles or a
 * silent trace. PerformAttack decides which, takes the round and calls FireProjectiles, which
 * spreads the aim and hands each direction to LaunchProjectile. Hits come back through
 * OnShotSegment to OnProjectileHit, which works with the missile's own attack and holder in place
 * of the weapon's for the length of the call. Muzzle flash, jam smoke and hiss are held as handles
 * that must be released when the gun is picked up, destroyed or loaded.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnLogic.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/MissilesManager.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/VisualAmmo.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/save/save_chunks.h"

CRTTIAbstract<WeaponFire> WeaponFire::s_RTTI("WeaponFire", WeaponFire::kClassId, &WeaponFire::RegisterFields,
                                             &WeaponMelee::s_RTTI);
CRTTIAbstract<WeaponFireAmmo> WeaponFireAmmo::s_RTTI("WeaponFireAmmo", WeaponFireAmmo::kClassId,
                                                     &WeaponFireAmmo::RegisterFields, &WeaponFire::s_RTTI);
CRTTIGameScript<WeaponStationary> WeaponStationary::s_RTTI("WeaponStationary", WeaponStationary::kClassId,
                                                           &NoRTTIFields, &WeaponFireAmmo::s_RTTI);

// A level's script pulls a gun's trigger as its controller would.
const CRTTIVoidMethod g_WeaponFireAttackNowMethod(&WeaponFire::s_RTTI, "AttackNow",
                                                  &ScriptMethod<Weapon, &Weapon::AttackNow>);

void WeaponFire::RegisterFields() {
  RTTIFields<WeaponFire> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&WeaponFire::nStartAmmoCount, "nStartAmmoCount",
                              "f:EDIT;e:EDIT;d:Start ammo count, -1 -> default value;c:AMMO;");
}

void WeaponFireAmmo::RegisterFields() {
  RTTIFields<WeaponFireAmmo> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&WeaponFireAmmo::m_iAmmo0Count, "m_iAmmo0Count", "");
  fields.Value<CRTTIFieldInt>(&WeaponFireAmmo::m_iAmmo1Count, "m_iAmmo1Count", "");
}

namespace {

constexpr float kFirePi = 3.14159265358979f;
// Velocities of the missile and its tracer that differ by no more than this count as parallel, so
// no joining point is looked for.
constexpr float kFireSameVelocity = 0.01f;
constexpr int kFireDamageBullet = 2;
constexpr float kFireBurstSetBack = 10.0f;
constexpr int kFireAIControllerKind = 2;

// Without a game object the code behaves as in a single-player game.
bool FireSinglePlayer() { return !g_pGame || !g_pGame->IsNetGame(); }

// A zero vector comes back unchanged, which avoids a division by zero; callers may then hold a
// direction that is not of unit length.
vec3 FireUnit(const vec3& v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : v;
}

vec3 FireCross(const vec3& a, const vec3& b) {
  return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float FireDot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Rodrigues' turn of v about a unit axis.
vec3 FireRotate(const vec3& v, const vec3& axis, float degrees) {
  const float radians = degrees * kFirePi / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return v * c + FireCross(axis, v) * s + axis * (FireDot(axis, v) * (1.0f - c));
}

// Turns a direction by the deviation about the horizontal axis across it,
// then by the roll about the direction itself.
vec3 FireDeviate(const vec3& direction, const vec3& reference, float deviation, float roll) {
  if (deviation == 0.0f) return direction;
  // The cross product with the up axis gives a horizontal axis. For a shot aimed straight up or
  // down it vanishes, and the x axis stands in so that the turn still has an axis.
  vec3 across = FireCross(vec3(0.0f, 1.0f, 0.0f), FireUnit(reference));
  if (across.Length() < 1e-4f) across = vec3(1.0f, 0.0f, 0.0f);
  across = FireUnit(across);
  const vec3 deviated = FireRotate(direction, across, deviation);
  // The deviation alone would only tilt the shot up or down; the roll about the reference carries
  // it round to any side of the aim.
  return FireRotate(deviated, FireUnit(reference), roll);
}

}  // namespace

// ---- ammunition ----

int WeaponFire::GetAmmoSlotCount() const {
  // Counting stops at the first missing component, so a second slot is not counted when the first
  // one is absent.
  int count = 0;
  while (count < 2 && GetAmmoComponent(count)) ++count;
  return count;
}

int WeaponFire::GetMaxAmmo(int index) const {
  const WpnAmmo* ammo = GetAmmoComponent(index);
  return ammo ? ammo->m_iCapacity : 0;
}

int WeaponFire::GetAmmoType(int index) const {
  const WpnAmmo* ammo = GetAmmoComponent(index);
  return ammo ? ammo->GetAmmoType() : kNoAmmoType;
}

// Returns -1 for an attack that uses no ammunition slot or is not a fire attack, which keeps it
// apart from 0, an empty slot.
int WeaponFire::GetAttackAmmo(bool alternative, int index) const {
  const auto* attack = dynamic_cast<const WpnAttackFire*>(GetAttack(alternative, index));
  if (!attack || attack->m_iAmmoIdx < 0) return -1;
  return GetAmmo(attack->m_iAmmoIdx);
}

void WeaponFire::FillStartAmmo() {
  const int slots = GetAmmoSlotCount();
  // A negative start count fills each slot to its own capacity; otherwise every slot is given the
  // same number. With capacities 30 and 5, a count of 10 is stored by WeaponFireAmmo as 10 and 5.
  for (int slot = 0; slot < slots; ++slot) SetAmmo(slot, nStartAmmoCount < 0 ? GetMaxAmmo(slot) : nStartAmmoCount);
}

int WeaponFireAmmo::GetAmmo(int index) const {
  if (index == 0) return m_iAmmo0Count;
  if (index == 1) return m_iAmmo1Count;
  return 0;
}

void WeaponFireAmmo::SetAmmo(int index, int amount) {
  if (index == 0 || index == 1) {
    // A slot without an ammunition component has capacity 0 and therefore stores 0. The inner max
    // keeps the bounds valid for std::clamp should a capacity be negative.
    const int stored = std::clamp(amount, 0, std::max(0, GetMaxAmmo(index)));
    (index == 0 ? m_iAmmo0Count : m_iAmmo1Count) = stored;
  }
  Weapon::SetAmmo(index, amount);
}

// ---- lifecycle ----

void WeaponFire::OnCreate() {
  WeaponMelee::OnCreate();
  FillStartAmmo();
}

void WeaponFire::OnPickedUp() {
  WeaponMelee::OnPickedUp();
  StopEmergencyEffect();
  DropMuzzleEffects();
  shotCounter = 0;
}

// The rounds live in the holder's inventory while the weapon is carried.
void WeaponFireAmmo::OnPickedUp() {
  WeaponFire::OnPickedUp();
  m_iAmmo0Count = 0;
  m_iAmmo1Count = 0;
}

void WeaponFire::OnDropped() {
  WeaponMelee::OnDropped();
  // WeaponFireAmmo empties both counters on pickup, so this gives the gun on the ground its start
  // ammunition again.
  FillStartAmmo();
}

void WeaponFire::OnDestroy() {
  // Effects are known here only by their handles, so both groups are released before the base
  // class tears the weapon down.
  StopEmergencyEffect();
  DropMuzzleEffects();
  WeaponMelee::OnDestroy();
}

void WeaponFire::PutAway(int side) {
  StopEmergencyEffect();
  WeaponMelee::PutAway(side);
}

void WeaponFire::PullOut() {
  WeaponMelee::PullOut();
  // A gun with no chance to jam comes out without smoke; the check is made anew each time it is
  // drawn.
  RestartEmergencyEffect();
}

void WeaponFire::Ignite(int value) {
  // In a single-player game the heat sets the round off first.
  if (FireSinglePlayer() && !IsDead()) {
    // The attack is the one the present controller would get, so the round goes off by the usual
    // firing path before the base class handles the fire. A dead weapon skips this step.
    const bool alternative = GetAttackKindFor(controller) != 0;
    StartAttack(alternative, GetAttackIndexFor(controller, alternative), false);
  }
  WeaponMelee::Ignite(value);
}

void WeaponFire::RandomizeCondition(int lowerBound) {
  if (const auto* logic = dynamic_cast<const WpnLogicFire*>(GetLogicComponent())) {
    const int limit = logic->GetShotsLimit();
    // The shot count is drawn between the lower bound and the logic's shot limit; when the two are
    // equal it is set without a draw. Without fire logic the count stays as it was, but the
    // multipliers below are reset all the same.
    shotCounter = limit == lowerBound ? lowerBound : RandomIntInRange(lowerBound, limit);
  }
  for (float& multiplier : qualityMultipliers) multiplier = 1.0f;
}

// ---- the emergency smoke ----

void WeaponFire::RestartEmergencyEffect() {
  // Smoke that is already running is left alone, so repeated calls do not restart it.
  if (GetJamChance() > 0.0f && emergencyEffect == 0) StartEmergencyEffect();
}

void WeaponFire::StartEmergencyEffect() {
  // Clears the running smoke, the fading one and the hiss first, since overwriting their handles
  // would leave nothing to release them by.
  StopEmergencyEffect();
  auto* visual = dynamic_cast<WpnVisual*>(GetVisualComponent());
  ILevel* level = GetLevel();
  if (!visual || !level || !level->GetFXManager()) return;
  IFXManager* manager = level->GetFXManager();
  const WpnFxPair& pair = visual->GetEmergencyFX();
  if (pair.Loaded()) {
    const int element = GetElementID(visual->m_sEmergencyElementName.c_str());
    // When the named element is not found the smoke is attached to the weapon as a whole.
    emergencyEffect = element >= 0 ? manager->CreateAttachedOnElement(GetID(), element, pair.emitter, pair.particle)
                                   : manager->CreateAttached(GetID(), pair.emitter, pair.particle);
    // A handle of 0 means that no effect was made, so there is nothing to place.
    if (emergencyEffect != 0) {
      manager->PlaceAttached(emergencyEffect, visual->m_vEmergencyShift, vec3(0.0f, 1.0f, 0.0f),
                             vec3(0.0f, 0.0f, 1.0f));
    }
  }
  // The hiss does not depend on the smoke: it can play even when the effect pair is not loaded.
  if (!visual->m_cSBEmergencyFire.IsEmpty() && !AreSoundsMuted()) {
    const std::string file = visual->m_cSBEmergencyFire.GetRandomFile();
    if (!file.empty()) {
      emergencySound = AttachWave(file.c_str(), true, visual->m_cSBEmergencyFire.GetVolume(),
                                  visual->m_cSBEmergencyFire.GetDistance(), vec3(), 1.0f);
    }
  }
}

void WeaponFire::FadeEmergencyEffect() {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (manager && emergencyEffect != 0) {
    // The smoke already out drifts away; none is added.
    if (fadingEmergency != 0) manager->ReleaseAttached(fadingEmergency);
    manager->SetAttachedEmitting(emergencyEffect, false);
    // The handle moves to the fading slot so that the remaining smoke can still be released later.
    // With emergencyEffect back at 0, RestartEmergencyEffect may start new smoke while the old
    // drifts off.
    fadingEmergency = emergencyEffect;
  }
  emergencyEffect = 0;
  // Sounds use -1 for none, unlike effects, which use 0; a sound handle of 0 is therefore a real
  // one.
  if (emergencySound >= 0) DetachSound(emergencySound);
  emergencySound = -1;
}

// Unlike FadeEmergencyEffect, this releases the running and the drifting smoke at once. It may be
// called when nothing is running.
void WeaponFire::StopEmergencyEffect() {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (manager) {
    for (const int effect : {emergencyEffect, fadingEmergency}) {
      if (effect != 0) manager->ReleaseAttached(effect);
    }
  }
  emergencyEffect = 0;
  fadingEmergency = 0;
  if (emergencySound >= 0) DetachSound(emergencySound);
  emergencySound = -1;
}

// ---- the muzzle flash ----

void WeaponFire::PlayMuzzleEffects(const WpnFXFire* fx) {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (!fx || !manager) return;
  if (!muzzleEffects.empty()) {
    fadingMuzzle.push_back(SFadingMuzzle{std::move(muzzleEffects), 0.0f});
    // A moved-from vector has no guaranteed contents, so it is cleared before the new handles are
    // added.
    muzzleEffects.clear();
  }
  // The gunner's view, a bullet-time view or an AI's: each kind its own flash.
  const int kind = controller && controller->GetWeaponControllerKind() == kFireAIControllerKind ? 2 : 0;
  const int element = GetElementID(fx->m_sBarrelElementName.c_str());
  // The fire effects are given a place and direction in the world, while the barrel effects
  // further down are given the weapon as their parent. Without a barrel element the world position
  // is the weapon's own.
  FxPlacement world;
  world.position = element >= 0 ? GetElementWorldPos(element) : GetWorldPosition();
  world.direction = FireUnit(GetAttackDirection());
  StartFxPairs(fx->GetFireFX(kind), world, &muzzleEffects, true, manager);
  FxPlacement onWeapon;
  onWeapon.parentId = GetID();
  onWeapon.element = element;
  StartFxPairs(fx->GetBarrelFX(kind), onWeapon, &muzzleEffects, true, manager);
  // Entries of 0 stand for no effect and are taken out, so the list keeps only handles that can be
  // faded and released.
  muzzleEffects.erase(std::remove(muzzleEffects.begin(), muzzleEffects.end(), 0), muzzleEffects.end());
}

void WeaponFire::OnPostUpdate() {
  WeaponMelee::OnPostUpdate();
  if (fadingMuzzle.empty()) return;
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  float step = GetTimeDelta();
  if (controller) {
    const float scale = controller->GetFrameTimeScale();
    // The controller's time scale slows or speeds the fade; a negative scale is ignored and the
    // plain step is kept.
    if (scale >= 0.0f) step *= scale;
  }
  for (size_t i = 0; i < fadingMuzzle.size();) {
    SFadingMuzzle& group = fadingMuzzle[i];
    // At an age of 0.15 s the alpha below is about 0.5. Past 0.3 s it is below 0 and the group's
    // effects are released.
    group.age += step;
    // Gone in 0.3 s.
    const float alpha = 1.0f - group.age * 3.3333f;
    bool living = false;
    for (const int effect : group.effects) {
      // Effects that have already ended do not keep the group alive, and without a manager the
      // whole group is dropped.
      if (!manager || !manager->FindAttached(effect)) continue;
      if (alpha <= 0.0f) {
        manager->ReleaseAttached(effect);
        continue;
      }
      manager->SetAttachedValue(effect, "alpha", alpha);
      living = true;
    }
    if (!living) {
      // Erasing moves the next group into this index, so the index advances only when the group
      // stays.
      fadingMuzzle.erase(fadingMuzzle.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// Releases the last shot's flash and every fading group without a fade.
void WeaponFire::DropMuzzleEffects() {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (manager) {
    for (const int effect : muzzleEffects) manager->ReleaseAttached(effect);
    for (const SFadingMuzzle& group : fadingMuzzle) {
      for (const int effect : group.effects) manager->ReleaseAttached(effect);
    }
  }
  muzzleEffects.clear();
  fadingMuzzle.clear();
}

// ---- firing ----

void WeaponFire::PerformAttack(bool alternative, int index, bool silent) {
  auto* attack = dynamic_cast<WpnAttackFire*>(GetAttack(alternative, index));
  // An attack that is not a fire attack, such as a blow with the gun, is left to the melee class.
  if (!attack) {
    WeaponMelee::PerformAttack(alternative, index, silent);
    return;
  }
  auto* shooter = dynamic_cast<Pawn*>(GetInstigator());
  if (index >= kFirstDryAttack && index <= kLastDryAttack) {
    // The trigger of an empty gun: its click, and nothing leaves the barrel.
    ++dryFires;
    if (WpnFXFire* fx = attack->GetFireFX()) PlaySoundSet(fx->m_cSBAttackNoAmmo, fx->m_cSBAttackNoAmmo, fx->m_cSBAttackNoAmmo);
    // The controller is told of the attack although no shot was fired; the return then skips the
    // round, the shot count and the melee class's part.
    if (controller) controller->OnWeaponAttack(alternative ? 1 : 0, index);
    return;
  }
  auto* armed = dynamic_cast<PawnArmed*>(shooter);
  if (FireSinglePlayer() && armed && armed->MayWeaponJam()) {
    const float chance = GetJamChance();
    // The smoke starts as soon as there is any chance to jam, before the draw, so it can show
    // ahead of the first jam.
    if (chance > 0.0f && emergencyEffect == 0) StartEmergencyEffect();
    // With a chance of 0.25, a draw of 0.1 jams and one of 0.6 fires. A jam returns before the
    // ammunition is touched, so the round stays in the gun.
    if (RandomFloat(1.0f) < chance) {
      ++jams;
      if (WpnFXFire* fx = attack->GetFireFX()) PlaySoundSet(fx->m_cSBAttackNoAmmo, fx->m_cSBAttackNoAmmo, fx->m_cSBAttackNoAmmo);
      if (controller) controller->OnWeaponAttack(alternative ? 1 : 0, index);
      return;
    }
  }
  // In a network game only the owner's copy takes the round; other copies still go on to fire the
  // projectiles. Silent attacks take no round either.
  const bool owning = !g_pGame || !g_pGame->IsNetGame() || GetNetIsOwner();
  if (owning && !silent && attack->m_iAmmoIdx >= 0) {
    const int rounds = GetAmmo(attack->m_iAmmoIdx);
    if (rounds > 0) SetAmmo(attack->m_iAmmoIdx, rounds - 1);
  }
  // Only shots by a pawn in a single-player game add to the count, and one attack adds 1 however
  // many missiles it sends.
  if (FireSinglePlayer() && shooter) ++shotCounter;
  FireProjectiles(attack, attack->GetMissileCount(), attack->GetSpread(), silent);
  EjectShell();
  WeaponMelee::PerformAttack(alternative, index, silent);
}

void WeaponFire::EjectShell() {
  // The flag, not the pointer, says whether the search was made, so a level without a shell pool
  // is not searched again at each shot.
  if (!shellPoolLooked) {
    shellPool = LevelVisualAmmoManager(this);
    shellPoolLooked = true;
  }
  const int kind = GetShellKind();
  VisualAmmo* shell = shellPool && kind >= 0 ? shellPool->TakeShell(kind) : nullptr;
  if (!shell) return;
  mtx43 breech = GetWorldMatrix();
  // Row 3 of the matrix is its position: the shell takes the weapon's orientation but starts at
  // the attack's origin.
  breech.SetRow(3, GetAttackOrigin());
  // Thrown out of a gun that stands still: no motion to inherit, only spin.
  shell->SetTransformTracked(breech);
  shell->SetPreviousState(breech, shell->currentTime);
  shell->Eject();
}

void WeaponFire::FireProjectiles(WpnAttackFire* attack, int count, float spread, bool silent) {
  const vec3 origin = GetAttackOrigin();
  const vec3 direction = FireUnit(GetAttackDirection());
  const vec3 throwOrigin = GetThrowOrigin();
  const vec3 throwDirection = FireUnit(GetThrowDirection());
  // The noise and the flash belong to the shot as a whole and stay outside the loop; a shot of
  // eight pellets makes them once.
  if (attack->m_fFireNoise > 0.0f) MakeNoiseAt(origin, attack->m_fFireNoise, attack->m_eFireNoiseType, GetRealNoisy());
  if (!silent) PlayMuzzleEffects(attack->GetFireFX());
  for (int i = 0; i < count; ++i) {
    // Both draws are taken even for a spread of 0, so the shared sequence
    // does not depend on the weapon's spread.
    const float r = RandomFloat(1.0f);
    const float roll = RandomFloat(360.0f);
    // The spread is the sideways offset per 100 units of distance. With a spread of 10, a draw of
    // 0.5 gives atan(0.05), about 2.9 degrees, and the largest deviation is about 5.7 degrees.
    const float deviation = std::atan(r * spread * 0.01f) * 180.0f / kFirePi;
    // The aimed and the visible direction get the same deviation and roll, so the tracer strays
    // the same way as the missile it shows.
    LaunchProjectile(attack, origin, FireDeviate(direction, direction, deviation, roll), throwOrigin,
                     FireDeviate(throwDirection, throwDirection, deviation, roll), silent);
  }
}

void WeaponFire::LaunchProjectile(WpnAttackFire* attack, const vec3& origin, const vec3& direction,
                                  const vec3& throwOrigin, const vec3& throwDirection, bool silent) {
  if (silent) {
    TraceInstantHit(attack, origin, direction, throwOrigin, throwDirection);
    return;
  }
  MissilesManager* manager = LevelMissilesManager(this);
  Missile* missile = manager ? manager->AcquireMissile() : nullptr;
  // With no pool or no missile to be had, the shot sends nothing and is not counted as launched,
  // though the round has already been taken.
  if (!missile) return;
  const float speedFactor = missile->settings.first;
  const float rangeFactor = missile->settings.second;
  const float v = attack->GetMissileSpeed() * speedFactor;
  // A range of 5000 at a speed of 10000, with both factors 1, gives 0.5 s of flight. A speed of 0
  // takes the default life time instead of dividing by zero.
  float flight = v > 0.0f ? GetAttackRange(attack) * rangeFactor / v : Missile::kDefaultLifeTime;
  // Under gravity the missile may live ten times as long, so the range over speed no longer ends
  // its flight: 0.5 s becomes 5 s.
  if (attack->m_fGravityCoeff != 0.0f) flight *= 10.0f;
  missile->m_LifeTime = flight;
  missile->controller = controller;
  missile->holder = carrier;
  // With no instigator the weapon itself stands as the shooter; OnProjectileHit checks for that
  // case.
  missile->shooter = GetInstigator() ? GetInstigator() : static_cast<GameObject*>(this);
  missile->weapon = this;
  // The attack travels with the missile, so a hit is reckoned by the attack that fired it even if
  // the weapon has since made another.
  missile->attack = attack;
  // The same share of the holder's velocity is added to both tracks, so it does not change the
  // difference between them.
  const vec3 u = GetHolderVelocity() * attack->m_fOwnerSpeedCoeff;
  missile->startPosition = origin;
  missile->position = origin;
  missile->previousPosition = origin;
  missile->velocity = direction * v + u;
  missile->tracerPosition = throwOrigin;
  missile->tracerVelocity = throwDirection * v + u;
  missile->renderPosition = throwOrigin;
  missile->previousRenderPosition = throwOrigin;
  missile->flightDirection = missile->tracerVelocity;
  // The visible track joins the real one where the real one comes nearest
  // to it; the distance to that point is the tracer's lead.
  vec3 join = throwOrigin;
  if ((missile->velocity - missile->tracerVelocity).Length() > kFireSameVelocity) {
    const vec3 along = FireUnit(missile->velocity);
    // Projects the visible start onto the real track. With the real track running from (0,0,0)
    // along z and a visible start at (3,4,10), the joining point is (0,0,10) and the lead 5. A
    // visible start at (3,4,-12) gives a negative distance, which is held at 0, so the tracks join
    // at the origin with a lead of 13.
    const float lambda = FireDot(throwOrigin - origin, along);
    join = origin + along * std::max(0.0f, lambda);
  }
  missile->m_TracerLead = (join - throwOrigin).Length();
  missile->zeroValue = missile->m_TracerLead;
  SetMissileMesh(missile, attack->m_sMissileMeshFileName);
  vec3 scale = attack->m_vMissileScale;
  // A bullet's length is divided by the speed factor: a z scale of 8 at factor 2 becomes 4. The
  // check for 0 guards the division.
  if (attack->m_eDamageType == kFireDamageBullet && speedFactor != 0.0f) scale.z /= speedFactor;
  missile->m_MaxStretch = scale.z;
  missile->m_GravityScale = attack->m_fGravityCoeff;
  missile->EnableRendering(attack->m_bMissileRendering);
  missile->SetWorldPosition(throwOrigin);
  // Activation and effects come last, once the missile has its tracks, mesh, scale and life time.
  missile->Activate();
  missile->StartEffects();
  ++launched;
}

float WeaponFire::GetAttackRange(const WpnAttackFire* attack) const { return attack ? attack->m_fRange : 0.0f; }

void WeaponFire::TraceInstantHit(WpnAttackFire* attack, const vec3& origin, const vec3& direction,
                                 const vec3& throwOrigin, const vec3& throwDirection) {
  (void)throwOrigin, (void)throwDirection;
  // A weapon without an instigator is named as its own shooter.
  IGSObject* shooter = GetInstigator() ? static_cast<IGSObject*>(GetInstigator()) : static_cast<IGSObject*>(this);
  // The trace follows the real aim; the visible throw track is not used, as a silent shot shows no
  // tracer.
  TraceShot(origin, origin + direction * GetAttackRange(attack), shooter, controller, this, attack, nullptr, true,
            false, true);
}

float WeaponFire::GetDamageAtDistance(const WpnAttackFire* attack, float distance) const {
  return attack ? attack->GetDamageAtDistance(distance) * attack->m_fDamageScale : 0.0f;
}

float WeaponFire::GetScaledPhysicsRatio(const WpnAttackFire* attack) const {
  // The damage scale weighs the push as well as the damage: a scale of 2 with a physics ratio of
  // 0.5 gives 1.
  return attack ? attack->m_fDamageScale * attack->m_fPhysicsEffectRatio : 0.0f;
}

void WeaponFire::SetMissileMesh(Missile* missile, const std::string& mesh) {
  // An empty name leaves the missile the mesh it has, and a missile that already bears the wanted
  // mesh is not changed again.
  if (!missile || mesh.empty() || missile->m_sMeshName == mesh.c_str()) return;
  ChangeMesh(mesh.c_str(), missile);
}

// Every segment of an instant shot or of a missile's flight that meets
// something is a hit of this weapon.
void WeaponFire::OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                               bool applyDamage, bool noEffects) {
  (void)response, (void)applyDamage, (void)noEffects;
  if (!hit) return;
  auto* fire = dynamic_cast<WpnAttackFire*>(attack);
  if (!fire) return;
  // A missile's flight is traced in pieces, so its distance is measured from where it started and
  // not from this segment's beginning; otherwise the damage would be reckoned for too short a
  // flight.
  const float distance = tracedMissile ? (hit->position - tracedMissile->startPosition).Length()
                                       : (hit->position - from).Length();
  OnProjectileHit(tracedMissile, hit->object, hit->element, hit->position, FireUnit(to - from), hit->normal,
                  hit->hitType, static_cast<int>(hit->surfaceFlags), distance);
}

void WeaponFire::OnProjectileHit(Missile* missile, IControlObject* object, int element, const vec3& point,
                                 const vec3& direction, const vec3& normal, int hitType, int flags, float distance) {
  // The weapon may have changed hands while the missile flew. Its present controller, carrier and
  // instigator are kept here, replaced by the missile's during the hit, and put back at the end.
  IWeaponController* ownController = controller;
  IWeaponHolder* ownCarrier = carrier;
  GameObject* ownInstigator = instigator;
  WpnAttackFire* attack = missile ? missile->attack : nullptr;
  if (missile) {
    controller = missile->controller;
    carrier = missile->holder;
    // A shooter that is the weapon itself only means that there was no instigator, so the weapon's
    // present one is kept.
    if (missile->shooter && missile->shooter != this) instigator = missile->shooter;
  }
  // A hit without a missile, as from a silent shot, is reckoned by the weapon's last attack. If
  // that is no fire attack, no damage is done.
  if (!attack) attack = dynamic_cast<WpnAttackFire*>(GetAttack(lastAttackKind, lastAttackIndex));
  if (attack) {
    if (attack->m_fHitNoise > 0.0f) MakeNoiseAt(point, attack->m_fHitNoise, attack->m_eHitNoiseType, GetRealNoisy());
    const float damage = GetDamageAtDistance(attack, distance);
    const float ratio = GetScaledPhysicsRatio(attack);
    const vec3 push = direction * attack->GetMissileSpeed();
    {
      // The scope covers only the direct hit; the inner block ends it before the burst below opens
      // its own with a different hit kind and attack.
      WeaponHitScope scope(kWeaponHitProjectile, attack, this, controller, carrier, instigator);
      // The direction has unit length when it comes from OnShotSegment, so the push is the missile
      // speed times the ratio: 100 at a ratio of 0.5 gives 50.
      ApplyHit(damage, push.Length() * ratio, attack->m_eDamageType, object, element, point, direction, normal,
               hitType, flags, nullptr, true, true);
    }
    ++projectileHits;
    NoteMissileHit(missile, object);
    // A shell bursts a little short of what it struck, so the blast is not
    // buried in the surface; its damage is this weapon's, hit by hit.
    if (WpnAttackExplode* burst = attack->GetExplodeAttack()) {
      if (burst->m_fExplosionNoise > 0.0f) {
        MakeNoiseAt(point, burst->m_fExplosionNoise, burst->m_eExplosionNoiseType, GetRealNoisy());
      }
      WeaponHitScope scope(kWeaponHitExplosion, burst, this, controller, carrier, instigator);
      // The burst is set back 10 units against the flight: a shell flying along x that strikes at
      // x = 100 bursts at x = 90.
      CreateExplosion(burst->m_fRadius, burst->m_fDamage, burst->m_fPhysicsEffectRatio, burst->m_fSpeed, instigator,
                      point - FireUnit(direction) * kFireBurstSetBack, burst->GetExplosionFX(), true, true, 0);
    }
  }
  // Every path through the hit must reach these lines; a return added above would leave the weapon
  // with the missile's holder.
  controller = ownController;
  carrier = ownCarrier;
  instigator = ownInstigator;
}

void WeaponFire::NoteMissileHit(Missile* missile, IControlObject* object) {
  if (!missile) return;
  auto* named = dynamic_cast<IGSObject*>(object);
  // A null object also ends up here, since the cast of a null pointer gives null, so a hit on
  // plain level geometry is noted under the same name.
  if (!named) {
    missile->NoteHit("world");
    return;
  }
  // An object placed or made without a name is told by its class.
  const char* name = named->GetName();
  missile->NoteHit(name && *name ? name : named->GetRTTI()->GetClassNameA());
}

void WeaponFire::OnMissileDeactivated(Missile* missile) {
  if (!missile || !missile->attack) return;
  const WpnAttackFire* attack = missile->attack;
  if (attack->m_fDeactivateNoise > 0.0f) {
    MakeNoiseAt(missile->position, attack->m_fDeactivateNoise, attack->m_eDeactivateNoiseType, GetRealNoisy());
  }
  if (WpnFXFire* fx = attack->GetFireFX()) AttachSoundFromSet(fx->m_cSBDeactivate, false);
}

// ---- save ----

void WeaponFire::Save(ISaveFile* file) {
  // The base class writes its own record inside this chunk before the fields here. Load reads in
  // the same order, so new fields belong at the end.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponMelee::Save(&chunk);
  chunk.GetChunk()->WriteInt(shotCounter);
  for (float multiplier : qualityMultipliers) chunk.GetChunk()->WriteFloat(multiplier);
  // The tallies came later: older saves end before them.
  chunk.GetChunk()->WriteInt(launched);
  chunk.GetChunk()->WriteInt(projectileHits);
  chunk.GetChunk()->WriteInt(dryFires);
}

void WeaponFire::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread and the weapon keeps its present state.
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponMelee::Load(&chunk);
  // The pool belongs to a level, so the pointer is forgotten and looked up again at the next shot.
  shellPoolLooked = false;
  shellPool = nullptr;
  shotCounter = chunk.GetChunk()->ReadInt();
  for (float& multiplier : qualityMultipliers) multiplier = chunk.GetChunk()->ReadFloat();
  // Older saves have no data left at this point, and the three tallies then keep the values they
  // had.
  if (chunk.GetChunk()->DataRemaining() > 0) {
    launched = chunk.GetChunk()->ReadInt();
    projectileHits = chunk.GetChunk()->ReadInt();
    dryFires = chunk.GetChunk()->ReadInt();
  }
  // A flash or a smoke of the saving game is not carried over.
  DropMuzzleEffects();
  StopEmergencyEffect();
  // Comes after the shot count and quality multipliers are read, so the jam chance is asked of the
  // restored weapon. Only a gun in hand smokes.
  if (IsInHand()) RestartEmergencyEffect();
}

void WeaponFireAmmo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponFire::Save(&chunk);
  chunk.GetChunk()->WriteInt(m_iAmmo0Count);
  chunk.GetChunk()->WriteInt(m_iAmmo1Count);
}

void WeaponFireAmmo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponFire::Load(&chunk);
  // The rounds are read last, after the base class's whole record, as Save wrote them. They go
  // straight into the fields and are not clamped to the capacity as SetAmmo would do.
  m_iAmmo0Count = chunk.GetChunk()->ReadInt();
  m_iAmmo1Count = chunk.GetChunk()->ReadInt();
}

void WeaponFire::DescribeState(std::string& out) {
  WeaponMelee::DescribeState(out);
  char text[96];
  std::snprintf(text, sizeof text, " shots=%d launched=%d hits=%d dry=%d flash=%zu",
                shotCounter, launched, projectileHits, dryFires, muzzleEffects.size());
  out += text;
}

void WeaponFireAmmo::DescribeState(std::string& out) {
  WeaponFire::DescribeState(out);
  char text[64];
  std::snprintf(text, sizeof text, " ammo0=%d ammo1=%d", m_iAmmo0Count, m_iAmmo1Count);
  out += text;
}

// ---- the mounted gun ----

CRTTI* WeaponStationary::GetDefaultLogicClass() const { return engine::rtti::FindClassByName("WpnLogicStationary"); }
CRTTI* WeaponStationary::GetDefaultVisualClass() const { return engine::rtti::FindClassByName("WpnVisualStationary"); }
CRTTI* WeaponStationary::GetDefaultAIClass() const { return engine::rtti::FindClassByName("WpnAIStationary"); }

CRTTI* WeaponStationary::GetDefaultAttackClass(int kind, int index) const {
  // Index 11 is the stationary burst and 14 the first of the dry attacks; other indices have no
  // default attack.
  if (index != 11 && index != 14) return nullptr;
  return engine::rtti::FindClassByName(kind != 0 ? "WpnAttackStationaryFireAlt" : "WpnAttackStationaryFire");
}

CRTTI* WeaponStationary::GetDefaultAmmoClass(int index) const {
  return index == 0 ? engine::rtti::FindClassByName("WpnAmmoStationary") : nullptr;
}

qrv::string WeaponStationary::GetWeaponName() const {
  const qrv::string own = WeaponFireAmmo::GetWeaponName();
  return own.empty() ? qrv::string("WeaponStationary") : own;
}

void WeaponStationary::AttackNow() {
  const bool alternative = GetAttackKindFor(controller) != 0;
  int index = GetAttackIndexFor(controller, alternative);
  // When the definition and the defaults give no attack at the chosen index, the gun falls back to
  // its stationary burst, for which a default class is named above.
  if (!GetAttack(alternative, index)) index = kStationaryFireIndex;
  OnAttackStart(alternative, index, false);
  StartAttack(alternative, index, false);
}
