/*
 * Runs a fire effect and its smoke on an object that is not itself rendered, using four definition
 * files that share a prefix. Definitions are loaded into ids first, and starting creates the
 * attached effects from those ids; a zero id or handle means nothing is held. Teardown goes the
 * other way, effects before definitions. The started flag carries the state through scripts,
 * saving and loading, and the editor's test switch rebuilds everything when it changes.
 */
#include "games/RoriRUR/Game/World/Ambience/FXEmitterFireSmoke.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Ambience/BeingShaker.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<FXEmitterFireSmoke> FXEmitterFireSmoke::s_RTTI("FXEmitterFireSmoke", FXEmitterFireSmoke::kClassId,
                                                               &FXEmitterFireSmoke::RegisterFields,
                                                               &ModelObject::s_RTTI);

namespace {

constexpr uint32_t kFireHiddenFlags = 0x29;
constexpr const char* kFireEmitterFile = "Fire_emiter.fx";
constexpr const char* kFireParticleFile = "Fire_particle.fx";
constexpr const char* kSmokeEmitterFile = "Smoke_emiter.fx";
constexpr const char* kSmokeParticleFile = "Smoke_particle.fx";

void FireSmokeFlag(RTTIFields<FXEmitterFireSmoke>& fields, bool FXEmitterFireSmoke::*member, const char* name,
          const char* descriptor) {
  fields.Value<CRTTIFieldBool>(member, name, descriptor).Compress<bool>(4, false, true, 2, "bool");
}

// Zeroing the caller's handle makes a second call harmless and lets a later start create a new
// effect.
void DeleteFireSmokeEffect(int& effect) {
  if (effect > 0) engine::FXManager().ReleaseAttached(effect);
  effect = 0;
}

}  // namespace

void FXEmitterFireSmoke::RegisterFields() {
  RTTIFields<FXEmitterFireSmoke> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.String<qrv::string, &FXEmitterFireSmoke::sFXNamePrefix>(
      "sFXNamePrefix",
      "f:EDIT;e:EDIT;c:FXEmitter;d:Prefix of emitter and particle definition (*Fire_emitter.fx, *Fire_particle.fx, "
      "*Smoke_emitter.fx, *Smoke_particle.fx);");
  FireSmokeFlag(fields, &FXEmitterFireSmoke::m_bAutoStart, "m_bAutoStart",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true, emitter starts upon creation;");
  FireSmokeFlag(fields, &FXEmitterFireSmoke::m_bForceDeleteOnStop, "m_bForceDeleteOnStop",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be deleted when it's stopped;");
  fields.String<qrv::string, &FXEmitterFireSmoke::sFXSound>(
      "sFXSound", "f:EDIT;e:EDIT;c:FXEmitter;d:Sound to be played when fx is started;");
  fields.Value<CRTTIFieldFloat>(&FXEmitterFireSmoke::fSoundMin, "fSoundMin",
                                "f:EDIT;e:EDIT;c:FXEmitter;d:Distance of fx sound attenuation.;");
  fields.Value<CRTTIFieldFloat>(&FXEmitterFireSmoke::fSoundVol, "fSoundVol",
                                "f:EDIT;e:EDIT;c:FXEmitter;d:Volume of fx sound;");
  FireSmokeFlag(fields, &FXEmitterFireSmoke::bTest, "bTest", "f:EDIT;e:CHECKBOX;c:TEST;");
  FireSmokeFlag(fields, &FXEmitterFireSmoke::bQuakeOnStart, "bQuakeOnStart", "f:EDIT;e:CHECKBOX;c:TEST;");
}

// The prefix is joined to each ending with no separator, so "Camp" asks for "CampFire_emiter.fx".
// Ids are overwritten without a release, so any that are held must go through UnloadDefinitions
// first. An empty prefix leaves them as they are.
void FXEmitterFireSmoke::LoadDefinitions() {
  if (sFXNamePrefix.empty()) return;
  const std::string prefix = sFXNamePrefix.c_str();
  m_FireEmitter = LoadEffectDefOf(this, prefix + kFireEmitterFile, FXDefEntry::kEmitter);
  m_FireParticle = LoadEffectDefOf(this, prefix + kFireParticleFile, FXDefEntry::kParticle);
  m_SmokeEmitter = LoadEffectDefOf(this, prefix + kSmokeEmitterFile, FXDefEntry::kEmitter);
  m_SmokeParticle = LoadEffectDefOf(this, prefix + kSmokeParticleFile, FXDefEntry::kParticle);
}

// Each id goes back under the kind it was loaded as. Zeroing it keeps StartEffect from building on
// a released definition.
void FXEmitterFireSmoke::UnloadDefinitions() {
  for (int* emitter : {&m_FireEmitter, &m_SmokeEmitter}) {
    if (*emitter > 0) ReleaseEffectDefOf(*emitter, FXDefEntry::kEmitter);
    *emitter = 0;
  }
  for (int* particle : {&m_FireParticle, &m_SmokeParticle}) {
    if (*particle > 0) ReleaseEffectDefOf(*particle, FXDefEntry::kParticle);
    *particle = 0;
  }
}

void FXEmitterFireSmoke::DestroyEffects() {
  DeleteFireSmokeEffect(m_FireEffect);
  DeleteFireSmokeEffect(m_SmokeEffect);
}

void FXEmitterFireSmoke::Quake() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // A level of another class, a missing player or one that cannot be shaken all give null here,
  // and the jolt is skipped.
  auto* shaker = module ? dynamic_cast<IBeingShaker*>(module->GetPlayer()) : nullptr;
  if (!shaker) return;
  shaker->StopShake();
  shaker->Shake(kQuakeAmount, kQuakeSeconds);
}

// Creates an effect only when none is held and both ids are valid. A held one is just switched on
// again, so a fire stopped without forced deletion resumes on the same handle.
void FXEmitterFireSmoke::StartEffect(int& effect, int emitter, int particle) {
  IFXManager& fx = engine::FXManager();
  if (effect <= 0 && emitter > 0 && particle > 0) effect = fx.CreateAttached(GetID(), emitter, particle);
  if (effect > 0) fx.EnableAttached(effect, true);
}

// On a running fire this creates no second effect, but the sound and the optional jolt are
// repeated. The started flag is set even when no effect could be created.
void FXEmitterFireSmoke::Start() {
  StartEffect(m_FireEffect, m_FireEmitter, m_FireParticle);
  StartEffect(m_SmokeEffect, m_SmokeEmitter, m_SmokeParticle);
  if (!sFXSound.empty()) m_LastSound = PlaySound3DAt(sFXSound.c_str(), false, fSoundVol, fSoundMin, vec3(), 1.0f);
  if (bQuakeOnStart) Quake();
  m_Started = true;
  ++m_Starts;
}

void FXEmitterFireSmoke::Stop() {
  for (int* effect : {&m_FireEffect, &m_SmokeEffect}) {
    if (*effect <= 0) continue;
    // Deletion drops the handle, so the next start creates a new effect; disabling keeps it for
    // reuse.
    if (m_bForceDeleteOnStop) {
      DeleteFireSmokeEffect(*effect);
    } else {
      engine::FXManager().EnableAttached(*effect, false);
    }
  }
  m_Started = false;
}

void FXEmitterFireSmoke::Toggle() {
  if (m_Started) {
    Stop();
  } else {
    Start();
  }
}

// Acts only when the switch changes, so editing other attributes rebuilds nothing. Switching on
// unloads before it loads, which lets an edited prefix take hold.
void FXEmitterFireSmoke::UpdateTest() {
  if (bTest && !m_LastTest) {
    m_Started = false;
    DestroyEffects();
    UnloadDefinitions();
    LoadDefinitions();
    Start();
  } else if (!bTest && m_LastTest) {
    m_Started = true;
    DestroyEffects();
    UnloadDefinitions();
  }
  m_LastTest = bTest;
}

void FXEmitterFireSmoke::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(kModelControlFlag);
  SetGSOFlags(kGSOFlagLevelLoad);
  // Definitions must come before the automatic start, which needs their ids.
  LoadDefinitions();
  if (m_bAutoStart) Start();
  m_LastTest = bTest;
  EnableRendering(false);
  ClearFlag(kFireHiddenFlags);
}

void FXEmitterFireSmoke::OnDestroy() {
  DestroyEffects();
  UnloadDefinitions();
  ModelObject::OnDestroy();
}

void FXEmitterFireSmoke::OnCreateEditor() {
  EnableHierarchySerialization(false);
  m_LastTest = bTest;
  UpdateTest();
}

void FXEmitterFireSmoke::OnUpdateEditorAttributes() {
  ModelObject::OnUpdateEditorAttributes();
  UpdateTest();
}

void FXEmitterFireSmoke::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // A fire the engine let die is saved as out, whatever the switch says.
  out->WriteBool(m_Started && m_FireEffect >= 1 && engine::FXManager().FindAttached(m_FireEffect) != nullptr);
  // Load reads in this same order: base data, flag, prefix.
  out->WriteString(sFXNamePrefix.c_str());
}

// A chunk with another id leaves the object unchanged. The prefix read here takes effect only in
// PostLoad.
void FXEmitterFireSmoke::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Started = in->ReadBool();
  sFXNamePrefix = qrv::string(in->ReadString().c_str());
}

// The toggle from the opposite state leaves the fire as it was saved.
void FXEmitterFireSmoke::PostLoad() {
  ModelObject::PostLoad();
  // Creation may already have started a fire under the earlier prefix, so that is cleared before
  // the restored one is loaded.
  DestroyEffects();
  UnloadDefinitions();
  LoadDefinitions();
  // A saved true turns false here, so Toggle calls Start, which sets it true again and repeats the
  // sound and jolt. A saved false turns true, and Stop, finding no handles, just clears it.
  m_Started = !m_Started;
  Toggle();
}

void FXEmitterFireSmoke::DescribeState(std::string& out) {
  const IFXManager& fx = engine::FXManager();
  // A handle the manager no longer knows gives null and is reported as "none", like no effect at
  // all.
  const auto* fire = m_FireEffect > 0 ? fx.FindAttached(m_FireEffect) : nullptr;
  const auto* smoke = m_SmokeEffect > 0 ? fx.FindAttached(m_SmokeEffect) : nullptr;
  char text[160];
  std::snprintf(text, sizeof(text), "prefix=%s started=%d starts=%d fire=%s smoke=%s", sFXNamePrefix.empty() ? "none" : sFXNamePrefix.c_str(),
                m_Started ? 1 : 0, m_Starts, fire ? (fire->enabled ? "on" : "off") : "none",
                smoke ? (smoke->enabled ? "on" : "off") : "none");
  out += text;
}
