#pragma once
// Debug drawing. The headless engine draws nothing: every line asked for is
// recorded in order so tests (and a dump) can see what was drawn.

#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class CDebugDraw {
 public:
  struct SLine {
    vec3 from;
    vec3 to;
    vec4 color;
  };

  void DrawLine(const vec3& from, const vec3& to, const vec4& color) { lines_.push_back(SLine{from, to, color}); }
  const std::vector<SLine>& GetLines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // The vector turned about the axis (normalised here) by the angle in
  // degrees, counter-clockwise when the axis points at the viewer. A zero
  // axis leaves the vector as it is.
  static vec3 RotateVectorAxis(const vec3& vector, const vec3& axis, float degrees);

 private:
  std::vector<SLine> lines_;
};

namespace engine {
CDebugDraw& DebugDraw();
}

#pragma GCC visibility pop
