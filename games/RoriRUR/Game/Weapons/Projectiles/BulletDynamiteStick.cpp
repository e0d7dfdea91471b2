/*
 * Runs a thrown dynamite stick from launch to blast. Launch grows the collision shape, makes the
 * physics body, sets it moving and schedules Explode for the fuse's due time; while the fuse
 * burns, OnFrame pushes what lies near and FlyingNoiseUpdate keeps rescheduling itself. Explode
 * flashes the light, retires riding extensions and hands over to Bullet. The spark, smoke and fade
 * can start only after CreateExplosionFx has loaded their definitions. The extent mode is static
 * and so shared between sticks, and Load and PostLoad bring back shape, light and effects.
 */
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteStick.h"

#include <algorithm>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/BulletDynamiteExtension.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<DynamiteDynLight> DynamiteDynLight::s_RTTI("DynamiteDynLight", DynamiteDynLight::kClassId,
                                                           &NoRTTIFields, &DynamicLight::s_RTTI);
CRTTIGameScript<BulletDynamiteStick> BulletDynamiteStick::s_RTTI("BulletDynamiteStick", BulletDynamiteStick::kClassId,
                                                                 &NoRTTIFields, &Bullet::s_RTTI);

const CRTTIVoidMethod g_BulletDynamiteStickFlyingNoiseMethod(
    &BulletDynamiteStick::s_RTTI, "FlyingNoiseUpdate",
    &ScriptMethod<BulletDynamiteStick, &BulletDynamiteStick::FlyingNoiseUpdate>);
// The stick's own timer: cancelled by StopFuse, unlike the projectile's backstop.
const CRTTIVoidMethod g_BulletDynamiteStickExplodeMethod(&BulletDynamiteStick::s_RTTI, "Explode",
                                                         &ScriptMethod<BulletDynamiteStick, &BulletDynamiteStick::Explode>);

bool BulletDynamiteStick::s_ExtentMode = false;

namespace {

constexpr const char* kDynamiteMesh = "Grenade.msh";
constexpr const char* kDynamitePhysics = "Grenades";
constexpr int kDynamiteCollisionType = 1;
constexpr int kDynamiteTraceCollisionType = 6;
constexpr uint32_t kDynamiteClearedControlFlag = 8192;
constexpr uint32_t kDynamiteControlFlag = 1;
constexpr float kDynamiteNoiseRadius = 5000.0f;
constexpr float kDynamiteBlastHeight = 30.0f;
constexpr float kDynamiteCreationValue = 0.2f;
constexpr const char* kDynamiteElement = "Dynamite";
constexpr float kDynamiteLightRange = 800.0f;

constexpr const char* kDynamiteResourceBases[] = {
    "DynamiteStickSpark",          "DynamiteStickSmoke",          "DynamiteStickFade",
    "DynamiteStickExplosionFire",  "DynamiteStickExplosionSmoke", "DynamiteStickExplosionDirt",
    "DynamiteStickExplosionGround", "DynamiteWaterExplosionFire",  "DynamiteWaterExplosionSmoke",
    "DynamiteWaterExplosionDirt",  "DynamiteWaterExplosionGround"};

// Gives null when the stick's level is not a BrimelModule, which callers have to allow for.
FXDefsManager* DynamiteFxDefs(IGSObject& stick) {
  auto* module = dynamic_cast<BrimelModule*>(stick.GetLevel());
  return module ? module->GetFXDefsManager() : nullptr;
}

}  // namespace

// Each base name gives two files, so "DynamiteStickSpark" adds "DynamiteStickSpark_particle.fx"
// and "DynamiteStickSpark_emiter.fx". The eleven bases and the two fixed entries make 24. The
// suffixes, "_emiter" included, must stay spelled as in CreateExplosionFx, or the files precached
// are not the ones loaded.
void AddDynamiteResources(qrv::vector<qrv::string>& resources) {
  for (const char* base : kDynamiteResourceBases) {
    resources.push_back(qrv::string(base) + "_particle.fx");
    resources.push_back(qrv::string(base) + "_emiter.fx");
  }
  resources.push_back("Dynamite.msh;skins=Default");
  resources.push_back("dynamite_explosion.wav");
}

// ---- the light ----

DynamiteDynLight::DynamiteDynLight() {
  m_Range = kDynamiteLightRange;
  // Colour channels are given as fractions of 255, here about 0.94, 0.86 and 0.78.
  m_Colour = vec3(240.0f / 255.0f, 220.0f / 255.0f, 200.0f / 255.0f);
  m_FadeInTime = 0.1f;
  m_FadeOutTime = 0.1f;
}

void DynamiteDynLight::DescribeState(std::string& out) {
  out += IsOn() ? "on " : "off ";
  DynamicLight::DescribeState(out);
}

// ---- the stick ----

std::string& BulletDynamiteStick::FuseSoundName() {
  static std::string name;
  return name;
}

BulletDynamiteStick::BulletDynamiteStick() {
  m_sMeshName = kDynamiteMesh;
  m_sPhysicsScript = kDynamitePhysics;
  // What a thrower reckons its arc with: the arcs land where they are aimed
  // under the world's gravity.
  m_fMass = 14.0f;
  // Launch multiplies the throw speed by this: a speed of 10 along a unit direction becomes a
  // velocity of 1000.
  m_LaunchSpeedScale = 100.0f;
  m_BlastDamage = 300.0f;
  m_BlastFactor = 0.5f;
  m_DirectHitDamage = 0.0f;
  m_BlastRadius = 900.0f;
  m_LightScale = 1.0f;
  m_DamageDelay = -1.0f;
  m_ExplosionFx = "GrenadeExplosion";
  m_WaterExplosionFx = "GrenadeWaterExplosion";
  m_ExplosionSound = "Data/Sounds/explosion/dynamite_explosion";
  m_ExplosionSoundDistance = 1600.0f;
}

void BulletDynamiteStick::OnCreate() {
  Bullet::OnCreate();
  ClearFlag(kDynamiteClearedControlFlag);
  SetCollType(kDynamiteCollisionType);
  SetTraceCollType(kDynamiteTraceCollisionType);
  SetFlag(kDynamiteControlFlag);
  m_NoiseRadius = kDynamiteNoiseRadius;
  m_BlastHeightOffset = kDynamiteBlastHeight;
  m_SavedFloat = 0.0f;
  m_CreationValue = kDynamiteCreationValue;
  // The mesh extents are taken before any growth, because UpdateExtents always builds the grown
  // box from these stored values.
  StoreMeshExtents();
  // A stick the save loader makes gets its saved light back instead.
  if (SgController::GetInstance().GetState() != SgController::kLoading) CreateLight();
  RegisterFrameHandler(kFrameHandlerMask);
}

void BulletDynamiteStick::CreateLight() {
  // A stick that already has a light keeps it, so PostLoad and OnCreate can both end up here
  // without making a second one.
  if (m_DynLight || !GetLevel()) return;
  m_DynLight = dynamic_cast<DynamiteDynLight*>(CreateObject(&DynamiteDynLight::s_RTTI, true, ""));
  if (!m_DynLight) return;
  m_DynLight->SetWorldPosition(GetWorldPosition());
  // The watch clears m_DynLight through OnGuardedObjectDestroy if the light is destroyed before
  // the stick.
  if (CKelvoScriptManager* manager = GetScriptManager()) manager->AddGuardedPair(m_DynLight, this);
}

void BulletDynamiteStick::OnGuardedObjectDestroy(IGSObject* object) {
  if (object == m_DynLight) m_DynLight = nullptr;
  Bullet::OnGuardedObjectDestroy(object);
}

void BulletDynamiteStick::OnDestroy() {
  UnregisterFrameHandler();
  if (m_DynLight) {
    // The watch is removed before the light is deleted, so the stick is not called back about a
    // deletion it makes itself. During level shutdown the light is not deleted from here, only
    // forgotten.
    if (CKelvoScriptManager* manager = GetScriptManager()) manager->RemoveGuardedPair(m_DynLight, this);
    if (!IsLevelShutdown()) engine::ObjectManager().DeleteObject(m_DynLight);
    m_DynLight = nullptr;
  }
  Bullet::OnDestroy();
}

void BulletDynamiteStick::OnFrame() {
  if (!m_FuseBurning || m_Exploded) return;
  if (ILevel* level = GetLevel()) {
    // A new push is made on every frame of a burning fuse, each with the short lifetime
    // m_PushTime, so the push follows the stick as it flies.
    level->CreatePointForceGenerator(GetWorldPosition(), m_PushRadius, m_PushStrength, m_PushTime, 0);
    ++m_PushCount;
  }
}

// The order matters here: the stick is registered before its extents are grown, since
// UpdateExtents leaves an unregistered stick's shape alone, and the body must exist before it is
// given velocities. The direction is used as it comes, so its length scales the velocity too.
void BulletDynamiteStick::Launch(float speed, const vec3& position, const vec3& direction, double time) {
  Register();
  m_OwnerBit = true;
  UpdateOwnerInteraction();
  m_ThrowSpeed = speed;
  PlaceForLaunch(position, direction);
  const vec3 velocity = direction * (m_LaunchSpeedScale * speed);
  // The body is made in the flying stick's grown shape, as a loaded game
  // makes it again.
  ReapplyExtents();
  CreatePhysics(true);
  m_bWakeUpEnabled = true;
  ApplyWakeUpEnabled();
  IOdePhysicsBind* body = OdePhysicsBind();
  body->Enable(true);
  body->SetBodyVelocity(0, velocity);
  // The same spin goes on all three axes: with the default factor 4 and a speed of 10 it is 40 on
  // each.
  const float spin = m_SpinFactor * speed;
  body->SetBodyAngularVelocity(0, vec3(spin, spin, spin));
  if (m_OwnerPawn) NativeModifyInteraction(m_OwnerPawn, 1);
  ActivateOnModule();
  // A timer still pending from an earlier launch is cancelled first, so the stick does not go off
  // at the old time.
  DisableCallMethod(&g_BulletDynamiteStickExplodeMethod);
  // Counted from the launch time given, so a launch heard late over the
  // network still goes off with the thrower's.
  const double due = static_cast<double>(m_FuseDelay) + time;
  m_ExplodeDue = due;
  // With the 3 s fuse, a launch time of 10.0 and a clock at 10.2, the due time is 13.0 and the
  // call is set 2.8 s ahead. If the due time has already passed, the delay is held at 0 instead of
  // going negative.
  CallMethodIn(&g_BulletDynamiteStickExplodeMethod, std::max(0.0f, static_cast<float>(due - GetTime())));
  OnLaunched(true);
  StartFuse();
  StartFuseEffects();
}

void BulletDynamiteStick::StartFuse() {
  Bullet::StartFuse();
  // The first call makes a noise at once and starts the repeating chain.
  FlyingNoiseUpdate();
}

// Each call books the next one, by default 0.5 s later. The chain needs no cancelling after the
// blast: the first call that finds m_Exploded set books nothing more.
void BulletDynamiteStick::FlyingNoiseUpdate() {
  if (m_Exploded) return;
  IControlObject::MakeNoise(m_FuseNoiseRadius, kFuseNoiseKind, 0.0f, nullptr, nullptr);
  CallMethodIn(&g_BulletDynamiteStickFlyingNoiseMethod, m_FuseNoisePeriod);
}

void BulletDynamiteStick::ActivateFuse() {
  ActivateOnModule();
  StartFuseEffects();
}

void BulletDynamiteStick::StopFuse() {
  if (m_Exploded) return;
  DisableCallMethod(&g_BulletDynamiteStickExplodeMethod);
  // A negative due time marks the fuse as unlit, which DescribeState and GetExplodeDue rely on.
  m_ExplodeDue = -1.0;
  StartFade();
}

// Starts an effect afresh on the stick, releasing the running one first so that repeated calls
// never stack two. An effect whose emitter or particle definition is 0 was not loaded and is left
// alone.
void BulletDynamiteStick::RestartFuseFx(SFuseFx& fx, const char* element) {
  if (fx.emitter == 0 || fx.particle == 0) return;
  IFXManager& manager = engine::FXManager();
  if (fx.live != 0) manager.ReleaseAttached(fx.live);
  fx.live = 0;
  if (element) {
    const int index = GetElementID(element);
    if (index >= 0) fx.live = manager.CreateAttachedOnElement(GetID(), index, fx.emitter, fx.particle);
  }
  // Attaching to the whole object is the fallback: it is used when no element was asked for, when
  // the mesh lacks the named element, or when attaching to it gave no handle.
  if (fx.live == 0) fx.live = manager.CreateAttached(GetID(), fx.emitter, fx.particle);
}

void BulletDynamiteStick::StartFuseEffects() {
  RestartFuseFx(m_Spark, nullptr);
  RestartFuseFx(m_Smoke, nullptr);
}

void BulletDynamiteStick::StartFuseEffectsAtStick() {
  RestartFuseFx(m_Spark, kDynamiteElement);
  RestartFuseFx(m_Smoke, kDynamiteElement);
}

// Emission stops but the handles are kept, so particles already in the air can live on. The
// effects themselves are released by RestartFuseFx or ReleaseExplosionFx.
void BulletDynamiteStick::StopFuseEmitting() {
  IFXManager& manager = engine::FXManager();
  for (SFuseFx* fx : {&m_Spark, &m_Smoke}) {
    if (fx->live != 0) manager.SetAttachedEmitting(fx->live, false);
  }
}

void BulletDynamiteStick::StartFade() {
  StopFuseEmitting();
  RestartFuseFx(m_Fade, nullptr);
}

void BulletDynamiteStick::CreateExplosionFx() {
  Bullet::CreateExplosionFx();
  FXDefsManager* defs = DynamiteFxDefs(*this);
  if (!defs) return;
  const std::pair<const qrv::string*, SFuseFx*> sets[] = {{&m_SparkFx, &m_Spark}, {&m_SmokeFx, &m_Smoke},
                                                          {&m_FadeFx, &m_Fade}};
  for (const auto& [base, fx] : sets) {
    // An empty base name leaves both definitions at 0, and RestartFuseFx then skips that effect.
    if (base->empty()) continue;
    fx->emitter = defs->LoadEmitterDef(std::string(base->c_str()) + "_emiter.fx");
    fx->particle = defs->LoadParticleDef(std::string(base->c_str()) + "_particle.fx");
  }
}

// Resetting the whole record drops the definitions along with the live handle, so no fuse effect
// can start again until CreateExplosionFx has run.
void BulletDynamiteStick::ReleaseExplosionFx() {
  IFXManager& manager = engine::FXManager();
  for (SFuseFx* fx : {&m_Spark, &m_Smoke, &m_Fade}) {
    if (fx->live != 0) manager.ReleaseAttached(fx->live);
    *fx = SFuseFx();
  }
  Bullet::ReleaseExplosionFx();
}

void BulletDynamiteStick::SpawnExplosionFx() {
  StopFuseEmitting();
  Bullet::SpawnExplosionFx();
}

void BulletDynamiteStick::PlayExplosionEffects() {
  // Zero stands for no attached fuse sound. It is cut before the base class plays the explosion.
  if (m_FuseSound != 0) {
    DetachSound(m_FuseSound);
    m_FuseSound = 0;
  }
  Bullet::PlayExplosionEffects();
}

// May be reached from the timer, from an extension's Detonate or from another caller. The flash
// and the retiring are tied to m_Exploded being still unset and come before Bullet::Explode, so a
// call on an exploded stick repeats neither.
void BulletDynamiteStick::Explode() {
  if (!m_Exploded && m_DynLight) m_DynLight->Flash(GetWorldPosition(), nullptr);
  m_ExplodeDue = -1.0;
  // The wider shape riding on it leaves first: it has nothing left to be
  // struck for, and the blast must not meet it at its own centre.
  if (!m_Exploded) {
    for (IControlObject* child : GetChildren()) {
      if (auto* extension = dynamic_cast<BulletDynamiteExtension*>(child)) extension->Retire();
    }
  }
  Bullet::Explode();
}

void BulletDynamiteStick::StoreMeshExtents() { GetMeshExtentsLocal(m_MeshMin, m_MeshMax); }

// The box is built from the stored mesh extents, not from the current ones, so repeated calls do
// not add up. With the default growth of (24, 12, 24) on each side it becomes 48 wider, 24 higher
// and 48 deeper; in the other mode it gains 24, 12 and 24. The mode is stored before the
// registered test on purpose, as it applies to later sticks too.
void BulletDynamiteStick::UpdateExtents(bool mode) {
  s_ExtentMode = mode;
  if (!m_Registered) return;
  const vec3& grow = mode ? m_ExtentGrowthMode : m_ExtentGrowth;
  SetExtents(m_MeshMin - grow, m_MeshMax + grow);
}

void BulletDynamiteStick::ReapplyExtents() { UpdateExtents(s_ExtentMode); }

// ---- save ----

void BulletDynamiteStick::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Bullet::Save(&chunk);
  ISGChunk* c = chunk.GetChunk();
  c->WriteFloat(m_SavedFloat);
  c->WriteVec3(m_ExtentGrowth);
  c->WriteVec3(m_ExtentGrowthMode);
  c->WriteVec3(m_MeshMin);
  c->WriteVec3(m_MeshMax);
  c->WriteBool(s_ExtentMode);
  SgSaveObjectRef(&chunk, m_DynLight);
  // Then what a loaded stick needs to tell and do alike: its fuse's due
  // time and its throw.
  c->WriteFloat(static_cast<float>(m_ExplodeDue));
  c->WriteFloat(m_ThrowSpeed);
}

void BulletDynamiteStick::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Bullet::Load(&chunk);
  ISGChunk* c = chunk.GetChunk();
  m_SavedFloat = c->ReadFloat();
  m_ExtentGrowth = c->ReadVec3();
  m_ExtentGrowthMode = c->ReadVec3();
  m_MeshMin = c->ReadVec3();
  m_MeshMax = c->ReadVec3();
  s_ExtentMode = c->ReadBool();
  // The grown extents are the flying stick's shape: the loaded one flies and
  // lands in the same.
  ReapplyExtents();
  CKelvoScriptManager* manager = GetScriptManager();
  // The light held before loading is unwatched while m_DynLight still names it, then the loaded
  // one is watched in its place.
  if (m_DynLight && manager) manager->RemoveGuardedPair(m_DynLight, this);
  m_DynLight = dynamic_cast<DynamiteDynLight*>(SgLoadObjectRef(&chunk));
  if (m_DynLight && manager) manager->AddGuardedPair(m_DynLight, this);
  m_ExplodeDue = c->ReadFloat();
  m_ThrowSpeed = c->ReadFloat();
}

void BulletDynamiteStick::PostLoad() {
  Bullet::PostLoad();
  // Covers a save whose light reference gave nothing, since OnCreate makes no light while the save
  // loader is running.
  if (!m_DynLight) CreateLight();
  if (m_Registered && !m_Exploded) StartFuseEffects();
  // A burning stick starts its effects a second time here; RestartFuseFx releases the first set,
  // so one set remains.
  if (m_FuseBurning) ActivateFuse();
}

void BulletDynamiteStick::DescribeState(std::string& out) {
  Bullet::DescribeState(out);
  char text[96];
  if (m_Exploded) {
    out += " exploded";
  } else if (m_ExplodeDue >= 0.0) {
    // With a due time of 13.0 at game time 11.5 this adds " fuse=1.50 left". The value is held at
    // 0 once the due time has passed.
    std::snprintf(text, sizeof text, " fuse=%.2f left", std::max(0.0, m_ExplodeDue - GetTime()));
    out += text;
  } else {
    out += " fuse=unlit";
  }
  out += " owner=";
  out += m_OwnerPawn ? m_OwnerPawn->GetName() : "none";
  out += " light=";
  out += m_DynLight && m_DynLight->IsOn() ? "on" : "off";
}
