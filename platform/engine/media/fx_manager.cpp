#include "platform/engine/media/fx_manager.h"

#include "platform/engine/core/bounded_log.h"

#include "platform/filesystem/fs.h"

namespace engine {

CFXManager& FXManager() {
  static CFXManager manager;
  return manager;
}

}  // namespace engine

int CFXManager::CreateEffect(int fileHandle, int word1, int word2, int word3, int slot) {
  (void)word1, (void)word2, (void)word3, (void)slot;
  if (fileHandle == 0) return 0;
  const int effect = nextEffect_++;
  effects_[effect].fileHandle = fileHandle;
  return effect;
}

void CFXManager::RemoveEffect(int effect) { effects_.erase(effect); }

void CFXManager::AttachEffect(int effect, int objectId) {
  if (SEffect* found = Find(effect)) found->parentId = objectId;
}

bool CFXManager::LoadTrails(const char* path) {
  trailsPath_ = path ? path : "";
  trailsLoaded_ = !trailsPath_.empty() && fs::exists(trailsPath_);
  return trailsLoaded_;
}

void CFXManager::SetVisible(int effect, bool visible) {
  if (SEffect* found = Find(effect)) {
    found->visible = visible;
    ++found->visibleSets;
  }
}

CFXManager::SEffect* CFXManager::Find(int effect) {
  auto it = effects_.find(effect);
  return it == effects_.end() ? nullptr : &it->second;
}

const CFXManager::SEffect* CFXManager::FindEffect(int effect) const {
  auto it = effects_.find(effect);
  return it == effects_.end() ? nullptr : &it->second;
}

void CFXManager::SetText(int effect, const wchar_t* text) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->text = text ? text : L"";
  ++record->textSets;
}

void CFXManager::SetUpDirection(int effect, const vec3& up) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->up = up;
  ++record->upSets;
}

void CFXManager::SetColour(int effect, float red, float green, float blue, float alpha) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->colour[0] = red;
  record->colour[1] = green;
  record->colour[2] = blue;
  record->colour[3] = alpha;
  ++record->colourSets;
}

void CFXManager::SetPosition(int effect, const vec3& position, int word1, int word2) {
  (void)word1, (void)word2;
  SEffect* record = Find(effect);
  if (!record) return;
  record->position = position;
  ++record->positionSets;
}

void CFXManager::SetScale(int effect, const vec3& scale) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->scale = scale;
  ++record->scaleSets;
}

void CFXManager::SetValue(int effect, float value) {
  SEffect* record = Find(effect);
  if (!record) return;
  record->value = value;
  ++record->valueSets;
}

// Templates outlive a level's effects: they belong to whoever loaded them
// and are released by them.
void CFXManager::Clear() {
  effects_.clear();
  attached_.clear();
  tracks_.clear();
  endedTracks_ = 0;
  decals_.clear();
}

void CFXManager::Reset() {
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

int CFXManager::CreateAttached(int objectId, int emitterId, int particleId) {
  return CreateAttachedOnElement(objectId, -1, emitterId, particleId);
}

int CFXManager::CreateAttachedOnElement(int objectId, int element, int emitterId, int particleId) {
  if (emitterId == 0 || particleId == 0) return 0;
  const int handle = nextAttached_++;
  SAttached& record = attached_[handle];
  record.objectId = objectId;
  record.emitterId = emitterId;
  record.particleId = particleId;
  record.element = element;
  return handle;
}

void CFXManager::EnableAttached(int handle, bool enable) {
  auto it = attached_.find(handle);
  if (it != attached_.end()) it->second.enabled = enable;
}

void CFXManager::ReleaseAttached(int handle) { attached_.erase(handle); }

void CFXManager::ReleaseAttachedTo(int objectId) {
  std::erase_if(attached_, [&](const auto& entry) { return entry.second.objectId == objectId; });
}

const CFXManager::SAttached* CFXManager::FindAttached(int handle) const {
  auto it = attached_.find(handle);
  return it == attached_.end() ? nullptr : &it->second;
}

int CFXManager::CountAttachedTo(int objectId) const {
  int count = 0;
  for (const auto& entry : attached_) count += entry.second.objectId == objectId ? 1 : 0;
  return count;
}

namespace {

template <typename Map>
auto* FxManagerFind(Map& map, int key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void CFXManager::PlaceAttached(int handle, const vec3& position, const vec3& direction, const vec3& up) {
  SAttached* record = FxManagerFind(attached_, handle);
  if (!record) return;
  record->position = position;
  record->direction = direction;
  record->up = up;
  ++record->placements;
}

void CFXManager::SetAttachedSizes(int handle, float first, float second) {
  if (SAttached* record = FxManagerFind(attached_, handle)) {
    record->sizes[0] = first;
    record->sizes[1] = second;
  }
}

void CFXManager::SetAttachedEmissionRate(int handle, float rate) {
  if (SAttached* record = FxManagerFind(attached_, handle)) record->emissionRate = rate;
}

void CFXManager::SetAttachedScale(int handle, const vec3& scale) {
  if (SAttached* record = FxManagerFind(attached_, handle)) record->scale = scale;
}

void CFXManager::SetAttachedParameter(int handle, float value) {
  if (SAttached* record = FxManagerFind(attached_, handle)) record->parameter = value;
}

void CFXManager::ResetAttached(int handle) {
  if (SAttached* record = FxManagerFind(attached_, handle)) ++record->resets;
}

void CFXManager::ResetAttachedTo(int objectId) {
  for (auto& entry : attached_) {
    if (entry.second.objectId == objectId) ++entry.second.resets;
  }
}

void CFXManager::RefreshEffects() {
  ++refreshes_;
  for (auto& entry : attached_) ++entry.second.resets;
}

int CFXManager::CreateDecal(const char* texture, float width, float height, const float parameters[3],
                            const float colour[4]) {
  const int decal = nextDecal_++;
  SDecal& record = decals_[decal];
  record.texture = texture ? texture : "";
  record.width = width;
  record.height = height;
  for (int i = 0; i < 3; ++i) record.parameters[i] = parameters ? parameters[i] : 0.0f;
  for (int i = 0; i < 4; ++i) record.colour[i] = colour ? colour[i] : 1.0f;
  return decal;
}

void CFXManager::PlaceDecal(int decal, const vec3& position, const vec3& normal) {
  if (SDecal* record = FxManagerFind(decals_, decal)) {
    record->position = position;
    record->normal = normal;
    ++record->placements;
  }
}

void CFXManager::RemoveDecal(int decal) { decals_.erase(decal); }

const CFXManager::SDecal* CFXManager::FindDecal(int decal) const {
  const auto found = decals_.find(decal);
  return found == decals_.end() ? nullptr : &found->second;
}

int CFXManager::CreateTrack(const char* texture, int segments, int fade) {
  const int track = nextTrack_++;
  STrack& record = tracks_[track];
  record.texture = texture ? texture : "";
  record.segments = segments;
  record.fade = fade;
  return track;
}

void CFXManager::SetTrackWidths(int track, float first, float second, float third) {
  if (STrack* record = FxManagerFind(tracks_, track)) {
    record->widths[0] = first;
    record->widths[1] = second;
    record->widths[2] = third;
  }
}

void CFXManager::SetTrackColour(int track, float red, float green, float blue, float alpha) {
  if (STrack* record = FxManagerFind(tracks_, track)) {
    const float colour[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) record->colour[i] = colour[i];
  }
}

void CFXManager::AppendTrackPoint(int track, const vec3& position, int material) {
  STrack* record = FxManagerFind(tracks_, track);
  if (!record || record->ended) return;
  STrackPoint point;
  point.position = position;
  point.material = material;
  for (int i = 0; i < 4; ++i) point.colour[i] = record->colour[i];
  engine::AppendBounded(record->points, point, kMaxTrackPoints);
}

void CFXManager::EndTrack(int track) {
  STrack* record = FxManagerFind(tracks_, track);
  if (!record || record->ended) return;
  record->ended = true;
  if (++endedTracks_ <= kMaxEndedTracks) return;
  // The oldest ended track goes; ids grow, so it is the first ended one.
  for (auto it = tracks_.begin(); it != tracks_.end(); ++it) {
    if (!it->second.ended) continue;
    tracks_.erase(it);
    --endedTracks_;
    return;
  }
}

const CFXManager::STrack* CFXManager::FindTrack(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

int CFXManager::CountOpenTracks() const {
  int count = 0;
  for (const auto& entry : tracks_) count += entry.second.ended ? 0 : 1;
  return count;
}
