// A line test against one model: the segment is taken into the model's own
// space and met with its mesh extents there, so a tilted or scaled model is
// hit where it stands.
#include <algorithm>
#include <cmath>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"

bool IModelObject::RaytraceMe(const vec3& from, const vec3& to, vec3& hit, vec3& normal) const {
  const IControlObject* control = GetControlObject();
  if (!control) return false;
  vec3 low, high;
  control->GetMeshExtentsLocal(low, high);
  const vec3 a = control->PointWorldToLocal(from);
  const vec3 b = control->PointWorldToLocal(to);
  const float start[3] = {a.x, a.y, a.z};
  const float delta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float lo[3] = {low.x, low.y, low.z};
  const float hi[3] = {high.x, high.y, high.z};
  float enter = 0.0f, leave = 1.0f;
  int axis = -1;
  float sign = 0.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(delta[k]) < 1e-9f) {
      if (start[k] < lo[k] || start[k] > hi[k]) return false;
      continue;
    }
    float t0 = (lo[k] - start[k]) / delta[k];
    float t1 = (hi[k] - start[k]) / delta[k];
    float faceSign = -1.0f;
    if (t0 > t1) std::swap(t0, t1), faceSign = 1.0f;
    if (t0 > enter) enter = t0, axis = k, sign = faceSign;
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  hit = from + (to - from) * enter;
  const vec3 local(axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f);
  if (axis < 0) {
    normal = vec3(0.0f, 1.0f, 0.0f);
    return true;
  }
  normal = control->VectorLocalToWorld(local);
  normal.Normalize();
  return true;
}
