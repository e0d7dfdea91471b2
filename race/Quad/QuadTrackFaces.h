#pragma once
// The faces the quad talks to track objects through: the track objects take
// them as further bases, so neither side needs the other's headers.

#include <string>

#include "foundation/Math/MathTypes.h"

class IGSObject;

// What the quad asks of a power-play ring at the race start.
class IQuadPowerPlayRing {
 public:
  virtual ~IQuadPowerPlayRing() = default;
  virtual std::string GetRingSkinName() const = 0;
  // Off, inactive and not drawn.
  virtual void SwitchRingOff() = 0;
};

// What the quad tells a tree it rides into.
class IQuadKnockable {
 public:
  virtual ~IQuadKnockable() = default;
  virtual void KnockDown(IGSObject* vehicle, const vec3& contact) = 0;
};
