// Where a model shows on a camera's screen: the box of its mesh or of one
// element, its eight corners projected and clamped to the frustum.
#include <algorithm>

#include "platform/engine/base_camera.h"
#include "platform/engine/control_object.h"
#include "platform/engine/mesh_description.h"
#include "platform/engine/model_object.h"

// A negative element means the whole mesh. Without a camera or control object, or with an element
// past the last, it returns false before writing minimum or maximum, so the caller's values stay
// as they were.
bool IModelObject::GetScreenExtents(const IBaseCamera* camera, int element, vec3& minimum, vec3& maximum) const {
  const IControlObject* control = GetControlObject();
  if (!camera || !control) return false;
  vec3 lo;
  vec3 hi;
  if (element < 0) {
    control->GetMeshExtentsLocal(lo, hi);
  } else {
    if (element >= GetElementsNumber()) return false;
    const SMeshElement& box = mesh_->elements[static_cast<size_t>(element)];
    const vec3 scale = control->GetLocalScale();
    lo = vec3(box.boxMin.x * scale.x, box.boxMin.y * scale.y, box.boxMin.z * scale.z);
    hi = vec3(box.boxMax.x * scale.x, box.boxMax.y * scale.y, box.boxMax.z * scale.z);
  }
  // The three low bits of corner pick low or high on each axis: corner 5 is binary 101, so it
  // takes hi.x, lo.y and hi.z.
  for (int corner = 0; corner < 8; ++corner) {
    const vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const vec3 p = camera->PointToScreenClampToFrustum(control->PointLocalToWorld(local));
    // Corner 0 seeds both results, so the caller's values never mix in.
    minimum = corner == 0 ? p : vec3(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    maximum = corner == 0 ? p : vec3(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
  }
  return true;
}
