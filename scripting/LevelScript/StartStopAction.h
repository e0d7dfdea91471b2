#pragma once
// Starts, stops or toggles objects that can be switched on and off (effect
// emitters, spawners, music, accelerator zones ...).

#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"

enum class EStartStop : int { _START = 1, _STOP = 2, _TOGGLE = 3 };

class act_StartStop : public Action {
 public:
  static constexpr int kClassId = 0x2001E;
  static CRTTIGameScript<act_StartStop> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  EStartStop cType = EStartStop::_TOGGLE;
  iact_StartStop* cTarget = nullptr;
  qrv::vector<iact_StartStop*> aTargets;

 private:
  void Apply(iact_StartStop* target) const;
};
