// Ball joints from one binding's body to another binding's: a rider's foot
// caught in a stirrup. The joint is this binding's; when the other side's
// bodies go, ODE lets the joint hang from this side alone.
#include <ode/ode.h>

#include <algorithm>

#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"

int CPhysicsBind::CreateBodyJoint(int body, IOdePhysicsBind* other, int otherBody, const vec3& anchor) {
  auto* partner = dynamic_cast<CPhysicsBind*>(other);
  dxBody* own = GetBodyHandle(body);
  dxBody* theirs = partner ? partner->GetBodyHandle(otherBody) : nullptr;
  if (!own || !theirs || own == theirs) return 0;
  dJointID joint = dJointCreateBall(engine::PhysicsWorld().GetWorld(), nullptr);
  dJointAttach(joint, own, theirs);
  dJointSetBallAnchor(joint, anchor.x, anchor.y, anchor.z);
  const int handle = nextBodyJoint_++;
  bodyJoints_.push_back({handle, body, joint});
  return handle;
}

bool CPhysicsBind::DestroyBodyJoint(int joint) {
  auto found = std::find_if(bodyJoints_.begin(), bodyJoints_.end(),
                            [joint](const SBodyJoint& entry) { return entry.handle == joint; });
  if (found == bodyJoints_.end()) return false;
  dJointDestroy(found->joint);
  bodyJoints_.erase(found);
  return true;
}

int CPhysicsBind::GetJointBody(int joint, int index) const {
  if (index != 0) return -1;
  for (const SBodyJoint& entry : bodyJoints_)
    if (entry.handle == joint) return HasBody(entry.body) ? entry.body : -1;
  return -1;
}

bool CPhysicsBind::SetJointAnchor(int joint, const vec3& anchor) {
  for (const SBodyJoint& entry : bodyJoints_) {
    if (entry.handle != joint) continue;
    dJointSetBallAnchor(entry.joint, anchor.x, anchor.y, anchor.z);
    return true;
  }
  return false;
}

bool CPhysicsBind::GetJointAnchor(int joint, vec3& out) const {
  for (const SBodyJoint& entry : bodyJoints_) {
    if (entry.handle != joint) continue;
    dVector3 a;
    dJointGetBallAnchor(entry.joint, a);
    out = vec3(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
    return true;
  }
  return false;
}

void CPhysicsBind::DropBodyJoints() {
  for (const SBodyJoint& entry : bodyJoints_) dJointDestroy(entry.joint);
  bodyJoints_.clear();
}
