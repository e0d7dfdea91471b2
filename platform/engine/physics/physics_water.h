#pragma once
// The water volumes' part of a physics step (physics_water.cpp).

#include <vector>

#include "foundation/Math/MathTypes.h"

class CPhysicsBind;
class IControlObject;
class IGSObject;

namespace engine::physics {
// An object whose binding has bodies and is switched on: it steps.
struct SLiveBody {
  int id = 0;
  IGSObject* gsObject = nullptr;
  IControlObject* object = nullptr;
  CPhysicsBind* bind = nullptr;
};
}  // namespace engine::physics

namespace engine::physics::water {
// A body in water this step: where the surface lies above it and how fast it
// is sinking.
struct SWaterHit {
  int id = 0;
  IGSObject* gsObject = nullptr;
  vec3 position;
  float speed = 0.0f;
};
// Pushes every body that lies in an active water volume of its level and
// lists them. `volumes` are the objects flagged as water volumes; without
// any a step costs nothing.
void Apply(const std::vector<SLiveBody>& bodies, const std::vector<int>& volumes, float gravity,
           std::vector<SWaterHit>& hits);
}  // namespace engine::physics::water
