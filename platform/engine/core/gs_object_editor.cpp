// Creation callbacks and the memory report over live objects.

#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

// Picks an object's creation callback by the `inEditor` flag, totals the memory of live objects,
// and passes level-editor actions on to the objects concerned. The editor entry points test the
// same flag and do nothing outside the editor, returning null where they return an object. Adding,
// cloning and deleting each pair the change itself with a notice: the first two notify once the
// new object exists, while deletion notifies before the object goes.
void IGSObject::RunCreateCallback() {
  if (engine::GameRequests().inEditor) {
    OnCreateEditor();
  } else {
    OnCreate();
  }
}

namespace engine {

size_t CalcObjectsMemoryUsage() {
  size_t bytes = 0;
  for (const IGSObject* object : ObjectManager().GetObjects()) object->CalcMemoryUsage(bytes);
  return bytes;
}

}  // namespace engine

// ---- Level-editor notices ----

#include <algorithm>

#include "platform/engine/core/editor_notices.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

void IGSObject::EditorMarkAttributeToSave(const char* field) {
  if (!field || IsEditorAttributeMarkedToSave(field)) return;
  editorMarkedFields_.emplace_back(field);
}

bool IGSObject::IsEditorAttributeMarkedToSave(const char* field) const {
  return field && std::find(editorMarkedFields_.begin(), editorMarkedFields_.end(), field) != editorMarkedFields_.end();
}

namespace {

bool InEditor() { return engine::GameRequests().inEditor; }

// Built on first use and shared by the recorder and the reader below, so both see one list.
std::vector<int>& EditorCreatedIds() {
  static std::vector<int> ids;
  return ids;
}

// Every reference field of `holder` that holds `object`.
std::vector<const char*> FieldsHolding(const IGSObject* holder, const IGSObject* object) {
  std::vector<const char*> names;
  // Converted to the base type once, so the comparisons below are between pointers of the same
  // type.
  const CRTTIObject* wanted = object;
  for (const CRTTIField* field : holder->GetRTTI()->GetFields()) {
    if (const auto* single = dynamic_cast<const CRTTIFieldPtr*>(field)) {
      if (single->GetObject(holder) == wanted) names.push_back(field->GetName());
    } else if (const auto* many = dynamic_cast<const CRTTIFieldPtrContainer*>(field)) {
      for (int i = 0; i < many->GetCount(holder); ++i) {
        if (many->GetAt(holder, i) != wanted) continue;
        names.push_back(field->GetName());
        // One hit is enough: a container holding the object at 0 and 3 still yields its field name
        // once.
        break;
      }
    }
  }
  return names;
}

}  // namespace

namespace engine {

void EditorAttributesChanged(IGSObject* object) {
  if (InEditor() && object) object->OnUpdateEditorAttributes();
}

void EditorTestTick(ILevel* level) {
  if (!InEditor() || !level) return;
  for (IGSObject* object : level->GetObjects()) object->OnTestEditor();
}

IGSObject* EditorAddObject(IGSObject* where, CRTTI* record, const char* name, bool flag) {
  if (!InEditor() || !where) return nullptr;
  IGSObject* added = where->CreateObject(record, false, name);
  if (added) where->OnEditorObjectAdd(added, flag);
  return added;
}

IGSObject* EditorCloneObject(IGSObject* source, bool flag, const char* name) {
  if (!InEditor() || !source) return nullptr;
  IGSObject* copy = source->CreateObjectUncreated(source->GetRTTI(), name);
  if (!copy) return nullptr;
  // Fields and placement go in before the creation callback, so that callback already sees the
  // copied values.
  copy->CopyFields(source, true);
  auto* placed = dynamic_cast<IControlObject*>(source);
  auto* copyPlaced = dynamic_cast<IControlObject*>(copy);
  if (placed && copyPlaced) copyPlaced->SetWorldMatrix(placed->GetWorldMatrix());
  copy->RunCreateCallback();
  copy->FinishActivationSetup(false);
  copy->OnEditorObjectClone(source, copy, flag);
  source->OnEditorObjectClone(source, copy, flag);
  return copy;
}

// Without a level no holder is notified, but the object is still deleted.
void EditorDeleteObject(IGSObject* object) {
  if (!InEditor() || !object) return;
  if (ILevel* level = object->GetLevel()) {
    for (IGSObject* holder : level->GetObjects()) {
      if (holder == object) continue;
      // The names are gathered before the first notice, so a handler that clears its field doesn't
      // disturb this loop. A holder with two matching fields gets two notices.
      for (const char* field : FieldsHolding(holder, object)) holder->OnEditorObjectDel(object, field, false);
    }
  }
  ObjectManager().DeleteObject(object);
}

}  // namespace engine

namespace engine {

void InformEditorAboutObjectCreation(IGSObject* object) {
  if (!object || !InEditor()) return;
  EditorCreatedIds().push_back(object->GetID());
}

// Returns the live list, not a copy: a later creation can invalidate iterators into it. Ids stand
// in call order, and an object reported twice appears twice.
const std::vector<int>& EditorCreatedObjects() { return EditorCreatedIds(); }

}  // namespace engine
