#pragma once
// Placed objects the world tests build by hand: each joins the engine's
// interfaces with an IGSObject part, the way the game's classes do.

#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/light_object.h"
#include "platform/engine/model/model_object.h"

namespace engine_test {

class TestPlaced : public IControlObject, public IGSObject {
 public:
  CRTTI* GetRTTI() const override { return IControlObject::GetNativeClass(); }
  void OnTakeDamage(float amount, int, IGSObject*, const vec3&, const vec3&, int element) override {
    lastDamage = amount;
    lastElement = element;
  }
  float lastDamage = 0.0f;
  int lastElement = -2;
};

class TestModel : public IModelObject, public IGroupObject, public TestPlaced {
 public:
  CRTTI* GetRTTI() const override { return IModelObject::GetNativeClass(); }
};

class TestCamera : public IBaseCamera, public IGSObject {
 public:
  CRTTI* GetRTTI() const override { return IBaseCamera::GetNativeClass(); }
  void OnAttachedToView() override { ++attached; }
  void OnDetachedFromView() override { ++detached; }
  int attached = 0;
  int detached = 0;
};

class TestLight : public ILightObject, public TestPlaced {
 public:
  CRTTI* GetRTTI() const override { return ILightObject::GetNativeClass(); }
};

}  // namespace engine_test
