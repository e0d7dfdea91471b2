#pragma once
// The physics line's chain, kept by the model that draws it.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class IModelObject;

namespace engine {

struct SPhysicsLineSim {
  float tileLength = 10.0f;
  float width = 10.0f;
  int crossVertices = 5;
  std::string material;
  float length = 0.0f;  // set from the engine's default on first use
  IModelObject* parents[2] = {nullptr, nullptr};
  int elements[2] = {-1, -1};
  std::vector<vec3> nodes;
  std::vector<vec3> previous;
  double steppedTo = -1.0;  // level time the chain has been relaxed to
  bool capLogged = false;
};

}  // namespace engine
