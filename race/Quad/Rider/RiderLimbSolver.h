#pragma once
// Two-bone limb solving (shoulder, elbow, hand): bends the chain in one plane
// so that its end reaches a target, or stretches it towards a target out of
// reach. The rider keeps its hands on the handlebars with it.

#include "foundation/Math/MathTypes.h"
#include "platform/engine/model/model_object.h"

struct TwoBoneSolution {
  bool reachable = false;
  vec2 first;   // the middle joint when out of reach
  vec2 second;  // the middle joint when reachable, else the end
};

struct LimbFrameSolution {
  bool reachable = false;
  vec3 normal;  // of the bending plane
  vec3 first;
  vec3 second;
};

// `target` relative to the root; bone lengths root-middle and middle-end.
TwoBoneSolution SolveTwoBones2D(const vec2& target, float lengthA, float lengthB);
// World points of the root, middle and end joints, a hint of the hinge axis,
// and the target.
LimbFrameSolution SolveLimbInFrame(const vec3& root, const vec3& middle, const vec3& end, const vec3& hingeHint,
                                   const vec3& target);
// Poses the root and middle elements of the model's chain and answers the
// point the end element reaches (the target when it is in reach), against
// the model's frames taken once for a pass over its elements.
vec3 SolveLimb(const IModelObject::ElementFrames& model, int rootElement, int middleElement, int endElement,
               const vec3& target, const vec3& scale);
