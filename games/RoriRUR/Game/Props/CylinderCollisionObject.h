#pragma once
// An invisible collision post: a single-body physics object whose shape is
// a cylinder fixed to the world at its centre, for blocking or shaping
// movement where no visible mesh should collide.

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"

class CylinderCollisionObject : public ActorSinglePhysics {
 public:
  static constexpr int kClassId = 0x22589;
  static constexpr uint32_t kBodyState = 2;
  static CRTTIGameScript<CylinderCollisionObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Whatever the level gave, the body is a fixed cylinder.
  void CreatePhysics(bool now) override;
  void OnCreate() override;
  void OnPhysicsCreated() override;
};
