#pragma once
// Alternate collision shapes of a walking body (physics type 3): a
// configuration script of our own that a level script switches a walker
// into, in place of the object's own boxes (crouching under a beam, a body
// lying down). Lengths in cm, object space of the walker (x left, y up,
// z forward); the shapes turn and move with the object.
//
//   !box(v3, v3)        a box: min and max corner
//   !sphere(v3, f)      a sphere: centre and radius
//
// A name without a folder is looked up under "Data/Physics/WalkFly/". A
// file that does not parse, an unknown keyword, no shape at all, more than
// kMaxWalkShapes shapes, a box with its min not below its max, a radius not
// above 0, or a value outside kWalkShapeExtent fails the load, which then
// hands nothing back.

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

struct SWalkShape {
  enum EKind : int { kBox = 0, kSphere = 1 };
  int kind = kBox;
  vec3 boxMin;
  vec3 boxMax;
  vec3 centre;
  float radius = 0.0f;
  // Where the shape sits in the walker's frame, for placing it on a move.
  vec3 Centre() const { return kind == kBox ? (boxMin + boxMax) * 0.5f : centre; }
};

namespace engine {

inline constexpr const char* kWalkShapesFolder = "Data/Physics/WalkFly/";
inline constexpr size_t kMaxWalkShapes = 32;
inline constexpr float kWalkShapeExtent = 1.0e4f;

std::string WalkShapesPath(const char* name);
// False (with a crash-log line naming the file) when the description fails;
// `out` is left as it was then.
bool LoadWalkShapes(const char* name, std::vector<SWalkShape>& out);
bool LoadWalkShapesFromText(const wchar_t* text, size_t count, const char* sourceName, std::vector<SWalkShape>& out);

}  // namespace engine

#pragma GCC visibility pop
