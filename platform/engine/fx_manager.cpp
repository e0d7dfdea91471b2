/*
 * Keeps two independent tables, effects and attached instances, each keyed by handles from its own
 * counter. The setters look their effect up through Find, overwrite its last state and count the
 * call; an unknown or removed handle changes nothing. Both counters start at 1, which leaves 0 to
 * mean that nothing was made.
 */
#include "platform/engine/fx_manager.h"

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
  // Indexing inserts a default record first, so the effect starts with empty text and zero counts.
  effects_[effect].fileHandle = fileHandle;
  return effect;
}

void CFXManager::RemoveEffect(int effect) { effects_.erase(effect); }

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
  // Counts calls, not changes: setting the same text twice adds 2.
  ++record->textSets;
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

void CFXManager::Clear() {
  effects_.clear();
  attached_.clear();
}

// Unlike Clear, this restarts the numbering: after effects 1 and 2 the next is 1 again, so a
// handle kept from before can reach a new effect.
void CFXManager::Reset() {
  effects_.clear();
  nextEffect_ = 1;
  attached_.clear();
  nextAttached_ = 1;
}

int CFXManager::CreateAttached(int objectId, int emitterId, int particleId) {
  // A refused request uses up no handle; objectId is stored unchecked.
  if (emitterId == 0 || particleId == 0) return 0;
  const int handle = nextAttached_++;
  attached_[handle] = SAttached{objectId, emitterId, particleId, true};
  return handle;
}

void CFXManager::EnableAttached(int handle, bool enable) {
  auto it = attached_.find(handle);
  if (it != attached_.end()) it->second.enabled = enable;
}

void CFXManager::ReleaseAttached(int handle) { attached_.erase(handle); }

// Disabled instances go too, and other objects' instances keep their handles.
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
