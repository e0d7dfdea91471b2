/*
 * Turns each shot of a gun into a traced line and each hit on it into damage, sound and effects.
 * OnShot calls FireShot, whose trace reports back through OnShotSegment to OnBulletHit, then
 * writes the log line and adds the muzzle flash, shot sound and noise. The hit counter and the
 * m_ShotStruck fields link the two ends: OnShot resets them before the trace, and the first hit
 * fills them. The gun owns its muzzle light but may outlive it, so the pointer is guarded from
 * creation, through loading, until OnDestroy.
 */
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<WeaponDynLight> WeaponDynLight::s_RTTI("WeaponDynLight", WeaponDynLight::kClassId, &NoRTTIFields,
                                                       &DynamicLight::s_RTTI);
CRTTIGameScript<WeaponBullet> WeaponBullet::s_RTTI("WeaponBullet", WeaponBullet::kClassId, &NoRTTIFields,
                                                   &WeaponOld::s_RTTI);

namespace {

constexpr int kBulletDamageType = 2;  // EDamageType::BULLET
constexpr int kBulletNoEffectHit = 1;
constexpr int kBulletUnknownHit = -1;
constexpr int kBulletShownForUnknown = 6;

// Class and name, as an admin finds the object in the level file.
std::string BulletLogName(const IGSObject* object) {
  // A gun without a controller has no holder, and its log line then starts with this word.
  if (!object) return "nobody";
  const char* name = object->GetName();
  return std::string(object->GetRTTI()->GetClassNameA()) + " \"" + (name ? name : "") + "\"";
}

}  // namespace

WeaponDynLight::WeaponDynLight() {
  m_Range = 250.0f;
  // Half of (141, 93, 35): a warm, short flash.
  m_Colour = vec3(0.2764706f, 0.1823529f, 0.0686275f);
  m_FadeInTime = 0.075f;
  m_FadeOutTime = 0.075f;
}

// A third of the damage at construction, so 30 gives 10. It is worked out once here: changing
// m_fDamage later does not move it.
WeaponBullet::WeaponBullet() { m_MinDamage = m_fDamage * 0.33333334f; }

void WeaponBullet::OnCreate() {
  WeaponOld::OnCreate();
  // A light already held is kept, so a repeated call does not make a second one.
  if (m_HasMuzzleLight && !m_MuzzleLight) {
    m_MuzzleLight = dynamic_cast<WeaponDynLight*>(CreateObject(&WeaponDynLight::s_RTTI, true, nullptr));
    // The light may go first when the level is torn down.
    if (m_MuzzleLight && GetScriptManager()) GetScriptManager()->AddGuardedPair(m_MuzzleLight, this);
  }
}

// Pointers are compared as IGSObject because, with several base classes, that part of an object
// may lie at another address than the pointer held.
void WeaponBullet::OnGuardedObjectDestroy(IGSObject* object) {
  if (object && object == static_cast<IGSObject*>(m_MuzzleLight)) ForgetLightObject();
  if (object && object == dynamic_cast<IGSObject*>(m_KeptActor)) m_KeptActor = nullptr;
  if (object && object == dynamic_cast<IGSObject*>(m_Shooter)) m_Shooter = nullptr;
  WeaponOld::OnGuardedObjectDestroy(object);
}

void WeaponBullet::OnDestroy() {
  // During level shutdown the light is left alone, as the level deletes its objects itself.
  if (m_MuzzleLight && !IsLevelShutdown()) {
    WeaponDynLight* light = m_MuzzleLight;
    // Cleared before the delete, so a destroy notice that comes back meanwhile finds no light to
    // match.
    m_MuzzleLight = nullptr;
    light->DeleteThis();
  }
  WeaponOld::OnDestroy();
}

// Blends linearly from m_fDamage to m_MinDamage between the two falloff distances. With the
// default 1000 and 2000, damage 30 and minimum 10, a hit at 1500 gives t = 0.5 and 20 damage;
// nearer than 1000 it stays 30, beyond 2000 it stays 10.
float WeaponBullet::DamageAtDistance(float distance) const {
  const float span = m_FalloffEnd - m_FalloffStart;
  // An empty or reversed span would divide by zero or flip the slope, so damage then drops in one
  // step just past m_FalloffStart.
  float t = span > 0.0f ? (distance - m_FalloffStart) / span : (distance > m_FalloffStart ? 1.0f : 0.0f);
  t = std::clamp(t, 0.0f, 1.0f);
  return (1.0f - t) * m_fDamage + t * m_MinDamage;
}

void WeaponBullet::OnShot(const vec3& origin, const vec3& direction) {
  WeaponOld::OnShot(origin, direction);
  // Must be noted before FireShot: OnBulletHit knows the shot's first hit by the counter still
  // having this value.
  m_ShotHitsBefore = m_BulletHits;
  m_ShotStruck.clear();
  FireShot(origin, direction);
  CrashLog("%s\n", DescribeShot(origin).c_str());
  if (m_MuzzleLight) {
    const int barrel = GetElementID(m_sBarrelElement.c_str());
    // A model without the barrel element flashes at the gun's own position.
    m_MuzzleLight->Flash(barrel >= 0 ? GetElementWorldPos(barrel) : GetWorldPosition(), nullptr);
  }
  if (!m_NoShotSound && !m_sShotSound.empty()) {
    std::string name = m_sShotSound;
    if (m_iShotSoundVariants > 1) {
      const int variant = 1 + RandomInt(m_iShotSoundVariants);
      char digits[16];
      std::snprintf(digits, sizeof digits, "%02d", variant);
      name += digits;
    }
    // With one variant the default name becomes Data/Sounds/weapon/Henry/Henry_01.wav. A name that
    // already contains an extension gets no suffix.
    if (name.find(".wav") == std::string::npos && name.find(".ogg") == std::string::npos) name += "01.wav";
    // The holder's own sound player carries the shot, so it follows him.
    if (controller) controller->PlayWeaponSound(this, name.c_str(), m_fShotSoundDistance, m_ShotSoundValue, false);
  }
  // Separate from the audible sound: a gun with m_NoShotSound set still makes this noise, and only
  // a value of zero or less stops it.
  if (m_fShotNoise > 0.0f) MakeNoiseAt(origin, m_fShotNoise, kShotNoiseKind, GetRealNoisy());
}

// Reads what the trace left behind, so it is called after FireShot. An empty m_ShotStruck means
// that nothing was hit; overlong names are cut at the buffer sizes.
std::string WeaponBullet::DescribeShot(const vec3& origin) const {
  auto* holder = controller ? dynamic_cast<IGSObject*>(controller->GetHolderPawn()) : nullptr;
  char struck[256] = "nothing";
  if (!m_ShotStruck.empty())
    std::snprintf(struck, sizeof struck, "%s %.0f away for %.1f damage", m_ShotStruck.c_str(),
                  static_cast<double>(m_ShotStruckDistance), static_cast<double>(m_ShotStruckDamage));
  char line[640];
  std::snprintf(line, sizeof line, "%s fires %s from (%.0f, %.0f, %.0f): it strikes %s; %d of %d rounds left",
                BulletLogName(holder).c_str(), BulletLogName(this).c_str(), static_cast<double>(origin.x),
                static_cast<double>(origin.y), static_cast<double>(origin.z), struck, GetMagazine(),
                GetMagazineCapacity());
  return line;
}

void WeaponBullet::FireShot(const vec3& start, const vec3& direction) {
  // Kept for OnShotSegment, which measures the distance flown from here, whichever segment the hit
  // lies on.
  m_ShotStart = start;
  IGSObject* shooter = GetInstigator() ? static_cast<IGSObject*>(GetInstigator()) : static_cast<IGSObject*>(this);
  // The direction must have unit length, or the line would be longer or shorter than m_fRange.
  // Without an instigator the gun itself counts as the shooter.
  TraceShot(start, start + direction * m_fRange, shooter, controller, this, GetAttack(lastAttackKind, lastAttackIndex),
            nullptr, true, false, true);
}

void WeaponBullet::OnShotSegment(const SShotHit* hit, int response, const vec3& from, const vec3& to, WpnParam* attack,
                                 bool applyDamage, bool noEffects) {
  (void)response, (void)attack, (void)applyDamage;
  // A segment that struck nothing does no damage and leaves the counter alone.
  if (!hit) return;
  // A gun of this kind that fires missiles (a cannon's tracer rounds) hits
  // as a bullet does, and the round remembers what it struck as every
  // weapon's missiles do.
  NoteMissileHit(tracedMissile, hit->object);
  const vec3 along = to - from;
  const float length = along.Length();
  // Taken from this segment rather than from the whole shot; a segment of no length keeps a zero
  // direction instead of dividing by zero.
  const vec3 direction = length > 0.0f ? along * (1.0f / length) : along;
  // Distance is the straight line from the shot's start: a hit offset by (300, 400, 0) counts as
  // 500.
  OnBulletHit((hit->position - m_ShotStart).Length(), hit->object, hit->element, hit->position, direction, hit->normal,
              hit->hitType, static_cast<int>(hit->surfaceFlags), noEffects);
}

void WeaponBullet::OnBulletHit(float distance, IControlObject* target, int part, const vec3& point,
                               const vec3& direction, const vec3& normal, int hitType, int flags, bool noEffects) {
  m_Shooter = controller ? controller->GetHolderPawn() : nullptr;
  auto* struck = dynamic_cast<IGSObject*>(target);
  // World geometry is no IGSObject, so it leaves -1.
  m_LastHitObjectId = struck ? struck->GetID() : -1;
  // The hit itself applies the weapon's damage multiplier.
  m_LastHitDamage = DamageAtDistance(distance);
  // True only until the increment below. If the counter stood at 7 before the shot, the first hit
  // is recorded and makes it 8, and later hits of the same shot leave the record as it is.
  if (m_BulletHits == m_ShotHitsBefore) {
    m_ShotStruck = struck ? BulletLogName(struck) : std::string("the world");
    m_ShotStruckDistance = distance;
    m_ShotStruckDamage = m_LastHitDamage;
  }
  ++m_BulletHits;
  // A plain graze shows nothing; an unknown surface shows a wooden hit.
  const bool effects = !noEffects && hitType != kBulletNoEffectHit;
  const int shown = hitType == kBulletUnknownHit ? kBulletShownForUnknown : hitType;
  {
    // The braces end the scope object as soon as ApplyHit returns, so the sound and effects below
    // run outside it.
    WeaponHitScope scope(kWeaponHitProjectile, nullptr, this, controller, carrier, instigator);
    // Takes both the damage left at this distance and the full m_fDamage.
    ApplyHit(m_LastHitDamage, m_fDamage, kBulletDamageType, target, part, point, direction, normal, shown, flags,
             nullptr, true, effects);
  }
  // Plays for a graze and for a hit with noEffects too; neither silences it.
  PlayBulletHitSound(shown, point, target);
  if (hitType != kBulletNoEffectHit) ShowBulletHitEffects(shown, point, normal, target, noEffects);
}

// Load reads in this same order: base data, kept actor, light. The hit counter and the last hit's
// data are not written.
void WeaponBullet::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  WeaponOld::Save(&chunk);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_KeptActor));
  chunk.GetChunk()->WriteObjectRef(m_MuzzleLight);
}

void WeaponBullet::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind is left unread and the gun keeps its present state.
  if (chunk.GetID() != kSaveChunkId) return;
  WeaponOld::Load(&chunk);
  m_KeptActor = dynamic_cast<BrimelActor*>(SgLoadObjectRef(&chunk));
  auto* light = dynamic_cast<WeaponDynLight*>(chunk.GetChunk()->ReadObjectRef());
  // With no light in the save, the gun keeps the one it has, along with its guard.
  if (!light) return;
  // The loaded light may go before the gun (a level's teardown deletes in its
  // own order): the gun must hear of it as it does of the one it made.
  CKelvoScriptManager* manager = GetScriptManager();
  // The pair is named by the light's pointer, so the old one has to go before m_MuzzleLight
  // changes.
  if (m_MuzzleLight && manager) manager->RemoveGuardedPair(m_MuzzleLight, this);
  m_MuzzleLight = light;
  if (manager) manager->AddGuardedPair(m_MuzzleLight, this);
}

void WeaponBullet::DescribeState(std::string& out) {
  WeaponOld::DescribeState(out);
  char text[96];
  std::snprintf(text, sizeof text, " bullets=%d light=%s", m_BulletHits,
                m_MuzzleLight ? (m_MuzzleLight->IsOn() ? "on" : "off") : "none");
  out += text;
}
