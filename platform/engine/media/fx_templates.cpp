// Effect templates and the instances made from them: sequences, emitter
// switches and named settings. Kept apart from the plain effects so either
// file reads on its own.

#include <string>

#include "platform/engine/core/bounded_log.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/filesystem/fs.h"

namespace fx_templates {

// An empty path is refused up front, since the second lookup would otherwise test the bare folder
// "Data/Fx/".
bool EffectFileExists(const std::string& path) {
  if (path.empty()) return false;
  return fs::exists(path) || fs::exists("Data/Fx/" + path);
}

// Looks a key up without inserting, unlike operator[], so setters given an unknown handle create
// no record. The pointer stays valid until that entry is erased, because map nodes do not move.
template <typename Map>
auto* FindIn(Map& map, int key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace fx_templates

// The namespace qualifier matters: unqualified, the name would resolve to this member and call
// itself without end.
bool IFXManager::EffectFileExists(const std::string& path) { return fx_templates::EffectFileExists(path); }

int IFXManager::LoadTemplate(const char* path) {
  const std::string name = path ? path : "";
  // Logged before any lookup, so repeated and failed loads are recorded too; a null path is logged
  // as an empty string.
  engine::AppendBounded(templateRequests_, name, kRequestLogCapacity);
  // Paths match exactly as spelled: "a.fx" loaded twice gives one handle with two uses, while
  // "Data/Fx/a.fx" gets a template of its own. A match skips the file check.
  if (const int loaded = FindTemplateHandle(name.c_str())) {
    ++templates_[loaded].uses;
    return loaded;
  }
  if (!fx_templates::EffectFileExists(name)) return 0;
  const int handle = nextTemplate_++;
  STemplate& record = templates_[handle];
  record.path = name;
  record.uses = 1;
  return handle;
}

// Two loads need two releases. Instances in attached_ are left alone and keep the old handle as
// their sequenceId.
void IFXManager::ReleaseTemplate(int handle) {
  auto it = templates_.find(handle);
  if (it != templates_.end() && --it->second.uses <= 0) templates_.erase(it);
}

void IFXManager::SetTemplateColour(int handle, const float* rgba) {
  STemplate* record = fx_templates::FindIn(templates_, handle);
  if (!record || !rgba) return;
  for (int i = 0; i < 4; ++i) record->colour[i] = rgba[i];
  ++record->colourSets;
}

void IFXManager::SetTemplateValue(int handle, const char* name, float value) {
  if (STemplate* record = fx_templates::FindIn(templates_, handle)) record->values[name ? name : ""] = value;
}

const IFXManager::STemplate* IFXManager::FindTemplate(int handle) const {
  auto it = templates_.find(handle);
  return it == templates_.end() ? nullptr : &it->second;
}

int IFXManager::FindTemplateHandle(const char* path) const {
  if (!path || !*path) return 0;
  for (const auto& [handle, record] : templates_) {
    if (record.path == path) return handle;
  }
  return 0;
}

int IFXManager::CreateSequence(int templateHandle, int parentId, const vec3* position) {
  if (!FindTemplate(templateHandle)) return 0;
  const int handle = nextAttached_++;
  // Sequence instances share attached_ and its handle counter with the other attached effects, so
  // the SetAttached methods work on them as well.
  SAttached& record = attached_[handle];
  record.objectId = parentId;
  record.sequenceId = templateHandle;
  if (position) {
    record.position = *position;
    ++record.placements;
  }
  return handle;
}

int IFXManager::PlaySequenceAt(int templateHandle, const vec3& position) {
  const int handle = CreateSequence(templateHandle, 0, &position);
  // The one-shot play is marked as a reset: a fresh instance from here has placements 1 and resets
  // 1, while one from CreateSequence has resets 0.
  if (handle != 0) ++attached_[handle].resets;
  return handle;
}

int IFXManager::CountInstancesOf(int templateHandle) const {
  int count = 0;
  for (const auto& entry : attached_) count += entry.second.sequenceId == templateHandle ? 1 : 0;
  // Instances made without a template carry sequenceId 0, so a query for 0 must not return their
  // number.
  return templateHandle == 0 ? 0 : count;
}

void IFXManager::SetAttachedEmitting(int handle, bool emit) {
  SAttached* record = fx_templates::FindIn(attached_, handle);
  if (!record) return;
  // Records start with emitting on, so the calls on, off, on, on count one start. The test has to
  // come before the switch is overwritten.
  if (emit && !record->emitting) ++record->emitStarts;
  record->emitting = emit;
}

void IFXManager::SetAttachedImportance(int handle, float threshold) {
  if (SAttached* record = fx_templates::FindIn(attached_, handle)) record->importance = threshold;
}

void IFXManager::SetAttachedValue(int handle, const char* name, float value) {
  if (SAttached* record = fx_templates::FindIn(attached_, handle)) record->values[name ? name : ""] = value;
}

void IFXManager::SetAttachedPosition(int handle, const vec3& position) {
  SAttached* record = fx_templates::FindIn(attached_, handle);
  if (!record) return;
  record->position = position;
  ++record->placements;
}

void IFXManager::AddAttachedStripPiece(int handle, const vec3& left, const vec3& right, const float* colour,
                                       bool broken) {
  SAttached* record = fx_templates::FindIn(attached_, handle);
  if (!record) return;
  SAttached::SStripPiece piece;
  piece.left = left;
  piece.right = right;
  piece.broken = broken;
  // A null colour ends the loop at once and leaves the piece white.
  for (int i = 0; colour && i < 4; ++i) piece.colour[i] = colour[i];
  record->strip.push_back(piece);
}
