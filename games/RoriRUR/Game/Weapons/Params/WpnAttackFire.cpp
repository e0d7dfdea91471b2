/*
 * Fills a firearm attack from three layers: constructor defaults, weapon script statements through
 * ReadParams, and the missile behaviour script read at Setup. OnCreate ties the attack to the
 * components it names and makes the trail container; the getters then fall back on the owner
 * module for links that were not found by name. Each looked-up link is kept with a flag, so a
 * later call does not search again. The firearm kinds differ mainly in their constructor numbers
 * and the hit effect class they ask for, while parsing, loading and rating are shared.
 */
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnParamKeys.h"
#include "scripting/Expressions/Program.h"

// Every setting comes from the weapon script: no class shows editor fields.
CRTTIGameScript<WpnAttackFire> WpnAttackFire::s_RTTI("WpnAttackFire", WpnAttackFire::kClassId, &NoRTTIFields,
                                                     &WpnAttack::s_RTTI);
// The last argument is the record of the C++ base class. Keep the two in step when a class moves
// in the hierarchy.
CRTTIGameScript<WpnAttackRifleFire> WpnAttackRifleFire::s_RTTI("WpnAttackRifleFire", WpnAttackRifleFire::kClassId,
                                                               &NoRTTIFields, &WpnAttackFire::s_RTTI);
CRTTIGameScript<WpnAttackStationaryFire> WpnAttackStationaryFire::s_RTTI("WpnAttackStationaryFire",
                                                                         WpnAttackStationaryFire::kClassId,
                                                                         &NoRTTIFields, &WpnAttackRifleFire::s_RTTI);
CRTTIGameScript<WpnAttackStationaryFireAlt> WpnAttackStationaryFireAlt::s_RTTI(
    "WpnAttackStationaryFireAlt", WpnAttackStationaryFireAlt::kClassId, &NoRTTIFields,
    &WpnAttackStationaryFire::s_RTTI);
CRTTIGameScript<WpnAttackGatlingFire> WpnAttackGatlingFire::s_RTTI("WpnAttackGatlingFire",
                                                                   WpnAttackGatlingFire::kClassId, &NoRTTIFields,
                                                                   &WpnAttackFire::s_RTTI);

namespace wpn_attack_fire {
namespace {

using wpn_keys::Key;
using Fire = WpnAttackFire;

// The tables are split by value type because one table holds members of a single type. A new
// setting needs an entry in one of them, otherwise its statement falls through to
// WpnAttack::ReadParams.
constexpr Key<Fire, float> kFloats[] = {{"Damage", &Fire::m_fDamage},
                                        {"MinDamage", &Fire::m_fMinDamage},
                                        {"PhysicsEffectRatio", &Fire::m_fPhysicsEffectRatio},
                                        {"ShotThruFenceChance", &Fire::m_fShotThruFenceChance},
                                        {"HitNoise", &Fire::m_fHitNoise},
                                        {"FireNoise", &Fire::m_fFireNoise},
                                        {"DeactivateNoise", &Fire::m_fDeactivateNoise},
                                        {"RangeMaxDamage", &Fire::m_fRangeMaxDamage},
                                        {"RangeMinDamage", &Fire::m_fRangeMinDamage},
                                        {"Speed", &Fire::m_fSpeed},
                                        {"GravityCoeff", &Fire::m_fGravityCoeff},
                                        {"OwnerSpeedCoeff", &Fire::m_fOwnerSpeedCoeff}};
constexpr Key<Fire, int> kInts[] = {{"DamageType", &Fire::m_eDamageType},
                                    {"HitNoiseType", &Fire::m_eHitNoiseType},
                                    {"FireNoiseType", &Fire::m_eFireNoiseType},
                                    {"DeactivateNoiseType", &Fire::m_eDeactivateNoiseType},
                                    {"AmmoIdx", &Fire::m_iAmmoIdx}};
constexpr Key<Fire, bool> kFlags[] = {{"Kindle", &Fire::m_bKindle}, {"MissileRendering", &Fire::m_bMissileRendering}};
constexpr Key<Fire, vec3> kVectors[] = {{"MissileScale", &Fire::m_vMissileScale}};
constexpr Key<Fire, std::string> kTexts[] = {{"WpnAttackExplode", &Fire::m_sWpnAttackExplode},
                                             {"MissileMeshFileName", &Fire::m_sMissileMeshFileName},
                                             {"FXMissileClass", &Fire::m_sFXMissileClass},
                                             {"MissileBehavScr", &Fire::m_MissileBehavScr}};

// Ignores case. The iterator must stand on a statement, since current() is dereferenced here.
bool Named(const parser::function_iterator& it, const char* name) {
  return strcasecmp(it.current()->name.c_str(), name) == 0;
}

int Int(const parser::function_iterator& it) {
  // A statement written without a parameter reads as 0, the same as an explicit 0; Float does
  // likewise.
  const parser::param_iterator param = it.param(0);
  return param.empty() ? 0 : param.get_int();
}

float Float(const parser::function_iterator& it) {
  const parser::param_iterator param = it.param(0);
  return param.empty() ? 0.0f : param.get_float();
}

template <class Visit>
void ForEachInBody(const parser::function_iterator& statement, Visit&& visit) {
  // A statement without a body is visited zero times, so a bare Surface line changes nothing.
  if (!statement.current() || statement.current()->statements.count() == 0) return;
  parser::function_iterator body;
  body.start_block(&statement, &statement.current()->statements);
  for (; body.current(); body.advance(), body.next()) visit(body);
}

template <class T>
T* ComponentAs(WpnParam* component) {
  // The cast gives null both for a null component and for one of another class, so callers have a
  // single result to test.
  return dynamic_cast<T*>(component);
}

}  // namespace
}  // namespace wpn_attack_fire

// ---- WpnAttackFire -----------------------------------------------------------------------

WpnAttackFire::~WpnAttackFire() { delete m_TrailFX; }

void WpnAttackFire::ResolveLinks() {
  if (!GetDatabase()) return;
  // A name that is unknown or belongs to another class leaves the looked flag unset, and
  // GetExplodeAttack then tries the fallback class. A hit sets the flag, so the named component
  // wins over the fallback. The missile effect below follows the same rule.
  if (auto* explode = wpn_attack_fire::ComponentAs<WpnAttackExplode>(GetDatabase()->FindParam(m_sWpnAttackExplode.c_str()))) {
    m_ExplodeAttack = explode;
    m_ExplodeAttackCached = explode;
    m_bExplodeAttackLooked = true;
  }
  if (auto* missile = wpn_attack_fire::ComponentAs<WpnFXMissile>(GetDatabase()->FindParam(m_sFXMissileClass.c_str()))) {
    m_MissileFXNamed = missile;
    m_MissileFX = missile;
    m_bMissileFXLooked = true;
  }
}

void WpnAttackFire::OnCreate() {
  ResolveLinks();
  // Deleting first lets a repeated OnCreate replace the container without leaking the old one.
  // Whatever the behaviour script had put in the old one is gone until LoadMissileBehaviour runs
  // again.
  delete m_TrailFX;
  m_TrailFX = new WpnAttackFireFXContainer;
  WpnAttack::OnCreate();
}

void WpnAttackFire::OnCreateEditor() {
  ResolveLinks();
  delete m_TrailFX;
  m_TrailFX = new WpnAttackFireFXContainer;
  WpnAttack::OnCreateEditor();
}

void WpnAttackFire::OnDestroy() {
  WpnAttack::OnDestroy();
  delete m_TrailFX;
  // The null keeps the destructor from freeing the container a second time and makes the later
  // m_TrailFX tests skip the trail.
  m_TrailFX = nullptr;
}

void WpnAttackFire::OnCreated() {
  // The base looks up the hit effect. The two calls after it drop their results because they are
  // made for the side effect: the links are searched and kept now, not at first use.
  WpnAttack::OnCreated();
  (void)GetExplodeAttack();
  (void)GetMissileFX();
}

void WpnAttackFire::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  WpnAttack::GetResourcesUsed(resources);
  if (const WpnAttackExplode* explode = GetExplodeAttack()) explode->GetResourcesUsed(resources);
  if (const WpnFXMissile* missile = GetMissileFX()) missile->GetResourcesUsed(resources);
  if (!m_TrailFX) return;
  // The trail's name is the behaviour script's: read it as it stands now.
  const_cast<WpnAttackFire*>(this)->LoadMissileBehaviour();
  m_TrailFX->AddResources(resources);
}

void WpnAttackFire::Setup() {
  OnSetup();
  // The mesh is named just while resource names are being gathered, and not at all for an attack
  // whose missiles are not drawn.
  if (GetResourceNames() && m_bMissileRendering) AddResourceName(m_sMissileMeshFileName + ";skins=default");
  if (!GetFXDefs()) return;
  // This has to come before the trail's Load: the script may set the trail name, and Load turns
  // the name held at that moment into handles.
  LoadMissileBehaviour();
  if (m_TrailFX) m_TrailFX->Load(GetFXDefs());
}

void WpnAttackFire::ReadParams(const parser::function_iterator& statement) {
  // The first table that knows the keyword ends the search. No keyword stands in two tables, so
  // their order does not affect the result.
  if (wpn_keys::Read(*this, statement, wpn_attack_fire::kFloats) ||
      wpn_keys::Read(*this, statement, wpn_attack_fire::kInts) ||
      wpn_keys::Read(*this, statement, wpn_attack_fire::kFlags) ||
      wpn_keys::Read(*this, statement, wpn_attack_fire::kVectors) ||
      wpn_keys::Read(*this, statement, wpn_attack_fire::kTexts))
    return;
  WpnAttack::ReadParams(statement);
}

float WpnAttackFire::GetDamageAtDistance(float distance) const {
  // Testing both ends before dividing means equal ranges never reach the division. With the
  // defaults, 10 damage up to 1000 and 0 from 4000, a distance of 2500 gives 10 + 0.5 * (0 - 10) =
  // 5.
  if (distance <= m_fRangeMaxDamage) return m_fDamage;
  if (distance >= m_fRangeMinDamage) return m_fMinDamage;
  return m_fDamage + (distance - m_fRangeMaxDamage) / (m_fRangeMinDamage - m_fRangeMaxDamage) *
                         (m_fMinDamage - m_fDamage);
}

int WpnAttackFire::GetFirePowerInfo(float scale) const {
  // Averages the damage at three sample distances, multiplies by the missile count and scales by
  // about 1/2.2. The stationary gun deals 80 at all three, so a scale of 1 gives 36.36, cut to 36;
  // the Gatling's 280, 256 and 250 give 119, capped at 100.
  const float damage = GetDamageAtDistance(1000.0f) + GetDamageAtDistance(5000.0f) + GetDamageAtDistance(10000.0f);
  const int info = static_cast<int>(static_cast<float>(GetMissileCount()) * damage * 0.33333334f * scale * 0.45454544f);
  return std::min(info, 100);
}

int WpnAttackFire::GetRateOfFireInfo(float scale) const {
  // A third of the scaled rate, cut to a whole number: a rate of 100 shows 33, while 400 gives 133
  // and is capped at 100.
  return std::min(static_cast<int>(m_fRate * scale * 0.33333334f), 100);
}

WpnFXFire* WpnAttackFire::GetFireFX() const {
  // The flag is needed beside the pointer because null is a valid answer. It also fixes the first
  // answer, so a hit effect that changes later is not seen here.
  if (!m_bFireFXLooked) {
    m_FireFX = dynamic_cast<WpnFXFire*>(GetHitFX());
    m_bFireFXLooked = true;
  }
  return m_FireFX;
}

WpnFXMissile* WpnAttackFire::GetMissileFX() const {
  if (m_bMissileFXLooked) return m_MissileFX;
  m_bMissileFXLooked = true;
  // The class hook returns null unless a derived class overrides it, in which case an attack that
  // names no missile effect has none, and AsksForSlowMissiles is false.
  CRTTI* fallback = GetMissileFXClass();
  if (fallback && GetOwnerModule())
    m_MissileFX = wpn_attack_fire::ComponentAs<WpnFXMissile>(GetOwnerModule()->GetParamOfClass(fallback));
  return m_MissileFX;
}

WpnAttackExplode* WpnAttackFire::GetExplodeAttack() const {
  if (m_bExplodeAttackLooked) return m_ExplodeAttackCached;
  m_bExplodeAttackLooked = true;
  CRTTI* fallback = GetExplodeAttackClass();
  if (fallback && GetOwnerModule())
    m_ExplodeAttackCached = wpn_attack_fire::ComponentAs<WpnAttackExplode>(GetOwnerModule()->GetParamOfClass(fallback));
  return m_ExplodeAttackCached;
}

void WpnAttackFire::ReadBehaviourStatement(const parser::function_iterator& statement) {
  using wpn_attack_fire::Named;
  if (Named(statement, "Surface")) {
    const int surface = wpn_attack_fire::Int(statement);
    // Surfaces run from 0 to 19; any other number skips the whole block, body included.
    if (surface < 0 || surface >= kSurfaces) return;
    SurfaceReaction& entry = m_Reactions[surface];
    wpn_attack_fire::ForEachInBody(statement, [&entry](const parser::function_iterator& line) {
      if (Named(line, "Reaction")) {
        const int reaction = wpn_attack_fire::Int(line);
        // A reaction outside 0 to 3 is ignored and the entry keeps the one it had, so m_Reactions
        // holds nothing but EReaction values.
        if (reaction >= kRicochet && reaction <= kFlyOn) entry.reaction = reaction;
      } else if (Named(line, "SpeedChange")) {
        entry.speedChange = wpn_attack_fire::Float(line);
      }
    });
  } else if (Named(statement, "MinSpeedToStartSpeedRatio")) {
    m_fMinSpeedToStartSpeedRatio = wpn_attack_fire::Float(statement);
  } else if (Named(statement, "BulletTrailFXNamePrefix") && m_TrailFX) {
    // The name lands in the container made by OnCreate; without a container the statement is
    // passed over.
    m_TrailFX->m_sName = wpn_keys::Text(statement);
  }
}

void WpnAttackFire::LoadMissileBehaviour() {
  // An attack without a script keeps its defaults; asking the reader for no
  // file would only put a failed open in the log at every set-up.
  if (m_MissileBehavScr.empty()) return;
  parser::program program;
  // The tree comes through the database's script cache when there is a database. It is still
  // walked after program.clear() and is given back by ReleaseSharedTree, so the values must be
  // copied out before that call.
  parser::sub* main = program.load(m_MissileBehavScr.c_str(), GetDatabase() ? &GetDatabase()->ScriptCache() : nullptr);
  program.clear();
  if (!main) return;
  parser::function_iterator it;
  for (it.start(main); it.current(); it.advance(), it.next()) ReadBehaviourStatement(it);
  parser::ReleaseSharedTree(main);
}

void WpnAttackFire::DescribeState(std::string& out) {
  WpnAttack::DescribeState(out);
  const WpnFXFire* fire = GetFireFX();
  char text[256];
  // The text is cut at 255 characters if the names are long, and a missing effect or trail shows
  // as "-".
  std::snprintf(text, sizeof(text),
                " fire damage=%.0f..%.0f at %.0f..%.0f ratings=%d/%d speed=%.0f ammo=%d fx=%s trail=%s:%d/%d",
                m_fDamage, m_fMinDamage, m_fRangeMaxDamage, m_fRangeMinDamage, GetFirePowerInfo(1.0f),
                GetRateOfFireInfo(1.0f), m_fSpeed, m_iAmmoIdx,
                fire ? fire->GetName() : "-", m_TrailFX && !m_TrailFX->m_sName.empty() ? m_TrailFX->m_sName.c_str() : "-",
                m_TrailFX ? m_TrailFX->m_Emitter : 0, m_TrailFX ? m_TrailFX->m_Particle : 0);
  out += text;
}

// ---- the kinds ---------------------------------------------------------------------------

WpnAttackRifleFire::WpnAttackRifleFire() {
  // These are starting values for the rifle and for the stationary guns derived from it; script
  // statements read later replace them.
  m_fFFSpeedLeft = 1.0f;
  m_fFFSpeedRight = 0.6f;
  m_fFFDuration = 0.15f;
  m_fFFFadeTime = 0.0f;
  m_fHitNoise = 1600.0f;
  m_eHitNoiseType = 3;
  m_fFireNoise = 8000.0f;
  m_eFireNoiseType = 2;
  m_fSpeed = 30000.0f;
  m_fGravityCoeff = 0.0f;
  m_vMissileScale = vec3(1.0f, 1.0f, 10.0f);
  m_iAmmoIdx = 0;
}

CRTTI* WpnAttackRifleFire::GetHitFXClass() const { return &WpnFXRifleFire::s_RTTI; }

WpnAttackStationaryFire::WpnAttackStationaryFire() {
  // Rumble, noises, speed and ammunition index stay as the rifle constructor set them. Damage
  // holds at 80 up to 15000 and falls to 50 at 18000, so 16500 gives 65.
  m_fRate = 600.0f;
  m_bBurst = true;
  m_fRange = 20000.0f;
  m_fAccuracy = 0.12f;
  m_fAccuracyRecoilChange = 0.3f;
  m_fVertRecoil = 2.5f;
  m_fMaxVertRecoil = 4.0f;
  m_fHorzRecoil = 0.1f;
  m_fMaxHorzRecoil = 0.1f;
  m_fDamage = 80.0f;
  m_fMinDamage = 50.0f;
  m_fPhysicsEffectRatio = 0.75f;
  m_fRangeMaxDamage = 15000.0f;
  m_fRangeMinDamage = 18000.0f;
}

CRTTI* WpnAttackStationaryFire::GetHitFXClass() const { return &WpnFXStationaryFire::s_RTTI; }

WpnAttackStationaryFireAlt::WpnAttackStationaryFireAlt() {
  // Runs after the stationary constructor, so range and damage carry over and just the rate, burst
  // and aiming numbers change. The power rating therefore stays 36 while the rate rating drops
  // from 100 to 33.
  m_fRate = 100.0f;
  m_bBurst = false;
  m_fAccuracy = 0.0f;
  m_fAccuracyRecoilChange = 0.0f;
  m_fVertRecoil = 4.0f;
  m_fMaxVertRecoil = 10.0f;
  m_fHorzRecoil = 0.5f;
  m_fMaxHorzRecoil = 2.0f;
}

WpnAttackGatlingFire::WpnAttackGatlingFire() {
  // This kind derives straight from WpnAttackFire, so the noise, speed and missile scale values it
  // shares with the rifle are repeated here; a change to the rifle's does not reach it.
  m_fRate = 400.0f;
  m_bBurst = true;
  m_bAutomatic = true;
  m_fRange = 12000.0f;
  m_fAccuracy = 0.3f;
  m_fAccuracyRecoilChange = 0.0f;
  m_fVertRecoil = 0.6f;
  m_fMaxVertRecoil = 3.0f;
  m_fHorzRecoil = 0.3f;
  m_fMaxHorzRecoil = 1.0f;
  m_fFFSpeedLeft = 0.6f;
  m_fFFSpeedRight = 0.6f;
  m_fFFDuration = 0.2f;
  m_fFFFadeTime = 0.0f;
  m_fDamage = 280.0f;
  m_fMinDamage = 250.0f;
  m_fPhysicsEffectRatio = 0.25f;
  m_fHitNoise = 1600.0f;
  m_eHitNoiseType = 3;
  m_fFireNoise = 8000.0f;
  m_eFireNoiseType = 2;
  m_fRangeMaxDamage = 1000.0f;
  m_fRangeMinDamage = 6000.0f;
  m_fSpeed = 30000.0f;
  m_fGravityCoeff = 0.0f;
  m_vMissileScale = vec3(1.0f, 1.0f, 10.0f);
  m_iAmmoIdx = 0;
}

CRTTI* WpnAttackGatlingFire::GetHitFXClass() const { return &WpnFXGatlingFire::s_RTTI; }
