/*
 * Keeps a looping buzz and an attached particle effect on a model object from the end of its
 * creation until it is destroyed. Both are held as handles, and the start methods skip what is
 * already running, so a restart has to stop first, as PostLoad does. The effect needs two
 * definitions, built from one base name, before an instance can be made from them. This class
 * writes no handle to a save, so sound and effect are made anew after a load.
 */
#include "games/RoriRUR/Game/World/Ambience/HorseShit.h"

#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/media/fx_manager.h"

CRTTIGameScript<HorseShit> HorseShit::s_RTTI("HorseShit", HorseShit::kClassId, &HorseShit::RegisterFields,
                                             &ModelObject::s_RTTI);

namespace {

constexpr uint32_t kFliesNoUpdateFlag = 32;

// The suffix is part of the file name as spelled: "Flies" gives Flies_emiter.fx.
std::string FliesEmitterFile(const qrv::string& base) { return std::string(base.c_str()) + "_emiter.fx"; }
std::string FliesParticleFile(const qrv::string& base) { return std::string(base.c_str()) + "_particle.fx"; }

}  // namespace

void HorseShit::RegisterFields() {
  RTTIFields<HorseShit> fields(s_RTTI);
  fields.String<qrv::string, &HorseShit::sFX>("sFX", "f:EDIT;e:EDIT;");
}

void HorseShit::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(kModelControlFlag);
  ActivateOnModule();
  ClearFlag(kFliesNoUpdateFlag);
}

void HorseShit::OnPostCreate() {
  ModelObject::OnPostCreate();
  StartSound();
  StartFX();
}

void HorseShit::OnDestroy() {
  StopFX();
  StopSound();
  ModelObject::OnDestroy();
}

void HorseShit::StartFX() {
  if (sFX.empty()) return;
  if (m_Emitter <= 0) m_Emitter = LoadEffectDefOf(this, FliesEmitterFile(sFX), FXDefEntry::kEmitter);
  if (m_Particle <= 0) m_Particle = LoadEffectDefOf(this, FliesParticleFile(sFX), FXDefEntry::kParticle);
  if (m_Instance > 0) return;
  IFXManager& fx = engine::FXManager();
  m_Instance = fx.CreateAttached(GetID(), m_Emitter, m_Particle);
  // World up is turned into local space, so the effect starts upright even on a tilted heap.
  if (m_Instance > 0) fx.PlaceAttached(m_Instance, vec3(), vec3(0.0f, 0.0f, 1.0f), VectorWorldToLocal(vec3(0, 1, 0)));
}

void HorseShit::StopFX() {
  // The instance goes before the two definitions it was made from.
  if (m_Instance > 0) engine::FXManager().ReleaseAttached(m_Instance);
  m_Instance = 0;
  ReleaseEffectDefOf(m_Emitter, FXDefEntry::kEmitter);
  ReleaseEffectDefOf(m_Particle, FXDefEntry::kParticle);
}

void HorseShit::StartSound() {
  // Only -1 counts as not started, which is why StopSound resets to -1 and not to 0.
  if (m_Sound != -1) return;
  m_Sound = AttachSoundLooping(kBuzzSound, true, kSoundVolume, kSoundRange, vec3(), 1.0f, 0);
}

void HorseShit::StopSound() {
  if (m_Sound > 0) DetachSound(m_Sound);
  m_Sound = -1;
}

void HorseShit::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
}

void HorseShit::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the object keeps the state it had.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
}

// Whatever the load left, the flies start over once: never a second swarm.
void HorseShit::PostLoad() {
  ModelObject::PostLoad();
  StopFX();
  StopSound();
  StartFX();
  StartSound();
}

void HorseShit::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  if (sFX.empty()) return;
  resources.push_back(qrv::string(FliesEmitterFile(sFX).c_str()));
  resources.push_back(qrv::string(FliesParticleFile(sFX).c_str()));
}

void HorseShit::DescribeState(std::string& out) {
  char text[128];
  // The text is cut at 127 characters, so a long sFX can push out the flags behind it.
  std::snprintf(text, sizeof(text), "fx=%s flies=%s buzz=%s", sFX.empty() ? "none" : sFX.c_str(),
                m_Instance > 0 ? "on" : "off", m_Sound > 0 && SoundIsPlaying(m_Sound) ? "on" : "off");
  out += text;
}
