/*
 * Reads the attack settings of a weapon from script and answers what follows from them: the delay
 * between attacks, the rumble, the hit effect and the velocity of a throw. Key lists tie script
 * names to members; each derived class tries its own lists first and then passes the statement to
 * WpnAttack. Effects are named in the script but looked up in the database at creation, so reading
 * must come before OnCreate or OnCreateEditor. When no named effect is found, GetHitFX asks the
 * owner module for one of the class that GetHitFXClass gives.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnParamKeys.h"

// Every setting comes from the weapon script: no class shows editor fields.
CRTTIGameScript<WpnAttack> WpnAttack::s_RTTI("WpnAttack", WpnAttack::kClassId, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<WpnAttackThrow> WpnAttackThrow::s_RTTI("WpnAttackThrow", WpnAttackThrow::kClassId, &NoRTTIFields,
                                                       &WpnAttack::s_RTTI);
CRTTIGameScript<WpnAttackMelee> WpnAttackMelee::s_RTTI("WpnAttackMelee", WpnAttackMelee::kClassId, &NoRTTIFields,
                                                       &WpnAttack::s_RTTI);
CRTTIGameScript<WpnAttackExplode> WpnAttackExplode::s_RTTI("WpnAttackExplode", WpnAttackExplode::kClassId,
                                                           &NoRTTIFields, &WpnAttack::s_RTTI);

namespace wpn_attack {

using wpn_keys::Key;

constexpr Key<WpnAttack, int> kIntKeys[] = {{"NoDelayMode", &WpnAttack::m_eNoDelayMode}};
// A new scripted number needs only its member and a line here, as long as the key is not also in a
// derived class's list: that list is tried first and would take the statement.
constexpr Key<WpnAttack, float> kFloatKeys[] = {{"Rate", &WpnAttack::m_fRate},
                                                {"Range", &WpnAttack::m_fRange},
                                                {"Accuracy", &WpnAttack::m_fAccuracy},
                                                {"AccuracySpringTime", &WpnAttack::m_fAccuracySpringTime},
                                                {"AccuracyRecoilChange", &WpnAttack::m_fAccuracyRecoilChange},
                                                {"VertRecoil", &WpnAttack::m_fVertRecoil},
                                                {"MaxVertRecoil", &WpnAttack::m_fMaxVertRecoil},
                                                {"HorzRecoil", &WpnAttack::m_fHorzRecoil},
                                                {"MaxHorzRecoil", &WpnAttack::m_fMaxHorzRecoil},
                                                {"FFSpeedLeft", &WpnAttack::m_fFFSpeedLeft},
                                                {"FFSpeedRight", &WpnAttack::m_fFFSpeedRight},
                                                {"FFDuration", &WpnAttack::m_fFFDuration},
                                                {"FFFadeTime", &WpnAttack::m_fFFFadeTime},
                                                {"AimDirDev", &WpnAttack::m_fAimDirDev}};
constexpr Key<WpnAttack, bool> kFlagKeys[] = {{"Burst", &WpnAttack::m_bBurst},
                                              {"Automatic", &WpnAttack::m_bAutomatic},
                                              {"AllowRandomTraces", &WpnAttack::m_bAllowRandomTraces}};
constexpr Key<WpnAttack, std::string> kTextKeys[] = {{"WpnFXHit", &WpnAttack::m_sWpnFXHit}};

using Throw = WpnAttackThrow;
// Damage keys belong to the derived classes, each with its own member, so a "Damage" statement
// given to a plain WpnAttack matches nothing.
constexpr Key<Throw, float> kThrowFloats[] = {{"Damage", &Throw::m_fDamage},
                                              {"PhysicsEffectRatio", &Throw::m_fPhysicsEffectRatio},
                                              {"SelfDamageCoeff", &Throw::m_fSelfDamageCoeff},
                                              {"SpeedThreshold", &Throw::m_fSpeedThreshold},
                                              {"MaxMomentum", &Throw::m_fMaxMomentum},
                                              {"MinMomentum", &Throw::m_fMinMomentum},
                                              {"LinSpeed", &Throw::m_fLinSpeed},
                                              {"DirY", &Throw::m_fDirY},
                                              {"OwnerSpeedCoeff", &Throw::m_fOwnerSpeedCoeff},
                                              {"HitNoise", &Throw::m_fHitNoise},
                                              {"TraceSimulationTorpor", &Throw::m_TraceSimulationTorpor}};
constexpr Key<Throw, int> kThrowInts[] = {{"DamageType", &Throw::m_eDamageType},
                                          {"HitNoiseType", &Throw::m_eHitNoiseType}};
constexpr Key<Throw, vec3> kThrowVectors[] = {{"AngVelocity", &Throw::m_vAngVelocity}};
constexpr Key<Throw, bool> kThrowFlags[] = {{"TraceSimulation", &Throw::m_TraceSimulation}};

using Melee = WpnAttackMelee;
constexpr Key<Melee, float> kMeleeFloats[] = {{"Damage", &Melee::m_fDamage},
                                              {"PhysicsEffectRatio", &Melee::m_fPhysicsEffectRatio},
                                              {"DamageToPawn", &Melee::m_fDamageToPawn},
                                              {"PhysicsEffectRatioToPawn", &Melee::m_fPhysicsEffectRatioToPawn},
                                              {"SelfDamageCoeff", &Melee::m_fSelfDamageCoeff},
                                              {"Speed", &Melee::m_fSpeed},
                                              {"DirY", &Melee::m_fDirY},
                                              {"HitNoise", &Melee::m_fHitNoise}};
constexpr Key<Melee, int> kMeleeInts[] = {
    {"DamageType", &Melee::m_eDamageType}, {"HitNoiseType", &Melee::m_eHitNoiseType}, {"HitDir", &Melee::m_iHitDir}};
constexpr Key<Melee, bool> kMeleeFlags[] = {{"AttackContinuous", &Melee::m_bAttackContinuous},
                                            {"IsOnlyWantedTarget", &Melee::m_bIsOnlyWantedTarget}};

using Explode = WpnAttackExplode;
constexpr Key<Explode, float> kExplodeFloats[] = {{"Damage", &Explode::m_fDamage},
                                                  {"PhysicsEffectRatio", &Explode::m_fPhysicsEffectRatio},
                                                  {"Radius", &Explode::m_fRadius},
                                                  {"Speed", &Explode::m_fSpeed},
                                                  {"ExplosionNoise", &Explode::m_fExplosionNoise}};
constexpr Key<Explode, int> kExplodeInts[] = {{"DamageType", &Explode::m_eDamageType},
                                              {"ExplosionNoiseType", &Explode::m_eExplosionNoiseType}};

// Returns the component itself if its runtime class passes the check against the named class,
// otherwise null. A null component or an unregistered class name also gives null, so callers can
// pass a lookup result straight in.
WpnParam* OfClass(WpnParam* component, const char* className) {
  CRTTI* kind = FindGameClass(className);
  return component && kind && component->GetRTTI()->FromClass(kind) ? component : nullptr;
}

}  // namespace wpn_attack

// ---- WpnAttack ---------------------------------------------------------------------------

void WpnAttack::ResolveHitFX() {
  // With no name or no database, m_HitFX keeps its value. A name that is not found, or that
  // belongs to a component of another class, sets it to null, and GetHitFX then uses the fallback.
  if (m_sWpnFXHit.empty() || !GetDatabase()) return;
  m_HitFX = wpn_attack::OfClass(GetDatabase()->FindParam(m_sWpnFXHit.c_str()), "WpnFXHit");
}

// The script only supplies the effect's name; the pointer is looked up here, before the base
// class's creation step runs.
void WpnAttack::OnCreate() {
  ResolveHitFX();
  WpnParam::OnCreate();
}

void WpnAttack::OnCreateEditor() {
  ResolveHitFX();
  WpnParam::OnCreateEditor();
}

// The effect named by the script wins. The fallback is not stored, so it is looked up again on
// each call, and it too must be a "WpnFXHit" to be returned. The result is null without a fallback
// class or an owner module, so callers have to check it.
WpnParam* WpnAttack::GetHitFX() const {
  if (m_HitFX) return m_HitFX;
  CRTTI* fallback = GetHitFXClass();
  if (!fallback || !GetOwnerModule()) return nullptr;
  return wpn_attack::OfClass(GetOwnerModule()->GetParamOfClass(fallback), "WpnFXHit");
}

// Goes through GetHitFX rather than m_HitFX, so the resources of a fallback effect are listed as
// well.
void WpnAttack::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WpnParam::GetResourcesUsed(resources);
  if (const WpnParam* hit = GetHitFX()) hit->GetResourcesUsed(resources);
}

void WpnAttack::ReadParams(const parser::function_iterator& statement) {
  // The chain stops at the first list that takes the statement, so one statement sets one member
  // at most.
  if (wpn_keys::Read(*this, statement, wpn_attack::kFloatKeys) ||
      wpn_keys::Read(*this, statement, wpn_attack::kFlagKeys) ||
      wpn_keys::Read(*this, statement, wpn_attack::kIntKeys)) {
    return;
  }
  wpn_keys::Read(*this, statement, wpn_attack::kTextKeys);
}

// m_fRate counts attacks per minute and the result is in seconds: a rate of 600 gives 60 / 600 =
// 0.1. A rate of 0 gives infinity, so a wait for the next attack never ends, and the division by
// zero is avoided.
float WpnAttack::GetAttackDelay() const {
  return m_fRate == 0.0f ? std::numeric_limits<float>::infinity() : 60.0f / m_fRate;
}

// The left speed drives the low-frequency strength and the right speed the high one. The rumble
// lives on the stack, so its address is good only during the call.
void WpnAttack::PlayAttackRumble(CForceFeedbackManager* manager) const {
  if (!manager) return;
  AttackRumble rumble;
  rumble.lowStrength = m_fFFSpeedLeft;
  rumble.highStrength = m_fFFSpeedRight;
  rumble.duration = m_fFFDuration;
  rumble.fadeTime = m_fFFFadeTime;
  manager->PlayAttackRumble(&rumble);
}

// Derived classes call this first and append their own part to the text, so it must assign to out
// rather than add to it.
void WpnAttack::DescribeState(std::string& out) {
  char text[192];
  std::snprintf(text, sizeof(text), "rate=%.1f range=%.0f accuracy=%.2f%s%s rumble=%.2f/%.2f/%.2f", m_fRate, m_fRange,
                m_fAccuracy, m_bAutomatic ? " automatic" : "", m_bBurst ? " burst" : "", m_fFFSpeedLeft,
                m_fFFSpeedRight, m_fFFDuration);
  out = text;
}

// ---- WpnAttackThrow ----------------------------------------------------------------------

void WpnAttackThrow::ReadParams(const parser::function_iterator& statement) {
  // The throw's own keys come first; whatever they do not take, such as "Rate" or "WpnFXHit", goes
  // to the base class.
  if (wpn_keys::Read(*this, statement, wpn_attack::kThrowFloats) ||
      wpn_keys::Read(*this, statement, wpn_attack::kThrowInts) ||
      wpn_keys::Read(*this, statement, wpn_attack::kThrowVectors) ||
      wpn_keys::Read(*this, statement, wpn_attack::kThrowFlags)) {
    return;
  }
  WpnAttack::ReadParams(statement);
}

// The class of effect GetHitFX asks the owner module for when the script names none that can be
// used.
CRTTI* WpnAttackThrow::GetHitFXClass() const { return FindGameClass("WpnFXThrow"); }

// Limits the momentum, not the speed, so light and heavy objects leave the hand differently. With
// m_fLinSpeed 10 and bounds 5 to 15, a mass of 2 gives momentum 20, cut to 15, and a speed of 7.5;
// a mass of 0.25 gives 2.5, raised to 5, and a speed of 20.
WpnAttackThrow::ThrowVelocity WpnAttackThrow::ComputeThrow(float mass, const vec3& direction,
                                                           const vec3& throwerVelocity) const {
  ThrowVelocity result;
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // masses; the division by mass below relies on it.
  if (!(mass > 0.0f)) return result;
  // The upper bound wins where a script sets the bounds the wrong way round.
  const float momentum = std::min(std::max(mass * m_fLinSpeed, m_fMinMomentum), m_fMaxMomentum);
  // Tilts the throw by m_fDirY before normalising, so the lift changes the angle but not the
  // speed: direction (0, 0, 1) with a lift of 1 becomes about (0, 0.71, 0.71).
  vec3 lifted = direction + vec3(0.0f, m_fDirY, 0.0f);
  lifted.Normalize();
  result.thrown = true;
  // The thrower's share of velocity is added after the momentum limits, so a running thrower can
  // push the final speed beyond what m_fMaxMomentum alone allows.
  result.linear = lifted * (momentum / mass) + throwerVelocity * m_fOwnerSpeedCoeff;
  return result;
}

void WpnAttackThrow::DescribeState(std::string& out) {
  WpnAttack::DescribeState(out);
  char text[128];
  std::snprintf(text, sizeof(text), " throw damage=%.0f speed=%.0f momentum=%.0f..%.0f", m_fDamage, m_fLinSpeed,
                m_fMinMomentum, m_fMaxMomentum);
  out += text;
}

// ---- WpnAttackMelee ----------------------------------------------------------------------

void WpnAttackMelee::OnCreate() {
  WpnAttack::OnCreate();
  // The lines are those of the trace list named like the component.
  m_Traces.clear();
  // The component's name doubles as the key of the trace list, so renaming one in the scripts
  // without the other leaves the attack with no lines.
  const std::vector<TraceLine>* lines = GetDatabase() ? GetDatabase()->FindTraces(GetName()) : nullptr;
  // Copies the lines, so the attack does not depend on the database's list afterwards.
  if (lines) m_Traces = *lines;
}

void WpnAttackMelee::ReadParams(const parser::function_iterator& statement) {
  if (wpn_keys::Read(*this, statement, wpn_attack::kMeleeFloats) ||
      wpn_keys::Read(*this, statement, wpn_attack::kMeleeInts) ||
      wpn_keys::Read(*this, statement, wpn_attack::kMeleeFlags)) {
    return;
  }
  WpnAttack::ReadParams(statement);
}

CRTTI* WpnAttackMelee::GetHitFXClass() const { return FindGameClass("WpnFXMelee"); }

// The two damage figures are m_fDamage and then m_fDamageToPawn. The trace count is 0 until
// OnCreate has found the lines.
void WpnAttackMelee::DescribeState(std::string& out) {
  WpnAttack::DescribeState(out);
  char text[128];
  std::snprintf(text, sizeof(text), " melee damage=%.0f/%.0f speed=%.0f traces=%zu%s", m_fDamage, m_fDamageToPawn,
                m_fSpeed, m_Traces.size(), m_bAttackContinuous ? " continuous" : "");
  out += text;
}

// ---- WpnAttackExplode --------------------------------------------------------------------

void WpnAttackExplode::ReadParams(const parser::function_iterator& statement) {
  if (wpn_keys::Read(*this, statement, wpn_attack::kExplodeFloats) ||
      wpn_keys::Read(*this, statement, wpn_attack::kExplodeInts))
    return;
  WpnAttack::ReadParams(statement);
}

// The explosion effect is the hit effect, provided it is of class "WpnFXExplosion"; any other hit
// effect gives null here while GetHitFX still returns it. A found effect is kept for later calls,
// but null is not, so a call made too early does no lasting harm.
WpnParam* WpnAttackExplode::GetExplosionFX() const {
  if (!m_ExplosionFX) m_ExplosionFX = wpn_attack::OfClass(GetHitFX(), "WpnFXExplosion");
  return m_ExplosionFX;
}

void WpnAttackExplode::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WpnAttack::GetResourcesUsed(resources);
  if (const WpnParam* explosion = GetExplosionFX()) explosion->GetResourcesUsed(resources);
}

// Appends to the base text, giving for example " blast damage=100 radius=300 speed=500" after the
// rumble figures.
void WpnAttackExplode::DescribeState(std::string& out) {
  WpnAttack::DescribeState(out);
  char text[128];
  std::snprintf(text, sizeof(text), " blast damage=%.0f radius=%.0f speed=%.0f", m_fDamage, m_fRadius, m_fSpeed);
  out += text;
}
