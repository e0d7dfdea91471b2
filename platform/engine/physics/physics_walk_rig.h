#pragma once
// Engine-internal: what a walking binding (physics type 3) keeps besides its
// body. Only the engine's own files include this.

#include <string>
#include <vector>

#include "platform/engine/physics/physics_walk_shapes.h"

struct SWalkRig {
  bool lockPosition = false;
  bool lockRotation = false;
  bool alternateOn = false;
  // The description the alternate shapes came from, for saves.
  std::string alternateScript;
  std::vector<SWalkShape> alternate;
  // Where the body stood and how it was turned as the step began: a lock
  // gives it back after the step. Only set for a step that was prepared.
  bool armed = false;
  double heldPosition[3] = {};
  double heldQuaternion[4] = {1.0, 0.0, 0.0, 0.0};
};
