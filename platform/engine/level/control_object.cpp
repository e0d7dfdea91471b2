#include "platform/engine/level/control_object.h"

#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_world.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/placed_index.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/core/cached_cast.h"

namespace {

constexpr int kControlObjectClassId = 0x10040;

[[maybe_unused]] const CRTTI* const kControlObjectRecordAtLoad = IControlObject::GetNativeClass();

vec3 ScaledPoint(const vec3& p, const vec3& s) { return vec3(p.x * s.x, p.y * s.y, p.z * s.z); }

vec3 UnitRow(const mtx43& m, int row) {
  vec3 axis = m.GetRow(row);
  axis.Normalize();
  return axis;
}

}  // namespace

CRTTI* IControlObject::GetNativeClass() {
  static CRTTI record("IControlObject", kControlObjectClassId, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr,
                      false, true, static_cast<int>(sizeof(IControlObject)));
  return &record;
}

IControlObject::IControlObject() : geoms_(std::make_unique<SControlGeoms>()) {}

IControlObject::~IControlObject() {
  if (model_) model_->control_ = nullptr;
  model_ = nullptr;
  DetachFromParent();
  // Copy: each child's detach edits our list.
  const std::vector<IControlObject*> children = children_;
  for (IControlObject* child : children) {
    // A model part may be gone already: the child asks again, and finds none.
    child->parentModelKnown_ = false;
    child->DetachFromParent();
  }
  UnregisterInInteractionMap();
  SetHearsNoises(false);
  engine::PlacedIndex().Forget(this);
  DropCollisionGeoms();
  LeaveSyncQueue(*geoms_);
}

namespace {
uint64_t g_traceSteps = 0;
}  // namespace

void IControlObject::StepOutOfTraces(bool out) {
  if (out != outOfTraces_) ++g_traceSteps;
  outOfTraces_ = out;
}

uint64_t IControlObject::GetTraceSteps() { return g_traceSteps; }

IGSObject* IControlObject::GetGSObject() const {
  return engine::CachedCast<IGSObject>(const_cast<IControlObject*>(this));
}

void IControlObject::SetFlags(uint32_t flags) {
  const bool collisionChanged = ((flags ^ flags_) & kControlFlagCollision) != 0;
  if ((flags ^ flags_) & kControlFlagWaterVolume) engine::PhysicsWorld().NoteQuietClassChange();
  flags_ = flags;
  if (!collisionChanged) return;
  NoteOwnClassChange();
  // Traces and contacts meet only objects whose collision flag is set. A
  // cleared flag takes the geoms out of the sweep at once: a trace's walk of
  // the space passes over a geom out of the sweep at the least cost (one it
  // only skips still costs it a box test). The flag back brings them back at
  // the next sync, which places them too where they moved meanwhile: the
  // quads' ground traces step every racer out and back in, quad after quad,
  // and the racers stay out of the sweep until something may meet them.
  if ((flags & kControlFlagCollision) == 0) {
    if (geoms_->world && geoms_->enabled) SetGeomsInSweep(false);
    return;
  }
  if (geoms_->traced < 0 && geoms_->world) geoms_->world->NoteTraceable(this, *geoms_);
  if (!geoms_->world || geoms_->dirty || !geoms_->enabled) QueueForSync(this, *geoms_);
}

void IControlObject::MarkMoved() {
  worldKnown_ = false;
  if (placedFiling_.filed) engine::PlacedIndex().NoteMoved(this);
  // Stepped out, an object is neither placed nor met until its flag is back,
  // and the flag back queues it for the move it missed (its geoms are dirty).
  // Hidden twins and carried parts follow their quads all race with the flag
  // clear: queued, every trace and step would walk them only to pass over them.
  if (IsFlagSet(kControlFlagCollision)) QueueForSync(this, *geoms_);
  geoms_->dirty = true;
  if (!engine::PhysicsWorld().IsApplyingBodies()) movedByGame_ = true;
  for (IControlObject* child : children_) child->MarkMoved();
}

void IControlObject::MarkShapeChanged() {
  geoms_->shapeChanged = true;
  MarkMoved();
}

void IControlObject::SetLocalMatrix(const mtx43& local) {
  local_ = local;
  MarkMoved();
}

mtx43 IControlObject::GetParentFrame() const {
  mtx43 frame;
  if (!parent_) return frame;
  if (!parentModelKnown_) {
    parentModel_ = dynamic_cast<const IModelObject*>(parent_);
    parentModelKnown_ = true;
    parentMesh_ = nullptr;
    parentElementId_ = -1;
  }
  const IModelObject* model = parentModel_;
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  if (mesh != parentMesh_) {
    parentMesh_ = mesh;
    parentElementId_ = mesh && !parentElement_.empty() ? model->GetElementID(parentElement_.c_str()) : -1;
  }
  const int element = mesh ? parentElementId_ : -1;
  if (element >= 0) frame.SetRow(3, ScaledPoint(mesh->elements[element].pivot, parent_->scale_));
  frame *= parent_->GetWorldMatrix();
  return frame;
}

const SMeshDescription* IControlObject::ParentMesh() const {
  return parentModel_ ? parentModel_->GetMeshDescription() : nullptr;
}

mtx43 IControlObject::GetWorldMatrix() const {
  if (worldKnown_ && (!parent_ || (parentModelKnown_ && ParentMesh() == worldParentMesh_))) return world_;
  world_ = local_;
  if (parent_) world_ *= GetParentFrame();
  worldParentMesh_ = parent_ ? ParentMesh() : nullptr;
  worldKnown_ = true;
  worldInverseKnown_ = false;
  return world_;
}

bool IControlObject::GetWorldInverse(mtx43& inverse) const {
  const mtx43 world = GetWorldMatrix();
  if (!worldInverseKnown_) {
    worldInverse_ = mtx43();
    worldInverseOk_ = world.GetInverse(worldInverse_);
    worldInverseKnown_ = true;
  }
  inverse = worldInverse_;
  return worldInverseOk_;
}

void IControlObject::SetWorldMatrix(const mtx43& world) {
  mtx43 local = world;
  if (parent_) {
    mtx43 parentInverse;
    GetParentFrame().GetInverse(parentInverse);
    local *= parentInverse;
  }
  SetLocalMatrix(local);
}

void IControlObject::SetWorldXform(const mtx43& world) {
  SetWorldMatrix(world);
  if (auto* bind = dynamic_cast<CPhysicsBind*>(physics_.get())) {
    TakeMovedByGame();
    bind->PlaceBodiesAtOwner();
  }
}

void IControlObject::SetLocalPosition(const vec3& position) {
  local_.SetRow(3, position);
  MarkMoved();
}

void IControlObject::SetWorldPosition(const vec3& position) {
  mtx43 world = GetWorldMatrix();
  world.SetRow(3, position);
  SetWorldMatrix(world);
}

vec3 IControlObject::GetLeftVector() const { return UnitRow(GetWorldMatrix(), 0); }
vec3 IControlObject::GetUpVector() const { return UnitRow(GetWorldMatrix(), 1); }
vec3 IControlObject::GetForwardVector() const { return UnitRow(GetWorldMatrix(), 2); }

void IControlObject::FromUpForwardPos(const vec3& up, const vec3& forward, const vec3& position) {
  mtx43 world;
  world.SetFromDirectionUp(forward, up, position);
  SetWorldMatrix(world);
}

void IControlObject::RotateLocal(const vec3& axis, float degrees) {
  const float length = axis.Length();
  if (!(length > 0.0f) || degrees == 0.0f) return;
  local_.RotateAxis(axis * (1.0f / length), degrees);
  MarkMoved();
}

void IControlObject::SetLocalScale(const vec3& scale) {
  // Scenery sets its own scale again every frame: the same scale is no new
  // shape, and its boxes stay as they are.
  if (scale.x == scale_.x && scale.y == scale_.y && scale.z == scale_.z) return;
  scale_ = scale;
  MarkShapeChanged();
}

vec3 IControlObject::PointLocalToWorld(const vec3& point) const { return GetWorldMatrix().TransformPoint(point); }

vec3 IControlObject::PointWorldToLocal(const vec3& point) const {
  mtx43 inverse;
  GetWorldInverse(inverse);
  return inverse.TransformPoint(point);
}

void IControlObject::SaveLocalMatrix(ISGChunk* chunk) const {
  if (!chunk) return;
  for (int row = 0; row < 4; ++row) chunk->WriteVec3(local_.GetRow(row));
}

void IControlObject::LoadLocalMatrix(ISGChunk* chunk) {
  if (!chunk) return;
  mtx43 local;
  for (int row = 0; row < 4; ++row) local.SetRow(row, chunk->ReadVec3());
  // A failed chunk answers zero rows; keep the transform we have.
  if (chunk->Failed()) return;
  SetLocalMatrix(local);
  // The engine state read before the matrix said where the bodies stand.
  if (loadedMovedByGame_ >= 0) movedByGame_ = loadedMovedByGame_ != 0;
  loadedMovedByGame_ = -1;
}

bool IControlObject::IsAncestorOf(const IControlObject* object) const {
  // The chain is acyclic by construction, so it ends.
  for (const IControlObject* up = object; up; up = up->parent_) {
    if (up == this) return true;
  }
  return false;
}

void IControlObject::SetParent(IControlObject* parent, const char* elementName, bool keepWorld) {
  const mtx43 world = GetWorldMatrix();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Riders are hung on their seat again every frame: the same parent keeps
  // its model part, and only another element needs its index found again.
  if (parent != parent_) parentModelKnown_ = false;
  // A body of its own or its owner's: riding along changes how it meets the world.
  if ((parent != nullptr) != (parent_ != nullptr)) NoteClassChangeBelow();
  const std::string element = parent && elementName ? elementName : "";
  if (element != parentElement_) parentMesh_ = nullptr;
  parent_ = parent;
  parentElement_ = element;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetWorldMatrix(world);
  } else {
    MarkMoved();
  }
}

bool IControlObject::AttachChildAt(IControlObject* child, const char* elementName, bool keepWorld) {
  if (!child || child->IsAncestorOf(this)) return false;
  child->SetParent(this, elementName, keepWorld);
  return true;
}

bool IControlObject::AttachChild(IControlObject* child) { return AttachChildAt(child, nullptr, true); }

void IControlObject::DetachFromParent() {
  if (parent_) SetParent(nullptr, nullptr, true);
}

bool IControlObject::DetachChild(IControlObject* child, bool keepPosition) {
  if (!child || child->parent_ != this) return false;
  child->SetParent(nullptr, nullptr, keepPosition);
  return true;
}

void IControlObject::SetBoxExtents(const vec3& minimum, const vec3& maximum) {
  boxMin_ = vec3(std::min(minimum.x, maximum.x), std::min(minimum.y, maximum.y), std::min(minimum.z, maximum.z));
  boxMax_ = vec3(std::max(minimum.x, maximum.x), std::max(minimum.y, maximum.y), std::max(minimum.z, maximum.z));
  geoms_->boxExtentsSet = true;
  MarkShapeChanged();
}

void IControlObject::GetUnscaledExtents(vec3& minimum, vec3& maximum) const {
  minimum = boxMin_;
  maximum = boxMax_;
  if (geoms_->boxExtentsSet) return;
  // Racers ask for their extents every frame: the model part, once known, is
  // taken without the cast.
  if (const IModelObject* model = model_ ? model_ : dynamic_cast<const IModelObject*>(this)) {
    if (model->GetFittedExtents(minimum, maximum)) return;
    if (const SMeshDescription* mesh = model->GetMeshDescription()) {
      minimum = mesh->extentsMin;
      maximum = mesh->extentsMax;
    }
  }
}

void IControlObject::GetMeshExtentsLocal(vec3& minimum, vec3& maximum) const {
  GetUnscaledExtents(minimum, maximum);
  minimum = ScaledPoint(minimum, scale_);
  maximum = ScaledPoint(maximum, scale_);
}

void IControlObject::GetMeshExtentsInWorld(vec3& minimum, vec3& maximum) const {
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const mtx43 world = GetWorldMatrix();
  for (int corner = 0; corner < 8; ++corner) {
    const vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const vec3 p = world.TransformPoint(local);
    minimum = corner == 0 ? p : vec3(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
    maximum = corner == 0 ? p : vec3(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
  }
}

void IControlObject::SetPhysicsType(int type, const char* physicsScript, bool now) {
  (void)now;  // the stand-in applies the type at once either way
  physicsType_ = type;
  physicsScript_ = physicsScript ? physicsScript : "";
  if (type == kPhysicsTypePlant) {
    if (IOdePhysicsBind* bind = OdePhysicsBind()) bind->CreatePlant();
    return;
  }
  if (auto* own = dynamic_cast<CPhysicsBind*>(physics_.get())) own->DropPlant();
  if (type == kPhysicsTypeWalk) {
    if (auto* bind = dynamic_cast<CPhysicsBind*>(OdePhysicsBind())) bind->CreateWalk();
    return;
  }
  auto* own = dynamic_cast<CPhysicsBind*>(physics_.get());
  if (own) own->DropWalk();
  if (type == kPhysicsTypeBoat) {
    if (own) own->DropVehicle();
    auto* bind = dynamic_cast<CPhysicsBind*>(OdePhysicsBind());
    if (bind && bind->CreateBoat(physicsScript_.c_str())) OnPhysicsCreated();
    return;
  }
  if (own) own->DropBoat();
  if (type != kPhysicsTypeVehicle) {
    if (own) own->DropVehicle();
    return;
  }
  auto* bind = dynamic_cast<CPhysicsBind*>(OdePhysicsBind());
  // Whether the description could be read is the engine's business: the
  // crash log says so and the object keeps the bodies it had.
  if (bind && !bind->CreateVehicle(physicsScript_.c_str())) return;
  OnPhysicsCreated();
}

void IControlObject::TakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                                const vec3& direction, int element) {
  OnTakeDamage(amount, damageType, attacker, point, direction, element);
}

void IControlObject::TakeDamage(float amount, float physicsEffectRatio, IGSObject* attacker, const vec3& point,
                                const vec3& direction, int element, int damageType) {
  OnTakeDamage(amount, damageType, attacker, point, direction, element);
  const float length = direction.Length();
  const float push = amount * physicsEffectRatio;
  if (!(length > 0.0f) || !(push > 0.0f) || !std::isfinite(push) || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  if (bind->GetBodyCount() > 0) bind->AddBodyImpulseAtPoint(0, direction * (push / length), point);
}

void IControlObject::ForgetCollision() {
  // Its world may still be asked for it: made anew at the next sync.
  QueueForSync(this, *geoms_);
  DropCollisionGeoms();
}

void IControlObject::NoteOwnClassChange() {
  engine::PhysicsWorld().NoteObjectClassChange();
  // Outside its world's member list, everyone's class is taken again.
  if (!geoms_->world || !geoms_->world->NoteClassChangeOf(this, *geoms_)) {
    engine::PhysicsWorld().NoteCollisionClassChange();
  }
}

// Whether an object rides along stands on its parents.
void IControlObject::NoteClassChangeBelow() {
  NoteOwnClassChange();
  for (IControlObject* child : children_) child->NoteClassChangeBelow();
}

void IControlObject::DropCollisionGeoms() {
  // Geoms made anew after this have no class yet.
  NoteOwnClassChange();
  if (geoms_->world) geoms_->world->KeepHolder(this, *geoms_, false);
  DestroyGeomSlots(geoms_->slots);
  ++geoms_->placements;
  geoms_->geomClass = -1;
  geoms_->enabled = true;
  geoms_->world = nullptr;
  geoms_->dirty = true;
  geoms_->rideBodies = false;
}

namespace {
void NotePlacedFrame(SControlGeoms& geoms, const mtx43& frame) {
  const bool moved = geoms.hasPlacedFrame && std::memcmp(&geoms.placedFrame, &frame, sizeof(mtx43)) != 0;
  if (moved) geoms.movedAtStep = engine::PhysicsWorld().GetStepCount();
  geoms.placedFrame = frame;
  geoms.hasPlacedFrame = true;
}
}  // namespace

void IControlObject::PlaceCollision(CCollisionWorld* world) {
  if (geoms_->world == world && !geoms_->dirty) return;
  ++geoms_->placements;
  if (geoms_->world) geoms_->world->NoteGeomsPlaced(*geoms_);
  NotePlacedFrame(*geoms_, GetWorldMatrix());
  CPhysicsBind* bind = engineBind_;
  // A vehicle's geoms ride on its bodies, which the binding knows: moving
  // carries them along, so only a new shape or new bodies make them anew.
  if (geoms_->world == world && geoms_->rideBodies && !geoms_->shapeChanged && bind &&
      bind->VehicleGeomsRideBodies(geoms_->slots)) {
    geoms_->dirty = false;
    return;
  }
  // Only the place changed: the boxes move, which keeps the space's sweep
  // lists as they are; making them anew each step of a moving object was
  // most of a race frame's collision work.
  if (geoms_->world == world && !geoms_->rideBodies && !geoms_->shapeChanged) {
    geoms_->dirty = false;
    const mtx43 transform = GetWorldMatrix();
    // One rotation serves every box: an object of many elements has as many.
    const SGeomFrame frame = GeomFrameOf(transform);
    // A place ODE must not get leaves the boxes where they were until the next move.
    for (const auto& slot : geoms_->slots) {
      if (!PlaceGeom(slot->geom, transform.TransformPoint(slot->centre), frame)) break;
    }
    return;
  }
  DropCollisionGeoms();
  geoms_->world = world;
  // Its new world classes it too.
  NoteOwnClassChange();
  // Held from now, traced once it has geoms (its sync's end sees to it).
  world->KeepHolder(this, *geoms_, true);
  geoms_->dirty = false;
  geoms_->shapeChanged = false;
  if (bind && bind->MakeVehicleGeoms(*world, geoms_->slots)) {
    geoms_->rideBodies = true;
    return;
  }
  // A walker's alternate shapes stand in for its own, placed like them.
  bool placed = true;
  if (bind && bind->MakeAlternateGeoms(*world, GetWorldMatrix(), geoms_->slots, placed)) {
    if (!placed) geoms_->shapeChanged = true;
    return;
  }
  if (bind && bind->MakeVolumeGeoms(*world, GetWorldMatrix(), geoms_->slots, placed)) {
    if (!placed) geoms_->shapeChanged = true;
    return;
  }
  // Boxes whose place was refused would sit at the world's origin: the object
  // has none until its next move makes them anew.
  if (!MakeCollisionBoxes(*world)) geoms_->shapeChanged = true;
}

bool IControlObject::MakeCollisionBoxes(CCollisionWorld& world) {
  const mtx43 transform = GetWorldMatrix();
  bool placed = true;
  const auto addBox = [&](const vec3& lo, const vec3& hi, int element) {
    if (!placed) return;
    const vec3 a = ScaledPoint(lo, scale_);
    const vec3 b = ScaledPoint(hi, scale_);
    const vec3 lengths(std::abs(b.x - a.x), std::abs(b.y - a.y), std::abs(b.z - a.z));
    SGeomTag tag;
    tag.object = this;
    tag.element = element;
    std::unique_ptr<SGeomSlot> slot = MakeBoxSlot(world, tag, lengths);
    if (!slot) return;
    slot->centre = (a + b) * 0.5f;
    placed = PlaceGeom(slot->geom, transform.TransformPoint(slot->centre), transform);
    geoms_->slots.push_back(std::move(slot));
  };
  const auto* model = dynamic_cast<const IModelObject*>(this);
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  if (mesh && !mesh->elements.empty() && !geoms_->boxExtentsSet) {
    for (size_t i = 0; i < mesh->elements.size(); ++i) {
      addBox(mesh->elements[i].boxMin, mesh->elements[i].boxMax, static_cast<int>(i));
    }
  } else {
    vec3 lo, hi;
    GetUnscaledExtents(lo, hi);
    addBox(lo, hi, -1);
  }
  if (!placed) DestroyGeomSlots(geoms_->slots);
  return placed;
}

void IControlObject::SyncCollision(CCollisionWorld* world, bool forTrace) {
  if (!world) return;
  // Geoms it holds may move or go: what traces share (collision_world.h) is
  // looked at again. An object without any changes nothing they meet.
  if (!geoms_->slots.empty()) world->NoteGeomsSynced();
  const bool enabled = IsFlagSet(kControlFlagCollision);
  // A trace passes over an object whose collision flag is clear: it stays
  // due, for the step or for the trace that finds its flag back.
  if (forTrace && !enabled) {
    QueueForSync(this, *geoms_);
    return;
  }
  LeaveSyncQueue(*geoms_);
  // Contacts pass over an object whose collision flag is clear too; its
  // geoms then leave the sweep (the flag comes and goes often, the geoms
  // stay). Nothing meets them meanwhile, so they are neither moved nor made
  // anew (a hidden twin reshapes itself every step) until the flag is back:
  // the object stays due for placing, and one never shown yet has none.
  if (!enabled && geoms_->world != world) {
    // Its flag, once back, brings it to this world.
    if (geoms_->world) DropCollisionGeoms();
    return;
  }
  if (enabled) {
    PlaceCollision(world);
    // Made just now, the geoms join the traces' walk.
    if (geoms_->world) geoms_->world->NoteTraceable(this, *geoms_);
  }
  if (geoms_->enabled != enabled) SetGeomsInSweep(enabled);
}

void IControlObject::SetGeomsInSweep(bool enabled) {
  geoms_->enabled = enabled;
  for (const auto& slot : geoms_->slots) {
    if (enabled) {
      dGeomEnable(slot->geom);
    } else {
      dGeomDisable(slot->geom);
    }
  }
}

bool IControlObject::IsCarriedByBody() const {
  for (const IControlObject* up = parent_; up; up = up->parent_) {
    if (up->engineBind_) return up->engineBind_->DoesObjectFollowBodies();
  }
  return false;
}

void IControlObject::ClassifyCollision() {
  const CPhysicsBind* bind = engineBind_;
  const bool live = bind && bind->IsEnabled() && bind->GetBodyCount() > 0 && bind->DoesObjectFollowBodies();
  // Hung on another without a body of its own, an object rides along: its
  // owner's bodies meet the world for it. A water volume is a place to be
  // in, never a wall: what floats there stands inside it.
  const bool collides = IsFlagSet(kControlFlagCollision) && !IsFlagSet(kControlFlagWaterVolume) &&
                        !(!live && IsCarriedByBody());
  const int geomClass = !collides ? kGeomInert : live ? kGeomLive : kGeomFixed;
  if (geoms_->geomClass == geomClass || !geoms_->world) return;
  geoms_->geomClass = geomClass;
  for (const auto& slot : geoms_->slots) SetGeomClass(*geoms_->world, slot->geom, geomClass);
}

bool IControlObject::MoveByEllipsoidPure(const vec3& move) {
  const vec3 from = GetWorldPosition();
  vec3 to = from + move;
  IGSObject* self = GetGSObject();
  ILevel* level = self ? self->GetLevel() : nullptr;
  const bool stopped =
      level && level->Raytrace(0, nullptr, from, to, kTraceControlObjects | kTraceStatic, this, 0, 0);
  SetWorldPosition(to);
  return stopped;
}

uint64_t IControlObject::GetLastVisibleFrame() const {
  const IGSObject* object = GetGSObject();
  const ILevel* level = object ? object->GetLevel() : nullptr;
  if (level && level->IsInActiveView(GetWorldPosition(), 0.0f)) lastVisibleFrame_ = level->GetRenderCounter();
  return lastVisibleFrame_;
}
