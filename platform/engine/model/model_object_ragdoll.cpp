/*
 * Switches a model between animation and ragdoll physics, and can pin one bone to a fixed point in
 * the world. The pin is stored in the model and turned into a world joint when the ragdoll is on,
 * so it may be chosen before or after switching on. Queries go through ExistingBind, and only
 * switching on asks for a binding directly. Bones are matched to physics bodies by element name.
 */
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
  // The bone list is tested before the binding is asked for, so a model without bones does not
  // reach the physics at all.
  if (!control || bones.empty() || !control->OdePhysicsBind()->EnableRagdoll(bones)) return false;
  // A pin chosen while the ragdoll was off takes effect here.
  ApplyRagdollFix();
  return true;
}

bool IModelObject::FixRagdollBoneToStaticEnvironment(const char* bone, const vec3& localShift) {
  const std::string name = bone ? bone : "";
  // An unknown bone is refused and the former pin kept. A null or empty name passes, and means
  // that the pin is to be removed.
  if (!name.empty() && GetElementID(name.c_str()) < 0) return false;
  ragdollFixedBone_ = name;
  ragdollFixShift_ = localShift;
  if (IsRagdollOn()) ApplyRagdollFix();
  return true;
}

vec3 IModelObject::GetRagdollFixPoint() const {
  const int element = ragdollFixedBone_.empty() ? -1 : GetElementID(ragdollFixedBone_.c_str());
  if (element < 0) return vec3();
  return GetElementWorldMatrix(element).TransformPoint(ragdollFixShift_);
}

void IModelObject::ApplyRagdollFix() {
  IOdePhysicsBind* physics = ExistingBind(GetControlObject());
  if (!physics) return;
  if (ragdollFixedBone_.empty()) {
    if (physics->HasWorldJoint()) physics->RemoveWorldJoint();
    return;
  }
  SWorldJoint joint;
  joint.type = SWorldJoint::kBall;
  // The anchor is taken from where the bone is at this moment, with the shift counted in the
  // bone's own frame.
  joint.anchor = GetRagdollFixPoint();
  physics->SetWorldJoint(joint);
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
  // The place in the bone list is also the body number: a name found third is body 2.
  return physics->GetBodyTransform(static_cast<int>(bone - bones.begin()));
}
