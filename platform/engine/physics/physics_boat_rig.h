#pragma once
// Engine-internal: what a boat binding (physics type 7) keeps besides its
// hull body. Only the engine's own files include this.

#include <string>

struct SBoatRig {
  std::string script;
  float hullMass = 0.0f;
  // Turning length (cm), drag along the keel and the rudder's drag (kg/cm).
  float params[3] = {200.0f, 0.04f, 0.04f};
  bool engineOn = false;
  float thrust = 0.0f;
  float rudder = 0.0f;  // degrees, positive to the right
  // Set by the water during a step, taken by that step's drive.
  bool wet = false;
  // What the last step's drive found.
  bool afloat = false;
};
