/*
 * Overrides the volume and joint settings before the base class builds its body, then applies the
 * body state once that call returns. Creation makes the body at once, and afterwards turns off
 * rendering and native position replication.
 */
#include "games/RoriRUR/Game/Props/CylinderCollisionObject.h"

#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<CylinderCollisionObject> CylinderCollisionObject::s_RTTI("CylinderCollisionObject",
                                                                         CylinderCollisionObject::kClassId,
                                                                         &NoRTTIFields, &ActorSinglePhysics::s_RTTI);

void CylinderCollisionObject::CreatePhysics(bool now) {
  m_bDontEnablePhysicsJustDestroy = false;
  m_eVolumeType = EODESingleVolume::CYLINDER;
  m_eJointType = EODESingleJointType::FIXED;
  m_eJointPos = EODESingleJointPos::CENTER;
  ActorSinglePhysics::CreatePhysics(now);
  OnPhysicsCreated();
}

void CylinderCollisionObject::OnCreate() {
  ActorSinglePhysics::OnCreate();
  // An object made in the editor gets no body from this call.
  if (!editorCreated) CreatePhysics(true);
  EnableRendering(false);
  EnablePositionNativeReplication(false);
}

void CylinderCollisionObject::OnPhysicsCreated() { OdePhysicsBind()->SetState(kBodyState); }
