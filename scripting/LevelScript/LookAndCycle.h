#pragma once
// Two script pieces for the props: an action that tells an object what to
// look at, and a condition that holds while an object's looped clip is in a
// given turn.

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/LevelFixtures.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class act_SetLookAtObject : public Action {
 public:
  static constexpr int kClassId = 140400;
  static CRTTIGameScript<act_SetLookAtObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnPostCreate() override;
  void InvokeAction() override;

  iact_LookAt* cTarget = nullptr;
  ModelObject* cDestinationObject = nullptr;
};

class cnd_AnimCycle : public Condition {
 public:
  static constexpr int kClassId = 140401;
  static CRTTIGameScript<cnd_AnimCycle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool Test() override;

  ILoopedAnimObject* cTarget = nullptr;
  int nCycle = 0;
};
