/*
 * Reads a level's named background sounds from a script and passes requests by name to the ambient
 * tracks that play them. Init creates the tracks before ReadScript runs, because the script's
 * track numbers and volumes are matched against the tracks that exist. A name leads through
 * m_Sounds to a definition and a track index, and through m_NamedFilters to a filter, with
 * m_DefaultFilter for the others. The level owns the tracks, so they are reached through GetTrack,
 * which returns null for one that is gone. Sounds and volumes come from the script, while track
 * references and filters go into the save.
 */
#include "games/RoriRUR/Game/World/Sounds/AmbientSoundManager.h"

#include <cmath>

#include "foundation/ScriptCache.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<AmbientSoundManager> AmbientSoundManager::s_RTTI("AmbientSoundManager", AmbientSoundManager::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// Every ambient track of the process multiplies it in; the newest manager
// and then its script decide it.
float g_AmbientMasterVolume = 1.0f;

// Keeps NaN and infinity from a script or a save out of the volumes and filters.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Must read in the order WriteFilter writes: kind, first, second.
AmbientFilter ReadFilter(ISGChunk* in) {
  AmbientFilter filter;
  filter.kind = in->ReadInt();
  filter.first = FiniteOr(in->ReadFloat(), 0.0f);
  filter.second = FiniteOr(in->ReadFloat(), 1.0f);
  return filter;
}

void WriteFilter(ISGChunk* out, const AmbientFilter& filter) {
  out->WriteInt(filter.kind);
  out->WriteFloat(filter.first);
  out->WriteFloat(filter.second);
}

}  // namespace

// A new manager starts at full volume again, so a level whose script sets none does not inherit
// the value of the level before.
AmbientSoundManager::AmbientSoundManager() { g_AmbientMasterVolume = 1.0f; }

float AmbientSoundManager::GetMasterVolume() const { return g_AmbientMasterVolume; }

// The id is kept beside the pointer so that GetTrack can tell whether the object still exists. A
// null object gets id 0, which marks an empty slot.
void AmbientSoundManager::SetTrack(TrackRef& ref, IGSObject* object) {
  ref.object = object;
  ref.id = object ? object->GetID() : 0;
}

AmbientTrack* AmbientSoundManager::GetTrack(int index) const {
  if (index < 0 || index >= GetTrackCount()) return nullptr;
  const TrackRef& ref = m_Tracks[static_cast<size_t>(index)];
  // The tracks belong to the level, which may delete them before us.
  if (!ref.id || engine::ObjectManager().FindObjectByID(ref.id) != ref.object) return nullptr;
  return dynamic_cast<AmbientTrack*>(ref.object);
}

// ---- set-up and script ----

std::string AmbientSoundManager::ChooseScriptBase() const {
  // The module's own init info comes first, and the game state's is the fallback.
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  const auto* info = dynamic_cast<const GameInitInfoSingle*>(module ? module->GetInitInfo() : nullptr);
  if (!info) info = dynamic_cast<const GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  if (info && info->GetLevelsManager()) {
    const LevelContent* current = info->GetLevelsManager()->GetCurrent();
    // A levels manager without a current level gives an empty base, and Init then reads no script.
    if (!current) return std::string();
    // A level loaded by its path (every race) has a description that names
    // no save: its ambience goes by the level file's name, as without a list.
    if (current->m_SaveName != LevelContent::kUnnamedSave) return current->m_SaveName;
  }
  const ILevel* level = GetLevel();
  return level ? std::string(ExtractFileBaseName(level->GetLevelFileName()).c_str()) : std::string();
}

void AmbientSoundManager::Init() {
  m_Tracks.clear();
  m_Sounds.clear();
  m_NamedFilters.clear();
  for (int i = 0; i < kTrackCount; ++i) {
    auto* track = dynamic_cast<AmbientTrack*>(CreateObject(&AmbientTrack::s_RTTI, true, nullptr));
    // A track that could not be made is skipped, so there may be fewer than kTrackCount; loops go
    // by GetTrackCount for that reason.
    if (!track) continue;
    track->SetManager(this);
    SetTrack(m_Tracks.emplace_back(), track);
  }
  const std::string base = ChooseScriptBase();
  if (base.empty()) return;
  // A base of "canyon" gives "canyon_ambient.scr".
  m_ScriptPath = base + kScriptSuffix;
  ReadScript(m_ScriptPath);
}

// Adds to what is already in m_Sounds; Init is what empties it.
void AmbientSoundManager::ReadScript(const std::string& path) {
  ScriptRef root = LoadScript(path.c_str());
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("AmbientSound")) {
      Sound sound;
      sound.def.name = key.GetString(0).c_str();
      sound.def.file = key.GetString(1).c_str();
      // Compared without sign, so a negative track falls back as a large one does.
      const auto track = static_cast<unsigned>(key.GetInt(2));
      // With three tracks, 2 stays 2, while 3 and -1 both become 0. If no track exists the index
      // is 0 too, and GetTrack then returns null.
      sound.track = track < static_cast<unsigned>(GetTrackCount()) ? static_cast<int>(track) : 0;
      sound.unused = key.GetInt(3);
      sound.def.volume = FiniteOr(key.GetFloat(4), 0.0f);
      sound.def.fadeIn = FiniteOr(key.GetFloat(5), 0.0f);
      sound.def.fadeOut = FiniteOr(key.GetFloat(6), 0.0f);
      // A name given twice keeps the later definition.
      m_Sounds[sound.def.name] = sound;
    } else if (key.IsKeyword("AmbientVolume")) {
      // The first number is the master volume and the next ones go to the tracks in order, so
      // three tracks use numbers 0 to 3 of the line.
      g_AmbientMasterVolume = FiniteOr(key.GetFloat(0), 0.0f);
      for (int i = 0; i < GetTrackCount(); ++i) {
        if (AmbientTrack* track = GetTrack(i)) track->SetVolumeFactor(FiniteOr(key.GetFloat(i + 1), 0.0f));
      }
    }
  }
  // Released after the loop, because key walks on from this root.
  root.Release();
}

// ---- requests by name ----

const AmbientSoundDef* AmbientSoundManager::FindSound(const std::string& name) const {
  const auto found = m_Sounds.find(name);
  // Points into the map's own entry, which stays in place while other sounds are added. Init
  // empties the map and ends the pointer's life.
  return found == m_Sounds.end() ? nullptr : &found->second.def;
}

int AmbientSoundManager::GetSoundTrack(const std::string& name) const {
  const auto found = m_Sounds.find(name);
  return found == m_Sounds.end() ? -1 : found->second.track;
}

AmbientTrack* AmbientSoundManager::TrackOfSound(const std::string& name) const {
  const int index = GetSoundTrack(name);
  return index < 0 ? nullptr : GetTrack(index);
}

void AmbientSoundManager::PlaySound(const std::string& name) {
  // An unknown name has no track, so nothing happens; with a track, FindSound cannot return null,
  // as both look in m_Sounds.
  if (AmbientTrack* track = TrackOfSound(name)) track->Play(FindSound(name));
}

void AmbientSoundManager::StopSound(const std::string& name) {
  if (!name.empty()) {
    // Asks only the track the script gave this sound, not the others.
    if (AmbientTrack* track = TrackOfSound(name)) track->FadeOutByName(name);
    return;
  }
  for (int i = 0; i < GetTrackCount(); ++i) {
    if (AmbientTrack* track = GetTrack(i)) track->FadeOutAll();
  }
}

void AmbientSoundManager::ToggleSound(const std::string& name) {
  AmbientTrack* track = TrackOfSound(name);
  if (!track || !track->GetPrimary().entry) return;
  if (track->GetPrimary().entry->name == name) {
    track->FadeOutByName(name);
  } else {
    track->Play(FindSound(name));
  }
}

// ---- filters ----

bool AmbientSoundManager::GetFilterFor(const std::string& name, AmbientFilter& filter) const {
  const auto found = m_NamedFilters.find(name);
  // The filter is filled in either way; the return value tells whether it was a named one.
  filter = found == m_NamedFilters.end() ? m_DefaultFilter : found->second;
  return found != m_NamedFilters.end();
}

void AmbientSoundManager::SetDefaultFilter(int type, float cutoff, float resonance) {
  // Stored as well as sent to the tracks, so that GetFilterFor later answers with the new default.
  m_DefaultFilter = AmbientFilter{type, cutoff, resonance};
  for (int i = 0; i < GetTrackCount(); ++i) {
    if (AmbientTrack* track = GetTrack(i)) track->SetFilter(type, cutoff, resonance);
  }
}

void AmbientSoundManager::SetNamedFilter(const std::string& name, int type, float cutoff, float resonance) {
  // Remembered even if the sound is not playing now, so GetFilterFor finds it when the sound
  // starts.
  m_NamedFilters[name] = AmbientFilter{type, cutoff, resonance};
  for (int i = 0; i < GetTrackCount(); ++i) {
    if (AmbientTrack* track = GetTrack(i)) track->ApplyFilterToEntry(name, type, cutoff, resonance);
  }
}

void AmbientSoundManager::GetResourcesUsed(std::vector<std::string>& list) const {
  // Two names that use the same file list it twice.
  for (const auto& [name, sound] : m_Sounds) list.push_back(sound.def.file + ";type=sfx_stream");
}

// ---- lifecycle and save games ----

void AmbientSoundManager::OnDestroy() {
  m_NamedFilters.clear();
  GameObject::OnDestroy();
}

void AmbientSoundManager::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(GetTrackCount());
  // A track that is gone is written as a null reference, so the count and the indexes of the
  // others still hold.
  for (int i = 0; i < GetTrackCount(); ++i) SgSaveObjectRef(&chunk, GetTrack(i));
  WriteFilter(out, m_DefaultFilter);
  out->WriteInt(static_cast<int32_t>(m_NamedFilters.size()));
  for (const auto& [name, filter] : m_NamedFilters) {
    out->WriteString(name.c_str());
    WriteFilter(out, filter);
  }
}

void AmbientSoundManager::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind leaves the manager as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // Each reference starts with at least a flag, so the bytes left bound the count.
  const int tracks = in->ReadCount(ESGValue::Bool);
  m_Tracks.assign(static_cast<size_t>(tracks), TrackRef{});
  // A reference that is null or not an AmbientTrack becomes an empty slot, and the later ones keep
  // their index.
  for (TrackRef& ref : m_Tracks) SetTrack(ref, dynamic_cast<AmbientTrack*>(SgLoadObjectRef(&chunk)));
  const AmbientFilter fallback = ReadFilter(in);
  m_NamedFilters.clear();
  // A named filter is at least a string, an int and two floats.
  const int named = in->ReadCount(ESGValue::Int);
  for (int i = 0; i < named && !in->Failed(); ++i) {
    const std::string name = in->ReadString();
    m_NamedFilters[name] = ReadFilter(in);
  }
  // Filters from a damaged chunk are dropped, and the default filter stays as before because it is
  // assigned only after the last read. The track references have been replaced by then.
  if (in->Failed()) {
    m_NamedFilters.clear();
    return;
  }
  m_DefaultFilter = fallback;
}

// The tracks are saved objects of their own, so the save controller finishes
// their loading: a second post-load here would schedule their restart twice.
void AmbientSoundManager::PostLoad() { GameObject::PostLoad(); }
