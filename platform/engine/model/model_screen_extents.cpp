// Where a model shows on a camera's screen: the box of its mesh or of one
// element, its eight corners projected and clamped to the frustum.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

bool IModelObject::GetScreenExtents(const IBaseCamera* camera, int element, vec3& minimum, vec3& maximum) const {
  const IControlObject* control = GetControlObject();
  if (!camera || !control) return false;
  vec3 lo;
  vec3 hi;
  // A negative element asks for the whole mesh.
  if (element < 0) {
    control->GetMeshExtentsLocal(lo, hi);
  } else {
    if (element >= GetElementsNumber()) return false;
    const SMeshElement& box = mesh_->elements[static_cast<size_t>(element)];
    const vec3 scale = control->GetLocalScale();
    // The element's box is scaled axis by axis before it is projected: a boxMax.x of 2 with a
    // scale of 3 gives 6.
    lo = vec3(box.boxMin.x * scale.x, box.boxMin.y * scale.y, box.boxMin.z * scale.z);
    hi = vec3(box.boxMax.x * scale.x, box.boxMax.y * scale.y, box.boxMax.z * scale.z);
  }
  for (int corner = 0; corner < 8; ++corner) {
    const vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    // Corners are projected one by one, because perspective and rotation can make any of them the
    // outermost on screen.
    const vec3 p = camera->PointToScreenClampToFrustum(control->PointLocalToWorld(local));
    minimum = corner == 0 ? p : vec3(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    maximum = corner == 0 ? p : vec3(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
  }
  return true;
}

// Answers only whether the segment touches the mesh box, with no hit point or normal. The segment
// is moved into the model's space, where the box lies along the axes.
bool IModelObject::RaytestMe(const vec3& from, const vec3& to) const {
  const IControlObject* placed = GetControlObject();
  if (!placed) return false;
  vec3 lo, hi;
  placed->GetMeshExtentsLocal(lo, hi);
  mtx43 inverse;
  placed->GetWorldMatrix().GetInverse(inverse);
  const vec3 a = inverse.TransformPoint(from);
  const vec3 d = inverse.TransformPoint(to) - a;
  // Slabs: the part of the segment (0 .. 1) inside each pair of faces.
  float enter = 0.0f, leave = 1.0f;
  const float start[3] = {a.x, a.y, a.z}, step[3] = {d.x, d.y, d.z};
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    // A segment almost parallel to these faces would divide by nearly zero; it misses if it starts
    // outside them and is otherwise left to the other axes.
    if (std::fabs(step[axis]) < 1e-9f) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - start[axis]) / step[axis], t1 = (high[axis] - start[axis]) / step[axis];
    // A segment running towards lower values meets the high face first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    // Once the latest entry lies past the earliest exit, no part is inside all slabs. From x -3
    // with step 4, a box from -1 to 1 is entered at 0.5 and left at 1. The starting range 0 to 1
    // rules out boxes behind the start or beyond the end.
    if (enter > leave) return false;
  }
  return true;
}
