#include <cstddef>
#include <string>

#include "foundation/Math/Matrix.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

void IModelObject::ElementFrames::Take(IModelObject* model) {
  model_ = model;
  control_ = model ? model->GetControlObject() : nullptr;
  elements_ = control_ ? model->GetElementsNumber() : 0;
  world_ = control_ ? control_->GetWorldMatrix() : mtx43();
  inverseOk_ = -1;
}

mtx43 IModelObject::ElementFrames::World(int element) const {
  if (element < 0 || element >= elements_) return world_;
  if (const mtx43* pose = model_->FindElementPose(element)) {
    // pose x world, as pose *= world would have it.
    mtx43 posed;
    g_MatrixProducts.affine(posed, world_, *pose);
    return posed;
  }
  const vec3 pivot = model_->GetMeshDescription()->elements[static_cast<size_t>(element)].pivot;
  const vec3 scale = control_->GetLocalScale();
  // The pivot sits in the mesh's own (scaled) space, as children hang on it.
  mtx43 world = world_;
  world.SetRow(3, world_.TransformPoint(vec3(pivot.x * scale.x, pivot.y * scale.y, pivot.z * scale.z)));
  return world;
}

bool IModelObject::ElementFrames::Set(int element, const mtx43& world) const {
  if (element < 0 || element >= elements_) return false;
  if (inverseOk_ < 0) inverseOk_ = control_->GetWorldInverse(inverse_) ? 1 : 0;
  if (!inverseOk_) return false;
  // world x inverse, as world *= inverse would have it, straight into the pose.
  g_MatrixProducts.affine(model_->ElementPose(element), inverse_, world);
  return true;
}

mtx43 IModelObject::GetElementWorldMatrix(int element) const {
  return ElementFrames(const_cast<IModelObject*>(this)).World(element);
}

bool IModelObject::SetElementWorldMatrix(int element, const mtx43& world) {
  return ElementFrames(this).Set(element, world);
}

// The hidden set keeps the mesh's own spelling, so any spelling of a name
// reaches the one entry.
bool IModelObject::HideMeshElement(const char* name, bool hide) {
  const int element = GetElementID(name);
  if (element < 0) return false;
  const std::string own = GetElementName(element);
  if (hide) {
    hiddenElements_.insert(own);
  } else {
    hiddenElements_.erase(own);
  }
  return true;
}

bool IModelObject::IsMeshElementHidden(const char* name) const {
  if (!name) return false;
  const int element = GetElementID(name);
  return hiddenElements_.count(element >= 0 ? GetElementName(element) : name) != 0;
}
