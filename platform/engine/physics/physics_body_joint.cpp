// Ball joints from one binding's body to another binding's: a rider's foot
// caught in a stirrup. The joint is this binding's; when the other side's
// bodies go, the joint goes with them and this binding's owner is told.
#include <ode/ode.h>

#include <algorithm>
#include <vector>

#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"

// Answers 0 for a missing body on either side, a partner that is not a CPhysicsBind, or a body
// joined to itself. Two different bodies of one binding pass, and that binding then holds a joint
// to itself.
int CPhysicsBind::CreateBodyJoint(int body, IOdePhysicsBind* other, int otherBody, const vec3& anchor) {
  auto* partner = dynamic_cast<CPhysicsBind*>(other);
  dxBody* own = GetBodyHandle(body);
  dxBody* theirs = partner ? partner->GetBodyHandle(otherBody) : nullptr;
  if (!own || !theirs || own == theirs) return 0;
  dJointID joint = dJointCreateBall(engine::PhysicsWorld().GetWorld(), nullptr);
  dJointAttach(joint, own, theirs);
  // The anchor is a world point that ODE stores relative to each attached body, so the attach has
  // to come first.
  dJointSetBallAnchor(joint, anchor.x, anchor.y, anchor.z);
  const int handle = nextBodyJoint_++;
  bodyJoints_.push_back({handle, body, joint, partner});
  // One entry per joint, not per holder: two joints from A to B leave B with [A, A], and
  // destroying one leaves [A], so B still reaches A.
  partner->jointHolders_.push_back(this);
  return handle;
}

bool CPhysicsBind::DestroyBodyJoint(int joint) {
  auto found = std::find_if(bodyJoints_.begin(), bodyJoints_.end(),
                            [joint](const SBodyJoint& entry) { return entry.handle == joint; });
  if (found == bodyJoints_.end()) return false;
  dJointDestroy(found->joint);
  // The partner is read through the entry, so this comes before the erase.
  found->partner->ForgetHolder(this);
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
    // Both bodies take the new anchor from where they stand now, so any gap that had opened
    // between them at the old one is dropped.
    dJointSetBallAnchor(entry.joint, anchor.x, anchor.y, anchor.z);
    return true;
  }
  return false;
}

bool CPhysicsBind::GetJointAnchor(int joint, vec3& out) const {
  for (const SBodyJoint& entry : bodyJoints_) {
    if (entry.handle != joint) continue;
    dVector3 a;
    // ODE answers with the point as the first body, this binding's own, carries it; under strain
    // the partner's may differ slightly.
    dJointGetBallAnchor(entry.joint, a);
    out = vec3(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
    return true;
  }
  return false;
}

// Unlike LoseJointsTo, this does not tell the owner.
void CPhysicsBind::DropBodyJoints() {
  for (const SBodyJoint& entry : bodyJoints_) {
    dJointDestroy(entry.joint);
    entry.partner->ForgetHolder(this);
  }
  bodyJoints_.clear();
}

void CPhysicsBind::ForgetHolder(CPhysicsBind* holder) {
  auto found = std::find(jointHolders_.begin(), jointHolders_.end(), holder);
  if (found != jointHolders_.end()) jointHolders_.erase(found);
}

void CPhysicsBind::ReleaseJointHolders() {
  // In the order the joints were made, each holder once.
  std::vector<CPhysicsBind*> holders;
  for (CPhysicsBind* holder : jointHolders_)
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
  // Emptied before the holders are called, so the ForgetHolder calls coming back from LoseJointsTo
  // find nothing to erase, and the loop runs on the local copy.
  jointHolders_.clear();
  for (CPhysicsBind* holder : holders) holder->LoseJointsTo(this);
}

void CPhysicsBind::LoseJointsTo(const CPhysicsBind* partner) {
  std::vector<int> lost;
  for (auto entry = bodyJoints_.begin(); entry != bodyJoints_.end();) {
    if (entry->partner != partner) {
      ++entry;
      continue;
    }
    dJointDestroy(entry->joint);
    entry->partner->ForgetHolder(this);
    lost.push_back(entry->handle);
    entry = bodyJoints_.erase(entry);
  }
  // Told after the list is settled: the owner may make or drop joints.
  for (int handle : lost)
    if (owner_) owner_->OnODEObjectDestroy(handle);
}
