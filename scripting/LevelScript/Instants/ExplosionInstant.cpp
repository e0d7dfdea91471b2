/*
 * Runs one scripted explosion in two stages. Creation splits the name lists, loads engine handles
 * for the effects and binds the sound set; later steps work from those results and not from the
 * field strings. Execute either detonates at once or plays a warning and schedules InvokeInstant
 * for the moment the warning ends. InvokeInstant reads the marker's place into m_Position, then
 * starts effects, sound, AI noise and the damage blast there. Handles are given back on destroy,
 * in the destructor and before the reload that follows a loaded save.
 */
#include "scripting/LevelScript/Instants/ExplosionInstant.h"

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"

namespace explosion_instant {

// Names in a list field stand apart by semicolons, commas or spaces, in any mix.
std::vector<std::string> SplitNames(const qrv::string& list) {
  qrv::vector<qrv::string> pieces;
  SplitString(pieces, list, ";, ", false, false, false);
  std::vector<std::string> names;
  for (const qrv::string& piece : pieces) {
    // In "a; b" the semicolon and the space are two separators with nothing between them. Skipping
    // empty pieces leaves just "a" and "b", and an empty list gives an empty vector.
    if (!piece.empty()) names.emplace_back(piece.c_str());
  }
  return names;
}

// The blast's two origin values: the height above the centre and the
// spread around it its sight lines start from.
constexpr float kOriginHeight = 45.0f;
constexpr float kOriginRadius = 25.0f;
constexpr int kDamageTypeBlast = 3;
constexpr int kNoiseKindExplosion = 7;

}  // namespace explosion_instant

CRTTIGameScript<InstantExplosion> InstantExplosion::s_RTTI("InstantExplosion", InstantExplosion::kClassId,
                                                           &InstantExplosion::RegisterFields, &InstantAction::s_RTTI);
// Gives InvokeInstant a method record, which is the form CallMethodIn takes a delayed call in.
const CRTTIVoidMethod g_InstantExplosionInvokeInstantMethod(
    &InstantExplosion::s_RTTI, "InvokeInstant", &ScriptMethod<InstantExplosion, &InstantExplosion::InvokeInstant>);

void InstantExplosion::RegisterFields() {
  RTTIFields<InstantExplosion> fields(s_RTTI);
  using Self = InstantExplosion;
  fields.Value<CRTTIFieldFloat>(&Self::m_BlastDamage, "m_BlastDamage", "f:EDIT;c:Blast;d:Initial blas damage;");
  fields.Value<CRTTIFieldFloat>(&Self::m_BlastRange, "m_BlastRange", "f:EDIT;c:Blast;d:Blast range;");
  fields.Pointer<ControlObject>(&Self::m_Marker, ControlObject::s_RTTI, "m_Marker", "f:EDIT;c:Blast;d:Blast place;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &Self::m_FXNamesList>(
      "m_FXNamesList", "f:EDIT;c:Blast;d:List of fxes played when the explosion starts separated by colons;");
  fields.String<qrv::string, &Self::m_FXNamesListSeq>(
      "m_FXNamesListSeq", "f:EDIT;c:Blast;d:List of fx sequences played when the explosion starts separated by colons;");
  fields.String<qrv::string, &Self::m_SoundFolder>(
      "m_SoundFolder",
      "f:EDIT;c:Blast;d:Sound played when the explosion starts, if folder is empty then searches for a full sound in ;");
  fields.String<qrv::string, &Self::m_Sound>(
      "m_Sound", "f:EDIT;c:Blast;d:Sounds played when the explosion starts [eg. 'sound_00.wav' then set 'sound'];");
  fields.Value<CRTTIFieldFloat>(
      &Self::m_SoundRangeMaxPower, "m_SoundRangeMaxPower",
      "f:EDIT;e:ADVANCED;c:Blast;d:Sound range where the sound is heared with maximum power, -1 - default value;");
  fields.String<qrv::string, &Self::m_BeforeExplosionSndLst>(
      "m_BeforeExplosionSndLst", "f:EDIT;c:Blast;d:Sound to be played before the explosion starts;");
  fields.Value<CRTTIFieldFloat>(&Self::m_PhysEffectRatio, "m_PhysEffectRatio",
                                "f:EDIT;e:ADVANCED;c:Blast;d:Initial influence on sorrounding physics;");
  fields.Value<CRTTIFieldFloat>(&Self::m_NoiseRange, "m_NoiseRange",
                                "f:EDIT;c:Blast;d:How far AI characters hear the blast, 0 - not at all;");
}

// Catches an object that goes away without OnDestroy having run.
InstantExplosion::~InstantExplosion() { ReleaseEffects(); }

// The vectors are a snapshot of the three list fields. LoadEffects, Execute and GetResourcesUsed
// read only the vectors, so a list changed later has no effect until this runs again.
void InstantExplosion::SplitNames() {
  m_EffectNames = explosion_instant::SplitNames(m_FXNamesList);
  m_SequenceNames = explosion_instant::SplitNames(m_FXNamesListSeq);
  m_WarningSounds = explosion_instant::SplitNames(m_BeforeExplosionSndLst);
}

void InstantExplosion::OnCreate() {
  InstantAction::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // Has to come before LoadEffects: with the name vectors still empty, no handle would be loaded.
  SplitNames();
  LoadEffects();
  BindSoundSet();
}

// The editor only lists what the explosion would use; it plays nothing.
void InstantExplosion::OnCreateEditor() {
  InstantAction::OnCreateEditor();
  // These two calls fill what GetResourcesUsed reads. The handle vectors stay empty here.
  SplitNames();
  BindSoundSet();
}

// Without a base name the folder's every file would pass for a variant.
void InstantExplosion::BindSoundSet() {
  if (m_Sound.empty()) {
    // Replaces a set bound earlier, so a base name that has since been emptied does not leave the
    // old variants in use.
    m_SoundSet = SoundFileSetRef();
    return;
  }
  m_SoundSet.Set(m_SoundFolder.c_str(), m_Sound.c_str());
}

void InstantExplosion::OnDestroy() {
  ReleaseEffects();
  InstantAction::OnDestroy();
}

// Handles from before the save mean nothing to the engine now.
void InstantExplosion::PostLoad() {
  InstantAction::PostLoad();
  ReleaseEffects();
  // Works from the name vectors as they stand; the lists are not split again here.
  LoadEffects();
}

// Each effect name adds one entry to both m_Emitters and m_Particles, even if a handle is 0, so
// index i means the same name in both. The clears forget handles without releasing them, so a
// reload must call ReleaseEffects first, as PostLoad does.
void InstantExplosion::LoadEffects() {
  m_Emitters.clear();
  m_Particles.clear();
  m_Sequences.clear();
  for (const std::string& name : m_EffectNames) {
    m_Emitters.push_back(LoadEffectDefOf(this, GetEmiterFxName(name), FXDefEntry::kEmitter));
    m_Particles.push_back(LoadEffectDefOf(this, GetParticleFxName(name), FXDefEntry::kParticle));
  }
  for (const std::string& name : m_SequenceNames) {
    m_Sequences.push_back(LoadEffectDefOf(this, GetSequenceFxName(name), FXDefEntry::kSequence));
  }
}

// A handle is released under the same entry kind it was loaded with.
void InstantExplosion::ReleaseEffects() {
  for (int& handle : m_Emitters) ReleaseEffectDefOf(handle, FXDefEntry::kEmitter);
  for (int& handle : m_Particles) ReleaseEffectDefOf(handle, FXDefEntry::kParticle);
  for (int& handle : m_Sequences) ReleaseEffectDefOf(handle, FXDefEntry::kSequence);
  // Empty vectors make a repeated call do nothing, which OnDestroy followed by the destructor
  // relies on.
  m_Emitters.clear();
  m_Particles.clear();
  m_Sequences.clear();
}

// Appends to the list without clearing it. An effect named "fire" adds "fire_emiter.fx" and
// "fire_particle.fx"; a sequence adds a single "_sequence.fx" name.
void InstantExplosion::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  for (const std::string& name : m_EffectNames) {
    resources.push_back(qrv::string((name + "_emiter.fx").c_str()));
    resources.push_back(qrv::string((name + "_particle.fx").c_str()));
  }
  for (const std::string& name : m_SequenceNames) resources.push_back(qrv::string((name + "_sequence.fx").c_str()));
  std::vector<std::string> sounds;
  m_SoundSet.AddFileNames(sounds);
  for (const std::string& sound : sounds) resources.push_back(qrv::string(sound.c_str()));
  for (const std::string& sound : m_WarningSounds) resources.push_back(qrv::string(sound.c_str()));
}

// Plays at m_Position, so a caller has to refresh that from the marker first.
void InstantExplosion::PlayAtPosition(const std::string& sound) {
  PlaySound3D(sound.c_str(), m_Position, m_SoundRangeMaxPower, 1.0f, 1.0f, 1.0f, 0);
}

// Without a marker nothing happens, not even the warning. With no warning sounds the blast runs
// inside this call; otherwise it comes later through the script method.
void InstantExplosion::Execute() {
  if (!m_Marker) return;
  m_Position = m_Marker->GetWorldPosition();
  if (m_WarningSounds.empty()) {
    InvokeInstant();
    return;
  }
  // The empty list has returned above, so RandomInt gets at least 1; the index relies on its
  // result staying below the size.
  const std::string& warning = m_WarningSounds[static_cast<size_t>(RandomInt(static_cast<int32_t>(m_WarningSounds.size())))];
  const float duration = GetWaveDuration(warning.c_str());
  PlayAtPosition(warning);
  // The delay is the length of the warning that was picked, so a longer warning holds the blast
  // back further.
  CallMethodIn(&g_InstantExplosionInvokeInstantMethod, duration);
}

void InstantExplosion::InvokeInstant() {
  // Tested again because this call may arrive well after Execute, and the marker may have been
  // cleared by then.
  if (!m_Marker) return;
  // The marker may have moved while the warning played.
  m_Position = m_Marker->GetWorldPosition();
  IFXManager& fx = engine::FXManager();
  const vec3 up(0.0f, 1.0f, 0.0f);
  // An effect needs both halves. With emitters {5, 0} and particles {8, 9} only the pair 5 and 8
  // is created; the second name is skipped and the loop goes on.
  for (size_t i = 0; i < m_Emitters.size() && i < m_Particles.size(); ++i) {
    if (m_Emitters[i] == 0 || m_Particles[i] == 0) continue;
    const int effect = fx.CreateAttached(0, m_Emitters[i], m_Particles[i]);
    if (effect != 0) fx.PlaceAttached(effect, m_Position, up, up);
  }
  for (int sequence : m_Sequences) {
    if (sequence != 0) fx.PlaySequenceAt(sequence, m_Position);
  }
  const std::string sound = m_SoundSet.GetRandomFile();
  // An empty name means there is no file to play; noise and blast still follow.
  if (!sound.empty()) PlayAtPosition(sound);
  MakeBlastNoise();
  StartBlast();
}

// A listener looks toward what made the noise: an actor marker (a hidden
// one will do) gives the blast's place; any other marker still carries the
// noise, though a listener then has only himself to look at.
void InstantExplosion::MakeBlastNoise() {
  // The negated comparison also turns away a NaN range, which "m_NoiseRange <= 0" would let
  // through.
  if (!(m_NoiseRange > 0.0f) || !m_Marker) return;
  if (auto* actor = dynamic_cast<Actor*>(m_Marker)) {
    actor->MakeNoiseAt(m_Position, m_NoiseRange, explosion_instant::kNoiseKindExplosion, nullptr);
    return;
  }
  m_Marker->MakeNoise(m_NoiseRange, explosion_instant::kNoiseKindExplosion, 0.0f, &m_Position, this);
}

// Only the server makes the blast. Zero damage or zero range leaves an explosion that is seen and
// heard but hurts nobody, and so does a blast class that cannot be found by name.
void InstantExplosion::StartBlast() {
  if (!engine::Network().IsServer() || !(m_BlastDamage > 0.0f) || !(m_BlastRange > 0.0f)) return;
  CRTTI* record = FindGameClass(kBlastClass);
  if (!record) return;
  IGSObject* object = CreateObject(record, true, "");
  // Casting a null object gives null as well, so the branch below covers both a failed creation
  // and an object of the wrong type.
  auto* blast = dynamic_cast<IActorBlast*>(object);
  if (!blast) {
    // Whatever answers to the name without being a blast must not linger.
    if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
    return;
  }
  // The centre is the place InvokeInstant has just read, so damage, effects and sound share it. No
  // pointer to the blast is kept here afterwards.
  blast->Explode(this, m_BlastDamage, m_BlastRange, m_PhysEffectRatio, m_Position, explosion_instant::kOriginHeight,
                 explosion_instant::kOriginRadius, explosion_instant::kDamageTypeBlast, nullptr, false);
}
