// Creation callbacks and the memory report over live objects.

#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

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

#include "platform/engine/core/editor_notices.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

namespace {

bool InEditor() { return engine::GameRequests().inEditor; }

void TellAdded(IGSObject* added) {
  ILevel* level = added->GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjects()) {
    if (object != added) object->OnEditorObjectAdded(added);
  }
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

IGSObject* EditorAddObject(IGSObject* where, CRTTI* record, const char* name) {
  if (!InEditor() || !where) return nullptr;
  IGSObject* added = where->CreateObject(record, false, name);
  if (added) TellAdded(added);
  return added;
}

IGSObject* EditorCloneObject(IGSObject* source, bool cloneFlag, const char* name) {
  if (!InEditor() || !source) return nullptr;
  IGSObject* copy = source->CreateObjectUncreated(source->GetRTTI(), name);
  if (!copy) return nullptr;
  copy->CopyFields(source, true);
  auto* placed = dynamic_cast<IControlObject*>(source);
  auto* copyPlaced = dynamic_cast<IControlObject*>(copy);
  if (placed && copyPlaced) copyPlaced->SetWorldMatrix(placed->GetWorldMatrix());
  copy->RunCreateCallback();
  copy->FinishActivationSetup(false);
  copy->OnCloneEditor(source, cloneFlag);
  TellAdded(copy);
  return copy;
}

void EditorDeleteObject(IGSObject* object) {
  if (!InEditor() || !object) return;
  object->OnDeleteEditor();
  ObjectManager().DeleteObject(object);
}

}  // namespace engine
