#include "games/RoriRUR/Game/World/FireEmitterCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/FireLights.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<FireEmitterCore> FireEmitterCore::s_RTTI("FireEmitterCore", FireEmitterCore::kClassId,
                                                         &FireEmitterCore::RegisterFields, &FXEmitter::s_RTTI);

namespace {

const CRTTIVoidMethod g_FireUpdateBurningMethod(&FireEmitterCore::s_RTTI, "UpdateBurning",
                                                &ScriptMethod<FireEmitterCore, &FireEmitterCore::UpdateBurning>);
const CRTTIVoidMethod g_FireUpdateDynLightManMethod(
    &FireEmitterCore::s_RTTI, "UpdateDynLightMan", &ScriptMethod<FireEmitterCore, &FireEmitterCore::UpdateDynLightMan>);
const CRTTIVoidMethod g_FireStartSoundAfterSGUpdateMethod(
    &FireEmitterCore::s_RTTI, "StartSoundAfterSGUpdate",
    &ScriptMethod<FireEmitterCore, &FireEmitterCore::StartSoundAfterSGUpdate>);

constexpr const char* kSmallFire = "small_fire.wav";
constexpr const char* kBigFire = "big_fire.wav";
constexpr const char* kBuildingFire = "building_fire.wav";
constexpr float kLightRetry = 0.5f;
constexpr float kTickMin = 0.5f;
constexpr float kTickMax = 0.9f;
// Beyond the radius by this much the heat falls to half; this much inside it
// is whole.
constexpr float kFullHeatMargin = 100.0f;
constexpr float kFalloffSpan = 200.0f;
constexpr float kStrayHeat = 0.02f;
constexpr float kNeighbourBox = 300.0f;

// Shared by every fire: two fires doused in one instant sizzle once.
float g_LastSizzleTime = -1.0f;

// The level's fire lights; null until the level has made them.
DynamicLightFireMan* FireLightsOf(const IGSObject& fire) {
  auto* level = dynamic_cast<Level*>(fire.GetLevel());
  return level ? dynamic_cast<DynamicLightFireMan*>(level->GetFireLightManager()) : nullptr;
}

template <typename T>
void Flag(RTTIFields<T>& fields, bool T::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldBool>(member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

// A half-size grows by up to 30 past 50.
float Grown(float h) { return h > 50.0f ? h + std::min(h - 50.0f, 30.0f) : h; }

}  // namespace

void FireEmitterCore::RegisterFields() {
  using F = FireEmitterCore;
  RTTIFields<F> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&F::m_fFireForce, "m_fFireForce", "f:EDIT;c:FireEmitter;d:Fire force [0 .. 1];");
  fields.Value<CRTTIFieldFloat>(&F::m_fFireRadius, "m_fFireRadius", "f:EDIT;c:FireEmitter;d:Fire radius;");
  fields.String<qrv::string, &F::sSmokeFXNamePrefix>(
      "sSmokeFXNamePrefix",
      "f:EDIT;e:EDIT;c:FireEmitter;d:Prefix of emitter and particle definition for smoke (*_emitter.fx, *_particle.fx);");
  fields.String<qrv::string, &F::sSparksFXNamePrefix>(
      "sSparksFXNamePrefix",
      "f:EDIT;e:EDIT;c:FireEmitter;d:Prefix of emitter and particle definition for sparks (*_emitter.fx, "
      "*_particle.fx);");
  fields.String<qrv::string, &F::sSteamFXNamePrefix>(
      "sSteamFXNamePrefix",
      "f:EDIT;e:EDIT;c:FireEmitter;d:Prefix of emitter and particle definition for steam (*_emitter.fx, *_particle.fx);");
  fields.String<qrv::string, &F::m_sSteamSound>(
      "m_sSteamSound",
      "f:EDIT;e:EDIT;c:FireEmitter;d:Sound (frizzle_fire_small.wav,frizzle_fire_big.wav,frizzle_fire_very_big_single."
      "wav,frizzle_fire_very_big_multiple.wav);");
  Flag(fields, &F::bMaxDamageInAllRadius, "bMaxDamageInAllRadius",
       "f:EDIT;e:CHECKBOX;c:FireEmitter;d:If set, fire will damage object in all radius equally;");
  Flag(fields, &F::bDontUseForLightCreation, "bDontUseForLightCreation",
       "f:EDIT;e:CHECKBOX;c:FireEmitter;d:If set, this fire emitter won't create it's own light;");
  fields.Value<CRTTIFieldFloat>(&F::m_fSoundVol, "m_fSoundVol", "f:EDIT;c:FireEmitter;d:Fire sound volume;");
  fields.Value<CRTTIFieldFloat>(&F::m_fSoundMin, "m_fSoundMin",
                                "f:EDIT;c:FireEmitter;d:Range in which the emitters sound is heard with maximum power;");
}

// ---- creation on an object ----

FireEmitterCore* FireEmitterCore::CreateDefault(ControlObject* object, int element, bool createsLight) {
  return Create(object, element, kDefaultFlames, kDefaultSmoke, kDefaultSparks, kDefaultSteam, createsLight);
}

FireEmitterCore* FireEmitterCore::Create(ControlObject* object, int element, const char* flames, const char* smoke,
                                         const char* sparks, const char* steam, bool createsLight) {
  if (!object) return nullptr;
  auto* fire = dynamic_cast<FireEmitterCore*>(object->CreateObjectUncreated(&s_RTTI, ""));
  if (!fire) return nullptr;
  fire->m_fFireForce = 1.0f;
  fire->m_fFireRadius = 200.0f;
  fire->m_CreatesLight = createsLight;
  fire->m_bAutoStart = true;
  fire->sFXNamePrefix = flames ? flames : "";
  fire->sSmokeFXNamePrefix = smoke ? smoke : "";
  fire->sSparksFXNamePrefix = sparks ? sparks : "";
  fire->sSteamFXNamePrefix = steam ? steam : "";
  fire->CompleteCreation(false);
  vec3 lo, hi, centre, up, forward, left, scale(1.0f, 1.0f, 1.0f);
  auto* model = element >= 0 ? dynamic_cast<ModelObject*>(object) : nullptr;
  if (model && model->GetElementExtentsInWorld(element, lo, hi)) {
    const mtx43 world = model->GetElementWorldMatrix(element);
    centre = (lo + hi) * 0.5f;
    lo = lo - centre, hi = hi - centre;
    left = Unit(world.GetRow(0)), up = Unit(world.GetRow(1)), forward = Unit(world.GetRow(2));
  } else {
    object->GetMeshExtentsInWorld(lo, hi);
    centre = (lo + hi) * 0.5f;
    object->GetMeshExtentsLocal(lo, hi);
    const mtx43 world = object->GetWorldMatrix();
    scale = vec3(world.GetRow(0).Length(), world.GetRow(1).Length(), world.GetRow(2).Length());
    up = object->GetUpVector(), forward = object->GetForwardVector(), left = object->GetLeftVector();
  }
  lo = vec3(lo.x * scale.x, lo.y * scale.y, lo.z * scale.z);
  hi = vec3(hi.x * scale.x, hi.y * scale.y, hi.z * scale.z);
  fire->SetWorldPosition(centre);
  const char* elementName = model ? model->GetElementName(element) : nullptr;
  object->AttachChildAt(fire, elementName ? elementName : "", true);
  fire->SetAttachedObject(object);
  fire->InitObject(object);
  fire->SetupFromExtents(centre, up, forward, left, lo, hi);
  fire->ChooseBurningSound();
  fire->RestartBurningSound();
  fire->ActivateOnModule();
  return fire;
}

void FireEmitterCore::SetupFromExtents(const vec3& centre, const vec3& up, const vec3& forward, const vec3& left,
                                       const vec3& minimum, const vec3& maximum) {
  float hx = (maximum.x - minimum.x) * 0.5f, hy = (maximum.y - minimum.y) * 0.5f, hz = (maximum.z - minimum.z) * 0.5f;
  m_fFireRadius = std::sqrt(hx * hx + hy * hy + hz * hz) + 100.0f;
  // The fire's up axis runs along the object's thinnest side.
  if (hx < hy && hx < hz) {
    FromUpForwardPos(left, forward, centre);
    std::swap(hx, hy);
  } else if (hx > hy && hy < hz) {
    FromUpForwardPos(up, forward, centre);
  } else {
    FromUpForwardPos(-forward, up, centre);
    std::swap(hy, hz);
  }
  if (m_Running) StartBurningSound();
  m_HalfSize = vec3(Grown(hx), Grown(hy), Grown(hz));
  const float big = std::max({m_HalfSize.x, m_HalfSize.y, m_HalfSize.z});
  const float small = std::min({m_HalfSize.x, m_HalfSize.y, m_HalfSize.z});
  const float middle = m_HalfSize.x + m_HalfSize.y + m_HalfSize.z - big - small;
  m_FlameRateScale = std::min(std::max(big * middle / 2400.0f, small < 25.0f ? 0.1f : 1.5f), 4.0f);
  m_SmokeRateScale = std::min(m_FlameRateScale, 3.0f);
  m_FlameSizeScale = std::clamp(big * 0.0125f, 0.4f, 1.5f);
  m_SmokeSizeScale = std::min(m_FlameSizeScale, 1.0f);
  ApplyHalfSize();
}

void FireEmitterCore::ApplyHalfSize() {
  IFXManager& fx = engine::FXManager();
  const int flame = GetEffectInstance();
  for (int handle : {flame, m_Smoke.instance, m_Sparks.instance, m_Steam.instance}) {
    if (handle > 0) fx.SetAttachedScale(handle, m_HalfSize);
  }
  for (int handle : {flame, m_Sparks.instance, m_Steam.instance}) {
    if (handle > 0) fx.SetAttachedEmissionRate(handle, m_FlameRateScale);
  }
  if (m_Smoke.instance > 0) fx.SetAttachedEmissionRate(m_Smoke.instance, m_SmokeRateScale);
  for (int handle : {flame, m_Steam.instance}) {
    if (handle > 0) fx.SetAttachedSizes(handle, m_FlameSizeScale, m_FlameSizeScale);
  }
  if (m_Smoke.instance > 0) fx.SetAttachedSizes(m_Smoke.instance, m_SmokeSizeScale, m_SmokeSizeScale);
}

// The sound a fire of its size makes: a large flame, or the burning actors
// around it by their size.
void FireEmitterCore::ChooseBurningSound() {
  m_BurningSound = kSmallFire;
  if (m_FlameRateScale > 3.0f) {
    m_BurningSound = kBigFire;
    return;
  }
  ILevel* level = GetLevel();
  if (!level) return;
  const vec3 centre = GetWorldPosition();
  const vec3 box(kNeighbourBox, kNeighbourBox, kNeighbourBox);
  float sum = 0.0f;
  for (IGSObject* object : level->FindObjectsInExtents(&Actor::s_RTTI, centre - box, centre + box)) {
    auto* actor = dynamic_cast<Actor*>(object);
    if (!actor || actor == static_cast<IControlObject*>(GetAttachedObject()) || !actor->IsBurning()) continue;
    vec3 lo, hi;
    actor->GetMeshExtentsInWorld(lo, hi);
    const vec3 size = hi - lo;
    const float big = std::max({size.x, size.y, size.z});
    const float small = std::min({size.x, size.y, size.z});
    sum += big * (size.x + size.y + size.z - big - small);
  }
  if (sum > 100000.0f) {
    m_BurningSound = kBuildingFire;
  } else if (sum > 10000.0f) {
    m_BurningSound = kBigFire;
  }
}

// ---- how much it burns ----

void FireEmitterCore::SetIntensity(float x) {
  m_Intensity = x;
  float e, b, s, a;
  if (x > 0.8f) {
    e = 8.0f * (1.0f - x), b = 4.0f * (1.0f - x), s = 4.0f * (1.0f - x), a = x;
  } else if (x < 0.2f) {
    e = 7.5f * x - 0.5f, b = std::max(4.0f * x, 0.8f), s = x + 0.8f, a = x;
  } else {
    e = std::min(10.0f * (1.0f - x), 1.0f), b = 0.8f + (0.8f - x) / 3.0f, s = b, a = 2.0f * x;
  }
  a = std::clamp(a, 0.7f, 1.0f);
  e = std::clamp(e, 0.0f, 1.3f);
  const float f = m_FlameAlphaMultiplier * (e < 0.9f ? e / 0.9f : 1.0f);
  const float halved = m_Smouldering ? 0.5f : 1.0f;
  const float doubled = m_Smouldering ? 2.0f : 1.0f;
  IFXManager& fx = engine::FXManager();
  if (const int flame = GetEffectInstance(); flame > 0) {
    fx.SetAttachedSizes(flame, a * m_FlameSizeScale * halved, a * m_FlameSizeScale * halved);
    fx.SetAttachedEmissionRate(flame, e * m_FlameRateScale * halved);
    fx.SetAttachedValue(flame, "alpha", f);
  }
  if (m_Smoke.instance > 0) {
    fx.SetAttachedEmissionRate(m_Smoke.instance, b * m_SmokeRateScale * doubled);
    if (!m_Smouldering) fx.SetAttachedValue(m_Smoke.instance, "alpha", std::max(m_SmokeAlphaMultiplier * f, 0.2f));
  }
  if (m_Sparks.instance > 0) {
    fx.SetAttachedEmissionRate(m_Sparks.instance, 0.04f * m_FlameRateScale);
    if (!m_Smouldering) fx.SetAttachedValue(m_Sparks.instance, "alpha", f);
  }
  if (m_Steam.instance > 0) fx.SetAttachedEmissionRate(m_Steam.instance, s * m_FlameRateScale * doubled);
}

// ---- lighting and putting out ----

void FireEmitterCore::EnsureInstance(SPart& part, bool switchOn) {
  IFXManager& fx = engine::FXManager();
  if (part.instance <= 0 && part.emitter > 0 && part.particle > 0) {
    part.instance = fx.CreateAttached(GetID(), part.emitter, part.particle);
  }
  if (part.instance > 0 && switchOn) fx.EnableAttached(part.instance, true);
}

void FireEmitterCore::Start() {
  if (m_Running) return;
  FXEmitter::Start();
  EnsureInstance(m_Smoke, true);
  EnsureInstance(m_Sparks, true);
  ApplyHalfSize();
  DisableCallMethod(&g_FireUpdateBurningMethod);
  CallMethodEveryMinMax(&g_FireUpdateBurningMethod, kTickMin, kTickMax, RandomFloat(0.5f));
  UpdateDynLightMan();
  StartBurningSound();
}

void FireEmitterCore::Stop() {
  if (!m_Running) return;
  FXEmitter::Stop();
  IFXManager& fx = engine::FXManager();
  for (SPart* part : {&m_Smoke, &m_Sparks}) {
    if (part->instance <= 0) continue;
    if (m_bForceDeleteOnStop) {
      fx.ReleaseAttached(part->instance);
      part->instance = 0;
    } else {
      fx.EnableAttached(part->instance, false);
    }
  }
  StopBurningSound();
  DisableCallMethod(&g_FireUpdateBurningMethod);
  DisableCallMethod(&g_FireUpdateDynLightManMethod);
  if (DynamicLightFireMan* lights = FireLightsOf(*this)) lights->RemoveFire(this);
}

// The level's fire lights pick which fires light up and which may sound;
// until a level has them, the fire asks again.
void FireEmitterCore::UpdateDynLightMan() {
  if (DynamicLightFireMan* lights = FireLightsOf(*this)) {
    lights->AddFire(this);
    return;
  }
  CallMethodIn(&g_FireUpdateDynLightManMethod, kLightRetry);
}

// ---- the heat tick ----

void FireEmitterCore::ExpandBounds(vec3& minimum, vec3& maximum, const vec3& point) const {
  minimum = vec3(std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z));
  maximum = vec3(std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z));
}

void FireEmitterCore::UpdateBurning() {
  ILevel* level = GetLevel();
  if (!m_Running || !(m_fFireForce > 0.0f) || !level) return;
  const vec3 p = GetWorldPosition();
  const vec3 reach(m_fFireRadius, m_fFireRadius, m_fFireRadius);
  Actor* burning = GetBurningActor();
  bool burningHeated = false;
  for (IGSObject* object : level->FindObjectsInExtents(&Actor::s_RTTI, p - reach, p + reach)) {
    auto* actor = dynamic_cast<Actor*>(object);
    if (!actor) continue;
    vec3 lo, hi;
    actor->GetMeshExtentsInWorld(lo, hi);
    const float d = ((lo + hi) * 0.5f - p).Length();
    actor->GetMeshExtentsLocal(lo, hi);
    const float h = (hi - lo).Length() * 0.5f;
    float share = 1.0f;
    bool direct = true;
    if (bMaxDamageInAllRadius) {
      share = 1.0f;
    } else if (d <= m_fFireRadius) {
      const float full = m_fFireRadius - kFullHeatMargin;
      share = d <= full ? 1.0f : 1.0f - (d - full) / kFalloffSpan;
    } else {
      direct = false;
      share = actor->GetBurnRemaining() > 0.0f && h + m_fFireRadius > d ? kStrayHeat : 0.0f;
    }
    if (!(share * m_fFireForce > 0.0f)) continue;
    ApplyFireDamage(actor, share * m_fFireForce, p, direct);
    burningHeated = burningHeated || actor == burning;
  }
  if (burning && !burningHeated) ApplyFireDamage(burning, m_fFireForce, p, true);
}

void FireEmitterCore::ApplyFireDamage(Actor* actor, float amount, const vec3& position, bool direct) {
  (void)position;
  if (actor) actor->Heat(amount, 0, direct, this);
}

void FireEmitterCore::Sizzle() {
  if (!m_Running) return;
  EnsureInstance(m_Steam, false);
  // Another level's clock may stand behind the last sizzle: only the same
  // instant is kept quiet.
  const float now = static_cast<float>(GetTime());
  if (now == g_LastSizzleTime) return;
  g_LastSizzleTime = now;
  if (!m_sSteamSound.empty()) PlaySound3D(m_sSteamSound.c_str(), GetWorldPosition(), -1.0f, 1.0f, 0.0f, 1.0f, 0);
}

// ---- the burning sound ----

// A level without fire lights lets every fire be heard.
void FireEmitterCore::StartBurningSound() {
  StopBurningSound();
  if (!m_SoundDeferred) {
    DynamicLightFireMan* lights = FireLightsOf(*this);
    if (lights && !lights->MayPlaySound(this)) return;
  }
  if (m_BurningSound.empty()) return;
  m_SoundHandle = AttachSound(m_BurningSound.c_str(), false, std::clamp(m_fSoundVol, 0.0f, 1.0f), m_fSoundMin,
                              vec3(), 1.0f, 0);
}

void FireEmitterCore::StopBurningSound() {
  if (!m_SoundHandle) return;
  if (!m_SoundDeferred) {
    if (DynamicLightFireMan* lights = FireLightsOf(*this)) lights->SoundStopped(this);
  }
  DetachSound(m_SoundHandle);
  m_SoundHandle = 0;
}

void FireEmitterCore::RestartBurningSound() {
  if (!m_Running) return;
  StopBurningSound();
  StartBurningSound();
}

void FireEmitterCore::StartSoundAfterSGUpdate() {
  StartBurningSound();
  m_SoundDeferred = false;
}

// ---- effect definitions ----

void FireEmitterCore::LoadEffectDefs() {
  FXEmitter::LoadEffectDefs();
  const std::pair<SPart*, const qrv::string*> parts[] = {
      {&m_Smoke, &sSmokeFXNamePrefix}, {&m_Sparks, &sSparksFXNamePrefix}, {&m_Steam, &sSteamFXNamePrefix}};
  for (const auto& [part, prefix] : parts) {
    if (prefix->empty() || part->emitter || part->particle) continue;
    part->emitter = LoadEffectDefOf(this, GetEmiterFxName(prefix->c_str()), FXDefEntry::kEmitter);
    part->particle = LoadEffectDefOf(this, GetParticleFxName(prefix->c_str()), FXDefEntry::kParticle);
  }
}

void FireEmitterCore::ReleaseEffectDefs() {
  FXEmitter::ReleaseEffectDefs();
  for (SPart* part : {&m_Smoke, &m_Sparks, &m_Steam}) {
    ReleaseEffectDefOf(part->emitter, FXDefEntry::kEmitter);
    ReleaseEffectDefOf(part->particle, FXDefEntry::kParticle);
  }
}

void FireEmitterCore::DeleteEffectInstance() {
  FXEmitter::DeleteEffectInstance();
  for (SPart* part : {&m_Smoke, &m_Sparks, &m_Steam}) {
    if (part->instance > 0) engine::FXManager().ReleaseAttached(part->instance);
    part->instance = 0;
  }
}

// ---- life ----

void FireEmitterCore::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  LoadEffectDefs();
  if (m_bAutoStart) Start();
}

void FireEmitterCore::OnDestroy() {
  DetachFromParent();
  StopBurningSound();
  // A fire deleted while lit leaves its group too.
  if (DynamicLightFireMan* lights = m_Running ? FireLightsOf(*this) : nullptr) lights->RemoveFire(this);
  DeleteEffectInstance();
  ReleaseEffectDefs();
}

void FireEmitterCore::OnDeactivateOnModule() {
  StopBurningSound();
  Stop();
}

void FireEmitterCore::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  FXEmitter::GetResourcesUsed(resources);
  for (const char* sound : {kSmallFire, kBigFire, kBuildingFire}) resources.push_back(qrv::string(sound));
  // The steam sound is named with its extension (as its default is); one
  // named without gets it.
  std::string steam = m_sSteamSound.c_str();
  if (steam.empty()) return;
  const bool hasWav = steam.size() >= 4 && steam.compare(steam.size() - 4, 4, ".wav") == 0;
  resources.push_back(qrv::string((hasWav ? steam : steam + ".wav").c_str()));
}

// ---- save ----

void FireEmitterCore::Save(ISaveFile* file) {
  FXEmitter::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  out->WriteString(m_BurningSound.c_str());
  out->WriteBool(m_SoundHandle != 0);
  out->WriteFloat(m_fFireForce);
  out->WriteFloat(m_fFireRadius);
  out->WriteString(sSmokeFXNamePrefix.c_str());
  out->WriteString(sSparksFXNamePrefix.c_str());
  out->WriteString(sSteamFXNamePrefix.c_str());
  out->WriteBool(m_DerivedFlag);
  out->WriteFloat(m_FlameRateScale);
  out->WriteFloat(m_FlameSizeScale);
  out->WriteFloat(m_Intensity);
  out->WriteVec3(m_HalfSize);
  out->WriteBool(m_Running);
  m_SavedLeft = GetLeftVector(), m_SavedUp = GetUpVector(), m_SavedForward = GetForwardVector();
  m_SavedPosition = GetWorldPosition();
  for (const vec3& v : {m_SavedLeft, m_SavedUp, m_SavedForward, m_SavedPosition}) out->WriteVec3(v);
  out->WriteObjectRef(GetAttachedObject());
  out->WriteBool(m_CreatesLight);
  out->WriteObjectRef(GetBurningActor());
  out->WriteFloat(m_FlameAlphaMultiplier);
  out->WriteFloat(m_SmokeAlphaMultiplier);
}

void FireEmitterCore::Load(ISaveFile* file) {
  FXEmitter::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  m_BurningSound = qrv::string(in->ReadString().c_str());
  m_SoundWasPlaying = in->ReadBool();
  m_fFireForce = in->ReadFloat();
  m_fFireRadius = in->ReadFloat();
  sSmokeFXNamePrefix = qrv::string(in->ReadString().c_str());
  sSparksFXNamePrefix = qrv::string(in->ReadString().c_str());
  sSteamFXNamePrefix = qrv::string(in->ReadString().c_str());
  m_DerivedFlag = in->ReadBool();
  m_FlameRateScale = in->ReadFloat();
  m_FlameSizeScale = in->ReadFloat();
  m_Intensity = in->ReadFloat();
  m_HalfSize = in->ReadVec3();
  m_Running = in->ReadBool();
  m_SavedLeft = in->ReadVec3(), m_SavedUp = in->ReadVec3(), m_SavedForward = in->ReadVec3();
  m_SavedPosition = in->ReadVec3();
  m_AttachedObject.Set(dynamic_cast<ControlObject*>(in->ReadObjectRef()));
  m_CreatesLight = in->ReadBool();
  m_BurningActor.Set(dynamic_cast<Actor*>(in->ReadObjectRef()));
  m_FlameAlphaMultiplier = in->ReadFloat();
  m_SmokeAlphaMultiplier = in->ReadFloat();
}

void FireEmitterCore::PostLoad() {
  m_SoundDeferred = true;
  FXEmitter::PostLoad();
  FromUpForwardPos(m_SavedUp, m_SavedForward, m_SavedPosition);
  StopBurningSound();
  if (m_SoundWasPlaying) {
    CallMethodIn(&g_FireStartSoundAfterSGUpdateMethod, RandomFloat(GetWaveDuration(m_BurningSound.c_str()) * 0.5f));
  } else {
    m_SoundDeferred = false;
  }
  g_LastSizzleTime = -1.0f;
  // The fire lights keep no save: a lit fire joins them again.
  DisableCallMethod(&g_FireUpdateDynLightManMethod);
  if (m_Running) UpdateDynLightMan();
  SetIntensity(m_Intensity);
  if (m_HalfSize.x != 0.0f || m_HalfSize.y != 0.0f || m_HalfSize.z != 0.0f) ApplyHalfSize();
}
