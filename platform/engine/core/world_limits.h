#pragma once
// What the world can hold. Positions and sizes come from level files, mesh
// and vehicle descriptions, saves and the network; a value beyond these is a
// broken or hostile file, never a design, and the physics cannot step it
// (its colliders assert on extents that lose all precision).

#include <cmath>

#include "foundation/Math/MathTypes.h"

namespace engine {

// Centimetres from the origin along any axis: 100 km.
inline constexpr float kWorldExtent = 1.0e7f;

// Masses (kg) of one body. Outside this the solver's mass ratios lose all
// precision: a speck of 1e-45 kg turns to NaN at its first rotation.
inline constexpr float kMinBodyMass = 1.0e-3f;
inline constexpr float kMaxBodyMass = 1.0e6f;

inline bool IsBodyMass(float mass) { return mass >= kMinBodyMass && mass <= kMaxBodyMass; }

inline bool IsWorldCoordinate(float value) { return std::isfinite(value) && std::fabs(value) <= kWorldExtent; }

inline bool IsWorldVector(const vec3& v) {
  return IsWorldCoordinate(v.x) && IsWorldCoordinate(v.y) && IsWorldCoordinate(v.z);
}

}  // namespace engine
