// The walking kind of the rigid-body binding (physics type 3): one body that
// a walking character moves, with separate locks on its place and its
// turning, and alternate collision shapes a level script can switch it into.
//
// The locks hold body 0 through the step rather than by a joint: gravity and
// turning are switched off for a locked body, and what the solver still
// makes of contacts is given back after the step, so a locked walker stands
// exactly where it stood, step after step, whatever runs into it.

#include <ode/ode.h>

#include <memory>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_walk_rig.h"

void CPhysicsBind::CreateWalk() {
  if (vehicle_) DropVehicle();
  if (ragdoll_) DisableRagdoll();
  if (!walk_) walk_ = std::make_unique<SWalkRig>();
  EnsureBody();
}

void CPhysicsBind::DropWalk() {
  if (!walk_) return;
  const bool reshape = walk_->alternateOn;
  walk_.reset();
  if (!bodies_.empty()) {
    dBodySetGravityMode(bodies_[0], 1);
    dBodySetMaxAngularSpeed(bodies_[0], dInfinity);
  }
  if (reshape && owner_) owner_->MarkShapeChanged();
}

bool CPhysicsBind::SetLockPosition(bool lock) {
  if (!walk_) return false;
  walk_->lockPosition = lock;
  return true;
}

bool CPhysicsBind::SetLockRotation(bool lock) {
  if (!walk_) return false;
  walk_->lockRotation = lock;
  return true;
}

bool CPhysicsBind::IsPositionLocked() const { return walk_ && walk_->lockPosition; }

bool CPhysicsBind::IsRotationLocked() const { return walk_ && walk_->lockRotation; }

bool CPhysicsBind::AreAlternateCollisionsOn() const { return walk_ && walk_->alternateOn; }

bool CPhysicsBind::SetAlternateCollisions(bool on, const char* script) {
  if (!walk_) return false;
  if (!on) {
    const bool reshape = walk_->alternateOn;
    walk_->alternateOn = false;
    walk_->alternate.clear();
    walk_->alternateScript.clear();
    if (reshape && owner_) owner_->MarkShapeChanged();
    return true;
  }
  std::vector<SWalkShape> shapes;
  if (!engine::LoadWalkShapes(script, shapes)) return false;
  walk_->alternate = std::move(shapes);
  walk_->alternateScript = script;
  walk_->alternateOn = true;
  if (owner_) owner_->MarkShapeChanged();
  return true;
}

void CPhysicsBind::PrepareWalkStep() {
  if (!walk_) return;
  walk_->armed = false;
  if (bodies_.empty()) return;
  dxBody* body = bodies_[0];
  dBodySetGravityMode(body, walk_->lockPosition ? 0 : 1);
  // Capped at no speed, the body cannot turn within the step at all.
  dBodySetMaxAngularSpeed(body, walk_->lockRotation ? 0 : dInfinity);
  if (walk_->lockPosition) dBodySetLinearVel(body, 0, 0, 0);
  if (walk_->lockRotation) dBodySetAngularVel(body, 0, 0, 0);
  const dReal* p = dBodyGetPosition(body);
  const dReal* q = dBodyGetQuaternion(body);
  for (int i = 0; i < 3; ++i) walk_->heldPosition[i] = p[i];
  for (int i = 0; i < 4; ++i) walk_->heldQuaternion[i] = q[i];
  walk_->armed = true;
}

void CPhysicsBind::HoldWalkLocks() {
  if (!walk_ || !walk_->armed || bodies_.empty()) return;
  walk_->armed = false;
  dxBody* body = bodies_[0];
  if (walk_->lockPosition) {
    const double* p = walk_->heldPosition;
    engine::ode::SetBodyPosition(body, p[0], p[1], p[2]);
    dBodySetLinearVel(body, 0, 0, 0);
  }
  if (walk_->lockRotation) {
    const dQuaternion q = {walk_->heldQuaternion[0], walk_->heldQuaternion[1], walk_->heldQuaternion[2],
                           walk_->heldQuaternion[3]};
    engine::ode::SetBodyQuaternion(body, q);
    dBodySetAngularVel(body, 0, 0, 0);
  }
}

namespace {

std::unique_ptr<SGeomSlot> MakeWalkShapeSlot(CCollisionWorld& world, const SGeomTag& tag, const SWalkShape& shape) {
  if (shape.kind == SWalkShape::kBox) return MakeBoxSlot(world, tag, shape.boxMax - shape.boxMin);
  auto slot = std::make_unique<SGeomSlot>();
  slot->tag = tag;
  engine::ode::Acquire();
  slot->geom = dCreateSphere(world.GetSpace(), shape.radius);
  dGeomSetData(slot->geom, &slot->tag);
  return slot;
}

}  // namespace

bool CPhysicsBind::MakeAlternateGeoms(CCollisionWorld& world, const mtx43& frame,
                                      std::vector<std::unique_ptr<SGeomSlot>>& slots, bool& placed) const {
  placed = true;
  if (!walk_ || !walk_->alternateOn) return false;
  for (size_t i = 0; i < walk_->alternate.size() && placed; ++i) {
    const SWalkShape& shape = walk_->alternate[i];
    std::unique_ptr<SGeomSlot> slot = MakeWalkShapeSlot(world, SGeomTag{owner_, static_cast<int>(i), 0}, shape);
    if (!slot) continue;
    slot->centre = shape.Centre();
    placed = PlaceGeom(slot->geom, frame.TransformPoint(slot->centre), frame);
    slots.push_back(std::move(slot));
  }
  if (!placed) DestroyGeomSlots(slots);
  return true;
}
