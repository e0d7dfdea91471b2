// The geometry of the renderer's shapes, shared by the persistent items and
// the one-frame drawings.
#include <cmath>

#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "platform/engine/media/debug_draw.h"

namespace {

constexpr vec3 kDebugWorldX(1.0f, 0.0f, 0.0f);
constexpr vec3 kDebugWorldY(0.0f, 1.0f, 0.0f);
constexpr vec3 kDebugWorldZ(0.0f, 0.0f, 1.0f);

// Takes the vector by value, so normalising changes the copy and leaves the caller's vector as it
// was.
vec3 NormalisedCopy(vec3 v) {
  v.Normalize();
  return v;
}

}  // namespace

void DebugRenderer::DrawLine(const vec3& from, const vec3& to, const vec4& colour) {
  engine::DebugDraw().DrawLine(from, to, colour);
}

void DebugRenderer::DrawCircle(const vec4& colour, const vec3& normal, const vec3& centre, float radius) {
  // Written as a negated test so that a NaN radius is turned away together with zero and negative
  // ones.
  if (!(radius > 0.0f)) return;
  // A spoke parallel to the normal would not move when turned about it. For normal (0, 1, 0) the
  // difference is 0, under 0.1, so the X axis is the starting spoke.
  const bool nearUp = (NormalisedCopy(normal) - kDebugWorldY).Length() < 0.1f;
  vec3 spoke = nearUp ? kDebugWorldX : kDebugWorldY;
  // With 32 segments each step is 11.25 degrees. Every spoke is turned from the one before, so the
  // last segment ends where the first began, within rounding.
  const float step = 360.0f / static_cast<float>(kCircleSegments);
  for (int i = 0; i < kCircleSegments; ++i) {
    const vec3 next = CDebugDraw::RotateVectorAxis(spoke, normal, step);
    DrawLine(centre + spoke * radius, centre + next * radius, colour);
    spoke = next;
  }
}

void DebugRenderer::DrawArrow(const vec3& origin, const vec3& direction, float length, float headSize,
                              const vec4& colour) {
  if (direction == vec3()) return;
  const vec3 tip = origin + direction * length;
  // Outlined arrow: for direction (1, 0, 0), length 5 and headSize 1 the shaft edges run at z = 1
  // and z = -1 from x = 0 to 5, the head widens to 2 either side, and its point is at x = 7.
  if (headSize > 0.0f) {
    const vec3 side = NormalisedCopy(Cross(direction, kDebugWorldY)) * headSize;
    const vec3 headTip = origin + direction * (length + 2.0f * headSize);
    DrawLine(origin - side, origin + side, colour);
    for (const float sign : {1.0f, -1.0f}) {
      const vec3 offset = side * sign;
      DrawLine(origin + offset, tip + offset, colour);
      DrawLine(tip + offset, tip + offset * 2.0f, colour);
      DrawLine(tip + offset * 2.0f, headTip, colour);
    }
    return;
  }
  const vec3 axis = NormalisedCopy(Cross(direction, kDebugWorldX));
  for (const float angle : {kBarbAngle, -kBarbAngle}) {
    const vec3 barb = NormalisedCopy(CDebugDraw::RotateVectorAxis(-direction, axis, angle));
    DrawLine(tip, tip + barb * kBarbLength, colour);
  }
  DrawLine(origin, tip, colour);
}

void DebugRenderer::DrawArrowBetween(const vec3& from, const vec3& to, float headSize, const vec4& colour) {
  const vec3 direction = to - from;
  // From (0, 0, 0) to (3, 0, 4) gives length 5. A positive headSize puts the head beyond "to", by
  // twice that size.
  DrawArrow(from, NormalisedCopy(direction), direction.Length(), headSize, colour);
}

void DebugRenderer::RenderLineData::Render() { DrawLine(first, second, colour); }

void DebugRenderer::RenderPointData::Render() {
  DrawLine(position - kDebugWorldZ * 10.0f, position + kDebugWorldZ * 10.0f, colour);
  DrawLine(position - kDebugWorldX * 10.0f, position + kDebugWorldX * 10.0f, colour);
}

void DebugRenderer::RenderCircleData::Render() {
  if (!visible) return;
  DrawCircle(colour, normal, centre, radius);
}

void DebugRenderer::RenderArrowData::Render() { DrawArrow(origin, direction, length, headSize, colour); }
