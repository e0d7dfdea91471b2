#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

// Asking must not give the object a binding it never had.
IOdePhysicsBind* ExistingBind(IControlObject* control) {
  return control && control->HasPhysicsBind() ? control->OdePhysicsBind() : nullptr;
}

}  // namespace

void IModelObject::ResetAllAnims() {
  ResetAnimState();
  animMorphTime_ = 0.0f;
}

bool IModelObject::SetRagdollOn(bool on) {
  IControlObject* control = GetControlObject();
  if (!on) {
    IOdePhysicsBind* physics = ExistingBind(control);
    if (!physics) return false;
    physics->DisableRagdoll();
    return true;
  }
  const std::vector<std::string> bones = GetBoneElementNames();
  return control && !bones.empty() && control->OdePhysicsBind()->EnableRagdoll(bones);
}

bool IModelObject::IsRagdollOn() const {
  IOdePhysicsBind* physics = ExistingBind(GetControlObject());
  return physics && physics->IsRagdoll();
}

mtx43 IModelObject::GetRagdollBoneTransform(int element) const {
  IOdePhysicsBind* physics = ExistingBind(GetControlObject());
  const char* name = GetElementName(element);
  if (!physics || !physics->IsRagdoll() || !name) return GetElementWorldMatrix(element);
  const std::vector<std::string>& bones = physics->GetRagdollBones();
  const auto bone = std::find(bones.begin(), bones.end(), name);
  if (bone == bones.end()) return GetElementWorldMatrix(element);
  return physics->GetBodyTransform(static_cast<int>(bone - bones.begin()));
}
