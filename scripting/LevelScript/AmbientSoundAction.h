#pragma once
// Starts, stops or toggles a sound of the level's ambient script by its name.

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/StartStopAction.h"

class act_AmbientSound : public Action {
 public:
  static constexpr int kClassId = 0x22179;
  static CRTTIGameScript<act_AmbientSound> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  qrv::string m_Id;
  EStartStop cType = EStartStop::_TOGGLE;
};
