/*
 * Declares two script actions whose public fields hold their settings until InvokeAction applies
 * them. An act_AimingControl with default fields changes nothing on its gun, so a level sets just
 * the fields it wants changed, while act_TorchControl enables the torch by default.
 */
#pragma once
// Level-script actions on mounted guns and torches: a gun's aiming
// controller (shooting, player use, target, tuning, facing) and a human
// AI's torch.

#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/SharedFaces.h"

class ControlObject;
class IAdvancedAimingController;
class INewAIHuman;
class IWeaponHolderMount;

class act_AimingControl : public Action {
 public:
  static constexpr int kClassId = 0x22328;
  // Compared exactly, not as "below zero"; it must stay a value that no field needs as a real
  // setting.
  static constexpr float kLeave = -1.0f;
  static CRTTIGameScript<act_AimingControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  // May be filled by InvokeAction from cWeaponHolder and then stays for later runs.
  IAdvancedAimingController* cController = nullptr;
  IWeaponHolderMount* cWeaponHolder = nullptr;
  EEnableDisableLeave eEnabledShooting = EEnableDisableLeave::_LEAVE;
  EEnableDisableLeave eEnabledForPlayer = EEnableDisableLeave::_LEAVE;
  bool bChangeTarget = false;
  // Read only when bChangeTarget is true; null is then passed on too.
  ControlObject* cTarget = nullptr;
  float fMinDistance = kLeave;
  float fMaxDistance = kLeave;
  float fReactionTimeRandomMin = kLeave;
  float fReactionTimeRandomMax = kLeave;
  float fTimeBetweenShotsRandomAddMin = kLeave;
  float fTimeBetweenShotsRandomAddMax = kLeave;
  float fRotateSpeed = kLeave;
  ControlObject* cSetDirectionTarget = nullptr;

 private:
  void ApplyShooting(IAdvancedAimingController& controller) const;
  void ApplyTuning(IAdvancedAimingController& controller) const;
};

enum class ETorchAction : int { _ENABLE = 1, _DISABLE = 2, _DROP = 3 };

class act_TorchControl : public Action {
 public:
  static constexpr int kClassId = 0x221DA;
  static CRTTIGameScript<act_TorchControl> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  INewAIHuman* cTarget = nullptr;
  ETorchAction eAction = ETorchAction::_ENABLE;
  float fLightSize = -1.0f;
};
