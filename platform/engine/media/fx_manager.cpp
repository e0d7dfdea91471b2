/*
 * Keeps records of the effects, attached emitters, decals and tracks the game asks for, so they
 * can be looked up later. Each kind has its own table and its own growing ids; a create call files
 * a record and returns its id, and later calls take that id and do nothing when it is unknown.
 * Several records also count how often they were set, placed or reset. Clear drops the records
 * between uses, while Reset returns the whole manager to its starting state.
 */
#include "platform/engine/media/fx_manager.h"

#include "platform/engine/core/bounded_log.h"

#include "platform/filesystem/fs.h"

namespace engine {

IFXManager& FXManager() {
  static IFXManager manager;
  return manager;
}

}  // namespace engine

int IFXManager::CreateEffect(int fileHandle, int word1, int word2, int word3, int slot) {
  (void)word1, (void)word2, (void)word3, (void)slot;
  // Without a file handle no record is made and no id is used up; 0 is the failure result, as ids
  // start from 1 after a Reset.
  if (fileHandle == 0) return 0;
  const int effect = nextEffect_++;
  effects_[effect].fileHandle = fileHandle;
  return effect;
}

// Removing an unknown or already removed id is harmless, and the number is not handed out again
// before a Reset.
void IFXManager::RemoveEffect(int effect) { effects_.erase(effect); }

void IFXManager::AttachEffect(int effect, int objectId) {
  if (SEffect* found = Find(effect)) found->parentId = objectId;
}

// Only the file's existence is checked; nothing is read from it. The path is remembered even when
// the file is missing, and a null path counts as empty and fails.
bool IFXManager::LoadTrails(const char* path) {
  trailsPath_ = path ? path : "";
  trailsLoaded_ = !trailsPath_.empty() && fs::exists(trailsPath_);
  return trailsLoaded_;
}

void IFXManager::SetVisible(int effect, bool visible) {
  if (SEffect* found = Find(effect)) {
    found->visible = visible;
    // Counts calls, not changes: showing an effect that is already visible still adds one.
    ++found->visibleSets;
  }
}

IFXManager::SEffect* IFXManager::Find(int effect) {
  auto it = effects_.find(effect);
  return it == effects_.end() ? nullptr : &it->second;
}

// The pointer leads into the table, so it must not be used after RemoveEffect, Clear or Reset has
// dropped the record.
const IFXManager::SEffect* IFXManager::FindEffect(int effect) const {
  auto it = effects_.find(effect);
  return it == effects_.end() ? nullptr : &it->second;
}

void IFXManager::SetText(int effect, const wchar_t* text) {
  SEffect* record = Find(effect);
  if (!record) return;
  // A null text empties the stored one and still counts as a set.
  record->text = text ? text : L"";
  ++record->textSets;
}

void IFXManager::SetUpDirection(int effect, const vec3& up) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->up = up;
  ++record->upSets;
}

// Unlike the up direction, a change of direction is not counted.
void IFXManager::SetDirection(int effect, const vec3& direction) {
  if (SEffect* record = Find(effect)) record->direction = direction;
}

// The components are stored as given, with no clamping.
void IFXManager::SetColour(int effect, float red, float green, float blue, float alpha) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->colour[0] = red;
  record->colour[1] = green;
  record->colour[2] = blue;
  record->colour[3] = alpha;
  ++record->colourSets;
}

void IFXManager::SetPosition(int effect, const vec3& position, int word1, int word2) {
  (void)word1, (void)word2;
  SEffect* record = Find(effect);
  if (!record) return;
  record->position = position;
  ++record->positionSets;
}

void IFXManager::SetScale(int effect, const vec3& scale) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->scale = scale;
  ++record->scaleSets;
}

void IFXManager::SetValue(int effect, float value) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->value = value;
  ++record->valueSets;
}

// Templates outlive a level's effects: they belong to whoever loaded them
// and are released by them.
void IFXManager::Clear() {
  // The id counters are left running on purpose of uniqueness: if effects 1 to 3 existed, the next
  // one is 4, so an id kept from before finds nothing instead of somebody else's record.
  effects_.clear();
  attached_.clear();
  tracks_.clear();
  // Must fall to 0 together with the tracks it counts; left high, EndTrack would start dropping
  // ended tracks too early.
  endedTracks_ = 0;
  decals_.clear();
}

// Ids start again from 1 here, so an id kept across a Reset can name a new, unrelated record.
// Holders have to forget theirs first.
void IFXManager::Reset() {
  effects_.clear();
  nextEffect_ = 1;
  attached_.clear();
  nextAttached_ = 1;
  refreshes_ = 0;
  tracks_.clear();
  endedTracks_ = 0;
  nextTrack_ = 1;
  decals_.clear();
  nextDecal_ = 1;
  templates_.clear();
  nextTemplate_ = 1;
  templateRequests_.clear();
  trailsPath_.clear();
  trailsLoaded_ = false;
  wheelTrails_ = true;
  trailFocus_ = vec3();
  trailFocusSets_ = 0;
}

// Element -1 marks an emitter tied to the object as a whole.
int IFXManager::CreateAttached(int objectId, int emitterId, int particleId) {
  return CreateAttachedOnElement(objectId, -1, emitterId, particleId);
}

void IFXManager::SetAttachedOnce(int handle) {
  if (auto it = attached_.find(handle); it != attached_.end()) it->second.once = true;
}

int IFXManager::CreateAttachedOnElement(int objectId, int element, int emitterId, int particleId) {
  // Both ids are needed; the test comes before a handle is taken, so a refused call leaves no gap
  // in the numbering.
  if (emitterId == 0 || particleId == 0) return 0;
  const int handle = nextAttached_++;
  SAttached& record = attached_[handle];
  record.objectId = objectId;
  record.emitterId = emitterId;
  record.particleId = particleId;
  record.element = element;
  return handle;
}

// Disabling keeps the record: it can still be placed and changed, and CountAttachedTo goes on
// counting it.
void IFXManager::EnableAttached(int handle, bool enable) {
  auto it = attached_.find(handle);
  if (it != attached_.end()) it->second.enabled = enable;
}

void IFXManager::ReleaseAttached(int handle) { attached_.erase(handle); }

void IFXManager::ReleaseAttachedTo(int objectId) {
  // erase_if handles removal during the walk; erasing inside a range-based loop would invalidate
  // its iterator.
  std::erase_if(attached_, [&](const auto& entry) { return entry.second.objectId == objectId; });
}

const IFXManager::SAttached* IFXManager::FindAttached(int handle) const {
  auto it = attached_.find(handle);
  return it == attached_.end() ? nullptr : &it->second;
}

int IFXManager::CountAttachedTo(int objectId) const {
  int count = 0;
  for (const auto& entry : attached_) count += entry.second.objectId == objectId ? 1 : 0;
  return count;
}

namespace {

// One lookup for tables with different record types. It yields a pointer into the map, or null for
// an unknown key, and never inserts as operator[] would.
template <typename Map>
auto* FxManagerFind(Map& map, int key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Position and both directions are replaced together and taken as they are, without normalising;
// `placements` counts these updates.
void IFXManager::PlaceAttached(int handle, const vec3& position, const vec3& direction, const vec3& up) {
  SAttached* record = FxManagerFind(attached_, handle);
  if (!record) return;
  record->position = position;
  record->direction = direction;
  record->up = up;
  ++record->placements;
}

void IFXManager::SetAttachedSizes(int handle, float first, float second) {
  if (SAttached* record = FxManagerFind(attached_, handle)) {
    record->sizes[0] = first;
    record->sizes[1] = second;
  }
}

void IFXManager::SetAttachedEmissionRate(int handle, float rate) {
  if (SAttached* record = FxManagerFind(attached_, handle)) record->emissionRate = rate;
}

void IFXManager::SetAttachedScale(int handle, const vec3& scale) {
  if (SAttached* record = FxManagerFind(attached_, handle)) record->scale = scale;
}

void IFXManager::SetAttachedParameter(int handle, float value) {
  if (SAttached* record = FxManagerFind(attached_, handle)) record->parameter = value;
}

// A reset only raises the record's count; its position, sizes and other settings stay.
void IFXManager::ResetAttached(int handle) {
  if (SAttached* record = FxManagerFind(attached_, handle)) ++record->resets;
}

void IFXManager::ResetAttachedTo(int objectId) {
  for (auto& entry : attached_) {
    if (entry.second.objectId == objectId) ++entry.second.resets;
  }
}

// Reaches every attached record, disabled ones included, but leaves effects, decals and tracks
// untouched.
void IFXManager::RefreshEffects() {
  ++refreshes_;
  for (auto& entry : attached_) ++entry.second.resets;
}

int IFXManager::CreateDecal(const char* texture, float width, float height, const float parameters[3],
                            const float colour[4]) {
  const int decal = nextDecal_++;
  SDecal& record = decals_[decal];
  record.texture = texture ? texture : "";
  record.width = width;
  record.height = height;
  // A null array gives 0 for each parameter and, below, 1 for each colour component. The sizes in
  // the signature are not enforced by the language, so a non-null array must really hold 3 and 4
  // floats.
  for (int i = 0; i < 3; ++i) record.parameters[i] = parameters ? parameters[i] : 0.0f;
  for (int i = 0; i < 4; ++i) record.colour[i] = colour ? colour[i] : 1.0f;
  return decal;
}

void IFXManager::PlaceDecal(int decal, const vec3& position, const vec3& normal) {
  if (SDecal* record = FxManagerFind(decals_, decal)) {
    record->position = position;
    record->normal = normal;
    ++record->placements;
  }
}

void IFXManager::RemoveDecal(int decal) { decals_.erase(decal); }

const IFXManager::SDecal* IFXManager::FindDecal(int decal) const {
  const auto found = decals_.find(decal);
  return found == decals_.end() ? nullptr : &found->second;
}

// `segments` and `fade` are merely recorded; the length of the point list is bounded by
// kMaxTrackPoints instead.
int IFXManager::CreateTrack(const char* texture, int segments, int fade) {
  const int track = nextTrack_++;
  STrack& record = tracks_[track];
  record.texture = texture ? texture : "";
  record.segments = segments;
  record.fade = fade;
  return track;
}

void IFXManager::SetTrackWidths(int track, float first, float second, float third) {
  if (STrack* record = FxManagerFind(tracks_, track)) {
    record->widths[0] = first;
    record->widths[1] = second;
    record->widths[2] = third;
  }
}

void IFXManager::SetTrackColour(int track, float red, float green, float blue, float alpha) {
  if (STrack* record = FxManagerFind(tracks_, track)) {
    const float colour[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) record->colour[i] = colour[i];
  }
}

void IFXManager::AppendTrackPoint(int track, const vec3& position, int material) {
  STrack* record = FxManagerFind(tracks_, track);
  // An ended track is final: further points are ignored, though its record can still be looked up.
  if (!record || record->ended) return;
  STrackPoint point;
  point.position = position;
  point.material = material;
  // Each point keeps its own copy of the current colour, so SetTrackColour affects later points
  // only and a track can change colour along its way.
  for (int i = 0; i < 4; ++i) point.colour[i] = record->colour[i];
  engine::AppendBounded(record->points, point, kMaxTrackPoints);
}

void IFXManager::EndTrack(int track) {
  STrack* record = FxManagerFind(tracks_, track);
  // Ending a track twice must not count it twice, or endedTracks_ would no longer match the ended
  // records in the table.
  if (!record || record->ended) return;
  record->ended = true;
  // Suppose the cap were 2, with tracks 1 and 3 ended and 2 open: ending 4 makes three, so 1 is
  // dropped and 2 stays. Age goes by id, not by time of ending, so the track just ended is itself
  // dropped when its id is the lowest.
  if (++endedTracks_ <= kMaxEndedTracks) return;
  // The oldest ended track goes; ids grow, so it is the first ended one.
  for (auto it = tracks_.begin(); it != tracks_.end(); ++it) {
    if (!it->second.ended) continue;
    tracks_.erase(it);
    --endedTracks_;
    // The erase has invalidated `it`, so the loop must stop here; one removal is enough because
    // the count passes the cap by one at a time.
    return;
  }
}

// Null also for a track that EndTrack has since dropped, so holders of an ended track's id must
// expect it.
const IFXManager::STrack* IFXManager::FindTrack(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

int IFXManager::CountOpenTracks() const {
  int count = 0;
  for (const auto& entry : tracks_) count += entry.second.ended ? 0 : 1;
  return count;
}
