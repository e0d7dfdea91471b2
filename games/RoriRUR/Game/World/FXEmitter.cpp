/*
 * Plays one placed effect: an attached emitter and particle pair, a sequence or a flare, chosen by
 * two flags of which the sequence flag wins. LoadEffectDefs turns the name prefix into definition
 * handles, Start makes or re-enables an instance from them, and Stop disables or deletes it.
 * m_Running holds the wanted state and does not prove that an instance exists, so m_Instance is
 * tested separately. Instances are deleted before the definitions they were made from.
 */
#include "games/RoriRUR/Game/World/FXEmitter.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<FXEmitter> FXEmitter::s_RTTI("FXEmitter", FXEmitter::kClassId, &FXEmitter::RegisterFields,
                                             &EditorRenderableObject::s_RTTI);

namespace {

void Flag(RTTIFields<FXEmitter>& fields, bool FXEmitter::*member, const char* name, const char* descriptor) {
  fields.Value<CRTTIFieldBool>(member, name, descriptor).Compress<bool>(4, false, true, 2, "bool");
}

// Flares are effect templates of their own, outside the level's definitions.
void ReleaseTemplate(int& handle) {
  if (handle > 0) engine::FXManager().ReleaseTemplate(handle);
  handle = 0;
}

}  // namespace

void FXEmitter::RegisterFields() {
  RTTIFields<FXEmitter> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.String<qrv::string, &FXEmitter::sFXNamePrefix>(
      "sFXNamePrefix",
      "f:EDIT;e:EDIT;c:FXEmitter;d:Prefix of emitter and particle or sequence or flare definition (*_emitter.fx, "
      "*_particle.fx, *_sequence.fx, *_flare.fx);");
  Flag(fields, &FXEmitter::m_bAutoStart, "m_bAutoStart",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true, emitter starts upon creation;");
  Flag(fields, &FXEmitter::m_bForceDeleteOnStop, "m_bForceDeleteOnStop",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be deleted when it's stopped;");
  Flag(fields, &FXEmitter::m_bSequence, "m_bSequence",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be created as sequence;");
  Flag(fields, &FXEmitter::m_bFlare, "m_bFlare", "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx will be created as flare;");
  Flag(fields, &FXEmitter::m_IsContinuous, "m_IsContinuous",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If false fx is recreated each time it is started ;");
  Flag(fields, &FXEmitter::m_OverrideLevelImportanceThreshold, "m_OverrideLevelImportanceThreshold",
       "f:EDIT;e:CHECKBOX;c:FXEmitter;d:If true fx uses its own area threshold value ;");
  fields.Value<CRTTIFieldFloat>(&FXEmitter::m_ImportanceThreshold, "m_ImportanceThreshold",
                                "f:EDIT;e:EDIT;c:FXEmitter;d:Customised area threshold (fraction of screen area) used "
                                "when optimising physics (0.0 - no distance optimization) ;")
      .Compress<float>(5, 0.0f, 1.0f, 0, "float");
  Flag(fields, &FXEmitter::bTest, "bTest", "f:EDIT;e:CHECKBOX;c:TEST;");
}

void FXEmitter::UpdateEditorTest() {
  if (bTest != m_LastTest) {
    // The prefix or kind may have been edited since the last test, so the old instance and
    // definitions are dropped before LoadEffectDefs, which would keep handles it already has.
    DeleteEffectInstance();
    ReleaseEffectDefs();
    if (bTest) {
      m_Running = false;
      LoadEffectDefs();
      Start();
      ApplyImportanceThreshold();
    } else {
      m_Running = true;
    }
  }
  m_LastTest = bTest;
}

// Without its own threshold the instance keeps the level's, which the
// stand-in's effect manager does not keep apart.
void FXEmitter::ApplyImportanceThreshold() {
  // The threshold belongs to an instance, so UpdateEditorTest calls this after Start has had the
  // chance to make one.
  if (m_bSequence || m_bFlare || m_Instance <= 0) return;
  if (m_OverrideLevelImportanceThreshold) engine::FXManager().SetAttachedImportance(m_Instance, m_ImportanceThreshold);
}

// Handles already loaded are kept, so after a change of prefix or kind ReleaseEffectDefs must run
// first. With the prefix "fire", a flare loads fire_flare.fx. An empty prefix loads nothing.
void FXEmitter::LoadEffectDefs() {
  if (sFXNamePrefix.empty()) return;
  const std::string prefix = sFXNamePrefix.c_str();
  if (m_bSequence) {
    if (!m_SequenceDef) m_SequenceDef = LoadEffectDefOf(this, GetSequenceFxName(prefix), FXDefEntry::kSequence);
    return;
  }
  if (m_bFlare) {
    if (!m_FlareDef) m_FlareDef = engine::FXManager().LoadTemplate((prefix + "_flare.fx").c_str());
    return;
  }
  // One handle is enough to count as loaded, so a pair with one missing file is not tried again
  // until it is released. Start needs both before it makes an instance.
  if (m_EmitterDef || m_ParticleDef) return;
  m_EmitterDef = LoadEffectDefOf(this, GetEmiterFxName(prefix), FXDefEntry::kEmitter);
  m_ParticleDef = LoadEffectDefOf(this, GetParticleFxName(prefix), FXDefEntry::kParticle);
}

// Goes through all four handles whatever the flags say now, because the editor or a loaded save
// may have changed the kind since they were taken.
void FXEmitter::ReleaseEffectDefs() {
  ReleaseEffectDefOf(m_SequenceDef, FXDefEntry::kSequence);
  ReleaseTemplate(m_FlareDef);
  ReleaseEffectDefOf(m_EmitterDef, FXDefEntry::kEmitter);
  ReleaseEffectDefOf(m_ParticleDef, FXDefEntry::kParticle);
}

void FXEmitter::DeleteEffectInstance() {
  if (m_Instance > 0) engine::FXManager().ReleaseAttached(m_Instance);
  m_Instance = 0;
}

void FXEmitter::Start() {
  // A continuous effect reuses the instance that Stop left disabled; any other drops the old one
  // and gets a new one below.
  if (!m_IsContinuous) DeleteEffectInstance();
  IFXManager& fx = engine::FXManager();
  if (m_Instance <= 0) {
    if (m_bSequence) {
      m_Instance = fx.CreateSequence(m_SequenceDef, GetID(), nullptr);
    } else if (m_bFlare) {
      m_Instance = fx.CreateSequence(m_FlareDef, GetID(), nullptr);
    } else if (m_EmitterDef > 0 && m_ParticleDef > 0) {
      m_Instance = fx.CreateAttached(GetID(), m_EmitterDef, m_ParticleDef);
    }
  }
  if (m_Instance > 0) fx.EnableAttached(m_Instance, true);
  // Set even when no instance was made, for example with one definition of the pair missing;
  // SaveChunkBody therefore checks the instance as well.
  m_Running = true;
}

void FXEmitter::Stop() {
  if (m_Instance > 0) {
    if (m_bForceDeleteOnStop) {
      DeleteEffectInstance();
    } else {
      engine::FXManager().EnableAttached(m_Instance, false);
    }
  }
  m_Running = false;
}

void FXEmitter::Toggle() {
  if (m_Running) {
    Stop();
  } else {
    Start();
  }
}

void FXEmitter::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  const std::string prefix = sFXNamePrefix.c_str();
  if (IsSequenceKind()) {
    resources.push_back(qrv::string((prefix + "_sequence.fx").c_str()));
  } else if (IsFlareKind()) {
    resources.push_back(qrv::string((prefix + "_flare.fx").c_str()));
  } else {
    resources.push_back(qrv::string((prefix + "_emiter.fx").c_str()));
    resources.push_back(qrv::string((prefix + "_particle.fx").c_str()));
  }
}

void FXEmitter::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  LoadEffectDefs();
  if (m_bAutoStart) Start();
  m_LastTest = bTest;
}

void FXEmitter::OnDestroy() {
  DeleteEffectInstance();
  ReleaseEffectDefs();
}

void FXEmitter::OnCreateEditor() {
  m_LastTest = bTest;
  UpdateEditorTest();
}

void FXEmitter::OnUpdateEditorAttributes() {
  EditorRenderableObject::OnUpdateEditorAttributes();
  UpdateEditorTest();
  // Runs even when bTest did not change, so that an edited threshold reaches an instance already
  // playing.
  ApplyImportanceThreshold();
}

void FXEmitter::Save(ISaveFile* file) {
  ControlObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  SaveChunkBody(chunk.GetChunk());
}

void FXEmitter::SaveChunkBody(ISGChunk* out) {
  // An instance the effect manager no longer finds is saved as not running, even while m_Running
  // is true. The order of these five fields is the save format and must match LoadChunkBody.
  out->WriteBool(m_Running && m_Instance > 0 && engine::FXManager().FindAttached(m_Instance) != nullptr);
  out->WriteBool(m_bSequence);
  out->WriteString(sFXNamePrefix.c_str());
  out->WriteBool(m_IsContinuous);
  out->WriteBool(m_bFlare);
}

void FXEmitter::Load(ISaveFile* file) {
  ControlObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the emitter's own fields as they were. The values read do not
  // touch the effect until PostLoad rebuilds it.
  if (chunk.GetID() != kSaveChunkId) return;
  LoadChunkBody(chunk.GetChunk());
}

void FXEmitter::LoadChunkBody(ISGChunk* in) {
  m_Running = in->ReadBool();
  m_bSequence = in->ReadBool();
  sFXNamePrefix = qrv::string(in->ReadString().c_str());
  m_IsContinuous = in->ReadBool();
  m_bFlare = in->ReadBool();
}

// The effect goes on after a load; one that is made anew at every start
// waits for its next start.
void FXEmitter::PostLoad() {
  // OnCreate may already have started an effect from a prefix and kind that the save has since
  // replaced. With auto start on and a saved state of stopped, the instance is deleted here and
  // Stop leaves m_Running false.
  DeleteEffectInstance();
  ReleaseEffectDefs();
  LoadEffectDefs();
  if (!m_IsContinuous) {
    m_Running = false;
    return;
  }
  if (m_Running) {
    Start();
  } else {
    Stop();
  }
}
