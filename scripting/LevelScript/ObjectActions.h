#pragma once
// Actions that drive placed objects through their script interfaces: switch
// on and off, lock, open, freeze, invoke, show and hide, accomplish. Each
// applies one operation, chosen by cType, to cTarget and then to every
// element of aTargets; act_StartStop (StartStopAction.h) is one of them.

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Action.h"

// The single target goes first: an object named in both gets the operation
// twice, so a toggle on it cancels out.
template <typename T, typename Op>
void ApplyToTargets(T* target, const qrv::vector<T*>& targets, Op operation) {
  if (target) operation(target, true);
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i]) operation(targets[i], false);
  }
}

enum class EEnableDisable : int { _ENABLE = 1, _DISABLE = 2 };
enum class ELockUnlock : int { _LOCK = 1, _UNLOCK = 2, _TOGGLE = 3 };
enum class EOpenClose : int { _OPEN = 1, _CLOSE = 2, _TOGGLE = 3 };
enum class EFreeze : int { _FREEZE = 1, _UNFREEZE = 2, _FREEZE_PHYSICS_ONLY = 3, _UNFREEZE_PHYSICS_ONLY = 4 };
enum class EAppear : int { _APPEAR = 1, _DISAPPEAR = 2 };
enum class EAccomplish : int { _ACCOMPLISH = 1, _UNACCOMPLISH = 2 };

class act_EnableDisable : public Action {
 public:
  static constexpr int kClassId = 0x20029;
  static CRTTIGameScript<act_EnableDisable> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  iact_EnableDisable* cTarget = nullptr;
  qrv::vector<iact_EnableDisable*> aTargets;
  EEnableDisable cType = EEnableDisable::_ENABLE;
};

class act_LockUnlock : public Action {
 public:
  static constexpr int kClassId = 0x20027;
  static CRTTIGameScript<act_LockUnlock> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  iact_LockUnlock* cTarget = nullptr;
  qrv::vector<iact_LockUnlock*> aTargets;
  ELockUnlock cType = ELockUnlock::_LOCK;
};

class act_OpenClose : public Action {
 public:
  static constexpr int kClassId = 0x20023;
  static CRTTIGameScript<act_OpenClose> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  EOpenClose cType = EOpenClose::_TOGGLE;
  EOpenDirection eOpenDirection = EOpenDirection::AUTO;
  iact_OpenClose* cTarget = nullptr;
  qrv::vector<iact_OpenClose*> aTargets;
};

class act_Freeze : public Action {
 public:
  static constexpr int kClassId = 0x20028;
  static CRTTIGameScript<act_Freeze> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  iact_Freeze* cTarget = nullptr;
  qrv::vector<iact_Freeze*> aTargets;
  EFreeze cType = EFreeze::_FREEZE;
};

class act_Invoke : public Action {
 public:
  static constexpr int kClassId = 0x2002C;
  static CRTTIGameScript<act_Invoke> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  iact_Invoke* cTarget = nullptr;
  qrv::vector<iact_Invoke*> aTargets;
};

class act_Appear : public Action {
 public:
  static constexpr int kClassId = 0x2002B;
  static CRTTIGameScript<act_Appear> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  // What appears and disappears must keep that state through a save.
  void OnPostCreate() override;

  iact_Appear* cTarget = nullptr;
  qrv::vector<iact_Appear*> aTargets;
  EAppear cType = EAppear::_APPEAR;
  ControlObject* cDestinationObject = nullptr;
};

class act_Accomplish : public Action {
 public:
  static constexpr int kClassId = 0x2002D;
  static CRTTIGameScript<act_Accomplish> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  iact_Accomplish* cTarget = nullptr;
  EAccomplish cType = EAccomplish::_ACCOMPLISH;
};
