#pragma once
// Where the player is, for track sensors and other level objects that only
// know the running level module.

#include "foundation/Math/MathTypes.h"

class IGSObject;

class IModulePlayerPosition {
 public:
  virtual ~IModulePlayerPosition() = default;
  // The player pawn's position; the origin without a player.
  virtual vec3 GetPlayerPosition() = 0;
  // The vehicle the player rides, or null.
  virtual IGSObject* GetPlayerVehicleObject() = 0;
};
