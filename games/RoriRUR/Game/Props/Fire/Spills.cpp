/*
 * Runs the life of a pool: a creation time that limits when it can be lit, a fire that uses up its
 * fuel, and an explosion effect that goes with the flames. Ignite passes through StartBurning to
 * Actor, requests for emitters arrive at StartFireFX, and UpdateFire fades the flames until the
 * fuel is gone. LoadFX fetches the effect's definitions, StartFireFX or PostLoad shows it, and
 * Extinguish or ReleaseFX lets it go, setting m_FxInstance back to 0. BrimelModule supplies the
 * definitions and is told when an oil pool goes out or is destroyed.
 */
#include "games/RoriRUR/Game/Props/Fire/Spills.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/scheduler.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<OilSpill> OilSpill::s_RTTI("OilSpill", OilSpill::kClassId, &OilSpill::RegisterFields, &Actor::s_RTTI);
CRTTIGameScript<WaterSpill> WaterSpill::s_RTTI("WaterSpill", WaterSpill::kClassId, &NoRTTIFields, &OilSpill::s_RTTI);
CRTTIGameScript<WaterSurface> WaterSurface::s_RTTI("WaterSurface", WaterSurface::kClassId, &NoRTTIFields,
                                                   &ModelObject::s_RTTI);

namespace {

constexpr uint32_t kSpillClearedFlags = 0x1u | 0x40000000u;
constexpr float kSpillHealth = 10.0f;
constexpr float kSpillFlammability = 0.5f;
constexpr float kSpillFlameScale = 0.6f;

// Null when the level is not a BrimelModule. LoadFX then leaves both definition ids alone, and
// with ids of 0 StartFireFX adds no explosion effect.
FXDefsManager* SpillFxDefs(IGSObject& spill) {
  auto* module = dynamic_cast<BrimelModule*>(spill.GetLevel());
  return module ? module->GetFXDefsManager() : nullptr;
}

}  // namespace

void OilSpill::RegisterFields() {
  RTTIFields<OilSpill> fields(s_RTTI);
  fields.String<qrv::string, &OilSpill::sFXFireExplosion>("sFXFireExplosion", "f:EDIT;e:EDIT;");
}

void OilSpill::OnCreate() {
  SetGSOFlags(1);
  Actor::OnCreate();
  // Full heat from the start: the first fire that reaches the pool lights it.
  ignition = 1.0f;
  EnableRendering(false);
  ClearFlag(kSpillClearedFlags);
  m_fFlammability = kSpillFlammability;
  fHealth = kSpillHealth;
  ActivateOnModule();
  LoadFX();
  m_CreationTime = static_cast<float>(GetTime());
}

// Only ids still at 0 are loaded, so PostLoad can call this again without fetching a definition
// twice. The default name asks for OilExplosionFire_emiter.fx and OilExplosionFire_particle.fx;
// the spelling of the suffix is part of the name requested.
void OilSpill::LoadFX() {
  if (sFXFireExplosion.empty()) return;
  FXDefsManager* defs = SpillFxDefs(*this);
  if (!defs) return;
  const std::string base(sFXFireExplosion.c_str());
  if (m_FxEmitter == 0) m_FxEmitter = defs->LoadEmitterDef(base + "_emiter.fx");
  if (m_FxParticle == 0) m_FxParticle = defs->LoadParticleDef(base + "_particle.fx");
}

float OilSpill::GetAge() const { return static_cast<float>(GetTime()) - m_CreationTime; }

void OilSpill::Ignite(int value) {
  // Past its first minute and a half the oil has soaked away: no fire takes.
  if (!IsIgnitable()) return;
  StartBurning(value, 1, -1);
}

// A pool already alight still accepts the call once its time is up: at age 95 a burning pool goes
// on to Actor and an unlit one is refused. Ignite is stricter and turns both away.
void OilSpill::StartBurning(int value, int emitterValue, int element) {
  if (!IsIgnitable() && !burning) return;
  Actor::StartBurning(value, emitterValue, element);
}

void OilSpill::StartFireFX(int emitterValue) {
  if (bBurnWithFireFX && fireEmitterCount < kMaxFireEmitters) {
    FireEmitterCore* emitter =
        FireEmitterCore::Create(this, -1, FireEmitterCore::kDefaultFlames, FireEmitterCore::kDefaultSmoke, nullptr,
                                FireEmitterCore::kDefaultSteam, emitterValue != 0);
    if (emitter) {
      if (auto* owner = dynamic_cast<Actor*>(GetParent())) emitter->SetBurningActor(owner);
      emitter->SetIntensity(kSpillFlameScale);
      SetFireEmitterSlot(this, fireEmitterCount++, emitter);
    }
  }
  // The explosion pair needs at least one emitter in place, no instance held and both definitions
  // loaded, so a second emitter does not bring a second effect.
  if (fireEmitterCount < 1 || m_FxInstance != 0 || m_FxEmitter <= 0 || m_FxParticle <= 0) return;
  IFXManager& fx = engine::FXManager();
  m_FxInstance = fx.CreateAttached(0, m_FxEmitter, m_FxParticle);
  if (m_FxInstance != 0) fx.PlaceAttached(m_FxInstance, GetWorldPosition(), GetUpVector(), GetUpVector());
}

void OilSpill::UpdateFire() {
  if (!burning) {
    StopFireUpdates();
    return;
  }
  // A pool burns at its full rate from the first tick: no half-fuel grace.
  const float burn = GetFireDamage(m_fFlammability);
  TakeFireDamage(burn, static_cast<int>(EDamageType::FIRE));
  burnRemaining -= burn / m_fFireFadeOutCoeff;
  if (burnRemaining < 0.0f) {
    StopBurning();
    return;
  }
  if (initialHealth == 0.0f) return;
  // The share of fuel left drives flames and shade alike: 10 remaining of 40 gives 0.25. A
  // burnTotal of 0 yields 0 instead of a division by zero.
  const float left = burnTotal > 0.0f ? burnRemaining / burnTotal : 0.0f;
  for (int i = 0; i < fireEmitterCount; ++i) {
    if (FireEmitterCore* emitter = GetFireEmitter(i)) emitter->SetIntensity(left);
  }
  SetBurnShade(left);
}

void OilSpill::Extinguish(bool withEffect) {
  // Copied before Actor changes it, so that the module hears only of a pool that was alight and
  // now is not; extinguishing an unlit pool reports nothing.
  const bool was = burning;
  Actor::Extinguish(withEffect);
  if (m_FxInstance != 0) {
    engine::FXManager().ReleaseAttached(m_FxInstance);
    m_FxInstance = 0;
  }
  if (was && !burning) {
    if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->OnOilSpillOut(this);
  }
}

void OilSpill::ReleaseFX() {
  if (m_FxInstance != 0) engine::FXManager().ReleaseAttached(m_FxInstance);
  m_FxInstance = 0;
  ReleaseEffectDefOf(m_FxEmitter, FXDefEntry::kEmitter);
  ReleaseEffectDefOf(m_FxParticle, FXDefEntry::kParticle);
}

void OilSpill::OnDeactivateOnModule() {
  // The loader's passes over the object are no reason for the fire to go out.
  if (burning && SgController::GetInstance().GetState() != SgController::kLoading) StopBurning();
  Actor::OnDeactivateOnModule();
}

// Actor::OnDestroy comes last because the steps before it still use the emitters and the level.
void OilSpill::OnDestroy() {
  if (burning) StopBurning();
  ReleaseFX();
  DestroyFireEmitter();
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->ForgetOilSpill(this);
  Actor::OnDestroy();
}

void OilSpill::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Actor::Save(&chunk);
  chunk.GetChunk()->WriteFloat(m_CreationTime);
}

// Reads in the order Save writes, the Actor part first. The creation time must come from the save
// because IsIgnitable counts from it; a fresh stamp would let an old pool be lit again.
void OilSpill::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Actor::Load(&chunk);
  m_CreationTime = chunk.GetChunk()->ReadFloat();
}

void OilSpill::PostLoad() {
  Actor::PostLoad();
  usedObject.Set(nullptr);
  useStartTime = -1.0f;
  LoadFX();
  // The burning pool shows its flames again over the loaded emitters.
  if (burning && ShowsFire() && m_FxInstance == 0 && m_FxEmitter > 0 && m_FxParticle > 0) {
    // Save does not write the effect instance, so it is created anew, after LoadFX has supplied
    // the ids.
    IFXManager& fx = engine::FXManager();
    m_FxInstance = fx.CreateAttached(0, m_FxEmitter, m_FxParticle);
    if (m_FxInstance != 0) fx.PlaceAttached(m_FxInstance, GetWorldPosition(), GetUpVector(), GetUpVector());
  }
}

void OilSpill::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "age=%.1f burning=%d fuel=%.1f/%.1f emitters=%d", static_cast<double>(GetAge()),
                burning ? 1 : 0, static_cast<double>(std::max(burnRemaining, 0.0f)),
                static_cast<double>(std::max(burnTotal, 0.0f)), fireEmitterCount);
  out += text;
}
