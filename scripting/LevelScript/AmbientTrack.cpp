/*
 * Plays ambient sounds in two slots so that one can fade out while the next fades in. Play fills
 * the primary slot, or the secondary while the primary is busy; a timed call at the end of the
 * fade then moves the secondary into the primary. Volumes and filters combine the track's own
 * settings with those of the level's manager, which is looked up anew at each use. Saved games
 * store entry names, which PostLoad resolves before a timed call starts the sounds again.
 */
#include "scripting/LevelScript/AmbientTrack.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/object_manager.h"

CRTTIGameScript<AmbientTrack> AmbientTrack::s_RTTI("AmbientTrack", AmbientTrack::kClassId, &NoRTTIFields,
                                                   &GameObject::s_RTTI);

const CRTTIVoidMethod g_AmbientTrackPrimaryStopped(&AmbientTrack::s_RTTI, "OnPrimarySoundStopped",
                                                   &ScriptMethod<AmbientTrack, &AmbientTrack::OnPrimarySoundStopped>);
const CRTTIVoidMethod g_AmbientTrackSecondaryStopped(
    &AmbientTrack::s_RTTI, "OnSecondarySoundStopped", &ScriptMethod<AmbientTrack, &AmbientTrack::OnSecondarySoundStopped>);
const CRTTIVoidMethod g_AmbientTrackDelayedSGUpdate(&AmbientTrack::s_RTTI, "DelayedSGUpdate",
                                                    &ScriptMethod<AmbientTrack, &AmbientTrack::DelayedSGUpdate>);

void AmbientTrack::SetManager(IGSObject* manager) {
  m_Manager = manager;
  m_ManagerId = manager ? manager->GetID() : 0;
}

// The lookup goes by the stored id and m_Manager is only compared with its result, so the pointer
// is not dereferenced until the object is known to be alive.
IAmbientSoundManager* AmbientTrack::Manager() const {
  if (!m_Manager || !m_ManagerId) return nullptr;
  // The manager may have gone with its level before the track.
  if (engine::ObjectManager().FindObjectByID(m_ManagerId) != m_Manager) return nullptr;
  return dynamic_cast<IAmbientSoundManager*>(m_Manager);
}

float AmbientTrack::VolumeOf(const AmbientSoundDef& entry) const {
  const IAmbientSoundManager* manager = Manager();
  return m_VolumeFactor * entry.volume * (manager ? manager->GetMasterVolume() : 1.0f);
}

void AmbientTrack::SetVolumeFactor(float factor) {
  m_VolumeFactor = factor;
  // A slot that is fading out has handle 0 already, so its sound finishes the fade without a new
  // volume.
  for (const Slot* slot : {&m_Primary, &m_Secondary}) {
    if (slot->entry && slot->handle != 0 && IsWavePlaying(slot->handle)) SetWaveVolume(slot->handle, VolumeOf(*slot->entry));
  }
}

int AmbientTrack::PlayEntry(const AmbientSoundDef& entry, float volume) {
  const int handle = SoundPlayWave2D(entry.file.c_str(), true, 0.0f, volume, 1.0f, 0, SoundGroups::kEnvironmentSfx);
  if (handle == 0) return 0;
  engine::Sound().SetFades(handle, entry.fadeIn, entry.fadeOut);
  SetWaveVolume(handle, volume);
  AmbientFilter listedOrDefault;
  const IAmbientSoundManager* manager = Manager();
  // A filter listed for the entry's name beats the track's own, and the track's own beats the
  // manager's default. In either case a filter of kind None gives way to the other.
  const bool listed = manager && manager->GetFilterFor(entry.name, listedOrDefault);
  if (!manager) listedOrDefault = AmbientFilter{};
  AmbientFilter chosen;
  if (listed) {
    chosen = listedOrDefault.kind != engine::sound::EAudioFilter::None ? listedOrDefault : m_OwnFilter;
  } else {
    chosen = m_OwnFilter.kind != engine::sound::EAudioFilter::None ? m_OwnFilter : listedOrDefault;
  }
  if (chosen.kind != engine::sound::EAudioFilter::None) SetSoundFilter(handle, chosen.kind, chosen.first, chosen.second);
  return handle;
}

// Whatever still plays in the slot is cut without a fade. If the new sound fails to start, the
// entry stays with handle 0, and a primary in that state counts as free for the next Play.
void AmbientTrack::PlayInSlot(Slot& slot, const AmbientSoundDef& entry) {
  if (slot.handle != 0 && IsWavePlaying(slot.handle)) StopSound(slot.handle, 0.0f);
  slot.entry = entry;
  slot.handle = PlayEntry(entry, VolumeOf(entry));
}

void AmbientTrack::Play(const AmbientSoundDef* entry) {
  if (!entry) return;
  const AmbientSoundDef copy = *entry;
  // A fading primary has handle 0 but is still taken: an entry placed there would be overwritten
  // when OnPrimarySoundStopped copies the secondary over it.
  if (m_Primary.entry && (m_Primary.handle != 0 || m_Primary.fading)) {
    FadeOutByName(m_Primary.entry->name);
    PlayInSlot(m_Secondary, copy);
    return;
  }
  PlayInSlot(m_Primary, copy);
}

void AmbientTrack::FadeOutSlot(Slot& slot, bool primary) {
  if (!slot.entry || slot.handle == 0) return;
  StopSound(slot.handle, slot.entry->fadeOut);
  // Clearing the handle at once keeps later volume, filter and stop calls off the dying sound;
  // fading marks the slot as taken until the timed call. That call uses the same fadeOut as the
  // stop, so with 2 seconds both end together.
  slot.handle = 0;
  slot.fading = true;
  CallMethodIn(primary ? &g_AmbientTrackPrimaryStopped : &g_AmbientTrackSecondaryStopped, slot.entry->fadeOut);
}

void AmbientTrack::FadeOutByName(const std::string& name) {
  if (m_Primary.entry && m_Primary.entry->name == name) FadeOutSlot(m_Primary, true);
  if (m_Secondary.entry && m_Secondary.entry->name == name) FadeOutSlot(m_Secondary, false);
}

void AmbientTrack::FadeOutAll() {
  FadeOutSlot(m_Primary, true);
  FadeOutSlot(m_Secondary, false);
}

// The secondary's sound moves over with its handle and plays on without a restart. If the
// secondary is empty, this simply empties the primary.
void AmbientTrack::OnPrimarySoundStopped() {
  if (!m_Primary.fading) return;
  m_Primary.entry = m_Secondary.entry;
  m_Primary.handle = m_Secondary.handle;
  m_Primary.fading = false;
  m_Secondary.entry.reset();
  m_Secondary.handle = 0;
}

void AmbientTrack::OnSecondarySoundStopped() {
  if (!m_Secondary.fading) return;
  m_Secondary.entry.reset();
  m_Secondary.fading = false;
}

void AmbientTrack::ApplyFilter(const Slot& slot, const AmbientFilter& filter) {
  if (slot.handle != 0 && IsWavePlaying(slot.handle)) SetSoundFilter(slot.handle, filter.kind, filter.first, filter.second);
}

// Acts at once on both playing sounds, whatever filter they started with. A sound started later
// goes through the choice in PlayEntry again, where a filter listed for its name comes first.
void AmbientTrack::SetFilter(int kind, float first, float second) {
  m_OwnFilter = AmbientFilter{kind, first, second};
  ApplyFilter(m_Primary, m_OwnFilter);
  ApplyFilter(m_Secondary, m_OwnFilter);
}

// Touches only what plays now; m_OwnFilter stays as it was.
void AmbientTrack::ApplyFilterToEntry(const std::string& name, int kind, float first, float second) {
  for (const Slot* slot : {&m_Primary, &m_Secondary}) {
    if (slot->entry && slot->entry->name == name) ApplyFilter(*slot, AmbientFilter{kind, first, second});
  }
}

void AmbientTrack::OnCreate() {
  GameObject::OnCreate();
  // Its slots go into saved games, so a load plays the level's ambience again.
  SetMarks(SaveMarks::kSaveable);
}

void AmbientTrack::OnDestroy() {
  for (Slot* slot : {&m_Primary, &m_Secondary}) {
    if (slot->handle != 0) StopSound(slot->handle, 0.0f);
    slot->handle = 0;
  }
  GameObject::OnDestroy();
}

// ---- save games ----

void AmbientTrack::Save(ISaveFile* file) {
  // Load must read the fields in exactly this order. Only the names of the entries are written,
  // since their definitions belong to the manager's script.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteFloat(m_VolumeFactor);
  out->WriteInt(m_Primary.handle);
  out->WriteBool(m_Primary.fading);
  out->WriteInt(m_Secondary.handle);
  out->WriteBool(m_Secondary.fading);
  out->WriteString(m_Primary.entry ? m_Primary.entry->name.c_str() : "");
  out->WriteString(m_Secondary.entry ? m_Secondary.entry->name.c_str() : "");
  out->WriteInt(m_OwnFilter.kind);
  out->WriteFloat(m_OwnFilter.first);
  out->WriteFloat(m_OwnFilter.second);
}

void AmbientTrack::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  // Sounds of the session being replaced must stop here, before their handles are forgotten and
  // nothing could reach them.
  for (Slot* slot : {&m_Primary, &m_Secondary}) {
    if (slot->handle != 0 && IsWavePlaying(slot->handle)) StopSound(slot->handle, 0.0f);
    slot->handle = 0;
  }
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_VolumeFactor = in->ReadFloat();
  // A saved handle named a sound of the run that saved: it only tells that
  // the slot played, and no engine call may take it (here it could be any
  // other sound).
  m_Primary.playedWhenSaved = in->ReadInt() != 0;
  m_Primary.fading = in->ReadBool();
  m_Secondary.playedWhenSaved = in->ReadInt() != 0;
  m_Secondary.fading = in->ReadBool();
  m_Primary.name = in->ReadString();
  m_Secondary.name = in->ReadString();
  m_OwnFilter.kind = in->ReadInt();
  m_OwnFilter.first = in->ReadFloat();
  m_OwnFilter.second = in->ReadFloat();
}

void AmbientTrack::PostLoad() {
  GameObject::PostLoad();
  SetManager(FindLiveObjectOfClass(IAmbientSoundManager::kClassName));
  const IAmbientSoundManager* manager = Manager();
  for (Slot* slot : {&m_Primary, &m_Secondary}) {
    // A name the manager no longer knows leaves the slot without an entry, and DelayedSGUpdate
    // then starts nothing for it.
    const AmbientSoundDef* entry = manager && !slot->name.empty() ? manager->FindSound(slot->name) : nullptr;
    slot->entry = entry ? std::optional<AmbientSoundDef>(*entry) : std::nullopt;
    slot->name.clear();
  }
  CallMethodIn(&g_AmbientTrackDelayedSGUpdate, 0.0f);
}

// A slot saved while fading had handle 0, so its sound is not started again. Clearing the flag
// keeps a second call from starting the sounds twice.
void AmbientTrack::DelayedSGUpdate() {
  for (Slot* slot : {&m_Primary, &m_Secondary}) {
    if (slot->playedWhenSaved && slot->entry) slot->handle = PlayEntry(*slot->entry, VolumeOf(*slot->entry));
    slot->playedWhenSaved = false;
  }
}
