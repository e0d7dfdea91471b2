// The developer's free-camera hand on a rigid-body binding.

#include <ode/ode.h>

#include <cstdio>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_guard.h"

namespace {

vec3 GrabBodyPosition(dxBody* body) {
  const dReal* p = dBodyGetPosition(body);
  return vec3(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

}  // namespace

bool CPhysicsBind::Grab(const vec3& point) {
  // The held point later moves the bodies: an unusable one is refused now.
  if (!engine::physics::OdeAccepts("CPhysicsBind::Grab", owner_, -1, engine::physics::VectorFault({point}))) return false;
  EnsureBody();
  if (bodies_.empty()) return false;
  grabOffset_ = point - GrabBodyPosition(bodies_[0]);
  grabbed_ = true;
  Wake();
  return true;
}

bool CPhysicsBind::MoveGrabTo(const vec3& point) {
  if (!grabbed_ || bodies_.empty()) return false;
  const vec3 shift = point - GetGrabPoint();
  if (!engine::physics::OdeAccepts("CPhysicsBind::MoveGrabTo", owner_, -1, engine::physics::VectorFault({shift}))) {
    return false;
  }
  Wake();
  for (dxBody* body : bodies_) {
    const vec3 at = GrabBodyPosition(body) + shift;
    engine::ode::SetBodyPosition(body, at.x, at.y, at.z);
    dBodySetLinearVel(body, 0, 0, 0);
    dBodySetAngularVel(body, 0, 0, 0);
  }
  // The object goes with its bodies; otherwise the next step would put the
  // bodies back where the object stands.
  if (owner_) owner_->SetWorldMatrix(OwnerFrameFromBody());
  return true;
}

vec3 CPhysicsBind::GetGrabPoint() const {
  if (!grabbed_ || bodies_.empty()) return vec3();
  return GrabBodyPosition(bodies_[0]) + grabOffset_;
}

std::string CPhysicsBind::GetGrabInfo() const {
  char text[160];
  if (!grabbed_) {
    std::snprintf(text, sizeof(text), "bodies %d, mass %.2f, free", GetBodyCount(), mass_);
  } else {
    const vec3 at = GetGrabPoint();
    std::snprintf(text, sizeof(text), "bodies %d, mass %.2f, held at [%.2f %.2f %.2f]", GetBodyCount(), mass_, at.x,
                  at.y, at.z);
  }
  return text;
}
