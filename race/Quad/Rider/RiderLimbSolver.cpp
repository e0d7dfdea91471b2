/*
 * Poses a two-bone chain so that its end meets a target point. SolveLimb reads the joints and
 * hinge axis from the model, SolveLimbInFrame measures the bones and sets up the bending plane,
 * and SolveTwoBones2D solves the triangle inside it. The answer goes back to world space and into
 * the model as two bone matrices. What `first` and `second` mean depends on `reachable`, so read
 * the flag with them.
 */
#include "race/Quad/Rider/RiderLimbSolver.h"

#include <cmath>

#include "platform/engine/model/model_object.h"

namespace {

constexpr float kLimbMinLength = 1e-6f;

float LimbLength2D(const vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

vec2 LimbNormalized2D(const vec2& v) {
  const float length = LimbLength2D(v);
  // A vector too short to have a direction comes back unchanged, which avoids dividing by zero.
  return length > kLimbMinLength ? v * (1.0f / length) : v;
}

vec3 LimbNormalized(vec3 v) {
  v.Normalize();
  return v;
}

// A bone's frame: along the bone, the bending-plane normal, and their cross.
mtx43 LimbBoneMatrix(const vec3& from, const vec3& to, const vec3& normal, const vec3& scale) {
  mtx43 bone;
  const vec3 along = LimbNormalized(to - from);
  bone.SetRow(0, along);
  bone.SetRow(1, normal);
  bone.SetRow(2, Cross(along, normal));
  bone.SetRow(3, from);
  bone.SetScale(scale);
  return bone;
}

}  // namespace

TwoBoneSolution SolveTwoBones2D(const vec2& target, float lengthA, float lengthB) {
  const float e = LimbLength2D(target);
  const vec2 u = LimbNormalized2D(target);
  TwoBoneSolution out;
  if (e >= lengthA + lengthB) {
    out.first = u * lengthA;
    out.second = u * (lengthA + lengthB);
    return out;
  }
  // A target on the root itself has no direction to bend about: it folds
  // like one closer than the bones' difference, rather than into NaN.
  if (std::fabs(lengthA - lengthB) > e || e <= kLimbMinLength) {
    out.first = u * lengthA;
    // The second bone folds back over the first: lengths 5 and 3 put the end at 2 along the line,
    // lengths 3 and 5 at -2, behind the root.
    out.second = u * (lengthA - lengthB);
    return out;
  }
  // Heron's formula gives the triangle's height over the root-target line.
  const float s = (lengthA + lengthB + e) * 0.5f;
  // Bones of 5 and 5 with a target at (6, 0) give s = 8, h = 2 * 12 / 6 = 4 and v = 3, so the
  // mirrored joints are (3, -4) and (3, 4).
  const float h = 2.0f * std::sqrt(s * (s - e) * (s - lengthA) * (s - lengthB)) / e;
  float v = std::sqrt(lengthA * lengthA - h * h);
  // Rounding can lift h just above lengthA, and the square root of a negative number is NaN.
  if (std::isnan(v)) v = 0.0f;
  out.reachable = true;
  out.first = u * v + vec2(u.y, -u.x) * h;
  out.second = u * v + vec2(-u.y, u.x) * h;
  return out;
}

LimbFrameSolution SolveLimbInFrame(const vec3& root, const vec3& middle, const vec3& end, const vec3& hingeHint,
                                   const vec3& target) {
  const vec3 f = LimbNormalized(end - root);
  const vec3 l = LimbNormalized(Cross(hingeHint, f));
  const vec2 middle2(Dot(middle - root, f), Dot(middle - root, l));
  const vec2 end2(Dot(end - root, f), Dot(end - root, l));
  const float lengthA = LimbLength2D(middle2);
  const float lengthB = LimbLength2D(end2 - middle2);

  const vec3 toTarget = target - root;
  LimbFrameSolution out;
  // This is the hint with its part along the target line removed, so the bending plane contains
  // the target. The hint must not run parallel to that line, or the cross product vanishes.
  out.normal = LimbNormalized(Cross(toTarget, Cross(hingeHint, toTarget)));
  const vec3 targetF = LimbNormalized(toTarget);
  const vec3 targetL = LimbNormalized(Cross(out.normal, targetF));
  const TwoBoneSolution plane = SolveTwoBones2D(vec2(Dot(toTarget, targetF), Dot(toTarget, targetL)), lengthA, lengthB);
  out.reachable = plane.reachable;
  out.first = root + targetF * plane.first.x + targetL * plane.first.y;
  out.second = root + targetF * plane.second.x + targetL * plane.second.y;
  return out;
}

vec3 SolveLimb(const IModelObject::ElementFrames& model, int rootElement, int middleElement, int endElement,
               const vec3& target, const vec3& scale) {
  const mtx43 rootWorld = model.World(rootElement);
  const vec3 hinge = rootWorld.GetRow(1);
  const vec3 root = rootWorld.GetRow(3);
  const LimbFrameSolution chain = SolveLimbInFrame(root, model.World(middleElement).GetRow(3),
                                                   model.World(endElement).GetRow(3), hinge, target);
  // Of the two mirrored joints, the limb bends towards targetL, the side that `second` lies on.
  const vec3 joint = chain.reachable ? chain.second : chain.first;
  const vec3 reached = chain.reachable ? target : chain.second;
  model.Set(rootElement, LimbBoneMatrix(root, joint, chain.normal, scale));
  model.Set(middleElement, LimbBoneMatrix(joint, reached, chain.normal, scale));
  return reached;
}
