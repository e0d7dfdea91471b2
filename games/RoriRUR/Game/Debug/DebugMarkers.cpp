/*
 * Makes marker models in a level and moves placed objects by key. Both markers go through one
 * helper that creates the object and loads its mesh; the gizmo is then attached to a skeleton
 * element and lined up with it, while the flag is activated with its collision flag cleared. The
 * short forms look the model class up by name and pass it on.
 */
#include "games/RoriRUR/Game/Debug/DebugMarkers.h"

#include "foundation/KeypadNudge.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/rtti.h"

namespace {

constexpr const char* kGizmoHiddenElements[] = {"AXIS_XY",       "AXIS_YZ",       "AXIS_XZ",
                                                "AXIS_X_Rotate", "AXIS_Y_Rotate", "AXIS_Z_Rotate"};

// A model of the class in the level, with its mesh loaded. The model class
// comes from the world objects, which a test or tool build may lack.
IModelObject* MakeMarkerModel(CRTTI* modelClass, ILevel* level, const char* mesh, bool activate) {
  if (!modelClass || !level) return nullptr;
  IGSObject* object = level->CreateObject(modelClass, activate, nullptr);
  auto* model = dynamic_cast<IModelObject*>(object);
  // Callers use the control object without testing it again, so an object lacking that interface
  // is turned down here.
  if (!model || !dynamic_cast<IControlObject*>(object)) return nullptr;
  model->SetMeshName(mesh);
  model->LoadMesh();
  return model;
}

// Normalising takes the element's scale out of the row, leaving direction alone.
vec3 UnitRow(const mtx43& matrix, int row) {
  vec3 axis = matrix.GetRow(row);
  axis.Normalize();
  return axis;
}

}  // namespace

IModelObject* CreateAxisGizmoOfClass(CRTTI* modelClass, IModelObject* character, int element) {
  auto* characterObject = dynamic_cast<IGSObject*>(character);
  IControlObject* characterControl = character ? character->GetControlObject() : nullptr;
  if (!characterObject || !characterControl) return nullptr;
  ILevel* level = characterObject->GetLevel();
  // The helper returns null for a null level, so level can be used once a gizmo has come back.
  IModelObject* gizmo = MakeMarkerModel(modelClass, level, "gizmo.msh", false);
  if (!gizmo) return nullptr;
  auto* gizmoObject = dynamic_cast<IGSObject*>(gizmo);
  IControlObject* gizmoControl = gizmo->GetControlObject();
  level->AcquireObjectModule(gizmoObject);
  character->AttachChildToMeshElement(gizmoControl, element, true);
  const mtx43 frame = character->GetElementWorldMatrix(element);
  // Rows 1 and 2 of the element's world matrix serve as up and forward, row 3 as the position.
  gizmoControl->FromUpForwardPos(UnitRow(frame, 1), UnitRow(frame, 2), frame.GetRow(3));
  gizmoControl->SetLocalScale(vec3(100.0f, 100.0f, 100.0f));
  for (const char* name : kGizmoHiddenElements) gizmo->HideMeshElement(name, true);
  gizmoObject->SetName("GIZMO");
  return gizmo;
}

IModelObject* CreateAxisGizmo(IModelObject* character, int element) {
  return CreateAxisGizmoOfClass(engine::rtti::FindClassByName(kMarkerModelClassName), character, element);
}

IModelObject* CreateFlagMarkerOfClass(CRTTI* modelClass, IGSObject* owner) {
  if (!owner) return nullptr;
  IModelObject* marker = MakeMarkerModel(modelClass, owner->GetLevel(), "flag.msh", false);
  if (!marker) return nullptr;
  dynamic_cast<IGSObject*>(marker)->ActivateOnModule();
  marker->GetControlObject()->ClearFlag(kControlFlagCollision);
  return marker;
}

IModelObject* CreateFlagMarker(IGSObject* owner) {
  return CreateFlagMarkerOfClass(engine::rtti::FindClassByName(kMarkerModelClassName), owner);
}

// The step is applied to a copy of the world position, which is then written back; nothing else of
// the object is set.
void NudgeObject(IControlObject* object, int key) {
  if (!object) return;
  vec3 position = object->GetWorldPosition();
  NudgePoint(&position, key);
  object->SetWorldPosition(position);
}
