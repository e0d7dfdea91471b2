/*
 * Each condition answers Test from the objects it points at, and a missing object makes the answer
 * false. The state conditions ask their target's interface afresh on every call, while
 * cnd_ObjectsDistance compares live positions with a limit squared in OnCreate.
 */
#pragma once
// Conditions on placed objects: the state an interface reports, and how far
// apart two objects stand.

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Condition.h"

class cnd_IsEnabled : public Condition {
 public:
  static constexpr int kClassId = 0x20035;
  static CRTTIGameScript<cnd_IsEnabled> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // False means either disabled or no target set; the result does not tell them apart.
  bool Test() override { return cTarget && cTarget->IsEnabled(); }

  iact_EnableDisable* cTarget = nullptr;
};

class cnd_IsOpened : public Condition {
 public:
  static constexpr int kClassId = 0x20037;
  static CRTTIGameScript<cnd_IsOpened> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override { return cTarget && cTarget->IsOpened(); }

  iact_OpenClose* cTarget = nullptr;
};

class cnd_IsLocked : public Condition {
 public:
  static constexpr int kClassId = 0x20036;
  static CRTTIGameScript<cnd_IsLocked> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override { return cTarget && cTarget->IsLocked(); }

  iact_LockUnlock* cTarget = nullptr;
};

// The numbers are repeated as literals in cnd_ObjectsDistance::RegisterFields, so change both
// together.
enum class ERelation : int { _LESS = 1, _GREATER = 2, _EQUAL = 3 };

class cnd_ObjectsDistance : public Condition {
 public:
  static constexpr int kClassId = 0x20038;
  static CRTTIGameScript<cnd_ObjectsDistance> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  bool Test() override;
  // Squared, as nDimensions measures it: 1 along cObject1's forward axis,
  // 2 on the ground (height left out), anything else in full.
  float GetDistanceSquared() const;

  ControlObject* cObject1 = nullptr;
  ControlObject* cObject2 = nullptr;
  float fDistance = 0.0f;
  ERelation cRelation = ERelation::_EQUAL;
  // Only 1 and 2 are special; 0 or 7 measures in full just as 3 does.
  int nDimensions = 3;

 private:
  // Derived from fDistance in OnCreate and not registered as a field, so it must be rebuilt there
  // and not set from outside.
  float m_DistanceSquared = 0.0f;
};
