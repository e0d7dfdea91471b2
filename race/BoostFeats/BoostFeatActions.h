#pragma once
// Level-script actions that tie boost feats to places: a zone entered and
// left through two triggers, and a spot that gives its feat at once. They
// reach the race's boost-feat manager through the current race mode.

#include "scripting/LevelScript/Action.h"

class BoostFeatAction : public Action {
 public:
  static constexpr int kClassId = 0x2814F;
  static CRTTIGameScript<BoostFeatAction> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int FeatType = 0;
};

class BoostFeatEnterAction : public BoostFeatAction {
 public:
  static constexpr int kClassId = 0x28151;
  static CRTTIGameScript<BoostFeatEnterAction> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Always for the local player's vehicle, whoever ran the trigger.
  void InvokeAction() override;

  float m_OverrideMinSpeed = 0.0f;
  float m_OverrideMaxSpeed = 0.0f;
};

class BoostFeatInstantAction : public BoostFeatAction {
 public:
  static constexpr int kClassId = 0x28150;
  static CRTTIGameScript<BoostFeatInstantAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // For the racer that set the chain off, else the local player's.
  void InvokeAction() override;
};

class BoostFeatLeaveAction : public BoostFeatAction {
 public:
  static constexpr int kClassId = 0x28152;
  static CRTTIGameScript<BoostFeatLeaveAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
};
