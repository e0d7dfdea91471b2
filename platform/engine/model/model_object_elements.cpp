#include <cstddef>
#include <string>

#include "foundation/Math/Matrix.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

mtx43 IModelObject::GetElementWorldMatrix(int element) const {
  const IControlObject* control = GetControlObject();
  mtx43 world = control ? control->GetWorldMatrix() : mtx43();
  if (element < 0 || element >= GetElementsNumber() || !control) return world;
  if (const mtx43* pose = FindElementPose(element)) {
    // pose x world, as pose *= world would have it.
    mtx43 posed;
    g_MatrixProducts.affine(posed, world, *pose);
    return posed;
  }
  const vec3 pivot = GetMeshDescription()->elements[static_cast<size_t>(element)].pivot;
  const vec3 scale = control->GetLocalScale();
  // The pivot sits in the mesh's own (scaled) space, as children hang on it.
  world.SetRow(3, control->PointLocalToWorld(vec3(pivot.x * scale.x, pivot.y * scale.y, pivot.z * scale.z)));
  return world;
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
