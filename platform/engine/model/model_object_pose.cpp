// Element poses and still frames shown on single elements.

#include <algorithm>
#include <cmath>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"

// Gives the stored matrix for writing and marks the element as posed at once, so callers assign a
// full matrix straight away. They check HasElement first, because a negative index would turn into
// a huge size here. The reference lasts only until the arrays grow again.
mtx43& IModelObject::ElementPose(int element) {
  const auto index = static_cast<size_t>(element);
  if (index >= elementPosed_.size()) {
    elementPoses_.resize(index + 1);
    // Both arrays grow together and new flags are 0: a first pose on element 5 makes six entries,
    // of which 0 to 4 stay unposed.
    elementPosed_.resize(index + 1, 0);
  }
  elementPosed_[index] = 1;
  return elementPoses_[index];
}

mtx43 IModelObject::GetElementLocalMatrix(int element) const {
  mtx43 local;
  if (!HasElement(element)) return local;
  if (const mtx43* pose = FindElementPose(element)) return *pose;
  // Without a pose the element rests at its pivot, which goes into the translation row.
  local.SetRow(3, GetMeshDescription()->elements[static_cast<size_t>(element)].pivot);
  return local;
}

bool IModelObject::SetElementLocalMatrix(int element, const mtx43& local) {
  if (!HasElement(element)) return false;
  ElementPose(element) = local;
  return true;
}

// Takes all eight corners of the element's box through the model's world matrix, since after a
// rotation the two extreme corners alone no longer bound the box. Both outputs are left untouched
// on failure.
bool IModelObject::GetElementExtentsInWorld(int element, vec3& minimum, vec3& maximum) const {
  vec3 boxMin, boxMax;
  if (!GetElementBox(element, boxMin, boxMax)) return false;
  const IControlObject* control = GetControlObject();
  const mtx43 world = control ? control->GetWorldMatrix() : mtx43();
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks the high or low side of one axis: corner 5 (binary 101)
    // is high x, low y, high z.
    const vec3 local((corner & 1) ? boxMax.x : boxMin.x, (corner & 2) ? boxMax.y : boxMin.y,
                     (corner & 4) ? boxMax.z : boxMin.z);
    const vec3 point = world.TransformPoint(local);
    // Corner 0 overwrites whatever the caller passed in, so old values cannot widen the box.
    minimum = corner == 0 ? point : vec3(std::min(minimum.x, point.x), std::min(minimum.y, point.y),
                                         std::min(minimum.z, point.z));
    maximum = corner == 0 ? point : vec3(std::max(maximum.x, point.x), std::max(maximum.y, point.y),
                                         std::max(maximum.z, point.z));
  }
  return true;
}

// Builds one box around all elements as they are posed now, in the model's space. The result is a
// snapshot: later poses do not change it until this runs again. Without elements it fails and
// keeps the earlier box.
bool IModelObject::FitExtentsToElements() {
  const int count = GetElementsNumber();
  if (count <= 0) return false;
  const SMeshDescription* mesh = GetMeshDescription();
  for (int element = 0; element < count; ++element) {
    const SMeshElement& box = mesh->elements[static_cast<size_t>(element)];
    vec3 boxMin, boxMax;
    GetElementBox(element, boxMin, boxMax);
    // The element's box counts from its pivot and moves with its pose.
    const mtx43 local = GetElementLocalMatrix(element);
    for (int corner = 0; corner < 8; ++corner) {
      const vec3 rest((corner & 1) ? boxMax.x : boxMin.x, (corner & 2) ? boxMax.y : boxMin.y,
                      (corner & 4) ? boxMax.z : boxMin.z);
      // The pivot is taken off before the matrix puts the element in place, or it would be counted
      // twice. With pivot x 2 and a corner at x 3, a pose that only moves the element to x 5 puts
      // the corner at 6.
      const vec3 p = local.TransformPoint(rest - box.pivot);
      // Only the very first corner starts the box afresh; the corners of later elements widen it.
      const bool first = element == 0 && corner == 0;
      fittedMin_ = first ? p : vec3(std::min(fittedMin_.x, p.x), std::min(fittedMin_.y, p.y), std::min(fittedMin_.z, p.z));
      fittedMax_ = first ? p : vec3(std::max(fittedMax_.x, p.x), std::max(fittedMax_.y, p.y), std::max(fittedMax_.z, p.z));
    }
  }
  extentsFitted_ = true;
  return true;
}

void IModelObject::AdjustExtentsToAllElements(bool withChildren, bool withHidden) {
  (void)withChildren, (void)withHidden;
  // The count rises even when there is nothing to fit.
  ++extentsRefreshes_;
  FitExtentsToElements();
}

bool IModelObject::GetFittedExtents(vec3& minimum, vec3& maximum) const {
  // An earlier fit is not reported while the model has no elements.
  if (!extentsFitted_ || GetElementsNumber() <= 0) return false;
  minimum = fittedMin_;
  maximum = fittedMax_;
  return true;
}

void IModelObject::SetExtents(const vec3& minimum, const vec3& maximum) {
  if (IControlObject* control = GetControlObject()) control->SetBoxExtents(minimum, maximum);
}

bool IModelObject::SetElementLocalPos(int element, const vec3& position) {
  if (!HasElement(element)) return false;
  // The current matrix is read before ElementPose is called, as that call marks the element posed
  // and may hand back a fresh entry. Replacing row 3 alone keeps the rotation.
  mtx43 local = GetElementLocalMatrix(element);
  local.SetRow(3, position);
  ElementPose(element) = local;
  return true;
}

bool IModelObject::FromUpForwardPosElementLocal(int element, const vec3& up, const vec3& forward,
                                                const vec3& position) {
  if (!HasElement(element)) return false;
  mtx43 local;
  // The whole matrix is replaced, so an earlier rotation or scale is lost. The argument order
  // differs: forward comes first here, up comes first in this method.
  local.SetFromDirectionUp(forward, up, position);
  ElementPose(element) = local;
  return true;
}

bool IModelObject::FromUpForwardPosElementWorld(int element, const vec3& up, const vec3& forward,
                                                const vec3& position) {
  if (!HasElement(element)) return false;
  mtx43 world;
  world.SetFromDirectionUp(forward, up, position);
  return SetElementWorldMatrix(element, world);
}

bool IModelObject::RotateElement(int element, const vec3& axis, float degrees) {
  if (!HasElement(element)) return false;
  const float length = axis.Length();
  // An axis without length gives no direction to turn about; the call succeeds, changes nothing
  // and leaves an unposed element unposed.
  if (!(length > 0.0f)) return true;
  mtx43 local = GetElementLocalMatrix(element);
  // The axis is brought to unit length first: (0, 0, 2) is multiplied by 0.5 to become (0, 0, 1).
  local.RotateAxis(axis * (1.0f / length), degrees);
  ElementPose(element) = local;
  return true;
}

bool IModelObject::SetFrame(int animation, float frame, int element, bool flag) {
  (void)flag;  // how the frame blends is the renderer's
  const SMeshDescription* mesh = GetMeshDescription();
  if (!mesh || animation < 0 || animation >= static_cast<int>(mesh->animations.size())) return false;
  if (!HasElement(element)) return false;
  // One still frame is kept per element, so a new one replaces the last. The frame number is
  // stored as given, without a check against the clip's length.
  elementFrames_[element] = {animation, frame};
  return true;
}

int IModelObject::GetElementFrameAnim(int element) const {
  const auto shown = elementFrames_.find(element);
  return shown == elementFrames_.end() ? -1 : shown->second.animation;
}

float IModelObject::GetElementFrame(int element) const {
  const auto shown = elementFrames_.find(element);
  // Frame 0 is also a valid answer; GetElementFrameAnim returning -1 is what tells that no frame
  // is shown.
  return shown == elementFrames_.end() ? 0.0f : shown->second.frame;
}

void IModelObject::ResetBonesToReferenceFrame() {
  elementPoses_.clear();
  elementPosed_.clear();
  elementFrames_.clear();
  ++referenceResets_;
}

int IModelObject::GetElementParent(int element) const {
  if (!HasElement(element)) return -1;
  return GetMeshDescription()->elements[static_cast<size_t>(element)].parent;
}

// Resets the elements below the given one and leaves that one alone, because each climb begins at
// the parent. In a chain where 3 hangs on 2, 2 on 1 and 1 on 0, a call for 1 resets 2 and 3.
void IModelObject::ResetElementsDescendantsToReferenceFrame(int element) {
  if (!HasElement(element)) return;
  const int count = GetElementsNumber();
  for (int other = 0; other < count; ++other) {
    bool below = false;
    // The description refuses loops, so every climb ends at a top element.
    for (int up = GetElementParent(other); up >= 0 && !below; up = GetElementParent(up)) below = up == element;
    if (!below) continue;
    // Clearing the flag is enough to drop a pose; the old matrix stays in its place. The flags
    // reach only as far as the highest element posed so far, hence the size check.
    if (static_cast<size_t>(other) < elementPosed_.size()) elementPosed_[static_cast<size_t>(other)] = 0;
    elementFrames_.erase(other);
    ElementRotate(other, vec3(0.0f, 1.0f, 0.0f), 0.0f);
  }
}

void IModelObject::SetEllipsoid(float radius, float height, float centre) {
  SetEllipsoidNoExtents(radius, height, centre);
  // The extents are the upright box around the ellipsoid: radius 0.5, height 2 and centre 1 give
  // (-0.5, 0, -0.5) to (0.5, 2, 0.5).
  SetExtents(vec3(-radius, centre - 0.5f * height, -radius), vec3(radius, centre + 0.5f * height, radius));
}

void IModelObject::ResetBonesExtentsToReferenceFrame() { movedBoxes_.clear(); }

// Turns the still frame chosen with SetFrame into a lasting pose of the element. It fails when no
// frame was set or the clip gives no transform for that name; the frame entry itself stays.
bool IModelObject::CopyXformAnimToElement(int element) {
  if (!HasElement(element)) return false;
  const auto shown = elementFrames_.find(element);
  if (shown == elementFrames_.end()) return false;
  const char* name = GetElementName(element);
  mtx43 transform;
  if (!name || !GetBoneTransformAtFrame(shown->second.animation, name, shown->second.frame, transform)) return false;
  return SetElementLocalMatrix(element, transform);
}
