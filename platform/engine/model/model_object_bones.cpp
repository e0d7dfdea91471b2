// The skeleton of a model as the headless engine knows it: the mesh
// description names which elements are bones, and an element's pivot is its
// joint.

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

vec3 IModelObject::GetBoneJointPos(int bone) const {
  const SMeshDescription* mesh = GetMeshDescription();
  if (!mesh) return vec3();
  for (int element = 0; element < GetElementsNumber(); ++element) {
    if (GetBoneIDFromMeshElem(element) == bone) return GetElementWorldMatrix(element).GetRow(3);
  }
  return vec3();
}

std::vector<std::string> IModelObject::GetBoneElementNames() const {
  std::vector<std::string> names;
  for (int element = 0; element < GetElementsNumber(); ++element) {
    if (GetBoneIDFromMeshElem(element) >= 0) names.emplace_back(GetElementName(element));
  }
  return names;
}

vec3 IModelObject::GetEllipsoid() const {
  const SMeshDescription* mesh = GetMeshDescription();
  const IControlObject* control = GetControlObject();
  if (!mesh || !control) return vec3();
  const vec3 size = mesh->extentsMax - mesh->extentsMin;
  const vec3 scale = control->GetLocalScale();
  return vec3(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f);
}
