// Where a model's eyes look: the stand-in keeps the choice for the game and
// its dumps; drawing them is the renderer's.

#include <vector>

#include "platform/engine/model/model_object.h"

// The arguments have no effect here. The old target is dropped along with the mode, while the
// stored angles stay.
void IModelObject::StartLookingAtCamera(const char* element, float first, float second, float third) {
  (void)element, (void)first, (void)second, (void)third;
  eyesControl_ = EEyesControl::kCamera;
  eyesTarget_ = nullptr;
}

void IModelObject::StartLookingAtObject(const char* element, const IModelObject* target, const char* targetElement,
                                        float first, float second, float third) {
  (void)element, (void)targetElement, (void)first, (void)second, (void)third;
  // Without a target the eyes fall back to the camera, so kObject is set here only with a non-null
  // target.
  if (!target) {
    StartLookingAtCamera(element, first, second, third);
    return;
  }
  eyesControl_ = EEyesControl::kObject;
  eyesTarget_ = target;
}

void IModelObject::StartLookingStraightAhead(const char* element, float first, float second, float third) {
  (void)element, (void)first, (void)second, (void)third;
  eyesControl_ = EEyesControl::kAhead;
  eyesTarget_ = nullptr;
  // Unlike the other modes, this one also clears angles left by SetEyesAngles.
  eyesPitch_ = eyesYaw_ = 0.0f;
}

void IModelObject::DisableEyesControl() {
  eyesControl_ = EEyesControl::kNone;
  eyesTarget_ = nullptr;
}

// Stores the angles without switching the mode.
void IModelObject::SetEyesAngles(const char* element, float pitch, float yaw, float first, float second,
                                 float third) {
  (void)element, (void)first, (void)second, (void)third;
  eyesPitch_ = pitch;
  eyesYaw_ = yaw;
}

// Turns pile up in call order for GetBonePerpVector to replay. Zero degrees is the reset: it
// removes the element's turns about every axis, not just the given one.
void IModelObject::ElementRotate(int element, const vec3& axis, float degrees) {
  if (element < 0 || element >= GetElementsNumber()) return;
  if (degrees == 0.0f) {
    std::erase_if(elementTurns_, [element](const SElementTurn& turn) { return turn.element == element; });
    return;
  }
  elementTurns_.push_back({element, axis, degrees});
}

// Axes must match exactly, so (0, 0, 1) and (0, 0, 2) are summed apart. Turns of 350 and 20 give
// 370, unwrapped.
float IModelObject::GetElementRotation(int element, const vec3& axis) const {
  float total = 0.0f;
  for (const SElementTurn& turn : elementTurns_)
    if (turn.element == element && turn.axis.x == axis.x && turn.axis.y == axis.y && turn.axis.z == axis.z)
      total += turn.degrees;
  return total;
}
