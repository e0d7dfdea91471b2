#pragma once
// Bodies a level designer lays out: a dead body that is seen and traced but
// never collided with, and a pawn without a controller that stands as a
// target for trying weapons and damage on a man.

#include <string>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class ModelObjectDeadBody : public ModelObject {
 public:
  static constexpr int kClassId = 0x22586;
  static constexpr int kTraceCollType = 3;
  static constexpr int kCollType = 0;
  static constexpr uint32_t kClearedControlFlag = 32;
  static CRTTIGameScript<ModelObjectDeadBody> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
};

class PawnDummy : public Pawn {
 public:
  static constexpr int kClassId = 0x22588;
  static CRTTIGameScript<PawnDummy> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PawnDummy();
  void OnCreate() override;
};
