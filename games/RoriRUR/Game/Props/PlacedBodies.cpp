#include "games/RoriRUR/Game/Props/PlacedBodies.h"

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<ModelObjectDeadBody> ModelObjectDeadBody::s_RTTI("ModelObjectDeadBody", ModelObjectDeadBody::kClassId,
                                                                 &NoRTTIFields, &ModelObject::s_RTTI);
CRTTIGameScript<PawnDummy> PawnDummy::s_RTTI("PawnDummy", PawnDummy::kClassId, &NoRTTIFields, &Pawn::s_RTTI);

void ModelObjectDeadBody::OnCreate() {
  // The model's creation marks a movie's object and drops the physics.
  ModelObject::OnCreate();
  SetTraceCollType(kTraceCollType);
  SetCollType(kCollType);
  ClearFlag(kClearedControlFlag);
  // Collision type 0 to the stand-in: the body meets nothing, so whatever
  // walks or drives a path goes through it, while traces still find it.
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetCollisionCategory(0);
  bind->SetCollisionMask(0);
}

PawnDummy::PawnDummy() { ClearMarks(SaveMarks::kSaveable); }

void PawnDummy::OnCreate() {
  Pawn::OnCreate();
  EnableBodyBoneCollisions(this, true);
  MoveBodyBoneBoxes(this);
}
