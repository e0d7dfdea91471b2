#pragma once
// Small rotations the mounted guns pose their elements with.

#include <cmath>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/model/mesh_description.h"

namespace cannon_math {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

inline vec3 Unit(vec3 v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : v;
}

inline vec3 Rotate(const vec3& v, const vec3& axis, float degrees) {
  const float a = degrees * kDegrees;
  const float c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

inline mtx43 RotateFrame(const mtx43& m, const vec3& pivot, const vec3& axis, float degrees) {
  mtx43 out = m;
  for (int row = 0; row < 3; ++row) out.SetRow(row, Rotate(m.GetRow(row), axis, degrees));
  out.SetRow(3, pivot + Rotate(m.GetRow(3) - pivot, axis, degrees));
  return out;
}

// An element's rest frame in its model: the model's axes at its pivot.
inline mtx43 RestFrame(const ModelObject* model, int element) {
  mtx43 rest;
  rest.SetIdentity();
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  if (mesh && element >= 0 && element < static_cast<int>(mesh->elements.size()))
    rest.SetRow(3, mesh->elements[static_cast<size_t>(element)].pivot);
  return rest;
}

inline vec3 RestPivot(const ModelObject* model, int element) { return RestFrame(model, element).GetRow(3); }

}  // namespace cannon_math

class IControlObject;

namespace cannon_fire {
// The velocity of the object's first physics body; zero without one.
vec3 BodyVelocity(IControlObject* object);
}  // namespace cannon_fire
